// The window's index read: walks the archive's index (IndexWalk) through file
// slot 1, fills the EntryTable and hands each row's text to the entry list
// through IndexView.
#pragma once

#include <cstdint>
#include <string>

#include "archive/IndexWalk.h"

// What the window offers the reader: the archive displays and the entry list's rows.
class IndexView {
public:
    virtual ~IndexView() = default;
    // The magic matched: show the archive's path and size.
    virtual void ShowArchive(const std::string& path, int32_t fileSize) = 0;
    virtual void ClearRows() = 0;
    // Between these two the list does not repaint.
    virtual void BeginRowUpdate() = 0;
    virtual void AddRow(const std::string& rowText) = 0;
    virtual void EndRowUpdate() = 0;
};

// Reads the archive at path through file slot 1 and lists its entries; a file
// that is no archive (NotH4R) changes nothing.
// Raises IoError when the file cannot be opened or read; then the view's row
// update is ended, slot 1 is closed and ListedCount counts the rows listed.
IndexOutcome ReadIndexRecords(const std::string& path, IndexView& view);
