// Hands the fuzzer's bytes to the action loader as a movie image (two leading words place the value table) and
// runs whatever it accepts as the code of the level-0 root, within a small record budget.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kiv/actions/action_block.h"
#include "kiv/actions/interpreter.h"
#include "kiv/display/cih.h"
#include "kiv/memory/pool.h"
#include "kiv/runtime/runtime.h"

namespace {

constexpr uint32_t kHeaderBytes = 8;
constexpr uint32_t kCodeStart = 16;
constexpr uint32_t kFuzzRecordBudget = 20000;

kiv::KivCIH* StartRuntime()
{
    kiv::KivUserFunctions host;
    host.memAlloc = std::malloc;
    host.memFree = std::free;
    if (!kiv::KivCreatePools(host, 65536, 16384, 65536, 16384))
        std::abort();
    kiv::KivInitialize(nullptr);
    kiv::KivInterpreter().SetRecordBudget(kFuzzRecordBudget);
    kiv::KivCIH* root = kiv::KivGetLevelRoot(0);
    root->ChangeType(kiv::KivValueType::MovieRoot);
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kiv::KivCIH* root = StartRuntime();
    if (size < kHeaderBytes + kCodeStart)
        return 0;
    uint32_t valueTable = 0;
    uint32_t valueCount = 0;
    std::memcpy(&valueTable, data, 4);
    std::memcpy(&valueCount, data + 4, 4);
    const std::vector<uint8_t> image(data + kHeaderBytes, data + size);
    {
        kiv::KivActionProgram program({image, valueTable, valueCount});
        uint32_t start = 0;
        if (program.LoadActionBlock(kCodeStart, start) == kiv::KivLoadError::Ok) {
            kiv::KivActionInterpreter& interpreter = kiv::KivInterpreter();
            const int32_t token = interpreter.ProtectedEnter();
            interpreter.Run({&program, start}, root, kiv::kOpenRun, &program);
            interpreter.ProtectedExit(token);
            if (interpreter.StackCount() != 0)
                std::abort();  // every run leaves the stack as it found it
        }
        // Functions the script stored keep pointing into the program: drop them with it.
        kiv::KivReset();
        root = kiv::KivGetLevelRoot(0);
        root->ChangeType(kiv::KivValueType::MovieRoot);
    }
    kiv::KivReleasePass();
    return 0;
}
