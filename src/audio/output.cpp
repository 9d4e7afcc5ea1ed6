/*
 * Keeps a looping ring of samples filled ahead of the sound device's cursor, and separately writes
 * PCM to wave files. SndOpenOutput resets the shared OutputState and opens the device; each
 * SndRefill pass then reads the cursor, gets a target from SndRefillTarget, renders the stretch
 * since the last write with WritePiece and lets AdaptLatency tune the lead for the next pass. That
 * state has no lock of its own and relies on the library lock. A wave file is written under a
 * temporary name and gets its real one in Close.
 */
#include "audio/output.h"

#include "audio/library.h"
#include "audio/snd_codes.h"
#include "platform/audio/sound_device.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace audio {
namespace {

constexpr std::array<int, 4> kProbeChannels{1, 2, 4, 6};
// The code reported for the channel count at the same index; six channels report as 5.
constexpr std::array<uint8_t, 4> kProbeCodes{1, 2, 4, 5};
constexpr uint32_t kProbeRate = 44100;
constexpr float kGapOutlierMs = 300.0f;
constexpr float kWindowRestartGapMs = 10.0f;
constexpr float kAdaptiveFloorMs = 10.0f;

// The host's sound device behind the refill's contract.
class HostDevice final : public SndDevice {
public:
    int Open(int channels, uint32_t rate, uint32_t ringFrames) override
    {
        switch (ring_.Open(channels, rate, ringFrames)) {
        case platform::SoundOpenResult::Ok:
            return kSndOk;
        case platform::SoundOpenResult::NoDriver:
            return kSndNotRunning;
        case platform::SoundOpenResult::DeviceBusy:
            return kSndAlreadyPresent;
        case platform::SoundOpenResult::Failed:
            break;
        }
        return kSndDeviceFailed;
    }
    void Close() override { ring_.Close(); }
    bool Playing() override { return ring_.Playing(); }
    bool Resume() override { return ring_.Resume(); }
    std::optional<uint32_t> WriteCursor() override
    {
        if (!ring_.IsOpen())
            return std::nullopt;
        return ring_.ReadCursor();
    }
    // The ring has a single cursor, so the latency is measured from the same point as the refill's
    // lead.
    std::optional<uint32_t> PlayCursor() override { return WriteCursor(); }
    std::span<int16_t> Ring() override { return ring_.Frames(); }
    void Lock() override { ring_.Lock(); }
    void Unlock() override { ring_.Unlock(); }

private:
    platform::SoundRing ring_;
};

struct OutputState {
    std::unique_ptr<SndDevice> device;
    bool open = false;
    int channels = 2;
    uint32_t rate = 44100;
    uint32_t frames = 0;
    uint32_t half = 0;
    uint32_t lastWrite = 0;
    std::optional<uint32_t> lastCursor;
    int stall = 0;
    int reopenCount = 0;
    float baseLatency = kSndBaseLatencyMs;
    float adaptive = kSndStartAdaptiveLatencyMs;
    float windowGap = 0;
    int countdown = kSndFirstWindowPasses;
};

OutputState& O()
{
    static OutputState state;
    return state;
}

SndDevice& Device()
{
    OutputState& o = O();
    // The host device is made on first use, so a device installed earlier through SndSetDevice
    // takes its place.
    if (!o.device)
        o.device = std::make_unique<HostDevice>();
    return *o.device;
}

int OpenDevice()
{
    OutputState& o = O();
    o.frames = SndRingFrames(o.rate);
    o.half = o.frames / 2;
    // A failure leaves o.open untouched: SndRefill clears it beforehand and SndOpenOutput clears
    // it through SndCloseOutput.
    const int opened = Device().Open(o.channels, o.rate, o.frames);
    if (opened != kSndOk)
        return opened;
    o.open = true;
    return kSndOk;
}

void WritePiece(uint32_t position, uint32_t frames)
{
    OutputState& o = O();
    if (frames == 0)
        return;
    auto ring = Device().Ring();
    // A piece that would run past the ring is dropped whole, not clipped; this also covers a
    // device whose ring is empty. The product is widened to 64 bits before the comparison.
    if (static_cast<uint64_t>(position + frames) * o.channels > ring.size())
        return;
    // The mixer renders straight into the ring, so the device's lock is held for the whole render.
    Device().Lock();
    SndRender(ring.data() + static_cast<size_t>(position) * o.channels, frames);
    Device().Unlock();
}

void AdaptLatency(uint32_t nowMs, uint32_t previousPassMs)
{
    OutputState& o = O();
    // The unsigned subtraction stays right when the millisecond counter wraps: 5 less 0xFFFFFFFB
    // is 10.
    float gap = static_cast<float>(nowMs - previousPassMs);
    // A pause above 300 ms counts as the largest gap already seen in this window, so one long stop
    // does not set the lead.
    if (gap > kGapOutlierMs)
        gap = o.windowGap;
    o.windowGap = std::max(o.windowGap, gap);
    // The lead grows at once with a late pass but shrinks only when a window ends. There a lead of
    // 40 ms with a largest gap of 18 falls to 18, and with a largest gap of 6 to the floor of 10.
    if (o.adaptive < gap)
        o.adaptive = gap;
    if (--o.countdown <= 0) {
        o.adaptive = std::max(std::min(o.adaptive, o.windowGap), kAdaptiveFloorMs);
        o.countdown = kSndWindowPasses;
        o.windowGap = kWindowRestartGapMs;
    }
    o.adaptive = std::min(o.adaptive, kSndMaxLatencyMs);
}

}  // namespace

uint32_t SndRingFrames(uint32_t rate)
{
    // Dividing before the multiplication by 16 makes the result a multiple of 16: 44100 gives 1378
    // x 16.
    return rate * 500 / 16000 * 16;
}

uint32_t SndRefillTarget(uint32_t writeCursor, float latencyMs, uint32_t rate, uint32_t ringFrames)
{
    // At 44100 Hz 45 ms is a lead of 1984 frames. In a ring of 22048 a cursor at 1000 gives 2976,
    // and one at 21000 gives 22976, which wraps to 928. The single subtraction is enough while the
    // cursor lies in the ring and the lead is shorter than the ring.
    const auto lead = static_cast<uint32_t>(latencyMs * 0.001f * static_cast<float>(rate));
    uint32_t target = (writeCursor + lead) / 16 * 16;
    if (target >= ringFrames)
        target -= ringFrames;
    return target;
}

int SndProbeDevice(uint8_t& maxChannels, std::array<uint8_t, 4>& available)
{
    available = {};
    maxChannels = 0;
    int firstFailure = kSndOk;
    for (size_t i = 0; i < kProbeChannels.size(); ++i) {
        // The probe opens and closes the same device that the output plays on, so it must not run
        // while the output is open.
        const int opened = Device().Open(kProbeChannels[i], kProbeRate, SndRingFrames(kProbeRate));
        if (opened == kSndOk) {
            available[i] = 1;
            maxChannels = kProbeCodes[i];
        } else if (firstFailure == kSndOk) {
            firstFailure = opened;
        }
        Device().Close();
    }
    // A failure is reported only when no count opened. If 1 and 2 channels open and 4 and 6 do
    // not, the answer is kSndOk with a maximum code of 2.
    return maxChannels == 0 ? firstFailure : kSndOk;
}

int SndOpenOutput(int channels, uint32_t rate)
{
    OutputState& o = O();
    o.channels = channels;
    o.rate = rate;
    // Positions and lead start afresh, while baseLatency and reopenCount carry over from one open
    // to the next.
    o.lastWrite = 0;
    o.lastCursor.reset();
    o.stall = 0;
    o.adaptive = kSndStartAdaptiveLatencyMs;
    o.windowGap = 0;
    o.countdown = kSndFirstWindowPasses;
    const int opened = OpenDevice();
    if (opened != kSndOk) {
        SndCloseOutput();
        return opened;
    }
    return kSndOk;
}

void SndCloseOutput()
{
    OutputState& o = O();
    // The device object is kept for the next open; testing the pointer avoids making a device only
    // to close it.
    if (o.device)
        o.device->Close();
    o.open = false;
}

void SndRefill(uint32_t nowMs, uint32_t previousPassMs)
{
    OutputState& o = O();
    if (!o.open)
        return;
    if (!Device().Playing()) {
        (void)Device().Resume();  // a device that will not resume stalls, and the stall reopens it
        return;
    }
    std::optional<uint32_t> cursor = Device().WriteCursor();
    if (!cursor)
        return;
    // An unmoved cursor counts as a stall, and any movement sets the count back to 0, so only 100
    // such passes in a row reopen the device.
    if (o.lastCursor && *cursor == *o.lastCursor) {
        if (++o.stall >= kSndStallPasses) {
            // A device that stopped taking frames is reopened; the mixer keeps its voices.
            Device().Close();
            // Cleared before the reopen, so that after a failed one later passes return at the
            // top.
            o.open = false;
            ++o.reopenCount;
            o.stall = 0;
            if (OpenDevice() != kSndOk)
                return;
            // Opened again as at the output's open: the lead starts over from its first window.
            o.lastWrite = 0;
            o.adaptive = kSndStartAdaptiveLatencyMs;
            o.windowGap = 0;
            o.countdown = kSndFirstWindowPasses;
            cursor = Device().WriteCursor();
            if (!cursor)
                return;
        }
    } else {
        o.stall = 0;
    }
    o.lastCursor = cursor;
    const uint32_t target = SndRefillTarget(*cursor, o.baseLatency + o.adaptive, o.rate, o.frames);
    // The sign and size of d tell a wrapped target from one already covered. With a half of 11024
    // and lastWrite at 21984, a target of 928 gives -21056: it has wrapped, so 64 frames go to the
    // end and 928 to the start. A target of 21936 gives -48, which is already written, and nothing
    // is rendered. A d above the half is also a target behind lastWrite, seen across the wrap.
    const int64_t d = static_cast<int64_t>(target) - o.lastWrite;
    const bool ahead = d > -static_cast<int64_t>(o.half) && d < 0;
    if (!ahead && d <= static_cast<int64_t>(o.half)) {
        if (d < 0) {
            WritePiece(o.lastWrite, o.frames - o.lastWrite);
            WritePiece(0, target);
        } else {
            WritePiece(o.lastWrite, static_cast<uint32_t>(d));
        }
        o.lastWrite = target;
    }
    AdaptLatency(nowMs, previousPassMs);
}

uint32_t SndGetOutputLatency()
{
    OutputState& o = O();
    if (!o.open || o.frames == 0)
        return 0;
    const auto play = Device().PlayCursor();
    if (!play)
        return 0;
    // Adding the ring's length keeps the difference positive across the wrap: lastWrite 928 and
    // play 21000 in 22048 frames give 1976, or 44 ms at 44100 Hz.
    const uint32_t ahead = (o.lastWrite + o.frames - *play) % o.frames;
    return static_cast<uint32_t>(static_cast<uint64_t>(ahead) * 1000 / o.rate);
}

uint32_t SndGetOutputLatencyLocked()
{
    // For callers that do not hold the library lock; SndGetOutputLatency itself does not take it.
    SndLock();
    const uint32_t latency = SndGetOutputLatency();
    SndUnlock();
    return latency;
}

void SndSetDevice(std::unique_ptr<SndDevice> device)
{
    // The previous device is destroyed here. After a null, Device() makes the host's again.
    O().device = std::move(device);
}
void SndSetBaseLatency(float milliseconds)
{
    O().baseLatency = milliseconds;
}

SndOutputStatus SndGetOutputStatus()
{
    const OutputState& o = O();
    return {o.lastWrite, o.frames, o.adaptive, o.baseLatency, o.stall, o.reopenCount};
}

struct SndWaveFile::File {
    std::FILE* handle = nullptr;
    std::string path;
    std::string temporary;
    uint32_t dataBytes = 0;
    int channels = 0;
    uint32_t rate = 0;
};

namespace {
void PutLe(std::FILE* f, uint32_t value, int bytes)
{
    // Lowest byte first, whatever the host's own byte order.
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), f);
}

void WriteWaveHeader(SndWaveFile::File& file);
}  // namespace

bool SndWaveFile::Open(const std::string& path, int channels, uint32_t rate)
{
    (void)Close();  // a file open before is ended as well as it can be; the new one is what is asked for
    auto file = std::make_unique<File>();
    file->path = path;
    file->temporary = path + ".part";
    file->channels = channels;
    file->rate = rate;
    file->handle = std::fopen(file->temporary.c_str(), "wb");
    if (!file->handle)
        return false;
    // Written with a data size of 0 to reserve the 44 bytes that Close fills in again.
    WriteWaveHeader(*file);
    file_ = std::move(file);
    return true;
}

bool SndWaveFile::Append(std::span<const int16_t> samples)
{
    if (!file_)
        return false;
    for (int16_t s : samples)
        PutLe(file_->handle, static_cast<uint16_t>(s), 2);
    file_->dataBytes += static_cast<uint32_t>(samples.size() * 2);
    return std::ferror(file_->handle) == 0;
}

bool SndWaveFile::Close()
{
    if (!file_)
        return true;
    std::rewind(file_->handle);
    // The header has a fixed length, so rewriting it at the start puts in the final sizes without
    // touching the samples.
    WriteWaveHeader(*file_);
    // The data is synced before the rename, so the real name does not point at contents still
    // waiting to be written. The fclose below runs even after a failure, so the handle is not
    // leaked.
    bool ok = std::fflush(file_->handle) == 0 && ::fsync(::fileno(file_->handle)) == 0;
    ok = std::fclose(file_->handle) == 0 && ok;
    ok = ok && std::rename(file_->temporary.c_str(), file_->path.c_str()) == 0;
    file_.reset();
    return ok;
}

bool SndWaveFile::IsOpen() const
{
    return file_ != nullptr;
}
SndWaveFile::SndWaveFile() = default;
SndWaveFile::~SndWaveFile()
{
    (void)Close();  // the owner closes and checks; here only what is left is ended
}

namespace {
void WriteWaveHeader(SndWaveFile::File& file)
{
    std::FILE* f = file.handle;
    const uint32_t blockAlign = static_cast<uint32_t>(file.channels) * 2;
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data. One second of
    // 44100 Hz stereo has 176400 data bytes and a RIFF size of 176436.
    PutLe(f, 36 + file.dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutLe(f, 16, 4);
    PutLe(f, 1, 2);  // plain PCM
    PutLe(f, static_cast<uint32_t>(file.channels), 2);
    PutLe(f, file.rate, 4);
    PutLe(f, file.rate * blockAlign, 4);
    PutLe(f, blockAlign, 2);
    PutLe(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    PutLe(f, file.dataBytes, 4);
}
}  // namespace

}  // namespace audio
