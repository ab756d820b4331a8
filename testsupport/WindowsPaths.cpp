/*
 * Swaps each slash in a by-value copy of the path and returns that copy.
 */
#include "testsupport/WindowsPaths.h"

#include <algorithm>

namespace fixture {

std::string WithBackslashes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace fixture
