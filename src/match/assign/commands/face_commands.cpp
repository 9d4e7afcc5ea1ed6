/*
 * Runs two commands of a person's assignment script: turning to a heading, and playing a scene's
 * animation together with the prop it puts in his hand. A start routine reads the operand bytes of
 * the head command into the person's work state, and the update routine works from that state on
 * later calls until it answers 1. The turn goes by steering requests, with a turn animation when
 * the angle is wide. The scripted animation reaches its actor slot through one shared set of
 * hooks, which must be bound first, as an unbound hook answers like a missing slot. Each update
 * moves the prop before it advances the time, and a ball let go is passed to another actor of the
 * slot or falls loose.
 */
#include "match/assign/commands/face_commands.h"

#include "anim/layers.h"
#include "core/four_cc.h"
#include "core/math/angle.h"
#include "core/math/quaternion.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/setup/props.h"
#include "match/world/ball/ball.h"
#include "pending/match_people.h"

#include <cmath>

namespace match {
namespace {

constexpr uint32_t kFlagAnimEnded = 0x4;
constexpr uint32_t kFlagFaced = 1u << 18;
constexpr core::Angle kTenDegrees = 466033;
constexpr uint16_t kAnimTurn = 100;
constexpr uint8_t kModeTurnInPlace = 3;
constexpr uint8_t kModeTurnAway = 6;
constexpr uint8_t kModeTurnNear = 7;

void Aim(FieldEntity& person, uint8_t mode, core::Angle heading, float speed)
{
    // The same heading goes in for both angle arguments, so the request never asks for two
    // different directions.
    RequestSteer(person, mode, heading, heading, speed);
}

/// Whether the person stands away from the ball spot, where a turn may take a step.
bool AwayFromSpot(const FieldEntity& person, uint8_t b2)
{
    // With a zero operand byte or a down of 0 the spot is not consulted, and the person counts as
    // away from it.
    if (b2 == 0 || ScrimDown() == 0)
        return true;
    const FieldPoint spot = ScrimBallSpot();
    const float along = std::fabs(person.position.y - spot.y);
    // The offense's own players get a wider band along the field. At 2.5 along and 4 across from
    // the spot, an offense player is near it (2.5 is within 3), while a defender or an official is
    // away (2.5 exceeds 2).
    const float limit = person.kind == EntityKind::Player && person.team == ScrimOffenseSide() ? 3.0f : 2.0f;
    return along > limit || std::fabs(person.position.x - spot.x) > 6.0f;
}

}  // namespace

// Answers 1 when there is nothing to turn, else 0 with a steering request made and the work state
// set for FaceUpdate. The turn goes one of two ways: under ten degrees by steering alone, from ten
// degrees up with the turn animation as well.
uint8_t FaceStart(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    const AssignmentCommand& command = entity.script[0];
    FaceState& face = person.work.face;
    face.targetHeading = OperandHeading(command.bytes[1]);
    // A zero operand stands for a turn value of 1.0 and not for no turn at all; other values are
    // read as tenths.
    face.turnValue = command.bytes[3] == 0 ? 1.0f : OperandTenths(command.bytes[3]);
    // Kept in the state because FaceUpdate chooses the steering mode by it again and does not
    // measure the distance anew.
    face.awayFromSpot = AwayFromSpot(person, command.bytes[2]) ? 1 : 0;
    if (core::AngleDistance(person.heading, face.targetHeading) < kTenDegrees) {
        // Being within ten degrees is not enough to finish at once: without the faced flag the
        // small remainder is still steered out in place.
        if ((person.flags & kFlagFaced) != 0)
            return 1;
        Aim(person, kModeTurnInPlace, face.targetHeading, 0.0f);
        face.turningByAnimation = 0;
        return 0;
    }
    Aim(person, face.awayFromSpot != 0 ? kModeTurnAway : kModeTurnNear, face.targetHeading, face.turnValue);
    // Cleared before the turn is queued. An end flag left by an earlier animation would make the
    // first FaceUpdate take this turn for finished and drop to turning in place.
    person.flags &= ~kFlagAnimEnded;
    if (anim::AnimLayers* layers = person.Layers(); layers != nullptr && person.TrackList() != nullptr)
        // Queuing cannot fail (it always answers 0); a clip missing from the banks fails their load.
        (void)anim::AnimLayersPlay(*layers, *person.TrackList(), person.Tracks(), kAnimTurn, 1.0f, &person);
    face.turningByAnimation = 1;
    person.flags &= ~kFlagFaced;
    return 0;
}

// Only players are followed until they face the target. The others finish at the first update and
// keep the request that FaceStart made.
uint8_t FaceUpdate(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    if (person.kind != EntityKind::Player)
        return 1;
    FaceState& face = person.work.face;
    person.flags &= ~kFlagFaced;
    // A person under user control gives the turn up, since the requests below would work against
    // the user's steering.
    if ((person.flags & kEntityUserSteered) != 0)
        return 1;
    if (face.turningByAnimation == 0) {
        // The masked angles must match exactly, so two headings that differ only by bits outside
        // the mask, such as whole turns, count as equal. The ten degrees of FaceStart play no part
        // here.
        if ((person.heading & core::kAngleMask) == (face.targetHeading & core::kAngleMask))
            return 1;
        Aim(person, kModeTurnInPlace, face.targetHeading, 0.0f);
    } else if ((person.flags & kFlagAnimEnded) != 0) {
        // The animation has ended but may not have landed on the heading. The command goes over to
        // turning in place, and a later update finishes it through the exact comparison above.
        person.flags &= ~(kFlagAnimEnded | kFlagFaced);
        face.turningByAnimation = 0;
        Aim(person, kModeTurnInPlace, face.targetHeading, 0.0f);
    } else {
        Aim(person, face.awayFromSpot != 0 ? kModeTurnAway : kModeTurnNear, face.targetHeading, 1.0f);
    }
    return 0;
}

// ---- What the others read of a scripted actor animation.

namespace {

constexpr uint8_t kOpPlayerScripted = 50;
constexpr uint8_t kOpRefereeScripted = 17;
constexpr uint8_t kOpStaffScripted = 3;

uint8_t HeadOpcode(const FieldEntity& entity)
{
    // A person without a script answers 0, which matches none of the scripted opcodes above.
    const AssignmentCommand* script = entity.Script();
    return script != nullptr ? script[0].Opcode() : 0;
}

}  // namespace

// ---- The scripted actor animation.

namespace {

using namespace core::literals;

constexpr uint16_t kFigureScripted = 0x80;
constexpr uint16_t kFigureSceneAnimation = 0x1000;
constexpr uint16_t kFigureScriptedAnimated = 0x10;
constexpr uint32_t kFlagAnimStarted = 0x1000;
constexpr uint32_t kFlagPosed = 0x800;
constexpr uint32_t kSlotMirrored = 0x2;
constexpr uint32_t kSlotStopsOthers = 0x4;
constexpr uint32_t kSceneKeepsPose = 0x40;
constexpr uint32_t kBallAttached = 1u << 18;
constexpr uint16_t kAnimScene = 10;
constexpr uint16_t kAnimStand = 74;
constexpr uint16_t kAnimStaffStand = 24;
constexpr uint16_t kAnimUpperBody = 0;
// Both anchor bits together, so that mirroring can clear the pair before it writes them back
// swapped.
constexpr uint8_t kTrackAnchors = anim::kTrackAnchorA | anim::kTrackAnchorB;
constexpr uint8_t kRowNoMirror1 = 3;
constexpr uint8_t kRowNoMirror2 = 5;
constexpr uint8_t kRowMenus = 2;
constexpr int32_t kBallLoose = 3;
constexpr int32_t kPropPlaced = 3;
constexpr int32_t kPropHeld = 1;
/// The animation system's ticks in one of its frames, in which the props' attach windows are given.
constexpr float kAnimTicksPerFrame = 2.0f;
/// The pose states of the end-pose codes 4 to 11.
constexpr std::array<uint8_t, 8> kEndPoses = {9, 2, 3, 4, 5, 6, 7, 10};

// One set for the whole module, with all members null until ScriptedAnimSetSlotHooks copies a set
// in. The helpers below test their member before each call.
ScriptedSlotHooks slotHooks;

// Empty both for an unbound hook and for a slot the keeper does not have. Callers fetch the view
// anew at each step, so flags written through setFlags can reach later steps.
std::optional<ScriptedSlotView> SlotGet(uint8_t slot)
{
    return slotHooks.actorSlotGet != nullptr ? slotHooks.actorSlotGet(slot) : std::nullopt;
}

std::optional<ScriptedSlotEntry> SlotEntry(uint8_t slot, uint8_t entry, const FieldEntity* person)
{
    return slotHooks.entry != nullptr ? slotHooks.entry(slot, entry, person) : std::nullopt;
}

uint32_t Holding(uint8_t slot, uint8_t entry)
{
    // Without the hook nothing counts as held, so the release branch of ScriptedAnimProps does not
    // run.
    return slotHooks.holding != nullptr ? slotHooks.holding(slot, entry) : 0;
}

void SetHolding(uint8_t slot, uint8_t entry, uint32_t flag)
{
    if (slotHooks.setHolding != nullptr)
        slotHooks.setHolding(slot, entry, flag);
}

uint32_t KeptProp(uint8_t slot, uint8_t entry)
{
    return slotHooks.keptProp != nullptr ? slotHooks.keptProp(slot, entry) : 0;
}

void KeepProp(uint8_t slot, uint8_t entry, uint32_t prop)
{
    if (slotHooks.keepProp != nullptr)
        slotHooks.keepProp(slot, entry, prop);
}

void SetFigureFlags(FieldEntity& person, uint16_t bits, bool on)
{
    if (pending::SceneFigure* figure = pending::FigureAt(person.figure))
        figure->flags = on ? static_cast<uint16_t>(figure->flags | bits) : static_cast<uint16_t>(figure->flags & ~bits);
}

// Does nothing for a person who lacks animation layers or a track list, so callers need not test
// for them.
void PlayBody(FieldEntity& person, uint16_t animation)
{
    anim::AnimLayers* layers = person.Layers();
    anim::AnimTrackList* list = person.TrackList();
    if (layers != nullptr && list != nullptr)
        // Queuing cannot fail (it always answers 0); a clip missing from the banks fails their load.
        (void)anim::AnimLayersPlay(*layers, *list, person.Tracks(), animation, 1.0f, &person);
}

void StopBody(FieldEntity& person)
{
    anim::AnimLayers* layers = person.Layers();
    anim::AnimTrackList* list = person.TrackList();
    if (layers != nullptr && list != nullptr)
        anim::AnimLayersStopAll(*layers, *list, person.Tracks(), &person);
}

/// The hand that holds an entry's prop: 1 when the slot's mirroring differs from a hand byte of 0, else 2.
uint8_t HoldingHand(const ScriptedSlotView& slot, const ScriptedSlotEntry& entry)
{
    // A hand byte of 0 gives 1 in a plain slot and 2 in a mirrored one; any other hand byte gives
    // 2 plain and 1 mirrored.
    return ((slot.flags & kSlotMirrored) != 0) != (entry.hand == 0) ? 1 : 2;
}

/// Players carry in the arm, the others in their figure.
void SetHand(FieldEntity& person, uint8_t hand)
{
    if (FieldPlayer* player = AsPlayer(&person)) {
        PlayerSetCarryArm(*player, hand);
    } else if (pending::SceneFigure* figure = pending::FigureAt(person.figure)) {
        figure->sideMarker = hand;
    }
}

bool InHand(const ScriptedSlotEntry& entry, float t)
{
    // Both ends count, and the time is in frames, not ticks. An entry left at its defaults, 0 to
    // -1, is an empty window and is never in hand.
    return t >= entry.attachFrom && t <= entry.attachTo;
}

bool IsPlacedProp(uint32_t prop)
{
    // These props are set down when they leave the hand and follow it while held. The ball is not
    // among them, as it has its own release path.
    const auto code = static_cast<core::FourCc>(prop);
    return code == "BUCK"_cc || code == "DRYE"_cc || code == "HELM"_cc || code == "SCRN"_cc || code == "TPHY"_cc;
}

/// The ball that the releasing actor let go goes to the last other actor whose entry holds a ball at that time;
/// with none, it falls loose.
void HandBallOver(uint8_t slotIndex, const ScriptedSlotView& slot, uint8_t from, BallRecord& ball, float t)
{
    std::optional<uint8_t> taker;
    std::optional<ScriptedSlotEntry> takerEntry;
    for (uint8_t e = 0; e < slot.entries; ++e) {
        if (e == from)
            continue;
        const std::optional<ScriptedSlotEntry> entry = SlotEntry(slotIndex, e, nullptr);
        if (entry && static_cast<core::FourCc>(entry->prop) == "BALL"_cc && InHand(*entry, t)) {
            // The loop runs on after a match, so a later entry replaces an earlier one: with
            // entries 1 and 3 both holding a ball at this time, entry 3 takes it.
            taker = e;
            takerEntry = entry;
        }
    }
    // A chosen entry may still have no person cast for it. The ball then falls loose just as if no
    // entry had wanted it.
    FieldEntity* actor = taker && slotHooks.actor != nullptr ? slotHooks.actor(slotIndex, *taker) : nullptr;
    if (actor == nullptr) {
        BallLooseToState(ball, kBallLoose, 0);
        return;
    }
    BallSetHolderRef(&ball, actor);
    SetHolding(slotIndex, *taker, 1);
    SetHand(*actor, HoldingHand(slot, *takerEntry));
    // Stored as index + 1 because 0 means no prop: ball 0 is kept as 1. ScriptedAnimProps takes
    // the 1 off again when this actor lets go.
    KeepProp(slotIndex, *taker, static_cast<uint32_t>(BallIndexOf(&ball)) + 1);
}

}  // namespace

void ScriptedAnimSetSlotHooks(const ScriptedSlotHooks& hooks)
{
    slotHooks = hooks;
}

// Answers 1 when the slot, the entry or its length is missing, else 0 with the scene animation
// queued. Time and duration are zeroed before those tests, so an early end leaves no values of an
// earlier command behind.
uint8_t ScriptedAnimStart(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    const AssignmentCommand& command = entity.script[0];
    ScriptedAnimState& state = person.work.scriptedAnim;
    state.slot = command.bytes[1];
    state.entry = command.bytes[2];
    state.hold = command.bytes[3];
    state.zero = 0;
    state.elapsed = 0.0f;
    state.duration = 0.0f;
    SetFigureFlags(person, kFigureScripted, true);
    if (FieldPlayer* player = AsPlayer(&person)) {
        PlayerClearPendingAction(*player, 0);
        RequestSteerMode(person, 0);
    } else {
        person.request.speed = 0.0f;
        RequestSteerMode(person, 0);
    }
    const std::optional<ScriptedSlotView> slot = SlotGet(state.slot);
    if (!slot)
        return 1;
    SetFigureFlags(person, kFigureSceneAnimation, true);
    const std::optional<ScriptedSlotEntry> entry = SlotEntry(state.slot, state.entry, &person);
    if (!entry || !entry->ticks)
        return 1;
    if (pending::SceneNeedsSettle(person))
        PlayerSettleAnimation(person);
    state.duration = *entry->ticks;
    (void)EntityResetAnimation(person);  // the same person, handed back for chaining
    // Runs before the scene animation is queued; stopping the body layers afterwards would stop
    // the new clip too.
    if ((slot->flags & kSlotStopsOthers) != 0)
        StopBody(person);
    PlayBody(person, kAnimScene);
    uint32_t flags = slot->flags;
    const bool ballScene = slotHooks.actorSlotFindProp != nullptr &&
                           slotHooks.actorSlotFindProp(state.slot, static_cast<uint32_t>("BALL"_cc));
    // A ball scene is fitted to the side that the person is marked with. With a looping clip a
    // player's carry arm is changed instead of the scene; otherwise the slot is mirrored, except
    // on the two excluded rows.
    if (ballScene && person.sideMarker == 1) {
        if (slot->loopingClip) {
            if (FieldPlayer* player = AsPlayer(&person))
                PlayerSetCarryArm(*player, 2);
        } else if (slot->resourceRow != kRowNoMirror1 && slot->resourceRow != kRowNoMirror2) {
            flags |= kSlotMirrored;
            // Written back to the slot as well as to the local copy: the copy mirrors the track
            // below, while HoldingHand reads the slot's own flags at later steps.
            if (slotHooks.setFlags != nullptr)
                slotHooks.setFlags(state.slot, flags);
        }
    }
    if ((flags & kSlotMirrored) != 0)
        for (anim::AnimTrack& track : person.Tracks())
            if (track.state == anim::TrackState::Active && track.animId == kAnimScene) {
                // Swaps the two anchor bits, which works only while anchor B's bit lies directly
                // above anchor A's. A track with A alone comes out with B alone, and one with both
                // or neither is unchanged.
                const auto swapped = static_cast<uint8_t>(((track.flags & anim::kTrackAnchorA) << 1) |
                                                          ((track.flags & anim::kTrackAnchorB) >> 1));
                // The exclusive-or toggles the mirrored bit, so a track that was already mirrored
                // comes out plain.
                track.flags = static_cast<uint8_t>(((track.flags & ~kTrackAnchors) | swapped) ^ anim::kTrackMirrored);
            }
    if (entry->upperBody != kNoUpperBodyAnim) {
        (void)EntityResetAnimation(person);  // the same person, handed back for chaining
        person.links[0] = entry->upperBodyLinks[0];
        person.links[1] = entry->upperBodyLinks[1];
        anim::AnimLayers* layers = person.SecondLayers();
        anim::AnimTrackList* list = person.SecondTrackList();
        if (layers != nullptr && list != nullptr)
            // Queuing cannot fail (it always answers 0); a clip missing from the banks fails their load.
            (void)anim::AnimLayersPlay(*layers, *list, person.SecondTracks(), kAnimUpperBody, 1.0f, &person);
    }
    SetFigureFlags(person, kFigureScriptedAnimated, true);
    // Cleared once everything is queued, so that a start or end flagged for an earlier animation
    // is not taken for one of this scene.
    person.flags &= ~(kFlagAnimStarted | kFlagAnimEnded);
    return 0;
}

uint8_t ScriptedAnimUpdate(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    ScriptedAnimState& state = person.work.scriptedAnim;
    const std::optional<ScriptedSlotView> slot = SlotGet(state.slot);
    if (!slot)
        return 0;
    if (!slot->propTable)
        return 1;
    // Called before the time advances, so the first update handles the props at tick 0. The
    // fraction of the elapsed time is cut off.
    ScriptedAnimProps(person, static_cast<int32_t>(state.elapsed));
    state.elapsed += MatchTimeStep();
    // With a duration of 30 and steps of 1, the thirtieth update brings the time to 30 and goes on
    // to the ending. A nonzero hold byte keeps the command going past that, while its time still
    // counts up.
    if (state.elapsed < state.duration || state.hold != 0)
        return 0;
    SetFigureFlags(person, kFigureSceneAnimation | kFigureScripted, false);
    if ((slot->sceneFlags & kSceneKeepsPose) != 0)
        return 1;
    FieldPlayer* player = AsPlayer(&person);
    if (player == nullptr) {
        StopBody(person);
        PlayBody(person, kAnimStaffStand);
        return 1;
    }
    const PlayPhase phase = CurrentPlayPhase();
    const bool afterPlay = phase == PlayPhase::PostPlay || phase == PlayPhase::PlayCall;
    if (afterPlay && slot->endPose >= 4 && slot->endPose <= 11) {
        // The range test above keeps the index within the eight poses: code 4 reads the first, 9,
        // and code 11 the last, 10.
        player->posture = kEndPoses[static_cast<size_t>(slot->endPose - 4)];
        player->flags |= kFlagPosed;
        player->flags &= ~kFlagAnimEnded;
        QueueGetUp(*player, 2);
        return 1;
    }
    // During a play the scene's layers are stopped before the stand is queued; after a play the
    // stand is queued on top of what still runs.
    if (!afterPlay)
        StopBody(person);
    PlayBody(person, kAnimStand);
    RequestSteer(person, 1, person.movementDirection, person.movementDirection, person.speed * 5.6422014f);
    return 1;
}

uint8_t ScriptedAnimInterrupt(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    pending::SetOnFieldDrawFilter(true);
    SetFigureFlags(person, kFigureScripted, false);
    const std::optional<ScriptedSlotView> slot = SlotGet(person.work.scriptedAnim.slot);
    // A slot on the menu row met outside the front end leaves here with 0, before a stand
    // animation or a steering request is given.
    if (slot && !StaffMainFrontEndRunning() && slot->resourceRow == kRowMenus)
        return 0;
    if (slot && (slot->sceneFlags & kSceneKeepsPose) != 0)
        return 1;
    if (FieldPlayer* player = AsPlayer(&person)) {
        PlayBody(person, kAnimStand);
        if (CurrentPlayPhase() == PlayPhase::PostPlay)
            (void)QueueAfterPlayReaction(*player, 1);  // a reaction that is not queued leaves him standing
        return 1;
    }
    PlayBody(person, kAnimStaffStand);
    RequestSteer(person, 0, person.heading, person.heading, 0.0f);
    return 1;
}

void ScriptedAnimProps(FieldEntity& entity, int32_t ticks)
{
    // The slot and entry come from the work state, so this may be called only for a person whose
    // scripted animation has been started.
    const ScriptedAnimState& state = entity.work.scriptedAnim;
    const std::optional<ScriptedSlotView> slot = SlotGet(state.slot);
    if (!slot)
        return;
    const std::optional<ScriptedSlotEntry> entry = SlotEntry(state.slot, state.entry, &entity);
    if (!entry || entry->prop == 0 || static_cast<core::FourCc>(entry->prop) == "NONE"_cc)
        return;
    // Two ticks make a frame: for a window of frames 10 to 15 the prop is in hand from tick 20 to
    // tick 30, and tick 31, at 15.5, is past it.
    const float t = static_cast<float>(ticks) / kAnimTicksPerFrame;
    core::Vec3T hand{};
    core::QuatT orientation{};
    core::EulerAngles angles{};
    if (InHand(*entry, t)) {
        SetHand(entity, HoldingHand(*slot, *entry));
        EntityHeldItemPose(entity, hand, &orientation);
        angles = core::QuatToEuler(orientation);
        SetHolding(state.slot, state.entry, 1);
    } else {
        SetHand(entity, 0);
        // The holding flag makes the release happen once, at the first step outside the window.
        // Later steps find it cleared and only set the hand to 0 again.
        if (Holding(state.slot, state.entry) != 0) {
            SetHolding(state.slot, state.entry, 0);
            // Read before it is cleared, since the release below still needs to know which ball or
            // prop it was.
            const uint32_t kept = KeptProp(state.slot, state.entry);
            KeepProp(state.slot, state.entry, 0);
            if (static_cast<core::FourCc>(entry->prop) == "BALL"_cc) {
                if (!BallsExist()) {
                    // Without the match's balls the scene's ball is the one that its lead is marked as holding.
                    FieldEntity* lead = slotHooks.actor != nullptr ? slotHooks.actor(state.slot, 0) : nullptr;
                    if (lead != nullptr)
                        lead->flags &= ~kBallAttached;
                } else if (kept != 0 && kept <= kBallCount) {
                    HandBallOver(state.slot, *slot, state.entry, BallAt(static_cast<uint8_t>(kept - 1)), t);
                }
            } else if (IsPlacedProp(entry->prop) && kept != 0) {
                PropSetMode(PropAt(static_cast<int32_t>(kept - 1)), kPropPlaced);
            }
        }
    }
    if (!IsPlacedProp(entry->prop))
        return;
    // Asked after the release above, so a prop just set to placed no longer passes the held test
    // and stays where it was put.
    PropRecord* held = PropOfHolder(entity);
    if (held != nullptr && PropModeOf(held) == kPropHeld) {
        PropSetPosition(held, hand);
        PropSetAngles(held, angles);
    }
}

bool ScriptedAnimTrackStart(FieldEntity& person, anim::AnimTrackList& list, std::span<anim::AnimTrack> tracks)
{
    const ScriptedAnimState& state = person.work.scriptedAnim;
    return slotHooks.trackStart != nullptr && slotHooks.trackStart(state.slot, state.entry, person, list, tracks);
}

// The two outputs are written only on true. The head opcode is checked against the person's kind
// first, because the scripted state in his work area is current only while that command is at the
// head of his script.
bool ScriptedAnimProgress(FieldEntity& entity, float& elapsed, float& duration)
{
    uint8_t wanted = 0;
    switch (entity.kind) {
    case EntityKind::Player:
        wanted = kOpPlayerScripted;
        break;
    case EntityKind::Referee:
        wanted = kOpRefereeScripted;
        break;
    case EntityKind::Staff:
        wanted = kOpStaffScripted;
        break;
    default:
        return false;
    }
    if (HeadOpcode(entity) != wanted)
        return false;
    elapsed = entity.work.scriptedAnim.elapsed;
    duration = entity.work.scriptedAnim.duration;
    return true;
}

uint8_t ScriptedAnimHeld(FieldEntity& entity)
{
    const uint8_t head = HeadOpcode(entity);
    // Officials are left out: one on his scripted command answers 0 whatever his hold byte,
    // although ScriptedAnimProgress does report his time.
    const bool scripted = (entity.kind == EntityKind::Player && head == kOpPlayerScripted) ||
                          (entity.kind == EntityKind::Staff && head == kOpStaffScripted);
    return scripted ? entity.work.scriptedAnim.hold : 0;
}

}  // namespace match
