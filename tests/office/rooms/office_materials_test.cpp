// The office's material sets on the compiled surface textures: the set stands in the texture directory while it is
// loaded and its textures are found by name, a surface bound to another texture shows that texture's pixels only
// where the two are drawn alike, and a tinted surface gets the palette it came with back.
#include "office/rooms/office_materials.h"

#include "office/rooms/environment.h"

#include "render/textures/palette_table.h"
#include "render/textures/textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ranges>

namespace office {
namespace {

std::vector<std::byte> ReadData(const char* name)
{
    std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / name, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> out(bytes.size());
    std::ranges::transform(bytes, out.begin(), [](char c) { return static_cast<std::byte>(c); });
    return out;
}

std::vector<uint8_t> Palette(std::string_view material)
{
    const std::string name(material);
    const render::ClutRecord* clut = render::ModelPartClut(render::ModelFindPart(OfficeMaterialSet(), name.c_str()), 0);
    size_t bytes = 0;
    const uint8_t* entries = clut != nullptr ? render::ClutInfo(*clut, &bytes) : nullptr;
    return entries != nullptr ? std::vector<uint8_t>(entries, entries + bytes) : std::vector<uint8_t>{};
}

std::vector<uint8_t> PixelsOf(const render::TextureRecord* texture)
{
    return texture != nullptr ? std::vector<uint8_t>(texture->pixels, texture->pixels + TexturePixelBytes(*texture))
                              : std::vector<uint8_t>{};
}

std::vector<uint8_t> Pixels(std::string_view material)
{
    const std::string name(material);
    const render::TextureRecord* texture =
        render::ModelPartTexture(render::ModelFindPart(OfficeMaterialSet(), name.c_str()));
    return texture != nullptr ? std::vector<uint8_t>(texture->pixels, texture->pixels + TexturePixelBytes(*texture))
                              : std::vector<uint8_t>{};
}

class OfficeMaterials : public ::testing::Test {
protected:
    void SetUp() override
    {
        render::PaletteTableInit();
        render::TextureSystemInit(render::kSlotGrowStep, render::kSlotPoolRecords);
        render::ModelDirectoryInit(render::kModelDirectoryCapacity);
        package_ = ReadData("offtex.dat");
        ASSERT_FALSE(package_.empty()) << "offtex.dat was not compiled";
    }
    void TearDown() override
    {
        OfficeMaterialsFree();
        render::ModelDirectoryFree();
        render::TextureSystemShutdown();
    }
    std::vector<std::byte> package_;
};

TEST_F(OfficeMaterials, TheSetStandsInTheDirectoryWhileLoadedAndNamesItsTextures)
{
    EXPECT_FALSE(OfficeMaterialsLoad({}));
    EXPECT_FALSE(OfficeMaterialsLoaded());
    EXPECT_EQ(OfficeMaterialItem("CARPET"), -1) << "no set";

    ASSERT_TRUE(OfficeMaterialsLoad(package_));
    EXPECT_FALSE(OfficeSecondMaterialsLoaded()) << "none was given";
    const int32_t carpet = OfficeMaterialItem("CARPET");
    ASSERT_GE(carpet, 0);
    EXPECT_EQ(OfficeMaterialItem("CARPET the office floor"), carpet) << "the name ends at its first blank";
    EXPECT_NE(OfficeMaterialItem("WALL1"), carpet);
    EXPECT_EQ(OfficeMaterialItem("NO_SUCH_SURFACE"), -1);
    EXPECT_NE(render::ModelFindPart(nullptr, "office/CARPET"), nullptr) << "found through the directory";

    OfficeMaterialsFree();
    EXPECT_EQ(render::ModelFindPart(nullptr, "office/CARPET"), nullptr) << "gone from the directory";
    EXPECT_EQ(OfficeMaterialItem("CARPET"), -1);
}

TEST_F(OfficeMaterials, ABoundSurfaceShowsTheOtherTextureOnlyWhereBothAreDrawnAlike)
{
    ASSERT_TRUE(OfficeMaterialsLoad(package_));
    const std::vector<uint8_t> wall = Pixels("WALL1");
    const std::vector<uint8_t> carpet = Pixels("CARPET");
    ASSERT_NE(wall, carpet);

    EXPECT_FALSE(OfficeBindFirst("CARPET", OfficeMaterialItem("DESKWOOD"))) << "full colour over a palette";
    EXPECT_FALSE(OfficeBindFirst("CARPET", 100000)) << "no such item";
    EXPECT_FALSE(OfficeBindFirst("NO_SUCH_SURFACE", OfficeMaterialItem("WALL1")));
    EXPECT_FALSE(OfficeBindSecond("CARPET", OfficeMaterialItem("WALL1"))) << "there is no second set";
    EXPECT_EQ(Pixels("CARPET"), carpet) << "a refused binding changes nothing";

    EXPECT_TRUE(OfficeBindFirst("CARPET", OfficeMaterialItem("CARPET"))) << "its own texture";
    EXPECT_TRUE(OfficeBindFirst("CARPET", OfficeMaterialItem("WALL1")));
    EXPECT_EQ(Pixels("CARPET"), wall);
    EXPECT_EQ(Palette("CARPET"), Palette("WALL1"));
}

// Dressed for a team, each surface of the team's dressing shows the team file's texture of its run for the team's art
// index, as drawn: the logos from item a - 1, the helmets from a + 32 and so on in runs of 33.
TEST_F(OfficeMaterials, TheTeamFileDressesEachSurfaceWithTheTeamsTextureOfItsRun)
{
    std::vector<std::byte> teamFile = ReadData("ofteam.dat");
    ASSERT_FALSE(teamFile.empty()) << "ofteam.dat was not compiled";
    render::Model teams;
    ASSERT_TRUE(render::ModelInit(teams, teamFile));
    constexpr size_t kRuns = 8;
    constexpr size_t kArts = 33;
    constexpr size_t kWindowViews = 8;
    ASSERT_EQ(teams.parts.size(), kRuns * kArts + kArts * kWindowViews);

    ASSERT_TRUE(OfficeMaterialsLoad(package_, ReadData("ofteam.dat")));
    ASSERT_TRUE(OfficeSecondMaterialsLoaded());
    std::array<TextureBind, kRuns> binds{};
    const std::span<const TextureBind> plain = OfficeTeamTextures(kPlainArt, binds);
    std::vector<std::vector<uint8_t>> before;
    for (const TextureBind& bind : plain)
        before.push_back(Pixels(bind.material));

    const MaterialHooks hooks{[](std::string_view material, int32_t item) {
                                  EXPECT_TRUE(OfficeBindSecond(material, item)) << material << " item " << item;
                              },
                              nullptr};
    constexpr int32_t kLogoNumber = 4;
    const int32_t art = OfficeTeamColours(kLogoNumber, OfficeArtOfLogo(kLogoNumber), hooks);
    ASSERT_EQ(art, kLogoNumber + 1);
    for (size_t run = 0; run < kRuns; ++run) {
        const std::string_view material = plain[run].material;
        const size_t item = run * kArts + static_cast<size_t>(art) - 1;
        EXPECT_EQ(Pixels(material), PixelsOf(render::ModelPartTexture(&teams.parts[item]))) << material;
        EXPECT_NE(Pixels(material), before[run]) << material << " shows the team, not the plain office";
    }
    render::ModelFree(teams);
}

// A team that moves to a new city goes on under a new name, which the team file's plates, drawn for the league's
// first names, do not have: the office paints the plate for the name that it is given, the very plate that the team
// file draws for a team of that name and those colours.
TEST_F(OfficeMaterials, TheNamePlateIsPaintedForTheNameThatTheTeamGoesUnder)
{
    std::vector<std::byte> teamFile = ReadData("ofteam.dat");
    render::Model teams;
    ASSERT_TRUE(render::ModelInit(teams, teamFile));
    ASSERT_TRUE(OfficeMaterialsLoad(package_, ReadData("ofteam.dat")));
    constexpr size_t kArts = 33;
    constexpr size_t kPlateRun = 7;
    constexpr int32_t kOldLogo = 0;
    // The starter league's thirteenth team, under logo 12.
    constexpr int32_t kNewLogo = 12;
    constexpr std::string_view kNewName = "Vaqueros";
    const std::vector<uint8_t> plate =
        PixelsOf(render::ModelPartTexture(&teams.parts.at(kPlateRun * kArts + OfficeArtOfLogo(kNewLogo) - 1)));
    ASSERT_FALSE(plate.empty());
    // The plate's colours: its first pixel is the ground, the first other one from the top left the ink, the last
    // one the shadow, which lies a pixel below and to the right.
    std::vector<uint32_t> words(plate.size() / sizeof(uint32_t));
    std::memcpy(words.data(), plate.data(), words.size() * sizeof(uint32_t));
    const uint32_t ground = words.front();
    const auto ink = std::ranges::find_if(words, [&](uint32_t w) { return w != ground; });
    const auto shadow = std::ranges::find_if(words | std::views::reverse, [&](uint32_t w) { return w != ground; });
    ASSERT_NE(ink, words.end());
    constexpr uint32_t kColour = 0xFFFFFF;
    const OfficeTeamPalette colours{*ink & kColour, *shadow & kColour};

    ASSERT_TRUE(OfficeBindSecond(kNamePlateMaterial, static_cast<int32_t>(kPlateRun * kArts) + kOldLogo));
    ASSERT_NE(Pixels(kNamePlateMaterial), plate) << "the old name";
    EXPECT_TRUE(OfficePaintNamePlate(kNamePlateMaterial, kNewName, colours));
    EXPECT_EQ(Pixels(kNamePlateMaterial), plate);

    const std::vector<uint8_t> carpet = Pixels("CARPET");
    EXPECT_FALSE(OfficePaintNamePlate("CARPET", kNewName, colours)) << "drawn through a palette";
    EXPECT_EQ(Pixels("CARPET"), carpet);
    EXPECT_FALSE(OfficePaintNamePlate("NO_SUCH_SURFACE", kNewName, colours));
    render::ModelFree(teams);
}

// Behind the office's window stands the team's stadium: near and far, each in the room's dressing variant, from the
// team file's views that follow its runs, eight for each art index.
TEST_F(OfficeMaterials, TheWindowShowsTheTeamsStadiumInTheRoomsVariant)
{
    class Room : public OfficeEnvironment {
    public:
        explicit Room(const RoomDescriptor& descriptor) : OfficeEnvironment(descriptor) {}
    };
    std::vector<std::byte> teamFile = ReadData("ofteam.dat");
    render::Model teams;
    ASSERT_TRUE(render::ModelInit(teams, teamFile));
    ASSERT_TRUE(OfficeMaterialsLoad(package_, ReadData("ofteam.dat")));
    const auto view = [&](size_t item) { return PixelsOf(render::ModelPartTexture(&teams.parts.at(item))); };
    constexpr size_t kFirstView = 8 * 33;
    constexpr int32_t kVariants = 4;
    constexpr int32_t kArt = 7;
    OfficeSetGradeChoice([] { return 1; });
    OfficeRoomDressTeam(kArt);
    Room office({0, kEnvOffice, 0, -1, -1, kVariants, OfficeMaterialItem("WALL1"), "CARPET"});
    for (const int32_t variant : {0, 1, 3}) {
        EXPECT_EQ(office.SetDressingVariant(variant), kVariants);
        office.Redress();
        const size_t near = kFirstView + 8 * (kArt - 1) + static_cast<size_t>(variant);
        EXPECT_EQ(Pixels("STADIUMBG1"), view(near)) << "variant " << variant;
        EXPECT_EQ(Pixels("STADIUMBG2"), view(near + kVariants)) << "variant " << variant;
    }
    OfficeRoomDressTeam(kNoTeamArt);
    OfficeSetGradeChoice(nullptr);
    render::ModelFree(teams);
}

// A skivor out of work has an office that wears no team's dressing: undressed, every surface that the team file and
// the name plate dressed, through any number of teams, shows what the office showed before the first of them, pixels
// and palette alike, while what the office's own set put on its boards stays.
TEST_F(OfficeMaterials, AnOfficeUndressedShowsItsOwnSurfacesAgainAfterAnyTeams)
{
    ASSERT_TRUE(OfficeMaterialsLoad(package_, ReadData("ofteam.dat")));
    constexpr size_t kRuns = 8;
    std::array<TextureBind, kRuns> binds{};
    std::vector<std::string_view> dressed;
    for (const TextureBind& bind : OfficeTeamTextures(kPlainArt, binds))
        dressed.push_back(bind.material);
    dressed.push_back("STADIUMBG1");
    dressed.push_back("STADIUMBG2");
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<std::vector<uint8_t>> palettes;
    for (const std::string_view material : dressed) {
        pixels.push_back(Pixels(material));
        palettes.push_back(Palette(material));
    }
    const int32_t boardTexture = OfficeMaterialItem("WALL1");
    ASSERT_TRUE(OfficeBindFirst("CARPET", boardTexture));
    const std::vector<uint8_t> board = Pixels("CARPET");

    const MaterialHooks hooks{[](std::string_view material, int32_t item) { (void)OfficeBindSecond(material, item); },
                              nullptr};
    class Room : public OfficeEnvironment {
    public:
        explicit Room(const RoomDescriptor& descriptor) : OfficeEnvironment(descriptor) {}
    };
    OfficeSetGradeChoice([] { return 1; });
    Room office({0, kEnvOffice, 0, -1, -1, 4, OfficeMaterialItem("WALL1"), "WALL2"});
    for (const int32_t logo : {4, 12}) {
        const int32_t art = OfficeTeamColours(logo, OfficeArtOfLogo(logo), hooks);
        ASSERT_GT(art, 0);
        (void)OfficePaintNamePlate(kNamePlateMaterial, "Gullwings", {0xD01010, 0xF0F0F0});
        OfficeRoomDressTeam(art);
        office.Redress();
    }
    for (size_t i = 0; i < dressed.size(); ++i)
        ASSERT_NE(Pixels(dressed[i]), pixels[i]) << dressed[i] << " is dressed for the team";

    OfficeUndressTeam();
    for (size_t i = 0; i < dressed.size(); ++i) {
        EXPECT_EQ(Pixels(dressed[i]), pixels[i]) << dressed[i];
        EXPECT_EQ(Palette(dressed[i]), palettes[i]) << dressed[i];
    }
    EXPECT_EQ(Pixels("CARPET"), board) << "the office's own binding stays";

    // Dressed again and undressed again, the surfaces come back to the office's own once more.
    (void)OfficeTeamColours(4, OfficeArtOfLogo(4), hooks);
    OfficeUndressTeam();
    EXPECT_EQ(Pixels(dressed[0]), pixels[0]);
    OfficeRoomDressTeam(kNoTeamArt);
    OfficeSetGradeChoice(nullptr);
}

// A room's dressing puts the texture of its dressing variant on its lightmap surface, counted from the room's
// lightmap base; a room without variants leaves the surface alone. Here the carpet stands in for a lightmap.
TEST_F(OfficeMaterials, ARoomsDressingShowsTheLightmapOfItsVariant)
{
    class Room : public OfficeEnvironment {
    public:
        explicit Room(const RoomDescriptor& descriptor) : OfficeEnvironment(descriptor) {}
    };
    ASSERT_TRUE(OfficeMaterialsLoad(package_));
    const std::vector<uint8_t> carpet = Pixels("CARPET");
    const std::vector<uint8_t> wall = Pixels("WALL1");
    const int32_t wallItem = OfficeMaterialItem("WALL1");
    ASSERT_GE(wallItem, 1);

    Room plain({0, kEnvWarRoom, 0, -1, -1, 0, wallItem, "CARPET"});
    plain.Redress();
    EXPECT_EQ(Pixels("CARPET"), carpet) << "no lightmap variants";

    Room lit({0, kEnvWarRoom, 0, -1, -1, 2, wallItem - 1, "CARPET"});
    lit.Redress();
    EXPECT_NE(Pixels("CARPET"), wall) << "variant 0 is the base's texture, not the wall's";
    EXPECT_EQ(lit.SetDressingVariant(1), 2);
    lit.Redress();
    EXPECT_EQ(Pixels("CARPET"), wall);
}

TEST_F(OfficeMaterials, ATintedSurfaceTakesItsRowsColourAndGetsItsOwnPaletteBack)
{
    ASSERT_TRUE(OfficeMaterialsLoad(package_));
    const std::vector<uint8_t> own = Palette("CARPET");
    ASSERT_EQ(own.size(), 256u * 4u);
    constexpr int32_t kCarpetRow = 19;
    const OfficeTeamPalette red{0xD01010, 0xF0F0F0};
    OfficeMaterialsSetTeam(red);

    OfficeTintMaterial("CARPET", kCarpetRow, 4);
    const std::vector<uint8_t> tinted = Palette("CARPET");
    ASSERT_EQ(tinted.size(), own.size());
    // Index 200 is the row's colour itself, opaque.
    uint32_t reference = 0;
    std::copy_n(tinted.begin() + 200 * 4, 4, reinterpret_cast<uint8_t*>(&reference));
    EXPECT_EQ(reference, 0xFF000000u | OfficeRowColour(kCarpetRow, red));
    OfficeTintMaterial("CARPET", kCarpetRow, 4);
    EXPECT_EQ(Palette("CARPET"), tinted) << "a second tint is the same";

    OfficeTintMaterial("CARPET", kCarpetRow, kOwnColours);
    EXPECT_EQ(Palette("CARPET"), own);
    OfficeTintMaterial("CARPET", kCarpetRow, kOwnColours);
    EXPECT_EQ(Palette("CARPET"), own) << "nothing more to give back";
    OfficeTintMaterial("DESKWOOD", kCarpetRow, 4);  // full colour: no palette to fill
    OfficeTintMaterial("NO_SUCH_SURFACE", kCarpetRow, 4);
}

}  // namespace
}  // namespace office
