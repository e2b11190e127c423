/*
 * Shows plain or RTF text in a window that scrolls but does not edit. Each window owns one
 * RichEditState, reached through its extra bytes from WM_NCCREATE to WM_NCDESTROY. New text
 * replaces the document, from which the flat text and the layout are derived; FontMeasure supplies
 * the same fonts to the layout and to Paint, which draws the laid-out lines shifted by the scroll
 * position. Whoever changes the document, the window font or the size must bring the layout and
 * scroll bars up to date before they are used.
 */
#include "platform/win32/controls/RichEdit.h"

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/RichTextLayout.h"
#include "platform/win32/controls/ScrollBar.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/Clipping.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Fonts.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Lines.h"
#include "platform/win32/gdi/Mapping.h"
#include "platform/win32/gdi/Pens.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace {

// More than any description the system writes; a longer stream is cut, keeping what came.
constexpr std::size_t kMaxStreamBytes = 8u << 20;
constexpr LONG kStreamChunk = 4096;
constexpr int kMargin = 1; // pixels between the border and the text

using FontKey = std::tuple<std::string, int, bool, bool>;

// The plain text and the layout are both derived from the document and go stale when it is
// replaced; SetDocument renews all three together.
struct RichEditState {
    RtfDocument document;
    std::string plainText; // the document's characters, paragraphs ended by "\r\n"
    RichTextLayout layout;
    int layoutWidth = -1; // the wrap width the layout was made for; -1: none yet
    COLORREF background = 0;
    // While set, the stored background is ignored and the window colour is asked for at each
    // painting, so a change of system colours is followed.
    bool systemBackground = true;
    HFONT font = nullptr; // from WM_SETFONT; not owned
    // Outlives each FontMeasure, so the fonts made for the layout serve the painting too. They are
    // deleted only with the state.
    std::map<FontKey, HFONT> fonts; // owned
    int scrollX = 0;
    int scrollY = 0;
    // Offsets into plainText, so a paragraph end counts as two characters.
    CHARRANGE selection{0, 0};
    DWORD eventMask = ENM_NONE;
    LONG limit = 32767;

    ~RichEditState() {
        for (auto& [key, font] : fonts)
            DeleteObject(font);
    }
};

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it.
RichEditState* StateOf(HWND hwnd) { return reinterpret_cast<RichEditState*>(GetWindowLongPtrA(hwnd, 0)); }

// Paragraphs "ab" and "c" give "ab\r\nc", five characters; the last paragraph gets no ending. A
// line break inside a paragraph becomes a vertical tab, so it cannot be mistaken for a paragraph
// end.
std::string PlainText(const RtfDocument& document) {
    std::string text;
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        for (const auto& run : document.paragraphs[i].runs)
            for (char c : run.text)
                text += c == '\n' ? '\v' : c;
    }
    return text;
}

// Both "\r\n" and "\n" start a new paragraph, since the carriage return is dropped. Empty text
// still gives one paragraph, and a paragraph gets its single run only with its first character.
RtfDocument DocumentOfText(std::string_view text) {
    RtfDocument document;
    document.paragraphs.emplace_back();
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            document.paragraphs.emplace_back();
            continue;
        }
        auto& runs = document.paragraphs.back().runs;
        if (runs.empty())
            runs.emplace_back();
        runs.back().text += c;
    }
    return document;
}

// The fallback keeps the font heights and the layout from working with zero.
int PixelsPerInch(HDC hdc) {
    int ppi = GetDeviceCaps(hdc, LOGPIXELSY);
    return ppi > 0 ? ppi : 96;
}

// The fonts of the document's formats, made on first use from the font table, over the face of
// the window's own font where the table names none.
class FontMeasure : public RichTextMeasure {
public:
    FontMeasure(HDC hdc, RichEditState& state) : m_hdc(hdc), m_state(state), m_ppi(PixelsPerInch(hdc)) {}

    // The face comes from the format's font, then the document's default, then the window font.
    // The map yields a null handle for a new key and the reference fills it in place, so a failed
    // creation is tried again at the next call.
    HFONT Font(const RtfCharFormat& format) {
        std::string face = m_state.document.FontName(format.font);
        if (face.empty())
            face = m_state.document.FontName(m_state.document.defaultFont);
        if (face.empty())
            face = DefaultFace();
        FontKey key{face, format.sizeHalfPoints, format.bold, format.italic};
        auto& font = m_state.fonts[key];
        if (!font) {
            LOGFONTA logFont{};
            // A half point is 1/144 inch: 24 of them at 96 pixels per inch give 16. The negative
            // sign asks for that character height without the internal leading.
            logFont.lfHeight = -MulDiv(std::max(1, format.sizeHalfPoints), m_ppi, 144);
            logFont.lfWeight = format.bold ? FW_BOLD : FW_NORMAL;
            logFont.lfItalic = format.italic ? 1 : 0;
            // Copies at most one character less than the field holds; the zeroed structure
            // supplies the terminator.
            face.copy(logFont.lfFaceName, sizeof logFont.lfFaceName - 1);
            font = CreateFontIndirectA(&logFont);
        }
        return font;
    }

    int TextWidth(const RtfCharFormat& format, std::string_view text) override {
        Select(format);
        // Starts at zero, so a failed measurement counts as no width.
        SIZE size{0, 0};
        GetTextExtentPoint32A(m_hdc, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    int Ascent(const RtfCharFormat& format) override { return Metrics(format).tmAscent; }
    int Descent(const RtfCharFormat& format) override { return Metrics(format).tmDescent; }

    void Select(const RtfCharFormat& format) { SelectObject(m_hdc, Font(format)); }

private:
    std::string DefaultFace() {
        LOGFONTA logFont{};
        if (m_state.font && GetObjectA(m_state.font, sizeof logFont, &logFont) && logFont.lfFaceName[0])
            return logFont.lfFaceName;
        return "MS Sans Serif";
    }

    // Cached per font handle, so a font is measured once for each FontMeasure. A first measurement
    // leaves that font selected in the device context; Paint has already selected the same one
    // when it asks for the ascent.
    const TEXTMETRICA& Metrics(const RtfCharFormat& format) {
        HFONT font = Font(format);
        auto it = m_metrics.find(font);
        if (it == m_metrics.end()) {
            SelectObject(m_hdc, font);
            TEXTMETRICA metrics{};
            GetTextMetricsA(m_hdc, &metrics);
            it = m_metrics.emplace(font, metrics).first;
        }
        return it->second;
    }

    HDC m_hdc;
    RichEditState& m_state;
    int m_ppi;
    std::map<HFONT, TEXTMETRICA> m_metrics;
};

// In a window narrower than both margins the edges cross and the size comes out negative, so
// callers raise it to at least 0 or 1.
RECT TextArea(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return {client.left + kMargin, client.top + kMargin, client.right - kMargin, client.bottom - kMargin};
}

// A window with a horizontal scroll bar keeps its long lines whole and scrolls sideways instead.
bool WrapsWords(HWND hwnd) { return !(GetWindowLongA(hwnd, GWL_STYLE) & WS_HSCROLL); }

void UpdateScrollBars(HWND hwnd, RichEditState& state) {
    RECT area = TextArea(hwnd);
    int pageHeight = std::max(0, static_cast<int>(area.bottom - area.top));
    int pageWidth = std::max(0, static_cast<int>(area.right - area.left));
    // The positions are clamped whether or not the window has bars, because keys and the wheel
    // scroll it too. A text 500 high in a page of 200 scrolls to 300 at most.
    state.scrollY = std::clamp(state.scrollY, 0, std::max(0, state.layout.height - pageHeight));
    state.scrollX = std::clamp(state.scrollX, 0, std::max(0, state.layout.width - pageWidth));
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (style & WS_VSCROLL) {
        // The range end is inclusive, hence height less one: 0 to 499 with a page of 200 lets the
        // thumb reach 300, the same end as the clamp. SIF_DISABLENOSCROLL greys a bar with nothing
        // to scroll instead of hiding it, so the text area keeps its width.
        SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, std::max(0, state.layout.height - 1),
                        static_cast<UINT>(pageHeight), state.scrollY, 0};
        SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    }
    if (style & WS_HSCROLL) {
        SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, std::max(0, state.layout.width - 1),
                        static_cast<UINT>(pageWidth), state.scrollX, 0};
        SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
    }
}

// Lays the document out again when the text or the width changed.
void EnsureLayout(HWND hwnd, RichEditState& state, bool force = false) {
    RECT area = TextArea(hwnd);
    // Zero stands for no wrapping, so a wrapping window too small for text gets 1 instead.
    int width = WrapsWords(hwnd) ? std::max(1, static_cast<int>(area.right - area.left)) : 0;
    // The width alone cannot tell that the document or the font changed; callers that change those
    // must pass force.
    if (!force && width == state.layoutWidth)
        return;
    HDC hdc = GetDC(hwnd);
    FontMeasure measure(hdc, state);
    state.layout = LayOutRichText(state.document, measure, width, PixelsPerInch(hdc));
    ReleaseDC(hwnd, hdc);
    state.layoutWidth = width;
    UpdateScrollBars(hwnd, state);
}

// The old scroll position and selection refer to the old text, so both are reset before the layout
// and its scroll bars are renewed. The layout is forced because the width is usually unchanged.
void SetDocument(HWND hwnd, RichEditState& state, RtfDocument document) {
    state.document = std::move(document);
    state.plainText = PlainText(state.document);
    state.scrollX = state.scrollY = 0;
    state.selection = {0, 0};
    EnsureLayout(hwnd, state, true);
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT StreamIn(HWND hwnd, RichEditState& state, WPARAM format, EDITSTREAM* stream) {
    if (!stream || !stream->pfnCallback || !(format & (SF_RTF | SF_TEXT)))
        return 0;
    std::string bytes;
    // Cleared first, so that after the call a non-zero value means the callback failed.
    stream->dwError = 0;
    BYTE chunk[kStreamChunk];
    // The size is tested before each chunk, so the text can pass the limit by less than one chunk.
    while (bytes.size() < kMaxStreamBytes) {
        // Zeroed for each call: a callback that reports no count ends the stream.
        LONG done = 0;
        DWORD error = stream->pfnCallback(stream->dwCookie, chunk, kStreamChunk, &done);
        if (error) {
            stream->dwError = error;
            break;
        }
        if (done <= 0)
            break;
        // A count larger than the buffer is cut to it, so nothing beyond the chunk is read.
        bytes.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(std::min(done, kStreamChunk)));
    }
    // What came before an error is shown, as far as it reads.
    SetDocument(hwnd, state, (format & SF_RTF) ? ReadRtf(bytes) : DocumentOfText(bytes));
    // Counts the characters shown, with two for each paragraph end, and not the bytes received.
    return static_cast<LRESULT>(state.plainText.size());
}

// Callers may pass any position, even far outside the text, because UpdateScrollBars clamps it.
// The comparison comes after the clamp, so scrolling on at either end repaints nothing.
void ScrollTo(HWND hwnd, RichEditState& state, int x, int y) {
    int oldX = state.scrollX;
    int oldY = state.scrollY;
    state.scrollX = x;
    state.scrollY = y;
    UpdateScrollBars(hwnd, state);
    if (state.scrollX != oldX || state.scrollY != oldY)
        InvalidateRect(hwnd, nullptr, TRUE);
}

// The first line's height serves as the step for the whole text, and is at least 1 so that a step
// always asks for movement.
int LineStep(const RichEditState& state) {
    if (!state.layout.lines.empty())
        return std::max(1, state.layout.lines.front().height);
    return 16;
}

int PageStep(HWND hwnd) {
    RECT area = TextArea(hwnd);
    return std::max(1, static_cast<int>(area.bottom - area.top));
}

void Paint(HWND hwnd, RichEditState& state) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // Text given at creation has no layout until a message needs one; this makes it if none did
    // before. Otherwise it costs only the width comparison.
    EnsureLayout(hwnd, state);
    RECT client;
    GetClientRect(hwnd, &client);
    COLORREF background = state.systemBackground ? GetSysColor(COLOR_WINDOW) : state.background;
    // Fills the margin as well, since WM_ERASEBKGND leaves the whole background to this call. The
    // clipping must come after it, so that scrolled text cannot run into the margin.
    FillSolidRect(hdc, client, background);

    RECT area = TextArea(hwnd);
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    SetBkMode(hdc, TRANSPARENT);
    FontMeasure measure(hdc, state);
    // Taken before the first Select and put back at the end: the fonts belong to the state, and
    // one still selected in a device context could not be deleted properly.
    HGDIOBJ oldFont = GetCurrentObject(hdc, OBJ_FONT);
    for (const auto& line : state.layout.lines) {
        int top = area.top + line.top - state.scrollY;
        // Relies on the lines being in order from top to bottom: the first one below the area to
        // paint ends the loop, while those above it are only skipped.
        if (top >= ps.rcPaint.bottom)
            break;
        if (top + line.height <= ps.rcPaint.top)
            continue;
        int baseline = top + line.baseline;
        for (const auto& piece : line.pieces) {
            const auto& format = piece.format;
            COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
            // Colour 0 and an index outside the table both fall back to the system's text colour.
            if (format.colour > 0 && static_cast<std::size_t>(format.colour) < state.document.colours.size())
                colour = state.document.colours[static_cast<std::size_t>(format.colour)];
            SetTextColor(hdc, colour);
            measure.Select(format);
            int x = area.left + piece.x - state.scrollX;
            // TextOutA places the top of the characters, so the ascent is taken off to set pieces
            // of different sizes on one baseline: at baseline 20, ascents of 16 and 11 start at 4
            // and 9.
            TextOutA(hdc, x, baseline - measure.Ascent(format), piece.text.data(), static_cast<int>(piece.text.size()));
            if (format.underline) {
                HPEN pen = CreatePen(PS_SOLID, 1, colour);
                HGDIOBJ oldPen = SelectObject(hdc, pen);
                MoveToEx(hdc, x, baseline + 1, nullptr);
                LineTo(hdc, x + measure.TextWidth(format, piece.text), baseline + 1);
                // The pen must leave the device context before it can be deleted.
                SelectObject(hdc, oldPen);
                DeleteObject(pen);
            }
        }
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

// Home and End act only with Ctrl, the negative key state meaning that it is held. For the end, 1
// << 30 is simply a position beyond the text that ScrollTo brings back to the last page.
LRESULT OnKey(HWND hwnd, RichEditState& state, WPARAM key) {
    bool control = GetKeyState(VK_CONTROL) < 0;
    int y = state.scrollY;
    switch (key) {
    case VK_UP: y -= LineStep(state); break;
    case VK_DOWN: y += LineStep(state); break;
    case VK_PRIOR: y -= PageStep(hwnd); break;
    case VK_NEXT: y += PageStep(hwnd); break;
    case VK_HOME: y = control ? 0 : y; break;
    case VK_END: y = control ? 1 << 30 : y; break;
    default: return 0;
    }
    ScrollTo(hwnd, state, state.scrollX, y);
    return 0;
}

LONG TextLength(const RichEditState& state) { return static_cast<LONG>(state.plainText.size()); }

// Keeps 0 <= cpMin <= cpMax <= text length, which the selection messages rely on. In a text of 500
// characters, 0 and -1 select 0 to 500, and 8 and 3 are stored as 3 to 8.
void SetSelection(RichEditState& state, LONG from, LONG to) {
    LONG length = TextLength(state);
    // -1 as the start removes the selection; -1 as the end runs to the end of the text.
    if (from < 0) {
        state.selection = {state.selection.cpMax, state.selection.cpMax};
        return;
    }
    if (to < 0 || to > length)
        to = length;
    from = std::min(from, length);
    state.selection = {std::min(from, to), std::max(from, to)};
}

LRESULT CALLBACK RichEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    RichEditState* state = StateOf(hwnd);
    // Windows can send messages before WM_NCCREATE and after the state is gone; these must not
    // reach the cases below, which use the state unchecked.
    if (!state && message != WM_NCCREATE)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        auto* created = new RichEditState;
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(created));
        // Only the document and its plain text are set here. The layout waits for a later message,
        // as layoutWidth is still -1 and so differs from every real width.
        if (auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam); create && create->lpszName)
            created->document = DocumentOfText(create->lpszName), created->plainText = PlainText(created->document);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_NCDESTROY:
        delete state;
        // Cleared so that a later message finds no state instead of a deleted one.
        SetWindowLongPtrA(hwnd, 0, 0);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SIZE:
        EnsureLayout(hwnd, *state);
        // EnsureLayout returns early when only the height changed, but the page size and the
        // scroll limits still depend on it.
        UpdateScrollBars(hwnd, *state);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT: Paint(hwnd, *state); return 0;
    case WM_ERASEBKGND: return 1; // painting fills the background
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        // The window font supplies the face where the document names none, so widths and line
        // breaks may change. The fonts are keyed by face, so those already made stay usable.
        EnsureLayout(hwnd, *state, true);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT:
        SetDocument(hwnd, *state, DocumentOfText(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""));
        return TRUE;
    case WM_GETTEXTLENGTH: return TextLength(*state);
    case WM_GETTEXT: {
        if (!lParam || wParam == 0)
            return 0;
        // The size includes the terminator: a buffer of 5 takes 4 characters. The zero test above
        // keeps the subtraction from wrapping round.
        std::size_t count = std::min(state->plainText.size(), static_cast<std::size_t>(wParam) - 1);
        state->plainText.copy(reinterpret_cast<LPSTR>(lParam), count);
        reinterpret_cast<LPSTR>(lParam)[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case EM_STREAMIN: return StreamIn(hwnd, *state, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_SETBKGNDCOLOR: {
        // Answers the colour in effect until now, which is the system's while that is in use,
        // whatever colour was stored.
        COLORREF previous = state->systemBackground ? GetSysColor(COLOR_WINDOW) : state->background;
        state->systemBackground = wParam != 0;
        state->background = static_cast<COLORREF>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return static_cast<LRESULT>(previous);
    }
    case EM_SETEVENTMASK: {
        DWORD previous = state->eventMask;
        state->eventMask = static_cast<DWORD>(lParam);
        return static_cast<LRESULT>(previous);
    }
    case EM_GETEVENTMASK: return static_cast<LRESULT>(state->eventMask);
    // A limit of zero or less stands for 65536, here and in EM_LIMITTEXT.
    case EM_EXLIMITTEXT: state->limit = lParam > 0 ? static_cast<LONG>(lParam) : 65536; return 0;
    case EM_LIMITTEXT: state->limit = wParam > 0 ? static_cast<LONG>(wParam) : 65536; return 0;
    case EM_GETLIMITTEXT: return state->limit;
    case EM_SETREADONLY: return TRUE; // the viewer never edits
    case EM_EXGETSEL:
        if (auto* range = reinterpret_cast<CHARRANGE*>(lParam))
            *range = state->selection;
        return 0;
    case EM_EXSETSEL:
        if (auto* range = reinterpret_cast<const CHARRANGE*>(lParam))
            SetSelection(*state, range->cpMin, range->cpMax);
        // Answers the end actually stored, after the range was clamped to the text.
        return state->selection.cpMax;
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(state->selection.cpMin);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(state->selection.cpMax);
        // The packed answer holds only the low 16 bits of each position, so 70000 comes back as
        // 4464; the two optional addresses receive the full values.
        return MAKELRESULT(static_cast<WORD>(state->selection.cpMin), static_cast<WORD>(state->selection.cpMax));
    // The cast to LONG turns a start of -1 into the negative number that SetSelection takes as
    // removing the selection.
    case EM_SETSEL: SetSelection(*state, static_cast<LONG>(wParam), static_cast<LONG>(lParam)); return 0;
    case EM_GETLINECOUNT:
        // The count depends on the wrap width, so the layout must be current. Even an empty text
        // answers one line.
        EnsureLayout(hwnd, *state);
        return std::max<LRESULT>(1, static_cast<LRESULT>(state->layout.lines.size()));
    case EM_LINESCROLL:
        // Sideways steps use the line height as their unit too, as do the arrows of the horizontal
        // bar.
        ScrollTo(hwnd, *state, state->scrollX + static_cast<int>(wParam) * LineStep(*state),
                 state->scrollY + static_cast<int>(lParam) * LineStep(*state));
        return TRUE;
    case WM_VSCROLL:
        ScrollTo(hwnd, *state, state->scrollX,
                 ScrollRequestPosition(hwnd, SB_VERT, LOWORD(wParam), state->scrollY, LineStep(*state), PageStep(hwnd),
                                       state->layout.height));
        return 0;
    case WM_HSCROLL: {
        RECT area = TextArea(hwnd);
        ScrollTo(hwnd, *state,
                 ScrollRequestPosition(hwnd, SB_HORZ, LOWORD(wParam), state->scrollX, LineStep(*state),
                                       std::max(1, static_cast<int>(area.right - area.left)), state->layout.width),
                 state->scrollY);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // The high word must be read as signed: a turn towards the user arrives as 65416, which is
        // -120, and moves the text on by three lines.
        int notches = static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA;
        ScrollTo(hwnd, *state, state->scrollX, state->scrollY - notches * 3 * LineStep(*state));
        return 0;
    }
    case WM_KEYDOWN: return OnKey(hwnd, *state, wParam);
    // Without the focus the scrolling keys would not reach the window.
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    // Asks a dialog to leave the arrow keys to this window instead of moving the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_HASSETSEL;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterRichEditClass() {
    // The extra bytes hold exactly the one pointer that StateOf reads at offset 0.
    RegisterControlClass(RICHEDIT_CLASS, RichEditProc, 0, sizeof(RichEditState*), IDC_IBEAM);
    InstallResources(RICHEDIT_LIBRARY, ResourceTable{});
}
