/*
 * Writes and parses the temporary names of pending files, with one prefix and suffix for both
 * directions. IsPendingName asks the parser, so the two cannot disagree on the pattern.
 */
#include "files/PendingName.h"

namespace {

constexpr char kPrefix[] = ".h4rx-";
constexpr char kSuffix[] = ".tmp";

bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string PendingName(uint64_t process, uint64_t number) {
    return kPrefix + std::to_string(process) + "-" + std::to_string(number) + kSuffix;
}

bool IsPendingName(const std::string& name) {
    return PendingProcessOf(name).has_value();
}

std::optional<uint64_t> PendingProcessOf(const std::string& name) {
    const std::string prefix = kPrefix, suffix = kSuffix;
    // The length test comes first: it leaves something between prefix and suffix, and the
    // subtractions below cannot wrap.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const size_t dash = middle.find('-');
    // A second dash fails the digit test: "4120-77" gives process 4120, "4120-7-7" gives nothing.
    if (dash == std::string::npos || !AllDigits(middle.substr(0, dash)) ||
        !AllDigits(middle.substr(dash + 1)))
        return std::nullopt;
    // More digits than a process id has: the pattern still, but no process.
    const std::string process = middle.substr(0, dash);
    // Any 19 digits fit in 64 bits; 20 may not, and stoull would throw.
    return process.size() > 19 ? UINT64_MAX : std::stoull(process);
}
