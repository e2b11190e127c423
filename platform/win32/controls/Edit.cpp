// The "EDIT" window class: the window procedure over an EditBuffer (text, selection, undo)
// and its lines (EditLayout). The control keeps its state in an object whose pointer sits in
// the window's extra bytes, made at WM_NCCREATE and deleted at WM_NCDESTROY. Every change is
// made to the state first and told to the parent last, because the parent may destroy the
// control from inside a notification.
#include "platform/win32/controls/Edit.h"

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/EditBuffer.h"
#include "platform/win32/controls/EditLayout.h"
#include "platform/win32/controls/ScrollBar.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/Clipping.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/sound/Sound.h"
#include "platform/win32/window/Caret.h"
#include "platform/win32/window/Clipboard.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowLifecycle.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr int kMarginPx = 2;     // between the border and the text, left and right
constexpr int kWheelLines = 3;   // lines scrolled by one notch of the wheel
constexpr std::size_t kDefaultLimit = 30000;
// These two replace a limit of 0 in EM_LIMITTEXT, which asks for no limit of the caller's own.
constexpr std::size_t kNoLimitSingle = 0x7FFFFFFE;
constexpr std::size_t kNoLimitMulti = 0xFFFFFFFF;

// GetKeyState reports a held key in the top bit of a SHORT, which makes the value negative.
bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// The state of one control. Edits go to m_buffer, Relayout derives m_masked and m_lines from it,
// and the drawing, caret and mouse code read only those results. Any change of text, font, width
// or style therefore needs a Relayout before a position is turned into pixels or back.
class EditControl {
public:
    explicit EditControl(HWND hwnd) : m_hwnd(hwnd), m_measureDc(CreateCompatibleDC(nullptr)) {
        m_buffer.SetLimit(kDefaultLimit);
        SetFont(nullptr);
    }
    ~EditControl() { DeleteDC(m_measureDc); }
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hwnd, GWL_STYLE)); }
    bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    // The mask applies to a single-line control only, and a password character of 0 turns it off
    // even when ES_PASSWORD is set.
    bool Password() const { return !Multi() && (Style() & ES_PASSWORD) != 0 && m_passwordChar != 0; }
    // A multi-line control either wraps its lines at the format width or, with ES_AUTOHSCROLL,
    // scrolls sideways; it does not do both.
    bool WrapsLines() const { return Multi() && (Style() & ES_AUTOHSCROLL) == 0; }

    // What is drawn: the text, or as many password characters.
    const std::string& Display() const { return Password() ? m_masked : m_buffer.Text(); }
    int Measure(std::string_view piece) const;
    // The function returned keeps this pointer, so it must not outlive the control.
    EditMeasure Measurer() const {
        return [this](std::string_view piece) { return Measure(piece); };
    }

    void SetFont(HFONT font);
    RECT FormatRect() const;
    int VisibleLines() const;
    void Relayout();
    std::size_t CaretLine() const { return EditLineOf(m_lines, m_buffer.Caret()); }
    int LineOffsetX(const EditLine& line) const; // alignment of an unscrolled line
    POINT PositionToClient(std::size_t pos) const;
    std::size_t PositionFromClient(POINT pt) const;
    bool ScrollToCaret();
    void ScrollLines(int delta);
    void UpdateScrollBars();
    void PlaceCaret();
    // The client area and, when the control has a scroll bar, the frame that holds it: both
    // are painted at the next WM_PAINT rather than at each change.
    void Redraw() { RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | (m_vscroll ? RDW_FRAME : 0)); }

    // Changing the text.
    enum class Source { Typed, Pasted, Replaced };
    // The source decides the rules: Typed obeys ES_NUMBER and joins the running undo step, Pasted
    // skips both, and Replaced (EM_REPLACESEL) also works on a read-only control.
    void Insert(std::string_view text, Source source, bool undoable);
    void EraseAt(EditBuffer::Direction direction);
    void AfterChange(bool truncated);
    void AfterSelection(bool hadSelection);
    bool Fits() const;
    void SetText(std::string_view text);

    void MoveCaret(std::size_t pos, bool extend);
    void OnCreate(const CREATESTRUCTA* cs);
    LRESULT OnGetText(WPARAM size, LPSTR buffer) const;
    void OnSetFont(HFONT font, bool redraw);
    void OnSize();
    void OnSetFocus();
    void OnKillFocus();
    LRESULT OnUndo();
    LRESULT HandleEditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnGetSel(DWORD* startOut, DWORD* endOut) const;
    void OnSetSel(long start, long end);
    void OnSetReadOnly(bool readOnly);
    void OnSetPasswordChar(char passwordChar);
    void OnKeyDown(int vk);
    void OnChar(unsigned char c);
    void OnMouse(UINT message, POINT pt);
    void OnVScroll(int code);
    void Copy();
    void Cut();
    void Paste();
    void Paint();
    LRESULT GetLine(WPARAM line, LPSTR buffer) const;
    LRESULT LineLength(LPARAM pos) const;

    HWND m_hwnd;
    // A memory DC with the control's font selected, so that text can be measured at any time and
    // not just inside WM_PAINT.
    HDC m_measureDc;
    EditBuffer m_buffer;
    // Has the same length as the text, so one position is valid in both; filled by Relayout and
    // read only while Password() holds.
    std::string m_masked;
    // Starts with one empty line and must never be empty: the code indexes m_lines[CaretLine()]
    // and takes size() - 1 without a check, even before the first Relayout.
    std::vector<EditLine> m_lines{EditLine{}};
    // Belongs to whoever sent WM_SETFONT and is not deleted here; null means SYSTEM_FONT.
    HFONT m_font = nullptr;
    int m_lineHeight = 16;
    std::size_t m_firstLine = 0; // top line shown, multi-line only
    int m_xOffset = 0;           // pixels scrolled to the left
    bool m_focused = false;
    bool m_selecting = false;    // the left button is down in the control
    bool m_modified = false;
    bool m_vscroll = false; // made with WS_VSCROLL: the bar comes and goes with the text
    char m_passwordChar = '*';
};

int EditControl::Measure(std::string_view piece) const {
    if (piece.empty())
        return 0;
    // Tabs have a width only in a multi-line control, where Paint draws with TabbedTextOut;
    // measuring must expand them in the same way or the caret drifts from the text. The low word
    // of the result is the width.
    if (Multi())
        return LOWORD(GetTabbedTextExtent(m_measureDc, piece.data(), static_cast<int>(piece.size()), 0, nullptr));
    SIZE size{};
    GetTextExtentPoint32(m_measureDc, piece.data(), static_cast<int>(piece.size()), &size);
    return size.cx;
}

void EditControl::SetFont(HFONT font) {
    m_font = font;
    SelectObject(m_measureDc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics{};
    GetTextMetrics(m_measureDc, &metrics);
    // Never 0, because VisibleLines and PositionFromClient divide by it.
    m_lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
}

// The rectangle the text is laid out in. A single line is centred vertically: a client height of
// 24 and a line height of 16 move the top down by 4. A line taller than the client stays at the
// top.
RECT EditControl::FormatRect() const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    RECT rect{client.left + kMarginPx, client.top, client.right - kMarginPx, client.bottom};
    if (Multi())
        rect.top += 1;
    else
        rect.top += std::max(0, static_cast<int>(client.bottom - client.top - m_lineHeight) / 2);
    // The margins can cross in a tiny control: a client 3 wide gives left 2 and right 1, which
    // becomes an empty rectangle at 2 instead of a negative width.
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    return rect;
}

int EditControl::VisibleLines() const {
    RECT rect = FormatRect();
    // Whole lines only, but at least one, so that ScrollToCaret always has a line in which to show
    // the caret.
    return std::max(1, static_cast<int>(rect.bottom - rect.top) / m_lineHeight);
}

// Rebuilds what is derived from the text. The mask comes first because Display() returns it to the
// layout below. Callers scroll and place the caret afterwards, since the old line indexes may no
// longer fit.
void EditControl::Relayout() {
    if (Password())
        m_masked.assign(m_buffer.Size(), m_passwordChar);
    if (!Multi()) {
        m_lines.assign(1, EditLine{0, Display().size(), Display().size()});
        return;
    }
    RECT rect = FormatRect();
    // A width of 0 tells the layout not to wrap, so a wrapping control with no room passes 1
    // instead.
    int wrapWidth = WrapsLines() ? std::max(1, static_cast<int>(rect.right - rect.left)) : 0;
    m_lines = LayOutEditLines(Display(), wrapWidth, Measurer());
    // A shorter text can leave the top line past the end; it is pulled back to the last line.
    m_firstLine = std::min(m_firstLine, m_lines.size() - 1);
}

int EditControl::LineOffsetX(const EditLine& line) const {
    DWORD align = Style() & (ES_CENTER | ES_RIGHT);
    if (align == ES_LEFT)
        return 0;
    RECT rect = FormatRect();
    // The free space beside the line: with 100 pixels of width and 60 of text, a centred line
    // starts at 20 and a right-aligned one at 40. A line that overflows starts at 0, so horizontal
    // scrolling can reach its beginning.
    int room = static_cast<int>(rect.right - rect.left) - Measure(std::string_view(Display()).substr(line.start, line.length));
    if (room <= 0)
        return 0;
    return align == ES_CENTER ? room / 2 : room;
}

// Gives the top left corner of the character at pos. The point may lie outside the client area,
// even at negative coordinates, when the position is scrolled out of view.
POINT EditControl::PositionToClient(std::size_t pos) const {
    std::size_t index = EditLineOf(m_lines, pos);
    const EditLine& line = m_lines[index];
    RECT rect = FormatRect();
    // A position inside the line break after the line is treated as the end of its visible text.
    std::size_t inLine = std::min(pos, line.start + line.length) - line.start;
    int x = static_cast<int>(rect.left) + LineOffsetX(line) - m_xOffset +
            Measure(std::string_view(Display()).substr(line.start, inLine));
    // The indexes are made signed before the subtraction, as a line above the top one has to give
    // a negative row.
    int y = static_cast<int>(rect.top) + (static_cast<int>(index) - static_cast<int>(m_firstLine)) * m_lineHeight;
    return POINT{x, y};
}

// The inverse of PositionToClient. It accepts points outside the client area, which a drag with
// the mouse captured produces.
std::size_t EditControl::PositionFromClient(POINT pt) const {
    RECT rect = FormatRect();
    int row = (static_cast<int>(pt.y) - static_cast<int>(rect.top));
    // Division rounded down, also above the text: with a line height of 16, y offsets -1 to -16
    // give row -1 and -17 gives -2. Plain division would turn -1 into row 0 and a drag just above
    // the top would not scroll.
    row = row < 0 ? -1 - (-row - 1) / m_lineHeight : row / m_lineHeight;
    long index = static_cast<long>(m_firstLine) + row;
    // Above the first line or below the last, the nearest line is used.
    index = std::clamp(index, 0L, static_cast<long>(m_lines.size()) - 1);
    const EditLine& line = m_lines[static_cast<std::size_t>(index)];
    int x = static_cast<int>(pt.x) - static_cast<int>(rect.left) - LineOffsetX(line) + m_xOffset;
    return EditPositionAtX(Display(), line, x, Measurer());
}

// Moves the view as little as needed vertically and answers whether anything moved. It neither
// repaints nor updates the bar; the callers do that.
bool EditControl::ScrollToCaret() {
    bool scrolled = false;
    std::size_t caretLine = CaretLine();
    if (Multi()) {
        auto visible = static_cast<std::size_t>(VisibleLines());
        std::size_t first = m_firstLine;
        if (caretLine < first)
            first = caretLine;
        else if (caretLine >= first + visible)
            first = caretLine - visible + 1;
        scrolled = first != m_firstLine;
        m_firstLine = first;
    }
    // Wrapped lines need no horizontal scrolling, so an offset left from a time without wrapping
    // is cleared.
    if (WrapsLines()) {
        scrolled = scrolled || m_xOffset != 0;
        m_xOffset = 0;
        return scrolled;
    }
    // Horizontally by a third of the width at a time, as far as the caret needs.
    RECT rect = FormatRect();
    int width = static_cast<int>(rect.right - rect.left);
    const EditLine& line = m_lines[caretLine];
    // Measured from the start of the unscrolled line, which makes it comparable with m_xOffset
    // directly.
    int caretX = LineOffsetX(line) +
                 Measure(std::string_view(Display()).substr(line.start, m_buffer.Caret() - line.start));
    // Jumping by a third keeps the view from moving at each character. With a width of 90 and
    // offset 0, a caret at 100 gives 100 - 90 + 30 + 1 = 41 and so appears at 59; going back to 20
    // gives offset 0.
    int offset = m_xOffset;
    if (caretX < offset)
        offset = std::max(0, caretX - width / 3);
    else if (caretX >= offset + width)
        offset = caretX - width + width / 3 + 1;
    if (offset != m_xOffset) {
        m_xOffset = offset;
        scrolled = true;
    }
    return scrolled;
}

// Scrolls the view without moving the caret, which may go out of sight until the next
// ScrollToCaret. A negative delta goes towards the start.
void EditControl::ScrollLines(int delta) {
    if (!Multi())
        return;
    // The last line stops at the bottom of the view: 20 lines with 5 visible give 15 as the
    // highest top line, and a text that fits gives 0.
    long last = std::max(0L, static_cast<long>(m_lines.size()) - VisibleLines());
    long first = std::clamp(static_cast<long>(m_firstLine) + delta, 0L, last);
    if (static_cast<std::size_t>(first) == m_firstLine)
        return;
    m_firstLine = static_cast<std::size_t>(first);
    UpdateScrollBars();
    PlaceCaret();
    Redraw();
}

void EditControl::UpdateScrollBars() {
    if (Multi() && m_vscroll) {
        // The range runs over line indexes, 0 to the line count less one, and the page is the
        // visible lines. The bar goes away when the page covers the range.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                        static_cast<int>(m_lines.size()) - 1, static_cast<UINT>(VisibleLines()),
                        static_cast<int>(m_firstLine), 0};
        // FALSE leaves the bar undrawn for now; the Redraw below includes the frame and paints it
        // with the text.
        SetScrollInfo(m_hwnd, SB_VERT, &info, FALSE);
        Redraw();
    }
}

void EditControl::PlaceCaret() {
    // The caret is shared between windows, so a control without the focus must not move it.
    if (!m_focused)
        return;
    POINT pt = PositionToClient(m_buffer.Caret());
    SetCaretPos(pt.x, pt.y);
}

// Tells whether the current layout is allowed by the scrolling styles. Without ES_AUTOHSCROLL a
// single line must fit the width; without ES_AUTOVSCROLL or a scroll bar the lines must fit the
// height. It reads m_lines, so Relayout has to run first.
bool EditControl::Fits() const {
    if (!Multi())
        return (Style() & ES_AUTOHSCROLL) || Measure(Display()) <= FormatRect().right - FormatRect().left;
    if ((Style() & ES_AUTOVSCROLL) || m_vscroll)
        return true;
    return m_lines.size() <= static_cast<std::size_t>(VisibleLines());
}

// Replaces the selection with the text, after adapting it to the styles. The insertion is made,
// laid out and then tested with Fits; if it does not fit, it is taken back as a whole. The parent
// is told last, through AfterChange or a lone EN_MAXTEXT.
void EditControl::Insert(std::string_view text, Source source, bool undoable) {
    if (ReadOnly() && source != Source::Replaced) {
        MessageBeep(MB_OK);
        return;
    }
    std::string input;
    if (Multi()) {
        // Bare line feeds become the control's line breaks.
        for (std::size_t i = 0; i < text.size(); ++i) {
            // For example "a\nb" becomes "a\r\nb", while an existing "\r\n" is kept and does not
            // get a second carriage return.
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
                input += '\r';
            input += text[i];
        }
    } else {
        // One line only: a pasted text ends at its first line break.
        input.assign(text.substr(0, text.find_first_of("\r\n")));
    }
    DWORD style = Style();
    if (style & ES_UPPERCASE)
        std::transform(input.begin(), input.end(), input.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    else if (style & ES_LOWERCASE)
        std::transform(input.begin(), input.end(), input.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only typing is checked for digits; pasted text and EM_REPLACESEL pass unfiltered.
    if ((style & ES_NUMBER) && source == Source::Typed &&
        !std::all_of(input.begin(), input.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        MessageBeep(MB_OK);
        return;
    }
    // A copy of the whole buffer, so that a refused insertion also restores the selection and the
    // undo state, not just the text.
    EditBuffer before = m_buffer;
    // Consecutive typed characters join one undo step; a paste or replacement starts its own.
    auto merge = source == Source::Typed ? EditBuffer::Merge::ContinueTyping : EditBuffer::Merge::NewChange;
    bool truncated = m_buffer.ReplaceSelection(input, undoable, merge) == EditBuffer::Insertion::Truncated;
    Relayout();
    if (!Fits()) {
        m_buffer = before;
        Relayout();
        NotifyParent(m_hwnd, EN_MAXTEXT);
        return;
    }
    // Nothing happened, for instance because the limit left no room: the modified flag stays as it
    // was and no EN_CHANGE is sent, only EN_MAXTEXT if text was cut off.
    if (m_buffer.Text() == before.Text() && m_buffer.Caret() == before.Caret()) {
        if (truncated)
            NotifyParent(m_hwnd, EN_MAXTEXT);
        return;
    }
    m_modified = true;
    AfterChange(truncated);
}

// Serves Backspace, Delete, Cut and WM_CLEAR. With a selection it is the selection that goes,
// whatever the direction, which is what Cut relies on.
void EditControl::EraseAt(EditBuffer::Direction direction) {
    if (ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    // Nothing to erase, as with Backspace at the start of the text: no flag is set and the parent
    // hears nothing.
    if (!m_buffer.Erase(direction))
        return;
    m_modified = true;
    Relayout();
    AfterChange(false);
}

// The lines are laid out again already. The state is complete before the parent hears of it:
// it may read the text, change it again or destroy the control.
void EditControl::AfterChange(bool truncated) {
    ScrollToCaret();
    UpdateScrollBars();
    PlaceCaret();
    Redraw();
    // Copied to a local because a notification may delete this object; from the first one on, no
    // member may be touched and the window is tested before the next is sent.
    HWND hwnd = m_hwnd;
    if (truncated)
        NotifyParent(hwnd, EN_MAXTEXT);
    if (!IsWindow(hwnd))
        return;
    NotifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd))
        NotifyParent(hwnd, EN_CHANGE);
}

// The follow-up to a change of selection without a change of text, hence no notification. The
// caller must sample hadSelection before it calls Select, or an old highlight would stay on the
// screen.
void EditControl::AfterSelection(bool hadSelection) {
    bool scrolled = ScrollToCaret();
    if (scrolled)
        UpdateScrollBars();
    PlaceCaret();
    // A bare caret move with no scrolling and no selection before or after needs no repaint.
    if (scrolled || hadSelection || m_buffer.HasSelection())
        Redraw();
}

// The program's way to replace the whole text, also on a read-only control. It clears the modified
// flag and returns the view to the start.
void EditControl::SetText(std::string_view text) {
    std::string input(text);
    DWORD style = Style();
    if (style & ES_UPPERCASE)
        std::transform(input.begin(), input.end(), input.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    else if (style & ES_LOWERCASE)
        std::transform(input.begin(), input.end(), input.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    m_buffer.SetText(input);
    m_modified = false;
    m_firstLine = 0;
    m_xOffset = 0;
    Relayout();
    ScrollToCaret();
    UpdateScrollBars();
    PlaceCaret();
    Redraw();
    // A multi-line control does not report a text set by the program; a single-line one sends both
    // notifications.
    if (!Multi()) {
        HWND hwnd = m_hwnd;
        NotifyParent(hwnd, EN_UPDATE);
        if (IsWindow(hwnd))
            NotifyParent(hwnd, EN_CHANGE);
    }
}

void EditControl::MoveCaret(std::size_t pos, bool extend) {
    bool hadSelection = m_buffer.HasSelection();
    // Extending keeps the anchor and moves just the caret end; otherwise both ends meet at pos and
    // the selection is gone.
    m_buffer.Select(extend ? m_buffer.Anchor() : pos, pos);
    AfterSelection(hadSelection);
}

void EditControl::OnKeyDown(int vk) {
    bool shift = KeyDown(VK_SHIFT);
    bool control = KeyDown(VK_CONTROL);
    std::size_t caret = m_buffer.Caret();
    // This reference stays valid through the moves below, since moving the caret does not lay the
    // lines out again.
    const EditLine& line = m_lines[CaretLine()];
    // Finds the position delta lines away at the same pixel column. In a single-line control, Up
    // and Down step one character instead, and so do Page Up and Page Down.
    auto vertical = [&](long delta) {
        if (!Multi())
            return delta < 0 ? m_buffer.PreviousPosition(caret) : m_buffer.NextPosition(caret);
        long target = std::clamp(static_cast<long>(CaretLine()) + delta, 0L, static_cast<long>(m_lines.size()) - 1);
        POINT pt = PositionToClient(caret);
        const EditLine& to = m_lines[static_cast<std::size_t>(target)];
        RECT rect = FormatRect();
        // Turns the caret's client x into a distance from the start of the target line. Alignment
        // must be taken from that line: in a centred text the two lines may start at different
        // places.
        int x = static_cast<int>(pt.x) - static_cast<int>(rect.left) - LineOffsetX(to) + m_xOffset;
        return EditPositionAtX(Display(), to, x, Measurer());
    };
    switch (vk) {
    case VK_LEFT:
        // With a selection and neither Shift nor Ctrl, Left only collapses it to its start; Right
        // does the same to its end.
        if (!shift && m_buffer.HasSelection() && !control)
            MoveCaret(m_buffer.SelectionStart(), false);
        else
            MoveCaret(control ? m_buffer.PreviousWordStart(caret) : m_buffer.PreviousPosition(caret), shift);
        break;
    case VK_RIGHT:
        if (!shift && m_buffer.HasSelection() && !control)
            MoveCaret(m_buffer.SelectionEnd(), false);
        else
            MoveCaret(control ? m_buffer.NextWordStart(caret) : m_buffer.NextPosition(caret), shift);
        break;
    case VK_UP: MoveCaret(vertical(-1), shift); break;
    case VK_DOWN: MoveCaret(vertical(1), shift); break;
    case VK_PRIOR: MoveCaret(vertical(-VisibleLines()), shift); break;
    case VK_NEXT: MoveCaret(vertical(VisibleLines()), shift); break;
    // Home and End use the line as laid out, so in wrapped text they stop at the wrap; with Ctrl
    // they go to the ends of the text.
    case VK_HOME: MoveCaret(control ? 0 : line.start, shift); break;
    case VK_END: MoveCaret(control ? m_buffer.Size() : line.start + line.length, shift); break;
    case VK_DELETE:
        if (shift)
            Cut();
        else
            EraseAt(EditBuffer::Direction::Forward);
        break;
    case VK_INSERT:
        if (control)
            Copy();
        else if (shift)
            Paste();
        break;
    default: break;
    }
}

// Ctrl with a letter arrives here as a control character, so these shortcuts are handled as
// characters and not in OnKeyDown.
void EditControl::OnChar(unsigned char c) {
    switch (c) {
    case 0x01: // Ctrl+A
        m_buffer.Select(0, m_buffer.Size());
        AfterSelection(true);
        return;
    case 0x03: Copy(); return;  // Ctrl+C
    case 0x16: Paste(); return; // Ctrl+V
    case 0x18: Cut(); return;   // Ctrl+X
    case 0x1A:                  // Ctrl+Z
        // Sent as a message instead of calling OnUndo, so it passes through the window procedure,
        // where a subclass can see it.
        SendMessageA(m_hwnd, EM_UNDO, 0, 0);
        return;
    case '\b': EraseAt(EditBuffer::Direction::Backward); return;
    case '\r':
        // In a single-line control Enter and Tab are dropped without a beep.
        if (Multi())
            Insert("\r\n", Source::Typed, true);
        return;
    case '\t':
        if (Multi())
            Insert("\t", Source::Typed, true);
        return;
    default: break;
    }
    // The remaining control characters are dropped. c is unsigned, so characters from 0x80 up
    // count as text.
    if (c < 0x20 || c == 0x7F)
        return;
    char typed = static_cast<char>(c);
    Insert(std::string_view(&typed, 1), Source::Typed, true);
}

void EditControl::OnMouse(UINT message, POINT pt) {
    switch (message) {
    case WM_LBUTTONDOWN: {
        if (GetFocus() != m_hwnd)
            SetFocus(m_hwnd);
        if (!IsWindow(m_hwnd))
            return;
        m_selecting = true;
        // With the capture, a drag that leaves the control still sends its moves here, and each of
        // them scrolls towards the pointer through MoveCaret.
        SetCapture(m_hwnd);
        MoveCaret(PositionFromClient(pt), KeyDown(VK_SHIFT));
        break;
    }
    case WM_MOUSEMOVE:
        if (m_selecting)
            MoveCaret(PositionFromClient(pt), true);
        break;
    case WM_LBUTTONUP:
        if (m_selecting) {
            // Cleared before the capture is released, because the release itself brings a
            // WM_CAPTURECHANGED.
            m_selecting = false;
            ReleaseCapture();
        }
        break;
    case WM_LBUTTONDBLCLK: {
        std::size_t start = 0;
        std::size_t end = 0;
        m_buffer.WordAt(PositionFromClient(pt), start, end);
        m_buffer.Select(start, end);
        AfterSelection(true);
        break;
    }
    default: break;
    }
}

void EditControl::OnVScroll(int code) {
    int page = VisibleLines();
    switch (code) {
    case SB_LINEUP: ScrollLines(-1); break;
    case SB_LINEDOWN: ScrollLines(1); break;
    case SB_PAGEUP: ScrollLines(-page); break;
    case SB_PAGEDOWN: ScrollLines(page); break;
    // The whole line count is more than enough to reach either end; ScrollLines clamps it.
    case SB_TOP: ScrollLines(-static_cast<int>(m_lines.size())); break;
    case SB_BOTTOM: ScrollLines(static_cast<int>(m_lines.size())); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The thumb position is asked for because the message carries only 16 bits of it.
        // ScrollLines takes a distance, so the current top line is subtracted.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (GetScrollInfo(m_hwnd, SB_VERT, &info))
            ScrollLines(info.nTrackPos - static_cast<int>(m_firstLine));
        break;
    }
    default: break;
    }
}

void EditControl::Copy() {
    // A password is never handed out.
    if (!m_buffer.HasSelection() || Password())
        return;
    std::string_view text = m_buffer.SelectedText();
    // One byte more for the terminating null that CF_TEXT needs; the clipboard takes movable
    // memory only.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block)
        return;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    GlobalUnlock(block);
    if (!OpenClipboard(m_hwnd)) {
        // The clipboard has not taken the block at this point, so it is still ours to free.
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    // From here the system owns the block and it must not be freed or written.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

void EditControl::Cut() {
    // A password cannot be copied, so cutting it is refused too; otherwise the text would be
    // erased without reaching the clipboard.
    if (ReadOnly() || Password() || !m_buffer.HasSelection())
        return;
    Copy();
    EraseAt(EditBuffer::Direction::Forward);
}

void EditControl::Paste() {
    if (!OpenClipboard(m_hwnd))
        return;
    std::string text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        std::size_t size = GlobalSize(block);
        if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
            // The length is bounded by the block's size in case the data has no terminating null.
            text.assign(bytes, strnlen(bytes, size));
            GlobalUnlock(block);
        }
    }
    // Closed before Insert, which notifies the parent: by then the text is our own copy and the
    // clipboard is free for others. The block stays with the clipboard and is not freed.
    CloseClipboard();
    // An empty or non-text clipboard leaves the selection in place instead of replacing it with
    // nothing.
    if (!text.empty())
        Insert(text, Source::Pasted, true);
}

// Draws the background and the visible lines from m_lines, with the same offsets as
// PositionToClient, so that text, caret and mouse positions agree.
void EditControl::Paint() {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(m_hwnd, &ps);
    if (!hdc)
        return;
    bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    // A read-only or disabled control asks for its colours as a static text does.
    UINT colorMessage = (ReadOnly() || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH brush = ControlBrush(m_hwnd, hdc, colorMessage);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    FillRect(hdc, &client, brush);
    // Read after ControlBrush, as a handler of the colour message may set the text colour in this
    // DC. A disabled control ignores it and is drawn grey.
    COLORREF textColor = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);

    RECT rect = FormatRect();
    // At least one line high even if the format rectangle is shorter, but cut at the bottom of the
    // client area below.
    RECT clip{rect.left, rect.top, rect.right, std::max(rect.bottom, static_cast<LONG>(rect.top + m_lineHeight))};
    IntersectClipRect(hdc, clip.left, clip.top, clip.right, std::min(clip.bottom, client.bottom));
    HGDIOBJ oldFont = SelectObject(hdc, m_font ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);

    const std::string& display = Display();
    // The highlight is hidden without the focus unless ES_NOHIDESEL is set; the selection itself
    // remains.
    bool showSelection = m_buffer.HasSelection() && (m_focused || (Style() & ES_NOHIDESEL));
    std::size_t selStart = m_buffer.SelectionStart();
    std::size_t selEnd = m_buffer.SelectionEnd();
    // One more than the whole lines that fit, to draw the partly visible line at the bottom.
    int visible = VisibleLines() + 1;
    for (std::size_t index = m_firstLine; index < m_lines.size() && index < m_firstLine + static_cast<std::size_t>(visible);
         ++index) {
        const EditLine& line = m_lines[index];
        int x0 = static_cast<int>(rect.left) + LineOffsetX(line) - m_xOffset;
        int y = static_cast<int>(rect.top) + static_cast<int>(index - m_firstLine) * m_lineHeight;
        // Measures from the start of the line and not from the previous run, so tabs expand from
        // the right origin.
        auto xAt = [&](std::size_t pos) {
            return x0 + Measure(std::string_view(display).substr(line.start, pos - line.start));
        };
        auto drawRun = [&](std::size_t from, std::size_t to, bool selected) {
            if (from >= to)
                return;
            int x = xAt(from);
            if (selected) {
                RECT band{x, y, xAt(to), y + m_lineHeight};
                FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(hdc, textColor);
            }
            const char* piece = display.data() + from;
            int count = static_cast<int>(to - from);
            if (Multi())
                TabbedTextOut(hdc, x, y, piece, count, 0, nullptr, x0);
            else
                TextOut(hdc, x, y, piece, count);
        };
        std::size_t end = line.start + line.length;
        if (!showSelection) {
            drawRun(line.start, end, false);
            continue;
        }
        std::size_t a = std::clamp(selStart, line.start, end);
        std::size_t b = std::clamp(selEnd, line.start, end);
        drawRun(line.start, a, false);
        drawRun(a, b, true);
        drawRun(b, end, false);
    }
    SelectObject(hdc, oldFont);
    EndPaint(m_hwnd, &ps);
}

LRESULT EditControl::GetLine(WPARAM lineIndex, LPSTR buffer) const {
    if (!buffer)
        return 0;
    // The caller puts the buffer's size into its first WORD, which has to be read before the copy
    // overwrites it.
    WORD room = 0;
    std::memcpy(&room, buffer, sizeof room);
    std::size_t index = Multi() ? static_cast<std::size_t>(lineIndex) : 0;
    if (index >= m_lines.size())
        return 0;
    const EditLine& line = m_lines[index];
    std::size_t count = std::min<std::size_t>(line.length, room);
    std::memcpy(buffer, m_buffer.Text().data() + line.start, count);
    // A null is added only when there is room for it; a line that fills the buffer comes back
    // unterminated, so callers must use the returned count.
    if (count < room)
        buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT EditControl::LineLength(LPARAM pos) const {
    // The position may be anywhere in the line; the length excludes the line break.
    if (pos >= 0) {
        const EditLine& line = m_lines[EditLineOf(m_lines, static_cast<std::size_t>(pos))];
        return static_cast<LRESULT>(line.length);
    }
    // -1: the characters of the selection's lines that are not selected.
    const EditLine& first = m_lines[EditLineOf(m_lines, m_buffer.SelectionStart())];
    const EditLine& last = m_lines[EditLineOf(m_lines, m_buffer.SelectionEnd())];
    // For the line "abcdef" with 2..4 selected this gives 2 before and 2 after, so 4. A selection
    // that ends in the line break has nothing after it.
    std::size_t before = m_buffer.SelectionStart() - first.start;
    std::size_t lastEnd = last.start + last.length;
    std::size_t after = lastEnd > m_buffer.SelectionEnd() ? lastEnd - m_buffer.SelectionEnd() : 0;
    return static_cast<LRESULT>(before + after);
}

// Handles the general window messages and passes the rest to HandleEditMessage. After a case that
// notifies the parent, this object may be gone, so such cases return at once without reading a
// member.
LRESULT EditControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(reinterpret_cast<const CREATESTRUCTA*>(lParam)); return 0;
    case WM_SETTEXT:
        SetText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        return TRUE;
    case WM_GETTEXT: return OnGetText(wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(m_buffer.Size());
    case WM_SETFONT: OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_SIZE: OnSize(); return 0;
    case WM_STYLECHANGED:
    // Alignment, wrapping and the mask all depend on the style, hence the new layout.
    case WM_ENABLE: Relayout(); Redraw(); return 0;
    case WM_ERASEBKGND: return 1; // WM_PAINT fills the whole client area
    case WM_PAINT: Paint(); return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // Asking for all keys keeps a dialog from taking Enter for its default button.
        if (Multi() && (Style() & ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_KILLFOCUS: OnKillFocus(); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<int>(wParam)); return 0;
    case WM_CHAR: OnChar(static_cast<unsigned char>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        OnMouse(message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    // Ends the drag when another window takes the capture and no button release will arrive here.
    case WM_CAPTURECHANGED: m_selecting = false; return 0;
    // Turning the wheel forward gives a positive value and must scroll towards the start, hence
    // the minus: 240, two notches, becomes -6 lines.
    case WM_MOUSEWHEEL: ScrollLines(-(static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA) * kWheelLines); return 0;
    case WM_VSCROLL: OnVScroll(LOWORD(wParam)); return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
            return TRUE;
        }
        break;
    case WM_COPY: Copy(); return 0;
    case WM_CUT: Cut(); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_CLEAR:
        // Without this test, a WM_CLEAR with no selection would erase the character after the
        // caret.
        if (m_buffer.HasSelection())
            EraseAt(EditBuffer::Direction::Forward);
        return 0;
    case WM_UNDO: return OnUndo();
    default: return HandleEditMessage(message, wParam, lParam);
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

void EditControl::OnCreate(const CREATESTRUCTA* cs) {
    m_vscroll = cs && (cs->style & WS_VSCROLL);
    // The name can be a resource number instead of a pointer and must not be read as text then.
    // The text goes straight into the buffer, so the parent gets no notification while the control
    // is being made.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        m_buffer.SetText(cs->lpszName);
        Relayout();
    }
    UpdateScrollBars();
}

LRESULT EditControl::OnGetText(WPARAM size, LPSTR buffer) const {
    if (!buffer || size == 0)
        return 0;
    // One byte of the size is kept for the null: a size of 5 returns at most 4 characters. The
    // text comes from the buffer, so the mask has no effect on it.
    std::size_t count = std::min<std::size_t>(m_buffer.Size(), size - 1);
    std::memcpy(buffer, m_buffer.Text().data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

void EditControl::OnSetFont(HFONT font, bool redraw) {
    SetFont(font);
    Relayout();
    ScrollToCaret();
    UpdateScrollBars();
    if (m_focused) {
        // A caret cannot change its height, so it is made anew for the new line height.
        DestroyCaret();
        CreateCaret(m_hwnd, nullptr, 1, m_lineHeight);
        PlaceCaret();
        ShowCaret(m_hwnd);
    }
    if (redraw)
        Redraw();
}

void EditControl::OnSize() {
    // The width decides the wrapping and the height the number of visible lines, so everything
    // that follows from them is redone in this order.
    Relayout();
    ScrollToCaret();
    UpdateScrollBars();
    PlaceCaret();
    Redraw();
}

void EditControl::OnSetFocus() {
    m_focused = true;
    CreateCaret(m_hwnd, nullptr, 1, m_lineHeight);
    PlaceCaret();
    ShowCaret(m_hwnd);
    if (m_buffer.HasSelection())
        Redraw();
    NotifyParent(m_hwnd, EN_SETFOCUS);
}

void EditControl::OnKillFocus() {
    m_focused = false;
    // Typing after the focus returns starts a new undo step.
    m_buffer.EndTyping();
    DestroyCaret();
    if (m_buffer.HasSelection())
        Redraw();
    NotifyParent(m_hwnd, EN_KILLFOCUS);
}

// WM_UNDO and EM_UNDO.
LRESULT EditControl::OnUndo() {
    // Also FALSE when there is nothing to undo. After AfterChange the object may be deleted, so
    // only a constant is returned.
    if (ReadOnly() || !m_buffer.Undo())
        return FALSE;
    m_modified = true;
    Relayout();
    AfterChange(false);
    return TRUE;
}

// The EM_* messages.
LRESULT EditControl::HandleEditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EM_GETSEL: return OnGetSel(reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam));
    case EM_SETSEL: OnSetSel(static_cast<LONG>(wParam), static_cast<LONG>(lParam)); return 0;
    case EM_REPLACESEL:
        Insert(lParam ? reinterpret_cast<LPCSTR>(lParam) : "", Source::Replaced, wParam != 0);
        return 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(m_lines.size());
    case EM_LINEINDEX: {
        // The cast to the 32-bit LONG lets a -1 passed as 0xFFFFFFFF count as negative; it means
        // the caret's line.
        auto line = static_cast<long>(static_cast<LONG>(wParam));
        std::size_t index = line < 0 ? CaretLine() : static_cast<std::size_t>(line);
        return index < m_lines.size() ? static_cast<LRESULT>(m_lines[index].start) : -1;
    }
    case EM_LINEFROMCHAR: {
        auto pos = static_cast<long>(static_cast<LONG>(wParam));
        return static_cast<LRESULT>(pos < 0 ? CaretLine() : EditLineOf(m_lines, static_cast<std::size_t>(pos)));
    }
    case EM_LINELENGTH: return LineLength(static_cast<LONG>(wParam));
    case EM_GETLINE: return GetLine(wParam, reinterpret_cast<LPSTR>(lParam));
    case EM_SCROLLCARET:
        // The repaint is needed only if the view moved, but the caret is placed in either case.
        if (ScrollToCaret()) {
            UpdateScrollBars();
            Redraw();
        }
        PlaceCaret();
        return TRUE;
    case EM_LINESCROLL: ScrollLines(static_cast<int>(static_cast<LONG>(lParam))); return TRUE;
    case EM_SCROLL: OnVScroll(static_cast<int>(wParam)); return TRUE;
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(m_firstLine);
    case EM_SETREADONLY: OnSetReadOnly(wParam != 0); return TRUE;
    case EM_GETMODIFY: return m_modified ? TRUE : FALSE;
    case EM_SETMODIFY: m_modified = wParam != 0; return 0;
    case EM_CANUNDO: return m_buffer.CanUndo() ? TRUE : FALSE;
    case EM_UNDO: return OnUndo();
    case EM_EMPTYUNDOBUFFER: m_buffer.ForgetUndo(); return 0;
    case EM_LIMITTEXT:
        m_buffer.SetLimit(wParam ? static_cast<std::size_t>(wParam) : (Multi() ? kNoLimitMulti : kNoLimitSingle));
        return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(m_buffer.Limit());
    case EM_SETPASSWORDCHAR: OnSetPasswordChar(static_cast<char>(wParam)); return 0;
    case EM_GETPASSWORDCHAR: return static_cast<LRESULT>(static_cast<unsigned char>(m_passwordChar));
    case EM_POSFROMCHAR: {
        // A position equal to the size is accepted: it is the place after the last character.
        if (wParam > m_buffer.Size())
            return -1;
        POINT pt = PositionToClient(static_cast<std::size_t>(wParam));
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    }
    case EM_CHARFROMPOS: {
        std::size_t pos = PositionFromClient(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(EditLineOf(m_lines, pos))));
    }
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = FormatRect();
        return 0;
    default: break;
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

LRESULT EditControl::OnGetSel(DWORD* startOut, DWORD* endOut) const {
    auto start = static_cast<DWORD>(m_buffer.SelectionStart());
    auto end = static_cast<DWORD>(m_buffer.SelectionEnd());
    if (startOut)
        *startOut = start;
    if (endOut)
        *endOut = end;
    // The packed result has 16 bits for each end, so larger positions are held at 65535; the two
    // pointers receive the full values.
    return static_cast<LRESULT>(MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF)));
}

// A start of -1 takes the selection away; an end below 0 is the end of the text.
void EditControl::OnSetSel(long start, long end) {
    bool hadSelection = m_buffer.HasSelection();
    std::size_t size = m_buffer.Size();
    if (start == -1) {
        // Both ends go to the caret, so the caret stays where it is.
        m_buffer.Select(m_buffer.Caret(), m_buffer.Caret());
    } else {
        // Positions past the end are held at the size, so 0 and -1 select the whole text.
        auto at = [size](long v) { return v < 0 ? size : std::min(static_cast<std::size_t>(v), size); };
        m_buffer.Select(at(start), at(end));
    }
    AfterSelection(hadSelection);
}

void EditControl::OnSetReadOnly(bool readOnly) {
    DWORD style = Style();
    style = readOnly ? (style | ES_READONLY) : (style & ~ES_READONLY);
    SetWindowLongPtrA(m_hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
    Redraw();
}

void EditControl::OnSetPasswordChar(char passwordChar) {
    m_passwordChar = passwordChar;
    // The mask has to be refilled with the new character, whose width also moves the caret.
    Relayout();
    ScrollToCaret();
    PlaceCaret();
    Redraw();
}

EditControl* ControlOf(HWND hwnd) { return reinterpret_cast<EditControl*>(GetWindowLongPtrA(hwnd, 0)); }

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // Stored before any other message is handled, so each later one finds its object in the
        // extra bytes.
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new EditControl(hwnd)));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    EditControl* control = ControlOf(hwnd);
    if (message == WM_NCDESTROY) {
        // The slot is cleared before the delete, so a message that still arrives finds null and
        // goes to DefWindowProcA instead of a dead object.
        SetWindowLongPtrA(hwnd, 0, 0);
        delete control;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (!control)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return control->Handle(message, wParam, lParam);
}

} // namespace

void RegisterEditClass() {
    // The extra bytes hold exactly the one pointer that EditProc keeps at offset 0.
    RegisterControlClass("EDIT", EditProc, CS_PARENTDC, sizeof(EditControl*), IDC_IBEAM);
}
