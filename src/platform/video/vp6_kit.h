// The host's VP6 video decoder: made for a picture size, it decodes one frame's payload at a time and holds the
// last picture as three planes, top row first. Movies of this kind come from elsewhere; the game's own are MAD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

/// The planes of the last decoded picture: each row `pitch` bytes after the one above it.
struct Vp6Planes {
    const uint8_t* y = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
    std::ptrdiff_t yPitch = 0;
    std::ptrdiff_t chromaPitch = 0;
};

class Vp6Kit {
public:
    virtual ~Vp6Kit() = default;
    /// False when the host has no VP6 decoder or refuses the size.
    [[nodiscard]] virtual bool Create(uint16_t width, uint16_t height) = 0;
    /// Decodes one frame's payload; false, with the last picture kept, when the payload is refused.
    [[nodiscard]] virtual bool Decode(std::span<const std::byte> payload) = 0;
    [[nodiscard]] virtual Vp6Planes Planes() const = 0;
};

/// The host's decoder.
[[nodiscard]] std::unique_ptr<Vp6Kit> Vp6KitCreate();

}  // namespace platform
