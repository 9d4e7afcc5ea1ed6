/*
 * Feeds damaged code images to the loader and runs scripts that go past the interpreter's limits,
 * checking that each is refused or ended with a defined result. Loader cases damage a finished
 * image and compare the error code, so nothing is executed there. The limit cases use a trace
 * placed after the failing step: its absence shows that the run ended early. The interpreter
 * outlives a single run, so several cases start a second script to show that no fault or changed
 * setting is left behind.
 */
#include <gtest/gtest.h>

#include "kiv/actions/scope.h"
#include "kiv/runtime/extension.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;
constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kCallFunction = 0x3D;
constexpr uint8_t kPop = 0x17;

class Loader : public KivRuntimeTest {};

/// Writes a little-endian word into an image.
void PutWord(std::vector<uint8_t>& image, uint32_t at, uint32_t value)
{
    // The lowest byte goes first: 0x10000 is stored as 00 00 01 00. The four bytes from "at" on
    // must lie inside the image.
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST_F(Loader, RefusesDamagedCode)
{
    // A case first builds well-formed or deliberately wrong code and then may alter the finished
    // bytes. The damage step also gets the builder, because some offsets are known only after
    // building.
    struct Case {
        const char* what;
        std::function<void(ActionBuilder&)> build;
        std::function<void(std::vector<uint8_t>&, const ActionBuilder&)> damage;
        kiv::KivLoadError expected;
    };
    const auto none = [](std::vector<uint8_t>&, const ActionBuilder&) {};
    // Values are chosen to lie just outside what is allowed. In the value index case, for example,
    // the table holds one value, so only index 0 exists and 99 must be refused.
    const std::vector<Case> cases{
        {"code without meaning", [](ActionBuilder& b) { b.Op(0x01).End(); }, none, kiv::KivLoadError::UnknownCode},
        {"code above the table", [](ActionBuilder& b) { b.Op(0xC0).End(); }, none, kiv::KivLoadError::UnknownCode},
        {"branch into an operand", [](ActionBuilder& b) { b.OpWord(0x99, 2).OpWord(0x81, 0).End(); }, none,
         kiv::KivLoadError::BadBranch},
        {"branch out of the image", [](ActionBuilder& b) { b.OpWord(0x99, 0x7FFFFFF0).End(); }, none,
         kiv::KivLoadError::BadBranch},
        {"text offset out of range", [](ActionBuilder& b) { b.OpText(0xA1, "x").End(); },
         [](std::vector<uint8_t>& image, const ActionBuilder&) { PutWord(image, 20, 0xFFFFFF); },
         kiv::KivLoadError::OffsetOutOfRange},
        {"value index past the table", [](ActionBuilder& b) { b.Push({Int(1)}).Op(kPop).End(); },
         [](std::vector<uint8_t>& image, const ActionBuilder& b) { PutWord(image, b.ValueTableOffset() - 4, 99); },
         kiv::KivLoadError::BadValueIndex},
        {"unknown value kind", [](ActionBuilder& b) { b.Push({Int(1)}).Op(kPop).End(); },
         [](std::vector<uint8_t>& image, const ActionBuilder& b) { PutWord(image, b.ValueTableOffset(), 2); },
         kiv::KivLoadError::BadValueKind},
        {"function body past the end",
         [](ActionBuilder& b) { b.Function("f", {}, [](ActionBuilder& body) { body.Op(0x59).Op(kPop); }).End(); },
         [](std::vector<uint8_t>& image, const ActionBuilder&) { PutWord(image, 32, 0x10000); },
         kiv::KivLoadError::BadLength},
        {"no end code", [](ActionBuilder& b) { b.Op(0x59); },
         [](std::vector<uint8_t>& image, const ActionBuilder& b) { image.resize(b.CodeStart() + 1); },
         kiv::KivLoadError::TruncatedOperand},
    };
    for (const Case& c : cases) {
        ActionBuilder builder;
        c.build(builder);
        // Finish() comes before the damage, so that the bytes being changed are the final ones.
        std::vector<uint8_t> image = builder.Finish();
        c.damage(image, builder);
        kiv::KivActionProgram program({image, builder.ValueTableOffset(), builder.ValueCount()});
        uint32_t start = 0;
        // Only the load is called, so each error has to be found before a single code runs. The
        // case's text is printed on failure, since all cases share this line.
        EXPECT_EQ(program.LoadActionBlock(builder.CodeStart(), start), c.expected) << c.what;
    }
}

// Adds nothing to the base fixture; the separate name groups these tests into a suite of their
// own.
class RunLimits : public KivRuntimeTest {};

TEST_F(RunLimits, EndlessRecursionEndsTheRunAndTheRuntimeGoesOn)
{
    ActionBuilder script;
    // f calls itself with no arguments and has no way out, so only the interpreter's own limit can
    // stop it.
    script.Function("f", {}, [](ActionBuilder& body) { body.Push({Int(0), Str("f")}).Op(kCallFunction).Op(0x3E); });
    script.Push({Int(0), Str("f")}).Op(kCallFunction).Op(kPop);
    script.Push({Str("not reached")}).Op(kTrace).End();
    EXPECT_TRUE(RunScript(script).empty());
    EXPECT_GT(kiv::KivInterpreter().FaultCount(), 0u);
    EXPECT_EQ(kiv::KivInterpreter().CurrentFault(), kiv::KivRunFault::None);  // cleared by the protected exit
    // Ending the run deep inside nested calls must also drop the "this" entries of all those
    // calls.
    EXPECT_EQ(kiv::KivInterpreter().ThisCount(), 0u);

    ActionBuilder next;
    next.Push({Str("still running")}).Op(kTrace).End();
    EXPECT_EQ(RunScript(next), Trace{"still running"});
}

TEST_F(RunLimits, AValueStackOverflowEndsTheRun)
{
    ActionBuilder script;
    // 500 values are pushed with nothing taken off in between, more than the value stack accepts.
    std::vector<PushValue> many(500, Int(1));
    script.Push(many).Push({Str("not reached")}).Op(kTrace).End();
    EXPECT_TRUE(RunScript(script).empty());
    EXPECT_GT(kiv::KivInterpreter().FaultCount(), 0u);
}

TEST_F(RunLimits, RegistersOutsideTheFileAreRefused)
{
    ActionBuilder script;
    // A write to a register that does not exist ends the run, so the trace after it is missing.
    script.Push({Int(5)}).OpWord(0x87, 100000).Op(kPop).Push({Str("not reached")}).Op(kTrace).End();
    EXPECT_TRUE(RunScript(script).empty());
    ActionBuilder read;
    // A read is milder than a write: it gives undefined and the script continues.
    read.Push({Reg(100000)}).Op(0x44).Op(kTrace).End();
    EXPECT_EQ(RunScript(read), Trace{"undefined"});
}

TEST_F(RunLimits, RandomOfZeroAndOutOfRangePropertyIndexesAreNeutral)
{
    ActionBuilder script;
    script.Push({Int(0)}).Op(0x30).Op(kTrace);
    script.Push({Str("_root"), Int(22)}).Op(0x22).Op(0x44).Op(kTrace);
    // The write with index -1 must be ignored. It traces nothing, so two results are expected from
    // three operations.
    script.Push({Str("_root"), Int(-1), Int(5)}).Op(0x23).End();
    EXPECT_EQ(RunScript(script), (Trace{"0", "undefined"}));
}

// A plain test without the fixture, so it creates and frees the pools itself.
TEST(RegisterFile, WindowsNestAndCloseReleasesOnlyTheirRegisters)
{
    ASSERT_TRUE(kiv::KivCreatePools(RecordingHost::Functions(), 65536, 16384, 65536, 16384));
    kiv::KivInitialize(nullptr);
    kiv::KivValue* value = kiv::KivRef(kiv::KivNewInteger(9));
    ASSERT_TRUE(kiv::KivRegisterSet(2, value));
    // Register 2 is in use, so the new window starts at 3. Register 1 inside it is a different
    // slot from register 1 outside.
    const int32_t outer = kiv::KivRegisterOpenWindow();
    EXPECT_EQ(kiv::KivRegisterWindowBase(), 3u);
    ASSERT_TRUE(kiv::KivRegisterSet(1, value));
    // One reference is the test's own and each of the two registers holds another. Closing the
    // window gives back only the inner one, leaving 2.
    EXPECT_EQ(value->getRefCount(), 3u);
    kiv::KivRegisterCloseWindow(outer);
    EXPECT_EQ(value->getRefCount(), 2u);
    EXPECT_EQ(kiv::KivRegisterWindowUsed(), 3u);
    EXPECT_EQ(kiv::KivRegisterGet(2), value);
    // Drops the test's own reference; the one held by register 2 is left for the shutdown, which
    // must come before the pools are freed.
    value->Release();
    kiv::KivShutdown();
    kiv::KivFreePools();
    EXPECT_EQ(RecordingHost::outstanding, 0);
}

}  // namespace
}  // namespace kiv_test

namespace kiv_test {
namespace {

TEST_F(RunLimits, AnEndlessLoopEndsWhenItsRecordBudgetIsSpent)
{
    // A small budget keeps the test short, as the loop runs until it is spent.
    kiv::KivInterpreter().SetRecordBudget(10000);
    ActionBuilder script;
    const Label top = script.NewLabel();
    // The branch jumps to itself. It pushes no values and makes no calls, so neither of those
    // limits can end it.
    script.Bind(top).Branch(0x99, top).End();
    EXPECT_TRUE(RunScript(script).empty());
    EXPECT_GT(kiv::KivInterpreter().FaultCount(), 0u);
    // The budget belongs to the shared interpreter, so it is put back before the next script runs.
    kiv::KivInterpreter().SetRecordBudget(kiv::kDefaultRecordBudget);
    ActionBuilder next;
    next.Push({Str("runs again")}).Op(0x26).End();
    EXPECT_EQ(RunScript(next), std::vector<std::string>{"runs again"});
}

}  // namespace
}  // namespace kiv_test

#include "kiv/actions/resolve.h"
#include "kiv/values/objects.h"

namespace kiv_test {
namespace {

TEST_F(RunLimits, APrototypeCycleEndsEveryChainWalk)
{
    auto* a = static_cast<kiv::KivObject*>(kiv::KivRef(new kiv::KivObject()));
    auto* b = static_cast<kiv::KivObject*>(kiv::KivRef(new kiv::KivObject()));
    // Each object is the other's prototype, so a walk that stops only at the end of the chain
    // would go round without end.
    a->Set__Proto__(b);
    b->Set__Proto__(a);
    root_->Set("a", a);
    EXPECT_EQ(kiv::KivResolveName(a, "missing"), nullptr);
    EXPECT_FALSE(kiv::KivIsMovieClipDerived(a));
    EXPECT_FALSE(kiv::KivProtoChainContains(a, root_));
    ActionBuilder script;
    // a instanceof Object, a.missing, and enumerating a: each must end.
    script.Push({Str("Object")}).Op(0x1C).Push({Str("a")}).Op(0x1C).Op(0x54).Op(0x26);
    script.Push({Str("a")}).Op(0x1C).Push({Str("missing")}).Op(0x4E).Op(0x44).Op(0x26).End();
    // The walk does not meet Object's prototype, because neither object in the cycle leads to it.
    EXPECT_EQ(RunScript(script), (std::vector<std::string>{"false", "undefined"}));
    // The cycle is broken by hand, as the collector would.
    a->Set__Proto__(nullptr);
    // The root's entry is cleared before the test drops its own references to both objects.
    root_->Set("a", nullptr);
    a->Release();
    b->Release();
}

}  // namespace
}  // namespace kiv_test
