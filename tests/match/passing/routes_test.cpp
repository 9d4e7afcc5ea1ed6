// Route legs: a receiver misjudges a leg's length only as his route running allows, a leg never runs past the
// deepest point of the field or the sideline margin, and a cut on a play run the other way turns to the other side.
#include "match/steps/receiving/routes.h"

#include "content/anim/templates/catch_clips.h"

#include "match/assign/commands/command_tables.h"
#include "match/assign/presnap/moves.h"
#include "match/engine/passing/pass_zones.h"
#include "match/flow/state/scrimmage.h"
#include "match/steps/line/pass_rush.h"

#include "core/math/angle.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/commands/assign_script.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace match {
namespace {

const AssignTable& kTable = AgreeingAssignTable();

class Routes : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        receiver_ = PlayerRecordAt(0, 3);
        receiver_->playingPosition = static_cast<uint8_t>(PositionCode::WR);
    }
    void TearDown() override
    {
        ForgetPlayers();
        AssignTablesDestroy();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    /// Starts a leg straight downfield of the distance byte from the point; answers the leg's length.
    float StartLeg(core::Vec2T from, uint8_t distanceByte, uint8_t direction = 32)
    {
        receiver_->script = {};
        receiver_->script[0].bytes = {19, distanceByte, direction, 255};
        receiver_->position = {from.x, from.y, 0};
        AssignEntity entity{receiver_->script.data(), receiver_->team, receiver_->index, receiver_};
        RouteLegStart(entity);
        return receiver_->work.routeLeg.leg.distance;
    }

    FieldPlayer* receiver_ = nullptr;
};

TEST_F(Routes, AReceiverMisjudgesALegOnlyAsHisRouteRunningAllows)
{
    receiver_->ratings[static_cast<size_t>(Rating::RouteRunning)] = 255;
    for (int run = 0; run < 50; ++run)
        ASSERT_NEAR(StartLeg({5.0f, -1.0f}, 10 << 3), 10.0f, 1e-4f) << "never misjudged at 255";

    receiver_->ratings[static_cast<size_t>(Rating::RouteRunning)] = 0;
    // At the floor of 40 against a draw below 97 the length is at worst scaled by 40 / 97 x 0.69 + 0.25.
    const float worst = 40.0f / 97.0f * 0.69f + 0.25f;
    int misjudged = 0;
    for (int run = 0; run < 50; ++run) {
        const float distance = StartLeg({5.0f, -1.0f}, 10 << 3);
        EXPECT_GE(distance, 10.0f * worst - 1e-3f);
        EXPECT_LE(distance, 10.0f * (2.0f - worst) + 1e-3f);
        misjudged += std::fabs(distance - 10.0f) > 1e-3f ? 1 : 0;
    }
    EXPECT_GT(misjudged, 25) << "most draws beat a rating at the floor";
}

TEST_F(Routes, ALegPastTheDeepestPointOrTheSidelineMarginIsCutShortAndReAimed)
{
    receiver_->ratings[static_cast<size_t>(Rating::RouteRunning)] = 255;
    struct Case {
        core::Vec2T from;
        uint8_t direction;
        core::Vec2T target;
    };
    const Case cases[] = {
        {{5.0f, 50.0f}, 32, {5.0f, 57.0f}},        // downfield, cut at 57
        {{20.0f, 10.0f}, 0, {23.666666f, 10.0f}},  // toward the right sideline
        {{-20.0f, 10.0f}, 64, {-23.666666f, 10.0f}},
    };
    for (const Case& c : cases) {
        const float distance = StartLeg(c.from, 15 << 3, c.direction);
        const auto& leg = receiver_->work.routeLeg.leg;
        EXPECT_NEAR(leg.target[0], c.target.x, 1e-3f);
        EXPECT_NEAR(leg.target[1], c.target.y, 1e-3f);
        EXPECT_NEAR(distance, std::hypot(c.target.x - c.from.x, c.target.y - c.from.y), 1e-3f);
    }
}

TEST_F(Routes, ACutOnAPlayRunTheOtherWayTurnsToTheOtherSide)
{
    struct Case {
        uint8_t side;
        uint8_t mirrored;
    };
    const Case cases[] = {{1, 2}, {2, 1}, {0, 1}};
    for (const Case& c : cases) {
        AssignmentCommand cut{{20, c.side, 2, 0}};
        RouteCutPrepare(cut);
        EXPECT_EQ(cut.bytes[1], c.mirrored) << +c.side;
        EXPECT_EQ(cut.bytes[2], 2) << "the kind stays";
    }
}

TEST_F(Routes, AnInterruptedLegResumesTowardTheSamePoint)
{
    for (const uint8_t direction : {uint8_t{32}, uint8_t{16}, uint8_t{64}}) {
        receiver_->script = {};
        receiver_->script[0].bytes = {3, 10 << 3, direction, 255};
        receiver_->position = {0.0f, 0.0f, 0};
        AssignEntity entity{receiver_->script.data(), receiver_->team, receiver_->index, receiver_};
        MoveByStart(entity);
        const auto target = receiver_->work.moveBy.target;
        // Part of the way along, the leg is put aside.
        receiver_->position = {target[0] * 0.4f, target[1] * 0.4f, 0};
        EXPECT_EQ(MoveLegInterrupt(entity), 1);
        EXPECT_EQ(receiver_->script[0].bytes[1], 6 << 3) << "six yards left";
        EXPECT_EQ(receiver_->script[0].bytes[2], direction);
        MoveByStart(entity);
        EXPECT_NEAR(receiver_->work.moveBy.target[0], target[0], 0.02f) << +direction;
        EXPECT_NEAR(receiver_->work.moveBy.target[1], target[1], 0.02f) << +direction;
    }
}

TEST_F(Routes, ALegInFlightWhenTheFieldTurnsKeepsRunningTheSameWay)
{
    // The field turns under a kick's coverage men when the kick takes the ball the other way; a leg that kept its
    // old end point would lie behind them, end at once and leave them standing while the ball is in the air. The
    // look-back leg keeps the same leg.
    AssignInstallPlayerTable(AssignKind::Player);
    receiver_->ratings[static_cast<size_t>(Rating::RouteRunning)] = 255;
    for (const uint8_t opcode : {uint8_t{19}, uint8_t{90}}) {
        SCOPED_TRACE(opcode);
        StartLeg({3.0f, -20.0f}, 30 << 3);
        receiver_->script[0].bytes[0] = opcode;
        const auto& leg = receiver_->work.routeLeg.leg;
        const auto target = leg.target;
        const int32_t direction = leg.direction;
        receiver_->position = {-receiver_->position.x, -receiver_->position.y, 0};
        AssignEntity entity{receiver_->script.data(), receiver_->team, receiver_->index, receiver_};
        (void)AssignDispatch(AssignKind::Player, receiver_->script.data(), AssignHandlerKind::Event, 1, entity);
        EXPECT_NEAR(leg.target[0], -target[0], 1e-4f);
        EXPECT_NEAR(leg.target[1], -target[1], 1e-4f);
        EXPECT_EQ(leg.direction, (direction + core::kHalfTurn) & core::kAngleMask);
        EXPECT_NEAR(receiver_->position.y - leg.target[1], 30.0f, 1e-3f) << "still thirty yards to run";
    }
}

TEST_F(Routes, TheDefenceTurnsToTheRushButACatcherFinishesHisCatchFirst)
{
    ScrimSetOffenseSide(0);
    struct Case {
        AssignmentCommand head;
        uint8_t first;
        uint8_t second;
    };
    const Case cases[] = {
        {{{28, 1, 2, 0}}, 28, 2}, {{{32, 0, 0, 0}}, 32, 2}, {{{32, 2, 0, 0}}, 2, 0}, {{{37, 3, 0, 0}}, 2, 0}};
    for (const Case& c : cases) {
        FieldPlayer& defender = *PlayerRecordAt(1, 4);
        defender.script = {};
        defender.script[0] = c.head;
        ResetDefenseScripts();
        EXPECT_EQ(defender.script[0].Opcode(), c.first) << +c.head.Opcode();
        EXPECT_EQ(defender.script[1].Opcode(), c.second) << +c.head.Opcode();
    }
}

TEST_F(Routes, TheGeneratedCutTableLoadsAndADamagedOneIsRefused)
{
    const content::ClipBook book = content::BuildMatchClips();
    const std::vector<std::byte> bytes = content::WriteRouteCuts(book);
    ASSERT_TRUE(LoadRouteCutTable(bytes));
    const RouteCutMove* right = RouteCutEntry(2, 1);
    const RouteCutMove* left = RouteCutEntry(2, 2);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(right->kind, 2);
    EXPECT_EQ(right->turn, -left->turn) << "the two sides of a cut mirror each other";
    EXPECT_NEAR(right->endOffset.y, -left->endOffset.y, 1e-4f);
    std::vector<std::byte> damaged = bytes;
    damaged[2] = std::byte{7};  // a side that is neither turn
    EXPECT_FALSE(LoadRouteCutTable(damaged));
    EXPECT_EQ(RouteCutEntry(2, 1), nullptr) << "a refused table leaves none";
    EXPECT_FALSE(LoadRouteCutTable(std::span(bytes).first(5)));
}

TEST_F(Routes, AFlippedRouteRunsTheMirrorOfItsPathWithTheSameSeed)
{
    // Three receivers run their routes as the book stores them, once as drawn and once flipped, each time from the
    // same seed: a flipped play's commands are mirrored as they are handed out, and every path must come out as the
    // drawn one with x negated. A route runner below the top of the scale misjudges his legs, so the draws count.
    AssignInstallPlayerTable(AssignKind::Player);
    const float savedStep = MatchTimeStep();
    SetMatchTimeStep(kNormalMatchTimeStep);
    ScrimSetOffenseSide(0);
    ScrimSetBallSpot(0.0f, 0.0f);
    struct Runner {
        uint8_t index;
        float x;
        std::vector<AssignmentCommand> route;
    };
    const std::vector<Runner> runners = {
        {3, 12.0f, {{{19, 8 << 3, 32, 255}}, {{19, 6 << 3, 16, 255}}, {{19 | kAssignLastMark, 10 << 3, 40, 255}}}},
        {4, -6.0f, {{{19, 5 << 3, 32, 255}}, {{19 | kAssignLastMark, 12 << 3, 60, 200}}}},
        {5, 3.0f, {{{19, 3 << 3, 24, 255}}, {{19 | kAssignLastMark, 15 << 3, 36, 255}}}},
    };
    ASSERT_TRUE(core::AllocStateBlockSnapshot(*group_, core::MemHeapId::Main));
    const auto run = [&](bool flipped) {
        for (const Runner& r : runners) {
            FieldPlayer& player = *PlayerRecordAt(0, r.index);
            player.playingPosition = static_cast<uint8_t>(PositionCode::WR);
            player.ratings[static_cast<size_t>(Rating::RouteRunning)] = 120;
            player.ratings[static_cast<size_t>(Rating::Speed)] = 200;
            player.ratings[static_cast<size_t>(Rating::Acceleration)] = 180;
            player.ratings[static_cast<size_t>(Rating::Agility)] = 160;
            player.position = {flipped ? -r.x : r.x, -1.0f, 0.0f};
            player.previousPosition = player.position;
            player.heading = core::kQuarterTurn;
            player.movementDirection = core::kQuarterTurn;
            player.speed = 0.0f;
            player.script = {};
            AssignEntity entity{player.script.data(), player.team, player.index, &player};
            for (size_t c = 0; c < r.route.size(); ++c) {
                AssignmentCommand command = r.route[c];
                command.bytes[0] &= kAssignOpcodeMask;
                if (flipped)
                    AssignPrepareCommand(AssignKind::Player, command);
                if (c == 0)
                    AssignReplace(AssignKind::Player, player.script.data(), command, entity);
                else
                    AssignAppend(AssignKind::Player, player.script.data(), command, entity);
            }
        }
        std::vector<core::Vec3T> paths;
        for (int32_t frame = 0; frame < 150; ++frame) {
            for (const Runner& r : runners) {
                FieldPlayer& player = *PlayerRecordAt(0, r.index);
                AssignEntity entity{player.script.data(), player.team, player.index, &player};
                AssignTick(AssignKind::Player, player.script.data(), entity, false);
                MotionTickPlayer(player);
                paths.push_back(player.position);
            }
        }
        return paths;
    };
    const std::vector<core::Vec3T> drawn = run(false);
    core::RestoreStateBlockGroup(*group_);
    const std::vector<core::Vec3T> flipped = run(true);
    core::FreeStateBlockSnapshot(*group_);
    SetMatchTimeStep(savedStep);
    ASSERT_EQ(drawn.size(), flipped.size());
    float across = 0.0f;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const size_t frame = i / runners.size();
        const uint8_t index = runners[i % runners.size()].index;
        EXPECT_NEAR(flipped[i].x, -drawn[i].x, 1e-3f) << "player " << +index << ", frame " << frame;
        EXPECT_NEAR(flipped[i].y, drawn[i].y, 1e-3f) << "player " << +index << ", frame " << frame;
        across = std::max(across, std::fabs(drawn[i].x - drawn[i % runners.size()].x));
    }
    EXPECT_GT(across, 3.0f) << "the routes broke across the field, where a flip shows";
}

}  // namespace
}  // namespace match
