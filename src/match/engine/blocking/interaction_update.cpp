/*
 * Moves blockers and defenders between engagement states and lets a locked defender spin toward
 * the ball. UpdateBlockerContacts tests each offensive player for contact, picks his next state
 * and writes it to him and his partner; UpdateEngagedDefenders then looks at the pairs that are
 * still locked. The state and opponent handle live in the player, the counters and remembered
 * partners in his BlockEngagement record. EngagePartner writes only one side of a pair, so the
 * other player needs a call of his own, while ReleaseContact can also clear the partner.
 */
#include "match/engine/blocking/interaction_update.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/tick_clock.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/blocking/block_contest.h"
#include "match/engine/blocking/blocker_assignment.h"
#include "match/engine/blocking/engagements.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/collision.h"
#include "match/world/contact/interaction.h"
#include "match/world/people/anim_services.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace match {
namespace {

constexpr float kContactReachSquared = 4.41f;  ///< 2.1 yards
constexpr float kSecondLevelDriftSquared = 9.0f;
constexpr core::Angle kSecondLevelFacingLimit = 0x471C71;  ///< 100 degrees
constexpr int32_t kBrokenBlockKeepChance = 85;
constexpr uint8_t kRunWithBallCommand = 1;
constexpr int32_t kBallStatePunt = 6;

constexpr core::Angle kSpinLimit = 3122426;  ///< 67 degrees
constexpr int32_t kSpinInteraction = 161;
constexpr float kSpinReach = 0.8f;
constexpr float kSpinTolerance = 45.0f;
// One full turn of 2^24 angle units divided by 360.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr float kCarrierTurnRangeSquared = 144.0f;

/// The angles at which a locked-in defender may turn, in degrees.
constexpr int32_t kPassDisengage = 65;
// Indexed by the skill level of the defender's side, 0 to 3; any other level uses the second
// entry.
constexpr std::array<int32_t, 4> kDisengageBase = {110, 100, 100, 90};
constexpr int32_t kDisengageSpread = 15;

// These lists rule contact out before any distance is measured: the other player's pending
// animation, the other player's command and the player's own command.
constexpr std::array<uint16_t, 3> kNoGeometryAnims = {42, 48, 99};
constexpr std::array<uint8_t, 15> kNoGeometryCommands = {5, 10, 11, 12, 17, 20, 28, 36, 49, 50, 58, 62, 72, 91, 92};
constexpr std::array<uint8_t, 3> kOwnNoGeometryCommands = {20, 25, 26};
constexpr uint8_t kExchangeFirst = 96;
constexpr uint8_t kExchangeLast = 99;
constexpr core::Angle kUserAwayLimit = 0x600000;         ///< 135 degrees
constexpr core::Angle kLockedCone = 3029219;             ///< 65 degrees
constexpr core::Angle kOpenCone = 1864135;               ///< 40 degrees
constexpr core::Angle kOtherTurnedAway = 6058438;        ///< 130 degrees
constexpr core::Angle kFaceToFace = 3961287;             ///< 85 degrees
constexpr core::Angle kRightAngle = core::kQuarterTurn;  ///< 90 degrees
constexpr int32_t kBodyBone = 11;

/// A player's engagement as the step sees it: the state and partner it is to take.
struct Transition {
    EngagementState own;
    // Empty leaves the partner as he is; a value is written only if his state differs from it.
    std::optional<EngagementState> partner;
    // Becomes the engage counter, but only on a change of the player's own state.
    int16_t counter = 0;
};

template <typename Container, typename Value>
bool Contains(const Container& values, Value value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

float DistanceSquared(const FieldEntity& a, const FieldEntity& b)
{
    const float dx = b.position.x - a.position.x;
    const float dy = b.position.y - a.position.y;
    return dx * dx + dy * dy;
}

bool IsEngageAnimation(uint16_t id)
{
    if (IsEngagementMoveId(id))
        return true;
    if (id == 107 || id == 273 || id == 274)
        return true;
    return (id >= 146 && id <= 151) || (id >= 168 && id <= 170) || (id >= 190 && id <= 206) || (id >= 210 && id <= 217);
}

/// The move id stored when a player locks up: the pending engagement or release move, else -1.
int16_t LockUpMove(const FieldPlayer& player)
{
    // Reads the pending animation, so this must run in the frame of the lock-up, while that
    // animation is still the pending one.
    const uint16_t pending = anim::AnimLayersPendingAnim(player.layers);
    const bool known = IsEngagementMoveId(pending) || pending == 107 || (pending >= 190 && pending <= 194) ||
                       IsTurnReleaseAnim(pending) || (pending >= 212 && pending <= 217);
    return known ? static_cast<int16_t>(pending) : int16_t{-1};
}

/// The difference of the motion heading from the facing, rounded to a multiple of 45 degrees.
int32_t RoundedTurnDegrees(const FieldPlayer& player)
{
    const auto difference = static_cast<uint32_t>((player.movementDirection - player.heading) & core::kAngleMask);
    // The product needs 64 bits, since nearly 2^24 times 360 overflows 32. The mask makes the turn
    // 0 to 359 degrees, so a turn to the other side shows up as a large value: -90 becomes 270.
    const auto degrees = static_cast<int32_t>(static_cast<uint64_t>(difference) * 360 / core::kFullTurn);
    const int32_t remainder = degrees % 45;
    // Rounds to the nearest step: 112 leaves 22 and goes down to 90, 113 leaves 23 and goes up to
    // 135. From 338 up the result is 360, not 0.
    return remainder <= 22 ? degrees - remainder : degrees - remainder + 45;
}

/// The spin variant by the rounded turn; for a turn of 180 degrees by the side on which the point lies.
uint8_t SpinVariant(int32_t degrees, const FieldPlayer& defender, core::Vec3T point)
{
    switch (degrees) {
    case 90:
        return 7;
    case 135:
        return 10;
    case 180: {
        const core::Vec2T offset = {point.x - defender.position.x, point.y - defender.position.y};
        // Turning the offset by the negative heading puts the point into the defender's own frame,
        // where an angle below half a turn lies on one side of him and the rest on the other.
        const core::SinCos turn = core::AngleSinCos(-defender.heading);
        const float x = offset.x * turn.cos - offset.y * turn.sin;
        const float y = offset.x * turn.sin + offset.y * turn.cos;
        const core::Angle local = core::AngleAtan2(y, x) & core::kAngleMask;
        return local < core::kHalfTurn ? 18 : 17;
    }
    case 225:
        return 16;
    default:
        // Both callers pass multiples of 45 between 90 and 270, so in practice this case is 270.
        return 14;
    }
}

/// The blocker and the defender try the spin interaction; true when it started.
bool TrySpin(FieldPlayer& blocker, FieldPlayer& defender, int32_t degrees, core::Vec3T sidePoint)
{
    InteractionRequest request;
    InteractionRequestInit(request);
    // The blocker is the initiator and the defender the only other participant, although it is the
    // defender who turns.
    request.initiator = blocker.Handle();
    request.participants[0] = defender.Handle();
    request.classId = kSpinInteraction;
    InteractionOption option;
    InteractionOptionInit(option);
    option.angleTolerance = static_cast<int32_t>(kSpinTolerance * kUnitsPerDegree);
    option.spotTolerance = kSpinReach;
    option.filters[0] = SpinVariant(degrees, defender, sidePoint);
    InteractionAddOption(request, option);
    // The same 0.8 slack as the spot tolerance is added to the group's reach.
    request.reach = InteractionGroupReach4() + kSpinReach;
    return InteractionStartPair(request);
}

/// The defender whose block has just broken may spin away toward the carrier.
void ReleasedDefenderTurn(FieldPlayer& defender, FieldPlayer& blocker)
{
    const FieldEntity* carrier = CurrentBallHolder();
    if (!IsEngageable(defender) || carrier == nullptr)
        return;
    if (core::AngleDistance(defender.movementDirection, defender.heading) < kSpinLimit)
        return;
    const int32_t degrees = RoundedTurnDegrees(defender);
    // Works on the rounded turn, so it is slightly stricter than the 67-degree test above: 67
    // rounds to 45 and is refused, 68 rounds to 90 and may spin. On the other side 292 rounds to
    // 270 and passes, 293 rounds to 315 and does not.
    if (degrees < 90 || degrees > 270)
        return;
    if (TrySpin(blocker, defender, degrees, carrier->position)) {
        // The links are written only after the interaction has started, so a failed start leaves
        // the pair as it was. The blocker goes first: EngagePartner releases him, which can clear
        // the defender's engagement, so the defender's new state has to be written afterwards.
        EngagePartner(blocker, defender, EngagementState::LinkedB);
        EngagePlayer(defender, blocker, EngagementState::LinkedB);
    }
}

void DefenderTurnReaction(FieldPlayer& defender, FieldPlayer& blocker)
{
    if (!IsEngageable(defender))
        return;
    // A pair with either player in LinkedA is left alone, so a running spin is not started again
    // on top of itself.
    if (PlayerEngagementState(blocker) == EngagementState::LinkedA ||
        PlayerEngagementState(defender) == EngagementState::LinkedA)
        return;
    // Unlike the turn after a broken block, a small turn does not refuse the spin but is raised to
    // the nearest end of the range: 45 becomes 90 and 315 becomes 270.
    const int32_t degrees = std::clamp(RoundedTurnDegrees(defender), 90, 270);
    core::Vec3T ball{};
    BallGetPosition(CurrentBall(), ball);
    if (TrySpin(blocker, defender, degrees, ball)) {
        EngagePartner(blocker, defender, EngagementState::LinkedA);
        EngagePlayer(defender, blocker, EngagementState::LinkedB);
    }
}

// Decides whether a locked defender breaks toward the carrier. The carrier must be less than 12
// yards away and, as the defender sees it, at least DisengageAngle away from the direction of the
// blocker; a carrier straight behind the blocker never frees him.
bool DefenderMayTurnToCarrier(const FieldPlayer& blocker, const FieldPlayer& defender)
{
    const FieldEntity* carrier = CurrentBallHolder();
    if (carrier == nullptr || DistanceSquared(defender, *carrier) >= kCarrierTurnRangeSquared ||
        !IsPlayerEngaged(&defender))
        return false;
    const core::Angle toBlocker = EntityAngleTo(defender, blocker);
    const core::Angle toCarrier = EntityAngleTo(defender, *carrier);
    if (core::AngleDistance(toBlocker, toCarrier) < DisengageAngle(defender, blocker))
        return false;
    if (!PlanCacheRunClass())
        return true;
    // On run plays he gets a try only on every fourth clock value, and his awareness decides it.
    // The chance is the squared share of 255: a rating of 204 gives 0.8 and so 64 percent. The
    // draw comes last, so the game stream is used only when everything else allows the turn.
    if ((BlockClock() & 3) != 0)
        return false;
    const float awareness = static_cast<float>(defender.RatingOf(Rating::Awareness)) / 255.0f;
    return core::RandomUnit(core::RandomStream::Game) < awareness * awareness;
}

// True only when the quarterback holds the ball on this play type and his own script contains the
// run command. A scramble without that command does not count.
bool QuarterbackRunKeepsLinks()
{
    if (!PlayTypeOffenseIs14())
        return false;
    const FieldPlayer* carrier = AsPlayer(CurrentBallHolder());
    if (carrier == nullptr || carrier->playingPosition != static_cast<uint8_t>(PositionCode::QB))
        return false;
    return AssignFind(AssignKind::Player, carrier->script.data(), kRunWithBallCommand, 0) != kAssignNotFound;
}

// Picks the next state but is not free of side effects: when a block breaks it draws a random
// number on some plays, unlinks the pair and sets the released mark. Call it once per player and
// frame, before his state is written.
Transition NextTransition(FieldPlayer& player, FieldPlayer* partner, bool contact, bool& released)
{
    const EngagementState state = PlayerEngagementState(player);
    const bool blocking = state == EngagementState::Assigned || state == EngagementState::SecondLevel ||
                          state == EngagementState::Engaged;
    if (contact) {
        if (!blocking)
            return {state, std::nullopt};
        const bool pass = EngagementOf(player).blockMode == BlockMode::PassBlock;
        const int16_t rating = player.RatingOf(pass ? Rating::PassBlock : Rating::RunBlock);
        // A better blocker gets a shorter counter: a rating of 240 gives 30 - 15 = 15, a rating of
        // 0 gives 30.
        return {EngagementState::Engaged, EngagementState::Engaged, static_cast<int16_t>(30 - (rating >> 4))};
    }
    if (state == EngagementState::SecondLevel) {
        if (partner == nullptr)
            return {state, std::nullopt};
        // A second-level block without contact survives only while the two face each other by at
        // least 100 degrees and stand no more than 3 yards apart. Two players heading the same way
        // are let go at once.
        if (core::AngleDistance(player.heading, partner->heading) < kSecondLevelFacingLimit ||
            DistanceSquared(player, *partner) > kSecondLevelDriftSquared)
            return {EngagementState::Released, std::nullopt};
        return {state, std::nullopt};
    }
    if (state != EngagementState::Engaged)
        return {state, std::nullopt};
    // The draw and the released mark belong to the broken block, not to the partner: a block whose partner no
    // longer resolves still breaks, with nothing left to unlink.
    bool keep = false;
    if (QuarterbackRunKeepsLinks())
        keep = core::RandomInRange(core::RandomStream::Game, 100) <= kBrokenBlockKeepChance;
    if (!keep) {
        if (partner != nullptr) {
            PlayerUnlinkPartner(player, *partner);
            PlayerUnlinkPartner(*partner, player);
        }
        released = true;
    }
    // Keeping the block spares only the links and the released mark. In both cases the lock is
    // over: the blocker falls back to Assigned and has to win contact again.
    return {EngagementState::Assigned, EngagementState::HasBlocker};
}

/// The release to state 1 that drops every link.
void ReleaseToLoose(FieldPlayer& player)
{
    ReleaseContact(player);
    ReleaseContact(player);
    // Has to follow the release, which sets the state to None. The same holds for the stored
    // partner below, which ReleaseContact leaves alone; the first partner stays remembered.
    SetEngagementState(player, EngagementState::Released);
    BlockEngagement& work = EngagementOf(player);
    work.engageCounter = 0;
    work.shedDecided = 0;
    work.redecide = 0;
    work.contactStarted = 0;
    player.engagement.opponent = kNoEntity;
    work.storedPartner = kNoEntity;
}

void UpdateOneBlocker(FieldPlayer& player, bool& released)
{
    FieldPlayer* partner = EngagementPartner(player);
    const bool contact = partner != nullptr && IsInBlockContact(player);
    const Transition next = NextTransition(player, partner, contact, released);
    BlockEngagement& work = EngagementOf(player);
    // Nothing is written while the state stays the same. Otherwise a lasting contact would set the
    // engage counter back to its start on every frame.
    if (next.own != PlayerEngagementState(player)) {
        SetEngagementState(player, next.own);
        work.engageCounter = next.counter;
        work.shedDecided = 0;
        work.redecide = 0;
        if (next.own == EngagementState::Released) {
            // Ends here because the links to the partner are already gone; his side was handled by
            // the release.
            ReleaseToLoose(player);
            return;
        }
        if (next.own == EngagementState::Engaged) {
            work.contactStarted = 1;
            work.moveId = LockUpMove(player);
        }
    }
    if (partner == nullptr || !next.partner.has_value())
        return;
    // The partner's counters are also reset only on a change, so a defender who stays locked keeps
    // his shed decision.
    if (PlayerEngagementState(*partner) != *next.partner) {
        SetEngagementState(*partner, *next.partner);
        BlockEngagement& other = EngagementOf(*partner);
        other.engageCounter = 0;
        other.shedDecided = 0;
        other.redecide = 0;
        // The partner pointer is still good after the unlink, so the freed defender can try his
        // spin in the same frame.
        if (released)
            ReleasedDefenderTurn(*partner, player);
    }
}

}  // namespace

// Runs before UpdateEngagedDefenders in the frame, so a lock lost in this frame has already fallen
// back to Assigned when the defenders are looked at.
void UpdateBlockerContacts()
{
    const auto offense = static_cast<uint8_t>(ScrimOffenseSide());
    bool released = false;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* player = PlayerRecordAt(offense, index);
        if (player != nullptr)
            UpdateOneBlocker(*player, released);
    }
}

void UpdateEngagedDefenders()
{
    const auto defense = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = PlayerRecordAt(defense, index);
        if (defender == nullptr)
            continue;
        FieldPlayer* blocker = EngagementPartner(*defender);
        if (blocker == nullptr || !IsPlayerEngaged(defender) || !IsPlayerEngaged(blocker))
            continue;
        // The blocker has to name this defender too. A defender who still names a blocker locked
        // with somebody else gets no turn.
        if (blocker->engagement.opponent != defender->Handle())
            continue;
        if (DefenderMayTurnToCarrier(*blocker, *defender))
            DefenderTurnReaction(*defender, *blocker);
    }
}

// Gives the player a new partner and state. Only this side is written, and the former partner may
// be released on the way.
void EngagePartner(FieldPlayer& player, const FieldPlayer& partner, EngagementState state)
{
    // Must come first: it sets the state to None and clears the opponent, so later it would undo
    // the new link.
    ReleaseContact(player);
    SetEngagementState(player, state);
    BlockEngagement& work = EngagementOf(player);
    work.engageCounter = 0;
    work.shedDecided = 0;
    work.redecide = 0;
    work.contactStarted = 0;
    player.engagement.opponent = partner.Handle();
    // Set once and kept until ResetInteractionLinks; RunBlockTargetScore prefers this man for the
    // interior line and the tackles.
    if (work.firstPartner == kNoEntity)
        work.firstPartner = partner.Handle();
    // Only an assignment is remembered here. Any other state clears it, and with it the bonus that
    // the target score gives the assigned man.
    work.storedPartner = state == EngagementState::Assigned ? partner.Handle() : kNoEntity;
}

void ReleaseContact(FieldPlayer& player)
{
    if (player.previous.stanceClass == kStanceLockedPair)
        player.previous.stanceClass = 0;
    SetEngagementState(player, EngagementState::None);
    BlockEngagement& work = EngagementOf(player);
    work.engageCounter = 0;
    work.shedDecided = 0;
    work.redecide = 0;
    work.contactStarted = 0;
    FieldPlayer* partner = EngagementPartner(player);
    if (partner != nullptr) {
        PlayerUnlinkPartner(player, *partner);
        PlayerUnlinkPartner(*partner, player);
        const EngagementState other = PlayerEngagementState(*partner);
        // The partner is cleared only if he still names this player. If he has moved on to another
        // man, that engagement stays, and a partner in a linked state keeps his, so a running
        // interaction is not cut off from this side.
        if (partner->engagement.opponent == player.Handle() && other != EngagementState::LinkedA &&
            other != EngagementState::LinkedB)
            ClearEngagement(*partner);
    }
    // Comes last, once the partner has been looked up and unlinked.
    player.engagement.opponent = kNoEntity;
}

void ReleaseLinePair(FieldPlayer& player)
{
    SetPlayerBlockMode(player, BlockMode::None);
    // The release always starts from the blocker. A defender is freed through his partner, and one
    // without a partner loses only his block mode.
    if (player.team == ScrimOffenseSide()) {
        ReleaseContact(player);
        return;
    }
    if (FieldPlayer* partner = EngagementPartner(player))
        ReleaseContact(*partner);
}

void ResetInteractionLinks()
{
    if (BlockState* block = GetBlockState()) {
        block->clock = 0;
        block->slideDirection = 0;
        block->focusPlayer = kNoEntity;
    }
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer* player = PlayerRecordAt(side, index);
            if (player == nullptr)
                continue;
            player->engagement.state = 0;
            player->engagement.opponent = kNoEntity;
            BlockEngagement& work = EngagementOf(*player);
            // The whole record is replaced, first and stored partner included, so the biases have
            // to be set to 1 after this line and not before it.
            work = {};
            for (float& bias : work.biases)
                bias = 1.0f;
        }
    }
}

bool IsInBlockContact(const FieldPlayer& player)
{
    // A defender in HasBlocker always gets false here, so contact has to be asked for from the
    // blocker's side.
    const EngagementState state = PlayerEngagementState(player);
    if (state != EngagementState::Assigned && state != EngagementState::SecondLevel &&
        state != EngagementState::Engaged)
        return false;
    const FieldPlayer* partner = EngagementPartner(player);
    if (partner == nullptr)
        return false;
    const BallRecord* ball = CurrentBall();
    const bool puntInFlight =
        CurrentPlayKind() == PlayKind::Punt && ball != nullptr && BallGetState(ball, nullptr) == kBallStatePunt;
    if (DistanceSquared(player, *partner) >= kContactReachSquared && !puntInFlight)
        return false;
    return BlockEngageGeometry(player, *partner);
}

bool BlockContestHolds(const FieldPlayer& player, const FieldPlayer& opponent)
{
    // Both must name each other, and the geometry is judged from the first player only. It is not
    // symmetric, so the order of the arguments matters.
    return EngagementPartner(player) == &opponent && EngagementPartner(opponent) == &player && IsInBlockContact(player);
}

// Whether the player stands and faces so that he can hold or start a block on the other one. The
// cone, the own command list and the ball test concern the first player, the down flag and the
// other lists the second, so swapping the two can change the answer.
bool BlockEngageGeometry(const FieldPlayer& player, const FieldPlayer& other)
{
    if (Contains(kNoGeometryAnims, anim::AnimLayersPendingAnim(other.layers)))
        return false;
    const auto otherCommand = static_cast<uint8_t>(other.script[0].Opcode() & kAssignOpcodeMask);
    const bool otherSteered = (other.flags & kPlayerUserSteered) != 0;
    if (Contains(kNoGeometryCommands, otherCommand))
        return false;
    // These two commands rule contact out only on pass plays, and not for a defender steered by a
    // user.
    if ((otherCommand == 22 || otherCommand == 41) && PlanCachePass() && !otherSteered)
        return false;
    const auto ownCommand = static_cast<uint8_t>(player.script[0].Opcode() & kAssignOpcodeMask);
    if (Contains(kOwnNoGeometryCommands, ownCommand) || (ownCommand >= kExchangeFirst && ownCommand <= kExchangeLast))
        return false;
    if ((other.flags & kPlayerDown) != 0 || BallHeldBy(&player) != nullptr)
        return false;
    const core::Angle toOther = EntityAngleTo(player, other);
    if ((player.flags & kPlayerUserSteered) != 0 &&
        core::AngleDistance(player.movementDirection, toOther) >= kUserAwayLimit)
        return false;
    const bool bothLocked = PlayerEngagementState(player) == EngagementState::Engaged &&
                            PlayerEngagementState(other) == EngagementState::Engaged;
    // A standing lock gets the wider cone, so it does not flicker at the edge: at 50 degrees off
    // an existing lock holds, but a new one cannot start.
    const core::Angle cone = bothLocked ? kLockedCone : kOpenCone;
    const int32_t ownLook = PlayerLookValue(player, 0);
    // Only half of the look value counts for the cone; the facing test further down uses all of
    // it.
    if (core::AngleDistance(toOther, (player.heading + ownLook / 2) & core::kAngleMask) >= cone)
        return false;
    const float apart = DistanceSquared(player, other);
    if (other.request.mode != 0) {
        const core::Angle back = EntityAngleTo(other, player);
        // A man moving away is still blockable while he backs off: his heading must stay within
        // 130 degrees of the player and the gap, squared here, at 2 yards or less.
        if (core::AngleDistance(other.movementDirection, back) > kOtherTurnedAway) {
            if (core::AngleDistance(other.heading, back) > kOtherTurnedAway || apart > 4.0f)
                return false;
        }
    }
    if (apart >= kContactReachSquared)
        return false;
    const core::Angle ownFacing = (player.heading + ownLook) & core::kAngleMask;
    const core::Angle otherFacing = (other.heading + PlayerLookValue(other, 0)) & core::kAngleMask;
    const core::Angle r = core::AngleDistance(ownFacing, otherFacing);
    const bool same = SameEngageAnimation(player, other);
    if (!bothLocked) {
        core::Vec3T a{};
        core::Vec3T b{};
        EntityBonePosition(player, kBodyBone, a, nullptr);
        EntityBonePosition(other, kBodyBone, b, nullptr);
        // The allowed gap between the bodies grows the more the two face each other: 0.85 up to a
        // right angle, about 1.13 at 135 degrees and 1.25 at 180. The shared animation raises the
        // last one to 1.5. A pair that is already locked skips this test.
        float limit = r <= kRightAngle ? 0.85f : 0.85f + std::fabs(core::AngleCos(r) * 0.4f);
        if (same)
            limit *= 1.2f;
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        const float dz = a.z - b.z;
        if (dx * dx + dy * dy + dz * dz >= limit * limit)
            return false;
    }
    // Half a turn means face to face here. Players in the same engagement animation may stand at
    // any angle, as the move itself can turn them.
    return same || r > kFaceToFace;
}

bool SameEngageAnimation(const FieldPlayer& a, const FieldPlayer& b)
{
    const uint16_t pending = anim::AnimLayersPendingAnim(a.layers);
    // Equal ids alone are not enough; two players who merely share some other animation do not
    // count.
    return pending == anim::AnimLayersPendingAnim(b.layers) && IsEngageAnimation(pending);
}

// The angle between blocker and carrier from which a locked defender may turn away. A smaller
// angle frees him sooner, so pass blocks let go earlier than run blocks.
int32_t DisengageAngle(const FieldPlayer& defender, const FieldPlayer& blocker)
{
    const BlockMode mode = EngagementOf(blocker).blockMode;
    int32_t degrees = kPassDisengage;
    if (!(mode == BlockMode::PassBlock || (mode == BlockMode::None && PlanCachePass()))) {
        const int32_t level = SkillLevelOfCpuSide(defender.team);
        const int32_t h = level >= 0 && level < 4 ? kDisengageBase[static_cast<size_t>(level)] : kDisengageBase[1];
        const auto half = [](const FieldPlayer& p) {
            return (p.RatingOf(Rating::Strength) + p.RatingOf(Rating::Awareness)) / 2;
        };
        const auto d = static_cast<int16_t>(half(blocker) - half(defender));
        // Comes down to d + h + 15, so an equal or better blocker already reaches the upper limit.
        // With h = 100, a blocker 10 points weaker gives 105, an equal one 115, and one 40 points
        // weaker gives 75, which is raised to 85.
        const int32_t m = (d * 30 + 900) / 30 + h - kDisengageSpread;
        degrees = std::clamp(m, h - kDisengageSpread, h + kDisengageSpread);
    }
    return static_cast<int32_t>(static_cast<float>(degrees) * kUnitsPerDegree);
}

}  // namespace match
