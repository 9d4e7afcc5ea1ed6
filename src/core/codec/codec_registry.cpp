/*
 * Keeps one process-wide table of codecs and drives jobs over it. GcmpInit has to fill the table
 * before an id resolves, and GcmpShutdown empties it again. A run-to-end job opens a record, steps
 * the codec until it stops, enlarges the output whenever it is full, then closes the record and
 * turns the last status into an error code. A step-driven job makes the same codec calls but
 * leaves refilling and draining to the caller. The read, reserve and write helpers work on the
 * same buffers and share the growth routine of the run-to-end loop.
 */
#include "core/codec/codec_registry.h"

#include "core/codec/builtin_codecs.h"
#include "core/memory/heap.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace core {

// A run-to-end job. It works on the caller's buffers and leaves the result in them.
struct GcmpStream {
    GcmpBuffer* input;
    GcmpBuffer* output;
    GcmpContext context;
    GcmpMode mode;
    uint8_t codecId;
    GcmpStatus status;
    bool ownsOutput;  ///< the library allocated or enlarged the output, so closing trims it
};

// Borrows both buffers, so they must outlive it. It reaches a caller only after the codec's Begin
// has succeeded, which is why GcmpJobClose can call End without a check.
struct GcmpJob {
    GcmpBuffer* input;
    GcmpBuffer* output;
    GcmpContext context;
    GcmpMode mode;
    const GcmpCodec* codec;
    GcmpStatus status;
};

namespace {

constexpr std::string_view kDefaultJobLabel = "GCMP.LIB";
constexpr size_t kLongestJobLabel = 31;

// The least an output grows to, so that doubling can start from an empty buffer.
constexpr uint32_t kSmallestOutput = 256;

// Bounds the walk in FirstFailure. A new built-in codec has to move it, together with
// kGcmpBuiltInCodecs and the list in GcmpInit, or the codec would be neither started nor stopped.
constexpr uint8_t kLastBuiltInId = static_cast<uint8_t>(GcmpCodecId::Lzh1);

struct Registry {
    bool initialised = false;
    uint32_t slotCount = 0;
    const GcmpCodec** table = nullptr;
};

// Shared by every thread without a lock, unlike jobLabel, so starting and stopping must not
// overlap with lookups.
Registry registry;

// The extra character holds the terminator after the 31 that are kept. Length 0 means that this
// thread has set no label.
struct JobLabel {
    std::array<char, kLongestJobLabel + 1> text{};
    size_t length = 0;
};

thread_local JobLabel jobLabel;

// Needs a table, which it indexes unchecked. Codecs with a null operation are passed over, and the
// first failure ends the walk, so higher ids are then not called.
ErrorCode FirstFailure(ErrorCode (*GcmpCodec::*operation)())
{
    for (uint8_t id = 0; id <= kLastBuiltInId; ++id) {
        const GcmpCodec* codec = registry.table[id];
        if (codec && codec->*operation)
            if (const ErrorCode result = (codec->*operation)(); result != ErrorCode::Ok)
                return result;
    }
    return ErrorCode::Ok;
}

// A block of the Main heap with the first `keep` bytes of the old data, when the old data is not such a block.
uint8_t* MoveToHeap(const uint8_t* old, uint32_t keep, size_t size)
{
    // The old data is not freed; it stays with whoever provided it.
    auto* moved = static_cast<uint8_t*>(MemAllocInHeap(MemHeapId::Main, size));
    if (moved && old && keep)
        std::memcpy(moved, old, keep);
    return moved;
}

// Doubles the output until `needed` bytes fit; false, with the output as it was, when it can't.
bool GrowOutput(GcmpBuffer& output, uint64_t needed)
{
    // Counted in 64 bits, so that passing the 32-bit limit shows as a large value instead of
    // wrapping. From 300 with 1000 needed it goes to 600 and 1200; from 2 GB the next doubling is
    // 2^32, which is refused.
    uint64_t size = std::max(output.size, kSmallestOutput);
    while (size < needed)
        size *= 2;
    if (size > UINT32_MAX)
        return false;
    uint8_t* grown = nullptr;
    // A non-zero block size marks memory that MemRealloc can resize. For other memory only the
    // output.pos bytes already written are carried over.
    if (output.data && MemBlockSize(output.data) != 0)
        grown = static_cast<uint8_t*>(MemRealloc(output.data, size));
    else
        grown = MoveToHeap(output.data, output.pos, size);
    if (!grown)
        return false;
    output.data = grown;
    output.size = static_cast<uint32_t>(size);
    return true;
}

GcmpStatus Step(GcmpStream& stream, const GcmpCodec& codec)
{
    return stream.mode == GcmpMode::Compress ? codec.CompressStep(*stream.input, *stream.output, stream.context)
                                             : codec.DecompressStep(*stream.input, *stream.output, stream.context);
}

// Allocates the output that the caller left to the library; NoMemory when it can't.
GcmpStatus PrepareOutput(GcmpStream& stream)
{
    GcmpBuffer& input = *stream.input;
    GcmpBuffer& output = *stream.output;
    if (stream.mode == GcmpMode::Compress) {
        output.complete = false;
        if (!output.data) {
            output.size = std::max(input.size, kSmallestOutput);
            stream.ownsOutput = true;
        }
    } else {
        // The flag holds for a buffer or a size that the caller gave, but not for a guess of twice
        // the input, so the guess clears it again. An input of 100 bytes gives 200, raised to 256;
        // above half the 32-bit range the guess is capped, since doubling would wrap.
        output.complete = true;
        if (!output.data && output.size == 0) {
            output.size = std::max(input.size > UINT32_MAX / 2 ? UINT32_MAX : 2 * input.size, kSmallestOutput);
            stream.ownsOutput = true;
            output.complete = false;
        }
    }
    if (!output.data)
        output.data = static_cast<uint8_t*>(MemAllocInHeap(MemHeapId::Main, std::max(output.size, 1U)));
    return output.data ? GcmpStatus::Progress : GcmpStatus::NoMemory;
}

// Null when the id names no codec or no record can be allocated; the codec's Begin may still have failed, which the
// stream's status tells.
GcmpStream* GcmpStreamOpen(GcmpMode mode, uint8_t codecId, GcmpBuffer& input, GcmpBuffer& output)
{
    const GcmpCodec* codec = GcmpFindCodec(codecId);
    if (!codec)
        return nullptr;
    auto* stream = static_cast<GcmpStream*>(MemAllocInHeap(MemHeapId::Main, sizeof(GcmpStream), MemFlags::HighEnd));
    if (!stream)
        return nullptr;
    *stream = {&input, &output, nullptr, mode, codecId, GcmpStatus::Progress, false};
    input.pos = 0;
    output.pos = 0;
    input.complete = true;
    stream->status = PrepareOutput(*stream);
    // The record is still returned, with its status set, so that RunToEnd closes it and reports
    // the reason.
    if (stream->status != GcmpStatus::Progress)
        return stream;
    stream->status = mode == GcmpMode::Compress ? codec->CompressBegin(input, output, stream->context)
                                                : codec->DecompressBegin(input, output, stream->context);
    return stream;
}

// Pass begun as false when Begin failed or was never reached, because End would get a context that
// was not set up. The record is freed here, so its status has to be read before.
void GcmpStreamClose(GcmpStream* stream, bool begun)
{
    const GcmpCodec& codec = *GcmpFindCodec(stream->codecId);
    GcmpBuffer& output = *stream->output;
    if (begun) {
        if (stream->mode == GcmpMode::Compress)
            codec.CompressEnd(*stream->input, output, stream->context);
        else
            codec.DecompressEnd(*stream->input, output, stream->context);
    }
    output.size = output.pos;
    // An empty result keeps its block. A failed trim is ignored and leaves output.data as it was.
    if (stream->ownsOutput && output.data && output.size != 0)
        if (void* trimmed = MemRealloc(output.data, output.size))
            output.data = static_cast<uint8_t*>(trimmed);
    MemFree(stream);
}

ErrorCode RunToEnd(GcmpMode mode, uint8_t codecId, GcmpBuffer& input, GcmpBuffer& output)
{
    // Tested first to give an unknown id its own error; a null stream after this means that the
    // record could not be allocated.
    if (!GcmpFindCodec(codecId))
        return SetLastErrorCode(ErrorCode::GcmpUnknownCodec);
    GcmpStream* stream = GcmpStreamOpen(mode, codecId, input, output);
    if (!stream)
        return SetLastErrorCode(ErrorCode::GcmpNoMemory);
    const GcmpCodec& codec = *GcmpFindCodec(codecId);
    // Taken before the loop overwrites the status, since GcmpStreamClose needs to know how Begin
    // ended.
    const bool begun = stream->status == GcmpStatus::Progress;
    while (stream->status == GcmpStatus::Progress) {
        stream->status = Step(*stream, codec);
        if (stream->status != GcmpStatus::OutputFull)
            continue;
        // Growth leaves output.pos alone, so the codec goes on writing where it stopped.
        if (!GrowOutput(output, uint64_t{output.size} * 2))
            stream->status = GcmpStatus::NoMemory;
        else
            stream->status = GcmpStatus::Progress;
        stream->ownsOutput = true;
    }
    // The input is complete, so a codec that still waits for more has met data that is cut short.
    const GcmpStatus status = stream->status == GcmpStatus::NeedInput ? GcmpStatus::Corrupt : stream->status;
    GcmpStreamClose(stream, begun);
    return SetLastErrorCode(GcmpStatusError(status));
}

// Consumes the job's heap block on success and failure alike. The vector keeps its old contents
// when the job failed.
ErrorCode CopyOut(ErrorCode result, GcmpBuffer& output, std::vector<uint8_t>& bytes)
{
    if (output.data && result == ErrorCode::Ok)
        bytes.assign(output.data, output.data + output.pos);
    MemFree(output.data);
    return result;
}

}  // namespace

ErrorCode GcmpInit(uint32_t extraSlots)
{
    if (registry.initialised)
        return SetLastErrorCode(ErrorCode::GcmpAlreadyStarted);
    const uint32_t slotCount = kGcmpBuiltInCodecs + extraSlots;
    registry.table = MemNewArrayInHeap<const GcmpCodec*>(MemHeapId::Main, slotCount);
    if (!registry.table)
        return SetLastErrorCode(ErrorCode::GcmpNoMemory);
    registry.slotCount = slotCount;
    // The position in this list is the codec's id, so the order must follow GcmpCodecId: index 5
    // has to be the codec of Lzh1.
    constexpr std::array<const GcmpCodec& (*)(), kGcmpBuiltInCodecs> kBuiltIn = {
        StoredCodec, RunLengthCodec, RankHuffmanCodec, TokenCodec, ImageCodec, BlockCodec};
    for (size_t id = 0; id < kBuiltIn.size(); ++id)
        registry.table[id] = &kBuiltIn[id]();
    // Set before the codecs start, so that GcmpShutdown can still free the table when one of them
    // fails.
    registry.initialised = true;
    return SetLastErrorCode(FirstFailure(&GcmpCodec::CodecInit));
}

ErrorCode GcmpShutdown()
{
    if (!registry.initialised)
        return SetLastErrorCode(ErrorCode::GcmpNotStarted);
    // The codecs are called while the table exists. It is then freed and the registry reset
    // whatever they returned, so GcmpInit may run again.
    const ErrorCode result = FirstFailure(&GcmpCodec::CodecShutdown);
    MemFree(static_cast<void*>(registry.table));
    registry = {};
    return SetLastErrorCode(result);
}

bool GcmpIsInitialised()
{
    return registry.initialised;
}

const GcmpCodec* GcmpFindCodec(uint8_t codecId)
{
    return registry.table && codecId < registry.slotCount ? registry.table[codecId] : nullptr;
}

bool GcmpCanStream(uint8_t codecId)
{
    const GcmpCodec* codec = GcmpFindCodec(codecId);
    return codec && (codec->flags & static_cast<uint8_t>(GcmpCodecFlag::Streams)) != 0;
}

void GcmpSetJobLabel(std::string_view text)
{
    if (text.empty())
        text = kDefaultJobLabel;
    // Longer text is cut: of 40 characters the first 31 stay, and the terminator goes to index 31.
    jobLabel.length = std::min(text.size(), kLongestJobLabel);
    std::copy_n(text.begin(), jobLabel.length, jobLabel.text.begin());
    jobLabel.text[jobLabel.length] = '\0';
}

std::string_view GcmpJobLabel()
{
    // The view points into this thread's buffer, so the next GcmpSetJobLabel here changes the text
    // under it.
    return jobLabel.length == 0 ? kDefaultJobLabel : std::string_view(jobLabel.text.data(), jobLabel.length);
}

ErrorCode GcmpCompressAll(uint8_t codecId, GcmpBuffer& input, GcmpBuffer& output)
{
    return RunToEnd(GcmpMode::Compress, codecId, input, output);
}

ErrorCode GcmpDecompressAll(uint8_t codecId, GcmpBuffer& input, GcmpBuffer& output)
{
    return RunToEnd(GcmpMode::Decompress, codecId, input, output);
}

ErrorCode GcmpCompressBytes(uint8_t codecId, std::span<const uint8_t> input, std::vector<uint8_t>& output)
{
    // Buffer sizes have 32 bits; a longer input is refused before the cast below could shorten it.
    if (input.size() > UINT32_MAX)
        return SetLastErrorCode(ErrorCode::GcmpNoMemory);
    GcmpBuffer in{.data = const_cast<uint8_t*>(input.data()), .size = static_cast<uint32_t>(input.size())};
    GcmpBuffer out{};
    return CopyOut(GcmpCompressAll(codecId, in, out), out, output);
}

ErrorCode GcmpDecompressBytes(uint8_t codecId, std::span<const uint8_t> input, size_t expectedSize,
                              std::vector<uint8_t>& output)
{
    if (input.size() > UINT32_MAX || expectedSize > UINT32_MAX)
        return SetLastErrorCode(ErrorCode::GcmpNoMemory);
    GcmpBuffer in{.data = const_cast<uint8_t*>(input.data()), .size = static_cast<uint32_t>(input.size())};
    // Null data with a non-zero size makes PrepareOutput allocate exactly that much; with zero it
    // guesses.
    GcmpBuffer out{.size = static_cast<uint32_t>(expectedSize)};
    ErrorCode result = GcmpDecompressAll(codecId, in, out);
    // A stream can finish normally and still have the wrong length: 990 bytes where 1000 were
    // expected become an error, and CopyOut then drops them.
    if (result == ErrorCode::Ok && expectedSize != 0 && out.pos != expectedSize)
        result = SetLastErrorCode(ErrorCode::GcmpCorruptData);
    return CopyOut(result, out, output);
}

GcmpJob* GcmpJobOpen(uint8_t codecId, GcmpMode mode, GcmpBuffer& input, GcmpBuffer& output)
{
    const GcmpCodec* codec = GcmpFindCodec(codecId);
    if (!codec) {
        SetLastErrorCode(ErrorCode::GcmpUnknownCodec);
        return nullptr;
    }
    auto* job = MemNewInHeap<GcmpJob>(MemHeapId::Main);
    if (!job) {
        SetLastErrorCode(ErrorCode::GcmpNoMemory);
        return nullptr;
    }
    *job = {&input, &output, nullptr, mode, codec, GcmpStatus::Progress};
    input.pos = 0;
    output.pos = 0;
    job->status = mode == GcmpMode::Compress ? codec->CompressBegin(input, output, job->context)
                                             : codec->DecompressBegin(input, output, job->context);
    // No End follows a failed Begin, and the record goes at once, so the last error is all that
    // tells the reason.
    if (job->status != GcmpStatus::Progress) {
        SetLastErrorCode(GcmpStatusError(job->status));
        MemDelete(job);
        return nullptr;
    }
    return job;
}

GcmpStatus GcmpJobStep(GcmpJob& job)
{
    // A job that has failed or finished stays so: its codec's state is no longer one it can go on from.
    if (job.status == GcmpStatus::Corrupt || job.status == GcmpStatus::NoMemory || job.status == GcmpStatus::Finished)
        return job.status;
    // An earlier NeedInput or OutputFull does not block this call; the caller should have refilled
    // or drained the buffer by now.
    job.status = job.mode == GcmpMode::Compress ? job.codec->CompressStep(*job.input, *job.output, job.context)
                                                : job.codec->DecompressStep(*job.input, *job.output, job.context);
    return job.status;
}

void GcmpJobClose(GcmpJob* job)
{
    if (!job)
        return;
    // End runs whatever the last status was, also for a job given up halfway.
    if (job->mode == GcmpMode::Compress)
        job->codec->CompressEnd(*job->input, *job->output, job->context);
    else
        job->codec->DecompressEnd(*job->input, *job->output, job->context);
    MemDelete(job);
}

bool GcmpReadBytes(GcmpBuffer& input, std::span<uint8_t> destination)
{
    // The min keeps the subtraction from wrapping when pos lies beyond size. With size 10 and pos
    // 8 a request for 3 bytes fails and pos stays 8.
    if (destination.size() > input.size - std::min(input.pos, input.size))
        return false;
    if (!destination.empty())
        std::memcpy(destination.data(), input.data + input.pos, destination.size());
    input.pos += static_cast<uint32_t>(destination.size());
    return true;
}

bool GcmpReserve(GcmpBuffer& output, size_t count)
{
    // Summed in 64 bits, so a position near the 32-bit limit can't wrap and seem to fit.
    const uint64_t needed = uint64_t{output.pos} + count;
    return needed <= output.size || GrowOutput(output, needed);
}

bool GcmpWriteBytes(GcmpBuffer& output, std::span<const uint8_t> source)
{
    // Growing may replace output.data, so the source must not lie inside the output, and pointers
    // taken from it earlier may be stale.
    if (!GcmpReserve(output, source.size()))
        return false;
    if (!source.empty())
        std::memcpy(output.data + output.pos, source.data(), source.size());
    output.pos += static_cast<uint32_t>(source.size());
    return true;
}

ErrorCode GcmpStatusError(GcmpStatus status)
{
    // NeedInput and OutputFull count as corrupt data because a status is translated only when
    // nobody will continue the job.
    switch (status) {
    case GcmpStatus::Progress:
    case GcmpStatus::Finished:
        return ErrorCode::Ok;
    case GcmpStatus::NeedInput:
    case GcmpStatus::Corrupt:
    case GcmpStatus::OutputFull:
        return ErrorCode::GcmpCorruptData;
    case GcmpStatus::NoMemory:
        return ErrorCode::GcmpNoMemory;
    }
    return ErrorCode::GcmpCorruptData;
}

}  // namespace core
