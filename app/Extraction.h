// State of the extraction that outlives one run.
#pragma once

#include <string>

// The folder chosen last for an extraction; every target lies below it.
extern std::string DestinationFolder;
// Set by Stop!; the run acts on it after the row it is working on.
extern bool StopRequested;
