/*
 * Lists a folder through the Win32 find calls: the path becomes a search pattern, each match
 * becomes a name and a kind, and the error that ends the loop tells a complete list from a failed
 * one.
 */
#include <windows.h>

#include "files/FolderItems.h"
#include "files/IoError.h"

std::vector<FolderItem> ListFolder(const std::string& path) {
    std::string pattern = path;
    // "C:\data" becomes "C:\data\*" and "C:\" becomes "C:\*".
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) return {};  // an empty drive's root
        throw IoError(static_cast<int32_t>(code), path);
    }
    std::vector<FolderItem> items;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        // A link or junction is never followed.
        const DWORD attributes = found.dwFileAttributes;
        // The reparse test comes first because a junction also carries the directory attribute.
        const ItemKind kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? ItemKind::Other
                              : (attributes & FILE_ATTRIBUTE_DIRECTORY)   ? ItemKind::Folder
                                                                          : ItemKind::File;
        items.push_back({name, kind});
    } while (FindNextFileA(search, &found));
    // Taken before FindClose, which may change the last error.
    const DWORD code = GetLastError();
    FindClose(search);
    if (code != ERROR_NO_MORE_FILES) throw IoError(static_cast<int32_t>(code), path);
    return items;
}
