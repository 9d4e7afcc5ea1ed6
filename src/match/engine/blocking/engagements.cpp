/*
 * Starts, holds and ends the one-on-one blocks between the offence and the defenders its players
 * are paired with. Blockers in the Assigned or SecondLevel state may get a pass-protection, drive
 * or shed move, and a started move links both men; pairs in the Engaged state are contested again
 * and may break, change to an outcome move or fall apart. The scores that decide this sit in each
 * player's BlockEngagement, so the contest is resolved for a pair before its moves are picked.
 * Candidate moves are tried in list order and the first that starts wins.
 */
#include "match/engine/blocking/engagements.h"
#include "match/flow/rules/penalties.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/anim_choice.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/steer_requests.h"
#include "match/engine/blocking/block_contest.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/run_lanes.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/big_hit.h"
#include "match/world/contact/collision.h"
#include "match/world/contact/interaction.h"
#include "match/world/people/anim_services.h"
#include "pending/match_steps.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace match {
namespace {

// This is 2^24 / 360: a full turn is 16777216 angle units, so 45 degrees come to about 2097152.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

// Turns a speed into a fraction of the top speed. A fraction of 1 is a speed of about 0.177, and
// kFifthTopSpeed times this factor gives 0.2.
constexpr float kSpeedToFraction = 5.6422014f;
constexpr float kMovingSpeed = 0.02601626f;
constexpr float kFifthTopSpeed = 0.035447158f;
constexpr float kOptionReach = 0.4f;
constexpr float kOptionTolerance = 45.0f;
constexpr float kMinorAdvantage = 0.16f;
constexpr int32_t kShedKindOne = 25;
constexpr int32_t kShedKindZero = 79;
constexpr int32_t kFinishKind = 158;
constexpr float kFinishReach = 1.4f;
constexpr uint8_t kPassBlockCommand = 31;
constexpr int32_t kConditionShedMore = 74;
constexpr int32_t kConditionShedLess = 75;
constexpr uint16_t kAnimSettle = 74;
constexpr uint16_t kAnimBreak = 6;
constexpr uint16_t kAnimBreakVariant = 5;
constexpr uint8_t kRequestModeLocked = 5;

bool IsLineman(const FieldPlayer& player)
{
    return player.playingPosition >= 5 && player.playingPosition <= 9;
}

float RatingOf(const FieldPlayer& player, Rating rating)
{
    return static_cast<float>(player.RatingOf(rating));
}

float SpeedFraction(const FieldPlayer& player)
{
    return player.speed * kSpeedToFraction;
}

float DistanceSquared(const FieldEntity& a, const FieldEntity& b)
{
    const float dx = b.position.x - a.position.x;
    const float dy = b.position.y - a.position.y;
    return dx * dx + dy * dy;
}

bool InBlockingState(const FieldPlayer& player)
{
    const EngagementState state = PlayerEngagementState(player);
    return state == EngagementState::Assigned || state == EngagementState::SecondLevel;
}

// The winner's lead as a whole percentage of his own score: 80 against 60 gives 25. A winner's
// score of zero gives 0 instead of a division by zero.
int32_t WholeShare(float winner, float loser)
{
    return winner != 0.0f ? static_cast<int32_t>((winner - loser) / winner * 100.0f) : 0;
}

// m is a chance out of 150, not a percentage, so a lead of 25 percent succeeds about one time in
// six. Callers pass 150 where a shed hit has settled the matter.
bool Draw150Below(int32_t m)
{
    return core::RandomInRange(core::RandomStream::Game, 150) < m;
}

/// Tries one two-player interaction of the kind with one option; whether it started.
bool TryKind(FieldPlayer& initiator, FieldPlayer& target, int32_t kind, float tolerance, float reach,
             float startDistance, int32_t side = -1)
{
    // Kind 0 is refused before a request is built, so a caller can pass on the result of a move
    // lookup without testing it.
    if (kind == 0)
        return false;
    InteractionRequest request;
    InteractionRequestInit(request);
    request.initiator = initiator.Handle();
    request.participants[0] = target.Handle();
    request.classId = static_cast<uint16_t>(kind);
    // A side byte from the engine decides the side; without one the initiator's handedness does.
    if (side >= 0) {
        request.mayMirror = 1;
        request.mirrored = static_cast<uint8_t>(side);
    }
    InteractionOption option;
    InteractionOptionInit(option);
    option.angleTolerance = Degrees(tolerance);
    option.spotTolerance = reach;
    InteractionAddOption(request, option);
    request.reach = startDistance;
    return InteractionStartPair(request);
}

void LinkBoth(FieldPlayer& blocker, FieldPlayer& defender, EngagementState state)
{
    // UpdateEngagedBlocks later tests the state on both men, so the two ends are set together and
    // to the same value.
    EngagePartner(blocker, defender, state);
    EngagePlayer(defender, blocker, state);
}

float EngageReach()
{
    return InteractionGroupReach2();
}

float ShedReach()
{
    return InteractionGroupReach1();
}

float SpinReach()
{
    return InteractionGroupReach4();
}

/// The shed decision of a blocker against his man: whether the defender is to beat him now.
void DecideShed(FieldPlayer& p, const FieldPlayer& d)
{
    // A positive t is the percent chance of a shed. Both rating sums are brought down to a quarter
    // and each side adds a draw from a range of 75: with a = 320, b = 85, d1 = 30 and d2 = 40, t =
    // 40 + 85 - 30 - 80 = 15.
    BlockEngagement& pw = EngagementOf(p);
    const bool pass = pw.blockMode == BlockMode::PassBlock;
    const int32_t a = static_cast<int32_t>(RatingOf(p, Rating::Strength)) + static_cast<int32_t>(p.weight) +
                      static_cast<int32_t>(RatingOf(p, Rating::Agility)) +
                      static_cast<int32_t>(RatingOf(p, pass ? Rating::PassBlock : Rating::RunBlock));
    const int32_t b = static_cast<int32_t>(RatingOf(d, Rating::Tackle) + RatingOf(d, Rating::Speed) +
                                           RatingOf(d, Rating::Strength) + d.weight) /
                      4;
    const int32_t d1 = core::RandomInRange(core::RandomStream::Game, 75);
    const int32_t d2 = core::RandomInRange(core::RandomStream::Game, 75);
    int32_t t = d2 + b - d1 - a / 4;
    if (pass) {
        // A pass-blocking lineman or LS player is held at 0 until the clock reaches 180 or a new
        // decision is forced, and even then keeps only a quarter: 15 becomes 3. Other pass
        // blockers keep the full value.
        if (IsLineman(p) || p.playingPosition == static_cast<uint8_t>(PositionCode::LS))
            t = pw.redecide != 0 || BlockClock() >= 180 ? t / 4 : 0;
    } else {
        core::Vec3T ball{};
        BallGetPosition(CurrentBall(), ball);
        // On a run the chance is 0 for the first 60 clock units, and later while the ball is more
        // than 2 units behind its spot, unless flag 0 is set.
        if (BlockClock() < 60 || (!ScrimFlag(0) && ScrimBallSpot().y - ball.y > 2.0f))
            t = 0;
    }
    if (PlayerEngagementState(p) == EngagementState::Engaged && pw.powerScore > EngagementOf(d).powerScore)
        t /= 2;
    // A pending redecide is itself a yes and skips the percent draw; t then matters only for the
    // choice of move below.
    bool decided = pw.redecide != 0;
    if (!decided && t > 0)
        decided = core::RandomInRange(core::RandomStream::Game, 100) < t;
    // The strategy conditions come last and overturn the result three times in four, even a forced
    // yes or a t of 0. When both hold, only the first is looked at.
    if (ConditionHolds(p.strategy.codes, p, kConditionShedMore)) {
        if (core::RandomUnit(core::RandomStream::Game) < 0.75f)
            decided = true;
    } else if (ConditionHolds(p.strategy.codes, p, kConditionShedLess)) {
        if (core::RandomUnit(core::RandomStream::Game) < 0.75f)
            decided = false;
    }
    pw.shedDecided = decided ? 1 : 0;
    if (decided) {
        const int32_t agility = static_cast<int32_t>(RatingOf(p, Rating::Agility) - RatingOf(d, Rating::Agility));
        // A high t or an agility lead makes move 0 likelier: t = 15 and a lead of 10 give move 1
        // only for draws of 25 or more.
        pw.shedMove = core::RandomInRange(core::RandomStream::Game, 80) >= t + agility ? 1 : 0;
    }
    // Uses up the request; left set, it would make ShedStep decide again, starting from a yes, on
    // its next call.
    pw.redecide = 0;
}

void ShedStep(FieldPlayer& p, FieldPlayer& d)
{
    BlockEngagement& pw = EngagementOf(p);
    // Without a new decision the earlier one stands, so a shed that could not start is tried again
    // on later calls.
    if (pw.redecide != 0 || EngagementOf(d).engageCounter == 0)
        DecideShed(p, d);
    if (pw.shedDecided == 0)
        return;
    // A blocker still on his way may act only when his man lies roughly opposite the ball as seen
    // from him, or is within 3 units, and when the corridor search ahead finds nobody else.
    if (InBlockingState(p)) {
        core::Vec3T ball{};
        BallGetPosition(CurrentBall(), ball);
        const core::Angle toBall = core::AngleAtan2(ball.y - p.position.y, ball.x - p.position.x) & core::kAngleMask;
        const bool apart =
            core::AngleDistance(toBall, EntityAngleTo(p, d)) > Degrees(135) || DistanceSquared(p, d) < 9.0f;
        if (!apart)
            return;
        float distance = 0.0f;
        const FieldPlayer* ahead = NearestInCorridorEitherSide(p, distance, Degrees(75), 4.0f, 0.5f, p.heading);
        if (ahead != nullptr && ahead != &d)
            return;
    }
    if (!IsEngageable(d))
        return;
    const int32_t kind = pw.shedMove == 1 ? kShedKindOne : kShedKindZero;
    if (TryKind(p, d, kind, kOptionTolerance, kOptionReach, 4.0f))
        LinkBoth(p, d, EngagementState::LinkedA);
}

RamholdState HitState(const FieldPlayer& d, const FieldPlayer& p)
{
    return RamholdPairState(&d, &p);
}

bool IsHit(RamholdState state)
{
    return state == RamholdState::ShedWins || state == RamholdState::ShedFails;
}

int32_t RunHoleKind(const FieldPlayer& p)
{
    // Sides 1 and 2 each have their own move; 0, which means no usable hole, falls to the ordinary
    // 150.
    switch (RunHoleSide(p)) {
    case 1:
        return 273;
    case 2:
        return 274;
    default:
        return 150;
    }
}

}  // namespace

// Builds the moves to try in order of preference: a shed kind first if its draw succeeds, then at
// most one ordinary kind as the fallback. The list can come back empty. It reads scores and
// advantage from both engagements, so the contest for this pair has to be resolved beforehand.
EngagementKinds PassProtectionKinds(FieldPlayer& p, FieldPlayer& d, RamholdState hit, bool second)
{
    EngagementKinds list;
    const BlockEngagement& pw = EngagementOf(p);
    const BlockEngagement& dw = EngagementOf(d);
    const bool hitting = IsHit(hit);
    if (BlockClock() > 45) {
        if (pw.shedScore > dw.shedScore || hit == RamholdState::ShedFails) {
            if (p.speed > kFifthTopSpeed || hitting) {
                // Shed scores of 100 against 80 give 20, and a blocker at 0.8 of top speed or more
                // doubles that to 40 of 150. A failed shed hit starts from 150 whatever the
                // scores.
                int32_t m = hit == RamholdState::ShedFails ? 150 : WholeShare(pw.shedScore, dw.shedScore);
                if (SpeedFraction(p) >= 0.8f)
                    m *= 2;
                if (Draw150Below(m))
                    list.Add(149);
            }
        } else if ((d.speed > kFifthTopSpeed || hitting) &&
                   core::AngleDistance(d.movementDirection, EntityAngleTo(p, d)) > Degrees(120)) {
            int32_t m = WholeShare(dw.shedScore, pw.shedScore);
            // The two cuts by 16 stack: on a punt in state 0, a defender's 60 against a lineman
            // drops to 3 and then to 0. A winning shed hit ignores both cuts.
            if (CurrentPlayKind() == PlayKind::Punt && ScrimState() == 0)
                m >>= 4;
            if (IsLineman(p))
                m >>= 4;
            if (Draw150Below(hit == RamholdState::ShedWins ? 150 : m))
                list.Add(146);
        }
    }
    // A blocker who loses the power contest meets only a defender who still faces him: on 147 when the defender's
    // edge is clear, otherwise on the ordinary kinds below; one who has turned past him is not met. The winner with a
    // clear edge on a run drives his man to the side away from the hole; any other winner meets him on the ordinary
    // kinds.
    if (!(pw.powerScore > dw.powerScore)) {
        const core::Angle dFacing = (d.heading + PlayerLookValue(d, 0)) & core::kAngleMask;
        const bool facesHim = core::AngleDistance(EntityAngleTo(p, d), dFacing) > Degrees(120);
        // Returns the list as it stands, so a shed kind drawn above is still tried.
        if (!facesHim)
            return list;
        if (dw.advantage > kMinorAdvantage) {
            if (second)
                list.Add(147);
            return list;
        }
    } else if (pw.advantage > kMinorAdvantage && pw.blockMode != BlockMode::PassBlock) {
        list.Add(RunHoleKind(p));
        return list;
    }
    // At equal speeds the blocker is not the faster man, so 148 is the choice, and only while
    // second holds.
    if (p.speed > d.speed)
        list.Add(151);
    else if (second)
        list.Add(148);
    return list;
}

namespace {

bool SecondHolds(const FieldPlayer& p, const FieldPlayer& d, core::Angle h)
{
    // False only when all three hold: the defender asks to go more than 15 degrees off the line to
    // the blocker, more than 30 clock units have passed, and the blocker is not run blocking. A
    // run blocker therefore passes at any time.
    return !(core::AngleDistance(d.request.direction, h) > Degrees(15) && BlockClock() > 30 &&
             EngagementOf(p).blockMode != BlockMode::RunBlock);
}

void PassProtectionStart(FieldPlayer& p, FieldPlayer& d, core::Vec2T aim)
{
    const RamholdState hit = HitState(d, p);
    const bool hitting = IsHit(hit);
    // A pair that is almost standing still is left alone unless there is a shed hit.
    if (!((p.speed > kMovingSpeed || d.speed > kMovingSpeed || hitting) && IsEngageable(d)))
        return;
    const float reach = EngageReach() + kOptionReach;
    const core::Angle h = EntityAngleTo(d, p);
    const bool pass = EngagementOf(p).blockMode == BlockMode::PassBlock;
    // The defender must be heading for the blocker, within 45 degrees on a pass block and 90
    // otherwise.
    const bool near = DistanceSquared(p, d) < reach * reach &&
                      core::AngleDistance(d.request.direction, h) < Degrees(pass ? 45.0f : 90.0f);
    // A defender who asks for little speed qualifies without being near; the start request below
    // still carries the reach.
    if (!near && !(d.request.speed < 0.46f))
        return;
    const bool second = SecondHolds(p, d, h);
    const core::Angle look = (p.heading + PlayerLookValue(p, 0)) & core::kAngleMask;
    // h points from the defender to the blocker, so the half turn gives the direction to the
    // defender, and the mask wraps the sum. The blocker may look up to 120 degrees away from it.
    if (core::AngleDistance((h + core::kHalfTurn) & core::kAngleMask, look) > Degrees(120) ||
        !IsPathClear(p, d, nullptr))
        return;
    // The kinds below compare power, shed and advantage, so this has to come before the list is
    // built.
    ResolveBlockContest(aim, CountPassRushers(), CountStayInPassBlockers(), p, d);
    const EngagementKinds list = PassProtectionKinds(p, d, hit, second);
    for (size_t i = 0; i < list.count; ++i) {
        if (!TryKind(p, d, list.kinds[i], kOptionTolerance, kOptionReach, reach))
            continue;
        // The shed kinds 149 and 146 link the pair as LinkedA, the ordinary ones as LinkedB, a
        // state from which TryBlockFinish can still act.
        const bool clear = list.kinds[i] == 149 || list.kinds[i] == 146;
        LinkBoth(p, d, clear ? EngagementState::LinkedA : EngagementState::LinkedB);
        // The hit is spent only once a move has started, so a failed try leaves it for a later
        // call.
        if (hitting)
            RamholdConsume(d);
        return;
    }
}

/// Plays the settle and break animations on a pair whose block fell apart with no outcome move.
void FallApart(FieldPlayer& p, FieldPlayer& d)
{
    for (FieldPlayer* player : {&p, &d}) {
        const anim::AnimTracks tracks{player->tracks.data(), player->tracks.size()};
        if (anim::AnimLayersPendingAnim(player->layers) != kAnimSettle)
            anim::AnimLayersPlay(player->layers, player->trackList, tracks, kAnimSettle, 1.0f, 0);
        PlayerPlayAnimWith(*player, kAnimBreak, kAnimBreakVariant);
    }
    // The link is held on both men and has to be cut from both ends.
    PlayerUnlinkPartner(p, d);
    PlayerUnlinkPartner(d, p);
    // Makes UpdateEngagedBlocks resolve the contest anew if it finds this blocker engaged again.
    EngagementOf(p).contactStarted = 1;
}

/// The player that the big-hit table pairs with this one; null for none.
FieldPlayer* RamholdPartnerOf(const FieldPlayer& player)
{
    const RamholdBlock* block = RamholdBlockState();
    // The table is indexed by team and player, so a player outside its bounds is turned away
    // before the lookup.
    if (block == nullptr || player.team > 1 || player.index >= kPlayersPerSide)
        return nullptr;
    return AsPlayer(EntityFromHandle(block->entries[player.team][player.index].partner));
}

// Through the steer request, which is what the motion code reads: the pair pushes on its push angle and keeps its
// spacing instead of stopping where it met. The locked stance lets the hold mode keep the engagement move that the
// contest started on the pair, which its own locomotion clip would otherwise replace at once.
void SetLockedRequest(FieldPlayer& player)
{
    player.previous.stanceClass = kStanceLockedPair;
    const BlockEngagement& work = EngagementOf(player);
    RequestSteer(player, kRequestModeLocked, static_cast<int32_t>(work.pushAngle),
                 static_cast<int32_t>(work.engageFacing), work.advantage);
}

float PenaltyChance(const FieldPlayer& p)
{
    const bool pass = EngagementOf(p).blockMode == BlockMode::PassBlock;
    // A block rating of 204 gives k = 0.2. On a pass block at clock 60 the chance is 0.2 * 60 /
    // 120 * 0.4 = 0.04; from 120 on it jumps to the full 0.2.
    const float k = 1.0f - RatingOf(p, pass ? Rating::PassBlock : Rating::RunBlock) / 255.0f;
    const auto clock = static_cast<float>(BlockClock());
    const float span = pass ? 120.0f : 60.0f;
    return clock < span ? k * clock / span * 0.4f : k;
}

}  // namespace

void DecideBlockSheds()
{
    if (PlayTypeOffenseIs21() || ScrimState() != 0 || IsBallNotLive())
        return;
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* p = PlayerRecordAt(offence, index);
        if (p == nullptr || BallHeldBy(p) != nullptr || ScriptHasCommand31Before19(p))
            continue;
        const EngagementState state = PlayerEngagementState(*p);
        // Engaged blockers are included, so a standing block can be shed too; the linked states
        // are left out because a move is already under way.
        if (state != EngagementState::Assigned && state != EngagementState::SecondLevel &&
            state != EngagementState::Engaged)
            continue;
        if (FieldPlayer* d = EngagementPartner(*p))
            ShedStep(*p, *d);
    }
}

void StartBlockEngagements()
{
    core::Vec2T aim{};
    float aimX = 0.0f;
    BlockAimPoint(aim, aimX);
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* p = PlayerRecordAt(offence, index);
        // Linked and engaged blockers fail the state test, so a move already running is not
        // started over.
        if (p == nullptr || BallHeldBy(p) != nullptr || !InBlockingState(*p))
            continue;
        if (FieldPlayer* d = EngagementPartner(*p))
            PassProtectionStart(*p, *d, aim);
    }
}

namespace {

/// The drive start of one blocker against his man; true when an interaction started.
bool DriveStart(FieldPlayer& p, FieldPlayer& d, core::Vec2T aim)
{
    const float reach = EngageReach() + kOptionReach;
    const core::Angle f = core::AngleDistance(p.heading, d.heading);
    const core::Angle h = EntityAngleTo(d, p);
    const RamholdState hit = HitState(d, p);
    const bool hitting = IsHit(hit);
    // The blocker needs 0.46 of top speed, a speed of about 0.082, while the pass-protection start
    // asks only for some movement or a hit.
    if (!(DistanceSquared(p, d) < reach * reach && SpeedFraction(p) >= 0.46f && IsEngageable(d)))
        return false;
    const bool second = SecondHolds(p, d, h);
    // 12.25 is 3.5 squared; a shed hit lifts this distance limit but not the reach test above.
    if (!((DistanceSquared(p, d) < 12.25f || hitting) && IsPathClear(p, d, nullptr)))
        return false;
    ResolveBlockContest(aim, CountPassRushers(), CountStayInPassBlockers(), p, d);
    const BlockEngagement& pw = EngagementOf(p);
    const BlockEngagement& dw = EngagementOf(d);
    EngagementKinds list;
    if (BlockClock() > 45) {
        if (pw.shedScore > dw.shedScore) {
            // Half the plain score difference, not a percentage: 80 points ahead give 40 of 150,
            // doubled to 80 for a fast blocker.
            int32_t m = hit == RamholdState::ShedFails ? 150 : static_cast<int32_t>((pw.shedScore - dw.shedScore) / 2);
            if (SpeedFraction(p) >= 0.8f)
                m *= 2;
            // The range draw comes first; the rare carrier chance draws only when the facings do not decide.
            const FieldEntity* carrier = CurrentBallHolder();
            if (Draw150Below(m) && (f > Degrees(85) || (carrier != nullptr && DistanceSquared(p, *carrier) < 15.0f &&
                                                        core::RandomUnit(core::RandomStream::Game) < 0.01f)))
                list.Add(168);
        } else {
            int32_t m = static_cast<int32_t>((dw.shedScore - pw.shedScore) / 2);
            if (CurrentPlayKind() == PlayKind::Punt && ScrimState() == 0)
                m >>= 4;
            // The facing is tested first here, so no draw is taken when the headings lie within 85
            // degrees, whereas the branch above draws first. Swapping either order changes the
            // random sequence of the game.
            if (f > Degrees(85) && Draw150Below(hit == RamholdState::ShedWins ? 150 : m))
                list.Add(173);
        }
    }
    float tolerance = kOptionTolerance;
    // After a shed hit neither 169 nor 170 is offered, so only a shed kind can start and the list
    // may stay empty.
    if (pw.powerScore >= dw.powerScore && !hitting) {
        list.Add(169);
    } else if (!hitting) {
        if (second) {
            list.Add(170);
        } else if (std::fabs(d.position.x) < ScrimBallSpot().x + 6.0f && d.position.y <= ScrimBallSpot().y) {
            list.Add(169);
            tolerance = 120.0f;
        }
    }
    for (size_t i = 0; i < list.count; ++i) {
        // The wider tolerance applies to 169 alone; a shed kind in the same list keeps 45 degrees.
        const float optionTolerance = list.kinds[i] == 169 ? tolerance : kOptionTolerance;
        if (!TryKind(p, d, list.kinds[i], optionTolerance, kOptionReach, reach))
            continue;
        LinkBoth(p, d, EngagementState::LinkedA);
        if (hitting)
            RamholdConsume(d);
        return true;
    }
    return false;
}

}  // namespace

// With a player given, only he is tried and the loop ends after one pass; null goes through the
// whole offence. True when at least one move started.
bool StartDriveEngagements(FieldPlayer* player)
{
    core::Vec2T aim{};
    float aimX = 0.0f;
    BlockAimPoint(aim, aimX);
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    bool started = false;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* p = player != nullptr ? player : PlayerRecordAt(offence, index);
        if (p != nullptr && DriveEligible(p) && CurrentBallHolder() != p && InBlockingState(*p)) {
            if (FieldPlayer* d = EngagementPartner(*p))
                started = DriveStart(*p, *d, aim) || started;
        }
        if (player != nullptr)
            break;
    }
    return started;
}

// Takes each engaged pair through the contest and a possible break, then an outcome move, then a
// finished animation, and last the locked steering. contactStarted gates the contest: it is
// cleared on use and set again unless a move started, so after a move the next call skips the
// contest and re-arms it.
void UpdateEngagedBlocks()
{
    core::Vec2T aim{};
    float aimX = 0.0f;
    BlockAimPoint(aim, aimX);
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* p = PlayerRecordAt(offence, index);
        if (p == nullptr || PlayerEngagementState(*p) != EngagementState::Engaged)
            continue;
        FieldPlayer* d = EngagementPartner(*p);
        if (d == nullptr)
            continue;
        BlockEngagement& pw = EngagementOf(*p);
        bool moved = false;
        if (pw.contactStarted != 0) {
            pw.contactStarted = 0;
            ResolveBlockContest(aim, CountPassRushers(), CountStayInPassBlockers(), *p, *d);
            if (IsEngageable(*d)) {
                // A successful break has already linked the pair in a release, so no outcome move
                // or locked request may be laid over it.
                if (TryBreakEngagement(*d, *p))
                    continue;
                moved = StartOutcomeMove(0.0f, *d, *p);
            }
        }
        // If the try above started a move, it has cleared both done flags and this block is
        // skipped. Force 1 may replace a pending engagement move, which force 0 refuses.
        if (((p->flags | d->flags) & kPlayerAnimDone) != 0) {
            const bool started = IsEngageable(*d) && StartOutcomeMove(1.0f, *d, *p);
            moved = moved || started;
            if (!started)
                FallApart(*p, *d);
        }
        const bool lockedMove = IsEngagementMoveId(anim::AnimLayersPendingAnim(p->layers)) ||
                                core::AngleDistance(p->heading, d->heading) < Degrees(135);
        // The states are read again because the steps above may have unlinked the pair.
        if (lockedMove && PlayerEngagementState(*p) == EngagementState::Engaged &&
            PlayerEngagementState(*d) == EngagementState::Engaged) {
            SetLockedRequest(*p);
            SetLockedRequest(*d);
        }
        if (!moved)
            pw.contactStarted = 1;
    }
}

bool StartOutcomeMove(float force, FieldPlayer& defender, FieldPlayer& blocker)
{
    if (force == 0.0f && IsEngagementMoveId(anim::AnimLayersPendingAnim(blocker.layers)))
        return false;
    // Takes the first move whose preview succeeds. Links, outcomes and flags are written only
    // after that, so when no move fits they stay as they were.
    for (const EngagementMove& move : BlockOutcomeMoves(blocker, defender)) {
        InteractionRequest request;
        InteractionRequestInit(request);
        request.initiator = blocker.Handle();
        request.participants[0] = defender.Handle();
        request.classId = move.id;
        request.mayMirror = 1;
        request.mirrored = static_cast<uint8_t>(move.flag);
        InteractionOption option;
        InteractionOptionInit(option);
        option.angleTolerance = move.angle;
        // Despite its name, duration acts as a distance here: it is the spot tolerance and widens
        // the reach by the same amount.
        option.spotTolerance = move.duration;
        InteractionAddOption(request, option);
        request.reach = ShedReach() + move.duration;
        InteractionAction blockerAction;
        InteractionAction defenderAction;
        if (!InteractionPreview(request, blockerAction, defenderAction))
            continue;
        PlayerLinkPartner(blocker, defender);
        PlayerLinkPartner(defender, blocker);
        EngagementOf(blocker).outcome = blockerAction;
        EngagementOf(defender).outcome = defenderAction;
        SetLockedRequest(blocker);
        SetLockedRequest(defender);
        InteractionSetPendingAction(blocker, blockerAction, request.mirrored != 0);
        InteractionSetPendingAction(defender, defenderAction, request.mirrored != 0);
        // Without this the next UpdateEngagedBlocks would take the new move for a finished one.
        blocker.flags &= ~kPlayerAnimDone;
        defender.flags &= ~kPlayerAnimDone;
        return true;
    }
    return false;
}

bool BreakRoll(const FieldPlayer& blocker, const FieldPlayer& defender)
{
    // True means a break is to be tried, whichever man is ahead. A blocker with 120 against 90
    // gets 25 of 150.
    const float e = EngagementOf(blocker).shedScore;
    const float d = EngagementOf(defender).shedScore;
    if (e > d)
        return Draw150Below(WholeShare(e, d));
    // A defender with 200 against 100 gets 50. Against a lineman that falls to 3 on a pass block
    // and 12 on a run block; positions 1 and 2 leave 12 and 25. The punt case replaces these
    // shifts with its own.
    int32_t m = WholeShare(d, e);
    const bool pass = EngagementOf(blocker).blockMode == BlockMode::PassBlock;
    const uint8_t position = blocker.playingPosition;
    if (CurrentPlayKind() == PlayKind::Punt && ScrimState() == 0)
        m >>= 4;
    else if (position == 1 || position == 2)
        m >>= pass ? 2 : 1;
    else if ((position >= 4 && position <= 9) || position == static_cast<uint8_t>(PositionCode::LS))
        m >>= pass ? 4 : 2;
    return Draw150Below(m);
}

// Tries to end an engaged block with a release move, chosen by who leads on shed score, by how
// much, and whether the clock has reached 60. True only when a move started and linked the pair; a
// penalty roll may have been made even when it returns false.
bool TryBreakEngagement(FieldPlayer& defender, FieldPlayer& blocker)
{
    const BlockEngagement& pw = EngagementOf(blocker);
    const float d = EngagementOf(defender).shedScore;
    const float e = pw.shedScore;
    const uint32_t clock = BlockClock();
    const bool pass = pw.blockMode == BlockMode::PassBlock;
    const float shedReach = ShedReach() + kOptionReach;
    const float engageReach = EngageReach() + kOptionReach;
    // This value cannot be negative, so passing it to TryKind fixes the side; the calls without it
    // leave the side to the initiator's handedness.
    uint8_t mirror = PendingMoveMirror(blocker);
    bool started = false;
    if (!BreakRoll(blocker, defender)) {
        // Even without a break there is a small penalty chance: on a pass block at clock 60 it is
        // 60 / 120 * 0.014 = 0.007, and from 120 on 0.035. A release is tried only when that roll
        // succeeds.
        const float chance = pass ? (clock > 119 ? 0.035f : static_cast<float>(clock) / 120.0f * 0.014f)
                                  : (clock > 59 ? 0.035f : static_cast<float>(clock) / 60.0f * 0.014f);
        if (!BlockPenaltyRoll(blocker, chance))
            return false;
        started =
            TryKind(blocker, defender, PlainReleaseAnim(pw.moveId), kOptionTolerance, kOptionReach, shedReach, mirror);
    } else if (e > d + 75.0f) {
        if (clock > 59) {
            started = TryKind(blocker, defender, PlainReleaseAnim(pw.moveId), kOptionTolerance, kOptionReach, shedReach,
                              mirror);
            if (started) {
                AddPlayerFatigue(defender, FatigueEvent::Engage);
                BlockPenaltyRoll(blocker, PenaltyChance(blocker));
            }
        } else {
            started = TryKind(blocker, defender, RunHoleKind(blocker), kOptionTolerance, kOptionReach, engageReach);
        }
    } else if (d > e + 100.0f) {
        // The defender needs a lead of more than 100 points for his clear win, the blocker above
        // only more than 75.
        if (clock > 59) {
            started = TryKind(blocker, defender, TurnReleaseAnim(defender, mirror, pw.moveId), kOptionTolerance,
                              kOptionReach, shedReach, mirror);
            if (started)
                AddPlayerFatigue(blocker, FatigueEvent::Engage);
        } else {
            // 250 is tried only if 147 does not start.
            started = TryKind(blocker, defender, 147, kOptionTolerance, kOptionReach, engageReach) ||
                      TryKind(blocker, defender, 250, kOptionTolerance, kOptionReach, engageReach);
        }
    } else {
        // Here the roll comes before the move and its result is not used, so it is made even when
        // no move starts afterwards.
        if (e > d)
            BlockPenaltyRoll(blocker, PenaltyChance(blocker));
        if (clock < 60 && e > d)
            started = TryKind(blocker, defender, RunHoleKind(blocker), kOptionTolerance, kOptionReach, engageReach);
        else if (clock < 60 && e < d)
            started = TryKind(blocker, defender, 147, kOptionTolerance, kOptionReach, engageReach) ||
                      TryKind(blocker, defender, 250, kOptionTolerance, kOptionReach, engageReach);
        else
            started = TryKind(blocker, defender, ThirdReleaseAnim(pw.moveId), kOptionTolerance, kOptionReach, shedReach,
                              mirror);
    }
    if (started)
        LinkBoth(blocker, defender, EngagementState::LinkedA);
    return started;
}

// Outside the run class two scrimmage flags decide alone. On a run, positions up to 2 and the null
// query qualify from clock 26, the others not before 121.
bool DriveEligible(const FieldPlayer* player)
{
    if (!PlanCacheRunClass())
        return ScrimFlag(14) || ScrimFlag(1);
    const uint32_t clock = BlockClock();
    if (player == nullptr)
        return clock >= 26;
    if (player->playingPosition <= 2)
        return clock > 25;
    return clock >= 121;
}

int32_t CountStayInPassBlockers()
{
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    int32_t count = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(offence, index);
        // Only the first command is looked at, so a player with a pass block later in his script
        // counts only if he is already engaged.
        if (player != nullptr && (player->script[0].Opcode() == kPassBlockCommand || IsPlayerEngaged(player)))
            ++count;
    }
    return count;
}

// Gives 1 or 2 for the side of the hole and 0 for none. With the hole at x = 2, a player at 4 gets
// 2, one at 1 or exactly at 2 gets 1, and one at 6 is more than 3 away and gets 0. He must also
// face within 45 degrees of the quarter turn.
int32_t RunHoleSide(const FieldPlayer& player)
{
    if (!PlanCacheRunClass() || PlayTypeOffenseIs19())
        return 0;
    const float holeX = PlayInfoRunHoleX();
    if (std::fabs(player.position.x - holeX) > 3.0f ||
        core::AngleDistance(player.heading, core::kQuarterTurn) > Degrees(45))
        return 0;
    return player.position.x > holeX ? 2 : 1;
}

// Gives a block that outlasts the play a closing move. The pair ends as LinkedA, which the state
// test here refuses, so the finish is not started twice.
bool TryBlockFinish(FieldPlayer& player)
{
    const PlayPhase phase = CurrentPlayPhase();
    if (phase != PlayPhase::PostPlay && phase != PlayPhase::GameEnd)
        return false;
    const EngagementState state = PlayerEngagementState(player);
    if (player.kind != EntityKind::Player || anim::AnimLayersPendingAnim(player.layers) == kFinishKind ||
        (state != EngagementState::Engaged && state != EngagementState::LinkedB))
        return false;
    FieldPlayer* partner = EngagementPartner(player);
    if (partner == nullptr || !IsEngageable(*partner))
        return false;
    if (!TryKind(player, *partner, kFinishKind, kOptionTolerance, kFinishReach, SpinReach() + kFinishReach))
        return false;
    LinkBoth(player, *partner, EngagementState::LinkedA);
    return true;
}

// Tries a drive move between two given players whatever their present pairing.
// StartDriveEngagements reads state and partner from the players themselves, so the pairing is
// written into them first and put back if nothing starts.
bool ForceDriveEngagement(FieldPlayer& player, FieldPlayer& opponent)
{
    const int32_t ownState = player.engagement.state;
    const EntityHandle ownPartner = player.engagement.opponent;
    const int32_t otherState = opponent.engagement.state;
    const EntityHandle otherPartner = opponent.engagement.opponent;
    SetEngagementState(player, EngagementState::Assigned);
    player.engagement.opponent = opponent.Handle();
    SetEngagementState(opponent, EngagementState::HasBlocker);
    opponent.engagement.opponent = player.Handle();
    const auto restore = [&] {
        player.engagement.state = ownState;
        player.engagement.opponent = ownPartner;
        opponent.engagement.state = otherState;
        opponent.engagement.opponent = otherPartner;
    };
    // The drive start treats its player as the blocker, so for a defender the man paired with him
    // in the big-hit table is used instead.
    FieldPlayer* candidate = player.team == ScrimOffenseSide() ? &player : RamholdPartnerOf(player);
    if (candidate == nullptr || !StartDriveEngagements(candidate)) {
        restore();
        return false;
    }
    // The pair is now taken, so other players still assigned to either man are released from a
    // partner they can no longer have. Those in other states, such as Engaged, are left alone.
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer* other = PlayerRecordAt(side, index);
            if (other == nullptr || other == &player || other == &opponent)
                continue;
            const EngagementState state = PlayerEngagementState(*other);
            const bool pointsAtPair =
                other->engagement.opponent == player.Handle() || other->engagement.opponent == opponent.Handle();
            if ((state == EngagementState::Assigned || state == EngagementState::HasBlocker) && pointsAtPair) {
                SetEngagementState(*other, EngagementState::Released);
                other->engagement.opponent = kNoEntity;
            }
        }
    }
    return true;
}

}  // namespace match
