// Conditions built by code: each builder makes one immutable node.
#include "tdb/condition.h"

#include <new>
#include <utility>

namespace tdb {

namespace {

/// Statements make and drop conditions by the million, a node at a time. Each thread keeps the blocks of the nodes
/// that it dropped for the next ones, rather than handing every one back to the heap.
class NodeBlocks {
public:
    // Take rounds smaller requests up to this size, so a block allocated for 100 bytes can later
    // serve a request for 192.
    static constexpr size_t kBlockBytes = 192;
    // Caps what an idle thread holds: 4096 blocks of 192 bytes are 768 KiB.
    static constexpr size_t kMostKept = 4096;

    NodeBlocks() = default;
    NodeBlocks(const NodeBlocks&) = delete;
    NodeBlocks& operator=(const NodeBlocks&) = delete;
    ~NodeBlocks()
    {
        // The exchange reads the next link before the block that holds it is deleted.
        while (free_ != nullptr)
            ::operator delete(std::exchange(free_, free_->next));
        gone = true;
    }

    /// Set once the thread's blocks are given back: conditions that outlive them, in objects of static duration,
    /// go to the heap alone.
    static thread_local bool gone;

    void* Take(size_t bytes)
    {
        if (bytes > kBlockBytes)
            return ::operator new(bytes);
        if (free_ == nullptr)
            return ::operator new(kBlockBytes);
        --kept_;
        return std::exchange(free_, free_->next);
    }

    // The size must be the one given to Take, since it alone tells a large block, which goes
    // straight to the heap. A node dropped by another thread than its maker joins the dropping
    // thread's list, so the list needs no lock.
    void Give(void* block, size_t bytes)
    {
        if (bytes > kBlockBytes || kept_ == kMostKept) {
            ::operator delete(block);
            return;
        }
        // The link is built inside the dropped block itself, so keeping it allocates nothing.
        free_ = new (block) FreeBlock{free_};
        ++kept_;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    FreeBlock* free_ = nullptr;
    size_t kept_ = 0;
};

thread_local bool NodeBlocks::gone = false;

/// Null once the thread's blocks are gone.
NodeBlocks* Blocks()
{
    // Tested before the thread's object is named, because using it after its destructor has run is
    // undefined.
    if (NodeBlocks::gone)
        return nullptr;
    thread_local NodeBlocks blocks;
    return &blocks;
}

// Lets std::allocate_shared place the node and its reference counts in one block. The library
// rebinds the allocator to its own combined type, hence the converting constructor, and T's size
// there is larger than the node's. It holds no state, so any instance may free what another
// allocated.
template <class T>
struct NodeAllocator {
    using value_type = T;

    NodeAllocator() = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&)
    {}

    T* allocate(size_t count)
    {
        NodeBlocks* blocks = Blocks();
        return static_cast<T*>(blocks != nullptr ? blocks->Take(count * sizeof(T)) : ::operator new(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count)
    {
        if (NodeBlocks* blocks = Blocks())
            blocks->Give(block, count * sizeof(T));
        else
            ::operator delete(block);
    }

    friend bool operator==(const NodeAllocator&, const NodeAllocator&) { return true; }
};

}  // namespace

// Takes over both operands' references without copying their trees. An empty right side is how an
// operator with one operand is stored.
DbCond::DbCond(DbOp op, DbCond left, DbCond right)
{
    DbCondNode node;
    node.kind = DbCondNode::Kind::Operation;
    node.op = op;
    node.left = std::move(left);
    node.right = std::move(right);
    node_ = std::allocate_shared<const DbCondNode>(NodeAllocator<DbCondNode>(), std::move(node));
}

DbCond::DbCond(DbCondNode node)
    : node_(std::allocate_shared<const DbCondNode>(NodeAllocator<DbCondNode>(), std::move(node)))
{}

// Copies the top node alone; the children stay shared and the original keeps its own flag. An
// empty condition stays empty.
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

bool DbCondSame(const DbCond& a, const DbCond& b)
{
    const DbCondNode* x = a.Node();
    const DbCondNode* y = b.Node();
    // Settles shared subtrees without walking them, and two empty conditions as well, so the null
    // test below means that just one side is empty.
    if (x == y)
        return true;
    if (x == nullptr || y == nullptr)
        return false;
    // Operands are compared in place, so a + b and b + a count as different.
    return x->kind == y->kind && x->asFloat == y->asFloat && x->op == y->op && x->column.table == y->column.table &&
           x->column.code == y->column.code && x->value == y->value && x->lower == y->lower &&
           DbCondSame(x->left, y->left) && DbCondSame(x->right, y->right);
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

// Packs both bounds into one Range node as the right operand, with the tested value on the left.
// The lower bound keeps its bits: -1 is stored as 0xFFFFFFFF, while the upper one goes through
// DbValue. Bounds in the wrong order are not swapped.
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

// Appends after the first table's entry, which the constructor made, so entries keep the order of
// the calls. The result refers to this list: when chained on a temporary, copy it within the same
// expression.
DbTableList& DbTableList::Join(FourCc table, DbCond on, DbJoinKind kind)
{
    entries.push_back({table, kind, std::move(on)});
    return *this;
}

}  // namespace tdb
