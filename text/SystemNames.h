// How an entry name, written in its archive's code page, meets the system the
// program runs on. On Linux every name shown or written goes through the page
// to UTF-8. On Windows names stay the bytes they are, in the system's own
// code page, as the window leaves them: file names, the console and patterns.
#pragma once

#include <string>

#include "text/CodePage.h"

// The name as this system spells it.
std::string SystemNameOf(const std::string& name, const CodePage& page);

// The name in the code page for a name this system spells; false when a
// character of it is not in the page.
bool NameFromSystem(const std::string& systemName, const CodePage& page, std::string& name);
