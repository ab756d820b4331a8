#include "files/PartialOutput.h"

#include "files/OsFile.h"

PartialOutput::~PartialOutput() {
    // A failure here leaves a file that was never complete; there is nothing
    // more to do about it on a way out.
    if (!kept_ && !path_.empty()) OsErase(path_);
}
