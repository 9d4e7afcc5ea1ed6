/*
 * Turns a skivor's stored look (style and type numbers, code words, names) into swap group
 * variants, colour bytes, texture item numbers and texture names. Nothing mutable is kept here:
 * the functions read constant tables and return a value or write into the caller's arrays. The
 * swaps build up in one such array, where a later write to a group wins. So the defaults go in
 * first, then the garments, and last the team decals, which read the shirt variant that the
 * garments left.
 */
#include "render/figures/skivor_appearance.h"

#include <algorithm>

namespace render {

namespace {

// Indexed by swap group, so the order of the rows is the group number. A group that governs a
// single part has kNoSecondPart as its second.
constexpr std::array<SwapGroupParts, kSkivorSwapGroups> kGroupParts{{
    {0, 5},  // 0
    {0, 5},  // 1
    {0, 5},  // 2
    {1, 6},  // 3
    {2, kNoSecondPart},
    {4, 8},  // 5
    {4, 8},  // 6
    {3, 7},  // 7
    {0, 5},  // 8
    {2, kNoSecondPart},
    {0, 5},  // 10
    {0, 5},  // 11
    {0, 5},  // 12
    {0, 5},  // 13
    {0, 5},  // 14
    {1, 6},  // 15
    {1, 6},  // 16
    {1, 6},  // 17
}};

struct SwapSetting {
    uint8_t group;
    int8_t variant;
};
constexpr size_t kMaxRowSettings = 5;
// Rows shorter than the array are padded with zeros, which read as group 0, variant 0; count keeps
// that padding from being applied.
struct SwapRow {
    std::array<SwapSetting, kMaxRowSettings> settings;
    uint8_t count;
};
constexpr int8_t kH = kSwapHidden;

// Indexed by garment style. A row names just the groups it changes: style 5 sets 13, 11 and 12 and
// leaves 15 and 16 as it found them.
constexpr std::array<SwapRow, 14> kGarmentSwapRows{{
    {{{{13, 0}, {11, 0}, {12, kH}, {15, 0}}}, 4},
    {{{{13, 0}, {11, kH}, {12, 0}, {15, 0}}}, 4},
    {{{{13, 1}, {11, 0}, {12, kH}, {15, 0}}}, 4},
    {{{{13, 1}, {11, kH}, {12, 0}, {15, 0}}}, 4},
    {{{{13, 2}, {11, 0}, {12, kH}, {15, 1}}}, 4},
    {{{{13, 3}, {11, kH}, {12, kH}}}, 3},
    {{{{13, 4}, {11, kH}, {12, kH}, {15, 2}, {16, 0}}}, 5},
    {{{{13, 5}, {11, kH}, {12, kH}, {15, 3}}}, 4},
    {{{{13, 6}, {11, kH}, {12, kH}, {15, 2}, {16, 1}}}, 5},
    {{{{13, 7}, {11, kH}, {12, kH}, {16, 1}}}, 4},
    {{{{13, 8}, {11, kH}, {12, kH}, {16, 2}}}, 4},
    {{{{14, 0}}}, 1},
    {{{{14, 1}}}, 1},
    {{{{5, 0}, {6, 0}}}, 2},
}};

// Groups 0, 1, 2, 4, 7 and 9 are not listed, so they keep whatever the caller's array held.
constexpr std::array<SwapSetting, 12> kDefaultSwaps{{
    {8, 0},
    {10, kH},
    {11, kH},
    {12, kH},
    {13, kH},
    {14, 0},
    {15, kH},
    {16, kH},
    {17, kH},
    {3, 0},
    {5, kH},
    {6, kH},
}};

/// The sleeve group of a garment whose texture word begins "RB", by garment type.
constexpr uint8_t kSleeveGroup = 17;
constexpr std::array<int8_t, kGarmentTypes> kSleeveVariantByType{0, 0, kH, kH, 1, kH, 2, 2, 3, 3, 2, kH, kH, kH, kH};

/// Colour numbers 4 to 13: fixed colours of the colour tables.
constexpr std::array<uint8_t, 10> kFixedColours{32, 38, 43, 83, 125, 120, 117, 11, 12, 13};
constexpr size_t kTeamColourFirst = 18;

constexpr uint16_t kPersonalHeadFirstType = 5;
constexpr uint16_t kPersonalHeadItemBase = 139;
constexpr uint16_t kHeadTypesPerShape = 5;
constexpr std::array<std::string_view, kSkivorHeadTypes> kHeadWords{"Base", "Fat", "Ogre", "Oval", "Square"};
constexpr uint16_t kGenericHeadsetBase = 115;

constexpr int32_t kDecalBase = 87;
constexpr int32_t kDecal3Base = 124;
constexpr uint32_t kDecalSlot = 11;
constexpr uint32_t kDecal3Slot = 10;
constexpr uint8_t kShirtStyleGroup = 13;
// The shirt variants whose style rows also give group 16 a variant.
constexpr std::array<int8_t, 4> kBadgeShirtStyles{4, 6, 7, 8};

struct TypeRange {
    uint32_t low;
    uint32_t high;
    uint32_t index;  ///< garment index
};
// Row n must describe garment index n, because Step uses the index as a subscript here.
constexpr std::array<TypeRange, kGarmentIndices> kTypeRanges{{{0, 10, 0}, {11, 12, 1}, {13, 13, 2}, {14, 14, 3}}};
constexpr uint32_t kOtherTypeGroup = 4;
constexpr size_t kCyclingGroups = 2;

constexpr int32_t kStoredFaceMax = 63;
constexpr int32_t kShownFaceMax = 100;
constexpr int32_t kWeightSteps = 128;
constexpr int32_t kWeightScale = 32;

// The position is the index and the codes are not in numeric order (UF25 stands before UF24, UF49
// after UF28), so sorting them would change which code an index gives.
constexpr std::array<std::string_view, kStoredFaceShapes> kFaceCodes{
    "UF01", "UF02", "UF03", "UF04", "UF05", "UF06", "UF07", "UF08", "UF09", "UF10", "UF11", "UF12", "UF13",
    "UF14", "UF15", "UF16", "UF17", "UF18", "UF19", "UF20", "UF21", "UF22", "UF23", "UF25", "UF24", "UF26",
    "UF27", "UF28", "UF49", "UF29", "UF30", "UF31", "UF32", "UF33", "UF34", "UF35", "UF50", "UF36", "UF37",
    "UF38", "UF39", "UF40", "UF41", "UF42", "UF43", "UF44", "UF45", "UF51", "UF46", "UF47", "UF48"};

constexpr size_t kFirstNameRoom = 15;
constexpr size_t kLastNameRoom = 12;
constexpr size_t kRecipeNameRoom = 23;
constexpr size_t kTextureNameRoom = 66;
constexpr std::string_view kNoneWord = "NONE";

void Apply(SkivorSwaps& swaps, std::span<const SwapSetting> settings)
{
    for (const SwapSetting& setting : settings)
        swaps[setting.group] = setting.variant;
}

std::string_view FirstWord(std::string_view text)
{
    return text.substr(0, text.find(' '));
}

/// The name when it fits its buffer with the closing zero.
std::optional<std::string> Fitting(std::string name, size_t room)
{
    if (name.size() >= room)
        return std::nullopt;
    return name;
}

// Walks round the type's own range to the next type flagged for the style. Types outside the first
// two ranges, and styles past the table, come back unchanged.
uint32_t Step(uint32_t type, uint32_t style, const GarmentTypeFlags& flags, bool forward)
{
    const uint32_t group = SkivorGarmentTypeGroup(type);
    if (group >= kCyclingGroups || style >= kSkivorStyles)
        return type;
    const TypeRange range = kTypeRanges[group];
    const uint32_t span = range.high - range.low + 1;
    uint32_t at = type;
    do {
        const uint32_t offset = at - range.low;
        // Adding span - 1 steps back without taking an unsigned offset below zero: from type 11,
        // in the range 11 to 12, it gives 12.
        at = range.low + (forward ? offset + 1 : offset + span - 1) % span;
    } while (at != type && !flags[at][style]);
    return at;
}

}  // namespace

SwapGroupParts SkivorSwapGroupParts(uint32_t group)
{
    return group < kSkivorSwapGroups ? kGroupParts[group] : SwapGroupParts{kNoSecondPart, kNoSecondPart};
}

void SkivorSwapsDefaults(SkivorSwaps& swaps)
{
    Apply(swaps, kDefaultSwaps);
}

void SkivorGarmentSwaps(SkivorSwaps& swaps, uint8_t style, std::string_view textureWord, uint32_t garmentType)
{
    if (style <= kLastSwapStyle) {
        // A style up to kLastSwapStyle but past the table takes row 0; one above kLastSwapStyle
        // changes no style groups.
        const SwapRow& row = kGarmentSwapRows[style < kGarmentSwapRows.size() ? style : 0];
        Apply(swaps, std::span(row.settings).first(row.count));
    }
    if (textureWord.starts_with("RB"))
        swaps[kSleeveGroup] = garmentType < kGarmentTypes ? kSleeveVariantByType[garmentType] : kSwapHidden;
}

void SkivorColourBytesFill(std::span<uint8_t, kSkivorColourBytes> colours, uint8_t rotationFlag)
{
    // The team colours at 18 to 20 are only read, so the fill can be repeated on the same array.
    colours[0] = colours[kTeamColourFirst];
    colours[3] = colours[kTeamColourFirst];
    colours[1] = colours[kTeamColourFirst + 1];
    colours[2] = colours[kTeamColourFirst + 2];
    std::copy(kFixedColours.begin(), kFixedColours.end(), colours.begin() + 4);
    // Turns the first three bytes from a, b, c to b, c, a; byte 3 keeps a.
    if (rotationFlag == 0)
        std::rotate(colours.begin(), colours.begin() + 1, colours.begin() + 3);
}

DecodedHead SkivorHeadTypeDecode(uint16_t stored, uint16_t headItem)
{
    if (stored < kPersonalHeadFirstType)
        return {stored, headItem};
    // Personal types come five to a shape, and the passed item is ignored: stored 12 gives shape 2
    // and item 151.
    return {static_cast<uint16_t>((stored - kPersonalHeadFirstType) / kHeadTypesPerShape + 1),
            static_cast<uint16_t>(stored + kPersonalHeadItemBase)};
}

std::string_view SkivorHeadTypeWord(uint16_t headType)
{
    return headType < kHeadWords.size() ? kHeadWords[headType] : kHeadWords[0];
}

uint16_t SkivorGenericHeadsetItem(uint16_t headType)
{
    // A head type past the last takes the last type's item, whereas SkivorHeadTypeWord falls back
    // to the first word.
    return static_cast<uint16_t>(kGenericHeadsetBase + std::min<uint16_t>(headType, kSkivorHeadTypes - 1));
}

void SkivorTeamDecals(std::span<int32_t, kSkivorTextureSlots> items, int32_t teamUniform, SkivorSwaps* swaps)
{
    items[kDecalSlot] = kDecalBase + teamUniform;
    items[kDecal3Slot] = kDecal3Base + teamUniform;
    if (teamUniform != kNoTeamUniform || swaps == nullptr)
        return;
    // Must follow the garment swaps, since it tests the shirt variant they wrote.
    const int8_t shirt = (*swaps)[kShirtStyleGroup];
    if (std::find(kBadgeShirtStyles.begin(), kBadgeShirtStyles.end(), shirt) != kBadgeShirtStyles.end()) {
        (*swaps)[15] = kSwapHidden;
        (*swaps)[16] = kSwapHidden;
    }
}

uint32_t SkivorGarmentIndexOfType(uint32_t type)
{
    for (const TypeRange& range : kTypeRanges)
        if (type >= range.low && type <= range.high)
            return range.index;
    return kGarmentIndices;
}

uint32_t SkivorGarmentTypeGroup(uint32_t type)
{
    const uint32_t index = SkivorGarmentIndexOfType(type);
    return index < kGarmentIndices ? index : kOtherTypeGroup;
}

uint32_t SkivorGarmentTypeNext(uint32_t type, uint32_t style, const GarmentTypeFlags& flags)
{
    return Step(type, style, flags, true);
}

uint32_t SkivorGarmentTypePrev(uint32_t type, uint32_t style, const GarmentTypeFlags& flags)
{
    return Step(type, style, flags, false);
}

int32_t SkivorFaceShapeShown(int32_t stored)
{
    // Integer division drops the fraction, so a value taken there and back can come out one lower:
    // 10 is shown as 15, which is stored as 9.
    return stored * kShownFaceMax / kStoredFaceMax;
}
int32_t SkivorFaceShapeStored(int32_t shown)
{
    return shown * kStoredFaceMax / kShownFaceMax;
}
int32_t SkivorFaceShapeWeight(int32_t shown)
{
    // Dividing before the last scaling keeps the weight a multiple of 32: 33 gives 42, then 1344.
    return shown * kWeightSteps / kShownFaceMax * kWeightScale;
}

std::string_view SkivorGarmentCodeWord(uint32_t index)
{
    return index < kFaceCodes.size() ? kFaceCodes[index] : "";
}

std::string SkivorPersonNameText(std::string_view firstName, std::string_view lastName)
{
    // The names are cut before the filter, so spaces and marks that are dropped later still use up
    // room.
    const std::string joined =
        std::string(firstName.substr(0, kFirstNameRoom)) + std::string(lastName.substr(0, kLastNameRoom));
    std::string text;
    for (char c : joined) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        // Only the letters A to Z remain, with nothing between the names: "Al B." and "d'Or" give
        // "ALBDOR".
        if (upper >= 'A' && upper <= 'Z')
            text.push_back(upper);
    }
    return text;
}

std::optional<std::string> SkivorGarmentRecipeName(std::string_view colourWord)
{
    const std::string_view word = FirstWord(colourWord);
    if (word == kNoneWord)
        return std::nullopt;
    // The prefix takes 8 of the 22 usable characters, so a colour word longer than 14 gives no
    // name.
    return Fitting("DYNCLUT_" + std::string(word), kRecipeNameRoom);
}

std::optional<std::string> SkivorGarmentTextureName(std::string_view textureWord, std::string_view pieceWord)
{
    const std::string_view word = FirstWord(textureWord);
    if (word == kNoneWord)
        return std::nullopt;
    // Only the texture word is tested for NONE; the two words may have 54 characters between them.
    return Fitting("SKIVORTEX_" + std::string(word) + "_" + std::string(FirstWord(pieceWord)), kTextureNameRoom);
}

}  // namespace render
