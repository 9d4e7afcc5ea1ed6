// A franchise opened as new on the starter league: it takes the league's teams under their own ids, and its first
// phase is installed.
#include "franchise/data/databases/databases.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/phases.h"
#include "support/franchise/franchise_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace franchise {
namespace {

/// Every team row, in id order: a team twice would show.
using TeamNames = std::vector<std::pair<TeamId, std::string>>;

TeamNames TeamsOf(FourCc database)
{
    TeamNames names;
    EXPECT_EQ(DbUsePush(database), DbResult::Ok);
    {
        TeamId team = kNoTeam;
        std::string name;
        DbScan teams("select TGID into ?, TDNA into ? from TEAM order by TGID"_q, &team, &name);
        while (teams.Next())
            names.emplace_back(team, name);
        EXPECT_EQ(teams.Result(), DbResult::Ok);
    }
    EXPECT_EQ(DbUsePop(), DbResult::Ok);
    return names;
}

class NewFranchise : public test::GameDatabasesTest {};

TEST_F(NewFranchise, TakesTheLeaguesTeamsUnderTheirOwnIds)
{
    if (!DbIsOpen(kLeagueDb)) {
        ASSERT_EQ(LeagDbAttach(core::MemHeapId::Main), DbResult::Ok);
    }
    const TeamNames league = TeamsOf(kLeagueDb);
    ASSERT_GT(league.size(), 30u);

    FranOpenRecord record = FranOpenRecordInit();
    record.modeType = GameModeType::Franchise;
    record.templateFile = std::string(kTemplateFile);
    const DbResult opened = FranOpen(record, FranOpenMode::New);
    const TeamNames franchise = opened == DbResult::Ok ? TeamsOf(kFranchiseDb) : TeamNames{};
    const int32_t phase = DbValueOr(-1, "select MCSA from MOIN"_q);
    EXPECT_EQ(FranModeEnd(), DbResult::Ok);

    ASSERT_EQ(opened, DbResult::Ok);
    EXPECT_EQ(franchise, league);
    EXPECT_EQ(phase, static_cast<int32_t>(Phase::FranchiseStart));
}

}  // namespace
}  // namespace franchise
