// The tests before the snap (is the offense set, is the defense still), the choice of the snap's quality code, the
// commands every player runs once he has lined up, and the snap's in-play event. They read the players' records and
// write only assignment commands, flag bit 4 of offense players in play kind 2, and the one event.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;

/// The ready bit of a player's flag word: settled in his stance.
inline constexpr uint32_t kPlayerReadyFlag = 1u << 18;
/// Set at the huddle, cleared once the stance sets the ready bit.
inline constexpr uint32_t kPlayerHuddledFlag = 1u << 4;
/// A twentieth of the top running speed: an unready player moving upfield faster than this is in motion.
inline constexpr float kUpfieldMotionLimit = 0.0088617895f;
inline constexpr int32_t kSetCameraIndex = 3;

/// The offense is set for the snap.
[[nodiscard]] bool OffenseSet();
/// Every shown offense player is ready; in play kind 2 it marks the first unready one.
[[nodiscard]] bool OffenseAllPlayersSet();
[[nodiscard]] bool OffenseAnyPlayerSet();
/// Every unready defender stands exactly still.
[[nodiscard]] bool DefenseStill();
[[nodiscard]] bool DefenseStillNearBall();
/// 1 a clean snap, 2 to 5 the faults; draws the game stream only on the paths that need it.
[[nodiscard]] int32_t SnapCodeChoose(const FieldPlayer& snapper);
void PlayerQueuePreSnapCommands(FieldPlayer& player);
void SideQueuePreSnapCommands(int32_t side);
void SnapEventPost();

}  // namespace match
