// list: one line per listed entry in the window's row layout, or JSON; with
// --all every record, the passed-over ones marked, and in JSON the fields the
// window does not interpret.
#include <nlohmann/json.hpp>

#include "archive/EntryTypes.h"
#include "archive/RowText.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/EntryFilter.h"
#include "cli/NameText.h"
#include "cli/OpenArchive.h"
#include "cli/RunReport.h"
#include "cli/StandardOutput.h"
#include "text/TextHelpers.h"

namespace {

// Behind a passed-over row's name: a tab cannot be part of a name shown
// (Printable), so the mark never reads as the end of one.
constexpr char kPassedOverMark[] = "\t(passed over)";

// In the order a reader expects; numbers are the archive's signed 32-bit values.
nlohmann::ordered_json EntryJson(const IndexEntry& e) {
    nlohmann::ordered_json json = {{"index", e.position},
                                   {"name", NameInUtf8(e.name)},
                                   {"type", NameInUtf8(EntryTypeOf(e.name))},
                                   {"size", e.stored.size},
                                   {"offset", e.stored.offset}};
    return json;
}

nlohmann::ordered_json RecordJson(const IndexRecord& r) {
    nlohmann::ordered_json json = EntryJson(r.entry);
    if (!r.entry.Listed()) json["index"] = nullptr;
    json["passed_over"] = !r.entry.Listed();
    json["record"] = r.entry.record;
    json["record_offset"] = r.entry.recordOffset;
    json["after_size"] = FormatHex(r.fields.afterSize);
    json["second"] = FormatHex(r.fields.second);
    json["after_third_length"] = FormatHex(r.fields.afterThirdLength);
    json["extra"] = FormatHex(r.fields.extra);
    return json;
}

// The window's row, or with tsv the fields for cut, awk and sort -n: index
// (empty for a record passed over), size, offset, type, name. Control
// characters, a tab among them, never reach the text (Printable).
std::string TextLine(const IndexEntry& e, bool tsv) {
    if (tsv)
        return (e.Listed() ? std::to_string(e.position) : std::string()) + "\t" +
               std::to_string(e.stored.size) + "\t" + std::to_string(e.stored.offset) + "\t" +
               Printable(EntryTypeOf(e.name)) + "\t" + Printable(e.name) + "\n";
    return Printable(MakeRowText(e.stored.size, e.stored.offset, e.name)) +
           (e.Listed() ? "" : kPassedOverMark) + "\n";
}

}  // namespace

int ListArchive(const ListOptions& options) {
    const OpenedArchive opened =
        OpenArchive(options.archive, options.all ? IndexDetail::EveryField : IndexDetail::Listed);
    const ArchiveIndex& index = opened.index;
    EntryFilter filter(options.selection.types, options.selection.names);
    if (options.json) {
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        if (options.all) {
            for (const IndexRecord& r : index.records)
                if (filter.Takes(r.entry.name)) entries.push_back(RecordJson(r));
        } else {
            for (const IndexEntry& e : index.entries)
                if (filter.Takes(e.name)) entries.push_back(EntryJson(e));
        }
        PrintText(entries.dump(1) + "\n");
    } else {
        // With --all the records, the passed-over ones among them; else the listed entries.
        const auto line = [&](const IndexEntry& e) {
            if (filter.Takes(e.name)) PrintText(TextLine(e, options.tsv));
        };
        if (options.all)
            for (const IndexRecord& r : index.records) line(r.entry);
        else
            for (const IndexEntry& e : index.entries) line(e);
    }
    Progress noProgress(false, 0, 0);
    RunReport report(noProgress);
    report.Unmatched(filter.Unmatched());
    return report.ExitCode(ReportDamage(options.archive, index));
}
