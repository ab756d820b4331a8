/*
 * Splits text at two separator characters, with SplitTextViews doing the cutting for every other
 * splitter here. SplitText copies its views into strings, and SplitPieces and SplitShortPieces
 * store those strings in the global tables and set the matching count. A later split overwrites
 * the same slots, so callers must take what they need from a table before splitting again.
 */
#include "text/PieceTable.h"

// One element more than the slots, because index 0 is unused.
std::vector<std::string> PieceTable(kPieceSlots + 1);
int32_t PieceCount = 0;

std::vector<std::string> ShortPieceTable(kShortPieceSlots + 1);
int32_t ShortPieceCount = 0;

namespace {

// Stores the pieces in table[1..], growing it when needed, each cut to
// pieceLimit characters, and returns their count.
int32_t Store(const std::vector<std::string>& pieces, size_t pieceLimit,
              std::vector<std::string>& table) {
    // The last piece goes to index count, so the size must exceed it: 49 pieces do not fit 49
    // elements, which double to 98.
    const size_t count = pieces.size();
    while (count >= table.size()) table.resize(table.size() * 2);
    for (size_t k = 0; k < count; ++k) table[k + 1].assign(pieces[k], 0, pieceLimit);
    return static_cast<int32_t>(count);
}

}  // namespace

std::vector<std::string_view> SplitTextViews(std::string_view text, char separator1,
                                             char separator2) {
    // Counted first: one allocation for the pieces of a name.
    size_t separators = 0;
    for (const char c : text) separators += c == separator1 || c == separator2;
    std::vector<std::string_view> pieces;
    pieces.reserve(separators + 1);
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator1 || text[i] == separator2) {
            pieces.push_back(text.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    // The rest after the last separator is always a piece, so empty text gives one empty piece and
    // "a..b" split at dots gives "a", "" and "b".
    pieces.push_back(text.substr(begin));
    return pieces;
}

std::vector<std::string> SplitText(const std::string& text, char separator1, char separator2) {
    // The views point into text, and the strings built from them own their characters.
    const std::vector<std::string_view> views = SplitTextViews(text, separator1, separator2);
    return std::vector<std::string>(views.begin(), views.end());
}

void SplitPieces(const std::string& text, char separator1, char separator2) {
    PieceCount = Store(SplitText(text, separator1, separator2), std::string::npos, PieceTable);
}

void SplitShortPieces(const std::string& text, char separator1, char separator2) {
    ShortPieceCount =
        Store(SplitText(text, separator1, separator2), kShortPieceLength, ShortPieceTable);
}
