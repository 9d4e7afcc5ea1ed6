/*
 * Turns the loaded animation banks into decoded rule records and answers the match's lookups from
 * them. One file-wide state holds the records by bank slot and entry, and the pair catalogue, the
 * scoop table and the toss-catch table are built from those records. The order is therefore fixed:
 * decode, build the catalogue, check the clip list, then read the two tables. Lookups hand out
 * references and spans into the state, which hold only until the next check or forget, and a
 * counter marks each such change.
 */
#include "match/assign/anim/anim_banks.h"

#include "anim/bank_table.h"
#include "anim/people_clips.h"
#include "core/math/angle.h"
#include "match/people/players_block.h"

#include <array>
#include <vector>

namespace match {
namespace {

constexpr uint16_t P = kPlayerAnimSet;
constexpr uint16_t O = kOfficialAnimSet;

// The players' clips: the commands' and steps' animations, the locomotion that the movement handler and the
// choice callbacks start, the run cycle's run sets and lean, the step animations and the pair animations.
constexpr ClipStarted kClips[] = {
    {P, 21},  {P, 22},  {P, 24},  {P, 25},  {P, 28},  {P, 30},  {P, 32},  {P, 33},  {P, 35},  {P, 36},  {P, 37},
    {P, 40},  {P, 42},  {P, 43},  {P, 44},  {P, 47},  {P, 48},  {P, 49},  {P, 50},  {P, 51},  {P, 53},  {P, 57},
    {P, 58},  {P, 59},  {P, 66},  {P, 67},  {P, 68},  {P, 70},  {P, 73},  {P, 74},  {P, 76},  {P, 78},  {P, 79},
    {P, 80},  {P, 82},  {P, 84},  {P, 85},  {P, 86},  {P, 87},  {P, 88},  {P, 90},  {P, 91},  {P, 92},  {P, 93},
    {P, 94},  {P, 95},  {P, 96},  {P, 97},  {P, 99},  {P, 100}, {P, 103}, {P, 104}, {P, 106}, {P, 107}, {P, 108},
    {P, 110}, {P, 111}, {P, 115}, {P, 116}, {P, 140}, {P, 141}, {P, 143}, {P, 144}, {P, 145}, {P, 154}, {P, 155},
    {P, 165}, {P, 166}, {P, 167}, {P, 171}, {P, 175}, {P, 178}, {P, 180}, {P, 181}, {P, 182}, {P, 183}, {P, 184},
    {P, 185}, {P, 186}, {P, 189}, {P, 190}, {P, 191}, {P, 192}, {P, 193}, {P, 194}, {P, 195}, {P, 196}, {P, 197},
    {P, 198}, {P, 199}, {P, 200}, {P, 201}, {P, 202}, {P, 203}, {P, 204}, {P, 205}, {P, 206}, {P, 207}, {P, 208},
    {P, 209}, {P, 210}, {P, 211}, {P, 212}, {P, 213}, {P, 214}, {P, 215}, {P, 216}, {P, 217}, {P, 218}, {P, 219},
    {P, 220}, {P, 221}, {P, 265}, {P, 266}, {P, 267}, {P, 268}, {P, 271}, {P, 277}, {P, 278}, {P, 279}, {P, 300},
    {O, 21},  {O, 22},  {O, 23},  {O, 24},  {O, 26},  {O, 27},  {O, 28},  {O, 29},  {O, 30},  {O, 31},  {O, 33},
    {O, 34},  {O, 35},  {O, 36},  {O, 37},  {O, 38},  {O, 39},  {O, 40},  {O, 41},  {O, 42},  {O, 43},  {O, 50},
    {O, 54},
};

// One catalogue class with the entries gathered from the rows that share its id, even when these
// rows lie in different catalogue banks.
struct CatalogueClass {
    uint16_t id = 0;
    std::vector<PairAnimEntry> entries;
};

// The outer index is the bank slot and the inner one the entry, the same pair that a resolved
// blend source carries, so a source leads straight to its record.
struct {
    /// Per bank slot, per bank entry: the decoded record (empty vectors for banks of no match set).
    std::vector<std::vector<anim::ClipData>> records;
    std::vector<CatalogueClass> classes;
    // The position in this vector is the variant id that the class entries carry, so variants are
    // only appended while a catalogue is built; reordering them would break the entries' links.
    std::vector<std::vector<PairAnimRole>> variants;  ///< by variant id
    std::vector<ScoopVariant> scoops;
    std::vector<TossCatchVariant> tossCatches;
    std::string fault;
    uint32_t recordsEpoch = 0;
} state;

// A variant id uses the low 15 bits, so the highest one is 32767.
constexpr uint16_t kVariantIdMask = 0x7FFF;

// A full turn is 2^24 units, so the shift by 8 gives 16 bits: a quarter turn, 4194304, becomes
// 16384. All the role's orientations receive this one heading.
PairAnimRole RoleOf(const anim::ClipPairRole& role)
{
    PairAnimRole out;
    out.initiator = role.initiator;
    out.slot = role.slot;
    out.x = role.x;
    out.y = role.y;
    // The role's heading against the initiator's, as a 16-bit angle.
    out.orientations.fill(static_cast<uint16_t>((role.angle & core::kAngleMask) >> 8));
    return out;
}

/// The catalogue classes: every row of a pair catalogue bank, each variant's pair entries its class entries.
void BuildCatalogue(const anim::AnimBank& bank, uint32_t slot)
{
    for (const anim::BankRow& row : bank.rows) {
        // The target is looked up anew for each row, because adding a class can move the vector's
        // storage and leave an older pointer dangling. Within a row the vector does not grow, so
        // the pointer holds.
        CatalogueClass* target = nullptr;
        for (CatalogueClass& c : state.classes)
            if (c.id == row.id)
                target = &c;
        if (target == nullptr)
            target = &state.classes.emplace_back(CatalogueClass{row.id, {}});
        for (const anim::BankSource& source : row.sources) {
            // Reads the decoded record through VariantData, so the bank must have gone through
            // DecodeBank first.
            for (const anim::ClipPairEntry& pair : VariantData(static_cast<uint16_t>(slot), source.entry).pairs) {
                // Building stops once 32768 variants exist: the next id, 32768, would lose its top
                // bit in PairAnimVariant and read as variant 0.
                if (state.variants.size() > kVariantIdMask)
                    return;
                std::vector<PairAnimRole>& roles = state.variants.emplace_back();
                for (const anim::ClipPairRole& role : pair.roles)
                    roles.push_back(RoleOf(role));
                const auto variantId = static_cast<uint16_t>(state.variants.size() - 1);
                target->entries.push_back({pair.animation, variantId, pair.category});
            }
        }
    }
}

// VariantData returns a reference, so the answer for an entry without a record needs an object
// that outlives the call.
const anim::ClipData kNoRecord{};

constexpr uint16_t kScoopClip = 48;
/// The scoop's rule record: points (forward, left) and (height, contact tick).
constexpr size_t kScoopPoints = 2;

/// Reads the scoop's variants from the loaded banks; false with the fault when one lacks its contact record.
bool ReadScoops()
{
    anim::BlendSourceList sources;
    anim::AnimResolveEntry(kPlayerAnimSet, kScoopClip, sources);
    std::vector<anim::ClipData> records;
    // Records are copied in the order of the resolved sources, so an index into ScoopVariants is
    // also an index into the clip's source list. FieldingAnimCallback relies on this when it plays
    // the planned row.
    for (uint16_t i = 0; i < sources.count; ++i)
        records.push_back(VariantData(sources.entries[i].slot, sources.entries[i].entry));
    if (ScoopVariantsRead(records))
        return true;
    state.fault = "the scoop (animation " + std::to_string(kScoopClip) + ") has a variant without its contact";
    return false;
}

constexpr uint16_t kTossCatchClip = 37;
/// The toss catch's rule record: points (forward, left) and (height, catch frame).
constexpr size_t kTossCatchPoints = 2;

/// Reads the toss-catch table from the loaded banks; false with the fault when a variant lacks its catch record.
bool ReadTossCatches()
{
    anim::BlendSourceList sources;
    anim::AnimResolveEntry(kPlayerAnimSet, kTossCatchClip, sources);
    std::vector<anim::ClipData> records;
    // Keeps the resolved order, as ReadScoops does, so that table and source list share their
    // indexes.
    for (uint16_t i = 0; i < sources.count; ++i)
        records.push_back(VariantData(sources.entries[i].slot, sources.entries[i].entry));
    if (TossCatchVariantsRead(records))
        return true;
    state.fault =
        "the toss catch (animation " + std::to_string(kTossCatchClip) + ") has a variant without its catch point";
    return false;
}

// Banks of other sets are not decoded; their slots keep empty vectors and VariantData answers with
// the default record.
bool MatchSet(uint16_t set)
{
    return set == kPlayerAnimSet || set == kOfficialAnimSet || set == kSidelineAnimSet ||
           set == anim::kPairCatalogueSet;
}

bool DecodeBank(uint32_t slot, const anim::AnimBank& bank)
{
    std::vector<anim::ClipData>& records = state.records[slot];
    // One record for each script, all defaults at first, so an entry without a rule record still
    // has its place and the indexes match the bank's scripts.
    records.assign(bank.scripts.size(), {});
    for (const anim::BankRow& row : bank.rows) {
        for (const anim::BankSource& source : row.sources) {
            // A zero data offset marks a source without a rule record, and an entry beyond the
            // scripts has no place to go; both are passed over without a fault.
            if (source.data == 0 || source.entry >= records.size())
                continue;
            std::optional<anim::ClipData> data = anim::ClipDataDecode(bank.At(source.data));
            if (!data) {
                state.fault = "the animation " + std::to_string(row.id) + " of set " + std::to_string(bank.setKey) +
                              " has a damaged variant record";
                return false;
            }
            records[source.entry] = std::move(*data);
        }
    }
    return true;
}

}  // namespace

std::span<const ClipStarted> ClipsStarted()
{
    return kClips;
}

// Stops at the first fault and leaves its text in the state. The slots keep their numbers even
// where no bank is loaded or the set is not the match's.
bool AnimBanksCheck()
{
    // Counted before anything is replaced, so that even a check that fails marks earlier results
    // as out of date.
    ++state.recordsEpoch;
    state.fault.clear();
    state.records.assign(anim::AnimBankSlotCount(), {});
    for (uint32_t slot = 0; slot < state.records.size(); ++slot) {
        const anim::AnimBank* bank = anim::AnimBankAt(slot);
        if (bank != nullptr && MatchSet(bank->setKey) && !DecodeBank(slot, *bank))
            return false;
    }
    state.classes.clear();
    state.variants.clear();
    for (uint32_t slot = 0; slot < state.records.size(); ++slot) {
        const anim::AnimBank* bank = anim::AnimBankAt(slot);
        if (bank != nullptr && bank->setKey == anim::kPairCatalogueSet)
            BuildCatalogue(*bank, slot);
    }
    for (const ClipStarted& clip : kClips) {
        // Room for a single source is enough, since the check only asks whether the clip has one
        // at all.
        std::array<anim::AnimSourcePair, 1> found{};
        if (anim::AnimCollectSources(found, clip.id, clip.set) == 0) {
            state.fault = "the animation banks lack the clip " + std::to_string(clip.id) + " of set " +
                          std::to_string(clip.set) + ", which the match starts";
            return false;
        }
    }
    // The clip list has already shown that both clips have a source; without that, an empty source
    // list would pass these readers. The toss catch is not read when the scoop fails, so the
    // scoop's fault stands.
    return ReadScoops() && ReadTossCatches();
}

void AnimBanksForget()
{
    ++state.recordsEpoch;
    state.records.clear();
    state.classes.clear();
    state.variants.clear();
    state.scoops.clear();
    state.tossCatches.clear();
}

const std::string& AnimBanksFault()
{
    return state.fault;
}

// Both indexes are checked, the slot first, so that an empty slot or an entry beyond its bank
// gives the default record rather than a read out of range.
const anim::ClipData& VariantData(uint16_t slot, uint16_t entry)
{
    if (slot >= state.records.size() || entry >= state.records[slot].size())
        return kNoRecord;
    return state.records[slot][entry];
}

uint32_t VariantRecordsEpoch()
{
    return state.recordsEpoch;
}

std::array<uint8_t, 4> VariantAttributes(uint16_t slot, uint16_t entry)
{
    return VariantData(slot, entry).attributes;
}

bool ScoopVariantsRead(std::span<const anim::ClipData> records)
{
    state.scoops.clear();
    for (const anim::ClipData& data : records) {
        if (data.points.size() < kScoopPoints) {
            state.scoops.clear();
            return false;
        }
        // With points (2, 0.5) and (1, 12) the contact time is 12 and the offset (2, 0.5, 1): the
        // first point gives forward and left, the second point's x the height and its y the time.
        state.scoops.push_back(
            {data.attributes[0], data.points[1].y, {data.points[0].x, data.points[0].y, data.points[1].x}});
    }
    return true;
}

std::span<const ScoopVariant> ScoopVariants()
{
    return state.scoops;
}

bool TossCatchVariantsRead(std::span<const anim::ClipData> records)
{
    state.tossCatches.clear();
    for (const anim::ClipData& data : records) {
        if (data.points.size() < kTossCatchPoints) {
            state.tossCatches.clear();
            return false;
        }
        // Splits the two points as the scoop does, but keeps the four attribute bytes whole, since
        // a toss catch is matched by its link bytes.
        state.tossCatches.push_back(
            {data.attributes, data.points[1].y, {data.points[0].x, data.points[0].y, data.points[1].x}});
    }
    return true;
}

std::span<const TossCatchVariant> TossCatchVariants()
{
    return state.tossCatches;
}

std::span<const PairAnimEntry> PairAnimClassList(uint16_t, uint16_t classId)
{
    for (const CatalogueClass& c : state.classes)
        if (c.id == classId)
            return c.entries;
    return {};
}

std::span<const PairAnimRole> PairAnimVariant(uint16_t variantId, uint16_t)
{
    // The top bit of the id is ignored, so 0x8005 reads variant 5.
    const uint16_t id = variantId & kVariantIdMask;
    return id < state.variants.size() ? std::span<const PairAnimRole>(state.variants[id])
                                      : std::span<const PairAnimRole>{};
}

}  // namespace match
