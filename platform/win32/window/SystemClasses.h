// The window classes the platform supplies (buttons, edits, list boxes, list views...). They
// are registered once, on the first class lookup, so that a window or a dialog template naming
// one finds it without any set-up by the program.
#pragma once

// Registers every class the platform supplies; defined by the controls, one line per control.
// A control's registrar calls RegisterClass only: looking a class up from inside it would wait
// for itself.
void RegisterSystemClasses();

// Runs RegisterSystemClasses once in the process; every class lookup calls it first.
void EnsureSystemClasses();
