/*
 * Hands each defender a pursuit role by where he stands relative to the ball and its carrier. A
 * reset classes the play from the ball's state; the timed update then sends it to one of three
 * role setters, which sort the defenders by x, y and distance and rewrite the roles. Later
 * assignments overwrite earlier ones, so the order of the steps within a setter decides who ends
 * up with what. The roles, orders and timer share one registered state block, and other code asks
 * for a defender's role through a checked getter.
 */
#include "match/engine/coverage/pursuit.h"

#include "core/state/state_blocks.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/world/ball/ball.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using namespace core::literals;
constexpr core::FourCc kPursuitTag = "purs"_cc;
constexpr int8_t kUpdateTicks = 5;
constexpr uint8_t kNone = 255;
constexpr int32_t kBallStateKickOff = 8;
constexpr int32_t kBallStatePunt = 6;
constexpr float kDeepBallYards = 20.0f;
// Half-width of the strip around x = 0 in which a deep ball's carrier is contained from both
// sides.
constexpr float kMiddleBand = 3.08f;
// The square of a radius of 10, compared with a squared distance so that no root is needed.
constexpr float kBreakawayRadiusSquared = 100.0f;
constexpr uint8_t kManCoverageCommand = 22;
constexpr uint8_t kRushCommand = 2;
constexpr uint8_t kBlitzLegCommand = 30;

// Null until the block is registered and again after it is dropped. The role setters use it
// unchecked, so they must be reached only while it is set.
PursuitState* pursuit = nullptr;

// An index out of range, kNone included, gives null just like an empty slot, so one null test
// covers both.
FieldPlayer* Defender(uint8_t index)
{
    return index < kPursuitCount ? PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), index) : nullptr;
}

bool IsBackOrLinebacker(const FieldPlayer& player)
{
    return player.playingPosition >= 13 && player.playingPosition <= 18;
}

bool IsLinebacker(const FieldPlayer& player)
{
    return player.playingPosition >= 13 && player.playingPosition <= 15;
}

// Ignores kNone, which lets the callers pass on a pick that found nobody without testing it first.
void SetRole(uint8_t index, PursuitRole role)
{
    if (index < kPursuitCount)
        pursuit->roles[index] = role;
}

void AllRoles(PursuitRole role)
{
    pursuit->roles.fill(role);
}

// The distances are measured from the ball's holder if there is one, else from the aim point, and
// from the ball's own position only when no aim point is given.
core::Vec2T ReferencePoint()
{
    if (const FieldEntity* holder = CurrentBallHolder())
        return {holder->position.x, holder->position.y};
    core::Vec3T point{};
    const BallRecord* ball = CurrentBall();
    if (!BallAimPoint(ball, point))
        BallGetPosition(ball, point);
    return {point.x, point.y};
}

/// Linebackers and backs without a role join the pursuit, and the farthest other free player trails.
void RunSupport()
{
    // On a pass plan nobody is added to the pursuit unless scrimmage flag 0 is up. The contain and
    // trail roles must already be set, since only men without a role are changed.
    if (!PlanCacheRunClass() && !ScrimFlag(0))
        return;
    for (uint8_t index = 0; index < kPursuitCount; ++index) {
        const FieldPlayer* d = Defender(index);
        if (d != nullptr && pursuit->roles[index] == PursuitRole::None && IsBackOrLinebacker(*d))
            pursuit->roles[index] = PursuitRole::Pursue;
    }
    // The search runs from the far end of the distance order and stops after one man, so the rest
    // stay without a role.
    for (int32_t i = kPursuitCount - 1; i >= 0; --i) {
        const uint8_t index = pursuit->orderByDistance[static_cast<size_t>(i)].index;
        const FieldPlayer* d = Defender(index);
        if (d != nullptr && pursuit->roles[index] == PursuitRole::None && !IsBackOrLinebacker(*d)) {
            pursuit->roles[index] = PursuitRole::Trail;
            return;
        }
    }
}

/// The breakaway: everyone chases, the deepest and the four nearest most of all.
void Breakaway(const FieldEntity* carrier)
{
    // The base role goes to everyone first; the chase roles below then replace it for single men.
    AllRoles(PursuitRole::BreakawayRest);
    if (carrier != nullptr) {
        for (uint8_t index = 0; index < kPursuitCount; ++index) {
            const FieldPlayer* d = Defender(index);
            if (d == nullptr)
                continue;
            const float dx = d->position.x - carrier->position.x;
            const float dy = d->position.y - carrier->position.y;
            if (dx * dx + dy * dy < kBreakawayRadiusSquared)
                pursuit->roles[index] = PursuitRole::Chase;
        }
    }
    SetRole(pursuit->orderByY[0], PursuitRole::Chase);
    for (size_t i = 0; i < 4; ++i)
        SetRole(pursuit->orderByDistance[i].index, PursuitRole::Chase);
}

// Tests whether a defender can hold the outside: a linebacker or back on his feet, not in man
// coverage, and at most with a blocker on him. Without a carrier that is enough; with one, he must
// also be ahead of him.
bool MayContain(const FieldPlayer& d, const FieldEntity* carrier, bool fromLargestX)
{
    if (!IsBackOrLinebacker(d) || (d.flags & kPlayerDown) != 0 || d.script[0].Opcode() == kManCoverageCommand)
        return false;
    const EngagementState state = PlayerEngagementState(d);
    if (state != EngagementState::None && state != EngagementState::HasBlocker)
        return false;
    if (carrier == nullptr)
        return true;
    if (d.position.y <= carrier->position.y)
        return false;
    // The further ahead he is, the further he may stand across from the carrier. Eight ahead of a
    // carrier at x = 0, a man sought from the largest x passes at -7 but not at -9.
    const float reach = std::fabs(d.position.y - carrier->position.y);
    return fromLargestX ? d.position.x > carrier->position.x - reach : d.position.x < carrier->position.x + reach;
}

// The flag marks the carrier's side: when set, the pick from the small x contains and the one from
// the large x trails, otherwise the other way round.
void ContainAndTrail(uint8_t f, uint8_t e)
{
    if (pursuit->leftFlag != 0) {
        SetRole(e, PursuitRole::Contain);
        SetRole(f, PursuitRole::Trail);
    } else {
        SetRole(f, PursuitRole::Contain);
        SetRole(e, PursuitRole::Trail);
    }
}

}  // namespace

void PursuitRegister(int32_t count)
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, pursuit, kPursuitTag);
    if (block == nullptr)
        return;
    auto& fresh = *static_cast<PursuitState*>(core::StateBlockData(*block));
    // The count limits only what PursuitRoleOf reports; the orders and roles cover the full arrays
    // regardless.
    fresh.count = static_cast<int16_t>(std::clamp(count, 0, kPursuitCount));
    core::CommitStateBlock(*block);
    // The reset comes last because it writes through the shared pointer and does nothing while
    // that is null.
    PursuitReset();
}

void PursuitUnregister()
{
    pursuit = nullptr;
}

PursuitState* PursuitBlock()
{
    return pursuit;
}

// Answers None without a block and for a slot at or past the registered count: with a count of 7,
// slot 7 has no role even if one is stored.
PursuitRole PursuitRoleOf(const FieldPlayer& defender)
{
    if (pursuit == nullptr || defender.index >= pursuit->roles.size() ||
        static_cast<int32_t>(defender.index) >= pursuit->count)
        return PursuitRole::None;
    return pursuit->roles[defender.index];
}

// Puts the orders back in slot order, clears the roles and fixes the ball class that
// UpdatePursuitRoles goes by until the next reset.
void PursuitReset()
{
    if (pursuit == nullptr)
        return;
    for (uint8_t i = 0; i < kPursuitCount; ++i) {
        pursuit->orderByX[i] = i;
        pursuit->orderByY[i] = i;
        pursuit->orderByDistance[i] = {0.0f, i, {0, 0, 0}};
    }
    AllRoles(PursuitRole::None);
    const BallRecord* ball = CurrentBall();
    // Without a ball the state is 0, which is neither a kick-off nor a punt, so the class stays
    // Normal.
    const int32_t state = ball != nullptr ? BallGetState(ball, nullptr) : 0;
    // The aim point is the flight target while the ball flies, else where it lies.
    core::Vec3T aim{};
    static_cast<void>(BallAimPoint(ball, aim));
    const FieldPoint spot = ScrimBallSpot();
    pursuit->ballClass = PursuitBallClass::Normal;
    // A punt is a deep ball only when aimed more than 20 yards past the spot: from 30, an aim at
    // 55 qualifies and one at 45 stays Normal.
    if (state == kBallStateKickOff)
        pursuit->ballClass = PursuitBallClass::KickOff;
    else if (state == kBallStatePunt && aim.y - spot.y > kDeepBallYards)
        pursuit->ballClass = PursuitBallClass::DeepBall;
    pursuit->leftFlag = spot.x <= 0.0f ? 1 : 0;
    // The update acts when the timer falls below zero, so starting from 0 the first positive step
    // assigns roles at once.
    pursuit->countdown = 0;
}

// Refills the list in slot order with fresh distances; PursuitSortOrders then sorts it.
void PursuitDistancesToBall()
{
    const core::Vec2T reference = ReferencePoint();
    for (uint8_t i = 0; i < kPursuitCount; ++i) {
        const FieldPlayer* d = Defender(i);
        const float distance =
            d != nullptr ? std::hypot(d->position.x - reference.x, d->position.y - reference.y) : 0.0f;
        pursuit->orderByDistance[i] = {distance, i, {0, 0, 0}};
    }
}

// Sorts x and y from largest to smallest and distance from nearest to farthest. The x and y orders
// start from their last result, so when few men have changed places the passes end early.
void PursuitSortOrders()
{
    if (pursuit == nullptr)
        return;
    const auto value = [](uint8_t index, bool byX) {
        const FieldPlayer* d = Defender(index);
        // An empty slot gets a value far below any place on the field and so sinks to the end of
        // the x and y orders.
        return d == nullptr ? -1e9f : (byX ? d->position.x : d->position.y);
    };
    for (const bool byX : {true, false}) {
        auto& order = byX ? pursuit->orderByX : pursuit->orderByY;
        for (size_t pass = 0; pass < order.size(); ++pass) {
            bool swapped = false;
            for (size_t i = 0; i + 1 < order.size(); ++i) {
                // Equal values are not swapped, so tied men keep their order and a pass without a
                // real change ends the sort.
                if (value(order[i], byX) < value(order[i + 1], byX)) {
                    std::swap(order[i], order[i + 1]);
                    swapped = true;
                }
            }
            if (!swapped)
                break;
        }
    }
    PursuitDistancesToBall();
    auto& distances = pursuit->orderByDistance;
    for (size_t pass = 0; pass < distances.size(); ++pass) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < distances.size(); ++i) {
            if (distances[i + 1].distance < distances[i].distance) {
                std::swap(distances[i], distances[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

// The argument is a place in the x order, not a player index, so the orders must be sorted first.
// A rushing linebacker or back counts as a blitzer only on a pass plan with flag 0 down; after
// that he may be picked to contain.
bool IsBlitzingBack(int32_t orderPosition)
{
    if (pursuit == nullptr || orderPosition < 0 || orderPosition >= kPursuitCount)
        return false;
    const FieldPlayer* d = Defender(pursuit->orderByX[static_cast<size_t>(orderPosition)]);
    if (d == nullptr || !IsBackOrLinebacker(*d))
        return false;
    const uint8_t command = d->script[0].Opcode();
    return (command == kRushCommand || command == kBlitzLegCommand) && PlanCachePass() && !ScrimFlag(0);
}

// Handles three situations in turn: a punt still without a holder, a loose ball in another state,
// and a ball in someone's hands.
void DeepBallPursuitRoles()
{
    PursuitSortOrders();
    const FieldEntity* holder = CurrentBallHolder();
    const BallRecord* ball = CurrentBall();
    if (holder == nullptr && ball != nullptr && BallGetState(ball, nullptr) == kBallStatePunt) {
        AllRoles(PursuitRole::DeepRest);
        // The three men nearest the reference point and the three with the smallest y are taken
        // out of the deep role again.
        for (size_t i = 0; i < 3; ++i) {
            SetRole(pursuit->orderByDistance[i].index, PursuitRole::None);
            SetRole(pursuit->orderByY[kPursuitCount - 1 - i], PursuitRole::None);
        }
        core::Vec3T aim{};
        if (BallAimPoint(ball, aim)) {
            for (uint8_t index = 0; index < kPursuitCount; ++index) {
                const FieldPlayer* d = Defender(index);
                // Anyone short of 2 past the aim point is freed as well. With the ball aimed at y
                // = 40, a man at 41 loses the deep role, while one at 42 keeps it unless he was
                // freed above.
                if (d != nullptr && d->position.y < aim.y + 2.0f)
                    pursuit->roles[index] = PursuitRole::None;
            }
        }
        return;
    }
    AllRoles(PursuitRole::None);
    uint8_t r1 = kNone;
    uint8_t r2 = kNone;
    uint8_t l1 = kNone;
    uint8_t l2 = kNone;
    // In front means a larger y than the holder's, so men he has already passed are not picked to
    // contain him.
    const auto inFront = [&](uint8_t index) {
        const FieldPlayer* d = Defender(index);
        return d != nullptr && (holder == nullptr || d->position.y > holder->position.y);
    };
    // Without a holder every player is in front and each scan keeps overwriting its first pick, so the right pick
    // ends at the smallest x and the left one at the largest, with no second picks.
    for (size_t i = 0; i < kPursuitCount; ++i) {
        // The two scans run inward from both edges. With men ahead at x = 20, 12, 3 and -8, the
        // right picks are 20 and 12 and the left ones -8 and 3.
        const uint8_t fromLarge = pursuit->orderByX[i];
        const uint8_t fromSmall = pursuit->orderByX[kPursuitCount - 1 - i];
        if (inFront(fromLarge)) {
            if (r1 == kNone || holder == nullptr)
                r1 = fromLarge;
            else if (r2 == kNone)
                r2 = fromLarge;
        }
        if (inFront(fromSmall)) {
            if (l1 == kNone || holder == nullptr)
                l1 = fromSmall;
            else if (l2 == kNone)
                l2 = fromSmall;
        }
    }
    if (holder == nullptr) {
        if (pursuit->leftFlag == 0) {
            SetRole(r1, PursuitRole::Contain);
            SetRole(r2, PursuitRole::Contain);
            SetRole(l1, PursuitRole::Trail);
        } else {
            SetRole(l1, PursuitRole::Contain);
            SetRole(l2, PursuitRole::Contain);
            SetRole(r1, PursuitRole::Trail);
        }
        for (uint8_t index = 0; index < kPursuitCount; ++index) {
            const FieldPlayer* d = Defender(index);
            // Linebackers without a role pursue; one already picked to contain or trail keeps that
            // role.
            if (d != nullptr && IsLinebacker(*d) && pursuit->roles[index] == PursuitRole::None)
                pursuit->roles[index] = PursuitRole::Pursue;
        }
        return;
    }
    pursuit->leftFlag = holder->position.x <= 0.0f ? 1 : 0;
    // Once the holder is level with the third deepest man, or there is no such man, containing is
    // given up and the chase begins.
    const FieldPlayer* third = Defender(pursuit->orderByY[2]);
    if (third == nullptr || holder->position.y >= third->position.y) {
        AllRoles(PursuitRole::BreakawayRest);
        SetRole(pursuit->orderByY[0], PursuitRole::Chase);
        for (size_t i = 0; i < 4; ++i)
            SetRole(pursuit->orderByDistance[i].index, PursuitRole::Chase);
        return;
    }
    if (holder->position.x > kMiddleBand) {
        SetRole(r1, PursuitRole::Contain);
        SetRole(r2, PursuitRole::Contain);
        // With a single man ahead of the holder, l1 and r1 are the same man; this test keeps his
        // contain role from being overwritten with trail.
        if (l2 != kNone)
            SetRole(l1, PursuitRole::Trail);
    } else if (holder->position.x < -kMiddleBand) {
        SetRole(l1, PursuitRole::Contain);
        SetRole(l2, PursuitRole::Contain);
        SetRole(r1, PursuitRole::Trail);
    } else {
        for (const uint8_t index : {r1, r2, l1, l2})
            SetRole(index, PursuitRole::Contain);
    }
    // Comes last, because it fills only the roles the picks above left free.
    RunSupport();
}

// Picks one man from each side who can contain, then chooses between containing and an open chase
// by how far the carrier has come.
void NormalPursuitRoles()
{
    PursuitSortOrders();
    AllRoles(PursuitRole::None);
    const FieldEntity* carrier = CurrentBallHolder();
    uint8_t f = kNone;
    uint8_t e = kNone;
    const PlayKind kind = CurrentPlayKind();
    // For these plays the outermost man on each side is taken as he stands, without the blitz and
    // contain tests.
    if (kind != PlayKind::Scrimmage && CurrentPlayKindVariant() == 0) {
        f = pursuit->orderByX[0];
        e = pursuit->orderByX[kPursuitCount - 1];
    } else {
        // Stops at the first man who qualifies. If nobody does, the pick stays kNone and SetRole
        // later ignores it.
        for (int32_t i = 0; i < kPursuitCount && f == kNone; ++i) {
            const uint8_t index = pursuit->orderByX[static_cast<size_t>(i)];
            const FieldPlayer* d = Defender(index);
            if (d != nullptr && !IsBlitzingBack(i) && MayContain(*d, carrier, true))
                f = index;
        }
        for (int32_t i = kPursuitCount - 1; i >= 0 && e == kNone; --i) {
            const uint8_t index = pursuit->orderByX[static_cast<size_t>(i)];
            const FieldPlayer* d = Defender(index);
            if (d != nullptr && !IsBlitzingBack(i) && MayContain(*d, carrier, false))
                e = index;
        }
    }
    if (carrier == nullptr) {
        ContainAndTrail(f, e);
        for (uint8_t index = 0; index < kPursuitCount; ++index) {
            const FieldPlayer* d = Defender(index);
            // Here each linebacker pursues, even one who was just given contain or trail.
            if (d != nullptr && IsLinebacker(*d))
                pursuit->roles[index] = PursuitRole::Pursue;
        }
        return;
    }
    // The side is judged from the ball's spot, not from the middle of the field: a spot at x = 5
    // and a carrier at 3 counts as left.
    pursuit->leftFlag = carrier->position.x - ScrimBallSpot().x <= 0.0f ? 1 : 0;
    const FieldPlayer* third = Defender(pursuit->orderByY[2]);
    // With the three deepest men at y = 40, 35 and 30, a carrier at 29 is still contained, while
    // at 30 the breakaway starts.
    if (third != nullptr && carrier->position.y < third->position.y) {
        ContainAndTrail(f, e);
        RunSupport();
        return;
    }
    Breakaway(carrier);
    // Set after Breakaway, which overwrites all roles: the man on the carrier's side goes back to
    // containing if he is still ahead.
    const uint8_t contain = pursuit->leftFlag == 0 ? f : e;
    const FieldPlayer* containing = Defender(contain);
    if (containing != nullptr && containing->position.y > carrier->position.y)
        SetRole(contain, PursuitRole::Contain);
}

// Keeps the defenders in the deep role until a carrier is less than 100 from the man last in the y
// order, then hands over to the normal roles. NormalPursuitRoles sorts for itself, so the early
// return skips the sort below.
void NoCarrierPursuitRoles()
{
    const FieldEntity* carrier = CurrentBallHolder();
    if (carrier != nullptr) {
        const FieldPlayer* last = Defender(pursuit->orderByY[kPursuitCount - 1]);
        if (last == nullptr || last->position.y - carrier->position.y < 100.0f) {
            NormalPursuitRoles();
            return;
        }
    }
    PursuitSortOrders();
    AllRoles(PursuitRole::DeepRest);
}

void UpdatePursuitRoles(int32_t step)
{
    if (pursuit == nullptr)
        return;
    // From 5 with a step of 1 the next assignment comes on the sixth call, as the timer must pass
    // zero; with a step of 2 it comes on the third. Roles hold unchanged in between.
    pursuit->countdown = static_cast<int8_t>(pursuit->countdown - step);
    if (pursuit->countdown >= 0)
        return;
    pursuit->countdown = kUpdateTicks;
    switch (pursuit->ballClass) {
    case PursuitBallClass::Normal:
        NormalPursuitRoles();
        break;
    case PursuitBallClass::KickOff:
        NoCarrierPursuitRoles();
        break;
    case PursuitBallClass::DeepBall:
        DeepBallPursuitRoles();
        break;
    }
}

// Turns the side without the ball to the rush command. A catch or pair command at the head keeps
// its place and the rush is inserted behind it; other commands are replaced.
void DefenseCommandsRefresh()
{
    constexpr uint8_t kCatchCommand = 28;
    constexpr uint8_t kPairCommand = 32;
    constexpr uint8_t kPairKeptOperand = 2;
    // The side without the ball is the holder's other side: on a kick return the scrimmage's possession has not
    // changed yet when the returner takes the ball.
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    const auto side = static_cast<uint8_t>(holder != nullptr ? 1 - holder->team : ScrimDefenseSide());
    for (uint8_t index = 0; index < kPursuitCount; ++index) {
        FieldPlayer* player = PlayerRecordAt(side, index);
        if (player == nullptr)
            continue;
        const AssignmentCommand& head = player->script[0];
        const AssignmentCommand rush{{kRushCommand, 0, 0, 0}};
        AssignEntity entity = AssignEntityOf(*player);
        // A pair command with this operand is left entirely alone, without even a rush behind it.
        if (head.Opcode() == kPairCommand && head.bytes[1] == kPairKeptOperand)
            continue;
        if (head.Opcode() == kCatchCommand || head.Opcode() == kPairCommand)
            AssignInsertAfterHead(AssignKind::Player, player->script.data(), rush, entity);
        else
            AssignReplace(AssignKind::Player, player->script.data(), rush, entity);
    }
}

}  // namespace match
