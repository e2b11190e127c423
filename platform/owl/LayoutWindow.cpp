/*
 * Positions child windows from constraints that may refer to the client area or to siblings.
 * Layout() clears earlier results, then calls Solve() over the list in repeated passes until each
 * child has a rectangle, and only then moves the windows. Solve() turns two constraints per axis
 * into a low and a high edge, and puts a child off while a sibling it needs is unsolved.
 * SetupWindow() and the WM_SIZE handler both start a layout.
 */
#include "platform/owl/LayoutWindow.h"

#include "platform/owl/Exceptions.h"
#include "platform/win32/windows.h"

#include <algorithm>
#include <optional>

namespace {

// Sizes count as edges here, so one constraint can tie a width to a sibling's height. The centre
// needs an axis and is handled by AxisEdgeOf before it gets here.
int EdgeOf(const TRect& rect, int edge) {
    switch (edge) {
    case lmLeft: return rect.left;
    case lmTop: return rect.top;
    case lmRight: return rect.right;
    case lmBottom: return rect.bottom;
    case lmWidth: return rect.Width();
    case lmHeight: return rect.Height();
    default: return 0;
    }
}

// lmCenter is the horizontal or vertical centre depending on the axis.
int AxisEdgeOf(const TRect& rect, int edge, bool horizontal) {
    if (edge == lmCenter)
        return horizontal ? (rect.left + rect.right) / 2 : (rect.top + rect.bottom) / 2;
    return EdgeOf(rect, edge);
}

// Kinds of value on one axis: the low edge, the high edge, the centre, the size.
enum class TAxisValue { Low, High, Center, Size };

TAxisValue KindOf(int edge) {
    switch (edge) {
    case lmLeft:
    case lmTop: return TAxisValue::Low;
    case lmRight:
    case lmBottom: return TAxisValue::High;
    case lmCenter: return TAxisValue::Center;
    default: return TAxisValue::Size;
    }
}

} // namespace

DEFINE_RESPONSE_TABLE1(TLayoutWindow, TWindow)
EV_WM_SIZE,
END_RESPONSE_TABLE;

TLayoutWindow::TLayoutWindow(TWindow* parent, const char* title, TModule* module) : TWindow(parent, title, module) {}

// The result points into m_metrics, so do not keep it across calls that add or remove entries.
TLayoutWindow::TChildMetrics* TLayoutWindow::Entry(const TWindow* child) {
    for (TChildMetrics& entry : m_metrics)
        if (entry.Child == child)
            return &entry;
    return nullptr;
}

// Stores the constraints without moving anything; call Layout() to apply them. Replacing metrics
// keeps the previously solved rectangle until then. The child is held by address.
void TLayoutWindow::SetChildLayoutMetrics(TWindow& child, const TLayoutMetrics& metrics) {
    if (TChildMetrics* entry = Entry(&child))
        entry->Metrics = metrics;
    else
        m_metrics.push_back({&child, metrics, TRect(), false});
}

// `metrics` is left untouched when the child has none.
bool TLayoutWindow::GetChildLayoutMetrics(const TWindow& child, TLayoutMetrics& metrics) const {
    for (const TChildMetrics& entry : m_metrics) {
        if (entry.Child == &child) {
            metrics = entry.Metrics;
            return true;
        }
    }
    return false;
}

// Siblings whose constraints still refer to the removed child make the next layout throw, so
// change their metrics too.
bool TLayoutWindow::RemoveChildLayoutMetrics(const TWindow& child) {
    const auto before = m_metrics.size();
    std::erase_if(m_metrics, [&](const TChildMetrics& entry) { return entry.Child == &child; });
    return m_metrics.size() != before;
}

// Gives the rectangle computed by the last layout, not the window's present position. False for a
// child without metrics or not yet solved.
bool TLayoutWindow::GetChildRect(const TWindow& child, TRect& rect) const {
    for (const TChildMetrics& entry : m_metrics) {
        if (entry.Child == &child && entry.Solved) {
            rect = entry.Rect;
            return true;
        }
    }
    return false;
}

// Solves one child when every sibling it refers to is solved; false to try again later.
bool TLayoutWindow::Solve(TChildMetrics& entry, const TSize& clientSize) {
    const TRect parentRect(0, 0, clientSize.cx, clientSize.cy);
    TRect current;
    // A child with a window is measured on screen and converted to this window's client
    // coordinates. One without is taken from its creation attributes.
    if (entry.Child->GetHandle() != nullptr) {
        current = entry.Child->GetWindowRect();
        TPoint origin = current.TopLeft();
        ::ScreenToClient(GetHandle(), &origin);
        current = TRect(origin, current.Size());
    } else {
        current = TRect(entry.Child->Attr.X, entry.Child->Attr.Y, entry.Child->Attr.X + entry.Child->Attr.W,
                        entry.Child->Attr.Y + entry.Child->Attr.H);
    }

    // Gives the number a constraint stands for, or nothing while the sibling it refers to is
    // unsolved. A child that refers to itself therefore never resolves and ends in the circle
    // error.
    auto valueOf = [&](const TLayoutConstraint& constraint, bool horizontal) -> std::optional<int> {
        if (constraint.Relationship == lmAsIs)
            return AxisEdgeOf(current, constraint.MyEdge, horizontal);
        if (constraint.Relationship == lmAbsolute)
            return constraint.Value;
        TRect other = parentRect;
        if (constraint.RelWin != lmParent) {
            const TChildMetrics* sibling = Entry(constraint.RelWin);
            if (sibling == nullptr)
                throw TXOwl("Layout of \"" + std::string(GetCaption()) + "\": a constraint refers to a window without metrics");
            if (!sibling->Solved)
                return std::nullopt;
            other = sibling->Rect;
        }
        const int base = AxisEdgeOf(other, constraint.OtherEdge, horizontal);
        switch (constraint.Relationship) {
        // Multiplies before dividing to keep precision: 33 percent of 200 is 6600 / 100 = 66.
        case lmPercentOf: return base * constraint.Value / 100;
        // lmLeftOf and lmRightOf share the values of lmAbove and lmBelow, so these two cases serve
        // both axes. RightOf a sibling whose right edge is 80, with margin 5, gives 85.
        case lmAbove: return base - constraint.Value;
        case lmBelow: return base + constraint.Value;
        default: return base + constraint.Value;
        }
    };

    // Two values of an axis give its low and high edges.
    auto solveAxis = [&](const TLayoutConstraint& edge, const TLayoutConstraint& size, bool horizontal, int& low,
                         int& high) {
        const std::optional<int> first = valueOf(edge, horizontal);
        const std::optional<int> second = valueOf(size, horizontal);
        if (!first || !second)
            return false;
        TAxisValue firstKind = KindOf(edge.MyEdge);
        TAxisValue secondKind = KindOf(size.MyEdge);
        int a = *first;
        int b = *second;
        // Puts a position first when a size comes first, so that place() looks for the size only
        // in its second pair.
        if (firstKind == TAxisValue::Size) {
            std::swap(firstKind, secondKind);
            std::swap(a, b);
        }
        const int currentSize = horizontal ? current.Width() : current.Height();
        // With two left edges, say, the first wins and the second is dropped.
        if (firstKind == secondKind) // two constraints on one value: the size stays as it is
            b = currentSize, secondKind = TAxisValue::Size;
        auto place = [&](TAxisValue kind, int value, TAxisValue otherKind, int otherValue) {
            if (otherKind == TAxisValue::Size) {
                // For size 30, a high edge at 100 gives 70 to 100, and a centre at 100 gives 85 to
                // 115.
                low = kind == TAxisValue::Low ? value : kind == TAxisValue::High ? value - otherValue : value - otherValue / 2;
                high = low + otherValue;
                return;
            }
            // Two positions.
            int lowValue = 0, highValue = 0;
            const int center = kind == TAxisValue::Center ? value : otherKind == TAxisValue::Center ? otherValue : 0;
            if (kind == TAxisValue::Low || otherKind == TAxisValue::Low)
                lowValue = kind == TAxisValue::Low ? value : otherValue;
            if (kind == TAxisValue::High || otherKind == TAxisValue::High)
                highValue = kind == TAxisValue::High ? value : otherValue;
            // The missing edge is the known one mirrored about the centre: low 20 with centre 50
            // gives high 2 * 50 - 20 = 80. The known edges must be set above before this runs.
            if (kind != TAxisValue::Low && otherKind != TAxisValue::Low)
                lowValue = 2 * center - highValue;
            if (kind != TAxisValue::High && otherKind != TAxisValue::High)
                highValue = 2 * center - lowValue;
            low = lowValue;
            high = highValue;
        };
        place(firstKind, a, secondKind, b);
        return true;
    };

    int left = 0, right = 0, top = 0, bottom = 0;
    if (!solveAxis(entry.Metrics.X, entry.Metrics.Width, true, left, right))
        return false;
    if (!solveAxis(entry.Metrics.Y, entry.Metrics.Height, false, top, bottom))
        return false;
    // Crossed edges collapse to zero size at the low edge: left 50 and right 30 give 50 to 50.
    entry.Rect = TRect(left, top, std::max(left, right), std::max(top, bottom));
    // Siblings later in the same pass can already build on this rectangle.
    entry.Solved = true;
    return true;
}

void TLayoutWindow::Layout() {
    if (GetHandle() == nullptr)
        return;
    const TSize clientSize = GetClientRect().Size();
    // Old rectangles may belong to another client size, so none may feed into this run.
    for (TChildMetrics& entry : m_metrics)
        entry.Solved = false;
    std::size_t solved = 0;
    // Children can be listed in any order. If C depends on B, B on A, and the list runs C, B, A,
    // each pass solves one and three passes are needed.
    while (solved < m_metrics.size()) {
        std::size_t progress = 0;
        for (TChildMetrics& entry : m_metrics)
            if (!entry.Solved && Solve(entry, clientSize))
                ++progress;
        // A pass that solves nothing means the rest can never be solved. The throw comes before
        // the loop that moves windows, so a failed layout leaves the children where they were.
        if (progress == 0)
            throw TXOwl("Layout of \"" + std::string(GetCaption()) + "\": the constraints refer to each other in a circle");
        solved += progress;
    }
    // Moving a child can run message handlers that destroy this window. The token is taken
    // beforehand and tested before each entry is used.
    const auto alive = AliveToken();
    for (TChildMetrics& entry : m_metrics) {
        if (!*alive)
            return;
        if (entry.Child->GetHandle() != nullptr)
            entry.Child->SetWindowPos(nullptr, entry.Rect, SWP_NOZORDER | SWP_NOACTIVATE);
        else
            entry.Child->SetWindowPos(nullptr, entry.Rect, 0);
    }
}

void TLayoutWindow::SetupWindow() {
    // The base set-up goes first so that Layout() measures the state it leaves behind.
    TWindow::SetupWindow();
    Layout();
}

// The message's size is ignored because Layout() reads the client area itself.
void TLayoutWindow::EvSize(UINT, const TSize&) {
    DefaultProcessing();
    Layout();
}
