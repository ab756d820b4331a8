// A top-level window with a fixed single border, system menu, minimise and
// close buttons. It is built hidden from its design; then OnCreate runs; the
// application's message loop shows it.
#pragma once

#include "toolkit/Control.h"

class TForm : public TWinControl {
public:
    // className names the window class, so other programs can find the window by it.
    TForm(TComponent* owner, const char* className);
    ~TForm() override;

    int ClientWidth() const;
    int ClientHeight() const;
    // Sizes the window so that its client area has this size.
    void SetClientSize(int width, int height);
    void SetPosition(int left, int top) { SetBounds(left, top, width_, height_); }
    void Show();

    // Call when the design is complete: from then on resizes raise OnResize;
    // OnCreate runs now.
    void Loaded();

    TNotifyEvent OnCreate;
    TNotifyEvent OnResize;

protected:
    TCreateParams CreateParams() const override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void AlignControls();
    void RestoreFocus();

    const char* className_;
    bool loaded_ = false;
    HWND savedFocus_ = nullptr;
};
