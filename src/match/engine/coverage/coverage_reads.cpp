/*
 * Turns the state of the ball, its holder and the play into verdicts for one defender: which kind
 * of play he reads, whether he breaks on a throw, whether he picks up an open back, and whether
 * two man assignments may be exchanged. The reads go from ball state to holder to a reaction lag,
 * while the throw and back checks end in a rating roll on the Game random stream. The exchange
 * checks map sorted slots to receivers, find the defenders whose front command is man coverage on
 * them, and compare squared distances. Verdicts are returned to the caller and no state is kept
 * here between calls, though each roll advances the shared stream.
 */
#include "match/engine/coverage/coverage_reads.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/steps/passing/pass_play.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// Opcodes are tested in two ways below: against script[0], the command at the front, or through
// Has, which finds one anywhere in the script. The two give different answers for a player whose
// command is still queued.
constexpr uint8_t kCarryCommand = 1;
constexpr uint8_t kBlitzLegCommand = 30;
constexpr uint8_t kManCommand = 22;
constexpr uint8_t kFieldBallCommand = 23;
constexpr uint8_t kCatchCommand = 28;
constexpr uint8_t kSpyCommand = 84;
constexpr uint8_t kLookRouteCommand = 21;
constexpr uint8_t kPressCommand = 41;
constexpr uint8_t kManTurnCommand = 91;
constexpr uint8_t kPassBlockCommand = 31;
constexpr int32_t kSpecialPassToss = 3;
constexpr uint16_t kPocketAnimA = 34;
constexpr uint16_t kPocketAnimB = 86;
// Compared with a strict greater-than against the ball spot's y, so a spot at exactly 43 does not
// qualify.
constexpr float kGoalLineRunCheckY = 43.0f;
// Angles are fractions of a turn of 0x1000000 units: 0x400000 is a quarter of that, 90 degrees,
// and 0x2AAAAA is a sixth, 60 degrees.
constexpr core::Angle kLookCone60 = 0x2AAAAA;
constexpr core::Angle kLookCone90 = 0x400000;
constexpr core::Angle kLookCone100 = 0x471C71;

// The first empty command ends the script, so anything stored behind it is not seen.
bool Has(const FieldPlayer& player, uint8_t opcode)
{
    for (const AssignmentCommand& command : player.script) {
        if (command.Empty())
            break;
        if (command.Opcode() == opcode)
            return true;
    }
    return false;
}

bool IsQuarterbackSlot(const FieldPlayer& player)
{
    return player.playingPosition == 0;
}

float Squared(float x, float y)
{
    return x * x + y * y;
}

// Height is ignored and no root is taken, so limits compared with this must be squared too: 49
// means 7 units, 100 means 10.
float SquaredBetween(const FieldEntity& a, const FieldEntity& b)
{
    return Squared(a.position.x - b.position.x, a.position.y - b.position.y);
}

int32_t DefenderIndexOf(const FieldPlayer& defender)
{
    return defender.index;
}

// With nobody holding the ball its state alone decides, and the defender's lag and rating play no
// part.
CoverageReadCode ReadWithoutHolder(const BallRecord* ball)
{
    switch (BallStateNumber(ball)) {
    case static_cast<int32_t>(BallState::SpiralToss):
    case static_cast<int32_t>(BallState::Punt):
        return CoverageReadCode::Nothing;
    case static_cast<int32_t>(BallState::LooseToss):
        if (ScrimFlag(0))
            return CoverageReadCode::Over;
        if (PlayTypeOffenseIs2or6())
            return CoverageReadCode::BackwardToss;
        return PlayListFlagIs1() ? CoverageReadCode::Nothing : CoverageReadCode::ListFlagToss;
    case static_cast<int32_t>(BallState::Pass):
        // The conditional binds looser than the or, so either a known target or the special toss
        // kind yields Pass; a pass with neither reads as Nothing.
        return BallTargetOf(ball) != nullptr || SpecialPassKind() == kSpecialPassToss ? CoverageReadCode::Pass
                                                                                      : CoverageReadCode::Nothing;
    default:
        return CoverageReadCode::Over;
    }
}

// True once a run-type block has held this defender longer than his side's long lag. It opens the
// lag read in CoverageRead for a holder who does not yet count as a carrier.
bool RunBlocked(const FieldPlayer& defender)
{
    const FieldPlayer* partner = AsPlayer(EntityFromHandle(defender.engagement.opponent));
    if (partner == nullptr)
        return false;
    const BlockMode mode = EngagementOf(*partner).blockMode;
    if (mode != BlockMode::RunBlock && mode != BlockMode::Third)
        return false;
    if (PlayTypeOffenseIs4or6() && Has(defender, kSpyCommand))
        return false;
    const PursuitState* pursuit = PursuitBlock();
    PursuitRole role = PursuitRole::None;
    if (pursuit != nullptr) {
        const int32_t index = DefenderIndexOf(defender);
        // The first two defenders in the pursuit order by y never count as run blocked, whatever
        // their role.
        if (pursuit->orderByY[0] == index || pursuit->orderByY[1] == index)
            return false;
        role = pursuit->roles[static_cast<size_t>(index)];
    }
    // Without a pursuit block the role stays None, so the answer then rests on the lag alone.
    if (role != PursuitRole::None && role != PursuitRole::Pursue)
        return false;
    return static_cast<uint32_t>(SkillCoverageLagLong(defender.team)) < BlockClock();
}

/// The read by how long the ball has been where it is, against the defender's lag.
CoverageReadCode LagRead(const FieldPlayer& defender, const FieldPlayer& holder, const BallRecord* ball, bool push)
{
    int32_t lag = SkillCoverageLagShort(defender.team);
    if (const PursuitState* pursuit = PursuitBlock()) {
        const PursuitRole role = pursuit->roles[static_cast<size_t>(DefenderIndexOf(defender))];
        if (role == PursuitRole::Trail)
            lag += 15;
        else if (role == PursuitRole::Contain)
            lag += 6;
    }
    // Halving comes after the role additions and rounds down: a short lag of 20 with Contain
    // becomes 26, then 13, so the run is read from tick 14 on.
    if (PlanCacheRunClass() && !IsQuarterbackSlot(holder))
        lag /= 2;
    // This flag bypasses the lag: the answer depends only on who holds the ball and on the push
    // flag.
    if (PlayListFlagIs1())
        return !IsQuarterbackSlot(holder) && !push ? CoverageReadCode::RunByNonPasser : CoverageReadCode::Nothing;
    return BallStateTicks(ball) > static_cast<uint32_t>(lag) ? CoverageReadCode::Run : CoverageReadCode::Nothing;
}

// A run-class plan with the ball spot beyond the limit lets CoverageRead go on to the lag read
// despite a pocket animation or an unblocked defender.
bool RunCheckPasses()
{
    return PlanCacheRunClass() && ScrimBallSpot().y > kGoalLineRunCheckY;
}

}  // namespace

// The order of tests is the priority: a loose ball, then the over flag, then a carrier, then a
// holder out of the pocket, then a blitzing or blocked defender. A holder that is not a player
// gives Nothing.
CoverageReadCode CoverageRead(const FieldPlayer& defender, bool pushFlag)
{
    const BallRecord* ball = CurrentBall();
    const FieldEntity* holderEntity = CurrentBallHolder();
    if (holderEntity == nullptr)
        return ReadWithoutHolder(ball);
    const FieldPlayer* holder = AsPlayer(holderEntity);
    if (holder == nullptr)
        return CoverageReadCode::Nothing;
    if (ScrimFlag(0))
        return CoverageReadCode::Over;
    // A holder counts as a carrier by his front command, or by being outside playing position 0
    // with a plain scrimmage ball role on a play that is not type 2 or 6.
    const bool carrier =
        holder->script[0].Opcode() == kCarryCommand ||
        (!IsQuarterbackSlot(*holder) && PlayerBallRole(*holder) == PlayKind::Scrimmage && !PlayTypeOffenseIs2or6());
    if (carrier) {
        const uint16_t pending = holder->CurrentAnimId();
        // A carrier still in one of these two animations does not give the run away, except when
        // the goal-line check passes.
        if ((pending == kPocketAnimA || pending == kPocketAnimB) && !RunCheckPasses())
            return CoverageReadCode::Nothing;
        return LagRead(defender, *holder, ball, pushFlag);
    }
    if ((holder->flags & kPlayerOutOfPocket) != 0)
        return CoverageReadCode::HolderOutOfPocket;
    const bool blocked = RunBlocked(defender);
    const FieldPoint spot = ScrimBallSpot();
    // A blitzer more than one unit below the ball spot in y reads the plan itself without any lag:
    // with the spot at 20, he qualifies at 18.5 but not at 19. If the plan is neither pass nor run
    // class, the ordinary tests follow.
    if (defender.script[0].Opcode() == kBlitzLegCommand && spot.y - 1.0f > defender.position.y) {
        if (PlanCachePass())
            return CoverageReadCode::Pass;
        if (PlanCacheRunClass())
            return CoverageReadCode::Run;
    }
    if (!blocked && !RunCheckPasses())
        return CoverageReadCode::Nothing;
    return LagRead(defender, *holder, ball, pushFlag);
}

// Builds a chance c from the front command and the ball's flight, then rolls against rating times
// c. A rating of 204 is 0.8, so a c of 0.6 still standing at the roll succeeds 48 percent of the
// time. With no target the answer is true without a roll.
bool DefenderReadsPass(const FieldPlayer& defender)
{
    const FieldEntity* target = CurrentBallTarget();
    if (target == nullptr)
        return true;
    const BallRecord* ball = CurrentBall();
    core::Vec3T aim{};
    const bool flying = BallAimPoint(ball, aim);
    const float vz = ball != nullptr ? ball->velocity.z : 0.0f;
    const FieldPoint spot = ScrimBallSpot();
    const uint8_t opcode = defender.script[0].Opcode();
    const bool zone = opcode >= 37 && opcode <= 40;
    const float r = static_cast<float>(defender.RatingOf(zone ? Rating::ZoneCoverage : Rating::Awareness)) / 255.0f;
    float c = 0.0f;
    switch (opcode) {
    case kManCommand: {
        const FieldPlayer* man = ManCoverageReceiver(defender);
        const bool manTargeted = man != nullptr && static_cast<const FieldEntity*>(man) == target;
        const bool manFielding = man != nullptr && man->script[0].Opcode() == kFieldBallCommand;
        const bool inCone = BallInLookCone(defender, kLookCone60);
        // The man's involvement, as target or by playing the ball himself, outweighs the look
        // cone. An uninvolved man leaves a flat 0.16, and only if the ball is in the cone.
        if (manTargeted || manFielding) {
            const uint8_t manCommand = man->script[0].Opcode();
            if (inCone || manCommand == kCatchCommand || PlayerBallRole(*man) != PlayKind::Scrimmage)
                c = 0.6f;
            else if (vz >= 0.0f)
                c = 0.08f;
            else if (ball != nullptr && ball->timeToLand > 0.0f)
                c = std::min(2.0f * ball->timeToLand / 255.0f, 0.13725491f);
            // Both conditions together can raise c to 1.2, so the product with a high rating may
            // pass 1. The addition also rescues a c of zero from the rejection below.
            if (manTargeted && manFielding)
                c += 0.6f;
            if (c <= 0.0f)
                return false;
        } else {
            if (!inCone)
                return false;
            c = 0.16f;
        }
        break;
    }
    case 37:
        // Needs the target within 12 units across the field and a usable aim point, since the
        // tests below read aim.
        if (std::fabs(target->position.x - defender.position.x) >= 12.0f || !flying)
            return false;
        if (std::fabs(aim.x - spot.x) > 8.0f && BallInLookCone(defender, kLookCone90) &&
            std::fabs(aim.x - defender.position.x) < 20.0f) {
            c = 0.7f;
        } else {
            c = 0.6f;
            // A falling ball aimed within 8 units of his depth is read for certain, skipping the
            // roll.
            if (vz < 0.0f && std::fabs(aim.y - defender.position.y) < 8.0f)
                return true;
        }
        break;
    case 38:
        // Within 7 units of the target neither the look cone nor the ball's direction matters.
        // This case does not use the aim point, so it does not require flying.
        if (SquaredBetween(*target, defender) < 49.0f)
            c = 0.6f;
        else if (BallInLookCone(defender, kLookCone90) || vz < 0.0f)
            c = 0.4f;
        else
            return false;
        break;
    case 39:
        if (std::fabs(target->position.x - defender.position.x) >= 12.0f || !flying)
            return false;
        if (std::fabs(aim.x - spot.x) > 8.0f && BallInLookCone(defender, kLookCone90) &&
            std::fabs(aim.x - defender.position.x) < 20.0f) {
            c = 0.6f;
        } else {
            // For a defender at y 30, an aim at y 41 gives 0.45 while the ball rises and a certain
            // read while it falls. An aim at y 45 leaves c at zero and is rejected.
            if (aim.y < defender.position.y + 12.0f)
                c = 0.45f;
            if (vz < 0.0f && std::fabs(aim.y - defender.position.y) < 12.0f)
                return true;
            if (c <= 0.0f)
                return false;
        }
        break;
    case 40:
        // Unlike 37 and 39, this zone sets no limit on the distance to the target; only an aim
        // point is required.
        if (!flying)
            return false;
        c = std::fabs(aim.x - spot.x) > 8.0f && BallInLookCone(defender, kLookCone100) &&
                    std::fabs(aim.x - defender.position.x) < 20.0f
                ? 0.7f
                : 0.6f;
        break;
    default:
        return false;
    }
    PassLeadFactor(c);
    SkillScaleThirdsCpu(defender.team, c);
    return core::RandomUnit(core::RandomStream::Game) < r * c;
}

// The roll comes first, so every call consumes one Game random number even when facing or distance
// then rejects it. Moving it behind the geometry would shift later results from that stream.
bool DefenderReactsToReceiver(const FieldPlayer& receiver, const FieldPlayer& defender)
{
    const uint8_t opcode = defender.script[0].Opcode();
    const bool zone = opcode >= 37 && opcode <= 40;
    const float rating =
        static_cast<float>(defender.RatingOf(zone ? Rating::ZoneCoverage : Rating::Awareness)) / 255.0f;
    if (!(core::RandomUnit(core::RandomStream::Game) < rating))
        return false;
    if (!IsWithinAngleOfFacing(defender, receiver, core::kQuarterTurn))
        return false;
    const FieldEntity* holder = CurrentBallHolder();
    if (holder == nullptr)
        return false;
    const float toHolder = SquaredBetween(*holder, defender);
    // The holder must be more than 3 units away and the receiver strictly nearer than the holder.
    return toHolder > 9.0f && SquaredBetween(receiver, defender) < toHolder;
}

// Applies only while the ball is held and the over flag is clear. On success the back is stored
// through receiver, which may be null; on false the pointer's target is left untouched.
bool ReleasedBackUncovered(const FieldPlayer& defender, FieldPlayer** receiver)
{
    if (!Has(defender, kManCommand) || ScrimFlag(0) ||
        BallStateNumber(CurrentBall()) != static_cast<int32_t>(BallState::Held))
        return false;
    uint8_t slot = 0;
    // Has already found a man command ahead of any empty one, so this search stops at that same
    // command and needs no empty check.
    for (const AssignmentCommand& command : defender.script) {
        if (command.Opcode() == kManCommand) {
            slot = command.bytes[1];
            break;
        }
    }
    const auto offence = static_cast<uint8_t>(1 - defender.team);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* back = PlayerRecordAt(offence, index);
        if (back == nullptr)
            continue;
        const uint8_t role = back->playingPosition;
        if (role != 1 && role != 2 && role != 4)
            continue;
        const uint8_t now = back->script[0].Opcode();
        // The back must hold a look-route command somewhere in his script while his front command
        // is none of these four.
        if (now == 11 || now == 31 || now == 32 || now == 33 || !Has(*back, kLookRouteCommand))
            continue;
        if (NearestDefenderAssignedTo(*back) != nullptr)
            continue;
        // The slot comparison goes first so that the random roll inside the reaction test is spent
        // only on a back in this defender's slot.
        if (static_cast<int32_t>(slot) == ReceiverSlotOf(*back) && DefenderReactsToReceiver(*back, defender)) {
            if (receiver != nullptr)
                *receiver = back;
            return true;
        }
    }
    return false;
}

namespace {

// Only defenders whose front command is man coverage count. If two cover the same receiver, the
// lower player index wins.
const FieldPlayer* ManDefenderNaming(const FieldPlayer* receiver)
{
    if (receiver == nullptr)
        return nullptr;
    const auto defence = static_cast<uint8_t>(1 - receiver->team);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(defence, index);
        if (defender == nullptr || defender->script[0].Opcode() != kManCommand)
            continue;
        if (ManCoverageReceiver(*defender) == receiver)
            return defender;
    }
    return nullptr;
}

/// The offensive player whose index stands at that position of the slots re-sorted across the field.
const FieldPlayer* SortedSlotReceiver(const CoverageMatchups& info, int32_t position)
{
    // Null covers both a position outside the array and an entry that holds no valid player index;
    // ReceiverSwapAllowed treats either as no objection.
    if (position < 0 || position >= static_cast<int32_t>(info.resortedSlots.size()))
        return nullptr;
    const uint8_t index = info.resortedSlots[static_cast<size_t>(position)];
    return index < kPlayersPerSide ? PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), index) : nullptr;
}

// True for a player with a look-route command anywhere in his script who is not pass blocking at
// the moment.
bool RouteFlag(const FieldPlayer& player)
{
    return player.script[0].Opcode() != kPassBlockCommand && Has(player, kLookRouteCommand);
}

bool BothDefendedSwap(const FieldPlayer& a, const FieldPlayer& b, const FieldPlayer& da, const FieldPlayer& db)
{
    // Either command anywhere in either defender's script keeps the pair as it is, before any
    // distance is looked at.
    if (Has(da, kPressCommand) || Has(da, kManTurnCommand) || Has(db, kPressCommand) || Has(db, kManTurnCommand))
        return false;
    const bool aBlocks = Has(a, kPassBlockCommand);
    const bool bBlocks = Has(b, kPassBlockCommand);
    if (!aBlocks && !bBlocks) {
        const float m = SquaredBetween(a, da);
        const float o = SquaredBetween(b, db);
        // Squared distances make the factor 4 a factor 2 in length. A defender 4 units from his
        // man while the other is 9 from his gives 64 < 81, so the swap is refused; the last test
        // mirrors this for the other pair.
        if (m < 100.0f && 4.0f * m < o)
            return false;
        if (o >= 100.0f)
            return true;
        return !(4.0f * o < m);
    }
    // With at least one blocker only one receiver is weighed: a if he is not blocking, otherwise
    // b, which includes the case where both block.
    const FieldPlayer& x = !aBlocks ? a : b;
    const FieldPlayer& own = !aBlocks ? da : db;
    const FieldPlayer& other = !aBlocks ? db : da;
    const core::Vec2T toOwn{x.position.x - own.position.x, x.position.y - own.position.y};
    const core::Vec2T toOther{x.position.x - other.position.x, x.position.y - other.position.y};
    const float ownLength = std::hypot(toOwn.x, toOwn.y);
    const float otherLength = std::hypot(toOther.x, toOther.y);
    if (otherLength * otherLength >= ownLength * ownLength)
        return false;
    // The other defender is nearer by now. A gain of 4 units or more settles it; a smaller one
    // leaves the choice to the sideways offsets.
    if (std::fabs(ownLength - otherLength) >= 4.0f)
        return true;
    // The receiver's x cancels out, so this holds when his own defender stands at the same or a
    // lower x than the other one.
    return toOwn.x >= toOther.x;
}

}  // namespace

// Arguments are positions in the re-sorted slots, not player indices. Missing receivers or a pair
// without defenders allow the swap, two defenders go to BothDefendedSwap, and a single defender is
// judged below.
bool ReceiverSwapAllowed(const CoverageMatchups& info, int32_t a, int32_t b)
{
    const FieldPlayer* ra = SortedSlotReceiver(info, a);
    const FieldPlayer* rb = SortedSlotReceiver(info, b);
    if (ra == nullptr || rb == nullptr)
        return true;
    const FieldPlayer* da = ManDefenderNaming(ra);
    const FieldPlayer* db = ManDefenderNaming(rb);
    if (da == nullptr && db == nullptr)
        return true;
    if (da != nullptr && db != nullptr)
        return BothDefendedSwap(*ra, *rb, *da, *db);
    if (!PlanCachePass())
        return true;
    const bool flagA = RouteFlag(*ra);
    const bool flagB = RouteFlag(*rb);
    // On a pass plan a lone defender is not taken off a receiver with a route for one without.
    if ((da != nullptr && flagA && !flagB) || (db != nullptr && flagB && !flagA))
        return false;
    const FieldPlayer& d = da != nullptr ? *da : *db;
    // The order of a and b matters here: the lone defender must stand strictly nearer b, whichever
    // of the two he covers.
    return SquaredBetween(*rb, d) < SquaredBetween(*ra, d);
}

// Refuses only when three things hold together: the crossed pairing has the larger sum of squares,
// one crossed distance exceeds 4 units, and the block clock is past 30. Kept distances of 2 and 2
// sum to 8; crossed ones of 3 and 3 sum to 18 but are both within 4, so the switch is allowed,
// while 5 and 1 sum to 26 and are refused after 30.
bool SwitchImprovesCoverage(const FieldPlayer& receiverA, const FieldPlayer& defenderA, const FieldPlayer& defenderB,
                            const FieldPlayer& receiverB)
{
    const float crossedA = SquaredBetween(defenderA, receiverB);
    const float crossedB = SquaredBetween(defenderB, receiverA);
    const float kept = SquaredBetween(defenderA, receiverA) + SquaredBetween(defenderB, receiverB);
    const bool worse = crossedA + crossedB > kept;
    const bool apart = crossedA > 16.0f || crossedB > 16.0f;
    return !(worse && apart && BlockClock() > 30);
}

}  // namespace match
