#include "franchise/records/league/team_lookups.h"

namespace franchise {

namespace {

/// CDTY below this plays three down linemen.
constexpr int32_t kFourManFront = 50;

}  // namespace

DbResult TeamHasHeadSkivor(TeamId team, bool& has)
{
    has = false;
    int32_t count = 0;
    DB_TRY(DbExec("select count(*) into ? from SKVR where TGID = ? and COPS = 0"_q, &count, team));
    has = count > 0;
    return DbResult::Ok;
}

DbResult TeamHeadSkivorByteField(TeamId team, FourCc field, bool& flag)
{
    flag = false;
    bool has = false;
    DB_TRY(TeamHasHeadSkivor(team, has));
    if (!has) {
        flag = true;
        return DbResult::Ok;
    }
    int32_t value = 0;
    const DbResult read = DbExec("select ? into ? from SKVR where TGID = ? and COPS = 0"_q, field, &value, team);
    flag = read == DbResult::Ok && value != 0;
    return read;
}

DbResult TeamHeadSkivorCdtyLow(TeamId team, bool& threeFour)
{
    threeFour = false;
    int32_t front = 0;
    DB_TRY(DbExec("select CDTY into ? from SKVR where TGID = ? and COPS = 0"_q, &front, team));
    threeFour = front < kFourManFront;
    return DbResult::Ok;
}

DbResult StaffGetMemberField(TeamId team, bool& userControlled)
{
    userControlled = false;
    int32_t flag = 0;
    DB_TRY(AllowNoRow(DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &flag, team)));
    userControlled = flag != 0;
    return DbResult::Ok;
}

DbResult LeagueTeamType(TeamId team, int32_t& type)
{
    return DbExec("select TTYP into ? from TEAM where TGID = ?"_q, &type, team);
}

}  // namespace franchise
