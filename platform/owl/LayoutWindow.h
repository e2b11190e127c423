// A window that places its children by their layout metrics (LayoutMetrics.h) whenever it is
// sized or Layout is called. Children without metrics keep their place. A child's constraints
// may refer to siblings in any order; Layout throws TXOwl when they refer to each other in a
// circle or to a window that is not a child with metrics.
#pragma once

#include "platform/owl/LayoutMetrics.h"
#include "platform/owl/Window.h"

#include <vector>

class TLayoutWindow : public TWindow {
public:
    explicit TLayoutWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);

    void SetChildLayoutMetrics(TWindow& child, const TLayoutMetrics& metrics);
    bool GetChildLayoutMetrics(const TWindow& child, TLayoutMetrics& metrics) const;
    bool RemoveChildLayoutMetrics(const TWindow& child);
    virtual void Layout();
    // The rectangle Layout gave a child, in this window's client coordinates.
    bool GetChildRect(const TWindow& child, TRect& rect) const;

    void SetupWindow() override;
    void EvSize(UINT sizeType, const TSize& size);

    DECLARE_RESPONSE_TABLE(TLayoutWindow);

private:
    struct TChildMetrics {
        TWindow* Child;
        TLayoutMetrics Metrics;
        TRect Rect;
        bool Solved;
    };
    TChildMetrics* Entry(const TWindow* child);
    bool Solve(TChildMetrics& entry, const TSize& clientSize);

    std::vector<TChildMetrics> m_metrics;
};
