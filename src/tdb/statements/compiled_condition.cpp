/*
 * Compiles a condition tree into a flat array of nodes that refer to one another by index, and
 * tests rows against it. Compile runs Build, which calls Leaf for operands and Logical for and and
 * or, and folds away the parts that can't change the outcome; a root of kNone then holds for every
 * row. Holds and Test answer yes or no by short paths, while Eval gives the value of an
 * expression, and the two must agree. A column operand keeps its table's position, so the tables
 * and slots of a RowContext must stand in the order of the names given to Compile.
 */
#include "tdb/statements/compiled_condition.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace tdb::statements {

namespace {

constexpr uint32_t kTrue = 1;
constexpr int32_t kPercent = 100;
constexpr float kHalf = 0.5f;
constexpr float kHundredth = 0.01f;

// Rests on the order of OperandKind: what stands no later than Float is taken for a constant held
// in the operand itself.
bool IsPlain(OperandKind kind)
{
    return kind <= OperandKind::Float;
}

// Signed, Unsigned and Float must stay together in the enum.
bool IsNumber(OperandKind kind)
{
    return kind >= OperandKind::Signed && kind <= OperandKind::Float;
}

/// A number whose value word is 1: what and drops and what makes an or hold for every row.
bool ConstantTrue(const CompiledOperand& operand)
{
    // This looks at the bits, so the float 1.0 (0x3F800000) isn't folded; it stays as a node and
    // is still true for every row.
    return IsNumber(operand.kind) && operand.value == kTrue;
}

// Relies on the logical operators standing together, from And to Not.
bool IsLogical(DbOp op)
{
    return op >= DbOp::And && op <= DbOp::Not;
}

float AsFloat(const EvalValue& value)
{
    switch (value.kind) {
    case OperandKind::Float:
        return std::bit_cast<float>(value.bits);
    case OperandKind::Signed:
        return static_cast<float>(static_cast<int32_t>(value.bits));
    default:
        // A text or byte string carries 0 in its bits, so it gives 0.0 here.
        return static_cast<float>(value.bits);
    }
}

/// A number in the kind of the operand that it meets: integers and floats convert, signed and unsigned keep bits.
uint32_t Converted(const EvalValue& value, OperandKind kind)
{
    if (kind == OperandKind::Float && value.kind != OperandKind::Float)
        return std::bit_cast<uint32_t>(AsFloat(value));
    // A float goes through int32_t even when the operand is unsigned: 2.9 becomes 2, and -1.0
    // becomes 4294967295.
    if (kind != OperandKind::Float && value.kind == OperandKind::Float)
        return static_cast<uint32_t>(core::TruncateTo<int32_t>(std::bit_cast<float>(value.bits)));
    // A signed -1 that meets an unsigned number is therefore 4294967295.
    return value.bits;
}

// A text is true when its first character is not a zero, a number when any of its bits is set.
bool Truth(const EvalValue& value)
{
    if (value.kind == OperandKind::Text || value.kind == OperandKind::Bytes)
        return !value.bytes.empty() && value.bytes.front() != '\0';
    return value.bits != 0;
}

EvalValue Number(OperandKind kind, uint32_t bits)
{
    return {kind, bits, {}};
}

EvalValue Boolean(bool value)
{
    return Number(OperandKind::Unsigned, value ? 1u : 0u);
}

EvalValue FloatValue(float value)
{
    return Number(OperandKind::Float, std::bit_cast<uint32_t>(value));
}

/// -1, 0 or 1 for a against b, both of the left's kind.
int CompareNumbers(OperandKind kind, uint32_t a, uint32_t b)
{
    // Two comparisons are subtracted, not the numbers themselves, whose difference could overflow.
    if (kind == OperandKind::Signed) {
        const auto x = static_cast<int32_t>(a);
        const auto y = static_cast<int32_t>(b);
        return (x > y) - (x < y);
    }
    if (kind == OperandKind::Float) {
        const auto x = std::bit_cast<float>(a);
        const auto y = std::bit_cast<float>(b);
        return (x > y) - (x < y);
    }
    return (a > b) - (a < b);
}

// Orders byte strings by unsigned bytes, looking at no more than `limit` of each.
int CompareBytes(std::string_view a, std::string_view b, size_t limit)
{
    const size_t length = std::min({a.size(), b.size(), limit});
    // With nothing to compare, memcmp is left out, as an empty view may have a null pointer.
    const int order = length == 0 ? 0 : std::memcmp(a.data(), b.data(), length);
    if (order != 0)
        return order < 0 ? -1 : 1;
    // When the common part is equal, the shorter string comes first, but only within the limit:
    // with 3, \"ab\" comes before \"abc\", while \"abcd\" and \"abcx\" are equal.
    const size_t aLength = std::min(a.size(), limit);
    const size_t bLength = std::min(b.size(), limit);
    return (aLength > bLength) - (aLength < bLength);
}

bool ComparisonHolds(DbOp op, int order)
{
    switch (op) {
    case DbOp::Less:
        return order < 0;
    case DbOp::LessOrEqual:
        return order <= 0;
    case DbOp::Equal:
        return order == 0;
    case DbOp::Greater:
        return order > 0;
    case DbOp::GreaterOrEqual:
        return order >= 0;
    default:
        return order != 0;
    }
}

// The left side's kind decides how both are read. A number on the right of a text has no bytes and
// acts as an empty one; a text on the right of a number acts as 0. The limit matters only for
// texts and bytes.
EvalValue Compare(DbOp op, const EvalValue& a, const EvalValue& b, size_t limit)
{
    if (a.kind == OperandKind::Text)
        return Boolean(ComparisonHolds(op, DbCompareTexts(a.bytes, b.bytes, limit)));
    if (a.kind == OperandKind::Bytes)
        return Boolean(ComparisonHolds(op, CompareBytes(a.bytes, b.bytes, limit)));
    const uint32_t right = Converted(b, a.kind);
    // Equality of floats and unsigned numbers is equality of their bits.
    if ((op == DbOp::Equal || op == DbOp::NotEqual) && a.kind != OperandKind::Signed)
        return Boolean((a.bits == right) == (op == DbOp::Equal));
    return Boolean(ComparisonHolds(op, CompareNumbers(a.kind, a.bits, right)));
}

// Both ends belong to the range. The operand holds the upper bound in `value` and the lower in
// `second`, and the words are read by the kind of the tested value.
EvalValue Between(bool inside, const EvalValue& a, const CompiledOperand& range)
{
    const auto lower = static_cast<int32_t>(range.second);
    const auto upper = static_cast<int32_t>(range.value);
    bool holds;
    if (a.kind == OperandKind::Float) {
        const float x = AsFloat(a);
        holds = x >= static_cast<float>(lower) && x <= static_cast<float>(upper);
    } else if (a.kind == OperandKind::Signed) {
        const auto x = static_cast<int32_t>(a.bits);
        holds = x >= lower && x <= upper;
    } else {
        holds = a.bits >= range.second && a.bits <= range.value;
    }
    // One test serves both operators: for NotBetween `inside` is false, so the result is turned
    // round.
    return Boolean(holds == inside);
}

// The left side's kind decides the calculation, and the right side is converted to it first. With
// integers, 7 and 2 give 3 for Divide but 3.5 for Ratio, which comes out as a float.
EvalValue Arithmetic(DbOp op, const EvalValue& a, const EvalValue& b)
{
    // Texts and bytes have no arithmetic and give 0.
    if (!IsNumber(a.kind))
        return Number(OperandKind::Unsigned, 0);
    const OperandKind kind = a.kind;
    const uint32_t right = Converted(b, kind);
    if (kind == OperandKind::Float) {
        const float x = std::bit_cast<float>(a.bits);
        const float y = std::bit_cast<float>(right);
        switch (op) {
        case DbOp::Add:
            return FloatValue(x + y);
        case DbOp::Subtract:
            return FloatValue(x - y);
        case DbOp::Multiply:
            return FloatValue(x * y);
        case DbOp::Divide:
        case DbOp::Ratio:
            // Division by zero gives 0 here, not infinity, and the integer operators below follow
            // the same rule.
            return FloatValue(y == 0.0f ? 0.0f : x / y);
        case DbOp::PercentOf:
            // 200 and 15 give 30: 15 percent of 200.
            return FloatValue(x * y * kHundredth);
        case DbOp::Minimum:
            return FloatValue(y < x ? y : x);
        case DbOp::Maximum:
            return FloatValue(y > x ? y : x);
        case DbOp::Round:
            // Adding a half before cutting off the fraction turns 2.5 into 3. The result is a
            // signed integer, no longer a float.
            return Number(OperandKind::Signed, static_cast<uint32_t>(core::TruncateTo<int32_t>(x + kHalf)));
        case DbOp::SquareRoot:
            return FloatValue(x < 0.0f ? 0.0f : std::sqrt(x));
        case DbOp::Percentage:
            // The share of x in y as a whole number: 30 and 200 give 15.
            return Number(OperandKind::Unsigned,
                          y == 0.0f ? 0u : static_cast<uint32_t>(core::TruncateTo<int32_t>(x * kPercent / y)));
        default:
            return Number(OperandKind::Unsigned, 0);  // no bitwise operations on floats
        }
    }
    const bool isSigned = kind == OperandKind::Signed;
    // The calculation runs in 64 bits, so that steps in between may leave the 32-bit range: signed
    // 100000 and 50000 make 5000000000 for PercentOf before the division brings it to 50000000. It
    // also gives the lowest signed number divided by -1 a result to hold.
    const auto sx = static_cast<int64_t>(static_cast<int32_t>(a.bits));
    const auto sy = static_cast<int64_t>(static_cast<int32_t>(right));
    const int64_t x = isSigned ? sx : static_cast<int64_t>(a.bits);
    const int64_t y = isSigned ? sy : static_cast<int64_t>(right);
    // Only the low 32 bits are kept, so a result out of range wraps: 3 - 5 on unsigned numbers is
    // 4294967294.
    const auto result = [&](int64_t value) { return Number(kind, static_cast<uint32_t>(value)); };
    switch (op) {
    case DbOp::Add:
        return result(x + y);
    case DbOp::Subtract:
        return result(x - y);
    case DbOp::Multiply:
        return result(x * y);
    case DbOp::Divide:
        return result(y == 0 ? 0 : x / y);
    case DbOp::PercentOf:
        return result(x * y / kPercent);
    case DbOp::Minimum:
        return result(y < x ? y : x);
    case DbOp::Maximum:
        return result(y > x ? y : x);
    case DbOp::BitAnd:
        // Bitwise results are unsigned, whatever the sign of the left side.
        return Number(OperandKind::Unsigned, a.bits & right);
    case DbOp::BitOr:
        return Number(OperandKind::Unsigned, a.bits | right);
    case DbOp::BitXor:
        return Number(OperandKind::Unsigned, a.bits ^ right);
    case DbOp::BitNot:
        return Number(OperandKind::Unsigned, ~a.bits);
    case DbOp::Ratio:
        return FloatValue(y == 0 ? 0.0f : static_cast<float>(x) / static_cast<float>(y));
    case DbOp::Round:
        // An integer is already round and keeps its kind.
        return a;
    case DbOp::SquareRoot:
        return FloatValue(x < 0 ? 0.0f : std::sqrt(static_cast<float>(x)));
    case DbOp::Percentage:
        return Number(OperandKind::Unsigned, y == 0 ? 0u : static_cast<uint32_t>(x * kPercent / y));
    default:
        return Number(OperandKind::Unsigned, 0);
    }
}

// Eval settles and and or before it gets here, so it comes for Xor and Not. Truths are compared,
// not bits: 2 xor 1 is false, since both are true. Not looks at the left side alone.
EvalValue Logic(DbOp op, const EvalValue& a, const EvalValue& b)
{
    switch (op) {
    case DbOp::And:
        return Boolean(Truth(a) && Truth(b));
    case DbOp::Or:
        return Boolean(Truth(a) || Truth(b));
    case DbOp::Xor:
        return Boolean(Truth(a) != Truth(b));
    default:
        return Boolean(!Truth(a));
    }
}

}  // namespace

// The operator that keeps a comparison's meaning when its sides are swapped: 5 < x is x > 5.
// Operators without a direction stay as they are.
DbOp Mirror(DbOp op)
{
    switch (op) {
    case DbOp::Less:
        return DbOp::Greater;
    case DbOp::Greater:
        return DbOp::Less;
    case DbOp::LessOrEqual:
        return DbOp::GreaterOrEqual;
    case DbOp::GreaterOrEqual:
        return DbOp::LessOrEqual;
    default:
        return op;
    }
}

EvalValue ReadColumn(const DbTable& table, uint8_t column, uint16_t slot)
{
    const DbColumn& desc = table.columns[column];
    // Works because column types and operand kinds use the same numbers for the same types.
    const auto kind = static_cast<OperandKind>(desc.type);
    // A table that has no row in this combination reads as 0 or as an empty text, so a test such
    // as x = 0 holds for it.
    if (slot == kNoSlot)
        return {kind, 0, {}};
    const uint8_t* record = table.Record(slot);
    if (desc.IsFixed())
        return {kind, 0, DbFixedBytes(desc, record)};
    // Neither fixed bytes nor a number: there is nothing to read here, and Leaf refuses packed
    // columns before a condition gets this far.
    if (!desc.IsNumber())
        return {kind, 0, {}};
    return {kind, DbGetBits(record, desc.offset, desc.bits, kind == OperandKind::Signed), {}};
}

namespace {

// Bounds the memory that is held back: an array that comes when the list is full is freed with its
// condition.
constexpr size_t kSpareArrays = 16;

/// Node arrays given back by conditions that ended, with their memory. Made once and never destroyed: the conditions
/// of databases still open when the program exits end among the static destructors, after a list made later than
/// those databases would be gone, and still give their arrays back.
std::vector<std::vector<CompiledNode>>& SpareArrays()
{
    static auto* spare = new std::vector<std::vector<CompiledNode>>;
    return *spare;
}

}  // namespace

// Takes over the array given back last, for its memory only. It has to be empty, as Add hands out
// positions in it as node indexes, and the destructor clears it for that reason.
CompiledCondition::CompiledCondition()
{
    std::vector<std::vector<CompiledNode>>& spare = SpareArrays();
    if (!spare.empty()) {
        nodes_ = std::move(spare.back());
        spare.pop_back();
    }
}

CompiledCondition::~CompiledCondition()
{
    std::vector<std::vector<CompiledNode>>& spare = SpareArrays();
    // An array that never had memory isn't worth a place in the list.
    if (spare.size() < kSpareArrays && nodes_.capacity() > 0) {
        nodes_.clear();
        spare.push_back(std::move(nodes_));
    }
}

// Nodes are named by index because the array may move when it grows; a reference to a node doesn't
// outlast a call of Add. Operands are added before the node that uses them, so they have lower
// indexes.
int32_t CompiledCondition::Add(CompiledNode node)
{
    nodes_.push_back(node);
    return static_cast<int32_t>(nodes_.size() - 1);
}

// Joins two compiled roots. kNone holds for every row, so the other root alone says the same; two
// of them give kNone again.
int32_t CompiledCondition::And(int32_t a, int32_t b)
{
    if (a == kNone)
        return b;
    if (b == kNone)
        return a;
    CompiledNode node;
    node.op = DbOp::And;
    node.left = {.kind = OperandKind::SubCondition, .value = static_cast<uint32_t>(a)};
    node.right = {.kind = OperandKind::SubCondition, .value = static_cast<uint32_t>(b)};
    return Add(node);
}

// A neutral condition ends as kNone just like a true one, so a where that consists of one
// comparison without a field selects every row. `root` has a meaning only when the result is Ok;
// after NoSuchTable or NoSuchField the missing members tell the code that wasn't found.
DbResult CompiledCondition::Compile(const DbCond& condition, const TableNames& names, CompileOrigin origin,
                                    int32_t& root)
{
    Built built;
    const DbResult result = Build(condition.Node(), names, origin, built);
    root = built.fold == Fold::Node ? built.node : kNone;
    return result;
}

DbResult CompiledCondition::CompileExpression(const DbCond& expression, const TableNames& names, int32_t& root)
{
    Built built;
    DB_TRY(Build(expression.Node(), names, CompileOrigin::Statement, built));
    // An expression must have a value for each row, so one that was folded away can't be kNone.
    // The constant 1, for example, is folded as true by Build and gets back a node that gives 1.
    if (built.fold == Fold::Node) {
        root = built.node;
        return DbResult::Ok;
    }
    CompiledNode one;
    one.left = {.kind = OperandKind::Unsigned, .value = kTrue};
    root = Add(one);
    return DbResult::Ok;
}

// Turns one side of an operation into an operand. A column without a code is no failure: it sets
// `neutral`, and the caller decides what becomes of the operation.
DbResult CompiledCondition::Leaf(const DbCondNode& node, const TableNames& names, CompileOrigin origin,
                                 CompiledOperand& operand, bool& neutral)
{
    switch (node.kind) {
    case DbCondNode::Kind::Constant: {
        const DbValue& value = node.value;
        operand.kind = static_cast<OperandKind>(value.Type());
        // Texts and bytes are added to one common string and named by offset and length, which
        // stay right when that string grows and moves.
        if (value.Type() == DbValueType::Text || value.Type() == DbValueType::Bytes) {
            operand.value = static_cast<uint32_t>(texts_.size());
            operand.second = static_cast<uint32_t>(value.Text().size());
            texts_ += value.Text();
        } else {
            operand.value = value.Bits();
        }
        return DbResult::Ok;
    }
    case DbCondNode::Kind::Range:
        operand.kind = OperandKind::Range;
        // Upper bound in `value`, lower in `second`, as Between reads them.
        operand.value = node.value.Bits();
        operand.second = node.lower;
        return DbResult::Ok;
    case DbCondNode::Kind::Column: {
        if (node.column.code == FourCc::None) {
            neutral = true;
            return DbResult::Ok;
        }
        // Without a table name the column belongs to the first table, unless names are required.
        // With one, the first table of that code is taken, so a table that is listed twice is
        // reached at its earlier place.
        size_t position = 0;
        if (node.column.table != FourCc::None) {
            while (position < names.codes.size() && names.codes[position] != node.column.table)
                ++position;
            if (position == names.codes.size()) {
                missingTable = node.column.table;
                return DbResult::NoSuchTable;
            }
        } else if (names.requireNames) {
            // None tells that the name was left out, as against a name that wasn't found.
            missingTable = FourCc::None;
            return DbResult::NoSuchTable;
        }
        const DbTable& table = *names.tables[position];
        const uint8_t column = table.Find(node.column.code);
        if (column == kNoColumn) {
            missingTable = table.code;
            missingField = node.column.code;
            return DbResult::NoSuchField;
        }
        // ReadColumn can give only fixed bytes and numbers, so a packed column is refused here.
        if (table.columns[column].IsPacked())
            return DbResult::BadArgument;
        operand.kind = OperandKind::Column;
        operand.table = static_cast<uint8_t>(position);
        operand.column = column;
        return DbResult::Ok;
    }
    case DbCondNode::Kind::Operation: {
        // An operation inside an operand is refused for conditions from an image. And and or don't
        // pass through here, so a = 1 and b = 2 is accepted, while a + 1 = 2 is not.
        if (origin == CompileOrigin::Image)
            return DbResult::BadArgument;
        Built built;
        DB_TRY(Build(&node, names, origin, built));
        // A folded operand has no node to point to and becomes the constant 1. If it was neutral,
        // that is passed up, so that a comparison around it is neutral as well.
        if (built.fold != Fold::Node) {
            neutral = built.fold == Fold::Neutral;
            operand = {.kind = OperandKind::Unsigned, .value = kTrue};
            return DbResult::Ok;
        }
        // Both integer kinds are evaluated alike, but only SubCondition lets SideHolds, Direct and
        // NumberComparisons look into the node.
        const bool condition =
            IsComparison(node.op) || IsLogical(node.op) || node.op == DbOp::Between || node.op == DbOp::NotBetween;
        operand.kind = node.asFloat ? OperandKind::FloatExpression
                                    : (condition ? OperandKind::SubCondition : OperandKind::IntegerExpression);
        operand.value = static_cast<uint32_t>(built.node);
        return DbResult::Ok;
    }
    }
    return DbResult::BadArgument;
}

// Compiles both sides first and then decides which of them are needed. Nodes of a side that is
// dropped stay in the array, reached by nothing.
DbResult CompiledCondition::Logical(const DbCondNode& node, const TableNames& names, CompileOrigin origin, Built& out)
{
    Built a;
    Built b;
    DB_TRY(Build(node.left.Node(), names, origin, a));
    DB_TRY(Build(node.right.Node(), names, origin, b));
    const bool isAnd = node.op == DbOp::And;
    // Under and, a neutral or true side drops out; under or, a true side makes the whole true and a neutral side
    // (a comparison with no field) counts as false, so it drops out too.
    if (isAnd) {
        // Two neutral sides become true here, not neutral. Inside an or this makes a difference:
        // (neutral and neutral) or x = 5 holds for every row, while neutral or x = 5 is just x =
        // 5.
        if (a.fold != Fold::Node && b.fold != Fold::Node) {
            out.fold = Fold::True;
            return DbResult::Ok;
        }
        if (a.fold != Fold::Node || b.fold != Fold::Node) {
            out = a.fold == Fold::Node ? a : b;
            return DbResult::Ok;
        }
    } else {
        if (a.fold == Fold::True || b.fold == Fold::True) {
            out.fold = Fold::True;
            return DbResult::Ok;
        }
        // With both sides counting as false the or must hold for no row. It needs a node with the
        // value 0, since kNone would select them all.
        if (a.fold == Fold::Neutral && b.fold == Fold::Neutral) {
            CompiledNode never;
            never.left = {.kind = OperandKind::Unsigned, .value = 0};
            out = {Fold::Node, Add(never)};
            return DbResult::Ok;
        }
        if (a.fold == Fold::Neutral || b.fold == Fold::Neutral) {
            out = a.fold == Fold::Node ? a : b;
            return DbResult::Ok;
        }
    }
    CompiledNode compiled;
    compiled.op = node.op;
    compiled.left = {.kind = OperandKind::SubCondition, .value = static_cast<uint32_t>(a.node)};
    compiled.right = {.kind = OperandKind::SubCondition, .value = static_cast<uint32_t>(b.node)};
    out = {Fold::Node, Add(compiled)};
    return DbResult::Ok;
}

// Tells through `out` whether the node was compiled or folded to true or neutral. A missing node
// counts as true.
DbResult CompiledCondition::Build(const DbCondNode* node, const TableNames& names, CompileOrigin origin, Built& out)
{
    if (node == nullptr) {
        out.fold = Fold::True;
        return DbResult::Ok;
    }
    if (node->kind == DbCondNode::Kind::Operation && (node->op == DbOp::And || node->op == DbOp::Or))
        return Logical(*node, names, origin, out);

    CompiledNode compiled;
    bool neutral = false;
    if (node->kind != DbCondNode::Kind::Operation || node->op == DbOp::None) {
        // A node whose value is its operand.
        const DbCondNode& leaf = node->kind == DbCondNode::Kind::Operation ? *node->left.Node() : *node;
        if (node->kind == DbCondNode::Kind::Operation && node->left.IsEmpty()) {
            out.fold = Fold::True;
            return DbResult::Ok;
        }
        DB_TRY(Leaf(leaf, names, origin, compiled.left, neutral));
        if (neutral) {
            out.fold = Fold::Neutral;
            return DbResult::Ok;
        }
        if (ConstantTrue(compiled.left)) {
            out.fold = Fold::True;
            return DbResult::Ok;
        }
        // Any other constant stays, and is as true as its value: 0 holds for no row.
        out = {Fold::Node, Add(compiled)};
        return DbResult::Ok;
    }

    compiled.op = node->op;
    // A missing left side is the constant 1. A missing right side stays OperandKind::None, which
    // Eval reads as 0.
    if (node->left.IsEmpty())
        compiled.left = {.kind = OperandKind::Unsigned, .value = kTrue};
    else
        DB_TRY(Leaf(*node->left.Node(), names, origin, compiled.left, neutral));
    if (!node->right.IsEmpty())
        DB_TRY(Leaf(*node->right.Node(), names, origin, compiled.right, neutral));
    // Only comparisons and range tests can be neutral as a whole; what that means is left to the
    // and or or around them, or to Compile.
    if (neutral && (IsComparison(node->op) || node->op == DbOp::Between || node->op == DbOp::NotBetween)) {
        out.fold = Fold::Neutral;
        return DbResult::Ok;
    }
    CompiledOperand& left = compiled.left;
    CompiledOperand& right = compiled.right;
    // Puts the column on the left, where the short paths look for it. The sides and the operator
    // have to change together: 5 < x is stored as x > 5.
    if (right.kind == OperandKind::Column && IsPlain(left.kind) && (IsComparison(node->op) || IsLogical(node->op))) {
        std::swap(left, right);
        compiled.op = Mirror(compiled.op);
    }
    // Converts the constant to the column's kind once, as Compare would for each row: 2.9 against
    // a signed column is stored as 2. With both kinds equal, Test can compare the record's bits
    // without converting.
    if (left.kind == OperandKind::Column && IsPlain(right.kind) && IsComparison(compiled.op)) {
        const DbColumn& column = names.tables[left.table]->columns[left.column];
        const OperandKind columnKind = static_cast<OperandKind>(column.type);
        if (IsNumber(columnKind) && IsNumber(right.kind)) {
            const EvalValue literal = Number(right.kind, right.value);
            right.value = Converted(literal, columnKind);
            right.kind = columnKind;
            // No unsigned number is below 0, so the comparison holds for every row and needs no
            // node.
            if (columnKind == OperandKind::Unsigned && right.value == 0 && compiled.op == DbOp::GreaterOrEqual) {
                out.fold = Fold::True;
                return DbResult::Ok;
            }
        }
    }
    out = {Fold::Node, Add(compiled)};
    return DbResult::Ok;
}

// Lists the comparisons from left to right if the condition consists of nothing but number
// comparisons joined by and and or. On false the list may already hold some of them, so it is of
// use only after true.
bool CompiledCondition::NumberComparisons(int32_t root, std::vector<int32_t>& nodes) const
{
    if (root == kNone)
        return true;
    const CompiledNode& node = Node(root);
    if (node.op == DbOp::And || node.op == DbOp::Or) {
        return node.left.kind == OperandKind::SubCondition && node.right.kind == OperandKind::SubCondition &&
               NumberComparisons(static_cast<int32_t>(node.left.value), nodes) &&
               NumberComparisons(static_cast<int32_t>(node.right.value), nodes);
    }
    if (!IsComparison(node.op) || node.left.kind != OperandKind::Column || !IsNumber(node.right.kind))
        return false;
    nodes.push_back(root);
    return true;
}

std::optional<DirectTerm> CompiledCondition::DirectTermOf(int32_t index, uint8_t position, const DbTable& table) const
{
    const CompiledNode& node = Node(index);
    // The same test as the quick one in Test: a number column against a number of its own kind.
    if (!IsComparison(node.op) || node.left.kind != OperandKind::Column || node.left.table != position ||
        !IsNumber(node.right.kind) || node.right.kind == OperandKind::Float)
        return std::nullopt;
    const DbColumn& column = table.columns[node.left.column];
    if (static_cast<OperandKind>(column.type) != node.right.kind)
        return std::nullopt;
    return DirectTerm(node.op, node.right.kind == OperandKind::Signed, column.offset, column.bits, node.right.value);
}

// Handles one comparison or two joined by and or or, all on the table at `position`, which must be
// `table`. A deeper tree such as (a = 1 and b = 2) and c = 3 gives the default result, because its
// left side is no comparison. So does kNone, although it holds for every row.
DirectComparison CompiledCondition::Direct(int32_t root, uint8_t position, const DbTable& table) const
{
    DirectComparison direct;
    if (root == kNone)
        return direct;
    const CompiledNode& node = Node(root);
    // And and or test their sides as Test does: each side a comparison, the second only where the first does not
    // decide.
    if ((node.op == DbOp::And || node.op == DbOp::Or) && node.left.kind == OperandKind::SubCondition &&
        node.right.kind == OperandKind::SubCondition) {
        const std::optional<DirectTerm> first = DirectTermOf(static_cast<int32_t>(node.left.value), position, table);
        const std::optional<DirectTerm> second = DirectTermOf(static_cast<int32_t>(node.right.value), position, table);
        if (first && second)
            direct = {.usable = true, .join = node.op, .terms = {*first, *second}};
        return direct;
    }
    if (const std::optional<DirectTerm> term = DirectTermOf(root, position, table))
        direct = {.usable = true, .join = DbOp::None, .terms = {*term, DirectTerm{}}};
    return direct;
}

// Puts a new number into a compiled comparison, which saves compiling it again. The node must have
// a column on the left, as those from NumberComparisons do, and the tables must stand in the order
// used for the compile. On false the node is unchanged, and this value needs a compile of its own.
bool CompiledCondition::RebindNumber(int32_t node, const DbValue& value, std::span<DbTable* const> tables)
{
    CompiledNode& compiled = Node(node);
    CompiledOperand right{.kind = static_cast<OperandKind>(value.Type()), .value = value.Bits()};
    if (!IsNumber(right.kind))
        return false;
    const DbColumn& column = tables[compiled.left.table]->columns[compiled.left.column];
    const auto columnKind = static_cast<OperandKind>(column.type);
    // The same conversion as in Build, so that a rebound node can't be told from one compiled with
    // this value.
    if (IsNumber(columnKind)) {
        right.value = Converted(Number(right.kind, right.value), columnKind);
        right.kind = columnKind;
        // Build would fold this case and make no node at all, so it can't be expressed by changing
        // the number.
        if (columnKind == OperandKind::Unsigned && right.value == 0 && compiled.op == DbOp::GreaterOrEqual)
            return false;
    }
    compiled.right = right;
    return true;
}

EvalValue CompiledCondition::Operand(const CompiledOperand& operand, const RowContext& rows) const
{
    switch (operand.kind) {
    case OperandKind::Column:
        return ReadColumn(*rows.tables[operand.table], operand.column, rows.slots[operand.table]);
    case OperandKind::Text:
    case OperandKind::Bytes:
        return {operand.kind, 0, Text(operand)};
    case OperandKind::IntegerExpression:
    case OperandKind::SubCondition: {
        const EvalValue inner = Eval(static_cast<int32_t>(operand.value), rows);
        // The result is unsigned from here on: a signed -1 counts as 4294967295, and a float loses
        // its fraction.
        return Number(OperandKind::Unsigned, Converted(inner, OperandKind::Unsigned));
    }
    case OperandKind::FloatExpression: {
        const EvalValue inner = Eval(static_cast<int32_t>(operand.value), rows);
        return FloatValue(AsFloat(inner));
    }
    default:
        return Number(operand.kind, operand.value);
    }
}

// Gives the value of a node for one combination of rows, by recursion through its operands.
EvalValue CompiledCondition::Eval(int32_t root, const RowContext& rows) const
{
    if (root == kNone)
        return Boolean(true);
    const CompiledNode& node = Node(root);
    const DbOp op = node.op;
    if (op == DbOp::And || op == DbOp::Or) {
        // Both sides are conditions: the second is only looked at when it can change the outcome.
        const bool first = Truth(Operand(node.left, rows));
        // Stops when the first side decides: false under and (false != true), true under or (true
        // != false).
        if (first != (op == DbOp::And))
            return Boolean(first);
        return Boolean(Truth(Operand(node.right, rows)));
    }
    if (IsComparison(op) && node.left.kind == OperandKind::Column && IsNumber(node.right.kind)) {
        // The common case, a number column against a number of its own kind, without the general path.
        const EvalValue a = Operand(node.left, rows);
        if (a.kind == node.right.kind && a.kind != OperandKind::Float)
            return Boolean(ComparisonHolds(op, CompareNumbers(a.kind, a.bits, node.right.value)));
        return Compare(op, a, Number(node.right.kind, node.right.value), 0);
    }
    const EvalValue a = Operand(node.left, rows);
    if (op == DbOp::None)
        return a;
    // The range is passed as an operand because it has two bounds, and an EvalValue would carry
    // only one.
    if (op == DbOp::Between || op == DbOp::NotBetween)
        return Between(op == DbOp::Between, a, node.right);
    // Operators with one side, such as Not and BitNot, have no right operand and get a 0 that they
    // don't use.
    const EvalValue b =
        node.right.kind == OperandKind::None ? Number(OperandKind::Unsigned, 0) : Operand(node.right, rows);
    if (IsComparison(op)) {
        // Texts and byte strings compare over the left's length, or a shorter right column's.
        size_t limit = a.bytes.size() + 1;
        if (node.left.kind == OperandKind::Column)
            limit = rows.tables[node.left.table]->columns[node.left.column].Bytes();
        if (node.right.kind == OperandKind::Column)
            limit = std::min<size_t>(limit, rows.tables[node.right.table]->columns[node.right.column].Bytes());
        return Compare(op, a, b, limit);
    }
    if (IsLogical(op))
        return Logic(op, a, b);
    return Arithmetic(op, a, b);
}

// The entry for callers: Test needs a real node, so kNone is settled here.
bool CompiledCondition::Holds(int32_t root, const RowContext& rows) const
{
    return root == kNone || Test(root, rows);
}

// Gives the truth of Eval's result without making values for the common cases. A change to how
// Eval compares has to be made here too.
bool CompiledCondition::Test(int32_t index, const RowContext& rows) const
{
    const CompiledNode& node = Node(index);
    const DbOp op = node.op;
    if (op == DbOp::And || op == DbOp::Or) {
        const bool first = SideHolds(node.left, rows);
        if (first != (op == DbOp::And))
            return first;
        return SideHolds(node.right, rows);
    }
    // A number column against a number of its own kind, read straight from the record.
    if (IsComparison(op) && node.left.kind == OperandKind::Column && IsNumber(node.right.kind) &&
        node.right.kind != OperandKind::Float) {
        const DbTable& table = *rows.tables[node.left.table];
        const DbColumn& column = table.columns[node.left.column];
        if (static_cast<OperandKind>(column.type) == node.right.kind) {
            const uint16_t slot = rows.slots[node.left.table];
            const bool isSigned = node.right.kind == OperandKind::Signed;
            // Without a row the number is 0, as in ReadColumn.
            const uint32_t bits =
                slot == kNoSlot ? 0 : DbGetBits(table.Record(slot), column.offset, column.bits, isSigned);
            return ComparisonHolds(op, CompareNumbers(node.right.kind, bits, node.right.value));
        }
    }
    return Truth(Eval(index, rows));
}

bool CompiledCondition::SideHolds(const CompiledOperand& side, const RowContext& rows) const
{
    if (side.kind != OperandKind::SubCondition)
        return Truth(Operand(side, rows));
    // Comparisons, and and or give 0 or 1, whose truth is what the side's conversion keeps.
    const auto inner = static_cast<int32_t>(side.value);
    const DbOp op = Node(inner).op;
    if (op == DbOp::And || op == DbOp::Or || IsComparison(op))
        return Test(inner, rows);
    // The value is made an integer before its truth is taken, as Operand does. A constant 0.5 as a
    // side of and is therefore cut to 0 and counts as false.
    return Converted(Eval(inner, rows), OperandKind::Unsigned) != 0;
}

// Searches the node and the expressions under it. With kNoColumn any column of the table counts.
bool CompiledCondition::UsesColumn(int32_t root, uint8_t table, uint8_t column) const
{
    if (root == kNone)
        return false;
    const CompiledNode& node = Node(root);
    for (const CompiledOperand* operand : {&node.left, &node.right}) {
        if (operand->kind == OperandKind::Column && operand->table == table &&
            (column == kNoColumn || operand->column == column))
            return true;
        // Covers the kinds whose value is the index of another node; they must stay together in
        // the enum.
        if (operand->kind >= OperandKind::IntegerExpression && operand->kind <= OperandKind::FloatExpression &&
            UsesColumn(static_cast<int32_t>(operand->value), table, column))
            return true;
    }
    return false;
}

// Compares two conditions of this array by structure, with firstTable in the one standing for
// secondTable in the other. A column of any other table makes them differ, and so does a changed
// order: a = 1 and b = 2 is not the same as b = 2 and a = 1. False therefore doesn't prove that
// they select different rows.
bool CompiledCondition::Same(int32_t first, uint8_t firstTable, int32_t second, uint8_t secondTable) const
{
    if (first == kNone || second == kNone)
        return first == second;
    const CompiledNode& a = Node(first);
    const CompiledNode& b = Node(second);
    const auto sameOperand = [&](const CompiledOperand& x, const CompiledOperand& y) {
        if (x.kind != y.kind)
            return false;
        switch (x.kind) {
        case OperandKind::Column:
            return x.table == firstTable && y.table == secondTable && x.column == y.column;
        case OperandKind::Text:
        case OperandKind::Bytes:
            // Each literal has its own place in the common string, so contents are compared, not
            // offsets.
            return Text(x) == Text(y);
        case OperandKind::IntegerExpression:
        case OperandKind::SubCondition:
        case OperandKind::FloatExpression:
            return Same(static_cast<int32_t>(x.value), firstTable, static_cast<int32_t>(y.value), secondTable);
        case OperandKind::None:
            return true;
        default:
            // `second` matters for ranges, where it is the lower bound.
            return x.value == y.value && x.second == y.second;
        }
    };
    return a.op == b.op && sameOperand(a.left, b.left) && sameOperand(a.right, b.right);
}

// Constants belong to no table, so a condition without columns passes for each table.
bool CompiledCondition::OnlyTable(int32_t root, uint8_t table) const
{
    if (root == kNone)
        return true;
    const CompiledNode& node = Node(root);
    for (const CompiledOperand* operand : {&node.left, &node.right}) {
        if (operand->kind == OperandKind::Column && operand->table != table)
            return false;
        if (operand->kind >= OperandKind::IntegerExpression && operand->kind <= OperandKind::FloatExpression &&
            !OnlyTable(static_cast<int32_t>(operand->value), table))
            return false;
    }
    return true;
}

namespace {

/// An index's condition over its one table.
class CompiledFilter final : public DbRowFilter {
public:
    bool Matches(const DbTable& table, uint16_t slot) const override
    {
        // The condition was compiled with this table as its only one, at position 0, so one table
        // and one slot make up the whole row. The cast only fits the type that RowContext takes.
        DbTable* tables[] = {const_cast<DbTable*>(&table)};
        const uint16_t slots[] = {slot};
        return condition.Holds(root, {tables, slots});
    }

    // Columns are kept by their position, so Matches must be given a table with the same columns
    // as the one it was compiled for.
    CompiledCondition condition;
    int32_t root = CompiledCondition::kNone;
};

// Compiles an index's condition against its single table; a column that names another table gives
// NoSuchTable. `filter` is replaced only when the compile succeeded.
DbResult CompileFilter(const DbTable& table, const DbCond& condition, bool fromImage,
                       std::unique_ptr<DbRowFilter>& filter)
{
    auto compiled = std::make_unique<CompiledFilter>();
    const FourCc codes[] = {table.code};
    DbTable* tables[] = {const_cast<DbTable*>(&table)};
    DB_TRY(compiled->condition.Compile(condition, {codes, tables},
                                       fromImage ? CompileOrigin::Image : CompileOrigin::Statement, compiled->root));
    filter = std::move(compiled);
    return DbResult::Ok;
}

}  // namespace

// Hands CompileFilter over as a function pointer, through which conditions of indexes get
// compiled.
void InstallRowFilterCompiler()
{
    DbSetRowFilterCompiler(&CompileFilter);
}

}  // namespace tdb::statements
