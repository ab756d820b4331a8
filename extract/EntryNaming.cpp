#include "extract/EntryNaming.h"

#include <vector>

#include "archive/EntryTypes.h"
#include "extract/PathSafety.h"
#include "gzip/GzName.h"
#include "text/CaseFold.h"
#include "text/PieceTable.h"
#include "text/TextHelpers.h"
#include "text/WindowsNames.h"

RelativeTarget TargetOf(const std::string& entryName, const NamingOptions& options) {
    RelativeTarget t;
    std::vector<std::string_view> pieces = SplitTextViews(entryName, '.', '.');
    const size_t c = pieces.size();
    const std::string type = LowerFold(std::string(pieces[0]));
    const EntryType& facts = EntryTypeFacts(type);
    t.extension = pieces[0];
    if (options.withExtensions) {
        if (facts.extension) t.extension = facts.extension;
        pieces[c - 1] = t.extension;
    }
    t.folderLayout = options.createDirectories;
    if (t.folderLayout) {
        for (size_t k = 0; k + 2 < c; ++k) {
            t.folder += pieces[k];
            t.folder += '\\';
        }
        if (c >= 2) {
            t.name.reserve(pieces[c - 2].size() + 1 + pieces[c - 1].size() + 3);
            t.name += pieces[c - 2];
            t.name += '.';
            t.name += pieces[c - 1];
        }
    } else {
        t.name.reserve(entryName.size() + 3);
        t.name = pieces[0];
        for (size_t k = 1; k < c; ++k) {
            t.name += '.';
            t.name += pieces[k];
        }
    }
    t.decompress = facts.storedAsGzip && options.withExtensions && options.gzipReady;
    if (t.decompress) t.name = GzNameOf(t.name);
    return t;
}

std::string EntryNameOf(const std::vector<std::string>& parts) {
    std::string name;
    for (size_t i = 0; i + 1 < parts.size(); ++i) name += parts[i] + ".";
    const std::string& file = parts.empty() ? std::string() : parts.back();
    const size_t dot = file.rfind('.');
    return name + (dot == std::string::npos ? file : file.substr(0, dot)) + ".h4d";
}

ExistenceNames ExistenceNamesOf(const std::string& relativePath) {
    // Three characters, whatever the target: for a ".gz" target that is the
    // suffix; for others it finds what Windows makes of the shorter name.
    std::string shortened = DropLast(relativePath, 3);
    // The shorter name is looked at only where it stays below the folder, as
    // Windows reads it (dropping the dots and spaces that end it): cutting
    // "a" or "...gz" would reach the folder's parent, "CONx\y" a device.
    std::string_view asRead = shortened;
    while (!asRead.empty() && (asRead.back() == '.' || asRead.back() == ' '))
        asRead.remove_suffix(1);
    if (!IsSafeBelow(asRead, true)) return {relativePath, ""};
    return {relativePath, std::move(shortened)};
}

bool SkipsAsExisting(const ExistenceNames& names, bool overwrite,
                     const std::function<bool(const std::string&)>& isFile) {
    if (overwrite) return false;
    return (!names.shortened.empty() && isFile(names.shortened)) || isFile(names.target);
}
