// The object information dialog driven as a mariner drives it: the tree of an object and its
// parts, a click on a node showing its attribute text and the "+" of a node with pictures, the
// dialog placed beside the click, "+" opening the additional information ("&Next", "&Close",
// Escape) and doing nothing when PICTURES.INF does not list the object, and a lighthouse of the
// harbour cell with its parts.
#include "src/zev/ObjectInfoDialog.h"

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "src/safety/DangerTexts.h"
#include "src/zev/ObjectPictDialog.h"
#include "tests/src/zev/ObjectInfoDialogsFixture.h"
#include "tests/support/SharedData.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

// Drives real windows with injected mouse and keyboard input and reads the results back from the
// controls. InfoFixture owns the dialog, opens it on a tree of TObjInfo nodes and finds, outlines
// and clicks tree items. The additional information runs a message loop of its own, so tests that
// press "+" first queue steps in s_steps, and a keyboard hook runs one step per F12 from inside
// that loop. The last test builds its tree from a chart cell instead of by hand. The title below
// is how the steps find the additional information's window.
constexpr const char* kPictTitle = "Object's additional info";

struct InfoFixture : ObjectInfoDialogsFixture {
    // Runs before the base fixture is torn down, so the dialog goes while the parent window it was
    // given still exists.
    ~InfoFixture() { delete dialog; }
    // Replaces a dialog left from an earlier call and takes over the tree, so the caller's root is
    // empty afterwards. SW_SHOWNA shows the window without activating it, and pumping until idle
    // lets the controls settle before a test reads them.
    TObjectInfoDialog& Open(std::unique_ptr<TObjInfo> root, POINT click = {100, 100}, TWindow* over = nullptr) {
        delete dialog;
        dialog = new TObjectInfoDialog(over != nullptr ? over : &parent, click, std::move(root));
        dialog->Create();
        dialog->Show(SW_SHOWNA);
        system.PumpUntilIdle();
        return *dialog;
    }
    HWND Item(int id) const { return ::GetDlgItem(dialog->GetHandle(), id); }
    HWND Tree() const { return Item(TObjectInfoDialog::kTreeId); }
    std::string Text() const { return TextOf(Item(TObjectInfoDialog::kTextId)); }
    bool MoreShown() const { return ::IsWindowVisible(Item(TObjectInfoDialog::kMoreId)) != FALSE; }

    // For TVGN_ROOT the tree ignores the item, which is why callers pass null there; a null result
    // ends the walks below.
    HTREEITEM Next(HTREEITEM item, UINT relation) const {
        return reinterpret_cast<HTREEITEM>(
            ::SendMessage(Tree(), TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    }
    std::string ItemText(HTREEITEM item) const {
        char text[128] = "";
        TVITEMA info{};
        info.mask = TVIF_TEXT;
        info.hItem = item;
        info.pszText = text;
        // The limit counts the terminating zero, so a label is read up to 127 characters.
        info.cchTextMax = sizeof text;
        ::SendMessage(Tree(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
        return text;
    }
    // The tree depth first, each item indented by two blanks a level.
    void Outline(HTREEITEM item, int depth, std::vector<std::string>& lines) const {
        // Siblings are walked by the loop and children by recursion, so a node's line comes
        // directly before those of its subtree.
        for (; item != nullptr; item = Next(item, TVGN_NEXT)) {
            lines.push_back(std::string(2 * depth, ' ') + ItemText(item));
            Outline(Next(item, TVGN_CHILD), depth + 1, lines);
        }
    }
    HTREEITEM Find(const std::string& name) const { return FindFrom(name, Next(nullptr, TVGN_ROOT)); }
    // Searches depth first and compares the whole label. Where two nodes share a name the first in
    // tree order wins, so a test that clicks by name needs a name no earlier node bears.
    HTREEITEM FindFrom(const std::string& name, HTREEITEM item) const {
        for (; item != nullptr; item = Next(item, TVGN_NEXT)) {
            if (ItemText(item) == name)
                return item;
            if (HTREEITEM found = FindFrom(name, Next(item, TVGN_CHILD)))
                return found;
        }
        return nullptr;
    }
    // Returns void because the ASSERT macros need it; a failed one leaves only this helper, and
    // the calling test goes on.
    void ClickNode(const std::string& name) {
        HTREEITEM item = Find(name);
        ASSERT_NE(item, nullptr) << name;
        RECT r{};
        // TVM_GETITEMRECT uses one buffer both ways: on entry its first bytes hold the item
        // handle, on return the rectangle.
        std::memcpy(&r, &item, sizeof item);
        // TRUE asks for the rectangle of the label alone, so its centre lies on the text. The
        // message fails for an item under a collapsed parent, so the node must be expanded into
        // view first.
        ASSERT_TRUE(::SendMessage(Tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ClientToScreen(Tree(), &at);
        Inject::Click(at.x, at.y);
        system.PumpUntilIdle();
    }

    // Owned by the fixture. A test that deletes it early must set it to null, or the destructor
    // deletes it again.
    TObjectInfoDialog* dialog = nullptr;
};

// Only the root has a picture key, and "Fog signal" has no text, so the tree covers a node with
// pictures, nodes with text alone and a node with neither. Add returns the node just added, which
// is how "Horn" lands under "Fog signal" and not under the root.
std::unique_ptr<TObjInfo> Lighthouse() {
    auto root = std::make_unique<TObjInfo>("Lighthouse", "Name : Sharps Point\r\n", "SHARPS");
    root->Add(std::make_unique<TObjInfo>("Light", "Colour : white\r\n"));
    root->Add(std::make_unique<TObjInfo>("Fog signal")).Add(std::make_unique<TObjInfo>("Horn", "Category : horn\r\n"));
    return root;
}

// Steps run inside the additional information's own loop: each F12 the mariner's hand
// "presses" runs the next step, which may queue more input.
std::deque<std::function<void()>> s_steps;
// Kept at file scope because a hook procedure gets no context pointer of its own.
HHOOK s_hook = nullptr;
LRESULT CALLBACK RunStep(int code, WPARAM key, LPARAM data) {
    // Other codes, such as the one for a message that was only peeked at, must pass on, or a
    // single press could run two steps.
    if (code != HC_ACTION || key != VK_F12)
        return ::CallNextHookEx(s_hook, code, key, data);
    // Bit 31 is set when the key is released, so a step runs on the press only.
    if ((data & 0x80000000) == 0 && !s_steps.empty()) {
        // Taken off the queue before it runs, so an F12 handled while the step is still busy finds
        // the following step at the front.
        auto step = std::move(s_steps.front());
        s_steps.pop_front();
        step();
    }
    // A nonzero result swallows the key, so the dialogs never see F12, neither its press nor its
    // release.
    return 1;
}
// Hooks the current thread only. Steps left over hold references to the test's locals, so they are
// dropped together with the hook.
struct StepHook {
    StepHook() { s_hook = ::SetWindowsHookEx(WH_KEYBOARD, RunStep, nullptr, ::GetCurrentThreadId()); }
    ~StepHook() {
        ::UnhookWindowsHookEx(s_hook);
        s_steps.clear();
    }
};

TEST(ObjectInfoDialog, TreeClicksShowEachNodesTextAndItsPlus) {
    InfoFixture f;
    f.Open(Lighthouse());
    std::vector<std::string> outline;
    f.Outline(f.Next(nullptr, TVGN_ROOT), 0, outline);
    EXPECT_EQ(outline, (std::vector<std::string>{"Lighthouse", "  Light", "  Fog signal", "    Horn"}));
    ASSERT_NE(f.Find("Light"), nullptr) << "the root is expanded";
    // The root has a picture key, yet "+" stays hidden until a node is clicked.
    EXPECT_FALSE(f.MoreShown());

    // The order matters: "+" has to appear for the second node and disappear again for the third.
    const struct {
        const char* node;
        const char* text;
        bool more;
    } clicks[] = {
        {"Light", "Colour : white\r\n", false},
        {"Lighthouse", "Name : Sharps Point\r\n", true},
        {"Fog signal", TObjectInfoDialog::kNoAttributesText, false},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.node);
        f.ClickNode(click.node);
        ASSERT_NE(f.dialog->GetCurrent(), nullptr);
        EXPECT_EQ(f.dialog->GetCurrent()->Name(), click.node);
        EXPECT_EQ(f.Text(), click.text);
        EXPECT_EQ(f.MoreShown(), click.more);
    }
}

// The dialog opens 10 pixels from the click, on the side facing the parent's centre, and is kept
// on the screen. With a parent from 0 to 800 a click at x 100 puts the left edge at 110, and one
// at 700 puts it at 700 - w - 10. In the small parent that sum would fall below zero, so 0 is
// expected; near the screen's end it is the screen size less the dialog's.
TEST(ObjectInfoDialog, OpensBesideTheClickOnTheScreen) {
    enum Edge { Beside, AtZero, AtScreenEdge };
    struct Case {
        const char* name;
        RECT parent;
        POINT click;
        Edge x, y;
    } cases[] = {
        {"left of and above the centre", {0, 0, 800, 600}, {100, 80}, Beside, Beside},
        {"right of and below the centre", {0, 0, 800, 600}, {700, 500}, Beside, Beside},
        {"right of the centre of a small parent", {0, 0, 200, 150}, {150, 120}, AtZero, AtZero},
        {"left of the centre of a parent at the screen's end", {560, 420, 800, 600}, {660, 500}, AtScreenEdge,
         AtScreenEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InfoFixture f;
        TWindow over(nullptr, "Chart part");
        // A popup's position is in screen coordinates, so the parent's rectangle can be compared
        // directly with GetWindowRect.
        over.Attr.Style = WS_POPUP | WS_VISIBLE;
        over.Attr.X = c.parent.left;
        over.Attr.Y = c.parent.top;
        over.Attr.W = c.parent.right - c.parent.left;
        over.Attr.H = c.parent.bottom - c.parent.top;
        over.Create();
        f.Open(Lighthouse(), c.click, &over);
        RECT placed;
        ::GetWindowRect(f.dialog->GetHandle(), &placed);
        const int w = placed.right - placed.left, h = placed.bottom - placed.top;
        const POINT centre{(c.parent.left + c.parent.right) / 2, (c.parent.top + c.parent.bottom) / 2};
        const auto expected = [](Edge edge, int at, int middle, int size, int screen) {
            switch (edge) {
            case AtZero: return 0;
            case AtScreenEdge: return screen - size;
            // A click exactly on the centre counts as left of or above it.
            default: return at > middle ? at - size - 10 : at + 10;
            }
        };
        EXPECT_EQ(placed.left, expected(c.x, c.click.x, centre.x, w, InfoFixture::kWidth));
        EXPECT_EQ(placed.top, expected(c.y, c.click.y, centre.y, h, InfoFixture::kHeight));
        // The dialog's parent is a local that dies before the fixture does, so the dialog must go
        // first; the null left behind makes the fixture's own delete harmless.
        delete std::exchange(f.dialog, nullptr);
        over.Destroy();
    }
}

TEST(ObjectInfoDialog, PlusShowsTheAdditionalInfoInItsPlaceUntilClosed) {
    InfoFixture f;
    f.Write("texts/first.txt", "first");
    f.Write("texts/second.txt", "second");
    f.Write("pics/pic.bmp", BmpFile({RGB(255, 0, 0), RGB(0, 0, 255)}, 8, 6, [](int x, int) { return x % 2; }));
    // The section name is the root's picture key. Entry 1 has a text and a picture, entry 2 only a
    // text, so "&Next" has somewhere to go.
    f.WritePicturesInf("[SHARPS]\n1=first.txt,pic.bmp\n2=second.txt\n");
    f.Open(Lighthouse());
    f.ClickNode("Lighthouse");
    ASSERT_TRUE(f.MoreShown());
    const HWND info = f.dialog->GetHandle();

    StepHook hook;
    std::vector<std::string> seen;
    const auto pictDialog = [] { return ::FindWindowA(nullptr, kPictTitle); };
    // Records the text on show and adds a suffix if the information dialog is still visible. The
    // plain "first" and "second" expected below therefore also prove that it was hidden meanwhile.
    const auto see = [&] {
        const HWND pict = pictDialog();
        if (pict == nullptr) {
            seen.push_back("no dialog");
            return;
        }
        seen.push_back(f.TextOf(::GetDlgItem(pict, TObjectPictDialog::kTextId)) +
                       (::IsWindowVisible(info) ? " over the information" : ""));
    };
    // "&Next", then Escape.
    s_steps = {[&] {
                   see();
                   f.ClickOn(::GetDlgItem(pictDialog(), TObjectPictDialog::kNextId));
                   // Triggers the next step, which must find the second entry already on show.
                   Inject::KeyPress(VK_F12);
               },
               [&] {
                   see();
                   Inject::KeyPress(VK_ESCAPE);
               }};
    f.ClickOn(f.Item(TObjectInfoDialog::kMoreId));
    // Pressed before the pump, so that the first step runs once the additional information's loop
    // is handling input.
    Inject::KeyPress(VK_F12);
    f.system.PumpUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(pictDialog(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(info)) << "shown again";

    // "&Close".
    seen.clear();
    // Opening it again starts from the first entry, although the last run ended on the second.
    s_steps = {[&] {
        see();
        f.ClickOn(::GetDlgItem(pictDialog(), IDCANCEL));
    }};
    f.ClickOn(f.Item(TObjectInfoDialog::kMoreId));
    Inject::KeyPress(VK_F12);
    f.system.PumpUntilIdle();
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    EXPECT_EQ(pictDialog(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(info));
}

TEST(ObjectInfoDialog, PlusDoesNothingWithoutTheObjectsEntries) {
    // first.txt exists in each case and the node has its key, so what is left out of PICTURES.INF,
    // or damaged in it, is the only reason for nothing to open.
    const struct {
        const char* name;
        const char* file; // null: no PICTURES.INF
    } cases[] = {
        {"no PICTURES.INF", nullptr},
        {"no picture directory", "[DIRECTORIES]\nTEXTDIR=texts/\n[SHARPS]\n1=first.txt\n"},
        {"no text directory", "[DIRECTORIES]\nPICTDIR=pics/\n[SHARPS]\n1=first.txt\n"},
        {"no section of the object", "[DIRECTORIES]\nPICTDIR=pics/\nTEXTDIR=texts/\n[OTHER]\n1=first.txt\n"},
        {"an empty section", "[DIRECTORIES]\nPICTDIR=pics/\nTEXTDIR=texts/\n[SHARPS]\n"},
        {"a damaged file", "\x01\xff[DIRECT\n=\n[[SHARPS\n\0\0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InfoFixture f;
        f.Write("texts/first.txt", "first");
        if (c.file != nullptr)
            f.Write("PICTURES.INF", c.file);
        f.Open(Lighthouse());
        f.ClickNode("Lighthouse");
        StepHook hook;
        bool opened = false;
        // Should a dialog open after all, the step notes it and closes it, so a failing case ends
        // instead of waiting in that dialog's loop. The command is posted, so it is handled after
        // the hook has returned.
        s_steps = {[&] {
            if (HWND pict = ::FindWindowA(nullptr, kPictTitle)) {
                opened = true;
                ::PostMessage(pict, WM_COMMAND, IDCANCEL, 0);
            }
        }};
        f.ClickOn(f.Item(TObjectInfoDialog::kMoreId));
        Inject::KeyPress(VK_F12);
        f.system.PumpUntilIdle();
        EXPECT_FALSE(opened);
        EXPECT_TRUE(::IsWindowVisible(f.dialog->GetHandle()));
    }
}

// A node per object and part, as a pick of the chart would make it.
std::unique_ptr<TObjInfo> NodeOf(const TGdbObject& object) {
    auto node = std::make_unique<TObjInfo>(PrintedName(object).c_str());
    node->SetAttributeText(object);
    // The position of the walk is asked of the object and not of the part, so the recursion, which
    // walks the part's own children, leaves it alone.
    for (const TGdbObject* part = object.FirstChild(); part != nullptr; part = object.NextChild())
        node->Add(NodeOf(*part));
    return node;
}

TEST(ObjectInfoDialog, ALighthouseOfTheHarbourCellWithItsParts) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
    auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
    ASSERT_FALSE(dictionary.IsError()) << dictionary.ErrorMessage();
    auto db = TPv50Db::Create(*dictionary.Value(), charts.Root, 0);
    ASSERT_FALSE(db.IsError()) << db.ErrorMessage();
    // A named variable because the formula keeps a pointer to it; it has to outlive the query.
    const std::uint32_t structure = 185;
    TChartQueryFormula formula;
    formula.ClassCount = 1;
    formula.Classes = &structure;
    TGdbQuery query(*db.Value());
    query.open(std::vector<std::string>{"US5MD1MC"}, &formula);
    std::unique_ptr<TObjInfo> root;
    while (const TGdbObject* object = query.next()) {
        auto node = NodeOf(*object);
        // Takes the first structure with at least two direct parts, which also makes back() below
        // valid.
        if (node->Children().size() >= 2) {
            root = std::move(node);
            break;
        }
    }
    query.close();
    ASSERT_NE(root, nullptr) << "a structure with its parts";

    // The structure holds no attributes of its own: its parts (a tower, a light) do.
    InfoFixture f;
    // Names and text are copied here because Open takes the tree away from root.
    const std::string rootName = *root->Name();
    const TObjInfo& light = *root->Children().back();
    const std::string lightName = *light.Name();
    // Stops the test before an absent text would be dereferenced.
    ASSERT_TRUE(light.Text());
    const std::string lightText = *light.Text();
    EXPECT_NE(lightText.find("\r\n"), std::string::npos) << lightText;
    f.Open(std::move(root), {500, 400});
    f.ClickNode(rootName);
    EXPECT_EQ(f.Text(), TObjectInfoDialog::kNoAttributesText);
    f.ClickNode(lightName);
    EXPECT_EQ(f.Text(), lightText);
    // Taken after the last click, so the picture shows the part's text.
    EXPECT_TRUE(f.system.Screenshot(f.artefacts + "/object-info-dialog.png"));
}

} // namespace
