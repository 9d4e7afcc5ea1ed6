// Injury types, length codes and their texts, the handicap of playing hurt, and the questions asked of INJY and IGAM.
#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/players/overall.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <utility>

namespace franchise {
namespace {

// Checks the injury rules in two layers. The model tests need no database: they pass a type and a
// length code to the Inj functions and compare texts, classes, handicaps and healing, with the
// random source replaced by a draw that the test controls. The query tests put rows into INJY and
// IGAM for two players of team 8 and ask about them by player or team. The length code links both
// layers, since it decides the text, the weeks out and whether the injury only lingers.
constexpr InjuryType kBruisedAnkle = 0;
constexpr InjuryType kPinchedNerve = 19;  // head, heals at once
constexpr InjuryType kStrainedAchilles = 35;
constexpr InjuryType kTurfToe = 51;
constexpr InjuryType kAclSprain = 62;
constexpr InjuryType kClassThreeAchilles = 126;
constexpr InjuryType kPartiallyTornAcl = 173;
constexpr InjuryType kCompleteAclTear = 226;
constexpr InjuryType kTornAchillesTendon = 189;

// Offset that FixedDraw adds to the low end. The fixture does not put it back, so a test that
// depends on a draw has to set it first.
int32_t gDraw = 0;
int32_t FixedDraw(int32_t low, int32_t end)
{
    // The upper end is exclusive: for 20 to 22, an offset of 0 gives 20 and an offset of 1000 is
    // held at 21. Small and huge offsets thus reach both ends of a range.
    return std::min(low + gDraw, end - 1);
}

class InjuryModelTest : public testing::Test {
protected:
    void SetUp() override { InjSetRandom(FixedDraw); }
    // Takes the fixed draw out again, so that it does not stay installed for tests outside this
    // fixture.
    void TearDown() override { InjSetRandom(nullptr); }
};

TEST_F(InjuryModelTest, StatusTextsAndWeeksOutFollowTheLengthCode)
{
    struct Case {
        int32_t length;
        std::string_view text;
        std::string_view shortText;
        int32_t weeks;
    };
    // The code is read in bands. From 10 to 19 it counts plays as code - 9, from 20 to 22 quarters
    // as code - 19. From 24 to 253 the rows fit twenty codes to a week: 253 gives (253 - 24) / 20
    // + 1 = 12. The weeks out are one more than the text says, while 254 and 255 come back
    // unchanged.
    const Case cases[] = {
        {0, "Ready to play", "", 0},
        {10, "Will return", "1P", 0},
        {19, "Will return", "10P", 0},
        {20, "1 quarter", "1Q", 0},
        {22, "3 quarters", "3Q", 0},
        {23, "Out for game", "GAME", 0},
        {24, "1 week", "1W", 2},
        {44, "2 weeks", "2W", 3},
        {253, "12 weeks", "12W", 13},
        {254, "Out for season", "BRK", 254},
        {255, "Career ending", "CAR", 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InjStatusText({kBruisedAnkle, c.length}), c.text) << c.length;
        EXPECT_EQ(InjStatusShort({kBruisedAnkle, c.length}), c.shortText) << c.length;
        EXPECT_EQ(InjWeeksOut(c.length), c.weeks) << c.length;
    }
}

TEST_F(InjuryModelTest, PlayingHurtCostsMoreTheWorseTheClass)
{
    struct Case {
        Injury injury;
        float effectiveness;
        InjuryStatus step;
        std::string_view text;
    };
    // Lengths below 10 are lingering injuries that can be played with at a cost. The cost grows
    // with the length, from 0.8 left at 5 to 0.7 at 7 for the same type, and with the type, down
    // to nothing left for the torn tendon at 9. The step changes somewhere between those two
    // values, from Probable to Questionable.
    const Case cases[] = {
        {{kStrainedAchilles, 2}, 0.9875f, InjuryStatus::Probable, "PRB"},
        {{kTornAchillesTendon, 9}, 0.0f, InjuryStatus::Doubtful, "DBT"},
        {{kClassThreeAchilles, 5}, 0.8f, InjuryStatus::Probable, "PRB"},
        {{kClassThreeAchilles, 7}, 0.7f, InjuryStatus::Questionable, "QST"},
        {{kStrainedAchilles, 30}, 1.0f, InjuryStatus::Fit, "1W"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(InjEffectiveness(c.injury).Float(), c.effectiveness, 1e-5) << c.injury.length;
        // Length 30 shows that step and text can differ: there is no lingering handicap, so the
        // step is Fit, yet the text follows the length and says one week.
        EXPECT_EQ(InjStatusStep(InjEffectiveness(c.injury)), c.step) << c.injury.length;
        EXPECT_EQ(InjStatusShort(c.injury), c.text);
    }
    EXPECT_EQ(InjStatusText({kStrainedAchilles, 2}), "Probable");
    EXPECT_EQ(InjStatusText({kTornAchillesTendon, 9}), "Doubtful");
}

TEST_F(InjuryModelTest, TypesNamesAndArticles)
{
    EXPECT_EQ(InjTypeName(kAclSprain), "ACL SPRAIN");
    // The article carries its own trailing space, so it can be put straight before the name, and
    // an empty one needs no special case.
    EXPECT_EQ(InjTypeArticle(kAclSprain), "AN ");
    EXPECT_EQ(InjTypeArticle(kTurfToe), "");
    EXPECT_EQ(InjTypeArticle(kBruisedAnkle), "A ");
    EXPECT_EQ(InjTypeBodyPartName(kPinchedNerve), "HEAD");
    EXPECT_EQ(InjTypeClass(kClassThreeAchilles), InjuryClass::Weeks);
    EXPECT_EQ(InjTypeClass(229), InjuryClass::Career);
    // One past the career-ending type 229, a number without a type gives an empty name.
    EXPECT_EQ(InjTypeName(230), "");
    // The names as the injury reports have always written them.
    constexpr std::array<std::pair<InjuryType, std::string_view>, 5> kNames{{
        {4, "STRAINED BICEP"},
        {5, "STRAINED TRICEP"},
        {27, "STRAINED QUADRICEP"},
        {182, "TORN QUADRICEP"},
        {195, "BROKEN VERTEBRAE"},
    }};
    for (const auto& [type, name] : kNames) {
        EXPECT_EQ(InjTypeName(type), name) << type;
        EXPECT_EQ(InjTypeArticle(type), "A ") << type;
    }

    // No career-ending foot injury: the nearest lighter foot injury.
    EXPECT_EQ(InjPickType(InjuryClass::Career, BodyPart::Foot), 197);
    // Whatever is drawn, the type must keep both the class and the body part asked for. FixedDraw
    // holds a draw of 5 inside the range if there are fewer types to choose from.
    for (int32_t draw : {0, 1, 5}) {
        gDraw = draw;
        const InjuryType knee = InjPickType(InjuryClass::Months, BodyPart::Knee);
        EXPECT_EQ(InjTypeClass(knee), InjuryClass::Months);
        EXPECT_EQ(InjTypeBodyPart(knee), BodyPart::Knee);
    }
}

TEST_F(InjuryModelTest, LengthsAreDrawnWithinTheirClass)
{
    // Lowest and highest code for each class, then the class as a number. The bands do not
    // overlap, which lets a code be turned back into its class. Not every code with a text is
    // drawn: the lightest class starts at 11, though 10 reads as one play, and the quarters stop
    // at 21.
    const std::array<std::array<int32_t, 3>, 7> ranges{
        {{11, 19, 0}, {20, 21, 1}, {23, 23, 2}, {24, 103, 3}, {104, 253, 4}, {254, 254, 5}, {255, 255, 6}}};
    for (const auto& [lowest, highest, severity] : ranges) {
        gDraw = 0;
        EXPECT_EQ(InjLengthForClass(static_cast<InjuryClass>(severity)), lowest);
        // More than the widest band, 104 to 253, so the draw is held at the top of each one.
        gDraw = 1000;
        EXPECT_EQ(InjLengthForClass(static_cast<InjuryClass>(severity)), highest);
        // Each end of the class's range reads back as that class.
        EXPECT_EQ(InjClassOfLength(lowest), static_cast<InjuryClass>(severity)) << lowest;
        EXPECT_EQ(InjClassOfLength(highest), static_cast<InjuryClass>(severity)) << highest;
    }
    // The loop left the offset at 1000, so it must go back to 0 to reach the low end of the
    // lingering range.
    gDraw = 0;
    EXPECT_EQ(InjLingerStart(kStrainedAchilles), 2);
    // A type that does not linger starts at 0 whatever the draw.
    EXPECT_EQ(InjLingerStart(kBruisedAnkle), 0);
    gDraw = 1000;
    EXPECT_EQ(InjLingerStart(kStrainedAchilles), 9);
}

TEST_F(InjuryModelTest, ALingeringInjuryHealsFasterInATougherPlayer)
{
    // A player at 0 heals one step, from 9 to 8, and one at 99 heals two, from 9 to 7. Two steps
    // from 3 would leave 1, but the answer is 0, so the injury is over by then.
    EXPECT_EQ(InjLingerHeal({kStrainedAchilles, 3}, 99), 0);
    EXPECT_EQ(InjLingerHeal({kStrainedAchilles, 9}, 0), 8);
    EXPECT_EQ(InjLingerHeal({kStrainedAchilles, 9}, 99), 7);
    EXPECT_EQ(InjLingerHeal({kBruisedAnkle, 9}, 0), 0);
}

TEST_F(InjuryModelTest, AnInjuryLowersOnlyTheRatingsOfItsBodyPart)
{
    Ratings ratings;
    ratings.fill(80);
    const core::Real24 factor = InjApplyToRatings(99, {kPinchedNerve, 10}, ratings);
    EXPECT_NEAR(factor.Float(), 0.95f, 1e-6);
    EXPECT_LT(ratings[Attribute::Awareness], 80);
    // The factor gives 80 * 0.95 = 76; the bounds leave room for rounding while still demanding a
    // loss.
    EXPECT_GE(ratings[Attribute::Awareness], 75);
    for (size_t i = 0; i < kRatingAttributeCount; ++i) {
        if (static_cast<Attribute>(i) != Attribute::Awareness) {
            EXPECT_EQ(ratings[i], 80) << i;
        }
    }

    // The ratings are changed in place, so they are filled again before each call. Otherwise the
    // handicaps would pile up, and a speed of 20 would be halved to 10.
    ratings.fill(80);
    EXPECT_NEAR(InjApplyToRatings(0, {kCompleteAclTear, 255}, ratings).Float(), 0.25f, 1e-6);
    // 80 * 0.25 = 20 for a knee injury, while throwing power, which the knee does not touch, stays
    // at 80.
    EXPECT_EQ(ratings[Attribute::Speed], 20);
    EXPECT_EQ(ratings[Attribute::ThrowPower], 80);
    ratings.fill(80);
    EXPECT_NEAR(InjApplyToRatings(0, {kCompleteAclTear, 23}, ratings).Float(), 0.5f, 1e-6);

    // A light injury that was made worse keeps its type; its handicap stops at nothing left, never below.
    ratings.fill(80);
    EXPECT_EQ(InjApplyToRatings(0, {kAclSprain, 200}, ratings), 0.0f);
    EXPECT_EQ(ratings[Attribute::Speed], 0);
}

// Starts with INJY empty and two different players of team 8, so what a query answers comes from
// the rows that the test adds.
class InjuryQueriesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("delete from INJY"_q), DbResult::Ok);
        DbScan players("select PGID into ? from PLAY where TGID = 8"_q, &player);
        ASSERT_TRUE(players.Next());
        // The scan writes each id into the same member, so the first one is kept aside before the
        // second Next overwrites it.
        PlayerId next = player;
        ASSERT_TRUE(players.Next());
        other = player;
        player = next;
    }
    // The team is fixed at 8 to match the players that SetUp picks. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void Injure(PlayerId who, Injury injury) const
    {
        ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = 8, INJL = ?, INJT = ?, INIR = 0"_q, who, injury.length,
                         injury.type),
                  DbResult::Ok);
    }

    PlayerId player = kNoPlayer;
    PlayerId other = kNoPlayer;
};

TEST_F(InjuryQueriesTest, AHealthyPlayerAnswersAsHealthy)
{
    // Starts out filled, so the lookup has to clear it to report a healthy player.
    std::optional<Injury> injury{Injury{}};
    ASSERT_EQ(InjLookup(player, injury), DbResult::Ok);
    EXPECT_FALSE(injury);
    EXPECT_FALSE(InjIsInjured(player));
    EXPECT_EQ(InjWeeksOutOf(player), 0);
    EXPECT_EQ(InjEffectivenessOf(player), 1.0f);
    // Playing hurt is asked only of someone who is injured, so a healthy player gets false here
    // and true for returning.
    EXPECT_FALSE(InjMayPlayHurt(player));
    EXPECT_TRUE(InjMayReturnThisGame(player));
    int32_t count = -1;
    ASSERT_EQ(InjCountForTeam(8, count), DbResult::Ok);
    EXPECT_EQ(count, 0);
}

TEST_F(InjuryQueriesTest, TheTeamsInjuredAreListedWithTheirWeeksOut)
{
    Injure(player, {kAclSprain, 44});
    Injure(other, {kStrainedAchilles, 2});
    EXPECT_TRUE(InjIsInjured(player));
    EXPECT_EQ(InjWeeksOutOf(player), 3);
    EXPECT_FALSE(InjIsLingering(player));
    EXPECT_TRUE(InjIsLingering(other));
    EXPECT_TRUE(InjMayPlayHurt(other));
    EXPECT_EQ(InjStatusStepOf(other), InjuryStatus::Probable);
    std::vector<InjuredPlayer> injured;
    ASSERT_EQ(InjListForTeam(8, injured), DbResult::Ok);
    ASSERT_EQ(injured.size(), 2u);
    int32_t count = 0;
    ASSERT_EQ(InjCountForTeam(8, count), DbResult::Ok);
    // A lingering injury counts like a full one, although that player may take the field.
    EXPECT_EQ(count, 2);
    ASSERT_EQ(InjCountForTeam(9, count), DbResult::Ok);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(InjClearAll(), DbResult::Ok);
    EXPECT_FALSE(InjIsInjured(player));
}

TEST_F(InjuryQueriesTest, ApplyingInjuriesToATableLowersRatingsAndRecomputesTheOverall)
{
    // The schemes and weights are loaded for the overall rating, which is worked out here once
    // more to compare with the stored one.
    ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
    ASSERT_EQ(OverallWeightsLoad(), DbResult::Ok);
    Ratings before;
    // Read before the injuries are applied, because the call overwrites the ratings in PLAY.
    ASSERT_EQ(RatingsRead("PLAY"_cc, player, before), DbResult::Ok);
    const int32_t resistance = DbValueOr(0, "select PINJ from PLAY where PGID = ?"_q, player);
    const auto position = static_cast<Position>(DbValueOr(0, "select PPOS from PLAY where PGID = ?"_q, player));
    Injure(player, {kPartiallyTornAcl, 200});
    ASSERT_EQ(InjApplyToTable("INJY"_cc, "PLAY"_cc), DbResult::Ok);

    Ratings after;
    ASSERT_EQ(RatingsRead("PLAY"_cc, player, after), DbResult::Ok);
    EXPECT_LT(after[Attribute::Speed], before[Attribute::Speed]);
    EXPECT_EQ(after[Attribute::ThrowPower], before[Attribute::ThrowPower]);
    EXPECT_LE(DbValueOr(0, "select PINJ from PLAY where PGID = ?"_q, player), resistance);
    // The stored overall must follow from the lowered ratings, so it is recomputed from the values
    // read afterwards.
    EXPECT_EQ(DbValueOr(0, "select POVR from PLAY where PGID = ?"_q, player),
              PlayerOverall(position, after, OverallRange::Clamped));
    OverallWeightsClear();
    PosSchemesReset();
}

TEST_F(InjuryQueriesTest, PurgingDropsTheRowsOfListedPlayersOnly)
{
    Injure(player, {kAclSprain, 44});
    Injure(other, {kAclSprain, 64});
    ASSERT_EQ(DbExec("delete from IGAM"_q), DbResult::Ok);
    // Differs from his INJY row in length and type, so the purge can match on the player alone.
    ASSERT_EQ(DbExec("insert into IGAM set PGID = ?, INJL = 30, INJT = 173"_q, other), DbResult::Ok);
    ASSERT_EQ(InjPurgeListed("INJY"_cc, "IGAM"_cc), DbResult::Ok);
    EXPECT_TRUE(InjIsInjured(player));
    EXPECT_FALSE(InjIsInjured(other));
    // Only the INJY row is gone. His IGAM row still answers for this game, and its length of 30
    // means a week out, which is neither a return nor a short injury.
    EXPECT_FALSE(InjMayReturnThisGame(other));
    EXPECT_FALSE(InjHasShortInGameInjury(other));
}

}  // namespace
}  // namespace franchise
