// The feet and alignment tests of the line-up and step animations. Without a posed figure both ankles stand level,
// so a player's lead foot is the right one; the entries below name their feet against that.
#include "match/world/match_services.h"

#include "../world_fixture.h"
#include "anim/clip_data.h"
#include "core/math/angle.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"

namespace match {
namespace {

constexpr float kUnitsPerDegree = static_cast<float>(core::kFullTurn) / 360.0f;
int32_t Degrees(float degrees)
{
    return static_cast<int32_t>(degrees * kUnitsPerDegree) & core::kAngleMask;
}

constexpr uint8_t kAny = anim::kClipAnyAttribute;

anim::ClipData Entry(uint8_t type, uint8_t settleFoot, uint8_t stepFoot, float turnDegrees)
{
    anim::ClipData data;
    data.attributes = {type, settleFoot, stepFoot, kAny};
    data.ownTurn = Degrees(turnDegrees);
    return data;
}

class StepSupport : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        player_.kind = EntityKind::Player;
        player_.position = {10, 5, 0};
        player_.heading = 0;  // facing +x
        ScrimSetBallSpot(10, 0);
    }
    FieldPlayer player_{};
};

TEST_F(StepSupport, WithoutAPoseTheLeadFootIsTheRight)
{
    EXPECT_EQ(LeadFootOf(player_), kRightFoot);
}

TEST_F(StepSupport, AnEntryFitsByTheSidesOfTheStepAndItsTurnAndByItsFoot)
{
    struct Case {
        float directionDegrees;
        float entryTurnDegrees;
        uint8_t foot;
        bool settleList;
        bool applies;
        bool mirrored;
    };
    constexpr Case kCases[] = {
        {0, 0, kAny, false, true, false},            // straight on, either foot
        {0, 0, kRightFoot, false, true, false},      // straight on off his own foot
        {0, 0, kLeftFoot, false, true, true},        // straight on off the other foot: played mirrored
        {90, 90, kRightFoot, false, true, false},    // a step to the left with a left turn
        {90, 90, kLeftFoot, false, false, false},    // the same side off the wrong foot
        {90, -90, kLeftFoot, false, true, true},     // the turn the other way, mirrored, off the other foot
        {90, -90, kRightFoot, false, false, false},  //
        {90, 0, kAny, false, false, false},          // a side step with a straight entry
        {30, 20, kLeftFoot, false, true, true},      // both on their bands' edges count as straight
        {-90, -90, kRightFoot, false, true, false},  // to the right
        {0, 0, kLeftFoot, true, true, false},        // the settle list reads the first foot field (right below)
    };
    for (const Case& c : kCases) {
        // The settle list's foot field holds the case's foot only in the first; the other field the opposite.
        const uint8_t other = c.foot == kLeftFoot ? kRightFoot : kLeftFoot;
        const anim::ClipData data = c.settleList ? Entry(kAny, kRightFoot, c.foot, c.entryTurnDegrees)
                                                 : Entry(kAny, other, c.foot, c.entryTurnDegrees);
        bool mirrored = false;
        const bool applies = StepEntryApplies(Degrees(c.directionDegrees), player_, data, c.settleList, mirrored);
        EXPECT_EQ(applies, c.applies) << c.directionDegrees << " " << c.entryTurnDegrees << " " << int{c.foot};
        if (applies) {
            EXPECT_EQ(mirrored, c.mirrored) << c.directionDegrees << " " << c.entryTurnDegrees;
        }
    }
}

TEST_F(StepSupport, AnEntrysTypeServesItsRolesAndTheLineMirrorsRightOfTheBall)
{
    struct Case {
        uint8_t type;
        uint8_t role;
        float y;  // the ball is at y = 0 and the player faces +x, so a negative y is to his right
        uint8_t foot;
        bool applies;
        bool mirrored;
    };
    constexpr Case kCases[] = {
        {11, 0, 5, kAny, true, false},         // the quarterback's own entries
        {11, 1, 5, kAny, false, false},        // not a back's
        {4, 5, -2, kLeftFoot, true, true},     // a guard right of the ball plays it mirrored, so off his right foot
        {4, 5, 2, kLeftFoot, false, false},    // left of the ball the entry asks for the foot he does not lead with
        {7, 11, -2, kRightFoot, false, true},  // mirrored, the entry's right foot becomes the left
        {kAny, 3, 5, kAny, true, false},       // an entry for any role
        {9, 3, 5, kAny, false, false},         // a type that serves nobody
    };
    for (const Case& c : kCases) {
        player_.playingPosition = c.role;
        player_.position.y = c.y;
        bool mirrored = false;
        EXPECT_EQ(StepTypeApplies(player_, Entry(c.type, kAny, c.foot, 0), mirrored), c.applies)
            << int{c.type} << " " << int{c.role};
        EXPECT_EQ(mirrored, c.mirrored) << int{c.type} << " " << int{c.role};
    }
}

TEST_F(StepSupport, AStepsEndIsTurnedScaledAndFitsItsTargetWithinTheRatioItMayTake)
{
    const core::Vec2T turned = StepOffset({1, 0.5f}, false, {2, 3}, core::kQuarterTurn, 2.0f);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 5.0f, 1e-5f);
    const core::Vec2T mirrored = StepOffset({1, 0.5f}, true, {2, 3}, 0, 1.0f);
    EXPECT_NEAR(mirrored.y, 2.5f, 1e-5f);

    anim::ClipData step = Entry(kAny, kAny, kAny, 0);
    step.stepX = 0.4f;
    StepFit fit;
    EXPECT_TRUE(StepTargetFits(core::kQuarterTurn, step, player_, {10.44f, 5}, 0.01f, false, fit));
    EXPECT_NEAR(fit.ratio, 1.1f, 1e-5f);
    EXPECT_EQ(fit.turn, core::kQuarterTurn);
    // A target a yard off asks more than the fastest ratio: its end, 0.48 yards on, is half a yard short.
    EXPECT_FALSE(StepTargetFits(0, step, player_, {11, 5}, 0.25f, false, fit));
    EXPECT_TRUE(StepTargetFits(0, step, player_, {11, 5}, 0.6f, false, fit));
    EXPECT_NEAR(fit.ratio, 1.2f, 1e-5f);
}

TEST_F(StepSupport, AMirroredPlaySetsThePlayerOnItsMirroredSpotFacingAndStance)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord* formation = TeamPlaybook(0);
    ASSERT_NE(formation, nullptr);
    AlignmentEntry& entry = formation->grid[0][3];
    entry = {};
    entry.x = -4.0f;
    entry.y = -1.0f;
    entry.mirroredX = 4.0f;
    entry.mirroredY = -2.0f;
    entry.facing = core::kQuarterTurn;
    entry.mirroredFacing = core::kQuarterTurn * 3;
    entry.stanceAnim = 21;
    entry.secondStanceAnim = 85;
    entry.flags = 2;
    player_.team = 0;
    player_.index = 3;
    struct Case {
        uint8_t mirror;
        float dx;  ///< from the ball spot
        float dy;
        core::Angle facing;
        uint8_t stance;
    };
    constexpr Case kCases[] = {{0, -4.0f, -1.0f, core::kQuarterTurn, 21}, {1, 4.0f, -2.0f, core::kQuarterTurn * 3, 85}};
    for (const Case& c : kCases) {
        SideSelectionOf(0)->mirror = c.mirror;
        float spot[2] = {0, 0};
        PlayerFormationSpot(player_, spot);
        EXPECT_FLOAT_EQ(spot[0], ScrimBallSpot().x + c.dx) << int(c.mirror);
        EXPECT_FLOAT_EQ(spot[1], ScrimBallSpot().y + c.dy) << int(c.mirror);
        const FormationSetUp setUp = PlayerFormationSetUp(player_);
        EXPECT_EQ(setUp.facing, c.facing) << int(c.mirror);
        EXPECT_EQ(setUp.stance, c.stance) << int(c.mirror);
        EXPECT_EQ(setUp.flags, 2) << "the side-step bit comes with the entry";
    }
    SideSelectionOf(0)->mirror = 0;
}

}  // namespace
}  // namespace match
