// The office's to-do trees: counts summed over a subtree, counts that never go below zero, the saved form, and the
// season's requests reaching the trees through the office's hooks.
#include "office/tasks/todo_tree.h"

#include "franchise/season/hooks.h"

#include <gtest/gtest.h>

namespace office {
namespace {

// Four tests work on a tree object of their own, and the last sends requests through the season's
// hooks to the trees that OfficeTodoCreate sets up. A node keeps a pending count and a total:
// Count sums the pending counts of a node and those below it, while totals are read from the nodes
// or the saved bytes.
TEST(TodoTree, CountsSumOverTheNodesSubtree)
{
    OfficeTodoTree tree;
    ASSERT_TRUE(tree.Add(1, 16, 2));
    EXPECT_EQ(tree.Count(1, 6), 2);
    EXPECT_EQ(tree.Count(1, 5), 2);
    EXPECT_EQ(tree.Count(1, 9), 0);
    ASSERT_TRUE(tree.Add(1, 8, 1));
    EXPECT_EQ(tree.Count(1, 17), 1) << "8 lies under 7 under 17";
    // Node 5 is above both additions, so it sums 2 from node 16 and 1 from node 8.
    EXPECT_EQ(tree.Count(1, 5), 3);
    EXPECT_TRUE(tree.HasPending(1, 7));
    EXPECT_FALSE(tree.HasPending(1, 12));
    EXPECT_FALSE(tree.Add(1, 4, 1)) << "4 is the talk tree's root, not the computer's";
    EXPECT_EQ(tree.Count(0, 99), 0);
}

TEST(TodoTree, PendingCountsNeverGoBelowZeroWhileTotalsCountEveryAddition)
{
    OfficeTodoTree tree;
    ASSERT_TRUE(tree.Add(3, 1, 3));
    // Taking 5 from 3 would give -2, so the whole removal is dropped rather than cut off at 0, yet
    // the call still returns true.
    ASSERT_TRUE(tree.Remove(3, 1, 5));
    EXPECT_EQ(tree.Count(3, 1), 3) << "a removal past zero leaves the count";
    ASSERT_TRUE(tree.Remove(3, 1, 2));
    EXPECT_EQ(tree.Count(3, 1), 1);
    ASSERT_TRUE(tree.Add(3, 1, -4));
    EXPECT_EQ(tree.Count(3, 1), 1) << "an addition below zero leaves the count too";
    const auto reports = std::ranges::find(tree.Nodes(), 1, &OfficeTodoTree::Node::id);
    // The total is an unsigned byte and wraps: 3 - 4 is stored as 255. The removal of 2 did not
    // lower it.
    EXPECT_EQ(reports->total, static_cast<uint8_t>(3 - 4)) << "but the total takes it";
    tree.ClearTree(3);
    EXPECT_EQ(tree.Count(3, 1), 0);
}

TEST(TodoTree, ClearingANodeEmptiesItAndWhatLiesBelowItAlone)
{
    OfficeTodoTree tree;
    ASSERT_TRUE(tree.Add(1, 21, 2));
    ASSERT_TRUE(tree.Add(1, 22, 1));
    ASSERT_TRUE(tree.Add(1, 16, 1));
    ASSERT_TRUE(tree.Add(1, 18, 3));
    // Node 5 starts at 2 + 1 + 1 + 3 = 7. Clearing 20 takes away the 3 under it and leaves 4, and
    // clearing 18 later leaves only the 1 at node 16.
    tree.ClearNode(1, 20);
    EXPECT_EQ(tree.Count(1, 20), 0) << "21 and 22 lie under 20";
    EXPECT_EQ(tree.Count(1, 6), 1) << "16, beside 20 under 6, stays";
    EXPECT_EQ(tree.Count(1, 5), 4);
    const auto signing = std::ranges::find(tree.Nodes(), 21, &OfficeTodoTree::Node::id);
    EXPECT_EQ(signing->total, 0) << "the total goes too";
    tree.ClearNode(1, 18);
    EXPECT_EQ(tree.Count(1, 5), 1);
}

TEST(TodoTree, TheSavedFormIsTotalThenPendingForEachNodeInPreOrder)
{
    OfficeTodoTree tree;
    ASSERT_TRUE(tree.Add(0, 4, 2));   // node 0
    ASSERT_TRUE(tree.Add(1, 13, 1));  // node 3
    ASSERT_TRUE(tree.Remove(1, 13, 1));
    ASSERT_TRUE(tree.Add(4, 0, 5));  // the last node
    const std::vector<std::byte> saved = tree.Save();
    ASSERT_EQ(saved.size(), kTodoSavedBytes);
    EXPECT_EQ(saved[0], std::byte{2});
    EXPECT_EQ(saved[1], std::byte{2});
    // Each node takes two bytes, so node n starts at byte 2n: node 3 at 6, and the last node at
    // 46.
    EXPECT_EQ(saved[6], std::byte{1}) << "13 is the fourth node: total 1";
    EXPECT_EQ(saved[7], std::byte{0}) << "and nothing pending";
    EXPECT_EQ(saved[46], std::byte{5});

    OfficeTodoTree loaded;
    ASSERT_TRUE(loaded.Load(saved));
    EXPECT_EQ(loaded.Save(), saved);
    EXPECT_EQ(loaded.Count(4, 0), 5);
    // One byte short of the full 48 is refused.
    EXPECT_FALSE(loaded.Load(std::span(saved).first(47)));
}

TEST(TodoTree, TheSeasonsRequestsReachTheRunningTrees)
{
    EXPECT_EQ(OfficeTodoCount8(2, 2), 0) << "no trees before the task list runs";
    OfficeTodoCreate();
    franchise::Office().TodoAdd(franchise::TodoTree::Phone, 3, 2);
    // A negative addition lowers the pending count as long as it stays at zero or above: 2 - 1
    // leaves 1.
    franchise::Office().TodoAdd(franchise::TodoTree::Phone, 3, -1);
    EXPECT_EQ(OfficeTodoCount8(2, 2), 1);
    franchise::Office().TodoClear(franchise::TodoTree::Phone);
    EXPECT_EQ(OfficeTodoCount8(2, 2), 0);
    OfficeTodoDestroy();
    // Destroying the trees also unbinds the office's hooks, and counts read 0 again as they did
    // before creation.
    EXPECT_EQ(franchise::BoundHooks().office, nullptr);
    EXPECT_EQ(OfficeTodoCount8(2, 2), 0);
}

}  // namespace
}  // namespace office
