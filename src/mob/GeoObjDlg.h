// The mariner object properties dialog: the class, geometry, scale range and remark of one
// object, and a latitude and longitude the mariner may type instead of clicking the chart.
// The chart's editing objects open it, docked in its own zone (TGeoObjPropertiesDlg), when a
// command starts and delete it when the command ends.
//
// A new object starts without a class: the class, once chosen, is fixed, and then the
// geometry (among those the class allows), which is fixed too; each choice is stored at once
// through the set's editing bracket. Buttons do not close the dialog: each sets the result (OK
// 1, Cancel or closing 2, Done 199, after Apply) and sends WM_COMMAND with the command id to
// the handler window; without a handler OK and Cancel end it as a plain dialog.
//
// Apply stores Scale Min, Scale Max and the remark: a number above 0 sets the limit, an empty
// field removes the attribute, and anything else (an unparsable number, 0 or less) keeps what
// is stored. A scale attribute is always replaced by a fresh 4-byte one, whatever the length
// of the value it had.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "src/framework/DialogCorrectFont.h"
#include "src/framework/DialogHost.h"

#include <optional>
#include <string>

class TGeoObject;
class TMapWindowCore;

class TGeoObjDlg : public TDialogCorrectFont {
public:
    static constexpr int kTemplateId = 8931;
    enum : int {
        kClassId = 101,
        kRemarkId = 102,
        kLatitudeId = 103,
        kLongitudeId = 104,
        kScaleMinId = 105,
        kScaleMaxId = 106,
        kAddAttributeId = 107,
        kGeometryGroupId = 110,
        kAreaId = 111,
        kLineId = 112,
        kPointId = 113,
        kNoneId = 117,
        kCancelId = 198,
        kDoneId = 199,
    };
    enum : int { kResultNone = 0, kResultOk = 1, kResultCancel = 2, kResultDone = 199 };

    static DialogSpec Template();

    // Holds a reference to the object (which may be null: the dialog then shows nothing). map
    // gives the default of Scale Min for an object without limits.
    TGeoObjDlg(TWindow* parent, TMapWindowCore* map, TGeoObject* object, const GeoPoint* position, bool existing,
               TWindow* handler, UINT commandId, const TFont& font, bool positionLocked = false);
    ~TGeoObjDlg() override;

    void SetupWindow() override;

    void Apply();
    bool IsReady() const;
    int GetResult() const { return m_result; }
    void SetResult(int result) { m_result = result; }
    bool HasPositionEntry() const;
    // The typed position; {0, 0} without an entry.
    GeoPoint GetPosition() const;
    void SetPosition(const GeoPoint& position);
    // The typed position when both fields read as a coordinate of their axis; false (position
    // untouched) without an entry or when either field does not read.
    bool GetTypedPosition(GeoPoint& position) const;
    TGeoObject* GetObject() const { return m_object; }

    void CmOk();
    void CmCancel();
    void CmDone();
    void CmAddAttribute() {}
    void EvClose();
    void ClassChosen();
    void AreaChosen();
    void LineChosen();
    void PointChosen();
    void NoneChosen();

    DECLARE_RESPONSE_TABLE(TGeoObjDlg);

private:
    bool HasDatabase() const;
    std::string Text(int id, int limit) const;
    void Enable(int id, bool enable);
    void EnableGeometries(std::int32_t classCode);
    void EnableEntries();
    void GeometryChosen(std::uint32_t type);
    // Sends the command to the handler; false without one.
    bool Notify();

    int m_result = kResultNone;
    bool m_existing;
    bool m_positionLocked;
    TGeoObject* m_object;
    std::optional<GeoPoint> m_position;
    TMapWindowCore* m_map;
    TWindow* m_handler;
    UINT m_commandId;
};

// The dialog's zone, docked at the bottom of the layout. Its end tells the desktop that marking
// has finished.
class TGeoObjPropertiesDlg : public TPVDialogHost<TGeoObjDlg> {
public:
    // Throws "Cannot create dialog window" when the dialog cannot be made.
    TGeoObjPropertiesDlg(TPVLayout* layout, TMapWindowCore* map, TGeoObject* object, const GeoPoint* position,
                         bool existing, TWindow* handler, UINT commandId, const TFont& font,
                         bool positionLocked = false);
    ~TGeoObjPropertiesDlg() override;

    bool IsReady() const { return Dlg().IsReady(); }
    int GetResult() const { return Dlg().GetResult(); }
    void SetResult(int result) { Dlg().SetResult(result); }
    bool HasPositionEntry() const { return Dlg().HasPositionEntry(); }
    void Apply() { Dlg().Apply(); }
    GeoPoint GetPosition() const { return Dlg().GetPosition(); }
    void SetPosition(const GeoPoint& position) { Dlg().SetPosition(position); }
    bool GetTypedPosition(GeoPoint& position) const { return Dlg().GetTypedPosition(position); }

private:
    TGeoObjDlg& Dlg() const { return *GetHostedDialog(); }
};
