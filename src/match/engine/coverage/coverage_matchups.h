// The coverage matchup area, the head of the play information block: preset matchups from the database, the receiver
// slots sorted across the field, the primary and secondary man targets, the assigned slots of the defenders and the
// help defenders, with the queries that the coverage steps make of them. Player indices; 255 for none.
#pragma once

#include "tdb/result.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr uint8_t kNoPlayerIndex = 255;
inline constexpr int32_t kNoPresetPgid = 0x7FFF;
inline constexpr int32_t kPresetMatchupCount = 16;

/// Assigned-slot codes besides the receiver slots 1..5.
inline constexpr uint8_t kSlotNoManCoverage = 0;
inline constexpr uint8_t kSlotZoneLinemen = 253;
inline constexpr uint8_t kSlotZoneLinebackers = 254;
inline constexpr uint8_t kSlotUnset = 255;

struct PresetMatchup {
    int32_t word0;
    int32_t defenderPgid;  ///< 0x7FFF ends the list
    int32_t matchedPgid;
    uint8_t priority;
    uint8_t active;
    uint8_t pad[2];
};
static_assert(sizeof(PresetMatchup) == 16);

/// Receiver picks by position across the field.
enum class ReceiverPick : int32_t {
    LargestX = 0,
    SecondX = 1,
    ThirdX = 2,
    BackLargestX = 3,
    BackSmallestX = 4,
    ThirdSmallestX = 5,
    SecondSmallestX = 6,
    SmallestX = 7,
};

struct CoverageMatchups {
    std::array<PresetMatchup, kPresetMatchupCount> presets;
    std::array<uint8_t, 5> receiverSlots;  ///< receiver slots 1..5 at positions 0..4
    uint8_t pad0[3];
    std::array<uint8_t, 5> resortedSlots;
    uint8_t pad1[3];
    std::array<uint8_t, 11> primaryTarget;
    uint8_t pad2;
    std::array<uint8_t, 11> secondaryTarget;
    uint8_t pad3;
    std::array<uint8_t, 8> picks;
    std::array<uint8_t, 11> assignedSlot;
    uint8_t pad4;
    std::array<uint8_t, 11> secondAssignedSlot;
    uint8_t pad5;
    std::array<uint8_t, 8> helpDefender;
    int16_t value30;
    int16_t resortCountdown;  ///< 150 when sorted; negative once done
    uint8_t switchDefender;
    uint8_t assignmentMade;
    uint8_t picksMade;
    uint8_t safetyHelp;
    uint8_t toggleA;
    uint8_t toggleB;
    uint8_t pad6[2];
};
// Restores and the block's compare read the head by this layout.
static_assert(sizeof(CoverageMatchups) == 348 && offsetof(CoverageMatchups, toggleA) == 344 &&
              offsetof(CoverageMatchups, toggleB) == 345);

/// Sets the area up as the play information block registers: every assignment unset, the first man-target gate open
/// and the second shut. Nothing while there is no such block.
void CoverageMatchupsStart();
/// The area of the current play; null while none is registered.
[[nodiscard]] CoverageMatchups* GetCoverageMatchups();

/// Reads the defending side's matchups in force; false, with the entries left empty, when there is no area or the
/// read failed (the first failure is kept for the match's report).
[[nodiscard]] bool LoadPresetMatchups();
[[nodiscard]] tdb::DbResult PresetMatchupsLoadFailure();
void PresetMatchupsLoadClear();
[[nodiscard]] FieldPlayer* PresetMatchAllows(FieldPlayer* receiver, const FieldPlayer& defender);
[[nodiscard]] FieldPlayer* PresetMatchReceiver(const FieldPlayer& defender, FieldPlayer* fallback);
bool PresetMatchDefender(const FieldPlayer& player, FieldPlayer** defender);
bool BestPresetMatch(const FieldPlayer& player, FieldPlayer** partner);
/// The entity handle word of the defence player with that id; 0 when none.
[[nodiscard]] uint32_t DefensePlayerByPgid(int32_t pgid);
void SortReceiversByX();
void TickReceiverResort();
void ComputeReceiverPicks();
void SetPrimaryManTarget(const FieldPlayer& defender, const FieldPlayer* receiver);
void SetSecondaryManTarget(const FieldPlayer& defender, const FieldPlayer* receiver);
[[nodiscard]] FieldPlayer* DefenderWithPrimaryTarget(const FieldPlayer& receiver);
[[nodiscard]] FieldPlayer* DefenderWithSecondaryTarget(const FieldPlayer& receiver);
/// 1..5, 0 when he holds no slot.
[[nodiscard]] int32_t ReceiverSlotOf(const FieldPlayer& receiver);
/// The receiver of the defender's man-coverage slot. Before the assignment is made the slot is the byte after the
/// opcode of a script's first command: his own, or the one given (a defensive hot route that he is to take up).
[[nodiscard]] FieldPlayer* ManCoverageReceiver(const FieldPlayer& defender,
                                               const std::array<uint8_t, 4>* firstCommand = nullptr);
[[nodiscard]] FieldPlayer* DefenderCoveringReceiver(const FieldPlayer& receiver);
[[nodiscard]] bool IsHelpDefender(const FieldPlayer& defender);
int32_t CountDefendersCovering(const FieldPlayer* receiver, FieldPlayer** first);
/// The defenders of the side without the ball who are in man coverage (command 22) on the player right now, by
/// the receiver number of their current command; the first of them goes to first (cleared first) when given.
int32_t SafetyHelpCount(const FieldPlayer& player, FieldPlayer** first);
void ResetCoverageAssignments();
void ToggleCoverageFlags();
[[nodiscard]] uint8_t CoverageToggleA();
bool DispatchSwitchCommands(FieldPlayer& playerA, FieldPlayer& playerB);
[[nodiscard]] bool SameSideOfBall(const FieldPlayer& a, const FieldPlayer& b, bool useSpot);
[[nodiscard]] FieldPlayer* FirstManTarget(const FieldPlayer& defender);
[[nodiscard]] FieldPlayer* SecondManTarget(const FieldPlayer& defender);
[[nodiscard]] FieldPlayer* NearestDefenderAssignedTo(const FieldPlayer& receiver);
/// The receiver of that number (1..5, numbered from the +x sideline across): from the slots sorted across the field,
/// or the pass targets' order before they are sorted; null for another number.
[[nodiscard]] FieldPlayer* ReceiverNumbered(int32_t number);
/// Whether the pre-snap assignment has filled the defenders' man numbers.
[[nodiscard]] bool ManTablesValid();
/// While one lives the man tables read as not valid, and the flag is put back as it was when it ends: a man-coverage
/// command started under it covers the receiver that its own byte names, not the defender's man number.
class ManTablesHeldInvalid {
public:
    ManTablesHeldInvalid();
    ~ManTablesHeldInvalid();
    ManTablesHeldInvalid(const ManTablesHeldInvalid&) = delete;
    ManTablesHeldInvalid& operator=(const ManTablesHeldInvalid&) = delete;

private:
    uint8_t kept_ = 0;
};
/// The defender's man number: a receiver slot 1..5, 0 for no man, 253 a rush, 254 a spy, 255 none.
[[nodiscard]] uint8_t ManNumberOf(const FieldPlayer& defender);

}  // namespace match
