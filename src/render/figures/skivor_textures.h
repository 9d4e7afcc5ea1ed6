// The texture slots of skivor figures: sixteen slots a figure (skin, eyes, clothes, hat, face, hair, eyebrows) filled
// from the two texture files and recoloured per figure through colour recipes. Slots 0 to 4 share one image for all
// figures and give each figure its own palette; slots 5 to 15 have texture memory of their own per figure, sized at
// build by the first item met for the slot. A slot changes only through `SkivorTextureSlotSet`, which marks it
// needed; the bulk load installs every needed slot at once, and while the scene runs one read at a time streams the
// rest. An item larger than its slot's memory is never installed.
#pragma once

#include "render/models/display_materials.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace render {

inline constexpr std::string_view kSkivorTextureFile = "skivor_tx.dat";
inline constexpr std::string_view kSkivorFaceFile = "skivface.dat";

inline constexpr size_t kSkivorTextureSlots = 16;
inline constexpr size_t kSkivorSharedSlots = 5;
inline constexpr size_t kSkivorColourBytes = 21;
inline constexpr int32_t kNoSlotItem = -1;
inline constexpr int32_t kNoColourRow = -1;
/// Slots above this one read from the face file.
inline constexpr uint32_t kLastBodyTextureSlot = 12;
inline constexpr uint32_t kFaceSlot = 13;
inline constexpr uint32_t kHairSlot = 14;
inline constexpr uint32_t kEyebrowSlot = 15;
inline constexpr int32_t kDefaultFaceItem = 0;
inline constexpr int32_t kDefaultHairItem = 187;
inline constexpr int32_t kDefaultEyebrowItem = 340;
/// Faces chosen by number follow this item.
inline constexpr int32_t kFirstNumberedFace = 141;

enum class SkivorTextureKind : uint8_t { Figure, HeadCharacter };

struct SkivorSlotState {
    int32_t item = kNoSlotItem;
    uint32_t figure = 0;
    uint32_t slot = 0;
    bool needed = false;     ///< the slot must be (re)installed
    bool requested = false;  ///< a read was started for it
    bool arrived = false;    ///< the read finished
    int32_t colourRow = kNoColourRow;
    std::span<std::byte> data;  ///< the arrived read
    uint32_t buffer = 0;        ///< the streaming buffer that holds it
};

struct SkivorTextureSet {
    SkivorTextureKind kind = SkivorTextureKind::Figure;
    std::array<TextureSetEntry, kSkivorTextureSlots + 1> textures{};  ///< slot order, then the end mark
    std::array<SkivorSlotState, kSkivorTextureSlots> slots{};
    std::array<uint8_t, kSkivorColourBytes> colours{};
    std::array<std::vector<std::byte>, kSkivorSharedSlots> sharedPalettes;  ///< this figure's palettes of slots 0-4
    std::array<std::span<std::byte>, kSkivorTextureSlots> memory{};         ///< slots 5-15; empty for no item
    uint8_t skinTone = 0;
    uint8_t eyeColour = 0;
    /// Counts the installs into the figure's textures: materials bound to them are bound again when it moves on.
    uint32_t revision = 0;
};

enum class SkivorTextureResult { Ok, AlreadyBuilt, NoFile, ReadFailed, BadImage, TooLarge };

/// Builds the records of that many figures and head skivor characters, opens both files, sizes every slot by its
/// first item and reads the five shared images; the first failure, naming nothing built, is returned.
[[nodiscard]] SkivorTextureResult SkivorTexturesBuild(uint32_t figures, uint32_t heads, int32_t envMapItem);
/// Reads each per-figure slot's default item into every figure's memory and gives each figure its shared palettes.
[[nodiscard]] SkivorTextureResult SkivorTexturesPlace();
/// Whether a match runs: only then is the wet torso texture loaded.
enum class SkivorTextureScene : uint8_t { Office, Match };
/// Opens the streaming slot and attaches the texture packs of every non-empty slot and of the extra textures.
[[nodiscard]] SkivorTextureResult SkivorTexturesCreate(SkivorTextureScene scene);
/// Installs every needed slot of every figure, reading each distinct item once; the reads made.
[[nodiscard]] uint32_t SkivorTexturesBulkLoad();
void SkivorTexturesRelease();
void SkivorTexturesFree();

/// The only way a slot changes: an empty slot stays empty; the same item and colour row change nothing unless
/// forced; otherwise the slot takes them and becomes needed.
void SkivorTextureSlotSet(uint32_t figure, uint32_t slot, int32_t item, int32_t colourRow, bool force);
/// Marks a non-empty slot (or every one of the figure) needed again.
void SkivorTextureSlotMark(uint32_t figure, uint32_t slot);
void SkivorTexturesMarkAll(uint32_t figure);
/// Empties a slot that is needed but neither requested nor arrived.
void SkivorTextureSlotCancel(uint32_t figure, uint32_t slot);
/// Re-applies the slot's colour row to its palette at once.
void SkivorTextureSlotRecolour(uint32_t figure, uint32_t slot);
/// Stores the figure's colour numbers for later recolouring.
void SkivorTexturesSetColours(uint32_t figure, std::span<const uint8_t, kSkivorColourBytes> colours);

/// Items by name, cut at the first blank; -1 when absent.
[[nodiscard]] int32_t SkivorTextureItemByName(std::string_view name);
[[nodiscard]] int32_t SkivorFaceFileItemByName(std::string_view name);
/// Slot 13 from the person's own face texture, else the default face.
void SkivorFaceTextureByName(uint32_t figure, std::string_view name, bool force);
/// Slot 14 from the person's own hair texture, else the default hair.
void SkivorHairTextureByName(uint32_t figure, std::string_view name, bool force);
[[nodiscard]] bool SkivorHasFaceTextureNamed(std::string_view name);
[[nodiscard]] bool SkivorHasHairTextureNamed(std::string_view name);
/// Slot 13 as face number `face` of the numbered faces.
void SkivorFaceTextureByNumber(uint32_t figure, int32_t face, bool force);

/// Marks slots 0 to 2 needed when the tone differs from the one last applied; writes the skin colour number into
/// the three first outfit entries.
void SkivorSkinToneApply(uint32_t figure, uint8_t tone, std::span<uint8_t> outfit);
/// The same for the eye colour and slot 4, into the fifth entry.
void SkivorEyeColourApply(uint32_t figure, uint8_t colour, std::span<uint8_t> outfit);

/// Hue tint presets by number; any other value (255 among them) leaves the palettes as they are.
inline constexpr uint8_t kNoSkivorTint = 255;
/// Tints the palette of every loaded slot texture of the figure, and the first time after a build the glasses'.
void SkivorTexturesTint(uint32_t figure, uint8_t tint);
/// Binds the wet torso texture as base layer of the list's "shirt" and "jacket" materials; false outside a match.
bool SkivorWetTorsoApply(MaterialList& materials);

/// The per-frame step: install what arrived, then start the next read.
void SkivorTexturesService();
void SkivorTexturesStep();
void SkivorTexturesIssue();
/// Installs until no read is in flight.
void SkivorTexturesDrain();
/// Drains, then drops every change not yet requested.
void SkivorTexturesFlush();
/// The hook told when a figure has no slot left needed (the figure-change service binds it).
using SkivorTexturesDoneHook = void (*)(uint32_t figure);
void SkivorTexturesSetDoneHook(SkivorTexturesDoneHook hook);

[[nodiscard]] SkivorTextureSet* SkivorTextureSetOf(uint32_t figure);
[[nodiscard]] uint32_t SkivorTextureFigureCount();
[[nodiscard]] core::ResFileT* SkivorTextureFileForSlot(uint32_t slot);
[[nodiscard]] bool SkivorHasEnvMap();
/// The extra textures all figures share; each a set of one entry, empty when not loaded.
[[nodiscard]] TextureSetSpan SkivorHeadsetTextures();
[[nodiscard]] TextureSetSpan SkivorDecal2Textures();
[[nodiscard]] TextureSetSpan SkivorGlassesTextures();
[[nodiscard]] TextureSetSpan SkivorEnvMapTextures();
/// A serial number, counted up by each call.
[[nodiscard]] uint32_t SkivorTextureNextFigure();
/// The size of the slot's memory (its first item's, cut to 32 bytes and 32 added); 0 before build.
[[nodiscard]] uint32_t SkivorTextureSlotCapacity(uint32_t slot);
/// The slot's installed image: the figure's memory, or the shared image for slots 0 to 4.
[[nodiscard]] std::span<const std::byte> SkivorTextureSlotImage(uint32_t figure, uint32_t slot);
/// The figure's palette bytes of the slot's texture; empty when it has none.
[[nodiscard]] std::span<std::byte> SkivorTextureSlotPalette(uint32_t figure, uint32_t slot);
[[nodiscard]] uint32_t SkivorTexturesInFlight();

}  // namespace render
