// The short names that tell a team's players apart in a match: first-name letters, a blank and the last name.
#include "franchise/records/roster/jerseys.h"
#include "support/franchise/sim_league.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

constexpr TeamId kTeam = 1;

struct Player {
    PlayerId id;
    std::string_view first;
    std::string_view last;
    int32_t initials;
};

/// The players of the team, each also in the match's player table with his stored letter count.
void AddPlayers(std::initializer_list<Player> players)
{
    ASSERT_EQ(AllowNoRow(DbExec("delete from PLAY"_q)), DbResult::Ok);
    ASSERT_EQ(AllowNoRow(DbExec("delete from PLGA"_q)), DbResult::Ok);
    for (const Player& player : players) {
        ASSERT_EQ(DbExec("insert into PLAY set PGID = ?, TGID = ?, PFNA = ?, PLNA = ?, PJTY = ?"_q, player.id, kTeam,
                         player.first, player.last, player.initials),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("insert into PLGA set PGID = ?, TGID = ?, PJTY = ?"_q, player.id, kTeam, player.initials),
                  DbResult::Ok);
    }
}

int32_t InitialsOf(PlayerId player)
{
    return DbValueOr(-1, "select PJTY from PLGA where PGID = ?"_q, player);
}

TEST(ShortNames, PlayersSharingANameTakeLettersUntilTheyDiffer)
{
    test::SimLeague league;
    AddPlayers({{1, "John", "Smith", 1},
                {2, "Joe", "Smith", 1},
                {3, "Al", "Jones", 1},
                {4, "Alan", "Jones", 1},
                {5, "Christopher", "Brown", 9},
                {6, "Christophe", "Brown", 7}});
    ASSERT_EQ(TeamShortNames(kTeam, "PLGA"_cc), DbResult::Ok);
    EXPECT_EQ(InitialsOf(1), 3);  // Jo, then Joh against Joe
    EXPECT_EQ(InitialsOf(2), 3);
    EXPECT_EQ(InitialsOf(3), 2);  // stops at his whole first name
    EXPECT_EQ(InitialsOf(4), 3);
    EXPECT_EQ(InitialsOf(5), 7);  // never more than seven, though "Christo" still clashes
    EXPECT_EQ(InitialsOf(6), 7);
}

TEST(ShortNames, ARunsLastPlayerMeetsTheNextRunInTheSamePass)
{
    // Joe and John lengthen to "Jo Smith"; the walk goes on from John, who now meets Jon and lengthens again in the
    // same pass. Joe, already apart from John, keeps two letters.
    test::SimLeague league;
    AddPlayers({{1, "John", "Smith", 1}, {2, "Joe", "Smith", 1}, {3, "Jon", "Smith", 2}});
    ASSERT_EQ(TeamShortNames(kTeam, "PLGA"_cc), DbResult::Ok);
    EXPECT_EQ(InitialsOf(2), 2);
    EXPECT_EQ(InitialsOf(1), 3);
    EXPECT_EQ(InitialsOf(3), 3);
}

TEST(ShortNames, ALonePlayerKeepsHisCount)
{
    test::SimLeague league;
    AddPlayers({{1, "John", "Smith", 1}});
    ASSERT_EQ(TeamShortNames(kTeam, "PLGA"_cc), DbResult::Ok);
    EXPECT_EQ(InitialsOf(1), 1);
}

}  // namespace
}  // namespace franchise
