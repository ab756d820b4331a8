// Ctrl-C: noticed between two chunks of work, so that the file being written
// can be removed before the program ends with kInterruptedExit.
#pragma once

constexpr int kInterruptedExit = 130;

// Thrown where work stops for an interruption; caught at the top, after every
// pending output has cleaned up on the way.
struct Interruption {};

void CatchInterrupts();
bool InterruptRequested();
// Throws Interruption when a Ctrl-C has arrived.
void StopIfInterrupted();
