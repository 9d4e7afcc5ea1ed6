// Loads the fuzzer's bytes as a sound-program module beside a registry that declares a class, a variable and a
// message the image may bind, then creates objects, runs the programs, calls and sets what they listen to and
// unloads: a damaged module must be refused or run within its words, never read outside its bytes.
#include "../fuzz_library.h"
#include "audio/data_driven/sound_programs.h"
#include "audio/front/registry.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class FuzzHeap final : public audio::ShrHeapAllocator {
public:
    void* Alloc(size_t size, const audio::ShrAllocHint&) override { return std::malloc(size); }
    void Free(void* block, uint32_t) override { std::free(block); }
    int Query() override { return 0; }
    int Release() override { return 0; }
};

/// A block declaring message "M" (1, 3), class "F" (1, 1) and variable "V" (1, 2).
std::vector<std::byte> Block()
{
    std::vector<std::byte> bytes(40 + 12 + 12 + 16, std::byte{0});
    const auto put = [&](size_t at, uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<std::byte>(value >> (8 * i));
    };
    put(10, 1, 2);
    put(12, 1, 2);
    put(14, 1, 2);
    put(16, 1, 2);
    const uint32_t names = static_cast<uint32_t>(bytes.size());
    for (char c : {'M', '\0', 'F', '\0', 'V', '\0'})
        bytes.push_back(static_cast<std::byte>(c));
    put(44, names, 4);
    put(48, 3, 2);
    put(56, names + 2, 4);
    put(60, 1, 2);
    put(72, names + 4, 4);
    put(76, 2, 2);
    return bytes;
}

struct Registry {
    FuzzHeap heap;
    audio::ShrBlock block;
    audio::ShrHandle objectClass, variable, message;
    Registry()
    {
        (void)audio::ShrSetHeapAllocator(&heap);
        (void)audio::ShrInit();
        if (audio::ShrLoadBlock(Block(), block) != audio::kShrOk)
            std::abort();
        (void)audio::ShrRegisterBlock(block);
        if (audio::ShrFindClass(objectClass, {"F", 1, 1}) != 0 || audio::ShrFindVariable(variable, {"V", 1, 2}) != 0 ||
            audio::ShrFindMessage(message, {"M", 1, 3}) != 0)
            std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    audio::fuzz::StartOnce();
    static Registry registry;
    const std::vector<uint8_t> image(data, data + size);
    const int id = audio::SndLoadModule(image, "ZIRI00", 0, nullptr);
    if (id < 0)
        return 0;
    audio::SndProgramPayload payload;
    for (int i = 0; i < audio::kSndMaxPayloadWords; ++i)
        payload.words[i] = static_cast<int32_t>(i * 977 - 3000);
    std::vector<audio::ShrObject*> objects;
    for (int i = 0; i < 3; ++i) {
        audio::ShrObject* object = nullptr;
        if (audio::ShrCreateObjectLocked(registry.objectClass, payload.words, object) == 0)
            objects.push_back(object);
    }
    for (int run = 0; run < 4; ++run) {
        const int32_t value = run * 1000;
        (void)audio::ShrSetVariableLocked(registry.variable, &value);
        (void)audio::ShrCallMessageLocked(registry.message, payload.words);
        audio::SndRunPrograms();
    }
    if (audio::SndRenderToFile(1024) != 0)
        std::abort();
    for (audio::ShrObject* object : objects)
        (void)audio::ShrFinishLocked(object);
    if (audio::SndUnloadModule(id) != 0)
        std::abort();
    return 0;
}
