// The replay recorder: one per match, made by the "Replay" module and published as the current recorder. It keeps a
// snapshot of the match situation taken when recording starts, the window of ticks that the frame channels captured,
// the playback position and speed, and up to 30 replay events that the play's code reports under fixed ids (only the
// first report of an id in a recording counts). The states are 0 empty, 1 recording, 2 recorded, 4 playing back;
// signals are refused while playing back, and a transition asked for in the wrong state is ignored.
#pragma once

#include "core/math/vector.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace match {

struct FieldEntity;

inline constexpr int32_t kReplayEventSlots = 30;
inline constexpr int32_t kReplayMarkCount = 5;
inline constexpr int32_t kReplaySpeedLimit = 120;
inline constexpr int32_t kReplaySubTicks = 60;
inline constexpr size_t kReplayWeatherSize = 88;
inline constexpr int32_t kReplayPlayerCount = 22;
inline constexpr size_t kReplayRatingCount = 33;

enum class ReplayState : int32_t { Empty = 0, Recording = 1, Recorded = 2, PlayingBack = 4 };

enum ReplayFlag : uint32_t {
    kReplayClearRequested = 1u << 1,
    kReplayStartRequested = 1u << 2,
    kReplayCapturePaused = 1u << 4,
    kReplayResumeCapture = 1u << 5,
    kReplayAutoChosen = 1u << 6,
    kReplayPlaybackRequested = 1u << 7,
    kReplayPlaybackToggle = 1u << 8,
    kReplayExitRequested = 1u << 9,
    kReplayBusyRequest = 1u << 11,
    kReplayKeepCamera = 1u << 16,
    kReplayLiveBit22 = 1u << 22,
    kReplayFromLive = 1u << 23,
    kReplayLiveBit24 = 1u << 24,
    kReplayOpenEditor = 1u << 25,
};

struct ReplayEvent {
    int32_t id = -1;  ///< -1 a free slot
    int32_t tick = 0;
    float x = 0;
    float y = 0;
    float z = 0;
    uint32_t data = 0;  ///< entity handle of the person concerned, 0 for none
};

/// A cue point of the replay: the tick of one of the play's events, and the cue that playing back fires there.
struct ReplayMark {
    int32_t tick = 0;
    int32_t value = 0;
};

/// What a replay puts back of a player's match status: his ratings as they stood, his place in the line-up and his
/// game flags and statistics.
struct ReplayPlayerStatus {
    std::array<int16_t, kReplayRatingCount> ratings{};
    std::array<int16_t, kReplayRatingCount> baseRatings{};
    std::array<int16_t, 4> gameStats{};
    uint8_t playingPosition = 0;
    uint8_t gameFlags = 0;
};

/// The match situation at the start of a recording.
struct ReplaySnapshot {
    std::array<ReplayPlayerStatus, kReplayPlayerCount> players{};
    std::array<std::byte, kReplayWeatherSize> weather{};
    int32_t quarter = 0;
    int32_t down = 0;
    float ballSpotX = 0;
    float ballSpotY = 0;
    float lineToGain = 0;
    std::array<int32_t, 3> clockTimers{};
    std::array<uint16_t, 2> scores{};
    uint16_t currentBall = 0;
    uint8_t sceneSideFlag = 0;
};

/// A shot's timing as the director hands it over.
struct ReplayShotTiming {
    int32_t startTick = 0;
    int32_t duration = 0;
    int32_t speed = 0;
    int32_t reset = 0;
};

struct ReplayRecorder {
    ReplaySnapshot startSnapshot;
    ReplaySnapshot resumeSnapshot;
    int32_t startTick = 0;
    int32_t playTick = 0;
    int32_t subTick = 0;
    int32_t endTick = 0;
    int32_t targetTick = 0;
    int32_t speed = 0;
    int32_t controllerPort = -1;
    int32_t state = 0;
    uint32_t flags = 0;
    int32_t reserved = -1;
    void* camera = nullptr;
    void* secondCamera = nullptr;
    std::array<ReplayEvent, kReplayEventSlots> events{};
    std::array<ReplayMark, kReplayMarkCount> marks{};
    uint16_t playInfoWord = 0;
    uint8_t playInfoByte = 0;
    uint8_t mirroredAtStart = 0;

    /// A new recorder in state 0; null when there is no memory.
    [[nodiscard]] static ReplayRecorder* Create();
    /// -2 without a recorder, -1 while playing back, else 0.
    static int32_t Signal(ReplayRecorder* recorder, int32_t code);
    static int32_t SignalValue(ReplayRecorder* recorder, int32_t code, int32_t value);
    static void Clear(ReplayRecorder* recorder);
    /// The five marks back to zero in any state, the events kept; nothing without a recorder.
    static void ResetMarks(ReplayRecorder* recorder);
    static void StartRecording(ReplayRecorder* recorder);
    static void StopRecording(ReplayRecorder* recorder);
    static void MarkAuto(ReplayRecorder* recorder);
    static void RequestExit(ReplayRecorder* recorder);
    [[nodiscard]] static bool IsBusy(const ReplayRecorder* recorder);
    [[nodiscard]] static bool IsRecording(const ReplayRecorder* recorder);
    [[nodiscard]] static int32_t RecordedLength(const ReplayRecorder* recorder);
    static void SeekTo(ReplayRecorder* recorder, int32_t tick);
    static void Rewind(ReplayRecorder* recorder, int32_t sixtieths);
    static void Advance(ReplayRecorder* recorder, int32_t sixtieths);
    static void MarkLiveTarget(ReplayRecorder* recorder);
    static void ApplyShotTiming(ReplayRecorder* recorder, ReplayShotTiming& timing);
};

/// The match's recorder; null when none was made (the front end, or no memory).
[[nodiscard]] ReplayRecorder* CurrentReplayRecorder();
void SetCurrentReplayRecorder(ReplayRecorder* recorder);
/// The "Replay" module: makes and publishes the recorder, and frees it at the stop.
bool ReplayModuleStart();
void ReplayModuleStop();
void ReplayRecorderDestroy(ReplayRecorder* recorder);

void ReplaySetPlayInfo(uint8_t byte, uint16_t word);
[[nodiscard]] uint8_t ReplayPlayInfoByte(const ReplayRecorder* recorder);
[[nodiscard]] uint16_t ReplayPlayInfoWord(const ReplayRecorder* recorder);
void ReplaySnapshotTake(ReplaySnapshot& snapshot);
void ReplaySnapshotRestore(ReplayRecorder* recorder);

/// The tick recorded, the slot of an earlier report of the id, 0 while playing back, 30 when the slots are full.
/// Callers that only record drop the answer: what is kept is the same whatever it says.
int32_t RecordReplayEvent(ReplayRecorder* recorder, int32_t id, const FieldEntity* data, const core::Vec3T* position);
/// The slot of the id (-1 finds the first free one); 30 when absent.
[[nodiscard]] int32_t FindReplayEvent(const ReplayRecorder* recorder, int32_t id);
[[nodiscard]] int32_t ReplayEventTick(const ReplayRecorder* recorder, int32_t id);
/// 0, or -1 when absent.
int32_t ReplayEventPosition(const ReplayRecorder* recorder, int32_t id, float& x, float& y, float& z);
/// The entity handle of the event's person; 0 when absent.
[[nodiscard]] uint32_t ReplayEventData(const ReplayRecorder* recorder, int32_t id);
[[nodiscard]] bool HasReplayEvent(const ReplayRecorder* recorder, int32_t id);
/// The y of the second event minus that of the first, in the current recorder; 0 when either is absent.
[[nodiscard]] float ReplayEventsSpanY(int32_t id1, int32_t id2);
[[nodiscard]] bool ReplayEventInWindow(const ReplayRecorder* recorder, int32_t id);
void ReplayEventMoveToEnd(ReplayRecorder* recorder, int32_t id);
int32_t RecordPlayerReplayEvent(const FieldEntity& player);
int32_t RecordCelebrationReplayEvent(const FieldEntity* player, int32_t kind);
[[nodiscard]] bool ReplayScoreEventNearStart(const ReplayRecorder* recorder);

}  // namespace match
