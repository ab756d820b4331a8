#include "archive/RowText.h"

#include "text/TextHelpers.h"

std::string MakeRowText(int32_t dataSize, int32_t dataOffset, const std::string& name) {
    return PadLeft(FormatGrouped(dataSize), ' ', kRowNumberWidth) +
           PadLeft(FormatGrouped(dataOffset), ' ', kRowNumberWidth) + name;
}

std::string RowSizeText(const std::string& row) {
    return row.substr(0, kRowNumberWidth);
}

std::string RowOffsetText(const std::string& row) {
    return DropFirst(row, kRowNumberWidth).substr(0, kRowNumberWidth);
}

std::string RowName(const std::string& row) {
    return DropFirst(row, kRowNameStart);
}
