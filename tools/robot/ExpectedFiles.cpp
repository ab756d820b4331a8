// The naming rules as a user reads them: the dotted name's pieces become
// folders, the last piece gives way to the type's extension.
#include "ExpectedFiles.h"

#include "Robot.h"

namespace expected {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::vector<std::string> Pieces(const std::string& name) {
    std::vector<std::string> pieces(1);
    for (char c : name) {
        if (c == '.')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

std::string TypeOf(const std::string& name) {
    return Lower(Pieces(name).front());
}

std::string ExtensionOf(const std::string& firstPiece) {
    const std::string type = Lower(firstPiece);
    if (type == "game_maps") return "h4c";
    if (type == "bitmap_raw") return "raw";
    if (type == "bink") return "bik";
    if (type == "sound") return "mp3";
    return firstPiece;
}

}  // namespace

std::string TargetPath(const std::string& entryName, bool folders) {
    std::vector<std::string> pieces = Pieces(entryName);
    pieces.back() = ExtensionOf(pieces.front());
    const size_t count = pieces.size();
    if (folders && count == 1)
        throw robot::Failure("a name without \".\" gives no file in the folder layout: " +
                             entryName);
    std::string path;
    for (size_t i = 0; i < count; ++i) {
        // Folder layout: one folder per piece up to the last two, which make the file name.
        const bool inFolder = folders && i + 2 < count;
        path += pieces[i];
        if (i + 1 < count) path += inFolder ? "\\" : ".";
    }
    return path;
}

std::string ExtractedBytes(const demo::Entry& entry, bool decompressed) {
    const std::string type = TypeOf(entry.name);
    if (decompressed || type == "bink" || type == "game_maps") return entry.content;
    if (type != "bitmap_raw") return entry.stored;
    return entry.stored.size() > 16 ? entry.stored.substr(16) : std::string();
}

workspace::Tree Files(const std::vector<demo::Entry>& entries, bool folders, bool decompressed) {
    workspace::Tree files;
    for (const demo::Entry& e : entries) {
        const std::string path = TargetPath(e.name, folders);
        if (!files.emplace(path, ExtractedBytes(e, decompressed)).second)
            throw robot::Failure("two entries of the fixture go to " + path);
    }
    return files;
}

}  // namespace expected
