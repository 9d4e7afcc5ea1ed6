// The office lock, which lets one office action run at a time where two linked players share a franchise: an
// action takes it before it changes anything and gives it back when it is done, and an action that finds it taken
// waits for its turn. The game message that carries a take from one player to the other is here too; it is applied
// at once while no link is up, so that a single player's actions go through the same lock. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace franchise {

/// True when the lock was free and is now taken; false, changing nothing, when it is taken already.
[[nodiscard]] bool OfficeLockTake();
/// Frees the lock; nothing when it is free.
void OfficeLockRelease();
[[nodiscard]] bool OfficeLockTaken();

/// The game message that takes the office lock. It is encoded as a 32-bit little-endian header (its kind in the low
/// byte, the sender in the next two bits, its length in 16-bit words beyond the header above them) followed by a
/// payload of 48 bytes, which the lock leaves zero.
class OfficeLockMessage {
public:
    static constexpr uint32_t kKind = 4;
    static constexpr size_t kPayloadSize = 48;
    static constexpr size_t kEncodedSize = sizeof(uint32_t) + kPayloadSize;

    OfficeLockMessage();

    [[nodiscard]] uint32_t Header() const { return header_; }
    [[nodiscard]] std::span<const uint8_t> Payload() const { return payload_; }
    [[nodiscard]] std::array<uint8_t, kEncodedSize> Encode() const;
    /// The message in bytes from the other player; nothing for bytes of another length, kind or stated size.
    [[nodiscard]] static std::optional<OfficeLockMessage> Decode(std::span<const uint8_t> bytes);

    /// Takes the lock when it is free; false when it is taken.
    [[nodiscard]] bool Apply();
    /// The action that the message let in is over: a successful one gives the lock back.
    void Complete(bool succeeded);
    /// Applies the message at once while no link to another player is up (its answer is Apply's); otherwise hands it
    /// to the link for the other player to apply, false when the link does not take it.
    [[nodiscard]] bool Send();

private:
    uint32_t header_ = 0;
    std::array<uint8_t, kPayloadSize> payload_{};
};

}  // namespace franchise
