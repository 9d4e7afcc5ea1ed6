// Textures, palettes and texture sets. A texture record points at pixel data that lives elsewhere (usually a model
// image's texture package); a palette record points at its entries. Device textures are made lazily, the first time a
// record is bound with a given palette, and kept in the record's slot: one slot per record, holding up to
// kSlotVariants device textures, one per palette the record was drawn with. A texture set (Model) gathers the
// textures, palettes and names of one package, and the directory finds sets by name so that a material can name a
// texture by "set/texture". The slot records come from a fixed pool first and from the heap once it is used up.
#pragma once

#include "core/memory/heap.h"
#include "platform/graphics/device.h"
#include "render/models/model_image.h"
#include "render/textures/name_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace render {

/// The directory name of the texture set that a model's materials find their textures in.
inline constexpr const char* kModelSetName = "model";

/// Stored pixel type codes; odd codes are palettized and need a palette record to be built.
enum class TextureType : uint32_t {
    None = 0,
    Palettized4 = 5,
    Swizzled32 = 6,
    Palettized8 = 9,
    SwizzledPalettized8 = 11,
    PalettizedAs8 = 19,
    Argb32 = 32,
};

inline constexpr uint32_t kTextureFlagNoCompression = 0x1;
inline constexpr uint32_t kTextureFlagBuildLevels = 0x2;
inline constexpr uint32_t kTextureFlagLowNibbleLeft = 0x1000;
inline constexpr uint8_t kDefaultDropLimit = 2;
inline constexpr int32_t kNoSlot = -1;
inline constexpr uint32_t kNoPaletteSlot = 0xFFFFFFFF;
/// Device textures one record may hold, one per palette.
inline constexpr uint32_t kSlotVariants = 64;
inline constexpr uint16_t kNoPaletteKey = 0xFFFF;
inline constexpr uint16_t kFreeVariantKey = 0xEEEE;
inline constexpr uint32_t kSlotGrowStep = 1024;
inline constexpr uint32_t kSlotPoolRecords = 550;
inline constexpr uint32_t kDefaultTextureSide = 8;
inline constexpr int32_t kModelDirectoryCapacity = 8;
inline constexpr size_t kModelNameLength = 16;

/// Sampler addressing, in the device's numbering.
enum class AddressMode : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3 };

struct TextureRecord {
    void* reserved = nullptr;
    int32_t slot = kNoSlot;
    uint8_t* pixels = nullptr;  ///< every level, largest first; not owned
    uint32_t type = 0;
    uint32_t flags = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t conversion = 0;  ///< set by the upload
    uint8_t levels = 1;
    uint8_t dropLimit = kDefaultDropLimit;
    uint32_t addressU = static_cast<uint32_t>(AddressMode::Wrap);
    uint32_t addressV = static_cast<uint32_t>(AddressMode::Wrap);
};

/// Palette format bits: entry bits in bits 2-5; a format of 0 is the console palette, whose 32-bit entries begin
/// kConsoleDataOffset bytes after the pointer.
inline constexpr int32_t kClutOneBitAlpha = 0x1;
inline constexpr int32_t kClutFullAlpha = 0x2;
inline constexpr int32_t kClutBitsMask = 0x3C;
/// Entry bits of a 32-bit palette.
inline constexpr int32_t kClutBits32 = 32;
/// The entries are 0xAARRGGBB words, as the palettes of texture packages store them; without it a 32-bit palette's
/// words hold red in their low byte.
inline constexpr int32_t kClutArgbWords = 0x40;
inline constexpr uint32_t kConsoleDataOffset = 128;

struct ClutRecord {
    uint8_t* entries = nullptr;  ///< not owned
    int32_t count = 0;           ///< 16 or 256
    int32_t format = 0;
    uint32_t paletteSlot = kNoPaletteSlot;  ///< the palette table's id
};

struct TextureVariant {
    platform::gfx::Texture* texture = nullptr;
    uint16_t key = kFreeVariantKey;  ///< the palette slot it was built with, kNoPaletteKey for none
    uint16_t format = 0;             ///< the upload format code
};

struct TextureSlot {
    uint32_t used = 0;
    std::array<TextureVariant, kSlotVariants> variants{};
};

struct Model;

/// One named texture of a set.
struct ModelPart {
    const char* name = nullptr;
    Model* model = nullptr;
    int16_t texture = 0;
    int16_t firstPalette = 0;
    int16_t paletteCount = 0;
    int16_t spare = -1;
};

/// A texture set: part i names texture record i; the arrays are the set's, the pixels the image's.
struct Model {
    NameTable names;
    std::vector<TextureRecord> textures;
    std::vector<ClutRecord> palettes;
    std::vector<ModelPart> parts;
    std::vector<std::array<char, kModelNameLength + 1>> nameText;  ///< the parts' names, terminated
};

enum class TextureResult : uint8_t { Ok, NoVariantFree, BuildFailed, NoVariant, NoTexture };

// --- records ---
void TextureInit(TextureRecord& record, uint8_t* pixels, uint16_t width, uint16_t height, uint32_t type,
                 uint8_t levels);
/// The 8 x 8 opaque white texture over a buffer of the system's own.
void TextureInitDefault(TextureRecord& record);
/// Binds the record's address modes to the sampler.
void TextureApplyAddressModes(uint32_t stage, const TextureRecord& record);
/// Index 0 wraps, 1 mirrors, 2 clamps; other indices leave the mode as it was.
void TextureSetAddressing(TextureRecord& record, uint32_t uIndex, uint32_t vIndex);
void TextureSetAddressModes(TextureRecord* record, uint32_t u, uint32_t v);
void TextureCopyAddressModes(TextureRecord* record, const std::array<uint32_t, 2>& modes);
void ModelSetAddressing(Model& model, uint32_t uIndex, uint32_t vIndex);
void ModelSetAddressModes(Model& model, uint32_t u, uint32_t v);
void ModelCopyAddressModes(Model& model, const std::array<uint32_t, 2>& modes);
void TextureSetDropLimit(TextureRecord& record, uint8_t limit);
/// Bytes of every stored level: each level halves both sides, not below 1.
[[nodiscard]] size_t TexturePixelBytes(const TextureRecord& record);
/// The pixels, with the size of the largest level and its bytes.
uint8_t* TextureInfo(const TextureRecord& record, uint32_t* width, uint32_t* height, size_t* bytes);
uint8_t* ClutInfo(const ClutRecord& clut, size_t* bytes);
uint8_t* ModelTextureInfo(const Model& model, size_t index, uint32_t* width, uint32_t* height, size_t* bytes);
uint8_t* ModelClutInfo(const Model& model, size_t index, size_t* bytes);

void ClutInit(ClutRecord& clut, uint8_t* entries, int32_t format, int32_t count);
/// Gives the device palette back; nothing for a palette without one.
void ClutReleaseSlot(ClutRecord& clut);
/// Forgets the device palette without giving it back (after the palette table was emptied).
void ClutResetSlot(ClutRecord& clut);
/// Every device texture of the record is released; its slot goes back.
void TextureReleaseSlot(TextureRecord& record);
void TextureAndClutRelease(TextureRecord* record, ClutRecord* clut);
/// Copies the whole pixel size from the source over the record's pixels, dropping the device objects first.
void TextureReplacePixels(TextureRecord& record, std::span<const uint8_t> source, ClutRecord* clut);
void ClutReplaceEntries(ClutRecord& clut, std::span<const uint8_t> source);
/// A record without pixels over a device texture made elsewhere (render targets); the slot takes a reference.
[[nodiscard]] TextureResult TextureAdoptDevice(TextureRecord& record, platform::gfx::Texture* texture, uint16_t width,
                                               uint16_t height, uint32_t type, uint8_t levels);
/// Replaces the record's device texture (it must have been bound once without a palette) by a normal map of it
/// whose height is the red channel; the record becomes a 32-bit one.
[[nodiscard]] platform::gfx::Result TextureMakeNormalMap(TextureRecord& record, float amplitude);

// --- binding ---
/// A null record unbinds the stage; a palette not yet on the device is made and uploaded first.
TextureResult TextureBindWithClut(uint32_t stage, TextureRecord* record, ClutRecord* clut);
/// Binds the record's device texture for that palette, building and keeping it on first use. A 65th palette of one
/// record is refused and the stage keeps what it had.
TextureResult TextureBind(uint32_t stage, TextureRecord& record, ClutRecord* clut);
/// Forces the next bind with that palette to rebuild its colours (nothing when the device draws palettes itself).
void TextureClutChanged(TextureRecord& record, const ClutRecord& clut);
/// The device draws palettized textures itself: it can, and the settings ask for neither a depth nor compression.
[[nodiscard]] bool PalettizedTexturesInUse();
void ClutUpload(uint32_t paletteSlot);
void ClutUploadAll();
[[nodiscard]] platform::gfx::Texture* TextureSlotFind(int32_t slot, uint16_t key);
[[nodiscard]] const TextureSlot* TextureSlotAt(int32_t slot);
/// Live slots, and how many of them the heap supplied once the pool was used up.
[[nodiscard]] uint32_t TextureSlotsLive();
[[nodiscard]] uint32_t TextureSlotsFromHeap();
[[nodiscard]] int32_t TextureSlotHighWater();
/// Chooses the heap that slot records come from once the pool is used up, and gives the previous choice; none is
/// the system's memory. A full heap refuses the slot, and the bind that wanted it binds nothing.
std::optional<core::MemHeapId> TextureSlotHeap(std::optional<core::MemHeapId> heap);

// --- texture sets ---
/// From a texture package (a memory image) or, with none, an empty set. False when the package does not open.
[[nodiscard]] bool ModelInit(Model& model, std::span<std::byte> package);
/// Re-reads pixels and entries from a new copy of the same package; device objects are rebuilt on the next bind.
[[nodiscard]] bool ModelRefresh(Model& model, std::span<std::byte> package);
/// Empties the set and, when the image has a texture package, empties the directory and reads the set from it.
[[nodiscard]] bool ModelBuildFromImage(Model& model, ModelImage& image);
void ModelAlloc(Model& model, size_t parts, size_t textures, size_t palettes);
void ModelClear(Model& model);
/// Frees the arrays but gives no device object back.
void ModelFreeArrays(Model& model);
void ModelFree(Model& model);
void ModelRefreshTexture(Model& model, size_t index, std::span<const uint8_t> source);
void ModelRefreshClut(Model& model, size_t index, std::span<const uint8_t> source);
[[nodiscard]] TextureRecord* ModelPartTexture(const ModelPart* part);
/// Null when n is not below the part's palette count.
[[nodiscard]] ClutRecord* ModelPartClut(const ModelPart* part, int32_t n);
/// In the set when one is given, else the path "set/name" (or a bare name, in any set) through the directory.
[[nodiscard]] ModelPart* ModelFindPart(const Model* model, NameRef name);
[[nodiscard]] TextureRecord* ModelFindTexture(const Model* model, NameRef name);
[[nodiscard]] ClutRecord* ModelFindClut(const Model* model, NameRef name, int32_t n);

void ModelDirectoryInit(int32_t capacity);
/// False when the directory is full; a null set is ignored.
bool ModelDirectoryAdd(const char* name, Model* model);
void ModelDirectoryRemove(const Model* model);
void ModelDirectoryReset();
void ModelDirectoryFree();

// --- start and stop ---
void TextureSystemInit(uint32_t growStep, uint32_t poolRecords);
void TextureSystemShutdown();
/// Top levels dropped from every texture that already fits the device; negative drops none.
void TextureSetLevelBias(int32_t bias);
[[nodiscard]] int32_t TextureLevelBias();

}  // namespace render
