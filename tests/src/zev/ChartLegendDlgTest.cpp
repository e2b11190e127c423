// The chart legend docked at the bottom of a headless layout: which static shows which field
// (the template's text where a field is missing, the quality rating and the compilation scale
// crossed), the legend of the harbour cell's chart information as a picture, and how the
// dialog ends ("Done" leaves the window to its owner, Cancel and closing destroy it first).
#include "src/zev/ChartLegendDlg.h"

#include "engine/chart/Pv50Db.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbQuery.h"
#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "src/ZevResources.h"
#include "src/zev/MapPickLegend.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/zev/ChartPresentation.h"
#include "tests/support/SharedData.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

namespace {

// Passed to the dialog as its notification and listed in the owner's response table; the two must
// agree or the owner never hears that the dialog ended.
constexpr UINT kNotifyId = 2004;

// The owner: records each notification with whether the dialog's window was still there, and
// deletes the host as the desktop does.
class TLegendOwner : public TWindow {
public:
    TLegendOwner() : TWindow(nullptr, "Owner") {}
    // The window is checked before the delete, which would destroy it. The exchange clears the
    // pointer first, so neither a second notification nor the fixture's destructor deletes the
    // host again.
    void CmLegendEnded() {
        ++notifications;
        windowAtNotification = open != nullptr && ::IsWindow(dialogWindow);
        delete std::exchange(open, nullptr);
    }
    // Owned: deleted on notification, or by the fixture if the dialog is still open at the end.
    TLegendDialog* open = nullptr;
    // Kept apart from the host so that a test can still ask whether the window exists after the
    // host is deleted.
    HWND dialogWindow = nullptr;
    int notifications = 0;
    bool windowAtNotification = false;
    DECLARE_RESPONSE_TABLE(TLegendOwner);
};

DEFINE_RESPONSE_TABLE1(TLegendOwner, TWindow)
EV_COMMAND(kNotifyId, CmLegendEnded), END_RESPONSE_TABLE;

// Sets up what the dialog needs, palette, resources and font, on top of the headless layout, and
// reads its controls back through the window handle.
struct LegendFixture : LayoutFixture {
    LegendFixture() {
        InitPalette(ZEV_SOURCE_DIR "/data");
        InstallZevResources();
        LOGFONT logFont{};
        // A negative height asks for the character height, here 13 pixels, rather than the cell
        // height.
        logFont.lfHeight = -13;
        std::strcpy(logFont.lfFaceName, "Arial");
        font = CreateFontIndirect(&logFont);
    }
    ~LegendFixture() {
        // The host goes first because it was given the address of the font, and the palette goes
        // last. After a notification the pointer is null and the delete does nothing.
        delete owner.open;
        DeleteObject(font);
        DonePalette();
    }
    // Opens the dialog and returns it. The tests hand the legend over as a raw pointer and do not
    // delete it afterwards.
    PVChartLegendDlg& Open(ChartLegend* legend) {
        owner.open = new TLegendDialog(layout, legend, &font, &owner, kNotifyId);
        owner.open->Create();
        // Pending messages are handled before the handle is stored and the controls are read.
        system.PumpUntilIdle();
        owner.dialogWindow = owner.open->GetHostedDialog()->GetHandle();
        return *owner.open->GetHostedDialog();
    }
    std::string Text(int id) const {
        // Larger than the 254 characters the dialog shows at most, so a cut seen by a test comes
        // from the dialog and not from this buffer.
        char text[300] = "";
        ::GetDlgItemTextA(owner.dialogWindow, id, text, sizeof text);
        return text;
    }
    // The label in front of a value's static.
    std::string LabelOf(int id) const {
        // GW_HWNDPREV gives the sibling just before the value, which follows the order of the
        // controls in the template. Putting another control between a label and its value would
        // break this lookup.
        char text[64] = "";
        ::GetWindowTextA(::GetWindow(::GetDlgItem(owner.dialogWindow, id), GW_HWNDPREV), text, sizeof text);
        return text;
    }

    HFONT font = nullptr;
    TLegendOwner owner;
};

TEST(ChartLegendDlg, MissingFieldsKeepTheTemplatesTexts) {
    LegendFixture f;
    auto* legend = new ChartLegend;
    (*legend)[ChartLegend::DepthUnits] = "Fathoms";
    (*legend)[ChartLegend::DisplayScale] = "24000";
    f.Open(legend);
    // Two fields were set and the other eleven show the template's own text. The leading space of
    // " Not defined" belongs to that text and is compared too.
    const std::pair<int, const char*> shown[] = {
        {7200, "Fathoms"}, {7201, "Unknown"}, {7202, " Not defined"}, {7203, "Not defined"},
        {7210, "UNKNOWN"}, {7211, "UNKNOWN"}, {7212, "Unknown"},      {7213, "Not defined"},
        {7214, "Unknown"}, {7220, "24000"},   {7221, "MERCATOR"},     {7222, "NO"},
        {7223, "NO"},
    };
    for (const auto& [id, text] : shown)
        EXPECT_EQ(f.Text(id), text) << id;
}

TEST(ChartLegendDlg, EachFieldBesideItsLabelWithRatingAndScaleCrossed) {
    LegendFixture f;
    auto* legend = new ChartLegend;
    // Each field carries its own index, so a value that lands in the wrong control is recognised
    // by its number.
    for (std::size_t field = 0; field < ChartLegend::kFields; ++field)
        legend->Fields[field] = "field " + std::to_string(field);
    legend->Fields[ChartLegend::Source] = std::string(300, 's'); // cut to the limit with its terminator
    f.Open(legend);
    // Fields 7 and 8 are the crossed pair: 7 goes to control 7214 and 8 to 7213. Field 6, the
    // source, is checked separately below because its text is cut.
    const struct {
        int id;
        const char* text;
        const char* label;
    } rows[] = {
        {7200, "field 0", "Depth in"},         {7201, "field 1", "Height in"},
        {7202, "field 2", "Sound.Datum:"},     {7203, "field 3", "Horiz.Datum:"},
        {7210, "field 4", "Production Date:"}, {7211, "field 5", "Last Update:"},
        {7214, "field 7", "Quality Rating:"},  {7213, "field 8", "Scale  1:"},
        {7220, "field 9", "Scale 1:"},         {7221, "field 10", "Projection:"},
        {7222, "field 11", "Safe Cont.:"},     {7223, "field 12", "Safe Depth:"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(f.Text(row.id), row.text) << row.id;
        EXPECT_EQ(f.LabelOf(row.id), row.label) << row.id;
    }
    // The limit is 255 bytes with the terminator, which leaves 254 of the 300 characters.
    EXPECT_EQ(f.Text(7212), std::string(254, 's'));
}

// The legend of a NOAA harbour cell in the desktop's dialog font (the application's LARGE font by
// default): no value loses its end.
TEST(ChartLegendDlg, LongValuesShowWholeInTheDesktopsDialogFont) {
    LegendFixture f;
    // The font is replaced before Open, which passes its address to the dialog. The fixture's
    // destructor then deletes the new one.
    DeleteObject(f.font);
    LOGFONT large{};
    large.lfHeight = -16;
    large.lfWeight = FW_BOLD;
    std::strcpy(large.lfFaceName, "Arial");
    f.font = CreateFontIndirect(&large);
    auto* legend = new ChartLegend;
    (*legend)[ChartLegend::SoundingDatum] = "Mean lower low water";
    (*legend)[ChartLegend::HorizontalDatum] = "WGS 84";
    (*legend)[ChartLegend::Source] = "US,US,graph,Chart 12281";
    (*legend)[ChartLegend::QualityRating] = "zone of confidence B";
    f.Open(legend);
    // Covers the controls without a value as well, so the template's texts must also fit in this
    // font.
    for (const int id : PVChartLegendDlg::kFieldIds) {
        HWND control = ::GetDlgItem(f.owner.dialogWindow, id);
        const std::string text = f.Text(id);
        HDC dc = ::GetDC(control);
        // A fresh device context does not carry the control's font, so it is selected first;
        // otherwise the width would be measured in a different font.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessage(control, WM_GETFONT, 0, 0)));
        SIZE extent{};
        ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(control, dc);
        // A client rectangle starts at 0, so its right edge is the width available to the text on
        // one line.
        RECT client{};
        ::GetClientRect(control, &client);
        EXPECT_LE(extent.cx, client.right) << "\"" << text << "\" in " << f.LabelOf(id);
    }
}

TEST(ChartLegendDlg, TheHarbourCellsLegendDocksAtTheBottom) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
    // The record is read first: the chart's presentation brings a screen of its own.
    auto legend = std::make_unique<ChartLegend>();
    {
        // The block ends the presentation, database and query before the fixture below builds its
        // own screen. Only the filled legend outlives it.
        TChartPresentation chart(400, 300);
        ASSERT_NE(chart.Dictionary(), nullptr);
        auto db = TPv50Db::Create(*chart.Dictionary(), charts.Root, 0);
        ASSERT_FALSE(db.IsError()) << db.ErrorMessage();
        // The formula holds the address of this variable, so it has to stay alive while the query
        // runs.
        std::uint32_t classCode = kChartInformationClass;
        TChartQueryFormula formula;
        formula.ClassCount = 1;
        formula.Classes = &classCode;
        TGdbQuery query(*db.Value());
        query.open(std::vector<std::string>{"US5MD1MC"}, &formula);
        const TGdbObject* meta = query.next();
        ASSERT_NE(meta, nullptr);
        // The scale is passed in by the caller rather than read from the object; it is the 12000
        // expected in control 7220 below.
        FillChartLegend(*meta, 12000, *legend);
    }
    LegendFixture f;
    // Copied before release() gives the legend to the dialog, so that the comparison does not
    // depend on the dialog's object.
    const ChartLegend expected = *legend;
    PVChartLegendDlg& dialog = f.Open(legend.release());
    // A field the cell lacks is compared with the text shown in its own control, so the loop
    // checks the fields that have a value.
    for (std::size_t field = 0; field < ChartLegend::kFields; ++field)
        EXPECT_EQ(f.Text(PVChartLegendDlg::kFieldIds[field]),
                  expected.Fields[field].value_or(f.Text(PVChartLegendDlg::kFieldIds[field])))
            << field;
    EXPECT_EQ(f.Text(7220), "12000");

    // Docked along the whole bottom of the layout, the dialog at the zone's top.
    const TRect frame = f.frame->GetWindowRect();
    const TRect zone = f.owner.open->GetWindowRect();
    // The zone shares its left, right and bottom edges with the frame, so it spans the full width.
    EXPECT_EQ(zone.bottom, frame.bottom);
    EXPECT_EQ(zone.left, frame.left);
    EXPECT_EQ(zone.right, frame.right);
    EXPECT_GE(dialog.GetWindowRect().top, zone.top);

    // The screenshot needs its directory; creating one that already exists is no error.
    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    EXPECT_TRUE(f.system.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/chart-legend.png"));
}

TEST(ChartLegendDlg, DoneLeavesTheWindowToTheOwnerCancelAndCloseDestroyItFirst) {
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        // True for Done alone, where the owner's delete removes the window. In the other two cases
        // it is already gone when the owner is told.
        bool windowAtNotification;
    } cases[] = {
        {"Done", WM_COMMAND, PVChartLegendDlg::kDoneId, true},
        {"Cancel", WM_COMMAND, IDCANCEL, false},
        {"closing", WM_CLOSE, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so the notification count starts at zero and the dialog is
        // open again.
        LegendFixture f;
        f.Open(new ChartLegend);
        ::SendMessageA(f.owner.dialogWindow, c.message, c.wParam, 0);
        // Runs whatever the message left in the queue, so that the notification has arrived before
        // it is counted.
        f.system.PumpUntilIdle();
        EXPECT_EQ(f.owner.notifications, 1);
        EXPECT_EQ(f.owner.windowAtNotification, c.windowAtNotification);
        EXPECT_EQ(f.owner.open, nullptr) << "the owner deleted the host";
        EXPECT_FALSE(::IsWindow(f.owner.dialogWindow));
    }
}

TEST(ChartLegendDlg, DoneClickedWithoutAnOwnerEndsTheDialog) {
    LegendFixture f;
    // Neither a legend nor an owner is given. The dialog must still open with its controls and end
    // without anyone to notify.
    auto* zone = new TLegendDialog(f.layout, nullptr, &f.font, nullptr, kNotifyId);
    zone->Create();
    f.system.PumpUntilIdle();
    HWND window = zone->GetHostedDialog()->GetHandle();
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_EQ(::GetDlgItem(window, 7200) != nullptr, true);
    ::SendMessageA(window, WM_COMMAND, PVChartLegendDlg::kDoneId, 0);
    f.system.PumpUntilIdle();
    // With no owner to delete the host, Done itself has to lead to the window's destruction.
    EXPECT_FALSE(::IsWindow(window));
    // The host object outlives its dialog window, and here the test is the one that deletes it.
    delete zone;
}

} // namespace
