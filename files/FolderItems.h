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
