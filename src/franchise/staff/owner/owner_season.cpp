/*
 * Carries the owners' business from one season to the next: the preparations at the start of
 * preseason, the stadium steps after a season, and the upkeep of owner flags, owners and playbook
 * names. The stage in SEAI decides what applies: the preparations belong to preseason, and the
 * stadium steps are skipped during it. Season 0 gets additional first-time set-up. Steps run in a
 * fixed order, and a reported failure ends the sequence.
 */
#include "franchise/staff/owner/owner_season.h"

#include "franchise/data/playbook_list.h"
#include "franchise/data/rows/person_rows.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_tasks.h"
#include "franchise/staff/owner/owner_week.h"
#include "franchise/staff/owner/stadium.h"

#include <array>
#include <string>

namespace franchise {
namespace {

constexpr size_t kPlaybookNameLength = 21;

bool InPreseason()
{
    // A failed read counts as not being in preseason, so OwnerFlagsSeasonStart then leaves the
    // flags alone.
    int32_t stage = 0;
    return DbExec("select SEST into ? from SEAI"_q, &stage) == DbResult::Ok &&
           stage == static_cast<int32_t>(ScheduleStage::Preseason);
}

DbResult PreseasonStart(int32_t season)
{
    // Only the first season has no books yet, so they are created before the league's share is
    // set.
    if (season == 0)
        DB_TRY(OwnerBooksCreate());
    DB_TRY(OwnerLeagueShareSet());
    DB_TRY(TvNewFlagsClear());
    // Season 0 has no earlier season whose contracts could run out, so renewal starts with season
    // 1.
    DB_TRY(TvContractsSeason(season != 0 ? MediaRenewal::Renew : MediaRenewal::None));
    DB_TRY(AdWeeksResetAll());
    DB_TRY(TeamPlaybookNamesRefresh());
    DB_TRY(AllowNoRow(DbExec("update TEAM set OAC1 = ?, OAC2 = ?, OAC3 = ?, OAC4 = ?, OAC5 = ?"_q, kNoPromotion,
                             kNoPromotion, kNoPromotion, kNoPromotion, kNoPromotion)));
    // The weekly rows belong to the running season; those of the last one must go before new weeks
    // are added, or they would count toward the new season.
    return DbExec("delete from OTIW"_q);
}

}  // namespace

DbResult OwnerSeasonStart(int32_t season)
{
    int32_t stage = 0;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    // Outside preseason the call only brings the weekly comments up to date, so it can be made at
    // other stages without repeating the yearly set-up.
    if (stage != static_cast<int32_t>(ScheduleStage::Preseason))
        return OwnerCommentsWeekly();
    return PreseasonStart(season);
}

DbResult StadiumSeasonEndSteps(int32_t season)
{
    if (InPreseason())
        return DbResult::Ok;
    // All steps take the season so that they fit one table, though only StadiumComputerUpgrade
    // uses it.
    struct Step {
        OwnerEvent event;
        DbResult (*run)(int32_t season);
    };
    // The array's order is the order of execution: running deals are counted down before new
    // offers are made, and stadiums age before the computer teams upgrade theirs.
    static constexpr std::array<Step, 6> kSteps{{
        {OwnerEvent::DealsCountDown, [](int32_t) { return StadiumDealsCountDown(); }},
        {OwnerEvent::DealOffers, [](int32_t) { return StadiumDealOffers(); }},
        {OwnerEvent::ComputerDeals, [](int32_t) { return StadiumComputerDeals(); }},
        {OwnerEvent::ProjectFlags, [](int32_t) { return OwnerProjectFlagsReset(); }},
        {OwnerEvent::StadiumAgeing, [](int32_t) { return StadiumSeasonAge(); }},
        {OwnerEvent::ComputerUpgrades, StadiumComputerUpgrade},
    }};
    for (const Step& step : kSteps) {
        // Announced before the step runs, so a listener hears of a step even if it then fails.
        // After a failure neither the pump nor the later steps run.
        OwnerEventNotify(step.event);
        DB_TRY(step.run(season));
        ProgressPump();
    }
    return DbResult::Ok;
}

DbResult OwnerProjectFlagsReset()
{
    for (const TeamId team : LeagueTeams()) {
        int32_t moving = 0;
        int32_t building = 0;
        if (DbExec("select ORPS into ?, OBPS into ? from OTRL where TGID = ?"_q, &moving, &building, team) !=
            DbResult::Ok) {
            // A team whose OTRL row cannot be read counts as having no approved project, so all
            // three of its flags are cleared.
            moving = 0;
            building = 0;
        }
        constexpr int32_t kApproved = 1;
        DB_TRY(DbExec("update OWNR set OFRN = 0 where TGID = ?"_q, team));
        // An approved project keeps its flag over the turn of the season. With OBPS 1 and ORPS 0,
        // OFRB stays while OFRT is cleared; OFRN is cleared in any case.
        if (building != kApproved)
            DB_TRY(DbExec("update OWNR set OFRB = 0 where TGID = ?"_q, team));
        if (moving != kApproved)
            DB_TRY(DbExec("update OWNR set OFRT = 0 where TGID = ?"_q, team));
    }
    return DbResult::Ok;
}

DbResult OwnerAutoFlagsSync()
{
    for (const TeamId team : LeagueTeams()) {
        int32_t user = 0;
        DB_TRY(DbExec("select CFUC into ? from OWNR where TGID = ?"_q, &user, team));
        int32_t handedOver = 0;
        // For a computer's team the first test already decides and the head skivor is not read. A
        // user's team without a readable head skivor also gets 0, so OFSI never keeps an old
        // value.
        if (user != 1 ||
            DbExec("select CFCO into ? from SKVR where TGID = ? and COPS = 0"_q, &handedOver, team) != DbResult::Ok)
            handedOver = 0;
        DB_TRY(DbExec("update OWNR set OFSI = ? where TGID = ?"_q, handedOver, team));
    }
    return DbResult::Ok;
}

DbResult OwnerFlagsSeasonStart(int32_t season)
{
    if (!InPreseason())
        return DbResult::Ok;
    // This wipes what OwnerGraceYearSet wrote, so a grace year meant for season 0 has to be set
    // after this call.
    if (season == 0)
        DB_TRY(AllowNoRow(DbExec("update OWNR set OFYR = 0"_q)));
    return OwnerAutoFlagsSync();
}

DbResult OwnerReplaceLeaving()
{
    OwnrRow owners;
    for (const TeamId team : LeagueTeams()) {
        int32_t sells = 0;
        const DbResult read = DbExec("select SLTM into ? from OWNR where TGID = ?"_q, &sells, team);
        if (IsNoRow(read) || sells == 0)
            continue;
        DB_TRY(read);
        // The old row goes before the new owner is generated, so that the team does not end up
        // with two. If generating fails, the walk stops there with the old row already deleted.
        DB_TRY(DbExec("delete from OWNR where TGID = ?"_q, team));
        DB_TRY(OwnerGenerate(owners, team));
    }
    return DbResult::Ok;
}

DbResult PlaybookNameRefresh(TeamId team)
{
    int32_t playbook = 0;
    std::string shortName;
    DB_TRY(DbExec("select TOPB into ?, TSNA into ? from TEAM where TGID = ?"_q, &playbook, &shortName, team));
    std::string headSkivor;
    const DbResult head = DbExec("select CLNA into ? from SKVR where TGID = ? and COPS = 0"_q, &headSkivor, team);
    // A team between head skivors keeps its playbook's name until it has one.
    if (IsNoRow(head))
        return DbResult::Ok;
    DB_TRY(head);
    std::string name = shortName + " - " + headSkivor;
    // The min lets resize only shorten; a short name would otherwise be padded with null
    // characters. A five-letter team name and the separator take 8 of the 21 characters, leaving
    // 13 for the head skivor.
    name.resize(std::min(name.size(), kPlaybookNameLength));
    return SetPlaybookNameById(playbook, name, PlaybookSide::Offence);
}

DbResult TeamPlaybookNamesRefresh()
{
    // A team without a head skivor counts as done, so it does not keep the teams after it from
    // being refreshed; other failures end the walk.
    for (const TeamId team : LeagueTeams())
        DB_TRY(PlaybookNameRefresh(team));
    return DbResult::Ok;
}

}  // namespace franchise
