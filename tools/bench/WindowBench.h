// The benchmark's figures that need the real window (Windows builds only).
#pragma once

#include <string>

void BenchWindow(const std::string& folder);

// For the command line's benchmark: the window's run over archive with GZIP
// off and one decompressor launch, printed as "window-run-seconds S
// launch-seconds L entries N".
int BenchWindowRun(const std::string& archive, const std::string& out);
