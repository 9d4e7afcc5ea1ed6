/*
 * Supplies the step handlers with input records and controller answers, most of them fixed. A
 * record set through SetStandInControlInput is copied out by each read, whichever player asks.
 * ReceiverInputCheck passes its record on to UserSteering, whose one effect is to zero the
 * requested speed of a flagged player. Side-controller questions go to the pending player-control
 * code, and the button latch is a file-local byte that starts at 1.
 */
#include "pending/match_steps.h"

#include "match/assign/commands/player_commands.h"
#include "match/assign/contact/loose_balls.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/presnap_setup.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/setup/match_teams.h"
#include "match/steps/coverage/man_coverage.h"
#include "match/steps/coverage/zone_coverage.h"
#include "match/steps/line/pass_rush.h"
#include "match/steps/passing/pass_action.h"
#include "match/steps/passing/pass_play.h"
#include "match/steps/receiving/catch_steps.h"
#include "match/steps/receiving/routes.h"
#include "match/steps/receiving/scramble_drill.h"
#include "match/steps/snap_kick/kicking_steps.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/collision.h"
#include "match/world/contact/interaction.h"
#include "match/world/match_services.h"
#include "match/world/people/anim_services.h"
#include "match/world/presnap/man_in_motion.h"
#include "pending/match.h"

namespace match {
namespace {

uint8_t buttonLatch = 1;

bool StickCentred(const UserControlInput& input)
{
    // These bytes are the two stick floats, compared as raw bits: +0.0 passes, but -0.0 has its
    // sign bit set and counts as moved.
    return input.Byte(0) == 0 && input.Byte(1) == 0 && input.Byte(2) == 0 && input.Byte(3) == 0 && input.Byte(4) == 0 &&
           input.Byte(5) == 0 && input.Byte(6) == 0 && input.Byte(7) == 0;
}

}  // namespace

namespace {
// Not owned: only the pointer is kept, so the record must outlive its use here, and edits to it
// show in the next read.
const UserControlInput* gStandInInput = nullptr;
}  // namespace

void SetStandInControlInput(const UserControlInput* input)
{
    gStandInInput = input;
}

void BallAttachRefresh(FieldPlayer& player)
{
    (void)player;
}

void ReadUserControlInput(FieldPlayer& player, UserControlInput& input)
{
    (void)player;
    // The whole record is overwritten, so nothing the caller had in it survives.
    input = gStandInInput != nullptr ? *gStandInInput : UserControlInput{};
}

uint8_t ReceiverInputCheck(FieldPlayer& player, const UserControlInput& input)
{
    // Steering runs although the answer is fixed, so a call can still change the player's speed
    // request.
    UserSteering(player, input);
    return 0;
}

void UserSteering(FieldPlayer& player, const UserControlInput& input)
{
    // With a centred stick and the flag set, a requested speed of 5 becomes 0; with the flag
    // clear, or the stick moved, it stays 5.
    if (StickCentred(input) && (player.flags & kPlayerLeftPocketByUser) != 0)
        player.request.speed = 0;
}

bool SpecialMoveTriggers(FieldPlayer& player, const UserControlInput& input)
{
    (void)player;
    (void)input;
    return false;
}

bool BlockShedInputTest(const UserControlInput& input, const BallRecord* ball, FieldPlayer& player)
{
    (void)input;
    (void)ball;
    (void)player;
    return false;
}

void ControllerSwitch(uint8_t controller)
{
    (void)controller;
}

uint8_t PctlSideController(int32_t side)
{
    // Passed through unchanged, so the player-control code must also use 255 for a side without a
    // controller.
    return pending::PlayerControlFirstController(side);
}

bool PctlHomeSideIsCpu()
{
    // The block is tested first, so the lookup runs only when it exists. A first controller of 2
    // then gives false, and 255 gives true.
    return !pending::PlayerControlBlockExists() || PctlSideController(0) == kNoSideController;
}

uint8_t PctlButtonLatch()
{
    return buttonLatch;
}

void SetPctlButtonLatch(uint8_t latch)
{
    buttonLatch = latch;
}

const FormationRecord* PlayCallPlaybookBlock(int32_t side)
{
    (void)side;
    return nullptr;
}

bool PracticeDrillOwnRead()
{
    return false;
}

bool DrillStandStill()
{
    return false;
}

void ControllerHandOver(FieldPlayer& giver, FieldPlayer& receiver)
{
    (void)giver;
    (void)receiver;
}

void AssignControllerToPlayer(FieldPlayer& player, uint8_t controller)
{
    (void)player;
    (void)controller;
}

void FakeCameraClear() {}

int32_t OnlineSetting(int32_t index)
{
    (void)index;
    return 0;
}

int32_t PeerLinkState()
{
    return -1;
}

}  // namespace match
