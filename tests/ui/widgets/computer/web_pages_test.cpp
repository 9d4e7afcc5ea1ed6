// The league's web pages on the real runtime: the navigation bar's links and submenus with the pages they name, the
// articles' pictures by story category, and the news page of the league screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "franchise/data/text/ui_text.h"
#include "kiv/runtime/extension.h"
#include "support/franchise/franchise_fixture.h"
#include "ui/input/ui_input.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"
#include "ui/widgets/computer/web_pages.h"

namespace {

constexpr int32_t kLeagueScreen = 22;
constexpr int32_t kScreenLevel = 2;
// The input that turns to the next page. Seven presses lead from the first page to the news and an
// eighth returns to the start, so the rail has eight pages.
constexpr int32_t kNextPage = 1;
constexpr int32_t kNewsPage = 7;

class WebPagesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
    }
    void TearDown() override
    {
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        FranchiseTest::TearDown();
    }
    // Calls a native of the navigation bar under the name "nav", so the component must have been
    // spawned under that name first.
    static std::string Nav(const char* native, std::vector<int32_t> numbers = {})
    {
        std::vector<kiv::KivValue*> arguments{kiv::KivNewString("nav")};
        for (const int32_t n : numbers)
            arguments.push_back(kiv::KivNewInteger(n));
        std::array<char, 1024> answer{};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, "SkvUIskivorwebnav_GS", arguments));
        return answer.data();
    }
    // Reads a variable of the screen's movie as text. OVERLAY_2 goes with kScreenLevel, so both
    // must change together.
    static std::string Shown(const std::string& name)
    {
        std::array<char, 1024> buffer{};
        kiv::KivGetVariableText(("_root.OVERLAY_2." + name).c_str(), buffer);
        return buffer.data();
    }
};

TEST_F(WebPagesTest, TheNavigationNamesItsPagesAndRefusesWhatIsNotThere)
{
    std::array<char, 256> answer{};
    const std::vector<kiv::KivValue*> spawn{kiv::KivNewString("nav"), kiv::KivNewString("SkvUI"),
                                            kiv::KivNewString("SkivorWebNav")};
    ASSERT_TRUE(kiv::KivCallFunctionValues("SpawnComponent", answer, "ScreenFactory", spawn));
    const std::string home = franchise::LookupUiText("NC01");
    // The six characters after the name are ",false", so the comparison covers the first link's
    // name and its submenu flag and ignores the links after it.
    EXPECT_EQ(Nav("RetrieveLinkInfo").substr(0, home.size() + 6), home + ",false") << "links 0 and 1 have no submenu";
    EXPECT_NE(Nav("RetrieveLinkInfo").find(franchise::LookupUiText("NC04") + ",true"), std::string::npos);
    EXPECT_EQ(Nav("RetrieveLinkURL", {2}), "..\\skivor\\screens\\") << "a link with a submenu names no page";
    EXPECT_EQ(Nav("RetrieveSubmenuURL", {3, 0}), "..\\skivor\\screens\\kglcom\\leagueleaders\\leagueleaders");
    // Link 2 has a submenu but no entry 2. The answer is still a path, ending in ERROR, whereas a
    // missing argument gives "undefined".
    EXPECT_EQ(Nav("RetrieveSubmenuURL", {2, 2}), "..\\skivor\\screens\\ERROR");
    // Link 0 exists but has no submenu, and it gets the same empty answer as link 9, which does
    // not exist.
    EXPECT_EQ(Nav("RetrieveSubmenuInfo", {0}), "");
    EXPECT_EQ(Nav("RetrieveSubmenuInfo", {9}), "") << "a link outside the site has no entries";
    EXPECT_EQ(Nav("RetrieveSubmenuInfo"), "undefined");
    EXPECT_EQ(Nav("RetrieveSubmenuURL", {3}), "undefined");

    // Several categories share a picture, as 0 and 18 do with 9. Picture 0 also answers for -1,
    // which is no category.
    const struct {
        int32_t category, picture;
    } pictures[] = {{0, 9}, {18, 9}, {26, 1}, {6, 3}, {27, 7}, {23, 16}, {24, 0}, {-1, 0}};
    for (const auto& row : pictures)
        EXPECT_EQ(ui::WebArticlePicture(row.category), row.picture) << row.category;
}

TEST_F(WebPagesTest, TheNewsPageShowsTheWeeksStoriesOrSaysThereAreNone)
{
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    ASSERT_TRUE(
        manager->RequestScreen(kLeagueScreen, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    // The movie loads over several frames; its variable reads "1" once it is there, and input sent
    // earlier could be lost.
    for (int32_t frame = 0; frame < 30 && Shown("_currentframe") != "1"; ++frame)
        ui::GameUiFrame();
    for (int32_t page = 0; page < kNewsPage; ++page) {
        // A press is followed by its release so that the next round's press counts as a new one,
        // and three frames then let the page change before more input arrives.
        ui::ForwardInputToUi(0, kNextPage, 1.0f);
        ui::ForwardInputToUi(0, kNextPage, 0.0f);
        for (int32_t frame = 0; frame < 3; ++frame)
            ui::GameUiFrame();
    }
    EXPECT_EQ(Shown("headingText"), "LEAGUE  -  NEWS");
    EXPECT_EQ(Shown("emptyText"), "NO NEWS THIS WEEK YET.") << "a new franchise has picked no stories";
    EXPECT_EQ(Shown("cells._visible"), "false") << "no grid under the stories";
    ui::ForwardInputToUi(0, kNextPage, 1.0f);
    ui::ForwardInputToUi(0, kNextPage, 0.0f);
    for (int32_t frame = 0; frame < 3; ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(Shown("headingText"), "LEAGUE  -  SCHEDULE") << "the rail goes round";
    // The schedule has no top title, so nothing from the news page may be left in that field.
    EXPECT_EQ(Shown("topTitle"), "");
}

}  // namespace
