#include "shell/modules/tagged_lists.h"

#include "core/markup/tag_scanner.h"
#include "shell/app/program.h"

#include <algorithm>
#include <string>

namespace shell {
namespace {

constexpr core::FsDevice kDefaultDevice = 0;
constexpr uint32_t kMostItems = 255;
constexpr std::string_view kFirstOp = "xmlobjs.operations.op";

void ReadItem(TaggedObjectList& list, std::string text, TaggedListItem& item)
{
    // The root's version attribute is read for its own sake only: nothing depends on it yet.
    const char* root = core::MarkupFindPath(text.c_str(), "xmlobjs");
    (void)(root != nullptr ? core::MarkupAttrInt(root, "version", 0) : 0);
    const char* first = core::MarkupFindPath(text.c_str(), kFirstOp);
    for (const char* op = first; op != nullptr; op = core::MarkupNextSame(op))
        ++item.opCount;
    if (item.opCount == 0)
        return;
    item.ops.assign(size_t{item.opCount} * list.opRecordSize, std::byte{0});
    size_t index = 0;
    for (const char* op = first; op != nullptr; op = core::MarkupNextSame(op), ++index) {
        const std::span<std::byte> record(item.ops.data() + index * list.opRecordSize, list.opRecordSize);
        if (list.onOp != nullptr)
            list.onOp(op, item, record);
    }
}

/// The item's text with its terminating zero, as the scanner reads it.
std::string ItemText(core::ResFileT* file, uint32_t item, bool resident)
{
    const size_t size = core::ResGetItemSize(file, item);
    if (resident) {
        const std::byte* data = core::ResGetItem(file, item, core::MemHeapId::Main);
        std::string text = data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
        // The text is copied out; an item that will not let go stays until the file is unloaded below.
        if (data != nullptr)
            (void)core::ResReleaseItem(file, item);
        return text;
    }
    std::vector<std::byte> bytes(size);
    if (core::ResReadItem(file, item, bytes) != core::ErrorCode::Ok)
        return {};
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

core::MemFlags LoadTaggedObjectList(TaggedObjectList* list, std::string_view fileName, bool resident,
                                    core::MemFlags flags)
{
    if (list == nullptr)
        return core::MemFlags::BestFit;
    // Setting the flags answers the ones before, which `before` already holds.
    const core::MemFlags before = core::ResGetAllocFlags();
    (void)core::ResSetAllocFlags(before | flags);
    list->file = core::ResOpen(fileName, kDefaultDevice);
    list->opened = list->file != nullptr;
    if (!list->opened) {
        LogNote(Joined({fileName, ": cannot be opened, and its objects are left out"}));
        (void)core::ResSetAllocFlags(before);
        return before;
    }
    // A file that cannot be held in memory whole is read item by item instead.
    const bool held = resident && core::ResMakeResident(list->file, core::MemHeapId::Main, core::ResWhole::WholeFile) ==
                                      core::ErrorCode::Ok;
    const uint32_t count = core::ResItemCount(list->file);
    if (count > kMostItems)
        LogNote(Joined({fileName, ": only its first 255 items are read"}));
    list->itemCount = static_cast<uint8_t>(std::min(count, kMostItems));
    list->items.assign(list->itemCount, TaggedListItem{});
    for (uint32_t item = 0; item < list->itemCount; ++item)
        ReadItem(*list, ItemText(list->file, item, held), list->items[item]);
    // The items are copied out; what will not unload now goes with the file's close.
    if (held)
        (void)core::ResUnloadAll(list->file);
    (void)core::ResSetAllocFlags(before);
    return before;
}

core::ErrorCode FreeTaggedObjectList(TaggedObjectList& list)
{
    list.items.clear();
    list.itemCount = 0;
    list.opened = false;
    core::ResFileT* file = list.file;
    list.file = nullptr;
    return file != nullptr ? core::ResClose(file) : core::ErrorCode::Ok;
}

}  // namespace shell
