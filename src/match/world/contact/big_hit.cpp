/*
 * Runs the attempts of players to land a big hit, shed a blocker or beat a tackler. RamholdTrigger
 * classifies the situation, rolls the outcome at once and stores it with a partner handle and a
 * timer in the player's entry. RamholdUpdate then ages the entries, turns stale ones into whiffs
 * and plays the whiffs out, while RamholdPairState reads the outcome for two players and
 * RamholdConsume clears it. Entries and the per-side use counts and factors live in one registered
 * state block, so RamholdInit must come first; the helpers that dereference the block rely on
 * their callers' null checks.
 */
#include "match/world/contact/big_hit.h"

#include "core/four_cc.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/assign/commands/assign_person.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/skill_levels.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/events/sound_hooks.h"

#include "pending/audio.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using namespace core::literals;
using core::Angle;

constexpr core::FourCc kRamholdTag = "rmhd"_cc;
// RamholdTick takes 2 off per call, so an attempt lasts fifteen calls.
constexpr int32_t kAttemptTicks = 30;
constexpr int32_t kCancelledTimer = 1;
// The first four attempts of a side leave its factor alone; from the fifth on, each shifts it by
// one step.
constexpr uint32_t kFactorUses = 4;
constexpr float kFactorStep = 0.1f;
constexpr float kReach = 5.0f;
constexpr float kReachSq = 25.0f;
constexpr float kShedGap = 2.5f;
// Below this block clock a shed cannot succeed and a whiff is dropped without being played.
constexpr uint32_t kShedClock = 30;
constexpr int32_t kHitSound = 45;
constexpr uint8_t kWhiffOpcode = 92;
constexpr int32_t kBigHitReplayEvent = 59;
// Scales speed so that about 0.177 becomes 1, the value at which SpeedTerm takes nothing off.
constexpr float kInverseTopSpeed = 5.6422014f;
constexpr int32_t kEngagedContactState = 7;
constexpr uint8_t kLongSnapperRole = 24;
// Indexed by skill level 0 to 3; SkillEdge uses the difference between the two sides' entries.
constexpr std::array<float, 4> kSkillEdge = {-0.1f, 0.0f, 0.1f, 0.2f};
// A full turn is 2^24 angle units.
constexpr float kDegreesPerUnit = 360.0f / 16777216.0f;

// A player whose script is headed by one of these opcodes cannot start an attempt.
constexpr uint8_t kNoTriggerOpcodes[] = {5, 10, 11, 16, 17, 28, 32, 36, 41, 42, 60, 62, 72, 89, 91, 92};
constexpr uint8_t kNoWhiffOpcodes[] = {3,  5,  10, 11, 12, 16, 17, 26, 28, 32, 34, 35, 36,
                                       41, 56, 58, 60, 72, 87, 88, 89, 91, 92, 96, 97, 98};
// The ball holder counts as a carrier to be hit only while one of these opcodes heads his script.
constexpr uint8_t kCarrierOpcodes[] = {1, 3, 15, 16, 18, 27, 28, 34, 35, 36, 43, 55, 56, 58, 59, 67, 85, 87};

enum class Situation : int32_t {
    HitCarrier = 0,
    HitReceiver = 1,
    Shed = 2,
    DefenderWhiff = 3,
    OffenseHit = 4,
    OffenseWhiff = 5
};

struct RamholdModule {
    RamholdBlock* block = nullptr;
};
RamholdModule ramhold;

template <size_t N>
bool OneOf(uint8_t opcode, const uint8_t (&list)[N])
{
    return std::find(std::begin(list), std::end(list), opcode) != std::end(list);
}

uint8_t HeadOpcode(const FieldPlayer& player)
{
    return static_cast<uint8_t>(player.script[0].Opcode() & kAssignOpcodeMask);
}

RamholdEntry& EntryOf(const FieldPlayer& player)
{
    // Both subscripts are forced into range: the team to 0 or 1, and an index past the end to the
    // last slot, which such players would share.
    return ramhold.block->entries[player.team & 1][std::min<size_t>(player.index, kPlayersPerSide - 1)];
}

bool OnDefense(const FieldPlayer& player)
{
    return player.team == ScrimDefenseSide();
}

float Distance(const FieldPlayer& a, const FieldPlayer& b)
{
    return core::Vec2Distance({a.position.x, a.position.y}, {b.position.x, b.position.y});
}

float Draw()
{
    return core::RandomUnit(core::RandomStream::Game);
}

float Clamp01(float p)
{
    return std::clamp(p, 0.0f, 1.0f);
}

float DistanceTerm(const FieldPlayer& h, const FieldPlayer& t)
{
    // Best at a distance of 3. At 4 the term is -0.15, and from 5 outwards, or at 1 and below, it
    // is capped at -0.3.
    return -std::min(std::abs(Distance(h, t) - 3) * 0.15f, 0.3f);
}

float SpeedTerm(const FieldPlayer& h)
{
    // Costs 0.75 for each unit away from a scaled speed of 1: 0.8 gives -0.15, and standing still
    // reaches the cap of -0.5. Being too fast costs as much as being too slow.
    return -std::min(std::abs(h.speed * kInverseTopSpeed - 1) * 100 * 0.0075f, 0.5f);
}

float AngleTerm(const FieldPlayer& h, const FieldPlayer& t)
{
    // Rewards a hit from the side. Headings 90 degrees apart earn 0.1, 45 degrees about 0.05, and
    // parallel or opposite headings practically nothing.
    const Angle between = core::AngleDistance(core::AngleDistance(h.heading, t.heading), core::kQuarterTurn);
    return std::max(0.0f, 0.1f - 0.00111f * static_cast<float>(between) * kDegreesPerUnit);
}

float WeightTerm(const FieldPlayer& x, const FieldPlayer& y)
{
    const float gap = std::abs(x.weight - y.weight);
    // Being 15 heavier gives 0.15 and 15 lighter gives -0.15. Equal weights still give x a bonus
    // of 0.05, as only a strictly heavier y turns the sign.
    const float term = gap <= 10 ? 0.05f : gap <= 20 ? 0.15f : gap <= 40 ? 0.25f : 0.35f;
    return y.weight > x.weight ? -term : term;
}

float RatingTerm(int32_t x, int32_t y)
{
    // Rescales a 255-point rating gap to 99 points and then to hundredths: a lead of 51 adds about
    // 0.198.
    return static_cast<float>(x - y) * 99.0f / 255.0f * 0.01f;
}

float EngagedTerm(const FieldPlayer& player)
{
    return IsPlayerEngaged(&player) ? -0.5f : 0.0f;
}

int32_t SkillLevelOf(int32_t side)
{
    const bool person = PctlSideController(side) != kNoController;
    return std::clamp(person ? SkillLevelOfUserSide(side) : SkillLevelOfCpuSide(side), 0, 3);
}

float SkillEdge(int32_t side)
{
    // Level 3 against level 1 gives 0.2, and the same pairing seen from the other side gives -0.2.
    return kSkillEdge[static_cast<size_t>(SkillLevelOf(side))] -
           kSkillEdge[static_cast<size_t>(SkillLevelOf(1 - side))];
}

float SkillEdgeApply(int32_t side, float x, bool against)
{
    // The edge is subtracted where x is a chance of failure, as in OffenseRoll, so that it helps
    // the side in both cases.
    return against ? x - SkillEdge(side) : x + SkillEdge(side);
}

float Factor(const FieldPlayer& player)
{
    return ramhold.block->factor[player.team & 1];
}

bool MayTrigger(const FieldPlayer& player)
{
    // A running timer blocks a new attempt, so a player cannot reroll an outcome he dislikes.
    if (OneOf(HeadOpcode(player), kNoTriggerOpcodes) || EntryOf(player).timer != 0)
        return false;
    const PlayKind kind = CurrentPlayKind();
    const bool kick = kind == PlayKind::KickOff || kind == PlayKind::KickBehind || kind == PlayKind::SafetyFreeKick ||
                      kind == PlayKind::OnsideKick;
    // On the kicking plays listed above, attempts stay blocked until the CrossedLine flag is set.
    return !(kick && !ScrimFlag(ScrimBit::CrossedLine));
}

bool MayWhiff(const FieldPlayer& player)
{
    const uint8_t action = static_cast<uint8_t>(player.actionWord & 0xFF);
    return !OneOf(HeadOpcode(player), kNoWhiffOpcodes) && action != 43 && action != 44 &&
           CurrentPlayPhase() == PlayPhase::DuringPlay;
}

Situation OffenseSituation(const FieldPlayer& player)
{
    float distance = 0;
    FieldPlayer* opponent = RamholdOpponentAhead(player, &distance);
    // A whiff is chosen up front when nobody is within 5 ahead or the way to him is blocked. The
    // pointer is tested first because the distance means nothing without an opponent.
    if (opponent == nullptr || distance > kReach)
        return Situation::OffenseWhiff;
    return IsPathClear(player, *opponent, nullptr) ? Situation::OffenseHit : Situation::OffenseWhiff;
}

Situation DefenseSituation(const FieldPlayer& player)
{
    const FieldPlayer* carrier = RamholdCarrierTarget(player);
    const FieldPlayer* partner = RamholdEngagedPartner(player);
    // With no blocker in contact, the carrier decides alone. A catching receiver is looked for
    // only when there is no carrier, so he never draws the hit away from one.
    if (partner == nullptr) {
        if (carrier == nullptr)
            return RamholdReceiverTarget(player) != nullptr ? Situation::HitReceiver : Situation::DefenderWhiff;
        return Distance(player, *carrier) <= kReach ? Situation::HitCarrier : Situation::DefenderWhiff;
    }
    const float dP = Distance(player, *partner);
    if (carrier == nullptr) {
        if (dP <= kReach)
            return Situation::Shed;
        return RamholdReceiverTarget(player) != nullptr ? Situation::HitReceiver : Situation::DefenderWhiff;
    }
    const float dK = Distance(player, *carrier);
    // From here both a carrier and a blocker exist; if even the nearer one is out of reach, the
    // attempt misses.
    if (std::min(dK, dP) > kReach)
        return Situation::DefenderWhiff;
    // An engaged defender must free himself first, even with the carrier closer than the blocker.
    if (IsPlayerEngaged(&player))
        return Situation::Shed;
    // The nearer of the two is already known to be within reach, so a closer carrier can be hit
    // without another check.
    if (dK < dP)
        return Situation::HitCarrier;
    FieldPlayer* blocker = nullptr;
    if (IsPathClear(player, *carrier, &blocker))
        return dK <= kReach ? Situation::HitCarrier : Situation::Shed;
    // The way to the carrier is blocked. With the blocker at 3 and the carrier at 6, the gap of 3
    // means a shed. At 4 and 5 with a third man in the way it is still a hit on the carrier, and
    // at 4 and 6 it is a whiff.
    if (std::abs(dP - dK) > kShedGap || blocker == partner)
        return Situation::Shed;
    return dK <= kReach ? Situation::HitCarrier : Situation::DefenderWhiff;
}

/// The big hit of a defender on a carrier or receiver: lands (first) or fails (second).
RamholdState HitRoll(const FieldPlayer& h, const FieldPlayer* target, RamholdState lands, RamholdState fails)
{
    if (target == nullptr)
        return fails;
    // Starts from certainty and lets the terms move it. At distance 3, ideal speed, a right angle
    // and equal weights and ratings, an unengaged hitter reaches 1.15; standing still at distance
    // 5 and facing head-on he has about 0.25.
    const float raw = 1.0f + DistanceTerm(h, *target) + SpeedTerm(h) + AngleTerm(h, *target) + WeightTerm(h, *target) +
                      RatingTerm(h.RatingOf(Rating::Tackle), target->RatingOf(Rating::BreakTackle)) + EngagedTerm(h);
    // The skill edge is added after the factor, so a side whose factor has dropped to 0 can still
    // succeed through skill alone.
    const float p = Clamp01(SkillEdgeApply(h.team, Factor(h) * raw, false));
    return Draw() < p ? lands : fails;
}

RamholdState OffenseRoll(const FieldPlayer& h, const FieldPlayer* target)
{
    // Here p is the chance that the move fails, so having no target leaves it at a full 1.
    float p = 1;
    if (target != nullptr) {
        // The mover's own advantages carry the opposite sign from HitRoll because they lower the
        // chance of failure. The result is kept between 0.1 and 1, so no move is free of risk
        // before the factor and skill are applied.
        float o = 0.3f - DistanceTerm(h, *target) - SpeedTerm(h) - AngleTerm(h, *target) + WeightTerm(*target, h) +
                  RatingTerm(target->RatingOf(Rating::Tackle), h.RatingOf(Rating::BreakTackle)) + EngagedTerm(*target);
        o = std::clamp(o, 0.1f, 1.0f);
        // Repeated moves wear out: with o = 0.2 and a factor of 0.5, the first use fails at 0.1
        // and the third at 0.3, before the skill edge. RamholdTrigger has already counted the
        // current use.
        p = SkillEdgeApply(h.team, Factor(h) * o * static_cast<float>(ramhold.block->uses[h.team & 1]), true);
    }
    return Draw() < Clamp01(p) ? RamholdState::MoveFails : RamholdState::MoveBeatsHit;
}

RamholdState ShedRoll(const FieldPlayer& h, const FieldPlayer* partner)
{
    if (partner == nullptr)
        return RamholdState::ShedFails;
    // The blocker defends with his pass-block or run-block rating depending on the offense's play.
    const bool passBlock = PlanCachePass() || PlayTypeOffenseIs21();
    const int32_t block = partner->RatingOf(passBlock ? Rating::PassBlock : Rating::RunBlock);
    float s = 1.0f + DistanceTerm(h, *partner) + SpeedTerm(h) + AngleTerm(h, *partner) + WeightTerm(h, *partner) +
              RatingTerm(h.RatingOf(Rating::Strength), block) + EngagedTerm(h);
    // Taking off the whole starting value makes this position very hard to shed.
    if (partner->playingPosition == kLongSnapperRole)
        s -= 1.0f;
    float p = Clamp01(Factor(h) * s + SkillEdge(h.team));
    // Applied after clamping, so neither skill nor factor can free a defender this early; the
    // random draw is still made.
    if (BlockClock() < kShedClock)
        p = 0;
    return Draw() < p ? RamholdState::ShedWins : RamholdState::ShedFails;
}

const FieldPlayer* RevalidationTarget(const FieldPlayer& player, int32_t state)
{
    // Looks the target up afresh, since the carrier or blocker may have changed after the trigger.
    // Hits on receivers have no case here and are never cancelled this way.
    switch (static_cast<RamholdState>(state)) {
    case RamholdState::HitLands:
    case RamholdState::HitFails:
        return RamholdCarrierTarget(player);
    case RamholdState::ShedWins:
    case RamholdState::ShedFails:
        return RamholdEngagedPartner(player);
    case RamholdState::MoveBeatsHit:
    case RamholdState::MoveFails:
        return RamholdOpponentAhead(player, nullptr);
    default:
        return nullptr;
    }
}

bool Revalidates(int32_t state)
{
    constexpr int32_t kStates[] = {1, 2, 4, 5, 8, 9};
    return std::find(std::begin(kStates), std::end(kStates), state) != std::end(kStates);
}

void Revalidate(const FieldPlayer& player, RamholdEntry& entry)
{
    const FieldPlayer* target = RevalidationTarget(player, entry.state);
    // With nobody to measure against, the stored outcome is left as it is.
    if (target == nullptr)
        return;
    const Angle dir = core::AngleAtan2(target->position.y - player.position.y, target->position.x - player.position.x);
    // It is enough that one of the two moves toward the other: the half turn reverses the
    // direction so that the target's movement is measured back toward the player.
    const bool closing = core::AngleDistance(player.movementDirection, dir) < core::kQuarterTurn ||
                         core::AngleDistance(target->movementDirection, dir + core::kHalfTurn) < core::kQuarterTurn;
    const float dx = target->position.x - player.position.x;
    const float dy = target->position.y - player.position.y;
    if (closing && dx * dx + dy * dy <= kReachSq)
        return;
    const bool shed = entry.state == static_cast<int32_t>(RamholdState::ShedWins) ||
                      entry.state == static_cast<int32_t>(RamholdState::ShedFails);
    // Men locked together may not be closing at all, so a shed stays valid while the player is
    // still engaged with the same blocker.
    if (shed && IsPlayerEngaged(&player) && player.engagement.opponent == target->Handle())
        return;
    // The attempt has lost its target and becomes a whiff, which RamholdResolveWhiffs picks up.
    entry.state = static_cast<int32_t>(OnDefense(player) ? RamholdState::DefenderWhiffs : RamholdState::OffenseWhiffs);
    entry.partner = 0;
    entry.timer = kCancelledTimer;
}

}  // namespace

bool RamholdInit()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, ramhold.block, kRamholdTag);
    if (block == nullptr)
        return false;
    // The block is committed before RamholdReset fills it with its default values.
    core::CommitStateBlock(*block);
    RamholdReset();
    return true;
}

const RamholdBlock* RamholdBlockState()
{
    return ramhold.block;
}

void RamholdReset()
{
    if (ramhold.block != nullptr)
        *ramhold.block = RamholdBlock{};
}

void RamholdTrigger(FieldPlayer& player)
{
    if (ramhold.block == nullptr || !MayTrigger(player))
        return;
    const size_t side = player.team & 1;
    uint32_t& uses = ramhold.block->uses[side];
    // Counted once an attempt is allowed, even if it turns out to be a whiff.
    ++uses;
    if (uses > kFactorUses) {
        float& factor = ramhold.block->factor[side];
        // Both directions work against the side that overuses attempts: the factor multiplies a
        // defender's chance of success, so it falls, but an attacker's chance of failure, so it
        // rises. From 0.5, a defense's fifth attempt makes it 0.4.
        factor = std::clamp(factor + (OnDefense(player) ? -kFactorStep : kFactorStep), 0.0f, 1.0f);
    }
    RamholdState outcome = RamholdState::DefenderWhiffs;
    const FieldPlayer* target = nullptr;
    // The classification returns no target, so each case looks it up again with the same finder.
    // The handle stored below is what RamholdPairState later matches against.
    switch (OnDefense(player) ? DefenseSituation(player) : OffenseSituation(player)) {
    case Situation::HitCarrier:
        target = RamholdCarrierTarget(player);
        outcome = HitRoll(player, target, RamholdState::HitLands, RamholdState::HitFails);
        break;
    case Situation::OffenseHit:
        target = RamholdOpponentAhead(player, nullptr);
        outcome = OffenseRoll(player, target);
        break;
    case Situation::HitReceiver:
        target = RamholdReceiverTarget(player);
        outcome = HitRoll(player, target, RamholdState::ReceiverHitLands, RamholdState::ReceiverHitFails);
        break;
    case Situation::Shed:
        target = RamholdEngagedPartner(player);
        outcome = ShedRoll(player, target);
        break;
    case Situation::DefenderWhiff:
        outcome = RamholdState::DefenderWhiffs;
        break;
    case Situation::OffenseWhiff:
        outcome = RamholdState::OffenseWhiffs;
        break;
    }
    // A whiff has no partner and stores handle 0. The timer starts for every outcome, so a miss
    // also delays the next attempt.
    EntryOf(player) = {static_cast<int32_t>(outcome), target != nullptr ? target->Handle() : 0, kAttemptTicks};
}

void RamholdUpdate()
{
    if (ramhold.block == nullptr)
        return;
    // Ticking comes first so that attempts which expire or are cancelled in this update have their
    // whiffs handled at once.
    RamholdTick();
    RamholdResolveWhiffs();
}

void RamholdTick()
{
    if (ramhold.block == nullptr)
        return;
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            RamholdEntry& entry = ramhold.block->entries[side][index];
            const FieldPlayer* player = PlayerRecordAt(side, index);
            // Separates a timer that reached zero in this call from one that was already at rest.
            bool running = false;
            if (entry.timer != 0) {
                entry.timer -= 2;
                running = true;
            }
            if (player != nullptr && Revalidates(entry.state))
                Revalidate(*player, entry);
            if (entry.timer != 0)
                continue;
            // An attempt that was never used in time ends as a whiff, while an idle entry is
            // wiped.
            if (running) {
                const bool defense = player != nullptr && OnDefense(*player);
                entry.state =
                    static_cast<int32_t>(defense ? RamholdState::DefenderWhiffs : RamholdState::OffenseWhiffs);
            } else {
                entry.state = 0;
                entry.partner = 0;
            }
        }
    }
}

void RamholdResolveWhiffs()
{
    if (ramhold.block == nullptr)
        return;
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            RamholdEntry& entry = ramhold.block->entries[side][index];
            if (entry.state != static_cast<int32_t>(RamholdState::DefenderWhiffs) &&
                entry.state != static_cast<int32_t>(RamholdState::OffenseWhiffs))
                continue;
            FieldPlayer* player = PlayerRecordAt(side, index);
            // A whiff that may not be played now is discarded below, not kept for later.
            if (player != nullptr && MayWhiff(*player) && BlockClock() >= kShedClock) {
                // The pushed opcode is in both blocked lists, so while it heads the script the
                // player can neither trigger nor whiff again.
                AssignEntity entity = AssignEntityOf(*player);
                AssignPush(AssignKind::Player, player->script.data(), AssignmentCommand{{kWhiffOpcode, 0, 0, 0}},
                           entity);
                SoundEventPost(kHitSound);
                entry.state = 0;
                entry.partner = 0;
                const FieldEntity* holder = CurrentBallHolder();
                // Only a defender's miss close to the ball holder, strictly within 5, is marked
                // for the replay.
                if (holder != nullptr && OnDefense(*player)) {
                    const float dx = holder->position.x - player->position.x;
                    const float dy = holder->position.y - player->position.y;
                    if (dx * dx + dy * dy < kReachSq)
                        (void)RecordReplayEvent(CurrentReplayRecorder(), kBigHitReplayEvent, player, &player->position);
                }
                continue;
            }
            entry.state = 0;
            entry.partner = 0;
        }
    }
}

RamholdState RamholdPairState(const FieldPlayer* a, const FieldPlayer* b)
{
    if (a == nullptr || ramhold.block == nullptr)
        return RamholdState::NoPair;
    const RamholdEntry& ea = EntryOf(*a);
    // Without a second player the question is simply what the first one has stored.
    if (b == nullptr)
        return static_cast<RamholdState>(ea.state);
    const RamholdEntry& eb = EntryOf(*b);
    // The first player's attempt was aimed at someone else, so the second player's state answers.
    if (ea.partner != b->Handle())
        return eb.state == 0 ? RamholdState::NoPair : static_cast<RamholdState>(eb.state);
    if (eb.state == 0)
        return static_cast<RamholdState>(ea.state);
    const auto hit = static_cast<int32_t>(RamholdState::HitLands);
    const auto move = static_cast<int32_t>(RamholdState::MoveBeatsHit);
    // When a landed hit meets a winning move, the move prevails 35 times in 100. The draw is made
    // anew on each call, so asking twice can give two answers.
    if (ea.state == hit && eb.state == move)
        return Draw() < 0.35f ? RamholdState::MoveBeatsHit : RamholdState::HitLands;
    // Past the direct clash, a landed hit by the first player outranks a winning move by the
    // second; any other mix falls back to the first player's state.
    if (ea.state == hit)
        return RamholdState::HitLands;
    if (eb.state == move)
        return RamholdState::MoveBeatsHit;
    return static_cast<RamholdState>(ea.state);
}

void RamholdConsume(FieldPlayer& player)
{
    if (ramhold.block == nullptr)
        return;
    SoundEventPost(kHitSound);
    RamholdEntry& entry = EntryOf(player);
    // The timer is left running, so using up an outcome does not permit an immediate new attempt.
    entry.state = 0;
    entry.partner = 0;
}

FieldPlayer* RamholdEngagedPartner(const FieldPlayer& player)
{
    // Contact state 7 counts as well as full engagement, so a partner can exist although
    // IsPlayerEngaged is false; DefenseSituation depends on that difference.
    if (player.engagement.state != kEngagedContactState && !IsPlayerEngaged(&player))
        return nullptr;
    return AsPlayer(EntityFromHandle(player.engagement.opponent));
}

FieldPlayer* RamholdOpponentAhead(const FieldPlayer& player, float* distance)
{
    const int32_t other = 1 - player.team;
    float found = 0;
    FieldPlayer* nearest = NearestPlayerAhead(player, other, 0, kPlayersPerSide, core::kQuarterTurn, found, true);
    // Someone within 2 is accepted across the wide angle. If the nearest is farther off, the
    // search is repeated with half the angle and anything beyond 7 is rejected, so distant
    // opponents must be more directly ahead.
    if (nearest != nullptr && found > 2.0f) {
        nearest = NearestPlayerAhead(player, other, 0, kPlayersPerSide, core::kQuarterTurn / 2, found, true);
        if (nearest != nullptr && found > 7.0f)
            nearest = nullptr;
    }
    // Holds the last search's value even when null is returned, so callers must check the pointer
    // before using it.
    if (distance != nullptr)
        *distance = found;
    return nearest;
}

FieldPlayer* RamholdCarrierTarget(const FieldPlayer&)
{
    FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    // The player asking plays no part and no distance is tested; callers compare the reach
    // themselves.
    if (holder == nullptr || !OneOf(HeadOpcode(*holder), kCarrierOpcodes))
        return nullptr;
    return holder;
}

FieldPlayer* RamholdReceiverTarget(const FieldPlayer& player)
{
    const BallRecord* ball = CurrentBall();
    // A receiver is a target only while the ball is in flight as a pass.
    if (ball == nullptr || ball->state != static_cast<int32_t>(BallState::Pass))
        return nullptr;
    FieldPlayer* best = nullptr;
    float bestDistance = 500000;
    const uint8_t other = static_cast<uint8_t>(1 - player.team);
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* receiver = PlayerRecordAt(other, i);
        if (receiver == nullptr)
            continue;
        const uint8_t opcode = HeadOpcode(*receiver);
        // Only players whose script is headed by one of these two opcodes are considered.
        if (opcode != 28 && opcode != 23)
            continue;
        const float toBall =
            core::Vec2Distance({receiver->position.x, receiver->position.y}, {ball->position.x, ball->position.y});
        // The receiver must be within 15 of the ball and 5 of the player. Among those who qualify
        // the one nearest the ball wins, not the one nearest the hitter, and on a tie the lower
        // index stays.
        if (toBall < 15 && Distance(*receiver, player) <= 5 && toBall < bestDistance) {
            bestDistance = toBall;
            best = receiver;
        }
    }
    return best;
}

void PendingHitClear(PendingHit& hit)
{
    // Minus one marks both as unset, and PendingHitForce then yields 0. The penalty kind has its
    // own reset.
    hit.code = -1;
    hit.level = -1;
}

void PendingHitClearPenalty(PendingHit& hit)
{
    hit.penaltyKind = 255;
}

void PendingHitSet(PendingHit& hit, int32_t code, int32_t level)
{
    hit.code = static_cast<int16_t>(code);
    hit.level = static_cast<int8_t>(level);
}

void PendingHitSetPenalty(PendingHit& hit, int32_t kind)
{
    // Narrowed to a byte, in which 255 is the cleared value.
    hit.penaltyKind = static_cast<uint8_t>(kind);
}

int32_t PendingHitZone(const PendingHit& hit)
{
    // Codes 2 to 9 map to zones 1 to 8; any other code, including the cleared -1, gives 0.
    return hit.code >= 2 && hit.code <= 9 ? hit.code - 1 : 0;
}

float PendingHitForce(const PendingHit& hit)
{
    constexpr std::array<float, 7> kLevelForce = {0.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    constexpr float kForceScale = 17833.662f;
    // Levels outside the table give no force, just as levels 0 and 1 do; level 4 gives 0.6 of the
    // scale, about 10700.
    if (hit.level < 0 || hit.level >= static_cast<int8_t>(kLevelForce.size()))
        return 0;
    return kLevelForce[static_cast<size_t>(hit.level)] * kForceScale;
}

}  // namespace match
