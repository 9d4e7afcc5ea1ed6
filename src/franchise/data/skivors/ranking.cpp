#include "franchise/data/skivors/ranking.h"

#include "franchise/data/people_queries.h"
#include "tdb/tables.h"

#include <algorithm>
#include <limits>

namespace franchise {
namespace {

constexpr FourCc kRankTable = "CHCT"_cc;
/// What a ranking is built from: the seasons of the careers, the skivors (who leads a team, and which of them is the
/// user's) and the lineage of those who came up under a head skivor.
constexpr std::array<FourCc, 3> kSourceTables{"CHCA"_cc, "SKVR"_cc, "CHLI"_cc};
using SourceStamps = std::array<tdb::DbTableStamp, kSourceTables.size()>;
constexpr std::array<FourCc, kRankColumnCount> kPointFields{"CTLP"_cc, "CTSP"_cc, "CTOP"_cc, "CTCP"_cc, "CTNP"_cc};
/// The career totals in the ranking table, in the order of kCareerCounterFields.
constexpr std::array<FourCc, kCareerCounterCount> kTotalFields{
    "CTWN"_cc, "CTLO"_cc, "CTLT"_cc, "CTRW"_cc, "CTRL"_cc, "CTRT"_cc, "CTPW"_cc, "CTQQ"_cc, "CTBW"_cc,
    "CTBL"_cc, "CTNW"_cc, "CTNL"_cc, "CTAW"_cc, "CTAL"_cc, "CTFW"_cc, "CTFL"_cc, "CT2W"_cc, "CT2L"_cc,
    "CTP1"_cc, "CTCY"_cc, "CTP3"_cc, "CTD3"_cc, "CTT3"_cc, "CT3D"_cc, "CTZZ"_cc, "CTMV"_cc};
constexpr std::array<FourCc, kRankColumnCount> kMaximumFields{"CMLP"_cc, "CMRP"_cc, "CMPP"_cc, "CMHP"_cc, "CMML"_cc};

constexpr int32_t kUserBonus = -1;
constexpr int32_t kPupilBonusForUser = 333;
constexpr float kPupilShare = 0.15F;
/// A ranked record carries its lineage as this multiple of the lineage points, so that the share gives them back.
constexpr int32_t kLineageInRecord = 6;

/// Skivors whose standing the ranking corrects by a fixed amount.
struct RankAdjustment {
    SkivorId skivor;
    int32_t points;
};
constexpr RankAdjustment kRankAdjustments[] = {{679, -340}, {678, 380}};

/// One source of points: a counter of the record, the lineage, or the points of those who came up under him.
struct Component {
    enum class Source { Counter, Lineage, Pupils };
    Source source;
    CareerCount counter;
    float multiplier;
};
constexpr std::array<Component, 13> kComponents{{
    {Component::Source::Counter, CareerCount::RegularWins, 10},
    {Component::Source::Counter, CareerCount::RegularLosses, -5},
    {Component::Source::Counter, CareerCount::RegularTies, 0},
    {Component::Source::Counter, CareerCount::PlayoffWins, 100},
    {Component::Source::Counter, CareerCount::PlayoffLosses, 0},
    {Component::Source::Counter, CareerCount::ChampionshipWins, 500},
    {Component::Source::Counter, CareerCount::ChampionshipLosses, 200},
    {Component::Source::Counter, CareerCount::OldTitleWins, 400},
    {Component::Source::Counter, CareerCount::OldTitleLosses, 150},
    {Component::Source::Counter, CareerCount::RivalTitleWins, 400},
    {Component::Source::Counter, CareerCount::RivalTitleLosses, 150},
    {Component::Source::Lineage, CareerCount::Wins, 1},
    {Component::Source::Pupils, CareerCount::Wins, kPupilShare},
}};

/// The components of each group, by RankColumn; Total has none.
const std::array<std::vector<int32_t>, kRankColumnCount> kGroupComponents{{
    {},
    {0, 1, 2},
    {3, 4},
    {9, 10, 7, 8, 5, 6},
    {11, 12},
}};

int32_t ComponentPoints(int32_t number, const SkivorCareerRecord& record)
{
    const Component& component = kComponents[static_cast<size_t>(number)];
    uint32_t value = 0;
    switch (component.source) {
    case Component::Source::Counter:
        value = static_cast<uint32_t>(record[component.counter]);
        break;
    case Component::Source::Lineage:
        value = static_cast<uint32_t>(record.lineage);
        break;
    case Component::Source::Pupils:
        value = static_cast<uint32_t>(std::max(record.pupilsPoints, 0));
        break;
    }
    return core::TruncateTo<int32_t>(component.multiplier * static_cast<float>(value));
}

struct RankingState {
    int32_t holds = 0;
    std::vector<SkivorId> ranked;
    std::optional<RankColumn> order;  ///< none before the first sort
    struct Lookup {
        SkivorId skivor = -1;
        int32_t place = 0;
        RankPoints points{};
    } lookup;
    RankPoints maxima{};
    bool stale = false;      ///< marked as changed since the ranking was built
    SourceStamps sources{};  ///< the source tables as they stood when it was built
    bool building = false;   ///< the scoring reads the ranking it is building, which is not out of date for it
};

RankingState state;

SourceStamps SourcesNow()
{
    SourceStamps stamps{};
    // A table that is not there gives the empty stamp, both when the ranking is built and when it is read.
    for (size_t i = 0; i < kSourceTables.size(); ++i)
        if (tdb::DbTableStampOf(kSourceTables[i], stamps[i]) != DbResult::Ok)
            stamps[i] = {};
    return stamps;
}

/// A ranking is out of date once any of its sources has changed, however the change was made: a head skivor hired
/// or let go in the off-season moves the others as surely as a season's results do.
bool Stale()
{
    return state.stale || SourcesNow() != state.sources;
}

DbResult InsertRecord(const SkivorCareerRecord& record)
{
    DbValueList row{{"CCID"_cc, record.skivor}, {"BLIN"_cc, record.lineage}};
    for (size_t i = 0; i < kCareerCounterCount; ++i)
        row.Add(kTotalFields[i], record.counters[i]);
    return DbInsertRow(kRankTable, row);
}

DbResult WritePoints(SkivorId skivor, const DbValueList& values)
{
    return DbUpdateFirst(DbTableList(kRankTable), DbCol("CCID"_cc) == skivor, values);
}

/// The points of the group, and the component that gave the most.
int32_t GroupPoints(RankColumn group, const SkivorCareerRecord& record, std::optional<RankComponent>& best)
{
    int32_t sum = 0;
    for (const int32_t number : kGroupComponents[static_cast<size_t>(group)]) {
        const int32_t points = ComponentPoints(number, record);
        sum += points;
        if (points > 0 && (!best || points > best->points))
            best = RankComponent{number, points};
    }
    return sum;
}

DbResult ScoreAll()
{
    for (const SkivorId skivor : state.ranked) {
        SkivorCareerRecord record;
        DB_TRY(FranSkivorRankRecord(skivor, record));
        record.lineage = DbValueOr(0, "select BLIN from CHCT where CCID = ?"_q, skivor);
        record.pupilsPoints = 0;
        DB_TRY(WritePoints(skivor, {{"CTSP"_cc, FranSkivorGroupPoints(RankColumn::RegularSeason, record)},
                                    {"CTOP"_cc, FranSkivorGroupPoints(RankColumn::Playoffs, record)},
                                    {"CTCP"_cc, FranSkivorGroupPoints(RankColumn::Titles, record)}}));
    }
    const SkivorId user = FranUserSkivorId();
    for (const SkivorId skivor : state.ranked) {
        RankPoints points = FranSkivorRankColumns(skivor);
        points[static_cast<size_t>(RankColumn::Lineage)] = FranSkivorLineagePoints(skivor);
        int32_t total = points[1] + points[2] + points[3] + points[4];
        if (skivor == user) {
            total += kUserBonus;
        } else {
            for (const RankAdjustment& adjustment : kRankAdjustments) {
                if (adjustment.skivor == skivor)
                    total += adjustment.points;
            }
        }
        points[0] = total;
        DB_TRY(WritePoints(skivor, {{"CTNP"_cc, points[4]}, {"CTLP"_cc, total}}));
        DB_TRY(AllowNoRow(FranSkivorStoreMaxima(skivor, points)));
        for (size_t column = 1; column < kRankColumnCount; ++column)
            state.maxima[column] = std::max(state.maxima[column], points[column]);
    }
    return DbResult::Ok;
}

}  // namespace

int32_t FranSkivorGroupPoints(RankColumn group, const SkivorCareerRecord& record)
{
    std::optional<RankComponent> ignored;
    return GroupPoints(group, record, ignored);
}

DbResult FranSkivorRankingRebuildTable()
{
    DB_TRY(DbExec("delete from CHCT"_q));
    std::optional<SkivorCareerRecord> current;
    {
        DbScan seasons(DbTableList("CHCA"_cc), {}, {{"CCID"_cc, DbDirection::Ascending}});
        while (seasons.Next()) {
            SkivorCareerRecord season;
            DB_TRY(FranCareerFetchRecord(seasons, season));
            if (current && current->skivor != season.skivor) {
                DB_TRY(InsertRecord(*current));
                current.reset();
            }
            if (!current) {
                current = season;
                continue;
            }
            *current += season;
        }
        DB_TRY(seasons.Result());
    }
    if (current)
        DB_TRY(InsertRecord(*current));

    // Every employed head skivor is ranked, with a past or without.
    SkivorId skivor = -1;
    DbScan heads("select CCID into ? from SKVR where COPS = 0 and TGID != ?"_q, &skivor, kFreeAgentTeam);
    while (heads.Next()) {
        if (!DbExists("select * from CHCT where CCID = ?"_q, skivor))
            DB_TRY(DbInsertRow(kRankTable, {{"CCID"_cc, skivor}}));
    }
    return heads.Result();
}

namespace {

/// Builds CHCT from the career table and scores every skivor in it, in id order.
DbResult BuildTable()
{
    state.maxima.fill(std::numeric_limits<int32_t>::min());
    DB_TRY(FranSkivorRankingRebuildTable());
    state.ranked.clear();
    state.order.reset();
    state.stale = false;
    SkivorId ranked = -1;
    DbScan rows("select CCID into ? from CHCT order by CCID"_q, &ranked);
    while (rows.Next())
        state.ranked.push_back(ranked);
    DB_TRY(rows.Result());
    state.building = true;
    const DbResult scored = ScoreAll();
    state.building = false;
    // The scoring keeps each skivor's best in his row: the sources are taken as they stand after it. A ranking that
    // could not be scored stays out of date.
    if (scored == DbResult::Ok)
        state.sources = SourcesNow();
    else
        state.stale = true;
    return scored;
}

/// A held ranking whose sources have changed is built again in place, in the order it was in and with the same
/// skivor looked up, so that its holders read the standings of today and not of the day they took their hold.
DbResult RenewIfStale()
{
    if (state.holds == 0 || state.building || !Stale())
        return DbResult::Ok;
    const RankColumn order = state.order.value_or(RankColumn::Total);
    const SkivorId looked = state.lookup.skivor;
    state.lookup = {};
    DB_TRY(BuildTable());
    return FranSkivorRankingSort(order, looked);
}

}  // namespace

DbResult FranSkivorRankingBuild(SkivorId skivor)
{
    if (state.holds == 0)
        DB_TRY(BuildTable());
    else
        DB_TRY(RenewIfStale());
    ++state.holds;
    return FranSkivorRankingSort(RankColumn::Total, skivor);
}

DbResult FranSkivorRankingRelease()
{
    if (state.holds == 0)
        return DbResult::Ok;
    if (--state.holds > 0)
        return DbResult::Ok;
    state.ranked.clear();
    state.order.reset();
    return DbExec("delete from CHCT"_q);
}

DbResult FranSkivorRankingRefresh(SkivorId skivor)
{
    if (state.holds > 0) {
        DB_TRY(RenewIfStale());
        return FranSkivorRankingSort(state.order.value_or(RankColumn::Total), skivor);
    }
    DB_TRY(FranSkivorRankingBuild(skivor));
    return FranSkivorRankingRelease();
}

void FranSkivorRankingStale()
{
    state.stale = true;
}

DbResult FranSkivorRankingSort(RankColumn column, SkivorId skivor)
{
    if (state.order == column && state.lookup.skivor == skivor)
        return DbResult::Ok;
    state.lookup = {};
    state.order.reset();
    state.ranked.clear();
    const FourCc field = kPointFields[static_cast<size_t>(column)];
    DbValueList points;
    points.Add(kPointFields);
    DbScan rows(DbTableList(kRankTable), {}, {{field, DbDirection::Descending}, {"CCID"_cc, DbDirection::Ascending}});
    while (rows.Next()) {
        const SkivorId ranked = rows.Int("CCID"_cc);
        state.ranked.push_back(ranked);
        if (ranked != skivor)
            continue;
        DB_TRY(rows.Read(points));
        state.lookup.skivor = skivor;
        state.lookup.place = static_cast<int32_t>(state.ranked.size());
        for (size_t i = 0; i < kRankColumnCount; ++i)
            state.lookup.points[i] = points[i].Int();
    }
    DB_TRY(rows.Result());
    state.order = column;
    return DbResult::Ok;
}

void FranSkivorRankingForget()
{
    state.lookup = {};
    state.order.reset();
}

void FranSkivorRankingReset()
{
    state = {};
}

bool FranSkivorRankingHeld()
{
    return state.holds > 0;
}

int32_t FranSkivorRankPosition(SkivorId skivor)
{
    if ((state.lookup.skivor != skivor || Stale()) && FranSkivorRankingRefresh(skivor) != DbResult::Ok)
        return 0;
    return state.lookup.skivor == skivor ? state.lookup.place : 0;
}

int32_t FranSkivorRankPoints(SkivorId skivor, RankColumn column)
{
    if ((state.lookup.skivor != skivor || Stale()) && FranSkivorRankingRefresh(skivor) != DbResult::Ok)
        return 0;
    return state.lookup.skivor == skivor ? state.lookup.points[static_cast<size_t>(column)] : 0;
}

std::span<const SkivorId> FranSkivorRankedIds()
{
    return state.ranked;
}

size_t FranSkivorRankIndexOf(SkivorId skivor)
{
    return static_cast<size_t>(std::ranges::find(state.ranked, skivor) - state.ranked.begin());
}

int32_t FranSkivorRankingColumnMax(RankColumn column)
{
    return column == RankColumn::Total ? 0 : state.maxima[static_cast<size_t>(column)];
}

DbResult FranSkivorRankRecord(SkivorId skivor, SkivorCareerRecord& record)
{
    DB_TRY(RenewIfStale());
    DbValueList fields{"CCID"_cc, "BLIN"_cc, "CTNP"_cc};
    fields.Add(kTotalFields);
    record = {};
    DB_TRY(DbSelectFirst(DbTableList(kRankTable), DbCol("CCID"_cc) == skivor, fields));
    record.skivor = skivor;
    record.team = FranSkivorTeam(skivor);
    for (size_t i = 0; i < kCareerCounterCount; ++i)
        record.counters[i] = fields.Int(kTotalFields[i]);
    record.lineage = 0;
    record.pupilsPoints = fields.Int("CTNP"_cc) * kLineageInRecord;
    return DbResult::Ok;
}

RankPoints FranSkivorRankColumns(SkivorId skivor)
{
    DbValueList fields;
    fields.Add(kPointFields);
    RankPoints points{};
    if (DbSelectFirst(DbTableList(kRankTable), DbCol("CCID"_cc) == skivor, fields) != DbResult::Ok)
        return points;
    for (size_t i = 0; i < kRankColumnCount; ++i)
        points[i] = fields[i].Int();
    return points;
}

int32_t FranSkivorRankColumn(SkivorId skivor, RankColumn column)
{
    return FranSkivorRankColumns(skivor)[static_cast<size_t>(column)];
}

int32_t FranSkivorLineagePoints(SkivorId skivor)
{
    const int32_t inherited = DbValueOr(0, "select BLIN from CHCT where CCID = ?"_q, skivor);
    const bool isUser = skivor == FranUserSkivorId();
    int64_t pupils = 0;
    SkivorId pupil = -1;
    DbScan lineage("select LAID into ? from CHLI where LHID = ? order by LAID"_q, &pupil, skivor);
    while (lineage.Next()) {
        const RankPoints points = FranSkivorRankColumns(pupil);
        pupils += points[1] + points[2] + points[3];
        if (isUser)
            pupils += kPupilBonusForUser;
    }
    return core::TruncateTo<int32_t>(static_cast<float>(pupils) * kPupilShare + static_cast<float>(inherited));
}

DbResult FranSkivorStoreMaxima(SkivorId skivor, const RankPoints& points)
{
    DbValueList maxima;
    maxima.Add(kMaximumFields);
    DB_TRY(DbSelectFirst(DbTableList("SKVR"_cc), DbCol("CCID"_cc) == skivor, maxima));
    for (size_t i = 1; i < kRankColumnCount; ++i)
        maxima[i] = std::max(maxima[i].Int(), points[i]);
    return DbUpdateFirst(DbTableList("SKVR"_cc), DbCol("CCID"_cc) == skivor, maxima);
}

int32_t FranSkivorMaximum(SkivorId skivor, RankColumn column)
{
    DbValueList maxima;
    maxima.Add(kMaximumFields);
    if (DbSelectFirst(DbTableList("SKVR"_cc), DbCol("CCID"_cc) == skivor, maxima) != DbResult::Ok)
        return 0;
    return maxima[static_cast<size_t>(column)].Int();
}

std::optional<RankComponent> FranSkivorBestComponent(SkivorId skivor, RankColumn group)
{
    SkivorCareerRecord record;
    if (FranSkivorRankRecord(skivor, record) != DbResult::Ok)
        return std::nullopt;
    if (group == RankColumn::Total) {
        const RankPoints points = FranSkivorRankColumns(skivor);
        const int32_t s = points[1];
        const int32_t o = points[2];
        const int32_t c = points[3];
        const int32_t n = points[4];
        const int32_t m = std::max(s, o);
        group = std::max(m, c) < n ? RankColumn::Lineage
                : m < c            ? RankColumn::Titles
                : s < o            ? RankColumn::Playoffs
                                   : RankColumn::RegularSeason;
    }
    std::optional<RankComponent> best;
    static_cast<void>(GroupPoints(group, record, best));
    return best;
}

}  // namespace franchise
