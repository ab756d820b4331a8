// libFuzzer target: the index walk over arbitrary file contents.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "archive/EntryTable.h"
#include "archive/FileSlots.h"
#include "archive/IndexReader.h"
#include "archive/IoError.h"

namespace {

class CheckingView : public IndexView {
public:
    void ShowArchive(const std::string&, int32_t) override {}
    void ClearRows() override { rows = 0; }
    void BeginRowUpdate() override { updating = true; }
    void AddRow(const std::string& row) override {
        if (!updating || row.size() < 28) __builtin_trap();
        ++rows;
    }
    void EndRowUpdate() override { updating = false; }
    long rows = 0;
    bool updating = false;
};

std::string FuzzFile() {
    return "/tmp/h4rx-fuzz-" + std::to_string(getpid()) + ".h4r";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzFile();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    // One view for the whole run, as the window keeps its list: a rejected
    // file leaves the previous rows and ListedCount in place.
    static CheckingView view;
    try {
        ReadIndexRecords(path, view);
    } catch (const IoError&) {
    }
    // Whatever the input, the walk leaves no update open, closes the archive
    // and never counts more rows than it listed.
    if (view.updating || SlotIsOpen(1) || ListedCount > view.rows) __builtin_trap();
    return 0;
}
