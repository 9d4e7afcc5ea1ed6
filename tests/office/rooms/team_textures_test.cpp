// The compiled team file against the league it was drawn for: each team's badge and mural in its own two colours at
// its logo number, the window's views of its stadium, and the plain office for the art index that no team has.
#include "render/textures/textures.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace tdb::literals;

// A file that cannot be opened gives an empty vector here, and the ModelInit checks in SetUp then
// name the file concerned.
std::vector<std::byte> ReadData(const char* name)
{
    std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / name, std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> out(bytes.size());
    std::ranges::transform(bytes, out.begin(), [](char c) { return static_cast<std::byte>(c); });
    return out;
}

// The team file holds eight runs of 33 items, one item for each art index, and then eight window
// views per art. For logo 5 the mural is item 3 * 33 + 5 = 104, and the views start at 264 + 5 * 8
// = 304.
constexpr size_t kArts = 33;
constexpr size_t kLogoRun = 0;
constexpr size_t kMuralRun = 3;
constexpr size_t kWindowBase = 8 * kArts;
constexpr size_t kViewsPerArt = 8;

class TeamTextures : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // The bytes are fixture members declared ahead of the models, so they stay in place for as
        // long as the models do.
        teamBytes_ = ReadData("ofteam.dat");
        plainBytes_ = ReadData("offtex.dat");
        ASSERT_TRUE(render::ModelInit(teams_, teamBytes_)) << "ofteam.dat was not compiled";
        ASSERT_TRUE(render::ModelInit(plain_, plainBytes_)) << "offtex.dat was not compiled";
    }
    void TearDown() override
    {
        render::ModelFree(teams_);
        render::ModelFree(plain_);
        test::FranchiseTest::TearDown();
    }

    // An index past the model's parts throws from at(), which fails the test and does not read
    // beyond the table.
    const render::TextureRecord& Item(size_t item) const
    {
        const render::TextureRecord* texture = render::ModelPartTexture(&teams_.parts.at(item));
        EXPECT_NE(texture, nullptr) << "item " << item;
        return *texture;
    }
    // Rows follow one another, four bytes to a pixel: in a texture 64 wide, (32, 12) lies at byte
    // (12 * 64 + 32) * 4 = 3200. The copy avoids reading a byte pointer as a wider type.
    static uint32_t PixelAt(const render::TextureRecord& texture, uint32_t x, uint32_t y)
    {
        uint32_t pixel = 0;
        std::memcpy(&pixel, texture.pixels + (size_t{y} * texture.width + x) * sizeof(pixel), sizeof(pixel));
        return pixel;
    }
    static std::vector<uint8_t> Pixels(const render::TextureRecord& texture)
    {
        return {texture.pixels, texture.pixels + render::TexturePixelBytes(texture)};
    }

    std::vector<std::byte> teamBytes_;
    std::vector<std::byte> plainBytes_;
    render::Model teams_;
    render::Model plain_;
};

TEST_F(TeamTextures, EachTeamsBadgeAndMuralWearItsColoursAtItsLogoNumber)
{
    int32_t team = 0;
    int32_t logo = 0;
    std::array<int32_t, 6> c{};
    // The scan writes into these variables on each Next, so they are declared before it and hold
    // one row at a time.
    tdb::DbScan rows("select TGID into ?, TLGL into ?, TBCR into ?, TBCG into ?, TBCB into ?, TB2R into ?, "
                     "TB2G into ?, TB2B into ? from TEAM where TGID <= ?"_q,
                     &team, &logo, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], franchise::kLastLeagueTeam);
    size_t seen = 0;
    while (rows.Next()) {
        ASSERT_GE(logo, 0);
        ASSERT_LT(logo, static_cast<int32_t>(kArts));
        // The components are packed below a top byte of FF: 10, 20 and 30 make 0xFF0A141E.
        const uint32_t primary = 0xFF000000u | static_cast<uint32_t>(c[0] << 16 | c[1] << 8 | c[2]);
        const uint32_t secondary = 0xFF000000u | static_cast<uint32_t>(c[3] << 16 | c[4] << 8 | c[5]);
        // The badge's disc above its mark, and its ring; the mural's band along its top.
        const render::TextureRecord& badge = Item(kLogoRun * kArts + static_cast<size_t>(logo));
        EXPECT_EQ(PixelAt(badge, 32, 12), primary) << "team " << team;
        EXPECT_EQ(PixelAt(badge, 32, 7), secondary) << "team " << team;
        EXPECT_EQ(PixelAt(Item(kMuralRun * kArts + static_cast<size_t>(logo)), 100, 2), secondary) << "team " << team;
        // The window's near view of the stadium differs from its far one, and the day's from the evening's.
        const size_t views = kWindowBase + static_cast<size_t>(logo) * kViewsPerArt;
        EXPECT_NE(Pixels(Item(views)), Pixels(Item(views + 4))) << "team " << team;
        EXPECT_NE(Pixels(Item(views)), Pixels(Item(views + 1))) << "team " << team;
        ++seen;
    }
    // Next returns false at the end of the rows and could equally stop early, so the result is
    // checked after the loop. The count of 32 keeps an empty table from passing without a single
    // comparison.
    ASSERT_EQ(rows.Result(), tdb::DbResult::Ok);
    EXPECT_EQ(seen, 32u);
}

TEST_F(TeamTextures, TheArtIndexOfNoTeamIsThePlainOffice)
{
    const int32_t used = tdb::DbValueOr(-1, "select max(TLGL) from TEAM where TGID <= ?"_q, franchise::kLastLeagueTeam);
    // The last art index, 32, can stand for no team only if the highest logo number in use lies
    // below it.
    ASSERT_LT(used, static_cast<int32_t>(kArts) - 1) << "a logo number is left without a team";
    const render::TextureRecord* plainLogo = render::ModelPartTexture(render::ModelFindPart(&plain_, "LOGO_LG_CO"));
    ASSERT_NE(plainLogo, nullptr) << "the office has a plain logo";
    EXPECT_EQ(Pixels(Item(kLogoRun * kArts + kArts - 1)), Pixels(*plainLogo));
    // The counterpart to the check above: a team's logo must differ from the plain one, or equal
    // pixels would prove nothing.
    EXPECT_NE(Pixels(Item(kLogoRun * kArts + static_cast<size_t>(used))), Pixels(*plainLogo));
}

}  // namespace
