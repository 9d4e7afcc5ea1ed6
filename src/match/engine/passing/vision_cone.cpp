/*
 * The code models where the passer looks: a facing with a cone around it, held in one shared cone,
 * and from it the accuracy of a throw, which receivers have been seen and whether the passer is
 * ready to throw. CreateVisionCone comes first; with no cone the calls return fixed answers or do
 * nothing. ResetVisionCone then names the looker for a play and rolls his habits. VisionConeFrame
 * sizes the cone, turns it to the target that SetTarget stored and advances the counts.
 * FollowLookerRun and SteerLookByStick move the same facing or its edges.
 */
#include "match/engine/passing/vision_cone.h"
#include "match/world/presnap/game_intf.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/passing/pass_lead.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/setup/game_options.h"
#include "match/world/ball/ball.h"
#include "match/world/people/anim_services.h"
#include "pending/match.h"
#include "pending/match_cover.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace match {
namespace {

using core::Angle;

// Angles are integers with 2^24 units to the full turn, so a degree is 2^24 / 360 units.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr Angle kStraightUp = 0x400000;
constexpr Angle kTowardLine = core::kQuarterTurn * 3;
// The reciprocal of kReferenceTopSpeed: a speed times this is a share of the reference top speed,
// which is compared with kStillFraction to tell a standing looker from a moving one.
constexpr float kSpeedFraction = 5.6422014f;
constexpr float kStillFraction = 0.14678898f;
constexpr float kReferenceTopSpeed = 0.17723578f;
constexpr float kDefaultLookerSpeed = 175.45871f;
constexpr uint32_t kLookedAtFlag = 0x10000000;
constexpr uint8_t kPassPlayCommand = 18;
constexpr uint8_t kPassActionCommand = 15;
constexpr uint16_t kLookAnim = 271;
constexpr uint16_t kReachAnim = 26;
constexpr int32_t kConeSetting = 13;
constexpr int32_t kThrowAwaySetting = 9;
constexpr uint8_t kNoSlot = 255;
constexpr uint8_t kNoSideControl = 255;
constexpr int32_t kSlots = 5;
constexpr int32_t kZoneHoldAt = 120;
constexpr int32_t kZoneHoldTicks = 100;
/// The cone is updated once a frame, and a frame is two ticks: the zone count and the hold count in ticks.
constexpr int32_t kFrameTicks = 2;
constexpr uint32_t kReleasedBlockTicks = 90;
constexpr uint32_t kClearTargetBlockTicks = 120;
constexpr Angle kStickStep = 233016;  ///< 5 degrees

constexpr Angle Degrees(float degrees)
{
    return static_cast<Angle>(degrees * kUnitsPerDegree);
}

// Brings an angle into 0 up to a full turn; a negative one wraps, so -20 degrees becomes 340.
Angle Masked(Angle angle)
{
    return angle & core::kAngleMask;
}

/// The match's cone, from the module's start to its stop.
struct ConeState {
    std::unique_ptr<VisionCone> cone;
};
ConeState state;

FieldPlayer* PlayerOf(uint32_t handle)
{
    return AsPlayer(EntityFromHandle(handle));
}

// Dereferences without a check, so a caller first makes sure that the cone exists, directly or
// through a looker that is not null.
VisionCone& Cone()
{
    return *state.cone;
}

// Looks the handle up again on each call instead of keeping a pointer. A player returned here also
// proves that the cone exists, which several functions below rely on.
FieldPlayer* Looker()
{
    return state.cone != nullptr ? PlayerOf(state.cone->looker) : nullptr;
}

uint32_t HandleOf(const FieldPlayer* player)
{
    return player != nullptr ? player->Handle() : 0;
}

/// The receiver of a slot of the offence's play; null when the slot holds none.
FieldPlayer* SlotReceiver(int32_t slot)
{
    uint8_t route = 0;
    const uint8_t index = PlayReceiverSlot(ScrimOffenseSide(), static_cast<size_t>(slot), route);
    // The index doubles as the empty mark: a value outside the side's player range means that the
    // slot has no receiver.
    return index < kPlayersPerSide ? PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), index) : nullptr;
}

int32_t SlotOf(const FieldPlayer& receiver)
{
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (SlotReceiver(slot) == &receiver)
            return slot;
    }
    return -1;
}

// Splits the look into three zones: below 60 degrees is 2, 60 to 120 with both ends is 1, and the
// rest is 0.
int32_t ZoneOfAngle(Angle a)
{
    a = Masked(a);
    if (a < Degrees(60))
        return 2;
    return a <= Degrees(120) ? 1 : 0;
}

// With no looker the answer is straight up, the same angle that a reset facing has.
Angle AngleFromLooker(const FieldPlayer& player)
{
    const FieldPlayer* looker = Looker();
    return looker != nullptr ? Masked(EntityAngleTo(*looker, player)) : kStraightUp;
}

}  // namespace

// The width stays 0 here and gets its value when UpdateConeWidth runs with a looker. The look
// order is filled with the no-slot mark because 0 would be a valid player index.
VisionCone MakeVisionCone()
{
    VisionCone cone{};
    cone.facing = kStraightUp;
    cone.edgeLow = kLookEdgeLowDefault;
    cone.edgeHigh = kLookEdgeHighDefault;
    cone.locked = 1;
    cone.lookOrder.fill(kNoSlot);
    cone.accuracyFactor = 1.0f;
    cone.active = 1;
    cone.heldZone = kNoLookZone;
    cone.currentZone = kNoLookZone;
    return cone;
}

void CreateVisionCone()
{
    // A second call keeps the running cone and its state.
    if (state.cone == nullptr)
        state.cone = std::make_unique<VisionCone>(MakeVisionCone());
}

void DestroyVisionCone()
{
    state.cone.reset();
}

VisionCone* GetVisionCone()
{
    return state.cone.get();
}

uint8_t VisionConeIsEnabled(int32_t side)
{
    if (state.cone == nullptr || franchise::IsOnlineMatchMode() || (side != 0 && side != 1))
        return 0;
    return state.cone->sideEnabled[static_cast<size_t>(side)];
}

// The ticks a receiver may go unseen before he counts as lost; -1 means no limit, which holds at
// every skill level but 3.
float ReceiverLookTime(const FieldPlayer& receiver)
{
    const GameSkillState* skill = GetGameSkillState();
    if (skill == nullptr || skill->level != 3)
        return -1.0f;
    return receiver.playingPosition == 1 || receiver.playingPosition == 2 ? 120.0f : 60.0f;
}

// Adds a frame's two ticks to the unseen time of each receiver. With checkCone set, one who is
// inside the cone or lacks the looked-at flag goes back to 0; without it, time runs for all
// released receivers, as when the looker no longer has the ball.
void TrackUnseenReceivers(bool checkCone)
{
    if (state.cone == nullptr || !(GameIntfPassModeOn() || GameIntfPassModeLatched()))
        return;
    VisionCone& cone = Cone();
    const float line = ScrimBallSpot().y;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        const FieldPlayer* receiver = SlotReceiver(slot);
        if (receiver == nullptr)
            continue;
        const size_t s = static_cast<size_t>(slot);
        const bool outside = core::AngleDistance(Masked(cone.facing), AngleFromLooker(*receiver)) > cone.width / 2;
        if (!checkCone || (outside && (receiver->flags & kLookedAtFlag) != 0))
            cone.unseenTime[s] += 2.0f;
        else
            cone.unseenTime[s] = 0.0f;
        // Release is a latch: once a receiver has been more than 5 beyond the ball spot he stays
        // released for the play, even if he comes back. Until then his unseen time is held at 0.
        if (receiver->position.y - line > 5.0f)
            cone.released[s] = 1;
        if (cone.released[s] == 0)
            cone.unseenTime[s] = 0.0f;
    }
}

// A missing cone or a slot out of range counts as seen, so nothing is penalised, while a blind
// cone sees nobody. The limit itself still counts as seen: with 60 ticks, a time of 60 passes and
// 62 does not.
bool ReceiverSeenRecently(int32_t slot)
{
    if (state.cone == nullptr || slot < 0 || slot >= kSlots)
        return true;
    if (Cone().blind != 0)
        return false;
    const FieldPlayer* receiver = SlotReceiver(slot);
    const float limit = receiver != nullptr ? ReceiverLookTime(*receiver) : -1.0f;
    return limit == -1.0f || !(Cone().unseenTime[static_cast<size_t>(slot)] > limit);
}

// Unlike the slot query, this answers false without a cone and for a player who is in none of the
// five slots.
bool ReceiverSeenRecentlyByPlayer(const FieldPlayer& receiver)
{
    if (state.cone == nullptr || Cone().blind != 0)
        return false;
    const int32_t slot = SlotOf(receiver);
    return slot >= 0 && ReceiverSeenRecently(slot);
}

// Sets the accuracy factor and the on-target flag for a throw to this receiver, and returns the
// pending-look flag as it stood before the call, since the call may clear it.
uint8_t AccuracyTowardReceiver(const FieldPlayer& receiver)
{
    if (state.cone == nullptr)
        return 0;
    VisionCone& cone = Cone();
    const uint8_t before = cone.lookPending;
    cone.onTarget = 1;
    const Angle a = AngleFromLooker(receiver);
    // Behind the ball spot, or in the first 90 ticks of the block clock, the look does not count
    // and the throw keeps full accuracy.
    if (receiver.position.y < ScrimBallSpot().y || BlockClock() < kReleasedBlockTicks) {
        cone.accuracyFactor = 1.0f;
    } else if (cone.precise != 0) {
        const Angle off = core::AngleDistance(Masked(cone.facing), a);
        if (off > cone.width / 2) {
            // Each quarter width beyond the cone's edge costs another 0.25, starting with the
            // first. With a 40 degree cone and a receiver 35 degrees off, c is (35 - 20) / 10 = 1
            // and the factor 0.5. The floor is 0.1, halved again for a receiver not seen recently.
            // The minimum of 1 avoids a division by zero on a very narrow cone.
            const int32_t quarter = std::max(1, cone.width / 4);
            const int32_t c = (off - cone.width / 2) / quarter;
            float factor = std::max(0.1f, 1.0f - static_cast<float>(c + 1) * 0.25f);
            if (!ReceiverSeenRecentlyByPlayer(receiver))
                factor *= 0.5f;
            cone.accuracyFactor = factor;
            if (off > (cone.width + Degrees(45)) / 2 && receiver.CurrentAnimId() != kReachAnim)
                cone.onTarget = 0;
        }
    } else {
        cone.accuracyFactor = 0.1f;
        cone.onTarget = 0;
    }
    // This is the field that ZoneHoldTick compares with, so a throw toward another zone than the
    // facing's makes the next tick start its count again.
    cone.currentZone = static_cast<uint8_t>(ZoneOfAngle(a));
    if (HandleOf(&receiver) != cone.target)
        cone.lookPending = 0;
    return before;
}

bool IsWithinLookRange(int32_t angle)
{
    if (state.cone == nullptr)
        return true;
    const Angle a = Masked(angle);
    const Angle low = Masked(Cone().edgeLow);
    const Angle high = Masked(Cone().edgeHigh);
    // When low is above high the range runs through 0: from 340 to 200 degrees, 350 is inside and
    // 270 is not.
    return low <= high ? a >= low && a <= high : a >= low || a <= high;
}

// Brings the facing back to the nearer edge when it lies outside the range. Returns 1 if it had to
// move, 0 if it was already inside or there is no cone.
uint8_t ClampLookToRange(bool stepOnly)
{
    if (state.cone == nullptr)
        return 0;
    VisionCone& cone = Cone();
    cone.facing = Masked(cone.facing);
    if (IsWithinLookRange(cone.facing))
        return 0;
    const Angle low = Masked(cone.edgeLow);
    const Angle high = Masked(cone.edgeHigh);
    const Angle edge = core::AngleDistance(cone.facing, low) <= core::AngleDistance(cone.facing, high) ? low : high;
    if (stepOnly && core::AngleDistance(cone.facing, edge) > cone.turnStep) {
        Angle toward = edge;
        (void)StepFacingToward(toward);
    } else {
        cone.facing = edge;
    }
    if (!IsWithinLookRange(cone.facing))
        cone.facing = edge;
    // Early in the play the target survives a clamp; after 120 ticks of the block clock a look
    // that had to be pulled back loses it.
    if (BlockClock() > kClearTargetBlockTicks)
        cone.target = 0;
    return 1;
}

void SetLookEdgeDefaults()
{
    if (state.cone == nullptr)
        return;
    Cone().edgeLow = kLookEdgeLowDefault;
    Cone().edgeHigh = kLookEdgeHighDefault;
}

// Starts from the default edges each time, then narrows them to 95 degrees either side of the
// looker's run, so that he cannot look back behind it.
void FollowLookerRun()
{
    if (state.cone == nullptr)
        return;
    VisionCone& cone = Cone();
    SetLookEdgeDefaults();
    const FieldPlayer* looker = Looker();
    if (looker != nullptr && looker->speed * kSpeedFraction > kStillFraction) {
        const Angle moving = Masked(looker->movementDirection);
        if (core::AngleDistance(moving, kTowardLine) <= Degrees(10)) {
            cone.followRun = 0;
            cone.facing = moving;
        }
        if (cone.followRun != 0) {
            // The direction is made signed so that the limits compare correctly around 0. Running
            // at 350 degrees becomes -10: the low edge is max(-105, -20) = -20, stored as 340, and
            // the high edge is 85.
            Angle signedMoving = moving > core::kHalfTurn ? moving - core::kFullTurn : moving;
            cone.edgeLow = Masked(std::max(signedMoving - Degrees(95), -Degrees(20)));
            cone.edgeHigh = std::min(signedMoving + Degrees(95), Degrees(200));
        }
    }
    // A clamp that moved the facing drops the target here at once, without the 120 tick wait that
    // ClampLookToRange applies.
    if (ClampLookToRange(cone.followRun != 0) == 1)
        cone.target = 0;
}

// Gives each filled slot another receiver to look at, each receiver used once. The draws come from
// the game's random stream, so their number and order are part of what a repeated play must match.
void ShuffleLookOrder()
{
    if (state.cone == nullptr)
        return;
    VisionCone& cone = Cone();
    cone.lookOrder.fill(kNoSlot);
    std::array<uint8_t, kSlots> receivers{};
    std::array<bool, kSlots> present{};
    std::array<bool, kSlots> given{};
    int32_t remaining = 0;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        const FieldPlayer* receiver = SlotReceiver(slot);
        present[static_cast<size_t>(slot)] = receiver != nullptr;
        receivers[static_cast<size_t>(slot)] = receiver != nullptr ? receiver->index : kNoSlot;
        remaining += receiver != nullptr ? 1 : 0;
    }
    for (int32_t j = 0; j < kSlots; ++j) {
        if (!present[static_cast<size_t>(j)])
            continue;
        // The search starts at the slot itself and skips at least one free receiver while two or
        // more remain, so a slot gets its own receiver only as the last one left. With slots 0 to
        // 2 filled, slot 0 may take 1, slot 1 then skips 2 and takes 0, and slot 2 is left with
        // itself.
        int32_t skip = remaining >= 2 ? core::RandomBetween(core::RandomStream::Game, 1, remaining - 1) : 0;
        for (int32_t step = 0; step < kSlots; ++step) {
            const auto k = static_cast<size_t>((j + step) % kSlots);
            if (!present[k] || given[k])
                continue;
            if (skip-- > 0)
                continue;
            cone.lookOrder[static_cast<size_t>(j)] = receivers[k];
            given[k] = true;
            --remaining;
            break;
        }
    }
    // Without a person in control, the current target is passed through the new order. SetTarget
    // may clear the lock when the target changes, so the lock is set again afterwards.
    if (PctlSideController(ScrimOffenseSide()) == kNoSideControl) {
        if (FieldPlayer* target = PlayerOf(cone.target))
            SetTarget(target, true);
        cone.locked = 1;
    }
}

void UpdateTurnStep()
{
    const FieldPlayer* looker = Looker();
    if (looker == nullptr)
        return;
    int32_t r = looker->RatingOf(Rating::Awareness);
    if (looker->rosterPosition != 0)
        r /= 4;
    // Ratings up to 191 turn 5 degrees a frame and 255 turns 10; 223 gives 7.5. A looker whose
    // roster position is not 0 has his rating quartered, to 63 at most from 255, and so gets the
    // minimum.
    r = std::max(r, 191);
    Cone().turnStep = Degrees(5.0f + static_cast<float>(r - 191) * 5.0f / 64.0f);
}

// Tests whether a cone of the present width, centred on the angle, stays within -20 to 200
// degrees, with 2 degrees of slack.
bool IsFacingInRange(int32_t angle)
{
    if (state.cone == nullptr)
        return true;
    const int32_t w = Cone().width / 2;
    const Angle lo = Masked(-w - Degrees(160));
    const Angle hi = Masked(w + Degrees(160) - 2);
    // This works out as 110 degrees less half the width, the room either side of straight up. For
    // a width of 100, m is 60 and the angle may lie up to 62 degrees from 90. Cones of about 110
    // degrees or more pass at any angle, because w is then no longer below m.
    const int32_t m = (lo - hi + 0x7FFFFF) / 2;
    const bool far = core::AngleDistance(Masked(angle), Masked(lo - m)) > m + Degrees(2);
    return !(far && w < m);
}

bool IsAngleInCone(int32_t angle)
{
    return state.cone != nullptr && core::AngleDistance(Masked(Cone().facing), Masked(angle)) <= Cone().width / 2;
}

// Gives the facings at which the cone's sides touch the look's edges. With edges at 340 and 200
// degrees and a width of 40, low is 180 and high is 0. Without a cone both outputs are left as
// they were.
void LookEdges(int32_t& low, int32_t& high)
{
    if (state.cone == nullptr)
        return;
    const VisionCone& cone = Cone();
    low = Masked(cone.edgeHigh - cone.width / 2);
    high = Masked(cone.edgeLow + cone.width / 2);
    const Angle range = Masked(cone.edgeHigh - cone.edgeLow);
    if (cone.width > Degrees(95) && range < cone.width) {
        Angle middle = Masked(cone.edgeLow + range / 2);
        const Angle signedMiddle = middle > core::kHalfTurn ? middle - core::kFullTurn : middle;
        // The middle is kept where a cone of the width still fits in the look's whole range (200 to 340 degrees):
        // from width / 2 - 160 up to -width / 2 - 20. A cone wider than 140 degrees fits nowhere, and its middle is
        // that of the whole range.
        const Angle lowest = cone.width / 2 - Degrees(160);
        const Angle highest = -cone.width / 2 - Degrees(20);
        middle = lowest <= highest ? std::clamp(signedMiddle, lowest, highest) : (lowest + highest) / 2;
        low = Masked(middle - Degrees(1) / 2);
        high = Masked(middle + Degrees(1) / 2);
    }
}

// Turns the facing by at most one turn step along the shorter way. True means that it is still
// turning, and the angle is overwritten with the facing reached; false means that it has arrived,
// or that there is no cone.
bool StepFacingToward(int32_t& angle)
{
    if (state.cone == nullptr)
        return false;
    VisionCone& cone = Cone();
    Angle apart = Masked(angle - cone.facing);
    // A difference above half a turn goes the other way round: from 350 to 10 degrees is +20,
    // through 0, and from 10 to 350 is -20.
    if (apart > core::kHalfTurn)
        apart -= core::kFullTurn;
    if (std::abs(apart) <= cone.turnStep) {
        cone.facing = Masked(angle);
        return false;
    }
    cone.facing = Masked(cone.facing + (apart > 0 ? cone.turnStep : -cone.turnStep));
    angle = cone.facing;
    return true;
}

// The distance takes the whole loss and the sideways part 15 percent of it: a factor of 0.5 halves
// the distance and multiplies vectorX by 0.925.
void ScaleThrowVector(float& vectorX, float& distance)
{
    if (state.cone == nullptr)
        return;
    const float factor = Cone().accuracyFactor;
    distance *= factor;
    vectorX *= 1.0f - (1.0f - factor) * 0.15f;
}

void InterestWeight(const FieldPlayer& receiver, float& weight)
{
    if (state.cone == nullptr)
        return;
    const VisionCone& cone = Cone();
    if (HandleOf(&receiver) != cone.target)
        weight /= 3.0f;
    const Angle off = core::AngleDistance(Masked(cone.facing), AngleFromLooker(receiver));
    // Inside the cone the multiplier falls evenly from 2.5 at the centre to 0.25 at the edge,
    // 1.375 halfway; outside it is 0.1. The zero width test keeps the division below from running
    // on 0.
    if (off > cone.width / 2 || cone.width == 0)
        weight *= 0.1f;
    else
        weight *= 0.25f + 2.25f * (1.0f - static_cast<float>(off) / (static_cast<float>(cone.width) / 2.0f));
}

// Stores whom to look at. Through the look order, target becomes the receiver that the order
// assigns to this one's slot, while slotTarget keeps the one asked for. A direct choice made while
// the order is in use is remembered in directTarget and switches the order off until a direct null
// clears it.
void SetTarget(const FieldPlayer* receiver, bool viaOrder)
{
    if (state.cone == nullptr)
        return;
    VisionCone& cone = Cone();
    const uint32_t handle = HandleOf(receiver);
    cone.targetSet = 1;
    cone.ticksOnTarget = 0;
    if (handle != cone.target)
        cone.lookPending = 0;
    if (viaOrder && cone.useLookOrder != 0 && cone.directTarget == 0 && receiver != nullptr) {
        const int32_t slot = SlotOf(*receiver);
        const uint8_t ordered = slot >= 0 ? cone.lookOrder[static_cast<size_t>(slot)] : kNoSlot;
        FieldPlayer* orderedPlayer =
            ordered < kPlayersPerSide ? PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), ordered) : nullptr;
        const uint32_t next = HandleOf(orderedPlayer);
        // A new target has to be turned to first; LookAtTarget locks again when the facing
        // arrives. Setting the same target again keeps the lock.
        if (next != cone.target)
            cone.locked = 0;
        cone.target = next;
        cone.slotTarget = handle;
        return;
    }
    if (cone.useLookOrder != 0)
        cone.directTarget = handle;
    if (handle != cone.target)
        cone.locked = 0;
    cone.target = handle;
    cone.slotTarget = handle;
}

// With viaOrder this returns the receiver that was asked for, otherwise the one being looked at;
// the two differ while the look order is in use.
FieldPlayer* ConeTarget(bool viaOrder)
{
    if (state.cone == nullptr)
        return nullptr;
    const VisionCone& cone = Cone();
    if (viaOrder && cone.useLookOrder != 0 && cone.slotTarget != 0)
        return PlayerOf(cone.slotTarget);
    return PlayerOf(cone.target);
}

bool IsInCone(const FieldPlayer& player)
{
    return state.cone != nullptr && Looker() != nullptr && IsAngleInCone(AngleFromLooker(player));
}

void QuarterbackLookTurn()
{
    FieldPlayer* looker = Looker();
    if (looker == nullptr || looker->script[0].Opcode() != kPassPlayCommand)
        return;
    VisionCone& cone = Cone();
    // While the look animation is pending the counter does not advance, so the five calls until
    // the next try begin after it.
    if (anim::AnimLayersPendingAnim(looker->layers) == kLookAnim) {
        looker->lookTurns = {};
        return;
    }
    cone.lookCounter += 2;
    if (cone.lookCounter < 10)
        return;
    cone.lookCounter = 0;
    // The body stands 75 degrees to one side of the look, on the side given by the marker. He
    // turns only when standing and at least 30 degrees away from that, which avoids restarting the
    // animation for small changes.
    const Angle aim = Masked(cone.facing + (looker->sideMarker != 0 ? Degrees(75) : -Degrees(75)));
    if (core::AngleDistance(aim, Masked(looker->heading)) >= Degrees(30) &&
        looker->speed * kSpeedFraction <= kStillFraction) {
        looker->request.facing = aim;
        (void)anim::AnimLayersPlay(looker->layers, looker->trackList, looker->Tracks(), kLookAnim, 1.0f, looker);
    }
}

// The quick-throw habit is enough even without a target. Otherwise a locked target is needed: for
// 30 ticks, as the count moves in twos, or with no wait when the look order is in use.
bool WantsToThrowNow()
{
    if (state.cone == nullptr)
        return false;
    const VisionCone& cone = Cone();
    const int32_t offence = ScrimOffenseSide();
    if ((offence == 0 || offence == 1) && cone.quickThrow[static_cast<size_t>(offence)] != 0)
        return true;
    if (cone.target != 0 && cone.locked != 0 && cone.ticksLocked > 29)
        return true;
    return cone.target != 0 && cone.useLookOrder != 0 && cone.locked != 0;
}

bool MayThrowAway()
{
    if (state.cone == nullptr)
        return false;
    const VisionCone& cone = Cone();
    const int32_t offence = ScrimOffenseSide();
    const bool allowed = SideSettingGet(offence, kThrowAwaySetting) != 0 ||
                         PctlSideController(offence) == kNoSideControl || pending::ThrowAwayOption();
    // Steering the look by stick clears active, which rules out a throw-away until the next reset.
    // A target must have been held for 16 ticks, the first even count above 14.
    return allowed && cone.active != 0 && (cone.target == 0 || cone.ticksOnTarget > 14);
}

// A zone becomes held once the look has stayed in it for more than 120 ticks. After the look
// leaves, it stays held for 100 ticks more, so a short glance away does not drop it.
void ZoneHoldTick()
{
    if (state.cone == nullptr)
        return;
    VisionCone& cone = Cone();
    const auto z = static_cast<uint8_t>(ZoneOfAngle(cone.facing));
    if (cone.target == 0)
        cone.lookPending = 0;
    if (z == cone.currentZone) {
        // The count stops at 121, one above the threshold, so it cannot grow without end during a
        // long look.
        cone.zoneCount = std::min(cone.zoneCount + kFrameTicks, kZoneHoldAt + 1);
        if (cone.zoneCount > kZoneHoldAt) {
            cone.zoneHeld = 1;
            cone.heldZone = z;
            cone.holdCountdown = 0;
        }
    } else {
        cone.zoneCount = 0;
        // Set once on leaving; later zone changes do not restart it while it runs. The first two
        // ticks come off in this same call, so the hold ends on the 50th.
        if (cone.zoneHeld != 0 && cone.holdCountdown == 0)
            cone.holdCountdown = kZoneHoldTicks;
    }
    if (cone.holdCountdown > 0) {
        cone.holdCountdown = std::max(0, cone.holdCountdown - kFrameTicks);
        if (cone.holdCountdown == 0) {
            cone.zoneHeld = 0;
            cone.heldZone = kNoLookZone;
        }
    }
    cone.currentZone = z;
}

// ---- The per-play reset and the per-frame look.

namespace {

struct Habit {
    float awareness;
    float quickThrow;
    float lookOrder;
};
// Searched from the top for the first row whose awareness share is reached, so the rows must stay
// in falling order and the last must stay at 0 to catch everyone. A rating of 230 is 0.902 and
// takes the second row: 0.1 for the quick throw, 0.5 for the look order.
constexpr std::array<Habit, 5> kHabits = {{
    {0.94f, 0.02f, 0.75f},
    {0.9f, 0.1f, 0.5f},
    {0.8f, 0.15f, 0.35f},
    {0.7f, 0.2f, 0.15f},
    {0.0f, 0.35f, 0.05f},
}};
constexpr std::array<float, 4> kWidthFactors = {1.05f, 1.0f, 0.97f, 0.95f};

}  // namespace

// Starts the cone for a play. The looker must be stored before the width, turn step and habits are
// worked out, because each of them reads it and does nothing without one.
void ResetVisionCone(FieldPlayer* passer, FieldPlayer* receiver)
{
    if (state.cone == nullptr)
        return;
    VisionCone& cone = Cone();
    cone.facing = kStraightUp;
    cone.looker = HandleOf(passer);
    cone.target = PlanCachePass() ? HandleOf(receiver) : 0;
    cone.locked = 1;
    // Has to be cleared before the habits are rolled, since SetTarget ignores the look order while
    // a direct target stands.
    cone.directTarget = 0;
    cone.ticksLocked = 0;
    cone.ticksOnTarget = 0;
    cone.blind = 0;
    cone.unseenTime = {};
    cone.released = {};
    cone.accuracyFactor = 1.0f;
    cone.turnStep = 0;
    cone.stickMode = 0;
    cone.confirmPending = 0;
    cone.selected = 0;
    cone.armed = 0;
    cone.releasedWithMove = 0;
    cone.targetSet = 0;
    cone.lookPending = 1;
    cone.zoneHeld = 0;
    cone.heldZone = kNoLookZone;
    cone.currentZone = kNoLookZone;
    cone.zoneCount = 0;
    cone.holdCountdown = 0;
    cone.active = 1;
    cone.lookCounter = 0;
    // Not rate limited, so the play starts at the full width instead of growing to it a degree a
    // frame.
    UpdateConeWidth(false);
    UpdateTurnStep();
    ResetPassLead();
    cone.edgeLow = kLookEdgeLowDefault;
    cone.edgeHigh = kLookEdgeHighDefault;
    if (PlanCachePass())
        RollLookHabits();
    for (int32_t side = 0; side < 2; ++side)
        cone.sideEnabled[static_cast<size_t>(side)] = static_cast<uint8_t>(SideSettingGet(side, kConeSetting) & 0xFF);
}

void RollLookHabits()
{
    const FieldPlayer* looker = Looker();
    if (looker == nullptr)
        return;
    VisionCone& cone = Cone();
    const float w = static_cast<float>(looker->RatingOf(Rating::Awareness)) / 255.0f;
    const Habit* habit = &kHabits.back();
    for (const Habit& row : kHabits) {
        if (w >= row.awareness) {
            habit = &row;
            break;
        }
    }
    const int32_t offence = ScrimOffenseSide();
    // A side that already has the quick throw keeps it and makes no draw, so the number of random
    // draws depends on this flag.
    if ((offence == 0 || offence == 1) && cone.quickThrow[static_cast<size_t>(offence)] == 0) {
        if (core::RandomUnit(core::RandomStream::Game) <= habit->quickThrow)
            cone.quickThrow[static_cast<size_t>(offence)] = 1;
    }
    if (core::RandomUnit(core::RandomStream::Game) <= habit->lookOrder) {
        // Must be set before the shuffle, which calls SetTarget, and that reads this flag.
        cone.useLookOrder = 1;
        ShuffleLookOrder();
    } else {
        cone.useLookOrder = 0;
    }
}

// Derives the cone's width from awareness, skill level and sideways speed. Standing, with a scaled
// rating of 230: t is 1, the cap 130 - 25 = 105, and the width 20 + 39 * 85 / 64, cut to 71
// degrees. At 191 or below it is 20.
void UpdateConeWidth(bool rateLimited)
{
    const FieldPlayer* looker = Looker();
    if (looker == nullptr)
        return;
    VisionCone& cone = Cone();
    int32_t a = looker->baseRatings[static_cast<size_t>(Rating::Awareness)];
    const GameSkillState* skill = GetGameSkillState();
    int32_t k = skill != nullptr ? std::clamp(skill->level, 0, 3) : kDefaultSkillLevel;
    // The levels are mirrored for a computer passer: level 0 gives a person the factor 1.05 and
    // the computer 0.95.
    if (PctlSideController(looker->team) == kNoSideControl)
        k = 3 - k;
    a = std::min(static_cast<int32_t>(static_cast<float>(a) * kWidthFactors[static_cast<size_t>(k)]), 255);
    if (looker->rosterPosition != 0)
        a /= 4;
    const float speedRating =
        looker->kind == EntityKind::Player ? static_cast<float>(looker->RatingOf(Rating::Speed)) : kDefaultLookerSpeed;
    const float top = (speedRating / 255.0f * 0.7f + 0.3f) * kReferenceTopSpeed;
    // His velocity across the field, a tick's travel like the top speed (a frame's step covers two ticks).
    const float h = top > 0.0f ? std::fabs(looker->motion.velocity.x) / top : 0.0f;
    const float low = 20.0f - 10.0f * h;
    const auto t = static_cast<int32_t>((1.0f - static_cast<float>(a) / 255.0f) * 20.0f);
    const float cap = std::max(130.0f - 25.0f * static_cast<float>(t), low);
    // Running across the field above 0.46 of his top speed raises the rating at which the cone
    // starts to widen, and the low width shrinks from 20 toward 10 degrees.
    const int32_t u = h > 0.46f ? static_cast<int32_t>(255.0f * (0.75f + 0.050000012f * h)) : 191;
    a = std::max(a, u);
    // The test on u keeps the divisor 255 - u above 0.
    const float degrees = u < 255 ? low + static_cast<float>(a - u) * (cap - low) / static_cast<float>(255 - u) : low;
    const auto wanted = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(degrees)) * kUnitsPerDegree);
    const int32_t old = cone.width;
    // A rate-limited change is at most about one degree a call. At its new width the cone may no
    // longer fit at the present facing, hence the clamp that follows.
    cone.width = rateLimited ? std::clamp(wanted, old - 46603, old + 46603) : wanted;
    if (wanted != old && !IsFacingInRange(cone.facing))
        (void)ClampLookToRange(false);
}

// Expects the cone to exist, which VisionConeFrame has checked. A locked look follows the target's
// angle directly; an unlocked one turns step by step and locks on arrival.
void LookAtTarget()
{
    FieldPlayer* target = PlayerOf(Cone().target);
    if (target == nullptr)
        return;
    VisionCone& cone = Cone();
    Angle a = AngleFromLooker(*target);
    if (cone.locked != 0) {
        cone.ticksLocked += 2;
    } else if (!StepFacingToward(a)) {
        cone.locked = 1;
        cone.ticksLocked = 0;
    }
    cone.ticksOnTarget += 2;
    // StepFacingToward has replaced the angle with the facing reached while the look is still
    // turning, so this does not jump ahead to the target.
    cone.facing = Masked(a);
    (void)ClampLookToRange(false);
}

void VisionConeFrame()
{
    if (state.cone == nullptr)
        return;
    VisionCone& cone = Cone();
    const FieldPlayer* looker = Looker();
    const bool active = looker != nullptr && CurrentBallHolder() == looker && cone.blind == 0 &&
                        looker->script[0].Opcode() != kPassActionCommand;
    if (active) {
        UpdateConeWidth(true);
        if (cone.target != 0)
            LookAtTarget();
        ZoneHoldTick();
        // Takes followRun from before this frame sets it, so on the first active frame after a
        // break the look is not yet precise and AccuracyTowardReceiver gives 0.1 to a released
        // throw.
        cone.precise = cone.followRun;
        cone.followRun = 1;
    } else {
        cone.followRun = 0;
    }
    if (looker != nullptr)
        TrackUnseenReceivers(cone.followRun != 0);
}

// Expects a buffer of at least 104 bytes: the stick's x and y as floats at the start and the
// buttons in byte 103.
void SteerLookByStick(const uint8_t* input, bool userSteered)
{
    if (state.cone == nullptr || input == nullptr)
        return;
    constexpr size_t kButtonByte = 103;
    constexpr uint8_t kPumpBit = 0x2;
    constexpr uint8_t kLookBit = 0x4;
    VisionCone& cone = Cone();
    const uint8_t buttons = input[kButtonByte];
    FieldPlayer* looker = Looker();
    const auto releaseSteer = [&] {
        if (!userSteered && looker != nullptr)
            looker->flags &= ~kPlayerUserSteered;
    };
    if ((buttons & kPumpBit) != 0 && cone.confirmPending == 0) {
        cone.stickMode = 0;
        cone.selected = 1;
        releaseSteer();
    }
    if ((buttons & kLookBit) != 0) {
        cone.selected = 1;
        releaseSteer();
    } else {
        // Reached when the look button is up: a selection made before, or by the pump bit in this
        // call, now turns stick mode on. A pending confirmation suppresses that once and is then
        // cleared.
        if (cone.selected != 0 && cone.confirmPending == 0)
            cone.stickMode = 1;
        cone.confirmPending = 0;
        cone.selected = 0;
    }
    float x = 0.0f;
    float y = 0.0f;
    std::memcpy(&x, input, sizeof x);
    std::memcpy(&y, input + sizeof x, sizeof y);
    if (cone.blind != 0 || (x == 0.0f && y == 0.0f))
        return;
    // A stick pushed less than 0.95 of the way does not steer; the facing is only kept within its
    // range, and the target stays.
    if (std::hypot(x, y) < 0.95f) {
        (void)ClampLookToRange(false);
        return;
    }
    cone.active = 0;
    // Without this, LookAtTarget would turn the facing back to the receiver on the next frame.
    cone.target = 0;
    Angle facing = Masked(cone.facing);
    if (x >= 1.0f) {
        facing -= kStickStep;
        // A right push stops at 0 instead of wrapping to just under a full turn; from 3 degrees
        // the step gives -2 and the facing becomes 0.
        facing = std::max(facing, 0);
    } else if (x <= -1.0f) {
        facing += kStickStep;
        // A left push stops at 180 degrees: from 178 the step gives 183, which is set back to 180.
        if (facing > core::kHalfTurn && facing < kTowardLine)
            facing = core::kHalfTurn;
    } else if (y >= 1.0f) {
        // Up returns the look to 90 degrees by the nearer side, snapping when within one step: 120
        // goes down to 115, and 350 goes up to 355 and on through 0.
        if (core::AngleDistance(facing, kStraightUp) <= kStickStep)
            facing = kStraightUp;
        else
            facing += core::AngleDistance(facing, core::kHalfTurn) <= core::kQuarterTurn ? -kStickStep : kStickStep;
    }
    cone.facing = Masked(facing);
    (void)ClampLookToRange(false);
}

}  // namespace match
