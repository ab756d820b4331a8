// h4rx-cli: lists, extracts, writes out and tests Heroes4 ".h4r" archives
// from the command line, with the window's archive reader and naming rules.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

#include "Version.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/NameText.h"
#include "files/IoError.h"

namespace {

constexpr char kExitCodes[] =
    "Exit codes: 0 all done; 1 some entries failed (each reported on standard error); 2 usage "
    "error, or the file is not an archive or cannot be read; 3 the index is damaged (the "
    "entries before the damage were handled); 130 interrupted by Ctrl-C, after cleaning up; "
    "141 cat's reader went away (a closed pipe), the status cat or gzip -dc end with there.";

#ifdef _WIN32
constexpr char kCodePageHelp[] =
    "the Windows code page the names were written in: 1252 (the default, Western), 1250, 1251, "
    "874 or 1253 to 1258. On Windows names stay in the system's code page, as in the window: in "
    "file names, on the console and in --name patterns; this sets only the names of JSON output";
#else
constexpr char kCodePageHelp[] =
    "the Windows code page the names were written in: 1252 (the default, Western), 1250 "
    "(Central European), 1251 (Cyrillic), 874 or 1253 to 1258; names are shown, matched and "
    "written in UTF-8 through it";
#endif

void AddSelection(CLI::App& command, EntrySelection& selection) {
    command.add_option("--type", selection.types,
                       "only entries of this type, the first part of the name (sound, bink, "
                       "strings, ...); may be given more than once");
    command.add_option("--name", selection.names,
                       "only entries whose whole name matches this pattern (* and ?, letter case "
                       "ignored); may be given more than once");
}

void AddThreads(CLI::App& command, unsigned& threads) {
    command
        .add_option("-j,--threads", threads,
                    "threads that inflate and write (default: one per core; 1: all on one thread)")
        ->check(CLI::Range(1u, 256u));
}

void AddCodePage(CLI::App& command, int& codePage) {
    command.add_option("--codepage", codePage, kCodePageHelp)->option_text("N");
}

// The code page chosen for the names, or a usage error naming it.
void ChooseCodePage(int number) {
    const CodePage page(number);
    switch (page.State()) {
        case CodePageState::Ready:
            UseNameCodePage(page);
            return;
        case CodePageState::NotSingleByteWindows:
            throw CommandFailure{"--codepage " + std::to_string(number) +
                                 ": not a single-byte Windows code page (874, 1250 to 1258)"};
        case CodePageState::UnknownToSystem:
            throw CommandFailure{"--codepage " + std::to_string(number) +
                                 ": this system cannot convert code page " +
                                 std::to_string(number)};
    }
}

// "frob: no such command", where the parser would only ask for a command.
bool IsUnknownCommand(CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return false;
    const std::string name = argv[1];
    return app.get_subcommands([&](CLI::App* c) { return c->get_name() == name; }).empty();
}

int Run(int argc, char** argv) {
    CLI::App app{"Lists, extracts, writes out and tests Heroes4 \".h4r\" archives.", kProgramName};
    app.set_version_flag("--version", std::string(kProgramName) + " " + H4RX_VERSION);
    app.require_subcommand(1);
    app.footer(kExitCodes);

    int codePage = kDefaultCodePage;

    ListOptions list;
    CLI::App* listCommand = app.add_subcommand(
        "list", "One line per listed entry: size, offset and name, as the window lists them.");
    listCommand->add_option("ARCHIVE", list.archive, "the .h4r file")->required();
    listCommand->add_flag("--json", list.json,
                          "a JSON array of {index, name, type, size, offset} instead");
    listCommand->add_flag("--all", list.all,
                          "every record, also those the window passes over (marked so); in JSON "
                          "with the fields the window does not interpret, as hex");
    AddSelection(*listCommand, list.selection);
    AddCodePage(*listCommand, codePage);

    ExtractOptions extract;
    CLI::App* extractCommand = app.add_subcommand(
        "extract",
        "Writes the entries into files below FOLDER, named as the window names them; gzip "
        "entries are unpacked.");
    extractCommand->add_option("ARCHIVE", extract.archive, "the .h4r file")->required();
    extractCommand->add_option("-o,--output", extract.folder,
                               "the folder to write into (made if missing; default: the current "
                               "folder)");
    AddSelection(*extractCommand, extract.selection);
    extractCommand->add_flag("--flat", extract.flat,
                             "every file in FOLDER itself, named with all its parts (the window's "
                             "\"Create directories\" off)");
    extractCommand->add_flag("--no-extensions", extract.noExtensions,
                             "names stay as packed and nothing is unpacked (\"Extract with "
                             "extensions\" off)");
    extractCommand->add_flag("--no-gunzip", extract.noGunzip,
                             "gzip entries stay packed, under their plain names (\"Extract files "
                             "with GZIP\" off)");
    extractCommand->add_flag("--overwrite", extract.overwrite,
                             "replace files that are already there (default: keep them and skip "
                             "the entry)");
    AddThreads(*extractCommand, extract.threads);
    extractCommand->add_flag("-q,--quiet", extract.quiet, "no progress line and no summary");
    extractCommand->add_flag("-v,--verbose", extract.verbose,
                             "print each file's path as it is written");
    AddCodePage(*extractCommand, codePage);

    CatOptions cat;
    CLI::App* catCommand = app.add_subcommand(
        "cat",
        "Writes the named entries' bytes to standard output, unpacked, in the order named; then "
        "those --name and --type select. For a pipe: h4rx-cli cat heroes4.h4r "
        "sound.music.theme.h4d | mpv -");
    catCommand->add_option("ARCHIVE", cat.archive, "the .h4r file")->required();
    catCommand->add_option("NAME", cat.names,
                           "an entry's whole name, letter case ignored; every entry of that name");
    AddSelection(*catCommand, cat.selection);
    catCommand->add_flag("--no-gunzip", cat.noGunzip, "gzip entries as they are stored, packed");
    catCommand->add_flag("-f,--force", cat.force, "write even when standard output is a terminal");
    AddCodePage(*catCommand, codePage);

    TestOptions test;
    CLI::App* testCommand = app.add_subcommand(
        "test",
        "Checks the archive without writing anything: the whole index, every entry inside the "
        "file, every gzip entry inflating with its checksum.");
    testCommand->add_option("ARCHIVE", test.archive, "the .h4r file")->required();
    AddThreads(*testCommand, test.threads);
    testCommand->add_flag("-q,--quiet", test.quiet, "no progress line and no verdict line");
    testCommand->add_flag("-v,--verbose", test.verbose, "print each entry as it is checked");
    AddCodePage(*testCommand, codePage);

    PackOptions pack;
    CLI::App* packCommand = app.add_subcommand(
        "pack",
        "Puts an edited tree back into an archive: FOLDER as extract made it from BASE, with the "
        "same naming options. Unchanged files keep their entries' stored bytes, edited ones are "
        "packed anew, every record keeps its fields; the new archive goes to -o, never over BASE.");
    packCommand->add_option("BASE", pack.archive, "the .h4r file the tree was extracted from")
        ->required();
    packCommand->add_option("FOLDER", pack.folder, "the extracted and edited tree")->required();
    packCommand->add_option("-o,--output", pack.output, "the new .h4r file (replaced if there)")
        ->required();
    packCommand->add_flag("--flat", pack.flat, "the tree was extracted with --flat");
    packCommand->add_flag("--no-extensions", pack.noExtensions,
                          "the tree was extracted with --no-extensions");
    packCommand->add_flag("--no-gunzip", pack.noGunzip, "the tree was extracted with --no-gunzip");
    packCommand->add_flag("--add", pack.add,
                          "files no entry names become new entries, in sorted order, named by "
                          "the naming rule backwards (sound/music/x.mp3: sound.music.x.h4d); "
                          "gzip-packed unless their type is stored plain; the fields pack "
                          "cannot know are zero");
    AddThreads(*packCommand, pack.threads);
    packCommand->add_flag("-q,--quiet", pack.quiet, "no progress line and no summary");
    packCommand->add_flag("-v,--verbose", pack.verbose,
                          "name each entry changed or added, and each kept as it is for want of "
                          "a file extract writes");
    AddCodePage(*packCommand, codePage);

    DiffOptions diff;
    CLI::App* diffCommand = app.add_subcommand(
        "diff",
        "Lists the entries only in A, only in B, and changed (stored bytes differ; \"same "
        "content\" where what extract makes of them is equal), and the records whose other "
        "fields differ. Exit code 0: the same, 1: different, 2: trouble.");
    diffCommand->add_option("A", diff.first, "the first .h4r file")->required();
    diffCommand->add_option("B", diff.second, "the second .h4r file")->required();
    diffCommand->add_flag("--json", diff.json,
                          "a JSON array of {name, status, same_content, fields} instead");
    AddSelection(*diffCommand, diff.selection);
    AddCodePage(*diffCommand, codePage);

    InfoOptions info;
    CLI::App* infoCommand = app.add_subcommand(
        "info", "File size, entry counts, counts and bytes per type, and the state of the index.");
    infoCommand->add_option("ARCHIVE", info.archive, "the .h4r file")->required();
    infoCommand->add_flag("--json", info.json,
                          "the same figures as a JSON object, with the header's 5 unused bytes");
    AddCodePage(*infoCommand, codePage);

    if (IsUnknownCommand(app, argc, argv)) {
        Warn(std::string(argv[1]) + ": no such command; see " + kProgramName + " --help");
        return kExitUsage;
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);  // prints the help, the version or the error
        return code == 0 ? kExitDone : kExitUsage;
    }
    ChooseCodePage(codePage);
    // cat writes no file that would need removing: Ctrl-C ends it at once,
    // as it ends any program in a pipe.
    if (catCommand->parsed()) return CatEntries(cat);
    CatchInterrupts();
    if (listCommand->parsed()) return ListArchive(list);
    if (extractCommand->parsed()) return ExtractArchive(extract);
    if (testCommand->parsed()) return TestArchive(test);
    if (packCommand->parsed()) return PackArchive(pack);
    if (diffCommand->parsed()) return DiffArchives(diff);
    return DescribeArchive(info);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const CommandFailure& failure) {
        std::fflush(stdout);
        Warn(failure.message);
        return failure.exitCode;
    } catch (const IoError& e) {
        // The outputs' errors are each entry's and reported with it: what
        // reaches this far is the archive's.
        std::fflush(stdout);
        Warn(e.Path() + ": cannot read the file: " + e.Reason());
        return kExitUsage;
    } catch (const Interruption&) {
        std::fflush(stdout);
        Warn("interrupted; the file being written was removed");
        return kInterruptedExit;
    } catch (const std::exception& e) {
        Warn(std::string("failed: ") + e.what());
        return kExitUsage;
    }
}
