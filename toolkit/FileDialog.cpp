#include "toolkit/FileDialog.h"

#include <windows.h>

#include <commdlg.h>

#include <vector>

#include "toolkit/Application.h"
#include "toolkit/Form.h"

TFileDialog::ExecuteHook TFileDialog::Hook;

bool TFileDialog::Execute() {
    if (Hook) return Hook(*this);

    // The filter's "|" separators become the NULs the system expects, with a double NUL at the end.
    std::string filter = Filter;
    for (char& c : filter)
        if (c == '|') c = '\0';
    if (!filter.empty()) filter.append(2, '\0');

    std::vector<char> file(32768, '\0');
    FileName.copy(file.data(), file.size() - 1);

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    TForm* owner = Application.MainForm();
    ofn.hwndOwner = owner ? owner->Handle() : Application.Handle();
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
    ofn.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (!ShowSystemDialog(&ofn)) return false;
    FileName = file.data();
    return true;
}

bool TOpenDialog::ShowSystemDialog(void* ofn) {
    return GetOpenFileNameA(static_cast<OPENFILENAMEA*>(ofn)) != FALSE;
}

bool TSaveDialog::ShowSystemDialog(void* ofn) {
    return GetSaveFileNameA(static_cast<OPENFILENAMEA*>(ofn)) != FALSE;
}
