// The crowd and the on-field sounds of a match. The crowd is a continuous bed whose loudness follows the game: every
// frame a target intensity is worked out from the match's crowd level, the mood that the last reaction left, a boost
// after a cheer and the critical moments, smoothed, and sent to the crowd object. Sound events become situation
// records, which are matched against the sound data's rule table; the first matching row posts a reaction (an
// envelope of up to four segments) into a ring of four. The effect listener plays the field's cues: the ball, the
// hits, the players, the whistle, the weather.
//
// Always: every random draw here is from the scene stream, never the game's; nothing here writes the match's state.
// Ticks are 1/60 s of the system clock.
#pragma once

#include "audio/front/sound_catalogue.h"
#include "audio/front/sound_events.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace audio {

/// The fields of a situation record, the key that the rule table matches.
enum class SituationField : uint8_t {
    ReactionKind,
    PlayClass,
    Down,
    PreviousDown,
    QuarterClass,
    YardsToGo,
    Gain,
    DistanceClass,
    ScoreDifference,
    Argument,
    SnappingSide,
    LeadingSide,
    Neutral,
    PenaltyRepeats,
    PenaltySide,
    TurnoverCount,
    ScrimmageState,
    EventY,
    Value,
    SecondValue,
    BallBeyond30,
    ClockCount,
};
inline constexpr size_t kSituationFields = 22;
using CrowdSituation = std::array<int16_t, kSituationFields>;

/// The operator in the top three bits of a rule key.
enum class RuleOperator : uint16_t {
    Equal = 0x0000,
    Greater = 0x2000,
    Less = 0x4000,
    NotEqual = 0x6000,
    EqualOrCallerTest = 0x8000,
    Chance = 0xA000,
    Never = 0xC000,
    Always = 0xE000,
};

/// The row values of a rule that the crowd reads.
enum class RuleValue : uint8_t {
    KindCode,
    Variant,
    FlagA,
    FlagB,
    Time1,
    Level1,
    Time2,
    Level2,
    Time3,
    Level3,
    Time4,
    MoodType,
};
inline constexpr size_t kRuleValuesRead = 12;

/// The crowd's rule table, checked once when it is taken: a header of five 32-bit words (data offset, first-row
/// offset, row count, values per row, keys per row) and rows of 16-bit values followed by 16-bit keys.
struct CrowdRuleTable {
    std::span<const std::byte> bytes;
    uint32_t firstRow = 0;
    uint32_t rows = 0;
    uint32_t valuesPerRow = 0;
    uint32_t keysPerRow = 0;
};
/// None when the header or a row lies outside the bytes, or a row has fewer keys than a situation or fewer values
/// than the crowd reads.
[[nodiscard]] std::optional<CrowdRuleTable> CrowdRuleTableOpen(std::span<const std::byte> bytes);
/// Whether one key holds for a situation value; the chance operator draws from the scene stream.
[[nodiscard]] bool CrowdRuleKeyHolds(uint16_t key, int16_t value);
/// The first row whose keys all hold.
[[nodiscard]] std::optional<uint32_t> CrowdRuleFind(const CrowdRuleTable& table, const CrowdSituation& situation);
[[nodiscard]] int16_t CrowdRuleValue(const CrowdRuleTable& table, uint32_t row, RuleValue value);

/// What the crowd's target is made of, read from the match each frame.
struct CrowdTargetInputs {
    int32_t crowdLevel = 0;  ///< the match's crowd level, 0..100
    int32_t moodType = 0;    ///< -3..3
    bool criticalMoment = false;
    int32_t playPhase = 0;
    int32_t categoryLevel = 0;  ///< the crowd category's level, 0..255
    bool practiceDrill = false;
};
/// The target intensity (0..32767 x 0.6); it also decays the boost, so it is worked out once a frame.
[[nodiscard]] float CrowdTargetCompute(const CrowdTargetInputs& inputs);
/// One step of smoothing from the crowd object's payload toward the target.
[[nodiscard]] float CrowdSmooth(float target, float current, const CrowdTargetInputs& inputs, bool gameCamera);

/// The reaction ring: the four reactions last posted, newest at the index before the write index.
struct ReactionRingEntry {
    ReactionEventHolder* holder = nullptr;
    int32_t tick = 0;
    int32_t trigger = -1;
};
inline constexpr size_t kReactionRingSize = 4;

/// What `ReactionPost` decided.
enum class ReactionOutcome : uint8_t { Posted, Dropped, NoCrowd };
/// Posts a reaction with the trigger kind of the situation that chose it; with `check` it may be dropped as too soon.
ReactionOutcome ReactionPost(bool check, const ReactionPayload& payload, int32_t trigger);
/// The opening swell, on the first frame after set-up.
ReactionOutcome ReactionPostOpening();
/// The crowd's answer to the final score of side 0 (home) and side 1 (away): a short reaction of kind 2 when side 1
/// ends below side 0 (or at a neutral site), else one of kind 1, held long for a margin of 17 or more.
ReactionOutcome ReactionPostGameEnd(int32_t side0Score, int32_t side1Score, bool rivals);
[[nodiscard]] const std::array<ReactionRingEntry, kReactionRingSize>& ReactionRing();
/// The end of the game as the match flow tells it: the final score and whether the two teams are rivals, read from
/// the match and the franchise, give the crowd's last reaction.
void CrowdGameEnd();

/// The match's facts that the crowd takes once at set-up.
struct CrowdMatchInfo {
    bool neutralSite = false;
    bool practiceDrill = false;
    int32_t precipitation = 0;  ///< 0..1 x 127 gives the rain loop's level
    int32_t temperature = 60;   ///< degrees
    /// The precipitation as it drifts through the match, in the same units; null keeps the set-up's.
    int32_t (*precipitationNow)() = nullptr;
    std::span<const std::byte> ruleTable;
    /// Whether the match's world is at rest, which silences the crowd; null for a world that always runs.
    bool (*worldIdle)() = nullptr;
};

/// The match's sound events start, once the match set is loaded: the event clock, the reaction and effect listeners,
/// the in-play forwarder, the crowd with its rule table, the stadium music and the horn and whistle watchers. The
/// neutral site is read from the game's stadium and the two teams' when the database can say.
void MatchEventsStart(const CrowdMatchInfo& info);
void MatchEventsStop();

/// Resets every crowd state, takes the rule table and creates the crowd object with half the first target.
void CrowdMatchStart(const CrowdMatchInfo& info);
/// Destroys the crowd object and empties the reaction ring.
void CrowdMatchStop();
/// The frame callback: the target, the smoothing, the crowd object's update, the stadium music, the opening.
void CrowdStep(float timeStep);
[[nodiscard]] float CrowdIntensity();
[[nodiscard]] int32_t CrowdMoodType();
[[nodiscard]] bool CrowdExists();

/// The two listeners that the match set-up adds to the channel.
void SndReactionListener(const SndEvent& event);
void SndEffectListener(const SndEvent& event);

/// How the crowd's reactions are heard: each plays a crowd burst along its envelope, and the pause quiets them. The
/// crowd's bed is the crowd module's, which follows the crowd object. Started once the match's event data is in.
void CrowdBedStart();
void CrowdBedStop();
/// Runs the reactions' envelopes on by that many ticks; part of the crowd step.
void CrowdBedStep(int32_t ticks);

/// Pausing sets the crowd's loops low and creates the pause object; resuming takes it away again.
void CrowdPause();
void CrowdResume();

/// New crowd banks for a fresh play, each a request to the set's bank queue.
void CrowdBanksRefresh();

/// The rain loop follows the precipitation; in rain a random crowd cue comes now and then.
void WeatherAmbienceStep(float timeStep);
/// After the follow-up cheer of event 19 ends, one more from the answering group.
void FollowUpCheerStep(float timeStep);

// The practice field's crowd, asked for by the office's practice tasks.
enum class PracticeCrowdMode : int32_t { Cheering = 0, Drills = 1, Whistles = 2, Restored = 3 };
void PracticeCrowdEnable(bool enable);
void PracticeCrowdSet(PracticeCrowdMode mode);
void PracticeCrowdRestore();
void PracticeCrowdStop();
void PracticeCheers();
void PracticeWhistle();
void PracticeCount(int32_t baseCue);

// The cues that the crowd and the field name, as the catalogue numbers them.
constexpr int32_t Cue(SndCueId id)
{
    return static_cast<int32_t>(id);
}
inline constexpr int32_t kCueRainLoop = Cue(SndCueId::RainLoop);
inline constexpr int32_t kCueCrowdLoopFirst = Cue(SndCueId::CrowdLoopFirst);
inline constexpr int32_t kCueCrowdLoopLast = Cue(SndCueId::CrowdLoopLast);
inline constexpr int32_t kCueBallSoft = Cue(SndCueId::BallSoft);
inline constexpr int32_t kCueBallMedium = Cue(SndCueId::BallMedium);
inline constexpr int32_t kCueBallHard = Cue(SndCueId::BallHard);
inline constexpr int32_t kCueBallCaughtSoft = Cue(SndCueId::BallCaughtSoft);
inline constexpr int32_t kCueBallCaughtHard = Cue(SndCueId::BallCaughtHard);
/// A tackle's pads meeting: the effort's sound, light or heavy by its class.
inline constexpr int32_t kCuePadHitLight = Cue(SndCueId::PadHitLight);
inline constexpr int32_t kCuePadHitHeavy = Cue(SndCueId::PadHitHeavy);
inline constexpr int32_t kCueBallTakenClean = Cue(SndCueId::BallTaken);
inline constexpr int32_t kCueKickFoot = Cue(SndCueId::Kick);
inline constexpr int32_t kCueKickSecond = Cue(SndCueId::KickSecond);
inline constexpr int32_t kCueBounceHard = Cue(SndCueId::BounceHard);
inline constexpr int32_t kCueBounceSoft = Cue(SndCueId::BounceSoft);
inline constexpr int32_t kCuePostHit = Cue(SndCueId::GoalPostHit);
inline constexpr int32_t kCueCheerFirst = Cue(SndCueId::CheerFirst);
/// The crowd's oohs at a hit: 37..39 for a hard one, 40..42 for a harder.
inline constexpr int32_t kCueHitMediumFirst = Cue(SndCueId::CrowdBedFirst);
inline constexpr int32_t kCueHitHardFirst = Cue(SndCueId::RandomCheerFirst);
inline constexpr int32_t kCueWhistleFirst = Cue(SndCueId::Whistle);
inline constexpr int32_t kCueWhistleSecond = Cue(SndCueId::WhistleLong);

}  // namespace audio
