// Open and list through the live window: the rows, the displays, the
// rejected file, a damaged index and an I/O error in the error box.
#include "WindowTest.h"
#include "archive/EntryTable.h"
#include "archive/FileSlots.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/TempFolder.h"
#include "text/TextHelpers.h"

namespace {

class OpenListTest : public WindowTest {
protected:
    std::string WriteArchive(const std::string& name, const fixture::Archive& archive) {
        const std::string path = dir.File(name);
        fixture::WriteFileBytes(path, archive.Bytes());
        return path;
    }
    fixture::Archive ThreeEntries() {
        fixture::Archive a;
        a.AddEntry("sound.music.theme.h4d", std::string(1234, 's'));
        a.AddEntry("bink.intro.h4d", "b");
        a.AddEntry("skipped.h4d", "x").extra = "abc";
        a.AddEntry("strings.menu.h4d", std::string(2000, 't'));
        return a;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < form->ListBox1->Count(); ++i) rows.push_back(form->ListBox1->Item(i));
        return rows;
    }
    TempFolder dir;
};

}  // namespace

TEST_F(OpenListTest, OpenListsEveryEntryAndShowsTheArchive) {
    const fixture::Archive archive = ThreeEntries();
    const std::string path = WriteArchive("data.h4r", archive);
    DialogWatcher watcher;
    OpenThroughButton(path);
    EXPECT_TRUE(watcher.Seen().empty());
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 14), std::string(9, ' ') + "1,234");
    EXPECT_EQ(DropFirst(rows[0], 28), "sound.music.theme.h4d");
    EXPECT_EQ(DropFirst(rows[1], 28), "bink.intro.h4d");
    EXPECT_EQ(DropFirst(rows[2], 28), "strings.menu.h4d");
    EXPECT_EQ(ArchivePath, path);
    EXPECT_EQ(form->Label4->Caption(), path);
    EXPECT_EQ(form->Label6->Caption(), FormatGrouped(static_cast<int32_t>(archive.Bytes().size())));
    EXPECT_EQ(form->Label2->Caption(), "3");
    EXPECT_EQ(form->Label3->Caption(), "3");
    EXPECT_EQ(form->Label11->Caption(), "0");
    EXPECT_EQ(ListedCount, 3);
    EXPECT_EQ(GetFocus(), form->ListBox1->Handle());
}

TEST_F(OpenListTest, OpenThroughTheSystemsDialog) {
    const std::string path = WriteArchive("real dialog.h4r", ThreeEntries());
    DialogWatcher watcher([&](HWND dialog) {
        if (!IsFileDialog(dialog)) return false;
        AnswerFileDialog(dialog, path);
        return true;
    });
    Click(form->Button1);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].title, "Open");
    EXPECT_EQ(form->ListBox1->Count(), 3);
    EXPECT_EQ(ArchivePath, path);
    // The dialog keeps the chosen path for its next use.
    EXPECT_EQ(form->OpenDialog1->FileName, path);
}

TEST_F(OpenListTest, CancelMissingFileOrFolderChangeNothing) {
    const std::string path = WriteArchive("data.h4r", ThreeEntries());
    OpenThroughButton(path);
    DialogWatcher watcher;
    TFileDialog::Hook = [](TFileDialog&) { return false; };
    Click(form->Button1);
    OpenThroughButton(dir.File("missing.h4r"));
    OpenThroughButton(dir.Path());
    EXPECT_TRUE(watcher.Seen().empty());
    EXPECT_EQ(ArchivePath, path);
    EXPECT_EQ(form->ListBox1->Count(), 3);
}

TEST_F(OpenListTest, RejectedFileKeepsTheListedArchive) {
    const std::string archive = WriteArchive("data.h4r", ThreeEntries());
    OpenThroughButton(archive);
    form->ListBox1->SetSelected(0, true);
    form->ListBox1->SetSelected(2, true);
    const std::string other = dir.File("notes.txt");
    fixture::WriteFileBytes(other, "h4r is not H4R");
    DialogWatcher watcher;
    OpenThroughButton(other);
    EXPECT_EQ(watcher.Texts(), std::vector<std::string>{"Unknown file format, not H4R!"});
    EXPECT_EQ(form->ListBox1->Count(), 3);
    EXPECT_EQ(form->ListBox1->SelCount(), 2);
    // The count shows the rows that are still selected, not "0".
    EXPECT_EQ(form->Label11->Caption(), "2");
    // An extraction now still reads the archive the rows came from.
    EXPECT_EQ(ArchivePath, archive);
    EXPECT_EQ(form->Label4->Caption(), archive);
    EXPECT_EQ(form->Label2->Caption(), "3");
    EXPECT_EQ(GetFocus(), form->ListBox1->Handle());
}

TEST_F(OpenListTest, DamagedIndexListsWhatCameBeforeAndSaysSo) {
    const std::string bytes = ThreeEntries().Bytes();
    const std::string path = dir.File("cut.h4r");
    fixture::WriteFileBytes(path, bytes.substr(0, 12 + 26 + 21 + 10));  // inside the second record
    DialogWatcher watcher;
    OpenThroughButton(path);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_NE(watcher.Seen()[0].text.find("damaged"), std::string::npos);
    EXPECT_FALSE(watcher.Seen()[0].errorIcon);
    EXPECT_EQ(form->ListBox1->Count(), 1);
    EXPECT_EQ(form->Label2->Caption(), "1");
    EXPECT_EQ(ArchivePath, path);
}

TEST_F(OpenListTest, EmptyIndexShowsZeroes) {
    fixture::Archive empty;
    const std::string path = WriteArchive("empty.h4r", empty);
    OpenThroughButton(WriteArchive("data.h4r", ThreeEntries()));
    OpenThroughButton(path);
    EXPECT_EQ(form->ListBox1->Count(), 0);
    EXPECT_EQ(form->Label2->Caption(), "0");
    EXPECT_EQ(form->Label3->Caption(), "0");
    EXPECT_EQ(form->Label4->Caption(), path);
    EXPECT_EQ(form->Label6->Caption(), "12");
}

TEST_F(OpenListTest, IoErrorGoesToTheErrorBoxAndTheProgramGoesOn) {
    const std::string listed = WriteArchive("data.h4r", ThreeEntries());
    OpenThroughButton(listed);
    const std::string locked = WriteArchive("locked.h4r", ThreeEntries());
    // Another program holds the file open and lets nobody else in.
    const HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    DialogWatcher watcher;
    OpenThroughButton(locked);
    CloseHandle(holder);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_TRUE(watcher.Seen()[0].errorIcon);
    EXPECT_NE(watcher.Seen()[0].text.find("I/O error 32"), std::string::npos);
    EXPECT_EQ(form->ListBox1->Count(), 3);
    EXPECT_EQ(ArchivePath, listed);
    // Still running: the next command works.
    Click(form->Button5);
    EXPECT_EQ(watcher.Seen().size(), 2u);
    OpenThroughButton(locked);
    EXPECT_EQ(ArchivePath, locked);
}

namespace {

// The list's own procedure, and how many rows it takes before the archive's
// file goes away under the reader.
WNDPROC listProcedure = nullptr;
int rowsBeforeTheFileGoes = 0;

// Passes every message on; after the last row it waits for, closes the
// reader's slot, so that its next read fails as a read of a file that went
// away (a network share dropped, a disk removed) does.
LRESULT CALLBACK LosingTheFileAfterRows(HWND list, UINT message, WPARAM w, LPARAM l) {
    const LRESULT result = CallWindowProcA(listProcedure, list, message, w, l);
    if (message == LB_ADDSTRING && --rowsBeforeTheFileGoes == 0) SlotRelease(1);
    return result;
}

}  // namespace

TEST_F(OpenListTest, AnOpenFailingPartWayShowsTheErrorTheRowsSoFarAndNamesTheNewArchive) {
    OpenThroughButton(WriteArchive("data.h4r", ThreeEntries()));
    form->ListBox1->SetSelected(0, true);
    fixture::Archive newer;
    for (const char* name : {"bink.one.h4d", "bink.two.h4d", "bink.three.h4d", "bink.four.h4d"})
        newer.AddEntry(name, name);
    const std::string path = WriteArchive("newer.h4r", newer);
    const HWND list = form->ListBox1->Handle();
    rowsBeforeTheFileGoes = 2;
    listProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LosingTheFileAfterRows)));
    DialogWatcher watcher;
    OpenThroughButton(path);
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProcedure));
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_TRUE(watcher.Seen()[0].errorIcon);
    EXPECT_NE(watcher.Seen()[0].text.find("I/O error 103"), std::string::npos)
        << watcher.Seen()[0].text;
    // The rows read before the failure, and the counts and displays of the
    // archive they came from: an extraction reads them out of that file.
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(DropFirst(rows[0], 28), "bink.one.h4d");
    EXPECT_EQ(DropFirst(rows[1], 28), "bink.two.h4d");
    EXPECT_EQ(ListedCount, 2);
    EXPECT_EQ(form->Label2->Caption(), "2");
    EXPECT_EQ(form->Label3->Caption(), "2");
    EXPECT_EQ(form->Label11->Caption(), "0");
    EXPECT_EQ(form->Label4->Caption(), path);
    EXPECT_EQ(ArchivePath, path);
    EXPECT_FALSE(SlotIsOpen(1));
    EXPECT_EQ(GetFocus(), list);
    // Still running: the same file opens in full now.
    OpenThroughButton(path);
    EXPECT_EQ(form->ListBox1->Count(), 4);
    EXPECT_EQ(watcher.Seen().size(), 1u);
}

TEST_F(OpenListTest, ReadOnlyArchiveOpens) {
    const std::string path = WriteArchive("readonly.h4r", ThreeEntries());
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    DialogWatcher watcher;
    OpenThroughButton(path);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(watcher.Seen().empty());
    EXPECT_EQ(form->ListBox1->Count(), 3);
}
