// The notification structures are read by code that casts WM_NOTIFY's lParam: their field
// offsets must be the ones that code was written for (LP64 layouts).
#include "platform/win32/controls/CommonControls.h"

#include <gtest/gtest.h>

#include <cstddef>

TEST(CommonControlsLayout, NotificationStructuresKeepTheirOffsets) {
    EXPECT_EQ(offsetof(NMHDR, code), 16u);
    EXPECT_EQ(sizeof(NMHDR), 24u);
    EXPECT_EQ(offsetof(NMLISTVIEW, iItem), 24u);
    EXPECT_EQ(offsetof(NMLISTVIEW, ptAction), 44u);
    EXPECT_EQ(offsetof(NMLISTVIEW, lParam), 56u);
    EXPECT_EQ(offsetof(NMITEMACTIVATE, uKeyFlags), 64u);
    // The key-down notifications are byte-packed.
    EXPECT_EQ(offsetof(NMLVKEYDOWN, flags), 26u);
    EXPECT_EQ(offsetof(NMTVKEYDOWN, flags), 26u);
    EXPECT_EQ(offsetof(LVITEMA, pszText), 24u);
    EXPECT_EQ(offsetof(LVITEMA, lParam), 40u);
    EXPECT_EQ(offsetof(TVITEMA, pszText), 24u);
    EXPECT_EQ(offsetof(TVINSERTSTRUCTA, item), 16u);
    EXPECT_EQ(offsetof(NMTREEVIEWA, itemOld), 32u);
    EXPECT_EQ(offsetof(NMTREEVIEWA, itemNew), 32u + sizeof(TVITEMA));
    EXPECT_EQ(offsetof(NMUPDOWN, iDelta), 28u);
}

TEST(CommonControlsLayout, InitCommonControlsExChecksTheStructureSize) {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS};
    EXPECT_TRUE(InitCommonControlsEx(&init));
    init.dwSize = 4;
    EXPECT_FALSE(InitCommonControlsEx(&init));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
}
