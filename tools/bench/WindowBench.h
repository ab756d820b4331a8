// The benchmark's figures that need the real window (Windows builds only).
#pragma once

#include <string>

// Messages, open and list, repaint and the selection commands in the real
// window; then, if asked, the extraction figures.
void BenchWindow(const std::string& folder, bool extraction);
