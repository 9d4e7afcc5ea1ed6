// Engagement starts, shed decisions and the engaged pairs: the steps of the frame update that start two-player
// interactions between blockers and defenders, decide when a defender beats his man, and let locked pairs break or
// change their engagement.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace match {

struct FieldPlayer;
enum class RamholdState : int32_t;

/// The interaction kinds an engagement start tries, in order.
struct EngagementKinds {
    std::array<int32_t, 3> kinds{};
    size_t count = 0;
    void Add(int32_t kind)
    {
        if (count < kinds.size())
            kinds[count++] = kind;
    }
};

void DecideBlockSheds();
/// The pass-protection engagement starts.
void StartBlockEngagements();
/// The kinds a pass-protection start tries once the pair's contest has run (big-hit state of the pair, and whether
/// the defender still comes straight at the blocker).
[[nodiscard]] EngagementKinds PassProtectionKinds(FieldPlayer& blocker, FieldPlayer& defender, RamholdState hit,
                                                  bool second);
/// The drive engagement starts, for every offensive player (null) or one; true when an interaction started.
bool StartDriveEngagements(FieldPlayer* player);
void UpdateEngagedBlocks();
/// A locked pair tries to break apart or change its engagement.
bool TryBreakEngagement(FieldPlayer& defender, FieldPlayer& blocker);
/// Whether a break is tried this time.
[[nodiscard]] bool BreakRoll(const FieldPlayer& blocker, const FieldPlayer& defender);
/// Starts the first outcome move of the pair's list that can start.
bool StartOutcomeMove(float force, FieldPlayer& defender, FieldPlayer& blocker);
[[nodiscard]] bool DriveEligible(const FieldPlayer* player);
/// Offensive players on pass block (31) or engaged.
[[nodiscard]] int32_t CountStayInPassBlockers();
/// 0, 1 or 2: the side of the run hole for the player.
[[nodiscard]] int32_t RunHoleSide(const FieldPlayer& player);
/// The finishing move after the play.
bool TryBlockFinish(FieldPlayer& player);
/// Pairs two players and tries to start a drive engagement at once.
bool ForceDriveEngagement(FieldPlayer& player, FieldPlayer& opponent);

}  // namespace match
