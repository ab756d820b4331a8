// Scanning text by a table of its bytes: the rules that read every byte of
// every name and path a run writes ask it this way.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// A table of what each byte is to a rule: zero for the bytes it passes over.
using ByteMarks = std::array<unsigned char, 256>;

// Where the run of unmarked bytes from begin ends (the first marked byte, or
// the text's end). Four at a time, as nearly every byte of a name is unmarked.
inline size_t UnmarkedRunEnd(std::string_view text, size_t begin, const ByteMarks& marks) {
    const auto mark = [&](size_t i) -> unsigned {
        return marks[static_cast<unsigned char>(text[i])];
    };
    size_t i = begin;
    const size_t size = text.size();
    while (i + 4 <= size && (mark(i) | mark(i + 1) | mark(i + 2) | mark(i + 3)) == 0) i += 4;
    while (i < size && mark(i) == 0) ++i;
    return i;
}
