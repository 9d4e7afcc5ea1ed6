#include "match/assign/presnap/presnap_motion.h"

#include "match/engine/kicking/play_kind.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/world/ball/ball.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/pre_snap.h"
#include "pending/match.h"
#include "pending/match_assign.h"
#include "pending/match_steps.h"

namespace match {
namespace {

constexpr int32_t kBallSpotted = 9;
constexpr int8_t kSafetyResult = -2;

bool BallSpotted()
{
    const BallRecord* ball = CurrentBall();
    return ball != nullptr && ball->state == kBallSpotted;
}

}  // namespace

bool SnapBallInPlace()
{
    return ScrimLastResultKind() == kSafetyResult || BallSpotted();
}

bool SnapReady()
{
    const int32_t down = ScrimDown();
    if (!(CurrentPlayKind() == PlayKind::Scrimmage || down != 0 || DefenseStill()))
        return false;
    // A user-controlled offense is one that a controller plays.
    const bool userOffense = PctlSideController(ScrimOffenseSide()) != kNoSideController;
    const bool afterSafety = ScrimLastResultKind() == kSafetyResult;
    bool ready = false;
    if (userOffense && pending::ActivePracticeDrillId() != 0) {
        ready = OffenseSet();
    } else if (!userOffense || pending::UserControllerSnaps()) {
        // The computer snaps once the ball is spotted, at the play-clock second its tempo drew.
        if (!afterSafety && !BallSpotted())
            return false;
        // A snap second of 0 is none (the hurry-up and the late tempo draw none): the offense snaps once it is set.
        // Waiting for the play clock to reach 0 would wait for ever, as the clock starts again at 40 when it runs
        // out without the delay foul.
        const int16_t snapAt = PrePlaySnapValue();
        const bool timeUp = snapAt == 0 || snapAt >= ClockTimerCount(ClockTimer::PlayClock) || down == 0;
        if (timeUp && CpuMotionSnapCheck())
            ready = OffenseSet();
    } else if (afterSafety || BallSpotted()) {
        ready = OffenseSet();
    }
    // Milking the clock: no snap while the game clock runs down below the play clock with the offense ahead.
    if (GetPrePlayTempo() == PrePlayTempo::MilkClock && ClockTimerIsRunning(ClockTimer::GameClock) &&
        ClockTimerCount(ClockTimer::GameClock) < ClockTimerCount(ClockTimer::PlayClock) &&
        ScrimLeadingSide() == ScrimOffenseSide())
        return false;
    return ready;
}

}  // namespace match
