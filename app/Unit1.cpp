// The main window's start-up, Open, About and option toggles.
#include "app/Unit1.h"

#include <cstring>

#include "files/FileSystem.h"
#include "text/TextHelpers.h"
#include "toolkit/Application.h"
#include "toolkit/Registry.h"

std::string ArchivePath;
std::string ProgramFolder;
std::string GameFolder;

T_Form1* _Form1 = nullptr;

namespace {

constexpr int kDefaultTypeItem = 14;  // "MP3,sound"
constexpr char kGameKey[] =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Heroes4.exe";
constexpr char kWinZipKey[] =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\winzip.exe";
constexpr char kWinZip32Key[] =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\winzip32.exe";

const char kAboutText[] =
    "--- WARNING! ---\r"
    "This is a very beta version of the program!\r"
    "I wrote it for (especially) myself within a day.\r"
    "It works (I hope), but its not fully tested.\r"
    "The program reads Heroes4 path from the registry.\r"
    "Uses gzip_win.exe to extract extracted files :-)\r"
    "But if you have WinZip, it can use it (its faster).\r"
    "But use it only if U have registered WinZip,\r"
    "or you have to click to \"I Agree\" every time...\r"
    "Use it at your own risk! :-)\r"
    "\r"
    "E-mail: h4rx-project@example.org";

std::string OwnProgramPath() {
    std::string path(32768, '\0');
    path.resize(GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// The text with its environment-variable references ("%ProgramFiles%") replaced.
std::string ExpandedEnvironmentStrings(const std::string& text) {
    const DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (size == 0) return text;
    std::string expanded(size, '\0');
    const DWORD written = ExpandEnvironmentStringsA(text.c_str(), expanded.data(), size);
    if (written == 0 || written > size) return text;
    expanded.resize(std::strlen(expanded.c_str()));
    return expanded;
}

// The open key's default value as a folder or program path: a REG_EXPAND_SZ
// value names it through environment variables, which the system expands
// before anyone uses such a path.
std::string ReadPathValue(TRegistry& registry) {
    const std::string value = registry.ReadString("");  // raises for a value that is not text
    return registry.GetDataType("") == TRegDataType::rdExpandString
               ? ExpandedEnvironmentStrings(value)
               : value;
}

}  // namespace

T_Form1::T_Form1(TComponent* owner) : TForm(owner, "T_Form1") {
    Name = "_Form1";
    BuildFromDesign();
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnResize = [this](TObject* sender) { FormResize(sender); };
    Loaded();
}

void T_Form1::FormCreate(TObject*) {
    ComboBox1->SetItemIndex(kDefaultTypeItem);
    ArchivePath.clear();
    ProgramFolder = ProgramFolderOf(OwnProgramPath());

    TRegistry registry;  // released on every way out, errors included
    registry.RootKey = HKEY_LOCAL_MACHINE;
    if (registry.OpenKeyReadOnly(kGameKey)) {
        GameFolder = ReadPathValue(registry);
        if (!GameFolder.empty()) {
            GameFolder = WithTrailingBackslash(FolderPartOf(GameFolder));
            OpenDialog1->InitialDir = GameFolder + "Data\\";
        }
        registry.CloseKey();
    }
    for (const char* key : {kWinZipKey, kWinZip32Key}) {
        if (!registry.OpenKeyReadOnly(key)) continue;
        const std::string winZip = ReadPathValue(registry);
        if (!winZip.empty()) Edit1->SetText(winZip);
        registry.CloseKey();
    }
}

void T_Form1::FormResize(TObject*) {
    Bevel1->SetWidth(Panel1->Width() - 2);
    Bevel2->SetWidth(Bevel1->Width());
    ListBox1->SetWidth(Panel1->Width() - 21);
}

void T_Form1::Button1Click(TObject*) {
    if (!OpenDialog1->Execute()) return;
    if (!FileExists(OpenDialog1->FileName)) return;
    ArchivePath = OpenDialog1->FileName;
    ReadArchiveIndex(ArchivePath);
}

void T_Form1::Button5Click(TObject*) {
    Application.ShowMessage(kAboutText);
}

void T_Form1::CheckBox4Click(TObject*) {
    CheckBox5->SetEnabled(CheckBox4->Checked());
}

void T_Form1::CheckBox5Click(TObject*) {
    Edit1->SetVisible(CheckBox5->Checked());
    Label13->SetVisible(Edit1->Visible());
}

void T_Form1::ComboBox1Change(TObject*) {
    Button6->SetFocus();
}
