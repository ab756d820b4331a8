// The benchmark's extraction figures (Windows builds only).
#pragma once

#include <string>

class T_Form1;

// Extraction of about 200 MB in 2,000 entries through the window against
// plain Win32 reads and writes of the same bytes; the cost of each row beyond
// its copy, and of the message handling after each row; the cost of one
// decompressor launch.
void BenchExtraction(T_Form1& form, const std::string& folder, const std::string& gzipProgram);

// One gzip_win.exe launch and wait, as the run makes one per compressed entry
// (median of 9).
double LaunchSeconds(const std::string& folder, const std::string& gzipProgram);

// One extraction run of every entry of archive into out, with "Extract files
// with GZIP" off: the window's run less its decompressor launches.
double WindowRunSeconds(T_Form1& form, const std::string& archive, const std::string& out);
