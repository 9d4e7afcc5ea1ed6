// The MovieClip properties of character instances and the Color objects that write them, run through scripts.
#include <gtest/gtest.h>

#include "kiv/builtins/listeners.h"
#include "kiv/runtime/pool_data.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;

// The action codes the scripts below are built from. They go to Op as raw bytes, so each value has
// to agree with the code the interpreter dispatches on.
constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kSetVariable = 0x1D;
constexpr uint8_t kGetMember = 0x4E;
constexpr uint8_t kSetMember = 0x4F;
constexpr uint8_t kNew = 0x40;
constexpr uint8_t kCallMethod = 0x52;
constexpr uint8_t kTypeOf = 0x44;
constexpr uint8_t kStrictEquals = 0x66;
constexpr uint8_t kPop = 0x17;
constexpr uint8_t kGetProperty = 0x22;

// Fixture for scripts that work on named objects. Its script helpers push operands in the order
// the actions take them from the stack, so a test can chain them with its own Push and Op calls on
// one builder.
class ClipProperties : public KivRuntimeTest {
protected:
    /// A sprite named `name` under the parent, reachable as a member of it.
    kiv::KivCIH* AddSprite(kiv::KivCIH* parent, const char* name)
    {
        auto* sprite = new kiv::KivCIH(kiv::KivValueType::SpriteInstance, nullptr, parent);
        sprite->SetName(kiv::QvStringC(name));
        // Scripts find the sprite through this member, as in "clip" or parent.child, so it is set
        // under the same name that SetName gave.
        parent->Set(kiv::QvStringC(name), sprite);
        return sprite;
    }
    void SetMember(ActionBuilder& b, const char* object, const char* member, PushValue value)
    {
        // The object lies deepest, then the member name, then the value. The action consumes all
        // three and leaves nothing behind.
        b.Push({Str(object)}).Op(kGetVariable).Push({Str(member), value}).Op(kSetMember);
    }
    void TraceMember(ActionBuilder& b, const char* object, const char* member)
    {
        // GetMember replaces the object and name with the value and Trace consumes that, so the
        // stack ends as it began.
        b.Push({Str(object)}).Op(kGetVariable).Push({Str(member)}).Op(kGetMember).Op(kTrace);
    }
    // Leaves the method's result on the stack. The caller has to consume it with a pop, a trace or
    // a store, or it would lie among the operands of the actions that follow.
    void Call(ActionBuilder& b, const char* object, const char* method, std::vector<PushValue> args)
    {
        // Arguments go on in reverse, so the first one ends up nearest the top, just under the
        // count. For {A, B} the pushes are B, A, 2, followed by the object and the method name.
        std::vector<PushValue> pushes(args.rbegin(), args.rend());
        pushes.push_back(Int(static_cast<int32_t>(args.size())));
        b.Push(pushes).Push({Str(object)}).Op(kGetVariable).Push({Str(method)}).Op(kCallMethod);
    }
};

TEST_F(ClipProperties, WritesAndReadsFollowTheMatrixRules)
{
    kiv::KivCIH* clip = AddSprite(root_, "clip");
    ActionBuilder script;
    SetMember(script, "clip", "_rotation", Int(270));
    TraceMember(script, "clip", "_rotation");
    // Reads by target path and property index instead of by member name; index 10 has to give the
    // same -90 as the read before it.
    script.Push({Str("clip"), Int(10)}).Op(kGetProperty).Op(kTrace);
    // A negative alpha is held at the lower bound and reads back as 0, not -5.
    SetMember(script, "clip", "_alpha", Int(-5));
    TraceMember(script, "clip", "_alpha");
    SetMember(script, "clip", "_visible", Bool(false));
    TraceMember(script, "clip", "_visible");
    SetMember(script, "clip", "_x", Flt(12.5f));
    TraceMember(script, "clip", "_x");
    // The write leaves the name alone: the next two reads still give "clip" and "/clip".
    SetMember(script, "clip", "_name", Str("renamed"));
    TraceMember(script, "clip", "_name");
    TraceMember(script, "clip", "_target");
    script.End();
    // 270 degrees reads back as -90, the same angle in the range around zero. The float 12.5 is
    // traced with six decimals.
    EXPECT_EQ(RunScript(script), (Trace{"-90", "-90", "0", "false", "12.500000", "clip", "/clip"}));
    EXPECT_TRUE(clip->placementOverridden);
    EXPECT_FALSE(clip->visible);
    // The first matrix terms are the cosine and sine of the angle: cos 270 is 0 and sin 270 is -1.
    // Trigonometric rounding calls for a tolerance here.
    EXPECT_NEAR(clip->matrix.a, 0, 1e-5);
    EXPECT_NEAR(clip->matrix.b, -1, 1e-5);
}

TEST_F(ClipProperties, NamedShapesAndButtonsMoveAsClipsDo)
{
    for (const kiv::KivValueType type : {kiv::KivValueType::ShapeInstance, kiv::KivValueType::ButtonInstance}) {
        auto* shape = new kiv::KivCIH(type, nullptr, root_);
        shape->SetName(kiv::QvStringC("box"));
        // Both rounds use the name "box", so the second round's button takes the place of the
        // first round's shape as the member the script finds.
        root_->Set(kiv::QvStringC("box"), shape);
        ActionBuilder script;
        SetMember(script, "box", "_y", Int(40));
        SetMember(script, "box", "_x", Int(-7));
        // Read after _x has been written as well, so a write to one axis that disturbed the other
        // would show.
        TraceMember(script, "box", "_y");
        script.End();
        EXPECT_EQ(RunScript(script), (Trace{"40"}));
        EXPECT_FLOAT_EQ(shape->matrix.ty, 40);
        EXPECT_FLOAT_EQ(shape->matrix.tx, -7);
    }
}

TEST_F(ClipProperties, ScaleWritesOnAnUnrotatedClip)
{
    kiv::KivCIH* clip = AddSprite(root_, "clip");
    ActionBuilder script;
    SetMember(script, "clip", "_xscale", Int(50));
    SetMember(script, "clip", "_yscale", Int(300));
    TraceMember(script, "clip", "_xscale");
    TraceMember(script, "clip", "_yscale");
    // An undefined value is ignored: the scale keeps the 50 written earlier instead of becoming 0
    // or NaN.
    SetMember(script, "clip", "_xscale", Undef());
    TraceMember(script, "clip", "_xscale");
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"50", "300", "50"}));
    // Scale properties are percentages of the matrix terms, so 50 is stored as 0.5 and 300 as 3.
    EXPECT_FLOAT_EQ(clip->matrix.a, 0.5f);
    EXPECT_FLOAT_EQ(clip->matrix.d, 3.0f);
}

TEST_F(ClipProperties, MousePositionIsInTheClipsOwnSpace)
{
    kiv::KivCIH* parent = AddSprite(root_, "parent");
    kiv::KivCIH* child = AddSprite(parent, "child");
    // The parent doubles its content and shifts it by 100 in x; the child adds 10 inside that
    // space. The pointer at (130, 50) is therefore (130 - 100) / 2 = 15 and 50 / 2 = 25 in the
    // parent, and 15 - 10 = 5 and 25 in the child.
    parent->matrix = {2, 0, 0, 2, 100, 0};
    child->matrix.tx = 10;
    // Posted before the script runs, because the properties answer from the pointer position known
    // at that time.
    kiv::KivPoolData()->PostPointerEvent(130, 50);
    ActionBuilder script;
    script.Push({Str("parent")}).Op(kGetVariable).Push({Str("child")}).Op(kGetMember).Push({Str("_xmouse")});
    script.Op(kGetMember).Op(kTrace);
    script.Push({Str("parent")}).Op(kGetVariable).Push({Str("child")}).Op(kGetMember).Push({Str("_ymouse")});
    script.Op(kGetMember).Op(kTrace);
    TraceMember(script, "parent", "_xmouse");
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"5", "25", "15"}));
    (void)child;
}

TEST_F(ClipProperties, GlobalFunctionsAreClipMembersAndGetUrlIsNot)
{
    AddSprite(root_, "clip");
    ActionBuilder script;
    // The missing member traces as an empty string, which is the first expected entry.
    TraceMember(script, "clip", "getURL");
    script.Push({Str("clip")}).Op(kGetVariable).Push({Str("setInterval")}).Op(kGetMember);
    script.Push({Str("_global")}).Op(kGetVariable).Push({Str("setInterval")}).Op(kGetMember);
    // Strict equality needs both lookups to give the same function object; two separate wrappers
    // of one native function would fail.
    script.Op(kStrictEquals).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"", "true"}));
}

TEST_F(ClipProperties, MouseHandlersListTheSprite)
{
    kiv::KivCIH* clip = AddSprite(root_, "clip");
    ActionBuilder script;
    script.Push({Str("clip")}).Op(kGetVariable).Push({Str("onPress")});
    // The function value is produced on the stack by the script itself, so the assignment is
    // spelled out instead of going through SetMember.
    script.Function("", {}, [](ActionBuilder& body) { body.Push({Str("pressed")}).Op(kTrace); });
    script.Op(kSetMember).End();
    // Assigning the handler must not run it, so "pressed" is not traced.
    EXPECT_EQ(RunScript(script), Trace{});
    EXPECT_TRUE(kiv::KivMouseEventClips().Contains(clip));
    EXPECT_NE(clip->Hash().HasEventHandler(0x400), 0u);
    ActionBuilder clear;
    SetMember(clear, "clip", "onPress", Undef());
    // A number is no handler, so this assignment must not list the clip again after onPress has
    // been cleared.
    SetMember(clear, "clip", "onMouseWheel", Int(1));
    clear.End();
    EXPECT_EQ(RunScript(clear), Trace{});
    EXPECT_FALSE(kiv::KivMouseEventClips().Contains(clip));
    // The joined mask gives a nonzero answer if either handler bit is still set.
    EXPECT_EQ(clip->Hash().HasEventHandler(0x400 | 0x80000), 0u);
}

TEST_F(ClipProperties, ColourWritesTheTransform)
{
    kiv::KivCIH* clip = AddSprite(root_, "clip");
    ActionBuilder script;
    // The variable name goes on first and waits beneath the constructor's operands: the argument,
    // the count and the class name. New leaves the object above it, ready for SetVariable.
    script.Push({Str("c"), Str("clip"), Int(1), Str("Color")}).Op(kNew).Op(kSetVariable);
    Call(script, "c", "setRGB", {Int(0xFF8000)});
    script.Op(kPop);
    Call(script, "c", "getRGB", {});
    script.Op(kTrace);
    // Pushed ahead of the call so that it lies under the returned object when SetVariable runs.
    script.Push({Str("t")});
    Call(script, "c", "getTransform", {});
    script.Op(kSetVariable);
    for (const char* member : {"ra", "ga", "ba", "aa", "rb", "gb", "bb", "ab"})
        TraceMember(script, "t", member);
    script.End();
    // 0xFF8000 is 16744448. The colour multipliers drop to 0 and the offsets carry the colour as
    // 255, 128 and 0, while the alpha pair stays at 100 and 0.
    EXPECT_EQ(RunScript(script), (Trace{"16744448", "0", "0", "0", "100", "255", "128", "0", "0"}));
    EXPECT_TRUE(clip->placementOverridden);
}

TEST_F(ClipProperties, SetTransformChangesOnlyTheGivenTerms)
{
    kiv::KivCIH* clip = AddSprite(root_, "clip");
    // Offsets other than zero are put in place first, so a call that reset the terms it was not
    // given would be noticed.
    clip->colour.add = {0.25f, 0.5f, 0, 0};
    ActionBuilder script;
    script.Push({Str("c"), Str("clip"), Int(1), Str("Color")}).Op(kNew).Op(kSetVariable);
    script.Push({Str("o"), Int(0), Str("Object")}).Op(kNew).Op(kSetVariable);
    SetMember(script, "o", "ra", Int(50));
    Call(script, "c", "SETTRANSFORM", {});
    script.Op(kTypeOf).Op(kTrace);
    // Call takes literal values only, so the object argument is fetched by hand, in the same
    // order: argument, count, object, method.
    script.Push({Str("o")}).Op(kGetVariable).Push({Int(1), Str("c")}).Op(kGetVariable);
    script.Push({Str("setTransform")}).Op(kCallMethod).Op(kPop).End();
    EXPECT_EQ(RunScript(script), Trace{"undefined"});
    EXPECT_FLOAT_EQ(clip->colour.multiply[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->colour.multiply[0], 1);
    EXPECT_FLOAT_EQ(clip->colour.multiply[2], 1);
    EXPECT_FLOAT_EQ(clip->colour.add[0], 0.25f);
    EXPECT_FLOAT_EQ(clip->colour.add[1], 0.5f);
    EXPECT_FALSE(clip->placementOverridden);
}

TEST_F(ClipProperties, AColourWithoutATargetAnswersUndefined)
{
    // Two ways to have no target: a number, and a name that no clip bears.
    for (PushValue target : {Int(5), Str("missing")}) {
        ActionBuilder script;
        script.Push({Str("c"), target, Int(1), Str("Color")}).Op(kNew).Op(kSetVariable);
        Call(script, "c", "getRGB", {});
        script.Op(kTypeOf).Op(kTrace);
        Call(script, "c", "setRGB", {Int(1)});
        script.Op(kTypeOf).Op(kTrace);
        Call(script, "c", "getTransform", {});
        // Even getTransform answers undefined here, not an object with default terms.
        script.Op(kTypeOf).Op(kTrace).End();
        EXPECT_EQ(RunScript(script), (Trace{"undefined", "undefined", "undefined"}));
    }
}

TEST_F(ClipProperties, SoundMembersAreExactNames)
{
    ActionBuilder script;
    script.Push({Str("s"), Int(0), Str("Sound")}).Op(kNew).Op(kSetVariable);
    script.Push({Str("s")}).Op(kGetVariable).Push({Str("attachSound")}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
    // The same name in capitals is not found, so lookup on a Sound respects case.
    script.Push({Str("s")}).Op(kGetVariable).Push({Str("ATTACHSOUND")}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
    Call(script, "s", "start", {});
    script.Op(kTypeOf).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"function", "undefined", "undefined"}));
}

}  // namespace
}  // namespace kiv_test
