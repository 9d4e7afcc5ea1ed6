/*
 * Scores the meeting of a defender and a carrier and plays out the result on both players.
 * TackleChance first refuses pairs that may not meet, then takes a base count from the contact
 * force or a random draw and passes it through strength, skill, angle, state and strategy in a
 * fixed order, each step working on the value the last one left. TackleMade and TackleMissed read
 * the opponent from the carrier's contact record, so that record has to be filled before either
 * runs. NearbyTacklers hands out what the last NearbyTacklersFill stored in the shared player
 * state.
 */
#include "match/world/contact/tackle_contest.h"
#include "match/assign/contact/knock_downs.h"
#include "match/engine/players/player_flags.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/steps/carrier/hand_offs.h"
#include "match/steps/passing/pass_action.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/big_hit.h"
#include "match/world/contact/tackle_measures.h"
#include "match/world/events/event_list.h"
#include "match/world/presnap/strategies.h"

#include "pending/match.h"

#include <algorithm>

namespace match {
namespace {

using core::Angle;

// Together these turn a contact force into a count: 2000 * 0.000224 * 25 is 11.2, cut to 11, and
// CountOf then holds it between 5 and 25.
constexpr float kForceScale = 0.00022429493f;
constexpr float kForceCounts = 25.0f;
constexpr int32_t kMinCount = 5;
constexpr int32_t kMaxCount = 25;
constexpr int32_t kRandomCounts = 25;
constexpr int32_t kCertain = 100;
constexpr uint8_t kKnockedDown = 10;
constexpr uint8_t kDiving = 12;
constexpr uint8_t kGoingDown = 73;
constexpr uint8_t kTackleHold = 58;
constexpr uint8_t kSpinMove = 35;
constexpr uint8_t kCatchMove = 28;
constexpr uint8_t kPassPlay = 15;
constexpr uint8_t kTakeHandOff = 27;
constexpr uint8_t kRunRoute = 23;
constexpr float kLowStance = 0.5f;
constexpr float kNearSq = 16.0f;
constexpr float kCloseSq = 4.0f;
constexpr float kBallHigh = 0.75f;
constexpr float kBallCloseSq = 2.25f;
constexpr uint16_t kMissedTackleEvent = 39;
/// The entity flag whose absence marks a person as tackleable: with it set no contact touches him.
constexpr uint32_t kNoContactFlag = 1u << 4;
constexpr uint32_t kInInteractionFlag = 1u << 21;
constexpr std::array<int32_t, 3> kTacklerCodes = {53, 35, 59};
constexpr std::array<int32_t, 4> kStopCodes = {52, 34, 58, 64};
constexpr int32_t kCarrierCode = 30;

uint8_t HeadOpcode(const FieldPlayer& player)
{
    return static_cast<uint8_t>(player.script[0].Opcode() & kAssignOpcodeMask);
}

uint8_t ActionByte(const FieldPlayer& player)
{
    return static_cast<uint8_t>(player.actionWord & 0xFF);
}

float DistanceSq(const FieldEntity& a, const FieldEntity& b)
{
    const float dx = a.position.x - b.position.x;
    const float dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

bool BigHitBetween(const FieldPlayer& tackler, const FieldPlayer& carrier)
{
    const RamholdState state = RamholdPairState(&tackler, &carrier);
    const auto s = static_cast<int32_t>(state);
    return s == 1 || s == 2 || (s >= 4 && s <= 9);
}

int32_t SkillLevel(int32_t side)
{
    const bool person = pending::PlayerControlFirstController(side) != kNoController;
    // The clamp keeps the level usable as an index into the four bonuses of SkillTackleBonus.
    return std::clamp(person ? SkillLevelOfUserSide(side) : SkillLevelOfCpuSide(side), 0, 3);
}

/// A side's tackles gain by its skill level when they already have the better of the contest.
int32_t SkillTackleBonus(int32_t side, int32_t s)
{
    constexpr std::array<int32_t, 4> kBonus = {15, 25, 40, 50};
    // A strength of 10 at level 2 becomes 50, while 0 or less passes unchanged, so skill never
    // turns a losing contest into a winning one.
    return s > 0 ? s + kBonus[static_cast<size_t>(SkillLevel(side))] : s;
}

/// A carrier's resistance scaled by his side's skill level.
int32_t SkillScaleInt(int32_t side, int32_t d)
{
    // Multiplying before dividing keeps the fraction: a d of 10 gives 8, 10, 11 and 12 for levels
    // 0 to 3.
    switch (SkillLevel(side)) {
    case 0:
        return d * 5 / 6;
    case 2:
        return d * 7 / 6;
    case 3:
        return d * 6 / 5;
    default:
        return d;
    }
}

// Without a contact the count is drawn at random; with one it comes from the force. Zero means
// that the contact adds nothing, and TackleChance then skips the whole chain of adjustments.
int32_t CountOf(FieldPlayer& tackler, const FieldPlayer& carrier, const TackleContact* contact)
{
    if (contact == nullptr)
        return 1 + core::RandomInRange(core::RandomStream::Game, kRandomCounts);
    if (contact->valid == 0)
        return 0;
    ForwardProgressContact(carrier, tackler);
    // The order matters: ContactForceOk stores the force it accepts in the tackler's push record,
    // so a contact of an invalid kind must be refused before it gets there.
    if (!ContactRecordValid(*contact) || !ContactForceOk(tackler, contact->force))
        return 0;
    // Two single-precision products in this order, as the count's truncation rests on them.
    return std::clamp(static_cast<int32_t>(contact->force * kForceScale * kForceCounts), kMinCount, kMaxCount);
}

}  // namespace

// Returns 0 for a pair that may not meet and otherwise a value that is never negative; only the
// lower end is limited here.
int32_t TackleChance(const FieldPlayer* tackler, FieldPlayer& carrier, const TackleContact* contact,
                     int32_t carrierRole)
{
    if (CurrentPlayPhase() != PlayPhase::DuringPlay)
        return 0;
    if (tackler == nullptr && contact != nullptr)
        tackler = AsPlayer(EntityFromHandle(contact->other));
    if (tackler == nullptr || !MayBeTackled(carrier, carrierRole) || !MayTackle(*tackler, carrier))
        return 0;
    FieldPlayer& hitter = const_cast<FieldPlayer&>(*tackler);
    int32_t count = CountOf(hitter, carrier, contact);
    if (count != 0) {
        int32_t s = TackleStrengthDiff(hitter, carrier, count);
        // Skill looks at the sign of the strength difference, so it has to follow it; the later
        // steps work on the value with the bonus already in it.
        s = SkillTackleBonus(hitter.team, s);
        const CarrierSpot spot{{carrier.position.x, carrier.position.y}, carrier.heading, carrier.speed};
        s = TackleAngleFactor(s, spot, {hitter.position.x, hitter.position.y}, contact, hitter.heading);
        s = TackleStateScale(hitter, carrier, s);
        s = CustomAiAdjust(hitter.team, s);
        count = TacklerStrategyBonus(hitter, s);
        const bool personCarries = pending::PlayerControlFirstController(carrier.team) != kNoController;
        const bool personTackles = pending::PlayerControlFirstController(hitter.team) != kNoController;
        if (personCarries && !personTackles) {
            // The computer's tacklers grow surer the more they have learnt of what the person calls.
            const PlayHistory* history = GetPlayHistory();
            const float adapt = history != nullptr ? history->CpuAdaptFactor() : 0.0f;
            // The third is a whole number: a count of 50 with a factor of 0.5 gains 16 * 0.5 = 8.
            count += static_cast<int32_t>(static_cast<float>(count / 3) * adapt);
        }
        // A bonus of 1 is neutral: 0 takes 5 off and 3 adds 10.
        if (contact != nullptr)
            count += 5 * contact->bonus - 5;
    }
    // Tested after the count, so a big hit is certain even where the count is 0, but not where the
    // checks at the top refused the pair.
    if (BigHitBetween(hitter, carrier))
        return kCertain;
    return std::max(count, 0);
}

namespace {

/// Whether either of the engagement's strength values, power and position, falls below the partner's.
bool EngagementWeaker(const FieldPlayer& player)
{
    const FieldPlayer* partner = EngagementPartner(player);
    if (partner == nullptr)
        return false;
    const BlockEngagement& own = EngagementOf(player);
    const BlockEngagement& other = EngagementOf(*partner);
    return own.powerScore < other.powerScore || own.positionScore < other.positionScore;
}

}  // namespace

// First the tackler's own state cuts his strength, then the carrier's resistance is taken off. A
// strength of 40 for a knocked-down tackler falls to 20, action 43 makes it 15, and an engagement
// he is losing makes it 12 and then 6.
int32_t TackleStateScale(const FieldPlayer& tackler, const FieldPlayer& carrier, int32_t strength)
{
    int32_t s = strength;
    const uint8_t opcode = HeadOpcode(tackler);
    if (opcode == kKnockedDown)
        s >>= 1;
    else if (opcode == kDiving)
        s += static_cast<int32_t>(static_cast<float>(s >> 5) * tackler.work.dive.headingShare);
    const uint8_t action = ActionByte(tackler);
    if (action == 43 || action == 44)
        s -= s >> 2;
    if (tackler.motion.extra2 > 0)
        s -= s >> 2;
    if (IsPlayerEngaged(&tackler)) {
        s -= s >> 2;
        if (EngagementWeaker(tackler))
            s >>= 1;
    }
    // With no strength left there is nothing for the carrier to resist, so the shares below are
    // taken from a positive value only.
    if (s <= 0)
        return s;
    const Angle dir =
        core::AngleAtan2(carrier.position.y - tackler.position.y, carrier.position.x - tackler.position.x);
    // Measured from the carrier's heading: 0 puts the tackler straight behind him and a half turn
    // straight in front, with the two halves between as his two sides.
    const Angle relative = (dir - carrier.heading) & core::kAngleMask;
    const uint8_t stance = ActionByte(carrier);
    int32_t d = 0;
    if (stance == 6 || stance == 7) {
        const bool shielded = stance == 6 ? relative <= core::kHalfTurn : relative > core::kHalfTurn;
        if (!shielded && DistanceSq(tackler, carrier) > kCloseSq)
            d = CarrierStanceStrength(carrier, tackler);
    } else if (HeadOpcode(carrier) == kSpinMove) {
        d = s >> 2;
    }
    // A spin at strength 40 resists with 10; at skill level 3 that grows to 12 and leaves 28.
    return s - SkillScaleInt(carrier.team, d);
}

int32_t TacklerStrategyBonus(const FieldPlayer& tackler, int32_t value)
{
    if (!StrategyAnyActive(tackler, kTacklerCodes.data(), static_cast<int32_t>(kTacklerCodes.size())))
        return value;
    return value + tackler.RatingOf(Rating::Tackle) / 255 * 20 + 20;
}

int32_t CarrierStrategyBonus(const FieldPlayer& carrier, const FieldPlayer& tackler)
{
    int32_t a = 0;
    if (ConditionListHas(carrier.strategy.codes, kCarrierCode) && ConditionTest(carrier, kCarrierCode))
        a = carrier.RatingOf(Rating::BreakTackle) / 255 * 20 + 20;
    if (StrategyAnyActive(tackler, kStopCodes.data(), static_cast<int32_t>(kStopCodes.size())))
        return a + carrier.RatingOf(Rating::Tackle) / 255 * 20 + 20;
    return a;
}

void TackleMade(FieldPlayer& carrier, int32_t carrierRole)
{
    // May be null when the handle names no player; the carrier still gets his reaction, and the
    // steps that need a tackler are skipped.
    FieldPlayer* tackler = AsPlayer(EntityFromHandle(carrier.contactRecord.strongestOpponent));
    ReplayRecorder* recorder = CurrentReplayRecorder();
    (void)RecordReplayEvent(recorder, 6, &carrier, &carrier.position);
    if (tackler != nullptr)
        (void)RecordReplayEvent(recorder, 7, tackler, &tackler->position);
    const uint8_t carrierHead = HeadOpcode(carrier);
    // A carrier already diving or going down keeps that command; the others stumble after a soft
    // tackle and are knocked down otherwise.
    if (carrierHead != kDiving && carrierHead != kGoingDown) {
        const bool softTackle =
            tackler != nullptr && (HeadOpcode(*tackler) == kTackleHold ||
                                   (HeadOpcode(*tackler) == kDiving && EntityStanceHeight(*tackler) < kLowStance));
        if (softTackle)
            (void)PushStumbleUnlessBusy(carrier);
        else
            (void)PushContactReaction(carrier, kKnockedDown);
    }
    // Reads the head again, as the reaction above may have replaced it. The ball test inside also
    // asks for a current ball, since a carrier without one and a missing current ball would both
    // be null and match.
    if (HeadOpcode(carrier) == kKnockedDown) {
        // The tackler is credited, the opponent the record names; its second reference is the carrier's team-mate.
        if (BallHeldBy(&carrier) == CurrentBall() && CurrentBall() != nullptr)
            ScrimSetTackler(tackler);
        carrier.flags &= ~kInInteractionFlag;
        carrier.tackled = 1;
        if (tackler != nullptr) {
            const auto state = static_cast<int32_t>(RamholdPairState(tackler, &carrier));
            // States 1, 6 and 9 are used up by the tackle, on both players; other states are left
            // as they are.
            if (state == 1 || state == 6 || state == 9) {
                RamholdConsume(*tackler);
                RamholdConsume(carrier);
            }
        }
    }
    // The tackler goes down too, but only where he could himself be tackled, so an engaged one
    // stays up.
    if (tackler != nullptr && MayBeTackled(*tackler, carrierRole) && HeadOpcode(carrier) != kDiving)
        (void)PushContactReaction(*tackler, kKnockedDown);
}

void TackleMissed(FieldPlayer& carrier, int32_t carrierRole)
{
    FieldPlayer* tackler = AsPlayer(EntityFromHandle(carrier.contactRecord.lastOpponent));
    if (HeadOpcode(carrier) != kDiving)
        (void)PushStumbleUnlessBusy(carrier);
    const float position[2] = {carrier.position.x, carrier.position.y};
    IGStatePostAt(kMissedTackleEvent, position, carrier.Handle(), tackler != nullptr ? tackler->Handle() : 0, 0);
    if (tackler == nullptr)
        return;
    const int32_t draw = core::RandomInRange(core::RandomStream::Game, 255);
    // A high agility keeps him on his feet: 200 stumbles on a draw of 230 but not on one of 150.
    if (tackler->RatingOf(Rating::Agility) < draw && MayBeTackled(*tackler, carrierRole) &&
        HeadOpcode(carrier) != kDiving)
        (void)PushStumbleUnlessBusy(*tackler);
}

// The first test that holds decides. The no-contact flag comes before the others because it
// overrides even holding the ball.
bool IsTackleTarget(const FieldPlayer& person, const FieldPlayer& defender)
{
    if ((person.flags & kNoContactFlag) != 0)
        return false;
    // The null test keeps a person without the ball from matching when there is no current ball.
    if (BallHeldBy(&person) != nullptr && BallHeldBy(&person) == CurrentBall())
        return true;
    const uint8_t opcode = HeadOpcode(person);
    // A passer stays fair game for a short while after his release, as the late-hit rule measures it.
    if (opcode == kPassPlay && person.work.passAction.framesSinceRelease < LateHitThreshold(person))
        return true;
    if (opcode == kTakeHandOff && TakeHandOffDone(person))
        return true;
    // A defender chasing a breakaway who is in no block takes down whoever he runs into.
    if (PursuitRoleOf(defender) == PursuitRole::Chase && PlayerEngagementState(defender) == EngagementState::None &&
        defender.contactRecord.strongestOpponent == person.Handle())
        return true;
    if (opcode == kCatchMove && ScrimFlag(ScrimBit::PassResolved)) {
        const BallRecord* ball = CurrentBall();
        if (ball != nullptr && ball->position.z > kBallHigh) {
            const float dx = ball->position.x - person.position.x;
            const float dy = ball->position.y - person.position.y;
            if (dx * dx + dy * dy < kBallCloseSq)
                return true;
        }
    }
    if (opcode == kCatchMove || opcode == kRunRoute) {
        const RamholdState state = RamholdPairState(&defender, &person);
        return state == RamholdState::ReceiverHitLands || state == RamholdState::ReceiverHitFails;
    }
    return false;
}

FieldPlayer* NearestTackleTarget(const FieldPlayer& defender)
{
    FieldPlayer* best = nullptr;
    float bestSq = 500000;
    const auto other = static_cast<uint8_t>(1 - defender.team);
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* person = PlayerRecordAt(other, i);
        if (person == nullptr)
            continue;
        const float sq = DistanceSq(defender, *person);
        if (sq < kNearSq && sq < bestSq && IsTackleTarget(*person, defender)) {
            bestSq = sq;
            best = person;
        }
    }
    return best;
}

bool MayJoinPile(const FieldPlayer& candidate, const FieldPlayer& carrier)
{
    constexpr std::array<uint8_t, 5> kBusy = {10, 11, 17, 28, 36};
    if (CurrentPlayPhase() != PlayPhase::DuringPlay || ((candidate.flags | carrier.flags) & kPlayerDown) != 0)
        return false;
    if (carrier.team != ScrimSnapOffenseSide() || &candidate == &carrier || candidate.team == carrier.team)
        return false;
    return std::ranges::find(kBusy, HeadOpcode(candidate)) == kBusy.end();
}

void NearbyTacklersFill()
{
    // The list lives with the players, so that a snapshot holds it and a match starts with it empty.
    PlayersShared* shared = PlayersSharedState();
    if (shared == nullptr)
        return;
    std::array<uint32_t, kNearbyTacklers>& nearby = shared->nearbyTacklers;
    // Cleared before the holder is looked up, so without one the list is left empty and not stale.
    nearby = {};
    FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr)
        return;
    size_t count = 0;
    const auto defense = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t i = 0; i < kPlayersPerSide && count < kNearbyTacklers; ++i) {
        FieldPlayer* defender = PlayerRecordAt(defense, i);
        if (defender == nullptr || DistanceSq(*defender, *holder) >= kNearSq)
            continue;
        // Handles are packed from the front, which lets a 0 end the list.
        if (IsTackleAllowed(holder, *defender) && MayTackle(*defender, *holder) && !IsPlayerEngaged(defender))
            nearby[count++] = defender->Handle();
    }
}

const std::array<uint32_t, kNearbyTacklers>& NearbyTacklers()
{
    // Stands in when there is no shared state, so that the caller gets a valid reference either
    // way. A full list has no closing 0, so readers have to stop at the array's end too.
    static constexpr std::array<uint32_t, kNearbyTacklers> kNone{};
    const PlayersShared* shared = PlayersSharedState();
    return shared != nullptr ? shared->nearbyTacklers : kNone;
}

}  // namespace match
