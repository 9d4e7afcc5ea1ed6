// The players' catches: the catch bank (clip 67) and the bank of the alternate catch mode (clip 40), one variant per
// catch move, the toss catch (clip 37), and the route cut moves of clip 153. Each catch variant's move record (its
// catch and start offsets, catch time, direction and height windows) is measured on the variant's own pose at its
// catch key, so that the ball the record promises really sits between the hands, and so is each toss catch's hand
// offset and catch frame; the cut moves' offsets come from their root motion.
#pragma once

#include "content/anim/clip_template.h"
#include "match/engine/passing/catch_state.h"
#include "match/steps/receiving/routes.h"

#include <cstddef>
#include <vector>

namespace content {

void AddCatchClips(ClipBook& book);

/// A catch move of a bank with the two animation parameters that start it (the clip and its variant).
struct CatchMoveDesc {
    uint16_t clip = 0;
    uint16_t variant = 0;
    match::CatchMoveRecord record{};
};

/// The catch moves of the book's catch clips, measured on their poses; a clip's variants in order.
[[nodiscard]] std::vector<CatchMoveDesc> CatchMovesOf(const ClipBook& book, uint16_t clip);
/// Where the ball sits between the hands on a variant's pose at a key: the midpoint of the two ball bones, in the
/// figure's frame at the clip's start (forward, across to the left, up), yards.
[[nodiscard]] core::Vec3T BallPointAtKey(const ClipVariant& variant, uint32_t key, float* handGap);
/// The catch banks as the match loads them (match::LoadCatchBanks): both banks, each entry with its record.
[[nodiscard]] std::vector<std::byte> WriteCatchBanks(const ClipBook& book);

/// The route cut moves of clip 153 (kinds 1, 2, 7 and 12, both sides), measured on their root motion.
[[nodiscard]] std::vector<match::RouteCutMove> RouteCutMovesOf(const ClipBook& book);
/// The route cut moves as the match loads them (match::LoadRouteCutTable).
[[nodiscard]] std::vector<std::byte> WriteRouteCuts(const ClipBook& book);

}  // namespace content
