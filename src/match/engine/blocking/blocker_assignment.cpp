/*
 * Decides which defender each free blocker takes, at the snap and again in the frame update.
 * BuildRusherList predicts where the defenders will cross the line, stores those rush points in a
 * shared table and weighs each man. MatchBlockersToRushers then scores the pairs through
 * PairScore, settles rival claims and links the winners, and SwapCrossedBlocks trades partners
 * whose paths cross. The rush points must be written before pairs are scored, because the scores
 * read them from the table. SnapBlockAssignment runs before that: it sets block modes and the
 * slide, reads the front and makes first pairings by alignment instead of by score.
 */
#include "match/engine/blocking/blocker_assignment.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/blocking/block_contest.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/ball/ball.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

// Sort keys up to and including this value keep a defender out of the matching, so a weight has to
// end up above 5 to make him a target.
constexpr float kNotTakeable = 5.0f;
constexpr float kWideX = 6.0f;
constexpr float kMovingFraction = 0.46f;
// Turns a raw speed into a fraction of top speed: 0.08861789 gives 0.5 and 0.02601626 gives about
// 0.147. The 0.46 is compared after this conversion, the two limits that follow directly with the
// raw speed.
constexpr float kSpeedToFraction = 5.6422014f;
constexpr float kHalfTopSpeed = 0.08861789f;
constexpr float kStandingSpeed = 0.02601626f;
// Angles are binary with 0x1000000 to the full circle, counted from +x toward +y. The offense
// attacks +y, so 270 degrees, straight down -y, is the way a rusher comes.
constexpr core::Angle kTowardOffence = 0xC00000;  ///< 270 degrees
constexpr core::Angle kRushConeLimit = 0x31C71C;  ///< 70 degrees
constexpr core::Angle kMovingAway = 0x4E38E3;     ///< 110 degrees
constexpr core::Angle kRightAngle = core::kQuarterTurn;
constexpr core::Angle kFarTurn = 0x600000;        ///< 135 degrees
constexpr core::Angle kNearDirection = 0x38E38E;  ///< 80 degrees
constexpr core::Angle kSteerWindow = 0x200000;    ///< 45 degrees
constexpr core::Angle kLooseCone = 0x11C71C;      ///< 25 degrees

constexpr uint8_t kRushCommand = 2;
constexpr uint8_t kBlitzLegCommand = 30;
constexpr uint8_t kWaitCommand = 51;
constexpr uint8_t kPassBlockCommand = 31;
constexpr uint8_t kRunBlockCommand = 33;
constexpr uint8_t kPassPlayCommand = 18;
constexpr uint8_t kMoveCommand = 3;
constexpr uint8_t kMoveVariantCommand = 4;
constexpr uint8_t kTakeHandOffCommand = 27;
constexpr uint16_t kAnimDownStance = 86;
constexpr uint16_t kAnimDownStanceAlt = 21;
// Commands here keep a defender off the rusher list altogether. The seven of the next list are all
// among them, so for listed men that one matters when such a command waits behind a wait command
// at the head.
constexpr std::array<uint8_t, 10> kNotRushers = {16, 17, 32, 49, 50, 62, 72, 88, 91, 92};
constexpr std::array<uint8_t, 7> kNeverTargets = {49, 50, 62, 72, 88, 91, 92};

/// The rush-point table lives with the players, so that a snapshot holds it; outside their block it is kept here.
std::array<core::Vec2T, kPlayersPerSide> outsideRushPoints{};

std::array<core::Vec2T, kPlayersPerSide>& RushPoints()
{
    PlayersShared* shared = PlayersSharedState();
    return shared != nullptr ? shared->rushPoints : outsideRushPoints;
}

template <typename Container, typename Value>
bool Contains(const Container& values, Value value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

core::Vec2T Ground(const FieldEntity& entity)
{
    return {entity.position.x, entity.position.y};
}

float Length(core::Vec2T v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

core::Angle DirectionOf(core::Vec2T v)
{
    return core::AngleAtan2(v.y, v.x) & core::kAngleMask;
}

// Lists end at the first record without a player, and loops must stop there before they touch the
// player pointer.
bool IsTerminator(const FreeBlockerRecord& record)
{
    return record.player == nullptr;
}

bool UserSteered(const FieldPlayer& player)
{
    return player.controller != kNoController && (player.flags & kPlayerUserSteered) != 0;
}

bool Has(const FieldPlayer& player, uint8_t opcode)
{
    return AssignFind(AssignKind::Player, player.script.data(), opcode, 0) != kAssignNotFound;
}

/// The target of a blitz leg: its start point moved along its bearing by its length.
core::Vec2T BlitzTarget(const FieldPlayer& player, const AssignmentCommand& leg)
{
    // The upper five bits are whole units and the lower three are sevenths: byte 43 is 5 and 3/7,
    // about 5.43.
    const float distance = static_cast<float>(leg.bytes[1] >> 3) + static_cast<float>(leg.bytes[1] & 7) / 7.0f;
    // Seven bits make 128 steps to the circle; shifting by 17 brings them to the 24-bit angle, so
    // 32 becomes 0x400000, or 90 degrees.
    core::Angle heading = static_cast<core::Angle>(leg.bytes[2] & 0x7F) << 17;
    if (ScrimFieldMirrored())
        heading += core::kHalfTurn;
    const core::SinCos way = core::AngleSinCos(heading);
    return {player.position.x + way.cos * distance, player.position.y + way.sin * distance};
}

// True means no crossing point is predicted and the defender's own position serves. That covers a
// man without a rush or blitz leg, one already at or past the line, one still in his stance, a run
// play from clock 30 on, and men too far from the ball.
bool RushPointDefault(const FieldPlayer& defender, uint16_t leg)
{
    const FieldPoint spot = ScrimBallSpot();
    const uint16_t pending = anim::AnimLayersPendingAnim(defender.layers);
    if (leg == kAssignNotFound || defender.position.y <= spot.y || pending == kAnimDownStance ||
        pending == kAnimDownStanceAlt)
        return true;
    const bool runClass = PlanCacheRunClass();
    if (runClass && BlockClock() >= 30)
        return true;
    if (ScrimFlag(0) || ScrimFlag(14) || ScrimFlag(1))
        return true;
    // A user-steered defender who is hardly moving gives no heading worth projecting; his script
    // does not tell where the user will go.
    if (UserSteered(defender) && defender.speed * kSpeedToFraction < kMovingFraction)
        return true;
    core::Vec3T ball{};
    BallGetPosition(CurrentBall(), ball);
    if (std::fabs(defender.position.x - ball.x) > 8.0f)
        return true;
    return runClass && std::fabs(defender.position.y - spot.y) > 4.0f;
}

/// The rush heading kept by the pass rush; the facing when the head is no rush.
core::Angle StoredRushHeading(const FieldPlayer& defender)
{
    if (defender.script[0].Opcode() == kRushCommand)
        return defender.work.rush.rushHeading;
    return defender.heading;
}

/// Drops a record and moves the later ones up; the terminator moves with them.
void RemoveRecord(FreeBlockerList& list, size_t index)
{
    for (size_t i = index; i + 1 < list.size(); ++i)
        list[i] = list[i + 1];
    // Emptying the last slot keeps the list terminated even if it was filled to the end, where the
    // shift would leave the last record standing twice.
    list.back() = {};
}

/// The loose-ball state of a play: neither run class nor pass, and the special play type or a punt in flight.
bool LooseBallPlay()
{
    if (PlanCacheRunClass() || PlanCachePass())
        return false;
    const BallRecord* ball = CurrentBall();
    return PlayTypeOffenseIs21() || (ball != nullptr && BallGetState(ball, nullptr) == 6);
}

/// Links the winning blocker to the defender he took.
void LinkBlock(FieldPlayer& blocker, FieldPlayer& defender)
{
    // A standing pair is left alone. Linking it again would reset the engagement counter each time
    // the matching runs.
    if (blocker.engagement.opponent == defender.Handle())
        return;
    FieldPlayer* previous = EngagementPartner(defender);
    // The defender's former blocker is let go first, so that two men do not both hold him as their
    // partner. His stored partner is wiped too, so the free-blocker search finds no memory of this
    // defender.
    if (previous != nullptr && previous != &blocker) {
        ReleaseContact(*previous);
        SetEngagementState(*previous, EngagementState::Released);
        EngagementOf(*previous).storedPartner = kNoEntity;
    }
    BlockState* block = GetBlockState();
    // The focus player is taken at the second level, and the focus is used up by it. The fields
    // are written by hand here, with the first partner kept if there is one already.
    if (block != nullptr && block->focusPlayer == defender.Handle()) {
        ReleaseContact(blocker);
        SetEngagementState(blocker, EngagementState::SecondLevel);
        BlockEngagement& work = EngagementOf(blocker);
        blocker.engagement.opponent = defender.Handle();
        if (work.firstPartner == kNoEntity)
            work.firstPartner = defender.Handle();
        work.storedPartner = kNoEntity;
        work.engageCounter = 0;
        work.shedDecided = 0;
        work.redecide = 0;
        work.contactStarted = 0;
        block->focusPlayer = kNoEntity;
    } else {
        EngagePartner(blocker, defender, EngagementState::Assigned);
    }
    // The defender's side comes last, after the branches above have set the blocker's, so both
    // records name each other when the function returns.
    EngagePlayer(defender, blocker, EngagementState::HasBlocker);
}

/// The pair score of a blocker record for a defender record, from the cache when it was computed this frame.
float CachedPairScore(FreeBlockerRecord& blocker, const FreeBlockerRecord& defender, core::Vec2T aim, bool flag0,
                      bool runClass, bool looseBall, bool passPlay)
{
    PairCacheEntry& entry = blocker.pairCache[defender.player->index % kPlayersPerSide];
    if (entry.computed == 0) {
        const FieldPoint spot = ScrimBallSpot();
        entry.score =
            PairScore(blocker, defender, aim.x, aim.y, {spot.x, spot.y}, flag0, runClass, looseBall, passPlay);
        entry.computed = 1;
    }
    return entry.score;
}

/// The defender record a blocker's choice names (the defender's index + 1).
FreeBlockerRecord* ChosenRecord(FreeBlockerList& defenders, int32_t choice)
{
    for (FreeBlockerRecord& record : defenders) {
        if (IsTerminator(record))
            break;
        if (record.player->index + 1 == choice)
            return &record;
    }
    return nullptr;
}

}  // namespace

// Returns the point BuildRusherList last stored for this index. A defender left off the current
// list keeps his older point, and an index out of range gives (0, 0).
core::Vec2T RushPointOf(int32_t defenderIndex)
{
    if (defenderIndex < 0 || defenderIndex >= kPlayersPerSide)
        return {};
    return RushPoints()[static_cast<size_t>(defenderIndex)];
}

// Predicts where the defender will cross the line of the ball spot. His heading is taken from his
// movement if he is fast enough, else from his blitz leg, else from the stored rush heading, and
// is extended to the line's y. When no prediction is made the point stays at his own position,
// which is why that is written first.
void RushPoint(const FieldPlayer& defender, core::Vec2T& point)
{
    point = Ground(defender);
    const AssignmentCommand* script = defender.script.data();
    uint16_t leg = AssignFind(AssignKind::Player, script, kBlitzLegCommand, 0);
    // Without a blitz leg, a rush command counts only at the head of the script, and that is leg
    // 0.
    if (leg == kAssignNotFound && defender.script[0].Opcode() == kRushCommand)
        leg = 0;
    if (RushPointDefault(defender, leg))
        return;
    const FieldPoint spot = ScrimBallSpot();
    core::Angle heading = 0;
    const bool blitzLeg = defender.script[leg].Opcode() == kBlitzLegCommand;
    core::Vec2T legTarget{};
    if (defender.speed * kSpeedToFraction >= kMovingFraction) {
        heading = defender.movementDirection;
    } else if (blitzLeg) {
        legTarget = BlitzTarget(defender, defender.script[leg]);
        const uint16_t second = AssignFind(AssignKind::Player, script, kBlitzLegCommand, leg + 1);
        // A first leg that ends still beyond the line does not show where he will cross, so the
        // second leg is used if he has one.
        if (legTarget.y > spot.y && second != kAssignNotFound)
            legTarget = BlitzTarget(defender, defender.script[second]);
        heading = DirectionOf({legTarget.x - defender.position.x, legTarget.y - defender.position.y});
    } else {
        heading = StoredRushHeading(defender);
    }
    const core::Angle off = core::AngleDistance(heading, kTowardOffence);
    // The distance along the heading is the depth divided by the cosine, which grows without bound
    // toward 90 degrees. At the 70-degree limit it is already about 2.9 times the depth.
    if (off >= kRushConeLimit)
        return;
    // For a man 4 beyond the line heading 30 degrees off straight, this gives 4 / 0.866 = 4.62
    // along the path, and so a crossing point 2.31 to the side.
    const float d = std::fabs(spot.y - defender.position.y);
    const float along = d / core::AngleCos(off);
    const core::SinCos way = core::AngleSinCos(heading);
    point = {defender.position.x + way.cos * along, defender.position.y + way.sin * along};
    if (blitzLeg && std::fabs(point.x - defender.position.x) > std::fabs(legTarget.x - defender.position.x))
        point.x = legTarget.x;
}

// Down or engaged men are out at once. The long middle part applies to pass plays only, and
// scrimmage flags 0 and 14 switch it off; after it comes the limit on how far past the aim point a
// man may be.
bool IsRushTarget(PlayKind kind, const FreeBlockerRecord& record)
{
    const FieldPlayer& d = *record.player;
    if ((d.flags & kPlayerDown) != 0 || IsPlayerEngaged(&d))
        return false;
    const FieldPoint spot = ScrimBallSpot();
    const float beyond = d.position.y - spot.y;
    const bool flag0 = ScrimFlag(0);
    if ((kind == PlayKind::PlaceKick || kind == PlayKind::Punt) && beyond > 12.0f && !flag0)
        return false;
    if (PlanCachePass() && !flag0 && !ScrimFlag(14)) {
        if (record.runBlocker != 0)
            return false;
        uint8_t command = d.script[0].Opcode();
        // A man who is still waiting is judged by the command that follows, since the wait says
        // nothing about whether he will rush or cover.
        if (command == kWaitCommand)
            command = d.script[1].Opcode();
        const bool coverage = command == 22 || (command >= 37 && command <= 41);
        const uint32_t clock = BlockClock();
        if (coverage && UserSteered(d)) {
            if (clock < 20 ? beyond > 2.5f : beyond > 3.5f)
                return false;
            if (beyond > 0.0f &&
                !(core::AngleDistance(d.movementDirection, kTowardOffence) < kSteerWindow && d.speed < kStandingSpeed))
                return false;
        } else if (coverage) {
            // In the first 20 half-ticks a cover man within 2.5 of the line still counts as a
            // possible rusher. After that he has to have reached the line, apart from the wide
            // case on play type 5: at 2 beyond the line he is a target at clock 10 but normally
            // not at clock 24.
            if (clock < 20 && beyond > 2.5f)
                return false;
            if (clock >= 20 && beyond > 0.0f &&
                !(PlayTypeOffenseIs5() && std::fabs(d.position.x - spot.x) >= 5.0f && beyond <= 5.0f))
                return false;
        } else if (Contains(kNeverTargets, command)) {
            return false;
        }
    }
    core::Vec3T aim{};
    BallAimPoint(CurrentBall(), aim);
    // A defender more than 15 behind the aim point, seen from the line, is dropped: he has run
    // past the play.
    return d.position.y - aim.y >= -15.0f;
}

// Near men weigh more: a distance of 10 gives 70, and 80 or more gives 5, which alone is not
// takeable. The matcher asks only whether the key is above 5; how large it is decides the order of
// the list at the snap.
void RushWeight(FreeBlockerRecord& record, PlayKind kind)
{
    if (!IsRushTarget(kind, record)) {
        record.sortKey = kNotTakeable;
        return;
    }
    const FieldPlayer& d = *record.player;
    float c = record.distance < 80.0f ? 80.0f - record.distance : 5.0f;
    // A fast defender running away from the aim point is marked, and PairScore reads that mark
    // later. His weight drops by a fifth, from 70 to 56.
    if (d.speed > kHalfTopSpeed && core::AngleDistance(d.movementDirection, record.direction) >= kMovingAway) {
        record.runBlocker = 1;
        c *= 0.8f;
    }
    const uint8_t command = d.script[0].Opcode();
    if (command == 10 || command == 11)
        c /= 3.0f;
    if (PlanCachePass()) {
        // On passes a quarter of the sideways distance from the ball is added, so a man 8 outside
        // gains 2 and edge rushers move up in the snap order.
        record.sortKey = std::fabs(d.position.x - ScrimBallSpot().x) * 0.25f + c;
        return;
    }
    const core::Angle a = core::AngleDistance(record.direction, d.heading);
    // Facing away can take a man out altogether: 70 / 12 = 5.8 is still takeable, but a weight of
    // 60 or less falls to 5 or below. With the divisor 6 the same happens from 30 down.
    if (a >= kFarTurn)
        c /= 12.0f;
    else if (a > kRightAngle)
        c /= 6.0f;
    const bool back = d.playingPosition >= 16 && d.playingPosition <= 18;
    // Early in a run these positions get a fixed 6, just above the limit. They stay takeable even
    // when far away or turned, yet rank below most nearer men at the snap.
    if (PlanCacheRunClass() && back && BlockClock() < 75 && !ScrimFlag(0))
        record.sortKey = 6.0f;
    else
        record.sortKey = c;
}

void BuildRusherList(FreeBlockerList& list, float aimX, float aimY, bool wide)
{
    list = {};
    const PlayKind kind = CurrentPlayKind();
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    const BlockState* block = GetBlockState();
    const bool snap = block != nullptr && block->snapFlag != 0;
    bool wideMark = false;
    size_t count = 0;
    // One slot is always left free, so the emptied list keeps its terminator however many
    // defenders qualify.
    for (uint8_t index = 0; index < kPlayersPerSide && count + 1 < list.size(); ++index) {
        FieldPlayer* d = PlayerRecordAt(defence, index);
        if (d == nullptr)
            continue;
        if (wide && std::fabs(d->position.x) > kWideX)
            wideMark = true;
        if (Contains(kNotRushers, d->script[0].Opcode()))
            continue;
        const bool scrimmage = kind == PlayKind::Scrimmage;
        // On a scrimmage down that is no pass every defender who passed the command filter is
        // listed. On a pass he normally needs a rush or blitz command in his script, or a user
        // steering him.
        const bool qualifies = (scrimmage && !PlanCachePass()) || (scrimmage && PlayTypeOffenseIs4or6()) ||
                               (d->flags & kPlayerUserSteered) != 0 || wideMark || ScrimFlag(0) ||
                               Has(*d, kRushCommand) || Has(*d, kBlitzLegCommand);
        if (!qualifies)
            continue;
        FreeBlockerRecord& record = list[count++];
        record.player = d;
        // A reference into the shared table: writing the point here is what lets RushPointOf serve
        // the pair scores afterwards.
        core::Vec2T& rushPoint = RushPoints()[index];
        RushPoint(*d, rushPoint);
        const core::Vec2T v = {aimX - rushPoint.x, aimY - rushPoint.y};
        // At the snap only the sideways gap counts, since depth says little while both lines stand
        // still.
        record.distance = snap ? std::fabs(v.x) : Length(v);
        record.direction = DirectionOf(v);
        record.runBlocker = 0;
        RushWeight(record, kind);
    }
    // Sorted for the snap pairing, which takes the first defender that fits. The matcher compares
    // all pairs and does without an order.
    if (snap)
        SortFreeBlockersDescending(list);
}

// Starts from 88 minus the distance between blocker and rush point, lets the block mode's own
// scorer work on that, then favours men already paired. 0 means the blocker may not take this
// defender at all, because the matcher accepts only scores above 0.
float PairScore(const FreeBlockerRecord& blocker, const FreeBlockerRecord& defender, float referenceX, float aimY,
                core::Vec2T spot, bool scrimmageFlag0, bool runClass, bool looseBall, bool passPlay)
{
    const FieldPlayer& b = *blocker.player;
    const FieldPlayer& d = *defender.player;
    const core::Vec2T r = RushPointOf(d.index);
    // A blocker already matched elsewhere leaves defenders near the ball alone: up to 6 to the
    // side and less than 3 beyond the line.
    if (!scrimmageFlag0 && (EngagementOf(b).blockFlags & kBlockFlagMatched) != 0 &&
        std::fabs(d.position.x - spot.x) <= 6.0f && d.position.y - spot.y < 3.0f)
        return 0.0f;
    const bool kickoff = ScrimDown() == 0;
    if ((!scrimmageFlag0 || kickoff) && blocker.runBlocker == 1 && defender.runBlocker == 1 &&
        d.position.y + 1.0f < b.position.y)
        return 0.0f;
    const core::Vec2T v = {b.position.x - r.x, b.position.y - r.y};
    const float dx = std::fabs(v.x);
    float len = Length(v);
    const core::Angle h = DirectionOf(v);
    if (kickoff && dx > 13.333333f)
        return 0.0f;
    // On a kickoff the distance is shortened for the base score only. A gap of 20 then scores 78
    // instead of 68; the full length is restored below, since the later range tests need the true
    // distance.
    if (kickoff && dx > 4.0f)
        len *= 0.5f;
    float s = 88.0f - std::min(len, 88.0f);
    len = Length(v);
    const BlockEngagement& work = EngagementOf(b);
    // The man just fought keeps a clear lead: a base of 60 becomes 90, so a short break in contact
    // does not send the blocker elsewhere.
    if (work.lastPartner == d.Handle())
        s *= 1.5f;
    if (work.blockMode == BlockMode::PassBlock)
        s = PassProPairScore(blocker, defender, referenceX, aimY, spot.x, spot.y, s, scrimmageFlag0, looseBall);
    else if (work.blockMode == BlockMode::RunBlock)
        s = RunBlockTargetScore(blocker, defender, {referenceX, aimY}, spot, s, scrimmageFlag0, looseBall);
    if (s == 0.0f)
        return 0.0f;
    if (scrimmageFlag0 && work.blockMode != BlockMode::RunBlock &&
        core::AngleDistance(blocker.direction, h - core::kHalfTurn) < kNearDirection && b.position.y < r.y)
        s *= 0.5f;
    if (kickoff && dx > 4.0f)
        s *= 0.5f;
    const bool partner = b.engagement.opponent == d.Handle();
    // Small bonuses for the present partner keep pairs from flipping between nearly equal choices:
    // 40 becomes 44 and holds against a newcomer with 43. They can add up, since the clear-path
    // bonus comes on top.
    if (partner) {
        if (runClass && len < 4.5f && core::AngleDistance(h, d.heading) < kRightAngle)
            s *= 1.1f;
        else if (passPlay && spot.y + 2.0f > r.y)
            s *= 1.1f;
        if (!looseBall && len > 2.25f && len < 6.0f) {
            if (IsPathClear(b, d, nullptr)) {
                if (passPlay || core::AngleDistance(h, d.heading) < kRightAngle)
                    s *= 1.1f;
            } else if (scrimmageFlag0 || (runClass && b.position.y > spot.y)) {
                s *= 0.9f;
            }
        }
    }
    // A blocker sent to the second level is held to his man from both sides: others lose 5
    // percent, while his partner gains, threefold on a punt and doubled again if a user steers
    // him.
    if (PlayerEngagementState(b) == EngagementState::SecondLevel) {
        if (!partner)
            return s * 0.95f;
        s *= CurrentPlayKind() == PlayKind::Punt ? 3.0f : 1.1f;
        if (UserSteered(d))
            s *= 2.0f;
    }
    return s;
}

float PassProPairScore(const FreeBlockerRecord& blocker, const FreeBlockerRecord& defender, float referenceX,
                       float aimY, float spotX, float spotY, float baseScore, bool scrimmageFlag0, bool looseBall)
{
    // The aim point's x is the reference as the caller gave it; the protected receiver may move the reference.
    const core::Vec2T aim{referenceX, aimY};
    const FieldPlayer& b = *blocker.player;
    const FieldPlayer& d = *defender.player;
    const core::Vec2T r = RushPointOf(d.index);
    const AssignmentCommand& head = b.script[0];
    // With this bit set the blocker protects a receiver instead of the aim point. The nearest one
    // less than 2.5 beyond the line supplies the reference x; if there is none, the caller's value
    // stays.
    if (head.Opcode() == kPassBlockCommand && (head.bytes[2] & 0x02) != 0) {
        float best = 1e30f;
        for (size_t slot = 0; slot < 5; ++slot) {
            uint8_t route = 0;
            const uint8_t index = PlayReceiverSlot(b.team, slot, route);
            const FieldPlayer* receiver = index < kPlayersPerSide ? PlayerRecordAt(b.team, index) : nullptr;
            if (receiver == nullptr || receiver->position.y - spotY >= 2.5f)
                continue;
            const float dx = receiver->position.x - b.position.x;
            const float dy = receiver->position.y - b.position.y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                referenceX = receiver->position.x;
            }
        }
    }
    const core::Vec2T j = {b.position.x - r.x, b.position.y - r.y};
    const float dx = std::fabs(j.x);
    const float len = Length(j);
    const core::Angle h = DirectionOf(j);
    float o = (d.flags & kPlayerDown) != 0 ? baseScore * 0.5f : baseScore;
    const uint32_t clock = BlockClock();
    const bool lineman = d.playingPosition >= 10 && d.playingPosition <= 12;
    if (!scrimmageFlag0) {
        if (!lineman) {
            // A defender moving toward +y is past the line as soon as he is beyond the ball spot.
            // One coming at the offense gets 2 more before the stricter tests for men off the line
            // apply.
            const float lineY = d.movementDirection <= core::kHalfTurn ? spotY : spotY + 2.0f;
            if (d.position.y > lineY) {
                const uint8_t command = d.script[0].Opcode();
                const float beyond = d.position.y - spotY;
                if (command == 22 || (command >= 37 && command <= 41)) {
                    if (!looseBall && beyond > 5.0f)
                        return 0.0f;
                    if (beyond > 3.0f && (len > 5.0f || !PlayTypeOffenseIs5()))
                        o *= 0.5f;
                }
                if (command == 22 || (command >= 37 && command <= 41) || command == kRushCommand ||
                    command == kBlitzLegCommand || command == kWaitCommand) {
                    if (dx > 3.0f) {
                        if (dx < 4.5f && looseBall)
                            o *= 0.5f;
                        else
                            return 0.0f;
                    }
                } else if (command != 24) {
                    return 0.0f;
                }
            } else if (dx > 8.0f && CurrentPlayKind() != PlayKind::Punt) {
                return 0.0f;
            }
        } else {
            // A negative product means blocker and rush point lie on opposite sides of the aim
            // point. With the aim at 0, the blocker at -1.5 and the point at 2, it is 1.5 * -2 =
            // -3, and the gap of 3.5 rules the lineman out until clock 180.
            const bool aimBetween = (aim.x - b.position.x) * (aim.x - r.x) < 0.0f;
            if (dx > 6.0f || (dx > 3.0f && clock < 180 && aimBetween))
                return 0.0f;
        }
    }
    // The position rules are skipped for the last partner, so they cannot talk a blocker out of
    // the man he was just fighting.
    if (EngagementOf(b).lastPartner != d.Handle()) {
        const float w = o * 0.75f;
        const auto role = static_cast<PositionCode>(b.playingPosition);
        switch (role) {
        case PositionCode::HB:
        case PositionCode::FB: {
            FieldPlayer* inWay = nullptr;
            // A back gives up half his interest when a free teammate stands in his way within 2 of
            // the rush point and faces it: that man is better placed to take the rusher.
            if (len > 4.0f && PlanCachePass() && !IsPathClear(b, d, &inWay) && inWay != nullptr &&
                inWay->team == b.team && PlayerEngagementState(*inWay) == EngagementState::Released &&
                (inWay->flags & kPlayerDown) == 0 &&
                (inWay->position.x - r.x) * (inWay->position.x - r.x) +
                        (inWay->position.y - r.y) * (inWay->position.y - r.y) <
                    4.0f &&
                core::AngleDistance(inWay->heading, DirectionOf({r.x - inWay->position.x, r.y - inWay->position.y})) <
                    kRightAngle)
                o *= 0.5f;
            break;
        }
        case PositionCode::TE:
        case PositionCode::LT:
        case PositionCode::RT:
            // Early on, a rusher farther outside than the blocker gets nearly the full base score.
            // It is set from the base, so it replaces the reductions made so far.
            if (clock < 30 && !looseBall && std::fabs(r.x - aim.x) > std::fabs(b.position.x - aim.x))
                o = baseScore * 0.92f;
            // In the first 14 half-ticks the factors build on each other: a lineman across the aim
            // point, more than 2 away and nearer the reference than the blocker gets 0.75 * 0.95,
            // about 0.71.
            if (clock <= 14) {
                if (!looseBall && (r.x - aim.x) * (b.position.x - aim.x) < 0.0f)
                    o *= 0.75f;
                if (len > 2.0f) {
                    if (!lineman)
                        o *= 0.9f;
                    else if (std::fabs(r.x - referenceX) < std::fabs(b.position.x - referenceX))
                        o *= 0.95f;
                }
            }
            break;
        case PositionCode::LG:
        case PositionCode::RG:
            if (clock > 30 && !looseBall && d.position.y - spotY > 2.0f)
                o = w;
            if (dx > 3.0f && PlanCachePass())
                o *= 0.75f;
            if (blocker.choice == d.index + 1)
                o *= 2.0f;
            break;
        case PositionCode::C:
        case PositionCode::LS:
            // These narrow rules hold the centre to men nearly in front of him, and only while the
            // reference is near the aim point. Once a protected receiver has moved it more than 4
            // away, or the clock reaches 180, they no longer apply.
            if (std::fabs(referenceX - aim.x) <= 4.0f && clock < 180) {
                const float z = baseScore * 1.25f;
                const bool steered = UserSteered(d);
                const auto position = static_cast<PositionCode>(d.playingPosition);
                if (steered) {
                    if (dx > 4.0f)
                        return 0.0f;
                    if (clock < 60 && dx < 2.25f)
                        o = z;
                } else if (position == PositionCode::LE || position == PositionCode::RE ||
                           position == PositionCode::DT) {
                    if (dx > 4.0f)
                        return 0.0f;
                    const BlockState* block = GetBlockState();
                    const bool slide = block != nullptr && block->slidePending != 0;
                    // While the slide is still undecided the centre hardly commits to a lineman: a
                    // base of 80 gives 28 instead of 88.
                    o = slide && clock < 90 ? baseScore * 0.35f : baseScore * 1.1f;
                } else if (position == PositionCode::MLB) {
                    if (dx > 4.0f)
                        return 0.0f;
                    if (dx > 1.5f && clock < 60)
                        o = baseScore * 0.5f;
                } else {
                    if (dx > 1.5f)
                        return 0.0f;
                    if (clock < 60)
                        o = z;
                }
            }
            break;
        default:
            if (d.position.y - spotY > 2.0f)
                o = w;
            break;
        }
        if (looseBall && UserSteered(d) && dx < 3.5f && len < 5.0f)
            o *= 1.25f;
    }
    // Once the play has run a while, facing counts. Dividing the angle keeps the cosine well above
    // 0, so a bad angle lowers the score without excluding the man: a full half turn costs about
    // 29 percent by the first factor and 19 percent by the second.
    if (clock > 60) {
        if (d.position.y - spotY < 2.0f)
            o *= core::AngleCos(core::AngleDistance(blocker.direction, h) / 4);
        o *= core::AngleCos(core::AngleDistance(b.heading, d.heading + core::kHalfTurn) / 5);
    }
    const float apartSquared = (d.position.x - b.position.x) * (d.position.x - b.position.x) +
                               (d.position.y - b.position.y) * (d.position.y - b.position.y);
    if (core::AngleDistance(EntityAngleTo(d, b), d.movementDirection) < kLooseCone && apartSquared < 9.0f)
        o *= 1.1f;
    const bool centre = b.playingPosition == static_cast<uint8_t>(PositionCode::C);
    if (!centre && b.position.x > spotX && r.x < spotX)
        o *= 2.0f / 3.0f;
    else if (b.position.x < spotX && r.x > spotX)
        o *= 2.0f / 3.0f;
    // Within 1.75 (3.0625 squared) the score rises by a quarter; then each unit between rush point
    // and reference costs 4. With 60 at close range and a point 3 away this gives 75 - 12 = 63.
    const float result = (apartSquared < 3.0625f ? o * 1.25f : o) - 4.0f * std::fabs(referenceX - r.x);
    return std::max(result, 0.01f);
}

// Lets each blocker pick his best man, links the best claimant for each pick, and repeats with
// those who lost out. If A and B both want the same defender at 50 and 44, A gets him and B
// chooses again among the rest. A pass with a conflict links and removes at least one blocker, so
// the loop ends; blockers left without a choice keep the engagement they had.
void MatchBlockersToRushers(FreeBlockerList& defenders, FreeBlockerList& blockers, float aimX, float aimY)
{
    const bool flag0 = ScrimFlag(0);
    const bool runClass = PlanCacheRunClass();
    const bool passPlay = PlanCachePass();
    const bool looseBall = LooseBallPlay();
    const core::Vec2T aim{aimX, aimY};
    bool conflict = true;
    while (conflict && !IsTerminator(blockers[0])) {
        conflict = false;
        for (FreeBlockerRecord& blocker : blockers) {
            if (IsTerminator(blocker))
                break;
            blocker.choice = 0;
            blocker.sortKey = 0.0f;
            for (size_t i = 0; i < defenders.size() && !IsTerminator(defenders[i]); ++i) {
                if (defenders[i].sortKey <= kNotTakeable)
                    continue;
                const float score = CachedPairScore(blocker, defenders[i], aim, flag0, runClass, looseBall, passPlay);
                // Strictly greater, so a score of 0 is never chosen and on a tie the defender
                // earlier in the list stays.
                if (score > blocker.sortKey) {
                    blocker.sortKey = score;
                    blocker.choice = defenders[i].player->index + 1;
                }
            }
        }
        bool linked = true;
        while (linked) {
            linked = false;
            for (size_t i = 0; i < blockers.size() && !IsTerminator(blockers[i]); ++i) {
                if (blockers[i].choice == 0)
                    continue;
                for (size_t j = i + 1; j < blockers.size() && !IsTerminator(blockers[j]); ++j) {
                    if (blockers[j].choice != blockers[i].choice)
                        continue;
                    conflict = true;
                    // On equal scores the later blocker loses. The loser stays in the list, and
                    // the conflict flag gives him another pass.
                    FreeBlockerRecord& loser = blockers[j].sortKey > blockers[i].sortKey ? blockers[i] : blockers[j];
                    loser.choice = 0;
                    loser.sortKey = 0.0f;
                }
                if (blockers[i].choice == 0)
                    continue;
                FreeBlockerRecord* taken = ChosenRecord(defenders, blockers[i].choice);
                if (taken != nullptr) {
                    LinkBlock(*blockers[i].player, *taken->player);
                    // Takes the defender out of the later passes without removing his record.
                    taken->sortKey = kNotTakeable;
                }
                // Removal shifts the records behind this one, so the indices of the scan no longer
                // hold; it stops here and starts again from the front.
                RemoveRecord(blockers, i);
                linked = true;
                break;
            }
        }
    }
}

// Looks at neighbours in a freshly built blocker list and exchanges their men when the paths would
// cross. A swap needs the same pass or run block mode for both, an Assigned or SecondLevel state,
// and a partner on each side.
void SwapCrossedBlocks(FreeBlockerList& blockers)
{
    BuildFreeBlockerList(blockers, {-26.666666f, ScrimBallSpot().y});
    for (size_t i = 0; i + 1 < blockers.size() && !IsTerminator(blockers[i + 1]); ++i) {
        FieldPlayer& q = *blockers[i].player;
        FieldPlayer& p = *blockers[i + 1].player;
        const BlockMode mode = EngagementOf(q).blockMode;
        if (mode != EngagementOf(p).blockMode || (mode != BlockMode::PassBlock && mode != BlockMode::RunBlock))
            continue;
        const auto linked = [](const FieldPlayer& player) {
            const EngagementState state = PlayerEngagementState(player);
            return state == EngagementState::Assigned || state == EngagementState::SecondLevel;
        };
        if (!linked(q) || !linked(p))
            continue;
        FieldPlayer* r = EngagementPartner(q);
        FieldPlayer* s = EngagementPartner(p);
        if (r == nullptr || s == nullptr)
            continue;
        const bool rushPointsUsed = mode == BlockMode::PassBlock &&
                                    q.playingPosition != static_cast<uint8_t>(PositionCode::C) &&
                                    p.playingPosition != static_cast<uint8_t>(PositionCode::C);
        // Pass blockers are compared by where their men will cross the line. With a centre in the
        // pair, or on run blocks, the men's present positions are used.
        const core::Vec2T rPoint = rushPointsUsed ? RushPointOf(r->index) : Ground(*r);
        const core::Vec2T sPoint = rushPointsUsed ? RushPointOf(s->index) : Ground(*s);
        const auto apart = [](core::Vec2T a, core::Vec2T b) {
            return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
        };
        // The distances are squared: close means under 2 between the blockers, and far means more
        // than about 2.12 from each blocker to his own man. Trading is thus limited to blockers
        // side by side or to pairs not yet near contact.
        const bool close = apart(Ground(q), Ground(p)) < 4.0f;
        const bool bothFar = apart(Ground(q), rPoint) > 4.5f && apart(Ground(p), sPoint) > 4.5f;
        if (!PointInTriangle(sPoint, Ground(p), rPoint, Ground(q)) || !(close || bothFar))
            continue;
        // Read before the releases, so that each blocker goes on in the state he had, now with the
        // other's man.
        const EngagementState qState = PlayerEngagementState(q);
        const EngagementState pState = PlayerEngagementState(p);
        ReleaseContact(q);
        ReleaseContact(p);
        EngagePartner(q, *s, qState);
        EngagePlayer(*s, q, EngagementState::HasBlocker);
        EngagePartner(p, *r, pState);
        EngagePlayer(*r, p, EngagementState::HasBlocker);
    }
}

// The order matters: the blocker list tells whether somebody stands wide, the rusher list needs
// that answer and fills the rush points, the matcher reads those points, and the swap works on the
// links the matcher made.
void AssignBlockersFrame()
{
    core::Vec2T aim{};
    float aimX = 0.0f;
    BlockAimPoint(aim, aimX);
    FreeBlockerList blockers{};
    FreeBlockerList defenders{};
    const bool wide = BuildFreeBlockerList(blockers, aim) != 0;
    BuildRusherList(defenders, aim.x, aim.y, wide);
    MatchBlockersToRushers(defenders, blockers, aim.x, aim.y);
    SwapCrossedBlocks(blockers);
}

// Sets the slide by the side of the one back who stays in to block: 1 when he stands at a smaller
// x than the ball, 2 otherwise. With no such back or with two, the direction is left as it was,
// and a direction already set is not replaced.
void SetSlideFromBacks()
{
    BlockState* block = GetBlockState();
    if (block == nullptr)
        return;
    if (!PlanCachePass()) {
        block->slideDirection = 0;
        return;
    }
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    const FieldPlayer* blocking = nullptr;
    int32_t count = 0;
    for (const uint8_t role : {uint8_t{1}, uint8_t{2}}) {
        const FieldPlayer* back = PlayerFindByRole(offence, role, 0);
        if (back != nullptr && Has(*back, kPassBlockCommand) && !ScriptHasCommand31Before19(back)) {
            blocking = back;
            ++count;
        }
    }
    if (count != 1 || block->slideDirection != 0)
        return;
    float x = blocking->position.x;
    const FieldPoint spot = ScrimBallSpot();
    // A back right behind the ball has no side yet, so his first movement command decides: his x
    // is shifted by 2, which is enough to leave the middle band. From the ball's x, a direction
    // byte of 10 puts him at +2 and sets slide 2.
    if (std::fabs(x - spot.x) <= 0.75f) {
        for (const uint8_t opcode : {kMoveCommand, kMoveVariantCommand, kTakeHandOffCommand}) {
            const uint16_t at = AssignFind(AssignKind::Player, blocking->script.data(), opcode, 0);
            if (at == kAssignNotFound)
                continue;
            const uint8_t direction = blocking->script[at].bytes[2];
            x += direction < 33 || direction > 95 ? 2.0f : -2.0f;
            break;
        }
    }
    block->slideDirection = spot.x > x ? 1 : 2;
}

// Tells whether the look in front of the line is good enough to pair at the snap. The box count is
// filled on passes only; a run leaves it at 0 and looks at the offense's own line beside the hole,
// where exactly two men must stand.
bool ReadDefensiveFront(int32_t& boxCount)
{
    boxCount = 0;
    BlockState* block = GetBlockState();
    const PlayPhase phase = CurrentPlayPhase();
    // In these phases nothing is measured. The count of 1 makes SnapBlockAssignment treat the
    // slide as settled.
    if (phase == PlayPhase::PrePlay || phase == PlayPhase::DuringPlay) {
        boxCount = 1;
        return true;
    }
    const FieldPoint spot = ScrimBallSpot();
    if (PlanCacheRunClass()) {
        const int32_t hole = PlayInfoRunHole();
        const bool odd = (hole & 1) != 0;
        // Odd holes lie on the smaller-x side up to 5, and from 6 on the sides change over: hole 3
        // is left, hole 7 is right.
        const bool left = hole < 6 ? odd : !odd;
        int32_t inWindow = 0;
        const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* player = PlayerRecordAt(offence, index);
            if (player == nullptr || player->position.y <= spot.y - 1.75f)
                continue;
            // Measured toward the hole's side, so a man on the other side of the ball comes out
            // negative and fails the 0.5 limit.
            const float across = left ? spot.x - player->position.x : player->position.x - spot.x;
            if (across >= 0.5f && across <= 5.75f)
                ++inWindow;
        }
        return inWindow == 2;
    }
    bool front = false;
    int32_t balance = 0;
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* d = PlayerRecordAt(defence, index);
        if (d == nullptr)
            continue;
        const float across = std::fabs(d->position.x - spot.x);
        if (((d->playingPosition == 10 || d->playingPosition == 11) && across <= 2.65f) ||
            (d->playingPosition == 12 && across > 3.0f))
            front = true;
        const uint16_t pending = anim::AnimLayersPendingAnim(d->layers);
        const bool inStance = pending == kAnimDownStance || pending == kAnimDownStanceAlt;
        if ((inStance || d->position.y - spot.y < 2.5f) && across <= 7.0f) {
            ++boxCount;
            // Balance is the number of men at or above the ball's x minus those below it; four
            // against two gives 2.
            balance += d->position.x < spot.x ? -1 : 1;
        }
    }
    if (block != nullptr && balance != 0)
        block->slidePending = 0;
    if (boxCount < 5 && !front)
        return false;
    // Takes a surplus of at least two men, and does not overrule a direction found from the backs.
    // A balance of 2 sets direction 1, and -2 sets direction 2.
    if (block != nullptr && block->slidePending == 0 && (balance > 1 || balance < -1) && block->slideDirection == 0)
        block->slideDirection = balance < 1 ? 2 : 1;
    return true;
}

// Pairs by alignment: each blocker takes the first listed defender who is close enough in front of
// him on the same side of the aim point. On a run, the blockers away from the hole then lose their
// pairing again.
void AssignSnapBlocks()
{
    BlockState* block = GetBlockState();
    if (block == nullptr)
        return;
    // While this is set BuildRusherList measures sideways only and sorts its list, so it has to be
    // on before the list is built and off again at the end, or the frame matching would work with
    // those distances too.
    block->snapFlag = 1;
    core::Vec2T aim{};
    float aimX = 0.0f;
    BlockAimPoint(aim, aimX);
    const FieldPoint spot = ScrimBallSpot();
    const bool runClass = PlanCacheRunClass();
    const int32_t hole = PlayInfoRunHole();
    const bool odd = (hole & 1) != 0;
    if (runClass && hole > 5) {
        aim = {odd ? spot.x + 0.5f : spot.x - 0.5f, spot.y};
    } else if (runClass) {
        float distance = 0.0f;
        const FieldPlayer* nearest =
            NearestTeamPlayer({PlayInfoRunHoleX(), spot.y}, &distance, static_cast<uint8_t>(ScrimOffenseSide()));
        if (nearest != nullptr)
            aim.x = odd ? nearest->position.x + 0.5f : nearest->position.x - 0.5f;
    } else {
        // The small shift moves the dividing line of the same-side test below, which decides for
        // men lined up almost exactly on the aim point.
        const uint8_t slide = block->slideDirection;
        if (slide == 1 || slide == 3)
            aim.x += 0.33f;
        else if (slide == 2 || slide == 4)
            aim.x -= 0.33f;
    }
    FreeBlockerList blockers{};
    FreeBlockerList defenders{};
    // The rusher list is built as every frame's is: a blocker standing wide opens it to the defenders out there.
    const bool wide = BuildFreeBlockerList(blockers, aim) != 0;
    BuildRusherList(defenders, aim.x, aim.y, wide);
    const PlayKind kind = CurrentPlayKind();
    const bool kick = kind == PlayKind::PlaceKick || kind == PlayKind::Punt;
    const float spacing = kick ? 1.25f : 2.25f;
    const float depth = kick ? 12.0f : 6.0f;
    for (size_t i = 0; i < blockers.size() && !IsTerminator(blockers[i]); ++i) {
        FieldPlayer& b = *blockers[i].player;
        for (size_t j = 0; j < defenders.size() && !IsTerminator(defenders[j]); ++j) {
            FieldPlayer& d = *defenders[j].player;
            // A product of 0 passes, so a man exactly on the aim line fits either side. With the
            // aim at 0, a blocker at 2 and a defender at 3.5 are 1.5 apart: a match on a scrimmage
            // down, too wide for the 1.25 of a kick.
            const bool sameSide = (d.position.x - aim.x) * (b.position.x - aim.x) >= 0.0f;
            if (d.position.y - spot.y < depth && sameSide && std::fabs(d.position.x - b.position.x) <= spacing) {
                EngagePartner(b, d, EngagementState::SecondLevel);
                EngagePlayer(d, b, EngagementState::HasBlocker);
                // The defender leaves the list so that no second blocker can take him; the scan
                // must stop here, because the records have shifted.
                RemoveRecord(defenders, j);
                break;
            }
        }
    }
    if (runClass) {
        for (size_t i = 0; i < blockers.size() && !IsTerminator(blockers[i]); ++i) {
            FieldPlayer& b = *blockers[i].player;
            // The half yard reaches over the ball, so a man within 0.5 of it counts as away from
            // the hole whichever side the run goes to.
            const bool farSide = (hole < 6) == !odd ? b.position.x < spot.x + 0.5f : b.position.x > spot.x - 0.5f;
            if (!farSide)
                continue;
            SetPlayerBlockMode(b, BlockMode::None);
            ReleaseLinePair(b);
            ReleaseContact(b);
            // Left as Released with no stored partner, he is open for a new man, and he ends up in
            // run block mode again.
            SetEngagementState(b, EngagementState::Released);
            EngagementOf(b).storedPartner = kNoEntity;
            SetPlayerBlockMode(b, BlockMode::RunBlock);
        }
    }
    block->snapFlag = 0;
}

void SnapBlockAssignment()
{
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* player = PlayerRecordAt(offence, index);
        // Concerns players still waiting at the head of their script with a block next. Anyone
        // else keeps his mode and state.
        if (player == nullptr || player->script[0].Opcode() != kWaitCommand)
            continue;
        const uint8_t block = player->script[1].Opcode();
        if (block != kRunBlockCommand && block != kPassBlockCommand)
            continue;
        SetPlayerBlockMode(*player, block == kRunBlockCommand ? BlockMode::RunBlock : BlockMode::PassBlock);
        // A blocker still in his snap reaction is free to be paired at the snap, as his block's start would make him
        // a moment later: the start keeps the pairing it finds, and without this state the snap pairing could never
        // take a lineman.
        if (PlayerEngagementState(*player) == EngagementState::None)
            SetEngagementState(*player, EngagementState::Released);
    }
    // Runs before the front is read, because the front sets a direction only where the backs have
    // left it at 0.
    SetSlideFromBacks();
    BlockState* block = GetBlockState();
    if (block == nullptr)
        return;
    block->slidePending = 1;
    int32_t boxes = 0;
    // A run whose front does not fit gets no snap pairing. A pass goes on in either case.
    if (!ReadDefensiveFront(boxes) && !PlanCachePass())
        return;
    // Any count at all settles the slide; it stays pending only when the box came out empty or was
    // not counted.
    if (boxes != 0)
        block->slidePending = 0;
    AssignSnapBlocks();
    // With six or more men in the box on a pass, the player with the pass command has the move
    // before it changed. The search stops at the first such player, whether or not his script was
    // altered.
    if (!PlanCachePass() || boxes <= 5)
        return;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* passer = PlayerRecordAt(offence, index);
        if (passer == nullptr)
            continue;
        const uint16_t at = AssignFind(AssignKind::Player, passer->script.data(), kPassPlayCommand, 0);
        if (at == kAssignNotFound)
            continue;
        // From index 2 on, the move stands at 1 or later, so the command at the head of the script
        // is never rewritten.
        if (at >= 2 && passer->script[at - 1].Opcode() == kMoveCommand)
            passer->script[at - 1].bytes[1] = 20;
        break;
    }
}

}  // namespace match
