#include "franchise/staff/skivors/departures.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/calendar.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/staff/carousel/staff_pool.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/skivors/staff_history.h"
#include "franchise/staff/skivors/staff_model.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace franchise {
namespace {

/// A departure waits one or two days before it is carried out.
constexpr int32_t kFirstDelayDays = 1;
constexpr int32_t kDelayDaysEnd = 3;
/// The chance of an old skivor's retirement: even at the retirement age, certain five years past it.
constexpr float kAgeChanceBase = 0.5F;
constexpr float kAgeChancePerYear = 0.1F;
constexpr float kAgeChanceMost = 1.0F;
/// More losing seasons in a row than this, as head skivor, and he goes.
constexpr int32_t kMostLosingSeasons = 4;
/// Seasons with his team after which he leaves when his contract ends, or when a title has come late in them.
constexpr int32_t kTenureAtContractEnd = 6;
constexpr int32_t kTenureWithTitle = 5;
/// The stretch of recent seasons, and the titles or lost finals in it that make a head skivor leave.
constexpr int32_t kRecentSeasons = 5;
constexpr int32_t kTitlesToLeave = 3;
constexpr int32_t kLostFinalsToLeave = 4;

/// One season in his history.
struct StaffSeasonAt {
    TeamId team = kNoTeam;
    int32_t season = 0;
};

struct DepartureState {
    DepartureTiming timing = DepartureTiming::Immediate;
    DepartureObserver observer;
};

DepartureState state;

/// The head skivors of league teams, with the team of each; read whole before any of them may leave.
struct Head {
    SkivorId skivor;
    TeamId team;
};

DbResult HeadSkivors(std::vector<Head>& heads)
{
    heads.clear();
    Head head{kNoSkivor, kNoTeam};
    DbScan rows("select CCID into ?, TGID into ? from SKVR where COPS = ? and TGID <= ?"_q, &head.skivor, &head.team,
                StaffPost::Head, kLastLeagueTeam);
    while (rows.Next())
        heads.push_back(head);
    return AllowNoRow(rows.Result());
}

/// A team's result in a season; nothing when it has no row for it.
DbResult SeasonResultOf(TeamId team, int32_t season, std::optional<SeasonResult>& result, bool& losing)
{
    result.reset();
    losing = false;
    int32_t wins = 0;
    int32_t losses = 0;
    SeasonResult level = SeasonResult::None;
    const DbResult read = DbExec("select TSRW into ?, TSRO into ?, TSRL into ? from OTRS where TGID = ? and SEYR = ?"_q,
                                 &wins, &losses, &level, team, season);
    if (IsNoRow(read))
        return DbResult::Ok;
    DB_TRY(read);
    result = level;
    losing = losses > wins;
    return DbResult::Ok;
}

DbResult SeasonYear(int32_t& season)
{
    return DbExec("select SEYR into ? from SEAI"_q, &season);
}

/// Records and schedules, or carries out, the departure of a skivor who is not yet on his way.
DbResult Depart(SkivorId skivor, DepartureReason reason, bool& retired)
{
    retired = false;
    // Once he is waiting for his day, a second reason changes nothing: the day's announcement takes one row.
    if (DbCount("select * from CRTS where CCID = ?"_q, skivor) != 0)
        return DbResult::Ok;
    DB_TRY(SkivorDepartureRecord(skivor, reason));
    return SkivorDepartureSchedule(skivor, retired);
}

/// The seasons of his OCIS rows as head skivor, newest first, for as long as they follow each other.
DbResult UnbrokenHeadSeasons(SkivorId skivor, std::vector<StaffSeasonAt>& seasons)
{
    seasons.clear();
    StaffSeasonAt row;
    DbScan rows("select TGID into ?, SEYR into ? from OCIS where CCID = ? and COPS = ? order by SEYR desc"_q, &row.team,
                &row.season, skivor, StaffPost::Head);
    while (rows.Next()) {
        if (!seasons.empty() && row.season != seasons.back().season - 1)
            break;
        seasons.push_back(row);
    }
    return AllowNoRow(rows.Result());
}

DbResult LosingRunOf(SkivorId skivor, int32_t& losing)
{
    losing = 0;
    std::vector<StaffSeasonAt> seasons;
    DB_TRY(UnbrokenHeadSeasons(skivor, seasons));
    for (const StaffSeasonAt& held : seasons) {
        std::optional<SeasonResult> result;
        bool lost = false;
        DB_TRY(SeasonResultOf(held.team, held.season, result, lost));
        if (!result || !lost)
            break;
        ++losing;
    }
    return DbResult::Ok;
}

/// Whether the team won a title in its seasons from `first` on.
DbResult TitleSince(TeamId team, int32_t first, bool& title)
{
    title = false;
    int32_t season = 0;
    SeasonResult result = SeasonResult::None;
    DbScan rows("select SEYR into ?, TSRL into ? from OTRS where TGID = ? order by SEYR desc"_q, &season, &result,
                team);
    while (rows.Next() && season >= first)
        if (result == SeasonResult::Champion) {
            title = true;
            break;
        }
    return AllowNoRow(rows.Result());
}

struct RecentFinals {
    int32_t titles = 0;
    int32_t lostFinals = 0;
};

/// His recent seasons as head skivor of the team he has now.
DbResult RecentFinalsOf(const Head& head, int32_t first, RecentFinals& finals)
{
    finals = {};
    std::vector<int32_t> seasons;
    int32_t season = 0;
    DbScan rows("select SEYR into ? from OCIS where CCID = ? and COPS = ? and TGID = ? and SEYR >= ?"_q, &season,
                head.skivor, StaffPost::Head, head.team, first);
    while (rows.Next())
        seasons.push_back(season);
    DB_TRY(AllowNoRow(rows.Result()));
    rows.Close();
    for (const int32_t held : seasons) {
        std::optional<SeasonResult> result;
        bool lost = false;
        DB_TRY(SeasonResultOf(head.team, held, result, lost));
        if (result == SeasonResult::Champion)
            ++finals.titles;
        else if (result == SeasonResult::LostFinal)
            ++finals.lostFinals;
    }
    return DbResult::Ok;
}

/// The skivors of his post on league teams and in the pool.
int64_t SkivorsOfPost(StaffPost post)
{
    return DbCount("select * from SKVR where COPS = ? and TGID <= ?"_q, post, kFreeAgentTeam);
}

}  // namespace

void DepartureTimingSet(DepartureTiming timing)
{
    state.timing = timing;
}

void DepartureObserverSet(DepartureObserver observer)
{
    state.observer = std::move(observer);
}

DbResult SkivorDepartureRecord(SkivorId skivor, DepartureReason reason)
{
    std::string name;
    int32_t season = 0;
    if (DbExec("select CLNA into ? from SKVR where CCID = ?"_q, &name, skivor) != DbResult::Ok ||
        SeasonYear(season) != DbResult::Ok)
        return DbResult::Ok;
    TeamId team = kFreeAgentTeam;
    DB_TRY(AllowNoRow(DbExec("select TGID into ? from OCIS where CCID = ? and SEYR = ?"_q, &team, skivor, season)));
    return DbExec("insert into OCRI set CLNA = ?, TGID = ?, CRRE = ?"_q, name, team, reason);
}

DbResult SkivorDepartureSchedule(SkivorId skivor, bool& retired)
{
    retired = false;
    if (state.timing == DepartureTiming::Immediate)
        return SkivorSurplusRetire(skivor, retired);
    const int32_t days = FranRandom(kFirstDelayDays, kDelayDaysEnd);
    const auto slot = static_cast<Slot>(CalDayStart(CalNow()) + days * kSlotsPerDay);
    TeamId team = kNoTeam;
    if (DbExec("select TGID into ? from SKVR where CCID = ?"_q, &team, skivor) == DbResult::Ok)
        DB_TRY(DbExec("insert into CRTS set RTDS = ?, RTDT = 0, CCID = ?"_q, slot, skivor));
    return state.observer ? state.observer(team, skivor, slot) : DbResult::Ok;
}

DbResult DeparturesByAge()
{
    const int32_t retirementAge = StaffConstantsGet().retirementAge;
    std::vector<SkivorId> old;
    SkivorId skivor = kNoSkivor;
    int32_t age = 0;
    std::vector<int32_t> ages;
    DbScan rows("select CCID into ?, CAGE into ? from SKVR where CAGE >= ? and TGID <= ?"_q, &skivor, &age,
                retirementAge, kFreeAgentTeam);
    while (rows.Next()) {
        old.push_back(skivor);
        ages.push_back(age);
    }
    DB_TRY(AllowNoRow(rows.Result()));
    rows.Close();
    for (size_t i = 0; i < old.size(); ++i) {
        const float chance =
            std::clamp(static_cast<float>(ages[i] - retirementAge) * kAgeChancePerYear + kAgeChanceBase, kAgeChanceBase,
                       kAgeChanceMost);
        if (FranRandomReal() >= chance)
            continue;
        bool retired = false;
        DB_TRY(Depart(old[i], DepartureReason::Age, retired));
    }
    return DbResult::Ok;
}

DbResult DeparturesByLosingRuns()
{
    std::vector<Head> heads;
    DB_TRY(HeadSkivors(heads));
    for (const Head& head : heads) {
        int32_t losing = 0;
        DB_TRY(LosingRunOf(head.skivor, losing));
        bool retired = false;
        if (losing > kMostLosingSeasons)
            DB_TRY(Depart(head.skivor, DepartureReason::LosingSeasons, retired));
    }
    return DbResult::Ok;
}

DbResult DeparturesByTenure(int32_t season)
{
    std::vector<Head> heads;
    DB_TRY(HeadSkivors(heads));
    for (const Head& head : heads) {
        int32_t tenure = 0;
        int32_t yearsLeft = 0;
        DB_TRY(DbExec("select CCTC into ?, CCYL into ? from SKVR where CCID = ?"_q, &tenure, &yearsLeft, head.skivor));
        bool leaves = tenure >= kTenureAtContractEnd && yearsLeft == 0;
        if (!leaves && tenure >= kTenureWithTitle)
            DB_TRY(TitleSince(head.team, season - tenure, leaves));
        bool retired = false;
        if (leaves)
            DB_TRY(Depart(head.skivor, DepartureReason::LongTenure, retired));
    }
    return DbResult::Ok;
}

DbResult DeparturesByRecentRecord(int32_t season)
{
    std::vector<Head> heads;
    DB_TRY(HeadSkivors(heads));
    for (const Head& head : heads) {
        RecentFinals finals;
        DB_TRY(RecentFinalsOf(head, season - kRecentSeasons, finals));
        bool retired = false;
        if (finals.titles >= kTitlesToLeave)
            DB_TRY(Depart(head.skivor, DepartureReason::Titles, retired));
        else if (finals.lostFinals >= kLostFinalsToLeave)
            DB_TRY(Depart(head.skivor, DepartureReason::LostFinals, retired));
    }
    return DbResult::Ok;
}

DbResult DepartureChecksRun()
{
    int32_t season = 0;
    DB_TRY(SeasonYear(season));
    DB_TRY(DeparturesByAge());
    DB_TRY(DeparturesByLosingRuns());
    DB_TRY(DeparturesByTenure(season));
    return DeparturesByRecentRecord(season);
}

DbResult DepartureChecksScheduled(int32_t season)
{
    DepartureTimingSet(DepartureTiming::Scheduled);
    DbResult result = DeparturesByAge();
    if (result == DbResult::Ok)
        result = DeparturesByLosingRuns();
    if (result == DbResult::Ok)
        result = DeparturesByTenure(season);
    if (result == DbResult::Ok)
        result = DeparturesByRecentRecord(season);
    DepartureTimingSet(DepartureTiming::Immediate);
    return result;
}

DbResult DepartureRecordsClear()
{
    return AllowNoRow(DbExec("delete from OCRI"_q));
}

DbResult SkivorRoleSurplus(SkivorId skivor, bool& surplus)
{
    surplus = false;
    if (FranOpenedAsNew())
        return DbResult::Ok;
    int32_t userControlled = 0;
    StaffPost post = StaffPost::None;
    if (DbExec("select CFUC into ?, COPS into ? from SKVR where CCID = ?"_q, &userControlled, &post, skivor) !=
        DbResult::Ok)
        return DbResult::Ok;
    surplus = userControlled == 0 && SkivorsOfPost(post) > LeagueTeamCount();
    return DbResult::Ok;
}

DbResult SkivorSurplusRetire(SkivorId skivor, bool& retired)
{
    retired = false;
    bool surplus = false;
    DB_TRY(SkivorRoleSurplus(skivor, surplus));
    if (!surplus)
        return DbResult::Ok;
    DB_TRY(RetiredArchivePrune(skivor));
    TeamId team = kNoTeam;
    DB_TRY(DbExec("select TGID into ? from SKVR where CCID = ?"_q, &team, skivor));
    DB_TRY(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kRetiredTeam, skivor));
    // A skivor who retires while the carousel runs takes no offer with him into the archive.
    DB_TRY(StaffPoolWithdraw(skivor));
    retired = true;
    // A skivor who leaves a staff takes his salary off its payroll.
    return team <= kLastLeagueTeam ? FranUpdateTeamStaffPayroll(team) : DbResult::Ok;
}

}  // namespace franchise
