// The game state carried by a career save beside its databases: the first-time help's seen bits go out and come
// back, a new career's reset clears them, and records cut short are refused.
#include <gtest/gtest.h>

#include <vector>

#include "shell/saves/state_providers.h"
#include "ui/help_topics.h"

namespace {

constexpr int32_t kDepthChartScreen = 18;
constexpr int32_t kScreenWithoutHelp = 1;

TEST(StateProviders, FirstHelpSeenBitsSurviveASaveAndLoad)
{
    ui::FirstHelpSeenReset();
    ui::ScreenHelpMark(kDepthChartScreen, true);
    std::vector<std::byte> records(shell::StateProvidersSize());
    ASSERT_EQ(records.size(), ui::kFirstHelpStateBytes);
    ASSERT_TRUE(shell::WriteStateProviders(records));

    ui::FirstHelpSeenReset();
    EXPECT_FALSE(ui::ScreenHelpNeeded(kDepthChartScreen));
    ASSERT_TRUE(shell::ReadStateProviders(records));
    EXPECT_TRUE(ui::ScreenHelpNeeded(kDepthChartScreen));
    EXPECT_FALSE(ui::ScreenHelpNeeded(kScreenWithoutHelp));

    const std::vector<std::byte> cut(records.begin(), records.end() - 1);
    ui::FirstHelpSeenReset();
    EXPECT_FALSE(shell::ReadStateProviders(cut));
    EXPECT_FALSE(ui::ScreenHelpNeeded(kDepthChartScreen)) << "nothing is read from records cut short";
    std::vector<std::byte> small(records.size() - 1);
    EXPECT_FALSE(shell::WriteStateProviders(small));
}

}  // namespace
