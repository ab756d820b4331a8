// The program entry: build the main window, run its message loop, end with 0;
// anything that escapes is shown in the error box, and the program ends with 1.
#include <windows.h>

#include "app/ProgramEntry.h"
#include "app/Unit1.h"
#include "toolkit/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return RunProgram([] {
        Application.Initialize();
        TComponent owner;
        _Form1 = owner.Create<T_Form1>();
        Application.Run();
    });
}
