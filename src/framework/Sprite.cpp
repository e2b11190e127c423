/*
 * Keeps sprites in stacks, drawn from the head (bottom) to the tail (top), and erases and redraws
 * them so that overlapping images stay right. To change one sprite, those overlapping it from
 * above are erased from the top down, then drawn again upwards; without an opaque sprite in the
 * stack they are left alone. kShown says that a sprite is wanted on the screen, kDrawn that its
 * image is there, and Update takes over new state only while it is not. Each stack obtains its
 * device context on demand, and a global cache limits how many are held.
 */
#include "src/framework/Sprite.h"

#include "platform/win32/windows.h"
#include "src/framework/GMDList.h"

#include <cassert>

// A canvas holds the device context of one stack. The canvases holding one form the global
// cache, ordered by the time they obtained it (head = earliest); at most kMaxCached hold one.
class TSpriteStack::TCanvas : public TGDLink<TCanvas> {
public:
    static constexpr int kMaxCached = 4;

    explicit TCanvas(TSpriteStack& stack) : m_stack(stack) {}
    // The base destructor deletes the canvas when the subclass part of the stack is already gone,
    // too late to reach the subclass's way of releasing a context.
    ~TCanvas() { assert(!m_dc && "the stack's subclass gives its device context back"); }

    HDC Dc() const { return m_dc; }

    HDC GetDC() {
        if (!m_dc) {
            if (HDC dc = m_stack.CreateDC())
                Enter(dc);
        }
        return m_dc;
    }
    void SetDC(HDC dc) {
        if (dc == m_dc)
            return;
        Release();
        if (dc)
            Enter(dc);
    }
    void Release() {
        if (!m_dc)
            return;
        // The canvas leaves the cache and forgets its context before the stack releases it, so
        // HoldsDC is already false during that call.
        Cache().remove(this);
        HDC dc = m_dc;
        m_dc = nullptr;
        m_stack.ReleaseDC(dc);
    }

    static TGDList<TCanvas>& Cache() {
        static TGDList<TCanvas> cache;
        return cache;
    }

private:
    void Enter(HDC dc) {
        m_dc = dc;
        Cache().addTail(this);
        // The canvas just entered is at the tail, so a fifth one costs the head its context and
        // never the newcomer.
        while (Cache().count() > kMaxCached)
            Cache().head()->Release();
    }

    TSpriteStack& m_stack;
    HDC m_dc = nullptr;
};

// Destruction only unlinks: the derived class's Draw can no longer be reached, so an image still
// on the screen stays there. Release erases it first.
TSprite::~TSprite() {
    if (Stack)
        Stack->Unlink(this);
}

void TSprite::Release() {
    if (Stack)
        Stack->Remove(this);
    delete this;
}

void TSprite::Redraw() {
    Erase();
    // Still drawn means that erasing failed. Updating now would lose the state needed to erase the
    // old image later.
    if (IsDrawn())
        return;
    Update();
    Draw();
}

HDC TSprite::StackDC() const {
    return Stack ? Stack->GetDC() : nullptr;
}

HDC TSprite::BeginDraw() {
    if (IsDrawn())
        return nullptr;
    HDC dc = StackDC();
    if (dc)
        Flags |= kDrawn;
    return dc;
}

void TSprite::EraseByDrawingAgain() {
    if (!IsDrawn())
        return;
    // BeginDraw refuses a sprite marked as drawn, so the flag must be cleared before Draw can
    // paint the second time.
    Flags &= ~kDrawn;
    Draw();
    // Draw set the flag when it reached the screen: the image is gone; otherwise it is still there.
    Flags ^= kDrawn;
}

bool TSprite::Overlaps(TSprite* a, TSprite* b) {
    TRect ra;
    TRect rb;
    // A sprite that gives no rectangle counts as overlapping, which costs at most a needless
    // redraw.
    if (!a->GetFirstRect(ra) || !b->GetFirstRect(rb))
        return true;
    for (bool moreA = true; moreA; moreA = a->GetNextRect(ra)) {
        // The rectangles of b are enumerated afresh for each one of a. Rectangles that merely
        // touch count as overlapping.
        for (bool moreB = b->GetFirstRect(rb); moreB; moreB = b->GetNextRect(rb)) {
            if (ra.left <= rb.right && ra.right >= rb.left && ra.top <= rb.bottom && ra.bottom >= rb.top)
                return true;
        }
    }
    return false;
}

TSpriteStack::TSpriteStack() : m_canvas(new TCanvas(*this)) {}

TSpriteStack::~TSpriteStack() {
    // The stack does not own its sprites: they are unlinked, neither erased nor deleted.
    while (TSprite* sprite = head())
        Unlink(sprite);
    delete m_canvas;
}

HDC TSpriteStack::GetDC() {
    return m_canvas->GetDC();
}

void TSpriteStack::SetDC(HDC dc) {
    m_canvas->SetDC(dc);
}

void TSpriteStack::ReleaseCanvasDC() {
    m_canvas->Release();
}

bool TSpriteStack::HoldsDC() const {
    return m_canvas->Dc() != nullptr;
}

void TSpriteStack::ReleaseAllCachedDCs() {
    while (TCanvas* canvas = TCanvas::Cache().head())
        canvas->Release();
}

int TSpriteStack::CachedDCCount() {
    return TCanvas::Cache().count();
}

int TSpriteStack::CheckArgument(const TSprite* sprite) const {
    return (!sprite || sprite->Stack != this || isEmpty()) ? -1 : 0;
}

void TSpriteStack::EraseAndUpdate(TSprite* sprite) {
    sprite->Erase();
    if (!sprite->IsDrawn())
        sprite->Update();
}

void TSpriteStack::MoveToTop(TSprite* sprite) {
    if (tail() == sprite)
        return;
    remove(sprite);
    addTail(sprite);
}

TSprite* TSpriteStack::EraseAbove(TSprite* sprite) {
    TSprite* above = next(sprite);
    if (m_opaqueCount > 0) {
        for (TSprite* s = tail(); s != sprite; s = prev(s))
            if (s->IsShown() && TSprite::Overlaps(s, sprite))
                EraseAndUpdate(s);
    }
    return above;
}

// This also calls Draw on sprites that were not erased; where Draw starts with BeginDraw, the
// kDrawn flag makes that harmless.
void TSpriteStack::DrawFrom(TSprite* from) {
    for (TSprite* s = from; s; s = next(s))
        if (s->IsShown())
            s->Draw();
}

int TSpriteStack::Add(TSprite* sprite) {
    if (!sprite || sprite->Stack)
        return -1;
    addTail(sprite);
    if (sprite->IsOpaque())
        ++m_opaqueCount;
    sprite->Stack = this;
    sprite->Flags |= TSprite::kShown;
    // DrawSprite checks both Stack and kShown, so they are set first. Without a device context the
    // sprite is added all the same, but not drawn.
    DrawSprite(sprite);
    return 0;
}

void TSpriteStack::AddList(const TGMDList<TSprite>& sprites) {
    for (auto* link = sprites.Head(); link; link = link->next)
        if (!link->item->Stack)
            Add(link->item);
}

int TSpriteStack::Remove(TSprite* sprite) {
    if (!sprite || isEmpty())
        return -1;
    if (sprite->Stack != this)
        return 0;
    EraseSprite(sprite);
    Unlink(sprite);
    return 0;
}

void TSpriteStack::Unlink(TSprite* sprite) {
    remove(sprite);
    sprite->Stack = nullptr;
    sprite->Flags &= ~TSprite::kShown;
    if (sprite->IsOpaque())
        --m_opaqueCount;
}

int TSpriteStack::RemoveList(const TGMDList<TSprite>& sprites) {
    if (isEmpty())
        return -1;
    // The walk goes down only until every listed sprite is found. In a stack A, B, C, D with an
    // opaque sprite, removing B and D erases D, C and B; drawing restarts at C, and A is never
    // touched.
    int toFind = static_cast<int>(sprites.Count());
    TSprite* lowestKept = nullptr;
    TSprite* s = tail();
    while (toFind > 0 && s) {
        TSprite* below = prev(s);
        if (sprites.Contains(s)) {
            if (s->IsShown())
                EraseAndUpdate(s);
            Unlink(s);
            --toFind;
        } else {
            if (m_opaqueCount > 0 && s->IsShown())
                EraseAndUpdate(s);
            lowestKept = s;
        }
        s = below;
    }
    DrawFrom(lowestKept);
    return 0;
}

int TSpriteStack::UpdateSprite(TSprite* sprite) {
    if (CheckArgument(sprite))
        return -1;
    if (!sprite->IsShown() || !sprite->IsChanged())
        return 0;
    if (tail() == sprite || m_opaqueCount == 0) {
        MoveToTop(sprite);
        sprite->Redraw();
        return 0;
    }
    // In a stack A, B, C, updating A erases what overlaps it, then A itself, draws B and C again
    // and puts A on top, leaving B, C, A.
    TSprite* above = EraseAbove(sprite);
    EraseAndUpdate(sprite);
    DrawFrom(above);
    MoveToTop(sprite);
    sprite->Draw();
    return 0;
}

int TSpriteStack::EraseSprite(TSprite* sprite) {
    if (CheckArgument(sprite))
        return -1;
    if (!sprite->IsShown())
        return 0;
    if (sprite->IsDrawn()) {
        TSprite* above = EraseAbove(sprite);
        sprite->Erase();
        DrawFrom(above);
    }
    // A sprite that was not on the screen takes over its pending changes too.
    if (!sprite->IsDrawn())
        sprite->Update();
    MoveToTop(sprite);
    return 0;
}

int TSpriteStack::DrawSprite(TSprite* sprite) {
    if (CheckArgument(sprite))
        return -1;
    if (!sprite->IsShown() || sprite->IsDrawn())
        return 0;
    MoveToTop(sprite);
    sprite->Update();
    sprite->Draw();
    return 0;
}

int TSpriteStack::Show(TSprite* sprite) {
    if (CheckArgument(sprite))
        return -1;
    sprite->Flags |= TSprite::kShown;
    return DrawSprite(sprite);
}

int TSpriteStack::Hide(TSprite* sprite) {
    if (CheckArgument(sprite))
        return -1;
    // The flag is cleared last because EraseSprite does nothing for a hidden sprite.
    EraseSprite(sprite);
    sprite->Flags &= ~TSprite::kShown;
    return 0;
}

// A hidden sprite may still be drawn when its Hide found no device context: the sweeps of the
// whole stack erase every drawn sprite, shown or not.
void TSpriteStack::RefreshAll() {
    for (TSprite* s = tail(); s; s = prev(s))
        if (s->IsShown() || s->IsDrawn())
            EraseAndUpdate(s);
    DrawFrom(head());
}

void TSpriteStack::EraseAll() {
    for (TSprite* s = tail(); s; s = prev(s))
        if (s->IsShown() || s->IsDrawn())
            EraseAndUpdate(s);
}

void TSpriteStack::DrawAll() {
    // The sprites drawn now go above all others, keeping their order: walk the original run once.
    TSprite* last = tail();
    for (TSprite* s = head(); s;) {
        // The successor is read before MoveToTop changes the links. With A and D drawn and B and C
        // not, A, B, C, D becomes A, D, B, C, and the walk ends at D without meeting B and C
        // again.
        TSprite* following = s == last ? nullptr : next(s);
        if (s->IsShown() && !s->IsDrawn()) {
            MoveToTop(s);
            s->Draw();
        }
        s = following;
    }
}

void TSpriteStack::ShowAll() {
    for (TSprite* s = head(); s; s = next(s))
        s->Flags |= TSprite::kShown;
    DrawAll();
}

void TSpriteStack::HideAll() {
    EraseAll();
    for (TSprite* s = head(); s; s = next(s))
        s->Flags &= ~TSprite::kShown;
}

// Only flags change here and in MarkAllErased; nothing is painted. They decide whether the next
// Draw or Erase has an effect.
void TSpriteStack::MarkAllDrawn() {
    for (TSprite* s = head(); s; s = next(s))
        s->Flags |= TSprite::kDrawn;
}

void TSpriteStack::MarkAllErased() {
    for (TSprite* s = head(); s; s = next(s))
        s->Flags &= ~TSprite::kDrawn;
}

bool YAxisPointsUp(HDC dc) {
    if (GetMapMode(dc) == MM_TEXT)
        return false;
    SIZE viewport{};
    SIZE window{};
    GetViewportExtEx(dc, &viewport);
    GetWindowExtEx(dc, &window);
    // One negative vertical extent flips the axis and two cancel out: window 100 with viewport
    // -100 points up, -100 with -100 down.
    return (viewport.cy < 0) != (window.cy < 0);
}

HDC GetScreenDC() {
    return ::GetDC(nullptr);
}

void ReleaseScreenDC(HDC dc) {
    // Stock objects replace any pen, brush or font still selected, so that their owners can delete
    // them.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    ::ReleaseDC(nullptr, dc);
}
