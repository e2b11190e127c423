// The program's entry as the framework runs it: the start-up table, then the program's
// OwlMain, then the exit table, so every subsystem is set up before the application exists and
// torn down after it has gone. The program's own `main` hands its OwlMain to RunOwlProgram.
//
// A start-up routine that throws ends the program with status 1 (its text on stderr) after the
// exit routines have run; so does an exception that escapes OwlMain. Otherwise the status is
// OwlMain's.
#pragma once

class StartupTable;

using TOwlMainFunc = int (*)(int argc, char* argv[]);

int RunOwlProgram(StartupTable& table, TOwlMainFunc owlMain, int argc, char* argv[]);
