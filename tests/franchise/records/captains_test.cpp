// A team's captains: the most aware players who are not kickers or punters.
#include "franchise/records/roster/captains.h"
#include "support/franchise/sim_league.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

constexpr TeamId kTeam = 1;

TEST(Captains, TheMostAwareNonKickersLeadTheTeam)
{
    test::SimLeague league;
    league.AddTeam({kTeam, 70, 1});
    // Levelling everybody at 10 leaves the five players raised below as the only ones who stand
    // out.
    ASSERT_EQ(DbExec("update PLAY set PAWR = 10"_q), DbResult::Ok);
    const PlayerId kicker = DbValueOr(kNoPlayer, "select PGID from PLAY where PPOS = 19"_q);
    const PlayerId punter = DbValueOr(kNoPlayer, "select PGID from PLAY where PPOS = 20"_q);
    const PlayerId passer = DbValueOr(kNoPlayer, "select PGID from PLAY where PPOS = 0"_q);
    const PlayerId tackle = DbValueOr(kNoPlayer, "select PGID from PLAY where PPOS = 5"_q);
    const PlayerId corner = DbValueOr(kNoPlayer, "select PGID from PLAY where PPOS = 16"_q);
    // At 99 the kicker and punter are the most aware of all, so they would take the first two
    // places if their positions were not passed over.
    ASSERT_EQ(DbExec("update PLAY set PAWR = 99 where PGID = ? or PGID = ?"_q, kicker, punter), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PAWR = 90 where PGID = ?"_q, passer), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PAWR = 80 where PGID = ?"_q, tackle), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PAWR = 70 where PGID = ?"_q, corner), DbResult::Ok);
    Captains captains{};
    ASSERT_EQ(CaptainsSelectTop(kTeam, captains), DbResult::Ok);
    // The order matters too: awareness 90, 80 and 70 gives first, second and third place.
    EXPECT_EQ(captains, (Captains{passer, tackle, corner}));

    // Only kickers left: the places stay empty.
    ASSERT_EQ(DbExec("delete from PLAY where PPOS != 19 and PPOS != 20 and PGID != ?"_q, passer), DbResult::Ok);
    // The array still holds the three captains of the first choice, so the two empty places must
    // be written as kNoPlayer and not just left alone.
    ASSERT_EQ(CaptainsSelectTop(kTeam, captains), DbResult::Ok);
    EXPECT_EQ(captains, (Captains{passer, kNoPlayer, kNoPlayer}));
}

TEST(Captains, AddFillsTheFirstEmptyPlaceAndRemoveEmptiesOnlyACaptains)
{
    test::SimLeague league;
    EXPECT_TRUE(CaptainsIncomplete(kTeam));
    ASSERT_EQ(CaptainAdd(kTeam, 11), DbResult::Ok);
    ASSERT_EQ(CaptainAdd(kTeam, 12), DbResult::Ok);
    ASSERT_EQ(CaptainAdd(kTeam, 13), DbResult::Ok);
    EXPECT_FALSE(CaptainsIncomplete(kTeam));
    ASSERT_EQ(CaptainAdd(kTeam, 14), DbResult::Ok);  // all taken: nothing changes
    // The fourth player is turned away with Ok, and 13 keeps the third place. A caller cannot tell
    // from the result whether the player was added.
    EXPECT_EQ(DbValueOr(0, "select CPT3 from TCPT where TGID = ?"_q, kTeam), 13);
    // The player comes first and the team second here, the reverse of CaptainAdd. Both are plain
    // numbers, so check the order when adding a call.
    EXPECT_NE(CaptainRemove(99, kTeam), DbResult::Ok);  // not a captain
    ASSERT_EQ(CaptainRemove(12, kTeam), DbResult::Ok);
    EXPECT_EQ(DbValueOr(0, "select CPT2 from TCPT where TGID = ?"_q, kTeam), kNoPlayer);
    EXPECT_TRUE(CaptainsIncomplete(kTeam));
    ASSERT_EQ(CaptainAdd(kTeam, 15), DbResult::Ok);
    // The gap left by 12 is filled again, between the captains already there.
    EXPECT_EQ(DbValueOr(0, "select CPT2 from TCPT where TGID = ?"_q, kTeam), 15);
}

}  // namespace
}  // namespace franchise
