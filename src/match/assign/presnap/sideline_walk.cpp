// The teams' walk to and from their sideline spots around the end of a half, and an injured player's walk off. Both
// sides use one table of spots by player index, side 1 as it stands and side 0 mirrored across the field and turned by
// a half turn; scrimmage flag 19 says the teams are at the sideline.
#include "core/math/angle.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/presnap/moves.h"
#include "match/assign/presnap/presnap_motion.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"
#include "match/world/ball/ball.h"
#include "match/world/presnap/critical_moments.h"
#include "pending/match.h"
#include "pending/match_rules2.h"

#include <array>

namespace match {
namespace {

constexpr uint8_t kOpWalkTo = 63;
constexpr int32_t kBallLoose = 5;
constexpr uint8_t kSteerWalk = 1;
/// OFSS: the teams go to their sidelines only while it is on.
constexpr int32_t kSidelineWalkOffOption = 10;

/// Where each player index stands on side 1's sideline: a row behind the bench area, facing the field.
constexpr float kSidelineX = 30.5f;
constexpr float kFirstY = -12.0f;
constexpr float kSpacing = 2.4f;
constexpr std::array<SidelineSpot, kPlayersPerSide> kSidelineSpots = [] {
    std::array<SidelineSpot, kPlayersPerSide> spots{};
    for (size_t i = 0; i < spots.size(); ++i)
        spots[i] = {kSidelineX, kFirstY + kSpacing * static_cast<float>(i), static_cast<float>(core::kHalfTurn)};
    return spots;
}();

void AtSidelineFlag(bool set)
{
    ScrimSetFlag(ScrimBit::BreakFlag, set);
}

bool WalkingOff(const FieldPlayer& player)
{
    return (player.script[0].Opcode() & kAssignOpcodeMask) == kOpWalkTo;
}

/// Sends the player to his sideline spot: side 1 at the spot facing its negated angle, side 0 mirrored.
void SendToSpot(FieldPlayer& player)
{
    const SidelineSpot& spot = kSidelineSpots[static_cast<size_t>(player.index % kPlayersPerSide)];
    const auto angle = static_cast<core::Angle>(spot.third);
    if (player.team == 1) {
        const float at[2] = {spot.x, spot.y};
        PlayerWalkTo(-angle, at, player);
    } else {
        const float at[2] = {-spot.x, spot.y};
        PlayerWalkTo(angle - core::kHalfTurn, at, player);
    }
}

void SidelineSpotGo(int32_t side)
{
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        if (FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i))
            SendToSpot(*player);
}

/// A player not yet walking off drops a ball he holds, stops what he is doing and walks to his spot.
void SidelinePlayerGo(FieldPlayer& player)
{
    if (WalkingOff(player))
        return;
    BallRecord* ball = CurrentBall();
    if (ball != nullptr && BallHeldBy(&player) == ball)
        BallReleaseToState(*ball, kBallLoose, 0);
    AssignEntity entity = AssignEntityOf(player);
    AssignAbortAll(AssignKind::Player, player.script.data(), entity);
    SendToSpot(player);
}

}  // namespace

void TeamsToSideline()
{
    if (pending::PracticeDrillActive())
        return;
    SidelineSpotGo(0);
    SidelineSpotGo(1);
    AtSidelineFlag(true);
}

void TeamsToSidelineIfAllowed()
{
    if (PenaltyCount() != 0 || pending::ReplayChoicePending() || ScrimFlag(ScrimBit::BreakFlag) ||
        OptgGet(kSidelineWalkOffOption) == 0)
        return;
    TeamsToSideline();
}

void TeamsPlaceAtSideline(uint16_t stance)
{
    if (pending::PracticeDrillActive())
        return;
    if (stance == 1)
        AllPlayersStance();
    AtSidelineFlag(false);
    SidelineSpotGo(0);
    SidelineSpotGo(1);
    AtSidelineFlag(true);
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            if (FieldPlayer* player = PlayerRecordAt(side, i))
                SidelinePlayerGo(*player);
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            if (FieldPlayer* player = PlayerRecordAt(side, i))
                PlaceAtSpot(*player);
}

void InjuredWalkOff(FieldPlayer& player)
{
    SidelinePlayerGo(player);
}

void SidelineTeamsStep(bool place)
{
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            FieldPlayer* player = PlayerRecordAt(side, i);
            if (player == nullptr)
                continue;
            if (place)
                PlayerPlaceAtSpot(*player);
            else
                PlayerWalkToSpot(*player, true);
        }
    }
    if (place)
        AllPlayersStance();
}

void SidelineHold()
{
    if (!ScrimFlag(ScrimBit::BreakFlag))
        return;
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            FieldPlayer* player = PlayerRecordAt(side, i);
            if (player == nullptr || !WalkingOff(*player))
                continue;
            WalkerState& walker = player->work.walker;
            walker.target = {player->position.x, player->position.y};
            walker.finalFacing = player->heading;
            player->speed = 0;
            RequestSteer(*player, kSteerWalk, player->heading, player->heading, 0);
        }
    }
    AtSidelineFlag(false);
}

}  // namespace match
