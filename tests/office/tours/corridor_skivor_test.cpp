// Who the corridor's screens follow: the head skivor of the chosen case's team, the assistant head where the team
// has no head, and nobody where it has neither.
#include "franchise/data/ids.h"
#include "office/rooms/environment.h"
#include "office/rooms/room_dressing.h"
#include "office/tours/corridor_tour.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

namespace office {
namespace {

using tdb::DbResult;
using namespace tdb::literals;

// These are the COPS values the tests read and write. Since neither lookup asks for 9, writing it
// empties a post while the skivor's row stays in the table.
constexpr int32_t kHeadRole = 0;
constexpr int32_t kAssistantRole = 1;
constexpr int32_t kNoRole = 9;

class CorridorSkivor : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // The room is entered once the base fixture stands and left before that fixture is torn
        // down.
        OfficeRoomAt(RoomIndex::Corridor).Enter();
    }
    void TearDown() override
    {
        (void)OfficeRoomAt(RoomIndex::Corridor).Leave();
        test::FranchiseTest::TearDown();
    }
    // A team with nobody in the role yields kNoSkivor, the same value the corridor reports when it
    // has no one to follow.
    static franchise::SkivorId InRole(int32_t team, int32_t role)
    {
        return tdb::DbValueOr(franchise::kNoSkivor, "select CCID from SKVR where TGID = ? and COPS = ?"_q, team, role);
    }
};

TEST_F(CorridorSkivor, FollowsTheChosenCaseAndFallsBackToTheAssistant)
{
    const int32_t first = CorridorCaseTeam(0);
    const int32_t second = CorridorCaseTeam(1);
    const franchise::SkivorId firstHead = InRole(first, kHeadRole);
    ASSERT_NE(firstHead, franchise::kNoSkivor) << "the starter league gives every team a head skivor";
    EXPECT_EQ(CorridorSelectedSkivor(), firstHead);

    CorridorPickPedestal(1);
    ASSERT_EQ(CorridorPedestal(), 1);
    EXPECT_EQ(CorridorSelectedSkivor(), InRole(second, kHeadRole));
    EXPECT_NE(CorridorSelectedSkivor(), firstHead);

    const franchise::SkivorId assistant = InRole(second, kAssistantRole);
    ASSERT_NE(assistant, franchise::kNoSkivor);
    // The post is emptied directly in the table and the corridor is not told, so the next
    // expectation holds only if the selection reflects the table as it is now.
    ASSERT_EQ(tdb::DbExec("update SKVR set COPS = ? where TGID = ? and COPS = ?"_q, kNoRole, second, kHeadRole),
              DbResult::Ok);
    EXPECT_EQ(CorridorSelectedSkivor(), assistant);

    // The former head already has 9, so after this neither 0 nor 1 is found for the team.
    ASSERT_EQ(tdb::DbExec("update SKVR set COPS = ? where TGID = ? and COPS = ?"_q, kNoRole, second, kAssistantRole),
              DbResult::Ok);
    EXPECT_EQ(CorridorSelectedSkivor(), franchise::kNoSkivor);
}

}  // namespace
}  // namespace office
