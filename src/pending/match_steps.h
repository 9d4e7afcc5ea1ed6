// Stand-ins for what the step handlers and the play engine ask of parts of the match that are not built yet: the
// user's control input and the player-control block (only the computer plays until they exist, so every input
// record is all zeros and no side has a controller), and the online settings (there are no online matches yet).
#pragma once

#include "match/setup/playbook_records.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace match {

struct FieldPlayer;
struct BallRecord;

/// The 108-byte control-input record of a player: the stick as two floats, then button bits in bytes 96 to 107.
struct UserControlInput {
    std::array<uint8_t, 108> bytes{};

    [[nodiscard]] uint8_t Byte(size_t index) const { return bytes[index]; }
    [[nodiscard]] bool Bit(size_t index, uint8_t bit) const { return (bytes[index] >> bit & 1) != 0; }
};

inline constexpr uint8_t kNoSideController = 255;

/// Fills the record from the player's controller; all zeros while no person can steer a player.
void ReadUserControlInput(FieldPlayer& player, UserControlInput& input);
/// A receiver's buttons; with no input nothing starts (0).
uint8_t ReceiverInputCheck(FieldPlayer& player, const UserControlInput& input);
/// Turns the stick into a movement request; with no input it only stops a ball holder in the pocket.
void UserSteering(FieldPlayer& player, const UserControlInput& input);
/// The carrier's special-move buttons; with no input no move is queued.
bool SpecialMoveTriggers(FieldPlayer& player, const UserControlInput& input);
/// The block-shed buttons of a defender; with no input nothing acts.
bool BlockShedInputTest(const UserControlInput& input, const BallRecord* ball, FieldPlayer& player);
/// Moves the user's controller to another player; there are no controllers yet.
void ControllerSwitch(uint8_t controller);
/// The first human controller of a side, kNoSideController when the computer plays it.
[[nodiscard]] uint8_t PctlSideController(int32_t side);
/// The player-control block's button latch: 1 while the action button was up since the last action.
[[nodiscard]] uint8_t PctlButtonLatch();
void SetPctlButtonLatch(uint8_t latch);

/// The mirror byte of a pending engagement animation on the player's layers; the animation interface's tables of
/// engagement entries are not built, so none is mirrored.
[[nodiscard]] uint8_t PendingMoveMirror(const FieldPlayer& player);
/// The blocker's holding risk: whether the rules call a foul with that chance; the rules' blocking fouls are not
/// built, so none is called.
bool BlockPenaltyRoll(FieldPlayer& blocker, float chance);

/// A setting of the online match, and the state of the link to the peer (-1 down); no online matches yet.
[[nodiscard]] int32_t OnlineSetting(int32_t index);
[[nodiscard]] int32_t PeerLinkState();

/// The play-category tests of a playbook block (a fixed list of defensive, and of offensive, play codes), and the
/// block of a side's play as it was called; the play-call blocks are not built, so no play counts as changed.
[[nodiscard]] bool PlayIsDefenseCategory(const FormationRecord* block);
[[nodiscard]] bool PlayIsOffenseCategory(const FormationRecord* block);
[[nodiscard]] const FormationRecord* PlayCallPlaybookBlock(int32_t side);
/// Whether the pair of the player's formation role and natural position is listed in the position table; the
/// table is not loaded, so every pair is listed.
[[nodiscard]] bool PlayerRolePairListed(const FieldPlayer& player);

}  // namespace match

// Until the match flow's situation is built, the engine's tests run against these weak stand-ins: the side on offense
// is 0 and the defence 1. The flow's own definitions take their place as they land.
namespace match {
[[nodiscard]] int32_t ScrimOffenseSide();
[[nodiscard]] int32_t ScrimDefenseSide();
/// The current play's special play code of the playbook; none (0) until the flow reads it.
[[nodiscard]] int32_t PlaybookSpecialPlayCode();
}  // namespace match
