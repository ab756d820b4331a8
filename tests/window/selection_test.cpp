// The selection commands through the live controls: what they select, the
// count and its format, and the view kept where it was.
#include "Pixels.h"
#include "WindowTest.h"
#include "archive/EntryTable.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/TempFolder.h"

namespace {

class SelectionTest : public WindowTest {
protected:
    // 1,234 rows: sound, font-like and other names, so counts need separators.
    void OpenRows(const std::vector<std::string>& names) {
        fixture::Archive a;
        for (const std::string& name : names) a.AddRecord(name, 100, 10);
        const std::string path = dir.File("select.h4r");
        fixture::WriteFileBytes(path, a.Bytes());
        OpenThroughButton(path);
        ASSERT_EQ(form->ListBox1->Count(), static_cast<int>(names.size()));
    }
    void OpenManyRows() {
        std::vector<std::string> names;
        for (int i = 0; i < 1234; ++i) {
            static const char* const kKinds[] = {"sound.music.t", "bink.intro.", "strings.menu.",
                                                 "table.units."};
            names.push_back(kKinds[i % 4] + std::to_string(i) + ".h4d");
        }
        OpenRows(names);
    }
    std::string Count() const { return form->Label11->Caption(); }
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (int i = 0; i < form->ListBox1->Count(); ++i)
            if (form->ListBox1->Selected(i)) rows.push_back(i);
        return rows;
    }
    void PickType(const std::string& item) {
        for (int i = 0; i < form->ComboBox1->Count(); ++i)
            if (form->ComboBox1->Item(i) == item) form->ComboBox1->SetItemIndex(i);
        ASSERT_EQ(form->ComboBox1->Text(), item);
    }
    TempFolder dir;
};

}  // namespace

TEST_F(SelectionTest, SelectAllAndUnselectAllCountWithSeparators) {
    OpenManyRows();
    Click(form->Button8);
    EXPECT_EQ(Count(), "1,234");
    EXPECT_EQ(form->ListBox1->SelCount(), 1234);
    Click(form->Button2);
    EXPECT_EQ(Count(), "0");
    EXPECT_TRUE(SelectedRows().empty());
}

TEST_F(SelectionTest, InvertFlipsEveryRowAndCountsInPlainDigits) {
    OpenManyRows();
    Click(form->Button7);
    EXPECT_EQ(Count(), "1234");
    form->ListBox1->SetSelected(3, false);
    form->ListBox1->SetSelected(1000, false);
    const std::vector<int> before = SelectedRows();
    Click(form->Button7);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 1000}));
    EXPECT_EQ(Count(), "2");
    Click(form->Button7);
    EXPECT_EQ(SelectedRows(), before);
    EXPECT_EQ(Count(), "1232");
}

TEST_F(SelectionTest, SelectTheseFilesAddsTheTypeToAHandSelection) {
    OpenManyRows();
    form->ListBox1->SetSelected(1, true);  // bink
    form->ListBox1->SetSelected(2, true);  // strings
    PickType("MP3,sound");
    Click(form->Button6);
    const std::vector<int> rows = SelectedRows();
    EXPECT_EQ(rows.size(), 309u + 2u);  // 309 sound rows, and both chosen by hand
    EXPECT_TRUE(form->ListBox1->Selected(1));
    EXPECT_TRUE(form->ListBox1->Selected(2));
    EXPECT_TRUE(form->ListBox1->Selected(1232));
    EXPECT_FALSE(form->ListBox1->Selected(5));
    EXPECT_EQ(Count(), "311");
    // More than 1,000 still counts in plain digits.
    PickType(",table");
    Click(form->Button6);
    PickType("BIK,bink");
    Click(form->Button6);
    EXPECT_EQ(Count(), "927");
    PickType(",strings");
    Click(form->Button6);
    EXPECT_EQ(Count(), "1234");
}

TEST_F(SelectionTest, TypeIsAPlainCaseSensitivePrefixOfTheWholeName) {
    OpenRows({"font.main.h4d", "fonts.extra.h4d", "Font.big.h4d", "my.font.h4d", "fon", "font",
              "sound.font.h4d"});
    PickType(",font");
    Click(form->Button6);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(Count(), "3");
    // A type no name begins with changes nothing and shows the count in plain digits.
    PickType(",castle");
    Click(form->Button6);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(Count(), "3");
}

TEST_F(SelectionTest, EveryCommandKeepsCaretAndTopRow) {
    OpenManyRows();
    form->ListBox1->SetTopIndex(500);
    form->ListBox1->SetItemIndex(510);
    for (TButton* command :
         {form->Button8, form->Button7, form->Button2, form->Button6, form->Button7}) {
        SCOPED_TRACE(WindowText(command->Handle()));
        Click(command);
        EXPECT_EQ(form->ListBox1->TopIndex(), 500);
        EXPECT_EQ(form->ListBox1->ItemIndex(), 510);
    }
}

TEST_F(SelectionTest, CommandsRepaintTheListOnceAtTheEnd) {
    OpenManyRows();
    int drawn = 0;
    auto draw = form->ListBox1->OnDrawItem;
    form->ListBox1->OnDrawItem = [&](TWinControl* c, int i, const TRect& r, TOwnerDrawState s) {
        ++drawn;
        draw(c, i, r, s);
    };
    // 27 rows are visible, so one repaint draws 27 or 28 rows; without the
    // suspension every visible row would be drawn as its flag changed, and
    // a caret moved along the walk would scroll the list and paint it again.
    for (TButton* command : {form->Button8, form->Button7, form->Button6, form->Button2}) {
        SCOPED_TRACE(WindowText(command->Handle()));
        drawn = 0;
        Click(command);
        EXPECT_GT(drawn, 0);
        EXPECT_LE(drawn, 28);
    }
}

// After each update of its rows the list, scroll bar and border included,
// looks as a full repaint draws it: the frame is repainted when the rows or
// the view changed, and left as it is when they did not.
TEST_F(SelectionTest, ListLooksFullyRepaintedAfterEveryUpdate) {
    const HWND list = form->ListBox1->Handle();
    auto expectAsRepainted = [&] {
        const Pixels shown = CaptureWindow(list);
        RedrawWindow(list, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        EXPECT_TRUE(shown.data == CaptureWindow(list).data);
    };
    OpenManyRows();
    expectAsRepainted();
    form->ListBox1->SetTopIndex(500);
    for (TButton* command : {form->Button8, form->Button7, form->Button6, form->Button2}) {
        SCOPED_TRACE(WindowText(command->Handle()));
        Click(command);
        expectAsRepainted();
    }
    OpenRows({"sound.a.h4d", "bink.b.h4d"});
    expectAsRepainted();
}

TEST_F(SelectionTest, MouseAndKeyboardSelectionUpdateTheCount) {
    OpenManyRows();
    const HWND list = form->ListBox1->Handle();
    // A click on the third row selects it alone.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 2 * 14 + 5));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(100, 2 * 14 + 5));
    Pump();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    EXPECT_EQ(Count(), "1");
    // Arrow down moves the selection; Shift+End extends it to the last row.
    form->ListBox1->SetFocus();
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    Pump();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
    EXPECT_EQ(Count(), "1");
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(list, WM_KEYDOWN, VK_END, 0);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    Pump();
    EXPECT_EQ(form->ListBox1->SelCount(), 1231);
    EXPECT_EQ(Count(), "1,231");
}

TEST_F(SelectionTest, CommandsNeverReachPastTheListsEnd) {
    OpenRows({"sound.a", "sound.b", "font.c"});
    ListedCount = 50;  // as after a read that stopped part-way
    Click(form->Button7);
    EXPECT_EQ(Count(), "3");
    Click(form->Button2);
    PickType("MP3,sound");
    Click(form->Button6);
    EXPECT_EQ(Count(), "2");
    EXPECT_EQ(form->ListBox1->Count(), 3);
}

TEST_F(SelectionTest, EmptyListCountsZero) {
    for (TButton* command : {form->Button8, form->Button2, form->Button7, form->Button6}) {
        Click(command);
        EXPECT_EQ(Count(), "0");
    }
}

namespace {

// The list's own window procedure, under one that notes each WM_SETREDRAW and
// makes the text length of row kFailingRow unreadable once failNextRow is
// set: reading that row then throws. The row is far below the visible ones,
// so that only a walk over the rows reads it.
constexpr WPARAM kFailingRow = 1000;
WNDPROC listProc = nullptr;
bool failNextRow = false;
int lastRedraw = -1;  // the last WM_SETREDRAW's flag, -1 before any

LRESULT CALLBACK FailingRowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETREDRAW) lastRedraw = wParam != 0;
    if (failNextRow && msg == LB_GETTEXTLEN && wParam == kFailingRow) {
        failNextRow = false;
        return -2;  // a length no text can have
    }
    return CallWindowProcA(listProc, wnd, msg, wParam, lParam);
}

}  // namespace

TEST_F(SelectionTest, ACommandThatFailsPartWayTurnsRedrawBackOn) {
    OpenManyRows();
    const HWND list = form->ListBox1->Handle();
    listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FailingRowProc)));
    failNextRow = true;
    {
        DialogWatcher watcher;
        PickType("MP3,sound");
        Click(form->Button6);  // reads each row's name
        ASSERT_EQ(watcher.Seen().size(), 1u);
        EXPECT_TRUE(watcher.Seen()[0].errorIcon);
    }
    EXPECT_FALSE(failNextRow);
    EXPECT_EQ(lastRedraw, 1);
    // The next command suspends and resumes redrawing as ever.
    lastRedraw = -1;
    Click(form->Button8);
    EXPECT_EQ(lastRedraw, 1);
    EXPECT_EQ(Count(), "1,234");
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc));
}
