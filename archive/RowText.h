// The text of one entry-list row: the entry's size in characters 1 to 14 and
// its data offset in 15 to 28, both grouped with "," and filled on the left
// with spaces, then the dotted entry name. The window lists, draws, selects
// and extracts rows by this layout; the command line lists the same rows.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kRowNumberWidth = 14;
constexpr int32_t kRowNameStart = 2 * kRowNumberWidth;  // characters before the name

std::string MakeRowText(int32_t dataSize, int32_t dataOffset, const std::string& name);

// The row's columns; the name is empty for a row of 28 characters or fewer.
std::string RowSizeText(const std::string& row);
std::string RowOffsetText(const std::string& row);
std::string RowName(const std::string& row);
