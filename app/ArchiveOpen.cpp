// Open and list: the index reader's rows and displays, shown in the window.
#include "app/Unit1.h"
#include "archive/EntryTable.h"
#include "archive/IndexReader.h"
#include "text/TextHelpers.h"
#include "toolkit/Application.h"

namespace {

constexpr char kNotH4R[] = "Unknown file format, not H4R!";
constexpr char kDamagedIndex[] =
    "The H4R index is damaged after the last listed entry!\rThe entries after it are not listed.";

// The archive whose rows the entry list shows, which an extraction reads.
std::string ListedArchivePath;

// The entry list and the archive displays, as the index reader sees them.
class EntryListView : public IndexView {
public:
    EntryListView(T_Form1& form, const std::string& path) : form_(form), path_(path) {}

    void ShowArchive(const std::string& path, int32_t fileSize) override {
        form_.Label6->SetCaption(FormatGrouped(fileSize));
        form_.Label4->SetCaption(path);
    }
    void ClearRows() override {
        form_.ListBox1->Clear();
        ListedArchivePath = path_;
        rowsReplaced = true;
    }
    void BeginRowUpdate() override { form_.ListBox1->BeginUpdate(); }
    void AddRow(const std::string& rowText) override { form_.ListBox1->Add(rowText); }
    void EndRowUpdate() override { form_.ListBox1->EndUpdate(); }

    bool rowsReplaced = false;

private:
    T_Form1& form_;
    std::string path_;
};

}  // namespace

bool T_Form1::ReadArchiveIndex(const std::string& path) {
    EntryListView view(*this, path);
    IndexOutcome outcome = IndexOutcome::NotH4R;
    auto showCounts = [this] {
        Label3->SetCaption(FormatPlain(ListedCount));
        Label2->SetCaption(Label3->Caption());
    };
    // On every way out: the selected count, the archive an extraction may
    // read, and the focus on the list.
    auto finish = [&] {
        Label11->SetCaption(FormatGrouped(ListBox1->SelCount()));
        if (!view.rowsReplaced) ArchivePath = ListedArchivePath;
        ListBox1->SetFocus();
    };
    try {
        outcome = ReadIndexRecords(path, view);
    } catch (...) {
        if (view.rowsReplaced) showCounts();
        finish();
        throw;
    }
    if (outcome == IndexOutcome::NotH4R) {
        Application.ShowMessage(kNotH4R);
    } else {
        showCounts();
        if (outcome == IndexOutcome::Damaged) Application.ShowMessage(kDamagedIndex);
    }
    finish();
    return outcome != IndexOutcome::NotH4R;
}
