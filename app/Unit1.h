// The main window: its controls, its event handlers and the module-level
// state that the window's commands share.
#pragma once

#include <string>

#include "toolkit/Bevel.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"
#include "toolkit/FileDialog.h"
#include "toolkit/Form.h"
#include "toolkit/Gauge.h"
#include "toolkit/Label.h"
#include "toolkit/ListBox.h"
#include "toolkit/Panel.h"

// Full path of the archive whose entries the list shows.
extern std::string ArchivePath;
// Folder of the running program as the system reports it, ending in "\".
extern std::string ProgramFolder;
// Folder of the game from the registry, or empty.
extern std::string GameFolder;

class T_Form1 : public TForm {
public:
    explicit T_Form1(TComponent* owner);

    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TPanel* Panel1 = nullptr;
    TButton* Button1 = nullptr;
    TListBox* ListBox1 = nullptr;
    TBevel* Bevel1 = nullptr;
    TLabel *Label4 = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
    TButton* Button2 = nullptr;
    TBevel* Bevel2 = nullptr;
    TButton* Button3 = nullptr;
    TCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr,
              *CheckBox4 = nullptr;
    TLabel* Label12 = nullptr;
    TButton* Button4 = nullptr;
    TGauge* Gauge1 = nullptr;
    TButton* Button5 = nullptr;
    TCheckBox* CheckBox5 = nullptr;
    TEdit* Edit1 = nullptr;
    TLabel *Label13 = nullptr, *Label14 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TButton *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr;

    void Button1Click(TObject* sender);
    void FormCreate(TObject* sender);
    void FormResize(TObject* sender);
    void ListBox1DrawItem(TWinControl* control, int index, const TRect& rect,
                          TOwnerDrawState state);
    void Button3Click(TObject* sender);
    void ListBox1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void Button4Click(TObject* sender);
    void Button5Click(TObject* sender);
    void CheckBox5Click(TObject* sender);
    void CheckBox4Click(TObject* sender);
    void Button6Click(TObject* sender);
    void Button7Click(TObject* sender);
    void ComboBox1Change(TObject* sender);
    void Button8Click(TObject* sender);
    void ComboBox1DrawItem(TWinControl* control, int index, const TRect& rect,
                           TOwnerDrawState state);

    // Reads the archive's index into the entry list and the displays. False
    // when the file was not an archive; the previous rows then stay listed.
    bool ReadArchiveIndex(const std::string& path);

    // The extraction run over the selected rows, into DestinationFolder.
    void ExtractSelected();
    // Runs gzip or WinZip on the compressed file folder + name and waits for it.
    void DecompressExtracted(const std::string& folder, const std::string& name, bool useWinZip);

private:
    // The window while a run goes on: gauge and Stop! shown, Extract, Open and the list disabled.
    void SetRunning(bool running);
    void BuildFromDesign();
};

extern T_Form1* _Form1;
