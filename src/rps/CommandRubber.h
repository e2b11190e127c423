// The rubber object of an editing command on a map window: made at the cursor (the map's centre
// while the cursor is off it) and shown with the arrow cursor, taken away with the map's move
// cursor. A suspended command lets its rubber go and gets a new one when it resumes.
#pragma once

#include "engine/geo/GeoPoint.h"

#include <memory>

class TMapWindow;
class TRouteRubberObject;

// Where a new rubber starts.
GeoPoint CommandRubberStart(TMapWindow& window);
// Shows the rubber on the window; false when the window refuses it.
bool AddCommandRubber(TMapWindow& window, TRouteRubberObject* rubber);
void RemoveCommandRubber(TMapWindow& window, TRouteRubberObject* rubber);

template <class TRubber> class TCommandRubber {
public:
    TRubber* Get() const { return m_rubber.get(); }

    // make(start) gives the rubber, or null for a command without one.
    template <class TMake> void Show(TMapWindow* window, TMake&& make) {
        m_wanted = true;
        if (m_rubber != nullptr || window == nullptr)
            return;
        m_rubber = make(CommandRubberStart(*window));
        if (m_rubber != nullptr && !AddCommandRubber(*window, m_rubber.get()))
            m_rubber.reset();
    }
    void Remove(TMapWindow* window) {
        m_wanted = false;
        if (m_rubber == nullptr)
            return;
        RemoveCommandRubber(*window, m_rubber.get());
        m_rubber.reset();
    }
    void Suspend(TMapWindow* window) {
        const bool wanted = m_wanted;
        Remove(window);
        m_wanted = wanted;
    }
    template <class TMake> void Resume(TMapWindow* window, TMake&& make) {
        if (m_wanted)
            Show(window, make);
    }

private:
    bool m_wanted = false;
    std::unique_ptr<TRubber> m_rubber;
};
