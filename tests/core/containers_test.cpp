/*
 * Exercises the containers: a fixed pool of items, a collection that is either a linked list or a
 * binary tree over such items, a table that turns objects into handles, and a list of
 * length-prefixed records. Collection items are taken with CollNewItem, filled in and then linked
 * by CollInsert; CollFreeItem gives them back. The tree is also run through thousands of random
 * steps beside standard containers holding the same entries. The record list is written to a byte
 * buffer and read back into other objects.
 */
#include "core/containers/collection.h"
#include "core/containers/handle_table.h"
#include "core/containers/pool.h"
#include "core/containers/record_list.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

namespace core {
namespace {

struct Item {
    int key;
    int serial;
};

// Negative when the existing item sorts before the added one, zero when they are equal. The search
// callbacks below keep the same direction, the item's key less the one sought; turned round, a
// search in the tree would go down the wrong side.
int ByKey(const Item& existing, const Item& added)
{
    return existing.key - added.key;
}

// Gathers the keys in the order of the walk; the visit returns true so that the walk goes on to
// the end.
template <typename T>
std::vector<int> Keys(const CollT<T>& collection, CollDirection direction = CollDirection::Forwards)
{
    std::vector<int> keys;
    CollForEach(
        collection,
        [&](const T& item) {
            keys.push_back(item.key);
            return true;
        },
        direction);
    return keys;
}

TEST(Pool, HandsOutFromTheTopOfItsStack)
{
    PoolT<Item>* pool = PoolCreate<Item>(MemHeapId::Main, 3);
    ASSERT_NE(pool, nullptr);
    Item* first = PoolTake(*pool);
    Item* second = PoolTake(*pool);
    Item* third = PoolTake(*pool);
    EXPECT_EQ(first - third, 2) << "items 2, 1, 0";
    EXPECT_EQ(second - third, 1);
    EXPECT_EQ(PoolTake(*pool), nullptr);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::PoolEmpty);
    PoolGive(*pool, third);
    // Given back after `third`, so it lies on top of the stack and is the next one handed out.
    // With `second` still out, that makes two taken.
    PoolGive(*pool, first);
    EXPECT_EQ(PoolTake(*pool), first) << "the one given back last";
    EXPECT_EQ(PoolInfo(*pool).taken, 2u);
    // Takes everything back at once, including the two items that were never given back.
    PoolReset(*pool);
    EXPECT_EQ(PoolInfo(*pool).free, 3u);
    PoolDestroy(pool);
}

TEST(Collection, ListWithoutAComparisonPutsNewItemsFirst)
{
    auto* list = CollCreate<Item>(MemHeapId::Main, CollKind::List, 4);
    for (const int key : {1, 2, 3}) {
        Item* item = CollNewItem(*list);
        item->key = key;
        CollInsert(*list, item);
    }
    EXPECT_EQ(Keys(*list), (std::vector{3, 2, 1}));
    EXPECT_EQ(Keys(*list, CollDirection::Backwards), (std::vector{1, 2, 3}));
    CollDestroy(list);
}

TEST(Collection, ListPutsAnItemBeforeItsEqualsOrRefusesIt)
{
    auto* list = CollCreate<Item>(MemHeapId::Main, CollKind::List, 8, ByKey);
    // CollInsert returns the item that is linked. After a refusal that is the equal item already
    // there, and the new one is still the caller's, so it goes back to the pool here; otherwise
    // the count of taken items below would be 5 and not 4.
    const auto add = [&](int key, int serial, CollDuplicates duplicates = CollDuplicates::Allow) {
        Item* item = CollNewItem(*list);
        *item = {key, serial};
        Item* linked = CollInsert(*list, item, duplicates);
        if (linked != item)
            CollFreeItem(*list, item);
        return linked;
    };
    add(5, 0);
    add(3, 1);
    Item* firstSeven = add(7, 2);
    add(5, 3);
    EXPECT_EQ(Keys(*list), (std::vector{3, 5, 5, 7}));
    EXPECT_EQ(CollNext(*list, CollGet(*list, CollEnd::First))->serial, 3) << "the newer equal goes first";
    EXPECT_EQ(add(7, 4, CollDuplicates::Refuse), firstSeven);
    EXPECT_EQ(CollInfo(*list).taken, 4u) << "nothing was linked";
    // Two items have key 5, with serials 0 and 3; the search finds the one that stands first.
    EXPECT_EQ(CollSearch(*list, [](const Item& item) { return item.key - 5; })->serial, 3);
    EXPECT_EQ(CollSearch(*list, [](const Item& item) { return item.key - 4; }), nullptr);
    Item* last = CollGet(*list, CollEnd::Last);
    // Unlinking takes the item out of the order but not back to the pool, so it still has to be
    // freed afterwards.
    CollUnlink(*list, last);
    EXPECT_EQ(CollNext(*list, last), nullptr) << "an unlinked item has no next";
    EXPECT_EQ(Keys(*list), (std::vector{3, 5, 5}));
    CollFreeItem(*list, last);
    CollDestroy(list);
}

TEST(Collection, AVisitMayFreeItsOwnItem)
{
    auto* list = CollCreate<Item>(MemHeapId::Main, CollKind::List, 8, ByKey);
    for (int key = 0; key < 6; ++key)
        CollInsert(*list, &(*CollNewItem(*list) = {key, 0}));
    int visited = 0;
    // The visit frees the very item it is given, so the walk can't rely on that item's links once
    // the visit returns. Freeing also unlinks, which is why the list ends up empty with all 8
    // items free.
    EXPECT_TRUE(CollForEach(*list, [&](Item& item) {
        ++visited;
        CollFreeItem(*list, &item);
        return true;
    }));
    EXPECT_EQ(visited, 6);
    EXPECT_EQ(CollGet(*list, CollEnd::First), nullptr);
    EXPECT_EQ(CollInfo(*list).free, 8u);
    CollDestroy(list);
}

/// The depth of the tree below a node, from the parent links alone.
template <typename T>
size_t Depth(typename CollT<T>::Node* node)
{
    return node ? 1 + std::max(Depth<T>(node->left), Depth<T>(node->right)) : 0;
}

TEST(Collection, TreeRebuildsIntoBalancedShape)
{
    auto* tree = CollCreate<Item>(MemHeapId::Main, CollKind::Tree, 16, ByKey);
    // Each key is larger than all before it and goes to the right of the last, so the depth equals
    // the number of items until the tree is rebuilt. Seven keys then fill three levels exactly,
    // with 4 at the root and 2 and 6 below it.
    for (int key = 1; key <= 7; ++key)
        CollInsert(*tree, &(*CollNewItem(*tree) = {key, 0}));
    EXPECT_EQ(Depth<Item>(tree->root), 7u) << "sorted inserts make a degenerate tree";
    EXPECT_TRUE(CollTune(*tree));
    EXPECT_EQ(CollGet(*tree, CollEnd::Root)->key, 4);
    EXPECT_EQ(tree->root->left->item.key, 2);
    EXPECT_EQ(tree->root->right->item.key, 6);
    EXPECT_EQ(Depth<Item>(tree->root), 3u);
    EXPECT_EQ(Keys(*tree), (std::vector{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(CollSearch(*tree, [](const Item& item) { return item.key - 5; })->key, 5);
    CollDestroy(tree);

    auto* small = CollCreate<Item>(MemHeapId::Main, CollKind::Tree, 4, ByKey);
    CollInsert(*small, &(*CollNewItem(*small) = {1, 0}));
    EXPECT_FALSE(CollTune(*small)) << "three items or fewer are left alone";
    CollDestroy(small);
}

// Applies the same random inserts, removals and rebuilds to the tree and to a multimap, and
// compares the whole order after nearly every step. Serials are compared too, so equal keys that
// changed places would show. The seed is fixed, so a failing step comes up again on the next run.
TEST(Collection, TreeAgreesWithAnOrderedMultisetUnderRandomWork)
{
    constexpr size_t kCapacity = 300;
    auto* tree = CollCreate<Item>(MemHeapId::Main, CollKind::Tree, kCapacity, ByKey);
    std::multimap<int, int> model;  // key to serial; equal keys in arrival order, as the tree keeps them
    std::map<int, Item*> bySerial;
    std::mt19937 random(12);
    for (int step = 0; step < 20'000 && !HasFailure(); ++step) {
        // Of ten values, 0 inserts but refuses duplicates, 1 to 4 insert, 5 to 8 remove and 9
        // rebuilds. An empty tree gets an insert whatever the choice, and a full one turns an
        // insert into a removal.
        const int choice = random() % 10;
        if ((choice < 5 || bySerial.empty()) && bySerial.size() < kCapacity) {
            Item* item = CollNewItem(*tree);
            *item = {static_cast<int>(random() % 50), step};
            const bool refuse = choice == 0;
            Item* linked = CollInsert(*tree, item, refuse ? CollDuplicates::Refuse : CollDuplicates::Allow);
            // Refusal matters only when the key is already there; a new key is linked as usual.
            // The refused item was never linked, so it is freed and the model stays as it is.
            if (refuse && model.contains(item->key)) {
                ASSERT_NE(linked, item);
                ASSERT_EQ(linked->key, item->key);
                CollFreeItem(*tree, item);
                continue;
            }
            // A multimap puts a new entry after its equals, and the tree has to do the same, while
            // the sorted list above puts the newer equal first.
            model.emplace(item->key, step);
            bySerial[step] = item;
        } else if (choice < 9 && !bySerial.empty()) {
            auto entry = std::next(bySerial.begin(), random() % bySerial.size());
            const auto [from, to] = model.equal_range(entry->second->key);
            // Erasing by key would drop all the equals, so the one entry is found by its serial.
            model.erase(std::find_if(from, to, [&](const auto& m) { return m.second == entry->first; }));
            CollFreeItem(*tree, entry->second);
            bySerial.erase(entry);
        } else {
            CollTune(*tree);
        }
        std::vector<std::pair<int, int>> walked;
        CollForEach(*tree, [&](const Item& item) {
            walked.emplace_back(item.key, item.serial);
            return true;
        });
        const std::vector<std::pair<int, int>> expected(model.begin(), model.end());
        ASSERT_EQ(walked, expected);
        ASSERT_EQ(tree->count, model.size());
        const int sought = static_cast<int>(random() % 50);
        const Item* found = CollSearch(*tree, [&](const Item& item) { return item.key - sought; });
        ASSERT_EQ(found != nullptr, model.contains(sought));
    }
    CollDestroy(tree);
}

TEST(Collection, StartAndStopOutOfTurnAreRefused)
{
    EXPECT_EQ(CollInit(), ErrorCode::Ok);
    EXPECT_EQ(CollInit(), ErrorCode::CollAlreadyStarted);
    EXPECT_EQ(CollShutdown(), ErrorCode::Ok);
    EXPECT_EQ(CollShutdown(), ErrorCode::CollNotStarted);
}

// Handles count up from 1, so objects[i] gets i + 1. A freed handle is used again before any
// higher one: 2 comes back although 1024 is already given out. Neither 0 nor None ever names an
// object, and adding a null pointer yields None.
TEST(HandleTable, LowestFreeHandleFromOne)
{
    HandleTable<int> table;
    std::vector<int> objects(2000);
    for (int i = 0; i < 1023; ++i)
        ASSERT_EQ(HandleTableAdd(table, &objects[i]), Handle{static_cast<uint32_t>(i + 1)});
    EXPECT_EQ(HandleTableAdd(table, &objects[1023]), Handle{1024});
    EXPECT_TRUE(HandleTableRemove(table, Handle{2}));
    EXPECT_FALSE(HandleTableIsValid(table, Handle{2}));
    EXPECT_EQ(HandleTableAdd(table, &objects[5]), Handle{2});
    EXPECT_EQ(HandleTableGet(table, Handle{2}), &objects[5]);
    EXPECT_EQ(HandleTableGet(table, Handle{0}), nullptr);
    EXPECT_EQ(HandleTableGet(table, Handle::None), nullptr);
    EXPECT_EQ(HandleTableGet(table, Handle{5000}), nullptr);
    EXPECT_FALSE(HandleTableRemove(table, Handle{0}));
    EXPECT_FALSE(HandleTableRemove(table, Handle::None));
    EXPECT_EQ(HandleTableAdd(table, static_cast<int*>(nullptr)), Handle::None);
}

/// An item that writes its bytes, or reads them back.
class Listed : public ListedRecord {
public:
    explicit Listed(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
    std::vector<uint8_t> Write() const override { return bytes; }
    void Read(std::span<const uint8_t> in) override { bytes.assign(in.begin(), in.end()); }

    std::vector<uint8_t> bytes;
};

// Each item is a two-byte length, low byte first, and then its bytes, with a two-byte total in
// front of them all. The total doesn't count itself: 5 + 2 + 2 + 3 is 12, and 14 bytes are
// written. The null item's length stands at offset 7, after the first item's three bytes.
TEST(RecordList, LengthPrefixedItemsRoundTrip)
{
    Listed a({1, 2, 3});
    Listed empty({});
    Listed b({9});
    ListedRecord* items[] = {&a, nullptr, &empty, &b};
    std::array<uint8_t, 32> out{};
    const std::optional<size_t> written = WriteRecordList(out, items);
    ASSERT_EQ(written, 2u + 2 + 3 + 2 + 2 + 2 + 1);
    EXPECT_EQ(out[0], 12);  // all that follows the total
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[7], 0) << "a missing item has length 0";

    // The reader `rc` starts with a byte of its own, so that being left alone can be told from
    // being read as empty.
    Listed ra({}), rb({}), rc({7}), rd({});
    ListedRecord* back[] = {&ra, &rb, &rc, &rd};
    EXPECT_EQ(ReadRecordList(std::span(out).first(*written), back), written);
    EXPECT_EQ(ra.bytes, a.bytes);
    EXPECT_EQ(rc.bytes, std::vector<uint8_t>{7}) << "an empty item leaves its reader alone";
    EXPECT_EQ(rd.bytes, b.bytes);

    EXPECT_EQ(ReadRecordList(std::span(out).first(*written - 1), back), std::nullopt) << "a length past the end";

    // A list of fewer items than the reader has: the ones past its end are missing and keep what they hold.
    ListedRecord* first[] = {&a};
    // The buffer still holds the end of the longer list after these 7 bytes, so the reader has to
    // stop at the new total and not at the end of the span.
    ASSERT_EQ(WriteRecordList(out, first), 2u + 2 + 3);
    Listed sa({}), sb({5});
    ListedRecord* longer[] = {&sa, &sb};
    EXPECT_EQ(ReadRecordList(out, longer), 2u + 2 + 3);
    EXPECT_EQ(sa.bytes, a.bytes);
    EXPECT_EQ(sb.bytes, std::vector<uint8_t>{5});
    std::array<uint8_t, 6> small{};
    // The list needs 14 bytes, so a buffer of 6 makes the write fail as a whole instead of giving
    // a shortened list.
    EXPECT_EQ(WriteRecordList(small, items), std::nullopt);
}

}  // namespace
}  // namespace core
