// The benchmark's archive and index-walk figures, shared by every build.
#pragma once

#include <string>

// Writes an archive of 30,001 listed and 5,000 passed-over records to path;
// returns the size of its index (header and records) in bytes.
size_t WriteBenchArchive(const std::string& path, int listed = 30001, int skipped = 5000);
// The index walk alone over the archive at path, with a view that only
// counts the rows; returns their number.
int WalkIndex(const std::string& path);
void BenchIndexWalk(const std::string& folder);
