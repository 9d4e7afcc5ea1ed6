#include "franchise/staff/owner/fans.h"

#include "core/real24.h"
#include "franchise/data/on_demand.h"
#include "franchise/season/progress_pump.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_season.h"
#include "franchise/staff/owner/owner_tasks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace franchise {
namespace {

constexpr int32_t kPreseason = 1;
constexpr int32_t kLowestFanFigure = 1;
constexpr int32_t kHighestFanFigure = 99;
/// A team without a record expects three quarters of its rating.
constexpr int32_t kUnprovenShare = 75;
constexpr int32_t kPercent = 100;
/// The season before the first, whose records the league data brings.
constexpr int32_t kSeasonBeforeFirst = -1;
constexpr int32_t kCarriedOut = 3;  ///< ORPS, OBPS
constexpr int32_t kFewestAttendance = 10;

using core::Real24;

/// The phases in which games are played: the season itself, a match's set-up and the match.
constexpr int32_t kFirstGamePhase = 4;
constexpr int32_t kLastGamePhase = 6;
constexpr int32_t kApproved = 1;
constexpr int32_t kRejected = 2;
/// 1/99 as the books keep it, just below.
constexpr float kPerSupport = 0.01010101F;
constexpr float kStartSupportScale = 50.0F;
constexpr float kStartSupportBase = 30.0F;
constexpr float kLeastMovedSupport = 50.0F;
constexpr float kLeastVoteMood = 0.01F;
constexpr float kNoPublicShare = 1.1920929e-7F;
constexpr float kVoteCarriedAnyway = 100.0F;

/// OWFM: points of support for what excites the fans.
enum class FanBonus : size_t { NewHeadSkivor, NewHome, FirstPick, EarlyPick };
using FanBonuses = std::array<int32_t, 4>;

DbResult ReadBonuses(FanBonuses& bonuses)
{
    const OnDemandTable table("OWFM"_cc);
    DB_TRY(table.Result());
    for (size_t kind = 0; kind < bonuses.size(); ++kind)
        DB_TRY(DbExec("select OWFM into ? from OWFM where OWFT = ?"_q, &bonuses[kind], kind));
    return DbResult::Ok;
}

DbResult LeagueTeams(std::vector<TeamId>& teams)
{
    TeamId team = kNoTeam;
    DbScan rows("select TGID into ? from TEAM where TGID < ?"_q, &team, kFreeAgentTeam);
    while (rows.Next())
        teams.push_back(team);
    return AllowNoRow(rows.Result());
}

/// Writes a field of the team's books for the season, making the row when there is none.
DbResult WriteSeasonFigure(TeamId team, int32_t season, FourCc field, int32_t value)
{
    if (!DbExists("select * from OTIS where TGID = ? and SEYR = ?"_q, team, season))
        DB_TRY(DbExec("insert into OTIS set TGID = ?, SEYR = ?"_q, team, season));
    return DbExec("update OTIS set ? = ? where TGID = ? and SEYR = ?"_q, field, value, team, season);
}

int32_t FanFigure(int32_t value)
{
    return std::clamp(value, kLowestFanFigure, kHighestFanFigure);
}

/// The first season: what the team did in the season before, or three quarters of its rating when it has no record.
/// Each team is judged by its own record alone.
DbResult FirstSeasonExpectation(const std::vector<TeamId>& teams)
{
    for (const TeamId team : teams) {
        int32_t rating = 0;
        DB_TRY(DbExec("select TROV into ? from TEAM where TGID = ?"_q, &rating, team));
        int32_t wins = 0;
        int32_t losses = 0;
        int32_t ties = 0;
        const DbResult record = DbExec("select TSRW into ?, TSRO into ?, TSRI into ? from OTRS where TGID = ? and "
                                       "SEYR = ?"_q,
                                       &wins, &losses, &ties, team, kSeasonBeforeFirst);
        if (record != DbResult::Ok && !IsNoRow(record))
            return record;
        const int32_t expectation =
            record == DbResult::Ok ? OwnerRecordRating(wins, losses, ties, rating) : rating * kUnprovenShare / kPercent;
        DB_TRY(WriteSeasonFigure(team, 0, "OWFE"_cc, FanFigure(expectation)));
    }
    return DbResult::Ok;
}

/// The points that the team's new faces bring: a head skivor who did not lead a team last season, and this year's
/// early draft picks.
DbResult NewFacesBonus(TeamId team, int32_t season, const FanBonuses& bonuses, int32_t& points)
{
    constexpr int32_t kRookieSeasons = 0;
    constexpr int32_t kFirstRound = 1;
    constexpr int32_t kLastEarlyPick = 5;
    points = 0;
    SkivorId head = kNoSkivor;
    DB_TRY(AllowNoRow(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &head, team)));
    if (head != kNoSkivor &&
        !DbExists("select * from OCIS where CCID = ? and COPS = 0 and SEYR = ?"_q, head, season - 1))
        points += bonuses[static_cast<size_t>(FanBonus::NewHeadSkivor)];
    const int32_t firstPicks = DbCount("select * from PLAY where TGID = ? and PYWT = ? and PDRO = ? and PDPI = 1"_q,
                                       team, kRookieSeasons, kFirstRound);
    const int32_t earlyPicks =
        DbCount("select * from PLAY where TGID = ? and PYWT = ? and PDRO = ? and PDPI <= ? and PDPI != 1"_q, team,
                kRookieSeasons, kFirstRound, kLastEarlyPick);
    points += bonuses[static_cast<size_t>(FanBonus::FirstPick)] * firstPicks +
              bonuses[static_cast<size_t>(FanBonus::EarlyPick)] * earlyPicks;
    return DbResult::Ok;
}

/// Later seasons: last season's record, and what is new about the team.
DbResult FullExpectation(const std::vector<TeamId>& teams, int32_t season)
{
    FanBonuses bonuses{};
    DB_TRY(ReadBonuses(bonuses));
    for (const TeamId team : teams) {
        int32_t wins = 0;
        int32_t losses = 0;
        int32_t ties = 0;
        int32_t rating = 0;
        DB_TRY(DbExec("select TPSW into ?, TPSL into ?, TPST into ?, TROV into ? from TEAM where TGID = ?"_q, &wins,
                      &losses, &ties, &rating, team));
        int32_t expectation = OwnerRecordRating(wins, losses, ties, rating);
        int32_t moved = 0;
        int32_t rebuilt = 0;
        DB_TRY(
            AllowNoRow(DbExec("select ORPS into ?, OBPS into ? from OTRL where TGID = ?"_q, &moved, &rebuilt, team)));
        if (moved == kCarriedOut || rebuilt == kCarriedOut)
            expectation += bonuses[static_cast<size_t>(FanBonus::NewHome)];
        int32_t newFaces = 0;
        DB_TRY(NewFacesBonus(team, season, bonuses, newFaces));
        DB_TRY(WriteSeasonFigure(team, season, "OWFE"_cc, FanFigure(expectation + newFaces)));
    }
    return DbResult::Ok;
}

/// The mean of a weekly figure over the weeks in which it reached the threshold, as the season's figure.
DbResult SeasonAverageOf(FourCc field, int32_t threshold, int32_t season)
{
    std::vector<TeamId> teams;
    DB_TRY(LeagueTeams(teams));
    for (const TeamId team : teams) {
        int64_t sum = 0;
        int64_t weeks = 0;
        uint32_t value = 0;
        DbScan rows("select ? into ? from OTIW where TGID = ?"_q, field, &value, team);
        while (rows.Next()) {
            if (value >= static_cast<uint32_t>(threshold)) {
                sum += value;
                ++weeks;
            }
        }
        DB_TRY(AllowNoRow(rows.Result()));
        DB_TRY(WriteSeasonFigure(team, season, field, weeks ? static_cast<int32_t>(sum / weeks) : 0));
    }
    return DbResult::Ok;
}

/// What a team's rating alone makes the fans feel, before it has played.
DbResult StartSupport(TeamId team, int32_t& support)
{
    int32_t rating = 0;
    DB_TRY(DbExec("select TROV into ? from TEAM where TGID = ?"_q, &rating, team));
    support =
        (Real24(rating) * Real24(kPerSupport) * Real24(kStartSupportScale) + Real24(kStartSupportBase)).Truncate();
    return DbResult::Ok;
}

/// Last season's support, changed by a move or a new stadium; the sponsor's share of the cost softens the change.
DbResult MovedSupport(TeamId team, int32_t& support)
{
    int32_t moved = 0;
    int32_t rebuilt = 0;
    uint32_t sponsorShare = 0;
    int32_t offerYears = 0;
    // A team without a plan has neither moved nor built.
    DB_TRY(AllowNoRow(DbExec("select ORPS into ?, OBPS into ?, ORSC into ?, OWRY into ? from OTRL where TGID = ?"_q,
                             &moved, &rebuilt, &sponsorShare, &offerYears, team)));
    int32_t moveApproved = 0;
    int32_t stadiumApproved = 0;
    DB_TRY(DbExec("select OFRT into ?, OFRB into ? from OWNR where TGID = ?"_q, &moveApproved, &stadiumApproved, team));
    const OnDemandTable cityRules("ORAD"_cc);
    DB_TRY(cityRules.Result());
    uint32_t typicalShare = 0;
    DB_TRY(DbExec("select ORSL into ? from ORAD"_q, &typicalShare));
    float priceIndex = 0;
    DB_TRY(DbExec("select OWOI into ? from OWMI"_q, &priceIndex));
    const auto typical = (Real24(typicalShare) * Real24(priceIndex)).Truncate<uint32_t>();
    // Without a typical share to weigh it by, the sponsor's share counts for nothing.
    const Real24 unsponsored = typical ? Real24(1) - Real24(sponsorShare) / Real24(typical) : Real24(1);

    Real24 s(support);
    if (moved == kApproved)
        s = (s * Real24(0.5F)).Truncate();
    else if (moved == kRejected)
        s = (s * Real24(0.75F)).Truncate();
    else if (moved == kCarriedOut)
        s = ((unsponsored * Real24(0.6F) + Real24(1.4F)) * std::max(s, Real24(kLeastMovedSupport))).Truncate();
    if (rebuilt == kCarriedOut)
        s = ((unsponsored * Real24(0.25F) + Real24(1)) * s).Truncate();
    support = s.Truncate();
    return DbResult::Ok;
}

DbResult SeasonOpeningSupport(TeamId team, int32_t season, int32_t& support)
{
    DB_TRY(DbExec("select OWFS into ? from OTIS where TGID = ? and SEYR = ?"_q, &support, team, season - 1));
    int32_t relocation = 0;
    DB_TRY(DbExec("select OMRE into ? from MOPT"_q, &relocation));
    if (relocation == 1)
        DB_TRY(MovedSupport(team, support));
    FanBonuses bonuses{};
    DB_TRY(ReadBonuses(bonuses));
    int32_t newFaces = 0;
    DB_TRY(NewFacesBonus(team, season, bonuses, newFaces));
    support += newFaces;
    return DbResult::Ok;
}

DbResult Support(TeamId team, int32_t season, int32_t week, int32_t& support)
{
    int32_t phase = 0;
    DB_TRY(DbExec("select MCSA into ? from MOIN"_q, &phase));
    if (phase < kFirstGamePhase || phase > kLastGamePhase) {
        // Between the games the season's books tell; a season whose books are not written yet opens as below.
        const DbResult booked =
            DbExec("select OWFS into ? from OTIS where TGID = ? and SEYR = ?"_q, &support, team, season);
        if (!IsNoRow(booked))
            return booked;
    }
    if (week > 0) {
        const DbResult lastWeek =
            DbExec("select OWFS into ? from OTIW where TGID = ? and SEWN = ?"_q, &support, team, week - 1);
        if (!IsNoRow(lastWeek))
            return lastWeek;
    } else if (season > 0) {
        return SeasonOpeningSupport(team, season, support);
    }
    return StartSupport(team, support);
}

}  // namespace

DbResult OwnerFanSupport(TeamId team, int32_t season, int32_t week, int32_t& support)
{
    support = 0;
    DB_TRY(Support(team, season, week, support));
    support = FanFigure(support);
    return DbResult::Ok;
}

DbResult OwnerTeamFormRating(TeamId team, int32_t& rating)
{
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    int32_t teamRating = 0;
    DB_TRY(DbExec("select TSWI into ?, TSLO into ?, TSTI into ?, TROV into ? from TEAM where TGID = ?"_q, &wins,
                  &losses, &ties, &teamRating, team));
    rating = OwnerRecordRating(wins, losses, ties, teamRating);
    return DbResult::Ok;
}

DbResult OwnerPublicVoteRatio(TeamId team, int64_t totalCost, int64_t teamShare, int64_t sponsorShare, float& ratio)
{
    ratio = 0;
    int32_t season = 0;
    int32_t week = 0;
    DB_TRY(DbExec("select SEYR into ?, SEWN into ? from SEAI"_q, &season, &week));
    int32_t support = 0;
    DB_TRY(OwnerFanSupport(team, season, week, support));
    const OnDemandTable voteRules("ORBA"_cc);
    DB_TRY(voteRules.Result());
    float withoutSupport = 0;
    float atFullSupport = 0;
    DB_TRY(DbExec("select ORCP into ?, OFRO into ? from ORBA"_q, &withoutSupport, &atFullSupport));
    // Nothing left for the public to pay, a cost of nothing included, carries the vote.
    const Real24 publicShare = totalCost > 0 ? Real24(1) - Real24(static_cast<double>(teamShare + sponsorShare)) /
                                                               Real24(static_cast<double>(totalCost))
                                             : Real24(0);
    const Real24 mood = std::max(Real24(support) * Real24(kPerSupport) * Real24(atFullSupport) + Real24(withoutSupport),
                                 Real24(kLeastVoteMood));
    ratio = publicShare < Real24(kNoPublicShare) ? kVoteCarriedAnyway : (mood / publicShare).Float();
    return DbResult::Ok;
}

DbResult OwnerSeasonAverage(FourCc field, int32_t threshold)
{
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    return SeasonAverageOf(field, threshold, season);
}

DbResult OwnerSeasonStartFans(int32_t season)
{
    int32_t stage = 0;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    if (stage != kPreseason)
        return DbResult::Ok;
    std::vector<TeamId> teams;
    DB_TRY(LeagueTeams(teams));
    DB_TRY(season == 0 ? FirstSeasonExpectation(teams) : FullExpectation(teams, season));
    DB_TRY(DbExec("delete from OTIW"_q));
    return AllowNoRow(DbExec("update TEAM set OWFI = ?, ONFD = 1"_q, kNoPromotion));
}

DbResult OwnerSeasonFanAverages()
{
    int32_t stage = 0;
    int32_t season = 0;
    DB_TRY(DbExec("select SEST into ?, SEYR into ? from SEAI"_q, &stage, &season));
    if (stage == kPreseason)
        return DbResult::Ok;
    OwnerEventNotify(OwnerEvent::FanSupportAverages);
    DB_TRY(SeasonAverageOf("OWFS"_cc, 0, season));
    OwnerEventNotify(OwnerEvent::AttendanceAverages);
    DB_TRY(SeasonAverageOf("OWFA"_cc, kFewestAttendance, season));
    ProgressPump();
    return DbResult::Ok;
}

}  // namespace franchise
