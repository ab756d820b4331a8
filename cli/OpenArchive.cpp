#include "cli/OpenArchive.h"

#include "archive/IoError.h"
#include "cli/Console.h"

std::optional<OpenedArchive> OpenArchive(const std::string& path) {
    OpenedArchive opened;
    try {
        opened.file = std::make_unique<ArchiveFile>(path);
        opened.index = LoadIndex(*opened.file);
    } catch (const IoError& e) {
        Warn(path + ": cannot read the file: " + e.Reason());
        return std::nullopt;
    }
    if (opened.index.outcome == IndexOutcome::NotH4R) {
        Warn(path + ": not an H4R archive (a Heroes4 archive begins with \"H4R\")");
        return std::nullopt;
    }
    return opened;
}

bool ReportDamage(const std::string& path, const ArchiveIndex& index) {
    if (index.outcome != IndexOutcome::Damaged) return false;
    Warn(path + ": " + DamageText(index));
    return true;
}
