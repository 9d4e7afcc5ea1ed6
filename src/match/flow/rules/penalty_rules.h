// The rule book of fouls: the 18 penalty kinds with their yards, their handling and the officials who may call
// them; the enforcement rules that turn a called foul into a new spot, a down kind and the next possession; the
// half-the-distance rule; the choice between two fouls of a play; and the small checks and factors of the calling.
// Calling, keeping, offering and applying the fouls are the penalties' own.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace match {

struct BallRecord;
struct FieldPlayer;

inline constexpr int32_t kPenaltyKinds = 18;
inline constexpr int32_t kNoPenalty = 18;

/// The kinds, by what they are called.
enum class PenaltyKind : int32_t {
    PersonalFoul = 0,
    DelayOfGame = 1,
    Offside = 2,
    Encroachment = 3,
    IncidentalFaceMask = 4,
    FaceMask = 5,
    KickCatchInterference = 6,
    FairCatchInterference = 7,
    FalseStart = 8,
    PassInterference = 9,
    OffensiveHolding = 10,
    IntentionalGrounding = 11,
    UnnecessaryRoughness = 12,
    RunningIntoKicker = 13,
    RoughingKicker = 14,
    UnsportsmanlikeConduct = 15,
    Taunting = 16,
    KickOffOutOfBounds = 17,
};

enum class PenaltyKindFlag : uint32_t {
    MustSee = 0x1,
    DeadBall = 0x2,
    NoChoice = 0x4,
    FlagAtPlayer = 0x8,
    SetsBit2 = 0x10,
    SetsBit2WhenSnapSide = 0x20,
    InterceptionFirst = 0x40,
};
inline constexpr int32_t kPenaltyOfficialShift = 25;
inline constexpr uint32_t kAllOfficials = 0x7Fu << kPenaltyOfficialShift;

/// The enforcement rules of the table.
enum class EnforcementRule : uint8_t {
    FromBase15,
    SnapLine5Replay,
    KickFoul5,
    KickFoul15,
    FoulSpot15BallOver,
    Interference,
    FromBase10,
    LossOfDown,
    RunEnd15FirstDown,
    SnapLine5FirstDownWhenReached,
    SnapLine15FirstDown,
    FromBase15PointsKept,
    KickOffOutOfPlay,
};

struct PenaltyKindEntry {
    int16_t offenseYards;
    int16_t defenseYards;
    uint32_t flags;
    EnforcementRule rule;
};

/// A called (or rolled) foul.
struct PenaltyRecord {
    int32_t kind;
    uint32_t fouler;  ///< entity reference word; its team byte is the fouling side
    uint32_t second;  ///< entity reference word, the player fouled, or none
    float x;
    float y;  ///< the foul spot
    int32_t sequence;
    int32_t phase;
    int32_t possessionChanges;
    uint8_t bit15;
    uint8_t bit16;
    uint8_t byPossession;
    uint8_t spare;
};
static_assert(sizeof(PenaltyRecord) == 36);

struct EnforcementInput {
    float snapLine;
    float deadBallY;
    float foulY;
    float lineToGain;
    int32_t phase;
    int32_t down;
    int32_t changes;
    int32_t sequence;
    uint8_t foulingSide;
    uint8_t byPossession;  ///< 1 moves the ball toward -y
    uint8_t bit15;
    uint8_t bit16;
    int8_t points;  ///< 6, 3, -2 or 0
};

enum class EnforcementKind : int32_t { DownCounts = 0, Replay = 1, FirstDown = 2, KickFollows = 3 };

struct EnforcementResult {
    float newSpot;
    float newLineToGain;
    float baseSpot;
    float carriedYards;
    EnforcementKind kind;
    int8_t points;
    uint8_t nextSide;
};

[[nodiscard]] const PenaltyKindEntry& PenaltyKindRow(int32_t kind);
/// The enforcement of one foul; false for a kind outside the table.
bool PenaltyEnforceOne(int32_t kind, const EnforcementInput& input, EnforcementResult& result);
/// Half the distance to the goal when the yards would reach past it.
[[nodiscard]] float PenaltyAdvance(float fromY, float yards, bool backward);
void PenaltyBaseSpot(const EnforcementInput& input, EnforcementResult& result);
/// 0 none, 1 enforce the first record, 2 offsetting.
enum class PenaltyDecision : int32_t { None = 0, EnforceFirst = 1, Offsetting = 2 };
/// 1 with the decision for a single foul; -1 otherwise, with the decision of the double-foul rule (two fouls of one
/// side of 5 and 15 yards enforce the 15-yard one, which is put first).
[[nodiscard]] int32_t PenaltyChoose(std::span<PenaltyRecord> records, PenaltyDecision& decision);

[[nodiscard]] float FoulRateByStepType(int32_t stepType);
[[nodiscard]] float FoulAngleFactor(const FieldPlayer& player, const FieldPlayer& other, float rate);
[[nodiscard]] bool InterferenceGate(const BallRecord& ball, const FieldPlayer& receiver);
[[nodiscard]] bool InterferenceZoneGate(const FieldPlayer& receiver, const FieldPlayer& defender, float targetX,
                                        float targetY);
[[nodiscard]] bool FindDefenderOffside(FieldPlayer** out);
void OnlineDelayCount();
void OnlineDelayReset();
void OnlineDelayRunReset();

}  // namespace match
