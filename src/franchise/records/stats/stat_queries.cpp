// The statistics lists: each copies the figures of its category and scope into a working table, works out the
// averages and percentages in place, once a row, and opens the rows in the caller's order.
#include "franchise/records/stats/stat_queries.h"

#include "franchise/records/stats/scoring.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace franchise {

namespace {

// Two builders serve the public queries: PlayerList for one category of players, driven by a row
// of kCategories, and TeamList for teams. Both join the source tables, have StatListing::Fill copy
// the wanted columns into a working table, rewrite the worked-out columns there and end with
// StatListing::Open, which sorts. The shared state holds the database for the working tables and
// the ids of two row routines. StatQueryStart must set it before a list is asked for, and
// StatQueryShutdown resets it so that later lists fail.
constexpr FourCc kPlay = "PLAY"_cc;
constexpr FourCc kTeam = "TEAM"_cc;
// Averages are kept as whole numbers of tenths, so a stored 47 stands for 4.7.
constexpr int32_t kTenths = 10;
constexpr int32_t kPercent = 100;

/// The two row routines that the database calls for the lists' worked-out columns, by their registered ids.
constexpr FourCc kPasserRoutine = "PCCO"_cc;
// The same four letters also name a table that TeamStatQuerySeason reads; here they serve only as
// the routine's id when it is registered, called and unregistered.
constexpr FourCc kTeamRoutine = "TSSE"_cc;
/// The id of a routine that is not registered, which the database never finds.
constexpr FourCc kNoRoutine{0};
/// Where the lists' working tables are made once the queries are shut down: no database, so every list fails.
constexpr FourCc kNoStatDb = FourCc::None;

// StatQueryStart and StatQueryShutdown write this state; StatListing::Fill reads the database
// code, and FillDerived and TeamList read the routine ids.
struct StatQueryState {
    /// The database of the working tables; the current one until the queries are shut down.
    FourCc statDbCode = kDefaultDb;
    FourCc passerId = kNoRoutine;
    FourCc teamId = kNoRoutine;
    // The two flags record which registrations succeeded, so that a shutdown unregisters only
    // those and a second shutdown unregisters nothing.
    bool passerRegistered = false;
    bool teamRegistered = false;
};
StatQueryState queries;

/// The tables of a scope in the order week, game, season, career.
using ScopeTables = std::array<FourCc, 4>;
// The places follow the order of StatListScope, because PlayerList casts the scope to an index
// into these arrays, into the column lists and into kScopeLetters. Reordering one alone would pair
// a scope with another scope's table.
constexpr ScopeTables kOffenceTables{"BOFF"_cc, "PGOF"_cc, "PSOF"_cc, "PCOF"_cc};
constexpr ScopeTables kBlockingTables{"BOLN"_cc, "PGOL"_cc, "PSOL"_cc, "PCOL"_cc};
constexpr ScopeTables kDefenceTables{"BDEF"_cc, "PGDE"_cc, "PSDE"_cc, "PCDE"_cc};
constexpr ScopeTables kKickingTables{"BKIC"_cc, "PGKI"_cc, "PSKI"_cc, "PCKI"_cc};
constexpr ScopeTables kReturnTables{"BKPR"_cc, "PGKP"_cc, "PSKP"_cc, "PCKP"_cc};
// A week has no games table, so PlayerList refuses a games list for that scope.
constexpr ScopeTables kGamesTables{FourCc::None, "PGNG"_cc, "PSNG"_cc, "PCNG"_cc};

/// How the derived columns of a category are worked out.
enum class Derived { None, Passing, Rushing, Receiving, Defensive, Kicking, Punting, Returns };

/// One category's list: its tables, its columns in each scope (codes as written, with "?" for the scope's letter)
/// and its worked-out columns. A scope without columns has no list.
struct CategoryList {
    ScopeTables tables;
    FourCc computed;  ///< the table that lends the worked-out columns their types
    // Columns in the order of StatListScope. The inputs of the derived columns must be among them,
    // since those are worked out from the working table's row alone: rushing needs its ?uya and
    // ?uat, and ?gmp as well for a season or a career.
    std::array<std::string_view, 4> columns;
    std::string_view computedColumns;
    // A row stays when at least one of these codes passes; an empty text keeps every row that the
    // other conditions let through.
    std::string_view rowFilter;  ///< codes of which one must not be 0, "?" the scope's letter
    bool joinsGames;             ///< a season or career list takes the games played too
    Derived derived;
};

// The entries stand in the order of the StatCategory numbers, since the category is the index. The
// empty fourth entry holds the place of number 3, which has no list; without it the later
// categories would each take their neighbour's list.
constexpr std::array<CategoryList, 10> kCategories{{
    {kOffenceTables,
     "PCCO"_cc,
     {"gacm gaat gaya gatd gain gasa galN gacc", "gacm gaat gaya gatd gain gasa galN",
      "sacm saat saya satd sain sgmp sgms sgdp sasa salN", "cacm caat caya catd cain cgmp cgms cgdp casa calN"},
     "pcpp pcpy pcpt pcpr",
     "?aat",
     true,
     Derived::Passing},
    {kOffenceTables,
     "PCCO"_cc,
     {"guya guat gutd gufu gulN gubt gu2y guyh gu2p", "guya guat gutd gufu gulN gubt gu2y guyh",
      "suya suat sgmp sgms sgdp sutd sufu sulN subt su2y suyh", "cuya cuat cgmp cgms cgdp cutd cufu culN"},
     "pcsc pcsg",
     "?uat",
     true,
     Derived::Rushing},
    {kOffenceTables,
     "PCCO"_cc,
     {"gcya gcca gcyc gctd gcdr gcrL gc2p", "gcya gcca gcyc gctd gcdr gcrL",
      "scya scca scyc sctd scdr scrL sgmp sgms sgdp", "ccya ccca ccyc cctd ccrL cgmp cgms cgdp"},
     "pcrc pcrg pcra",
     "?cca ?cdr",
     true,
     Derived::Receiving},
    {},
    {kBlockingTables, FourCc::None, {"gopa gosa", "gopa gosa", "sopa sosa", "copa cosa"}, "", "", false, Derived::None},
    {kDefenceTables,
     "PCCD"_cc,
     {"gsiy gsin gsit glft gdta gdtl glsk glff glfr glfy glbl glsa gslR gdpd",
      "gsiy gsin gsit glft gdta gdtl glsk glff glfr glfy glbl glsa gslR gdpd",
      "ssiy ssin ssit slft sdta sdtl slsk slff slfr slfy slbl slsa sslR sdpd",
      "csiy csin csit clft cdta clsk clff clfr clfy"},
     "pcia pcdt",
     "",
     false,
     Derived::Defensive},
    {kKickingTables,
     "PCCK"_cc,
     {"gkfL gkfm gkfa gkem gkea gkfb gkeb gktb gkma gkmc gkmd gkme gkaa gkac gkad gkae gknk",
      "gkfL gkfm gkfa gkem gkea gkfb gkeb gktb gkma gkmc gkmd gkme gkaa gkac gkad gkae gknk",
      "skfm skfa skem skea skfb skeb sktb skma skmc skmd skme skaa skac skad skae skfL sknk",
      "ckfm ckfa ckem ckea cktb ckma ckmc ckmd ckme ckaa ckac ckad ckae ckfL cknk"},
     "pcfp pcxp",
     "?kea ?kfa ?knk",
     false,
     Derived::Kicking},
    {kKickingTables,
     "PCCK"_cc,
     {"gpya gpat gpny gppt gpbl gplN gptb", "gpya gpat gpny gppt gpbl gplN gptb", "spya spat spny sppt spbl splN sptb",
      "cpya cpat cpny cppt cplN cptb"},
     "pcua pcun",
     "?pat",
     false,
     Derived::Punting},
    {kReturnTables,
     "PCCR"_cc,
     {"grky grka grpy grpa grkt grpt grpL grkL", "grky grka grpy grpa grkt grpt grpL grkL",
      "srky srka srpy srpa srkt srpt srpL srkL", "crky crka crpy crpa crkt crpt crpL crkL"},
     "pcka pcpa",
     "",
     false,
     Derived::Returns},
    {kGamesTables,
     FourCc::None,
     {"", "ggmS ggmP ggdp", "sgms sgmp sgdp", "cgms cgmp cgdp"},
     "",
     "",
     false,
     Derived::None},
}};

/// The letter of a scope's statistic codes.
constexpr std::array<char, 4> kScopeLetters{'g', 'g', 's', 'c'};

// Turns a written code into a field code, putting the scope's letter in place of a leading "?":
// "?uya" becomes "suya" for a season and "cuya" for a career. A code without the mark stays as
// written, and text that does not parse gives FourCc::None.
[[nodiscard]] FourCc Code(std::string_view text, char scope)
{
    std::string code(text);
    if (!code.empty() && code.front() == '?')
        code.front() = scope;
    return core::ParseFourCc(code).value_or(FourCc::None);
}

// Splits at single spaces and keeps the order: "?cca ?cdr" with the letter g gives gcca and gcdr.
// An empty list gives no codes, but two spaces in a row would add an entry made from empty text.
[[nodiscard]] std::vector<FourCc> Codes(std::string_view list, char scope)
{
    std::vector<FourCc> codes;
    while (!list.empty()) {
        const size_t end = list.find(' ');
        // For the last code there is no space, so end is npos and substr takes all that is left.
        codes.push_back(Code(list.substr(0, end), scope));
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
    }
    return codes;
}

/// a / b x 10, in tenths and cut toward zero; 0 when b is 0.
[[nodiscard]] int32_t Tenths(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    // The division is done in float so that the fraction survives until it is scaled: 95 over 20
    // is 4.75, then 47.5, and the cast leaves 47.
    return static_cast<int32_t>(static_cast<float>(a) / static_cast<float>(b) * static_cast<float>(kTenths));
}

/// a x 100 div b, in whole numbers; 0 when b is 0.
[[nodiscard]] int32_t Percent(int32_t a, int32_t b)
{
    // Multiplying first keeps the fraction from being lost in the whole-number division: 2 of 3 is
    // 200 / 3, so 66. The product is an int32_t, which bounds a to about 21 million.
    return b == 0 ? 0 : a * kPercent / b;
}

/// a / b x 100 in real numbers, cut toward zero; 0 when b is 0.
[[nodiscard]] int32_t RealPercent(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    // Here the quotient is rounded to float before it is scaled, so the result need not agree with
    // Percent for every pair. 5 of 8 gives 62.5, cut to 62.
    return static_cast<int32_t>(static_cast<float>(a) / static_cast<float>(b) * static_cast<float>(kPercent));
}

// Reads and writes a row by written codes, so that one formula serves the g, s and c columns
// alike. It holds a reference, so the row must outlive it, and a Set changes the caller's row
// directly.
struct RowAccess {
    DbValueList& row;
    char scope;
    [[nodiscard]] int32_t Get(std::string_view code) const { return row.Int(Code(code, scope)); }
    void Set(std::string_view code, int32_t value) { row.Set(Code(code, scope), value); }
};

// Rewrites the worked-out columns of one row from the figures in the same row, for the categories
// that need no registered routine. A zero divisor gives 0 through the helpers, so a player without
// attempts needs no case of his own.
void DerivedColumns(Derived derived, StatListScope scope, DbValueList& row)
{
    const char letter = kScopeLetters[static_cast<size_t>(scope)];
    RowAccess r{row, letter};
    const bool perGame = scope == StatListScope::Season || scope == StatListScope::Career;
    // Only the rushing and receiving cases use the games, and their season and career lists copy
    // ?gmp from the games table. Week and game lists have no such column, so it is not asked for
    // there.
    const int32_t games = perGame ? r.Get("?gmp") : 0;
    switch (derived) {
    case Derived::None:
    // Passing columns are filled by StatPasserRowCallback; FillDerived takes that path before it
    // could come here.
    case Derived::Passing:
        break;
    case Derived::Rushing:
        // For a season of 1200 yards from 250 attempts in 13 games, pcsc is 48 and pcsg is 923,
        // that is 4.8 and 92.3.
        r.Set("pcsc", Tenths(r.Get("?uya"), r.Get("?uat")));
        if (perGame)
            r.Set("pcsg", Tenths(r.Get("?uya"), games));
        break;
    case Derived::Receiving:
        r.Set("pcra", Tenths(r.Get("?cya"), r.Get("?cca")));
        r.Set("pcrc", Tenths(r.Get("?cyc"), r.Get("?cca")));
        if (perGame)
            r.Set("pcrg", Tenths(r.Get("?cya"), games));
        break;
    case Derived::Defensive:
        r.Set("pcia", Tenths(r.Get("?siy"), r.Get("?sin")));
        // A plain sum of two counts, not scaled to tenths like the average above it.
        r.Set("pcdt", r.Get("?sit") + r.Get("?lft"));
        break;
    case Derived::Kicking:
        // Both kicking figures are whole percentages: 17 of 20 gives 85.
        r.Set("pcfp", Percent(r.Get("?kfm"), r.Get("?kfa")));
        r.Set("pcxp", Percent(r.Get("?kem"), r.Get("?kea")));
        break;
    case Derived::Punting:
        r.Set("pcua", Tenths(r.Get("?pya"), r.Get("?pat")));
        r.Set("pcun", Tenths(r.Get("?pny"), r.Get("?pat")));
        break;
    case Derived::Returns:
        r.Set("pcka", Tenths(r.Get("?rky"), r.Get("?rka")));
        r.Set("pcpa", Tenths(r.Get("?rpy"), r.Get("?rpa")));
        break;
    }
}

// Week and Game share one mode because both kinds of table use the letter g and neither list works
// out a figure per game.
[[nodiscard]] PasserFigures FiguresOf(StatListScope scope)
{
    switch (scope) {
    case StatListScope::Career:
        return PasserFigures::Career;
    case StatListScope::Season:
        return PasserFigures::Season;
    default:
        return PasserFigures::Game;
    }
}

/// Works the derived columns out in every row of the table; the passer's through the registered routine.
DbResult FillDerived(const CategoryList& list, StatListScope scope, DbTableId table)
{
    // Such a list copies no worked-out columns, so there is nothing to rewrite.
    if (list.derived == Derived::None)
        return DbResult::Ok;
    DbValueList fields;
    // The value list takes its fields from the finished working table, so the row handed to the
    // routine holds both the copied figures and the columns to fill.
    DB_TRY(DbBuildValueList(table, fields));
    // If the routine could not be registered, passerId is kNoRoutine and this update fails, which
    // fails the passing list alone among the player lists. AllowNoRow lets an empty list through
    // as a success.
    if (list.derived == Derived::Passing)
        return AllowNoRow(
            DbUpdateByCallback(table, {}, queries.passerId, fields, static_cast<int32_t>(FiguresOf(scope))));
    return AllowNoRow(DbUpdateByCallback(table, {}, fields, [&](DbValueList& row) {
        DerivedColumns(list.derived, scope, row);
        return true;
    }));
}

// A season list reads only the season, a week list reads both, and game and career lists read
// neither.
struct ScopeFilter {
    int32_t season = 0;
    int32_t week = 0;
};

// Builds every player list in a fixed order: refuse what has no list, join the tables, gather the
// conditions, choose the columns, then fill, derive and open. An error from one of the last three
// steps is returned at once.
DbResult PlayerList(StatCategory category, StatListScope scope, const StatListRequest& request,
                    const ScopeFilter& filter, StatTeamFilter teams, StatListing& out)
{
    const auto index = static_cast<size_t>(category);
    // The cast turns a negative category into a very large index, so this one comparison catches
    // numbers below and above the table before it is read.
    if (index >= kCategories.size() || category == StatCategory::None)
        return kStatNoList;
    const CategoryList& list = kCategories[index];
    const auto scopeIndex = static_cast<size_t>(scope);
    const FourCc stats = list.tables[scopeIndex];
    if (stats == FourCc::None || list.columns[scopeIndex].empty())
        return kStatNoList;
    const char letter = kScopeLetters[scopeIndex];
    const bool perGame = scope == StatListScope::Season || scope == StatListScope::Career;

    DbTableList tables(stats);
    // The inner join supplies the player's team and lets the caller's condition name PLAY columns;
    // figures whose PGID has no PLAY row drop out of the list.
    tables.Join(kPlay, DbCol(kPlay, "PGID"_cc) == DbCol(stats, "PGID"_cc));
    // Nothing is copied from TEAM: the inner join alone does the filtering, since a player whose
    // TGID matches no TEAM row drops out.
    if (perGame && teams == StatTeamFilter::TeamPlayersOnly)
        tables.Join(kTeam, DbCol(kTeam, "TGID"_cc) == DbCol(kPlay, "TGID"_cc));
    const FourCc gamesTable = kGamesTables[scopeIndex];
    if (perGame && list.joinsGames) {
        DbCond on = DbCol(gamesTable, "PGID"_cc) == DbCol(kPlay, "PGID"_cc);
        // The season's games table has a row for each year of a player. Without the year in the
        // join, a player with three seasons there would come out three times, each time with other
        // games.
        if (scope == StatListScope::Season)
            on = on && DbCol(gamesTable, "SEYR"_cc) == filter.season;
        tables.Join(gamesTable, on);
    }
    // An outer join, because this table only lends its column types: a player without a row in it
    // must still be listed, and FillDerived writes the values afterwards.
    if (list.computed != FourCc::None)
        tables.LeftJoin(list.computed, DbCol(list.computed, "PGID"_cc) == DbCol(kPlay, "PGID"_cc));

    DbCond where = request.where;
    // Season tables keep several years, so the year has to be chosen; for a career or the current
    // game the caller's condition needs no such addition.
    if (scope == StatListScope::Season)
        where = where && DbCol(stats, "SEYR"_cc) == filter.season;
    if (scope == StatListScope::Week)
        where = where && DbCol(stats, "SEYR"_cc) == filter.season && DbCol(stats, "SEWN"_cc) == filter.week;
    const std::vector<FourCc> filterCodes = Codes(list.rowFilter, letter);
    // A career receiving line counts only with catches.
    const size_t filters =
        category == StatCategory::Receiving && scope == StatListScope::Career ? 1 : filterCodes.size();
    DbCond any;
    for (size_t i = 0; i < filters; ++i) {
        // Receiving asks for more than 0, so a negative count does not keep a row. The other
        // categories ask only for a value other than 0.
        const DbCond kept =
            category == StatCategory::Receiving ? DbCol(stats, filterCodes[i]) > 0 : DbCol(stats, filterCodes[i]) != 0;
        // The first test starts the chain instead of being joined to the empty condition, which
        // therefore never becomes one of the alternatives. A kicking list ends up with ?kea, ?kfa
        // or ?knk not 0.
        any = i == 0 ? kept : any || kept;
    }
    if (filters > 0)
        where = where && any;

    DbValueList fields;
    // Both columns hold the same number because of the join on PGID; the choice only decides which
    // table the field is copied from.
    const FourCc idTable = list.derived == Derived::None ? stats : kPlay;
    fields.Add({idTable, "PGID"_cc});
    fields.Add({kPlay, "TGID"_cc});
    for (const FourCc code : Codes(list.columns[scopeIndex], letter)) {
        // The second letter tells the source table in a mixed list: sgmp, sgms and sgdp come from
        // PSNG, while suya comes from PSOF. In week and game lists the first g is the scope's
        // letter and no games table is joined, so the test is not made.
        const bool games = perGame && list.joinsGames && ToString(code).substr(1, 1) == "g";
        fields.Add({games ? gamesTable : stats, code});
    }
    for (const FourCc code : Codes(list.computedColumns, letter))
        fields.Add({list.computed, code});

    // The order matters: the derived columns can only be worked out once the rows are copied, and
    // they must be final before the rows are opened, because the caller may sort by one of them,
    // such as pcpr.
    DB_TRY(out.Fill(tables, where, fields));
    DB_TRY(FillDerived(list, scope, out.Table()));
    return out.Open(request.sort, request.direction);
}

// These columns are also the inputs of TeamStatRowCallback, so a code it reads must not be taken
// out. Upper and lower case count: tsPi and tspi are two columns.
constexpr std::string_view kTeamSeasonColumns =
    "ts1d ts2a ts2c ts3c ts3d ts4d ts4c tsDi tsdp tsdf tsdr tsdt tsdy tsfr tsfl tsga tsop tsof tsoz tsot tsor tsoy "
    "tspd tsPi tspi tsPt tspe tsPy tsrt tssk tssa tsty tsta tsTy tspc tsdd tsra tspa";
// TSWI, TSLO and TSTI add up to the games played in the row routine, and TSPF and TSPA are divided
// by that sum.
constexpr std::string_view kTeamSeasonTeamColumns = "CGID DGID TSWI TSLO TSTI TSPF TSPA";
constexpr std::string_view kTeamSeasonComputed = "TCpa TCra TCrz TCdz TCt2 TCtd TCfd TCpg TCpo TCto TCya TCpp TTtd";
constexpr std::string_view kTeamGameColumns =
    "ts1p ts1l ts1r ts1d ts1y ts2p ts2r ts2a ts2c t31y t33y t34y ts3c t31c t33c t34c ts3p ts3r ts3d ts4d ts4c ts4p "
    "ts4r tsbz tsDi tsdf tsdr tsdt tsfr tsfu tsfl tsga tskr tsop tsof tsoz tsot tsor tsoy tspa tspc tspd tsPi tspi "
    "tsPt tspe tsPy tspo tsps tspt tspr tspu tsPd tsqh tsqk tsra tsrt tssk tsst tsty tssf tsta tsTy";
constexpr std::string_view kTeamGameComputed = "TCtp TCaf TCsf TCdz TCpp TCpa TCra TCrz TCt2 TCtd TCfd TCto TTtd";

// Chooses the table that the joins start from, which decides the teams that can appear. TCAL comes
// in by an outer join either way, as it only lends the worked-out columns.
DbTableList TeamListSource(FourCc stats, TeamStatRows rows)
{
    if (rows == TeamStatRows::EveryTeam) {
        // Starting from the teams, one without a row of figures comes through the outer join with zeros.
        DbTableList tables(kTeam);
        tables.LeftJoin(stats, DbCol(stats, "TGID"_cc) == DbCol(kTeam, "TGID"_cc));
        // The join goes through TEAM, not through the figures, because a team without figures has
        // no TGID on that side to match.
        tables.LeftJoin("TCAL"_cc, DbCol("TCAL"_cc, "TGID"_cc) == DbCol(kTeam, "TGID"_cc));
        return tables;
    }
    // Starting from the figures, a team without a row of them is not listed.
    DbTableList tables(stats);
    tables.Join(kTeam, DbCol(kTeam, "TGID"_cc) == DbCol(stats, "TGID"_cc));
    tables.LeftJoin("TCAL"_cc, DbCol("TCAL"_cc, "TGID"_cc) == DbCol(stats, "TGID"_cc));
    return tables;
}

// The season and the game list share this builder and differ in their tables, columns and routine
// mode. No season is added to the caller's condition: TSSE is read as one set of totals, which
// StatNewSeason empties.
DbResult TeamList(FourCc stats, std::string_view columns, std::string_view teamColumns, std::string_view computed,
                  bool season, TeamStatRows rows, const StatListRequest& request, StatListing& out)
{
    const DbTableList tables = TeamListSource(stats, rows);
    DbValueList fields;
    // The team number is read from TEAM because the figures may be missing for a team in an
    // EveryTeam list.
    fields.Add({kTeam, "TGID"_cc});
    // Team codes carry no "?", so the blank given as the scope's letter is never put into one.
    for (const FourCc code : Codes(teamColumns, ' '))
        fields.Add({kTeam, code});
    for (const FourCc code : Codes(columns, ' '))
        fields.Add({stats, code});
    for (const FourCc code : Codes(computed, ' '))
        fields.Add({"TCAL"_cc, code});
    DB_TRY(out.Fill(tables, request.where, fields));
    DbValueList row;
    DB_TRY(DbBuildValueList(out.Table(), row));
    const TeamFigures figures = season ? TeamFigures::Season : TeamFigures::Game;
    // The mode tells the routine which columns the row has. Without a registered routine this
    // update fails, and the team list with it; a list without rows passes.
    DB_TRY(AllowNoRow(DbUpdateByCallback(out.Table(), {}, queries.teamId, row, static_cast<int32_t>(figures))));
    return out.Open(request.sort, request.direction);
}

}  // namespace

DbResult StatListing::Fill(const DbTableList& source, const DbCond& where, const DbValueList& fields)
{
    // The cursor is closed before its table is replaced, so a listing can be filled again without
    // leaving an open scan over a dropped table.
    rows_.Close();
    table_ = WorkingTable();
    // After a shutdown the database code is kNoStatDb, so the filling fails here and the error
    // reaches the caller through the builder.
    return table_.FillIn(queries.statDbCode, source, where, fields);
}

DbResult StatListing::Open(DbField sort, DbDirection direction)
{
    // Only the code of the sort field is used, so a caller may name a source table in it without
    // effect. A column that this list did not copy is refused before a scan is opened.
    if (!DbFieldExists(table_.Id(), sort.code))
        return DbResult::NoSuchField;
    rows_ = DbScan(table_.Id(), {}, {{sort.code, direction}});
    // A scan that could not be opened is reported now, not at the caller's first step through the
    // rows.
    return rows_.Result();
}

DbResult StatQueryWeek(StatCategory category, const StatListRequest& request, int32_t season, int32_t week,
                       StatListing& out)
{
    // The table of categories would refuse this too, as it has neither a games table nor columns
    // for a week.
    if (category == StatCategory::Games)
        return kStatNoList;
    return PlayerList(category, StatListScope::Week, request, {season, week}, StatTeamFilter::AnyPlayer, out);
}

DbResult StatQueryGame(StatCategory category, const StatListRequest& request, StatListing& out)
{
    // No season or week is passed, because the condition for this scope uses neither.
    return PlayerList(category, StatListScope::Game, request, {}, StatTeamFilter::AnyPlayer, out);
}

DbResult StatQuerySeason(StatCategory category, const StatListRequest& request, int32_t season, StatTeamFilter filter,
                         StatListing& out)
{
    return PlayerList(category, StatListScope::Season, request, {season}, filter, out);
}

DbResult StatQueryCareer(StatCategory category, const StatListRequest& request, StatTeamFilter filter, StatListing& out)
{
    return PlayerList(category, StatListScope::Career, request, {}, filter, out);
}

DbResult StatQuery(StatListScope scope, StatCategory category, const StatListRequest& request, StatQueryPeriod period,
                   StatTeamFilter filter, StatListing& out)
{
    // The team filter reaches only the season and career builders; a week or game list takes any
    // player whatever the caller asked.
    switch (scope) {
    case StatListScope::Week:
        return StatQueryWeek(category, request, period.season, period.week, out);
    case StatListScope::Game:
        return StatQueryGame(category, request, out);
    case StatListScope::Season:
        return StatQuerySeason(category, request, period.season, filter, out);
    case StatListScope::Career:
        return StatQueryCareer(category, request, filter, out);
    }
    // Reached only when the scope holds a number outside the four named values.
    return DbResult::BadArgument;
}

DbResult TeamStatQuerySeason(const StatListRequest& request, StatListing& out, TeamStatRows rows)
{
    return TeamList("TSSE"_cc, kTeamSeasonColumns, kTeamSeasonTeamColumns, kTeamSeasonComputed, true, rows, request,
                    out);
}

DbResult TeamStatQueryGame(const StatListRequest& request, StatListing& out)
{
    // Only teams with a row in TSGA are listed, and no TEAM columns beyond TGID are copied, as the
    // game figures need no count of games.
    return TeamList("TSGA"_cc, kTeamGameColumns, "", kTeamGameComputed, false, TeamStatRows::WithFigures, request, out);
}

void StatQueryStart()
{
    // Starting twice is allowed: the earlier registrations are undone first. The shutdown also
    // clears the database code, so the code must be set after it and not before.
    StatQueryShutdown();
    queries.statDbCode = kDefaultDb;
    // A failed registration is not returned. It leaves the id at kNoRoutine, so lists that do not
    // need the routine still work.
    queries.passerRegistered = DbRegisterUpdateCallback(StatPasserRowCallback, kPasserRoutine) == DbResult::Ok;
    queries.passerId = queries.passerRegistered ? kPasserRoutine : kNoRoutine;
    queries.teamRegistered = DbRegisterUpdateCallback(TeamStatRowCallback, kTeamRoutine) == DbResult::Ok;
    queries.teamId = queries.teamRegistered ? kTeamRoutine : kNoRoutine;
}

void StatQueryShutdown()
{
    // An engine started afresh since has forgotten the routines already.
    if (std::exchange(queries.passerRegistered, false))
        static_cast<void>(DbUnregisterUpdateCallback(kPasserRoutine));
    if (std::exchange(queries.teamRegistered, false))
        static_cast<void>(DbUnregisterUpdateCallback(kTeamRoutine));
    // The ids go back to the unregistered one together with the flags, so no later update can name
    // a routine that has been taken away.
    queries.passerId = kNoRoutine;
    queries.teamId = kNoRoutine;
    queries.statDbCode = kNoStatDb;
}

// Works out one passer's row for FillDerived. The mode chooses the letter of the codes read and
// decides whether the figure per game is written.
bool StatPasserRowCallback(DbValueList* row, int32_t mode)
{
    if (row == nullptr)
        return false;
    const auto figures = static_cast<PasserFigures>(mode);
    // A mode outside the three reads the g columns, and gets the rating but none of the other
    // figures.
    const char scope = figures == PasserFigures::Career ? 'c' : figures == PasserFigures::Season ? 's' : 'g';
    RowAccess r{*row, scope};
    const int32_t attempts = r.Get("?aat");
    const int32_t yards = r.Get("?aya");
    const int32_t completions = r.Get("?acm");
    const float rating = StatPasserRating(attempts, yards, completions, r.Get("?atd"), r.Get("?ain"));
    // The rating is stored in tenths and cut, not rounded: 98.76 becomes 987.
    r.Set("pcpr", static_cast<int32_t>(rating * static_cast<float>(kTenths)));
    if (figures != PasserFigures::Career && figures != PasserFigures::Season && figures != PasserFigures::Game)
        return true;
    // Only season and career rows carry ?gmp, so a single game's row is not asked for it.
    if (figures != PasserFigures::Game)
        r.Set("pcpy", Tenths(yards, r.Get("?gmp")));
    // With 18 completions in 27 attempts for 250 yards, pcpp is 66 and pcpt is 92, that is 9.2
    // yards an attempt.
    r.Set("pcpp", Percent(completions, attempts));
    r.Set("pcpt", Tenths(yards, attempts));
    return true;
}

// Works out one team's row for TeamList. Season and game rows hold different columns, so each
// branch fills its own and the shared figures follow for both.
bool TeamStatRowCallback(DbValueList* values, int32_t mode)
{
    const auto figures = static_cast<TeamFigures>(mode);
    // The mode is checked before a column is touched, so a refused row stays as it was.
    if (values == nullptr || (figures != TeamFigures::Season && figures != TeamFigures::Game))
        return false;
    const bool season = figures == TeamFigures::Season;
    DbValueList& row = *values;
    const auto get = [&](std::string_view code) { return row.Int(Code(code, ' ')); };
    const auto set = [&](std::string_view code, int32_t value) { row.Set(Code(code, ' '), value); };
    if (season) {
        // A record of 5, 3 and 0 makes 8 games; a TSPF of 180 then gives a TCpg of 225, that is
        // 22.5 a game.
        const int32_t games = get("TSWI") + get("TSLO") + get("TSTI");
        if (games == 0) {
            // A team that has not played gets zeros without going through the formulas. TCpp is
            // passed over and keeps the value that the row was filled with.
            for (const FourCc code : Codes(kTeamSeasonComputed, ' '))
                if (code != "TCpp"_cc)
                    row.Set(code, 0);
            return true;
        }
        set("TCpa", Tenths(get("tsop"), get("tspa")));
        set("TCpg", Tenths(get("TSPF"), games));
        set("TCpo", Tenths(get("TSPA"), games));
        set("TCya", get("tsdp") + get("tsdy"));
        set("TTtd", get("tsPt") + get("tsrt") + get("tsdd"));
    } else {
        set("TCtp", get("tspa") + get("tsra"));
        set("TCaf", Tenths(get("ts1y"), get("ts1l")));
        set("TCsf", Tenths(get("tssf"), get("tsps")));
        // One game's yards are counted per completion, a season's per attempt.
        set("TCpa", Tenths(get("tsop"), get("tspc")));
    }
    set("TCra", Tenths(get("tsor"), get("tsra")));
    set("TCrz", RealPercent(get("tsot") + get("tsof"), get("tsoz")));
    // With 12 tsdt, 6 tsdf and 24 tsdr, TCdz is 18 of 24, so 75.
    if (season)
        set("TCdz", RealPercent(get("tsdt") + get("tsdf"), get("tsdr")));
    set("TCt2", Percent(get("ts2c"), get("ts2a")));
    set("TCtd", Percent(get("ts3c"), get("ts3d")));
    set("TCfd", Percent(get("ts4c"), get("ts4d")));
    set("TCto", get("tsta") - get("tsga"));
    set("TCpp", Percent(get("tspc"), get("tspa")));
    return true;
}

}  // namespace franchise
