#include "office/tasks/todo_tree.h"

#include "franchise/season/hooks.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/office_views.h"
#include "office/rooms/environment.h"
#include "office/tasks/job_search.h"

#include <array>
#include <memory>

namespace office {
namespace {

// The five trees in pre-order: each node's id and its depth below its root.
struct Shape {
    int32_t tree;
    int32_t id;
    int32_t depth;
};
// The order matters twice: the constructor finds parents from it, and Save and Load use a node's
// place in it as its place in the bytes. Moving or inserting an entry therefore changes how saved
// counts are read.
constexpr Shape kShape[kTodoNodes] = {
    {0, 4, 0},  {1, 5, 0},  {1, 12, 1}, {1, 13, 2}, {1, 18, 2}, {1, 14, 1}, {1, 15, 2}, {1, 6, 1},
    {1, 16, 2}, {1, 20, 2}, {1, 21, 3}, {1, 22, 3}, {1, 23, 3}, {1, 9, 2},  {1, 10, 3}, {1, 11, 3},
    {1, 17, 1}, {1, 7, 2},  {1, 8, 3},  {1, 19, 1}, {2, 2, 0},  {2, 3, 1},  {3, 1, 0},  {4, 0, 0},
};

struct HudLink {
    TodoHudHooks hooks;
    int32_t kind = 0;
};
HudLink hud;

// Both the pointer and the values take part in deducing the argument types, so a caller must pass
// exactly the hook's types; hence the casts to int32_t.
template <typename... Arguments>
void Tell(void (*hook)(Arguments...), Arguments... arguments)
{
    if (hook != nullptr)
        hook(arguments...);
}

constexpr int32_t kIconCount = 4;

// The office's answer to the season's to-do and bar requests, bound while the tree set exists.
class TodoHooks final : public franchise::OfficeHooks {
public:
    explicit TodoHooks(OfficeTodoTree& tree) : tree_(tree) {}
    void ShowPrompt(franchise::TodoTree tree) override { Tell(hud.hooks.showActions, static_cast<int32_t>(tree)); }
    void TodoRecount() override
    {
        for (int32_t icon = 0; icon < kIconCount; ++icon)
            Tell(hud.hooks.showActions, icon);
    }
    void RefreshHud() override { Tell(hud.hooks.refreshTask); }
    void SetHudTaskDetails(std::string_view text) override { Tell(hud.hooks.taskDetails, text); }
    void ArmReminder() override { Tell(hud.hooks.armReminder); }
    /// A task that listens to the objects lets them be used: the office that starts in the orientation holds them
    /// back until its tour begins, and nothing else would give them back.
    void ListenToObjects() override { OfficeSetInteractionAllowed(true); }
    void OfferTaskEnd(std::string_view title, std::string_view body) override
    {
        Tell(hud.hooks.offerTaskEnd, title, body);
    }
    void FlashHint(franchise::HudHint hint) override
    {
        // The end of a fast-forward is flashed; the draft's hints say which interaction the bar shows next.
        if (hint == franchise::HudHint::SimComplete)
            Tell(hud.hooks.flashSimComplete);
        else
            hud.kind = static_cast<int32_t>(hint);
    }
    void TodoClear(franchise::TodoTree tree) override { tree_.ClearTree(static_cast<int32_t>(tree)); }
    void TodoClearAll() override { tree_.Clear(); }
    void TodoClearNode(franchise::TodoTree tree, int32_t node) override
    {
        tree_.ClearNode(static_cast<int32_t>(tree), node);
    }
    int32_t TodoCount(franchise::TodoTree tree, int32_t node) override
    {
        return tree_.Count(static_cast<int32_t>(tree), node);
    }
    void TodoAdd(franchise::TodoTree tree, int32_t node, int32_t amount) override
    {
        // A negative amount becomes a Remove, which leaves the total alone: -2 lowers pending by
        // 2, where Add would lower the total too.
        if (amount >= 0)
            (void)tree_.Add(static_cast<int32_t>(tree), node, amount);
        else
            (void)tree_.Remove(static_cast<int32_t>(tree), node, -amount);
    }
    void FocusObject(franchise::TodoTree tree) override
    {
        // The office's views in the order of the trees: the chair, the computer, the phone, the in-tray.
        constexpr std::array<int32_t, kIconCount> kViewOfTree{3, 0, 1, 2};
        // As an unsigned index a negative value also fails the size test; tree 4 has no view and
        // is ignored.
        const auto index = static_cast<size_t>(tree);
        if (index < kViewOfTree.size())
            (void)OfficeFocusView(kViewOfTree[index]);  // a room without the object keeps its focus
    }
    void RefreshRooms() override { OfficeRoomsRefresh(); }
    int32_t SetUpOffers(franchise::OffersArrival arrival) override { return OfficeSetUpJobOffers(arrival); }
    std::vector<std::byte> TodoSave() override { return tree_.Save(); }
    bool TodoLoad(std::span<const std::byte> bytes) override { return tree_.Load(bytes); }

private:
    OfficeTodoTree& tree_;
};

struct TodoState {
    std::unique_ptr<OfficeTodoTree> tree;
    std::unique_ptr<TodoHooks> hooks;
};
TodoState todo;

}  // namespace

OfficeTodoTree::OfficeTodoTree()
{
    // Holds the latest node seen at each depth, so a node's parent is the latest one a level up.
    // Id 21 is entry 10 at depth 3; the latest at depth 2 is entry 9, id 20, which becomes its
    // parent. A depth beyond 3 would need a larger array.
    std::array<int32_t, 4> lastAtDepth{};
    for (size_t i = 0; i < std::size(kShape); ++i) {
        const Shape& shape = kShape[i];
        nodes_[i].id = shape.id;
        nodes_[i].tree = shape.tree;
        nodes_[i].parent = shape.depth == 0 ? -1 : lastAtDepth[static_cast<size_t>(shape.depth - 1)];
        lastAtDepth[static_cast<size_t>(shape.depth)] = static_cast<int32_t>(i);
    }
}

int32_t OfficeTodoTree::IndexOf(int32_t tree, int32_t id) const
{
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].tree == tree && nodes_[i].id == id)
            return static_cast<int32_t>(i);
    return -1;
}

bool OfficeTodoTree::Below(size_t node, size_t ancestor) const
{
    // The walk starts at the node itself, so a node counts as below itself; that is how Count and
    // ClearNode include the node they are given.
    for (int32_t at = static_cast<int32_t>(node); at >= 0; at = nodes_[static_cast<size_t>(at)].parent)
        if (static_cast<size_t>(at) == ancestor)
            return true;
    return false;
}

uint8_t OfficeTodoTree::Count(int32_t tree, int32_t id) const
{
    const int32_t top = IndexOf(tree, id);
    if (top < 0)
        return 0;
    // Added up in full and cut to 8 bits only at the end. With ids 21, 22 and 23 at 1 each and the
    // rest empty, Count gives 3 for id 20, for id 6 above it and for the root 5.
    int32_t sum = 0;
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (Below(i, static_cast<size_t>(top)))
            sum += nodes_[i].pending;
    return static_cast<uint8_t>(sum);
}

bool OfficeTodoTree::HasPending(int32_t tree, int32_t id) const
{
    return Count(tree, id) != 0;
}

bool OfficeTodoTree::Add(int32_t tree, int32_t id, int32_t amount)
{
    const int32_t i = IndexOf(tree, id);
    if (i < 0)
        return false;
    Node& node = nodes_[static_cast<size_t>(i)];
    if (node.pending + amount >= 0)
        node.pending = static_cast<int8_t>(node.pending + amount);
    node.total = static_cast<uint8_t>(node.total + amount);
    return true;
}

bool OfficeTodoTree::Remove(int32_t tree, int32_t id, int32_t amount)
{
    const int32_t i = IndexOf(tree, id);
    if (i < 0)
        return false;
    Node& node = nodes_[static_cast<size_t>(i)];
    // A removal larger than what is pending is dropped whole, not cut to fit: 2 pending less 3
    // stays 2, and the call still returns true.
    if (node.pending - amount >= 0)
        node.pending = static_cast<int8_t>(node.pending - amount);
    return true;
}

void OfficeTodoTree::Clear()
{
    for (Node& node : nodes_) {
        node.pending = 0;
        node.total = 0;
    }
}

void OfficeTodoTree::ClearTree(int32_t tree)
{
    for (Node& node : nodes_) {
        if (node.tree == tree) {
            node.pending = 0;
            node.total = 0;
        }
    }
}

void OfficeTodoTree::ClearNode(int32_t tree, int32_t id)
{
    const int32_t top = IndexOf(tree, id);
    if (top < 0)
        return;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (Below(i, static_cast<size_t>(top))) {
            nodes_[i].pending = 0;
            nodes_[i].total = 0;
        }
    }
}

std::vector<std::byte> OfficeTodoTree::Save() const
{
    std::vector<std::byte> bytes;
    bytes.reserve(kTodoSavedBytes);
    for (const Node& node : nodes_) {
        bytes.push_back(static_cast<std::byte>(node.total));
        bytes.push_back(static_cast<std::byte>(node.pending));
    }
    return bytes;
}

bool OfficeTodoTree::Load(std::span<const std::byte> bytes)
{
    if (bytes.size() < kTodoSavedBytes)
        return false;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        // Total first, then pending, as Save writes them: entry 3 sits in bytes 6 and 7. Bytes
        // past the 48 needed are ignored.
        nodes_[i].total = static_cast<uint8_t>(bytes[2 * i]);
        nodes_[i].pending = static_cast<int8_t>(bytes[2 * i + 1]);
    }
    return true;
}

void OfficeTodoSetHudHooks(const TodoHudHooks& hooks)
{
    hud.hooks = hooks;
}

int32_t OfficeTodoGetKind()
{
    return hud.kind;
}

void OfficeTodoSetKind(int32_t kind)
{
    hud.kind = kind;
}

void OfficeTodoCreate()
{
    if (todo.tree != nullptr)
        return;
    todo.tree = std::make_unique<OfficeTodoTree>();
    // The hooks keep a reference to the tree, and the season a bare pointer to the hooks, so both
    // objects must live until OfficeTodoDestroy.
    todo.hooks = std::make_unique<TodoHooks>(*todo.tree);
    franchise::BoundHooks().office = todo.hooks.get();
}

void OfficeTodoDestroy()
{
    // Unbound before the objects go, or the season would keep a pointer to freed hooks; a
    // different binding set in the meantime is left alone.
    if (franchise::BoundHooks().office == todo.hooks.get())
        franchise::BoundHooks().office = nullptr;
    todo = TodoState{};
}

OfficeTodoTree* OfficeTodo()
{
    return todo.tree.get();
}

int32_t OfficeTodoCount8(int32_t tree, int32_t id)
{
    return todo.tree != nullptr ? todo.tree->Count(tree, id) : 0;
}

}  // namespace office
