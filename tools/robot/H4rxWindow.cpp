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

}  // namespace h4rx
