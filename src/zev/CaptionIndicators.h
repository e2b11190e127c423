// The four states that the main map window's caption reports to the message server: the scale
// (normal, over, under), whether a more detailed chart level is charted at the view centre, the
// display category and the work mode. Each is a message class of its own with an indicator that
// shows the kind of its newest message; the caption keeps at most one message in a class by
// emptying the class before each post. The classes are registered once for all captions: the
// first caption's set-up registers them, the last one's clean-up unregisters them. GUI thread.
#pragma once

#include <cstdint>
#include <optional>

enum class ECaptionClass { Scale, ScaleState, Display, Mode };

// Kinds are addressed by these ids, not by name: two kinds of the work mode share "Navig".
enum class ECaptionKind {
    NormalScale,          // "NrmSc"
    OverScale,            // "OvrSc", warning
    UnderScale,           // "UndSc", alarm
    LargestScale,         // "BstSc": registered, never posted
    LargerScaleAvailable, // "LrgSc", warning
    BaseDisplay,          // "Base"
    StandardDisplay,      // "Stnd"
    FullDisplay,          // "Full"
    Following,            // "Navig", normal: the view follows the own vessel
    NotFollowing,         // "Navig", warning
    RoutePlanning,        // "Plan"
    Playback,             // "PlBk"
};

// Nothing while no message server is installed (the count stays as it is then). The first
// registration posts "Navig" (following), "Stnd" and "NrmSc".
void RegisterCaptionClasses();
void UnregisterCaptionClasses();

// Empties the class (its own messages, not those of subclasses), then posts the kind when one is
// given: parameter 0, no text, the time of posting. Nothing while the classes are not registered.
void ReplaceCaptionMessage(ECaptionClass captionClass, std::optional<ECaptionKind> kind);

// "Scl" kind of a scale state (0 normal, 1 under scale, -1 over scale).
ECaptionKind ScaleKindOf(int scaleState);
// "Disp" kind of the low three bits of a Contents word: 1 Base, 3 Standard, 7 Full, else none.
std::optional<ECaptionKind> DisplayKindOf(std::uint32_t contents);
// "Mode" kind of a work mode (0 Navigation, 1 Route planning, 2 Playback) with the Mode word:
// Navigation, and any other value, by the follow bit 0x01 (another value is always following).
ECaptionKind WorkModeKindOf(int workMode, std::uint32_t mode);
