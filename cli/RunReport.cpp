#include "cli/RunReport.h"

#include "cli/CommandFailure.h"
#include "cli/Console.h"
#include "text/TextHelpers.h"

void RunReport::Fail(const IndexEntry& entry, const std::string& why) {
    Fail(Printable(entry.name), why);
}

void RunReport::Fail(const std::string& shownName, const std::string& why) {
    progress_.Clear();
    Warn(shownName + ": " + why);
    ++failed_;
}

void RunReport::Unmatched(const std::vector<std::string>& messages) {
    for (const std::string& message : messages) {
        progress_.Clear();
        Warn(message);
        unmatched_ = true;
    }
}

void RunReport::LeftoversRemoved(const std::string& shownFolder, int count) {
    progress_.Clear();
    Warn(shownFolder + ": removed " + FormatCount(count, "temporary file", "temporary files") +
         " (.h4rx-*.tmp) that an interrupted run left");
}

int RunReport::ExitCode(bool damagedIndex) const {
    if (damagedIndex) return kExitDamagedIndex;
    return failed_ > 0 || unmatched_ ? kExitEntriesFailed : kExitDone;
}
