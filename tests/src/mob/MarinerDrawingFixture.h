// Mariner objects to draw: a database with the mariner presentation over a fresh directory,
// the process's mariner database (g_marinerDb) while it lives, and loose objects of its set
// ("Marks" unless named) made to order. Drawing needs the palette on the screen
// (TPaletteScreen) and the symbol font, which the world installs.
#pragma once

#include "engine/pres/GdText.h"
#include "src/AppGlobals.h"
#include "src/mob/MarinerClasses.h"
#include "src/mob/MarinerDrawRoutines.h"
#include "src/mob/MarinerPresentation.h"
#include "tests/src/mob/MarinerFixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace MarinerDrawingFixture {

using Attributes = std::vector<std::pair<std::uint32_t, std::string>>;

inline std::string Int32Bytes(std::int32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

class TMarinerWorld {
public:
    explicit TMarinerWorld(const char* setName = "Marks") : m_db(MarinerFixtures::OpenDatabase(m_dir)) {
        GD_InstallSymbolFont(ZEV_SOURCE_DIR "/data");
        TGeoPresentation* presentation = TMarinerPresentation::Create("MarinersObjects", "");
        m_db->SetPresentation(presentation);
        presentation->Release();
        EXPECT_TRUE(m_db->CreateDataSet(setName));
        m_set = m_db->GetDataSet(setName);
        m_previous = g_marinerDb;
        g_marinerDb = m_db;
    }
    ~TMarinerWorld() {
        g_marinerDb = m_previous;
        m_db->ReleaseDataSet(m_set);
        m_db->SetPresentation(nullptr);
        m_db->Release();
    }
    TMarinerWorld(const TMarinerWorld&) = delete;
    TMarinerWorld& operator=(const TMarinerWorld&) = delete;

    // An object of the set that is not in its list: the caller's, to Release.
    TGeoObject* Loose(std::int32_t classCode, std::uint32_t type, std::initializer_list<GeoPoint> points,
                      const Attributes& attributes = {}) {
        TGeoDataSet::TEditBracket edit(*m_set);
        TGeoObject* object = TGeoObject::Create(m_set, classCode, type);
        Fill(*object, points, attributes);
        return object;
    }
    // An object added to the set (and saved in its file).
    void Add(std::int32_t classCode, std::uint32_t type, std::initializer_list<GeoPoint> points,
             const Attributes& attributes = {}) {
        TGeoDataSet::TEditBracket edit(*m_set);
        TGeoObject* object = TGeoObject::Create(m_set, classCode, type);
        Fill(*object, points, attributes);
        m_set->AddObject(object);
        EXPECT_FALSE(edit.End().IsError());
    }

    TMarinerDatabase* Db() const { return m_db; }
    TGeoDataSet& Set() const { return *m_set; }
    const std::string& Directory() const { return m_dir.Path(); }

private:
    static void Fill(TGeoObject& object, std::initializer_list<GeoPoint> points, const Attributes& attributes) {
        for (const GeoPoint& point : points)
            object.AppendPoint(point);
        for (const auto& [code, bytes] : attributes)
            object.AddAttribute(code, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }

    TempDirectory m_dir;
    TMarinerDatabase* m_db;
    TGeoDataSet* m_set = nullptr;
    TGeoDatabase* m_previous = nullptr;
};

} // namespace MarinerDrawingFixture
