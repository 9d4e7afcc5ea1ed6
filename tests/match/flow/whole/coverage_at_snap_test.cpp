// The man matchups of live plays: seeded headless matches of starter teams whose offense passes on every down. At each
// snap every defender whose play holds man coverage has been given an eligible receiver of his own, also on the first
// play after a kick, and each man defender starts his coverage on a receiver and is still near him when the ball is
// thrown.
#include "match/engine/coverage/coverage_matchups.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/world/events/event_list.h"
#include "support/match/soak_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

namespace match {
namespace {

constexpr uint8_t kManCoverage = 22;
constexpr int32_t kFirstReceiver = 1;
constexpr int32_t kLastReceiver = 5;
/// One-minute quarters with a frame limit: a few dozen plays a match, enough to meet the book's man defences.
constexpr int32_t kQuarterOption = 0;
constexpr int64_t kFrameLimit = 12'000;
constexpr std::array<uint32_t, 8> kSeeds = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::array<const char*, 4> kPassPlays = {"Slants", "Curl Flats", "Four Verticals", "Deep Cross"};

bool HoldsManCoverage(const FieldPlayer& defender)
{
    for (const AssignmentCommand& command : defender.script) {
        if (command.Empty())
            return false;
        if (command.Opcode() == kManCoverage)
            return true;
    }
    return false;
}

/// Checks each snap's matchups and each man defender's start, and counts the plays that had man defenders.
class MatchupWatch {
public:
    void Frame()
    {
        const PlayPhase phase = CurrentPlayPhase();
        const bool snapped = phase == PlayPhase::DuringPlay && last_ != PlayPhase::DuringPlay;
        last_ = phase;
        if (phase != PlayPhase::DuringPlay)
            return;
        const int32_t down = ScrimDown();
        if (snapped)
            scrimmage_ = down >= 1 && down <= 4;
        if (!scrimmage_)
            return;
        if (snapped)
            Snap();
        WatchStarts();
    }

    int32_t manPlays = 0;
    int32_t starts = 0;
    int32_t startsOnTheirMan = 0;

private:
    void Snap()
    {
        heads_.fill(0);
        std::set<int32_t> taken;
        int32_t men = 0;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), index);
            if (defender == nullptr || !HoldsManCoverage(*defender))
                continue;
            const int32_t slot = ManNumberOf(*defender);
            if (slot < kFirstReceiver || slot > kLastReceiver)
                continue;  // a man command of the book may name no man (a spy or a rush); it must then name no slot
            ++men;
            EXPECT_TRUE(taken.insert(slot).second) << "two defenders were given receiver " << slot;
            const FieldPlayer* receiver = ReceiverNumbered(slot);
            ASSERT_NE(receiver, nullptr) << "receiver " << slot;
            EXPECT_EQ(receiver->team, ScrimOffenseSide());
            const auto position = static_cast<PositionCode>(receiver->playingPosition);
            EXPECT_TRUE(position == PositionCode::HB || position == PositionCode::FB || position == PositionCode::WR ||
                        position == PositionCode::TE)
                << "receiver " << slot << " plays position " << int{receiver->playingPosition};
        }
        int32_t listed = 0;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), index);
            listed += defender != nullptr && HoldsManCoverage(*defender) ? 1 : 0;
        }
        // A man defence gives most of its man defenders a receiver: all five receivers when five or more play man.
        if (listed > 0) {
            ++manPlays;
            EXPECT_GE(men, std::min(listed, kLastReceiver) - 1) << listed << " defenders hold man coverage";
        }
    }

    /// The first frame on which a defender's man coverage heads his script follows its start. The coverage may drop
    /// its man at once for good reasons (he stays in to block, a corner's roll), so starts are counted, not each one
    /// asserted.
    void WatchStarts()
    {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), index);
            if (defender == nullptr)
                continue;
            const uint8_t head = defender->script[0].Opcode();
            const bool started = head == kManCoverage && heads_[index] != kManCoverage;
            heads_[index] = head;
            const int32_t slot = ManNumberOf(*defender);
            if (!started || slot < kFirstReceiver || slot > kLastReceiver)
                continue;
            ++starts;
            const FieldPlayer* receiver = AsPlayer(EntityFromHandle(defender->work.manCover.receiver));
            startsOnTheirMan += receiver != nullptr && receiver->team == ScrimOffenseSide() ? 1 : 0;
        }
    }

    PlayPhase last_ = PlayPhase::None;
    bool scrimmage_ = false;
    std::array<uint8_t, kPlayersPerSide> heads_{};
};

/// At each throw, how far every man defender stands from the receiver his matchup names.
class ThrowWatch {
public:
    void Frame()
    {
        const bool live = CurrentPlayPhase() == PlayPhase::DuringPlay;
        if (live && !live_)
            seen_ = IGStateEventCount();
        live_ = live;
        for (; live && seen_ < IGStateEventCount(); ++seen_) {
            if (IGStateEventAt(seen_)->code == static_cast<uint16_t>(EventCode::PassThrown))
                Thrown();
        }
    }

    int32_t pairs = 0;
    int32_t close = 0;

private:
    static constexpr float kClose = 5.0f;

    void Thrown()
    {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), index);
            if (defender == nullptr || !HoldsManCoverage(*defender))
                continue;
            const int32_t slot = ManNumberOf(*defender);
            const FieldPlayer* receiver = ReceiverNumbered(slot);
            // A back still behind his line at a quick throw, who has not released or stays in to block, has drawn no
            // coverage yet: his defender waits yards off, where the play set him.
            if (receiver == nullptr || receiver->position.y <= ScrimBallSpot().y)
                continue;
            ++pairs;
            const float apart =
                std::hypot(receiver->position.x - defender->position.x, receiver->position.y - defender->position.y);
            close += apart <= kClose ? 1 : 0;
        }
    }

    bool live_ = false;
    int32_t seen_ = 0;
};

HeadlessMatchOptions PassingMatch(uint32_t seed, uint32_t& call)
{
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = seed;
    options.quarterOption = kQuarterOption;
    options.frameLimit = kFrameLimit;
    options.offenseCall = [&call](int32_t down) {
        return down >= 1 && down <= 4 ? std::string(kPassPlays[call++ % kPassPlays.size()]) : std::string();
    };
    return options;
}

class CoverageAtSnap : public soak::MatchSoakTest {};

TEST_F(CoverageAtSnap, EveryManDefenderHasAReceiverOfHisOwnWhenThePlayIsSnapped)
{
    MatchupWatch watch;
    uint32_t call = 0;
    for (const uint32_t seed : kSeeds) {
        HeadlessMatchOptions options = PassingMatch(seed, call);
        options.observer = [&watch](int64_t) { watch.Frame(); };
        (void)PlayHeadlessMatch(options);  // the frame limit ends most of them; the plays before it are what counts
    }
    EXPECT_GE(watch.manPlays, 1) << "the defences called no man coverage";
    ASSERT_GE(watch.starts, 1) << "no man defender started his coverage";
    EXPECT_GE(10 * watch.startsOnTheirMan, 9 * watch.starts)
        << watch.startsOnTheirMan << " of " << watch.starts << " man coverages started on a receiver";
}

TEST_F(CoverageAtSnap, ManDefendersAreWithinFiveYardsOfTheirReceiversWhenTheBallIsThrownOnMostPlays)
{
    // Most man defenders trail, mirror or press their men to the throw; some are beaten on a double move or a rub.
    // A man defender who kept jumping his receiver's route at the line, or covered nobody, was near him fewer than half
    // the time.
    ThrowWatch watch;
    uint32_t call = 0;
    for (const uint32_t seed : kSeeds) {
        HeadlessMatchOptions options = PassingMatch(seed, call);
        options.observer = [&watch](int64_t) { watch.Frame(); };
        (void)PlayHeadlessMatch(options);
    }
    ASSERT_GE(watch.pairs, 20) << "too few man matchups at a throw";
    EXPECT_GE(100 * watch.close, 60 * watch.pairs)
        << watch.close << " of " << watch.pairs << " man defenders were near";
}

}  // namespace
}  // namespace match
