// The scene of the running task: which of the room's objects are in use, and who sits where. It is kept here so that a
// saved game can rebuild it.
#pragma once

#include "franchise/season/hooks.h"
#include "franchise/season/tasks/task_state.h"
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {

/// Sets of the office objects that the user may use, one bit each.
inline constexpr uint32_t kUsualObjects = 0x7EFFF;
inline constexpr uint32_t kMeetingObjects = 0x3FFFF;

inline constexpr CastMember kOwnerCast{.kind = CastMember::Kind::Owner, .role = static_cast<int32_t>(StaffPost::None)};

[[nodiscard]] constexpr CastMember StaffCast(StaffPost post)
{
    return {.role = static_cast<int32_t>(post)};
}

/// Starts an empty scene in the current room.
void SetupMeetingScene();
void LinkSeat(SeatLink link, int32_t slot);
/// Unlinks the character slot from its seat.
void ReleaseSeat(int32_t slot);
/// Links the objects of the user's own office; the in-tray only while he has a game ahead.
void LinkOfficeSeats();
/// Does nothing for a member whom the room has no seat for.
void PlaceCastMember(const CastMember& member, int32_t sceneId);
void ShowCastView(const CastMember& member);

[[nodiscard]] uint32_t GetInteractionMask();
void SetInteractionMask(uint32_t objects);

enum class Topics { Keep, Prepare };
/// Counts the pending talks and calls into the to-do list.
void RefreshMeetingPrompts(Topics topics);
void ShowTalkPrompt(int32_t talks);
void AddPhonePrompt();
/// Shows the prompts of a task that has not done so itself.
void MeetingSceneTaskStarted();

void MeetingSceneSave(StateWriter& out);
void MeetingSceneLoad(StateReader& in);
/// Links and seats again what was loaded.
void MeetingSceneRebuild(int32_t sceneId);

}  // namespace franchise
