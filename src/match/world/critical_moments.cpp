/*
 * Runs the steps a side takes before a play and keeps the critical code of a close fourth quarter.
 * CritInit has to register the state block first; until then CritUpdate does nothing and the
 * readers report no critical moment. CritUpdate turns down, clock and score into a code, which
 * SidePrePlay reads once the formation is placed and the pre-snap commands are queued. Huddles,
 * walks and stances work by writing assignment commands into a player's script, while re-seating
 * writes positions directly. SubPackageApply stands apart: it rebuilds the lineup from the depth
 * chart.
 */
#include "match/world/critical_moments.h"

#include "core/four_cc.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "franchise/records/roster/depth_chart.h"
#include "franchise/records/roster/lineup.h"
#include "match/assign/assign_person.h"
#include "match/flow/game_clock.h"
#include "match/flow/play_phase.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/match_teams.h"
#include "match/world/ball/ball.h"
#include "match/world/match_services.h"
#include "match/world/pre_snap.h"

#include "pending/audio.h"
#include "pending/match.h"
#include "pending/match_world.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kCritTag = "crit"_cc;
constexpr int32_t kNone = static_cast<int32_t>(CriticalCode::None);
constexpr int32_t kLateFrom = 60;
constexpr int32_t kLateTo = 180;
constexpr int32_t kLateMargin = 16;
constexpr int32_t kFinalMargin = 8;
constexpr int32_t kRunOutSecondsPerDown = 40;
constexpr int32_t kFourthQuarter = 4;
constexpr int32_t kTie = 2;
/// The slow motion of a critical play: the time step halved.
constexpr float kCriticalTimeStep = 2.0f * 0.5f;
constexpr int32_t kPrePlaySound = 17;
constexpr uint8_t kHuddleOffense = 13;
constexpr uint8_t kHuddleDefense = 14;
constexpr uint8_t kHoldBall = 49;
constexpr uint8_t kWalkTo = 63;
constexpr uint8_t kStance = 9;
constexpr uint8_t kStanceAny = 82;
constexpr int32_t kThirdDown = 3;
constexpr int32_t kLongYardage = 3;

struct CritState {
    CriticalMoments* block = nullptr;
    int32_t prePlayValue = 0;
    int32_t prePlayValue2 = 0;
};
CritState crit;

// Two time windows that don't overlap: 61 to 180 seconds with a margin of up to 16 points, and 60
// seconds or less with a margin of up to 8 and an offense that is not ahead. Only third and fourth
// down yield a code. The sign of scoreDiff plays no part; who leads comes from ScrimLeadingSide.
int32_t CodeFor(int32_t down, int32_t secondsLeft, int32_t scoreDiff, int32_t offense)
{
    const int32_t leading = ScrimLeadingSide();
    const bool offenseLeads = leading == offense;
    int32_t code = kNone;
    if (secondsLeft > kLateFrom && secondsLeft <= kLateTo && std::abs(scoreDiff) <= kLateMargin) {
        if (down == 3)
            code = static_cast<int32_t>(CriticalCode::ThirdDownLate);
        else if (down == 4)
            code = static_cast<int32_t>(CriticalCode::FourthDownLate);
        // An offense that leads and can run the clock out with the downs it has is in no critical moment.
        const int32_t runOut = (5 - down - ClockTimeoutsLeft(1 - offense)) * kRunOutSecondsPerDown;
        // On third down against no timeouts, runOut is (5 - 3 - 0) * 40 = 80, so a leading offense
        // loses the code from 80 seconds down. One timeout makes it 40, which is below this
        // window's 61 seconds and leaves the code standing.
        if (code != kNone && runOut != 0 && runOut >= secondsLeft && offenseLeads)
            code = kNone;
    } else if (secondsLeft <= kLateFrom && std::abs(scoreDiff) <= kFinalMargin && (!offenseLeads || leading == kTie)) {
        if (down == 3)
            code = static_cast<int32_t>(CriticalCode::ThirdDownFinal);
        else if (down == 4)
            code = static_cast<int32_t>(CriticalCode::FourthDownFinal);
    }
    // Comes last because it overrides whatever either window chose.
    if (ScrimOffenseSideFlag())
        code = kNone;
    return code;
}

/// The first six of the offense are re-seated left to right.
constexpr uint8_t kReseated = 6;

// Keeps the player's index beside the spot, so that an entry can still be traced to its player
// after sorting.
struct Seat {
    float x = 0;
    float y = 0;
    core::Angle heading = 0;
    uint8_t player = 0;
};

// Orders by x, and by y where x is equal. OffenseReseat and OffenseReseatRank must share this
// order, or a rank would no longer match the seat given.
bool SeatBefore(const Seat& a, const Seat& b)
{
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

void Replace(FieldPlayer& player, const AssignmentCommand& command)
{
    AssignEntity entity = AssignEntityOf(player);
    AssignReplace(AssignKind::Player, player.script.data(), command, entity);
}

}  // namespace

bool CritInit()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, crit.block, kCritTag);
    if (block == nullptr)
        return false;
    core::CommitStateBlock(*block);
    crit.block->codes = {kNone, kNone};
    return true;
}

// Starts from none on each call, so a code from an earlier down does not linger, and any quarter
// but the fourth clears it. Both sides get the same code.
void CritUpdate()
{
    if (crit.block == nullptr)
        return;
    const int32_t offense = ScrimOffenseSide();
    int32_t code = kNone;
    if (ClockQuarter() == kFourthQuarter) {
        const int32_t scoreDiff = ScrimScore(0) - ScrimScore(1);
        code = CodeFor(ScrimDown(), ClockTimerCount(ClockTimer::GameClock), scoreDiff, offense);
    }
    crit.block->codes = {code, code};
}

bool CriticalMomentActive()
{
    if (crit.block == nullptr || franchise::IsOnlineMatchMode())
        return false;
    return std::ranges::any_of(crit.block->codes, [](int32_t code) {
        return code != kNone && code != static_cast<int32_t>(CriticalCode::NoneAlt);
    });
}

int32_t CriticalCodeOf(int32_t side)
{
    if (crit.block == nullptr || side < 0 || side > 1)
        return kNone;
    return crit.block->codes[static_cast<size_t>(side)];
}

// The order matters: re-seating permutes the positions that the players have after the formation
// call. The result depends on the path: the side's critical code in a critical moment, otherwise
// the sound number for the offense, or the offense's side number for the defence.
int32_t SidePrePlay(int32_t side)
{
    const int32_t offense = ScrimOffenseSide();
    pending::SidePlaceFormation(side, ScrimOffenseSideFlag() && side == offense);
    if (side == offense && !ScrimOffenseSideFlag())
        OffenseReseat();
    // Behind the line-up each player takes the commands he waits on for the snap: the kicker his set, the offense
    // its snap waits, the defence its pre-snap read.
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        if (FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i))
            PlayerQueuePreSnapCommands(*player);
    if (!franchise::IsOnlineMatchMode() && CriticalMomentActive()) {
        SetMatchTimeStep(kCriticalTimeStep);
        return CriticalCodeOf(side);
    }
    if (side == offense) {
        pending::SoundPostEvent(kPrePlaySound);
        return kPrePlaySound;
    }
    return offense;
}

// On a kick-off the huddle is skipped unless a practice drill is active, but the players are reset
// either way. The huddled flag is set even on a player whom PlayerHuddle left alone because he is
// in a scene.
void SideHuddleAll(int32_t side)
{
    if (ScrimDown() != kDownKickOff || pending::PracticeDrillActive()) {
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            if (FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i)) {
                PlayerHuddle(*player);
                player->flags |= kPlayerHuddledFlag;
            }
        }
    }
    ResetPlayersForPlay();
}

void PlayerHuddle(FieldPlayer& player)
{
    const uint8_t opcode = player.team == ScrimOffenseSide() ? kHuddleOffense : kHuddleDefense;
    const AssignmentCommand huddle{{opcode, 0, 0, 0}};
    if (pending::PlayerInScene(player))
        return;
    // OffenseAllReady stays false until this flag is set again for the whole offense.
    player.flags &= ~kPlayerReadyFlag;
    if (pending::PlayerHasActor(player)) {
        // A player with the ball gets the hold-ball command first and the huddle appended behind
        // it; replacing the script with the huddle alone would drop that step.
        if (BallHeldBy(&player) != nullptr) {
            Replace(player, AssignmentCommand{{kHoldBall, 0, 0, 0}});
            AssignEntity entity = AssignEntityOf(player);
            AssignAppend(AssignKind::Player, player.script.data(), huddle, entity);
            return;
        }
        pending::ActorSignal(player, 5);
    }
    Replace(player, huddle);
}

bool OffenseAllReady()
{
    if (ScrimDown() == kDownKickOff)
        return true;
    const int32_t side = ScrimOffenseSide();
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr || (player->flags & kPlayerReadyFlag) == 0)
            return false;
    }
    return true;
}

// Permutes the six current positions among the players; no new position is made. If player 0
// stands at x 5 with his spot at -2, and player 1 at -3 with his spot at 4, player 0 takes -3 and
// player 1 takes 5. All seats are copied before the first write, and a missing player ends the
// call with nothing moved.
void OffenseReseat()
{
    const int32_t side = ScrimOffenseSide();
    std::array<Seat, kReseated> current{};
    std::array<Seat, kReseated> formation{};
    for (uint8_t i = 0; i < kReseated; ++i) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr)
            return;
        current[i] = {player->position.x, player->position.y, player->heading, i};
        float spot[2] = {};
        PlayerFormationSpot(*player, spot);
        formation[i] = {spot[0], spot[1], player->heading, i};
    }
    std::ranges::sort(current, SeatBefore);
    std::ranges::sort(formation, SeatBefore);
    for (size_t k = 0; k < kReseated; ++k) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), formation[k].player);
        player->position.x = current[k].x;
        player->position.y = current[k].y;
        player->heading = current[k].heading;
    }
}

// Gives the index, 0 to 5, that the player's formation spot has in OffenseReseat's order, or -1
// for a player outside the offense's first six or when one of the six is missing.
int32_t OffenseReseatRank(const FieldPlayer& player)
{
    if (player.team != ScrimOffenseSide() || player.index >= kReseated)
        return -1;
    std::array<Seat, kReseated> formation{};
    for (uint8_t i = 0; i < kReseated; ++i) {
        const FieldPlayer* other = PlayerRecordAt(player.team, i);
        if (other == nullptr)
            return -1;
        float spot[2] = {};
        PlayerFormationSpot(*other, spot);
        formation[i] = {spot[0], spot[1], 0, i};
    }
    std::ranges::sort(formation, SeatBefore);
    for (int32_t rank = 0; rank < kReseated; ++rank)
        if (formation[static_cast<size_t>(rank)].player == player.index)
            return rank;
    return -1;
}

void PrePlayValuesSet(int32_t value)
{
    crit.prePlayValue = value;
    crit.prePlayValue2 = value;
}

void PlayerWalkTo(int32_t angle, const float spot[2], FieldPlayer& player)
{
    float x = spot[0];
    float y = spot[1];
    // A mirrored field turns the spot about the origin, so the facing must turn by half a circle
    // too.
    if (ScrimFieldMirrored()) {
        x = -x;
        y = -y;
        angle += core::kHalfTurn;
    }
    AssignEntity entity = AssignEntityOf(player);
    if (CurrentPlayPhase() == PlayPhase::Break)
        AssignAbortAll(AssignKind::Player, player.script.data(), entity);
    // Packs x in quarter steps and y in half steps, cut toward zero, keeping the low byte: x -10.5
    // becomes -42, stored as 214. Values 256 steps apart share a byte, so x 70 (280) packs like x
    // 6 (24).
    const auto toByte = [](float v) { return static_cast<uint8_t>(static_cast<int32_t>(v) & 0xFF); };
    const AssignmentCommand walk{
        {kWalkTo, toByte(x * 4), toByte(y * 2), static_cast<uint8_t>((angle & core::kAngleMask) >> 16)}};
    AssignPush(AssignKind::Player, player.script.data(), walk, entity);
}

void AllPlayersStance()
{
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            if (FieldPlayer* player = PlayerRecordAt(side, i))
                Replace(*player, AssignmentCommand{{kStance, kStanceAny, 0, 255}});
}

void CeremonyFlagClear()
{
    ScrimSetFlag(ScrimBit::BreakFlag, false);
}

}  // namespace match

namespace match {

tdb::DbResult SubPackageApply(int32_t side, const PersonnelRecord& personnel)
{
    // Third and 4 counts as long, third and 3 does not.
    const bool thirdAndLong = ScrimDown() == kThirdDown && ScrimYardsToGo() > kLongYardage;
    franchise::Formation places{};
    for (size_t place = 0; place < places.size(); ++place) {
        auto role = static_cast<franchise::Position>(personnel.pairs[place][0]);
        if (thirdAndLong && role == franchise::Position::HB)
            role = franchise::Position::ThirdDownBack;
        // Personnel slots count from 1 and lineup places from 0, so 3 becomes 2; a slot of 0 is
        // held at 0 instead of going negative.
        places[place] = {role, std::max(personnel.pairs[place][1] - 1, 0)};
    }
    DB_TRY(franchise::DepthCursorOpen(TeamDbTeamId0(), TeamDbTeamId1(), franchise::kMatchDepth.depth));
    franchise::LineupInitSlots(places);
    DB_TRY(franchise::LineupReadDepth(TeamDbTeamId(SideToTeamIndex(side))));
    franchise::LineupFill();
    return tdb::DbResult::Ok;
}

}  // namespace match
