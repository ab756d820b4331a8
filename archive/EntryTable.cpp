/*
 * Keeps entry positions in one global table that grows on demand.
 */
#include "archive/EntryTable.h"

#include <algorithm>

std::vector<EntryPosition> EntryTable(kEntryTablePositions + 1);
int32_t ListedCount = 0;

void SetEntryPosition(int32_t position, int32_t dataOffset, int32_t dataSize, bool nameCut) {
    const auto p = static_cast<size_t>(position);
    // At least doubling keeps reallocations rare when positions arrive in order.
    if (p >= EntryTable.size()) EntryTable.resize(std::max(p + 1, EntryTable.size() * 2));
    EntryTable[p] = {dataOffset, dataSize, nameCut};
}
