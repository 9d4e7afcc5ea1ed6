// The career's first skivor on the starter league: a new franchise hands the user its starter skivor, a resumed one
// hires a coordinator as his, and the first day's signing puts the user's skivor on the team whose offer he took, on
// that offer's terms.
#include "office/tasks/career_start.h"

#include "office/interaction/hotspot_handlers.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/office/job_offers.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace office {
namespace {

using namespace tdb;
using franchise::DbResult;

// Has static storage so that the lambda given to the intro services can read it without a capture.
// Empty means that the user has not chosen yet.
std::optional<int32_t> chosenTeam;

// The user's skivor, the intro step, the hooks and the open mode live outside the fixture. SetUp
// therefore starts from known values, and TearDown puts back what a test changed before the base
// fixture goes.
class CareerSigning : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the test seeds its own
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        streams_.emplace(47);
        ASSERT_TRUE(streams_->Ready());
        franchise::FranUserSkivorReset();
        OfficeIntroReset();
        IntroServices intro;
        intro.chosenTeam = [] { return chosenTeam; };
        OfficeSetIntroServices(intro);
        OfficeSetScreenHooks({});
        chosenTeam.reset();
        // The offers get a pointer to a member of this fixture, so TearDown has to detach it
        // before the fixture is destroyed.
        franchise::JobOffersAttachSave(&save_);
        ASSERT_EQ(franchise::LeagueStructureLoad(), DbResult::Ok);
        franchise::FranRandomReseed(41);
        // Clears the mark in the rows. The remembered id is kept apart from them and was dropped
        // by the reset above; both are needed for a start without a user's skivor.
        ASSERT_EQ(DbExec("update SKVR set CFUC = 0"_q), DbResult::Ok) << "nobody is the user's skivor yet";
    }
    void TearDown() override
    {
        OfficeSetIntroServices({});
        // The offers are cleared while the save is still attached, and it is detached afterwards.
        franchise::JobOffersClear(franchise::JobOfferSaveClear::Keep);
        franchise::JobOffersAttachSave(nullptr);
        franchise::FranSetOpenMode(franchise::FranOpenMode::Closed);
        franchise::FranUserSkivorReset();
        streams_.reset();
        test::FranchiseTest::TearDown();
    }

    /// The goals that each offer names are chosen from the game's second stream.
    std::optional<test::GameRandomStreams> streams_;
    // Turns a column name given as text into its code and binds it in the statement, so one helper
    // reads whichever column a test names. A missing row gives -1, which means that a check
    // against 0 also shows that the skivor exists.
    static int32_t SkivorValue(std::string_view field, franchise::SkivorId skivor)
    {
        const std::optional<core::FourCc> code = core::ParseFourCc(field);
        EXPECT_TRUE(code.has_value()) << field;
        return tdb::DbValueOr(-1, "select ? from SKVR where CCID = ?"_q, code.value_or(core::FourCc::None), skivor);
    }
    // The skivors on a league team at the coordinator's starting terms.
    static int32_t StartingTermsHires()
    {
        franchise::TeamId team{};
        int32_t salary = 0;
        int32_t length = 0;
        int32_t count = 0;
        // The statement reads the whole table and the loop does the filtering, so skivors whose
        // team number lies above the league's last are passed over here.
        tdb::DbScan rows("select TGID into ?, CSAL into ?, CCLN into ? from SKVR"_q, &team, &salary, &length);
        while (rows.Next())
            if (team <= franchise::kLastLeagueTeam && salary == 666 && length == 5)
                ++count;
        EXPECT_EQ(rows.Result(), DbResult::Ok);
        return count;
    }
    franchise::JobOfferSave save_;
};

// Follows the new-franchise path from the starter skivor through the offers to the signing. The
// script is set straight to step 14, so none of the earlier steps has to run.
TEST_F(CareerSigning, ANewFranchiseGivesTheUserTheStarterSkivorAndTheSigningPlacesHim)
{
    franchise::FranSetOpenMode(franchise::FranOpenMode::New);
    ASSERT_EQ(SkivorCreationStartingTeam(), DbResult::Ok);
    ASSERT_TRUE(franchise::FranHasUserSkivor());
    const franchise::SkivorId user = franchise::FranUserSkivorId();
    EXPECT_EQ(user, 17);
    // A starter begins with a blank record, so all eight of these columns must be 0 and not merely
    // present.
    for (std::string_view field : {"CFRP", "CFFA", "CFDA", "CFDP", "CFFR", "CFRR", "CFEX", "CFCO"})
        EXPECT_EQ(SkivorValue(field, user), 0) << field;

    ASSERT_EQ(franchise::JobOffersIntroduction(franchise::LeagueTeamIdAt(1)), DbResult::Ok);
    const franchise::JobOfferTeam* offer = franchise::JobOfferAt(1);
    ASSERT_NE(offer, nullptr);
    const franchise::TeamId team = offer->team;
    ASSERT_NE(team, franchise::kNoTeam);
    OfficeSetIntroStep(14);
    // The first call finds no chosen team and must leave the step alone; the second, after the
    // choice, signs and moves on to 15.
    OfficeIntroduction();
    EXPECT_EQ(OfficeIntroStep(), 14) << "waits for the user's choice";
    chosenTeam = team;
    OfficeIntroduction();
    ASSERT_EQ(OfficeIntroFailure(), DbResult::Ok);
    EXPECT_EQ(OfficeIntroStep(), 15);
    EXPECT_EQ(SkivorValue("TGID", user), team);
    EXPECT_EQ(SkivorValue("COPS", user), 0) << "as the head skivor";
    // The salary column counts hundredths of the offer's amount: 6.66 becomes 666. Rounding
    // matters, because a product just under 666 would be cut to 665 by a plain cast. The offer is
    // read after the signing, so signing has to leave the offers in place.
    EXPECT_EQ(SkivorValue("CSAL", user), static_cast<int32_t>(std::lround(offer->amount * 100)));
    EXPECT_EQ(SkivorValue("CCLN", user), offer->length);
}

// The ready franchise that a new career runs in: an out-of-work coordinator becomes the user's skivor at the head of
// the drawn team, and the team's own head makes way; the first day's signing then moves him to the offering team.
TEST_F(CareerSigning, AResumedFranchiseHiresAnOutOfWorkCoordinatorAsTheUsersSkivor)
{
    franchise::FranSetOpenMode(franchise::FranOpenMode::Resume);
    // The league may already hold skivors on the same terms, so the test compares the count before
    // and after instead of expecting a fixed number.
    const int32_t before = StartingTermsHires();
    ASSERT_EQ(SkivorCreationStartingTeam(), DbResult::Ok);
    EXPECT_EQ(StartingTermsHires(), before + 1) << "one coordinator signed for 666 over five seasons";
    ASSERT_TRUE(franchise::FranHasUserSkivor());
    const franchise::SkivorId user = franchise::FranUserSkivorId();
    const franchise::TeamId drawn = SkivorCreationTeam();
    EXPECT_EQ(SkivorValue("TGID", user), drawn);
    EXPECT_EQ(SkivorValue("COPS", user), 0) << "as the head skivor";
    EXPECT_EQ(SkivorValue("CSAL", user), 666);
    // Exactly one head shows two things at once: the user's skivor has the post, and the former
    // head no longer does.
    EXPECT_EQ(tdb::DbCount("select * from SKVR where TGID = ? and COPS = 0"_q, drawn), 1) << "one head for the team";

    ASSERT_EQ(franchise::JobOffersIntroduction(drawn), DbResult::Ok);
    const franchise::JobOfferTeam* offer = franchise::JobOfferAt(1);
    ASSERT_NE(offer, nullptr);
    // If the offer came from the team he is already on, the move checked below could not be told
    // from no move at all.
    ASSERT_NE(offer->team, drawn);
    OfficeSetIntroStep(14);
    chosenTeam = offer->team;
    OfficeIntroduction();
    ASSERT_EQ(OfficeIntroFailure(), DbResult::Ok);
    EXPECT_EQ(franchise::FranUserSkivorId(), user) << "still the user's skivor";
    EXPECT_EQ(SkivorValue("TGID", user), offer->team);
    EXPECT_EQ(SkivorValue("CSAL", user), static_cast<int32_t>(std::lround(offer->amount * 100)));
    EXPECT_EQ(SkivorValue("CCLN", user), offer->length);
    EXPECT_EQ(tdb::DbCount("select * from SKVR where TGID = ? and COPS = 0"_q, offer->team), 1)
        << "the offering team's head made way for him";
}

}  // namespace
// -1 means that no skivor has been bound. Both variables have static storage because the commit
// hooks are lambdas without captures.
franchise::SkivorId boundSkivor = -1;
int32_t staffRefreshes = 0;

TEST_F(CareerSigning, CommittingTheSkivorMarksHimCreatedOnlyInANewFranchise)
{
    const CreationCommitHooks hooks{.bindOfficeCharacter = [](franchise::SkivorId skivor) { boundSkivor = skivor; },
                                    .refreshStaff = [] { ++staffRefreshes; }};
    boundSkivor = -1;
    staffRefreshes = 0;
    // SetUp has removed the user's mark, so this commit has nobody to work on. It still succeeds,
    // and neither hook may run.
    EXPECT_EQ(SkivorCreationCommit(hooks), DbResult::Ok) << "no skivor of the user's: nothing to commit";
    EXPECT_EQ(boundSkivor, -1);
    EXPECT_EQ(staffRefreshes, 0);
    // Both modes go through the same steps, and each pass first clears the mark in the rows and
    // the remembered id, so the second pass does not inherit the skivor of the first.
    for (const franchise::FranOpenMode mode : {franchise::FranOpenMode::Resume, franchise::FranOpenMode::New}) {
        franchise::FranSetOpenMode(mode);
        ASSERT_EQ(DbExec("update SKVR set CFUC = 0"_q), DbResult::Ok);
        franchise::FranUserSkivorReset();
        ASSERT_EQ(SkivorCreationStartingTeam(), DbResult::Ok);
        ASSERT_TRUE(franchise::FranHasUserSkivor());
        const franchise::SkivorId user = franchise::FranUserSkivorId();
        // Starting the column at 0 makes the outcome the commit's own: it must write 2 in a new
        // franchise and leave the 0 in a resumed one.
        ASSERT_EQ(DbExec("update SKVR set COTY = 0 where CCID = ?"_q, user), DbResult::Ok);
        ASSERT_EQ(SkivorCreationCommit(hooks), DbResult::Ok);
        const int32_t created = mode == franchise::FranOpenMode::New ? 2 : 0;
        EXPECT_EQ(SkivorValue("COTY", user), created) << static_cast<int32_t>(mode);
        EXPECT_EQ(boundSkivor, user) << "the office character shows him";
    }
    // Two passes give two refreshes, which also confirms that the commit without a skivor added
    // none.
    EXPECT_EQ(staffRefreshes, 2) << "the staff are bound again after each commit";
}

TEST_F(CareerSigning, CommittingTakesTheUserThatTheRowsNameNotTheOneRemembered)
{
    franchise::FranSetOpenMode(franchise::FranOpenMode::New);
    ASSERT_EQ(SkivorCreationStartingTeam(), DbResult::Ok);
    const franchise::SkivorId remembered = franchise::FranUserSkivorId();
    ASSERT_NE(remembered, -1);
    // Some other skivor will do, as long as his row is not the one remembered.
    const franchise::SkivorId other = DbValueOr(-1, "select CCID from SKVR where CCID != ?"_q, remembered);
    ASSERT_NE(other, -1);
    // The user's row changes by statements alone, as the creation's writes do.
    ASSERT_EQ(DbExec("update SKVR set CFUC = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CFUC = 1, COTY = 0 where CCID = ?"_q, other), DbResult::Ok);
    ASSERT_EQ(franchise::FranUserSkivorId(), remembered) << "the fixture's premise: the user is remembered";
    boundSkivor = -1;
    // The staff hook is left empty here, and the commit must succeed without it.
    ASSERT_EQ(SkivorCreationCommit({.bindOfficeCharacter = [](franchise::SkivorId s) { boundSkivor = s; }}),
              DbResult::Ok);
    // The commit also corrects the remembered id, so later callers get the skivor that the rows
    // name.
    EXPECT_EQ(franchise::FranUserSkivorId(), other);
    EXPECT_EQ(boundSkivor, other);
    EXPECT_EQ(SkivorValue("COTY", other), 2);
}

}  // namespace office
