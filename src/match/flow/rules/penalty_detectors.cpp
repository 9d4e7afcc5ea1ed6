// The detectors that notice a possible foul and hand it to the calling: pass interference in the air, a defender
// who moves early or stands across the ball at the snap, and interference with a kick's catch.
#include "match/flow/rules/penalties.h"

#include "match/assign/contact/static_collision.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/setup/playbook_records.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/collision.h"
#include "pending/match.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr float kReachYards = 4.0f;
/// The foul roll compares the rate, scaled to the contact's impulse range, with the receiver's contact value.
constexpr float kContactScale = 17833.662f;
constexpr float kPressureShare = 0.3f;
constexpr float kMinimumRate = 0.00001f;
constexpr int16_t kPressureStep = 2;
constexpr float kStandingSpeed = 0.02601626f;
constexpr float kDefenderMovingSpeed = 0.5f;
constexpr float kInterferenceChance = 0.6f * 9.8f;
constexpr int32_t kSnapBallState = 9;
constexpr uint32_t kDefenderFoulFlag = 0x400;

/// Commands whose tendency to foul the calling reads.
constexpr uint8_t kOpRush = 2;
constexpr uint8_t kOpManCoverage = 22;
constexpr uint8_t kOpBallReact = 24;
constexpr uint8_t kOpCatch = 28;
constexpr uint8_t kOpFirstZone = 37;
constexpr uint8_t kOpLastZone = 40;
constexpr uint8_t kOpDefensiveSet = 42;
constexpr uint8_t kOpReturnKick = 46;
constexpr uint8_t kBallReactRouteType = 3;
/// The characters that a player's contact kind byte holds for one who always fouls in a contest for the ball.
constexpr uint8_t kAlwaysFoulsA = '+';
constexpr uint8_t kAlwaysFoulsB = ',';

/// The kick detectors: the field in which a kick may be interfered with, the reach, and the animations and contact
/// kinds of a special tackle.
constexpr float kFieldHalfWidth = 26.666666f;
constexpr float kFieldHalfLength = 60.0f;
constexpr float kKickAimReach = 5.0f;
constexpr float kKickCloseReach = 1.5f;
constexpr uint16_t kAnimKickCatchA = 40;
constexpr uint16_t kAnimKickCatchB = 26;
constexpr uint8_t kFirstSpecialTackle = 29;
constexpr uint8_t kLastSpecialTackle = 32;
constexpr int32_t kPuntSubStateDead = 6;

core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees / 360.0f * static_cast<float>(core::kFullTurn));
}

float Distance(const core::Vec3T& a, const core::Vec3T& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

core::Angle AngleToward(const core::Vec3T& from, const core::Vec3T& to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

uint8_t Command(const FieldPlayer& player)
{
    return player.script[0].Opcode();
}

/// The byte that the contact code keeps for a player's kind of contact (a special tackle, or one who always fouls).
uint8_t ContactKind(const FieldPlayer& player)
{
    return player.contact.result[0];
}

float AwarenessFactor(const FieldPlayer& player)
{
    return 1.2f - static_cast<float>(player.RatingOf(Rating::Awareness)) / 255.0f * 0.4f;
}

bool Moving(const FieldPlayer& player)
{
    return player.speed >= kStandingSpeed || player.request.speed > 0;
}

/// Whether the player would foul in a contest for the ball, by what he is doing.
bool FoulTendency(const FieldPlayer& player)
{
    const uint8_t kind = ContactKind(player);
    if (kind == kAlwaysFoulsA || kind == kAlwaysFoulsB)
        return true;
    const auto pressure = static_cast<int32_t>(PenaltyFoulPressure());
    const uint8_t command = Command(player);
    if (command == kOpRush || command == kOpManCoverage || (command >= kOpFirstZone && command <= kOpLastZone))
        return (player.flags & kDefenderFoulFlag) != 0;
    if (command == kOpBallReact) {
        if (player.script[0].bytes[1] == kBallReactRouteType)
            return true;
        return core::RandomInRange(core::RandomStream::Game, 15) < pressure;
    }
    if (command == kOpCatch)
        return core::RandomInRange(core::RandomStream::Game, 30) < pressure;
    return false;
}

/// Whether x plays the ball rather than y: he moves facing y, or y stands still, or he is well off the line from y
/// to where the ball comes down.
bool PlayingTheBall(const FieldPlayer& x, const FieldPlayer& y, const core::Vec3T& aim)
{
    if (Moving(x) && core::AngleDistance(x.heading, AngleToward(x.position, y.position)) <= Degrees(60))
        return true;
    if (y.speed < kStandingSpeed && y.request.speed <= 0)
        return true;
    const core::Angle towardBall = AngleToward(y.position, aim);
    const core::Angle towardX = AngleToward(y.position, x.position);
    return core::AngleDistance(towardBall, towardX) >= Degrees(45);
}

bool HasRoute(const FieldPlayer& receiver)
{
    return (receiver.flags & kPlayerUserSteered) != 0 &&
           ReceiverSlotOfPlayer(receiver.team, receiver.index) < kReceiverSlots;
}

void CallInterference(FieldPlayer& fouler, FieldPlayer& other)
{
    const float chance = std::min(kInterferenceChance, 1.0f) * AwarenessFactor(fouler);
    CallPenalty(&fouler, static_cast<int32_t>(PenaltyKind::PassInterference), &other, chance);
}

/// The stored pair of contact kinds of a person who touches nobody.
constexpr uint8_t kNoContactKind = 11;

/// The covering defender's roll: only while the receiver is in a contact, by its kind and the angle of the two, less
/// the pressure of the rolls already made, against the size of the contact's largest impulse.
bool FoulRoll(FieldPlayer& receiver, FieldPlayer& defender)
{
    const CldContactRecord& contact = ContactRecordOf(receiver);
    if (contact.kinds[0] == kNoContactKind)
        return false;
    float rate = FoulAngleFactor(receiver, defender, FoulRateByStepType(contact.kinds[0]));
    const int16_t pressure = static_cast<int16_t>(PenaltyFoulPressure());
    if (pressure > 0)
        rate -= rate * kPressureShare * static_cast<float>(pressure);
    rate = std::clamp(rate, kMinimumRate, 1.0f);
    PenaltySetFoulPressure(static_cast<int16_t>(pressure + kPressureStep));
    return rate * kContactScale < contact.largest;
}

/// The receiver's covering defender: the first person of his interaction, the opponent of his strongest contact.
FieldPlayer* CoveringDefender(FieldPlayer& receiver)
{
    return AsPlayer(EntityFromHandle(ContactRecordOf(receiver).strongestOpponent));
}

/// Far from the ball's landing point, each must be on his way to it, or he fouls the other.
void HeadingTest(FieldPlayer& q, FieldPlayer& d, float dq, float dr, core::Angle aq, core::Angle ar,
                 const core::Vec3T& aim)
{
    const bool route = HasRoute(q);
    float window = 80.0f;
    if (route)
        window = std::clamp((dq - kReachYards) / 6.0f * 30.0f + 35.0f, 35.0f, 65.0f);
    const bool receiverOnWay = (Moving(q) || !route) && core::AngleDistance(q.heading, aq) <= Degrees(window);
    if (!receiverOnWay) {
        if (!(dq > dr) && !PlayingTheBall(q, d, aim) && Command(q) != kOpCatch)
            CallInterference(q, d);
        return;
    }
    const bool defenderMoves = route ? d.speed >= kDefenderMovingSpeed : Moving(d);
    const float defenderWindow = route ? 35.0f : 80.0f;
    const bool defenderOnWay = defenderMoves && core::AngleDistance(d.heading, ar) <= Degrees(defenderWindow);
    if (!defenderOnWay && dq >= dr && !PlayingTheBall(d, q, aim) && Command(d) != kOpCatch)
        CallInterference(d, q);
}

}  // namespace

void PassInterferenceCheck()
{
    BallRecord* ball = CurrentBall();
    FieldPlayer* q = AsPlayer(CurrentBallTarget());
    if (ball == nullptr || q == nullptr || InterferenceGate(*ball, *q))
        return;
    FieldPlayer* d = CoveringDefender(*q);
    if (d == nullptr || d->team == q->team || !FoulRoll(*q, *d))
        return;
    core::Vec3T aim{};
    (void)BallAimPoint(ball, aim);
    if (InterferenceZoneGate(*q, *d, aim.x, aim.y))
        return;
    const float dq = Distance(aim, q->position);
    const float dr = Distance(aim, d->position);
    const core::Angle aq = AngleToward(q->position, aim);
    const core::Angle ar = AngleToward(d->position, aim);
    const bool beforeReceiver = ball->position.y < q->position.y;
    const bool beforeDefender = ball->position.y < d->position.y;
    if (dq < kReachYards) {
        if (!beforeReceiver)
            return;
        if (dq < dr && FoulTendency(*d) && !PlayingTheBall(*d, *q, aim))
            CallInterference(*d, *q);
        else if (dq > dr && FoulTendency(*q) && !PlayingTheBall(*q, *d, aim))
            CallInterference(*q, *d);
        return;
    }
    if (dq < dr && FoulTendency(*d)) {
        if (beforeReceiver && !PlayingTheBall(*d, *q, aim))
            CallInterference(*d, *q);
    } else if (!(dq > dr && FoulTendency(*q))) {
        HeadingTest(*q, *d, dq, dr, aq, ar, aim);
    } else if (beforeDefender && !PlayingTheBall(*q, *d, aim)) {
        CallInterference(*q, *d);
    }
}

void InterferenceCallPair(FieldPlayer& first, FieldPlayer& other)
{
    if (BallHeldBy(&first) != nullptr || ScrimFlag(ScrimBit::PassResolved) || ScrimFlag(ScrimBit::PassCaught))
        return;
    CallPenalty(&other, static_cast<int32_t>(PenaltyKind::PassInterference), &first, 1.0f);
}

void PenaltyCheckEarlyAll()
{
    if (CurrentPlayPhase() != PlayPhase::PrePlay || ScrimDown() == kDownKickOff)
        return;
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr || BallGetState(ball, nullptr) != kSnapBallState)
        return;
    const auto defense = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(defense, i);
        // A defender's early move is his jump across the line while he waits in his set.
        if (player == nullptr || Command(*player) != kOpDefensiveSet || player->work.align.jumpFlag == 0)
            continue;
        if (pending::PracticeDrillActive()) {
            RulesEndPlay();
            return;
        }
        CallPenalty(player, static_cast<int32_t>(PenaltyKind::Encroachment), nullptr, 1.0f);
        return;
    }
}

bool BlockPenaltyRoll(FieldPlayer& blocker, float weight)
{
    constexpr float kWeightScale = 50.0f;
    constexpr float kKickPlayScale = 1.5f;
    constexpr float kLowRiskScale = 4.9f;
    constexpr int32_t kRange = 10000;
    if (CurrentPlayPhase() != PlayPhase::DuringPlay)
        return false;
    const PlayKind kind = CurrentPlayKind();
    // On a kick a blocker holds only once the ball has been touched by the receivers.
    const bool freeOrOnside = kind == PlayKind::KickOff || kind == PlayKind::KickBehind ||
                              kind == PlayKind::SafetyFreeKick || kind == PlayKind::OnsideKick;
    if (freeOrOnside && !ScrimFlag(ScrimBit::KickTouched))
        return false;
    float x = weight * kWeightScale;
    if (kind == PlayKind::KickOff || kind == PlayKind::Punt || kind == PlayKind::SafetyFreeKick ||
        kind == PlayKind::OnsideKick)
        x *= kKickPlayScale;
    if (x < static_cast<float>(kRange))
        x *= kLowRiskScale;
    x = std::min(x, static_cast<float>(kRange)) * AwarenessFactor(blocker);
    const int32_t r = core::RandomInRange(core::RandomStream::Game, kRange);
    if (r == 0 || !(static_cast<float>(r) < x))
        return false;
    const bool calledBefore = PenaltyCount() != 0;
    CallPenalty(&blocker, static_cast<int32_t>(PenaltyKind::OffensiveHolding), nullptr, 1.0f);
    return !calledBefore && PenaltyIsCalled(static_cast<int32_t>(PenaltyKind::OffensiveHolding));
}

void RoughingKickerCheck(FieldPlayer& player)
{
    if (franchise::IsOnlineMatchMode() || ScrimFlag(ScrimBit::KickBlocked))
        return;
    CallPenalty(&player, static_cast<int32_t>(PenaltyKind::RoughingKicker), nullptr, 1.0f);
}

void RunningIntoKickerCheck(FieldPlayer& player)
{
    if (franchise::IsOnlineMatchMode() || ScrimFlag(ScrimBit::KickBlocked))
        return;
    CallPenalty(&player, static_cast<int32_t>(PenaltyKind::RunningIntoKicker), nullptr, AwarenessFactor(player));
}

void LateHitCheck(FieldPlayer& hitter)
{
    if (franchise::IsOnlineMatchMode() || CurrentPlayPhase() != PlayPhase::DuringPlay || BallHeldBy(&hitter) != nullptr)
        return;
    CallPenalty(&hitter, static_cast<int32_t>(PenaltyKind::UnnecessaryRoughness), nullptr, AwarenessFactor(hitter));
}

void PassGroundingCheck(FieldPlayer& passer)
{
    constexpr float kGroundingReach = 4.0f;
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    core::Vec3T aim{};
    (void)BallAimPoint(ball, aim);
    const FieldPoint spot = ScrimBallSpot();
    bool grounding = false;
    if ((passer.flags & kPlayerOutOfPocket) != 0) {
        grounding = aim.y < spot.y - kGroundingReach;
    } else {
        const bool outOfTheBack = aim.y > kGoalLineY && std::fabs(aim.x) < kFieldHalfWidth;
        bool receiverNear = false;
        for (size_t n = 0; n < kReceiverSlots && !receiverNear; ++n) {
            uint8_t route = 0;
            const uint8_t index = PlayReceiverSlot(passer.team, n, route);
            const FieldPlayer* receiver = index < kPlayersPerSide ? PlayerRecordAt(passer.team, index) : nullptr;
            receiverNear =
                receiver != nullptr && receiver != &passer && Distance(aim, receiver->position) <= kGroundingReach;
        }
        grounding = !receiverNear && !outOfTheBack;
    }
    if (grounding)
        CallPenalty(&passer, static_cast<int32_t>(PenaltyKind::IntentionalGrounding), nullptr, 1.0f);
}

void OffsideAtSnapCheck()
{
    FieldPlayer* player = nullptr;
    if (FindDefenderOffside(&player))
        CallPenalty(player, static_cast<int32_t>(PenaltyKind::Offside), nullptr, 1.0f);
}

namespace {

/// The returner's side of a kick in the air: the first bullet of the kick detectors. The kicking side's player r,
/// his partner, fouls when he is on the returner at the ball's landing point.
void KickCatchFoul(FieldPlayer& p, PenaltyKind kind)
{
    FieldPlayer* r = AsPlayer(EntityFromHandle(ContactRecordOf(p).strongestOpponent));
    if (r == nullptr || r->team != ScrimSnapOffenseSide() || r->engagement.state != 0 || Command(*r) == kOpCatch)
        return;
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    core::Vec3T aim{};
    (void)BallAimPoint(ball, aim);
    if (std::fabs(aim.x) >= kFieldHalfWidth || std::fabs(aim.y) >= kFieldHalfLength ||
        Distance(aim, p.position) >= kKickAimReach)
        return;
    const uint16_t animation = p.CurrentAnimId();
    if (animation != kAnimKickCatchA && animation != kAnimKickCatchB) {
        if (Distance(aim, p.position) >= kKickCloseReach)
            return;
        const bool steered = (r->flags & kPlayerUserSteered) != 0;
        const uint8_t contact = ContactKind(p);
        const bool specialTackle = contact >= kFirstSpecialTackle && contact <= kLastSpecialTackle;
        const bool facing = core::AngleDistance(p.heading, AngleToward(p.position, aim)) <= Degrees(15);
        if (!((steered && specialTackle) || p.speed == 0 || (facing && steered)))
            return;
    }
    CallPenalty(r, static_cast<int32_t>(kind), &p, 1.0f);
}

}  // namespace

void FairCatchInterferenceCheck(FieldPlayer& player)
{
    if (ScrimFlag(ScrimBit::PossessionEndsPlay) && !ScrimFlag(ScrimBit::KickTouched))
        KickCatchFoul(player, PenaltyKind::FairCatchInterference);
}

void KickCatchInterferenceCheck(FieldPlayer& player)
{
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr || ScrimFlag(ScrimBit::PossessionEndsPlay) || ScrimFlag(ScrimBit::KickTouched))
        return;
    const int32_t state = BallGetState(ball, nullptr);
    if (state == static_cast<int32_t>(BallState::Punt) || state == static_cast<int32_t>(BallState::FreeKick))
        KickCatchFoul(player, PenaltyKind::KickCatchInterference);
}

void RulesKickCatchInterference(FieldEntity& person)
{
    FieldPlayer* c = AsPlayer(&person);
    const BallRecord* ball = CurrentBall();
    if (c == nullptr || ball == nullptr || c->team == ScrimOffenseSide() || Command(*c) == kOpCatch)
        return;
    int32_t subState = 0;
    if (BallGetState(ball, &subState) != static_cast<int32_t>(BallState::Punt) || subState == kPuntSubStateDead)
        return;
    FieldPlayer* q = nullptr;
    float nearest = kReachYards;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* other = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), i);
        if (other == nullptr)
            continue;
        const float d = Distance(other->position, c->position);
        if (d < nearest) {
            nearest = d;
            q = other;
        }
    }
    if (q == nullptr)
        return;
    if (Command(*q) != kOpReturnKick) {
        const uint8_t contact = ContactKind(*q);
        const bool specialTackle = contact >= kFirstSpecialTackle && contact <= kLastSpecialTackle;
        const uint16_t animation = q->CurrentAnimId();
        const bool catchAnimation = animation == kAnimKickCatchA || animation == kAnimKickCatchB;
        const bool close = nearest < kKickCloseReach;
        if (!((close && specialTackle) || catchAnimation || (close && q->speed == 0)))
            return;
    }
    // The foul is the kicking side's: the player who came at the receiver while the punt was in the air.
    const PenaltyKind kind = ScrimFlag(ScrimBit::PossessionEndsPlay) ? PenaltyKind::FairCatchInterference
                                                                     : PenaltyKind::KickCatchInterference;
    CallPenalty(q, static_cast<int32_t>(kind), c, 1.0f);
}

}  // namespace match
