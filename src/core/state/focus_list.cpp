/*
 * Keeps up to eight cameras, the current one first, in a state block that can be saved and
 * restored. FocusSelect leaves the previous camera before it enters the new one, and FocusRelease
 * hands over to the next in line. An entry's own callbacks replace the attach and detach hooks.
 */
#include "core/state/focus_list.h"

#include "core/state/state_blocks.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace core {
namespace {

using render::Camera;
using render::ViewT;

struct Entry {
    Camera* camera;
    FocusCallback enter;
    FocusCallback leave;
};

struct FocusList {
    Entry* begin() { return entries.data(); }
    Entry* end() { return entries.data() + count; }

    FocusHooks hooks;
    ViewT* view;
    size_t count;
    std::array<Entry, 8> entries;  ///< the current one first
};

FocusList* list = nullptr;

// Records are raw copies, so FocusList must stay trivially copyable and its pointers must still
// hold on restore. Neither direction calls enter or leave.
constexpr StateBlockSaveCallbacks kSaveCallbacks = {
    .save = [](const void* data, std::byte* record) { std::memcpy(record, data, sizeof(FocusList)); },
    .recordSize = [] { return sizeof(FocusList); },
    .restore = [](void* data, const std::byte* record) { std::memcpy(data, record, sizeof(FocusList)); },
};

Entry* Find(const Camera& camera)
{
    if (!list)
        return nullptr;
    Entry* entry = std::ranges::find(*list, &camera, &Entry::camera);
    return entry == list->end() ? nullptr : entry;
}

bool Enter(ViewT& view, const Entry& entry)
{
    if (entry.enter)
        return entry.enter(view, *entry.camera);
    list->hooks.attach(view, *entry.camera);
    return true;
}

// Without a leave callback, success means that the view has no camera after the detach.
bool Leave(ViewT& view, const Entry& entry)
{
    if (entry.leave)
        return entry.leave(view, *entry.camera);
    list->hooks.detach(view, *entry.camera);
    return list->hooks.cameraOf(view) == nullptr;
}

}  // namespace

StateBlock* CreateFocusList(const FocusHooks& hooks)
{
    StateBlock* block = RegisterStateBlock(kMatchGroup, list, "vptm"_cc);
    if (!block)
        return nullptr;
    static_cast<FocusList*>(StateBlockData(*block))->hooks = hooks;
    // Each peer has its own cameras, so the list never counts as a difference.
    StateBlockSetCallbacks(*block, {.compareOrChecksum = [](const void*, const void*) { return 0u; }});
    StateBlockSetSaveCallbacks(*block, kSaveCallbacks);
    CommitStateBlock(*block);
    return block;
}

bool FocusListExists()
{
    return list != nullptr;
}

bool FocusSelect(ViewT& view, Camera& camera, FocusCallback enter, FocusCallback leave)
{
    if (!list)
        return false;
    if (!list->view)
        list->view = &view;
    Entry* entry = Find(camera);
    // Nothing is called for the current camera. The callbacks passed in count only when the camera
    // is new to the list.
    if (entry == list->begin())
        return true;
    // The test for a full list comes first, so a refused newcomer does not make the current camera
    // leave.
    if ((!entry && list->count == list->entries.size()) || (list->count > 0 && !Leave(view, list->entries[0])))
        return false;
    if (!entry) {
        entry = &list->entries[list->count++];
        *entry = {&camera, enter, leave};
    }
    // Moves only the chosen entry: selecting C in A, B, C gives C, A, B.
    std::rotate(list->begin(), entry, entry + 1);
    return Enter(view, list->entries[0]);
}

bool FocusRelease(ViewT& view, Camera& camera)
{
    Entry* entry = Find(camera);
    if (!entry)
        return false;
    if (entry == list->begin()) {
        Leave(view, *entry);
        // The successor is still in slot 1 here, because the removal comes afterwards.
        if (list->count > 1)
            Enter(view, list->entries[1]);
    }
    std::shift_left(entry, list->end(), 1);
    --list->count;
    return true;
}

// The entry keeps its place and callbacks. A current entry leaves with the old camera and enters
// with the new one; if leaving fails, the key stays.
bool FocusSetKey(ViewT& view, Camera& camera, Camera& newCamera)
{
    Entry* entry = Find(camera);
    const bool isCurrent = entry && entry == list->begin();
    if (!entry || (isCurrent && !Leave(view, *entry)))
        return false;
    entry->camera = &newCamera;
    return !isCurrent || Enter(view, *entry);
}

Camera* FocusCurrentKey()
{
    return list && list->count > 0 ? list->entries[0].camera : nullptr;
}

void FocusReapply()
{
    // A current camera implies a view, since FocusSelect sets the view before it adds an entry.
    if (Camera* current = FocusCurrentKey(); current && list->hooks.cameraOf(*list->view) != current)
        list->hooks.attach(*list->view, *current);
}

}  // namespace core
