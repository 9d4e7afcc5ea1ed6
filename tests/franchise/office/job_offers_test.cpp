// The job offers of a skivor out of work: three different teams, never the one he must not see, terms in their
// range, the same set again after a reload, and a new career's five offers.
#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/office/job_offers.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/goals/shown_goals.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace franchise {
namespace {

class JobOffers : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the test seeds its own
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        streams.emplace(43);
        ASSERT_TRUE(streams->Ready());
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        JobOffersAttachSave(&save);
        FranRandomReseed(41);
        // The user leads the first team of the league.
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(LeagueTeamIdAt(0)));
    }
    void TearDown() override
    {
        FranUserSkivorReset();
        JobOffersClear(JobOfferSaveClear::Keep);
        JobOffersAttachSave(nullptr);
        streams.reset();
        test::FranchiseTest::TearDown();
    }

    /// The goals that each offer names are chosen from the game's second stream.
    std::optional<test::GameRandomStreams> streams;
    static std::vector<TeamId> Offered()
    {
        std::vector<TeamId> teams;
        for (size_t i = 0; i < JobOfferCount(); ++i)
            teams.push_back(JobOfferAt(i)->team);
        return teams;
    }

    JobOfferSave save;
};

TEST_F(JobOffers, ADrawOffersThreeOtherTeamsOnTermsInTheirRange)
{
    const TeamId own = FranUserTeamId();
    ASSERT_LT(own, 1009);
    for (int32_t draw = 0; draw < 20; ++draw) {
        ASSERT_EQ(JobOffersDraw(), DbResult::Ok);
        const std::vector<TeamId> teams = Offered();
        ASSERT_EQ(teams.size(), 3u);
        EXPECT_EQ(std::set<TeamId>(teams.begin(), teams.end()).size(), 3u);
        EXPECT_EQ(std::ranges::count(teams, own), 0);
        for (size_t i = 0; i < teams.size(); ++i) {
            const JobOfferTeam& offer = *JobOfferAt(i);
            EXPECT_TRUE(offer.ready);
            EXPECT_GE(offer.length, 2);
            EXPECT_LE(offer.length, 5);
            EXPECT_LE(offer.variant, 2);
            EXPECT_GE(offer.amount, 2.4f - 1e-4f);
            EXPECT_LE(offer.amount, 18.5f + 1e-3f);
            // A whole number of steps above the lowest yearly amount.
            const double steps = (offer.amount / offer.length - 1.2) / 0.08064517;
            EXPECT_NEAR(steps, std::round(steps), 1e-3) << offer.amount;
            EXPECT_EQ(save.teams[i], offer.team);
            EXPECT_EQ(save.amounts[i], offer.amount);
            EXPECT_NE(offer.placeName, "Error");
            EXPECT_FALSE(offer.bestPlayers[0].empty());
        }
    }
    // The team's best player by overall rating heads its list, in capitals.
    const JobOfferTeam& first = *JobOfferAt(0);
    std::string name;
    std::string last;
    ASSERT_EQ(DbExec("select PFNA into ?, PLNA into ? from PLAY where TGID = ? order by POVR desc"_q, &name, &last,
                     first.team),
              DbResult::Ok);
    std::string expected = name + " " + last;
    std::ranges::transform(expected, expected.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_EQ(first.bestPlayers[0], expected);

    // Out of work, the skivor never sees the team that let him go.
    const TeamId fired = Offered()[0];
    ASSERT_EQ(DbExec("update SKVR set TGID = 1009, CLTF = ? where CCID = ?"_q, fired, FranUserSkivorId()),
              DbResult::Ok);
    FranUserSkivorReset();
    for (int32_t draw = 0; draw < 20; ++draw) {
        ASSERT_EQ(JobOffersDraw(), DbResult::Ok);
        EXPECT_EQ(std::ranges::count(Offered(), fired), 0);
    }
}

TEST_F(JobOffers, AReloadBringsTheSameOffersBackWithoutADraw)
{
    ASSERT_EQ(JobOffersDraw(), DbResult::Ok);
    std::vector<JobOfferTeam> before;
    for (size_t i = 0; i < JobOfferCount(); ++i)
        before.push_back(*JobOfferAt(i));
    JobOffersClear(JobOfferSaveClear::Keep);
    EXPECT_FALSE(JobOffersExist());
    FranRandomReseed(99);
    ASSERT_EQ(JobOffersRestore(), DbResult::Ok);
    ASSERT_EQ(JobOfferCount(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(JobOfferAt(i)->team, before[i].team);
        EXPECT_EQ(JobOfferAt(i)->amount, before[i].amount);
        EXPECT_EQ(JobOfferAt(i)->length, before[i].length);
        EXPECT_EQ(JobOfferAt(i)->variant, before[i].variant);
    }
    // Cleared with the save, nothing comes back.
    JobOffersClear(JobOfferSaveClear::Clear);
    EXPECT_FALSE(save.HoldsOffer());
    ASSERT_EQ(JobOffersRestore(), DbResult::Ok);
    EXPECT_EQ(JobOfferCount(), 0u);
    EXPECT_EQ(JobOfferByTeam(1), nullptr);
}

// Without a record of its own the set is kept by the franchise session, whose block a saved career carries.
TEST_F(JobOffers, TheSessionsSaveBlockCarriesTheDrawnSet)
{
    JobOffersAttachSave(nullptr);
    Session() = SessionCtl{};
    ASSERT_EQ(JobOffersDraw(), DbResult::Ok);
    const JobOfferSave drawn = Session().jobOffers;
    ASSERT_TRUE(drawn.HoldsOffer());
    SessionToBlock();
    Session() = SessionCtl{};
    JobOffersClear(JobOfferSaveClear::Keep);
    BlockToSession();
    ASSERT_EQ(JobOffersRestore(), DbResult::Ok);
    ASSERT_EQ(JobOfferCount(), JobOfferSave::kSlots);
    for (size_t i = 0; i < JobOfferSave::kSlots; ++i) {
        EXPECT_EQ(JobOfferAt(i)->team, drawn.teams[i]);
        EXPECT_EQ(JobOfferAt(i)->amount, drawn.amounts[i]);
        EXPECT_EQ(JobOfferAt(i)->length, drawn.lengths[i]);
        EXPECT_EQ(JobOfferAt(i)->variant, drawn.variants[i]);
    }
    JobOffersClear(JobOfferSaveClear::Clear);
    EXPECT_FALSE(Session().jobOffers.HoldsOffer());
    Session() = SessionCtl{};
}

TEST_F(JobOffers, ANewCareerSeesItsChosenTeamAndFourOfTheList)
{
    const TeamId chosen = LeagueTeamIdAt(1);
    ASSERT_EQ(JobOffersIntroduction(chosen), DbResult::Ok);
    const std::vector<TeamId> teams = Offered();
    ASSERT_EQ(teams.size(), 5u);
    EXPECT_EQ(teams[0], chosen);
    EXPECT_EQ(std::set<TeamId>(teams.begin(), teams.end()).size(), 5u);
    constexpr std::array<TeamId, 10> kList{23, 3, 18, 9, 31, 24, 32, 19, 20, 27};
    for (size_t i = 1; i < teams.size(); ++i)
        EXPECT_EQ(std::ranges::count(kList, teams[i]), 1) << teams[i];
    // Five offers, and a save of three: the first three are kept.
    for (size_t i = 0; i < JobOfferSave::kSlots; ++i) {
        EXPECT_EQ(save.teams[i], teams[i]);
        EXPECT_EQ(save.lengths[i], JobOfferAt(i)->length);
    }
    EXPECT_EQ(save.teams[JobOfferSave::kSlots], kNoTeam);
    EXPECT_EQ(JobOffersSelect(teams[4]), DbResult::Ok);
    EXPECT_EQ(JobOffersSelected(), teams[4]);
    EXPECT_EQ(JobOfferByTeam(teams[4])->team, teams[4]);
    EXPECT_EQ(JobOffersSelect(1008), DbResult::BadArgument);
    EXPECT_EQ(JobOfferByTeam(1008)->team, chosen);
}

// The teams come from the office's stream and only the terms from the game's: three draws an offer, amount, length
// and variant, so that the league's own draws are not shifted by how often the user looks for work.
TEST_F(JobOffers, ADrawTakesOnlyTheTermsFromTheGameStream)
{
    const uint32_t before = core::RandomDrawCountAndSeed();
    ASSERT_EQ(JobOffersDraw(), DbResult::Ok);
    EXPECT_EQ(core::RandomDrawCountAndSeed() - before, 3u * JobOfferSave::kSlots);
    const uint32_t introduced = core::RandomDrawCountAndSeed();
    ASSERT_EQ(JobOffersIntroduction(LeagueTeamIdAt(1)), DbResult::Ok);
    EXPECT_EQ(core::RandomDrawCountAndSeed() - introduced, 3u * kMostJobOffers);
}

// Choosing an offer lists its owner's goals for the goal screens, with the catalogue's own fields and texts.
TEST_F(JobOffers, SelectingAnOfferListsTheGoalsItsOwnerWouldSet)
{
    ASSERT_EQ(JobOffersDraw(), DbResult::Ok);
    const JobOfferTeam& offer = *JobOfferAt(1);
    ASSERT_FALSE(offer.goals.empty());
    ASSERT_EQ(JobOffersSelect(offer.team), DbResult::Ok);
    EXPECT_EQ(YearlyGoalsShownTeam(), offer.team);
    const std::span<const ShownGoal> shown = YearlyGoalsShown();
    ASSERT_EQ(shown.size(), offer.goals.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].id, offer.goals[i]);
        EXPECT_EQ(shown[i].shortWords, offer.goalTexts[i]);
        EXPECT_FALSE(shown[i].longWords.empty()) << shown[i].id;
    }
    JobOffersClear(JobOfferSaveClear::Keep);
    EXPECT_TRUE(YearlyGoalsShown().empty());
}

TEST_F(JobOffers, OffersMadeByTeamsKeepTheirTerms)
{
    const std::array<TeamId, 2> teams{LeagueTeamIdAt(2), LeagueTeamIdAt(3)};
    const std::array<float, 2> amounts{12.5f, 7.0f};
    const std::array<uint8_t, 2> lengths{5, 2};
    ASSERT_EQ(JobOffersFromRows(teams, amounts, lengths), DbResult::Ok);
    ASSERT_EQ(JobOfferCount(), 2u);
    EXPECT_EQ(JobOfferAt(1)->team, teams[1]);
    EXPECT_EQ(JobOfferAt(1)->amount, 7.0f);
    EXPECT_EQ(JobOfferAt(1)->length, 2);
    EXPECT_EQ(JobOffersFromRows(teams, std::span(amounts).first(1), lengths), DbResult::BadArgument);
}

// The year's offers are those that the carousel's teams made the user's skivor, his own rows only, with their yearly
// salaries turned into the contract's amount; a skivor who leads his team is shown none.
TEST_F(JobOffers, TheCarouselsOffersToTheUserBecomeHisLetters)
{
    const SkivorId user = FranUserSkivorId();
    const TeamId first = LeagueTeamIdAt(4);
    const TeamId second = LeagueTeamIdAt(5);
    ASSERT_EQ(DbExec("insert into OCSS set CCID = ?, TGID = ?, COPS = 1, CSAL = 150, CCLN = 3, FARE = 1, PSIS = 0, "
                     "SFSI = 0"_q,
                     user, first),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OCSS set CCID = ?, TGID = ?, COPS = 0, CSAL = 240, CCLN = 2, FARE = 1, PSIS = 0, "
                     "SFSI = 0"_q,
                     user, second),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OCSS set CCID = ?, TGID = ?, COPS = 0, CSAL = 99, CCLN = 4, FARE = 1, PSIS = 0, "
                     "SFSI = 0"_q,
                     user + 1, first),
              DbResult::Ok);

    ASSERT_EQ(JobOffersFromUserRows(), DbResult::Ok);
    EXPECT_EQ(JobOfferCount(), 0u) << "the head skivor of a team reads no offers";

    ASSERT_EQ(DbExec("update SKVR set COPS = 1 where CCID = ?"_q, user), DbResult::Ok);
    ASSERT_EQ(JobOffersFromUserRows(), DbResult::Ok);
    ASSERT_EQ(JobOfferCount(), 2u);
    std::map<TeamId, const JobOfferTeam*> byTeam;
    for (size_t i = 0; i < JobOfferCount(); ++i)
        byTeam[JobOfferAt(i)->team] = JobOfferAt(i);
    ASSERT_TRUE(byTeam.contains(first) && byTeam.contains(second));
    EXPECT_FLOAT_EQ(byTeam[first]->amount, 4.5f);
    EXPECT_EQ(byTeam[first]->length, 3);
    EXPECT_FLOAT_EQ(byTeam[second]->amount, 4.8f);
    EXPECT_TRUE(byTeam[second]->ready);
    EXPECT_FALSE(save.HoldsOffer()) << "offers made by teams are not drawn, and not kept in the save";
}

}  // namespace
}  // namespace franchise
