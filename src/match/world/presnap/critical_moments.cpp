#include "match/world/presnap/critical_moments.h"

#include "core/four_cc.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/crew/scene_selection.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/world/ball/ball.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/match_services.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/pre_snap.h"

#include "pending/match.h"
#include "pending/match_kicks.h"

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
constexpr float kCriticalTimeStep = kNormalMatchTimeStep * 0.5f;
constexpr int32_t kPrePlaySound = 17;
constexpr uint8_t kHuddleOffense = 13;
constexpr uint8_t kHuddleDefense = 14;
/// A huddling player who holds the ball in play keeps it (this command in front of his huddle); another ball he lets
/// go loose.
constexpr uint8_t kHoldBall = 49;
constexpr int32_t kBallLoose = 5;
constexpr uint8_t kWalkTo = 63;
constexpr uint8_t kStance = 9;
constexpr uint8_t kStanceAny = 82;
/// The practice drills whose offense is re-seated as in a match.
constexpr std::array<int32_t, 2> kReseatDrills = {1, 6};
/// The staff role whom players face at their spots: the head skivor.
constexpr int32_t kHeadSkivorRole = 0;

/// Spots before the game and at breaks, by player index. In a match each side stands in a row along its own
/// sideline (the home side at -x), in a practice drill the two groups face each other across the middle.
constexpr SideSpots SpotRow(float x0, float y0, float dx, float dy)
{
    SideSpots spots{};
    for (size_t i = 0; i < spots.size(); ++i)
        spots[i] = {x0 + dx * static_cast<float>(i), y0 + dy * static_cast<float>(i), 0};
    return spots;
}
constexpr std::array<SideSpots, 2> kMatchSpots = {SpotRow(-29.5f, -12.5f, 0, 2.5f), SpotRow(29.5f, -12.5f, 0, 2.5f)};
constexpr std::array<SideSpots, 2> kDrillSpots = {SpotRow(-10, -6, 2, 0), SpotRow(-10, 6, 2, 0)};
/// The walk-off spots a side may be given, x on the field and y along the dead ball's line; a match gives none.
struct WalkOffSpots {
    std::array<SideSpots, 2> spots{};
    std::array<uint8_t, 2> given{};
};

struct CritState {
    WalkOffSpots walkOff;
    CriticalMoments* block = nullptr;
    int32_t prePlayValue = 0;
    int32_t prePlayValue2 = 0;
};
CritState crit;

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
        if (code != kNone && runOut != 0 && runOut >= secondsLeft && offenseLeads)
            code = kNone;
    } else if (secondsLeft <= kLateFrom && std::abs(scoreDiff) <= kFinalMargin && (!offenseLeads || leading == kTie)) {
        if (down == 3)
            code = static_cast<int32_t>(CriticalCode::ThirdDownFinal);
        else if (down == 4)
            code = static_cast<int32_t>(CriticalCode::FourthDownFinal);
    }
    if (ScrimOffenseSideFlag())
        code = kNone;
    return code;
}

/// The first six of the offense are re-seated left to right.
constexpr uint8_t kReseated = 6;

struct Seat {
    float x = 0;
    float y = 0;
    core::Angle heading = 0;
    uint8_t player = 0;
};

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
    if (crit.block == nullptr)
        return false;
    const bool critical = std::ranges::any_of(crit.block->codes, [](int32_t code) {
        return code != kNone && code != static_cast<int32_t>(CriticalCode::NoneAlt);
    });
    // The game mode is a database read, and the walkers ask every frame: it is read only when a code is set.
    return critical && !franchise::IsOnlineMatchMode();
}

int32_t CriticalCodeOf(int32_t side)
{
    if (crit.block == nullptr || side < 0 || side > 1)
        return kNone;
    return crit.block->codes[static_cast<size_t>(side)];
}

int32_t SidePrePlay(int32_t side)
{
    const int32_t offense = ScrimOffenseSide();
    // The side stands in the formation of its current selection already: the play call placed it (once a play) and
    // the line-up walks each man to his spot of it, so nothing is placed here. Without a huddle the offense keeps
    // the spots it had.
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
        SoundEventPost(kPrePlaySound);
        return kPrePlaySound;
    }
    return offense;
}

/// The ball a huddling player holds: the ball in play stays in his hands, any other goes loose. A player who stays
/// in his actor scene keeps what the scene gave him.
void HuddleBall(FieldPlayer& player)
{
    BallRecord* held = BallHeldBy(&player);
    if (held == nullptr || PlayerInScene(player))
        return;
    if (held != CurrentBall()) {
        BallReleaseToState(*held, kBallLoose, 0);
        return;
    }
    AssignEntity entity = AssignEntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), {{kHoldBall, 0, 0, 0}}, entity);
}

void SideHuddleAll(int32_t side)
{
    if (ScrimDown() != kDownKickOff || pending::PracticeDrillActive()) {
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            if (FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i)) {
                PlayerHuddle(*player);
                HuddleBall(*player);
                player->flags |= kPlayerHuddledFlag;
            }
        }
    }
    ResetInteractionLinks();
}

void PlayerHuddle(FieldPlayer& player)
{
    const uint8_t opcode = player.team == ScrimOffenseSide() ? kHuddleOffense : kHuddleDefense;
    const AssignmentCommand huddle{{opcode, 0, 0, 0}};
    // A player cast in an actor scene is the only one an actor plays, and he stays in his scene: every other player
    // goes straight to the huddle.
    if (PlayerInScene(player))
        return;
    player.flags &= ~kPlayerReadyFlag;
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

void OffenseReseat()
{
    if (pending::PracticeDrillActive() &&
        std::ranges::none_of(kReseatDrills, [](int32_t drill) { return pending::PracticeDrillActive(drill); }))
        return;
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
        EntityUpdateMatrices(*player);
    }
    // Every player keeps the animation he plays: the offense is re-seated once it has lined up, and a stand started
    // now would cut off the stances whose events the snap waits on.
}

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
    if (ScrimFieldMirrored()) {
        x = -x;
        y = -y;
        angle += core::kHalfTurn;
    }
    AssignEntity entity = AssignEntityOf(player);
    if (CurrentPlayPhase() == PlayPhase::Break)
        AssignAbortAll(AssignKind::Player, player.script.data(), entity);
    const auto toByte = [](float v) { return static_cast<uint8_t>(static_cast<int32_t>(v) & 0xFF); };
    const AssignmentCommand walk{
        {kWalkTo, toByte(x * 4), toByte(y * 2), static_cast<uint8_t>((angle & core::kAngleMask) >> 16)}};
    AssignPush(AssignKind::Player, player.script.data(), walk, entity);
}

const SideSpots& SideSpotTable(SpotTable table, int32_t side)
{
    const auto& tables = table == SpotTable::Drill ? kDrillSpots : kMatchSpots;
    return tables[side == 1 ? 1 : 0];
}

const SideSpots* SideAlternativeSpots(int32_t side)
{
    const size_t at = side == 1 ? 1 : 0;
    return crit.walkOff.given[at] != 0 ? &crit.walkOff.spots[at] : nullptr;
}

void SideAlternativeSpotsSet(int32_t side, const SideSpots* spots)
{
    const size_t at = side == 1 ? 1 : 0;
    crit.walkOff.given[at] = spots != nullptr ? 1 : 0;
    crit.walkOff.spots[at] = spots != nullptr ? *spots : SideSpots{};
}

bool MotionPathClear()
{
    const ManInMotion* block = MotionManBlock();
    if (block == nullptr || block->man == 0)
        return false;
    const FieldPlayer* man = AsPlayer(EntityFromHandle(block->man));
    if (man == nullptr || block->currentSet < 0 || block->currentSet >= kMotionSets || block->currentSlot < 0 ||
        block->currentSlot >= kMotionSlots)
        return false;
    const MotionSlot& slot =
        block->table[static_cast<size_t>(block->currentSet)][static_cast<size_t>(block->currentSlot)];
    if (slot.count <= 0)
        return false;
    float offsets[2] = {};
    if (!MotionCandidateSpot(slot.candidates[0], true, offsets))
        return false;
    return !PlayerAtSpot(offsets, *man);
}

namespace {

SpotTable TableInUse()
{
    return pending::PracticeDrillActive() ? SpotTable::Drill : SpotTable::Match;
}

const SidelineSpot& SpotOf(const FieldPlayer& player, const SideSpots& spots)
{
    return spots[static_cast<size_t>(player.index % kSideSpots)];
}

/// A spot of the tables in the frame of play: mirrored while the ends are changed for this half.
FieldPoint InPlayFrame(const SidelineSpot& spot)
{
    return ScrimFieldMirrored() ? FieldPoint{-spot.x, -spot.y} : FieldPoint{spot.x, spot.y};
}

/// The angle, in the frame of play, from the point to the side's head skivor; the player's own heading when the
/// side has none.
core::Angle FacingFrom(const FieldPlayer& player, FieldPoint at)
{
    const StaffCharacter* skivor = StaffFindByRole(player.team, kHeadSkivorRole);
    if (skivor == nullptr)
        return player.heading;
    const FieldEntity& entity = skivor->Entity();
    return core::AngleAtan2(entity.position.y - at.y, entity.position.x - at.x);
}

}  // namespace

void PlayerPlaceAtSpot(FieldPlayer& player)
{
    // The tables are written for the first half's ends; the walks mirror them, and so does a placing, or a player
    // put at his spot would stand on the other team's sideline after the change of ends.
    const FieldPoint at = InPlayFrame(SpotOf(player, SideSpotTable(TableInUse(), player.team)));
    const core::Angle facing = FacingFrom(player, at);
    AssignEntity entity = AssignEntityOf(player);
    AssignAbortAll(AssignKind::Player, player.script.data(), entity);
    player.position = {at.x, at.y, 0};
    player.previousPosition = player.position;
    player.heading = facing;
    for (anim::AnimTrack& track : player.Tracks())
        track.heading = facing;
    EntityUpdateMatrices(player);
}

void PlayerWalkToSpot(FieldPlayer& player, bool useTable)
{
    const SideSpots* alternative = useTable ? nullptr : SideAlternativeSpots(player.team);
    // Without a walk-off list the player stays: in a match the eleven who walk off are not replaced by others, so a
    // walk would only take them from the next play.
    if (!useTable && alternative == nullptr)
        return;
    const SideSpots& spots = useTable ? SideSpotTable(TableInUse(), player.team) : *alternative;
    SidelineSpot spot = SpotOf(player, spots);
    if (!useTable) {
        // The walk-off spots lie along the dead ball's line, which the tables' frame sees mirrored in this half.
        const float deadY = ScrimDeadBallSpot().y;
        spot.y += ScrimFieldMirrored() ? -deadY : deadY;
    }
    core::Angle facing = FacingFrom(player, InPlayFrame(spot));
    // The walk takes its angle in the tables' frame and turns it itself on a mirrored field.
    if (ScrimFieldMirrored())
        facing = (facing - core::kHalfTurn) & core::kAngleMask;
    const float at[2] = {spot.x, spot.y};
    PlayerWalkTo(static_cast<int32_t>(facing), at, player);
}

void SpotsCentroid(float out[3])
{
    const SideSpots& spots = SideSpotTable(TableInUse(), 0);
    float x = 0;
    float y = 0;
    for (const SidelineSpot& spot : spots) {
        x += spot.x;
        y += spot.y;
    }
    out[0] = x / static_cast<float>(spots.size());
    out[1] = y / static_cast<float>(spots.size());
    out[2] = 0;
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
