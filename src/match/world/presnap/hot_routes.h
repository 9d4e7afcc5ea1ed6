// Hot routes and defensive audibles: the scripts that a side changes between the call and the snap. 'hrdf' keeps one
// audible script of up to ten commands per defender slot with the man-coverage targets; 'hrte' keeps up to five
// offensive hot routes. Both are applied at the snap; a stored script always ends with opcode 0 and never holds
// more than ten commands.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr int32_t kScriptCommands = 10;
inline constexpr int32_t kDefenderSlots = 11;
inline constexpr int32_t kHotRouteSlots = 5;
inline constexpr int32_t kHotRouteKinds = 11;
inline constexpr uint8_t kNoManTarget = 255;

/// A command as a script stores it: opcode (bit 7 ends a stored assignment), then three operand bytes.
using CommandBytes = std::array<uint8_t, 4>;
using StoredScript = std::array<CommandBytes, kScriptCommands>;

/// The block 'hrdf': 504 bytes.
struct DefensiveAudibles {
    std::array<StoredScript, kDefenderSlots> scripts{};
    std::array<uint8_t, kDefenderSlots> manTargets{};
    uint8_t spare0 = 0;
    uint8_t receiverToAssign = 0;
    std::array<uint8_t, 3> spare1{};
    std::array<int16_t, kDefenderSlots> slotDefenders{};
    uint8_t selectedSlot = 255;
    uint8_t editing = 0;
    std::array<uint8_t, kDefenderSlots> untouched{};
    std::array<uint8_t, kDefenderSlots> manTargetLock{};
    std::array<uint8_t, 2> spare2{};
};
static_assert(sizeof(DefensiveAudibles) == 504);

struct HotRouteEntry {
    StoredScript script{};
    uint32_t player = 0;  ///< entity handle, 0 for a free entry
    int32_t kind = kHotRouteKinds;
};

/// The block 'hrte': 248 bytes.
struct OffensiveHotRoutes {
    std::array<HotRouteEntry, kHotRouteSlots> routes{};
    uint32_t computerRoutes = 0;
    uint32_t userRoutes = 0;
};
static_assert(sizeof(OffensiveHotRoutes) == 248);

bool HotRtModuleStart();
void HotRtModuleStop();

void AudibleBlockInit();
void AudiblesClear();
/// Copies up to ten commands, through the one marked last, and ends the copy with opcode 0.
void AudibleStore(const FieldPlayer& defender, const CommandBytes* script, int32_t length);
[[nodiscard]] const StoredScript* DefenseHotRouteScriptOf(const FieldPlayer& defender);
/// The same script, for the snap to change before it is applied.
[[nodiscard]] StoredScript* DefenseHotRouteScriptOf(FieldPlayer& defender);
[[nodiscard]] const StoredScript* AudibleScriptIfTouched(const FieldPlayer& defender);
void AudiblesApply();
void AudibleEditOn();
void AudibleEditOff();
void AudibleSelect(int32_t slot);
bool AudibleCancel(int32_t slot);
void AudiblesCancelSafeties();
[[nodiscard]] FieldPlayer* AudibleManCoverer(int32_t receiver, int32_t n);
[[nodiscard]] int32_t HotRouteManCount(int32_t receiver);
[[nodiscard]] int32_t HotRouteManRank(int32_t receiver, const FieldPlayer& defender);
/// Whether a blitz follows the defender's earlier audible: with `FollowAudible`, a blitzer (not a tackle) whose
/// audible rushes with a first rush byte of 0 keeps his rush lane and aims at the edge.
enum class BlitzFollow : uint8_t { Ignore, FollowAudible };
/// The audible of a type 0-17 built for the defender, ending with opcode 0; false for another type. Types 16 and 17
/// also make the receiver to assign the defender's man target.
bool HotRouteBuildType(int32_t type, const FieldPlayer& defender, BlitzFollow follow, StoredScript& out);
/// The offense player that the next man-coverage audible covers.
void AudibleSetReceiverToAssign(uint8_t receiver);
/// Fixes the defender's man target so that the coverers of his receiver no longer count him.
void AudibleLockManTarget(const FieldPlayer& defender);
/// True when the defender's audible covers a man; `receiver` is then the offense player of his man target.
bool HotRouteManTarget(const FieldPlayer& defender, FieldPlayer*& receiver);

void HotRouteBlockInit();
void HotRoutesClear();
void HotRouteSet(const FieldPlayer* player, int32_t kind);
[[nodiscard]] const StoredScript* HotRouteOf(const FieldPlayer& player);
[[nodiscard]] bool HotRouteAllowed(const FieldPlayer& player);
void HotRoutesApply();
void HotRoutesComputer();
/// The routes that the computer converted at this snap replace the scripts of their players: the release, then the
/// route he was given, lengthened by the defence's lean.
void HotRoutesComputerApply();
/// How the defence's linebackers and backs near the line stand about the ball: 0 balanced (or bunched in the
/// middle), 1 more of them to the left, 2 more to the right, 3 as many on each side with some to the left.
[[nodiscard]] int32_t DefenseOverloadCode();

}  // namespace match
