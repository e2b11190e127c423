// TPvRichEdit: the read-only rich edit of the object information view, on the 3D-face
// colour. A click on the text is handed to the parent panel as its own click, so that the
// left button shows the next object and the right one closes the panel wherever the user
// presses.
#pragma once

#include "platform/owl/RichEdit.h"

#include <string>

class TGdbObject;

class TPvRichEdit : public TRichEdit {
public:
    TPvRichEdit(TWindow* parent, int x, int y, int w, int h, TModule* module = nullptr);
    ~TPvRichEdit() override;

    void SetupWindow() override;
    // The end of the current selection.
    int GetCurrentPosition() const override;

    void EvLButtonDown(UINT modKeys, const TPoint& point);
    void EvRButtonDown(UINT modKeys, const TPoint& point);

    DECLARE_RESPONSE_TABLE(TPvRichEdit);
};

// The view of a chart object in the area of the parent: a TPvRichEdit created at once and
// filled with the object's description; null when the description is empty.
TPvRichEdit* CreateObjectInfoView(const TGdbObject& object, TWindow* parent, const TRect& area);
// The same for a description built already.
TPvRichEdit* CreateObjectInfoView(const std::string& document, TWindow* parent, const TRect& area);
