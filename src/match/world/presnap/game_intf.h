// The game interface's pass mode: the one flag byte of the block 'gint' by which the user's passer holds the pass
// buttons, and the receiver that each pass button names. Pass mode goes on as a user's pass play starts (forced, in a
// linked match, so that a receiver is chosen only where the caller allows it), ends at the throw, the sack or the
// end of the play, and a pass mode that ends during the live play is latched until the next play clears the latch.
// The block lives in the match's arena and comes back with every snapshot.
#pragma once

#include <cstdint>

namespace core {
struct StateBlock;
}

namespace match {

/// The bits of the flag byte.
enum GameIntfBit : uint8_t {
    kPassModeOn = 1 << 0,
    kPassModeLatched = 1 << 1,  ///< pass mode was on when it ended during the live play
    kPassModeForced = 1 << 2,
    kPassModeSpare = 1 << 3,  ///< cleared with the pass mode
};

/// The 'gint' block.
struct GameIntfBlock {
    uint8_t flags;
    uint8_t spare[3];
};

/// No receiver for a button.
inline constexpr uint8_t kNoButtonReceiver = 255;
inline constexpr int32_t kPassButtons = 5;

/// Registers 'gint', zeroed; null when the match's group has no room.
core::StateBlock* GameIntfRegister();
/// Forgets the block as the match's arena goes.
void GameIntfRelease();
/// Pass mode on; forced as well when asked, and always in a linked match whose side 0 has every pad mapped, outside
/// the line-up.
void GameIntfPassModeSet(bool forced);
/// Pass mode off, latched when it was on during the live play.
void GameIntfPassModeEnd();
[[nodiscard]] bool GameIntfPassModeOn();
[[nodiscard]] bool GameIntfPassModeForced();
[[nodiscard]] bool GameIntfPassModeLatched();
void GameIntfClearLatch();
/// The player index (0 to 10) of the offense that pass button 0 to 4 names, or kNoButtonReceiver: the play's own
/// receiver for the button, else on the line-up or a play-action or screen play the default one; a forced pass mode
/// names nobody unless `allowWhenForced`.
[[nodiscard]] uint8_t GameIntfReceiverForButton(int32_t button, bool allowWhenForced);
/// The default receivers' player index for a button, and the button of a default receiver (kPassButtons for none).
[[nodiscard]] uint8_t DefaultReceiverForButton(int32_t button);
[[nodiscard]] int32_t ButtonForDefaultReceiver(uint8_t playerIndex);

}  // namespace match
