// The shell's small services, against the values their rules give.

#include "core/memory/heap.h"
#include "core/memory/named_heaps.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/flow/phases/play_phase.h"
#include "pending/match.h"
#include "pending/render.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "shell/app/custom_music.h"
#include "shell/app/glue_services.h"
#include "shell/app/program.h"
#include "shell/flow/frame_steps.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/match_options.h"
#include "shell/input/pad_services.h"
#include "shell/input/pads.h"
#include "support/match/quiet_match_phases.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Small deflections are pushed out to one seventh with their sign kept, so 0.05 and -0.05 both
// land on the edge, while -0.5 lies beyond it and passes unchanged. A value as tiny as 1e-8 counts
// as centred and gives exactly zero.
TEST(StickValues, DeadZoneAndUnitFractions)
{
    EXPECT_FLOAT_EQ(shell::StickDeadZone(0.05f), 1.0f / 7.0f);
    EXPECT_FLOAT_EQ(shell::StickDeadZone(-0.05f), -1.0f / 7.0f);
    EXPECT_FLOAT_EQ(shell::StickDeadZone(-0.5f), -0.5f);
    EXPECT_EQ(shell::StickDeadZone(1e-8f), 0.0f);
    // The range -1 to 1 maps onto 24 bits, with the centre at half of 0x1000000. At 1 the result
    // would be 0x1000000, whose low 24 bits are zero, so full deflection one way reads the same as
    // full deflection the other way.
    EXPECT_EQ(shell::StickToUnit24(-1.0f), 0u);
    EXPECT_EQ(shell::StickToUnit24(0.0f), 0x800000u);
    EXPECT_EQ(shell::StickToUnit24(-7.0f), 0u);
    EXPECT_EQ(shell::StickToUnit24(1.0f), 0u);  // the full range wraps to 24 bits
}

class Picks : public testing::Test {
protected:
    // The order matters: the group takes its memory from the State heap, so the heaps start first,
    // and it needs the registry before it can be created. The group is opened before the random
    // streams are made. The pick list is cleared last, so picks left by an earlier test cannot
    // count towards a target.
    void SetUp() override
    {
        ASSERT_EQ(core::StartProgramHeaps(), core::ErrorCode::Ok);
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4, *core::NamedHeap(core::MemHeapId::State));
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 7), nullptr);
        shell::PickListClear();
    }
    // The group goes before its registry, and the heaps shut down last because the group's memory
    // came from one of them.
    void TearDown() override
    {
        shell::PickListClear();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        core::MemShutdown();
    }
    core::StateBlockGroup* group_ = nullptr;
};

// The second argument of PickRandomIds is the total the list should reach, not a number to add,
// which is why repeating the call with 4 leaves the count at 4.
TEST_F(Picks, DistinctIdsWithoutTheExcludedOneAndAnImpossibleTargetStillEnds)
{
    shell::PickRandomIds(23, 4);
    ASSERT_EQ(shell::PickListCount(), 4);
    std::set<int32_t> ids;
    // A set drops duplicates, so four entries left in it prove that the four picks differ.
    for (int32_t i = 0; i < 4; ++i)
        ids.insert(*shell::PickListAt(i));
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_FALSE(ids.contains(23));
    EXPECT_EQ(shell::PickListFind(*shell::PickListAt(2)), shell::PickListAt(2));
    // An id that is not in the list yields the first entry rather than null, so a caller cannot
    // use the result alone to tell whether the id was found.
    EXPECT_EQ(shell::PickListFind(-5), shell::PickListAt(0));

    shell::PickRandomIds(23, 4);  // already there: nothing is drawn
    EXPECT_EQ(shell::PickListCount(), 4);
    shell::PickRandomIds(23, 50);  // nine ids can be picked, and then the list is full
    EXPECT_EQ(shell::PickListCount(), 9);
}

// The first choice uses up the kept callback: choice 3 arrives there as answer 4. The second
// choice finds no callback waiting, so the call count stays at 1, yet it still updates the stored
// answer that LoadAnswerGet returns.
TEST(LoadPrompt, TheAnswerReachesThePendingCallbackOnce)
{
    // Static storage lets the lambda below change these without capturing anything.
    static int32_t calls = 0;
    static int32_t lastAnswer = -1;
    shell::LoadResultPromptKeep(
        [](int32_t answer, int32_t) {
            ++calls;
            lastAnswer = answer;
        },
        9);
    shell::OnLoadResultChoice(3);
    shell::OnLoadResultChoice(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastAnswer, 4);
    EXPECT_EQ(shell::LoadAnswerGet(), 1);
}

TEST(PadFilter, TypingHoldsGameKeysBack)
{
    shell::TextEntryBegin();
    EXPECT_FALSE(shell::PadEventFilter(19));
    EXPECT_FALSE(shell::PadEventFilter(50));
    // Text entry holds back only some keys: 19 and 50 are refused, but 20 still gets through.
    EXPECT_TRUE(shell::PadEventFilter(20));
    shell::TextEntryEnd();
    EXPECT_TRUE(shell::PadEventFilter(19));
    // Blocking input is the stronger state, since it refuses even key 20, which passed during
    // typing. It is switched off again at the end because the flag outlives this test.
    shell::SetInputBlocked(true);
    EXPECT_FALSE(shell::PadEventFilter(20));
    shell::SetInputBlocked(false);
}

TEST(MatchOptions, IndexesWithoutAColumnAreZero)
{
    EXPECT_EQ(shell::UserOptRead(17), 0);
    EXPECT_EQ(shell::UserOptRead(44), 0);
    EXPECT_EQ(shell::UserOptRead(45), 0);
    EXPECT_EQ(shell::UserOptGet(-1), 0);
}

TEST(CustomMusic, PlayableTracksByNameAndFrameHeader)
{
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("CustomMusic_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "more");
    // The stream closes when the lambda returns, so each file is complete on disk before
    // FindTracks reads its header.
    auto write = [&](const std::string& name, std::initializer_list<unsigned char> bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        for (unsigned char byte : bytes)
            out.put(static_cast<char>(byte));
    };
    write("song.mp3", {0xFF, 0xFB, 0x90, 0x64});  // 128 kbit/s, 44.1 kHz
    write("LOUD.MP3", {0xFF, 0xFB, 0x90, 0x64});
    write("bad rate.mp3", {0xFF, 0xFB, 0xF0, 0x64});  // bit-rate index 15
    write("bad hz.mp3", {0xFF, 0xFB, 0x9C, 0x64});    // sampling index 3
    // A bare extension with no name before it is not listed, although its header is valid.
    write(".mp3", {0xFF, 0xFB, 0x90, 0x64});
    // A good frame header is not enough; the extension must be accepted too.
    write("note.txt", {0xFF, 0xFB, 0x90, 0x64});
    write("more/deep.qvm", {0xFF, 0xFB, 0x90, 0x64});
    // The extension matches in either case, and the names come back sorted whatever order the
    // folder yields them in. The second argument adds subfolders, whose tracks carry their path
    // relative to the starting folder.
    EXPECT_EQ(shell::FindTracks(folder, false), (std::vector<std::string>{"LOUD.MP3", "song.mp3"}));
    EXPECT_EQ(shell::FindTracks(folder, true), (std::vector<std::string>{"LOUD.MP3", "more/deep.qvm", "song.mp3"}));
    std::filesystem::remove_all(folder);
}

TEST(CustomMusic, NextTrackAndLevels)
{
    using shell::MusicMode;
    // In order, the step is added and wrapped over the track count: 2 + 1 of 3 gives 0, and 0 - 1
    // gives 2. With no current track, a forward step begins at 0. The draw function is not needed
    // in this mode, so null is passed.
    EXPECT_EQ(shell::NextTrack(MusicMode::InOrder, shell::kNoTrack, 1, 3, nullptr), 0);
    EXPECT_EQ(shell::NextTrack(MusicMode::InOrder, 2, 1, 3, nullptr), 0);
    EXPECT_EQ(shell::NextTrack(MusicMode::InOrder, 0, -1, 3, nullptr), 2);
    static int32_t draws = 0;
    // This draw returns 1 every time. With track 1 playing it can only repeat the current track,
    // so NextTrack has to settle on 2 by itself; with track 0 playing the same draw is accepted as
    // it stands.
    auto stuck = [](int32_t) {
        ++draws;
        return 1;
    };
    EXPECT_EQ(shell::NextTrack(MusicMode::Random, 1, 1, 4, stuck), 2);  // a stuck draw still moves on
    EXPECT_EQ(shell::NextTrack(MusicMode::Random, 0, 1, 4, stuck), 1);
    EXPECT_GT(draws, 1);
    // Level zero goes straight to the floor of -10000, while 99 with 99 still gives -219 rather
    // than zero.
    EXPECT_EQ(shell::MusicAttenuation(0, 99), -10000);
    EXPECT_EQ(shell::MusicAttenuation(99, 99), -219);
    EXPECT_EQ(shell::MusicAttenuation(50, 99), -816);
}

TEST(ShellPaths, BoundedAppendsAndTrailingBackslashes)
{
    // The size counts the terminating zero, as for a C buffer: 6 leaves five characters, so
    // "abcdefg" is cut to "abcde". A size of zero has no room even for the terminator and gives an
    // empty text.
    const struct {
        std::string_view text;
        std::string_view addition;
        size_t size;
        std::string joined;
    } appends[] = {
        {"C:\\Game\\", "Music", 260, "C:\\Game\\Music"},
        {"abc", "defg", 6, "abcde"},  // room for five characters and the zero
        {"abcdef", "g", 4, "abc"},    // a text already too long is cut as well
        {"abc", "d", 0, ""},
    };
    for (const auto& c : appends)
        EXPECT_EQ(shell::AppendBounded(c.text, c.addition, c.size), c.joined) << c.text << " + " << c.addition;
    std::string path = "C:\\Game";
    shell::EnsureTrailingBackslash(path, 260);
    EXPECT_EQ(path, "C:\\Game\\");
    shell::EnsureTrailingBackslash(path, 260);
    EXPECT_EQ(path, "C:\\Game\\") << "one backslash is enough";
    std::string full = "abc";
    // Three characters and the zero already fill a size of 4, so the text stays as it is instead
    // of losing a character to the backslash.
    shell::EnsureTrailingBackslash(full, 4);
    EXPECT_EQ(full, "abc") << "no room for it";
}

TEST(ShellPaths, TheInstallFolderComesFromTheMachineSettingsUnlessTheCommandLineSaysExepath)
{
    const auto folder = std::filesystem::temp_directory_path() / ("InstallDir_" + std::to_string(getpid()));
    // The host folders are redirected before the reload, so the registry is read afresh for the
    // temporary data folder and the first lookup finds no recorded install folder.
    platform::SetHostFolders(folder / "program", folder / "data");
    platform::RegistryReload();
    const std::string exeDir = shell::GetExeDir();
    EXPECT_TRUE(exeDir.ends_with("\\")) << exeDir;
    shell::SaveCommandLine("");
    EXPECT_EQ(shell::GetInstallDir(), exeDir) << "no install folder is recorded";
    ASSERT_TRUE(platform::RegistryWrite("SOFTWARE\\Halvex\\Velmorant Internet Rira", "Install Dir",
                                        std::string("D:\\Games\\Strandel\\")));
    EXPECT_EQ(shell::GetInstallDir(), "D:\\Games\\Strandel\\");
    // The word is recognised after another option and without a dash, and it wins over the
    // recorded folder.
    shell::SaveCommandLine("-window exepath");
    EXPECT_EQ(shell::GetInstallDir(), exeDir);
    // The command line and host folders are process-wide, so both are put back. The reload comes
    // after the folders are restored, so that the install folder written above does not linger for
    // later tests.
    shell::SaveCommandLine("");
    platform::SetHostFolders(std::nullopt, std::nullopt);
    platform::RegistryReload();
    std::filesystem::remove_all(folder);
}

TEST(FrameSteps, TheLogicUpdateCountStartsAgainAtEachReset)
{
    shell::FrameStepCounterReset();
    shell::FrameStepCounterAdd();
    shell::FrameStepCounterAdd();
    EXPECT_EQ(shell::FrameStepCounter(), 2u);
    shell::FrameStepCounterReset();
    EXPECT_EQ(shell::FrameStepCounter(), 0u) << "each pass counts from none";
}

TEST(GameFlow, OverlaysOverTheMatchAndItsPresentation)
{
    shell::MatchOverlayEnter();
    shell::MatchOverlayEnter();
    shell::MatchOverlayLeave();
    EXPECT_EQ(shell::MatchOverlayDepth(), 1) << "a leave at depth two only counts down";
    shell::MatchOverlayLeave();
    EXPECT_EQ(shell::MatchOverlayDepth(), 0);

    {
        const match::test::QuietMatchPhases phases;
        ASSERT_TRUE(phases.Ready());
        // The phase is set to something other than None first, so that the teardown's reset can be
        // seen.
        match::SetPlayPhase(0, match::PlayPhase::PlayCall);
        shell::MatchWorldReady();
        shell::MatchWorldStop();
        EXPECT_EQ(match::CurrentPlayPhase(), match::PlayPhase::None) << "the teardown puts the play phase back";
        match::SetPlayPhase(0, match::PlayPhase::PlayCall);
        shell::MatchWorldStop();
        EXPECT_EQ(match::CurrentPlayPhase(), match::PlayPhase::PlayCall)
            << "a world that is not set up has nothing to tear down";
    }

    // The count runs over the whole process, so first find where it stands: within 20 calls the level is raised.
    pending::SetScenePresentationLevel(0);
    int first = 0;
    // The limit of 20 ends the loop even if the level never rises; the check after it then reports
    // the failure.
    while (pending::ScenePresentationLevel() == 0 && first < 20) {
        shell::MatchPresentationTick();
        ++first;
    }
    EXPECT_EQ(pending::ScenePresentationLevel(), 1) << "raised within 20 calls, whatever ran before";
    pending::SetScenePresentationLevel(0);
    // The loop above stopped right on a raising call, so 19 more calls must leave the level at 0
    // and the next one raises it.
    for (int call = 1; call < 20; ++call)
        shell::MatchPresentationTick();
    EXPECT_EQ(pending::ScenePresentationLevel(), 0);
    shell::MatchPresentationTick();
    EXPECT_EQ(pending::ScenePresentationLevel(), 1) << "every 20th call";
    EXPECT_TRUE(shell::OnlineMatchFrameCheck()) << "outside an online match nothing waits";
}

// A sampler that the restore check below can recognise by its address.
void FillFive(int32_t, std::span<float>, std::span<float> current)
{
    std::ranges::fill(current, 5.0f);
}

TEST(PadServices, AReplayHoldsEveryControlAndThePadsGetTheirSamplersBack)
{
    std::array<float, 30> previous{};
    std::array<float, 30> current{};
    // Apart from index 0, these values differ from the zeros in the previous array, so the two can
    // only match through the call.
    for (size_t i = 0; i < current.size(); ++i)
        current[i] = static_cast<float>(i) * 0.5f;
    shell::ReplayPadHold(0, previous, current);
    EXPECT_EQ(previous, current) << "the previous values become the current ones, so nothing changes";

    ASSERT_EQ(shell::PadInit(shell::kPadCount, shell::ControlValueCount()), shell::PadStatus::Ok);
    ASSERT_EQ(shell::PadSetProperty(shell::kAllPads, shell::PadProperty::Sampler, {.sampler = FillFive}),
              shell::PadStatus::Ok);
    // The save has to come before the replay sampler is installed, since the restore brings back
    // whatever was set at this moment.
    shell::PadsSaveProps();
    ASSERT_EQ(shell::PadSetProperty(shell::kAllPads, shell::PadProperty::Sampler, {.sampler = shell::ReplayPadHold}),
              shell::PadStatus::Ok);
    shell::PadsSetUserAll();
    EXPECT_EQ(shell::PadGetProperty(3, shell::PadProperty::Bindings).bindings, shell::DefaultBindings());
    shell::PadsRestoreProps();
    for (int32_t pad = 0; pad < shell::kPadCount; ++pad)
        EXPECT_EQ(shell::PadGetProperty(pad, shell::PadProperty::Sampler).sampler, FillFive) << pad;
    EXPECT_EQ(shell::PadShutdown(), shell::PadStatus::Ok);

    shell::MarkControllerUsed(4);
    EXPECT_TRUE(shell::ControllerUsed(4));
    EXPECT_FALSE(shell::ControllerUsed(5));
    // Slot 5 is checked before this call because marking all slots sets it as well. Valid slots
    // run from 0 to 18, and 19 reads as unused instead of being looked up.
    shell::MarkControllerUsed(shell::kAllControllerSlots);
    EXPECT_TRUE(shell::ControllerUsed(18));
    EXPECT_FALSE(shell::ControllerUsed(19)) << "there are 19 slots";
}

}  // namespace
