// The tide dialog on a headless desktop layout: the program's resources and palette, a manual
// clock at 03:00 UTC of 16 July 2026, boxes recorded and answered, and the dialog docked in a
// plain dialog zone at the bottom, on a prediction of the test's making or the engine's.
#pragma once

#include "platform/base/Calendar.h"
#include "platform/owl/CheckBox.h"
#include "platform/owl/EventEntries.h"
#include "platform/win32/controls/DateEntry.h"
#include "platform/win32/dialogs/MessageBox.h"
#include "platform/win32/gdi/Screen.h"
#include "src/PaletteManager.h"
#include "src/ZevResources.h"
#include "src/framework/PVDialogZone.h"
#include "src/tides/GraphWindow.h"
#include "src/tides/TideInfoDialog.h"
#include "src/tides/TideInfoDlg.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/tides/FakeTidePrediction.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The owner of the dialog: counts the closing notifications and, with a host, deletes it as
// the desktop does.
class TTideOwner : public TWindow {
public:
    TTideOwner() : TWindow(nullptr, "Owner") {}
    void CmTideClosed() {
        ++closings;
        if (open != nullptr)
            ToggleTideInfo(open, nullptr, kCloseTideInfo, 0, nullptr, this);
    }
    int closings = 0;
    TTideInfoDialog* open = nullptr;
    DECLARE_RESPONSE_TABLE(TTideOwner);
};

struct TideDialogFixture : LayoutFixture {
    TideDialogFixture() {
        InitPalette(ZEV_SOURCE_DIR "/data");
        HDC screen = GetDC(nullptr);
        SetSystemPaletteUse(screen, SYSPAL_NOSTATIC);
        ReleaseDC(nullptr, screen);
        InstallZevResources();
        system.Clock().SetUtcMicroseconds((DaysFromCivil(2026, 7, 16) * 86400 + 3 * 3600) * 1000000LL);
        LOGFONT logFont{};
        logFont.lfHeight = -13;
        std::strcpy(logFont.lfFaceName, "Arial");
        font = CreateFontIndirect(&logFont);
        m_oldHook = SetMessageBoxHook([this](const MessageBoxRecord& box) {
            boxes.push_back(box);
            return IDOK;
        });
    }
    ~TideDialogFixture() {
        if (owner.open != nullptr)
            ToggleTideInfo(owner.open, nullptr, kCloseTideInfo, 0, nullptr, &owner);
        delete dialog;
        delete zone;
        SetMessageBoxHook(m_oldHook);
        DeleteObject(font);
        HDC screen = GetDC(nullptr);
        SetSystemPaletteUse(screen, SYSPAL_STATIC);
        ReleaseDC(nullptr, screen);
        DonePalette();
    }

    // A fake day of 97 points every 0.25 h.
    static std::unique_ptr<TFakeTidePrediction> FakeDay() {
        auto fake = std::make_unique<TFakeTidePrediction>();
        fake->heightsCm = TFakeTidePrediction::Wave();
        return fake;
    }

    // Docks a dialog on the prediction made for `date` (the desktop's date).
    void Open(std::unique_ptr<TFakeTidePrediction> prediction, t_date date = {16, 7, 2026}) {
        fake = prediction.get();
        zone = new TPVDialogZone(layout);
        dialog = new TTideInfoDlg(zone, std::move(prediction), date, 0.3f, font, &owner, kTideInfoNotifyId);
        zone->SetDialog(dialog);
        zone->SetSide(pvSideBottom);
        zone->Create();
        system.PumpUntilIdle();
    }

    std::string Text(int id) const {
        char text[128] = "";
        ::GetDlgItemTextA(dialog->GetHandle(), id, text, sizeof text);
        return text;
    }
    // Every text of the dialog's statics, in id order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (int id : {500, 501, 502, 503, 505, 506, 508, 509, 510, 511, 512, 513})
            texts.push_back(Text(id));
        return texts;
    }
    HWND Item(int id) const { return dialog->GetDlgItem(id); }
    t_date ControlDate() const {
        SYSTEMTIME time{};
        ::SendMessageA(Item(TTideInfoDlg::kDateId), DTE_GETDATE, DTE_SYSTEMTIME, reinterpret_cast<LPARAM>(&time));
        return t_date{static_cast<signed char>(time.wDay), static_cast<signed char>(time.wMonth),
                      static_cast<std::int16_t>(time.wYear)};
    }
    void SetControlDate(int day, int month, int year) const {
        SYSTEMTIME time{};
        time.wDay = static_cast<WORD>(day);
        time.wMonth = static_cast<WORD>(month);
        time.wYear = static_cast<WORD>(year);
        ASSERT_NE(::SendMessageA(Item(TTideInfoDlg::kDateId), DTE_SETDATE, DTE_SYSTEMTIME,
                                 reinterpret_cast<LPARAM>(&time)),
                  0);
    }
    bool Ticked() const { return ::SendMessageA(Item(TTideInfoDlg::kTodayId), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void Click(int id) {
        RECT rect{};
        ::GetWindowRect(Item(id), &rect);
        Inject::Click(rect.left + 4, (rect.top + rect.bottom) / 2);
        system.PumpUntilIdle();
    }

    // The graph's client rectangle on the screen.
    RECT GraphOnScreen() const {
        RECT client{};
        HWND graph = Item(TGraphWindow::kId);
        ::GetClientRect(graph, &client);
        POINT origin{0, 0};
        ::ClientToScreen(graph, &origin);
        return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    }
    // The colour of the graph's pixel (x, y of its client).
    COLORREF GraphPixel(int x, int y) const {
        const RECT graph = GraphOnScreen();
        const PALETTEENTRY entry = Screen::Instance().Palette()[static_cast<std::size_t>(
            system.PixelAt(graph.left + x, graph.top + y))];
        return RGB(entry.peRed, entry.peGreen, entry.peBlue);
    }
    // The graph's picture.
    std::vector<int> GraphPixels() const {
        const RECT rect = GraphOnScreen();
        std::vector<int> pixels;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                pixels.push_back(system.PixelAt(x, y));
        return pixels;
    }

    HFONT font = nullptr;
    TTideOwner owner;
    TFakeTidePrediction* fake = nullptr; // the dialog's
    TPVDialogZone* zone = nullptr;
    TTideInfoDlg* dialog = nullptr;
    std::vector<MessageBoxRecord> boxes;

private:
    MessageBoxHook m_oldHook;
};
