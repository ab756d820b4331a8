// Byte-wise case folding by the program's own two tables. They are not
// inverses of each other and do not follow any code page's rules exactly.
#pragma once

#include <string>

std::string UpperFold(const std::string& text);
std::string LowerFold(const std::string& text);
// One byte lower-folded, by the same table.
char LowerFold(char c);
