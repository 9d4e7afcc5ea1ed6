// A blitzer's leg re-aimed at the line of scrimmage, and one attempt of an engaged rusher to shed his blocker: the
// rated contest, the pair animation that plays it, and the balance that shifts when no animation fits.
#include "match/assign/coverage/spy_turn_getoff.h"

#include "core/math/angle.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/rush/block_sheds.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/players/fatigue.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/interaction.h"
#include "match/world/match_services.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr uint8_t kOpPassRush = 2;
constexpr uint8_t kOpBrace = 60;
constexpr uint8_t kStraightMove = 4;
constexpr uint16_t kListEnd = 0xFFFF;
// Byte 1 of a leg command counts eighths, so 40 stands for a length of 5.
constexpr float kLegUnit = 0.125f;
constexpr float kBalanceStep = 0.075f;
/// Half-ticks before a pair whose shed attempt failed may try again: a user's rusher gets back to it sooner.
constexpr int16_t kShedLockComputer = 30;
constexpr int16_t kShedLockControlled = 15;

}  // namespace

// Decodes a leg's length and direction and, early in the play, bends it towards the line of
// scrimmage. Each output may be null; the end point needs both from and end.
void BlitzLegTarget(FieldPlayer& player, const AssignmentCommand& command, float* length, int32_t* direction,
                    const Vec2* from, Vec2* end, bool running)
{
    const float encoded = static_cast<float>(command.bytes[1]) * kLegUnit;
    float l = encoded;
    // Seven bits cover the full circle in 128 steps, so 32 is a quarter turn.
    core::Angle a = static_cast<core::Angle>(command.bytes[2] & 0x7F) << 17;
    const AssignmentCommand* first = player.script.data();
    const ptrdiff_t at = &command - first;
    const uint16_t startAt =
        at >= 0 && at < static_cast<ptrdiff_t>(player.script.size()) ? static_cast<uint16_t>(at) : 0;
    // The search starts at this leg, so a rush order before it does not count. Without a later
    // rush k stays 0, the same as a rush whose byte 1 is 0.
    const uint16_t rush = AssignFind(AssignKind::Player, player.script.data(), kOpPassRush, startAt);
    const uint8_t k = rush != kAssignNotFound ? player.script[rush].bytes[1] : 0;
    const FieldPoint spot = ScrimBallSpot();
    // The leg is re-aimed only while the player is still beyond the ball's line and the block
    // clock is under 30; otherwise it runs exactly as encoded.
    if (command.bytes[3] == 0 && k == 0 && player.position.y > spot.y && BlockClock() < 30) {
        const Vec2 v{l * core::AngleCos(a), l * core::AngleSin(a)};
        float formation[2] = {player.position.x, player.position.y};
        PlayerFormationSpot(player, formation);
        const Vec2 pointA{formation[0] + v.x, spot.y};
        Vec2 target{player.position.x + v.x, spot.y};
        // The sideways part is measured from the formation spot if that lands within 6 of the
        // ball. Farther out it is measured from where he stands, but kept at least 6 from the
        // ball: with the ball at 0 and the formation point at 8, a target of 4 becomes 6.
        if (std::fabs(pointA.x - spot.x) <= 6.0f) {
            target = pointA;
        } else if (pointA.x <= spot.x) {
            target.x = std::min(target.x, spot.x - 6.0f);
        } else {
            target.x = std::max(target.x, spot.x + 6.0f);
        }
        const float dx = target.x - player.position.x;
        const float dy = target.y - player.position.y;
        a = core::AngleAtan2(dy, dx) & core::kAngleMask;
        // Re-aiming may change the length by no more than 2: a leg of 5 with the target 9 away
        // becomes 7.
        l = std::clamp(std::hypot(dx, dy), encoded - 2.0f, encoded + 2.0f);
    }
    if (length != nullptr)
        *length = l;
    if (direction != nullptr)
        *direction = a;
    if (from != nullptr && end != nullptr) {
        float along = l;
        if (running) {
            const BlitzLegWork& leg = player.work.blitzLeg;
            // A leg under way has only its remainder left: after 2 of a length of 5, the end lies
            // 3 ahead of from.
            along -= std::hypot(from->x - leg.start[0], from->y - leg.start[1]);
        }
        *end = {from->x + along * core::AngleCos(a), from->y + along * core::AngleSin(a)};
    }
}

// Tries to start one of the candidate pair animations, with the blocker as initiator. Engagement
// and fatigue change only once one has started, so a false return leaves both as they were.
bool InteractionShed(const ShedCandidates& candidates, FieldPlayer& blocker, FieldPlayer& rusher)
{
    if (BallHeldBy(&blocker) != nullptr)
        return false;
    InteractionRequest request;
    InteractionRequestInit(request);
    request.initiator = blocker.Handle();
    request.participants[0] = rusher.Handle();
    InteractionOption option;
    InteractionOptionInit(option);
    InteractionAddOption(request, option);
    request.reach = InteractionGroupReach3() + option.spotTolerance;
    const bool blockerMirrored = AnimByteOfTackleAnim(blocker) != 0;
    uint16_t started = kListEnd;
    // Entries come in pairs of animation and mirror flag; the bound keeps the flag readable even
    // if the end mark is absent.
    for (size_t i = 0; i + 1 < candidates.anims.size() && candidates.anims[i] != kListEnd; i += 2) {
        request.classId = candidates.anims[i];
        if (candidates.anims[i + 1] != 0 || blockerMirrored)
            request.mirrored = 1;
        if (InteractionStartPairLoose(request)) {
            started = candidates.anims[i];
            break;
        }
    }
    if (started == kListEnd)
        return false;
    // The started animation, not the contest result, decides who gets LinkedA and who LinkedB.
    if (ShedBlockerKeepsLead(started)) {
        EngagePlayer(blocker, rusher, EngagementState::LinkedA);
        EngagePlayer(rusher, blocker, EngagementState::LinkedB);
    } else {
        EngagePlayer(blocker, rusher, EngagementState::LinkedB);
        EngagePlayer(rusher, blocker, EngagementState::LinkedA);
    }
    // The rusher pays for the effort even when the animation shows a lost contest.
    AddPlayerFatigue(rusher, FatigueEvent::Sprint);
    return true;
}

// True means that a pair animation started or a brace command was pushed, not that the rusher won.
// False covers a refused attempt as well as a contest that only shifted the balance.
bool ShedBlockAttempt(FieldPlayer& rusher, uint8_t moveType)
{
    FieldPlayer* blocker = AsPlayer(EntityFromHandle(rusher.engagement.opponent));
    if (blocker == nullptr || !ShedAllowed(*blocker, rusher))
        return false;
    const bool controlled = rusher.controller != kNoController;
    // Type 6 leaves the choice of move to ShedMoveType.
    if (moveType == 6)
        moveType = ShedMoveType(rusher, EngagementOf(rusher));
    const int32_t state = rusher.engagement.state;
    if (state != static_cast<int32_t>(EngagementState::Engaged) &&
        state != static_cast<int32_t>(EngagementState::LinkedB)) {
        // In any other engagement state only a user's rusher with a side move gets something: a
        // brace command that carries the move type.
        if (!controlled || moveType == kStraightMove)
            return false;
        AssignEntity entity = AssignEntityOf(rusher);
        AssignPush(AssignKind::Player, rusher.script.data(), {{kOpBrace, moveType, 0, 0}}, entity);
        return true;
    }
    // A failed attempt locks both players, which stops a new contest on every tick.
    if (EngagementLocked(rusher))
        return false;
    bool big = false;
    const bool won = ShedContest(rusher, *blocker, EngagementOf(rusher), EngagementOf(*blocker), moveType, big);
    const uint16_t blockerAnim = anim::AnimLayersPendingAnim(blocker->layers);
    const ShedCandidates candidates =
        ShedMoveAnims(moveType, !big, won, blockerAnim, AnimByteOfTackleAnim(*blocker) != 0);
    if (InteractionShed(candidates, *blocker, rusher))
        return true;
    // With no animation to play, the result is kept as a bias of 0.075, or 0.15 for a user's
    // rusher, added to one player and taken from the other.
    float d = won ? kBalanceStep : -kBalanceStep;
    if (controlled)
        d *= 2.0f;
    // The bias goes to the kind of score that ShedContest compares for this move type.
    const int32_t which = moveType == kStraightMove ? static_cast<int32_t>(ContestScore::Power)
                                                    : static_cast<int32_t>(ContestScore::Position);
    AddContestBias(rusher, which, d);
    AddContestBias(*blocker, which, -d);
    AddContestBias(rusher, static_cast<int32_t>(ContestScore::Shed), d);
    AddContestBias(*blocker, static_cast<int32_t>(ContestScore::Shed), -d);
    const int16_t lock = controlled ? kShedLockControlled : kShedLockComputer;
    EngagementLockSet(rusher, lock);
    EngagementLockSet(*blocker, lock);
    EngagementContestedMark(*blocker);
    return false;
}

}  // namespace match
