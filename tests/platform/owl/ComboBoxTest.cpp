/*
 * Checks combo boxes and list boxes through the framework's classes: order of strings, selection,
 * item data, searches and the limit on typed text. Each test constructs its control on the
 * fixture's parent and then creates the parent, which makes both windows; strings can be added
 * from then on.
 */
#include "platform/owl/ComboBox.h"
#include "platform/owl/ListBox.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

namespace {

// The window system is declared first, so it is there before the parent window and outlives it.
// Creation is left to the tests, which add their control first.
struct ListFixture {
    TestWindowSystem system;
    TWindow parent{nullptr, "parent"};
    ListFixture() {
        parent.Attr.X = parent.Attr.Y = 0;
        parent.Attr.W = parent.Attr.H = 300;
    }
};

} // namespace

TEST(FrameworkComboBox, ADropDownListShowsItsSelectionAndKeepsItemData) {
    ListFixture f;
    // The configuration dialog's palette list.
    auto* palettes = new TComboBox(&f.parent, 101, 0, 0, 120, 100, CBS_DROPDOWNLIST);
    f.parent.Create();
    const char* names[] = {"Day", "Twilight", "Dusk", "Night"};
    // AddString returns the index of the new string, which SetItemData needs; Dusk, at index 2,
    // gets 102.
    for (int i = 0; i < 4; ++i)
        palettes->SetItemData(palettes->AddString(names[i]), 100 + i);
    EXPECT_EQ(palettes->GetCount(), 4);
    EXPECT_EQ(palettes->GetSelIndex(), CB_ERR);
    // The strings stay in the order they were added; sorted, index 2 would be Night.
    EXPECT_EQ(palettes->SetSelIndex(2), 2);
    EXPECT_EQ(palettes->GetText(), "Dusk");
    EXPECT_EQ(palettes->GetItemData(palettes->GetSelIndex()), 102);
    // The exact search ignores case but wants the whole string, while FindString is content with a
    // beginning.
    EXPECT_EQ(palettes->FindExactString("night"), 3);
    EXPECT_EQ(palettes->FindString("T"), 1);
    EXPECT_EQ(palettes->GetString(1), "Twilight");
    EXPECT_EQ(palettes->GetString(9), "");
    palettes->ClearList();
    EXPECT_EQ(palettes->GetCount(), 0);
    EXPECT_EQ(palettes->GetText(), "");
}

TEST(FrameworkComboBox, ADropDownTakesTypedTextUpToItsLimit) {
    ListFixture f;
    // The turn-radius box: 4 characters, so a limit of 5.
    auto* radius = new TComboBox(&f.parent, 102, 0, 0, 80, 100, CBS_DROPDOWN, 5);
    f.parent.Create();
    radius->AddString("500");
    radius->SetText("1500");
    EXPECT_EQ(radius->GetText(), "1500");
    // The typed character has to go to the edit window inside the combo box, its first child.
    HWND edit = ::GetWindow(radius->GetHandle(), GW_CHILD);
    ASSERT_NE(edit, nullptr);
    ::SendMessageA(edit, WM_CHAR, '7', 1);
    EXPECT_EQ(radius->GetText(), "1500"); // the fifth character does not go in
}

TEST(FrameworkListBox, StringsGoInWhereTheyAreToldAndComeBackWhole) {
    ListFixture f;
    auto* routes = new TListBox(&f.parent, 101, 0, 0, 150, 120);
    // Cleared before creation, or the list would sort Coastal passage ahead of Harbour approach.
    routes->Attr.Style &= ~static_cast<DWORD>(LBS_SORT);
    f.parent.Create();
    routes->AddString("Harbour approach");
    routes->AddString("Coastal passage");
    EXPECT_EQ(routes->InsertString("Anchorage", 1), 1);
    EXPECT_EQ(routes->GetCount(), 3);
    EXPECT_EQ(routes->GetString(1), "Anchorage");
    EXPECT_EQ(routes->GetStringLen(2), 15);
    EXPECT_EQ(routes->GetSelIndex(), LB_ERR);
    routes->SetSelIndex(2);
    EXPECT_EQ(routes->GetSelIndex(), 2);
    routes->SetItemData(0, 77);
    EXPECT_EQ(routes->GetItemData(0), 77);
    // The later strings move up, so Coastal passage goes from index 2 to 1.
    EXPECT_EQ(routes->DeleteString(0), 2); // the count left
    EXPECT_EQ(routes->FindExactString("coastal passage"), 1);
    routes->ClearList();
    EXPECT_EQ(routes->GetCount(), 0);
}
