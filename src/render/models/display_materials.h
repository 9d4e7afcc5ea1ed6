// The layer between the renderer's materials and the objects that dress models with textures: texture sets (named
// lists of textures looked up by name in texture packs read from resource files), and the operations that bind
// textures and palettes to the "base" and "over" layers of a material-list slot, set its texture transform, and
// share or clone materials between lists. A set's packs live from a load until its entries are released; the found
// fields are only valid in between.
#pragma once

#include "core/resource/resource_file.h"
#include "render/models/materials.h"
#include "render/textures/textures.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace render {

/// One texture of a set: its name, where it comes from, and what the load found.
struct TextureSetEntry {
    const char* name = nullptr;  ///< null ends the set
    uint32_t item = 0;           ///< the entry's own item of its file
    core::ResFileT* file = nullptr;
    ModelPart* found = nullptr;
    std::unique_ptr<Model> pack;   ///< only where the set was loaded here
    std::vector<std::byte> image;  ///< the bytes the pack reads
    bool ownedImage = false;       ///< the image was the caller's copy, not an item of the file
};
using TextureSetSpan = std::span<TextureSetEntry>;

/// The first entry of that name, compared with case; null at the end of the set.
[[nodiscard]] TextureSetEntry* TextureSetFind(TextureSetSpan set, std::string_view name);
/// Each entry its own pack over its own item of the file; each found is its pack's first texture.
void TextureSetLoadEach(core::ResFileT* file, TextureSetSpan set);
/// One pack over the image, kept by the first entry; every entry finds its texture by name in it.
void TextureSetAttach(std::span<const std::byte> image, TextureSetSpan set);
/// The same, with only the first entry finding (the pack's first texture).
void TextureSetAttachFirst(std::span<const std::byte> image, TextureSetSpan set);
/// Refills the first entry's pack from another image of the same layout; false when it does not match.
[[nodiscard]] bool TextureSetReload(std::span<const std::byte> image, TextureSetSpan set);
/// Copies texture `item` of the image over the first entry's texture and its palettes from `paletteBase` on; false,
/// with nothing changed, when the texture is missing or its size differs.
[[nodiscard]] bool TextureSetRefill(std::span<const std::byte> image, TextureSetSpan set, uint32_t item,
                                    uint32_t paletteBase);
/// Copies palette `paletteBase + index` of the image into palette n of the first entry's texture.
[[nodiscard]] bool TextureSetRefillPalette(std::span<const std::byte> image, uint32_t paletteIndex, TextureSetSpan set,
                                           int32_t n);
/// Releases every entry's pack and image and clears what the load found.
void TextureSetReleaseEntries(TextureSetSpan set);

/// The texture layers of a material slot.
enum class MaterialLayer : uint8_t { Base, Over };
inline constexpr const char* kOnePassPath = "stock/OnePass";
inline constexpr const char* kTwoPassPath = "stock/TwoPass";
inline constexpr float kTexXformOne = 4096.0f;

/// Each of these edits the list's slot, making an empty material for an empty slot.
void MaterialSlotSetPass(MaterialList& list, size_t slot, const char* passPath);
/// Binds texture and palette n to the layer: the base layer as given; the over layer makes the slot a two-pass
/// material, or, with no texture, a one-pass one with nothing over.
void MaterialBindLayer(MaterialList& list, size_t slot, MaterialLayer layer, const ModelPart* texture,
                       const ModelPart* palette, int32_t n);
void MaterialBindEntry(MaterialList& list, size_t slot, MaterialLayer layer, const ModelPart* entry);
/// Palette n of the entry to the layer, keeping the layer's texture.
void MaterialBindLayerPalette(MaterialList& list, size_t slot, MaterialLayer layer, const ModelPart* entry, int32_t n);
/// A device copy made for the layer's old palette follows the new one.
void MaterialKeepPalette(MaterialLayer layer, const ClutRecord* palette, MaterialList& list, size_t slot);
/// Gives back the device copies of the entry's texture and of its palette n.
void MaterialReleasePair(const ModelPart* texture, const ModelPart* palette, int32_t n);
/// The slot's "texxform" block from 4096ths: scale u and v, offset u and v.
void MaterialSetTexXform(MaterialList& list, size_t slot, int32_t su, int32_t sv, int32_t ou, int32_t ov);
void MaterialSetTexXformRaw(MaterialList& list, size_t slot, const std::array<uint32_t, 4>& words);
/// The slot gets a private copy of its material.
void MaterialSlotClone(MaterialList& list, size_t slot);
/// Every slot below both counts holds the source's material (an empty source slot empties it).
void MaterialSetShareAll(MaterialList& destination, const MaterialList& source);
/// The listed slots, up to the first negative number.
void MaterialSetShareList(MaterialList& destination, const MaterialList& source, std::span<const int16_t> slots);
/// Every layer of every material that shows the texture shows none.
void MaterialSetClearTexture(MaterialList& list, const TextureRecord* texture);

// --- blended textures ---
// A slot whose two layers would need the two-pass material can be baked once into one texture, the over layer laid
// on the base by its alpha, and drawn with the one-pass material. A blended texture is marked by its first word
// pointing at one text (its identity, not its contents), owns its composed pixels so that its device copy can be made
// again, and lives until its slot lets it go or the module stops; the registry knows every one of them, up to its
// capacity (those past it still draw).
inline constexpr size_t kBlendedTextureCapacity = 1024;

/// Bakes the slot's over layer into its base: the slot then draws its blended texture in one pass, with nothing
/// over it. Nothing changes for a slot with fewer than two layers, a missing texture, a palettized texture without
/// its palette, or layers that cannot be composed (sizes that differ).
void MaterialFlattenLayers(MaterialList& list, size_t slot);
/// Gives back the slot's blended base texture, if it has one.
void MaterialReleaseBlended(MaterialList& list, size_t slot);
/// Gives back a blended base and binds nothing to the base layer.
void MaterialSlotReset(MaterialList& list, size_t slot);
[[nodiscard]] bool TextureIsBlended(const TextureRecord* texture);
/// The blended textures the registry holds.
[[nodiscard]] size_t BlendedTextureCount();
/// The registry learns of a blended texture; nothing while the module is down or when the registry is full.
void BlendedTextureRegister(const TextureRecord* texture);
/// The registry forgets the texture; nothing for one it does not hold.
void BlendedTextureUnregister(const TextureRecord* texture);

/// An 8 x 8 opaque white texture that stands in where a layer names none. The module's stop also gives back every
/// blended texture the registry holds.
void DisplayMaterialInit();
void DisplayMaterialShutdown();
[[nodiscard]] TextureRecord* DisplayNullTexture();

}  // namespace render
