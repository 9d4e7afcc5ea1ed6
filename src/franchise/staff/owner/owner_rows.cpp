#include "franchise/data/rows/person_rows.h"
#include "franchise/staff/owner/owner_model.h"

#include <array>

namespace franchise {
namespace {

/// In percent, by the owner's temperament (OWNM): the chance that he drops in on the office on a day.
constexpr std::array<int32_t, 4> kVisitChance{8, 8, 10, 10};

}  // namespace

DbResult OwnersInitAll()
{
    OwnrRow owners;
    TeamId team = kNoTeam;
    DbScan teams("select TGID into ? from TEAM where TGID <= ?"_q, &team, kLastLeagueTeam);
    while (teams.Next())
        DB_TRY(OwnerGenerate(owners, team));
    return AllowNoRow(teams.Result());
}

DbResult OwnerIsUser(TeamId team, bool& isUser)
{
    isUser = false;
    int32_t userControl = 0;
    const DbResult read = DbExec("select CFUC into ? from OWNR where TGID = ?"_q, &userControl, team);
    isUser = read == DbResult::Ok && userControl == 1;
    return AllowNoRow(read);
}

DbResult OwnerGraceYearSet(TeamId team, int32_t years)
{
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    return DbExec("update OWNR set OFYR = ? where TGID = ?"_q, season + years + 1, team);
}

DbResult OwnerHeadSkivorFlagMirror(SkivorId skivor, FourCc field, int32_t value)
{
    TeamId team = kNoTeam;
    int32_t post = -1;
    DB_TRY(DbExec("select TGID into ?, COPS into ? from SKVR where CCID = ?"_q, &team, &post, skivor));
    if (team > kLastLeagueTeam || post != 0)
        return DbResult::Ok;
    return AllowNoRow(DbExec("update OWNR set ? = ? where TGID = ?"_q, field, value & 0xFF, team));
}

int32_t OwnerVisitChance(TeamId team)
{
    uint32_t temperament = 0;
    if (DbExec("select OWNM into ? from OWNR where TGID = ?"_q, &temperament, team) != DbResult::Ok)
        return 0;
    return temperament < kVisitChance.size() ? kVisitChance[temperament] : 0;
}

DbResult OwnerMeetingWrite(const OwnerMeeting& meeting)
{
    constexpr int32_t kByte = 0xFF;
    DB_TRY(DbExec("delete from OMIN"_q));
    return DbExec("insert into OMIN set OMMT = ?, OMGC = ?, OMSO = ?, OMCL = ?"_q,
                  (meeting.kind - OwnerMeeting::kFirstKind) & kByte, meeting.goal & kByte, meeting.salary,
                  meeting.length & kByte);
}

DbResult OwnerMeetingRead(OwnerMeeting& meeting)
{
    meeting = OwnerMeeting{};
    int32_t kind = 0;
    OwnerMeeting read;
    DB_TRY(DbExec("select OMMT into ?, OMGC into ?, OMSO into ?, OMCL into ? from OMIN"_q, &kind, &read.goal,
                  &read.salary, &read.length));
    read.kind = kind + OwnerMeeting::kFirstKind;
    meeting = read;
    return DbResult::Ok;
}

}  // namespace franchise
