#include "toolkit/OwnerDraw.h"

#include "toolkit/Control.h"

void DrawOwnerItem(TWinControl& control, const DRAWITEMSTRUCT& item, TCanvas*& canvasSlot,
                   const TDrawItemEvent& handler) {
    const TRect rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    const bool hasItem = static_cast<int>(item.itemID) >= 0;
    TOwnerDrawState state;
    state.Selected = (item.itemState & ODS_SELECTED) != 0;
    state.Focused = (item.itemState & ODS_FOCUS) != 0;
    {
        TCanvas canvas(item.hDC);
        canvas.Font = control.Font;
        canvas.SetBrushColor(control.Color);
        if (hasItem && state.Selected) {
            canvas.SetBrushColor(kSystemColorFlag | COLOR_HIGHLIGHT);
            canvas.Font.Color = kSystemColorFlag | COLOR_HIGHLIGHTTEXT;
        }
        canvasSlot = &canvas;
        if (hasItem && handler) {
            try {
                handler(&control, static_cast<int>(item.itemID), rect, state);
            } catch (...) {
                canvasSlot = nullptr;
                throw;
            }
        } else {
            canvas.FillRect(rect);
        }
        canvasSlot = nullptr;
    }
    if (state.Focused) DrawFocusRect(item.hDC, &item.rcItem);
}
