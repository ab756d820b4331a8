#include "text/PieceTable.h"

#include <algorithm>

std::vector<std::string> PieceTable(kPieceSlots + 1);
int32_t PieceCount = 0;

std::vector<std::string> ShortPieceTable(kShortPieceSlots + 1);
int32_t ShortPieceCount = 0;

namespace {

// Fills table[1..] with the pieces, growing it when needed, and returns their count.
int32_t Split(const std::string& text, char separator1, char separator2, size_t pieceLimit,
              std::vector<std::string>& table) {
    int32_t count = 1;
    auto store = [&](size_t begin, size_t end) {
        if (static_cast<size_t>(count) >= table.size()) table.resize(table.size() * 2);
        table[count].assign(text, begin, std::min(end - begin, pieceLimit));
    };
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator1 || text[i] == separator2) {
            store(begin, i);
            begin = i + 1;
            ++count;
        }
    }
    store(begin, text.size());
    return count;
}

}  // namespace

void SplitPieces(const std::string& text, char separator1, char separator2) {
    PieceCount = Split(text, separator1, separator2, std::string::npos, PieceTable);
}

void SplitShortPieces(const std::string& text, char separator1, char separator2) {
    ShortPieceCount = Split(text, separator1, separator2, kShortPieceLength, ShortPieceTable);
}
