// TAniTarget: one target of the target list on one map window, a sprite drawn in XOR: two circles
// at its position and, with a valid vector, a course line whose length grows with the speed. Its
// past track is a second sprite it owns, sampled every 10 s of the target's own tick.
//
// The navigation threads delete a target's node as soon as the target is removed, before the
// removal reaches the map window, so the sprite keeps no pointer to the node: every read of the
// live record finds it by id under the target list's lock, and does nothing once it is gone.
//
// GUI thread only.
#pragma once

#include "platform/win32/WinTypes.h"
#include "src/framework/Sprite.h"
#include "src/framework/Track.h"
#include "src/navigation/Target.h"

class TMapWindowCore;
class TSpriteOwner;

class TAniTarget : public TSprite {
public:
    static constexpr DWORD kSamplePeriodMs = 10000;
    static constexpr int kTrackPoints = 200;
    static constexpr int kTrackColour = 25;

    // The sprite of the listed target `id`, copied under the list's lock; null when the list no
    // longer holds it.
    static TAniTarget* Create(TMapWindowCore& view, TSpriteOwner& trackOwner, DWORD id);
    // Copies `live`: the caller holds the target list's lock.
    TAniTarget(TMapWindowCore& view, TSpriteOwner& trackOwner, const TTarget& live);
    ~TAniTarget() override;

    // Marks the sprite changed (and samples the track) when the live record differs from the copy.
    void UpdateFromTarget();

    void Release() override;
    void Draw() override;
    void Erase() override { EraseByDrawingAgain(); }
    void Update() override;

    DWORD Id() const { return m_id; }
    const TTarget& Copy() const { return m_copy; }
    TTrack& Track() { return m_track; }

private:
    TMapWindowCore& m_view;
    TTarget m_copy;
    DWORD m_lastSampleTick = 0;
    DWORD m_id;
    TTrack m_track;
};

// True when the 48 data bytes differ.
bool TargetDataDiffers(const TTarget& a, const TTarget& b);
