// The draft ticker on a running draft of the starter league: the coming picks, the picks made and the best players
// left, each as the ticker's movie shows it.
#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "franchise/data/text/name_cache.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/draft/draft.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/office/draft_ticker.h"

namespace {

using namespace franchise;
using namespace tdb::literals;

// Sets both the number of rounds in the options and the size of the draft class, so that there is
// up to one player for each pick.
constexpr int32_t kRounds = 2;

// Gives an expected line the ticker's form: upper case and at most 30 characters, cut at the end.
// The cast to unsigned char is needed because toupper is undefined for negative character values.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text.substr(0, 30);
}

class DraftTicker : public test::FranchiseTest {
protected:
    // The modules are opened from the league structure up to the draft, which works on the others,
    // and TearDown closes the draft first.
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set FNDR = ?, MOEN = 0"_q, kRounds), DbResult::Ok);
        ASSERT_EQ(DraftModuleOpen(), DbResult::Ok);
        // A fixed seed keeps the draft's random choices the same from run to run.
        FranRandomReseed(7);
        // A class of free agents, projected in the order of their ids.
        const int32_t teams = LeagueTeamCount();
        // The ids are collected before any row is changed, because the updates below rewrite TGID,
        // the very column that this scan filters on.
        std::vector<PlayerId> players;
        PlayerId player = kNoPlayer;
        DbScan rows("select PGID into ? from PLAY where TGID = ? order by PGID"_q, &player, kFreeAgentTeam);
        while (rows.Next() && static_cast<int32_t>(players.size()) < teams * kRounds)
            players.push_back(player);
        // The index becomes a round and a place within it, both counted from 1. With 32 teams, for
        // instance, index 33 is projected as round 33 / 32 + 1 = 2 and place 33 % 32 + 1 = 2.
        for (size_t i = 0; i < players.size(); ++i)
            ASSERT_EQ(DbExec("update PLAY set TGID = ?, PDRO = ?, PDPI = ? where PGID = ?"_q, kDraftPoolTeam,
                             static_cast<int32_t>(i) / teams + 1, static_cast<int32_t>(i) % teams + 1, players[i]),
                      DbResult::Ok);
    }
    void TearDown() override
    {
        DraftModuleClose();
        TeamEvalTrackingClose();
        DepthTablesClose();
        PosSchemesReset();
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }
};

TEST_F(DraftTicker, TheTickerFollowsTheClock)
{
    EXPECT_FALSE(ui::DraftTickerText(5)) << "no draft runs yet";
    ASSERT_EQ(DraftStart(), DbResult::Ok);
    bool finished = false;
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    TeamId first = kNoTeam;
    // Picks are stored from 0 but shown from 1, so the row with DPNM 0 is the ticker's PICK 1.
    ASSERT_EQ(DbExec("select DPID into ? from DRPK where DPNM = 0"_q, &first), DbResult::Ok);
    EXPECT_EQ(ui::DraftTickerText(5), Upper("PICK 1  " + CopyTeamNickname(first) + "   "));
    EXPECT_EQ(ui::DraftTickerText(0), "") << "the pick on the clock is not made yet";
    EXPECT_FALSE(ui::DraftTickerText(1)) << "before the first pick there is none";
    EXPECT_FALSE(ui::DraftTickerText(15));

    PlayerId best = kNoPlayer;
    int32_t position = 0;
    // The expected player is read from the draft pool itself, with the id settling equal places,
    // so the ticker is not checked against its own ordering.
    ASSERT_EQ(
        DbExec("select PGID into ?, PPOS into ? from DRPL where DRTM = 1023 order by DPNM, PGID"_q, &best, &position),
        DbResult::Ok);
    const std::string bestLine =
        "1) " + std::string(PosAbbrev(static_cast<Position>(position))) + "  " + FormatPlayerShortName(best) + "  ";
    EXPECT_EQ(ui::DraftTickerText(10), Upper(bestLine));

    ASSERT_EQ(DraftExecutePick(0, best, first, DraftPickKind::BestAvailable), DbResult::Ok);
    ASSERT_EQ(DraftAdvancePick(finished), DbResult::Ok);
    EXPECT_EQ(ui::DraftTickerText(1),
              Upper("1  " + CopyTeamAbbrev(first) + "  " + std::string(PosAbbrev(static_cast<Position>(position))) +
                    "  " + FormatPlayerShortName(best) + "   "));
    // Only a difference is checked, so the test does not depend on who comes next in the pool.
    EXPECT_NE(ui::DraftTickerText(10), Upper(bestLine)) << "the player taken has left the pool";
}

}  // namespace
