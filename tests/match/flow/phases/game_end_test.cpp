// The game's end: which ceremony plays, the excitement level and winner flag its actors play with, and the states it
// runs through with actors that load and play for a few frames, that are cut short, or that have no memory to play.
#include "match/flow/phases/game_end.h"

#include "match/control/side_control.h"
#include "match/flow/state/screen_hooks.h"
#include "match/flow/state/scrimmage.h"

#include "franchise/season/franchise_open.h"
#include "franchise/season/weeks.h"
#include "pending/match_people.h"

#include "../match_fixture.h"

#include <vector>

namespace match {
namespace {

using franchise::GameModeType;
using franchise::WeekType;

/// The chance cases draw from the match's streams.
using CeremonyLevels = MatchFlowFixture;

// Only the mode, the week and the scores are filled in. Controllers and records keep the defaults
// of ExcitementInputs, so a case that turns on them has to set them itself.
ExcitementInputs Inputs(GameModeType mode, WeekType week, int32_t score0, int32_t score1)
{
    ExcitementInputs in;
    in.gameModeType = static_cast<int32_t>(mode);
    in.weekType = static_cast<int32_t>(week);
    in.score = {score0, score1};
    return in;
}

TEST_F(CeremonyLevels, MarginSeasonAndRecordsGiveTheLevel)
{
    struct Case {
        const char* what;
        ExcitementInputs in;
        int32_t level;
    };
    // Side 0 leads 10 to 3 and alone has a controller. The inputs copied from this one change only
    // the records, and bothPlayed the controllers too.
    ExcitementInputs winningRecord = Inputs(GameModeType::Franchise, WeekType::Regular, 10, 3);
    winningRecord.controller = {true, false};
    winningRecord.record[0] = {10, 0, 2};  // 0.83 of the games won
    ExcitementInputs losingRecord = winningRecord;
    losingRecord.record[0] = {2, 0, 8};
    ExcitementInputs bothPlayed = winningRecord;
    bothPlayed.controller = {true, true};
    // Side 0 leads with 6 wins in 12 games, a share of 0.5, which is the even record that leaves
    // the level to chance. Side 1's share is 1 in 12, about 0.08.
    bothPlayed.record = {{{6, 0, 6}, {1, 0, 11}}};  // the leader's share counts, not the loser's
    ExcitementInputs noGames = winningRecord;
    // Without games there is no share of wins to work out (0 of 0), and the expected level is the
    // same 3 that a winning or a losing record gives.
    noGames.record[0] = {};
    // In the modes without a season a wider margin lowers the level: 7 points give 3, 8 and 14
    // give 2, 21 gives 1. A tie is outside that scale and gives 1. The championship gives 2 even
    // at 7 to 7, so the week has to count before the tie does; wild card and conference give 3 in
    // spite of a margin of 27.
    const std::vector<Case> cases = {
        {"exhibition by 7", Inputs(GameModeType::Exhibition, WeekType::Regular, 10, 3), 3},
        {"exhibition by 8", Inputs(GameModeType::Exhibition, WeekType::Regular, 3, 11), 2},
        {"online by 14", Inputs(GameModeType::Online, WeekType::Regular, 21, 7), 2},
        {"practice by 21", Inputs(GameModeType::Practice, WeekType::Regular, 28, 7), 1},
        {"exhibition tied", Inputs(GameModeType::Exhibition, WeekType::Regular, 7, 7), 1},
        {"championship", Inputs(GameModeType::Franchise, WeekType::Championship, 7, 7), 2},
        {"season tie", Inputs(GameModeType::Franchise, WeekType::Regular, 3, 3), 1},
        {"preseason", Inputs(GameModeType::Franchise, WeekType::Preseason, 10, 3), 1},
        {"all-star game", Inputs(GameModeType::Franchise, WeekType::AllStar, 10, 3), 1},
        {"wild card", Inputs(GameModeType::Franchise, WeekType::WildCard, 30, 3), 3},
        {"conference", Inputs(GameModeType::Franchise, WeekType::Conference, 30, 3), 3},
        {"a winning record", winningRecord, 3},
        {"a losing record", losingRecord, 3},
        {"no games yet", noGames, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CeremonyExcitement(c.in), c.level) << c.what;
    // An even record leaves it to chance, between 1 and 2 only.
    EXPECT_LE(CeremonyExcitement(bothPlayed), 2);
    EXPECT_GE(CeremonyExcitement(bothPlayed), 1);
}

TEST_F(CeremonyLevels, TheWinnerFlagIsForAWinnerAPersonPlays)
{
    ExcitementInputs in = Inputs(GameModeType::Exhibition, WeekType::Regular, 3, 10);
    in.controller = {false, true};
    EXPECT_EQ(CeremonyWinnerFlag(in), 1) << "the leader has a controller";
    in.controller = {true, false};
    EXPECT_EQ(CeremonyWinnerFlag(in), 0) << "the trailing side has one";
    in.controller = {true, true};
    in.score = {7, 7};
    EXPECT_EQ(CeremonyWinnerFlag(in), 0) << "a tie";
    ExcitementInputs final = Inputs(GameModeType::Franchise, WeekType::Championship, 3, 10);
    final.controller = {false, true};
    EXPECT_EQ(CeremonyWinnerFlag(final), 0) << "the championship";
    // Scores, controllers and mode are now those of the first case, which gave 1; the championship
    // week is the one difference left.
    final.gameModeType = static_cast<int32_t>(GameModeType::Exhibition);
    EXPECT_EQ(CeremonyWinnerFlag(final), 0) << "the week type alone decides, whatever the game mode";
}

/// Actors above the match that load for two frames and play for three.
struct FakeStage {
    ActorBuffer memory;
    std::vector<CeremonyActorRequest> started;
    std::vector<uint8_t> released;
    std::vector<int32_t> closedLevels;
    std::vector<int32_t> transitions;
    // The hooks count these two down by one a call, so 2 answers true, true, then false. They are
    // not filled up again for a second actor.
    int32_t loadingFrames = 2;
    int32_t playingFrames = 3;
    bool playsForEver = false;
};
// The hooks below capture nothing and reach their state through this object, so SetUp has to reset
// it for each test.
FakeStage stage;

constexpr uint8_t kFakeSlot = 3;

GameEndHooks FakeHooks()
{
    GameEndHooks hooks;
    hooks.actorMemoryFree = [] { return stage.memory; };
    hooks.actorStart = [](const CeremonyActorRequest& request) {
        stage.started.push_back(request);
        return kFakeSlot;
    };
    hooks.actorLoading = [](uint8_t) { return stage.loadingFrames-- > 0; };
    hooks.actorStep = [](uint8_t) { return stage.playsForEver || stage.playingFrames-- > 0; };
    hooks.actorRelease = [](uint8_t slot) { stage.released.push_back(slot); };
    return hooks;
}

class GameEnd : public MatchFlowFixture {
protected:
    void SetUp() override
    {
        MatchFlowFixture::SetUp();
        // The reset wipes the memory too, so it has to come before the next line, which offers
        // exactly the amount that a ceremony needs.
        stage = {};
        stage.memory = {0x100000, kCeremonyMemoryNeeded};
        SetGameEndHooks(FakeHooks());
        SetMatchScreenHooks({.transition = [](int32_t type, int32_t, uint32_t) { stage.transitions.push_back(type); },
                             .closeLevel = [](int32_t level) { stage.closedLevels.push_back(level); }});
        (void)pending::SidelineSetVisible(kCeremonySidelineMask, false);
    }
    void TearDown() override
    {
        // The empty hooks go in before the base class tears down, so nothing that it runs can
        // reach the fake stage.
        SetGameEndHooks({});
        SetMatchScreenHooks({});
        MatchFlowFixture::TearDown();
    }
    /// The states the phase passes through until the match is torn down, each once; whether the sideline shows,
    /// at each change; the side-control types that the end-of-game screens find.
    std::vector<int32_t> RunToTheEnd()
    {
        // The starting state is noted before the first frame, so the caller must have set the
        // GameEnd phase already; otherwise the loop does not run and this one state is all that is
        // returned.
        std::vector<int32_t> states{GameEndState()};
        sideline = {SidelineShown()};
        for (int32_t frame = 0; frame < 100 && CurrentPlayPhase() == PlayPhase::GameEnd; ++frame) {
            (void)UpdatePlayPhaseFrame(2);
            // The state is looked at once after each update: one that lasts several updates is
            // listed once, and one entered and left within a single update is not listed.
            if (GameEndState() != states.back())
                states.push_back(GameEndState());
            if (SidelineShown() != sideline.back())
                sideline.push_back(SidelineShown());
            // This is read again at every update in the Screens state, so the last reading there
            // stands. If that state is never seen, the array keeps its initial values.
            if (GameEndState() == static_cast<int32_t>(GameEndStage::Screens))
                screensFind = {CurrentSideControlType(0), CurrentSideControlType(1)};
        }
        return states;
    }
    static bool SidelineShown()
    {
        return (pending::SidelineShownSlots() & kCeremonySidelineMask) == kCeremonySidelineMask;
    }
    std::array<SideControlType, 2> screensFind{};
    std::vector<bool> sideline;
};

TEST_F(GameEnd, ACeremonyLoadsAndPlaysItsActorThenHandsTheSidesToTheScreens)
{
    ScrimSetScore(0, 17, ScoreNotify::No);
    ScrimSetScore(1, 10, ScoreNotify::No);
    SetPlayPhase(0, PlayPhase::GameEnd);
    ASSERT_EQ(ChooseGameEndCeremony(), 1) << "side 0 won away from its end";
    // States 1 and 2 are the ones that an actor adds: without an actor the run is 0, 3, 4, 5, as
    // the next test expects.
    EXPECT_EQ(RunToTheEnd(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(stage.started.size(), 1u) << "one step, one actor";
    const CeremonyActorRequest& request = stage.started[0];
    EXPECT_EQ(request.kind, 1);
    EXPECT_EQ(request.type, 2);
    EXPECT_EQ(request.flags, 5u);
    EXPECT_EQ(request.option1, 1);
    EXPECT_GE(request.excitement, 1);
    EXPECT_LE(request.excitement, 3);
    EXPECT_EQ(request.excitement, GameEndExcitement());
    EXPECT_EQ(request.winner, GameEndWinnerFlag());
    // The buffer is the last kCeremonyBufferSize bytes of the free memory, so its base is the end
    // of that memory less its own size.
    EXPECT_EQ(request.buffer.base, 0x100000u + kCeremonyMemoryNeeded - kCeremonyBufferSize) << "from the top";
    EXPECT_EQ(request.buffer.size, kCeremonyBufferSize);
    EXPECT_EQ(stage.released, (std::vector<uint8_t>{kFakeSlot})) << "released once, as the ceremony finishes";
    EXPECT_EQ(sideline, (std::vector<bool>{false, true, false})) << "the step shows the sideline; the end hides it";
    EXPECT_EQ(GameEndStepIndex(), 1);
    EXPECT_EQ(stage.closedLevels, (std::vector<int32_t>{2})) << "the ceremony takes the screen once";
    EXPECT_TRUE(stage.transitions.empty()) << "a single step has no white flash between steps";
    EXPECT_EQ(screensFind[0], SideControlType::QuarterBreak);
    EXPECT_EQ(screensFind[1], SideControlType::QuarterBreak);
}

TEST_F(GameEnd, WithoutACeremonyOrTheMemoryForItsActorsTheScreensComeAtOnce)
{
    struct Case {
        const char* what;
        uint16_t score1;
        uint32_t memory;
    };
    // The first case has memory enough and lacks only a winner; the other two have a winner, 10 to
    // 7, and lack only the memory. One byte less than kCeremonyMemoryNeeded is already too little.
    for (const Case& c : {Case{"a tie", 7, kCeremonyMemoryNeeded}, Case{"a byte short", 10, kCeremonyMemoryNeeded - 1},
                          Case{"no actor memory", 10, 0}}) {
        // The cases share one SetUp, so the requests of the case before have to be cleared by
        // hand.
        stage.started.clear();
        stage.memory.size = c.memory;
        ScrimSetScore(0, 7, ScoreNotify::No);
        ScrimSetScore(1, c.score1, ScoreNotify::No);
        SetPlayPhase(0, PlayPhase::GameEnd);
        EXPECT_EQ(RunToTheEnd(), (std::vector<int32_t>{0, 3, 4, 5})) << c.what;
        EXPECT_TRUE(stage.started.empty()) << c.what;
        SetPlayPhase(0, PlayPhase::None);
    }
}

TEST_F(GameEnd, TheInputCutsAPlayingCeremonyShortOnlyAfterNinetyFrames)
{
    // The actor never finishes by itself, so only the input can end the ActorPlays state.
    stage.playsForEver = true;
    ScrimSetScore(0, 3, ScoreNotify::No);
    ScrimSetScore(1, 10, ScoreNotify::No);
    SetPlayPhase(0, PlayPhase::GameEnd);
    // Each update passes 2, so ten of them bring the ceremony to frame 20. The forty further down
    // bring it to frame 100, past the limit of 90.
    for (int32_t frame = 0; frame < 10; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    ASSERT_EQ(GameEndState(), static_cast<int32_t>(GameEndStage::ActorPlays));
    GameEndInputListener(0, 7, 1.0f);
    EXPECT_EQ(GameEndState(), static_cast<int32_t>(GameEndStage::ActorPlays)) << "frame 20 is too early";
    for (int32_t frame = 0; frame < 40; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    // At frame 100 the time no longer holds the input back, so it is the code itself that is
    // refused.
    GameEndInputListener(0, 5, 1.0f);
    EXPECT_EQ(GameEndState(), static_cast<int32_t>(GameEndStage::ActorPlays)) << "code 5 does not cut";
    GameEndInputListener(0, 13, 1.0f);
    EXPECT_EQ(GameEndState(), static_cast<int32_t>(GameEndStage::Presentation));
    // No update runs after the cut, so the listener itself has released the actor as well as moved
    // the state on.
    EXPECT_EQ(stage.released, (std::vector<uint8_t>{kFakeSlot}));
}

}  // namespace
}  // namespace match
