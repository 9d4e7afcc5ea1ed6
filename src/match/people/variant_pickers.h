// Choosing one of an animation's variants for a person: each variant carries four attribute bytes, and a key of four
// bytes says what is wanted. The best pick weighs each matching byte (the first most) and adds a little chance; the
// closest pick weighs the matches alone. Both keep the earlier entry on a tie.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace match {

inline constexpr uint8_t kNoVariant = 255;

struct AnimVariant {
    std::array<uint8_t, 4> attributes{};
};
/// An entry of a variant list: the variant and the word that the list keeps beside it.
struct VariantEntry {
    const AnimVariant* variant = nullptr;
    uint32_t word = 0;
};

/// The best entry for the key: 100, 90, 80 and 70 for the matching bytes 0 to 3, and a draw from 0 to 10 of the game's
/// stream for each entry; kNoVariant for an empty list.
[[nodiscard]] uint8_t PickBestVariant(std::span<const VariantEntry> list, const std::array<uint8_t, 4>& key);
/// The closest entry: 10, 9, 8 and 7 for the matching bytes, no chance; kNoVariant for an empty list.
[[nodiscard]] uint8_t PickClosestVariant(std::span<const VariantEntry> list, const std::array<uint8_t, 4>& key);

}  // namespace match
