// The small rules of play selection and line-up: the designer's preset scripts byte for byte, the play-type
// classes and filters, the seconds-left figures, the special-set switches, the variant promotion and the receivers'
// order, and the ratings' jumping scale and jersey names.
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/people/player_ratings.h"
#include "match/people/presnap_setup.h"
#include "match/setup/designer_presets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace match {
namespace {

using Bytes = std::vector<std::array<uint8_t, 4>>;

// Flattens a script to its raw four-byte commands, so a single EXPECT_EQ checks the number, the
// order and the contents of the commands together, and a mismatch prints the bytes of both
// scripts.
Bytes BytesOf(const DesignerScript& script)
{
    Bytes bytes;
    for (const AssignmentCommand& command : script)
        bytes.push_back(command.bytes);
    return bytes;
}

// Compares names exactly, case included, and returns the first match. Null means the player is not
// offered that entry, so callers must check the result before they read its options.
const DesignerMenuEntry* EntryNamed(const std::vector<DesignerMenuEntry>& menus, std::string_view name)
{
    for (const DesignerMenuEntry& entry : menus) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

TEST(DesignerPresets, RoutesAreWrittenByteForByte)
{
    // A receiver on the right, too wide for a lead leg.
    const DesignerPlayer wide{10.0f, -1.0f, 3, -1.0f};
    const auto menus = DesignerBuildOffenseMenus(wide, DesignerCategory::Pass);
    const DesignerMenuOption* post = DesignerFindOption(menus, "Post", "10 Yards");
    ASSERT_NE(post, nullptr);
    // The angle bytes count 128 steps to a full turn: 90 degrees is 32 and 135 degrees is 48. The
    // route runs straight at 32, then breaks to 48.
    EXPECT_EQ(BytesOf(post->script), (Bytes{{19, 80, 32, 255}, {20, 2, 1, 0}, {19, 80, 48, 255}, {149, 0, 0, 0}}));
    // The same route from the left breaks the other way at 45 degrees.
    const DesignerPlayer left{-10.0f, -1.0f, 3, -1.0f};
    const auto leftMenus = DesignerBuildOffenseMenus(left, DesignerCategory::Pass);
    // The break changes from 48 to 16, its mirror image about the straight heading of 32, and the
    // second byte of the middle command changes from 2 to 1 with it. The straight leg stays the
    // same on both sides.
    EXPECT_EQ(BytesOf(DesignerFindOption(leftMenus, "Post", "10 Yards")->script),
              (Bytes{{19, 80, 32, 255}, {20, 1, 1, 0}, {19, 80, 16, 255}, {149, 0, 0, 0}}));
    // A tight end inside 3.5 yards, off the line, starts with a lead leg toward gap 2.
    const DesignerPlayer tightEnd{3.0f, -2.0f, 3, -1.0f};
    const auto teMenus = DesignerBuildOffenseMenus(tightEnd, DesignerCategory::Pass);
    const DesignerMenuOption* tePost = DesignerFindOption(teMenus, "Post", "10 Yards");
    ASSERT_NE(tePost, nullptr);
    // The lead leg puts one more command in front of the four that the wide player's post has. The
    // size is asserted because the next check indexes into the script.
    ASSERT_EQ(tePost->script.size(), 5u);
    EXPECT_EQ(tePost->script[0].bytes[0], 19);
    // Curl and Go's legs turn by 405 and 720 degrees, which keep their low bits.
    EXPECT_EQ(BytesOf(DesignerFindOption(menus, "Curl and Go Rt", "5 yards")->script)[1][2], 144);
    // At 128 steps a turn, 405 degrees is 144, which still fits in a byte, while 720 degrees is
    // 256, whose low byte is 0.
    EXPECT_EQ(BytesOf(DesignerFindOption(menus, "Curl and Go Rt", "5 yards")->script)[2][2], 0);
}

TEST(DesignerPresets, WhoGetsWhichMenus)
{
    struct Case {
        const char* what;
        DesignerPlayer player;
        DesignerCategory category;
        const char* entry;
        size_t options;
    };
    // The rows come in near pairs so that one input explains the change in the count. A back at
    // -5.0 has 8 back steps and one at -6.5 has 10, so the limit between shallow and deep lies
    // between those depths; the quarterback's pair differs only in category, 4 options on a pass
    // and 1 on a run.
    const Case cases[] = {
        {"a lineman's block", {0.0f, -0.6f, 3, -1.0f}, DesignerCategory::Run, "Block", 6},
        {"a wide player's block", {10.0f, -1.0f, 3, -1.0f}, DesignerCategory::Pass, "Block", 12},
        {"the quarterback on a pass", {0.0f, -1.0f, 0, -1.0f}, DesignerCategory::Pass, "QB Move", 4},
        {"the quarterback on a run", {0.0f, -1.0f, 0, -1.0f}, DesignerCategory::Run, "QB Move", 1},
        {"a shallow back's back step", {0.0f, -5.0f, 1, -1.0f}, DesignerCategory::Run, "Back Step", 8},
        {"a deep back's back step", {0.0f, -6.5f, 1, -1.0f}, DesignerCategory::Run, "Back Step", 10},
        {"a shallow back's delay", {0.0f, -5.0f, 1, -1.0f}, DesignerCategory::Run, "Delay", 4},
    };
    for (const Case& c : cases) {
        const DesignerMenuEntry* entry = EntryNamed(DesignerBuildOffenseMenus(c.player, c.category), c.entry);
        ASSERT_NE(entry, nullptr) << c.what;
        EXPECT_EQ(entry->options.size(), c.options) << c.what;
    }
    const auto line = DesignerBuildOffenseMenus({0.0f, -0.6f, 3, -1.0f}, DesignerCategory::Pass);
    EXPECT_EQ(line.size(), 1u) << "a lineman sees only the block entry";
}

TEST(DesignerPresets, DefendersBlitzAlikeAndDeepZonesSplitTheField)
{
    // The two defenders stand at different widths and depths on purpose: their blitz scripts must
    // still come out the same.
    const auto a = DesignerBuildDefenseMenus({-16.0f, 6.0f, 3, 0.0f}, DesignerCategory::ZoneDefense);
    const auto b = DesignerBuildDefenseMenus({4.0f, 4.0f, 3, 0.0f}, DesignerCategory::ZoneDefense);
    EXPECT_EQ(BytesOf(DesignerFindOption(a, "Blitz", "Blitz Middle")->script),
              (Bytes{{30, 32, 99, 255}, {130, 0, 0, 0}}));
    EXPECT_EQ(BytesOf(DesignerFindOption(a, "Blitz", "Blitz Rt")->script),
              BytesOf(DesignerFindOption(b, "Blitz", "Blitz Rt")->script));
    EXPECT_EQ(BytesOf(DesignerFindOption(a, "Man Coverage", "Man WR2")->script), (Bytes{{150, 2, 3, 1}}));
    // A category of the offense gives a defender an empty list of menus rather than a default one.
    EXPECT_TRUE(DesignerBuildDefenseMenus({0, 5, 3, 0}, DesignerCategory::Pass).empty());

    // Results stand in the order of the input, but the codes are dealt from left to right across
    // the field. For -16, 15, -5 the sorted order is -16, -5, 15, which takes 2, 3, 4, so the
    // answer reads 2, 4, 3. With five defenders the four leftmost take 5 to 8 and the last, at 15,
    // takes 5 again. A lone defender gets 3 wherever the pair would have used 0 and 1.
    EXPECT_EQ(DeepZoneDepths({4.0f}), (std::vector<uint8_t>{3}));
    EXPECT_EQ(DeepZoneDepths({5.0f, -5.0f}), (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(DeepZoneDepths({-16.0f, 15.0f, -5.0f}), (std::vector<uint8_t>{2, 4, 3}));
    EXPECT_EQ(DeepZoneDepths({-6, -16, 15, 6, 0}), (std::vector<uint8_t>{6, 5, 5, 8, 7}));
}

TEST(PlayClasses, CodesFallIntoTheirClassesAndFilters)
{
    EXPECT_TRUE(PlayTypeIsOffense(38));
    EXPECT_FALSE(PlayTypeIsPassCode(38)) << "a spike carries no receiver list";
    EXPECT_FALSE(PlayTypeIsRunClassCode(38));
    EXPECT_TRUE(PlayClassMatchesKind({1}, 38)) << "but the screen lists it with the passes";
    EXPECT_TRUE(PlayTypeIsRunClassCode(16));
    // The formation code is 1 here and in the next check, so only the play type, 16 against 15,
    // decides the outcome.
    EXPECT_FALSE(PlayFilterByKind(0, 1, 16)) << "filter kind 0 leaves out play type 16";
    EXPECT_TRUE(PlayFilterByKind(0, 1, 15));
    EXPECT_TRUE(PlayFilterByKind(6, 12, 2)) << "kind 6 reads the formation code against the special lists";
    EXPECT_FALSE(PlayFilterByKind(9, 1, 1));
    // Holes are mirrored in pairs of an even number and the odd one above it: 2 with 3, and 4 with
    // 5.
    EXPECT_EQ(MirrorRunHole(3), 2);
    EXPECT_EQ(MirrorRunHole(4), 5);
}

TEST(PlaySelection, SecondsLeftAddTheQuartersStillToComeAndSpecialSetsSwitchByTheirRules)
{
    // The arguments are the quarter, the quarter's length and the seconds left in it. In the
    // second quarter the half has just those 300 seconds, and the game adds two more quarters: 300
    // + 2 x 900 = 2100. In the first, the half is 100 + 900 and the game 100 + 3 x 900.
    const SecondsLeft second = SituationSecondsLeft(2, 900, 300);
    EXPECT_EQ(second.half, 300);
    EXPECT_EQ(second.game, 2100);
    const SecondsLeft first = SituationSecondsLeft(1, 900, 100);
    EXPECT_EQ(first.half, 1000);
    EXPECT_EQ(first.game, 2800);
    EXPECT_EQ(SituationSecondsLeft(3, 900, 10).game, 910);

    // The answer depends on both sets: 66 is accepted together with 5 but refused together with
    // 12.
    EXPECT_TRUE(SpecialSetSwitchAllowed(5, 12));
    EXPECT_TRUE(SpecialSetSwitchAllowed(5, 66));
    EXPECT_FALSE(SpecialSetSwitchAllowed(12, 66));
    EXPECT_FALSE(SpecialSetSwitchAllowed(5, 1)) << "an ordinary set is refused";
}

// Builds a set in which row 0 gives every position the variant "Norm", with x equal to the
// position and orders counting from 1, while row 1 gives only position 3 a "Wide" spot at x = 20.
// The x value therefore tells which entry a player stands in.
FormationRecord TwoVariantSet()
{
    FormationRecord set;
    set.variantCount = 2;
    set.variants[0] = {10, 1, {'N', 'o', 'r', 'm'}};
    set.variants[1] = {11, 0, {'W', 'i', 'd', 'e'}};
    for (uint8_t p = 0; p < kFormationPositions; ++p) {
        set.grid[0][p].variantId = 10;
        set.grid[0][p].x = static_cast<float>(p);
        set.grid[0][p].order = static_cast<uint8_t>(p + 1);
    }
    set.grid[1][3].variantId = 11;
    set.grid[1][3].x = 20.0f;
    return set;
}

TEST(LineUp, AudibleNamesPromoteAVariantAndReceiversFollowTheirOrder)
{
    FormationRecord set = TwoVariantSet();
    // The audible names are held between calls, so they are reset first; otherwise the list would
    // depend on whatever ran before this test.
    ResetAudibleNames();
    const VariantNameList normal = ActiveVariantNames();
    EXPECT_EQ(normal.count, 1) << "all four names Norm leave only Norm";
    EXPECT_FALSE(PlanPromoteToFirst(set, 3, normal).swapped);
    EXPECT_FLOAT_EQ(set.grid[0][3].x, 3.0f);

    VariantNameList wide;
    std::memcpy(wide.names[0].data(), "wide", 4);
    wide.count = 1;
    // The promotion changes the set itself: position 3's row 0 entry now holds x = 20, and the
    // checks further down start from that state.
    const PromotedEntry promoted = PlanPromoteToFirst(set, 3, wide);
    EXPECT_TRUE(promoted.swapped) << "names compare without regard to case";
    EXPECT_FLOAT_EQ(promoted.entry->x, 20.0f);
    EXPECT_FALSE(PlanPromoteToFirst(set, 4, wide).swapped) << "a player without the variant keeps his entry";

    // Standing in his variant, he keeps it while it is the first name he has a spot for, though a name he has no
    // spot for is listed after it, and goes home to his base entry when only "Norm" is left.
    VariantNameList wideThenOther;
    std::memcpy(wideThenOther.names[0].data(), "Wide", 4);
    std::memcpy(wideThenOther.names[1].data(), "LB_L", 4);
    std::memcpy(wideThenOther.names[2].data(), "Norm", 4);
    wideThenOther.count = 3;
    EXPECT_FALSE(PlanPromoteToFirst(set, 3, wideThenOther).swapped);
    EXPECT_FLOAT_EQ(set.grid[0][3].x, 20.0f);
    // The earlier swap left his "Norm" entry outside row 0, so going home is a second swap, which
    // brings x back from 20 to 3.
    EXPECT_TRUE(PlanPromoteToFirst(set, 3, normal).swapped);
    EXPECT_FLOAT_EQ(set.grid[0][3].x, 3.0f);

    EXPECT_EQ(PreviousReceiverInOrder(set, 0), 10) << "order 1's previous is order 11";
    EXPECT_EQ(NextReceiverInOrder(set, 10), 0) << "12 wraps to 1";
}

TEST(PlayerRatings, JumpingRescalesAndJerseysReadAsPrinted)
{
    EXPECT_EQ(JumpingGameValue(84), 85);
    EXPECT_EQ(JumpingGameValue(255), 255);
    EXPECT_EQ(RatingFromDatabase(100), 255);
    // The database scale of 0 to 100 is stretched to 255 and truncated: 50 x 255 / 100 = 127.5
    // gives 127.
    EXPECT_EQ(RatingFromDatabase(50), 127);

    FieldPlayer player;
    // Both names are cleared before each copy because the copies bring no terminator. Without the
    // clearing, "Ardle" written over "McArdle" would keep the old tail.
    const auto name = [&](const char* first, const char* last, uint8_t length) {
        player.firstName = {};
        player.lastName = {};
        std::memcpy(player.firstName.data(), first, std::strlen(first));
        std::memcpy(player.lastName.data(), last, std::strlen(last));
        player.jerseyNameLength = length;
        return JerseyName(player);
    };
    EXPECT_EQ(name("Jon", "McArdle", 0), "McARDLE");
    EXPECT_EQ(name("Jon", "Ardle", 1), "J.");
    EXPECT_EQ(name("Jon", "Mcmc", 0), "McMC") << "only the leading MC";
    EXPECT_EQ(name("Ben", "Dalton", 3), "BE DALTON");

    Ratings ratings{};
    EXPECT_EQ(RatingSetByCode(core::FourCc{0x50535044}, ratings, 200), 2) << "PSPD is index 2";
    EXPECT_EQ(ratings[2], 200);
    // This code spells XXXX, which has no rating: setting it to 1 returns 34, and reading it back
    // gives 0 instead of the 1.
    EXPECT_EQ(RatingSetByCode(core::FourCc{0x58585858}, ratings, 1), 34);
    EXPECT_EQ(RatingGetByCode(core::FourCc{0x58585858}, ratings), 0);
}

}  // namespace
}  // namespace match
