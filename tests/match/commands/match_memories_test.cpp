// What a match changes as it runs, beyond its people's records, lives in the match's blocks: the scene keys, the
// recent rings and the scene queues, the computer defence's cached read of the offence and the match's time step. A
// snapshot taken before a change and restored after it brings the earlier state back, and a match in a new group starts
// with none of the last one's.
#include "match/assign/commands/assign_script.h"
#include "match/assign/crew/scene_events.h"
#include "match/assign/crew/scene_selection.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/play_info.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/match_services.h"

#include "../world_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace match {
namespace {

constexpr uint8_t kBack = 16;

/// Puts `backs` defensive backs in the defence, the rest in the front seven.
void DefenceWithBacks(int32_t backs)
{
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index)
        PlayerRecordAt(defence, index)->playingPosition = index < backs ? kBack : 10;
}

/// A change that a match makes as it runs, and whether its state is as before the change.
struct Memory {
    std::string name;
    std::function<void()> change;
    std::function<bool()> asBefore;
};

std::vector<Memory> Memories()
{
    return {
        {"a cast member's scene key",
         [] {
             SceneRequest request;
             request.members[0] = PlayerRecordAt(0, 3)->Handle();
             SceneHistoryRecord(0, request, false);
         },
         [] { return SceneKeyOf(3) == 0; }},
        {"a recent ring", [] { SceneRecentAdd(2, 7, 3); }, [] { return !SceneRecentHas(2, 7, 3); }},
        {"a scene queue", [] { (void)SceneQueueAdd(*PlayerRecordAt(1, 4)); },
         [] {
             // The look takes the head of the queues, and puts it back.
             int32_t flag = 0;
             FieldEntity* next = SceneCandidateNext(flag);
             if (next != nullptr)
                 (void)SceneQueueAdd(*next);
             return next == nullptr;
         }},
        // The read is cached with five backs; a sixth and a dirty mark read two.
        {"the defence's cached read",
         [] {
             DefenceWithBacks(6);
             MarkDefenseReadDirty();
             (void)DefensivePackage();
         },
         [] {
             DefenceWithBacks(5);
             return DefensivePackage() == 1;
         }},
        // A critical play's pre-play runs at half the step.
        {"the match's time step", [] { SetMatchTimeStep(kNormalMatchTimeStep / 2); },
         [] { return MatchTimeStep() == kNormalMatchTimeStep; }},
    };
}

class MatchMemories : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        Register();
    }
    void TearDown() override
    {
        GamePlayPhasesStop();
        SetMatchTimeStep(kNormalMatchTimeStep);
        ForgetPlayers();
        WorldFixture::TearDown();
    }
    void Register()
    {
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_NE(PlayInfoInit(), nullptr);
        ASSERT_TRUE(SceneBlockRegister());
        ASSERT_TRUE(MatchServicesRegister());
        SetMatchTimeStep(kNormalMatchTimeStep);
        ASSERT_TRUE(GamePlayPhasesStart());
        DefenceWithBacks(5);
        ASSERT_EQ(DefensivePackage(), 1) << "the read of the match's start";
    }
};

TEST_F(MatchMemories, ASnapshotTakenBeforeAChangeAndRestoredAfterItBringsTheEarlierStateBack)
{
    ASSERT_TRUE(core::AllocStateBlockSnapshot(*group_, core::MemHeapId::Main));
    for (const Memory& memory : Memories()) {
        ASSERT_TRUE(memory.asBefore()) << memory.name;
        memory.change();
        EXPECT_FALSE(memory.asBefore()) << memory.name << " did not change";
        core::RestoreStateBlockGroup(*group_);
        EXPECT_TRUE(memory.asBefore()) << memory.name << " outlived the restore";
    }
    core::FreeStateBlockSnapshot(*group_);
}

TEST_F(MatchMemories, AMatchInANewGroupStartsWithNoneOfTheLastOnes)
{
    for (const Memory& memory : Memories())
        memory.change();
    TearDown();
    SetUp();
    for (const Memory& memory : Memories())
        EXPECT_TRUE(memory.asBefore()) << memory.name << " carried over into the next match";
}

}  // namespace
}  // namespace match
