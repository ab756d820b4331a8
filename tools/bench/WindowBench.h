// The benchmark's figures that need the real window (Windows builds only).
#pragma once

#include <string>

void BenchWindow(const std::string& folder);
