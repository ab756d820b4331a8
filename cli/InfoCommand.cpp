// info: what the archive holds, in figures.
#include <cstdio>
#include <map>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/OpenArchive.h"
#include "extract/EntryNaming.h"
#include "text/TextHelpers.h"

namespace {

struct TypeFigures {
    int32_t entries = 0;
    int64_t bytes = 0;
};

void Line(const char* label, const std::string& value) {
    std::printf("%-20s %s\n", label, value.c_str());
}

}  // namespace

int DescribeArchive(const std::string& archive) {
    const OpenedArchive opened = OpenArchive(archive);
    const ArchiveIndex& index = opened.index;
    std::map<std::string, TypeFigures> types;
    for (const IndexEntry& e : index.entries) {
        TypeFigures& f = types[EntryTypeOf(e.name)];
        ++f.entries;
        f.bytes += e.dataSize > 0 ? e.dataSize : 0;
    }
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
    std::fflush(stdout);
    return ReportDamage(archive, index) ? kExitDamagedIndex : kExitDone;
}
