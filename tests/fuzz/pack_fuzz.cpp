// libFuzzer target: pack of an archive's own extraction. The first byte picks
// the naming options and the threads, the rest is an archive. Where test
// accepts the archive (the whole index, every entry inside the file, every
// gzip entry inflating), it is extracted into a fresh folder and the folder
// packed back: the new archive has the same records, every field of every
// one, and the same stored bytes; where the base's data lies in record order
// right after its index, it is the same bytes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "archive/IndexBytes.h"
#include "cli/Commands.h"
#include "files/IoError.h"
#include "tests/cli/PackSnapshot.h"
#include "testsupport/FileBytes.h"

namespace fs = std::filesystem;

namespace {

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

// The base's data lies in record order right after its index: each range
// that is not an earlier one's begins where the one before ended, and the
// last ends the file.
bool InRecordOrderAfterTheIndex(const std::string& path) {
    ArchiveFile file(path);
    const ArchiveIndex index = LoadIndex(file, IndexDetail::EveryField);
    int64_t at = kArchiveHeaderSize;
    for (const IndexRecord& r : index.records) {
        int64_t length = 0;
        RecordLength(r.entry.name, r.fields, length);
        at += length;
    }
    std::map<std::pair<int32_t, int32_t>, bool> seen;
    for (const IndexRecord& r : index.records) {
        const DataRange& s = r.entry.stored;
        if (s.Empty() || !s.InsideFile(file.Size())) continue;
        if (!seen.emplace(std::make_pair(s.offset, s.size), true).second) continue;
        if (s.offset != at) return false;
        at += s.size;
    }
    return at == file.Size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const fs::path base =
        fs::temp_directory_path() / ("h4rx-pack-fuzz-" + std::to_string(getpid()));
    const std::string archive = (base / "a.h4r").string();
    const std::string tree = (base / "tree").string();
    const std::string packed = (base / "new.h4r").string();
    fs::remove_all(base);
    fs::create_directories(base);
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    fixture::WriteFileBytes(archive, bytes);

    TestOptions test;
    test.archive = archive;
    test.quiet = true;
    test.threads = 1;
    try {
        if (TestArchive(test) != 0) return 0;
    } catch (const CommandFailure&) {
        return 0;  // no archive, or none that can be read
    }

    ExtractOptions extract;
    extract.archive = archive;
    extract.folder = tree;
    extract.naming = {(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0};
    extract.threads = (data[0] & 8) != 0 ? 2 : 1;
    extract.quiet = true;
    ExtractArchive(extract);  // entries it does not write are reported: pack keeps them

    PackOptions pack;
    pack.archive = archive;
    pack.folder = tree;
    pack.output = packed;
    pack.naming = extract.naming;
    pack.threads = (data[0] & 16) != 0 ? 2 : 1;
    pack.quiet = true;
    int code = -1;
    try {
        code = PackArchive(pack);
    } catch (const CommandFailure&) {
    }
    Check(code == 0);
    Check(cli::KeepsBase(cli::ViewOf(packed), cli::ViewOf(archive)));
    if (InRecordOrderAfterTheIndex(archive)) Check(fixture::ReadFileBytes(packed) == bytes);
    return 0;
}
