// A match's actor scenes over the starter content: the celebrations preload the scene event table and the match's
// rows, the scene selection starts its scenes in the actor slots with the match's own people cast, the scenes play
// and are released, and all of it stays the rules' own: one seed plays one match, whatever the scene's stream draws.
#include "anim/bank_table.h"
#include "anim/tracks.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/assign/anim/anim_choice.h"
#include "match/assign/commands/play_result_sequence.h"
#include "match/assign/crew/referee_commands.h"
#include "match/assign/crew/scene_selection.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "office/people/actor_slots.h"
#include "office/people/match_members.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace office {
namespace {

class MatchScenesTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match's group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        MatchScenesBind(anim::AnimBankResContext, true);
    }
    void TearDown() override
    {
        match::SetCelebrationHooks({});
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }

    /// What the slots show of the scenes of a match: the scenes that came to play, and everybody cast in one.
    struct Seen {
        int32_t playing = 0;
        std::set<uint32_t> cast;
        bool fieldPeopleOnly = true;
    };
    static match::HeadlessMatchOptions Options(Seen& seen, bool sceneStreamDraws)
    {
        match::HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = 2;
        options.quarterOption = 0;
        options.frameLimit = 12000;
        options.observer = [&seen, sceneStreamDraws, playingBefore = std::set<uint8_t>{}](int64_t frame) mutable {
            for (uint8_t slot = 0; slot < kMatchActorSlots; ++slot) {
                const bool playing = ActorSlotIsHolding(slot);
                if (playing && playingBefore.insert(slot).second) {
                    ++seen.playing;
                    for (const ActorMember* member : ActorSlotGet(slot)->request.members) {
                        if (member == nullptr)
                            continue;
                        const uint32_t handle = MatchMemberHandle(member);
                        seen.fieldPeopleOnly = seen.fieldPeopleOnly && match::EntityFromHandle(handle) != nullptr;
                        seen.cast.insert(handle);
                    }
                }
                if (!playing)
                    playingBefore.erase(slot);
            }
            if (sceneStreamDraws)
                for (int64_t i = 0; i <= frame % 3; ++i)
                    (void)core::RandomInRange(core::RandomStream::Scene, 2 + static_cast<int32_t>(frame % 11));
        };
        return options;
    }
};

TEST_F(MatchScenesTest, TheMatchCastsItsOwnPeopleInItsScenesAndOneSeedStillPlaysOneMatch)
{
    Seen quiet;
    const match::HeadlessMatchOutcome first = match::PlayHeadlessMatch(Options(quiet, false));
    ASSERT_GT(first.plays, 4) << first.stopReason;
    EXPECT_EQ(MatchScenesFault(), "") << "the starter content carries the scene event table";
    EXPECT_GT(quiet.playing, 0) << "no scene came to play";
    EXPECT_TRUE(quiet.fieldPeopleOnly) << "a member stood for nobody on the field";
    EXPECT_FALSE(quiet.cast.empty());
    for (uint8_t slot = 0; slot < kActorSlotCapacity; ++slot)
        EXPECT_FALSE(ActorSlotInUse(slot)) << "slot " << int{slot} << " outlived its match";
    EXPECT_FALSE(ActorPoolReady()) << "the match's arena goes with its celebrations";

    Seen watched;
    const match::HeadlessMatchOutcome second = match::PlayHeadlessMatch(Options(watched, true));
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.checksum, first.checksum);
    EXPECT_EQ(second.playByPlay, first.playByPlay);
    EXPECT_EQ(watched.playing, quiet.playing);
    EXPECT_EQ(watched.cast, quiet.cast);
}

}  // namespace
}  // namespace office

namespace office {
namespace {

// A scene's clip plays on the man cast in it: his script runs the scene command and his track list plays the clip of
// the scene's own bank. A scene cut short by the huddle gives its slot back when the next play is snapped, so that
// the scenes of one play do not hold the arena through the rest of the match.
TEST_F(MatchScenesTest, TheSceneClipPlaysOnTheCastManAndItsSlotIsGoneByTheNextSnap)
{
    match::HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 2;
    options.quarterOption = 0;
    options.frameLimit = 12000;
    int32_t begun = 0;
    int32_t clipsPlaying = 0;
    int32_t snaps = 0;
    int32_t slotsAtSnap = 0;
    std::set<uint8_t> seen;
    match::PlayPhase last = match::PlayPhase::None;
    options.observer = [&](int64_t) {
        for (uint8_t slot = 0; slot < kMatchActorSlots; ++slot) {
            const ActorSlotRecord* record = ActorSlotGet(slot);
            if (record == nullptr || !ActorSlotIsHolding(slot)) {
                seen.erase(slot);
                continue;
            }
            if (!seen.insert(slot).second)
                continue;
            ++begun;
            match::FieldEntity* lead = match::EntityFromHandle(MatchMemberHandle(record->request.members[0]));
            ASSERT_NE(lead, nullptr);
            EXPECT_EQ(lead->Script()[0].Opcode(), record->request.members[0]->SceneCommand());
            const uint32_t bank = record->request.bank & ~kStreamedBankBit;
            clipsPlaying += std::ranges::count_if(lead->Tracks(), [bank](const anim::AnimTrack& track) {
                return track.state == anim::TrackState::Active && track.animId == match::kSceneTrackAnim &&
                       track.bankSlot == bank;
            });
        }
        const match::PlayPhase phase = match::CurrentPlayPhase();
        if (phase == match::PlayPhase::DuringPlay && last != phase) {
            ++snaps;
            for (uint8_t slot = 0; slot < kMatchActorSlots; ++slot)
                slotsAtSnap += ActorSlotInUse(slot) ? 1 : 0;
        }
        last = phase;
    };
    const match::HeadlessMatchOutcome outcome = match::PlayHeadlessMatch(options);
    ASSERT_GT(outcome.plays, 4) << outcome.stopReason;
    EXPECT_GT(begun, 0) << "no scene came to play";
    EXPECT_EQ(clipsPlaying, begun) << "a cast man played no clip of his scene";
    EXPECT_GT(snaps, 4);
    EXPECT_EQ(slotsAtSnap, 0) << "a scene of the last play still held its slot at the snap";
}

}  // namespace
}  // namespace office

namespace office {
namespace {

// A called foul's signal is a scene of the officials' row: the referee, on his mark, is its one member, plays it
// through his scripted-animation command, and has given the slot back by the time his signal is over.
TEST_F(MatchScenesTest, TheRefereesSignalIsASceneOfTheOfficialsRowThatHePlaysAndGivesBack)
{
    match::HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 2;
    options.quarterOption = 0;
    options.frameLimit = 8000;
    bool announced = false;
    bool signalSlotSeen = false;
    bool playedHisScene = false;
    bool ended = false;
    bool slotHeldAfter = false;
    options.observer = [&](int64_t) {
        if (!announced && match::CurrentPlayPhase() == match::PlayPhase::PostPlay) {
            match::RefereeAnnouncePenalty();
            announced = true;
            return;
        }
        if (!announced || ended)
            return;
        const match::RefereeRecord& referee = match::RefereeAt(0);
        bool signalSlot = false;
        for (uint8_t slot = 0; slot < kMatchActorSlots; ++slot) {
            const ActorSlotRecord* record = ActorSlotGet(slot);
            signalSlot = signalSlot || (record != nullptr && record->request.row == match::kSignalSceneRow &&
                                        MatchMemberHandle(record->request.members[0]) == referee.Handle());
        }
        signalSlotSeen = signalSlotSeen || signalSlot;
        const uint8_t head = referee.Script()[0].Opcode();
        playedHisScene =
            playedHisScene || (signalSlot && head == static_cast<uint8_t>(match::RefereeOpcode::ScriptedAnim));
        ended = signalSlotSeen && !match::RefereeSignalling();
        slotHeldAfter = ended && signalSlot;
    };
    const match::HeadlessMatchOutcome outcome = match::PlayHeadlessMatch(options);
    ASSERT_TRUE(announced) << outcome.stopReason;
    EXPECT_TRUE(signalSlotSeen) << "the signal took no slot of the officials' row";
    EXPECT_TRUE(playedHisScene) << "the referee never played his signal's scene";
    EXPECT_TRUE(ended) << "the signal never ended; " << outcome.stopReason;
    EXPECT_FALSE(slotHeldAfter) << "the signal's slot outlived the signal";
}

}  // namespace
}  // namespace office
