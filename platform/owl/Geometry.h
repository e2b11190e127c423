// The framework's value types over the window system's POINT, SIZE and RECT: they convert both
// ways without copies, so a TRect can be handed to any API that takes an LPRECT.
//
// A TRect is half-open, [left, right) x [top, bottom): Width() and Height() are right - left and
// bottom - top, Contains(point) is false on the right and bottom edges, and a rectangle with no
// area is empty whatever its corners. Normalized() swaps reversed edges.
#pragma once

#include "platform/win32/WinTypes.h"

#include <algorithm>

// Adds no data members and no virtual functions to POINT, which is what lets a pointer to a TPoint
// serve as a POINT pointer. Keep it so; the same holds for TSize and TRect below.
class TPoint : public POINT {
public:
    constexpr TPoint() : POINT{0, 0} {}
    constexpr TPoint(int x, int y) : POINT{x, y} {}
    // Left implicit so that a plain POINT can be passed wherever a TPoint is expected.
    constexpr TPoint(const POINT& point) : POINT(point) {}

    constexpr TPoint operator+(const SIZE& size) const { return {x + size.cx, y + size.cy}; }
    // Takes a size and gives a point. Subtracting one point from another picks the free operator
    // below TSize instead and gives a TSize.
    constexpr TPoint operator-(const SIZE& size) const { return {x - size.cx, y - size.cy}; }
    constexpr TPoint operator-() const { return {-x, -y}; }
    constexpr TPoint& operator+=(const SIZE& size) {
        x += size.cx;
        y += size.cy;
        return *this;
    }
    constexpr TPoint& operator-=(const SIZE& size) {
        x -= size.cx;
        y -= size.cy;
        return *this;
    }
    // Changes this point, whereas OffsetBy leaves it alone and returns a moved one.
    constexpr TPoint& Offset(int dx, int dy) {
        x += dx;
        y += dy;
        return *this;
    }
    [[nodiscard]] constexpr TPoint OffsetBy(int dx, int dy) const { return {x + dx, y + dy}; }
    constexpr int X() const { return x; }
    constexpr int Y() const { return y; }
    // A friend rather than a member, so a plain POINT can stand on either side when the other
    // operand is a TPoint.
    friend constexpr bool operator==(const TPoint& a, const TPoint& b) { return a.x == b.x && a.y == b.y; }
};

// An extent or a displacement; components may be negative, as when a point is subtracted from one
// further left.
class TSize : public SIZE {
public:
    constexpr TSize() : SIZE{0, 0} {}
    constexpr TSize(int cx, int cy) : SIZE{cx, cy} {}
    constexpr TSize(const SIZE& size) : SIZE(size) {}
    // The offset of a point from the origin.
    constexpr explicit TSize(const POINT& point) : SIZE{point.x, point.y} {}

    constexpr TSize operator+(const SIZE& size) const { return {cx + size.cx, cy + size.cy}; }
    constexpr TSize operator-(const SIZE& size) const { return {cx - size.cx, cy - size.cy}; }
    constexpr TSize operator-() const { return {-cx, -cy}; }
    constexpr TSize& operator+=(const SIZE& size) {
        cx += size.cx;
        cy += size.cy;
        return *this;
    }
    constexpr TSize& operator-=(const SIZE& size) {
        cx -= size.cx;
        cy -= size.cy;
        return *this;
    }
    constexpr int X() const { return cx; }
    constexpr int Y() const { return cy; }
    friend constexpr bool operator==(const TSize& a, const TSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

// The difference of two points is the size between them.
constexpr TSize operator-(const TPoint& a, const TPoint& b) { return {a.x - b.x, a.y - b.y}; }

class TRect : public RECT {
public:
    constexpr TRect() : RECT{0, 0, 0, 0} {}
    constexpr TRect(int left, int top, int right, int bottom) : RECT{left, top, right, bottom} {}
    constexpr TRect(const RECT& rect) : RECT(rect) {}
    // The type of the second argument decides its meaning: a TPoint is the opposite corner, a
    // TSize an extent.
    constexpr TRect(const TPoint& topLeft, const TPoint& bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}
    // Origin (10, 20) with extent (30, 40) gives the edges 10, 20, 40, 60.
    constexpr TRect(const TPoint& origin, const TSize& extent)
        : RECT{origin.x, origin.y, origin.x + extent.cx, origin.y + extent.cy} {}

    // Edges are stored as given. Reversed ones are kept until Normalize() is called.
    constexpr void Set(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr void SetNull() { Set(0, 0, 0, 0); }
    constexpr void SetEmpty() { SetNull(); }

    constexpr int Left() const { return left; }
    constexpr int Top() const { return top; }
    constexpr int Right() const { return right; }
    constexpr int Bottom() const { return bottom; }
    constexpr int X() const { return left; }
    constexpr int Y() const { return top; }
    // Negative when the edges are reversed: left 10 and right 4 give -6.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr TSize Size() const { return {Width(), Height()}; }
    constexpr TPoint TopLeft() const { return {left, top}; }
    constexpr TPoint TopRight() const { return {right, top}; }
    constexpr TPoint BottomLeft() const { return {left, bottom}; }
    constexpr TPoint BottomRight() const { return {right, bottom}; }
    // Integer division drops the fraction towards zero, so edges 0 and 5 have their centre at 2,
    // and edges -3 and 0 at -1.
    constexpr TPoint Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // The sign follows the edges, so this is no test for emptiness: (10, 10, 0, 0) is empty, yet
    // its two negative sides multiply to 100.
    constexpr long Area() const { return static_cast<long>(Width()) * Height(); }

    // True for the all-zero rectangle alone. (5, 5, 5, 9) is empty but not null.
    constexpr bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
    constexpr bool Contains(const TPoint& point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    // True when `other` lies wholly inside; an empty rectangle lies inside any rectangle.
    constexpr bool Contains(const TRect& other) const {
        return other.IsEmpty() ||
               (other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom);
    }
    // True when the two share some area. Edges that merely meet do not count: [0, 10) and [10, 20)
    // have no point in common, since 10 < 10 fails.
    constexpr bool Touches(const TRect& other) const {
        return !IsEmpty() && !other.IsEmpty() && left < other.right && other.left < right && top < other.bottom &&
               other.top < bottom;
    }

    // Each axis is ordered by itself, so (10, 0, 4, 8) becomes (4, 0, 10, 8).
    [[nodiscard]] constexpr TRect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    constexpr TRect& Normalize() { return *this = Normalized(); }
    [[nodiscard]] constexpr TRect OffsetBy(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr TRect& Offset(int dx, int dy) { return *this = OffsetBy(dx, dy); }
    // Moves each edge outwards by dx and dy (inwards for negative values).
    [[nodiscard]] constexpr TRect InflatedBy(int dx, int dy) const {
        // Both sides move, so the width changes by twice dx: (10, 10, 20, 20) inflated by (2, 3)
        // is (8, 7, 22, 23). Shrinking by more than half the size reverses the edges: with dx = -6
        // the same rectangle gets left 16 and right 14, which is empty.
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
    constexpr TRect& Inflate(int dx, int dy) { return *this = InflatedBy(dx, dy); }
    constexpr TRect& Inflate(const TSize& delta) { return Inflate(delta.cx, delta.cy); }
    // Size() is read while the new rectangle is being built, before the assignment overwrites the
    // old edges.
    constexpr TRect& MoveTo(int x, int y) { return *this = TRect(TPoint(x, y), Size()); }

    // The intersection; an empty result is the null rectangle.
    constexpr TRect& operator&=(const TRect& other) {
        // Rectangles that do not overlap come out with reversed edges: [0, 10) and [20, 30) give
        // left 20 and right 10. IsEmpty() catches that, and the result becomes null.
        TRect result(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                     std::min(bottom, other.bottom));
        if (result.IsEmpty())
            result.SetNull();
        return *this = result;
    }
    // The bounding rectangle of both; an empty operand adds nothing.
    constexpr TRect& operator|=(const TRect& other) {
        // Without the two empty checks, a null rectangle would stretch the result to the origin.
        // (0, 0, 0, 0) joined with (10, 10, 20, 20) gives the second one unchanged. If both are
        // empty, this one keeps its corners.
        if (other.IsEmpty())
            return *this;
        if (IsEmpty())
            return *this = other;
        return *this = TRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                             std::max(bottom, other.bottom));
    }
    // Works on a copy of the left operand, so neither operand changes.
    constexpr TRect operator&(const TRect& other) const { return TRect(*this) &= other; }
    constexpr TRect operator|(const TRect& other) const { return TRect(*this) |= other; }
    // Adding or subtracting a size moves the rectangle; it does not resize it.
    constexpr TRect operator+(const TSize& delta) const { return OffsetBy(delta.cx, delta.cy); }
    constexpr TRect operator-(const TSize& delta) const { return OffsetBy(-delta.cx, -delta.cy); }
    constexpr TRect& operator+=(const TSize& delta) { return Offset(delta.cx, delta.cy); }
    constexpr TRect& operator-=(const TSize& delta) { return Offset(-delta.cx, -delta.cy); }

    // Compares raw edges, so two empty rectangles with different corners are unequal.
    friend constexpr bool operator==(const TRect& a, const TRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};
