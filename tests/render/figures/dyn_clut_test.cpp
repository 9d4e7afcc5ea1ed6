// Palette recipes: parsing, each operation against worked values, palettes cut short, and the compiled recipe file
// over the franchise's own colour tables.
#include "franchise/data/rows/looks.h"
#include "render/figures/dyn_clut.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

constexpr size_t kEntries = 32;
constexpr uint8_t kGuard = 0xA5;

/// A palette of kEntries entries, entry i filled with i in every component, between guard bytes.
struct TestPalette {
    // One guard entry stands in front and at least one behind: 34 x 4 = 136 bytes. A palette of 8
    // entries takes bytes 4 to 35 and leaves the 100 bytes from 36 on as guard.
    std::array<uint8_t, (kEntries + 2) * 4> storage{};
    size_t entries = kEntries;

    // The count may be at most kEntries, or the guard behind the last entry is lost. Each entry's
    // value doubles as its index, so an untouched entry i is recognised by reading i back.
    explicit TestPalette(size_t count = kEntries) : entries(count)
    {
        storage.fill(kGuard);
        for (size_t i = 0; i < entries; ++i)
            for (size_t c = 0; c < 4; ++c)
                storage[4 + i * 4 + c] = static_cast<uint8_t>(i);
    }
    // The view writes straight into storage, so this palette has to outlive it. Its byte 0 is
    // storage[4], just behind the front guard.
    ClutPalette View() { return {0, 0, std::span(storage).subspan(4, entries * 4)}; }
    // Reads the first three bytes in the order they are stored, without regard to a view's layout.
    // A blue-first palette therefore reads back as blue, green, red.
    ClutRgb At(size_t i) const { return {storage[4 + i * 4], storage[5 + i * 4], storage[6 + i * 4]}; }
    uint8_t Fourth(size_t i) const { return storage[7 + i * 4]; }
    bool GuardsIntact() const
    {
        for (size_t b = 0; b < 4; ++b)
            if (storage[b] != kGuard)
                return false;
        for (size_t b = 4 + entries * 4; b < storage.size(); ++b)
            if (storage[b] != kGuard)
                return false;
        return true;
    }
};

// Wraps the operations in the root element and version that the parser accepts, so that a case
// gives only its op elements. A failed parse is reported but does not stop the test, because an
// ASSERT cannot be used in a function that returns a value.
ClutRecipe Parse(std::string_view ops)
{
    const std::string text = "<xmlobjs version=\"3\"><operations>" + std::string(ops) + "</operations></xmlobjs>";
    ClutRecipe recipe;
    EXPECT_TRUE(DynClutParse(text, recipe)) << text;
    return recipe;
}

// The same colour at all four levels, so that a case gives the same result whichever valid level
// its operation names.
ClutColour Flat(ClutRgb rgb)
{
    return {true, {rgb, rgb, rgb, rgb}};
}

ClutColours WithSkin(ClutColour skin)
{
    ClutColours colours{};
    colours[static_cast<size_t>(ClutSlot::Skin)] = skin;
    return colours;
}

TEST(DynClutTest, AttributesBecomeOperations)
{
    const ClutRecipe recipe = Parse(R"(<op type="SET" colorname='skin' levelname=HIGHLIGHT range="5"/>
        <op type="blendfrom" colorname="HAIR" range="30-10" level="2"/>
        <op type="blendto" palindex="7" range="9-3"/>
        <op type="Set" range="1-2" palindex="4"/>
        <op type="mult" colorname="nosuch" colornum="-4" range="0-3"/>
        <op type="spin" range="0-3"/>)");
    ASSERT_EQ(recipe.operations.size(), 5u);  // the unknown type is passed over
    const auto& ops = recipe.operations;
    EXPECT_EQ(ops[0].type, ClutOpType::SetColour);
    EXPECT_EQ(ops[0].colourIndex, static_cast<uint8_t>(ClutSlot::Skin));
    EXPECT_EQ(ops[0].level, static_cast<uint8_t>(ClutLevel::Highlight));
    EXPECT_EQ(ops[0].low, 5);
    EXPECT_EQ(ops[0].high, 5);
    // Turning the range round also turns the direction: blendfrom over 30-10 becomes a blend to
    // the colour over 10-30, so the colour still lands on entry 30.
    EXPECT_EQ(ops[1].type, ClutOpType::BlendToColour);  // given high end first
    EXPECT_EQ(ops[1].low, 10);
    EXPECT_EQ(ops[1].high, 30);
    EXPECT_EQ(ops[1].level, 2);
    // The same turn the other way: blendto over 9-3 becomes a blend from. With palindex instead of
    // a colour name, colourIndex holds a palette entry, here 7, and not a slot.
    EXPECT_EQ(ops[2].type, ClutOpType::BlendFromEntry);
    EXPECT_EQ(ops[2].colourIndex, 7);
    EXPECT_EQ(ops[3].type, ClutOpType::SetEntry);
    EXPECT_EQ(ops[3].colourIndex, 4);
    EXPECT_EQ(ops[3].level, 0);  // no level and no level name
    // An unknown colour name does not drop the operation; it stays in the list with the unused
    // index, and a negative colornum reads as 0.
    EXPECT_EQ(ops[4].type, ClutOpType::Multiply);
    EXPECT_EQ(ops[4].colourIndex, kClutUnused);
    EXPECT_EQ(ops[4].colourNumber, 0);

    // The first text has a different root element; the second has the right root but version 1 and
    // no operations.
    ClutRecipe rejected;
    EXPECT_FALSE(DynClutParse("<ops><op type=\"set\" range=\"1\"/></ops>", rejected));
    EXPECT_FALSE(DynClutParse("<xmlobjs version=\"1\"></xmlobjs>", rejected));
}

TEST(DynClutTest, OperationsGiveTheirWorkedValues)
{
    const ClutColours skin = WithSkin(Flat({200, 100, 50}));
    struct Case {
        std::string_view op;
        ClutColours colours;
        std::vector<std::pair<size_t, ClutRgb>> expected;
        bool othersKept = true;  // entries not listed keep their own value
    };
    const ClutColour black = Flat({0, 0, 0});
    ClutColours grey = WithSkin(Flat({128, 128, 128}));
    ClutColours white = WithSkin(Flat({255, 255, 255}));
    // Expected values are cut down to whole numbers, not rounded: a blend from 0 to 255 over 0-4
    // gives entry 1 the value 255 / 4 = 63.75, so 63, and entry 11 of the 10-30 blend gets (190 +
    // 200) / 20 = 19.5, so 19.
    const std::vector<Case> cases = {
        {R"(<op type="set" colorname="SKIN" range="5-5"/>)", skin, {{5, {200, 100, 50}}}},
        {R"(<op type="set" palindex="9" range="2-3"/>)", {}, {{2, {9, 9, 9}}, {3, {9, 9, 9}}}},
        // 0..4 from black to white
        {R"(<op type="set" colorname="SKIN" range="4"/><op type="blend" range="0-4"/>)",
         white,
         {{1, {63, 63, 63}}, {2, {127, 127, 127}}, {3, {191, 191, 191}}, {4, {255, 255, 255}}}},
        // 30-10 with blendfrom acts as blendto: entry 10 keeps its colour, 30 takes the slot's
        {R"(<op type="blendfrom" colorname="SKIN" range="30-10"/>)",
         skin,
         {{10, {10, 10, 10}},
          {20, {(10 * 10 + 200 * 10) / 20, (10 * 10 + 100 * 10) / 20, (10 * 10 + 50 * 10) / 20}},
          {30, {200, 100, 50}},
          {11, {(10 * 19 + 200) / 20, (10 * 19 + 100) / 20, (10 * 19 + 50) / 20}}},
         false},
        {R"(<op type="blendfrom" palindex="31" range="0-2"/>)",
         {},
         {{0, {31, 31, 31}}, {1, {(31 + 2) / 2, (31 + 2) / 2, (31 + 2) / 2}}}},
        {R"(<op type="blendto" palindex="0" range="20-22"/>)", {}, {{21, {10, 10, 10}}, {22, {0, 0, 0}}}},
        {R"(<op type="mult" colorname="SKIN" range="0-31"/>)", white, {}},
        {R"(<op type="MULT" colorname="SKIN" range="20"/>)", grey, {{20, {10, 10, 10}}}},  // 20 x 128 / 255
        // a gradient of no steps takes the colour that the operation brings in
        {R"(<op type="blendto" colorname="SKIN" range="6-6"/>)", skin, {{6, {200, 100, 50}}}},
        {R"(<op type="blend" range="6-6"/>)", skin, {}},
        // no colour for the slot, or a level past the four: nothing changes
        {R"(<op type="set" colorname="HAIR" range="0-31"/>)", skin, {}},
        {R"(<op type="set" colorname="SKIN" level="9" range="0-31"/>)", skin, {}},
        {R"(<op type="set" colorname="SKIN" range="0-31"/>)", WithSkin(black),
         [] {
             // Black is listed for every entry because a slot that is present with (0, 0, 0) must
             // still be written, unlike the absent HAIR slot above.
             std::vector<std::pair<size_t, ClutRgb>> all;
             for (size_t i = 0; i < kEntries; ++i)
                 all.push_back({i, {0, 0, 0}});
             return all;
         }()},
    };
    for (const Case& c : cases) {
        TestPalette palette;
        DynClutRun(palette.View(), Parse(c.op), c.colours);
        for (size_t i = 0; i < kEntries; ++i) {
            // Empty means that the entry's colour is not compared; a listed value replaces the
            // default. In the 10-30 blend, entries such as 12 change without being listed, so they
            // go unchecked except for their fourth byte.
            std::optional<ClutRgb> want;
            if (c.othersKept)
                want = ClutRgb{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
            for (const auto& [entry, rgb] : c.expected) {
                if (entry == i)
                    want = rgb;
            }
            if (want) {
                EXPECT_EQ(palette.At(i), *want) << c.op << " entry " << i;
            }
            EXPECT_EQ(palette.Fourth(i), i) << c.op << " touched the fourth byte of " << i;
        }
        EXPECT_TRUE(palette.GuardsIntact()) << c.op;
    }
    // the worked example: 128 x 200 / 255 = 100
    TestPalette bright;
    bright.storage[4 + 3 * 4] = 200;
    DynClutRun(bright.View(), Parse(R"(<op type="mult" colorname="SKIN" range="3"/>)"), grey);
    EXPECT_EQ(bright.At(3)[0], 100);
}

TEST(DynClutTest, ABlueFirstPaletteIsRecolouredAndTintedInItsOwnOrder)
{
    // The game's texture images hold their entries as 0xAARRGGBB words: blue in the first byte.
    const ClutColours skin = WithSkin(Flat({200, 100, 50}));
    TestPalette palette;
    // This is a copy of the view with its own layout, but its bytes are still the palette's, so
    // the result is read through palette.
    ClutPalette blueFirst = palette.View();
    blueFirst.layout = kClutLayoutBgra;
    DynClutRun(blueFirst, Parse(R"(<op type="set" colorname="SKIN" range="2"/>)"), skin);
    EXPECT_EQ(palette.At(2), (ClutRgb{50, 100, 200}));
    EXPECT_EQ(palette.At(3), (ClutRgb{3, 3, 3})) << "the entries outside the range are as they were";
    TestPalette gold;
    gold.storage[4 + 5 * 4] = 255;  // a pure blue entry, blue first
    ClutPalette goldFirst = gold.View();
    goldFirst.layout = kClutLayoutBgra;
    DynClutTint(goldFirst, ClutTint::Gold);
    TestPalette reference;
    reference.storage[4 + 5 * 4 + 2] = 255;  // the same entry, red first
    DynClutTint(reference.View(), ClutTint::Gold);
    // Both runs have to give the same tinted colour with the first and third bytes exchanged. Gold
    // has far more red than blue, so a result written in the wrong order would not match.
    const ClutRgb red = reference.At(5);
    EXPECT_EQ(gold.At(5), (ClutRgb{red[2], red[1], red[0]}));
}

TEST(DynClutTest, RangesPastAShortPaletteStayInside)
{
    const ClutColours skin = WithSkin(Flat({200, 100, 50}));
    const std::array<std::string_view, 6> ops = {
        R"(<op type="set" colorname="SKIN" range="6-255"/>)",   R"(<op type="mult" colorname="SKIN" range="6-40"/>)",
        R"(<op type="set" palindex="200" range="0-7"/>)",       R"(<op type="blend" range="2-200"/>)",
        R"(<op type="blendto" colorname="SKIN" range="4-9"/>)", R"(<op type="set" colorname="SKIN" range="300"/>)",
    };
    for (std::string_view op : ops) {
        TestPalette palette(8);
        DynClutRun(palette.View(), Parse(op), skin);
        EXPECT_TRUE(palette.GuardsIntact()) << op;
    }
    // A set is cut at the palette's end: of 6-255, entries 6 and 7 take the colour and entry 5 is
    // not touched.
    TestPalette palette(8);
    DynClutRun(palette.View(), Parse(ops[0]), skin);
    EXPECT_EQ(palette.At(5), (ClutRgb{5, 5, 5}));
    EXPECT_EQ(palette.At(7), (ClutRgb{200, 100, 50}));
    // A blend is not cut as a set is. It runs between the colours of its two end entries, and
    // entry 200 is not there to give one, so nothing is written.
    TestPalette untouched(8);
    DynClutRun(untouched.View(), Parse(ops[3]), skin);  // its far end is not in the palette
    EXPECT_EQ(untouched.At(3), (ClutRgb{3, 3, 3}));
}

TEST(DynClutTest, TintPresetsSetHueAndSaturation)
{
    TestPalette palette(2);
    palette.storage[4] = palette.storage[5] = palette.storage[6] = 255;  // entry 0 white, entry 1 nearly black
    DynClutTint(palette.View(), ClutTint::Gold);
    // hue 47, saturation 0.75, value 0.85: red = v, green = v(1 - s(1 - 47/60)), blue = v(1 - s)
    EXPECT_EQ(palette.At(0), (ClutRgb{216, 181, 54}));
    // The value band runs from 0.25 to 0.85. An input of 1 / 255 gives about 0.2524, or 64.3 of
    // 255; the tolerance of 1 covers the cut to a whole number.
    const float dark = 0.25f + 0.6f * (1.0f / 255.0f);
    EXPECT_NEAR(palette.At(1)[0], dark * 255.0f, 1.0f);
    EXPECT_TRUE(palette.GuardsIntact());

    TestPalette stone(1);
    DynClutTint(stone.View(), ClutTint::Stone);  // black: only the value band's low end is left
    const ClutRgb rgb = stone.At(0);
    EXPECT_LT(rgb[0], rgb[2]);  // hue 205 leans blue
    // Blue is the largest component at hue 205, so it equals the value itself: 0.25 x 255 = 63.75,
    // cut to 63.
    EXPECT_EQ(rgb[2], static_cast<uint8_t>(0.25f * 255.0f));
}

using test::FranchiseTest;

TEST_F(FranchiseTest, CompiledRecipesRecolourWithTheFranchiseColours)
{
    ASSERT_EQ(franchise::FranLoadPeoplePalettes(), franchise::DbResult::Ok);
    ASSERT_EQ(franchise::FranLoadTeamColors(), franchise::DbResult::Ok);
    EXPECT_EQ(DynClutFindRecipe("SKIN"), -1);  // not started
    ASSERT_EQ(DynClutStart().result, DynClutResult::Ok);
    EXPECT_EQ(DynClutStart().result, DynClutResult::AlreadyStarted);

    const int32_t skinRecipe = DynClutFindRecipe("SKIN tone of the hands");
    ASSERT_GE(skinRecipe, 0);
    EXPECT_EQ(DynClutFindRecipe("SKIN"), skinRecipe);
    EXPECT_EQ(DynClutFindRecipe("NOSUCHRECIPE"), -1);

    constexpr uint8_t kSkin = 3;
    ClutSelection selection;
    selection.fill(kClutUnused);
    selection[static_cast<size_t>(ClutSlot::Skin)] = kSkin;
    TestPalette palette;
    ASSERT_TRUE(DynClutApply(palette.View(), skinRecipe, selection));
    const franchise::Palette tone = franchise::FranSkinPalette(kSkin);
    // The recipe's band is entries 0 to 15: shadow at 0, primary at 10, highlight at 15.
    EXPECT_EQ(palette.At(0), tone[static_cast<size_t>(ClutLevel::Shadow)]);
    EXPECT_EQ(palette.At(10), tone[static_cast<size_t>(ClutLevel::Primary)]);
    EXPECT_EQ(palette.At(15), tone[static_cast<size_t>(ClutLevel::Highlight)]);
    EXPECT_EQ(palette.At(16), (ClutRgb{16, 16, 16}));  // past the recipe's band
    EXPECT_FALSE(DynClutApply(palette.View(), 999, selection));

    // eye number 1 is general colour 35; the random slot takes the number that its recipe names
    const ClutRecipe eyes = Parse(R"(<op type="set" colorname="EYE" range="0"/>
        <op type="set" colorname="RANDOMC2" colornum="7" range="1"/>)");
    selection[static_cast<size_t>(ClutSlot::Eye)] = 1;
    // 40 is unlike the recipe's colornum 7, so the check on entry 1 shows which of the two numbers
    // is used.
    selection[static_cast<size_t>(ClutSlot::RandomC2)] = 40;
    TestPalette mixed;
    DynClutRun(mixed.View(), eyes, DynClutResolve(eyes, selection));
    EXPECT_EQ(mixed.At(0), franchise::FranTeamPalette(35)[0]);
    EXPECT_EQ(mixed.At(1), franchise::FranTeamPalette(7)[0]);
    selection[static_cast<size_t>(ClutSlot::Eye)] = 5;  // no such eye
    EXPECT_FALSE(DynClutResolve(eyes, selection)[static_cast<size_t>(ClutSlot::Eye)].present);

    DynClutStop();
    EXPECT_FALSE(DynClutStarted());
    EXPECT_EQ(DynClutFindRecipe("SKIN"), -1);
}

}  // namespace
