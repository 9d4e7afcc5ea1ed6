// The part models of skivor figures: the four model files (shared body, heads and hair; headsets; hats; glasses),
// the default item of each part, the name formats by which a person's own part model is found, and the bounded
// read of a part model into its figure's fixed buffer. A name that is not in its file, or that does not fit its
// name buffer, gives the part's fallback; a model larger than its buffer is never read.
#pragma once

#include "core/resource/resource_file.h"
#include "render/lod_sets.h"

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

}  // namespace render
