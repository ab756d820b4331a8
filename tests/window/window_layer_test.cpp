// How the window layer finds the control of a window: every message to our
// own windows and every notification a child sends to its parent goes
// through that look-up.
#include "WindowTest.h"

namespace {

class WindowLayerTest : public WindowTest {};

}  // namespace

// Other code may keep its own value in a window's application slot, and any
// window can be named in a notification: such a window is no control, and
// notifications naming it reach none (nor crash the program).
TEST_F(WindowLayerTest, WindowWhoseSlotHoldsSomethingElseIsNoControl) {
    form->ListBox1->Add("row one");
    form->ListBox1->Add("row two");
    SendMessageA(form->ListBox1->Handle(), LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 1));
    const HWND panel = form->Panel1->Handle();
    const HWND foreign = CreateWindowExA(0, "STATIC", "foreign", WS_CHILD, 0, 0, 10, 10, panel,
                                         nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(foreign, nullptr);
    int notAControl[64] = {};
    const LONG_PTR slots[] = {
        0x10,  // not even readable memory
        reinterpret_cast<LONG_PTR>(notAControl),
        reinterpret_cast<LONG_PTR>(form->ListBox1),  // a control, of another window
    };
    for (LONG_PTR slot : slots) {
        SCOPED_TRACE(slot);
        SetWindowLongPtrA(foreign, GWLP_USERDATA, slot);
        EXPECT_EQ(TWinControl::FromHandle(foreign), nullptr);

        // A selection change taken for the entry list's would show its count.
        SendMessageA(panel, WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(foreign));
        const HDC dc = GetDC(foreign);
        EXPECT_NE(SendMessageA(panel, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(foreign)),
                  reinterpret_cast<LRESULT>(form->ListBox1->ControlColor(dc)));
        ReleaseDC(foreign, dc);
        Pump();
        EXPECT_EQ(form->Label11->Caption(), "0");
    }
    DestroyWindow(foreign);
}
