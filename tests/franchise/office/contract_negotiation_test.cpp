// The negotiation session: it lives once, keeps a talk under way, bounds every change of a term, judges offers into
// outcomes, and writes its texts as the screen shows them.
#include "franchise/office/contract_negotiation.h"

#include "core/random/random_streams.h"

#include "franchise/data/rows/skivor_row.h"

#include "franchise/office/negotiation_record.h"
#include "franchise/personnel/contracts/asking_terms.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/range_tables.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

TEST(ContractNegotiation, ASecondStartKeepsTheNegotiationUnderWay)
{
    // The current session is shared by the whole program, so one left by another test is removed
    // before the checks for a fresh start.
    ContractNegotiationDestroy();
    ASSERT_EQ(ContractNegotiationCurrent(), nullptr);
    ContractNegotiationCreate();
    NegotiationSession* first = ContractNegotiationCurrent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, NegotiationKind::None);
    EXPECT_EQ(first->person, -1);
    EXPECT_EQ(first->team, -1);
    EXPECT_EQ(first->agent, -1);

    // These values differ from the fresh ones, so a second creation that reset or replaced the
    // session would be noticed. The same pointer alone wouldn't prove that, as an object can be
    // reset in place.
    first->kind = NegotiationKind::Player;
    first->person = 412;
    first->offerLength = 3;
    ContractNegotiationCreate();
    EXPECT_EQ(ContractNegotiationCurrent(), first);
    EXPECT_EQ(first->kind, NegotiationKind::Player);
    EXPECT_EQ(first->person, 412);
    EXPECT_EQ(first->offerLength, 3);

    ContractNegotiationDestroy();
    EXPECT_EQ(ContractNegotiationCurrent(), nullptr);
}

TEST(ContractNegotiation, MoneyYearsAndCompensationTextsReadAsTheScreenShowsThem)
{
    // Amounts count in units of 10,000 dollars: 5 units are 50 thousand, and 100 units reach the
    // million form with two decimals.
    const std::vector<std::pair<int32_t, std::string>> money{{0, "$0K"},      {5, "$50K"},     {100, "$1.00M"},
                                                             {105, "$1.05M"}, {125, "$1.25M"}, {2000, "$20.00M"}};
    for (const auto& [units, text] : money)
        EXPECT_EQ(NegotiationMoneyText(units), text) << units;
    EXPECT_EQ(NegotiationYearsText(1), "1 YEAR");
    EXPECT_EQ(NegotiationYearsText(3), "3 YEARS");

    NegotiationSession session;
    session.Reset();
    session.firstCompensation = 0;
    EXPECT_EQ(session.CompensationText(), "") << "no text without a player negotiation";
    session.kind = NegotiationKind::Player;
    // Rounds are stored from zero, so 0 shows as R1 and 2 as R3, while 7 stands for no pick. A
    // second value of 7 leaves the first round alone in the text.
    const std::vector<std::tuple<int32_t, int32_t, std::string>> rounds{
        {7, 7, "COMP:  NONE"}, {0, 7, "COMP:  R1"}, {0, 2, "COMP:  R1 & R3"}};
    for (const auto& [first, second, text] : rounds) {
        session.firstCompensation = first;
        session.secondCompensation = second;
        EXPECT_EQ(session.CompensationText(), text);
    }
}

TEST(ContractNegotiation, TheLargestBonusIsFortyPercentAndLeavesTheMinimumSalary)
{
    NegotiationSession session;
    session.minSalaryPerYear = 50;
    EXPECT_EQ(session.MaxBonusFor(1000, 4), 400);  // 40 percent: 400, and 800 is left above the minimum
    // 40 percent of 1003 is 401 after rounding down; split over four years that is 100 a year, so
    // 400 is the most that divides evenly.
    EXPECT_EQ(session.MaxBonusFor(1003, 4), 400);  // 401 rounded to whole years
    session.minSalaryPerYear = 100;
    // Two limits compete: 40 percent of 300 is 120, but two years at the minimum of 100 leave only
    // 100 to spare, and the smaller one counts.
    EXPECT_EQ(session.MaxBonusFor(300, 2), 100);  // only 100 above the minimum
    // Here the minimum for two years is 200, more than the whole 150, and the result stops at 0
    // instead of turning negative. A contract of zero years in the next line also gives 0, with no
    // division by the length.
    EXPECT_EQ(session.MaxBonusFor(150, 2), 0);    // below the minimum
    EXPECT_EQ(session.MaxBonusFor(300, 0), 0);
}

/// A player offer of three years between a minimum of 100 and a maximum of 1000 a year.
NegotiationSession PlayerOffer()
{
    // The totals are the yearly bounds times the three years, and must be kept in step with the
    // length by whoever changes it by hand. The largest bonus comes out at 600: 40 percent of
    // 1500, which splits evenly over three years and stays below the 1200 left above the minimum.
    NegotiationSession session;
    session.Reset();
    session.kind = NegotiationKind::Player;
    session.situation = NegotiationSituation::ResignNoTag;
    session.minSalaryPerYear = 100;
    session.maxSalaryPerYear = 1000;
    session.offerLength = 3;
    session.offerSalary = 1500;
    session.offerBonus = 300;
    session.maxSalaryTotal = 3000;
    session.minSalaryTotal = 300;
    session.maxBonus = session.MaxBonusFor(session.offerSalary, session.offerLength);
    return session;
}

TEST(ContractNegotiation, PlayerTermChangesStopAtTheirBounds)
{
    NegotiationSession session = PlayerOffer();
    session.offerSalary = 2800;
    // For a player, term 0 is the salary, 1 the bonus and 2 the length. The first flag means up
    // and the second asks for the large step, which is 500 for the salary.
    session.ChangeTerm(0, true, true);
    EXPECT_EQ(session.offerSalary, 3000) << "500 up from 200 below the maximum stops at it";
    // From 400 a step of 500 would lead to -100, so the floor of 300 has to catch it. The bonus is
    // set to 0 to keep it out of this check.
    session.offerSalary = 400;
    session.offerBonus = 0;
    session.ChangeTerm(0, false, true);
    EXPECT_EQ(session.offerSalary, 300) << "down past the minimum stops at it";
    // The yearly split is indexed from zero, so index 3 is the fourth year, one past this contract
    // of three, and index 2 is its last paid year.
    EXPECT_EQ(session.yearlySalaries[3], 0) << "nothing is paid past the contract";
    EXPECT_GT(session.yearlySalaries[2], 0);

    session = PlayerOffer();
    // One unit below the limit is less than or equal to any step, so the change must land on the
    // limit exactly and not beyond it.
    session.offerBonus = session.maxBonus - 1;
    session.ChangeTerm(1, true, false);
    EXPECT_EQ(session.offerBonus, session.maxBonus);

    session = PlayerOffer();
    session.offerLength = 7;
    session.ChangeTerm(2, true, false);
    EXPECT_EQ(session.offerLength, 7);
    session.offerLength = 1;
    session.ChangeTerm(2, false, false);
    EXPECT_EQ(session.offerLength, 1);
    session.offerLength = 3;
    session.ChangeTerm(2, true, false);
    EXPECT_EQ(session.offerLength, 4);
    // A longer contract keeps the yearly average: 1500 over three years is 500 a year, so the
    // fourth brings the total to 2000. The upper bound grows in the same way, to four times 1000.
    EXPECT_EQ(session.offerSalary, 1500 + 1500 / 3);
    EXPECT_EQ(session.maxSalaryTotal, 4000);
}

TEST(ContractNegotiation, AShorterContractThatCannotHoldTheBonusStillOwedIsUndone)
{
    NegotiationSession session = PlayerOffer();
    // At two years, 40 percent of 400 allows a bonus of 160, enough for the 150 that can't be
    // given up. One year would bring the salary to 200 and the allowance to 80, so the change is
    // taken back in full: length, salary and bonus.
    session.situation = NegotiationSituation::Extension;
    session.offerLength = 2;
    session.offerSalary = 400;
    session.minSalaryTotal = 200;
    session.minBonus = 150;
    session.offerBonus = 150;
    session.ChangeTerm(2, false, false);
    EXPECT_EQ(session.offerLength, 2);
    EXPECT_EQ(session.offerSalary, 400);
    EXPECT_EQ(session.offerBonus, 150);
}

TEST(ContractNegotiation, SkivorTermsKeepTheirBoundsAndTheRoleWraps)
{
    NegotiationSession session;
    session.Reset();
    session.kind = NegotiationKind::Skivor;
    session.offerLength = 5;
    // The terms are numbered differently for a skivor: 0 is the salary, 1 the length and 2 the
    // role. Code that passes a player's term number here would change the wrong thing.
    session.ChangeTerm(1, true, false);
    EXPECT_EQ(session.offerLength, 5);
    session.offerLength = 1;
    session.ChangeTerm(1, false, false);
    EXPECT_EQ(session.offerLength, 1);
    // From 1950 the large step would pass 2000, and from 50 it would fall below zero; both stop at
    // the bound.
    session.offerSalary = 1950;
    session.ChangeTerm(0, true, true);
    EXPECT_EQ(session.offerSalary, 2000);
    session.offerSalary = 50;
    session.ChangeTerm(0, false, true);
    EXPECT_EQ(session.offerSalary, 0);

    // The role is an index into the list and not the role's own number. With three entries, going
    // up from index 2 leads to 0, and going down from there leads back to 2.
    session.roles = {3, 5, 9};
    session.roleCount = 3;
    session.positionIndex = 2;
    session.ChangeTerm(2, true, false);
    EXPECT_EQ(session.positionIndex, 0);
    session.ChangeTerm(2, false, false);
    EXPECT_EQ(session.positionIndex, 2);
    // A locked role ignores the change altogether; without the lock this step would lead from 2 to
    // 1.
    session.roleLocked = true;
    session.ChangeTerm(2, false, false);
    EXPECT_EQ(session.positionIndex, 2);
}

TEST(ContractNegotiation, ASkivorsRejectionsNeverRunBelowZeroAndAnOfferWithoutLengthIsRefused)
{
    NegotiationSession session;
    session.Reset();
    session.kind = NegotiationKind::Skivor;
    session.patience = 1;
    session.offerLength = 3;
    session.askedLength = 3;
    session.askedSalary = 900;
    session.demandLength = 4;
    session.demandSalary = 1000;
    session.offerSalary = 500;
    // With one point of patience left, a cost of two would give -1. The count is held at 0, and
    // the next severe answer leaves it there.
    EXPECT_EQ(session.JudgeSkivorCode(9), NegotiationOutcome::BrokenOff) << "a severe answer costs two";
    EXPECT_EQ(session.patience, 0);
    // The offer returns to the asked 900 and not to the demand of 1000, which is why the two were
    // given different values.
    EXPECT_EQ(session.offerSalary, 900) << "the offer goes back to the ask";
    EXPECT_EQ(session.JudgeSkivorCode(10), NegotiationOutcome::BrokenOff);
    EXPECT_EQ(session.patience, 0);
    // Patience decides only what a rejection leads to: an accepting code still counts with none
    // left, and code 3 gives no outcome.
    EXPECT_EQ(session.JudgeSkivorCode(1), NegotiationOutcome::Accepted);
    EXPECT_EQ(session.JudgeSkivorCode(3), NegotiationOutcome::None);

    session.roles[0] = 2;
    session.roleCount = 1;
    session.positionIndex = 0;
    // A length of zero is no offer at all, so it's neither judged nor committed, even with a role
    // chosen.
    session.offerLength = 0;
    EXPECT_EQ(session.Evaluate(), NegotiationOutcome::None);
    EXPECT_EQ(session.Commit(), DbResult::BadArgument);
    EXPECT_EQ(session.kind, NegotiationKind::None);
}

TEST(ContractNegotiation, TheSituationFollowsTheTopicAndTheCalendar)
{
    // The facts matter only for some topics. These build on each other: the third-year case is the
    // plain one, and the tendered and late cases each add what makes them differ.
    const SituationFacts rookieFacts{.contractYearsLeft = 0, .yearsPro = 0, .contractLength = 0};
    const SituationFacts thirdYear{.contractYearsLeft = 0, .yearsPro = 3, .contractLength = 3};
    SituationFacts tendered = thirdYear;
    tendered.tenderPeriod = true;
    tendered.hasTenderRecord = true;
    SituationFacts late = thirdYear;
    late.offerPeriod = true;
    SituationFacts answer;
    answer.answerCallRunning = true;
    // Topic 847 shows how the facts decide: it's a rookie's talk with no years behind him, a late
    // one in the offer period, and no situation for the plain third year. A running answer call
    // comes before the topic, turning 844 from a re-signing into a pending one. An unknown topic
    // such as 12 gives None.
    const std::vector<std::tuple<int32_t, SituationFacts, NegotiationSituation>> cases{
        {844, {}, NegotiationSituation::ResignNoTag},     {845, {}, NegotiationSituation::ResignTagged},
        {846, {}, NegotiationSituation::Tender},          {849, {}, NegotiationSituation::Tender},
        {847, rookieFacts, NegotiationSituation::Rookie}, {1213, tendered, NegotiationSituation::OfferSheet},
        {847, late, NegotiationSituation::RfaLate},       {847, thirdYear, NegotiationSituation::None},
        {848, {}, NegotiationSituation::Extension},       {1086, {}, NegotiationSituation::Pending},
        {844, answer, NegotiationSituation::Pending},     {12, {}, NegotiationSituation::None}};
    for (const auto& [topic, facts, situation] : cases)
        EXPECT_EQ(NegotiationSituationFor(topic, facts), situation) << topic;
}

// Adds a real player and his team to the franchise fixture, for the tests whose talks read or
// write the database.
class NegotiationInFranchise : public test::FranchiseTest {
protected:
    TeamId team = kNoTeam;

    // Also sets the member team as a side effect, to the team of the player found. That is why
    // some tests call it and throw the result away. The check is an EXPECT because a fatal
    // assertion can't be used in a function that returns a value.
    [[nodiscard]] PlayerId AnyPlayer()
    {
        PlayerId player = kNoPlayer;
        DbScan players("select PGID into ?, TGID into ? from PLAY where TGID <= ?"_q, &player, &team, kLastLeagueTeam);
        EXPECT_TRUE(players.Next());
        return player;
    }
};

TEST_F(NegotiationInFranchise, AnAnswerThatComesLaterIsStoredAndPatienceEndsTheTalk)
{
    const PlayerId player = AnyPlayer();
    // Each row gives a score, its outcome and the state that must be stored, if any. Only the
    // answers that come later are stored, as they have to outlast the session. The score of 100
    // stands twice, so that the last row writes over what the earlier ones left for the same
    // player.
    const std::vector<std::tuple<int32_t, NegotiationOutcome, std::optional<NegotiationRecordState>>> cases{
        {102, NegotiationOutcome::Accepted, std::nullopt},
        {100, NegotiationOutcome::AnswerLater, NegotiationRecordState::WillAccept},
        {97, NegotiationOutcome::AnswerLater, NegotiationRecordState::WillDecline},
        {96, NegotiationOutcome::Closer, std::nullopt},
        {89, NegotiationOutcome::Insulted, std::nullopt},
        {100, NegotiationOutcome::AnswerLater, NegotiationRecordState::WillAccept}};
    for (const auto& [score, outcome, stored] : cases) {
        // A new session for each row keeps the loss of patience in one from changing the outcome
        // of the next.
        NegotiationSession session = PlayerOffer();
        session.person = player;
        session.team = team;
        session.askInflation = 10;
        session.demandSalary = 1000;
        session.demandLength = 3;
        EXPECT_EQ(session.JudgeResignScore(score, 0), outcome) << score;
        if (stored) {
            const std::optional<NegotiationRecord> record = NegotiationRecordRead(player);
            ASSERT_TRUE(record) << score;
            EXPECT_EQ(record->state, static_cast<int32_t>(*stored)) << score;
            EXPECT_EQ(record->salary, 1500);
        }
        if (outcome == NegotiationOutcome::Closer) {
            // A close offer brings the agent down three points, from 10 percent to 7, and the ask
            // is worked out again from the demand: 1000 plus 7 percent is 1070.
            EXPECT_EQ(session.askInflation, 7);
            EXPECT_EQ(session.askedSalary, 1070);
        }
    }
    NegotiationSession session = PlayerOffer();
    session.person = player;
    // A second argument other than zero means that the cap stands in the way, and it wins over
    // even a high score.
    EXPECT_EQ(session.JudgeResignScore(101, 17), NegotiationOutcome::CapBlocked);
    session.patience = 4;
    // The same kind of low score that merely insults a patient player ends the talk when patience
    // is short. The session is then cleared, but the record stays and says that the talk was
    // broken off.
    EXPECT_EQ(session.JudgeResignScore(50, 0), NegotiationOutcome::BrokenOff);
    EXPECT_EQ(session.kind, NegotiationKind::None);
    EXPECT_EQ(NegotiationRecordRead(player)->state, static_cast<int32_t>(NegotiationRecordState::BrokenOff));
}

TEST_F(NegotiationInFranchise, AFreeAgentWhoAsksForNoBonusSignsAtHisAskingTerms)
{
    // Called only for the team that it sets, which becomes the one making the offer.
    static_cast<void>(AnyPlayer());
    ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
    ASSERT_EQ(RangeTablesInit(), DbResult::Ok);
    PlayerId freeAgent = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ?"_q, &freeAgent, kFreeAgentTeam), DbResult::Ok);
    // Worth no signing bonus, as a free agent near the league minimum is: his ask is a salary alone.
    ASSERT_EQ(DbExec("update SADP set SBID = 0"_q), DbResult::Ok);
    ContractTerms demand;
    ASSERT_EQ(FaAskingTerms(freeAgent, {}, AskBasis::Fresh, SalaryFloor::Applied, demand), DbResult::Ok);
    ASSERT_EQ(demand.bonus, 0);
    // With a total of zero the two salaries below would be the same, and the cases couldn't tell
    // an acceptance from an insult.
    ASSERT_GT(demand.total, 0);

    // The table opens on his demand inflated by the agent's ten percent: the offer that the user makes unchanged.
    NegotiationSession session;
    session.Reset();
    session.kind = NegotiationKind::Player;
    session.situation = NegotiationSituation::Rookie;
    session.person = freeAgent;
    session.team = team;
    // The tenth is an integer division, so an ask of 305 is inflated by 30 to 335. Half the ask
    // lies far enough below it to insult.
    const std::vector<std::pair<int32_t, NegotiationOutcome>> cases{
        {demand.total + demand.total / 10, NegotiationOutcome::Accepted},
        {demand.total / 2, NegotiationOutcome::Insulted}};
    for (const auto& [salary, outcome] : cases) {
        session.offerSalary = salary;
        session.offerBonus = 0;
        session.offerLength = demand.years;
        EXPECT_EQ(session.Evaluate(), outcome) << "salary " << salary << " against an ask of " << demand.total;
    }
    RangeTablesShutdown();
    PosSchemesReset();
}

TEST_F(NegotiationInFranchise, TheCapCheckChargesTheBonusAsThePayrollLineShowsIt)
{
    // A player of another team, so that no charge of his comes off the payroll.
    const PlayerId player = AnyPlayer();
    TeamId other = kNoTeam;
    ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID <= ? and TGID != ?"_q, &other, kLastLeagueTeam, team),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update GOPT set OFSC = ?"_q, 1), DbResult::Ok);
    int32_t cap = 0;
    ASSERT_EQ(SalaryCapUnits(cap), DbResult::Ok);
    // The payroll is set so that the first season fills the cap exactly, or passes it by one unit.
    // An exact fit must still be allowed, so this pins down the comparison at its edge.
    for (const int32_t spare : {0, -1}) {
        NegotiationSession session = PlayerOffer();
        session.person = player;
        session.team = other;
        // What the payroll line of the screen adds for the lowered offer in its first season.
        NegotiationSession preview = session;
        // The trial runs on a copy, because the yearly shares are filled in by the change of a
        // term, and the payroll has to be stored before the real session makes that same change.
        preview.ChangeTerm(1, false, false);
        const int32_t firstSeason = preview.yearlySalaries[0] + preview.yearlyBonuses[0];
        ASSERT_EQ(DbExec("update TEAM set TMSA = ? where TGID = ?"_q, cap - firstSeason - spare, other), DbResult::Ok);
        // Lowers the bonus just as the trial did, so the charge checked against the stored payroll
        // is the very one worked out above.
        session.ChangeTerm(1, false, false);
        EXPECT_EQ(session.fitsUnderCap, spare == 0) << "payroll " << spare << " over the room";
    }
}

TEST_F(NegotiationInFranchise, ASecondBeginResumesOnlyTheSamePersonOfTheSameKind)
{
    const PlayerId player = AnyPlayer();
    NegotiationSession session;
    session.Reset();
    session.Begin(NegotiationKind::Player, team, player);
    // A value that Begin wouldn't come up with by itself: if it's still there afterwards, the talk
    // was resumed, and if not, it was started afresh.
    session.offerSalary = 4321;
    session.Begin(NegotiationKind::Player, team, player);
    EXPECT_EQ(session.offerSalary, 4321);
    // Players and skivors have separate ids that may be equal, so the person alone doesn't
    // identify a talk; the kind has to be compared too.
    session.Begin(NegotiationKind::Skivor, team, player);
    EXPECT_EQ(session.kind, NegotiationKind::Skivor) << "a skivor with the player's id starts his own talk";
    EXPECT_NE(session.offerSalary, 4321);
    EXPECT_GE(session.patience, 0);
}

TEST_F(NegotiationInFranchise, ASkivorIsOfferedHisBestVacantPostAndHisOverallSetsHisPatience)
{
    static_cast<void>(AnyPlayer());
    // Sets each skill column to one value, so that a single column raised afterwards stands out.
    // The column name itself is passed as a parameter. An assertion that fails in here leaves only
    // the lambda, not the test.
    const auto rateAll = [](SkivorId skivor, int32_t rating) {
        for (const FourCc field : kSkivorSkillFields)
            ASSERT_EQ(DbExec("update SKVR set ? = ? where CCID = ?"_q, field, rating, skivor), DbResult::Ok);
    };
    SkivorId skivor = kNoSkivor;
    // Taken from another team and from the receivers' post, so neither of the posts opened below
    // is the one he holds now.
    ASSERT_EQ(
        DbExec("select CCID into ? from SKVR where TGID != ? and COPS = ?"_q, &skivor, team, StaffPost::Receivers),
        DbResult::Ok);
    // The team's quarterbacks' and running backs' posts come open; he knows only quarterbacks.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 1 where TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where TGID = ? and (COPS = ? or COPS = ?)"_q, team,
                     StaffPost::Quarterbacks, StaffPost::RunningBacks),
              DbResult::Ok);
    // The order matters: the general rating of 0 would wipe out the 99 for quarterbacks if it came
    // second.
    rateAll(skivor, 0);
    ASSERT_EQ(DbExec("update SKVR set CRQB = 99 where CCID = ?"_q, skivor), DbResult::Ok);
    NegotiationSession session;
    session.Reset();
    // The spread of his ask is drawn from the first random stream, which counts its draws, and not from the league's.
    const uint32_t drawsBefore = core::RandomDrawCountAndSeed();
    session.Begin(NegotiationKind::Skivor, team, skivor);
    EXPECT_GT(core::RandomDrawCountAndSeed(), drawsBefore);
    // Both open posts must be on offer for the choice to mean anything; with a single one the best
    // post would be chosen by default.
    ASSERT_GE(session.roleCount, 2);
    ASSERT_GE(session.positionIndex, 0);
    EXPECT_EQ(session.roles[static_cast<size_t>(session.positionIndex)], static_cast<int32_t>(StaffPost::Quarterbacks));

    // Patience follows his rating for his own post: none for the worst, seven for the best, three for one who can't
    // be read, who rates as an average 50.
    const std::vector<std::pair<int32_t, int32_t>> cases{{0, 0}, {99, 7}};
    for (const auto& [rating, patience] : cases) {
        rateAll(skivor, rating);
        // Without the reset, Begin would find the same person and kind under way and resume the
        // talk, keeping the patience of the rating before.
        session.Reset();
        session.Begin(NegotiationKind::Skivor, team, skivor);
        EXPECT_EQ(session.patience, patience) << rating;
    }
    constexpr SkivorId kUnknownSkivor = 1000;
    // The id must be free for the last check to test the fallback. The rating is on a scale from 0
    // to 1, so 50 of 99 comes to about 0.505.
    ASSERT_FALSE(DbExists("select * from SKVR where CCID = ?"_q, kUnknownSkivor));
    EXPECT_FLOAT_EQ(SkivorRating01(kUnknownSkivor), 50.0F / 99.0F);
}

TEST_F(NegotiationInFranchise, AnOfferGoesToThePlayersPoolAndASkivorIsHiredOnTheTermsTalked)
{
    static_cast<void>(AnyPlayer());
    // A player who is in neither pool can't be made an offer, and an offer is no hire.
    PlayerId freeAgent = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ?"_q, &freeAgent, kFreeAgentTeam), DbResult::Ok);
    ASSERT_FALSE(DbExists("select * from FAPL where PGID = ?"_q, freeAgent));
    NegotiationSession session;
    session.Reset();
    session.kind = NegotiationKind::Player;
    session.person = freeAgent;
    session.team = team;
    session.offerSalary = 300;
    session.offerBonus = 30;
    session.offerLength = 2;
    OfferStatus status = OfferStatus::Failed;
    // The offer fails because the player has no row in FAPL, and a failed offer must leave the
    // session as it was, so that the user can go on.
    EXPECT_EQ(session.OfferToPlayer(status), DbResult::NoRow);
    EXPECT_EQ(session.kind, NegotiationKind::Player) << "the talk goes on";
    // Each closing call accepts only its own kind of talk: signing is refused here for a player,
    // and the offer to a player is refused further down for a skivor.
    EXPECT_EQ(session.SignSkivor(), DbResult::BadArgument);

    // The skivor talked to is hired for the post on offer.
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, &skivor, kFreeAgentTeam,
                     StaffPost::Quarterbacks),
              DbResult::Ok);
    // Closes each post first and then opens one, so that the quarterbacks' post is the one he can
    // be offered.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 1 where TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where TGID = ? and COPS = ?"_q, team, StaffPost::Quarterbacks),
              DbResult::Ok);
    // With the owner's money in play a team that can't pay him takes nobody on, and says so.
    int32_t ownerMode = 0;
    int32_t payroll = 0;
    ASSERT_EQ(DbExec("select OOWN into ? from GOPT"_q, &ownerMode), DbResult::Ok);
    ASSERT_EQ(DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update GOPT set OOWN = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TMSA = 0 where TGID = ?"_q, team), DbResult::Ok);
    session.Reset();
    session.Begin(NegotiationKind::Skivor, team, skivor);
    ASSERT_GE(session.positionIndex, 0);
    EXPECT_EQ(session.SignSkivor(), DbResult::NoRow);
    // The refusal must not be half done: he still belongs to the free agents' team.
    EXPECT_EQ(DbValueOr(kNoTeam, "select TGID from SKVR where CCID = ?"_q, skivor), kFreeAgentTeam);
    ASSERT_EQ(DbExec("update GOPT set OOWN = ?"_q, ownerMode), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TMSA = ? where TGID = ?"_q, payroll, team), DbResult::Ok);

    // Starts the talk again from nothing, so that the refused signing has no part in the one that
    // succeeds.
    session.Reset();
    session.Begin(NegotiationKind::Skivor, team, skivor);
    ASSERT_GE(session.positionIndex, 0);
    // Read before the signing, because a successful one ends the talk and clears the session.
    const int32_t post = session.roles[static_cast<size_t>(session.positionIndex)];
    EXPECT_EQ(session.OfferToPlayer(status), DbResult::BadArgument);
    ASSERT_EQ(session.SignSkivor(), DbResult::Ok);
    EXPECT_EQ(DbValueOr(kNoTeam, "select TGID from SKVR where CCID = ?"_q, skivor), team);
    EXPECT_EQ(DbValueOr(-1, "select COPS from SKVR where CCID = ?"_q, skivor), post);
    EXPECT_EQ(session.kind, NegotiationKind::None);
}

TEST_F(NegotiationInFranchise, AnOfferIsOpenWhileItsTalkIsNeitherSettledNorBrokenOff)
{
    const PlayerId player = AnyPlayer();
    // A player without a record has no open offer, so callers needn't check for the record first.
    EXPECT_FALSE(NegotiationRecordOpen(player));
    // The waiting answer counts as open even though the player has made up his mind, since nothing
    // is settled until it's given.
    const std::vector<std::pair<NegotiationRecordState, bool>> cases{{NegotiationRecordState::Negotiating, true},
                                                                     {NegotiationRecordState::WillAccept, true},
                                                                     {NegotiationRecordState::Settled, false},
                                                                     {NegotiationRecordState::BrokenOff, false}};
    for (const auto& [state, open] : cases) {
        // The four states are stored one after the other for the same player, so each has to
        // replace the one before: a leftover open record would make the last two cases fail.
        ASSERT_EQ(NegotiationRecordStore(player, state, 200, 20, 2, 5), DbResult::Ok);
        EXPECT_EQ(NegotiationRecordOpen(player), open) << static_cast<int32_t>(state);
    }
}

}  // namespace
}  // namespace franchise
