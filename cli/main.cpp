// h4rx-cli: lists, extracts, writes out, tests, packs and compares Heroes4
// ".h4r" archives from the command line, with the window's archive reader and
// naming rules.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <functional>

#include "Version.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/NameText.h"
#include "cli/OptionValues.h"
#include "cli/StandardOutput.h"
#include "cli/UsageErrors.h"
#include "files/IoError.h"

namespace {

constexpr char kExitCodes[] =
    "Exit codes: 0 all done; 1 some entries failed, a --type or --name matched no entry, a "
    "folder inside the output folder could not be written into (the run ends there), or "
    "standard output could not be written (each reported on standard error); 2 usage error, the "
    "file is not an archive or cannot be read, or the output folder cannot be made; 3 the index "
    "is damaged (the entries before the damage were handled); 130 interrupted by Ctrl-C (129 and "
    "143: by HUP and TERM), after cleaning up; 141 the reader of standard output went away (a "
    "closed pipe), the status cat or gzip -dc end with there.";

// pack writes its archive whole or not at all, and diff ends as cmp and diff do.
constexpr char kPackExitCodes[] =
    "Exit codes: 0 all done; 1 an entry could not be compared or packed (it is kept as it is) or "
    "a file of FOLDER was not packed (no entry names it, or --add could not add it), each "
    "reported on standard error, the new archive written all the same; or standard output could "
    "not be written (nothing written); 2 usage error, BASE is not an archive or cannot be read, "
    "FOLDER is missing or not a folder, or NEW cannot be written (nothing written); 3 the index "
    "of BASE is damaged (nothing written); 130 interrupted by Ctrl-C (129 and 143: by HUP and "
    "TERM), nothing written; 141 the reader of standard output went away (a closed pipe), "
    "nothing written.";

constexpr char kDiffExitCodes[] =
    "Exit codes, as cmp and diff give them: 0 the archives are the same (in the entries taken); 1 "
    "they differ; 2 trouble: a usage error, an archive that is none, cannot be read or has a "
    "damaged index, a --type or --name that takes no entry of either, or standard output that "
    "could not be written; 141 the reader of standard output went away (a closed pipe).";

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

// Each use of the option takes exactly one value, so that the words around
// it are the archive and the names wherever they stand; every use is kept.
CLI::Option* AddValues(CLI::App& command, const std::string& names, std::vector<std::string>& uses,
                       const std::string& help, const std::string& valueName) {
    return command.add_option(names, uses, help)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->type_name(valueName);
}

void AddSelection(CLI::App& command, EntrySelection& selection) {
    AddValues(command, "--type", selection.types,
              "only entries of this type, the first part of the name (sound, bink, strings, ...); "
              "given more than once, entries of any of them",
              "TYPE");
    AddValues(command, "--name", selection.names,
              "only entries whose whole name matches this pattern (* and ?, letter case ignored); "
              "given more than once, entries that match any of them. With --type too, an entry "
              "must pass both",
              "PATTERN");
}

// --flat, --no-extensions, --no-gunzip: for extract what it writes, for
// pack what the tree it reads was written with.
void AddNamingFlags(CLI::App& command, NamingFlags& flags, bool ofTheTree) {
    const auto help = [ofTheTree](const char* option, const char* effect) {
        return ofTheTree ? std::string("the tree was extracted with ") + option
                         : std::string(effect);
    };
    command.add_flag("--flat", flags.flat,
                     help("--flat",
                          "every file in FOLDER itself, named with all its parts (the "
                          "window's \"Create directories\" off)"));
    command.add_flag("--no-extensions", flags.noExtensions,
                     help("--no-extensions",
                          "names stay as packed and nothing is unpacked "
                          "(\"Extract with extensions\" off)"));
    command.add_flag("--no-gunzip", flags.noGunzip,
                     help("--no-gunzip",
                          "gzip entries stay packed, under their plain names "
                          "(\"Extract files with GZIP\" off)"));
}

// What the options that take one value were given, each use, to be read by
// the program's own rules (OptionValues.h) once the parser is done.
struct GivenValues {
    std::vector<std::string> threads, codePage, folder, archiveOut;
};

constexpr char kThreadsOption[] = "-j/--threads";
constexpr char kCodePageOption[] = "--codepage";
constexpr char kFolderOption[] = "-o/--output";
constexpr char kArchiveOutOption[] = "-o/--output";
constexpr unsigned kMostThreads = 256;

void AddThreads(CLI::App& command, GivenValues& given) {
    AddValues(command, "-j,--threads", given.threads,
              "threads that inflate and write, 1 to " + std::to_string(kMostThreads) +
                  " (default: one per core; 1: all on one thread)",
              "N");
}

void AddCodePage(CLI::App& command, GivenValues& given) {
    AddValues(command, "--codepage", given.codePage, kCodePageHelp, "N");
}

unsigned ThreadsOf(const GivenValues& given) {
    const auto text = OnlyValue(given.threads, kThreadsOption);
    return text ? DecimalIn(*text, kThreadsOption, 1, kMostThreads) : 0;
}

// The code page chosen for the names, or a usage error naming it.
void ChooseCodePage(const GivenValues& given) {
    const auto text = OnlyValue(given.codePage, kCodePageOption);
    const uint64_t number = text ? Decimal(*text, kCodePageOption) : kDefaultCodePage;
    // Code page numbers are 16-bit: a larger number names none. CodePage
    // says which of the others it reads.
    const CodePage page(number <= 65535 ? static_cast<int>(number) : -1);
    const std::string typed =
        std::string(kCodePageOption) + " " + (text ? *text : std::to_string(number));
    switch (page.State()) {
        case CodePageState::Ready:
            UseNameCodePage(page);
            return;
        case CodePageState::NotSingleByteWindows:
            throw CommandFailure{ShownAsTyped(typed) +
                                 ": not a single-byte Windows code page (874, 1250 to 1258)"};
        case CodePageState::UnknownToSystem:
            throw CommandFailure{ShownAsTyped(typed) + ": this system cannot convert code page " +
                                 std::to_string(number)};
    }
}

// Ctrl-C, TERM and HUP stop extract and test between two chunks of work, and
// the files under way are removed on the way out. The other commands write
// no file and end at once, as any program in a pipe.
int Interruptible(const std::function<int()>& command, const char* cleanedUp) {
    CatchInterrupts();
    try {
        const int code = command();
        FinishText();  // a write that waits for a reader can still be interrupted
        return code;
    } catch (const Interruption&) {
        FinishTextQuietly();
        Warn(std::string("interrupted") + cleanedUp);
        return EndInterrupted();
    }
}

// "frob: no such command", where the parser would only ask for a command.
bool IsUnknownCommand(CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return false;
    const std::string name = argv[1];
    return app.get_subcommands([&](CLI::App* c) { return c->get_name() == name; }).empty();
}

int Run(int argc, char** argv) {
    CLI::App app{
        "Lists, extracts, writes out, tests, packs and compares Heroes4 \".h4r\" archives.",
        kProgramName};
    app.set_version_flag("--version", std::string(kProgramName) + " " + H4RX_VERSION);
    // A flag takes no value: "--json=abc" is an error, not a flag set to false.
    app.option_defaults()->disable_flag_override();
    app.require_subcommand(1);
    app.footer(kExitCodes);

    GivenValues given;

    ListOptions list;
    CLI::App* listCommand = app.add_subcommand(
        "list", "One line per listed entry: size, offset and name, as the window lists them.");
    listCommand->add_option("ARCHIVE", list.archive, "the .h4r file")->required();
    listCommand->add_flag("--json", list.json,
                          "a JSON array of {index, name, type, size, offset} instead");
    listCommand
        ->add_flag("--tsv", list.tsv,
                   "one line per entry, its fields separated by tabs, numbers plain: index, size, "
                   "offset, type, name (for cut, awk and sort -n)")
        ->excludes("--json");
    listCommand->add_flag("--all", list.all,
                          "every record, also those the window passes over (marked so); in JSON "
                          "with the fields the window does not interpret, as hex");
    AddSelection(*listCommand, list.selection);
    AddCodePage(*listCommand, given);

    ExtractOptions extract;
    CLI::App* extractCommand = app.add_subcommand(
        "extract",
        "Writes the entries into files below FOLDER, named as the window names them; gzip "
        "entries are unpacked.");
    extractCommand->add_option("ARCHIVE", extract.archive, "the .h4r file")->required();
    AddValues(*extractCommand, "-o,--output", given.folder,
              "the folder to write into (made if missing; default: the current folder)", "FOLDER");
    AddSelection(*extractCommand, extract.selection);
    AddNamingFlags(*extractCommand, extract.naming, false);
    extractCommand->add_flag("--overwrite", extract.overwrite,
                             "replace files that are already there (default: keep them and skip "
                             "the entry)");
    AddThreads(*extractCommand, given);
    extractCommand->add_flag("-q,--quiet", extract.quiet, "no progress line and no summary");
    extractCommand->add_flag("-v,--verbose", extract.verbose,
                             "print each file's path as it is written");
    AddCodePage(*extractCommand, given);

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
    AddCodePage(*catCommand, given);

    TestOptions test;
    CLI::App* testCommand = app.add_subcommand(
        "test",
        "Checks the archive without writing anything: the whole index, every entry inside the "
        "file, every gzip entry inflating with its checksum.");
    testCommand->add_option("ARCHIVE", test.archive, "the .h4r file")->required();
    AddThreads(*testCommand, given);
    testCommand->add_flag("-q,--quiet", test.quiet, "no progress line and no verdict line");
    testCommand->add_flag("-v,--verbose", test.verbose, "print each entry as it is checked");
    AddCodePage(*testCommand, given);

    PackOptions pack;
    CLI::App* packCommand = app.add_subcommand(
        "pack",
        "Puts an edited tree back into an archive: FOLDER as extract made it from BASE, with the "
        "same naming options. Unchanged files keep their entries' stored bytes, edited ones are "
        "packed anew, every record keeps its fields; the new archive goes to -o, never over BASE.");
    packCommand->add_option("BASE", pack.archive, "the .h4r file the tree was extracted from")
        ->required();
    packCommand->add_option("FOLDER", pack.folder, "the extracted and edited tree")->required();
    AddValues(*packCommand, "-o,--output", given.archiveOut,
              "the new .h4r file (replaced if there; never BASE)", "NEW")
        ->required();
    AddNamingFlags(*packCommand, pack.naming, true);
    packCommand->add_flag("--add", pack.add,
                          "files no entry names become new entries, in sorted order, named by "
                          "the naming rule backwards (sound/music/x.mp3: sound.music.x.h4d); "
                          "each stored so that extract gives the file back with the same "
                          "options: gzip-packed where the tree has its type unpacked (a type "
                          "stored as gzip, without --no-gunzip and --no-extensions), as it is "
                          "otherwise; the fields pack cannot know are zero");
    AddThreads(*packCommand, given);
    packCommand->add_flag("-q,--quiet", pack.quiet, "no progress line and no summary");
    packCommand->add_flag("-v,--verbose", pack.verbose,
                          "name each entry changed or added, and each kept as it is for want of "
                          "a file extract writes");
    AddCodePage(*packCommand, given);
    packCommand->footer(kPackExitCodes);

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
    AddCodePage(*diffCommand, given);
    diffCommand->footer(kDiffExitCodes);

    InfoOptions info;
    CLI::App* infoCommand = app.add_subcommand(
        "info", "File size, entry counts, counts and bytes per type, and the state of the index.");
    infoCommand->add_option("ARCHIVE", info.archive, "the .h4r file")->required();
    infoCommand->add_flag("--json", info.json,
                          "the same figures as a JSON object, with the header's 5 unused bytes");
    AddCodePage(*infoCommand, given);

    if (IsUnknownCommand(app, argc, argv)) {
        Warn(std::string(argv[1]) + ": no such command; see " + kProgramName + " --help");
        return kExitUsage;
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        PrintText(app.help());  // the chosen command's, if one was given
        return kExitDone;
    } catch (const CLI::CallForVersion& e) {
        PrintText(std::string(e.what()) + "\n");
        return kExitDone;
    } catch (const CLI::ParseError& e) {
        throw CommandFailure{UsageErrorText(app, e, {argv + 1, argv + argc})};
    }
    ChooseCodePage(given);
    if (const auto folder = OnlyValue(given.folder, kFolderOption))
        extract.folder = FolderName(*folder, kFolderOption);
    if (const auto output = OnlyValue(given.archiveOut, kArchiveOutOption)) pack.output = *output;
    extract.threads = test.threads = pack.threads = ThreadsOf(given);

    if (listCommand->parsed()) return ListArchive(list);
    if (infoCommand->parsed()) return DescribeArchive(info);
    if (diffCommand->parsed()) return DiffArchives(diff);
    if (catCommand->parsed()) return CatEntries(cat);
    if (extractCommand->parsed())
        return Interruptible([&] { return ExtractArchive(extract); },
                             "; no file was left half-written");
    if (packCommand->parsed())
        return Interruptible([&] { return PackArchive(pack); }, "; nothing was written");
    return Interruptible([&] { return TestArchive(test); }, "");
}

}  // namespace

int main(int argc, char** argv) {
    PrepareStandardStreams();
    try {
        const int code = Run(argc, argv);
        FinishText();
        return code;
    } catch (const CommandFailure& failure) {
        FinishTextQuietly();
        Warn(failure.message);
        return failure.exitCode;
    } catch (const OutputFailure& failure) {
        if (failure.readerGone) return kExitReaderGone;
        Warn("cannot write standard output: " + failure.reason);
        return kExitEntriesFailed;
    } catch (const IoError& e) {
        // The outputs' errors are each entry's and reported with it: what
        // reaches this far is the archive's.
        FinishTextQuietly();
        Warn(e.Path() + ": cannot read the file: " + e.Reason());
        return kExitUsage;
    } catch (const std::exception& e) {
        Warn(std::string("failed: ") + e.what());
        return kExitUsage;
    }
}
