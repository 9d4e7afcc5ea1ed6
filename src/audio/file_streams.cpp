#include "audio/file_streams.h"

#include "audio/banks.h"
#include "audio/panning.h"
#include "core/stream/stream_ring.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace audio {
namespace {

constexpr uint32_t kChunkHeaderBytes = 8;
constexpr uint32_t kLengthMask = 0x00FFFFFF;
constexpr int kChunksPerUpdate = 8;
constexpr uint32_t kReaderRoutes = 1;
constexpr uint32_t kReaderChannels = 1;
constexpr uint32_t kReaderRequestSlots = 8;

constexpr uint32_t FourCc(const char (&tag)[5])
{
    return static_cast<uint32_t>(tag[0]) | static_cast<uint32_t>(tag[1]) << 8 | static_cast<uint32_t>(tag[2]) << 16 |
           static_cast<uint32_t>(tag[3]) << 24;
}
constexpr uint32_t kHeaderChunk = FourCc("SCHl");
constexpr uint32_t kDataChunk = FourCc("SCDl");
constexpr uint32_t kEndChunk = FourCc("SCEl");

uint32_t ReadBe32(const std::byte* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

uint32_t ReadLe32(const std::byte* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

/// One fade node for the stream; each channel glides from its own volume to the one target.
struct Fade {
    SndPeriodicNode node;
    std::array<float, kSndMaxChannels> step{};
    float target = 0;
};

struct QueuedChunk {
    const uint8_t* firstData = nullptr;
    std::byte* chunk = nullptr;
};

/// A queued read and how much of it must be buffered before its data plays.
struct ReadRequest {
    int64_t id = 0;
    int32_t prebufferMs = 0;  ///< 0 none; negative: hold until it is changed
    int64_t firstFrame = -1;  ///< where its data begins among all the frames queued into the slot; -1 before any
    uint64_t frames = 0;      ///< of its data queued so far
    uint32_t rate = 0;        ///< of its header
    bool whole = false;       ///< its end chunk has been read, so its length is known
    bool operator==(int64_t other) const { return id == other; }
};

struct FileStream {
    bool used = false;
    core::StreamChannelT* reader = nullptr;
    bool ownReader = true;  // false for a reader of another's, which the stream never flushes nor destroys
    int64_t serial = 0;     // of the stream's last request
    int slot = -1;
    int32_t handle = -1;
    SndFileStreamState state = SndFileStreamState::Idle;
    SndStreamFormat format, nextFormat;
    SndStreamDetails details, nextDetails;
    bool haveFormat = false;
    bool firstAfterHeader = true;
    SndPlayParams params;
    std::array<float, kSndMaxChannels> volume{1, 1, 1, 1, 1, 1};
    std::array<float, kSndMaxChannels> direction{kSndDefaultDirection, kSndDefaultDirection, kSndDefaultDirection,
                                                 kSndDefaultDirection, kSndDefaultDirection, kSndDefaultDirection};
    std::array<bool, kSndMaxChannels> absolute{};
    std::array<float, kSndMaxSends> sendGains{1, 1, 1, 1};
    SndStreamCustomNode customNode;
    std::deque<QueuedChunk> inSlot;    // chunks whose data the slot still reads
    std::deque<ReadRequest> requests;  // in reading order; the front one is current once its header arrived
    uint32_t bytesPerSecond = 0;       // of the last header read; 0 before the first
    int64_t framesIntoSlot = 0;        // every frame queued into the slot since it opened
    bool frontStarted = false;
    Fade fade;
};

struct FileStreamState {
    std::array<FileStream, kSndMaxFileStreams> streams;
    bool updateRegistered = false;
};

FileStreamState& F()
{
    static FileStreamState state;
    return state;
}

/// A request's id: the stream's number in the low byte and a serial above it, so that an id names its stream too.
int64_t NextRequestId(FileStream& s)
{
    return ++s.serial << kSndRequestStreamBits | (&s - F().streams.data());
}

FileStream* Find(int stream)
{
    if (stream < 0 || stream >= kSndMaxFileStreams || !F().streams[stream].used)
        return nullptr;
    return &F().streams[stream];
}

// The slot reports an entry once every channel's decoder has taken it, while they still read its bytes: that chunk
// becomes the current one and stays the reader's, and only the chunks queued before it, which are played out, go
// back. Giving the taken chunk back at once would let the reader write the next data over the bytes being decoded.
void ChunkDone(int, const uint8_t* firstData, void* user)
{
    auto& s = *static_cast<FileStream*>(user);
    auto found =
        std::find_if(s.inSlot.begin(), s.inSlot.end(), [&](const QueuedChunk& c) { return c.firstData == firstData; });
    if (found == s.inSlot.end())
        return;
    for (auto played = s.inSlot.begin(); played != found; ++played)
        core::StreamChunkRelease(s.reader, played->chunk);
    s.inSlot.erase(s.inSlot.begin(), found);
}

void ReleaseSlotChunks(FileStream& s)
{
    for (const QueuedChunk& c : s.inSlot)
        core::StreamChunkRelease(s.reader, c.chunk);
    s.inSlot.clear();
}

void ApplyChannel(FileStream& s, int channel)
{
    const int head = SndHeadOf(s.handle);
    if (head < 0)
        return;
    const SndVoice& h = SndVoices()[head];
    if (channel >= h.channelCount)
        return;
    const int voice = h.members[channel];
    // The member belongs to the live head just found and the volume is a valid parameter, so the set is not refused.
    (void)SndSetVoiceParam(voice, SndVoiceParam::Volume, static_cast<int32_t>(s.volume[channel] * 32767.0f));
    if (s.direction[channel] != kSndDefaultDirection) {
        int32_t angle = static_cast<int32_t>(s.direction[channel] * kSndAnglePerDegree);
        if (!s.absolute[channel])
            angle += SndSpreadOffset(h.channelCount, channel);
        SndVoices()[voice].azimuth = static_cast<uint16_t>(angle);
    } else {
        SndVoices()[voice].azimuth = SndPlacementAzimuth(h.channelCount, channel);
        if (h.channelCount == 1)
            SndVoices()[voice].azimuth = s.params.azimuth;
    }
    SndVoices()[voice].sendGains = s.sendGains;
    SndPushGains(voice);
}

/// The channel voices of the stream's live sound; none while no voice plays.
std::span<const int16_t> ChannelVoices(const FileStream& s)
{
    const int head = SndHeadOf(s.handle);
    if (head < 0)
        return {};
    const SndVoice& h = SndVoices()[head];
    return std::span<const int16_t>(h.members.data(), h.channelCount);
}

void InsertCustomNode(const FileStream& s)
{
    if (s.customNode.make == nullptr)
        return;
    for (const int16_t voice : ChannelVoices(s))
        if (std::unique_ptr<SndNode> node = s.customNode.make(s.customNode.user)) {
            node->priority = s.customNode.priority;
            SndInsertNode(voice, std::move(node));
        }
}

/// Sets one voice parameter on every channel voice now; the stream's play parameters carry it to later voices.
void SetOnChannels(const FileStream& s, SndVoiceParam param, int32_t value)
{
    for (const int16_t voice : ChannelVoices(s))
        (void)SndSetVoiceParam(voice, param, value);  // a member of the live head just found: never refused
}

int OpenSlotFor(FileStream& s, int channels)
{
    if (s.slot >= 0)
        (void)SndStreamCloseSlot(s.slot);  // a slot already closed leaves nothing to close; a new one opens below
    ReleaseSlotChunks(s);
    s.framesIntoSlot = 0;
    s.slot = SndStreamOpenSlot(ChunkDone, nullptr, &s,
                               kSndStreamSlotOverhead + kSndFileStreamEntries * kSndStreamEntryBytes, channels);
    return s.slot;
}

void StartVoice(FileStream& s)
{
    s.format = s.nextFormat;
    s.details = s.nextDetails;
    s.haveFormat = true;
    if (s.slot < 0)
        return;
    s.handle = SndStreamStart(s.slot, s.details, s.format, s.params);
    for (int c = 0; c < s.format.channels; ++c)
        ApplyChannel(s, c);
    InsertCustomNode(s);
    s.state = s.handle >= 0 ? SndFileStreamState::Playing : SndFileStreamState::Idle;
}

void NewHeader(FileStream& s, std::span<const uint8_t> header)
{
    SndStreamOffsets offsets;
    if (SndParseStreamHeader(header, s.nextFormat, s.nextDetails, offsets) != kSndOk)
        return;  // a damaged header is skipped; its data then plays in the format before it
    if (s.frontStarted && s.requests.size() > 1)
        s.requests.pop_front();
    s.frontStarted = true;
    s.firstAfterHeader = true;
    // The header's data blocks go to the loaders as its request's own, so that they can tell them from a bank's.
    SndRegion region;
    if (SndStreamHeaderRegion(header, region) == kSndOk && !s.requests.empty())
        SndAnnounceBlocks(region, SndLoaderEventKind::StreamedBlock, static_cast<int32_t>(s.requests.front().id));
    s.bytesPerSecond = SndBytesPerSecond(s.nextFormat);
    if (!s.requests.empty())
        s.requests.front().rate = s.nextFormat.rate;
    if (s.haveFormat && s.nextFormat.rate == s.format.rate && s.nextFormat.channels == s.format.channels &&
        s.nextFormat.codec == s.format.codec && s.nextDetails == s.details)
        return;  // the same format: the data joins the stream without a gap
    if (s.handle >= 0 && SndLibVoiceIsDone(s.handle) == 0) {
        s.state = SndFileStreamState::WaitingToRestart;
        return;
    }
    if (OpenSlotFor(s, s.nextFormat.channels) >= 0)
        StartVoice(s);
}

// Queues a data chunk; false when the slot's ring has no room, so the chunk waits in the reader.
bool QueueData(FileStream& s, std::byte* chunk, uint32_t length)
{
    const bool waiting = s.state == SndFileStreamState::WaitingToRestart;
    const int channels = waiting ? s.nextFormat.channels : s.format.channels;
    // The chunk's own words follow its header's byte order; the tag and length are the file's, little-endian.
    const bool bigEndian = ((waiting ? s.nextDetails : s.details).flags & kSndFlagBigEndianChunks) != 0;
    const auto word = [&](uint32_t at) { return bigEndian ? ReadBe32(chunk + at) : ReadLe32(chunk + at); };
    const uint32_t offsetsEnd = kChunkHeaderBytes + 4 + 4 * static_cast<uint32_t>(channels);
    if (length < offsetsEnd || s.slot < 0)
        return true;  // too short to hold its own offsets, or nothing to play it: dropped
    SndStreamChunk entry;
    entry.frames = word(kChunkHeaderBytes) & 0x7FFFFFFF;
    if (!s.firstAfterHeader)
        entry.frames |= kSndChunkContinues;
    const auto* bytes = reinterpret_cast<const uint8_t*>(chunk);
    for (int c = 0; c < channels; ++c) {
        const uint64_t at = offsetsEnd + static_cast<uint64_t>(word(kChunkHeaderBytes + 4 + 4 * c));
        entry.channels[c] =
            at < length ? std::span<const uint8_t>(bytes + at, length - at) : std::span<const uint8_t>{};
    }
    if (SndLibStreamQueue(s.slot, entry) < 0)
        return false;
    s.firstAfterHeader = false;
    s.inSlot.push_back({entry.channels[0].data(), chunk});
    const uint32_t frames = entry.frames & ~kSndChunkContinues;
    if (!s.requests.empty()) {
        ReadRequest& request = s.requests.front();
        if (request.firstFrame < 0)
            request.firstFrame = s.framesIntoSlot;
        request.frames += frames;
    }
    s.framesIntoSlot += frames;
    return true;
}

/// Whether the request about to start still waits for its reader to buffer enough of it. A positive wait ends once
/// the buffered bytes last that long, or the reader has read all it will or filled its ring (it can buffer no
/// more); before any header the rate is unknown, and only those two end it.
bool WaitingToBuffer(FileStream& s)
{
    constexpr uint64_t kMostBufferedBytes = 4000000;
    constexpr uint64_t kMsPerSecond = 1000;
    if (s.requests.empty() || s.frontStarted)
        return false;
    int32_t& wanted = s.requests.front().prebufferMs;
    if (wanted < 0)
        return true;
    if (wanted == 0)
        return false;
    const uint64_t buffered = std::min<uint64_t>(core::StreamChannelQueued(s.reader), kMostBufferedBytes);
    const bool reading = core::StreamRingState(s.reader) == core::StreamState::Reading;
    const bool enough =
        s.bytesPerSecond > 0 && buffered * kMsPerSecond / s.bytesPerSecond >= static_cast<uint64_t>(wanted);
    if (reading && !enough)
        return true;
    wanted = 0;
    return false;
}

void UpdateStream(FileStream& s)
{
    if (s.state == SndFileStreamState::WaitingToRestart && SndStreamQueuedFrames(s.slot) <= 0) {
        if (s.handle >= 0)
            (void)SndLibVoiceStop(s.handle);  // refused only when the voice has already ended: nothing left to stop
        if (OpenSlotFor(s, s.nextFormat.channels) >= 0)
            StartVoice(s);
    }
    if (WaitingToBuffer(s))
        return;
    for (int n = 0; n < kChunksPerUpdate; ++n) {
        if (s.state == SndFileStreamState::WaitingToRestart)
            break;  // the new format's data waits until the voice restarts
        if (s.slot >= 0 && SndStreamFreeEntries(s.slot) <= 0)
            break;
        std::byte* chunk = core::StreamChannelNext(s.reader);
        if (!chunk)
            break;
        const uint32_t id = ReadLe32(chunk);
        const uint32_t length = ReadLe32(chunk + 4) & kLengthMask;
        if (id == kDataChunk) {
            if (!QueueData(s, chunk, length))
                break;
            if (s.slot >= 0 && !s.inSlot.empty() && s.inSlot.back().chunk == chunk)
                continue;
        } else if (id == kHeaderChunk && length > kChunkHeaderBytes) {
            NewHeader(s, {reinterpret_cast<const uint8_t*>(chunk) + kChunkHeaderBytes, length - kChunkHeaderBytes});
        } else if (id == kEndChunk && !s.requests.empty()) {
            s.requests.front().whole = true;
            if (s.requests.size() > 1) {
                s.requests.pop_front();
                s.frontStarted = false;
            }
        }
        core::StreamChunkRelease(s.reader, chunk);
    }
}

void FadeStep(SndPeriodicNode& node)
{
    auto& s = *static_cast<FileStream*>(node.user);
    bool done = true;
    for (int c = 0; c < kSndMaxChannels; ++c) {
        float& step = s.fade.step[c];
        if (step == 0)
            continue;
        float& v = s.volume[c];
        v += step;
        if ((step > 0 && v >= s.fade.target) || (step < 0 && v <= s.fade.target)) {
            v = s.fade.target;
            step = 0;
        } else {
            done = false;
        }
        ApplyChannel(s, c);
    }
    if (done)
        SndRemovePeriodic(node);
}

void DestroyAll()
{
    for (int stream = 0; stream < kSndMaxFileStreams; ++stream)
        if (F().streams[stream].used)
            (void)SndFileStreamDestroy(stream);  // refused only for a stream not in use, which the test excludes
    // The library's stop empties its update list; the next stream registers the update again.
    F().updateRegistered = false;
    SndHooks().destroyStreams = nullptr;
}

FileStream* FreeStream()
{
    auto& streams = F().streams;
    auto free = std::find_if(streams.begin(), streams.end(), [](const FileStream& s) { return !s.used; });
    return free == streams.end() ? nullptr : &*free;
}

int TakeStream(FileStream& free, const SndPlayParams& params, core::StreamChannelT* reader, bool ownReader)
{
    free = FileStream{};
    free.used = true;
    free.reader = reader;
    free.ownReader = ownReader;
    free.params = params;
    free.fade.node.callback = FadeStep;
    free.fade.node.user = &free;
    if (!F().updateRegistered && SndAddUpdateCallback(SndFileStreamUpdate) == kSndOk)
        F().updateRegistered = true;
    SndHooks().destroyStreams = DestroyAll;
    return static_cast<int>(&free - F().streams.data());
}

}  // namespace

int SndFileStreamCreate(const SndPlayParams& params, std::span<std::byte> memory)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    FileStream* free = FreeStream();
    if (free == nullptr)
        return kSndNoFreeVoice;
    core::StreamChannelT* reader = core::StreamRingCreate(kReaderRequestSlots, kReaderRoutes, kReaderChannels, memory);
    if (!reader)
        return kSndNoFreeVoice;
    if (!core::StreamRouteSet(reader, kReaderRoutes, 0, 0, 1)) {  // the one route, the last, sends all to channel 1
        core::StreamRingDestroy(reader);
        return kSndNoFreeVoice;
    }
    return TakeStream(*free, params, reader, true);
}

int SndFileStreamCreateOnReader(const SndPlayParams& params, core::StreamChannelT* reader)
{
    if (!SndLibIsStarted())
        return kSndNotRunning;
    if (reader == nullptr)
        return kSndBadHandle;
    FileStream* free = FreeStream();
    if (free == nullptr)
        return kSndNoFreeVoice;
    return TakeStream(*free, params, reader, false);
}

int64_t SndFileStreamTakeReader(int stream, int32_t prebufferMs)
{
    FileStream* s = Find(stream);
    if (!s || s->ownReader)
        return kSndBadHandle;
    SndLock();
    const int64_t id = NextRequestId(*s);
    s->requests.push_back({id, prebufferMs});
    SndUnlock();
    return id;
}

int64_t SndFileStreamRead(int stream, core::ResFileT* file, uint32_t item, uint32_t offset, int32_t prebufferMs)
{
    FileStream* s = Find(stream);
    if (!s)
        return kSndBadHandle;
    if (core::StreamQueueFile(s->reader, {file, item}, offset, kEndChunk) == 0)
        return -1;
    SndLock();
    const int64_t id = NextRequestId(*s);
    s->requests.push_back({id, prebufferMs});
    SndUnlock();
    return id;
}

int64_t SndFileStreamReadMemory(int stream, std::span<const std::byte> data, int32_t prebufferMs)
{
    FileStream* s = Find(stream);
    if (!s)
        return kSndBadHandle;
    if (core::StreamQueueMemory(s->reader, data, kEndChunk) == 0)
        return -1;
    SndLock();
    const int64_t id = NextRequestId(*s);
    s->requests.push_back({id, prebufferMs});
    SndUnlock();
    return id;
}

int SndFileStreamReset(int stream)
{
    FileStream* s = Find(stream);
    if (!s)
        return kSndBadHandle;
    SndLock();
    // Either refusal means the voice or the slot is already gone, which is what the reset wants.
    if (s->handle >= 0)
        (void)SndLibVoiceStop(s->handle);  // a voice that has ended is what the reset wants
    if (s->slot >= 0)
        (void)SndStreamCloseSlot(s->slot);  // a slot already closed is what the reset wants
    ReleaseSlotChunks(*s);
    if (s->ownReader)
        core::StreamFlush(s->reader);
    SndRemovePeriodic(s->fade.node);
    s->slot = -1;
    s->handle = -1;
    s->state = SndFileStreamState::Idle;
    s->haveFormat = false;
    s->requests.clear();
    s->frontStarted = false;
    SndUnlock();
    return kSndOk;
}

int SndFileStreamDestroy(int stream)
{
    if (const int reset = SndFileStreamReset(stream); reset != kSndOk)
        return reset;
    FileStream& s = F().streams[stream];
    if (s.ownReader)
        core::StreamRingDestroy(s.reader);
    s = FileStream{};
    return kSndOk;
}

SndChunkStatus SndFileStreamStatus(int stream, int64_t request)
{
    const FileStream* s = Find(stream);
    if (!s)
        return SndChunkStatus::Unknown;
    const auto found = std::find(s->requests.begin(), s->requests.end(), request);
    if (found == s->requests.end())
        return SndChunkStatus::Unknown;
    if (found == s->requests.begin())
        return s->frontStarted ? SndChunkStatus::Playing : SndChunkStatus::NotStarted;
    return SndChunkStatus::Queued;
}

int SndFileStreamSetPrebuffer(int stream, int64_t request, int32_t prebufferMs)
{
    FileStream* s = Find(stream);
    if (!s)
        return kSndBadHandle;
    const auto found = std::find(s->requests.begin(), s->requests.end(), request);
    if (found == s->requests.end())
        return kSndBadHandle;
    SndLock();
    found->prebufferMs = prebufferMs;
    SndUnlock();
    return kSndOk;
}

SndChunkStatus SndFileStreamStatus(int stream, int64_t request, SndChunkTimes& times)
{
    constexpr uint64_t kMsPerSecond = 1000;
    times = {};
    const SndChunkStatus status = SndFileStreamStatus(stream, request);
    if (status == SndChunkStatus::Unknown)
        return status;
    const FileStream& s = *Find(stream);
    const ReadRequest& r = *std::find(s.requests.begin(), s.requests.end(), request);
    if (r.rate == 0)
        return status;
    const int64_t playedInSlot = s.slot >= 0 ? std::max<int64_t>(SndStreamPlayedFrames(s.slot), 0) : 0;
    const uint64_t played = r.firstFrame < 0 ? 0
                                             : static_cast<uint64_t>(std::clamp<int64_t>(
                                                   playedInSlot - r.firstFrame, 0, static_cast<int64_t>(r.frames)));
    const auto ms = [&](uint64_t frames) { return static_cast<uint32_t>(frames * kMsPerSecond / r.rate); };
    times.positionMs = ms(played);
    times.remainingMs = ms(r.frames - played);
    times.lengthMs = ms(r.frames);
    times.lengthKnown = r.whole;
    return status;
}

SndFileStreamState SndFileStreamGetState(int stream)
{
    const FileStream* s = Find(stream);
    return s ? s->state : SndFileStreamState::Idle;
}

int SndFileStreamSetVolume(int stream, int channel, float volume)
{
    FileStream* s = Find(stream);
    if (!s || channel < -1 || channel >= kSndMaxChannels)
        return kSndBadHandle;
    SndLock();
    for (int c = 0; c < kSndMaxChannels; ++c)
        if (channel < 0 || c == channel) {
            s->volume[c] = std::clamp(volume, 0.0f, 1.0f);
            ApplyChannel(*s, c);
        }
    SndUnlock();
    return kSndOk;
}

float SndFileStreamGetVolume(int stream, int channel)
{
    const FileStream* s = Find(stream);
    return s && channel >= 0 && channel < kSndMaxChannels ? s->volume[channel] : 0.0f;
}

int SndFileStreamFade(int stream, uint32_t ms, int volume)
{
    FileStream* s = Find(stream);
    if (!s)
        return kSndBadHandle;
    SndLock();
    SndRemovePeriodic(s->fade.node);
    s->fade.target = std::clamp(volume, 0, 127) / 127.0f;
    const float period = SndCallbackPeriodMs();
    bool moving = false;
    for (int c = 0; c < kSndMaxChannels; ++c) {
        // No time to fade in sets the volume at once, where a step would divide by nothing.
        s->fade.step[c] = ms == 0 ? 0.0f : (s->fade.target - s->volume[c]) * period / static_cast<float>(ms);
        if (ms == 0 && s->volume[c] != s->fade.target) {
            s->volume[c] = s->fade.target;
            ApplyChannel(*s, c);
        }
        moving = moving || s->fade.step[c] != 0;
    }
    if (moving)
        SndAddPeriodic(s->fade.node);
    SndUnlock();
    return kSndOk;
}

int SndFileStreamSetDirection(int stream, int channel, float degrees, bool absolute)
{
    FileStream* s = Find(stream);
    if (!s || channel < -1 || channel >= kSndMaxChannels)
        return kSndBadHandle;
    SndLock();
    for (int c = 0; c < kSndMaxChannels; ++c)
        if (channel < 0 || c == channel) {
            s->direction[c] = degrees;
            s->absolute[c] = absolute;
            ApplyChannel(*s, c);
        }
    SndUnlock();
    return kSndOk;
}

namespace {
/// Runs a change of one stream under the library's lock; kSndBadHandle for a stream not in use.
template <typename Change>
int ChangeStream(int stream, Change change)
{
    FileStream* s = Find(stream);
    if (!s)
        return kSndBadHandle;
    SndLock();
    change(*s);
    SndUnlock();
    return kSndOk;
}

/// Levels 0..127 go to the voices in their 15-bit form.
constexpr int kLevelShift = 8;
constexpr int kMaxLevel = 127;
constexpr uint16_t kMaxStreamPitch = 0x4000;
}  // namespace

int SndFileStreamSetSendLevel(int stream, int level)
{
    return ChangeStream(stream, [&](FileStream& s) {
        s.params.sendLevel = static_cast<uint8_t>(std::clamp(level, 0, kMaxLevel));
        SetOnChannels(s, SndVoiceParam::SendLevel, s.params.sendLevel << kLevelShift);
    });
}

int SndFileStreamSetSendGain(int stream, int send, float gain)
{
    if (send < 0 || send >= kSndMaxSends)
        return kSndBadHandle;
    return ChangeStream(stream, [&](FileStream& s) {
        s.sendGains[send] = std::clamp(gain, 0.0f, 1.0f);
        for (int c = 0; c < kSndMaxChannels; ++c)
            ApplyChannel(s, c);
    });
}

int SndFileStreamSetDryLevel(int stream, int level)
{
    return ChangeStream(stream, [&](FileStream& s) {
        s.params.dryLevel = static_cast<uint8_t>(std::clamp(level, 0, kMaxLevel));
        SetOnChannels(s, SndVoiceParam::DryLevel, s.params.dryLevel << kLevelShift);
    });
}

int SndFileStreamSetPitch(int stream, uint16_t multiplier)
{
    return ChangeStream(stream, [&](FileStream& s) {
        s.params.pitchMultiplier = std::min(multiplier, kMaxStreamPitch);
        SetOnChannels(s, SndVoiceParam::Pitch, s.params.pitchMultiplier);
    });
}

int SndFileStreamSetSpeed(int stream, uint16_t speed)
{
    return ChangeStream(stream, [&](FileStream& s) {
        s.params.speed = std::clamp(speed, kSndSpeedMin, kSndSpeedMax);
        SetOnChannels(s, SndVoiceParam::Speed, s.params.speed);
    });
}

int SndFileStreamSetMixer(int stream, SndStreamMixer which, uint16_t value)
{
    return ChangeStream(stream, [&](FileStream& s) {
        if (which == SndStreamMixer::LowPass) {
            s.params.lowPassHz = value;
            SetOnChannels(s, SndVoiceParam::Mixer1, value);
        } else {
            s.params.highPassHz = value;
            SetOnChannels(s, SndVoiceParam::Mixer2, value);
        }
    });
}

namespace {
bool ChainsOwnPriority(uint16_t priority)
{
    constexpr std::array kOwn = {SndNodePriority::LowPass, SndNodePriority::HighPass, SndNodePriority::Resampler,
                                 SndNodePriority::TimeScale, SndNodePriority::Decoder};
    return std::any_of(kOwn.begin(), kOwn.end(),
                       [&](SndNodePriority p) { return static_cast<uint16_t>(p) == priority; });
}
}  // namespace

int SndFileStreamSetCustomNode(int stream, const SndStreamCustomNode& node)
{
    if (ChainsOwnPriority(node.priority))
        return kSndBadHandle;
    return ChangeStream(stream, [&](FileStream& s) {
        s.customNode = node;
        InsertCustomNode(s);
    });
}

int SndFileStreamRemoveCustomNode(int stream, uint16_t priority)
{
    if (ChainsOwnPriority(priority))
        return kSndBadHandle;
    return ChangeStream(stream, [&](FileStream& s) {
        for (const int16_t voice : ChannelVoices(s))
            SndRemoveNode(voice, priority);
        if (s.customNode.priority == priority)
            s.customNode = {};
    });
}

int32_t SndFileStreamHandle(int stream)
{
    const FileStream* s = Find(stream);
    return s ? s->handle : -1;
}

void SndFileStreamUpdate()
{
    if (!SndLibIsStarted())
        return;
    SndLock();
    for (FileStream& s : F().streams)
        if (s.used)
            UpdateStream(s);
    SndUnlock();
}

}  // namespace audio
