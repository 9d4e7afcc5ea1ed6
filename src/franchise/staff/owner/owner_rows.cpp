/*
 * Reads and changes the rows that describe the owners, their meeting and their bonus income, and
 * counts the skivors by post. Nothing is kept between calls; each function queries afresh.
 * Functions that return a DbResult pass failures up, some letting a missing row count as Ok, while
 * those that return a figure answer 0 instead. FanSupportBonus judges from the rows whether the
 * news counts, but takes the points from the fan bonus table in memory, which has to be loaded
 * first.
 */
#include "franchise/data/rows/person_rows.h"
#include "franchise/records/stats/box_scores.h"
#include "franchise/staff/owner/owner_model.h"

#include <algorithm>
#include <array>

namespace franchise {
namespace {

/// In percent, by the owner's temperament (OWNM): the chance that he drops in on the office on a day.
constexpr std::array<int32_t, 4> kVisitChance{8, 8, 10, 10};

}  // namespace

// One row object serves all teams in turn. The first owner that cannot be generated ends the walk,
// so later teams then get none.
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
    // The flag is set only after a good read, so it is false on a failure too; the caller must
    // look at the result to tell a computer owner from a failed read.
    isUser = read == DbResult::Ok && userControl == 1;
    return AllowNoRow(read);
}

DbResult OwnerGraceYearSet(TeamId team, int32_t years)
{
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    // The 1 makes the current season free as well: in season 3 with 2 years, OFYR becomes 6.
    return DbExec("update OWNR set OFYR = ? where TGID = ?"_q, season + years + 1, team);
}

DbResult OwnerHeadSkivorFlagMirror(SkivorId skivor, FourCc field, int32_t value)
{
    TeamId team = kNoTeam;
    int32_t post = -1;
    DB_TRY(DbExec("select TGID into ?, COPS into ? from SKVR where CCID = ?"_q, &team, &post, skivor));
    // Anyone but a head skivor of a league team is no error: the call succeeds and writes nothing,
    // so callers need not check first.
    if (team > kLastLeagueTeam || post != 0)
        return DbResult::Ok;
    // The column itself is a parameter, so the caller decides which flag is written. Only the low
    // byte of the value is kept: 256 is stored as 0 and -1 as 255.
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
    // The old meeting goes first, so that OMIN holds one row and OwnerMeetingRead has no choice to
    // make.
    DB_TRY(DbExec("delete from OMIN"_q));
    // The kind is stored as its distance from kFirstKind, which the read adds back: 11 is stored
    // as 2. A kind below 9 would wrap, 8 being stored as 255 and read back as 264. The salary is
    // the one field that is not cut to a byte.
    return DbExec("insert into OMIN set OMMT = ?, OMGC = ?, OMSO = ?, OMCL = ?"_q,
                  (meeting.kind - OwnerMeeting::kFirstKind) & kByte, meeting.goal & kByte, meeting.salary,
                  meeting.length & kByte);
}

DbResult OwnerMeetingRead(OwnerMeeting& meeting)
{
    meeting = OwnerMeeting{};
    int32_t kind = 0;
    // Filled aside and copied over only after success, so a failed read leaves the caller with a
    // default meeting and no half-read one.
    OwnerMeeting read;
    DB_TRY(DbExec("select OMMT into ?, OMGC into ?, OMSO into ?, OMCL into ? from OMIN"_q, &kind, &read.goal,
                  &read.salary, &read.length));
    read.kind = kind + OwnerMeeting::kFirstKind;
    meeting = read;
    return DbResult::Ok;
}

int32_t FanSupportBonus(FanBonusKind kind, TeamId team)
{
    constexpr int32_t kCarriedOut = 3;
    constexpr int32_t kLastEarlyPick = 5;
    int32_t season = 0;
    // Only the head skivor's case uses the season, yet a failed read here gives 0 for the other
    // kinds too.
    if (DbExec("select SEYR into ? from SEAI"_q, &season) != DbResult::Ok)
        return 0;
    switch (kind) {
    case FanBonusKind::NewHeadSkivor: {
        SkivorId head = kNoSkivor;
        if (DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &head, team) != DbResult::Ok)
            return 0;
        // The history is searched by person and post without a team, so someone who was head
        // skivor anywhere last season brings no bonus.
        const bool ledLastSeason =
            DbExists("select * from OCIS where CCID = ? and COPS = 0 and SEYR = ?"_q, head, season - 1);
        return ledLastSeason ? 0 : OwnerFanBonus(kind);
    }
    case FanBonusKind::NewHome: {
        int32_t moved = 0;
        int32_t rebuilt = 0;
        if (DbExec("select ORPS into ?, OBPS into ? from OTRL where TGID = ?"_q, &moved, &rebuilt, team) !=
            DbResult::Ok)
            return 0;
        return moved == kCarriedOut || rebuilt == kCarriedOut ? OwnerFanBonus(kind) : 0;
    }
    case FanBonusKind::FirstPick:
        // Multiplied by the matching players: at 5 points, two such rookies bring 10 and none
        // brings 0.
        return OwnerFanBonus(kind) *
               DbCount("select * from PLAY where TGID = ? and PYWT = 0 and PDRO = 1 and PDPI = 1"_q, team);
    case FanBonusKind::EarlyPick:
        // PDPI 1 is left out because FirstPick already counts it; the same rookie must not earn
        // both bonuses.
        return OwnerFanBonus(kind) *
               DbCount("select * from PLAY where TGID = ? and PYWT = 0 and PDRO = 1 and PDPI <= ? and PDPI != 1"_q,
                       team, kLastEarlyPick);
    }
    return 0;
}

DbResult OwnerBonusIncomeAdd(TeamId team, int32_t amount)
{
    constexpr int64_t kMostBonusIncome = 32767;
    int64_t bonuses = 0;
    DB_TRY(DbExec("select OINB into ? from OWTI where TGID = ?"_q, &bonuses, team));
    // Summed in 64 bits and then held to the range: 32000 plus 1000 is stored as 32767, and a
    // negative amount can lower the bonuses to 0 but no further.
    return DbExec("update OWTI set OINB = ? where TGID = ?"_q,
                  std::clamp<int64_t>(bonuses + amount, 0, kMostBonusIncome), team);
}

DbResult SkivorCensus(SkivorCounts& counts, CountOthers others)
{
    counts = SkivorCounts{};
    uint32_t post = 0;
    TeamId team = kNoTeam;
    DbScan skivors("select COPS into ?, TGID into ? from SKVR"_q, &post, &team);
    while (skivors.Next()) {
        // A post outside the table's shape is counted nowhere.
        if (post >= SkivorCounts::kPosts)
            continue;
        ++counts.all[post];
        if (team <= kLastLeagueTeam || team > kNoTeam) {
            ++counts.league[post];
            ++counts.leagueTotal;
        } else if (team == kFreeAgentTeam) {
            ++counts.free[post];
            ++counts.freeTotal;
        } else {
            ++counts.other[post];
            ++counts.otherTotal;
            // The post was already counted in all, so that is taken back, and the continue skips
            // the total. The skivor stays in other and otherTotal either way, so total is
            // leagueTotal plus freeTotal, and includes otherTotal only when asked.
            if (others == CountOthers::No) {
                --counts.all[post];
                continue;
            }
        }
        ++counts.total;
    }
    return AllowNoRow(skivors.Result());
}

DbResult SeasonBestRecordsIfOption()
{
    int32_t boxScores = 0;
    DB_TRY(DbExec("select OBOX into ? from MOPT"_q, &boxScores));
    return boxScores == 1 ? BoxScoreArchiveClear() : DbResult::Ok;
}

}  // namespace franchise
