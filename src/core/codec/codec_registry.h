// The compression library: a table of codecs, each named by a small id that containers store beside the data (one
// byte per resource item, a field of a memory image's header), and the calls that drive any of them through one
// begin/step/end protocol. Compressed data carries no header of this library; id 0 always means stored as is.
//
// Buffers are the caller's. A buffer that the library allocates or enlarges is a block of the Main heap, which the
// caller then owns and frees with MemFree. Every decoder checks the data it reads: damaged input ends the job with
// GcmpStatus::Corrupt, never with a read or write outside the buffers.
#pragma once

#include "core/four_cc.h"
#include "core/last_error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace core {

/// The built-in codecs; the numbers are stored in files.
enum class GcmpCodecId : uint8_t {
    None = 0,  ///< stored as is
    Rle1 = 1,  ///< runs of equal bytes
    Huff = 2,  ///< Huffman codes from the rank of each byte value
    Lzm1 = 3,  ///< LZ77 tokens over a 64 KB window, no entropy coding
    Ipu1 = 4,  ///< intra-coded images; decompression only reports the size
    Lzh1 = 5,  ///< LZ77 with Huffman-coded blocks and a check value; decodes input in pieces
};

inline constexpr size_t kGcmpBuiltInCodecs = 6;

/// What a Step reports. Corrupt and NoMemory end the job; the others say how to go on.
enum class GcmpStatus : uint8_t {
    Progress = 0,    ///< call Step again
    Finished = 1,    ///< all output produced
    NeedInput = 2,   ///< the input given so far is used up and is not flagged complete
    OutputFull = 3,  ///< enlarge or drain the output, then call Step again
    Corrupt = 4,     ///< the input is not a stream of this codec, or is cut short
    NoMemory = 5,    ///< a working table or the output could not be allocated
};

enum class GcmpMode : uint8_t { Compress = 0, Decompress = 1 };

/// Bits of GcmpCodec::flags.
enum class GcmpCodecFlag : uint8_t {
    BuiltIn = 1,
    Streams = 2,  ///< the decompressor takes its input in pieces
};

/// One input or output of a job.
struct GcmpBuffer {
    uint8_t* data = nullptr;  ///< never written through on an input
    uint32_t size = 0;        ///< input: bytes at data; output: capacity
    uint32_t pos = 0;         ///< input: bytes taken; output: bytes written
    int16_t width = 0;        ///< image size in pixels, for images only
    int16_t height = 0;
    int32_t quantiser = 0;  ///< quantiser scale code for image compression
    int16_t bitsPerPixel = 0;
    /// Input: the data present is the last of it. Output, at the start of decompression: the buffer has room for the
    /// whole result. The block codec sets it on its output once the end of the stream is reached.
    bool complete = false;
};

/// A codec's own state for one job; null when it keeps none.
using GcmpContext = void*;

/// A codec's entry in the table. Begin reports Progress, or the failure that keeps the job from starting.
struct GcmpCodec {
    FourCc tag;
    uint8_t flags;
    GcmpStatus (*CompressBegin)(GcmpBuffer& input, GcmpBuffer& output, GcmpContext& context);
    GcmpStatus (*CompressStep)(GcmpBuffer& input, GcmpBuffer& output, GcmpContext context);
    void (*CompressEnd)(GcmpBuffer& input, GcmpBuffer& output, GcmpContext context);
    GcmpStatus (*DecompressBegin)(GcmpBuffer& input, GcmpBuffer& output, GcmpContext& context);
    GcmpStatus (*DecompressStep)(GcmpBuffer& input, GcmpBuffer& output, GcmpContext context);
    void (*DecompressEnd)(GcmpBuffer& input, GcmpBuffer& output, GcmpContext context);
    ErrorCode (*CodecInit)();  ///< may be null
    ErrorCode (*CodecShutdown)();
};

/// Makes the table with room for that many codecs beyond the built-in ones, and starts the codecs that need it.
/// Also sets the last error to its result; the registry counts as started even when a codec failed to start.
[[nodiscard]] ErrorCode GcmpInit(uint32_t extraSlots = 0);

/// Stops the codecs in id order and frees the table; the first codec that refuses is the result.
[[nodiscard]] ErrorCode GcmpShutdown();

[[nodiscard]] bool GcmpIsInitialised();

/// The entry of a filled slot; null for an id that names none, or before GcmpInit.
[[nodiscard]] const GcmpCodec* GcmpFindCodec(uint8_t codecId);

/// Whether the codec's decompressor may be stepped with partial input (GcmpJobStep with input in pieces).
[[nodiscard]] bool GcmpCanStream(uint8_t codecId);

/// A short text naming the current job on this thread, kept to 31 characters; empty restores "GCMP.LIB".
void GcmpSetJobLabel(std::string_view text);
[[nodiscard]] std::string_view GcmpJobLabel();

/// Runs a whole job. Input is taken as complete. With output.data null the library allocates the output; it grows it
/// by doubling whenever the codec fills it. Afterwards output.size equals output.pos, the bytes produced. With a
/// non-zero output.size and null data on decompression, that size is taken as the size of the result.
[[nodiscard]] ErrorCode GcmpCompressAll(uint8_t codecId, GcmpBuffer& input, GcmpBuffer& output);
[[nodiscard]] ErrorCode GcmpDecompressAll(uint8_t codecId, GcmpBuffer& input, GcmpBuffer& output);

/// The same on bytes in memory, with the result in a vector of the system's memory. `expectedSize` is the size of
/// the result when the container knows it, else 0; a stream that decodes to another size is Corrupt.
[[nodiscard]] ErrorCode GcmpCompressBytes(uint8_t codecId, std::span<const uint8_t> input,
                                          std::vector<uint8_t>& output);
[[nodiscard]] ErrorCode GcmpDecompressBytes(uint8_t codecId, std::span<const uint8_t> input, size_t expectedSize,
                                            std::vector<uint8_t>& output);

/// A step-driven job over the caller's buffers, which it reads at every step: the caller refills input.data and
/// input.size (resetting input.pos), sets input.complete with the last piece, and steps until it has what it needs.
/// Opening changes no flag and allocates no buffer.
struct GcmpJob;

/// Null when the id names no codec or the codec can't start; the reason is the last error.
[[nodiscard]] GcmpJob* GcmpJobOpen(uint8_t codecId, GcmpMode mode, GcmpBuffer& input, GcmpBuffer& output);
[[nodiscard]] GcmpStatus GcmpJobStep(GcmpJob& job);
void GcmpJobClose(GcmpJob* job);

/// Owns a job; closes it on every path.
struct GcmpJobCloser {
    void operator()(GcmpJob* job) const { GcmpJobClose(job); }
};

/// For codecs: takes `destination.size()` bytes, or nothing and false when fewer are left.
[[nodiscard]] bool GcmpReadBytes(GcmpBuffer& input, std::span<uint8_t> destination);

/// For codecs: appends the bytes, doubling the output (a Main heap block) as often as needed. False, with nothing
/// written, when the output can't grow.
[[nodiscard]] bool GcmpWriteBytes(GcmpBuffer& output, std::span<const uint8_t> source);

/// Makes room for `count` more bytes at output.pos as GcmpWriteBytes would; false when the output can't grow.
[[nodiscard]] bool GcmpReserve(GcmpBuffer& output, size_t count);

/// The error code that a final status stands for.
[[nodiscard]] ErrorCode GcmpStatusError(GcmpStatus status);

}  // namespace core
