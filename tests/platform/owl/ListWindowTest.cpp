/*
 * Drives a list window in report style use: columns, item texts, item data, hit testing and the
 * notifications its parent receives. The fixture creates a parent with a grid as its child, and
 * the parent's response table turns selection changes and double clicks into lines of a shared
 * log. The first test works on the grid's contents directly. The second injects mouse clicks and
 * reads the log after the message queue has been pumped.
 */
#include "platform/owl/ListWindow.h"
#include "platform/display/Inject.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kGridId = 8201;

std::vector<std::string> g_log;

// The logbook window's pattern: a grid of events whose double click the dialog answers.
class TGridParent : public TWindow {
public:
    using TWindow::TWindow;
    void GoTo(NMHDR& header) { g_log.push_back("go to from " + std::to_string(header.idFrom)); }
    // The notification comes for other state changes too, such as a row losing its selection, so
    // only a new state with the selected bit is logged.
    void ItemChanged(NMLISTVIEW& change) {
        if ((change.uNewState & LVIS_SELECTED) != 0)
            g_log.push_back("selected " + std::to_string(change.iItem));
    }
    DECLARE_RESPONSE_TABLE(TGridParent);
};
DEFINE_RESPONSE_TABLE1(TGridParent, TWindow)
EV_NM_DBLCLK(kGridId, GoTo),
EV_LVN_ITEMCHANGED(kGridId, ItemChanged),
END_RESPONSE_TABLE;

struct GridFixture {
    TestWindowSystem system;
    TGridParent parent{nullptr, "parent"};
    TListWindow* grid = new TListWindow(&parent, kGridId, 0, 0, 300, 200);
    GridFixture() {
        // The log outlives each test, so it is emptied before the windows exist and can send
        // anything.
        g_log.clear();
        parent.Attr.X = parent.Attr.Y = 0;
        parent.Attr.W = parent.Attr.H = 320;
        parent.Create();
        system.PumpUntilIdle();
    }
};

} // namespace

TEST(FrameworkListWindow, ColumnsAndItemsKeepTheirOwnTexts) {
    GridFixture f;
    const char* titles[] = {"Time", "Latitude", "Remark"};
    for (int i = 0; i < 3; ++i) {
        std::string title = titles[i]; // the column copies it: the string goes before the insert
        TListWindColumn column(title.c_str(), 60 + 10 * i, i == 1 ? TListWindColumn::Center : TListWindColumn::Left, i);
        // Both the copy and the later overwriting of the title would show up if a column merely
        // pointed at its caller's string.
        TListWindColumn copy = column;
        title = "overwritten";
        EXPECT_EQ(f.grid->InsertColumn(i, copy), i);
    }
    EXPECT_EQ(f.grid->GetColumnWidth(1), 70);

    for (const char* text : {"12:00", "12:30", "13:00"}) {
        TListWindItem item(text);
        // The data is the address of a string literal, which stays valid for the whole run and can
        // be read back below.
        item.SetItemData(reinterpret_cast<LPARAM>(text));
        f.grid->InsertItem(item);
    }
    EXPECT_EQ(f.grid->GetItemCount(), 3);
    EXPECT_TRUE(f.grid->SetItemText(1, 1, "54 12.0N"));
    TListWindItem remark("Sensor changed", 2);
    EXPECT_TRUE(f.grid->SetItemText(1, remark));
    EXPECT_EQ(f.grid->GetItemText(1, 0), "12:30");
    EXPECT_EQ(f.grid->GetItemText(1, 1), "54 12.0N");
    EXPECT_EQ(f.grid->GetItemText(1, 2), "Sensor changed");
    // Room for three characters and the terminator; the returned length leaves the terminator out.
    char cut[4];
    EXPECT_EQ(f.grid->GetItemText(1, 2, cut, sizeof cut), 3);
    EXPECT_STREQ(cut, "Sen");

    TListWindItem read;
    // The item needs a buffer for the text, and the extra mask bit asks for the data as well.
    read.SetTextBuffer(16);
    read.mask |= LVIF_PARAM;
    ASSERT_TRUE(f.grid->GetItem(read, 2, 0));
    EXPECT_STREQ(read.GetText(), "13:00");
    EXPECT_STREQ(reinterpret_cast<const char*>(read.GetItemData()), "13:00");

    EXPECT_TRUE(f.grid->DeleteItem(0));
    EXPECT_EQ(f.grid->GetItemText(0, 0), "12:30");
    EXPECT_TRUE(f.grid->DeleteAllItems());
    EXPECT_EQ(f.grid->GetItemCount(), 0);
    // A search from -1 starts before the first row, and -1 as the answer means no row was found.
    EXPECT_EQ(f.grid->GetNextItem(-1, LVNI_ALL), -1);
}

TEST(FrameworkListWindow, RowsAreHitAndTheirNotificationsReachTheParentsTable) {
    GridFixture f;
    f.grid->InsertColumn(0, TListWindColumn("Event", 120));
    for (const char* text : {"Voyage started", "Watch", "Position lost"}) {
        TListWindItem item(text);
        f.grid->InsertItem(item);
    }
    TRect row;
    ASSERT_TRUE(f.grid->GetItemRect(1, &row, LVIR_BOUNDS));
    LVHITTESTINFO info{};
    info.pt = {10, (row.top + row.bottom) / 2};
    EXPECT_EQ(f.grid->HitTest(info), 1);
    // Still inside the grid, which is 200 high, but below its three rows.
    info.pt = {10, 190};
    EXPECT_EQ(f.grid->HitTest(info), -1);
    EXPECT_TRUE(f.grid->EnsureVisible(2, true));

    POINT click{10, (row.top + row.bottom) / 2};
    ::ClientToScreen(f.grid->GetHandle(), &click);
    // Injected clicks take screen coordinates, hence the conversion above. Two at the same spot
    // make the double click.
    Inject::Click(click.x, click.y);
    Inject::Click(click.x, click.y);
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.grid->GetNextItem(-1, LVNI_SELECTED), 1);
    // Stops the test here if nothing was logged, because front and back of an empty vector are
    // undefined.
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.front(), "selected 1");
    EXPECT_EQ(g_log.back(), "go to from 8201");
}
