// info: what the archive holds, in figures, as text or JSON.
#include <nlohmann/json.hpp>

#include <map>

#include "archive/EntryTypes.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/NameText.h"
#include "cli/OpenArchive.h"
#include "cli/StandardOutput.h"
#include "text/TextHelpers.h"

namespace {

// Running totals for one type; both start at zero because the map in DescribeArchive creates an
// element at its first use and adds to it at once.
struct TypeFigures {
    int32_t entries = 0;
    // Wider than the count, since the sum can pass 32 bits: three entries of 1,000,000,000 bytes
    // make 3,000,000,000, above the int32_t limit of 2,147,483,647.
    int64_t bytes = 0;
};

// The longest label, "Records passed over:", fills the 20 columns exactly; a longer one would need
// a wider column for the values to stay aligned.
void Line(const std::string& label, const std::string& value) {
    PrintText(InColumns(label, 20) + " " + value + "\n");
}

// Every figure grouped alike; the type table's columns line up whatever the
// names' letters.
void PrintFigures(const std::string& archive, const ArchiveIndex& index,
                  const std::map<std::string, TypeFigures>& types) {
    Line("Archive:", ShownAsTyped(archive));
    Line("File size:", FormatGrouped(index.fileSize) + " bytes");
    Line("Entries in header:", FormatGrouped(index.entryCount));
    Line("Rows listed:", FormatGrouped(static_cast<int64_t>(index.entries.size())));
    Line("Records passed over:", FormatGrouped(index.passedOver));
    Line("Index:", index.outcome == IndexOutcome::Damaged
                       ? "damaged at byte " + FormatGrouped(index.damagedAt) + " (record " +
                             FormatGrouped(index.damagedRecord) + ")"
                       : std::string("complete"));
    PrintText("Types (entries, stored bytes):\n");
    for (const auto& [type, f] : types)
        PrintText("  " + InColumns(Printable(type), 28) + " " +
                  InColumns(FormatGrouped(f.entries), 10, true) + " " +
                  InColumns(FormatGrouped(f.bytes), 16, true) + "\n");
}

// The same figures, and the header's bytes the format does not use. The
// archive's path is left out: the caller named it.
void PrintJson(const ArchiveIndex& index, const std::map<std::string, TypeFigures>& types) {
    const bool damaged = index.outcome == IndexOutcome::Damaged;
    // ordered_json keeps the keys in the order written here. Both damage keys are present for a
    // complete index too, with null as their value, so a reader can look them up without testing
    // first.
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
    // The key goes through NameInUtf8 because dump throws on a string that is not valid UTF-8.
    for (const auto& [type, f] : types)
        json["types"][NameInUtf8(type)] = {{"entries", f.entries}, {"stored_bytes", f.bytes}};
    PrintText(json.dump(1) + "\n");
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
        PrintFigures(options.archive, index, types);
    // The warning follows the figures, which on a damaged index cover the entries listed before
    // the bad record; the exit status tells a script that the totals are partial.
    return ReportDamage(options.archive, index) ? kExitDamagedIndex : kExitDone;
}
