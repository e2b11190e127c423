/*
 * Draws 3D edges and the standard button, caption, scroll and menu controls from filled rectangles
 * in system colours. DrawFrameControl picks a control by type and hands it to CheckBox,
 * RadioButton or PushBox, with Glyph adding the symbol. Boxes are made by DrawEdge, which lays
 * one-pixel rings inside each other with Ring. The rectangle shrinks as the rings are drawn, so
 * later steps paint into the remaining interior, and all painting ends in Fill.
 */
#include "platform/win32/gdi/Edges.h"

#include "platform/win32/gdi/Rasterizer.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/SystemColors.h"

#include <algorithm>
#include <cstring>

namespace {

// Right and bottom are exclusive. Empty or inverted rectangles draw nothing, so callers need not
// check sizes first. The brush comes from the system and is not deleted here.
void Fill(HDC hdc, int l, int t, int r, int b, int color) {
    if (r <= l || b <= t)
        return;
    RECT rect{l, t, r, b};
    FillRect(hdc, &rect, GetSysColorBrush(color));
}

// One 1-pixel ring of an edge: top and left in one colour, bottom and right in another; the
// corners at top-right and bottom-left belong to the bottom-right colour.
void Ring(HDC hdc, RECT& rc, UINT flags, int topLeft, int bottomRight) {
    // The top row stops one pixel short when a right side is drawn, which leaves that corner to
    // the right column. In a 10 by 10 ring the top covers x 0 to 8 and the right column x 9.
    if (flags & BF_TOP)
        Fill(hdc, rc.left, rc.top, rc.right - ((flags & BF_RIGHT) ? 1 : 0), rc.top + 1, topLeft);
    if (flags & BF_LEFT)
        Fill(hdc, rc.left, rc.top, rc.left + 1, rc.bottom - ((flags & BF_BOTTOM) ? 1 : 0), topLeft);
    if (flags & BF_BOTTOM)
        Fill(hdc, rc.left, rc.bottom - 1, rc.right, rc.bottom, bottomRight);
    if (flags & BF_RIGHT)
        Fill(hdc, rc.right - 1, rc.top, rc.right, rc.bottom, bottomRight);
    // Only sides that were drawn move inwards. The caller's rectangle then describes the space
    // inside, where the next ring belongs: 0,0,10,10 becomes 1,1,9,9 with all four sides.
    if (flags & BF_LEFT)
        ++rc.left;
    if (flags & BF_TOP)
        ++rc.top;
    if (flags & BF_RIGHT)
        --rc.right;
    if (flags & BF_BOTTOM)
        --rc.bottom;
}

} // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    if (!rect)
        return FALSE;
    // Works on a copy; the caller's rectangle changes only with BF_ADJUST.
    RECT rc = *rect;
    const UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    const bool soft = flags & BF_SOFT;
    // BF_MONO takes precedence over BF_FLAT, and either one replaces the light and shadow colours
    // with a single colour per ring.
    if (flags & BF_MONO) {
        if (outer)
            Ring(hdc, rc, flags, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
        if (inner)
            Ring(hdc, rc, flags, COLOR_WINDOW, COLOR_WINDOW);
    } else if (flags & BF_FLAT) {
        if (outer)
            Ring(hdc, rc, flags, COLOR_3DSHADOW, COLOR_3DSHADOW);
        if (inner)
            Ring(hdc, rc, flags, COLOR_3DFACE, COLOR_3DFACE);
    } else {
        // The outer ring must come first, since the inner one uses the rectangle it leaves. If
        // both the raised and the sunken bit are set for a ring, raised wins.
        if (outer & BDR_RAISEDOUTER)
            Ring(hdc, rc, flags, soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        else if (outer & BDR_SUNKENOUTER)
            Ring(hdc, rc, flags, soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT);
        if (inner & BDR_RAISEDINNER)
            Ring(hdc, rc, flags, soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW);
        else if (inner & BDR_SUNKENINNER)
            Ring(hdc, rc, flags, soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    }
    // By now rc has lost the drawn rings, so the fill leaves them intact.
    if (flags & BF_MIDDLE)
        Fill(hdc, rc.left, rc.top, rc.right, rc.bottom, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE);
    // Hands back the interior, which PushBox and CheckBox rely on to place their contents.
    if (flags & BF_ADJUST)
        *rect = rc;
    return TRUE;
}

namespace {

// A glyph centred in a rectangle, from rows of '#' characters.
void Glyph(HDC hdc, const RECT& rc, const char* const* rows, int count, int color) {
    // The widest row sets the width, so rows may differ in length.
    int width = 0;
    for (int i = 0; i < count; ++i)
        width = std::max(width, static_cast<int>(std::strlen(rows[i])));
    // An odd pixel left over goes to the right or bottom: 7 columns in a width of 10 start at
    // offset 1 and leave 2 on the right. A glyph larger than the rectangle extends past it, as
    // nothing is clipped here.
    int x0 = rc.left + ((rc.right - rc.left) - width) / 2;
    int y0 = rc.top + ((rc.bottom - rc.top) - count) / 2;
    for (int y = 0; y < count; ++y) {
        for (int x = 0; rows[y][x]; ++x) {
            if (rows[y][x] != '#')
                continue;
            // Neighbouring marks are drawn as one rectangle: "## ### " takes two fills, columns 0
            // to 1 and 3 to 5. The run ends at the string's NUL at the latest.
            int run = x;
            while (rows[y][run] == '#')
                ++run;
            Fill(hdc, x0 + x, y0 + y, x0 + run, y0 + y + 1, color);
            // The loop's own increment then moves on to the first column after the run.
            x = run - 1;
        }
    }
}

void CheckBox(HDC hdc, RECT rc, UINT state) {
    // The box is square, 13 pixels at most, centred vertically on the left.
    int side = std::min<int>(std::min(rc.right - rc.left, rc.bottom - rc.top), 13);
    RECT box{rc.left, rc.top + ((rc.bottom - rc.top) - side) / 2, 0, 0};
    box.right = box.left + side;
    box.bottom = box.top + side;
    // BF_ADJUST reduces box to the area inside the edge. A 13 pixel box loses two rings and keeps
    // 9, so the 7 by 7 check mark has one pixel free on each side.
    DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0) |
                                         ((state & DFCS_MONO) ? BF_MONO : 0));
    // The face colour replaces the window colour while the box is pressed or disabled.
    bool grey = state & (DFCS_PUSHED | DFCS_INACTIVE);
    Fill(hdc, box.left, box.top, box.right, box.bottom, grey ? COLOR_3DFACE : COLOR_WINDOW);
    if (state & DFCS_CHECKED) {
        static const char* const check[] = {"      #", "     ##", "#   ###", "## ### ", "#####  ", " ###   ", "  #    "};
        Glyph(hdc, box, check, 7, (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    }
}

void RadioButton(HDC hdc, RECT rc, UINT state) {
    // Like the check box, it is square, at the left and centred vertically, but at most 12 pixels.
    int side = std::min<int>(std::min(rc.right - rc.left, rc.bottom - rc.top), 12);
    RECT box{rc.left, rc.top + ((rc.bottom - rc.top) - side) / 2, 0, 0};
    box.right = box.left + side;
    box.bottom = box.top + side;
    // Outer ring: upper-left half shadow, lower-right half highlight; then the inside.
    for (int ring = 0; ring < 2; ++ring) {
        // Each pass fills whole rows of a round shape rather than an outline. The second, one
        // pixel smaller, covers the middle of the first, and the inside fill covers the second, so
        // these steps cannot be reordered.
        RECT b{box.left + ring, box.top + ring, box.right - ring, box.bottom - ring};
        int w = b.right - b.left, h = b.bottom - b.top;
        for (int y = b.top; y < b.bottom; ++y) {
            int x0, x1;
            if (!RoundBoxRow(b, w, h, y, x0, x1))
                continue;
            // The split goes by rows alone: at a height of 12, rows 0 to 5 are dark and 6 to 11
            // light.
            bool upper = (y - b.top) * 2 < h;
            int lightColor = ring == 0 ? COLOR_3DHILIGHT : COLOR_3DLIGHT;
            int darkColor = ring == 0 ? COLOR_3DSHADOW : COLOR_3DDKSHADOW;
            Fill(hdc, x0, y, x1, y + 1, upper ? darkColor : lightColor);
        }
    }
    // Two pixels are taken off each side for the two rings, which leaves 8 by 8 of a 12 pixel
    // button.
    RECT inside{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
    int iw = inside.right - inside.left, ih = inside.bottom - inside.top;
    bool grey = state & (DFCS_PUSHED | DFCS_INACTIVE);
    for (int y = inside.top; y < inside.bottom; ++y) {
        int x0, x1;
        if (RoundBoxRow(inside, iw, ih, y, x0, x1))
            Fill(hdc, x0, y, x1, y + 1, grey ? COLOR_3DFACE : COLOR_WINDOW);
    }
    if (state & DFCS_CHECKED) {
        // A 4 by 4 dot around the middle: with side 12 it covers offsets 4 to 7 in both
        // directions.
        RECT dot{box.left + side / 2 - 2, box.top + side / 2 - 2, box.left + side / 2 + 2, box.top + side / 2 + 2};
        for (int y = dot.top; y < dot.bottom; ++y) {
            int x0, x1;
            if (RoundBoxRow(dot, 4, 4, y, x0, x1))
                Fill(hdc, x0, y, x1, y + 1, (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
        }
    }
}

// Draws the box with its face and shrinks rc to the interior, where the caller then centres a
// glyph.
void PushBox(HDC hdc, RECT& rc, UINT state) {
    // A checked button looks the same as a pressed one.
    UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
    UINT flags = BF_RECT | BF_MIDDLE | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0);
    // The soft colours are used for the raised state only.
    if (!(state & (DFCS_PUSHED | DFCS_CHECKED)))
        flags |= BF_SOFT;
    DrawEdge(hdc, &rc, edge, flags);
}

} // namespace

// Returns FALSE only for a null rectangle or an unknown type. An unknown kind within a known type
// still returns TRUE, with no glyph drawn.
BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
    if (!rect)
        return FALSE;
    RECT rc = *rect;
    const int glyphColor = (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT;
    switch (type) {
    case DFC_BUTTON:
        // The push style is tested first, then radio; anything else is drawn as a check box. Only
        // the push style can write the interior back to the caller, through DFCS_ADJUSTRECT.
        if (state & DFCS_BUTTONPUSH) {
            PushBox(hdc, rc, state);
            if (state & DFCS_ADJUSTRECT)
                *rect = rc;
        } else if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE)) {
            RadioButton(hdc, rc, state);
        } else {
            CheckBox(hdc, rc, state);
        }
        return TRUE;
    case DFC_CAPTION: {
        // Must come before the glyph: it paints the face and reduces rc to the area the glyph is
        // centred in.
        PushBox(hdc, rc, state);
        static const char* const close[] = {"##    ##", " ##  ## ", "  ####  ", "   ##   ", "  ####  ", " ##  ## ", "##    ##"};
        static const char* const minimize[] = {"######", "######"};
        static const char* const maximize[] = {"#########", "#########", "#       #", "#       #", "#       #",
                                               "#       #", "#########"};
        static const char* const restore[] = {"   ######", "   ######", "   #    #", "######  #", "######  #",
                                              "#    ####", "#    #   ", "######   "};
        static const char* const help[] = {" #### ", "##  ##", "    ##", "   ## ", "  ##  ", "      ", "  ##  "};
        // The low byte holds the kind as a number, not as separate flags, so it is compared whole.
        switch (state & 0xFF) {
        case DFCS_CAPTIONCLOSE: Glyph(hdc, rc, close, 7, glyphColor); break;
        case DFCS_CAPTIONMIN: {
            // The bar is centred in the lower half. With an interior 14 high, that half starts at
            // 7 and the two rows land on 9 and 10.
            RECT low{rc.left, rc.top + (rc.bottom - rc.top) / 2, rc.right, rc.bottom};
            Glyph(hdc, low, minimize, 2, glyphColor);
            break;
        }
        case DFCS_CAPTIONMAX: Glyph(hdc, rc, maximize, 7, glyphColor); break;
        case DFCS_CAPTIONRESTORE: Glyph(hdc, rc, restore, 8, glyphColor); break;
        case DFCS_CAPTIONHELP: Glyph(hdc, rc, help, 7, glyphColor); break;
        default: break;
        }
        return TRUE;
    }
    case DFC_SCROLL: {
        static const char* const up[] = {"   #   ", "  ###  ", " ##### ", "#######"};
        static const char* const down[] = {"#######", " ##### ", "  ###  ", "   #   "};
        static const char* const left[] = {"   #", "  ##", " ###", "####", " ###", "  ##", "   #"};
        static const char* const right[] = {"#   ", "##  ", "### ", "####", "### ", "##  ", "#   "};
        // Handled before PushBox, so the size grip gets a plain face fill without an edge.
        if ((state & 0xFF) == DFCS_SCROLLSIZEGRIP) {
            Fill(hdc, rc.left, rc.top, rc.right, rc.bottom, COLOR_3DFACE);
            return TRUE;
        }
        PushBox(hdc, rc, state);
        switch (state & 0xFF) {
        case DFCS_SCROLLUP: Glyph(hdc, rc, up, 4, glyphColor); break;
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX: Glyph(hdc, rc, down, 4, glyphColor); break;
        case DFCS_SCROLLLEFT: Glyph(hdc, rc, left, 7, glyphColor); break;
        case DFCS_SCROLLRIGHT: Glyph(hdc, rc, right, 7, glyphColor); break;
        default: break;
        }
        return TRUE;
    }
    case DFC_MENU: {
        static const char* const arrow[] = {"#   ", "##  ", "### ", "####", "### ", "##  ", "#   "};
        static const char* const check[] = {"      #", "     ##", "#   ###", "## ### ", "#####  ", " ###   ", "  #    "};
        static const char* const bullet[] = {" ## ", "####", "####", " ## "};
        // Menu symbols get no box or background and use the menu text colour even when
        // DFCS_INACTIVE is set.
        switch (state & 0xFF) {
        case DFCS_MENUARROW: Glyph(hdc, rc, arrow, 7, COLOR_MENUTEXT); break;
        case DFCS_MENUCHECK: Glyph(hdc, rc, check, 7, COLOR_MENUTEXT); break;
        case DFCS_MENUBULLET: Glyph(hdc, rc, bullet, 4, COLOR_MENUTEXT); break;
        default: break;
        }
        return TRUE;
    }
    default: return FALSE;
    }
}
