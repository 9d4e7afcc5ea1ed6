// Conditions compiled against the tables of a statement, and their evaluation row by row.
//
// Compiling resolves every column to its table's position and its column, copies texts, puts a column on the left of
// a comparison with a value (mirroring the operator), folds constant and neutral sides of and and or away, and turns
// a signed literal compared with an unsigned column into an unsigned one. The result is a flat array of nodes; a
// node's operands are plain values, columns, ranges or other nodes of the same array.
#pragma once

#include "tdb/condition.h"
#include "tdb/internal/storage.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tdb::statements {

enum class OperandKind : uint8_t {
    Text = 0,
    Bytes = 1,
    Signed = 2,
    Unsigned = 3,
    Float = 4,
    Column = 6,
    Range = 7,
    IntegerExpression = 10,
    SubCondition = 11,
    FloatExpression = 12,
    None = 16,
};

struct CompiledOperand {
    OperandKind kind = OperandKind::None;
    uint8_t table = 0;    ///< a column's position in the join
    uint8_t column = 0;   ///< its position in the table
    uint32_t value = 0;   ///< a number's bits, a node's index, a range's upper bound, a text's offset in the texts
    uint32_t second = 0;  ///< a range's lower bound; a text's or byte string's length
};

struct CompiledNode {
    CompiledOperand left;
    CompiledOperand right;
    DbOp op = DbOp::None;
};

/// What evaluation gives: a number of a kind, or a text or byte string.
struct EvalValue {
    OperandKind kind = OperandKind::Unsigned;
    uint32_t bits = 0;
    std::string_view bytes;
};

/// The tables of a statement in join order, and the row of each that is current (kNoSlot: an outer join's missing
/// row, which reads as 0 or empty).
struct RowContext {
    std::span<DbTable* const> tables;
    std::span<const uint16_t> slots;
};

/// One comparison of a number column with a number of its own kind, tested straight from a record. The field's
/// place is worked out once, and the comparison becomes a range of keys in which signed numbers order as unsigned
/// ones do (the sign bit turned over), so that a row costs one load and two compares.
class DirectTerm {
public:
    DirectTerm() = default;
    DirectTerm(DbOp op, bool isSigned, uint32_t offset, uint32_t width, uint32_t value)
        : byte_(offset / kRecordWordBits * sizeof(uint32_t)), mask_(static_cast<uint32_t>(DbFieldMask(width))),
          flip_(isSigned ? 0x80000000U : 0), shift_(static_cast<uint8_t>(offset % kRecordWordBits)),
          extend_(static_cast<uint8_t>(isSigned && width < kRecordWordBits ? kRecordWordBits - width : 0)),
          wide_(offset % kRecordWordBits + width > kRecordWordBits)
    {
        const uint32_t key = value ^ flip_;
        // An empty range is low 1, high 0.
        switch (op) {
        case DbOp::Less:
            low_ = key == 0 ? 1 : 0;
            high_ = key == 0 ? 0 : key - 1;
            break;
        case DbOp::LessOrEqual:
            low_ = 0;
            high_ = key;
            break;
        case DbOp::Equal:
            low_ = key;
            high_ = key;
            break;
        case DbOp::Greater:
            low_ = key == UINT32_MAX ? 1 : key + 1;
            high_ = key == UINT32_MAX ? 0 : UINT32_MAX;
            break;
        case DbOp::GreaterOrEqual:
            low_ = key;
            high_ = UINT32_MAX;
            break;
        default:
            low_ = key;
            high_ = key;
            invert_ = true;
            break;
        }
    }

    [[nodiscard]] bool Holds(const uint8_t* record) const
    {
        const uint8_t* word = record + byte_;
        uint64_t bits = 0;
        if (wide_) {
            std::memcpy(&bits, word, sizeof bits);
        } else {
            uint32_t low = 0;
            std::memcpy(&low, word, sizeof low);
            bits = low;
        }
        auto field = static_cast<uint32_t>(bits >> shift_) & mask_;
        if (extend_ != 0)
            field = static_cast<uint32_t>(static_cast<int32_t>(field << extend_) >> extend_);
        const uint32_t key = field ^ flip_;
        return (key >= low_ && key <= high_) != invert_;
    }

private:
    uint32_t byte_ = 0;
    uint32_t mask_ = 0;
    uint32_t flip_ = 0;  ///< the sign bit of a signed field, turned over so that keys order as unsigned numbers
    uint32_t low_ = 1;   ///< an empty range until made
    uint32_t high_ = 0;
    uint8_t shift_ = 0;
    uint8_t extend_ = 0;   ///< the shift that carries a narrow signed field's sign bit to the top, or 0
    bool wide_ = false;    ///< the field runs into the next word
    bool invert_ = false;  ///< not equal: outside the range
};

/// A scan's condition that is one such comparison, or two of them joined by and or by or (a team's rows or the two
/// teams' of a match), tested straight from each record as the compiled condition would test it: the second term only
/// where the first does not decide.
struct DirectComparison {
    bool usable = false;
    DbOp join = DbOp::None;  ///< And or Or between the two terms; None: the first stands alone
    std::array<DirectTerm, 2> terms{};

    [[nodiscard]] bool Holds(const uint8_t* record) const
    {
        const bool first = terms[0].Holds(record);
        if (join == DbOp::None || first != (join == DbOp::And))
            return first;
        return terms[1].Holds(record);
    }

    /// The first live slot of the table, at `from` or after it, whose row passes; kNoSlot when none does.
    [[nodiscard]] uint16_t Find(const DbTable& table, uint32_t from) const
    {
        if (table.records == nullptr)
            return kNoSlot;
        switch (join) {
        case DbOp::None:
            return FindWhere(table, from, [first = terms[0]](const uint8_t* record) { return first.Holds(record); });
        case DbOp::And:
            return FindWhere(table, from, [this](const uint8_t* record) {
                return terms[0].Holds(record) && terms[1].Holds(record);
            });
        default:
            return FindWhere(table, from, [this](const uint8_t* record) {
                return terms[0].Holds(record) || terms[1].Holds(record);
            });
        }
    }

private:
    /// The terms are copies held by the test, which the loads from the records (bytes, that may alias anything) do
    /// not make the loop read again for every row.
    template <class Test>
    static uint16_t FindWhere(const DbTable& table, uint32_t from, Test test)
    {
        // The free-slot bit is read as IsFree reads it, from its word.
        const uint32_t freeByte = table.freeBit / kRecordWordBits * sizeof(uint32_t);
        const uint32_t freeMask = 1U << (table.freeBit % kRecordWordBits);
        const size_t width = table.width;
        const uint8_t* record = table.records + from * width;
        for (uint32_t slot = from; slot < table.inUse; ++slot, record += width) {
            uint32_t word = 0;
            std::memcpy(&word, record + freeByte, sizeof word);
            if ((word & freeMask) == 0 && test(record))
                return static_cast<uint16_t>(slot);
        }
        return kNoSlot;
    }
};

/// The tables that a column may name: codes in join order. An unnamed table means the first one.
struct TableNames {
    std::span<const FourCc> codes;
    std::span<DbTable* const> tables;
    bool requireNames = false;  ///< join conditions must name the table of each column
};

enum class CompileOrigin : uint8_t { Statement, Image };

/// A compiled tree. Trees of one statement may share one array: each has its own root.
class CompiledCondition {
public:
    static constexpr int32_t kNone = -1;

    /// Node arrays are kept for reuse, so that a statement allocates none once the program runs.
    CompiledCondition();
    CompiledCondition(const CompiledCondition& other) = default;
    CompiledCondition& operator=(const CompiledCondition& other) = default;
    ~CompiledCondition();

    /// Compiles a condition and gives its root (kNone: none, it holds for every row).
    [[nodiscard]] DbResult Compile(const DbCond& condition, const TableNames& names, CompileOrigin origin,
                                   int32_t& root);
    /// Compiles an expression whose value is wanted, not only its truth: it always has a root, and what folds
    /// away as true there (a constant 1, an and of such) gives the value 1.
    [[nodiscard]] DbResult CompileExpression(const DbCond& expression, const TableNames& names, int32_t& root);
    /// A new node `a and b`, for merging trees; either may be kNone.
    [[nodiscard]] int32_t And(int32_t a, int32_t b);
    [[nodiscard]] EvalValue Eval(int32_t root, const RowContext& rows) const;
    [[nodiscard]] bool Holds(int32_t root, const RowContext& rows) const;
    [[nodiscard]] bool UsesColumn(int32_t root, uint8_t table, uint8_t column) const;
    /// Whether two trees of this array test the same thing node for node, the first reading only the table at
    /// `firstTable` where the second reads the one at `secondTable`.
    [[nodiscard]] bool Same(int32_t first, uint8_t firstTable, int32_t second, uint8_t secondTable) const;
    /// Whether every column of the tree belongs to the table at that position.
    [[nodiscard]] bool OnlyTable(int32_t root, uint8_t table) const;
    /// The comparisons of a column with a number, in the order in which the condition was written, as `and` and
    /// `or` join them. False when the tree holds anything else, or nothing at all of a comparison's shape.
    [[nodiscard]] bool NumberComparisons(int32_t root, std::vector<int32_t>& nodes) const;
    /// The tree as a direct comparison on the table at that position, when it is one or an and or or of two; not
    /// usable otherwise.
    [[nodiscard]] DirectComparison Direct(int32_t root, uint8_t position, const DbTable& table) const;
    /// The comparison at that node as a direct term on the table at that position, when it has the shape.
    [[nodiscard]] std::optional<DirectTerm> DirectTermOf(int32_t index, uint8_t position, const DbTable& table) const;
    /// Puts another number into such a comparison, converted to its column as compiling would have; false where
    /// compiling it would have folded the comparison away, which only a fresh compile can show.
    [[nodiscard]] bool RebindNumber(int32_t node, const DbValue& value, std::span<DbTable* const> tables);

    [[nodiscard]] CompiledNode& Node(int32_t index) { return nodes_[static_cast<size_t>(index)]; }
    [[nodiscard]] const CompiledNode& Node(int32_t index) const { return nodes_[static_cast<size_t>(index)]; }
    [[nodiscard]] std::string_view Text(const CompiledOperand& operand) const
    {
        return std::string_view(texts_).substr(operand.value, operand.second);
    }
    /// How far the array is filled, so that trees compiled for a moment can be forgotten again.
    struct Mark {
        size_t nodes = 0;
        size_t texts = 0;
    };
    [[nodiscard]] Mark Filled() const { return {nodes_.size(), texts_.size()}; }
    void Truncate(Mark mark)
    {
        nodes_.resize(mark.nodes);
        texts_.resize(mark.texts);
    }
    void Clear()
    {
        nodes_.clear();
        texts_.clear();
    }

    /// The code of a field that a failed compile could not find, for messages.
    FourCc missingField = FourCc::None;
    FourCc missingTable = FourCc::None;

private:
    enum class Fold : uint8_t { Node, True, Neutral };
    struct Built {
        Fold fold = Fold::Node;
        int32_t node = kNone;
    };
    [[nodiscard]] DbResult Build(const DbCondNode* node, const TableNames& names, CompileOrigin origin, Built& out);
    [[nodiscard]] DbResult Leaf(const DbCondNode& node, const TableNames& names, CompileOrigin origin,
                                CompiledOperand& operand, bool& neutral);
    [[nodiscard]] DbResult Logical(const DbCondNode& node, const TableNames& names, CompileOrigin origin, Built& out);
    [[nodiscard]] EvalValue Operand(const CompiledOperand& operand, const RowContext& rows) const;
    /// Truth(Eval(index)), with the conditions that statements use most taken without building values on the way.
    [[nodiscard]] bool Test(int32_t index, const RowContext& rows) const;
    /// The truth of one side of an and or an or, as Eval takes it.
    [[nodiscard]] bool SideHolds(const CompiledOperand& side, const RowContext& rows) const;
    int32_t Add(CompiledNode node);

    std::vector<CompiledNode> nodes_;
    std::string texts_;
};

/// Whether an operator compares two values.
[[nodiscard]] constexpr bool IsComparison(DbOp op)
{
    return op >= DbOp::Less && op <= DbOp::NotEqual;
}

/// Less and greater swap, and so do their or-equal forms.
[[nodiscard]] DbOp Mirror(DbOp op);

/// Reads one column of a row as evaluation sees it.
[[nodiscard]] EvalValue ReadColumn(const DbTable& table, uint8_t column, uint16_t slot);

/// Installs the compiler that indexes with conditions use.
void InstallRowFilterCompiler();

}  // namespace tdb::statements
