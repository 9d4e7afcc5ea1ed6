// The stock buttons of the generic popup read as the starter texts: the ids they use name those words and nothing
// else, such as a round of the season.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "franchise/data/text/ui_text.h"
#include "franchise/season/tasks/orientation_help.h"
#include "shell/flow/game_flow.h"
#include "support/franchise/franchise_fixture.h"
#include "ui/movie/model_views.h"
#include "ui/screens/generic_popup.h"

namespace {

class PopupTexts : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), franchise::DbResult::Ok);
    }
    void TearDown() override
    {
        ui::GenPopCancelRequest();
        ASSERT_EQ(franchise::UnloadUiTextTable(), franchise::DbResult::Ok);
        test::FranchiseTest::TearDown();
    }
};

void Ignore(uint8_t) {}

TEST_F(PopupTexts, EachTypeOfPopupShowsItsButtonsInWords)
{
    const auto word = [](const char* id) { return franchise::LookupUiText(id); };
    const struct {
        int32_t type;
        ui::GenPopKind kind;
        std::vector<std::string> buttons;
    } cases[] = {
        {0, ui::GenPopKind::OneButton, {"OK"}},
        {1, ui::GenPopKind::OkCancel, {"OK", "CANCEL"}},
        {2, ui::GenPopKind::YesNo, {"YES", "NO"}},
        {3, ui::GenPopKind::YesNo, {"YES", "NO", "CANCEL"}},
    };
    for (const auto& c : cases) {
        ui::GenPopShowTypedFn("GN01", "GN02", Ignore, c.type, 0, ui::RequestMode::Deferred);
        std::string expected;
        for (const std::string& button : c.buttons)
            expected += (expected.empty() ? "" : "|") + button;
        std::string shown = ui::GenPopCurrent().buttons;
        for (char& ch : shown)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(shown, expected) << "type " << c.type;
        EXPECT_EQ(ui::GenPopCurrent().kind, c.kind) << "type " << c.type;
        ui::GenPopCancelRequest();
    }
    EXPECT_NE(word("GN05"), "GN05") << "the starter texts hold the stock buttons";
}

// Over the office or the menus a popup hides the figures that screens draw in their boxes until it goes; over
// anything else it leaves them.
TEST_F(PopupTexts, APopupOverTheOfficeHidesTheScreensFiguresUntilItCloses)
{
    for (const bool office : {true, false}) {
        shell::SetOfficeRunning(office);
        ui::GenPopShowTypedFn("GN01", "GN02", Ignore, 0, 0, ui::RequestMode::Deferred);
        ui::GenPopScreenState popup;
        ASSERT_TRUE(popup.Enter());
        EXPECT_EQ(ui::SetUiFiguresAllowed(!office), !office) << "office " << office;
        ASSERT_TRUE(popup.Exit());
        EXPECT_TRUE(ui::SetUiFiguresAllowed(true)) << "office " << office;
        ui::GenPopCancelRequest();
    }
    shell::SetOfficeRunning(false);
}

// Each help set of the orientation names texts that the content holds: every page shows words, not ids.
TEST_F(PopupTexts, EachOrientationHelpPageShowsItsTexts)
{
    for (const franchise::OrientationHelpSet& set : franchise::kOrientationHelp) {
        for (const std::string_view id : set)
            EXPECT_NE(franchise::LookupUiText(std::string(id)), id) << "the content lacks " << id;
        ui::GenPopHelpSet(set);
        ASSERT_TRUE(ui::GenPopBusy()) << set[0];
        EXPECT_EQ(ui::GenPopCurrent().title, franchise::LookupUiText(std::string(set[0])));
        EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText(std::string(set[1])));
        ui::GenPopCancelRequest();
    }
}

}  // namespace
