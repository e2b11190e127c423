// The constraints of a child of a TLayoutWindow. Each axis has two constraints: X (or Y) fixes
// one edge (left, right or centre), Width (or Height) fixes the size or a second edge. Each ties
// the value to the layout window's client area (lmParent) or to a sibling's edge or size: the
// same (plus Value), a percentage of it, a margin away from it (left of, right of, above,
// below), an absolute value in the layout's client coordinates, or the child's current value.
#pragma once

class TWindow;

#define lmParent (static_cast<TWindow*>(nullptr))

enum TEdge { lmLeft, lmTop, lmRight, lmBottom, lmCenter };
enum TWidthHeight { lmWidth = lmCenter + 1, lmHeight };
enum TRelationship {
    lmAsIs = 0,
    lmPercentOf,
    lmAbove,
    lmLeftOf = lmAbove,
    lmSameAs,
    lmBelow,
    lmRightOf = lmBelow,
    lmAbsolute
};
enum TMeasurementUnits { lmPixels, lmLayoutUnits };

struct TLayoutConstraint {
    TWindow* RelWin = lmParent;
    int MyEdge = lmLeft;       // a TEdge, or a TWidthHeight for a size
    TRelationship Relationship = lmAsIs;
    int OtherEdge = lmLeft;
    TMeasurementUnits Units = lmPixels;
    int Value = 0;             // offset or margin in pixels, or a percentage

    void Set(int myEdge, TRelationship rel, TWindow* otherWin, int otherEdge, int value = 0) {
        MyEdge = myEdge;
        Relationship = rel;
        RelWin = otherWin;
        OtherEdge = otherEdge;
        Value = value;
    }
    void SameAs(TWindow* otherWin, int otherEdge, int value = 0) { Set(MyEdge, lmSameAs, otherWin, otherEdge, value); }
    void PercentOf(TWindow* otherWin, int percent, int otherEdge) {
        Set(MyEdge, lmPercentOf, otherWin, otherEdge, percent);
    }
    void Absolute(int value) { Set(MyEdge, lmAbsolute, lmParent, MyEdge, value); }
    void Absolute(int edge, int value) { Set(edge, lmAbsolute, lmParent, edge, value); }
    void AsIs(int edge) { Set(edge, lmAsIs, lmParent, edge, 0); }
    void LeftOf(TWindow* sibling, int margin = 0) { Set(lmRight, lmLeftOf, sibling, lmLeft, margin); }
    void RightOf(TWindow* sibling, int margin = 0) { Set(lmLeft, lmRightOf, sibling, lmRight, margin); }
    void Above(TWindow* sibling, int margin = 0) { Set(lmBottom, lmAbove, sibling, lmTop, margin); }
    void Below(TWindow* sibling, int margin = 0) { Set(lmTop, lmBelow, sibling, lmBottom, margin); }
};

struct TLayoutMetrics {
    TLayoutMetrics() {
        X.MyEdge = X.OtherEdge = lmLeft;
        Y.MyEdge = Y.OtherEdge = lmTop;
        Width.MyEdge = Width.OtherEdge = lmWidth;
        Height.MyEdge = Height.OtherEdge = lmHeight;
    }
    void SetMeasurementUnits(TMeasurementUnits units) { X.Units = Y.Units = Width.Units = Height.Units = units; }

    TLayoutConstraint X;
    TLayoutConstraint Y;
    TLayoutConstraint Width;
    TLayoutConstraint Height;
};
