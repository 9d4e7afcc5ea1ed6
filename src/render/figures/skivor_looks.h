// The looks of the people that skivor figures show (a skivor, an owner or an agent), read from the franchise
// database: one appearance record per figure of the scene, turned into the figure's part models, the items and
// colour rows of its texture slots, and the variants of its swap groups. It also serves the customisation screens
// with the garment catalogue (COGR, COGT), the user's four stored outfits (UCGR) and the face shape of the skivor he
// made (UFBW). Every database read opens its row object for that call alone; a person or garment that is not found
// reads as zeros and changes nothing.
#pragma once

#include "render/figures/skivor_appearance.h"
#include "render/figures/skivor_textures.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace render {

/// The kinds of person a figure may show; any other kind is a skivor.
inline constexpr int32_t kOwnerPersonKind = 14;
inline constexpr int32_t kAgentPersonKind = 15;
inline constexpr int32_t kSkivorPersonKind = 0;

/// Where the figures of the appearance table stand: it decides the team whose colours they wear.
enum class FigureScene : uint8_t { Match, FrontEnd, Office, Elsewhere };

/// The record through which a figure is rebuilt: whom it shows and the part models chosen for it.
struct SkivorChangeTarget {
    int32_t person = -1;
    int32_t kind = kSkivorPersonKind;
    uint32_t figure = 0;
    uint16_t head = kNoHeadItem;
    uint16_t hair = kNoHeadItem;
    uint16_t headset = kNoHeadItem;
    uint16_t hat = kNoHeadItem;
    uint16_t glasses = kNoHeadItem;
};

/// A figure object of the scene, as far as the looks need it: its index in the table and the side it stands on.
struct SkivorFigureRef {
    uint32_t figure = 0;
    int32_t side = 0;
};

inline constexpr size_t kBodyShapeValues = 3;
inline constexpr uint8_t kNoColour = 255;

struct SkivorAppearance {
    std::array<int32_t, kGarmentIndices> garments{};  ///< COSH, COLE, COSO, CHTY
    std::array<uint8_t, kSkivorColourBytes> colours{};
    uint8_t rotationFlag = 0;  ///< 1 keeps the team colour order
    std::array<int16_t, kBodyShapeValues> body{};
    std::array<int16_t, kFaceShapeValues> face{};  ///< 0..100; 51..54 the weights of head types 1..4
    uint16_t hatType = 0;
    uint8_t skinTone = 0;
    uint8_t glasses = 0;
    uint16_t hairId = 0;
    int32_t hairColour = 0;
    uint16_t eyebrowId = 0;
    uint16_t headType = 0;
    uint16_t headItem = kNoHeadItem;
    int32_t faceNumber = 0;
    int32_t teamUniform = kNoTeamUniform;
    uint8_t eyeColour = 0;
};

/// The texture items and colour rows that dressing a figure last collected for its sixteen slots (-1 none).
struct OutfitOutputs {
    std::array<int32_t, kSkivorTextureSlots> items{};
    std::array<int32_t, kSkivorTextureSlots> rows{};
};

/// One record per figure, every colour byte 255; the scene says whose team colours figures wear.
void SkivorAppearanceTableAlloc(uint32_t count, FigureScene scene);
void SkivorAppearanceTableFree();
[[nodiscard]] uint32_t SkivorAppearanceCount();
/// Null for a figure outside the table.
[[nodiscard]] SkivorAppearance* SkivorAppearanceOf(uint32_t figure);

/// The team whose colours the person wears and the rotation flag (1 rotates the team colours).
struct TeamAndRotation {
    int32_t team = 0;
    uint8_t rotation = 0;
};
[[nodiscard]] TeamAndRotation SkivorTeamForPerson(const SkivorFigureRef* figure, int32_t person, int32_t kind);

/// Reads the person's looks into the target's record, then dresses him: the full load of a figure's looks.
void SkivorAppearanceLoad(const SkivorFigureRef* figure, const SkivorChangeTarget& target);
void SkivorAppearanceRead(const SkivorFigureRef* figure, const SkivorChangeTarget& target, int32_t team,
                          uint8_t rotationFlag);
void SkivorOutfitApply(const SkivorFigureRef* figure, const SkivorChangeTarget& target);
/// The face, hair and eyebrow textures: by the person's name text when he has one, else from the record.
void SkivorAppearanceTextures(const SkivorChangeTarget& target, const std::string& name);
/// The part models of the figure: the person's own where he has them, else the generic ones of his head and hair.
void SkivorPartItemsChoose(SkivorChangeTarget& target);

/// The person's name text for his own models; empty for generic and user-made people.
[[nodiscard]] std::string SkivorNameTextOf(int32_t person, int32_t kind);
/// COTY of the person: 0 his own models, 1 generic (owners and agents), 2 made by the user.
[[nodiscard]] int32_t SkivorPersonTypeOf(int32_t person, int32_t kind);

// --- swap variants of a figure ---
void SkivorSwapSet(uint32_t figure, uint32_t group, int8_t variant);
[[nodiscard]] int8_t SkivorSwapGet(uint32_t figure, uint32_t group);
/// The eyebrows' group shows its first variant when the figure has eyebrows and is hidden when his eyebrow id is 0;
/// nothing for a figure outside the table.
void SkivorEyebrowSwap(uint32_t figure);
[[nodiscard]] const SkivorSwaps* SkivorSwapsOf(uint32_t figure);
[[nodiscard]] const OutfitOutputs* SkivorOutfitOutputsOf(uint32_t figure);

// --- the garment catalogue ---
/// The type, the number within the type and the key of the garment the figure wears at a garment index (0..3);
/// -1 when the figure or its garment is unknown.
[[nodiscard]] int32_t SkivorGarmentTypeOf(uint32_t figure, uint32_t index);
[[nodiscard]] int32_t SkivorGarmentNumberOf(uint32_t figure, uint32_t index);
[[nodiscard]] int32_t SkivorGarmentKeyOf(uint32_t figure, uint32_t index);
/// Dresses the figure's garment index of that type with the garment of that number; false when there is none.
bool SkivorGarmentSetByType(uint32_t figure, uint32_t type, int32_t number);
enum class GarmentChoice : uint8_t { All, CustomOnly };
/// Garments of the type, key 5 left out; with CustomOnly those whose GRTC is 1.
[[nodiscard]] int32_t SkivorGarmentCount(uint32_t type, GarmentChoice choice);
/// The position of the numbered garment among the type's counted garments; -1 when it is not counted.
[[nodiscard]] int32_t SkivorGarmentIndex(uint32_t type, int32_t number, GarmentChoice choice);
/// The number of the counted garment after (before) it, round the end; the number itself when none other is.
[[nodiscard]] int32_t SkivorGarmentNext(uint32_t type, int32_t number, GarmentChoice choice);
[[nodiscard]] int32_t SkivorGarmentPrev(uint32_t type, int32_t number, GarmentChoice choice);
/// COGN, cut to the length; empty for an unknown garment.
[[nodiscard]] std::string SkivorGarmentName(uint32_t type, int32_t number, size_t length);
/// GTNM of the type; empty for an unknown one.
[[nodiscard]] std::string SkivorGarmentTypeName(uint32_t type);
/// The type table's flag of the style; false for an unknown type or style.
[[nodiscard]] bool SkivorGarmentTypeAllowed(uint32_t style, uint32_t type);
/// The next (previous) type of the type's cycling group that the style allows.
[[nodiscard]] uint32_t SkivorGarmentTypeNextForStyle(uint32_t type, uint32_t style);
[[nodiscard]] uint32_t SkivorGarmentTypePrevForStyle(uint32_t type, uint32_t style);

// --- the user's stored outfits ---
enum class SkivorStyle : uint8_t { WarmMatch, Practice, Office, ColdMatch };
/// Copies one garment field (or all four) of the skivor's SKVR row into the style's UCGR fields.
[[nodiscard]] tdb::DbResult SkivorStyleStoreOne(int32_t skivor, uint32_t index, SkivorStyle style);
[[nodiscard]] tdb::DbResult SkivorStyleStore(int32_t skivor, SkivorStyle style);
/// Dresses the skivor's SKVR row in the style's four stored garments.
[[nodiscard]] tdb::DbResult SkivorCopyAppearanceDefaults(int32_t skivor, SkivorStyle style);
/// The outfit a match dresses the user's head skivor in: cold above all, then practice, else the warm one.
[[nodiscard]] SkivorStyle SkivorMatchStyle(int32_t temperature, bool practiceDrill);

// --- the face shape of the user-made skivor ---
/// The 51 stored values, shown as 0..100, into values 0..50; the head-type weights 51..54 are left as they are.
[[nodiscard]] tdb::DbResult SkivorFaceShapeRead(std::span<int16_t, kFaceShapeValues> values);
/// Stores values 0..50 (0..100 each, clamped) as 0..63.
[[nodiscard]] tdb::DbResult SkivorFaceShapeWrite(std::span<const int16_t, kFaceShapeValues> values);

// --- per-figure looks, for the editor ---
enum class LooksValue : uint8_t {
    HeadType,
    HeadItem,
    HairId,
    HairColour,
    EyebrowId,
    HatType,
    FaceNumber,
    SkinTone,
    EyeColour,
    Glasses
};
/// 0 for a figure outside the table.
[[nodiscard]] int32_t SkivorLooksGet(uint32_t figure, LooksValue value);
void SkivorLooksSet(uint32_t figure, LooksValue value, int32_t to);
// --- the figure's shape weights (12-bit fixed: 4096 is 100 per cent) ---
enum class MorphMode : uint8_t { Body, Face };
/// Each percentage v becomes (v x 128 / 100) x 32.
void SkivorFigureMorphSet(uint32_t figure, MorphMode mode, std::span<const int16_t> percentages);
/// One weight from a percentage, v x 0.01 x 4096.
void SkivorFigureMorphSetOne(uint32_t figure, MorphMode mode, size_t index, float percentage);
[[nodiscard]] int32_t SkivorFigureMorphWeight(uint32_t figure, MorphMode mode, size_t index);
/// The weight as a percentage.
[[nodiscard]] float SkivorFigureMorphGet(uint32_t figure, MorphMode mode, size_t index);

/// The hair model that goes under the figure's hat: 0 none, 2 under a visor, 1 under any other.
[[nodiscard]] uint8_t SkivorLooksHatHairVariant(uint32_t figure);

}  // namespace render
