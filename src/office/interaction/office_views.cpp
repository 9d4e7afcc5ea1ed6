#include "office/interaction/office_views.h"

#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/hotspots.h"
#include "office/rooms/environment.h"

#include "franchise/season/season_manager.h"

#include <array>

namespace office {
namespace {

/// The object of each view index. Both phones are the phone handler; the draft notebook is the war room's
/// clipboard, which answers as an in-tray; the conversation is held at a chair.
constexpr std::array<HandlerId, kViewCount> kViewObjects{
    HandlerId::Computer, HandlerId::Phone, HandlerId::InTray,     HandlerId::Chair,
    HandlerId::InTray,   HandlerId::Phone, HandlerId::Television,
};

bool ValidView(int32_t view)
{
    return view >= 0 && view < kViewCount;
}

int32_t ViewOfObject(int32_t object)
{
    for (int32_t view = 0; view < kViewCount; ++view)
        if (static_cast<int32_t>(kViewObjects[static_cast<size_t>(view)]) == object)
            return view;
    return kNoView;
}

/// Whether the interaction was ended for the task that is complete now.
bool endedForDoneTask = false;

}  // namespace

bool OfficeAvailable()
{
    const OfficeEnvironment& room = GetCurrentOfficeEnv();
    return room.IsLoaded() && room.IsActive();
}

int32_t OfficeViewObject(int32_t view)
{
    return ValidView(view) ? static_cast<int32_t>(kViewObjects[static_cast<size_t>(view)]) : kNoOfficeObject;
}

int32_t OfficeFocusedView()
{
    const OfficeEnvironment& room = GetCurrentOfficeEnv();
    const int32_t current = room.CurrentHotspot();
    if (!OfficeAvailable() || current < 0 || static_cast<size_t>(current) >= room.Hotspots().size())
        return kNoView;
    return ViewOfObject(room.Hotspots()[static_cast<size_t>(current)].handlerId);
}

bool OfficeFocusView(int32_t view)
{
    if (!OfficeAvailable() || !ValidView(view))
        return false;
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    const int32_t object = OfficeViewObject(view);
    const std::span<Hotspot> spots = room.Hotspots();
    for (size_t i = 0; i < spots.size(); ++i) {
        if (spots[i].handlerId != object || spots[i].disabled != 0 || spots[i].handler == nullptr)
            continue;
        OfficeSetFocus(room, static_cast<int32_t>(i));
        return room.CurrentHotspot() == static_cast<int32_t>(i);
    }
    return false;
}

bool OfficeBeginInteraction(int32_t view)
{
    if (!OfficeAvailable())
        return false;
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    if (room.InteractionState() == 1)
        return true;
    // A talk's view is taken without moving the focus, and the object in focus then (the war room's phone, which a
    // room takes first) brings the talk's screens up; it does so without its close-up, which would hide the very
    // people the talk is with.
    const int32_t current = room.CurrentHotspot();
    const std::span<const Hotspot> spots = room.Hotspots();
    const bool talkAtAnotherObject = view == kConversationView && current >= 0 &&
                                     static_cast<size_t>(current) < spots.size() &&
                                     spots[static_cast<size_t>(current)].handlerId != OfficeViewObject(view);
    return OfficeStartInteraction(room, talkAtAnotherObject ? CloseUpTransition::Skip : CloseUpTransition::Play);
}

void OfficeEndInteraction()
{
    if (OfficeAvailable())
        (void)OfficeEnvActivateFocus(GetCurrentOfficeEnv());
}

void OfficeEndWhenTaskDone()
{
    if (!franchise::CurrentTaskIsComplete()) {
        endedForDoneTask = false;
        return;
    }
    if (endedForDoneTask)
        return;
    endedForDoneTask = true;
    (void)OfficeEnvActivateFocus(GetCurrentOfficeEnv());
}

}  // namespace office
