// The naming rules of the extraction run: pieces, extension, folder, name, data range.
#include "extract/TargetNaming.h"

#include <algorithm>
#include <vector>

#include "archive/EntryTable.h"
#include "extract/PathSafety.h"
#include "text/CaseFold.h"
#include "text/PieceTable.h"
#include "text/TextHelpers.h"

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

ExtractTarget NameEntry(const std::string& entryName, int32_t dataOffset, int32_t dataSize,
                        const std::string& destinationFolder, const NamingOptions& options) {
    ExtractTarget t;
    t.EntryName = entryName;
    std::vector<std::string> pieces = SplitText(entryName, '.', '.');
    const size_t c = pieces.size();
    t.TargetExtension = pieces[0];
    t.EntryType = LowerFold(pieces[0]);
    t.Decompressible = t.EntryType != "bink" && t.EntryType != "game_maps";
    if (options.withExtensions) {
        t.TargetExtension = ExtensionFor(t.EntryType, pieces[0]);
        pieces[c - 1] = t.TargetExtension;
    }

    t.FolderLayout = options.createDirectories;
    t.TargetFolder = destinationFolder;
    if (t.FolderLayout) {
        for (size_t k = 0; k + 2 < c; ++k) t.TargetFolder += pieces[k] + "\\";
        if (c >= 2) t.TargetName = pieces[c - 2] + "." + pieces[c - 1];
    } else {
        t.TargetName = pieces[0];
        for (size_t k = 1; k < c; ++k) t.TargetName += "." + pieces[k];
    }
    t.Decompress = t.Decompressible && options.withExtensions && options.gzipReady;
    if (t.Decompress) t.TargetName += ".gz";

    t.DataOffset = dataOffset;
    t.DataSize = dataSize;
    if (t.EntryType == "game_maps" || t.EntryType == "bitmap_raw") {
        // Held at the ends of the 32-bit range: a hostile offset must not wrap around.
        t.DataOffset = Clamped(int64_t{t.DataOffset} + kTypeHeaderSize);
        t.DataSize = Clamped(int64_t{t.DataSize} - kTypeHeaderSize);
    }

    t.Safe = IsInsideFolder(destinationFolder, t.TargetFolder, t.TargetName);
    return t;
}

ExistenceNames ExistenceNamesOf(const ExtractTarget& target) {
    const std::string path = target.TargetPath();
    return {path, DropLast(path, 3)};
}

ExtractTarget NameTarget(const std::string& rowText, int32_t position,
                         const std::string& destinationFolder, const NamingOptions& options) {
    const std::string entryName = DropFirst(rowText, kRowNameStart);
    // Every listed row has a position in the table; a stray one copies nothing.
    EntryPosition range;
    if (position >= 1 && static_cast<size_t>(position) < EntryTable.size())
        range = EntryTable[position];
    const ExtractTarget t =
        NameEntry(entryName, range.DataOffset, range.DataSize, destinationFolder, options);
    SplitPieces(entryName, '.', '.');
    if (options.withExtensions) PieceTable[PieceCount] = t.TargetExtension;
    return t;
}
