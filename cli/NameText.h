// How the command line reads entry names: in the code page they were written
// in (--codepage; 1252 unless given), chosen once, before a command runs.
//
// On Linux every name the program shows or writes goes through it to UTF-8,
// and names compare by their UTF-8 form, letter case ignored as Windows
// ignores it. On Windows names stay bytes in the system's code page, as the
// window leaves them: file names, the console and --name patterns; the code
// page spells only the names that JSON output writes in UTF-8.
#pragma once

#include <string>

#include "text/CodePage.h"

// Set before any thread starts; read-only from then on.
void UseNameCodePage(const CodePage& page);
const CodePage& NameCodePage();

// An entry name (or a part of one) in UTF-8.
std::string NameInUtf8(const std::string& name);
