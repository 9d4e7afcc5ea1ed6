// Tagged object lists: resource files whose items are tagged documents, each an "xmlobjs" root holding a list of
// "op" elements under "operations". The loader walks every item in order and hands each op, with a fresh record of
// the owner's size, to the owner's callback, which fills the record from the element; the records of an item are
// kept in document order. What an op means is the owner's business. Main thread only.
#pragma once

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace shell {

/// The ops of one item, as records of the list's op size.
struct TaggedListItem {
    uint32_t opCount = 0;
    std::vector<std::byte> ops;
};

struct TaggedObjectList;
/// Fills `record` from the op element, a zero-terminated tagged text from its "<".
using TaggedOpCallback = void (*)(const char* op, TaggedListItem& item, std::span<std::byte> record);

struct TaggedObjectList {
    core::ResFileT* file = nullptr;
    bool opened = false;
    /// A list holds at most 255 items; a file with more has the rest left out.
    uint8_t itemCount = 0;
    size_t opRecordSize = 0;
    std::vector<TaggedListItem> items;
    TaggedOpCallback onOp = nullptr;
};

/// Opens the file and reads every item's ops, with `flags` added to the resource library's allocation flags for
/// the load; a resident load keeps the whole file in memory while it reads. The flags that were in force before
/// come back (none for a missing list); a file that does not open leaves the list closed.
core::MemFlags LoadTaggedObjectList(TaggedObjectList* list, std::string_view fileName, bool resident,
                                    core::MemFlags flags);
/// Frees the records and closes the file; the result of the close.
core::ErrorCode FreeTaggedObjectList(TaggedObjectList& list);

}  // namespace shell
