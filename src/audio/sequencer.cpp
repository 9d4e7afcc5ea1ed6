/*
 * Turns event streams into voice calls; one static state holds the slots, the shared note entries
 * and the id serial. SeqTick, registered as a tick callback, moves a slot's volume ramp, then
 * calls Advance as often as the tempo asks; Advance reads events through Byte and Execute until
 * one carries a non-zero delta. A note entry ties a voice to a slot and channel, which is how
 * later volume, pan and bend changes reach notes that still sound. The normal end, damaged data, a
 * fade below zero and a stop call all meet in StopSequence, which frees the slot.
 */
#include "audio/sequencer.h"

#include "audio/panning.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace audio {
namespace {

constexpr int kChannels = 16;
// The slot sits in the low five bits of an id and the serial above them: slot 2 under serial 96
// has id 98, and 98 % 32 gives 2 back.
constexpr int32_t kIdSerialStep = 32;
// Says that no repeat count is loaded yet; 0 cannot serve, since it means the repeats are used up.
constexpr uint8_t kLoopNotLoaded = 255;
constexpr uint8_t kStatusNoteOff = 0x80;
constexpr uint8_t kStatusNoteOn = 0x90;
constexpr uint8_t kStatusController = 0xB0;
constexpr uint8_t kStatusProgram = 0xC0;
constexpr uint8_t kStatusBend = 0xE0;
constexpr uint8_t kStatusMeta = 0xFF;
constexpr uint8_t kMetaEnd = 0x2F;
constexpr uint8_t kControllerVolume = 7;
constexpr uint8_t kControllerPan = 10;
constexpr uint8_t kControllerLoopStart = 20;
constexpr uint8_t kControllerLoopEnd = 30;
constexpr uint8_t kDrumKey = 60;

// A channel word: bits 0-9 pan (10-bit angle), 10-16 volume, 17-23 bend, 24-31 program.
struct ChannelWord {
    static uint16_t Pan(uint32_t w) { return w & 0x3FF; }
    static int Volume(uint32_t w) { return (w >> 10) & 0x7F; }
    static int Bend(uint32_t w) { return (w >> 17) & 0x7F; }
    static int Program(uint32_t w) { return (w >> 24) & 0xFF; }
    static uint32_t Make(uint16_t pan, int volume, int bend, int program)
    {
        return (pan & 0x3FFu) | static_cast<uint32_t>(volume & 0x7F) << 10 | static_cast<uint32_t>(bend & 0x7F) << 17 |
               static_cast<uint32_t>(program & 0xFF) << 24;
    }
};

struct Sequence {
    int32_t id = -1;
    std::span<const uint8_t> data;
    size_t position = 0;
    size_t loopPosition = 0;
    uint8_t loopCounter = kLoopNotLoaded;
    int32_t wait = 1;
    // Counts steps of Advance, not events; SeqTick holds it against the ticks scaled by tempo.
    uint32_t eventsProcessed = 0;
    uint32_t ticksElapsed = 0;
    uint32_t tempoPercent = 100;
    // Fixed point with 16 fraction bits, so that a slow fade can move by less than one unit a
    // tick.
    int32_t volume = 127 << 16;
    int32_t volumeStep = 0;
    int32_t volumeTarget = 0;
    SndSeqStatus state = SndSeqStatus::Stopped;
    bool waitingOnEnd = false;
    int bankSlot = 0;
    uint32_t patchBase = 0;
    uint32_t drumBase = kSndNoDrumBank;
    uint16_t baseAzimuth = 0;
    uint16_t pitchMultiplier = kSndPitchUnity;
    std::array<uint32_t, kChannels> channels{};
};

struct Note {
    int32_t handle = -1;
    int slot = -1;
    uint8_t channel = 0;
    uint8_t note = 0;
    bool released = false;
};

struct SequencerState {
    std::array<Sequence, kSndSequenceSlots> slots;
    std::array<Note, kSndNoteEntries> notes;
    int lastNote = kSndNoteEntries - 1;
    int32_t serial = 0;
};

SequencerState& Q()
{
    static SequencerState state;
    return state;
}

// Compares the whole id after finding the slot, so an old id finds nothing even when its slot
// plays again under a newer serial.
Sequence* Find(int id)
{
    if (id < 0)
        return nullptr;
    Sequence& s = Q().slots[id % kIdSerialStep % kSndSequenceSlots];
    return s.id == id ? &s : nullptr;
}

int SlotOf(const Sequence& s)
{
    return static_cast<int>(&s - Q().slots.data());
}

bool NoteLive(const Note& n)
{
    return n.handle >= 0 && SndLibVoiceIsDone(n.handle) == 0;
}

// A negative channel visits all channels. Entries whose voice has ended are passed over but stay
// filled until NoteOn reuses them or StopNotes clears them.
template <typename Visit>
void ForEachNote(const Sequence& s, int channel, Visit visit)
{
    const int slot = SlotOf(s);
    for (Note& n : Q().notes)
        if (n.slot == slot && (channel < 0 || n.channel == channel) && NoteLive(n))
            visit(n);
}

bool AnyNoteSounds(const Sequence& s)
{
    bool any = false;
    ForEachNote(s, -1, [&](Note&) { any = true; });
    return any;
}

// Clears ended entries too: notes belong to a slot, not to an id, and one left behind would count
// as a note of the slot's next sequence.
void StopNotes(const Sequence& s)
{
    const int slot = SlotOf(s);
    for (Note& n : Q().notes) {
        if (n.slot != slot)
            continue;
        if (NoteLive(n))
            (void)SndLibVoiceStop(n.handle);  // a note's voice that has ended is stopped
        n = Note{};
    }
}

// The shift divides by 128, so full volume on both sides gives 127 * 127 >> 7 = 126.
int NoteVolume(const Sequence& s, uint32_t channelWord)
{
    return (s.volume >> 16) * ChannelWord::Volume(channelWord) >> 7;
}

void StopSequence(Sequence& s)
{
    StopNotes(s);
    s.state = SndSeqStatus::Stopped;
    s.id = -1;
}

// Takes the first entry without a sounding voice, searching on from the last one used. The entry
// is written only after SndPlay has given a handle, so a refused note leaves the pool as it was.
void NoteOn(Sequence& s, uint8_t channel, uint8_t note, uint8_t velocity)
{
    SequencerState& q = Q();
    int entry = -1;
    for (int k = 1; k <= kSndNoteEntries; ++k) {
        const int candidate = (q.lastNote + k) % kSndNoteEntries;
        if (!NoteLive(q.notes[candidate])) {
            entry = candidate;
            break;
        }
    }
    if (entry < 0)
        return;  // every entry sounds: the note is skipped
    const uint32_t word = s.channels[channel];
    SndPlayParams params;
    params.volume = static_cast<uint8_t>(std::clamp(NoteVolume(s, word), 0, 127));
    params.pitchBend = static_cast<uint8_t>(ChannelWord::Bend(word));
    params.velocity = velocity;
    // The 10-bit pan times 64 is a 16-bit angle, and the cast wraps the sum round the circle: pan
    // 256 is 0x4000 (right), and on a base of 0xC000 (left) it plays at 0, ahead.
    params.azimuth = static_cast<uint16_t>(ChannelWord::Pan(word) * 64 + s.baseAzimuth);
    params.pitchMultiplier = s.pitchMultiplier;
    // For drums the note number picks the patch and the key stays fixed; without a drum bank the
    // channel plays like the others.
    const bool drums = channel == kSndDrumChannel && !(s.drumBase & kSndNoDrumBank);
    params.key = drums ? kDrumKey : note;
    const uint32_t patch = drums ? s.drumBase + note : s.patchBase + static_cast<uint32_t>(ChannelWord::Program(word));
    const int32_t handle = SndPlay(s.bankSlot, patch, params);
    if (handle < 0)
        return;
    q.lastNote = entry;
    q.notes[entry] = {handle, SlotOf(s), channel, note, false};
}

// Releases all sounding entries of this note on the channel. The flag keeps a second note-off from
// releasing the same voice again.
void NoteOff(Sequence& s, uint8_t channel, uint8_t note)
{
    ForEachNote(s, channel, [&](Note& n) {
        if (n.note == note && !n.released) {
            (void)SndLibVoiceRelease(n.handle);  // a note's voice that has ended needs no release
            n.released = true;
        }
    });
}

// Reads a byte of the event stream; false when the stream ends early (damaged data ends the sequence).
bool Byte(Sequence& s, uint8_t& out)
{
    if (s.position >= s.data.size())
        return false;
    out = s.data[s.position++];
    return true;
}

bool Controller(Sequence& s, uint8_t channel)
{
    uint8_t controller = 0, value = 0;
    if (!Byte(s, controller))
        return false;
    uint32_t& word = s.channels[channel];
    switch (controller) {
    case kControllerVolume:
        if (!Byte(s, value))
            return false;
        word = ChannelWord::Make(ChannelWord::Pan(word), value, ChannelWord::Bend(word), ChannelWord::Program(word));
        // A note's voice that has ended takes no change, and the note is let go at its next tick.
        ForEachNote(s, channel, [&](Note& n) { (void)SndSetVolume(n.handle, NoteVolume(s, word)); });
        return true;
    case kControllerPan: {
        if (!Byte(s, value))
            return false;
        const auto pan = static_cast<uint16_t>(SndPanCurve(value) >> 6);
        word = ChannelWord::Make(pan, ChannelWord::Volume(word), ChannelWord::Bend(word), ChannelWord::Program(word));
        ForEachNote(s, channel, [&](Note& n) {
            (void)SndSetPosition(n.handle, static_cast<uint16_t>(pan * 64 + s.baseAzimuth), 0);  // or it has ended
        });
        return true;
    }
    // A loop start has no value byte: the next byte already begins the next event, and the loop
    // returns there.
    case kControllerLoopStart:
        s.loopPosition = s.position;
        return true;
    // The count is the number of repeats. With 2, the first pass leaves 1 and jumps back, the
    // second leaves 0 and jumps back, and the third goes on, so the section plays three times.
    case kControllerLoopEnd: {
        uint8_t count = 0;
        if (!Byte(s, count))
            return false;
        if (s.loopCounter == kLoopNotLoaded)
            s.loopCounter = count;
        if (s.loopCounter > 0) {
            --s.loopCounter;
            s.position = s.loopPosition;
        }
        return true;
    }
    // The value byte of an unknown controller must still be read, or the next event would start
    // one byte early.
    default:
        return Byte(s, value);
    }
}

// Executes one event after its delta byte; false when the stream is damaged.
bool Execute(Sequence& s, uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    const auto channel = static_cast<uint8_t>(status & 0x0F);
    uint8_t a = 0, b = 0;
    switch (kind) {
    case kStatusNoteOff:
        if (!Byte(s, a))
            return false;
        NoteOff(s, channel, a);
        return true;
    case kStatusNoteOn:
        if (!Byte(s, a) || !Byte(s, b))
            return false;
        NoteOn(s, channel, a, b);
        return true;
    case kStatusController:
        return Controller(s, channel);
    case kStatusProgram: {
        if (!Byte(s, a))
            return false;
        uint32_t& word = s.channels[channel];
        word = ChannelWord::Make(ChannelWord::Pan(word), ChannelWord::Volume(word), ChannelWord::Bend(word), a);
        return true;
    }
    case kStatusBend: {
        if (!Byte(s, a) || !Byte(s, b))
            return false;
        uint32_t& word = s.channels[channel];
        const int bend = b & 0x7F;
        word = ChannelWord::Make(ChannelWord::Pan(word), ChannelWord::Volume(word), bend, ChannelWord::Program(word));
        ForEachNote(s, channel, [&](Note& n) { (void)SndSetPitchBend(n.handle, bend); });  // ended notes take none
        return true;
    }
    default:
        return false;
    }
}

// The end marker, or bytes too few for another event (a cut stream ends there).
bool AtEnd(const Sequence& s)
{
    const size_t p = s.position;
    if (p + 2 > s.data.size())
        return true;
    return s.data[p + 1] == kStatusMeta && (p + 2 >= s.data.size() || s.data[p + 2] == kMetaEnd);
}

// One step of the sequence clock. The delta stands first in an event but is the wait after it:
// events with delta 0 run on in the same step, and after a delta of 3 the next event is read on
// the third step from now.
void Advance(Sequence& s)
{
    if (--s.wait > 0)
        return;
    while (s.state == SndSeqStatus::Playing) {
        if (AtEnd(s)) {
            // The position stays on the end, so each later step comes back here. The state stays
            // Playing meanwhile, and a volume ramp still acts on the last notes.
            s.wait = 1;
            s.waitingOnEnd = true;  // tried again next time, until the last note ends
            if (!AnyNoteSounds(s))
                StopSequence(s);
            return;
        }
        uint8_t delta = 0, status = 0;
        if (!Byte(s, delta) || !Byte(s, status) || !Execute(s, status)) {
            StopSequence(s);
            return;
        }
        if (delta != 0) {
            s.wait = delta;
            return;
        }
    }
}

// Sets the exact target once a step reaches or passes it, because the step was rounded. A target
// below 0 takes the volume under 0, which ends the sequence.
void ApplyRamp(Sequence& s)
{
    if (s.volumeStep == 0)
        return;
    s.volume += s.volumeStep;
    if ((s.volumeStep > 0 && s.volume >= s.volumeTarget) || (s.volumeStep < 0 && s.volume <= s.volumeTarget)) {
        s.volume = s.volumeTarget;
        s.volumeStep = 0;
    }
    if (s.volume < 0) {
        StopSequence(s);
        return;
    }
    for (int c = 0; c < kChannels; ++c)
        // A note's voice that has ended takes no change.
        ForEachNote(s, c, [&](Note& n) { (void)SndSetVolume(n.handle, NoteVolume(s, s.channels[c])); });
}

// Comparing totals keeps the fractions of a step. At 50 percent, ticks 1, 2, 4 and 6 make one step
// each and tick 3 makes none; at 200 percent each tick after the first makes two.
void SeqTick()
{
    for (Sequence& s : Q().slots) {
        if (s.state != SndSeqStatus::Playing)
            continue;
        ApplyRamp(s);
        if (s.state != SndSeqStatus::Playing)
            continue;
        // Counted only while playing, so a resumed sequence does not rush through the time it was
        // paused.
        ++s.ticksElapsed;
        while (s.state == SndSeqStatus::Playing &&
               static_cast<uint64_t>(s.ticksElapsed) * s.tempoPercent / 100 >= s.eventsProcessed) {
            Advance(s);
            ++s.eventsProcessed;
        }
    }
}

// `s` may be used only after kSndOk. The plain -1 means that no slot holds this id, a case
// SndSeqState tells apart from the other codes.
int Check(int id, Sequence*& s)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    if (id < 0)
        return kSndBadHandle;
    s = Find(id);
    return s ? kSndOk : -1;
}

}  // namespace

// The serial is not reset, so ids given out before a restart do not match new sequences.
void SndSeqInit()
{
    SequencerState& q = Q();
    q.slots = {};
    q.notes = {};
    q.lastNote = kSndNoteEntries - 1;
    if (SndAddTickCallback(SeqTick) != kSndOk)
        std::fprintf(stderr, "sound: the sequencer found no tick callback free, and songs do not play\n");
    // SndSeqPlay takes this hook as the sign that the sequencer is set up.
    SndHooks().stopSequencer = SndSeqShutdown;
}

void SndSeqShutdown()
{
    SndSeqStopAll();
    SndRemoveTickCallback(SeqTick);
    SndHooks().stopSequencer = nullptr;
}

int SndSeqPlay(const SndPlayParams& params, std::span<const uint8_t> data, int bankSlot, uint32_t patchBase,
               uint32_t drumBase)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    if (!SndHooks().stopSequencer)
        SndSeqInit();
    SequencerState& q = Q();
    SndLock();
    auto free = std::find_if(q.slots.begin(), q.slots.end(), [](const Sequence& s) { return s.id < 0; });
    if (free == q.slots.end()) {
        SndUnlock();
        return kSndNoFreeVoice;
    }
    q.serial += kIdSerialStep;
    if (q.serial < 0)
        q.serial = 0;
    Sequence& s = *free;
    s = Sequence{};
    s.id = static_cast<int32_t>(free - q.slots.begin()) | q.serial;
    if (data.size() >= 8 && data[0] == 'M' && data[1] == 'D')
        s.position = 8;
    else if (data.size() >= 4 && std::memcmp(data.data(), "MIDx", 4) == 0)
        s.position = 4;
    s.data = data;
    s.volume = params.volume << 16;
    // 4096 is normal tempo: 2048 gives 2048 * 100 >> 12 = 50 percent.
    s.tempoPercent = static_cast<uint32_t>(params.tempo) * 100 >> 12;
    s.baseAzimuth = params.azimuth;
    s.pitchMultiplier = params.pitchMultiplier;
    // Until events change it, a channel plays straight ahead of the base direction, at full
    // volume, with bend 64 and program 255.
    s.channels.fill(ChannelWord::Make(0, 127, 64, 255));
    s.bankSlot = bankSlot;
    s.patchBase = patchBase;
    s.drumBase = drumBase;
    s.state = SndSeqStatus::Playing;
    const int id = s.id;
    SndUnlock();
    return id;
}

int SndSeqStop(int id)
{
    Sequence* s = nullptr;
    if (const int ok = Check(id, s); ok != kSndOk)
        return ok;
    SndLock();
    StopSequence(*s);
    SndUnlock();
    return kSndOk;
}

void SndSeqStopAll()
{
    SndLock();
    for (Sequence& s : Q().slots)
        if (s.id >= 0)
            StopSequence(s);
    SndUnlock();
}

// The sounding notes are stopped for good. Slot, id and stream position stay, so SndSeqResume goes
// on with the next event and the cut notes do not return.
int SndSeqPause(int id)
{
    Sequence* s = nullptr;
    if (const int ok = Check(id, s); ok != kSndOk)
        return ok;
    SndLock();
    if (s->state == SndSeqStatus::Playing) {
        s->state = SndSeqStatus::Paused;
        StopNotes(*s);
    }
    SndUnlock();
    return kSndOk;
}

int SndSeqResume(int id)
{
    Sequence* s = nullptr;
    if (const int ok = Check(id, s); ok != kSndOk)
        return ok;
    SndLock();
    if (s->state == SndSeqStatus::Paused)
        s->state = SndSeqStatus::Playing;
    SndUnlock();
    return kSndOk;
}

// An id without a slot reads as Stopped, because StopSequence drops the id of a finished sequence.
int SndSeqState(int id)
{
    Sequence* s = nullptr;
    if (const int ok = Check(id, s); ok != kSndOk)
        return ok == -1 ? static_cast<int>(SndSeqStatus::Stopped) : ok;
    // A sequence that has read all its events and waits for its last notes reports that it is ending.
    if (s->state == SndSeqStatus::Playing && s->waitingOnEnd)
        return static_cast<int>(SndSeqStatus::PlayingEnd);
    return static_cast<int>(s->state);
}

// Also ends a running fade, which would move the volume away again on the next tick.
int SndSeqSetVolume(int id, int volume)
{
    Sequence* s = nullptr;
    if (const int ok = Check(id, s); ok != kSndOk)
        return ok;
    SndLock();
    s->volume = std::clamp(volume, 0, 127) << 16;
    s->volumeStep = 0;
    for (int c = 0; c < kChannels; ++c)
        // A note's voice that has ended takes no change.
        ForEachNote(*s, c, [&](Note& n) { (void)SndSetVolume(n.handle, NoteVolume(*s, s->channels[c])); });
    SndUnlock();
    return kSndOk;
}

int SndSeqGetVolume(int id)
{
    Sequence* s = nullptr;
    if (const int ok = Check(id, s); ok != kSndOk)
        return ok;
    return s->volume >> 16;
}

// The target is not clamped. From 127 to -1 in 128 ticks the step is -65536, so the volume is 0
// after 127 ticks and the next one ends the sequence; a fade to 0 leaves it playing silently. The
// division drops its remainder: 127 to 0 in 100 ticks steps by -83230 and lands on tick 101.
int SndSeqFade(int id, int ticks, int volume)
{
    Sequence* s = nullptr;
    if (const int ok = Check(id, s); ok != kSndOk)
        return ok;
    SndLock();
    s->volumeTarget = volume << 16;
    s->volumeStep = (s->volumeTarget - s->volume) / std::max(ticks, 1);
    SndUnlock();
    return kSndOk;
}

// Turns the whole song: each channel keeps its pan as an offset from the new base, which later
// notes use as well.
int SndSeqSetDirection(int id, uint16_t azimuth)
{
    Sequence* s = nullptr;
    if (const int ok = Check(id, s); ok != kSndOk)
        return ok;
    if (s->state != SndSeqStatus::Playing)
        return -1;
    SndLock();
    s->baseAzimuth = azimuth;
    for (int c = 0; c < kChannels; ++c)
        ForEachNote(*s, c, [&](Note& n) {
            (void)SndSetPosition(n.handle, static_cast<uint16_t>(ChannelWord::Pan(s->channels[c]) * 64 + azimuth),
                                 0);  // an ended note takes none
        });
    SndUnlock();
    return kSndOk;
}

}  // namespace audio
