/*
 * Builds a small diamond of handler classes with response tables and sends messages through it to
 * see which handler answers. Deliver looks the event up with Find, then passes the same event info
 * to Dispatch, which calls the handler found. Handlers record their calls in members of their own
 * class, so a test can tell both which class answered and that the call reached the right
 * sub-object.
 */
#include "platform/owl/ResponseTable.h"
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT CM_FIRST = 101;
constexpr UINT CM_SHARED_A = 102;
constexpr UINT CM_SHARED_B = 103;
constexpr UINT kAlarmNotice = 7;

// Two bases that both answer WM_TIMER; the derived class names them in this order.
class TSizer : public virtual TEventHandler {
public:
    std::vector<std::string> log;
    void EvSize(UINT sizeType, const TSize& size) {
        log.push_back("sizer size " + std::to_string(sizeType) + " " + std::to_string(size.cx) + "x" +
                      std::to_string(size.cy));
    }
    void EvTimer(UINT id) { log.push_back("sizer timer " + std::to_string(id)); }
    DECLARE_RESPONSE_TABLE(TSizer);
};
DEFINE_RESPONSE_TABLE1(TSizer, TEventHandler)
EV_WM_SIZE,
EV_WM_TIMER,
END_RESPONSE_TABLE;

class TCloser : public virtual TEventHandler {
public:
    int closeCount = 0;
    int timerCount = 0;
    std::string name = "closer";
    void EvClose() { ++closeCount; }
    void EvTimer(UINT) { ++timerCount; }
    void EvLButtonDown(UINT modKeys, const TPoint& point) {
        // Reads this base's own member: a wrong object pointer shows here.
        name += " click " + std::to_string(modKeys) + " " + std::to_string(point.x) + "," + std::to_string(point.y);
    }
    DECLARE_RESPONSE_TABLE(TCloser);
};
DEFINE_RESPONSE_TABLE1(TCloser, TEventHandler)
EV_WM_CLOSE,
EV_WM_TIMER,
EV_WM_LBUTTONDOWN,
END_RESPONSE_TABLE;

// Its own table holds only commands; sizes, timers, closing and clicks are found through the
// tables of its two bases.
class TMiddle : public TSizer, public TCloser {
public:
    std::vector<UINT> commands;
    void CmFirst() { commands.push_back(CM_FIRST); }
    // One handler serves two table entries, so it needs the id to tell the commands apart.
    void CmShared(WPARAM id) { commands.push_back(static_cast<UINT>(id)); }
    DECLARE_RESPONSE_TABLE(TMiddle);
};
DEFINE_RESPONSE_TABLE2(TMiddle, TSizer, TCloser)
EV_COMMAND(CM_FIRST, CmFirst),
EV_COMMAND_AND_ID(CM_SHARED_A, CmShared),
EV_COMMAND_AND_ID(CM_SHARED_B, CmShared),
END_RESPONSE_TABLE;

class TLeaf : public TMiddle {
public:
    std::vector<std::string> own;
    // Not a virtual override: this handler wins because TLeaf's own table has a WM_SIZE entry,
    // which is found before the one inherited from TSizer.
    void EvSize(UINT, const TSize& size) { own.push_back("leaf size " + std::to_string(size.cx)); }
    LRESULT EvNotice(WPARAM wParam, LPARAM lParam) {
        own.push_back("notice " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 42;
    }
    LRESULT EvRaw(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) * 2; }
    void CeFirst(TCommandEnabler& enabler) { enabler.Enable(false); }
    DECLARE_RESPONSE_TABLE(TLeaf);
};
DEFINE_RESPONSE_TABLE1(TLeaf, TMiddle)
EV_WM_SIZE,
EV_REGISTERED("NAVIGATION SERVER MESSAGE", EvNotice),
EV_MESSAGE(WM_USER + 100, EvRaw),
EV_COMMAND_ENABLE(CM_FIRST, CeFirst),
END_RESPONSE_TABLE;

// Finds and dispatches as a window procedure would; false when no table holds the event.
bool Deliver(TEventHandler& handler, UINT msg, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr) {
    // Find needs the message and id here and readies this info for Dispatch, so both calls must
    // share the same object. A failed Find returns early and leaves the caller's result untouched.
    TEventHandler::TEventInfo info(msg, id);
    if (!handler.Find(info))
        return false;
    LRESULT value = handler.Dispatch(info, wParam, lParam);
    if (result != nullptr)
        *result = value;
    return true;
}

} // namespace

TEST(ResponseTable, DerivedEntryOverridesTheBaseOne) {
    TLeaf leaf;
    // The low word of lParam carries the width and the high word the height, so the handler sees a
    // TSize of 320 by 200.
    ASSERT_TRUE(Deliver(leaf, WM_SIZE, 0, 0, MAKELPARAM(320, 200)));
    EXPECT_EQ(leaf.own, std::vector<std::string>{"leaf size 320"});
    EXPECT_TRUE(leaf.log.empty());

    // The middle class, without the override, reaches its first base's handler.
    TMiddle middle;
    ASSERT_TRUE(Deliver(middle, WM_SIZE, 0, 2, MAKELPARAM(640, 480)));
    EXPECT_EQ(middle.log, std::vector<std::string>{"sizer size 2 640x480"});
}

TEST(ResponseTable, BasesAreSearchedInTheOrderNamed) {
    TLeaf leaf;
    // The timer's id travels in wParam; the lookup id stays 0 because it only matters for
    // commands.
    ASSERT_TRUE(Deliver(leaf, WM_TIMER, 0, 9, 0));
    EXPECT_EQ(leaf.log, std::vector<std::string>{"sizer timer 9"});
    EXPECT_EQ(leaf.timerCount, 0);

    // Messages only the second base handles reach it, on its own sub-object.
    ASSERT_TRUE(Deliver(leaf, WM_CLOSE, 0, 0, 0));
    EXPECT_EQ(leaf.closeCount, 1);
    // Masking -5 gives 0xFFFB, as a mouse message packs a point left of the window. The coordinate
    // must be sign-extended again, or the handler would see 65531.
    ASSERT_TRUE(Deliver(leaf, WM_LBUTTONDOWN, 0, MK_LBUTTON, MAKELPARAM(-5 & 0xFFFF, 17)));
    EXPECT_EQ(leaf.name, "closer click 1 -5,17");
}

TEST(ResponseTable, CommandsMatchTheirIdAndNothingElse) {
    TLeaf leaf;
    // The id is passed twice: once for the lookup, and once as the wParam that a handler taking an
    // id receives.
    ASSERT_TRUE(Deliver(leaf, WM_COMMAND, CM_FIRST, CM_FIRST, 0));
    ASSERT_TRUE(Deliver(leaf, WM_COMMAND, CM_SHARED_B, CM_SHARED_B, 0));
    ASSERT_TRUE(Deliver(leaf, WM_COMMAND, CM_SHARED_A, CM_SHARED_A, 0));
    EXPECT_EQ(leaf.commands, (std::vector<UINT>{CM_FIRST, CM_SHARED_B, CM_SHARED_A}));
    EXPECT_FALSE(Deliver(leaf, WM_COMMAND, 999, 999, 0));
    // A control's notification with the command's id is not the command.
    TEventHandler::TEventInfo notification(WM_COMMAND, CM_FIRST, kAlarmNotice);
    EXPECT_FALSE(leaf.Find(notification));
    // Nor is a message numbered like the id.
    EXPECT_FALSE(Deliver(leaf, CM_FIRST, 0, 0, 0));
}

TEST(ResponseTable, CommandEnablerReachesItsHandler) {
    TLeaf leaf;
    TCommandEnabler enabler(CM_FIRST);
    // The enabler travels as a pointer in lParam, so CeFirst changes this very object and the test
    // can read the outcome from it.
    ASSERT_TRUE(Deliver(leaf, WM_COMMAND_ENABLE, CM_FIRST, 0, reinterpret_cast<LPARAM>(&enabler)));
    EXPECT_TRUE(enabler.WasHandled());
    EXPECT_FALSE(enabler.IsEnabled());
    // CM_SHARED_A has a command entry but no enabler entry, and the one does not stand in for the
    // other.
    EXPECT_FALSE(Deliver(leaf, WM_COMMAND_ENABLE, CM_SHARED_A, 0, reinterpret_cast<LPARAM>(&enabler)));
}

TEST(ResponseTable, RegisteredMessageMatchesItsNameNumber) {
    TLeaf leaf;
    UINT msg = RegisterWindowMessageA("navigation server message"); // names ignore case
    // Registered messages are numbered from 0xC000 to 0xFFFF, and 0 would mean the registration
    // failed.
    ASSERT_GE(msg, 0xC000u);
    LRESULT result = 0;
    ASSERT_TRUE(Deliver(leaf, msg, 0, 1, 0x40, &result));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(leaf.own, std::vector<std::string>{"notice 1 64"});

    UINT other = RegisterWindowMessageA("SOME OTHER MESSAGE");
    EXPECT_FALSE(Deliver(leaf, other, 0, 0, 0));
    // An unregistered number never matches the entry, nor does 0.
    EXPECT_FALSE(Deliver(leaf, 0, 0, 0, 0));
}

TEST(ResponseTable, RawMessageGetsItsParametersAndReturnsTheResult) {
    TLeaf leaf;
    LRESULT result = 0;
    // EvRaw doubles its wParam, so 21 comes back as 42 and shows that both the parameter and the
    // result pass through unchanged.
    ASSERT_TRUE(Deliver(leaf, WM_USER + 100, 0, 21, 0, &result));
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(Deliver(leaf, WM_PAINT, 0, 0, 0));
}
