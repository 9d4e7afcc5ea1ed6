// Stand-ins for what the step handlers and the play engine ask of parts of the match that are not built yet: the
// user's control input and the player-control block (only the computer plays until they exist, so every input
// record is all zeros and no side has a controller), the practice drills, the user's play calling, the drawn
// figures and the game camera's shots, and the online settings (there are no online matches yet).
#pragma once

#include "match/setup/playbook_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace match {

struct FieldPlayer;
struct BallRecord;

/// The 108-byte control-input record of a player: the stick as two floats, then button bits in bytes 96 to 107.
struct UserControlInput {
    std::array<uint8_t, 108> bytes{};

    [[nodiscard]] uint8_t Byte(size_t index) const { return bytes[index]; }
    [[nodiscard]] bool Bit(size_t index, uint8_t bit) const { return (bytes[index] >> bit & 1) != 0; }
    /// The float at a byte offset: the stick at 0 and 4, the buttons' pressures from 72.
    [[nodiscard]] float Float(size_t offset) const
    {
        float value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
};

inline constexpr uint8_t kNoSideController = 255;

/// Fills the record from the player's controller; all zeros while no person can steer a player.
void ReadUserControlInput(FieldPlayer& player, UserControlInput& input);
/// Until the controllers exist, the record every read answers (null: all zeros), so that a move's handling of a
/// held or pressed button can be driven.
void SetStandInControlInput(const UserControlInput* input);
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
/// Whether the home side (side 0) is the computer's: while the player-control block is missing, or side 0 has no
/// controller. A linked match, which is not built, would answer whether this machine plays side 1.
[[nodiscard]] bool PctlHomeSideIsCpu();
/// The player-control block's button latch: 1 while the action button was up since the last action.
[[nodiscard]] uint8_t PctlButtonLatch();
void SetPctlButtonLatch(uint8_t latch);

/// Whether the practice drill in progress reads the defence for its receivers itself; there are no drills yet.
[[nodiscard]] bool PracticeDrillOwnRead();

/// Whether the practice drill in progress asks its blockers to stand still; there are no drills yet, so none does.
[[nodiscard]] bool DrillStandStill();
/// Keeps the catcher's ball attachment of his drawn figure alive as the catch nears; the match's figures are not
/// drawn yet, so there is no attachment to keep.
void BallAttachRefresh(FieldPlayer& player);
/// The hand-over of a person's controller from the giver to the receiver of the ball; until the controllers are
/// built no controller moves.
void ControllerHandOver(FieldPlayer& giver, FieldPlayer& receiver);
/// Moves a controller to the player, freeing its old player; until the controllers are built no controller moves.
void AssignControllerToPlayer(FieldPlayer& player, uint8_t controller);
/// Clears the fake state that the game camera's shots keep while a play-action fake or a toss back plays out; the
/// shots are not built yet and the camera keeps no such state, so there is nothing to clear.
void FakeCameraClear();

/// A setting of the online match, and the state of the link to the peer (-1 down); no online matches yet.
[[nodiscard]] int32_t OnlineSetting(int32_t index);
[[nodiscard]] int32_t PeerLinkState();

/// The block of a side's play as its play-call screen called it, which the user's play calling keeps; until that is
/// written no side has one, so no play counts as changed.
[[nodiscard]] const FormationRecord* PlayCallPlaybookBlock(int32_t side);

}  // namespace match
