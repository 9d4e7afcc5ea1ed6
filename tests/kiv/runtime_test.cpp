/*
 * Exercises the runtime beneath the movies: frame timing, intervals, built-in functions, name
 * lookup, extension objects, calls from the game into scripts, URL text, the action queue and
 * transforms. Script tests assemble actions with ActionBuilder, run them with RunScript and
 * compare what was traced. The Runtime fixture installs hooks that count frames and fix the frame
 * length at 33 ms, and removes them before the base teardown. The plain TEST cases do without the
 * fixture; of these only the URL test creates pools, and it frees them itself.
 */
#include <gtest/gtest.h>

#include "kiv/actions/action_queue.h"
#include "kiv/actions/resolve.h"
#include "kiv/display/transform.h"
#include "kiv/movies/movie_registry.h"
#include "kiv/runtime/extension.h"
#include "kiv/runtime/pool_data.h"
#include "kiv/runtime/recording.h"
#include "kiv/runtime/url.h"
#include "kiv/values/names.h"
#include "kiv/values/objects.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;
using kiv::QvStringC;
constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kCallFunction = 0x3D;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kSetVariable = 0x1D;
constexpr uint8_t kPop = 0x17;

// Lives at file level because the frame hook captures nothing and still has to count.
int framesRun = 0;

class Runtime : public KivRuntimeTest {
protected:
    void SetUp() override
    {
        KivRuntimeTest::SetUp();
        framesRun = 0;
        kiv::KivFrameStepHooks hooks;
        hooks.advanceDisplay = [] { ++framesRun; };
        hooks.levelZeroFrameDuration = [] { return 33u; };
        kiv::KivSetFrameStepHooks(hooks);
    }
    void TearDown() override
    {
        // The hooks are taken out first, so none of them is called while the base fixture shuts
        // the runtime down.
        kiv::KivSetFrameStepHooks({});
        KivRuntimeTest::TearDown();
    }
};

TEST_F(Runtime, FramesRunAtTheMovieRateAndCarryTheRest)
{
    // 40 ms hold one frame of 33 and leave 7.
    kiv::KivUpdate(40);
    EXPECT_EQ(framesRun, 1);
    EXPECT_EQ(kiv::KivCarriedTime(), 7u);
    // The 7 carried over make 37 ms, which is one more frame with 4 left.
    kiv::KivUpdate(30);
    EXPECT_EQ(framesRun, 2);
    EXPECT_EQ(kiv::KivCarriedTime(), 4u);
    // 4 + 100 = 104 ms, so three frames of 33 run in one update and 5 ms remain; the total is now
    // five frames.
    kiv::KivUpdate(100);
    EXPECT_EQ(framesRun, 5);
    EXPECT_EQ(kiv::KivCarriedTime(), 5u);
}

TEST_F(Runtime, AFrameDurationOfZeroRunsOneFramePerUpdate)
{
    kiv::KivFrameStepHooks hooks;
    hooks.advanceDisplay = [] { ++framesRun; };
    hooks.levelZeroFrameDuration = [] { return 0u; };
    kiv::KivSetFrameStepHooks(hooks);
    // With no length to divide by, even 1000 ms give a single frame.
    kiv::KivUpdate(1000);
    EXPECT_EQ(framesRun, 1);
}

TEST_F(Runtime, IntervalsFireWhenTheirTimeIsPast)
{
    // setInterval(tick, 100) where tick traces; each update runs one 30 ms frame.
    kiv::KivFrameStepHooks hooks;
    hooks.levelZeroFrameDuration = [] { return 30u; };
    kiv::KivSetFrameStepHooks(hooks);
    ActionBuilder script;
    script.Function("tick", {}, [](ActionBuilder& body) { body.Push({Str("fired")}).Op(kTrace); });
    // Arguments go on the stack last to first, followed by their count and the function name. "id"
    // lies underneath, so the interval number that comes back lands above it, ready for the store
    // on the next line.
    script.Push({Str("id"), Int(100), Str("tick")}).Op(kGetVariable).Push({Int(2), Str("setInterval")});
    script.Op(kCallFunction).Op(kSetVariable);
    script.Push({Str("id")}).Op(kGetVariable).Op(kTrace).End();
    // The first interval gets the number 0, so zero is a valid id and cannot mean "none".
    EXPECT_EQ(RunScript(script), Trace{"0"});
    std::vector<size_t> firedAfter;
    for (int tick = 1; tick <= 8; ++tick) {
        RecordingHost::traces.clear();
        kiv::KivUpdate(30);
        if (!RecordingHost::traces.empty())
            firedAfter.push_back(static_cast<size_t>(tick));
    }
    // Time passes 100 at 120 ms, which is update 4, and 200 at 210 ms, which is update 7. The
    // second due time counts from the first due time, not from the late firing, which would have
    // given 220 and update 8.
    EXPECT_EQ(firedAfter, (std::vector<size_t>{4, 7}));
    ActionBuilder clear;
    clear.Push({Str("id")}).Op(kGetVariable).Push({Int(1), Str("clearInterval")}).Op(kCallFunction).Op(kPop);
    // 99 was never handed out; clearing it must do no harm.
    clear.Push({Int(99), Int(1), Str("clearInterval")}).Op(kCallFunction).Op(kPop).End();
    RunScript(clear);
    EXPECT_EQ(kiv::KivPoolData()->ActiveIntervals(), 0u);
}

TEST_F(Runtime, GlobalNativesFollowTheirTables)
{
    ActionBuilder script;
    // Only the number text "12" counts as a number. "1x" fails as a whole despite its leading
    // digit, and the boolean gives true as well.
    for (const PushValue& value : {Str("12"), Str("1x"), Bool(true)})
        script.Push({value, Int(1), Str("isNaN")}).Op(kCallFunction).Op(kTrace);
    script.Push({Str("a b\n"), Int(1), Str("escape")}).Op(kCallFunction).Op(kTrace);
    // "+" becomes a space and "%21" becomes "!", but "%4" lacks its second digit and stays as it
    // is.
    script.Push({Str("a+b%21%4"), Int(1), Str("unescape")}).Op(kCallFunction).Op(kTrace);
    // Text is judged by its numeric value: "2.5" is true, while "abc" in the next line is false
    // although it is not empty.
    script.Push({Str("2.5"), Int(1), Str("Boolean")}).Op(kCallFunction).Op(kTrace);
    script.Push({Str("abc"), Int(1), Str("Boolean")}).Op(kCallFunction).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"false", "true", "true", "a%20b%0A", "a b!%4", "true", "false"}));
}

TEST_F(Runtime, BuiltInConstructorsAreFoundInAnyCaseAndShareTheObjectPrototype)
{
    kiv::KivGlobal* global = kiv::KivGlobalObject();
    kiv::KivValue* object = global->Lookup("object");
    // Compares pointers, so all three spellings must reach the same object, not equal copies.
    EXPECT_EQ(global->Lookup("Object"), object);
    EXPECT_EQ(global->Lookup("OBJECT"), object);
    kiv::KivValue* array = global->Lookup("Array");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->GetNativeHash()->Get__Proto__(), kiv::KivObjectPrototype());
    // The chain ends here: the array's prototype object has no parent of its own, although the
    // constructor itself points to the object prototype.
    EXPECT_EQ(array->GetNativeHash()->GetPrototype()->GetNativeHash()->Get__Proto__(), nullptr);
    kiv::KivReset();
    EXPECT_NE(kiv::KivGlobalObject()->Lookup("Array"), nullptr);
    EXPECT_EQ(kiv::KivGlobalObject()->Lookup("storedBeforeReset"), nullptr);
    // The pointer taken in SetUp need not be level 0 any more after a reset, so root_ is fetched
    // again before the fixture goes on using it.
    root_ = kiv::KivGetLevelRoot(0);
    root_->ChangeType(kiv::KivValueType::MovieRoot);
}

TEST_F(Runtime, ResolutionWalksPathsAndSpecialNames)
{
    kiv::KivObject* a = kiv::KivExtObject::CreateNewKivObject();
    kiv::KivObject* b = kiv::KivExtObject::CreateNewKivObject();
    root_->Set("a", a);
    a->Set("b", b);
    kiv::KivValue* target = nullptr;
    QvStringC name;
    // Everything before the last separator is resolved to an object and the rest is returned as a
    // name, so "c" does not have to exist.
    kiv::KivParseTargetPath(root_, "a.b.c", nullptr, target, name);
    EXPECT_EQ(target, b);
    EXPECT_STREQ(name.c_str(), "c");
    kiv::KivParseTargetPath(root_, "a:count", nullptr, target, name);
    EXPECT_EQ(target, a);
    EXPECT_STREQ(name.c_str(), "count");
    // When the part before the colon is not found, the target falls back to the starting object.
    kiv::KivParseTargetPath(root_, "missing:count", nullptr, target, name);
    EXPECT_EQ(target, root_);
    // A path that ends in a separator has no name to return and yields no target, unlike the
    // missing object above.
    kiv::KivParseTargetPath(root_, "a.", nullptr, target, name);
    EXPECT_EQ(target, nullptr);
    // 24 is the highest level that resolves; 25 gives null.
    EXPECT_NE(kiv::KivResolveName(root_, "_level24"), nullptr);
    EXPECT_EQ(kiv::KivResolveName(root_, "_level25"), nullptr);
    // In capitals the name is not found, although built-in constructors are found in any case.
    EXPECT_EQ(kiv::KivResolveName(root_, "_ROOT"), nullptr);
    QvStringC path;
    kiv::KivGetSlashPath(root_, path);
    EXPECT_STREQ(path.c_str(), "/");
    kiv::KivGetDotPath(kiv::KivGetLevelRoot(2), path);
    EXPECT_STREQ(path.c_str(), "_level2");
}

TEST_F(Runtime, UnnamedClipsAreNamedByDepthWhenTheirPathIsAsked)
{
    auto* clip = new kiv::KivCIH(kiv::KivValueType::SpriteInstance, nullptr, root_);
    clip->AddRef();
    clip->SetDepth(-16383);
    QvStringC path;
    // The clip has no name yet. Asking for its path gives it one made of "instance" and its depth,
    // so -16383 leads to "instance-16383", and the lookup below finds the clip under that name.
    kiv::KivGetDotPath(clip, path);
    EXPECT_STREQ(path.c_str(), "_level0.instance-16383");
    EXPECT_EQ(kiv::KivResolveName(root_, "instance-16383"), clip);
    // root_ can now reach the clip by name, so that entry is cleared before the test gives up its
    // own reference.
    root_->Set("instance-16383", nullptr);
    clip->setGCRoot(0);
    clip->Release();
}

TEST_F(Runtime, ExtensionObjectsPublishNativesByClassName)
{
    class Scoreboard final : public kiv::KivExtensionObject {
    public:
        QvStringC ClassName() const override { return "Scoreboard"; }
        void RegisterNatives() override
        {
            // GetParam(count) asks for one argument beyond the last and has to be null. With the
            // argument 6 the result is 6 * 7 = 42; without arguments the first is null and the
            // result is -1.
            Set("Points", kiv::KivExtObject::CreateNewKivFunction([](kiv::KivValue*, int32_t count) {
                    kiv::KivValue* first = kiv::KivExtObject::GetParam(0);
                    kiv::KivValue* beyond = kiv::KivExtObject::GetParam(count);
                    return kiv::KivNewInteger(first && !beyond ? first->ToInteger() * 7 : -1);
                }));
        }
    };
    auto* board = new Scoreboard();
    // The test holds its own reference, so board is still valid for the calls after it has been
    // unregistered.
    board->AddRef();
    kiv::KivExtObjectRegister(board);
    ActionBuilder script;
    // Looks for "points" although the native was stored as "Points"; the member is found in either
    // case.
    script.Push({Int(6), Int(1), Str("Scoreboard")}).Op(kGetVariable).Push({Str("points")}).Op(0x52).Op(kTrace);
    script.Push({Int(0), Str("Scoreboard")}).Op(kGetVariable).Push({Str("Points")}).Op(0x52).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"42", "-1"}));
    // The size must be that of the derived class, not of KivExtensionObject.
    EXPECT_EQ(board->OwnSize(), sizeof(Scoreboard));
    kiv::KivExtObjectUnregister(board);
    EXPECT_EQ(kiv::KivGlobalExtensions()->Lookup("Scoreboard"), nullptr);
    board->Release();
}

TEST_F(Runtime, TheGameCallsScriptFunctionsByNameWithTextArguments)
{
    ActionBuilder script;
    // The body joins a and b, appends c and returns the text, so an argument passed in the wrong
    // place would change "xyz".
    script.Function("join", {"a", "b", "c"}, [](ActionBuilder& body) {
        body.Push({Str("a")}).Op(kGetVariable).Push({Str("b")}).Op(kGetVariable).Op(0x21);
        body.Push({Str("c")}).Op(kGetVariable).Op(0x21).Op(0x3E);
    });
    script.End();
    RunScript(script);
    std::array<char, 16> result{};
    const std::array<const char*, 3> arguments{"x", "y", "z"};
    EXPECT_TRUE(kiv::KivCallFunctionStr("join", result, nullptr, arguments));
    EXPECT_STREQ(result.data(), "xyz");
    // Three characters have room for "xy" and the terminator. The result is cut to fit, and the
    // call still returns true.
    std::array<char, 3> small{};
    EXPECT_TRUE(kiv::KivCallFunctionStr("join", small, nullptr, arguments));
    EXPECT_STREQ(small.data(), "xy");
    kiv::KivSetVariableText("title", "Season");
    std::array<char, 16> text{};
    // Written as "title" and read as "TITLE": variable names ignore case here too.
    kiv::KivGetVariableText("TITLE", text);
    EXPECT_STREQ(text.data(), "Season");
}

TEST(Url, EscapingAndPairs)
{
    ASSERT_TRUE(kiv::KivCreatePools(RecordingHost::Functions(), 65536, 16384, 65536, 16384));
    {
        // The last byte is above the ASCII range and must come out as two hex digits, %E9, not as
        // a negative number.
        QvStringC text("a b\n\xE9");
        kiv::KivEscape(text);
        EXPECT_STREQ(text.c_str(), "a%20b%0A%E9");
        // A "%" at the very end has no digits after it and is kept.
        QvStringC back("a+b%21%");
        kiv::KivUnescape(back);
        EXPECT_STREQ(back.c_str(), "a b!%");
        QvStringC name;
        QvStringC value;
        // Returns where the next pair starts, so the result is passed back in until it is null.
        const char* at = kiv::KivParseNameValue("x=1&y=2", name, value);
        EXPECT_STREQ(name.c_str(), "x");
        EXPECT_STREQ(value.c_str(), "1");
        at = kiv::KivParseNameValue(at, name, value);
        EXPECT_STREQ(name.c_str(), "y");
        EXPECT_EQ(kiv::KivParseNameValue(at, name, value), nullptr);
        // The split is at the last "=", so "a=b" becomes the name and "c" the value.
        kiv::KivParseNameValue("a=b=c", name, value);
        EXPECT_STREQ(name.c_str(), "a=b");
        EXPECT_STREQ(value.c_str(), "c");
        EXPECT_TRUE(kiv::KivIsUiCommand("UiCommand:quit"));
        // The prefix is compared with its exact case.
        EXPECT_FALSE(kiv::KivIsUiCommand("uicommand:quit"));
    }
    kiv::KivFreePools();
}

TEST(ActionQueue, HoldsOneLessThanItsCapacityAndFrontEntriesRunFirst)
{
    // A capacity of 4 leaves room for three entries, so the fourth AddBack below is refused.
    kiv::KivActionQueueC queue(4);
    kiv::KivActionPool entry;
    entry.kind = kiv::KivQueueEntryKind::ActionBlock;
    for (uint32_t i = 0; i < 3; ++i) {
        entry.eventWord = i;
        EXPECT_TRUE(queue.AddBack(entry));
    }
    EXPECT_FALSE(queue.AddBack(entry));
    kiv::KivActionPool out;
    ASSERT_TRUE(queue.PopFront(out));
    // Entry 0 has just been taken out, which frees the place for this one. Added at the front, it
    // comes out before 1 and 2, which have waited longer.
    entry.eventWord = 9;
    EXPECT_TRUE(queue.AddFront(entry));
    ASSERT_TRUE(queue.PopFront(out));
    EXPECT_EQ(out.eventWord, 9u);
    ASSERT_TRUE(queue.PopFront(out));
    EXPECT_EQ(out.eventWord, 1u);
}

TEST(Transforms, MatrixCompositionAndConversion)
{
    kiv::KivMath::Mat44_t a{};
    kiv::KivMath::MatConvert(a, kiv::KivMatrix{1, 0, 0, 1, 10, 0});
    kiv::KivMath::Mat44_t b{};
    kiv::KivMath::MatConvert(b, kiv::KivMatrix{2, 0, 0, 2, 0, 0});
    kiv::KivMath::Mat44_t out{};
    // The result applies b first and then a. For the point (1, 1) that is 1 * 2 + 10 = 12; the
    // other way round would give (1 + 10) * 2 = 22.
    kiv::KivMath::MatMul2d(out, a, b);
    const float x = 1 * out.m[0][0] + 1 * out.m[1][0] + out.m[3][0];
    const float y = 1 * out.m[0][1] + 1 * out.m[1][1] + out.m[3][1];
    EXPECT_FLOAT_EQ(x, 12);
    EXPECT_FLOAT_EQ(y, 2);
    // One of the three entries is the identity at the bottom. The stack counts as empty while that
    // entry can still be read, so two pushes fit and the third is refused.
    ASSERT_TRUE(kiv::KivTransformStackCreate(3));
    EXPECT_TRUE(kiv::KivMath::ClipStackIsEmpty());
    EXPECT_FLOAT_EQ(kiv::KivMath::ClipStackGetTop()->matrix.m[1][1], 1);
    EXPECT_TRUE(kiv::KivTransformStackPushIdentity());
    EXPECT_TRUE(kiv::KivTransformStackPushIdentity());
    EXPECT_FALSE(kiv::KivTransformStackPushIdentity());
    EXPECT_EQ(kiv::KivTransformStackRefusals(), 1u);
    kiv::KivTransformStackFree();
}

}  // namespace
}  // namespace kiv_test

namespace kiv_test {
namespace {

TEST_F(Runtime, RegisterClassRecordsLibrarySymbols)
{
    ActionBuilder script;
    script.Function("Button", {}, [](ActionBuilder&) {});
    // Object.registerClass("button_symbol", Button), then with a wrong argument count.
    script.Push({Str("Button")}).Op(kGetVariable).Push({Str("button_symbol"), Int(2), Str("Object")}).Op(kGetVariable);
    script.Push({Str("registerClass")}).Op(0x52).Op(kTrace);
    // Passes one argument where two are needed, so the call answers false.
    script.Push({Str("only"), Int(1), Str("Object")}).Op(kGetVariable).Push({Str("registerClass")}).Op(0x52);
    script.Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"true", "false"}));
    ASSERT_NE(kiv::KivRegisteredClasses(), nullptr);
    // The class is recorded under the symbol's name, and the stored value is the constructor
    // function itself.
    kiv::KivValue* registered = kiv::KivRegisteredClasses()->Lookup("button_symbol");
    ASSERT_NE(registered, nullptr);
    EXPECT_TRUE(registered->isScriptFunction());
}

}  // namespace
}  // namespace kiv_test

namespace kiv_test {
namespace {

// The number given to the constructor becomes a member when natives are registered, so a test can
// tell two objects of the same class name apart.
class Panel final : public kiv::KivExtensionObject {
public:
    explicit Panel(int32_t id) : id_(id) {}
    QvStringC ClassName() const override { return "Panel"; }
    void RegisterNatives() override { Set("id", kiv::KivNewInteger(id_)); }

private:
    int32_t id_;
};

TEST_F(Runtime, ExtensionEdgesFollowTheGameFacingRules)
{
    auto* first = new Panel(1);
    auto* second = new Panel(2);
    first->AddRef();
    second->AddRef();
    kiv::KivExtObjectRegister(first);
    // One reference belongs to the test and one to the table.
    EXPECT_EQ(first->getRefCount(), 2u);
    kiv::KivExtObjectRegister(second);
    EXPECT_EQ(first->getRefCount(), 1u);  // replaced: the table let go of the first
    EXPECT_EQ(kiv::KivGlobalExtensions()->Lookup("panel"), second);
    // A store on an extension object keeps a member that exists and adds one that does not.
    EXPECT_TRUE(second->SetSpecialMember("id", kiv::KivNewInteger(99)));
    // The store reported success, yet the value is still 2, so a true result does not mean that
    // the member changed.
    EXPECT_EQ(second->Lookup("id")->ToInteger(), 2);
    EXPECT_TRUE(second->SetSpecialMember("extra", kiv::KivNewInteger(5)));
    EXPECT_EQ(second->Lookup("extra")->ToInteger(), 5);
    kiv::KivExtObjectUnregisterByName("Panel");
    EXPECT_EQ(kiv::KivGlobalExtensions()->Lookup("Panel"), nullptr);
    first->Release();
    second->Release();

    // A null array counts as empty: its length is 0 and its items are null.
    EXPECT_EQ(kiv::KivArrayGetLength(nullptr), 0);
    EXPECT_EQ(kiv::KivArrayGetItem(nullptr, 0), nullptr);
    kiv::KivValue* items[] = {kiv::KivNewInteger(4), kiv::KivNewString("five")};
    // Takes a reference that the Release below gives back.
    kiv::KivValue* array = kiv::KivRef(kiv::KivNewArray(items));
    EXPECT_EQ(kiv::KivArrayGetLength(array), 2);
    // Writing at index 3 of a two-item array leaves a gap at index 2, which shows as nothing
    // between two commas.
    kiv::KivArraySetItem(array, 3, kiv::KivNewBoolean(true));
    EXPECT_STREQ(array->ToString().c_str(), "4,five,,true");
    array->Release();
    EXPECT_EQ(kiv::KivExtObject::GetVariable(root_, "nothingHere"), nullptr);
    EXPECT_EQ(kiv::KivExtObject::GetParam(0), nullptr);  // no native is being served
}

TEST_F(Runtime, CallsWithValuesPassThemInOrder)
{
    ActionBuilder script;
    script.Function("pair", {"a", "b"}, [](ActionBuilder& body) {
        body.Push({Str("a")}).Op(kGetVariable).Push({Str("b")}).Op(kGetVariable).Op(0x0B).Op(0x3E);
    });
    script.End();
    RunScript(script);
    // The script returns the first value minus the second, so 10 and 3 give 7; swapped arguments
    // would give -7.
    kiv::KivValue* arguments[] = {kiv::KivNewInteger(10), kiv::KivNewInteger(3)};
    std::array<char, 8> result{};
    EXPECT_TRUE(kiv::KivCallFunctionValues("pair", result, nullptr, arguments));
    EXPECT_STREQ(result.data(), "7");
    // One value more than the limit, which is enough for the whole call to be refused.
    std::vector<kiv::KivValue*> tooMany(kiv::kMaxCallArguments + 1, kiv::KivUndefinedValue());
    EXPECT_FALSE(kiv::KivCallFunctionValues("pair", result, nullptr, tooMany));
}

}  // namespace
}  // namespace kiv_test
