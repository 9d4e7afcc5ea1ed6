/*
 * Turns one player's control input into passing actions: throws, pump fakes, throw-aways, receiver
 * selection, entering or leaving pass mode, and plain steering. PassInputCheck reads the input,
 * settles the throw-away buttons first, then sends a ball holder to the pass-mode handler when
 * pass mode is on or the side's layout setting is 0, and everyone else to the run handler. State
 * that outlasts a call sits in the player's flags and script, the pass-mode switches and the
 * shared vision cone, whose armed and releasedWithMove fields turn a held button into a throw-away
 * on release. The return value is 0 unless CheckCarrierInput supplied the answer.
 */
#include "match/steps/passing/passing_input.h"
#include "match/world/presnap/game_intf.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/contact/knock_downs.h"
#include "match/assign/rush/pocket.h"
#include "match/camera/camera_block.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/passing/vision_cone.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/presnap_setup.h"
#include "match/setup/game_options.h"
#include "match/steps/check_handlers.h"
#include "match/steps/passing/pass_action.h"
#include "match/steps/passing/pass_play.h"
#include "match/world/ball/ball.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace match {
namespace {

/// The bytes and bits of the control input that the passing input reads.
struct InputBit {
    size_t byte;
    uint8_t bit;
};
constexpr InputBit kTakeOver{97, 4};
constexpr InputBit kLeavePassMode{97, 5};
constexpr InputBit kPassModeOn{102, 2};
constexpr InputBit kPassModeOff{102, 3};
constexpr InputBit kPassModeOnLatched{102, 4};
constexpr InputBit kThrowAway{102, 5};
constexpr InputBit kThrowAwayArmed{102, 6};
constexpr InputBit kStickPumpFake{103, 1};
// The same bit also serves StickPumpFake as the digital +y direction.
constexpr InputBit kDive{96, 0};
constexpr size_t kReceiverButtons = 103;
// The five receiver buttons take bits 3 to 7 of byte 103, so button 4 is bit 7 and the byte has no
// room for a sixth.
constexpr uint8_t kFirstReceiverBit = 3;
constexpr size_t kButtonCount = 5;

// This setting has two uses: its value picks the row of button layouts, and zero against nonzero
// changes how pass mode is entered and left.
constexpr int32_t kLayoutSetting = 0;
constexpr int32_t kComputerSteersSetting = 9;
constexpr int32_t kPassCameraMode = 2;
constexpr uint8_t kOpBearingLeg = 3;
constexpr uint8_t kOpDive = 12;
constexpr uint8_t kRunStyleRun = 1;

bool Held(const UserControlInput& input, InputBit bit)
{
    return input.Bit(bit.byte, bit.bit);
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kPlayerUserSteered) != 0;
}

int32_t Layout(const FieldPlayer& player)
{
    // The clamp keeps the table index valid: a setting of 7 reads row 3, a negative one row 0.
    return std::clamp<int32_t>(SideSettingGet(player.team, kLayoutSetting), 0, 3);
}

bool ConeOn(const FieldPlayer& player)
{
    // Both tests are needed because callers dereference GetVisionCone() without another null check
    // once this is true.
    return VisionConeIsEnabled(player.team) != 0 && GetVisionCone() != nullptr;
}

bool PassModeOn()
{
    return GameIntfPassModeOn();
}

bool PassModeLatched()
{
    return GameIntfPassModeLatched();
}

/// The receiver in a button's place of the side's layout; null when the slot is empty or he may not catch.
FieldPlayer* ReceiverOfButton(const FieldPlayer& player, size_t button)
{
    const uint8_t slot = kReceiverButtonLayouts[static_cast<size_t>(Layout(player))][button];
    uint8_t eligible = 0;
    const uint8_t index = PlayReceiverSlot(player.team, slot, eligible);
    if (index >= kPlayersPerSide || eligible == 0)
        return nullptr;
    return PlayerRecordAt(player.team, index);
}

uint8_t ThrowAway(FieldPlayer& player)
{
    QueuePassAction(player, PassActionKind::ThrowAway, kNoPassTarget, 0);
    return 0;
}

/// A computer-steered player of a side with a controller gives up what the person steered.
void ReleaseComputerSteer(FieldPlayer& player)
{
    // The steering opcode is removed only when the player is not user steered, his side has a
    // controller and setting 9 is zero.
    if (UserSteered(player) || PctlSideController(player.team) == kNoSideController ||
        SideSettingGet(player.team, kComputerSteersSetting) != 0)
        return;
    player.flags &= ~static_cast<uint32_t>(kPlayerUserSteered);
    AssignRemoveOpcode(AssignKind::Player, player.script.data(), kOpBearingLeg);
}

/// The pump fake toward the receiver the stick points at.
uint8_t StickPumpFake(FieldPlayer& player, const UserControlInput& input)
{
    float x = input.Float(0);
    float y = input.Float(4);
    // The digital direction bits count only when both stick axes are exactly zero. If opposite
    // bits are held together, bit 3 wins over bit 2 and bit 0 over bit 1.
    if (x == 0.0f && y == 0.0f) {
        x = input.Bit(96, 3) ? 1.0f : (input.Bit(96, 2) ? -1.0f : 0.0f);
        y = input.Bit(96, 0) ? 1.0f : (input.Bit(96, 1) ? -1.0f : 0.0f);
    }
    // The stick is read as the person sees the field: relative to the main camera's heading.
    core::Angle direction = (core::AngleAtan2(y, x) - MainCameraHeading()) & core::kAngleMask;
    // On a mirrored field the direction is turned by half a turn, so a push to heading 0 looks for
    // a receiver at the opposite heading.
    if (ScrimFieldMirrored())
        direction = (direction + core::kHalfTurn) & core::kAngleMask;
    FieldPlayer* receiver = ReceiverByStickDirection(player, static_cast<int32_t>(direction));
    // Pass mode ends before the outcome is known. With no receiver found it stays ended; with one
    // found but the passer facing the wrong way, it is set again below.
    GameIntfPassModeEnd();
    RestoreReceiverWeights(player.work.passPlay, player);
    if (receiver != nullptr) {
        // The side test uses the passer's heading and hand, not the receiver's bearing. With
        // handedness 0 a heading of 0 allows the fake; with nonzero handedness the same heading
        // refuses it.
        const bool towardPlusX = core::AngleDistance(player.heading, 0) <= core::kQuarterTurn;
        const bool throwingSide = player.handedness != 0 ? !towardPlusX : towardPlusX;
        if (throwingSide)
            QueuePassAction(player, PassActionKind::PumpFake, receiver->index, 0);
        else
            GameIntfPassModeSet(false);
    }
    ReleaseComputerSteer(player);
    return 0;
}

/// A receiver button: the throw, or with the vision cone a first press that only selects him.
uint8_t ReceiverButton(FieldPlayer& player, size_t button)
{
    FieldPlayer* receiver = ReceiverOfButton(player, button);
    if (receiver == nullptr || !IsOnRoute(receiver))
        return 0;
    if (ConeOn(player)) {
        VisionCone& cone = *GetVisionCone();
        // The cone clears a receiver the passer has seen lately. A selection is the cone's target set by a press;
        // the target that the snap gives the cone is not one, so the first press always only selects.
        const bool clears = ReceiverSeenRecentlyByPlayer(*receiver);
        // The handle alone is not enough: a target given without a press leaves targetSet at 0 and
        // must not count as a selection.
        const bool selected = cone.targetSet != 0 && cone.target == receiver->Handle();
        if (!selected) {
            SetTarget(receiver, false);
            cone.confirmPending = 0;
            return 0;
        }
        // Pressing the button of a selected receiver who was not seen lately does nothing, and the
        // selection stays for a later press.
        if (!clears)
            return 0;
    }
    QueuePassAction(player, PassActionKind::CpuThrow, receiver->index, 0);
    if (ConeOn(player))
        (void)AccuracyTowardReceiver(
            *receiver);  // the throw's accuracy factor; the look state it answers is not needed
    return 0;
}

/// The armed throw-away of a person who holds the button and steers: a move while it is held cancels it.
std::optional<uint8_t> ArmedThrowAway(FieldPlayer& player, AssignEntity& entity, const UserControlInput& input)
{
    // An empty result tells PassModeInput to carry on with its normal handling; a value ends the
    // input for this call.
    VisionCone* cone = GetVisionCone();
    if (cone == nullptr || !UserSteered(player) || !Held(input, kThrowAwayArmed))
        return std::nullopt;
    if (Held(input, kTakeOver))
        cone->releasedWithMove = 1;
    // Leaving pass mode gets through to the normal handling even while the throw-away is armed.
    if (Held(input, kLeavePassMode) && cone->armed != 0)
        return std::nullopt;
    if (cone->armed != 0) {
        // The first opcode of the script is compared before and after the carrier check. A change
        // means a move was started, which cancels the throw-away on release.
        const uint8_t head = player.script[0].Opcode();
        const uint8_t answer = CheckCarrierInput(entity);
        if (player.script[0].Opcode() != head)
            cone->releasedWithMove = 1;
        return answer;
    }
    // The first call with the button held only arms and steers; carrier moves are checked from the
    // next call on.
    cone->armed = 1;
    UserSteering(player, input);
    return uint8_t{0};
}

uint8_t PassModeInput(FieldPlayer& player, AssignEntity& entity, const UserControlInput& input)
{
    if (const std::optional<uint8_t> answer = ArmedThrowAway(player, entity, input))
        return *answer;
    if (!PassModeLatched() && Held(input, kPassModeOn)) {
        GameIntfPassModeSet(false);
        GameCameraSetMode(kPassCameraMode);
    }
    const bool cone = ConeOn(player);
    if (cone)
        SteerLookByStick(input.bytes.data(), UserSteered(player));
    // The pump-fake tests do not depend on the button, so they are settled on the first pass and
    // win over any receiver button. Among buttons held together, the lowest usable number wins,
    // even if its receiver turns out to be unavailable.
    for (size_t button = 0; button < kButtonCount; ++button) {
        if (cone) {
            VisionCone& state = *GetVisionCone();
            if (state.stickMode != 0) {
                // The stick mode is cleared as it is consumed, so one request gives one pump fake.
                state.stickMode = 0;
                state.confirmPending = 0;
                return StickPumpFake(player, input);
            }
        } else if (Held(input, kStickPumpFake)) {
            return StickPumpFake(player, input);
        }
        if (input.Bit(kReceiverButtons, static_cast<uint8_t>(kFirstReceiverBit + button)) &&
            (PassModeOn() || PassModeLatched()))
            return ReceiverButton(player, button);
    }
    // This must come before the leave test below, which requires the flag: taking over and leaving
    // can then happen in the same call.
    if (Held(input, kTakeOver))
        player.flags |= kPlayerUserSteered;
    // The leave button works here only with layout setting 0; with another setting it is treated
    // as not pressed.
    if (!Held(input, kLeavePassMode) || SideSettingGet(player.team, kLayoutSetting) != 0) {
        if (!PassModeOn())
            player.flags &= ~static_cast<uint32_t>(kPlayerLeftPocketByUser);
        if (PassModeLatched())
            GameIntfPassModeSet(false);
        if (cone)
            SetLookEdgeDefaults();
    } else if (BlockClock() > 20 && !PlayTypeOffenseIs2or6() && UserSteered(player)) {
        RequestStyle(player, kRunStyleRun);
        ClearAppliedStyle(player);
        GameIntfPassModeEnd();
        if (cone)
            FollowLookerRun();
    }
    if (Held(input, kPassModeOff) && !PlayTypeOffenseIs2or6()) {
        GameIntfPassModeEnd();
        GameCameraSetMode(0);
    }
    UserSteering(player, input);
    return 0;
}

uint8_t RunInput(FieldPlayer& player, AssignEntity& entity, const UserControlInput& input, bool holder)
{
    const bool layoutSet = SideSettingGet(player.team, kLayoutSetting) != 0;
    // The latch decides which bit enters pass mode: the latched bit while it is set, the plain one
    // otherwise.
    if ((PassModeLatched() && Held(input, kPassModeOnLatched)) || (!PassModeLatched() && Held(input, kPassModeOn))) {
        GameIntfPassModeSet(false);
        GameCameraSetMode(kPassCameraMode);
        if (layoutSet && ConeOn(player))
            SetLookEdgeDefaults();
    } else {
        // A holder outside the pocket is handled wholly by the carrier check, so the dive and
        // steering below are reached by a holder in the pocket or a player without the ball.
        if (holder && !BallHolderInPocket(player)) {
            if (ConeOn(player) && layoutSet)
                FollowLookerRun();
            return CheckCarrierInput(entity);
        }
        // A dive that TryDive refuses falls through to ordinary steering.
        if (Held(input, kDive) && TryDive(player, 0)) {
            player.flags |= kPlayerUserSteered;
            return 0;
        }
    }
    if (ConeOn(player)) {
        VisionCone& cone = *GetVisionCone();
        if (cone.stickMode == 0) {
            UserSteering(player, input);
            return 0;
        }
        // A pending stick mode is used up and the selection dropped before steering goes on as it
        // does without a cone.
        cone.stickMode = 0;
        cone.selected = 0;
    }
    ReleaseComputerSteer(player);
    UserSteering(player, input);
    return 0;
}

}  // namespace

uint8_t PassInputCheck(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 0;
    UserControlInput input{};
    ReadUserControlInput(*player, input);
    if (Held(input, kThrowAway))
        return ThrowAway(*player);
    if (VisionCone* cone = GetVisionCone(); cone != nullptr && !Held(input, kThrowAwayArmed)) {
        // The answer is saved before both fields are reset. Held for two calls without a move,
        // then released: armed is 1 and releasedWithMove 0, so the ball is thrown away. Had a move
        // set releasedWithMove, the release would only clear the state.
        const bool armedWithoutMove = cone->armed != 0 && cone->releasedWithMove == 0;
        cone->armed = 0;
        cone->releasedWithMove = 0;
        if (armedWithoutMove)
            return ThrowAway(*player);
    }
    const bool holder = CurrentBallHolder() == player;
    if ((PassModeOn() || SideSettingGet(player->team, kLayoutSetting) == 0) && holder)
        return PassModeInput(*player, entity, input);
    return RunInput(*player, entity, input, holder);
}

// Picks the receiver whose bearing from the middle of the receivers' bounding box, not from the
// passer, is nearest to the direction. Receivers at (0,10), (20,10) and (40,30) give the centre
// (20,20), so a direction of three quarter turns, straight toward -y, picks the second. Returns
// null when no button has an eligible receiver.
FieldPlayer* ReceiverByStickDirection(const FieldPlayer& player, int32_t direction)
{
    std::array<FieldPlayer*, kButtonCount> receivers{};
    size_t count = 0;
    float minX = 1e9f;
    float maxX = -1e9f;
    float minY = 1e9f;
    float maxY = -1e9f;
    for (size_t button = 0; button < kButtonCount; ++button) {
        FieldPlayer* receiver = ReceiverOfButton(player, button);
        if (receiver == nullptr)
            continue;
        receivers[count++] = receiver;
        minX = std::min(minX, receiver->position.x);
        maxX = std::max(maxX, receiver->position.x);
        minY = std::min(minY, receiver->position.y);
        maxY = std::max(maxY, receiver->position.y);
    }
    if (count == 0)
        return nullptr;
    // With one receiver the centre is his own position, so the direction no longer matters.
    const float cx = (minX + maxX) * 0.5f;
    const float cy = (minY + maxY) * 0.5f;
    FieldPlayer* best = nullptr;
    core::Angle bestApart = core::kFullTurn;
    for (size_t n = 0; n < count; ++n) {
        const core::Angle toward =
            core::AngleAtan2(receivers[n]->position.y - cy, receivers[n]->position.x - cx) & core::kAngleMask;
        const core::Angle apart = core::AngleDistance(toward, static_cast<core::Angle>(direction) & core::kAngleMask);
        // The strict comparison keeps the lower button on a tie.
        if (apart < bestApart) {
            bestApart = apart;
            best = receivers[n];
        }
    }
    return best;
}

}  // namespace match
