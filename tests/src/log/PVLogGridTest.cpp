// The logbook grid: the cell texts of each column, the columns each mask shows, and the ten type
// icons drawn from the logbook symbol font into a list view of a dialog.
#include "src/log/PVLogGrid.h"

#include "engine/pres/GdText.h"
#include "platform/owl/Dialog.h"
#include "platform/owl/GdiObject.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/windows.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventType.h"
#include "src/navigation/NaviAid.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace LogGridColumns;

// Speeds and angles are held in tenths: 123 reads as 12.3 and 3599 as 359.9. The secondary source
// is left as the constructor set it, which the tests expect to read "unknown".
std::unique_ptr<TLogEvent> Event(std::int32_t type) {
    auto event = std::make_unique<TLogEvent>(type, TTime(1797501930), "abeam the buoy");
    event->primarySource = static_cast<std::int32_t>(NVS::TalkerCode("GP"));
    event->position = {0x0A000000, 0x25000000};
    event->sog = 123;
    event->cog = 3599;
    event->heading = 5;
    event->logSpeed = 0;
    return event;
}

// Expected latitudes come from LogCoordText, so these tests check which cell holds the latitude
// and not how a coordinate is written.
std::string LatitudeOf(const TLogEvent& event) {
    char text[64] = {};
    EXPECT_TRUE(LogCoordText(event.position.lat, true, text));
    return text;
}

TEST(LogGridCells, EveryColumnsText) {
    const auto full = Event(kLogWatch);
    const std::vector<std::string> cells = LogGridCells(*full, All);
    ASSERT_EQ(cells.size(), 11u);
    EXPECT_EQ(cells[0], "Watch");
    EXPECT_FALSE(cells[1].empty()) << "the time";
    EXPECT_EQ(cells[2], "Global Positioning System (GPS)");
    EXPECT_EQ(cells[3], LatitudeOf(*full));
    EXPECT_NE(cells[4], cells[3]) << "the longitude";
    // Numbers are padded on the left to five characters, so 12.3 gets one space and 0.5 two. The
    // degree sign is the single byte B0.
    EXPECT_EQ(cells[5], " 12.3");
    EXPECT_EQ(cells[6], "359.9\xB0");
    EXPECT_EQ(cells[7], "  0.5\xB0");
    EXPECT_EQ(cells[8], "  0.0");
    EXPECT_EQ(cells[9], "unknown") << "no secondary source";
    EXPECT_EQ(cells[10], "abeam the buoy");

    // A lost position keeps its speeds and courses; missing values read "unknown".
    const auto lost = Event(kLogPositionLost);
    // The helper has overwritten the position the constructor gave this type, so the missing
    // latitude must be set again. It makes the longitude read "unknown" too.
    lost->position.lat = kLogNoPositionLat;
    // -1 means no value, whereas 0 is a real reading, as the log speed of 0.0 above shows.
    lost->cog = -1;
    lost->primarySource = -1;
    const std::vector<std::string> lostCells = LogGridCells(*lost, All);
    EXPECT_EQ(lostCells[0], "Position lost");
    EXPECT_EQ(lostCells[2], "unknown");
    EXPECT_EQ(lostCells[3], "unknown");
    EXPECT_EQ(lostCells[4], "unknown");
    EXPECT_EQ(lostCells[5], " 12.3");
    EXPECT_EQ(lostCells[6], "unknown");
}

// Position stands for two columns, so Position with Remark gives three. EventDialog drops Type and
// Remark from the eleven and leaves nine.
TEST(LogGridCells, TheMaskChoosesTheColumns) {
    const struct {
        std::uint32_t mask;
        std::vector<std::string> titles;
    } cases[] = {
        {All,
         {"Type", "Time", "Pos.by", "Latitude", "Longitude", "SOG(kn)", "COG", "Gyro", "Log", "Secondary", "Remark"}},
        {EventDialog, {"Time", "Pos.by", "Latitude", "Longitude", "SOG(kn)", "COG", "Gyro", "Log", "Secondary"}},
        {Position | Remark, {"Latitude", "Longitude", "Remark"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> titles;
        for (const TLogGridColumn& column : LogGridColumnsOf(c.mask))
            titles.push_back(column.title);
        EXPECT_EQ(titles, c.titles) << std::hex << c.mask;
        // Titles and cells must agree in number for the same mask, because a cell is placed under
        // its title by index alone.
        EXPECT_EQ(LogGridCells(*Event(kLogEvent), c.mask).size(), c.titles.size());
    }
    const auto event = Event(kLogEvent);
    // Cell indexes count the chosen columns only: the latitude is cell 3 under All but cell 0
    // here.
    EXPECT_EQ(LogGridCells(*event, Position | Remark)[0], LatitudeOf(*event));
}

// Ties the list view in the dialog template to the grid object made for it; both must use the same
// id.
constexpr int kGridId = 8201;

class PVLogGridTest : public ::testing::Test {
protected:
    PVLogGridTest() {
        // The symbol font has to be installed before a grid is made, since the icons are drawn
        // from its glyphs.
        GD_InstallSymbolFont(ZEV_SOURCE_DIR "/data");
        DialogItemSpec list;
        list.style = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL;
        list.x = 4;
        list.y = 4;
        list.cx = 300;
        list.cy = 100;
        list.id = kGridId;
        list.windowClass.text = WC_LISTVIEW;
        DialogSpec dialog;
        dialog.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
        dialog.cx = 308;
        dialog.cy = 108;
        dialog.pointSize = 8;
        dialog.faceName = "MS Sans Serif";
        dialog.items = {list};
        // The template must be installed before Make, which creates its dialog by this name.
        InstallResources(nullptr, std::move(ResourceTable().Dialog("LOGGRID", dialog)));
    }
    // The grid object is attached to the dialog before Create, so that it takes over the list view
    // the template makes. Columns need that window and so come after Create. A second call
    // replaces the dialog, so a grid reference from an earlier call must not be used after it.
    TPVLogGrid& Make(std::uint32_t mask) {
        m_dialog = std::make_unique<TDialog>(nullptr, "LOGGRID");
        m_grid = new TPVLogGrid(&m_font, m_dialog.get(), kGridId, mask, 0);
        m_dialog->Create();
        m_grid->SetupColumns();
        m_system.PumpUntilIdle();
        return *m_grid;
    }
    // The column is an index among the columns shown, so the same number can mean another column
    // under another mask.
    std::string Text(int row, int column) {
        char text[256] = {};
        m_grid->GetItemText(row, column, text, sizeof text);
        return text;
    }

    // Members are destroyed in reverse order, so the dialog goes before the font its grid was
    // given, and both go before the window system. The grid pointer owns nothing.
    TestWindowSystem m_system;
    TFont m_font{"Arial", -12};
    std::unique_ptr<TDialog> m_dialog;
    TPVLogGrid* m_grid = nullptr;
};

// Ten icons of the character height, each with black ink of its upper glyph on the 3D face, no
// two alike.
TEST_F(PVLogGridTest, TenIconsFromTheSymbolFont) {
    TPVLogGrid& grid = Make(All);
    ASSERT_NE(grid.Icons(), nullptr);
    ASSERT_EQ(ImageList_GetImageCount(grid.Icons()), kLogEventTypeCount);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(grid.Icons(), &cx, &cy);
    EXPECT_EQ(cx, grid.GetCharHeight());
    EXPECT_EQ(cy, grid.GetCharHeight());
    // Equal pictures fall together in the set: with one pair and one group of three sharing an
    // icon, ten types leave 10 - 1 - 2 = 7.
    std::set<std::vector<COLORREF>> pictures;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (int code = 0; code < kLogEventTypeCount; ++code) {
        // The image index is the event type's code, so the icons must be in the order of the type
        // table.
        ImageList_Draw(grid.Icons(), code, memory, 0, 0, ILD_NORMAL);
        std::vector<COLORREF> picture;
        int black = 0;
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) {
                picture.push_back(GetPixel(memory, x, y));
                black += picture.back() == RGB(0, 0, 0);
            }
        EXPECT_GT(black, 0) << LogEventType(code)->name;
        pictures.insert(picture);
    }
    // The old bitmap goes back first, since a bitmap still selected into a DC must not be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // Types that share their glyphs share their icon: finish and position lost, and interrupt,
    // continue and sensor changed.
    EXPECT_EQ(pictures.size(), 7u);
}

TEST_F(PVLogGridTest, RowsCarryTheCellsUnderTheirColumns) {
    TPVLogGrid& grid = Make(All);
    // Each event is destroyed at the end of its statement, so a row must keep its texts and icon
    // without the event. Both go in at row 0, which pushes the first one down to row 1.
    grid.AddEvent(Event(kLogEvent).get(), 0);
    grid.AddEvent(Event(kLogManOverBoard).get(), 0);
    ASSERT_EQ(grid.GetItemCount(), 2);
    EXPECT_EQ(Text(0, 0), "Man over board");
    EXPECT_EQ(Text(1, 0), "Event");
    EXPECT_EQ(Text(1, 5), " 12.3");
    EXPECT_EQ(Text(1, 10), "abeam the buoy");
    TListWindItem item;
    item.SetIndex(0);
    // The mask asks for the image only, so no text buffer is needed.
    item.mask = LVIF_IMAGE;
    ASSERT_TRUE(grid.GetItem(item));
    EXPECT_EQ(item.GetImageIndex(), kLogManOverBoard);

    // The log event dialog's row starts with the time.
    TPVLogGrid& one = Make(EventDialog);
    // The earlier grid went with its dialog, and Text now reads the new one. Without the Type
    // column everything moves one to the left: latitude is column 2 and the secondary source
    // column 8.
    const auto event = Event(kLogEvent);
    one.AddEvent(event.get(), 0);
    EXPECT_EQ(Text(0, 0), LogGridCells(*event, EventDialog)[0]);
    EXPECT_EQ(Text(0, 2), LatitudeOf(*event));
    EXPECT_EQ(Text(0, 8), "unknown");
}

} // namespace
