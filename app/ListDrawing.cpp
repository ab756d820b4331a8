// How the entry list and the type list draw their rows: each row from its
// text alone, with no state carried from one row to the next.
#include "app/Unit1.h"
#include "archive/RowText.h"
#include "text/PieceTable.h"
#include "text/TextHelpers.h"

namespace {

constexpr TColor kSelectedBack = 0x00D3D3AB;
constexpr TColor kRowBack = 0x00D7FFFE;
constexpr TColor kSizeColor = 0x00006400;
constexpr TColor kOffsetColor = 0x00000095;
constexpr TColor kSelectedNameColor = 0x00000000;
constexpr TColor kNameColor = 0x00D70000;
constexpr TColor kSelectedLineColor = 0x00808080;
constexpr TColor kLineColor = 0x0095A8A7;
constexpr TColor kExtensionColor = 0x00006400;
constexpr TColor kTypeNameColor = 0x00800000;
constexpr int kTextPoints = 9;

constexpr int kSizeRight = 55;   // fixed, whatever the cell
constexpr int kSeparatorX = 60;  // from the cell's left
constexpr int kNameX = 65;       // from the cell's left
constexpr int kOffsetGap = 5;    // from the cell's right
constexpr int kExtensionX = 2;
constexpr int kTypeNameX = 35;

void SetFont(TCanvas& canvas, TColor color, bool bold) {
    canvas.Font.Color = color;
    canvas.Font.Size = kTextPoints;
    canvas.Font.Bold = bold;
}

}  // namespace

void T_Form1::ListBox1DrawItem(TWinControl*, int index, const TRect& rect, TOwnerDrawState state) {
    TCanvas& canvas = *ListBox1->Canvas();
    const int L = rect.Left, T = rect.Top, R = rect.Right, B = rect.Bottom;
    const std::string row = ListBox1->Item(index);

    canvas.SetBrushColor(state.Selected ? kSelectedBack : kRowBack);
    canvas.FillRect(rect);
    SetBkMode(canvas.Handle(), TRANSPARENT);

    const std::string sizeText = RowSizeText(row);
    SetFont(canvas, kSizeColor, false);
    canvas.TextOut(kSizeRight - canvas.TextWidth(sizeText), T, sizeText);

    const std::string offsetText = RowOffsetText(row);
    SetFont(canvas, kOffsetColor, false);
    canvas.TextOut(R - kOffsetGap - canvas.TextWidth(offsetText), T, offsetText);

    // The name's first piece in bold, the rest from its first "." on in regular style.
    const std::string name = RowName(row);
    SplitPieces(name, '.', '.');
    const std::string firstPiece = PieceTable[1];
    SetFont(canvas, state.Selected ? kSelectedNameColor : kNameColor, true);
    canvas.TextOut(L + kNameX, T, firstPiece);
    const int boldWidth = canvas.TextWidth(firstPiece);
    canvas.Font.Bold = false;
    canvas.TextOut(L + kNameX + boldWidth, T,
                   DropFirst(name, static_cast<int32_t>(firstPiece.size())));

    // The bottom line lies on the next row's top line, which is black as well.
    canvas.SetPenColor(clBlack);
    canvas.MoveTo(L, B);
    canvas.LineTo(R, B);
    canvas.MoveTo(L, T);
    canvas.LineTo(R, T);
    canvas.SetPenColor(state.Selected ? kSelectedLineColor : kLineColor);
    canvas.MoveTo(L + kSeparatorX, T);
    canvas.LineTo(L + kSeparatorX, B);
    canvas.MoveTo(R - 1, T);
    canvas.LineTo(R - 1, B);

    SetBkMode(canvas.Handle(), OPAQUE);
}

void T_Form1::ComboBox1DrawItem(TWinControl*, int index, const TRect& rect, TOwnerDrawState state) {
    TCanvas& canvas = *ComboBox1->Canvas();
    const std::string item = ComboBox1->Item(index);

    canvas.SetBrushColor(state.Selected ? kSelectedBack : kRowBack);
    canvas.FillRect(rect);
    SetBkMode(canvas.Handle(), TRANSPARENT);

    // Extension label, then type name: ",font" has an empty label.
    SplitPieces(item, ',', ',');
    SetFont(canvas, kExtensionColor, true);
    canvas.TextOut(kExtensionX, rect.Top, PieceTable[1]);
    SetFont(canvas, kTypeNameColor, false);
    canvas.TextOut(kTypeNameX, rect.Top, PieceTable[2]);

    SetBkMode(canvas.Handle(), OPAQUE);
}
