// Characters' models by level of detail, their swap selections and the part-draw records that hand them to the
// cluster batch. A LOD set is a short list of models of falling detail, each drawn above a screen-area threshold; a
// swap selection picks one variant of each of a model's swap groups (sleeves, masks, hair under a cap), and its
// dirty words say when the list of sub-meshes to draw must be rebuilt. Once a frame every registered candidate's
// on-screen area picks its level.
#pragma once

#include "core/resource/resource_file.h"
#include "render/models/cluster_batch.h"
#include "render/models/model_image.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace render {

/// Items of an entry list: 0 a level without a model, kLodListEndItem the end of the list.
inline constexpr uint32_t kLodEmptyItem = 0;
inline constexpr uint32_t kLodListEndItem = 0xFFFF;

struct LodEntry {
    float threshold = 0;  ///< the smallest on-screen area this level is drawn at
    uint32_t item = kLodListEndItem;
    std::unique_ptr<ModelImage> image;
    const ModelImage* viewImage = nullptr;
    ModelContext view;
    bool hasView = false;
};

struct LodSet {
    std::string name;
    uint32_t flags = 0;
    core::ResFileT* file = nullptr;
    uint32_t count = 0;
    std::span<LodEntry> entries;
};

/// Loads every entry up to the end of the list from the file; a missing or refused image leaves its level without a
/// view. The count of entries walked.
uint32_t LodSetLoad(LodSet& set, std::span<LodEntry> entries, std::string_view name, uint32_t flags,
                    core::ResFileT* file, const SkeletonChunk* skeleton);
/// The same with the images' bytes taken in turn from the list; with `readFirst` each item is read into its buffer.
uint32_t LodSetLoadFrom(LodSet& set, std::span<LodEntry> entries, std::string_view name, uint32_t flags,
                        core::ResFileT* file, const SkeletonChunk* skeleton, std::span<std::vector<std::byte>> images,
                        bool readFirst);
void LodSetRelease(LodSet& set);
/// Builds the entry's view over a model image of the current layout (others leave it without one), numbering its
/// materials as the current override does and binding its bones to the skeleton by name.
void LodEntryAttach(LodEntry& entry, std::unique_ptr<ModelImage> image, const SkeletonChunk* skeleton);
void LodEntryDetach(LodEntry& entry);
/// The material table that following loads number their materials by; null for each model's own.
void LodSetMaterialOverride(const MaterialTable* table);
/// The first level with an image whose threshold is below the area; past them all, the last real level.
[[nodiscard]] uint32_t LodSelect(const LodSet& set, float area);
[[nodiscard]] const ModelContext* LodEntryAt(const LodSet& set, uint32_t level);

inline constexpr size_t kSwapGroups = 64;
inline constexpr uint8_t kNoVariant = 255;
struct SwapSelection {
    std::array<uint32_t, 2> dirty{};
    std::array<uint8_t, kSwapGroups> variants{};
};
/// The sub-meshes that the selection shows, group by group; the count written (cut at the buffer's end).
uint32_t SwapListBuild(std::span<uint16_t> buffer, const ModelContext& view, const SwapSelection& selection);
/// No variant of any group, every group dirty.
void SwapSelectionReset(SwapSelection& selection);
/// Marks the group dirty when the value changes; the dirty word after the change.
uint32_t DisplayMaterialSetByte(SwapSelection& selection, uint32_t group, uint8_t value);

inline constexpr uint32_t kPartDrawFresh = 0x411;
inline constexpr uint32_t kPartDrawNewView = 0x410;
inline constexpr size_t kPartDrawListRoom = 256;

struct PartDrawRecord {
    uint32_t inUse = 0;
    std::array<uint32_t, 2> flags{};
    const ModelContext* view = nullptr;
    SwapSelection swap;
    std::vector<uint16_t> list;
    const void* pose = nullptr;
    const MaterialList* materials = nullptr;
};
void PartDrawInit(PartDrawRecord& record);
/// DisplayMaterialSetByte on the swap selection of one of a character's part-draw records (kNoVariant hides the
/// group); 0, with nothing changed, for a part the character does not have.
uint32_t SwapSelectionSetForPart(std::span<PartDrawRecord> parts, size_t part, uint32_t group, uint8_t value);
/// A new view marks the record for a rebuild of its draw list.
void PartDrawSetView(PartDrawRecord& record, const ModelContext* view);
/// Rebuilds the draw list when the selection changed.
void PartDrawRefresh(PartDrawRecord& record);
/// The parameters of a submission: eight words, of which the third and fourth are floats (brightness and the
/// second value) and the fifth holds the two flag bytes.
using PartDrawParameters = std::array<uint32_t, kClusterBlockWords>;
/// One cluster record for each listed sub-mesh; the records added, none without a view.
uint32_t PartDrawSubmit(const PartDrawParameters* parameters, PartDrawRecord& record, const RenderStateSet* states,
                        uint32_t sortKey);
/// Draws the listed sub-meshes at once, unculled.
platform::gfx::Result PartDrawNow(PartDrawRecord& record, const void* pose);

inline constexpr size_t kLodCandidates = 255;
struct LodCandidate {
    uint32_t level = 0;
    float area = 0;
    float areaCopy = 0;
    uint32_t clip = 0;
    uint32_t clipMask = kClipAll;
    LodSet* set = nullptr;
    std::optional<BoundingBox> box;
    const core::Mat4* world = nullptr;
    const core::Mat4* extra = nullptr;
    bool locked = false;
};
enum class LodList : uint8_t { Players, People };
/// A full list ignores the candidate.
void LodCandidateAdd(LodCandidate* candidate, LodList list = LodList::Players);
/// The last candidate takes the freed place.
void LodCandidateRemove(LodCandidate* candidate, LodList list = LodList::Players);
void LodCandidatesClear();
[[nodiscard]] uint32_t LodCandidateCount(LodList list);
/// Once a frame: each candidate's on-screen area through the view of matrix slot 3, and its level from it; with
/// `clipToWindow` a box outside the middle of the screen counts as culled.
void LodAssignFrame(bool clipToWindow);
/// False lets the next LodAssignFrame run.
void LodFrameDone(bool done);

}  // namespace render
