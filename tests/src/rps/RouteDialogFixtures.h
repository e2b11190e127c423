// The route dialogs on a headless desktop-like layout: a route database in a fresh directory,
// the dialog templates, a host that stands for the desktop, its main map window and caption
// (recording what the dialogs ask of them), and message boxes answered and recorded.
#pragma once

#include "engine/gdb/GdbObject.h"
#include "platform/display/Inject.h"
#include "platform/owl/ComboBox.h"
#include "platform/win32/dialogs/MessageBox.h"
#include "platform/win32/resources/ResourceTable.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteDbDictionary.h"
#include "src/rps/RouteDialogTemplates.h"
#include "src/rps/RouteDialogsHost.h"
#include "src/rps/VoyagePlan.h"
#include "src/zev/MapCaption.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/rps/RouteFixtures.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The desktop, its main map window and caption as the route dialogs see them. EditRoute loads
// or creates the route and sets it to editing, as the caption does, holding a reference while
// the map shows the route.
class TFakeRouteHost : public TRouteDialogsHost {
public:
    ~TFakeRouteHost() override {
        for (const std::string& name : held)
            g_routeDb->ReleaseRoute(name.c_str());
    }
    bool HasMainMap() override { return mainMap; }
    std::vector<std::string> MainMapRoutes() override { return shown; }
    void EditRoute(const char* name) override {
        calls.push_back(std::string("edit ") + name);
        TRouteHandle* handle = g_routeDb->GetRoute(name);
        if (handle == nullptr)
            handle = g_routeDb->CreateRoute(name); // throws the refusal of an unsafe name
        if (handle == nullptr)
            throw "Route not found";
        handle->route->m_state = TRoute::StateEditing;
        Show(name);
    }
    bool SaveRoute(const char* name) override {
        calls.push_back(std::string("save ") + name);
        return g_routeDb->SaveRoute(name);
    }
    bool ShowRoute(const char* name) override {
        calls.push_back(std::string("show ") + name);
        Show(name);
        return true;
    }
    void HideRoute(const char* name) override {
        calls.push_back(std::string("hide ") + name);
        auto at = std::find(shown.begin(), shown.end(), name);
        if (at == shown.end())
            return;
        shown.erase(at);
        g_routeDb->ReleaseRoute(name);
        held.erase(std::find(held.begin(), held.end(), name));
    }
    void ShowRouteInAllWindows(const char* name) override {
        calls.push_back(std::string("show all ") + name);
    }
    void SetNavigationMode() override { calls.push_back("navigation"); }
    bool DeleteRoute(const char* name) override {
        calls.push_back(std::string("delete ") + name);
        if (g_routeDb->GetVoyageOfRoute(name) != nullptr) {
            ::MessageBox(nullptr, "Can't delete this route because it is using by the current voyage",
                         "Route deleting...", MB_OK);
            return false;
        }
        if (::MessageBox(nullptr, "Do you really want to delete this route?", name, MB_YESNO) != IDYES)
            return false;
        HideRoute(name);
        if (!g_routeDb->DeleteRoute(name))
            throw "Cannot delete the route file";
        return true;
    }
    void ToggleRouteTable(const char* name) override { calls.push_back(std::string("table ") + name); }
    void CentreMainMap(const GeoPoint& position) override { centred.push_back(position); }
    // As the desktop centres a dialog on its controls zone: somewhere on the screen.
    void PlaceDialog(TWindow& dialog) override {
        ++placed;
        ::SetWindowPos(dialog.GetHandle(), nullptr, 480, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void FillObjectRichEdit(TGdbObject& object, HWND richEdit) override {
        described.push_back(&object);
        ::SetWindowTextA(richEdit, ("Object of class " + std::to_string(object.GetLabel())).c_str());
    }

    void Show(const char* name) {
        if (std::find(shown.begin(), shown.end(), name) != shown.end())
            return;
        shown.push_back(name);
        held.push_back(name);
        if (TRouteHandle* handle = g_routeDb->GetRoute(name); handle == nullptr)
            held.pop_back();
    }

    bool mainMap = true;
    std::vector<std::string> shown; // the main map's route contexts
    std::vector<std::string> held;  // references the map holds
    std::vector<std::string> calls;
    std::vector<GeoPoint> centred;
    std::vector<TGdbObject*> described;
    int placed = 0;
};

// The owner of a dialog: counts the notifications it gets and may delete the dialog there.
class TNotifiedOwner : public TWindow {
public:
    TNotifiedOwner() : TWindow(nullptr, "Owner") {}
    LRESULT EvCommand(UINT id, HWND control, UINT code) override {
        if (control == nullptr && code == 0) {
            notifications.push_back(id);
            if (onNotify)
                onNotify(id);
            return 0;
        }
        return TWindow::EvCommand(id, control, code);
    }
    std::vector<UINT> notifications;
    std::function<void(UINT)> onNotify;
};

// The own vessel heading east at 10 kn from 10 N 0 E, for the voyage plans the dialogs show.
class TRestingVessel : public IVesselFixSource {
public:
    TVesselFix CurrentFix() const override { return {true, true, true, position, 1.5707963, speedKn}; }
    GeoPoint position = RouteFixtures::Deg(10, 0);
    double speedKn = 10.0;
};

struct RouteDialogFixture : LayoutFixture {
    struct TBox {
        std::string text, caption;
        UINT style;
    };

    RouteDialogFixture() {
        ResourceTable table;
        AddRouteDialogTemplates(table);
        TMapCaption::AddResources(table);
        InstallResources(nullptr, std::move(table));
        db = std::make_unique<TRouteDb>(dictionary, directory.Path().c_str());
        g_routeDb = db.get();
        host = std::make_unique<TFakeRouteHost>();
        SetRouteDialogsHost(host.get());
        TVoyagePlan::SetFixSource(&vessel);
        SetMessageBoxHook([this](const MessageBoxRecord& box) {
            boxes.push_back({box.text, box.caption, box.style});
            if (!answers.empty()) {
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return (box.style & 0xF) == MB_YESNO ? IDYES : IDOK;
        });
        font = std::make_unique<TFont>("Arial", -13);
    }
    ~RouteDialogFixture() {
        SetMessageBoxHook({});
        SetRouteDialogsHost(nullptr);
        host.reset();
        if (db->GetVoyage() != nullptr)
            db->SetVoyage(nullptr);
        g_routeDb = nullptr;
        TVoyagePlan::SetFixSource(nullptr);
    }

    // A completed route of way points at the given longitudes along 10 N, saved to its file.
    void MakeRoute(const char* name, std::vector<double> lonsDeg = {0.0, 0.5, 1.0}) {
        TRouteHandle* handle = db->CreateRoute(name);
        for (double lon : lonsDeg)
            handle->route->AppendWayPoint(new TWayPoint(RouteFixtures::Deg(10, lon), 0, ""),
                                          &RouteFixtures::Template(), nullptr, true);
        db->SaveRoute(name);
        db->ReleaseRoute(name);
    }

    void Click(HWND control) {
        RECT rect{};
        ::GetWindowRect(control, &rect);
        Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        system.PumpUntilIdle();
    }
    void Type(const std::string& text) {
        Inject::Text(text);
        system.PumpUntilIdle();
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const TBox& box : boxes)
            texts.push_back(box.caption + ": " + box.text);
        return texts;
    }
    void Artefact(const char* name) {
        std::filesystem::create_directories("build/artefacts");
        EXPECT_TRUE(system.Screenshot(std::string("build/artefacts/") + name));
    }

    TRestingVessel vessel;
    TempDirectory directory;
    TRouteDbDictionary dictionary{"RouteDbDictionary", ""};
    std::unique_ptr<TRouteDb> db;
    std::unique_ptr<TFakeRouteHost> host;
    std::vector<TBox> boxes;
    std::deque<int> answers;
    std::unique_ptr<TFont> font;
    TNotifiedOwner owner;
};
