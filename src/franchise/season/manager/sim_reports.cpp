/*
 * Reads what a simulated event left in the database, fills it into text templates for the
 * scrolling lines, and sends the user's mails that go with it. Game results are told for every
 * pair of teams, but their mails, like the signing notices, are kept to the user's team. Most
 * database failures go back to the caller as a DbResult; the lookups of an owner's or team's name
 * drop theirs, because they only dress a line. The weekly mails depend on the day of the month and
 * on a stored trust value.
 */
#include "franchise/season/manager/sim_reports.h"

#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/weeks.h"
#include "franchise/season/year/game_day.h"

#include <array>
#include <cstdio>
#include <vector>

namespace franchise {
namespace {

constexpr size_t kSimStartFailureTextSize = 120;

/// "1 YEAR", "3 YEARS".
std::string ContractYearsText(int32_t years)
{
    return std::to_string(years) + (years < 2 ? " YEAR" : " YEARS");
}

/// Trust from this up is high, and below the second low.
constexpr int32_t kHighTrust = 70;
constexpr int32_t kLowTrust = 40;

/// The mail that each level of trust gets: high, middling, low.
struct TrustMails {
    MailType high;
    MailType middling;
    MailType low;
};

// The values follow the order of the fields, high, middling, low, and not that of the mail
// numbers.
constexpr TrustMails kOwnerMails{static_cast<MailType>(54), static_cast<MailType>(53), static_cast<MailType>(55)};
constexpr TrustMails kStaffMails{static_cast<MailType>(22), static_cast<MailType>(21), static_cast<MailType>(23)};

/// The owner writes in the third week of the month, and news of the staff comes in the first.
constexpr int32_t kOwnerMailFirstDay = 15;
constexpr int32_t kOwnerMailLastDay = 21;
constexpr int32_t kStaffMailFirstDay = 1;
constexpr int32_t kStaffMailLastDay = 7;
// Posts 1 to 11 count as staff for the mail; the query leaves out 0 and whatever lies above.
constexpr int32_t kLastAssistantPost = 11;

// Both limits belong to the upper level: 70 is high, 69 and 40 are middling, 39 is low.
constexpr MailType MailFor(const TrustMails& mails, int32_t trust)
{
    return trust >= kHighTrust ? mails.high : trust >= kLowTrust ? mails.middling : mails.low;
}

std::string OwnerName(TeamId team)
{
    std::string first;
    std::string last;
    // A line only: an owner who can't be read is told without his name.
    (void)DbExec("select CRFN into ?, CRLN into ? from OWNR where TGID = ?"_q, &first, &last, team);
    // If neither name is read, this is a single space rather than an empty string.
    return first + " " + last;
}

DbResult StaffTrustMail(TeamId team)
{
    SkivorId skivor = kNoSkivor;
    int32_t trust = 0;
    std::vector<std::pair<SkivorId, int32_t>> staff;
    DbScan rows("select CCID into ?, TRUS into ? from SKVR where TGID = ? and COPS != 0 and COPS <= ?"_q, &skivor,
                &trust, team, kLastAssistantPost);
    // Each row is read into the same two variables, so its values are copied out before the next
    // one.
    while (rows.Next())
        staff.emplace_back(skivor, trust);
    // The loop ends on a failure as it does after the last row; only the result tells the two
    // apart.
    DB_TRY(rows.Result());
    // A team without staff gets no mail, and the draw below is never asked to pick from nothing.
    if (staff.empty())
        return DbResult::Ok;
    const auto picked =
        static_cast<size_t>(core::RandomInRange(core::RandomStream::Game, static_cast<int32_t>(staff.size())));
    // The picked member's own trust chooses the mail, not an average of the staff.
    const auto [member, memberTrust] = staff[picked];
    return MailInbox::Send(MailFor(kStaffMails, memberTrust), CalNowPlusWeek(), member, team);
}

std::string TeamName(TeamId team)
{
    std::string name;
    // A line only: a team that can't be read is told without its name.
    (void)DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, team);
    return name;
}

// The mails that a game of the user's team brings: its report, then praise or blame.
constexpr MailType kGameReportMail = static_cast<MailType>(24);
constexpr MailType kGameWonMail = static_cast<MailType>(58);
constexpr MailType kGameLostMail = static_cast<MailType>(56);

// Scores come from the user's side, his own first. At 24 to 17 he gets the report and then the
// mail for a win; at 21 to 21 the report alone.
DbResult UserGameMails(TeamId opponent, int32_t score, int32_t opponentScore)
{
    DB_TRY(MailInbox::Send(kGameReportMail, CalNowPlusWeek(), opponent, score, opponentScore));
    if (score == opponentScore)
        return DbResult::Ok;
    return MailInbox::Send(score > opponentScore ? kGameWonMail : kGameLostMail, CalNowPlusWeek(), opponent, score,
                           opponentScore);
}

}  // namespace

DbResult SimGameResultLine(int32_t week, int32_t game)
{
    if (week == kNoWeek || game == kNoGameNumber)
        return DbResult::Ok;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    DB_TRY(DbExec("select GHTG into ?, GATG into ?, GHSC into ?, GASC into ? from SCHD where SEWN = ? and SGNM = ?"_q,
                  &home, &away, &homeScore, &awayScore, week, game));
    SimPeriodLine(FillText("SL71", {{"HOMETEAMSCORE", std::to_string(homeScore)},
                                    {"AWAYTEAMSCORE", std::to_string(awayScore)},
                                    {"HOMETEAM", TeamName(home)},
                                    {"AWAYTEAM", TeamName(away)}}),
                  Season().CurrentSlot());
    const TeamId user = FranUserTeamId();
    // Held rather than returned at once, so that the game day's tables are unloaded even when a
    // mail fails.
    DbResult result = DbResult::Ok;
    // The arguments swap with the side: a user who wins 24 to 17 away is passed as 24, 17 against
    // the home team.
    if (home == user)
        result = UserGameMails(away, homeScore, awayScore);
    else if (away == user)
        result = UserGameMails(home, awayScore, homeScore);
    // The owners' tables of the game day served its result; they are loaded again for the next game.
    return FirstFailure(result, UnloadGameDayTables());
}

DbResult SimSigningNotice(PlayerId player, TeamId team)
{
    if (team != FranUserTeamId())
        return DbResult::Ok;
    // The user's scouts see him as his own staff does now; what was kept of their view is of another team's player.
    DB_TRY(DbExec("update PLAY set SCRG = 0 where PGID = ?"_q, player));
    PlayRow::RatingViewInvalidate(player);
    std::string first;
    std::string last;
    Position position{};
    int32_t salary = 0;
    int32_t years = 0;
    DB_TRY(DbExec("select PFNA into ?, PLNA into ?, PPOS into ?, PSA0 into ?, PCON into ? from PLAY where PGID = ?"_q,
                  &first, &last, &position, &salary, &years, player));
    int32_t money = 0;
    // The stored salary is not yet an amount of money; it has to be converted before MoneyText can
    // show it.
    DB_TRY(SalaryToMoney(salary, money));
    std::string shortName;
    DB_TRY(DbExec("select TSNA into ? from TEAM where TGID = ?"_q, &shortName, team));
    SimNoticeLine(FillText("SL74", {{"PLAYERNAME", first + " " + last},
                                    {"POSITION", std::string(PosAbbrev(position))},
                                    {"SALARY", MoneyText(money)},
                                    {"YEARS", ContractYearsText(years)},
                                    {"TEAMSHORT", shortName}}),
                  Season().CurrentSlot());
    return DbResult::Ok;
}

std::string SimStartFailureText(TeamId home, TeamId away, int32_t homeStatus, int32_t awayStatus)
{
    // A status of 0 means ready. One side that isn't is enough for the text, which then gives both
    // teams and both statuses.
    if (homeStatus == 0 && awayStatus == 0)
        return {};
    std::array<char, kSimStartFailureTextSize> text{};
    // The fixed text takes 68 characters and four numbers at most 10 digits each, so the longest
    // result is 108 and fits with its terminator. The numbers print as unsigned: a status of -1
    // reads 4294967295.
    std::snprintf(text.data(), text.size(),
                  "HOMETEAM:%u  AWAYTEAM:%u \nHOMESTATUS:%u  AWAYSTATUS:%u\n SIM START CHECK FAIL",
                  static_cast<uint32_t>(home), static_cast<uint32_t>(away), static_cast<uint32_t>(homeStatus),
                  static_cast<uint32_t>(awayStatus));
    return text.data();
}

void SimInterruptionLines(const TaskRow& task)
{
    // Both cases share the header; the owner's visit differs in its body line, which carries his
    // name.
    if (task.type == TaskType::OwnerVisit) {
        SimTaskLine(FillText("SL94", {}), task.slot);
        SimBodyLine(FillText("SL00", {{"OWNER_NAME", OwnerName(FranUserTeamId())}}));
        return;
    }
    SimTaskLine(FillText("SL94", {}), task.slot);
    SimBodyLineId("SL95");
}

DbResult WeeklyTrustMails()
{
    const TeamId team = FranUserTeamId();
    if (CalNowInEventRange(Milestone::BreakStart, Milestone::BreakEnd) || team > kLastLeagueTeam)
        return DbResult::Ok;
    // Days 1 to 7 and 15 to 21 each span seven days, so a call every seventh day meets each span
    // once a month. On other days nothing is sent, and no call sends both kinds.
    const int32_t day = CalSlotToDateTime(CalNow()).day;
    if (day >= kOwnerMailFirstDay && day <= kOwnerMailLastDay) {
        int32_t trust = 0;
        DB_TRY(DbExec("select TRUS into ? from OWNR where TGID = ?"_q, &trust, team));
        return MailInbox::Send(MailFor(kOwnerMails, trust), CalNowPlusWeek(), team);
    }
    if (day >= kStaffMailFirstDay && day <= kStaffMailLastDay)
        return StaffTrustMail(team);
    return DbResult::Ok;
}

}  // namespace franchise
