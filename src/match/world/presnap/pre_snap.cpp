/*
 * Judges whether both sides are ready for the snap, picks how the snap comes out, and hands out
 * the commands and event around it. The tests walk one side's player records, taken afresh from
 * ScrimOffenseSide or ScrimDefenseSide on each call, and skip slots without a record. Nothing is
 * kept between calls in this code, so a result holds only for the moment it was asked. OffenseSet
 * is the tolerant test, which can accept one unready player, while OffenseAllPlayersSet accepts
 * none and may also change player flags.
 */
#include "match/world/presnap/pre_snap.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/camera/camera_block.h"
#include "match/engine/kicking/kick_launch.h"
#include "match/engine/kicking/play_kind.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/events/event_list.h"
#include "match/world/match_services.h"

#include "pending/match.h"
#include "pending/match_steps.h"
#include "pending/match_world.h"

#include <array>
#include <cmath>

namespace match {
namespace {

constexpr uint16_t kMotionAnimA = 184;
constexpr uint16_t kMotionAnimB = 185;
constexpr uint8_t kLineUpAndWait = 7;
constexpr float kOffTheLine = 1.5f;
constexpr size_t kReceiverSlots = 5;
constexpr uint8_t kNoReceiver = 255;
constexpr float kNearBallX = 6.0f;
constexpr float kNearBallY = 3.0f;
constexpr float kDeepSnapperY = -45.0f;
constexpr uint8_t kDefensiveSet = 42;
constexpr uint8_t kQuarterbackSnapWait = 69;
constexpr uint8_t kSnapWait = 68;
constexpr uint8_t kSnapOpcode = 62;

// These roles get no allowance in OffenseSet: one of them unready is enough to fail the test.
// Roles 5 to 9 are the ones StrategyGroupOfRole puts in group 8.
bool IsSetPosition(uint8_t role)
{
    return role == static_cast<uint8_t>(PositionCode::QB) || (role >= 5 && role <= 9) || role == 24;
}

bool Ready(const FieldPlayer& player)
{
    return (player.flags & kPlayerReadyFlag) != 0;
}

bool Shown(const FieldPlayer& player)
{
    return pending::EntityFigureVisible(player);
}

/// Kickoffs, field goals and kicks behind another command need no snap commands of the line-up.
bool KindWithoutSnapCommands(PlayKind kind)
{
    return kind == PlayKind::KickOff || kind == PlayKind::KickBehind || kind == PlayKind::SafetyFreeKick ||
           kind == PlayKind::OnsideKick;
}

// Only x is compared, so depth plays no part. For a receiver at x = 10 the unready man is across
// from him at 7 < x < 11 when moving toward plus x, and at 9 < x < 13 otherwise.
bool ReceiverAcross(const FieldPlayer& player, int32_t side)
{
    for (size_t k = 0; k < kReceiverSlots; ++k) {
        uint8_t route = 0;
        const uint8_t index = PlayReceiverSlot(side, k, route);
        // The player himself may hold a receiver slot; without the index test he would always be
        // found across from himself.
        if (index == kNoReceiver || route == 0 || index == player.index)
            continue;
        const FieldPlayer* receiver = PlayerRecordAt(static_cast<uint8_t>(side), index);
        if (receiver == nullptr)
            continue;
        const float q = receiver->position.x;
        // The window leans the way the unready man is moving: he is across from the receiver as he closes on him.
        const bool towardPlusX = core::AngleDistance(player.movementDirection, 0) < core::kQuarterTurn;
        const float x = player.position.x;
        if (towardPlusX ? (q - 3 < x && x < q + 1) : (q - 1 < x && x < q + 3))
            return true;
    }
    return false;
}

/// A player not yet in his stance who keeps the offense from being set.
bool HoldsTheSnap(const FieldPlayer& player, int32_t side)
{
    // Layers() is not callable on a const player, hence the cast; the layers are only read here. A
    // player without layers counts as having no pending animation.
    const anim::AnimLayers* layers = const_cast<FieldPlayer&>(player).Layers();
    const uint16_t pending = layers != nullptr ? anim::AnimLayersPendingAnim(*layers) : kNoAnimation;
    if (pending == kMotionAnimA || pending == kMotionAnimB)
        return true;
    if (player.motion.velocity.y > kUpfieldMotionLimit)
        return true;
    if ((player.script[0].Opcode() & kAssignOpcodeMask) == kLineUpAndWait)
        return true;
    // This measures his assigned formation spot, not where he stands now. With the ball at y = 20,
    // a spot at y = 19 is 1.0 away and holds the snap, while one at y = 15 does not.
    float spot[2] = {};
    PlayerFormationSpot(player, spot);
    if (std::abs(spot[1] - ScrimBallSpot().y) < kOffTheLine)
        return true;
    return ReceiverAcross(player, side);
}

bool NoHumanAndSetCamera()
{
    return PctlSideController(0) == kNoController && PctlSideController(1) == kNoController &&
           GameCameraActiveIndex() == kSetCameraIndex;
}

// A ready defender counts as still whatever his velocity. For the others the comparison with zero
// is exact, so the slightest drift fails.
bool DefenderStill(const FieldPlayer& player)
{
    return Ready(player) || (player.motion.velocity.x == 0 && player.motion.velocity.y == 0);
}

void Append(FieldPlayer& player, uint8_t opcode, uint8_t operand)
{
    AssignEntity entity = AssignEntityOf(player);
    AssignAppend(AssignKind::Player, player.script.data(), AssignmentCommand{{opcode, operand, 0, 0}}, entity);
}

}  // namespace

// At most one shown player may be unready, and he must neither be in a set position nor be caught
// by HoldsTheSnap. A second unready man fails the test whatever he is doing.
bool OffenseSet()
{
    const int32_t side = ScrimOffenseSide();
    int32_t unreadyOthers = 0;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr || !Shown(*player) || Ready(*player))
            continue;
        if (IsSetPosition(player->playingPosition))
            return false;
        if (++unreadyOthers > 1)
            return false;
        if (HoldsTheSnap(*player, side))
            return false;
    }
    // Even a fully set offense is refused while neither side has a controller and the set camera
    // is the active one.
    return !NoHumanAndSetCamera();
}

// In play kind PlaceKick this test has side effects: it clears the huddled flag of the ready
// players it passes and sets it on the first unready one. It stops there, so the flags of players
// after him stay as they were.
bool OffenseAllPlayersSet()
{
    const int32_t side = ScrimOffenseSide();
    const bool markKind = CurrentPlayKind() == PlayKind::PlaceKick;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr || !Shown(*player))
            continue;
        if (Ready(*player)) {
            if (markKind)
                player->flags &= ~kPlayerHuddledFlag;
            continue;
        }
        if (markKind)
            player->flags |= kPlayerHuddledFlag;
        return false;
    }
    return true;
}

bool OffenseAnyPlayerSet()
{
    const int32_t side = ScrimOffenseSide();
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        if (const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i))
            if (Shown(*player) && Ready(*player))
                return true;
    return false;
}

// Unlike the offense tests this one does not ask whether a player is shown, so a hidden defender
// who moves also fails it.
bool DefenseStill()
{
    const int32_t side = ScrimDefenseSide();
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        if (const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i))
            if (!DefenderStill(*player))
                return false;
    return true;
}

bool DefenseStillNearBall()
{
    const int32_t side = ScrimDefenseSide();
    const FieldPoint spot = ScrimBallSpot();
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr)
            continue;
        // The box is open at its edges: a defender 5 across and 2 deep from the ball must be
        // still, one 5 across and 4 deep may move, and one exactly 6 across is already outside.
        const bool near =
            std::abs(player->position.x - spot.x) < kNearBallX && std::abs(player->position.y - spot.y) < kNearBallY;
        if (near && !DefenderStill(*player))
            return false;
    }
    return true;
}

// Kinds other than Punt and Scrimmage draw nothing and keep code 1.
int32_t SnapCodeChoose(const FieldPlayer& snapper)
{
    int32_t code = 1;
    const PlayKind kind = CurrentPlayKind();
    if (kind == PlayKind::Punt) {
        const float r = core::RandomUnit(core::RandomStream::Game);
        if (r > 0.95f) {
            const float second = core::RandomUnit(core::RandomStream::Game);
            code = second < 0.5f ? 2 : 5;
        }
    } else if (kind == PlayKind::Scrimmage) {
        const float r = core::RandomUnit(core::RandomStream::Game);
        // The better the awareness, the rarer a fault: a rating of 204 gives 0.8, so about one
        // draw in five goes on to the second. That one splits 0.4, 0.2, 0.2, 0.2 over codes 2 to
        // 5.
        if (r > snapper.RatingOf(Rating::Awareness) / 255.0f) {
            const float second = core::RandomUnit(core::RandomStream::Game);
            code = second < 0.4f ? 2 : second < 0.6f ? 3 : second < 0.8f ? 4 : 5;
        }
    }
    // These overrides come after the draws on purpose of order: moving them up would skip draws
    // and shift every later number of the game stream.
    if (snapper.position.y <= kDeepSnapperY || PlanCacheRunClass())
        code = 1;
    const int32_t side = ScrimOffenseSide();
    if (FormationIsSpecialSet(side) && (PlayTypeOffenseIs4or6() || PlayTypeOffenseIs18() || PlayTypeOffenseIs2or6()))
        return 1;
    return code;
}

void PlayerQueuePreSnapCommands(FieldPlayer& player)
{
    const PlayKind kind = CurrentPlayKind();
    const bool noCommands = KindWithoutSnapCommands(kind);
    if (player.team == ScrimOffenseSide()) {
        // The ball role is armed for every offense player, also in the kinds that queue no
        // commands, so this must stay ahead of the return.
        ArmBallRole(player);
        if (noCommands)
            return;
        Append(player, kind == PlayKind::Scrimmage && player.index == 0 ? kQuarterbackSnapWait : kSnapWait, 0);
        return;
    }
    if (noCommands)
        return;
    // A pending snap command is cleared from the defender before his own command is appended.
    PlayerClearPendingAction(player, kSnapOpcode);
    Append(player, kDefensiveSet, 0);
}

void SideQueuePreSnapCommands(int32_t side)
{
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        if (FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i))
            PlayerQueuePreSnapCommands(*player);
}

// When no event can be had the snap goes unreported and nothing else changes.
void SnapEventPost()
{
    IGStateEvent* event = IGStateNewEvent();
    if (event == nullptr)
        return;
    const FieldPoint spot = ScrimBallSpot();
    const int32_t side = ScrimOffenseSide();
    event->code = 3;
    event->x = spot.x;
    event->y = spot.y;
    event->detailA = static_cast<uint32_t>(side);
    if (ScrimDown() != kDownKickOff) {
        // The center is looked up first and the long snapper only if there is none. With neither,
        // the event is still posted, with its subject left as the new event had it.
        FieldPlayer* snapper = PlayerFindByRole(static_cast<uint8_t>(side), static_cast<uint8_t>(PositionCode::C), 0);
        if (snapper == nullptr)
            snapper = PlayerFindByRole(static_cast<uint8_t>(side), static_cast<uint8_t>(PositionCode::LS), 0);
        if (snapper != nullptr)
            event->subject = snapper->Handle();
    }
    // The call takes no argument, so the event's fields must all be filled in before it.
    IGStatePostEvent();
}

}  // namespace match
