#include "src/framework/Track.h"

#include "platform/win32/windows.h"
#include "src/framework/SpriteOwner.h"

#include <new>

constinit TNamedTinyAllocator TTrack::TNode::TOAllocator(sizeof(TTrack::TNode), 255);

TTrack::TTrack(TSpriteOwner& owner, int maxPoints, std::uint32_t colour)
    : m_owner(owner), m_maxPoints(maxPoints > 0 ? maxPoints : 1), m_colour(colour) {}

TTrack::~TTrack() {
    TNode* node = m_drawn.count ? m_drawn.head : m_new.head;
    while (node) {
        TNode* next = node->next;
        FreeNode(node);
        node = next;
    }
}

void TTrack::FreeNode(TNode* node) {
    delTinyObject(TNode::TOAllocator, node);
}

int TTrack::ChainLength() const {
    int length = 0;
    for (const TNode* node = m_drawn.count ? m_drawn.head : m_new.head; node; node = node->next)
        ++length;
    return length;
}

void TTrack::SetMaxPoints(int count) {
    if (count > 0 && count != m_maxPoints)
        m_maxPoints = count;
}

void TTrack::DropOldestNew() {
    TNode* oldest = m_new.head;
    m_new.head = oldest->next;
    if (!m_new.head)
        m_new.tail = nullptr;
    --m_new.count;
    if (m_drawn.count == 0)
        FreeNode(oldest);
}

void TTrack::FreeDrawnBeforeNew() {
    while (m_drawn.head && m_drawn.head != m_new.head) {
        TNode* oldest = m_drawn.head;
        m_drawn.head = oldest->next;
        FreeNode(oldest);
    }
}

void TTrack::AddPoint(const GeoPoint& point) {
    if (!Stack && !IsDrawn() && m_drawn.count) {
        // Off its stack nothing updates the drawn view any more: drop it.
        FreeDrawnBeforeNew();
        m_drawn = {};
    }
    void* memory = newTinyObject(TNode::TOAllocator);
    if (!memory)
        throw std::bad_alloc();
    TNode* node = new (memory) TNode{nullptr, point};
    // The new list's tail is always the chain's end.
    if (m_new.tail)
        m_new.tail->next = node;
    else
        m_new.head = node;
    m_new.tail = node;
    ++m_new.count;
    while (m_new.count > m_maxPoints)
        DropOldestNew();
    Flags |= kChanged;
}

void TTrack::Clear() {
    while (m_new.count > 1)
        DropOldestNew();
    Flags |= kChanged;
}

void TTrack::Update() {
    if (!IsChanged())
        return;
    if (m_drawn.count)
        FreeDrawnBeforeNew();
    m_drawn = m_new;
    Flags &= ~kChanged;
}

void TTrack::Draw() {
    if (IsDrawn())
        return;
    if (!m_owner.HasChartMap() || m_drawn.count == 0) {
        Flags |= kDrawn;
        return;
    }
    HDC dc = BeginDraw();
    if (!dc)
        return;
    // The square is filled without an outline: the brush's pattern inverted into the pixels, which
    // covers exactly 5 x 5 pixels whatever a figure's edge rule. Its rows run from y - 2 to y + 2 on
    // the device: with y up the logical run starts a row lower.
    const int top = YAxisPointsUp(dc) ? -3 : -2;
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(static_cast<WORD>(m_colour & 0xFFFFu)));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    int left = m_drawn.count;
    for (const TNode* node = m_drawn.head; node && left > 0; node = node->next, --left) {
        if (!m_owner.MapContains(node->point))
            continue;
        const POINT p = m_owner.GeoToWindow(node->point);
        PatBlt(dc, p.x - 2, p.y + top, 5, 5, PATINVERT);
    }
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}
