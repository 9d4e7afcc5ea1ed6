/*
 * Keeps the challenge state of the match: the challenges each side has left, what the current play
 * allows, and the progress of a review. Each snap clears the play's event, intent and flags, and
 * the snap draw settles whether the play is lucky. A review goes from state 1 on entry to 8 on its
 * update and back to 0 on exit, charging a timeout on the way. The counts are also written to the
 * game-info row whenever they change.
 */
#include "match/flow/challenge.h"

#include "match/flow/game_clock.h"
#include "match/flow/play_phase.h"
#include "match/flow/scrimmage.h"
#include "match/world/play_result.h"

#include "core/four_cc.h"
#include "core/random/random_streams.h"
#include "franchise/data/db.h"
#include "franchise/personnel/league/game_info.h"
#include "pending/match.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

using namespace core::literals;

constexpr int32_t kLuckyChance = 400;
constexpr int32_t kLuckyRange = 1000;
constexpr int32_t kNoEvent = 0;

/// The challenge state of the match, cleared as the challenge module starts.
struct ChallengeState {
    uint32_t flags = 0;
    std::array<int32_t, 2> left{};
    int32_t reviewState = 0;
    int32_t ruling = 0;
    int32_t eventKind = kNoEvent;
    int32_t intent = 0;
    int32_t playCount = 0;
    bool enabled = false;
    bool pending = false;
    bool possible = false;
    bool lucky = false;
    bool eventRecorded = false;
};
ChallengeState challenge;

void WriteCounts()
{
    // The game-info row keeps the counts for a resumed game; the match's own counts stand without it.
    (void)franchise::GameInfoSetField("GHCH"_cc, challenge.left[0]);
    (void)franchise::GameInfoSetField("GACH"_cc, challenge.left[1]);
}

}  // namespace

void ChallengeInit()
{
    // Replacing the whole record also resets the play count and any review left from before; the
    // counts are set afterwards so that WriteCounts stores the new ones.
    challenge = ChallengeState{};
    challenge.enabled = true;
    challenge.left = {kChallengesPerGame, kChallengesPerGame};
    WriteCounts();
}

void ChallengeOff()
{
    challenge.enabled = false;
}

void ChallengeOnSnap()
{
    (void)RulesSaveSituation();
    challenge.eventKind = kNoEvent;
    // The counts left, the play count and the review state belong to more than one play and are
    // not reset here.
    challenge.flags = 0;
    challenge.intent = 0;
    challenge.eventRecorded = false;
    challenge.possible = true;
    ++challenge.playCount;
}

void ChallengeSnapDraw()
{
    // About 400 draws in 1000 come out lucky. The draw does not look at whether a challenge is
    // possible; ChallengeLucky tests that when it is asked.
    challenge.lucky = core::RandomInRange(core::RandomStream::Game, kLuckyRange) < kLuckyChance;
    challenge.pending = false;
}

bool ChallengeableContext()
{
    // A recorded event closes the context for the rest of the play, and so does a game clock below
    // 10 seconds or a try down.
    return !pending::PracticeDrillActive() && challenge.enabled && CurrentPlayPhase() == PlayPhase::DuringPlay &&
           !challenge.pending && ScrimDown() != kDownTry && !challenge.eventRecorded &&
           ClockTimerCount(ClockTimer::GameClock) >= 10;
}

bool ComputerChallengeDue()
{
    // A computer challenges only a recorded challengeable event; without one nothing is due.
    return challenge.intent != 0 && challenge.eventRecorded && challenge.pending;
}

bool UserTimedChallengeDue()
{
    return false;
}

bool CanChallenge(int32_t side)
{
    if ((side != 0 && side != 1) || pending::PracticeDrillActive())
        return false;
    // A timeout is needed as well as a challenge, because the review charges one. ChallengesLeft
    // gives 0 in overtime, so this also refuses a challenge there.
    return ChallengesLeft(side) > 0 && ClockTimeoutsLeft(side) > 0 && challenge.eventRecorded &&
           !ClockRunoffHas(RunoffBit::WarningGiven);
}

int32_t ChallengesLeft(int32_t side)
{
    // Overtime hides the stored count without changing it.
    if ((side != 0 && side != 1) || ClockQuarter() == kQuarterOvertime)
        return 0;
    return challenge.left[static_cast<size_t>(side)];
}

void SetChallengesLeft(int32_t home, int32_t away)
{
    challenge.left = {home, away};
    WriteCounts();
}

void WriteChallengesLeft(int32_t side, int32_t count)
{
    if (side == 0 || side == 1) {
        challenge.left[static_cast<size_t>(side)] = count;
        WriteCounts();
    }
}

void ChallengeFlags(uint32_t mask, bool on)
{
    // Bits outside the mask keep their value: with flags 6, clearing mask 2 leaves 4.
    if (on)
        challenge.flags |= mask;
    else
        challenge.flags &= ~mask;
}

bool ChallengeFlagSet(ChallengeFlag flag)
{
    return (challenge.flags & static_cast<uint32_t>(flag)) != 0;
}

int32_t ChallengeEventKind()
{
    return challenge.eventKind;
}

int32_t ChallengeRuling()
{
    return challenge.ruling;
}

bool ReviewRunning()
{
    // State 8 still counts as running, so this stays true after the update has cleared the
    // ReviewRunning flag, until ChallengeStateClear sets the state to 0.
    return challenge.reviewState >= 1 && challenge.reviewState <= 8;
}

bool ReviewAtEnd()
{
    return challenge.reviewState == 8;
}

bool ChallengeLucky()
{
    return ChallengeableContext() && challenge.lucky;
}

bool ChallengeKindIsSpot(int32_t kind)
{
    return kind == 40 || kind == 42 || kind == 44 || kind == 46 || kind == 48 || kind == 51 || kind == 54;
}

void ChargeChallengeTimeout()
{
    // A nonzero intent charges the defense and zero the offense. It must therefore be read before
    // ChallengeStateClear zeroes it, or the offense would pay for the defense's challenge.
    const int32_t side = challenge.intent != 0 ? ScrimDefenseSide() : ScrimOffenseSide();
    int32_t home = 0;
    int32_t away = 0;
    ClockTimeoutsGet(home, away);
    // A side with no timeouts stays at 0 and does not go negative.
    if (side == 0)
        home = std::max(0, home - 1);
    else
        away = std::max(0, away - 1);
    ClockTimeoutsSet(home, away);
    ClockResetStoppage();
}

void ChallengeReviewEnter(int32_t)
{
    challenge.reviewState = 1;
    ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::ReviewRunning), true);
}

void ChallengeReviewUpdate(float)
{
    // The replay of the play is the replay director's; until it can show one, the ruling on the field stands.
    challenge.reviewState = 8;
    ChargeChallengeTimeout();
    ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::ReviewRunning), false);
    // The phase changes last, after the timeout is charged and the flag cleared, so the next phase
    // starts with both settled.
    SetPlayPhase(0, PlayPhase::PostPlay);
}

void ChallengeReviewExit(int32_t)
{
    ChallengeStateClear();
}

void ChallengeStateClear()
{
    challenge.pending = false;
    challenge.intent = 0;
    challenge.reviewState = 0;
}

}  // namespace match
