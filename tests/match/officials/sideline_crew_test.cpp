// The ball boys and the chain gang on their real blocks: each crew queues a command by its own priorities, a full
// script takes nothing, a fetch of the current ball ends at once, and the markers show the down.
#include "match/assign/crew/sideline_crew_commands.h"

#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/presnap/snap.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/world/ball/ball.h"
#include "pending/match_people.h"

#include "../world_fixture.h"

namespace match {
namespace {

class SidelineCrew : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        pending::FiguresReset();
        AssignTablesCreate(kAssignKindCount);
        AssignInstallBallBoyTable(AssignKind::BallBoy);
        AssignInstallChainGangTable(AssignKind::ChainGang);
        ASSERT_TRUE(RegisterChainGang());
        ASSERT_TRUE(RegisterBallBoys());
        ASSERT_TRUE(BallArrayRegister(kBallCount));
        BallModuleStart();
    }
    void TearDown() override
    {
        ForgetChainGang();
        ForgetBallBoys();
        AssignTablesDestroy();
        WorldFixture::TearDown();
    }
    static std::array<uint8_t, 4> Opcodes(const FieldEntity& person)
    {
        const AssignmentCommand* script = person.Script();
        return {script[0].Opcode(), script[1].Opcode(), script[2].Opcode(), script[3].Opcode()};
    }
};

TEST_F(SidelineCrew, EachCrewQueuesByItsOwnPriorities)
{
    // Behind a ball boy's face command (0) a gesture (2) comes before a bring (3), a fetch (4) and the stand (100);
    // a chain member takes a toss (0) before a plant (1) before a pick-up (2), all ahead of his position (100).
    FieldEntity& ballBoy = BallBoyAt(0);
    ballBoy.Script()[0] = {{1, 64, 0, 0}};
    BallBoyQueueCommand(ballBoy, {{2, 0, 0, 0}});
    BallBoyQueueCommand(ballBoy, {{3, 1, 0, 0}});
    BallBoyQueueCommand(ballBoy, {{4, 0, 0, 0}});
    BallBoyQueueCommand(ballBoy, {{5, 0, 1, 2}});
    EXPECT_EQ(Opcodes(ballBoy), (std::array<uint8_t, 4>{1, 5, 4, 3}));
    EXPECT_EQ(ballBoy.Script()[4].Opcode(), 2);

    FieldEntity& member = ChainGangAt(0);
    member.Script()[0] = {{2, 0, 0, 0}};
    ChainGangQueueCommand(member, {{5, 0, 0, 0}});
    ChainGangQueueCommand(member, {{3, 0, 0, 0}});
    ChainGangQueueCommand(member, {{4, 0, 1, 2}});
    EXPECT_EQ(Opcodes(member), (std::array<uint8_t, 4>{4, 3, 5, 2}));
}

TEST_F(SidelineCrew, AFullScriptTakesNothingAndAFetchOfTheCurrentBallEndsAtOnce)
{
    FieldEntity& ballBoy = BallBoyAt(1);
    for (uint16_t slot = 0; slot < kOtherScriptSlots; ++slot)
        ballBoy.Script()[slot] = {{2, 1, 0, 0}};
    BallBoyQueueCommand(ballBoy, {{3, 1, 0, 0}});
    for (uint16_t slot = 0; slot < kOtherScriptSlots; ++slot)
        EXPECT_EQ(ballBoy.Script()[slot].Opcode(), 2);

    ballBoy.Script()[0] = {{3, CurrentBallIndex(), 0, 0}};
    AssignEntity entity{ballBoy.Script(), ballBoy.team, ballBoy.index, &ballBoy};
    EXPECT_EQ(BallBoyFetchStart(entity), 1);
}

TEST_F(SidelineCrew, TheDownMarkersShowTheDownAndTheStakesTheirFace)
{
    struct Case {
        int32_t role;
        int32_t down;
        bool mirrored;
        uint8_t state;
    };
    const Case cases[] = {{4, 1, false, 0}, {4, 2, false, 1}, {5, 3, false, 2}, {4, 4, true, 3}, {5, 5, false, 3},
                          {0, 3, false, 0}, {0, 3, true, 1},  {1, 3, false, 1}, {3, 3, true, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ChainMarkerState(c.role, c.down, c.mirrored), c.state) << c.role << " " << c.down;
}

TEST_F(SidelineCrew, TheChainsWalkToTheNewLineToGain)
{
    RulesSetDown(1);
    ScrimSetBallSpot(0, 0);
    ScrimSetLineToGain(10);
    // The walking and the clips are stood in for: a member walks 0.05 yard a frame the way he asks, and each clip
    // he starts has ended by the next frame.
    constexpr float kStep = 0.05f;
    constexpr uint32_t kAnimEnded = 0x4;
    constexpr float kFrameTicks = 2;  // a frame at normal speed, whatever an earlier test left
    SetMatchTimeStep(kFrameTicks);
    for (int32_t frame = 0; frame < 1200; ++frame) {
        for (uint16_t i = 0; i < ChainGangCount(); ++i) {
            ChainGangRecord& member = ChainGangAt(i);
            AssignEntity entity = AssignEntityOf(member);
            AssignTick(AssignKind::ChainGang, member.Script(), entity, false);
            member.flags |= kAnimEnded;
            if (member.request.speed > 0) {
                member.position.x += kStep * core::AngleCos(member.request.direction);
                member.position.y += kStep * core::AngleSin(member.request.direction);
            }
        }
    }
    EXPECT_NEAR(ChainGangAt(0).position.y, 10.0f, 0.2f) << "the forward stake at the line to gain";
    EXPECT_NEAR(ChainGangAt(1).position.y, 0.0f, 0.2f) << "the rear stake ten yards back";
    EXPECT_NEAR(ChainGangAt(4).position.y, 0.0f, 0.2f) << "the down marker at the ball";
    EXPECT_NEAR(ChainGangAt(2).position.y, 10.0f, 0.2f) << "the other sideline's forward stake";
}

TEST_F(SidelineCrew, AStakeHolderStepsOffTowardTheNewLineOnTheSideItLiesFromHisFacing)
{
    // The forward stakes stand on either sideline facing the field; the line to gain moving upfield lies to the right
    // of the one on the +x side (first step variant 6) and to the left of the one on the -x side (variant 3).
    RulesSetDown(1);
    ScrimSetBallSpot(0, 0);
    ScrimSetLineToGain(10);
    constexpr float kStep = 0.05f;
    constexpr uint32_t kAnimEnded = 0x4;
    constexpr uint16_t kStepping = 6;
    SetMatchTimeStep(2);
    std::array<uint8_t, 3> firstStep{0xFF, 0xFF, 0xFF};
    constexpr int32_t kSettled = 1200;  // frames for every member to reach his first post
    for (int32_t frame = 0; frame < 2 * kSettled; ++frame) {
        if (frame == kSettled)
            ScrimSetLineToGain(20);
        for (uint16_t i = 0; i < ChainGangCount(); ++i) {
            ChainGangRecord& member = ChainGangAt(i);
            AssignEntity entity = AssignEntityOf(member);
            const uint16_t before = member.work.sidelineCrew.stage;
            AssignTick(AssignKind::ChainGang, member.Script(), entity, false);
            if (frame >= kSettled && i < firstStep.size() && before != kStepping &&
                member.work.sidelineCrew.stage == kStepping && firstStep[i] == 0xFF)
                firstStep[i] = member.links[0];
            member.flags |= kAnimEnded;
            if (member.request.speed > 0) {
                member.position.x += kStep * core::AngleCos(member.request.direction);
                member.position.y += kStep * core::AngleSin(member.request.direction);
            }
        }
    }
    ASSERT_GT(ChainGangAt(0).position.x, 0.0f);
    ASSERT_LT(ChainGangAt(2).position.x, 0.0f);
    EXPECT_EQ(firstStep[0], 6) << "the +x sideline's stake turns right";
    EXPECT_EQ(firstStep[2], 3) << "the -x sideline's stake turns left";
}

TEST_F(SidelineCrew, APlayerBearingDownOnTheSidelineMakesTheCrewGetOutOfHisWay)
{
    ASSERT_TRUE(GamePlayPhasesStart());
    PlayPhaseObject quiet;
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), &quiet);
    FieldEntity& member = ChainGangAt(0);
    FieldEntity& ballBoy = BallBoyAt(1);
    const auto heads = [&] {
        return std::array<uint8_t, 2>{member.Script()[0].Opcode(), ballBoy.Script()[0].Opcode()};
    };
    const auto clear = [&] {
        member.Script()[0] = {};
        ballBoy.Script()[0] = {};
    };
    FieldPlayer player;
    player.speed = 0.5f;
    struct Case {
        PlayPhase phase;
        FieldEntity* target;
        float gap;  ///< yards short of the person, along x toward him
        bool away;  ///< running the other way
        int32_t down;
        std::array<uint8_t, 2> heads;
    };
    const std::array<Case, 7> cases = {{
        {PlayPhase::DuringPlay, &member, 0.5f, false, 1, {4, 0}},           // a dodge
        {PlayPhase::PostPlay, &member, 3.0f, false, 1, {3, 0}},             // a step aside
        {PlayPhase::PostPlay, &member, 3.0f, false, kDownKickOff, {0, 0}},  // the play is over for them
        {PlayPhase::DuringPlay, &member, 0.5f, true, 1, {0, 0}},            // he runs away from him
        {PlayPhase::PrePlay, &member, 0.5f, false, 1, {0, 0}},              // no play on
        {PlayPhase::DuringPlay, &ballBoy, 0.5f, false, 1, {0, 5}},          // a ball boy's dodge
        {PlayPhase::DuringPlay, &ballBoy, 3.0f, false, 1, {0, 0}},          // a ball boy waits
    }};
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        clear();
        RulesSetDown(c.down);
        SetPlayPhase(0, c.phase);
        const float outward = c.target->position.x < 0.0f ? -1.0f : 1.0f;
        player.position = {c.target->position.x - outward * c.gap, c.target->position.y, 0.0f};
        const bool toNegativeX = (outward < 0.0f) != c.away;
        player.movementDirection = toNegativeX ? kHalfTurn : 0;
        SidelineBump(player);
        EXPECT_EQ(heads(), c.heads) << "case " << i;
    }
    // Only the nearest one ahead answers: a ball boy under his feet dodges, and the chain-gang member behind him is
    // left alone though the runner is within his reach too.
    clear();
    RulesSetDown(1);
    SetPlayPhase(0, PlayPhase::DuringPlay);
    const float outward = member.position.x < 0.0f ? -1.0f : 1.0f;
    player.position = {member.position.x - outward * 3.0f, member.position.y, 0.0f};
    player.movementDirection = outward < 0.0f ? kHalfTurn : 0;
    const core::Vec3T ballBoyWas = ballBoy.position;
    ballBoy.position = {member.position.x - outward * 2.5f, member.position.y, 0.0f};
    SidelineBump(player);
    EXPECT_EQ(heads(), (std::array<uint8_t, 2>{0, 5}));
    ballBoy.position = ballBoyWas;
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), nullptr);
    GamePlayPhasesStop();
}

}  // namespace
}  // namespace match
