// Who goes after a loose ball, and how soon: every player is sent to field it by his distance to where it comes down,
// his awareness and whether he sees it, and the defender nearest its landing point recovers it once it lies still.
// Also what the contact code reads of a fielding player.
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/contact/loose_balls.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/world/ball/ball.h"

#include <algorithm>

namespace match {

namespace {

constexpr uint8_t kOpFieldBall = 57;
constexpr uint8_t kOpRecoverBall = 46;
constexpr uint8_t kOpCatchMove = 28;
constexpr int32_t kBallGrounded = 5;
constexpr int32_t kScrimFlagKickTouched = 11;
// The angle unit is 1/16777216 of a full turn, so 85 degrees is 85 / 360 * 16777216, cut to a
// whole number.
constexpr core::Angle kLooksAtBall = 3961287;  // 85 degrees

/// In flight is the ball's own mark that its landing data are valid, whatever its state: a bouncing loose ball has one.
bool InFlight(const BallRecord& ball)
{
    return (ball.flags & kBallInFlight) != 0;
}

/// Whether the player's facing points within 85 degrees of the current ball.
bool LooksAtBall(const FieldPlayer& player)
{
    // With no current ball nobody is looking at it, so callers that use this for a delay charge
    // the longer, unseeing one.
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return false;
    const core::Angle toward =
        core::AngleAtan2(ball->position.y - player.position.y, ball->position.x - player.position.x);
    return core::AngleDistance(toward, player.heading) <= kLooksAtBall;
}

// Adds up how long a player takes to react: a base of 15 when he sees the ball or 80 when he does
// not, twice his distance, up to 21 for poor awareness, and a random draw. Seeing the ball from 10
// away with awareness 135 gives 15 + 20 + 10 = 45 before the draw.
int32_t LooseBallDelay(const FieldPlayer& player, core::Vec2T landing, bool snapDefenseOnKind4)
{
    const float distance = core::Vec2Distance({player.position.x, player.position.y}, landing);
    // Playing position 0 gets the short base even when he faces away.
    const int32_t late = LooksAtBall(player) || player.playingPosition == 0 ? 15 : 80;
    int32_t delay = late + static_cast<int32_t>(2.0f * distance) + (255 - player.RatingOf(Rating::Awareness)) / 12 +
                    core::RandomInRange(core::RandomStream::Game, 10);
    // The division comes last, so it shortens the random part too: a sum of 45 becomes 15.
    if (snapDefenseOnKind4)
        delay /= 3;
    return delay;
}

void GiveLooseBallCommand(FieldPlayer& player, const AssignmentCommand& command, int32_t delay)
{
    // Compares opcodes alone, not ball indices. A player who already runs or awaits this command
    // keeps it, so repeated calls neither restart his fielding nor lengthen his delay.
    if (player.script[0].Opcode() == command.Opcode() || player.pendingAction.Opcode() == command.Opcode())
        return;
    // A catch in progress is not interrupted: the command is queued right behind it and the delay
    // is dropped.
    if (player.script[0].Opcode() == kOpCatchMove) {
        AssignEntity entity = AssignEntityOf(player);
        AssignInsertAfterHead(AssignKind::Player, player.script.data(), command, entity);
        return;
    }
    // Clamped first, because the pending delay is 16 bits wide and a larger value would not
    // survive the cast.
    PlayerSetPendingAction(player, command, static_cast<int16_t>(std::clamp(delay, 0, 32767)));
}

}  // namespace

// Finds the landing point, then walks both sides and gives the players a fielding or recovery
// command with a delay. Does nothing outside live play or for an index that names no ball.
void AssignFieldLooseBall(int32_t ballIndex)
{
    if (CurrentPlayPhase() != PlayPhase::DuringPlay || ballIndex < 0 || ballIndex >= kBallCount)
        return;
    BallRecord& ball = BallAt(static_cast<uint8_t>(ballIndex));
    const bool flight = InFlight(ball);
    // The aim point counts only while the in-flight mark is set; otherwise the ball's present
    // position stands in for the landing point.
    const core::Vec2T landing =
        flight ? core::Vec2T{ball.aimPoint.x, ball.aimPoint.y} : core::Vec2T{ball.position.x, ball.position.y};
    const int32_t snapDefense = ScrimSnapDefenseSide();
    // Stays null for a ball that is not in flight, and then no player matches it below and
    // everyone gets the plain fielding command.
    FieldPlayer* noted = flight ? NearestTeamPlayer(landing, nullptr, static_cast<uint8_t>(snapDefense)) : nullptr;
    const PlayKind kind = CurrentPlayKind();
    const bool onside = kind == PlayKind::OnsideKick;
    // An untouched onside kick sends nobody until its bounce count is exactly 2.
    if (onside && !ScrimFlag(kScrimFlagKickTouched) && ball.bounceCount != 2)
        return;
    const auto index = static_cast<uint8_t>(ballIndex);
    for (uint8_t side = 0; side < 2; ++side) {
        // Holds for the offense of an onside kick until the kick is touched; from then on both
        // sides go through the general loop below.
        const bool userSide = onside && !ScrimFlag(kScrimFlagKickTouched) && side == ScrimOffenseSide();
        if (userSide) {
            if (!SideHasController(side))
                continue;
            // The free player nearest the landing point fields it for the user's side.
            FieldPlayer* nearest = nullptr;
            float best = 0.0f;
            for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
                FieldPlayer* player = PlayerRecordAt(side, i);
                // Players under a controller are passed over, so the command goes to one that no
                // user is steering.
                if (player == nullptr || player->controller != kNoController)
                    continue;
                const float d = core::Vec2Distance({player->position.x, player->position.y}, landing);
                if (nearest == nullptr || d < best) {
                    nearest = player;
                    best = d;
                }
            }
            if (nearest != nullptr) {
                // The same sum as in LooseBallDelay, but without distance, since the nearest man
                // was already picked, and without the exception for position 0.
                const int32_t delay = (255 - nearest->RatingOf(Rating::Awareness)) / 12 + 15 +
                                      (LooksAtBall(*nearest) ? 0 : 65) +
                                      core::RandomInRange(core::RandomStream::Game, 10);
                GiveLooseBallCommand(*nearest, {{kOpFieldBall, index, 0, 0}}, delay);
            }
            continue;
        }
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            FieldPlayer* player = PlayerRecordAt(side, i);
            if (player == nullptr)
                continue;
            // Once the ball is grounded the whole snap defense reacts with no delay, but just the
            // noted player gets the recovery command.
            const bool recovery = ball.state == kBallGrounded && side == snapDefense;
            const uint8_t opcode = recovery && player == noted ? kOpRecoverBall : kOpFieldBall;
            int32_t delay =
                recovery ? 0 : LooseBallDelay(*player, landing, kind == PlayKind::KickBehind && side == snapDefense);
            // The ball's own target overrides whatever was worked out above, including a
            // recovery's 0.
            if (ball.target == player->Handle())
                delay = 1;
            GiveLooseBallCommand(*player, {{opcode, index, 0, 0}}, delay);
        }
    }
}

// The fielding state is read only while the fielding command is at the head of the script; any
// other player answers 0.
uint8_t FieldingByteGet(FieldPlayer& player)
{
    constexpr uint8_t kOpFieldBall = 57;
    return player.script[0].Opcode() == kOpFieldBall ? player.work.fieldBall.fieldingByte : 0;
}

// True for a player who is not fielding, one with no pick-up track running, and one whose pick-up
// has finished and who is back on his feet.
bool FieldingDone(FieldPlayer& player)
{
    constexpr uint8_t kOpFieldBall = 57;
    if (player.script[0].Opcode() != kOpFieldBall)
        return true;
    const FieldBallState& state = player.work.fieldBall;
    return state.track == 0xFFFF || (state.firstFielder == 2 && (player.flags & kPlayerDown) == 0);
}

}  // namespace match
