#include "IndexBench.h"

#include <cstdio>
#include <string>

#include "BenchClock.h"
#include "archive/FileSlots.h"
#include "archive/IndexReader.h"
#include "files/OsFile.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"

namespace {

// A view that only counts: the walk alone, without a window.
class CountingView : public IndexView {
public:
    void ShowArchive(const std::string&, int32_t) override {}
    void ClearRows() override { rows = 0; }
    void BeginRowUpdate() override {}
    void AddRow(const std::string&) override { ++rows; }
    void EndRowUpdate() override {}
    int rows = 0;
};

const char* const kTypes[] = {"sound", "bink", "game_maps", "strings", "bitmap_raw", "font"};

}  // namespace

size_t WriteBenchArchive(const std::string& path, int listed, int skipped) {
    fixture::Archive a;
    const int total = listed + skipped;
    for (int i = 0; i < total; ++i) {
        // Spread the passed-over records evenly through the index.
        const bool skip = skipped > 0 && static_cast<long long>(i) * skipped / total !=
                                             static_cast<long long>(i + 1) * skipped / total;
        const std::string name = std::string(kTypes[i % 6]) + ".group" + std::to_string(i % 97) +
                                 ".entry" + std::to_string(i) + ".h4d";
        fixture::Record& r = a.AddRecord(name, 1000 + i * 64, 64 + i % 1000);
        if (skip) r.extra = "skip";
    }
    const std::string bytes = a.Bytes();
    fixture::WriteFileBytes(path, bytes);
    return bytes.size();
}

int WalkIndex(const std::string& path) {
    CountingView view;
    ReadIndexRecords(path, view);
    return view.rows;
}

void BenchIndexWalk(const std::string& folder) {
    const std::string path = folder + "bench-index.h4r";
    const size_t indexBytes = WriteBenchArchive(path);
    const int runs = 7;
    int rows = 0;
    const double walk = MedianSeconds(runs, [&] { rows = WalkIndex(path); });
    const double records = 35001.0;
    char extra[96];
    std::snprintf(extra, sizeof extra, "(%d rows listed, %.0f records/s)", rows, records / walk);
    PrintFigure("index walk, 35,001 records, median of 7", walk, extra);

    std::string plain(indexBytes, '\0');
    const double read = MedianSeconds(runs, [&] {
        OsHandle h = 0;
        uint32_t got = 0;
        OsOpenForReading(path, h);
        OsRead(h, plain.data(), static_cast<uint32_t>(plain.size()), got);
        OsClose(h);
    });
    std::snprintf(extra, sizeof extra, "(%zu bytes)", indexBytes);
    PrintFigure("plain sequential read of the same index bytes", read, extra);
    std::remove(path.c_str());
}
