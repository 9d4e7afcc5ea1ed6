/*
 * Handles stored items as plain copies and passes other codecs to the registry. ItemDecode works
 * on a whole item at once, while ItemPieceDecoder keeps a job open between calls: Feed runs it on
 * each piece, and Finish must come last, as only it checks the length that came out.
 */
#include "core/resource/item_codec.h"

#include <cstring>

namespace core {
namespace {

std::span<const uint8_t> AsUnsigned(std::span<const std::byte> bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

/// Sets the job label for a scope, as the registry's users do around every decode.
class ScopedLabel {
public:
    explicit ScopedLabel(std::string_view label) { GcmpSetJobLabel(label); }
    // Clears the label rather than bringing back an earlier one, so a scope inside another would
    // end both labels.
    ~ScopedLabel() { GcmpSetJobLabel({}); }
    ScopedLabel(const ScopedLabel&) = delete;
    ScopedLabel& operator=(const ScopedLabel&) = delete;
};

}  // namespace

bool ItemCodecKnown(uint8_t codec)
{
    return codec == kStoredCodec || GcmpFindCodec(codec) != nullptr;
}

bool ItemCodecTakesPieces(uint8_t codec)
{
    return codec != kStoredCodec && GcmpCanStream(codec);
}

ErrorCode ItemDecode(uint8_t codec, std::span<const std::byte> stored, std::span<std::byte> output,
                     std::string_view label)
{
    if (codec == kStoredCodec) {
        if (stored.size() != output.size())
            return ErrorCode::GcmpCorruptData;
        // Unlike the memcpy below, this also works when the stored bytes and the output overlap.
        std::memmove(output.data(), stored.data(), stored.size());
        return ErrorCode::Ok;
    }
    if (!ItemCodecKnown(codec))
        return ErrorCode::GcmpUnknownCodec;
    const ScopedLabel scope(label);
    // Decoding goes through a buffer of its own, so a failure leaves the output untouched.
    std::vector<uint8_t> decoded;
    const ErrorCode result = GcmpDecompressBytes(codec, AsUnsigned(stored), output.size(), decoded);
    if (result != ErrorCode::Ok)
        return result;
    if (decoded.size() != output.size())
        return ErrorCode::GcmpCorruptData;
    std::memcpy(output.data(), decoded.data(), decoded.size());
    return ErrorCode::Ok;
}

ItemPieceDecoder::ItemPieceDecoder(uint8_t codec, std::span<std::byte> output)
{
    output_.data = reinterpret_cast<uint8_t*>(output.data());
    output_.size = static_cast<uint32_t>(output.size());
    output_.complete = true;
    job_.reset(GcmpJobOpen(codec, GcmpMode::Decompress, input_, output_));
    if (!job_)
        status_ = GcmpStatus::Corrupt;
}

bool ItemPieceDecoder::Feed(std::span<const std::byte> piece, bool last)
{
    // Refuses once the job has finished or failed, so a piece that comes after the end of the data
    // gives false.
    if (!job_ || status_ != GcmpStatus::Progress)
        return false;
    input_.data = const_cast<uint8_t*>(AsUnsigned(piece).data());
    input_.size = static_cast<uint32_t>(piece.size());
    input_.pos = 0;
    input_.complete = last;
    for (;;) {
        const GcmpStatus status = GcmpJobStep(*job_);
        if (status == GcmpStatus::Progress)
            continue;
        // Running dry is normal between pieces. After the last piece it counts as damage, as does
        // any other status but Finished.
        if (status == GcmpStatus::NeedInput && !last)
            return true;
        status_ = status == GcmpStatus::Finished ? GcmpStatus::Finished : GcmpStatus::Corrupt;
        return status == GcmpStatus::Finished;
    }
}

ErrorCode ItemPieceDecoder::Finish()
{
    job_.reset();
    // Finishing is not enough: fewer bytes than the item's length also make it corrupt. An item
    // that was never fed is still in Progress and fails too.
    if (status_ != GcmpStatus::Finished || output_.pos != output_.size)
        return ErrorCode::GcmpCorruptData;
    return ErrorCode::Ok;
}

std::optional<std::vector<std::byte>> ItemCompress(uint8_t codec, std::span<const std::byte> input)
{
    if (!ItemCodecKnown(codec))
        return std::nullopt;
    if (codec == kStoredCodec)
        return std::vector<std::byte>(input.begin(), input.end());
    std::vector<uint8_t> packed;
    if (GcmpCompressBytes(codec, AsUnsigned(input), packed) != ErrorCode::Ok)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::byte*>(packed.data());
    return std::vector<std::byte>(bytes, bytes + packed.size());
}

}  // namespace core
