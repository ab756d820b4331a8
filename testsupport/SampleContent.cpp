/*
 * Generates repeatable test bytes from a 32-bit generator whose unsigned arithmetic wraps around,
 * so equal arguments give equal bytes.
 */
#include "testsupport/SampleContent.h"

#include <cstdint>

namespace fixture {

std::string SampleContent(size_t size) {
    std::string s;
    s.reserve(size);
    uint32_t state = 12345;
    while (s.size() < size) {
        state = state * 1103515245 + 12345;
        if (state & 0x10000)
            s += "sound.music.theme.h4d ";
        else
            s += static_cast<char>(state >> 24);
    }
    // The last append may be the 22-character text and overshoot size, so the excess is cut.
    s.resize(size);
    return s;
}

std::string Noise(size_t size, uint32_t seed) {
    std::string s(size, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    return s;
}

}  // namespace fixture
