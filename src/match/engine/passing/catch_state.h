// The catch bank and the catch attempt: the catch moves of the animation data grouped by type, their mirrored
// copies, the 'ctch' state block that keeps the selected bank and the running catch animation's parameters, the
// start of a catch attempt and the defending side's pass step.
#pragma once

#include "anim/layers.h"
#include "anim/tracks.h"

#include <array>
#include <cstdint>
#include <span>

namespace match {

struct FieldPlayer;

/// A catch move as the animation data stores it (60 bytes).
struct CatchMoveRecord {
    uint8_t unused[4];
    uint8_t type;  ///< family 0..10
    uint8_t handCode;
    uint8_t diveFlag;
    uint8_t heightClass;  ///< 1..3
    /// Where the ball meets the hands at the catch moment (forward, across, up), in the frame of the move's start.
    std::array<float, 3> catchOffset;
    /// Forward and across: how far the body travels from the move's start to the catch moment; the reach ratio
    /// stretches this travel, and the hands reach on from it by the rest of the catch offset.
    std::array<float, 2> startOffset;
    float jumpHeight;
    float catchTime;  ///< frames from the start to the catch; the catch plays one key a frame
    int16_t side;     ///< 0 or 1 one-sided, 2 both
    uint16_t pad;
    int32_t turnAngle;
    int32_t tolerance;
    int32_t descentAngle;
    int32_t descentWindow;
    int32_t extraAngle;
};
static_assert(sizeof(CatchMoveRecord) == 60);

/// A bank entry (bit 31 clear) or its mirrored copy (bit 31 set).
using CatchMoveRef = int32_t;
inline constexpr CatchMoveRef kNoCatchMove = 0x7FFFFFFF;
inline constexpr uint32_t kCatchMoveMirrored = 0x80000000u;

inline constexpr int32_t kCatchBank = 67;
inline constexpr int32_t kCatchBankMode21 = 40;
inline constexpr int32_t kCatchModeAlternate = 21;
inline constexpr float kCatchFramesToTicks = 0.9174312f;
inline constexpr float kJumpCatchHeight = 1.159353f;

/// The 'ctch' state block (48 bytes).
struct CatchState {
    int32_t catchMode;
    std::array<int32_t, 10> animParameters;  ///< copied to the catch animation's layer as it starts
    int32_t bankId;                          ///< 67 or 40; 0 before the first selection
};
static_assert(sizeof(CatchState) == 48);

/// Indices of the catch animation parameters.
enum class CatchParam : int32_t {
    StartValue = 0,
    TurnLimit = 1,  ///< the catch time in ticks (float bits): the player turns until it
    MoveLimit = 2,
    TurnStep = 3,
    MoveStepX = 4,
    MoveStepY = 5,
    MoveRef = 6,
    Track = 7,
    SpeedChange = 8,
    TurnTarget = 9,
};

/// A group of the bank: its first entry and count.
struct CatchGroups {
    std::array<uint16_t, 4> first;
    std::array<uint16_t, 4> count;
};

/// An entry of a catch bank: its two animation parameters and its catch move.
struct CatchBankEntry {
    std::array<uint16_t, 2> parameters;
    const CatchMoveRecord* move;
};

/// The entries of a catch bank (67 or 40) as the animation data resolves them; a bank with none is empty.
void SetCatchBankSource(int32_t bankId, std::span<const CatchBankEntry> entries);
/// The reference at a place of the grouped order (groups 0 to 3, each from its first place for its count).
[[nodiscard]] CatchMoveRef CatchGroupedRef(int32_t place);
/// The entry's two animation parameters; zeros for a reference that names none.
[[nodiscard]] std::array<uint16_t, 2> CatchMoveParameters(CatchMoveRef ref);

/// Decodes the catch banks of the animation data (a 16-bit bank count, then per bank its id, entry count and entries
/// of two 16-bit animation parameters and a 60-byte move record, little-endian) and makes them the banks' sources;
/// false, with the banks left empty, when the bytes run short or a record is out of range (type above 10, height
/// class not 1-3, side above 2, a catch time or offset that is not finite).
[[nodiscard]] bool LoadCatchBanks(std::span<const std::byte> bytes);

void RegisterCatchState();
void FreeCatchState();
[[nodiscard]] CatchState* GetCatchState();
void SelectCatchBank(int32_t mode);
void SetCatchBankId(int32_t id);
[[nodiscard]] const CatchGroups& CatchBankGroups();
/// Null for a reference that names no entry.
[[nodiscard]] const CatchMoveRecord* CatchMoveOf(CatchMoveRef ref);
[[nodiscard]] int32_t AnimTypeOf(CatchMoveRef ref);
[[nodiscard]] float CatchTimeTicks(CatchMoveRef ref);
[[nodiscard]] int32_t CatchSideOf(CatchMoveRef ref);
[[nodiscard]] int32_t CatchExtraAngleOf(CatchMoveRef ref);
[[nodiscard]] bool IsCatchHandCode13(CatchMoveRef ref);
[[nodiscard]] bool IsDiveMove(CatchMoveRef ref);
[[nodiscard]] bool IsDiveFamily(CatchMoveRef ref);
[[nodiscard]] bool IsLowBallMove(CatchMoveRef ref);
[[nodiscard]] bool IsStandingCatch(CatchMoveRef ref);
[[nodiscard]] bool HasWideTurn(CatchMoveRef ref);
/// The ball index and move of a command's two operand bytes.
void DecodeAnimOperand(uint8_t byte1, uint8_t byte2, int32_t& ballIndex, CatchMoveRef& ref);
[[nodiscard]] std::array<uint8_t, 2> EncodeAnimOperand(CatchMoveRef ref, int32_t ballIndex);
bool StartCatchAttempt(FieldPlayer& player, CatchMoveRef ref, int32_t ballIndex);
/// Whether the player's current step lets him start a catch now.
[[nodiscard]] bool CatchReady(const FieldPlayer& player);
/// The defending side's pass step, every frame of live play.
void PassDefenseFrame();
/// The catch animation's handler on the players' layers (both catch banks' ids): as it starts, the catch's
/// parameters go to its layer and the move's variant plays; every tick it turns and carries the catcher.
void CatchAnimationCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                            anim::AnimTracks tracks, void* owner, anim::HandlerCode code);
void SettleAfterCatch(FieldPlayer& player);

/// The receiver's catch layer: the layer of his animation layers that plays the selected bank's catch. Its state
/// (3 while the catch is still the animation he plays, 1 once another has taken over and it fades, 0 without a catch
/// layer) tells the officials whether a catch is still being made.
[[nodiscard]] int32_t CatchLayerState(const FieldPlayer& player);
/// Gives the catch layer a state; nothing without a catch layer.
void SetCatchLayerState(FieldPlayer& player, int32_t state);
/// How firmly the receiver holds the ball that his catch is taking in: his catch layer's weight (0 to 1). It rises
/// from 0 as the catch animation fades in and falls back to 0 once the clip hands him over to his next animation,
/// which is when a watched catch at the sideline is ruled on. 0 without a catch layer.
[[nodiscard]] float CatchLayerValue(const FieldPlayer& player);
/// Sets the catch layer's weight where it stands (its ramp goes on from there); nothing without a catch layer.
void SetCatchLayerValue(FieldPlayer& player, float value);

}  // namespace match
