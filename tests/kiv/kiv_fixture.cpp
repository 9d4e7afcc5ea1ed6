/*
 * Gives the runtime tests a host that records what it is asked to do, and a fixture that starts
 * and stops the runtime around each test. The host functions count memory blocks and collect
 * traces and commands in static members of RecordingHost, which SetUp resets. RunScript turns a
 * builder into a loaded program, runs it on the root clip and returns the traces. After a full
 * run, an environment also checks that the scripts together have reached the action codes and
 * built-in classes.
 */
#include "kiv_fixture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "kiv/builtins/members.h"

namespace kiv_test {

namespace {

std::map<void*, size_t>& Blocks()
{
    static std::map<void*, size_t> blocks;
    return blocks;
}

void* Alloc(size_t size)
{
    // Lets a test play a host without memory; a refused request is not counted.
    if (RecordingHost::refuseMemory)
        return nullptr;
    void* block = std::malloc(size);
    if (block) {
        Blocks()[block] = size;
        ++RecordingHost::outstanding;
    }
    return block;
}

void Free(void* block)
{
    // Freeing null has to return before the count drops, as no block was handed out for it.
    if (!block)
        return;
    Blocks().erase(block);
    --RecordingHost::outstanding;
    std::free(block);
}

// Reduces a printed line to the traced text: "KivTrace: 5\n" is stored as "5". Only one line end
// is removed, and the check for an empty line is needed because back() requires a character.
void Trace(const char*, const char* text)
{
    std::string line(text);
    const std::string prefix = "KivTrace: ";
    if (line.starts_with(prefix))
        line = line.substr(prefix.size());
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    RecordingHost::traces.push_back(line);
}

void UiCommand(const char* command, const char* arguments)
{
    RecordingHost::calls.push_back(std::string("UiCommand ") + command + " " + arguments);
}

}  // namespace

kiv::KivUserFunctions RecordingHost::Functions()
{
    kiv::KivUserFunctions host;
    host.memAlloc = Alloc;
    host.memFree = Free;
    host.tracePrint = Trace;
    host.uiCommand = UiCommand;
    return host;
}

void KivRuntimeTest::SetUp()
{
    // The count starts at zero before the pools receive the host functions, so the check in
    // TearDown covers the whole life of the runtime in one test.
    RecordingHost::outstanding = 0;
    RecordingHost::traces.clear();
    RecordingHost::calls.clear();
    ASSERT_TRUE(kiv::KivCreatePools(RecordingHost::Functions(), 65536, 16384, 65536, 16384));
    kiv::KivInitialize(nullptr);
    ASSERT_TRUE(kiv::KivIsInitialized());
    root_ = kiv::KivGetLevelRoot(0);
    ASSERT_NE(root_, nullptr);
    // Scripts run as the code of a loaded movie's root, so that functions defined in them stay callable.
    root_->ChangeType(kiv::KivValueType::MovieRoot);
}

void KivRuntimeTest::TearDown()
{
    // Programs go while the runtime is still up, and blocks are counted only after shutdown and
    // the freeing of the pools, when none may be left.
    programs_.clear();
    kiv::KivShutdown();
    kiv::KivFreePools();
    EXPECT_EQ(RecordingHost::outstanding, 0) << "host blocks left after shutdown";
}

kiv::KivLoadError KivRuntimeTest::Load(ActionBuilder& builder, kiv::KivActionBlock& block)
{
    // Each image is held through a pointer, so its vector stays at the same address when images_
    // grows. Images and programs are kept until the test ends, since functions defined by one
    // script may be called by a later one.
    images_.push_back(std::make_unique<std::vector<uint8_t>>(builder.Finish()));
    const std::vector<uint8_t>& image = *images_.back();
    programs_.push_back(std::make_unique<kiv::KivActionProgram>(
        kiv::KivActionImage{image, builder.ValueTableOffset(), builder.ValueCount()}));
    uint32_t start = 0;
    const kiv::KivLoadError error = programs_.back()->LoadActionBlock(builder.CodeStart(), start);
    // The block is filled in even when loading failed, so the caller has to look at the error
    // before running it.
    block = {programs_.back().get(), start};
    return error;
}

std::vector<std::string> KivRuntimeTest::RunScript(ActionBuilder& builder)
{
    RecordingHost::traces.clear();
    kiv::KivActionBlock block;
    const kiv::KivLoadError error = Load(builder, block);
    EXPECT_EQ(error, kiv::KivLoadError::Ok) << kiv::KivLoadErrorText(error);
    // EXPECT_EQ records a failure but does not stop, so this return keeps a block that failed to
    // load from running.
    if (error != kiv::KivLoadError::Ok)
        return {};
    kiv::KivActionInterpreter& interpreter = kiv::KivInterpreter();
    // The token from ProtectedEnter must go back to ProtectedExit after the run; the pair encloses
    // the whole script.
    const int32_t token = interpreter.ProtectedEnter();
    interpreter.Run(block, root_, kiv::kOpenRun, block.program);
    interpreter.ProtectedExit(token);
    // A script that forgets to pop a call's result fails here, even if its traces are right.
    EXPECT_EQ(interpreter.StackCount(), 0u);
    kiv::KivReleasePass();
    return RecordingHost::traces;
}

namespace {

/// After a run of the whole suite, every action code that has a meaning has run in some script of its tables.
class EveryCodeReached : public testing::Environment {
public:
    void TearDown() override
    {
        // A filtered run leaves codes unreached by design, so the check applies only when every
        // test was selected.
        if (testing::GTEST_FLAG(filter) != "*")
            return;
        std::string missing;
        for (uint32_t code = 1; code < kiv::kActionCodeCount; ++code) {
            const auto byte = static_cast<uint8_t>(code);
            // Codes of the Invalid operand class have no meaning and are skipped; the others must
            // have run at least once.
            if (kiv::OperandClassOf(byte) != kiv::KivOperandClass::Invalid && kiv::KivCodeRuns(byte) == 0) {
                char name[8];
                std::snprintf(name, sizeof name, " 0x%02X", code);
                missing += name;
            }
        }
        EXPECT_TRUE(missing.empty()) << "action codes no script ran:" << missing;
        // Every built-in class has answered some member, bar the instance kinds no placement makes: buttons, and
        // shapes and morph shapes, which scripts reach only as targets.
        using kiv::KivValueType;
        constexpr std::array kUnreached{KivValueType::ButtonInstance, KivValueType::MorphShapeInstance,
                                        KivValueType::ShapeInstance, KivValueType::StaticTextInstance};
        std::string classes;
        for (uint32_t type = 0; type < kiv::kValueTypeCount; ++type) {
            const auto valueType = static_cast<KivValueType>(type);
            if (kiv::KivHasBuiltinMembers(valueType) && kiv::KivBuiltinAnswers(valueType) == 0 &&
                std::find(kUnreached.begin(), kUnreached.end(), valueType) == kUnreached.end())
                classes += " " + std::to_string(type);
        }
        EXPECT_TRUE(classes.empty()) << "value types whose built-in members no script read:" << classes;
    }
};

// Initializing this variable registers the environment before main starts the tests. GoogleTest
// takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const everyCode = testing::AddGlobalTestEnvironment(new EveryCodeReached);

}  // namespace

}  // namespace kiv_test
