// info: what the archive holds, in figures, as text or JSON.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>

#include "archive/EntryTypes.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/NameText.h"
#include "cli/OpenArchive.h"
#include "text/TextHelpers.h"

namespace {

struct TypeFigures {
    int32_t entries = 0;
    int64_t bytes = 0;
};

void Line(const char* label, const std::string& value) {
    std::printf("%-20s %s\n", label, value.c_str());
}

void PrintText(const std::string& archive, const ArchiveIndex& index,
               const std::map<std::string, TypeFigures>& types) {
    Line("Archive:", Printable(archive));
    Line("File size:", FormatGrouped(index.fileSize) + " bytes");
    Line("Entries in header:", FormatPlain(index.entryCount));
    Line("Rows listed:", FormatPlain(static_cast<int32_t>(index.entries.size())));
    Line("Records passed over:", FormatPlain(index.passedOver));
    Line("Index:", index.outcome == IndexOutcome::Damaged
                       ? "damaged at byte " + FormatGrouped(index.damagedAt) + " (record " +
                             FormatPlain(index.damagedRecord) + ")"
                       : std::string("complete"));
    std::printf("Types (entries, stored bytes):\n");
    for (const auto& [type, f] : types)
        std::printf("  %-28s %8d %16s\n", Printable(type).c_str(), f.entries,
                    FormatGrouped(f.bytes).c_str());
}

// The same figures, and the header's bytes the format does not use. The
// archive's path is left out: the caller named it.
void PrintJson(const ArchiveIndex& index, const std::map<std::string, TypeFigures>& types) {
    const bool damaged = index.outcome == IndexOutcome::Damaged;
    nlohmann::ordered_json json = {
        {"file_size", index.fileSize},
        {"entries_in_header", index.entryCount},
        {"rows_listed", index.entries.size()},
        {"records_passed_over", index.passedOver},
        {"index", damaged ? "damaged" : "complete"},
        {"damaged_at", damaged ? nlohmann::ordered_json(index.damagedAt) : nullptr},
        {"damaged_record", damaged ? nlohmann::ordered_json(index.damagedRecord) : nullptr},
        {"header_unused", FormatHex(index.headerUnused)},
        {"types", nlohmann::ordered_json::object()}};
    for (const auto& [type, f] : types)
        json["types"][NameInUtf8(type)] = {{"entries", f.entries}, {"stored_bytes", f.bytes}};
    const std::string text = json.dump(1) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int DescribeArchive(const InfoOptions& options) {
    const OpenedArchive opened = OpenArchive(options.archive);
    const ArchiveIndex& index = opened.index;
    std::map<std::string, TypeFigures> types;
    for (const IndexEntry& e : index.entries) {
        TypeFigures& f = types[EntryTypeOf(e.name)];
        ++f.entries;
        f.bytes += e.stored.Length();
    }
    if (options.json)
        PrintJson(index, types);
    else
        PrintText(options.archive, index, types);
    std::fflush(stdout);
    return ReportDamage(options.archive, index) ? kExitDamagedIndex : kExitDone;
}
