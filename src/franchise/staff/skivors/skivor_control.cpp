/*
 * Decides whether the user or the computer handles a team's business by writing CFUC and the task
 * switches in SKVR, and moves single switches to and from their saved copies. SwitchWrite and a
 * restore pass the value on to MirrorToOwner, which repeats it in OWNR for a head in owner mode;
 * SkivorSwitchesFromOwner carries values the other way. Methods for all heads collect the ids
 * through HeadSkivors before they write. Field codes are bound as query parameters, so one
 * statement serves every switch.
 */
#include "franchise/staff/skivors/skivor_control.h"

#include "franchise/personnel/contracts/contract_write.h"
#include "franchise/records/money/payroll.h"
#include "franchise/staff/owner/owner_model.h"

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

constexpr FourCc kUserControl = "CFUC"_cc;
constexpr int32_t kHeadPost = 0;
constexpr int32_t kUnplayed = 1;

/// Each switch and the field that keeps its saved copy; CFCO has none.
struct SavedSwitch {
    FourCc live;
    FourCc saved;
};
// Searched by the live code. As CFCO is not listed, SwitchCopyOne answers NoSuchField for it, and
// a copy over several skivors ends at the first of them.
constexpr std::array kSavedSwitches = {
    SavedSwitch{"CFUC"_cc, "COUS"_cc}, SavedSwitch{"CFRP"_cc, "CORP"_cc}, SavedSwitch{"CFFA"_cc, "COFA"_cc},
    SavedSwitch{"CFDA"_cc, "CODA"_cc}, SavedSwitch{"CFDP"_cc, "CODP"_cc}, SavedSwitch{"CFRR"_cc, "CORR"_cc},
    SavedSwitch{"CFFR"_cc, "COFR"_cc}, SavedSwitch{"CFEX"_cc, "COEX"_cc},
};

bool OwnerMode()
{
    return DbValueOr(0, "select OOWN from GOPT"_q) != 0;
}

/// In owner mode a league team's head skivor shares his switches with his owner.
DbResult MirrorToOwner(SkivorId skivor, FourCc field, int32_t value)
{
    if (!OwnerMode())
        return DbResult::Ok;
    TeamId team = kNoTeam;
    int32_t post = 0;
    DB_TRY(DbExec("select TGID into ?, COPS into ? from SKVR where CCID = ?"_q, &team, &post, skivor));
    // Free agents and assistants have no owner to share with, so for them this succeeds without
    // writing.
    if (team >= kFreeAgentTeam || post != kHeadPost)
        return DbResult::Ok;
    return AllowNoRow(DbExec("update OWNR set ? = ? where TGID = ?"_q, field, value, team));
}

DbResult SwitchWrite(SkivorId skivor, FourCc field, int32_t value)
{
    DB_TRY(DbExec("update SKVR set ? = ? where CCID = ?"_q, field, value, skivor));
    return MirrorToOwner(skivor, field, value);
}

// The scan is finished before the callers write to SKVR. Sorting makes them work in order of CCID,
// whatever order the scan returned.
DbResult HeadSkivors(std::vector<SkivorId>& heads)
{
    SkivorId skivor = kNoSkivor;
    DbScan rows("select CCID into ? from SKVR where TGID < ? and COPS = ?"_q, &skivor, kFreeAgentTeam, kHeadPost);
    while (rows.Next())
        heads.push_back(skivor);
    DB_TRY(AllowNoRow(rows.Result()));
    std::ranges::sort(heads);
    return DbResult::Ok;
}

// For CFRP a save copies CFRP into CORP, and a restore copies CORP into CFRP. Only the restore
// changes a live switch, so only it is mirrored; the saved copies stay in SKVR.
DbResult SwitchCopyOne(SkivorId skivor, FourCc taskSwitch, SwitchCopy copy)
{
    const auto found = std::ranges::find(kSavedSwitches, taskSwitch, &SavedSwitch::live);
    if (found == kSavedSwitches.end())
        return DbResult::NoSuchField;
    const FourCc from = copy == SwitchCopy::Save ? found->live : found->saved;
    const FourCc to = copy == SwitchCopy::Save ? found->saved : found->live;
    int32_t value = 0;
    DB_TRY(DbExec("select ? into ? from SKVR where CCID = ?"_q, from, &value, skivor));
    DB_TRY(DbExec("update SKVR set ? = ? where CCID = ?"_q, to, value, skivor));
    return copy == SwitchCopy::Restore ? MirrorToOwner(skivor, to, value) : DbResult::Ok;
}

DbResult HeadSkivorsCopy(FourCc taskSwitch, SwitchCopy copy)
{
    std::vector<SkivorId> heads;
    DB_TRY(HeadSkivors(heads));
    for (const SkivorId head : heads)
        DB_TRY(SwitchCopyOne(head, taskSwitch, copy));
    return DbResult::Ok;
}

}  // namespace

// CFUC and the eight task switches are opposites: User writes 1 and eight zeros, Computer writes 0
// and eight ones. Only SKVR is written, so a caller that wants the owner to follow has to mirror
// the values itself.
DbResult SkivorUserControlSet(SkivorId skivor, SkivorControl control)
{
    const int32_t user = control == SkivorControl::User ? 1 : 0;
    const int32_t computer = 1 - user;
    return DbExec("update SKVR set CFUC = ?, CFRP = ?, CFFA = ?, CFDA = ?, CFDP = ?, CFRR = ?, CFFR = ?, CFEX = ?, "
                  "CFCO = ? where CCID = ?"_q,
                  user, computer, computer, computer, computer, computer, computer, computer, computer, skivor);
}

// Changes just the one field. Given CFUC it would leave the task switches as they are, which is
// why HeadSkivorsSwitchSet treats that code separately.
DbResult SkivorTaskSwitchSet(SkivorId skivor, FourCc taskSwitch, bool on)
{
    return SwitchWrite(skivor, taskSwitch, on ? 1 : 0);
}

DbResult HeadSkivorsSwitchSet(FourCc taskSwitch, bool on)
{
    std::vector<SkivorId> heads;
    DB_TRY(HeadSkivors(heads));
    for (const SkivorId head : heads) {
        if (taskSwitch != kUserControl) {
            DB_TRY(SkivorTaskSwitchSet(head, taskSwitch, on));
            continue;
        }
        // This call does not reach the owner, so the same nine values are mirrored one by one
        // below: with on, CFUC is 1 and each task 0.
        DB_TRY(SkivorUserControlSet(head, on ? SkivorControl::User : SkivorControl::Computer));
        DB_TRY(MirrorToOwner(head, kUserControl, on ? 1 : 0));
        for (const FourCc task : kSkivorTaskSwitches)
            DB_TRY(MirrorToOwner(head, task, on ? 0 : 1));
    }
    return DbResult::Ok;
}

// The scan has to select CCID, and it is read to its end here.
DbResult SkivorSwitchesSaveRestore(DbScan& rows, FourCc taskSwitch, SwitchCopy copy)
{
    // Collected first: a restore writes the rows under the scan.
    std::vector<SkivorId> skivors;
    while (rows.Next())
        skivors.push_back(rows.Int("CCID"_cc));
    DB_TRY(AllowNoRow(rows.Result()));
    for (const SkivorId skivor : skivors)
        DB_TRY(SwitchCopyOne(skivor, taskSwitch, copy));
    return DbResult::Ok;
}

DbResult SkivorSwitchSave(SkivorId skivor, FourCc taskSwitch)
{
    return SwitchCopyOne(skivor, taskSwitch, SwitchCopy::Save);
}

DbResult SkivorSwitchRestore(SkivorId skivor, FourCc taskSwitch)
{
    return SwitchCopyOne(skivor, taskSwitch, SwitchCopy::Restore);
}

DbResult HeadSkivorsSwitchSave(FourCc taskSwitch)
{
    return HeadSkivorsCopy(taskSwitch, SwitchCopy::Save);
}

DbResult HeadSkivorsSwitchRestore(FourCc taskSwitch)
{
    return HeadSkivorsCopy(taskSwitch, SwitchCopy::Restore);
}

// The control flag goes first because it overwrites all eight task switches; the loop then puts
// the owner's own setting in each. In the reverse order his individual settings would be lost. Any
// value other than 0 is stored as 1.
DbResult SkivorSwitchesFromOwner(TeamId team, SkivorId skivor)
{
    int32_t user = 0;
    DB_TRY(DbExec("select CFUC into ? from OWNR where TGID = ?"_q, &user, team));
    DB_TRY(SkivorUserControlSet(skivor, user ? SkivorControl::User : SkivorControl::Computer));
    for (const FourCc taskSwitch : kSkivorTaskSwitches) {
        int32_t value = 0;
        DB_TRY(DbExec("select ? into ? from OWNR where TGID = ?"_q, taskSwitch, &value, team));
        DB_TRY(SkivorTaskSwitchSet(skivor, taskSwitch, value != 0));
    }
    return DbResult::Ok;
}

DbResult OwnerFieldSet(TeamId team, FourCc field, int32_t value)
{
    DB_TRY(DbExec("update OWNR set ? = ? where TGID = ?"_q, field, value, team));
    // OFSI, which callers write straight after CFUC, leaves here, so a handover mends the
    // contracts only once.
    if (field != kUserControl)
        return DbResult::Ok;
    DB_TRY(OwnerGraceYearSet(team, 0));
    if (value != 0)
        return DbResult::Ok;
    // The computer takes the owner over: what the user signed beyond reason is mended, and his dead money forgiven.
    DB_TRY(TeamContractsCorrect(team));
    return CapChargesClear(team);
}

// Only clears GFHU and never sets it. The lookup for kNoTeam works while the skivor's row still
// names the team; once he has been released, the caller has to pass it.
DbResult TeamGamesUserFlagRefresh(SkivorId skivor, TeamId team)
{
    if (team == kNoTeam)
        DB_TRY(DbExec("select TGID into ? from SKVR where CCID = ?"_q, &team, skivor));
    int32_t week = 0;
    int32_t game = 0;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    DbScan games("select SEWN into ?, SGNM into ?, GHTG into ?, GATG into ? from SCHD where GSTA = ? and GHTG = ? or "
                 "GATG = ?"_q,
                 &week, &game, &home, &away, kUnplayed, team, team);
    while (games.Next()) {
        // For team 4, a game with home 4 and away 9 gives 9, and one with home 9 and away 4 gives
        // 9 as well.
        const TeamId opponent = home == team ? away : home;
        // An opponent without a head counts as run by the computer, so the game loses its mark.
        const int32_t userOpponent =
            DbValueOr(0, "select CFUC from SKVR where TGID = ? and COPS = ?"_q, opponent, kHeadPost);
        if (userOpponent == 0)
            DB_TRY(DbExec("update SCHD set GFHU = 0 where SEWN = ? and SGNM = ?"_q, week, game));
    }
    return AllowNoRow(games.Result());
}

// Writes SKVR alone. A switch set this way does not reach the owner, as it does through
// SkivorTaskSwitchSet.
DbResult SkivorFieldSet(SkivorId skivor, FourCc field, int32_t value)
{
    return DbExec("update SKVR set ? = ? where CCID = ?"_q, field, value, skivor);
}

DbResult SkivorTextSet(SkivorId skivor, FourCc field, std::string_view text)
{
    return DbExec("update SKVR set ? = ? where CCID = ?"_q, field, text, skivor);
}

// Removes the row and nothing else: TEAM.TCSA is not adjusted, as it is in SkivorRelease.
DbResult SkivorRowDelete(SkivorId skivor)
{
    return DbExec("delete from SKVR where CCID = ?"_q, skivor);
}

// The condition does not look at the team, so unemployed skivors go too unless their COPS is the
// head's.
DbResult SkivorRowsDeleteNonHead()
{
    return DbExec("delete from SKVR where COPS != ?"_q, kHeadPost);
}

}  // namespace franchise
