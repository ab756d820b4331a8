// The system's open and save dialogs: filter, title, file name, starting
// folder; the read-only box hidden, the dialog resizable. The chosen path is
// kept as the file name, so the next use opens in its folder.
#pragma once

#include <functional>
#include <string>

#include "toolkit/Component.h"

class TFileDialog : public TComponent {
public:
    using TComponent::TComponent;

    // "Description|pattern|Description|pattern", as the design writes it.
    std::string Filter;
    std::string Title;  // empty: the system's default title
    std::string FileName;
    std::string InitialDir;

    // Shows the dialog modally; true when the user chose a file.
    bool Execute();

    // Tests put their own dialog here instead of the system's.
    using ExecuteHook = std::function<bool(TFileDialog& dialog)>;
    static ExecuteHook Hook;

protected:
    virtual bool ShowSystemDialog(void* ofn) = 0;
};

class TOpenDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;

protected:
    bool ShowSystemDialog(void* ofn) override;
};

class TSaveDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;

protected:
    bool ShowSystemDialog(void* ofn) override;
};
