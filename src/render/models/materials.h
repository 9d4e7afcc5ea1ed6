// Materials: how one piece of a model is drawn. A material names a pass kind, the texture and palette of each of
// its texture slots with four shader floats per slot, and four value words for the pass kind's value parameters.
// Materials are shared, counted records from a fixed pool; each list entry holds one reference. Slot arrays come from
// size-class pools (one class per slot count up to kMaxMaterialSlots): a material takes the smallest configured class
// that fits and has a free record, and, when none has, an array of exactly its size from the heap, so a full pool
// never leaves a material without its slots. Creation from an exhausted material pool gives null, which every
// operation here takes as "no material".
#pragma once

#include "render/models/model_image.h"
#include "render/pipelines/shader_registry.h"
#include "render/textures/textures.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace render {

inline constexpr uint32_t kMaxMaterialSlots = 8;
inline constexpr uint32_t kMaterialPoolRecords = 5300;
inline constexpr uint32_t kSlotClassRecords = 5300;
inline constexpr uint32_t kRendererSlotClass = 4;
/// Where the per-slot shader floats go: one register per slot from here.
inline constexpr uint32_t kRegMaterialSlots = 60;

struct MaterialSlot {
    TextureRecord* texture = nullptr;
    ClutRecord* clut = nullptr;
    int32_t dynamicTexture = -1;
    std::array<float, 4> constants{};
};

/// The slot array's origin: a size class, or the heap.
inline constexpr int8_t kSlotsFromHeap = -1;
inline constexpr int8_t kNoSlotArray = -2;

struct Material {
    int32_t references = 0;
    const MaterialEntry* source = nullptr;
    PassObject* pass = nullptr;
    uint32_t slotCount = 0;
    MaterialSlot* slots = nullptr;
    int8_t slotOrigin = kNoSlotArray;
    bool inUse = false;
    std::array<uint32_t, 4> values{};
};

/// A model's materials by index; each held material counts one reference.
struct MaterialList {
    std::vector<Material*> materials;
};

/// The pools: the material records, and the slot arrays of the size classes that have records.
void MaterialPoolInit(uint32_t records);
void MaterialPoolFree();
void MaterialSlotClassInit(uint32_t slots, uint32_t records);
void MaterialSlotClassesFree();
[[nodiscard]] uint32_t MaterialsLive();
/// Slot arrays the heap supplied because no configured class had a free record.
[[nodiscard]] uint32_t MaterialSlotArraysFromHeap();

/// A new material (null given) or one more reference to an existing one; null when the pool is used up.
Material* MaterialCreate(Material* existing);
/// At the last reference the material is reset and goes back to the pool.
void MaterialRelease(Material* material);
/// No source, the default pass with its slots cleared, values 0.
void MaterialReset(Material& material);
/// Every field, the count included; the copy gets slots of its own.
void MaterialCopy(Material& destination, const Material& source);

/// The material that the setters below change; null stops editing.
void MaterialEdit(Material* material);
[[nodiscard]] Material* MaterialEdited();
/// The slots follow the new pass kind, the first ones carried over; a null pass changes nothing.
void MaterialSetPass(PassObject* pass);
void MaterialSetPassByName(const char* path);
/// The parameter is one of the pass kind's texture names, or an index that names a slot below the slot count.
void MaterialSetTexture(NameRef parameter, TextureRecord* texture);
void MaterialSetTextureIndex(uint32_t slot, TextureRecord* texture);
void MaterialSetClut(NameRef parameter, ClutRecord* clut);
void MaterialSetTextureAndClut(NameRef parameter, TextureRecord* texture, ClutRecord* clut);
/// Texture and palette from the set, or by path through the directory for a null set; a null palette name is the
/// texture's own.
void MaterialSetTextureFromModel(NameRef parameter, const Model* model, const char* texture, const char* palette,
                                 int32_t n);
void MaterialSetClutFromModel(NameRef parameter, const Model* model, const char* name, int32_t n);
void MaterialSetSlot(uint32_t slot, TextureRecord* texture, ClutRecord* clut);
void MaterialSetSlotTexture(uint32_t slot, TextureRecord* texture);
void MaterialSetSlotClut(uint32_t slot, ClutRecord* clut);
/// Any kind of parameter: the word goes to its value index.
void MaterialSetValue(const char* parameter, uint32_t word);
void MaterialSetValue4(const char* parameter, const std::array<uint32_t, 4>& words);
/// Pass and textures of a model's material entry, found by path; an unknown pass leaves pass and slots alone.
void MaterialFillFromDef(const MaterialEntry& entry);

/// The names whose position a slot's dynamic-texture index gives (searched from the last, without case).
void SetDynamicTextureNames(const std::vector<std::string>* names);
[[nodiscard]] const std::vector<std::string>* DynamicTextureNames();

void MaterialListInit(MaterialList& list, size_t count);
/// With the image's materials the set is entered in the directory as "model" and the list is built from them, so
/// that their textures are found in that set; without them the list is empty and the set is not entered. False
/// when the directory is full.
bool MaterialListFromImage(const ModelImage& image, Model& set, MaterialList& list);
/// As many empty entries as the model has materials.
void MaterialListInitFromMatl(MaterialList& list, const MaterialTable* table);
void MaterialListBuild(MaterialList& list, const MaterialTable& table);
void MaterialListFree(MaterialList& list);
[[nodiscard]] Material* MaterialListAt(const MaterialList& list, size_t index);
/// Creates the entry's material when missing and edits it; nothing past the count.
Material* MaterialListEdit(MaterialList& list, size_t index);
Material* MaterialListEditByName(MaterialList& list, std::string_view name);
[[nodiscard]] int32_t MaterialListFind(const MaterialList& list, std::string_view name);
[[nodiscard]] int32_t MaterialListFindWild(const MaterialList& list, const char* pattern);
using MaterialNameCompare = bool (*)(std::string_view wanted, std::string_view name);
[[nodiscard]] int32_t MaterialListFindWith(const MaterialList& list, std::string_view name,
                                           MaterialNameCompare compare);
/// The named material's slot gets that dynamic-texture index.
void MaterialListSetSlotIndex(MaterialList& list, std::string_view name, uint32_t slot, int32_t value);
void MaterialListShare(MaterialList& destination, size_t destinationIndex, const MaterialList& source,
                       size_t sourceIndex);
/// The entry gets a private copy (count 1) in place of the shared material.
void MaterialListClone(MaterialList& list, size_t index);
/// The indices end at the first negative one.
void MaterialListCloneMany(MaterialList& list, std::span<const int32_t> indices);
/// Each entry holds the last material of the other list that draws the same (same source, pass, slots and first
/// value word).
void MaterialListShareEqual(MaterialList& list, const MaterialList& other);

}  // namespace render
