// The application object. Its constructor builds every process-wide object (AppGlobals.h) in
// a fixed order: working directory, palette, vessel shape, main settings with the three fonts,
// screen metrics, the chart dictionary, presentation, database and catalogue, the route
// dictionary, presentation and database, the logbook dictionary and presentation, the mariner
// database and presentation, the tide data and last the autopilot. A failure shows its box
// (no owner, OK), takes down what was built and leaves the constructor. The destructor takes
// everything down in reverse; running the application makes TECSDesktop the main window.
#pragma once

#include "platform/owl/Application.h"

#include <string>

class TZevApplication : public TApplication {
public:
    TZevApplication();
    ~TZevApplication() override;

    bool CanClose() override;
    bool ProcessAppMsg(MSG& msg) override;
    void InitInstance() override;
    void InitMainWindow() override;
    int TermInstance(int status) override;

    // The working directory as file names are appended to it (ends in "/").
    static const std::string& WorkingDirectory();

    LRESULT EvWinIniChange(WPARAM, LPARAM);

    DECLARE_RESPONSE_TABLE(TZevApplication);

private:
    static void Initialize();
    // Deletes whatever exists of the process-wide objects and clears their pointers.
    static void Shutdown();
};

// The program's entry after the start-up table: makes the one application, runs it and
// deletes it. Returns Run's result; -1 after an xmsg (shown titled "Exception"); 1 after any
// other failure, whose box start-up has already shown.
int OwlMain(int argc, char* argv[]);
