// The match's modules that the office and the front end start too, run over the starter franchise in a state group
// the size of the office's: each start registers its block or fills its table, each stop undoes its part, and the
// heaps are as they were once the group is gone.
#include "anim/bank_table.h"
#include "anim/people_clips.h"
#include "core/file_fixture.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "core/state/focus_list.h"
#include "core/state/state_blocks.h"
#include "core/state/tick_clock.h"
#include "core/system.h"
#include "franchise/personnel/league/game_info.h"
#include "match/control/controller_reads.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_info.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/setup/game_options.h"
#include "shell/flow/frame_steps.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/match_hooks.h"
#include "shell/input/pads.h"
#include "shell/modules/data_files.h"
#include "shell/modules/match_bindings.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace shell {
namespace {

using M = ModuleId;

/// The office's and the front end's group: 15 blocks in 0x2B400 bytes.
constexpr size_t kOfficeBlocks = 15;
constexpr size_t kOfficeArena = 0x2B400;

// Takes heap readings at set points of SetUp, so that a test can tell what its modules put in the
// group's arena from what they took from the main heap. TearDown destroys the group and then holds
// the main heap to the first reading.
class MatchModules : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // Read after the franchise is set up and before the registry exists, so the final check
        // covers the registry, the group and whatever the modules took, but not the franchise's
        // own memory.
        mainBefore_ = core::MemStats(core::MemHeapId::Main).usedBytes;
        ASSERT_TRUE(core::CreateStateBlockRegistry(3));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, kOfficeBlocks,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, kOfficeArena, 16});
        ASSERT_NE(group_, nullptr);
        // The modules register their blocks in the open group; with it detached, as in a later
        // test, their starts succeed but register nothing.
        core::OpenStateBlockGroup(*group_);
        arenaBefore_ = core::MemStats(core::MemHeapId::State).usedBytes;
        mainWithGroup_ = core::MemStats(core::MemHeapId::Main).usedBytes;
    }
    void TearDown() override
    {
        // The group goes before the registry, and the heap is compared before the base class tears
        // down the franchise, whose memory is part of the first reading.
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBytes, mainBefore_) << "the main heap is as it was";
        FranchiseTest::TearDown();
    }
    // A failed ASSERT here leaves only this helper: the rest of the list is skipped, but the
    // calling test carries on.
    static void Run(std::initializer_list<ModuleId> modules, ModulePhase phase)
    {
        for (const ModuleId id : modules)
            ASSERT_TRUE(RunMatchModuleWork(id, phase)) << ModuleName(id);
    }
    core::StateBlockGroup* group_ = nullptr;
    uint32_t mainBefore_ = 0;
    uint32_t arenaBefore_ = 0;
    uint32_t mainWithGroup_ = 0;
};

TEST_F(MatchModules, TheStateModulesRegisterTheirBlocksInTheOfficesGroup)
{
    Run({M::Timg, M::VptMgr, M::Clock, M::AssJoyRead, M::FEPlbk}, ModulePhase::Start);
    EXPECT_TRUE(core::FocusListExists());
    EXPECT_TRUE(match::PlaybookBlockExists());
    EXPECT_EQ(match::PlaybookTrailerValue(), -1) << "the playbook block is reset";
    EXPECT_TRUE(match::ClockBlockExists());
    EXPECT_TRUE(match::AssJoyRegistered());
    EXPECT_EQ(match::ClockTimerCount(match::ClockTimer::GameClock), match::ClockModuleQuarterLength());
    EXPECT_EQ(core::TickClockElapsed(), 0u);
    // Three ticks are fed at once so that the step has a backlog: it must return 1, not 3.
    core::TickClockAddTime(3);
    EXPECT_EQ(core::TickClockStep(), 1) << "the tick clock hands out one tick a step";
    EXPECT_GT(core::MemStats(core::MemHeapId::State).usedBytes, arenaBefore_) << "the blocks are in the arena";
    // The comparison is with the reading taken after the group was made, since the group's own
    // bookkeeping may use the main heap.
    EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBytes, mainWithGroup_) << "and nothing is on the main heap";

    // A timer is set running so that the check after the stop means something; an idle timer would
    // pass it anyway.
    match::ClockStartTimer(match::ClockTimer::Elapsed, 1);
    // The stops run in the reverse order of the starts.
    Run({M::FEPlbk, M::AssJoyRead, M::Clock, M::VptMgr, M::Timg}, ModulePhase::Stop);
    EXPECT_FALSE(match::AssJoyRegistered()) << "the reads' block is forgotten";
    EXPECT_FALSE(match::PlaybookBlockExists());
    EXPECT_FALSE(match::ClockTimerIsRunning(match::ClockTimer::Elapsed)) << "the clock's stop stops the game time";
    EXPECT_TRUE(match::ClockBlockExists()) << "the clock's block goes with its group";
}

TEST_F(MatchModules, WithoutAnOpenGroupNothingIsRegistered)
{
    // Detaching does not destroy the group: the pointer stays valid for TearDown, which still
    // destroys it.
    core::DetachStateBlockGroup(*group_);
    Run({M::Timg, M::VptMgr, M::Clock, M::AssJoyRead}, ModulePhase::Start);
    EXPECT_FALSE(core::FocusListExists());
    EXPECT_FALSE(match::ClockBlockExists());
    EXPECT_FALSE(match::AssJoyRegistered());
    EXPECT_EQ(core::MemStats(core::MemHeapId::State).usedBytes, arenaBefore_);
    // Run asserts success, so a stop must also succeed when its start registered nothing.
    Run({M::AssJoyRead, M::Clock, M::VptMgr, M::Timg}, ModulePhase::Stop);
}

TEST_F(MatchModules, TheOptionsModuleFillsTheCacheAndItsStopMarksItStale)
{
    Run({M::Optg}, ModulePhase::Start);
    EXPECT_TRUE(match::OptgReady());
    // Reads the last valid index, which shows that the cache reaches to the end of the option
    // range.
    EXPECT_EQ(match::OptgGet(match::kGameOptionCount - 1), 0);
    Run({M::Optg}, ModulePhase::Stop);
    EXPECT_FALSE(match::OptgReady());
}

/// A match's own group, over the starter franchise's first two teams.
class MatchGroupModules : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match group holds them
    // The order matters: the teams are in the game info before the match state is created, and the
    // random streams come last because they live in the group that MatchStateCreate makes.
    // TearDown therefore has no separate step for the streams.
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(franchise::GameInfoSetTeam(franchise::MatchSide::Home, 1), franchise::DbResult::Ok);
        ASSERT_EQ(franchise::GameInfoSetTeam(franchise::MatchSide::Away, 2), franchise::DbResult::Ok);
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        ASSERT_NE(match::MatchStateCreate(), nullptr);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 5), nullptr);
    }
    void TearDown() override
    {
        match::MatchStateDestroy();
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    // Collects the tags of the blocks registered so far as text. The set drops the order of
    // registration, so tests can only ask whether a tag is there.
    static std::set<std::string> Tags()
    {
        std::set<std::string> tags;
        match::MatchStateForEachBlock([&](core::FourCc tag, uint32_t) { tags.insert(core::ToString(tag)); });
        return tags;
    }
};

TEST_F(MatchGroupModules, ThePeopleThePlaybooksAndThePhasesComeUpWithTheirModules)
{
    // In the order of the match's list: each population after the command tables and the collision layer.
    const std::vector<ModuleId> started = {M::Ass,   M::Optg,      M::Cld,      M::TeamDb,    M::Env,
                                           M::Clock, M::JoyMsg,    M::ScrmRule, M::Penalty,   M::PlayInfo,
                                           M::Plyr,  M::BBoy,      M::IGSkivor, M::ChainGang, M::Ref,
                                           M::PlBk,  M::PlayTrack, M::GamePlay, M::InGameLast};
    for (const ModuleId id : started)
        ASSERT_TRUE(RunMatchModuleWork(id, ModulePhase::Start)) << ModuleName(id);
    const std::set<std::string> tags = Tags();
    // Only these ten tags are required; other blocks in the group do not fail the test.
    for (const char* tag : {"jmsg", "plyr", "refs", "cgng", "bboy", "plbk", "gply", "qend", "ovrt", "chps"})
        EXPECT_TRUE(tags.contains(tag)) << tag;
    EXPECT_NE(match::StaffFindByRole(0, 0), nullptr) << "the home side's head skivor stands on his sideline";
    EXPECT_NE(match::StaffFindByRole(1, 0), nullptr) << "and the visitors' on theirs";
    EXPECT_NE(match::GetPlayHistory(), nullptr);
    EXPECT_EQ(match::CurrentPlayPhase(), match::PlayPhase::PreGame) << "the last module starts the first phase";

    // Walks the same list backwards, so each module stops while the ones started before it are
    // still up.
    for (auto id = started.rbegin(); id != started.rend(); ++id)
        ASSERT_TRUE(RunMatchModuleWork(*id, ModulePhase::Stop)) << ModuleName(*id);
    EXPECT_EQ(match::StaffFindByRole(0, 0), nullptr) << "the sideline skivors leave with their module";
    EXPECT_FALSE(match::PlayersExist()) << "the players' records go with theirs";
    EXPECT_FALSE(match::RefereesExist()) << "and the officials' with theirs";
    EXPECT_EQ(match::GetPlayHistory(), nullptr);
    EXPECT_FALSE(match::PlaybookBlockExists());
}

// Follows one match through its whole life: modules up, start hooks, timed steps, a menu laid over
// the match, the end hook and the modules down again. Each later part relies on the state the
// earlier ones left, so the blocks cannot be reordered.
TEST_F(MatchGroupModules, TheMatchStartsThroughItsHooksStepsByTheClockAndItsStopPutsTheFlagsBack)
{
    const std::vector<ModuleId> started = {M::Timg,     M::Ass,   M::Optg,      M::Cld,      M::TeamDb,
                                           M::Env,      M::Clock, M::JoyMsg,    M::ScrmRule, M::Penalty,
                                           M::PlayInfo, M::Plyr,  M::BBoy,      M::IGSkivor, M::ChainGang,
                                           M::Ref,      M::PlBk,  M::PlayTrack, M::GamePlay, M::InGameLast};
    for (const ModuleId id : started)
        ASSERT_TRUE(RunMatchModuleWork(id, ModulePhase::Start)) << ModuleName(id);
    ASSERT_EQ(PadInit(kPadCount, kPadControls), PadStatus::Ok);
    // Ok means that this test brought the system layer up and must shut it down at the end; any
    // other result leaves it to whoever holds it.
    const bool ownClock = core::SysInit() == core::ErrorCode::Ok;  // the frames are paced by the system ticks
    // Draws made before the match show whether the second hook snapshots the counter after the first reset it.
    (void)core::RandomInRange(core::RandomStream::Game, 10);
    // The tick of 120 and the speed of 3 differ on purpose from the 60 and 2 expected after
    // MatchStart, so those values must come from the start itself.
    match::ClockSetTimerTick(match::ClockTimer::GameClock, 120);
    SetSimSpeedFactor(3.0f);

    MatchStart();
    EXPECT_TRUE(MatchContinues());
    EXPECT_FLOAT_EQ(SimSpeedFactor(), 2.0f) << "the match starts at the default speed";
    // Checked first because the equality on the next line would also hold if both sides were zero.
    EXPECT_NE(core::RandomDrawCountAndSeed(), 0u);
    EXPECT_EQ(MatchFrame().drawCounter, core::RandomDrawCountAndSeed()) << "the second hook runs after the first";
    EXPECT_EQ(MatchFrame().simulationSteps, 0u);
    EXPECT_EQ(*FrameMeterLineIndexAddress(), 3);
    EXPECT_EQ(match::ClockTimerTick(match::ClockTimer::GameClock), 60) << "the game clock runs at 60 a second";

    // The first due frame runs the two ticks that the start fed and the one of its own, each a step of the match.
    const uint32_t start = core::SysTicks60();
    // Waits for three ticks, about 50 ms at 60 a second, so that a frame is due. The unsigned
    // subtraction stays right even if the counter wraps past zero during the wait.
    while (core::SysTicks60() - start < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    uint32_t passes = 0;
    // A pass may come too early to take a step, so the loop tries again, but at most ten times, so
    // that a match that never steps fails the test instead of hanging it.
    while (MatchFrame().simulationSteps == 0 && passes++ < 10)
        EXPECT_TRUE(InGameFrameStep()) << "the match goes on in its first phase";
    // Two ticks fed by the start and one from the frame make three; the step count, the frame's
    // own count and the tick clock must all agree on it.
    EXPECT_EQ(MatchFrame().simulationSteps, 3u);
    EXPECT_EQ(MatchFrame().frameSteps, 3);
    EXPECT_EQ(core::TickClockElapsed(), 3u);

    // A menu open over the match hears the pads: the overlay frame samples them and raises their bindings' events
    // (event 144 passes control 29 on every evaluation), and the match takes no step meanwhile.
    static std::vector<uint32_t> heard;
    // The list is static so that the callback below can reach it without a capture, and it
    // therefore has to be emptied by hand.
    heard.clear();
    ASSERT_EQ(PadSetProperty(0, PadProperty::Bindings, {.bindings = DefaultBindings()}), PadStatus::Ok);
    ASSERT_EQ(PadSetProperty(0, PadProperty::Sampler, {.sampler = MatchPadFilter}), PadStatus::Ok);
    // Only a lambda without captures converts to a plain function pointer, which is why it writes
    // to the static list.
    ASSERT_EQ(PadSetProperty(0, PadProperty::Callback,
                             {.callback = [](int32_t, uint32_t type, float) { heard.push_back(type); }}),
              PadStatus::Ok);
    // The pad is enabled last, once its bindings, sampler and callback are in place.
    ASSERT_EQ(PadSetProperty(0, PadProperty::Enabled, {.number = 1}), PadStatus::Ok);
    MatchOverlayEnter();
    // Read once the overlay is entered, so that the later comparison covers only the frames run
    // under the menu.
    const uint32_t stepsBefore = MatchFrame().simulationSteps;
    const uint32_t overlayStart = core::SysTicks60();
    while (core::SysTicks60() - overlayStart < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Ends at the first pass that raises an event. Every pass must still return true: an open menu
    // holds the match but does not end it.
    for (passes = 0; heard.empty() && passes < 10; ++passes)
        EXPECT_TRUE(InGameFrameStep());
    MatchOverlayLeave();
    EXPECT_NE(std::ranges::find(heard, 144u), heard.end()) << "the overlay frame raised the pad's events";
    EXPECT_EQ(MatchFrame().simulationSteps, stepsBefore) << "the match stands while the menu is open";

    // Moves the speed off its default again, so that the 2 read after the end hook is the hook's
    // doing.
    SetSimSpeedFactor(4.0f);
    MatchEndHook();
    EXPECT_FALSE(MatchContinues());
    EXPECT_FLOAT_EQ(SimSpeedFactor(), 2.0f) << "the stop sets the speed back";
    // This test gave the filter to pad 0 only, yet every pad must have it after the end hook.
    for (int32_t pad = 0; pad < kPadCount; ++pad)
        EXPECT_EQ(PadGetProperty(pad, PadProperty::Sampler).sampler, &MatchPadFilter) << pad;
    EXPECT_EQ(PadShutdown(), PadStatus::Ok);
    if (ownClock)
        (void)core::SysShutdown();
    for (auto id = started.rbegin(); id != started.rend(); ++id)
        ASSERT_TRUE(RunMatchModuleWork(*id, ModulePhase::Stop)) << ModuleName(*id);
    // The same call returned true while the phases were up; false is what ends a loop that runs
    // the match frame by frame.
    EXPECT_FALSE(InGameFrameStep()) << "with the match's phases gone the match is over";
}

TEST(MatchPadValues, SticksAreQuantisedToSevenths)
{
    struct Case {
        float channel;
        float value;
    };
    constexpr float kSeventh = 1.0f / 7.0f;
    for (const Case& c : {Case{0.5f, 3 * kSeventh}, Case{0.05f, kSeventh}, Case{0.0f, 0.0f}, Case{1e-8f, 0.0f},
                          Case{-0.05f, -kSeventh}, Case{0.2f, kSeventh}, Case{-0.5f, -4 * kSeventh}, Case{1.0f, 1.0f},
                          Case{-1.0f, -1.0f}, Case{0.99f, 6 * kSeventh}})
        EXPECT_NEAR(QuantiseToSevenths(c.channel), c.value, 1e-6f) << c.channel;
    // The analogue source's 24 bits: centred at 0x780001, the full reading at the top of the range.
    EXPECT_EQ(AnalogueSourceValue(0x780001), 0.0f);
    // Taking the centre from 0xF80000 leaves 0x7FFFFF, the largest positive number in 24 signed
    // bits, hence 1.
    EXPECT_NEAR(AnalogueSourceValue(0xF80000), 1.0f, 1e-6f);
    // One step further the difference is 0x800000, which in 24 signed bits is the most negative
    // number, so full right turns into -1.
    EXPECT_NEAR(AnalogueSourceValue(0xF80001), -1.0f, 1e-6f) << "the reading wraps at 24 bits";
}

TEST(MatchPadValues, APadWithoutDeviceHandsOnItsValuesAndRests)
{
    std::array<float, kPadControls> before{};
    std::array<float, kPadControls> values{};
    // A value other than zero in every control lets the checks tell both effects apart: the 0.25
    // must turn up in the zeroed array, and the zeros must replace it here.
    values.fill(0.25f);
    ASSERT_EQ(PadInit(kPadCount, kPadControls), PadStatus::Ok);
    MatchPadFilter(0, before, values);
    EXPECT_EQ(PadShutdown(), PadStatus::Ok);
    for (size_t control = 0; control < values.size(); ++control) {
        EXPECT_EQ(before[control], 0.25f) << control;
        EXPECT_EQ(values[control], 0.0f) << control;
    }
}

/// The animation interface over the starter "animdata.dat", opened by its data module as the game opens it.
class AnimationInterface : public core::test::FileFixture {
protected:
    // The heap comes first because the later steps may allocate from it, and TearDown shuts it
    // down last.
    void SetUp() override
    {
        constexpr uint32_t kHeapBytes = 8 << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        FileFixture::SetUp();
        ASSERT_EQ(core::ResInit({8, 0}), core::ErrorCode::Ok);
        const std::filesystem::path data = std::filesystem::path(STRANDEL_DATA_DIR) / "animdata.dat";
        // The file goes into both the install and the program directory. The name is appended
        // directly, so both paths must already end in a separator.
        std::filesystem::copy_file(data, Install() + "animdata.dat");
        std::filesystem::copy_file(data, Program() + "animdata.dat");
        ASSERT_TRUE(DataFileModuleStart(ModuleId::AnimData));
        // Read with the data file already open, so that only what the animation interface itself
        // takes counts as a difference.
        before_ = core::MemStats(core::MemHeapId::Main).usedBytes;
    }
    void TearDown() override
    {
        // Compared before the data module stops, because the reading in SetUp includes that
        // module's memory.
        EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBytes, before_) << "the main heap is as it was";
        ASSERT_TRUE(DataFileModuleStop(ModuleId::AnimData));
        (void)core::ResShutdown();
        FileFixture::TearDown();
        core::MemShutdown();
    }
    uint32_t before_ = 0;
};

TEST_F(AnimationInterface, ItsStartLoadsThePeopleBankAndItsStopGivesBackAllItTook)
{
    // The second round shows that a stop leaves nothing behind that would block a new start, and
    // that the heap does not creep up from round to round.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(RunMatchModuleWork(ModuleId::Animintf, ModulePhase::Start));
        EXPECT_NE(anim::AnimBankFindById(static_cast<int32_t>(anim::kPeopleBankItem)), anim::kNoSlot) << round;
        ASSERT_TRUE(RunMatchModuleWork(ModuleId::Animintf, ModulePhase::Stop));
        EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBytes, before_) << round;
    }
    // A second stop finds nothing to stop.
    ASSERT_TRUE(RunMatchModuleWork(ModuleId::Animintf, ModulePhase::Stop));
}

}  // namespace
}  // namespace shell
