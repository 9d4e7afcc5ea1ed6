// A collection: an item pool behind an order, all in one block of a heap, so that it can be part of a snapshot.
// An item is taken (CollNewItem), filled and linked in (CollInsert). Linked items are threaded in order in both
// kinds; the tree kind also keeps them in a search tree, which CollTune balances.
#pragma once

#include "core/containers/pool.h"

#include <cstddef>

namespace core {

enum class CollKind {
    List,  ///< an item goes before its equals; with no comparison, to the front
    Tree,  ///< an item goes after its equals
};

enum class CollDuplicates { Allow, Refuse };
enum class CollEnd { First, Last, Root };
enum class CollDirection { Forwards, Backwards };

template <typename T>
struct CollT {
    /// Negative when the item that is already there goes before the new one.
    using Compare = int (*)(const T& existing, const T& added);

    struct Node {
        T item;  ///< first, so that an item's address is its node's
        bool linked;
        Node* previous;
        Node* next;
        Node* parent;
        Node* left;
        Node* right;
    };

    static Node* NodeOf(T* item) { return reinterpret_cast<Node*>(item); }
    static T* ItemOf(Node* node) { return node ? &node->item : nullptr; }

    /// The link that leads to a node of the tree.
    Node*& PlaceOf(Node* node)
    {
        if (!node->parent)
            return root;
        return node->parent->left == node ? node->parent->left : node->parent->right;
    }

    static void Attach(Node*& place, Node* parent, Node* child)
    {
        place = child;
        if (child)
            child->parent = parent;
    }

    /// Builds a balanced tree of the next `size` nodes in order.
    static Node* Balanced(Node*& next, size_t size)
    {
        if (size == 0)
            return nullptr;
        const size_t leftSize = (size - 1) / 2;
        Node* left = Balanced(next, leftSize);
        Node* top = next;
        next = top->next;
        Attach(top->left, top, left);
        Attach(top->right, top, Balanced(next, size - leftSize - 1));
        return top;
    }

    CollKind kind;
    Compare compare;
    size_t count;  ///< linked items
    PoolT<Node>* pool;
    Node* first;
    Node* last;
    Node* root;
};

/// The library has nothing to set up, but its module reports a start or stop out of turn as all others do.
ErrorCode CollInit();
ErrorCode CollShutdown();

template <typename T>
constexpr size_t CollSizeNeeded(size_t capacity)
{
    return sizeof(CollT<T>) + PoolSizeNeeded<typename CollT<T>::Node>(capacity);
}

/// Null when the heap has no room. A tree needs a comparison.
template <typename T>
[[nodiscard]] CollT<T>* CollCreate(MemHeapId heap, CollKind kind, size_t capacity,
                                   typename CollT<T>::Compare compare = nullptr)
{
    void* memory = capacity > kLargestPool ? nullptr : MemAllocInHeap(heap, CollSizeNeeded<T>(capacity));
    if (!memory)
        return nullptr;
    auto* collection = new (memory) CollT<T>{kind, compare};
    collection->pool = PoolCreate<typename CollT<T>::Node>(collection + 1, capacity);
    return collection;
}

template <typename T>
void CollDestroy(CollT<T>* collection)
{
    MemFree(collection);
}

/// Null, with the last error set, when the collection is full.
template <typename T>
[[nodiscard]] T* CollNewItem(CollT<T>& collection)
{
    return CollT<T>::ItemOf(PoolTake(*collection.pool));
}

/// Returns the item; or, when duplicates are refused and there is one, that one, with nothing linked.
template <typename T>
T* CollInsert(CollT<T>& collection, T* item, CollDuplicates duplicates = CollDuplicates::Allow)
{
    using Node = typename CollT<T>::Node;
    Node* node = CollT<T>::NodeOf(item);
    Node* before = nullptr;
    Node* after = nullptr;
    Node* parent = nullptr;
    Node** place = &collection.root;
    if (collection.kind == CollKind::Tree) {
        while (*place) {
            parent = *place;
            const bool goesLeft = collection.compare(parent->item, *item) > 0;
            (goesLeft ? after : before) = parent;
            place = goesLeft ? &parent->left : &parent->right;
        }
    } else {
        for (after = collection.first; after && collection.compare && collection.compare(after->item, *item) < 0;) {
            before = after;
            after = after->next;
        }
    }

    Node* equal = collection.kind == CollKind::Tree ? before : after;
    if (duplicates == CollDuplicates::Refuse && equal && collection.compare &&
        collection.compare(equal->item, *item) == 0)
        return &equal->item;

    *node = {*item, true, before, after};
    if (collection.kind == CollKind::Tree)
        CollT<T>::Attach(*place, parent, node);
    (before ? before->next : collection.first) = node;
    (after ? after->previous : collection.last) = node;
    ++collection.count;
    return item;
}

/// Takes an item out of the order. It stays taken from the pool.
template <typename T>
void CollUnlink(CollT<T>& collection, T* item)
{
    using Coll = CollT<T>;
    auto* node = Coll::NodeOf(item);
    if (!node->linked)
        return;
    if (collection.kind == CollKind::Tree) {
        auto* heir = node->left ? node->previous : node->right ? node->next : nullptr;
        if (heir) {
            Coll::Attach(collection.PlaceOf(heir), heir->parent, heir->left ? heir->left : heir->right);
            Coll::Attach(heir->left, heir, node->left);
            Coll::Attach(heir->right, heir, node->right);
        }
        Coll::Attach(collection.PlaceOf(node), node->parent, heir);
    }
    (node->previous ? node->previous->next : collection.first) = node->next;
    (node->next ? node->next->previous : collection.last) = node->previous;
    *node = {*item};
    --collection.count;
}

template <typename T>
void CollFreeItem(CollT<T>& collection, T* item)
{
    CollUnlink(collection, item);
    PoolGive(*collection.pool, CollT<T>::NodeOf(item));
}

/// A list's root is its first item.
template <typename T>
[[nodiscard]] T* CollGet(const CollT<T>& collection, CollEnd end)
{
    if (end == CollEnd::Root && collection.kind == CollKind::Tree)
        return CollT<T>::ItemOf(collection.root);
    return CollT<T>::ItemOf(end == CollEnd::Last ? collection.last : collection.first);
}

/// Null after the last item, and for one that is not linked.
template <typename T>
[[nodiscard]] T* CollNext(const CollT<T>&, T* item)
{
    return CollT<T>::ItemOf(CollT<T>::NodeOf(item)->next);
}

/// Visits items from `start`, or from the near end, until a visit returns false; true when none did.
/// A visit may unlink or free its own item.
template <typename T, typename Visit>
bool CollForEach(const CollT<T>& collection, Visit visit, CollDirection direction = CollDirection::Forwards,
                 std::type_identity_t<T>* start = nullptr)
{
    const bool forwards = direction == CollDirection::Forwards;
    auto* node = start ? CollT<T>::NodeOf(start) : forwards ? collection.first : collection.last;
    while (node) {
        auto* following = forwards ? node->next : node->previous;
        if (!visit(node->item))
            return false;
        node = following;
    }
    return true;
}

/// `match` gives 0 for the item sought, and a negative number for one that goes before it. A list is searched from
/// `start` or its first item, a tree always from its root.
template <typename T, typename Match>
[[nodiscard]] T* CollSearch(const CollT<T>& collection, Match match, std::type_identity_t<T>* start = nullptr)
{
    const bool isTree = collection.kind == CollKind::Tree;
    auto* node = isTree ? collection.root : start ? CollT<T>::NodeOf(start) : collection.first;
    while (node) {
        const int answer = match(node->item);
        if (answer == 0)
            return &node->item;
        if (isTree)
            node = answer > 0 ? node->left : node->right;
        else
            node = answer > 0 ? nullptr : node->next;
    }
    return nullptr;
}

template <typename T>
[[nodiscard]] PoolCounts CollInfo(const CollT<T>& collection)
{
    return PoolInfo(*collection.pool);
}

/// Balances a tree of more than three items; false for anything else.
template <typename T>
bool CollTune(CollT<T>& collection)
{
    constexpr size_t kLargestLeftAlone = 3;
    if (collection.kind != CollKind::Tree || collection.count <= kLargestLeftAlone)
        return false;
    auto* next = collection.first;
    CollT<T>::Attach(collection.root, nullptr, CollT<T>::Balanced(next, collection.count));
    return true;
}

}  // namespace core
