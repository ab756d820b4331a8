// The two piece tables that the splitters fill. Slots count from 1; a split
// writes slots 1 to its count and leaves the slots above as earlier splits
// left them. Both tables grow when a split yields more pieces than they hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t kPieceSlots = 48;
constexpr int32_t kShortPieceSlots = 96;
constexpr size_t kShortPieceLength = 48;

// PieceTable[1] .. PieceTable[PieceCount]; index 0 is unused.
extern std::vector<std::string> PieceTable;
extern int32_t PieceCount;

// Like PieceTable, but every piece is cut to its first 48 characters.
extern std::vector<std::string> ShortPieceTable;
extern int32_t ShortPieceCount;

// The pieces of text as values: split at every occurrence of either
// separator; k separators give k + 1 pieces, empty ones included.
std::vector<std::string> SplitText(const std::string& text, char separator1, char separator2);
// The same pieces as views of text, for callers that only read them.
std::vector<std::string_view> SplitTextViews(std::string_view text, char separator1,
                                             char separator2);

// The same split into the tables, for the window's callers that read them there.
void SplitPieces(const std::string& text, char separator1, char separator2);
void SplitShortPieces(const std::string& text, char separator1, char separator2);
