// The lists that tie a widget instance, known by the key of its target path, to its controller. A class's instance
// map owns its list's controllers; the class's script object keeps a second list of the same pairs that owns
// nothing, for its natives to search. A list keeps insertion order and never holds a key twice.
#pragma once

#include <cstdint>

#include "ui/widgets/framework/widget_controller.h"

namespace ui {

using InstanceKey = uint32_t;

struct WidgetInstanceNode {
    WidgetInstanceNode* next = nullptr;
    WidgetController* controller = nullptr;
    InstanceKey key = 0;
};
/// The head of a list; null when it is empty.
using InstanceList = WidgetInstanceNode*;

/// The controller of the first node with the key from `from` on; null when none.
[[nodiscard]] WidgetController* InstanceListFind(InstanceKey key, const WidgetInstanceNode* from);
[[nodiscard]] WidgetInstanceNode* InstanceListFindNode(InstanceKey key, WidgetInstanceNode* from);
[[nodiscard]] WidgetInstanceNode* InstanceListLast(WidgetInstanceNode* node);
/// The controller recorded for the key in the whole list; a recorded null counts as absent.
[[nodiscard]] WidgetController* InstanceListLookup(InstanceKey key, const InstanceList& list);
/// Appends the pair unless the key is present; the node that holds the key, null when no node could be made.
WidgetInstanceNode* InstanceListInsert(InstanceKey key, InstanceList& list, WidgetController* controller);
/// Unlinks and frees the key's node; an absent key changes nothing.
void InstanceListRemove(InstanceKey key, InstanceList& list);
/// Frees every node, tail first; the controllers are not touched.
void InstanceListFree(InstanceList& list);
[[nodiscard]] int32_t InstanceListCount(const InstanceList& list);

}  // namespace ui
