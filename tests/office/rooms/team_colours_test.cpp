// The office dressed for the user's team: the textures and colour rows each art index reaches, and the teams that
// get no dressing.
#include "office/rooms/team_colours.h"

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
    // A logo number counts from 0, an art index from 1; a number past the team file's 33 has no art of its own.
    const std::pair<int32_t, int32_t> logos[] = {{0, 1}, {14, 15}, {32, 33}, {33, kPlainArt}, {-1, kPlainArt}};
    for (const auto& [logo, art] : logos)
        EXPECT_EQ(OfficeArtOfLogo(logo), art) << logo;
    bound.clear();
    EXPECT_EQ(OfficeTeamColours(kUnemployedTeam, 4, kRecording), -1);
    EXPECT_EQ(OfficeTeamColours(kNoTeam, 4, kRecording), -1);
    EXPECT_TRUE(bound.empty()) << "out of work, the office stays as it is";
    EXPECT_EQ(OfficeTeamColours(12, 4, kRecording), 4);
    EXPECT_EQ(bound[3], (std::pair<std::string, int32_t>{"MURAL_COL", 102}));
}

// Every colour row of the dressing takes the team's colour itself, with no office tone mixed in: the carpet and the
// walls alike are in the team's colour, and a row outside the dressing keeps the office's neutral tone.
TEST(TeamColours, EveryDressedColourRowTakesTheTeamsColourAsItStands)
{
    const OfficeTeamPalette red{0xFF0000, 0x0000FF};
    for (const ColourTint& tint : OfficeTeamTints())
        EXPECT_EQ(OfficeRowColour(tint.row, red), 0xFF0000u) << tint.material;
    EXPECT_EQ(OfficeRowColour(19, {0x123456, 0}), 0x123456u);
    EXPECT_EQ(OfficeRowColour(18, red), OfficeRowColour(30, {})) << "rows outside the dressing keep the office's tone";
    EXPECT_NE(OfficeRowColour(18, red), 0xFF0000u);
}

}  // namespace
}  // namespace office
