// Where each listed entry's bytes lie in the archive, by list position.
#pragma once

#include <cstdint>
#include <vector>

struct EntryPosition {
    int32_t DataOffset = 0;
    int32_t DataSize = 0;
    // The name holds a NUL byte: the list, whose rows are C strings, shows it
    // cut there, so the row alone no longer tells the entry's name.
    bool NameCut = false;
};

// The table holds 30,001 positions from the start and grows when an index lists more.
constexpr int32_t kEntryTablePositions = 30001;

// EntryTable[p] for list position p = 1, 2, ...; index 0 is unused. Positions
// above ListedCount keep what earlier archives left there.
extern std::vector<EntryPosition> EntryTable;
// Rows listed by the latest index read (or counted at the start of an extraction).
extern int32_t ListedCount;

void SetEntryPosition(int32_t position, int32_t dataOffset, int32_t dataSize, bool nameCut = false);
