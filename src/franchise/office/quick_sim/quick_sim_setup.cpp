// The simulated game's teams: units from the depth charts, ratings read on first use, pick tables, and the
// statistics that the plays gather in memory until the game is written.
#include "core/random/rand_gen.h"
#include "franchise/data/settings/settings.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/office/quick_sim/quick_sim_state.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/records/roster/lineup.h"

#include <algorithm>
#include <unordered_map>

namespace franchise {

namespace {

using enum Position;
using enum QuickSimUnit;

// Builds the two sides of a simulated game, answers who takes part in a play, and holds the
// statistics until they are flushed. QuickSimBuildTeam fills a side's twelve units and reads its
// ratings and tendencies; QuickSimBuildPickTables then turns the units into weighted tables, so it
// has to run after both teams are built. During play PickRolePlayer draws from those tables, and
// player ratings are loaded on first use through a cache at module level. Credits gather in the
// match and the teams until the flush functions insert them as rows. Draws need the generator to
// be open.
struct UnitPlace {
    // Slot and depth together are the key by which FindRolePlayer finds a place.
    Position slot;
    int32_t depth;
};
using UnitPlaces = std::array<UnitPlace, kSimUnitSize>;

// The rows follow the order of QuickSimUnit, so the sixth row is D0. The index of a place here is
// also its index in QuickSimTeam::units, which is why a place can be found from this layout alone,
// without looking at the players.
constexpr std::array<UnitPlaces, kSimUnitCount> kQuickSimUnits{{
    {{{QB, 0}, {HB, 0}, {FB, 0}, {WR, 0}, {WR, 1}, {TE, 0}, {LT, 0}, {LG, 0}, {C, 0}, {RG, 0}, {RT, 0}}},
    {{{QB, 0}, {WR, 0}, {WR, 1}, {WR, 2}, {WR, 3}, {WR, 4}, {LT, 0}, {LG, 0}, {C, 0}, {RG, 0}, {RT, 0}}},
    {{{P, 0}, {QB, 1}, {HB, 1}, {HB, 2}, {WR, 2}, {WR, 3}, {LT, 0}, {LG, 0}, {C, 0}, {RG, 0}, {RT, 0}}},
    {{{QB, 1}, {K, 0}, {TE, 1}, {WR, 0}, {WR, 1}, {TE, 0}, {LT, 0}, {LG, 0}, {C, 0}, {RG, 0}, {RT, 0}}},
    {{{KR, 0}, {KR, 1}, {TE, 1}, {WR, 5}, {MLB, 1}, {LOLB, 1}, {SS, 1}, {CB, 2}, {FS, 1}, {RE, 1}, {RT, 1}}},
    {{{LE, 0}, {DT, 0}, {DT, 1}, {RE, 0}, {LOLB, 0}, {MLB, 0}, {ROLB, 0}, {CB, 0}, {CB, 1}, {SS, 0}, {FS, 0}}},
    {{{LE, 0}, {DT, 0}, {RE, 0}, {LOLB, 0}, {MLB, 0}, {MLB, 1}, {ROLB, 0}, {CB, 0}, {CB, 1}, {SS, 0}, {FS, 0}}},
    {{{LE, 0}, {DT, 0}, {DT, 1}, {RE, 0}, {SS, 1}, {MLB, 0}, {CB, 2}, {CB, 0}, {CB, 1}, {SS, 0}, {FS, 0}}},
    {{{PR, 0}, {DT, 0}, {DT, 1}, {RE, 0}, {LOLB, 0}, {MLB, 0}, {ROLB, 0}, {CB, 0}, {CB, 1}, {SS, 0}, {FS, 0}}},
    {{{KOS, 0}, {WR, 4}, {TE, 1}, {WR, 5}, {MLB, 1}, {ROLB, 1}, {SS, 1}, {CB, 2}, {FS, 1}, {RE, 1}, {RT, 1}}},
    {{{LE, 1}, {DT, 1}, {DT, 2}, {RE, 1}, {LOLB, 1}, {MLB, 1}, {ROLB, 1}, {CB, 1}, {CB, 2}, {SS, 1}, {FS, 1}}},
    {{{LE, 1}, {DT, 1}, {RE, 1}, {LOLB, 1}, {MLB, 2}, {MLB, 3}, {ROLB, 1}, {CB, 1}, {CB, 2}, {SS, 1}, {FS, 1}}},
}};

// The order must match QuickSimRatingField: LoadSimPlayer stores the n-th field read as the n-th
// rating, and Stored looks it up by the enum's value.
constexpr std::array<FourCc, kQuickSimRatingCount> kRatingFields{
    "PSTR"_cc, "PAGI"_cc, "PSPD"_cc, "PACC"_cc, "PAWR"_cc, "PCTH"_cc, "PCAR"_cc, "PTHP"_cc, "PKPR"_cc,
    "PKAC"_cc, "PBTK"_cc, "PTAK"_cc, "PPBK"_cc, "PRBK"_cc, "PJMP"_cc, "PKRT"_cc, "PRTA"_cc, "IZIF"_cc,
    "IZIN"_cc, "IZIJ"_cc, "IQZF"_cc, "IZIH"_cc, "IZIM"_cc, "IZIC"_cc, "IZID"_cc, "IZIE"_cc, "IZIA"_cc,
    "IZIB"_cc, "IZIG"_cc, "PIMP"_cc, "PINJ"_cc, "PSTA"_cc, "PTGH"_cc,
};

struct PickEntry {
    QuickSimUnit unit;
    Position slot;
    int32_t depth;
    // The weight of the entry when the player's rating equals the column's offset; better and
    // worse ratings move it up and down.
    int32_t base;
};

struct PickColumn {
    QuickSimRatingField rating;
    // The rating at which a player gets just the base weight. EntryWeight subtracts it.
    int32_t offset;
};

struct PickTableRule {
    // A play picks one of these columns, so the same list of players can be weighed by a different
    // rating for each.
    std::array<PickColumn, kPickColumnCount> columns;
    std::span<const PickEntry> fourThree;
    std::span<const PickEntry> threeFour;
    bool substitutes;  ///< a second-string defender may come in
};

using enum QuickSimRatingField;

// An entry may name a place under a unit other than O0 because the extra receivers stand only in
// units such as O1.
constexpr PickEntry kReceivers[]{{O0, WR, 0, 29}, {O0, WR, 1, 27}, {O0, TE, 0, 8}, {O0, HB, 0, 8},
                                 {O1, WR, 2, 15}, {O0, FB, 0, 7},  {O1, WR, 3, 5}, {O1, WR, 4, 3}};
// FixBackShares takes the bases of the first two entries as the halfbacks' common share, so these
// must stay the starting and the second halfback.
constexpr PickEntry kRunners[]{{O0, HB, 0, 20}, {O0, HB, 1, 14}, {O0, FB, 0, 8}, {O0, QB, 0, 4}, {O0, HB, 2, 1}};
constexpr PickEntry kRushers43[]{{D0, LE, 0, 17}, {D0, RE, 0, 17},   {D0, DT, 0, 11},
                                 {D0, DT, 1, 10}, {D0, LOLB, 0, 17}, {D0, ROLB, 0, 17}};
constexpr PickEntry kRushers34[]{{D0, LE, 0, 10},   {D0, RE, 0, 10},  {D0, DT, 0, 12}, {D0, LOLB, 0, 18},
                                 {D0, ROLB, 0, 18}, {D1, MLB, 0, 10}, {D1, MLB, 1, 10}};
constexpr PickEntry kLinemen43[]{{D0, LE, 0, 11}, {D0, RE, 0, 11}, {D0, DT, 0, 9}, {D0, DT, 1, 9}};
constexpr PickEntry kLinemen34[]{{D0, LE, 0, 11}, {D0, RE, 0, 11}, {D0, DT, 0, 9}};
constexpr PickEntry kRunDefenders43[]{{D0, LE, 0, 10},   {D0, RE, 0, 11},   {D0, DT, 0, 8},
                                      {D0, DT, 1, 8},    {D0, LOLB, 0, 17}, {D0, MLB, 0, 19},
                                      {D0, ROLB, 0, 17}, {D0, SS, 0, 7},    {D0, FS, 0, 3}};
constexpr PickEntry kRunDefenders34[]{{D0, LE, 0, 12},   {D0, RE, 0, 12},  {D0, DT, 0, 9},
                                      {D0, LOLB, 0, 17}, {D0, MLB, 0, 19}, {D1, MLB, 1, 19},
                                      {D0, ROLB, 0, 17}, {D0, SS, 0, 7},   {D0, FS, 0, 5}};
constexpr PickEntry kCoverage43[]{{D0, LOLB, 0, 17}, {D0, MLB, 0, 12}, {D0, ROLB, 0, 17},
                                  {D0, CB, 0, 12},   {D0, CB, 1, 12},  {D2, CB, 2, 8},
                                  {D0, FS, 0, 17},   {D0, SS, 0, 15},  {D2, SS, 1, 5}};
// Ten entries, which is exactly kPickEntryLimit; FillPickTable would cut off an eleventh.
constexpr PickEntry kCoverage34[]{{D0, LOLB, 0, 10}, {D0, MLB, 0, 9}, {D1, MLB, 1, 8}, {D0, ROLB, 0, 10},
                                  {D0, CB, 0, 12},   {D0, CB, 1, 12}, {D2, CB, 2, 8},  {D0, FS, 0, 17},
                                  {D0, SS, 0, 15},   {D2, SS, 1, 5}};

// Indexed by PickTableKind, so the rows must keep that enum's order. The offensive tables give the
// same list for both fronts.
constexpr std::array<PickTableRule, kPickTableCount> kQuickSimPickTables{{
    {{{{PCTH, 192}, {PCTH, 226}, {PSPD, 198}}}, kReceivers, kReceivers, false},
    {{{{PBTK, 212}, {PACC, 210}, {PSPD, 211}}}, kRunners, kRunners, false},
    {{{{PSTR, 200}, {PACC, 218}, {PSPD, 218}}}, kRushers43, kRushers34, true},
    {{{{PSTR, 216}, {PTAK, 186}, {PSPD, 220}}}, kLinemen43, kLinemen34, true},
    {{{{PSTR, 216}, {PTAK, 176}, {PSPD, 218}}}, kRunDefenders43, kRunDefenders34, true},
    {{{{PTAK, 212}, {PAWR, 176}, {PSPD, 212}}}, kCoverage43, kCoverage34, true},
}};

constexpr int32_t kRatingScaleTop = 99;
constexpr int32_t kPickDraw = 256;
// Drawn against 0 to 99, so the values 0 to 4 let a substitute in.
constexpr int32_t kSubstitutePercent = 5;
constexpr int32_t kWeightDivisor = 20;

struct QuickSimModuleState {
    // Holds a value only between QuickSimRandomOpen and QuickSimRandomClose.
    std::optional<core::RandGen> generator;
    /// The ratings read in this game: they do not change while it lasts, though the units are refilled.
    std::unordered_map<PlayerId, std::array<int16_t, kQuickSimRatingCount>> ratings;
};
QuickSimModuleState randomState;

[[nodiscard]] bool IsOffenceUnit(QuickSimUnit unit)
{
    // Relies on the enum listing all offensive units before D0.
    return unit < D0;
}

void LoadSimPlayer(QuickSimPlayer& player)
{
    // Set before the read, so that an empty place or a player without a row is not looked up again
    // at each use.
    player.loaded = true;
    player.ratings.fill(0);
    if (player.id == kNoPlayer)
        return;
    // A refill of the units clears each player's loaded flag, and the cache then spares the
    // database a second read.
    if (const auto cached = randomState.ratings.find(player.id); cached != randomState.ratings.end()) {
        player.ratings = cached->second;
        return;
    }
    DbValueList fields;
    for (const FourCc field : kRatingFields)
        fields.Add(field);
    if (DbSelectFirst("PLGA"_cc, DbCol("PGID"_cc) == player.id, fields) == DbResult::Ok) {
        // Scales a rating of 0 to 99 onto 0 to 255, rounding down: 75 becomes 75 * 255 / 99 = 193,
        // and 99 becomes 255.
        for (size_t i = 0; i < kQuickSimRatingCount; ++i)
            player.ratings[i] = static_cast<int16_t>(fields[i].Int() * 255 / kRatingScaleTop);
    }
    // Stored also when no row was read, so that player keeps zeros until QuickSimForgetRatings.
    randomState.ratings[player.id] = player.ratings;
}

[[nodiscard]] int32_t Stored(QuickSimPlayer& player, QuickSimRatingField rating)
{
    if (!player.loaded)
        LoadSimPlayer(player);
    return player.ratings[static_cast<size_t>(rating)];
}

[[nodiscard]] const std::span<const PickEntry> Entries(const QuickSimTeam& team, PickTableKind kind)
{
    const PickTableRule& rule = kQuickSimPickTables[static_cast<size_t>(kind)];
    return team.threeFour ? rule.threeFour : rule.fourThree;
}

/// A table names places that its unit may lack (the backup halfbacks of the base offence); they are looked for in
/// the team's other units of the same side.
QuickSimPlayer* FindForTable(QuickSimTeam& team, const PickEntry& entry, size_t* place)
{
    if (QuickSimPlayer* found = FindRolePlayer(team, entry.unit, entry.slot, entry.depth, place))
        return found;
    // The search stays on the entry's own side: O0 up to but not including D0 for the offence, D0
    // to the end for the defence. The entry {O0, HB, 1}, for example, is not in O0 and is found in
    // O2 at place 2.
    const QuickSimUnit first = IsOffenceUnit(entry.unit) ? O0 : D0;
    const auto end = IsOffenceUnit(entry.unit) ? static_cast<size_t>(D0) : kSimUnitCount;
    for (auto unit = static_cast<size_t>(first); unit != end; ++unit) {
        if (QuickSimPlayer* found =
                FindRolePlayer(team, static_cast<QuickSimUnit>(unit), entry.slot, entry.depth, place))
            return found;
    }
    return nullptr;
}

[[nodiscard]] int32_t EntryWeight(QuickSimTeam& team, const PickEntry& entry, const PickColumn& column, size_t count)
{
    // While the shares are fixed a halfback's rating plays no part. This holds for any table with
    // an HB entry, the receivers' as well as the runners'.
    if (team.fixedBacks.active && entry.slot == HB)
        return entry.depth == 0 ? team.fixedBacks.starter : team.fixedBacks.backups;
    QuickSimPlayer* player = FindForTable(team, entry, nullptr);
    if (!player)
        return 0;
    const auto n = static_cast<int32_t>(count);
    // The list's length strengthens the effect of the rating. In the receivers table, with 8
    // entries, base 29 and offset 192, a first wide receiver rated 212 weighs 8 * 20 / 20 + 29 =
    // 37, and one rated 142 weighs -20 + 29 = 9. A negative weight is raised to 0, as the running
    // totals must not fall.
    return std::max(0, n * (QuickSimRating(*player, column.rating) - column.offset) / kWeightDivisor + entry.base);
}

void FillPickTable(QuickSimTeam& team, PickTableKind kind)
{
    const std::span<const PickEntry> entries = Entries(team, kind);
    PickTable& table = team.picks[static_cast<size_t>(kind)];
    // The count also serves as the multiplier in EntryWeight, so it must be set before the weights
    // are worked out.
    table.entryCount = std::min(entries.size(), kPickEntryLimit);
    const PickTableRule& rule = kQuickSimPickTables[static_cast<size_t>(kind)];
    for (size_t column = 0; column < kPickColumnCount; ++column) {
        auto& cumulative = table.cumulative[column];
        cumulative.fill(0);
        int32_t total = 0;
        for (size_t i = 0; i < table.entryCount; ++i) {
            total += EntryWeight(team, entries[i], rule.columns[column], table.entryCount);
            cumulative[i] = total;
        }
        // With no weight at all the last entry gets 1, so that the scaling below has a divisor
        // other than zero and the column still ends at 256.
        if (total == 0) {
            total = 1;
            cumulative[table.entryCount - 1] = 1;
        }
        // Weights of 20, 14, 8, 4 and 1 add up to 20, 34, 42, 46 and 47, which scale to 108, 185,
        // 228, 250 and 256. The last value is 256 in every column, above any draw.
        for (size_t i = 0; i < table.entryCount; ++i)
            cumulative[i] = cumulative[i] * kPickDraw / total;
    }
}

void FixBackShares(QuickSimTeam& team)
{
    // The two bases give 20 + 14 = 34. With a backShare of 60 the starter gets 34 * 60 / 100 = 20
    // and the backups the other 14; taking the rest by subtraction loses nothing to rounding.
    const int32_t shared = kRunners[0].base + kRunners[1].base;
    team.fixedBacks.active = true;
    team.fixedBacks.starter = shared * team.backShare / 100;
    team.fixedBacks.backups = shared - team.fixedBacks.starter;
}

/// The start credits: the base offence and the base defence start.
void CreditStarters(QuickSimMatch& match, QuickSimTeam& team)
{
    const QuickSimUnit defence = team.threeFour ? D1 : D0;
    for (const QuickSimUnit unit : {O0, defence}) {
        // Empty places need no check here, because AddPlayerStat ignores kNoPlayer.
        for (const QuickSimPlayer& player : team.units[static_cast<size_t>(unit)]) {
            Credit<"ggmS"_cc>(match, player);
            Credit<"ggmP"_cc>(match, player);
        }
    }
}

DbResult ReadTeamRatings(QuickSimTeam& team)
{
    QuickSimTeam::Ratings& r = team.rating;
    // The destinations are bound by position, so their order must follow the columns in the
    // select, with the team id last.
    return AllowNoRow(DbExec("select TROF into ?, TRDE into ?, TRDB into ?, TRDL into ?, TRLB into ?, TRQB into ?, "
                             "TRRB into ?, TWRR into ?, TROL into ?, TRST into ? from TEAM where TGID = ?"_q,
                             &r.offence, &r.defence, &r.backs, &r.line, &r.linebackers, &r.quarterbacks, &r.runners,
                             &r.receivers, &r.blockers, &r.special, team.id));
}

DbResult ReadTendencies(QuickSimTeam& team)
{
    int32_t passShare = 0;
    int32_t offenceAggression = 0;
    int32_t passDefence = 0;
    int32_t defenceAggression = 0;
    DB_TRY(
        AllowNoRow(DbExec("select COTR into ?, COTA into ?, CDTR into ?, CDTA into ?, CRBT into ? from SKVR "
                          "where TGID = ? and COPS = 0"_q,
                          &passShare, &offenceAggression, &passDefence, &defenceAggression, &team.backShare, team.id)));
    // The share is turned round: a passShare of 60 scales to 153 and leaves a runWeight of 103.
    // Percentages from 0 to 100 give weights from 256 down to 1.
    team.runWeight = 256 - QuickSimScale(passShare);
    team.offenceAggression = QuickSimScale(offenceAggression);
    team.callWeight = 256 - QuickSimScale(passDefence);
    team.defenceAggression = QuickSimScale(defenceAggression);
    return DbResult::Ok;
}

/// Early in the season the visitors' units have not yet found their form; in the first play-off weeks the road team
/// counts for nothing on its side of the ratings.
DbResult AwayTeamAdjust(QuickSimTeam& team)
{
    constexpr int32_t kAdjustedPlayoffWeeks = 3;
    int32_t week = 0;
    int32_t firstPlayoff = 0;
    DB_TRY(AllowNoRow(DbExec("select SEWN into ?, SEFP into ? from SEAI"_q, &week, &firstPlayoff)));
    // With firstPlayoff at 17, each week before 17 halves the two ratings, weeks 17 to 19 set them
    // to 0, and from week 20 they stay as read.
    if (week >= firstPlayoff + kAdjustedPlayoffWeeks)
        return DbResult::Ok;
    if (week < firstPlayoff) {
        team.rating.offence /= 2;
        team.rating.defence /= 2;
    } else {
        team.rating.offence = 0;
        team.rating.defence = 0;
    }
    return DbResult::Ok;
}

}  // namespace

void QuickSimRandomOpen()
{
    // Opening again while a generator exists keeps it, so its sequence goes on and is not seeded
    // anew.
    if (!randomState.generator)
        randomState.generator.emplace(core::RandKind::Congruential, core::CpuCycleSeed());
}

void QuickSimRandomClose()
{
    randomState.generator.reset();
}

bool QuickSimRandomReady()
{
    return randomState.generator.has_value();
}

int32_t QuickSimRand(int32_t n)
{
    // Callers must have opened the generator first; QuickSimRandomReady tells whether it is open.
    return core::RandInt(*randomState.generator, n);
}

int32_t QuickSimSignedRandom(int32_t n)
{
    return n > 0 ? QuickSimRand(n) : -QuickSimRand(-n);
}

int32_t RatingR(QuickSimPlayer& player, QuickSimRatingField rating)
{
    return ClampByte(Stored(player, rating));
}

int32_t RatingA(QuickSimPlayer& player, QuickSimRatingField rating)
{
    const int32_t r = Stored(player, rating);
    // For a tight end the rule spreads ratings away from 128: 100 becomes 72, 128 stays, and 200
    // becomes 272, clamped to 255.
    return ClampByte(player.slot == TE ? 2 * r - 128 : r);
}

int32_t RatingH(QuickSimPlayer& player)
{
    const int32_t r = Stored(player, PCTH);
    if (player.slot == TE)
        return 2 * r - 128;
    // Slots other than tight end and wide receiver are marked down below 148 and up above it: 120
    // gives 64, and 90 gives -26. Callers that need 0 to 255 use RatingHk.
    return player.slot == WR ? r : 3 * r - 296;
}

int32_t RatingHk(QuickSimPlayer& player)
{
    return ClampByte(RatingH(player));
}

int32_t QuickSimRating(QuickSimPlayer& player, QuickSimRatingField rating)
{
    // The slot is that of the place in the unit, so the same player can rate differently in two
    // units.
    switch (rating) {
    case PAGI:
    case PSPD:
    case PACC:
    case PBTK:
        return RatingA(player, rating);
    case PCTH:
        return RatingHk(player);
    case PCAR: {
        const int32_t r = Stored(player, rating);
        // Carrying is cut for a quarterback to two thirds, 210 to 140, and for the backs to three
        // quarters, 200 to 150.
        if (player.slot == QB)
            return ClampByte(2 * r / 3);
        return ClampByte(player.slot == HB || player.slot == FB ? 75 * r / 100 : r);
    }
    default:
        return RatingR(player, rating);
    }
}

namespace {

using UnitIds = std::array<std::array<PlayerId, kSimUnitSize>, kSimUnitCount>;

/// The twelve units that a side's line-ups last gave, and the state of the builder they were filled from.
struct FilledUnits {
    // kNoTeam marks an entry that has not been filled yet.
    TeamId team = kNoTeam;
    LineupFillState state;
    UnitIds ids{};
};

/// A game fills each side's units again at every end of a period and every injury, mostly from the same depth chart
/// with the same players fit: the fills of the last states of both sides are kept.
struct UnitFills {
    std::array<FilledUnits, 2> kept;
    // The entry that the next miss overwrites; the two take turns.
    size_t next = 0;
};

UnitFills unitFills;

// Works on the depth chart that the line-up builder holds, so LineupReadDepth must have succeeded
// for the team first. Each unit's result is copied out before the next formation is set, since the
// builder serves one formation at a time.
UnitIds FillUnitIds()
{
    UnitIds ids{};
    for (size_t unit = 0; unit < kSimUnitCount; ++unit) {
        Formation formation{};
        for (size_t place = 0; place < kSimUnitSize; ++place)
            formation[place] = {kQuickSimUnits[unit][place].slot, kQuickSimUnits[unit][place].depth};
        LineupInitSlots(formation);
        LineupFill();
        for (size_t place = 0; place < kSimUnitSize; ++place)
            ids[unit][place] = RankListLookup(place);
    }
    return ids;
}

const UnitIds& KeptUnitIds(TeamId team)
{
    // Taken before FillUnitIds puts the builder to work, so the key describes what the fill
    // started from.
    LineupFillState state = LineupFillStateNow();
    for (const FilledUnits& kept : unitFills.kept) {
        if (kept.team == team && kept.state == state)
            return kept.ids;
    }
    // The caller gets a reference into this store, and a later miss may overwrite the entry, so
    // the ids have to be copied out promptly.
    FilledUnits& fresh = unitFills.kept[unitFills.next];
    unitFills.next = (unitFills.next + 1) % unitFills.kept.size();
    fresh = {team, std::move(state), FillUnitIds()};
    return fresh.ids;
}

}  // namespace

DbResult QuickSimFillUnits(QuickSimTeam& team)
{
    // Designations name formations of the user's playbook, never the simulation's units, so the line-ups come from
    // the depth chart alone, which is read once for all twelve.
    const DbResult read = LineupReadDepth(team.id);
    // Stands in when the depth chart can't be read: the places keep their slots but hold
    // kNoPlayer, whose ratings load as zeros and whose statistics are dropped.
    static constexpr UnitIds kNobody = [] {
        UnitIds ids{};
        for (auto& unit : ids)
            unit.fill(kNoPlayer);
        return ids;
    }();
    const UnitIds& ids = read == DbResult::Ok ? KeptUnitIds(team.id) : kNobody;
    for (size_t unit = 0; unit < kSimUnitCount; ++unit) {
        for (size_t place = 0; place < kSimUnitSize; ++place) {
            QuickSimPlayer& player = team.units[unit][place];
            // Starting from a fresh record clears the loaded flag and the old ratings. A pointer
            // to a place remains valid through a refill but may then mean another player.
            player = QuickSimPlayer{};
            player.id = ids[unit][place];
            player.slot = kQuickSimUnits[unit][place].slot;
        }
    }
    RankListReset();
    return read;
}

void ResetSimFormations(QuickSimMatch& match)
{
    for (QuickSimTeam& team : match.teams) {
        // A reference that PickRolePlayer gave to a substitute points into this array and reads as
        // nobody afterwards.
        for (QuickSimPlayer& substitute : team.substitutes)
            substitute = QuickSimPlayer{};
    }
}

QuickSimPlayer* FindRolePlayer(QuickSimTeam& team, QuickSimUnit unit, Position slot, int32_t depth, size_t* place)
{
    const auto u = static_cast<size_t>(unit);
    for (size_t i = 0; i < kSimUnitSize; ++i) {
        // Compares the fixed layout and not the players, so a place that is found may still hold
        // kNoPlayer. When nothing matches, `place` is left unchanged.
        if (kQuickSimUnits[u][i].slot == slot && kQuickSimUnits[u][i].depth == depth) {
            if (place)
                *place = i;
            return &team.units[u][i];
        }
    }
    return nullptr;
}

QuickSimPlayer& PickRolePlayer(QuickSimTeam& team, PickTableKind kind, size_t column)
{
    const PickTable& table = team.picks[static_cast<size_t>(kind)];
    const std::span<const PickEntry> entries = Entries(team, kind);
    const int32_t draw = QuickSimRand(kPickDraw);
    size_t entry = 0;
    // Stops at the first total that is not below the draw. With totals of 108, 185, 228, 250 and
    // 256, a draw of 108 takes the first entry and 109 the second. The bound on the index keeps
    // the walk inside the table.
    while (entry + 1 < table.entryCount && table.cumulative[column][entry] < draw)
        ++entry;
    size_t place = 0;
    QuickSimPlayer* picked = FindForTable(team, entries[entry], &place);
    // Every table's first entry names a place of its unit, so a pick always has a player record.
    if (!picked)
        picked = FindRolePlayer(team, entries[0].unit, entries[0].slot, entries[0].depth, &place);
    // Drawn even for tables without substitutes, so each pick uses two draws from the generator.
    const int32_t substituteDraw = QuickSimRand(100);
    if (substituteDraw >= kSubstitutePercent || !kQuickSimPickTables[static_cast<size_t>(kind)].substitutes)
        return *picked;
    const QuickSimUnit second = team.threeFour ? D6 : D5;
    // The second-string units hold the first string's places one depth further down: DT 1 is
    // replaced by DT 2. A third cornerback has no such place there, and the first choice then
    // stays.
    QuickSimPlayer* backup = FindRolePlayer(team, second, entries[entry].slot, entries[entry].depth + 1);
    if (!backup || backup->id == kNoPlayer)
        return *picked;
    // The backup is copied to the index at which the first choice stands. The reference returned
    // holds this player until another substitution at the same index or a reset.
    team.substitutes[place] = *backup;
    return team.substitutes[place];
}

int32_t QuickSimPoints(const QuickSimTeam& team)
{
    return team.score + team.periodPoints;
}

int32_t SimMatchupValue(QuickSimMatch& match)
{
    constexpr int32_t kThirdDownPressure = 40;
    constexpr int32_t kRedZoneCrowding = 256;
    const int32_t first = QuickSimScale(match.Offence().rating.defence);
    const int32_t second = QuickSimScale(match.Defence().rating.offence);
    // Positive when the offence is behind, and each point of it moves the result by 6.
    int32_t pressure = QuickSimPoints(match.Defence()) - QuickSimPoints(match.Offence());
    if (match.down == kThirdDown)
        pressure += kThirdDownPressure;
    if (match.redZone)
        pressure -= kRedZoneCrowding;
    // The ratings part runs from 64 to 149 for ratings of 0 to 100. Equal ratings in a tied game
    // give 128 / 3 + 64 = 106; trailing by 7 makes it 148. A third down adds 240, which takes 106
    // to the cap of 255, while the red zone takes off 1536 and leaves 0 at any usual score.
    return ClampByte(((first - second) / 2 + 128) / 3 + 64 + 6 * pressure);
}

void QuickSimForgetRatings()
{
    randomState.ratings.clear();
}

float SimDifficultyFactor()
{
    const int32_t percent = GetGameSetting(Setting::SimulatedInjuryPercent);
    // Below the normal band the factor is proportional, 50 giving 0.5. Above it the factor climbs
    // much faster: 102 gives 1.4, 150 gives 11 and 200 gives 21. Settings of 99 to 101, and those
    // over 200, count as 1.
    if (percent < 99)
        return static_cast<float>(percent) / 100.0f;
    if (percent <= 101 || percent > 200)
        return 1.0f;
    return 1.0f + static_cast<float>(percent - 100) / 5.0f;
}

int32_t QuickSimDefenseCall(int32_t x)
{
    // The further x lies from 128, the surer the call. At 127 the chance of a 2 is 50 percent, at
    // 100 it is 61, and at 5 or less it is certain. On the other side the chance of a 1 grows from
    // 50 percent at 129 to 98 at 256. Exactly 128 returns 0 without a draw.
    if (x < 128) {
        if (QuickSimRand(100) < (7246 - 29 * x) / 71)
            return 2;
    } else if (x > 128) {
        if (QuickSimRand(100) < (28 * x + 106) / 74)
            return 1;
    }
    return 0;
}

DbResult SetupSimRosters(QuickSimMatch& match)
{
    DbResult result = DbResult::Ok;
    // The second side is filled even if the first failed. The pick tables are not rebuilt here and
    // keep their weights.
    for (QuickSimTeam& team : match.teams)
        result = FirstFailure(result, QuickSimFillUnits(team));
    return result;
}

DbResult QuickSimBuildTeam(QuickSimMatch& match, TeamId id, size_t index)
{
    QuickSimTeam& team = match.teams[index];
    team.id = id;
    // Reads the depth chart by team.id, so the id must be set first.
    DbResult result = QuickSimFillUnits(team);
    ResetSimFormations(match);
    bool threeFour = false;
    const DbResult front = AllowNoRow(TeamHeadSkivorCdtyLow(id, threeFour));
    // A failed read counts as the four-three front.
    team.threeFour = front == DbResult::Ok && threeFour;
    // Needs both the filled units and the front, which decides whether D1 or D0 is credited.
    CreditStarters(match, team);
    // Both reads run while the list is built, whatever failed before; the loop only picks out the
    // first failure.
    for (const DbResult step : {ReadTeamRatings(team), ReadTendencies(team), front})
        result = result == DbResult::Ok ? step : result;
    // Only the side at index 1 is adjusted, and only after its ratings have been read without a
    // failure.
    if (index == 1)
        result = result == DbResult::Ok ? AwayTeamAdjust(team) : result;
    if (match.ownerMode) {
        const DbResult owner = AllowNoRow(DbExec("select TFPN into ?, TFKN into ? from OWTS where TGID = ?"_q,
                                                 &team.facilityPrevention, &team.facilityKnowledge, id));
        result = result == DbResult::Ok ? owner : result;
    }
    return result;
}

void QuickSimBuildPickTables(QuickSimMatch& match)
{
    using enum PickTableKind;
    for (QuickSimTeam& team : match.teams) {
        // Must come before the tables, as EntryWeight takes the halfbacks' shares from here. It
        // needs the backShare that ReadTendencies stored.
        FixBackShares(team);
        FillPickTable(team, Receivers);
        FillPickTable(team, Runners);
        for (const PickTableKind kind : {Rushers, Linemen, RunDefenders, Coverage})
            FillPickTable(team, kind);
    }
    // With the shares cleared, EntryWeight goes by the halfbacks' ratings again.
    for (QuickSimTeam& team : match.teams)
        team.fixedBacks = {};
}

void AddPlayerStat(QuickSimMatch& match, const QuickSimPlayer& player, size_t stat, int32_t amount)
{
    // kNoPlayer needs its own test because statIndex has an element for it too.
    if (player.id == kNoPlayer || player.id < 0 || static_cast<size_t>(player.id) >= match.statIndex.size())
        return;
    int16_t& index = match.statIndex[static_cast<size_t>(player.id)];
    // A negative index means that the player has no record yet. Once 160 players have one, credits
    // for a new player are dropped, while those already held go on counting.
    if (index < 0) {
        if (match.playerStats.size() >= kSimStatPlayerCapacity)
            return;
        // The size before the push is the new record's position.
        index = static_cast<int16_t>(match.playerStats.size());
        match.playerStats.push_back({.id = player.id});
    }
    // Taken only after the push, which may move the records in memory.
    QuickSimPlayerStats& record = match.playerStats[static_cast<size_t>(index)];
    if (!StatAccumulate(kPlayerGameStats[stat], record.values[stat], amount))
        return;
    // The flags decide what is written: touched picks the columns of a row, groups the tables that
    // get one.
    record.touched[stat] = true;
    record.groups[static_cast<size_t>(PlayerGameStatGroup(stat))] = true;
}

void AddTeamStat(QuickSimTeam& team, size_t stat, int32_t amount)
{
    if (StatAccumulate(kTeamGameStats[stat], team.stats[stat], amount))
        team.touched[stat] = true;
}

DbResult FlushPlayerStats(QuickSimMatch& match)
{
    DbResult result = DbResult::Ok;
    for (const QuickSimPlayerStats& record : match.playerStats) {
        for (size_t group = 0; group < kStatGroupCount; ++group) {
            if (!record.groups[group])
                continue;
            DbValueList row{{"PGID"_cc, record.id}};
            // A group's statistics lie side by side, from its own start up to the next group's
            // start.
            for (size_t stat = kPlayerGameStatGroupStart[group]; stat < kPlayerGameStatGroupStart[group + 1]; ++stat) {
                if (record.touched[stat])
                    row.Add(kPlayerGameStats[stat], record.values[stat]);
            }
            const DbResult inserted = DbInsertRow(StatGroupTable(StatScope::Game, static_cast<StatGroup>(group)), row);
            // Keeps the first failure but goes on inserting the remaining rows.
            result = result == DbResult::Ok ? inserted : result;
        }
    }
    // The records and the index must be cleared together, or old indexes would point at records
    // that are gone. This happens after a failure too, so a second flush does not write the same
    // rows again.
    match.playerStats.clear();
    std::ranges::fill(match.statIndex, int16_t{-1});
    return result;
}

DbResult FlushTeamStats(QuickSimTeam& team)
{
    // The row is inserted even when no statistic was touched, and then carries the team id alone.
    DbValueList row{{"TGID"_cc, team.id}};
    for (size_t stat = 0; stat < kTeamGameStatCount; ++stat) {
        if (team.touched[stat])
            row.Add(kTeamGameStats[stat], team.stats[stat]);
    }
    team.stats.fill(0);
    team.touched.fill(false);
    return DbInsertRow("TSGA"_cc, row);
}

void ScoringRecordReset(ScoringPlayRecord& record)
{
    record = ScoringPlayRecord{};
}

void RecordSimScore(QuickSimMatch& match, ScoreKind kind, const QuickSimPlayer* first, const QuickSimPlayer* second,
                    int32_t value)
{
    ScoringPlayRecord& record = match.scoring;
    record.period = match.period;
    record.clock = match.clock;
    record.kind = kind;
    record.yards = value;
    // Offence and defence are read at this moment, so the score must be recorded before possession
    // changes.
    record.team = kind == ScoreKind::Safety ? match.Defence().id : match.Offence().id;
    record.firstPlayer = first ? first->id : kNoPlayer;
    record.secondPlayer = second ? second->id : kNoPlayer;
    // A failed write does not stop the play; the match keeps it if it is the first.
    QuickSimNote(match, StatAddScoringPlay(record));
}

}  // namespace franchise
