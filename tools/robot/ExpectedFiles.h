// Where an extraction run with the window's default options puts each entry,
// and what the file then holds: worked out from the entry's name and bytes,
// apart from the program's own naming code, so that a fault there shows.
#pragma once

#include <string>
#include <vector>

#include "Workspace.h"
#include "testsupport/DemoArchive.h"

namespace expected {

// The target's path below the chosen folder, parts separated by "\", with
// "Extract with extensions" checked and no ".gz" left (the decompressor took
// it off, or there was none). folders: "Create directories" is checked.
std::string TargetPath(const std::string& entryName, bool folders);

// What the entry's file holds after the run: its content when a decompressor
// ran (or the type is not compressed), else the stored bytes; game_maps and
// bitmap_raw entries lose the 16 bytes that begin them.
std::string ExtractedBytes(const demo::Entry& entry, bool decompressed);

// The files a run over these entries leaves below the chosen folder.
workspace::Tree Files(const std::vector<demo::Entry>& entries, bool folders, bool decompressed);

}  // namespace expected
