// The knocked-off helmet on the real props and players: it leaves the head with the hitter's motion, falls and
// bounces to rest at its resting height without spinning, a second knock while it is off does nothing, putting it
// back frees the prop, and each body part it may meet has its bounce.
#include "match/engine/players/helmet.h"

#include "match/people/entity_ik.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/props.h"
#include "pending/match_people.h"

#include "../world_fixture.h"

namespace match {
namespace {

class Helmet : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        pending::FiguresReset();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(PropBlockCreate());
        PropStart();
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t index = 0; index < kPlayersPerSide; ++index)
                PlayerRecordAt(side, index)->position = {-25.0f + 2.5f * index, side == 0 ? -40.0f : 40.0f, 0};
        carrier_ = PlayerRecordAt(0, 0);
        hitter_ = PlayerRecordAt(1, 0);
        carrier_->position = {0, 0, 0};
        hitter_->position = {0, -1, 0};
        hitter_->speed = 0.1f;
        hitter_->movementDirection = core::kQuarterTurn;
    }
    void TearDown() override
    {
        PropStop();
        ForgetPlayers();
        WorldFixture::TearDown();
    }
    FieldPlayer* carrier_ = nullptr;
    FieldPlayer* hitter_ = nullptr;
};

TEST_F(Helmet, AKnockedHelmetFliesWithTheHitFallsAndComesToRestStill)
{
    ASSERT_TRUE(HelmetMayComeOff(*carrier_));
    KnockHelmetOff(*carrier_, *hitter_);
    PropRecord& prop = *HelmetProp();
    EXPECT_TRUE(HelmetIsOff());
    EXPECT_EQ(HelmetOwnerSide(), 0);
    EXPECT_EQ(prop.mode, static_cast<int32_t>(PropMode::InFlight));
    EXPECT_GT(prop.velocity.y, 0.05f) << "it goes the way the hitter ran";
    EXPECT_GT(prop.velocity.z, 0.1f);
    EXPECT_FALSE(HelmetMayComeOff(*hitter_)) << "one helmet a match is off at a time";

    int32_t frames = 0;
    while (prop.mode == static_cast<int32_t>(PropMode::InFlight) && frames < 2000) {
        PropsUpdate();
        ++frames;
    }
    ASSERT_EQ(prop.mode, static_cast<int32_t>(PropMode::Placed)) << "after " << frames << " frames";
    EXPECT_LE(prop.position.z, 0.15f + 1e-4f);
    EXPECT_FLOAT_EQ(prop.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(prop.spin.w, 1.0f);
    EXPECT_GT(prop.position.y, 0.0f);

    // A second knock while it is off does nothing; putting it back frees the prop.
    const core::Vec3T rested = prop.position;
    KnockHelmetOff(*carrier_, *hitter_);
    EXPECT_FLOAT_EQ(prop.position.y, rested.y);
    RestoreHelmet();
    EXPECT_FALSE(HelmetIsOff());
    EXPECT_EQ(prop.mode, static_cast<int32_t>(PropMode::Free));
}

TEST_F(Helmet, AHelmetComingDownOnTheManWhoLostItBouncesOffHisBody)
{
    KnockHelmetOff(*carrier_, *hitter_);
    PropRecord& prop = *HelmetProp();
    prop.position = {10, 10, 5};  // high and clear of everyone while the first ticks pass without bodies
    for (int32_t frame = 0; frame < 12; ++frame)
        PropsUpdate();
    BodyCapsules capsules{};
    PlayerBodyCapsules(*carrier_, capsules);
    const BodyCapsule& chest = capsules[0];  // before the snap he stands as one upright capsule
    ASSERT_GT(chest.radius, 0.0f);
    // Just beside the part's axis, falling straight down: only the body can send it sideways.
    const core::Vec3T mid{(chest.a.x + chest.b.x) / 2 + 0.05f, (chest.a.y + chest.b.y) / 2,
                          (chest.a.z + chest.b.z) / 2};
    prop.position = mid;
    prop.prevPosition = mid;
    prop.velocity = {0, 0, -0.05f};
    prop.mode = static_cast<int32_t>(PropMode::InFlight);
    PropsUpdate();
    EXPECT_FLOAT_EQ(prop.velocity.x, 0.05f) << "pushed out along the part's normal, at the sideways limit";
}

TEST(HelmetStripes, EachPatternPlacesItsTwoStripeLayersAndAOneDigitNumberMovesThePattern)
{
    struct Case {
        int32_t pattern;
        HelmetStripeMode mode;
        int32_t number;
        std::array<HelmetStripeLayer, 2> layers;
        int32_t option;
    };
    const Case cases[] = {
        {0, HelmetStripeMode::Pattern, 5, {{{4608, 0}, {4608, 0}}}, 0},  // no stripes: no move for the digit
        {1, HelmetStripeMode::Pattern, 5, {{{6144, 0}, {6144, 0}}}, 7},
        {2, HelmetStripeMode::Pattern, 10, {{{6144, 0}, {6144, 0}}}, 2},
        {3, HelmetStripeMode::Pattern, 88, {{{4608, -1024}, {4608, 1024}}}, 3},
        {4, HelmetStripeMode::Pattern, 88, {{{4608, -256}, {4608, -1024}}}, 4},
        {5, HelmetStripeMode::Pattern, 9, {{{4608, 3072}, {4608, -4095}}}, 11},
        {6, HelmetStripeMode::Pattern, 40, {{{4608, 1024}, {4608, -1024}}}, 6},
        {7, HelmetStripeMode::Pattern, 40, {{{6144, 0}, {6144, 0}}}, 7},
        {5, HelmetStripeMode::PlainSecond, 40, {{{4608, 3072}, {4608, 0}}}, 5},
        {7, HelmetStripeMode::PlainSecond, 40, {{{6144, 0}, {4608, 0}}}, 7},
    };
    for (const Case& c : cases) {
        const HelmetStripes stripes = SetHelmetStripes(c.pattern, c.mode, c.number);
        for (size_t layer = 0; layer < stripes.layers.size(); ++layer) {
            EXPECT_EQ(stripes.layers[layer].scale, c.layers[layer].scale) << c.pattern << " layer " << layer;
            EXPECT_EQ(stripes.layers[layer].offset, c.layers[layer].offset) << c.pattern << " layer " << layer;
        }
        EXPECT_EQ(stripes.patternOption, c.option) << c.pattern << " number " << c.number;
    }
}

TEST_F(Helmet, EachBodyPartHasItsBounceAndItsBlend)
{
    struct Case {
        uint8_t part;
        float restitution;
        float blend;
    };
    const Case cases[] = {{0, 0.12f, 0.2f}, {2, 0.05f, 0.5f},  {5, 0.09f, 0.25f}, {6, 0.08f, 0.35f},
                          {9, 0.05f, 0.5f}, {3, 0.08f, 0.25f}, {8, 0.08f, 0.35f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(BodyPartRestitution(c.part), c.restitution) << +c.part;
        EXPECT_FLOAT_EQ(HelmetPartBlend(c.part), c.blend) << +c.part;
    }
}

}  // namespace
}  // namespace match
