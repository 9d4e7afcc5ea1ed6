/*
 * The search walks a range of the bank's catch moves, drops those the situation forbids or whose
 * hands miss the ball's predicted path, and scores the plain and mirrored copy of the rest. One
 * pass gives the best copy for this moment; the callers above it add either a commit rule kept in
 * the caller's CatchChoice or a small turn of the player. The ball's path is worked out as free
 * fall, so each pass first makes sure that the ball really is falling freely. Further helpers
 * judge how closely opponents contest the ball, place the hands of a move and write a dive's steps
 * into the shared catch state.
 */
#include "match/engine/passing/catch_search.h"

#include "anim/figure_skeleton.h"
#include "core/math/angle.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/catch_timing.h"
#include "match/engine/passing/pass_lead.h"
#include "match/engine/passing/pass_zones.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/people/anim_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace match {
namespace {

using core::Angle;

/// The difference from free fall beyond which the ball is being carried or struck, not falling.
constexpr float kFreeFallSlack = 1.1920929e-7f;
constexpr float kCatchRange = 12.0f;
constexpr float kCatchHeightLimit = 3.5f;
constexpr float kSpeedToFraction = 5.6422014f;
constexpr float kRunningFraction = 0.29357797f;
constexpr float kMovingFraction = 0.46f;
constexpr Angle kSidelineHeading = 0x355555;  ///< 75 degrees
constexpr Angle kTurnStep = 0xAAAAA;          ///< 15 degrees
constexpr Angle kBehindSlack = 0xE38E3;       ///< 20 degrees
constexpr Angle kTravelSlack = 0x2D82D;       ///< 4 degrees
constexpr Angle kUpFieldSlack = 0xE38E3;      ///< 20 degrees
constexpr float kHighJumpReach = 1.7f;
constexpr float kMiddleHalfWidth = 22.666666f;
constexpr float kLateTicks = 30.0f;
constexpr float kNoScore = -100.0f;
constexpr int32_t kDiveFlagBit = 21;
constexpr float kDiveReach = 1.4f;
constexpr float kContestHeight = 1.5f;
constexpr float kReferenceTopSpeed = 0.17723578f;

float Fraction(const FieldPlayer& player)
{
    return player.speed * kSpeedToFraction;
}

Angle Direction(float x, float y)
{
    return core::AngleAtan2(y, x) & core::kAngleMask;
}

bool OnOffense(const FieldPlayer& player)
{
    return player.team == ScrimOffenseSide();
}

bool IsDiveFamilyType(int32_t type)
{
    return type == 6 || type == 7 || type == 10;
}

/// Yards a tick at the player's rated top speed.
float RatedSpeed(const FieldPlayer& player)
{
    // A rating of 255 gives the full reference speed and a rating of 0 still gives 30 percent of
    // it, about 0.053, so the travel times that divide by this stay finite.
    return kReferenceTopSpeed * (0.3f + 0.7f * static_cast<float>(player.RatingOf(Rating::Speed)) / 255.0f);
}

/// Whether the player can still run under a ball that hangs in the air: its flight is long compared with his way
/// to the aim point, he is moving toward that point, and he is within the depth limit beyond the spot.
bool CanRunUnder(const FieldPlayer& player, const BallRecord& ball, float depthLimit)
{
    core::Vec3T aim{};
    BallAimPoint(&ball, aim);
    const float d = std::hypot(aim.x - ball.position.x, aim.y - ball.position.y);
    const float e = std::hypot(aim.x - player.position.x, aim.y - player.position.y);
    const Angle toAim = Direction(aim.x - player.position.x, aim.y - player.position.y);
    // With 15 yards between ball and aim point the player must be less than 10 yards from that
    // point. A ball under 5 yards from its aim point fails whatever the player does.
    return 2.0f / 3.0f * d > e && Fraction(player) > kMovingFraction &&
           core::AngleDistance(player.movementDirection & core::kAngleMask, toAim) < kTurnStep && d >= 5.0f &&
           player.position.y - ScrimBallSpot().y < depthLimit;
}

/// The allowances of one move for this player and ball before its geometry is scored.
struct SearchContext {
    FieldPlayer& player;
    const BallRecord& ball;
    const CatchChoice* choice;
    CatchHeight height;
    const CatchWindow* window;
    bool relaxed;
    bool kicking;
    bool ready;
    bool sideline;
    bool offense;
    // Where the player is taken to stand: his present position, or the predicted one when the pass
    // looks ahead.
    core::Vec2T at;
    // The latest catch moment allowed, already multiplied by the match time step so that it
    // compares directly with MoveFit::ct.
    float limit;
    float jump;
    // The direction the ball comes from, the reverse of its travel. Moves with the dive flag are
    // laid out along it instead of along the player's heading.
    Angle incoming;
};

bool MoveAllowed(const SearchContext& c, CatchMoveRef ref, const CatchMoveRecord& move, CatchMoveRef held,
                 bool& sidelineOk)
{
    const int32_t k = static_cast<int32_t>(c.height);
    const float baseJumping = static_cast<float>(c.player.baseRatings[static_cast<size_t>(Rating::Jumping)]) / 255.0f;
    // Very high catches need a strong base jumping rating, not the current one: with ratings in
    // whole steps, 225 of 255 is the lowest that passes on offense and 217 on defense.
    if (move.catchOffset[2] - kJumpCatchHeight > kHighJumpReach && baseJumping < (c.offense ? 0.88f : 0.85f))
        return false;
    if (ScrimFlag(kDiveFlagBit) && move.diveFlag == 1)
        return false;
    // Set before the remaining tests because the caller hands it on to MoveFits, where it changes
    // the base score as well as the choice of moves here.
    sidelineOk = c.sideline && SidelineCatchTest(ref, c.ball);
    if (c.offense) {
        // On offense a ready player gets only the asked height class when one is asked, apart from
        // moves with the dive flag, and an unready player gets none of those. Defenders skip this
        // filter; for them a class that differs can only alter the score.
        if (c.ready && move.diveFlag != 1 && k >= 1 && k <= 3 && move.heightClass != k)
            return false;
        if (!c.ready && move.diveFlag == 1)
            return false;
    }
    if ((move.handCode == 1 || move.handCode == 3) && !sidelineOk)
        return false;
    if (move.type == 5 && c.offense) {
        core::Vec3T aim{};
        BallAimPoint(&c.ball, aim);
        const float spotY = ScrimBallSpot().y + 1.0f;
        // On offense a move of type 5 needs both the player and the aim point to be at least one
        // yard beyond the ball spot.
        if (c.at.y < spotY || aim.y < spotY)
            return false;
    }
    const bool diveFamily = IsDiveFamilyType(move.type);
    // Heights 1 to 3 shut out types 6, 7 and 10, and height 4 admits nothing else. Height 0 passes
    // both tests, so it leaves the whole range open.
    if (k >= 1 && k <= 3 && diveFamily)
        return false;
    if (k == 4 && !diveFamily)
        return false;
    // The held move is the best of this same pass. Once it has side 2, moves of another side can
    // no longer replace it, however well they would score.
    if (held != kNoCatchMove && CatchSideOf(held) == 2 && move.side != 2)
        return false;
    return true;
}

struct MoveFit {
    float reach;
    float baseScore;
    float dz;
    bool fallback;
    float ct;
    core::Vec2T ballAt;
};

/// Whether the ball meets the move's hands in height and fall angle at its catch moment; the reach and base score.
bool MoveFits(const SearchContext& c, const CatchMoveRecord& move, float a, bool sidelineOk, MoveFit& fit)
{
    // The catch moment counted from now; the ball's position, height and fall angle below are all
    // taken at this moment. A move that lands exactly on the limit still qualifies.
    fit.ct = move.catchTime * kCatchFramesToTicks + 3.0f * a;
    if (c.limit < fit.ct)
        return false;
    const float startLength = std::hypot(move.startOffset[0], move.startOffset[1]);
    const bool lowBall = move.type == 5;
    float r0 = 0.0f;
    if (move.side != 2 && !IsDiveFamilyType(move.type))
        r0 = 0.55f;
    else
        r0 = c.kicking || lowBall ? 0.55f : 1.3f;
    // The cap follows the move's own length, and the dive value must be set after it or the cap
    // would cut it. For a start length of 1.0 in a scrimmage play, an ordinary side 2 move gets
    // 0.7 and a reach of 0.95, another side 0.55 and 0.8, and a move with the dive flag 1.4 and
    // 1.65.
    r0 = std::min(r0, startLength * (lowBall ? 0.3f : 0.7f));
    float tolerance = 0.35f;
    if (move.diveFlag == 1) {
        tolerance = 0.25f;
        r0 = kDiveReach;
    }
    fit.reach = startLength * 0.25f + r0;

    const BallRecord& ball = c.ball;
    const float ct = fit.ct;
    fit.ballAt = {ball.position.x + ct * ball.velocity.x, ball.position.y + ct * ball.velocity.y};
    const float bz = ball.position.z + ball.velocity.z * ct - 0.5f * kBallGravity * ct * ct;
    float hands = move.catchOffset[2] * c.player.scale;
    if (move.jumpHeight > kJumpCatchHeight) {
        if (move.type == 4 || move.type == 7)
            hands += (move.jumpHeight - kJumpCatchHeight) * c.jump * 0.5f;
        else if (move.type == 3)
            hands += (move.jumpHeight - kJumpCatchHeight) * c.jump;
    }
    // A move whose extra angle lies within 20 degrees of a half turn is held to tighter limits. If
    // ball and player travel more than 4 degrees apart, reach and tolerance drop to a quarter; if
    // they agree, both are halved, but only short of 15 yards beyond the spot and in the middle of
    // the field.
    if (core::AngleDistance(move.extraAngle & core::kAngleMask, core::kHalfTurn) <= kBehindSlack) {
        const Angle travel = Direction(ball.velocity.x, ball.velocity.y);
        if (core::AngleDistance(travel, c.player.movementDirection & core::kAngleMask) > kTravelSlack) {
            fit.reach *= 0.25f;
            tolerance *= 0.25f;
        } else if (c.player.position.y - ScrimBallSpot().y < 15.0f &&
                   std::fabs(c.player.position.x) <= kMiddleHalfWidth) {
            fit.reach *= 0.5f;
            tolerance *= 0.5f;
        }
    }
    const float dz = bz - hands;
    fit.dz = dz;
    fit.fallback = false;
    // The ball may pass further above the hands than below them: a tolerance of 0.35 accepts a
    // difference from -0.175 to 0.35, both ends excluded. A ball that would already be under the
    // ground is refused.
    const bool fits = bz >= 0.0f && ((-0.5f * tolerance < dz && dz < 0.0f) || (0.0f <= dz && dz < tolerance));
    if (!fits) {
        // With a relaxed lead a standing catch also takes a ball up to 1.0 above the hands. It is
        // marked so that ScoreCopy can rank it apart from true fits.
        if (!(c.relaxed && move.type == 4 && bz >= 0.0f && 0.0f <= dz && dz < 1.0f))
            return false;
        fit.fallback = true;
    }
    const float horizontal = std::hypot(ball.velocity.x, ball.velocity.y);
    // The ball's angle against the horizontal at the catch moment, not now, since gravity steepens
    // the fall on the way. It must lie within the move's own window.
    const Angle fall = Direction(horizontal, ball.velocity.z - ct * kBallGravity);
    if (core::AngleDistance(fall, move.descentAngle & core::kAngleMask) > move.descentWindow)
        return false;
    // A ball just above the hands is worth most: 0.03 above gives 0.35 - 0.03 + 0.1167, about
    // 0.437, while 0.2 above gives 0.15 and 0.1 below gives 0.125.
    float v = dz > 0.0f ? 0.35f - dz + (dz < 0.05f ? 0.11666667f : 0.0f) : (dz + 0.35f) * 0.5f;
    // When the sideline test passes, hand codes 1 and 3 gain 0.75 and other moves lose 0.5, which
    // outweighs the height part of the score. Otherwise side 2 is favoured by 0.2 over the rest.
    if (sidelineOk)
        v += move.handCode == 1 || move.handCode == 3 ? 0.75f : -0.5f;
    else
        v += move.side == 2 ? 0.05f : -0.15f;
    fit.baseScore = v;
    return true;
}

/// The score of a copy (plain or mirrored) whose hands come within reach of the ball.
float ScoreCopy(const SearchContext& c, const CatchMoveRecord& copy, const MoveFit& fit, float d)
{
    const int32_t k = static_cast<int32_t>(c.height);
    // Closeness adds up to 0.25: the full amount when the hands meet the ball exactly, nothing at
    // the edge of the reach.
    float score = fit.baseScore + 0.25f * (fit.reach - d) / fit.reach;
    const int32_t h = copy.heightClass;
    // Only a standing catch can be a fallback, so its cut comes on top of the standing catch's own factor.
    if (fit.fallback)
        score *= 0.1f;
    // Just one branch applies, so types 4 and 5, and type 2 when not relaxed, never reach the
    // height class factors below. There, height 0 is weighed like height 1 and so prefers class 1;
    // height 4 gets no factor.
    if (copy.type == 4) {
        if (c.relaxed)
            score *= 1.25f;
        else if (!((k == 0 || k == 1) && h == 1))
            score *= 0.25f;
    } else if (copy.type == 5) {
        score *= 0.75f;
    } else if (copy.type == 2 && !c.relaxed) {
        score *= 1.25f;
    } else if (k == 0 || k == 1) {
        if (h == 2)
            score *= 0.5f;
        else if (h == 3)
            score *= 0.25f;
    } else if (k == 2) {
        if (h == 1 || h == 3)
            score *= 0.5f;
    } else if (k == 3) {
        if (h == 1)
            score *= 0.25f;
        else if (h == 2)
            score *= 0.5f;
    }
    return score;
}

}  // namespace

bool BallOutOfCatch(const BallRecord& ball, const FieldPlayer& player)
{
    // Free fall means a vertical acceleration of minus gravity. Anything else would make the path
    // formula in MoveFits wrong.
    if (std::fabs(ball.accel.z + kBallGravity) > kFreeFallSlack)
        return true;
    core::Vec3T aim{};
    if (!BallAimPoint(&ball, aim))
        return true;
    const float dx = aim.x - player.position.x;
    const float dy = aim.y - player.position.y;
    // Being near the aim point is enough, even while the ball is still far off or high. Failing
    // that, the ball itself must be within 12 yards and no higher than 3.5.
    if (dx * dx + dy * dy <= kCatchRange * kCatchRange)
        return false;
    const float bx = ball.position.x - player.position.x;
    const float by = ball.position.y - player.position.y;
    return ball.position.z > kCatchHeightLimit || bx * bx + by * by > kCatchRange * kCatchRange;
}

bool RunningToNearSideline(const FieldPlayer& player)
{
    if (Fraction(player) < kRunningFraction)
        return false;
    const Angle heading = player.movementDirection & core::kAngleMask;
    // Heading 0 points toward positive x and a half turn toward negative x, so the player's side
    // of the field picks the sideline. A player at exactly x = 0 is tested against the positive
    // side.
    if (player.position.x < 0.0f)
        return core::AngleDistance(heading, core::kHalfTurn) <= kSidelineHeading;
    return core::AngleDistance(heading, 0) <= kSidelineHeading;
}

CatchMoveRef EvaluateCatchMoves(FieldPlayer& player, const BallRecord& ball, int32_t firstGroup, int32_t lastGroup,
                                float timeLimit, CatchChoice* choice, CatchHeight height, const CatchWindow* window,
                                float& score, int32_t predictionTicks, bool& late)
{
    CatchMoveRef result = kNoCatchMove;
    late = false;
    float best = kNoScore;
    score = best;
    // An early return leaves the score at -100 and late at false, so callers can compare the score
    // without first checking that a move was found.
    if (BallOutOfCatch(ball, player) || firstGroup < 0 || lastGroup > 3 || firstGroup > lastGroup)
        return result;
    const PassLead* lead = GetPassLead();
    const bool relaxed =
        lead != nullptr && lead->heightComputed != 0 && lead->lateralOnly != 0 && lead->arrivalHeight >= 2.0f;
    core::Vec2T at{player.position.x, player.position.y};
    if (predictionTicks > 0)
        PredictPlayerPosition(player, at, static_cast<float>(predictionTicks));
    const SearchContext c{player,
                          ball,
                          choice,
                          height,
                          window,
                          relaxed,
                          CurrentPlayKind() != PlayKind::Scrimmage,
                          CatchReady(player),
                          RunningToNearSideline(player),
                          OnOffense(player),
                          at,
                          timeLimit * MatchTimeStep(),
                          1.1f - static_cast<float>(player.RatingOf(Rating::Jumping)) * 0.0043137255f,
                          (Direction(ball.velocity.x, ball.velocity.y) + core::kHalfTurn) & core::kAngleMask};
    const CatchGroups& groups = CatchBankGroups();
    const int32_t first = groups.first[static_cast<size_t>(firstGroup)];
    // One past the last place of the last group, so the groups must lie one after another in the
    // bank. If groups 1 and 2 start at 10 and 25 and group 2 holds 5 moves, the walk covers places
    // 10 to 29.
    const int32_t last = groups.first[static_cast<size_t>(lastGroup)] + groups.count[static_cast<size_t>(lastGroup)];
    const bool choiceTwoSided = choice != nullptr && choice->ref != kNoCatchMove && CatchSideOf(choice->ref) == 2;
    for (int32_t place = first; place < last; ++place) {
        const CatchMoveRef ref = CatchGroupedRef(place);
        const CatchMoveRecord* move = CatchMoveOf(ref);
        if (move == nullptr)
            continue;
        // A side 2 move chosen in an earlier frame limits this pass to side 2 as well, so the
        // choice is not traded for another side.
        if (choiceTwoSided && move->side != 2)
            continue;
        bool sidelineOk = false;
        if (!MoveAllowed(c, ref, *move, result, sidelineOk))
            continue;
        MoveFit fit{};
        if (!MoveFits(c, *move, static_cast<float>(predictionTicks), sidelineOk, fit))
            continue;
        const Angle facing =
            move->diveFlag == 1 ? c.incoming : (player.heading + PlayerLookValue(player, 0)) & core::kAngleMask;
        // Timing, height and reach were worked out once from the plain move and serve both copies.
        // Direction, hand position and score are taken for each copy by itself.
        for (const CatchMoveRef copyRef :
             {ref, static_cast<CatchMoveRef>(static_cast<uint32_t>(ref) | kCatchMoveMirrored)}) {
            const CatchMoveRecord* copy = CatchMoveOf(copyRef);
            if (copy == nullptr || !CatchDirectionOk(player, {ball.velocity.x, ball.velocity.y}, *copy, nullptr))
                continue;
            core::Vec3T hands{};
            CatchPointOf(*copy, {at.x, at.y, player.position.z}, facing, hands, player.scale);
            // The window is a square on the ground around its centre, and the same half size also
            // bounds the height difference between ball and hands.
            if (window != nullptr &&
                (std::fabs(hands.x - window->centre.x) > window->halfSize ||
                 std::fabs(hands.y - window->centre.y) > window->halfSize || std::fabs(fit.dz) >= window->halfSize))
                continue;
            const float d = std::hypot(fit.ballAt.x - hands.x, fit.ballAt.y - hands.y);
            if (d > fit.reach)
                continue;
            const float copyScore = ScoreCopy(c, *copy, fit, d);
            // On offense the first side 2 copy within reach beats a held move of another side
            // whatever their scores: wiping the best score lets it through the comparison below.
            if (result != kNoCatchMove && c.offense && copy->side == 2 && CatchSideOf(result) != 2) {
                best = kNoScore;
                late = fit.ct >= kLateTicks;
            }
            // Ties keep the copy found first, so bank order decides, and the plain copy goes
            // before the mirrored one.
            if (copyScore > best) {
                if (copyRef != result) {
                    best = copyScore;
                    late = fit.ct >= kLateTicks;
                }
                result = copyRef;
            }
        }
    }
    score = best;
    return result;
}

CatchMoveRef FindCatchMove(FieldPlayer& player, const BallRecord& ball, int32_t firstGroup, int32_t lastGroup,
                           float timeLimit, CatchChoice* choice, CatchHeight height, const CatchWindow* window)
{
    float score = kNoScore;
    bool late = false;
    CatchMoveRef found =
        EvaluateCatchMoves(player, ball, firstGroup, lastGroup, timeLimit, choice, height, window, score, 0, late);
    // Only a catch moment of 30 ticks or more is worth a second look. If the look ahead finds
    // nothing, its score stays at -100 and the present find stands.
    if (found != kNoCatchMove && late) {
        float laterScore = kNoScore;
        bool laterLate = false;
        (void)EvaluateCatchMoves(player, ball, firstGroup, lastGroup, timeLimit, choice, height, window, laterScore, 10,
                                 laterLate);  // only the later score is wanted
        if (laterScore >= score) {
            // The same situation ten ticks on is as good or better: wait for it.
            found = kNoCatchMove;
            score = kNoScore;
        }
    }
    // Without a kept choice there is no commit rule, and whatever this frame found is the answer.
    if (choice == nullptr)
        return found;
    if (found == kNoCatchMove) {
        if (choice->ref == kNoCatchMove)
            return kNoCatchMove;
        // With nothing found this frame, a choice kept from before is returned without any score
        // test, unless it is a standing catch and the player can still run under the ball. In that
        // case the choice stays stored for the next frame.
        if (IsStandingCatch(choice->ref) && CanRunUnder(player, ball, 15.0f))
            return kNoCatchMove;
    } else {
        bool commitLate = late;
        if (choice->ref == kNoCatchMove) {
            *choice = {found, score, static_cast<int32_t>(height)};
        } else {
            // As within a single pass, an offensive player's side 2 find replaces a kept move of
            // another side, so the kept score is wiped before the comparison.
            if (OnOffense(player) && CatchSideOf(found) == 2 && CatchSideOf(choice->ref) != 2)
                choice->score = kNoScore;
            if (score >= choice->score) {
                choice->ref = found;
                choice->score = score;
            } else {
                // A score below the kept one means the chance is getting worse, so the kept move
                // is taken now. For example, 0.5 and then 0.55 are stored but stay under the 0.6
                // needed; a following 0.4 commits the move that scored 0.55. The exception below
                // waits while the player can run under the ball.
                commitLate = true;
                if (!IsType2CatchMove(found) && CanRunUnder(player, ball, 12.0f))
                    commitLate = false;
            }
        }
        float needed = 0.6f;
        if (IsStandingCatch(choice->ref))
            needed = 1.0f;
        else if (IsDiveMove(choice->ref))
            needed = 0.75f;
        // The choice keeps its move and score even when none is returned, which is what lets the
        // next frame compare against it. A late find, or a falling score, skips this threshold.
        if (!commitLate && !(choice->score > needed))
            return kNoCatchMove;
    }
    choice->extra = static_cast<int32_t>(height);
    return choice->ref;
}

CatchMoveRef FindCatchMoveTurning(FieldPlayer& player, const BallRecord& ball, int32_t firstGroup, int32_t lastGroup,
                                  CatchHeight height)
{
    constexpr float kShortLimit = 17.0f;
    constexpr float kLongLimit = 120.0f;
    float score = kNoScore;
    bool late = false;
    // Three passes run in order: a short limit at the present heading, the same limit after a
    // turn, then a long limit at the original heading. None of them carries a choice, so a find is
    // returned at once.
    CatchMoveRef found =
        EvaluateCatchMoves(player, ball, firstGroup, lastGroup, kShortLimit, nullptr, height, nullptr, score, 0, late);
    if (found != kNoCatchMove)
        return found;
    core::Vec3T aim{};
    BallAimPoint(&ball, aim);
    const Angle toAim = Direction(aim.x - player.position.x, aim.y - player.position.y);
    // The difference is brought into the range of minus to plus a half turn so that the player
    // turns the short way. An aim 350 degrees round becomes -10 and is turned in full; one at 40
    // degrees is cut to 15.
    Angle apart = (toAim - player.heading) & core::kAngleMask;
    if (apart > core::kHalfTurn)
        apart -= core::kFullTurn;
    const Angle turn = std::clamp(apart, -kTurnStep, kTurnStep);
    const Angle before = player.heading;
    player.heading = (player.heading + turn) & core::kAngleMask;
    // The track list holds its own copy of the heading, so both are changed together and restored
    // together. When the turned pass finds a move, the player keeps the new heading.
    player.trackList.heading = player.heading;
    found =
        EvaluateCatchMoves(player, ball, firstGroup, lastGroup, kShortLimit, nullptr, height, nullptr, score, 0, late);
    if (found != kNoCatchMove)
        return found;
    player.heading = before;
    player.trackList.heading = before;
    return EvaluateCatchMoves(player, ball, firstGroup, lastGroup, kLongLimit, nullptr, height, nullptr, score, 0,
                              late);
}

CatchHeight CatchContestLevel(const FieldPlayer& player)
{
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return CatchHeight::High;
    core::Vec2T point{};
    if (!BallPointAtHeight(*ball, kContestHeight, nullptr, point))
        return CatchHeight::High;
    // Times are in ticks at rated top speed, so the present speed of either player plays no part.
    const float own = std::hypot(point.x - player.position.x, point.y - player.position.y) / RatedSpeed(player);
    const bool upField =
        core::AngleDistance(player.movementDirection & core::kAngleMask, core::kQuarterTurn) <= kUpFieldSlack;
    bool near = false;
    const auto opponents = static_cast<uint8_t>(1 - player.team);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* other = PlayerRecordAt(opponents, index);
        if (other == nullptr)
            continue;
        // An opponent behind a player who is running up field toward a point ahead of him is left
        // out, however fast he is.
        if (point.y > player.position.y && player.position.y > other->position.y && upField)
            continue;
        const float theirs = std::hypot(point.x - other->position.x, point.y - other->position.y) / RatedSpeed(*other);
        // One opponent this close settles the answer. If the player needs 20 ticks, an opponent
        // needing 28 gives Low, one needing 45 gives Middle, and one needing 50 or more leaves it
        // High.
        if (theirs < own + 10.0f)
            return CatchHeight::Low;
        near = near || theirs < own + 30.0f;
    }
    return near ? CatchHeight::Middle : CatchHeight::High;
}

void CatchPointOf(const CatchMoveRecord& move, core::Vec3T position, int32_t angle, core::Vec3T& point, float scale)
{
    // Only the way from start to catch is scaled, not the start offset itself: a start of 1.0, a
    // catch at 1.4 and a scale of 1.1 give 1.44. The height is scaled whole.
    const float forward = move.startOffset[0] + (move.catchOffset[0] - move.startOffset[0]) * scale;
    const float across = move.startOffset[1] + (move.catchOffset[1] - move.startOffset[1]) * scale;
    const core::SinCos turn = core::AngleSinCos(angle & core::kAngleMask);
    point = {position.x + forward * turn.cos - across * turn.sin, position.y + forward * turn.sin + across * turn.cos,
             position.z + move.catchOffset[2] * scale};
}

void DivePlan(const FieldPlayer& player, core::Vec2T offset, const CatchMoveRecord& move, core::Vec2T target,
              float steps, int32_t& turn)
{
    (void)move;  // the dive's step comes from the offset already scaled for the player
    const BallRecord* ball = CurrentBall();
    const Angle b = ball != nullptr ? Direction(ball->velocity.x, ball->velocity.y) : player.heading;
    const core::SinCos rot = core::AngleSinCos(b);
    // The offset is turned to the ball's direction of travel, not to the player's heading; the
    // heading stands in only when there is no ball.
    const core::Vec2T hand{player.position.x + offset.x * rot.cos - offset.y * rot.sin,
                           player.position.y + offset.x * rot.sin + offset.y * rot.cos};
    core::Vec2T step{target.x - hand.x, target.y - hand.y};
    const float length2 = step.x * step.x + step.y * step.y;
    // The step keeps its direction but is cut to 1.4, the reach that MoveFits allows such moves. A
    // target 2.8 away is approached by half.
    if (length2 > kDiveReach * kDiveReach) {
        const float shrink = kDiveReach / std::sqrt(length2);
        step = {step.x * shrink, step.y * shrink};
    }
    if (CatchState* state = GetCatchState()) {
        // At least one step, so the division below cannot be by zero; a fraction is dropped, and
        // 7.9 becomes 7.
        const int32_t n = std::max(1, static_cast<int32_t>(steps));
        state->animParameters[static_cast<size_t>(CatchParam::MoveLimit)] = n;
        const float perStepX = step.x / static_cast<float>(n);
        const float perStepY = step.y / static_cast<float>(n);
        // The float's bits are copied unchanged into the parameter slot, so a reader has to copy
        // them back as a float rather than convert the number.
        std::memcpy(&state->animParameters[static_cast<size_t>(CatchParam::MoveStepX)], &perStepX, sizeof(float));
        std::memcpy(&state->animParameters[static_cast<size_t>(CatchParam::MoveStepY)], &perStepY, sizeof(float));
    }
    // The signed short turn from the present heading to a quarter turn less than the ball's
    // direction. It is handed back even when there is no catch state to receive the steps.
    Angle apart = (b - core::kQuarterTurn - player.heading) & core::kAngleMask;
    if (apart > core::kHalfTurn)
        apart -= core::kFullTurn;
    turn = apart;
}

bool FootballNearFeet(const FieldPlayer& player, BallRecord& ball)
{
    const CatchState* state = GetCatchState();
    if (state == nullptr || state->bankId != kCatchBankMode21 || ball.holder != 0)
        return false;
    for (const int32_t bone : {anim::kBoneRightTuck, anim::kBoneLeftTuck}) {
        core::Vec3T at{};
        EntityBonePosition(player, bone, at, nullptr);
        const float dx = ball.position.x - at.x;
        const float dy = ball.position.y - at.y;
        const float dz = ball.position.z - at.z;
        // Within half a yard in all three dimensions together. The first bone that meets this puts
        // the ball into the pass state, so a true result means the ball has already been changed.
        if (dx * dx + dy * dy + dz * dz < 0.25f) {
            BallSetState(ball, static_cast<int32_t>(BallState::Pass), 0);
            return true;
        }
    }
    return false;
}

}  // namespace match
