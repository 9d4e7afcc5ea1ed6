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

// The colour table mixes a team colour into an office tone by the row's share: the carpet (row 19) carries most of
// the first colour over a dark tone, a wall (row 27) a wash of the second over a light one.
TEST(TeamColours, ColourRowsMixTheTeamsColoursIntoTheOfficeTones)
{
    const OfficeTeamPalette red{0xFF0000, 0x0000FF};
    // 0x48 + (0xFF - 0x48) * 0.6 = 0xB6 (rounded), 0x48 * 0.4 = 0x1D.
    EXPECT_EQ(OfficeRowColour(19, red), 0xB61D1Du);
    // 0xE4E0D8 toward blue by 0.3: red 0xE4 * 0.7 = 0xA0, green 0xE0 * 0.7 = 0x9D, blue 0xD8 + 0x27 * 0.3 = 0xE4.
    EXPECT_EQ(OfficeRowColour(27, red), 0xA09DE4u);
    EXPECT_EQ(OfficeRowColour(19, {0x123456, 0}), OfficeRowColour(19, {0x123456, 0xFFFFFF}))
        << "the carpet follows the first colour only";
    EXPECT_EQ(OfficeRowColour(18, red), OfficeRowColour(30, {})) << "rows outside the table take the neutral tone";
    for (const ColourTint& tint : OfficeTeamTints())
        EXPECT_NE(OfficeRowColour(tint.row, red), OfficeRowColour(18, red)) << tint.material << " has its row";
}

}  // namespace
}  // namespace office
