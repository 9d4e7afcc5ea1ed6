/*
 * Checks the action interpreter by building small scripts code by code and comparing the lines
 * they trace. A test fills an ActionBuilder with pushes and action codes, ends it, and hands it to
 * RunScript, which loads it, runs it on the root clip and returns the traces. Operands go on the
 * stack before the code that uses them, and a script has to leave the stack empty. The tests go
 * from single operations and variables to function scopes, classes and exceptions, and the later
 * groups use the code constants of the first as well as their own.
 */
#include <gtest/gtest.h>

#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;

// Works on numbers and wraps on overflow, while kAddValues also joins text: there 2 and "3" give
// "23".
constexpr uint8_t kAdd = 0x0A;
constexpr uint8_t kSubtract = 0x0B;
constexpr uint8_t kMultiply = 0x0C;
constexpr uint8_t kDivide = 0x0D;
constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kModulo = 0x3F;
constexpr uint8_t kAddValues = 0x47;
constexpr uint8_t kLess = 0x48;
constexpr uint8_t kEquals = 0x49;
constexpr uint8_t kStrictEquals = 0x66;
constexpr uint8_t kGreater = 0x67;
constexpr uint8_t kTypeOf = 0x44;
constexpr uint8_t kSetVariable = 0x1D;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kCallFunction = 0x3D;
constexpr uint8_t kReturn = 0x3E;
constexpr uint8_t kPop = 0x17;

class Interpreter : public KivRuntimeTest {};

/// One binary operation traced: a op b.
struct BinaryCase {
    const char* what;
    PushValue a;
    PushValue b;
    uint8_t code;
    const char* expected;
};

TEST_F(Interpreter, BinaryOperationsGiveTheStatedResults)
{
    // The left operand is pushed first, so subtracting 5 from 2 gives -3. Integer results keep
    // their low 32 bits: 65536 * 65536 is 2^32, which leaves 0. An integer and a float count as
    // equal when they are close, as 1 and 1.0005 are with a difference of 0.0005. The order of
    // operands matters for Booleans: 1 equals true, but true does not equal 1.
    const std::vector<BinaryCase> cases{
        {"integer add", Int(2), Int(3), kAdd, "5"},
        {"integer add wraps", Int(2147483647), Int(1), kAdd, "-2147483648"},
        {"float add prints with six places", Flt(0.25f), Flt(0.25f), kAdd, "0.500000"},
        {"whole float prints as integer", Flt(1.5f), Flt(1.5f), kAdd, "3"},
        {"subtract", Int(2), Int(5), kSubtract, "-3"},
        {"multiply keeps low bits", Int(65536), Int(65536), kMultiply, "0"},
        {"divide gives a float", Int(7), Int(2), kDivide, "3.500000"},
        {"divide by zero is undefined", Int(1), Int(0), kDivide, ""},
        {"modulo has the dividend's sign", Int(-7), Int(3), kModulo, "-1"},
        {"modulo by zero is undefined", Int(7), Int(0), kModulo, ""},
        {"texts compare bytewise", Str("10"), Str("9"), kLess, "true"},
        {"text against number compares numbers", Str("10"), Int(9), kLess, "false"},
        {"non-numeric text is not ordered", Str("abc"), Int(5), kLess, ""},
        {"greater converts any text", Str("abc"), Int(5), kGreater, "false"},
        {"loose equality has a tolerance", Int(1), Flt(1.0005f), kEquals, "true"},
        {"strict equality has a tolerance", Int(1), Flt(1.0005f), kStrictEquals, "true"},
        {"two floats compare exactly", Flt(1.5f), Flt(1.5f), kEquals, "true"},
        {"strict equality ignores case", Str("ABC"), Str("abc"), kStrictEquals, "true"},
        {"loose equality keeps case", Str("ABC"), Str("abc"), kEquals, "false"},
        {"number equals true", Int(1), Bool(true), kEquals, "true"},
        {"true does not equal a number", Bool(true), Int(1), kEquals, "false"},
        {"text does not equal true", Str("1"), Bool(true), kEquals, "false"},
        {"undefined is not zero", Undef(), Int(0), kEquals, "false"},
        {"undefined equals undefined", Undef(), Undef(), kEquals, "true"},
        {"number plus text concatenates", Int(2), Str("3"), kAddValues, "23"},
        {"integer plus Boolean stays integer", Int(2), Bool(true), kAddValues, "3"},
        {"float plus undefined in version 6", Flt(1.5f), Undef(), kAddValues, "1.500000"},
        {"integer plus float is a float", Int(1), Flt(0.5f), kAddValues, "1.500000"},
    };
    // Each case gets a script of its own, so a failing case is named by its text and leaves the
    // others to run.
    for (const BinaryCase& c : cases) {
        ActionBuilder script;
        script.Push({c.a, c.b}).Op(c.code).Op(kTrace).End();
        EXPECT_EQ(RunScript(script), Trace{c.expected}) << c.what;
    }
}

TEST_F(Interpreter, AStringObjectIsLooselyButNotStrictlyEqualToItsText)
{
    ActionBuilder script;
    // Code 0x40 is the kNew declared further down. For each kind of equality the first line
    // compares text with a new String object and the second compares two separate objects, so the
    // expected values come in pairs: both true for loose equality, then false and true for strict.
    for (uint8_t code : {kEquals, kStrictEquals}) {
        script.Push({Str("abc"), Str("abc"), Int(1), Str("String")}).Op(0x40).Op(code).Op(kTrace);
        script.Push({Str("abc"), Int(1), Str("String")}).Op(0x40).Push({Str("abc"), Int(1), Str("String")});
        script.Op(0x40).Op(code).Op(kTrace);
    }
    script.End();
    // Text against a String object: loosely equal, strictly of two kinds; two String objects compare their texts.
    EXPECT_EQ(RunScript(script), (Trace{"true", "true", "false", "true"}));
}

TEST_F(Interpreter, TypeOfNamesEveryKind)
{
    ActionBuilder script;
    for (const PushValue& value : {Int(1), Flt(2.5f), Bool(false), Str("x"), Undef()})
        script.Push({value}).Op(kTypeOf).Op(kTrace);
    script.Push({Int(0)}).Op(0x42).Op(kTypeOf).Op(kTrace);  // an empty array
    script.Push({Str("_root")}).Op(kGetVariable).Op(kTypeOf).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"number", "number", "boolean", "string", "undefined", "object", "movieclip"}));
}

TEST_F(Interpreter, VariablesAreCaseInsensitiveAndDollarNamesAreTheirOwnValue)
{
    ActionBuilder script;
    script.Push({Str("Score"), Int(7)}).Op(kSetVariable);
    script.Push({Str("score")}).Op(kGetVariable).Op(kTrace);
    // Reading a name that starts with a dollar sign gives the name itself, so the value assigned
    // here does not come back.
    script.Push({Str("$TITLE"), Str("ignored")}).Op(kSetVariable);
    script.Push({Str("$TITLE")}).Op(kGetVariable).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"7", "$TITLE"}));
}

TEST_F(Interpreter, FunctionsReceiveArgumentsInOrderAndReturnValues)
{
    ActionBuilder script;
    script.Function("f", {"a", "b", "c"}, [](ActionBuilder& body) {
        body.Push({Str("a")}).Op(kGetVariable).Op(kTrace);
        body.Push({Str("b")}).Op(kGetVariable).Op(kTrace);
        // The call passes two arguments for three parameters, and the one left over reads as
        // undefined.
        body.Push({Str("c")}).Op(kGetVariable).Op(kTypeOf).Op(kTrace);
        body.Push({Str("a")}).Op(kGetVariable).Push({Str("b")}).Op(kGetVariable).Op(kAdd).Op(kReturn);
    });
    // f(1, 2): the last argument is pushed first.
    script.Push({Int(2), Int(1), Int(2), Str("f")}).Op(kCallFunction).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"1", "2", "undefined", "3"}));
}

TEST_F(Interpreter, RecursionComputesFactorial)
{
    ActionBuilder script;
    script.Function("fact", {"n"}, [](ActionBuilder& body) {
        const Label recurse = body.NewLabel();
        // Branch 0x9D jumps when the comparison is true, so n > 1 goes on to the recursion and 1
        // or less returns 1. The label is made before it is bound because the jump goes forward.
        body.Push({Str("n")}).Op(kGetVariable).Push({Int(1)}).Op(kGreater).Branch(0x9D, recurse);
        body.Push({Int(1)}).Op(kReturn);
        body.Bind(recurse);
        // This n stays on the stack during the inner call and is the left factor afterwards, so a
        // call must leave its caller's values alone. With n = 3 the products are 2 * 1 = 2 and 3 *
        // 2 = 6; 10 gives 3628800, which still fits in 32 bits.
        body.Push({Str("n")}).Op(kGetVariable);
        body.Push({Str("n")}).Op(kGetVariable).Push({Int(1)}).Op(kSubtract).Push({Int(1), Str("fact")});
        body.Op(kCallFunction).Op(kMultiply).Op(kReturn);
    });
    script.Push({Int(10), Int(1), Str("fact")}).Op(kCallFunction).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), Trace{"3628800"});
}

}  // namespace
}  // namespace kiv_test

namespace kiv_test {
namespace {

constexpr uint8_t kGetMember = 0x4E;
constexpr uint8_t kSetMember = 0x4F;
constexpr uint8_t kNew = 0x40;
constexpr uint8_t kCallMethod = 0x52;
constexpr uint8_t kDefineLocal = 0x3C;
constexpr uint8_t kInstanceOf = 0x54;
constexpr uint8_t kExtends = 0x69;
constexpr uint8_t kThrow = 0x2A;
constexpr uint8_t kPushThis = 0x70;
constexpr uint8_t kMakeArray = 0x42;
constexpr uint8_t kStoreRegister = 0x87;

class Scopes : public KivRuntimeTest {};

TEST_F(Scopes, LocalsHideClipVariablesAndVanishAfterTheCall)
{
    ActionBuilder script;
    script.Push({Str("x"), Str("clip")}).Op(kSetVariable);
    script.Function("f", {}, [](ActionBuilder& body) {
        // Defining makes x a local, which hides the clip's x until the call ends. Plain assignment
        // to y finds no local of that name and writes to the clip, so y is still there after the
        // call.
        body.Push({Str("x"), Str("local")}).Op(kDefineLocal);
        body.Push({Str("x")}).Op(kGetVariable).Op(kTrace);
        body.Push({Str("y"), Str("assigned")}).Op(kSetVariable);
    });
    // A call leaves a result even when the function returns nothing, so it has to be popped.
    script.Push({Int(0), Str("f")}).Op(kCallFunction).Op(kPop);
    script.Push({Str("x")}).Op(kGetVariable).Op(kTrace);
    script.Push({Str("y")}).Op(kGetVariable).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"local", "clip", "assigned"}));
}

TEST_F(Scopes, InnerFunctionsKeepTheirOuterLocals)
{
    // function make(n) { var count = n; return function () { count = count + 1; return count; }; }
    ActionBuilder script;
    script.Function("make", {"n"}, [](ActionBuilder& body) {
        // The local count starts with the argument, here 10, and belongs to this one call of make.
        body.Push({Str("count"), Str("n")}).Op(kGetVariable).Op(kDefineLocal);
        body.Function("", {}, [](ActionBuilder& inner) {
            // The first "count" is the name to assign and the second is read for its value. Both
            // reach the outer local, so the two calls return 11 and 12, although make has already
            // returned.
            inner.Push({Str("count"), Str("count")}).Op(kGetVariable).Push({Int(1)}).Op(kAdd).Op(kSetVariable);
            inner.Push({Str("count")}).Op(kGetVariable).Op(kReturn);
        });
        body.Op(kReturn);
    });
    script.Push({Str("counter"), Int(10), Int(1), Str("make")}).Op(kCallFunction).Op(kSetVariable);
    for (int i = 0; i < 2; ++i)
        script.Push({Int(0), Str("counter")}).Op(kCallFunction).Op(kTrace);
    // The clip has no count of its own, which shows that the inner function did not write there.
    script.Push({Str("count")}).Op(kGetVariable).Op(kTypeOf).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"11", "12", "undefined"}));
}

TEST_F(Scopes, RegisterFunctionsPreloadThisAndRootAndKeepCallerRegisters)
{
    // The preloaded values fill the registers from 1 upwards: this goes to register 1 and _root to
    // register 2, which is why the parameter is given register 3.
    constexpr uint16_t kThisAndRoot = 0x01 | 0x40;
    ActionBuilder script;
    // Storing to a register leaves the value on the stack, hence the kPop.
    script.Push({Str("caller")}).OpWord(kStoreRegister, 1).Op(kPop);
    script.FunctionEx("g", kThisAndRoot, {{3, "a"}}, [](ActionBuilder& body) {
        body.Push({Reg(1)}).Op(kTypeOf).Op(kTrace);
        body.Push({Reg(2)}).Op(0x45).Op(kTrace);  // the target path of _root
        body.Push({Reg(3)}).Op(kTrace);
    });
    script.Push({Str("arg"), Int(1), Str("g")}).Op(kCallFunction).Op(kPop);
    // The function had its own value in register 1, yet the caller's text is still there after the
    // call.
    script.Push({Reg(1)}).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"movieclip", "_level0", "arg", "caller"}));
}

class Classes : public KivRuntimeTest {};

/// function Point(x) { this.x = x; }  Point.prototype.twice = function () { return this.x * 2; };
void DefinePoint(ActionBuilder& script)
{
    script.Function("Point", {"x"}, [](ActionBuilder& body) {
        body.Op(kPushThis).Push({Str("x"), Str("x")}).Op(kGetVariable).Op(kSetMember);
    });
    // The prototype object and the member name wait on the stack until the unnamed function is
    // pushed above them, which is the order kSetMember takes: object, name, value.
    script.Push({Str("Point")}).Op(kGetVariable).Push({Str("prototype")}).Op(kGetMember);
    script.Push({Str("twice")});
    script.Function("", {}, [](ActionBuilder& body) {
        body.Op(kPushThis).Push({Str("x")}).Op(kGetMember).Push({Int(2)}).Op(kMultiply).Op(kReturn);
    });
    script.Op(kSetMember);
}

TEST_F(Classes, ConstructorsAndPrototypeMethods)
{
    ActionBuilder script;
    DefinePoint(script);
    // From the bottom: the variable to assign, the argument 21, the argument count, the class
    // name. kNew replaces the last three with the new object.
    script.Push({Str("p"), Int(21), Int(1), Str("Point")}).Op(kNew).Op(kSetVariable);
    script.Push({Str("p")}).Op(kGetVariable).Push({Str("x")}).Op(kGetMember).Op(kTrace);
    script.Push({Int(0), Str("p")}).Op(kGetVariable).Push({Str("twice")}).Op(kCallMethod).Op(kTrace);
    // The class is pushed first, the object on top.
    script.Push({Str("Point")}).Op(kGetVariable).Push({Str("p")}).Op(kGetVariable).Op(kInstanceOf).Op(kTrace);
    script.Push({Str("Array")}).Op(kGetVariable).Push({Str("p")}).Op(kGetVariable).Op(kInstanceOf).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"21", "42", "true", "false"}));
}

TEST_F(Classes, ExtendedClassesInheritMethodsAndAnswerInstanceOf)
{
    ActionBuilder script;
    DefinePoint(script);
    script.Function("Point3", {"x"}, [](ActionBuilder& body) {
        body.Op(kPushThis).Push({Str("x"), Str("x")}).Op(kGetVariable).Op(kSetMember);
    });
    // The derived class is pushed first and the base on top. Point3 has no twice of its own and
    // does not call Point's constructor; it sets x itself, and the inherited method then gives 5 *
    // 2 = 10.
    script.Push({Str("Point3")}).Op(kGetVariable).Push({Str("Point")}).Op(kGetVariable).Op(kExtends);
    script.Push({Str("q"), Int(5), Int(1), Str("Point3")}).Op(kNew).Op(kSetVariable);
    script.Push({Int(0), Str("q")}).Op(kGetVariable).Push({Str("twice")}).Op(kCallMethod).Op(kTrace);
    script.Push({Str("Point")}).Op(kGetVariable).Push({Str("q")}).Op(kGetVariable).Op(kInstanceOf).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"10", "true"}));
}

TEST_F(Classes, CallAndApplyTakeTheReceiverFromTheArguments)
{
    // o.call(x, 5) and o.apply(x, [1, 2, 3]) on function f(a, b, c) { trace(this.name); trace(a + b + c); }
    ActionBuilder script;
    script.Function("f", {"a", "b", "c"}, [](ActionBuilder& body) {
        body.Op(kPushThis).Push({Str("name")}).Op(kGetMember).Op(kTrace);
        body.Push({Str("a")}).Op(kGetVariable).Push({Str("b")}).Op(kGetVariable).Op(kAddValues);
        body.Push({Str("c")}).Op(kGetVariable).Op(kAddValues).Op(kTrace);
    });
    // Code 0x43 builds an object from name and value pairs, here one pair, so x.name is "ex".
    script.Push({Str("x"), Str("name"), Str("ex"), Int(1)}).Op(0x43).Op(kSetVariable);
    // The count of 4 includes the receiver. Going down from the count lie x as this, then 5, "y"
    // and "z" as a, b and c, so the sum becomes the text "5yz".
    script.Push({Str("z"), Str("y"), Int(5), Str("x")}).Op(kGetVariable).Push({Int(4), Str("f")}).Op(kGetVariable);
    script.Push({Str("call")}).Op(kCallMethod).Op(kPop);
    // The first element is pushed last, so this is [1, 2, 3]. apply counts two values, the
    // receiver and the array, and spreads the array over a, b and c: 1 + 2 + 3 = 6.
    script.Push({Int(3), Int(2), Int(1), Int(3)}).Op(kMakeArray).Push({Str("x")}).Op(kGetVariable);
    script.Push({Int(2), Str("f")}).Op(kGetVariable).Push({Str("apply")}).Op(kCallMethod).Op(kPop).End();
    EXPECT_EQ(RunScript(script), (Trace{"ex", "5yz", "ex", "6"}));
}

TEST_F(Classes, CallWithACountThatIsNotANumberTakesTheCountFromTheStack)
{
    // Above the arguments: the real count, then the receiver when more than one value is counted.
    ActionBuilder script;
    script.Function("f", {"a", "b"}, [](ActionBuilder& body) {
        body.Op(kPushThis).Push({Str("name")}).Op(kGetMember).Op(kTrace);
        body.Push({Str("a")}).Op(kGetVariable).Push({Str("b")}).Op(kGetVariable).Op(kAddValues).Op(kTrace);
    });
    script.Push({Str("x"), Str("name"), Str("ex"), Int(1)}).Op(0x43).Op(kSetVariable);
    // The text "count" stands where the number of arguments belongs, so the 3 below it is used. It
    // covers the receiver x and the arguments 5 and "y".
    script.Push({Str("y"), Int(5), Str("x")}).Op(kGetVariable).Push({Int(3), Str("count"), Str("f")});
    script.Op(kGetVariable).Push({Str("call")}).Op(kCallMethod).Op(kTrace);
    // A count of one takes no receiver: the one value left is the first argument.
    script.Push({Int(7), Int(1), Str("count"), Str("f")}).Op(kGetVariable).Push({Str("call")});
    script.Op(kCallMethod).Op(kPop).Push({Str("end")}).Op(kTrace).End();
    // Each call of f traces two lines. The first call's result is traced as well, while the
    // second's is popped, and the closing "end" shows that the script went on: six lines in all.
    EXPECT_EQ(RunScript(script), (Trace{"ex", "5y", "", "", "7", "end"}));
}

class Exceptions : public KivRuntimeTest {};

TEST_F(Exceptions, CatchGetsTheValueAndFinallyAlwaysRuns)
{
    ActionBuilder script;
    // The throw skips the rest of the try body, so "never" is not traced. The thrown text is bound
    // to e for the catch body, and the finally body runs after it.
    script.Try(
        [](ActionBuilder& t) {
            t.Push({Str("before")}).Op(kTrace);
            t.Push({Str("boom")}).Op(kThrow);
            t.Push({Str("never")}).Op(kTrace);
        },
        "e", [](ActionBuilder& c) { c.Push({Str("e")}).Op(kGetVariable).Op(kTrace); },
        [](ActionBuilder& f) { f.Push({Str("finally")}).Op(kTrace); });
    script.Push({Str("after")}).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"before", "boom", "finally", "after"}));
}

TEST_F(Exceptions, AnUncaughtThrowUnwindsCallsAndIsDiscardedAtTheEntry)
{
    ActionBuilder script;
    script.Function("f", {}, [](ActionBuilder& body) { body.Push({Str("inner")}).Op(kThrow); });
    // No catch body is given, so the exception from f runs the finally body and then goes on
    // outwards, past the trace of "unreached".
    script.Try(
        [](ActionBuilder& t) {
            t.Push({Int(0), Str("f")}).Op(kCallFunction).Op(kPop);
        },
        "", {}, [](ActionBuilder& f) { f.Push({Str("cleanup")}).Op(kTrace); });
    script.Push({Str("unreached")}).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), Trace{"cleanup"});
    // The entry drops the exception, so a later script does not start with one pending.
    EXPECT_EQ(kiv::KivInterpreter().PendingException(), nullptr);
}

}  // namespace
}  // namespace kiv_test
