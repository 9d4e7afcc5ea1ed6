// Reads the fuzzer's bytes as a compressed image header, and compresses them as the pixels of an image whose size and
// quantiser the first bytes choose.
#include "codec_fuzz_support.h"

#include "core/codec/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace core;
    codec_fuzz::StartOnce();
    const std::span<const uint8_t> bytes(data, size);
    std::vector<uint8_t> output;
    (void)codec_fuzz::DecodeChecked(GcmpCodecId::Ipu1, bytes, output);
    if (const std::optional<IpuHeader> header = IpuReadHeader(bytes); header && header->width % kIpuMacroblockSize)
        std::abort();
    if (size < 3)
        return 0;
    GcmpBuffer input{.data = const_cast<uint8_t*>(data + 3),
                     .size = static_cast<uint32_t>(size - 3),
                     .width = static_cast<int16_t>(1 + data[0] % 64),
                     .height = static_cast<int16_t>(1 + data[1] % 64),
                     .quantiser = data[2] % 33};
    GcmpBuffer packed{};
    const ErrorCode result = GcmpCompressAll(static_cast<uint8_t>(GcmpCodecId::Ipu1), input, packed);
    if (result == ErrorCode::Ok && (packed.size % 16 != 0 || !IpuReadHeader({packed.data, packed.size})))
        std::abort();
    MemFree(packed.data);
    return 0;
}
