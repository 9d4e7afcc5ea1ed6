// The simulation screen's list: the games of a run are grouped under the header of the period they belong to.
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/manager/sim_reports.h"
#include "franchise/season/milestones.h"
#include "support/franchise/franchise_fixture.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Collects the lines meant for the simulation screen and checks their grouping and wording. SetUp
// binds a ListedLines in place of the current screen hooks, so whatever SimPeriodLine and
// SimSigningNotice write lands in its list in order of arrival, and Headers filters the headers
// out of that list. The binding outlives a test, so the former pointer is kept and put back in
// TearDown.
class ListedLines final : public ScreenHooks {
public:
    // Stores a copy as std::string, since a view need not outlive the call.
    void AddSimLine(SimLineKind kind, std::string_view text) override { lines.emplace_back(kind, text); }
    std::vector<std::pair<SimLineKind, std::string>> lines;
};

class SimLines : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(SetUiTextTable(UiTextTable::FrontEnd), DbResult::Ok);
        saved_ = BoundHooks().screens;
        BoundHooks().screens = &screens;
        // Whether a header or date is written depends on the lines before it, so each test starts
        // from a reset run.
        ResetSimLines();
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed, or the binding would point at a dead
        // member.
        BoundHooks().screens = saved_;
        (void)UnloadUiTextTable();
        FranchiseTest::TearDown();
    }
    std::vector<std::string> Headers() const
    {
        std::vector<std::string> headers;
        for (const auto& [kind, text] : screens.lines)
            if (kind == SimLineKind::Header)
                headers.push_back(text);
        return headers;
    }
    static std::string Upper(std::string text)
    {
        // The cast matters: std::toupper is undefined for a negative char.
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    ListedLines screens;

private:
    ScreenHooks* saved_ = nullptr;
};

TEST_F(SimLines, GamesOfTheNextPeriodGetItsHeaderAndThoseOfOnePeriodShareOne)
{
    // The four lines fall at wildCard + 24, + 24 again, + 48 and divisional + 24. That is two
    // periods and three distinct times, hence two headers and three dates.
    constexpr Slot kHalfDay = 24;
    const Slot wildCard = CalEventSlot(Milestone::WildCardStart);
    const Slot divisional = CalEventSlot(Milestone::DivisionalStart);
    ASSERT_LT(wildCard, divisional);
    SimPeriodLine("A 10, B 20", wildCard + kHalfDay);
    SimPeriodLine("C 10, D 20", wildCard + kHalfDay);
    SimPeriodLine("E 10, F 20", wildCard + 2 * kHalfDay);
    SimPeriodLine("B 17, G 38", divisional + kHalfDay);
    const std::vector<std::string> expected{Upper(LookupUiText("SL83")), Upper(LookupUiText("SL84"))};
    EXPECT_EQ(Headers(), expected);
    int32_t dates = 0;
    // The comparison adds 1 for a date line and 0 for any other.
    for (const auto& [kind, text] : screens.lines)
        dates += kind == SimLineKind::Date;
    EXPECT_EQ(dates, 3) << "one for each new time";
}

/// A player who joins the user's team on a simulated day is told of under the notices, by name, team and pay; one
/// who joins another team is not.
TEST_F(SimLines, APlayerWhoJoinsTheUsersTeamIsToldOfAndOneWhoJoinsAnotherIsNot)
{
    ASSERT_NO_FATAL_FAILURE(HandTheUserTheFirstTeam());
    const TeamId user = FranUserTeamId();
    PlayerId player = kNoPlayer;
    std::string last;
    ASSERT_EQ(DbExec("select PGID into ?, PLNA into ? from PLAY where TGID = ?"_q, &player, &last, user), DbResult::Ok);
    std::string shortName;
    ASSERT_EQ(DbExec("select TSNA into ? from TEAM where TGID = ?"_q, &shortName, user), DbResult::Ok);
    // A value other than 0, so that the 0 read at the end proves the notice wrote it.
    ASSERT_EQ(DbExec("update PLAY set SCRG = 9 where PGID = ?"_q, player), DbResult::Ok);

    // Comes before the user's own signing because the list is not cleared between the two calls,
    // and this one has to find it empty.
    ASSERT_EQ(SimSigningNotice(player, user + 1), DbResult::Ok);
    EXPECT_TRUE(screens.lines.empty()) << "another team's signing";

    ASSERT_EQ(SimSigningNotice(player, user), DbResult::Ok);
    EXPECT_EQ(Headers(), std::vector{Upper(LookupUiText("SL80"))});
    // Guards the calls of back() below, which are undefined on an empty vector.
    ASSERT_FALSE(screens.lines.empty());
    const std::string& body = screens.lines.back().second;
    EXPECT_EQ(screens.lines.back().first, SimLineKind::Body);
    // The names are put in capitals before the search, as the line is expected to carry them that
    // way.
    EXPECT_NE(body.find(Upper(last)), std::string::npos) << body;
    EXPECT_NE(body.find(Upper(shortName)), std::string::npos) << body;
    EXPECT_NE(body.find('$'), std::string::npos) << body;
    EXPECT_EQ(DbValueOr(-1, "select SCRG from PLAY where PGID = ?"_q, player), 0) << "his ratings are seen afresh";
}

}  // namespace
