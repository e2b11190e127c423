/*
 * Builds a small dialog with one report-style list view from a template held in memory, attaches a
 * TPVGrid to it and drives the grid by calls, injected clicks and keys. The fixture installs the
 * template, constructs the dialog and the grid, and only then creates the windows; rows come later
 * from Fill. Results are read back as row numbers, as counted paint messages and as palette
 * indices taken from the test screen, so the tests see what was really drawn. Input and
 * invalidation are followed by pumping until idle, because their effects arrive as messages.
 */
#include "src/framework/PVGrid.h"

#include "platform/display/Inject.h"
#include "platform/owl/Dialog.h"
#include "platform/owl/GdiObject.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kGridId = 300;

// Must run before the dialog is created, since the dialog finds its template under the name
// ROUTETABLE. LVS_REPORT is needed for the columns that Fill adds.
void InstallRouteTable() {
    DialogItemSpec list;
    list.style = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL;
    list.x = 4;
    list.y = 4;
    list.cx = 200;
    list.cy = 100;
    list.id = kGridId;
    list.windowClass.text = WC_LISTVIEW;
    DialogSpec dialog;
    dialog.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    dialog.x = 10;
    dialog.y = 10;
    // In dialog units, 4 + 200 + 4 = 208 and 4 + 100 + 4 = 108: the list keeps a margin of four on
    // each side.
    dialog.cx = 208;
    dialog.cy = 108;
    dialog.pointSize = 8;
    dialog.faceName = "MS Sans Serif";
    dialog.items = {list};
    InstallResources(nullptr, std::move(ResourceTable().Dialog("ROUTETABLE", dialog)));
}

// The window system is declared first and so destroyed last; the destructor's body deletes the
// dialog while the system and the font still exist. The grid goes with the dialog, its parent.
struct GridFixture {
    TestWindowSystem system;
    TFont font{"Arial", -12};
    TDialog* dialog;
    TPVGrid* grid;
    GridFixture() {
        InstallRouteTable();
        dialog = new TDialog(nullptr, "ROUTETABLE");
        // Constructed before the dialog is created, so that the grid object takes over the
        // template's control with the same id instead of making a window of its own.
        grid = new TPVGrid(&font, dialog, kGridId, 0);
        dialog->Create();
        system.PumpUntilIdle();
    }
    ~GridFixture() { delete dialog; }
    // Adds the three columns on each call, so it is meant to be called once per fixture.
    void Fill(int rows) {
        const char* titles[] = {"WP", "Latitude", "Longitude"};
        // The columns start at 0, 60 and 120 pixels, which puts x = 150 of the click test in the
        // third one.
        const int widths[] = {60, 60, 80};
        for (int i = 0; i < 3; ++i)
            grid->InsertColumn(i, TListWindColumn(titles[i], widths[i], TListWindColumn::Left, i));
        for (int row = 0; row < rows; ++row) {
            TListWindItem item(("WP " + std::to_string(row + 1)).c_str());
            grid->InsertItem(item);
            grid->SetItemText(row, 1, "53 17.364 N");
            grid->SetItemText(row, 2, "002 34.345 W");
        }
        // Finishes the painting here, so that a later paint count or pixel reading does not pick
        // up what filling caused.
        system.PumpUntilIdle();
    }
    TPoint ScreenPoint(int x, int y) const {
        POINT point{x, y};
        ClientToScreen(grid->GetHandle(), &point);
        return point;
    }
    TRect RowRect(int row) const {
        TRect rect;
        EXPECT_TRUE(grid->GetItemRect(row, &rect, LVIR_BOUNDS));
        return rect;
    }
    // The palette indices of the grid's client area.
    std::vector<int> Pixels() const {
        // Row by row from the top left, right and bottom edges excluded. Two results can be
        // compared as long as the client size is the same.
        const TRect client = grid->GetClientRect();
        std::vector<int> pixels;
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x) {
                const TPoint at = ScreenPoint(x, y);
                pixels.push_back(system.PixelAt(at.x, at.y));
            }
        return pixels;
    }
};

} // namespace

TEST(PVGrid, AnEmptyListHasNoRow) {
    GridFixture f;
    EXPECT_GT(f.grid->GetCharWidth(), 0);
    EXPECT_GT(f.grid->GetCharHeight(), f.grid->GetCharWidth());
    EXPECT_EQ(f.grid->FirstRow(), -1);
    EXPECT_EQ(f.grid->LastRow(), -1);
    EXPECT_EQ(f.grid->NextRow(), -1);
    EXPECT_EQ(f.grid->PrevRow(), -1);
    EXPECT_EQ(f.grid->SetCurrentRow(3), -1);
    const std::vector<int> before = f.Pixels();
    // With a null argument the mark is drawn straight to the screen, so the pixels can be compared
    // without pumping.
    f.grid->PaintCurrentRow(nullptr);
    EXPECT_EQ(f.Pixels(), before) << "nothing is marked";
}

TEST(PVGrid, RowsMoveWithinTheListAndEveryChangeRepaints) {
    GridFixture f;
    f.Fill(5);
    MessageSpy spy(f.grid->GetHandle());
    struct Step {
        const char* name;
        int (*move)(TPVGrid&);
        int returned;
        int current;
        bool repainted;
    };
    // Each step starts from the row the one before left, so their order matters. A move returns
    // the row that was current before it: the last row from row 0 returns 0 and leaves 4.
    const Step steps[] = {
        {"last row", [](TPVGrid& g) { return g.LastRow(); }, 0, 4, true},
        {"next row at the end", [](TPVGrid& g) { return g.NextRow(); }, 4, 4, false},
        {"a row beyond the list", [](TPVGrid& g) { return g.SetCurrentRow(9); }, 4, 4, false},
        {"previous row", [](TPVGrid& g) { return g.PrevRow(); }, 4, 3, true},
        // A negative row makes the first one current, and the mark moves with it.
        {"a negative row", [](TPVGrid& g) { return g.SetCurrentRow(-3); }, 3, 0, true},
        {"first row again", [](TPVGrid& g) { return g.FirstRow(); }, 0, 0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        spy.Clear();
        EXPECT_EQ(step.move(*f.grid), step.returned);
        EXPECT_EQ(f.grid->GetCurrentRow(), step.current);
        // Nothing is pumped between the move and this count, so the repaint has to happen inside
        // the call.
        EXPECT_EQ(spy.Count(WM_PAINT) > 0, step.repainted);
    }
}

TEST(PVGrid, ClicksAnywhereInARowAndTheArrowKeysMoveTheMarkAndNothingElse) {
    GridFixture f;
    f.Fill(5);
    const TRect row2 = f.RowRect(2);
    const TPoint thirdColumn = f.ScreenPoint(150, (row2.top + row2.bottom) / 2);
    Inject::Click(thirdColumn.x, thirdColumn.y);
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.grid->GetCurrentRow(), 2);
    EXPECT_EQ(f.grid->GetNextItem(-1, LVNI_SELECTED), -1) << "the list view's own click handling did not run";

    f.grid->SetFocus();
    // From row 2 the keys lead to 3, 4 and back to 3.
    for (int key : {VK_DOWN, VK_DOWN, VK_UP})
        Inject::KeyPress(key);
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.grid->GetCurrentRow(), 3);
    // A plain list view would act on these keys; W, for one, searches for an item by its first
    // letter, and the texts begin with WP.
    for (int key : {VK_HOME, VK_END, VK_NEXT, static_cast<int>('W'), VK_SPACE})
        Inject::KeyPress(key);
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.grid->GetCurrentRow(), 3);
    EXPECT_EQ(f.grid->GetNextItem(-1, LVNI_SELECTED), -1);
}

TEST(PVGrid, TheCurrentRowIsInvertedAndFramedAndAMarkDrawnTwiceLeavesTheListAsItWas) {
    GridFixture f;
    f.Fill(5);
    f.grid->SetCurrentRow(2);
    f.system.PumpUntilIdle();
    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(f.system.Screenshot("build/artefacts/pv-grid.png"));

    const TRect marked = f.RowRect(2);
    const TRect plain = f.RowRect(3);
    const int x = marked.right - 4; // past the texts of the last column
    auto pixel = [&](int cx, int cy) {
        const TPoint at = f.ScreenPoint(cx, cy);
        return f.system.PixelAt(at.x, at.y);
    };
    // Both points lie at the same offset in their rows and clear of text, so they differ by the
    // mark alone.
    EXPECT_NE(pixel(x, marked.top + 3), pixel(x, plain.top + 3)) << "the row is inverted";
    EXPECT_EQ(pixel(marked.left, marked.top), pixel(marked.left + 1, marked.bottom - 1)) << "framed in one colour";
    EXPECT_NE(pixel(marked.left, marked.top), pixel(x, plain.top + 3));

    // Painting the list again marks it the same way; the mark itself twice over restores it.
    const std::vector<int> before = f.Pixels();
    f.grid->Invalidate(true);
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.Pixels(), before);
    f.grid->PaintCurrentRow(nullptr);
    EXPECT_NE(f.Pixels(), before);
    f.grid->PaintCurrentRow(nullptr);
    EXPECT_EQ(f.Pixels(), before);

    // A single row is never marked.
    f.grid->DeleteAllItems();
    TListWindItem only("WP 1");
    f.grid->InsertItem(only);
    f.grid->SetCurrentRow(0);
    f.grid->Invalidate(true);
    f.system.PumpUntilIdle();
    const TRect first = f.RowRect(0);
    // The second point is below the single row, on bare background; equal colours mean the row was
    // not inverted.
    EXPECT_EQ(pixel(x, first.top + 3), pixel(x, first.bottom + 3));
}
