// What a steered player reads of his controller: once a frame every controller slot's values are turned into one
// fixed read (the sticks, a word of input bits and 82 action bits that depend on which button does what in the
// slot's control setting). The reads live in the state block 'assj', so that a replay restores them with the rest
// of the match and the steered players repeat their moves. While a slot's controller has just let go of its player
// the slot reads as zeros. Without the block every read is zeros and nothing is kept.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace core {
struct StateBlock;
}

namespace match {

/// The controller slots that the reads module registers.
inline constexpr int32_t kReadSlots = 19;
inline constexpr int32_t kActionCount = 82;
inline constexpr int32_t kControlSettings = 4;
inline constexpr uint8_t kNoButton = 255;

/// A controller slot's values as the player-control code keeps them, s0 to s48.
using ControllerValues = std::array<float, 49>;

struct ControllerRead {
    uint32_t inputBits = 0;
    std::array<float, 5> stick{};   ///< s8 to s12
    std::array<float, 6> a{};       ///< s35 to s40
    std::array<float, 6> b{};       ///< s42, s41, s43 to s46
    std::array<float, 6> mapped{};  ///< the values that the slot's axis map picks from a and b
    std::array<uint8_t, (kActionCount + 7) / 8> actions{};

    [[nodiscard]] bool Action(int32_t action) const
    {
        return action >= 0 && action < kActionCount && (actions[static_cast<size_t>(action / 8)] >> (action % 8)) & 1;
    }
};

/// Registers the block for that many slots (at most kReadSlots), each in control setting 0; null when there is no
/// state group to hold it or the count is out of range.
[[nodiscard]] core::StateBlock* AssJoyRegister(int32_t count);
/// Forgets the block; it goes with its state group.
void AssJoyUnregister();
[[nodiscard]] bool AssJoyRegistered();

/// The read of one slot's values, by its control setting.
[[nodiscard]] ControllerRead AssJoyBuildRead(int32_t setting, const ControllerValues& values);
/// Reads every slot from its controller (none: all zeros) and ends every slot's let-go.
void AssJoyReadAll(const std::function<std::optional<ControllerValues>(int32_t slot)>& controllerOf);
/// Zeros for a slot that is let go of, or outside the block.
[[nodiscard]] ControllerRead AssJoyGetRead(int32_t slot);
/// The slot's controller has let go of its player: it reads zeros until the next frame's reads.
void AssJoyRelease(int32_t slot);
/// A setting outside 0 to 3 is ignored.
void AssJoySetSetting(int32_t slot, int32_t setting);
/// The slot's 82 action masks and its 8 button numbers (kNoButton for none); empty outside the block.
[[nodiscard]] std::span<const uint32_t> AssJoyActionMasks(int32_t slot);
[[nodiscard]] std::span<const uint8_t> AssJoyButtonMap(int32_t slot);

}  // namespace match
