// The positioning moves: short clips that bring a standing or slowing player onto a spot with a heading (a step
// in, a turn and set, a shuffle across), and the table that says which fits. A search answers whether a row's window
// holds the player's way to the spot; the start plays the row's clip, whose handler carries him from where he stood
// onto the spot and round to the heading over the clip's length, so that he stands on it with that heading when the
// clip raises its end event (the animation-done signal), which is what the caller waits for.
#pragma once

#include "core/math/vector.h"

#include <array>
#include <cstdint>
#include <span>

namespace anim {
struct AnimTrackList;
struct AnimTrack;
struct BlendSourceList;
enum class HandlerCode : uint8_t;
}  // namespace anim

namespace match {

struct FieldPlayer;

/// The three searches of the table: while the player moves, the first and then the second short search (the second
/// with whether the spot lies deep, off the line); while he stands, the long one (with his set-pose flag).
enum class PositioningSearch : uint8_t { ShortFirst, ShortDeep, Long };

/// One row of the table: the clip and the link bytes that pick its variant, the searches it serves, and the window
/// of the way to the spot that it covers, measured from where the player stands and the way he faces.
struct PositioningMove {
    uint16_t clip = 0;
    std::array<uint8_t, 4> links{};
    uint8_t searches = 0;      ///< bits by PositioningSearch
    bool needsDeep = false;    ///< serves the deep short search only for a spot off the line
    bool fromSetPose = false;  ///< starts from the set pose: the only rows the long search with the flag takes
    float reachMin = 0;        ///< yards to the spot
    float reachMax = 0;
    float bearing = 0;        ///< degrees of the spot off the facing, to the left
    float bearingWindow = 0;  ///< degrees either side of the bearing; 180 takes any side
    float turnMin = 0;        ///< degrees the heading turns from the facing, to the left
    float turnMax = 0;
};

/// The table's rows in the order the searches try them.
[[nodiscard]] std::span<const PositioningMove> PositioningMoves();
/// The clips that the table's rows play.
[[nodiscard]] std::span<const uint16_t> PositioningMoveClips();

/// Whether a row of the table fits the player's way onto the spot with the heading in that search; the flag is the
/// deep flag of the deep short search and the set-pose flag of the long one. The first row that fits is the move.
[[nodiscard]] bool PositioningMoveFind(const FieldPlayer& player, PositioningSearch search, core::Vec2T spot,
                                       int32_t heading, bool flag, int32_t& move);
/// Starts the move: request mode 0, the row's link bytes, the animation-done signal cleared and the row's clip
/// started with the spot and heading as its target. False, with nothing changed, for a row that is not in the table
/// or a clip that the loaded banks lack, so that the caller goes on walking rather than waiting for an end that
/// never comes.
bool PositioningMoveStart(FieldPlayer& player, int32_t move, core::Vec2T spot, int32_t heading, bool flag);

/// The handler of the positioning clips: it starts the variant that the link bytes pick and, every tick, puts the
/// player the clip's share of the way from where he stood to the target and turns him by the same share.
void PositioningMoveAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                                std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);

}  // namespace match
