// The object's additional information: what each kind of PICTURES.INF entry shows and where,
// files that are missing or damaged, "&Next" going round the entries, and a picture of 256
// colours drawn in the nearest colours of the application palette, which it leaves as it was.
#include "src/zev/ObjectPictDialog.h"

#include "platform/owl/Geometry.h"
#include "tests/src/zev/ObjectInfoDialogsFixture.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Shared by all the tests here: the constructor writes a stock of good, cut and nonsense files,
// and each test then adds its own PICTURES.INF before it calls Open. Names in that file carry no
// directory, since Open hands the dialog the pictures' and the texts' directories separately.
struct PictFixture : ObjectInfoDialogsFixture {
    PictFixture() {
        Write("texts/note.txt", "Light of the harbour\r\nSecond line");
        Write("texts/note.rtf", "{\\rtf1\\ansi{\\b Rich} text}");
        Write("texts/first.txt", "first");
        Write("texts/second.txt", "second");
        Write("texts/third.txt", "third");
        // Two colours, the column's parity choosing the table index, so the picture takes the path
        // with a colour table.
        Write("pics/pic.bmp", BmpFile({RGB(255, 0, 0), RGB(0, 0, 255)}, 8, 6, [](int x, int) { return x % 2; }));
        // With an empty table the callback returns the colour itself instead of an index. The
        // dialog is expected to show nothing for such a picture.
        Write("pics/rgb.bmp", BmpFile({}, 4, 4, [](int, int) { return RGB(0, 255, 0); }));
        // A valid file first, then the same bytes without the last ten: the headers stay whole and
        // promise more pixel data than follows. This tests another failure than nonsense.bmp,
        // which has no bitmap header at all.
        const std::string whole = BmpFile({RGB(1, 2, 3)}, 4, 4, [](int, int) { return 0; });
        Write("pics/cut.bmp", whole.substr(0, whole.size() - 10));
        Write("pics/nonsense.bmp", "not a picture at all");
    }
    // Runs before the base fixture's members are destroyed, so the dialog goes while its parent
    // still exists. A test that deletes the dialog itself must leave the pointer null, or it would
    // be deleted twice.
    ~PictFixture() { delete dialog; }
    // Overwrites the pointer without deleting an earlier dialog, so a second Open in one test
    // needs the first dialog deleted before. The loop is pumped so that the dialog is laid out and
    // painted when the reference is returned.
    TObjectPictDialog& Open(const std::string& section, std::vector<std::string> keys) {
        dialog = new TObjectPictDialog(&parent, {"pics/", "texts/"}, section, std::move(keys));
        dialog->Create();
        dialog->Show(SW_SHOW);
        system.PumpUntilIdle();
        return *dialog;
    }
    HWND Item(int id) const { return ::GetDlgItem(dialog->GetHandle(), id); }
    // The control's rectangle in the dialog's client coordinates. The mapping treats the rectangle
    // as two points, and its result does not depend on where the dialog stands on the screen, so
    // places measured in different dialogs can be compared.
    TRect Placed(int id) const {
        TRect r;
        ::GetWindowRect(Item(id), &r);
        ::MapWindowPoints(nullptr, dialog->GetHandle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    TObjectPictDialog* dialog = nullptr;
};

// The template's places of the picture and the text, as the dialog lays them out.
struct Areas {
    TRect picture, text;
};

TEST(ObjectPictDialog, EachEntryShowsItsPartsInTheirPlaces) {
    enum Layout { Template, TextOverAll, PictureOverAll, Unchanged };
    struct Case {
        const char* value;
        // A bit mask: 1 for the text, 2 for the picture, so 3 is both and 0 is neither.
        int shown;
        Layout layout;
        // Null leaves the text unchecked, as in the cases with the picture alone; an empty string
        // demands that the control was emptied.
        const char* text;
    } cases[] = {
        {" note.txt , pic.bmp ", 3, Template, "Light of the harbour\r\nSecond line"},
        {"note.txt", 1, TextOverAll, "Light of the harbour\r\nSecond line"},
        {"note.txt,", 1, TextOverAll, "Light of the harbour\r\nSecond line"},
        {"note.rtf", 1, TextOverAll, "Rich text"},
        {",pic.bmp", 2, PictureOverAll, nullptr},
        {"absent.txt,pic.bmp", 2, PictureOverAll, nullptr},
        {"note.txt,absent.bmp", 1, TextOverAll, "Light of the harbour\r\nSecond line"},
        {"note.txt,cut.bmp", 1, TextOverAll, "Light of the harbour\r\nSecond line"},
        {"note.txt,nonsense.bmp", 1, TextOverAll, "Light of the harbour\r\nSecond line"},
        {",rgb.bmp", 0, Unchanged, ""}, // no colour table
        {",", 0, Unchanged, ""},
        {"absent.txt,absent.bmp", 0, Unchanged, ""},
    };
    // The reference places come from a dialog whose entry has both parts. It lives in its own
    // block, so its fixture is gone before the cases make theirs.
    Areas areas;
    {
        PictFixture f;
        f.Write("PICTURES.INF", "[LIGHT]\n1=note.txt,pic.bmp\n");
        f.Open("LIGHT", {"1"});
        areas = {f.Placed(TObjectPictDialog::kPictureId), f.Placed(TObjectPictDialog::kTextId)};
    }
    // The area a single part takes when it has the dialog to itself: from the picture's top down
    // to the text's bottom, with the text's left and right edges.
    const TRect all(areas.text.left, areas.picture.top, areas.text.right, areas.text.bottom);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        PictFixture f;
        // A first entry with both parts, so that what an entry leaves out can be seen cleared.
        f.Write("PICTURES.INF", std::string("[LIGHT]\n1=first.txt,pic.bmp\n2=") + c.value + "\n");
        TObjectPictDialog& d = f.Open("LIGHT", {"1", "2"});
        // Moves from the full first entry to the case's entry. ShowCurrent is then called once
        // more for its result, which also checks that showing the same entry again gives the same
        // state.
        d.OnNext();
        EXPECT_EQ(d.ShowCurrent(), c.shown);
        f.system.PumpUntilIdle();
        const HWND picture = f.Item(TObjectPictDialog::kPictureId);
        const HWND text = f.Item(TObjectPictDialog::kTextId);
        // The first entry put a bitmap into the control, so a zero handle here means that it was
        // taken out, not that none was ever set.
        EXPECT_EQ(::SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0, (c.shown & 2) != 0);
        if (c.text != nullptr) {
            EXPECT_EQ(f.TextOf(text), c.text);
        }
        switch (c.layout) {
        case Template:
            EXPECT_EQ(f.Placed(TObjectPictDialog::kPictureId), areas.picture);
            EXPECT_EQ(f.Placed(TObjectPictDialog::kTextId), areas.text);
            EXPECT_TRUE(::IsWindowVisible(picture));
            EXPECT_TRUE(::IsWindowVisible(text));
            break;
        case TextOverAll:
            EXPECT_EQ(f.Placed(TObjectPictDialog::kTextId), all);
            EXPECT_FALSE(::IsWindowVisible(picture));
            EXPECT_TRUE(::IsWindowVisible(text));
            break;
        case PictureOverAll:
            EXPECT_EQ(f.Placed(TObjectPictDialog::kPictureId), all);
            EXPECT_TRUE(::IsWindowVisible(picture));
            EXPECT_FALSE(::IsWindowVisible(text));
            break;
        // An entry with nothing to show has only its cleared contents checked, above; places and
        // visibility are left open.
        case Unchanged: break;
        }
    }
}

TEST(ObjectPictDialog, NextGoesRoundTheEntriesAndHidesWithOne) {
    PictFixture f;
    f.Write("PICTURES.INF", "[BUOY]\nA=first.txt\nB=second.txt\nC=third.txt\n[ONE]\nA=first.txt\n");
    TObjectPictDialog& d = f.Open("BUOY", {"A", "B", "C"});
    const HWND next = f.Item(TObjectPictDialog::kNextId);
    ASSERT_TRUE(::IsWindowVisible(next));
    // The text is compared before each click, so the fourth value, "first" again, is what proves
    // the step from the last entry back to the start.
    for (const char* expected : {"first", "second", "third", "first"}) {
        EXPECT_EQ(f.TextOf(f.Item(TObjectPictDialog::kTextId)), expected);
        f.ClickOn(next);
        f.system.PumpUntilIdle();
    }
    // Four clicks over three entries: 0, 1, 2, 0, 1.
    EXPECT_EQ(d.GetCurrentIndex(), 1u);
    // The pointer is nulled as the dialog is deleted, so the second Open loses no dialog and the
    // destructor sees only the new one.
    delete std::exchange(f.dialog, nullptr);

    f.Open("ONE", {"A"});
    EXPECT_FALSE(::IsWindowVisible(f.Item(TObjectPictDialog::kNextId)));
    EXPECT_EQ(f.TextOf(f.Item(TObjectPictDialog::kTextId)), "first");
}

TEST(ObjectPictDialog, APictureOf256ColoursLeavesTheApplicationPaletteAsItWas) {
    PictFixture f;
    // 256 distinct colours, each a block of 4 x 4 pixels of a 64 x 64 picture.
    constexpr int kSide = 64;
    // 64 / 4 gives 16 blocks in a row. Pixel (5, 9) lies in block column 1 and block row 2, so its
    // index is 2 * 16 + 1 = 33.
    const auto index = [](int x, int y) { return (y / 4) * 16 + x / 4; };
    std::vector<COLORREF> table;
    // Red alone equals i, which keeps all the entries distinct even where green wraps: i = 7 gives
    // 7 * 37 = 259, masked to 3, hence RGB(7, 3, 248).
    for (int i = 0; i < 256; ++i)
        table.push_back(RGB(i, (i * 37) & 0xFF, 255 - i));
    f.Write("pics/full.bmp", BmpFile(table, kSide, kSide, index));
    f.Write("PICTURES.INF", "[FULL]\n1=note.txt,full.bmp\n");
    HPALETTE application = GetApplicationPalette();
    ASSERT_NE(application, nullptr);
    // Snapshots from before the dialog opens, while it is shown and after it has closed.
    std::array<PALETTEENTRY, kApplicationPaletteSize> before{}, after{}, closed{};
    // The full count is required, or the comparisons below would cover entries that were never
    // read.
    ASSERT_EQ(::GetPaletteEntries(application, 0, kApplicationPaletteSize, before.data()), kApplicationPaletteSize);
    std::array<PALETTEENTRY, 256> systemBefore{}, systemAfter{};
    HDC screen = ::GetDC(nullptr);
    ::GetSystemPaletteEntries(screen, 0, 256, systemBefore.data());

    TObjectPictDialog& d = f.Open("FULL", {"1"});
    // Both parts must be shown, otherwise an unchanged palette would prove nothing about drawing
    // the picture.
    EXPECT_EQ(d.ShowCurrent(), TObjectPictDialog::kShownBoth);
    f.system.PumpUntilIdle();
    ::GetPaletteEntries(application, 0, kApplicationPaletteSize, after.data());
    ::GetSystemPaletteEntries(screen, 0, 256, systemAfter.data());
    EXPECT_EQ(std::memcmp(before.data(), after.data(), sizeof before), 0) << "application palette changed";
    EXPECT_EQ(std::memcmp(systemBefore.data(), systemAfter.data(), sizeof systemBefore), 0);

    // Each pixel on the screen shows the application palette's entry nearest to its colour.
    const HWND picture = f.Item(TObjectPictDialog::kPictureId);
    RECT client;
    ::GetClientRect(picture, &client);
    // The picture is expected unscaled in the middle of the control: a client width of 100 would
    // put its left edge at (100 - 64) / 2 = 18.
    POINT origin{(client.right - kSide) / 2, (client.bottom - kSide) / 2};
    ::ClientToScreen(picture, &origin);
    // Mismatches are counted, so a wrong mapping gives one failure instead of up to 4096.
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const COLORREF colour = table[static_cast<std::size_t>(index(x, y))];
            // The expected colour is looked up in the palette as it was before the dialog opened.
            const PALETTEENTRY& nearest = before[::GetNearestPaletteIndex(application, colour)];
            // A screen pixel is an index into the system palette, whose order need not be that of
            // the application palette. Both sides are therefore turned into colours before they
            // are compared.
            const PALETTEENTRY& shown = systemAfter[static_cast<std::size_t>(f.system.PixelAt(origin.x + x, origin.y + y))];
            if (shown.peRed != nearest.peRed || shown.peGreen != nearest.peGreen || shown.peBlue != nearest.peBlue)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "pixels not in their nearest palette colour";
    EXPECT_TRUE(f.system.Screenshot(f.artefacts + "/object-pict-dialog.png"));

    // The dialog has to be gone before the last snapshot, which looks for changes made while it is
    // torn down.
    delete std::exchange(f.dialog, nullptr);
    f.system.PumpUntilIdle();
    ::GetPaletteEntries(application, 0, kApplicationPaletteSize, closed.data());
    EXPECT_EQ(std::memcmp(before.data(), closed.data(), sizeof before), 0) << "changed once the dialog closed";
    ::ReleaseDC(nullptr, screen);
}

} // namespace
