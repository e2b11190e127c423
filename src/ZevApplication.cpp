#include "src/ZevApplication.h"

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/core/Path.h"
#include "engine/pres/PresLib.h"
#include "engine/tide/TideData.h"
#include "platform/classlib/TDate.h"
#include "platform/classlib/TTime.h"
#include "platform/owl/Exceptions.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/ECSDesktop.h"
#include "src/FontLoader.h"
#include "src/MainSettings.h"
#include "src/PaletteManager.h"
#include "src/StartupProbe.h"
#include "src/VesselShape.h"
#include "src/ZevResources.h"
#include "src/apilot/AutoPilot.h"
#include "src/framework/AutoPilotAlarmMessages.h"
#include "src/framework/ChartCellMessages.h"
#include "src/framework/ThrownText.h"
#include "src/log/LogBook.h"
#include "src/log/LogBookDrawRoutines.h"
#include "src/mob/MarinerDatabase.h"
#include "src/mob/MarinerPresentation.h"
#include "src/navigation/Vessel.h"
#include "src/rps/RouteDbDictionary.h"
#include "src/rps/RouteDrawRoutines.h"
#include "src/rps/VoyagePlan.h"
#include "src/zev/ChartCatalog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

TZevApplication* g_application = nullptr;
TPv50Dictionary* g_pv50Dictionary = nullptr;
TPresLib* g_pv50Presentation = nullptr;
TPv50Db* g_pv50Db = nullptr;
TChartCatalog* g_chartCatalog = nullptr;
TRouteDbDictionary* g_routeDictionary = nullptr;
TPresLib* g_routePresentation = nullptr;
TGdbDictionary* g_logBookDictionary = nullptr;
TPresLib* g_logBookPresentation = nullptr;
TCurrentLogBook g_logBook;
TGeoDatabase* g_marinerDb = nullptr;
TGeoPresentation* g_marinerPresentation = nullptr;
bool g_tidesLoaded = false;

namespace {

constexpr const char* kInitializationTitle = "Initialization...";

IStartupProbe* s_probe = nullptr;
std::string s_workingDirectory;
bool s_paletteReady = false;
TOwnVesselFixSource s_fixSource;

void Creating(const char* object) {
    if (s_probe)
        s_probe->Creating(object);
}
void Created(const char* object) {
    if (s_probe)
        s_probe->Created(object);
}
void Deleted(const char* object) {
    if (s_probe)
        s_probe->Deleted(object);
}

template <class T> void DeleteObjectOf(T*& pointer, const char* object) {
    if (!pointer)
        return;
    delete pointer;
    pointer = nullptr;
    Deleted(object);
}

void StartupBox(const std::string& text, const char* title, UINT icon = 0) {
    MessageBoxA(nullptr, text.c_str(), title, MB_OK | icon);
}

// Start-up's text failures are thrown texts and runtime_errors (the subsystems' text failures
// derive from it); an xmsg is not one.
// Runs one guarded step of start-up: a thrown text is shown titled textTitle (with the icon),
// any other failure shows otherText titled "Initialization..." (nothing when null); both go on.
template <class Step>
void Guarded(Step step, const char* textTitle, const char* otherText, UINT icon = 0) {
    try {
        step();
    } catch (...) {
        std::string text;
        if (ThrownText<std::runtime_error>(std::current_exception(), text))
            StartupBox(text, textTitle, icon);
        else if (otherText)
            StartupBox(otherText, kInitializationTitle);
        throw;
    }
}

// Empty unless the chart root gave no chart: the program then runs on a blank sea, which the
// mariner is told once, with the first reason when the root held cells that could not be read.
std::string NoChartText(const TPv50Db& db, const char* chartRoot) {
    for (int level = 0; level < TPv50Db::kLevels; ++level)
        if (!db.Cells(level).empty())
            return {};
    std::string text = std::string("No chart is loaded: the chart root ") + chartRoot;
    const std::vector<std::string>& refused = db.OpenErrors();
    if (refused.empty())
        return text + " holds no chart cell.";
    return text + " holds " + std::to_string(refused.size()) + " chart cell" + (refused.size() > 1 ? "s" : "") +
           " that cannot be read; the first: " + refused.front();
}

// The working directory in the form file names are appended to, however long it is.
std::string ReadWorkingDirectory() {
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    std::vector<char> directory(needed + 1, '\0');
    if (needed == 0 || GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data()) == 0)
        directory.assign({'.', '\0'});
    std::vector<char> path(std::strlen(directory.data()) + 3, '\0');
    if (!newPath(path.data(), directory.data(), path.size()))
        return "./";
    return path.data();
}

// The tide data's report of the stations it leaves out (some 500 of the Debian file share a
// minute of position with another): one line naming the first few, or every line with
// ZEV_TIDE_LOG=all.
void WriteTideLog(const std::vector<std::string>& lines, const std::string& file) {
    constexpr std::size_t kNamedStations = 3;
    const char* detail = std::getenv("ZEV_TIDE_LOG");
    const bool every = detail != nullptr && std::strcmp(detail, "all") == 0;
    for (const std::string& line : every ? lines : TD_CondensedLog(lines, file, kNamedStations))
        std::fprintf(stderr, "tide data: %s\n", line.c_str());
    if (!every && lines.size() > kNamedStations)
        std::fprintf(stderr, "tide data: ZEV_TIDE_LOG=all names every station left out and why\n");
}

template <class T> T* Take(ErrorOr<std::unique_ptr<T>> made) {
    if (made.IsError())
        throw std::runtime_error(made.ErrorMessage());
    return made.ReleaseValue().release();
}

} // namespace

IStartupProbe* SetStartupProbe(IStartupProbe* probe) {
    IStartupProbe* previous = s_probe;
    s_probe = probe;
    return previous;
}

IStartupProbe* GetStartupProbe() { return s_probe; }

DEFINE_RESPONSE_TABLE1(TZevApplication, TApplication)
EV_MESSAGE(WM_WININICHANGE, EvWinIniChange),
END_RESPONSE_TABLE;

TZevApplication::TZevApplication() : TApplication("Pelvant ZEV") {
    Initialize();
}

TZevApplication::~TZevApplication() {
    // The desktop goes first: its windows read the objects that Shutdown deletes.
    delete SetMainWindow(nullptr);
    Shutdown();
}

bool TZevApplication::CanClose() { return TApplication::CanClose(); }
bool TZevApplication::ProcessAppMsg(MSG& msg) { return TApplication::ProcessAppMsg(msg); }
void TZevApplication::InitInstance() { TApplication::InitInstance(); }
int TZevApplication::TermInstance(int status) { return TApplication::TermInstance(status); }
LRESULT TZevApplication::EvWinIniChange(WPARAM, LPARAM) { return 0; }

void TZevApplication::InitMainWindow() {
    Creating("desktop");
    auto* desktop = new TECSDesktop;
    Created("desktop");
    SetMainWindow(desktop);
    desktop->SetBkgndColor(GetSysColor(COLOR_APPWORKSPACE));
    desktop->SetAcceleratorTable(LoadAccelerators(kZevAccelerators));
}

const std::string& TZevApplication::WorkingDirectory() { return s_workingDirectory; }

void TZevApplication::Initialize() {
    try {
        s_workingDirectory = ReadWorkingDirectory();
        const std::string& directory = s_workingDirectory;

        Creating("palette");
        InitPalette(directory.c_str());
        s_paletteReady = true;
        Created("palette");

        InitVesselShape((directory + "VESSEL.INI").c_str());
        InitMainSettings((directory + "VIZARUDUZA.INI").c_str());
        const TMainSettings& settings = GetMainSettings();
        Creating("fonts");
        LoadFont(SMALL_FONT, settings.SmallFont);
        LoadFont(NORMAL_FONT, settings.NormalFont);
        LoadFont(LARGE_FONT, settings.LargeFont);
        Created("fonts");

        // The autopilot's write failures become messages of whichever message server is installed.
        TAutoPilot::SetAlarm(&TAutoPilotAlarmMessages::Instance());

        Guarded(
            [&] {
                Creating("chart dictionary");
                g_pv50Dictionary = Take(TPv50Dictionary::Create("PV50", settings.DictionaryFile));
                Created("chart dictionary");
            },
            kInitializationTitle, nullptr);

        // A full-screen program that ends without a word seems to crash: the chart's failures
        // are shown as every other step's.
        Guarded(
            [&] {
                Creating("chart presentation");
                g_pv50Presentation = TPresLib::Create(*g_pv50Dictionary, "ROV1Pres", directory.c_str());
                if (!g_pv50Presentation)
                    throw std::runtime_error("Cannot load the chart presentation \"ROV1Pres\"");
                g_pv50Dictionary->SetPresentation(g_pv50Presentation);
                Created("chart presentation");

                Creating("chart database");
                g_pv50Db = Take(TPv50Db::Create(*g_pv50Dictionary, settings.Pv50Root,
                                                static_cast<long>(settings.MaxBuffSizeBytes)));
                // A cell damaged since it was imported is refused where it is first drawn or
                // searched.
                g_pv50Db->SetRefusalHandler(&TChartCellMessages::Refused, nullptr);
                Created("chart database");

                Creating("chart catalogue");
                g_chartCatalog = new TChartCatalog(settings.Pv50Root);
                Created("chart catalogue");
            },
            kInitializationTitle, nullptr);
        if (const std::string noChart = NoChartText(*g_pv50Db, settings.Pv50Root); !noChart.empty())
            StartupBox(noChart, kInitializationTitle);

        Guarded(
            [&] {
                Creating("route dictionary");
                g_routeDictionary = new TRouteDbDictionary("RouteDbDictionary", settings.RoutesPath);
                Created("route dictionary");
                Creating("route presentation");
                g_routePresentation = TPresLib::Create(*g_routeDictionary, kRouteDrawRoutineCount,
                                                       g_routeDrawRoutines, settings.RoutesPath);
                g_routeDictionary->SetPresentation(g_routePresentation);
                Created("route presentation");
                Creating("route database");
                g_routeDb = new TRouteDb(*g_routeDictionary, settings.RoutesPath);
                Created("route database");
            },
            kInitializationTitle, "Error creating Routes directory");

        Guarded(
            [&] {
                Creating("logbook dictionary");
                g_logBookDictionary = new TLogBook::TDictionary;
                Created("logbook dictionary");
                Creating("logbook presentation");
                g_logBookPresentation =
                    TPresLib::Create(*g_logBookDictionary, kLogBookDrawRoutineCount, g_logBookDrawRoutines, "");
                g_logBookDictionary->SetPresentation(g_logBookPresentation);
                Created("logbook presentation");
            },
            "Exception", "Error creating logbook");

        Guarded(
            [&] {
                Creating("mariner database");
                g_marinerDb = TMarinerDatabase::Create("MarinersDb", settings.RoutesPath);
                Created("mariner database");
                Creating("mariner presentation");
                g_marinerPresentation = TMarinerPresentation::Create("MarinersObjects", "");
                Created("mariner presentation");
                g_marinerDb->SetPresentation(g_marinerPresentation);
                g_marinerDb->CreateDataSet("default");
            },
            kInitializationTitle, "Error creating Mariner's Database");

        Creating("tides");
        TD_SetLogWriter(WriteTideLog);
        g_tidesLoaded = TD_LoadDataFiles(settings.DictionaryFile) == 0;
        if (g_tidesLoaded)
            Created("tides");

        Guarded(
            [&] {
                Creating("autopilot");
                g_autoPilot = new TAutoPilot((directory + "NMEA.INI").c_str());
                Created("autopilot");
            },
            "ZEV initialization failed", nullptr, MB_ICONHAND);

        // What the voyage plans read of the own vessel and the autopilot, and how every time
        // text of the program is written: the date in numbers, then the time.
        TVoyagePlan::SetFixSource(&s_fixSource);
        TVoyagePlan::SetSteering(g_autoPilot);
        TDate::SetPrintOption(TDate::Numbers);
        TTime::PrintDate(1);
    } catch (...) {
        Shutdown();
        throw;
    }
}

void TZevApplication::Shutdown() {
    if (g_tidesLoaded) {
        TD_DoneTides();
        g_tidesLoaded = false;
        Deleted("tides");
    }
    if (g_marinerDb) {
        g_marinerDb->SetPresentation(nullptr);
        if (g_marinerPresentation) {
            g_marinerPresentation->Release();
            g_marinerPresentation = nullptr;
            Deleted("mariner presentation");
        }
        g_marinerDb->Release();
        g_marinerDb = nullptr;
        Deleted("mariner database");
    }
    if (g_marinerPresentation) { // made, but the database was not
        g_marinerPresentation->Release();
        g_marinerPresentation = nullptr;
        Deleted("mariner presentation");
    }
    if (TLogBook* logbook = g_logBook) {
        g_logBook = nullptr;
        delete logbook;
        Deleted("logbook");
    }

    TVoyagePlan::SetFixSource(nullptr);
    TVoyagePlan::SetSteering(nullptr);
    DeleteObjectOf(g_autoPilot, "autopilot");

    // In each group the dictionary's presentation is unbound and deleted before the dictionary.
    if (g_logBookDictionary)
        g_logBookDictionary->SetPresentation(nullptr);
    DeleteObjectOf(g_logBookPresentation, "logbook presentation");
    DeleteObjectOf(g_logBookDictionary, "logbook dictionary");

    DeleteObjectOf(g_routeDb, "route database");
    if (g_routeDictionary)
        g_routeDictionary->SetPresentation(nullptr);
    DeleteObjectOf(g_routePresentation, "route presentation");
    DeleteObjectOf(g_routeDictionary, "route dictionary");

    DeleteObjectOf(g_chartCatalog, "chart catalogue");

    DeleteObjectOf(g_pv50Db, "chart database");
    if (g_pv50Dictionary)
        g_pv50Dictionary->SetPresentation(nullptr);
    DeleteObjectOf(g_pv50Presentation, "chart presentation");
    DeleteObjectOf(g_pv50Dictionary, "chart dictionary");

    const bool fontsLoaded = GetAppFont(SMALL_FONT) || GetAppFont(NORMAL_FONT) || GetAppFont(LARGE_FONT);
    FreeFonts();
    TVessel::FreePens();
    if (fontsLoaded)
        Deleted("fonts");
    DonePalette(); // also restores the system colours after a refusal to run
    if (s_paletteReady)
        Deleted("palette");
    s_paletteReady = false;
}

namespace {

void SetScreenPaletteUse(UINT use) {
    HDC screen = GetDC(nullptr);
    SetSystemPaletteUse(screen, use);
    ReleaseDC(nullptr, screen);
}

void DeleteApplication() {
    SetScreenPaletteUse(SYSPAL_STATIC);
    delete g_application;
    g_application = nullptr;
}

// A quit request while start-up ran (SIGTERM, or the display's window closed, before the desktop
// exists) ended the loop of whatever box was up and stays in the queue.
bool QuitRequested(int& status) {
    MSG quit;
    if (!PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    status = static_cast<int>(quit.wParam);
    return true;
}

} // namespace

int OwlMain(int, char*[]) {
    try {
        g_application = new TZevApplication;
        if (int status = 0; QuitRequested(status)) {
            DeleteApplication();
            return status;
        }
        // While the program runs only black and white stay fixed in the system palette.
        SetScreenPaletteUse(SYSPAL_NOSTATIC);
        const int result = g_application->Run();
        DeleteApplication();
        return result;
    } catch (const xmsg& failure) {
        MessageBoxA(nullptr, failure.why().c_str(), "Exception", MB_OK);
        DeleteApplication();
        return -1;
    } catch (...) {
        // Start-up has shown its box; the log still says what stopped the program.
        std::string text;
        if (ThrownText<std::runtime_error>(std::current_exception(), text))
            std::fprintf(stderr, "zev: %s\n", text.c_str());
        DeleteApplication();
        return 1;
    }
}
