// How the staff characters stand, walk and turn beside the field, and the roster's passes of a frame.
#include "franchise/data/game_state.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/staff_roster.h"
#include "match/world/people/anim_services.h"
#include "match/world/people/motion.h"

#include "match/assign/anim/anim_interface.h"
#include "match/people/entity_ik.h"
#include "match/replay/replay_recorder.h"
#include "match/world/contact/tackle_measures.h"
#include "pending/match.h"
#include "pending/match_people.h"
#include "pending/online.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using core::Angle;

// Half the distance between the two staff spots along x. The side that counts as 1 after mirroring
// stands at the positive value, the other at the negative one.
constexpr float kStaffSidelineX = 30.166666f;
/// 70 degrees, which the first character faces in a drill.
constexpr Angle kDrillLeadHeading = 3262236;

// Within this distance StaffWalkTo reports arrival and writes no request.
constexpr float kArrivalDistance = 2.0f;
// Nearer than this the requested speed falls with the square root of the distance, so he slows
// down before he arrives.
constexpr float kFullSpeedDistance = 6.0f;
// An index into the roster's behaviour table, where StaffRoster puts StaffWalk at 2; the two must
// change together.
constexpr uint8_t kWalkMode = 2;
// 45 degrees, as a full circle is 0x1000000.
constexpr Angle kObstacleLook = 0x200000;
constexpr float kObstacleDistance = 5.0f;

constexpr float kSpeedCap = 0.95f;
// About 89 degrees.
constexpr Angle kSharpTurn = 4147699;
constexpr float kBaseLimit = 0.035f;
constexpr float kTurnLimit = 0.0175f;
constexpr float kAcceleration = 0.0027f;

constexpr uint8_t kTurnOpcode = 5;
constexpr uint8_t kHeldOpcode = 3;
constexpr int32_t kTurnReplayEvent = 53;

// An entity without a figure reads as having no flags, so StaffPlaceOnSideline still moves him and
// StaffAnimate gives him the idle step without attachments.
uint16_t FigureFlagsOf(const FieldEntity& entity)
{
    const pending::SceneFigure* figure = pending::FigureAt(entity.figure);
    return figure != nullptr ? figure->flags : 0;
}

StaffRoster* Roster()
{
    return GetStaffRoster();
}

// Visits the characters by overall index, side 0's group before side 1's. A missing roster or an
// empty slot is passed over, so the passes below need no null checks of their own.
template <typename Step>
void ForEachCharacter(Step step)
{
    StaffRoster* roster = Roster();
    if (roster == nullptr)
        return;
    for (int32_t overall = 0; overall < roster->Total(); ++overall) {
        if (StaffCharacter* character = roster->MemberAt(overall).first)
            step(*character);
    }
}

/// Online, only the side that this machine plays may have a controller.
bool OnlineAllows(int32_t side)
{
    if (!franchise::IsOnlineMatchMode() || pending::PeerLinkState() == -1)
        return true;
    // The local side is 1 while NetNotLiveOnline holds and 0 otherwise; the other side is then
    // refused even if a controller is assigned to it.
    const int32_t local = pending::NetNotLiveOnline() ? 1 : 0;
    return side == local;
}

bool HasFirstController(int32_t side)
{
    // The value 255 stands for no controller. A side other than 0 is looked up as side 1, so a
    // number such as 2 is turned down only by SideHasControllerStrict.
    constexpr uint8_t kNoController = 255;
    return pending::PlayerControlBlockExists() &&
           pending::PlayerControlFirstController(side == 0 ? 0 : 1) != kNoController;
}

}  // namespace

// Gives no spot outside a running game, and callers then leave the position alone. In a drill the
// spot hangs on the ball: a ball at (0, 20) gives (-3, 11).
std::optional<std::array<float, 3>> StaffCharacter::StaffSidelineSpot()
{
    if (!franchise::IsInGameRunning())
        return std::nullopt;
    if (pending::PracticeDrillActive()) {
        const FieldPoint ball = ScrimBallSpot();
        const std::array<float, 3> spot{ball.x - 3.0f, ball.y - 9.0f, 0.0f};
        // The drill spot is kept in the record because the sideline block's comparison and
        // checksum cover it; this write is why the method is not const.
        record_->drillSpot = spot;
        return spot;
    }
    uint8_t side = side_;
    // Only sides 0 and 1 change places. StaffSidelineHeading must make the same swap, or he would
    // stand on one sideline and face as if on the other.
    if (ScrimFieldMirrored())
        side = side == 0 ? 1 : side == 1 ? 0 : side;
    return std::array<float, 3>{side == 1 ? kStaffSidelineX : -kStaffSidelineX, 0.0f, 0.0f};
}

Angle StaffCharacter::StaffSidelineHeading() const
{
    if (!franchise::IsInGameRunning())
        return 0;
    if (pending::PracticeDrillActive())
        return overallIndex_ == 0 ? kDrillLeadHeading : 0;
    uint8_t side = side_;
    if (ScrimFieldMirrored())
        side = side == 0 ? 1 : side == 1 ? 0 : side;
    // Heading 0 points along positive x, so each side looks in from its sideline: the half turn
    // belongs to the spot at positive x.
    return side == 1 ? core::kHalfTurn : 0;
}

void StaffCharacter::StaffPlaceOnSideline()
{
    constexpr uint16_t kHoldsPlace = 0x08;
    if (!franchise::IsInGameRunning())
        return;
    // A figure with this flag keeps its position and heading; only the side marker below is set
    // for it.
    if ((FigureFlagsOf(record_->entity) & kHoldsPlace) == 0) {
        if (const std::optional<std::array<float, 3>> spot = StaffSidelineSpot())
            record_->entity.position = {(*spot)[0], (*spot)[1], (*spot)[2]};
        record_->entity.heading = StaffSidelineHeading();
    }
    record_->entity.sideMarker = 1;
}

void StaffCharacter::StaffSetMotionLimits()
{
    const PreviousMotionRequest& previous = record_->entity.previous;
    const Angle d = core::AngleDistance(previous.direction, previous.facing);
    float limit = kTurnLimit;
    float sign = 1.0f;
    if (d <= kSharpTurn) {
        limit = kBaseLimit - core::AngleSin(d) * kTurnLimit;
        // Up to the sharp turn, a requested direction that differs from the previous one makes the
        // acceleration negative; past it the sign stays positive.
        sign = previous.direction == record_->entity.request.direction ? 1.0f : -1.0f;
    }
    record_->entity.motion.rateLimit = std::min(previous.speed * kBaseLimit, 0.75f * limit);
    record_->entity.motion.acceleration = sign * kAcceleration;
}

// The behaviour is picked by previous.mode, so the modes may be cleared only after the step. The
// limits come before Step because StaffWalk and StaffTurn move within them and StaffStand
// overwrites the acceleration. The parameter is unused: the behaviours that need a time step take
// MatchTimeStep.
void StaffCharacter::StaffUpdate(float /*timeStep*/)
{
    MotionRequestReset(record_->entity);
    record_->entity.previous.speed = std::min(record_->entity.previous.speed, kSpeedCap);
    record_->entity.request.speed = record_->entity.previous.speed;
    record_->entity.previous.stanceClass = 0;
    const StaffRoster* roster = Roster();
    behaviour_ = roster != nullptr ? roster->Behaviour(record_->entity.previous.mode) : nullptr;
    StaffSetMotionLimits();
    if (behaviour_ != nullptr)
        behaviour_->Step(record_->entity);
    // A contact result replaces his own step for this update. Whether he steps at all was settled
    // when he was made, since inGame_ is set in StaffInit.
    if (record_->entity.contact.result[0] != 0 || record_->entity.contact.result[1] != 0)
        pending::MotionContactMove(record_->entity, record_->entity.contact.result);
    else if (inGame_)
        PersonPositionStep(record_->entity);
    // Mode 0 is standing in the behaviour table, so a walk or turn has to be requested anew to go
    // on.
    record_->entity.previous.mode = 0;
    record_->entity.request.mode = 0;
    record_->entity.previous.stanceClass = 0;
    record_->entity.request.settled = 0;
    // The animation's heading, the figure and the matrices follow only now, when this update's
    // position and heading are final.
    if (anim::AnimTrackList* list = record_->entity.TrackList())
        list->heading = record_->entity.heading;
    pending::FigureUpdate(record_->entity);
    EntityUpdateMatrices(record_->entity);
}

// Returns true on arrival and otherwise writes one request, so it has to be called again for as
// long as the walk lasts. At distance 3 the speed is sqrt(3 / 6), about 0.71; from 6 on it is 1.
bool StaffCharacter::StaffWalkTo(const std::array<float, 2>& point)
{
    const float dx = point[0] - record_->entity.position.x;
    const float dy = point[1] - record_->entity.position.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const Angle angle = core::AngleAtan2(dy, dx);
    if (distance <= kArrivalDistance)
        return true;
    record_->entity.request.speed = distance < kFullSpeedDistance ? std::sqrt(distance / kFullSpeedDistance) : 1.0f;
    record_->entity.request.mode = kWalkMode;
    record_->entity.request.direction = angle;
    record_->entity.request.facing = angle;
    // The course is written first, because the steering works on the entity that carries it.
    if (const FieldEntity* blocker =
            SideAvoidFindBlocker(record_->entity, nullptr, kObstacleLook, kObstacleDistance, kSideAvoidWidth))
        SideAvoidSteer(record_->entity, *blocker);
    return false;
}

// The bands end at 22.5, 67.5 and 112.5 degrees, and beyond the last the side no longer matters.
// Masking the difference keeps the side right across the zero heading: from 350 to 20 degrees it
// is 30, so positive, and the result is {5, 3}.
StaffTurnCode StaffTurnDirection(Angle heading, Angle toward)
{
    const Angle d = core::AngleDistance(heading, toward);
    const bool positive = ((toward - heading) & core::kAngleMask) <= core::kHalfTurn;
    if (d < 0x100000)
        return {9, 3};
    if (d < 0x300000)
        return {static_cast<uint8_t>(positive ? 5 : 4), 3};
    if (d < 0x500000)
        return {static_cast<uint8_t>(positive ? 6 : 3), 3};
    return {1, 2};
}

void StaffCharacter::StaffTurnToward(const FieldEntity& other)
{
    // A turn already at the head of the script, or a held command, is left to finish, so repeated
    // calls do not pile up turns.
    const uint8_t head = record_->script[0].Opcode();
    if (head == kHeldOpcode || head == kTurnOpcode)
        return;
    const PlayPhase phase = CurrentPlayPhase();
    if (phase == PlayPhase::PrePlay || phase == PlayPhase::PlayCall || phase == PlayPhase::Break ||
        phase == PlayPhase::GameEnd)
        return;
    // After the play he turns only once PostPlayUnder2Seconds holds.
    if (phase == PlayPhase::PostPlay && !PostPlayUnder2Seconds())
        return;
    const Angle toward =
        core::AngleAtan2(other.position.y - record_->entity.position.y, other.position.x - record_->entity.position.x);
    const StaffTurnCode turn = StaffTurnDirection(record_->entity.heading, toward);
    AssignmentCommand command;
    command.bytes = {kTurnOpcode, overallIndex_, turn.code, turn.count};
    StaffCommandIssue(*this, command);
    (void)RecordReplayEvent(CurrentReplayRecorder(), kTurnReplayEvent, &record_->entity, &record_->entity.position);
}

void StaffCommandIssue(StaffCharacter& character, const AssignmentCommand& command)
{
    // An empty script starts with the command at once. Otherwise it goes in behind the head, so
    // the command now running is not cut off.
    AssignmentCommand* script = character.Script();
    if (script[0].Empty())
        AssignReplace(AssignKind::Staff, script, command, character.ScriptEntity());
    else
        AssignInsertAfterHead(AssignKind::Staff, script, command, character.ScriptEntity());
}

// --- the roster's passes ---

void StaffThink()
{
    ForEachCharacter([](StaffCharacter& character) {
        // The reset comes before the tick, so that the request holds only what this frame's script
        // asks for.
        MotionRequestReset(character.Entity());
        AssignTick(AssignKind::Staff, character.Script(), character.ScriptEntity(), false);
    });
}

void StaffLocomotion()
{
    if (!franchise::IsInGameRunning())
        return;
    ForEachCharacter([](StaffCharacter& character) { LocomotionStep(character.Entity()); });
}

void StaffAnimate(float timeStep)
{
    constexpr uint16_t kBodyAnimated = 0x10;
    constexpr uint16_t kAttachments = 0x20;
    const bool mainFrontEnd = StaffMainFrontEndRunning();
    ForEachCharacter([&](StaffCharacter& character) {
        FieldEntity& entity = character.Entity();
        if (mainFrontEnd && (FigureFlagsOf(entity) & kBodyAnimated) != 0)
            pending::BlendStatesAdvance(entity, timeStep, true);
        else
            pending::FigureIdleStep(entity, timeStep);
        if ((FigureFlagsOf(entity) & kAttachments) != 0)
            pending::FigureAttachmentsRefresh(entity);
        // Both branches end here, so a figure that took the first one has its blend states
        // advanced twice a frame, first with true and then with false.
        pending::BlendStatesAdvance(entity, timeStep, false);
    });
}

void StaffUpdateAll(float timeStep)
{
    ForEachCharacter([&](StaffCharacter& character) {
        character.StaffUpdate(timeStep);
        MotionRequestsSpend(character.Entity());
    });
}

void StaffIkAndFigures()
{
    ForEachCharacter([](StaffCharacter& character) {
        EntityIkUpdate(character.Entity());
        pending::FigureRefresh(character.Entity());
    });
}

void StaffPlaceFigures()
{
    ForEachCharacter([](StaffCharacter& character) { pending::FigureSetPlacement(character.Entity()); });
}

void StaffMirror()
{
    ForEachCharacter([](StaffCharacter& character) {
        // The motion is mirrored first, then the script is told through event 1, so its handlers
        // meet the entity already mirrored.
        MotionMirror(character.Entity());
        (void)AssignDispatch(AssignKind::Staff, character.Script(), AssignHandlerKind::Event, 1,
                             character.ScriptEntity());
    });
}

void StaffPlaceAllOnSideline()
{
    ForEachCharacter([](StaffCharacter& character) { character.StaffPlaceOnSideline(); });
}

void StaffSetHeadMark(uint8_t value)
{
    for (uint8_t side = 0; side < kStaffSides; ++side) {
        if (StaffCharacter* head = StaffFindByRole(side, 0))
            head->Entity().sideMarker = value;
    }
}

// The order matters. Scripts and the office scene act first, then locomotion and animation, then
// StaffUpdateAll moves the characters. IK and figure placement come last, since they need this
// frame's positions and matrices.
void StaffFrameUpdate(float timeStep)
{
    StaffThink();
    const StaffSceneHooks& hooks = StaffCurrentSceneHooks();
    if (hooks.officeSceneStep != nullptr)
        hooks.officeSceneStep(timeStep);
    StaffLocomotion();
    StaffAnimate(timeStep);
    StaffUpdateAll(timeStep);
    StaffIkAndFigures();
    StaffPlaceFigures();
}

// --- side control ---

bool SideHasController(int32_t side)
{
    // Both are reads alone, so the controller, held in memory, is asked first: the online test reads the game mode
    // from the database, and a side with no controller, as every side of the computer's match, needs no answer.
    return HasFirstController(side) && OnlineAllows(side);
}

bool SideHasControllerStrict(int32_t side)
{
    return (side == 0 || side == 1) && SideHasController(side);
}

// Side 0 wins when both sides qualify; 2 means that neither does.
int32_t FirstControlledSide()
{
    for (int32_t side = 0; side < 2; ++side) {
        if (HasFirstController(side) && OnlineAllows(side))
            return side;
    }
    return 2;
}

}  // namespace match
