// Reads the index of an H4R archive: the 12-byte header, then one record per
// entry. Header: "H4R" magic, 5 bytes not used, the signed 32-bit record count.
// Record (little-endian): data offset (4), data size (4), 8 bytes not used,
// name length L1 (2), name, L2 (2), L2 bytes not used, L3 (2), 4 bytes not
// used, L3 bytes not used. Records with L3 = 0 are listed; the others are
// passed over. The reader fills the EntryTable and hands each row's text to
// the entry list through IndexView.
#pragma once

#include <cstdint>
#include <string>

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

enum class IndexOutcome {
    NotH4R,   // no "H4R" magic, or shorter than the header: nothing changed
    Listed,   // every record listed
    Damaged,  // a record did not lie wholly inside the file; those before it are listed
};

// The row text: size and offset grouped and padded to 14 characters each, then the name.
std::string MakeRowText(int32_t dataSize, int32_t dataOffset, const std::string& name);

// Reads the archive at path through file slot 1 and lists its entries.
// Raises IoError when the file cannot be opened or read; then the view's row
// update is ended, slot 1 is closed and ListedCount counts the rows listed.
IndexOutcome ReadIndexRecords(const std::string& path, IndexView& view);
