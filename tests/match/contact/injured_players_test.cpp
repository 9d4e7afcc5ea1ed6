// An injured player who plays on, on the starter franchise: a long injury leaves him a quarter of the ratings of the
// injured part of his body, a short one lowers them by his injury rating, and a head injury only his awareness.
#include "match/world/contact/injury_effects.h"

#include "franchise/personnel/injuries/injury_model.h"
#include "match/people/field_player.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using namespace tdb::literals;
using franchise::DbExec;
using tdb::DbResult;

class InjuredPlayers : public test::FranchiseTest {
protected:
    /// A franchise injury type of the body part whose class is long (or short).
    static franchise::InjuryType TypeOf(franchise::BodyPart part, bool isLong)
    {
        for (franchise::InjuryType type = 0; type < franchise::kInjuryTypeCount; ++type) {
            const auto severity = static_cast<int32_t>(franchise::InjTypeClass(type));
            if (franchise::InjTypeBodyPart(type) == part && (isLong ? severity >= 2 : severity == 0))
                return type;
        }
        ADD_FAILURE() << "no such injury type";
        return 0;
    }
    static FieldPlayer Injured(franchise::InjuryType type)
    {
        EXPECT_EQ(DbExec("delete from IGAM"_q), DbResult::Ok);
        EXPECT_EQ(DbExec("insert into IGAM set PGID = 1234, INJT = ?, INJL = 30, IIIG = 1"_q, type), DbResult::Ok);
        FieldPlayer player;
        player.kind = EntityKind::Player;
        player.playerId = 1234;
        player.ratings.fill(200);
        player.ratings[static_cast<size_t>(Rating::Injury)] = 255;
        return player;
    }
    static int16_t Of(const FieldPlayer& player, Rating rating) { return player.RatingOf(rating); }
};

TEST_F(InjuredPlayers, ALongKneeInjuryLeavesAQuarterOfTheLegsAndTheHandsAsTheyWere)
{
    FieldPlayer player = Injured(TypeOf(franchise::BodyPart::Knee, true));
    EXPECT_FLOAT_EQ(InjuryRatingsScale(player), 0.25f);
    EXPECT_EQ(Of(player, Rating::Speed), 50);
    EXPECT_EQ(Of(player, Rating::KickPower), 50);
    EXPECT_EQ(Of(player, Rating::Injury), 63);
    EXPECT_EQ(Of(player, Rating::Catching), 200);
    EXPECT_EQ(Of(player, Rating::Awareness), 200);
}

TEST_F(InjuredPlayers, AShortArmInjuryLowersTheUpperBodyByTheInjuryRating)
{
    FieldPlayer player = Injured(TypeOf(franchise::BodyPart::Arm, false));
    EXPECT_FLOAT_EQ(InjuryRatingsScale(player), 0.85f);  // 255 / 255 x 0.3 + 0.55
    EXPECT_EQ(Of(player, Rating::Catching), 170);
    EXPECT_EQ(Of(player, Rating::ThrowPower), 170);
    EXPECT_EQ(Of(player, Rating::Speed), 200);
}

TEST_F(InjuredPlayers, AHeadInjuryLowersOnlyAwarenessAndAHealthyPlayerNothing)
{
    FieldPlayer player = Injured(TypeOf(franchise::BodyPart::Head, true));
    static_cast<void>(InjuryRatingsScale(player));
    EXPECT_EQ(Of(player, Rating::Awareness), 50);
    EXPECT_EQ(Of(player, Rating::Speed), 200);
    ASSERT_EQ(DbExec("delete from IGAM"_q), DbResult::Ok);
    FieldPlayer healthy = Injured(TypeOf(franchise::BodyPart::Head, true));
    ASSERT_EQ(DbExec("delete from IGAM"_q), DbResult::Ok);
    EXPECT_FLOAT_EQ(InjuryRatingsScale(healthy), 1.0f);
    EXPECT_EQ(Of(healthy, Rating::Awareness), 200);
}

}  // namespace
}  // namespace match
