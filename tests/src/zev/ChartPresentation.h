// The chart as the program shows it, for tests that draw real charts on the headless screen: the
// application palette of data/ realised on the screen with all 256 entries (no static colours),
// and the chart dictionary with its presentation rules. Made after the screen, gone before it.
#pragma once

#include "engine/chart/Pv50Dictionary.h"
#include "engine/pres/PresLib.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"

#include <gtest/gtest.h>
#include <memory>

class TChartPresentation {
public:
    TChartPresentation() {
        InitPalette(ZEV_SOURCE_DIR "/data");
        EXPECT_NE(GetApplicationPalette(), nullptr);
        m_screen = GetDC(nullptr);
        SetSystemPaletteUse(m_screen, SYSPAL_NOSTATIC);
        m_oldPalette = SelectPalette(m_screen, GetApplicationPalette(), FALSE);
        RealizePalette(m_screen);
        auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        EXPECT_FALSE(dictionary.IsError()) << dictionary.ErrorMessage();
        if (dictionary.IsError())
            return;
        m_dictionary = dictionary.ReleaseValue();
        m_presentation.reset(TPresLib::Create(*m_dictionary, "ROV1Pres", ZEV_SOURCE_DIR "/data"));
        m_dictionary->SetPresentation(m_presentation.get());
    }
    ~TChartPresentation() {
        if (m_dictionary)
            m_dictionary->SetPresentation(nullptr);
        SelectPalette(m_screen, m_oldPalette, FALSE);
        SetSystemPaletteUse(m_screen, SYSPAL_STATIC);
        ReleaseDC(nullptr, m_screen);
        DonePalette();
    }
    TChartPresentation(const TChartPresentation&) = delete;
    TChartPresentation& operator=(const TChartPresentation&) = delete;

    // Null when the dictionary could not be read (the constructor said why).
    TPv50Dictionary* Dictionary() const { return m_dictionary.get(); }

private:
    HDC m_screen = nullptr;
    HPALETTE m_oldPalette = nullptr;
    std::unique_ptr<TPv50Dictionary> m_dictionary;
    std::unique_ptr<TPresLib> m_presentation;
};
