// Where an entry's file goes, as a function of values: its target relative
// to the folder it is extracted into, from the dotted name and the options,
// and the existence rule that decides whether it is written there. The
// type's facts come from the type table (archive/EntryTypes.h). Each face joins the target to its
// own folder and checks it with the path-safety rule (PathSafety.h): the window below
// DestinationFolder (TargetNaming.h), the command line below its output folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The options that decide a target, as the window's check boxes give them.
struct NamingOptions {
    bool createDirectories = true;  // "Create directories": folder layout, else flat
    bool withExtensions = true;     // "Extract with extensions"
    bool gzipReady = false;         // "Extract files with GZIP" and a decompressor at hand
};

// An entry's target relative to the folder it goes into.
struct RelativeTarget {
    // The first piece as written, or the type's extension (sound is "mp3",
    // bink "bik", game_maps "h4c", bitmap_raw "raw").
    std::string extension;
    bool folderLayout = false;  // the folders have to be made before the file
    std::string folder;         // "" or the folder pieces, each followed by "\"
    std::string name;           // may be empty: the folder layout of a name without "."
    // ".gz" was appended, and the file is to be decompressed once written in full.
    bool decompress = false;

    std::string Path() const { return folder + name; }
};

// The folder layout takes the pieces before the last two as folders and the
// last two as the file's name; the flat layout joins all pieces with ".".
// With extensions, the last piece becomes the extension.
RelativeTarget TargetOf(const std::string& entryName, const NamingOptions& options);

// The naming rule run backwards, for a file at a relative path (its parts in
// the names' code page): the folders' names, then the file's name with its
// last dotted piece (the extension) replaced by "h4d", as the archive's names
// end, all joined with ".". Whether an entry of that name goes back to that
// path is for the caller to check with TargetOf: many paths have none.
std::string EntryNameOf(const std::vector<std::string>& parts);

// The existence rule: a target counts as there when a file of its path is,
// or one of its path less the last three characters (for a ".gz" target,
// the file an earlier decompression left). Both lie below the folder: where
// the shorter path would not (a path of three characters or fewer, one that
// ends in dots), there is no second name and shortened is empty.
struct ExistenceNames {
    std::string target;
    std::string shortened;
};
ExistenceNames ExistenceNamesOf(const std::string& relativePath);
// The same two names as views of relativePath: target is all of it,
// shortened its beginning or empty. For a run that asks for them of every
// entry without making strings of them.
struct ExistenceViews {
    std::string_view target;
    std::string_view shortened;
};
// pathIsSafe: relativePath passed the path-safety rule (IsSafeBelow, with
// a leading separator collapsing or not), so only the shorter name's last
// part is left to check.
ExistenceViews ExistenceViewsOf(std::string_view relativePath, bool pathIsSafe = false);

// The existence and overwrite rule, for both faces: a target is skipped when
// overwriting is off and a file (not a folder) is at either of its names.
// isFile is asked about the shortened name first, then about the target's
// own, only as far as the answer needs, and not at all when overwriting: a
// face may answer the target's question by creating the file only where its
// name is free. names: ExistenceNames or ExistenceViews.
template <typename Names, typename IsFile>
bool SkipsAsExisting(const Names& names, bool overwrite, const IsFile& isFile) {
    if (overwrite) return false;
    return (!names.shortened.empty() && isFile(names.shortened)) || isFile(names.target);
}
