/*
 * Decides the contest between a blocker and a defender and picks the moves and animations that
 * follow. ComputeContestScores gives each of them a power, a position and a shed score;
 * ResolveBlockContest turns these into facings, a push angle and relative margins kept in both
 * players' engagements. BlockOutcomeMoves reads those engagements, so it has to run after the
 * contest is resolved. The release functions map a move to an animation and look for the release
 * event in one that is playing. The random terms come from the game stream, so the order and
 * number of draws affect later results.
 */
#include "match/engine/blocking/block_contest.h"

#include "anim/layers.h"
#include "anim/script.h"
#include "anim/tracks.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/player_ratings.h"
#include "match/setup/custom_ai.h"
#include "match/world/ball/ball.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

constexpr float kBlockTermScale = 2.5f;
constexpr float kRandomShare = 0.33f;
constexpr float kExtraBlockerShare = 0.08f;
constexpr int32_t kPlayTypeSpecial = 21;
constexpr float kMovingBlockerSpeed = 0.08152846f;
constexpr uint32_t kErosionClockCap = 200;
constexpr uint32_t kSpecialClockCap = 300;
constexpr core::Angle kSteerTowardLimit = 0xAAAAA;  ///< 15 degrees
constexpr float kNearLine = 1.5f;
constexpr core::Angle kFacingsApart = 0x671C71;  ///< 145 degrees
constexpr float kPassOutcomeMargin = 0.06f;
constexpr float kRunOutcomeMargin = 0.175f;
constexpr uint8_t kRunWithBallCommand = 1;
constexpr uint8_t kCarryPathCommand = 67;
constexpr int32_t kBallStateToss = 3;
constexpr float kLeadTicks = 5.0f;

float RatingValue(const FieldPlayer& player, Rating rating)
{
    return static_cast<float>(player.RatingOf(rating));
}

/// A random term of a score: an integer in [0, score x 0.33).
float RandomTerm(float score)
{
    // A score too small for a range still takes its draw (which gives 0), so that the draws keep their count.
    const auto n = static_cast<int32_t>(score * kRandomShare);
    return static_cast<float>(core::RandomInRange(core::RandomStream::Game, std::max(n, 0)));
}

// Three draws in a fixed order, each sized by its own score: a score of 310 gives a range of 102
// and so adds 0 to 101.
void AddRandomTerms(ContestScores& scores)
{
    scores.power += RandomTerm(scores.power);
    scores.position += RandomTerm(scores.position);
    scores.shed += RandomTerm(scores.shed);
}

void Scale(ContestScores& scores, float factor)
{
    scores.power *= factor;
    scores.position *= factor;
    scores.shed *= factor;
}

// Each call advances the game stream, so a call added, dropped or moved changes the draws that
// come after it.
float Unit()
{
    return core::RandomUnit(core::RandomStream::Game);
}

// The block rating dominates because it is scaled by 2.5 and cut to a whole number: 75 becomes
// 187. With strength 80, awareness 70, agility 60 and weight 300, power is 80 + 70 + 187 + 150 =
// 487, position 327 and shed 367.
ContestScores BlockerBase(const FieldPlayer& blocker)
{
    const bool passBlock = EngagementOf(blocker).blockMode == BlockMode::PassBlock;
    const float rating = RatingValue(blocker, passBlock ? Rating::PassBlock : Rating::RunBlock);
    const auto blockTerm = static_cast<float>(static_cast<int32_t>(rating * kBlockTermScale));
    const float strength = RatingValue(blocker, Rating::Strength);
    const float awareness = RatingValue(blocker, Rating::Awareness);
    const float agility = RatingValue(blocker, Rating::Agility);
    return {strength + awareness + blockTerm + 0.5f * blocker.weight,
            awareness + blockTerm + 0.5f * agility + 0.5f * strength,
            strength + awareness + blockTerm + 0.5f * agility};
}

// There is no scaled rating here, so the sums come out lower than a blocker's. Strength 80,
// awareness 70, agility 60, tackle 90, speed 70 and weight 260 give power 400, position 245 and
// shed 290.
ContestScores DefenderBase(const FieldPlayer& defender)
{
    const float strength = RatingValue(defender, Rating::Strength);
    const float awareness = RatingValue(defender, Rating::Awareness);
    const float agility = RatingValue(defender, Rating::Agility);
    const float tackle = RatingValue(defender, Rating::Tackle);
    const float speed = RatingValue(defender, Rating::Speed);
    return {0.5f * tackle + 1.5f * awareness + 1.5f * strength + 0.5f * defender.weight,
            agility + awareness + strength + 0.5f * speed, 1.5f * awareness + 0.5f * tackle + agility + strength};
}

/// The pass-block erosion of the blocker's scores as the play goes on.
void PassBlockErosion(ContestScores& blocker, ContestScores& defender, const FieldPlayer& defenderPlayer)
{
    defender.shed += Unit() * 0.05f * defender.shed;
    // Grows with the block clock up to its cap: 0.475 at 100 and 0.95 from 200 on. The defender's
    // side then scales it through the skill setting.
    const float t = static_cast<float>(std::min(BlockClock(), kErosionClockCap)) * 0.005f * 0.95f;
    const float n = SkillScaleContest(defenderPlayer.team, t);
    // Each loss is a random share of the score, at most n for power and position and a fifth of n
    // for shed.
    blocker.power -= Unit() * n * blocker.power;
    blocker.position -= Unit() * n * blocker.position;
    blocker.shed -= Unit() * n * 0.2f * blocker.shed;
}

/// The moving blocker's push and the special play's fading blocks.
void MovingBlockerTerms(ContestScores& blocker, const FieldPlayer& blockerPlayer, bool passBlock)
{
    // A blocker above this speed gains up to 15 percent of his power and shed; a slower one takes
    // neither draw.
    if (blockerPlayer.speed > kMovingBlockerSpeed) {
        blocker.power += Unit() * 0.15f * blocker.power;
        blocker.shed += Unit() * 0.15f * blocker.shed;
    }
    if (passBlock && PlayTypeOffenseIs21()) {
        const float t = static_cast<float>(std::min(BlockClock(), kSpecialClockCap)) / 300.0f * 0.45f;
        blocker.power -= Unit() * t;
        blocker.position -= Unit() * t;
        blocker.shed -= Unit() * t;
    }
}

void ControllerTerms(ContestScores& blocker, ContestScores& defender, const FieldPlayer& blockerPlayer,
                     const FieldPlayer& defenderPlayer, bool passBlock)
{
    (void)blocker;
    // A defending side without a controller gains 10 percent power. Against a run block by a side
    // that has one, the play history adds more: a factor of 0.4 gives adapt 0.1, so power 400
    // becomes 440 and then 484.
    if (PctlSideController(defenderPlayer.team) == kNoSideController) {
        defender.power *= 1.1f;
        if (!passBlock && PctlSideController(blockerPlayer.team) != kNoSideController) {
            const PlayHistory* history = GetPlayHistory();
            const float adapt = history != nullptr ? history->CpuAdaptFactor() * 0.25f : 0.0f;
            defender.power += adapt * defender.power;
            defender.position += adapt * defender.position;
            defender.shed += adapt * defender.shed;
        }
        return;
    }
    // Past this point the defender's side has a controller, but only the player being steered by
    // his user earns a bonus.
    const bool steered = defenderPlayer.controller != kNoController && (defenderPlayer.flags & kPlayerUserSteered) != 0;
    if (!steered)
        return;
    // Steering within 15 degrees of the blocker counts as driving into him and raises power; any
    // other direction raises position.
    const core::Angle toBlocker = EntityAngleTo(defenderPlayer, blockerPlayer);
    if (core::AngleDistance(toBlocker, defenderPlayer.request.direction) < kSteerTowardLimit)
        defender.power *= 1.1f;
    else
        defender.position *= 1.1f;
}

// The biases stand in the order power, position, shed. They multiply, so a bias of 0 wipes out
// whatever was gathered before.
void ApplyBiases(ContestScores& scores, const FieldPlayer& player)
{
    const BlockEngagement& work = EngagementOf(player);
    scores.power *= work.biases[0];
    scores.position *= work.biases[1];
    scores.shed *= work.biases[2];
}

// The skill function changes a plain array in place, so the scores are copied out and back in the
// same order.
void Jitter(ContestScores& scores, int32_t side, int32_t kind)
{
    float record[3] = {scores.power, scores.position, scores.shed};
    SkillJitterContest(side, record, kind);
    scores = {record[0], record[1], record[2]};
}

void CustomSliders(ContestScores& scores, int32_t side)
{
    BlockingFactors factors;
    factors.factors = {scores.power, scores.position, scores.shed};
    CustomAiBlocking(side, factors);
    scores = {factors.factors[0], factors.factors[1], factors.factors[2]};
}

// Puts the finished scores where ResolveBlockContest and BlockOutcomeMoves read them.
void Store(FieldPlayer& player, const ContestScores& scores)
{
    BlockEngagement& work = EngagementOf(player);
    work.powerScore = scores.power;
    work.positionScore = scores.position;
    work.shedScore = scores.shed;
}

/// A relative margin; 0 when the winner's score is 0 (a zero bias can make it so).
float Margin(float winner, float loser)
{
    // Measured against the winner: 400 against 300 gives 0.25.
    return winner != 0.0f ? (winner - loser) / winner : 0.0f;
}

// The outcome table: [kind][direction][outcome], each a list ended by the terminator. Angles are in degrees.
struct MoveSpec {
    uint16_t id;
    float duration;
    int32_t degrees;
    uint32_t flag;
};
// Ends a list that is shorter than its four places. A list therefore holds at most three moves,
// and BlockOutcomeMoves stops counting here.
constexpr MoveSpec kEnd = {kEngagementMoveEnd, 0, 0, 0};
using MoveList = std::array<MoveSpec, 4>;
// The indexes are those BlockOutcomeMoves works out. Kind is 1 for a pass block; direction is 0
// when the two face each other closely enough, otherwise 1 or 2 by the side of the turn; outcome 1
// is a clear power win for the blocker, 2 a clear win for the defender, 3 and 4 his partial wins
// by side, and 0 the rest.
constexpr std::array<std::array<std::array<MoveList, 5>, 3>, 2> kOutcomes = {{
    // other (run and third) blocks
    {{
        {{{{{49, 0.5f, 25, 0}, kEnd}},
          {{{50, 0.4f, 25, 0}, kEnd}},
          {{{49, 0.4f, 25, 0}, {51, 0.4f, 25, 0}, kEnd}},
          {{{59, 0.8f, 25, 1}, {49, 0.4f, 25, 0}, kEnd}},
          {{{59, 0.8f, 25, 0}, {49, 0.4f, 25, 0}, kEnd}}}},
        {{{{{53, 0.8f, 35, 0}, {49, 0.4f, 35, 0}, kEnd}},
          {{{53, 0.8f, 35, 0}, {50, 0.4f, 35, 0}, {49, 0.5f, 45, 0}, kEnd}},
          {{{106, 0.5f, 55, 0}, {51, 0.5f, 50, 0}, {53, 0.8f, 35, 0}, kEnd}},
          {{{59, 0.8f, 35, 1}, {49, 0.5f, 45, 0}, kEnd}},
          {{{59, 0.8f, 25, 0}, {53, 0.8f, 35, 0}, {49, 0.5f, 45, 0}, kEnd}}}},
        {{{{{53, 0.8f, 35, 1}, {49, 0.4f, 35, 0}, kEnd}},
          {{{53, 0.8f, 35, 1}, {50, 0.4f, 35, 0}, {49, 0.5f, 45, 0}, kEnd}},
          {{{106, 0.5f, 55, 1}, {51, 0.5f, 50, 0}, {53, 0.8f, 35, 1}, kEnd}},
          {{{59, 0.8f, 35, 1}, {53, 0.8f, 35, 1}, {49, 0.5f, 45, 0}, kEnd}},
          {{{59, 0.8f, 25, 0}, {49, 0.5f, 45, 0}, kEnd}}}},
    }},
    // pass blocks
    {{
        {{{{{57, 0.4f, 25, 0}, {49, 0.4f, 25, 0}, kEnd}},
          {{{58, 0.4f, 25, 0}, {49, 0.4f, 25, 0}, kEnd}},
          {{{108, 0.4f, 30, 0}, kEnd}},
          {{{59, 0.8f, 25, 1}, {49, 0.4f, 25, 0}, kEnd}},
          {{{59, 0.8f, 25, 0}, {49, 0.4f, 25, 0}, kEnd}}}},
        {{{{{106, 0.5f, 35, 0}, {57, 0.4f, 35, 0}, {49, 0.4f, 35, 0}, kEnd}},
          {{{53, 0.8f, 35, 0}, {58, 0.4f, 35, 0}, {49, 0.4f, 35, 0}, kEnd}},
          {{{106, 0.5f, 45, 0}, {108, 0.5f, 50, 0}, kEnd}},
          {{{59, 0.8f, 35, 1}, {49, 0.5f, 45, 0}, kEnd}},
          {{{106, 0.4f, 25, 0}, {59, 0.8f, 25, 0}, {49, 0.5f, 45, 0}, kEnd}}}},
        {{{{{106, 0.5f, 35, 1}, {57, 0.4f, 35, 0}, {49, 0.4f, 35, 0}, kEnd}},
          {{{53, 0.8f, 35, 1}, {58, 0.4f, 35, 0}, {49, 0.4f, 35, 0}, kEnd}},
          {{{106, 0.5f, 55, 1}, {108, 0.5f, 50, 0}, {53, 0.8f, 35, 1}, kEnd}},
          {{{106, 0.4f, 25, 1}, {59, 0.8f, 35, 1}, {49, 0.5f, 45, 0}, kEnd}},
          {{{59, 0.8f, 25, 0}, {49, 0.5f, 45, 0}, kEnd}}}},
    }},
}};

// A full turn is 2^24 angle units, so a degree is 16777216 / 360 of them, and 25 degrees become
// 1165084.
constexpr float kUnitsPerDegree = 46603.38f;

/// The outcome lists as engagement moves, with their angles turned into binary angles once.
struct OutcomeTable {
    std::array<std::array<std::array<std::array<EngagementMove, 4>, 5>, 3>, 2> lists{};

    OutcomeTable()
    {
        for (size_t k = 0; k < kOutcomes.size(); ++k)
            for (size_t d = 0; d < kOutcomes[k].size(); ++d)
                for (size_t o = 0; o < kOutcomes[k][d].size(); ++o)
                    for (size_t m = 0; m < kOutcomes[k][d][o].size(); ++m) {
                        const MoveSpec& spec = kOutcomes[k][d][o][m];
                        lists[k][d][o][m] = {spec.id, spec.duration,
                                             static_cast<int32_t>(static_cast<float>(spec.degrees) * kUnitsPerDegree),
                                             spec.flag};
                    }
    }
};
// Built once before use and left unchanged, which lets BlockOutcomeMoves return spans straight
// into it.
const OutcomeTable kOutcomeTable;

/// Release animations by engagement move: plain, small turn, side 1, side 2 (mirror toggled for the first three
/// moves), third.
struct ReleaseRow {
    int32_t move;
    int16_t plain;
    int16_t smallTurn;
    int16_t side1;
    int16_t side2;
    int16_t third;
};
// Moves of the outcome table without a row here, such as 57, 58 and 108, get animation 0, as does
// a small turn with move 106.
constexpr std::array<ReleaseRow, 6> kReleaseRows = {{
    {49, 107, 198, 203, 203, 215},
    {50, 190, 196, 201, 201, 213},
    {51, 191, 197, 202, 202, 214},
    {53, 193, 199, 204, 210, 216},
    {59, 192, 195, 200, 206, 212},
    {106, 194, 0, 205, 211, 217},
}};
constexpr core::Angle kSmallTurn = 0x1C71C7;  ///< 40 degrees

const ReleaseRow* ReleaseRowOf(int32_t moveId)
{
    for (const ReleaseRow& row : kReleaseRows) {
        if (row.move == moveId)
            return &row;
    }
    return nullptr;
}

// These three lists hold the animations of the plain, turn and third columns of kReleaseRows.
// FindReleaseTrack tries them in this order, so the order decides which one counts when several
// play, and an animation added to the rows must be added here to be found.
constexpr std::array<uint16_t, 6> kPlainReleaseOrder = {190, 107, 192, 193, 194, 191};
constexpr std::array<uint16_t, 14> kTurnReleaseOrder = {198, 203, 196, 201, 195, 200, 206,
                                                        205, 211, 197, 202, 199, 204, 210};
constexpr std::array<uint16_t, 6> kThirdReleaseOrder = {215, 213, 212, 217, 214, 216};

constexpr int32_t kReleaseEventCode = 0xC001;

/// The event script of the player's active track of the animation; null when no track plays it.
const anim::AnimScript* ActiveScriptOf(FieldPlayer& player, uint16_t animId)
{
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    const uint16_t index = anim::AnimTrackFind(player.trackList, tracks, animId, 0);
    // The range test also covers an index past the player's tracks, which would otherwise be read
    // out of bounds.
    if (index == anim::kNoTrack || index >= player.tracks.size())
        return nullptr;
    return player.tracks[index].cursor.script;
}

template <size_t N>
bool InFamily(const std::array<uint16_t, N>& family, uint16_t id)
{
    return std::find(family.begin(), family.end(), id) != family.end();
}

}  // namespace

// Builds both records locally and stores them at the end. The random terms go in before the
// factors, so the factors scale them too, and the blocker's draws come before the defender's.
void ComputeContestScores(FieldPlayer& blocker, FieldPlayer& defender, int32_t rushers, int32_t blockers)
{
    const bool passBlock = EngagementOf(blocker).blockMode == BlockMode::PassBlock;
    ContestScores b = BlockerBase(blocker);
    AddRandomTerms(b);
    PositionContestFactor(b, blocker);
    ContestScores d = DefenderBase(defender);
    AddRandomTerms(d);
    PositionContestFactor(d, defender);
    TendencyContestFactor(d);
    PlayChangeContestFactor(b, d);
    const bool scramble = IsQuarterbackScramble();
    if (passBlock || !PlayTypeSideIs21()) {
        // One spare blocker brings nothing; each one beyond that adds 8 percent. Six blockers
        // against four rushers give 1.08, seven give 1.16. A scramble cancels the bonus.
        if (rushers < blockers - 1 && !scramble)
            Scale(b, 1.0f + kExtraBlockerShare * static_cast<float>(blockers - rushers - 1));
        if (passBlock && !ScrimFlag(0))
            PassBlockErosion(b, d, defender);
        else
            MovingBlockerTerms(b, blocker, passBlock);
    } else {
        const int32_t defending = ScrimSnapDefenseSide();
        // The bonus goes to whichever of the two plays for the side that defended at the snap,
        // whether he is blocking or being blocked.
        if (blocker.team == defending)
            Scale(b, 1.25f);
        else if (defender.team == defending)
            Scale(d, 1.25f);
        MovingBlockerTerms(b, blocker, passBlock);
    }
    ControllerTerms(b, d, blocker, defender, passBlock);
    if (passBlock) {
        const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
        // Once the ball holder has left the pocket or crosses the line, protection breaks down:
        // power of 400 against 300 becomes 200 against 600. Shed scores are left alone.
        if (holder != nullptr && ((holder->flags & kPlayerOutOfPocket) != 0 || CrossesLineAhead(*holder))) {
            b.power *= 0.5f;
            b.position *= 0.5f;
            d.power *= 2.0f;
            d.position *= 2.0f;
        }
    }
    ApplyBiases(b, blocker);
    ApplyBiases(d, defender);
    // The blocker's mode is the kind for both players, so both are jittered as the same sort of
    // contest.
    const auto kind = static_cast<int32_t>(EngagementOf(blocker).blockMode);
    Jitter(b, blocker.team, kind);
    Jitter(d, defender.team, kind);
    CustomSliders(b, blocker.team);
    // Comes after the other terms so that none of them alters the flat scores. On a side with a
    // controller, a player whose role pair is not listed is set to 1 throughout; a scramble spares
    // the defender from this but not the blocker.
    if (!PlayerRolePairListed(blocker) && PctlSideController(blocker.team) != kNoSideController)
        b = {1.0f, 1.0f, 1.0f};
    if (!scramble && !PlayerRolePairListed(defender) && PctlSideController(defender.team) != kNoSideController)
        d = {1.0f, 1.0f, 1.0f};
    Store(blocker, b);
    Store(defender, d);
}

void ResolveBlockContest(core::Vec2T aimPoint, int32_t rushers, int32_t blockers, FieldPlayer& blocker,
                         FieldPlayer& defender)
{
    // The direction from the defender to the aim point; the facings below are this angle or its
    // opposite.
    const core::Angle angle =
        core::AngleAtan2(aimPoint.y - defender.position.y, aimPoint.x - defender.position.x) & core::kAngleMask;
    ComputeContestScores(blocker, defender, rushers, blockers);
    BlockEngagement& b = EngagementOf(blocker);
    BlockEngagement& d = EngagementOf(defender);
    float margin = 0.0f;
    // A tie in position goes to the defender. The winner is faced away from the aim point and the
    // loser towards it.
    const bool blockerPosition = b.positionScore > d.positionScore;
    if (blockerPosition) {
        b.engageFacing = (angle + core::kHalfTurn) & core::kAngleMask;
        d.engageFacing = angle;
        margin = Margin(b.positionScore, d.positionScore);
    } else {
        d.engageFacing = (angle + core::kHalfTurn) & core::kAngleMask;
        b.engageFacing = angle;
        margin = Margin(d.positionScore, b.positionScore);
    }
    // Equal power goes to the player who lost the position, so a tie in power splits the contest
    // between them.
    const bool blockerPower = b.powerScore > d.powerScore || (b.powerScore == d.powerScore && !blockerPosition);
    float advantage = 0.0f;
    int32_t push = 0;
    // A player who wins both keeps the full margins; a split contest halves both. Power of 400
    // against 300 gives an advantage of 0.25, or 0.125 when the other player has the position.
    if (blockerPosition && blockerPower) {
        push = b.engageFacing;
        advantage = Margin(b.powerScore, d.powerScore);
    } else if (blockerPosition) {
        // The defender is stronger but out of position, so the push follows the direction he asks
        // for instead of the line to the aim point.
        push = defender.request.direction;
        advantage = Margin(d.powerScore, b.powerScore) * 0.5f;
        margin *= 0.5f;
    } else if (blockerPower) {
        push = b.engageFacing;
        advantage = Margin(b.powerScore, d.powerScore) * 0.5f;
        margin *= 0.5f;
    } else {
        push = angle;
        advantage = Margin(d.powerScore, b.powerScore);
    }
    // A pass blocker who wins on power near the ball spot's line, or beyond it, gets no advantage,
    // which leaves BlockOutcomeMoves at outcome 0 instead of 1.
    if (blockerPower && b.blockMode == BlockMode::PassBlock && ScrimBallSpot().y - blocker.position.y < kNearLine)
        advantage = 0.0f;
    // Both engagements get the same three values. The advantage is the stronger player's, so a
    // reader must compare the power scores to know whose it is.
    for (BlockEngagement* work : {&b, &d}) {
        work->advantage = advantage;
        work->positionMargin = margin;
        work->pushAngle = push;
    }
}

void BlockAimPoint(core::Vec2T& point, float& x)
{
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    const bool flag0 = ScrimFlag(0);
    // With the flag set or no run planned, the holder is the target, or the ball itself when
    // nobody holds it. The holder's position is led by five ticks only when the flag is set.
    if (flag0 || !PlanCacheRunClass()) {
        if (holder == nullptr) {
            core::Vec3T aim{};
            BallAimPoint(CurrentBall(), aim);
            point = {aim.x, aim.y};
        } else if (flag0) {
            point = EntityPredictPosition(*holder, kLeadTicks);
        } else {
            point = {holder->position.x, holder->position.y};
        }
        x = point.x;
        return;
    }
    const BallRecord* ball = CurrentBall();
    const bool toss = ball != nullptr && BallGetState(ball, nullptr) == kBallStateToss;
    // While the ball is being tossed nobody carries it yet, so its target stands in for the
    // runner.
    const FieldPlayer* runner = toss ? AsPlayer(CurrentBallTarget()) : holder;
    if (runner != nullptr) {
        // Only a runner whose first script slot holds one of the two carrying commands is
        // followed; otherwise the aim falls back to the planned hole.
        const uint8_t command = runner->script[0].Opcode();
        if (command == kRunWithBallCommand || command == kCarryPathCommand) {
            point = EntityPredictPosition(*runner, kLeadTicks);
            x = point.x;
            return;
        }
    }
    // One unit short of the ball spot in y, at the run's planned x.
    point = {PlayInfoRunHoleX(), ScrimBallSpot().y - 1.0f};
    x = point.x;
}

std::span<const EngagementMove> BlockOutcomeMoves(const FieldPlayer& blocker, const FieldPlayer& defender)
{
    const BlockEngagement& b = EngagementOf(blocker);
    const BlockEngagement& d = EngagementOf(defender);
    const bool pass = b.blockMode == BlockMode::PassBlock;
    // An advantage of 0.1 is decisive for a pass block but not for a run block.
    const float threshold = pass ? kPassOutcomeMargin : kRunOutcomeMargin;
    size_t direction = 0;
    // Facings more than 145 degrees apart count as head-on and keep direction 0; closer ones are
    // split by which side the blocker's heading lies on.
    if (core::AngleDistance(blocker.heading, defender.heading) <= kFacingsApart)
        direction = ((blocker.heading - defender.heading) & core::kAngleMask) > core::kHalfTurn ? 1 : 2;
    size_t outcome = 0;
    if (b.powerScore > d.powerScore) {
        outcome = b.advantage > threshold ? 1 : 0;
    } else if (d.advantage > threshold && d.positionScore > b.positionScore) {
        outcome = 2;
    } else if (d.advantage <= threshold && d.positionScore <= b.positionScore) {
        outcome = 0;
    } else {
        outcome = ((d.pushAngle - defender.heading) & core::kAngleMask) > core::kHalfTurn ? 4 : 3;
    }
    const auto& list = kOutcomeTable.lists[pass ? 1 : 0][direction][outcome];
    size_t count = 0;
    while (count < list.size() && list[count].id != kEngagementMoveEnd)
        ++count;
    // The terminator is left out of the span.
    return {list.data(), count};
}

int16_t PlainReleaseAnim(int32_t moveId)
{
    const ReleaseRow* row = ReleaseRowOf(moveId);
    return row != nullptr ? row->plain : 0;
}

int16_t TurnReleaseAnim(const FieldPlayer& player, uint8_t& mirrorFlag, int32_t moveId)
{
    const ReleaseRow* row = ReleaseRowOf(moveId);
    if (row == nullptr)
        return 0;
    const core::Angle turn = core::AngleDistance(player.request.direction, player.heading);
    if (turn < kSmallTurn)
        return row->smallTurn;
    // The distance has no sign, so it is added to the heading to see whether it lands on the
    // request. From 340 to 30 degrees the turn is 50, and 340 + 50 wraps to 30, so it is positive;
    // from 30 to 340 the sum is 80 and it is not.
    const bool turnsPositive =
        ((player.heading + turn) & core::kAngleMask) == (player.request.direction & core::kAngleMask);
    // A mirrored player swaps the sides: a positive turn is side 2 unmirrored and side 1 mirrored.
    const int32_t side = turnsPositive == (mirrorFlag == 0) ? 2 : 1;
    if (side == 1)
        return row->side1;
    // For these moves both side columns name the same animation, so flipping the caller's mirror
    // flag is what turns it the other way. The other moves have an animation of their own for side
    // 2.
    if (moveId == 49 || moveId == 50 || moveId == 51)
        mirrorFlag = mirrorFlag == 0 ? 1 : 0;
    return row->side2;
}

int16_t ThirdReleaseAnim(int32_t moveId)
{
    const ReleaseRow* row = ReleaseRowOf(moveId);
    return row != nullptr ? row->third : 0;
}

bool IsTurnReleaseAnim(int32_t id)
{
    // Accepts the 14 ids of kTurnReleaseOrder; 207 to 209 lie inside the range but are not in that
    // list.
    return id >= 195 && id <= 211 && !(id >= 207 && id <= 209);
}

bool FindReleaseTrack(FieldPlayer& player)
{
    // The pending animation only chooses the family; the script searched belongs to a member that
    // is already on a track. Without a pending release animation the answer is false.
    const uint16_t waiting = anim::AnimLayersPendingAnim(player.layers);
    const uint16_t* family = nullptr;
    size_t count = 0;
    if (InFamily(kPlainReleaseOrder, waiting)) {
        family = kPlainReleaseOrder.data();
        count = kPlainReleaseOrder.size();
    } else if (InFamily(kTurnReleaseOrder, waiting)) {
        family = kTurnReleaseOrder.data();
        count = kTurnReleaseOrder.size();
    } else if (InFamily(kThirdReleaseOrder, waiting)) {
        family = kThirdReleaseOrder.data();
        count = kThirdReleaseOrder.size();
    }
    if (family == nullptr)
        return false;
    // The first animation of the family that plays is the one whose script is searched.
    for (size_t i = 0; i < count; ++i) {
        const anim::AnimScript* script = ActiveScriptOf(player, family[i]);
        if (script == nullptr)
            continue;
        // A cursor of its own, so the search does not move the track's playback. The result stands
        // for this script alone: if it lacks the event, the rest of the family is not tried.
        anim::AnimCursor cursor;
        anim::AnimCursorInit(cursor, script);
        return anim::AnimEventSeek(cursor, script, kReleaseEventCode);
    }
    return false;
}

}  // namespace match
