// The "Object information" dialog: a tree of picked objects and their parts beside the
// attribute text of the selected node. A node with a picture key shows the "+" button, which
// hides this dialog while the object's texts and pictures of PICTURES.INF are shown
// (ObjectPictDialog.h).
//
// The dialog opens beside the point that was clicked: to its left when the point lies right of
// the centre of the parent's client area, else to its right, and likewise above or below, kept
// on the screen.
#pragma once

#include "platform/owl/Dialog.h"
#include "platform/owl/TreeWindow.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "src/zev/ObjInfo.h"

#include <memory>

class TButton;
class TRichEdit;

// The tree of the dialog: the nodes as items, each item carrying its node.
class TObjView : public TTreeWindow {
public:
    TObjView(TWindow* parent, int resourceId, const TObjInfo* root);

    void SetupWindow() override;

private:
    void InsertChildren(HTREEITEM parentItem, const TObjInfo& node);

    const TObjInfo* m_root;
};

class TObjectInfoDialog : public TDialog {
public:
    static constexpr int kResourceId = 400;
    static constexpr int kTreeId = 101;
    static constexpr int kTextId = 102;
    static constexpr int kMoreId = 103;
    static constexpr UINT kTextLimit = 0x7fff;
    static constexpr const char* kNoAttributesText = "- NO ATTRIBUTES -";

    // The dialog takes the tree over; `click` is in screen coordinates.
    TObjectInfoDialog(TWindow* parent, POINT click, std::unique_ptr<TObjInfo> root);
    ~TObjectInfoDialog() override;

    static DialogSpec Template();

    void SetupWindow() override;
    void SelectionChanged(NMTREEVIEW& change);
    void OnMore();

    const TObjInfo* GetCurrent() const { return m_current; }

    DECLARE_RESPONSE_TABLE(TObjectInfoDialog);

private:
    void PlaceBesideTheClick();

    std::unique_ptr<TObjInfo> m_root;
    const TObjInfo* m_current = nullptr;
    POINT m_click;
    TObjView* m_tree;
    TRichEdit* m_text;
    TButton* m_more;
};
