#include "extract/EntryNaming.h"

#include <algorithm>
#include <vector>

#include "extract/PathSafety.h"
#include "gzip/GzName.h"
#include "text/CaseFold.h"
#include "text/PieceTable.h"
#include "text/TextHelpers.h"
#include "text/WindowsNames.h"

namespace {

// Map and bitmap entries carry a 16-byte header of the archive's own before their file.
constexpr int32_t kTypeHeaderSize = 16;

std::string ExtensionFor(const std::string& entryType, const std::string& firstPiece) {
    if (entryType == "game_maps") return "h4c";
    if (entryType == "bitmap_raw") return "raw";
    if (entryType == "bink") return "bik";
    if (entryType == "sound") return "mp3";
    return firstPiece;
}

int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

std::string EntryTypeOf(const std::string& entryName) {
    return LowerFold(entryName.substr(0, entryName.find('.')));
}

bool IsCompressedType(const std::string& entryType) {
    return entryType != "bink" && entryType != "game_maps";
}

DataRange DataRangeOf(const std::string& entryType, int32_t dataOffset, int32_t dataSize) {
    if (entryType != "game_maps" && entryType != "bitmap_raw") return {dataOffset, dataSize};
    // Held at the ends of the 32-bit range: a hostile offset must not wrap around.
    return {Clamped(int64_t{dataOffset} + kTypeHeaderSize),
            Clamped(int64_t{dataSize} - kTypeHeaderSize)};
}

RelativeTarget TargetOf(const std::string& entryName, const NamingOptions& options) {
    RelativeTarget t;
    std::vector<std::string> pieces = SplitText(entryName, '.', '.');
    const size_t c = pieces.size();
    const std::string type = LowerFold(pieces[0]);
    t.extension = pieces[0];
    if (options.withExtensions) {
        t.extension = ExtensionFor(type, pieces[0]);
        pieces[c - 1] = t.extension;
    }
    t.folderLayout = options.createDirectories;
    if (t.folderLayout) {
        for (size_t k = 0; k + 2 < c; ++k) t.folder += pieces[k] + "\\";
        if (c >= 2) t.name = pieces[c - 2] + "." + pieces[c - 1];
    } else {
        t.name = pieces[0];
        for (size_t k = 1; k < c; ++k) t.name += "." + pieces[k];
    }
    t.decompress = IsCompressedType(type) && options.withExtensions && options.gzipReady;
    if (t.decompress) t.name = GzNameOf(t.name);
    return t;
}

ExistenceNames ExistenceNamesOf(const std::string& relativePath) {
    // Three characters, whatever the target: for a ".gz" target that is the
    // suffix; for others it finds what Windows makes of the shorter name.
    const std::string shortened = DropLast(relativePath, 3);
    // The shorter name is looked at only where it stays below the folder, as
    // Windows reads it (dropping the dots and spaces that end it): cutting
    // "a" or "...gz" would reach the folder's parent, "CONx\y" a device.
    if (!IsSafeBelow(WithoutTrailingDotsAndSpaces(shortened), true)) return {relativePath, ""};
    return {relativePath, shortened};
}
