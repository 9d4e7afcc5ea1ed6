/*
 * Plays sounds on a fixed pool of voices, one voice for each channel. SndPlay picks the regions of
 * a patch that fit the key and velocity, allocates voices for each, sets them up and builds their
 * decoder chains. The first voice of a region is its head and carries the handle; regions played
 * together share a group number. SndVoiceTick then moves envelopes, tremolo, vibrato and fades on
 * and pushes new gains and pitch to the mixer, and a sound whose envelope runs out is stopped. The
 * setters resolve a handle through SndHeadOf, change the voice fields and push the outcome in the
 * same way.
 */
#include "audio/voices.h"

#include "audio/decoders.h"
#include "audio/mixer.h"
#include "audio/panning.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace audio {
namespace {

// The low 8 bits of a handle are the head's index in the pool, so the serial counts in steps of
// 256 above them.
constexpr uint32_t kHandleSerialStep = 256;
constexpr int32_t kHoldForever = 0x7FFFFFFF;
// Envelope levels are fixed point with 16 fraction bits: level 127 is stored as 8323072.
constexpr int kLevelShift = 16;
constexpr int kMaxLevel = 127;
constexpr uint16_t kClassMatchBits = 0x070C;
constexpr uint16_t kClassSendBits = 0x0060;
constexpr int kLfeChannel = 5;
constexpr int kBendCentre = 64;
constexpr int16_t kMinElevation = -0x4000;
constexpr int16_t kMaxElevation = 0x3FFF;

struct VoiceState {
    std::vector<SndVoice> voices;
    uint32_t handleSerial = 0;
    uint8_t lastGroupId = 0;
};

VoiceState& V()
{
    static VoiceState state;
    return state;
}

// 256 x (2^(i/256) - 1) for i = 0..255 and 256 x (2 x 2^(i/256) - 1) for i = -256..-1, to the nearest integer.
const std::array<uint8_t, 512>& FractionTable()
{
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 512> t{};
        for (int i = -256; i < 256; ++i) {
            const double f = i >= 0 ? 256.0 * (std::exp2(i / 256.0) - 1.0) : 256.0 * (2.0 * std::exp2(i / 256.0) - 1.0);
            // The negative half is scaled by two so that it fits a byte too; SndCentsToRatio makes
            // up for it with one more shift. Both -128 and 128 store 106.
            t[i + 256] = static_cast<uint8_t>(std::min(255L, std::lround(f)));
        }
        return t;
    }();
    return table;
}

// A group leader that waits for its members counts as alive as well, so its handle still resolves
// and its slot is not handed out as free.
bool Alive(const SndVoice& voice)
{
    return voice.active != SndVoiceActive::Free;
}

// The channel voices of a handle's sound and, for a multi-region sound, those of every region in its group.
template <typename Visit>
void ForEachVoiceOf(int head, Visit visit)
{
    auto& voices = V().voices;
    const uint8_t group = voices[head].groupId;
    for (int i = 0; i < static_cast<int>(voices.size()); ++i) {
        const SndVoice& v = voices[i];
        if (!Alive(v))
            continue;
        // A negative head marks a voice that is a head itself. Group 0 means no group and is not
        // matched against other voices.
        const int ownHead = v.head < 0 ? i : v.head;
        if (ownHead == head || (group != 0 && v.groupId == group))
            visit(i);
    }
}

// Only the channel voices of one head (one region).
template <typename Visit>
void ForEachMember(int head, Visit visit)
{
    // Has to be given a head: the members array is filled there by SndVoiceAlloc, while other
    // voices get a channel count but no members.
    const SndVoice& h = V().voices[head];
    for (int m = 0; m < h.channelCount; ++m)
        visit(h.members[m]);
}

int32_t ReadLe32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Loads envelope segment `segment`; false when the table has no such segment.
bool LoadSegment(SndVoice& voice, int segment)
{
    int32_t ticks = kHoldForever;
    int32_t level = kMaxLevel;
    // A segment is 8 bytes, its ticks and then its target level, both little-endian. A missing
    // segment returns before the voice is touched, so the current one stays in force.
    if (voice.envelope.data) {
        const uint64_t at = static_cast<uint64_t>(segment) * 8;
        if (at + 8 > voice.envelope.size)
            return false;
        ticks = ReadLe32(voice.envelope.data + at);
        level = std::clamp(ReadLe32(voice.envelope.data + at + 4), 0, kMaxLevel);
    } else if (segment > 0) {
        return false;
    }
    // Negative ticks mean hold. The largest level difference, 8323072, divided by this tick count
    // truncates to a step of 0, so the level stands still. A voice without an envelope table holds
    // its initial level in the same way.
    if (ticks < 0)
        ticks = kHoldForever;
    ticks = std::max(ticks, 1);
    voice.envelopeSegment = static_cast<uint8_t>(segment);
    voice.envelopeTicks = ticks;
    // The slope starts from the level actually reached, so rounding does not build up from segment
    // to segment. From 0 to 127 in 100 ticks gives a step of 83230.
    voice.envelopeStep =
        static_cast<int32_t>(((static_cast<int64_t>(level) << kLevelShift) - voice.envelopeLevel) / ticks);
    return true;
}

uint8_t TableByte(const SndTableRef& table, int index)
{
    // An index outside the table reads as 0, which for tremolo means silence.
    if (!table.data || index < 0 || static_cast<uint32_t>(index) >= table.size)
        return 0;
    return table.data[index];
}

void StopHead(int head)
{
    // The voices are collected before any is freed, because freeing clears the group numbers that
    // the walk compares.
    std::vector<int> members;
    ForEachVoiceOf(head, [&](int v) { members.push_back(v); });
    for (int v : members) {
        // Freeing the last other member also releases a waiting leader, so a voice collected above
        // may be free by now.
        if (Alive(V().voices[v])) {
            SndFinishVoiceMix(v);
            SndVoiceFree(v);
        }
    }
}

// For each of the two sets of bits, a region that uses the set must share a bit with the class; a
// region using neither fits every class. Region bits 0x0024 with mask 0x0004 pass the first test
// on 0x0004 but fail the second on 0x0020.
bool ClassMatches(uint16_t regionBits, uint16_t mask)
{
    if ((regionBits & kClassMatchBits) != 0 && (regionBits & kClassMatchBits & mask) == 0)
        return false;
    if ((regionBits & kClassSendBits) != 0 && (regionBits & kClassSendBits & mask) == 0)
        return false;
    return true;
}

// Holds references and a view of the bank image, so it must not outlive the SndPlay call that
// builds it.
struct RegionPlay {
    const SndRegion& region;
    std::span<const uint8_t> image;
    const SndPlayParams& params;
    int bankSlot;
    int32_t playPitchOffset;
};

// Pan and pitch spreads are drawn here once for the region, and SetUpChannel copies the results,
// so the channels stay together.
void SetUpHead(SndVoice& head, const RegionPlay& play)
{
    const SndRegion& r = play.region;
    const int32_t panSpread = SndRandomSpread(r.panSpread);
    head.baseAzimuth = SndPanCurve(std::clamp(r.pan + panSpread, 0, 127));
    const int32_t pitchSpread = SndRandomSpread(r.finePitchSpread);
    // In cents: key 72 on root key 60 adds 1200, one octave up.
    head.basePitch = r.finePitch + (play.params.key - r.rootKey) * 100 + play.playPitchOffset + pitchSpread;
    head.bendRange = r.bendSemitones * 100;
    head.bendController = play.params.pitchBend;
    head.vibrato = r.vibrato;
    head.vibratoLength = r.vibratoLength;
    head.vibratoDepth = r.vibratoDepth;
    if (r.vibratoRandomPhase && r.vibratoLength)
        head.vibratoPosition = static_cast<uint8_t>(SndRandom() % r.vibratoLength);
    head.speed = std::clamp(play.params.speed, kSndSpeedMin, kSndSpeedMax);
    head.pitchMultiplier = play.params.pitchMultiplier;
    head.ratioCache = 0;
}

// For channel 0 the voice and the head are the same object, so SetUpHead has to have filled the
// pitch fields before they are copied below.
void SetUpChannel(SndVoice& v, int channel, const RegionPlay& play, const SndVoice& head, uint16_t voiceClass)
{
    const SndRegion& r = play.region;
    const int32_t volumeSpread = SndRandomSpread(r.volumeSpread);
    v.voiceClass = voiceClass;
    v.bankSlot = static_cast<int16_t>(play.bankSlot);
    v.frames = r.frames;
    v.rate = r.rate;
    v.codec = r.codec;
    v.channelCount = r.channels;
    // Velocity 100 with region volume 100 gives 10000 / 127 = 78.
    v.velocityLevel = static_cast<uint8_t>(play.params.velocity * std::clamp(r.volume + volumeSpread, 0, 127) / 127);
    v.dryLevel = play.params.dryLevel;
    v.sendLevel = play.params.sendLevel;
    v.volume = play.params.volume / 127.0f;
    v.rampStep = 0;
    v.volumeCurve = r.volumeCurve;
    v.pitchCurve = r.pitchCurve;
    v.envelope = r.envelope;
    v.envelopeSegments = r.envelopeSegments;
    v.releaseSegment = r.releaseSegment;
    v.envelopeLevel = std::clamp(r.initialLevel, 0, kMaxLevel) << kLevelShift;
    (void)LoadSegment(v, 0);  // with no such segment the voice holds its level, as the envelope's default
    v.tremolo = r.tremolo;
    v.tremoloLength = r.tremoloLength;
    if (r.tremoloPhaseRange && r.tremoloLength)
        v.tremoloPosition = static_cast<uint8_t>(SndRandom() % r.tremoloPhaseRange % r.tremoloLength);
    v.sendGains.fill(r.sendLevel / 127.0f);
    v.lfeOnly = channel == kLfeChannel;
    v.azimuthOffsets[channel] =
        static_cast<int16_t>((r.azimuthOffsets[channel] - SndDefaultSourceAzimuth(r.channels, channel)) & 0xFFFF);
    // A mono sound is placed by its pan plus the caller's azimuth. A multichannel sound keeps its
    // layout places and ignores that azimuth. The 16-bit cast wraps at a full turn: 49152 + 20000
    // becomes 3616.
    if (r.channels == 1)
        v.azimuth = static_cast<uint16_t>(head.baseAzimuth + play.params.azimuth + v.azimuthOffsets[channel]);
    else
        v.azimuth = static_cast<uint16_t>(SndPlacementAzimuth(r.channels, channel) + v.azimuthOffsets[channel]);
    v.elevation = std::clamp<int16_t>(play.params.elevation, kMinElevation, kMaxElevation);
    v.basePitch = head.basePitch;
    v.bendRange = head.bendRange;
    v.bendController = head.bendController;
    v.pitchMultiplier = head.pitchMultiplier;
    v.speed = head.speed;
    v.ratioCache = 0;
    // Comes after the envelope, velocity, volume and curve are set, since the gain is made from
    // them.
    SndComputeGain(v);
}

int BuildChannelChain(int voice, int channel, const RegionPlay& play)
{
    const SndRegion& r = play.region;
    const SndVoice& v = V().voices[voice];
    // A negative sum turns into a huge unsigned number and so fails the range test below, as a
    // start past the image does.
    const uint64_t base = r.sampleStart.value_or(0) + static_cast<int64_t>(r.dataOffsets[channel]);
    if (base > play.image.size())
        return kSndDamagedData;
    SndChainRequest request;
    request.voice = voice;
    request.codec = r.codec;
    request.start.data = play.image.data() + base;
    request.start.dataEnd = play.image.data() + play.image.size();
    const uint64_t second = base + static_cast<int64_t>(r.secondOffsets[channel]);
    // A second start outside the image falls back to the channel's first one.
    request.start.secondData = second <= play.image.size() ? play.image.data() + second : request.start.data;
    request.start.channels = r.channels;
    request.start.loopStart = r.loopStart;
    request.start.loopEnd = r.loopEnd;
    request.start.frames = r.frames;
    request.start.channel = channel;
    request.sourceRate = r.rate;
    request.lowPassHz = play.params.lowPassHz;
    request.highPassHz = play.params.highPassHz;
    request.speed = v.speed;
    if (const SndTableRef& table = r.decoderTables[channel]; table.data)
        request.timeScaleTable = {table.data, table.size};
    return SndBuildChain(request);
}

// Starts the channel voices of one region under the first voice class that takes it; the handle or a code.
int32_t StartRegion(const RegionPlay& play)
{
    const SndConfig& config = SndActiveConfig();
    const SndRegion& r = play.region;
    for (int c = 0; c < config.voiceClassCount; ++c) {
        const uint16_t mask = config.voiceClasses[c];
        if (!ClassMatches(r.flags, mask))
            continue;
        int32_t handle = -1;
        std::array<int16_t, kSndMaxGroupChannels> chosen{};
        const int count = r.channels;
        // Having no voices to give ends the attempt at once; a chain that cannot be built only
        // moves on to the next fitting class.
        if (SndVoiceAlloc(count, r.priority, handle, 0, static_cast<int>(V().voices.size()), chosen) < 0)
            return kSndNoFreeVoice;
        // The reference stays valid through the loop, because the pool is not resized while
        // playing.
        SndVoice& head = V().voices[chosen[0]];
        SetUpHead(head, play);
        bool built = true;
        for (int ch = 0; ch < count && built; ++ch) {
            SndVoice& v = V().voices[chosen[ch]];
            SetUpChannel(v, ch, play, head, mask);
            SndComputePitch(v);
            SndPushGains(chosen[ch]);
            built = BuildChannelChain(chosen[ch], ch, play) == kSndOk;
            if (built)
                SndApplyPitch(chosen[ch], v.rate, v.finalRatio);
        }
        if (built)
            return handle;
        // All the voices of the region are given back, also those the build loop had not reached.
        for (int ch = 0; ch < count; ++ch) {
            SndFinishVoiceMix(chosen[ch]);
            SndVoiceFree(chosen[ch]);
        }
    }
    return kSndNoFreeVoice;
}

uint8_t NextGroupId()
{
    VoiceState& s = V();
    for (int tries = 0; tries < 255; ++tries) {
        // Runs through 1 to 255 and then back to 1, leaving out 0, which stands for no group. When
        // all 255 are in use the function answers 0 and the regions remain ungrouped.
        s.lastGroupId = static_cast<uint8_t>(s.lastGroupId % 255 + 1);
        const bool used = std::any_of(s.voices.begin(), s.voices.end(),
                                      [&](const SndVoice& v) { return Alive(v) && v.groupId == s.lastGroupId; });
        if (!used)
            return s.lastGroupId;
    }
    return 0;
}

// After kSndOk the handle is known to resolve, so callers use SndHeadOf as an index without
// another test.
int CheckHandle(int32_t handle)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    return SndHeadOf(handle) < 0 ? kSndBadHandle : kSndOk;
}

}  // namespace

void SndInitPlayParams(SndPlayParams& params)
{
    params = SndPlayParams{};
}

// Maps a pan of 0 to 127 to a 16-bit angle, 64 being the front. Pan 0 gives -16384, stored as
// 49152, and 127 gives 16383, a quarter turn to either side; 32 gives -11585, stored as 53951.
uint16_t SndPanCurve(int k)
{
    k = std::clamp(k, 0, 127);
    const double quarter = std::numbers::pi / 2;
    // Goes through a signed integer first, since converting a negative floating value straight to
    // an unsigned type is undefined.
    if (k < 64)
        return static_cast<uint16_t>(static_cast<int32_t>(-16384.0 * std::sin((64 - k) / 64.0 * quarter)) & 0xFFFF);
    if (k > 64)
        return static_cast<uint16_t>(16383.0 * std::sin((k - 64) / 63.0 * quarter));
    return 0;
}

uint16_t SndCentsToRatio(int32_t cents)
{
    int64_t base = kSndPitchUnity;
    // Whole octaves are taken out first, which leaves -1199 to 1199 cents and so an index of -256
    // to 255, just what the table covers.
    while (cents >= 1200) {
        base *= 2;
        cents -= 1200;
    }
    while (cents <= -1200) {
        base /= 2;
        cents += 1200;
    }
    // Turns cents into 256ths of an octave, rounding down. 700 cents give index 149 and fraction
    // 127, a ratio of 383/256 or about 1.496. -100 cents give index -22 and fraction 226, a ratio
    // of 482/512 or about 0.941.
    const int32_t index = (cents * 13981) >> 16;
    const int fraction = FractionTable()[index + 256];
    const int64_t ratio = index >= 0 ? base * (256 + fraction) >> 8 : base * (256 + fraction) >> 9;
    // The lower limit of 1 matters: a cached ratio of 0 means not computed yet.
    return static_cast<uint16_t>(std::clamp<int64_t>(ratio, 1, 0xFFFF));
}

// The count must not exceed 256, as a handle has 8 bits for the index. References and spans into
// the old pool end here.
void SndVoicesInit(uint16_t count)
{
    V().voices.assign(count, SndVoice{});
    V().handleSerial = 0;
}

void SndVoicesFree()
{
    V().voices.clear();
}
std::span<SndVoice> SndVoices()
{
    return V().voices;
}

int SndHeadOf(int32_t handle)
{
    if (handle < 0)
        return -1;
    const int index = handle & 0xFF;
    const auto& voices = V().voices;
    if (index >= static_cast<int>(voices.size()))
        return -1;
    const SndVoice& v = voices[index];
    // The whole handle is compared, so an old handle fails once its slot is reused under another
    // serial: 0x0305 and 0x0405 both point at slot 5. Channel voices other than the head hold -1
    // and cannot be addressed.
    return Alive(v) && v.handle == handle ? index : -1;
}

int SndVoicesInUse()
{
    return static_cast<int>(std::count_if(V().voices.begin(), V().voices.end(), Alive));
}

int SndVoiceAlloc(int count, uint8_t priority, int32_t& handle, int first, int end,
                  std::array<int16_t, kSndMaxGroupChannels>& chosen)
{
    VoiceState& s = V();
    if (count <= 0 || count > kSndMaxGroupChannels)
        return kSndBadRequest;
    s.handleSerial += kHandleSerialStep;
    // Restarts the serial before the sign bit is reached, since negative handles are error codes.
    if (static_cast<int32_t>(s.handleSerial) < 0)
        s.handleSerial = 0;
    std::array<bool, 256> taken{};
    int found = 0;
    for (int k = 0; k < count; ++k) {
        int best = -1;
        // Takes the voice that has been free longest, as SndVoiceFree stamps the age; on a tie the
        // lower index wins.
        for (int i = first; i < end; ++i)
            if (!taken[i] && !Alive(s.voices[i]) && (best < 0 || s.voices[i].age < s.voices[best].age))
                best = i;
        if (best < 0)
            break;
        taken[best] = true;
        chosen[found++] = static_cast<int16_t>(best);
    }
    const bool stealEqual = SndActiveConfig().stealEqual != 0;
    // Takes what is still lacking from playing sounds, the lowest priority first and the oldest
    // among equals. A request of priority 5 facing priorities 3, 3 and 5 takes the older 3; the 5
    // is open to it only with stealEqual. Nothing is stopped until all voices are found, so a
    // refusal leaves the playing sounds alone.
    for (; found < count; ++found) {
        int best = -1;
        for (int i = first; i < end; ++i) {
            const SndVoice& v = s.voices[i];
            if (taken[i] || v.priority > kSndMaxSoundPriority)
                continue;
            if (!(v.priority < priority || (stealEqual && v.priority == priority)))
                continue;
            if (best < 0 || v.priority < s.voices[best].priority ||
                (v.priority == s.voices[best].priority && v.age < s.voices[best].age))
                best = i;
        }
        if (best < 0)
            return kSndNoFreeVoice;
        taken[best] = true;
        chosen[found] = static_cast<int16_t>(best);
    }
    // Makes the lowest index the head, whose index then goes into the handle.
    std::sort(chosen.begin(), chosen.begin() + count);
    for (int k = 0; k < count; ++k) {
        SndVoice& v = s.voices[chosen[k]];
        // Stealing one channel ends its whole sound with its group. That may already have freed a
        // later choice, hence the test for each.
        if (Alive(v))
            StopHead(v.head < 0 ? chosen[k] : v.head);
    }
    handle = static_cast<int32_t>(chosen[0] | s.handleSerial);
    for (int k = 0; k < count; ++k) {
        SndVoice& v = s.voices[chosen[k]];
        // The send gains survive the reset of the slot; SetUpChannel fills them afresh.
        const auto sends = v.sendGains;
        v = SndVoice{};
        v.sendGains = sends;
        v.active = SndVoiceActive::Playing;
        v.age = SndAllocationSerial()++;
        v.priority = priority;
        v.handle = k == 0 ? handle : -1;
        v.head = k == 0 ? -1 : chosen[0];
    }
    SndVoice& head = s.voices[chosen[0]];
    head.members = chosen;
    head.channelCount = static_cast<uint8_t>(count);
    return kSndOk;
}

int32_t SndPlay(int bankSlot, uint32_t patch, const SndPlayParams& params)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    bool registering = false;
    const auto image = SndBankImage(bankSlot, &registering);
    if (image.empty())
        return kSndBadHandle;
    if (registering)
        return kSndAlreadyPresent;
    std::vector<SndRegion> regions;
    // Damaged patch data is reported to the caller as a bad handle.
    if (const int parsed = SndPatchRegions(image, patch, regions); parsed != kSndOk)
        return parsed == kSndDamagedData ? kSndBadHandle : parsed;
    SndLock();
    // Drawn once for the whole play, so regions sounding together keep their pitch relative to
    // each other.
    const int32_t offset = SndRandomSpread(regions.front().playPitchSpread);
    const uint8_t groupId = NextGroupId();
    std::vector<int32_t> handles;
    for (const SndRegion& r : regions) {
        if (params.key < r.keyLow || params.key > r.keyHigh || params.velocity < r.velocityLow ||
            params.velocity > r.velocityHigh)
            continue;
        const int32_t handle = StartRegion({r, image, params, bankSlot, offset});
        if (handle < 0) {
            // A play is all or nothing: when one region cannot start, those before it are stopped
            // and the error goes back.
            for (int32_t h : handles)
                (void)SndLibVoiceStop(h);  // voices just started: their stop is not refused
            SndUnlock();
            return handle;
        }
        handles.push_back(handle);
    }
    // A later region may have stolen the voices of an earlier one, so handles that no longer
    // resolve are dropped.
    std::erase_if(handles, [](int32_t h) { return SndHeadOf(h) < 0; });
    int32_t result = handles.empty() ? kSndNoFreeVoice : handles.back();
    if (handles.size() > 1) {
        for (int32_t h : handles)
            ForEachMember(SndHeadOf(h), [&](int v) { V().voices[v].groupId = groupId; });
        // The last region's head leads, because its handle is the one returned and has to last
        // until the other regions end.
        V().voices[SndHeadOf(handles.back())].groupLeader = true;
    }
    SndUnlock();
    return result;
}

void SndComputeGain(SndVoice& v)
{
    // 16129 is 127 x 127, which brings the two 0 to 127 factors back to 1. Envelope 127, velocity
    // level 78 and volume 1.0 give about 0.614.
    float gain = static_cast<float>(v.envelopeLevel >> kLevelShift) * v.velocityLevel * v.volume / 16129.0f;
    if (v.tremolo.data && v.tremoloLength)
        gain = gain * TableByte(v.tremolo, v.tremoloPosition) / 127.0f;
    if (v.volumeCurve.data) {
        // The curve is read after tremolo and before the master volume; a gain of 0.5 reads entry
        // 63.
        const int index = std::clamp(static_cast<int>(gain * 127.0f), 0, 127);
        // The curve's signed bytes are levels out of 127; negative entries mean silence.
        gain = std::max<int>(0, static_cast<int8_t>(TableByte(v.volumeCurve, index))) / 127.0f;
    }
    v.gain = gain * SndMasterVolume();
}

void SndComputePitch(SndVoice& v)
{
    // Whoever changes the base pitch, the bend or the vibrato position has to set the cache to 0.
    // The multiplier is applied outside it and needs no reset.
    if (v.ratioCache == 0) {
        int32_t cents = v.basePitch;
        if (v.bendRange) {
            const int controller = v.pitchCurve.data ? TableByte(v.pitchCurve, v.bendController) : v.bendController;
            // 64 is the centre. With a range of 200 cents, controller 0 gives -200 and 127 gives
            // 196.
            cents += ((controller - kBendCentre) * v.bendRange) >> 6;
        }
        if (v.vibrato.data && v.vibratoLength)
            cents += (v.vibratoDepth * (TableByte(v.vibrato, v.vibratoPosition) - 64)) >> 6;
        v.ratioCache = SndCentsToRatio(cents);
    }
    // A multiplier of 4096 leaves the ratio as it is and 8192 doubles it; the result is capped at
    // 65535.
    v.finalRatio = static_cast<uint16_t>(
        std::min<uint32_t>(static_cast<uint32_t>(v.pitchMultiplier) * v.ratioCache >> 12, 0xFFFF));
}

void SndPushGains(int index)
{
    SndVoice& v = V().voices[index];
    std::array<float, kSndMaxChannels> pan{};
    // An LFE voice skips panning and goes to its own channel alone.
    if (v.lfeOnly)
        pan[kLfeChannel] = 1.0f;
    else
        SndPanGains(v.azimuth, pan);
    const float direct = v.dryLevel * v.gain / 127.0f;
    for (int c = 0; c < kSndMaxChannels; ++c)
        SndSetChannelGain(index, c, direct * pan[c]);
    for (int s = 0; s < kSndMaxSends; ++s) {
        // Send 0 is fed by every voice, the others only by classes with the all-sends bit. The
        // rest are set to 0 outright, which clears a gain left there before.
        const bool feeds = s == 0 || (v.voiceClass & kSndClassAllSends);
        SndSetSendGain(index, s, feeds ? v.sendGains[s] * v.sendLevel / 127.0f * v.gain : 0.0f);
    }
}

namespace {

void PushPitch(int head)
{
    SndVoice& h = V().voices[head];
    SndComputePitch(h);
    // The channels take over the head's ratio instead of computing their own, since vibrato and
    // bend changes are kept on the head; separate ratios would pull them apart.
    ForEachMember(head, [&](int m) {
        SndVoice& v = V().voices[m];
        v.finalRatio = h.finalRatio;
        SndApplyPitch(m, v.rate, v.finalRatio);
    });
}

// One voice's share of the tick; false when its sound stopped.
bool TickVoice(int index)
{
    SndVoice& v = V().voices[index];
    bool mark = false;
    // Vibrato advances on the head alone and reaches the other channels through PushPitch.
    if (v.head < 0 && v.vibrato.data && v.vibratoLength) {
        v.vibratoPosition = static_cast<uint8_t>((v.vibratoPosition + 1) % v.vibratoLength);
        v.ratioCache = 0;
        PushPitch(index);
    }
    if (v.tremolo.data && v.tremoloLength) {
        v.tremoloPosition = static_cast<uint8_t>((v.tremoloPosition + 1) % v.tremoloLength);
        mark = true;
    }
    if (v.rampStep != 0) {
        v.volume += v.rampStep;
        // A step that reaches or passes the target lands exactly on it and ends the ramp.
        if ((v.rampStep > 0 && v.volume >= v.rampTarget) || (v.rampStep < 0 && v.volume <= v.rampTarget)) {
            v.volume = v.rampTarget;
            v.rampStep = 0;
        }
        if (v.volume < 0) {
            StopHead(v.head < 0 ? index : v.head);
            return false;
        }
        mark = true;
    }
    v.envelopeTicks -= 1;
    if (v.envelopeStep != 0) {
        v.envelopeLevel = std::clamp(v.envelopeLevel + v.envelopeStep, 0, kMaxLevel << kLevelShift);
        mark = true;
    }
    if (v.envelopeTicks <= 0) {
        const int next = v.envelopeSegment + 1;
        // When one voice runs out of segments, its whole sound and group stop. The voice is free
        // afterwards, so the function has to return without touching it.
        if (next >= v.envelopeSegments || !LoadSegment(v, next)) {
            StopHead(v.head < 0 ? index : v.head);
            return false;
        }
    }
    // The mixer is updated just when tremolo, ramp or envelope moved; a held level costs no
    // pushes.
    if (mark) {
        SndComputeGain(v);
        SndPushGains(index);
    }
    return true;
}

}  // namespace

void SndVoiceTick()
{
    SndAllocationSerial()++;
    // Callbacks run before the voices, so what they change is already used in this tick.
    SndRunTickCallbacks();
    auto& voices = V().voices;
    // The state is read anew for each index, because stopping one voice can free others further
    // on. A waiting leader is not ticked.
    for (int i = 0; i < static_cast<int>(voices.size()); ++i)
        if (voices[i].active == SndVoiceActive::Playing)
            (void)TickVoice(i);  // a voice that stopped has freed itself in its tick
}

void SndVoiceFree(int index)
{
    auto& voices = V().voices;
    SndVoice& v = voices[index];
    if (!Alive(v))
        return;
    auto release = [&](SndVoice& voice) {
        voice.active = SndVoiceActive::Free;
        voice.groupId = 0;
        voice.groupLeader = false;
        voice.handle = -1;
        // Stamps the moment of freeing, by which SndVoiceAlloc finds the slot that has been free
        // longest.
        voice.age = SndAllocationSerial();
    };
    if (v.groupId != 0) {
        const uint8_t group = v.groupId;
        int others = 0;
        int waitingLeader = -1;
        for (int i = 0; i < static_cast<int>(voices.size()); ++i) {
            if (i == index || !Alive(voices[i]) || voices[i].groupId != group)
                continue;
            ++others;
            if (voices[i].groupLeader && voices[i].active == SndVoiceActive::LeaderWaiting)
                waitingLeader = i;
        }
        if (others > 0 && v.groupLeader) {
            v.active = SndVoiceActive::LeaderWaiting;  // its handle lives until the last member ends
            return;
        }
        release(v);
        // One other voice left, and that one the waiting leader, means the group is over. With
        // leader A and member B, A ending first only waits; when B ends both are released and the
        // handle stops resolving.
        if (others == 1 && waitingLeader >= 0)
            release(voices[waitingLeader]);
        return;
    }
    release(v);
}

int SndLibVoiceRelease(int32_t handle)
{
    if (const int ok = CheckHandle(handle); ok != kSndOk)
        return ok;
    std::vector<int> members;
    ForEachVoiceOf(SndHeadOf(handle), [&](int m) { members.push_back(m); });
    for (int m : members) {
        SndVoice& v = V().voices[m];
        // Stopping one voice stops its group, so voices collected above may be gone already.
        if (!Alive(v))
            continue;
        // Bit 0x80 asks for an immediate stop in place of a release segment.
        if (v.releaseSegment >= 0 && (v.releaseSegment & 0x80)) {
            StopHead(v.head < 0 ? m : v.head);
            continue;
        }
        // Jumps forward only: with release segment 3 a voice in segment 1 goes to 3, while one in
        // segment 4 carries on. A negative release segment leaves the voice playing its envelope.
        if (v.releaseSegment >= 0 && v.envelopeSegment < v.releaseSegment)
            (void)LoadSegment(v, v.releaseSegment);  // no such segment: the voice holds its level
    }
    return kSndOk;
}

int SndLibVoiceStop(int32_t handle)
{
    if (const int ok = CheckHandle(handle); ok != kSndOk)
        return ok;
    StopHead(SndHeadOf(handle));
    return kSndOk;
}

int SndLibVoiceIsDone(int32_t handle)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    // A handle that no longer resolves counts as done, whether the sound ended or was stolen. A
    // waiting leader still answers 0.
    return SndHeadOf(handle) < 0 ? 1 : 0;
}

int SndSetVolume(int32_t handle, int volume)
{
    if (const int ok = CheckHandle(handle); ok != kSndOk)
        return ok;
    const float value = std::clamp(volume, 0, 127) / 127.0f;
    ForEachVoiceOf(SndHeadOf(handle), [&](int m) {
        SndVoice& v = V().voices[m];
        // Cancels a running fade even when the volume already has the wanted value.
        v.rampStep = 0;
        if (v.volume != value) {
            v.volume = value;
            SndComputeGain(v);
            SndPushGains(m);
        }
    });
    return kSndOk;
}

int SndFadeVolume(int32_t handle, int ticks, int volume)
{
    if (const int ok = CheckHandle(handle); ok != kSndOk)
        return ok;
    const float target = std::clamp(volume, 0, 127) / 127.0f;
    ForEachVoiceOf(SndHeadOf(handle), [&](int m) {
        SndVoice& v = V().voices[m];
        v.rampTarget = target;
        // Each voice gets a step from its own current volume, and the change begins with the next
        // tick. From 1.0 to 0 in 4 ticks is -0.25 a tick; ticks below 1 count as 1.
        v.rampStep = (target - v.volume) / static_cast<float>(std::max(ticks, 1));
    });
    return kSndOk;
}

int SndSetPosition(int32_t handle, uint16_t azimuth, int32_t elevation)
{
    if (const int ok = CheckHandle(handle); ok != kSndOk)
        return ok;
    const bool mono = SndCurrentLayout() == SndSpeakerLayout::Mono;
    const int head = SndHeadOf(handle);
    ForEachVoiceOf(head, [&](int m) {
        SndVoice& v = V().voices[m];
        v.elevation = static_cast<int16_t>(std::clamp<int32_t>(elevation, kMinElevation, kMaxElevation));
        // Multichannel sounds keep their layout places; of the new position they store just the
        // elevation.
        if (v.channelCount != 1)
            return;
        const SndVoice& h = V().voices[v.head < 0 ? m : v.head];
        // The pan comes from the head of the voice's own region, so grouped regions keep their
        // separate places. The mono layout leaves it out.
        v.azimuth = static_cast<uint16_t>(azimuth + v.azimuthOffsets[0] + (mono ? 0 : h.baseAzimuth));
        SndPushGains(m);
    });
    return kSndOk;
}

int SndSetPitchBend(int32_t handle, int bend)
{
    if (const int ok = CheckHandle(handle); ok != kSndOk)
        return ok;
    const auto value = static_cast<uint8_t>(std::clamp(bend, 0, 127));
    const int head = SndHeadOf(handle);
    SndVoice& h = V().voices[head];
    // With a bend range of 0 the value is not even stored. Unlike volume, a bend reaches the
    // handle's own region and not its group.
    if (h.bendController == value || h.bendRange == 0)
        return kSndOk;
    h.bendController = value;
    h.ratioCache = 0;
    PushPitch(head);
    return kSndOk;
}

int SndSetPitchMultiplier(int32_t handle, uint16_t multiplier)
{
    if (const int ok = CheckHandle(handle); ok != kSndOk)
        return ok;
    const int head = SndHeadOf(handle);
    // The cached ratio stays valid, as the multiplier is applied after it.
    V().voices[head].pitchMultiplier = multiplier;
    PushPitch(head);
    return kSndOk;
}

int SndSetDryLevel(int32_t handle, int level)
{
    if (const int ok = CheckHandle(handle); ok != kSndOk)
        return ok;
    ForEachVoiceOf(SndHeadOf(handle), [&](int m) {
        V().voices[m].dryLevel = static_cast<uint8_t>(std::clamp(level, 0, 127));
        // The dry level enters when gains are pushed, so the voice's gain needs no new
        // computation.
        SndPushGains(m);
    });
    return kSndOk;
}

int SndLibSetMasterVolume(int volume)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    SndLock();
    // Set before the loop, because SndComputeGain multiplies the master volume into each voice's
    // stored gain.
    SndSetMasterVolumeValue(std::clamp(volume, 0, 127) / 127.0f);
    auto& voices = V().voices;
    for (int i = 0; i < static_cast<int>(voices.size()); ++i) {
        if (!Alive(voices[i]))
            continue;
        SndComputeGain(voices[i]);
        SndPushGains(i);
    }
    SndUnlock();
    return kSndOk;
}

int SndGetVoiceVolume(int32_t handle)
{
    if (const int ok = CheckHandle(handle); ok != kSndOk)
        return ok;
    // Rounding undoes the division by 127, so a set volume of 64 reads back as 64; during a fade
    // this is the current value.
    return static_cast<int>(std::lround(V().voices[SndHeadOf(handle)].volume * 127.0f));
}

// Takes a pool index, not a handle, and changes that one channel voice without its siblings or
// group.
int SndSetVoiceParam(int index, SndVoiceParam param, int32_t value)
{
    auto& voices = V().voices;
    if (index < 0 || index >= static_cast<int>(voices.size()) || !Alive(voices[index]))
        return kSndBadHandle;
    SndVoice& v = voices[index];
    switch (param) {
    case SndVoiceParam::Volume:
        // The scale here is 0 to 32767. A running fade is not cancelled and goes on from this
        // value.
        v.volume = std::clamp(value, 0, 0x7FFF) / 32767.0f;
        SndComputeGain(v);
        break;
    case SndVoiceParam::Speed:
        v.speed = static_cast<uint16_t>(std::clamp<int32_t>(value, kSndSpeedMin, kSndSpeedMax));
        SndSetSpeed(index, v.speed);
        break;
    case SndVoiceParam::Direction:
        if (v.channelCount == 1)
            v.azimuth = static_cast<uint16_t>(value);
        break;
    case SndVoiceParam::Elevation:
        v.elevation = static_cast<int16_t>(std::clamp<int32_t>(value, kMinElevation, kMaxElevation));
        break;
    case SndVoiceParam::SendLevel:
        // Brings 0 to 32767 down to 0 to 127: 0x4000 becomes 64.
        v.sendLevel = static_cast<uint8_t>(std::clamp(value, 0, 0x7FFF) >> 8);
        break;
    case SndVoiceParam::DryLevel:
        v.dryLevel = static_cast<uint8_t>(std::clamp(value, 0, 0x7FFF) >> 8);
        break;
    case SndVoiceParam::Mixer1:
        SndSetLowPass(index, static_cast<uint32_t>(std::clamp(value, 0, 0xFFFF)));
        break;
    case SndVoiceParam::Mixer2:
        SndSetHighPass(index, static_cast<uint32_t>(std::clamp(value, 0, 0xFFFF)));
        break;
    case SndVoiceParam::Pitch:
        v.pitchMultiplier = static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
        SndComputePitch(v);
        // Reaches this voice alone; the next PushPitch of its head sets the ratio again from the
        // head's values.
        SndApplyPitch(index, v.rate, v.finalRatio);
        break;
    }
    // Shared by all cases: direction and the two levels have their effect through this push.
    SndPushGains(index);
    return kSndOk;
}

}  // namespace audio
