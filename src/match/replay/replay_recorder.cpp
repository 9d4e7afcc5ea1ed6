/*
 * Moves a recorder from empty through recording to recorded; each transition first checks the
 * state it starts from. Signal codes end either in one of these transitions or in bits of the flag
 * word. Playback positions are a tick plus sixtieths, kept within the recorded window and applied
 * to the scene through one helper. Events sit in a fixed table searched by id, where a free slot
 * is simply one with id -1. Functions without a recorder parameter that report or query work on
 * the file-wide current recorder, which the module start sets and the module stop clears.
 */
#include "match/replay/replay_recorder.h"

#include "core/state/tick_clock.h"
#include "franchise/data/game_state.h"
#include "franchise/records/services/replay_ring.h"
#include "match/engine/environment.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/world/ball/ball.h"

#include "pending/match_world.h"

#include <algorithm>
#include <cstring>

namespace match {
namespace {

// One past the last slot index, so it can never be mistaken for a real slot.
constexpr int32_t kNoSlot = kReplayEventSlots;
constexpr int32_t kFreeId = -1;
constexpr int32_t kPlayerEvent = 21;
constexpr int32_t kFirstCelebrationEvent = 80;
constexpr int32_t kCelebrationKinds = 28;
constexpr int32_t kWindowFrameLag = 4;
constexpr int32_t kScoreWindowTicks = 90;
constexpr int32_t kMoveToEndLag = 10;
constexpr int32_t kLiveTargetLead = 2;
constexpr uint32_t kLiveBits = kReplayLiveBit22 | kReplayLiveBit24;

ReplayRecorder* current = nullptr;

// A null recorder is in no state at all, so a caller that returns unless a state holds needs no
// null check of its own.
bool State(const ReplayRecorder* recorder, ReplayState state)
{
    return recorder != nullptr && recorder->state == static_cast<int32_t>(state);
}

int32_t Now()
{
    return static_cast<int32_t>(core::TickClockElapsed());
}

/// A code past the flag word names no bit, and sets none.
void SetBit(ReplayRecorder& recorder, int32_t bit)
{
    if (bit < 0 || bit > 31)
        return;
    recorder.flags |= 1u << static_cast<uint32_t>(bit);
    // Bits 22 and 24 never stay set together, and 22 wins: setting 24 while 22 is on has no
    // lasting effect, and setting 22 drops an earlier 24.
    if ((recorder.flags & kLiveBits) == kLiveBits)
        recorder.flags &= ~kReplayLiveBit24;
}

/// Where the recorded window ends once recording stops: two ticks before the newest frame in the ring, or at the start
/// when that frame is the only one; an empty ring leaves the end where it is.
int32_t RingWindowEnd(int32_t startTick, int32_t endTick)
{
    if (!franchise::ReplayRingHeaderAt(0))
        return endTick;
    if (!franchise::ReplayRingHeaderAt(1))
        return startTick;
    return static_cast<int32_t>(franchise::ReplayRingLatest());
}

void ApplyFrame(ReplayRecorder& recorder)
{
    pending::ReplayFrameApply(recorder.playTick, recorder.subTick);
}

// The result points into the recorder's own table. Asking for id -1 finds a free slot rather than
// nothing, so callers that test for presence must rule that id out.
const ReplayEvent* Find(const ReplayRecorder* recorder, int32_t id)
{
    const int32_t slot = FindReplayEvent(recorder, id);
    return slot == kNoSlot ? nullptr : &recorder->events[static_cast<size_t>(slot)];
}

ReplayPlayerStatus StatusOf(const FieldPlayer& player)
{
    ReplayPlayerStatus status;
    std::ranges::copy(player.ratings, status.ratings.begin());
    std::ranges::copy(player.baseRatings, status.baseRatings.begin());
    status.gameStats = player.gameStats;
    status.playingPosition = player.playingPosition;
    status.gameFlags = player.gameFlags;
    return status;
}

void PutStatus(FieldPlayer& player, const ReplayPlayerStatus& status)
{
    std::copy_n(status.ratings.begin(), player.ratings.size(), player.ratings.begin());
    std::copy_n(status.baseRatings.begin(), player.baseRatings.size(), player.baseRatings.begin());
    player.gameStats = status.gameStats;
    player.playingPosition = status.playingPosition;
    player.gameFlags = status.gameFlags;
}

}  // namespace

// The snapshot holds the weather as raw bytes and copies sizeof(GameWeather) in and out, so a
// change of that struct's size has to be matched in the header's constant.
static_assert(sizeof(GameWeather) == kReplayWeatherSize);
static_assert(std::tuple_size_v<Ratings> == kReplayRatingCount);

ReplayRecorder* ReplayRecorder::Create()
{
    auto* recorder = new ReplayRecorder{};
    // Made zero-filled: no controller port is 0 until a recording starts, which sets it to none (-1).
    recorder->controllerPort = 0;
    // Clear acts only on a recorder in the Recorded state, so the new one is put there first;
    // Clear then leaves it Empty and resets the frame ring.
    recorder->state = static_cast<int32_t>(ReplayState::Recorded);
    Clear(recorder);
    recorder->reserved = -1;
    recorder->playInfoWord = 0;
    recorder->playInfoByte = 0;
    recorder->mirroredAtStart = 0;
    recorder->marks = {};
    return recorder;
}

// Codes 1 to 3 ask for a transition and other codes merely set the bit of the same number. An
// answer of 0 means the signal was accepted, not that the transition happened: bits 1 and 2 are
// set even when the state makes Clear or StartRecording return at once.
int32_t ReplayRecorder::Signal(ReplayRecorder* recorder, int32_t code)
{
    if (recorder == nullptr)
        return -2;
    if (State(recorder, ReplayState::PlayingBack))
        return -1;
    switch (code) {
    case 1:
        SetBit(*recorder, 1);
        Clear(recorder);
        break;
    case 2:
        SetBit(*recorder, 2);
        StartRecording(recorder);
        franchise::ReplayRingReset();
        break;
    case 3:
        StopRecording(recorder);
        break;
    default:
        SetBit(*recorder, code);
        break;
    }
    return 0;
}

int32_t ReplayRecorder::SignalValue(ReplayRecorder* recorder, int32_t code, int32_t value)
{
    if (recorder == nullptr)
        return -1;
    const bool playingBack = State(recorder, ReplayState::PlayingBack);
    switch (code) {
    // A playback request needs a finished recording. The old toggle and busy request are dropped
    // first, so that playback does not begin with leftovers from an earlier one.
    case 7:
        if (!State(recorder, ReplayState::Recorded))
            return -1;
        recorder->flags &= ~(kReplayPlaybackToggle | kReplayBusyRequest);
        SetBit(*recorder, 7);
        return 0;
    case 8:
        if (!playingBack)
            return -1;
        // Each signal flips the bit, so two in a row cancel out.
        recorder->flags ^= kReplayPlaybackToggle;
        return 0;
    case 9:
        if (!playingBack)
            return -1;
        recorder->flags &= ~kReplayPlaybackToggle;
        SetBit(*recorder, 9);
        return 0;
    case 10:
        recorder->controllerPort = value;
        return -1;
    // These codes are taken in any state, playback included, unlike the codes that go through
    // Signal.
    case 11:
    case 22:
    case 24:
    case 25:
        SetBit(*recorder, code);
        return 0;
    default:
        return -1;
    }
}

// The only way back to Empty, and so needed between two recordings. Flags, ticks and the start
// snapshot are left as they are.
void ReplayRecorder::Clear(ReplayRecorder* recorder)
{
    if (!State(recorder, ReplayState::Recorded))
        return;
    for (ReplayEvent& event : recorder->events)
        event = ReplayEvent{};
    recorder->state = static_cast<int32_t>(ReplayState::Empty);
    recorder->marks = {};
    franchise::ReplayRingReset();
}

void ReplayRecorder::ResetMarks(ReplayRecorder* recorder)
{
    if (recorder != nullptr)
        recorder->marks = {};
}

// Starts only from Empty, so a finished recording is not overwritten until it has been cleared.
// endTick keeps its old value until the recording stops.
void ReplayRecorder::StartRecording(ReplayRecorder* recorder)
{
    if (!State(recorder, ReplayState::Empty))
        return;
    ReplaySnapshotTake(recorder->startSnapshot);
    recorder->controllerPort = -1;
    recorder->startTick = Now();
    recorder->playTick = recorder->startTick;
    recorder->state = static_cast<int32_t>(ReplayState::Recording);
    recorder->mirroredAtStart = ScrimFieldMirrored() ? 1 : 0;
    pending::SceneSetReplayBall(CurrentBallIndex());
}

void ReplayRecorder::StopRecording(ReplayRecorder* recorder)
{
    if (!State(recorder, ReplayState::Recording))
        return;
    recorder->endTick = Now();
    // The target keeps the clock's tick, taken before the end is drawn back to what the ring
    // holds. If the clock reads 500 and the ring answers 496, targetTick is 500 and endTick 496.
    recorder->targetTick = recorder->endTick;
    recorder->endTick = RingWindowEnd(recorder->startTick, recorder->endTick);
    recorder->state = static_cast<int32_t>(ReplayState::Recorded);
    recorder->flags &= ~kReplayCapturePaused;
}

void ReplayRecorder::MarkAuto(ReplayRecorder* recorder)
{
    if (recorder != nullptr)
        recorder->flags |= kReplayAutoChosen;
}

// Sets the exit bit in any state and leaves the playback toggle alone, whereas signal 9 works only
// during playback and clears the toggle too.
void ReplayRecorder::RequestExit(ReplayRecorder* recorder)
{
    if (recorder != nullptr)
        recorder->flags |= kReplayExitRequested;
}

// Requests count as well as the playback state itself, so the recorder is already busy between
// asking for playback and its start.
bool ReplayRecorder::IsBusy(const ReplayRecorder* recorder)
{
    if (recorder == nullptr)
        return false;
    constexpr uint32_t kBusyBits = kReplayPlaybackRequested | kReplayBusyRequest | kReplayLiveBit22 | kReplayFromLive;
    return State(recorder, ReplayState::PlayingBack) || (recorder->flags & kBusyBits) != 0;
}

bool ReplayRecorder::IsRecording(const ReplayRecorder* recorder)
{
    return State(recorder, ReplayState::Recording);
}

// Zero while recording, because endTick is not settled until the stop; also zero when the ring
// held a single frame, since the window then ends at its start.
int32_t ReplayRecorder::RecordedLength(const ReplayRecorder* recorder)
{
    if (State(recorder, ReplayState::Recorded) || State(recorder, ReplayState::PlayingBack))
        return recorder->endTick - recorder->startTick;
    return 0;
}

void ReplayRecorder::SeekTo(ReplayRecorder* recorder, int32_t tick)
{
    if (recorder == nullptr)
        return;
    // The last tick that can be sought is one before the end: in a window from 100 to 160, a
    // request for 200 lands on 159. The inner max keeps the upper bound from falling below the
    // lower one when the window is empty, which std::clamp does not allow.
    recorder->playTick = std::clamp(tick, recorder->startTick, std::max(recorder->startTick, recorder->endTick - 1));
    // The flag is 0 just while this frame is applied; Rewind and Advance apply theirs without
    // touching it.
    pending::SceneSetSeekFlag(0);
    ApplyFrame(*recorder);
    pending::SceneSetSeekFlag(1);
}

// Expects a negative amount, which is added to subTick and then borrowed from whole ticks. From
// tick 105 and 10 sixtieths, -90 gives -80, then -20 at 104, then 40 at 103. A positive amount
// would not be carried into ticks here.
void ReplayRecorder::Rewind(ReplayRecorder* recorder, int32_t sixtieths)
{
    if (recorder == nullptr)
        return;
    recorder->subTick += sixtieths;
    if (recorder->playTick <= recorder->startTick && recorder->subTick < 0)
        recorder->subTick = 0;
    while (recorder->subTick < 0) {
        recorder->subTick += kReplaySubTicks;
        // The tick stops at the window's start, but subTick is still raised on each pass, so the
        // loop ends.
        if (recorder->playTick > recorder->startTick)
            --recorder->playTick;
    }
    if (recorder->playTick < recorder->startTick) {
        recorder->playTick = recorder->startTick;
        recorder->subTick = 0;
    }
    ApplyFrame(*recorder);
}

// The counterpart of Rewind for positive amounts: from tick 10 and 50 sixtieths, 80 more make 130,
// which becomes tick 12 and 10 sixtieths.
void ReplayRecorder::Advance(ReplayRecorder* recorder, int32_t sixtieths)
{
    if (recorder == nullptr)
        return;
    recorder->subTick += sixtieths;
    while (recorder->subTick >= kReplaySubTicks) {
        ++recorder->playTick;
        recorder->subTick -= kReplaySubTicks;
    }
    // Advancing may come to rest on endTick itself, one further than SeekTo allows, and the
    // fraction is dropped there so that the position never passes the end.
    recorder->playTick = std::min(recorder->playTick, recorder->endTick);
    if (recorder->playTick == recorder->endTick)
        recorder->subTick = 0;
    ApplyFrame(*recorder);
}

void ReplayRecorder::MarkLiveTarget(ReplayRecorder* recorder)
{
    // With a start at 100, tick 102 changes nothing and 103 is the first to be taken; until then
    // the earlier target and speed stay.
    if (recorder != nullptr && recorder->playTick - recorder->startTick > kLiveTargetLead) {
        recorder->targetTick = recorder->playTick;
        recorder->speed = kReplaySubTicks;
    }
}

void ReplayRecorder::ApplyShotTiming(ReplayRecorder* recorder, ReplayShotTiming& timing)
{
    if (recorder == nullptr)
        return;
    // The seek comes first because the target is measured from the clamped position, not from the
    // requested start. In a window from 100 to 160, a start of 50 with a duration of 30 plays from
    // 100 to 130.
    SeekTo(recorder, timing.startTick);
    recorder->speed = std::clamp(timing.speed, -kReplaySpeedLimit, kReplaySpeedLimit);
    recorder->targetTick = std::clamp(recorder->playTick + timing.duration, recorder->startTick, recorder->endTick);
    timing.reset = 0;
}

ReplayRecorder* CurrentReplayRecorder()
{
    return current;
}

void SetCurrentReplayRecorder(ReplayRecorder* recorder)
{
    current = recorder;
}

bool ReplayModuleStart()
{
    current = ReplayRecorder::Create();
    return current != nullptr;
}

void ReplayModuleStop()
{
    // The global is emptied before the recorder is freed, so CurrentReplayRecorder never hands out
    // the freed pointer.
    ReplayRecorderDestroy(std::exchange(current, nullptr));
}

void ReplayRecorderDestroy(ReplayRecorder* recorder)
{
    delete recorder;
}

void ReplaySetPlayInfo(uint8_t byte, uint16_t word)
{
    if (current == nullptr)
        return;
    // Clear and StartRecording leave these two values alone, so they carry over from one recording
    // to the next until set again.
    current->playInfoByte = byte;
    current->playInfoWord = word;
}

uint8_t ReplayPlayInfoByte(const ReplayRecorder* recorder)
{
    return recorder == nullptr ? 0 : recorder->playInfoByte;
}

uint16_t ReplayPlayInfoWord(const ReplayRecorder* recorder)
{
    return recorder == nullptr ? 0 : recorder->playInfoWord;
}

void ReplaySnapshotTake(ReplaySnapshot& snapshot)
{
    // The index splits into side and place within the side, and the restore must split it the same
    // way. A player without a record leaves his slot as it was.
    for (uint8_t i = 0; i < kReplayPlayerCount; ++i)
        if (const FieldPlayer* player = PlayerRecordAt(i / kPlayersPerSide, i % kPlayersPerSide))
            snapshot.players[i] = StatusOf(*player);
    if (const GameWeather* weather = GameWeatherRecord())
        std::memcpy(snapshot.weather.data(), weather, sizeof(GameWeather));
    snapshot.quarter = ClockQuarter();
    snapshot.down = ScrimDown();
    const FieldPoint spot = ScrimBallSpot();
    snapshot.ballSpotX = spot.x;
    snapshot.ballSpotY = spot.y;
    snapshot.lineToGain = ScrimLineToGain();
    // Timers are stored by enum value; the restore relies on slots 0 and 1 being Spare and
    // QuarterLength.
    for (int32_t timer = 0; timer < 3; ++timer)
        snapshot.clockTimers[static_cast<size_t>(timer)] = ClockTimerCount(static_cast<ClockTimer>(timer));
    snapshot.scores = {ScrimScore(0), ScrimScore(1)};
    snapshot.currentBall = CurrentBallIndex();
    snapshot.sceneSideFlag = pending::SceneSideFlag();
}

// Puts back players, weather, two of the timers, the current ball and the side flag. The quarter,
// down, ball spot, line to gain, third timer and scores are kept in the snapshot but not written
// to the match here.
void ReplaySnapshotRestore(ReplayRecorder* recorder)
{
    if (recorder == nullptr)
        return;
    const ReplaySnapshot& snapshot = recorder->startSnapshot;
    for (uint8_t i = 0; i < kReplayPlayerCount; ++i)
        if (FieldPlayer* player = PlayerRecordAt(i / kPlayersPerSide, i % kPlayersPerSide))
            PutStatus(*player, snapshot.players[i]);
    if (GameWeather* weather = GameWeatherRecord())
        std::memcpy(weather, snapshot.weather.data(), sizeof(GameWeather));
    ClockSetTimer(ClockTimer::Spare, snapshot.clockTimers[0]);
    ClockSetTimer(ClockTimer::QuarterLength, snapshot.clockTimers[1]);
    BallSetCurrent(static_cast<uint8_t>(snapshot.currentBall));
    pending::SceneSetSideFlag(snapshot.sceneSideFlag);
}

int32_t RecordReplayEvent(ReplayRecorder* recorder, int32_t id, const FieldEntity* data, const core::Vec3T* position)
{
    if (recorder == nullptr || State(recorder, ReplayState::PlayingBack))
        return 0;
    // The first report of an id wins: a later one changes neither tick nor position and gets the
    // slot number back instead of a tick.
    const int32_t existing = FindReplayEvent(recorder, id);
    if (existing != kNoSlot)
        return existing;
    // No count of used slots is kept; a free one is found by its id of -1, which is why Clear has
    // to reset each event to its default.
    const int32_t slot = FindReplayEvent(recorder, kFreeId);
    if (slot == kNoSlot)
        return kNoSlot;
    ReplayEvent& event = recorder->events[static_cast<size_t>(slot)];
    event.id = id;
    event.x = position != nullptr ? position->x : 0;
    event.y = position != nullptr ? position->y : 0;
    event.z = position != nullptr ? position->z : 0;
    // The entity's handle is stored instead of its address, so the event holds no pointer to the
    // entity.
    event.data = data != nullptr ? data->Handle() : 0;
    event.tick = Now();
    return event.tick;
}

int32_t FindReplayEvent(const ReplayRecorder* recorder, int32_t id)
{
    if (recorder == nullptr)
        return kNoSlot;
    for (int32_t slot = 0; slot < kReplayEventSlots; ++slot)
        if (recorder->events[static_cast<size_t>(slot)].id == id)
            return slot;
    return kNoSlot;
}

// An absent event and one recorded at tick 0 both give 0; HasReplayEvent tells them apart.
int32_t ReplayEventTick(const ReplayRecorder* recorder, int32_t id)
{
    const ReplayEvent* event = Find(recorder, id);
    return event == nullptr ? 0 : event->tick;
}

int32_t ReplayEventPosition(const ReplayRecorder* recorder, int32_t id, float& x, float& y, float& z)
{
    const ReplayEvent* event = Find(recorder, id);
    // The caller's x, y and z are left untouched when the event is absent.
    if (event == nullptr)
        return -1;
    x = event->x;
    y = event->y;
    z = event->z;
    return 0;
}

uint32_t ReplayEventData(const ReplayRecorder* recorder, int32_t id)
{
    const ReplayEvent* event = Find(recorder, id);
    return event == nullptr ? 0 : event->data;
}

bool HasReplayEvent(const ReplayRecorder* recorder, int32_t id)
{
    // Without the first test, id -1 would count as present whenever a slot is free.
    return id != kFreeId && Find(recorder, id) != nullptr;
}

float ReplayEventsSpanY(int32_t id1, int32_t id2)
{
    const ReplayEvent* first = Find(current, id1);
    const ReplayEvent* second = Find(current, id2);
    return first == nullptr || second == nullptr ? 0 : second->y - first->y;
}

bool ReplayEventInWindow(const ReplayRecorder* recorder, int32_t id)
{
    // Id 0 means no particular event and always passes, even without a recorder.
    if (id == 0)
        return true;
    const ReplayEvent* event = Find(recorder, id);
    if (event == nullptr)
        return false;
    int32_t length = 0;
    if (State(recorder, ReplayState::Recording)) {
        // While recording, the window ends four ticks behind playTick, rounded down to an even
        // length: start 100 and playTick 111 give 7, then 6, so ticks 100 to 105 are inside. In
        // the first few ticks the length is zero or negative and no event fits.
        const int32_t frames = recorder->playTick - recorder->startTick - kWindowFrameLag;
        length = frames / 2 * 2;
    } else {
        length = ReplayRecorder::RecordedLength(recorder);
    }
    return event->tick >= recorder->startTick && event->tick < recorder->startTick + length;
}

void ReplayEventMoveToEnd(ReplayRecorder* recorder, int32_t id)
{
    const int32_t slot = FindReplayEvent(recorder, id);
    // Places the event ten ticks before the end, so it lies within the window only if that is at
    // least ten ticks long. endTick must already be settled by the stop.
    if (slot != kNoSlot)
        recorder->events[static_cast<size_t>(slot)].tick = recorder->endTick - kMoveToEndLag;
}

int32_t RecordPlayerReplayEvent(const FieldEntity& player)
{
    const FieldPlayer* record = AsPlayer(&player);
    // A player whose playingPosition is not 0 is reported only when PlanCacheRunClass holds.
    if (!PlanCacheRunClass() && (record == nullptr || record->playingPosition != 0))
        return 0;
    return RecordReplayEvent(current, kPlayerEvent, &player, &player.position);
}

int32_t RecordCelebrationReplayEvent(const FieldEntity* player, int32_t kind)
{
    if (player == nullptr)
        return 0;
    // Kinds 1 to 28 become ids 81 to 108. Any other kind is recorded under id 0, so such reports
    // share one slot and the first of them stays.
    const int32_t id = kind >= 1 && kind <= kCelebrationKinds ? kFirstCelebrationEvent + kind : 0;
    return RecordReplayEvent(current, id, player, &player->position);
}

bool ReplayScoreEventNearStart(const ReplayRecorder* recorder)
{
    if (!ReplayRecorder::IsRecording(recorder) || !franchise::ReplayRingDropped())
        return false;
    // The first match in slot order decides, whichever of the three ids it has. With a start at
    // 100, an event at tick 189 is near the start and one at 190 is not.
    for (const ReplayEvent& event : recorder->events)
        if (event.id == 31 || event.id == 32 || event.id == 33)
            return event.tick < recorder->startTick + kScoreWindowTicks;
    return false;
}

}  // namespace match
