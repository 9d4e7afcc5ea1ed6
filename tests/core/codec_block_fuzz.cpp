// Decodes the fuzzer's bytes whole and in pieces, which must agree, and round-trips them through the compressor.
#include "codec_fuzz_support.h"

#include <algorithm>

namespace {

using namespace core;

constexpr uint8_t kBlock = static_cast<uint8_t>(GcmpCodecId::Lzh1);

// Input in pieces of `pieceSize`, output drained whenever `roomSize` bytes are full.
GcmpStatus DecodeInPieces(std::span<const uint8_t> data, size_t pieceSize, size_t roomSize, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> room(roomSize);
    GcmpBuffer input{.data = const_cast<uint8_t*>(data.data())};
    GcmpBuffer output{.data = room.data(), .size = static_cast<uint32_t>(room.size())};
    std::unique_ptr<GcmpJob, GcmpJobCloser> job(GcmpJobOpen(kBlock, GcmpMode::Decompress, input, output));
    if (!job)
        std::abort();
    size_t offered = 0;
    for (;;) {
        const GcmpStatus status = GcmpJobStep(*job);
        if (status == GcmpStatus::NeedInput) {
            if (input.complete)
                std::abort();  // complete input can't leave the decoder waiting
            const size_t piece = std::min(pieceSize, data.size() - offered);
            input.data = const_cast<uint8_t*>(data.data()) + offered;
            input.size = static_cast<uint32_t>(piece);
            input.pos = 0;
            offered += piece;
            input.complete = offered == data.size();
            continue;
        }
        if (status == GcmpStatus::OutputFull || status == GcmpStatus::Finished) {
            out.insert(out.end(), room.begin(), room.begin() + output.pos);
            output.pos = 0;
        }
        if (status != GcmpStatus::OutputFull && status != GcmpStatus::Progress)
            return status;
        if (out.size() > (64U << 20))
            return GcmpStatus::NoMemory;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    codec_fuzz::StartOnce();
    if (size == 0)
        return 0;
    // The first byte chooses how the input is cut; the rest is the stream.
    const size_t pieceSize = 1 + data[0] % 64;
    const size_t roomSize = 1 + data[0] / 64 * 300;
    const std::span<const uint8_t> stream(data + 1, size - 1);

    std::vector<uint8_t> whole;
    const ErrorCode result = codec_fuzz::DecodeChecked(GcmpCodecId::Lzh1, stream, whole);
    std::vector<uint8_t> pieces;
    const GcmpStatus status = DecodeInPieces(stream, pieceSize, roomSize, pieces);
    if (result == ErrorCode::Ok && (status != GcmpStatus::Finished || pieces != whole))
        std::abort();
    if (result == ErrorCode::GcmpCorruptData && status == GcmpStatus::Finished)
        std::abort();
    // Told a size, the decoder writes straight into the output; it must agree with the windowed decoding.
    std::vector<uint8_t> direct;
    const size_t expected = result == ErrorCode::Ok ? whole.size() : roomSize;
    const ErrorCode directResult = GcmpDecompressBytes(kBlock, stream, expected, direct);
    if (result == ErrorCode::Ok && (directResult != ErrorCode::Ok || direct != whole))
        std::abort();
    if (result == ErrorCode::GcmpCorruptData && directResult == ErrorCode::Ok)
        std::abort();
    codec_fuzz::RoundTripChecked(GcmpCodecId::Lzh1, stream);
    return 0;
}
