// TGeoObjectUI: a whole mariner object on the chart, popup menu #8290 "Object" with "Delete"
// (the object leaves its set and its file), chained behind the point and segment objects so
// that its menu cascades from theirs. It also draws a new object point by point (command 8201,
// in no menu): the map caption's new-object command or the desktop's "Mark" starts it with an
// object of the "default" set that is not yet in the set's list; each click (or a position typed
// in the properties dialog with OK) appends a point, shown by the object's sprite, and the object
// joins its set when it is complete: a point object at its point, the others with Done.
#pragma once

#include "src/mob/GeoEditUI.h"

class TSprite;

class TGeoObjectUI : public TGeoEditUI {
public:
    static constexpr int kMenuId = 8290;
    static constexpr UINT CmAppendPoint = 8201;
    static constexpr UINT CmDelete = 8203;

    // Holds a reference to the object while it lives. Throws kInvalidObject without one.
    TGeoObjectUI(TGeoObject* object, TMapWindow* window);
    ~TGeoObjectUI() override;

    // The map caption's new object: an object of the "default" set with no class and no
    // geometry, made the caption's active object with command 8201 and armed. False (nothing
    // happens) without the set or without a caption.
    static bool StartNewObject(TMapWindow* window);

    // Whether the new object takes a point: its set has a database, its class and geometry are
    // chosen, and it is not a point object that has its point already.
    bool IsReadyForPoint() const;
    // Whether Done may store it: a class, a geometry and its points (one for a point, two for a
    // line, three distinct corners for an area).
    bool IsComplete() const;
    TSprite* Sprite() const { return m_sprite.get(); }

    void OnAppendPoint();
    void OnDelete();

    DECLARE_RESPONSE_TABLE(TGeoObjectUI);

protected:
    bool SetUpCommand(int command) override;
    std::unique_ptr<TRubberPoint> MakeRubber(const GeoPoint& cursor) override;
    void EndOwnCommand() override;
    void Cancelled() override;

private:
    // The new object's parts of the protocol (GeoObjectUINew.cpp).
    // Set-up of 8201: the start position, the rubber, the dialog in new-object mode, the sprite.
    bool BeginAppendPoint();
    // The rubber of 8201, anchored at the object's last point (none while it has none).
    std::unique_ptr<TRubberPoint> MakeAppendRubber(const GeoPoint& cursor);
    // Done: the ring of an area closed, the object into its set, the map redrawn; refused with
    // the beep while the object is not complete.
    void FinishNewObject();
    // Appends the point (a click, or a typed position with OK) and, for a point object, stores
    // it.
    void AppendNewPoint();
    // The complete object into its set (an area's ring closed first) in an editing bracket;
    // false when the edit was refused (shown to the user).
    bool JoinSet();
    // Takes the sprite off the map window's stack and deletes it.
    void RemoveSprite();
    // Cancel: the new object, never in its set, goes with the reference held here.
    void DropNewObject();

    std::unique_ptr<TSprite> m_sprite;
};
