// The pre-snap coverage assignment steps: defenders gathered into two lists by coverage kind, safeties marked to
// help, preset targets taken, uncovered receivers given to the outside defenders and the slots improved and fixed.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

struct CoverageItem {
    FieldPlayer* player;  ///< valid for one assignment run
    float x;              ///< formation-spot x
    uint8_t kind;         ///< coverage kind 0..16
    uint8_t zone;         ///< the assignment holds a zone or spy command
};

inline constexpr int32_t kCoverageListSize = 11;
using CoverageList = std::array<CoverageItem, kCoverageListSize>;
using CoverageMarks = std::array<uint8_t, 11>;

void CollectCoverageDefenders(CoverageList& listA, CoverageList& listB, std::array<int32_t, 5>& slotCounts,
                              int32_t& countA, int32_t& countB, bool mirrored);
void MarkHelpSafeties(const std::array<int32_t, 5>& slotCounts, bool mirrored);
void AssignSafetyHelp(CoverageMarks& marks, bool mirrored);
void AssignPresetPrimaryTargets(CoverageMarks& marks);
void AssignPresetSecondaryTargets(CoverageMarks& marks);
[[nodiscard]] bool EnoughCoverers(int32_t countA, const CoverageList& listA, const CoverageMarks& marks, uint8_t& flag);
void OrderOutsideDefenders(CoverageList& listA, int32_t countA);
void AssignFreeReceivers(CoverageList& listA, CoverageMarks& marks, int32_t countA, bool includeSafeties);
void ImproveAssignedSlots(CoverageList& listA, int32_t countA);
void FinalizeAssignedSlots(CoverageList& listA, CoverageMarks& marks, int32_t countA);
void CommitAudibleManTargets(CoverageMarks& marks);
void ImproveSecondSlots(CoverageList& listB, int32_t countB);
[[nodiscard]] uint8_t CoverageKind(const FieldPlayer& defender);
[[nodiscard]] int32_t UncoveredReceiver(int32_t slotIndex, bool strict);
[[nodiscard]] int32_t NextUncoveredReceiver(int32_t after, bool forward, bool strict);
[[nodiscard]] bool CanTakeReceiver(const CoverageList& list, int32_t index, int32_t count, int32_t receiver,
                                   bool strict);
[[nodiscard]] FieldPlayer* SafetyCoveringSlot(int32_t slot, bool mirrored);
[[nodiscard]] bool StrongSideIsPositive();
[[nodiscard]] int32_t FirstUnmarkedOfKind(int32_t count, const CoverageList& list, uint8_t kind,
                                          const CoverageMarks& marks);
[[nodiscard]] int32_t FallbackZoneReceiver(int32_t index, const CoverageList& list, int32_t count);

}  // namespace match
