// The program entry: build the main window, run its message loop, end with 0.
#include <windows.h>

#include "app/Unit1.h"
#include "toolkit/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Application.Initialize();
    TComponent owner;
    _Form1 = owner.Create<T_Form1>();
    Application.Run();
    return 0;
}
