// The officials' behaviour that the match flow triggers, their frame stages, and the chain gang's and ball boys'
// walks and dodges.
#include "match/people/officials.h"
#include "match/world/people/anim_services.h"
#include "match/world/people/motion.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/crew/referee_commands.h"
#include "match/assign/crew/sideline_crew_commands.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity_ik.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/contact/tackle_measures.h"
#include "match/world/events/play_result.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/people/motion.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/match_people.h"

#include <cmath>
#include <limits>

namespace match {
namespace {

constexpr float kSeeDistance = 20.0f;
// Angles wrap at 0x1000000 (see the mask in DodgeCodeFor), so this is 50 degrees to either side of
// the heading.
constexpr core::Angle kSeeAngle = 2330168;
constexpr float kFieldHalfWidth = 26.6667f;
constexpr float kEndLine = 60.0f;
// Five yards outside kFieldHalfWidth, so an old ball thrown there comes down off the field. As a
// command byte it is cut to 31.
constexpr float kSidelineWalk = 31.6667f;
constexpr float kFarFromSpot = 15.0f;
constexpr float kFetcherSlack = 10.0f;
constexpr float kLineMarkX = 8.08f;
constexpr int32_t kLineMarkBudget = 5;
constexpr int32_t kSignalBudget = 4;
constexpr int32_t kClockSignalBudget = 2;
constexpr float kDeadBallReach = 20.0f;
// About 65 degrees to either side, wider than kSeeAngle.
constexpr core::Angle kDeadBallLook = 3029218;
constexpr float kStillSpeed = 0.02601626f;
constexpr float kFlagGravity = 0.0029814816f;
constexpr int32_t kWhistleSound = 54;
constexpr int32_t kFlagLandedEvent = 8;
// Official i is named by bit i + 25 of the mask given to RefereeFaceEvent: official 0 by bit 25,
// official 3 by bit 28. The low bits of the same word carry its options.
constexpr uint8_t kRefereeMaskBit = 25;
// About 15 degrees.
constexpr core::Angle kSettleTurn = 699050;
constexpr float kWalkFullSpeed = 6.0f;
constexpr float kChainWalkFactor = 0.85f;
constexpr float kArrived = 0.1f;
constexpr uint8_t kBallBoyBringOpcode = 4;  ///< the ball boy brings the ball he holds to the official of byte 1

using Command = AssignmentCommand;

Command Op(RefereeOpcode op, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0)
{
    return Command{{static_cast<uint8_t>(op), b1, b2, b3}};
}

// Packs a coordinate or a hold into one command byte: the fraction is cut toward zero and the low
// eight bits are kept, so a negative value is stored in two's complement. -24.24 becomes -24 and
// then 232. A signed reading holds -128 to 127, which is why callers scale x by 3 and y by 2 at
// most: 26.6667 * 3 is 80 and 60 * 2 is 120.
uint8_t ByteOf(float value)
{
    return static_cast<uint8_t>(static_cast<int32_t>(value) & 0xFF);
}

// Measured in the field plane; the height of the first point plays no part.
float Distance(const core::Vec3T& a, const core::Vec2T& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Without a ball the answer is the middle of the field, (0, 0), so a caller that must tell the two
// apart has to test the pointer itself.
core::Vec2T BallPoint(const BallRecord* ball)
{
    core::Vec3T p{};
    if (ball != nullptr)
        BallGetPosition(ball, p);
    return {p.x, p.y};
}

// The one way by which the match flow's reactions reach an official's script. An index beyond the
// crew is dropped, so callers may name fixed officials without checking the count. A budget above
// zero takes the timed queue, whose refusal is ignored: a late gesture is simply not made. Zero
// takes the untimed queue and is used for work such as fetching and spotting the ball.
void Queue(uint8_t referee, const Command& command, int32_t budget)
{
    if (referee >= RefereeCount())
        return;
    if (budget > 0)
        (void)RefereeQueueCommandTimed(RefereeAt(referee), command, static_cast<uint8_t>(budget));
    else
        RefereeQueueCommand(RefereeAt(referee), command);
}

// Finds the opcode anywhere in the script, whether it is running or still waiting; an official
// without a script has nothing queued.
bool HasQueued(const RefereeRecord& referee, RefereeOpcode op)
{
    const AssignmentCommand* script = referee.Script();
    return script != nullptr &&
           AssignFind(AssignKind::Referee, script, static_cast<uint8_t>(op), kAssignNotFound) != kAssignNotFound;
}

// Runs one frame stage for a chain gang member or ball boy, who sleeps unless he is controlled or
// was woken. Waking sets one bit for each stage, and each stage uses up its own bit, so a woken
// sleeper goes through the stages once and then rests again.
template <typename Record, typename Step>
void StepSideline(Record& member, uint32_t oneShot, Step step)
{
    if ((member.flags & kEntityControlled) != 0 || (member.flags & oneShot) != 0) {
        // Cleared before the step and not after it, so that a wake raised during the step is kept
        // for the next frame.
        member.flags &= ~oneShot;
        step(member);
    }
}

// The gate of most frame stages here and of GiveStartBalls: while a practice drill runs, the crew
// and the sideline people stand idle.
bool NoDrill()
{
    return !pending::PracticeDrillActive();
}

}  // namespace

void SidelineAvoidListsRefresh()
{
    // Lists 0 and 1 hold the people of the negative-x and the positive-x half; who would stand on the far sideline's
    // list is not told, so it stays empty.
    const auto enter = [](FieldEntity& person) { (void)SideAvoidAdd(person, 0, 0, person.position.x < 0 ? 0 : 1); };
    // The lists are rebuilt from nothing: reset, enter everybody, then sort. Without the reset
    // each refresh would enter the same people again beside their old places.
    SideAvoidReset();
    for (uint16_t i = 0; i < ChainGangCount(); ++i)
        enter(ChainGangAt(i));
    for (uint16_t i = 0; i < BallBoyCount(); ++i)
        enter(BallBoyAt(i));
    if (StaffRoster* roster = GetStaffRoster())
        for (int32_t overall = 0; overall < roster->Total(); ++overall)
            if (StaffCharacter* character = roster->MemberAt(overall).first)
                enter(character->Entity());
    SideAvoidSort();
}

// Runs the scripts of the three groups for one frame. The announcement check comes before the
// referees' ticks, so a signal it queues is already in the script when the head referee is ticked
// in the same frame.
void OfficialsThinkStage()
{
    if (!NoDrill())
        return;
    RefereeStartAnnouncement();
    for (uint16_t i = 0; i < RefereeCount(); ++i) {
        RefereeRecord& referee = RefereeAt(i);
        AssignEntity entity = AssignEntityOf(referee);
        AssignTick(AssignKind::Referee, referee.Script(), entity, false);
    }
    for (uint16_t i = 0; i < BallBoyCount(); ++i) {
        BallBoyRecord& member = BallBoyAt(i);
        AssignEntity entity = AssignEntityOf(member);
        AssignTick(AssignKind::BallBoy, member.Script(), entity, false);
    }
    for (uint16_t i = 0; i < ChainGangCount(); ++i) {
        ChainGangRecord& member = ChainGangAt(i);
        AssignEntity entity = AssignEntityOf(member);
        AssignTick(AssignKind::ChainGang, member.Script(), entity, false);
    }
    // Moved on after the ticks, so that one index holds for the whole frame. It wraps at the crew
    // size: with 7 officials, 6 is followed by 0. The count test keeps an empty crew from dividing
    // by zero.
    if (RefereesBlock* block = Referees(); block != nullptr && block->count > 0)
        block->rotatingIndex = static_cast<uint16_t>((block->rotatingIndex + 1) % block->count);
}

void OfficialsMotionStage()
{
    if (!NoDrill())
        return;
    // Officials are stepped each frame without a flag test; the chain gang and the ball boys go
    // through StepSideline and may sleep. The other stages treat the groups in the same way.
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        MotionTickOther(RefereeAt(i));
    for (uint16_t i = 0; i < ChainGangCount(); ++i)
        StepSideline(ChainGangAt(i), kEntityStageMotion, [](ChainGangRecord& m) { MotionTickOther(m); });
    for (uint16_t i = 0; i < BallBoyCount(); ++i)
        StepSideline(BallBoyAt(i), kEntityStageMotion, [](BallBoyRecord& m) { MotionTickOther(m); });
}

void OfficialsIkStage()
{
    if (!NoDrill())
        return;
    for (uint16_t i = 0; i < RefereeCount(); ++i) {
        RefereeRecord& referee = RefereeAt(i);
        EntityIkUpdate(referee);
        EntityPushToFigure(referee);
        // The flag steps last, so one still in the hand is placed after this frame's IK update and
        // not before it.
        RefereeFlagStep(referee, MatchTimeStep());
    }
}

void OfficialsLocomotionStage()
{
    if (!NoDrill())
        return;
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        LocomotionStep(RefereeAt(i));
    for (uint16_t i = 0; i < ChainGangCount(); ++i)
        StepSideline(ChainGangAt(i), kEntityStageLocomotion, [](ChainGangRecord& m) { LocomotionStep(m); });
    for (uint16_t i = 0; i < BallBoyCount(); ++i)
        StepSideline(BallBoyAt(i), kEntityStageLocomotion, [](BallBoyRecord& m) { LocomotionStep(m); });
}

void OfficialsAnimationStage(float frameStep)
{
    if (!NoDrill())
        return;
    for (uint16_t i = 0; i < RefereeCount(); ++i) {
        RefereeRecord& r = RefereeAt(i);
        // Layers move on before the tracks, for all three groups. Officials push the result to
        // their figures right here; the sideline people do so in OfficialsFigureStage, under a
        // wake bit of their own.
        anim::AnimLayersAdvance(r.layers, r.trackList, r.tracks, &r, frameStep);
        anim::AnimTracksAdvance(r.trackList, r.tracks, frameStep, &r);
        EntityPushToFigure(r);
    }
    for (uint16_t i = 0; i < ChainGangCount(); ++i)
        StepSideline(ChainGangAt(i), kEntityStageAnimation, [frameStep](ChainGangRecord& m) {
            anim::AnimLayersAdvance(m.layers, m.trackList, m.tracks, &m, frameStep);
            anim::AnimTracksAdvance(m.trackList, m.tracks, frameStep, &m);
        });
    for (uint16_t i = 0; i < BallBoyCount(); ++i)
        StepSideline(BallBoyAt(i), kEntityStageAnimation, [frameStep](BallBoyRecord& m) {
            anim::AnimLayersAdvance(m.layers, m.trackList, m.tracks, &m, frameStep);
            anim::AnimTracksAdvance(m.trackList, m.tracks, frameStep, &m);
        });
}

void OfficialsFigureStage()
{
    if (!NoDrill())
        return;
    for (uint16_t i = 0; i < ChainGangCount(); ++i)
        StepSideline(ChainGangAt(i), kEntityStageFigure, [](ChainGangRecord& m) { EntityPushToFigure(m); });
    for (uint16_t i = 0; i < BallBoyCount(); ++i)
        StepSideline(BallBoyAt(i), kEntityStageFigure, [](BallBoyRecord& m) { EntityPushToFigure(m); });
}

void OfficialsPlacementStage()
{
    if (!NoDrill())
        return;
    // Copies the place and heading of the record to its scene figure; a person without a figure is
    // passed over.
    const auto place = [](FieldEntity& e) {
        if (pending::SceneFigure* figure = pending::FigureAt(e.figure)) {
            figure->position = e.position;
            figure->heading = e.heading;
        }
    };
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        place(RefereeAt(i));
    for (uint16_t i = 0; i < ChainGangCount(); ++i)
        StepSideline(ChainGangAt(i), kEntityStagePlacement, [](ChainGangRecord& m) {
            if (pending::SceneFigure* figure = pending::FigureAt(m.figure)) {
                figure->position = m.position;
                figure->heading = m.heading;
            }
        });
    for (uint16_t i = 0; i < BallBoyCount(); ++i)
        StepSideline(BallBoyAt(i), kEntityStagePlacement, [](BallBoyRecord& m) {
            if (pending::SceneFigure* figure = pending::FigureAt(m.figure)) {
                figure->position = m.position;
                figure->heading = m.heading;
            }
        });
}

// Unlike the other stages this one has no drill test. The shapes are refreshed first, so that both
// passes work on current positions: officials against one another, then officials against the
// players.
void OfficialsCollisionStage()
{
    RefereesBlock* block = Referees();
    if (block == nullptr)
        return;
    const CldWorld world = block->collision.View();
    CldWorldRefresh(world);
    CldWorldCollide(world, world);
    CldWorldCollide(world, CldWorldById(PlayersCollisionGroup()));
}

// Sends the crew back at once: the script is emptied first, so whatever an official was doing or
// had waiting is lost. Use RefereesQueueBasePositions where his present work must be finished.
void RefereesToBasePositions()
{
    for (uint16_t i = 0; i < RefereeCount(); ++i) {
        RefereeRecord& referee = RefereeAt(i);
        AssignEntity entity = AssignEntityOf(referee);
        AssignClear(AssignKind::Referee, referee.Script());
        // The position opcodes follow one another in crew order from PositionBackfield, so
        // official i takes that value plus i. Reordering the enumerators would send officials to
        // each other's places.
        AssignReplace(
            AssignKind::Referee, referee.Script(),
            Command{{static_cast<uint8_t>(static_cast<uint8_t>(RefereeOpcode::PositionBackfield) + i), 0, 0, 0}},
            entity);
    }
}

// The patient form of RefereesToBasePositions: the walk back waits in the queue behind the
// commands already there.
void RefereesQueueBasePositions()
{
    for (uint16_t i = 0; i < RefereeCount(); ++i) {
        const auto position = static_cast<uint8_t>(static_cast<uint8_t>(RefereeOpcode::PositionBackfield) + i);
        // One walk back in the script is enough, so repeated calls do not pile up copies.
        if (!HasQueued(RefereeAt(i), static_cast<RefereeOpcode>(position)))
            RefereeQueueCommand(RefereeAt(i), Command{{position, 0, 0, 0}});
    }
}

// Cuts the spotting short: the ball is put straight on the spot, whoever was to bring it, and the
// crew's scripts are emptied by the return to base. Without a current ball nothing happens, not
// even the return.
void RefereesFinishSpotting()
{
    constexpr int32_t kBallSpotted = 9;
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    const FieldPoint spot = ScrimBallSpot();
    // Holder and motion are dropped before the ball is placed, so that neither a hand nor a
    // leftover velocity can carry it off the spot.
    ball->holder = kNoEntity;
    ball->velocity = {};
    ball->spin = {};
    BallSetState(*ball, kBallSpotted, 0);
    ball->position = {spot.x, spot.y, 0.0f};
    BallPlaceAtRest(*ball, 0, -core::kQuarterTurn, -core::kQuarterTurn);
    RefereesToBasePositions();
}

// Moves the officials to (v, v) as well as clearing the visible bit. The record is moved and not
// just the figure, because OfficialsPlacementStage copies the record's position to the figure and
// would bring it back.
void RefereesHide(float v)
{
    for (uint16_t i = 0; i < RefereeCount(); ++i) {
        RefereeRecord& referee = RefereeAt(i);
        referee.position = {v, v, 0.0f};
        if (pending::SceneFigure* figure = pending::FigureAt(referee.figure)) {
            figure->position = referee.position;
            figure->flags &= static_cast<uint16_t>(~pending::kFigureVisible);
        }
    }
}

// Restores the visible bit alone. The officials stay where RefereesHide put them until something
// else gives them a place.
void RefereesShow()
{
    for (uint16_t i = 0; i < RefereeCount(); ++i) {
        if (pending::SceneFigure* figure = pending::FigureAt(RefereeAt(i).figure))
            figure->flags |= pending::kFigureVisible;
    }
}

template <typename Record>
void MirrorOne(Record& record, AssignKind kind)
{
    // The record is turned round first, so that the script's event handler already finds the
    // person at his mirrored place.
    MotionMirror(record);
    AssignEntity entity = AssignEntityOf(record);
    (void)AssignDispatch(kind, record.Script(), AssignHandlerKind::Event, 1, entity);
}

void RefereesMirror()
{
    // Their collision shapes turn with them, as the players' do: a previous frame left unmirrored would sweep each
    // official across the field on the next contact test.
    if (RefereesBlock* block = Referees())
        CldWorldMirror(block->collision.View());
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        MirrorOne(RefereeAt(i), AssignKind::Referee);
}

void ChainGangMirror()
{
    for (uint16_t i = 0; i < ChainGangCount(); ++i) {
        MirrorOne(ChainGangAt(i), AssignKind::ChainGang);
        // Wakes the sleepers too, for one pass through the stages; otherwise a sleeping member's
        // figure would stay at the old, unmirrored place. BallBoysMirror does the same.
        ChainGangAt(i).flags |= kEntityAllStages;
    }
}

void BallBoysMirror()
{
    for (uint16_t i = 0; i < BallBoyCount(); ++i) {
        MirrorOne(BallBoyAt(i), AssignKind::BallBoy);
        BallBoyAt(i).flags |= kEntityAllStages;
    }
}

void ChainGangWake()
{
    // Sets the bits that StepSideline uses up one by one, so each member gets a single pass
    // through the sideline stages even when nobody controls him.
    for (uint16_t i = 0; i < ChainGangCount(); ++i)
        ChainGangAt(i).flags |= kEntityAllStages;
}

void BallBoysWake()
{
    for (uint16_t i = 0; i < BallBoyCount(); ++i)
        BallBoyAt(i).flags |= kEntityAllStages;
}

// Picks the official with the lowest distance divided by weight, so a heavier weight lets a man
// farther off win: 12 yards at weight 3 scores 4 and beats 5 yards at weight 1. Weight 0 leaves
// him out, and callers use that to exclude somebody who already has a job. A tie goes to the lower
// index; with nobody left the answer is empty.
std::optional<uint8_t> NearestEntity(const core::Vec2T& point, const RefereeWeights& weights)
{
    std::optional<uint8_t> best;
    float bestScore = std::numeric_limits<float>::max();
    for (uint8_t i = 0; i < RefereeCount() && i < weights.size(); ++i) {
        if (weights[i] == 0)
            continue;
        const float score = Distance(RefereeAt(i).position, point) / static_cast<float>(weights[i]);
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

// A point is seen when it is less than 20 yards away and within 50 degrees of the way he faces.
// What stands between is not considered.
bool RefereeCanSee(const RefereeRecord& referee, const core::Vec2T& point)
{
    if (Distance(referee.position, point) >= kSeeDistance)
        return false;
    const core::Angle direction = core::AngleAtan2(point.y - referee.position.y, point.x - referee.position.x);
    return core::AngleDistance(direction, referee.heading) <= kSeeAngle;
}

// Finds the best official who can see the point and also has room for the opcode within the
// budget. It queues nothing: the caller does that with the full command. The weights come by
// value, so striking out candidates here leaves the caller's table untouched.
std::optional<uint8_t> PickReferee(const core::Vec2T& point, RefereeWeights weights, uint8_t opcode, int32_t budget)
{
    for (size_t tries = 0; tries < weights.size(); ++tries) {
        const std::optional<uint8_t> candidate = NearestEntity(point, weights);
        if (!candidate)
            return std::nullopt;
        RefereeRecord& referee = RefereeAt(*candidate);
        // Only the opcode matters to the question asked here; the argument bytes are filled in by
        // the caller afterwards.
        const Command command{{opcode, 0, 0, 0}};
        if (RefereeCanSee(referee, point) &&
            RefereeQueuePosition(referee, command, static_cast<uint8_t>(budget)) != kAssignNotFound)
            return candidate;
        // This one cannot do it, so he is struck out and the next best is tried. Each round
        // strikes out one man, which bounds the loop by the table's size.
        weights[*candidate] = 0;
    }
    return std::nullopt;
}

// Queues the gestures that the play's result calls for. The two result types exclude each other,
// while the flag bit is tested apart from them and goes to official 0, so one play can bring two
// signals.
void RefereesOnResult(const PlayResult& result)
{
    constexpr int8_t kSafety = -2;
    constexpr int8_t kSignalResult = 2;
    constexpr int32_t kFlagBit6 = 0x40;
    const BallRecord* ball = CurrentBall();
    const core::Vec2T spot = BallPoint(ball);
    if (result.resultType == kSafety) {
        if (const auto referee =
                PickReferee(spot, kAnyWeights, static_cast<uint8_t>(RefereeOpcode::WalkGesture), kSignalBudget))
            Queue(*referee, Op(RefereeOpcode::WalkGesture, ByteOf(spot.x * 3), ByteOf(spot.y * 2), 1), kSignalBudget);
    } else if (result.resultType == kSignalResult) {
        if (const auto referee =
                PickReferee(spot, kAnyWeights, static_cast<uint8_t>(RefereeOpcode::DelayedAnimation), kSignalBudget))
            Queue(*referee, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 2, 0), kSignalBudget);
    }
    if ((result.flags & kFlagBit6) != 0)
        Queue(0, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 3, 0), kSignalBudget);
}

// Sets the crew to work once a play is over: signals for the result, one official to fetch a ball,
// perhaps a second to receive and spot it, perhaps a third to clear the old ball away, two to walk
// to the line and one to show the clock. The roles are handed out in that order, and the weights
// of those already busy with a ball are set to zero on the way.
void RefereesAfterPlay(const PlayResult* result)
{
    if (RefereeCount() == 0 || !BallsExist())
        return;
    if (result != nullptr)
        RefereesOnResult(*result);
    // The result's signals have been queued by now; without a down there is no ball to spot.
    if (ScrimDown() == 0)
        return;
    for (uint16_t i = 0; i < RefereeCount(); ++i) {
        // Somebody already has a ball to spot, so a second call must not send out another fetcher.
        if (HasQueued(RefereeAt(i), RefereeOpcode::SpotBall))
            return;
    }
    BallRecord* current = CurrentBall();
    const FieldPoint dead = ScrimDeadBallSpot();
    const core::Vec2T spot{dead.x, dead.y};
    // The ball to use: one a referee holds, else the nearest to the spot on the current ball's side of the field.
    BallRecord* chosen = nullptr;
    // The loop stops at the first official who holds a ball.
    for (uint16_t i = 0; i < RefereeCount() && chosen == nullptr; ++i)
        chosen = BallHeldBy(&RefereeAt(i));
    if (chosen == nullptr) {
        const float side = BallPoint(current).x;
        float best = std::numeric_limits<float>::max();
        for (uint8_t b = 0; b < 3; ++b) {
            BallRecord& ball = BallAt(b);
            const core::Vec2T p = BallPoint(&ball);
            // The current ball may be used wherever it lies; a spare one must be on the same side
            // in x. Zero counts as the positive side: with the current ball at x = -5, a spare at
            // x = 0 is passed over.
            if (&ball != current && (p.x < 0) != (side < 0))
                continue;
            const float d = std::hypot(p.x - spot.x, p.y - spot.y);
            if (d < best) {
                best = d;
                chosen = &ball;
            }
        }
    }
    if (chosen == nullptr)
        return;
    const core::Vec2T ballPoint = BallPoint(chosen);
    const std::optional<uint8_t> fetcher = NearestEntity(ballPoint, kFetchWeights);
    // No official has a fetching weight, so the ball in play is left as it is.
    if (!fetcher)
        return;
    Queue(*fetcher, Op(RefereeOpcode::FetchBall, BallIndexOf(chosen)), 0);
    // A ball boy holding the chosen ball brings it to the fetcher, who takes it from his hands.
    if (FieldEntity* holder = EntityFromHandle(chosen->holder);
        holder != nullptr && holder->kind == EntityKind::BallBoy)
        BallBoyQueueCommand(*holder, Command{{kBallBoyBringOpcode, *fetcher, 0, 0}});
    RefereeWeights spotWeights = kSpotWeights;
    // The fetcher must not be found again as the man to throw to.
    spotWeights[*fetcher] = 0;
    // The old ball, when it lies on the field, is carried off to the nearer sideline.
    const core::Vec2T old = BallPoint(current);
    if (current != chosen && std::fabs(old.x) <= kFieldHalfWidth && std::fabs(old.y) <= kEndLine) {
        // Not the fetcher: with both jobs he would carry the new ball off with the old one's throw, and the official
        // waiting to receive it would wait for ever.
        RefereeWeights carryWeights = kCarryWeights;
        carryWeights[*fetcher] = 0;
        if (const std::optional<uint8_t> carrier = NearestEntity(old, carryWeights)) {
            // Fetch first, throw second: the throw needs the ball in his hands.
            Queue(*carrier, Op(RefereeOpcode::FetchBall, BallIndexOf(current)), 0);
            Queue(*carrier,
                  Op(RefereeOpcode::ThrowToPoint, ByteOf(old.x < 0 ? -kSidelineWalk : kSidelineWalk), ByteOf(old.y)),
                  0);
            // The carrier is on his way to the sideline, so he cannot be the one who waits for the
            // new ball.
            spotWeights[*carrier] = 0;
        }
    }
    // The fetcher spots the ball himself unless a throw saves time. That takes a ball at least 15
    // yards from the spot and a fetcher at most 10 yards farther from it than the other official.
    // With the ball 20 yards off, the fetcher at 22 and the other at 13, he throws (22 <= 23);
    // with the other at 10 he walks it in himself (22 > 20).
    uint8_t spotter = *fetcher;
    const std::optional<uint8_t> q = NearestEntity(spot, spotWeights);
    const float fetcherToSpot = Distance(RefereeAt(*fetcher).position, spot);
    if (q && std::hypot(ballPoint.x - spot.x, ballPoint.y - spot.y) >= kFarFromSpot &&
        fetcherToSpot <= Distance(RefereeAt(*q).position, spot) + kFetcherSlack) {
        Queue(*fetcher, Op(RefereeOpcode::ThrowToOfficial, *q), 0);
        // The receiver stands two yards to one side of the spot, in x away from where the ball
        // comes from. With the ball at x = 10, the official at 0 and the spot at 3, he receives at
        // x = 1, sent as byte 3.
        const float receiveX = ballPoint.x > RefereeAt(*q).position.x ? spot.x - 2.0f : spot.x + 2.0f;
        Queue(*q, Op(RefereeOpcode::Receive, BallIndexOf(chosen), ByteOf(receiveX * 3), ByteOf(spot.y * 2)), 0);
        // The spotting goes to the man who ends up with the ball, queued behind his receiving.
        spotter = *q;
    }
    // A ball that lies on the spot is fetched and spotted all the same: a quarter's end queues the fetch before the
    // ends change, and the change leaves the ball off the spot for that fetch and spot to bring back.
    Queue(spotter, Op(RefereeOpcode::SpotBall), 0);
    const int32_t down = ScrimDown();
    const FieldPoint previous = ScrimPreviousSpot();
    const FieldPoint ballSpot = ScrimBallSpot();
    // A flag on the play leaves the line's marks where they are until the foul is decided.
    const bool flagged = (PenaltyFlags() & static_cast<uint8_t>(PenaltyStateFlag::Pending)) != 0;
    // The marks move when there is a down from 1 to 5 and the ball's spot differs from the
    // previous one in x or y.
    if (!flagged && down >= 1 && down <= 5 && (previous.x != ballSpot.x || previous.y != ballSpot.y)) {
        // Officials 2 and 3 mark the line, each on the side he already stands on. At negative x
        // the byte is -24.24 cut to -24, stored as 232, with angle 0, which points to positive x;
        // on the other side it is 24 with a half turn. So the two face each other across the
        // field.
        for (const uint8_t marker : {uint8_t{2}, uint8_t{3}}) {
            if (marker >= RefereeCount())
                continue;
            const bool negative = RefereeAt(marker).position.x < 0;
            Queue(marker,
                  Op(RefereeOpcode::SpotWalk, ByteOf((negative ? -kLineMarkX : kLineMarkX) * 3), 0,
                     static_cast<uint8_t>((negative ? 0 : kHalfTurn) >> 16)),
                  kLineMarkBudget);
        }
    }
    // The clock gesture is chosen by the game clock: variant 2 while it runs, 1 while it stands.
    // The official is looked for around the old ball, where the play ended.
    if (const auto clock = PickReferee(BallPoint(current), kAnyWeights,
                                       static_cast<uint8_t>(RefereeOpcode::DelayedAnimation), kClockSignalBudget))
        Queue(*clock,
              Op(RefereeOpcode::DelayedAnimation, kGestureClock, ClockTimerIsRunning(ClockTimer::GameClock) ? 2 : 1, 0),
              kClockSignalBudget);
    // From here on CurrentBall gives the ball being brought, which is the one that
    // RefereesFinishSpotting puts on the spot. The early returns above leave the current ball
    // unchanged.
    BallSetCurrent(BallIndexOf(chosen));
}

// Officials within 20 yards of the ball react. One who looks away from it by more than 65 degrees
// walks and gestures toward it; the others signal from where they are.
void RefereesOnWhistle()
{
    SoundEventPost(kWhistleSound);
    const core::Vec2T ball = BallPoint(CurrentBall());
    for (uint8_t i = 0; i < RefereeCount(); ++i) {
        RefereeRecord& referee = RefereeAt(i);
        if (Distance(referee.position, ball) > kDeadBallReach)
            continue;
        const core::Angle direction = core::AngleAtan2(ball.y - referee.position.y, ball.x - referee.position.x);
        if (core::AngleDistance(direction, referee.heading) > kDeadBallLook)
            Queue(i, Op(RefereeOpcode::WalkGesture, ByteOf(ball.x * 3), ByteOf(ball.y * 2), 0), kSignalBudget);
        else
            Queue(i,
                  Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 1,
                     ByteOf(10 + core::RandomInRange(core::RandomStream::Game, 30))),
                  kSignalBudget);
    }
}

// The same reach and look tests as on the whistle, but without the sound, and an official who
// faces the ball is treated by his speed: one still moving gets variant 4 with a short hold, one
// who stands gets variant 2 with at least 10 more.
void RefereesOnDeadBall()
{
    const core::Vec2T ball = BallPoint(CurrentBall());
    for (uint8_t i = 0; i < RefereeCount(); ++i) {
        RefereeRecord& referee = RefereeAt(i);
        if (Distance(referee.position, ball) > kDeadBallReach)
            continue;
        const core::Angle direction = core::AngleAtan2(ball.y - referee.position.y, ball.x - referee.position.x);
        if (core::AngleDistance(direction, referee.heading) > kDeadBallLook) {
            Queue(i, Op(RefereeOpcode::WalkGesture, ByteOf(ball.x * 3), ByteOf(ball.y * 2), 0), kSignalBudget);
        } else if (referee.speed > kStillSpeed) {
            const int32_t hold = core::RandomInRange(core::RandomStream::Game, 10);
            Queue(i, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 4, ByteOf(static_cast<float>(hold))),
                  kSignalBudget);
        } else {
            const int32_t hold = 10 + core::RandomInRange(core::RandomStream::Game, 30);
            Queue(i, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 2, ByteOf(static_cast<float>(hold))),
                  kSignalBudget);
        }
    }
}

// Chooses the signals of officials 1 and 4 after a kick at the goal. The point is mirrored in both
// axes first, so the tests below read as if the goal lay at positive y.
void RefereesOnKickAtGoal(int32_t code, const core::Vec2T& point)
{
    constexpr int32_t kGoodCode = 15;
    constexpr float kGoalLine = 60.0f;
    constexpr float kUprightMargin = 4.0f;
    constexpr uint8_t kLeftJudge = 1;
    constexpr uint8_t kRightJudge = 4;
    const float x = -point.x;
    const float y = -point.y;
    const float w = pending::MarkerLateralOffset(ScrimOffenseSide());
    // Drawn before the outcome is looked at, though the near misses do not use it, so one draw is
    // made here whatever the code.
    const bool swap = core::RandomInRange(core::RandomStream::Game, 2) == 1;
    const uint8_t a = swap ? kRightJudge : kLeftJudge;
    const uint8_t b = swap ? kLeftJudge : kRightJudge;
    // The second man's hold is longer than the first one's 10, so the two do not move as one.
    const auto late = [] { return ByteOf(static_cast<float>(15 + core::RandomInRange(core::RandomStream::Game, 10))); };
    if (code == kGoodCode) {
        Queue(a, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 2, 10), kSignalBudget);
        // Both give the same signal; the draw above decided which of them is first.
        Queue(b, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 2, late()), kSignalBudget);
    } else if (y < kGoalLine || x > w + kUprightMargin || x < -(w + kUprightMargin)) {
        Queue(a, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 7, 10), kSignalBudget);
        Queue(b, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 7, late()), kSignalBudget);
    } else if (x < w) {
        Queue(kLeftJudge, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 5, 10), kSignalBudget);
        Queue(kRightJudge, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 7, late()), kSignalBudget);
    } else {
        Queue(kRightJudge, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 6, 10), kSignalBudget);
        Queue(kLeftJudge, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 7, late()), kSignalBudget);
    }
}

// An official who sees the point answers for it. He walks over when it lies on the field or in an
// end zone and is at least eight yards from him; otherwise he signals from where he stands. If
// nobody qualifies, no signal is given.
void RefereesOnSpot(const core::Vec2T& point)
{
    constexpr float kWalkOver = 8.0f;
    const auto referee =
        PickReferee(point, kAnyWeights, static_cast<uint8_t>(RefereeOpcode::DelayedAnimation), kSignalBudget);
    if (!referee)
        return;
    const FieldClass where = ClassifyFieldPosition({point.x, point.y}, nullptr);
    const bool onField =
        where == FieldClass::EndZoneMinusY || where == FieldClass::EndZonePlusY || where == FieldClass::Field;
    if (onField && Distance(RefereeAt(*referee).position, point) >= kWalkOver)
        Queue(*referee, Op(RefereeOpcode::WalkGesture, ByteOf(point.x * 3), ByteOf(point.y * 2), 2), kSignalBudget);
    else
        Queue(*referee, Op(RefereeOpcode::DelayedAnimation, kGestureSignal, 7, 0), kSignalBudget);
}

void RefereeAnnouncePenalty()
{
    if (RefereeCount() == 0)
        return;
    RefereeRecord& referee = RefereeAt(0);
    // Flag throws and walking gestures still in the head referee's script are taken out, so the
    // signal scene does not have to wait behind them.
    AssignRemoveOpcode(AssignKind::Referee, referee.Script(), static_cast<uint8_t>(RefereeOpcode::Flag));
    AssignRemoveOpcode(AssignKind::Referee, referee.Script(), static_cast<uint8_t>(RefereeOpcode::WalkGesture));
    Queue(
        0,
        Op(RefereeOpcode::SignalScene, static_cast<uint8_t>(PenaltyCode(0)), static_cast<uint8_t>(PenaltySide()), 255),
        0);
}

// True from the moment RefereeAnnouncePenalty queues the scene until the command leaves the
// script, so it covers the time before the gesture itself begins.
bool RefereeSignalling()
{
    return RefereeCount() > 0 && HasQueued(RefereeAt(0), RefereeOpcode::SignalScene);
}

// Called once a frame by the think stage, so it must be able to find nothing to do and to find its
// own signal already queued. An asked cancel is dealt with before any other test, even with no
// officials present.
void RefereeStartAnnouncement()
{
    constexpr uint16_t kAnnounceOffenseSound = 57;
    constexpr uint16_t kAnnounceDefenseSound = 58;
    const std::optional<PenaltyAnnouncement> announcement = PendingPenaltyAnnouncement();
    if (!announcement)
        return;
    if (announcement->cancelAsked) {
        PenaltyAnnouncementCancel();
        return;
    }
    if (RefereeCount() == 0)
        return;
    // The signal waits for the ball to be dead and the play's end to have been taken in. The post-play takes it in
    // as it starts, but holds its next play back until the play's result has been applied, after the decision on
    // the foul; that wait is not the signal's, which starts the announcement that the decision's own signal scene
    // then takes over.
    const PlayPhase phase = CurrentPlayPhase();
    // During the play it waits. In the post-play it goes on; in another phase it does so only when
    // the post-play uses the previous spot.
    if (phase == PlayPhase::DuringPlay || (phase != PlayPhase::PostPlay && !PostPlayUsesPreviousSpot()))
        return;
    const RefereeRecord& referee = RefereeAt(0);
    // The announcement can stay pending for many frames. These tests keep it from queueing a
    // signal, and posting a sound, on each of them.
    if (HasQueued(referee, RefereeOpcode::Signal) || HasQueued(referee, RefereeOpcode::SignalScene) ||
        HasQueued(referee, RefereeOpcode::ScriptedAnim))
        return;
    Queue(0, Op(RefereeOpcode::Signal), 0);
    // The sound belongs to a person, so an announcement that names no player is signalled without
    // it.
    if (announcement->player != nullptr)
        SoundEventPostPerson(announcement->kind == kAnnounceOffenseFoul ? kAnnounceOffenseSound : kAnnounceDefenseSound,
                             *announcement->player);
}

// Chooses an official from the mask and has him throw his flag. With bit 0 set, the first named
// official in crew order who sees the player is taken, even if another is nearer; without it the
// nearest named one is taken, seeing or not. When nobody fits, or in the post-play, no flag is
// thrown.
void RefereeFaceEvent(const FieldPlayer& player, uint32_t maskAndFlags)
{
    constexpr uint32_t kMustSee = 0x1;
    constexpr uint32_t kFacePlayer = 0x8;
    if (CurrentPlayPhase() == PlayPhase::PostPlay)
        return;
    const core::Vec2T at{player.position.x, player.position.y};
    std::optional<uint8_t> chosen;
    float best = std::numeric_limits<float>::max();
    for (uint8_t i = 0; i < RefereeCount(); ++i) {
        if ((maskAndFlags & (1u << (i + kRefereeMaskBit))) == 0)
            continue;
        const RefereeRecord& referee = RefereeAt(i);
        if ((maskAndFlags & kMustSee) != 0) {
            if (RefereeCanSee(referee, at)) {
                chosen = i;
                break;
            }
            // Having to see is a condition and not a preference: one who cannot see the player is
            // not kept as a second choice.
            continue;
        }
        const float d = Distance(referee.position, at);
        if (d < best) {
            best = d;
            chosen = i;
        }
    }
    if (!chosen)
        return;
    const RefereeRecord& referee = RefereeAt(*chosen);
    core::Vec2T point = at;
    // Without bit 3 the flag goes eight yards straight ahead of the official instead of toward the
    // player: from (10, 20) with heading 0 that is (18, 20). The bytes are whole yards, not scaled
    // as those of the walking gesture are.
    if ((maskAndFlags & kFacePlayer) == 0) {
        constexpr float kAhead = 8.0f;
        point = {referee.position.x + core::AngleCos(referee.heading) * kAhead,
                 referee.position.y + core::AngleSin(referee.heading) * kAhead};
    }
    Queue(*chosen, Op(RefereeOpcode::Flag, ByteOf(point.x), ByteOf(point.y)), 0);
}

void RefereeFlagSet(RefereeRecord& referee, PenaltyFlagState state)
{
    // Changes the state and clears the landing mark; position, velocity and angles stay as they
    // were.
    referee.flag.state = state;
    referee.flag.landed = 0;
}

PenaltyFlagState RefereeFlagState(const RefereeRecord& referee)
{
    return referee.flag.state;
}

// The position is not given: the flight starts where the last RefereeFlagStep left the flag, which
// is the hand as long as he was holding it.
void RefereeFlagThrow(RefereeRecord& referee, const core::Vec3T& velocity)
{
    referee.flag.state = PenaltyFlagState::InFlight;
    referee.flag.velocity = velocity;
    referee.flag.landed = 0;
}

// Moves one flag for one frame. In the hand it follows the held item's place, in flight it falls
// until it reaches the ground, and in other states it is left alone.
void RefereeFlagStep(RefereeRecord& referee, float frameStep)
{
    PenaltyFlag& flag = referee.flag;
    if (flag.state == PenaltyFlagState::InHand) {
        core::QuatT orientation{};
        // Just the position is taken from the hand. The orientation is asked for and dropped,
        // since the angles come from the official's heading.
        EntityHeldItemPose(referee, flag.position, &orientation);
        flag.angles = {referee.heading + kQuarterTurn, 0, 0};
        return;
    }
    if (flag.state != PenaltyFlagState::InFlight)
        return;
    if (flag.position.z > 0.0f) {
        // Gravity changes the velocity before the flag is moved, so the first frame of a throw
        // already falls a little.
        flag.velocity.z -= kFlagGravity * frameStep;
        flag.position = core::Vec3Add(flag.position, flag.velocity);
        // Held at ground level, so that the next call finds z at zero and takes the landing branch
        // below.
        if (flag.position.z < 0.0f)
            flag.position.z = 0.0f;
        // In flight the flag turns with its velocity: the first angle follows the direction over
        // the ground, the second the climb or fall.
        flag.angles = {core::AngleAtan2(flag.velocity.y, flag.velocity.x) + kQuarterTurn,
                       core::AngleAtan2(flag.velocity.z, std::hypot(flag.velocity.x, flag.velocity.y)) + kQuarterTurn,
                       0};
        return;
    }
    flag.velocity = {};
    flag.angles = {};
    // A flag on the ground stays InFlight and comes through here each frame. The mark lets the
    // landing event be posted once for each throw; RefereeFlagThrow clears it again.
    if (flag.landed == 0) {
        flag.landed = 1;
        SoundEventPost(kFlagLandedEvent);
    }
}

void RefereeFlagsReset()
{
    // Assigns a fresh record, so position and motion go as well as the state.
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        RefereeAt(i).flag = PenaltyFlag{};
}

// Deals out the balls before play: the current one to the nearest official allowed to fetch, the
// others to the ball boys, one each.
void GiveStartBalls()
{
    if (!NoDrill() || !BallsExist() || RefereeCount() == 0)
        return;
    BallRecord* current = CurrentBall();
    if (current != nullptr) {
        if (const std::optional<uint8_t> referee = NearestEntity(BallPoint(current), kFetchWeights))
            BallGiveTo(*current, RefereeAt(*referee));
    }
    for (uint8_t b = 0; b < 3; ++b) {
        BallRecord& ball = BallAt(b);
        // Skips the current ball if an official just took it, and balls held from before. If no
        // official could be found, the current ball goes to a ball boy like the rest.
        if (BallHolder(&ball) != nullptr)
            continue;
        for (uint16_t i = 0; i < BallBoyCount(); ++i) {
            // The first ball boy with empty hands takes it, and the next ball then passes him by.
            // With more balls than free ball boys, the remaining balls stay where they are.
            if (BallHeldBy(&BallBoyAt(i)) == nullptr) {
                BallGiveTo(ball, BallBoyAt(i));
                break;
            }
        }
    }
}

namespace {

constexpr uint8_t kStandMode = 0;
constexpr uint8_t kWalkMode = 2;
constexpr uint8_t kTurnInPlaceMode = 3;
constexpr uint8_t kTurnWalkMode = 6;
/// Beyond this a walking sideline person looks out for someone in his way.
constexpr float kLookOutFrom = 1.0f;
// An eighth of a turn, 45 degrees.
constexpr core::Angle kLookOutCone = 0x200000;
constexpr float kLookOutReach = 5.0f;

/// The shared walk toward a point that is still farther than the stop: the speed factor, the direction, and the way
/// round anybody in the way.
void WalkToward(FieldEntity& member, const core::Vec2T& point, float d, float factor)
{
    const core::Angle direction = core::AngleAtan2(point.y - member.position.y, point.x - member.position.x);
    // Full speed from six yards on, whatever the factor; nearer, it falls with the square root of
    // the distance. At 1.5 yards the root is 0.5, which gives a ball boy 0.5 and a chain gang
    // member 0.425.
    member.request.speed = d < kWalkFullSpeed ? factor * std::sqrt(d / kWalkFullSpeed) : 1.0f;
    member.request.direction = direction;
    member.request.facing = direction;
    if (d > kLookOutFrom) {
        // Comes after the plain request has been written, so that the way round a blocker is not
        // overwritten by the straight line. Within the last yard nobody is avoided, or he might be
        // steered off his own stopping point.
        if (const FieldEntity* blocker =
                SideAvoidFindBlocker(member, nullptr, kLookOutCone, kLookOutReach, kSideAvoidWidth))
            SideAvoidSteer(member, *blocker);
    }
}

}  // namespace

// Called again each frame until it answers true. He stops within 0.1 yards of the point and is
// then turned to the facing in one go, with no turning animation asked for, unlike a ball boy.
bool ChainGangSteer(ChainGangRecord& member, const core::Vec2T& point, core::Angle facing)
{
    const float d = Distance(member.position, point);
    const core::Angle direction = core::AngleAtan2(point.y - member.position.y, point.x - member.position.x);
    // Set only with six yards or more to go and the heading already within 15 degrees of the way;
    // near the point or in a turn it is cleared.
    member.request.settled =
        core::AngleDistance(direction, member.heading) < kSettleTurn && d >= kWalkFullSpeed ? 1 : 0;
    member.request.mode = kWalkMode;
    if (d > kArrived) {
        WalkToward(member, point, d, kChainWalkFactor);
        return false;
    }
    member.heading = facing;
    member.request.direction = facing;
    member.request.facing = facing;
    member.request.speed = 0.0f;
    return true;
}

// Called each frame until true, which needs both the place and the facing. The walk ends first and
// the turn follows, so one call never asks for both.
bool BallBoySteer(BallBoyRecord& member, const core::Vec2T& point, core::Angle facing)
{
    constexpr uint16_t kWaitingAnim = 35;
    constexpr float kWaitingStop = 1.5f;
    constexpr float kStop = 0.3f;
    constexpr core::Angle kFacingReached = 186413;
    constexpr core::Angle kSmallTurn = 466033;
    constexpr float kTurnWalkSpeed = 1.0f;
    const bool waiting = member.layers.layers[0].animId == kWaitingAnim;
    const float d = Distance(member.position, point);
    // While his base layer plays animation 35 he is content within 1.5 yards, otherwise within
    // 0.3. A small shift of the point therefore does not set a waiting ball boy walking.
    if (d > (waiting ? kWaitingStop : kStop)) {
        member.request.mode = kWalkMode;
        WalkToward(member, point, d, 1.0f);
        return false;
    }
    // Arrived: he turns into the facing, on the spot for a small turn, walking round for a larger one.
    member.request.direction = facing;
    member.request.facing = facing;
    const core::Angle turn = core::AngleDistance(member.heading, facing);
    // Within about 4 degrees the turn counts as done; asking for an exact match could keep him
    // turning about the facing.
    if (turn <= kFacingReached) {
        member.request.mode = kStandMode;
        member.request.speed = 0.0f;
        return true;
    }
    // Below about 10 degrees he turns on the spot. A larger turn, or one made out of the waiting
    // animation, is walked round at speed 1.
    if (turn < kSmallTurn && !waiting) {
        member.request.mode = kTurnInPlaceMode;
        member.request.speed = 0.0f;
    } else {
        member.request.mode = kTurnWalkMode;
        member.request.speed = kTurnWalkSpeed;
    }
    return false;
}

bool ChainGangAtLine(const ChainGangRecord& member, const core::Vec2T& point)
{
    constexpr float kAtLine = 0.3f;
    return std::fabs(member.position.y - point.y) > kAtLine;
}

namespace {

// The last two bytes of a dodge command, for both the chain gang and the ball boys.
struct DodgeCode {
    uint8_t direction = 0;
    uint8_t speed = 0;
};

// Turns the player's bearing, as seen from the member, into a dodge. The limits lie near 22.5,
// 67.5 and 112.5 degrees from the heading: ahead gives 9, the next band 5 or 4, the side 6 or 3,
// and behind gives 1 at the lower speed 2.
DodgeCode DodgeCodeFor(const FieldEntity& member, const FieldEntity& player)
{
    const core::Angle toPlayer =
        core::AngleAtan2(player.position.y - member.position.y, player.position.x - member.position.x);
    const core::Angle d = core::AngleDistance(member.heading, toPlayer);
    // The mask folds a negative difference into one turn, so less than a half turn means the
    // player is on the counter-clockwise side. With heading 0, a player at 45 degrees gives
    // 0x200000 and code 5; one at -45 degrees gives 0xE00000 and code 4.
    const bool counterClockwise = ((toPlayer - member.heading) & 0xFFFFFF) < kHalfTurn;
    if (d <= 0xFFFFF)
        return {9, 3};
    if (d <= 0x2FFFFF)
        return {static_cast<uint8_t>(counterClockwise ? 5 : 4), 3};
    if (d > 0x4FFFFF)
        return {1, 2};
    return {static_cast<uint8_t>(counterClockwise ? 6 : 3), 3};
}

/// The replay marks where a sideline person had to get out of a player's way.
constexpr int32_t kDodgeReplayEvent = 54;

void NoteDodge(const FieldEntity& member)
{
    // The mark is for the replay's director only; a full recorder changes nothing on the field.
    (void)RecordReplayEvent(CurrentReplayRecorder(), kDodgeReplayEvent, &member, &member.position);
}

}  // namespace

void ChainGangDodge(const FieldEntity& player, uint8_t member)
{
    constexpr uint8_t kDodging = 4;
    if (member >= ChainGangCount())
        return;
    ChainGangRecord& m = ChainGangAt(member);
    // A dodge under way is left to finish; a player who stays close would otherwise start it
    // afresh at each call.
    if (!m.script[0].Empty() && m.script[0].Opcode() == kDodging)
        return;
    const DodgeCode code = DodgeCodeFor(m, player);
    AssignEntity entity = AssignEntityOf(m);
    // Cleared first, so that the dodge and the two commands appended after it make up the whole
    // script. The order matters: the dodge has to be at the head, both to run at once and to be
    // recognised by the test above.
    AssignClear(AssignKind::ChainGang, m.Script());
    AssignReplace(AssignKind::ChainGang, m.Script(), Command{{kDodging, member, code.direction, code.speed}}, entity);
    AssignAppend(AssignKind::ChainGang, m.Script(), Command{{5, member, 0, 0}}, entity);
    AssignAppend(AssignKind::ChainGang, m.Script(), Command{{2, member, 0, 0}}, entity);
    NoteDodge(m);
}

void ChainGangStepAside(const FieldEntity&, uint8_t member)
{
    if (member >= ChainGangCount())
        return;
    ChainGangRecord& m = ChainGangAt(member);
    const uint8_t head = m.script[0].Opcode();
    // Neither a step aside nor a dodge is interrupted. The reverse does not hold: ChainGangDodge
    // tests for its own opcode 4 alone, so a dodge does replace a step aside.
    if (head == 3 || head == 4)
        return;
    AssignEntity entity = AssignEntityOf(m);
    AssignClear(AssignKind::ChainGang, m.Script());
    // The same two commands follow as after a dodge, but no mark is left for the replay.
    AssignReplace(AssignKind::ChainGang, m.Script(), Command{{3, member, 0, 0}}, entity);
    AssignAppend(AssignKind::ChainGang, m.Script(), Command{{5, member, 0, 0}}, entity);
    AssignAppend(AssignKind::ChainGang, m.Script(), Command{{2, member, 0, 0}}, entity);
}

// The opcodes belong to the kind of person: 5 is the dodge here, while in a chain gang script it
// is one of the commands that follow a dodge.
void BallBoyDodge(const FieldEntity& player, uint8_t member)
{
    constexpr uint8_t kDodging = 5;
    if (member >= BallBoyCount())
        return;
    BallBoyRecord& m = BallBoyAt(member);
    if (!m.script[0].Empty() && m.script[0].Opcode() == kDodging)
        return;
    const DodgeCode code = DodgeCodeFor(m, player);
    AssignEntity entity = AssignEntityOf(m);
    // The script is not cleared here as it is for the chain gang, and no follow-up is appended:
    // the one command is handed to AssignReplace.
    AssignReplace(AssignKind::BallBoy, m.Script(), Command{{kDodging, member, code.direction, code.speed}}, entity);
    NoteDodge(m);
}

// The nearest ball boy with empty hands, however far off he is; empty when each of them holds a
// ball or there are none.
std::optional<uint8_t> NearestFreeBallBoy(const core::Vec2T& point)
{
    std::optional<uint8_t> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (uint8_t i = 0; i < BallBoyCount(); ++i) {
        BallBoyRecord& member = BallBoyAt(i);
        // Before the balls exist nobody can be holding one, so everybody counts as free and the
        // holder lookup is not made.
        if (BallsExist() && BallHeldBy(&member) != nullptr)
            continue;
        const float d = Distance(member.position, point);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace match
