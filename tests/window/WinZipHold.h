// Holds the WinZip stand-in at work, its output begun, until the test lets
// it go, so that a test acts "while WinZip runs" however slowly the machine
// moves, instead of hoping a fixed delay outlasts its own steps.
#pragma once

#include <windows.h>

#include <string>

class WinZipHold {
public:
    // Every stand-in that the program starts from now on waits.
    WinZipHold();
    // Lets go, also when the test failed half-way.
    ~WinZipHold();
    WinZipHold(const WinZipHold&) = delete;
    WinZipHold& operator=(const WinZipHold&) = delete;
    // The waiting stand-ins go on, and later ones no longer wait.
    void LetGo();

private:
    HANDLE release_;
};

// Waits until no process runs the program at path (a stand-in let go, its
// output then whole and closed). False only when one still runs at the hang
// limit.
bool WaitUntilProgramEnds(const std::string& path);
