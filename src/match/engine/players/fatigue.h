// Fatigue in the match: per player a long-term fatigue, a short-term exertion and a strain, raised by exertion
// events, recovered between plays and at breaks, and lowering fourteen game ratings. The records live in 'fatg',
// sorted by player id.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace match {

struct FieldPlayer;

struct FatigueRecord {
    float fatigue;   ///< 0..1 for the match
    float exertion;  ///< 0..1, three times as fast both ways
    float strain;
    float total;
    int16_t playerId;
    uint16_t endurance;  ///< Stamina at his last exertion event; 255 until then
    uint8_t side;
    uint8_t flags;  ///< bit 0 flagged tired
    uint8_t position;
    uint8_t pad;
};
static_assert(sizeof(FatigueRecord) == 24);

inline constexpr int32_t kFatigueRecordCount = 110;
inline constexpr uint8_t kFatigueFlagTired = 0x01;

struct FatigueState {
    uint16_t count;
    uint8_t option;  ///< the fatigue option; 0 off
    uint8_t pad[5];
    std::array<FatigueRecord, kFatigueRecordCount> records;
};

/// Exertion events.
enum class FatigueEvent : int32_t {
    Tackle = 0,
    Juke = 1,
    Spin = 2,
    Move = 3,
    Dive = 4,
    Block = 5,
    Engage = 6,
    ImpactLight = 7,
    ImpactHeavy = 8,
    Sprint = 9,
    Throw = 10,
    Tick = 11,
};

/// Recovery kinds passed by the match flow.
enum class FatigueRecovery : int32_t {
    Unused = 0,
    PlayCall = 1,
    BallInPlay = 2,
    Review = 3,
    QuarterEnd = 4,
    HalfTime = 5,
};

void FatigueRegister();
void LoadFatigueRecords(FatigueState& state);
void FatigueReloadOption();
[[nodiscard]] FatigueState* GetFatigueState();
[[nodiscard]] FatigueRecord* FatigueRecordOf(int32_t playerId);
[[nodiscard]] float FatigueOf(int32_t playerId);
[[nodiscard]] bool IsFlaggedTired(int32_t playerId);
/// Winded: his fatigue record carries the tired mark; a winded player keeps his own after-whistle pose rather than
/// standing up straight. False for a player the match keeps no record of.
[[nodiscard]] bool PlayerIsWinded(const FieldPlayer& player);
[[nodiscard]] bool IsPlayerOnField(int32_t playerId);
/// A player's condition on the day of the match (signed), by which the roster shows his ratings in a match; none
/// outside a match. No rule of the match writes a condition, so every player of a match reads 0, as one without a
/// record does.
[[nodiscard]] std::optional<int32_t> PlayerMatchCondition(int32_t playerId);
void AddPlayerFatigue(FieldPlayer& player, FatigueEvent event);
[[nodiscard]] float FatigueEventAmount(FatigueEvent event, const FieldPlayer& player);
void LowerRatingsForFatigue(FieldPlayer& player, float share);
void ScaleRatingsForFatigue(FieldPlayer& player, const FatigueRecord& record);
[[nodiscard]] float FatigueStrainBump(const FieldPlayer& player, FatigueEvent event);
void FatigueRecoverAll(FatigueRecovery kind);
void RecoverRecord(FatigueRecord& record, float share);

}  // namespace match
