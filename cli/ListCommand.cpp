// list: one line per listed entry in the window's row layout, or JSON.
#include <nlohmann/json.hpp>

#include <cstdio>

#include "archive/RowText.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/EntryFilter.h"
#include "cli/OpenArchive.h"
#include "extract/EntryNaming.h"
#include "text/AnsiText.h"

int ListArchive(const ListOptions& options) {
    const OpenedArchive opened = OpenArchive(options.archive);
    const EntryFilter filter(options.selection.types, options.selection.names);
    if (options.json) {
        // In the order a reader expects; numbers are the archive's signed 32-bit values.
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        for (const IndexEntry& e : opened.index.entries) {
            if (!filter.Takes(e.name)) continue;
            entries.push_back({{"index", e.position},
                               {"name", AnsiToUtf8(e.name)},
                               {"type", AnsiToUtf8(EntryTypeOf(e.name))},
                               {"size", e.dataSize},
                               {"offset", e.dataOffset}});
        }
        const std::string text = entries.dump(1) + "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else {
        for (const IndexEntry& e : opened.index.entries) {
            if (!filter.Takes(e.name)) continue;
            const std::string row = Printable(MakeRowText(e.dataSize, e.dataOffset, e.name)) + "\n";
            std::fwrite(row.data(), 1, row.size(), stdout);
        }
    }
    std::fflush(stdout);
    return ReportDamage(options.archive, opened.index) ? kExitDamagedIndex : kExitDone;
}
