#include "WindowBench.h"

#include <cstdio>

#include "BenchClock.h"
#include "ExtractBench.h"
#include "IndexBench.h"
#include "app/Unit1.h"
#include "text/TextHelpers.h"
#include "toolkit/Application.h"

namespace {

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

}  // namespace

void BenchWindow(const std::string& folder) {
    const std::string path = folder + "bench-window.h4r";
    WriteBenchArchive(path, 30001, 0);
    TComponent owner;
    T_Form1* form = ShowWindow(owner);
    const int runs = 5;

    const double open = MedianSeconds(runs, [&] {
        form->ReadArchiveIndex(path);
        Application.ProcessMessages();
    });
    char extra[64];
    std::snprintf(extra, sizeof extra, "(%d rows)", form->ListBox1->Count());
    PrintFigure("open and list 30,001 entries in the window, median of 5", open, extra);

    const struct {
        const char* what;
        TButton* button;
        TButton* reset;
    } commands[] = {
        {"Select All on 30,001 rows, median of 5", form->Button8, form->Button2},
        {"Invert on 30,001 rows, median of 5", form->Button7, form->Button2},
        {"Select these files (sound) on 30,001 rows, median of 5", form->Button6, form->Button2},
    };
    for (const auto& c : commands) {
        const double t = MedianSeconds(runs, [&] { Click(c.button); });
        Click(c.reset);
        PrintFigure(c.what, t,
                    ("(" + form->Label11->Caption() + " selected after Unselect All)").c_str());
    }
    std::remove(path.c_str());
    BenchExtraction(*form, folder, H4RX_GZIP_WIN);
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
