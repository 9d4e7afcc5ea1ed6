// A person's looks read from the starter franchise: the team colours in and out of rotation, personal and generic
// heads, the outfit's texture items, colour rows and swap variants, the garment catalogue, the stored outfits and
// the face shape of the skivor the user made, and the skin and picture of each face.
#include "render/figures/skivor_looks.h"

#include "core/resource/resource_file.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/looks.h"
#include "franchise/data/rows/person_rows.h"
#include "franchise/data/rows/skivor_row.h"
#include "render/figures/dyn_clut.h"
#include "render/figures/skivor_parts.h"
#include "render/figures/skivor_textures.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace render {
namespace {

using namespace tdb::literals;
using namespace core::literals;
using tdb::DbResult;

class SkivorLooksTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(franchise::FranLoadTeamColors(), DbResult::Ok);
        SkivorAppearanceTableAlloc(2, FigureScene::Office);
        // Two skivors of league teams: one becomes the user's, the other has an odd id.
        tdb::DbScan heads("select CCID into ? from SKVR where TGID < 32 order by CCID"_q, &id_);
        while (heads.Next() && (user_ < 0 || other_ < 0)) {
            if (user_ < 0 && id_ % 2 == 0)
                user_ = id_;
            else if (other_ < 0 && id_ % 2 == 1)
                other_ = id_;
        }
        ASSERT_EQ(heads.Result(), DbResult::Ok);
        ASSERT_GE(user_, 0);
        ASSERT_GE(other_, 0);
        ASSERT_EQ(franchise::SkvrRow::SetUserSkivor(user_), DbResult::Ok);
        franchise::FranUserSkivorReset();
    }
    void TearDown() override
    {
        SkivorAppearanceTableFree();
        DynClutStop();
        FranchiseTest::TearDown();
    }
    static void SetSkivor(int32_t skivor, core::FourCc field, int32_t value)
    {
        ASSERT_EQ(tdb::DbExec("update SKVR set ? = ? where CCID = ?"_q, field, value, skivor), DbResult::Ok);
    }
    static std::array<uint8_t, 3> TeamTriple(int32_t skivor)
    {
        int32_t team = 0;
        int32_t logo = 0;
        EXPECT_EQ(tdb::DbExec("select TGID into ? from SKVR where CCID = ?"_q, &team, skivor), DbResult::Ok);
        EXPECT_EQ(tdb::DbExec("select TLGL into ? from TEAM where TGID = ?"_q, &logo, team), DbResult::Ok);
        return franchise::FranLogoColors(logo);
    }

    int32_t id_ = 0;
    int32_t user_ = -1;
    int32_t other_ = -1;
};

TEST_F(SkivorLooksTest, TheUsersSkivorKeepsTheTeamColourOrderAndAnOddIdRotatesIt)
{
    const SkivorFigureRef userFigure{0, 0};
    const SkivorFigureRef otherFigure{1, 0};
    SkivorAppearanceLoad(&userFigure, {user_, kSkivorPersonKind, 0});
    SkivorAppearanceLoad(&otherFigure, {other_, kSkivorPersonKind, 1});

    const std::array<uint8_t, 3> userTeam = TeamTriple(user_);
    const SkivorAppearance& user = *SkivorAppearanceOf(0);
    EXPECT_EQ(user.rotationFlag, 1);
    EXPECT_EQ(user.colours[0], userTeam[0]);
    EXPECT_EQ(user.colours[1], userTeam[1]);
    EXPECT_EQ(user.colours[2], userTeam[2]);
    EXPECT_EQ(user.colours[3], userTeam[0]);
    EXPECT_EQ(user.colours[4], 32);  // the fixed colours follow

    const std::array<uint8_t, 3> otherTeam = TeamTriple(other_);
    ASSERT_TRUE(otherTeam[0] != otherTeam[1] || otherTeam[1] != otherTeam[2]);  // a rotation shows
    const SkivorAppearance& other = *SkivorAppearanceOf(1);
    EXPECT_EQ(other.rotationFlag, 0);
    EXPECT_EQ(other.colours[0], otherTeam[1]);
    EXPECT_EQ(other.colours[1], otherTeam[2]);
    EXPECT_EQ(other.colours[2], otherTeam[0]);
    EXPECT_NE(other.teamUniform, kNoTeamUniform);

    // Without a figure object nobody's colours rotate; outside the office and the match there is no team.
    EXPECT_EQ(SkivorTeamForPerson(nullptr, other_, kSkivorPersonKind).rotation, 0);
    SkivorAppearanceTableAlloc(1, FigureScene::Elsewhere);
    EXPECT_EQ(SkivorTeamForPerson(&otherFigure, other_, kSkivorPersonKind).team, 1023);
}

TEST_F(SkivorLooksTest, AnOwnerHasAPersonalHeadGenericPartsNoGlassesAndTheHeadsetOfHisHeadType)
{
    int32_t owner = 0;
    ASSERT_EQ(tdb::DbExec("select OWID into ? from OWNR"_q, &owner), DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update OWNR set CHHT = 7 where OWID = ?"_q, owner), DbResult::Ok);
    SkivorChangeTarget target{owner, kOwnerPersonKind, 0};
    SkivorAppearanceLoad(nullptr, target);
    SkivorPartItemsChoose(target);

    const SkivorAppearance& looks = *SkivorAppearanceOf(0);
    EXPECT_EQ(looks.headItem, 146);
    EXPECT_EQ(looks.headType, 1);
    EXPECT_EQ(target.head, 146);
    EXPECT_EQ(target.headset, 116);
    EXPECT_EQ(target.glasses, kNoGlassesItem);
    EXPECT_EQ(looks.glasses, 0);
    EXPECT_TRUE(SkivorNameTextOf(owner, kOwnerPersonKind).empty());

    // A person who is not there reads as zeros.
    SkivorChangeTarget nobody{9999, kAgentPersonKind, 1};
    SkivorAppearanceLoad(nullptr, nobody);
    EXPECT_EQ(SkivorAppearanceOf(1)->garments, (std::array<int32_t, 4>{}));
    EXPECT_EQ(SkivorAppearanceOf(1)->headItem, kNoHeadItem);
}

TEST_F(SkivorLooksTest, EachPairOfSlacksIsDyedItsOwnColourWhateverTheTeam)
{
    ASSERT_EQ(DynClutStart().result, DynClutResult::Ok);
    const SkivorFigureRef figure{0, 0};
    constexpr uint32_t kPantsSlot = 9;
    // The base colour each pair of slacks comes out in: its recipe run over the figure's colour numbers.
    const auto dyed = [&](int32_t slacks) {
        SetSkivor(other_, "COLE"_cc, slacks);
        SkivorAppearanceLoad(&figure, {other_, kSkivorPersonKind, 0});
        const ClutRecipe* recipe = DynClutRecipe(SkivorOutfitOutputsOf(0)->rows[kPantsSlot]);
        EXPECT_NE(recipe, nullptr) << "slacks " << slacks;
        ClutSelection selection{};
        std::copy(SkivorAppearanceOf(0)->colours.begin(), SkivorAppearanceOf(0)->colours.end(), selection.begin());
        std::array<uint8_t, 4 * 16> palette{};
        if (recipe != nullptr)
            DynClutRun({kClutLayoutRgba, 0, palette}, *recipe, DynClutResolve(*recipe, selection));
        return std::array<uint8_t, 3>{palette[4 * 10], palette[4 * 10 + 1], palette[4 * 10 + 2]};
    };
    const std::array<uint8_t, 3> slacks = dyed(502);
    const std::array<uint8_t, 3> dark = dyed(503);
    EXPECT_NE(slacks, dark);
    EXPECT_GT(slacks[0] + slacks[1] + slacks[2], dark[0] + dark[1] + dark[2]) << "the dark ones are darker";
    EXPECT_NE(dark, (std::array<uint8_t, 3>{})) << "no clothing colour is missing from the palette";
}

TEST_F(SkivorLooksTest, AnOutfitCollectsTexturesColourRowsAndSwapVariantsOfEachGarment)
{
    ASSERT_EQ(DynClutStart().result, DynClutResult::Ok);
    SetSkivor(other_, "COSH"_cc, 20);   // a suit: swap style 7, with a jacket piece
    SetSkivor(other_, "COLE"_cc, 504);  // shorts without a texture of their own
    SetSkivor(other_, "CHTY"_cc, 1);    // a baseball cap
    const SkivorFigureRef figure{0, 0};
    SkivorAppearanceLoad(&figure, {other_, kSkivorPersonKind, 0});

    const OutfitOutputs& out = *SkivorOutfitOutputsOf(0);
    EXPECT_EQ(out.rows[8], DynClutFindRecipe("DYNCLUT_JACKET"));
    EXPECT_GE(out.rows[8], 0);
    EXPECT_EQ(out.items[5], kNoSlotItem);                        // "NONE" names no texture...
    EXPECT_EQ(out.rows[5], DynClutFindRecipe("DYNCLUT_PANTS"));  // ...but keeps its colours
    EXPECT_EQ(out.rows[0], 17);
    EXPECT_EQ(out.rows[4], 18);
    const SkivorAppearance& looks = *SkivorAppearanceOf(0);
    EXPECT_EQ(out.items[11], 87 + looks.teamUniform);
    EXPECT_EQ(out.items[10], 124 + looks.teamUniform);
    EXPECT_EQ(looks.hatType, 1);

    const SkivorSwaps& swaps = *SkivorSwapsOf(0);
    EXPECT_EQ(swaps[13], 5);  // the suit's shirt variant
    EXPECT_EQ(swaps[15], 3);
    EXPECT_EQ(swaps[14], 1);  // shorts
    EXPECT_EQ(swaps[5], 0);   // the cap shows
    EXPECT_EQ(swaps[10], kSwapHidden);
}

TEST_F(SkivorLooksTest, TheGarmentCatalogueCountsStepsAndDressesByTypeAndNumber)
{
    EXPECT_EQ(SkivorGarmentCount(0, GarmentChoice::All), 2);  // the base clothing is never counted
    EXPECT_EQ(SkivorGarmentCount(5, GarmentChoice::CustomOnly), 4);
    EXPECT_EQ(SkivorGarmentNext(5, 3, GarmentChoice::All), 0);
    EXPECT_EQ(SkivorGarmentPrev(5, 0, GarmentChoice::All), 3);
    EXPECT_EQ(SkivorGarmentIndex(0, 0, GarmentChoice::All), -1);  // number 0 of type 0 is the base clothing
    EXPECT_EQ(SkivorGarmentIndex(0, 2, GarmentChoice::All), 1);
    EXPECT_EQ(SkivorGarmentName(5, 1, 4), "Navy");
    EXPECT_EQ(SkivorGarmentTypeName(8), "Parka");
    EXPECT_TRUE(SkivorGarmentName(5, 9, 20).empty());

    const auto office = static_cast<uint32_t>(SkivorStyle::Office);
    EXPECT_FALSE(SkivorGarmentTypeAllowed(office, 8));
    EXPECT_EQ(SkivorGarmentTypeNextForStyle(7, office), 9u);    // the parka is not worn in the office
    EXPECT_EQ(SkivorGarmentTypePrevForStyle(0, office), 9u);    // round the shirts' end, past the windbreaker
    EXPECT_EQ(SkivorGarmentTypeNextForStyle(13, office), 13u);  // shoes do not cycle

    SkivorAppearanceLoad(nullptr, {user_, kSkivorPersonKind, 0});
    ASSERT_TRUE(SkivorGarmentSetByType(0, 14, 3));
    EXPECT_EQ(SkivorGarmentKeyOf(0, 3), 3);
    EXPECT_EQ(SkivorGarmentTypeOf(0, 3), 14);
    EXPECT_EQ(SkivorLooksGet(0, LooksValue::HatType), 3);
    EXPECT_EQ(SkivorLooksHatHairVariant(0), 2);  // under a visor
    EXPECT_FALSE(SkivorGarmentSetByType(0, 14, 99));
    EXPECT_EQ(SkivorGarmentNumberOf(0, 3), 3);
}

TEST_F(SkivorLooksTest, StylesStoreTheSkivorsGarmentsAndDressHimInThemAgain)
{
    SetSkivor(user_, "COSH"_cc, 24);
    SetSkivor(user_, "CHTY"_cc, 2);
    ASSERT_EQ(SkivorStyleStore(user_, SkivorStyle::Office), DbResult::Ok);
    int32_t shirt = 0;
    int32_t hat = 0;
    ASSERT_EQ(tdb::DbExec("select UGOS into ?, UGOH into ? from UCGR"_q, &shirt, &hat), DbResult::Ok);
    EXPECT_EQ(shirt, 24);
    EXPECT_EQ(hat, 2);

    ASSERT_EQ(SkivorCopyAppearanceDefaults(user_, SkivorStyle::ColdMatch), DbResult::Ok);
    int32_t legs = 0;
    ASSERT_EQ(tdb::DbExec("select COSH into ?, COLE into ?, CHTY into ? from SKVR where CCID = ?"_q, &shirt, &legs,
                          &hat, user_),
              DbResult::Ok);
    EXPECT_EQ(shirt, 26);
    EXPECT_EQ(legs, 503);
    EXPECT_EQ(hat, 1);
    EXPECT_EQ(SkivorStyleStoreOne(user_, 4, SkivorStyle::Office), DbResult::BadArgument);
    EXPECT_EQ(SkivorMatchStyle(45, true), SkivorStyle::ColdMatch);
    EXPECT_EQ(SkivorMatchStyle(46, true), SkivorStyle::Practice);
    EXPECT_EQ(SkivorMatchStyle(70, false), SkivorStyle::WarmMatch);
}

TEST_F(SkivorLooksTest, AUserMadeSkivorWearsHisStoredFaceShapeAndTheWeightOfHisHeadType)
{
    std::array<int16_t, kFaceShapeValues> shape{};
    shape[0] = 100;
    shape[23] = 50;   // stored as UF25
    shape[50] = 120;  // clamped to 100
    ASSERT_EQ(SkivorFaceShapeWrite(shape), DbResult::Ok);
    int32_t uf25 = 0;
    int32_t uf48 = 0;
    ASSERT_EQ(tdb::DbExec("select UF25 into ?, UF48 into ? from UFBW"_q, &uf25, &uf48), DbResult::Ok);
    EXPECT_EQ(uf25, 31);
    EXPECT_EQ(uf48, 63);

    SetSkivor(user_, "COTY"_cc, 2);
    SetSkivor(user_, "CHHT"_cc, 3);
    SkivorChangeTarget target{user_, kSkivorPersonKind, 1};
    SkivorAppearanceLoad(nullptr, target);
    const SkivorAppearance& looks = *SkivorAppearanceOf(1);
    EXPECT_EQ(looks.face[0], 100);
    EXPECT_EQ(looks.face[23], 49);   // 50 -> 31 -> 49: both ways truncate
    EXPECT_EQ(looks.face[53], 100);  // head type 3
    EXPECT_EQ(looks.face[51], 0);
    EXPECT_EQ(looks.headItem, kNoHeadItem);
    EXPECT_EQ(SkivorFigureMorphWeight(1, MorphMode::Face, 0), 4096);
    EXPECT_EQ(SkivorFigureMorphWeight(1, MorphMode::Face, 23), 49 * 128 / 100 * 32);
    EXPECT_FLOAT_EQ(SkivorFigureMorphGet(1, MorphMode::Face, 53), 100.0f);
    EXPECT_TRUE(SkivorNameTextOf(user_, kSkivorPersonKind).empty());
}

// The franchise gives a person his skin (CSKI) from his face number as it makes him, and the figure takes the skin
// from the face table again: both read the same row of it, and every face of the table has its picture.
TEST_F(SkivorLooksTest, AFiguresSkinIsTheOneItsFaceWasGivenAndEveryFaceHasItsPicture)
{
    const auto tableSkin = [](int32_t face) {
        int32_t skin = franchise::kNoSkin;
        EXPECT_EQ(tdb::DbExec("select CSID into ? from CSTF where CHFI = ?"_q, &skin, face), DbResult::Ok) << face;
        return skin;
    };
    const SkivorFigureRef figure{0, 0};
    // Made by the franchise's own rules: the skin of his row is the one the figure wears.
    franchise::OwnrRow owners;
    franchise::AgntRow agents;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(franchise::OwnerGenerate(owners, 0), DbResult::Ok);
        ASSERT_EQ(franchise::AgentGenerate(agents), DbResult::Ok);
        for (const auto& [row, kind] :
             {std::pair<franchise::PersonRow*, int32_t>{&owners, kOwnerPersonKind}, {&agents, kAgentPersonKind}}) {
            const int32_t person = row->CurrentId();
            SkivorAppearanceLoad(&figure, {person, kind, 0});
            const SkivorAppearance& looks = *SkivorAppearanceOf(0);
            EXPECT_EQ(looks.faceNumber, row->Field(person, "CHFC"_cc));
            EXPECT_NE(row->Field(person, "CSKI"_cc), franchise::kNoSkin) << "face " << looks.faceNumber;
            EXPECT_EQ(int32_t{looks.skinTone}, row->Field(person, "CSKI"_cc))
                << "kind " << kind << " face " << looks.faceNumber;
        }
    }
    // The ends of each range of faces, which the draws above may miss: the creation's 0 to 39, the agents' 1 to 39
    // and the owners' 41 to 45. The skin comes from the face even where the row says otherwise.
    int32_t agent = 0;
    ASSERT_EQ(tdb::DbExec("select AGID into ? from AGNT"_q, &agent), DbResult::Ok);
    for (const int32_t face : {0, 1, 39, 41, 45}) {
        ASSERT_EQ(tdb::DbExec("update AGNT set CHFC = ?, CSKI = 11 where AGID = ?"_q, face, agent), DbResult::Ok);
        SkivorAppearanceLoad(&figure, {agent, kAgentPersonKind, 0});
        EXPECT_EQ(int32_t{SkivorAppearanceOf(0)->skinTone}, tableSkin(face)) << "face " << face;
        EXPECT_NE(int32_t{SkivorAppearanceOf(0)->skinTone}, franchise::kNoSkin) << "face " << face;
    }

    std::ifstream in(test::DataDir() / "skivface.dat", std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    core::ResFileT* pictures = core::ResOpenMemory(bytes, "skivface.mem");
    ASSERT_NE(pictures, nullptr) << "skivface.dat was not compiled";
    int32_t face = 0;
    tdb::DbScan faces("select CHFI into ? from CSTF"_q, &face);
    bool any = false;
    while (faces.Next()) {
        any = true;
        EXPECT_NE(core::ResGetItemSize(pictures, static_cast<uint32_t>(kFirstNumberedFace + face)), 0u) << face;
    }
    EXPECT_EQ(faces.Result(), DbResult::Ok);
    EXPECT_TRUE(any);
    (void)core::ResClose(pictures);
}

}  // namespace
}  // namespace render
