// A play's life on the real engine, in a headless match of the starter league's first two teams: the eleven of each
// side are that team's own players, read with their ratings for the play; and a ball carrier who is tackled goes
// down in the pair clip, the whistle ends the play, and both men get up again. A carrier hurt in a contact that did not
// bring him down lies on the ground with the ball, and is down there.
#include "match/flow/standalone/headless_match.h"

#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/crew/referee_commands.h"

#include "match/engine/environment.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/interaction.h"
#include "match/world/events/event_list.h"
#include "match/world/presnap/pre_snap.h"

#include "core/state/state_blocks.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

namespace match {
namespace {

constexpr uint8_t kTackledCommand = 16;
constexpr uint8_t kTacklerCommand = 17;
constexpr uint8_t kRunWithBall = 1;
constexpr uint8_t kInjuredCommand = 72;
constexpr uint8_t kNoActorSlot = 255;
constexpr uint8_t kLyingAction = 2;

class PlayLifecycle : public test::FranchiseTest {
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

    static HeadlessMatchOptions ShortMatch(uint32_t seed, int64_t frames)
    {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 0;
        options.frameLimit = frames;
        return options;
    }
};

TEST_F(PlayLifecycle, EachSideSnapsWithItsOwnPlayersAndTheirRatings)
{
    bool seen = false;
    HeadlessMatchOptions options = ShortMatch(1, 2400);
    options.observer = [&seen](int64_t) {
        if (seen || CurrentPlayPhase() != PlayPhase::DuringPlay)
            return;
        seen = true;
        for (uint8_t side = 0; side < 2; ++side) {
            std::set<uint16_t> ids;
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                const FieldPlayer& player = *PlayerRecordAt(side, index);
                EXPECT_NE(player.playerId, kNoPlayerId) << "side " << int{side} << " place " << int{index};
                EXPECT_GT(player.RatingOf(Rating::Speed), 0) << "side " << int{side} << " place " << int{index};
                ids.insert(player.playerId);
            }
            EXPECT_EQ(ids.size(), kPlayersPerSide) << "nobody fills two places of side " << int{side};
        }
    };
    (void)PlayHeadlessMatch(options);
    EXPECT_TRUE(seen) << "the opening kick-off was snapped";
}

TEST_F(PlayLifecycle, ATackledCarrierGoesDownTheWhistleEndsThePlayAndBothGetUp)
{
    struct Watch {
        const FieldPlayer* carrier = nullptr;
        uint8_t tackler = kPlayersPerSide;
        int64_t tackledAt = -1;
        int64_t whistleAt = -1;
        int64_t upAt = -1;
    } watch;
    // Seed 4 tackles a ball carrier within its first plays.
    HeadlessMatchOptions options = ShortMatch(4, 4000);
    options.observer = [&watch](int64_t frame) {
        const PlayPhase phase = CurrentPlayPhase();
        if (watch.tackledAt < 0) {
            const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
            if (phase == PlayPhase::DuringPlay && holder != nullptr && holder->script[0].Opcode() == kTackledCommand) {
                watch.carrier = holder;
                watch.tackler = holder->script[0].bytes[3];
                watch.tackledAt = frame;
            }
            return;
        }
        if (watch.whistleAt < 0) {
            if (phase == PlayPhase::PostPlay)
                watch.whistleAt = frame;
            return;
        }
        const FieldPlayer* tackler = PlayerRecordAt(1 - watch.carrier->team, watch.tackler);
        const bool carrierUp = watch.carrier->script[0].Opcode() != kTackledCommand;
        const bool tacklerUp = tackler != nullptr && tackler->script[0].Opcode() != kTacklerCommand;
        if (watch.upAt < 0 && carrierUp && tacklerUp)
            watch.upAt = frame;
    };
    (void)PlayHeadlessMatch(options);
    ASSERT_GE(watch.tackledAt, 0) << "a carrier was tackled";
    ASSERT_GE(watch.whistleAt, 0) << "the tackle of frame " << watch.tackledAt << " ended its play";
    // The pair clip takes the two down within some seconds; they are up well before the next snap.
    EXPECT_LT(watch.whistleAt - watch.tackledAt, 300);
    ASSERT_GE(watch.upAt, 0) << "both players rose after the whistle of frame " << watch.whistleAt;
    EXPECT_LT(watch.upAt - watch.whistleAt, 600);
}

TEST_F(PlayLifecycle, BetweenDownsBothSidesGoToTheHuddleAndNobodyCarriesItsNoContactMarkIntoThePlay)
{
    // The call of every down but a kick-off sends all 22 to their huddles, marked to pass through one another until
    // each settles at his spot; the snap clears the mark of anyone who had not, or he could neither block, tackle nor
    // be tackled in the play. A player whom the line-up finds on his spot already is unmarked when the call ends.
    constexpr int32_t kMostOfBothSides = 2 * kPlayersPerSide - 6;
    int32_t huddles = 0;
    int32_t thinHuddles = 0;
    int32_t markedInPlay = 0;
    PlayPhase last = PlayPhase::PreGame;
    HeadlessMatchOptions options = ShortMatch(1, 9000);
    options.observer = [&](int64_t) {
        const PlayPhase phase = CurrentPlayPhase();
        const bool called = phase != PlayPhase::PlayCall && last == PlayPhase::PlayCall && ScrimDown() != kDownKickOff;
        last = phase;
        int32_t marked = 0;
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t index = 0; index < kPlayersPerSide; ++index)
                marked += (PlayerRecordAt(side, index)->flags & kPlayerHuddledFlag) != 0;
        markedInPlay += phase == PlayPhase::DuringPlay ? marked : 0;
        huddles += called;
        thinHuddles += called && marked < kMostOfBothSides;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    ASSERT_GE(huddles, 5);
    EXPECT_EQ(thinHuddles, 0) << "calls of the " << huddles << " after which most of the 22 were not marked";
    EXPECT_EQ(markedInPlay, 0) << "player-frames of live play with the huddle's mark";
}

TEST_F(PlayLifecycle, EveryOfficialMakesForHisSpotOfTheComingDownAsThePlayIsCalled)
{
    // The call of each play sends the officials to their spots for the coming down, behind the ball work they have
    // left; by the call's first frame each has his base position in his script.
    int32_t calls = 0;
    int32_t officialsWithout = 0;
    PlayPhase last = PlayPhase::PreGame;
    HeadlessMatchOptions options = ShortMatch(1, 9000);
    options.observer = [&](int64_t) {
        const PlayPhase phase = CurrentPlayPhase();
        if (phase == PlayPhase::PlayCall && last != PlayPhase::PlayCall) {
            ++calls;
            for (uint16_t i = 0; i < RefereeCount(); ++i) {
                const auto position = static_cast<uint8_t>(static_cast<uint8_t>(RefereeOpcode::PositionBackfield) + i);
                officialsWithout += AssignFind(AssignKind::Referee, RefereeAt(i).Script(), position, kAssignNotFound) ==
                                    kAssignNotFound;
            }
        }
        last = phase;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    ASSERT_GE(calls, 5);
    EXPECT_EQ(officialsWithout, 0) << "officials without their spot at the first frame of " << calls << " calls";
}

TEST_F(PlayLifecycle, ACarrierHurtWithoutBeingBroughtDownIsDownWhereHeLies)
{
    // The first carrier of the match who has run with the ball for a second is hurt as a broken tackle may hurt him:
    // his script becomes the injury command, and he lies down holding the ball. Before, the live ball waited on him
    // until the match stood still.
    constexpr int64_t kRunFrames = 60;
    constexpr int64_t kWhistleWithin = 600;
    // Long enough for some runner to carry a second: which plays of a match are runs moves with every change of play.
    constexpr int64_t kMatchFrames = 30000;
    for (const uint32_t seed : {1u, 2u, 3u}) {
        const FieldPlayer* carrier = nullptr;
        int64_t ranSince = -1;
        int64_t hurtAt = -1;
        int64_t whistleAt = -1;
        HeadlessMatchOptions options = ShortMatch(seed, kMatchFrames);
        options.observer = [&](int64_t frame) {
            if (whistleAt >= 0)
                return;
            const bool live = CurrentPlayPhase() == PlayPhase::DuringPlay;
            if (hurtAt >= 0) {
                whistleAt = live ? -1 : frame;
                return;
            }
            FieldPlayer* holder = AsPlayer(CurrentBallHolder());
            if (!live || holder == nullptr || holder->script[0].Opcode() != kRunWithBall) {
                ranSince = -1;
                return;
            }
            if (ranSince < 0 || holder != carrier) {
                carrier = holder;
                ranSince = frame;
            }
            if (frame - ranSince < kRunFrames)
                return;
            // A hit that leaves him lying, as the end of a break's pair clip does, has him lie down at once.
            SetActionByte(*holder, kLyingAction);
            AssignEntity entity{holder->script.data(), holder->team, holder->index, holder};
            AssignReplace(AssignKind::Player, holder->script.data(),
                          AssignmentCommand{{kInjuredCommand, 0, kNoActorSlot, 0}}, entity);
            hurtAt = frame;
        };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_GE(hurtAt, 0) << "seed " << seed << ": no carrier of its " << outcome.plays
                             << " plays ran with the ball for a second";
        ASSERT_GE(whistleAt, 0) << "seed " << seed << ": the play of the carrier hurt at frame " << hurtAt << " ended; "
                                << outcome.stopReason;
        EXPECT_LT(whistleAt - hurtAt, kWhistleWithin) << "seed " << seed;
    }
}

/// The tackles of the watched matches by the side of the carrier they came from: eight sectors of 45 degrees around
/// his facing, 0 straight ahead and counting anticlockwise. Each tackle is followed to its whistle and until both
/// men are up.
struct TackleDirections {
    static constexpr int32_t kSectors = 8;
    const FieldPlayer* carrier = nullptr;
    const FieldPlayer* tackler = nullptr;
    int32_t sector = -1;
    bool whistled = false;
    std::array<int32_t, kSectors> started{};
    std::array<int32_t, kSectors> ended{};
    std::array<int32_t, kSectors> rose{};

    void Frame()
    {
        const PlayPhase phase = CurrentPlayPhase();
        if (sector < 0) {
            const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
            if (phase != PlayPhase::DuringPlay || holder == nullptr || holder->script[0].Opcode() != kTackledCommand)
                return;
            carrier = holder;
            tackler = PlayerRecordAt(static_cast<uint8_t>(1 - holder->team), holder->script[0].bytes[3]);
            if (tackler == nullptr)
                return;
            const float bearing =
                std::atan2(tackler->position.y - holder->position.y, tackler->position.x - holder->position.x) *
                180.0f / std::numbers::pi_v<float>;
            const float facing = static_cast<float>(holder->heading) * 360.0f / static_cast<float>(core::kFullTurn);
            const float around = std::fmod(bearing - facing + 720.0f + 22.5f, 360.0f);
            sector = std::clamp(static_cast<int32_t>(around / 45.0f), 0, kSectors - 1);
            ++started[static_cast<size_t>(sector)];
            whistled = false;
            return;
        }
        if (!whistled) {
            whistled = phase != PlayPhase::DuringPlay;
            ended[static_cast<size_t>(sector)] += whistled;
            return;
        }
        if (carrier->script[0].Opcode() != kTackledCommand && tackler->script[0].Opcode() != kTacklerCommand) {
            ++rose[static_cast<size_t>(sector)];
            sector = -1;
        }
    }
    [[nodiscard]] bool EverySectorSeen() const
    {
        return std::all_of(started.begin(), started.end(), [](int32_t n) { return n > 0; });
    }
};

TEST_F(PlayLifecycle, ATackleFromAnySideOfTheCarrierPlaysItsPairClipEndsThePlayAndBothGetUp)
{
    // Tackles come from ahead, behind and either side; each must find its pair clip, end its play and let both men
    // up. Seeds are played until every side has been seen.
    TackleDirections watch;
    for (uint32_t seed = 1; seed <= 8 && !watch.EverySectorSeen(); ++seed) {
        HeadlessMatchOptions options = ShortMatch(seed, 30000);
        options.observer = [&watch](int64_t) { watch.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
        // A tackle cut off by the frame limit is neither counted nor followed into the next match.
        if (watch.sector >= 0) {
            const auto cut = static_cast<size_t>(watch.sector);
            --watch.started[cut];
            watch.ended[cut] -= watch.whistled ? 1 : 0;
        }
        watch.sector = -1;
    }
    for (size_t sector = 0; sector < TackleDirections::kSectors; ++sector) {
        EXPECT_GE(watch.started[sector], 1) << "no tackle from sector " << sector;
        EXPECT_EQ(watch.ended[sector], watch.started[sector]) << "sector " << sector;
        EXPECT_EQ(watch.rose[sector], watch.started[sector]) << "sector " << sector;
    }
}

std::span<const PairAnimEntry> NoPairClasses(uint16_t /*set*/, uint16_t /*classId*/)
{
    return {};
}

std::span<const PairAnimRole> NoPairRoles(uint16_t /*variantId*/, uint16_t /*set*/)
{
    return {};
}

TEST_F(PlayLifecycle, WithoutPairClipsCarriersAreStillBroughtDownAndEveryPlayEnds)
{
    // A catalogue without a single pair clip leaves the tackles to the knock-down: the carriers still go down, and
    // the match plays on to its final whistle.
    InteractionCatalogueBind({NoPairClasses, NoPairRoles});
    int32_t pairFrames = 0;
    int32_t tackles = 0;
    int32_t seen = 0;
    bool live = false;
    HeadlessMatchOptions options = ShortMatch(2, 60000);  // room for an overtime
    options.observer = [&](int64_t) {
        // A play's events stay listed until the next snap; its tackle may be posted as its live play ends.
        const bool nowLive = CurrentPlayPhase() == PlayPhase::DuringPlay;
        if (nowLive && !live)
            seen = 0;
        live = nowLive;
        for (; seen < IGStateEventCount(); ++seen)
            tackles += IGStateEventAt(seen)->code == static_cast<uint16_t>(EventCode::Tackled);
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t index = 0; index < kPlayersPerSide; ++index)
                pairFrames += PlayerRecordAt(side, index)->script[0].Opcode() == kTackledCommand;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    InteractionCatalogueBind({});
    ASSERT_TRUE(outcome.finished) << outcome.stopReason;
    EXPECT_GE(outcome.plays, 10);
    EXPECT_GE(tackles, 5) << "carriers brought down";
    EXPECT_EQ(pairFrames, 0) << "no pair clip without a catalogue";
}

TEST_F(PlayLifecycle, TheWindHeldStillForAKickBlowsAgainOnceThePlayIsOver)
{
    // A kick holds the wind still while it flies; left held, the wind would keep still for the rest of the match.
    bool heldInPlay = false;
    int32_t framesBetweenPlays = 0;
    int32_t heldBetweenPlays = 0;
    HeadlessMatchOptions options = ShortMatch(1, 6000);
    options.observer = [&](int64_t) {
        const GameWeather* weather = GameWeatherRecord();
        if (weather == nullptr)
            return;
        const bool held = (weather->flags & kWeatherWindHeld) != 0;
        const PlayPhase phase = CurrentPlayPhase();
        heldInPlay = heldInPlay || (phase == PlayPhase::DuringPlay && held);
        if (phase == PlayPhase::PlayCall || phase == PlayPhase::PrePlay) {
            ++framesBetweenPlays;
            heldBetweenPlays += held ? 1 : 0;
        }
    };
    (void)PlayHeadlessMatch(options);
    EXPECT_TRUE(heldInPlay) << "the opening kick-off holds the wind";
    EXPECT_GT(framesBetweenPlays, 0);
    EXPECT_EQ(heldBetweenPlays, 0) << "frames between plays with the wind still held";
}

}  // namespace
}  // namespace match
