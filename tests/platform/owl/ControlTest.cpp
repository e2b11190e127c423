// Controls made by themselves and controls bound to an existing child by id (as a dialog's
// items are), on the rich edit class the platform supplies.
#include "platform/owl/Exceptions.h"
#include "platform/owl/RichEdit.h"
#include "platform/display/Inject.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBoundId = 101;
constexpr int kMissingId = 199;

std::vector<std::string> g_log;

// A rich edit whose own table takes the left button, as the object information view's does.
class TClickableRichEdit : public TRichEdit {
public:
    using TRichEdit::TRichEdit;
    void EvLButtonDown(UINT, const TPoint& point) {
        g_log.push_back("click " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    DECLARE_RESPONSE_TABLE(TClickableRichEdit);
};
DEFINE_RESPONSE_TABLE1(TClickableRichEdit, TRichEdit)
EV_WM_LBUTTONDOWN,
END_RESPONSE_TABLE;

// A window that makes its item windows first, as the dialog manager does, then binds them.
class TItemsWindow : public TWindow {
public:
    using TWindow::TWindow;
    std::vector<int> itemIds{kBoundId};
    void SetupWindow() override {
        for (int id : itemIds)
            CreateWindowExA(0, RICHEDIT_CLASS, "from the template", WS_CHILD | WS_VISIBLE, 10, 10, 100, 40,
                            GetHandle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        TWindow::SetupWindow();
    }
};

struct ItemsFixture {
    TestWindowSystem system;
    TItemsWindow window{nullptr, "items"};
    ItemsFixture() {
        g_log.clear();
        window.Attr.X = window.Attr.Y = 0;
        window.Attr.W = window.Attr.H = 200;
    }
};

std::string WriteFile(const std::string& text) {
    std::string path = "/tmp/zev-richedit-test-" + std::to_string(::getpid()) + ".rtf";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

TEST(FrameworkControl, TheAliasBindsTheItemOfItsIdAndSeesItsMessagesFirst) {
    ItemsFixture f;
    auto* edit = new TClickableRichEdit(&f.window, kBoundId);
    f.window.Create();
    ASSERT_EQ(edit->GetHandle(), ::GetDlgItem(f.window.GetHandle(), kBoundId));
    EXPECT_EQ(TWindow::GetWindowPtr(edit->GetHandle()), edit);
    // What the table does not take is the class's: the template's text is there, and the
    // control paints itself on its own background.
    EXPECT_EQ(edit->GetText(), "from the template");
    edit->SetBkgndColor(RGB(255, 0, 0));
    edit->Invalidate();
    f.system.PumpUntilIdle();
    POINT corner{95, 35}; // inside the edit, clear of its text
    ::ClientToScreen(f.window.GetHandle(), &corner);
    POINT outside{150, 150};
    ::ClientToScreen(f.window.GetHandle(), &outside);
    EXPECT_NE(f.system.PixelAt(corner.x, corner.y), f.system.PixelAt(outside.x, outside.y));

    POINT inside{20, 20};
    ::ClientToScreen(f.window.GetHandle(), &inside);
    Inject::Click(inside.x, inside.y);
    f.system.PumpUntilIdle();
    EXPECT_EQ(g_log, std::vector<std::string>{"click 10,10"});
    // The handler took the click, so the class's own focus-on-click did not run.
    EXPECT_NE(::GetFocus(), edit->GetHandle());

    // Deleting the object takes the item with it.
    HWND item = edit->GetHandle();
    delete edit;
    EXPECT_FALSE(::IsWindow(item));
}

TEST(FrameworkControl, AnAliasWithoutItsItemFailsTheParentsCreation) {
    ItemsFixture f;
    new TRichEdit(&f.window, kMissingId);
    EXPECT_THROW(f.window.Create(), TXOwl);
    EXPECT_EQ(f.window.GetHandle(), nullptr);
}

TEST(FrameworkControl, ARichEditMadeByItselfReadsAFileAndItsSelection) {
    ItemsFixture f;
    f.window.itemIds.clear();
    auto* edit = new TRichEdit(&f.window, 5, nullptr, 0, 0, 150, 60);
    f.window.Create();
    ASSERT_NE(edit->GetHandle(), nullptr);
    EXPECT_EQ(::GetDlgCtrlID(edit->GetHandle()), 5);

    const std::string path = WriteFile("{\\rtf1\\ansi Buoy {\\b Red} 4}");
    ASSERT_TRUE(edit->ReadFromFile(path.c_str()));
    EXPECT_EQ(edit->GetText(), "Buoy Red 4");
    std::remove(path.c_str());
    EXPECT_FALSE(edit->ReadFromFile("/nonexistent/zev/file.rtf"));
    EXPECT_EQ(edit->GetText(), "Buoy Red 4"); // a file that cannot be read changes nothing

    edit->SetSelection(2, 6);
    int start = 0;
    int end = 0;
    edit->GetSelection(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(edit->GetCurrentPosition(), 6);
}
