// Conditions built by code: each builder makes one immutable node.
#include "tdb/condition.h"

namespace tdb {

DbCond::DbCond(DbOp op, DbCond left, DbCond right)
{
    DbCondNode node;
    node.kind = DbCondNode::Kind::Operation;
    node.op = op;
    node.left = std::move(left);
    node.right = std::move(right);
    node_ = std::make_shared<const DbCondNode>(std::move(node));
}

DbCond::DbCond(DbCondNode node) : node_(std::make_shared<const DbCondNode>(std::move(node))) {}

DbCond DbCond::AsFloat() const
{
    if (node_ == nullptr)
        return {};
    DbCondNode copy = *node_;
    copy.asFloat = true;
    return DbCond(std::move(copy));
}

DbCond DbCond::Constant(DbValue value)
{
    DbCondNode node;
    node.kind = DbCondNode::Kind::Constant;
    node.value = std::move(value);
    return DbCond(std::move(node));
}

DbCond DbCol(FourCc field)
{
    DbCondNode node;
    node.kind = DbCondNode::Kind::Column;
    node.column = DbField(field);
    return DbCond(std::move(node));
}

DbCond DbCol(FourCc table, FourCc field)
{
    DbCondNode node;
    node.kind = DbCondNode::Kind::Column;
    node.column = DbField(table, field);
    return DbCond(std::move(node));
}

namespace {

DbCond Range(DbOp op, DbCond value, int32_t lower, int32_t upper)
{
    DbCondNode range;
    range.kind = DbCondNode::Kind::Range;
    range.lower = static_cast<uint32_t>(lower);
    range.value = DbValue(upper);
    return {op, std::move(value), DbCond(std::move(range))};
}

}  // namespace

DbCond DbBetween(DbCond value, int32_t lower, int32_t upper)
{
    return Range(DbOp::Between, std::move(value), lower, upper);
}

DbCond DbNotBetween(DbCond value, int32_t lower, int32_t upper)
{
    return Range(DbOp::NotBetween, std::move(value), lower, upper);
}

DbTableList& DbTableList::Join(FourCc table, DbCond on, DbJoinKind kind)
{
    entries.push_back({table, kind, std::move(on)});
    return *this;
}

}  // namespace tdb
