/*
 * Links (key, controller) pairs into singly linked lists, and searches, appends to and frees those
 * lists. An insert searches the whole list first, which is what keeps a key from appearing twice.
 * Nodes are created and deleted here, while the controllers they point to are left alone.
 */
#include "ui/widgets/framework/instance_list.h"

#include <new>
#include <vector>

namespace ui {

WidgetController* InstanceListFind(InstanceKey key, const WidgetInstanceNode* from)
{
    for (const WidgetInstanceNode* node = from; node; node = node->next)
        if (node->key == key)
            return node->controller;
    return nullptr;
}

WidgetInstanceNode* InstanceListFindNode(InstanceKey key, WidgetInstanceNode* from)
{
    for (WidgetInstanceNode* node = from; node; node = node->next)
        if (node->key == key)
            return node;
    return nullptr;
}

WidgetInstanceNode* InstanceListLast(WidgetInstanceNode* node)
{
    while (node && node->next)
        node = node->next;
    return node;
}

WidgetController* InstanceListLookup(InstanceKey key, const InstanceList& list)
{
    return InstanceListFind(key, list);
}

WidgetInstanceNode* InstanceListInsert(InstanceKey key, InstanceList& list, WidgetController* controller)
{
    // A second insert of a key keeps the first controller and drops the new one, so a caller that
    // must know which is in force has to look at the returned node.
    if (WidgetInstanceNode* present = InstanceListFindNode(key, list))
        return present;
    auto* node = new (std::nothrow) WidgetInstanceNode{nullptr, controller, key};
    if (!node)
        return nullptr;
    if (!list)
        list = node;
    else
        InstanceListLast(list)->next = node;
    return node;
}

namespace {

void ReleaseNode(WidgetInstanceNode* node)
{
    *node = WidgetInstanceNode{};
    delete node;
}

}  // namespace

void InstanceListRemove(InstanceKey key, InstanceList& list)
{
    // The walk holds the address of the link, not of the node, so removing the head writes
    // straight into `list` without a case of its own.
    for (WidgetInstanceNode** link = &list; *link; link = &(*link)->next) {
        WidgetInstanceNode* node = *link;
        if (node->key != key)
            continue;
        *link = node->next;
        ReleaseNode(node);
        return;
    }
}

void InstanceListFree(InstanceList& list)
{
    // Nodes link only forwards, so they are gathered first and then released in reverse.
    std::vector<WidgetInstanceNode*> nodes;
    for (WidgetInstanceNode* node = list; node; node = node->next)
        nodes.push_back(node);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        ReleaseNode(*it);
    list = nullptr;
}

int32_t InstanceListCount(const InstanceList& list)
{
    int32_t count = 0;
    for (const WidgetInstanceNode* node = list; node; node = node->next)
        ++count;
    return count;
}

}  // namespace ui
