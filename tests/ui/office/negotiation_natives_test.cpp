// The negotiation screen's budget figures on the starter franchise: a player talk counts against the salary cap with
// the player's present contract left out, a staff talk against the owner's budget (a renewed assistant's running pay
// left out in the same way), and an offer only within its length.
#include "ui/office/negotiation_natives.h"

#include "franchise/data/people_queries.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/skivor_value.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "kiv/runtime/extension.h"
#include "support/franchise/franchise_fixture.h"
#include "ui/script/game_ui.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace franchise;

// The natives take no arguments here and read the current negotiation session, so each test writes
// its offer straight into that session and then compares the figures that come back.
class NegotiationBudget : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(ui::StartGameUi()) << "the script values live in the movie runtime";
        // Any session left over is dropped before a new one is made, so no earlier offer shows
        // through. The pointer is taken only after that, since one taken before would refer to the
        // destroyed session.
        ContractNegotiationDestroy();
        ContractNegotiationCreate();
        talk = ContractNegotiationCurrent();
        // Takes the first player found on a league team, because the cap figures need a team whose
        // salaries can be added up.
        DbScan players("select PGID into ?, TGID into ? from PLAY where TGID <= ?"_q, &player, &team, kLastLeagueTeam);
        ASSERT_TRUE(players.Next());
    }
    void TearDown() override
    {
        ContractNegotiationDestroy();
        ui::StopGameUi();
        FranchiseTest::TearDown();
    }

    // Unpacks a script array into plain integers, so that a whole set of figures can be compared
    // in one expectation.
    [[nodiscard]] static std::vector<int32_t> Figures(kiv::KivValue* array)
    {
        std::vector<int32_t> figures;
        for (int32_t i = 0; i < kiv::KivArrayGetLength(array); ++i)
            figures.push_back(kiv::KivArrayGetItem(array, i)->ToInteger());
        return figures;
    }
    // Turns salary units into the money that the screen shows. The tests add and subtract in units
    // and convert the result last, so that rounding in the conversion cannot pull the two sides
    // apart.
    [[nodiscard]] static int32_t Money(int32_t units)
    {
        int32_t money = 0;
        EXPECT_EQ(SalaryToMoney(units, money), DbResult::Ok);
        return money;
    }

    // Borrowed from the negotiation module, which frees it in ContractNegotiationDestroy; the
    // tests must not delete it.
    NegotiationSession* talk = nullptr;
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
};

TEST_F(NegotiationBudget, APlayerOfferCountsAgainstTheCapWithoutHisPresentContract)
{
    talk->kind = NegotiationKind::Player;
    talk->person = player;
    talk->team = team;
    talk->offerLength = 2;
    // Only the first year counts here: 300 salary + 50 bonus = 350. The second year's 400 + 50 =
    // 450 differs, so charging the wrong year would be noticed.
    talk->yearlySalaries = {300, 400};
    talk->yearlyBonuses = {50, 50};
    int32_t cap = 0;
    int32_t others = 0;
    ASSERT_EQ(SalaryCapUnits(cap), DbResult::Ok);
    // The player is passed as the one to leave out, so his present salary is not counted beside
    // the offer that would replace it.
    ASSERT_EQ(TeamSalaryInYear(team, 0, player, others), DbResult::Ok);
    // The four figures are the cap, the room before the offer, the room after it and the offer's
    // own charge.
    EXPECT_EQ(Figures(ui::NativeNegotiationBudget(nullptr, 0)),
              (std::vector<int32_t>{Money(cap), Money(cap - others), Money(cap - others - 350), Money(350)}));
    const std::vector<int32_t> offer = Figures(ui::NativeNegotiationPlayerOffer(nullptr, 0));
    ASSERT_EQ(offer.size(), 3U);
    EXPECT_EQ(offer[2], Money(350));
    EXPECT_EQ(ui::NativeNegotiationSkivorOffer(nullptr, 0), kiv::KivUndefinedValue()) << "not a staff talk";
}

TEST_F(NegotiationBudget, AStaffOfferCountsAgainstTheOwnersBudget)
{
    talk->kind = NegotiationKind::Skivor;
    talk->team = team;
    // A staff offer holds the total for all its years, unlike the yearly lists of a player's
    // offer: 800 over 4 years charges 200 a year.
    talk->offerLength = 4;
    talk->offerSalary = 800;
    int32_t committed = 0;
    ASSERT_EQ(DbExec("select TCSA into ? from TEAM where TGID = ?"_q, &committed, team), DbResult::Ok);
    const int32_t budget = FranOwnerSalaryBudget(team).plain;
    const std::vector<int32_t> figures = Figures(ui::NativeNegotiationBudget(nullptr, 0));
    EXPECT_EQ(figures, (std::vector<int32_t>{Money(budget), Money(budget - committed), Money(budget - committed - 200),
                                             Money(200)}));
}

TEST_F(NegotiationBudget, AStaffOfferToTheTeamsOwnSkivorShowsTheRoomThatSigningHimLeaves)
{
    // One of the team's assistants in a running contract, as the user renews him from his staff list.
    SkivorId skivor = kNoSkivor;
    int32_t pay = 0;
    // Only a contract with years left and pay above zero will do; otherwise leaving his present
    // pay out would change nothing and the test would prove nothing.
    ASSERT_EQ(DbExec("select CCID into ?, CSAL into ? from SKVR where TGID = ? and COPS = ? and CCYL > 0"_q, &skivor,
                     &pay, team, static_cast<int32_t>(StaffPost::Quarterbacks)),
              DbResult::Ok);
    ASSERT_GT(pay, 0);
    constexpr int32_t kYears = 2;
    constexpr int32_t kYearly = 400;
    talk->kind = NegotiationKind::Skivor;
    talk->person = skivor;
    talk->team = team;
    talk->offerLength = kYears;
    talk->offerSalary = kYears * kYearly;
    // The figures must be taken before the signing below, which changes the team's committed
    // salaries.
    const std::vector<int32_t> figures = Figures(ui::NativeNegotiationBudget(nullptr, 0));
    ASSERT_EQ(figures.size(), 4U);
    const int32_t budget = FranOwnerSalaryBudget(team).plain;
    ASSERT_EQ(SkivorSign({skivor, team, StaffPost::Quarterbacks, kYearly, kYears}), DbResult::Ok);
    int32_t committed = 0;
    ASSERT_EQ(DbExec("select TCSA into ? from TEAM where TGID = ?"_q, &committed, team), DbResult::Ok);
    EXPECT_EQ(figures[2], Money(budget - committed)) << "the room after the offer is the room once he has signed";
    // With a budget of 5000, 3000 for the others and 300 for him, the room is 2000 before the
    // offer and 1600 after it. Signing at 400 makes the committed sum 3400, which leaves 1600;
    // adding the 400 back gives 2000.
    EXPECT_EQ(figures[1], Money(budget - committed + kYearly)) << "his present pay is not counted against the offer";
}

}  // namespace
