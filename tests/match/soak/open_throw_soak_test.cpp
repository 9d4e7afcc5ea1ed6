// Open receivers on short throws: seeded matches of starter teams whose offenses call short routes on every down.
// A receiver with no defender near him as the ball leaves the passer's hand, thrown to from 20 yards or less, must
// catch a fair share of those throws.
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "support/match/soak_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace match {
namespace {

class OpenThrowSoak : public soak::MatchSoakTest {};

/// The passes thrown to a receiver whom no defender stood near as the ball left the passer's hand, on a short
/// throw that no rusher got a hand or a body to on its way out: what became of them.
struct OpenThrowWatch {
    /// Yards from the target to the nearest defender at the throw: a man defender who trails by three yards is on the
    /// receiver by the time a short pass arrives, so open is five yards clear.
    static constexpr float kOpen = 5.0f;
    static constexpr float kShort = 20.0f;    ///< yards from the passer to the ball's aim
    static constexpr int32_t kOutFrames = 8;  ///< frames after the throw in which a defender's touch bats it down
    int32_t thrown = 0;
    int32_t caught = 0;
    int32_t seen = 0;
    bool watching = false;
    bool wasLive = false;
    bool batted = false;
    bool completed = false;
    uint32_t target = 0;
    int32_t framesOut = 0;

    static float Separation(const FieldPlayer& receiver)
    {
        float nearest = 1e9f;
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* d = PlayerRecordAt(static_cast<uint8_t>(receiver.team ^ 1), i);
            if (d != nullptr)
                nearest = std::min(
                    nearest, std::hypot(d->position.x - receiver.position.x, d->position.y - receiver.position.y));
        }
        return nearest;
    }

    void Thrown(const IGStateEvent& event)
    {
        const BallRecord* ball = CurrentBall();
        const FieldPlayer* receiver = ball != nullptr ? AsPlayer(EntityFromHandle(ball->target)) : nullptr;
        const FieldPlayer* passer = AsPlayer(EntityFromHandle(event.subject));
        if (receiver == nullptr || passer == nullptr)
            return;
        const float distance = std::hypot(ball->aimPoint.x - passer->position.x, ball->aimPoint.y - passer->position.y);
        watching = Separation(*receiver) >= kOpen && distance <= kShort;
        target = ball->target;
        batted = false;
        completed = false;
        framesOut = 0;
    }

    void Frame()
    {
        const bool live = CurrentPlayPhase() == PlayPhase::DuringPlay;
        if (live && !wasLive)
            seen = IGStateEventCount();
        wasLive = live;
        for (; live && seen < IGStateEventCount(); ++seen) {
            const IGStateEvent& event = *IGStateEventAt(seen);
            if (event.code == static_cast<uint16_t>(EventCode::PassThrown))
                Thrown(event);
            completed |=
                watching && event.code == static_cast<uint16_t>(EventCode::Completion) && event.subject == target;
        }
        if (live && watching && framesOut++ < kOutFrames) {
            const BallRecord* ball = CurrentBall();
            const FieldPlayer* toucher = ball != nullptr ? AsPlayer(EntityFromHandle(ball->lastToucher)) : nullptr;
            batted |= toucher != nullptr && toucher->team != ScrimOffenseSide();
        }
        if (!live) {
            if (watching && !batted) {
                ++thrown;
                caught += completed;
            }
            watching = false;
        }
    }
};

/// The starter book's plays of short routes.
constexpr std::array<const char*, 3> kShortPassPlays = {"Slants", "Curl Flats", "Gun Mesh"};

TEST_F(OpenThrowSoak, AnOpenReceiverOnAShortThrowIsCaughtMoreThanTwoTimesInFive)
{
    // A receiver with no defender within 5 yards, thrown to from 20 yards or less, takes more than two in five of
    // those throws that no rusher batted down. Real open short throws are completed three times in four; here the
    // passer's misses, catch moves that cannot reach a ball a yard off and the catch's own chance take more, and near
    // half are caught. The floor is above what a pass through the hands between two frames, or receivers searching
    // only the running and jumping catches, left (a third). Which matches throw such passes moves with every change
    // of the engine, so several seeds' matches of two-minute quarters of short routes are counted together. Against
    // coverage that keeps its receivers covered an open receiver on a short throw is a few a match at most, so the
    // count takes the matches of many seeds: a soak of its own.
    constexpr int32_t kLeastThrows = 40;
    constexpr uint32_t kMostSeeds = 120;
    OpenThrowWatch watch;
    for (uint32_t seed = 1; seed <= kMostSeeds && watch.thrown < kLeastThrows; ++seed) {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 1;
        options.frameLimit = 30'000;
        uint32_t call = 0;
        options.offenseCall = [&call](int32_t down) {
            return down >= 1 && down <= 4 ? std::string(kShortPassPlays[call++ % kShortPassPlays.size()])
                                          : std::string();
        };
        options.observer = [&watch](int64_t) { watch.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    }
    ASSERT_GE(watch.thrown, kLeastThrows);
    EXPECT_GT(watch.caught * 5, watch.thrown * 2)
        << watch.caught << " of " << watch.thrown << " open short throws caught";
}

}  // namespace
}  // namespace match
