// Model slots and instances, and the cluster records of a frame. A slot holds one model image with its texture set;
// an instance draws a model with its own part list, material list, matrix, dirty bits and draw kind. Each frame the
// instances turn their clusters into records of one batch (at most kClusterBatchRecords), sorted so that records
// of one material, then of one texture, come together before the batch is drawn.
#pragma once

#include "core/math/matrix.h"
#include "render/device/device_layer.h"
#include "render/models/materials.h"
#include "render/models/model_image.h"
#include "render/models/render_context.h"
#include "render/textures/textures.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace render {

/// True for a model image of the current layout; static meshes and older images are not.
[[nodiscard]] bool ModelIsCurrent(std::span<const std::byte> image);
[[nodiscard]] bool ModelIsStaticMesh(std::span<const std::byte> image);
/// Prepares a model image of the current layout for drawing; other images are left as they are.
[[nodiscard]] ModelResult ModelFixup(ModelImage& image);

/// A texture set with the material list of the same image.
struct TextureSet {
    Model textures;
    MaterialList materials;
    bool built = false;
    bool hasMaterials = false;
    std::vector<std::byte> copy;  ///< the texture package, when the set reads a copy of it
};
enum class TextureSetPlace : uint8_t { Copy, InPlace };
/// Builds the set over the image's texture package (or a copy of it), and its materials when the image has them;
/// false when the package does not open.
[[nodiscard]] bool TextureSetBuild(ModelImage& image, TextureSet& set, TextureSetPlace place);
void TextureSetRelease(TextureSet& set);
/// Copies texture `sourceIndex` of the source over texture `index` of the set, whose device copies are rebuilt on
/// the next bind; false, with nothing changed, when either is missing or their sizes differ.
[[nodiscard]] bool TextureReplace(TextureSet& set, size_t index, const Model& source, size_t sourceIndex);
/// Copies the source palette's entries (16, or 256 for one of 128 bytes or more) into palette `index` of the set
/// from entry `offset` on, as many as fit; false when either palette is missing.
[[nodiscard]] bool PaletteReplace(TextureSet& set, size_t index, const Model& source, size_t sourceIndex,
                                  uint32_t offset);

inline constexpr int32_t kNoModel = -1;
struct ModelSlot {
    int32_t id = kNoModel;
    bool loaded = false;
    std::unique_ptr<ModelImage> image;
    TextureSet textures;
    std::array<uint8_t, 2> marks{0xFF, 0xFF};
};
void ModelSlotInit(ModelSlot& slot);
void ModelSlotRelease(ModelSlot& slot);
/// Takes a copy of the image, resolves it and builds (or rebuilds) its texture set; a refused image leaves the
/// slot empty and gives the reason.
[[nodiscard]] ModelResult ModelSlotLoad(ModelSlot& slot, std::span<const std::byte> image, int32_t id);
/// The bytes of the image's first chunk; none for an empty slot or an image without chunks.
[[nodiscard]] std::optional<std::span<const std::byte>> ModelSlotFirstEntry(const ModelSlot& slot);

/// Instance flag bits.
enum InstanceFlag : uint32_t {
    kInstanceCreated = 1u << 19,
    kInstanceTinted = 1u << 15,
};
/// Dirty bits of an instance.
enum InstanceDirty : uint32_t {
    kDirtyState = 0x1,
    kDirtyParts = 0x410,
};
inline constexpr int32_t kNoDrawKind = -1;

struct ModelInstance {
    uint32_t flags = 0;
    int32_t drawKind = kNoDrawKind;
    uint8_t visible = 1;
    ModelImage* model = nullptr;
    const MaterialList* materials = nullptr;
    const ModelContext* parts = nullptr;
    ModelContext ownParts;  ///< the part list made from the model
    core::Mat4 matrix = core::Mat4Identity();
    std::array<uint32_t, 2> dirty{};
    std::array<const void*, 2> extra{};
    const void* state = nullptr;
    const Material* material = nullptr;
    std::array<int32_t, 2> cachedIndex{-1, -1};
    float tint = 0;
    std::array<float, 3> tintValues{};
};

void InstanceInit(ModelInstance& instance);
/// A model that is none or a static mesh is ignored; a different model rebuilds the part list from it.
void InstanceSetModel(ModelInstance& instance, ModelImage* model);
void InstanceSetPartList(ModelInstance& instance, const ModelContext* parts);
void InstanceSetFlags(ModelInstance& instance, uint32_t bits);
void InstanceClearFlags(ModelInstance& instance, uint32_t bits);
/// Sets the bits in both dirty words.
void InstanceMarkDirty(ModelInstance& instance, uint32_t bits);
/// The draw kind that instance flags ask for.
[[nodiscard]] int32_t InstanceDrawKind(uint32_t flags);
/// The matrix stack's current top becomes the instance's matrix.
void InstanceSetMatrix(ModelInstance& instance);
void InstanceSetState(ModelInstance& instance, const void* state);
void InstanceSetExtra(ModelInstance& instance, size_t slot, const void* pointer);
void InstanceSetTint(ModelInstance& instance, float tint, const std::array<float, 3>& values);
/// True when the model's bounds lie outside the current projection.
[[nodiscard]] bool InstanceCulled(const ModelInstance& instance);

// --- cluster records ---

inline constexpr uint32_t kClusterBatchRecords = 16384;
inline constexpr size_t kClusterParameterBytes = 32;

struct ClusterTemplate;
/// The render states a group of records is drawn under: lists of render, texture-stage and sampler states (each may
/// be null) and a callback told 1 before a run of its records is drawn and 0 after. Records that name no set take
/// the default, which changes nothing.
struct RenderStateSet {
    const RenderStateValue* states = nullptr;
    const StageStateValue* stages = nullptr;
    const StageStateValue* samplers = nullptr;
    void (*callback)(int32_t phase, const ClusterTemplate& look) = nullptr;
};
using ClusterStateSet = RenderStateSet;
[[nodiscard]] const RenderStateSet& DefaultClusterStates();

inline constexpr size_t kClusterBlockWords = kClusterParameterBytes / sizeof(uint32_t);
/// The word of the per-draw block that runs compare as a float.
inline constexpr size_t kClusterRunWord = 3;

struct ClusterTemplate {
    float brightness = 1.0f;
    float second = 0.0f;
    std::array<uint8_t, 2> flags{};  ///< the positional-shade flag, and one carried only
    std::array<uint32_t, kClusterBlockWords> block{};
    const char* pixelShader = nullptr;  ///< the block's own shader, for passes that do not choose one
};

struct ClusterRecord {
    ClusterTemplate look;
    uint32_t sortKey = 0;
    const ClusterStateSet* states = nullptr;
    const ModelContext* parts = nullptr;
    const MaterialList* materials = nullptr;
    uint32_t subMesh = 0;
    const Material* material = nullptr;
    const ModelInstance* instance = nullptr;
    const void* pose = nullptr;  ///< the part's pose, handed to the stream-out of its draw
};

/// Empties the frame's batch.
void ClusterBatchReset();
[[nodiscard]] std::span<ClusterRecord> ClusterBatchRecords();
/// While on, a sub-mesh without a material draws with the list's first.
void ClusterSetMissingMaterialsAsFirst(bool on);

/// The next record of the batch, or null when the batch is full or parts, materials or the sub-mesh are missing.
ClusterRecord* ClusterAdd(const ClusterStateSet* states, const ModelContext* parts, const MaterialList* materials,
                          uint32_t subMesh, const Material* material, const ModelInstance* instance,
                          const ClusterTemplate& look, uint32_t sortKey = 0);
/// One record for each listed sub-mesh, with its own material; the records added.
uint32_t ClusterAddList(const MaterialList* materials, const ModelContext* parts, const ModelInstance* instance,
                        const ClusterTemplate& look, const ClusterStateSet* states, std::span<const uint16_t> subMeshes,
                        uint32_t sortKey = 0);
/// The sub-meshes of a level of detail: every cluster, or (group 0 and up) those of that swap group's first choice.
uint32_t ClusterAddLod(const ModelLodEntry& level, int32_t group, const ModelInstance* instance,
                       const ClusterTemplate& look, const ClusterStateSet* states, uint32_t sortKey = 0);
/// Parameters of a submission; none takes the template's defaults.
struct ClusterParameters {
    float brightness = 1.0f;
    float second = 0.0f;
    std::array<uint8_t, 2> flags{};
    std::array<uint32_t, kClusterBlockWords> block{};
    const char* pixelShader = nullptr;
};
uint32_t ClusterSubmit(const ClusterParameters* parameters, const ModelInstance* instance,
                       const ClusterStateSet* states, const ModelLodEntry& level, int32_t group, uint32_t sortKey);
/// Every cluster of the instance's part list.
uint32_t ClusterAddInstance(const ModelInstance& instance, const ClusterTemplate& look, const ClusterStateSet* states,
                            uint32_t sortKey = 0);

/// Negative, zero or positive: by sort key, then material, its name (ignoring case), textureless first, then the
/// first layer's texture and palette.
[[nodiscard]] int32_t ClusterCompare(const ClusterRecord& a, const ClusterRecord& b);
/// Sorts the batch by ClusterCompare, keeping the order of equal records.
void ClusterBatchSort();
/// Makes the record's material list and parts current and draws its sub-mesh.
platform::gfx::Result ClusterApply(const ClusterRecord& record);

}  // namespace render
