// The chart dictionary with the chart rules as its presentation, and the test palette, for the
// tests that draw chart objects.
#pragma once

#include "PresFixture.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/pres/PresLib.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

class ChartRulesFixture : public ::testing::Test {
protected:
    const std::string kDataDirectory = ZEV_SOURCE_DIR "/data";

    void SetUp() override {
        auto dictionary = TPv50Dictionary::Create("PV50", kDataDirectory + "/PV50ATTR.DIC");
        ASSERT_FALSE(dictionary.IsError()) << dictionary.GetError().Message();
        m_dictionary = dictionary.ReleaseValue();
        m_lib.reset(TPresLib::Create(*m_dictionary, "ROV1Pres", kDataDirectory.c_str()));
        ASSERT_NE(m_lib, nullptr);
        m_dictionary->SetPresentation(m_lib.get());
    }
    void TearDown() override {
        if (m_dictionary)
            m_dictionary->SetPresentation(nullptr);
    }

    PresPalette palette;
    std::unique_ptr<TPv50Dictionary> m_dictionary;
    std::unique_ptr<TPresLib> m_lib;
};
