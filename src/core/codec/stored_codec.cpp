// Codec NONE: the data as it stands. A Step moves all the input present, so a whole job takes two Steps.
#include "core/codec/builtin_codecs.h"

namespace core {
namespace {

GcmpStatus Begin(GcmpBuffer&, GcmpBuffer&, GcmpContext& context)
{
    context = nullptr;
    return GcmpStatus::Progress;
}

GcmpStatus CopyStep(GcmpBuffer& input, GcmpBuffer& output, GcmpContext)
{
    if (input.pos >= input.size)
        return GcmpStatus::Finished;
    const std::span<const uint8_t> rest(input.data + input.pos, input.size - input.pos);
    if (!GcmpWriteBytes(output, rest))
        return GcmpStatus::NoMemory;
    input.pos = input.size;
    return GcmpStatus::Progress;
}

void End(GcmpBuffer&, GcmpBuffer&, GcmpContext) {}

constexpr GcmpCodec kStored = {
    "NONE"_cc, static_cast<uint8_t>(GcmpCodecFlag::BuiltIn), Begin, CopyStep, End, Begin, CopyStep, End, nullptr,
    nullptr};

}  // namespace

const GcmpCodec& StoredCodec()
{
    return kStored;
}

}  // namespace core
