// The entry list and the type list as drawn on screen: colours, lines,
// columns and the bold first piece of each name, read from real pixels.
#include "Pixels.h"
#include "WindowTest.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/TempFolder.h"
#include "text/PieceTable.h"

namespace {

constexpr COLORREF kSelectedBack = 0x00D3D3AB;
constexpr COLORREF kRowBack = 0x00D7FFFE;
constexpr COLORREF kSize = 0x00006400;
constexpr COLORREF kOffset = 0x00000095;
constexpr COLORREF kName = 0x00D70000;
constexpr COLORREF kSelectedName = 0x00000000;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kLine = 0x0095A8A7;
constexpr COLORREF kSelectedLine = 0x00808080;
constexpr COLORREF kExtension = 0x00006400;
constexpr COLORREF kTypeName = 0x00800000;
constexpr int kRow = 14;

class DrawingTest : public WindowTest {
protected:
    void Open(const fixture::Archive& archive) {
        const std::string path = dir.File("draw.h4r");
        fixture::WriteFileBytes(path, archive.Bytes());
        OpenThroughButton(path);
    }
    // Rows 0..n-1 of the list with the given records.
    fixture::Archive Rows(const std::vector<std::pair<int32_t, std::string>>& sizesAndNames) {
        fixture::Archive a;
        int32_t offset = 4;
        for (const auto& [size, name] : sizesAndNames) {
            a.AddRecord(name, offset, size);
            offset += 1000;
        }
        return a;
    }
    // The list's pixels with the focus elsewhere, so no focus rectangle crosses a row.
    Pixels List() {
        form->Button1->SetFocus();
        return CaptureClient(form->ListBox1->Handle());
    }
    int ClientWidth() {
        RECT r;
        GetClientRect(form->ListBox1->Handle(), &r);
        return r.right;
    }
    TempFolder dir;
};

}  // namespace

TEST_F(DrawingTest, RowBackgroundsAndLinesByState) {
    Open(Rows({{4, "sound.a.h4d"}, {1234, "bink.b.h4d"}, {5, "font.c.h4d"}}));
    form->ListBox1->SetSelected(1, true);
    const Pixels p = List();
    p.SavePng("Z:/tmp/h4rx-list.bmp");
    const int R = ClientWidth();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const bool selected = row == 1;
        const int T = row * kRow, B = T + kRow;
        // Background between the size column and the separator.
        EXPECT_EQ(p.At(57, T + 7), selected ? kSelectedBack : kRowBack);
        // Black top line across the cell (the vertical lines cross it).
        for (int x : {0, 30, 59, 61, 200, R - 2}) EXPECT_EQ(p.At(x, T), kBlack) << x;
        // Separator at L + 60 and right edge line at R - 1, in the state's colour.
        for (int y = T + 1; y < B; ++y) {
            EXPECT_EQ(p.At(60, y), selected ? kSelectedLine : kLine) << y;
            EXPECT_EQ(p.At(R - 1, y), selected ? kSelectedLine : kLine) << y;
        }
    }
    // The last row's bottom line lies on the empty area below it.
    EXPECT_EQ(p.At(100, 3 * kRow), kBlack);
    EXPECT_EQ(p.At(100, 3 * kRow + 1), kRowBack);
}

namespace {

// Pixel width of a text in the lists' font.
int TextWidth(const std::string& text, bool bold) {
    TFont font;
    font.Size = 9;
    font.Bold = bold;
    const WindowDC screen(nullptr);
    const SelectedObject selected(screen.Get(), font.Handle());
    SIZE size{};
    GetTextExtentPoint32A(screen.Get(), text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// True when the ink of the given colour in [x, x + width) of row T is the
// text as the font draws it. The row's top line (y = T) is left out.
::testing::AssertionResult InkMatches(const Pixels& p, COLORREF color, int x, int T,
                                      const std::string& text, bool bold) {
    const int width = TextWidth(text, bold), height = kRow - 1;
    const std::vector<bool> drawn = p.Mask(color, x, x + width, T + 1, T + kRow);
    std::vector<bool> expected = TextInk(text, "MS Sans Serif", 9, bold, width, kRow);
    expected.erase(expected.begin(), expected.begin() + width);  // its first line, too
    if (drawn == expected && std::count(drawn.begin(), drawn.end(), true) > 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << text << "\"" << (bold ? " bold" : "") << " not found at x = " << x << " in "
           << width << "x" << height;
}

}  // namespace

TEST_F(DrawingTest, SizesEndAtFiftyFiveWhateverTheirWidth) {
    Open(Rows({{4, "a"}, {1234, "b"}, {1234567894, "c"}, {-4, "d"}}));
    const Pixels p = List();
    int firstRight = -1;
    for (int row = 0; row < 4; ++row) {
        const int right = p.RightmostOf(kSize, 0, 60, row * kRow + 1, row * kRow + kRow);
        EXPECT_GE(right, 50) << row;
        EXPECT_LT(right, 55) << row;
        if (row == 0) firstRight = right;
        EXPECT_EQ(right, firstRight) << "every size ends in 4, so every row's ink ends alike";
    }
    // The longest number starts far left, the shortest near the edge.
    EXPECT_LT(p.LeftmostOf(kSize, 0, 60, 2 * kRow + 1, 3 * kRow), 10);
    EXPECT_GT(p.LeftmostOf(kSize, 0, 60, 1, kRow), 40);
}

TEST_F(DrawingTest, OffsetsEndFiveLeftOfTheCellEdgeAndMoveWithTheScrollBar) {
    auto offsetRight = [&](const Pixels& p, int R) {
        return p.RightmostOf(kOffset, R / 2, R, 1, kRow);
    };
    fixture::Archive few;
    few.AddRecord("a", 1234, 1);
    Open(few);
    const int wideR = ClientWidth();
    const int wideRight = offsetRight(List(), wideR);
    EXPECT_LT(wideRight, wideR - 5);
    EXPECT_GE(wideRight, wideR - 9);

    fixture::Archive many;
    for (int i = 0; i < 40; ++i) many.AddRecord("a", 1234, 1);
    Open(many);
    const int narrowR = ClientWidth();
    ASSERT_LT(narrowR, wideR) << "40 rows need the vertical scroll bar";
    EXPECT_EQ(offsetRight(List(), narrowR), wideRight - (wideR - narrowR));
}

TEST_F(DrawingTest, FirstPieceBoldThenTheRestRegular) {
    Open(Rows({{1, "sound.music.theme.h4d"}, {1, "nodots"}, {1, ".hidden"}, {1, ""}}));
    form->ListBox1->SetSelected(1, true);
    const Pixels p = List();
    const int R = ClientWidth();

    EXPECT_TRUE(InkMatches(p, kName, 65, 0, "sound", true));
    EXPECT_TRUE(InkMatches(p, kName, 65 + TextWidth("sound", true), 0, ".music.theme.h4d", false));

    // Without a "." the whole name is bold, in black on the selected row.
    const int T1 = kRow;
    EXPECT_TRUE(InkMatches(p, kSelectedName, 65, T1, "nodots", true));
    EXPECT_EQ(p.Count(kSelectedName, 65 + TextWidth("nodots", true), R / 2, T1 + 1, T1 + kRow), 0);
    EXPECT_EQ(p.Count(kName, 61, R - 1, T1 + 1, T1 + kRow), 0);
    // Size and offset keep their colours on a selected row.
    EXPECT_GT(p.Count(kSize, 0, 60, T1 + 1, T1 + kRow), 0);
    EXPECT_GT(p.Count(kOffset, R / 2, R, T1 + 1, T1 + kRow), 0);

    // A leading "." leaves the bold piece empty: all of it regular from L + 65.
    EXPECT_TRUE(InkMatches(p, kName, 65, 2 * kRow, ".hidden", false));

    // A row of exactly 28 characters has no name.
    const int T3 = 3 * kRow;
    EXPECT_EQ(p.Count(kName, 61, R - 1, T3 + 1, T3 + kRow), 0);
    EXPECT_GT(p.Count(kSize, 0, 60, T3 + 1, T3 + kRow), 0);
}

TEST_F(DrawingTest, HandlerLeavesOpaqueModeAndItsPiecesBehind) {
    Open(Rows({{1, "table.x.y.h4d"}}));
    int modeAfter = 0;
    std::vector<std::string> pieces;
    auto drawn = form->ListBox1->OnDrawItem;
    form->ListBox1->OnDrawItem = [&](TWinControl* c, int i, const TRect& r, TOwnerDrawState s) {
        SetBkMode(form->ListBox1->Canvas()->Handle(), TRANSPARENT);
        drawn(c, i, r, s);
        modeAfter = GetBkMode(form->ListBox1->Canvas()->Handle());
        pieces.assign(PieceTable.begin() + 1, PieceTable.begin() + 1 + PieceCount);
    };
    InvalidateRect(form->ListBox1->Handle(), nullptr, TRUE);
    UpdateWindow(form->ListBox1->Handle());
    EXPECT_EQ(modeAfter, OPAQUE);
    EXPECT_EQ(pieces, (std::vector<std::string>{"table", "x", "y", "h4d"}));
}

TEST_F(DrawingTest, TypeListDrawsLabelAndTypeNameInTwoColumns) {
    // The closed box shows the selected item in its display field.
    form->Button1->SetFocus();
    Pixels p = CaptureClient(form->ComboBox1->Handle());
    // The field's cell lies a few pixels inside the box's border; find its top by the text.
    int T = -1;
    for (int y = 0; y < 6 && T < 0; ++y)
        if (InkMatches(p, kExtension, 2, y, "MP3", true)) T = y;
    ASSERT_GE(T, 0) << "no bold \"MP3\" at x = 2";
    EXPECT_TRUE(InkMatches(p, kTypeName, 35, T, "sound", false));
    EXPECT_EQ(p.At(30, T + 7), kRowBack);
    EXPECT_EQ(p.RightmostOf(kTypeName, 0, 35, 0, p.height), -1);

    // ",font" has no extension label: only "font", at x = 35.
    form->ComboBox1->SetItemIndex(11);
    p = CaptureClient(form->ComboBox1->Handle());
    EXPECT_EQ(p.Count(kExtension, 0, p.width, 0, p.height), 0);
    EXPECT_TRUE(InkMatches(p, kTypeName, 35, T, "font", false));
}

TEST_F(DrawingTest, OpenedTypeListShowsAllNineteenItems) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(form->ComboBox1->Handle(), &info));
    SetCursorPos(0, 0);  // a pointer over the opened list would highlight the item under it
    SendMessageA(form->ComboBox1->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    RECT r;
    GetClientRect(info.hwndList, &r);
    EXPECT_EQ(r.bottom, 19 * kRow);
    const Pixels p = CaptureClient(info.hwndList);
    // Row 14, "MP3,sound", is the selected one.
    EXPECT_EQ(p.At(r.right - 3, 14 * kRow + 7), kSelectedBack);
    EXPECT_EQ(p.At(r.right - 3, 13 * kRow + 7), kRowBack);
    EXPECT_GT(p.Count(kExtension, 0, 35, 5 * kRow, 6 * kRow), 0);  // "BIK"
    SendMessageA(form->ComboBox1->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
}
