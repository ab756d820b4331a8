// The main window's design: the window's own settings, then every control in
// creation order with its settings. It is read once, with no handler running.
#include <cstring>

#include "app/Unit1.h"
#include "archive/EntryTypes.h"
#include "toolkit/Application.h"

namespace {

enum class Kind { Panel, Label, Bevel, Gauge, Button, ListBox, CheckBox, Edit, ComboBox };

enum Option : unsigned {
    kTransparent = 1u << 0,
    kAutoSize = 1u << 1,  // grows with its text
    kAlignRight = 1u << 2,
    kAlignCenter = 1u << 3,
    kHidden = 1u << 4,
    kChecked = 1u << 5,
    kShowHint = 1u << 6,
    kAlignClient = 1u << 7,
};

struct FontDesign {
    int size = 8;
    bool bold = false;
    TColor color = clWindowText;
};

constexpr FontDesign kWindowFont{};
constexpr FontDesign kBold8{8, true, clWindowText};
constexpr FontDesign kBold10{10, true, clWindowText};
constexpr FontDesign kHeader{8, true, 0x0000D7D7};
constexpr TColor kHeaderBack = 0x005D5D5D;

using ClickHandler = void (T_Form1::*)(TObject*);
using DrawHandler = void (T_Form1::*)(TWinControl*, int, const TRect&, TOwnerDrawState);

struct ControlDesign {
    Kind kind;
    const char* name;
    int left, top, width, height;
    const char* caption;
    FontDesign font;
    TColor color;
    unsigned options;
    const char* hint;
    ClickHandler onClick = nullptr;  // click, or change for the type list
    DrawHandler onDrawItem = nullptr;
};

// Creation order; among the windowed controls it is also the tab order.
// One control a row, as a design is read.
// clang-format off
const ControlDesign kDesign[] = {
    {Kind::Panel, "Panel1", 0, 0, 543, 602, "", kWindowFont, clBtnFace, kAlignClient, ""},
    {Kind::Label, "Label3", 479, 12, 6, 16, "-", {10, true, clBlack}, clBtnFace, kTransparent | kAutoSize, ""},
    {Kind::Bevel, "Bevel1", 1, 50, 540, 11, "", kWindowFont, clBtnFace, 0, ""},
    {Kind::Label, "Label4", 7, 34, 389, 13, "-- open a file --", {8, false, clPurple}, clBtnFace, kTransparent, ""},
    {Kind::Label, "Label1", 398, 12, 74, 13, "Packed entries:", kWindowFont, clBtnFace, kAlignRight | kTransparent, ""},
    {Kind::Label, "Label2", 478, 11, 6, 16, "-", {10, true, 0x000000D9}, clBtnFace, kTransparent | kAutoSize, ""},
    {Kind::Label, "Label5", 398, 34, 37, 13, "Filesize:", kWindowFont, clBtnFace, kTransparent, ""},
    {Kind::Label, "Label6", 443, 34, 24, 13, "N/A", {8, true, clPurple}, clBtnFace, kTransparent | kAutoSize, ""},
    {Kind::Label, "Label7", 10, 57, 62, 13, "Size", kHeader, kHeaderBack, kAlignCenter, ""},
    {Kind::Label, "Label8", 73, 57, 373, 13, " Filename", kHeader, kHeaderBack, 0, ""},
    {Kind::Label, "Label9", 447, 57, 85, 13, "Position", kHeader, kHeaderBack, kAlignCenter, ""},
    {Kind::Label, "Label10", 10, 481, 45, 13, "Selected:", kWindowFont, clBtnFace, kTransparent, ""},
    {Kind::Label, "Label11", 60, 479, 9, 16, "0", {10, true, clRed}, clBtnFace, kTransparent | kAutoSize, ""},
    {Kind::Bevel, "Bevel2", 1, 504, 540, 11, "", kWindowFont, clBtnFace, 0, ""},
    {Kind::Label, "Label12", 10, 453, 338, 13,
     "Use Shift+click or Ctrl+click or Ctrl+click+drag to select multiple entries...",
     {8, false, clGray}, clBtnFace, kTransparent, ""},
    {Kind::Gauge, "Gauge1", 1, 588, 541, 13, "", kWindowFont, clBtnFace, kHidden, ""},
    {Kind::Label, "Label13", 200, 549, 181, 13, "Enter WinZip's path here (if you have):", kWindowFont, clBtnFace, 0, ""},
    {Kind::Label, "Label14", 134, 481, 67, 13, "Files to select:", kWindowFont, clBtnFace, 0, ""},
    {Kind::Button, "Button1", 6, 6, 180, 25, "&OPEN - Heroes4 Data File", kBold8, clBtnFace, kShowHint,
     "Click here to choose H4R file to open...", &T_Form1::Button1Click},
    {Kind::ListBox, "ListBox1", 10, 70, 522, 382, "", {8, false, clNavy}, 0x00D7FFFE, 0, "",
     &T_Form1::ListBox1Click, &T_Form1::ListBox1DrawItem},
    {Kind::Button, "Button2", 463, 453, 70, 18, "&Unselect All", kWindowFont, clBtnFace, kShowHint,
     "De-select every entry", &T_Form1::Button2Click},
    {Kind::Button, "Button3", 11, 513, 185, 33, "&Extract selected entries", kBold10, clBtnFace, kShowHint,
     "Click here to select destination\rdirectoryand to start extraction...", &T_Form1::Button3Click},
    {Kind::CheckBox, "CheckBox1", 255, 509, 136, 17, "Create directories", kWindowFont, clBtnFace,
     kChecked | kShowHint, "If checked, files will be extracted into directories"},
    {Kind::CheckBox, "CheckBox2", 255, 526, 136, 17, "Extract with extensions", kWindowFont, clBtnFace,
     kChecked | kShowHint, "If checked, files are extracted with their extension instead of h4d"},
    {Kind::CheckBox, "CheckBox3", 395, 509, 130, 17, "Overwrite existing files", kWindowFont, clBtnFace,
     kShowHint, "If checked files will be automatically overwritten, if not, files are ignored"},
    {Kind::CheckBox, "CheckBox4", 395, 526, 130, 17, "Extract files with GZIP", kWindowFont, clBtnFace,
     kChecked | kShowHint, "After extraction, each file is extracted with GZIP", &T_Form1::CheckBox4Click},
    {Kind::Button, "Button4", 10, 550, 186, 31, "Stop!", kBold10, clBtnFace, kHidden | kShowHint,
     "Stops extraction", &T_Form1::Button4Click},
    {Kind::Button, "Button5", 526, 2, 15, 18, "?", kBold8, clBtnFace, kShowHint, "About...",
     &T_Form1::Button5Click},
    {Kind::CheckBox, "CheckBox5", 395, 543, 131, 17, "Use WinZip if available", kWindowFont, clBtnFace,
     kChecked | kShowHint,
     "Check it to use WinZip instead of GZiP (faster).\rYou must specify winzip's "
     "path+filename.\rUse it ONLY if your winzip is registered!",
     &T_Form1::CheckBox5Click},
    {Kind::Edit, "Edit1", 200, 562, 336, 21, "", {8, false, clNavy}, clWindow, kShowHint,
     "Type in ONLY if your WinZip is registered to prevent WinZip-reminders :-)"},
    {Kind::ComboBox, "ComboBox1", 205, 477, 178, 20, "", {8, false, clBlack}, 0x00E8FFFE, kShowHint, "",
     &T_Form1::ComboBox1Change, &T_Form1::ComboBox1DrawItem},
    {Kind::Button, "Button6", 387, 476, 101, 22, "Select these files", kWindowFont, clBtnFace, kShowHint,
     "Click here to select entries with this type...\rCurrently selected entries are remain selected.",
     &T_Form1::Button6Click},
    {Kind::Button, "Button7", 494, 476, 39, 22, "Invert", kWindowFont, clBtnFace, kShowHint,
     "Inverts selections", &T_Form1::Button7Click},
    {Kind::Button, "Button8", 387, 453, 75, 18, "Select &All", kBold8, clBtnFace, kShowHint,
     "Select every entry", &T_Form1::Button8Click},
};
// clang-format on

TControl* CreateControl(T_Form1& form, Kind kind) {
    switch (kind) {
        case Kind::Panel:
            return form.Create<TPanel>();
        case Kind::Label:
            return form.Create<TLabel>();
        case Kind::Bevel:
            return form.Create<TBevel>();
        case Kind::Gauge:
            return form.Create<TGauge>();
        case Kind::Button:
            return form.Create<TButton>();
        case Kind::ListBox:
            return form.Create<TListBox>();
        case Kind::CheckBox:
            return form.Create<TCheckBox>();
        case Kind::Edit:
            return form.Create<TEdit>();
        case Kind::ComboBox:
            return form.Create<TComboBox>();
    }
    return nullptr;
}

template <typename T>
T* Find(const T_Form1& form, const char* name) {
    return dynamic_cast<T*>(form.FindComponent(name));
}

// A control's settings from its design row, before it has a parent.
void ApplyDesign(TControl& c, const ControlDesign& d) {
    c.Name = d.name;
    c.SetBounds(d.left, d.top, d.width, d.height);
    c.SetCaption(d.caption);
    c.Font.Size = d.font.size;
    c.Font.Bold = d.font.bold;
    c.Font.Color = d.font.color;
    c.Color = d.color;
    c.Hint = d.hint;
    c.ShowHint = (d.options & kShowHint) != 0;
    c.SetVisible(!(d.options & kHidden));
    if (d.options & kAlignClient) c.Align = TControl::TAlign::Client;
    if (auto* label = dynamic_cast<TLabel*>(&c)) {
        label->Transparent = (d.options & kTransparent) != 0;
        label->AutoSize = (d.options & kAutoSize) != 0;
        if (d.options & kAlignRight) label->Alignment = TLabel::TAlignment::Right;
        if (d.options & kAlignCenter) label->Alignment = TLabel::TAlignment::Center;
    }
    if (auto* check = dynamic_cast<TCheckBox*>(&c)) check->SetChecked((d.options & kChecked) != 0);
    if (auto* gauge = dynamic_cast<TGauge*>(&c)) {
        gauge->MaxValue = 1000;
        gauge->ForeColor = clBlue;
        gauge->BackColor = clWhite;
    }
    if (auto* combo = dynamic_cast<TComboBox*>(&c)) combo->DropDownCount = 20;
}

// The control's event handlers from its design row: bound last, so that
// nothing before raises an event.
void BindEvents(T_Form1& form, TControl& c, const ControlDesign& d) {
    if (d.onClick) {
        const TNotifyEvent handler = [&form, h = d.onClick](TObject* sender) { (form.*h)(sender); };
        if (auto* combo = dynamic_cast<TComboBox*>(&c))
            combo->OnChange = handler;
        else
            c.OnClick = handler;
    }
    if (d.onDrawItem) {
        const TDrawItemEvent handler = [&form, h = d.onDrawItem](TWinControl* control, int index,
                                                                 const TRect& rect,
                                                                 TOwnerDrawState state) {
            (form.*h)(control, index, rect, state);
        };
        if (auto* list = dynamic_cast<TListBox*>(&c)) list->OnDrawItem = handler;
        if (auto* combo = dynamic_cast<TComboBox*>(&c)) combo->OnDrawItem = handler;
    }
}

// The form's fields for its controls, by the names the design gives them.
void FindControls(T_Form1& form) {
    form.Panel1 = Find<TPanel>(form, "Panel1");
    form.Button1 = Find<TButton>(form, "Button1");
    form.ListBox1 = Find<TListBox>(form, "ListBox1");
    form.Bevel1 = Find<TBevel>(form, "Bevel1");
    form.Label1 = Find<TLabel>(form, "Label1");
    form.Label2 = Find<TLabel>(form, "Label2");
    form.Label3 = Find<TLabel>(form, "Label3");
    form.Label4 = Find<TLabel>(form, "Label4");
    form.Label5 = Find<TLabel>(form, "Label5");
    form.Label6 = Find<TLabel>(form, "Label6");
    form.Label7 = Find<TLabel>(form, "Label7");
    form.Label8 = Find<TLabel>(form, "Label8");
    form.Label9 = Find<TLabel>(form, "Label9");
    form.Label10 = Find<TLabel>(form, "Label10");
    form.Label11 = Find<TLabel>(form, "Label11");
    form.Button2 = Find<TButton>(form, "Button2");
    form.Bevel2 = Find<TBevel>(form, "Bevel2");
    form.Button3 = Find<TButton>(form, "Button3");
    form.CheckBox1 = Find<TCheckBox>(form, "CheckBox1");
    form.CheckBox2 = Find<TCheckBox>(form, "CheckBox2");
    form.CheckBox3 = Find<TCheckBox>(form, "CheckBox3");
    form.CheckBox4 = Find<TCheckBox>(form, "CheckBox4");
    form.Label12 = Find<TLabel>(form, "Label12");
    form.Button4 = Find<TButton>(form, "Button4");
    form.Gauge1 = Find<TGauge>(form, "Gauge1");
    form.Button5 = Find<TButton>(form, "Button5");
    form.CheckBox5 = Find<TCheckBox>(form, "CheckBox5");
    form.Edit1 = Find<TEdit>(form, "Edit1");
    form.Label13 = Find<TLabel>(form, "Label13");
    form.Label14 = Find<TLabel>(form, "Label14");
    form.ComboBox1 = Find<TComboBox>(form, "ComboBox1");
    form.Button6 = Find<TButton>(form, "Button6");
    form.Button7 = Find<TButton>(form, "Button7");
    form.Button8 = Find<TButton>(form, "Button8");
}

}  // namespace

void T_Form1::BuildFromDesign() {
    // The window's own settings.
    SetCaption("h4rx - Heroes4 data file extractor");
    SetPosition(223, 121);
    SetClientSize(543, 602);

    OpenDialog1 = Create<TOpenDialog>();
    OpenDialog1->Name = "OpenDialog1";
    OpenDialog1->Filter = "Heroes4 Data File  (*.h4r)|*.h4r|All files  (*.*)|*.*";
    SaveDialog1 = Create<TSaveDialog>();
    SaveDialog1->Name = "SaveDialog1";
    SaveDialog1->FileName = "Extract.files.to.this.directory";
    SaveDialog1->Title = "Please browse to the destination directory...";

    // The controls in creation order; the first panel holds all that follow.
    TWinControl* panel = this;
    for (const ControlDesign& d : kDesign) {
        TControl* c = CreateControl(*this, d.kind);
        ApplyDesign(*c, d);
        c->SetParent(panel);
        if (d.kind == Kind::Panel) panel = dynamic_cast<TWinControl*>(c);
        auto* windowed = dynamic_cast<TWinControl*>(c);
        if (windowed && c->ShowHint && !c->Hint.empty())
            Application.AddHint(windowed->Handle(), c->Hint);
        BindEvents(*this, *c, d);
    }

    FindControls(*this);
    // The type list: one item per known type, in the table's order.
    for (const EntryType& type : KnownEntryTypes()) ComboBox1->Add(TypeListItem(type));
}
