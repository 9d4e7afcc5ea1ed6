// What the match knows of the play beyond the situation. The play information block 'pinf' holds the data of the
// play being run (the run hole and its x, the players' sub-records, the eligible receivers and pass zones, two small
// tables per side), which the pre-snap set-up and the play code fill and read. The play history remembers, per side,
// the last 80 plays with what was called and what came of it, so that the computer can tell what works and what the
// opponent likes to call; older plays weigh less. Also here: the words that turn yardage into play-by-play, the
// situation code of the computer's play choice, and the classification of a receiver's route.
#pragma once

#include "match/assign/commands/assign_script.h"
#include "match/engine/coverage/coverage_matchups.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace core {
struct StateBlock;
}

namespace match {

struct FieldPlayer;
struct PlayRecord;

inline constexpr size_t kPlayInfoPlayerBytes = 48;
inline constexpr int32_t kRunHoles = 14;
/// A hole of 14 or more places the run at the ball spot.
inline constexpr int32_t kRunHoleAtSpot = 14;
inline constexpr int32_t kSideHoleItems = 13;

struct SideHoleItem {
    int16_t value;
    int16_t limit;
};

/// The eligible receivers and the pass zones of the play.
struct PassTargetInfo {
    uint8_t count;
    std::array<uint8_t, 5> receivers;
    uint16_t flags;
    // The defence's read of the play, set at its start: the read flag (from the computer's read test, or set for a
    // person's defence), the second read flag that lets a defender keep a stored spot, and the read's value.
    uint8_t readFlag;
    uint8_t readFlag2;
    int32_t passInfoValue;
    std::array<std::array<float, 4>, 16> zones;
    std::array<int16_t, 11> lookAround;  ///< per defender index: ticks before a zone defender may look around again
    std::array<uint8_t, 5> slotFlags;    ///< the route flag of each receiver slot on a pass play
    std::array<float, 5> receiverX;      ///< where the slot receivers stood when the strength was read
    std::array<int32_t, 2> shiftState;   ///< the pre-snap shift call of the linebackers and of the line, 0..4
    int32_t shiftCountdown;              ///< ticks before the computer defence reads the offence again
    uint8_t preSnapActive;
    uint8_t blitzPending;
    uint8_t autoCall;
    uint8_t flipRequest;     ///< 1 asks for the unmirrored defensive formation, 0 for the mirrored one
    uint8_t strengthFollow;  ///< 1 while a computer defence follows the offence's strength
    uint8_t callOutMade;     ///< a linebacker has made the defence's call-out before this snap
    // The pass-coverage call of the play, cleared by the play's set-up: the coverage mode word (1 and 2 the keyed
    // coverages, any other value the play's coverage as written), the lock that keeps every defender where the calls
    // put him, and the man flag that lines every man defender up on his man. Nothing sets them but that clearing, for
    // either kind of defence, so every play is covered as written.
    uint8_t coverageLocked;
    uint8_t coverageManFlag;
    int32_t coverageMode;
    // The computer defence's cached read of the offence: its package and tendency class, taken again once the read
    // is marked dirty (0 in the cached flag).
    uint8_t defenceReadCached;
    int32_t defencePackage;
    int32_t defenceTendency;
};

/// The pass chosen for the play: what the pass action prepares and the release reads when the ball leaves the hand.
struct PassChoice {
    int32_t deviation;  ///< 24-bit angle; the aim distance is multiplied by its cosine
    float aimQuality;
    float releaseQuality;
    float underThrow;
    int16_t touch;   ///< picks the speed inside the speed range; clamped to 5..window
    int16_t window;  ///< the throwing animation's release window, ticks (0..20)
    uint8_t target;  ///< offense player index, 255 none
    uint8_t throwKind;
    uint8_t passType;
    uint8_t pending;  ///< 1 while the throw waits for its release
};

/// A defender's zone assignment as the play's coverage list keeps it, with where he aligned.
inline constexpr size_t kCoverageRecordCommands = 10;
struct CoverageRecord {
    std::array<std::array<uint8_t, 4>, kCoverageRecordCommands> script;
    int32_t length;
    float alignmentX;
    uint8_t deep;
    uint8_t taken;
};

/// The coverage list of the play: one record per defender who holds a zone command, ordered across the field.
struct PlayCoverageList {
    std::array<CoverageRecord, 11> records;
    int32_t count;
};

/// The 'pinf' block. Its head is the coverage matchup area.
struct PlayInfoState {
    CoverageMatchups matchups;
    std::array<std::array<uint8_t, kPlayInfoPlayerBytes>, 11> players;
    PassTargetInfo passTargets;
    std::array<uint8_t, 352> extra;
    std::array<std::array<SideHoleItem, kSideHoleItems>, 2> sideHoles;
    float runHoleX;
    uint8_t runHole;
    uint8_t updateFlag;
    int16_t ticksSinceSnap;  ///< counts the live play's ticks from 0 at the snap; negative while no play is live
    PassChoice passChoice;
    PlayCoverageList coverage;
};

[[nodiscard]] core::StateBlock* PlayInfoInit();
void PlayInfoRelease();
[[nodiscard]] PlayInfoState* GetPlayInfo();
[[nodiscard]] int32_t PlayInfoRunHole();
[[nodiscard]] float PlayInfoRunHoleX();
void PlayInfoSetRunHole(int32_t hole);
void PlayInfoUpdateRunHoleX();
[[nodiscard]] uint8_t* PlayInfoPlayerRecord(int32_t slot);
[[nodiscard]] PassTargetInfo* GetPassTargetInfo();
/// The play's pass choice; null while the block does not exist.
[[nodiscard]] PassChoice* GetPassChoice();
[[nodiscard]] uint8_t* GetPlayInfoExtra();
/// The table of the side out of possession.
[[nodiscard]] SideHoleItem* PlayInfoSideHoles();
void PlayInfoSetFlag();
/// The count stands at this outside a live play.
inline constexpr int16_t kBeforeTheSnap = -1;
/// Ticks since the snap: 0 as the play goes live, then the match's time step a frame, held at the count's top in a
/// play that never ends; negative before the snap and after the play. kBeforeTheSnap while the block does not exist.
[[nodiscard]] int32_t PlayTicksSinceSnap();
/// The play goes live: the count starts from 0.
void PlayTicksStart();
/// A frame of the live play: the count grows by the frame's ticks.
void PlayTicksAdvance(int32_t ticks);
/// The play is over: the count stands before the snap again.
void PlayTicksStop();
/// The x offset from the ball spot of a run hole.
[[nodiscard]] float RunHoleOffset(int32_t hole);

inline constexpr int32_t kHistoryEntries = 80;
inline constexpr uint8_t kNoRouteByte = 255;

/// Classification bits of a play.
enum class PlayBits : uint32_t {
    RunMinusX = 0x2,
    RunMiddle = 0x4,
    RunPlusX = 0x8,
    PassShort = 0x10,
    PassMid = 0x20,
    PassDeep = 0x40,
    PassMinusX = 0x80,
    PassMiddle = 0x100,
    PassPlusX = 0x200,
    RunNearSideline = 0x10000000,
    RunFarSide = 0x20000000,
    RunWithDirection = 0x40000000,
};

/// 1 run, 2 pass, 0 other.
enum class PlayClass : uint8_t { Other = 0, Run = 1, Pass = 2 };

struct PlayHistoryEntry {
    std::array<int32_t, 2> offenseCall;
    std::array<int32_t, 2> defenseCall;
    std::array<int32_t, 2> formationPair;
    uint32_t classification;
    std::array<uint8_t, 5> routeBytes;
    std::array<uint8_t, 2> marks;
    int8_t yards;
    uint8_t resultKind;  ///< 1, 3 and 4 are failed plays with no gain; 0 not yet set
    uint8_t playClass;
    uint8_t down;
    int8_t spot;
};

/// A side's tendencies: kind 1 runs work (or are liked), 2 passes; the bits say where.
struct PlayTendency {
    int32_t kind = 0;
    uint32_t bits = 0;
};

class PlayHistory {
public:
    virtual ~PlayHistory() = default;

    void Reset();
    static void Destroy();
    [[nodiscard]] static uint32_t Classify(PlayClass playClass, float ballX, float ballY, float targetX, float targetY,
                                           int32_t directionFlag);
    void SetClassification(int32_t side, uint32_t bits);
    void SetYards(int32_t side, float gain);
    /// Only once a play.
    void SetResult(int32_t side, uint8_t kind);
    void SetPlayClass(int32_t side, PlayClass playClass);
    [[nodiscard]] PlayTendency Tendencies(int32_t side) const;
    [[nodiscard]] PlayTendency OpponentTendencies() const;
    [[nodiscard]] float CallWeight(int32_t side, int32_t call) const;
    [[nodiscard]] float WeightedKind5(int32_t side) const;
    [[nodiscard]] float RepeatCallPenalty(int32_t side, int32_t defenseCall, int32_t offenseCall) const;
    void RunSideWeights(int32_t side, float& nearSum, float& farSum) const;
    void RunDirectionWeights(int32_t side, float& withSum, float& againstSum) const;
    void CountRepeats();
    /// Keeps the defence's 11 players' in-game ratings (64 bytes and the last 16-bit value) as the play is called.
    void SnapshotDefenders();
    /// The snapshot of defender 0 to 10.
    [[nodiscard]] std::span<const uint8_t, 66> DefenderSnapshot(int32_t index) const;
    void RefreshDefenseSide();
    [[nodiscard]] float CpuAdaptFactor() const;
    [[nodiscard]] float CpuAdaptFactor2() const;
    void Summary(uint8_t& byte, int32_t& value) const;

    // The calls as they are made: noted at the snap, with the pass's target once it is thrown, for the computer's
    // play calling and coverage to read back.

    /// Notes the side in possession, how often it has called its current play, its side value, and its tendencies.
    void RefreshAtSnap();
    /// The play's direction flags (mirrored when the side's mirror byte is set) and, out, its direction class.
    [[nodiscard]] uint32_t DirectionFlags(int32_t side, const PlayRecord& play, PlayClass& directionClass) const;
    /// A new newest entry for the side (the oldest of 80 falls off), with its call and the routes of its receivers.
    void RecordCall(int32_t side, int32_t set, int32_t set2, int32_t play, int32_t play2, int32_t down, int32_t ballY);
    /// The route class of the offense's receiver on that slot, or 255 when he runs no route.
    void RecordReceiverRoute(size_t slot);
    /// The snap's call of the offense and the defense, unless it is a kicking play; then the per-play statistics.
    void RecordSnap();
    /// The player thrown to; on a pass play also his receiver slot.
    void RecordTarget(int32_t side, const FieldPlayer& player);
    /// The tendency flags of the offense that the predicted pass zone shares.
    [[nodiscard]] uint32_t TendencyMatch(int32_t zone) const;
    /// The CPU offense's mirror of its play, by where the ball stands and what it has been calling.
    void DecideCpuMirror(int32_t side);
    /// What the last snap's refresh noted.
    [[nodiscard]] int32_t RefreshedSide() const { return refreshedSide_; }
    [[nodiscard]] float RefreshedPlayFrequency() const { return refreshedFrequency_; }
    [[nodiscard]] float RefreshedSideValue() const { return refreshedSideValue_; }
    [[nodiscard]] PlayTendency RefreshedTendencies() const { return refreshedTendency_; }

    /// The newest entry of a side (the play just called); null without one.
    [[nodiscard]] PlayHistoryEntry* Newest(int32_t side);
    /// Shifts the side's entries one older and returns the new newest, cleared, with its marks and routes unset.
    PlayHistoryEntry& Push(int32_t side);
    [[nodiscard]] std::span<const PlayHistoryEntry> Entries(int32_t side) const;
    [[nodiscard]] uint8_t RepeatCounter(int32_t slot) const { return repeatCounters_[static_cast<size_t>(slot)]; }

    float adaptFactorA = 0;
    float adaptFactorB = 0;

private:
    int32_t refreshedSide_ = 0;
    float refreshedFrequency_ = 0;
    float refreshedSideValue_ = 0;
    PlayTendency refreshedTendency_{};
    int32_t summaryValue_ = 0;
    uint8_t summaryByte_ = 0;
    uint8_t defenseSide_ = 0;
    std::array<uint16_t, 2> counts_{};
    std::array<uint8_t, 5> repeatCounters_{};
    std::array<std::array<uint8_t, 66>, 11> defenders_{};
    std::array<std::array<PlayHistoryEntry, kHistoryEntries>, 2> entries_{};
};

/// Null outside a match.
[[nodiscard]] PlayHistory* GetPlayHistory();
/// Made by the play-tracking module's start.
PlayHistory& CreatePlayHistory();
[[nodiscard]] PlayClass PlayClassOfType(int32_t playType);

[[nodiscard]] std::string FormatYardage(int32_t yards);
/// The play-by-play line at the read cursor, or the score line when the log has none.
[[nodiscard]] std::string PlayByPlayNextLine();
void PlayByPlayReset();
/// 0 outside to the left ... 3 up the middle ... 6 outside to the right.
[[nodiscard]] int32_t RunLaneClass(float xOffset);

/// The situation of the computer's play choice: 0 to 6 by down and distance, 7 near the goal, 11 late in a half,
/// 35 otherwise.
[[nodiscard]] int32_t SituationCode();
void SkvrTendencyBias(int32_t side, float& a, float& b);
/// Route class 0 to 17 of a receiver's script, 255 for none.
[[nodiscard]] uint8_t RouteClassify(std::span<const AssignmentCommand> script, float playerX);

}  // namespace match
