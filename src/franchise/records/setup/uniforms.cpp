/*
 * Works out which uniform a team wears at home and away, and picks at most one game per team for
 * an alternate. Numbers below the team's row count in TUNI are its own uniforms, and higher ones
 * run on into the generic ones. For a match the home number has to be settled first, because
 * AwayUniformForMatch chooses the away uniform to contrast with it. AltUniformScheduleBuild fills
 * TAUN, from which HomeUniformForWeek later reads the current week.
 */
#include "franchise/records/setup/uniforms.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/weeks.h"

namespace franchise {
namespace {

constexpr int32_t kFirstAlternate = 2;
constexpr int32_t kMondayGame = 4;

// `whenRelocated` takes the place of the TEAM field for a relocated team, whose field is neither
// read nor written here.
struct Wardrobe {
    FourCc field;
    int32_t whenRelocated;
};

constexpr Wardrobe kHome{"TUHO"_cc, 0};
constexpr Wardrobe kAway{"TUAW"_cc, 1};

DbResult ReadRelocated(TeamId team, bool& relocated)
{
    int32_t type = 0;
    DB_TRY(DbExec("select TTYP into ? from TEAM where TGID = ?"_q, &type, team));
    relocated = type == kRelocatedTeamType;
    return DbResult::Ok;
}

DbResult ReadDefault(TeamId team, Wardrobe wardrobe, int32_t& number)
{
    number = kNoUniform;
    bool relocated = false;
    DB_TRY(ReadRelocated(team, relocated));
    if (!relocated)
        return DbExec("select ? into ? from TEAM where TGID = ?"_q, wardrobe.field, &number, team);
    number = wardrobe.whenRelocated;
    return DbResult::Ok;
}

DbResult WriteDefault(TeamId team, Wardrobe wardrobe, int32_t number)
{
    bool relocated = false;
    DB_TRY(ReadRelocated(team, relocated));
    // A change for a relocated team is dropped and still reported as Ok.
    return relocated ? DbResult::Ok : DbExec("update TEAM set ? = ? where TGID = ?"_q, wardrobe.field, number, team);
}

DbResult ResolveWithShade(TeamId team, int32_t number, ResolvedUniform& uniform, bool& light)
{
    DB_TRY(UniformResolve(team, number, uniform));
    // Generic uniforms alternate, even ones dark and odd ones light. For a team with 3 of its own,
    // number 3 is generic 0 and dark, number 4 is generic 1 and light. For its own uniforms, ULTF
    // replaces this value.
    light = uniform.index % 2 == 1;
    return uniform.generic ? DbResult::Ok : UniformIsLight(team, number, light);
}

/// Leaves `number` as it is when the team has no uniform of that shade.
DbResult FindOwnUniform(TeamId team, bool light, int32_t& number)
{
    // Among dark uniforms the highest UFAD wins. Among light ones ULTF is equal in all rows, so
    // the lowest TUCO decides.
    DbScan uniforms("select TUCO into ? from TUNI inner join UNIF on UNIF.UFID = TUNI.UFID "
                    "where TGID = ? and UNIF.ULTF = ? order by UNIF.? desc, TUCO"_q,
                    &number, team, light, light ? "ULTF"_cc : "UFAD"_cc);
    return uniforms.Next() ? DbResult::Ok : uniforms.Result();
}

DbResult ChooseAwayUniform(TeamId home, TeamId away, int32_t homeNumber, int32_t& number)
{
    bool relocated = false;
    ResolvedUniform uniform;
    DB_TRY(ReadRelocated(away, relocated));
    if (relocated) {
        DB_TRY(UniformResolve(home, homeNumber, uniform));
        // Of the home team's own uniforms only number 0 counts as dark here, without a look at
        // ULTF. Own number 0 therefore gives the away team 1, and own number 1 gives it 0.
        const bool homeDark = uniform.generic ? uniform.index % 2 == 0 : homeNumber == 0;
        number = homeDark ? kAway.whenRelocated : kHome.whenRelocated;
        return DbResult::Ok;
    }

    bool homeLight = false;
    bool awayLight = false;
    DB_TRY(ResolveWithShade(home, homeNumber, uniform, homeLight));
    DB_TRY(TeamAwayUniform(away, number));
    // From here on `uniform` describes the away team's uniform, which the steps below rely on.
    DB_TRY(ResolveWithShade(away, number, uniform, awayLight));
    if (homeLight != awayLight)
        return DbResult::Ok;
    if (!uniform.generic)
        return FindOwnUniform(away, !homeLight, number);
    // Taking the index off gives the team's own count, where the generic uniforms start. With 3 of
    // its own, default 4 against a light home side becomes 4 - 1 = 3, which is dark; default 3
    // against a dark one becomes 3 + 1 = 4.
    const int32_t firstGeneric = number - uniform.index;
    number = homeLight ? firstGeneric : firstGeneric + 1;
    return DbResult::Ok;
}

/// The last home game against a rival, else the last on a Monday, else the last of all.
DbResult ScheduleAlternate(TeamId team)
{
    DbValueList rivals{"TRV1"_cc, "TRV2"_cc, "TRV3"_cc};
    DB_TRY(DbSelectFirst("TEAM"_cc, DbCol("TGID"_cc) == team, rivals));
    DbCond againstRival;
    for (const DbValueEntry& rival : rivals)
        againstRival = againstRival || DbCol("GATG"_cc) == rival.value.Int();

    // The empty condition at the end admits any regular home game. Rival games in weeks 3 and 11
    // give week 11, even if there is a Monday game in week 14.
    for (const DbCond& occasion : {againstRival, DbCol("GDAT"_cc) == kMondayGame, DbCond()}) {
        int32_t week = 0;
        const DbResult found = DbExec("select max(SEWN) into ? from SCHD where ?"_q, &week,
                                      DbCol("GHTG"_cc) == team && DbCol("SEWT"_cc) == WeekType::Regular && occasion);
        if (IsNoRow(found))
            continue;
        int32_t count = 0;
        DB_TRY(FirstFailure(found, TeamUniformCount(team, count)));
        // Numbers 0 and 1 are no alternates, so a team with two uniforms or fewer gets 0 for that
        // week.
        const int32_t number = count > kFirstAlternate ? FranRandom(kFirstAlternate, count) : 0;
        return DbExec("insert into TAUN set SEWN = ?, TGID = ?, TUCO = ?"_q, week, team, number);
    }
    // A team without a regular home game gets no row, which is no failure.
    return DbResult::Ok;
}

}  // namespace

DbResult UniformId(TeamId team, int32_t number, int32_t& id)
{
    id = -1;
    return DbExec("select UFID into ? from TUNI where TGID = ? and TUCO = ?"_q, &id, team, number);
}

DbResult UniformIsLight(TeamId team, int32_t number, bool& light)
{
    light = false;
    int32_t id = 0;
    DB_TRY(UniformId(team, number, id));
    return DbExec("select ULTF into ? from UNIF where UFID = ?"_q, &light, id);
}

// Both numbers are looked up in TUNI without UniformResolve, so they have to be the teams' own
// uniforms. A failure leaves `contrast` false.
DbResult UniformsContrast(TeamId first, int32_t firstNumber, TeamId second, int32_t secondNumber, bool& contrast)
{
    contrast = false;
    bool firstLight = false;
    bool secondLight = false;
    DB_TRY(UniformIsLight(first, firstNumber, firstLight));
    DB_TRY(UniformIsLight(second, secondNumber, secondLight));
    contrast = firstLight != secondLight;
    return DbResult::Ok;
}

DbResult TeamUniformCount(TeamId team, int32_t& count)
{
    return DbExec("select count(*) into ? from TUNI where TGID = ?"_q, &count, team);
}

DbResult UniformResolve(TeamId team, int32_t number, ResolvedUniform& uniform)
{
    uniform = {false, number};
    int32_t count = 0;
    DB_TRY(TeamUniformCount(team, count));
    // Only the count is compared, so a team's own uniforms must be numbered from 0 without gaps:
    // of 3, number 2 is its own and number 3 is generic 0.
    if (number >= count)
        uniform = {true, number - count};
    return DbResult::Ok;
}

DbResult TeamHomeUniform(TeamId team, int32_t& number)
{
    return ReadDefault(team, kHome, number);
}

DbResult TeamAwayUniform(TeamId team, int32_t& number)
{
    return ReadDefault(team, kAway, number);
}

DbResult TeamSetHomeUniform(TeamId team, int32_t number)
{
    return WriteDefault(team, kHome, number);
}

DbResult TeamSetAwayUniform(TeamId team, int32_t number)
{
    return WriteDefault(team, kAway, number);
}

DbResult HomeUniformForWeek(TeamId team, int32_t& number)
{
    number = kNoUniform;
    bool relocated = false;
    bool alternates = false;
    DB_TRY(ReadRelocated(team, relocated));
    DB_TRY(DbExec("select OAUS into ? from MOPT"_q, &alternates));
    if (alternates && !relocated) {
        const DbResult found = DbExec(
            "select TUCO into ? from TAUN inner join SEAI on SEAI.SEWN = TAUN.SEWN where TGID = ?"_q, &number, team);
        // Having no row for the current week is the usual case and leads on to the default; any
        // other outcome, good or bad, is returned.
        if (!IsNoRow(found))
            return found;
    }
    return TeamHomeUniform(team, number);
}

DbResult AwayUniformForMatch(TeamId home, TeamId away, int32_t homeNumber, int32_t& number)
{
    const DbResult result = ChooseAwayUniform(home, away, homeNumber, number);
    // ChooseAwayUniform may have stored the away default before a later query fails, and that must
    // not pass for a choice.
    if (result != DbResult::Ok)
        number = kNoUniform;
    return result;
}

DbResult AltUniformScheduleBuild()
{
    // Without the clearing, a second build would add its rows beside the old ones. If it fails
    // nothing is scheduled, whereas one team's failure does not stop the others.
    DB_TRY(AltUniformScheduleClear());
    DbResult result = DbResult::Ok;
    for (const TeamId team : LeagueTeams())
        result = FirstFailure(result, ScheduleAlternate(team));
    return result;
}

DbResult AltUniformScheduleClear()
{
    return DbExec("delete from TAUN"_q);
}

}  // namespace franchise
