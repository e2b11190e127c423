/*
 * Checks that a cursor object destroys the cursor it made itself and leaves stock and borrowed
 * ones alone, and that a cursor that cannot be made throws.
 */
#include "platform/owl/Cursor.h"
#include "platform/owl/Exceptions.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FrameworkCursor, OwnsOnlyTheCursorsItMakes) {
    TestWindowSystem system;
    // One bit a pixel: 32 pixels take 4 bytes, times 32 rows.
    const std::vector<BYTE> andMask(32 * 4, 0xFF);
    const std::vector<BYTE> xorMask(32 * 4, 0x00);
    HCURSOR made = nullptr;
    {
        TCursor own(nullptr, TPoint(1, 1), TSize(32, 32), andMask.data(), xorMask.data());
        made = own;
        EXPECT_TRUE(own.IsOwned());
        CursorShape shape;
        ASSERT_TRUE(GetCursorShape(made, shape));
        EXPECT_EQ(shape.hotX, 1);
    }
    CursorShape shape;
    EXPECT_FALSE(GetCursorShape(made, shape)); // destroyed with its object

    HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    {
        TCursor stock(nullptr, IDC_CROSS);
        EXPECT_EQ(stock.GetHandle(), cross);
        EXPECT_FALSE(stock.IsOwned());
        TCursor borrowed(cross);
    }
    EXPECT_TRUE(GetCursorShape(cross, shape)); // stock and borrowed cursors live on

    // No cursor resource has this id, and the hot spot below, at x = 40, lies outside a cursor 32
    // wide.
    EXPECT_THROW(TCursor(nullptr, 4242), TXOwl);
    EXPECT_THROW(TCursor(nullptr, TPoint(40, 0), TSize(32, 32), andMask.data(), xorMask.data()), TXOwl);
}
