/*
 * Keeps the blocking link each player carries inside his engagement record and ages it from one
 * shared clock. BlockTick is the pulse: it advances the clock, then has TickPlayer age the
 * counters, bias timer and shed lock of the players on both sides. EngagePlayer and
 * ClearEngagement write one man's side of a link, so a pair takes a call for both men. The queries
 * read state and partner back, and the head counts combine them with the players' scripts. While
 * no state block is registered the tick does nothing and the clock reads 0.
 */
#include "match/engine/blocking/block_state.h"
#include "match/engine/players/player_flags.h"

#include "anim/layers.h"
#include "core/math/vector.h"
#include "core/state/state_blocks.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/contact/loose_balls.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;
constexpr core::FourCc kBlockTag = "blck"_cc;

// The engagement is laid over the raw work bytes of the player's record, so it has to fit into
// them, and it has to stay trivially copyable so that the record can be handled as plain bytes. A
// new field must keep both true.
static_assert(sizeof(BlockEngagement) <= sizeof(EngagementRecord::work));
static_assert(std::is_trivially_copyable_v<BlockEngagement>);

// Half-ticks added or taken per frame, the same for the clock and all the counters here: a counter
// that starts at 0 passes a limit of 40 on the 21st frame, when it reads 42.
constexpr int16_t kEngageStep = 2;
/// A second-level blocker on a pass play goes back to assigned once his counter passes this.
constexpr int16_t kSecondLevelPassLimit = 40;
/// The last partner is forgotten once the counter runs this far past the end of contact.
constexpr int16_t kLastPartnerMemory = 10;

constexpr std::array<int32_t, 9> kEngagementMoveIds = {49, 50, 51, 53, 57, 58, 59, 106, 108};
/// Current commands with which a player is busy with something other than a block.
constexpr std::array<uint8_t, 7> kOccupiedCommands = {10, 11, 16, 17, 32, 72, 89};
/// Current commands with which no engagement may start.
constexpr std::array<uint8_t, 15> kNotEngageableCommands = {5, 10, 12, 15, 16, 17, 28, 36, 49, 50, 58, 62, 72, 91, 92};
constexpr uint8_t kManCoverageCommand = 22;
constexpr uint8_t kPressCommand = 41;
constexpr uint8_t kFieldKickCommand = 57;
constexpr uint8_t kPassBlockCommand = 31;
constexpr uint8_t kRouteLegCommand = 19;
constexpr uint8_t kLookRouteCommand = 90;
constexpr uint8_t kStayInCommand = 32;
constexpr uint8_t kRushCommand = 2;
constexpr uint8_t kBlitzLegCommand = 30;
/// A man defender this close to the line on a pass play, inside the ball spot's x plus this, is not engageable.
constexpr float kManCoverNearLine = 2.0f;
constexpr float kManCoverInsideX = 10.0f;

/// Blocking animations of the side on offense and of the other side.
constexpr std::array<uint16_t, 8> kOffenseBlockingAnims = {149, 150, 151, 168, 169, 170, 273, 274};
constexpr std::array<uint16_t, 4> kDefenseBlockingAnims = {146, 147, 148, 173};

BlockState* block = nullptr;

template <typename Container, typename Value>
bool Contains(const Container& values, Value value)
{
    // Both sides are widened to int32_t, so a table of bytes or 16-bit ids can be searched with a
    // wider id without cutting that id down first.
    for (const auto candidate : values) {
        if (static_cast<int32_t>(candidate) == static_cast<int32_t>(value))
            return true;
    }
    return false;
}

uint8_t CurrentCommandOf(const FieldPlayer& player)
{
    return player.script[0].Opcode();
}

bool IsStateInContact(EngagementState state)
{
    return state == EngagementState::Engaged || state == EngagementState::LinkedA || state == EngagementState::LinkedB;
}

// The counter means different things by role. While engaged, a defender's counter rises, a pass
// blocker's falls and another blocker's stands still; out of contact it rises for everybody. A
// pass blocker who held for 20 frames from 0 is at -40, so after contact he needs 26 frames to
// pass the memory limit of 10, unless something resets the counter first.
void TickPlayer(FieldPlayer& player, bool defending, bool passPlay)
{
    BlockEngagement& work = EngagementOf(player);
    EngagementState state = PlayerEngagementState(player);
    // Only the state changes here: the partner stays, and the counter runs on from where it was
    // instead of starting again.
    if (state == EngagementState::SecondLevel && work.engageCounter > kSecondLevelPassLimit && passPlay) {
        SetEngagementState(player, EngagementState::Assigned);
        state = EngagementState::Assigned;
    }
    if (state == EngagementState::Engaged) {
        work.lastPartner = player.engagement.opponent;
        if (defending)
            work.engageCounter = static_cast<int16_t>(work.engageCounter + kEngageStep);
        else if (work.blockMode == BlockMode::PassBlock)
            work.engageCounter = static_cast<int16_t>(work.engageCounter - kEngageStep);
    } else {
        work.engageCounter = static_cast<int16_t>(work.engageCounter + kEngageStep);
        if (work.engageCounter > kLastPartnerMemory)
            work.lastPartner = kNoEntity;
    }
    // With the timer at 0 the biases are put back to 1 on every tick, so a bias added without
    // setting the timer lasts no longer than the next tick. This also turns the zeroes of a
    // freshly cleared record into neutral multipliers. A timer of 5 runs 3, 1, 0 and expires on
    // the third tick.
    work.biasTimer = static_cast<int16_t>(work.biasTimer - kEngageStep);
    if (work.biasTimer <= 0) {
        work.biasTimer = 0;
        for (float& bias : work.biases)
            bias = 1.0f;
    }
    // Clamped at 0 because the lock is tested with != 0: an odd value such as 1 would otherwise
    // step to -1 and count as locked.
    work.shedLock = static_cast<int16_t>(std::max(0, work.shedLock - kEngageStep));
}

}  // namespace

BlockEngagement& EngagementOf(FieldPlayer& player)
{
    return player.engagement.WorkAs<BlockEngagement>();
}

const BlockEngagement& EngagementOf(const FieldPlayer& player)
{
    // The cast is there to reach the work bytes through a const player; the reference goes out
    // const again, so callers cannot write through it.
    return const_cast<FieldPlayer&>(player).engagement.WorkAs<BlockEngagement>();
}

EngagementState PlayerEngagementState(const FieldPlayer& player)
{
    return static_cast<EngagementState>(player.engagement.state);
}

// Writes the state alone. Partner, counters and the other man's record stay as they are, so the
// caller has to keep the pair consistent.
void SetEngagementState(FieldPlayer& player, EngagementState state)
{
    player.engagement.state = static_cast<int32_t>(state);
}

// Resolves the stored handle anew on each call, so nothing here holds a pointer between frames.
// Callers must be ready for null.
FieldPlayer* EngagementPartner(const FieldPlayer& player)
{
    if (player.engagement.opponent == kNoEntity)
        return nullptr;
    return AsPlayer(EntityFromHandle(player.engagement.opponent));
}

void RegisterBlockState()
{
    core::StateBlock* registered = core::RegisterStateBlock(core::kMatchGroup, block, kBlockTag);
    if (registered == nullptr)
        return;
    // Zeroed before the commit, so the block starts with the clock at 0, no slide and no focus
    // player, since handle 0 stands for none.
    std::memset(core::StateBlockData(*registered), 0, sizeof(BlockState));
    core::CommitStateBlock(*registered);
}

BlockState* GetBlockState()
{
    return block;
}

uint32_t BlockClock()
{
    return block != nullptr ? block->clock : 0;
}

uint8_t BlockSlideDirection()
{
    return block != nullptr ? block->slideDirection : 0;
}

void BlockTick()
{
    if (block == nullptr)
        return;
    // The offense is looked up once for the whole tick; side against offense then tells TickPlayer
    // who is defending and which way his counter runs.
    const int32_t offense = ScrimOffenseSide();
    block->clock += kEngageStep;
    const bool passPlay = PlanCachePass();
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer* player = PlayerRecordAt(side, index);
            if (player != nullptr)
                TickPlayer(*player, side != offense, passPlay);
        }
    }
}

// Links one direction only; the opponent's record is untouched. The counter restarts at 0, which
// also restarts the second-level limit, so calling this again on a standing pair would keep that
// limit from being reached.
void EngagePlayer(FieldPlayer& player, const FieldPlayer& opponent, EngagementState state)
{
    BlockEngagement& work = EngagementOf(player);
    work.contactStarted = 0;
    work.contested = 0;
    SetEngagementState(player, state);
    work.engageCounter = 0;
    player.engagement.opponent = opponent.Handle();
    if (work.firstPartner == kNoEntity)
        work.firstPartner = opponent.Handle();
}

// Clears this man's side only. First, last and stored partner, block mode, biases and shed lock
// survive. With the counter back at 0, the last partner is still remembered for five more ticks
// out of contact (2 to 10) and dropped on the sixth, at 12.
void ClearEngagement(FieldPlayer& player)
{
    BlockEngagement& work = EngagementOf(player);
    SetEngagementState(player, EngagementState::None);
    work.engageCounter = 0;
    work.shedDecided = 0;
    work.redecide = 0;
    work.contactStarted = 0;
    player.engagement.opponent = kNoEntity;
}

void SetPlayerBlockMode(FieldPlayer& player, BlockMode mode)
{
    EngagementOf(player).blockMode = mode;
}

EngagementState EngagementStateOf(const FieldEntity* entity)
{
    const FieldPlayer* player = AsPlayer(entity);
    return player != nullptr ? PlayerEngagementState(*player) : EngagementState::None;
}

void AddBlockFlags(FieldPlayer& player, uint8_t bits)
{
    EngagementOf(player).blockFlags |= bits;
}

void AddContestBias(FieldPlayer& player, int32_t which, float delta)
{
    // An index outside the three biases is ignored, since it would write past the array into the
    // neighbouring fields.
    if (which < 0 || which > static_cast<int32_t>(ContestScore::Shed))
        return;
    float& bias = EngagementOf(player).biases[which];
    bias += delta;
    // A bias multiplies a score, so it stops at 0: 1.0 with -1.5 added gives 0, not a negative
    // factor that would turn the score around.
    if (bias < 0.0f)
        bias = 0.0f;
}

void SetContestBiasTimer(FieldPlayer& player, int8_t value)
{
    EngagementOf(player).biasTimer = value;
}

bool ContestBiasActive(const FieldPlayer& player)
{
    return EngagementOf(player).biasTimer != 0;
}

void EngagementLockSet(FieldPlayer& player, int16_t halfTicks)
{
    EngagementOf(player).shedLock = halfTicks;
}

bool EngagementLocked(const FieldPlayer& player)
{
    return EngagementOf(player).shedLock != 0;
}

void EngagementContestedMark(FieldPlayer& blocker)
{
    EngagementOf(blocker).contested = 1;
}

// The direction is the unit vector from partner to player, so the amount is the full distance
// moved. With the partner at (0, 0) and the player at (3, 4), an amount of 1 gives (3.6, 4.8).
void GiveGround(FieldPlayer& player, float amount)
{
    const FieldPlayer* partner = EngagementPartner(player);
    core::Vec2T away{0, 0};
    if (partner != nullptr)
        away = {player.position.x - partner->position.x, player.position.y - partner->position.y};
    const float length = core::Vec2Length(away);
    // A length of 0 means no partner, or both men on the same spot. The fixed direction avoids
    // dividing by 0.
    if (length <= 0.0f)
        away = {0, player.team == ScrimOffenseSide() ? -1.0f : 1.0f};
    else
        away = {away.x / length, away.y / length};
    player.position.x += away.x * amount;
    player.position.y += away.y * amount;
}

// Not the exact opposite of IsPlayerEngaged: a player in a linked state whose partner does not
// link back is neither unengaged here nor engaged there.
bool IsPlayerUnengaged(const FieldEntity* entity)
{
    if (CurrentPlayPhase() == PlayPhase::GameEnd)
        return true;
    return !IsStateInContact(EngagementStateOf(entity));
}

bool IsPlayerEngaged(const FieldEntity* entity)
{
    const FieldPlayer* player = AsPlayer(entity);
    if (player == nullptr)
        return false;
    const EngagementState state = PlayerEngagementState(*player);
    if (state == EngagementState::Engaged)
        return true;
    if (state != EngagementState::LinkedA && state != EngagementState::LinkedB)
        return false;
    // A linked state is believed only if the partner names this player in return and is in contact
    // himself, so a link left over on one side does not count.
    const FieldPlayer* partner = EngagementPartner(*player);
    return partner != nullptr && partner->engagement.opponent == player->Handle() &&
           IsStateInContact(PlayerEngagementState(*partner));
}

bool IsInBlockingAnimation(const FieldPlayer& player)
{
    if (!IsPlayerEngaged(&player))
        return false;
    const uint16_t pending = anim::AnimLayersPendingAnim(player.layers);
    if (player.team == ScrimOffenseSide())
        return Contains(kOffenseBlockingAnims, pending);
    return Contains(kDefenseBlockingAnims, pending);
}

bool ScriptHasCommand31Before19(const FieldPlayer* player)
{
    if (player == nullptr)
        return false;
    const AssignmentCommand* script = player->script.data();
    const uint16_t block31 = AssignFind(AssignKind::Player, script, kPassBlockCommand, 0);
    if (block31 == kAssignNotFound)
        return false;
    uint16_t route = AssignFind(AssignKind::Player, script, kRouteLegCommand, 0);
    if (route == kAssignNotFound)
        route = AssignFind(AssignKind::Player, script, kLookRouteCommand, 0);
    // A route leg 19 takes precedence wherever it stands: with 90 at 0, 31 at 1 and 19 at 2 the
    // answer is true, because 1 is compared with 2 and the 90 is never looked up.
    if (route == kAssignNotFound)
        return false;
    return block31 < route;
}

int32_t CountStayInBlockers()
{
    const int32_t offense = ScrimOffenseSide();
    int32_t count = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(offense), index);
        if (player == nullptr)
            continue;
        const BlockMode mode = EngagementOf(*player).blockMode;
        // Relies on the three blocking modes being consecutive values. A player with a mode is
        // judged by his script alone; the stay-in command counts only for players without one.
        if (mode >= BlockMode::PassBlock && mode <= BlockMode::Third) {
            if (!ScriptHasCommand31Before19(player))
                ++count;
        } else if (CurrentCommandOf(*player) == kStayInCommand) {
            ++count;
        }
    }
    return count;
}

int32_t CountPassRushers()
{
    const int32_t defense = ScrimDefenseSide();
    int32_t count = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(defense), index);
        if (player == nullptr)
            continue;
        const uint8_t command = CurrentCommandOf(*player);
        // One test for each defender, so a man who rushes and is engaged as well adds 1. An
        // engaged defender counts whatever his command is.
        if (command == kRushCommand || command == kBlitzLegCommand || IsPlayerEngaged(player))
            ++count;
    }
    return count;
}

bool RushersOutnumberBlockers()
{
    // Strictly fewer: five blockers against five rushers is false, five against six is true.
    return CountStayInBlockers() < CountPassRushers();
}

bool IsPlayerOccupied(const FieldPlayer& player)
{
    return IsPlayerEngaged(&player) || (player.flags & kPlayerDown) != 0 ||
           Contains(kOccupiedCommands, CurrentCommandOf(player));
}

bool IsEngageable(const FieldPlayer& player)
{
    const uint8_t command = CurrentCommandOf(player);
    if (Contains(kNotEngageableCommands, command))
        return false;
    if (command == kManCoverageCommand && PlanCachePass()) {
        const FieldPoint spot = ScrimBallSpot();
        if (player.position.y < spot.y + kManCoverNearLine && player.position.x < spot.x + kManCoverInsideX)
            return false;
    }
    if (command == kPressCommand && PlanCachePass())
        return false;
    if (command == kFieldKickCommand && FieldingByteGet(const_cast<FieldPlayer&>(player)) != 0)
        return false;
    return true;
}

bool IsEngagementMoveId(int32_t id)
{
    return Contains(kEngagementMoveIds, id);
}

}  // namespace match
