#include "WindowBench.h"

#include <cstdio>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ExtractBench.h"
#include "IndexBench.h"
#include "app/Unit1.h"
#include "toolkit/Application.h"

namespace {

constexpr int kRows = 30001;

// The window is shown, as a user would have it, so that every repaint is real.
T_Form1* ShowWindow(TComponent& owner) {
    Application.Initialize();
    T_Form1* form = owner.Create<T_Form1>();
    _Form1 = form;
    form->Show();
    Application.ProcessMessages();
    return form;
}

void Click(TWinControl* button) {
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    Application.ProcessMessages();
}

std::string Times(double seconds, double baseline, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2fx %s)", seconds / baseline, what);
    return text;
}

// What one message costs through the window layer: the same number of
// messages sent to the panel, one of our own windows, and to a window that
// only has the system's default procedure.
void BenchMessages(T_Form1& form) {
    auto send = [](HWND wnd) {
        return [wnd] {
            for (int i = 0; i < kRows; ++i) SendMessageA(wnd, WM_NULL, 0, 0);
        };
    };
    const double plain = MedianSeconds(5, send(Application.Handle()));
    const double layer = MedianSeconds(5, send(form.Panel1->Handle()));
    PrintFigure("30,001 messages to a default window, median of 5", plain);
    PrintFigure("30,001 messages to the panel, median of 5", layer,
                Times(layer, plain, "the default window").c_str());
}

// The same rows through a plain list box of the same kind, on a window with
// the system's default procedure: what the list itself costs to clear when
// full, fill and repaint, the least an open over a full list can add to the walk.
double PlainListSeconds(const TListBox& shown, int runs) {
    std::vector<std::string> rows;
    for (int i = 0, n = shown.Count(); i < n; ++i) rows.push_back(shown.Item(i));
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchPlainWindow";
    RegisterClassA(&wc);
    const HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                        0, 0, 560, 420, nullptr, nullptr, wc.hInstance, nullptr);
    const HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED |
                                          LBS_HASSTRINGS | LBS_EXTENDEDSEL | LBS_NOTIFY,
                                      10, 10, shown.Width(), shown.Height(), window, nullptr,
                                      wc.hInstance, nullptr);
    auto fill = [&] {
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        for (const std::string& row : rows)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    };
    fill();
    const double plain = MedianSeconds(runs, fill);
    DestroyWindow(window);
    Application.ProcessMessages();
    return plain;
}

void BenchOpenAndList(T_Form1& form, const std::string& folder) {
    const std::string path = folder + "bench-window.h4r";
    const std::string empty = folder + "bench-window-empty.h4r";
    WriteBenchArchive(path, kRows, 0);
    WriteBenchArchive(empty, 0, 0);
    const int runs = 5;

    const double walk = MedianWalkSeconds(path, runs);
    PrintFigure("index walk alone, 30,001 entries, median of 5", walk);

    auto open = [&] {
        form.ReadArchiveIndex(path);
        Application.ProcessMessages();
    };

    // An empty archive before each first open leaves the list empty, as at start.
    const double first = MedianSeconds(runs, open, [&] {
        form.ReadArchiveIndex(empty);
        Application.ProcessMessages();
    });
    PrintFigure("open and list into an empty list, median of 5", first,
                Times(first, walk, "the walk").c_str());
    open();
    const double reopen = MedianSeconds(runs, open);
    char rows[32];
    std::snprintf(rows, sizeof rows, "; %d rows", form.ListBox1->Count());
    PrintFigure("open and list over a full list, median of 5", reopen,
                (Times(reopen, walk, "the walk") + rows).c_str());
    const double plain = PlainListSeconds(*form.ListBox1, runs);
    PrintFigure("plain list box: clear full, fill, repaint, median of 5", plain,
                ("(walk + plain list: " + Times(walk + plain, walk, "the walk").substr(1)).c_str());
    std::remove(path.c_str());
    std::remove(empty.c_str());
}

// One repaint of the list's visible rows, drawn by the program against cells
// that are only filled, the least a list can draw.
void BenchRepaint(T_Form1& form) {
    TListBox& list = *form.ListBox1;
    auto repaint = [&] {
        RedrawWindow(list.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    };
    const double drawn = MedianSeconds(21, repaint);
    const TDrawItemEvent rows = list.OnDrawItem;
    list.OnDrawItem = [&list](TWinControl*, int, const TRect& rect, TOwnerDrawState) {
        list.Canvas()->FillRect(rect);
    };
    const double filled = MedianSeconds(21, repaint);
    list.OnDrawItem = rows;
    PrintFigure("repaint of the list, cells only filled, median of 21", filled);
    PrintFigure("repaint of the list, rows drawn, median of 21", drawn,
                Times(drawn, filled, "filled cells").c_str());
}

// The selection commands against the least their walk costs: one range
// message per row straight to the list, with redrawing suspended.
void BenchSelection(T_Form1& form) {
    const int runs = 5;
    const HWND list = form.ListBox1->Handle();
    const double raw = MedianSeconds(runs, [&] {
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        for (int i = 0; i < kRows; ++i) SendMessageA(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(i, i));
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    });
    Click(form.Button2);
    PrintFigure("30,001 LB_SELITEMRANGE straight to the list, median of 5", raw);

    const struct {
        const char* what;
        TButton* button;
    } commands[] = {
        {"Select All on 30,001 rows, median of 5", form.Button8},
        {"Invert on 30,001 rows, median of 5", form.Button7},
        {"Select these files (sound) on 30,001 rows, median of 5", form.Button6},
    };
    for (const auto& c : commands) {
        const double t = MedianSeconds(runs, [&] { Click(c.button); });
        const std::string selected = "; " + form.Label11->Caption() + " selected";
        Click(form.Button2);
        PrintFigure(c.what, t, (Times(t, raw, "the plain loop") + selected).c_str());
    }
}

}  // namespace

void BenchWindow(const std::string& folder, bool extraction) {
    TComponent owner;
    T_Form1* form = ShowWindow(owner);
    BenchMessages(*form);
    BenchOpenAndList(*form, folder);
    BenchRepaint(*form);
    BenchSelection(*form);
    if (extraction) BenchExtraction(*form, folder, H4RX_GZIP_WIN);
}
