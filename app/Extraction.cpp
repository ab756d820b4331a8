// The Extract and Stop! commands.
#include "app/Unit1.h"

void T_Form1::Button3Click(TObject*) {}

void T_Form1::Button4Click(TObject*) {}
