// The rules by which a person's appearance becomes a figure's looks: the swap groups of the part-draw records and
// the variants that garments choose, the figure's colour numbers with the team colours in or out of rotation,
// personal heads coded in the head type, the team decals, the garment types and their cycling per style, the
// face-shape values as stored and as shown, the name text by which a person's own models are found, and the
// texture and colour-recipe names of a garment. Everything here is a pure rule over its arguments.
#pragma once

#include "render/figures/skivor_textures.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace render {

inline constexpr size_t kSkivorSwapGroups = 18;
/// A group shows no variant.
inline constexpr int8_t kSwapHidden = -1;
inline constexpr int8_t kNoSecondPart = -1;

struct SwapGroupParts {
    int8_t part;
    int8_t second;  ///< the part of figures with an environment-map layer, or kNoSecondPart
};
/// The part-draw records a swap group lives on.
[[nodiscard]] SwapGroupParts SkivorSwapGroupParts(uint32_t group);

/// The variant each swap group shows.
using SkivorSwaps = std::array<int8_t, kSkivorSwapGroups>;
/// The variants set before any garment is applied (the groups they leave alone are untouched).
void SkivorSwapsDefaults(SkivorSwaps& swaps);
inline constexpr uint8_t kLastSwapStyle = 14;
/// A garment's variants: its style's row of the swap table, and for an "RB" texture word the sleeve group by
/// garment type.
void SkivorGarmentSwaps(SkivorSwaps& swaps, uint8_t style, std::string_view textureWord, uint32_t garmentType);

/// Colour numbers 18 to 20 are the team triple; 0 to 3 are filled from it (rotated when the flag is 0) and 4 to 13
/// are fixed colours.
void SkivorColourBytesFill(std::span<uint8_t, kSkivorColourBytes> colours, uint8_t rotationFlag);

enum class SkivorHeadType : uint8_t { Base, Fat, Ogre, Oval, Square };
inline constexpr size_t kSkivorHeadTypes = 5;
inline constexpr uint16_t kNoHeadItem = 0xFFFF;
struct DecodedHead {
    uint16_t headType = 0;
    uint16_t headItem = kNoHeadItem;
};
/// A stored head type above 4 names a personal head model, whose shape follows from it.
[[nodiscard]] DecodedHead SkivorHeadTypeDecode(uint16_t stored, uint16_t headItem);
/// The word of a head type in generic model names.
[[nodiscard]] std::string_view SkivorHeadTypeWord(uint16_t headType);
/// The headset of a person without one of his own.
[[nodiscard]] uint16_t SkivorGenericHeadsetItem(uint16_t headType);

/// The team uniform index of no team.
inline constexpr int32_t kNoTeamUniform = 15;
/// Decal items of the team into the item outputs; a figure without a team hides its shirt's badge groups.
void SkivorTeamDecals(std::span<int32_t, kSkivorTextureSlots> items, int32_t teamUniform, SkivorSwaps* swaps);

/// Garment types 0 to 10 are shirts, 11 and 12 legs, 13 shoes and 14 hats; the garment index of a type is its
/// field among COSH, COLE, COSO and CHTY, and its group the range it cycles in.
inline constexpr size_t kGarmentIndices = 4;
inline constexpr uint32_t kGarmentTypes = 15;
[[nodiscard]] uint32_t SkivorGarmentIndexOfType(uint32_t type);
[[nodiscard]] uint32_t SkivorGarmentTypeGroup(uint32_t type);
/// The four styles of the user's stored outfits (G, P, O, C).
inline constexpr size_t kSkivorStyles = 4;
/// Whether each type is allowed in each style (the garment type table's flags).
using GarmentTypeFlags = std::array<std::array<bool, kSkivorStyles>, kGarmentTypes>;
/// The next (or previous) type of the same cycling group allowed in the style; types that do not cycle, and a
/// walk that finds none, give the type itself.
[[nodiscard]] uint32_t SkivorGarmentTypeNext(uint32_t type, uint32_t style, const GarmentTypeFlags& flags);
[[nodiscard]] uint32_t SkivorGarmentTypePrev(uint32_t type, uint32_t style, const GarmentTypeFlags& flags);

/// Face-shape values: 51 stored fields (0 to 63), shown as 0 to 100, and pushed to a figure as 12-bit weights.
inline constexpr size_t kStoredFaceShapes = 51;
inline constexpr size_t kFaceShapeValues = 55;
[[nodiscard]] int32_t SkivorFaceShapeShown(int32_t stored);
[[nodiscard]] int32_t SkivorFaceShapeStored(int32_t shown);
[[nodiscard]] int32_t SkivorFaceShapeWeight(int32_t shown);
/// The field code of face-shape value `index` ("UF01" ...); empty past the stored values.
[[nodiscard]] std::string_view SkivorGarmentCodeWord(uint32_t index);

/// First name (15) then last name (12), upper-cased, letters only: the text a person's own models are named by.
[[nodiscard]] std::string SkivorPersonNameText(std::string_view firstName, std::string_view lastName);

/// The colour recipe name of a garment's colour word (none for "NONE", or a name too long for its buffer).
[[nodiscard]] std::optional<std::string> SkivorGarmentRecipeName(std::string_view colourWord);
/// The texture name of a garment piece (none for "NONE", or too long).
[[nodiscard]] std::optional<std::string> SkivorGarmentTextureName(std::string_view textureWord,
                                                                  std::string_view pieceWord);

}  // namespace render
