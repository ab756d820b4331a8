// Replays every input the fuzzer has kept (seeds and former crashes): the walk
// must end cleanly on each, whatever it lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/EntryTable.h"
#include "archive/FileSlots.h"
#include "archive/IndexReader.h"
#include "files/IoError.h"

namespace {

// Records just what the test checks: the rows added since the last ClearRows, and whether a row
// update is still open.
class CountingView : public IndexView {
public:
    void ShowArchive(const std::string&, int32_t) override {}
    void ClearRows() override { rows = 0; }
    void BeginRowUpdate() override { updating = true; }
    void AddRow(const std::string&) override { ++rows; }
    void EndRowUpdate() override { updating = false; }
    int32_t rows = 0;
    bool updating = false;
};

}  // namespace

TEST(FuzzRegressions, EveryKeptInputEndsCleanly) {
    int replayed = 0;
    CountingView view;
    for (const auto& entry : std::filesystem::directory_iterator(H4RX_FUZZ_INPUTS)) {
        SCOPED_TRACE(entry.path().filename().string());
        try {
            ReadIndexRecords(entry.path().string(), view);
        } catch (const IoError& e) {
            ADD_FAILURE() << e.what();
        }
        // A row update must be ended even when the walk stops early, and slot 1 must be closed
        // again, since the next input reuses the same view and slots.
        EXPECT_FALSE(view.updating);
        EXPECT_FALSE(SlotIsOpen(1));
        EXPECT_LE(ListedCount, view.rows);
        ++replayed;
    }
    // An empty folder would pass the loop without testing anything, so a minimum count is
    // required.
    EXPECT_GE(replayed, 3);
}
