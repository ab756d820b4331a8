/*
 * Opens an archive, loads its index and sorts the outcomes: an unreadable file or a foreign format
 * ends the command with CommandFailure, while a damaged index is returned for the caller to pass
 * to ReportDamage.
 */
#include "cli/OpenArchive.h"

#include "cli/CommandFailure.h"
#include "cli/Console.h"
#include "files/IoError.h"
#include "text/TextHelpers.h"

namespace {

// "the index is damaged at byte 1,234 (record 17 of 40): ..."
std::string DamageText(const ArchiveIndex& index) {
    return "the index is damaged at byte " + FormatGrouped(static_cast<int32_t>(index.damagedAt)) +
           " (record " + FormatPlain(index.damagedRecord) + " of " + FormatPlain(index.entryCount) +
           "): that record does not lie inside the file; the " +
           FormatPlain(static_cast<int32_t>(index.entries.size())) +
           " entries before it are listed";
}

}  // namespace

OpenedArchive OpenArchive(const std::string& path, IndexDetail detail) {
    OpenedArchive opened;
    try {
        opened.file = std::make_unique<ArchiveFile>(path);
        opened.index = LoadIndex(*opened.file, detail);
    } catch (const IoError& e) {
        throw CommandFailure{path + ": cannot read the file: " + e.Reason()};
    }
    // A damaged index passes this test, so the entries before the bad record stay usable.
    if (opened.index.outcome == IndexOutcome::NotH4R)
        throw CommandFailure{path + ": not an H4R archive (a Heroes4 archive begins with \"H4R\")"};
    return opened;
}

// True also means the warning has been printed, so a second call would repeat it.
bool ReportDamage(const std::string& path, const ArchiveIndex& index) {
    if (index.outcome != IndexOutcome::Damaged) return false;
    Warn(path + ": " + DamageText(index));
    return true;
}
