// Lining a side up for its play: every player walks to his spot in the formation, faces the right way, takes his
// stance and, at the snap, receives the assignment script of the play. The scripts are built from the side's set
// record and play record and the assignment commands; this file also answers questions about the play's eligible
// receivers and routes and lines up the special groups (the captains at the coin toss, fixed line-up lists).
#pragma once

#include "match/assign/commands/assign_script.h"
#include "match/setup/playbook_records.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace match {

struct FieldPlayer;

/// The assignment commands that the line-up writes, by opcode.
enum class LineupOp : uint8_t {
    Face = 6,
    Always = 7,
    Stance = 9,
    AfterHold = 11,
    BallHolder = 49,
    SnapDelay = 51,
    CarryToTee = 79,
    QuarterbackSnapper = 83,
    FormationSpot = 86,
    HoldHead = 89,
};
inline constexpr size_t kAudibleNameSlots = 4;
inline constexpr size_t kAudibleNameRoom = 8;
inline constexpr std::string_view kNormalVariant = "Norm";
/// A player this far from his spot (squared) walks to it; closer, he only turns when 30 degrees off.
inline constexpr float kSpotReachSquared = 0.25f;
inline constexpr core::Angle kSpotFacingSlack = 699050;
inline constexpr uint8_t kEndOfLineupList = 31;

/// The names of variants that the audibles pick, in the order they are tried.
struct VariantNameList {
    std::array<std::array<char, kAudibleNameRoom>, kAudibleNameSlots> names{};
    uint8_t count = 0;
};

struct PromotedEntry {
    const AlignmentEntry* entry = nullptr;
    bool swapped = false;
};
/// The eligibility class (EPos) and the line-up role (DPos) of a set entry.
struct EntryRole {
    uint8_t position = 0;
    uint8_t depth = 0;
};
[[nodiscard]] EntryRole EntryPositionAndDepth(const AlignmentEntry& entry);
/// The spot whose play entry a remapped play gives the player of this entry.
[[nodiscard]] uint8_t EntrySpotByte(const AlignmentEntry& entry);
[[nodiscard]] uint8_t EntryFlagByte(const AlignmentEntry& entry);

/// The first listed name that names a variant of the player has that variant swapped with his base entry; when
/// that variant already is his base entry, nothing changes.
PromotedEntry PlanPromoteToFirst(FormationRecord& set, uint8_t player, const VariantNameList& names);
/// What `FindVariantByName` gives when the player has no variant of the name.
inline constexpr int32_t kNoVariantEntry = -1;
/// The variant of that name (case ignored), its index among the player's entries 0-10 (0 his base entry);
/// `kNoVariantEntry` when he has none.
[[nodiscard]] int32_t FindVariantByName(const FormationRecord& set, uint8_t player, std::string_view name);
void SwapVariantWithBase(FormationRecord& set, uint8_t player, int32_t variant);
void SwapPlayersInSet(FormationRecord& set, uint8_t a, uint8_t b);
void SwapPlayListEntries(PlayRecord& play, uint8_t a, uint8_t b);
[[nodiscard]] uint8_t NextReceiverInOrder(const FormationRecord& set, uint8_t player);
[[nodiscard]] uint8_t PreviousReceiverInOrder(const FormationRecord& set, uint8_t player);

[[nodiscard]] std::string_view AudibleName(size_t slot);
void SetAudibleVariantName(size_t slot, std::string_view name);
void SetSecondAudibleName(std::string_view name);
/// The list of audible names that pick the players' variants: slots 1, 0, 2 that are not "Norm", then "Norm".
[[nodiscard]] VariantNameList ActiveVariantNames();
void ResetAudibleNames();
void ReplaceChangedPlayers(FormationRecord& set, int32_t side);

void BuildPreSnapScripts(FormationRecord& set, int32_t side, const VariantNameList& names);
void MoveToFormationSpot(FieldPlayer& player, bool mirror, const AlignmentEntry& entry, bool force);
void AddSnapCommand(FieldPlayer& player);
void AddCenterSnapDelay(int32_t side);
void ReplaceSide(int32_t side, bool force);
void ReplacePlayer(FieldPlayer& player);
void ReplacePlayerIfChanged(FieldPlayer& player, FormationRecord& set, const VariantNameList& names);
void ReplaceChangedSide(FormationRecord& set, int32_t side, const VariantNameList& names);
/// Every player of the side back to his spot; with force each walks there and turns, wherever he stands.
void ReplaceSideWith(FormationRecord& set, int32_t side, const VariantNameList& names, bool force);
/// At the snap: every taking part player's script from his play entry, mirrored with the play.
void HandOutPlayScripts(const FormationRecord& set, const PlayRecord& play, int32_t side);

[[nodiscard]] uint32_t PlayerSpotRole(const FieldPlayer& player);
/// The formation-slot type of a player: the line-up role of his base entry in his side's current formation, which
/// the coverage reads as the receiver's type (3 wide receiver, 4 tight end, 1 and 2 the backs); 0 without one.
[[nodiscard]] uint8_t FormationSlotType(const FieldPlayer& player);
/// The player's assignment for the current play: the live script in phases 3 and 4, else the hot route or audible,
/// else his play entry (at his remap spot when the remap is active). At most the player script's length; a hot
/// route or audible is read from a copy that the next call replaces.
[[nodiscard]] std::span<const AssignmentCommand> PlayerAssignmentForPlay(const FieldPlayer& player);
/// The commands of the player's entry in his side's called play, in every phase: at his remap spot when the remap is
/// active. Empty without a selected play.
[[nodiscard]] std::span<const AssignmentCommand> PlayListEntryCommands(const FieldPlayer& player);
[[nodiscard]] bool PlayerHasCommand(const FieldPlayer& player, uint8_t opcode);
/// The stance animation that the player's entry of the current formation asks for, mirrored with the play (86 and
/// 21 are the down stances); 0 without a formation.
[[nodiscard]] uint16_t PlayEntryStance(const FieldPlayer& player);
[[nodiscard]] uint8_t ReceiverSlotOfPlayer(int32_t side, uint8_t spot);
[[nodiscard]] uint8_t ReceiverSpotAndRoute(const FormationRecord& set, const PlayRecord& play, size_t n, uint8_t& route,
                                           bool mirrored);
[[nodiscard]] uint8_t RouteOfSpot(const FormationRecord& set, const PlayRecord& play, uint8_t spot, bool mirrored);
void SetRouteOfSpot(PlayRecord& play, uint8_t spot, uint8_t route);
[[nodiscard]] uint8_t PlayReceiverSlot(int32_t side, size_t n, uint8_t& route);
/// Writes the read weight of receiver slot n into the side's current pass play; nothing for a run play.
void PlayReceiverSetWeight(int32_t side, size_t n, uint8_t weight);
[[nodiscard]] uint8_t SideRouteOfSpot(int32_t side, uint8_t spot);
void SideSetRouteOfSpot(int32_t side, uint8_t spot, uint8_t route);
[[nodiscard]] FieldPlayer* PrimaryReceiverPlayer();
void SetPrimaryReceiver(uint8_t spot);
[[nodiscard]] bool SideSpotRemapActive(int32_t side);
/// The formation spot index of the named spot in the player's part of the side's formation; -1 when none.
[[nodiscard]] int32_t FormationSpotIndex(int32_t side, uint8_t player, uint8_t spot);

/// The captains at the head of each side's line-up for the coin toss.
void CaptainsLineup();
/// A line-up of (position, depth) pairs per side, ended by position 31.
struct LineupPair {
    uint8_t position = kEndOfLineupList;
    uint8_t depth = 0;
};
void ListLineup(std::span<const LineupPair> side0, std::span<const LineupPair> side1);

}  // namespace match
