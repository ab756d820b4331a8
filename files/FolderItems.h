// What a folder holds, as names and kinds: the listing the command line's
// output folder and pack's reading of a tree share.
#pragma once

#include <string>
#include <vector>

// A link is Other, whatever it points to: it is never followed.
enum class ItemKind { File, Folder, Other };

struct FolderItem {
    std::string name;
    ItemKind kind = ItemKind::Other;
};

// What the folder at path holds (the path may pass through links; what it
// holds is listed as it is). Raises IoError.
std::vector<FolderItem> ListFolder(const std::string& path);

#ifndef _WIN32
// The same for a folder open as descriptor; shownPath names it in errors.
std::vector<FolderItem> ListOpenFolder(int descriptor, const std::string& shownPath);
#endif
