#include "cli/OpenArchive.h"

#include "cli/CommandFailure.h"
#include "cli/Console.h"
#include "files/IoError.h"

OpenedArchive OpenArchive(const std::string& path, IndexDetail detail) {
    OpenedArchive opened;
    try {
        opened.file = std::make_unique<ArchiveFile>(path);
        opened.index = LoadIndex(*opened.file, detail);
    } catch (const IoError& e) {
        throw CommandFailure{path + ": cannot read the file: " + e.Reason()};
    }
    if (opened.index.outcome == IndexOutcome::NotH4R)
        throw CommandFailure{path + ": not an H4R archive (a Heroes4 archive begins with \"H4R\")"};
    return opened;
}

bool ReportDamage(const std::string& path, const ArchiveIndex& index) {
    if (index.outcome != IndexOutcome::Damaged) return false;
    Warn(path + ": " + DamageText(index));
    return true;
}
