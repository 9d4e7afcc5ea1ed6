// The play history's record of each side's calls, and what the computer makes of it: whether its offense mirrors
// a play, how it weighs its candidate plays against the opponent's tendencies, and how its defenders raise their
// coverage ratings against the receivers the offense keeps throwing to. The history itself and its statistics are
// the play information's; these operations act on it.
#pragma once

#include "match/people/field_player.h"
#include "match/setup/playbook_records.h"

#include <cstdint>
#include <span>

namespace match {

struct FieldPlayer;
class PlayHistory;

enum DirectionFlag : uint32_t {
    kPassLeft = 0x2,
    kPassRight = 0x8,
    kRunLeft = 0x80,
    kRunRight = 0x200,
};
inline constexpr uint32_t kDirectionMask = 0x3FE;

/// A candidate of the computer's play choice as the tendencies weigh it.
struct WeighedCandidate {
    int32_t play = 0;
    uint32_t directionFlags = 0;
    uint16_t weight = 0;
    uint8_t playType = 0;
};

/// The play's direction flags, mirrored (2 and 8 swapped, 0x80 to 0x200) when the side's mirror byte is set.
[[nodiscard]] uint32_t MirrorDirectionFlags(uint32_t flags);
/// The snap's step of the play history: the situation noted, then the call recorded.
void PlayHistorySnapStep();
/// The player the offense's play went to told to the play history: the target of its pass as it is thrown, and each
/// new carrier of its ball as he starts to run with it. A defender with the ball is no call of the offense's.
void PlayHistoryNoteCarrier(const FieldPlayer& receiver);
/// Where the offense's play went, told to the play history as the play ends: its newest entry is classified by its
/// class, from the ball spot to the point (the catch, the interception, where the incompletion fell, where a passer
/// ran over the line), so that its runs and passes carry the sides and depths that the tendencies count.
void PlayHistoryTellPlayPoint(float x, float y);
/// A bit of the tendency flags that the play history noted for the offense at the snap (bit 1: its runs to the -x
/// side have worked, bit 3: those to the +x side); false outside a match.
[[nodiscard]] bool PlayHistoryFacingFlag(int32_t bit);
/// The CPU offense's mirror: the chance g of the play's and the side's direction flags, on the direction pair of
/// the play's type (a pass's pass directions, a run's run directions; 0 for any other type).
[[nodiscard]] int32_t CpuMirrorChance(int32_t playType, uint32_t playFlags, uint32_t tendencies, float ballX);
/// The draw (0 to 99) below which the play is mirrored: g, less 15 unless the play lacks the right-hand direction.
[[nodiscard]] int32_t CpuMirrorThreshold(int32_t playType, uint32_t playFlags, uint32_t tendencies, float ballX);
void WeighCandidatePlays(PlayHistory& history, int32_t side, std::span<WeighedCandidate> candidates);
/// Puts back the defender's ratings as the snap found them, undoing what a coverage of the play raised; only for a
/// computer defence above the lowest levels, on a pass.
void RestoreDefenderRatings(PlayHistory& history, FieldPlayer& defender);
/// Raises the defender's coverage ratings by the most any receiver due in the pass zone has been gone back to.
void BoostCoverageByZoneHistory(PlayHistory& history, FieldPlayer& defender, int32_t zone);
void BoostCoverageByReceiverHistory(PlayHistory& history, FieldPlayer& defender, const FieldPlayer& receiver);
/// The coverage boost of a target count: rating 4 (awareness) and, for more, 1, 5 and 2.
void ApplyCoverageBoost(Ratings& ratings, int32_t targets);

}  // namespace match
