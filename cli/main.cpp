// h4rx-cli: lists, extracts and tests Heroes4 ".h4r" archives from the
// command line, with the window's archive reader and naming rules.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

#include "Version.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "files/IoError.h"

namespace {

constexpr char kExitCodes[] =
    "Exit codes: 0 all done; 1 some entries failed (each reported on standard error); 2 usage "
    "error, or the file is not an archive or cannot be read; 3 the index is damaged (the "
    "entries before the damage were handled); 130 interrupted by Ctrl-C, after cleaning up.";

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

int Run(int argc, char** argv) {
    CLI::App app{"Lists, extracts and tests Heroes4 \".h4r\" archives.", kProgramName};
    app.set_version_flag("--version", std::string(kProgramName) + " " + H4RX_VERSION);
    app.require_subcommand(1);
    app.footer(kExitCodes);

    ListOptions list;
    CLI::App* listCommand = app.add_subcommand(
        "list", "One line per listed entry: size, offset and name, as the window lists them.");
    listCommand->add_option("ARCHIVE", list.archive, "the .h4r file")->required();
    listCommand->add_flag("--json", list.json,
                          "a JSON array of {index, name, type, size, offset} instead");
    AddSelection(*listCommand, list.selection);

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

    TestOptions test;
    CLI::App* testCommand = app.add_subcommand(
        "test",
        "Checks the archive without writing anything: the whole index, every entry inside the "
        "file, every gzip entry inflating with its checksum.");
    testCommand->add_option("ARCHIVE", test.archive, "the .h4r file")->required();
    AddThreads(*testCommand, test.threads);
    testCommand->add_flag("-q,--quiet", test.quiet, "no progress line and no verdict line");
    testCommand->add_flag("-v,--verbose", test.verbose, "print each entry as it is checked");

    std::string info;
    CLI::App* infoCommand = app.add_subcommand(
        "info", "File size, entry counts, counts and bytes per type, and the state of the index.");
    infoCommand->add_option("ARCHIVE", info, "the .h4r file")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);  // prints the help, the version or the error
        return code == 0 ? kExitDone : kExitUsage;
    }
    CatchInterrupts();
    if (listCommand->parsed()) return ListArchive(list);
    if (extractCommand->parsed()) return ExtractArchive(extract);
    if (testCommand->parsed()) return TestArchive(test);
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
