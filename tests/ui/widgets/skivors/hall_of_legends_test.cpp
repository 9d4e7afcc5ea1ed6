// The Hall of Legends on the starter franchise with a season of history: the legends are the ranking's first 25 with
// the trophy each earned, the status panel's natives on the real runtime, and the walk along the cases from the
// first question to the pages and back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "kiv/runtime/extension.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/rooms/environment.h"
#include "office/tours/hall_tour.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/script/game_ui.h"
#include "ui/widgets/skivors/legend_natives.h"

namespace {

using namespace tdb::literals;
using franchise::CareerCount;
using franchise::RankColumn;
using franchise::SkivorId;
using office::HallState;

constexpr int32_t kSeason = 2026;

struct HallLog {
    bool levelShown = true;
    std::vector<std::pair<int32_t, int32_t>> screens;  // screen, level
    std::vector<int32_t> closed;
    std::vector<std::string> popups;
    std::string popupButton;  ///< the last popup's own button; none for a question
    std::vector<uint32_t> environments;
    office::PopupAnswer answer = nullptr;
};
HallLog hl;

class HallOfLegendsTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        hl = HallLog{};
        office::HallHooks hooks;
        hooks.tryScreen = [](int32_t screen, int32_t level, int32_t) {
            hl.screens.emplace_back(screen, level);
            return true;
        };
        hooks.levelShown = [](int32_t) { return hl.levelShown; };
        hooks.switchEnvironment = [](uint32_t mask) { hl.environments.push_back(mask); };
        office::OfficeSetHallHooks(hooks);
        office::OfficeScreenHooks screens;
        screens.closeLevel = [](int32_t level) { hl.closed.push_back(level); };
        screens.popup = [](std::string_view title, std::string_view text, std::string_view button,
                           office::PopupAnswer a) {
            hl.popups.push_back(std::string(title) + "/" + std::string(text));
            hl.popupButton = button;
            hl.answer = a;
        };
        office::OfficeSetScreenHooks(screens);
        WriteSeason();
    }
    void TearDown() override
    {
        EXPECT_EQ(office::HallReleaseLegends(), tdb::DbResult::Ok);
        office::OfficeSetHallHooks({});
        office::OfficeSetScreenHooks({});
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        FranchiseTest::TearDown();
    }

    // A season in which the first team's skivor won the league's final and his conference, the second team's his
    // conference only, and the third team's a winning record and nothing more.
    void WriteSeason()
    {
        // The hall is read against this season alone: the league's own past goes first.
        ASSERT_EQ(tdb::DbExec("delete from CHCA"_q), tdb::DbResult::Ok);
        for (int32_t i = 0; i < 3; ++i) {
            const franchise::TeamId team = franchise::LeagueTeamIdAt(i);
            ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivors[i], team),
                      tdb::DbResult::Ok);
            ASSERT_EQ(franchise::FranCareerNewSeason(skivors[i], team, kSeason), tdb::DbResult::Ok);
            franchise::SkivorCareerRecord record;
            ASSERT_EQ(franchise::FranCareerReadSeason(skivors[i], kSeason, record), tdb::DbResult::Ok);
            record[CareerCount::RegularWins] = 14 - i;
            record[CareerCount::RegularLosses] = 3 + i;
            record[CareerCount::Wins] = record[CareerCount::RegularWins];
            record[CareerCount::Losses] = record[CareerCount::RegularLosses];
            if (i == 0)
                record[CareerCount::ChampionshipWins] = 1;
            if (i <= 1)
                record[CareerCount::FirstConferenceWins] = 1;
            ASSERT_EQ(franchise::FranCareerWriteSeason(record), tdb::DbResult::Ok);
        }
        ASSERT_EQ(franchise::FranSkivorRankingRebuildTable(), tdb::DbResult::Ok);
    }

    static std::string Call(const char* native, std::vector<kiv::KivValue*> arguments = {})
    {
        std::array<char, 512> answer{};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, "SkvUISkivorHOFStatusPanel_GS", arguments));
        return answer.data();
    }

    std::array<SkivorId, 3> skivors{};
};

TEST_F(HallOfLegendsTest, TheLegendsAreTheRankingsFirstTwentyFiveWithTheBestTrophyEachWon)
{
    ASSERT_EQ(office::HallLoadLegends(), tdb::DbResult::Ok);
    const std::span<const SkivorId> ranked = franchise::FranSkivorRankedIds();
    ASSERT_GE(ranked.size(), 3u);
    const std::span<const SkivorId> legends = office::HallLegends();
    const size_t shown = std::min<size_t>(ranked.size(), office::kHallLegends);
    for (size_t i = 0; i < legends.size(); ++i)
        EXPECT_EQ(legends[i], i < shown ? ranked[i] : 0) << "case " << i;
    // The champion leads the hall, ahead of the skivors without a final.
    EXPECT_EQ(office::HallLegend(1), skivors[0]);
    EXPECT_EQ(office::HallLegend(0), 0);
    EXPECT_EQ(office::HallLegend(office::kHallLegends + 1), 0);

    struct Case {
        int32_t skivor;
        std::optional<office::HallTrophy> trophy;
    };
    const Case cases[] = {
        {0, office::HallTrophy::Championship}, {1, office::HallTrophy::ConferenceB}, {2, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(office::HallTrophyFor(franchise::FranCareerRecordSum(skivors[c.skivor])), c.trophy)
            << "skivor " << c.skivor;
    franchise::SkivorCareerRecord rival;
    rival[CareerCount::RivalTitleWins] = 2;
    rival[CareerCount::OldTitleWins] = 1;
    EXPECT_EQ(office::HallTrophyFor(rival), office::HallTrophy::OldLeagueTitle);
}

TEST_F(HallOfLegendsTest, TheStatusPanelNamesTheLegendAndItsButtonsOnTheRuntime)
{
    std::array<char, 256> answer{};
    const std::vector<kiv::KivValue*> spawn{kiv::KivNewString("panel"), kiv::KivNewString("SkvUI"),
                                            kiv::KivNewString("SkivorHOFStatusPanel")};
    ASSERT_TRUE(kiv::KivCallFunctionValues("SpawnComponent", answer, "ScreenFactory", spawn));
    EXPECT_EQ(Call("RetrieveButtonCount"), "5");
    const std::array<const char*, 5> texts{"TITLES", "PLAYOFFS", "REGULAR SEASON", "LINEAGE", "BIOGRAPHY"};
    const std::array<const char*, 5> codes{"0", "1", "2", "5", "7"};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Call("RetrieveButtonText", {kiv::KivNewInteger(i)}), texts[i]);
        EXPECT_EQ(Call("RetrieveButtonImage", {kiv::KivNewInteger(i)}), codes[i]);
    }
    EXPECT_EQ(Call("RetrieveButtonText", {kiv::KivNewInteger(5)}), "undefined") << "past the panel";
    EXPECT_EQ(Call("RetrieveButtonText"), "undefined") << "without the index";
    EXPECT_EQ(Call("SelectButton"), "false");

    const franchise::SkvrRow row;
    EXPECT_EQ(ui::HofSkivorName(skivors[0]),
              row.FirstName(skivors[0]).substr(0, 11) + " " + row.LastName(skivors[0]).substr(0, 14));
    // Id 0 is a skivor like any other; only the id that names nobody reads as an empty case.
    ASSERT_FALSE(row.LastName(0).empty());
    EXPECT_EQ(ui::HofSkivorName(0), row.FirstName(0).substr(0, 11) + " " + row.LastName(0).substr(0, 14));
    EXPECT_EQ(ui::HofSkivorName(franchise::kNoSkivor), " ") << "an empty case names nobody";
    EXPECT_EQ(ui::HofCareerYears(skivors[1]), (std::array<int32_t, 2>{kSeason, kSeason}));
    EXPECT_EQ(office::HallSelectedSkivor(), franchise::kNoSkivor) << "before the legends are read every case is empty";
    // The panel is up only in the hall, whose ranking is held.
    ASSERT_EQ(office::HallLoadLegends(), tdb::DbResult::Ok);
    // The champion holds the best title points in the league, so his titles meter is full; the record-only skivor
    // has none.
    EXPECT_EQ(ui::HofButtonMeter(0, skivors[0]), 100);
    EXPECT_EQ(ui::HofButtonMeter(0, skivors[2]), 0);
    EXPECT_EQ(ui::HofButtonMeter(7, skivors[0]), 0) << "the biography has no meter";
}

TEST_F(HallOfLegendsTest, TheWalkGoesAlongTheCasesToTheStatusAndItsPagesAndBack)
{
    ASSERT_EQ(office::HallLoadLegends(), tdb::DbResult::Ok);
    office::HallTourEnter();
    EXPECT_EQ(office::HallTourState(), HallState::Browsing);
    EXPECT_EQ(office::HallSelectedCase(), office::kHallFirstCase);
    EXPECT_TRUE(office::HallTakeSelectionChanged());
    EXPECT_FALSE(office::HallTakeSelectionChanged());

    constexpr int32_t kLeft = 5;
    constexpr int32_t kRight = 4;
    constexpr int32_t kBack = 6;
    constexpr int32_t kAccept = 7;
    constexpr int32_t kStick = 16;
    office::HallTourAction(kRight, 1.0f);
    EXPECT_EQ(office::HallSelectedCase(), office::kHallFirstCase) << "nothing past the last case";
    for (int32_t i = 0; i < office::kHallFirstCase; ++i)
        office::HallTourAction(kLeft, 1.0f);
    EXPECT_EQ(office::HallSelectedCase(), 0);
    EXPECT_EQ(office::HallSelectedSkivor(), skivors[0]);
    office::HallTourAction(kLeft, 1.0f);
    EXPECT_EQ(office::HallSelectedCase(), 0) << "nothing before the first";
    office::HallTourAction(kStick, -1.0f);
    office::HallTourAction(kStick, -1.0f);
    EXPECT_EQ(office::HallSelectedCase(), 1) << "the second stick move waits for the block";

    office::HallTourAction(kAccept, 1.0f);
    EXPECT_EQ(hl.closed, std::vector<int32_t>{3}) << "the hud gives way to the status";
    office::HallTourUpdate();
    EXPECT_EQ(office::HallTourState(), HallState::Status);
    EXPECT_EQ(hl.screens.back(), std::make_pair(office::kHallStatusScreen, 3));

    ASSERT_TRUE(ui::HofSelectButton(1) == false) << "the panel acts only while the hall is the current room";
    office::HallShowLegendStatus(RankColumn::Playoffs);
    EXPECT_EQ(office::HallRankColumn(), RankColumn::Playoffs);
    office::HallTourUpdate();
    EXPECT_EQ(office::HallTourState(), HallState::ScreenShown);
    EXPECT_EQ(hl.screens.back(), std::make_pair(office::kHallLegendStatusScreen, 2));
    office::HallTourAction(kBack, 1.0f);
    EXPECT_EQ(office::HallTourState(), HallState::WaitStatus) << "back from a page to the status";
    office::HallTourUpdate();
    // A page that its own screen took away leads back to the status too, once it had come up.
    office::HallShowBiography();
    hl.levelShown = false;
    office::HallTourUpdate();
    office::HallTourUpdate();
    EXPECT_EQ(office::HallTourState(), HallState::ScreenShown) << "the page has not come up yet";
    hl.levelShown = true;
    office::HallTourUpdate();
    hl.levelShown = false;
    office::HallTourUpdate();
    EXPECT_EQ(office::HallTourState(), HallState::WaitStatus);
    hl.levelShown = true;
    office::HallTourUpdate();
    EXPECT_EQ(office::HallTourState(), HallState::Status);
    office::HallTourAction(kBack, 1.0f);
    EXPECT_EQ(office::HallTourState(), HallState::WaitHud) << "back from the status to the cases";
    hl.levelShown = false;
    office::HallTourUpdate();
    EXPECT_EQ(office::HallTourState(), HallState::Browsing);

    // Leaving asks first, whether Escape or the back key asks; NO, the first button, stays, and YES leaves for the
    // office's rooms.
    constexpr int32_t kEscape = 0;
    hl.levelShown = true;
    office::HallTourAction(kEscape, 1.0f);
    ASSERT_EQ(hl.popups, std::vector<std::string>{"00TU/HL60"});
    EXPECT_EQ(hl.popupButton, "") << "leaving is a yes/no question";
    hl.answer(0);
    EXPECT_EQ(office::HallTourState(), HallState::Browsing);
    office::HallTourAction(kBack, 1.0f);
    hl.answer(office::kPopupAnswerYes);
    EXPECT_EQ(office::HallTourState(), HallState::Leaving);
    EXPECT_EQ(hl.environments,
              std::vector<uint32_t>{office::kEnvOffice | office::kEnvMeetingRoom | office::kEnvWarRoom});
    office::HallTourLeave();
}

TEST_F(HallOfLegendsTest, AtTheCareersEndTheHallWaitsForTheEndsScreenAndCannotBeWalkedOutOf)
{
    static bool careerOver = false;
    static bool endScreenReady = false;
    static std::vector<void (*)()> whenDone;
    office::HallHooks hooks;
    hooks.tryScreen = [](int32_t screen, int32_t level, int32_t) {
        hl.screens.emplace_back(screen, level);
        return true;
    };
    hooks.levelShown = [](int32_t) { return hl.levelShown; };
    hooks.careerOver = [] { return careerOver; };
    hooks.endScreenReady = [] { return endScreenReady; };
    hooks.whenEndScreenDone = [](void (*done)()) { whenDone.push_back(done); };
    office::OfficeSetHallHooks(hooks);
    ASSERT_EQ(office::HallLoadLegends(), tdb::DbResult::Ok);
    constexpr int32_t kBack = 6;
    constexpr int32_t kLeave = 8;

    // With the end's screen able to come up, the hud is asked for and the walk begins, but neither Back nor the
    // corridor lead out: the way out only says why.
    careerOver = true;
    endScreenReady = true;
    office::HallTourEnter();
    EXPECT_EQ(office::HallTourState(), HallState::WaitHud);
    office::HallTourUpdate();
    EXPECT_EQ(office::HallTourState(), HallState::Browsing);
    EXPECT_EQ(hl.screens.back(), std::make_pair(office::kHallHudScreen, 3));
    office::HallTourAction(kBack, 1.0f);
    EXPECT_TRUE(hl.popups.empty()) << "no question about leaving";
    office::HallTourAction(kLeave, 1.0f);
    EXPECT_EQ(hl.popups, std::vector<std::string>{"HL55/PN13"});
    EXPECT_EQ(hl.popupButton, "GN05") << "a notice has one button of its own";
    office::HallTourLeave();

    // While the end's screen cannot come up the hall hands over to it, asks it once to tell when it is through,
    // and takes no walking in the meantime.
    endScreenReady = false;
    hl.popups.clear();
    office::HallTourEnter();
    EXPECT_EQ(office::HallTourState(), HallState::TaskHandOver);
    office::HallTourUpdate();
    office::HallTourUpdate();
    ASSERT_EQ(whenDone.size(), 1u);
    EXPECT_FALSE(office::HallEndScreenDone());
    whenDone.front()();
    EXPECT_TRUE(office::HallEndScreenDone());
    office::HallTourAction(kLeave, 1.0f);
    EXPECT_TRUE(hl.popups.empty());
    // Once it is through the hall comes up to be looked around, still with no way out.
    office::HallTourUpdate();
    EXPECT_EQ(office::HallTourState(), HallState::WaitHud);
    office::HallTourUpdate();
    EXPECT_EQ(office::HallTourState(), HallState::Browsing);
    EXPECT_EQ(hl.screens.back(), std::make_pair(office::kHallHudScreen, 3));
    EXPECT_EQ(whenDone.size(), 1u) << "asked once";
    office::HallTourAction(kLeave, 1.0f);
    EXPECT_EQ(hl.popups, std::vector<std::string>{"HL55/PN13"});
    office::HallTourLeave();
    hl.popups.clear();

    // In an ordinary year the corridor is offered as before.
    careerOver = false;
    office::HallTourEnter();
    EXPECT_EQ(office::HallTourState(), HallState::Browsing);
    EXPECT_FALSE(office::HallEndScreenDone());
    office::HallTourAction(kLeave, 1.0f);
    ASSERT_EQ(hl.popups.size(), 1u);
    EXPECT_NE(hl.popups.front(), "HL55/PN13");
    office::HallTourLeave();
}

}  // namespace
