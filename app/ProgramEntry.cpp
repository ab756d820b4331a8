#include "app/ProgramEntry.h"

#include "toolkit/Application.h"

int RunProgram(const std::function<void()>& program) {
    try {
        program();
        return 0;
    } catch (...) {
        // Whatever the program built has been released on the way out.
        Application.HandleException();
        return 1;
    }
}
