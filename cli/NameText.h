// The code page the command line reads entry names in (--codepage; 1252
// unless given): chosen once, before a command runs, and read-only from then
// on. How a name in it meets the system is the core's rule
// (text/SystemNames.h); JSON output spells names in UTF-8 on every system.
#pragma once

#include <string>

#include "text/CodePage.h"

// Set before any thread starts.
void UseNameCodePage(const CodePage& page);
const CodePage& NameCodePage();

// An entry name (or a part of one) in UTF-8.
std::string NameInUtf8(const std::string& name);
