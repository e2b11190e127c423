/*
 * Registers four message classes for the caption's states, maps raw state values to kinds and
 * posts those kinds to the message server. The registrations are shared and counted, so calls to
 * register and unregister must come in pairs. A caller turns a raw state into a kind with
 * ScaleKindOf, DisplayKindOf or WorkModeKindOf and hands it to ReplaceCaptionMessage; ClassOf then
 * gives the class and index, from which the registration finds the message id.
 */
#include "src/zev/CaptionIndicators.h"

#include "src/framework/MessageClassRegistration.h"
#include "src/framework/MessageSink.h"

#include <array>
#include <string>

namespace {

// Alarm is the absence of the other two bits, so a kind registered without either of them counts
// as an alarm.
constexpr DWORD kNormal = 0x80000000, kWarning = 0x40000000, kAlarm = 0;
// A caption message stays until the caption replaces it.
constexpr DWORD kNeverExpires = 0x20;

struct TClassOfKinds {
    ECaptionClass captionClass;
    std::size_t index; // of the kind within its class
};

// The index is the kind's place in the list that RegisterCaptionClasses gives for its class, so a
// kind added or moved there must change here too. Playback, for example, is index 3, the fourth
// row of the Mode list.
constexpr TClassOfKinds ClassOf(ECaptionKind kind) {
    switch (kind) {
    case ECaptionKind::NormalScale:
        return {ECaptionClass::Scale, 0};
    case ECaptionKind::OverScale:
        return {ECaptionClass::Scale, 1};
    case ECaptionKind::UnderScale:
        return {ECaptionClass::Scale, 2};
    case ECaptionKind::LargestScale:
        return {ECaptionClass::ScaleState, 0};
    case ECaptionKind::LargerScaleAvailable:
        return {ECaptionClass::ScaleState, 1};
    case ECaptionKind::BaseDisplay:
        return {ECaptionClass::Display, 0};
    case ECaptionKind::StandardDisplay:
        return {ECaptionClass::Display, 1};
    case ECaptionKind::FullDisplay:
        return {ECaptionClass::Display, 2};
    case ECaptionKind::Following:
        return {ECaptionClass::Mode, 0};
    case ECaptionKind::NotFollowing:
        return {ECaptionClass::Mode, 1};
    case ECaptionKind::RoutePlanning:
        return {ECaptionClass::Mode, 2};
    case ECaptionKind::Playback:
        return {ECaptionClass::Mode, 3};
    }
    return {ECaptionClass::Scale, 0};
}

// By ECaptionClass, which is the order of registration.
std::array<TMessageClassRegistration, 4> s_classes;
// Captions that have registered and not yet unregistered; the classes stay registered while this
// is above zero.
int s_registrations = 0;

TMessageClassRegistration& Registration(ECaptionClass captionClass) {
    return s_classes[static_cast<std::size_t>(captionClass)];
}

void Post(ECaptionKind kind) {
    const TClassOfKinds where = ClassOf(kind);
    // The id is looked up at each post because it belongs to the current registration; a zero id
    // posts nothing.
    const DWORD id = Registration(where.captionClass).Kind(where.index);
    if (id != 0)
        WithMessageSink([&](TMessageSink& sink) { sink.Post(id, 0, 0, std::string()); });
}

} // namespace

void RegisterCaptionClasses() {
    if (!IsMessageSinkInstalled())
        return;
    // The test sees the old count: a second caption raises it from 1 to 2 and returns, leaving the
    // messages already shown as they are.
    if (s_registrations++ > 0)
        return;
    // Each indicator shows the newest message's kind (the class name while the class is empty).
    constexpr bool kShowsMessages = false;
    Registration(ECaptionClass::Scale)
        .Register("Scl", "Scale",
                  {{"NrmSc", "Normal scale", kNormal | kNeverExpires, 0, 0},
                   {"OvrSc", "Over scale", kWarning | kNeverExpires, 0, 0},
                   {"UndSc", "Under scale", kAlarm | kNeverExpires, 0, 0}},
                  kNormal, kShowsMessages);
    Registration(ECaptionClass::ScaleState)
        .Register("", "Scale state",
                  {{"BstSc", "Largest scale", kNormal | kNeverExpires, 0, 0},
                   {"LrgSc", "Larger scale available", kWarning | kNeverExpires, 0, 0}},
                  kNormal, kShowsMessages);
    Registration(ECaptionClass::Display)
        .Register("Disp", "Display",
                  {{"Base", "Display: Base", kNormal | kNeverExpires, 0, 0},
                   {"Stnd", "Display: Standard", kNormal | kNeverExpires, 0, 0},
                   {"Full", "Display: Full", kNormal | kNeverExpires, 0, 0}},
                  kNormal, kShowsMessages);
    Registration(ECaptionClass::Mode)
        .Register("Mode", "Mode",
                  {{"Navig", "Mode: Navigation", kNormal | kNeverExpires, 0, 0},
                   {"Navig", "Mode: Navigation", kWarning | kNeverExpires, 0, 0},
                   {"Plan", "Mode: Route planning", kWarning | kNeverExpires, 0, 0},
                   {"PlBk", "Mode: Playback", kWarning | kNeverExpires, 0, 0}},
                  kNormal, kShowsMessages);
    // Starting states, so that these three indicators have a message before the caption first
    // reports. ScaleState gets none and starts empty.
    Post(ECaptionKind::Following);
    Post(ECaptionKind::StandardDisplay);
    Post(ECaptionKind::NormalScale);
}

void UnregisterCaptionClasses() {
    // The zero test keeps a surplus call from taking the count to -1, after which the next
    // registration would leave it at 0 and could not be undone.
    if (!IsMessageSinkInstalled() || s_registrations == 0)
        return;
    if (--s_registrations > 0)
        return;
    for (ECaptionClass captionClass :
         {ECaptionClass::Display, ECaptionClass::Mode, ECaptionClass::ScaleState, ECaptionClass::Scale})
        Registration(captionClass).Unregister();
}

void ReplaceCaptionMessage(ECaptionClass captionClass, std::optional<ECaptionKind> kind) {
    Registration(captionClass).RemoveMessages();
    // A kind of another class is not posted: the class named by the caller is then just emptied,
    // and no other class gains a second message.
    if (kind && ClassOf(*kind).captionClass == captionClass)
        Post(*kind);
}

ECaptionKind ScaleKindOf(int scaleState) {
    // The sign alone decides, so 3 is under scale just as 1 is.
    return scaleState == 0 ? ECaptionKind::NormalScale
                           : (scaleState > 0 ? ECaptionKind::UnderScale : ECaptionKind::OverScale);
}

std::optional<ECaptionKind> DisplayKindOf(std::uint32_t contents) {
    // The mask drops the higher bits, so 0x0B gives 3, Standard. Values such as 0 or 5 have no
    // kind, and ReplaceCaptionMessage then leaves the class empty.
    switch (contents & 7) {
    case 1:
        return ECaptionKind::BaseDisplay;
    case 3:
        return ECaptionKind::StandardDisplay;
    case 7:
        return ECaptionKind::FullDisplay;
    default:
        return std::nullopt;
    }
}

ECaptionKind WorkModeKindOf(int workMode, std::uint32_t mode) {
    switch (workMode) {
    case 0:
        return (mode & 0x01) ? ECaptionKind::Following : ECaptionKind::NotFollowing;
    case 1:
        return ECaptionKind::RoutePlanning;
    case 2:
        return ECaptionKind::Playback;
    default:
        return ECaptionKind::Following;
    }
}
