// Conditions and expressions built by code, for what a statement's text can't say.
//
//     DbCond where = DbCol("TGID"_cc) == team && DbCol("PAGE"_cc) < 30;
//     if (position)
//         where = where && DbCol("PPOS"_cc) == *position;
//     DbCond average(DbOp::Ratio, DbCol("gaya"_cc), DbCol("gaat"_cc));
//
// The left operand's type decides how an operator works: against an unsigned column, -1 is the largest number.
// A nested expression counts as an unsigned integer, cut toward zero, unless it is marked with AsFloat().
#pragma once

#include "tdb/value.h"

#include <memory>

namespace tdb {

enum class DbOp : uint32_t {
    None = 0,  ///< the node's value is its left operand
    Less = 0x10001,
    LessOrEqual,
    Equal,
    Greater,
    GreaterOrEqual,
    NotEqual,
    Between,
    NotBetween,
    And = 0x20009,
    Or,
    Xor,
    Not,
    Add = 0x4000D,
    Subtract,
    Divide,  ///< like Ratio and Percentage, gives 0 for a divisor of 0
    Multiply,
    PercentOf,  ///< a * b / 100
    Minimum,
    Maximum,
    BitAnd,
    BitOr,
    BitXor,
    BitNot,
    Ratio,  ///< a / b as a float
    Round,
    SquareRoot,
    Percentage,  ///< a * 100 / b
};

struct DbCondNode;

/// An immutable tree, cheap to copy. The empty one holds for every row, and drops out of `&&` and `||`.
class DbCond {
public:
    DbCond() = default;
    /// A constant.
    template <class T>
    requires(!std::is_same_v<T, DbCond> && std::is_convertible_v<const T&, DbValue>) DbCond(const T& constant)
        : DbCond(Constant(constant))
    {}
    DbCond(DbOp op, DbCond left, DbCond right = {});
    explicit DbCond(DbCondNode node);

    /// The same expression, to be taken as a float by the one that it becomes part of.
    [[nodiscard]] DbCond AsFloat() const;
    [[nodiscard]] bool IsEmpty() const { return node_ == nullptr; }
    [[nodiscard]] const DbCondNode* Node() const { return node_.get(); }

    friend DbCond operator==(const DbCond& a, const DbCond& b) { return {DbOp::Equal, a, b}; }
    friend DbCond operator!=(const DbCond& a, const DbCond& b) { return {DbOp::NotEqual, a, b}; }
    friend DbCond operator<(const DbCond& a, const DbCond& b) { return {DbOp::Less, a, b}; }
    friend DbCond operator<=(const DbCond& a, const DbCond& b) { return {DbOp::LessOrEqual, a, b}; }
    friend DbCond operator>(const DbCond& a, const DbCond& b) { return {DbOp::Greater, a, b}; }
    friend DbCond operator>=(const DbCond& a, const DbCond& b) { return {DbOp::GreaterOrEqual, a, b}; }
    /// An empty side holds for every row and drops out at once, rather than in every compile of the tree.
    friend DbCond operator&&(const DbCond& a, const DbCond& b)
    {
        return a.IsEmpty() ? b : b.IsEmpty() ? a : DbCond(DbOp::And, a, b);
    }
    friend DbCond operator||(const DbCond& a, const DbCond& b) { return {DbOp::Or, a, b}; }
    friend DbCond operator+(const DbCond& a, const DbCond& b) { return {DbOp::Add, a, b}; }
    friend DbCond operator-(const DbCond& a, const DbCond& b) { return {DbOp::Subtract, a, b}; }
    friend DbCond operator*(const DbCond& a, const DbCond& b) { return {DbOp::Multiply, a, b}; }
    friend DbCond operator/(const DbCond& a, const DbCond& b) { return {DbOp::Divide, a, b}; }

private:
    static DbCond Constant(DbValue value);

    std::shared_ptr<const DbCondNode> node_;
};

struct DbCondNode {
    enum class Kind : uint8_t { Constant, Column, Range, Operation };

    Kind kind = Kind::Constant;
    bool asFloat = false;
    DbOp op = DbOp::None;
    DbField column = FourCc::None;
    DbValue value;       ///< a constant, or the upper bound of a range
    uint32_t lower = 0;  ///< the lower bound of a range
    DbCond left;
    DbCond right;
};

/// A column of the first table, or of a named one.
[[nodiscard]] DbCond DbCol(FourCc field);
[[nodiscard]] DbCond DbCol(FourCc table, FourCc field);

/// lower <= value <= upper, and its opposite.
[[nodiscard]] DbCond DbBetween(DbCond value, int32_t lower, int32_t upper);
[[nodiscard]] DbCond DbNotBetween(DbCond value, int32_t lower, int32_t upper);

/// Whether two trees are built alike, node for node: the same test, whatever the objects that hold it.
[[nodiscard]] bool DbCondSame(const DbCond& a, const DbCond& b);

enum class DbJoinKind : uint8_t { Inner = 0, LeftOuter = 1, First = 2 };

struct DbTableEntry {
    FourCc table;
    DbJoinKind kind;
    DbCond on;  ///< its columns name their tables
};

/// The tables of an operation: `"PLAY"_cc`, `{database, table}`, or `DbTableList("PGOF"_cc).Join("PLGA"_cc, on)`.
struct DbTableList {
    DbTableList(FourCc table) : DbTableList(kDefaultDb, table) {}
    DbTableList(DbTableId id) : DbTableList(id.database, id.table) {}
    DbTableList(FourCc database, FourCc table) : database(database), entries{{table, DbJoinKind::First, {}}} {}

    DbTableList& Join(FourCc table, DbCond on, DbJoinKind kind = DbJoinKind::Inner);
    DbTableList& LeftJoin(FourCc table, DbCond on) { return Join(table, std::move(on), DbJoinKind::LeftOuter); }

    FourCc database;
    std::vector<DbTableEntry> entries;
};

}  // namespace tdb
