// The selection commands and the selected-count display.
#include <algorithm>
#include <functional>

#include "app/Unit1.h"
#include "archive/EntryTable.h"
#include "archive/RowText.h"
#include "text/PieceTable.h"
#include "text/TextHelpers.h"

namespace {

// The frame every command shares: remember the caret row and the top row,
// suspend redrawing for the walk, put caret and view back, repaint once.
// Select All and Unselect All restore the view before the repaint; Invert and
// Select these files repaint first and restore the view afterwards.
enum class RestoreOrder { BeforeRepaint, AfterRepaint };

// The list's update state, ended on every way out: a step that throws must
// not leave the list without redrawing for the rest of the program.
class ListUpdate {
public:
    explicit ListUpdate(TListBox& list) : list_(list) { list_.BeginUpdate(); }
    ~ListUpdate() { End(); }
    ListUpdate(const ListUpdate&) = delete;
    ListUpdate& operator=(const ListUpdate&) = delete;
    void End() {
        if (open_) list_.EndUpdate();
        open_ = false;
    }

private:
    TListBox& list_;
    bool open_ = true;
};

void WalkRows(TListBox& list, RestoreOrder order, const std::function<void()>& walk) {
    const int caret = list.ItemIndex();
    const int top = list.TopIndex();
    ListUpdate update(list);
    walk();
    auto restore = [&] {
        list.SetItemIndex(caret);
        list.SetTopIndex(top);
    };
    if (order == RestoreOrder::BeforeRepaint) restore();
    update.End();
    if (order == RestoreOrder::AfterRepaint) restore();
}

// Rows that Invert and Select these files walk: the listed ones, never past the list's end.
int ListedRows(const TListBox& list) {
    return std::min<int>(ListedCount, list.Count());
}

void SetEveryRow(TListBox& list, bool selected) {
    WalkRows(list, RestoreOrder::BeforeRepaint, [&] {
        for (int i = 0, n = list.Count(); i < n; ++i) list.SetSelected(i, selected);
    });
}

}  // namespace

void T_Form1::ListBox1Click(TObject*) {
    Label11->SetCaption(FormatGrouped(ListBox1->SelCount()));
}

void T_Form1::Button8Click(TObject*) {
    SetEveryRow(*ListBox1, true);
    Label11->SetCaption(FormatGrouped(ListBox1->SelCount()));
}

void T_Form1::Button2Click(TObject*) {
    SetEveryRow(*ListBox1, false);
    Label11->SetCaption(FormatGrouped(ListBox1->SelCount()));
}

void T_Form1::Button7Click(TObject*) {
    WalkRows(*ListBox1, RestoreOrder::AfterRepaint, [this] {
        for (int i = 0, n = ListedRows(*ListBox1); i < n; ++i)
            ListBox1->SetSelected(i, !ListBox1->Selected(i));
    });
    Label11->SetCaption(FormatPlain(ListBox1->SelCount()));
}

void T_Form1::Button6Click(TObject*) {
    // Copy the type name out of the piece table before anything can split again.
    SplitPieces(ComboBox1->Text(), ',', ',');
    const std::string typeName = PieceTable[2];
    WalkRows(*ListBox1, RestoreOrder::AfterRepaint, [&] {
        for (int i = 0, n = ListedRows(*ListBox1); i < n; ++i)
            if (StartsWith(RowName(ListBox1->Item(i)), typeName)) ListBox1->SetSelected(i, true);
    });
    Label11->SetCaption(FormatPlain(ListBox1->SelCount()));
}
