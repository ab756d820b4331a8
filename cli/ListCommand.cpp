// list: one line per listed entry in the window's row layout, or JSON; with
// --all every record, the passed-over ones marked, and in JSON the fields the
// window does not interpret.
#include <nlohmann/json.hpp>

#include <cstdio>

#include "archive/EntryTypes.h"
#include "archive/RowText.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/EntryFilter.h"
#include "cli/NameText.h"
#include "cli/OpenArchive.h"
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

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int ListArchive(const ListOptions& options) {
    const OpenedArchive opened =
        OpenArchive(options.archive, options.all ? IndexDetail::EveryField : IndexDetail::Listed);
    const ArchiveIndex& index = opened.index;
    const EntryFilter filter(options.selection.types, options.selection.names);
    if (options.json) {
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        if (options.all) {
            for (const IndexRecord& r : index.records)
                if (filter.Takes(r.entry.name)) entries.push_back(RecordJson(r));
        } else {
            for (const IndexEntry& e : index.entries)
                if (filter.Takes(e.name)) entries.push_back(EntryJson(e));
        }
        Print(entries.dump(1) + "\n");
    } else if (options.all) {
        for (const IndexRecord& r : index.records) {
            const IndexEntry& e = r.entry;
            if (!filter.Takes(e.name)) continue;
            Print(Printable(MakeRowText(e.stored.size, e.stored.offset, e.name)) +
                  (e.Listed() ? "" : kPassedOverMark) + "\n");
        }
    } else {
        for (const IndexEntry& e : index.entries)
            if (filter.Takes(e.name))
                Print(Printable(MakeRowText(e.stored.size, e.stored.offset, e.name)) + "\n");
    }
    std::fflush(stdout);
    return ReportDamage(options.archive, index) ? kExitDamagedIndex : kExitDone;
}
