/*
 * Folds letter case one byte at a time by lookup in a 256-entry table, so a text keeps its length.
 * MakeFold builds one table for each direction at compile time, and the functions outside the
 * namespace differ in which table they read. Both forms of LowerFold share kLower, so folding a
 * text whole or byte by byte gives the same result.
 */
#include "text/CaseFold.h"

#include <array>
#include <cstdint>
#include <utility>

namespace {

using FoldTable = std::array<uint8_t, 256>;
using FoldPair = std::pair<uint8_t, uint8_t>;

// Starts with every byte mapping to itself, then shifts the 26 letters from firstLetter on, then
// applies the extra pairs. The pairs come last, so they would win over a letter's shift. Bytes
// named in neither step stay as they are.
template <size_t N>
constexpr FoldTable MakeFold(int letterShift, uint8_t firstLetter,
                             const std::array<FoldPair, N>& extra) {
    FoldTable table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
    for (int c = firstLetter; c < firstLetter + 26; ++c)
        table[c] = static_cast<uint8_t>(c + letterShift);
    for (const auto& [from, to] : extra) table[from] = to;
    return table;
}

// Besides a-z, these high codes have an upper-case partner of their own.
constexpr std::array<FoldPair, 15> kUpperExtra{{{0x81, 0x9A},
                                                {0x82, 0x90},
                                                {0x8B, 0x8A},
                                                {0x93, 0x99},
                                                {0x94, 0x99},
                                                {0x96, 0x9A},
                                                {0xA0, 0x8F},
                                                {0xA1, 0x49},
                                                {0xA2, 0x4F},
                                                {0xA3, 0x55},
                                                {0xF3, 0xD3},
                                                {0xF6, 0xD6},
                                                {0xFA, 0xDA},
                                                {0xFB, 0xEB},
                                                {0xFC, 0xDC}}};

// Not the upper list reversed: 0x93 and 0x94 both fold up to 0x99, but 0x99 folds down to 0x94, so
// 0x93 does not survive a round trip.
constexpr std::array<FoldPair, 8> kLowerExtra{{{0x8A, 0x8B},
                                               {0x8F, 0xA0},
                                               {0x90, 0x82},
                                               {0x99, 0x94},
                                               {0x9A, 0x81},
                                               {0xB5, 0xA0},
                                               {0xE0, 0xA2},
                                               {0xEB, 0xFB}}};

constexpr FoldTable kUpper = MakeFold(-32, 'a', kUpperExtra);
constexpr FoldTable kLower = MakeFold(+32, 'A', kLowerExtra);

std::string Fold(std::string text, const FoldTable& table) {
    // The cast to uint8_t keeps bytes from 0x80 up from becoming negative indexes where char is
    // signed.
    for (char& c : text) c = static_cast<char>(table[static_cast<uint8_t>(c)]);
    return text;
}

}  // namespace

std::string UpperFold(const std::string& text) {
    return Fold(text, kUpper);
}
std::string LowerFold(const std::string& text) {
    return Fold(text, kLower);
}
char LowerFold(char c) {
    return static_cast<char>(kLower[static_cast<uint8_t>(c)]);
}
