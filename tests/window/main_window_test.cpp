// The main window as built: its controls read back from the real windows,
// its start-up state, and the registry look-ups at start.
#include "WindowTest.h"

#include <commctrl.h>

#include <map>
#include <stdexcept>

#include "app/ProgramEntry.h"
#include "text/TextHelpers.h"
#include "toolkit/Registry.h"

namespace {

// Two tables hold the expected place, text, font and colour of the controls, and the design tests
// walk them against the live form that the fixture supplies. MainWindowTest cases find the window
// already created. StartUpTest cases arrange registry keys first and then call CreateWindow_
// themselves, because the look-ups run during creation. Results are read both from Win32 and from
// the form objects, so a control that reports one thing and shows another is caught. A
// DialogWatcher is set up before the step that may open a box, and GameFolder outlives a window,
// so the look-up cases clear it between rounds.
struct WindowedDesign {
    const char* name;
    const char* className;
    // Position is relative to the parent's client area, as RectInParent returns it; width and
    // height are those of the whole window with its border.
    int left, top, width, height;
    const char* caption;
    bool visible;
    // Rounded from points * 96 / 72: 8 pt gives 10.67, so 11, and 10 pt gives 13.33, so 13. The
    // numbers therefore hold at 96 DPI.
    int fontPixels;  // character height: 8 pt is 11 pixels, 10 pt is 13
    bool bold;
};

// The windowed controls in tab order, as the window's design has them.
// clang-format off
const WindowedDesign kWindowed[] = {
    {"Button1", "Button", 6, 6, 180, 25, "&OPEN - Heroes4 Data File", true, 11, true},
    {"ListBox1", "ListBox", 10, 70, 522, 382, "", true, 11, false},
    {"Button2", "Button", 463, 453, 70, 18, "&Unselect All", true, 11, false},
    {"Button3", "Button", 11, 513, 185, 33, "&Extract selected entries", true, 13, true},
    {"CheckBox1", "Button", 255, 509, 136, 17, "Create directories", true, 11, false},
    {"CheckBox2", "Button", 255, 526, 136, 17, "Extract with extensions", true, 11, false},
    {"CheckBox3", "Button", 395, 509, 130, 17, "Overwrite existing files", true, 11, false},
    {"CheckBox4", "Button", 395, 526, 130, 17, "Extract files with GZIP", true, 11, false},
    {"Button4", "Button", 10, 550, 186, 31, "Stop!", false, 13, true},
    {"Button5", "Button", 526, 2, 15, 18, "?", true, 11, true},
    {"CheckBox5", "Button", 395, 543, 131, 17, "Use WinZip if available", true, 11, false},
    {"Edit1", "Edit", 200, 562, 336, 21, "", true, 11, false},
    {"ComboBox1", "ComboBox", 205, 477, 178, 20, "MP3,sound", true, 11, false},
    {"Button6", "Button", 387, 476, 101, 22, "Select these files", true, 11, false},
    {"Button7", "Button", 494, 476, 39, 22, "Invert", true, 11, false},
    {"Button8", "Button", 387, 453, 75, 18, "Select &All", true, 11, true},
};
// clang-format on

struct GraphicDesign {
    const char* name;
    int left, top, width, height;
    const char* caption;
    // In points, because it is compared with Font.Size; the windowed table uses pixels instead,
    // since it is checked against a LOGFONT.
    int points;
    bool bold;
    // The bytes run 0x00BBGGRR, so 0x000000FF is pure red and 0x0000D7D7 is a dark yellow.
    TColor color;
};

// clang-format off
const GraphicDesign kLabels[] = {
    {"Label3", 479, 12, 6, 16, "-", 10, true, 0x00000000},
    {"Label4", 7, 34, 389, 13, "-- open a file --", 8, false, 0x00800080},
    {"Label1", 398, 12, 74, 13, "Packed entries:", 8, false, clWindowText},
    {"Label2", 478, 11, 6, 16, "-", 10, true, 0x000000D9},
    {"Label5", 398, 34, 37, 13, "Filesize:", 8, false, clWindowText},
    {"Label6", 443, 34, 24, 13, "N/A", 8, true, 0x00800080},
    {"Label7", 10, 57, 62, 13, "Size", 8, true, 0x0000D7D7},
    {"Label8", 73, 57, 373, 13, " Filename", 8, true, 0x0000D7D7},
    {"Label9", 447, 57, 85, 13, "Position", 8, true, 0x0000D7D7},
    {"Label10", 10, 481, 45, 13, "Selected:", 8, false, clWindowText},
    {"Label11", 60, 479, 9, 16, "0", 10, true, 0x000000FF},
    {"Label12", 10, 453, 338, 13,
     "Use Shift+click or Ctrl+click or Ctrl+click+drag to select multiple entries...", 8, false,
     0x00808080},
    {"Label13", 200, 549, 181, 13, "Enter WinZip's path here (if you have):", 8, false, clWindowText},
    {"Label14", 134, 481, 67, 13, "Files to select:", 8, false, clWindowText},
};
// clang-format on

RECT RectInParent(HWND wnd) {
    RECT r;
    GetWindowRect(wnd, &r);
    // GetWindowRect answers in screen coordinates; a null source window means the screen. The
    // count of 2 converts the rectangle as two points, its top left and bottom right corners.
    MapWindowPoints(nullptr, GetParent(wnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Adds nothing to the base fixture; it gives these tests a suite of their own in which the window
// exists before the test body starts.
class MainWindowTest : public WindowTest {};

// For tests whose registry keys must be in place before the window is created, so each body calls
// CreateWindow_ when it is ready.
class StartUpTest : public WindowTest {
protected:
    void SetUp() override {
        // Has to be cleared before the base SetUp runs, or the window would be created before the
        // test could write its keys.
        createInSetUp_ = false;
        // Starts from no keys, so that entries already on the machine cannot change the expected
        // folders and paths.
        RemoveAppPathKeys();
        WindowTest::SetUp();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the window side first, then the registry.
        WindowTest::TearDown();
        RemoveAppPathKeys();
    }
};

}  // namespace

TEST_F(MainWindowTest, WindowIsFixedAtItsDesignedPlaceAndSize) {
    const HWND wnd = form->Handle();
    char cls[64] = "";
    GetClassNameA(wnd, cls, sizeof cls);
    EXPECT_STREQ(cls, "T_Form1");
    RECT outer, client;
    GetWindowRect(wnd, &outer);
    // The size is checked on the client area because the frame's thickness depends on the system.
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    GetClientRect(wnd, &client);
    EXPECT_EQ(outer.left, 223);
    EXPECT_EQ(outer.top, 121);
    EXPECT_EQ(client.right, 543);
    EXPECT_EQ(client.bottom, 602);
    const LONG_PTR style = GetWindowLongPtrA(wnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    // Without a maximize box and a sizing frame the user cannot resize the window; only code can,
    // as the resize test does.
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(GetWindowLongPtrA(wnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    EXPECT_EQ(GetMenu(wnd), nullptr);
    EXPECT_NE(GetClassLongPtrA(wnd, GCLP_HICON), 0);
    // The panel fills the client area, and the widths that follow it are set.
    EXPECT_EQ(form->Panel1->Width(), 543);
    EXPECT_EQ(form->Panel1->Height(), 602);
    // Both bevels are 2 pixels narrower than the panel (543 - 2 = 541) and the list is 21 narrower
    // (543 - 21 = 522). The resize test expects the same differences at another width.
    EXPECT_EQ(form->Bevel1->Width(), 541);
    EXPECT_EQ(form->Bevel2->Width(), 541);
    EXPECT_EQ(form->ListBox1->Width(), 522);
}

TEST_F(MainWindowTest, WindowedControlsMatchTheDesignInTabOrder) {
    std::vector<HWND> inTabOrder;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it. Dialog navigation follows
    // this Z order, so the list comes out in tab order.
    for (HWND c = GetWindow(form->Panel1->Handle(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        inTabOrder.push_back(c);
    // Stops the test on a mismatch, because the loop below indexes kWindowed by position and an
    // extra child would read past its end.
    ASSERT_EQ(inTabOrder.size(), std::size(kWindowed));
    for (size_t i = 0; i < inTabOrder.size(); ++i) {
        const WindowedDesign& d = kWindowed[i];
        SCOPED_TRACE(d.name);
        const HWND wnd = inTabOrder[i];
        // The cast gives null both for an unknown name and for a component that has no window, and
        // the assertion then ends the test before the pointer is used.
        auto* control = dynamic_cast<TWinControl*>(form->FindComponent(d.name));
        ASSERT_NE(control, nullptr);
        // Ties the name to the position: a control with the right geometry but the wrong place in
        // the tab order fails here.
        EXPECT_EQ(control->Handle(), wnd);
        char cls[32] = "";
        GetClassNameA(wnd, cls, sizeof cls);
        EXPECT_STREQ(cls, d.className);
        const RECT r = RectInParent(wnd);
        EXPECT_EQ(r.left, d.left);
        EXPECT_EQ(r.top, d.top);
        EXPECT_EQ(r.right - r.left, d.width);
        EXPECT_EQ(r.bottom - r.top, d.height);
        EXPECT_EQ(WindowText(wnd), d.caption);
        // IsWindowVisible also requires visible ancestors, so this holds only while the form
        // itself is shown.
        EXPECT_EQ(IsWindowVisible(wnd) != FALSE, d.visible);
        EXPECT_TRUE(IsWindowEnabled(wnd));
        EXPECT_TRUE(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_TABSTOP);
        // Zeroed so that a control without a font fails the check: WM_GETFONT then returns null,
        // GetObject fills nothing and the face name stays empty.
        LOGFONTA lf{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(wnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
        // A negative lfHeight asks for a character height rather than a cell height, so -11 is
        // compared as 11.
        EXPECT_EQ(-lf.lfHeight, d.fontPixels);
        EXPECT_EQ(lf.lfWeight >= FW_BOLD, d.bold);
    }
    // The list keeps its rows as owner-drawn strings with extended selection.
    const LONG_PTR listStyle = GetWindowLongPtrA(form->ListBox1->Handle(), GWL_STYLE);
    EXPECT_TRUE(listStyle & LBS_OWNERDRAWFIXED);
    EXPECT_TRUE(listStyle & LBS_HASSTRINGS);
    EXPECT_TRUE(listStyle & LBS_EXTENDEDSEL);
    // Without sorting, rows keep the order in which they were added.
    EXPECT_FALSE(listStyle & LBS_SORT);
    // Without this style the list box trims its height to whole rows, which the client height
    // below relies on.
    EXPECT_FALSE(listStyle & LBS_NOINTEGRALHEIGHT);
    EXPECT_EQ(SendMessageA(form->ListBox1->Handle(), LB_GETITEMHEIGHT, 0, 0), 14);
    RECT listClient;
    GetClientRect(form->ListBox1->Handle(), &listClient);
    // 27 rows of 14 pixels make 378, and the remaining 4 of the designed 382 are the border. A
    // different row height would change the control's outer height as well.
    EXPECT_EQ(listClient.bottom, 27 * 14);
    const LONG_PTR comboStyle = GetWindowLongPtrA(form->ComboBox1->Handle(), GWL_STYLE);
    // The combo box kind is a number in the two lowest bits, not a set of flags, so it is masked
    // and compared as a whole; the other two kinds share bits with this one.
    EXPECT_EQ(comboStyle & 3, CBS_DROPDOWNLIST);
    EXPECT_TRUE(comboStyle & CBS_OWNERDRAWFIXED);
    EXPECT_TRUE(comboStyle & CBS_HASSTRINGS);
    EXPECT_FALSE(comboStyle & CBS_SORT);
    // Index 0 asks for the height of a row in the drop-down list; the closed field would need -1.
    EXPECT_EQ(SendMessageA(form->ComboBox1->Handle(), CB_GETITEMHEIGHT, 0, 0), 14);
}

TEST_F(MainWindowTest, GraphicControlsMatchTheDesign) {
    // Geometry is read from the label objects: the tab order test counts the panel's child windows
    // exactly and leaves none for labels.
    for (const GraphicDesign& d : kLabels) {
        SCOPED_TRACE(d.name);
        auto* label = dynamic_cast<TLabel*>(form->FindComponent(d.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Left(), d.left);
        EXPECT_EQ(label->Top(), d.top);
        // Labels that grow with their text measure it in their real font.
        EXPECT_EQ(label->Width(), d.width);
        EXPECT_EQ(label->Height(), d.height);
        EXPECT_EQ(label->Caption(), d.caption);
        EXPECT_EQ(label->Font.Size, d.points);
        EXPECT_EQ(label->Font.Bold, d.bold);
        EXPECT_EQ(label->Font.Color, d.color);
        EXPECT_TRUE(label->Visible());
    }
    EXPECT_FALSE(form->Gauge1->Visible());
    EXPECT_EQ(form->Gauge1->MaxValue, 1000);
    EXPECT_EQ(form->Gauge1->Progress(), 0);
    EXPECT_EQ(form->Bevel1->Top(), 50);
    EXPECT_EQ(form->Bevel2->Top(), 504);
}

TEST_F(MainWindowTest, StartStateAndTypeList) {
    EXPECT_TRUE(form->CheckBox1->Checked());
    EXPECT_TRUE(form->CheckBox2->Checked());
    // Of the five options, overwriting existing files is the one that starts unchecked.
    EXPECT_FALSE(form->CheckBox3->Checked());
    EXPECT_TRUE(form->CheckBox4->Checked());
    EXPECT_TRUE(form->CheckBox5->Checked());
    EXPECT_TRUE(IsWindowEnabled(form->CheckBox5->Handle()));
    EXPECT_EQ(form->ListBox1->Count(), 0);
    // Counted from zero, so this is the fifteenth entry of the list below.
    EXPECT_EQ(form->ComboBox1->ItemIndex(), 14);
    EXPECT_EQ(form->ComboBox1->Text(), "MP3,sound");
    // The order matters and is not alphabetical: castle comes after the two combat entries.
    // Turning on sorting in the combo box would move the entries and with them index 14.
    const std::vector<std::string> expected = {",actor_sequence",
                                               ",adv_actor",
                                               ",adv_object",
                                               ",animation",
                                               ",battlefield_preset_map",
                                               "BIK,bink",
                                               "RAW,bitmap_raw",
                                               ",combat_actor",
                                               ",combat_object",
                                               ",castle",
                                               ",combat_header_table_cache",
                                               ",font",
                                               "H4C,game_maps",
                                               ",layers",
                                               "MP3,sound",
                                               ",strings",
                                               ",table",
                                               ",terrain",
                                               ",transition"};
    std::vector<std::string> items;
    for (int i = 0; i < form->ComboBox1->Count(); ++i) items.push_back(form->ComboBox1->Item(i));
    EXPECT_EQ(items, expected);
    EXPECT_TRUE(ArchivePath.empty());
    // The first control in the tab order has the focus at start.
    EXPECT_EQ(GetFocus(), form->Button1->Handle());
}

TEST_F(MainWindowTest, HintsOnButtonsCheckBoxesAndTheEditField) {
    const HWND tips = Application.HintWindow();
    // Of the 16 windowed controls, the list box and the combo box have no hint, which leaves 14.
    EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 14);
    // A tool is found by the pair of parent window and control handle. If no such tool is
    // registered the text stays empty, which is how a control without a hint is recognised.
    auto hintOf = [&](TWinControl* c) {
        char text[512] = "";
        TOOLINFOA ti{};
        // The structure size without the later reserved member; older versions of the common
        // controls library reject the full size.
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        ti.hwnd = c->Parent()->Handle();
        ti.uId = reinterpret_cast<UINT_PTR>(c->Handle());
        ti.lpszText = text;
        SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
        return std::string(text);
    };
    EXPECT_EQ(hintOf(form->Button1), "Click here to choose H4R file to open...");
    // Wine hands out at most 80 characters of a tool's text.
    EXPECT_EQ(
        hintOf(form->CheckBox5),
        std::string("Check it to use WinZip instead of GZiP (faster).\r\nYou must specify winzip's "
                    "path+filename.\r\nUse it ONLY if your winzip is registered!")
            .substr(0, 80));
    // At 73 characters this hint stays under the limit of 80 and is compared whole.
    EXPECT_EQ(hintOf(form->Edit1),
              "Type in ONLY if your WinZip is registered to prevent WinZip-reminders :-)");
    EXPECT_EQ(hintOf(form->ListBox1), "");
    EXPECT_EQ(hintOf(form->ComboBox1), "");
}

TEST_F(MainWindowTest, AboutShowsTwelveLinesUnderTheApplicationTitle) {
    // Has to exist before the click, since the box it records opens while the click is handled.
    DialogWatcher watcher;
    Click(form->Button5);
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    EXPECT_EQ(seen[0].title, TitleFromProgramPath(path));
    // Pins the literal title too, so renaming the test program breaks this line even though the
    // comparison above still holds.
    EXPECT_EQ(seen[0].title, "window_tests");
    const std::string& text = seen[0].text;
    // Eleven separators make twelve lines. The break is a lone carriage return, and the next check
    // rejects line feeds.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 11);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.substr(0, 17), "--- WARNING! ---\r");
    // The carriage returns at both ends make this match a complete line; in the search after it,
    // two in a row stand for an empty line.
    EXPECT_NE(text.find("\ror you have to click to \"I Agree\" every time...\r"),
              std::string::npos);
    EXPECT_NE(text.find("\rUse it at your own risk! :-)\r\rE-mail: "), std::string::npos);
}

TEST_F(MainWindowTest, ProgramEntryShowsWhatEscapesInTheErrorBoxAndEndsWithOne) {
    DialogWatcher watcher;
    EXPECT_EQ(RunProgram([] { throw std::runtime_error("Cannot create a window of class X"); }), 1);
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].errorIcon);
    // The box shows the exception's text with a full stop added.
    EXPECT_EQ(seen[0].text, "Cannot create a window of class X.");
    EXPECT_EQ(RunProgram([] {}), 0);
    // Still the one box from the throwing call: a run that ends normally returns 0 and shows
    // nothing.
    EXPECT_EQ(watcher.Seen().size(), 1u);
}

// The title is the file name without its folder, cut at the first dot, with letters after the
// first in lower case. H4RX.EXE becomes H4rx, while h4rx keeps its small first letter.
TEST(ApplicationTitle, ComesFromTheProgramFileName) {
    EXPECT_EQ(TitleFromProgramPath("C:\\Tools\\h4rx.exe"), "h4rx");
    EXPECT_EQ(TitleFromProgramPath("C:\\Tools\\H4RX.EXE"), "H4rx");
    // Forward slashes separate folders as well, and the cut falls at the first dot, so My.Tool.exe
    // gives My rather than My.Tool.
    EXPECT_EQ(TitleFromProgramPath("D:/x/My.Tool.exe"), "My");
    EXPECT_EQ(TitleFromProgramPath("plain"), "plain");
}

TEST_F(MainWindowTest, GzipToggleGreysOutWinZipChoiceAndKeepsItsState) {
    form->Edit1->SetText("C:\\WinZip\\winzip32.exe");
    // The box starts checked, so this first click turns GZIP off and the second one turns it on
    // again.
    Click(form->CheckBox4);
    EXPECT_FALSE(form->CheckBox4->Checked());
    EXPECT_FALSE(IsWindowEnabled(form->CheckBox5->Handle()));
    // Greying out must not clear the tick or the path, or the user's choice would be lost once
    // GZIP is turned back on.
    EXPECT_TRUE(form->CheckBox5->Checked());
    EXPECT_TRUE(form->Edit1->Visible());
    EXPECT_EQ(form->Edit1->Text(), "C:\\WinZip\\winzip32.exe");
    Click(form->CheckBox4);
    EXPECT_TRUE(IsWindowEnabled(form->CheckBox5->Handle()));
    EXPECT_TRUE(form->CheckBox5->Checked());
}

TEST_F(MainWindowTest, WinZipToggleHidesThePathFieldAndKeepsItsText) {
    form->Edit1->SetText("C:\\WinZip\\winzip32.exe");
    Click(form->CheckBox5);
    // The field is asked through its window, the label through its object.
    EXPECT_FALSE(IsWindowVisible(form->Edit1->Handle()));
    EXPECT_FALSE(form->Label13->Visible());
    EXPECT_EQ(form->Edit1->Text(), "C:\\WinZip\\winzip32.exe");
    Click(form->CheckBox5);
    EXPECT_TRUE(IsWindowVisible(form->Edit1->Handle()));
    EXPECT_TRUE(form->Label13->Visible());
}

TEST_F(MainWindowTest, PickingATypeMovesTheFocusAndSelectsNothing) {
    form->ComboBox1->SetFocus();
    // The keyboard picks the next type, as the user would with the arrow key.
    SendMessageA(form->ComboBox1->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    Pump();
    // One step down from index 14, the start entry, to index 15.
    EXPECT_EQ(form->ComboBox1->Text(), ",strings");
    // The choice only hands the focus to the button "Select these files"; no row is selected by
    // picking a type.
    EXPECT_EQ(GetFocus(), form->Button6->Handle());
    EXPECT_EQ(form->ListBox1->SelCount(), 0);
}

TEST_F(MainWindowTest, ResizeKeepsBevelsAndListInStepWithThePanel) {
    // The flags make the call ignore the position and the null window. The 700 pixels include the
    // frame, so the panel's exact width is not known here and the checks below work from what it
    // reports.
    SetWindowPos(form->Handle(), nullptr, 0, 0, 700, 700, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    const int panelWidth = form->Panel1->Width();
    EXPECT_GT(panelWidth, 543);
    EXPECT_EQ(form->Bevel1->Width(), panelWidth - 2);
    EXPECT_EQ(form->Bevel2->Width(), panelWidth - 2);
    EXPECT_EQ(form->ListBox1->Width(), panelWidth - 21);
    // Only the width follows the panel; the list keeps its height although the window grew taller
    // too.
    EXPECT_EQ(form->ListBox1->Height(), 382);
}

TEST_F(StartUpTest, GameFolderAndWinZipPathFromTheRegistry) {
    const struct {
        const char* game;  // nullptr: no key
        DWORD gameType;
        // A null pointer means no key at all, while an empty string means a key with an empty
        // value; the last row needs that difference.
        const char* winzip;
        const char* winzip32;
        // The value is cut after its last backslash and a run of backslashes there shrinks to one.
        // With no backslash in the value one is added: "D:Heroes4.exe" gives "D:\\" and a bare
        // file name gives "\\". An opening quote stays in the result.
        const char* gameFolder;
        // The game folder with "Data\\" appended, but empty when the folder is empty, not a bare
        // "Data\\".
        const char* initialDir;
        // winzip32.exe wins when both keys hold a path; if its value is empty, the path from
        // winzip.exe is used.
        const char* edit;
    } cases[] = {
        {nullptr, REG_SZ, nullptr, nullptr, "", "", ""},
        {"C:\\Games\\Heroes4\\Heroes4.exe", REG_SZ, nullptr, nullptr, "C:\\Games\\Heroes4\\",
         "C:\\Games\\Heroes4\\Data\\", ""},
        {"C:\\Games\\H4\\\\\\Heroes4.exe", REG_SZ, nullptr, nullptr, "C:\\Games\\H4\\",
         "C:\\Games\\H4\\Data\\", ""},
        {"Heroes4.exe", REG_SZ, nullptr, nullptr, "\\", "\\Data\\", ""},
        {"D:Heroes4.exe", REG_SZ, nullptr, nullptr, "D:\\", "D:\\Data\\", ""},
        {"\"C:\\Games\\H4\\Heroes4.exe\"", REG_SZ, nullptr, nullptr, "\"C:\\Games\\H4\\",
         "\"C:\\Games\\H4\\Data\\", ""},
        // Environment-variable references are expanded only in REG_EXPAND_SZ values.
        {"%H4RX_GAMES%\\H4\\Heroes4.exe", REG_EXPAND_SZ, nullptr, nullptr, "C:\\My Games\\H4\\",
         "C:\\My Games\\H4\\Data\\", ""},
        {"%H4RX_GAMES%\\H4\\Heroes4.exe", REG_SZ, nullptr, nullptr, "%H4RX_GAMES%\\H4\\",
         "%H4RX_GAMES%\\H4\\Data\\", ""},
        {"", REG_SZ, nullptr, nullptr, "", "", ""},
        {"", REG_NONE, nullptr, nullptr, "", "", ""},
        {nullptr, REG_SZ, "C:\\WZ\\winzip.exe", nullptr, "", "", "C:\\WZ\\winzip.exe"},
        {nullptr, REG_SZ, "C:\\WZ\\winzip.exe", "C:\\WZ\\winzip32.exe", "", "",
         "C:\\WZ\\winzip32.exe"},
        {nullptr, REG_SZ, "C:\\WZ\\winzip.exe", "", "", "", "C:\\WZ\\winzip.exe"},
    };
    SetEnvironmentVariableA("H4RX_GAMES", "C:\\My Games");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game ? c.game : "(no game key)");
        RemoveAppPathKeys();
        // Holds the round's keys until the end of the loop body, so they are still there when the
        // window is created.
        std::vector<std::unique_ptr<ScopedAppPathKey>> keys;
        if (c.game)
            keys.push_back(std::make_unique<ScopedAppPathKey>("Heroes4.exe", c.game, c.gameType));
        if (c.winzip) keys.push_back(std::make_unique<ScopedAppPathKey>("winzip.exe", c.winzip));
        if (c.winzip32)
            keys.push_back(std::make_unique<ScopedAppPathKey>("winzip32.exe", c.winzip32));
        GameFolder.clear();  // as at a fresh start
        DialogWatcher watcher;
        CreateWindow_();
        // No row may raise an error box, not even the empty REG_NONE value; a numeric value does,
        // as a later test shows.
        EXPECT_TRUE(watcher.Seen().empty());
        EXPECT_EQ(GameFolder, c.gameFolder);
        EXPECT_EQ(form->OpenDialog1->InitialDir, c.initialDir);
        EXPECT_EQ(form->Edit1->Text(), c.edit);
        // Drops this round's window before the next one is created; form must not be used after
        // this.
        owner_.reset();
    }
}

TEST(RegistryReader, ReadsThe32BitViewInEveryBuild) {
    // Wine shares App Paths between the two views, so a key of its own shows the view.
    // A 32-bit system has one view only, where the flags change nothing: the
    // 32-bit value is written last, so that it is the one read there too.
    const char kKey[] = "Software\\h4rx-view-test";
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        HKEY key = nullptr;
        // The view flag in the access mask decides which copy of the key is created, so the two
        // rounds write two separate keys on a 64-bit system.
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                        &key, nullptr);
        const std::string value = view == KEY_WOW64_32KEY ? "32-bit view" : "64-bit view";
        // The empty name addresses the key's default value, and the size counts the terminating
        // null, as REG_SZ data requires.
        RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }
    TRegistry registry;
    registry.RootKey = HKEY_LOCAL_MACHINE;
    // The leading backslash makes the path start at RootKey; the plain API calls take the same
    // path without it.
    ASSERT_TRUE(registry.OpenKeyReadOnly(std::string("\\") + kKey));
    EXPECT_EQ(registry.ReadString(""), "32-bit view");
    registry.CloseKey();
    // Both views are cleaned up. Where there is only one, the second delete finds nothing to do.
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kKey, view, 0);
}

TEST_F(StartUpTest, ExpandableWinZipPathIsExpanded) {
    SetEnvironmentVariableA("H4RX_TOOLS", "C:\\Tools");
    // The type must be REG_EXPAND_SZ, and the variable must be set before the window is created,
    // for the reference to be replaced.
    ScopedAppPathKey winzip("winzip32.exe", "%H4RX_TOOLS%\\WinZip\\winzip32.exe", REG_EXPAND_SZ);
    CreateWindow_();
    EXPECT_EQ(form->Edit1->Text(), "C:\\Tools\\WinZip\\winzip32.exe");
}

TEST_F(StartUpTest, ProgramFolderIsTheFolderOfTheProgramAsTheSystemReportsIt) {
    CreateWindow_();
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // The + 1 keeps the trailing backslash, which ProgramFolder is expected to have.
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    EXPECT_EQ(ProgramFolder, folder);
}

TEST_F(StartUpTest, NonTextGameValueShowsTheErrorAndSkipsTheRest) {
    // A number where text is expected makes the read throw, unlike a missing or empty value, which
    // just leaves the folder empty.
    ScopedAppPathKey game("Heroes4.exe", "", REG_DWORD);
    ScopedAppPathKey winzip("winzip32.exe", "C:\\WZ\\winzip32.exe");
    DialogWatcher watcher;
    CreateWindow_();
    // The box may come up only after creation has returned, so messages are pumped until it has
    // been seen.
    PumpUntil([&] { return !watcher.Seen().empty(); });
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].errorIcon);
    EXPECT_NE(seen[0].text.find("Invalid data type"), std::string::npos);
    // The window opens with what was set before the failing step.
    EXPECT_EQ(form->ComboBox1->Text(), "MP3,sound");
    EXPECT_FALSE(ProgramFolder.empty());
    // The WinZip key is present and valid, so an empty field shows that its look-up comes after
    // the failing one and was skipped.
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
}

TEST_F(MainWindowTest, HintShowsWhileTheMouseRestsOnItsControl) {
    const HWND tips = Application.HintWindow();
    POINT before{};
    GetCursorPos(&before);
    // The element type is spelled out because the two controls have different pointer types, from
    // which no common type would be deduced.
    for (TWinControl* c : std::initializer_list<TWinControl*>{form->Button1, form->CheckBox3}) {
        SCOPED_TRACE(c->Name);
        RECT r;
        GetWindowRect(c->Handle(), &r);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // A tooltip appears after a delay, so the test pumps messages until it is visible.
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(tips) != FALSE; }));
        char text[512] = "";
        TOOLINFOA ti{};
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        ti.lpszText = text;
        SendMessageA(tips, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
        // Tools are registered under their control's handle, so this tells whose hint is up, not
        // merely that one is.
        EXPECT_EQ(ti.uId, reinterpret_cast<UINT_PTR>(c->Handle()));
        // Over the entry list, which has no hint, it goes.
        GetWindowRect(form->ListBox1->Handle(), &r);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // The hint has to be gone before the next round, or the one still showing would satisfy
        // the first wait at once.
        EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(tips); }));
    }
    // The test moves the real mouse pointer, so it is put back where it was.
    SetCursorPos(before.x, before.y);
}
