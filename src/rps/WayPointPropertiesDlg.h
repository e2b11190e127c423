// The way point and leg properties dialog: the name, position, turn radius and remark of a way
// point and the sailing method, channel half-width, speed and label of a leg, either of them
// absent. The route objects on the chart open it docked at the bottom of the desktop, re-target
// it with SetObjects and, after its notification with result 1, write its fields back with Apply.
// It changes nothing else: channels, modified flags and redrawing are the callers'.
//
// Numbers are taken only as whole numbers within their up-down's range (turn radius 0..9999 m,
// half-width 0..10000 m, speed 0 to the vessel's route speed limit); anything else, like an
// empty field, keeps the value the object had. A position is taken only when both its fields
// read; OK refuses one that does not (CmOk).
#pragma once

#include "engine/geo/GeoPoint.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"

#include <optional>
#include <string>

class TLeg;
class TWayPoint;

class TWayPointPropertiesDlg : public TPVDockedDlg {
public:
    static constexpr int kMaxTurnRadiusM = 9999;
    static constexpr int kMaxHalfWidthM = 10000;

    TWayPointPropertiesDlg(TWindow* parent, TWayPoint* wayPoint, TLeg* leg, TWindow* owner, UINT notifyId,
                           const TFont& font, TModule* module = nullptr);

    void SetupWindow() override;

    // Shows the objects (null: none) and holds them for Apply.
    void SetObjects(TWayPoint* wayPoint, TLeg* leg);
    // Writes the fields into the held objects: those of the open dialog, or after OK those it
    // had when OK closed it.
    void Apply();

    TWayPoint* GetWayPoint() const { return m_wayPoint; }
    TLeg* GetLeg() const { return m_leg; }

    // OK is refused while a way point is held and no position was entered; a typed position that
    // gives no place (a text that does not read, minutes of 60 or more, a latitude beyond 90
    // degrees, a longitude beyond 180) is refused with a box naming the field and what is wrong,
    // and the dialog stays open with the text in that field for another try.
    void CmOk();

    DECLARE_RESPONSE_TABLE(TWayPointPropertiesDlg);

private:
    std::string Text(int id, int limit) const;
    void SetText(int id, const std::string& text);
    void Enable(int id, bool enable);
    bool PositionEntered() const;
    // The angle a position field gives, or nothing.
    std::optional<std::int32_t> Coordinate(int id) const;
    // Shows the refusal of the first position field that gives no angle: true when there was one.
    bool RefuseUnreadablePosition();
    // The field as a whole number in 0..max, or nothing.
    std::optional<int> Number(int id, int limit, int max) const;

    // What the fields say, read in one go.
    struct TFields {
        std::string name;
        std::optional<GeoPoint> position; // entered and valid in both coordinates
        std::optional<int> turnRadiusM;
        std::string remark;
        bool rhumbLine = true;
        std::optional<int> halfWidthM;
        std::optional<int> speedKn;
        std::string label;
    };
    TFields ReadFields() const;

    TWayPoint* m_wayPoint;
    TLeg* m_leg;
    std::optional<TFields> m_fieldsAtOk;
};

class TWayPointPropertiesDialog : public TPVDialogHost<TWayPointPropertiesDlg> {
public:
    // Throws "Cannot create dialog window" when the dialog cannot be made.
    TWayPointPropertiesDialog(TPVLayout* layout, TWayPoint* wayPoint, TLeg* leg, TWindow* owner,
                              UINT notifyId, const TFont& font);
};
