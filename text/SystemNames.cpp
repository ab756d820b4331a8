#include "text/SystemNames.h"

std::string SystemNameOf(const std::string& name, const CodePage& page) {
#ifdef _WIN32
    (void)page;
    return name;
#else
    return page.ToUtf8(name);
#endif
}
