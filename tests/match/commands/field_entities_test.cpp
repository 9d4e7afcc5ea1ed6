// The on-field people's records: handles and their resolution, the entity's matrices and figure sync, the header's
// snapshot rules, and the players block's creation, look-ups, pending action and restore.
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/entity_ik.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "anim/layers.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "pending/match.h"
#include "pending/match_people.h"

#include <gtest/gtest.h>

#include <cmath>

namespace match {
namespace {

// Builds a match's memory by hand: the heap, the angle tables, a group of state blocks opened for
// registration, then the random streams and the players. The order matters, because the group
// takes its memory from the heap and the players' block is registered in the open group. TearDown
// forgets the players before it destroys the group that holds them.
class FieldEntitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 16 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::AngleMathInit(), core::ErrorCode::Ok);
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 8,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 4 << 20, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        // The 7 is the seed. A test that rebuilds the group uses it again, so that the same start
        // gives the same checksum.
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 7), nullptr);
        pending::FiguresReset();
        pending::MatchField() = {};
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    }
    void TearDown() override
    {
        ForgetPlayers();
        ScrimmageRelease();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        core::AngleMathShutdown();
        core::MemShutdown();
        pending::MatchField() = {};
    }

    // TearDown destroys whatever this points to, so a test that destroys the group itself must put
    // a new one here.
    core::StateBlockGroup* group_ = nullptr;
};

TEST_F(FieldEntitiesTest, HandlesNameThePlayersAndNothingElseWithoutTheirBlocks)
{
    EntityHandle handle = kNoEntity;
    // The kind is in the lowest byte, the side in the next and the index in the third: index 3,
    // side 1 and kind 1 give 0x00030101.
    EXPECT_EQ(MakeEntityRef(handle, EntityKind::Player, 1, 3), 0x00030101u);
    FieldEntity* entity = EntityFromHandle(handle);
    ASSERT_NE(entity, nullptr);
    // Records run side by side of eleven, so side 1's player 3 is at 1 * 11 + 3 = 14.
    EXPECT_EQ(entity, &Players()->records[14]) << "side 1's player 3 is the 15th record";
    EXPECT_EQ(entity->Handle(), handle);

    EXPECT_EQ(EntityFromHandle(EntityRef{EntityKind::Unused, 0, 0}.Handle()), nullptr);
    EXPECT_EQ(EntityFromHandle(kNoEntity), nullptr);
    EXPECT_EQ(EntityFromHandle(EntityRef{EntityKind::Referee, kRefereeTeam, 0}.Handle()), nullptr)
        << "no referees' block";
    EXPECT_EQ(EntityFromHandle(0x00000007), nullptr) << "an unknown kind";

    // Starts at a value that is no empty handle, so the comparison below shows that the call wrote
    // to it.
    EntityHandle empty = 99;
    EXPECT_EQ(EntityToHandle(nullptr, empty), kNoEntity);
    EXPECT_EQ(empty, entity->partners[0]) << "no entity compares equal to an empty partner slot";
}

TEST_F(FieldEntitiesTest, TheInverseMatrixUndoesTheWorldMatrix)
{
    FieldEntity entity;
    EntityInit(entity);
    entity.position = {3.0f, -10.0f, 0.5f};
    entity.heading = 0x2A0000;
    entity.scale = 1.25f;
    EntityUpdateMatrices(entity);
    EXPECT_FLOAT_EQ(core::Mat4Row(entity.world, 3).x, 3.0f) << "the origin goes to the position";
    EXPECT_FLOAT_EQ(core::Mat4Row(entity.world, 3).y, -10.0f);
    const core::Vec3T point = {0.4f, -1.5f, 2.0f};
    // A point taken to the world and back must come out where it was. With a scale of 1.25 this
    // fails unless the inverse undoes the scale as well as the turn and the move.
    const core::Vec3T back =
        core::Mat4TransformPoint(entity.inverseWorld, core::Mat4TransformPoint(entity.world, point));
    EXPECT_NEAR(back.x, point.x, 1e-3f);  // the sine table is good to about 1e-5
    EXPECT_NEAR(back.y, point.y, 1e-3f);
    EXPECT_NEAR(back.z, point.z, 1e-3f);
    // The local up axis (y) turns into the world's z by the quarter turn about x; the scale applies to it.
    const core::Vec3T up = core::Mat4RotateVec(entity.world, {0, 1, 0});
    EXPECT_NEAR(up.z, 1.25f, 1e-3f);
}

TEST_F(FieldEntitiesTest, AFigureOnAMirroredFieldSyncsTurnedThroughTheCentre)
{
    FieldPlayer& player = *PlayerRecordAt(0, 4);
    pending::SceneFigure* figure = pending::FigureAt(player.figure);
    ASSERT_NE(figure, nullptr);
    figure->position = {3.0f, -10.0f, 0.0f};
    figure->heading = 0;
    // The mirrored flag lives in the scrimmage block, which the fixture doesn't create but does
    // release.
    ASSERT_NE(ScrimmageInit(), nullptr);
    ScrimBlock()->live.mirrored = 1;
    EntitySyncFromFigure(player);
    // Both coordinates change sign and the heading gains half a turn: (3, -10) facing 0 becomes
    // (-3, 10) facing the other way. Changing one coordinate alone would be a reflection, which
    // swaps left and right.
    EXPECT_FLOAT_EQ(player.position.x, -3.0f);
    EXPECT_FLOAT_EQ(player.position.y, 10.0f);
    EXPECT_EQ(player.heading, kHalfTurn);

    core::Vec3T held{1, 1, 1};
    core::QuatT orientation{};
    EntityHeldItemPose(player, held, &orientation);
    // Without a posed attachment bone the item rides on its holder: at his chest, a little in front of him.
    EXPECT_NEAR(held.x, -3.3f, 1e-4f) << "the holder faces -x on the mirrored field";
    EXPECT_NEAR(held.y, 10.0f, 1e-4f);
    EXPECT_NEAR(held.z, 1.1f, 1e-4f);
}

TEST_F(FieldEntitiesTest, TheHeaderChecksumFollowsItsFieldsAndTheCopyKeepsTheIk)
{
    FieldPlayer& a = *PlayerRecordAt(0, 0);
    FieldEntity copy = a;
    copy.position.x = 40.0f;
    copy.flags = 0x7;
    // The destination comes first: the copy's changed position and flags are overwritten with
    // those of the record.
    EntityHeaderCopy(copy, a);
    EXPECT_EQ(EntityHeaderCompare(copy, a), 0u);
    EXPECT_EQ(EntityHeaderChecksum(copy, 0), EntityHeaderChecksum(a, 0));

    copy.position.y += 0.5f;
    EXPECT_NE(EntityHeaderCompare(copy, a), 0u);
    EXPECT_NE(EntityHeaderChecksum(copy, 0), EntityHeaderChecksum(a, 0));
    // This player starts at y 11, and 11 + 0.5 - 0.5 is exact in a float. The copy therefore
    // matches the record again, and the next difference comes from the link alone.
    copy.position.y -= 0.5f;
    copy.links[2] = 7;
    EXPECT_NE(EntityHeaderChecksum(copy, 0), EntityHeaderChecksum(a, 0)) << "the current animation counts";

    copy.ikRequests[0].state = IkRequestState::Active;
    EntityHeaderCopy(copy, a);
    EXPECT_EQ(copy.ikRequests[0].state, IkRequestState::Active) << "IK requests are the block's fix-up's";
    // The header copy left the active request in place, so the requests are copied by hand.
    // Otherwise that request would already make the comparison differ, and the changed point would
    // prove nothing.
    copy.ikRequests = a.ikRequests;
    copy.ikRequests[1].entries[1].point.z = 2.0f;
    EXPECT_NE(EntityHeaderCompare(copy, a), 0u) << "an IK request's target point is compared too";
}

TEST_F(FieldEntitiesTest, PlayersStartInTwoColumnsAndResolveTheirOwnParts)
{
    const FieldPlayer& last = *PlayerRecordAt(1, 10);
    // The two sides stand at opposite x. From 11 for index 0 to -9 for index 10, y falls by 20
    // over ten steps, or 2 a player.
    EXPECT_FLOAT_EQ(last.position.x, 26.666666f);
    EXPECT_FLOAT_EQ(last.position.y, -9.0f);
    const FieldPlayer& first = *PlayerRecordAt(0, 0);
    EXPECT_FLOAT_EQ(first.position.x, -26.666666f);
    EXPECT_FLOAT_EQ(first.position.y, 11.0f);
    EXPECT_EQ(first.controller, kNoController);
    EXPECT_EQ(first.flags, kEntityNoCollision);
    EXPECT_EQ(first.motion.weight, 170.0f);
    // A side or an index one past the last gives null and doesn't run on into a neighbouring
    // record.
    EXPECT_EQ(PlayerRecordAt(2, 0), nullptr);
    EXPECT_EQ(PlayerRecordAt(0, 11), nullptr);

    FieldPlayer& player = *PlayerRecordAt(1, 2);
    // The accessors must lead to the arrays inside this very record, not to those of another
    // player.
    EXPECT_EQ(player.Script(), player.script.data());
    EXPECT_EQ(player.Tracks().size(), kPlayerTracks);
    EXPECT_EQ(player.SecondTracks().data(), player.secondTracks.data());
}

TEST_F(FieldEntitiesTest, LookUpsByRoleAndNearnessSkipWhatTheyMust)
{
    // All get another position first, so the two set below are the only ones on the side that can
    // match.
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        PlayerRecordAt(0, i)->playingPosition = static_cast<uint8_t>(PositionCode::WR);
    PlayerRecordAt(0, 3)->playingPosition = static_cast<uint8_t>(PositionCode::QB);
    PlayerRecordAt(0, 8)->playingPosition = static_cast<uint8_t>(PositionCode::QB);
    EXPECT_EQ(PlayerFindByRole(0, 0, 0), PlayerRecordAt(0, 3));
    EXPECT_EQ(PlayerFindByRole(0, 0, 1), PlayerRecordAt(0, 8)) << "the second match in index order";
    // Asking for a third when there are two gives null; the search doesn't fall back to the last
    // one found.
    EXPECT_EQ(PlayerFindByRole(0, 0, 2), nullptr);

    // At (1, 1) he is about 1.41 from the point and would win if he could be seen. Player 6 at (3,
    // 4) is 5 away, and the rest of the side still stand more than 26 away.
    FieldPlayer& near = *PlayerRecordAt(1, 5);
    near.position = {1.0f, 1.0f, 0.0f};
    pending::FigureAt(near.figure)->flags &= static_cast<uint16_t>(~pending::kFigureVisible);
    PlayerRecordAt(1, 6)->position = {3.0f, 4.0f, 0.0f};
    float distance = 0;
    EXPECT_EQ(NearestTeamPlayer({0, 0}, &distance, 1), PlayerRecordAt(1, 6)) << "a hidden figure is skipped";
    EXPECT_FLOAT_EQ(distance, 5.0f);
}

TEST_F(FieldEntitiesTest, FigureFlagsAndDatabaseLookUpsCoverEveryPlayer)
{
    PlayerRecordAt(0, 1)->playerId = 41;
    PlayerRecordAt(1, 2)->playerId = 41;
    // Both sides hold the id 41. Side 0 comes first in the records and is the one returned.
    EXPECT_EQ(PlayerByDbId(41), PlayerRecordAt(0, 1)) << "the first with the id";
    EXPECT_EQ(PlayerByDbId(7), nullptr);

    // This figure starts with flag 2 set, so the clearing below has something to clear.
    pending::FigureAt(PlayerRecordAt(1, 3)->figure)->flags = 0x04;
    PlayersSetFigureFlag(3, true);
    PlayersSetFigureFlag(2, false);
    PlayersSetFigureFlag(16, true);  // past the flag word: nothing
    for (const FieldPlayer& player : Players()->records) {
        const uint16_t flags = pending::FigureAt(player.figure)->flags;
        // Flag n is bit n: flag 3 is 0x08 and flag 2 is 0x04. Under the mask 0x0C, 0x08 means that
        // the first is set and the second cleared.
        EXPECT_EQ(flags & 0x0C, 0x08);
    }
    PlayersSetFigureFlag(0, false);
    PlayersRefreshFigures();
    for (const FieldPlayer& player : Players()->records) {
        const pending::SceneFigure& figure = *pending::FigureAt(player.figure);
        EXPECT_NE(figure.flags & pending::kFigureVisible, 0) << "placed and shown";
        EXPECT_FLOAT_EQ(figure.position.y, player.position.y);
    }
}

TEST_F(FieldEntitiesTest, EachPlayerHasABodyInTheNamedCollisionWorld)
{
    const CldWorld world = CldWorldById(PlayersCollisionGroup());
    ASSERT_NE(world.header, nullptr) << "the ball's contacts find the players' world by its name";
    EXPECT_EQ(world.header->count, kFieldPlayerCount);
    FieldPlayer& player = *PlayerRecordAt(1, 6);
    // A reference into the world's own storage, so the values read after the stage are the updated
    // ones.
    const CldObject& body = world.objects[player.collisionObject];
    // The body carries its player's handle, which lets a contact be traced back to him.
    EXPECT_EQ(body.value, player.Handle());
    EXPECT_EQ(body.primCount, kBodyCapsules);
    player.position = {4.0f, -3.0f, 0.0f};
    // Moving a player doesn't move his body; this stage carries the position over. Here the body's
    // centre ends up at height 1 and its top at 3.
    PlayersCollisionStage();
    EXPECT_FLOAT_EQ(body.centre.x, 4.0f);
    EXPECT_FLOAT_EQ(body.centre.z, 1.0f);
    EXPECT_FLOAT_EQ(body.topZ, 3.0f);
    EXPECT_GT(body.extent, 0.0f);
}

TEST_F(FieldEntitiesTest, AnUprightBodyKeepsThePartsItDoesNotUseWhereItStands)
{
    // Between plays a body is one upright capsule; the parts it does not use must not lie at the field's centre,
    // where they would touch whoever stood there and stretch the body's bounds across the field.
    const CldWorld world = CldWorldById(PlayersCollisionGroup());
    ASSERT_NE(world.header, nullptr);
    FieldPlayer& player = *PlayerRecordAt(0, 3);
    player.position = {20.0f, 40.0f, 0.0f};
    // The bounds and parts still describe the old place until this stage runs.
    PlayersCollisionStage();
    const CldObject& body = world.objects[player.collisionObject];
    EXPECT_LT(body.extent, 1.0f);
    const CldPrimitive* prims = CldCurrentPrims(world, body);
    ASSERT_NE(prims, nullptr);
    // Goes over every part the body counts, used or not. One left at the field's centre would be
    // hypot(20, 40), about 44.7, away.
    for (uint8_t i = 0; i < body.primCount; ++i) {
        EXPECT_LT(std::hypot(prims[i].endA.x - 20.0f, prims[i].endA.y - 40.0f), 1.0f) << "part " << +i;
        EXPECT_LT(std::hypot(prims[i].endB.x - 20.0f, prims[i].endB.y - 40.0f), 1.0f) << "part " << +i;
    }
}

TEST_F(FieldEntitiesTest, ThePlayersHandsHaveCapsulesWhileACatchOrFallWaitsOnHisLayers)
{
    // The two extra capsules of a player follow the animation waiting on the lowest layer, not whatever the bottom
    // layer last held: a catch that has just been started on the layer above counts, one that is blending out
    // under the run that follows it does not.
    constexpr uint16_t kRun = 74;
    constexpr uint16_t kTossCatch = 37;
    constexpr size_t kHandCapsule = 9;
    FieldPlayer& player = *PlayerRecordAt(0, 4);
    player.flags |= kEntityUserSteered;  // a whole body in any phase, never the upright capsule between plays
    struct Case {
        uint16_t bottom;
        uint16_t waiting;
        bool hands;
    };
    // The first two cases have the catch on opposite layers, and a rule that read the bottom layer
    // would get both wrong: no hands under the new catch, hands under the run. The third has no
    // catch at all.
    const Case cases[] = {{kRun, kTossCatch, true}, {kTossCatch, kRun, false}, {kRun, kRun, false}};
    for (const Case& c : cases) {
        player.layers = {};
        player.layers.layers[0] = {.animId = c.bottom, .state = anim::LayerState::Playing};
        player.layers.layers[1] = {.animId = c.waiting, .state = anim::LayerState::Pending};
        BodyCapsules capsules{};
        PlayerBodyCapsules(player, capsules);
        // A radius of 0 stands for a capsule that isn't there, so presence is read from the
        // radius.
        EXPECT_EQ(capsules[kHandCapsule].radius > 0.0f, c.hands) << c.bottom << " under " << c.waiting;
    }
}

TEST_F(FieldEntitiesTest, AMatchEndedWithItsArenaGivesTheNextMatchTheSameCollisionWorldName)
{
    // A match ends by destroying its arena, without each module's stop: the block's going must give its name back.
    const uint16_t first = PlayersCollisionGroup();
    // The players are deliberately not forgotten first: destroying the group alone has to release
    // the name.
    core::DestroyStateBlockGroup(*group_);
    EXPECT_EQ(CldWorldById(first).header, nullptr) << "no name keeps a view into the freed arena";
    // Kept in the fixture's member, so TearDown destroys the new group and not the one already
    // gone.
    group_ = core::CreateStateBlockGroup(core::kMatchGroup, 8,
                                         {"STATE", core::MemHeapId::State, core::SystemMemory{}, 4 << 20, 16});
    ASSERT_NE(group_, nullptr);
    core::OpenStateBlockGroup(*group_);
    ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 7), nullptr);
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    EXPECT_EQ(PlayersCollisionGroup(), first) << "the name is part of the checksum: one seed, one checksum";
    // The same number must lead to the new block's world, not to what the old one left behind.
    EXPECT_EQ(CldWorldById(first).header, Players()->collision.View().header);
}

TEST_F(FieldEntitiesTest, APendingActionWaitsForItsLockAndClearsByOpcode)
{
    FieldPlayer& player = *PlayerRecordAt(0, 2);
    // The opcode is the first element of the command, here 27.
    const AssignmentCommand tackle{{27, 1, 2, 3}};
    player.pendingLock = 1;
    PlayerSetPendingAction(player, tackle, 10);
    // Opcode 0 stands for no pending action. The refusal is silent, so a caller has to look at the
    // player to learn of it.
    EXPECT_EQ(PlayerPendingAction(player).Opcode(), 0) << "the lock refuses it";
    player.pendingLock = 0;
    PlayerSetPendingAction(player, tackle, 10);
    EXPECT_TRUE(PlayerPendingActionIs(player, 27));
    EXPECT_EQ(player.pendingTimer, 10);
    PlayerClearPendingAction(player, 26);
    EXPECT_TRUE(PlayerPendingActionIs(player, 27)) << "another opcode leaves it";
    // Opcode 0 clears whatever is pending, while another value clears only an action with that
    // opcode.
    PlayerClearPendingAction(player, 0);
    EXPECT_EQ(PlayerPendingAction(player).Opcode(), 0);
}

TEST_F(FieldEntitiesTest, ARestoredSnapshotBringsBackTheSameChecksum)
{
    const uint32_t before = PlayersChecksum();
    // The memory for the snapshot is set aside first; the next call copies the blocks into it.
    ASSERT_TRUE(core::AllocStateBlockSnapshot(*group_, core::MemHeapId::Main));
    core::StoreStateBlockSnapshot(*group_);
    PlayerRecordAt(0, 0)->position.x = 12.0f;
    PlayerRecordAt(1, 1)->ratings[3] = 200;
    EXPECT_NE(PlayersChecksum(), before);
    // Detaching makes the players' block unreachable, so the restore has to bring back access to
    // it as well as its contents.
    core::DetachStateBlockGroup(*group_);
    EXPECT_FALSE(PlayersExist());
    core::RestoreStateBlockGroup(*group_);
    EXPECT_EQ(PlayersChecksum(), before);
    // The record is looked up anew after the restore, not through a pointer kept from before the
    // detach.
    EXPECT_FLOAT_EQ(PlayerRecordAt(0, 0)->position.x, -26.666666f);
}

}  // namespace
}  // namespace match
