/*
 * Turns markup recipes into lists of operations and runs them over 4-byte palette entries.
 * DynClutStart parses the whole resource file into one shared state, so later drawing needs only
 * an index into the loaded recipes. Applying a recipe has two stages: colour numbers are first
 * resolved into a table with one colour per slot, then the operations run in order over the
 * palette with that table. The operations work on red-first bytes, so blue-first palettes are
 * swapped before and swapped back after. Parsing, resolving and running work on what the caller
 * passes and do not need the module started; finding a recipe by name or number does.
 */
#include "render/figures/dyn_clut.h"

#include "core/file/file_system.h"
#include "core/markup/tag_scanner.h"
#include "core/resource/resource_file.h"
#include "franchise/data/rows/looks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace render {
namespace {

constexpr size_t kEntryBytes = 4;
// Longer attribute texts do not fit, so every word that recipes are matched against has to stay
// within 15 characters.
constexpr size_t kAttributeText = 16;  // 15 characters and the terminator
constexpr uint8_t kComponentMax = 255;
constexpr int32_t kNoRecipe = -1;

// The position of a name is its ClutSlot value, so the order must follow that enum. Leaving a name
// out would still compile and put an empty view at the end.
constexpr std::array<std::string_view, kClutSlotCount> kSlotNames = {
    "SHIRTC1",  "SHIRTC2",  "SHIRTC3",  "HATC1", "RED",   "GREEN", "BLUE", "BROWN",  "BLACK",  "GRAY",   "WHITE",
    "RANDOMC1", "RANDOMC2", "RANDOMC3", "HAIR",  "FHAIR", "SKIN",  "EYE",  "TEAMC1", "TEAMC2", "TEAMC3",
};
// Same order as ClutLevel, because the index found here is stored as the level.
constexpr std::array<std::string_view, kClutLevelCount> kLevelNames = {"PRIMARY", "SHADOW", "MIDTONE", "HIGHLIGHT"};

/// Eye numbers name colours of the general table.
constexpr std::array<uint8_t, 5> kEyeColours = {94, 35, 91, 9, 1};

enum class TypeWord { Set, BlendFrom, BlendTo, Blend, Mult };
struct TypeWordRow {
    std::string_view word;
    TypeWord type;
};
constexpr std::array<TypeWordRow, 5> kTypeWords = {{
    {"set", TypeWord::Set},
    {"blendfrom", TypeWord::BlendFrom},
    {"blendto", TypeWord::BlendTo},
    {"blend", TypeWord::Blend},
    {"mult", TypeWord::Mult},
}};

// Hue is in degrees; saturation and the two value bounds run from 0 to 1.
struct TintPreset {
    float hue;
    float saturation;
    float valueLow;
    float valueHigh;
};
// Indexed by ClutTint, so the rows keep that enum's order.
constexpr std::array<TintPreset, 2> kTintPresets = {{{47.0f, 0.75f, 0.25f, 0.85f}, {205.0f, 0.07f, 0.25f, 0.85f}}};

// Item n of the file is recipes[n]. The file stays open while the module runs because names are
// looked up in it.
struct DynClutState {
    bool started = false;
    core::ResFileT* file = nullptr;
    std::vector<ClutRecipe> recipes;
};
DynClutState& State()
{
    static DynClutState state;
    return state;
}

// Ignores case but compares whole words, so "blend" does not match "blendfrom". The casts matter
// because tolower is undefined for negative char values.
bool SameWord(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The first match wins. The caller picks what an unknown name becomes: kClutUnused for slots, but
// 0, the primary level, for levels.
template <size_t N>
uint8_t IndexOfName(const std::array<std::string_view, N>& names, std::string_view name, uint8_t absent)
{
    for (size_t i = 0; i < N; ++i) {
        if (SameWord(names[i], name))
            return static_cast<uint8_t>(i);
    }
    return absent;
}

/// The attribute's text, or nothing when the element lacks it.
std::optional<std::string> AttrText(const char* op, std::string_view name)
{
    std::array<char, kAttributeText> text{};
    if (core::MarkupAttrText(op, name, text, nullptr) < 0)
        return std::nullopt;
    std::string value(text.data());
    // A bare value ends at white space or at the tag's closing slash; the scanner reads on to the tag's end.
    const char* raw = core::MarkupFindAttr(op, name);
    // For a bare value such as SHIRTC1/ this keeps SHIRTC1. With no such character, find_first_of
    // gives npos and min keeps the full length.
    if (raw != nullptr && *raw != '"' && *raw != '\'')
        value.resize(std::min(value.size(), value.find_first_of(" \t\r\n/")));
    return value;
}

// Clamps instead of wrapping: 300 becomes 255, which equals kClutUnused, and -5 becomes 0.
uint8_t ToByte(int32_t value)
{
    return static_cast<uint8_t>(std::clamp<int32_t>(value, 0, kComponentMax));
}

/// "lo-hi", or one number for both ends; false when the text holds no number.
bool ParseRange(std::string_view text, int32_t& low, int32_t& high)
{
    // "10-20" gives 10 and 20, "7" gives 7 and 7, and "10-" fails. from_chars skips no white
    // space, so a leading blank fails too, while text after the last number is ignored. The ends
    // may come back in descending order.
    const char* end = text.data() + text.size();
    auto first = std::from_chars(text.data(), end, low);
    if (first.ec != std::errc{})
        return false;
    high = low;
    if (first.ptr != end && *first.ptr == '-')
        return std::from_chars(first.ptr + 1, end, high).ec == std::errc{};
    return true;
}

// The stored type records where the colour comes from, since colourIndex means a slot in one form
// and a palette entry in the other. Blend and mult have a single form each, so the flag does not
// affect them.
ClutOpType StoredType(TypeWord word, bool named)
{
    switch (word) {
    case TypeWord::Set:
        return named ? ClutOpType::SetColour : ClutOpType::SetEntry;
    case TypeWord::BlendFrom:
        return named ? ClutOpType::BlendFromColour : ClutOpType::BlendFromEntry;
    case TypeWord::BlendTo:
        return named ? ClutOpType::BlendToColour : ClutOpType::BlendToEntry;
    case TypeWord::Blend:
        return ClutOpType::Blend;
    case TypeWord::Mult:
        break;
    }
    return ClutOpType::Multiply;
}

/// A range given high end first turns a "from" into the matching "to" and the other way round.
ClutOpType Reversed(ClutOpType type)
{
    // For example, "blendfrom" with range 20-10 puts the new colour at entry 20 and fades down to
    // entry 10. Stored in ascending order as 10-20, that is a blend to the colour at the high end.
    switch (type) {
    case ClutOpType::BlendFromColour:
        return ClutOpType::BlendToColour;
    case ClutOpType::BlendToColour:
        return ClutOpType::BlendFromColour;
    case ClutOpType::BlendFromEntry:
        return ClutOpType::BlendToEntry;
    case ClutOpType::BlendToEntry:
        return ClutOpType::BlendFromEntry;
    default:
        return type;
    }
}

/// False for an operation that recipes never hold (an unknown type word or no range); it is passed over.
bool ParseOperation(const char* op, ClutOperation& out)
{
    const std::optional<std::string> typeText = AttrText(op, "type");
    const std::optional<std::string> rangeText = AttrText(op, "range");
    if (!typeText || !rangeText)
        return false;
    const auto* word =
        std::ranges::find_if(kTypeWords, [&](const TypeWordRow& row) { return SameWord(row.word, *typeText); });
    int32_t low = 0;
    int32_t high = 0;
    if (word == kTypeWords.end() || !ParseRange(*rangeText, low, high))
        return false;

    const std::optional<std::string> colourName = AttrText(op, "colorname");
    out.colourNumber = ToByte(core::MarkupAttrInt(op, "colornum", kClutUnused));
    out.level = ToByte(core::MarkupAttrInt(op, "level", kClutUnused));
    // A numeric level takes precedence over a level name. With neither, or with a name that is not
    // known, the level is 0, the primary one.
    if (out.level == kClutUnused) {
        const std::optional<std::string> levelName = AttrText(op, "levelname");
        out.level = levelName ? IndexOfName(kLevelNames, *levelName, 0) : 0;
    }
    const bool takesEntry =
        word->type == TypeWord::Set || word->type == TypeWord::BlendFrom || word->type == TypeWord::BlendTo;
    // A colour name wins over "palindex". An unknown name leaves kClutUnused but still selects the
    // slot form, so the operation is kept and does nothing when run.
    if (colourName)
        out.colourIndex = IndexOfName(kSlotNames, *colourName, kClutUnused);
    else if (takesEntry)
        out.colourIndex = ToByte(core::MarkupAttrInt(op, "palindex", kClutUnused));
    out.type = StoredType(word->type, colourName.has_value());
    // Ordering the ends here lets the running code rely on low <= high.
    if (low > high) {
        std::swap(low, high);
        out.type = Reversed(out.type);
    }
    out.low = ToByte(low);
    out.high = ToByte(high);
    return true;
}

// True for exactly the types whose colourIndex is a slot. RunOperation reads its slot colour for
// these types alone, so a new type that takes a slot must be added here.
bool UsesSlot(ClutOpType type)
{
    return type == ClutOpType::SetColour || type == ClutOpType::BlendFromColour || type == ClutOpType::BlendToColour ||
           type == ClutOpType::Multiply;
}

ClutColour FromPalette(const franchise::Palette& palette)
{
    ClutColour colour;
    colour.present = true;
    for (size_t level = 0; level < kClutLevelCount; ++level)
        colour.levels[level] = palette[level];
    return colour;
}

std::optional<ClutColour> SlotColour(size_t slot, uint8_t number)
{
    switch (static_cast<ClutSlot>(slot)) {
    case ClutSlot::Hair:
    case ClutSlot::FacialHair:
        return FromPalette(franchise::FranHairPalette(number));
    case ClutSlot::Skin:
        return FromPalette(franchise::FranSkinPalette(number));
    // Eye numbers 0 to 4 are translated first, so number 0 takes colour 94 of the general table;
    // from 5 on there is no colour.
    case ClutSlot::Eye:
        if (number >= kEyeColours.size())
            return std::nullopt;
        return FromPalette(franchise::FranTeamPalette(kEyeColours[number]));
    default:
        return FromPalette(franchise::FranTeamPalette(number));
    }
}

/// The bytes of entry i of the palette.
uint8_t* Entry(std::span<uint8_t> bytes, size_t i)
{
    return bytes.data() + i * kEntryBytes;
}

ClutRgb EntryColour(std::span<uint8_t> bytes, size_t i)
{
    const uint8_t* e = Entry(bytes, i);
    return {e[0], e[1], e[2]};
}

// Both ends are included, and the caller must keep high inside the palette. Three bytes are
// copied, so the fourth byte of each entry keeps its value.
void Fill(std::span<uint8_t> bytes, size_t low, size_t high, const ClutRgb& colour)
{
    for (size_t i = low; i <= high; ++i)
        std::copy(colour.begin(), colour.end(), Entry(bytes, i));
}

// Scales each component by colour / 255, rounding down: 200 times 128 gives 100. A component of
// 255 leaves the entry's as it is, and 0 clears it.
void Multiply(std::span<uint8_t> bytes, size_t low, size_t high, const ClutRgb& colour)
{
    for (size_t i = low; i <= high; ++i) {
        uint8_t* e = Entry(bytes, i);
        for (size_t c = 0; c < colour.size(); ++c)
            e[c] = static_cast<uint8_t>(e[c] * colour[c] / kComponentMax);
    }
}

/// A gradient of one entry (no steps) gives that entry the colour the operation brings in.
void Gradient(std::span<uint8_t> bytes, size_t low, size_t high, const ClutRgb& from, const ClutRgb& to,
              bool bringsFrom)
{
    // The steps are the gaps between entries, so both ends are hit exactly. From 0 to 255 over
    // five entries there are 4 steps, giving 0, 63, 127, 191 and 255. Handling zero steps
    // separately also avoids a division by zero.
    const uint32_t steps = static_cast<uint32_t>(high - low);
    if (steps == 0) {
        Fill(bytes, low, high, bringsFrom ? from : to);
        return;
    }
    for (size_t i = low; i <= high; ++i) {
        const uint32_t e = static_cast<uint32_t>(i - low);
        uint8_t* entry = Entry(bytes, i);
        for (size_t c = 0; c < from.size(); ++c)
            entry[c] =
                static_cast<uint8_t>(std::min<uint32_t>((from[c] * (steps - e) + to[c] * e) / steps, kComponentMax));
    }
}

/// Runs one operation; an operation whose colour is missing, or that would read an entry past the palette, does
/// nothing, and a range running past the palette is cut at its end.
void RunOperation(std::span<uint8_t> bytes, const ClutOperation& op, const ClutColours& colours)
{
    // An empty palette has 0 entries and leaves at the next test, which keeps entries - 1 below
    // from wrapping round.
    const size_t entries = bytes.size() / kEntryBytes;
    if (op.low >= entries)
        return;
    const size_t low = op.low;
    const size_t high = std::min<size_t>(op.high, entries - 1);
    // In a 16-entry palette, range 10-20 is cut to 10-15. Fills and multiplications run on the
    // shortened range; gradients are skipped, because their slope depends on the real far end.
    const bool clipped = high != op.high;

    std::optional<ClutRgb> slotColour;
    // Slot operations need a known slot, a level from 0 to 3 and a resolved colour. Entry
    // operations need their source entry inside the palette. Blend needs neither, since it reads
    // only the ends of its own range.
    if (UsesSlot(op.type)) {
        if (op.colourIndex >= kClutSlotCount || op.level >= kClutLevelCount || !colours[op.colourIndex].present)
            return;
        slotColour = colours[op.colourIndex].levels[op.level];
    } else if (op.type != ClutOpType::Blend && op.colourIndex >= entries) {
        return;
    }

    switch (op.type) {
    case ClutOpType::SetColour:
        Fill(bytes, low, high, *slotColour);
        return;
    case ClutOpType::SetEntry:
        // EntryColour returns a copy, so the source entry may lie inside the range being filled.
        Fill(bytes, low, high, EntryColour(bytes, op.colourIndex));
        return;
    case ClutOpType::Multiply:
        Multiply(bytes, low, high, *slotColour);
        return;
    default:
        break;
    }
    if (clipped)
        return;  // a gradient's far end lies outside the palette
    switch (op.type) {
    case ClutOpType::Blend:
        // The end colours are copies taken before the gradient writes. Reading them from the
        // palette during the loop would pick up entries already overwritten.
        Gradient(bytes, low, high, EntryColour(bytes, low), EntryColour(bytes, high), true);
        return;
    case ClutOpType::BlendFromColour:
        Gradient(bytes, low, high, *slotColour, EntryColour(bytes, high), true);
        return;
    case ClutOpType::BlendToColour:
        Gradient(bytes, low, high, EntryColour(bytes, low), *slotColour, false);
        return;
    case ClutOpType::BlendFromEntry:
        Gradient(bytes, low, high, EntryColour(bytes, op.colourIndex), EntryColour(bytes, high), true);
        return;
    case ClutOpType::BlendToEntry:
        Gradient(bytes, low, high, EntryColour(bytes, low), EntryColour(bytes, op.colourIndex), false);
        return;
    default:
        return;
    }
}

// Splits the hue circle into six 60-degree sectors and picks the component order by sector; f is
// the position within the sector. Hue 205 gives h = 3.42, so sector 3 and the order p, q, value.
// The hue must not be negative, because fmod keeps the sign and the sector is used as an index.
// Components are rounded down to bytes.
ClutRgb FromHsv(float hue, float saturation, float value)
{
    constexpr float kSector = 60.0f;
    constexpr float kTurn = 360.0f;
    const float h = std::fmod(hue, kTurn) / kSector;
    const int32_t sector = static_cast<int32_t>(h);
    const float f = h - static_cast<float>(sector);
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    constexpr int32_t kSectors = 6;
    const std::array<std::array<float, 3>, kSectors> rgb = {{
        {value, t, p},
        {q, value, p},
        {p, value, t},
        {p, q, value},
        {t, p, value},
        {value, p, q},
    }};
    const std::array<float, 3>& c = rgb[static_cast<size_t>(sector % kSectors)];
    const auto byte = [](float x) { return static_cast<uint8_t>(std::clamp(x, 0.0f, 1.0f) * kComponentMax); };
    return {byte(c[0]), byte(c[1]), byte(c[2])};
}

}  // namespace

bool DynClutParse(std::string_view text, ClutRecipe& recipe)
{
    // The scanner takes C strings and a view need not end in a zero, hence the copy. The element
    // pointers below point into it and must not outlive this function.
    const std::string zeroEnded(text);
    // Cleared before anything can fail, so a recipe object that is reused never keeps old
    // operations.
    recipe.operations.clear();
    if (core::MarkupFindPath(zeroEnded.c_str(), "xmlobjs") == nullptr)
        return false;
    const char* operations = core::MarkupFindPath(zeroEnded.c_str(), "xmlobjs.operations");
    if (operations == nullptr)
        return false;
    // An operations element without any op is accepted and gives an empty recipe.
    const char* op = core::MarkupFindPath(operations, "operations.op");
    for (; op != nullptr; op = core::MarkupNextSame(op)) {
        ClutOperation parsed;
        if (ParseOperation(op, parsed))
            recipe.operations.push_back(parsed);
    }
    return true;
}

DynClutStatus DynClutStart()
{
    DynClutState& s = State();
    if (s.started)
        return {DynClutResult::AlreadyStarted, {}};
    core::ResFileT* file = core::ResOpen(kDynClutFile, core::kFsDefaultDevice);
    if (file == nullptr)
        return {DynClutResult::FileMissing, std::string(kDynClutFile)};
    // Filled in a local vector and moved into the state only once every item has parsed. A failed
    // start therefore leaves the module stopped, and it can be tried again.
    std::vector<ClutRecipe> recipes(core::ResItemCount(file));
    for (uint32_t item = 0; item < recipes.size(); ++item) {
        const uint32_t size = core::ResGetItemSize(file, item);
        // An empty item keeps its place as a recipe without operations, so recipe numbers stay
        // equal to item numbers.
        if (size == 0)
            continue;
        std::string text(size, '\0');
        const bool read = core::ResReadItem(file, item, std::as_writable_bytes(std::span(text))) == core::ErrorCode::Ok;
        if (!read || !DynClutParse(text, recipes[item])) {
            (void)core::ResClose(file);
            DynClutStatus status{DynClutResult::BadRecipe, std::string(kDynClutFile)};
            status.item.append(", item ").append(std::to_string(item));
            return status;
        }
    }
    s.file = file;
    s.recipes = std::move(recipes);
    s.started = true;
    return {};
}

// Pointers obtained from DynClutRecipe end here, as the recipes they point to are destroyed.
// Without a started module there is no file to close and the state is just reset.
void DynClutStop()
{
    DynClutState& s = State();
    if (s.file != nullptr)
        (void)core::ResClose(s.file);
    s = DynClutState{};
}

bool DynClutStarted()
{
    return State().started;
}

int32_t DynClutFindRecipe(std::string_view name)
{
    const DynClutState& s = State();
    if (!s.started)
        return kNoRecipe;
    // "abc def" is looked up as "abc". Without a space, find gives npos and substr keeps the whole
    // name.
    const std::string_view firstWord = name.substr(0, name.find(' '));
    const int32_t item = core::ResFindItem(s.file, firstWord);
    return item >= 0 && static_cast<size_t>(item) < s.recipes.size() ? item : kNoRecipe;
}

// Before the start the vector is empty, so every number gives null. The pointer refers into the
// shared state and holds until DynClutStop.
const ClutRecipe* DynClutRecipe(int32_t recipe)
{
    const DynClutState& s = State();
    if (recipe < 0 || static_cast<size_t>(recipe) >= s.recipes.size())
        return nullptr;
    return &s.recipes[static_cast<size_t>(recipe)];
}

ClutColours DynClutResolve(const ClutRecipe& recipe, const ClutSelection& selection)
{
    ClutColours colours{};
    for (size_t slot = 0; slot < kClutSlotCount; ++slot) {
        uint8_t number = selection[slot];
        const bool random =
            slot >= static_cast<size_t>(ClutSlot::RandomC1) && slot <= static_cast<size_t>(ClutSlot::RandomC3);
        // The first operation that names this random slot together with a colour number decides
        // for the whole recipe; later numbers for the same slot are ignored. The UsesSlot test is
        // needed because entry forms keep a palette entry in the same field: palindex 11 must not
        // be taken for RANDOMC1, which is slot 11.
        if (random) {
            const auto named = std::ranges::find_if(recipe.operations, [&](const ClutOperation& op) {
                return UsesSlot(op.type) && op.colourIndex == slot && op.colourNumber != kClutUnused;
            });
            if (named != recipe.operations.end())
                number = named->colourNumber;
        }
        // Slots without a number keep present = false, which makes the operations that use them do
        // nothing.
        if (number == kClutUnused)
            continue;
        if (const std::optional<ClutColour> colour = SlotColour(slot, number))
            colours[slot] = *colour;
    }
    return colours;
}

std::optional<ClutColour> DynClutSlotColour(ClutSlot slot, uint8_t number)
{
    // 255 means "not given", so it must not reach the tables as a colour number.
    if (number == kClutUnused)
        return std::nullopt;
    return SlotColour(static_cast<size_t>(slot), number);
}

namespace {

/// Turns a blue-first palette into the red-first order the operations work in, and back again.
void SwapRedBlue(ClutPalette palette)
{
    if (palette.layout != kClutLayoutBgra)
        return;
    constexpr size_t kRed = 0;
    constexpr size_t kBlue = 2;
    // Bytes left over after the last whole entry are not touched.
    for (size_t i = 0; i < palette.bytes.size() / kEntryBytes; ++i)
        std::swap(Entry(palette.bytes, i)[kRed], Entry(palette.bytes, i)[kBlue]);
}

}  // namespace

void DynClutRun(ClutPalette palette, const ClutRecipe& recipe, const ClutColours& colours)
{
    SwapRedBlue(palette);
    // Order matters: each operation works on the entries as the earlier ones left them, so an
    // entry form can pick up a colour set just before.
    for (const ClutOperation& op : recipe.operations)
        RunOperation(palette.bytes, op, colours);
    SwapRedBlue(palette);
}

bool DynClutApply(ClutPalette palette, int32_t recipe, const ClutSelection& selection)
{
    const ClutRecipe* found = DynClutRecipe(recipe);
    if (found == nullptr)
        return false;
    DynClutRun(palette, *found, DynClutResolve(*found, selection));
    return true;
}

void DynClutTint(ClutPalette palette, ClutTint preset)
{
    SwapRedBlue(palette);
    const TintPreset& p = kTintPresets[static_cast<size_t>(preset)];
    const size_t entries = palette.bytes.size() / kEntryBytes;
    for (size_t i = 0; i < entries; ++i) {
        uint8_t* e = Entry(palette.bytes, i);
        // The largest component stands for the entry's brightness, from 0 to 1. With the first
        // preset, black maps to value 0.25 and becomes 63, 53, 15, while white maps to 0.85 and
        // becomes 216, 181, 54.
        const float value = static_cast<float>(std::max({e[0], e[1], e[2]})) / kComponentMax;
        const ClutRgb rgb = FromHsv(p.hue, p.saturation, p.valueLow + (p.valueHigh - p.valueLow) * value);
        std::copy(rgb.begin(), rgb.end(), e);
    }
    SwapRedBlue(palette);
}

}  // namespace render
