/*
 * Rules on what a landing, a touch or a state change of the ball means for the play. Handlers end
 * play, award possession or move the ball to Dead with a sub-state; a kick lying in Dead is sent
 * by BallDeadLanding and BallDeadTouch back to the handlers of its own kind, so later bounces and
 * touches are still judged as that kick. The handlers communicate through scrimmage flags such as
 * KickTouched, CrossedLine and OutOfPlay, so the point at which a flag is set matters. A touch
 * handler returns true when the ball was taken or the contact is to be ignored, and false
 * otherwise.
 */
#include "match/world/ball/ball_rules.h"

#include "core/math/angle.h"
#include "core/state/tick_clock.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/player_routines.h"
#include "match/engine/kicking/play_kind.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/catches.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/play_flags.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/events/event_list.h"
#include "match/world/events/sound_hooks.h"

#include "pending/match.h"
#include "pending/match_steps.h"
#include "pending/match_world.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

/// Parts of a person that can still secure a ball lying in front of him.
constexpr std::array<uint8_t, 5> kFrontParts = {0, 1, 3, 5, 7};
/// Body parts that take a hand-off.
constexpr std::array<uint8_t, 3> kHandOffParts = {0, 5, 7};
/// Ticks within which the passer's own hands do not touch his pass.
constexpr uint32_t kPasserGraceTicks = 5;
/// Ticks after the release before a loose dead ball may be picked up.
constexpr uint32_t kPickupDelayTicks = 60;
// Charged to the kicker for a kick out of bounds, and to a kicking-side player who touches a free
// kick too early.
constexpr int32_t kKickPenalty = 17;
constexpr int32_t kFreeKickTouchPenalty = 7;
constexpr int32_t kNoPossessionCode = 0;
constexpr int32_t kKickedPossessionCode = 4;
// The goal kick handlers negate this to get the goal line at the other end, y = 50.
constexpr float kOwnGoalLineY = -50.0f;
// Compared with the ball's y minus the spot's y, as a free kick travels toward negative y: -7 is
// still short, -12 is far enough.
constexpr float kOwnTenOfKick = -10.0f;
constexpr float kPuntSidelineX = 26.166666f;
constexpr int32_t kMissedTouchSound = 61;
constexpr int32_t kHandOffSound = 1;
constexpr uint8_t kCatchOpcode = 28;
constexpr uint32_t kFieldingFlag = 1u << 23;
constexpr uint32_t kNoHandOverFlag = 1u << 10;
constexpr int32_t kSafetyResultKind = -2;

bool InPlay()
{
    return CurrentPlayPhase() == PlayPhase::DuringPlay;
}

bool IsCurrent(const BallRecord& ball)
{
    return &ball == CurrentBall();
}

FieldPlayer* AsPlayer(FieldEntity& person)
{
    return person.kind == EntityKind::Player ? static_cast<FieldPlayer*>(&person) : nullptr;
}

// Someone who is not a player belongs to neither side here, whatever his team field holds.
bool OnSide(const FieldEntity& person, int32_t side)
{
    return person.kind == EntityKind::Player && person.team == side;
}

bool DownIsKickOffOrAfterSafety()
{
    return ScrimDown() == kDownKickOff || ScrimLastResultKind() == kSafetyResultKind;
}

/// A kick that a player already held going out draws the kicker's penalty.
bool HeldKickWentOut(const BallRecord& ball)
{
    // Needs a holder and an exchange code other than 0 and 4. After a kick-off, a held ball with
    // code 2 qualifies, while code 4 does not.
    return DownIsKickOffOrAfterSafety() && ball.holder != 0 && ball.exchangeCode != kNoPossessionCode &&
           ball.exchangeCode != kKickedPossessionCode;
}

void KickerPenalty()
{
    // On a kicking play the scrimmage's pass target stands for the kicker; BallFreeKickTouch
    // relies on the same reading.
    CallPenalty(AsPlayer(ScrimPassTarget()), kKickPenalty, nullptr, 1.0f);
}

void PostOutOfBoundsOnce(float x, float y)
{
    // Several paths can report the same dead ball. While one BallDead event is in the list, later
    // reports are dropped, so the first position stands.
    if (IGStateCountCode(static_cast<int16_t>(EventCode::BallDead)) != 0)
        return;
    const float position[2] = {x, y};
    IGStatePostAt(static_cast<uint16_t>(EventCode::BallDead), position, 0, 0, 0);
}

FieldClass ClassOf(const BallRecord& ball)
{
    return ClassifyFieldPosition({ball.position.x, ball.position.y}, nullptr);
}

/// The sideline and end-line rules of a kick that went out, shared by the free kick and the punt.
void KickOutOfBounds(BallRecord& ball, FieldClass where, bool puntOnSideline)
{
    // OutOfPlay works as a latch: a ball that bounces on out of bounds comes here again, and
    // without this return it would draw a second penalty and overwrite the spot where it first
    // went out.
    if (ScrimFlag(ScrimBit::OutOfPlay))
        return;
    if (where == FieldClass::OverSideline) {
        // Over the sideline, an untouched free kick costs the kicker a penalty, but an untouched
        // punt does so only on a safety free kick. Once the kick has been touched, or when it left
        // by another line, only the held-kick test can still bring the penalty.
        if (!ScrimFlag(ScrimBit::KickTouched)) {
            if (!puntOnSideline || CurrentPlayKind() == PlayKind::SafetyFreeKick)
                KickerPenalty();
        } else if (HeldKickWentOut(ball)) {
            KickerPenalty();
        }
    } else if (HeldKickWentOut(ball)) {
        KickerPenalty();
    }
    ScrimSetFlag(ScrimBit::OutOfPlay, true);
    ScrimSetKickOutSpot(ball.position.x, ball.position.y);
}

void PostKickOutSpotOnce()
{
    // Reads the stored spot and not the ball's position, so KickOutOfBounds must have run first; a
    // ball already out reports where it first left.
    const FieldPoint spot = ScrimKickOutSpot();
    PostOutOfBoundsOnce(spot.x, spot.y);
}

void Dead(BallRecord& ball, BallDeadSub sub)
{
    BallSetState(ball, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(sub));
}

}  // namespace

bool IsHandPart(uint8_t bodyPart)
{
    return std::ranges::find(kHandParts, bodyPart) != kHandParts.end();
}

bool IsCatchableContact(uint8_t bodyPart, bool checkFront, const FieldEntity& person, const BallRecord& ball)
{
    if (IsHandPart(bodyPart))
        return true;
    // Other body parts count only on request and only from the front list: part 3 may pass with
    // checkFront set, part 6 never does.
    if (!checkFront || std::ranges::find(kFrontParts, bodyPart) == kFrontParts.end())
        return false;
    // The ball must lie less than a quarter turn from the person's heading. At 45 degrees off it
    // can be secured; at exactly 90 degrees or behind him it cannot.
    const core::Angle toBall =
        core::AngleAtan2(ball.position.y - person.position.y, ball.position.x - person.position.x);
    return core::AngleDistance(toBall, person.heading) < core::kQuarterTurn;
}

void BallLooseLanding(BallRecord& ball, float ticks)
{
    // Whoever the ball was meant for loses his claim once it hits the ground, because
    // BallHandOffTouch gives the ball only to the recorded target.
    ball.target = 0;
    // A ball that is not the current one, or lands when play is not live, must not start a fumble,
    // so it simply goes dead.
    if (!IsCurrent(ball) || IsBallNotLive())
        Dead(ball, BallDeadSub::Dead);
    else
        FumbleBall();
    BallBounce(ball, ticks);
}

bool BallLooseTouch(BallRecord& ball, FieldEntity& person, uint8_t)
{
    FieldPlayer* player = AsPlayer(person);
    const bool taken = player != nullptr && PickUpBall(ball, *player);
    // A failed pick-up still disturbs the ball: it goes on tumbling end over end and the contact
    // is reported as not taken.
    if (!taken)
        ball.flightMode = static_cast<int32_t>(BallFlightMode::EndOverEnd);
    return taken;
}

void BallPassLanding(BallRecord& ball, float ticks)
{
    // Outside live play, or for a ball other than the current one, the landing is just a bounce
    // with no ruling. Otherwise the direction decides: a backward pass stays live as a fumble, any
    // other is dead and incomplete.
    if (InPlay() && IsCurrent(ball)) {
        if (ScrimFlag(ScrimBit::BackwardPass)) {
            FumbleBall();
        } else {
            Dead(ball, BallDeadSub::Dead);
            PassIncomplete();
        }
    }
    BallBounce(ball, ticks);
}

bool BallPassTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart)
{
    // The ball leaves the passer's hand inside the reach of his own body: for the first ticks of its flight nothing
    // of his, arm or chest, turns his own pass aside.
    if (ball.lastHolder == person.Handle() && ball.releaseTick + kPasserGraceTicks >= core::TickClockElapsed())
        return true;
    if (IsHandPart(bodyPart)) {
        // The same grace covers the hands of the passer's whole side. With a release at tick 100,
        // contacts up to and including tick 105 are ignored, and from 106 a team-mate's hand may
        // catch. Defenders' hands count from the start.
        if (OnSide(person, ScrimOffenseSide()) && ball.releaseTick + kPasserGraceTicks >= core::TickClockElapsed())
            return true;
        if (FieldPlayer* player = AsPlayer(person); player != nullptr && CatchAttempt(ball, *player, bodyPart))
            return true;
    }
    // Reached when a hand fails to catch or another body part is struck. The pass counts as
    // resolved from here on, and the ball tumbles away.
    ScrimSetFlag(ScrimBit::PassResolved, true);
    ball.flightMode = static_cast<int32_t>(BallFlightMode::EndOverEnd);
    return false;
}

bool BallHandOffTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart)
{
    // Anyone but the intended taker is passed through, as is a contact of the taker with a part
    // outside the hand-off list, so the exchange cannot be knocked loose on the way.
    if (!IsCurrent(ball) || ball.target != person.Handle())
        return true;
    if (std::ranges::find(kHandOffParts, bodyPart) == kHandOffParts.end())
        return true;
    ball.target = 0;
    BallGiveTo(ball, person);
    PlayerChooseCarryStyle(person);
    // Zero is the code HeldKickWentOut treats as no possession, so a ball handed off cannot draw
    // the kicker's penalty through that test.
    ball.exchangeCode = 0;
    if (InPlay()) {
        const float position[2] = {person.position.x, person.position.y};
        IGStatePostAt(static_cast<uint16_t>(EventCode::HandOffTaken), position, 0, 0, person.Handle());
        SoundEventPostPerson(kHandOffSound, person);
        const uint8_t controller = PctlSideController(person.team);
        // A controlled side follows the ball to the new carrier, unless he carries the flag that
        // keeps control where it is.
        if (person.kind == EntityKind::Player && controller != kNoController && (person.flags & kNoHandOverFlag) == 0)
            pending::PctlSwitchToPlayer(controller, person);
    }
    return true;
}

void BallDeadEnter(BallRecord& ball)
{
    // Sub-state 0 sends nobody after the ball; a nonzero one, such as a kick lying on the field,
    // gets players assigned to it.
    if (IsCurrent(ball) && ball.subState != 0)
        AssignFieldLooseBall(BallIndexOf(&ball));
}

void BallDeadLanding(BallRecord& ball, float ticks)
{
    // A lying kick can still roll over a line or the goal line, so its later bounces go through
    // the full landing rules again.
    if (ball.subState == static_cast<int32_t>(BallDeadSub::FreeKickLying))
        BallFreeKickLanding(ball, ticks);
    else if (ball.subState == static_cast<int32_t>(BallDeadSub::PuntLying))
        BallPuntLanding(ball, ticks);
    else
        BallBounce(ball, ticks);
}

bool BallDeadTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart)
{
    if (!InPlay())
        return false;
    switch (static_cast<BallDeadSub>(ball.subState)) {
    case BallDeadSub::LooseRule1:
    case BallDeadSub::LooseRule2:
        // With a release at tick 200, a hand has no claim until tick 261. An earlier hand or
        // another body part only marks the ball for a strong bounce.
        if (IsHandPart(bodyPart) && ball.releaseTick + kPickupDelayTicks < core::TickClockElapsed()) {
            if (FieldPlayer* player = AsPlayer(person))
                LooseBallTouch(*player);
            return true;
        }
        ball.flags |= kBallStrongBounce;
        return false;
    case BallDeadSub::FreeKickLying:
        return BallFreeKickTouch(ball, person, bodyPart);
    case BallDeadSub::PuntLying:
        return BallPuntTouch(ball, person, bodyPart);
    default:
        return false;
    }
}

void BallKickEnter(BallRecord& ball)
{
    // On a try the play is ended as soon as the ball is kicked; on other downs the kick arms the
    // change that comes with crossing the line.
    if (ScrimDown() == kDownTry) {
        RulesEndPlay();
        FlightEndMark();
    } else {
        ScrimSetFlag(ScrimBit::ChangeWhenCrossing, true);
    }
    // Clears what an earlier flight left behind, so ground handling and bounces are counted from
    // this kick.
    ball.flags &= ~kBallGroundHandled;
    ball.flags |= kBallInFlight;
    ball.bounceCount = 0;
}

void BallKickExit(BallRecord& ball)
{
    ball.curve = 0;
    ball.flags &= ~kBallInFlight;
}

void BallGoalKickExit(BallRecord& ball)
{
    // Leaving the state is a last occasion to judge the kick. The verdict is dropped because the
    // transition is already under way.
    if (ScrimPassTarget() != nullptr)
        (void)FieldGoalJudge(ball, true);
    ball.curve = 0;
    ball.flags &= ~kBallInFlight;
}

void BallFreeKickLanding(BallRecord& ball, float ticks)
{
    // Once the kick has been on the ground, possession no longer ends the play. BallFreeKickTouch
    // reads the cleared flag and starts the game clock on the next touch.
    ScrimSetFlag(ScrimBit::PossessionEndsPlay, false);
    BallBounce(ball, ticks);
    ball.flags &= ~kBallInFlight;
    BallKickBounce(ball, ticks);
    const FieldClass where = ClassOf(ball);
    // Relies on the order of FieldClass: values up to Field are in bounds, those after it are out.
    // In bounds the kick lies there, still playable.
    if (where <= FieldClass::Field) {
        Dead(ball, BallDeadSub::FreeKickLying);
        return;
    }
    // Must precede PostKickOutSpotOnce, which reads the spot recorded here.
    KickOutOfBounds(ball, where, false);
    PostKickOutSpotOnce();
    RulesEndPlay();
    Dead(ball, BallDeadSub::Dead);
}

bool BallFreeKickTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart)
{
    FieldPlayer* player = AsPlayer(person);
    // The kicker's own contact is ignored only while the ball is in the FreeKick state; once it
    // lies on the ground his touch counts like any other.
    if (ball.state == static_cast<int32_t>(BallState::FreeKick) && player != nullptr && player == ScrimPassTarget())
        return true;
    if (!ScrimFlag(ScrimBit::PossessionEndsPlay))
        ClockStartTimer(ClockTimer::GameClock, 0);
    if (OnSide(person, ScrimSnapOffenseSide())) {
        // With the spot at y = 15, a kicking-side touch at y = 8 gives -7 and is penalised, while
        // one at y = 3 gives -12 and is not. An earlier touch lifts the limit. The chain draws at
        // most one penalty per contact, in this order of precedence.
        if (ball.position.y - ScrimBallSpot().y > kOwnTenOfKick && !ScrimFlag(ScrimBit::KickTouched))
            CallPenalty(player, kKickPenalty, nullptr, 1.0f);
        else if (HeldKickWentOut(ball))
            KickerPenalty();
        else if (ScrimFlag(ScrimBit::PossessionEndsPlay))
            CallPenalty(player, kFreeKickTouchPenalty, nullptr, 1.0f);
    }
    bool result = false;
    if (IsCatchableContact(bodyPart, true, person, ball)) {
        // A person who is not a player cannot field the kick. After a failed attempt he stops
        // fielding and the ball lies loose, where BallDeadTouch brings the next contact back here.
        result = player != nullptr && KickTouch(ball, *player);
        if (!result) {
            person.flags &= ~kFieldingFlag;
            ScrimSetFlag(ScrimBit::PossessionEndsPlay, false);
            Dead(ball, BallDeadSub::FreeKickLying);
        }
    }
    if (BallHolder(&ball) == &person)
        pending::CameraOnBallTouched();
    if (!result)
        SoundEventPost(kMissedTouchSound);
    // Set last, because the penalty tests above need to know whether the kick had been touched
    // before this contact.
    ScrimSetFlag(ScrimBit::KickTouched, true);
    return result;
}

void BallPuntLanding(BallRecord& ball, float ticks)
{
    ScrimSetFlag(ScrimBit::PossessionEndsPlay, false);
    const bool looseDead = ball.state == static_cast<int32_t>(BallState::Dead) &&
                           (ball.subState == static_cast<int32_t>(BallDeadSub::LooseRule1) ||
                            ball.subState == static_cast<int32_t>(BallDeadSub::LooseRule2));
    if (looseDead)
        ScrimSetFlag(ScrimBit::ChangeWhenCrossing, false);
    // Tested before the field classification, so a punt down at y = -52 is a possible touchback
    // even if it is also wide of the sideline. After a safety result the rule does not apply and
    // the ball is judged by position alone.
    if (ball.position.y <= kOwnGoalLineY && ScrimLastResultKind() != kSafetyResultKind) {
        ScrimSetFlag(ScrimBit::KickMayTouchback, true);
        PostOutOfBoundsOnce(ball.position.x, ball.position.y);
        Dead(ball, BallDeadSub::Dead);
        RulesEndPlay();
        FlightEndMark();
        BallBounce(ball, ticks);
        return;
    }
    const FieldClass where = ClassOf(ball);
    // An in-bounds punt is not over: it lies in PuntLying, and players can still field it through
    // BallPuntTouch.
    if (where <= FieldClass::Field) {
        Dead(ball, BallDeadSub::PuntLying);
        BallBounce(ball, ticks);
        FlightEndMark();
        return;
    }
    KickOutOfBounds(ball, where, true);
    PostKickOutSpotOnce();
    RulesEndPlay();
    FlightEndMark();
    Dead(ball, BallDeadSub::Dead);
    BallBounce(ball, ticks);
    FlightEndMark();
}

bool BallPuntTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart)
{
    FieldPlayer* player = AsPlayer(person);
    // Before the punt crosses the line, contact by the kicking side is ignored, while contact by
    // anyone else counts as a block.
    if (!ScrimFlag(ScrimBit::CrossedLine)) {
        if (OnSide(person, ScrimOffenseSide()))
            return true;
        ScrimSetFlag(ScrimBit::PossessionEndsPlay, false);
        if (player != nullptr)
            KickBlocked(*player);
        FlightEndMark();
        return false;
    }
    // Interference is ruled on while the catch is still undecided, before KickTouch runs.
    RulesKickCatchInterference(person);
    bool result = false;
    if (IsCatchableContact(bodyPart, true, person, ball)) {
        result = player != nullptr && KickTouch(ball, *player);
        if (!result) {
            person.flags &= ~kFieldingFlag;
            ScrimSetFlag(ScrimBit::PossessionEndsPlay, false);
        }
    }
    // Only the receiving side sets KickTouched here, which later decides how KickOutOfBounds
    // treats the sideline. After a muff the release tick restarts, and with it the pick-up delay
    // that BallDeadTouch measures.
    if (OnSide(person, ScrimSnapDefenseSide())) {
        if (!result) {
            if (player != nullptr)
                PuntMuffed(ball, *player);
            ball.releaseTick = core::TickClockElapsed();
        }
        ScrimSetFlag(ScrimBit::KickTouched, true);
    } else {
        const AssignmentCommand* script = person.Script();
        // The top bit of the opcode byte is masked off, so 28 and 156 both read as catching.
        const bool catching = script != nullptr && (script[0].Opcode() & 0x7F) == kCatchOpcode;
        const core::Vec2T point = {ball.position.x, ball.position.y};
        // Contact at or behind the goal line ends the play unless the person's script has him
        // catching. The event's x is held to the sidelines, so 30 is posted as about 26.17, but
        // the noted end-zone point keeps the real x. In front of the goal line the point is only
        // noted and play goes on.
        if (ball.position.y <= kOwnGoalLineY && !catching) {
            const float position[2] = {std::clamp(ball.position.x, -kPuntSidelineX, kPuntSidelineX), ball.position.y};
            IGStatePostAt(static_cast<uint16_t>(EventCode::BallDead), position, 0, 0, 0);
            ScrimNoteEndZonePoint({point.x, point.y});
            RulesEndPlay();
        } else if (ball.position.y > kOwnGoalLineY) {
            ScrimNoteEndZonePoint({point.x, point.y});
        }
    }
    if (!result)
        SoundEventPost(kMissedTouchSound);
    pending::CameraOnBallTouched();
    FlightEndMark();
    return result;
}

void BallGoalKickForces(BallRecord& ball, float ticks)
{
    BallDefaultForces(ball, ticks);
    // Judged after the forces have been applied, so a kick can be decided in the air without
    // waiting for a landing.
    if (FieldGoalJudge(ball, false)) {
        Dead(ball, BallDeadSub::Dead);
        RulesEndPlay();
    }
}

void BallGoalKickLanding(BallRecord& ball, float ticks)
{
    // A kick that lands at y = 50 or beyond is finished whatever the judge says. One that comes
    // down short without a verdict bounces on and stays live.
    if (FieldGoalJudge(ball, true) || ball.position.y >= -kOwnGoalLineY) {
        Dead(ball, BallDeadSub::Dead);
        RulesEndPlay();
    }
    BallBounce(ball, ticks);
}

bool BallGoalKickTouch(BallRecord& ball, FieldEntity& person, uint8_t)
{
    // The kick can be blocked only while it climbs and has not crossed the line. In that phase the
    // kicking side's own bodies are passed through; later they deflect it.
    const bool rising = ball.velocity.z > 0 && !ScrimFlag(ScrimBit::CrossedLine);
    if (OnSide(person, ScrimOffenseSide())) {
        if (ball.position.y >= -kOwnGoalLineY)
            RulesEndPlay();
        return rising;
    }
    if (rising)
        if (FieldPlayer* player = AsPlayer(person))
            KickBlocked(*player);
    return false;
}

}  // namespace match
