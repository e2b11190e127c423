// The mariner object properties dialog in its docked zone, driven as a mariner drives it: what
// a new and an existing object show, the class and geometry fixed once chosen, what Done stores
// (and removes), the results of the buttons, and what a refused edit leaves.
#include "src/mob/GeoObjDlg.h"

#include "platform/display/Inject.h"
#include "platform/win32/controls/PositionEntry.h"
#include "platform/win32/dialogs/MessageBox.h"
#include "platform/win32/resources/ResourceTable.h"
#include "src/zev/MapWindowCore.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/mob/MarinerDrawingFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <memory>
#include <vector>

using namespace MarinerFixtures;
using namespace MarinerDrawingFixture;

namespace {

namespace Classes = MarinerClasses;
// The command the dialog's host sends to the handler for each answer; the result itself is read
// from the host.
constexpr UINT kCommandId = 8999;

// Stands for the editing object's handler window: records the commands and each result.
class TRecordingHandler : public TWindow {
public:
    TRecordingHandler() : TWindow(nullptr, "Handler") {}
    LRESULT EvCommand(UINT id, HWND control, UINT code) override {
        // The host's notice arrives like a menu command, with no control and code 0. Everything
        // else goes on to the base class.
        if (control == nullptr && code == 0) {
            // The result is read while the command is being handled, since the host holds just one
            // and a later button changes it. Entry i of results therefore belongs to entry i of
            // commands while a host is set.
            commands.push_back(id);
            if (host)
                results.push_back(host->GetResult());
            return 0;
        }
        return TWindow::EvCommand(id, control, code);
    }
    std::vector<UINT> commands;
    std::vector<int> results;
    // Set by Open and reset to null by Close, so a command arriving without a dialog is recorded
    // without a result.
    TGeoObjPropertiesDlg* host = nullptr;
};

// Made as a local variable in each test, so its destructor closes the dialog and removes the hook
// even when a failed ASSERT leaves the test early.
struct DialogFixture : LayoutFixture {
    DialogFixture() {
        // The dialog's template has to be installed before Open, which creates the dialog from it.
        ResourceTable table;
        table.Dialog(TGeoObjDlg::kTemplateId, TGeoObjDlg::Template());
        InstallResources(nullptr, std::move(table));
        // Messages are recorded and answered with OK at once, so no box waits for a user who is
        // not there.
        SetMessageBoxHook([this](const MessageBoxRecord& box) {
            boxes.push_back(box.text);
            return IDOK;
        });
    }
    ~DialogFixture() {
        // The dialog was given the map, the handler and the font, which are members destroyed
        // after this body, so it has to go first. The hook captures this and is cleared for the
        // same reason.
        Close();
        SetMessageBoxHook({});
    }

    void Open(TGeoObject* object, bool existing, const GeoPoint* position = nullptr) {
        host = new TGeoObjPropertiesDlg(layout, &map, object, position, existing, &handler, kCommandId, font);
        // Set before Create, so a command sent while the dialog is being built would be recorded
        // with its result as well.
        handler.host = host;
        host->Create();
        system.PumpUntilIdle();
    }
    void Close() {
        // Deleting null does nothing, so a test may close the dialog itself and the destructor can
        // call this again.
        delete host;
        host = nullptr;
        handler.host = nullptr;
    }
    // Valid only between Open and Close, as are the helpers built on it: host is dereferenced
    // without a check.
    TGeoObjDlg& Dlg() const { return *host->GetHostedDialog(); }
    HWND Item(int id) const { return Dlg().GetDlgItem(id); }
    std::string Text(int id) const {
        char text[300] = {};
        ::GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
    void Click(int id) {
        RECT rect{};
        ::GetWindowRect(Item(id), &rect);
        // A real click at the centre of the control, in screen coordinates. A disabled control
        // therefore ignores it, which a message sent straight to the button would not prove.
        Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        system.PumpUntilIdle();
    }
    void TypeInto(int id, const std::string& text) {
        ::SetFocus(Item(id));
        Inject::KeyPress(VK_END);
        // With the caret at the end, one Backspace per character empties the field; the length is
        // read once, before the first one. An empty text then just clears the field.
        for (std::size_t i = Text(id).size(); i > 0; --i)
            Inject::KeyPress(VK_BACK);
        Inject::Text(text);
        system.PumpUntilIdle();
    }
    // The class as a mariner picks it from the list: the selection and the list's notice.
    void ChooseClass(int index) {
        // CB_SETCURSEL does not notify the parent window, so the selection change has to be sent
        // separately or the dialog would not learn of the choice.
        HWND combo = Item(TGeoObjDlg::kClassId);
        ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessage(Dlg().GetHandle(), WM_COMMAND, MAKEWPARAM(TGeoObjDlg::kClassId, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo));
        system.PumpUntilIdle();
    }
    // Keeps the order of the ids given, so an expected list has to follow the order of kControls.
    std::vector<int> EnabledOf(std::initializer_list<int> ids) const {
        std::vector<int> out;
        for (int id : ids)
            if (Enabled(id))
                out.push_back(id);
        return out;
    }

    TFont font{"Arial", -13};
    TMarinerWorld world;
    // The first value is the scale that a new object's minimum field is expected to show as its
    // default.
    TMapWindowCore map{50000, Deg(38.96, -76.46), 5, 0.0f, GeoPoint{}, nullptr};
    TRecordingHandler handler;
    TGeoObjPropertiesDlg* host = nullptr;
    std::vector<std::string> boxes;
};

constexpr std::initializer_list<int> kControls = {
    TGeoObjDlg::kClassId,    TGeoObjDlg::kNoneId,     TGeoObjDlg::kAreaId,      TGeoObjDlg::kLineId,
    TGeoObjDlg::kPointId,    TGeoObjDlg::kLatitudeId, TGeoObjDlg::kLongitudeId, TGeoObjDlg::kRemarkId,
};

// Gives -1 both for a missing attribute and for one shorter than four bytes. The length is written
// only if the attribute exists, so callers set it beforehand.
std::int32_t Int32Of(TGeoObject& object, std::uint32_t code, std::int32_t* length = nullptr) {
    TGeoAttribute* attribute = object.FindAttribute(code);
    std::int32_t value = -1;
    if (attribute) {
        if (length)
            *length = attribute->GetLength();
        // Copying four bytes from a shorter value would read past its end.
        if (attribute->GetLength() >= 4)
            std::memcpy(&value, attribute->GetValue(), 4);
        // A found attribute has to be given back to the object, after its value has been copied.
        object.ReleaseAttribute(attribute);
    }
    return value;
}

TEST(GeoObjDlg, ANewObjectIsBuiltClassFirstThenGeometry) {
    DialogFixture f;
    // Class -1 and no geometry: nothing is chosen yet, so only the class list is enabled and it
    // has no selection.
    TGeoObject* object = f.world.Loose(-1, Classes::GeometryNone, {});
    f.Open(object, false);
    EXPECT_EQ(f.EnabledOf(kControls), std::vector<int>{TGeoObjDlg::kClassId});
    EXPECT_EQ(f.Dlg().SendDlgItemMessage(TGeoObjDlg::kClassId, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(f.Dlg().SendDlgItemMessage(TGeoObjDlg::kClassId, CB_GETCOUNT), 8);
    EXPECT_EQ(f.Text(TGeoObjDlg::kScaleMinId), "50000") << "the map's scale";
    EXPECT_EQ(f.Text(TGeoObjDlg::kScaleMaxId), "");
    EXPECT_FALSE(f.host->IsReady());
    EXPECT_FALSE(::IsWindowVisible(f.Item(TGeoObjDlg::kAddAttributeId)));

    f.Click(TGeoObjDlg::kPointId); // disabled: nothing happens
    EXPECT_EQ(object->Metrics().GetType(), Classes::GeometryNone);

    f.ChooseClass(2); // "Mariner's Note": points only
    EXPECT_EQ(object->GetClass(), 2);
    // The choice has closed the class list and opened just the geometry this class allows. With
    // the geometry still missing, the object is not ready.
    EXPECT_EQ(f.EnabledOf(kControls), std::vector<int>{TGeoObjDlg::kPointId});
    EXPECT_FALSE(f.host->IsReady());

    f.Click(TGeoObjDlg::kPointId);
    EXPECT_EQ(object->Metrics().GetType(), Classes::GeometryPoint);
    // The geometry is now fixed too, and the position and remark fields open in its place.
    EXPECT_EQ(f.EnabledOf(kControls),
              (std::vector<int>{TGeoObjDlg::kLatitudeId, TGeoObjDlg::kLongitudeId, TGeoObjDlg::kRemarkId}));
    EXPECT_EQ(::SendMessage(f.Item(TGeoObjDlg::kPointId), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(f.host->IsReady());
    EXPECT_TRUE(f.handler.commands.empty()) << "choices send nothing";
    EXPECT_TRUE(f.boxes.empty());
    // The folder has to exist before the screenshot is written; creating one that is already there
    // is no error.
    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    EXPECT_TRUE(f.system.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/mariner-properties-dialog.png"));
    object->Release();
}

TEST(GeoObjDlg, AnExistingObjectShowsItsClassFixedAndTheGeometriesItAllows) {
    DialogFixture f;
    TGeoObject* object = f.world.Loose(1, Classes::GeometryArea, {Deg(1, 1), Deg(1, 2), Deg(2, 2), Deg(1, 1)},
                                       {{TGeoAttribute::CodeScaleMaximum, Int32Bytes(10000)},
                                        {TGeoAttribute::CodeRemark, "Moorings"}});
    const GeoPoint typed = Deg(38.5, -76.25);
    f.Open(object, true, &typed);
    EXPECT_EQ(f.Dlg().SendDlgItemMessage(TGeoObjDlg::kClassId, CB_GETCURSEL), 1);
    // The class list is disabled, but all three geometries can still be picked. The remark field
    // is disabled as well, although its text is shown.
    EXPECT_EQ(f.EnabledOf(kControls), (std::vector<int>{TGeoObjDlg::kAreaId, TGeoObjDlg::kLineId, TGeoObjDlg::kPointId,
                                                        TGeoObjDlg::kLatitudeId, TGeoObjDlg::kLongitudeId}));
    EXPECT_EQ(::SendMessage(f.Item(TGeoObjDlg::kAreaId), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(f.Text(TGeoObjDlg::kScaleMinId), "") << "a limit is shown: no default";
    EXPECT_EQ(f.Text(TGeoObjDlg::kScaleMaxId), "10000");
    EXPECT_EQ(f.Text(TGeoObjDlg::kRemarkId), "Moorings");
    std::int32_t lat = 0;
    ASSERT_NE(f.Dlg().SendDlgItemMessage(TGeoObjDlg::kLatitudeId, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&lat)), 0);
    EXPECT_EQ(lat, typed.lat);
    // A position handed to Open only fills the fields. It must not count as an entry, so the
    // host's own position still reads 0.
    EXPECT_FALSE(f.host->HasPositionEntry()) << "shown, not typed";
    EXPECT_EQ(f.host->GetPosition().lat, 0);
    object->Release();
}

TEST(GeoObjDlg, DoneStoresTheLimitsAndRemarkAndAnEmptyFieldRemovesThem) {
    DialogFixture f;
    // Starts with a stored maximum of 2000, so that emptying its field has something to remove.
    TGeoObject* object = f.world.Loose(0, Classes::GeometryPoint, {},
                                       {{TGeoAttribute::CodeScaleMaximum, Int32Bytes(2000)}});
    f.Open(object, false);
    f.TypeInto(TGeoObjDlg::kScaleMinId, "50000");
    f.TypeInto(TGeoObjDlg::kScaleMaxId, "");
    f.TypeInto(TGeoObjDlg::kRemarkId, "Rocks awash");
    f.Click(TGeoObjDlg::kDoneId);
    EXPECT_EQ(f.handler.commands, std::vector<UINT>{kCommandId});
    EXPECT_EQ(f.handler.results, std::vector<int>{TGeoObjDlg::kResultDone});
    std::int32_t length = 0;
    EXPECT_EQ(Int32Of(*object, TGeoAttribute::CodeScaleMinimum, &length), 50000);
    EXPECT_EQ(length, 4);
    // Null means there is no attribute, so nothing has to be released here.
    EXPECT_EQ(object->FindAttribute(TGeoAttribute::CodeScaleMaximum), nullptr);
    EXPECT_EQ(MarinerRemarkText(*object), "Rocks awash");

    // Unparsable and non-positive numbers keep what is stored; empty fields remove it.
    const struct {
        const char* minimum;
        const char* remark;
        // The value after Done, with -1 standing for no attribute, as Int32Of returns it.
        std::int32_t stored;
        const char* storedRemark;
    } cases[] = {
        {"5O000", "Rocks awash", 50000, "Rocks awash"},
        {"0", "Rocks awash", 50000, "Rocks awash"},
        {"-7", "Rocks awash", 50000, "Rocks awash"},
        {" 25000 ", "Rocks", 25000, "Rocks"},
        {"", "", -1, ""},
    };
    // The cases build on each other: the first three must keep the 50000 stored above, the fourth
    // replaces it with 25000 despite the spaces around it, and the last removes both attributes.
    for (const auto& c : cases) {
        f.TypeInto(TGeoObjDlg::kScaleMinId, c.minimum);
        f.TypeInto(TGeoObjDlg::kRemarkId, c.remark);
        f.Click(TGeoObjDlg::kDoneId);
        EXPECT_EQ(Int32Of(*object, TGeoAttribute::CodeScaleMinimum), c.stored) << c.minimum;
        EXPECT_EQ(MarinerRemarkText(*object), c.storedRemark) << c.minimum;
    }
    // Empty fields remove the attributes altogether and do not leave them stored with an empty
    // value.
    EXPECT_EQ(object->AttributeCount(), 0);
    object->Release();
}

TEST(GeoObjDlg, AShortScaleValueFromAFileIsReplacedByFourBytes) {
    DialogFixture f;
    f.world.Add(1, Classes::GeometryPoint, {Deg(1, 1)}, {{TGeoAttribute::CodeScaleMinimum, std::string("\x10\x27", 2)}});
    // The set read back from its file by a second database over the directory.
    DatabaseHolder reader(TMarinerDatabase::Create("MarinersDb", f.world.Directory().c_str()));
    TGeoDataSet* dataSet = reader->GetDataSet("Marks");
    ASSERT_NE(dataSet, nullptr);
    TGeoDataSet::TIterator walk(dataSet);
    TGeoObject* object = walk.Next();
    ASSERT_NE(object, nullptr);
    // The iterator lives until the end of the test, so it is detached from the set before Done
    // edits the object and before the set is released.
    walk.Attach(nullptr);
    f.Open(object, true);
    EXPECT_EQ(f.Text(TGeoObjDlg::kScaleMinId), "0") << "2 bytes: no limit";
    f.TypeInto(TGeoObjDlg::kScaleMinId, "20000");
    f.Click(TGeoObjDlg::kDoneId);
    std::int32_t length = 0;
    EXPECT_EQ(Int32Of(*object, TGeoAttribute::CodeScaleMinimum, &length), 20000);
    EXPECT_EQ(length, 4);
    // The dialog was opened on this object, so it goes first, then the object, and the set they
    // came from last.
    f.Close();
    object->Release();
    reader->ReleaseDataSet(dataSet);
}

TEST(GeoObjDlg, OkCancelAndClosingGiveTheirResultsAndLeaveTheObject) {
    DialogFixture f;
    TGeoObject* object = f.world.Loose(3, Classes::GeometryPoint, {Deg(1, 1)});
    f.Open(object, true);
    f.TypeInto(TGeoObjDlg::kScaleMinId, "7000");
    // The three answers follow one another on the same open dialog, which works because the dialog
    // reports an answer without closing itself. Closing the window counts as Cancel.
    f.Click(IDOK);
    f.Click(TGeoObjDlg::kCancelId);
    ::SendMessage(f.Dlg().GetHandle(), WM_CLOSE, 0, 0);
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.handler.results, (std::vector<int>{TGeoObjDlg::kResultOk, TGeoObjDlg::kResultCancel,
                                                   TGeoObjDlg::kResultCancel}));
    EXPECT_EQ(f.handler.commands.size(), 3u);
    EXPECT_NE(f.host->GetHostedDialog()->GetHandle(), nullptr) << "the editing object ends the dialog";
    // The 7000 typed before OK has to be missing from the object.
    EXPECT_EQ(object->AttributeCount(), 0) << "only Done stores";
    object->Release();
}

TEST(GeoObjDlg, AnEditRefusedByTheSetsLockChangesNothingAndNamesTheSet) {
    DialogFixture f;
    TGeoObject* object = f.world.Loose(-1, Classes::GeometryNone, {});
    f.Open(object, false);
    // Another thread holds the set's write lock until told.
    std::atomic<bool> release{false}, held{false};
    std::thread other([&] {
        // The lock lasts as long as this bracket, so the thread stays in the loop until the
        // dialog's attempt is over.
        TGeoDataSet::TEditBracket edit(f.world.Set());
        held = true;
        while (!release)
            std::this_thread::yield();
    });
    // Without this wait the class could be chosen before the other thread has the lock, and the
    // edit would succeed.
    while (!held)
        std::this_thread::yield();
    // The attempt has to give up by itself: release is set only after this call returns, so
    // waiting for the lock here would hang the test.
    f.ChooseClass(0);
    release = true;
    // Joined before the checks, because a failed ASSERT would leave the test with the thread still
    // joinable, and destroying it then ends the program.
    other.join();
    EXPECT_EQ(object->GetClass(), -1);
    EXPECT_TRUE(f.Enabled(TGeoObjDlg::kClassId)) << "still to be chosen";
    // The message is indexed on the next line, so the test stops here if none was recorded.
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_NE(f.boxes[0].find("\"Marks\""), std::string::npos) << f.boxes[0];
    object->Release();
}

} // namespace
