#include "office/people/meeting_cast.h"

#include "office/interaction/help_hints.h"
#include "office/people/office_anim_manager.h"
#include "office/people/task_cast.h"
#include "office/rooms/room_dressing.h"
#include "render/figures/skivor_figures.h"

#include <algorithm>
#include <array>

namespace office {
namespace {

using franchise::CastMember;

constexpr int32_t kFigureSide = 0;
/// A visitor (an interview's candidate) is the head of the scene's other side.
constexpr int32_t kVisitorSide = 1;
constexpr uint8_t kVisitorRole = 0;

struct Seat {
    CastMember member;
    int32_t participant = -1;  ///< his place in the conversation
    int32_t hotspot = -1;
    int32_t help = kEmptyChairHelp;  ///< what the chair said before he sat down
    bool taken = false;
};

struct CastState {
    std::array<Seat, kSceneSeats> seats{};
    franchise::MeetingHooks* bound = nullptr;
    std::optional<uint32_t> speaker;  ///< the figure of whoever spoke last
    uint32_t room = 0;                ///< the identity of the room that the cast was seated in
};
CastState cast;
/// Outlives the binding of the hooks: the people are made by their own module.
void (*peopleForTask)() = nullptr;

bool ValidSlot(int32_t slot)
{
    return slot >= 0 && slot < kSceneSeats;
}

/// The figure of the room's population that stands for the member: one of the user's side by his role, or the head
/// of the visiting side for a visitor.
render::SkivorFigure* FigureOf(const CastMember& member)
{
    int32_t side = kFigureSide;
    uint8_t role = 0;
    switch (member.kind) {
    case CastMember::Kind::Owner:
        role = static_cast<uint8_t>(kOwnerRole);
        break;
    case CastMember::Kind::Staff:
        role = static_cast<uint8_t>(member.role);
        break;
    case CastMember::Kind::Visitor:
        side = kVisitorSide;
        role = kVisitorRole;
        break;
    }
    for (uint32_t i = 0; i < render::SkivorFigureCount(); ++i) {
        render::SkivorFigure* figure = render::SkivorFigureAt(i);
        if (figure != nullptr && figure->side == side && figure->role == role)
            return figure;
    }
    return nullptr;
}

bool IsHeadSkivor(const CastMember& member)
{
    return member.kind == CastMember::Kind::Staff && member.role == 0;
}

constexpr CastMember kHeadSkivor{};
/// The state in which the office's people sit at rest.
constexpr int32_t kRestState = 0;

Hotspot* ChairOf(OfficeEnvironment& room, int32_t hotspot)
{
    const std::span<Hotspot> spots = room.Hotspots();
    if (hotspot < 0 || static_cast<size_t>(hotspot) >= spots.size())
        return nullptr;
    return &spots[static_cast<size_t>(hotspot)];
}

void Unseat(OfficeEnvironment& room, Seat& seat)
{
    if (!seat.taken)
        return;
    // The chair is given back only in the room the cast was seated in: another room's hotspot of that index is
    // another object (the office's visitor's chair is the war room's computer), and a room's own table is made anew
    // each time it is entered.
    Hotspot* chair = room.Descriptor().identity == cast.room ? ChairOf(room, seat.hotspot) : nullptr;
    if (chair != nullptr) {
        chair->argument = 0;
        chair->helpContext = seat.help;
        // The chair in focus says at once that nobody waits in it any more.
        if (&room == &GetCurrentOfficeEnv() && room.CurrentHotspot() == seat.hotspot)
            OfficeShowHotspotHint(room);
    }
    if (render::SkivorFigure* figure = FigureOf(seat.member); figure != nullptr && !IsHeadSkivor(seat.member)) {
        figure->shown = false;
        if (OfficeAnimManager* manager = GetOfficeAnimManager())
            manager->DismissPerson(figure->index);
        if (cast.speaker == figure->index)
            cast.speaker.reset();
    }
    seat = Seat{};
}

/// A task's scene begins with every seat free and the people that the task brings.
void FreeSeatsForTask()
{
    OfficeFreeAllSlots(GetCurrentOfficeEnv());
    if (peopleForTask != nullptr)
        peopleForTask();
}

/// The season's tasks set their scenes up in whichever room is current.
class OfficeMeetingHooks final : public franchise::MeetingHooks {
public:
    int32_t OpenScene() override
    {
        FreeSeatsForTask();
        return static_cast<int32_t>(OfficeCurrentRoomIndex());
    }
    void ReopenScene(int32_t) override { FreeSeatsForTask(); }
    void FreeSlot(int32_t slot) override { OfficeFreeSlot(GetCurrentOfficeEnv(), slot); }
    std::optional<franchise::CastPlace> FindPlace(const CastMember& member) override
    {
        const SeatRow* row = OfficeFindCastEntry(GetCurrentOfficeEnv(), member);
        if (row == nullptr)
            return std::nullopt;
        return franchise::CastPlace{.slot = row->seat, .participant = row->value};
    }
    void Place(int32_t slot, const CastMember& member) override
    {
        (void)OfficePlaceCharacter(GetCurrentOfficeEnv(), slot, member);
    }
    void ShowSlotView(int32_t slot) override
    {
        if (!ValidSlot(slot) || !cast.seats[static_cast<size_t>(slot)].taken)
            return;
        OfficeEnvironment& room = GetCurrentOfficeEnv();
        if (const Hotspot* chair = ChairOf(room, cast.seats[static_cast<size_t>(slot)].hotspot))
            (void)room.GoToCameraStop(chair->cameraStop, false);
    }
    void ShowView(int32_t view) override { (void)OfficeCameraToView(view, false); }
    void RestoreCharacters() override { OfficeReseatCast(GetCurrentOfficeEnv()); }
    bool SpeakerHoldsPose(int32_t frames) override { return OfficeSpeakerHoldsPose(frames); }
    void TurnBack() override { OfficeStopTalkAnimations(); }
    void DismissSpeaker() override { OfficeDismissSpeaker(GetCurrentOfficeEnv()); }
    void ReleaseCast(Looks) override { OfficeFreeAllSlots(GetCurrentOfficeEnv()); }
};

}  // namespace

const SeatRow* OfficeFindCastEntry(const OfficeEnvironment& room, const CastMember& member)
{
    return room.SeatFind(member.group, static_cast<int32_t>(member.kind), member.role);
}

OfficeSceneObject* OfficeSeatPartner(OfficeEnvironment& room, const CastMember& member)
{
    const SeatRow* row = OfficeFindCastEntry(room, member);
    render::SkivorFigure* figure = FigureOf(member);
    if (row == nullptr || figure == nullptr || IsHeadSkivor(member))
        return nullptr;
    const std::optional<Placement> at = OfficeSeatPlacement(room.Scene(), row->seat);
    if (!at)
        return nullptr;
    render::SkivorFigurePlace(figure->index, core::Vec3T{at->position[0], at->position[1], at->position[2]},
                              at->heading);
    figure->shown = true;
    // He sits down in the chair and stays seated until he speaks.
    if (OfficeAnimManager* manager = GetOfficeAnimManager())
        manager->SeatPerson(figure->index);
    const SceneEntry* chair = OfficeFindEntry(room.Scene(), row->chair);
    return chair != nullptr ? chair->object.get() : nullptr;
}

bool OfficePlaceCharacter(OfficeEnvironment& room, int32_t slot, const CastMember& member)
{
    const SeatRow* row = OfficeFindCastEntry(room, member);
    if (!ValidSlot(slot) || row == nullptr)
        return false;
    Seat& seat = cast.seats[static_cast<size_t>(slot)];
    Unseat(room, seat);
    cast.room = room.Descriptor().identity;
    seat.member = member;
    seat.participant = row->value;
    seat.hotspot = row->hotspot;
    seat.taken = true;
    // The head skivor's own row names no chair to talk to: he is the one who talks.
    if (Hotspot* chair = ChairOf(room, row->hotspot); chair != nullptr && !IsHeadSkivor(member)) {
        seat.help = chair->helpContext;
        chair->argument = row->value;
        chair->helpContext = kTalkHelp;
        chair->disabled = 0;
        // The chair in focus says at once that somebody waits in it.
        if (&room == &GetCurrentOfficeEnv() && room.CurrentHotspot() == row->hotspot)
            OfficeShowHotspotHint(room);
    } else {
        seat.hotspot = -1;
    }
    (void)OfficeSeatPartner(room, member);
    return true;
}

void OfficeFreeSlot(OfficeEnvironment& room, int32_t slot)
{
    if (ValidSlot(slot))
        Unseat(room, cast.seats[static_cast<size_t>(slot)]);
}

void OfficeFreeAllSlots(OfficeEnvironment& room)
{
    for (Seat& seat : cast.seats)
        Unseat(room, seat);
}

std::optional<CastMember> OfficeSlotMember(int32_t slot)
{
    if (!ValidSlot(slot) || !cast.seats[static_cast<size_t>(slot)].taken)
        return std::nullopt;
    return cast.seats[static_cast<size_t>(slot)].member;
}

void OfficeDismissSpeaker(OfficeEnvironment& room)
{
    if (!cast.speaker)
        return;
    const auto seat = std::ranges::find_if(cast.seats, [](const Seat& s) {
        const render::SkivorFigure* figure = s.taken ? FigureOf(s.member) : nullptr;
        return figure != nullptr && figure->index == *cast.speaker && !IsHeadSkivor(s.member);
    });
    if (seat != cast.seats.end())
        Unseat(room, *seat);
}

void OfficeReseatCast(OfficeEnvironment& room)
{
    for (int32_t slot = 0; slot < kSceneSeats; ++slot) {
        Seat& seat = cast.seats[static_cast<size_t>(slot)];
        if (!seat.taken)
            continue;
        const CastMember member = seat.member;
        Unseat(room, seat);
        (void)OfficePlaceCharacter(room, slot, member);
    }
}

void OfficeCastReturnTo(OfficeEnvironment& room)
{
    if (room.Descriptor().identity == cast.room)
        OfficeReseatCast(room);
}

void OfficeAnimateTalk(int32_t participant, TalkPose other, TalkPose own)
{
    OfficeAnimManager* manager = GetOfficeAnimManager();
    if (manager == nullptr)
        return;
    const auto seat = std::ranges::find_if(cast.seats, [participant](const Seat& s) {
        return s.taken && s.participant == participant && !IsHeadSkivor(s.member);
    });
    if (seat != cast.seats.end() && other.state >= 0)
        if (const render::SkivorFigure* figure = FigureOf(seat->member)) {
            manager->PlayOn(figure->index, other.state, other.option);
            cast.speaker = figure->index;
        }
    if (own.state >= 0)
        if (const render::SkivorFigure* head = FigureOf(kHeadSkivor))
            manager->PlayOn(head->index, own.state, own.option);
}

void OfficeStopTalkAnimations()
{
    OfficeAnimManager* manager = GetOfficeAnimManager();
    if (manager == nullptr)
        return;
    // The speaker is always a seated person: he sits down again.
    if (cast.speaker)
        manager->SeatPerson(*cast.speaker);
    if (const render::SkivorFigure* head = FigureOf(kHeadSkivor))
        manager->PlayOn(head->index, kRestState, 0);
}

void OfficeLookAtParticipant(int32_t participant)
{
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    const auto seat = std::ranges::find_if(cast.seats, [participant](const Seat& s) {
        return s.taken && s.participant == participant && !IsHeadSkivor(s.member);
    });
    // An object in use keeps the focus; the talk waits on its screens.
    constexpr int32_t kInteractionRunning = 1;
    if (seat == cast.seats.end() || room.InteractionState() == kInteractionRunning)
        return;
    (void)room.FocusHotspot(seat->hotspot, false);
}

bool OfficeSpeakerHoldsPose(int32_t frames)
{
    const OfficeAnimManager* manager = GetOfficeAnimManager();
    if (manager == nullptr || !cast.speaker)
        return true;
    // The end of his talk sits him down again, on a sit clip longer than a parting pose: seated, he holds his pose,
    // or a meeting that waited for a short clip would wait for ever once he sat down before it looked.
    return manager->HoldsPose(*cast.speaker, static_cast<uint32_t>(std::max(frames, 0)));
}

void OfficeSetTaskPeopleHook(void (*hook)())
{
    peopleForTask = hook;
}

void OfficeMeetingCastBind()
{
    static OfficeMeetingHooks hooks;
    cast.bound = &hooks;
    franchise::BoundHooks().meeting = &hooks;
}

void OfficeMeetingCastUnbind()
{
    if (franchise::BoundHooks().meeting == cast.bound && cast.bound != nullptr)
        franchise::BoundHooks().meeting = nullptr;
    cast = CastState{};
}

}  // namespace office
