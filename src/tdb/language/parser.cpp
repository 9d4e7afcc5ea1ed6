/*
 * Parses one statement by recursive descent into a ParsedStatement, without looking at any
 * database. Parse() builds a Parser, whose Statement() picks a rule by the leading keyword; the
 * rules read from one lexer and write to one shared output, and Statement() then insists that
 * nothing is left over. Literals are stored as values, but a placeholder is stored as the index of
 * its argument: the arguments' kinds steer the source form, while their values are not read here.
 * A rule that can't go on throws a Refusal, which Parse() turns into its outcome.
 */
#include "tdb/language/parser.h"

#include <string>

namespace tdb::language {

namespace {

using Kind = DbArg::Kind;
using Tok = DbTokenKind;

/// Which placeholders stand for a value, and how they are read.
bool IsValueMarker(Tok kind)
{
    // Relies on the order of DbTokenKind: placeholders 0 to 9 are values, while those for cursors,
    // indexes and codes start at 10.
    return kind >= Tok::ArgSigned8 && kind <= Tok::ArgBytes;
}

// This test and the next rely on the order of DbArg::Kind: value kinds run up to Value, and output
// kinds begin at OutNothing. A new kind has to be placed accordingly.
bool IsOutputKind(Kind kind)
{
    return kind >= Kind::OutNothing;
}

bool IsValueKind(Kind kind)
{
    return kind <= Kind::Value;
}

/// The placeholder that an argument of the source form stands for as a value.
Tok ValueMarker(Kind kind)
{
    switch (kind) {
    case Kind::Signed:
        return Tok::ArgSigned32;
    case Kind::Unsigned:
    case Kind::Code:
        return Tok::ArgUnsigned32;
    case Kind::Float:
        return Tok::ArgFloat;
    case Kind::Text:
        return Tok::ArgText;
    case Kind::Bytes:
        return Tok::ArgBytes;
    case Kind::Value:
        return Tok::ArgUnused;  // a DbValue brings its own type
    default:
        return Tok::Invalid;
    }
}

struct TotalRow {
    Tok keyword;
    TotalKind kind;
};

constexpr TotalRow kTotals[] = {
    {Tok::Count, TotalKind::Count},
    {Tok::Min, TotalKind::Min},
    {Tok::Max, TotalKind::Max},
    {Tok::Sum, TotalKind::Sum},
};

struct ArithmeticRow {
    Tok token;
    DbOp op;
};

constexpr ArithmeticRow kArithmetic[] = {
    {Tok::Plus, DbOp::Add},
    {Tok::Minus, DbOp::Subtract},
    {Tok::Star, DbOp::Multiply},
    {Tok::Slash, DbOp::Divide},
};

/// Thrown inside the parser only, so that each rule can stop at the first fault; Parse() turns it into a status.
struct Refusal {
    DbResult result;
    std::string message;
};

class Parser {
public:
    Parser(std::string_view text, DbTextForm form, DbArgs args, ParsedStatement& out)
        : lexer_(text, form), form_(form), args_(args), out_(out), text_(text)
    {}

    void Statement();

private:
    const DbToken& Current() const { return lexer_.Current(); }
    Tok Peek() const { return Current().kind; }
    bool Accept(Tok kind)
    {
        if (Peek() != kind)
            return false;
        lexer_.Advance();
        return true;
    }
    void Expect(Tok kind, std::string_view what)
    {
        if (!Accept(kind))
            Fail(std::string(what) + " expected");
    }
    [[noreturn]] void Fail(std::string_view what, DbResult result = DbResult::BadArgument) const
    {
        // A text that overflowed the scratch area reaches the rules as an Invalid token, and the
        // rule that meets it would complain of something else. The flag therefore outranks the
        // caller's message and result.
        if (lexer_.ScratchFull())
            result = DbResult::OutOfMemory;
        std::string message(lexer_.ScratchFull() ? "texts too long" : what);
        throw Refusal{result, message + " at offset " + std::to_string(lexer_.Offset())};
    }

    bool AtPlaceholder() const
    {
        return Peek() == Tok::Argument || (Peek() >= Tok::ArgSigned8 && Peek() <= Tok::ArgOperator);
    }
    /// The kind of the argument that the current `?` takes.
    Kind ArgumentKind() const
    {
        // This only looks: the argument is not consumed, so a rule can test its kind before
        // deciding what the "?" stands for.
        if (argument_ >= args_.size())
            Fail("more placeholders than arguments");
        return args_[argument_].kind;
    }
    // Arguments are handed out strictly in the order of these calls, so a rule has to call this in
    // the order of the text, as Term() does with left side, operator and right side. The marker
    // records the role of the argument; for a "?" the rule that takes it chooses that role.
    Source TakeArgument(Tok marker)
    {
        if (argument_ >= args_.size())
            Fail("more placeholders than arguments");
        lexer_.Advance();
        return {.from = Source::From::Argument, .marker = marker, .argument = argument_++};
    }

    Source Literal(DbValueType type, uint32_t bits)
    {
        return {.from = Source::From::Literal, .type = type, .bits = bits};
    }
    Source TextLiteral(std::string_view text);

    Source Code(bool indexId = false);
    Source OptionalCode();
    ColumnSource Column();
    bool AtColumn() const;
    Operand ValueOperand(bool rightSide);
    Source Output();

    void Select(bool inDeclaration);
    void ColumnList(bool withOutputs);
    void TotalList();
    void From();
    void OptionalWhere();
    void OptionalOrder();
    void Insert();
    void SetList();
    void Update();
    void Delete();
    void Create();
    void Declare();
    void Fetch();
    TableSource Target();

    int16_t Condition(bool join);
    int16_t Term(bool join);
    int16_t NewNode(CondNodeSource node);
    Source Operator();

    DbLexer lexer_;
    DbTextForm form_;
    DbArgs args_;
    ParsedStatement& out_;
    std::string_view text_;
    uint16_t argument_ = 0;
};

Source Parser::TextLiteral(std::string_view text)
{
    Source source = Literal(DbValueType::Text, 0);
    // An offset rather than a pointer, since the string may move as it grows. If "AB" and its
    // terminator come first, the next text starts at 3.
    source.textOffset = static_cast<uint16_t>(out_.texts.size());
    source.textLength = static_cast<uint16_t>(text.size());
    out_.texts.append(text);
    out_.texts.push_back('\0');
    return source;
}

Source Parser::Code(bool indexId)
{
    if (Peek() == Tok::Code) {
        const Source code = Literal(DbValueType::Unsigned, Current().value);
        lexer_.Advance();
        return code;
    }
    if (Peek() == Tok::ArgCode || (indexId && Peek() == Tok::ArgIndexId))
        return TakeArgument(Peek());
    if (Peek() == Tok::Argument && ArgumentKind() == Kind::Code)
        return TakeArgument(indexId ? Tok::ArgIndexId : Tok::ArgCode);
    Fail("a code expected");
}

// Used for the parts of a column name only. Tables, databases and indexes go through Code(), which
// refuses an unknown word in either form.
Source Parser::OptionalCode()
{
    if (Peek() == Tok::Identifier && form_ == DbTextForm::Engine) {
        // An unknown word of the engine's text names no code: the comparison it stands in becomes neutral.
        lexer_.Advance();
        return Literal(DbValueType::Unsigned, static_cast<uint32_t>(FourCc::None));
    }
    return Code();
}

bool Parser::AtColumn() const
{
    if (Peek() == Tok::Code || Peek() == Tok::ArgCode)
        return true;
    return Peek() == Tok::Argument && argument_ < args_.size() && args_[argument_].kind == Kind::Code;
}

ColumnSource Parser::Column()
{
    ColumnSource column;
    column.field = OptionalCode();
    // The first code counts as the field until a dot shows that it was the table: "ITEM.NAME"
    // moves ITEM to table and then reads NAME as the field.
    if (Accept(Tok::Dot)) {
        column.table = column.field;
        column.field = OptionalCode();
    }
    return column;
}

// Serves both sides of a comparison and the values of a set list. The side matters only for a "?"
// that holds a code: in "TGID = ?" it is a value, in "? = 5" a field, and in "TGID = ?.?" the
// look-ahead finds the dot and Column() takes both arguments.
Operand Parser::ValueOperand(bool rightSide)
{
    Operand operand;
    const DbToken token = Current();
    switch (token.kind) {
    case Tok::Integer:
        operand.value = Literal(DbValueType::Signed, token.value);
        lexer_.Advance();
        return operand;
    case Tok::Float:
        operand.value = Literal(DbValueType::Float, token.value);
        lexer_.Advance();
        return operand;
    case Tok::CodeValue:
        operand.value = Literal(DbValueType::Unsigned, token.value);
        lexer_.Advance();
        return operand;
    case Tok::Text:
        operand.value = TextLiteral(token.text);
        lexer_.Advance();
        return operand;
    case Tok::Identifier:
        if (form_ == DbTextForm::Engine) {
            lexer_.Advance();
            operand.kind = Operand::Kind::Neutral;
            return operand;
        }
        Fail("unknown word '" + std::string(token.text) + "'");
    default:
        break;
    }
    if (IsValueMarker(token.kind)) {
        operand.value = TakeArgument(token.kind);
        return operand;
    }
    if (token.kind == Tok::Argument) {
        const Kind kind = ArgumentKind();
        // A code is a field on the left of a comparison, a value on its right, and always a field before a dot.
        const bool field = kind == Kind::Code && (!rightSide || lexer_.Next().kind == Tok::Dot);
        if (!field) {
            if (!IsValueKind(kind))
                Fail("a value expected for this ?");
            operand.value = TakeArgument(ValueMarker(kind));
            return operand;
        }
    }
    if (AtColumn()) {
        operand.kind = Operand::Kind::Column;
        operand.column = Column();
        return operand;
    }
    Fail("a value or column expected");
}

Source Parser::Output()
{
    if (Peek() >= Tok::ArgSigned8 && Peek() <= Tok::ArgBytes)
        return TakeArgument(Peek());
    if (Peek() == Tok::Argument) {
        if (!IsOutputKind(ArgumentKind()))
            Fail("an output (a pointer or a span) expected after into");
        return TakeArgument(Tok::ArgUnused);
    }
    Fail("an output expected after into");
}

// Returns the node's index, by which parent nodes, joins and the where clause refer to it. The
// limit covers the whole statement, and And and Or nodes count too: n comparisons linked together
// need 2n - 1 nodes.
int16_t Parser::NewNode(CondNodeSource node)
{
    if (out_.nodes.size() >= kMaxConditionNodes)
        Fail("too many comparisons", DbResult::OutOfMemory);
    out_.nodes.push_back(std::move(node));
    return static_cast<int16_t>(out_.nodes.size() - 1);
}

Source Parser::Operator()
{
    const uint32_t number = ComparisonNumber(Peek());
    if (number != 0) {
        lexer_.Advance();
        // Written operators map onto DbOp by position: "<" has number 1 and gives DbOp::Less
        // itself, "=" has 3 and gives the operator two places further on.
        return Literal(DbValueType::Unsigned, static_cast<uint32_t>(DbOp::Less) - 1 + number);
    }
    if (Peek() == Tok::ArgOperator)
        return TakeArgument(Tok::ArgOperator);
    // The operator may itself be an argument: in "TGID ? ?" an integer chooses the comparison, and
    // the second "?" is the value.
    if (Peek() == Tok::Argument && (ArgumentKind() == Kind::Unsigned || ArgumentKind() == Kind::Signed))
        return TakeArgument(Tok::ArgOperator);
    Fail("a comparison operator expected");
}

int16_t Parser::Term(bool join)
{
    if (Accept(Tok::Open)) {
        const int16_t inner = Condition(join);
        Expect(Tok::Close, "')'");
        return inner;
    }
    if (Peek() == Tok::ArgCondition || (Peek() == Tok::Argument && ArgumentKind() == Kind::Condition)) {
        CondNodeSource node{.kind = CondNodeSource::Kind::Prebuilt};
        node.prebuilt = TakeArgument(Tok::ArgCondition);
        return NewNode(std::move(node));
    }
    CondNodeSource node;
    node.left = ValueOperand(false);
    node.op = Operator();
    node.right = ValueOperand(true);
    return NewNode(std::move(node));
}

// Children are stored before their parent, and the index returned is the root of the tree. For "a
// and b and c" the comparisons get 0, 1 and 2, the And over 1 and 2 gets 3, and the And over 0 and
// 3 gets 4.
int16_t Parser::Condition(bool join)
{
    const int16_t first = Term(join);
    CondNodeSource node;
    if (Accept(Tok::And))
        node.kind = CondNodeSource::Kind::And;
    else if (Accept(Tok::Or))
        node.kind = CondNodeSource::Kind::Or;
    else
        return first;
    // No precedence: the rest of the condition, whatever it holds, is the right side.
    node.first = first;
    // So "a and b or c" is read as a and (b or c); to group the first two, the text has to put
    // them in parentheses.
    node.second = Condition(join);
    return NewNode(std::move(node));
}

// The first table has no join kind or condition. A bare "join", without inner or left before it,
// ends the loop and is refused later as a leftover.
void Parser::From()
{
    Expect(Tok::From, "'from'");
    out_.tables.push_back(Target());
    for (;;) {
        DbJoinKind kind;
        if (Accept(Tok::Inner)) {
            kind = DbJoinKind::Inner;
        } else if (Accept(Tok::Left)) {
            Expect(Tok::Outer, "'outer'");
            kind = DbJoinKind::LeftOuter;
        } else {
            return;
        }
        Expect(Tok::Join, "'join'");
        if (out_.tables.size() >= kMaxTables)
            Fail("more than 10 tables", DbResult::TooManyTables);
        TableSource joined = Target();
        joined.kind = kind;
        Expect(Tok::On, "'on'");
        joined.on = Condition(true);
        out_.tables.push_back(joined);
    }
}

void Parser::OptionalWhere()
{
    if (Accept(Tok::Where))
        out_.where = Condition(false);
}

void Parser::OptionalOrder()
{
    if (!Accept(Tok::Order))
        return;
    Expect(Tok::By, "'by'");
    do {
        if (out_.order.size() >= kMaxOrderKeys)
            Fail("more than 7 order keys", DbResult::OutOfMemory);
        OrderSource key{.column = Column()};
        // Without a direction the key keeps the one that OrderSource starts with. A "?" is taken
        // as a direction only if its argument is an integer; otherwise it stays unread and the
        // statement is refused.
        if (Accept(Tok::Asc))
            key.direction = Literal(DbValueType::Unsigned, static_cast<uint32_t>(DbDirection::Ascending));
        else if (Accept(Tok::Desc))
            key.direction = Literal(DbValueType::Unsigned, static_cast<uint32_t>(DbDirection::Descending));
        else if (Peek() == Tok::ArgDirection)
            key.direction = TakeArgument(Tok::ArgDirection);
        else if (Peek() == Tok::Argument && (ArgumentKind() == Kind::Signed || ArgumentKind() == Kind::Unsigned))
            key.direction = TakeArgument(Tok::ArgDirection);
        out_.order.push_back(key);
    } while (Accept(Tok::And));
}

// With withOutputs false an "into" stays unread, and the caller's next Expect() refuses it.
void Parser::ColumnList(bool withOutputs)
{
    do {
        if (out_.entries.size() >= kMaxListEntries)
            Fail("too many columns", DbResult::OutOfMemory);
        ListEntry entry{.column = Column()};
        if (withOutputs && Accept(Tok::Into))
            entry.output = Output();
        out_.entries.push_back(entry);
    } while (Accept(Tok::And));
}

void Parser::TotalList()
{
    out_.kind = StatementKind::Totals;
    do {
        ListEntry entry;
        for (const TotalRow& row : kTotals) {
            if (Peek() == row.keyword)
                entry.total = row.kind;
        }
        if (entry.total == TotalKind::None)
            Fail("a total expected");
        lexer_.Advance();
        Expect(Tok::Open, "'('");
        // The star is tried for count only: "count(*)" becomes CountAll, while "sum(*)" goes on to
        // Column() and is refused there.
        if (entry.total == TotalKind::Count && Accept(Tok::Star))
            entry.total = TotalKind::CountAll;
        else
            entry.column = Column();
        Expect(Tok::Close, "')'");
        if (Accept(Tok::Into))
            entry.output = Output();
        out_.entries.push_back(entry);
    } while (Accept(Tok::And));
}

// As in Column(), a dot shifts the first code: "BASE.ITEM" reads BASE as the table and then moves
// it to database.
TableSource Parser::Target()
{
    TableSource target{.table = Code()};
    if (Accept(Tok::Dot)) {
        target.database = target.table;
        target.table = Code();
    }
    return target;
}

void Parser::Select(bool inDeclaration)
{
    Expect(Tok::Select, "'select'");
    if (Accept(Tok::Into)) {
        // Declare() overwrites kind once the select has been read, so it is selectInto that still
        // tells of a target afterwards.
        out_.selectInto = true;
        out_.kind = StatementKind::SelectInto;
        out_.target = Target();
        if (Accept(Tok::Star)) {
            out_.allColumns = true;
        } else {
            const bool parenthesised = Accept(Tok::Open);
            ColumnList(false);
            if (parenthesised)
                Expect(Tok::Close, "')'");
        }
    } else if (Peek() == Tok::Count || Peek() == Tok::Min || Peek() == Tok::Max || Peek() == Tok::Sum) {
        if (inDeclaration)
            Fail("a cursor can't be declared over totals");
        TotalList();
    } else if (Accept(Tok::Star)) {
        out_.allColumns = true;
    } else {
        ColumnList(true);
    }
    From();
    OptionalWhere();
    OptionalOrder();
}

// Each entry is a column, an equal sign and a value, with at most one arithmetic step after it: "F
// = A + 1 + 2" leaves the second plus unread.
void Parser::SetList()
{
    Expect(Tok::Set, "'set'");
    do {
        if (out_.entries.size() >= kMaxListEntries)
            Fail("too many columns", DbResult::OutOfMemory);
        ListEntry entry{.column = Column()};
        Expect(Tok::Equal, "'='");
        entry.value = ValueOperand(true);
        for (const ArithmeticRow& row : kArithmetic) {
            if (Peek() == row.token)
                entry.op = row.op;
        }
        // "F - 1" may come as F and the number -1.
        if (entry.op == DbOp::None && Peek() == Tok::Integer && Current().text.starts_with('-') &&
            entry.value.kind == Operand::Kind::Column) {
            // The literal already carries the sign, so the entry becomes F + (-1); Subtract would
            // apply the minus twice.
            entry.op = DbOp::Add;
            entry.second = ValueOperand(true);
        } else if (entry.op != DbOp::None) {
            lexer_.Advance();
            entry.second = ValueOperand(true);
        }
        out_.entries.push_back(entry);
    } while (Accept(Tok::And));
}

void Parser::Insert()
{
    Expect(Tok::Insert, "'insert'");
    Expect(Tok::Into, "'into'");
    out_.target = Target();
    if (Peek() == Tok::Set) {
        out_.kind = StatementKind::InsertSet;
        SetList();
        // An insert with a set list names no source table, so there is no row that a column or a
        // calculation could refer to.
        for (const ListEntry& entry : out_.entries) {
            if (entry.op != DbOp::None || entry.value.kind == Operand::Kind::Column)
                Fail("an insert takes values, not columns");
        }
        return;
    }
    if (Accept(Tok::Star)) {
        out_.kind = StatementKind::InsertAll;
        out_.allColumns = true;
    } else {
        out_.kind = StatementKind::InsertColumns;
        const bool parenthesised = Accept(Tok::Open);
        ColumnList(false);
        if (parenthesised)
            Expect(Tok::Close, "')'");
    }
    Expect(Tok::Select, "'select'");
    Expect(Tok::Star, "'*'");
    From();
    OptionalWhere();
}

void Parser::Update()
{
    out_.kind = StatementKind::Update;
    Expect(Tok::Update, "'update'");
    // One table, without joins or a database prefix; a leading "use" is the way to name the
    // database.
    out_.tables.push_back({.table = Code()});
    SetList();
    OptionalWhere();
}

void Parser::Delete()
{
    out_.kind = StatementKind::Delete;
    Expect(Tok::Delete, "'delete'");
    From();
    OptionalWhere();
}

// The index code stands before "unique", as in "create NAMX unique index on ITEM order by NAME".
// The statement has no column list of its own, so the order clause is the place to name key
// columns.
void Parser::Create()
{
    out_.kind = StatementKind::CreateIndex;
    Expect(Tok::Create, "'create'");
    out_.indexId = Code(true);
    out_.unique = Accept(Tok::Unique);
    Expect(Tok::Index, "'index'");
    Expect(Tok::On, "'on'");
    out_.tables.push_back({.table = Code()});
    OptionalWhere();
    OptionalOrder();
}

void Parser::Declare()
{
    Expect(Tok::Declare, "'declare'");
    if (Peek() == Tok::ArgCursor || (Peek() == Tok::Argument && ArgumentKind() == Kind::Cursor))
        out_.cursor = TakeArgument(Tok::ArgCursor);
    else
        Fail("a cursor handle expected");
    const bool fast = Accept(Tok::FastCursor);
    if (!fast)
        Expect(Tok::Cursor, "'cursor' or 'fastcursor'");
    Expect(Tok::For, "'for'");
    Select(true);
    // Set after Select(), which stores a kind of its own for a select into.
    out_.kind = fast ? StatementKind::FastCursor : StatementKind::Cursor;
}

void Parser::Fetch()
{
    out_.kind = StatementKind::Fetch;
    Expect(Tok::Fetch, "'fetch'");
    Expect(Tok::From, "'from'");
    if (Peek() == Tok::ArgCursor || (Peek() == Tok::Argument && ArgumentKind() == Kind::Cursor))
        out_.cursor = TakeArgument(Tok::ArgCursor);
    else
        Fail("a cursor handle expected");
    // The column list may be missing altogether; entries then stays empty.
    if (Peek() != Tok::End)
        ColumnList(true);
}

void Parser::Statement()
{
    if (Accept(Tok::Use))
        out_.database = Code();
    switch (Peek()) {
    case Tok::Select:
        Select(false);
        break;
    case Tok::Insert:
        Insert();
        break;
    case Tok::Fetch:
        Fetch();
        break;
    case Tok::Delete:
        Delete();
        break;
    case Tok::Update:
        Update();
        break;
    case Tok::Declare:
        Declare();
        break;
    case Tok::Create:
        Create();
        break;
    default:
        Fail("a statement must begin with select, insert, fetch, delete, update, declare or create");
    }
    // Each rule stops at the first token it has no use for, so this test is what catches trailing
    // text. The cut keeps the message short when an unclosed bracket has turned the rest of the
    // statement into one token.
    if (Peek() != Tok::End)
        Fail("unexpected '" + std::string(Current().text.substr(0, kMaxWordLength)) + "'");
    out_.arguments = argument_;
    // The engine form reports how many arguments it used and accepts extra ones; the source form
    // demands a full match. Too few arguments were already refused when a placeholder asked for
    // one.
    if (form_ == DbTextForm::Source && argument_ != args_.size())
        Fail("fewer placeholders than arguments");
}

}  // namespace

// The statement is cleared first and again on refusal, so when this returns the caller holds
// either a whole statement or an empty one. Only Refusal is caught; other exceptions, such as a
// failed allocation, pass through.
ParseOutcome Parse(std::string_view text, DbTextForm form, DbArgs args, ParsedStatement& statement)
{
    statement = {};
    try {
        Parser(text, form, args, statement).Statement();
    } catch (const Refusal& refusal) {
        statement = {};
        return {refusal.result, refusal.message};
    }
    return {};
}

}  // namespace tdb::language
