// The round trip a modder makes, seen through the window: an archive taken
// apart and packed back by the command line's engine, an edit and a new
// file in it, opens in the window with exactly the rows of its index, and the
// window's own extraction gives the edited tree back.
#include <filesystem>

#include "WindowTest.h"
#include "app/Extraction.h"
#include "archive/ArchiveIndex.h"
#include "archive/RowText.h"
#include "cli/Commands.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/GzipMaker.h"
#include "testsupport/SampleContent.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TreeReader.h"
#include "text/TextHelpers.h"

namespace {

namespace fs = std::filesystem;

class PackedArchiveTest : public WindowTest {
protected:
    TempFolder work;
    TempFolder program{"program"};
    TempFolder out{"out"};
};

}  // namespace

TEST_F(PackedArchiveTest, TheWindowListsAPackedArchiveAndExtractsTheEditedTree) {
    fixture::Archive a;
    a.AddEntry("sound.music.theme.h4d", fixture::GzipMember(fixture::SampleContent(3000)));
    a.AddEntry("sound.music.battle.h4d", fixture::GzipMember(fixture::SampleContent(2000)));
    a.AddEntry("bink.intro.h4d", fixture::SampleContent(1500));
    a.AddEntry("game_maps.level1.h4d", std::string(16, 'H') + fixture::SampleContent(900));
    a.AddRecord("strings.passed.over.h4d", 0, 0).extra = "not listed";
    const std::string base = work.File("base.h4r");
    fixture::WriteFileBytes(base, a.Bytes());

    // Taken apart, edited, a file added, packed back.
    ExtractOptions extract;
    extract.archive = base;
    extract.folder = work.File("tree");
    extract.quiet = true;
    ASSERT_EQ(ExtractArchive(extract), 0);
    const std::string tree = extract.folder + "\\";
    fixture::WriteFileBytes(tree + "sound\\music\\theme.mp3", "an edited theme");
    fixture::WriteFileBytes(tree + "game_maps\\level1.h4c", "an edited map");
    fixture::WriteFileBytes(tree + "sound\\music\\new.mp3", "a new sound");
    PackOptions pack;
    pack.archive = base;
    pack.folder = extract.folder;
    pack.output = work.File("mod.h4r");
    pack.add = true;
    pack.quiet = true;
    ASSERT_EQ(PackArchive(pack), 0);

    // The window lists the rows its index holds, read by the command line's walk.
    OpenThroughButton(pack.output);
    ArchiveFile file(pack.output);
    const ArchiveIndex index = LoadIndex(file);
    ASSERT_EQ(index.entries.size(), 5u);
    ASSERT_EQ(form->ListBox1->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        const IndexEntry& e = index.entries[static_cast<size_t>(i)];
        EXPECT_EQ(form->ListBox1->Item(i), MakeRowText(e.stored.size, e.stored.offset, e.name));
    }
    EXPECT_EQ(form->Label3->Caption(), "5");
    EXPECT_EQ(form->Label6->Caption(), FormatGrouped(file.Size()));

    // Its extraction, gzip_win at hand, is the edited tree.
    fs::copy_file(H4RX_GZIP_WIN, fs::path(program.Path()) / "gzip_win.exe");
    ProgramFolder = program.Path();
    Click(form->Button8);  // Select All
    DialogWatcher watcher;
    TFileDialog::Hook = [this](TFileDialog& dialog) {
        dialog.FileName = out.Path() + "Extract.files.to.this.directory";
        return true;
    };
    Click(form->Button3);
    TFileDialog::Hook = nullptr;
    EXPECT_TRUE(watcher.Texts().empty());
    EXPECT_EQ(fixture::TreeOf(out.Path()), fixture::TreeOf(tree));
}
