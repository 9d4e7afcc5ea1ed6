/*
 * Compiles script tokens, one statement per call, into the action codes of a stack machine,
 * written straight to an ImageWriter. Statements are emitted while they are read, whereas an
 * expression is first parsed into a small tree and then walked, since its code often comes in
 * another order than its text. Bodies of functions and methods are skipped at first reading and
 * compiled later from the index of their "{". All steps share one token position, the list of open
 * loops and the class whose super(...) is allowed. Jumps go through labels whose distances are
 * filled in once the target is known. After the last statement the caller ends the block with
 * EndBlock.
 */
#include "content/movie/script.h"

#include "content/common/job.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

namespace content::movie {
namespace {

/// Action codes the compiler emits.
namespace op {
constexpr uint8_t kEnd = 0x00;
constexpr uint8_t kNextFrame = 0x04;
constexpr uint8_t kPrevFrame = 0x05;
constexpr uint8_t kPlay = 0x06;
constexpr uint8_t kStop = 0x07;
constexpr uint8_t kSubtract = 0x0B;
constexpr uint8_t kNot = 0x12;
constexpr uint8_t kPop = 0x17;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kSetVariable = 0x1D;
constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kThrow = 0x2A;
constexpr uint8_t kDeleteMember = 0x3A;
constexpr uint8_t kDefineLocal = 0x3C;
constexpr uint8_t kCallFunction = 0x3D;
constexpr uint8_t kReturn = 0x3E;
constexpr uint8_t kNew = 0x40;
constexpr uint8_t kDeclareLocal = 0x41;
constexpr uint8_t kMakeArray = 0x42;
constexpr uint8_t kMakeObject = 0x43;
constexpr uint8_t kTypeOf = 0x44;
constexpr uint8_t kDuplicate = 0x4C;
constexpr uint8_t kSwap = 0x4D;
constexpr uint8_t kGetMember = 0x4E;
constexpr uint8_t kSetMember = 0x4F;
constexpr uint8_t kIncrement = 0x50;
constexpr uint8_t kDecrement = 0x51;
constexpr uint8_t kCallMethod = 0x52;
constexpr uint8_t kNewMethod = 0x53;
constexpr uint8_t kEnumerateValue = 0x55;
constexpr uint8_t kStrictEquals = 0x66;
constexpr uint8_t kExtends = 0x69;
constexpr uint8_t kPushThis = 0x70;
constexpr uint8_t kPushUndefined = 0x75;
// The codes from here on are followed by aligned operand words; those above are written as a lone
// byte.
constexpr uint8_t kPush = 0x96;
constexpr uint8_t kJump = 0x99;
constexpr uint8_t kDefineFunction = 0x9B;
constexpr uint8_t kBranchIfTrue = 0x9D;
constexpr uint8_t kGotoFrameValue = 0x9F;
constexpr uint8_t kBranchIfFalse = 0xB8;
}  // namespace op

/// Marker words of a function record's constant-pool slots in file form.
constexpr uint32_t kPoolCountMark = 0x98765432;
constexpr uint32_t kPoolArrayMark = 0x12345678;
// Size of an operand word. Branch distances count from the end of their word, so this is added to
// the word's offset.
constexpr uint32_t kWordBytes = 4;

// One row of the operator table. Two codes serve operators made of two steps: "<=" runs the code
// of ">" and then 0x12, kNot, so 3 <= 3 is "not 3 > 3", which is true.
struct BinaryOperator {
    std::string_view text;
    int precedence;
    std::array<uint8_t, 2> codes;  ///< emitted in order after both operands; 0 is none
};

/// Binary operators by precedence, loosest first; && and || are handled apart, since they branch.
/// The instance test takes the value above the class, so its operands are swapped first. There is no unsigned shift:
/// the runtime's integers are signed, and it has no code for one.
constexpr std::array<BinaryOperator, 19> kBinaryOperators{{
    {"|", 3, {0x61, 0}},     {"^", 4, {0x62, 0}},     {"&", 5, {0x60, 0}},      {"==", 6, {0x49, 0}},
    {"!=", 6, {0x49, 0x12}}, {"===", 6, {0x66, 0}},   {"!==", 6, {0x66, 0x12}}, {"<", 7, {0x48, 0}},
    {">", 7, {0x67, 0}},     {"<=", 7, {0x67, 0x12}}, {">=", 7, {0x48, 0x12}},  {"instanceof", 7, {0x4D, 0x54}},
    {"<<", 8, {0x63, 0}},    {">>", 8, {0x64, 0}},    {"+", 9, {0x47, 0}},      {"-", 9, {0x0B, 0}},
    {"*", 10, {0x0C, 0}},    {"/", 10, {0x0D, 0}},    {"%", 10, {0x3F, 0}},
}};
// The table's rows start at precedence 3; 1 and 2 stay free for || and &&, so Binary can climb
// through all levels by adding 1.
constexpr int kLogicalOrPrecedence = 1;
constexpr int kLogicalAndPrecedence = 2;

/// Frame control written as calls: the code that stands for each, taking no argument.
struct FrameCall {
    // A bare call by one of these names is taken as frame control before any script function is
    // considered; a member call such as clip.stop() is not affected.
    std::string_view name;
    uint8_t code;
};
constexpr std::array<FrameCall, 4> kFrameCalls{{
    {"stop", op::kStop},
    {"play", op::kPlay},
    {"nextFrame", op::kNextFrame},
    {"prevFrame", op::kPrevFrame},
}};

// Store finds the operation of a compound operator by cutting off the "=" and looking the rest up
// in kBinaryOperators, and it emits only the first code of that row. A new entry therefore needs a
// row with a single code.
const std::set<std::string_view> kAssignOperators{"=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>="};
// Binary refuses these by name, so that the fault explains the reason instead of reporting an
// unexpected token.
const std::set<std::string_view> kRefusedOperators{">>>", ">>>="};
// Words that Name and Primary refuse as identifiers. After a "." in an ordinary member access they
// are allowed, since Postfix takes any name there.
const std::set<std::string_view> kReserved{"var",      "function", "class",  "extends",   "if",         "else",
                                           "while",    "do",       "for",    "in",        "return",     "break",
                                           "continue", "new",      "typeof", "delete",    "throw",      "this",
                                           "true",     "false",    "null",   "undefined", "instanceof", "super"};

// The shape of a node decides how its kids are read. Call and New keep the callee at kids[0] and
// arguments from kids[1] on, while SuperCall has arguments only, from kids[0] on.
enum class ExprKind {
    Literal,
    Name,
    This,
    Member,  ///< kids: object, name expression
    Call,    ///< kids: callee, arguments
    New,     ///< kids: callee, arguments
    Unary,
    Binary,
    Logical,
    Conditional,
    Array,
    Object,  ///< keys in `keys`, values in kids
    Function,
    Assign,  ///< kids: target, value; `text` is the operator
    Update,  ///< kids: target; `text` is "++" or "--"
    Delete,
    SuperCall,
};

// A parsed expression, which owns its operands. One struct serves every kind, so the fields in use
// depend on `kind`: `text` is a name or an operator, and `keys` holds the keys of an object or the
// parameter names of a function.
struct Expr {
    ExprKind kind = ExprKind::Literal;
    // Kept in the node because the token position has moved on by the time its code is emitted and
    // a fault has to name the line.
    size_t line = 0;
    std::string text;
    Value value;
    // Points into the constant table kBinaryOperators, so it needs no owner. It is set for Binary
    // nodes only.
    const BinaryOperator* binary = nullptr;
    std::vector<std::unique_ptr<Expr>> kids;
    std::vector<std::string> keys;
    /// Functions: the token of the body's "{".
    size_t body = 0;
};
using ExprPtr = std::unique_ptr<Expr>;

// A jump target. While `at` is -1 the target is unknown and `uses` collects the offsets of the
// words that wait for it. A label that was branched to must be bound in the end: its words hold 0
// until then, which would simply continue with the next action.
struct Label {
    int64_t at = -1;
    std::vector<uint32_t> uses;
};

// Where break and continue of an open loop go. The labels are locals of the method that emits the
// loop, so an entry must leave `loops` before that method returns; Body sees to that.
struct Loop {
    Label* breakLabel;
    Label* continueLabel;
    /// A for-in loop leaves its names on the stack: a break first drains them.
    bool enumerates;
};

}  // namespace

// The working state for a single statement. It is filled by an aggregate initializer in
// ScriptCompiler::Statement, so the order of these members must match the order there.
struct ScriptCompiler::Impl {
    const std::vector<Token>& tokens;
    ImageWriter& out;
    const std::filesystem::path& file;
    // Index of the next token to read. DefineFunction moves it to a body and back, and For rewinds
    // it once.
    size_t pos;
    // Open loops of the function being compiled, innermost last. A nested function starts with an
    // empty list.
    std::vector<Loop> loops;
    // 0 means code outside any function, where return is refused.
    int functionDepth = 0;
    /// The class whose constructor is being compiled, for super(...).
    std::string superClass;

    // ---- Tokens -------------------------------------------------------------------------------------------------
    [[nodiscard]] const Token& Peek(size_t ahead = 0) const { return tokens[std::min(pos + ahead, tokens.size() - 1)]; }
    // Only punctuation and names can match, so a text literal that contains "}" is never mistaken
    // for a closing brace.
    [[nodiscard]] bool Is(std::string_view text, size_t ahead = 0) const
    {
        const Token& token = Peek(ahead);
        return (token.kind == TokenKind::Punct || token.kind == TokenKind::Name) && token.text == text;
    }
    // Names the line of the token about to be read. Where the fault lies in something already
    // read, callers throw with a saved line instead.
    [[noreturn]] void Fail(const std::string& what) const { throw Error(file, Peek().line, what); }
    bool Accept(std::string_view text)
    {
        if (!Is(text))
            return false;
        ++pos;
        return true;
    }
    void Expect(std::string_view text)
    {
        if (!Accept(text))
            Fail("expected \"" + std::string(text) + "\" but found \"" + Peek().text + "\"");
    }
    // Reads an identifier that the script itself chooses, hence no reserved word; `what` goes into
    // the fault's text.
    std::string Name(std::string_view what)
    {
        const Token& token = Peek();
        if (token.kind != TokenKind::Name || kReserved.contains(token.text))
            Fail("expected " + std::string(what) + " but found \"" + token.text + "\"");
        ++pos;
        return token.text;
    }
    // Moves past a balanced block without compiling it. The position must be at "{": on another
    // token the depth stays 0 and the loop would end after a single step. For "{ a { b } }" the
    // depth runs 1, 2, 1, 0 and the position ends after the last brace.
    void SkipBraces()
    {
        int depth = 0;
        do {
            if (Peek().kind == TokenKind::End)
                Fail("a \"{\" is not closed");
            if (Is("{"))
                ++depth;
            else if (Is("}"))
                --depth;
            ++pos;
        } while (depth > 0);
    }

    // ---- Emission -----------------------------------------------------------------------------------------------
    void Op(uint8_t code) { out.Byte(code); }
    // Returns the offset of the operand word, which Branch needs to patch the distance in later.
    uint32_t OpWord(uint8_t code, uint32_t word)
    {
        out.Byte(code);
        out.Align();
        return out.Word(word);
    }
    // One push action for a list of values: their count, then an array of indices into the value
    // table. The array is handed over to the writer, and the values themselves are not part of the
    // action.
    void Push(const std::vector<movie::Value>& values)
    {
        out.Byte(op::kPush);
        out.Align();
        out.Word(static_cast<uint32_t>(values.size()));
        std::vector<ArrayWord> indices;
        for (const Value& value : values)
            indices.emplace_back(out.ValueIndex(value));
        out.ArrayWordAt(std::move(indices));
    }
    void PushText(const std::string& text) { Push({StringValue(text)}); }
    void PushNumber(double number) { Push({NumberValue(number)}); }
    // Emits a jump to a label that may be bound or not. The distance runs from the end of the
    // operand word: with the word at 100 and the target at 120 it is 120 - 104 = 16. A target at
    // 40 gives -64, stored as 0xFFFFFFC0.
    void Branch(uint8_t code, Label& label)
    {
        const uint32_t at = OpWord(code, 0);
        if (label.at >= 0)
            out.Patch(at, static_cast<uint32_t>(label.at - static_cast<int64_t>(at + kWordBytes)));
        else
            label.uses.push_back(at);
    }
    // Places the label at the current offset and completes the forward jumps that waited for it.
    // Later jumps to it are backward ones, which Branch resolves at once.
    void Bind(Label& label)
    {
        label.at = out.Here();
        for (const uint32_t at : label.uses)
            out.Patch(at, static_cast<uint32_t>(label.at - static_cast<int64_t>(at + kWordBytes)));
        label.uses.clear();
    }

    /// A function record with its body compiled from the "{" at token `body`.
    void DefineFunction(const std::string& name, const std::vector<std::string>& parameters, size_t body,
                        const std::string& superName = {})
    {
        out.Byte(op::kDefineFunction);
        out.Align();
        out.TextWord(name);
        out.Word(static_cast<uint32_t>(parameters.size()));
        std::vector<ArrayWord> names(parameters.begin(), parameters.end());
        out.ArrayWordAt(std::move(names));
        // The body's length is unknown here, so a 0 holds its place until the body has been
        // written.
        const uint32_t lengthAt = out.Word(0);
        out.Word(kPoolCountMark);
        out.Word(kPoolArrayMark);
        // The length counts from behind the two marker words, so it covers the body's actions
        // alone.
        const uint32_t start = out.Here();
        const size_t resume = pos;
        std::vector<Loop> outerLoops;
        // A break or continue inside the function must not reach a loop around it, and a return
        // must not drain names that lie on another function's stack, so the outer loops are set
        // aside and restored below.
        outerLoops.swap(loops);
        const std::string outerSuper = superClass;
        // Empty for all but the constructor of an extending class, so super(...) is also refused
        // in a function nested within such a constructor.
        superClass = superName;
        ++functionDepth;
        // Goes back, or stays, at the body's "{" to compile what the caller has skipped; `resume`
        // then returns behind it.
        pos = body;
        Expect("{");
        while (!Accept("}"))
            Statement();
        // Gives a function that reaches its end without a return statement the result undefined.
        // It is emitted in any case, even after a return.
        Op(op::kPushUndefined);
        Op(op::kReturn);
        --functionDepth;
        superClass = outerSuper;
        loops.swap(outerLoops);
        pos = resume;
        out.Patch(lengthAt, out.Here() - start);
    }

    // Reads "(", names and ")", and leaves the position on what should be the body's "{".
    std::vector<std::string> Parameters()
    {
        std::vector<std::string> parameters;
        Expect("(");
        if (!Accept(")")) {
            do
                parameters.push_back(Name("a parameter name"));
            while (Accept(","));
            Expect(")");
        }
        return parameters;
    }

    // ---- Expressions --------------------------------------------------------------------------------------------
    ExprPtr Make(ExprKind kind, size_t line)
    {
        auto expr = std::make_unique<Expr>();
        expr->kind = kind;
        expr->line = line;
        return expr;
    }

    ExprPtr Expression() { return Assignment(); }

    // Right-associative: the value is parsed by another call of this method. a = b = 1 therefore
    // becomes a tree of two assignments, which Emit then refuses, because the inner one would have
    // to yield a value.
    ExprPtr Assignment()
    {
        ExprPtr target = Conditional();
        if (Peek().kind == TokenKind::Punct && kAssignOperators.contains(Peek().text)) {
            if (target->kind != ExprKind::Name && target->kind != ExprKind::Member)
                Fail("only a variable or a member can be assigned");
            ExprPtr assign = Make(ExprKind::Assign, Peek().line);
            assign->text = Peek().text;
            ++pos;
            assign->kids.push_back(std::move(target));
            assign->kids.push_back(Assignment());
            return assign;
        }
        return target;
    }

    // Both branches are parsed as assignments, so a ? b : c ? d : e groups as a ? b : (c ? d : e).
    ExprPtr Conditional()
    {
        ExprPtr condition = Binary(kLogicalOrPrecedence);
        if (!Is("?"))
            return condition;
        ExprPtr choice = Make(ExprKind::Conditional, Peek().line);
        ++pos;
        choice->kids.push_back(std::move(condition));
        choice->kids.push_back(Assignment());
        Expect(":");
        choice->kids.push_back(Assignment());
        return choice;
    }

    // Finds the operator at the position if it belongs to this level, and null otherwise, which
    // ends the level in Binary. "instanceof" is the one operator that is spelled as a name.
    const BinaryOperator* BinaryAt(int precedence) const
    {
        const Token& token = Peek();
        if (token.kind != TokenKind::Punct && token.text != "instanceof")
            return nullptr;
        for (const BinaryOperator& binary : kBinaryOperators) {
            if (binary.text == token.text && binary.precedence == precedence)
                return &binary;
        }
        return nullptr;
    }

    // Precedence climbing: each level reads its operands from the next tighter one and loops over
    // its own operators, which makes them left-associative. For 8 - 3 - 2, level 9 reads 8, joins
    // 3 and then 2, giving (8 - 3) - 2 = 3. Reading the right operand at the same level would give
    // 8 - (3 - 2) = 7.
    ExprPtr Binary(int precedence)
    {
        // Relies on the table's last row having the tightest precedence, now 10; level 11 is a
        // unary expression.
        if (precedence > kBinaryOperators.back().precedence)
            return Unary();
        ExprPtr left = Binary(precedence + 1);
        for (;;) {
            const size_t line = Peek().line;
            if ((precedence == kLogicalOrPrecedence && Is("||")) || (precedence == kLogicalAndPrecedence && Is("&&"))) {
                ExprPtr logical = Make(ExprKind::Logical, line);
                logical->text = Peek().text;
                ++pos;
                logical->kids.push_back(std::move(left));
                logical->kids.push_back(Binary(precedence + 1));
                left = std::move(logical);
                continue;
            }
            // The tightest level comes here first after its operand, so ">>>=" is caught too,
            // before Assignment gets to see it.
            if (Peek().kind == TokenKind::Punct && kRefusedOperators.contains(Peek().text))
                Fail("'" + std::string(Peek().text) + "' is not in the language: numbers are signed, use '>>'");
            const BinaryOperator* binary = BinaryAt(precedence);
            if (!binary)
                return left;
            ++pos;
            ExprPtr node = Make(ExprKind::Binary, line);
            node->binary = binary;
            node->kids.push_back(std::move(left));
            node->kids.push_back(Binary(precedence + 1));
            left = std::move(node);
        }
    }

    // Prefix operators nest from right to left and bind looser than member access and calls: -a.b
    // negates a.b. Both forms of ++ and -- give the same node, since an update yields no value and
    // the difference could not show.
    ExprPtr Unary()
    {
        const size_t line = Peek().line;
        for (const std::string_view unary : {"!", "-", "+", "typeof"}) {
            if (Accept(unary)) {
                ExprPtr node = Make(ExprKind::Unary, line);
                node->text = unary;
                node->kids.push_back(Unary());
                return node;
            }
        }
        if (Accept("delete")) {
            ExprPtr node = Make(ExprKind::Delete, line);
            node->kids.push_back(Unary());
            // The check comes after the operand has been read, so it uses the saved line and not
            // the one Fail would take.
            if (node->kids[0]->kind != ExprKind::Member)
                throw Error(file, line, "delete takes a member");
            return node;
        }
        if (Is("++") || Is("--")) {
            ExprPtr node = Make(ExprKind::Update, line);
            node->text = Peek().text;
            ++pos;
            node->kids.push_back(Unary());
            return node;
        }
        ExprPtr operand = Postfix();
        if (Is("++") || Is("--")) {
            ExprPtr node = Make(ExprKind::Update, line);
            node->text = Peek().text;
            ++pos;
            node->kids.push_back(std::move(operand));
            return node;
        }
        return operand;
    }

    // Appends to the kids the node already has, so a callee must be stored before. Arguments are
    // read by Assignment, which stops at a comma.
    void Arguments(Expr& call)
    {
        Expect("(");
        if (Accept(")"))
            return;
        do
            call.kids.push_back(Assignment());
        while (Accept(","));
        Expect(")");
    }

    // Reads an operand and then the chain of accesses and calls behind it, each step wrapping the
    // tree so far: a.b(1)[0] is an index into the result of calling member b of a.
    ExprPtr Postfix()
    {
        ExprPtr expr;
        const size_t line = Peek().line;
        if (Accept("new")) {
            expr = Make(ExprKind::New, line);
            // The callee is read here and not by Postfix, which would take the parentheses for a
            // call. new a.b(1) thus gets the callee a.b and one argument, and a chain behind it,
            // as in new a.b(1).c, works on the new object.
            ExprPtr callee = Primary();
            while (Is(".")) {
                ++pos;
                ExprPtr member = Make(ExprKind::Member, line);
                member->kids.push_back(std::move(callee));
                ExprPtr key = Make(ExprKind::Literal, line);
                key->value = StringValue(Name("a member name"));
                member->kids.push_back(std::move(key));
                callee = std::move(member);
            }
            expr->kids.push_back(std::move(callee));
            // The parentheses may be missing; then there are no arguments.
            if (Is("("))
                Arguments(*expr);
        } else if (Is("super") && Is("(", 1)) {
            ++pos;
            // Decided while parsing, which works because a constructor's body is parsed inside
            // DefineFunction, with superClass set.
            if (superClass.empty())
                Fail("super(...) is only for the constructor of a class that extends another");
            expr = Make(ExprKind::SuperCall, line);
            Arguments(*expr);
        } else {
            expr = Primary();
        }
        for (;;) {
            const size_t at = Peek().line;
            if (Accept(".")) {
                ExprPtr member = Make(ExprKind::Member, at);
                member->kids.push_back(std::move(expr));
                ExprPtr key = Make(ExprKind::Literal, at);
                const Token& token = Peek();
                if (token.kind != TokenKind::Name)
                    Fail("expected a member name after \".\"");
                ++pos;
                key->value = StringValue(token.text);
                member->kids.push_back(std::move(key));
                expr = std::move(member);
            } else if (Accept("[")) {
                ExprPtr member = Make(ExprKind::Member, at);
                member->kids.push_back(std::move(expr));
                member->kids.push_back(Expression());
                Expect("]");
                expr = std::move(member);
            } else if (Is("(")) {
                ExprPtr call = Make(ExprKind::Call, at);
                call->kids.push_back(std::move(expr));
                Arguments(*call);
                expr = std::move(call);
            } else {
                return expr;
            }
        }
    }

    // `token` refers to the list and not to the position, so it still names the first token after
    // Accept has moved on; the test for "true" below depends on that.
    ExprPtr Primary()
    {
        const Token& token = Peek();
        ExprPtr expr = Make(ExprKind::Literal, token.line);
        if (token.kind == TokenKind::Number) {
            ++pos;
            expr->value = NumberValue(token.number);
            return expr;
        }
        if (token.kind == TokenKind::Text) {
            ++pos;
            expr->value = StringValue(token.text);
            return expr;
        }
        if (Accept("true") || Accept("false")) {
            expr->value = BooleanValue(token.text == "true");
            return expr;
        }
        // Both words give the same literal with the default Value, so the code makes no difference
        // between them.
        if (Accept("null") || Accept("undefined"))
            return expr;
        if (Accept("this")) {
            expr->kind = ExprKind::This;
            return expr;
        }
        if (Accept("(")) {
            ExprPtr inner = Expression();
            Expect(")");
            return inner;
        }
        if (Accept("[")) {
            expr->kind = ExprKind::Array;
            if (!Accept("]")) {
                do {
                    // Lets a list end with a comma: [1, 2,] has two elements. Objects below do the
                    // same.
                    if (Is("]"))
                        break;
                    expr->kids.push_back(Assignment());
                } while (Accept(","));
                Expect("]");
            }
            return expr;
        }
        if (Accept("{")) {
            expr->kind = ExprKind::Object;
            if (!Accept("}")) {
                do {
                    if (Is("}"))
                        break;
                    const Token& key = Peek();
                    if (key.kind != TokenKind::Name && key.kind != TokenKind::Text && key.kind != TokenKind::Number)
                        Fail("expected a key of the object");
                    ++pos;
                    expr->keys.push_back(key.text);
                    Expect(":");
                    expr->kids.push_back(Assignment());
                } while (Accept(","));
                Expect("}");
            }
            return expr;
        }
        if (Accept("function")) {
            expr->kind = ExprKind::Function;
            if (Peek().kind == TokenKind::Name && !Is("("))
                expr->text = Name("a function name");
            expr->keys = Parameters();
            // Only the place of the body is kept. Its statements are compiled when this node is
            // emitted, so faults inside it show up only then.
            expr->body = pos;
            if (!Is("{"))
                Fail("expected the function's body");
            SkipBraces();
            return expr;
        }
        if (token.kind == TokenKind::Name && !kReserved.contains(token.text)) {
            ++pos;
            expr->kind = ExprKind::Name;
            expr->text = token.text;
            return expr;
        }
        Fail("expected an expression but found \"" + token.text + "\"");
    }

    // ---- Expression code ----------------------------------------------------------------------------------------
    [[noreturn]] void FailAt(const Expr& expr, const std::string& what) const { throw Error(file, expr.line, what); }

    /// Pushes the name of a member access: a literal key, or the computed one.
    void MemberName(const Expr& member) { Emit(*member.kids[1]); }

    // Pushes the current value of a variable or member. Anything that is not a Name is read as a
    // Member with object and key in its kids, so callers have to make sure of the kind.
    void Load(const Expr& target)
    {
        if (target.kind == ExprKind::Name) {
            PushText(target.text);
            Op(op::kGetVariable);
        } else {
            Emit(*target.kids[0]);
            MemberName(target);
            Op(op::kGetMember);
        }
    }

    /// The code of an assignment or update, which leaves nothing on the stack.
    void Store(const Expr& expr)
    {
        // The target's name, or its object and key, goes below the value, in the order the set
        // actions take them. x += 2 becomes: push "x", push "x", get, push 2, add, set.
        const Expr& target = *expr.kids[0];
        if (target.kind == ExprKind::Name) {
            PushText(target.text);
        } else if (target.kind == ExprKind::Member) {
            Emit(*target.kids[0]);
            MemberName(target);
        } else {
            // Reached by updates such as 5++, as the parser checks the target only for
            // assignments.
            FailAt(expr, "only a variable or a member can be changed");
        }
        if (expr.kind == ExprKind::Update) {
            Load(target);
            Op(expr.text == "++" ? op::kIncrement : op::kDecrement);
        } else if (expr.text == "=") {
            Emit(*expr.kids[1]);
        } else {
            Load(target);
            Emit(*expr.kids[1]);
            // "<<=" becomes "<<". The search below ignores precedence, which is fine because each
            // text occurs once in the table.
            const std::string_view binary = std::string_view(expr.text).substr(0, expr.text.size() - 1);
            for (const BinaryOperator& candidate : kBinaryOperators) {
                if (candidate.text == binary)
                    Op(candidate.codes[0]);
            }
        }
        Op(target.kind == ExprKind::Name ? op::kSetVariable : op::kSetMember);
    }

    // Arguments go on the stack last to first, so that the first lies on top, and their count
    // follows. f(1, 2) pushes 2, 1 and the count 2. `first` is the index of the first argument
    // among the kids.
    void PushArguments(const Expr& call, size_t first)
    {
        for (size_t i = call.kids.size(); i > first; --i)
            Emit(*call.kids[i - 1]);
        PushNumber(static_cast<double>(call.kids.size() - first));
    }

    /// A call's code; true when it leaves a value (frame control leaves none).
    bool Call(const Expr& call)
    {
        const Expr& callee = *call.kids[0];
        const size_t argumentCount = call.kids.size() - 1;
        if (callee.kind == ExprKind::Name) {
            // These names are resolved while compiling, so a script function called "stop" cannot
            // be reached by a bare stop().
            for (const FrameCall& frameCall : kFrameCalls) {
                if (callee.text == frameCall.name) {
                    if (argumentCount != 0)
                        FailAt(call, callee.text + "() takes no argument");
                    Op(frameCall.code);
                    return false;
                }
            }
            if (callee.text == "trace") {
                if (argumentCount != 1)
                    FailAt(call, "trace() takes one argument");
                Emit(*call.kids[1]);
                Op(op::kTrace);
                return false;
            }
            if (callee.text == "gotoAndPlay" || callee.text == "gotoAndStop") {
                if (argumentCount != 1)
                    FailAt(call, callee.text + "() takes a frame number or label");
                const Expr& frame = *call.kids[1];
                // Frames count from 1 in scripts and from 0 in the timeline.
                if (frame.kind == ExprKind::Literal && frame.value.kind == ValueKind::Integer)
                    PushNumber(static_cast<int32_t>(frame.value.payload) - 1.0);
                else
                    Emit(frame);
                // The operand word chooses what happens at the new frame: 1 plays on, 0 stops.
                OpWord(op::kGotoFrameValue, callee.text == "gotoAndPlay" ? 1 : 0);
                return false;
            }
            PushArguments(call, 1);
            PushText(callee.text);
            Op(op::kCallFunction);
            return true;
        }
        // Not a plain name, so it is a method call: arguments, count, object and method name, in
        // this order.
        PushArguments(call, 1);
        if (callee.kind == ExprKind::Member) {
            Emit(*callee.kids[0]);
            MemberName(callee);
        } else {
            // The callee is itself a value, as in f()(). With undefined in place of a method name,
            // the action calls the object itself.
            Emit(callee);
            Push({UndefinedValue()});
        }
        Op(op::kCallMethod);
        return true;
    }

    /// Code that pushes the expression's value.
    void Emit(const Expr& expr)
    {
        // Every case that returns must leave exactly one more value on the stack than before.
        // Effect pops exactly one afterwards, and the codes of the operators count on their
        // operands lying there.
        switch (expr.kind) {
        case ExprKind::Literal:
            Push({expr.value});
            return;
        case ExprKind::Name:
        case ExprKind::Member:
            Load(expr);
            return;
        case ExprKind::This:
            Op(op::kPushThis);
            return;
        case ExprKind::Call:
            // Frame control and trace leave nothing, so undefined stands in where a value is
            // needed.
            if (!Call(expr))
                Op(op::kPushUndefined);
            return;
        case ExprKind::SuperCall:
            // The base constructor runs on this object: Base.call(this, arguments...).
            for (size_t i = expr.kids.size(); i > 0; --i)
                Emit(*expr.kids[i - 1]);
            // `this` is pushed last to become the first argument of "call", which is why the count
            // is one higher. super(a, b) pushes b, a, this and 3, then the base class and "call".
            Op(op::kPushThis);
            PushNumber(static_cast<double>(expr.kids.size() + 1));
            PushText(superClass);
            Op(op::kGetVariable);
            PushText("call");
            Op(op::kCallMethod);
            return;
        case ExprKind::New: {
            const Expr& callee = *expr.kids[0];
            PushArguments(expr, 1);
            if (callee.kind == ExprKind::Name) {
                PushText(callee.text);
                Op(op::kNew);
            } else if (callee.kind == ExprKind::Member) {
                Emit(*callee.kids[0]);
                MemberName(callee);
                Op(op::kNewMethod);
            } else {
                FailAt(expr, "new takes a class name");
            }
            return;
        }
        case ExprKind::Unary:
            if (expr.text == "-") {
                // Negation is written as 0 - x, so the 0 has to lie below the operand.
                PushNumber(0);
                Emit(*expr.kids[0]);
                Op(op::kSubtract);
            } else if (expr.text == "+") {
                Emit(*expr.kids[0]);
                Op(0x4A);
            } else {
                Emit(*expr.kids[0]);
                Op(expr.text == "!" ? op::kNot : op::kTypeOf);
            }
            return;
        case ExprKind::Binary:
            Emit(*expr.kids[0]);
            Emit(*expr.kids[1]);
            for (const uint8_t code : expr.binary->codes) {
                if (code != 0)
                    Op(code);
            }
            return;
        case ExprKind::Logical: {
            Label end;
            Emit(*expr.kids[0]);
            // The test uses up a copy, so the left value itself remains as the result if the jump
            // is taken. With 0 && f() the copy of 0 is turned into true, the jump skips f, and 0
            // is the result.
            Op(op::kDuplicate);
            if (expr.text == "&&")
                Op(op::kNot);
            Branch(op::kBranchIfTrue, end);
            // The left value did not decide, so it makes room for the right one; without this, two
            // values would remain.
            Op(op::kPop);
            Emit(*expr.kids[1]);
            Bind(end);
            return;
        }
        case ExprKind::Conditional: {
            Label otherwise;
            Label end;
            Emit(*expr.kids[0]);
            Branch(op::kBranchIfFalse, otherwise);
            Emit(*expr.kids[1]);
            // Jumps over the other branch, so that just one of the two values is pushed.
            Branch(op::kJump, end);
            Bind(otherwise);
            Emit(*expr.kids[2]);
            Bind(end);
            return;
        }
        case ExprKind::Array:
            // Elements are pushed last to first like arguments, so the first one lies on top
            // beneath the count.
            for (size_t i = expr.kids.size(); i > 0; --i)
                Emit(*expr.kids[i - 1]);
            PushNumber(static_cast<double>(expr.kids.size()));
            Op(op::kMakeArray);
            return;
        case ExprKind::Object:
            // Each key goes below its value, pair after pair in written order; the count is that
            // of the pairs, not of the values pushed.
            for (size_t i = 0; i < expr.kids.size(); ++i) {
                PushText(expr.keys[i]);
                Emit(*expr.kids[i]);
            }
            PushNumber(static_cast<double>(expr.kids.size()));
            Op(op::kMakeObject);
            return;
        case ExprKind::Function:
            // The name a function expression may carry is not passed on. The record leaves the
            // function as a value, unlike a declaration in Statement.
            DefineFunction("", expr.keys, expr.body);
            return;
        case ExprKind::Delete:
            Emit(*expr.kids[0]->kids[0]);
            MemberName(*expr.kids[0]);
            Op(op::kDeleteMember);
            return;
        case ExprKind::Assign:
        case ExprKind::Update:
            // Refusing this keeps Store free to leave nothing on the stack. It is also what turns
            // down if (a = b).
            FailAt(expr, "an assignment has no value here; write it as a statement of its own");
        }
    }

    /// Code for an expression whose value is not used.
    void Effect(const Expr& expr)
    {
        // Assignments must be caught here, since Emit refuses them and Store leaves nothing to
        // pop.
        if (expr.kind == ExprKind::Assign || expr.kind == ExprKind::Update) {
            Store(expr);
            return;
        }
        // Call has emitted its code by the time the result is tested. True leads on to the pop
        // below, and false means there is nothing to remove, so a pop would take a value that
        // belongs to something else.
        if (expr.kind == ExprKind::Call && !Call(expr))
            return;
        if (expr.kind != ExprKind::Call)
            Emit(expr);
        Op(op::kPop);
    }

    // ---- Statements ---------------------------------------------------------------------------------------------
    void Terminator()
    {
        // The last statement of a block may go without ";". The "}" is only looked at, since the
        // block around it has to consume it.
        if (!Accept(";") && !Is("}"))
            Fail("expected \";\" but found \"" + Peek().text + "\"");
    }

    // Reads the list behind "var" but not its ";", because For uses it too. The name is pushed
    // before the value is emitted, as the define action expects the value on top; a declaration
    // without a value takes the name alone.
    void Var()
    {
        do {
            const std::string name = Name("a variable name");
            PushText(name);
            if (Accept("=")) {
                Emit(*Assignment());
                Op(op::kDefineLocal);
            } else {
                Op(op::kDeclareLocal);
            }
        } while (Accept(","));
    }

    /// Pops the names of an enumeration down to and with its undefined marker.
    void DrainNames()
    {
        // Tests a copy of the top value against undefined. With the marker, "b" and "a" on the
        // stack, "a" on top, it drops "a", then "b", then finds the marker and drops it too.
        // Without a marker below, the loop would eat into values of the code around it.
        Label drain;
        Label done;
        Bind(drain);
        Op(op::kDuplicate);
        Op(op::kPushUndefined);
        Op(op::kStrictEquals);
        Branch(op::kBranchIfTrue, done);
        Op(op::kPop);
        Branch(op::kJump, drain);
        Bind(done);
        Op(op::kPop);
    }

    // Keeps the loop open exactly while its body is compiled, so conditions and steps are outside
    // its reach.
    void Body(Loop loop)
    {
        loops.push_back(loop);
        Statement();
        loops.pop_back();
    }

    void For()
    {
        Expect("(");
        // Remembered because "var" may be consumed before it is clear which form of loop this is;
        // the counting form reads it again.
        const size_t start = pos;
        const bool declares = Accept("var");
        // One name followed directly by "in" marks the loop over names; everything else is a
        // counting loop.
        if (Peek().kind == TokenKind::Name && Is("in", 1)) {
            const std::string name = Name("a variable name");
            Expect("in");
            Emit(*Expression());
            Expect(")");
            // Replaces the object by its names, with undefined beneath them as the end marker.
            // Each round takes one name off the top.
            Op(op::kEnumerateValue);
            Label next;
            Label drain;
            Label done;
            Bind(next);
            Op(op::kDuplicate);
            Op(op::kPushUndefined);
            Op(op::kStrictEquals);
            Branch(op::kBranchIfTrue, done);
            PushText(name);
            // The name's value is already on the stack, so the variable's name is pushed over it
            // and the two are swapped into the order the store needs.
            Op(op::kSwap);
            Op(declares ? op::kDefineLocal : op::kSetVariable);
            // Continue goes straight to the test, where the next name is already on top. Break
            // goes to the drain, since the names not yet visited are still on the stack.
            Body({&drain, &next, true});
            Branch(op::kJump, next);
            Bind(drain);
            DrainNames();
            Label end;
            Branch(op::kJump, end);
            // The regular end arrives here with just the marker left, so a single pop is enough.
            // The jump above keeps the break path away from it, as DrainNames has removed the
            // marker already.
            Bind(done);
            Op(op::kPop);
            Bind(end);
            return;
        }
        pos = start;
        if (Accept("var"))
            Var();
        else if (!Is(";"))
            Effect(*Expression());
        Expect(";");
        Label top;
        Label step;
        Label end;
        Bind(top);
        // Without a condition no exit test is emitted, and the loop runs until something in its
        // body leaves it.
        if (!Is(";")) {
            Emit(*Expression());
            Branch(op::kBranchIfFalse, end);
        }
        Expect(";");
        // The step stands before the body in the text but must run after it, so its tree is kept
        // and emitted behind the body.
        ExprPtr update;
        if (!Is(")"))
            update = Expression();
        Expect(")");
        Body({&end, &step, false});
        // Continue lands here and not at the top, so the step still runs.
        Bind(step);
        if (update)
            Effect(*update);
        Branch(op::kJump, top);
        Bind(end);
    }

    void Class()
    {
        // Taken now because the fault about a missing constructor is thrown after the whole class
        // has been read.
        const size_t line = Peek().line;
        const std::string name = Name("a class name");
        std::string base;
        if (Accept("extends"))
            base = Name("the name of the class it extends");
        Expect("{");
        struct Method {
            std::string name;
            std::vector<std::string> parameters;
            size_t body;
        };
        // Methods are collected first, since the constructor may stand anywhere in the class but
        // has to be emitted before them: they are attached to it through its name.
        std::vector<Method> methods;
        std::optional<Method> constructor;
        while (!Accept("}")) {
            // Braces evaluate their parts from left to right, so `pos` is read after the
            // parameters and points at the body's "{". A call with parentheses would not promise
            // that order.
            Method method{Name("a method name"), Parameters(), pos};
            if (!Is("{"))
                Fail("expected the method's body");
            SkipBraces();
            if (method.name == "constructor")
                constructor = method;
            else
                methods.push_back(method);
        }
        if (constructor) {
            DefineFunction(name, constructor->parameters, constructor->body, base);
        } else if (!base.empty()) {
            throw Error(file, line,
                        "the class " + name + " extends " + base + ", so it needs a constructor that calls super(...)");
        } else {
            // The function record of a class without a constructor, written out by hand: no
            // parameters, a body of length 0 and the two marker words. It has to keep the layout
            // that DefineFunction writes.
            out.Byte(op::kDefineFunction);
            out.Align();
            out.TextWord(name);
            out.Word(0);
            out.ArrayWordAt({});
            out.Word(0);
            out.Word(kPoolCountMark);
            out.Word(kPoolArrayMark);
        }
        // Must come before the methods: extending gives the class a new prototype, and methods set
        // earlier would stay behind on the old one.
        if (!base.empty()) {
            PushText(name);
            Op(op::kGetVariable);
            PushText(base);
            Op(op::kGetVariable);
            Op(op::kExtends);
        }
        for (const Method& method : methods) {
            PushText(name);
            Op(op::kGetVariable);
            PushText("prototype");
            Op(op::kGetMember);
            PushText(method.name);
            // The function comes to lie above the prototype and the method's name, as the set
            // action needs it, and that action clears all three, so the class leaves nothing on
            // the stack.
            DefineFunction("", method.parameters, method.body);
            Op(op::kSetMember);
        }
    }

    void Statement()
    {
        const size_t line = Peek().line;
        // Blocks read statements until they meet "}", so a script that ends too early is stopped
        // here with a clear fault.
        if (Peek().kind == TokenKind::End)
            Fail("the script ends inside a block");
        if (Accept(";"))
            return;
        // A "{" at the start of a statement is always a block, so an object literal cannot begin
        // one.
        if (Accept("{")) {
            while (!Accept("}"))
                Statement();
            return;
        }
        if (Accept("var")) {
            Var();
            Terminator();
            return;
        }
        // Only "function" with a name behind it is a declaration; otherwise it is an expression
        // for Effect. The record is emitted where the declaration stands, not moved to the front
        // of the script.
        if (Is("function") && Peek(1).kind == TokenKind::Name) {
            ++pos;
            const std::string name = Name("a function name");
            std::vector<std::string> parameters = Parameters();
            const size_t body = pos;
            if (!Is("{"))
                Fail("expected the function's body");
            SkipBraces();
            DefineFunction(name, parameters, body);
            return;
        }
        if (Accept("class")) {
            Class();
            return;
        }
        if (Accept("if")) {
            Expect("(");
            Emit(*Expression());
            Expect(")");
            Label otherwise;
            Branch(op::kBranchIfFalse, otherwise);
            Statement();
            if (Accept("else")) {
                Label end;
                // Must come before the label is bound, or the first branch would run on into the
                // else part.
                Branch(op::kJump, end);
                Bind(otherwise);
                Statement();
                Bind(end);
            } else {
                Bind(otherwise);
            }
            return;
        }
        if (Accept("while")) {
            Label top;
            Label end;
            Bind(top);
            Expect("(");
            Emit(*Expression());
            Expect(")");
            Branch(op::kBranchIfFalse, end);
            // Continue goes back to the condition, which is why `top` is bound ahead of it.
            Body({&end, &top, false});
            Branch(op::kJump, top);
            Bind(end);
            return;
        }
        if (Accept("do")) {
            Label top;
            Label test;
            Label end;
            Bind(top);
            // Here the condition comes after the body, so continue needs a label of its own for
            // it: jumping to `top` would skip the test.
            Body({&end, &test, false});
            Bind(test);
            Expect("while");
            Expect("(");
            Emit(*Expression());
            Expect(")");
            Branch(op::kBranchIfTrue, top);
            Bind(end);
            Terminator();
            return;
        }
        if (Accept("for")) {
            For();
            return;
        }
        if (Accept("return")) {
            if (functionDepth == 0)
                throw Error(file, line, "return outside a function");
            // Names a for-in has not visited yet lie on the stack under the result: they go first.
            for (const Loop& loop : loops) {
                if (loop.enumerates)
                    DrainNames();
            }
            if (Is(";") || Is("}"))
                Op(op::kPushUndefined);
            else
                Emit(*Expression());
            Op(op::kReturn);
            Terminator();
            return;
        }
        if (Accept("break") || Accept("continue")) {
            // Accept has already moved past the word, so it is looked up one token back.
            const bool isBreak = tokens[pos - 1].text == "break";
            if (loops.empty())
                throw Error(file, line, std::string(isBreak ? "break" : "continue") + " outside a loop");
            // Always the innermost loop. Leaving a loop inside a for-in keeps the outer names on
            // the stack, where the outer loop still needs them.
            Branch(op::kJump, isBreak ? *loops.back().breakLabel : *loops.back().continueLabel);
            Terminator();
            return;
        }
        if (Accept("throw")) {
            Emit(*Expression());
            Op(op::kThrow);
            Terminator();
            return;
        }
        Effect(*Expression());
        Terminator();
    }
};

ScriptCompiler::ScriptCompiler(const std::vector<Token>& tokens, ImageWriter& out, const std::filesystem::path& file)
    : tokens_(tokens), out_(out), file_(file)
{}

// Each call starts with no open loops, function depth 0 and no base class. `position` moves on
// only when the statement has compiled; after a fault it keeps its old value, though some code may
// have been written by then.
void ScriptCompiler::Statement(size_t& position)
{
    Impl impl{tokens_, out_, file_, position, {}, 0, {}};
    impl.Statement();
    position = impl.pos;
}

// Written apart from Statement, so that the code of any number of statements can follow one
// another before the end code.
void ScriptCompiler::EndBlock()
{
    out_.Byte(op::kEnd);
}

}  // namespace content::movie
