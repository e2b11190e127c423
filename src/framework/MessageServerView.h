// TMessageServer::TView: the message viewer. A combo box chooses a class and a tree lists its
// subclasses with their messages and its own messages, newest last. It keeps itself current
// while the GUI thread is idle (in place, and rebuilt after 61 s) unless "Lock" is checked;
// "Refresh" unchecks it and rebuilds.
#pragma once

#include "src/framework/DialogCorrectFont.h"
#include "src/framework/MessageServer.h"

#include <cstdint>
#include <vector>

struct DialogSpec;
class TCheckBox;
class TComboBox;
class TTreeWindow;

class TMessageServer::TView : public TDialogCorrectFont {
public:
    static constexpr const char* kTemplateName = "TMessageServerView";
    static DialogSpec Template();

    TView(TWindow* parent, TMessageServer* server);
    ~TView() override;

    // Selects the class's combo entry as a selection change would; false when it has none.
    bool SelectClass(TClass* cls);

    void SetupWindow() override;
    void CleanupWindow() override;
    bool IdleAction(long idleCount) override;

    TTreeWindow* Tree() const { return m_tree; }
    TComboBox* Combo() const { return m_combo; }

    void CmRefresh();
    void SelectionChanged();
    void ItemDeleted(NMTREEVIEW& change);
    void EvSize(UINT sizeType, const TSize& size);

    DECLARE_RESPONSE_TABLE(TView);

private:
    struct TNodeDescriptor {
        std::uint32_t kind; // 0 class, 1 message
        void* object;       // referenced
    };
    void FillCombo();
    void EmptyCombo();
    void FillTree(TClass* cls, void* parentItem, bool top);
    void UpdateTree(TClass* cls, void* parentItem, bool top);
    void* AppendMessage(void* parentItem, TMessage* message);
    void FullRefresh();
    bool Locked() const;
    // The tree keeps its left and top offset and fills the rest of the client area, leaving a
    // margin as wide as its left offset on the right and at the bottom.
    void FitTree(const TSize& client);

    TMessageServer* m_server;
    TComboBox* m_combo;
    TTreeWindow* m_tree;
    TCheckBox* m_lock;
    // The classes the combo box lists, each referenced; kept here as well, because the combo's
    // drop-down list is a popup that can go before this dialog does (with its top window).
    std::vector<TClass*> m_comboClasses;
    std::uint32_t m_lastRefresh = 0;
    int m_selectedIndex = 0;
    TClass* m_selectedClass = nullptr;
};
