/*
 * Both failure paths call Report inside a catch block, where std::current_exception still has the
 * exception to hand over, and both go on to RunExit before the status is returned.
 */
#include "platform/owl/ProgramEntry.h"

#include "platform/classlib/StartupTable.h"

#include <cstdio>
#include <exception>

namespace {

void Report(const char* stage, const std::exception_ptr& failure) {
    try {
        // Rethrowing is the way to get at the exception behind the pointer, so that the handlers
        // can pick out a std::exception and read its text.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s failed: %s\n", stage, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s failed: unknown exception\n", stage);
    }
}

} // namespace

int RunOwlProgram(StartupTable& table, TOwlMainFunc owlMain, int argc, char* argv[]) {
    try {
        table.RunStartup();
    } catch (...) {
        Report("Start-up", std::current_exception());
        table.RunExit();
        return 1;
    }
    int status = 1;
    try {
        status = owlMain(argc, argv);
    } catch (...) {
        Report("The program", std::current_exception());
        status = 1;
    }
    table.RunExit();
    return status;
}
