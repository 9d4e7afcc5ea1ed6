/*
 * Rewrites a skivor's SKVR row when he signs, is released or fired, quits or serves out a season,
 * and carries the effects into payroll, news, trust, mail and the owner's control flags.
 * SkivorSign and SkivorRelease do the central work: signing releases another holder of the post,
 * and UserTakesTeam, SkivorFire and SkivorQuit build on the two. StaffContractYearRoll counts
 * contracts down to 0, and StaffReleaseExpired then moves out those who have reached it. Several
 * methods read the old row before they change it, because later steps need the former team, post
 * or pay.
 */
#include "franchise/staff/skivors/skivor_contracts.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/session_ctl.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/contracts/contract_write.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/news/story_events.h"
#include "franchise/season/calendar.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/hooks.h"
#include "franchise/staff/carousel/staff_pool.h"
#include "franchise/staff/skivors/skivor_control.h"
#include "franchise/staff/skivors/staff_history.h"
#include "franchise/staff/skivors/staff_model.h"

#include <algorithm>

namespace franchise {
namespace {

/// Trust that a skivor gains by joining the user's team, and loses by being fired from it.
constexpr int32_t kTrustStep = 25;
/// The letter to the user when he breaks up a full staff.
constexpr int32_t kMailDelayWeeks = 2;
// Compared with the number of the team's rows that have contract years left, so a match means one
// contract for each post.
constexpr int32_t kFullStaff = static_cast<int32_t>(kStaffPostCount);
/// COTY of the skivor that the user plays.
constexpr int32_t kUserMadeSkivor = 2;

// Holds a single hook for the whole program: setting another replaces it, and setting an empty one
// removes it.
struct SkivorContractsState {
    SkivorFiredHook firedHook;
};

SkivorContractsState state;

DbResult OptionRead(DbQuery<1> query, int32_t& value)
{
    return DbExec(query, &value);
}

// The amount is signed and 64 bits wide so that one method can add and subtract. Callers widen a
// salary through uint32_t to int64_t before negating it; negating the 32-bit unsigned value would
// wrap round to a large positive one. With a payroll of 1000, an amount of -1500 gives 0 and not
// -500.
DbResult PayrollAdd(TeamId team, int64_t amount)
{
    int64_t payroll = 0;
    DB_TRY(DbExec("select TCSA into ? from TEAM where TGID = ?"_q, &payroll, team));
    // TCSA is unsigned: a payroll is never taken below nothing.
    const int64_t result = std::max<int64_t>(static_cast<uint32_t>(payroll) + amount, 0);
    return DbExec("update TEAM set TCSA = ? where TGID = ?"_q, static_cast<uint32_t>(result), team);
}

}  // namespace

// The steps depend on their order: the post is cleared first, the old contract is read before the
// update overwrites it, and the owner's switches are copied only once the row names the new team
// and post.
DbResult SkivorSign(StaffTerms terms)
{
    const SkivorId skivor = terms.skivor;
    const TeamId team = terms.team;
    const StaffPost post = terms.post;
    // A holder who is signed again for his own post is not released, so his running contract is
    // still there to be settled below.
    if (const auto holder = FranSkivorByTeamRole(team, post); holder && *holder != skivor)
        DB_TRY(SkivorRelease(team, *holder));
    if (team == FranUserTeamId())
        DB_TRY(FranSkivorAddTrust(skivor, kTrustStep));
    TeamId lastTeam = kNoTeam;
    int32_t heldPost = static_cast<int32_t>(StaffPost::None);
    TeamId currentTeam = kNoTeam;
    int32_t yearsLeft = 0;
    int32_t salary = 0;
    // CLCT has to be read here, because SkivorContinuityUpdate overwrites it with the new team and
    // the lineage step at the end needs the earlier one.
    DB_TRY(DbExec("select CLCT into ?, COPS into ?, TGID into ?, CCYL into ?, CSAL into ? from SKVR where CCID = ?"_q,
                  &lastTeam, &heldPost, &currentTeam, &yearsLeft, &salary, skivor));
    const auto previous = static_cast<StaffPost>(heldPost);
    // The demand below is worked out for this length, so a length of 0 is resolved before the
    // salary.
    const int32_t length = terms.length != 0 ? terms.length : SkivorContractYearsRange(post).standard;
    int32_t pay = terms.salary;
    if (pay == 0) {
        SkivorDemand demand;
        DB_TRY(SkivorSalaryDemand(skivor, team, post, length, demand));
        pay = demand.salary;
    }
    // Signed again by his own team during a running contract: his old pay leaves the payroll, or it counts twice.
    // Leaving another league team in a running contract takes his pay off that team's payroll in the same way.
    if (currentTeam <= kLastLeagueTeam && yearsLeft > 0 && IsAssistantPost(previous))
        DB_TRY(PayrollAdd(currentTeam, -static_cast<int64_t>(static_cast<uint32_t>(salary))));
    DB_TRY(DbExec("update SKVR set CSAL = ?, CCLN = ?, CCYL = ?, COPS = ?, TGID = ? where CCID = ?"_q, pay, length,
                  length, post, team, skivor));
    if (IsAssistantPost(post))
        DB_TRY(PayrollAdd(team, static_cast<uint32_t>(pay)));
    DB_TRY(AllowNoRow(SkivorContinuityUpdate(skivor, team, post)));
    // Runs after the row update, because in owner mode each switch is mirrored to the owner of the
    // team and post found in that row.
    if (post == StaffPost::Head)
        DB_TRY(AllowNoRow(SkivorSwitchesFromOwner(team, skivor)));
    DB_TRY(StaffNewsPost(team, skivor, static_cast<int32_t>(post), true));
    // Only a coordinator who becomes a head gets a lineage entry, under the team that CLCT named
    // before this signing.
    if (post == StaffPost::Head &&
        (previous == StaffPost::OffensiveCoordinator || previous == StaffPost::DefensiveCoordinator))
        DB_TRY(AllowNoRow(SkivorLineageAdd(lastTeam, skivor)));
    return DbResult::Ok;
}

// The run grows only if the history of the season before shows the same team and the same post. In
// season 5 the entry for season 4 is looked up: if it matches, a CCTC of 2 becomes 3, and if it
// differs or does not exist, CCTC becomes 0. CLCT is set to the team in either case.
DbResult SkivorContinuityUpdate(SkivorId skivor, TeamId team, StaffPost post)
{
    int32_t season = 0;
    int32_t count = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    DB_TRY(DbExec("select CCTC into ? from SKVR where CCID = ?"_q, &count, skivor));
    StaffSeason last;
    const DbResult found = StaffHistoryOf(skivor, season - 1, last);
    if (!IsNoRow(found))
        DB_TRY(found);
    // The result is tested first, so an entry that was not found is never compared.
    count = found == DbResult::Ok && last.team == team && last.post == post ? count + 1 : 0;
    return DbExec("update SKVR set CCTC = ?, CLCT = ? where CCID = ?"_q, count, team, skivor);
}

// Ends the contract and moves him to the free agents. CSAL stays in the row, but with CCYL at 0
// neither a second release nor a later signing takes it off a payroll again.
DbResult SkivorRelease(TeamId team, SkivorId skivor)
{
    int32_t yearsLeft = 0;
    int32_t length = 0;
    int32_t salary = 0;
    int32_t heldPost = 0;
    int32_t season = 0;
    DB_TRY(DbExec("select CCYL into ?, CCLN into ?, CSAL into ?, COPS into ? from SKVR where CCID = ?"_q, &yearsLeft,
                  &length, &salary, &heldPost, skivor));
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    auto post = static_cast<StaffPost>(heldPost);
    // A contract that ran out has already left the payroll in StaffContractYearRoll, so only one
    // with years left is subtracted here.
    if (IsAssistantPost(post) && yearsLeft > 0 && salary != 0)
        DB_TRY(PayrollAdd(team, -static_cast<int64_t>(static_cast<uint32_t>(salary))));
    DB_TRY(StaffNewsPost(team, skivor, heldPost, false));
    if (post != StaffPost::GeneralManager && post != StaffPost::ScoutingDirector) {
        // He falls back to the most senior other post that he has held.
        int32_t earlier = heldPost;
        // Ascending COPS puts the most senior post first, as the head's is 0. Seasons from the
        // current one on are left out. If no row matches, earlier keeps the post he holds now.
        const DbResult found =
            DbExec("select COPS into ? from OCIS where CCID = ? and SEYR < ? and COPS != ? order by COPS"_q, &earlier,
                   skivor, season, heldPost);
        if (!IsNoRow(found))
            DB_TRY(found);
        post = static_cast<StaffPost>(earlier);
    }
    DB_TRY(DbExec("update SKVR set COPS = ?, CLCT = ?, CCLN = 0, CCYL = 0, TGID = ? where CCID = ?"_q, post, team,
                  kFreeAgentTeam, skivor));
    if (skivor == FranUserSkivorId()) {
        // OwnerFieldSet starts the grace year, mends the contracts and forgives the dead money, in this order.
        DB_TRY(OwnerFieldSet(team, "CFUC"_cc, 0));
        DB_TRY(OwnerFieldSet(team, "OFSI"_cc, 1));
        FranUserSkivorReset();
    }
    // Comes last, so that an open pool receives him with his row already showing the fallback post
    // and no team.
    bool poolOpen = false;
    DB_TRY(StaffPoolIsOpen(poolOpen));
    if (poolOpen)
        DB_TRY(StaffPoolAdd(skivor));
    return DbResult::Ok;
}

// Works on contracts that stand at 0, so StaffContractYearRoll has to have counted them down
// before. SkivorRelease leaves the payroll alone for these rows.
DbResult StaffReleaseExpired()
{
    SkivorId skivor = kNoSkivor;
    TeamId team = kNoTeam;
    DbScan expired("select CCID into ?, TGID into ? from SKVR where TGID <= ? and CCYL = 0"_q, &skivor, &team,
                   kLastLeagueTeam);
    while (expired.Next()) {
        DB_TRY(SkivorRelease(team, skivor));
        // The released row has left the selection.
        expired.StepBack();
    }
    return AllowNoRow(expired.Result());
}

DbResult SkivorFire(SkivorId skivor)
{
    int32_t heldPost = 0;
    TeamId team = kNoTeam;
    DB_TRY(DbExec("select COPS into ?, TGID into ? from SKVR where CCID = ?"_q, &heldPost, &team, skivor));
    // Kept from before the release, which may replace COPS with an earlier post; the news at the
    // end must still know whether a head was fired.
    const auto post = static_cast<StaffPost>(heldPost);
    // Asked before the release, which calls FranUserSkivorReset for the user's skivor.
    const bool userSkivor = skivor == FranUserSkivorId();
    if (team == FranUserTeamId()) {
        // Counted while his contract still runs. After the release the staff would be one short
        // and the number could not match.
        if (DbCount("select * from SKVR where TGID = ? and CCYL > 0"_q, team) == kFullStaff)
            DB_TRY(MailInbox::Send(MailType::StaffVacancy, CalNow() + kMailDelayWeeks * kSlotsPerWeek));
        DB_TRY(FranSkivorSubTrust(skivor, kTrustStep));
    }
    int32_t changesAllowed = 1;
    int32_t ownerMode = 0;
    int32_t news = 0;
    DB_TRY(OptionRead("select OFCF into ? from GOPT"_q, changesAllowed));
    DB_TRY(OptionRead("select OOWN into ? from GOPT"_q, ownerMode));
    DB_TRY(OptionRead("select MOEN into ? from MOPT"_q, news));
    // With staff changes off the method stops here: the trust and the letter above have taken
    // effect, but his row stays as it was and the hook is not called.
    if (changesAllowed != 1)
        return DbResult::Ok;
    if (ownerMode != 0) {
        // The release reads CSAL to correct the payroll, so the salary is cleared only afterwards.
        DB_TRY(SkivorRelease(team, skivor));
        DB_TRY(DbExec("update SKVR set CRAT = 0, CLTF = ?, CSAL = 0 where CCID = ?"_q, team, skivor));
    } else {
        DB_TRY(DbExec("update SKVR set TGID = ?, CRAT = 0, CCLN = 0, CCYL = 0, CLTF = ?, CSAL = 0 where CCID = ?"_q,
                      kFreeAgentTeam, team, skivor));
    }
    if (userSkivor) {
        TeamId deidTeam = kNoTeam;
        SkivorId deidSkivor = kNoSkivor;
        const DbResult found = DbExec("select TGID into ?, CCID into ? from DEID"_q, &deidTeam, &deidSkivor);
        if (!IsNoRow(found))
            DB_TRY(found);
        // Either match is enough to clear the row: the team he was fired from, or the skivor
        // himself.
        if (found == DbResult::Ok && (deidTeam == team || deidSkivor == skivor))
            DB_TRY(DbExec("update DEID set TGID = ?, CCID = ?"_q, kNoTeam, kNoSkivor));
        DB_TRY(TeamContractsCorrect(team));
        DB_TRY(CapChargesClear(team));
        // The team is passed explicitly, because his own row now names the free agents.
        DB_TRY(TeamGamesUserFlagRefresh(skivor, team));
    }
    if (news == 1 && post == StaffPost::Head)
        DB_TRY(StaffNewsPost(team, skivor, static_cast<int32_t>(StaffPost::Head), false));
    // Calling an empty std::function throws, so the hook is tested first. It runs after the
    // database writes and sees the finished state.
    if (state.firedHook)
        state.firedHook(skivor, team);
    return DbResult::Ok;
}

void SkivorHookSet(SkivorFiredHook hook)
{
    state.firedHook = std::move(hook);
}

DbResult SkivorQuit(SkivorId skivor, TeamId team)
{
    int32_t ownerMode = 0;
    int32_t news = 0;
    DB_TRY(OptionRead("select OOWN into ? from GOPT"_q, ownerMode));
    DB_TRY(OptionRead("select MOEN into ? from MOPT"_q, news));
    int32_t headIsUser = 0;
    // Read before the row changes: if the one who quits is the head, the team has no head row to
    // ask afterwards. A team without a head leaves the value at 0.
    DB_TRY(AllowNoRow(
        DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = ?"_q, &headIsUser, team, StaffPost::Head)));
    if (ownerMode != 0) {
        DB_TRY(SkivorRelease(team, skivor));
        DB_TRY(DbExec("update SKVR set CRAT = 0, CLTR = ? where CCID = ?"_q, team, skivor));
    } else {
        DB_TRY(DbExec("update SKVR set TGID = ?, CRAT = 0, CLTR = ? where CCID = ?"_q, kFreeAgentTeam, team, skivor));
    }
    if (headIsUser == 1) {
        DB_TRY(TeamGamesUserFlagRefresh(skivor, team));
        DB_TRY(TeamContractsCorrect(team));
        DB_TRY(CapChargesClear(team));
    }
    if (news == 1)
        DB_TRY(StaffNewsPost(team, skivor, static_cast<int32_t>(StaffPost::Head), false));
    return DbResult::Ok;
}

// A head who already holds the post cannot borrow from himself, so he gets kDefaultPhilosophy, as
// he does when the current head's own field is still kTeamDefaultStyle. A philosophy already
// chosen is left alone, field by field.
DbResult TakeTeamsPhilosophies(SkivorId head, TeamId team)
{
    const SkvrRow skivors;
    const std::optional<SkivorId> current = FranSkivorByTeamRole(team, StaffPost::Head);
    for (const FourCc field : {"AUQQ"_cc, "AUQB"_cc}) {
        if (skivors.Field(head, field, SkvrRow::kUnknown) != SkvrRow::kTeamDefaultStyle)
            continue;
        int32_t teams = kDefaultPhilosophy;
        if (current && *current != head)
            teams = skivors.Field(*current, field, kDefaultPhilosophy);
        if (teams == SkvrRow::kTeamDefaultStyle)
            teams = kDefaultPhilosophy;
        DB_TRY(DbExec("update SKVR set ? = ? where CCID = ?"_q, field, teams, head));
    }
    return DbResult::Ok;
}

// Philosophies come first, while the team's present head can still be found. The owner's flag is
// set before SkivorSign, which copies the owner's switches onto the new head.
DbResult UserTakesTeam(SkivorId user, TeamId team, int32_t salary, int32_t length)
{
    const TeamId former = FranUserTeamId();
    DB_TRY(TakeTeamsPhilosophies(user, team));
    if (team != former) {
        if (const auto head = FranSkivorByTeamRole(team, StaffPost::Head)) {
            // With staff changes off SkivorFire leaves him in his post; SkivorSign then releases
            // him as its holder.
            DB_TRY(SkivorFire(*head));
            DB_TRY(SkivorUserControlSet(*head, SkivorControl::Computer));
        }
        if (const auto manager = FranSkivorByTeamRole(team, StaffPost::GeneralManager))
            DB_TRY(SkivorUserControlSet(*manager, SkivorControl::Computer));
        // The range check keeps kNoTeam and the free agents from being handed over as if they were
        // a team with an owner.
        if (former >= 0 && former <= kLastLeagueTeam) {
            // Handing the old team to the computer also mends its contracts and forgives its dead money.
            DB_TRY(OwnerFieldSet(former, "CFUC"_cc, 0));
            DB_TRY(OwnerFieldSet(former, "OFSI"_cc, 1));
        }
    }
    DB_TRY(OwnerFieldSet(team, "CFUC"_cc, 1));
    DB_TRY(OwnerFieldSet(team, "OFSI"_cc, 0));
    DB_TRY(SkivorSign({user, team, StaffPost::Head, salary, length}));
    DB_TRY(SkivorSetCigm(user, true));
    // SkivorSign has just copied the owner's task switches, which may still leave tasks to the
    // computer; this gives all of them to the user.
    DB_TRY(SkivorUserControlSet(user, SkivorControl::User));
    // Outside skivor creation a contract of 3 years starts with 4 left, so the next
    // StaffContractYearRoll brings it to the full 3. CCLN is read from the row because the length
    // passed in may be 0.
    if (!InSkivorCreation())
        DB_TRY(DbExec("update SKVR set CCYL = CCLN + 1 where CCID = ?"_q, user));
    FranUserSkivorReset();
    DB_TRY(AllowNoRow(DbExec("delete from OWSC where CCID = ?"_q, user)));
    DB_TRY(AllowNoRow(DbExec("delete from OSCE where CCID = ?"_q, user)));
    DB_TRY(AllowNoRow(DbExec("delete from OWSC where SCOT = ?"_q, team)));
    DB_TRY(DbExec("update SKVR set COTY = ? where CCID = ?"_q, kUserMadeSkivor, user));
    Session().SetMode(CareerMode::None);
    if (!FranOpenedAsNew())
        DB_TRY(AllowNoRow(DbExec("update PLAY set SCRG = 0 where TGID = ?"_q, team)));
    return DbResult::Ok;
}

DbResult SkivorSetCigm(SkivorId skivor, bool generalManager)
{
    SkvrRow row;
    return row.SetCigm(skivor, generalManager);
}

// The update changes neither TGID nor CCID, so each row stays in the selection and the scan needs
// no step back, unlike in StaffReleaseExpired.
DbResult StaffContractYearRoll()
{
    SkivorId skivor = kNoSkivor;
    TeamId team = kNoTeam;
    int32_t yearsLeft = 0;
    int32_t heldPost = 0;
    int32_t salary = 0;
    DbScan staff("select CCID into ?, TGID into ?, CCYL into ?, COPS into ?, CSAL into ? from SKVR where TGID <= ? "
                 "order by CCID"_q,
                 &skivor, &team, &yearsLeft, &heldPost, &salary, kLastLeagueTeam);
    while (staff.Next()) {
        // A contract at 0 stays there. Going on to -1 would hide it from StaffReleaseExpired,
        // which looks for exactly 0.
        if (yearsLeft == 0)
            continue;
        DB_TRY(DbExec("update SKVR set CCYL = ? where CCID = ?"_q, yearsLeft - 1, skivor));
        // The last year is being used up: 1 becomes 0 and an assistant's pay leaves the payroll
        // now, not at his release.
        if (yearsLeft == 1 && IsAssistantPost(static_cast<StaffPost>(heldPost)))
            DB_TRY(PayrollAdd(team, -static_cast<int64_t>(static_cast<uint32_t>(salary))));
    }
    return AllowNoRow(staff.Result());
}

}  // namespace franchise
