// The office dressed for the user's team: the textures and colour rows each art index reaches, and the teams that
// get no dressing.
#include "office/team_colours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace office {
namespace {

std::vector<std::pair<std::string, int32_t>> bound;
std::vector<std::pair<std::string, int32_t>> tinted;

const MaterialHooks kRecording{[](std::string_view m, int32_t item) { bound.emplace_back(m, item); },
                               [](std::string_view m, int32_t row, int32_t) { tinted.emplace_back(m, row); }};

TEST(TeamColours, ThePlainArtUsesLogoFourteenAndHelmetFortySeven)
{
    bound.clear();
    tinted.clear();
    EXPECT_EQ(OfficeTeamColours(1015, 3, kRecording), kPlainArt);
    ASSERT_EQ(bound.size(), 8u);
    EXPECT_EQ(bound[0], (std::pair<std::string, int32_t>{"LOGO_LG_CO", 14}));
    EXPECT_EQ(bound[1], (std::pair<std::string, int32_t>{"HELMET_COL", 47}));
    EXPECT_EQ(bound[7], (std::pair<std::string, int32_t>{"FONT_COL", 245}));
    ASSERT_EQ(tinted.size(), 11u);
    EXPECT_EQ(tinted.front(), (std::pair<std::string, int32_t>{"CARPET", 19}));
    EXPECT_EQ(tinted.back(), (std::pair<std::string, int32_t>{"WALL3", 29}));
}

TEST(TeamColours, ArtIndicesAndTheTeamsThatGetNoDressing)
{
    const std::tuple<int32_t, int32_t, int32_t> arts[] = {
        {5, 7, 7}, {1009, 7, kPlainArt}, {1023, 2, kPlainArt}, {1022, 2, 2}};
    for (const auto& [team, row, art] : arts)
        EXPECT_EQ(OfficeTeamArt(team, row), art) << team;
    bound.clear();
    EXPECT_EQ(OfficeTeamColours(kUnemployedTeam, 4, kRecording), -1);
    EXPECT_EQ(OfficeTeamColours(kNoTeam, 4, kRecording), -1);
    EXPECT_TRUE(bound.empty()) << "out of work, the office stays as it is";
    EXPECT_EQ(OfficeTeamColours(12, 4, kRecording), 4);
    EXPECT_EQ(bound[3], (std::pair<std::string, int32_t>{"MURAL_COL", 102}));
}

}  // namespace
}  // namespace office
