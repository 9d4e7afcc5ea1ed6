/*
 * Keeps up to 13 office characters animated by drawing (column, row) scenes from a table keyed by
 * state and running them in actor slots. Start clears the slots, fills the table and gives the
 * characters their first scene; from then on Tick steps the actors and replaces those that have
 * ended. Direct plays, queued requests and restarts all pass through StartActor, which swaps a
 * character's old actor for a new one. The actor system is reached through the function pointers
 * of ActorServices and sees an OfficeCharacter as a scene member. SeatChair picks the one chair
 * that Tick then turns with the user's figure.
 */
#include "office/people/anim_director.h"

#include "office/people/actor_slots.h"

#include "anim/people_clips.h"
#include "franchise/season/fran_random.h"
#include "render/figures/figure_motion.h"
#include "render/figures/skivor_figures.h"

#include <algorithm>

namespace office {
namespace {

constexpr uint32_t kActorPlayFlags = 5;
// These two are only initial capacities: the default groups fill 103 table rows, and both vectors
// can still grow past their figure.
constexpr size_t kTableRoom = 546;
constexpr size_t kQueueRoom = 13;
/// The actor banks the office reserves, in order; they are given back in the reverse order.
constexpr uint8_t kOfficeBanks[] = {12, 11, 10, 8, 9, 13};

using Pair = std::pair<uint8_t, uint8_t>;

// The default animations of the office people, each row group shared by the states it names.
struct StateGroup {
    std::initializer_list<int32_t> states;
    std::initializer_list<Pair> rows;
};
// A pair is column first, then row, and the column is an actor bank. A column used here has to be
// in kOfficeBanks too, since those are the banks the constructor reserves.
const StateGroup kDefaultGroups[] = {
    {{0}, {{12, 3}, {9, 0}, {9, 1}, {9, 2}, {10, 7}, {10, 10}, {9, 3}, {9, 4}, {9, 5}, {9, 6}, {12, 8}}},
    {{37}, {{9, 0}, {12, 3}, {9, 3}}},
    {{5}, {{12, 1}, {12, 2}, {12, 4}, {12, 5}, {12, 6}}},
    {{38},
     {{13, 4},
      {13, 5},
      {13, 6},
      {13, 7},
      {13, 8},
      {13, 9},
      {13, 10},
      {13, 11},
      {13, 12},
      {13, 15},
      {13, 0},
      {13, 1},
      {13, 2},
      {13, 3}}},
    {{4}, {{10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 4}, {10, 5}, {10, 6}}},
    {{2}, {{8, 1}, {8, 2}, {8, 3}, {8, 4}}},
    {{7}, {{11, 21}, {11, 23}}},
    {{8}, {{11, 20}, {11, 22}}},
    {{30}, {{11, 1}, {11, 3}, {11, 9}, {11, 13}, {11, 15}}},
    {{31}, {{11, 0}, {11, 2}, {11, 8}, {11, 12}, {11, 14}}},
    {{9, 12, 18, 22, 26}, {{11, 21}}},
    {{13, 19, 23, 27}, {{11, 20}}},
    {{10, 16, 24, 28}, {{11, 9}, {11, 17}, {11, 19}}},
    {{11, 17, 25, 29}, {{11, 8}, {11, 16}, {11, 18}}},
    {{14}, {{11, 17}, {11, 19}}},
    {{15}, {{11, 16}, {11, 18}}},
    {{20}, {{11, 9}}},
    {{21}, {{11, 8}}},
    {{32, 33}, {{11, 26}}},
    {{34}, {{11, 32}}},
    {{35}, {{11, 33}}},
    {{3}, {{8, 1}, {8, 2}}},
};
/// The order in which the states' rows go into the table.
constexpr int32_t kDefaultStateOrder[] = {0,  37, 5,  38, 4,  2,  7,  8,  30, 31, 9,  10, 11, 12, 13, 14, 15, 16,
                                          32, 33, 34, 35, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 3};

// States in which the chair turns with the seated figure.
bool ChairFollows(int32_t state)
{
    constexpr int32_t kFirstSeated = 7;
    constexpr int32_t kLastSeated = 35;
    // States 2, 3 and 38 have animations in the table but leave the chair alone.
    return state == 0 || state == 4 || state == 5 || state == 37 || (state >= kFirstSeated && state <= kLastSeated);
}

// Column 4, row 10, in the order SlotKind answers. The default table has no column 4, so this
// scene comes from an explicit column and row, not from Choose.
constexpr Pair kStandingKind{4, 10};
constexpr uint32_t kShortestStand = 20;
constexpr uint32_t kLongestStand = 900;

struct ChairRow {
    std::string_view room;
    std::string_view chair;
};
constexpr ChairRow kChairs[] = {{"MeetingRoomEnv", "M_Chair Top"}, {"WarRoom", "W_Chair Top"}};
constexpr std::string_view kOfficeChair = "mO_Chair Top";
constexpr std::string_view kGradeTwoOfficeChair = "uO_Chair Top";
constexpr int32_t kTopGrade = 2;

/// A scene of the row (the table's column) for the character alone: he is its lead, and the rest of a larger cast
/// is found among the people at hand.
uint8_t StartCharacterScene(uint8_t column, uint8_t row, uint32_t flags, int32_t option, OfficeCharacter* owner)
{
    // The names cross over here: the table's column becomes the request's row, and the table's row
    // becomes its scene. SlotKind undoes the same swap, so both must change together.
    ActorRequest request = ActorRequestInit();
    request.scene = row;
    request.row = column;
    request.flags = flags;
    request.option = option;
    request.members[0] = owner;
    return ActorSlotStart(request);
}

/// The row and scene that the slot plays.
std::optional<Pair> SlotKind(uint8_t slot)
{
    const ActorSlotRecord* record = ActorSlotGet(slot);
    if (record == nullptr)
        return std::nullopt;
    return Pair{static_cast<uint8_t>(record->request.row), static_cast<uint8_t>(record->request.scene)};
}

}  // namespace

// The entries are matched to the ActorServices fields by position, so their order must follow the
// struct. The in-use lambda is needed because ActorResourceItemInUse takes the bank's row before
// the column.
ActorServices GameActorServices()
{
    // A row that cannot be loaded leaves its scenes unplayable: their starts answer no slot.
    return {StartCharacterScene,
            ActorSlotStep,
            ActorSlotRelease,
            ActorSlotsReleaseAll,
            SlotKind,
            ActorSlotAnimSpan,
            [](uint8_t column, uint8_t row) { return ActorResourceItemInUse(row, column); },
            [](uint8_t row) { (void)ActorResourceLoad(row); },
            ActorResourceRelease};
}

ActorSpot OfficeCharacter::Spot() const
{
    // The live figure wins over the stored spot, because a scene may have moved it since Place.
    // The stored spot also serves when the figure has no character to show.
    if (figure_)
        if (const render::Character* shown = render::SkivorFigureCharacter(*figure_))
            return {{shown->position.x, shown->position.y, shown->position.z}, shown->heading};
    return spot_;
}

void OfficeCharacter::Place(const ActorSpot& spot)
{
    // Stored before the figure is checked, so Spot has an answer even when the figure's index is
    // out of range.
    spot_ = spot;
    if (figure_ && *figure_ < render::SkivorFigureCount())
        render::SkivorFigurePlace(*figure_, {spot.position[0], spot.position[1], spot.position[2]}, spot.facing);
}

std::optional<float> OfficeCharacter::StartSceneTrack(const ActorTrack& track)
{
    if (!figure_ || !render::FigureMotionPlayFrom(*figure_, track.bank, track.animation))
        return std::nullopt;
    // Recorded only once the clip really plays; a failed start leaves the earlier value in place.
    sceneClip_ = track.animation;
    return render::FigureMotionLength(*figure_);
}

void OfficeCharacter::StopSceneTracks(bool)
{
    // A figure has no pose of its own to settle into: it goes back to idling from the clip's end, on the people's
    // bank, before the scene's bank is given back.
    if (sceneClip_ == 0)
        return;
    // Zero means that no scene clip is running, so a second stop does nothing and does not restart
    // the idle.
    sceneClip_ = 0;
    if (figure_)
        (void)render::FigureMotionPlay(*figure_, anim::kAnimIdle);
}

uint32_t OfficeCharacter::SceneTrackSpan() const
{
    // Once something else plays on the figure, such as the idle, the scene's clip no longer counts
    // and the span is 0.
    if (!figure_ || sceneClip_ == 0 || render::FigureMotionClip(*figure_) != sceneClip_)
        return 0;
    // From the first key to the last.
    const uint32_t keys = render::FigureMotionKeys(*figure_);
    // 30 keys give a span of 29. The test keeps 0 keys from wrapping round to a huge unsigned
    // number.
    return keys > 0 ? keys - 1 : 0;
}

void OfficeCharacter::PlayIdle()
{
    // An idle that is already running is left alone, since playing it again would start it over.
    if (figure_ && render::FigureMotionClip(*figure_) != anim::kAnimIdle)
        (void)render::FigureMotionPlay(*figure_, anim::kAnimIdle);
}

OfficeAnimDirector::OfficeAnimDirector(const ActorServices& actors) : actors_(actors)
{
    table_.reserve(kTableRoom);
    queue_.reserve(kQueueRoom);
    for (uint8_t bank : kOfficeBanks)
        actors_.reserveBank(bank);
}

OfficeAnimDirector::~OfficeAnimDirector()
{
    chair_ = nullptr;
    // The index is compared before it is decremented, so the body sees 5 down to 0 and the banks
    // go back as 13, 9, 8, 10, 11, 12.
    for (size_t i = std::size(kOfficeBanks); i-- > 0;)
        actors_.releaseBank(kOfficeBanks[i]);
    Reset();
}

OfficeAnimDirector::Slot* OfficeAnimDirector::SlotOf(const OfficeCharacter* character)
{
    // Free slots hold a null character, so without this test a null argument would match a free
    // slot.
    if (character == nullptr)
        return nullptr;
    const auto found = std::ranges::find(slots_, character, &Slot::character);
    return found == slots_.end() ? nullptr : &*found;
}

uint8_t OfficeAnimDirector::ActorOf(const OfficeCharacter* character) const
{
    // A null character may match a free slot here, which is harmless to the answer: a free slot's
    // actor is kNoActor.
    const auto found = std::ranges::find(slots_, character, &Slot::character);
    return found == slots_.end() ? kNoActor : found->actor;
}

uint32_t OfficeAnimDirector::PlayingSpan(const OfficeCharacter* character) const
{
    const uint8_t actor = ActorOf(character);
    return actor == kNoActor || actors_.span == nullptr ? 0 : actors_.span(actor);
}

void OfficeAnimDirector::AddCharacter(OfficeCharacter* character)
{
    if (character == nullptr || SlotOf(character) != nullptr)
        return;
    // With all 13 slots taken the character is not added, and later calls for him find no slot and
    // do nothing.
    const auto free = std::ranges::find(slots_, nullptr, &Slot::character);
    if (free == slots_.end())
        return;
    *free = Slot{character, 0, kNoActor, false};
    ++count_;
}

// Clears the slot without releasing its actor; Dismiss does that first, while the slot still knows
// the actor's number.
void OfficeAnimDirector::RemoveCharacter(OfficeCharacter* character)
{
    Slot* slot = SlotOf(character);
    if (slot == nullptr)
        return;
    *slot = Slot{};
    --count_;
}

void OfficeAnimDirector::Dismiss(OfficeCharacter* character)
{
    Slot* slot = SlotOf(character);
    if (slot == nullptr)
        return;
    if (slot->actor != kNoActor)
        actors_.release(std::exchange(slot->actor, kNoActor));
    // Requests refer to the character by plain pointer, so none may outlive his stay here.
    std::erase_if(queue_, [character](const AnimRequest& request) { return request.character == character; });
    RemoveCharacter(character);
}

void OfficeAnimDirector::SetState(OfficeCharacter* character, int32_t state)
{
    if (Slot* slot = SlotOf(character)) {
        // Both copies are needed: Choose works from the slot's state, ChairFollows from the
        // character's.
        slot->state = state;
        character->state = state;
    }
}

void OfficeAnimDirector::AddAnimation(uint8_t column, uint8_t row, int32_t state)
{
    // Duplicates are not filtered: a row added twice for a state is twice as likely to be chosen.
    table_.push_back({state, column, row});
}

std::optional<AnimRow> OfficeAnimDirector::Choose(int32_t state) const
{
    std::vector<AnimRow> free;
    // State 7 has (11, 21) and (11, 23): with the first in use only the second is left. State 9
    // has (11, 21) alone, so it then gets nothing.
    for (const AnimRow& row : table_)
        if (row.state == state && !actors_.inUse(row.column, row.row))
            free.push_back(row);
    if (free.empty())
        return std::nullopt;
    return free[static_cast<size_t>(franchise::FranRandom(0, static_cast<int32_t>(free.size())))];
}

void OfficeAnimDirector::StartActor(Slot& slot, uint8_t column, uint8_t row, int32_t option)
{
    // The column alone asks for a choice; the row passed with it is then ignored.
    if (column == kChooseAnimation) {
        // Chosen before the old actor is released, so that if nothing is free the current
        // animation can go on.
        const std::optional<AnimRow> chosen = Choose(slot.state);
        if (!chosen)
            return;  // nothing new suits the state: the character goes on as it is
        column = chosen->column;
        row = chosen->row;
    }
    if (slot.actor != kNoActor)
        actors_.release(slot.actor);
    // If the start answers kNoActor the slot is left empty, and the next Tick chooses again unless
    // the character is held.
    slot.actor = actors_.start(column, row, kActorPlayFlags, option, slot.character);
}

void OfficeAnimDirector::Play(int32_t state, uint8_t column, uint8_t row, OfficeCharacter* character, int32_t option)
{
    Slot* slot = SlotOf(character);
    if (slot == nullptr)
        return;
    // The state must be stored first, because StartActor chooses by the slot's state.
    SetState(character, state);
    StartActor(*slot, column, row, option);
}

// The state argument is ignored; a caller who wants another state calls SetState first, as
// AddAndPlay does.
void OfficeAnimDirector::PlayState(int32_t, uint8_t column, uint8_t row, OfficeCharacter* character)
{
    if (Slot* slot = SlotOf(character))
        StartActor(*slot, column, row, 0);
}

void OfficeAnimDirector::AddAndPlay(OfficeCharacter* character, int32_t state)
{
    AddCharacter(character);
    SetState(character, state);
    PlayState(state, kChooseAnimation, kChooseAnimation, character);
}

void OfficeAnimDirector::Queue(const AnimRequest& request)
{
    queue_.push_back(request);
}

void OfficeAnimDirector::OnTransition(int32_t phase)
{
    if (phase != kTransitionMiddle)
        return;
    std::vector<AnimRequest> kept;
    // The queue is emptied before anything plays, so a played request cannot run again at the next
    // transition.
    for (const AnimRequest& request : std::exchange(queue_, {})) {
        // These stay queued in their order through later transitions, until Reset or Dismiss drops
        // them.
        if (request.kind == kRequestNeverPlayed) {
            kept.push_back(request);
            continue;
        }
        Play(request.state, request.column, request.row, request.character, request.option);
    }
    queue_ = std::move(kept);
}

void OfficeAnimDirector::Reset()
{
    actors_.releaseAll();
    // The actors are already released, so their numbers are only forgotten here. The characters
    // keep their slots and states; it is Start that clears those.
    for (Slot& slot : slots_)
        slot.actor = kNoActor;
    queue_.clear();
    table_.clear();
    started_ = false;
}

void OfficeAnimDirector::FillDefaultTable()
{
    // The order decides which row a random index lands on, so changing it changes what the same
    // random draw plays. A group is repeated for each of its states: 32 and 33 both get (11, 26).
    for (int32_t state : kDefaultStateOrder)
        for (const StateGroup& group : kDefaultGroups)
            if (std::ranges::find(group.states, state) != group.states.end())
                for (const auto& [column, row] : group.rows)
                    AddAnimation(column, row, state);
}

void OfficeAnimDirector::Start(std::span<OfficeCharacter* const> characters)
{
    if (started_)
        return;
    count_ = 0;
    slots_ = {};
    // Reset empties the table and clears started_, so it has to come before the two lines that
    // follow.
    Reset();
    started_ = true;
    FillDefaultTable();
    for (OfficeCharacter* character : characters) {
        AddCharacter(character);
        if (Slot* slot = SlotOf(character)) {
            slot->state = 0;
            character->state = 0;
        }
        PlayState(0, kChooseAnimation, kChooseAnimation, character);
    }
}

void OfficeAnimDirector::Tick(OfficeCharacter* user)
{
    if (!started_)
        return;
    for (Slot& slot : slots_) {
        // A held character's actor is not even stepped, so his animation neither advances nor gets
        // replaced here.
        if (slot.character == nullptr || slot.held)
            continue;
        if (slot.actor != kNoActor && actors_.step(slot.actor))
            continue;
        // Released before the choice, unlike in StartActor, so the animation that just ended can
        // be picked again. State 34 has only (11, 32) and relies on this to repeat.
        if (slot.actor != kNoActor)
            actors_.release(std::exchange(slot.actor, kNoActor));
        StartActor(slot, kChooseAnimation, kChooseAnimation, 0);
    }
    // Comes after the steps, so the chair takes the heading the figure has in this frame.
    ChairFollowFigure(user);
}

void OfficeAnimDirector::RestartAll()
{
    // Held characters are restarted too; a character for whom nothing is free keeps his current
    // animation.
    for (Slot& slot : slots_)
        if (slot.character != nullptr)
            StartActor(slot, kChooseAnimation, kChooseAnimation, 0);
}

void OfficeAnimDirector::Hold(OfficeCharacter* character, bool hold)
{
    if (Slot* slot = SlotOf(character))
        slot->held = hold;
}

void OfficeAnimDirector::SeatChair(OfficeEnvironment& room, int32_t officeGrade)
{
    // Cleared first, so an unstarted director or a room without a listed chair ends with no chair
    // rather than the previous room's.
    chair_ = nullptr;
    if (!started_)
        return;
    std::string_view name;
    if (room.ClassName() == "SkivorOfficeEnv")
        name = officeGrade == kTopGrade ? kGradeTwoOfficeChair : kOfficeChair;
    for (const ChairRow& row : kChairs)
        if (room.ClassName() == row.room)
            name = row.chair;
    if (!name.empty())
        chair_ = OfficeFindEntry(room.Scene(), name);
}

void OfficeAnimDirector::ChairFollowFigure(const OfficeCharacter* user)
{
    if (user == nullptr || chair_ == nullptr || !ChairFollows(user->state))
        return;
    const uint8_t actor = ActorOf(user);
    if (actor != kNoActor) {
        const std::optional<Pair> kind = actors_.kind(actor);
        const uint32_t span = actors_.span(actor);
        // Both limits are exclusive: spans of 21 to 899 leave the chair where it is, while 20 or
        // 900 still turn it.
        if (kind && *kind == kStandingKind && span > kShortestStand && span < kLongestStand)
            return;  // a long standing animation turns the figure away from its chair
    }
    // Only the heading is copied; the chair's position stays as the room set it.
    chair_->heading = user->Heading();
}

}  // namespace office
