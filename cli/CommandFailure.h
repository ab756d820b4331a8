// How the command line reports, in one place each:
// - a failure of a whole command (the archive cannot be read or is none, the
//   output folder cannot be made): the command throws CommandFailure with its
//   message and exit code, and main prints it;
// - an I/O error of the archive during a run: IoError reaches main, which
//   names the archive (the outputs' errors are each entry's, RunReport);
// - Ctrl-C, TERM, HUP in extract and test: Interruption (Interrupt.h) reaches
//   the top after every pending output has removed itself on the way;
// - a usage error: a CommandFailure in the program's words (UsageErrors.h,
//   OptionValues.h);
// - standard output that cannot be written: OutputFailure
//   (StandardOutput.h), kExitEntriesFailed with the reason, or for a reader
//   that left (a closed pipe) no message and kExitReaderGone.
#pragma once

#include <string>

// Exit codes.
constexpr int kExitDone = 0;
// Each failed entry, selector that matched nothing, or failed write of
// standard output reported on standard error.
constexpr int kExitEntriesFailed = 1;
// A usage error, no archive that can be read, or an output folder that cannot be made.
constexpr int kExitUsage = 2;
constexpr int kExitDamagedIndex = 3;  // the entries before the damage were handled
// The reader of standard output left (a closed pipe). The status a shell
// gives cat, gzip -dc or tar -O ended by SIGPIPE (128 + 13) in the same place,
// so that a script treats them alike.
constexpr int kExitReaderGone = 141;
// kInterruptedExit (130, Interrupt.h): Ctrl-C, after cleaning up.

struct CommandFailure {
    std::string message;
    int exitCode = kExitUsage;
};
