// The build names the programs under test and their folders by Unix paths
// that Wine reaches through its Z: drive ("Z:/home/..."), while a Windows
// program's own paths, and the names h4rx builds and compares, have
// backslashes.
#pragma once

#include <string>

namespace fixture {

// path with every "/" turned into "\".
std::string WithBackslashes(std::string path);

}  // namespace fixture
