// Chart objects as UI objects: what a right click on the chart offers when none of the system's
// own objects lies under it. TMapUIObject stands for one object of the chart database and orders
// itself by the display priority the chart dictionary gives the object's class (unsigned), so
// that the picked objects are listed in the order the chart draws them. It has no menu and uses
// the shared hidden handler. TPV50UIObject is the one the pick makes: it may own its engine
// object (a clone the pick made) and shows the object's description as rich text.
#pragma once

#include "src/framework/PvUIObj.h"

#include <cstdint>
#include <string>

class TGdbObject;
class TMapWindow;

class TMapUIObject : public TPvUIObj {
public:
    // The object stays the caller's; window is null for an object made outside a map window.
    TMapUIObject(TGdbObject* object, TMapWindow* window);
    ~TMapUIObject() override;

    // The display priority of the object's class; 0 without an object.
    std::uint32_t DisplayPriority() const { return m_priority; }
    bool operator<(const TMapUIObject& other) const { return m_priority < other.m_priority; }
    bool operator==(const TMapUIObject& other) const { return m_priority == other.m_priority; }
    bool operator!=(const TMapUIObject& other) const { return m_priority != other.m_priority; }

    // A plain "Unknown object" text over the area.
    void CreateInfoWindow(TWindow* parent, const TRect& area) override;

    TGdbObject* Object;
    TMapWindow* MapWindow;

private:
    std::uint32_t m_priority;
};

class TPV50UIObject : public TMapUIObject {
public:
    enum class EOwnership { Borrowed, Owned };

    TPV50UIObject(TGdbObject* object, TMapWindow* window, EOwnership ownership);
    // Deletes an owned object.
    ~TPV50UIObject() override;

    // Builds the description into Rtf and, when there is one, a read-only rich edit over the
    // area showing it.
    void CreateInfoWindow(TWindow* parent, const TRect& area) override;

    std::string Rtf; // the description, built with the view
    bool OwnsObject;
};

// The display priority of the object's class in its database's chart dictionary; the object's
// own priority for an object of another database.
std::uint32_t ChartDisplayPriority(const TGdbObject& object);
