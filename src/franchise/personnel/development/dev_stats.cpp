/*
 * Loads the statistics of players and teams from the database into blocks keyed by field code, and
 * answers numbered channels out of those blocks. DevStatCacheLoad gathers one block per player
 * from six tables, and DevTeamGameRecordLoad builds both sides of one finished game.
 * DevPlayerChannel and DevTeamChannel only read what they are handed and do not touch the
 * database, so the loads have to come first. The two differ on gaps: a player channel gives
 * nothing for a missing figure, while a team channel counts it as 0.
 */
#include "franchise/personnel/development/dev_stats.h"

#include "franchise/records/stats/scoring.h"
#include "franchise/season/weeks.h"

#include <numeric>
#include <span>

namespace franchise {
namespace {

// The span only points at its list of codes, so the lists below have to be constants that live as
// long as the table.
struct StatTable {
    FourCc table;
    std::span<const FourCc> fields;  ///< the first one marks that the player has a row
};

// The practice pass asks for gaa1, gdpd, gopa, gkea or grka to learn whether a player has a row of
// the table in question, so these codes have to stay in their lists.
constexpr std::array kOffenceFields{"gaa1"_cc, "gaa2"_cc, "gaa3"_cc, "gac1"_cc, "gac2"_cc, "gac3"_cc, "gaat"_cc,
                                    "gaya"_cc, "gacm"_cc, "gatd"_cc, "gain"_cc, "gasa"_cc, "gcca"_cc, "gcdr"_cc,
                                    "gctd"_cc, "gcya"_cc, "gcyc"_cc, "gu2y"_cc, "guat"_cc, "gubt"_cc, "gufu"_cc,
                                    "gult"_cc, "gutd"_cc, "guya"_cc, "guhy"_cc};
constexpr std::array kDefenceFields{"gdpd"_cc, "gdta"_cc, "gdtl"_cc, "glbl"_cc, "glff"_cc, "glfr"_cc,
                                    "glft"_cc, "glsk"_cc, "gdpn"_cc, "glsa"_cc, "gsin"_cc, "gsit"_cc};
constexpr std::array kLineFields{"gopa"_cc, "gosa"_cc};
constexpr std::array kKickingFields{"gkea"_cc, "gkem"_cc, "gkaa"_cc, "gkac"_cc, "gkad"_cc,
                                    "gkae"_cc, "gkma"_cc, "gkmc"_cc, "gkmd"_cc, "gkme"_cc,
                                    "gktb"_cc, "gpat"_cc, "gpbl"_cc, "gppt"_cc, "gpya"_cc};
constexpr std::array kReturnFields{"grka"_cc, "grkt"_cc, "grky"_cc, "grpa"_cc, "grpt"_cc, "grpy"_cc};
constexpr std::array kAppearanceFields{"RPPS"_cc, "RPRS"_cc, "RPRC"_cc, "RPPB"_cc, "RPRB"_cc, "RPKO"_cc, "RPFG"_cc,
                                       "RPPT"_cc, "RPAP"_cc, "RPMC"_cc, "RPZC"_cc, "RPNC"_cc, "RPRT"_cc, "RPPR"_cc};

// No code stands in two of these lists, so the tables can fill one block per player without
// overwriting each other, and their order does not change the result.
constexpr std::array<StatTable, 6> kStatTables{{{"PGOF"_cc, kOffenceFields},
                                                {"PGDE"_cc, kDefenceFields},
                                                {"PGOL"_cc, kLineFields},
                                                {"PGKI"_cc, kKickingFields},
                                                {"PGKP"_cc, kReturnFields},
                                                {"PGNG"_cc, kAppearanceFields}}};

// Every team field that a channel below reads has to be listed here. One left out would raise no
// error: team channels would count it as 0 and player channels would give nothing. Capitals count:
// tsPd and tspd are two fields.
constexpr std::array kTeamGameFields{
    "ts1d"_cc, "tsDi"_cc, "tsdd"_cc, "tsfa"_cc, "tsfb"_cc, "tsfm"_cc, "tsff"_cc, "tsfr"_cc, "tsfu"_cc, "tsfl"_cc,
    "tsga"_cc, "ts4f"_cc, "tsnk"_cc, "tsky"_cc, "tskr"_cc, "tsop"_cc, "tsor"_cc, "tsoy"_cc, "tspa"_cc, "tspc"_cc,
    "tspd"_cc, "tspi"_cc, "tsPt"_cc, "tspr"_cc, "tspb"_cc, "tspu"_cc, "tsp2"_cc, "tsPd"_cc, "tsqh"_cc, "tsqk"_cc,
    "tsra"_cc, "tsrt"_cc, "tssk"_cc, "tssa"_cc, "tssy"_cc, "tsst"_cc, "tsty"_cc, "tssf"_cc, "tstl"_cc, "tsta"_cc};

constexpr int32_t kPercent = 100;

// Keeps a missing field apart from a stored 0, a difference on which the player channels depend.
std::optional<int32_t> Stat(const DevStats& stats, FourCc field)
{
    const auto found = stats.find(field);
    if (found == stats.end())
        return std::nullopt;
    return found->second;
}

/// A statistic divided by another, truncated; nothing when either is missing or the divisor is not above 0.
std::optional<int32_t> Ratio(const DevStats& stats, FourCc dividend, FourCc divisor, int32_t scale = 1)
{
    const std::optional<int32_t> top = Stat(stats, dividend);
    const std::optional<int32_t> bottom = Stat(stats, divisor);
    if (!top || !bottom || *bottom <= 0)
        return std::nullopt;
    // The scale multiplies before the division, or the fraction would be lost: 13 of 20 at scale
    // 100 is 1300 / 20 = 65, while 13 / 20 alone is 0. The product has to fit 32 bits.
    return scale * *top / *bottom;
}

/// The first minus the second; nothing unless the first is above 0.
std::optional<int32_t> Surplus(const DevStats& stats, FourCc first, FourCc second)
{
    const std::optional<int32_t> a = Stat(stats, first);
    const std::optional<int32_t> b = Stat(stats, second);
    if (!a || !b || *a <= 0)
        return std::nullopt;
    // May be 0 or negative: 5 and 3 give 2, 3 and 3 give 0, which is a value and not the same as
    // nothing.
    return *a - *b;
}

// Gives nothing without attempts, so that a player who made none is not rated at all. Once there
// are attempts, any other missing figure counts as 0.
std::optional<int32_t> PasserRating(const DevStats& stats, FourCc attempts, FourCc yards, FourCc completions,
                                    FourCc touchdowns, FourCc interceptions)
{
    const int32_t tries = Stat(stats, attempts).value_or(0);
    if (tries <= 0)
        return std::nullopt;
    const float rating = StatPasserRating(tries, Stat(stats, yards).value_or(0), Stat(stats, completions).value_or(0),
                                          Stat(stats, touchdowns).value_or(0), Stat(stats, interceptions).value_or(0));
    return core::TruncateTo(rating);
}

/// Channels that read one field of the player each, by their first channel.
struct FieldRun {
    // The channel of fields[i] is first + i.
    int32_t first;
    std::span<const FourCc> fields;
};

// In these runs the position is the channel number: in the run from 9, gcyc at index 2 is channel
// 11. A code put into the middle would shift all that follow it. The numbers between the runs
// belong to computed channels and to those of the teams.
constexpr std::array kRun4{"gain"_cc, "gac1"_cc, "gac2"_cc, "gac3"_cc};
constexpr std::array kRun9{"gasa"_cc, "gcya"_cc, "gcyc"_cc, "gctd"_cc, "gcca"_cc};
constexpr std::array kRun15{"gcdr"_cc, "guya"_cc, "guat"_cc};
// This run spans two tables: channels 19 to 24 come from PGOF, 25 and 26 from PGOL. A player can
// therefore have values for one part and none for the other.
constexpr std::array kRun19{"gutd"_cc, "guhy"_cc, "gu2y"_cc, "gubt"_cc, "gufu"_cc, "gult"_cc, "gopa"_cc, "gosa"_cc};
constexpr std::array kRun27{"gkma"_cc, "gkmc"_cc, "gkmd"_cc, "gkme"_cc};
constexpr std::array kRun36{"gkem"_cc, "gktb"_cc};
constexpr std::array kRun39{"gppt"_cc, "gpbl"_cc};
constexpr std::array kRun41{"RPPS"_cc, "RPRS"_cc, "RPRC"_cc, "RPPB"_cc, "RPRB"_cc,
                            "RPKO"_cc, "RPFG"_cc, "RPPT"_cc, "RPAP"_cc};
// The order differs from that of kDefenceFields, which serves only the loading. Here gdpd is
// channel 60, although it comes first there.
constexpr std::array kRun58{"gdta"_cc, "gdtl"_cc, "gdpd"_cc, "glsk"_cc, "gdpn"_cc, "glff"_cc,
                            "glfr"_cc, "glft"_cc, "gsin"_cc, "gsit"_cc, "glbl"_cc, "glsa"_cc};
constexpr std::array kRun71{"grkt"_cc};
constexpr std::array kRun73{"grpt"_cc};
constexpr std::array kRun74{"RPMC"_cc, "RPZC"_cc, "RPNC"_cc, "RPRT"_cc, "RPPR"_cc};

constexpr std::array<FieldRun, 12> kFieldRuns{{{4, kRun4},
                                               {9, kRun9},
                                               {15, kRun15},
                                               {19, kRun19},
                                               {27, kRun27},
                                               {36, kRun36},
                                               {39, kRun39},
                                               {41, kRun41},
                                               {58, kRun58},
                                               {71, kRun71},
                                               {73, kRun73},
                                               {74, kRun74}}};

/// The player channels that read a team's figures: own team 50..57, the opponent 79..83.
constexpr std::array kOwnTeamRun{"ts1d"_cc, "tsop"_cc, "tsor"_cc, "tsPt"_cc};
// Channels 50 to 53 index kOwnTeamRun; 54 to 57 are handled one by one.
constexpr int32_t kOwnTeamFirst = 50;
constexpr int32_t kOwnRushAverage = 54;
constexpr int32_t kOwnReturnTouchdowns = 55;
constexpr int32_t kOwnOpponentYards = 56;
constexpr int32_t kOwnScore = 57;
constexpr std::array kOpponentRun{"ts1d"_cc, "tsPt"_cc, "tsrt"_cc, "tsoy"_cc};
// Channels 79 to 82 index kOpponentRun; 83 is the score, which does not come from a statistics
// field.
constexpr int32_t kOpponentFirst = 79;
constexpr int32_t kOpponentScore = 83;

// Decides at compile time which channels get the Team recipe. It has to admit just the numbers
// that TeamPartOfPlayerChannel can handle, since that one does not check its index.
constexpr bool IsTeamPlayerChannel(int32_t channel)
{
    return (channel >= kOwnTeamFirst && channel <= kOwnScore) ||
           (channel >= kOpponentFirst && channel <= kOpponentScore);
}

// Expects a channel that IsTeamPlayerChannel accepts; any other number could index past the end of
// a run.
std::optional<int32_t> TeamPartOfPlayerChannel(int32_t channel, const DevTeamGameRecord& game, MatchSide side)
{
    const DevTeamGame& own = game.Own(side);
    const DevTeamGame& opponent = game.Opponent(side);
    if (channel < kOwnRushAverage)
        return Stat(own.stats, kOwnTeamRun[static_cast<size_t>(channel - kOwnTeamFirst)]);
    switch (channel) {
    case kOwnRushAverage:
        // Gives nothing when tsra is 0, whereas team channel 2 divides the same two fields and
        // gives 0.
        return Ratio(own.stats, "tsor"_cc, "tsra"_cc);
    case kOwnReturnTouchdowns:
        return Stat(own.stats, "tsrt"_cc);
    // Taken from the own side's row; channel 82 takes the same field from the opponent's.
    case kOwnOpponentYards:
        return Stat(own.stats, "tsoy"_cc);
    case kOwnScore:
        return own.score;
    case kOpponentScore:
        return opponent.score;
    // Only 79 to 82 are left here: channel 81 becomes index 2, which is tsrt.
    default:
        return Stat(opponent.stats, kOpponentRun[static_cast<size_t>(channel - kOpponentFirst)]);
    }
}

}  // namespace

// Replaces whatever the cache held. After a failure it may hold only some of the tables or rows,
// so use it only when the result is Ok.
DbResult DevStatCacheLoad(DevStatCache& cache)
{
    cache.clear();
    // A cache by player id holds every player that the tables list, however many there are.
    for (const StatTable& table : kStatTables) {
        // The id takes place 0, so field i of the table stands at i + 1 in the row read.
        DbValueList fields{"PGID"_cc};
        fields.Add(table.fields);
        // The table's fields in the order of their codes, so that each row goes into a player's block in one merge.
        std::vector<size_t> byCode(table.fields.size());
        // Holds positions in the table's list, not codes. If the third field has the lowest code,
        // byCode[0] is 2 and entries[0] is later filled from fields[3].
        std::iota(byCode.begin(), byCode.end(), size_t{0});
        std::ranges::sort(byCode, {}, [&](size_t i) { return table.fields[i]; });
        // Equal codes are neighbours after the sort, so comparing neighbours finds every repeat.
        // Merge needs each code once.
        const bool distinct =
            std::ranges::adjacent_find(byCode, {}, [&](size_t i) { return table.fields[i]; }) == byCode.end();
        // One buffer serves all rows of the table, since each row overwrites every entry.
        std::vector<DevStats::Entry> entries(table.fields.size());
        DbScan rows(DbTableList(table.table), {});
        while (rows.Next()) {
            DB_TRY(rows.Read(fields));
            // Creates an empty block at a player's first row and finds the same one again for the
            // later tables, so his figures come together.
            DevStats& stats = cache[fields[0].Int()];
            // The list holds the player's id and then the table's fields in their order, all of one row, so each
            // entry holds what a look-up of its code would find.
            if (!distinct) {
                // With a repeated code the fields are stored one by one, and the last of the equal
                // ones counts.
                for (size_t i = 0; i < table.fields.size(); ++i)
                    stats[table.fields[i]] = fields[i + 1].Int();
                continue;
            }
            for (size_t k = 0; k < byCode.size(); ++k)
                entries[k] = {table.fields[byCode[k]], fields[byCode[k] + 1].Int()};
            // A second row of the same player in one table replaces his values; it does not add to
            // them.
            stats.Merge(entries);
        }
        // The end of the loop alone does not tell a finished scan from a failed one, so the result
        // is checked before the next table.
        DB_TRY(rows.Result());
    }
    return DbResult::Ok;
}

void DevStatCacheFree(DevStatCache& cache)
{
    cache.clear();
}

void DevTeamGameRecordFree(std::optional<DevTeamGameRecord>& record)
{
    record.reset();
}

// Ok does not mean that there is a record: a game that is not in the schedule or not finished also
// returns Ok and leaves it empty. Callers have to test both.
DbResult DevTeamGameRecordLoad(int32_t week, int32_t game, std::optional<DevTeamGameRecord>& record)
{
    // Emptied first, so that no early return leaves the previous game in place.
    record.reset();
    int32_t status = 0;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    const DbResult found =
        DbExec("select GSTA into ?, GHTG into ?, GATG into ?, GHSC into ?, GASC into ? from SCHD where SEWN = ? and "
               "SGNM = ?"_q,
               &status, &home, &away, &homeScore, &awayScore, week, game);
    // Has to come before DB_TRY, which would hand a missing game to the caller as a failure.
    if (IsNoRow(found))
        return DbResult::Ok;
    DB_TRY(found);
    const auto state = static_cast<GameStatus>(status);
    if (state != GameStatus::AwayWon && state != GameStatus::HomeWon && state != GameStatus::Tied)
        return DbResult::Ok;

    // Built apart and handed over at the end, so that a failed query on either team leaves the
    // record empty and not half filled.
    DevTeamGameRecord loaded;
    // Own and Opponent rely on this order: index 0 is the home team, 1 the away team.
    loaded.sides[0].team = home;
    loaded.sides[0].score = homeScore;
    loaded.sides[1].team = away;
    loaded.sides[1].score = awayScore;
    for (DevTeamGame& side : loaded.sides) {
        DB_TRY(DbExec("select TROF into ?, TRDE into ? from TEAM where TGID = ?"_q, &side.offenceRating,
                      &side.defenceRating, side.team));
        // A team without game statistics yet, as in a franchise that has just been set up, counts none of them.
        DbValueList stats(kTeamGameFields);
        const DbResult read = DbSelectFirst(DbTableList("TSGA"_cc), DbCol("TGID"_cc) == side.team, stats);
        DB_TRY(AllowNoRow(read));
        // Writes every field even without a row, so that the player channels, which tell missing
        // from 0, find a 0 for such a team.
        for (const FourCc field : kTeamGameFields)
            side.stats[field] = read == DbResult::Ok ? stats.Int(field) : 0;
    }
    record = loaded;
    return DbResult::Ok;
}

namespace {

/// How a player channel comes out of the statistics: one field, a ratio of two, the surplus of one over the other,
/// the passer rating, or a figure of a team.
enum class Recipe : uint8_t { None, Field, Ratio, Surplus, Passer, Team };

// The kind decides what the rest means: Field uses only first, Ratio divides first by second after
// scaling, Surplus takes second from first. Passer and Team use none of it, as their fields are
// named where they are read.
struct ChannelRecipe {
    Recipe kind = Recipe::None;
    FourCc first = FourCc::None;
    FourCc second = FourCc::None;
    int32_t scale = 1;
};

/// Every player channel's recipe by its number, so that a channel is found by index and not by a search: the after-game
/// pass asks some forty of them for each player of every game.
constexpr std::array<ChannelRecipe, kDevPlayerChannelCount> kPlayerChannels = [] {
    // All channels start as None, and the three steps below fill separate numbers. This runs at
    // compile time, so a channel number outside the array fails the build.
    std::array<ChannelRecipe, kDevPlayerChannelCount> recipes{};
    for (int32_t channel = 0; channel < kDevPlayerChannelCount; ++channel) {
        if (IsTeamPlayerChannel(channel))
            recipes[static_cast<size_t>(channel)].kind = Recipe::Team;
    }
    for (const FieldRun& run : kFieldRuns) {
        for (size_t i = 0; i < run.fields.size(); ++i)
            recipes[static_cast<size_t>(run.first) + i] = {Recipe::Field, run.fields[i]};
    }
    // The channels that are not part of a run. Where the scale is left out it stays 1: channel 14
    // with gcya 50 and gcca 4 gives 12, while channels 1 to 3 are percentages.
    const auto set = [&](int32_t channel, ChannelRecipe recipe) { recipes[static_cast<size_t>(channel)] = recipe; };
    set(0, {Recipe::Field, "gaya"_cc});
    set(1, {Recipe::Ratio, "gac1"_cc, "gaa1"_cc, kPercent});
    set(2, {Recipe::Ratio, "gac2"_cc, "gaa2"_cc, kPercent});
    set(3, {Recipe::Ratio, "gac3"_cc, "gaa3"_cc, kPercent});
    set(8, {Recipe::Passer});
    set(14, {Recipe::Ratio, "gcya"_cc, "gcca"_cc});
    set(18, {Recipe::Ratio, "guya"_cc, "guat"_cc});
    set(31, {Recipe::Surplus, "gkaa"_cc, "gkma"_cc});
    set(32, {Recipe::Surplus, "gkac"_cc, "gkmc"_cc});
    set(33, {Recipe::Surplus, "gkad"_cc, "gkmd"_cc});
    set(34, {Recipe::Surplus, "gkae"_cc, "gkme"_cc});
    set(35, {Recipe::Surplus, "gkem"_cc, "gkea"_cc});
    set(38, {Recipe::Ratio, "gpya"_cc, "gpat"_cc});
    set(70, {Recipe::Ratio, "grky"_cc, "grka"_cc});
    set(72, {Recipe::Ratio, "grpy"_cc, "grpa"_cc});
    return recipes;
}();

}  // namespace

std::optional<int32_t> DevPlayerChannel(int32_t channel, const DevStats& player, const DevTeamGameRecord* game,
                                        MatchSide side)
{
    // Checked before the cast below, which would turn a negative number into a huge index.
    if (channel < 0 || channel >= kDevPlayerChannelCount)
        return std::nullopt;
    const ChannelRecipe& recipe = kPlayerChannels[static_cast<size_t>(channel)];
    switch (recipe.kind) {
    case Recipe::Field:
        return Stat(player, recipe.first);
    case Recipe::Ratio:
        return Ratio(player, recipe.first, recipe.second, recipe.scale);
    case Recipe::Surplus:
        return Surplus(player, recipe.first, recipe.second);
    case Recipe::Passer:
        return PasserRating(player, "gaat"_cc, "gaya"_cc, "gacm"_cc, "gatd"_cc, "gain"_cc);
    case Recipe::Team:
        // The side matters only here; without a game it is not looked at.
        return game ? TeamPartOfPlayerChannel(channel, *game, side) : std::nullopt;
    case Recipe::None:
        break;
    }
    return std::nullopt;
}

namespace {

enum class Whose { Own, Opponent };

struct TeamField {
    Whose whose;
    FourCc field;
};

/// The team channels that read one field each.
constexpr std::array<std::pair<int32_t, TeamField>, 36> kTeamFieldChannels{{
    {0, {Whose::Own, "tsor"_cc}},       {1, {Whose::Own, "tsop"_cc}},       {5, {Whose::Own, "tspi"_cc}},
    {6, {Whose::Own, "tsfu"_cc}},       {7, {Whose::Own, "tsfl"_cc}},       {8, {Whose::Own, "tssa"_cc}},
    {9, {Whose::Opponent, "tsqh"_cc}},  {10, {Whose::Opponent, "tsqk"_cc}}, {11, {Whose::Own, "tsPt"_cc}},
    {12, {Whose::Own, "tsrt"_cc}},      {13, {Whose::Opponent, "tssy"_cc}}, {14, {Whose::Own, "tsDi"_cc}},
    {15, {Whose::Own, "tsff"_cc}},      {16, {Whose::Own, "tsfr"_cc}},      {17, {Whose::Own, "tstl"_cc}},
    {18, {Whose::Own, "tssk"_cc}},      {19, {Whose::Own, "tsqh"_cc}},      {20, {Whose::Own, "tsqk"_cc}},
    {21, {Whose::Own, "tspd"_cc}},      {22, {Whose::Opponent, "tsor"_cc}}, {23, {Whose::Opponent, "tsop"_cc}},
    {26, {Whose::Own, "tssy"_cc}},      {27, {Whose::Opponent, "tsPt"_cc}}, {28, {Whose::Opponent, "tsrt"_cc}},
    {29, {Whose::Own, "tsdd"_cc}},      {30, {Whose::Own, "tsfm"_cc}},      {33, {Whose::Own, "ts4f"_cc}},
    {35, {Whose::Opponent, "tsst"_cc}}, {36, {Whose::Own, "tsst"_cc}},      {37, {Whose::Own, "tssf"_cc}},
    {38, {Whose::Opponent, "tssf"_cc}}, {39, {Whose::Opponent, "tspb"_cc}}, {40, {Whose::Own, "tsp2"_cc}},
    {42, {Whose::Own, "tsty"_cc}},      {43, {Whose::Opponent, "tsty"_cc}}, {44, {Whose::Own, "tspr"_cc}},
}};
constexpr int32_t kTeamKickReturnYards = 45;

// The team channels' counterpart of Stat: a missing field counts as 0.
int32_t Figure(const DevStats& stats, FourCc field)
{
    return Stat(stats, field).value_or(0);
}

/// Team channels give 0 where the divisor is not above 0.
int32_t TeamRatio(int32_t dividend, int32_t divisor, int32_t scale = 1)
{
    // As in Ratio, the scale comes before the division: 3 of 4 at 100 gives 75.
    return divisor <= 0 ? 0 : scale * dividend / divisor;
}

}  // namespace

// Numbers in the field table are answered first, so a case for one of them in the switch would not
// be reached. The table and the switch together cover 0 to 51.
std::optional<int32_t> DevTeamChannel(int32_t channel, const DevTeamGameRecord& game, MatchSide side)
{
    const DevTeamGame& own = game.Own(side);
    const DevTeamGame& opponent = game.Opponent(side);
    for (const auto& [number, read] : kTeamFieldChannels) {
        if (number == channel)
            return Figure(read.whose == Whose::Own ? own.stats : opponent.stats, read.field);
    }
    const DevStats& o = own.stats;
    const DevStats& p = opponent.stats;
    switch (channel) {
    case 2:
        return TeamRatio(Figure(o, "tsor"_cc), Figure(o, "tsra"_cc));
    case 3:
        // Needs tspa above 0 as well as tspc, the divisor; channel 25, for the opponent, asks only
        // for tspc.
        return Figure(o, "tspa"_cc) > 0 ? TeamRatio(Figure(o, "tsop"_cc), Figure(o, "tspc"_cc)) : 0;
    case 4:
        if (Figure(o, "tspa"_cc) <= 0)
            return 0;
        return core::TruncateTo(StatPasserRating(Figure(o, "tspa"_cc), Figure(o, "tsop"_cc), Figure(o, "tspc"_cc),
                                                 Figure(o, "tsPt"_cc), Figure(o, "tspi"_cc)));
    case 24:
        return TeamRatio(Figure(p, "tsor"_cc), Figure(p, "tsra"_cc));
    case 25:
        return TeamRatio(Figure(p, "tsop"_cc), Figure(p, "tspc"_cc));
    case 31:
        return Figure(o, "tsfa"_cc) - Figure(o, "tsfm"_cc);
    case 32:
        return TeamRatio(Figure(o, "tsfm"_cc), Figure(o, "tsfa"_cc), kPercent);
    case 34:
        return TeamRatio(Figure(o, "tsky"_cc), Figure(o, "tsnk"_cc));
    case 41:
        // Mixes both sides: the opponent's tspr is taken from the own tsPd before dividing. With
        // 200, 20 and 4 for tspu it gives 180 / 4 = 45.
        return TeamRatio(Figure(o, "tsPd"_cc) - Figure(p, "tspr"_cc), Figure(o, "tspu"_cc));
    case kTeamKickReturnYards:
        return Figure(o, "tskr"_cc);
    case 46:
        // Of channels 46, 47 and 48 exactly one is 1 for a game, as the scores are above, below or
        // equal.
        return own.score > opponent.score ? 1 : 0;
    case 47:
        return own.score < opponent.score ? 1 : 0;
    case 48:
        return own.score == opponent.score ? 1 : 0;
    case 49:
        return opponent.score;
    case 50:
        return own.score;
    case 51:
        return Figure(o, "tsta"_cc) - Figure(o, "tsga"_cc);
    default:
        // Reached only by numbers outside 0 to 51, so nothing here means an unknown channel and
        // not a missing figure.
        return std::nullopt;
    }
}

}  // namespace franchise
