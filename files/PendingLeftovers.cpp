#include "files/PendingLeftovers.h"

#include <cstdint>

#include "files/FolderItems.h"
#include "files/IoError.h"
#include "files/OsFile.h"
#include "files/PendingName.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>

#include <cerrno>
#include <climits>
#endif

namespace {

bool HasEnded(uint64_t process) {
#ifdef _WIN32
    if (process == 0 || process > UINT32_MAX) return false;
    const HANDLE handle =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    // No such process; one that may not be asked about is running.
    if (!handle) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    // A handle another program holds keeps an ended process findable.
    const bool ended = GetExitCodeProcess(handle, &code) && code != STILL_ACTIVE;
    CloseHandle(handle);
    return ended;
#else
    // 0 and what no pid_t holds name no single process.
    if (process == 0 || process > static_cast<uint64_t>(INT_MAX)) return false;
    // A process of another user answers EPERM: running.
    return kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
#endif
}

}  // namespace

bool IsLeftPending(const std::string& name) {
    const auto process = PendingProcessOf(name);
    return process && HasEnded(*process);
}

int RemoveLeftPending(const std::string& folder,
                      const std::function<bool(const std::string& name)>& spare) {
    std::vector<FolderItem> items;
    try {
        items = ListFolder(folder);
    } catch (const IoError&) {
        return 0;
    }
#ifdef _WIN32
    const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
#else
    const bool separated = !folder.empty() && folder.back() == '/';
#endif
    const std::string prefix = separated ? folder : folder + "/";
    int removed = 0;
    for (const FolderItem& item : items)
        if (item.kind == ItemKind::File && IsLeftPending(item.name) &&
            !(spare && spare(item.name)) && OsErase(prefix + item.name) == 0)
            ++removed;
    return removed;
}
