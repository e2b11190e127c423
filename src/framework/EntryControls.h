// Framework objects of the two entry controls that dialog templates use: the date entry
// "TDateTime32" and the position entry "TGeoPosition32". Every message goes straight to the
// control class's own procedure, so a derived table never sees them through the window
// procedure; dialogs talk to the controls with their messages (DateEntry.h, PositionEntry.h).
// With them, reading a date entry as a TTime.
#pragma once

#include "platform/owl/Control.h"

#include <cstdint>

class TDateTimeEdit : public TControl {
public:
    TDateTimeEdit(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    // The dialog item `resourceId` of the parent.
    TDateTimeEdit(TWindow* parent, int resourceId, TModule* module = nullptr);
    const char* GetClassName() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class TGeoPosEdit : public TControl {
public:
    TGeoPosEdit(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    TGeoPosEdit(TWindow* parent, int resourceId, TModule* module = nullptr);
    const char* GetClassName() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// The epoch of TTime, 1970-01-01 00:00 UTC, in 100 ns since 1601-01-01 (computed on first use).
std::uint64_t InitTimeBase();

// The control's value in whole seconds: a date as a TTime (seconds since 1970), or, for a
// control whose style says it holds a span (bit 0x40 or 0x80), the span itself. False when the
// control does not answer, or when its date cannot be a TTime (before 1970 or past 2106);
// `seconds` is then left as it was.
bool GetControlTime(const TWindow& control, std::uint32_t* seconds);
