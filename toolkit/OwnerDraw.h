// What the owner-drawn lists hand to their draw-item handlers.
#pragma once

#include <functional>

#include "toolkit/Canvas.h"

class TWinControl;

struct TOwnerDrawState {
    bool Selected = false;
    bool Focused = false;
};

// control, item index from 0, the item's cell, its state.
using TDrawItemEvent =
    std::function<void(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state)>;

// Runs a draw-item handler the way the lists do: the control's font and brush
// on the canvas before, the focus rectangle after.
void DrawOwnerItem(TWinControl& control, const DRAWITEMSTRUCT& item, TCanvas*& canvasSlot,
                   const TDrawItemEvent& handler);
