// The appearance rules of skivor figures: garment variants on the swap groups, colour numbers with and without the
// team colour rotation, personal heads, team decals, garment type cycling, face-shape values and generated names.
#include "render/figures/skivor_appearance.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

// Checks the appearance rules as plain functions: each test builds its own input, calls a rule and
// compares exact numbers, with no figure, table or database behind it. The swap-group tests begin
// from an array filled with 9, so a 9 left after a call means that the rule did not write that
// group. Rules that write in place, such as the colour fill and the team decals, are checked on
// bytes they should leave alone as well as on those they set. The tests share no state and can run
// in any order.
SkivorSwaps Untouched()
{
    SkivorSwaps swaps;
    swaps.fill(9);  // a variant no rule writes, so that untouched groups show
    return swaps;
}

TEST(SkivorAppearance, GarmentStylesSetTheirRowsVariantsOverTheDefaults)
{
    SkivorSwaps swaps = Untouched();
    SkivorSwapsDefaults(swaps);
    // The nines left at 0, 1, 2, 4, 7 and 9 are groups the defaults never write, so whoever calls
    // them must have set those groups already.
    EXPECT_EQ(swaps, (SkivorSwaps{9, 9, 9, 0, 9, -1, -1, 9, 0, 9, -1, -1, -1, -1, 0, -1, -1, -1}));

    SkivorGarmentSwaps(swaps, 6, "PLAIN", 6);
    EXPECT_EQ(swaps[13], 4);
    EXPECT_EQ(swaps[11], kSwapHidden);
    EXPECT_EQ(swaps[15], 2);
    EXPECT_EQ(swaps[16], 0);
    EXPECT_EQ(swaps[17], kSwapHidden);  // no "RB" word: the sleeve group stays as the defaults left it

    // Both arrays start from 9 rather than from the defaults, so the comparison also proves that
    // styles 14 and 0 write the same set of groups.
    SkivorSwaps style14 = Untouched();
    SkivorSwaps style0 = Untouched();
    SkivorGarmentSwaps(style14, 14, "PLAIN", 0);
    SkivorGarmentSwaps(style0, 0, "PLAIN", 0);
    EXPECT_EQ(style14, style0);
    // Style 15 is past the last row and must leave the array alone, not fall back to row 0.
    SkivorSwaps past = Untouched();
    SkivorGarmentSwaps(past, 15, "PLAIN", 0);
    EXPECT_EQ(past, Untouched());

    struct Sleeve {
        uint32_t type;
        int8_t variant;
    };
    // With "RB" in the name the garment type picks the sleeve: 0 and 1 give variant 0, 4 gives 1,
    // 7 gives 2 and 9 gives 3. Type 2 has no sleeve, and -1 is written over the 9.
    for (const Sleeve& c : {Sleeve{0, 0}, Sleeve{1, 0}, Sleeve{4, 1}, Sleeve{7, 2}, Sleeve{9, 3}, Sleeve{2, -1}}) {
        SkivorSwaps sleeve = Untouched();
        SkivorGarmentSwaps(sleeve, 13, "RBSTRIPE", c.type);
        EXPECT_EQ(sleeve[17], c.variant) << c.type;
        EXPECT_EQ(sleeve[5], 0);
    }
    EXPECT_EQ(SkivorSwapGroupParts(9).part, 2);
    EXPECT_EQ(SkivorSwapGroupParts(9).second, kNoSecondPart);
    EXPECT_EQ(SkivorSwapGroupParts(7).second, 7);
}

TEST(SkivorAppearance, TeamColoursFillTheUniformNumbersRotatedWhenTheFlagIsClear)
{
    std::array<uint8_t, kSkivorColourBytes> kept{};
    kept.fill(255);
    // Bytes 18 to 20 are the input, the three team colours; the fill writes its results to the
    // front of the same array.
    kept[18] = 1;
    kept[19] = 2;
    kept[20] = 3;
    // Copied before either fill, because the fill changes its array in place.
    std::array<uint8_t, kSkivorColourBytes> rotated = kept;
    SkivorColourBytesFill(kept, 1);
    SkivorColourBytesFill(rotated, 0);
    EXPECT_EQ((std::array{kept[0], kept[1], kept[2], kept[3]}), (std::array<uint8_t, 4>{1, 2, 3, 1}));
    // With the flag clear the first three numbers move round one place, 1, 2, 3 becoming 2, 3, 1,
    // while the fourth stays 1.
    EXPECT_EQ((std::array{rotated[0], rotated[1], rotated[2], rotated[3]}), (std::array<uint8_t, 4>{2, 3, 1, 1}));
    EXPECT_EQ(kept[4], 32);
    EXPECT_EQ(kept[13], 13);
    EXPECT_EQ(kept[14], 255);  // hair and the rest are not the fill's
}

TEST(SkivorAppearance, PersonalHeadsAndGenericHeadsets)
{
    struct Case {
        uint16_t stored;
        uint16_t type;
        uint16_t item;
    };
    // The personal heads here have item 139 + stored, so 7 gives 146 and 10 gives 149; stored 3 is
    // a generic type without an item.
    for (const Case& c : {Case{7, 1, 146}, Case{5, 1, 144}, Case{10, 2, 149}, Case{3, 3, kNoHeadItem}}) {
        const DecodedHead head = SkivorHeadTypeDecode(c.stored, kNoHeadItem);
        EXPECT_EQ(head.headType, c.type) << c.stored;
        EXPECT_EQ(head.headItem, c.item) << c.stored;
    }
    EXPECT_EQ(SkivorGenericHeadsetItem(2), 117);
    EXPECT_EQ(SkivorHeadTypeWord(4), "Square");
}

TEST(SkivorAppearance, TeamDecalsAndTheBadgesOfNoTeam)
{
    std::array<int32_t, kSkivorTextureSlots> items{};
    SkivorSwaps swaps = Untouched();
    swaps[13] = 6;
    SkivorTeamDecals(items, 3, &swaps);
    EXPECT_EQ(items[11], 90);
    EXPECT_EQ(items[10], 127);
    // Still 9 after a real team's decals, so the hiding checked below comes from the second call
    // alone.
    EXPECT_EQ(swaps[15], 9);
    SkivorTeamDecals(items, kNoTeamUniform, &swaps);
    EXPECT_EQ(items[11], 102);
    EXPECT_EQ(swaps[15], kSwapHidden);
    EXPECT_EQ(swaps[16], kSwapHidden);
}

TEST(SkivorAppearance, GarmentTypesCycleWithinTheirGroupOverAllowedTypes)
{
    GarmentTypeFlags flags{};
    for (auto& type : flags)
        type.fill(true);
    // The first index is the garment type and the second the style, the same style that is passed
    // as 2 below.
    flags[1][2] = false;
    flags[2][2] = false;
    EXPECT_EQ(SkivorGarmentTypeNext(0, 2, flags), 3u);  // 1 and 2 not allowed in the office style
    // Types 0 to 10 form one ring, so 10 steps on to 0 and 0 steps back to 10; 11 and 12 form the
    // next, and 13 stands alone.
    EXPECT_EQ(SkivorGarmentTypeNext(10, 2, flags), 0u);
    EXPECT_EQ(SkivorGarmentTypePrev(0, 2, flags), 10u);
    EXPECT_EQ(SkivorGarmentTypePrev(3, 2, flags), 0u);
    EXPECT_EQ(SkivorGarmentTypeNext(12, 0, flags), 11u);
    EXPECT_EQ(SkivorGarmentTypeNext(14, 0, flags), 14u);  // hats do not cycle
    EXPECT_EQ(SkivorGarmentTypeNext(13, 0, flags), 13u);
    GarmentTypeFlags none{};
    EXPECT_EQ(SkivorGarmentTypeNext(4, 1, none), 4u);  // nothing allowed: back where it began
    EXPECT_EQ(SkivorGarmentIndexOfType(12), 1u);
    EXPECT_EQ(SkivorGarmentTypeGroup(20), 4u);
}

TEST(SkivorAppearance, FaceShapesAndGeneratedNames)
{
    EXPECT_EQ(SkivorFaceShapeShown(63), 100);
    EXPECT_EQ(SkivorFaceShapeStored(100), 63);
    EXPECT_EQ(SkivorFaceShapeShown(1), 1);
    // The two scales, 0 to 63 stored and 0 to 100 shown, do not round-trip: 1 * 63 / 100 drops to
    // 0, though a stored 1 is shown as 1.
    EXPECT_EQ(SkivorFaceShapeStored(1), 0);
    EXPECT_EQ(SkivorFaceShapeWeight(100), 4096);
    EXPECT_EQ(SkivorFaceShapeWeight(50), 2048);
    EXPECT_EQ(SkivorGarmentCodeWord(0), "UF01");
    EXPECT_EQ(SkivorGarmentCodeWord(23), "UF25");
    // The code's number does not follow from the index (28 gives 49, 50 gives 48), so it cannot be
    // computed; an index past 50 gives an empty word.
    EXPECT_EQ(SkivorGarmentCodeWord(28), "UF49");
    EXPECT_EQ(SkivorGarmentCodeWord(47), "UF51");
    EXPECT_EQ(SkivorGarmentCodeWord(50), "UF48");
    EXPECT_EQ(SkivorGarmentCodeWord(51), "");

    EXPECT_EQ(SkivorPersonNameText("Jo-Ann", "O'Brenn 2nd"), "JOANNOBRENNND");
    // Each name is cut on its own: 15 letters of the first and 12 of the last, 27 in all.
    EXPECT_EQ(SkivorPersonNameText("Bartholomewsonia", "Vandersteenhovel"), "BARTHOLOMEWSONIVANDERSTEENH");

    EXPECT_EQ(SkivorGarmentRecipeName("NONE"), std::nullopt);
    EXPECT_EQ(SkivorGarmentRecipeName("TEAM2 extra"), "DYNCLUT_TEAM2");
    // The 8 characters of the prefix and these 16 make 24, and the name is refused rather than cut
    // short.
    EXPECT_EQ(SkivorGarmentRecipeName("ABCDEFGHIJKLMNOP"), std::nullopt);  // past its 23-byte buffer
    EXPECT_EQ(SkivorGarmentTextureName("NONE", "JACKET"), std::nullopt);
    EXPECT_EQ(SkivorGarmentTextureName("POLO", "TSHIRT"), "SKIVORTEX_POLO_TSHIRT");
}

}  // namespace
