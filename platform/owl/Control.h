// A control: a child window of a class the platform supplies (or the program registers),
// either created by this object from Attr, or bound to the control a dialog template already
// made (the alias constructor: the parent and the control's id). A bound control is looked up
// by its id when its dialog sets up its children and subclassed, so that the control's own
// response table sees its messages before its class does; what the table does not take goes to
// the class's procedure.
#pragma once

#include "platform/owl/Window.h"

class TControl : public TWindow {
public:
    TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TModule* module = nullptr);
    // Binds the dialog item `resourceId` of the parent when the parent sets up its children.
    TControl(TWindow* parent, int resourceId, TModule* module = nullptr);

    bool IsFromResource() const { return m_fromResource; }
    // Creates the control, or binds it to its dialog item; throws TXOwl when the dialog has no
    // item of the id.
    bool Create() override;

private:
    bool m_fromResource;
};
