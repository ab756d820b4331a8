// The window's targets: the naming rules joined to DestinationFolder.
#include "extract/TargetNaming.h"

#include "archive/EntryTable.h"
#include "archive/EntryTypes.h"
#include "archive/RowText.h"
#include "extract/PathSafety.h"
#include "text/PieceTable.h"

ExtractTarget NameEntry(const std::string& entryName, int32_t dataOffset, int32_t dataSize,
                        const std::string& destinationFolder, const NamingOptions& options) {
    const RelativeTarget relative = TargetOf(entryName, options);
    ExtractTarget t;
    t.EntryName = entryName;
    t.EntryType = EntryTypeOf(entryName);
    t.TargetExtension = relative.extension;
    t.Decompressible = EntryTypeFacts(t.EntryType).storedAsGzip;
    t.FolderLayout = relative.folderLayout;
    t.Destination = destinationFolder;
    t.TargetFolder = destinationFolder + relative.folder;
    t.TargetName = relative.name;
    t.Decompress = relative.decompress;
    const DataRange range = FileRangeOf(t.EntryType, {dataOffset, dataSize});
    t.DataOffset = range.offset;
    t.DataSize = range.size;
    t.Safe = !HoldsNulByte(entryName) &&
             IsInsideFolder(destinationFolder, t.TargetFolder, t.TargetName) &&
             FitsWindowsPaths(destinationFolder, relative.Path());
    return t;
}

ExistenceNames ExistenceNamesOf(const ExtractTarget& target) {
    const ExistenceNames below = ExistenceNamesOf(target.RelativePath());
    return {target.Destination + below.target,
            below.shortened.empty() ? std::string() : target.Destination + below.shortened};
}

ExtractTarget NameTarget(const std::string& rowText, int32_t position,
                         const std::string& destinationFolder, const NamingOptions& options) {
    std::string entryName = RowName(rowText);
    // Every listed row has a position in the table; a stray one copies nothing.
    EntryPosition range;
    if (position >= 1 && static_cast<size_t>(position) < EntryTable.size())
        range = EntryTable[position];
    // A name the list shows cut at its NUL byte goes to the rules with that
    // byte, so that they refuse it, as they refuse it in the command line.
    if (range.NameCut) entryName += '\0';
    const ExtractTarget t =
        NameEntry(entryName, range.DataOffset, range.DataSize, destinationFolder, options);
    SplitPieces(entryName, '.', '.');
    if (options.withExtensions) PieceTable[PieceCount] = t.TargetExtension;
    return t;
}
