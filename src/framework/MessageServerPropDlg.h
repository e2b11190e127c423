// TMessageServerPropDlg: switches messages and sounds off per message class (with its
// subclasses) or per kind. A tree of the classes with their kinds and two check boxes, "Message
// on" and "Sound on", for the selected entry; a change takes effect at once on the flags that
// every post reads. Nothing is saved: every start begins with all messages and sounds on.
#pragma once

#include "src/framework/DialogCorrectFont.h"
#include "src/framework/MessageServer.h"

#include <cstdint>

struct DialogSpec;
class TCheckBox;
class TTreeWindow;

class TMessageServerPropDlg : public TDialogCorrectFont {
public:
    static constexpr const char* kTemplateName = "TMessageServerProperties";
    // The dialog's template, for the program's resources.
    static DialogSpec Template();

    TMessageServerPropDlg(TWindow* parent, TMessageServer* server);
    ~TMessageServerPropDlg() override;

    void SetupWindow() override;
    void CleanupWindow() override;

    TTreeWindow* Tree() const { return m_tree; }
    TMessageServer::TClass* SelectedClass() const { return m_class; }
    TMessageServer::TMessageRegInfo* SelectedKind() const { return m_kind; }

    void CmRefresh();
    void CmMessageOn();
    void CmSoundOn();
    void DisplayText(NMTVDISPINFO& info);
    void SelectionChanged(NMTREEVIEW& change);
    void ItemDeleted(NMTREEVIEW& change);

    DECLARE_RESPONSE_TABLE(TMessageServerPropDlg);

private:
    struct TNodeDescriptor {
        std::uint32_t kind; // 0 class, 1 message kind
        void* object;       // referenced
    };
    void Fill();
    void AddClass(TMessageServer::TClass* cls, void* parentItem,
                  const std::vector<TMessageServer::TMessageRegInfo*>& kinds);
    void* Insert(void* parentItem, std::uint32_t kind, void* object);
    void Toggle(TCheckBox* box, std::uint32_t flag);

    TMessageServer* m_server;
    TTreeWindow* m_tree;
    TCheckBox* m_messageOn;
    TCheckBox* m_soundOn;
    TMessageServer::TClass* m_class = nullptr;
    TMessageServer::TMessageRegInfo* m_kind = nullptr;
};
