// Player motivation: -50 to +50 per player, sorted by player id in 'motg', added to the game ratings for each play,
// changed by talks from the sideline and decaying play by play.
#pragma once

#include <array>
#include <cstdint>

namespace match {

class StaffCharacter;

struct MotivationRecord {
    int8_t motivation;  ///< -50..50
    uint8_t pad0;
    int16_t playerId;
    uint8_t poise;  ///< 0..99 as stored
    uint8_t teamSlot;
    uint8_t position;
    uint8_t pad1;
};
static_assert(sizeof(MotivationRecord) == 8);

inline constexpr int32_t kMotivationRecordCount = 110;
inline constexpr int8_t kMotivationLimit = 50;

struct MotivationState {
    uint16_t count;
    uint16_t spare;
    uint8_t pad[4];
    std::array<MotivationRecord, kMotivationRecordCount> records;
};

/// Talks: 0 and 1 from the user's voice commands, 2 and 3 from the computer.
enum class TalkKind : int32_t { UserStrong = 0, UserMild = 1, CpuStrong = 2, CpuMild = 3 };

void RegisterMotivationState();
void LoadMotivation(MotivationState& state);
[[nodiscard]] MotivationState* GetMotivationState();
[[nodiscard]] MotivationRecord* FindMotivation(int32_t pgid);
[[nodiscard]] int8_t MotivationOf(int32_t pgid);
void ApplyMotivationToSide(int32_t side);
void ApplyMotivation();
/// The change made by a talk of the skivor (null: one who rates nobody) to the player.
int32_t AdjustMotivation(int32_t pgid, TalkKind kind, StaffCharacter* skivor);
/// How the staff member of that overall index rates the player: the rating a talk of his works with, his rating of
/// the player's position group averaged with his motivation rating (halved instead for the owner and the other
/// unrated roles). 0 for a staff member or a player the match does not know.
[[nodiscard]] int32_t PlayerRatingForStaff(int32_t staff, int32_t pgid);
/// A computer side's talk after a play (or a major event): its head skivor, when it has one, talks to the calm
/// players of one group.
void MotivationEvent(int32_t team, bool majorEvent);
void DecayMotivation(int32_t sideInPossession);
[[nodiscard]] int32_t TalkMultiplier(TalkKind kind);

}  // namespace match
