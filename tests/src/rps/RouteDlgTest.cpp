// The route manager driven as a mariner drives it: pick or type a name, press the buttons; the
// button states as one table; nothing is lost when a save, a name or a deletion is refused; and
// the three small route dialogs with their detail sliders.
#include "src/rps/RouteDlg.h"

#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/kernel/AtomicFile.h"
#include "platform/win32/sound/Sound.h"
#include "src/rps/RouteChoiceDlgs.h"
#include "tests/src/rps/RouteDialogFixtures.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kNotifyId = 1005;

// Three routes are stored before any dialog exists. Each test calls Open itself, so it can first
// damage a file or swap the database. The destructor closes the dialog while the font, frame and
// owner in the base fixture are still alive.
struct RouteManagerFixture : RouteDialogFixture {
    RouteManagerFixture() {
        MakeRoute("Alpha");
        MakeRoute("Bravo");
        MakeRoute("Charlie");
    }
    ~RouteManagerFixture() { Close(); }

    // The owner's handler is set before Create and deletes the dialog when it is notified. After a
    // press that ends the dialog, the dialog pointer is therefore null, and a test that needs
    // something from the dialog at that moment must replace onNotify after this call.
    void Open() {
        dialog = new TRouteDlg(frame, *font, &owner, kNotifyId);
        owner.onNotify = [this](UINT) { Close(); };
        dialog->Create();
        system.PumpUntilIdle();
    }
    // May be called repeatedly: the pointer is cleared, so the destructor's call does nothing
    // after a test or the owner's handler has already closed the dialog.
    void Close() {
        delete dialog;
        dialog = nullptr;
    }
    HWND Item(int id) const { return dialog->GetDlgItem(id); }
    void Press(int id) { Click(Item(id)); }
    // A combo box sends no CBN_SELCHANGE for a selection made by the program, so the button states
    // are refreshed by hand.
    void Select(const char* name) {
        dialog->Names().SetSelIndex(dialog->Names().FindExactString(name));
        dialog->UpdateButtons();
    }
    // The selection and the old text are cleared first, so that the typed characters are the whole
    // name and not an addition to the previous one. The focus must be on the field before Type is
    // called.
    void TypeName(const char* name) {
        dialog->Names().SetSelIndex(-1);
        dialog->Names().SetText("");
        dialog->Names().SetFocus();
        Type(name);
    }
    // The enabled buttons among Edit .. Table, in id order, as their captions.
    std::string Enabled() const {
        // Indexed by id - 101, so the order must follow the button ids: with 101 and 103 enabled
        // the result is "Edit New", and with none enabled it is an empty string.
        static const char* const captions[] = {"Edit", "Save", "New", "Delete", "Show", "Hide", "Table"};
        std::string out;
        for (int id = 101; id <= 107; ++id)
            if (::IsWindowEnabled(Item(id)))
                out += (out.empty() ? "" : " ") + std::string(captions[id - 101]);
        return out;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < dialog->Names().GetCount(); ++i)
            names.push_back(dialog->Names().GetString(i));
        return names;
    }

    // Owned by the fixture; null before Open and after Close. Item, Select and the other helpers
    // use it without a check.
    TRouteDlg* dialog = nullptr;
};

TEST(RouteDlg, ButtonStatesFollowTheSelectedRoute) {
    struct Case {
        const char* name;
        // Runs after Open, on a dialog in which nothing has been selected yet.
        std::function<void(RouteManagerFixture&)> arrange;
        const char* enabled;
    };
    const Case cases[] = {
        {"nothing selected", [](RouteManagerFixture&) {}, "New"},
        {"a stored route", [](RouteManagerFixture& f) { f.Select("Bravo"); }, "Edit New Delete Show Table"},
        {"a shown route",
         [](RouteManagerFixture& f) {
             // The route is shown before it is selected, because Select calls UpdateButtons and
             // that call must already see the route as shown. The editing and voyage cases keep
             // the same order.
             f.host->Show("Bravo");
             f.Select("Bravo");
         },
         "Edit New Delete Hide Table"},
        {"a route being edited",
         [](RouteManagerFixture& f) {
             f.host->EditRoute("Bravo");
             f.Select("Bravo");
         },
         "Save New Table"},
        {"the voyage's route",
         [](RouteManagerFixture& f) {
             TRouteHandle* handle = f.db->GetRoute("Bravo");
             f.db->SetVoyage(new TVoyagePlan(handle->route, TTime(1767225600), 0, nullptr, nullptr));
             // Pairs with the GetRoute above and comes after SetVoyage, so the route is held while
             // the plan is built from it.
             f.db->ReleaseRoute("Bravo");
             f.Select("Bravo");
         },
         "New Table"},
        {"no main map window",
         [](RouteManagerFixture& f) {
             // Without a main map even New is disabled, although a stored route is selected; only
             // Done, checked separately below, stays available.
             f.host->mainMap = false;
             f.Select("Bravo");
         },
         ""},
        {"after New", [](RouteManagerFixture& f) { f.Press(103); }, "Edit New"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case keeps a shown route, a voyage or a missing main map from
        // leaking into the next one.
        RouteManagerFixture f;
        f.Open();
        c.arrange(f);
        EXPECT_EQ(f.Enabled(), c.enabled);
        // Enabled() stops at id 107, so this button needs its own check. It must work in every
        // case, including the one where all the others are disabled.
        EXPECT_TRUE(::IsWindowEnabled(f.Item(108))); // Done
    }
}

TEST(RouteDlg, ListsTheRoutesAndEditsATypedNewOne) {
    RouteManagerFixture f;
    f.Open();
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(f.dialog->Names().GetSelIndex(), -1);
    EXPECT_EQ(f.host->placed, 1);

    // "New" leaves the placeholder, which Edit refuses with a beep.
    f.Press(103);
    EXPECT_EQ(f.dialog->Names().GetText(), "Noname");
    // Drops whatever was recorded up to here, so that the single sound counted below belongs to
    // the refused Edit.
    ClearRecordedSounds();
    f.Press(101);
    EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{"Route editing...: Please name your route"});
    EXPECT_EQ(RecordedSounds().size(), 1u);
    // The refusal comes before the host is asked to edit anything.
    EXPECT_TRUE(f.host->calls.empty());

    // A typed prefix of a stored name is a new route, not the stored one.
    f.TypeName("Al");
    f.Press(101);
    EXPECT_EQ(f.host->calls, std::vector<std::string>{"edit Al"});
    // The new name takes its sorted place, ahead of "Alpha", and the next check finds it selected
    // there.
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Al", "Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(f.dialog->Names().GetString(f.dialog->Names().GetSelIndex()), "Al");
    EXPECT_TRUE(f.db->IsRouteName("Al"));
    // The same set as for a stored route being edited: the typed route has gone straight into that
    // state.
    EXPECT_EQ(f.Enabled(), "Save New Table");
    f.Artefact("route-manager.png");
}

TEST(RouteDlg, ARefusedNameIsShownWithItsReasonAndLeavesTheList) {
    RouteManagerFixture f;
    f.Open();
    f.Press(103);
    f.TypeName("../escape");
    f.Press(101);
    ASSERT_EQ(f.boxes.size(), 1u);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The reason after the prefix is only required to be present; its wording is left open.
    EXPECT_EQ(f.boxes[0].text.rfind("Can't edit this route\n", 0), 0u) << f.boxes[0].text;
    EXPECT_GT(f.boxes[0].text.size(), std::string("Can't edit this route\n").size());
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(f.dialog->Names().GetText(), "../escape"); // kept for the mariner to correct
    EXPECT_FALSE(f.db->IsRouteName("../escape"));
}

// A route file damaged on disk is named in the list and in one box with why, once however
// often the list is shown or the route chosen; its file stays as it was.
TEST(RouteDlg, AnUnreadableRouteFileIsToldOnceWithItsReason) {
    RouteManagerFixture f;
    const std::string whole = f.directory.Read("Bravo");
    // Cutting the last 9 bytes makes the file end early while its name stays in the directory, so
    // the route can still be listed but not read.
    f.directory.Write("Bravo", whole.substr(0, whole.size() - 9));
    // A new database is made after the damage, so that nothing the earlier one may have held of
    // Bravo can stand in for the file. The assignment destroys the earlier database, which is why
    // g_routeDb is pointed at the new one before the dialog opens.
    f.db = std::make_unique<TRouteDb>(f.dictionary, f.directory.Path().c_str());
    g_routeDb = f.db.get();
    f.Open();
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].caption, "Routes");
    EXPECT_EQ(f.boxes[0].text.rfind("Route \"Bravo\" could not be read:\nRoute file corrupted\nobject stream ", 0), 0u)
        << f.boxes[0].text;
    EXPECT_NE(f.boxes[0].text.find("Bravo, byte "), std::string::npos) << f.boxes[0].text;

    // Setting the index sends no notification, so the CBN_SELCHANGE that a mariner's choice would
    // cause is sent explicitly, with 110 as the id of the combo box.
    f.dialog->Names().SetSelIndex(f.dialog->Names().FindExactString("Bravo"));
    ::SendMessage(f.dialog->GetHandle(), WM_COMMAND, MAKEWPARAM(110, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(f.Item(110)));
    f.system.PumpUntilIdle();
    f.Close();
    // A second dialog over the same database must not repeat the message either, so the count has
    // to outlast the dialog that first showed it.
    f.Open();
    EXPECT_EQ(f.boxes.size(), 1u) << "told once";
    EXPECT_EQ(f.directory.Read("Bravo"), whole.substr(0, whole.size() - 9));
}

TEST(RouteDlg, DeleteAskedDeclinedRefusedOrDone) {
    RouteManagerFixture f;
    f.Open();
    // Declined: nothing changes, no deletion message.
    f.Select("Bravo");
    // Answers the first question only. The later presses set no answer and are expected to get
    // past the question.
    f.answers = {IDNO};
    f.Press(104);
    EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{"Bravo: Do you really want to delete this route?"});
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    EXPECT_TRUE(f.db->IsRouteName("Bravo"));

    // A file that cannot be deleted: the reason, and the route still listed.
    f.boxes.clear();
    std::filesystem::remove(f.directory / "Bravo");
    // A directory with something inside it takes the place of the file under the same name, so the
    // attempt to delete it as a route file fails.
    std::filesystem::create_directory(f.directory / "Bravo");
    std::filesystem::create_directory(f.directory / "Bravo/inside");
    // Bravo is not selected again: neither the declined question nor the replaced file has touched
    // the selection.
    f.Press(104);
    EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{"Bravo: Do you really want to delete this route?",
                                                      "Route deleting...: Cannot delete the route file"}));
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));

    // Confirmed: gone from the list and the database, and said so.
    f.boxes.clear();
    f.Select("Charlie");
    f.Press(104);
    EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{"Charlie: Do you really want to delete this route?",
                                                      "Route deleting...: Route Charlie has been deleted"}));
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Alpha", "Bravo"}));
    EXPECT_FALSE(f.db->IsRouteName("Charlie"));
    EXPECT_FALSE(f.directory.Exists("Charlie"));
    // Nothing is selected after the deletion and no neighbouring route takes its place, which
    // leaves New as the only enabled button.
    EXPECT_EQ(f.dialog->Names().GetText(), "");
    EXPECT_EQ(f.Enabled(), "New");
}

TEST(RouteDlg, ShowHideAndTableGoToTheMainMap) {
    RouteManagerFixture f;
    f.Open();
    f.Select("Alpha");
    f.Press(105);
    // Showing the route swaps Show for Hide without a new selection, which is what makes the next
    // press possible.
    EXPECT_EQ(f.Enabled(), "Edit New Delete Hide Table");
    f.Press(106);
    f.Press(107);
    EXPECT_EQ(f.host->calls, (std::vector<std::string>{"show Alpha", "hide Alpha", "table Alpha"}));
    EXPECT_TRUE(f.host->shown.empty());
}

TEST(RouteDlg, DoneSavesOnlyTheMainMapsEditingRoutes) {
    RouteManagerFixture f;
    f.Open();
    f.host->EditRoute("Alpha");
    f.host->Show("Bravo");
    // Charlie is edited in another map window: not the main map's.
    TRouteHandle* other = f.db->GetRoute("Charlie");
    // The state is set directly on the route and not through the host, so the main map knows
    // nothing of this edit.
    other->route->m_state = TRoute::StateEditing;
    f.db->GetRoute("Alpha")->route->SetModified();
    f.db->ReleaseRoute("Alpha");
    // Forgets the calls made while arranging, so that the list below holds just what Done causes.
    f.host->calls.clear();

    f.Press(108);
    // Only Alpha is passed on: Bravo was merely shown and Charlie belongs to another window. The
    // saved route is shown before the map goes back to navigation.
    EXPECT_EQ(f.host->calls, (std::vector<std::string>{"show all Alpha", "navigation"}));
    EXPECT_EQ(f.db->FindHandle("Alpha")->route->m_state, TRoute::StateCompleted);
    EXPECT_EQ(other->route->m_state, TRoute::StateEditing);
    EXPECT_EQ(f.owner.notifications, std::vector<UINT>{kNotifyId});
    EXPECT_EQ(f.dialog, nullptr); // the owner deleted it
    // Matches the GetRoute above, and comes last because the checks still read Charlie's state
    // through this handle.
    f.db->ReleaseHandle(other);
}

TEST(RouteDlg, AFailedSaveIsReportedAndTheRouteStaysInEditing) {
    RouteManagerFixture f;
    f.Open();
    f.host->EditRoute("Alpha");
    TRouteHandle* alpha = f.db->FindHandle("Alpha");
    alpha->route->SetModified();
    // The stored bytes are kept to prove later that a failed save leaves the old file whole.
    const std::string stored = f.directory.Read("Alpha");
    f.host->calls.clear();

    // Done: reported, the route still editing and modified, the map and the dialog still open.
    AtomicFileFaults::Install(
        [](AtomicFileFaults::Step step) { return step != AtomicFileFaults::Step::Rename; });
    // The hook answers false for Rename alone, so the save fails at the step where the new file
    // would replace the old one.
    f.Press(108);
    ASSERT_EQ(f.boxes.size(), 1u) << testing::PrintToString(f.BoxTexts());
    EXPECT_EQ(f.boxes[0].caption, "Save route");
    EXPECT_EQ(f.boxes[0].text.rfind("Can't save this route", 0), 0u);
    EXPECT_TRUE(f.host->calls.empty());
    // Has to stop the test on failure, since the steps below go on using the dialog that Done must
    // have left open.
    ASSERT_NE(f.dialog, nullptr);
    EXPECT_TRUE(f.owner.notifications.empty());
    EXPECT_EQ(alpha->route->m_state, TRoute::StateEditing);
    EXPECT_TRUE(alpha->route->m_modified);
    EXPECT_EQ(f.directory.Read("Alpha"), stored);

    // "Save" says the same; the desktop's close reports it too and still closes.
    f.Select("Alpha");
    f.Press(102);
    EXPECT_EQ(f.boxes.size(), 2u);
    EXPECT_EQ(f.boxes[1].caption, "Save route");
    // Unlike Done, this reports the failure and still notifies the owner, while the route itself
    // stays in editing.
    f.dialog->CloseSavingRoutes();
    EXPECT_EQ(f.boxes.size(), 3u);
    EXPECT_EQ(f.boxes[2].caption, "Save route");
    EXPECT_EQ(f.owner.notifications, std::vector<UINT>{kNotifyId});
    // An empty function takes the failure away, so that the last save can succeed.
    AtomicFileFaults::Install({});
    EXPECT_EQ(alpha->route->m_state, TRoute::StateEditing);

    // Once the disk takes it again, the save goes through.
    EXPECT_TRUE(f.db->SaveRoute("Alpha"));
    EXPECT_EQ(alpha->route->m_state, TRoute::StateCompleted);
    EXPECT_FALSE(alpha->route->m_modified);
}

TEST(RouteDlg, CancelAndCloseEndWithResultTwo) {
    for (UINT message : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_COMMAND)}) {
        RouteManagerFixture f;
        f.Open();
        // Stays at -1 if the owner is never notified, which the check below would then catch.
        int result = -1;
        // Replaces the handler set by Open, because the result must be read before Close deletes
        // the dialog.
        f.owner.onNotify = [&](UINT) {
            result = f.dialog->GetResult();
            f.Close();
        };
        ::SendMessage(f.dialog->GetHandle(), message, message == WM_COMMAND ? IDCANCEL : 0, 0);
        f.system.PumpUntilIdle();
        EXPECT_EQ(result, TPVDockedDlg::kResultCancel);
        EXPECT_EQ(f.owner.notifications, std::vector<UINT>{kNotifyId});
    }
}

// The small dialogs, run modally: each acts on itself once it is set up, inside its loop.
template <class TDlg> class TDriven : public TDlg {
public:
    // The action is stored first and run later; the remaining arguments go on unchanged to the
    // constructor of the dialog under test.
    template <class... TArgs>
    explicit TDriven(std::function<void(TDriven&)> act, TArgs&&... args)
        : TDlg(std::forward<TArgs>(args)...), m_act(std::move(act)) {}
    // The base runs first, so the controls exist and hold their initial values when the action
    // reads or changes them.
    void SetupWindow() override {
        TDlg::SetupWindow();
        m_act(*this);
    }
    LRESULT Item(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        // The base class depends on the template parameter, so its members are found only through
        // this->.
        return this->SendDlgItemMessage(id, message, wParam, lParam);
    }
    // Posted, not sent: the command waits in the queue until the modal loop takes it, whereas a
    // sent one would try to end the dialog in the middle of its own setup.
    void Press(int id) { this->PostMessage(WM_COMMAND, id, 0); }

private:
    std::function<void(TDriven&)> m_act;
};

TEST(RouteChoiceDlgs, SlidersGiveDetailsFromMinusTwoToTwo) {
    RouteDialogFixture f;
    // The slider has five positions and the detail is the position less 2: position 0 gives -2,
    // the initial position 2 gives 0, and 4 gives 2.
    for (int position = 0; position < 5; ++position) {
        SCOPED_TRACE(position);
        TDriven<TShowRouteDlg> show(
            [position](auto& d) {
                EXPECT_EQ(d.Item(101, LB_GETCURSEL), 0);
                EXPECT_EQ(d.Item(111, TBM_GETPOS), 2);
                d.Item(111, TBM_SETPOS, TRUE, position);
                // Moves away from the initial first entry, so that "Bravo" below can only come
                // from this choice.
                d.Item(101, LB_SETCURSEL, 1);
                d.Press(IDOK);
            },
            f.frame, std::vector<std::string>{"Alpha", "Bravo"}, static_cast<HFONT>(*f.font));
        EXPECT_EQ(show.Execute(), IDOK);
        // Name and detail are read after Execute has returned, so the dialog must have taken them
        // from its controls by then.
        EXPECT_EQ(show.GetRouteName(), "Bravo");
        EXPECT_EQ(show.GetDetail(), position - 2);

        TDriven<TRouteDetailsDlg> details(
            [position](auto& d) {
                d.Item(111, TBM_SETPOS, TRUE, position);
                d.Press(IDOK);
            },
            f.frame, static_cast<HFONT>(*f.font));
        EXPECT_EQ(details.Execute(), IDOK);
        EXPECT_EQ(details.GetDetail(), position - 2);
    }
}

TEST(RouteChoiceDlgs, SelectRouteOffersTheFirstAndKeepsNothingOnCancel) {
    RouteDialogFixture f;
    TDriven<TSelectRouteDlg> ok([](auto& d) { d.Press(IDOK); }, f.frame,
                                std::vector<std::string>{"Alpha", "Bravo"}, static_cast<HFONT>(*f.font));
    // The action only presses OK, so the name comes from the entry the dialog selected by itself.
    EXPECT_EQ(ok.Execute(), IDOK);
    EXPECT_EQ(ok.GetRouteName(), "Alpha");
    EXPECT_EQ(f.host->placed, 1);

    TDriven<TSelectRouteDlg> cancelled([](auto& d) { d.Press(IDCANCEL); }, f.frame,
                                       std::vector<std::string>{"Alpha"}, static_cast<HFONT>(*f.font));
    EXPECT_EQ(cancelled.Execute(), IDCANCEL);
    // "Alpha" was on offer when the dialog was cancelled, yet the name stays empty, so a caller
    // cannot mistake the offer for a choice.
    EXPECT_EQ(cancelled.GetRouteName(), "");
}

} // namespace
