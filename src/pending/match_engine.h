// Stand-ins for what the match's interactions read of the animation library and that it does not publish yet: the
// paired-animation catalogue. Until it exists every class is empty, so no pair animation matches and a tackle falls
// back to knocking the carrier down.
#pragma once

#include "match/world/interaction.h"

#include <cstdint>
#include <span>

namespace pending {

/// The entries of a catalogue class for an animation set; empty until the catalogue exists.
[[nodiscard]] std::span<const match::PairAnimEntry> PairAnimClassList(uint16_t set, uint16_t classId);
/// The roles of a variant; empty until the catalogue exists.
[[nodiscard]] std::span<const match::PairAnimRole> PairAnimVariant(uint16_t variantId, uint16_t set);

}  // namespace pending
