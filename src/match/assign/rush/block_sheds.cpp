/*
 * Decides whether a rusher may try to shed his blocker, picks the move, rolls the contest and
 * turns the result into a pair animation. ShedAllowed is the gate, ShedMoveType gives a type from
 * 0 to 4, ShedContest rolls against the odds from ShedOddsOf, and ShedMoveAnims looks up the
 * animation by type, result and the blocker's own animation. Type 4 is the straight move; 0 and 1,
 * like 2 and 3, are the two sides of one move. The functions share no stored state here, but
 * several draw from the Game random stream, so an added or moved draw changes the results that
 * follow.
 */
#include "match/assign/rush/block_sheds.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/setup/custom_ai.h"
#include "match/steps/carrier/carrier_moves.h"
#include "match/world/ball/ball.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr core::Angle kFifteenDegrees = core::kFullTurn / 24;
constexpr core::Angle kNinetyDegrees = core::kQuarterTurn;
constexpr uint8_t kEngagedWithBlocker = 4;
constexpr uint8_t kEngagementLost = 6;
constexpr uint8_t kOpLooseEnd = 32;
constexpr uint8_t kStraightMove = 4;
constexpr uint16_t kListEnd = 0xFFFF;

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kEntityUserSteered) != 0;
}

core::Angle Toward(const FieldEntity& from, const FieldEntity& to)
{
    return core::AngleAtan2(to.position.y - from.position.y, to.position.x - from.position.x);
}

/// a lies within half a turn counter-clockwise of b.
bool CounterClockwiseOf(core::Angle a, core::Angle b)
{
    // Equal angles count as counter-clockwise, an exact half turn does not.
    return ((a - b) & core::kAngleMask) < core::kHalfTurn;
}

FieldPlayer* BlockerOf(const FieldPlayer& rusher)
{
    return AsPlayer(EntityFromHandle(rusher.engagement.opponent));
}

/// The quarterback holds the ball and runs command 1 on an offensive play of type 14.
bool QuarterbackRunsOnType14()
{
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    return PlayTypeOffenseIs14() && holder != nullptr && holder->playingPosition == 0 &&
           holder->script[0].Opcode() == 1;
}

bool PassPlayNow()
{
    // Once scrimmage flag 0 is set a planned pass no longer counts as one, and ShedContest then
    // rates the blocker by his run blocking.
    return PlanCachePass() && !ScrimFlag(0);
}

/// One shed-animation entry: the animation and whether it plays mirrored.
struct ShedAnim {
    uint16_t anim;
    bool mirror;
};
using ShedRow = std::array<std::array<ShedAnim, 3>, kShedMoveTypes>;

// Rows are move types 0 to 4; columns are won, lost with the big flag, and lost without it. In
// these tables the two lost columns differ only for the straight move, here 245 against 215.
constexpr ShedRow kOtherBlocker = {{{{{238, false}, {235, true}, {235, true}}},
                                    {{{238, true}, {235, false}, {235, false}}},
                                    {{{228, false}, {224, false}, {224, false}}},
                                    {{{228, true}, {224, true}, {224, true}}},
                                    {{{251, false}, {245, false}, {215, false}}}}};
constexpr ShedRow kBlocker50 = {{{{{237, false}, {235, true}, {235, true}}},
                                 {{{237, true}, {238, true}, {238, true}}},
                                 {{{228, false}, {224, false}, {224, false}}},
                                 {{{228, true}, {224, true}, {224, true}}},
                                 {{{249, false}, {243, false}, {213, false}}}}};
constexpr ShedRow kBlocker51 = {{{{{238, false}, {235, true}, {235, true}}},
                                 {{{238, true}, {235, false}, {235, false}}},
                                 {{{228, false}, {223, false}, {223, false}}},
                                 {{{228, true}, {223, true}, {223, true}}},
                                 {{{250, false}, {244, false}, {214, false}}}}};
// This table and the two after it mirror nothing: each side of a move has its own animation.
constexpr ShedRow kBlocker59 = {{{{{236, false}, {256, false}, {256, false}}},
                                 {{{239, false}, {233, false}, {233, false}}},
                                 {{{227, false}, {222, false}, {222, false}}},
                                 {{{231, false}, {254, false}, {254, false}}},
                                 {{{248, false}, {242, false}, {212, false}}}}};
constexpr ShedRow kBlocker53 = {{{{{262, false}, {260, false}, {260, false}}},
                                 {{{240, false}, {234, false}, {234, false}}},
                                 {{{229, false}, {225, false}, {225, false}}},
                                 {{{255, false}, {257, false}, {257, false}}},
                                 {{{252, false}, {246, false}, {216, false}}}}};
constexpr ShedRow kBlocker106 = {{{{{263, false}, {261, false}, {261, false}}},
                                  {{{241, false}, {235, false}, {235, false}}},
                                  {{{230, false}, {226, false}, {226, false}}},
                                  {{{259, false}, {258, false}, {258, false}}},
                                  {{{253, false}, {247, false}, {217, false}}}}};

const ShedRow& ShedTableFor(uint16_t blockerAnim)
{
    // Blocker animations 58 and 108 share the tables of 50 and 51; an animation not listed takes
    // the general table.
    switch (blockerAnim) {
    case 50:
    case 58:
        return kBlocker50;
    case 51:
    case 108:
        return kBlocker51;
    case 53:
        return kBlocker53;
    case 59:
        return kBlocker59;
    case 106:
        return kBlocker106;
    default:
        return kOtherBlocker;
    }
}

}  // namespace

// The fixed conditions come first and the random one last, so a rusher who is refused by them uses
// up no random number. Two calls in the same situation can still give different answers.
bool ShedAllowed(FieldPlayer& blocker, FieldPlayer& rusher)
{
    constexpr std::array<uint8_t, 18> kNoShed = {5, 10, 11, 15, 16, 17, 25, 26, 27, 34, 35, 36, 43, 60, 96, 97, 98, 99};
    const uint8_t op = rusher.script[0].Opcode();
    if (std::find(kNoShed.begin(), kNoShed.end(), op) != kNoShed.end())
        return false;
    // A rusher on command 32 may shed only when both he and the blocker are in the lost state.
    if (op == kOpLooseEnd &&
        !(rusher.engagement.state == kEngagementLost && blocker.engagement.state == kEngagementLost))
        return false;
    const int32_t state = rusher.engagement.state;
    // Only the defence sheds, only during the play, and only from the engaged or the lost state.
    const bool candidate = static_cast<int32_t>(rusher.team) == ScrimDefenseSide() &&
                           CurrentPlayPhase() == PlayPhase::DuringPlay &&
                           (state == kEngagedWithBlocker || state == kEngagementLost);
    if (!candidate)
        return false;
    const int16_t moveType = EngagementOf(rusher).moveId;
    if (moveType == 43 || moveType == 44)
        return false;
    // Draws of 51 to 99 refuse, so about half the calls pass. A user-steered rusher, or any rusher
    // against a quarterback run on type 14, skips the draw.
    if (!UserSteered(rusher) && !QuarterbackRunsOnType14() && core::RandomInRange(core::RandomStream::Game, 100) > 50)
        return false;
    return true;
}

// Compares with the rusher's own half of the field only: at x = -8 a mate at -10 makes the answer
// false, while one at 12 has no effect. A rusher at exactly 0 counts as outermost.
bool OutermostOnLine(FieldPlayer& rusher)
{
    const float x = rusher.position.x;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(rusher.team, index);
        if (mate == nullptr || mate == &rusher || (mate->flags & kPlayerDown) != 0)
            continue;
        const uint8_t op = mate->script[0].Opcode();
        // Mates busy with other commands do not count, however wide they stand.
        if (op != 2 && op != 3 && op != 30 && op != 32 && op != 60)
            continue;
        if (x < 0 && mate->position.x < x)
            return false;
        if (x > 0 && mate->position.x > x)
            return false;
    }
    return true;
}

// A rusher engaged on a pass play first draws a move and fits its side to the situation. If that
// draw is not used, or in any other situation, the move is only 0 or 1 by the side the ball
// carrier is on.
uint8_t ShedMoveType(FieldPlayer& rusher, const BlockEngagement&)
{
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    core::Angle a = holder != nullptr ? Toward(rusher, *holder) : rusher.request.direction;
    if (rusher.engagement.state == kEngagedWithBlocker && PassPlayNow()) {
        const bool holderOut = holder != nullptr && (holder->flags & kPlayerOutOfPocket) != 0;
        // Drawing from 4 instead of 5 rules out the straight move once the holder has left the
        // pocket.
        int32_t t = core::RandomInRange(core::RandomStream::Game, holderOut ? 4 : 5);
        if (t != kStraightMove) {
            const FieldPlayer* blocker = BlockerOf(rusher);
            const bool behindSpot = rusher.position.y <= ScrimBallSpot().y - 1.0f;
            // Only the side is changed, never the kind of move: 1 becomes 0 and 3 becomes 2, or
            // the reverse. The requested direction against the blocker's bearing decides which.
            const auto byBlocker = [&] {
                const bool ccw =
                    blocker != nullptr && CounterClockwiseOf(rusher.request.direction, Toward(rusher, *blocker));
                if (ccw)
                    t = t == 1 ? 0 : t == 3 ? 2 : t;
                else
                    t = t == 0 ? 1 : t == 2 ? 3 : t;
            };
            if (holder == nullptr || holderOut || behindSpot) {
                byBlocker();
            } else if (OutermostOnLine(rusher)) {
                // For a rusher who heads towards -y, the odd types go to -x and the even ones to
                // +x, so the outermost man stays outside.
                if (rusher.position.x <= ScrimBallSpot().x)
                    t = t == 0 ? 1 : t == 2 ? 3 : t;
                else
                    t = t == 1 ? 0 : t == 3 ? 2 : t;
            } else {
                byBlocker();
            }
        }
        // The fitted move is used for draws 0 to 50; the rest fall through to the choice by the
        // holder's side.
        if (core::RandomInRange(core::RandomStream::Game, 100) < 51)
            return static_cast<uint8_t>(t);
    }
    if (holder == nullptr)
        return static_cast<uint8_t>(core::RandomInRange(core::RandomStream::Game, 5));
    // A holder almost straight ahead gives no clear side, so the way he is moving decides instead.
    if (holder->speed > 0 && core::AngleDistance(rusher.heading, a) <= kFifteenDegrees)
        a = holder->movementDirection;
    return CounterClockwiseOf(a, rusher.heading) ? 0 : 1;
}

// Equal strengths give a win chance of 50 and a big threshold of 50 / 6 = 8. Strengths of 153 and
// 102 give 70 and 5. The floor of 5 also catches win chances below 0 or above 100, where the
// smaller share would be negative.
ShedOdds ShedOddsOf(float rusherStrength, float blockerStrength)
{
    const float r = std::max(rusherStrength, 0.0f);
    const float k = std::max(blockerStrength, 0.0f);
    ShedOdds odds;
    odds.win = static_cast<int32_t>((r - k) / 255.0f * 100.0f + 50.0f);
    odds.big = std::max(std::min(odds.win, 100 - odds.win) / 6, 5);
    return odds;
}

// Builds one strength for each player from ratings, then adjusts for leverage, angle, situation
// and difficulty before a single roll. A lost contest may push the blocker back as a side effect.
bool ShedContest(FieldPlayer& rusher, FieldPlayer& blocker, const BlockEngagement& rusherEngagement,
                 const BlockEngagement& blockerEngagement, uint8_t moveType, bool& big)
{
    const auto rating = [](const FieldPlayer& p, Rating r) { return static_cast<int32_t>(p.RatingOf(r)); };
    // Each share is cut to a whole number by itself: strength 200, awareness 150 and agility 100
    // give 120 + 30 + 20 = 170.
    int32_t rusherInt = 6 * rating(rusher, Rating::Strength) / 10 + 2 * rating(rusher, Rating::Awareness) / 10 +
                        2 * rating(rusher, Rating::Agility) / 10;
    const int32_t block = rating(blocker, PassPlayNow() ? Rating::PassBlock : Rating::RunBlock);
    int32_t blockerInt = 2 * block / 10 + 4 * rating(blocker, Rating::Strength) / 10 +
                         2 * rating(blocker, Rating::Awareness) / 10 + 2 * rating(blocker, Rating::Agility) / 10;
    // Leverage: the side moves compare the position scores, the straight move the power scores.
    const float ownLeverage = moveType == kStraightMove ? rusherEngagement.powerScore : rusherEngagement.positionScore;
    const float otherLeverage =
        moveType == kStraightMove ? blockerEngagement.powerScore : blockerEngagement.positionScore;
    // The player with the lower score loses a tenth, so 170 becomes 153; equal scores change
    // nothing.
    if (ownLeverage < otherLeverage)
        rusherInt = rusherInt * 9 / 10;
    else if (otherLeverage < ownLeverage)
        blockerInt = blockerInt * 9 / 10;
    float r = static_cast<float>(rusherInt);
    float k = static_cast<float>(blockerInt);
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    bool behind = false;
    core::Angle d = 0;
    if (moveType < kStraightMove && holder != nullptr) {
        d = core::AngleDistance(
            core::AngleAtan2(blocker.position.y - rusher.position.y, blocker.position.x - rusher.position.x),
            core::AngleAtan2(holder->position.y - rusher.position.y, holder->position.x - rusher.position.x));
        // The angle is seen from the rusher, between blocker and ball holder. Past 90 degrees the
        // blocker is hardly in the way: at 180 a strength of 160 falls to 40 - 10 = 30. Up to 90
        // he loses at most a quarter, so at 90 the same 160 becomes 120.
        if (d > kNinetyDegrees) {
            k = k / 4.0f + core::AngleCos(d) * k / 16.0f;
            behind = true;
        } else {
            k = k - core::AngleSin(d) * k / 4.0f;
        }
    }
    const int32_t side = rusher.team;
    if (holder != nullptr && ((holder->flags & kPlayerOutOfPocket) != 0 ||
                              (holder->script[0].Opcode() == 35 && ScrambleInProgress(*holder) != 0)))
        r = SkillBoostVsCpu(side, r * 1.2f);
    r = static_cast<float>(CustomAiBreakBlock(side, static_cast<int32_t>(SkillScaleCpuPositive(side, r))));
    const PlayHistory* history = GetPlayHistory();
    const float adapt = history != nullptr ? history->CpuAdaptFactor() : 0.0f;
    // With an adapt factor of 0.5, a strength of 100 becomes (100 + 25) * 1.2 = 150.
    r = (r + adapt * r / 2.0f) * 1.2f;
    if (QuarterbackRunsOnType14())
        r *= 2.0f;
    k = std::max(k, 0.0f);
    r = std::max(r, 0.0f);
    const ShedOdds odds = ShedOddsOf(r, k);
    // One roll settles both results, and big is judged apart from the win: with a win chance of 2
    // and a threshold of 5, a roll of 3 is big but lost.
    const int32_t roll = core::RandomInRange(core::RandomStream::Game, 100);
    big = roll < odds.big;
    const bool won = roll < odds.win;
    if (behind && !won)
        ShedLostPush(r, k, blocker, d);
    return won;
}

// Makes the blocker give ground after a contest he won while out of the rusher's way. The early
// return also keeps the division sound: past it, a smaller rusher strength means the blocker's is
// above zero.
void ShedLostPush(float rusherStrength, float blockerStrength, FieldPlayer& blocker, int32_t angle)
{
    if (rusherStrength <= 0)
        return;
    const float x = rusherStrength < blockerStrength ? rusherStrength / blockerStrength : 1.0f - core::AngleCos(angle);
    const bool passBlock = EngagementOf(blocker).blockMode == BlockMode::PassBlock;
    const float rating = static_cast<float>(blocker.RatingOf(passBlock ? Rating::PassBlock : Rating::RunBlock));
    // A blocking rating of 255 halves the push, a rating of 0 leaves it whole: strengths of 40 and
    // 80 give 0.5, or 0.25 against the best blocker.
    GiveGround(blocker, x * (1.0f - rating / 255.0f * 0.5f));
}

ShedCandidates ShedMoveAnims(uint8_t moveType, bool notBig, bool won, uint16_t blockerAnim, bool mirror)
{
    ShedCandidates out;
    // An unknown type gives a list that ends at once, so InteractionShed starts nothing.
    if (moveType >= kShedMoveTypes) {
        out.anims[0] = kListEnd;
        return out;
    }
    uint8_t type = moveType;
    // The tables describe an unmirrored blocker. InteractionShed plays the pair mirrored for a
    // mirrored one, so the side is swapped here first; the straight move has no side.
    if (mirror && type < kStraightMove)
        type ^= 1;  // 0 and 1 swap, 2 and 3 swap
    const size_t column = won ? 0 : notBig ? 2 : 1;
    const ShedAnim entry = ShedTableFor(blockerAnim)[type][column];
    out.anims[0] = entry.anim;
    out.anims[1] = entry.mirror ? 1 : 0;
    out.anims[2] = kListEnd;
    out.count = 1;
    return out;
}

// The set holds every animation of the won columns. Animation 238 also stands in a lost column of
// the table for blocker 50, so true does not prove that the rusher won.
bool ShedBlockerKeepsLead(uint16_t animation)
{
    if ((animation >= 227 && animation <= 231) || (animation >= 236 && animation <= 241) ||
        (animation >= 248 && animation <= 253))
        return true;
    return animation == 255 || animation == 259 || animation == 262 || animation == 263;
}

}  // namespace match
