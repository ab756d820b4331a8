// Ctrl-C, and on Linux TERM and HUP (a closed terminal, timeout, kill): each
// noticed between two chunks of work, so that the file being written can be
// removed before the program ends.
#pragma once

// The status of a run that Ctrl-C ended, after cleaning up. On Linux the
// program ends by the signal that stopped it once its files are in order, so
// that a shell sees 130, 129 or 143 and a script that ran it stops too.
constexpr int kInterruptedExit = 130;

// Thrown where work stops for an interruption; caught at the top, after every
// pending output has cleaned up on the way.
struct Interruption {};

// From here on the signals above stop the work instead of the program.
void CatchInterrupts();
bool InterruptRequested();
// Throws Interruption when a signal above has arrived.
void StopIfInterrupted();
// Ends the program as the signal that interrupted it would have; on Windows
// returns kInterruptedExit for the caller to exit with.
int EndInterrupted();
