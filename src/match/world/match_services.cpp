// The players' formation spots, the queues of scene candidates, the taunt pairs and the dive variants.
#include "match/world/match_services.h"

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"

#include "anim/layers.h"

#include "core/math/angle.h"
#include "match/assign/crew/scene_selection.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/playbook_records.h"
#include <algorithm>

#include "pending/match.h"

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kServicesTag = "msrv"_cc;
constexpr int32_t kDiveVariants = 3;

constexpr int32_t kFirstStaffIndex = 22;
constexpr int32_t kFirstRefereeIndex = 54;
// 32 indices, 22 to 53, which keeps staff from running into the referees' range.
constexpr int32_t kStaffIndices = kFirstRefereeIndex - kFirstStaffIndex;
// Compared with >, so a waiting person is still handed out while three scenes run, and none once
// four do.
constexpr int32_t kMostRunningScenes = 3;
constexpr int32_t kSnapReplayEvent = 1;
constexpr uint16_t kTauntAnim = 82;
constexpr float kTauntNearSq = 1.0f;
// The square of 3.8, compared with a squared distance so that no root is needed.
constexpr float kTauntFarSq = 14.44f;
// 80 degrees, with a full turn of 0x1000000 units.
constexpr core::Angle kTauntFacing = 3728270;
constexpr float kTauntChance = 0.3f;

/// A queue holds up to 59 people waiting for a scene, by entity handle; 0 marks a free place. A person past the last
/// place is not queued.
constexpr size_t kSceneQueuePlaces = 59;
using SceneQueue = std::array<uint32_t, kSceneQueuePlaces>;

/// The 'msrv' block: the services' state that a match changes as it runs, so that a snapshot holds it and one match
/// leaves none of it to the next. Every field is a 32-bit word, so its bytes hold no padding.
struct ServicesBlock {
    int32_t lastDive = 0;  ///< 0 before the first dive of the match
    SceneQueue queueA{};
    SceneQueue queueB{};
    std::array<uint32_t, kPlayersPerSide * 2> tauntPartner{};  ///< by the player's scene index
};

struct ServicesState {
    ServicesBlock* block = nullptr;
    /// Where the services keep their state while no match's block is registered: the front end's and the office's.
    ServicesBlock outside;
};
ServicesState state;

// Every access goes through here, so the same code serves with and without a registered block.
// Registering switches the storage and copies nothing over from `outside`, so a reference should
// not be kept across it.
ServicesBlock& Services()
{
    return state.block != nullptr ? *state.block : state.outside;
}

void ServicesBlockInit(void* data)
{
    *static_cast<ServicesBlock*>(data) = ServicesBlock{};
}

// Adds each field by name; a field added to the block has to be added here as well, or a
// difference in it would not show in the sum.
uint32_t ServicesSum(const ServicesBlock& b)
{
    return FieldChecksum{}.Add(b.lastDive).Add(b.queueA).Add(b.queueB).Add(b.tauntPartner).Value();
}

// Searching for handle 0 finds the first free place, which is how AddTo uses it.
int32_t Place(const SceneQueue& queue, uint32_t handle)
{
    for (size_t i = 0; i < queue.size(); ++i)
        if (queue[i] == handle)
            return static_cast<int32_t>(i);
    return -1;
}

// Answers the place taken, or -1 when the queue is full. It does not look for the handle first; a
// caller that wants no duplicates checks that itself.
int32_t AddTo(SceneQueue& queue, uint32_t handle)
{
    const int32_t place = Place(queue, 0);
    if (place >= 0)
        queue[static_cast<size_t>(place)] = handle;
    return place;
}

// Clears every entry of the person in both queues without closing the gaps. The next person added
// takes the first gap, so he can come up before people who have waited longer.
void Leave(uint32_t handle)
{
    for (SceneQueue* queue : {&Services().queueA, &Services().queueB})
        for (uint32_t& entry : *queue)
            if (entry == handle)
                entry = 0;
}

// The data of a snap event is not compared with the handle. Without a recorder nobody counts as
// being in the events.
bool InReplayEvents(uint32_t handle)
{
    const ReplayRecorder* recorder = CurrentReplayRecorder();
    if (recorder == nullptr)
        return false;
    return std::ranges::any_of(recorder->events, [handle](const ReplayEvent& event) {
        return event.id != kSnapReplayEvent && event.data == handle;
    });
}

bool FacesWithin(const FieldEntity& a, const FieldEntity& b)
{
    return core::AngleDistance(EntityAngleTo(a, b), a.heading) < kTauntFacing;
}

}  // namespace

// Players are numbered side by side: with eleven a side, player 4 of team 1 gets 15. A staff index
// of 31 gives 53, and 32 is refused with -1.
int32_t SceneIndexOf(const FieldEntity& person)
{
    switch (person.kind) {
    case EntityKind::Player:
        return person.team * kPlayersPerSide + person.index;
    case EntityKind::Staff:
        return person.index < kStaffIndices ? kFirstStaffIndex + person.index : -1;
    case EntityKind::Referee:
        return person.index < kRefereeCount ? kFirstRefereeIndex + person.index : -1;
    default:
        return -1;
    }
}

// A person holds at most one place through this function: if he is in queue B he is refused with
// -1, and if he is already in queue A he gets his existing place. A full queue A also answers -1.
int32_t SceneQueueAdd(const FieldEntity& person)
{
    const uint32_t handle = person.Handle();
    if (Place(Services().queueB, handle) >= 0)
        return -1;
    const int32_t place = Place(Services().queueA, handle);
    return place >= 0 ? place : AddTo(Services().queueA, handle);
}

int32_t SceneQueueAddB(const FieldEntity& person)
{
    return AddTo(Services().queueB, person.Handle());
}

bool MatchServicesRegister()
{
    // A second call finds the block in place and succeeds without registering again.
    if (state.block != nullptr)
        return true;
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, state.block, kServicesTag);
    if (block == nullptr)
        return false;
    core::StateBlockSetCallbacks(
        *block, {.init = ServicesBlockInit, .compareOrChecksum = ChecksumCallback<ServicesBlock, ServicesSum>});
    core::CommitStateBlock(*block);
    return true;
}

// Acts on whichever storage is in use, the block or `outside`, and unlike SceneQueuesClear it also
// forgets the last dive.
void MatchServicesReset()
{
    Services() = ServicesBlock{};
}

// The last dive is kept, so the turn of the variants runs on from play to play.
void SceneQueuesClear()
{
    Services().queueA = {};
    Services().queueB = {};
    Services().tauntPartner = {};
}

// Staff are added before players, so if the places run out it is players who are left out. People
// already waiting are not added twice.
void SceneQueueFillAll()
{
    if (const StaffRoster* roster = GetStaffRoster())
        for (int32_t i = 0; i < roster->Total(); ++i)
            if (const StaffCharacter* character = roster->MemberAt(i).first)
                (void)SceneQueueAdd(character->Entity());  // his place in the queue is not wanted here
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            if (const FieldPlayer* player = PlayerRecordAt(side, i))
                (void)SceneQueueAdd(*player);  // his place in the queue is not wanted here
}

// Looks first for someone in queue A who appears in the replay events and whose scene status is
// neither 1 nor 2; he is handed out with flag 1 however many scenes run. Otherwise flag is 0 and,
// if few enough scenes run, the first person waiting in queue A, then queue B, is taken. Whoever
// is handed out leaves both queues.
FieldEntity* SceneCandidateNext(int32_t& flag)
{
    for (const uint32_t handle : Services().queueA) {
        FieldEntity* person = handle != 0 ? EntityFromHandle(handle) : nullptr;
        if (person == nullptr)
            continue;
        const uint8_t status = SceneKeyOf(SceneIndexOf(*person));
        if (status != 1 && status != 2 && InReplayEvents(handle)) {
            flag = 1;
            // `handle` is a copy of the queue entry. Were it a reference, Leave would set it to 0
            // while still comparing against it.
            Leave(handle);
            return person;
        }
    }
    flag = 0;
    if (ScenesActive() > kMostRunningScenes)
        return nullptr;
    for (const SceneQueue* queue : {&Services().queueA, &Services().queueB}) {
        for (const uint32_t handle : *queue) {
            if (handle == 0)
                continue;
            Leave(handle);
            return EntityFromHandle(handle);
        }
    }
    return nullptr;
}

// Both must be in the taunt animation, 1 to 3.8 units apart and each turned to the other within 80
// degrees. Offsets of 3 and 2 give 13 and pass; 3 and 3 give 18 and are too far.
bool TauntPairTest(const FieldEntity& a, const FieldEntity& b)
{
    const auto anim = [](const FieldEntity& person) { return person.CurrentAnimId(); };
    if (anim(a) != kTauntAnim || anim(b) != kTauntAnim)
        return false;
    const float dx = a.position.x - b.position.x;
    const float dy = a.position.y - b.position.y;
    const float distanceSq = dx * dx + dy * dy;
    if (distanceSq < kTauntNearSq || distanceSq > kTauntFarSq || !FacesWithin(a, b) || !FacesWithin(b, a))
        return false;
    switch (CurrentPlayPhase()) {
    case PlayPhase::PostPlay:
        return true;
    // Drawn only for a pair that has passed the tests above, and drawn anew on each call, so the
    // same pair can get different answers before the game.
    case PlayPhase::PreGame:
        return core::RandomUnit(core::RandomStream::Game) < kTauntChance;
    case PlayPhase::PlayCall:
        return pending::PlayerControlFirstController(0) != kNoController ||
               pending::PlayerControlFirstController(1) != kNoController;
    default:
        return false;
    }
}

// Keeps the recorded partner while the pair still passes; otherwise clears the old entries and
// takes the first player of either side who passes, recording the pair at both ends.
bool TauntPairFind(const FieldEntity& person)
{
    if (person.kind != EntityKind::Player)
        return false;
    // The kind test above must come first: the partner table has room for players only, and a -1
    // would become a huge index.
    const auto self = static_cast<size_t>(SceneIndexOf(person));
    if (const FieldEntity* partner = EntityFromHandle(Services().tauntPartner[self]))
        if (TauntPairTest(person, *partner))
            return true;
    // The partner's entry goes first, because the player's own entry is what leads to him.
    if (const FieldEntity* partner = EntityFromHandle(Services().tauntPartner[self]))
        Services().tauntPartner[static_cast<size_t>(SceneIndexOf(*partner))] = 0;
    Services().tauntPartner[self] = 0;
    if (person.CurrentAnimId() != kTauntAnim)
        return false;
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* other = PlayerRecordAt(side, i);
            if (other == nullptr || other == &person || !TauntPairTest(person, *other))
                continue;
            Services().tauntPartner[self] = other->Handle();
            Services().tauntPartner[static_cast<size_t>(SceneIndexOf(*other))] = person.Handle();
            return true;
        }
    }
    return false;
}

void PlayerFormationSpot(const FieldPlayer& player, float out[2])
{
    // Written before any early return, so without a formation entry the answer is the ball spot
    // itself.
    const FieldPoint spot = ScrimBallSpot();
    out[0] = spot.x;
    out[1] = spot.y;
    const FormationRecord* formation = TeamPlaybook(player.team);
    if (formation == nullptr || player.index >= kFormationPositions)
        return;
    const AlignmentEntry& entry = formation->grid[0][player.index];
    const bool flipped = SidePlayFlipped(player.team);
    out[0] += flipped ? entry.mirroredX : entry.x;
    out[1] += flipped ? entry.mirroredY : entry.y;
}

FormationSetUp PlayerFormationSetUp(const FieldPlayer& player)
{
    const FormationRecord* formation = TeamPlaybook(player.team);
    if (formation == nullptr || player.index >= kFormationPositions)
        return {};
    const AlignmentEntry& entry = formation->grid[0][player.index];
    const bool flipped = SidePlayFlipped(player.team);
    // Facing and stance have a version for the flipped play, but the flags are the same both ways.
    return {flipped ? entry.mirroredFacing : entry.facing, flipped ? entry.secondStanceAnim : entry.stanceAnim,
            entry.flags};
}

// The Game stream is used for the first dive alone; after that the variants go round, 1 to 2, 2 to
// 3, and 3 % 3 + 1 back to 1. The stored value is never 0 again until a reset, so 0 can mark the
// first dive.
int32_t DiveVariantNext()
{
    if (Services().lastDive == 0)
        Services().lastDive = core::RandomBetween(core::RandomStream::Game, 1, kDiveVariants);
    else
        Services().lastDive = Services().lastDive % kDiveVariants + 1;
    return Services().lastDive;
}

float LineUpLean(const FieldPlayer& player, int32_t operand)
{
    constexpr int32_t kLowStance = 'V';
    constexpr int32_t kHighStance = 'U';
    const int32_t role = player.playingPosition;
    const auto in = [role](int32_t first, int32_t last) { return role >= first && role <= last; };
    if (operand == kLowStance) {
        // Role 7 is left out of this range because it leans further in the low stance; in the high
        // stance it goes with the rest of 4 to 9.
        if (in(4, 6) || in(8, 9))
            return -0.1f;
        if (role == 7 || role == 24)
            return -0.3f;
        // The same roles lean by side: -0.1 on offense, -0.45 otherwise.
        if (in(10, 15))
            return player.team == ScrimOffenseSide() ? -0.1f : -0.45f;
        return 0.0f;
    }
    if (operand == kHighStance) {
        if (role == 0)
            return -0.1f;
        if (in(1, 2))
            return -0.4f;
        if (in(4, 9) || role == 24)
            return -0.23f;
    }
    // Reached by roles without a high stance lean and by any operand other than the two letters.
    return 0.0f;
}

int32_t LeanTargetsReset(FieldPlayer& player)
{
    constexpr uint16_t kFirstKeptAnim = 73;
    constexpr std::array<uint16_t, 4> kKeptAnims = {73, 74, 207, 220};
    const uint16_t pending = anim::AnimLayersPendingAnim(player.layers);
    // The answers here are 0, 1, 134 and 147, so none can be mistaken for kLeanReset.
    if (std::ranges::find(kKeptAnims, pending) != kKeptAnims.end())
        return pending - kFirstKeptAnim;
    for (LeanChannel& channel : player.lean.channels) {
        // Only the target changes, not the current value, so the player comes out of his lean over
        // the next frames instead of snapping upright.
        channel.target = 0;
        channel.weight = 1;
    }
    // LeanBlend moves no channel while this is set, so new targets need it cleared.
    player.lean.blendDone = 0;
    return kLeanReset;
}

void LeanBlend(FieldPlayer& player)
{
    // How far a channel moves in a frame, by its rate row: rising into a lean and falling out of it.
    constexpr std::array<float, 4> kRiseRates = {0.05f, 0.1f, 0.2f, 0.4f};
    // The row follows the sign of the change: going from 0 to -0.3 uses the fall rates, and at
    // rate 1 it passes -0.08, -0.16 and -0.24 and arrives in the fourth frame.
    constexpr std::array<float, 4> kFallRates = {0.04f, 0.08f, 0.15f, 0.3f};
    if (player.lean.blendDone == 0) {
        bool arrived = true;
        for (LeanChannel& channel : player.lean.channels) {
            if (channel.value == channel.target)
                continue;
            // A rate beyond the table uses the last, fastest row.
            const size_t row = std::min<size_t>(channel.rate, kRiseRates.size() - 1);
            if (channel.value < channel.target)
                channel.value = std::min(channel.target, channel.value + kRiseRates[row]);
            else
                channel.value = std::max(channel.target, channel.value - kFallRates[row]);
            // Exact comparison works because the min and max above set the value to the target
            // itself once a step would reach or pass it.
            arrived = arrived && channel.value == channel.target;
        }
        // Done once both lean as far as they are meant to, so that a lean is never left part of the way.
        player.lean.blendDone = arrived ? 1 : 0;
    }
    // Applied on every call, also after the blend is done, so a finished lean stays on the pose.
    pending::LeanPoseApply(player, player.lean);
}

int32_t PlayerCurrentAnimId(const FieldEntity& person)
{
    return person.CurrentAnimId();
}

}  // namespace match
