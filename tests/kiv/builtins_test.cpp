// The built-in classes run as action programs through the real loader and interpreter, each case checked against
// the stated results of its method.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <sstream>

#include "kiv/runtime/extension.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;

// Action codes handed to ActionBuilder::Op. As the helpers below rely on, operands are on the
// stack before their code, with the first argument of a call nearest the top.
constexpr uint8_t kSubtract = 0x0B;
constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kTypeOf = 0x44;
constexpr uint8_t kSetVariable = 0x1D;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kGetMember = 0x4E;
constexpr uint8_t kSetMember = 0x4F;
constexpr uint8_t kNew = 0x40;
constexpr uint8_t kCallMethod = 0x52;
constexpr uint8_t kReturn = 0x3E;
constexpr uint8_t kPop = 0x17;
constexpr uint8_t kStrictEquals = 0x66;

/// A value pushed for a call: a literal, or the value of a variable.
struct Arg {
    PushValue literal;
    // If a name is given here, PushArg reads that variable when the script runs and ignores the
    // literal.
    std::string variable;
};
// An argument known while the script is built.
Arg L(PushValue value)
{
    return {std::move(value), {}};
}
// An argument looked up while the script runs, needed for objects such as arrays that exist only
// once an earlier action has made them.
Arg V(std::string name)
{
    return {Undef(), std::move(name)};
}

void PushArg(ActionBuilder& b, const Arg& arg)
{
    if (arg.variable.empty())
        b.Push({arg.literal});
    else
        b.Push({Str(arg.variable)}).Op(kGetVariable);
}

/// receiver.method(args...), leaving the result on the stack.
void Call(ActionBuilder& b, const Arg& receiver, const std::string& method, const std::vector<Arg>& args)
{
    // The call takes its operands from the top down: method name, receiver, count, then the first
    // argument. For a.splice(1, 0) the pushes are therefore 0, 1, the count 2, a and "splice".
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        PushArg(b, *it);
    b.Push({Int(static_cast<int32_t>(args.size()))});
    PushArg(b, receiver);
    b.Push({Str(method)}).Op(kCallMethod);
}

/// name = new Class(args...)
void New(ActionBuilder& b, const std::string& name, const std::string& className, const std::vector<Arg>& args)
{
    // The variable's name goes under everything else and waits there while the object is made;
    // SetVariable then finds the name with the new object on top of it.
    b.Push({Str(name)});
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        PushArg(b, *it);
    b.Push({Int(static_cast<int32_t>(args.size())), Str(className)}).Op(kNew).Op(kSetVariable);
}

/// Traces receiver.member.
void TraceMember(ActionBuilder& b, const Arg& receiver, const std::string& member)
{
    PushArg(b, receiver);
    b.Push({Str(member)}).Op(kGetMember).Op(kTrace);
}

// One method call and the text it must trace. With typeOf set, the type of the result is traced
// instead: undefined prints as empty text here, so only its type tells it from a result that is an
// empty string.
struct CallCase {
    const char* what;
    Arg receiver;
    const char* method;
    std::vector<Arg> args;
    const char* expected;
    bool typeOf = false;
};

class Builtins : public KivRuntimeTest {
protected:
    void RunCases(const std::vector<CallCase>& cases)
    {
        // Each case is a script of its own with exactly one trace, so a failure names its case and
        // cannot shift the results of the others.
        for (const CallCase& c : cases) {
            ActionBuilder script;
            Call(script, c.receiver, c.method, c.args);
            if (c.typeOf)
                script.Op(kTypeOf);
            script.Op(kTrace).End();
            EXPECT_EQ(RunScript(script), Trace{c.expected}) << c.what;
        }
    }
};

TEST_F(Builtins, MathMethodsGiveTheStatedResults)
{
    const Arg math = V("Math");
    // Whole results print without decimals and others with six, so the texts also show how a
    // number is formatted. Rounding -0.4 must give "0", without a minus sign. A method with too
    // few arguments answers undefined, while arguments beyond those it needs change nothing.
    RunCases({
        {"round of -2.5 goes away from zero", math, "round", {L(Flt(-2.5f))}, "-3"},
        {"round of 2.5", math, "round", {L(Flt(2.5f))}, "3"},
        {"round of 0.4", math, "round", {L(Flt(0.4f))}, "0"},
        {"round of -0.4", math, "round", {L(Flt(-0.4f))}, "0"},
        {"abs of an integer", math, "abs", {L(Int(-5))}, "5"},
        {"abs of a float", math, "abs", {L(Flt(-5.5f))}, "5.500000"},
        {"abs of a text converts", math, "abs", {L(Str("-2.25"))}, "2.250000"},
        {"min with one argument", math, "min", {L(Int(1))}, "undefined", true},
        {"pow with one argument", math, "pow", {L(Int(2))}, "undefined", true},
        {"sin without argument", math, "sin", {}, "undefined", true},
        {"min picks the smaller", math, "min", {L(Int(4)), L(Flt(1.5f))}, "1.500000"},
        {"max picks the larger", math, "max", {L(Int(4)), L(Flt(1.5f))}, "4"},
        {"pow takes the base first", math, "pow", {L(Int(2)), L(Int(10))}, "1024"},
        {"atan2 takes y first", math, "atan2", {L(Int(1)), L(Int(0))}, "1.570796"},
        {"atan is atan2 over 1", math, "atan", {L(Int(1))}, "0.785398"},
        {"log is natural", math, "log", {L(Flt(2.7182817f))}, "1"},
        {"sqrt", math, "sqrt", {L(Int(2))}, "1.414214"},
        {"floor", math, "floor", {L(Flt(-1.5f))}, "-2"},
        {"ceil", math, "ceil", {L(Flt(1.25f))}, "2"},
        {"extra arguments are ignored", math, "cos", {L(Int(0)), L(Int(7))}, "1"},
    });
}

TEST_F(Builtins, DomainErrorsGiveNotANumber)
{
    // -2 lies outside the domain of all four: sqrt and log take no negative numbers, and acos and
    // asin take only -1 to 1.
    for (const char* method : {"sqrt", "log", "acos", "asin"}) {
        ActionBuilder script;
        Call(script, V("Math"), method, {L(Int(-2))});
        script.Op(kTrace).End();
        const Trace trace = RunScript(script);
        ASSERT_EQ(trace.size(), 1u) << method;
        // Looks for "nan" within the text because the C library may print a sign in front of it.
        EXPECT_NE(trace.front().find("nan"), std::string::npos) << method << " " << trace.front();
    }
}

TEST_F(Builtins, MathHasNoConstantsAndAnswersOneValuePerMethod)
{
    ActionBuilder script;
    // PI is not a member, so it traces as empty text. The two lookups of sin must give the very
    // same function value, which fails if a new one is made for each read. "Sin" is undefined
    // because member names are matched by case.
    TraceMember(script, V("Math"), "PI");
    script.Push({Str("Math")}).Op(kGetVariable).Push({Str("sin")}).Op(kGetMember);
    script.Push({Str("Math")}).Op(kGetVariable).Push({Str("sin")}).Op(kGetMember).Op(kStrictEquals).Op(kTrace);
    script.Push({Str("Math")}).Op(kGetVariable).Push({Str("Sin")}).Op(kGetMember).Op(kTypeOf).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"", "true", "undefined"}));
}

/// The generator as stated: seed 4357 ORed with 1, each further word the previous times 69069, standard MT19937.
std::vector<std::string> ExpectedRandomTexts(int count)
{
    // Builds the reference independently of the runtime. std::mt19937 seeds itself by a different
    // rule, so the 624 state words are written out as text and read into the generator instead of
    // passing it a seed.
    constexpr uint32_t kSeed = 4357;
    constexpr uint32_t kMultiplier = 69069;
    std::ostringstream state;
    // The seed is odd already, so the OR leaves 4357 as it is; it is written out to follow the
    // stated rule.
    uint32_t word = kSeed | 1;
    for (int i = 0; i < 624; ++i) {
        state << word << ' ';
        // Unsigned arithmetic wraps modulo 2 to the 32nd, which is the width of a state word. The
        // second word is 4357 * 69069 = 300933633; the product after that no longer fits and
        // wraps.
        word *= kMultiplier;
    }
    // In the text form that libstdc++ reads, the words are followed by the read position. 624
    // means that the block is used up, so the first draw generates a new block before it answers.
    state << 624;
    std::mt19937 generator;
    std::istringstream in(state.str());
    in >> generator;
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        // The scaling is done in float so that it rounds as a float result does. A draw close to 2
        // to the 32nd rounds up, so the value can be exactly 1.
        const float value = static_cast<float>(generator()) * (1.0f / 4294967296.0f);
        std::array<char, 32> text{};
        // Six decimals, the form in which the script traces a number that is not whole.
        std::snprintf(text.data(), text.size(), "%f", static_cast<double>(value));
        texts.emplace_back(text.data());
    }
    return texts;
}

TEST_F(Builtins, RandomFollowsTheStatedGeneratorFromEveryStart)
{
    ActionBuilder script;
    for (int i = 0; i < 3; ++i) {
        Call(script, V("Math"), "random", {});
        script.Op(kTrace);
    }
    script.End();
    const Trace expected = ExpectedRandomTexts(3);
    EXPECT_EQ(RunScript(script), expected);
    // Ends and starts the runtime within the test. The generator must begin at its seed again, so
    // the second script gives the same three numbers rather than the next three. The SetUp here
    // also leaves a live runtime for the TearDown that the framework runs afterwards.
    TearDown();
    SetUp();
    ActionBuilder again;
    for (int i = 0; i < 3; ++i) {
        Call(again, V("Math"), "random", {});
        again.Op(kTrace);
    }
    again.End();
    EXPECT_EQ(RunScript(again), expected);
}

TEST_F(Builtins, StringMethodsCountCodePoints)
{
    const Arg hello = L(Str("hello"));
    // The first letter takes two bytes but is one code point, 233. A method that counted bytes
    // would find x at index 2 instead of 1.
    const Arg accented = L(Str("\xC3\xA9x"));
    // Negative starts count from the end. substr(-7, 4) on five letters begins at -2 and ends at
    // 2, so only the part inside the text, "he", is left: the count is not moved along with the
    // start. substring puts its bounds in order, so (3, 1) gives "el", while slice with the same
    // bounds gives nothing.
    RunCases({
        {"charAt 1 of e-acute x", accented, "charAt", {L(Int(1))}, "x"},
        {"charCodeAt 0 of e-acute x", accented, "charCodeAt", {L(Int(0))}, "233"},
        {"charCodeAt answers a text", accented, "charCodeAt", {L(Int(0))}, "string", true},
        {"charAt past the end", hello, "charAt", {L(Int(5))}, "undefined", true},
        {"charAt before the start", hello, "charAt", {L(Int(-1))}, "undefined", true},
        {"slice from -3", hello, "slice", {L(Int(-3))}, "llo"},
        {"slice with an end before the start", hello, "slice", {L(Int(3)), L(Int(1))}, ""},
        {"substring swaps", hello, "substring", {L(Int(3)), L(Int(1))}, "el"},
        {"substr from -3 for 2", hello, "substr", {L(Int(-3)), L(Int(2))}, "ll"},
        {"substr from far before the start", hello, "substr", {L(Int(-7)), L(Int(4))}, "he"},
        {"substr without argument", hello, "substr", {}, "undefined", true},
        {"indexOf from past the end", hello, "indexOf", {L(Str("l")), L(Int(10))}, "-1"},
        {"indexOf counts code points", L(Str("\xC3\xA9\xC3\xA9lx")), "indexOf", {L(Str("l"))}, "2"},
        {"indexOf from a negative start", hello, "indexOf", {L(Str("l")), L(Int(-4))}, "2"},
        {"indexOf misses", hello, "indexOf", {L(Str("z"))}, "-1"},
        {"lastIndexOf is undefined", hello, "lastIndexOf", {L(Str("l"))}, "undefined", true},
        {"concat appends every argument", hello, "concat", {L(Int(1)), L(Str("-")), L(Bool(true))}, "hello1-true"},
        {"fromCharCode encodes UTF-8", V("String"), "fromCharCode", {L(Int(72)), L(Int(233))}, "H\xC3\xA9"},
        {"toUpperCase changes ASCII only", L(Str("ab\xC3\xA9")), "toUpperCase", {}, "AB\xC3\xA9"},
        {"toLowerCase", L(Str("HeLLo")), "toLowerCase", {}, "hello"},
    });
    ActionBuilder script;
    // length counts code points too, and it is matched by case, so "Length" below traces as empty
    // text.
    TraceMember(script, L(Str("\xC3\xA9x")), "length");
    TraceMember(script, L(Str("abc")), "Length");
    // A String object answers the methods of its text.
    script.Push({Str("boxed"), Str("\xC3\xA9tage"), Int(1), Str("String")}).Op(0x40).Op(0x1D);
    // The boxed text is six bytes long but has five code points. Its upper case leaves the
    // accented letter alone, since only ASCII letters change.
    TraceMember(script, V("boxed"), "length");
    Call(script, V("boxed"), "toUpperCase", {});
    script.Op(kTrace);
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"2", "", "5", "\xC3\xA9TAGE"}));
}

TEST_F(Builtins, SplitFollowsTheDelimiterAndLimit)
{
    struct SplitCase {
        const char* what;
        const char* text;
        std::vector<Arg> args;
        const char* joined;
        const char* length;
    };
    // The literal with the accented letter is broken in two because a hex escape takes every hex
    // digit that follows, and the c would be read as part of it. The length is checked as well as
    // the joined text, since "a,b" unsplit is one piece.
    const std::vector<SplitCase> cases{
        {"trailing delimiter gives an empty last piece", "a,b,", {L(Str(","))}, "a|b|", "3"},
        {"limit stops early", "a,b,c", {L(Str(",")), L(Int(2))}, "a|b", "2"},
        {"empty delimiter splits code points",
         "a\xC3\xA9"
         "c",
         {L(Str(""))},
         "a|\xC3\xA9|c",
         "3"},
        {"no argument keeps the receiver", "a,b", {}, "a,b", "1"},
        {"a longer delimiter", "1::2::3", {L(Str("::"))}, "1|2|3", "3"},
    };
    for (const SplitCase& c : cases) {
        ActionBuilder script;
        // The name is pushed before the call, so that the array split answers lands above it for
        // SetVariable.
        script.Push({Str("parts")});
        Call(script, L(Str(c.text)), "split", c.args);
        script.Op(kSetVariable);
        Call(script, V("parts"), "join", {L(Str("|"))});
        script.Op(kTrace);
        TraceMember(script, V("parts"), "length");
        script.End();
        EXPECT_EQ(RunScript(script), (Trace{c.joined, c.length})) << c.what;
    }
}

/// Builds `a` from the values, runs the body, then traces a.join("|") and a.length.
struct ArrayCase {
    const char* what;
    std::vector<Arg> elements;
    // Has to leave the stack as it found it, so it traces, stores or pops what its calls answer.
    // Its own traces come first in expected, before the joined elements and the length: push gives
    // "5", then "1|2|3|4|5" and "5".
    ActionBuilder::Body body;
    Trace expected;
};

TEST_F(Builtins, ArrayMethodsGiveTheStatedResults)
{
    auto traceCall = [](const char* method, std::vector<Arg> args) {
        // Captures by copy because the body runs later, when the case is built into a script, and
        // by then the parameters of traceCall are gone.
        return [method, args](ActionBuilder& b) {
            Call(b, V("a"), method, args);
            b.Op(kTrace);
        };
    };
    // For results that trace as empty text, or where only the kind of the result matters.
    auto typeOfCall = [](const char* method, std::vector<Arg> args) {
        return [method, args](ActionBuilder& b) {
            Call(b, V("a"), method, args);
            b.Op(kTypeOf).Op(kTrace);
        };
    };
    const std::vector<Arg> oneTwoThree{L(Int(1)), L(Int(2)), L(Int(3))};
    // The joined text after each call shows whether the method changed the array or only answered
    // a new one: reverse and splice change it, slice and concat do not. Starts before the array
    // are moved to 0, so splice(-10, 1) removes the first element, while splice(5, 0, "x") on
    // three elements first grows the array to five and ends with a length of six.
    const std::vector<ArrayCase> cases{
        {"push answers the new length",
         oneTwoThree,
         traceCall("push", {L(Int(4)), L(Int(5))}),
         {"5", "1|2|3|4|5", "5"}},
        {"pop answers the last", oneTwoThree, traceCall("pop", {}), {"3", "1|2", "2"}},
        {"pop on empty", {}, typeOfCall("pop", {}), {"undefined", "", "0"}},
        {"shift answers the first", oneTwoThree, traceCall("shift", {}), {"1", "2|3", "2"}},
        {"shift on empty", {}, typeOfCall("shift", {}), {"undefined", "", "0"}},
        {"unshift puts arguments in order",
         oneTwoThree,
         traceCall("unshift", {L(Int(8)), L(Int(9))}),
         {"5", "8|9|1|2|3", "5"}},
        {"reverse in place", oneTwoThree, typeOfCall("reverse", {}), {"object", "3|2|1", "3"}},
        {"join defaults to commas", oneTwoThree, traceCall("join", {}), {"1,2,3", "1|2|3", "3"}},
        {"toString joins", oneTwoThree, traceCall("toString", {}), {"1,2,3", "1|2|3", "3"}},
        {"splice answers the array itself",
         oneTwoThree,
         [](ActionBuilder& b) {
             // Compares identities, not contents: the result must be the very array a, not an
             // array of the removed elements.
             Call(b, V("a"), "splice", {L(Int(1)), L(Int(1))});
             b.Push({Str("a")}).Op(kGetVariable).Op(kStrictEquals).Op(kTrace);
         },
         {"true", "1|3", "2"}},
        {"splice inserts",
         oneTwoThree,
         [](ActionBuilder& b) {
             Call(b, V("a"), "splice", {L(Int(1)), L(Int(0)), L(Str("x")), L(Str("y"))});
             b.Op(kPop);
         },
         {"1|x|y|2|3", "5"}},
        {"splice with a start before the array",
         oneTwoThree,
         [](ActionBuilder& b) {
             Call(b, V("a"), "splice", {L(Int(-10)), L(Int(1))});
             b.Op(kPop);
         },
         {"2|3", "2"}},
        {"splice with a negative count removes nothing",
         oneTwoThree,
         [](ActionBuilder& b) {
             Call(b, V("a"), "splice", {L(Int(1)), L(Int(-4)), L(Str("z"))});
             b.Op(kPop);
         },
         {"1|z|2|3", "4"}},
        {"splice past the end leaves empty slots before what it inserts",
         oneTwoThree,
         [](ActionBuilder& b) {
             Call(b, V("a"), "splice", {L(Int(5)), L(Int(0)), L(Str("x"))});
             b.Op(kPop);
         },
         {"1|2|3|||x", "6"}},
        {"splice from a negative start",
         oneTwoThree,
         [](ActionBuilder& b) {
             // -1 is the last element, index 2 here. With no count given, everything from there to
             // the end is removed.
             Call(b, V("a"), "splice", {L(Int(-1))});
             b.Op(kPop);
         },
         {"1|2", "2"}},
        {"slice backwards is undefined",
         oneTwoThree,
         typeOfCall("slice", {L(Int(2)), L(Int(1))}),
         {"undefined", "1|2|3", "3"}},
        {"slice from -2",
         oneTwoThree,
         [](ActionBuilder& b) {
             b.Push({Str("s")});
             Call(b, V("a"), "slice", {L(Int(-2))});
             b.Op(kSetVariable);
             Call(b, V("s"), "join", {});
             b.Op(kTrace);
         },
         {"2,3", "1|2|3", "3"}},
        {"concat flattens arrays one level",
         oneTwoThree,
         [](ActionBuilder& b) {
             b.Push({Str("c")});
             // Passes one plain value and one array: 4 is appended as it is, and a contributes its
             // three elements instead of itself.
             Call(b, V("a"), "concat", {L(Int(4)), V("a")});
             b.Op(kSetVariable);
             Call(b, V("c"), "join", {});
             b.Op(kTrace);
         },
         {"1,2,3,4,1,2,3", "1|2|3", "3"}},
        {"sort without a function compares texts",
         {L(Int(3)), L(Int(20)), L(Int(100))},
         typeOfCall("sort", {}),
         {"undefined", "100|20|3", "3"}},
        {"sort compares unsigned bytes",
         {L(Str("\xC3\xA9")), L(Str("z")), L(Str("Z"))},
         typeOfCall("sort", {}),
         {"undefined", "Z|z|\xC3\xA9", "3"}},
    };
    for (const ArrayCase& c : cases) {
        ActionBuilder script;
        // The array is filled through push, whose answer, the new length, has to be popped each
        // time. A broken push therefore shows up in nearly all the cases.
        New(script, "a", "Array", {});
        for (const Arg& element : c.elements) {
            Call(script, V("a"), "push", {element});
            script.Op(kPop);
        }
        c.body(script);
        Call(script, V("a"), "join", {L(Str("|"))});
        script.Op(kTrace);
        TraceMember(script, V("a"), "length");
        script.End();
        EXPECT_EQ(RunScript(script), c.expected) << c.what;
    }
}

TEST_F(Builtins, ArrayElementsByName)
{
    ActionBuilder script;
    New(script, "a", "Array", {});
    // A text that reads as a number is an index. Writing element 5 of an empty array makes six
    // slots, of which the first five are empty and add only their separators.
    script.Push({Str("a")}).Op(kGetVariable).Push({Str("5"), Int(1)}).Op(kSetMember);
    Call(script, V("a"), "join", {L(Str("-"))});
    script.Op(kTrace);
    TraceMember(script, V("a"), "length");
    script.Push({Str("a")}).Op(kGetVariable).Push({Str("07"), Str("seven")}).Op(kSetMember);
    script.Push({Str("a")}).Op(kGetVariable).Push({Str("2x"), Str("two")}).Op(kSetMember);
    script.Push({Str("a")}).Op(kGetVariable).Push({Str("x"), Str("named")}).Op(kSetMember);
    // "07" was stored as element 7, which raises the length to 8. "2x" was stored as element 2,
    // and " 2" reads it back, so leading blanks and trailing letters are passed over. "x" has no
    // number to start with and becomes an ordinary member that leaves the length alone.
    TraceMember(script, V("a"), "7");
    TraceMember(script, V("a"), " 2");
    TraceMember(script, V("a"), "x");
    TraceMember(script, V("a"), "length");
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"-----1", "6", "seven", "two", "named", "8"}));
}

TEST_F(Builtins, EmptySlotsAddOnlySeparatorsWhileAStoredUndefinedPrintsInVersion7)
{
    // The movie version applies to the whole runtime and not to a single script, so the old value
    // is kept and put back at the end.
    const int32_t version = kiv::KivGetMovieVersion();
    kiv::KivSetMovieVersion(7);
    ActionBuilder script;
    // a[2] = 1 leaves 0 and 1 empty; a[3] = undefined stores a value; new Array(2) stores undefined in its last.
    New(script, "a", "Array", {});
    script.Push({Str("a")}).Op(kGetVariable).Push({Int(2), Int(1)}).Op(kSetMember);
    script.Push({Str("a")}).Op(kGetVariable).Push({Int(3), Undef()}).Op(kSetMember);
    Call(script, V("a"), "join", {L(Str("-"))});
    script.Op(kTrace);
    script.Push({Str("a")}).Op(kGetVariable).Op(kTrace);
    // Reading an empty slot still answers undefined and prints as such; it is only when joining
    // that the slot prints as nothing.
    TraceMember(script, V("a"), "0");
    New(script, "b", "Array", {L(Int(2))});
    Call(script, V("b"), "join", {});
    script.Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"--1-undefined", ",,1,undefined", "undefined", ",undefined"}));
    kiv::KivSetMovieVersion(version);
}

TEST_F(Builtins, SortWithAScriptFunction)
{
    // Builds and runs a whole sort with a script function as comparison. With an empty list the
    // function answers y - x, which sorts downwards; otherwise it answers the given constant for
    // each pair.
    auto sortWith = [&](const Trace& returned) {
        ActionBuilder script;
        script.Function("cmp", {"x", "y"}, [&](ActionBuilder& body) {
            if (returned.empty())
                body.Push({Str("y")}).Op(kGetVariable).Push({Str("x")}).Op(kGetVariable).Op(kSubtract);
            else
                body.Push({Int(std::stoi(returned.front()))});
            body.Op(kReturn);
        });
        New(script, "a", "Array", {});
        // 5 and 1 occur twice, so the checks below notice an element that is lost or copied over a
        // neighbour.
        for (int value : {5, 1, 4, 2, 3, 1, 5}) {
            Call(script, V("a"), "push", {L(Int(value))});
            script.Op(kPop);
        }
        Call(script, V("a"), "sort", {V("cmp")});
        script.Op(kPop);
        Call(script, V("a"), "join", {});
        script.Op(kTrace).End();
        return RunScript(script);
    };
    EXPECT_EQ(sortWith({}), Trace{"5,5,4,3,2,1,1"});
    // Inconsistent comparisons still end, and the array keeps exactly its elements.
    for (const char* constant : {"1", "-1", "0"}) {
        // A constant answer claims that each element comes after, before or level with each other
        // one. No order can be expected from that, so only the set of elements is checked: with
        // the commas removed, the sorted digits must be 1123455. This works because all the values
        // have one digit.
        const Trace trace = sortWith({constant});
        ASSERT_EQ(trace.size(), 1u) << constant;
        std::string digits = trace.front();
        std::erase(digits, ',');
        std::sort(digits.begin(), digits.end());
        EXPECT_EQ(digits, "1123455") << constant;
    }
}

TEST_F(Builtins, SortOnComparesTheNamedField)
{
    ActionBuilder script;
    New(script, "a", "Array", {});
    // The variable o is used again for each object; the array holds the objects themselves, so the
    // earlier ones stay as they were.
    for (const char* name : {"carl", "Ann", "bob"}) {
        New(script, "o", "Object", {});
        script.Push({Str("o")}).Op(kGetVariable).Push({Str("name"), Str(name)}).Op(kSetMember);
        Call(script, V("a"), "push", {V("o")});
        script.Op(kPop);
    }
    // sortOn reorders the array in place and answers undefined, so the order is read back element
    // by element.
    Call(script, V("a"), "sortOn", {L(Str("name"))});
    script.Op(kTypeOf).Op(kTrace);
    for (int i = 0; i < 3; ++i) {
        script.Push({Str("a")}).Op(kGetVariable).Push({Int(i)}).Op(kGetMember).Push({Str("name")}).Op(kGetMember);
        script.Op(kTrace);
    }
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"undefined", "Ann", "bob", "carl"}));
}

TEST_F(Builtins, ReorderingAnArrayKeepsItsEmptySlotsEmpty)
{
    // In version 7 the undefined value prints as "undefined", while an empty slot prints as nothing.
    kiv::KivSetMovieVersion(7);
    ActionBuilder script;
    // Makes an array from zero values on the stack. Storing element 2 then leaves slots 0 and 1
    // empty, and the array joins as ",,1".
    script.Push({Str("a"), Int(0)}).Op(0x42).Op(kSetVariable);
    script.Push({Str("a")}).Op(kGetVariable).Push({Str("2"), Int(1)}).Op(kSetMember);
    // After the reversal the two empty slots follow the 1, and after the shift only they are left,
    // joined by one comma. If moving a slot stored undefined in it, the first text would be
    // "1,undefined,undefined".
    Call(script, V("a"), "reverse", {});
    script.Op(kPop);
    Call(script, V("a"), "join", {});
    script.Op(kTrace);
    Call(script, V("a"), "shift", {});
    script.Op(kPop);
    Call(script, V("a"), "join", {});
    script.Op(kTrace).End();
    EXPECT_EQ(RunScript(script), (Trace{"1,,", ","}));
    kiv::KivSetMovieVersion(0);
}

TEST_F(Builtins, ErrorAnswersMessageNameAndToString)
{
    ActionBuilder script;
    New(script, "e", "Error", {L(Str("boom"))});
    TraceMember(script, V("e"), "message");
    TraceMember(script, V("e"), "name");
    // Without an argument the message reads "Error", the same as the name, while toString answers
    // empty text because no member has been set on the object.
    New(script, "f", "Error", {});
    TraceMember(script, V("f"), "message");
    TraceMember(script, V("f"), "name");
    Call(script, V("f"), "toString", {});
    script.Op(kTrace);
    // A message of any type is kept, here a number. toString then lists only code, as "code=7":
    // the message does not count among the members it prints.
    script.Push({Str("f")}).Op(kGetVariable).Push({Str("message"), Int(42)}).Op(kSetMember);
    script.Push({Str("f")}).Op(kGetVariable).Push({Str("code"), Int(7)}).Op(kSetMember);
    TraceMember(script, V("f"), "message");
    Call(script, V("f"), "toString", {});
    script.Op(kTrace);
    // The message is a field of the error: deleting it leaves it.
    script.Push({Str("f")}).Op(kGetVariable).Push({Str("message")}).Op(0x3A).Op(kPop);
    TraceMember(script, V("f"), "message");
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"boom", "Error", "Error", "Error", "", "42", "code=7", "42"}));
}

TEST_F(Builtins, TextFormatKeepsOnlyWhatWasGiven)
{
    ActionBuilder script;
    New(script, "f", "TextFormat", {});
    // Before anything is set, each member gives a pair of traces, empty text and "undefined",
    // which makes the first ten entries expected below.
    for (const char* member : {"size", "bold", "align", "color", "font"}) {
        TraceMember(script, V("f"), member);
        script.Push({Str("f")}).Op(kGetVariable).Push({Str(member)}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
    }
    // Assigns one member of f. What the format does with the value shows only when the member is
    // read back: the colour keeps its lower 24 bits, so 0x12345678 reads as 0x345678, or 3430008,
    // and "CENTER" is refused because alignments are matched by case.
    auto set = [&](const char* member, PushValue value) {
        script.Push({Str("f")}).Op(kGetVariable).Push({Str(member), value}).Op(kSetMember);
    };
    set("size", Int(14));
    set("bold", Str("true"));
    set("italic", Bool(false));
    set("underline", Int(1));
    set("align", Str("CENTER"));
    set("color", Int(0x12345678));
    set("font", Str("Sans"));
    set("url", Str("dropped"));
    for (const char* member : {"size", "bold", "italic", "align", "color", "font"})
        TraceMember(script, V("f"), member);
    // A number is not taken for underline, although bold accepted the text "true", and url is not
    // kept at all.
    script.Push({Str("f")}).Op(kGetVariable).Push({Str("underline")}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
    script.Push({Str("f")}).Op(kGetVariable).Push({Str("url")}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
    set("align", Str("center"));
    TraceMember(script, V("f"), "align");
    set("align", Str("none"));
    // An unknown alignment does not leave the earlier "center" in place: it unsets the member.
    script.Push({Str("f")}).Op(kGetVariable).Push({Str("align")}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"",          "undefined", "",          "undefined", "",       "undefined", "",
                                        "undefined", "",          "undefined", "14",        "true",   "false",     "",
                                        "3430008",   "Sans",      "undefined", "undefined", "center", "undefined"}));
}

// Ignores its parameters. Its text occurs nowhere in the script, so seeing it traced proves that
// the call reached this function.
kiv::KivValue* GameFunction(kiv::KivValue*, int32_t)
{
    return kiv::KivString::Create(std::string_view("from the game"));
}

TEST_F(Builtins, GameRegisteredNamesCannotBeReplacedThroughGlobal)
{
    kiv::KivNativeFunction* native = kiv::KivExtObject::CreateNewKivFunction(GameFunction);
    // Registers the function from the host's side, before the script runs and tries to write over
    // the name.
    kiv::KivGlobalExtensions()->Set(kiv::QvStringC("gameCall"), native);
    ActionBuilder script;
    script.Push({Str("_global")}).Op(kGetVariable).Push({Str("gameCall"), Int(5)}).Op(kSetMember);
    script.Push({Str("_global")}).Op(kGetVariable).Push({Str("other"), Int(6)}).Op(kSetMember);
    // The call still works after the assignment of 5, so the write to a registered name had no
    // effect. The name other is not registered and shows that ordinary writes through _global do
    // go through.
    Call(script, V("_global"), "gameCall", {});
    script.Op(kTrace);
    TraceMember(script, V("_global"), "other");
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"from the game", "6"}));
}

TEST_F(Builtins, RegisterClassIsAnExactMemberOfPlainObjects)
{
    ActionBuilder script;
    New(script, "o", "Object", {});
    // The type is traced because the member is a function; the same name in lower case must be
    // undefined.
    script.Push({Str("o")}).Op(kGetVariable).Push({Str("registerClass")}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
    script.Push({Str("o")}).Op(kGetVariable).Push({Str("registerclass")}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
    // Other kinds without members of their own answer it too: a Date and a prototype.
    New(script, "d", "Date", {});
    script.Push({Str("d")}).Op(kGetVariable).Push({Str("registerClass")}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
    // Reads the member from the prototype itself, so this answer does not come by way of the
    // object o.
    script.Push({Str("o")}).Op(kGetVariable).Push({Str("__proto__")}).Op(kGetMember);
    script.Push({Str("registerClass")}).Op(kGetMember).Op(kTypeOf).Op(kTrace);
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"function", "undefined", "function", "function"}));
}

}  // namespace
}  // namespace kiv_test
