// Parses the fuzzer's bytes as a stream header and queues them as stream chunks in every codec, then mixes them:
// chunks that claim more frames than they hold play silence for the rest and never read past their bytes.
#include "audio/banks.h"
#include "audio/library.h"
#include "audio/streams.h"
#include "fuzz_library.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    audio::fuzz::StartOnce();
    const std::span<const uint8_t> bytes(data, size);
    audio::SndStreamFormat format;
    audio::SndStreamDetails details;
    audio::SndStreamOffsets offsets;
    (void)audio::SndParseStreamHeader(bytes, format, details, offsets);
    for (auto codec : {audio::SndCodec::Pcm8, audio::SndCodec::Pcm16, audio::SndCodec::Adpcm}) {
        const int slot = audio::SndStreamOpenSlot(nullptr, nullptr, nullptr, 1024, 1);
        if (slot < 0)
            std::abort();
        const uint32_t claimed = size > 0 ? data[0] * 97u : 0;
        (void)audio::SndLibStreamQueue(slot, {claimed, {bytes}});
        (void)audio::SndLibStreamQueue(slot, {claimed | audio::kSndChunkContinues, {bytes.subspan(size / 2)}});
        audio::SndStreamFormat play;
        play.codec = static_cast<uint8_t>(codec);
        play.rate = static_cast<uint16_t>(8000 + (size % 40000));
        (void)audio::SndStreamStart(slot, details, play, audio::SndPlayParams{});
        if (audio::SndRenderToFile(1024) != 0)
            std::abort();
        if (audio::SndStreamCloseSlot(slot) != 0)
            std::abort();
    }
    return 0;
}
