/*
 * Keeps one record of the room in use (object mask, seat links and cast by slot) and passes seat
 * and cast changes on to the meeting hooks. A task that opens a scene calls SetupMeetingScene
 * first, because it wipes the record, and then links seats and places people. Saving writes the
 * record together with the to-do list. Loading fills the record without touching the room, and
 * MeetingSceneRebuild then plays it back into the hooks.
 */
#include "franchise/season/tasks/meeting_scene.h"

#include "franchise/data/people_queries.h"
#include "franchise/season/hooks.h"
#include "franchise/season/season_manager.h"

#include <algorithm>
#include <array>
#include <map>

namespace franchise {
namespace {

constexpr int32_t kTalkNode = 4;
constexpr int32_t kPhoneNode = 3;
constexpr int32_t kCastSlotCount = 21;
constexpr std::array kSeatLinks = {SeatLink::Calendar, SeatLink::Computer, SeatLink::Phone,
                                   SeatLink::Door,     SeatLink::InTray,   SeatLink::DraftBoard};

struct Scene {
    int32_t id = 0;
    uint32_t objects = 0;
    std::map<SeatLink, int32_t> seats;
    std::map<int32_t, CastMember> cast;  ///< by slot
    // Starts true, so MeetingSceneTaskStarted stays quiet until SetupMeetingScene has set it to
    // false.
    bool promptsShown = true;
} scene;

}  // namespace

void SetupMeetingScene()
{
    scene = {.id = Meeting().OpenScene(), .promptsShown = false};
    Meeting().StartScene();
}

void LinkSeat(SeatLink link, int32_t slot)
{
    scene.seats[link] = slot;
    Meeting().LinkSlot(slot, link);
    if (link == SeatLink::Phone)
        Conversation().ClearSubject(ConversationHooks::kPhoneParticipant);
}

void ReleaseSeat(int32_t slot)
{
    // The map is keyed by link, so the slot has to be looked for among the values; if two links
    // name the same slot, both go.
    std::erase_if(scene.seats, [slot](const auto& seat) { return seat.second == slot; });
    Meeting().FreeSlot(slot);
}

void LinkOfficeSeats()
{
    LinkSeat(SeatLink::Phone, 3);
    LinkSeat(SeatLink::Computer, 0);
    LinkSeat(SeatLink::Door, 5);
    if (Season().FindPeerTaskAt(FranUserTeamId()))
        LinkSeat(SeatLink::InTray, 1);
    LinkSeat(SeatLink::Calendar, 4);
    SetInteractionMask(kUsualObjects);
}

void PlaceCastMember(const CastMember& member, int32_t sceneId)
{
    const std::optional<CastPlace> place = Meeting().FindPlace(member);
    // Slots 0 to 20 pass. MeetingSceneLoad applies the same upper bound, so a member placed here
    // is not refused when the game is loaded.
    if (!place || place->slot < 0 || place->slot >= kCastSlotCount)
        return;
    Conversation().ClearSubject(place->participant);
    scene.cast[place->slot] = member;
    Meeting().Place(place->slot, member);
    if (!Season().IsSimming())
        Meeting().Animate(member, sceneId);
}

void ShowCastView(const CastMember& member)
{
    // The cast is keyed by slot, so the member is found by comparison. The view stays as it is
    // when he is not in the cast.
    for (const auto& [slot, seated] : scene.cast) {
        if (seated == member)
            return Meeting().ShowSlotView(slot);
    }
}

uint32_t GetInteractionMask()
{
    return scene.objects;
}

void SetInteractionMask(uint32_t objects)
{
    scene.objects = objects;
}

void ShowTalkPrompt(int32_t talks)
{
    Office().TodoClear(TodoTree::Talk);
    Office().TodoAdd(TodoTree::Talk, kTalkNode, talks);
    Office().ShowPrompt(TodoTree::Talk);
}

void AddPhonePrompt()
{
    Office().TodoAdd(TodoTree::Phone, kPhoneNode, Conversation().PendingFor(ConversationHooks::kPhoneParticipant));
    Office().ShowPrompt(TodoTree::Phone);
}

void RefreshMeetingPrompts(Topics topics)
{
    // Topics are prepared before the pending talks and calls are counted below, so that the
    // prompts include them. Keep is for a rebuilt scene, which counts what is already there.
    if (topics == Topics::Prepare)
        Conversation().PrepareTopics();
    ShowTalkPrompt(Conversation().PendingTotal());
    Office().TodoClear(TodoTree::Phone);
    AddPhonePrompt();
    scene.promptsShown = true;
}

void MeetingSceneTaskStarted()
{
    if (!scene.promptsShown)
        RefreshMeetingPrompts(Topics::Prepare);
}

void MeetingSceneSave(StateWriter& out)
{
    // MeetingSceneLoad reads the same fields in the same order and widths, so the two must change
    // together. Both counts go out as one byte, ahead of the entries they count.
    out.Put(scene.id, scene.objects, static_cast<uint8_t>(scene.seats.size()), static_cast<uint8_t>(scene.cast.size()));
    for (const auto& [link, slot] : scene.seats)
        out.Put(static_cast<uint8_t>(link), static_cast<uint8_t>(slot));
    for (const auto& [slot, member] : scene.cast)
        out.Put(static_cast<uint8_t>(slot), static_cast<uint8_t>(member.group), static_cast<uint8_t>(member.kind),
                static_cast<uint8_t>(member.role));
    out.PutRecord(Office().TodoSave());
}

void MeetingSceneLoad(StateReader& in)
{
    scene = {};
    uint8_t seats = 0;
    uint8_t members = 0;
    in.Get(scene.id, scene.objects, seats, members);
    // A saved seat or member that no room has comes from a damaged file: it is left out, and told.
    bool known = true;
    // A refused entry is still read in full, which keeps the stream in step for the entries after
    // it. Slot 20 is taken, while slot 21 is dropped and clears known.
    for (uint8_t link = 0, slot = 0; seats > 0; --seats) {
        in.Get(link, slot);
        const bool isLink = std::ranges::find(kSeatLinks, static_cast<SeatLink>(link)) != kSeatLinks.end();
        if (isLink && slot < kCastSlotCount)
            scene.seats[static_cast<SeatLink>(link)] = slot;
        known = known && isLink && slot < kCastSlotCount;
    }
    for (uint8_t slot = 0, group = 0, kind = 0, role = 0; members > 0; --members) {
        in.Get(slot, group, kind, role);
        const bool isMember = slot < kCastSlotCount && kind <= static_cast<uint8_t>(CastMember::Kind::Visitor);
        if (isMember)
            scene.cast[slot] = {group, static_cast<CastMember::Kind>(kind), role};
        known = known && isMember;
    }
    CheckConsistency(known, "MEETING SCENE RECORD DAMAGED");
    if (const std::span<const std::byte> todo = in.GetRecord(); !todo.empty())
        CheckConsistency(Office().TodoLoad(todo), "MEETING SCENE TO-DO RECORD DAMAGED");
}

void MeetingSceneRebuild(int32_t sceneId)
{
    Meeting().ReopenScene(scene.id);
    // LinkSeat writes to scene.seats during this loop. That is harmless to the iteration, as the
    // key is already there and no element is added.
    for (const auto& [link, slot] : scene.seats)
        LinkSeat(link, slot);
    Meeting().StartScene();
    // PlaceCastMember adds to scene.cast, so the loaded cast is moved out first and walked as a
    // separate map. The place is looked up afresh for each member, and the saved slot is not used.
    for (const auto& [slot, member] : std::exchange(scene.cast, {}))
        PlaceCastMember(member, sceneId);
    RefreshMeetingPrompts(Topics::Keep);
}

}  // namespace franchise
