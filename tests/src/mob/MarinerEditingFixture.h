// Mariner objects edited on the chart as the user does it: the route editing fixture's map
// window over the Annapolis harbour cell with its docking layout, message boxes recorded and
// injected input, and a mariner database (g_marinerDb while it lives) with the presentation
// and the set "Marks", whose objects are placed by their screen pixels. What is stored is read
// back from a copy of the database's directory, reopened.
#pragma once

#include "src/mob/GeoEditUI.h"
#include "src/mob/GeoObjDlg.h"
#include "tests/src/mob/MarinerDrawingFixture.h"
#include "tests/src/rps/RouteEditingFixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class MarinerEditingFixture : public RouteEditingFixture {
public:
    void SetUp() override {
        RouteEditingFixture::SetUp();
        m_marks = std::make_unique<MarinerDrawingFixture::TMarinerWorld>();
    }
    void TearDown() override {
        RouteEditingFixture::TearDown(); // the window, with the caption's objects, goes first
        m_marks.reset();
    }

    TGeoDataSet& Marks() const { return m_marks->Set(); }

    // An object of the set, saved in its file, with its points at the screen pixels.
    TGeoObject* Place(std::int32_t classCode, std::uint32_t type, const std::vector<POINT>& pixels) {
        TGeoDataSet::TEditBracket edit(Marks());
        TGeoObject* object = TGeoObject::Create(&Marks(), classCode, type);
        for (const POINT& pixel : pixels)
            object->AppendPoint(GeoOf(pixel));
        EXPECT_EQ(Marks().AddObject(object), object);
        EXPECT_FALSE(edit.End().IsError());
        return object;
    }

    // Every object out of the set.
    void Clear() {
        std::vector<TGeoObject*> objects;
        {
            TGeoDataSet::TIterator walk(&Marks());
            while (TGeoObject* object = walk.Next())
                objects.push_back(object);
        }
        TGeoDataSet::TEditBracket edit(Marks());
        for (TGeoObject* object : objects) {
            Marks().RemoveObject(object);
            object->Release();
        }
        EXPECT_FALSE(edit.End().IsError());
    }

    // The set as its file holds it.
    std::string Stored() const {
        TempDirectory copy;
        std::filesystem::copy(m_marks->Directory(), copy.Path(), std::filesystem::copy_options::recursive);
        MarinerFixtures::DatabaseHolder reopened(MarinerFixtures::OpenDatabase(copy));
        TGeoDataSet* marks = reopened->GetDataSet("Marks");
        if (marks == nullptr)
            return "no set: " + reopened->LastLoadError();
        const std::string dump = MarinerFixtures::Dump(*marks);
        reopened->ReleaseDataSet(marks);
        return dump;
    }

    TGeoEditUI* Editing() const { return dynamic_cast<TGeoEditUI*>(Caption().GetActiveUIObj()); }
    TGeoObjDlg* Dialog() const {
        TGeoEditUI* editing = Editing();
        return editing && editing->Dialog() ? editing->Dialog()->GetHostedDialog() : nullptr;
    }

    std::unique_ptr<MarinerDrawingFixture::TMarinerWorld> m_marks;
};
