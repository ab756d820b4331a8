// The window's side of the comparison with the command line: one archive
// extracted in full through the real window, once with each option set that
// the command line mirrors, each into a folder of its own.
#pragma once

#include <string>
#include <vector>

// args: the stage folder, gzip_win.exe, the archive. The runs land in
// <stage>\window\defaults, \flat, \no-extensions and \no-gunzip.
void ExtractWithEachOption(const std::string& h4rx, const std::vector<std::string>& args);
