// The chart as the program shows it, for tests that draw real charts on the headless screen: the
// application palette on the screen (TPaletteScreen) and the chart dictionary with its
// presentation rules. Made after the test's window system, gone before it.
#pragma once

#include "engine/chart/Pv50Dictionary.h"
#include "engine/pres/PresLib.h"
#include "tests/src/zev/PainterFrame.h"

#include <gtest/gtest.h>
#include <memory>

class TChartPresentation {
public:
    TChartPresentation(int width, int height) : m_screen(width, height) {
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
    }
    TChartPresentation(const TChartPresentation&) = delete;
    TChartPresentation& operator=(const TChartPresentation&) = delete;

    // Null when the dictionary could not be read (the constructor said why).
    TPv50Dictionary* Dictionary() const { return m_dictionary.get(); }

private:
    TPaletteScreen m_screen;
    std::unique_ptr<TPv50Dictionary> m_dictionary;
    std::unique_ptr<TPresLib> m_presentation;
};
