/*
 * Keeps one code page for the whole process and converts names to UTF-8 with it.
 */
#include "cli/NameText.h"

namespace {

CodePage& Chosen() {
    static CodePage page;
    return page;
}

}  // namespace

void UseNameCodePage(const CodePage& page) {
    Chosen() = page;
}

const CodePage& NameCodePage() {
    return Chosen();
}

std::string NameInUtf8(const std::string& name) {
    return Chosen().ToUtf8(name);
}
