/*
 * Checks which icons a TIcon destroys: copies are its own, while loaded and borrowed handles
 * outlive it. GetIconPicture serves as the probe for whether a handle is still alive.
 */
#include "platform/owl/Exceptions.h"
#include "platform/owl/Icon.h"
#include "platform/owl/Module.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

TEST(FrameworkIcon, OwnsCopiesButNotTheIconsItLoads) {
    TestWindowSystem system;
    HICON stock = LoadIconA(nullptr, IDI_EXCLAMATION);
    ASSERT_NE(stock, nullptr);
    IconPicture picture;
    HICON copied = nullptr;
    {
        TIcon loaded(nullptr, IDI_EXCLAMATION);
        EXPECT_EQ(loaded.GetHandle(), stock);
        EXPECT_FALSE(loaded.IsOwned());
        TIcon copy(loaded);
        copied = copy;
        EXPECT_TRUE(copy.IsOwned());
        EXPECT_NE(copied, stock);
        EXPECT_TRUE(GetIconPicture(copied, picture));
        // Wraps the stock handle only to be destroyed at the end of the block, which must not take
        // the icon with it.
        TIcon borrowed(stock);
    }
    EXPECT_FALSE(GetIconPicture(copied, picture)); // the copy went with its object
    EXPECT_TRUE(GetIconPicture(stock, picture));   // loaded and borrowed icons live on
    EXPECT_EQ(TModule("program").LoadIcon(IDI_EXCLAMATION), stock);
    // No icon has this id, and the constructor reports that by throwing rather than by holding a
    // null handle.
    EXPECT_THROW(TIcon(nullptr, 4242), TXOwl);
}
