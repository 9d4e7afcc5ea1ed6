// The part models of skivor figures: the four model files (shared body, heads and hair; headsets; hats; glasses),
// the default item of each part, the name formats by which a person's own part model is found, and the bounded
// read of a part model into its figure's fixed buffer. A name that is not in its file, or that does not fit its
// name buffer, gives the part's fallback; a model larger than its buffer is never read.
#pragma once

#include "core/resource/resource_file.h"
#include "render/models/display_materials.h"
#include "render/models/lod_sets.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace render {

inline constexpr std::string_view kSkivorModelFile = "skivores.dat";
inline constexpr std::string_view kHeadsetModelFile = "headsets.dat";
inline constexpr std::string_view kHatModelFile = "hats.dat";
inline constexpr std::string_view kGlassesModelFile = "glasses.dat";

enum class SkivorPartKind : uint8_t { Hair, Headset, Glasses, Hat };
inline constexpr size_t kSkivorPartKinds = 4;

/// Fixed items of the model files.
inline constexpr uint16_t kSkivorBodyItem = 1;
inline constexpr uint16_t kSkivorBaseHeadItem = 2;
inline constexpr uint16_t kSkivorWholeModelItem = 3;
inline constexpr uint16_t kNoSkivorItem = 0xFFFF;
inline constexpr uint16_t kEmptyHatItem = 31;
inline constexpr uint16_t kNoGlassesItem = 1;

/// The part's default item and the size of the buffer its model is read into.
[[nodiscard]] uint16_t SkivorPartDefaultItem(SkivorPartKind kind);
[[nodiscard]] uint32_t SkivorPartBufferSize(SkivorPartKind kind);

enum class SkivorHatType : uint8_t { None, Baseball, Fedora, Visor };
enum class SkivorHeadShape : uint8_t { Base, Fat, Ogre, Oval, Square };
/// Which hair model goes under the hat: 0 without one, 2 under a visor, 1 under the others.
[[nodiscard]] uint8_t SkivorHairVariant(SkivorHatType hat);

/// Opens the four files; false, naming none, when any is missing (those that opened stay open).
[[nodiscard]] bool SkivorModelFilesOpen();
void SkivorModelFilesClose();
[[nodiscard]] core::ResFileT* SkivorModelFile(SkivorPartKind kind);

/// Each lookup takes the name's first word.
/// The person's own head, or kNoSkivorItem.
[[nodiscard]] uint16_t SkivorHeadItemByName(std::string_view name);
/// The person's headset, or kNoSkivorItem (the figure keeps its current one).
[[nodiscard]] uint16_t SkivorHeadsetItemByName(std::string_view name);
/// The person's hair for the variant, or the default hair.
[[nodiscard]] uint16_t SkivorHairItemByName(std::string_view name, uint8_t variant);
/// Hair named by head shape and the person's hair-colour text.
[[nodiscard]] uint16_t SkivorGenericHairItem(SkivorHeadShape shape, std::string_view hairColour, uint8_t variant);
/// The hat of that type for the name, or for the head shape when there is no name; the empty hat for no hat.
[[nodiscard]] uint16_t SkivorHatItem(std::string_view name, SkivorHatType hat, SkivorHeadShape shape);
struct GlassesChoice {
    uint16_t item = kNoGlassesItem;
    bool wearsGlasses = false;
};
/// The person's glasses; none found (or no name) gives the empty item.
[[nodiscard]] GlassesChoice SkivorGlassesItemByName(std::string_view name);

enum class PartReadResult { Ok, NoFile, NoItem, TooLarge, ReadFailed };
/// Reads the part model into its figure's buffer, which must be the part's size; a model larger than the buffer is
/// refused and leaves the buffer as it was.
[[nodiscard]] PartReadResult SkivorPartRead(SkivorPartKind kind, uint16_t item, std::span<std::byte> buffer);

// --- per-figure part rows ---

/// The detail threshold of a figure's part set; a skivor part has one level.
inline constexpr float kSkivorPartThreshold = 0.3f;
inline constexpr uint32_t kSkivorReadPriority = 100;

using SkivorPartCallback = void (*)(void* argument);

/// Builds the four rows for that many figures, each figure with a buffer of each part's size; the shared skeleton
/// that part models are bound to, or none.
void SkivorPartsStart(uint32_t figures, bool inGame, const SkeletonChunk* skeleton);
/// Frees every buffer and row; the figure count becomes 0.
void SkivorPartsStop();
[[nodiscard]] uint32_t SkivorPartFigures();
/// The figure's part set; null outside the rows.
[[nodiscard]] const LodSet* SkivorPartSet(SkivorPartKind kind, uint32_t figure);
/// The item the figure's row holds; kNoSkivorItem when none.
[[nodiscard]] uint16_t SkivorPartItem(SkivorPartKind kind, uint32_t figure);

/// Makes the figure's row hold the item, reading it unless the row holds it already or a batch read placed it;
/// kNoSkivorItem leaves the row as it is. A read that fails or does not fit leaves the row as it was.
PartReadResult SkivorPartBind(uint32_t figure, uint16_t item, SkivorPartKind kind);
/// The same without blocking: the callback runs once the part is bound (at once when there is nothing to read),
/// from the service step on the main thread.
PartReadResult SkivorPartLoadAsync(SkivorPartKind kind, uint32_t figure, uint16_t item, void* argument,
                                   SkivorPartCallback callback);
/// The per-frame step: binds the parts whose reads have arrived and calls their callbacks; a read that failed
/// binds nothing and leaves the row to read again.
void SkivorPartLoadsService();
/// The next bind reads again.
void SkivorPartReset(uint32_t figure, SkivorPartKind kind);

/// Queues a part for the batch read, in item order.
void SkivorPartBatchInsert(SkivorPartKind kind, uint32_t figure, uint16_t item);
void SkivorPartBatchAddHair(uint32_t figure, uint16_t item);
/// Reads each distinct queued item once and copies it to the other figures that want it; the reads made. The marked
/// figures are bound by their next SkivorPartBind without reading.
uint32_t SkivorPartBatchRead();

// --- shared models and material bindings ---

/// How one material of a skivor model is drawn while the model loads: its pass kind and the texture-set entries
/// of its one or two texture slots.
struct SkivorMaterialBinding {
    std::string_view material;
    std::string_view pass;
    std::array<std::string_view, 2> slots;
    uint8_t slotCount;
};
inline constexpr size_t kSkivorMaterialRows = 27;
using SkivorMaterialTableT = std::array<SkivorMaterialBinding, kSkivorMaterialRows>;

enum class SkivorScene : uint8_t { Sideline, Office };
/// The table that following loads bind materials by; the office one for figures lit by an environment map.
void SkivorMaterialTableSelect(SkivorScene scene);
[[nodiscard]] const SkivorMaterialTableT& SkivorMaterialTable(SkivorScene scene);
[[nodiscard]] SkivorScene SkivorMaterialTableCurrent();
/// The row of that material in the current table; null for a material the table does not bind.
[[nodiscard]] const SkivorMaterialBinding* SkivorMaterialBindingFor(std::string_view material);

/// The detail threshold of the built-in shared sets.
inline constexpr float kSkivorSharedThreshold = 0.3125f;

/// Opens the four files and loads the shared body and base head under the sideline table; false when a file or
/// either shared model is missing.
[[nodiscard]] bool SkivorModelFilesLoad(const SkeletonChunk* skeleton);
/// Releases the shared sets and the whole and on-demand models, and closes the files.
void SkivorModelFilesUnload();
/// The whole model (item 3), loaded into a set of its own; false when it is missing.
[[nodiscard]] bool SkivorWholeModelLoad();
void SkivorWholeModelFree();

/// The on-demand body set takes the shared base head in place of a body of its own (any body read on demand is
/// freed), until the next on-demand load; nothing when the base head is not loaded.
void SkivorBodyShareBaseHead();

/// The separate hand models that a figure may wear in place of its body's own hands, found by name in the shared
/// file.
enum class SkivorHand : uint8_t { Left, Right };
inline constexpr size_t kSkivorHands = 2;
inline constexpr std::array<std::string_view, kSkivorHands> kSkivorHandNames{"SKIVORHAND_LEFT_L1",
                                                                             "SKIVORHAND_RIGHT_L1"};
/// The shared set of that hand, loaded with the body; null when the file has no such model.
[[nodiscard]] const LodSet* SkivorHandSet(SkivorHand hand);

/// The on-demand whole body of office scenes, read at once (kNoSkivorItem frees it).
[[nodiscard]] PartReadResult SkivorBodyLoad(uint16_t item);
/// The same in the background; the callback comes from the service step, or at once for kNoSkivorItem.
PartReadResult SkivorBodyLoadAsync(uint16_t item, void* argument, SkivorPartCallback callback);
void SkivorBodyFree();

/// Which model a figure is drawn with.
enum class SkivorModelKind : uint8_t {
    Body,
    OnDemandBody,
    BaseHead,
    WholeModel,
    Hair,
    Headset,
    Glasses,
    Hat,
};
/// The set of that kind (for the parts, the figure's); null for one not loaded.
[[nodiscard]] const LodSet* SkivorModelSet(SkivorModelKind kind, uint32_t figure);
/// The item of the set's entry row; kNoSkivorItem outside the set.
[[nodiscard]] uint16_t SkivorModelItem(SkivorModelKind kind, uint32_t figure, uint32_t row);

// --- part displays ---

/// What a part display is made as when the caller names no kind.
inline constexpr uint32_t kSkivorPartDisplayKind = 16;
/// A display of one model of a set: the part-draw record that hands the model to the batch, and its kind.
struct SkivorPartDisplay {
    PartDrawRecord record;
    uint32_t kind = 0;
};
/// Makes a display for each of the first `count` models of the set (cut at the displays given and the set's
/// levels), each over its level's view, of its kind in `kinds` or of kSkivorPartDisplayKind without; the number made.
uint32_t SkivorPartSetsLoadAll(std::span<SkivorPartDisplay> displays, const LodSet& set, uint32_t count,
                               std::span<const uint32_t> kinds = {});
/// Releases the first `count` displays: none keeps a view, a draw list or materials.
void SkivorPartSetsFreeAll(std::span<SkivorPartDisplay> displays, uint32_t count);
/// Binds the texture and palette n of the source to the layer of the material slot, and makes the display draw with
/// those materials, marked changed so that its draw list is built again.
void SkivorPartMaterialBind(MaterialLayer layer, MaterialList& materials, SkivorPartDisplay& display,
                            const ModelPart* source, int32_t paletteN, size_t slot);

}  // namespace render
