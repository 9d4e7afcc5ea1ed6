/*
 * Keeps one shared headset state for the voice feature: which capture device counts as the
 * headset, the capture ring, the output path and the recogniser's buffer. Finding a headset stores
 * the choice first and then reopens both devices on it, falling back to the default device. Game
 * samples pass through an accumulator and two staging halves to the output device. Captured bytes
 * go from the ring into the recogniser's buffer one pump at a time, and from there to the speech
 * kit, whose answer is stored through VoiceResultSet. VoiceHeadsetInit has to run before output is
 * accepted, and VoiceRecOpen before VoiceRecListen.
 */
#include "audio/voice/headset.h"

#include "audio/voice/recognition_data.h"
#include "platform/audio/voice_device.h"
#include "platform/paths.h"
#include "platform/speech/speech_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace audio {
namespace {

namespace speech = platform::speech;

constexpr uint32_t kLargeBlockBytesPerSecond = 8192;
constexpr uint32_t kSmallBlockBytes = 1024;
constexpr uint32_t kBlockDivisor = 8;
constexpr int32_t kCounterStep = 2;
// The counter rises by 2 a step and has to exceed this limit, so the 61st listening step (122)
// forces a decision while the 60th (120) does not.
constexpr int32_t kMostSteps = 120;

struct Output {
    platform::VoicePlayback device;
    std::vector<int16_t> accumulator;
    std::array<std::vector<int16_t>, 2> staging;
    uint32_t waiting = 0;
    uint32_t half = 0;
    uint32_t writeOffset = 0;
    uint32_t blocksPlayed = 0;
};

struct Recognizer {
    std::vector<uint8_t> samples;
    uint32_t write = 0;  ///< bytes from the sample buffer's start
    bool loaded = false;
    bool listening = false;
    VoiceRecState state = VoiceRecState::Closed;
    int32_t counter = 0;
};

struct Headset {
    bool listLoaded = false;
    std::vector<std::string> list;
    std::optional<std::string> chosen;
    bool devicesOpen = false;
    platform::VoiceCaptureRing capture;
    uint32_t readOffset = 0;
    Output output;
    Recognizer rec;
};
Headset headset;

// The ring holds 16 blocks of 4096 bytes, 65536 bytes in all, which is two seconds at 32768 bytes
// a second.
uint32_t CaptureBytes()
{
    return VoiceCaptureBlockBytes(kVoiceBytesPerSecond, kVoiceBlockAlign) * kVoiceCaptureBlocks;
}

std::string ReadListFile()
{
    const std::optional<std::filesystem::path> path = platform::FindForReading(kHeadsetListFile);
    if (!path)
        return {};
    std::ifstream in(*path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Reopens capture and output on the current choice.
void ReopenDevices()
{
    // A device that cannot be opened stays absent, and every operation on it does nothing.
    (void)VoiceCaptureOpen();
    (void)VoiceOutputOpen();
}

// Needs at least one whole block waiting, because the subtraction below is unsigned.
void PlayBlock()
{
    Output& o = headset.output;
    std::vector<int16_t>& stage = o.staging[o.half];
    std::copy_n(o.accumulator.begin(), kVoiceOutputBlockSamples, stage.begin());
    // Moves the remainder to the front. The ranges may overlap, which a forward copy allows
    // because the destination lies before the source.
    std::copy(o.accumulator.begin() + kVoiceOutputBlockSamples, o.accumulator.begin() + o.waiting,
              o.accumulator.begin());
    o.waiting -= kVoiceOutputBlockSamples;
    // Switches halves, so the block just queued is not overwritten by the next one.
    o.half ^= 1u;
    if (o.device.IsOpen()) {
        o.device.Queue(stage);
        if (!o.device.Playing())
            o.device.Start();
    }
    // The offset and the block count advance even with no device open. A block adds 1310 bytes:
    // after 75 blocks the offset is 98250, and the 76th wraps it to 1256.
    o.writeOffset = (o.writeOffset + kVoiceOutputBlockSamples * 2) % kVoiceOutputBufferBytes;
    ++o.blocksPlayed;
}

int16_t ToSample(float value)
{
    // Truncated toward zero, as the stream's floats are already in sample units; out-of-range values saturate.
    constexpr float kLowest = std::numeric_limits<int16_t>::min();
    constexpr float kHighest = std::numeric_limits<int16_t>::max();
    // NaN has to go first, since clamp would pass it through and converting it to an integer is
    // undefined. Otherwise 1.9 gives 1, -1.9 gives -1 and 40000 gives 32767.
    if (std::isnan(value))
        return 0;
    return static_cast<int16_t>(std::clamp(value, kLowest, kHighest));
}

// Besides clearing the buffer this puts the state back to Listening, so it also ends a Forcing
// phase and restarts the step count.
void ZeroSamples()
{
    std::fill(headset.rec.samples.begin(), headset.rec.samples.end(), 0);
    headset.rec.write = 0;
    headset.rec.state = VoiceRecState::Listening;
    headset.rec.counter = 0;
}

void TakeResult()
{
    std::vector<int32_t> commands;
    std::vector<float> scores;
    bool valid = false;
    const speech::KitStatus status = speech::KitResult(commands, scores, valid);
    const bool good = status == speech::KitStatus::Ok && valid && !commands.empty();
    // A failed fetch still decides: with score 0 it is never passed on.
    VoiceResultSet(good ? commands.front() : kVoiceNoCommand, good ? scores.front() : 0.0f);
}

}  // namespace

uint32_t VoiceCaptureBlockBytes(uint32_t bytesPerSecond, uint32_t blockAlign)
{
    const uint32_t block =
        bytesPerSecond >= kLargeBlockBytesPerSecond ? bytesPerSecond / kBlockDivisor : kSmallBlockBytes;
    // Rounds down to whole frames; an alignment of 0 skips the rounding and with it a division by
    // zero. For 32768 bytes a second and alignment 2 the block is 4096 bytes, for 4000 bytes a
    // second it is 1024.
    return blockAlign == 0 ? block : block / blockAlign * blockAlign;
}

std::vector<std::string> HeadsetListParse(std::string_view text)
{
    std::vector<std::string> entries;
    size_t at = 0;
    while (at < text.size()) {
        at = text.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos)
            break;
        // A last line without a line end runs to the end of the text. Blanks inside and after a
        // name are kept, so a trailing blank counts in the exact comparison of HeadsetPick.
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        // A name longer than its slot keeps what fits, with room for its end.
        entries.emplace_back(text.substr(at, std::min(end - at, kHeadsetNameSlot - 1)));
        // Resumes at the line's end, not at the cut, so the tail of an overlong name does not
        // become an entry of its own.
        at = end;
    }
    return entries;
}

const std::vector<std::string>& HeadsetListGet()
{
    if (!headset.listLoaded) {
        headset.list = HeadsetListParse(ReadListFile());
        // Set even when the file was not found: the empty list then stands until
        // VoiceDevicesRelease drops it.
        headset.listLoaded = true;
    }
    return headset.list;
}

bool VoiceHeadsetInit()
{
    (void)HeadsetListGet();  // loads the list into the state; the reference is not needed here
    headset.output.accumulator.assign(kVoiceAccumulatorSamples, 0);
    for (std::vector<int16_t>& half : headset.output.staging)
        half.assign(kVoiceOutputBlockSamples, 0);
    headset.output.waiting = 0;
    // Cleared before the reopening, so the devices start on the default and the find below
    // compares against no choice.
    headset.chosen.reset();
    ReopenDevices();
    headset.devicesOpen = true;
    (void)VoiceHeadsetFind();  // what counts here is whether a headset is chosen, which the state holds
    return headset.chosen.has_value();
}

std::optional<std::string> HeadsetPick(const std::vector<std::string>& list, const std::vector<std::string>& devices)
{
    // The order of the devices decides, not that of the list: with list A, B and devices X, B, A
    // the pick is B.
    const auto found = std::ranges::find_if(
        devices, [&](const std::string& device) { return std::ranges::find(list, device) != list.end(); });
    return found != devices.end() ? std::optional(*found) : std::nullopt;
}

HeadsetFindResult HeadsetFindAnswer(const std::optional<std::string>& before, const std::optional<std::string>& found)
{
    // Two empty choices also compare equal, so finding no headset twice is Unchanged.
    if (found == before)
        return HeadsetFindResult::Unchanged;
    return before ? HeadsetFindResult::Rechosen : HeadsetFindResult::NoneChosenBefore;
}

HeadsetFindResult VoiceHeadsetFind()
{
    const std::optional<std::string> before = headset.chosen;
    const std::optional<std::string> found = HeadsetPick(HeadsetListGet(), platform::VoiceCaptureDeviceNames());
    const HeadsetFindResult answer = HeadsetFindAnswer(before, found);
    if (answer == HeadsetFindResult::Unchanged)
        return answer;
    // Has to be stored before the reopening, because both open functions read it. When the headset
    // is gone this stores none, and the devices go back to the default.
    headset.chosen = found;
    ReopenDevices();
    return answer;
}

std::optional<std::string> VoiceHeadsetChosen()
{
    return headset.chosen;
}

bool VoiceDevicesOpen()
{
    return headset.devicesOpen;
}

// The emptied accumulator is what makes later pushes return at once. The recogniser and the count
// of blocks played are left as they are.
void VoiceDevicesRelease()
{
    headset.capture.Close();
    Output& o = headset.output;
    o.device.Close();
    o.accumulator.clear();
    o.staging = {};
    o.waiting = 0;
    o.half = 0;
    o.writeOffset = 0;
    headset.list.clear();
    headset.listLoaded = false;
    headset.chosen.reset();
    headset.devicesOpen = false;
}

bool VoiceCaptureOpen()
{
    // The headset's device, else the default one.
    if (headset.chosen && headset.capture.Open(headset.chosen, kVoiceRate, CaptureBytes()))
        return true;
    return headset.capture.Open(std::nullopt, kVoiceRate, CaptureBytes());
}

bool VoiceOutputOpen()
{
    headset.output.device.Close();
    headset.output.writeOffset = 0;
    if (headset.chosen && headset.output.device.Open(headset.chosen, kVoiceRate))
        return true;
    return headset.output.device.Open(std::nullopt, kVoiceRate);
}

bool VoiceCaptureStart()
{
    // Reading restarts at the ring's beginning, in step with the capture started below.
    headset.readOffset = 0;
    if (!headset.capture.IsOpen() && !VoiceCaptureOpen())
        return false;
    return headset.capture.Start();
}

void VoiceCaptureStop()
{
    headset.capture.Stop();
}

// On entry bytes is the most the caller wants, on return what was copied, 0 on failure.
bool VoiceCaptureRead(std::span<uint8_t> destination, uint32_t& bytes)
{
    if (!headset.capture.IsOpen() || !headset.capture.Running()) {
        bytes = 0;
        return false;
    }
    const uint32_t size = CaptureBytes();
    const uint32_t block = VoiceCaptureBlockBytes(kVoiceBytesPerSecond, kVoiceBlockAlign);
    const uint32_t position = headset.capture.WritePosition();
    // Adding the size first keeps the unsigned difference from wrapping. With the read offset at
    // 61440 and the device at 5000, 9096 bytes are new, of which 8192 make whole blocks. The
    // distance is known only modulo the ring, so reads have to come less than two seconds apart.
    uint32_t available = (position + size - headset.readOffset) % size;
    available = available / block * block;
    if (available == 0) {
        bytes = 0;
        return false;
    }
    // The caller's limit may cut into a block; what is left over stays in the ring for the next
    // read.
    const uint32_t copied = std::min({available, bytes, static_cast<uint32_t>(destination.size())});
    headset.capture.Read(headset.readOffset, destination.first(copied));
    headset.readOffset = (headset.readOffset + copied) % size;
    bytes = copied;
    return copied > 0;
}

void VoiceOutputPush(std::optional<std::span<const float>> samples)
{
    Output& o = headset.output;
    if (o.accumulator.empty())
        return;
    if (!samples) {
        if (o.waiting == 0)
            return;
        std::fill(o.accumulator.begin() + o.waiting, o.accumulator.begin() + kVoiceOutputBlockSamples, 0);
        // Raises the count to the padded block, so that PlayBlock brings it back to exactly 0.
        o.waiting = std::max(o.waiting, kVoiceOutputBlockSamples);
        PlayBlock();
        return;
    }
    // A push larger than the room left is taken in pieces, each block played as soon as it is whole.
    std::span<const float> rest = *samples;
    // With 500 samples waiting and 1000 pushed, 810 fill the accumulator, two blocks play, and the
    // last 190 wait. Fewer than 655 remain after each pass, so there is room in the next one.
    while (!rest.empty()) {
        const size_t room = kVoiceAccumulatorSamples - o.waiting;
        const size_t take = std::min(room, rest.size());
        for (size_t k = 0; k < take; ++k)
            o.accumulator[o.waiting + k] = ToSample(rest[k]);
        o.waiting += static_cast<uint32_t>(take);
        rest = rest.subspan(take);
        while (o.waiting >= kVoiceOutputBlockSamples)
            PlayBlock();
    }
}

void VoiceOutputStop()
{
    // Output on the default device is left running; this stops it only while a headset is chosen.
    if (headset.chosen && headset.output.device.Playing())
        headset.output.device.Stop();
}

VoiceOutputState VoiceOutputGetState()
{
    const Output& o = headset.output;
    return {o.waiting, o.writeOffset, o.blocksPlayed, o.half};
}

bool VoiceRecOpen()
{
    headset.rec.samples.assign(kVoiceSampleBufferBytes, 0);
    headset.rec.write = 0;
    if (!VoiceRecognitionLoad()) {
        // Also gives back what a load that failed halfway had already taken.
        VoiceRecClose();
        return false;
    }
    headset.rec.loaded = true;
    headset.rec.state = VoiceRecState::Idle;
    return true;
}

void VoiceRecListen()
{
    if (!headset.rec.loaded)
        return;
    uint32_t flags = 0;
    // A refused reset leaves no utterance open, and the first samples open one afresh; a capture that cannot start
    // gives no samples, so the pump decides nothing and the poll has no command to pass on.
    (void)speech::KitProcess(nullptr, speech::kKitResetCount, flags);
    (void)VoiceCaptureStart();
    // Sets the state to Listening, without which the pump would feed nothing to the kit.
    ZeroSamples();
    headset.rec.listening = true;
}

void VoiceRecPump()
{
    Recognizer& r = headset.rec;
    if (!r.listening)
        return;
    const auto free = static_cast<int64_t>(kVoiceSampleBufferBytes) - r.write;
    // A full buffer costs one frame: it is cleared and nothing is read, while new audio waits in
    // the ring.
    if (free <= 0) {
        ZeroSamples();
        return;
    }
    uint32_t bytes = static_cast<uint32_t>(std::min<int64_t>(free, kVoiceMostReadBytes));
    if (!VoiceCaptureRead(std::span(r.samples).subspan(r.write, bytes), bytes))
        return;
    uint32_t flags = 0;
    bool resultReady = false;
    // The bytes read in this step are stored but not fed to the kit; the step only asks it to
    // finish the utterance.
    if (r.state == VoiceRecState::Forcing) {
        r.counter = 0;
        // A refused flush sets no flag, so nothing is taken and the next step flushes again.
        (void)speech::KitProcess(nullptr, speech::kKitFlushCount, flags);
    } else if (r.state == VoiceRecState::Listening) {
        r.counter += kCounterStep;
        // The samples are copied out as bytes, as the byte buffer itself is not an array of 16-bit
        // values.
        std::vector<int16_t> fresh(bytes / 2);
        std::memcpy(fresh.data(), r.samples.data() + r.write, fresh.size() * sizeof(int16_t));
        const speech::KitStatus status = speech::KitProcess(fresh.data(), static_cast<int32_t>(fresh.size()), flags);
        const auto code = static_cast<int32_t>(status);
        // A positive odd status lets a result through even when this read was the first into an
        // empty buffer.
        resultReady = code > 0 && code % 2 == 1;
        if ((flags & speech::kKitDecided) != 0 || r.counter > kMostSteps) {
            r.state = VoiceRecState::Forcing;
            r.counter = 0;
        }
    }
    if ((flags & speech::kKitResultReady) != 0 && (r.write > 0 || resultReady)) {
        TakeResult();
        ZeroSamples();
    }
    // Advanced last, so the test above sees the offset from before this read.
    r.write += bytes;
}

void VoiceRecClose()
{
    if (headset.rec.listening) {
        VoiceCaptureStop();
        VoiceResultClear();
    }
    // Puts the state back to Closed and the loaded flag to false, so a later listen does nothing
    // until the next open.
    headset.rec = Recognizer{};
    VoiceRecognitionRelease();
}

VoiceRecState VoiceRecGetState()
{
    return headset.rec.state;
}

bool VoiceRecListening()
{
    return headset.rec.listening;
}

int32_t VoiceRecStepCounter()
{
    return headset.rec.counter;
}

}  // namespace audio
