// What the codec fuzz targets share: the heap and registry, started once, and a decoder run on the fuzzer's bytes.
#pragma once

#include "core/codec/codec_registry.h"
#include "core/memory/heap.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace core::codec_fuzz {

inline constexpr uint32_t kFuzzHeapSize = 64U << 20;

inline void StartOnce()
{
    static const bool started = [] {
        if (MemInit({"MAIN", MemHeapId::Main, SystemMemory{}, kFuzzHeapSize}) != ErrorCode::Ok ||
            GcmpInit() != ErrorCode::Ok)
            std::abort();
        return true;
    }();
    (void)started;
}

/// Decoding damaged data may fail, but only with one of the library's own errors.
inline ErrorCode DecodeChecked(GcmpCodecId codec, std::span<const uint8_t> data, std::vector<uint8_t>& output)
{
    const ErrorCode result = GcmpDecompressBytes(static_cast<uint8_t>(codec), data, 0, output);
    if (result != ErrorCode::Ok && result != ErrorCode::GcmpCorruptData && result != ErrorCode::GcmpNoMemory)
        std::abort();
    return result;
}

/// What a codec compresses it must give back.
inline void RoundTripChecked(GcmpCodecId codec, std::span<const uint8_t> data)
{
    std::vector<uint8_t> packed;
    std::vector<uint8_t> unpacked;
    if (GcmpCompressBytes(static_cast<uint8_t>(codec), data, packed) != ErrorCode::Ok ||
        GcmpDecompressBytes(static_cast<uint8_t>(codec), packed, data.size(), unpacked) != ErrorCode::Ok ||
        !std::equal(unpacked.begin(), unpacked.end(), data.begin(), data.end()))
        std::abort();
}

}  // namespace core::codec_fuzz
