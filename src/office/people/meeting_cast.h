// The people of the running office task in the current room: the room's seating table says where each of them sits
// and which conversation participant he is, his figure takes that seat, and the room's conversation chair speaks to
// him. The season's tasks reach this through their meeting hooks, which the office binds while its rooms are up; a
// seat of the scene holds one person at a time, and releasing the cast leaves the head skivor alone at his desk.
// Main thread only.
#pragma once

#include "franchise/season/hooks.h"
#include "office/rooms/environment.h"

#include <cstdint>
#include <optional>

namespace office {

/// The scene's seats, one for each character slot of a meeting scene.
inline constexpr int32_t kSceneSeats = 21;
/// The help context of a chair that nobody sits in, and of one where somebody waits to talk.
inline constexpr int32_t kEmptyChairHelp = 23;
inline constexpr int32_t kTalkHelp = 6;

/// The room's seating row of the person, or none when the room has no seat for him.
[[nodiscard]] const SeatRow* OfficeFindCastEntry(const OfficeEnvironment& room, const franchise::CastMember& member);

/// Places the other party of a conversation: his figure takes the seat locator of the room's row for him and sits
/// down there, held seated by the animation director. The chair's scene object, or null when the room has no row or
/// no seat for him, when nobody in the room's population shows him, or for the head skivor, whom the room places.
OfficeSceneObject* OfficeSeatPartner(OfficeEnvironment& room, const franchise::CastMember& member);
/// Seats the person in the slot: his chair names him as its conversation participant and its help says that he
/// waits to talk, and his figure, when the room's population has one, takes the chair's locator. False when the slot or
/// the room's row for him is missing.
bool OfficePlaceCharacter(OfficeEnvironment& room, int32_t slot, const franchise::CastMember& member);
/// Empties one seat, or every seat.
void OfficeFreeSlot(OfficeEnvironment& room, int32_t slot);
void OfficeFreeAllSlots(OfficeEnvironment& room);
/// Who sits in the slot now.
[[nodiscard]] std::optional<franchise::CastMember> OfficeSlotMember(int32_t slot);
/// The last speaker gets up and leaves his seat, whose chair says again what it said before he sat down; nothing
/// when nobody has spoken.
void OfficeDismissSpeaker(OfficeEnvironment& room);
/// Seats every member again after the room was entered anew (the room's entry leaves only the head skivor shown).
void OfficeReseatCast(OfficeEnvironment& room);
/// The room is entered again after the user left it for another (the hall, the corridor): its objects are new, so
/// the cast seated in it sits down again and those who wait to talk wait at their chairs. The cast of another room
/// stays where it is.
void OfficeCastReturnTo(OfficeEnvironment& room);

/// A state of the office people's animation director and the option its actor request is made with.
struct TalkPose {
    int32_t state = -1;  ///< none: that side plays nothing new
    int32_t option = 0;
};
/// A line of a conversation is spoken: the person seated as the participant and the user's head skivor take the
/// poses given, each joining the animation director when he first must. A participant nobody sits for poses nobody
/// but the head skivor.
void OfficeAnimateTalk(int32_t participant, TalkPose other, TalkPose own);
/// The talk is over: the last speaker sits down again and the head skivor goes back to rest.
void OfficeStopTalkAnimations();
/// The chair of the person seated as the participant takes the focus, and the camera turns to it; nothing when
/// nobody sits for him or while an object is in use.
void OfficeLookAtParticipant(int32_t participant);
/// True when nobody has spoken, or the last speaker's animation spans at most that many frames.
[[nodiscard]] bool OfficeSpeakerHoldsPose(int32_t frames);

/// Whoever makes the office's people is told when a task's scene opens, its seats all free, so that the people are
/// those the task brings before it seats them; none unbinds it.
void OfficeSetTaskPeopleHook(void (*peopleForTask)());

/// Binds the meeting hooks of the season's tasks to the office's rooms, and takes them back.
void OfficeMeetingCastBind();
void OfficeMeetingCastUnbind();

}  // namespace office
