// TTrack: the past track of the own vessel or of a target, its newest positions drawn as small
// squares in XOR. The positions form one chain (oldest first) seen through two windows: the new
// list, where positions are appended and from whose head the oldest leave, and the drawn list,
// the positions of the image on the screen, which lags until Update. A node leaves the chain (is
// freed) once neither list holds it.
//
// A track taken off its stack (its vessel's track switched off, targets hidden) is no longer
// updated; it drops its drawn view at the next AddPoint, so that the chain stays within the
// maximum instead of keeping every sampled position.
#pragma once

#include "engine/core/TinyObjectAllocator.h"
#include "engine/geo/GeoPoint.h"
#include "src/framework/Sprite.h"

#include <cstdint>

class TSpriteOwner;

class TTrack : public TSprite {
public:
    struct TNode {
        TNode* next;
        GeoPoint point;

        static TNamedTinyAllocator TOAllocator;
    };

    // colour: a palette index in its low 16 bits.
    TTrack(TSpriteOwner& owner, int maxPoints, std::uint32_t colour);
    ~TTrack() override;

    // A non-zero count different from the current one becomes the maximum; the positions beyond
    // it go at the next AddPoint.
    void SetMaxPoints(int count);
    int MaxPoints() const { return m_maxPoints; }
    void AddPoint(const GeoPoint& point);
    // Keeps only the newest position.
    void Clear();

    void Draw() override;
    void Erase() override { EraseByDrawingAgain(); }
    void Update() override;

    // The positions of each view, oldest first; and the nodes the chain holds.
    int NewCount() const { return m_new.count; }
    int DrawnCount() const { return m_drawn.count; }
    int ChainLength() const;
    const TNode* NewHead() const { return m_new.head; }
    const TNode* DrawnHead() const { return m_drawn.head; }

private:
    struct TView {
        TNode* head = nullptr;
        TNode* tail = nullptr;
        int count = 0;
    };

    // The oldest position leaves the new list; freed when the drawn list cannot hold it.
    void DropOldestNew();
    // Frees the drawn positions that are no longer new ones.
    void FreeDrawnBeforeNew();
    static void FreeNode(TNode* node);

    TSpriteOwner& m_owner;
    int m_maxPoints;
    std::uint32_t m_colour;
    TView m_drawn;
    TView m_new;
};
