/*
 * Moves staff figures through their scripted commands, where a start fills the shared work.staff
 * state and an update answers 0 to go on or 1 when it is done. Pacing is a state machine that
 * walks to the home spot level with the ball, turns to the ball, stands and gestures, and goes
 * round again. The reaction ends by replacing itself with pacing. Standing idle and the actor
 * scenes first ask whether the entity has an on-field person, and pass a figure without one to the
 * handlers held in sceneFigures. The end of an animation arrives as one flag bit on the person,
 * and reading it through Ended also clears it.
 */
#include "match/assign/crew/staff_commands.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/face_commands.h"
#include "match/assign/commands/steer_requests.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity_ik.h"
#include "match/people/officials.h"
#include "match/people/staff_roster.h"
#include "match/world/ball/ball.h"
#include "pending/match_people.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr uint32_t kFlagAnimEnded = 0x4;
constexpr uint16_t kAnimIdle = 24;
constexpr uint16_t kAnimTurnInPlace = 26;
constexpr uint16_t kAnimStandFrontEnd = 27;
constexpr uint16_t kAnimReact = 50;
constexpr uint16_t kAnimTurnAway = 54;
constexpr std::array<uint16_t, 3> kIdleGestures = {44, 45, 47};
constexpr uint16_t kAnimFirstGesture = 43;
constexpr uint8_t kOpPace = 4;
constexpr uint8_t kOpGesture = 5;
constexpr core::Angle kThirtyDegrees = 1398102;
constexpr core::Angle kFiveDegrees = 233016;
constexpr int32_t kGestureGiveUp = 360;
/// The figure flag of a staff member who is hidden or seated; the pre-play takes it off the head skivors.
constexpr uint16_t kFigureHiddenOrSeated = 0x2000;

// Values of the stage field while pacing runs. The reaction keeps its own 0 and 1 in the same
// field, so a start has to set the stage before its update reads it.
enum PaceState : uint16_t { kWalking = 0, kTurning = 1, kStanding = 2, kHidden = 3, kGesturing = 4 };

// One set of handlers for all scene figures, replaced as a whole. While a member is null,
// RunSceneFigure answers 0 for it.
StaffSceneFigureHandlers sceneFigures;

/// A figure of an office or menu scene, who has no on-field record.
bool SceneFigure(const AssignEntity& entity)
{
    return entity.person == nullptr;
}

uint8_t RunSceneFigure(AssignHandler handler, AssignEntity& entity)
{
    return handler != nullptr ? handler(entity) : 0;
}

void StartAnim(FieldEntity& person, uint16_t animation)
{
    anim::AnimLayers* layers = person.Layers();
    anim::AnimTrackList* list = person.TrackList();
    if (layers != nullptr && list != nullptr)
        (void)anim::AnimLayersPlay(*layers, *list, person.Tracks(), animation, 1.0f, &person);
}

// A person without layers answers 0xFFFF, which equals none of the animation numbers here. Callers
// that start an animation when another is pending then call StartAnim, which does nothing without
// layers.
uint16_t PendingAnim(FieldEntity& person)
{
    const anim::AnimLayers* layers = person.Layers();
    return layers != nullptr ? anim::AnimLayersPendingAnim(*layers) : 0xFFFF;
}

// Consumes the flag: a second call answers false until the flag is set again, so an update must
// test it once and act on that answer.
bool Ended(FieldEntity& person)
{
    if ((person.flags & kFlagAnimEnded) == 0)
        return false;
    person.flags &= ~kFlagAnimEnded;
    return true;
}

void ResetLinks(FieldEntity& person)
{
    person.links = {0xFF, 0xFF, 0xFF, 0xFF};
}

void Stand(FieldEntity& person)
{
    RequestSteer(person, 0, person.heading, person.heading, 0.0f);
}

StaffCharacter* CharacterOf(const FieldEntity& staff)
{
    StaffRoster* roster = GetStaffRoster();
    return roster != nullptr ? roster->FindByHandle(staff.Handle()) : nullptr;
}

/// His home spot on the sideline; his own position when the roster has none for him.
core::Vec2T HomeOf(FieldEntity& staff)
{
    if (StaffCharacter* character = CharacterOf(staff))
        if (const auto spot = character->StaffSidelineSpot())
            return {(*spot)[0], (*spot)[1]};
    return {staff.position.x, staff.position.y};
}

// Angle 0 points along +x and a half turn along -x, so from (30, 0) a ball at (0, 0) lies at a
// half turn.
core::Angle Toward(const FieldEntity& from, float x, float y)
{
    return core::AngleAtan2(y - from.position.y, x - from.position.x) & core::kAngleMask;
}

}  // namespace

// Queues by the state of the script: an empty one takes the command at once, a gesture goes in
// front of the running command, and anything else waits behind the last one. A command that comes
// when the last slot is taken is dropped.
void StaffQueueCommand(FieldEntity& staff, const AssignmentCommand& command)
{
    AssignmentCommand* script = staff.Script();
    if (script == nullptr || !script[kOtherScriptSlots - 1].Empty())
        return;
    AssignEntity entity = AssignEntityOf(staff);
    if (script[0].Empty()) {
        AssignReplace(AssignKind::Staff, script, command, entity);
        return;
    }
    if (command.Opcode() == kOpGesture) {
        AssignInsertAt(AssignKind::Staff, script, command, entity, 0);
        return;
    }
    uint16_t at = 0;
    // The last slot was found empty above, so the search stops inside the script and the write
    // below stays in range.
    while (at < kOtherScriptSlots && !script[at].Empty())
        ++at;
    script[at] = command;
}

// Keeps him 3.5 yards to one side of the ball spot, the side depending on the mirrored field, and
// moves him clear of standing chain gang members. With the ball at y 10 and no mirroring the base
// is 6.5; one member near that point makes it 11, two make it 15.5.
float StaffSidelineY(FieldEntity& staff)
{
    const float homeX = HomeOf(staff).x;
    float y = ScrimBallSpot().y + (ScrimFieldMirrored() ? 3.5f : -3.5f);
    // The distance test uses the unshifted point, so the answer doesn't depend on the order of the
    // members.
    const float pointY = y;
    for (uint16_t i = 0; i < ChainGangCount(); ++i) {
        const ChainGangRecord& member = ChainGangAt(i);
        const float dx = member.position.x - homeX;
        const float dy = member.position.y - pointY;
        // Members who are walking are passed over, since they will soon be elsewhere. 9.0 is the
        // square of 3 yards, which saves the root.
        if (member.speed < 0.01f && dx * dx + dy * dy <= 9.0f)
            y += 4.5f;
    }
    // A ball at y 30 would put him at 26.5; he stops at 19.
    return std::clamp(y, -19.0f, 19.0f);
}

void StaffSetSceneFigureHandlers(const StaffSceneFigureHandlers& handlers)
{
    sceneFigures = handlers;
}

// In a running game this never ends by itself. In the front end it ends when a command waits in
// slot 1. The pending animation is compared first so that the stance isn't restarted on each
// update.
uint8_t StaffIdle(AssignEntity& entity)
{
    if (SceneFigure(entity))
        return RunSceneFigure(sceneFigures.idleUpdate, entity);
    FieldEntity& staff = AssignPerson(entity);
    if (franchise::IsInGameRunning()) {
        if (PendingAnim(staff) != kAnimIdle)
            StartAnim(staff, kAnimIdle);
        Stand(staff);
        return 0;
    }
    if (StaffMainFrontEndRunning() && !entity.script[1].Empty())
        return 1;
    if (PendingAnim(staff) != kAnimStandFrontEnd)
        StartAnim(staff, kAnimStandFrontEnd);
    return 0;
}

uint8_t StaffSceneStart(AssignEntity& entity)
{
    return SceneFigure(entity) ? RunSceneFigure(sceneFigures.sceneStart, entity) : ScriptedAnimStart(entity);
}

uint8_t StaffSceneInterrupt(AssignEntity& entity)
{
    return SceneFigure(entity) ? RunSceneFigure(sceneFigures.sceneInterrupt, entity) : ScriptedAnimInterrupt(entity);
}

uint8_t StaffSceneUpdate(AssignEntity& entity)
{
    return SceneFigure(entity) ? RunSceneFigure(sceneFigures.sceneUpdate, entity) : ScriptedAnimUpdate(entity);
}

namespace {

/// Whether the staff member's figure is hidden or seated.
bool FigureHiddenOrSeated(const FieldEntity& staff)
{
    // Someone without a figure counts as visible, so pacing starts him walking.
    const pending::SceneFigure* figure = pending::FigureAt(staff.figure);
    return figure != nullptr && (figure->flags & kFigureHiddenOrSeated) != 0;
}

}  // namespace

uint8_t StaffPaceStart(AssignEntity& entity)
{
    FieldEntity& staff = AssignPerson(entity);
    StaffCommandState& state = staff.work.staff;
    // Wiped first because the fields may still hold what another staff command left there.
    state = StaffCommandState{};
    if (FigureHiddenOrSeated(staff)) {
        state.stage = kHidden;
        return 0;
    }
    state.stage = kWalking;
    RequestSteer(staff, 2, staff.heading, staff.heading, 0.0f);
    return 0;
}

// Takes at most one stage change per call and never answers 1, so pacing lasts until something
// replaces or interrupts it.
uint8_t StaffPaceUpdate(AssignEntity& entity)
{
    FieldEntity& staff = AssignPerson(entity);
    StaffCommandState& state = staff.work.staff;
    const BallRecord* ball = CurrentBall();
    // Without a ball his own heading stands in, which makes the angle to the ball 0 and lets him
    // go from walking straight to standing.
    const core::Angle toBall = ball != nullptr ? Toward(staff, ball->position.x, ball->position.y) : staff.heading;
    const core::Vec2T home = HomeOf(staff);
    bool lookAt = true;
    switch (state.stage) {
    case kWalking: {
        // Without a scrimmage (the staff figures of the office and menu scenes) there is no ball spot to keep level
        // with, and the staff walk to their fixed spots.
        const bool fixedSpots = !ScrimBlockExists();
        const core::Vec2T target = fixedSpots ? home : core::Vec2T{home.x, StaffSidelineY(staff)};
        StaffCharacter* character = CharacterOf(staff);
        // StaffWalkTo both moves him and tells of his arrival. Someone without a roster character
        // gets no walk request here and is just tested for being within 2 yards.
        const bool arrived = character != nullptr
                                 ? character->StaffWalkTo({target.x, target.y})
                                 : std::hypot(target.x - staff.position.x, target.y - staff.position.y) < 2.0f;
        if (!arrived)
            break;
        if (core::AngleDistance(toBall, staff.heading) <= kThirtyDegrees) {
            state.stage = kStanding;
            state.target = {0.0f, 0.0f};
        } else {
            // An end flag left from an earlier animation would make the turning stage finish on
            // its first update.
            staff.flags &= ~kFlagAnimEnded;
            RequestSteer(staff, 6, toBall, toBall, 1.0f);
            state.turnStart = {staff.position.x, staff.position.y};
            state.stage = kTurning;
        }
        break;
    }
    case kTurning:
        if (!Ended(staff)) {
            // The request is renewed while he turns, because the direction to the ball is worked
            // out afresh on each call.
            RequestSteer(staff, 6, toBall, toBall, 1.0f);
            lookAt = false;
            break;
        }
        // Holds how far the turn carried him, not a place: from (29, 5) to (29.4, 4.8) gives (0.4,
        // -0.2). This is why the mirror handler can simply negate it.
        state.target = {staff.position.x - state.turnStart[0], staff.position.y - state.turnStart[1]};
        Stand(staff);
        state.stage = kStanding;
        break;
    case kStanding: {
        Stand(staff);
        const float sidelineY = StaffSidelineY(staff);
        // Along the sideline is the field's length (y); across it, toward the field (x).
        const float along = std::fabs(sidelineY - staff.position.y);
        const float across = std::fabs(home.x - staff.position.x);
        // Small shifts of the ball are ignored. Standing at y 9 with a sideline y of 6.5 he is 2.5
        // off and stays; when the ball moves a yard and the y becomes 5.5, he is 3.5 off and
        // walks.
        if (core::AngleDistance(toBall, staff.heading) > kThirtyDegrees || along > 3.0f || across > 1.0f) {
            state.stage = kWalking;
            break;
        }
        // Animation 43 alternates with a random one of 44, 45 and 47, as long as the last gesture
        // is still the pending animation.
        const uint16_t gesture =
            PendingAnim(staff) == kAnimFirstGesture
                ? kIdleGestures[static_cast<size_t>(core::RandomInRange(core::RandomStream::Game, 3))]
                : kAnimFirstGesture;
        ResetLinks(staff);
        staff.flags &= ~kFlagAnimEnded;
        StartAnim(staff, gesture);
        ReleaseHeadLook(staff);
        state.stage = kGesturing;
        state.counter = 0;
        lookAt = false;
        break;
    }
    case kHidden:
        // Asked again on each update, so he starts to walk soon after the flag is taken off his
        // figure.
        if (FigureHiddenOrSeated(staff))
            break;
        RequestSteer(staff, 2, staff.heading, staff.heading, 0.0f);
        state.stage = kWalking;
        break;
    case kGesturing:
        if (Ended(staff)) {
            state.stage = kStanding;
            Stand(staff);
            lookAt = false;
        } else if (++state.counter > kGestureGiveUp) {
            state.stage = kWalking;
        }
        break;
    default:
        state.stage = kWalking;
        break;
    }
    if (lookAt && CurrentPlayPhase() != PlayPhase::PreGame)
        (void)UpdateLookTarget(staff);  // one with nothing to look at keeps his head as it is
    return 0;
}

uint8_t StaffPaceInterrupt(AssignEntity& entity)
{
    ReleaseHeadLook(AssignPerson(entity));
    return 1;
}

// Event 1 turns the stored displacement by half a turn, (0.4, -0.2) becoming (-0.4, 0.2); other
// events leave it.
uint8_t StaffPaceMirror(AssignEntity& entity, int32_t event)
{
    if (event == 1) {
        StaffCommandState& state = AssignPerson(entity).work.staff;
        state.target = {-state.target[0], -state.target[1]};
    }
    return 0;
}

uint8_t StaffReactStart(AssignEntity& entity)
{
    AssignPerson(entity).work.staff.stage = 0;
    return 0;
}

// Stage 0 turns him toward the middle of the field, stage 1 waits for the reaction to end. Someone
// at positive x faces a half turn, someone at negative x faces 0.
uint8_t StaffReactUpdate(AssignEntity& entity)
{
    FieldEntity& staff = AssignPerson(entity);
    StaffCommandState& state = staff.work.staff;
    if (state.stage == 0) {
        const core::Angle field = staff.position.x > 0 ? core::kHalfTurn : 0;
        if (core::AngleDistance(staff.heading, field) <= kFiveDegrees) {
            StartAnim(staff, kAnimReact);
            state.stage = 1;
            return 0;
        }
        RequestSteer(staff, 6, field, field, 1.0f);
        if (PendingAnim(staff) != kAnimTurnInPlace)
            StartAnim(staff, kAnimTurnInPlace);
        return 0;
    }
    if (Ended(staff)) {
        AssignEntity self = AssignEntityOf(staff);
        // Pacing takes the place of this command in the script, so the update answers 0 here and
        // not 1.
        AssignReplace(AssignKind::Staff, staff.Script(), {{kOpPace, 0, 0, 0}}, self);
    }
    return 0;
}

uint8_t StaffTurnAwayStart(AssignEntity& entity)
{
    FieldEntity& staff = AssignPerson(entity);
    ResetLinks(staff);
    staff.flags &= ~kFlagAnimEnded;
    StartAnim(staff, kAnimTurnAway);
    Stand(staff);
    if (anim::AnimTrackList* list = staff.TrackList()) {
        const anim::AnimTracks tracks = staff.Tracks();
        const uint16_t track = anim::AnimTrackFind(*list, tracks, kAnimTurnAway, 0);
        // An index past the tracks means that the animation wasn't found; his heading is then left
        // alone.
        if (track < tracks.size()) {
            const StaffCharacter* character = CharacterOf(staff);
            const core::Angle home = character != nullptr ? character->StaffSidelineHeading() : staff.heading;
            staff.heading = (home + core::kHalfTurn) & core::kAngleMask;
            // The track gets the same heading as the person, so that the two agree from the first
            // frame of the animation.
            tracks[track].heading = staff.heading;
        }
    }
    return 0;
}

uint8_t StaffTurnAwayUpdate(AssignEntity& entity)
{
    FieldEntity& staff = AssignPerson(entity);
    // The order matters: Ended runs only when the turn is the pending animation, so the end flag
    // of another one isn't consumed here.
    return PendingAnim(staff) == kAnimTurnAway && Ended(staff) ? 1 : 0;
}

}  // namespace match
