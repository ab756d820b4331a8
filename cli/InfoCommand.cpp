// info: what the archive holds, in figures.
#include <cstdio>
#include <map>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/OpenArchive.h"
#include "text/TextHelpers.h"

namespace {

struct TypeFigures {
    int32_t entries = 0;
    int64_t bytes = 0;
};

std::string Grouped(int64_t value) {
    // Positions and sizes stay within the signed 32-bit range; their sums may not.
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string grouped = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

void Line(const char* label, const std::string& value) {
    std::printf("%-20s %s\n", label, value.c_str());
}

}  // namespace

int DescribeArchive(const std::string& archive) {
    const auto opened = OpenArchive(archive);
    if (!opened) return kExitUsage;
    const ArchiveIndex& index = opened->index;
    std::map<std::string, TypeFigures> types;
    for (const IndexEntry& e : index.entries) {
        TypeFigures& f = types[EntryTypeOf(e.name)];
        ++f.entries;
        f.bytes += e.dataSize > 0 ? e.dataSize : 0;
    }
    Line("Archive:", Shown(archive));
    Line("File size:", Grouped(index.fileSize) + " bytes");
    Line("Entries in header:", FormatPlain(index.entryCount));
    Line("Rows listed:", FormatPlain(static_cast<int32_t>(index.entries.size())));
    Line("Records passed over:", FormatPlain(index.passedOver));
    Line("Index:", index.outcome == IndexOutcome::Damaged
                       ? "damaged at byte " + Grouped(index.damagedAt) + " (record " +
                             FormatPlain(index.damagedRecord) + ")"
                       : std::string("complete"));
    std::printf("Types (entries, stored bytes):\n");
    for (const auto& [type, f] : types)
        std::printf("  %-28s %8d %16s\n", Shown(type).c_str(), f.entries, Grouped(f.bytes).c_str());
    std::fflush(stdout);
    return ReportDamage(archive, index) ? kExitDamagedIndex : kExitDone;
}
