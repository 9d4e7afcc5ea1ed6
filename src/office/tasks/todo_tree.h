// The office's to-do list: five fixed trees of counted nodes (talk, computer, phone, reports and a spare), to which
// the season's tasks add what they leave for the user and from which the HUD's icons and the computer's menu read
// what waits. A node's pending count never goes below 0; its total counts every addition. The trees live while
// the HUD's task list runs, and their counts are saved with the franchise (two bytes a node, in pre-order).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace office {

inline constexpr int32_t kTodoTrees = 5;
inline constexpr int32_t kTodoNodes = 24;
inline constexpr size_t kTodoSavedBytes = 2 * kTodoNodes;

/// The roots: talk 4, computer 5, phone 2, reports 1, spare 0.
enum class TodoRoot : int32_t { Talk = 4, Computer = 5, Phone = 2, Reports = 1, Spare = 0 };

class OfficeTodoTree {
public:
    OfficeTodoTree();

    /// The pending sum of the node's subtree, as the HUD reads it (low 8 bits); 0 for an id not in the tree.
    [[nodiscard]] uint8_t Count(int32_t tree, int32_t id) const;
    [[nodiscard]] bool HasPending(int32_t tree, int32_t id) const;
    /// Raises the total, and the pending count unless the result would be negative; false for an unknown node.
    bool Add(int32_t tree, int32_t id, int32_t amount);
    /// Lowers the pending count unless the result would be negative; false for an unknown node.
    bool Remove(int32_t tree, int32_t id, int32_t amount);
    void Clear();
    void ClearTree(int32_t tree);
    /// Empties the node and every node below it, totals and all.
    void ClearNode(int32_t tree, int32_t id);
    [[nodiscard]] std::vector<std::byte> Save() const;
    /// Reads the saved counts back; false (and nothing changed) when there are too few bytes.
    [[nodiscard]] bool Load(std::span<const std::byte> bytes);

    struct Node {
        int32_t id = 0;
        int8_t pending = 0;
        uint8_t total = 0;
        int32_t tree = 0;
        int32_t parent = -1;  ///< index in pre-order; -1 for a root
    };
    [[nodiscard]] std::span<const Node> Nodes() const { return nodes_; }

private:
    [[nodiscard]] int32_t IndexOf(int32_t tree, int32_t id) const;
    [[nodiscard]] bool Below(size_t node, size_t ancestor) const;
    std::array<Node, kTodoNodes> nodes_{};
};

/// What the season's requests to the office bar become; the shell binds them to the bar. Unbound, they do nothing.
struct TodoHudHooks {
    /// The running task has changed.
    void (*refreshTask)() = nullptr;
    /// The task line's detail; empty for none.
    void (*taskDetails)(std::string_view text) = nullptr;
    /// The count of one icon: 0 talk, 1 computer, 2 phone, 3 reports.
    void (*showActions)(int32_t kind) = nullptr;
    /// The end-of-task question may be asked once more.
    void (*armReminder)() = nullptr;
    /// The fast-forward has reached its target.
    void (*flashSimComplete)() = nullptr;
    /// The running task asks whether the user is done with it.
    void (*offerTaskEnd)(std::string_view title, std::string_view body) = nullptr;
};
void OfficeTodoSetHudHooks(const TodoHudHooks& hooks);
/// The kind of interaction that the bar shows next (the draft's picks, the user on the clock, none).
[[nodiscard]] int32_t OfficeTodoGetKind();
void OfficeTodoSetKind(int32_t kind);

/// The one tree set of the running HUD task list.
void OfficeTodoCreate();
void OfficeTodoDestroy();
[[nodiscard]] OfficeTodoTree* OfficeTodo();
/// Count on the running tree set; 0 while there is none.
[[nodiscard]] int32_t OfficeTodoCount8(int32_t tree, int32_t id);

}  // namespace office
