/*
 * Converts names through the code page except on Windows, where they are copied unchanged, page is
 * ignored and NameFromSystem always succeeds.
 */
#include "text/SystemNames.h"

std::string SystemNameOf(const std::string& name, const CodePage& page) {
#ifdef _WIN32
    (void)page;
    return name;
#else
    return page.ToUtf8(name);
#endif
}

bool NameFromSystem(const std::string& systemName, const CodePage& page, std::string& name) {
#ifdef _WIN32
    (void)page;
    name = systemName;
    return true;
#else
    return page.FromUtf8(systemName, name);
#endif
}
