/*
 * Builds small action scripts code by code, runs them in the runtime and compares the traced texts
 * with fixed expectations. Most cases are rows of one table, where a builder pushes operands and
 * codes, and each trace takes the top value off the stack. Calls to the host are recorded apart
 * and checked once after the last row. Further tests cover the rules of version seven, the random
 * sequence, and the drag state, which is read from the runtime's pool data. The movie version
 * outlives a single script, so the test that changes it sets it back to 0.
 */
#include <gtest/gtest.h>

#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;
constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kSetVariable = 0x1D;
constexpr uint8_t kGetMember = 0x4E;
constexpr uint8_t kTypeOf = 0x44;

class ActionCodes : public KivRuntimeTest {};

/// Each script traces what the Parts say its codes give.
struct ScriptCase {
    const char* what;
    // Appends the codes of the script but not its end, which the loop over the table adds.
    std::function<void(ActionBuilder&)> build;
    Trace expected;
};

TEST_F(ActionCodes, ScriptsGiveTheirStatedTraces)
{
    const std::vector<ScriptCase> cases{
        {"string length counts bytes, substring characters",
         [](ActionBuilder& b) {
             // The accented letters take two bytes each in UTF-8, so the text has 5 bytes but 3
             // characters. The substring below counts from 1 in characters, so position 2 is the
             // t.
             b.Push({Str("\xC3\xA9t\xC3\xA9")}).Op(0x14).Op(kTrace);
             b.Push({Str("\xC3\xA9t\xC3\xA9"), Int(2), Int(1)}).Op(0x15).Op(kTrace);
             // A negative count takes everything from the start position on, while the zero count
             // below takes nothing.
             b.Push({Str("hello"), Int(2), Int(-1)}).Op(0x15).Op(kTrace);
             b.Push({Str("hello"), Int(0), Int(0)}).Op(0x15).Op(kTrace);
             // The lowest start still clamps to the first character.
             b.Push({Str("hello"), Int(-2147483647 - 1), Int(2)}).Op(0x15).Op(kTrace);
         },
         {"5", "t", "ello", "", "he"}},
        {"string equality, concat and char codes",
         [](ActionBuilder& b) {
             b.Push({Str("ab"), Str("ab")}).Op(0x13).Op(kTrace);
             b.Push({Str("ab"), Str("AB")}).Op(0x13).Op(kTrace);
             // A float becomes text with six decimals, so 1 and 0.5 join as "1" and "0.500000".
             b.Push({Int(1), Flt(0.5f)}).Op(0x21).Op(kTrace);
             // Only the low byte of the code counts: 321 - 256 = 65, which is A.
             b.Push({Int(321)}).Op(0x33).Op(kTrace);
         },
         {"true", "false", "10.500000", "A"}},
        {"logic, bits and shifts",
         [](ActionBuilder& b) {
             b.Push({Int(2), Int(0)}).Op(0x10).Op(kTrace);
             b.Push({Int(2), Int(0)}).Op(0x11).Op(kTrace);
             b.Push({Int(0)}).Op(0x12).Op(kTrace);
             b.Push({Int(12), Int(10)}).Op(0x60).Op(kTrace);
             b.Push({Int(12), Int(10)}).Op(0x61).Op(kTrace);
             b.Push({Int(12), Int(10)}).Op(0x62).Op(kTrace);
             // The shift count wraps at 32, so shifting by 33 is shifting by 1 and gives 2.
             b.Push({Int(1), Int(33)}).Op(0x63).Op(kTrace);
             // The right shift keeps the sign: -8 becomes -4.
             b.Push({Int(-8), Int(1)}).Op(0x64).Op(kTrace);
             b.Push({Flt(2.5f)}).Op(0x50).Op(kTrace);
             // Taking one from the lowest integer wraps round to the highest.
             b.Push({Int(-2147483647 - 1)}).Op(0x51).Op(kTrace);
             // Conversion to an integer cuts the fraction off and does not round, so 7.9 gives 7.
             b.Push({Str("7.9")}).Op(0x18).Op(kTrace);
         },
         {"false", "true", "true", "8", "14", "6", "2", "-4", "3.500000", "2147483647", "7"}},
        {"numeric equality has a tolerance, numeric less converts",
         [](ActionBuilder& b) {
             b.Push({Int(3), Int(3)}).Op(0x0E).Op(kTrace);
             // A difference of 0.0005 still counts as equal, but the 0.01 on the next line does
             // not.
             b.Push({Flt(1.0f), Flt(1.0005f)}).Op(0x0E).Op(kTrace);
             b.Push({Flt(1.0f), Flt(1.01f)}).Op(0x0E).Op(kTrace);
             b.Push({Int(2), Int(3)}).Op(0x0F).Op(kTrace);
             // Compared as numbers, 10 is not less than 9; compared as text the answer would be
             // true.
             b.Push({Str("10"), Str("9")}).Op(0x0F).Op(kTrace);
         },
         {"true", "true", "false", "true", "false"}},
        {"the codes that are accepted and do nothing leave the stack alone",
         [](ActionBuilder& b) {
             // One value lies on the stack while all ten codes run. A code that popped it, or
             // pushed something over it, would change the trace.
             b.Push({Str("kept")});
             for (uint8_t code : {0x08, 0x09, 0x29, 0x31, 0x32, 0x35, 0x36, 0x37, 0x65, 0x8A})
                 b.Op(code);
             b.Op(kTrace);
         },
         {"kept"}},
        {"number and string conversions",
         [](ActionBuilder& b) {
             // Text with a hexadecimal prefix is read as such, so "0x10" is 16. Text that is no
             // number gives undefined, but undefined itself gives 0.
             b.Push({Str("0x10")}).Op(0x4A).Op(kTypeOf).Op(kTrace);
             b.Push({Str("0x10")}).Op(0x4A).Op(kTrace);
             b.Push({Str("2.5")}).Op(0x4A).Op(kTrace);
             b.Push({Str("abc")}).Op(0x4A).Op(kTypeOf).Op(kTrace);
             b.Push({Undef()}).Op(0x4A).Op(kTrace);
             b.Push({Bool(true)}).Op(0x4B).Op(kTypeOf).Op(kTrace);
         },
         {"number", "16", "2.500000", "undefined", "0", "string"}},
        {"stack codes: duplicate, swap and the constant pushes",
         [](ActionBuilder& b) {
             // After the swap the 1 lies on top, so it is traced before the 2.
             b.Push({Int(1), Int(2)}).Op(0x4D).Op(kTrace).Op(kTrace);
             b.Push({Str("x")}).Op(0x4C).Op(0x21).Op(kTrace);
             b.Op(0x59).Op(kTrace).Op(0x5A).Op(kTrace).Op(0x73).Op(kTrace).Op(0x74).Op(kTrace);
             b.Op(0x75).Op(kTypeOf).Op(kTrace).Op(0x76).Op(kTypeOf).Op(kTrace);
             b.Op(0x56).Op(kTrace).Op(0x58).Op(kTrace);
             // 0x3FC00000 is the bit pattern of the float 1.5. The byte 0xFF is read as signed and
             // gives -1, as the two-byte 0x8000 below gives -32768.
             b.OpFour(0xB4, 0x3FC00000).Op(kTrace).OpByte(0xB5, 0xFF).Op(kTrace);
             b.OpTwo(0xB6, 0x8000).Op(kTrace).OpFour(0xB7, 123456789).Op(kTrace);
             b.OpText(0xA1, "text").Op(kTrace);
         },
         {"1", "2", "xx", "0", "1", "true", "false", "undefined", "undefined", "this", "_global", "1.500000", "-1",
          "-32768", "123456789", "text"}},
        {"constant pool and its pushes",
         [](ActionBuilder& b) {
             b.Pool({"alpha", "beta"});
             // The lower operand comes first in the joined text, so entry 1 followed by entry 0
             // gives "betaalpha".
             b.Push({Const(1), Const(0)}).Op(0x21).Op(kTrace);
             b.OpByte(0xA2, 0).Op(kTrace).OpTwo(0xA3, 1).Op(kTrace);
             // The variable gets the name of pool entry 0, so the fused code on the next line can
             // fetch its value by index alone.
             b.Push({Str("alpha"), Int(5)}).Op(kSetVariable);
             b.OpByte(0xAE, 0).Op(kTrace);
             // The pool has two entries, and an index beyond them gives undefined and no failure.
             b.Push({Const(7)}).Op(kTypeOf).Op(kTrace);
         },
         {"betaalpha", "alpha", "beta", "5", "undefined"}},
        {"named and fused variable codes",
         [](ActionBuilder& b) {
             // The value comes from the stack and the name from the code itself.
             b.Push({Str("v")}).OpText(0xA6, "assigned");
             b.OpText(0xA4, "v").Op(kTrace);
             // This code needs only the name on the stack and sets that variable to 0.
             b.Push({Str("zero")}).Op(0x72).OpText(0xA4, "zero").Op(kTrace);
             // The top number is the count of members, so 0 makes an empty object. The name
             // beneath it is left for the assignment.
             b.Push({Str("o"), Int(0)}).Op(0x43).Op(kSetVariable);
             b.Push({Str("o")}).Op(kGetVariable).Push({Str("m")}).OpText(0xA7, "member");
             b.Push({Str("o")}).Op(kGetVariable).OpText(0xA5, "m").Op(kTrace);
             b.Pool({"m"});
             // The same member is read again, this time named by its index in the pool set just
             // above.
             b.Push({Str("o")}).Op(kGetVariable).OpByte(0xAF, 0).Op(kTrace);
         },
         {"assigned", "0", "member", "member"}},
        {"delete and declare",
         [](ActionBuilder& b) {
             b.Push({Str("gone"), Int(1)}).Op(kSetVariable);
             b.Push({Str("gone")}).Op(0x3B).Op(kTrace);
             b.Push({Str("gone")}).Op(kGetVariable).Op(kTypeOf).Op(kTrace);
             // From the bottom: the variable's name, then one member name and value, then the
             // member count. The object replaces the last three, leaving the name and object to be
             // assigned.
             b.Push({Str("o"), Str("k"), Int(1), Int(1)}).Op(0x43).Op(kSetVariable);
             b.Push({Str("o")}).Op(kGetVariable).Push({Str("k")}).Op(0x3A).Op(kTrace);
             b.Push({Str("o")}).Op(kGetVariable).Push({Str("k")}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
             // Declaring gives no value, so the type is still undefined.
             b.Push({Str("declared")}).Op(0x41);
             b.Push({Str("declared")}).Op(kGetVariable).Op(kTypeOf).Op(kTrace);
         },
         {"1", "undefined", "1", "undefined", "undefined"}},
        {"arrays and objects",
         [](ActionBuilder& b) {
             // The element pushed last comes first in the array, so x, y, z reads back as z,y,x.
             b.Push({Str("x"), Str("y"), Str("z"), Int(3)}).Op(0x42).Op(kTrace);
             b.Push({Str("a"), Str("y"), Str("x"), Int(2)}).Op(0x42).Op(kSetVariable);
             b.Push({Str("a")}).Op(kGetVariable).Push({Int(0)}).Op(kGetMember).Op(kTrace);
             // Writing index 3 of a two-element array stretches it to four, and index 2 stays
             // empty: x,y,,w.
             b.Push({Str("a")}).Op(kGetVariable).Push({Int(3), Str("w")}).Op(0x4F);
             b.Push({Str("a")}).Op(kGetVariable).Op(kTrace);
             // A single integer argument is taken as the length, so 3 gives three empty elements
             // and the trace shows two commas. The float and the string below each become the one
             // element instead.
             b.Push({Str("n"), Int(3), Int(1), Str("Array")}).Op(0x40).Op(kSetVariable);
             b.Push({Str("n")}).Op(kGetVariable).Op(kTrace);
             b.Push({Flt(3.5f), Int(1), Str("Array")}).Op(0x40).Op(kTrace);
             b.Push({Str("3"), Int(1), Str("Array")}).Op(0x40).Op(kTrace);
         },
         {"z,y,x", "x", "x,y,,w", ",,", "3.500000", "3"}},
        {"enumeration pushes names after an undefined marker",
         [](ActionBuilder& b) {
             b.Push({Str("o"), Str("only"), Int(1), Int(1)}).Op(0x43).Op(kSetVariable);
             // The name lies above the marker. A script can pop names until it meets undefined,
             // without knowing how many there are.
             b.Push({Str("o")}).Op(0x46).Op(kTrace).Op(kTypeOf).Op(kTrace);
         },
         {"only", "undefined"}},
        {"with sets the target until its block ends",
         [](ActionBuilder& b) {
             b.Push({Str("o"), Str("inner"), Str("seen"), Int(1)}).Op(0x43).Op(kSetVariable);
             // A variable has the same name as the object's member, so the two traces show which
             // one the lookup found inside the block and after it.
             b.Push({Str("inner"), Str("outside")}).Op(kSetVariable);
             b.Push({Str("o")}).Op(kGetVariable).With([](ActionBuilder& w) {
                 w.Push({Str("inner")}).Op(kGetVariable).Op(kTrace);
             });
             b.Push({Str("inner")}).Op(kGetVariable).Op(kTrace);
         },
         {"seen", "outside"}},
        {"branches and loops",
         [](ActionBuilder& b) {
             // i = 0; while (i < 3) { trace(i); i++; }
             b.Push({Str("i"), Int(0)}).Op(kSetVariable);
             const Label top = b.NewLabel();
             // This label is used by the branch before it is bound, as the jump goes forward to a
             // place not yet written.
             const Label done = b.NewLabel();
             b.Bind(top);
             // The branch leaves the loop when the comparison is false, so i = 3 ends it before a
             // fourth trace.
             b.Push({Str("i")}).Op(kGetVariable).Push({Int(3)}).Op(0x48).Branch(0xB8, done);
             b.Push({Str("i")}).Op(kGetVariable).Op(kTrace);
             // The name is pushed twice: the upper one is used up in reading the value, and the
             // lower one waits as the target of the assignment.
             b.Push({Str("i"), Str("i")}).Op(kGetVariable).Op(0x50).Op(kSetVariable);
             b.Branch(0x99, top);
             b.Bind(done);
         },
         {"0", "1", "2"}},
        {"property codes and target paths",
         [](ActionBuilder& b) {
             b.Push({Str("_root")}).Op(0x45).Op(kTrace);
             b.Push({Str("_root"), Int(13), Str("named")}).Op(0x23);
             b.Push({Str("_root"), Int(13)}).Op(0x22).Op(kTrace);
             b.Push({Str("missing")}).Op(0x45).Op(kTypeOf).Op(kTrace);
         },
         // _name is read-only: the write lands in the property table, and the read answers the instance's name.
         {"_level0", "", "undefined"}},
        {"UiCommand URLs reach the host; get time answers the clock",
         [](ActionBuilder& b) {
             // This code carries both texts itself, while the next takes them from the stack. Both
             // must reach the host in the same form.
             b.OpTexts(0x83, "UiCommand:quit", "now");
             b.Push({Str("UiCommand:save"), Str("slot1")}).Op(0x9A);
             b.Op(0x34).Op(kTrace);
             b.Op(0x08).Op(0x09).Op(0x29).Op(0x65);
         },
         {"0"}},
        {"typeof of functions and the global object",
         [](ActionBuilder& b) {
             b.Function("", {}, [](ActionBuilder&) {}).Op(kTypeOf).Op(kTrace);
             b.Push({Str("isNaN")}).Op(kGetVariable).Op(kTypeOf).Op(kTrace);
             b.Op(0x71).Op(kTypeOf).Op(kTrace);
             b.Push({Str("Math")}).Op(kGetVariable).Op(kTrace);
         },
         {"function", "function", "", "[object Object]"}},
    };
    for (const ScriptCase& c : cases) {
        ActionBuilder script;
        c.build(script);
        script.End();
        // A mismatch is reported with the row's description, and the remaining rows still run.
        EXPECT_EQ(RunScript(script), c.expected) << c.what;
    }
    // The list covers the whole table, so a call to the host from any other row would also fail
    // here.
    EXPECT_EQ(RecordingHost::calls, (std::vector<std::string>{"UiCommand quit now", "UiCommand save slot1"}));
}

TEST_F(ActionCodes, VersionSevenRules)
{
    // Set before the script runs, as it changes how undefined behaves: converted to text it gives
    // "undefined", and 1.5 with undefined gives undefined.
    kiv::KivSetMovieVersion(7);
    ActionBuilder script;
    script.Push({Flt(1.5f), Undef()}).Op(0x47).Op(kTypeOf).Op(kTrace);
    // Two undefined values compare as equal, but undefined against a text gives undefined and not
    // false.
    script.Push({Undef(), Undef()}).Op(0x13).Op(kTrace);
    script.Push({Undef(), Str("")}).Op(0x13).Op(kTypeOf).Op(kTrace);
    script.Push({Undef(), Int(1)}).Op(0x0A).Op(kTypeOf).Op(kTrace);
    script.Push({Undef()}).Op(0x4B).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"undefined", "true", "undefined", "undefined", "undefined"}));
    // The checks above don't stop the test when they fail, so the version is put back in either
    // case.
    kiv::KivSetMovieVersion(0);
}

TEST_F(ActionCodes, RandomDrawsTheSameSequenceEveryRun)
{
    ActionBuilder script;
    for (int i = 0; i < 3; ++i)
        script.Push({Int(1000)}).Op(0x30).Op(kTrace);
    // An undefined limit counts as 0 and the answer is 0. It is drawn last, so it can't shift the
    // three checked draws.
    script.Push({Undef()}).Op(0x30).Op(kTrace).End();
    const Trace first = RunScript(script);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[3], "0");
    // The generator is MT19937 seeded 4357 by the multiplier recipe: its first outputs modulo 1000.
    uint32_t state[624];
    // The seed is made odd; 4357 is odd already and stays the same.
    state[0] = 4357 | 1;
    for (int i = 1; i < 624; ++i)
        state[i] = state[i - 1] * 69069;
    auto temper = [](uint32_t y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680;
        y ^= (y << 15) & 0xEFC60000;
        return y ^ (y >> 18);
    };
    // The words are renewed in place and must go in order. From i = 227 on, (i + 397) % 624 points
    // to words already renewed, starting with word 0.
    for (int i = 0; i < 624; ++i) {
        const uint32_t y = (state[i] & 0x80000000) | (state[(i + 1) % 624] & 0x7FFFFFFF);
        state[i] = state[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1) ? 0x9908B0DF : 0);
    }
    // The state words are tempered only on output, then reduced to 0 to 999 to match the limit of
    // 1000 in the script.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(first[i], std::to_string(temper(state[i]) % 1000)) << i;
}

}  // namespace
}  // namespace kiv_test

#include "kiv/runtime/pool_data.h"

namespace kiv_test {
namespace {

TEST_F(ActionCodes, StartDragRecordsTheTargetOffsetAndConstraint)
{
    // The pointer and the matrix must be in place before the drag starts, since the offset is the
    // difference between them: 50 - 20 = 30 across and 30 - 10 = 20 down.
    kiv::KivPointerEvent(50, 30);
    root_->matrix.tx = 20;
    root_->matrix.ty = 10;
    ActionBuilder script;
    // Pushed from the bottom: left, top, right, bottom, constrain flag, lock centre, target.
    script.Push({Int(1), Int(2), Int(300), Int(400), Int(1), Bool(false), Str("_root")}).Op(0x27);
    // The trace shows that the script goes on past the drag code.
    script.Push({Str("after")}).Op(0x26).End();
    EXPECT_EQ(RunScript(script), std::vector<std::string>{"after"});
    const kiv::KivDragState& drag = kiv::KivPoolData()->Drag();
    EXPECT_EQ(drag.target, root_);
    EXPECT_FLOAT_EQ(drag.offsetX, 30);
    EXPECT_FLOAT_EQ(drag.offsetY, 20);
    // The first and the last bound differ, 1 and 400, so operands popped in the wrong order would
    // show.
    EXPECT_FLOAT_EQ(drag.left, 1);
    EXPECT_FLOAT_EQ(drag.bottom, 400);
    ActionBuilder stop;
    stop.Op(0x28).End();
    RunScript(stop);
    // After the stop the target is an undefined value and not a null pointer, so it can still be
    // asked what it is.
    EXPECT_TRUE(kiv::KivPoolData()->Drag().target->isUndefined());
}

}  // namespace
}  // namespace kiv_test
