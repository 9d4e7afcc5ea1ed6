/*
 * Keeps one CHCA row per skivor and season, and answers questions about careers by reading those
 * rows into records and walking or adding them up. Most queries go through Seasons, which fetches
 * by way of FranCareerFetchRecord; the order it is asked for decides whether the oldest or the
 * newest season comes first. Writes report to the ranking, because a whole-career sum may be taken
 * from it and not from the rows. FranCareerNewSeason has to make a season's row before
 * FranCareerWriteSeason can fill it. The last functions read a separate table, CHHR, whose entries
 * are reached by key or by type and id.
 */
#include "franchise/data/skivors/career_history.h"

#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/calendar.h"

#include <algorithm>
#include <optional>

namespace franchise {
namespace {

// Years are stored as their distance from this one, so 2004 is 104 in CCYR. Records and parameters
// hold the full year, and each query or fetch converts.
constexpr int32_t kYearBase = 1900;
/// A stint's titles come within this many years of each other for it to count as a run.
constexpr int32_t kRepeatSpan = 4;

// The counters have to be the first fields of the list, because TakeCounters reads them by place;
// other columns are added after them.
DbValueList CounterFields()
{
    DbValueList fields;
    fields.Add(kCareerCounterFields);
    return fields;
}

constexpr bool CounterCodesDistinct()
{
    for (size_t i = 0; i < kCareerCounterCount; ++i)
        for (size_t j = i + 1; j < kCareerCounterCount; ++j)
            if (kCareerCounterFields[i] == kCareerCounterFields[j])
                return false;
    return true;
}
// Each counter is then the first entry of its code, where CounterFields put it.
static_assert(CounterCodesDistinct());

/// The counters of a list that CounterFields began, read by their places.
void TakeCounters(const DbValueList& fields, SkivorCareerRecord& record)
{
    for (size_t i = 0; i < kCareerCounterCount; ++i)
        record.counters[i] = fields[i].Int();
}

/// The fields of a season row as a fetch reads them: the counters, then these, in this order.
constexpr std::array<FourCc, 4> kSeasonFields{"CCID"_cc, "CCYR"_cc, "TGID"_cc, "BLIN"_cc};
// Places in the fetch list, which go on from the last counter: Year is kCareerCounterCount + 1,
// Team one more. A field added to kSeasonFields needs its name at the same place here, or the
// fetch reads a neighbour's value.
enum class SeasonField : size_t { Skivor = kCareerCounterCount, Year, Team, Lineage };

/// What the career history keeps between calls: the list that season rows are read into, made once, since a ranking
/// reads every season of every career.
struct CareerHistoryState {
    std::optional<DbValueList> seasonFields;
};
// Each fetch overwrites the same list, so a record has to take its values out before the next
// fetch.
CareerHistoryState history;

DbCond SeasonsOf(SkivorId skivor, YearRange years)
{
    return DbCol("CCID"_cc) == skivor && DbBetween(DbCol("CCYR"_cc), years.first - kYearBase, years.last - kYearBase);
}

/// The skivor's seasons in the range, in the order asked for.
std::vector<SkivorCareerRecord> Seasons(SkivorId skivor, YearRange years, DbDirection order)
{
    std::vector<SkivorCareerRecord> seasons;
    DbScan rows(DbTableList("CHCA"_cc), SeasonsOf(skivor, years), {{"CCYR"_cc, order}});
    while (rows.Next()) {
        SkivorCareerRecord& record = seasons.emplace_back();
        if (FranCareerFetchRecord(rows, record) != DbResult::Ok) {
            // The record was added before it was read, so a failed one is taken off again. The
            // caller gets the seasons read up to then and no sign of the failure.
            seasons.pop_back();
            break;
        }
    }
    return seasons;
}

int32_t CountSeasons(SkivorId skivor, YearRange years, bool winning)
{
    int32_t count = 0;
    for (const SkivorCareerRecord& season : Seasons(skivor, years, DbDirection::Ascending)) {
        const int32_t wins = season[CareerCount::Wins];
        const int32_t losses = season[CareerCount::Losses];
        // A level season, such as 8 wins and 8 losses, counts neither as winning nor as losing.
        count += winning ? wins > losses : wins < losses;
    }
    return count;
}

std::vector<int32_t> YearsWith(SkivorId skivor, CareerCount first, CareerCount second)
{
    std::vector<int32_t> years;
    for (const SkivorCareerRecord& season : Seasons(skivor, {}, DbDirection::Ascending)) {
        if (season[first] > 0 || season[second] > 0)
            years.push_back(season.year);
    }
    return years;
}

// Stands in for the first and last year of a skivor who has no season rows: the current season's
// year if his team is of a league type, otherwise 0.
int32_t YearWithoutPast(SkivorId skivor)
{
    // The season's year: the franchise year is named for the season that it starts with.
    const int32_t season = GetSeasonYearIndex();
    const int32_t year = season == kUnknownSeasonIndex ? kFirstSeasonYear : kFirstSeasonYear + season;
    return TeamIsLeagueType(FranSkivorTeam(skivor)) ? year : 0;
}

}  // namespace

// The skivor, year and team stay those of the left side, so a sum has to be given its own.
SkivorCareerRecord& SkivorCareerRecord::operator+=(const SkivorCareerRecord& other)
{
    for (size_t i = 0; i < kCareerCounterCount; ++i)
        counters[i] += other.counters[i];
    lineage += other.lineage;
    return *this;
}

DbResult FranCareerReadSeason(SkivorId skivor, int32_t year, SkivorCareerRecord& record)
{
    DbValueList fields = CounterFields();
    fields.Add("TGID"_cc);
    // Returns early on a failure and leaves the caller's record as it was. The lineage is not
    // among the fields read, so it keeps its old value even on success.
    DB_TRY(DbSelectFirst(DbTableList("CHCA"_cc), DbCol("CCID"_cc) == skivor && DbCol("CCYR"_cc) == year - kYearBase,
                         fields));
    record.skivor = skivor;
    record.year = year;
    record.team = fields.Int("TGID"_cc);
    TakeCounters(fields, record);
    return DbResult::Ok;
}

DbResult FranCareerWriteSeason(const SkivorCareerRecord& record)
{
    DbValueList fields{{"TGID"_cc, record.team}};
    for (size_t i = 0; i < kCareerCounterCount; ++i)
        fields.Add(kCareerCounterFields[i], record.counters[i]);
    // FranCareerRecordSum may answer from the held ranking, so a change to the rows has to be
    // reported here. The update reaches an existing row only and does not write the lineage.
    FranSkivorRankingStale();
    return DbUpdateFirst(DbTableList("CHCA"_cc),
                         DbCol("CCID"_cc) == record.skivor && DbCol("CCYR"_cc) == record.year - kYearBase, fields);
}

DbResult FranCareerNewSeason(SkivorId skivor, TeamId team, int32_t year)
{
    // One row for each season: a second would be counted twice in every sum.
    if (DbExists("select * from CHCA where CCID = ? and CCYR = ?"_q, skivor, year - kYearBase))
        return DbResult::Ok;
    FranSkivorRankingStale();
    // Reached only when the season has no row yet; for one that exists the call gives Ok and
    // leaves its team unchanged. No counter is given a value here.
    return DbInsertRow("CHCA"_cc, {{"CCID"_cc, skivor}, {"CCYR"_cc, year - kYearBase}, {"TGID"_cc, team}});
}

// The scan must stand on a CHCA row, as it does after a successful Next.
DbResult FranCareerFetchRecord(const DbScan& seasons, SkivorCareerRecord& record)
{
    if (!history.seasonFields) {
        history.seasonFields = CounterFields();
        history.seasonFields->Add(kSeasonFields);
    }
    DbValueList& fields = *history.seasonFields;
    const DbResult result = seasons.Read(fields);
    // Clears whatever the caller passed in, so a failed read leaves an empty record and not a
    // half-old one.
    record = {};
    if (result != DbResult::Ok)
        return result;
    const auto at = [&](SeasonField field) { return fields[static_cast<size_t>(field)].Int(); };
    record.skivor = at(SeasonField::Skivor);
    record.year = at(SeasonField::Year) + kYearBase;
    record.team = at(SeasonField::Team);
    record.lineage = at(SeasonField::Lineage);
    TakeCounters(fields, record);
    return DbResult::Ok;
}

std::vector<SkivorCareerRecord> FranCareerSeasons(SkivorId skivor, YearRange years)
{
    return Seasons(skivor, years, DbDirection::Ascending);
}

int32_t FranCareerSum(SkivorId skivor, CareerCount count, YearRange years)
{
    return FranCareerRecordSum(skivor, years)[count];
}

SkivorCareerRecord FranCareerRecordSum(SkivorId skivor, YearRange years)
{
    SkivorCareerRecord sum;
    // The held ranking is asked only for the default range, which stands for the whole career; a
    // narrower range is always added up from the rows. When the ranking has no record to give, the
    // sum is emptied and built from the rows as well.
    if (FranSkivorRankingHeld() && years == YearRange{}) {
        if (FranSkivorRankRecord(skivor, sum) == DbResult::Ok)
            return sum;
        sum = {};
    }
    sum.skivor = skivor;
    // The team he is with now, not one taken from the seasons added up.
    sum.team = FranSkivorTeam(skivor);
    for (const SkivorCareerRecord& season : Seasons(skivor, years, DbDirection::Ascending))
        sum += season;
    return sum;
}

int32_t FranCareerWinningSeasons(SkivorId skivor, YearRange years)
{
    return CountSeasons(skivor, years, true);
}

int32_t FranCareerLosingSeasons(SkivorId skivor, YearRange years)
{
    return CountSeasons(skivor, years, false);
}

std::vector<int32_t> FranCareerAwardYears(SkivorId skivor, YearRange years)
{
    std::vector<int32_t> found;
    for (const SkivorCareerRecord& season : Seasons(skivor, years, DbDirection::Descending)) {
        if (season[CareerCount::Awards] > 0)
            found.push_back(season.year);
    }
    return found;
}

// A season with TopUnit above 0 is listed both here and by FranCareerYearsTd; the second counter
// is what sets the two lists apart.
std::vector<int32_t> FranCareerYearsTo(SkivorId skivor)
{
    return YearsWith(skivor, CareerCount::TopUnit, CareerCount::TopPassOffence);
}

std::vector<int32_t> FranCareerYearsTd(SkivorId skivor)
{
    return YearsWith(skivor, CareerCount::TopUnit, CareerCount::TopPassDefence);
}

int32_t FranCareerFirstYear(SkivorId skivor)
{
    const std::vector<SkivorCareerRecord> seasons = Seasons(skivor, {}, DbDirection::Ascending);
    return seasons.empty() ? YearWithoutPast(skivor) : seasons.front().year;
}

int32_t FranCareerLastYear(SkivorId skivor)
{
    // Read in falling order, so the front is the latest season.
    const std::vector<SkivorCareerRecord> seasons = Seasons(skivor, {}, DbDirection::Descending);
    return seasons.empty() ? YearWithoutPast(skivor) : seasons.front().year;
}

int32_t FranCareerFirstYearWithTeam(SkivorId skivor, TeamId team)
{
    for (const SkivorCareerRecord& season : Seasons(skivor, {}, DbDirection::Ascending)) {
        if (season.team == team)
            return season.year;
    }
    return 0;
}

int32_t FranCareerLastYearWithTeam(SkivorId skivor, TeamId team)
{
    for (const SkivorCareerRecord& season : Seasons(skivor, {}, DbDirection::Descending)) {
        if (season.team == team)
            return season.year;
    }
    return 0;
}

// One entry for each season, newest first, with repeats. Team 3 in 2001, 7 in 2002 and 3 in 2003
// give 3, 7, 3, which FranCareerTeams shortens to 3, 7.
std::vector<TeamId> FranCareerTeamsByYear(SkivorId skivor, YearRange years)
{
    std::vector<TeamId> teams;
    for (const SkivorCareerRecord& season : Seasons(skivor, years, DbDirection::Descending))
        teams.push_back(season.team);
    return teams;
}

std::vector<TeamId> FranCareerTeams(SkivorId skivor, YearRange years)
{
    std::vector<TeamId> teams;
    for (const TeamId team : FranCareerTeamsByYear(skivor, years)) {
        if (std::ranges::find(teams, team) == teams.end())
            teams.push_back(team);
    }
    return teams;
}

// Compares each title with the one before it, not with the first: titles in 2001, 2005 and 2009
// are 4 years apart each time and give 2001 to 2009. A single title gives nothing, since only a
// second one can set the last year.
std::optional<YearRange> FranCareerRepeatTitle(SkivorId skivor, TeamId team)
{
    std::optional<int32_t> first;
    std::optional<int32_t> previous;
    std::optional<int32_t> last;
    for (const SkivorCareerRecord& season : Seasons(skivor, {}, DbDirection::Ascending)) {
        if (season.team != team || season[CareerCount::ChampionshipWins] <= 0)
            continue;
        if (!first)
            first = season.year;
        else if (season.year - *previous <= kRepeatSpan)
            last = season.year;
        previous = season.year;
    }
    if (!last)
        return std::nullopt;
    return YearRange{*first, *last};
}

// Splits the career wherever the team changes and compares the stints by their title points. A
// return to a former team is a new stint: team 3 in 2001 and 2002, 7 in 2003 and 3 in 2004 make
// three.
std::optional<CareerStint> FranCareerBestStint(SkivorId skivor)
{
    const std::vector<SkivorCareerRecord> seasons = Seasons(skivor, {}, DbDirection::Ascending);
    std::optional<CareerStint> best;
    int32_t bestPoints = 0;
    for (size_t start = 0; start < seasons.size();) {
        size_t end = start;
        while (end + 1 < seasons.size() && seasons[end + 1].team == seasons[start].team)
            ++end;
        const CareerStint stint{seasons[start].team, {seasons[start].year, seasons[end].year}};
        const int32_t points = FranSkivorGroupPoints(RankColumn::Titles, FranCareerRecordSum(skivor, stint.years));
        // The first stint is taken whatever its points. On equal points the later stint replaces
        // the earlier one.
        if (!best || points >= bestPoints) {
            best = stint;
            bestPoints = points;
        }
        start = end + 1;
    }
    return best;
}

namespace {

// Steps through the entries of the same type in key order and wraps at both ends. It takes a key
// but gives the neighbour's id; FranHistoryKeyOf turns that into a key again.
std::optional<int32_t> HistoryNeighbour(int32_t key, int32_t step)
{
    const std::optional<HistoryEntry> entry = FranHistoryEntry(key);
    if (!entry)
        return std::nullopt;
    std::vector<std::pair<int32_t, int32_t>> entries;  // key and id, in the table's order
    int32_t otherKey = 0;
    int32_t id = 0;
    DbScan rows("select HRPK into ?, HRID into ? from CHHR where HRTD = ? order by HRPK"_q, &otherKey, &id,
                entry->type);
    while (rows.Next())
        entries.emplace_back(otherKey, id);
    const auto here = std::ranges::find(entries, key, &std::pair<int32_t, int32_t>::first);
    // Also catches an empty list, which would make the count below 0 and the remainder undefined.
    if (here == entries.end())
        return std::nullopt;
    const auto count = static_cast<int32_t>(entries.size());
    // The remainder of a negative number is negative in C++, so the count is added before the
    // second one: from place 0 of 3, a step of -1 gives (-1 + 3) % 3 = 2. A lone entry is its own
    // neighbour.
    const int32_t at = ((static_cast<int32_t>(here - entries.begin()) + step) % count + count) % count;
    return entries[static_cast<size_t>(at)].second;
}

}  // namespace

std::optional<HistoryEntry> FranHistoryEntry(int32_t key)
{
    HistoryEntry entry;
    // A failed query and a key without an entry both come back as nothing.
    if (DbExec("select HRPK into ?, HRTD into ?, HRID into ?, HRNM into ?, HRML into ?, HRTX into ? from CHHR where "
               "HRPK = ?"_q,
               &entry.key, &entry.type, &entry.id, &entry.name, &entry.mail, &entry.text, key) != DbResult::Ok)
        return std::nullopt;
    return entry;
}

int32_t FranHistoryCount(int32_t type)
{
    return DbCount("select * from CHHR where HRTD = ?"_q, type);
}

std::optional<int32_t> FranHistoryKeyOf(int32_t type, int32_t id)
{
    int32_t key = 0;
    if (DbExec("select HRPK into ? from CHHR where HRTD = ? and HRID = ?"_q, &key, type, id) != DbResult::Ok)
        return std::nullopt;
    return key;
}

std::optional<int32_t> FranHistoryNextOfType(int32_t key)
{
    return HistoryNeighbour(key, 1);
}

std::optional<int32_t> FranHistoryPrevOfType(int32_t key)
{
    return HistoryNeighbour(key, -1);
}

}  // namespace franchise
