/*
 * Carries the cues started during recording in the replay stream and starts them again on
 * playback. The record functions collect cues in a small buffer, which ReplaySoundWrite writes out
 * and then empties; ReplaySoundRead decodes the same layout and plays the records it accepts
 * through SndPlayCue. Voices that get a slot are followed by ReplayVoicesStep, which sets their
 * rate from the replay speed, frees finished ones and stops the rest when playback ends. All of
 * this shares one static state, and nothing is captured until ReplaySoundStart has run.
 */
#include "audio/front/replay_sound.h"

#include "audio/front/crowd_state.h"
#include "audio/front/cues.h"
#include "audio/front/front_end.h"
#include "audio/front/registry.h"
#include "audio/front/sound_events.h"
#include "audio/front/sound_sets.h"
#include "match/flow/state/scrimmage.h"
#include "match/replay/replay_recorder.h"
#include "pending/match_replay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace audio {

namespace {

// Three bits hold counts up to 7, so kReplaySoundsPerFrame must not exceed that. Writer and reader
// share these widths; changing one changes the layout of recorded streams.
constexpr unsigned kCountBits = 3;
constexpr unsigned kCueBits = 8;
constexpr unsigned kComponentBits = 8;
constexpr unsigned kVolumeBits = 8;
constexpr unsigned kKindBits = 2;
// World units per stored step. At 1.0 a component keeps whole units from -128 to 127; a larger
// scale widens the range but coarsens the steps.
constexpr float kPositionScale = 1.0f;
constexpr int32_t kComponentLimit = 127;
constexpr int32_t kNeverCaptured = 142;
constexpr int32_t kCheerFirst = 19;
constexpr int32_t kCheerLast = 26;

struct ReplaySound {
    bool running = false;
    std::array<ReplaySoundRecord, kReplaySoundsPerFrame> buffer{};
    int32_t count = 0;
    std::array<int32_t, kReplayVoiceCount> voices{};
    int32_t lastFrame = -1;
    int32_t rate = kReplayNormalRate;
};
ReplaySound replay;

const match::ReplayRecorder* Recorder()
{
    return match::CurrentReplayRecorder();
}

bool Recording()
{
    return match::ReplayRecorder::IsRecording(Recorder());
}

bool Replaying()
{
    return match::ReplayRecorder::IsBusy(Recorder());
}

// While the flag is set, no slot is handed out and the step leaves every voice as it is.
bool HoldsVoices()
{
    return Recorder() != nullptr && (Recorder()->flags & match::kReplayKeepCamera) != 0;
}

bool Mirrored()
{
    return match::ScrimBlockExists() && match::ScrimFieldMirrored();
}

// Resets the records as well as the count, because the writer sends every slot, used or not.
void ClearBuffer()
{
    replay.buffer = {};
    replay.count = 0;
}

bool HornOrWhistle(int32_t cue)
{
    return cue == kCueWhistleWatched || cue == kCueAirhorn;
}

void Capture(ReplaySoundRecord record)
{
    if (!replay.running || !Recording() || record.cue == kNeverCaptured)
        return;
    // Once the buffer is full, later cues of the frame are dropped and the earlier ones stay.
    if (replay.count >= kReplaySoundsPerFrame)
        return;
    if (Mirrored()) {
        record.position.x = -record.position.x;
        record.position.y = -record.position.y;
    }
    replay.buffer[static_cast<size_t>(replay.count++)] = record;
}

// Rounds to the nearest step, then clamps before narrowing so that far positions stop at the edge
// instead of wrapping: -5.4 is stored as byte 251, and 200 as 127.
void WriteComponent(core::BitStreamT& stream, float value)
{
    const auto scaled = static_cast<int32_t>(std::lround(value / kPositionScale));
    const int32_t clamped = std::clamp(scaled, -kComponentLimit - 1, kComponentLimit);
    core::BitStreamWrite(stream, static_cast<uint8_t>(static_cast<int8_t>(clamped)), kComponentBits);
}

// The cast to a signed byte restores the sign: 251 reads back as -5.
float ReadComponent(core::BitStreamT& stream)
{
    const auto raw = static_cast<int8_t>(static_cast<uint8_t>(core::BitStreamRead(stream, kComponentBits)));
    return static_cast<float>(raw) * kPositionScale;
}

bool SkippedOnReplay(const ReplaySoundRecord& record)
{
    // Tested before practice mode, since playing such a record would start the cue anew rather
    // than change its volume.
    if (record.kind == ReplaySoundKind::VolumeChange)
        return true;
    if (Crowd().practiceEnabled)
        return false;
    return (record.cue >= kCheerFirst && record.cue <= kCheerLast) || HornOrWhistle(record.cue);
}

void PlayRecord(const ReplaySoundRecord& record)
{
    // Records without a position still carry zeros in the stream, so the kind decides whether a
    // position is passed on.
    const bool positioned = record.kind == ReplaySoundKind::Positioned;
    const int32_t voice = SndPlayCue(record.cue, positioned ? &record.position : nullptr, record.volume);
    if (const std::optional<int32_t> slot = ReplayVoiceFreeSlot())
        replay.voices[static_cast<size_t>(*slot)] = voice;
}

}  // namespace

void ReplaySoundStart()
{
    replay = ReplaySound{};
    // The reset above leaves zeros in the slots; each must hold the free marker to count as empty.
    replay.voices.fill(kReplayFreeVoice);
    replay.running = true;
}

// Drops captured cues that were not yet written. Voices already playing keep their slots and are
// not stopped here.
void ReplaySoundStop()
{
    replay.running = false;
    ClearBuffer();
}

bool ReplaySoundRunning()
{
    return replay.running;
}

void ReplayRecordCue(int32_t cue, const core::Vec3T* position, int32_t volume)
{
    if (HornOrWhistle(cue))
        return;
    ReplaySoundRecord record;
    record.cue = cue;
    record.kind = position != nullptr ? ReplaySoundKind::Positioned : ReplaySoundKind::NoPosition;
    if (position != nullptr)
        record.position = *position;
    // Clamped before narrowing: 300 becomes 127, where a bare cast would give 44.
    record.volume = static_cast<uint8_t>(std::clamp(volume, 0, 127));
    Capture(record);
}

void ReplayRecordVolume(int32_t cue, int32_t volume)
{
    ReplaySoundRecord record;
    record.cue = cue;
    record.kind = ReplaySoundKind::VolumeChange;
    record.volume = static_cast<uint8_t>(std::clamp(volume, 0, 127));
    Capture(record);
}

// Only a volume change is taken from the given kind; otherwise ReplayRecordCue works the kind out
// from whether there is a position.
void ReplayRecordFromCuePlayer(int32_t cue, const core::Vec3T* position, int32_t volume, int32_t kind)
{
    if (kind == static_cast<int32_t>(ReplaySoundKind::VolumeChange))
        ReplayRecordVolume(cue, volume);
    else
        ReplayRecordCue(cue, position, volume);
}

int32_t ReplayCapturedCount()
{
    return replay.count;
}

const std::array<ReplaySoundRecord, kReplaySoundsPerFrame>& ReplayCaptured()
{
    return replay.buffer;
}

void ReplaySoundWrite(core::BitStreamT& stream, bool store)
{
    if (!store)
        return;
    core::BitStreamWrite(stream, static_cast<uint64_t>(replay.count), kCountBits);
    // Writes all slots, not just the used ones, so each stored frame has a fixed size: 3 bits,
    // then 42 per slot.
    for (const ReplaySoundRecord& record : replay.buffer) {
        core::BitStreamWrite(stream, static_cast<uint64_t>(record.cue) & 0xFF, kCueBits);
        WriteComponent(stream, record.position.x);
        WriteComponent(stream, record.position.y);
        WriteComponent(stream, record.position.z);
        core::BitStreamWrite(stream, record.volume, kVolumeBits);
        core::BitStreamWrite(stream, static_cast<uint64_t>(record.kind), kKindBits);
    }
    ClearBuffer();
}

void ReplaySoundRead(core::BitStreamT& stream, int32_t frame)
{
    const auto count = static_cast<int32_t>(core::BitStreamRead(stream, kCountBits));
    // Reading the same frame again, as when playback stands still, must not start its cues a
    // second time.
    const bool newFrame = frame != replay.lastFrame;
    replay.lastFrame = frame;
    for (int32_t index = 0; index < kReplaySoundsPerFrame; ++index) {
        ReplaySoundRecord record;
        record.cue = static_cast<int32_t>(core::BitStreamRead(stream, kCueBits));
        record.position.x = ReadComponent(stream);
        record.position.y = ReadComponent(stream);
        record.position.z = ReadComponent(stream);
        record.volume = static_cast<uint8_t>(core::BitStreamRead(stream, kVolumeBits));
        const auto kind = static_cast<uint16_t>(core::BitStreamRead(stream, kKindBits));
        record.kind = static_cast<ReplaySoundKind>(std::min<uint16_t>(kind, 2));
        // Tested only after the whole record is read: skipped and unused slots must still consume
        // their 42 bits, or whatever follows in the stream would be misread.
        if (!newFrame || index >= count || !Replaying() || SkippedOnReplay(record))
            continue;
        PlayRecord(record);
    }
}

void ReplaySoundRegister()
{
    constexpr uint8_t kAnyFrame = 255;
    pending::ReplayRegisterChannel("Sounds", ReplaySoundWrite, ReplaySoundRead, kAnyFrame);
}

void ReplayVoicesStopAll()
{
    for (int32_t& voice : replay.voices) {
        if (voice != kReplayFreeVoice)
            SndVoiceStop(voice);
        voice = kReplayFreeVoice;
    }
}

// Returns the first free slot's index, or nothing when all are taken or voices are held.
std::optional<int32_t> ReplayVoiceFreeSlot()
{
    if (HoldsVoices())
        return std::nullopt;
    const auto free = std::find(replay.voices.begin(), replay.voices.end(), kReplayFreeVoice);
    if (free == replay.voices.end())
        return std::nullopt;
    return static_cast<int32_t>(free - replay.voices.begin());
}

void ReplayVoicesStep(float)
{
    // Comes before the hold test, so the end of playback stops the voices even if the flag is
    // still set.
    if (!Replaying()) {
        ReplayVoicesStopAll();
        return;
    }
    if (HoldsVoices())
        return;
    const int32_t speed = Recorder()->speed;
    // The absolute value gives rewinding the same rate as forward play. Multiplying first keeps
    // slow speeds from being truncated to zero: half of kReplayRealTimeSpeed yields half of
    // kReplayNormalRate.
    const int32_t rate = std::abs(speed) * kReplayNormalRate / kReplayRealTimeSpeed;
    replay.rate = rate;
    for (int32_t& voice : replay.voices) {
        if (voice == kReplayFreeVoice)
            continue;
        if (SndVoiceIsDone(voice))
            voice = kReplayFreeVoice;
        else
            (void)SndVoiceSetParam(voice, static_cast<uint16_t>(rate));  // a voice not done is still there
    }
}

const std::array<int32_t, kReplayVoiceCount>& ReplayVoices()
{
    return replay.voices;
}

}  // namespace audio

namespace audio {

// The rate from the last step that adjusted voices; it keeps that value while voices are held or
// after playback ends, until ReplaySoundStart resets it.
int32_t ReplayVoiceRate()
{
    return replay.rate;
}

}  // namespace audio
