// Finds the h4rx window's controls and opens an archive the way a user does.
#include "H4rxWindow.h"

namespace h4rx {

MainWindow WaitForMainWindow(const robot::Program& program) {
    using robot::FindControl;
    MainWindow m;
    m.window = robot::WaitForWindow(program, "T_Form1");
    m.open = FindControl(m.window, "&OPEN - Heroes4 Data File", "Button");
    m.about = FindControl(m.window, "?", "Button");
    m.list = FindControl(m.window, "", "ListBox");
    m.selectAll = FindControl(m.window, "Select &All", "Button");
    m.unselectAll = FindControl(m.window, "&Unselect All", "Button");
    m.types = FindControl(m.window, "", "ComboBox");
    m.selectType = FindControl(m.window, "Select these files", "Button");
    m.invert = FindControl(m.window, "Invert", "Button");
    m.extract = FindControl(m.window, "&Extract selected entries", "Button");
    m.stop = FindControl(m.window, "Stop!", "Button");
    m.createFolders = FindControl(m.window, "Create directories", "Button");
    m.extensions = FindControl(m.window, "Extract with extensions", "Button");
    m.overwrite = FindControl(m.window, "Overwrite existing files", "Button");
    m.gzip = FindControl(m.window, "Extract files with GZIP", "Button");
    m.useWinZip = FindControl(m.window, "Use WinZip if available", "Button");
    m.winZipPath = FindControl(m.window, "", "Edit");
    return m;
}

void OpenArchive(const robot::Program& program, const MainWindow& main,
                 const std::string& archivePath) {
    robot::StartClick(main.open);
    robot::AnswerFileDialog(robot::WaitForFileDialog(program), robot::WindowsPath(archivePath));
    robot::WaitForIdle(main.window);
}

bool IsIdle(const MainWindow& main) {
    return robot::IsEnabled(main.extract) && !robot::IsShown(main.stop);
}

void ExpectIdle(const MainWindow& main) {
    if (robot::IsShown(main.stop)) throw robot::Failure("Stop! is still shown after the run");
    const std::pair<HWND, const char*> usable[] = {
        {main.extract, "Extract"}, {main.list, "the entry list"}, {main.open, "Open"}};
    for (const auto& [control, name] : usable)
        if (!robot::IsEnabled(control))
            throw robot::Failure(std::string(name) + " is still disabled after the run");
}

void StartExtract(const robot::Program& program, const MainWindow& main,
                  const std::string& folder) {
    constexpr char kTitle[] = "Please browse to the destination directory...";
    constexpr char kProposed[] = "Extract.files.to.this.directory";
    robot::StartClick(main.extract);
    const HWND dialog = robot::WaitForFileDialog(program);
    if (robot::TextOf(dialog) != kTitle)
        throw robot::Failure("the save dialog is titled \"" + robot::TextOf(dialog) + "\"");
    const std::string proposed = robot::FileDialogName(dialog);
    if (proposed != kProposed)
        throw robot::Failure("the save dialog proposes \"" + proposed + "\", not " + kProposed);
    std::string path = robot::WindowsPath(folder);
    if (path.back() != '\\') path += '\\';
    robot::AnswerFileDialog(dialog, path + proposed);
    robot::WaitForGone(dialog, "the save dialog");
}

std::vector<std::string> FinishRun(const robot::Program& program, const MainWindow& main,
                                   robot::Limit limit) {
    std::vector<std::string> shown;
    auto answer = [&] {
        for (const robot::ShownMessage& m : robot::OpenMessages(program)) {
            shown.push_back(m.text);
            robot::PressOk(m.window);
        }
    };
    // Until the program takes messages again the window still looks idle:
    // the run has not set it running yet. It takes them next in the run's
    // first message box or decompressor wait, or once the run is over.
    robot::WaitForIdle(main.window, limit);
    robot::WaitUntil(
        [&] {
            answer();
            return IsIdle(main);
        },
        "the extraction run to end", limit, &program);
    // A failure of the archive itself shows the error box after the run.
    robot::WaitForIdle(main.window, limit);
    answer();
    return shown;
}

std::vector<std::string> Extract(const robot::Program& program, const MainWindow& main,
                                 const std::string& folder) {
    StartExtract(program, main, folder);
    return FinishRun(program, main);
}

}  // namespace h4rx
