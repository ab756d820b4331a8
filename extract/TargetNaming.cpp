// The naming rules of the extraction run: pieces, extension, folder, name, data range.
#include "extract/TargetNaming.h"

#include <algorithm>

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

ExtractTarget NameTarget(const std::string& rowText, int32_t position,
                         const std::string& destinationFolder, const NamingOptions& options) {
    ExtractTarget t;
    t.EntryName = DropFirst(rowText, kRowNameStart);
    SplitPieces(t.EntryName, '.', '.');
    const int32_t c = PieceCount;
    t.TargetExtension = PieceTable[1];
    t.EntryType = LowerFold(PieceTable[1]);
    t.Decompressible = t.EntryType != "bink" && t.EntryType != "game_maps";
    if (options.withExtensions) {
        t.TargetExtension = ExtensionFor(t.EntryType, PieceTable[1]);
        PieceTable[c] = t.TargetExtension;
    }

    t.FolderLayout = options.createDirectories;
    t.TargetFolder = destinationFolder;
    if (t.FolderLayout) {
        for (int32_t k = 1; k <= c - 2; ++k) t.TargetFolder += PieceTable[k] + "\\";
        if (c >= 2) t.TargetName = PieceTable[c - 1] + "." + PieceTable[c];
    } else {
        t.TargetName = PieceTable[1];
        for (int32_t k = 2; k <= c; ++k) t.TargetName += "." + PieceTable[k];
    }
    t.Decompress = t.Decompressible && options.withExtensions && options.gzipReady;
    if (t.Decompress) t.TargetName += ".gz";

    // Every listed row has a position in the table; a stray one copies nothing.
    if (position >= 1 && static_cast<size_t>(position) < EntryTable.size()) {
        t.DataOffset = EntryTable[position].DataOffset;
        t.DataSize = EntryTable[position].DataSize;
    }
    if (t.EntryType == "game_maps" || t.EntryType == "bitmap_raw") {
        // Held at the ends of the 32-bit range: a hostile offset must not wrap around.
        t.DataOffset = Clamped(int64_t{t.DataOffset} + kTypeHeaderSize);
        t.DataSize = Clamped(int64_t{t.DataSize} - kTypeHeaderSize);
    }

    t.Safe = IsInsideFolder(destinationFolder, t.TargetFolder, t.TargetName);
    return t;
}
