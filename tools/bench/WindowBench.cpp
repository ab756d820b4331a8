#include "WindowBench.h"

#include <cstdio>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ExtractBench.h"
#include "IndexBench.h"
#include "app/Unit1.h"
#include "archive/IndexReader.h"
#include "text/TextHelpers.h"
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
// messages sent to the panel, one of our own windows, and to a button with a
// hint, against a window that only has the system's default procedure.
void BenchMessages(T_Form1& form) {
    auto send = [](HWND wnd) {
        return [wnd] {
            for (int i = 0; i < kRows; ++i) SendMessageA(wnd, WM_NULL, 0, 0);
        };
    };
    Rounds rounds;
    rounds.Add(send(Application.Handle()));
    rounds.Add(send(form.Panel1->Handle()));
    rounds.Add(send(form.Button8->Handle()));
    rounds.Run(7);
    const double plain = rounds.Median(0);
    PrintFigure("30,001 messages to a default window, median of 7", plain);
    PrintFigure("30,001 messages to the panel, median of 7", rounds.Median(1),
                Times(rounds.Median(1), plain, "the default window").c_str());
    PrintFigure("30,001 messages to a button with a hint, median of 7", rounds.Median(2),
                Times(rounds.Median(2), plain, "the default window").c_str());
}

// A plain list box of the same kind on a window with the system's default
// procedure: what the list itself costs to clear when full, fill and repaint.
class PlainList {
public:
    explicit PlainList(const TListBox& shown) {
        for (int i = 0, n = shown.Count(); i < n; ++i) rows_.push_back(shown.Item(i));
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "BenchPlainWindow";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  560, 420, nullptr, nullptr, wc.hInstance, nullptr);
        list_ = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED |
                                    LBS_HASSTRINGS | LBS_EXTENDEDSEL | LBS_NOTIFY,
                                10, 10, shown.Width(), shown.Height(), window_, nullptr,
                                wc.hInstance, nullptr);
        Fill();
    }
    ~PlainList() {
        DestroyWindow(window_);
        Application.ProcessMessages();
    }
    void Clear() {
        SendMessageA(list_, LB_RESETCONTENT, 0, 0);
        UpdateWindow(list_);
    }
    void Fill() {
        SendMessageA(list_, LB_RESETCONTENT, 0, 0);
        SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
        for (const std::string& row : rows_)
            SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
        SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }

private:
    std::vector<std::string> rows_;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
};

// The walk straight into the entry list through the window layer, with none
// of the rest of an open (displays, counts, focus, pending messages).
class ListOnlyView : public IndexView {
public:
    explicit ListOnlyView(TListBox& list) : list_(list) {}
    void ShowArchive(const std::string&, int32_t) override {}
    void ClearRows() override { list_.Clear(); }
    void BeginRowUpdate() override { list_.BeginUpdate(); }
    void AddRow(const std::string& row) override { list_.Add(row); }
    void EndRowUpdate() override { list_.EndUpdate(); }

private:
    TListBox& list_;
};

// Open and list into an empty list (as after start) and over a full one (the
// list is cleared first), next to the walk alone over the same archive and to
// the walk plus what a plain list box costs for the same rows.
void BenchOpenAndList(T_Form1& form, const std::string& folder) {
    const std::string path = folder + "bench-window.h4r";
    const std::string empty = folder + "bench-window-empty.h4r";
    WriteBenchArchive(path, kRows, 0);
    WriteBenchArchive(empty, 0, 0);
    auto open = [&](const std::string& archive) {
        return [&form, archive] {
            form.ReadArchiveIndex(archive);
            Application.ProcessMessages();
        };
    };
    open(path)();
    PlainList plain(*form.ListBox1);

    Rounds rounds;
    rounds.Add([&] { WalkIndex(path); });
    rounds.Add([&] {
        WalkIndex(path);
        plain.Fill();
    });
    rounds.Add(open(path), open(empty));
    rounds.Add(open(path));
    // The clear of a full list alone, ours and the plain one: each row
    // deleted is a message to the list's parent.
    rounds.Add(
        [&] {
            form.ListBox1->Clear();
            UpdateWindow(form.ListBox1->Handle());
        },
        open(path));
    rounds.Add([&] { plain.Clear(); }, [&] { plain.Fill(); });
    rounds.Add([&] {
        ListOnlyView view(*form.ListBox1);
        ReadIndexRecords(path, view);
    });
    rounds.Run(15);
    open(path)();  // the full list, for the figures that follow
    const double walk = rounds.Median(0);
    char rows[32];
    std::snprintf(rows, sizeof rows, "; %d rows", form.ListBox1->Count());
    PrintFigure("index walk alone, 30,001 entries, median of 15", walk);
    PrintFigure("walk + plain list box cleared and filled, median of 15", rounds.Median(1),
                Times(rounds.Median(1), walk, "the walk").c_str());
    PrintFigure("open and list into an empty list, median of 15", rounds.Median(2),
                Times(rounds.Median(2), walk, "the walk").c_str());
    PrintFigure("open and list over a full list, median of 15", rounds.Median(3),
                (Times(rounds.Median(3), walk, "the walk") + rows).c_str());
    PrintFigure("walk straight into the entry list, median of 15", rounds.Median(6),
                Times(rounds.Median(6), walk, "the walk").c_str());
    PrintFigure("plain list box: clear of a full list, median of 15", rounds.Median(5));
    PrintFigure("entry list: clear of a full list, median of 15", rounds.Median(4),
                Times(rounds.Median(4), rounds.Median(5), "the plain list").c_str());
    std::remove(path.c_str());
    std::remove(empty.c_str());
}

// One repaint of the list's visible rows, drawn by the program, against cells
// that are only filled, the least a list can draw.
void BenchRepaint(T_Form1& form) {
    TListBox& list = *form.ListBox1;
    const TDrawItemEvent drawRow = list.OnDrawItem;
    const TDrawItemEvent fillCell = [&list](TWinControl*, int, const TRect& rect, TOwnerDrawState) {
        list.Canvas()->FillRect(rect);
    };
    auto repaint = [&](const TDrawItemEvent& draw) {
        return [&list, &draw] {
            list.OnDrawItem = draw;
            RedrawWindow(list.Handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        };
    };
    Rounds rounds;
    rounds.Add(repaint(fillCell));
    rounds.Add(repaint(drawRow));
    rounds.Run(21);
    list.OnDrawItem = drawRow;
    PrintFigure("repaint of the list, cells only filled, median of 21", rounds.Median(0));
    PrintFigure("repaint of the list, rows drawn, median of 21", rounds.Median(1),
                Times(rounds.Median(1), rounds.Median(0), "filled cells").c_str());
}

// The selection commands, each from no row selected, against the least their
// walk costs: one range message per row straight to the list, with
// redrawing suspended.
void BenchSelection(T_Form1& form) {
    const HWND list = form.ListBox1->Handle();
    auto unselect = [&] { Click(form.Button2); };
    Rounds rounds;
    rounds.Add(
        [&] {
            SendMessageA(list, WM_SETREDRAW, FALSE, 0);
            for (int i = 0; i < kRows; ++i)
                SendMessageA(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(i, i));
            SendMessageA(list, WM_SETREDRAW, TRUE, 0);
            RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        },
        unselect);
    const struct {
        const char* what;
        TButton* button;
    } commands[] = {
        {"Select All on 30,001 rows, median of 15", form.Button8},
        {"Invert on 30,001 rows, median of 15", form.Button7},
        {"Select these files (sound) on 30,001 rows, median of 15", form.Button6},
    };
    std::vector<std::string> selected;
    for (const auto& c : commands)
        rounds.Add(
            [&, button = c.button] {
                Click(button);
                if (selected.size() < 3) selected.push_back(form.Label11->Caption());
            },
            unselect);
    rounds.Run(15);
    unselect();
    const double raw = rounds.Median(0);
    PrintFigure("30,001 LB_SELITEMRANGE straight to the list, median of 15", raw);
    for (size_t i = 0; i < 3; ++i)
        PrintFigure(
            commands[i].what, rounds.Median(i + 1),
            (Times(rounds.Median(i + 1), raw, "the plain loop") + "; " + selected[i] + " selected")
                .c_str());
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

int BenchWindowRun(const std::string& archive, const std::string& out) {
    TComponent owner;
    T_Form1* form = ShowWindow(owner);
    const double run = WindowRunSeconds(*form, archive, out);
    const int entries = form->ListBox1->Count();
    const double launch = LaunchSeconds(WithTrailingBackslash(out), H4RX_GZIP_WIN);
    std::printf("window-run-seconds %.3f launch-seconds %.4f entries %d\n", run, launch, entries);
    return 0;
}
