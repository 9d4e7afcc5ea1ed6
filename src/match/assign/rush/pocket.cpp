/*
 * Decides whether a ball holder still counts as being in the pocket, and turns a wanted direction
 * and speed into a movement request that fits the answer. Ball, role, play phase and command head
 * are screened first; then the drop state settles it, except for a user-steered player, whose pass
 * mode and a flag kept on the player decide. The steering asks the in-pocket question itself, so
 * steering a user's player can also change that flag.
 */
#include "match/assign/rush/pocket.h"
#include "match/assign/commands/steer_requests.h"
#include "match/world/presnap/game_intf.h"

#include "core/math/angle.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/steps/carrier/carrier_run.h"
#include "match/steps/carrier/hand_offs.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"

namespace match {
namespace {

constexpr uint8_t kOpRunWithBall = 1;
constexpr uint8_t kOpTackled = 16;
constexpr uint8_t kOpPassPlay = 18;
constexpr uint8_t kOp43 = 43;
constexpr uint8_t kOp85 = 85;
/// The pending exchange type that holds a passer in the pocket facing across the field: his side-arm style.
constexpr uint8_t kSideArmStyle = 2;
constexpr uint32_t kFlagBit10 = 1u << 10;
constexpr uint32_t kFlagUserSteered = 1u << 14;
constexpr uint32_t kBlockClockShortDrop = 60;
// At or above this speed, a user's player who has left the pocket stays out even with pass mode
// back on.
constexpr float kSettledSpeed = 0.070894316f;
constexpr float kPocketSpeedShare = 0.87f;
constexpr core::Angle kFifteenDegrees = 699050;
constexpr core::Angle kFortyFiveDegrees = 2097152;
constexpr core::Angle kEightyDegrees = 3728270;
constexpr core::Angle kOneNinetyFive = 9087658;
// Angles run to 2^24 for a full turn, so 45 degrees is 2097152 and 165 degrees is about 7689558.
constexpr core::Angle kOneSixtyFive = 7689558;

/// Role codes 0 (quarterback) and 20 always hold the pocket; the backs and receivers 1-3 only on play types 2 and 6
/// and while pass mode is on or bit 10 is clear.
bool RolePasses(const FieldPlayer& player)
{
    const uint8_t role = player.playingPosition;
    if (role == 0 || role == 20)
        return true;
    if (role >= 1 && role <= 3)
        return PlayTypeOffenseIs2or6() && (GameIntfPassModeOn() || (player.flags & kFlagBit10) == 0);
    return false;
}

bool HoldsBall(const FieldPlayer& player)
{
    return BallHeldBy(&player) != nullptr;
}

bool Mirrored(const FieldPlayer& player)
{
    return player.handedness != 0;
}

}  // namespace

// Returns false when a controller steers the player himself; leftPocket is then false but means
// nothing, and the caller must apply its own test. On true, leftPocket is the answer.
bool PocketDecision(FieldPlayer& player, bool& leftPocket)
{
    leftPocket = false;
    if (player.controller != kNoController && (player.flags & kFlagUserSteered) != 0)
        return false;
    const uint8_t role = player.playingPosition;
    const AssignmentCommand& head = player.script[0];
    // The drop state is read last, once the head is known to be the pass play command; under
    // another head it says nothing about a drop.
    leftPocket = !ScrimFlag(0) && (role <= 3 || role == 20) && (PlanCachePass() || PlayTypeOffenseIs14()) &&
                 CurrentPlayPhase() == PlayPhase::DuringPlay && head.Opcode() == kOpPassPlay &&
                 player.work.passPlay.leftPocket == kPassPlayDropComplete;
    return true;
}

// Not a pure query: for a user-steered player it may set or clear the left-pocket flag, so the
// answer can depend on earlier calls.
bool BallHolderInPocket(FieldEntity& entity)
{
    FieldPlayer* player = AsPlayer(&entity);
    if (player == nullptr || ScrimFlag(0) || !HoldsBall(*player) || !RolePasses(*player))
        return false;
    // Without a planned pass, play type 14 still counts while the block clock is below 60: at 59
    // the test goes on, at 60 the holder is out.
    if (!PlanCachePass() && !(PlayTypeOffenseIs14() && BlockClock() < kBlockClockShortDrop))
        return false;
    if (CurrentPlayPhase() != PlayPhase::DuringPlay)
        return false;
    const uint8_t head = player->script[0].Opcode();
    if (head == kOpRunWithBall || head == kOpTackled || head == kOp43 || head == kOp85)
        return false;
    if (HasPendingPassPlay(*player) != 0)
        return false;
    bool left = false;
    if (PocketDecision(*player, left))
        return !left;
    if (!GameIntfPassModeLatched())
        return true;
    // Switching pass mode off marks the player as out. Switching it on again is not enough to
    // return: he must also slow below the settled speed, which stops the answer flickering while
    // he runs.
    if (!GameIntfPassModeOn()) {
        player->flags |= kPlayerLeftPocketByUser;
        return false;
    }
    if ((player->flags & kPlayerLeftPocketByUser) == 0)
        return true;
    if (player->speed < kSettledSpeed) {
        player->flags &= ~kPlayerLeftPocketByUser;
        return true;
    }
    return false;
}

// Not the plain opposite of the in-pocket test: both return false for a player without the ball or
// in a role that does not pass.
bool BallHolderLeftPocket(FieldPlayer& player)
{
    if (ScrimFlag(0) || !HoldsBall(player) || !RolePasses(player))
        return false;
    if (!PlanCachePass() || CurrentPlayPhase() != PlayPhase::DuringPlay)
        return false;
    const uint8_t head = player.script[0].Opcode();
    if (head == kOpRunWithBall && RunCommandCarrying(player) == 0)
        return false;
    if (head == kOpTackled || head == kOp43 || head == kOp85)
        return false;
    bool left = false;
    if (PocketDecision(player, left))
        return left;
    // Reached for user-steered players, so this call can also update the left-pocket flag.
    return !BallHolderInPocket(player);
}

// Returns the facing, which in the pocket can differ from the direction of movement. Speed and
// direction are requested before the pocket test, so the 0.87 share applies outside it too: 10
// becomes 8.7.
int32_t PocketSteer(FieldPlayer& player, int32_t direction, float speed)
{
    direction &= core::kAngleMask;
    player.request.speed = kPocketSpeedShare * speed;
    player.request.direction = direction;
    if (!BallHolderInPocket(player)) {
        RequestSteerMode(player, 1);
        player.request.facing = direction;
        return direction;
    }
    core::Angle facing = direction;
    if (PendingExchangeType(player) == kSideArmStyle) {
        // The negative angle is wrapped by the mask at the end, so -15 degrees is stored as 345.
        facing = SidePlayFlipped(ScrimOffenseSide()) ? kOneNinetyFive : -kFifteenDegrees;
        RequestSteerMode(player, 3);
    } else {
        const bool mirrored = Mirrored(player);
        const core::Angle forward = mirrored ? kOneSixtyFive : kFifteenDegrees;
        const core::Angle back = mirrored ? 0 : core::kHalfTurn;
        if (core::AngleDistance(direction, forward) < kFortyFiveDegrees) {
            RequestSteerMode(player, 1);
            facing = direction;
        } else if (core::AngleDistance(direction, back) < kFortyFiveDegrees) {
            RequestSteerMode(player, 3);
            // Moving backwards keeps him facing the other way: direction 180 gives facing 0.
            facing = direction - core::kHalfTurn;
        } else {
            RequestSteerMode(player, 3);
            // Sideways movement turns the body towards the forward side. Unmirrored, direction 90
            // gives facing 0 and direction 270 gives 350; mirrored, they give 180 and 190.
            if (core::AngleDistance(direction, core::kQuarterTurn) > core::kQuarterTurn)
                facing = mirrored ? direction - kEightyDegrees : direction + kEightyDegrees;
            else
                facing = mirrored ? direction + core::kQuarterTurn : direction - core::kQuarterTurn;
        }
    }
    player.request.facing = facing & core::kAngleMask;
    return player.request.facing;
}

}  // namespace match
