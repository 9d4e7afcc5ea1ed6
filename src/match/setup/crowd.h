// The crowd's level (0-100 in a match, 255 when none is set) and the handler that gives two animation sets their
// endless variety: each time one of their animations starts, a random member of its variant list plays.
#pragma once

#include "franchise/data/db.h"

#include <cstdint>
#include <span>

namespace anim {
struct AnimTrackList;
struct AnimTrack;
struct BlendSourceList;
enum class HandlerCode : uint8_t;
}  // namespace anim

namespace match {

inline constexpr uint8_t kNoCrowdLevel = 255;

void CrowdLevelRandom();
void CrowdLevelClear();
/// The level of the match being played, from the game mode, and in a season from the week, the two teams' records,
/// streaks and rivalry, the weather and the home team's fan base; 35 to 100. The level stays as it was when a table
/// cannot be read, and the first failure is returned.
[[nodiscard]] franchise::DbResult CrowdLevelCompute();
[[nodiscard]] uint8_t CrowdLevel();
/// The fan-base term of a home team id.
[[nodiscard]] float CrowdFanBaseTerm(int32_t homeTeam);

/// The animation sets whose animations play a random member of their variant list each time they come round.
inline constexpr uint16_t kVariedAnimSetA = 0;
inline constexpr uint16_t kVariedAnimSetB = 12;

/// Registers the random-variant handler for the two varied animation sets; CrowdAnimStop takes it away again.
void CrowdAnimStart();
void CrowdAnimStop();
/// For the codes of a start (queued or due), starts a member of the variant list drawn from the scene stream on the
/// tracks at full weight; an empty list or any other code starts nothing.
void RandomVariantHandler(anim::BlendSourceList& variants, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);

}  // namespace match
