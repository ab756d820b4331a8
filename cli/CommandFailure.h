// How the command line reports, in one place each:
// - a failure of a whole command (the archive cannot be read or is none, the
//   output folder cannot be made): the command throws CommandFailure with its
//   message and exit code, and main prints it;
// - an I/O error of the archive during a run: IoError reaches main, which
//   names the archive (the outputs' errors are each entry's, RunReport);
// - Ctrl-C: Interruption (Interrupt.h) reaches main after every pending
//   output has removed itself on the way;
// - a usage error: the option parser's own message;
// - cat's reader leaving (a closed pipe): no message, kExitReaderGone.
#pragma once

#include <string>

// Exit codes.
constexpr int kExitDone = 0;
constexpr int kExitEntriesFailed = 1;  // each failed entry reported on standard error
constexpr int kExitUsage = 2;          // a usage error, or no archive that can be read
constexpr int kExitDamagedIndex = 3;   // the entries before the damage were handled
// cat: the reader of standard output left (a closed pipe). The status a shell
// gives cat, gzip -dc or tar -O ended by SIGPIPE (128 + 13) in the same place,
// so that a script treats them alike.
constexpr int kExitReaderGone = 141;
// kInterruptedExit (130, Interrupt.h): Ctrl-C, after cleaning up.

struct CommandFailure {
    std::string message;
    int exitCode = kExitUsage;
};
