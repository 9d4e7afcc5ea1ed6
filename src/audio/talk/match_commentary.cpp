/*
 * Loads speech banks, group records and samples from a resource file, registers them with the
 * phrase library and plays the pieces that library picks. The library calls PlaySegment for each
 * piece, which queues the piece's samples on a one-channel stream, and CommentaryFrame asks for
 * the next sentence once the stream has run dry. All state lives in gCommentary, including the
 * bytes that the library and the stream point into, so CommentaryStop shuts both down before it
 * clears that state.
 */
#include "audio/talk/match_commentary.h"

#include "audio/banks.h"
#include "audio/library.h"
#include "audio/streams.h"
#include "audio/talk/phrase_library.h"
#include "audio/talk/phrase_records.h"
#include "audio/talk/sentence_builder.h"
#include "core/resource/resource_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace audio {

namespace {

constexpr uint8_t kDirectoryTag[] = {'T', 'A', 'L', 'K'};
constexpr uint32_t kDirectoryHeader = 12;
constexpr uint32_t kDirectoryBankEntry = 4;
constexpr uint32_t kBytesPerSample = 2;
constexpr int32_t kBitsPerSample = 16;
constexpr int kStreamEntries = 16;
// Comes to 156 + 16 * 32 = 668 bytes, so up to 15 pieces of a sentence can wait at once.
constexpr uint32_t kStreamBytes = kSndStreamSlotOverhead + kStreamEntries * kSndStreamEntryBytes;

struct Commentary {
    bool running = false;
    uint32_t rate = 0;
    // The phrase library keeps spans into the bytes of the banks and groups, and queued chunks
    // point into the samples, so these buffers must not be resized or freed while either is in
    // use.
    std::vector<std::vector<uint8_t>> banks;
    std::vector<std::vector<uint8_t>> groups;
    std::vector<std::vector<uint8_t>> samples;
    // From the handle SpchAddGroup gave to the index shared by groups and samples.
    std::map<int32_t, size_t> samplesOfHandle;
    int slot = -1;
    // Cleared by CommentaryFrame before each sentence; while it is false, the next piece opens a
    // new stream.
    bool startedSentence = false;
    std::vector<CommentaryPiece> lastSentence;
    // Whether the update callback was added, and so has to be removed at the stop.
    bool paced = false;
};

Commentary gCommentary;

[[nodiscard]] std::vector<uint8_t> ItemBytes(core::ResFileT* file, uint32_t item)
{
    const std::vector<std::byte> bytes = core::ResReadItemCopy(file, item);
    std::vector<uint8_t> out(bytes.size());
    // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
    if (!bytes.empty())
        std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
}

void CloseStream()
{
    if (gCommentary.slot < 0)
        return;
    // Both calls take the lock again, so this counts on SndLock nesting. Holding it throughout
    // lets nothing come between the stop and the close.
    SndLock();
    (void)SndLibStreamStop(gCommentary.slot);    // a slot the commentary opened: its stop is not refused
    (void)SndStreamCloseSlot(gCommentary.slot);  // likewise its close
    SndUnlock();
    gCommentary.slot = -1;
}

/// Plays one piece: the first of a sentence on a fresh stream, the rest joined to it with no gap.
void PlaySegment(const SpchSegment& segment)
{
    const auto found = gCommentary.samplesOfHandle.find(segment.groupHandle);
    if (found == gCommentary.samplesOfHandle.end())
        return;
    const std::vector<uint8_t>& samples = gCommentary.samples[found->second];
    // The length is compared with what is left after the offset, because offset + length could
    // wrap in 32 bits. With 100 bytes of samples, offset 90 and length 20 are refused, as 20 is
    // more than 10.
    if (segment.offset > samples.size() || segment.length > samples.size() - segment.offset || segment.length == 0)
        return;
    const std::span<const uint8_t> piece(samples.data() + segment.offset, segment.length);
    // An interrupting piece also counts as a first one, so it cuts off the stream that is playing.
    const bool first = !gCommentary.startedSentence || segment.interrupt != 0;
    if (first)
        gCommentary.lastSentence.clear();
    const auto layout = SpchReadGroup(gCommentary.groups[found->second]);
    // Recorded before the sound library is checked, so the last sentence is known even when
    // nothing can be heard.
    gCommentary.lastSentence.push_back(
        {layout ? layout->id : uint16_t{0}, segment.subId, segment.offset, segment.length});
    if (!SndLibIsStarted()) {
        gCommentary.startedSentence = true;  // a silent game says its sentences to nobody
        return;
    }
    if (first) {
        CloseStream();
        SndLock();
        gCommentary.slot = SndStreamOpenSlot(nullptr, nullptr, nullptr, kStreamBytes, 1);
        SndUnlock();
        if (gCommentary.slot < 0)
            return;
    }
    SndStreamChunk chunk;
    // A first piece of 2000 bytes is 1000 frames, queued as 0x000003E8; the same piece later in
    // the sentence is 0x800003E8.
    chunk.frames = static_cast<uint32_t>(piece.size() / kBytesPerSample) | (first ? 0 : kSndChunkContinues);
    chunk.channels[0] = piece;
    SndLock();
    // The first chunk is queued before the voices start, so their decoders find data waiting.
    const bool queued = SndLibStreamQueue(gCommentary.slot, chunk) >= 0;
    if (queued && first) {
        SndStreamFormat format;
        format.rate = static_cast<uint16_t>(gCommentary.rate);
        format.channels = 1;
        format.codec = static_cast<uint8_t>(SndCodec::Pcm16);
        if (SndStreamStart(gCommentary.slot, SndStreamDetails{}, format, SndPlayParams{}) < 0)
            std::fprintf(stderr, "sound: the commentary's stream found no voice, and the sentence is not heard\n");
    }
    SndUnlock();
    gCommentary.startedSentence = queued;
}

struct Directory {
    uint16_t banks = 0;
    uint16_t groups = 0;
    uint32_t rate = 0;
    std::vector<uint8_t> channels;
};

[[nodiscard]] std::optional<Directory> ReadDirectory(core::ResFileT* file)
{
    const std::vector<uint8_t> bytes = ItemBytes(file, 0);
    if (bytes.size() < kDirectoryHeader ||
        !std::equal(std::begin(kDirectoryTag), std::end(kDirectoryTag), bytes.begin()))
        return std::nullopt;
    Directory directory;
    directory.banks = SpchRead16(bytes, 4);
    directory.groups = SpchRead16(bytes, 6);
    directory.rate = SpchRead32(bytes, 8);
    // Two banks and three groups make 1 + 2 + 6 = 9 items. The sum is 64-bit, so no pair of counts
    // can wrap it.
    const uint64_t items = 1ull + directory.banks + 2ull * directory.groups;
    // The size must match exactly. The rate has to fit 16 bits because PlaySegment narrows it for
    // the stream format.
    if (bytes.size() != kDirectoryHeader + kDirectoryBankEntry * uint64_t{directory.banks} ||
        core::ResItemCount(file) != items || directory.rate == 0 || directory.rate > 0xFFFF)
        return std::nullopt;
    for (uint32_t b = 0; b < directory.banks; ++b)
        directory.channels.push_back(bytes[kDirectoryHeader + kDirectoryBankEntry * b]);
    return directory;
}

/// Whether the samples cover every piece the group's record names, in every section.
[[nodiscard]] bool SamplesCover(std::span<const uint8_t> group, size_t samples)
{
    const auto layout = SpchReadGroup(group);
    if (!layout)
        return false;
    // A record without sections, or with a count of 0, is measured as one section.
    const uint64_t sections = layout->sectionCount == kSpchNoSections ? 1 : std::max<uint16_t>(layout->sectionCount, 1);
    // For instance, 100 units of 64 bytes in 2 sections need 12800 bytes of samples.
    return uint64_t{layout->endUnits} * layout->unitBytes * sections <= samples;
}

// May fail with some banks and groups already registered; the caller then undoes it with
// CommentaryStop.
[[nodiscard]] bool Load(core::ResFileT* file)
{
    const auto directory = ReadDirectory(file);
    if (!directory)
        return false;
    gCommentary.rate = directory->rate;
    gCommentary.banks.resize(directory->banks);
    gCommentary.groups.resize(directory->groups);
    gCommentary.samples.resize(directory->groups);
    for (uint32_t b = 0; b < directory->banks; ++b) {
        gCommentary.banks[b] = ItemBytes(file, 1 + b);
        // Any result but 1 fails the load, so a bank whose numbers are already registered, or one
        // that finds no free slot, is treated like a damaged one.
        if (SpchRegisterBank(gCommentary.banks[b], directory->channels[b]) != 1)
            return false;
    }
    for (uint32_t g = 0; g < directory->groups; ++g) {
        // Records and samples alternate after the banks: with 2 banks, group 1 has its record in
        // item 5 and its samples in item 6.
        const uint32_t item = 1u + directory->banks + 2 * g;
        gCommentary.groups[g] = ItemBytes(file, item);
        gCommentary.samples[g] = ItemBytes(file, item + 1);
        if (!SamplesCover(gCommentary.groups[g], gCommentary.samples[g].size()))
            return false;
        const int32_t handle = SpchAddGroup(gCommentary.groups[g]);
        if (handle < 0)
            return false;
        gCommentary.samplesOfHandle[handle] = g;
    }
    return true;
}

}  // namespace

bool CommentaryStart(core::ResFileT* file, uint32_t seed)
{
    if (gCommentary.running || SpchIsRunning() || file == nullptr)
        return false;
    SpchConfig config;
    config.play = PlaySegment;
    config.seed = seed;
    config.rate = 0;  // set once the directory has told the rate
    config.groupCapacity = kCommentaryGroupCapacity;
    // Read before the library is opened, so a bad directory fails with nothing to undo.
    const auto directory = ReadDirectory(file);
    if (!directory)
        return false;
    config.rate = static_cast<int32_t>(directory->rate);
    config.bitsPerFrame = kBitsPerSample;
    if (SpchOpen(config) != 1)
        return false;
    // Set before the load, because CommentaryStop closes the phrase library only when this is
    // true.
    gCommentary.running = true;
    if (!Load(file)) {
        CommentaryStop();
        return false;
    }
    // The sound library's update, which the audio frame runs, paces the commentary; a silent game has none.
    gCommentary.paced = SndLibIsStarted() && SndAddUpdateCallback(CommentaryFrame) == kSndOk;
    return true;
}

bool CommentaryStartFromDisk(uint32_t seed)
{
    core::ResFileT* file = core::ResOpen(kCommentaryFile, 0);
    if (file == nullptr)
        return false;
    const bool started = CommentaryStart(file, seed);
    (void)core::ResClose(file);  // the library keeps its own copy of the banks
    return started;
}

void CommentaryStop()
{
    // The callback goes first so that no further sentence starts; then the stream and the library
    // let go of the bytes that the last line frees.
    if (gCommentary.paced)
        SndRemoveUpdateCallback(CommentaryFrame);
    CloseStream();
    if (gCommentary.running)
        SpchClose();
    gCommentary = {};
}

bool CommentaryRunning()
{
    return gCommentary.running;
}

std::span<const CommentaryPiece> CommentaryLastSentence()
{
    return gCommentary.lastSentence;
}

bool CommentarySpeaking()
{
    if (gCommentary.slot < 0)
        return false;
    // The slot's queued frames are those not yet played: queued, or taken by the decoder and not yet reported.
    SndLock();
    const bool playing = SndStreamQueuedFrames(gCommentary.slot) > 0;
    SndUnlock();
    return playing;
}

void CommentaryFrame()
{
    if (!gCommentary.running || CommentarySpeaking())
        return;
    // Must come before the call, so that the sentence's first piece is taken as a first piece and
    // not joined to the old stream.
    gCommentary.startedSentence = false;
    (void)SpchSpeak(kCommentaryChannel);  // nothing to say is no fault: the channel waits for the next request
}

}  // namespace audio
