#include "extract/EntryNaming.h"

#include <algorithm>
#include <vector>

#include "archive/EntryTypes.h"
#include "extract/PathSafety.h"
#include "gzip/GzName.h"
#include "text/WindowsNames.h"

RelativeTarget TargetOf(const std::string& entryName, const NamingOptions& options) {
    RelativeTarget t;
    // The dotted pieces, found by their dots: the first one (the type), the
    // last two (the file's name), and the ones before those (the folders).
    const std::string_view name = entryName;
    const size_t lastDot = name.rfind('.');
    const EntryType& facts = EntryTypeFactsOfName(name);
    t.extension = name.substr(0, name.find('.'));
    std::string_view last = lastDot == std::string_view::npos ? name : name.substr(lastDot + 1);
    if (options.withExtensions) {
        if (facts.extension) t.extension = facts.extension;
        last = t.extension;
    }
    t.folderLayout = options.createDirectories;
    if (t.folderLayout) {
        if (lastDot != std::string_view::npos) {
            const size_t folderEnd =
                lastDot == 0 ? std::string_view::npos : name.rfind('.', lastDot - 1);
            const size_t nameBegin = folderEnd == std::string_view::npos ? 0 : folderEnd + 1;
            if (folderEnd != std::string_view::npos) {
                t.folder.assign(name.substr(0, folderEnd + 1));
                std::replace(t.folder.begin(), t.folder.end(), '.', '\\');
            }
            t.name.reserve(lastDot - nameBegin + 1 + last.size() + 3);
            t.name.append(name.substr(nameBegin, lastDot - nameBegin));
            t.name += '.';
            t.name.append(last);
        }
    } else {
        t.name.reserve(entryName.size() + 3);
        if (lastDot != std::string_view::npos) t.name.append(name.substr(0, lastDot + 1));
        t.name.append(last);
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

ExistenceViews ExistenceViewsOf(std::string_view relativePath, bool pathIsSafe) {
    // Three characters, whatever the target: for a ".gz" target that is the
    // suffix; for others it finds what Windows makes of the shorter name.
    const std::string_view shortened =
        relativePath.substr(0, relativePath.size() - std::min<size_t>(relativePath.size(), 3));
    // The shorter name is looked at only where it stays below the folder, as
    // Windows reads it (dropping the dots and spaces that end it): cutting
    // "a" or "...gz" would reach the folder's parent, "CONx\y" a device.
    std::string_view asRead = shortened;
    while (!asRead.empty() && (asRead.back() == '.' || asRead.back() == ' '))
        asRead.remove_suffix(1);
    // Of a path known to lie below, the shorter one shares every part but
    // its last.
    const size_t separator = pathIsSafe ? LastSeparator(asRead) : std::string_view::npos;
    const std::string_view asked =
        separator == std::string_view::npos ? asRead : asRead.substr(separator + 1);
    if (!IsSafeBelow(asked, true)) return {relativePath, {}};
    return {relativePath, shortened};
}

ExistenceNames ExistenceNamesOf(const std::string& relativePath) {
    const ExistenceViews names = ExistenceViewsOf(relativePath);
    return {relativePath, std::string(names.shortened)};
}
