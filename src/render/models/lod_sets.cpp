/*
 * Loads the detail levels of a model, picks one per frame from its size on screen, and draws parts
 * with a chosen variant per swap group. Loading turns images into views held by the level entries;
 * LodAssignFrame measures the registered candidates and stores a level in each, and LodEntryAt
 * turns a level into a view. A part record takes such a view and rebuilds its cluster list only
 * when its swap selection is marked dirty, just before it is submitted or drawn. The material
 * override, the candidate lists and the frame flag are shared by all sets, so the override must be
 * set before loading and the flag cleared before a new assignment.
 */
#include "render/models/lod_sets.h"

#include "core/math/matrix_stack.h"
#include "render/models/mesh_drawing.h"
#include "render/models/render_context.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace render {
namespace {

constexpr uint32_t kDirtyWordBits = 32;
constexpr size_t kViewSlot = 3;

// The middle of the screen that a clipped-to-window box must touch.
constexpr float kWindowLeft = -0.3f;
constexpr float kWindowRight = 0.8f;
constexpr float kWindowBottom = -0.1f;
constexpr float kWindowTop = 0.4f;

// Words of a submission's parameters.
constexpr size_t kBrightnessWord = 2;
constexpr size_t kSecondWord = 3;
constexpr size_t kFlagsWord = 4;
constexpr uint32_t kByteMask = 0xFF;
constexpr uint32_t kByteBits = 8;

// The override table and the candidates are borrowed pointers: their owners must keep them alive
// while they are listed here.
struct LodState {
    const MaterialTable* materialOverride = nullptr;
    std::array<std::vector<LodCandidate*>, 2> lists;
    bool frameDone = false;
};
LodState& State()
{
    static LodState state;
    return state;
}

std::vector<LodCandidate*>& List(LodList list)
{
    return State().lists[static_cast<size_t>(list)];
}

// The set keeps a span over the caller's entries, not a copy, so that array has to outlive the
// set's use.
void Clear(LodSet& set, std::span<LodEntry> entries, std::string_view name, uint32_t flags, core::ResFileT* file)
{
    set = LodSet{};
    set.name = name;
    set.flags = flags;
    set.file = file;
    set.entries = entries;
}

/// The entries up to the end of the list.
uint32_t Walked(std::span<LodEntry> entries)
{
    // The end marker is not counted but stays inside the entries span, where LodSelect looks for
    // it.
    uint32_t count = 0;
    while (count < entries.size() && entries[count].item != kLodListEndItem)
        ++count;
    return count;
}

void ClusterListOf(std::vector<uint16_t>& list, const ModelContext& view, const SwapSelection& selection)
{
    if (view.swap == nullptr) {
        list.clear();
        return;
    }
    // The list is opened to its full room because SwapListBuild writes into existing elements; the
    // second resize trims it to the count actually written.
    list.resize(kPartDrawListRoom);
    list.resize(SwapListBuild(list, view, selection));
}

}  // namespace

void LodEntryAttach(LodEntry& entry, std::unique_ptr<ModelImage> image, const SkeletonChunk* skeleton)
{
    // Detaching first means a null, outdated or unresolvable image leaves the entry empty instead
    // of showing its former model. A rejected image is freed with the parameter.
    LodEntryDetach(entry);
    if (image == nullptr || !ModelIsCurrent(image->Bytes()) || ResolveModelImage(*image) != ModelResult::Ok)
        return;
    entry.image = std::move(image);
    entry.viewImage = entry.image.get();
    ModelContextFill(entry.view, *entry.image);
    // The override is applied at attach time only; entries that are already attached keep their
    // materials when the table changes.
    if (State().materialOverride != nullptr)
        ModelRemapMaterials(entry.view, *State().materialOverride);
    if (skeleton != nullptr)
        ModelRemapSkeleton(entry.view, *skeleton);
    entry.hasView = true;
}

void LodEntryDetach(LodEntry& entry)
{
    // The view is cleared before the image it was filled from is destroyed.
    ModelContextClear(entry.view);
    entry.hasView = false;
    entry.viewImage = nullptr;
    entry.image.reset();
}

uint32_t LodSetLoad(LodSet& set, std::span<LodEntry> entries, std::string_view name, uint32_t flags,
                    core::ResFileT* file, const SkeletonChunk* skeleton)
{
    Clear(set, entries, name, flags, file);
    set.count = Walked(entries);
    for (uint32_t i = 0; i < set.count; ++i) {
        LodEntry& entry = entries[i];
        LodEntryDetach(entry);
        // An empty level is still counted, so level numbers stay equal to entry indices.
        if (entry.item == kLodEmptyItem || file == nullptr)
            continue;
        LodEntryAttach(entry, LoadModelImage(file, entry.item), skeleton);
    }
    return set.count;
}

// Takes the levels' bytes from the caller's buffers, either as they stand or after reading each
// item into its buffer. Once the buffers run out, the remaining levels stay detached.
uint32_t LodSetLoadFrom(LodSet& set, std::span<LodEntry> entries, std::string_view name, uint32_t flags,
                        core::ResFileT* file, const SkeletonChunk* skeleton, std::span<std::vector<std::byte>> images,
                        bool readFirst)
{
    Clear(set, entries, name, flags, file);
    set.count = Walked(entries);
    size_t next = 0;
    for (uint32_t i = 0; i < set.count; ++i) {
        LodEntry& entry = entries[i];
        LodEntryDetach(entry);
        if (entry.item == kLodEmptyItem || next >= images.size())
            continue;
        // Buffers are handed out to non-empty levels in order: for item, empty, item, the third
        // entry gets images[1]. A failed read uses up its buffer as well.
        std::vector<std::byte>& bytes = images[next++];
        if (readFirst) {
            const uint32_t size = file != nullptr ? core::ResGetItemSize(file, entry.item) : 0;
            bytes.resize(size);
            if (size == 0 || core::ResReadItem(file, entry.item, bytes) != core::ErrorCode::Ok)
                continue;  // no image: the level draws nothing
        }
        LodEntryAttach(entry, std::make_unique<ModelImage>(bytes), skeleton);
    }
    return set.count;
}

void LodSetRelease(LodSet& set)
{
    for (uint32_t i = 0; i < set.count && i < set.entries.size(); ++i) {
        LodEntry& entry = set.entries[i];
        if (entry.item == kLodEmptyItem || !entry.hasView)
            continue;
        // The resource file is asked first because an image may not have come from its loaded
        // items, as when LodSetLoadFrom used the caller's bytes.
        if (set.file != nullptr && core::ResIsItemLoaded(set.file, entry.item))
            ReleaseModelImage(set.file, entry.item);
        LodEntryDetach(entry);
    }
    // Forgetting the entries makes a second release do nothing.
    set.entries = {};
    set.count = 0;
}

void LodSetMaterialOverride(const MaterialTable* table)
{
    State().materialOverride = table;
}

// Returns the first level that has an image and a threshold strictly below the area, so thresholds
// should fall from level to level. With 0.5, 0.1 and 0.0, an area of 0.2 gives level 1. An area of
// 0 matches none, the scan stops at 3, and the step back gives level 2. An empty set gives 0, for
// which LodEntryAt returns null.
uint32_t LodSelect(const LodSet& set, float area)
{
    uint32_t level = 0;
    while (level < set.count && !(set.entries[level].image != nullptr && set.entries[level].threshold < area))
        ++level;
    // Past the last level that qualifies: the terminator stands for the last real level.
    while (level > 0 && (level >= set.entries.size() || set.entries[level].item == kLodListEndItem))
        --level;
    return level;
}

const ModelContext* LodEntryAt(const LodSet& set, uint32_t level)
{
    if (level >= set.count || !set.entries[level].hasView)
        return nullptr;
    // Points into the entry itself, so it is good only until that entry is detached.
    return &set.entries[level].view;
}

uint32_t SwapListBuild(std::span<uint16_t> buffer, const ModelContext& view, const SwapSelection& selection)
{
    if (view.swap == nullptr)
        return 0;
    const size_t groups = std::min(view.swap->groups.size(), kSwapGroups);
    uint32_t written = 0;
    for (size_t g = 0; g < groups; ++g) {
        const uint8_t variant = selection.variants[g];
        // A group with no choice, or with a variant this model does not offer, adds no clusters;
        // the same selection can thus serve views with different numbers of choices.
        if (variant == kNoVariant || variant >= view.swap->groups[g].choiceCount)
            continue;
        // Each group's clusters follow directly on the previous ones: if group 0 writes 3, group 1
        // starts at buffer[3].
        written += SwapChoiceClusters(view.swap, buffer.subspan(written), static_cast<uint32_t>(g), variant);
    }
    return written;
}

void SwapSelectionReset(SwapSelection& selection)
{
    selection.variants.fill(kNoVariant);
    // Every bit is set so that the first refresh builds the list even if no variant is changed.
    selection.dirty.fill(~uint32_t{0});
}

// Returns the whole dirty word of the group, including bits set by earlier changes, or 0 for a
// group out of range. Group 37 is bit 5 of word 1. Setting the value already held marks nothing
// and so avoids a rebuild.
uint32_t DisplayMaterialSetByte(SwapSelection& selection, uint32_t group, uint8_t value)
{
    if (group >= kSwapGroups)
        return 0;
    uint32_t& word = selection.dirty[group / kDirtyWordBits];
    if (selection.variants[group] != value) {
        selection.variants[group] = value;
        word |= 1u << (group % kDirtyWordBits);
    }
    return word;
}

uint32_t SwapSelectionSetForPart(std::span<PartDrawRecord> parts, size_t part, uint32_t group, uint8_t value)
{
    return part < parts.size() ? DisplayMaterialSetByte(parts[part].swap, group, value) : 0;
}

void PartDrawInit(PartDrawRecord& record)
{
    record = PartDrawRecord{};
    record.inUse = 1;
    SwapSelectionReset(record.swap);
    record.flags = {kPartDrawFresh, kPartDrawFresh};
}

void PartDrawSetView(PartDrawRecord& record, const ModelContext* view)
{
    // Views are compared by address, so one refilled in place counts as unchanged.
    if (view == record.view)
        return;
    record.view = view;
    record.flags[0] |= kPartDrawNewView;
    record.flags[1] |= kPartDrawNewView;
    // The cluster list was built from the former view's swap table, so it must be rebuilt even
    // though the variants are the same.
    record.swap.dirty.fill(~uint32_t{0});
}

void PartDrawRefresh(PartDrawRecord& record)
{
    // With no view the dirty bits are kept, so the changes take effect once a view is set. Any
    // single bit rebuilds the whole list.
    if (record.view == nullptr || (record.swap.dirty[0] == 0 && record.swap.dirty[1] == 0))
        return;
    ClusterListOf(record.list, *record.view, record.swap);
    record.swap.dirty = {};
}

uint32_t PartDrawSubmit(const PartDrawParameters* parameters, PartDrawRecord& record, const RenderStateSet* states,
                        uint32_t sortKey)
{
    PartDrawRefresh(record);
    if (record.view == nullptr)
        return 0;
    ClusterTemplate look;
    if (parameters != nullptr) {
        // The parameter words carry raw float bits, so they are reinterpreted, not converted:
        // 0x3F800000 is 1.0.
        look.brightness = std::bit_cast<float>((*parameters)[kBrightnessWord]);
        look.second = std::bit_cast<float>((*parameters)[kSecondWord]);
        // The two low bytes become separate flags: 0x1234 gives 0x34 and then 0x12.
        look.flags = {static_cast<uint8_t>((*parameters)[kFlagsWord] & kByteMask),
                      static_cast<uint8_t>(((*parameters)[kFlagsWord] >> kByteBits) & kByteMask)};
        look.block = *parameters;
    }
    // Taken before the add, so that the loop below gives this part's pose to the new records and
    // leaves earlier submissions alone.
    const uint32_t first = static_cast<uint32_t>(ClusterBatchRecords().size());
    const uint32_t added = ClusterAddList(record.materials, record.view, nullptr, look, states, record.list, sortKey);
    for (ClusterRecord& submitted : ClusterBatchRecords().subspan(first))
        submitted.pose = record.pose;
    return added;
}

platform::gfx::Result PartDrawNow(PartDrawRecord& record, const void* pose)
{
    PartDrawRefresh(record);
    if (record.view == nullptr)
        return platform::gfx::Result::Ok;
    ContextSetModel(record.view);
    ContextSetMaterialList(record.materials);
    ContextSetUserValue(reinterpret_cast<uintptr_t>(pose));
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    platform::gfx::Result result = platform::gfx::Result::Ok;
    for (const uint16_t subMesh : record.list) {
        const platform::gfx::Result drawn = DrawClusterWith(*record.view, subMesh);
        // Keeps the first failure but goes on drawing, so one bad cluster does not hide the rest.
        if (result == platform::gfx::Result::Ok)
            result = drawn;
    }
    return result;
}

void LodCandidateAdd(LodCandidate* candidate, LodList list)
{
    std::vector<LodCandidate*>& candidates = List(list);
    // A null candidate or a full list is ignored without notice. Duplicates are accepted, and each
    // removal takes out one occurrence.
    if (candidate == nullptr || candidates.size() >= kLodCandidates)
        return;
    candidates.push_back(candidate);
}

void LodCandidateRemove(LodCandidate* candidate, LodList list)
{
    std::vector<LodCandidate*>& candidates = List(list);
    const auto found = std::ranges::find(candidates, candidate);
    if (found == candidates.end())
        return;
    *found = candidates.back();
    // The last element has just filled the gap, so removal moves nothing else but does not
    // preserve the list's order.
    candidates.pop_back();
}

void LodCandidatesClear()
{
    for (auto& list : State().lists)
        list.clear();
}

uint32_t LodCandidateCount(LodList list)
{
    return static_cast<uint32_t>(List(list).size());
}

void LodAssignFrame(bool clipToWindow)
{
    LodState& s = State();
    // Further calls do nothing until LodFrameDone(false), so the first caller's clipToWindow
    // decides for the frame.
    if (s.frameDone)
        return;
    ClipSetProjection(nullptr);
    const core::Mat4& view = core::MatSlotGet(kViewSlot);
    for (auto& list : s.lists) {
        for (LodCandidate* c : list) {
            // Clearing first means a candidate with no box or world matrix, or one clipped away,
            // is selected with area 0 and falls to its last level.
            c->area = 0;
            c->areaCopy = 0;
            if (c->box && c->world != nullptr) {
                ClipSetModelViewProduct(c->world, c->extra, &view);
                ScreenBox screen{};
                BoxInitEmpty(screen);
                c->clip = ClipBox(*c->box, &screen);
                // The tests are strict, so a box that just touches an edge is still inside; one
                // spanning x 0.9 to 1.0 is outside because 0.9 exceeds 0.8.
                const bool outside = screen.max[0] < kWindowLeft || screen.min[0] > kWindowRight ||
                                     screen.max[1] < kWindowBottom || screen.min[1] > kWindowTop;
                if (clipToWindow && outside)
                    c->clip = kClipAll;
                // The candidate's own mask decides which clip bits discard it; with a mask of 0 it
                // is measured even when marked kClipAll.
                if ((c->clip & c->clipMask) == 0) {
                    // Width times height on screen: x from -0.5 to 0.5 and y from -0.25 to 0.25
                    // give 0.5.
                    c->area = std::abs((screen.max[0] - screen.min[0]) * (screen.max[1] - screen.min[1]));
                    c->areaCopy = c->area;
                }
            }
            // A locked candidate keeps its level, though its area and clip result are still
            // updated.
            if (c->set != nullptr && !c->locked)
                c->level = LodSelect(*c->set, c->area);
        }
    }
    s.frameDone = true;
}

// False lets the next LodAssignFrame run; true makes it skip its work.
void LodFrameDone(bool done)
{
    State().frameDone = done;
}

}  // namespace render
