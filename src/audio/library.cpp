/*
 * Runs the sound library from one shared state that holds configuration, heap, callback lists,
 * random numbers and output. Settings pass through StoreConfig, and SndLibStart turns the stored
 * record into voices, banks, streams and an open output. With a device, a service thread refills
 * it under SndLock; with file output no thread runs and SndRenderToFile pulls the frames.
 * SndRender cuts its frames into ticks of about 10 ms and runs voice work and periodic callbacks
 * at the start of a tick. A rate or voice count set during a run waits for SndLibReconfigure.
 */
#include "audio/library.h"

#include "audio/banks.h"
#include "audio/effect_bus.h"
#include "audio/mixer.h"
#include "audio/output.h"
#include "audio/panning.h"
#include "audio/streams.h"
#include "audio/voices.h"
#include "platform/threads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace audio {
namespace {

constexpr uint32_t kHeapAlign = 16;
constexpr uint32_t kDescriptorBytes = 8;
constexpr uint32_t kHeapLimitReserve = 47;
constexpr uint32_t kHeapLowestReserve = 15;
constexpr size_t kDefaultHeapBytes = 8u << 20;
constexpr uint32_t kTickRestart = 30000;
constexpr float kCallbackWrap = 30.0f;
constexpr uint32_t kServicePeriodMs = 10;
constexpr int32_t kMaxSleepMs = 200;
constexpr std::array<uint32_t, 6> kSeedConstants{0xF22D0E56, 0x883126E9, 0xC624DD2F,
                                                 0x0702C49C, 0x9E353F7D, 0x6FDF3B64};

// One allocation: offset counts from Heap::base and size is already rounded up to kHeapAlign. Free
// space has no descriptor of its own; it is the gap between two neighbours.
struct Descriptor {
    uint32_t offset;
    uint32_t size;
};

// The library heap: allocations from `base`, their descriptors in ascending offset order at the block's end.
struct Heap {
    std::byte* block = nullptr;
    uint32_t size = 0;
    std::byte* base = nullptr;
    uint32_t limit = 0;  // usable bytes from base, lowered by each descriptor
    uint32_t lowestFree = 0;
    uint32_t count = 0;

    // The table grows down from the block's end, so its first entry moves whenever count changes.
    // Call this again after a change of count instead of keeping the old pointer.
    Descriptor* Table() const { return reinterpret_cast<Descriptor*>(block + size) - count; }
};

struct Random {
    std::array<uint32_t, 5> w{};
    uint32_t n = 0;
};

// Changes asked for during a run, held until SndLibReconfigure applies them. SndLibStart clears
// them, so a change still waiting when the library stops is dropped.
struct PendingChanges {
    bool rate = false, voices = false;
    uint16_t rateValue = 0, voicesValue = 0;
};

struct LibraryState {
    bool running = false;
    bool configured = false;
    int probeResult = kSndOk;
    SndConfig config;
    // The record StoreConfig last accepted; during a run it is copied back over whatever a setter
    // hands in.
    SndConfig saved;
    PendingChanges pending;
    platform::Lock mutex;
    void (*lock)() = nullptr;
    void (*unlock)() = nullptr;
    std::span<std::byte> callerBlock;
    std::vector<std::byte> ownBlock;
    Heap heap;
    Random random;
    float master = 1.0f;
    uint32_t allocationSerial = 0;
    std::array<SndCallback, kSndTickListSize> tick{};
    int tickCount = 0;
    std::array<SndCallback, kSndUpdateListSize> update{};
    int updateCount = 0;
    // Head of an intrusive list: the nodes belong to their callers and must stay alive while they
    // are linked.
    SndPeriodicNode* periodic = nullptr;
    SndShutdownHooks hooks;
    float callbackAccumulator = 0;
    int callbackCounter = 0;
    float callbackIncrement = 0.5f;
    float callbackPeriod = 20.0f;
    uint32_t tickNumber = 0;
    uint32_t framesBeforeTick = 0;
    uint32_t tickFramesLeft = 0;
    int outputChannels = 2;
    uint32_t cpuFeatures = 0;
    SndOutputKind outputKind = SndOutputKind::Device;
    std::string outputPath;
    SndWaveFile wave;
    platform::Thread thread;
    std::atomic<bool> threadRun{false};
};

LibraryState& S()
{
    // Built on first use, so calls made while other static objects are being constructed still
    // find a complete state.
    static LibraryState state;
    return state;
}

void DefaultLock()
{
    S().mutex.lock();
}
void DefaultUnlock()
{
    S().mutex.unlock();
}

uint32_t AlignUp(uint64_t n)
{
    return static_cast<uint32_t>((n + kHeapAlign - 1) / kHeapAlign * kHeapAlign);
}

uint32_t ReadCpuFeatures()
{
    uint32_t bits = 0;
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        bits |= 1;
        // Bit 25 of EDX in CPUID leaf 1 reports SSE. It becomes the 2 that StoreConfig tests
        // before it leaves simd on; on other processors the result is 0 and simd goes off.
        if (d & (1u << 25))
            bits |= 2;
    }
    if (__get_cpuid(0x80000001, &a, &b, &c, &d) && (d & (1u << 31)))
        bits |= 4;
#endif
    return bits;
}

void HeapInit(std::span<std::byte> block)
{
    Heap& heap = S().heap;
    std::memset(block.data(), 0, block.size());
    heap.block = block.data();
    heap.size = static_cast<uint32_t>(block.size());
    const auto start = reinterpret_cast<uintptr_t>(block.data()) + sizeof(Heap);
    heap.base = block.data() + (AlignUp(start) - reinterpret_cast<uintptr_t>(block.data()));
    const uint32_t header = static_cast<uint32_t>(heap.base - block.data());
    heap.limit = heap.size > kHeapLimitReserve + header ? heap.size - kHeapLimitReserve - header : 0;
    heap.lowestFree = heap.size - kHeapLowestReserve;
    heap.count = 0;
}

// Validates a record as it is stored and derives the values the mixer and the render loop use.
void StoreConfig(const SndConfig& in)
{
    LibraryState& s = S();
    SndConfig config = in;
    // During a run only qualityPercent gets through, because voices, mixer and output were built
    // from the rest. A setter for another field still answers kSndOk, but the saved value stays.
    if (s.running) {
        const uint8_t quality = config.qualityPercent;
        config = s.saved;
        config.qualityPercent = quality;
    } else {
        // Six channels are five and the LFE; the device's largest count, 5, already stands for that pair.
        if (config.channels == 6) {
            config.channels = 5;
            config.lfe = 1;
        }
        // The clamp comes before the LFE test: a request for 5 channels and LFE on a device
        // limited to 2 becomes 2, and the next step then drops the LFE with it.
        config.channels =
            std::clamp(config.channels, config.minChannels, std::max(config.minChannels, config.maxChannels));
        if (config.channels == 2 || config.channels == 4)
            config.lfe = 0;
        config.rate = std::clamp(config.rate, config.minRate, config.maxRate);
        config.voices = std::min<uint16_t>(config.voices, config.maxVoices);
        config.streamSlots = std::min<uint8_t>(config.streamSlots, kSndMaxStreamSlots);
        uint8_t kept = 0;
        // Closes up the non-zero classes in place and in order. kept never passes i, so no entry
        // is overwritten before it is read: 3, 0, 7 becomes 3, 7 with a count of 2.
        for (int i = 0; i < std::min<int>(config.voiceClassCount, kSndMaxVoiceClasses); ++i)
            if (config.voiceClasses[i] != 0)
                config.voiceClasses[kept++] = config.voiceClasses[i];
        config.voiceClassCount = kept;
        // Exactly -1 asks for the default of 20 ms; other values are held to 10 to 100 ms. The
        // increment is the share of a period that one 10 ms tick covers, so 20 ms gives 0.5 and
        // 100 ms gives 0.1. callbackPeriodMs itself keeps the requested value.
        float period = config.callbackPeriodMs == -1.0f ? 20.0f : config.callbackPeriodMs;
        s.callbackPeriod = std::clamp(period, 10.0f, 100.0f);
        s.callbackIncrement = 10.0f / s.callbackPeriod;
        if (!(config.simd && (s.cpuFeatures & 2)))
            config.simd = 0;
    }
    s.config = config;
    s.saved = config;
}

/// Fills the configuration with its defaults once, probing the device; the probe's answer is kept in probeResult.
void EnsureDefaults()
{
    LibraryState& s = S();
    if (s.configured)
        return;
    // Set before the probe, so a failed probe is not repeated: its answer stays in probeResult and
    // comes back from every later SndGetConfig. The defaults below are filled in either way.
    s.configured = true;
    s.cpuFeatures = ReadCpuFeatures();
    SndConfig& c = s.config;
    c.bankSlots = 16;
    c.reservePercent = 90;
    c.stealEqual = 1;
    c.latencyClass = SndLatencyClass::Normal;
    c.callbackPeriodMs = -1.0f;
    std::array<uint8_t, 4> available{};
    // File output needs no device, so every mode is offered and probeResult stays kSndOk. The
    // output kind therefore has to be chosen before the first call that fills the defaults.
    if (s.outputKind == SndOutputKind::File) {
        c.maxChannels = 5;
        available = {1, 1, 1, 1};
    } else {
        s.probeResult = SndProbeDevice(c.maxChannels, available);
    }
    SndSetModeAvailability(available);
    c.maxVoices = 255;
    c.minRate = 11025;
    c.maxRate = 48000;
    c.minChannels = 1;
    c.simd = 1;
    c.voiceClassCount = 1;
    c.voiceClasses = {kSndDefaultVoiceClass};
    c.voices = 32;
    c.streamSlots = 16;
    c.rate = 44100;
    c.channels = 2;
    c.qualityPercent = 25;
    c.capability = static_cast<uint8_t>(s.cpuFeatures);
    s.saved = c;
}

float LatencyAdjustment(SndLatencyClass latency)
{
    switch (latency) {
    case SndLatencyClass::Lower10:
        return -10.0f;
    case SndLatencyClass::Higher20:
        return 20.0f;
    case SndLatencyClass::Higher50:
        return 50.0f;
    case SndLatencyClass::Normal:
        break;
    }
    return 0.0f;
}

uint32_t NowMs()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The service thread: one refill each 10 ms, re-synchronising its due time instead of accumulating lateness.
void AudioThread()
{
    uint32_t due = NowMs();
    uint32_t previous = due;
    while (S().threadRun.load()) {
        const uint32_t start = NowMs();
        SndLock();
        SndRefill(start, previous);
        SndUnlock();
        previous = start;
        due += kServicePeriodMs;
        // The signed difference stays right when the 32-bit millisecond count wraps. A late pass
        // gives a negative value and sleeps 1 ms; due keeps its 10 ms steps, so short sleeps
        // follow until the passes have caught up.
        int32_t sleep = static_cast<int32_t>(due - NowMs());
        if (sleep < 0 || sleep > kMaxSleepMs)
            sleep = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
    }
}

int StartOutput()
{
    LibraryState& s = S();
    const SndConfig& c = s.config;
    const int channels = c.channels + c.lfe;
    SndLock();
    SndMixerInit(c.voices, channels);
    SndUnlock();
    // The latency class adjusts the base each start from the same 30 ms, never on top of an earlier start's.
    SndSetBaseLatency(kSndBaseLatencyMs + LatencyAdjustment(c.latencyClass));
    // File output starts no thread: sound is produced only as SndRenderToFile asks for it.
    if (s.outputKind == SndOutputKind::File) {
        if (!s.wave.Open(s.outputPath, channels, c.rate))
            return kSndDeviceFailed;
        return kSndOk;
    }
    const int opened = SndOpenOutput(channels, c.rate);
    if (opened != kSndOk)
        return opened;
    // Must be true before the thread starts, or its loop could see false and end at once.
    s.threadRun = true;
    s.thread = platform::ThreadStart("audio", AudioThread);
    return kSndOk;
}

void StopOutput()
{
    LibraryState& s = S();
    // Call this without holding SndLock: the thread takes that lock in each pass, so a join under
    // it could wait for ever. The test also lets a start that failed before the thread existed use
    // the same path.
    if (s.thread.joinable()) {
        s.threadRun = false;
        s.thread.join();
    }
    SndCloseOutput();
    // Goes by whether the file is open and not by outputKind, which a caller may have changed
    // since the start.
    if (s.wave.IsOpen() && !s.wave.Close())
        std::fprintf(stderr, "sound: the rendered sound's file could not be completed\n");
    SndLock();
    SndMixerFree();
    SndUnlock();
}

void ResetTicks()
{
    // frames are worked out from tickNumber and framesBeforeTick together, so the two have to go
    // back to zero as a pair, above all when the rate changes.
    LibraryState& s = S();
    s.tickNumber = 0;
    s.framesBeforeTick = 0;
    s.tickFramesLeft = 0;
}

int LibInit(std::span<std::byte> block)
{
    LibraryState& s = S();
    if (s.running)
        return kSndOk;
    // Clears the whole block and empties the table, so it has to come before the voices, banks and
    // streams are set up, and no pointer from an earlier run stays valid.
    HeapInit(block);
    if (s.config.voices == 0) {
        EnsureDefaults();
        if (s.probeResult < 0)
            return s.probeResult;
    }
    SndSeedRandom(s.config.randomSeed);
    // A lock pair installed before the start is kept; the defaults fill in only when there is
    // none.
    if (!s.lock) {
        s.lock = DefaultLock;
        s.unlock = DefaultUnlock;
    }
    s.running = true;
    SndLock();
    SndVoicesInit(s.config.voices);
    SndBanksInit(s.config.bankSlots);
    SndStreamsInit(s.config.streamSlots);
    SndUnlock();
    s.master = 1.0f;
    s.allocationSerial = 0;
    // Both callback lists start empty, so callbacks have to be added again after each start. The
    // periodic list is left as it is.
    s.tickCount = 0;
    s.updateCount = 0;
    s.callbackAccumulator = 0;
    s.callbackCounter = 0;
    ResetTicks();
    const int output = StartOutput();
    if (output != kSndOk) {
        // Undoes the start in reverse: the output goes first so that nothing mixes any more, then
        // streams, banks and voices. running falls back to false, and a later start can try again.
        StopOutput();
        SndLock();
        SndStreamsFree();
        SndBanksFree();
        SndVoicesFree();
        SndUnlock();
        s.running = false;
        return output;
    }
    s.outputChannels = s.config.channels + s.config.lfe;
    SndSetSpeakerLayout(s.outputChannels);
    SndBuildPanTables();
    return kSndOk;
}

}  // namespace

int SndTranslateError(int code)
{
    // Turns internal codes into the smaller set that callers get. Apply it once only:
    // kSndAlreadyPresent becomes -7, and a second pass would turn that -7 into -11. Codes without
    // a case become -6.
    switch (code) {
    case 0:
        return 0;
    case kSndNoDriver:
        return -1;
    case kSndAlreadyPresent:
        return -7;
    case kSndNotProvided:
        return -8;
    case kSndStopWhileStopped:
        return -4;
    case kSndNotRunning:
        return -9;
    case kSndNoFreeVoice:
    case kSndNoMemory:
        return -2;
    case kSndBadHandle:
        return -10;
    case -7:
        return -11;
    default:
        return -6;
    }
}

// Only notes the block; SndLibStart puts it to use. The caller keeps ownership and must leave it
// in place until shutdown, which forgets it, so it has to be given again before the next start. As
// in the other calls with this argument, zero must be 0.
int SndSetHeap(int zero, std::span<std::byte> block)
{
    if (zero != 0)
        return kSndBadRequest;
    S().callerBlock = block;
    return kSndOk;
}

int SndGetHeap(int zero, std::span<std::byte>& block)
{
    if (zero != 0)
        return kSndBadRequest;
    if (!S().running)
        return kSndStopWhileStopped;
    // Empty when the library runs on its own block, since only a caller's block is noted here.
    block = S().callerBlock;
    return kSndOk;
}

int SndLibStart(uint32_t /*version*/)
{
    LibraryState& s = S();
    if (s.running)
        return kSndOk;
    SndConfig config;
    if (const int got = SndGetConfig(config); got < 0)
        return got;
    s.pending = {};
    // Voice classes go back to the single default at each start, whatever was set before. The
    // output mode, when one can be read, then decides the channels before StoreConfig validates
    // them.
    config.voiceClassCount = 1;
    config.voiceClasses = {kSndDefaultVoiceClass};
    int mode = 0;
    if (SndGetOutputMode(mode) == kSndOk)
        SndModeToChannels(config, mode);
    StoreConfig(config);
    std::span<std::byte> block = s.callerBlock;
    if (block.empty()) {
        // Without a caller's block the library keeps one of its own, so that nothing after start allocates.
        s.ownBlock.assign(kDefaultHeapBytes, std::byte{0});
        block = s.ownBlock;
    }
    return SndTranslateError(LibInit(block));
}

static int LibStop()
{
    LibraryState& s = S();
    if (!s.running)
        return kSndStopWhileStopped;
    // The hooks run first, while the voices, banks and streams they may work on still exist; a
    // hook that is not set is passed over.
    SndHooks().unloadPrograms ? SndHooks().unloadPrograms() : void();
    SndHooks().stopStreamPool ? SndHooks().stopStreamPool() : void();
    SndHooks().destroyStreams ? SndHooks().destroyStreams() : void();
    SndHooks().stopSequencer ? SndHooks().stopSequencer() : void();
    SndFreePanTables();
    (void)SndUnregisterBank(-1);  // the banks' tables are freed below whatever a bank's removal answered
    // Joins the service thread before anything below is freed, so no refill can reach freed voices
    // or streams.
    StopOutput();
    SndLock();
    SndStreamsFree();
    SndVoicesFree();
    SndBanksFree();
    SndUnlock();
    const int peak = SndHeapPeakPercent();
    s.running = false;
    return peak;
}

int SndLibShutdown()
{
    (void)LibStop();  // answers the heap's peak, or that it was stopped already: a shutdown wants neither
    S().callerBlock = {};
    S().ownBlock.clear();
    S().ownBlock.shrink_to_fit();
    return kSndOk;
}

int SndLibReconfigure()
{
    LibraryState& s = S();
    if (!s.running)
        return kSndBadRequest;
    if (s.hooks.stopPrograms)
        s.hooks.stopPrograms();
    if (s.hooks.stopPooledStreams)
        s.hooks.stopPooledStreams();
    SndLock();
    // A voice in use or a loaded preset refuses the change. The pending values survive for another
    // try, but the programs and pooled streams have been stopped by then.
    const bool busy = SndVoicesInUse() > 0 || SndAnyPresetLoaded();
    SndUnlock();
    if (busy)
        return kSndBadRequest;
    SndFreePanTables();
    StopOutput();
    SndConfig config = s.config;
    int mode = 0;
    if (SndTakePendingMode(mode))
        SndModeToChannels(config, mode);
    if (s.pending.voices)
        config.voices = s.pending.voicesValue;
    if (s.pending.rate)
        config.rate = s.pending.rateValue;
    s.pending = {};
    s.running = false;  // so that the whole validation runs
    StoreConfig(config);
    s.running = true;
    SndLock();
    // Only the voices are remade. The heap, banks and streams carry over, so their contents
    // outlive a change of rate or voice count.
    SndVoicesFree();
    SndVoicesInit(s.config.voices);
    SndUnlock();
    ResetTicks();
    const int output = StartOutput();
    s.outputChannels = s.config.channels + s.config.lfe;
    SndSetSpeakerLayout(s.outputChannels);
    SndBuildPanTables();
    return output;
}

bool SndLibIsStarted()
{
    return S().running;
}

void SndSetOutputKind(SndOutputKind kind, std::string path)
{
    S().outputKind = kind;
    S().outputPath = std::move(path);
}

int SndGetConfig(SndConfig& config)
{
    EnsureDefaults();
    config = S().config;
    return SndTranslateError(S().probeResult);
}

int SndSetConfig(const SndConfig& config)
{
    EnsureDefaults();
    StoreConfig(config);
    return kSndOk;
}

namespace {
// Reads the record, changes one field and stores it whole, so a single setting meets the same
// validation as a complete configuration and lands in saved as well.
template <typename Change>
int ChangeConfig(int zero, Change change)
{
    if (zero != 0)
        return kSndBadRequest;
    // The settings change whether or not a device answered the probe; the start reports a missing device.
    SndConfig config;
    (void)SndGetConfig(config);  // with no device answering, the configuration still holds its stored values
    change(config);
    return SndSetConfig(config);
}
}  // namespace

int SndSetBankSlots(int zero, uint16_t slots)
{
    return ChangeConfig(zero, [&](SndConfig& c) { c.bankSlots = slots; });
}
int SndGetBankSlots(int zero, uint16_t& slots)
{
    if (zero != 0)
        return kSndBadRequest;
    EnsureDefaults();
    slots = S().config.bankSlots;
    return kSndOk;
}
int SndSetStreamSlots(int zero, uint8_t slots)
{
    return ChangeConfig(zero, [&](SndConfig& c) { c.streamSlots = slots; });
}
int SndSetStealEqual(int zero, bool steal)
{
    return ChangeConfig(zero, [&](SndConfig& c) { c.stealEqual = steal ? 1 : 0; });
}
int SndSetRandomSeed(int zero, uint32_t seed)
{
    return ChangeConfig(zero, [&](SndConfig& c) { c.randomSeed = seed; });
}
int SndSetSimd(int zero, bool simd)
{
    return ChangeConfig(zero, [&](SndConfig& c) { c.simd = simd ? 1 : 0; });
}
int SndSetLatencyClass(int zero, SndLatencyClass latency)
{
    return ChangeConfig(zero, [&](SndConfig& c) { c.latencyClass = latency; });
}
int SndSetCallbackRate(float rate)
{
    // Turns calls per second into a period: 50 gives 20 ms. A rate of 0 gives an infinite period,
    // which StoreConfig limits to 100 ms; a negative rate is stored as it stands, -1 meaning the
    // default.
    return ChangeConfig(0, [&](SndConfig& c) { c.callbackPeriodMs = rate >= 0 ? 1000.0f / rate : rate; });
}
float SndGetCallbackRate()
{
    EnsureDefaults();
    const float period = S().config.callbackPeriodMs;
    // Gives back the rate that was asked for, not the one in use: 5 per second is stored as 200 ms
    // and read as 5, while SndCallbackPeriodMs answers the limited 100.
    return period >= 0 ? 1000.0f / period : period;
}
int SndSetQuality(int zero, float quality)
{
    // The fraction is cut, not rounded: 0.255 is stored as 25. The product has to fit a uint8_t,
    // so quality must not be negative or reach 2.56.
    return ChangeConfig(zero, [&](SndConfig& c) { c.qualityPercent = static_cast<uint8_t>(quality * 100.0f); });
}
float SndGetQuality()
{
    return S().config.qualityPercent * 0.01f;
}
int SndSetReserve(int zero, float reserve)
{
    return ChangeConfig(zero, [&](SndConfig& c) { c.reservePercent = static_cast<uint8_t>(reserve * 100.0f); });
}
float SndGetReserve()
{
    return S().config.reservePercent * 0.01f;
}

int SndClampRate(int zero, uint32_t wanted, uint16_t& rate)
{
    if (zero != 0)
        return kSndBadRequest;
    EnsureDefaults();
    // Clamped at 32 bits before it is narrowed: with the default limits 96000 becomes 48000 and
    // 8000 becomes 11025.
    rate = static_cast<uint16_t>(std::clamp<uint32_t>(wanted, S().config.minRate, S().config.maxRate));
    return kSndOk;
}

int SndSetRate(int zero, uint32_t rate)
{
    if (zero != 0)
        return kSndBadRequest;
    // Without this cap 96000 would wrap to 30464 in 16 bits and pass as a valid rate. Capped to
    // 65535, it is brought down to maxRate by StoreConfig.
    const auto value = static_cast<uint16_t>(std::min<uint32_t>(rate, 0xFFFF));
    if (S().running) {
        S().pending.rate = true;
        S().pending.rateValue = value;
        return kSndOk;
    }
    return ChangeConfig(0, [&](SndConfig& c) { c.rate = value; });
}

int SndGetRateSetting(int zero, uint16_t& rate)
{
    if (zero != 0)
        return kSndBadRequest;
    EnsureDefaults();
    // A rate still waiting in pending does not show here until SndLibReconfigure has applied it.
    rate = S().config.rate;
    return kSndOk;
}

int SndGetMaxVoices(int zero, uint8_t& voices)
{
    if (zero != 0)
        return kSndBadRequest;
    EnsureDefaults();
    voices = S().config.maxVoices;
    return kSndOk;
}

int SndSetVoiceCount(int zero, uint16_t count)
{
    if (zero != 0)
        return kSndBadRequest;
    if (S().running) {
        S().pending.voices = true;
        S().pending.voicesValue = count;
        return kSndOk;
    }
    return ChangeConfig(0, [&](SndConfig& c) { c.voices = count; });
}

int SndGetVoiceCount(int zero, uint16_t& count)
{
    if (zero != 0)
        return kSndBadRequest;
    EnsureDefaults();
    count = S().config.voices;
    return kSndOk;
}

void SndSetHostCallback(void (*callback)())
{
    S().config.hostCallback = callback;
}
void SndSetHostWords(uint32_t first, uint32_t second)
{
    S().config.hostWords[0] = first;
    S().config.hostWords[1] = second;
}

void SndLock()
{
    // Works before the library has started too, falling back to the library's own mutex.
    if (S().lock)
        S().lock();
    else
        DefaultLock();
}

void SndUnlock()
{
    if (S().unlock)
        S().unlock();
    else
        DefaultUnlock();
}

void SndUseRegistryLock(void (*lock)(), void (*unlock)())
{
    // Change the pair only while nobody holds the lock, or the holder would release a different
    // one. If lock is already installed, the unlock passed with it is ignored.
    if (S().lock == lock)
        return;
    S().lock = lock;
    S().unlock = unlock;
}

int SndAddTickCallback(SndCallback callback)
{
    LibraryState& s = S();
    if (!s.running)
        return kSndNotRunning;
    // A seventh callback would write past the list: it is refused.
    if (s.tickCount >= kSndTickListSize)
        return kSndNoFreeVoice;
    SndLock();
    // Duplicates are not looked for: a callback added twice runs twice, and one removal takes out
    // the first entry only.
    s.tick[s.tickCount++] = callback;
    SndUnlock();
    return kSndOk;
}

void SndRemoveTickCallback(SndCallback callback)
{
    LibraryState& s = S();
    SndLock();
    auto end = s.tick.begin() + s.tickCount;
    if (auto found = std::find(s.tick.begin(), end, callback); found != end) {
        // Closes the gap by shifting, which keeps the remaining callbacks in the order they were
        // added.
        std::copy(found + 1, end, found);
        s.tick[--s.tickCount] = nullptr;
    }
    SndUnlock();
}

int SndAddUpdateCallback(SndCallback callback)
{
    LibraryState& s = S();
    if (!s.running)
        return kSndNotRunning;
    if (s.updateCount >= kSndUpdateListSize)
        return kSndNoFreeVoice;
    // Unlike the tick list, this one is changed and walked without SndLock, so adding, removing
    // and SndUpdate belong on one thread.
    s.update[s.updateCount++] = callback;
    return kSndOk;
}

void SndRemoveUpdateCallback(SndCallback callback)
{
    LibraryState& s = S();
    auto end = s.update.begin() + s.updateCount;
    if (auto found = std::find(s.update.begin(), end, callback); found != end) {
        std::copy(found + 1, end, found);
        s.update[--s.updateCount] = nullptr;
    }
}

void SndUpdate()
{
    LibraryState& s = S();
    if (!s.running)
        return;
    for (int i = 0; i < s.updateCount; ++i)
        s.update[i]();
}

void SndRunTickCallbacks()
{
    LibraryState& s = S();
    for (int i = 0; i < s.tickCount; ++i)
        s.tick[i]();
}

// Puts the node at the head, so the newest runs first. It must not be linked already: adding the
// head again would make it its own successor, and RunTick would never leave the list. No lock is
// taken here, so a caller on another thread than the renderer has to hold SndLock.
void SndAddPeriodic(SndPeriodicNode& node)
{
    LibraryState& s = S();
    node.previous = nullptr;
    node.next = s.periodic;
    if (s.periodic)
        s.periodic->previous = &node;
    s.periodic = &node;
}

void SndRemovePeriodic(SndPeriodicNode& node)
{
    LibraryState& s = S();
    // A node with no previous one is either the head or not linked, and the comparison with the
    // head tells which. Clearing both links at the end makes a second removal harmless.
    if (node.previous)
        node.previous->next = node.next;
    else if (s.periodic == &node)
        s.periodic = node.next;
    else
        return;  // not linked
    if (node.next)
        node.next->previous = node.previous;
    node.next = node.previous = nullptr;
}

float SndCallbackPeriodMs()
{
    return S().callbackPeriod;
}
SndShutdownHooks& SndHooks()
{
    return S().hooks;
}

namespace {

void RunTick()
{
    LibraryState& s = S();
    ++s.tickNumber;
    SndVoiceTick();
    s.callbackAccumulator += s.callbackIncrement;
    // Periodic callbacks run when the rounded sum changes. With an increment of 0.5 the first sums
    // 0.5, 1.0, 1.5 and 2.0 round to 1, 1, 2 and 2, so they run on ticks 1 and 3, which is every
    // 20 ms.
    const int counter = static_cast<int>(std::lround(s.callbackAccumulator));
    if (s.callbackAccumulator > kCallbackWrap)
        s.callbackAccumulator -= kCallbackWrap;
    if (counter != s.callbackCounter) {
        s.callbackCounter = counter;
        for (SndPeriodicNode* node = s.periodic; node;) {
            SndPeriodicNode* next = node->next;  // the callback may unlink its own node
            node->callback(*node);
            node = next;
        }
    }
    // Counts from the total due so far, so what the rounding to 16 cuts off is carried on. At
    // 44100, tick 1 is due 441 frames and gives 432; tick 2 is due 882, less 432 leaves 450, and
    // gives 448.
    const uint64_t due = static_cast<uint64_t>(s.config.rate) * s.tickNumber / 100;
    const uint32_t frames = static_cast<uint32_t>(due - s.framesBeforeTick) / 16 * 16;
    s.tickFramesLeft = frames;
    s.framesBeforeTick += frames;
    // Restarts the count after 300 seconds of ticks. At 44100 that is 13,230,000 frames, a
    // multiple of 16, so no remainder is lost there.
    if (s.tickNumber >= kTickRestart) {
        s.tickNumber = 0;
        s.framesBeforeTick = 0;
    }
}

}  // namespace

void SndRender(int16_t* output, uint32_t frames)
{
    LibraryState& s = S();
    while (frames > 0) {
        // A tick may span calls. At 44100, a first call for 1000 frames takes ticks of 432 and 448
        // and then 120 frames of the next 432; the remaining 312 open the following call without a
        // new tick.
        if (s.tickFramesLeft == 0)
            RunTick();
        const uint32_t piece = std::min(s.tickFramesLeft, frames);
        SndMixOutput(output, piece);
        SndStreamDispatchEvents();
        s.tickFramesLeft -= piece;
        frames -= piece;
        // Samples are interleaved, so the pointer moves by frames times channels.
        output += static_cast<size_t>(piece) * s.outputChannels;
    }
}

uint32_t SndTickFramesLeft()
{
    return S().tickFramesLeft;
}

int SndRenderToFile(uint32_t frames)
{
    LibraryState& s = S();
    if (!s.running)
        return kSndNotRunning;
    if (!s.wave.IsOpen())
        return kSndNotProvided;
    std::vector<int16_t> samples(static_cast<size_t>(frames) * s.outputChannels);
    SndLock();
    SndRender(samples.data(), frames);
    // The lock is released before the file is written, so disk time does not hold up other users
    // of the library.
    SndUnlock();
    return s.wave.Append(samples) ? kSndOk : kSndDeviceFailed;
}

int SndOutputChannels()
{
    return S().outputChannels;
}
int SndOutputRate()
{
    return S().config.rate;
}
const SndConfig& SndActiveConfig()
{
    return S().config;
}

void* SndHeapAlloc(size_t size)
{
    Heap& heap = S().heap;
    // The size test has to come before AlignUp, whose 32-bit result would cut a larger size short.
    if (!heap.block || size > heap.size)
        return nullptr;
    // A request for 0 bytes still takes 16, which gives it an offset of its own for SndHeapFree to
    // find; 40 bytes take 48.
    const uint32_t n = AlignUp(std::max<size_t>(size, 1));
    if (heap.limit < kDescriptorBytes)
        return nullptr;
    const uint32_t limit = heap.limit - kDescriptorBytes;  // the new descriptor takes its room first
    Descriptor* table = heap.Table();
    // The table lies in descending addresses: entry count-1 is the lowest offset.
    uint32_t position = 0;
    uint32_t gapStart = 0;
    uint32_t insertAt = heap.count;  // index in ascending-offset order
    // First fit: walks the blocks by rising offset and takes the first gap that is large enough.
    // With blocks at 0 and 32, each of 16 bytes, a request for 16 finds the gap from 16 to 32 at i
    // = 1.
    for (uint32_t i = 0; i < heap.count; ++i) {
        const Descriptor& d = table[heap.count - 1 - i];
        const uint32_t gapEnd = std::min(d.offset, limit);
        if (gapEnd >= gapStart && gapEnd - gapStart >= n) {
            insertAt = i;
            position = gapStart;
            break;
        }
        gapStart = d.offset + d.size;
    }
    // No gap was found, so the room after the last block is tried, up to the limit already lowered
    // for the new descriptor. A failure here has changed nothing yet.
    if (insertAt == heap.count) {
        if (gapStart > limit || limit - gapStart < n)
            return nullptr;
        position = gapStart;
    }
    // Grow the table downward by one entry and open the place for the new descriptor.
    heap.count += 1;
    Descriptor* grown = heap.Table();
    // With the blocks at 0 and 32 and a new one at 16, count is now 3 and insertAt is 1, so one
    // entry, offset 32, moves down and the new descriptor goes in behind it.
    const uint32_t lowerEntries = heap.count - 1 - insertAt;  // entries with higher offsets sit below
    std::memmove(grown, grown + 1, lowerEntries * sizeof(Descriptor));
    grown[lowerEntries] = {position, n};
    heap.limit -= kDescriptorBytes;
    uint32_t end = 0;
    for (uint32_t i = 0; i < heap.count; ++i)
        end = std::max(end, grown[i].offset + grown[i].size);
    // Keeps the smallest room ever left above the highest block. Holes between blocks do not count
    // as free, so the peak reflects how far the heap has reached.
    heap.lowestFree = std::min(heap.lowestFree, heap.limit > end ? heap.limit - end : 0);
    return heap.base + position;
}

void SndHeapFree(void* block)
{
    Heap& heap = S().heap;
    if (!block || !heap.block)
        return;
    const auto* p = static_cast<std::byte*>(block);
    if (p < heap.base || p >= heap.block + heap.size)
        return;
    const auto offset = static_cast<uint32_t>(p - heap.base);
    Descriptor* table = heap.Table();
    for (uint32_t i = 0; i < heap.count; ++i) {
        // Only the exact start of a live block matches; a pointer into the middle of one, or one
        // already freed and not handed out again, changes nothing.
        if (table[i].offset == offset) {
            // Entries with higher offsets move up one place over the freed one, which fits the
            // table's new start once count drops. Neighbouring gaps need no merging, since
            // SndHeapAlloc measures them from the blocks that remain.
            std::memmove(table + 1, table, i * sizeof(Descriptor));
            heap.count -= 1;
            heap.limit += kDescriptorBytes;
            return;
        }
    }
}

int SndHeapPeakPercent()
{
    const Heap& heap = S().heap;
    if (heap.size == 0)
        return 0;
    return static_cast<int>((static_cast<uint64_t>(heap.size) - heap.lowestFree) * 100 / heap.size);
}

void SndSeedRandom(uint32_t seed)
{
    Random& r = S().random;
    // The additions wrap at 32 bits, and equal seeds give equal sequences.
    for (int i = 0; i < 5; ++i)
        r.w[i] = seed + kSeedConstants[i];
    r.n = seed + kSeedConstants[5];
}

uint32_t SndRandom()
{
    Random& r = S().random;
    // Adds upward from w[4] to w[0], each word taking the already updated word below it and the
    // carry. With all words and n at 1, the words from w[4] to w[0] become 2, 3, 4, 5 and 6, and 6
    // is returned.
    uint64_t sum = static_cast<uint64_t>(r.w[4]) + r.n;
    r.w[4] = static_cast<uint32_t>(sum);
    for (int i = 3; i >= 0; --i) {
        sum = static_cast<uint64_t>(r.w[i]) + r.w[i + 1] + (sum >> 32);
        r.w[i] = static_cast<uint32_t>(sum);
    }
    r.n += 1;
    // When the counter wraps to 0, its carry goes into w[4] and climbs only as long as a word
    // wraps too.
    if (r.n == 0)
        for (int i = 4; i >= 0 && ++r.w[i] == 0; --i) {
        }
    return r.w[0];
}

int32_t SndRandomSpread(int32_t range)
{
    range = std::clamp(range, 0, 65536);
    // draw runs from -16384 to 16383, so a range of 100 gives -100 to 99. The limit of 65536 keeps
    // the product within 32 bits. A range of 0 or less gives 0 but still uses up one random
    // number.
    const int32_t draw = static_cast<int32_t>(SndRandom() & 0x7FFF) - 0x4000;
    return (range * draw) >> 14;
}

uint32_t SndGetCpuFeatures()
{
    S().cpuFeatures = ReadCpuFeatures();
    return S().cpuFeatures;
}

float SndMasterVolume()
{
    return S().master;
}
void SndSetMasterVolumeValue(float volume)
{
    S().master = volume;
}
// Returned by reference so that callers can advance the count themselves; each start sets it back
// to 0.
uint32_t& SndAllocationSerial()
{
    return S().allocationSerial;
}

}  // namespace audio
