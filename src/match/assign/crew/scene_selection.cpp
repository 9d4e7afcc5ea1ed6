/*
 * Picks a scene that fits an entity's moment, casts its people, starts it in an actor slot and
 * follows it to its end. After a play, SceneUpdate takes a candidate to SceneTryEntity, which
 * matches rows, draws one, casts it, starts it and records it in the history. During the play,
 * CarrierSceneUpdate prepares a scene for the ball holder, and CarrierScenePlayEnd moves it into
 * the history or gives it up. Actor slots are reached through hooks, with a fallback for each
 * missing hook. What changes during a match lies in the block that Scenes returns.
 */
#include "match/assign/crew/scene_selection.h"

#include "anim/bank_image.h"
#include "anim/bank_table.h"
#include "anim/script.h"
#include "anim/tracks.h"
#include "core/four_cc.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/player_routines.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_state.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/match_services.h"

#include "pending/match.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kSceneBlockTag = "scen"_cc;

constexpr uint32_t Code(core::FourCc code)
{
    return static_cast<uint32_t>(code);
}

/// Pose state 8: moving on after a get-up, when no get-up is queued.
constexpr uint8_t kPoseMovingOn = 8;
constexpr uint32_t kEntitySceneHold = 0x08000000;
constexpr uint8_t kSlotPlaying = 9;
constexpr uint32_t kShortSceneFrames = 20;
constexpr int32_t kCelebrationPostPlayFrames = 301;
constexpr int32_t kGetUpReplaceHead = 2;
constexpr int32_t kGetUpReplace = 1;
constexpr uint8_t kPlayerSceneCommand = 50;
constexpr uint8_t kOfficialSceneCommand = 17;
constexpr uint8_t kStaffSceneCommand = 3;
constexpr float kSpeedToFactor = 5.6422014f;
constexpr float kNearbySq = 225.0f;  ///< 15 yards
constexpr float kCastingRadius = 30.0f;
constexpr float kWideCastingRadius = 100000.0f;
constexpr float kSideline = 26.666666f;
constexpr uint8_t kSceneRowA = 3;
constexpr uint8_t kSceneRowB = 4;
constexpr int32_t kCarrierChooseEvery = 11;
constexpr uint32_t kCarrierArenaRoom = 2;
constexpr int32_t kBallLoose = 5;
constexpr float kLeastDropSpeed = 0.0095f;
/// The script events of a clip: the pose it sets (its operand the pose state) and its end.
constexpr int32_t kPoseEvent = 0xC000;
constexpr int32_t kAnimEndEvent = 0xC004;
constexpr int32_t kReplayEventA = 83;
constexpr int32_t kReplayEventB = 3;
constexpr int32_t kHeadSkivorRole = 0;
constexpr int32_t kPreferredShare = 80;
/// The actor slots that a match runs.
constexpr uint8_t kMatchActorSlots = 16;

/// The group lists by the list number, and how many groups at each list's head are searched together.
struct GroupList {
    // Unused places hold -1; `count` ends the search before them, so -1 is not searched.
    std::array<int8_t, 4> groups;
    uint8_t count;
    uint8_t pooled;
};
// Lists 0 to 3 are chosen by speed and 4 to 11 by pose. List 3 searches groups 3, 2 and 1 together
// and tries group 0 only when those give nothing.
constexpr std::array<GroupList, 12> kGroupLists = {{
    {{0, 1, -1, -1}, 2, 1},
    {{1, 0, -1, -1}, 2, 1},
    {{2, 1, 0, -1}, 3, 2},
    {{3, 2, 1, 0}, 4, 3},
    {{4, 0, 1, -1}, 3, 2},
    {{5, 0, 1, -1}, 3, 2},
    {{6, 4, 0, 1}, 4, 3},
    {{6, 4, 0, 1}, 4, 3},
    {{6, 4, 0, 1}, 4, 3},
    {{0, 1, -1, -1}, 2, 1},
    {{0, 1, -1, -1}, 2, 1},
    {{0, 1, -1, -1}, 2, 1},
}};

/// A pose state (or a situation) and the group list it gives.
struct PoseList {
    uint8_t pose;
    int32_t list;
};
// Poses 0, 1 and 8 have no entry, so an entity in one of them gets his list from his speed.
constexpr PoseList kPoseLists[] = {{2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 9}, {7, 10}, {9, 4}, {10, 11}};

// The scene prepared for the ball holder while the play runs. The choice (scene, resource row,
// event row) is separate from the slots: a new choice may be made while scenes of earlier choices
// still occupy them.
struct CarrierScene {
    int32_t state = -1;  ///< -1 none, 0 chosen
    // The slot of the latest successful start, which CarrierScenePlayEnd looks at. It is kept
    // apart from `slots` because those entries are shifted and emptied as the choice changes.
    uint8_t startedSlot = kNoSceneSlot;
    int32_t scene = -1;
    uint8_t resourceRow = 255;
    int32_t eventRow = -1;
    std::array<uint8_t, 2> slots{kNoSceneSlot, kNoSceneSlot};  ///< current, previous
    int32_t frames = 0;
    SceneConditions conditions{};
    // Tells SceneConditionsCompute whether `conditions` already holds values from an earlier
    // choice in this play.
    bool computed = false;
    bool started = false;
};

/// The 'scen' block: what the scenes of a match change as it runs, so that a snapshot holds it and one match leaves
/// none of it to the next.
struct SceneBlock {
    uint32_t flags = 0;
    std::array<SceneHistoryEntry, kSceneHistorySlots> history{};
    // One key for each person's scene index. Zero means free; a person marked as cast or tried may
    // not lead another scene until the keys are reset.
    std::array<uint8_t, kSceneKeys> keys{};
    SceneConditions conditions{};
    CarrierScene carrier;
    SceneRecentRings recent;
};

struct SceneState {
    SceneBlock* block = nullptr;
    /// Where the scenes keep their state while no match's block is registered: the front end's and the office's.
    SceneBlock outside;
    SceneHooks hooks;
};
SceneState s;

// The target changes when the block is registered, so a reference from here should not be kept
// across that call.
SceneBlock& Scenes()
{
    return s.block != nullptr ? *s.block : s.outside;
}

void SceneBlockInit(void* data)
{
    *static_cast<SceneBlock*>(data) = SceneBlock{};
}

// Sums field by field, so padding bytes do not enter the result. A field added to the block, the
// history entry or the carrier's scene must be added here too, or a difference in it goes
// unnoticed.
uint32_t SceneSum(const SceneBlock& b)
{
    FieldChecksum c;
    c.Add(b.flags);
    for (const SceneHistoryEntry& e : b.history) {
        c.Add(e.active).Add(e.slot).Add(e.lead).Add(e.scene).Add(e.row).Add(e.situation).Add(e.hasBall);
        c.Add(e.carrierScene).Add(e.preferredRow).Add(e.slotState).Add(e.flags).Add(e.animSpan);
    }
    c.Add(b.keys).Add(b.conditions);
    const CarrierScene& carrier = b.carrier;
    c.Add(carrier.state).Add(carrier.startedSlot).Add(carrier.scene).Add(carrier.resourceRow).Add(carrier.eventRow);
    c.Add(carrier.slots).Add(carrier.frames).Add(carrier.conditions).Add(carrier.computed).Add(carrier.started);
    for (const auto& ring : b.recent.entries)
        for (const SceneRecentEntry& entry : ring)
            c.Add(entry.scene).Add(entry.row);
    return c.Add(b.recent.next).Value();
}

/// The matcher's context: the entity whose moment is matched, and whether a single row is tested.
struct MatchContext {
    FieldEntity* entity = nullptr;
    // When true, SceneRowFilter does not refuse a scene because it is already playing in a slot.
    bool singleRow = false;
};

// Tests condition columns 0 and 1. Column 0 asks whether the entity has the role, with himself as
// the reference. Column 1 asks the replay recorder for event 83 when the operand is 0, and for
// event 3 otherwise.
bool RoleColumn(void* context, int32_t type, int32_t value)
{
    auto* match = static_cast<MatchContext*>(context);
    if (type == 0)
        return RoleTest(*match->entity, SceneRoleCode(value), match->entity);
    return HasReplayEvent(CurrentReplayRecorder(), value == 0 ? kReplayEventA : kReplayEventB);
}

bool FilterRow(void* context, int32_t row)
{
    auto* match = static_cast<MatchContext*>(context);
    return SceneRowFilter(*match->entity, row, match->singleRow);
}

// Picks list 0 to 3 from the scaled speed. A speed of 0.1 scales to about 0.56 and gives list 2;
// 0.13 scales to about 0.73 and gives list 3.
int32_t SpeedList(const FieldEntity& entity)
{
    const float factor = entity.speed * kSpeedToFactor;
    if (factor >= 0.72f)
        return 3;
    if (factor >= 0.368f)
        return 2;
    return factor > 0.07339449f ? 1 : 0;
}

/// The event script of the clip the entity plays most strongly; null when he plays none.
const anim::AnimScript* CurrentClipScript(const FieldEntity& entity)
{
    // The tracks are reached through a non-const reference, but nothing is written through it
    // here.
    FieldEntity& person = const_cast<FieldEntity&>(entity);
    const anim::AnimTrackList* list = person.TrackList();
    if (list == nullptr)
        return nullptr;
    const int32_t strongest = anim::AnimTrackStrongest(entity.CurrentAnimId(), person.Tracks(), *list);
    if (strongest < 0)
        return nullptr;
    const anim::AnimTrack& track = person.Tracks()[static_cast<size_t>(strongest)];
    const anim::AnimBank* bank = anim::AnimBankAt(track.bankSlot);
    return bank != nullptr ? anim::AnimBankScript(*bank, track.entry) : nullptr;
}

/// The group list of a situation (a pose state, or the pose a clip's script sets); -1 outside the mapping.
int32_t SituationList(int32_t situation)
{
    for (const PoseList& pose : kPoseLists)
        if (pose.pose == situation)
            return pose.list;
    return -1;
}

std::span<const SceneEntryView> EntriesOf(const SceneRow& row)
{
    // Without the hook a scene appears to have no places: no ball is needed and nobody besides the
    // lead is cast.
    if (s.hooks.sceneEntries == nullptr)
        return {};
    return s.hooks.sceneEntries(row.scene, SceneRowResource(row));
}

std::span<const SceneEntryView> EntriesOf(const SceneRequest& request)
{
    if (s.hooks.sceneEntries == nullptr)
        return {};
    return s.hooks.sceneEntries(request.scene, request.resourceRow);
}

SceneSlotView ViewOf(uint8_t slot)
{
    return s.hooks.actorSlotView != nullptr ? s.hooks.actorSlotView(slot) : SceneSlotView{};
}

void Release(uint8_t slot)
{
    if (s.hooks.actorSlotRelease != nullptr)
        s.hooks.actorSlotRelease(slot);
}

uint8_t StartPooled(const SceneRequest& request)
{
    return s.hooks.actorSlotStartPooled != nullptr ? s.hooks.actorSlotStartPooled(request) : kNoSceneSlot;
}

uint32_t ArenaAllocations()
{
    return s.hooks.arenaAllocations != nullptr ? s.hooks.arenaAllocations() : 0;
}

// A person without a valid scene index gets a shared scratch byte that is zeroed on each call.
// Marks written to it are lost, so his key reads as 0 each time.
uint8_t& KeyOf(const FieldEntity& entity)
{
    static uint8_t none = 0;
    const int32_t index = SceneIndexOf(entity);
    if (index < 0 || static_cast<size_t>(index) >= kSceneKeys) {
        none = 0;
        return none;
    }
    return Scenes().keys[static_cast<size_t>(index)];
}

// Finds only the lead of a recorded scene; its other members are not found here.
SceneHistoryEntry* LedBy(const FieldEntity& entity)
{
    const EntityHandle handle = entity.Handle();
    for (SceneHistoryEntry& entry : Scenes().history)
        if (entry.active != 0 && entry.lead == handle)
            return &entry;
    return nullptr;
}

uint8_t SceneCommandOf(const FieldEntity& entity)
{
    switch (entity.kind) {
    case EntityKind::Player:
        return kPlayerSceneCommand;
    case EntityKind::Referee:
        return kOfficialSceneCommand;
    default:
        return kStaffSceneCommand;
    }
}

// Looks at the first command of the script alone, and masks it so that bits outside the opcode do
// not matter.
bool OnSceneCommand(const FieldEntity& entity)
{
    const AssignmentCommand* script = entity.Script();
    return script != nullptr && (script[0].Opcode() & kAssignOpcodeMask) == SceneCommandOf(entity);
}

bool EitherSideControlled()
{
    return PctlSideController(0) != kNoController || PctlSideController(1) != kNoController;
}

bool IsTeamOrOpponentCode(uint32_t code)
{
    // The ranges cover the codes that end in a digit. TMKS and TMOS lie outside them, so their
    // places are filled in the first casting pass.
    return (code >= Code("TMK0"_cc) && code <= Code("TMK9"_cc)) || (code >= Code("TMO0"_cc) && code <= Code("TMO9"_cc));
}

// True for someone already in this request or marked as cast by a recorded scene. A person who was
// only tried as a lead may still be cast as a member.
bool AlreadyCast(const SceneRequest& request, uint32_t handle)
{
    if (std::ranges::find(request.members, handle) != request.members.end())
        return true;
    const FieldEntity* entity = EntityFromHandle(handle);
    return entity != nullptr && KeyOf(*entity) == kSceneKeyCast;
}

// The result is squared, so it must be compared with a squared radius such as kNearbySq.
float DistanceSq(const FieldEntity& entity, float x, float y)
{
    const float dx = entity.position.x - x;
    const float dy = entity.position.y - y;
    return dx * dx + dy * dy;
}

/// A lead in post-play who stands beyond a sideline and looks out of the field would play his scene off it.
bool FacesOutBeyondSideline(const FieldEntity& lead)
{
    if (CurrentPlayPhase() != PlayPhase::PostPlay || std::fabs(lead.position.x) <= kSideline)
        return false;
    // Heading 0 leads outward on the positive side and a half turn on the negative one. At x = 30
    // a lead with heading 0 faces out, while one turned by a half turn looks back at the field.
    const core::Angle out = lead.position.x > 0 ? 0 : core::kHalfTurn;
    return core::AngleDistance(lead.heading, out) < core::kQuarterTurn;
}

// Before the game, casting does not ask that the lead hold the ball, and the ball check lets every
// member through.
bool CurrentBallFree()
{
    return CurrentPlayPhase() == PlayPhase::PreGame;
}

}  // namespace

bool SceneBlockRegister()
{
    // A second call changes nothing, so the state of a registered block survives it.
    if (s.block != nullptr)
        return true;
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, s.block, kSceneBlockTag);
    if (block == nullptr)
        return false;
    core::StateBlockSetCallbacks(*block,
                                 {.init = SceneBlockInit, .compareOrChecksum = ChecksumCallback<SceneBlock, SceneSum>});
    core::CommitStateBlock(*block);
    return true;
}

// Gives the table's ring functions their storage, so that the rings lie in the same block as the
// history.
SceneRecentRings& SceneRecent()
{
    return Scenes().recent;
}

void SetSceneHooks(const SceneHooks& hooks)
{
    // The whole set is replaced; a hook left null in the new set is switched off, even if it was
    // set before.
    s.hooks = hooks;
}

bool PersonCastWithProp(const FieldEntity& person, uint32_t prop)
{
    return s.hooks.castWithProp != nullptr && s.hooks.castWithProp(person.Handle(), prop);
}

bool ActorSlotBankReady(uint8_t slot)
{
    return ViewOf(slot).bankReady;
}

bool ActorSlotStep(uint8_t slot)
{
    return s.hooks.actorSlotStep != nullptr && s.hooks.actorSlotStep(slot);
}

bool ActorPoolHasRoom()
{
    // A missing hook means there is room, whereas for most other hooks a missing one means failure
    // or nothing done.
    return s.hooks.poolHasRoom == nullptr || s.hooks.poolHasRoom();
}

uint8_t ActorSlotStartInjury(const FieldPlayer&, uint16_t, uint16_t)
{
    return kNoSceneSlot;
}

void ActorSlotRelease(uint8_t slot)
{
    Release(slot);
}

void ActorSlotsReleaseAll()
{
    if (s.hooks.actorSlotsReleaseAll != nullptr)
        s.hooks.actorSlotsReleaseAll();
}

uint8_t ActorSlotStartInBuffer(const SceneRequest& request, std::span<std::byte> buffer)
{
    return s.hooks.actorSlotStartInBuffer != nullptr ? s.hooks.actorSlotStartInBuffer(request, buffer) : kNoSceneSlot;
}

void ActorSlotHand(uint8_t slot, const FieldEntity& person)
{
    if (slot != kNoSceneSlot && s.hooks.actorSlotHand != nullptr)
        s.hooks.actorSlotHand(slot, person.Handle());
}

void ActorSlotPlace(uint8_t slot, const SceneOrigin& origin)
{
    if (slot != kNoSceneSlot && s.hooks.actorSlotPlace != nullptr)
        s.hooks.actorSlotPlace(slot, origin);
}

// True only for a slot in use at stage 7; the state of an unused slot is not considered.
bool ActorSlotHolding(uint8_t slot)
{
    constexpr uint8_t kHoldStage = 7;
    const SceneSlotView view = ViewOf(slot);
    return view.inUse && view.state == kHoldStage;
}

uint32_t ActorSlotAnimSpan(uint8_t slot)
{
    return ViewOf(slot).animSpan;
}

bool ActorResourceLoad(uint8_t row)
{
    return s.hooks.actorResourceLoad != nullptr && s.hooks.actorResourceLoad(row);
}

void ActorResourceRelease(uint8_t row)
{
    if (s.hooks.actorResourceRelease != nullptr)
        s.hooks.actorResourceRelease(row);
}

void SceneFlagsSet(uint32_t bits)
{
    Scenes().flags |= bits;
}

void SceneFlagsClear(uint32_t bits)
{
    Scenes().flags &= ~bits;
}

uint32_t SceneFlags()
{
    return Scenes().flags;
}

std::array<SceneHistoryEntry, kSceneHistorySlots>& SceneHistory()
{
    return Scenes().history;
}

void SceneHistoryRelease()
{
    // The scenes are stepped only while the play's end runs, so one that the placing of the sides cut short would
    // keep its slot and its place in the arena once its entry is forgotten; the arena's room bars new scenes, and a
    // few such plays would end the scenes of the match. Each is given back with its entry.
    for (SceneHistoryEntry& entry : Scenes().history) {
        if (entry.active == 0)
            continue;
        const SceneSlotView view = ViewOf(entry.slot);
        // The slot may have passed to another scene since the entry was last looked at. Only one
        // that still matches in scene, row and lead is released, so that a newer scene is not cut
        // off.
        if (view.inUse && view.scene == entry.scene && view.resourceRow == entry.row && view.lead == entry.lead)
            Release(entry.slot);
        entry = {};
    }
}

// Makes everyone free to lead again and lets the conditions be computed anew for the next play.
// The scenes that the history holds are released first, while the entries still say which slots
// they occupy.
void SceneHistoryReset()
{
    SceneHistoryRelease();
    Scenes().history = {};
    Scenes().keys = {};
    SceneQueuesClear();
    // The huddle's bar on new scenes lasts until the next play begins.
    Scenes().flags &= ~(kSceneConditionsComputed | kSceneNoNewScenes);
    // This forgets the carrier's choice but keeps its slot numbers, so a scene still held there
    // can be found again or released later.
    CarrierSceneClear();
}

uint8_t SceneKeyOf(int32_t sceneIndex)
{
    return sceneIndex >= 0 && static_cast<size_t>(sceneIndex) < kSceneKeys
               ? Scenes().keys[static_cast<size_t>(sceneIndex)]
               : 0;
}

int32_t ScenesActive()
{
    // The number comes from the arena, not from the history, so it does not depend on whether a
    // scene was recorded.
    return static_cast<int32_t>(ArenaAllocations());
}

bool PlayerInScene(const FieldPlayer& player)
{
    return OnSceneCommand(player);
}

// Starts an official's signal straight from its number, with him as the only member. No table row
// is matched and no further casting is done here.
uint8_t SignalSceneStart(int32_t scene, const FieldEntity& official, bool mirrored)
{
    SceneRequest request;
    request.scene = scene;
    request.resourceRow = kSignalSceneRow;
    request.flags = mirrored ? kSceneMirrored : 0u;
    request.members[0] = official.Handle();
    return StartPooled(request);
}

int32_t SceneGroupListOf(const FieldEntity& entity)
{
    return SceneGroupListOfClip(entity, CurrentClipScript(entity));
}

int32_t SceneGroupListOfClip(const FieldEntity& entity, const anim::AnimScript* script)
{
    // A clip that sets a pose on its way carries the situation it leads to: a knock-down's clip picks the scenes of
    // the ground pose it ends in while he is still falling. A clip that only ends leaves it to his speed.
    anim::AnimCursor cursor{};
    int32_t list = -1;
    // The operand of the pose event is the situation. If it is not in the mapping, the list stays
    // at -1 and the speed decides at the end.
    if (script != nullptr && anim::AnimEventSeek(cursor, script, kPoseEvent)) {
        list = SituationList(anim::AnimCursorReadOperand(cursor));
    } else {
        // The failed search may have moved the cursor, so the second one starts from a fresh
        // cursor.
        cursor = {};
        const bool ends = script != nullptr && anim::AnimEventSeek(cursor, script, kAnimEndEvent);
        // Posture counts only when the script has neither event, or when there is no script. A
        // clip with an end event alone goes by speed.
        if (!ends)
            list = SituationList(entity.posture);
    }
    return list >= 0 ? list : SpeedList(entity);
}

// Fills `rows` with table indexes and returns how many there are, 0 when nothing fits. `current`
// is the row chosen earlier, or -1 for none. If it still matches among the pooled groups it is
// returned alone, which keeps a running choice from changing while it fits.
int32_t SceneChooseRows(const SceneConditions& conditions, std::array<int32_t, kSceneRowsMax>& rows,
                        FieldEntity& entity, int32_t current)
{
    // The lookup is in range because the list number is 0 to 11: a mapped pose gives 4 to 11 and
    // the speed gives 0 to 3.
    const GroupList& list = kGroupLists[static_cast<size_t>(SceneGroupListOf(entity))];
    MatchContext context{&entity, false};
    const SceneMatchCallbacks callbacks{RoleColumn, FilterRow, &context};
    int32_t count = 0;
    // Each group adds its rows after those already found, in whatever room is left.
    for (uint8_t g = 0; g < list.pooled && count < kSceneRowsMax; ++g)
        count +=
            EventRowsMatch(list.groups[g], conditions, std::span(rows).subspan(static_cast<size_t>(count)), callbacks);
    if (count > 0) {
        if (current >= 0 && std::find(rows.begin(), rows.begin() + count, current) != rows.begin() + count) {
            rows[0] = current;
            return 1;
        }
        return count;
    }
    // Past the pooled groups, the first group with a match wins alone, and `current` gets no
    // preference.
    for (uint8_t g = list.pooled; g < list.count; ++g) {
        count = EventRowsMatch(list.groups[g], conditions, rows, callbacks);
        if (count > 0)
            return count;
    }
    return 0;
}

// The last test of a row whose conditions hold. During the play it asks whether the people the
// scene needs are near; in other phases it asks whether the scene is already playing. In both
// cases a recently played scene is refused.
bool SceneRowFilter(FieldEntity& entity, int32_t row, bool singleRow)
{
    const SceneRow* scene = SceneRowAt(row);
    if (scene == nullptr)
        return false;
    // A scene already in a slot is not refused during the play, as CarrierSceneChoose looks for
    // just such a scene to take up again. Rows of kind 1 skip the check for people nearby.
    if (CurrentPlayPhase() == PlayPhase::DuringPlay) {
        if (scene->kind != 1 && !SceneNearbyCheck(entity, row))
            return false;
    } else if (!singleRow) {
        // A scene plays once at a time, whoever started it.
        const uint8_t resource = SceneRowResource(*scene);
        for (uint8_t slot = 0; slot < kMatchActorSlots; ++slot) {
            const SceneSlotView view = ViewOf(slot);
            if (view.inUse && view.scene == scene->scene && view.resourceRow == resource)
                return false;
        }
    }
    return !SceneRecentHas(SceneRowKind(*scene), scene->scene, SceneRowResource(*scene));
}

// Tells whether enough suitable people stand within 15 yards for the scene to be cast. It counts
// people but assigns nobody; the actual casting happens in ActorSlotCastMembers.
bool SceneNearbyCheck(FieldEntity& entity, int32_t row)
{
    const SceneRow* scene = SceneRowAt(row);
    if (scene == nullptr)
        return false;
    // The entity's own side is searched first, then the other one.
    std::array<uint8_t, 2> sides{entity.team, static_cast<uint8_t>(1 - (entity.team & 1))};
    if (scene->partnerRole != kNoPartnerRole && scene->kind != 1) {
        const uint32_t partner = SceneRoleCode(scene->partnerRole);
        bool found = false;
        for (size_t k = 0; k < sides.size() && !found; ++k)
            for (uint8_t i = 0; i < kPlayersPerSide && !found; ++i) {
                const FieldPlayer* other = PlayerRecordAt(sides[k], i);
                found = other != nullptr && other != &entity &&
                        DistanceSq(*other, entity.position.x, entity.position.y) < kNearbySq &&
                        RoleTest(*other, partner, &entity);
            }
        if (!found)
            return false;
    }
    // The people near the entity, counted once, are used up by the scene's further places.
    int32_t mates = 0;
    int32_t opponents = 0;
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* other = PlayerRecordAt(side, i);
            if (other == nullptr || other == &entity ||
                DistanceSq(*other, entity.position.x, entity.position.y) >= kNearbySq)
                continue;
            ++(other->team == entity.team ? mates : opponents);
        }
    // At most one skivor is counted, from the entity's own team. A scene with two such places
    // beyond its lead therefore fails.
    const StaffCharacter* skivor = StaffFindByRole(entity.team, kHeadSkivorRole);
    int32_t skivors =
        skivor != nullptr && DistanceSq(skivor->Entity(), entity.position.x, entity.position.y) < kNearbySq ? 1 : 0;
    const std::span<const SceneEntryView> entries = EntriesOf(*scene);
    // Place 0 is the lead himself, so counting starts at 1. With two mates near and three TMKS
    // places, the third finds the pool empty and the scene is refused.
    for (size_t e = 1; e < entries.size(); ++e) {
        const uint32_t role = entries[e].role;
        int32_t* pool = nullptr;
        if (role == Code("KCOA"_cc) || role == Code("OCOA"_cc))
            pool = &skivors;
        else if (role == Code("TMK0"_cc) || role == Code("TMKS"_cc))
            pool = &mates;
        else if (role == Code("TMOS"_cc))
            pool = &opponents;
        // A role outside the five named above has no pool and does not decide anything here.
        if (pool == nullptr)
            continue;
        if (*pool <= 0)
            return false;
        --*pool;
    }
    return true;
}

// Draws one row in three steps: preferred rows if there are any, otherwise in most cases the rows
// of kind 0, otherwise all. It returns -1 without a draw when count is 0 or less. With preferred
// rows it takes one number from the game stream, without them two, so changing the steps shifts
// all later results of that stream.
int32_t ScenePickRow(const std::array<int32_t, kSceneRowsMax>& rows, int32_t count)
{
    if (count <= 0)
        return -1;
    std::array<int32_t, kSceneRowsMax> pool{};
    int32_t pooled = 0;
    for (int32_t i = 0; i < count; ++i)
        if (const SceneRow* row = SceneRowAt(rows[static_cast<size_t>(i)]); row != nullptr && SceneRowPreferred(*row))
            pool[static_cast<size_t>(pooled++)] = rows[static_cast<size_t>(i)];
    if (pooled == 0) {
        const int32_t draw = core::RandomInRange(core::RandomStream::Game, 100);
        // Draws of 0 to 79 narrow the choice to kind 0, about 80 times in 100.
        if (draw < kPreferredShare)
            for (int32_t i = 0; i < count; ++i)
                if (const SceneRow* row = SceneRowAt(rows[static_cast<size_t>(i)]); row != nullptr && row->kind == 0)
                    pool[static_cast<size_t>(pooled++)] = rows[static_cast<size_t>(i)];
    }
    // Reached with an empty pool when the draw was 80 or more, or when no row has kind 0. It
    // ensures that the last draw has at least one row to choose from.
    if (pooled == 0) {
        std::copy_n(rows.begin(), count, pool.begin());
        pooled = count;
    }
    return pool[static_cast<size_t>(core::RandomInRange(core::RandomStream::Game, pooled))];
}

// Tests a single known row again with new conditions. It repeats the checks of EventRowsMatch and
// the filter, so a change to how a condition is judged there must be made here too.
bool SceneRowStillMatches(const SceneConditions& conditions, int32_t row, FieldEntity& lead)
{
    const SceneRow* scene = SceneRowAt(row);
    if (scene == nullptr)
        return false;
    MatchContext context{&lead, true};
    // The single-row form is needed because the scene usually sits in a slot already and would
    // otherwise refuse itself.
    if (!SceneRowFilter(lead, row, true))
        return false;
    for (size_t c = 0; c < kSceneConditions; ++c) {
        const uint16_t condition = scene->conditions[c];
        if (SceneConditionOperator(condition) == SceneOperator::Any)
            continue;
        const bool holds = c <= 1 ? RoleColumn(&context, static_cast<int32_t>(c), SceneConditionOperand(condition))
                                  : SceneConditionHolds(condition, conditions[c]);
        if (!holds)
            return false;
    }
    return true;
}

// Collects the handles of everyone who passes both role codes; a code of 0 passes anybody. The
// order is the players of side 0, those of side 1, the staff, then the officials. It matters,
// because casting a lead takes the first suitable one and casting a member keeps the earlier one
// at equal distance.
int32_t ActorCastCandidates(const FieldEntity* reference, std::array<uint32_t, kSceneCandidatesMax>& list,
                            uint32_t code, uint32_t code2)
{
    int32_t count = 0;
    const auto offer = [&](const FieldEntity& entity) {
        // Once the list is full, further people are dropped without notice, so those late in the
        // order are lost first.
        if (static_cast<size_t>(count) >= list.size())
            return;
        if ((code == 0 || RoleTest(entity, code, reference)) && (code2 == 0 || RoleTest(entity, code2, reference)))
            list[static_cast<size_t>(count++)] = entity.Handle();
    };
    // While the office runs, its scenes cast only the staff: the field's players and officials are not at hand.
    const StaffSceneHooks& staffHooks = StaffCurrentSceneHooks();
    const bool offField = staffHooks.officeRunning != nullptr && staffHooks.officeRunning();
    for (uint8_t side = 0; side < 2 && !offField; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            if (const FieldPlayer* player = PlayerRecordAt(side, i))
                offer(*player);
    if (const StaffRoster* roster = GetStaffRoster())
        for (int32_t i = 0; i < roster->Total(); ++i)
            if (const StaffCharacter* character = roster->MemberAt(i).first)
                offer(character->Entity());
    // Officials are offered only when each code is 0 or one of the three official codes; any other
    // role leaves them out without a test.
    const auto officialCode = [](uint32_t c) {
        return c == 0 || c == Code("REF2"_cc) || c == Code("REF3"_cc) || c == Code("REFS"_cc);
    };
    if (!offField && RefereesExist() && officialCode(code) && officialCode(code2))
        for (uint16_t i = 0; i < RefereeCount(); ++i)
            offer(RefereeAt(i));
    return count;
}

// Fills the request's members, beginning with the lead. A lead already set by the caller is kept
// without the ball and facing tests. Returns false when no lead or a further member can't be
// found.
bool ActorSlotCastLead(SceneRequest& request, uint32_t code)
{
    const float radius = (request.flags & kSceneWideCasting) != 0 ? kWideCastingRadius : kCastingRadius;
    const std::span<const SceneEntryView> entries = EntriesOf(request);
    if (request.members[0] == 0) {
        // The caller's code comes first, then the role of the scene's first place; if neither
        // exists, anyone will do.
        const uint32_t role = code != 0 ? code : (entries.empty() ? 0 : entries[0].role);
        // A ball at any place of the scene means that the lead himself must hold it, except before
        // the game.
        const bool needsBall = std::ranges::any_of(entries, [](const SceneEntryView& e) { return e.ball; });
        std::array<uint32_t, kSceneCandidatesMax> candidates{};
        const int32_t count = ActorCastCandidates(nullptr, candidates, role, 0);
        for (int32_t i = 0; i < count && request.members[0] == 0; ++i) {
            const FieldEntity* lead = EntityFromHandle(candidates[static_cast<size_t>(i)]);
            if (lead == nullptr || (needsBall && BallHeldBy(lead) == nullptr && !CurrentBallFree()) ||
                FacesOutBeyondSideline(*lead))
                continue;
            // The scene stands where its lead stands, so he always lies within the casting radius.
            request.members[0] = lead->Handle();
        }
        if (request.members[0] == 0)
            return false;
    }
    const FieldEntity* lead = EntityFromHandle(request.members[0]);
    return lead != nullptr && ActorSlotCastMembers(request, entries, *lead, radius);
}

// Fills each empty place after the lead with the nearest free candidate to where that place lies.
// On failure the members found so far stay in the request, so a caller should drop it.
bool ActorSlotCastMembers(SceneRequest& request, std::span<const SceneEntryView> entries, const FieldEntity& lead,
                          float radius)
{
    const size_t count = std::min(entries.size(), request.members.size());
    // Two passes: first the places whose code does not end in a digit after TMK or TMO, then the
    // numbered ones. The numbered places choose from the people the first pass left.
    for (const bool teamRoles : {false, true}) {
        for (size_t e = 1; e < count; ++e) {
            // Places the caller has filled are kept as they are.
            if (request.members[e] != 0 || IsTeamOrOpponentCode(entries[e].role) != teamRoles)
                continue;
            const float x = lead.position.x + entries[e].offsetY;
            const float y = lead.position.y + entries[e].offsetZ;
            std::array<uint32_t, kSceneCandidatesMax> candidates{};
            // The partner role narrows only place 1; for the others the second code is 0 and tests
            // nothing.
            const int32_t found =
                ActorCastCandidates(&lead, candidates, entries[e].role, e == 1 ? request.partnerRole : 0);
            uint32_t best = 0;
            float bestSq = 0;
            for (int32_t i = 0; i < found; ++i) {
                const uint32_t handle = candidates[static_cast<size_t>(i)];
                const FieldEntity* candidate = EntityFromHandle(handle);
                if (candidate == nullptr || AlreadyCast(request, handle))
                    continue;
                const float dSq = DistanceSq(*candidate, x, y);
                // Officials are accepted from any distance, while others must lie inside the
                // radius. Both still compete on distance.
                const bool inReach = dSq < radius * radius || candidate->kind == EntityKind::Referee;
                // The strict comparison keeps the earlier candidate when two are equally far. A
                // handle of 0 stands for nobody yet.
                if (inReach && (best == 0 || dSq < bestSq)) {
                    best = handle;
                    bestSq = dSq;
                }
            }
            if (best == 0)
                return false;
            request.members[e] = best;
        }
    }
    return true;
}

// Replaces each cast official who is held by another slot or fails the REFS role. Members who are
// not officials stay as they are. If no replacement is found it returns false, and swaps already
// made remain in the request.
bool ActorSlotSwapOfficials(SceneRequest& request)
{
    constexpr uint32_t kRefereeRole = Code("REFS"_cc);
    const auto usable = [&](FieldEntity& official) {
        const bool heldElsewhere =
            s.hooks.castInOtherSlot != nullptr && s.hooks.castInOtherSlot(official.Handle(), request.slot);
        return !heldElsewhere && RoleTestOfficial(official, kRefereeRole);
    };
    // The handle is taken by reference, so a replacement goes into the same place of the cast.
    for (uint32_t& handle : request.members) {
        FieldEntity* member = EntityFromHandle(handle);
        if (member == nullptr || member->kind != EntityKind::Referee || usable(*member))
            continue;
        uint32_t replacement = 0;
        // Only the first five officials stand in for one another in a scene.
        constexpr uint16_t kSceneOfficials = 5;
        const uint16_t officials = std::min(RefereeCount(), kSceneOfficials);
        for (uint16_t i = 0; i < officials && replacement == 0; ++i) {
            RefereeRecord& official = RefereeAt(i);
            // Checking the request too keeps one official from filling two places; a replacement
            // written earlier in this loop is already seen.
            if (usable(official) && !AlreadyCast(request, official.Handle()))
                replacement = official.Handle();
        }
        if (replacement == 0)
            return false;
        handle = replacement;
    }
    return true;
}

// Returns false and flags the request when the player injured in this play is among its members.
// It applies only in a running game and to resource rows 3 and 4; other requests pass.
bool ActorSlotInjuryCheck(SceneRequest& request)
{
    if (!franchise::IsInGameRunning() || (request.resourceRow != kSceneRowA && request.resourceRow != kSceneRowB))
        return true;
    const FieldPlayer* injured = InjuredPlayerThisPlay();
    if (injured == nullptr || std::ranges::find(request.members, injured->Handle()) == request.members.end())
        return true;
    request.flags |= kSceneInjuredCast;
    return false;
}

// Returns false when a place with the ball is filled by someone who does not hold it. An empty
// place passes, as does any cast before the game or without a ball.
bool ActorSlotBallCheck(const SceneRequest& request, std::span<const SceneEntryView> entries)
{
    if (!franchise::IsInGameRunning() || CurrentBall() == nullptr || CurrentBallFree())
        return true;
    const size_t count = std::min(entries.size(), request.members.size());
    for (size_t e = 0; e < count; ++e) {
        const FieldEntity* member = EntityFromHandle(request.members[e]);
        if (entries[e].ball && member != nullptr && BallHeldBy(member) == nullptr)
            return false;
    }
    return true;
}

// Settles the ball as a scene takes over its members. If no place has a ball, a member who holds
// one drops it; otherwise the players are given the carrying arm that the scene's first place asks
// for.
void ActorSlotHandOffBall(const SceneRequest& request, std::span<const SceneEntryView> entries)
{
    if (!franchise::IsInGameRunning() || CurrentBall() == nullptr)
        return;
    const bool ballPlace = std::ranges::any_of(entries, [](const SceneEntryView& e) { return e.ball; });
    const uint8_t arm = !entries.empty() && entries[0].oppositeSide ? 2 : 1;
    for (const uint32_t handle : request.members) {
        FieldEntity* member = EntityFromHandle(handle);
        if (member == nullptr)
            continue;
        BallRecord* ball = BallHeldBy(member);
        if (!ballPlace) {
            if (ball == nullptr)
                continue;
            // The release comes first, because the speed below is judged from the velocity the
            // ball has afterwards.
            BallReleaseToState(*ball, kBallLoose, 0);
            // A dropped ball keeps its way at no less than the least speed; one from a still hand rolls off along
            // his facing.
            const float speed = std::hypot(ball->velocity.x, ball->velocity.y);
            // Both components get the same factor, which keeps the direction. A speed of 0.0019 is
            // multiplied by 5 to reach 0.0095.
            if (speed > 0 && speed < kLeastDropSpeed) {
                ball->velocity.x *= kLeastDropSpeed / speed;
                ball->velocity.y *= kLeastDropSpeed / speed;
            } else if (speed <= 0) {
                const core::SinCos along = core::AngleSinCos(member->heading);
                ball->velocity.x = along.cos * kLeastDropSpeed;
                ball->velocity.y = along.sin * kLeastDropSpeed;
            }
            continue;
        }
        if (ball == nullptr && CurrentBallFree())
            continue;
        if (FieldPlayer* player = AsPlayer(member))
            PlayerSetCarryArm(*player, arm);
    }
}

// Tells whether a person may lead a new scene now. It must be after the play, or in play call
// while someone controls a side. He must not be in a scene or marked by an earlier try, no penalty
// or pending injury removal may exist, and new scenes must not be barred.
bool SceneEntityEligible(FieldEntity& entity)
{
    if (pending::PracticeDrillActive() || OnSceneCommand(entity))
        return false;
    const PlayPhase phase = CurrentPlayPhase();
    if (phase != PlayPhase::PostPlay && !(phase == PlayPhase::PlayCall && EitherSideControlled()))
        return false;
    if (InjuryTakeOffPending() || PenaltyCount() != 0)
        return false;
    return KeyOf(entity) == 0 && (Scenes().flags & kSceneNoNewScenes) == 0;
}

// Puts a started scene into the history, from where SceneUpdate steps it, and marks its whole cast
// so that they are not used again.
void SceneHistoryRecord(uint8_t slot, const SceneRequest& request, bool carrierScene)
{
    SceneHistoryEntry* entry = nullptr;
    // An active entry for the same slot is reused, so one slot does not get two entries. Only
    // without one is the first free entry taken.
    for (SceneHistoryEntry& e : Scenes().history)
        if (e.active != 0 && e.slot == slot)
            entry = &e;
    for (SceneHistoryEntry& e : Scenes().history)
        if (entry == nullptr && e.active == 0)
            entry = &e;
    if (entry == nullptr)
        return;
    const std::span<const SceneEntryView> entries = EntriesOf(request);
    *entry = {};
    entry->active = 1;
    entry->slot = slot;
    entry->lead = request.members[0];
    entry->scene = request.scene;
    entry->row = request.resourceRow;
    entry->situation = request.situation;
    entry->hasBall = std::ranges::any_of(entries, [](const SceneEntryView& e) { return e.ball; }) ? 1 : 0;
    entry->carrierScene = carrierScene ? 1 : 0;
    entry->preferredRow = (request.flags & kScenePreferredRow) != 0 ? 1 : 0;
    // Only the celebration bits of the request are carried over; SceneCelebrationClass adds the
    // get-up hold later.
    entry->flags = static_cast<uint16_t>(request.flags & kSceneCelebration);
    for (const uint32_t handle : request.members)
        if (const FieldEntity* member = EntityFromHandle(handle))
            KeyOf(*member) = kSceneKeyCast;
}

// Runs the whole path for one candidate, from the eligibility test to the history record, and
// returns true only when a scene has started.
bool SceneTryEntity(FieldEntity& entity, bool celebration)
{
    if (!SceneEntityEligible(entity))
        return false;
    // The conditions are computed once and shared by every candidate until SceneHistoryReset
    // clears the flag.
    if ((Scenes().flags & kSceneConditionsComputed) == 0) {
        SceneConditionsCompute(Scenes().conditions, false);
        Scenes().flags |= kSceneConditionsComputed;
    }
    std::array<int32_t, kSceneRowsMax> rows{};
    const int32_t count = SceneChooseRows(Scenes().conditions, rows, entity, -1);
    // Marking him as tried spares repeated searches with the same shared conditions, since the
    // eligibility test then refuses him.
    if (count == 0) {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay)
            KeyOf(entity) = kSceneKeyTried;
        return false;
    }
    const int32_t chosen = ScenePickRow(rows, count);
    // The pointer is not null: the row index has just come from the matcher, and SceneRowFilter
    // refuses missing rows.
    const SceneRow& row = *SceneRowAt(chosen);
    SceneRequest request;
    request.scene = row.scene;
    request.resourceRow = SceneRowResource(row);
    if (request.resourceRow != kSceneRowB)
        request.flags |= kSceneMovesMembers;
    if (celebration)
        request.flags |= kSceneCelebrationFlag;
    if (SceneRowPreferred(row))
        request.flags |= kScenePreferredRow;
    request.situation = static_cast<uint8_t>(row.situation);
    request.situation2 = static_cast<uint8_t>(row.situation2);
    request.castingGroup = SceneRowKind(row);
    request.members[0] = entity.Handle();
    // Only rows of kind 0 pass on a partner role; otherwise place 1 is cast by its own role alone.
    if (row.kind == 0 && row.partnerRole != kNoPartnerRole && row.partnerRole != kNoPartnerRoleAlt)
        request.partnerRole = SceneRoleCode(row.partnerRole);
    if (!ActorSlotCastLead(request, 0)) {
        KeyOf(entity) = kSceneKeyTried;
        return false;
    }
    const uint8_t slot = StartPooled(request);
    // His key stays 0 here, unlike after a failed cast. SceneUpdate puts him back in a queue, so
    // he can be tried again once a slot can be had.
    if (slot == kNoSceneSlot)
        return false;
    SceneHistoryRecord(slot, request, false);
    return true;
}

// Starts at most one new scene a call, then steps the recorded ones. A candidate who got no scene
// goes into the second queue.
void SceneUpdate()
{
    int32_t flag = 0;
    if (FieldEntity* candidate = SceneCandidateNext(flag); candidate != nullptr)
        if (!SceneTryEntity(*candidate, flag == 1))
            (void)SceneQueueAddB(*candidate);
    for (SceneHistoryEntry& entry : Scenes().history) {
        if (entry.active == 0)
            continue;
        const SceneSlotView view = ViewOf(entry.slot);
        // An entry stays only while its slot plays the same scene for the same lead.
        if (!view.inUse || view.scene != entry.scene || view.resourceRow != entry.row || view.lead != entry.lead) {
            entry = {};
            continue;
        }
        // The state and span are copied so that SceneCelebrationWorth can judge the entry without
        // asking the slot.
        entry.slotState = view.state;
        entry.animSpan = view.animSpan;
        // While new scenes are barred, a scene that has not reached the playing state waits
        // unstepped; those already playing run on to their end.
        if (view.state != kSlotPlaying && (Scenes().flags & kSceneNoNewScenes) != 0)
            continue;
        // A step that returns false ends the scene, and its slot and history entry are given up
        // together.
        if (s.hooks.actorSlotStep == nullptr || !s.hooks.actorSlotStep(entry.slot)) {
            Release(entry.slot);
            entry = {};
        }
    }
}

namespace {

// Compares scene and resource row only. The lead is not compared, so a slot also counts when its
// scene was started for an earlier ball holder.
bool CarrierSlotPlays(uint8_t slot, int32_t scene, uint8_t resourceRow)
{
    if (slot == kNoSceneSlot)
        return false;
    const SceneSlotView view = ViewOf(slot);
    return view.inUse && view.scene == scene && view.resourceRow == resourceRow;
}

// Chooses a scene for the present ball holder and stores the choice only; CarrierSceneKeep does
// the starting. Without a holder or a matching row the earlier choice stays.
void CarrierSceneChoose()
{
    CarrierScene& c = Scenes().carrier;
    FieldEntity* lead = CurrentBallHolder();
    if (lead == nullptr)
        return;
    SceneConditionsCompute(c.conditions, c.computed);
    c.computed = true;
    std::array<int32_t, kSceneRowsMax> rows{};
    const int32_t count = SceneChooseRows(c.conditions, rows, *lead, c.eventRow);
    if (count == 0)
        return;
    // The earlier row still fits and is still chosen, so nothing needs to be reset.
    if (count == 1 && rows[0] == c.eventRow && c.state == 0)
        return;
    // A matching row whose scene already sits in one of the two slots is preferred over a draw,
    // which saves starting another one.
    int32_t chosen = -1;
    for (int32_t i = 0; i < count && chosen < 0; ++i) {
        const SceneRow& row = *SceneRowAt(rows[static_cast<size_t>(i)]);
        for (const uint8_t slot : c.slots)
            if (CarrierSlotPlays(slot, row.scene, SceneRowResource(row)))
                chosen = rows[static_cast<size_t>(i)];
    }
    if (chosen < 0)
        chosen = ScenePickRow(rows, count);
    const SceneRow& row = *SceneRowAt(chosen);
    c.state = 0;
    c.started = false;
    c.scene = row.scene;
    c.resourceRow = SceneRowResource(row);
    c.eventRow = chosen;
}

// Starts the chosen scene with the ball holder as its only member set here. If no slot can be had,
// slots[0] stays empty and a later CarrierSceneKeep tries again.
void CarrierSceneStart()
{
    CarrierScene& c = Scenes().carrier;
    const FieldEntity* lead = CurrentBallHolder();
    const SceneRow* row = SceneRowAt(c.eventRow);
    if (lead == nullptr || row == nullptr)
        return;
    SceneRequest request;
    request.scene = c.scene;
    request.resourceRow = c.resourceRow;
    request.flags = kSceneBallCarrier | (SceneRowPreferred(*row) ? kScenePreferredRow : 0u);
    request.situation = static_cast<uint8_t>(row->situation);
    request.situation2 = static_cast<uint8_t>(row->situation2);
    request.castingGroup = SceneRowKind(*row);
    request.members[0] = lead->Handle();
    const uint8_t slot = StartPooled(request);
    if (slot == kNoSceneSlot)
        return;
    c.slots[0] = slot;
    c.startedSlot = slot;
}

// Makes sure the chosen scene sits in a slot. If it does not, this either makes room or starts it,
// but not both in one call.
void CarrierSceneKeep()
{
    CarrierScene& c = Scenes().carrier;
    if (c.state != 0)
        return;
    for (const uint8_t slot : c.slots)
        if (CarrierSlotPlays(slot, c.scene, c.resourceRow)) {
            c.started = true;
            return;
        }
    // With two or more arena allocations nothing is started. One of the carrier's slots is
    // released if its bank is ready, and a later call makes the start; a slot whose bank is not
    // ready is left alone.
    if (ArenaAllocations() >= kCarrierArenaRoom) {
        for (uint8_t& slot : c.slots) {
            if (slot == kNoSceneSlot || !ViewOf(slot).inUse || !ViewOf(slot).bankReady)
                continue;
            Release(slot);
            slot = kNoSceneSlot;
            return;
        }
        return;
    }
    // The current slot becomes the previous one, so its scene can still be taken up again or
    // released for room.
    c.slots[1] = c.slots[0];
    c.slots[0] = kNoSceneSlot;
    CarrierSceneStart();
}

}  // namespace

void CarrierSceneUpdate()
{
    const PlayPhase phase = CurrentPlayPhase();
    if (phase == PlayPhase::DuringPlay) {
        if (franchise::IsOnlineMatchMode() || pending::PracticeDrillActive())
            return;
        // The old count is tested, so a choice is made on frames 0, 11, 22 and so on. Clearing the
        // carrier's scene sets the count to 0 and makes the next frame choose at once.
        if (Scenes().carrier.frames++ % kCarrierChooseEvery == 0)
            CarrierSceneChoose();
        CarrierSceneKeep();
        return;
    }
    // After the play the choice must survive, because CarrierScenePlayEnd still needs it.
    if (phase == PlayPhase::PostPlay || phase == PlayPhase::PlayCall)
        return;
    if (Scenes().carrier.state == 0)
        CarrierSceneClear();
}

// Decides at the end of a play what becomes of the scene prepared for the ball holder. If its row
// still fits, the scene goes into the history and SceneUpdate steps it from then on; if not, its
// slot is given up.
void CarrierScenePlayEnd()
{
    // The copy is needed because clearing also forgets the started slot and the choice.
    const CarrierScene selection = Scenes().carrier;
    CarrierSceneClear();
    const uint8_t slot = selection.startedSlot;
    if (slot == kNoSceneSlot || !ViewOf(slot).inUse)
        return;
    FieldEntity* lead = EntityFromHandle(ViewOf(slot).lead);
    // The conditions are computed fresh, since those in the selection describe a moment before the
    // play ended.
    SceneConditions post{};
    SceneConditionsCompute(post, false);
    if (selection.state == 0 && lead != nullptr && SceneRowStillMatches(post, selection.eventRow, *lead)) {
        const SceneRow& row = *SceneRowAt(selection.eventRow);
        uint32_t flags = kSceneCelebrationFlag;
        // Members are moved for resource row 3, and for row 4 only when the situation is 0.
        if (selection.resourceRow == kSceneRowA || row.situation == 0)
            flags |= kSceneMovesMembers;
        if (s.hooks.actorSlotSetFlags != nullptr)
            s.hooks.actorSlotSetFlags(slot, flags);
        SceneRequest request;
        request.scene = selection.scene;
        request.resourceRow = selection.resourceRow;
        request.flags = flags;
        request.situation = static_cast<uint8_t>(row.situation);
        request.members[0] = lead->Handle();
        SceneHistoryRecord(slot, request, true);
        return;
    }
    // A slot whose bank is ready is released at once. One that isn't ready is not released here
    // but flagged to end before it starts.
    if (ViewOf(slot).bankReady)
        Release(slot);
    else if (s.hooks.actorSlotSetFlags != nullptr)
        s.hooks.actorSlotSetFlags(slot, kSceneEndBeforeStart);
}

// Forgets the choice and the started slot but keeps the two slot numbers. Without them
// CarrierSceneKeep could no longer release the scenes that still hold room in the arena.
void CarrierSceneClear()
{
    const std::array<uint8_t, 2> slots = Scenes().carrier.slots;
    Scenes().carrier = {};
    Scenes().carrier.slots = slots;
}

uint8_t CelebrationClassOfSituation(uint8_t situation)
{
    constexpr std::array<uint8_t, 12> kClass = {8, 8, 8, 8, 9, 2, 3, 4, 5, 6, 7, 10};
    // Situations 0 to 3 give class 8, situation 4 gives 9 and situation 5 gives 2. From 12 on the
    // result is 0, which is also what a player without a scene gets.
    return situation < kClass.size() ? kClass[situation] : 0;
}

// Asking has an effect: the scene the player leads is marked as held for his get-up, and
// SceneEntityEnd takes the mark off. The ball flag is set to 0 before the search, so it is valid
// even when he leads none.
uint8_t SceneCelebrationClass(FieldEntity& player, uint8_t& ballFlag)
{
    ballFlag = 0;
    SceneHistoryEntry* entry = LedBy(player);
    if (entry == nullptr)
        return 0;
    ballFlag = entry->hasBall;
    entry->flags |= kSceneHeldForGetUp;
    return CelebrationClassOfSituation(entry->situation);
}

// Ends an entity's part in the scene he leads and queues his get-up if he is a player. With `keep`
// the slot goes on and the entity is flagged as held; without it the slot is released.
void SceneEntityEnd(FieldEntity& entity, bool keep)
{
    FieldPlayer* player = AsPlayer(&entity);
    SceneHistoryEntry* entry = LedBy(entity);
    if (entry == nullptr) {
        // Someone who leads no scene still needs a get-up, unless he is already moving on.
        if (player != nullptr && entity.posture != kPoseMovingOn)
            QueueGetUp(*player, kGetUpReplaceHead);
        return;
    }
    entry->flags &= static_cast<uint16_t>(~kSceneHeldForGetUp);
    if (keep) {
        if (entity.posture == kPoseMovingOn)
            return;
        entity.flags |= kEntitySceneHold;
    } else {
        // The entry itself stays active here; it is cleared when SceneUpdate finds that the slot
        // no longer plays this scene.
        Release(entry->slot);
    }
    if (player != nullptr)
        QueueGetUp(*player, kGetUpReplace);
}

// The first celebration entry that is not passed over decides, and later ones are not looked at.
// It gives true only if it is neither a carrier's scene nor from a preferred row, and at least 301
// frames have passed since the play. Without such an entry the result is true.
bool SceneCelebrationWorth()
{
    for (const SceneHistoryEntry& entry : Scenes().history) {
        if (entry.active == 0 || (entry.flags & kSceneCelebration) == 0)
            continue;
        // A celebration already playing with a span under 20 frames is too short to decide; a span
        // of exactly 20 counts.
        if (entry.slotState == kSlotPlaying && entry.animSpan < kShortSceneFrames)
            continue;
        return entry.carrierScene == 0 && entry.preferredRow == 0 && PostPlayElapsed() >= kCelebrationPostPlayFrames;
    }
    return true;
}

}  // namespace match
