// The records that a play and a formation are read into from a playbook database: the formation with its named
// variants and the alignment of each of the eleven positions in each variant, and the play with its type data,
// pre-snap motion choices and each player's assignment list. The match playbooks block holds them for each side,
// so they are trivially copyable and of fixed size; every count they carry is bounded by its array.
#pragma once

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace match {

inline constexpr size_t kFormationVariants = 13;
inline constexpr size_t kAlignmentVariants = 11;
inline constexpr size_t kFormationPositions = 11;
inline constexpr size_t kVariantNameRoom = 7;
inline constexpr size_t kPlaybookNameRoom = 32;
inline constexpr size_t kPlayNameRoom = 26;
inline constexpr size_t kPlayListCommands = 10;
inline constexpr size_t kReceiverSlots = 5;
inline constexpr size_t kMotionChoices = 5;
inline constexpr uint16_t kNoAlignmentVariant = 0x7FFF;
inline constexpr uint8_t kNoReceiverSpot = 255;
/// A named variant of a set: its SGF_ id, whether it is the default, and its name.
struct FormationVariant {
    uint16_t id = 0;
    uint8_t isDefault = 0;
    std::array<char, kVariantNameRoom> name{};
};

/// One position's alignment in one variant of a set.
struct AlignmentEntry {
    float x = 0;  ///< spot offset from the ball (x___, y___)
    float y = 0;
    float mirroredX = 0;  ///< the second spot (fx__, fy__), used by a mirrored play
    float mirroredY = 0;
    core::Angle facing = 0;  ///< from dir_, in 1/256 of a turn
    core::Angle mirroredFacing = 0;
    uint16_t group = 0;  ///< SGT_
    uint16_t variantId = kNoAlignmentVariant;
    uint16_t setPosition = 0;  ///< SETP id
    uint16_t spotFlags = 0;    ///< SF__
    uint8_t position = 0;      ///< EPos: the eligibility class (1 wide out, 2 tight end, 3 back, 4 passer)
    uint8_t depth = 0;         ///< DPos: the line-up role (PositionCode)
    uint8_t position2 = 0;     ///< the second EPos and DPos, which loading sets to the same values
    uint8_t depth2 = 0;
    uint8_t spot = 0;          ///< the formation spot: the position's slot (poso)
    uint8_t mirroredSpot = 0;  ///< the spot the player of a mirrored play takes
    uint8_t order = 0;         ///< tabo: the receivers' order number 1-11
    uint8_t stanceAnim = 0;
    uint8_t secondStanceAnim = 0;
    uint8_t stanceSecond = 0;
    uint8_t flags = 0;  ///< flas
};

struct FormationRecord {
    std::array<FormationVariant, kFormationVariants> variants{};
    /// grid[variant][position]; variant 0 is the base alignment.
    std::array<std::array<AlignmentEntry, kFormationPositions>, kAlignmentVariants> grid{};
    int32_t formationId = 0;  ///< PBST
    int32_t setId = 0;        ///< SETL
    uint16_t form = 0;        ///< FORM
    int32_t setType = 0;      ///< SETT
    uint32_t setFlags = 0;    ///< SLF_; bit 0 allows mirroring
    uint16_t variantCount = 0;
    uint16_t motion = 0;          ///< MOTN
    uint8_t setPositionByte = 0;  ///< poso of the set
    uint8_t zero = 0;
    std::array<char, kPlaybookNameRoom> name{};
    int32_t familyId = 0;  ///< PBFM
    uint8_t offense = 0;   ///< the family's FTYP is 1-3
    std::array<char, kPlaybookNameRoom> familyName{};
};
static_assert(std::is_trivially_copyable_v<FormationRecord>);

/// A player's assignment list in a play and the word of his PLYS row.
struct PlayerPlayEntry {
    std::array<AssignmentCommand, kPlayListCommands> commands{};
    uint32_t role = 0;  ///< PLRR
};
static_assert(sizeof(PlayerPlayEntry) == 44);

struct PlayRecord {
    /// Pass plays: five (receiver spot, read weight) pairs, four bytes apart. Run plays: the run hole in byte 0.
    std::array<uint8_t, 20> typeData{};
    /// Five (player slot, percentage, direction) choices of pre-snap motion; zeros without a PLCM row.
    std::array<std::array<uint8_t, 3>, kMotionChoices> motionChoices{};
    uint8_t primaryReceiver = kNoReceiverSpot;
    std::array<uint8_t, 4> spare{};
    std::array<PlayerPlayEntry, kFormationPositions> players{};
    int32_t typeCode = 0;  ///< PLYT
    int32_t designId = 0;  ///< PLYL
    int32_t playId = 0;    ///< PBPL
    int32_t order = 0;     ///< ord_
    /// SITT: the play's special code, which the passer reads: 8 and 36 a trick play that must reach the line to
    /// gain (a fake field goal, a fake punt), 21 the throw into the end zone; 0 an ordinary play.
    uint16_t specialCode = 0;
    uint32_t flags = 0;            ///< PLF_; bit 0 allows mirroring
    uint32_t listFlags = 0;        ///< Flag of the PBPL row
    uint8_t verticalPosition = 0;  ///< vpos
    uint8_t hasMotion = 0;         ///< motn
    std::array<char, kPlayNameRoom> name{};

    [[nodiscard]] uint8_t ReceiverSpot(size_t n) const { return typeData[n * 4]; }
    [[nodiscard]] uint8_t ReceiverWeight(size_t n) const { return typeData[n * 4 + 1]; }
    [[nodiscard]] uint8_t RunHole() const { return typeData[0]; }
};
static_assert(std::is_trivially_copyable_v<PlayRecord>);

/// The player's entry of a play record; the first one for an index past the eleventh.
[[nodiscard]] inline const PlayerPlayEntry& PlayListEntry(const PlayRecord& play, size_t player)
{
    return play.players[player < kFormationPositions ? player : 0];
}

/// A candidate of the computer's choice of play.
struct CandidatePlay {
    int32_t playId = 0;      ///< PBPL
    uint16_t flags = 0;      ///< PLF_
    uint16_t listFlags = 0;  ///< Flag
    uint16_t weight = 0;     ///< prct
    uint16_t typeCode = 0;   ///< PLYT
};
inline constexpr size_t kMaxCandidatePlays = 225;

/// Where a play lies in its book: 0-based orders of its family, formation and play, and the family's kind.
struct PlayLocation {
    int32_t family = 0;
    int32_t formation = 0;
    int32_t play = 0;
    int32_t kind = 0;  ///< FTYP
};

/// A family's audible formation: kind, family and formation orders (1-based as stored), set id, valid.
struct AudibleFormation {
    int32_t kind = 0;
    int32_t familyOrder = 0;
    int32_t formationOrder = 0;
    int32_t setId = 0;
    uint8_t valid = 0;
};

}  // namespace match
