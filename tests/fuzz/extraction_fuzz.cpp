// libFuzzer target: the command line's whole extraction. The first byte
// picks the options (flat, no extensions, no gunzip, overwrite, threads), the
// rest is an archive. After each run into a fresh folder: nothing was made
// outside it, no temporary file is left, and every file in it is one the
// naming rules give an entry, holding that entry's stored or inflated bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "archive/ArchiveFile.h"
#include "archive/ArchiveIndex.h"
#include "archive/EntryTypes.h"
#include "cli/Commands.h"
#include "cli/NameText.h"
#include "extract/EntryNaming.h"
#include "files/IoError.h"
#include "files/PendingName.h"
#include "gzip/GzName.h"
#include "gzip/GzipStream.h"
#include "testsupport/FileBytes.h"
#include "text/WindowsNames.h"

namespace fs = std::filesystem;

namespace {

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

// The bytes given, collected.
struct Collect : StringSink {
    Collect() : StringSink(text) {}
    std::string text;
};

// The key a path has on disk: its parts as Windows compares them.
std::string KeyOfUtf8Parts(const std::vector<std::string>& parts) {
    std::string key;
    for (const std::string& part : parts) key += NameKey(part) + "/";
    return key;
}

// The same for a path the naming rules give (ANSI, "\" or "/").
std::string KeyOfTarget(const std::string& path) {
    std::vector<std::string> parts;
    const std::vector<std::string> raw = PathParts(path);
    for (size_t i = 0; i < raw.size(); ++i)
        parts.push_back(
            NameInUtf8(i + 1 < raw.size() ? raw[i] : WithoutTrailingDotsAndSpaces(raw[i])));
    return KeyOfUtf8Parts(parts);
}

// Every file each entry may leave, by key, with the bytes it may hold.
std::map<std::string, std::set<std::string>> AllowedFiles(const std::string& archive,
                                                          const std::string& bytes,
                                                          const NamingOptions& naming) {
    std::map<std::string, std::set<std::string>> allowed;
    ArchiveFile file(archive);
    const ArchiveIndex index = LoadIndex(file);
    for (const IndexEntry& e : index.entries) {
        const RelativeTarget t = TargetOf(e.name, naming);
        const DataRange range = FileRangeOf(EntryTypeOf(e.name), e.stored);
        std::string stored;
        if (range.size > 0 && range.offset >= 0 &&
            static_cast<uint64_t>(range.offset) + static_cast<uint64_t>(range.size) <= bytes.size())
            stored =
                bytes.substr(static_cast<size_t>(range.offset), static_cast<size_t>(range.size));
        allowed[KeyOfTarget(t.Path())].insert(stored);
        if (!t.decompress) continue;
        const auto plain = PlainNameOf(t.Path());
        if (!plain) continue;
        GzipInflater inflater;
        Collect inflated;
        if (inflater.Push(reinterpret_cast<const uint8_t*>(stored.data()), stored.size(),
                          inflated) == InflateResult::Inflating &&
            inflater.Finish() == InflateResult::Decompressed)
            allowed[KeyOfTarget(*plain)].insert(inflated.text);
    }
    return allowed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const fs::path base =
        fs::temp_directory_path() / ("h4rx-fuzz-" + std::to_string(getpid()));
    const fs::path run = base / "run";
    const fs::path out = run / "out";
    const std::string archive = (base / "a.h4r").string();
    fs::remove_all(base);
    fs::create_directories(run);
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    fixture::WriteFileBytes(archive, bytes);

    ExtractOptions options;
    options.archive = archive;
    options.folder = out.string();
    options.naming = {(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0};
    options.overwrite = (data[0] & 8) != 0;
    options.threads = (data[0] & 16) != 0 ? 2 : 1;
    options.quiet = true;
    try {
        ExtractArchive(options);
    } catch (const CommandFailure&) {
        Check(!fs::exists(out) || fs::is_empty(out));
        return 0;  // no archive, or none that can be read
    } catch (const IoError&) {
    }

    // Nothing beside the archive and the folder, two levels up.
    for (const auto& e : fs::directory_iterator(base))
        Check(e.path().filename() == "a.h4r" || e.path().filename() == "run");
    for (const auto& e : fs::directory_iterator(run)) Check(e.path().filename() == "out");
    if (!fs::exists(out)) return 0;

    const NamingOptions naming = options.naming.Naming();
    const auto allowed = AllowedFiles(archive, bytes, naming);
    for (auto walk = fs::recursive_directory_iterator(out); walk != fs::end(walk); ++walk) {
        Check(!walk->is_symlink());
        if (walk->is_directory()) continue;
        Check(walk->is_regular_file());
        const fs::path relative = walk->path().lexically_relative(out);
        std::vector<std::string> parts;
        for (const fs::path& part : relative) parts.push_back(part.string());
        const auto found = allowed.find(KeyOfUtf8Parts(parts));
        // No temporary file left: a name of the pending files' pattern that
        // no entry's target has (an entry may be named so on purpose).
        Check(!IsPendingName(parts.back()) || found != allowed.end());
        Check(found != allowed.end());
        Check(found->second.count(fixture::ReadFileBytes(walk->path().string())) == 1);
    }
    return 0;
}
