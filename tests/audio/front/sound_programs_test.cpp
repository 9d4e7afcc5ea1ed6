// Sound programs: the loader refuses damaged images, instances follow the registry's objects, and the interpreter's
// operations compute what their table says.
#include "audio/data_driven/sound_programs.h"
#include "audio/front/registry.h"
#include "front_fixture.h"
#include "module_builder.h"

#include <gtest/gtest.h>

namespace audio::testing {
namespace {

using enum SndProgramOp;
// The block's header, the handle lookups and the module's bindings must agree on this id, or the
// programs would not bind to the block's class and variable.
constexpr uint16_t kBlockId = 40;

// Registers a small block with one class, Thing_Event, and one variable, Level, so that a test can
// load a module bound to them, create objects and read the instances' words.
class Programs : public FrontEnd {
protected:
    void SetUp() override
    {
        FrontEnd::SetUp();
        Start();
        // The header takes 40 bytes, the class record starts at 40 and the variable record at 52;
        // the names are appended from 68 on.
        std::vector<std::byte> bytes(40 + 12 + 16, std::byte{0});
        // Writes the low bytes of the value, lowest first: the id 40 in two bytes becomes 0x28,
        // 0x00. Nothing checks the range, so the target must already lie inside the vector.
        const auto put = [&](size_t at, uint32_t value, int count) {
            for (int i = 0; i < count; ++i)
                bytes[at + static_cast<size_t>(i)] = static_cast<std::byte>(value >> (8 * i));
        };
        put(12, 1, 2);
        put(14, 1, 2);
        put(16, kBlockId, 2);
        const auto name = [&](const char* text) {
            // The offset is taken before the text is appended. Thing_Event starts at 68 and takes
            // 12 bytes with its terminator, so Level starts at 80.
            const auto at = static_cast<uint32_t>(bytes.size());
            for (const char* c = text; *c != 0; ++c)
                bytes.push_back(static_cast<std::byte>(*c));
            bytes.push_back(std::byte{0});
            return at;
        };
        put(40 + 4, name("Thing_Event"), 4);
        put(40 + 8, 1, 2);
        put(52 + 4, 5, 4);
        put(52 + 8, name("Level"), 4);
        put(52 + 12, 2, 2);
        ASSERT_EQ(ShrLoadBlock(bytes, block_), kShrOk);
        (void)ShrRegisterBlock(block_);
        ASSERT_EQ(ShrFindClass(thing_, {"Thing_Event", kBlockId, 1}), kShrOk);
        ASSERT_EQ(ShrFindVariable(level_, {"Level", kBlockId, 2}), kShrOk);
    }
    void TearDown() override
    {
        // Modules go first, since their programs are bound to the block's class and variable. This
        // also clears modules that a test leaves loaded.
        SndUnloadAllModules();
        (void)ShrUnregisterBlock(block_);
        FrontEnd::TearDown();
    }
    /// A module of one program on the class, with these words and this code.
    static ModuleSpec OneProgram(std::vector<int32_t> words, std::vector<InstructionSpec> code, uint16_t maximum = 1)
    {
        ModuleSpec spec;
        // Programs name a binding by its position in this list: 0 is the class, 1 the variable.
        spec.bindings = {{ShrKind::Class, "Thing_Event", kBlockId, 1}, {ShrKind::Variable, "Level", kBlockId, 2}};
        ProgramSpec program;
        program.maximum = maximum;
        program.flags = 3;
        program.words = std::move(words);
        program.code = std::move(code);
        // One word of the creation payload is copied into word 0 of the instance, replacing the
        // template's value there.
        program.updateWords = 1;
        spec.programs.push_back(std::move(program));
        return spec;
    }
    ShrObject* Create(int32_t payload)
    {
        ShrObject* object = nullptr;
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. The payload is a single word, matching updateWords.
        EXPECT_EQ(ShrCreateObjectLocked(thing_, &payload, object), kShrOk);
        return object;
    }
    ShrBlock block_;
    ShrHandle thing_;
    ShrHandle level_;
};

TEST_F(Programs, InstancesFollowTheObjectsOfTheirClassUpToTheirMaximum)
{
    // word 0 the update payload, word 1 counts the runs, word 2 is 1
    const int id = SndLoadModule(BuildModule(OneProgram({0, 0, 1}, {{Add, 1, {1, 2}}}, 2)), nullptr, 0, nullptr);
    ASSERT_GT(id, 0) << "a module without banks still binds its programs";
    ShrObject* first = Create(11);
    ShrObject* second = Create(22);
    // Creating the object itself still succeeds; it merely gets no program instance.
    ShrObject* third = Create(33);
    EXPECT_EQ(SndProgramInstances(id, 0), 2) << "a third object finds the program at its maximum";
    EXPECT_EQ(SndProgramWord(id, 0, 0), 11) << "the update payload reaches the instance's words";
    SndRunPrograms();
    SndRunPrograms();
    // Each run adds word 2 to word 1, so two runs give 0 + 1 + 1 = 2.
    EXPECT_EQ(SndProgramWord(id, 0, 1), 2);
    (void)ShrFinishLocked(first);
    // The third object is still alive, yet the count drops to 1: the freed place is not given to
    // an object created earlier.
    EXPECT_EQ(SndProgramInstances(id, 0), 1) << "the finish listener ends the instance";
    (void)ShrFinishLocked(second);
    (void)ShrFinishLocked(third);
    EXPECT_EQ(SndProgramInstances(id, 0), 0);
    EXPECT_EQ(SndUnloadModule(id), 0);
    EXPECT_EQ(SndUnloadModule(id), kSndBadHandle);
}

TEST_F(Programs, TheRunnerGoesWithTheLastModuleAndComesBackWithTheNext)
{
    const std::vector<uint8_t> image = BuildModule(OneProgram({0, 0, 1}, {{Add, 1, {1, 2}}}));
    int id = SndLoadModule(image, nullptr, 0, nullptr);
    ShrObject* object = Create(0);
    // Nothing here calls SndRunPrograms, so a count above 0 can only come from rendering. The
    // exact number of runs is left open.
    ASSERT_EQ(SndRenderToFile(4410), 0);
    EXPECT_GT(SndProgramWord(id, 0, 1), 0) << "the mixer's periodic list runs the programs";
    (void)ShrFinishLocked(object);
    ASSERT_EQ(SndUnloadModule(id), 0);
    id = SndLoadModule(image, nullptr, 0, nullptr);
    // A new object is needed for a new instance, whose counter starts again from the template's 0.
    object = Create(0);
    ASSERT_EQ(SndRenderToFile(4410), 0);
    EXPECT_GT(SndProgramWord(id, 0, 1), 0) << "loading again brings the runner back";
    (void)ShrFinishLocked(object);
}

TEST_F(Programs, OperationsComputeTheirTable)
{
    struct Case {
        const char* what;
        std::vector<int32_t> words;  // word 0 receives the result; the others are inputs
        // The numbers in an instruction are word indices, not values: {Subtract, 0, {1, 2}} stores
        // word 1 minus word 2 in word 0.
        InstructionSpec in;
        int32_t expected;
    };
    // Some results traced: the counter steps 12 + 1 = 13 and wraps to 3 in its range of 1 to 10;
    // the lookup reads its table from word 2 on, and 128 lies halfway between 100 and 200; in
    // 4.12, 2048 is 0.5, so 0.5 x 10 x 6 = 30.
    const std::vector<Case> cases = {
        {"a - b", {0, 9, 4}, {Subtract, 0, {1, 2}}, 5},
        {"a / 0 is 0", {0, 9, 0}, {Divide, 0, {1, 2}}, 0},
        {"a mod 0 is 0", {0, 9, 0}, {Modulo, 0, {1, 2}}, 0},
        {"min of N", {0, 7, -3, 5}, {MinimumOf, 0, {1, 2, 3}}, -3},
        {"max(a, b - c)", {0, 2, 10, 3}, {MaxOfDifference, 0, {1, 2, 3}}, 7},
        {"min(a, b x c)", {0, 20, 4, 6}, {MinOfProduct, 0, {1, 2, 3}}, 20},
        {"limited sum", {0, 10, 4, 9}, {LimitedSum, 0, {1, 2, 3}}, 10},
        {"first non-zero", {0, 0, 0, 6}, {FirstNonZero, 0, {1, 2, 3}}, 6},
        {"any flag", {0, 0, 0, 1}, {AnyFlag, 0, {1, 2, 3}}, 1},
        {"counter wraps into its range", {0, 12, 1, 10, 1}, {Counter, 0, {1, 2, 3, 4}}, 3},
        {"table lookup halfway", {0, 128, 100, 200, 2}, {TableLookup, 0, {1, 2, 4}}, 150},
        {"a list read past its end is 0", {0, 5, 6, 9}, {ListGet, 0, {1, 2, 3}}, 0},
        {"product scaled in 4.12", {0, 2048, 10, 6}, {ProductScaled, 0, {1, 2, 3}}, 30},
        {"sums saturate", {0, 0x7FFFFFFF, 5}, {Add, 0, {1, 2}}, 0x7FFFFFFF},
        {"band trigger fires when armed", {0, 5, 4, 6, 0, 1, 1}, {BandTrigger, 0, {1, 2, 3, 4, 5, 6}}, 1},
    };
    for (const Case& c : cases) {
        const int id = SndLoadModule(BuildModule(OneProgram(c.words, {c.in})), nullptr, 0, nullptr);
        ASSERT_GT(id, 0) << c.what;
        // The payload overwrites word 0, so the case's own first word is passed to keep its
        // starting value.
        ShrObject* object = Create(c.words[0]);
        SndRunPrograms();
        EXPECT_EQ(SndProgramWord(id, 0, 0), c.expected) << c.what;
        (void)ShrFinishLocked(object);
        (void)SndUnloadModule(id);
    }
}

TEST_F(Programs, SkipsPassOverInstructionsWhenAResultIsZero)
{
    // word 1 stays 0 when the skip is taken: 0 - 0 is 0, so the Add is passed over
    const int id = SndLoadModule(
        BuildModule(OneProgram({0, 0, 1, 0}, {{Subtract, 3, {3, 3}, 1}, {Add, 1, {1, 2}}, {Add, 0, {2, 2}}})), nullptr,
        0, nullptr);
    ShrObject* object = Create(0);
    SndRunPrograms();
    // Had the first Add run, word 1 would hold 0 + 1 = 1.
    EXPECT_EQ(SndProgramWord(id, 0, 1), 0);
    // The last Add gives 1 + 1 = 2, which shows that exactly one instruction was passed over and
    // the program went on after it.
    EXPECT_EQ(SndProgramWord(id, 0, 0), 2);
    (void)ShrFinishLocked(object);
}

TEST_F(Programs, AProgramSetsAndWatchesRegistryVariables)
{
    // word 0 payload, 1 variable binding, 2 the value, 3 low, 4 high, 5 last set
    const int id = SndLoadModule(BuildModule(OneProgram({0, 1, 500, 0, 100, -1}, {{SetVariable, 2, {1, 2, 3, 4, 5}}})),
                                 nullptr, 0, nullptr);
    ShrObject* object = Create(0);
    SndRunPrograms();
    // The value is read from the registry's entry rather than from the program's words, so it
    // proves that the 500 arrived there as 100.
    EXPECT_EQ(level_.entry->value, 100) << "the value is clamped to its range";
    (void)ShrFinishLocked(object);
    (void)SndUnloadModule(id);
}

TEST_F(Programs, DamagedImagesAreRefused)
{
    ModuleLayout layout;
    const std::vector<uint8_t> good = BuildModule(OneProgram({0, 0, 1}, {{Add, 1, {1, 2}}}), &layout);
    // The undamaged image must pass first; only then can a refusal below be put down to the one
    // field that was changed.
    ASSERT_EQ(SndValidateModule(good), kSndOk);
    struct Case {
        const char* what;
        size_t at;
        uint64_t value;
        int bytes;
    };
    // Several values sit just past the limit: the instance has words 0 to 2, so result word 3 is
    // the first bad one, and with a single instruction even a skip of 1 leaves the code. Add takes
    // two arguments, so a count of 1 is too few.
    const std::vector<Case> cases = {
        {"another tag", 0, 'X', 1},
        {"another version", 4, 2, 2},
        {"more programs than the table holds", 6, 9, 2},
        {"a binding table past the end", 8, 0xFFFFFF, 4},
        {"a binding of no kind", layout.bindingsAt, 7, 1},
        {"a class binding that is a variable", layout.programAt, 1, 2},
        {"a template past the end", layout.programAt + 8, 0xFFFFFF, 4},
        {"code past the end", layout.programAt + 16, 0xFFFFFF, 4},
        {"an operation beyond the table", layout.codeAt, 40, 1},
        {"too few arguments", layout.codeAt + 1, 1, 1},
        {"a skip past the end", layout.codeAt + 2, 1, 1},
        {"a result word beyond the instance", layout.codeAt + 4, 3, 2},
        {"an argument word beyond the instance", layout.codeAt + 6, 300, 2},
        {"an update payload wider than the class's event", layout.programAt + 34, 16, 2},
        {"a bank that is no bank", 20, 8, 4},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so faults do not add up.
        std::vector<uint8_t> damaged = good;
        SetLe(damaged, c.at, c.value, c.bytes);
        EXPECT_EQ(SndValidateModule(damaged), kSndDamagedData) << c.what;
        // Loading must refuse with the same code as validating, so a caller that skips the
        // separate check is still told.
        EXPECT_EQ(SndLoadModule(damaged, nullptr, 0, nullptr), kSndDamagedData) << c.what;
    }
    // Twenty bytes end just before the field at offset 20 that the bank case overwrites.
    EXPECT_EQ(SndValidateModule(std::span(good).first(20)), kSndDamagedData) << "a header cut short";
}

}  // namespace
}  // namespace audio::testing
