// TMessageServer::TIndicator: one of the server's eight indicator buttons. Bound to a class, it
// shows in the colour of a level either the class (its Name and level) or the kind of the newest
// message, and the neutral look when the class holds no message. A left click asks the server
// for the viewer on its class; a right click for the properties dialog.
//
// OnMessage runs in the posting thread: it updates Level and the label under its own lock and
// posts itself a message, so that the GUI thread sets the text and repaints; a posting thread
// never waits for the GUI thread.
#pragma once

#include "platform/owl/Control.h"
#include "src/framework/MessageClasses.h"

class TMessageServer::TIndicator : public TControl, public TClient {
public:
    static constexpr int kIdle = 3;

    TIndicator(TMessageServer* server, int index);
    ~TIndicator() override;

    int GetLevel() const { return m_level.load(); }
    bool GetShowClass() const { return m_showClass.load(); }
    TClass* GetBoundClass() const { return m_bound.load(); }
    std::string Label() const;

    // The server's binding (GUI thread); the class reference is the client link's.
    void Bind(TClass* cls, bool showClass);
    void Unbind();

    void OnMessage(TMessage* message) override;
    bool IdleAction(long idleCount) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    void SetupWindow() override;
    const char* GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;

    UINT EvNCHitTest(const TPoint& point);
    void EvLButtonDown(UINT modKeys, const TPoint& point);
    void EvRButtonDown(UINT modKeys, const TPoint& point);
    LRESULT EvShowLabel(WPARAM, LPARAM);

    DECLARE_RESPONSE_TABLE(TIndicator);

private:
    void SetLabel(const char* label);
    void ShowLabel();

    TMessageServer* m_owner;
    std::atomic<int> m_level{kIdle};
    std::atomic<bool> m_showClass{false};
    std::atomic<TClass*> m_bound{nullptr};
    mutable std::mutex m_labelLock;
    std::string m_label;
    std::atomic<bool> m_labelPosted{false};
};
