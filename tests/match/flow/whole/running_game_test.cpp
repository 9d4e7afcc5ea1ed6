// The running game on the real engine, with starter teams whose offense calls one run on every down. On a dive the
// quarterback hands the ball to his back, the hand-off is in the play's event list, and the back runs with it or is
// brought down holding it; on a toss he catches the pitch. A ball left lying on the field is taken up, or its play
// ends.
#include "core/state/state_blocks.h"
#include "match/assign/commands/command_state.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/people/motion.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace match {
namespace {

constexpr uint8_t kRunWithBall = 1;

class RunningGame : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match's group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
    }
    void TearDown() override
    {
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
};

/// What the hand-offs of the watched plays came to.
struct HandOffWatch {
    int32_t handOffs = 0;
    int32_t toTheNamedRunner = 0;  ///< the ball was in the hands of the player the event names
    int32_t byTheQuarterback = 0;
    int32_t runnerRan = 0;  ///< the runner went on to carry the ball with his run
    int32_t seen = 0;
    const FieldPlayer* runner = nullptr;
    bool ran = false;
    bool heldAtTheEnd = false;
    bool fumbled = false;  ///< a hit knocked the ball out of the runner's hands
    int32_t carried = 0;   ///< the runner ran with the ball, was brought down still holding it, or fumbled it
    int32_t finished = 0;  ///< hand-offs whose play ended before the match was cut off

    void Frame()
    {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay) {
            finished += runner != nullptr;
            if (runner != nullptr && (ran || heldAtTheEnd || fumbled))
                ++carried;
            seen = 0;
            runner = nullptr;
            return;
        }
        for (; seen < IGStateEventCount(); ++seen) {
            const IGStateEvent* event = IGStateEventAt(seen);
            if (event->code == static_cast<uint16_t>(EventCode::HandOffTaken))
                HandOff(*event);
            // The runner held the ball the frame before the ball came loose.
            if (event->code == static_cast<uint16_t>(EventCode::Fumble) && heldAtTheEnd)
                fumbled = true;
        }
        heldAtTheEnd = runner != nullptr && CurrentBallHolder() == runner;
        if (heldAtTheEnd && !ran && (runner->script[0].Opcode() & kAssignOpcodeMask) == kRunWithBall) {
            ran = true;
            ++runnerRan;
        }
    }

    void HandOff(const IGStateEvent& event)
    {
        ++handOffs;
        const FieldPlayer* taker = AsPlayer(EntityFromHandle(event.subject));
        const FieldPlayer* giver = AsPlayer(EntityFromHandle(event.detailA));
        byTheQuarterback += giver != nullptr && giver->playingPosition == static_cast<uint8_t>(PositionCode::QB);
        toTheNamedRunner += taker != nullptr && CurrentBallHolder() == taker;
        runner = taker;
        ran = false;
        fumbled = false;
    }
};

TEST_F(RunningGame, OnADiveTheQuarterbackHandsTheBallToHisBackWhoRunsWithIt)
{
    // Dives on every down, over matches of several seeds until enough hand-offs were seen: a dive blown up in the
    // backfield may end before the exchange, and how many do moves with every change of the engine.
    constexpr std::array<uint32_t, 3> kSeeds = {2, 1, 3};
    HandOffWatch watch;
    int32_t plays = 0;
    for (const uint32_t seed : kSeeds) {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 0;
        options.frameLimit = 12'000;  // the kick-off and some ten downs
        options.offenseCall = [](int32_t down) {
            return down >= 1 && down <= 4 ? std::string("HB Dive") : std::string();
        };
        options.observer = [&watch](int64_t) { watch.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
        plays += outcome.plays;
        if (watch.handOffs >= 6)
            break;
    }
    ASSERT_GE(watch.handOffs, 3) << "too few hand-offs in " << plays << " plays";
    EXPECT_EQ(watch.byTheQuarterback, watch.handOffs);
    EXPECT_EQ(watch.toTheNamedRunner, watch.handOffs) << "the event names the player who then holds the ball";
    EXPECT_EQ(watch.carried, watch.finished) << "no runner was left without the ball or standing with it";
    EXPECT_GE(watch.runnerRan, watch.handOffs / 2) << "most runners went on with the ball in their own run";
}

TEST_F(RunningGame, OffTackleRunsCountersDrawsAndStretchesAreHandedToTheBack)
{
    // Each of these runs sends the back along a bearing to the point where the quarterback's pivot meets him; a back
    // who ran on along his bearing past that point would be out of reach, and the quarterback would keep the ball.
    // A run blown up in the backfield may end before the exchange, so most snaps, not all, see the hand-off: some nine
    // in ten over these seeds, the rest ended by a lineman who has beaten his block (some six in ten while a lineman
    // who won his contest could not start his block). How many are blown up in one match moves with every change of the
    // engine, so the snaps of twelve seeds are counted together: with six, a share of six in ten fell below one in two
    // about one run in fifteen. The draw hands off only after the quarterback has shown a pass set, so he stands in the
    // backfield longest: some three in five of its snaps see the hand-off, and the sample must show at least two in
    // five.
    constexpr std::array<uint32_t, 12> kSeeds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (const char* call : {"HB Off Tackle", "HB Counter", "HB Draw", "Stretch Right"}) {
        SCOPED_TRACE(call);
        HandOffWatch watch;
        int32_t snaps = 0;
        for (const uint32_t seed : kSeeds) {
            bool live = false;
            HeadlessMatchOptions options;
            options.homeTeam = 1;
            options.awayTeam = 2;
            options.seed = seed;
            options.quarterOption = 0;
            options.frameLimit = 12'000;
            const std::string name = call;
            options.offenseCall = [name](int32_t down) { return down >= 1 && down <= 4 ? name : std::string(); };
            options.observer = [&](int64_t) {
                const bool nowLive = CurrentPlayPhase() == PlayPhase::DuringPlay;
                snaps += nowLive && !live && ScrimDown() >= 1;
                live = nowLive;
                watch.Frame();
            };
            const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
            ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
        }
        ASSERT_GE(snaps, 30) << "too few snaps of the run";
        const bool draw = std::string_view(call) == "HB Draw";
        EXPECT_GE(watch.handOffs * (draw ? 5 : 2), snaps * (draw ? 2 : 1))
            << watch.handOffs << " hand-offs in " << snaps << " snaps";
        EXPECT_EQ(watch.toTheNamedRunner, watch.handOffs);
    }
}

TEST_F(RunningGame, AtTheSnapOfADiveThePlaysideLinemenArePairedWithTheirMenWhileStillInTheirStance)
{
    // The snap pairs the run blockers with the defenders across from them while they are still in their reaction
    // wait, and their run block keeps that pairing when it starts; a lineman left out of it chases whichever man the
    // frame's matching hands him and loses the men in front of him. On a dive to the right the guard, the tackle and
    // the end on that side keep the men they were given; the centre and the backside are let go to be matched anew.
    constexpr uint8_t kWait = 51;
    constexpr uint8_t kFirstLineman = 5;  // left tackle
    constexpr uint8_t kLastLineman = 9;   // right tackle
    constexpr uint8_t kCentre = 7;
    int32_t snaps = 0;
    int32_t pairedSnaps = 0;
    bool live = false;
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 1;
    options.quarterOption = 0;
    options.frameLimit = 12'000;
    options.offenseCall = [](int32_t down) { return down >= 1 && down <= 4 ? std::string("HB Dive") : std::string(); };
    options.observer = [&](int64_t) {
        const bool nowLive = CurrentPlayPhase() == PlayPhase::DuringPlay;
        const bool snapped = nowLive && !live;
        live = nowLive;
        if (!snapped || ScrimDown() < 1)
            return;
        int32_t paired = 0;
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), i);
            if (player == nullptr || player->playingPosition < kFirstLineman ||
                player->playingPosition > kLastLineman || player->playingPosition == kCentre ||
                player->script[0].Opcode() != kWait)
                continue;
            const EngagementState state = PlayerEngagementState(*player);
            paired += (state == EngagementState::Assigned || state == EngagementState::SecondLevel) &&
                      EngagementPartner(*player) != nullptr;
        }
        ++snaps;
        pairedSnaps += paired >= 2;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    ASSERT_GE(snaps, 5);
    EXPECT_GT(pairedSnaps * 4, snaps * 3)
        << pairedSnaps << " of " << snaps << " dives had two linemen besides the centre paired at the snap";
}

/// The snaps of the watched plays, and those on which the quarterback was brought down still holding the ball with no
/// hand-off made.
struct CaughtAtTheMeshWatch {
    int32_t snaps = 0;
    int32_t caught = 0;
    bool live = false;
    bool handedOff = false;
    bool quarterbackHolds = false;
    int32_t seen = 0;

    void Frame()
    {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay || ScrimDown() < 1) {
            caught += live && !handedOff && quarterbackHolds;
            live = false;
            return;
        }
        if (!live) {
            ++snaps;
            live = true;
            handedOff = false;
            seen = 0;
        }
        for (; seen < IGStateEventCount(); ++seen)
            handedOff |= IGStateEventAt(seen)->code == static_cast<uint16_t>(EventCode::HandOffTaken);
        const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
        quarterbackHolds = holder != nullptr && holder->playingPosition == static_cast<uint8_t>(PositionCode::QB);
    }
};

TEST_F(RunningGame, OnAnOffTackleRunTheLineHoldsItsMenOffTheQuarterbackUntilTheHandOff)
{
    // The linemen paired with the men in front of them at the snap start their blocks as they reach them, whichever of
    // the two wins the contest of their ratings. When the contest's winner was given no engagement to start, he
    // walked beside his man for the two seconds until the drive form opened to linemen, and the tackle he had been
    // given reached the quarterback at the mesh, before the exchange, on a third of the off-tackle runs; now on one
    // in twenty. Six seeds give some seventy snaps, so that the floor of one in six stands clear of both.
    constexpr std::array<uint32_t, 6> kSeeds = {1, 2, 3, 4, 5, 6};
    CaughtAtTheMeshWatch watch;
    for (const uint32_t seed : kSeeds) {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 0;
        options.frameLimit = 12'000;
        options.offenseCall = [](int32_t down) {
            return down >= 1 && down <= 4 ? std::string("HB Off Tackle") : std::string();
        };
        options.observer = [&watch](int64_t) { watch.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    }
    ASSERT_GE(watch.snaps, 40) << "too few snaps of the run";
    EXPECT_LE(watch.caught * 6, watch.snaps) << "the quarterback was brought down before the hand-off on "
                                             << watch.caught << " of " << watch.snaps << " snaps";
}

/// How the quarterback carried out the exchange of each watched draw while he was still in his pocket: how far he
/// drifted from where the exchange began, and whether he held his pass set side-on to the field as he did.
struct DrawMeshWatch {
    static constexpr uint8_t kExchange = 97;
    int32_t draws = 0;    ///< snaps on which the quarterback began the exchange in the pocket
    int32_t drifted = 0;  ///< of those, the ones on which he moved at least half a yard before the pocket closed
    int32_t sideOn = 0;   ///< and faced across the field, not downfield nor back at his runner, as he left it
    bool live = false;
    bool began = false;
    core::Vec3T from{};
    core::Vec3T last{};
    core::Angle lastHeading = 0;

    void Frame()
    {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay || ScrimDown() < 1) {
            if (live && began)
                Close();
            live = false;
            began = false;
            return;
        }
        live = true;
        FieldPlayer* passer = nullptr;
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), i);
            if (player != nullptr && player->playingPosition == static_cast<uint8_t>(PositionCode::QB))
                passer = player;
        }
        if (passer == nullptr || passer->script[0].Opcode() != kExchange || !BallHolderInPocket(*passer))
            return;
        if (!began)
            from = passer->position;
        began = true;
        last = passer->position;
        lastHeading = passer->heading;
    }

    void Close()
    {
        ++draws;
        const bool moved = std::hypot(last.x - from.x, last.y - from.y) >= 0.5f;
        drifted += moved;
        // Downfield and back at the runner both lie within 45 degrees of the line of the field; side-on lies off it.
        const core::Angle offTheLine = core::AngleDistance(lastHeading, core::kQuarterTurn);
        sideOn += moved && offTheLine >= core::kQuarterTurn / 2 && offTheLine <= 3 * core::kQuarterTurn / 2;
    }
};

TEST_F(RunningGame, OnADrawFromUnderCentreThePasserDriftsTowardHisBackShowingHisPassSet)
{
    // The draw's passer does not pivot: from the pocket he steps toward his back side-on, as in his pass set, and
    // meets him for the late exchange. When the pocket's clip choice left his steer request at 0 he stood facing
    // downfield until the pocket closed and was caught holding the ball on a fifth of the draws; when the exchange
    // was given the side's arm code in place of the pivot's arm he walked straight at the back, facing him.
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 1;
    options.quarterOption = 0;
    options.frameLimit = 12'000;
    options.offenseCall = [](int32_t down) { return down >= 1 && down <= 4 ? std::string("HB Draw") : std::string(); };
    DrawMeshWatch watch;
    options.observer = [&watch](int64_t) { watch.Frame(); };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    ASSERT_GE(watch.draws, 8) << "too few draws";
    EXPECT_GE(watch.drifted * 10, watch.draws * 9) << watch.drifted << " of " << watch.draws << " draws";
    EXPECT_GE(watch.sideOn * 10, watch.draws * 8) << watch.sideOn << " of " << watch.draws << " draws";
}

/// The gains of the watched carries after a hand-off: where the back who took the ball was last seen holding it,
/// beyond the ball spot in the direction his side attacks.
struct CarryWatch {
    std::vector<float> gains;
    int32_t seen = 0;
    const FieldPlayer* runner = nullptr;
    float spotY = 0.0f;
    float attack = 1.0f;  ///< +1 when the offense attacks +y
    float lastY = 0.0f;
    bool live = false;

    void Frame()
    {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay) {
            if (runner != nullptr)
                gains.push_back((lastY - spotY) * attack);
            runner = nullptr;
            live = false;
            seen = 0;
            return;
        }
        if (!live)
            Snap();
        for (; seen < IGStateEventCount(); ++seen) {
            const IGStateEvent* event = IGStateEventAt(seen);
            if (event->code == static_cast<uint16_t>(EventCode::HandOffTaken))
                runner = AsPlayer(EntityFromHandle(event->subject));
        }
        if (runner != nullptr && CurrentBallHolder() == runner)
            lastY = runner->position.y;
    }

    void Snap()
    {
        live = true;
        spotY = ScrimBallSpot().y;
        float defence = 0.0f;
        for (uint8_t i = 0; i < 11; ++i) {
            if (const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), i))
                defence += player->position.y - spotY;
        }
        attack = defence >= 0.0f ? 1.0f : -1.0f;
    }
};

TEST_F(RunningGame, DivesBehindTheStarterLinesGainYards)
{
    // A dive is handed to the back behind his blockers and run at the hole between guard and centre: the line must
    // hold the men in front of it long enough for him to reach the line, and a tackler brings him down from any
    // side. When the blocks never locked, or the run hole was not set for the play, the men in front of the line met
    // the back behind it: dives lost a yard a carry and fewer than one in five gained. A real professional dive gains
    // on some two carries in three, four yards a carry; the floor is a gain on most carries and a yard a carry, which
    // leaves room for the seeds' spread and is far above the old faults.
    // Sixteen seeds' dives, some 160 carries: the share that gains moves by a tenth between one set of eight seeds and
    // the next.
    constexpr std::array<uint32_t, 16> kSeeds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    constexpr size_t kLeastCarries = 30;
    CarryWatch watch;
    for (const uint32_t seed : kSeeds) {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 0;
        options.frameLimit = 12'000;
        options.offenseCall = [](int32_t down) {
            return down >= 1 && down <= 4 ? std::string("HB Dive") : std::string();
        };
        options.observer = [&watch](int64_t) { watch.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    }
    ASSERT_GE(watch.gains.size(), kLeastCarries);
    const auto gained = std::count_if(watch.gains.begin(), watch.gains.end(), [](float g) { return g > 0.0f; });
    float total = 0.0f;
    for (const float gain : watch.gains)
        total += gain;
    const float average = total / static_cast<float>(watch.gains.size());
    EXPECT_GT(gained * 2, static_cast<std::ptrdiff_t>(watch.gains.size()))
        << gained << " of " << watch.gains.size() << " carries gained";
    EXPECT_GE(average, 1.0f) << "yards a carry over " << watch.gains.size() << " carries";
}

/// How often the watched backs, running with the ball after a hand-off, ran in the motion style of a normal or a power
/// run: the style that lets a carrier run at the full speed his Speed rating gives.
struct CarrierStyleWatch {
    int32_t framesRun = 0;
    int32_t framesRunning = 0;  ///< frames whose applied motion style was a normal or a power run
    int32_t seen = 0;
    const FieldPlayer* runner = nullptr;

    void Frame()
    {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay) {
            runner = nullptr;
            seen = 0;
            return;
        }
        for (; seen < IGStateEventCount(); ++seen) {
            const IGStateEvent* event = IGStateEventAt(seen);
            if (event->code == static_cast<uint16_t>(EventCode::HandOffTaken))
                runner = AsPlayer(EntityFromHandle(event->subject));
        }
        if (runner == nullptr || CurrentBallHolder() != runner ||
            (runner->script[0].Opcode() & kAssignOpcodeMask) != kRunWithBall)
            return;
        ++framesRun;
        framesRunning += MotionStyleOf(*runner) == kNormalRun || MotionStyleOf(*runner) == kPowerRun;
    }
    static constexpr uint8_t kNormalRun = 1;
    static constexpr uint8_t kPowerRun = 2;
};

TEST_F(RunningGame, ABackWhoTakesTheHandOffRunsInTheStyleHisRunAsksFor)
{
    // The run asks the motion for its run style beside its heading and speed: a normal run sprints (style 1, the full
    // speed that his rating gives) and a power run drives (style 2); only a cautious run behind a blocker or near a
    // sideline, and the moves, take another. When the run's style never reached the motion, a carrier ran in the
    // style the motion falls back on, capped at 0.8 of his speed while his pursuers sprinted, until running straight
    // for a while let it switch to a sprint: some two frames of carries in five were run as a sprint, against some
    // seven in ten when the style is the run's.
    // Nine matches: the share is a figure of the whole sample, and three let one match's few sprints decide it.
    constexpr std::array<uint32_t, 9> kSeeds = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    CarrierStyleWatch watch;
    for (const uint32_t seed : kSeeds) {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 0;
        options.frameLimit = 12'000;
        options.offenseCall = [](int32_t down) {
            return down >= 1 && down <= 4 ? std::string("HB Dive") : std::string();
        };
        options.observer = [&watch](int64_t) { watch.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    }
    ASSERT_GE(watch.framesRun, 300) << "too few frames of carries watched";
    EXPECT_GE(watch.framesRunning * 5, watch.framesRun * 3)
        << watch.framesRunning << " of " << watch.framesRun << " frames in the style of a normal or a power run";
}

/// What became of the pitches of the watched plays: the back took the pitch when he went on to run with it or was
/// brought down holding it.
struct PitchWatch {
    int32_t pitched = 0;
    int32_t caught = 0;  ///< the back took the pitch: he ran with it or was brought down holding it
    int32_t seen = 0;
    bool pitchedNow = false;
    bool caughtNow = false;

    void Frame()
    {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay) {
            pitched += pitchedNow;
            caught += pitchedNow && caughtNow;
            pitchedNow = false;
            caughtNow = false;
            seen = 0;
            return;
        }
        for (; seen < IGStateEventCount(); ++seen)
            pitchedNow |= IGStateEventAt(seen)->code == kPitchEvent;
        const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
        const uint8_t head = holder != nullptr ? holder->script[0].Opcode() & kAssignOpcodeMask : 0;
        caughtNow |= pitchedNow && holder != nullptr &&
                     holder->playingPosition == static_cast<uint8_t>(PositionCode::HB) &&
                     (head == kRunWithBall || head == kTackled);
    }
    static constexpr uint16_t kPitchEvent = 7;
    /// A back who is brought down as the pitch reaches him caught it, and is tackled holding it.
    static constexpr uint8_t kTackled = 16;
};

TEST_F(RunningGame, OnATossTheHalfbackCatchesThePitchOnHisWayWideAndRunsWithIt)
{
    // The pitch leads the back on his path at the speed he has as it leaves the hand, and he keeps running his path
    // until it reaches him. Now and then a pitch comes loose, and which match shows how many moves with every change
    // of the engine, so the tosses of several seeds' matches are counted together.
    constexpr std::array<uint32_t, 5> kSeeds = {4, 1, 2, 3, 5};
    PitchWatch watch;
    int32_t plays = 0;
    for (const uint32_t seed : kSeeds) {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 0;
        options.frameLimit = 12'000;
        options.offenseCall = [](int32_t down) {
            return down >= 1 && down <= 4 ? std::string("HB Toss") : std::string();
        };
        options.observer = [&watch](int64_t) { watch.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
        plays += outcome.plays;
    }
    ASSERT_GE(watch.pitched, 10) << "too few pitches in " << plays << " plays";
    EXPECT_GE(watch.caught * 100, watch.pitched * 85) << watch.caught << " of " << watch.pitched << " pitches caught";
}

/// What became of the balls left lying on the field in the watched plays: a fumble, a muffed or blocked kick, a kick
/// that came down untouched. A dead ball lying after an incompletion does not count.
struct LooseBallWatch {
    int32_t loose = 0;         ///< balls left lying
    int32_t takenUp = 0;       ///< of them, balls that a player then held, also when his taking it ended the play
    int32_t looseTakenUp = 0;  ///< of those, fumbled or muffed balls, which wait out the pick-up delay
    int64_t longest = 0;       ///< the most frames a ball lay before it was taken up or its play ended
    int64_t lyingSince = -1;
    bool fumbledOrMuffed = false;

    void Frame(int64_t frame)
    {
        const BallRecord* ball = CurrentBall();
        const bool live = CurrentPlayPhase() == PlayPhase::DuringPlay;
        const bool lying = live && ball != nullptr && ball->state == static_cast<int32_t>(BallState::Dead) &&
                           ball->subState != static_cast<int32_t>(BallDeadSub::Dead);
        if (lying && lyingSince < 0) {
            lyingSince = frame;
            ++loose;
            fumbledOrMuffed = ball->subState == static_cast<int32_t>(BallDeadSub::LooseRule1) ||
                              ball->subState == static_cast<int32_t>(BallDeadSub::LooseRule2);
        }
        if (lyingSince < 0 || lying)
            return;
        longest = std::max(longest, frame - lyingSince);
        // The kicking side that downs its punt or falls on a muff ends the play with the ball in a player's hands, in
        // the frame the ball is taken: that ball was taken up as much as one carried on. A play that ends around a
        // lying ball leaves it in no player's hands.
        const bool held = AsPlayer(CurrentBallHolder()) != nullptr;
        takenUp += held;
        looseTakenUp += held && fumbledOrMuffed;
        lyingSince = -1;
    }
};

TEST_F(RunningGame, ABallLeftLyingOnTheFieldIsTakenUpOrItsPlayEnds)
{
    // The players run to a lying ball and scoop it up: its scoop reaches the ball where the pick-up plan puts it, and
    // a fumble may be taken up once its short delay has run. Nobody stands around a ball that lies for ever. Which
    // match first shows a ball taken up moves with every change of the engine, so several seeds are played in turn;
    // no ball lies too long on any of them.
    constexpr int64_t kMostLyingFrames = 900;  // half a minute of live play
    // Fumbles are rare in one-minute quarters, and twenty seeds may hold none: most balls left lying are punts and
    // muffed punts, and many of those that are taken up are taken by the kicking side, whose taking ends the play.
    // Forty seeds hold a few fumbled or muffed balls that are taken up once their pick-up delay has run.
    constexpr std::array<uint32_t, 40> kSeeds = {5,  1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                                 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
    int32_t loose = 0;
    int32_t takenUp = 0;
    int32_t looseTakenUp = 0;
    for (const uint32_t seed : kSeeds) {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 0;
        options.frameLimit = 12'000;
        LooseBallWatch watch;
        options.observer = [&watch](int64_t frame) { watch.Frame(frame); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
        EXPECT_LT(watch.longest, kMostLyingFrames) << "a ball lay " << watch.longest << " frames; seed " << seed;
        // A match that the frame limit cuts off may stop while a ball has just come to lie; that ball has not lain
        // too long, so it fails the test only once it has lain as long as a finished lie may.
        const bool lyingTooLong = outcome.finished || outcome.frames - watch.lyingSince >= kMostLyingFrames;
        if (watch.lyingSince >= 0 && lyingTooLong)
            ADD_FAILURE() << "a ball still lies since frame " << watch.lyingSince << "; " << outcome.stopReason;
        loose += watch.loose;
        takenUp += watch.takenUp;
        looseTakenUp += watch.looseTakenUp;
        if (looseTakenUp >= 1)
            break;
    }
    ASSERT_GE(loose, 1) << "no ball was left lying";
    EXPECT_GE(looseTakenUp, 1) << "no fumbled or muffed ball was taken up; " << takenUp << " of " << loose
                               << " lying balls were";
}

/// How the quarterbacks of the watched plays turned while they pivoted to hand off: the largest turn of one tick
/// beside the most that the motion lets a player of his agility turn standing, and where each pivot left him.
struct PivotWatch {
    static constexpr uint8_t kPivot = 96;
    static constexpr uint8_t kPairedAction = 16;
    static constexpr uint8_t kKnockDown = 10;
    int32_t pivots = 0;
    int32_t ticks = 0;
    float worstOverLimit = 0.0f;  ///< the largest turn of a tick less the player's limit, in degrees
    float worstTurn = 0.0f;
    float worstMiss = 0.0f;  ///< how far from the pivot's heading the largest miss left its quarterback, in degrees
    FieldPlayer* quarterback = nullptr;
    core::Angle last = 0;
    core::Angle target = 0;  ///< the heading the pivot turns him to, kept while it runs
    bool pivoting = false;

    static float Degrees(core::Angle a)
    {
        a &= core::kAngleMask;
        const core::Angle s = a >= core::kHalfTurn ? a - core::kFullTurn : a;
        return static_cast<float>(s) * 360.0f / static_cast<float>(core::kFullTurn);
    }

    void Frame()
    {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay) {
            quarterback = nullptr;
            pivoting = false;
            return;
        }
        if (quarterback == nullptr) {
            for (uint8_t i = 0; i < 11; ++i) {
                FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), i);
                if (player != nullptr && player->playingPosition == static_cast<uint8_t>(PositionCode::QB))
                    quarterback = player;
            }
            if (quarterback == nullptr)
                return;
            last = quarterback->heading;
        }
        const bool inPivot = (quarterback->script[0].Opcode() & kAssignOpcodeMask) == kPivot;
        if (inPivot || pivoting) {
            const float turn = std::fabs(Degrees(quarterback->heading - last));
            const float agility = RatingFactorG(quarterback->RatingOf(Rating::Agility));
            worstTurn = std::max(worstTurn, turn);
            worstOverLimit = std::max(worstOverLimit, turn - agility * 22.0f);
            ++ticks;
        }
        if (inPivot && !pivoting)
            ++pivots;
        // A pivot that a contact cut short (the paired action, command 16, or a knock-down by a man who ran into
        // him, command 10, took its place) ends where the hit found him, not on the heading of his hand-off.
        const uint8_t after = quarterback->script[0].Opcode() & kAssignOpcodeMask;
        if (!inPivot && pivoting && after != kPairedAction && after != kKnockDown)
            worstMiss = std::max(worstMiss, std::fabs(Degrees(quarterback->heading - target)));
        if (inPivot)
            target = quarterback->work.exchange.pivotHeading;
        pivoting = inPivot;
        last = quarterback->heading;
    }
};

TEST_F(RunningGame, AQuarterbackPivotingToHandOffTurnsNoFasterThanHeCanTurnStanding)
{
    // The pivot's clip turns the quarterback to the heading of his hand-off over its length. When the clip gave its
    // turn no length, the whole turn was made again on every tick: he spun two and a half times in a third of a second
    // and only then settled, facing wherever the spin stopped. Each way of turning is watched, to either side.
    struct Case {
        const char* play;
        uint32_t seed;
    };
    constexpr std::array<Case, 4> kCases = {{{"HB Off Tackle", 1}, {"HB Dive", 2}, {"HB Counter", 3}, {"FB Dive", 4}}};
    PivotWatch watch;
    for (const Case& c : kCases) {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = c.seed;
        options.quarterOption = 0;
        options.frameLimit = 8'000;
        const std::string play = c.play;
        options.offenseCall = [play](int32_t down) { return down >= 1 && down <= 4 ? play : std::string(); };
        options.observer = [&watch](int64_t) { watch.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    }
    ASSERT_GE(watch.pivots, 8) << "too few pivots watched";
    EXPECT_LE(watch.worstOverLimit, 0.01f) << "the largest turn of a tick was " << watch.worstTurn << " degrees";
    // The clip turns him by its own 140 degrees and spreads the rest over its length; its last frame's share of the
    // rest is lost when the clip's end is seen on that frame, and the turn stops there. The long clockwise pivot
    // (78/128 of a turn) plays the clip at 140/219.375 of its pace and turns the rest of 79.375 degrees over its
    // 19 / 0.638 ticks: 5.33 degrees a frame of two ticks.
    constexpr float kOneFrameOfTheLongPivotsRest = 2.0f * 79.375f * (140.0f / 219.375f) / 19.0f;
    EXPECT_LE(watch.worstMiss, kOneFrameOfTheLongPivotsRest + 0.01f)
        << "a pivot ended this many degrees from its heading";
}

}  // namespace
}  // namespace match
