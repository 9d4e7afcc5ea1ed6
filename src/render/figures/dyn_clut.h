// Recolouring of character palettes. One palettised texture serves every team, skin and hair colour: a recipe of the
// recipe file names, for ranges of palette entries, operations that set, blend or multiply entries with the colours
// chosen for a character. The recipes are read once when the module starts and stay until it stops. A palette is
// always the caller's; only the first three bytes (red, green, blue) of each 4-byte entry are touched, and nothing
// outside the palette is ever read or written.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace render {

inline constexpr std::string_view kDynClutFile = "pladyncl.dat";

/// The colours a recipe can name, in the order of the 21 colour numbers that a caller gives.
enum class ClutSlot : uint8_t {
    ShirtC1,
    ShirtC2,
    ShirtC3,
    HatC1,
    Red,
    Green,
    Blue,
    Brown,
    Black,
    Gray,
    White,
    RandomC1,
    RandomC2,
    RandomC3,
    Hair,
    FacialHair,
    Skin,
    Eye,
    TeamC1,
    TeamC2,
    TeamC3,
};
inline constexpr size_t kClutSlotCount = 21;
/// A colour number, a slot or a palette entry that is not given.
inline constexpr uint8_t kClutUnused = 255;

/// Each colour comes in four levels.
enum class ClutLevel : uint8_t { Primary, Shadow, Midtone, Highlight };
inline constexpr size_t kClutLevelCount = 4;

/// Stored operation kinds; the "palindex" forms take their colour from a palette entry instead of a slot.
enum class ClutOpType : uint32_t {
    SetColour,
    SetEntry,
    Blend,
    BlendFromColour,
    BlendToColour,
    BlendFromEntry,
    BlendToEntry,
    Multiply,
};

struct ClutOperation {
    ClutOpType type = ClutOpType::SetColour;
    uint8_t low = 0;
    uint8_t high = 0;
    uint8_t colourIndex = kClutUnused;  ///< the slot, or the palette entry for the entry forms
    uint8_t colourNumber = kClutUnused;
    uint8_t level = kClutUnused;
};

struct ClutRecipe {
    std::vector<ClutOperation> operations;
};

/// Palette layouts: entries in the order red, green, blue and a fourth byte, or (the game's texture images) as
/// little-endian 0xAARRGGBB words, blue first.
inline constexpr uint16_t kClutLayoutRgba = 0;
inline constexpr uint16_t kClutLayoutBgra = 1;

/// A palette as textures hand it over: two layout words and the entry bytes (4 a entry).
struct ClutPalette {
    uint16_t layout = 0;
    uint16_t layoutExtra = 0;
    std::span<uint8_t> bytes;
};

using ClutRgb = std::array<uint8_t, 3>;
/// One colour at its four levels; `present` is false for a slot that the selection leaves out.
struct ClutColour {
    bool present = false;
    std::array<ClutRgb, kClutLevelCount> levels{};
};
using ClutColours = std::array<ClutColour, kClutSlotCount>;
using ClutSelection = std::array<uint8_t, kClutSlotCount>;

enum class DynClutResult { Ok, AlreadyStarted, FileMissing, BadRecipe };
struct DynClutStatus {
    DynClutResult result = DynClutResult::Ok;
    std::string item;  ///< the recipe at fault
};

/// Opens the recipe file and reads every recipe; a recipe that is not of the expected form fails the start, named.
[[nodiscard]] DynClutStatus DynClutStart();
/// Frees every recipe and closes the file.
void DynClutStop();
[[nodiscard]] bool DynClutStarted();

/// The recipe number of that item, looked up by the name's first word; -1 when there is none.
[[nodiscard]] int32_t DynClutFindRecipe(std::string_view name);
/// Null for a number that names no recipe.
[[nodiscard]] const ClutRecipe* DynClutRecipe(int32_t recipe);

/// Reads one recipe from its text; false, with nothing kept, when the text lacks the recipe's elements.
[[nodiscard]] bool DynClutParse(std::string_view text, ClutRecipe& recipe);

/// Resolves the caller's colour numbers through the franchise's colour tables; the random slots take the number
/// that the recipe gives them, when it gives one.
[[nodiscard]] ClutColours DynClutResolve(const ClutRecipe& recipe, const ClutSelection& selection);
/// The colour that a colour number gives a slot (hair and skin from their palettes, the eyes from theirs, the others
/// from the team colours); none for a number outside the slot's colours.
[[nodiscard]] std::optional<ClutColour> DynClutSlotColour(ClutSlot slot, uint8_t number);
/// Runs the recipe's operations in order with colours already resolved.
void DynClutRun(ClutPalette palette, const ClutRecipe& recipe, const ClutColours& colours);
/// Resolves and runs recipe number `recipe`; false, with the palette unchanged, when there is no such recipe.
bool DynClutApply(ClutPalette palette, int32_t recipe, const ClutSelection& selection);

/// Statue-like hue presets.
enum class ClutTint : uint8_t { Gold, Stone };
/// Gives every entry the preset's hue and saturation and maps its value into the preset's band.
void DynClutTint(ClutPalette palette, ClutTint preset);

}  // namespace render
