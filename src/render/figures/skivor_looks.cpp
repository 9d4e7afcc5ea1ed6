/*
 * Keeps a table with one looks record per figure and turns database rows into what a figure wears.
 * A load picks the team, reads the person into the record, applies the face and hair textures,
 * then dresses the figure by collecting texture items and colour rows and passing on those that
 * differ from the current slots. Part models are chosen separately from the same record, so that
 * step has to follow the read. The editor functions write only to the record or its weights and
 * swaps, so a changed garment or colour shows after the outfit is applied again. The catalogue and
 * stored-outfit functions work on the database alone.
 */
#include "render/figures/skivor_looks.h"

#include "core/real24.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/looks.h"
#include "franchise/data/rows/office_rows.h"
#include "franchise/data/rows/skivor_row.h"
#include "match/setup/match_teams.h"
#include "match/setup/side_setup.h"
#include "render/figures/dyn_clut.h"
#include "render/figures/skivor_parts.h"
#include "tdb/query.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace render {

namespace {

using namespace tdb::literals;
using namespace core::literals;
using core::FourCc;
using tdb::DbResult;

/// The figure's shape weights as its morph targets take them.
struct FigureShape {
    // These are fixed-point weights, not the 0..100 percentages kept in SkivorAppearance, so a
    // value must go through the morph functions to get from one to the other.
    std::array<int32_t, kFaceShapeValues> face{};
    std::array<int32_t, kBodyShapeValues> body{};
};

// Holds all that is known of one figure. The appearance is the input; swaps and outfit are results
// that SkivorOutfitApply resets and builds anew on each call.
struct FigureLooks {
    SkivorAppearance appearance;
    SkivorSwaps swaps{};
    FigureShape shape;
    OutfitOutputs outfit;
};

// The table and its scene are set and cleared together. SkivorTeamForPerson reads the scene even
// where a figure has no record.
struct LooksState {
    std::vector<FigureLooks> figures;
    FigureScene scene = FigureScene::Elsewhere;
};
LooksState s;

// The order is that of SkivorAppearance::garments and of kStyleGarmentLetters: one index picks the
// SKVR field here and the last letter of the matching UCGR field there. Reordering one without the
// others would store garments under the wrong field.
constexpr std::array<FourCc, kGarmentIndices> kGarmentFields{"COSH"_cc, "COLE"_cc, "COSO"_cc, "CHTY"_cc};
constexpr uint32_t kHatIndex = 3;

constexpr int32_t kLastTeamId = 1022;
constexpr int32_t kFreeAgents = 1009;
constexpr int32_t kRetired = 1015;
// Lies just above kLastTeamId, so TeamUniformIndex turns it into kNoTeamUniform and the figure
// gets no team colours.
constexpr int32_t kNoTeamOutsideOffice = 1023;
// The first of three bytes, 18 to 20, that take the team's colour triple.
constexpr size_t kTeamColourByte = 18;
constexpr size_t kHairColourByte = 14;
constexpr size_t kSkinToneByte = 16;
constexpr size_t kEyeColourByte = 17;

constexpr int32_t kGeneratedPerson = 1;
constexpr int32_t kUserMadePerson = 2;
// With this face number and no painted face of his own, the person's face slot is left as it is.
constexpr int32_t kNoFace = -1;
constexpr int32_t kEyebrowHairType = 2;
constexpr int32_t kHairType = 0;

// The garment put on beneath the person's own. It has the same key as kExcludedGarmentKey, which
// is why the catalogue functions never offer it.
constexpr int32_t kBaseClothingKey = 5;
constexpr int32_t kExcludedGarmentKey = 5;
constexpr uint32_t kMatchOnlyGroup = 9;
constexpr uint32_t kEyebrowGroup = 2;
constexpr int32_t kNoGarment = -1;

/// The full-weight face-shape value of a head type (1..4).
constexpr size_t kHeadTypeWeightBase = 50;
constexpr int16_t kFullWeight = 100;

/// The weights' fixed point: 4096 is 100 per cent.
constexpr int32_t kShownPercent = 100;
// This is 100 / 4096, so a weight of 2048 reads as 50 per cent.
constexpr float kWeightToPercent = 0.0244140625f;
constexpr float kPercentToWeight = 0.01f * 4096.0f;

/// Colour rows of the slots that no garment dresses.
constexpr int32_t kSkinColourRow = 17;
constexpr int32_t kEyeColourRow = 18;
constexpr int32_t kHairColourRow = 0;
constexpr int32_t kEyebrowColourRow = 1;
constexpr std::array<uint32_t, 3> kSkinSlots{0, 1, 2};
constexpr uint32_t kEyeSlot = 4;

/// The garment pieces that may have a texture of their own: their slot and the word their texture is named by.
struct GarmentPiece {
    uint32_t slot;
    std::string_view word;
};
/// In the order of the record's flags: shorts (GRTS), then T-shirt, sleeve, jacket, pant legs, shoes, hat.
constexpr std::array<GarmentPiece, 7> kPieces{{
    {5, "SHORTS"},
    {7, "TSHIRT"},
    {6, "SLEEVE"},
    {8, "JACKET"},
    {9, "PANTLEGS"},
    {3, "SHOES"},
    {12, "HAT"},
}};

// Indexed by SkivorStyle, as kTypeStyleFlags is: G for WarmMatch, P for Practice, O for Office, C
// for ColdMatch. A new style needs an entry in both, in the enum's order.
constexpr std::array<char, kSkivorStyles> kStyleLetters{'G', 'P', 'O', 'C'};
constexpr std::array<char, kGarmentIndices> kStyleGarmentLetters{'S', 'L', 'O', 'H'};
constexpr std::array<FourCc, kSkivorStyles> kTypeStyleFlags{"GTFG"_cc, "GTFP"_cc, "GTFO"_cc, "GTFC"_cc};
// The limit itself counts as cold: 45 gives the cold outfit, 46 does not.
constexpr int32_t kColdMatchDegrees = 45;

// The pointer goes straight into the vector, so it must not be kept across
// SkivorAppearanceTableAlloc or SkivorAppearanceTableFree. Null for an index past the end is what
// lets the public functions ignore unknown figures.
FigureLooks* LooksOf(uint32_t figure)
{
    return figure < s.figures.size() ? &s.figures[figure] : nullptr;
}

/// The person row object of a kind, created for one call.
std::unique_ptr<franchise::PersonRow> PersonRowOf(int32_t kind)
{
    // Any kind that is neither owner nor agent falls through to the skivor table, not just
    // kSkivorPersonKind.
    if (kind == kOwnerPersonKind)
        return std::make_unique<franchise::OwnrRow>();
    if (kind == kAgentPersonKind)
        return std::make_unique<franchise::AgntRow>();
    return std::make_unique<franchise::SkvrRow>();
}

// Builds the UCGR column name from "UG", the style's letter and the garment's letter: Practice
// with index 1 gives "UGPL". The index is not checked here; callers keep it below kGarmentIndices.
FourCc StyleField(SkivorStyle style, uint32_t index)
{
    const std::string code{'U', 'G', kStyleLetters[static_cast<size_t>(style)], kStyleGarmentLetters[index]};
    return core::ParseFourCc(code).value();
}

int32_t TeamUniformIndex(int32_t team)
{
    // The two special ids lie inside the valid range, so they need tests of their own: 1008 is
    // looked up, 1009 is not.
    if (team < 0 || team > kLastTeamId || team == kFreeAgents || team == kRetired)
        return kNoTeamUniform;
    int32_t logo = 0;
    if (tdb::DbExec("select TLGL into ? from TEAM where TGID = ?"_q, &logo, team) != DbResult::Ok)
        return kNoTeamUniform;
    // The number returned is the team's TLGL value, not its TGID. The logo colours and the decals
    // are both looked up with it.
    return logo;
}

/// The HRID of the hair table's row with that key, when the row is of the type; none otherwise.
std::optional<int32_t> HairIdOfKey(int32_t key, int32_t type)
{
    // A row of the wrong type counts as no row, so a hair key stored in the eyebrow field yields
    // no eyebrows instead of an unrelated id.
    int32_t id = 0;
    int32_t rowType = 0;
    if (tdb::DbExec("select HRID into ?, HRTD into ? from CHHR where HRPK = ?"_q, &id, &rowType, key) != DbResult::Ok ||
        rowType != type)
        return std::nullopt;
    return id;
}

/// A word of the hair table's row of that type and id (HRML or HRTX); empty when there is none.
std::string HairWord(int32_t type, int32_t id, FourCc field)
{
    std::string word;
    if (tdb::DbExec("select ? into ? from CHHR where HRTD = ? and HRID = ?"_q, field, &word, type, id) != DbResult::Ok)
        return {};
    // Keeps the text before the first space. Without a space, find gives npos and substr returns
    // the whole word.
    return word.substr(0, word.find(' '));
}

/// The garment of a type and number; none when the catalogue lacks it.
std::optional<int32_t> GarmentKeyOf(uint32_t type, int32_t number)
{
    int32_t key = 0;
    if (tdb::DbExec("select GPKY into ? from COGR where GRTI = ? and COGT = ?"_q, &key, type, number) != DbResult::Ok)
        return std::nullopt;
    return key;
}

/// The counted garments of a type by their number, in number order.
std::vector<int32_t> CountedNumbers(uint32_t type, GarmentChoice choice)
{
    std::vector<int32_t> numbers;
    int32_t key = 0;
    int32_t number = 0;
    int32_t custom = 0;
    // The scan writes each row into the three locals bound here, so they are valid only after a
    // Next that returned true. The sort by COGT is what gives SkivorGarmentIndex and Neighbour
    // their stable positions.
    tdb::DbScan rows("select GPKY into ?, COGT into ?, GRTC into ? from COGR where GRTI = ? order by COGT"_q, &key,
                     &number, &custom, type);
    while (rows.Next())
        if (key != kExcludedGarmentKey && (choice == GarmentChoice::All || custom == 1))
            numbers.push_back(number);
    return numbers;
}

// Steps through the counted garments and wraps at both ends. With three garments, a step of -1
// from position 0 gives (-1 % 3 + 3) % 3 = 2, the last one; adding count is needed because % keeps
// the negative sign. An uncounted number starts at -1 or at count, so that one step lands on
// position 0 or 2. An empty list returns the number unchanged.
int32_t Neighbour(uint32_t type, int32_t number, GarmentChoice choice, int32_t step)
{
    const std::vector<int32_t> numbers = CountedNumbers(type, choice);
    if (numbers.empty())
        return number;
    const auto count = static_cast<int32_t>(numbers.size());
    const auto here = std::ranges::find(numbers, number);
    // A garment that is not counted steps onto the first (or last) counted one.
    const int32_t from = here == numbers.end() ? (step > 0 ? -1 : count) : static_cast<int32_t>(here - numbers.begin());
    return numbers[static_cast<size_t>(((from + step) % count + count) % count)];
}

// Asks the database once for each pair of type and style, on every call. The table is indexed
// [type][style], while SkivorGarmentTypeAllowed takes the style first.
GarmentTypeFlags ReadTypeFlags()
{
    GarmentTypeFlags flags{};
    for (uint32_t type = 0; type < kGarmentTypes; ++type)
        for (uint32_t style = 0; style < kSkivorStyles; ++style)
            flags[type][style] = SkivorGarmentTypeAllowed(style, type);
    return flags;
}

// The span points into the record, so writing through it changes the stored weights.
std::span<int32_t> WeightsOf(FigureLooks& looks, MorphMode mode)
{
    return mode == MorphMode::Face ? std::span<int32_t>(looks.shape.face) : std::span<int32_t>(looks.shape.body);
}

void PushShape(uint32_t figure, std::span<const int16_t> percentages, bool face)
{
    SkivorFigureMorphSet(figure, face ? MorphMode::Face : MorphMode::Body, percentages);
}

/// The garment's texture items and colour row into the outputs, and the rows of the slots no garment dresses.
void GarmentTextures(const franchise::SkivorGoal& garment, int32_t personType, OutfitOutputs& out)
{
    // A garment whose description names no recipe dresses its pieces without a colour row. One row
    // serves all the pieces of a garment.
    const std::optional<std::string> recipe = SkivorGarmentRecipeName(garment.description);
    const int32_t colourRow = recipe ? DynClutFindRecipe(*recipe) : kNoColourRow;
    // The order must match kPieces, since both are read with the same index. The shorts flag comes
    // from garment.size, the other six from garment.values.
    const std::array<int32_t, kPieces.size()> flags{garment.size,      garment.values[0], garment.values[1],
                                                    garment.values[2], garment.values[3], garment.values[4],
                                                    garment.values[5]};
    for (size_t piece = 0; piece < kPieces.size(); ++piece) {
        if (flags[piece] == 0)
            continue;
        const uint32_t slot = kPieces[piece].slot;
        // When the piece has no texture name, the slot keeps the item an earlier garment gave it,
        // but its row is still replaced below.
        if (const std::optional<std::string> name = SkivorGarmentTextureName(garment.shortName, kPieces[piece].word))
            out.items[slot] = SkivorTextureItemByName(*name);
        out.rows[slot] = colourRow;
    }
    // These rows do not depend on the garment, so each garment found writes the same values again.
    // If no garment is found, the slots keep kNoColourRow.
    for (uint32_t slot : kSkinSlots)
        out.rows[slot] = kSkinColourRow;
    out.rows[kEyeSlot] = kEyeColourRow;
    // A person of type 0 gets no hair colour row; only generated and user-made people have their
    // hair coloured.
    out.rows[kHairSlot] =
        personType == kGeneratedPerson || personType == kUserMadePerson ? kHairColourRow : kNoColourRow;
    out.rows[kEyebrowSlot] = kEyebrowColourRow;
}

// Adds one garment to what has been collected so far. The order of calls matters, because a later
// garment replaces the items and rows of the slots it shares with an earlier one. An unknown key
// adds nothing.
void DressIn(int32_t key, int32_t personType, FigureLooks& looks, OutfitOutputs& out)
{
    const std::optional<franchise::SkivorGoal> garment = franchise::FranGoalByKey(key);
    if (!garment)
        return;
    GarmentTextures(*garment, personType, out);
    // The picture number is capped before it is narrowed: 256 becomes 255 here, where a bare cast
    // would wrap it to 0.
    SkivorGarmentSwaps(looks.swaps, static_cast<uint8_t>(std::min(garment->picture, 255)), garment->shortName,
                       static_cast<uint32_t>(garment->type));
}

/// The eyebrows show when the figure has any.
void EyebrowSwap(FigureLooks& looks)
{
    // Variant 0 is the group's first visible one, so the id and the variant have opposite senses:
    // id 0 hides, any other id shows variant 0.
    looks.swaps[kEyebrowGroup] = looks.appearance.eyebrowId != 0 ? 0 : kSwapHidden;
}

/// Every slot that is not empty takes what the outfit collected for it: the item and row together when an item
/// was collected, else only a changed colour row.
void ApplyOutputs(uint32_t figure, const OutfitOutputs& out)
{
    const SkivorTextureSet* set = SkivorTextureSetOf(figure);
    if (set == nullptr)
        return;
    for (uint32_t slot = 0; slot < kSkivorTextureSlots; ++slot) {
        const SkivorSlotState& state = set->slots[slot];
        // An empty slot is skipped even if the outfit collected an item for it, so dressing cannot
        // fill a slot that has nothing in it yet.
        if (state.item == kNoSlotItem)
            continue;
        // A slot whose item and row both match is not set again. If only the row differs while an
        // item was collected, the two are still sent together.
        if (out.items[slot] != kNoSlotItem && (out.items[slot] != state.item || out.rows[slot] != state.colourRow))
            SkivorTextureSlotSet(figure, slot, out.items[slot], out.rows[slot], false);
        else if (out.rows[slot] != state.colourRow)
            SkivorTextureSlotSet(figure, slot, kNoSlotItem, out.rows[slot], false);
    }
}

void ReadFaceShape(const SkivorChangeTarget& target, SkivorAppearance& looks)
{
    // Zeroing comes first because the read leaves the head-type weights alone and can stop
    // partway. After a failure, the values not reached are 0 and the load goes on.
    looks.face.fill(0);
    if (SkivorFaceShapeRead(looks.face) != DbResult::Ok)
        std::fprintf(stderr, "The face shape of the user's skivor cannot be read.\n");
    // Head type 2 sets value 52 to 100. Type 0 or one out of range sets no weight. The head type
    // must therefore be decoded before this function is called.
    if (looks.headType >= 1 && looks.headType < kSkivorHeadTypes)
        looks.face[kHeadTypeWeightBase + looks.headType] = kFullWeight;
    PushShape(target.figure, looks.face, true);
    // A user-made person has no head model of his own, which sends SkivorPartItemsChoose down its
    // generic branch.
    looks.headItem = kNoHeadItem;
}

}  // namespace

void SkivorAppearanceTableAlloc(uint32_t count, FigureScene scene)
{
    // Each record starts as a copy of this one. Earlier records are all replaced, so pointers and
    // looks from a previous table are gone after the call.
    FigureLooks blank;
    blank.appearance.colours.fill(kNoColour);
    blank.swaps.fill(kSwapHidden);
    s.figures.assign(count, blank);
    s.scene = scene;
}

void SkivorAppearanceTableFree()
{
    s.figures.clear();
    // clear keeps the vector's capacity; this asks for the memory itself to be given back between
    // scenes.
    s.figures.shrink_to_fit();
    s.scene = FigureScene::Elsewhere;
}

uint32_t SkivorAppearanceCount()
{
    return static_cast<uint32_t>(s.figures.size());
}

SkivorAppearance* SkivorAppearanceOf(uint32_t figure)
{
    FigureLooks* looks = LooksOf(figure);
    return looks ? &looks->appearance : nullptr;
}

TeamAndRotation SkivorTeamForPerson(const SkivorFigureRef* figure, int32_t person, int32_t kind)
{
    const std::unique_ptr<franchise::PersonRow> row = PersonRowOf(kind);
    const int32_t ownTeam = row->TeamOf(person);
    // Without a figure the scene is not consulted: the person wears his own team's colours in
    // their normal order.
    if (figure == nullptr)
        return {ownTeam, 0};
    switch (s.scene) {
    case FigureScene::Match:
        // The side decides, not the person's own team: side 0 gets rotation 0 and any other side
        // gets 1.
        return {match::TeamDbToid(figure->side), static_cast<uint8_t>(figure->side != 0)};
    case FigureScene::FrontEnd:
        // The front end's set-up keeps for each side its team and, next to it, the team's row in the list.
        return {match::SideTeamId(figure->side), static_cast<uint8_t>(match::SideTeamListRow(figure->side) != 0)};
    case FigureScene::Elsewhere:
        return {kNoTeamOutsideOffice, 0};
    case FigureScene::Office:
        break;
    }
    // In the office the rotation follows the lowest bit of the person's id, so 7 is rotated and 8
    // is not. The user's own skivor never is; owners and agents are ruled out first because an id
    // from their tables could equal his.
    const bool user = kind != kOwnerPersonKind && kind != kAgentPersonKind && person == franchise::FranUserSkivorId();
    return {ownTeam, static_cast<uint8_t>(user ? 0 : person & 1)};
}

int32_t SkivorPersonTypeOf(int32_t person, int32_t kind)
{
    if (kind == kOwnerPersonKind || kind == kAgentPersonKind)
        return kGeneratedPerson;
    const franchise::SkvrRow skivors;
    return static_cast<int32_t>(skivors.Kind(person));
}

std::string SkivorNameTextOf(int32_t person, int32_t kind)
{
    const std::unique_ptr<franchise::PersonRow> row = PersonRowOf(kind);
    // Only type 0 gets a name text. The empty string then acts as the signal for generic models
    // and textures in the functions that take the name.
    if (!row->Exists(person) || SkivorPersonTypeOf(person, kind) != 0)
        return {};
    return SkivorPersonNameText(row->FirstName(person), row->LastName(person));
}

void SkivorAppearanceLoad(const SkivorFigureRef* figure, const SkivorChangeTarget& target)
{
    // The read must come before the outfit, which takes the garments, colours, face number and
    // uniform from the record.
    const TeamAndRotation team = SkivorTeamForPerson(figure, target.person, target.kind);
    SkivorAppearanceRead(figure, target, team.team, team.rotation);
    SkivorOutfitApply(figure, target);
}

void SkivorAppearanceTextures(const SkivorChangeTarget& target, const std::string& name)
{
    const SkivorAppearance* found = SkivorAppearanceOf(target.figure);
    if (found == nullptr)
        return;
    const SkivorAppearance& looks = *found;
    const uint32_t figure = target.figure;
    // HRTX holds the texture's word and HRML the model's. This function needs the first,
    // SkivorPartItemsChoose the second.
    const std::string brows = looks.eyebrowId != 0 ? HairWord(kEyebrowHairType, looks.eyebrowId, "HRTX"_cc) : "";
    if (looks.eyebrowId != 0) {
        // An eyebrow word that matches no texture falls back to the default item. With eyebrow id
        // 0 the slot is not touched, as the eyebrow group is hidden anyway.
        const int32_t item = SkivorFaceFileItemByName(brows);
        SkivorTextureSlotSet(figure, kEyebrowSlot, item != kNoSlotItem ? item : kDefaultEyebrowItem, kNoColourRow,
                             false);
    }
    // A person drawn by his name wears the face and hair painted for him. The league's own skivors have no such
    // pictures in our content, so one without them wears the face and hair his row gives, not everyone the default.
    if (!name.empty() && SkivorHasFaceTextureNamed(name))
        SkivorFaceTextureByName(figure, name, false);
    else if (looks.faceNumber != kNoFace)
        SkivorFaceTextureByNumber(figure, looks.faceNumber, false);
    if (!name.empty() && SkivorHasHairTextureNamed(name)) {
        SkivorHairTextureByName(figure, name, false);
    } else {
        // The hair slot always gets something: an unknown id gives an empty word, and a word that
        // finds no item gives the default hair. The colour row is left to SkivorOutfitApply.
        const int32_t hair = SkivorFaceFileItemByName(HairWord(kHairType, looks.hairId, "HRTX"_cc));
        SkivorTextureSlotSet(figure, kHairSlot, hair != kNoSlotItem ? hair : kDefaultHairItem, kNoColourRow, false);
    }
    SkivorTexturesMarkAll(figure);
}

void SkivorAppearanceRead(const SkivorFigureRef* figure, const SkivorChangeTarget& target, int32_t team,
                          uint8_t rotationFlag)
{
    FigureLooks* entry = LooksOf(target.figure);
    if (entry == nullptr)
        return;
    SkivorAppearance& looks = entry->appearance;
    const std::unique_ptr<franchise::PersonRow> row = PersonRowOf(target.kind);
    const bool found = row->Exists(target.person);
    // A missing person reads as 0 in each field, so the rest of the function needs no separate
    // path for him.
    const auto field = [&](FourCc code) { return found ? row->Field(target.person, code) : 0; };

    looks.teamUniform = TeamUniformIndex(team);
    // Without a uniform the three bytes are set to 255, which also clears the colours of whoever
    // the figure showed before.
    const std::array<uint8_t, 3> triple = looks.teamUniform == kNoTeamUniform
                                              ? std::array<uint8_t, 3>{kNoColour, kNoColour, kNoColour}
                                              : franchise::FranLogoColors(looks.teamUniform);
    std::copy(triple.begin(), triple.end(), looks.colours.begin() + kTeamColourByte);
    for (size_t i = 0; i < kGarmentIndices; ++i)
        looks.garments[i] = field(kGarmentFields[i]);
    // The sense is reversed here: the parameter is 1 to rotate the team colours, while the
    // record's flag is 1 to keep their order.
    looks.rotationFlag = rotationFlag == 0 ? 1 : 0;

    looks.hairColour = field("CHHC"_cc);
    looks.skinTone = static_cast<uint8_t>(field("CSKI"_cc));
    looks.faceNumber = field("CHFC"_cc);
    looks.eyeColour = static_cast<uint8_t>(field("CHEC"_cc));
    // A key that is unknown or of the wrong type becomes id 0. For eyebrows that hides them; for
    // hair it selects the row with id 0, if there is one.
    looks.hairId = static_cast<uint16_t>(HairIdOfKey(field("CHHR"_cc), kHairType).value_or(0));
    looks.eyebrowId = static_cast<uint16_t>(HairIdOfKey(field("CHEB"_cc), kEyebrowHairType).value_or(0));
    const std::optional<franchise::SkivorGoal> hat = franchise::FranGoalByKey(looks.garments[kHatIndex]);
    looks.hatType = static_cast<uint16_t>(hat ? hat->descriptionId : 0);
    const DecodedHead head = SkivorHeadTypeDecode(static_cast<uint16_t>(field("CHHT"_cc)), kNoHeadItem);
    looks.headType = head.headType;
    looks.headItem = head.headItem;

    const int32_t personType = found ? SkivorPersonTypeOf(target.person, target.kind) : kGeneratedPerson;
    const std::string name = found ? SkivorNameTextOf(target.person, target.kind) : std::string();
    // A name can replace the head item decoded above, and a user-made person's is cleared, so this
    // has to follow the decoding.
    if (personType == kUserMadePerson) {
        ReadFaceShape(target, looks);
    } else {
        looks.face.fill(0);
        if (!name.empty())
            looks.headItem = SkivorHeadItemByName(name);
    }
    // The first body value is fixed at 0; only the other two come from the row. Without a figure
    // the record is filled but the morph weights stay as they were.
    looks.body = {0, static_cast<int16_t>(field("CBFL"_cc)), static_cast<int16_t>(field("CBML"_cc))};
    if (figure != nullptr)
        PushShape(target.figure, looks.body, false);
    SkivorAppearanceTextures(target, name);
}

// Rebuilds swaps and outputs from scratch, so a change made with SkivorSwapSet is lost at the next
// call. A null figure still dresses the record, but without the base clothing, the match group,
// the skin taken from the face and the decals' swaps.
void SkivorOutfitApply(const SkivorFigureRef* figure, const SkivorChangeTarget& target)
{
    FigureLooks* entry = LooksOf(target.figure);
    if (entry == nullptr)
        return;
    SkivorAppearance& looks = entry->appearance;
    const int32_t personType = SkivorPersonTypeOf(target.person, target.kind);
    OutfitOutputs& out = entry->outfit;
    // Without this reset, items of garments the figure has taken off would still be applied.
    out.items.fill(kNoSlotItem);
    out.rows.fill(kNoColourRow);
    SkivorSwapsDefaults(entry->swaps);

    if (figure != nullptr) {
        if (franchise::IsInGameRunning())
            entry->swaps[kMatchOnlyGroup] = 0;
        // The base clothing goes on first so that the person's own garments cover it wherever they
        // share a slot.
        DressIn(kBaseClothingKey, personType, *entry, out);
        // The face number is the face table's own id, the one the franchise wrote CSKI from when it made him: one
        // numbering on both sides, so that a figure wears the skin his face is painted in.
        if (personType == kGeneratedPerson || personType == kUserMadePerson)
            looks.skinTone = static_cast<uint8_t>(franchise::FranFaceSkin(looks.faceNumber));
    }
    SkivorColourBytesFill(looks.colours, looks.rotationFlag);
    for (int32_t key : looks.garments)
        DressIn(key, personType, *entry, out);

    EyebrowSwap(*entry);
    SkivorTeamDecals(out.items, looks.teamUniform, figure != nullptr ? &entry->swaps : nullptr);
    std::array<uint8_t, kSkivorTextureSlots> marks{};
    SkivorSkinToneApply(target.figure, looks.skinTone, marks);
    SkivorEyeColourApply(target.figure, looks.eyeColour, marks);
    // These three bytes are written after the fill so that the record's own hair, skin and eye
    // values are the ones passed on. The skin tone may just have been replaced from the face
    // number, so the read's value is not enough.
    looks.colours[kHairColourByte] = static_cast<uint8_t>(looks.hairColour);
    looks.colours[kSkinToneByte] = looks.skinTone;
    looks.colours[kEyeColourByte] = looks.eyeColour;
    SkivorTexturesSetColours(target.figure, looks.colours);
    ApplyOutputs(target.figure, out);
}

// Relies on the head, hat and hair that SkivorAppearanceRead left in the record. A person needs
// both a name and a head item to get his own hair, glasses and hat; a name alone leads to the
// generic ones.
void SkivorPartItemsChoose(SkivorChangeTarget& target)
{
    FigureLooks* entry = LooksOf(target.figure);
    if (entry == nullptr)
        return;
    SkivorAppearance& looks = entry->appearance;
    const std::string name = SkivorNameTextOf(target.person, target.kind);
    // Head and hat types are capped at the last valid value before the cast, since SkivorLooksSet
    // accepts any number: a hat type of 9 is treated as 3.
    const auto shape = static_cast<SkivorHeadShape>(std::min<uint16_t>(looks.headType, kSkivorHeadTypes - 1));
    const auto hat = static_cast<SkivorHatType>(std::min<uint16_t>(looks.hatType, 3));
    const uint8_t variant = SkivorHairVariant(hat);
    target.head = looks.headItem;
    // The headset is looked up by name even when the person has no head of his own. The generic
    // one is filled in at the end if that finds nothing.
    target.headset = name.empty() ? kNoHeadItem : SkivorHeadsetItemByName(name);
    if (!name.empty() && target.head != kNoHeadItem) {
        target.hair = SkivorHairItemByName(name, variant);
        const GlassesChoice glasses = SkivorGlassesItemByName(name);
        target.glasses = glasses.item;
        looks.glasses = glasses.wearsGlasses ? 1 : 0;
        target.hat = SkivorHatItem(name, hat, shape);
    } else {
        target.hair = SkivorGenericHairItem(shape, HairWord(kHairType, looks.hairId, "HRML"_cc), variant);
        looks.glasses = 0;
        target.glasses = kNoGlassesItem;
        target.hat = SkivorHatItem("", hat, shape);
    }
    if (target.headset == kNoHeadItem)
        target.headset = SkivorGenericHeadsetItem(looks.headType);
}

// Changes the record only; an unknown figure or group is ignored.
void SkivorSwapSet(uint32_t figure, uint32_t group, int8_t variant)
{
    if (FigureLooks* looks = LooksOf(figure); looks != nullptr && group < kSkivorSwapGroups)
        looks->swaps[group] = variant;
}

void SkivorEyebrowSwap(uint32_t figure)
{
    if (FigureLooks* looks = LooksOf(figure))
        EyebrowSwap(*looks);
}

// An unknown figure or group reads as hidden, so the result alone does not tell the two cases
// apart.
int8_t SkivorSwapGet(uint32_t figure, uint32_t group)
{
    const FigureLooks* looks = LooksOf(figure);
    return looks != nullptr && group < kSkivorSwapGroups ? looks->swaps[group] : kSwapHidden;
}

const OutfitOutputs* SkivorOutfitOutputsOf(uint32_t figure)
{
    const FigureLooks* looks = LooksOf(figure);
    return looks ? &looks->outfit : nullptr;
}

const SkivorSwaps* SkivorSwapsOf(uint32_t figure)
{
    const FigureLooks* looks = LooksOf(figure);
    return looks ? &looks->swaps : nullptr;
}

int32_t SkivorGarmentKeyOf(uint32_t figure, uint32_t index)
{
    const FigureLooks* looks = LooksOf(figure);
    return looks != nullptr && index < kGarmentIndices ? looks->appearance.garments[index] : kNoGarment;
}

// An unknown figure or index passes on as key -1, and a key that finds no garment gives -1 here
// too.
int32_t SkivorGarmentTypeOf(uint32_t figure, uint32_t index)
{
    const std::optional<franchise::SkivorGoal> garment = franchise::FranGoalByKey(SkivorGarmentKeyOf(figure, index));
    return garment ? garment->type : kNoGarment;
}

int32_t SkivorGarmentNumberOf(uint32_t figure, uint32_t index)
{
    const std::optional<franchise::SkivorGoal> garment = franchise::FranGoalByKey(SkivorGarmentKeyOf(figure, index));
    return garment ? garment->id : kNoGarment;
}

// Everything is looked up before the record is touched, so a false result means nothing changed.
// The garment's index follows from its type, and the new garment takes the place of the one worn
// there.
bool SkivorGarmentSetByType(uint32_t figure, uint32_t type, int32_t number)
{
    FigureLooks* looks = LooksOf(figure);
    const uint32_t index = SkivorGarmentIndexOfType(type);
    const std::optional<int32_t> key = GarmentKeyOf(type, number);
    if (looks == nullptr || index >= kGarmentIndices || !key)
        return false;
    looks->appearance.garments[index] = *key;
    // The hat type is kept beside the key and picks the hat and hair models, so it has to change
    // with the hat.
    if (index == kHatIndex) {
        const std::optional<franchise::SkivorGoal> hat = franchise::FranGoalByKey(*key);
        looks->appearance.hatType = static_cast<uint16_t>(hat ? hat->descriptionId : 0);
    }
    return true;
}

int32_t SkivorGarmentCount(uint32_t type, GarmentChoice choice)
{
    return static_cast<int32_t>(CountedNumbers(type, choice).size());
}

int32_t SkivorGarmentIndex(uint32_t type, int32_t number, GarmentChoice choice)
{
    const std::vector<int32_t> numbers = CountedNumbers(type, choice);
    const auto here = std::ranges::find(numbers, number);
    return here == numbers.end() ? -1 : static_cast<int32_t>(here - numbers.begin());
}

// With a single counted garment, the step wraps back to that same garment.
int32_t SkivorGarmentNext(uint32_t type, int32_t number, GarmentChoice choice)
{
    return Neighbour(type, number, choice, 1);
}

int32_t SkivorGarmentPrev(uint32_t type, int32_t number, GarmentChoice choice)
{
    return Neighbour(type, number, choice, -1);
}

std::string SkivorGarmentName(uint32_t type, int32_t number, size_t length)
{
    std::string name;
    if (tdb::DbExec("select COGN into ? from COGR where GRTI = ? and COGT = ?"_q, &name, type, number) != DbResult::Ok)
        return {};
    return name.substr(0, length);
}

std::string SkivorGarmentTypeName(uint32_t type)
{
    std::string name;
    if (tdb::DbExec("select GTNM into ? from COGT where GRTI = ?"_q, &name, type) != DbResult::Ok)
        return {};
    return name;
}

bool SkivorGarmentTypeAllowed(uint32_t style, uint32_t type)
{
    int32_t allowed = 0;
    // The style is checked first so that the array is not read past its end. The flag's column
    // name is itself a query parameter.
    if (style >= kSkivorStyles || tdb::DbExec("select ? into ? from COGT where GRTI = ?"_q, kTypeStyleFlags[style],
                                              &allowed, type) != DbResult::Ok)
        return false;
    return allowed != 0;
}

uint32_t SkivorGarmentTypeNextForStyle(uint32_t type, uint32_t style)
{
    return SkivorGarmentTypeNext(type, style, ReadTypeFlags());
}

uint32_t SkivorGarmentTypePrevForStyle(uint32_t type, uint32_t style)
{
    return SkivorGarmentTypePrev(type, style, ReadTypeFlags());
}

// UCGR is used as a single row: the update has no condition, and a row is inserted first when the
// table is empty, because an update would have nothing to change. The garment is read before that,
// so a failed read leaves UCGR as it was.
DbResult SkivorStyleStoreOne(int32_t skivor, uint32_t index, SkivorStyle style)
{
    if (index >= kGarmentIndices)
        return DbResult::BadArgument;
    int32_t key = 0;
    DB_TRY(tdb::DbExec("select ? into ? from SKVR where CCID = ?"_q, kGarmentFields[index], &key, skivor));
    if (tdb::DbCount("select * from UCGR"_q) == 0)
        DB_TRY(tdb::DbExec("insert into UCGR set ? = ?"_q, StyleField(style, index), key));
    return tdb::DbExec("update UCGR set ? = ?"_q, StyleField(style, index), key);
}

DbResult SkivorStyleStore(int32_t skivor, SkivorStyle style)
{
    // Stops at the first failure and does not undo the garments already stored.
    for (uint32_t index = 0; index < kGarmentIndices; ++index)
        DB_TRY(SkivorStyleStoreOne(skivor, index, style));
    return DbResult::Ok;
}

// The reverse of SkivorStyleStore. Each garment is read and written in turn, so a failure partway
// leaves the skivor in a mix of old and new garments.
DbResult SkivorCopyAppearanceDefaults(int32_t skivor, SkivorStyle style)
{
    for (uint32_t index = 0; index < kGarmentIndices; ++index) {
        int32_t key = 0;
        DB_TRY(tdb::DbExec("select ? into ? from UCGR"_q, StyleField(style, index), &key));
        DB_TRY(tdb::DbExec("update SKVR set ? = ? where CCID = ?"_q, kGarmentFields[index], key, skivor));
    }
    return DbResult::Ok;
}

SkivorStyle SkivorMatchStyle(int32_t temperature, bool practiceDrill)
{
    // Tested before the drill, so a practice at 40 degrees uses ColdMatch and one at 60 uses
    // Practice.
    if (temperature <= kColdMatchDegrees)
        return SkivorStyle::ColdMatch;
    return practiceDrill ? SkivorStyle::Practice : SkivorStyle::WarmMatch;
}

DbResult SkivorFaceShapeRead(std::span<int16_t, kFaceShapeValues> values)
{
    // A failed read returns at once; the values before it are already converted and the rest keep
    // what the caller put there.
    for (uint32_t i = 0; i < kStoredFaceShapes; ++i) {
        int32_t stored = 0;
        DB_TRY(
            tdb::DbExec("select ? into ? from UFBW"_q, core::ParseFourCc(SkivorGarmentCodeWord(i)).value(), &stored));
        values[i] = static_cast<int16_t>(SkivorFaceShapeShown(stored));
    }
    return DbResult::Ok;
}

DbResult SkivorFaceShapeWrite(std::span<const int16_t, kFaceShapeValues> values)
{
    // The updates below have no condition and need a row to act on. Only one field is given here,
    // since the loop then writes each stored value.
    if (tdb::DbCount("select * from UFBW"_q) == 0)
        DB_TRY(tdb::DbExec("insert into UFBW set UF01 = 0"_q));
    for (uint32_t i = 0; i < kStoredFaceShapes; ++i) {
        // Clamping comes before the conversion so that out-of-range input still fits the stored
        // scale: 120 is stored as 100 and -5 as 0.
        const int32_t shown = std::clamp<int32_t>(values[i], 0, kShownPercent);
        DB_TRY(tdb::DbExec("update UFBW set ? = ?"_q, core::ParseFourCc(SkivorGarmentCodeWord(i)).value(),
                           SkivorFaceShapeStored(shown)));
    }
    return DbResult::Ok;
}

int32_t SkivorLooksGet(uint32_t figure, LooksValue value)
{
    const SkivorAppearance* looks = SkivorAppearanceOf(figure);
    if (looks == nullptr)
        return 0;
    switch (value) {
    case LooksValue::HeadType:
        return looks->headType;
    case LooksValue::HeadItem:
        return looks->headItem;
    case LooksValue::HairId:
        return looks->hairId;
    case LooksValue::HairColour:
        return looks->hairColour;
    case LooksValue::EyebrowId:
        return looks->eyebrowId;
    case LooksValue::HatType:
        return looks->hatType;
    case LooksValue::FaceNumber:
        return looks->faceNumber;
    case LooksValue::SkinTone:
        return looks->skinTone;
    case LooksValue::EyeColour:
        return looks->eyeColour;
    case LooksValue::Glasses:
        return looks->glasses;
    }
    return 0;
}

// Writes the record without checking the range, and the narrower fields wrap: -1 becomes 255 as a
// skin tone but stays -1 as a face number. A new head type does not move the weights in values
// 51..54. For generated and user-made people, SkivorOutfitApply with a figure replaces the skin
// tone by that of the face, so one set here does not last.
void SkivorLooksSet(uint32_t figure, LooksValue value, int32_t to)
{
    SkivorAppearance* looks = SkivorAppearanceOf(figure);
    if (looks == nullptr)
        return;
    switch (value) {
    case LooksValue::HeadType:
        looks->headType = static_cast<uint16_t>(to);
        break;
    case LooksValue::HeadItem:
        looks->headItem = static_cast<uint16_t>(to);
        break;
    case LooksValue::HairId:
        looks->hairId = static_cast<uint16_t>(to);
        break;
    case LooksValue::HairColour:
        looks->hairColour = to;
        break;
    case LooksValue::EyebrowId:
        looks->eyebrowId = static_cast<uint16_t>(to);
        break;
    case LooksValue::HatType:
        looks->hatType = static_cast<uint16_t>(to);
        break;
    case LooksValue::FaceNumber:
        looks->faceNumber = to;
        break;
    case LooksValue::SkinTone:
        looks->skinTone = static_cast<uint8_t>(to);
        break;
    case LooksValue::EyeColour:
        looks->eyeColour = static_cast<uint8_t>(to);
        break;
    case LooksValue::Glasses:
        looks->glasses = static_cast<uint8_t>(to);
        break;
    }
}

void SkivorFigureMorphSet(uint32_t figure, MorphMode mode, std::span<const int16_t> percentages)
{
    FigureLooks* looks = LooksOf(figure);
    if (looks == nullptr)
        return;
    const std::span<int32_t> weights = WeightsOf(*looks, mode);
    // Only as many weights as both spans hold are written. Percentages beyond that are ignored,
    // and weights beyond them keep their old values.
    for (size_t i = 0; i < std::min(weights.size(), percentages.size()); ++i)
        weights[i] = SkivorFaceShapeWeight(percentages[i]);
}

void SkivorFigureMorphSetOne(uint32_t figure, MorphMode mode, size_t index, float percentage)
{
    FigureLooks* looks = LooksOf(figure);
    if (looks == nullptr)
        return;
    const std::span<int32_t> weights = WeightsOf(*looks, mode);
    // The fraction is cut off, not rounded: 10 per cent gives 409.6 and is stored as 409, which
    // SkivorFigureMorphGet returns as about 9.985.
    if (index < weights.size())
        weights[index] = core::TruncateTo<int32_t>(percentage * kPercentToWeight);
}

int32_t SkivorFigureMorphWeight(uint32_t figure, MorphMode mode, size_t index)
{
    FigureLooks* looks = LooksOf(figure);
    if (looks == nullptr)
        return 0;
    const std::span<int32_t> weights = WeightsOf(*looks, mode);
    return index < weights.size() ? weights[index] : 0;
}

float SkivorFigureMorphGet(uint32_t figure, MorphMode mode, size_t index)
{
    return static_cast<float>(SkivorFigureMorphWeight(figure, mode, index)) * kWeightToPercent;
}

uint8_t SkivorLooksHatHairVariant(uint32_t figure)
{
    // Uses the same cap of 3 as SkivorPartItemsChoose, so both arrive at the same hair variant for
    // a given hat type. A figure outside the table counts as hat type 0.
    return SkivorHairVariant(static_cast<SkivorHatType>(std::min(SkivorLooksGet(figure, LooksValue::HatType), 3)));
}

}  // namespace render
