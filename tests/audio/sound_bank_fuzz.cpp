// Registers the fuzzer's bytes as a sound bank, plays every patch and key range it accepts and mixes the result:
// a damaged bank must fail to register or play cleanly, never read outside its bytes.
#include "audio/banks.h"
#include "audio/library.h"
#include "audio/voices.h"
#include "fuzz_library.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    audio::fuzz::StartOnce();
    const std::vector<uint8_t> image(data, data + size);
    int slot = -1;
    if (audio::SndRegisterBank(slot, image) != 0)
        return 0;
    const uint32_t patches = size >= 8 ? static_cast<uint32_t>(data[6] | data[7] << 8) : 0;
    for (uint32_t p = 0; p < patches && p < 64; ++p) {
        for (uint8_t key : {0, 60, 127}) {
            audio::SndPlayParams params;
            params.key = key;
            (void)audio::SndPlay(slot, p, params);
        }
    }
    if (audio::SndRenderToFile(2048) != 0)
        std::abort();
    if (audio::SndUnregisterBank(slot) != 0)
        std::abort();
    return 0;
}
