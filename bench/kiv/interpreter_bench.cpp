// Actions a second of the interpreter on three typical loads: a counting loop, script calls, and member access on
// an object. Each script is assembled in file form and loaded through the real loader.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "kiv/actions/action_block.h"
#include "kiv/actions/interpreter.h"
#include "kiv/display/cih.h"
#include "kiv/memory/pool.h"
#include "kiv/runtime/runtime.h"
#include "support/kiv_actions.h"

namespace {

using namespace kiv_test;

// Each benchmark writes a script with ActionBuilder, wraps its body in the same counting loop and
// hands it to RunLoad. RunLoad brings up the pools and runtime, loads the script once, and times
// only the repeated runs of the loaded block. Runtime and pools are torn down at the end, so each
// call begins with a new runtime.
constexpr int32_t kIterations = 10000;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kSetVariable = 0x1D;
constexpr uint8_t kLess = 0x48;
constexpr uint8_t kIncrement = 0x50;
constexpr uint8_t kBranchIfFalse = 0xB8;
constexpr uint8_t kJump = 0x99;
constexpr uint8_t kPop = 0x17;

/// for (i = 0; i < kIterations; i++) { body }
void CountingLoop(ActionBuilder& script, const ActionBuilder::Body& body)
{
    script.Push({Str("i"), Int(0)}).Op(kSetVariable);
    const Label top = script.NewLabel();
    const Label done = script.NewLabel();
    // The test comes before the body, and its false branch goes to `done`, where the script ends.
    script.Bind(top).Push({Str("i")}).Op(kGetVariable).Push({Int(kIterations)}).Op(kLess).Branch(kBranchIfFalse, done);
    // The body must leave the stack as deep as it found it, or the difference would pile up over
    // 10,000 passes.
    body(script);
    // The name is pushed twice: one copy is replaced by the variable's value, the other waits
    // beneath as the name to store under. With i at 5 the stack goes "i" "i", "i" 5, "i" 6, and is
    // then stored.
    script.Push({Str("i"), Str("i")}).Op(kGetVariable).Op(kIncrement).Op(kSetVariable).Branch(kJump, top);
    script.Bind(done).End();
}

void RunLoad(benchmark::State& state, ActionBuilder& script)
{
    kiv::KivUserFunctions host;
    host.memAlloc = std::malloc;
    host.memFree = std::free;
    if (!kiv::KivCreatePools(host, 65536, 16384, 65536, 16384)) {
        state.SkipWithError("no pools");
        return;
    }
    kiv::KivInitialize(nullptr);
    kiv::KivCIH* root = kiv::KivGetLevelRoot(0);
    root->ChangeType(kiv::KivValueType::MovieRoot);
    // Declared outside the inner block, so the bytes outlast the program object built from them.
    const std::vector<uint8_t> image = script.Finish();
    {
        kiv::KivActionProgram program({image, script.ValueTableOffset(), script.ValueCount()});
        uint32_t start = 0;
        // Fills in `start`, where every run begins; loading happens before the timed loop.
        if (program.LoadActionBlock(script.CodeStart(), start) != kiv::KivLoadError::Ok) {
            state.SkipWithError("the loader refused the script");
        } else {
            kiv::KivActionInterpreter& interpreter = kiv::KivInterpreter();
            int64_t records = 0;
            for (auto _ : state) {
                const int32_t token = interpreter.ProtectedEnter();
                interpreter.Run({&program, start}, root, kiv::kOpenRun, &program);
                // The count is read after each run and before the protected section is left, then
                // summed over all iterations.
                records += interpreter.RecordsRun();
                interpreter.ProtectedExit(token);
            }
            state.counters["actions/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
        }
        // Reached after a refused script too, while the program object still exists.
        kiv::KivReset();
    }
    kiv::KivShutdown();
    kiv::KivFreePools();
}

void CountingLoopBench(benchmark::State& state)
{
    ActionBuilder script;
    // An empty body measures the loop's own actions, a baseline for the other two loads.
    CountingLoop(script, [](ActionBuilder&) {});
    RunLoad(state, script);
}
BENCHMARK(CountingLoopBench)->Unit(benchmark::kMillisecond);

void CallsBench(benchmark::State& state)
{
    ActionBuilder script;
    script.Function("add", {"a", "b"}, [](ActionBuilder& body) {
        body.Push({Str("a")}).Op(kGetVariable).Push({Str("b")}).Op(kGetVariable).Op(0x0A).Op(0x3E);
    });
    CountingLoop(script, [](ActionBuilder& body) {
        // The closing pop drops what the call leaves, keeping the stack level from pass to pass.
        body.Push({Int(2), Str("i")}).Op(kGetVariable).Push({Int(2), Str("add")}).Op(0x3D).Op(kPop);
    });
    RunLoad(state, script);
}
BENCHMARK(CallsBench)->Unit(benchmark::kMillisecond);

void MemberAccessBench(benchmark::State& state)
{
    ActionBuilder script;
    // The object is made once ahead of the loop, so its creation is not repeated in each pass. "o"
    // is pushed first to remain at the bottom as the name for the store.
    script.Push({Str("o"), Str("x"), Int(1), Str("y"), Int(2), Int(2)}).Op(0x43).Op(kSetVariable);
    CountingLoop(script, [](ActionBuilder& body) {
        // The object is fetched twice in a pass, so before the two closing operations the stack
        // holds object, "x", object, "y".
        body.Push({Str("o")}).Op(kGetVariable).Push({Str("x"), Str("o")}).Op(kGetVariable).Push({Str("y")});
        body.Op(0x4E).Op(0x4F);
    });
    RunLoad(state, script);
}
BENCHMARK(MemberAccessBench)->Unit(benchmark::kMillisecond);

}  // namespace
