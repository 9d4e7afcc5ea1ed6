/*
 * Turns the list of in-play events into the outcome of a play and keeps that outcome for the steps
 * after it. The scan fills a PlayResult and a PlayEnding; the next-down step reads both and
 * settles the down, the spot and the result type; the yards step measures from these, and the
 * category step reads the yards and the down. They have to run in that order, since each reads
 * fields that the earlier ones wrote. The category, the stored result and the post-play marks live
 * in one file-wide record that PostPlayStateReset clears. The play history is fed during the scan
 * only.
 */
#include "match/world/events/play_result.h"

#include "core/crc32.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/play_result_sequence.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/play_tendencies.h"
#include "match/people/play_types.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/game_options.h"
#include "match/setup/side_setup.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/events/event_list.h"

#include "pending/match.h"
#include "pending/match_steps.h"
#include "pending/match_world.h"
#include "pending/online.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace match {
namespace {

// Lengths run along y from midfield at 0, so the two goal lines lie at 50 and -50.
constexpr float kGoalLine = 50.0f;
// Half the width of a football field: 160 feet are 53 1/3 yards, so each sideline is 26 2/3 from
// the middle.
constexpr float kSideline = 26.666666f;
// The machine epsilon of a float, so a gain that is only rounding residue still counts as none.
constexpr float kNoGain = 1.1920929e-7f;
constexpr float kPuntReturnBehind = 7.0f;
constexpr float kPuntSpotFarthest = 30.0f;
constexpr float kPuntSpotNearest = -49.0f;
constexpr float kTouchbackY = 30.0f;
constexpr int8_t kSafetyType = -2;
/// Scoring flags that the scan raises for the rules.
constexpr int32_t kScoreAfterRecovery = 256;
constexpr int32_t kScoreInterception = 2048;
constexpr int32_t kScoreGain = 128;
constexpr int32_t kScoreKickTouchdown = 1024;
/// Outcomes the scan writes into the play history; an incompletion, an interception and a tackle behind the ball
/// spot are the failed plays that gain nothing.
enum class HistoryOutcome : uint8_t {
    Incomplete = 1,
    Fumbled = 2,
    Intercepted = 3,
    TackledBehindSpot = 4,
    PasserRan = 5,
};

struct PostPlayState {
    ResultCategory category = ResultCategory::OtherGain;
    bool categoryFlag = false;
    PlayResult stored{};
    bool actionStarted = false;
    bool promptExpired = false;
    bool replayLocked = false;
};
PostPlayState post;

bool Has(int32_t flags, int32_t bits)
{
    return (flags & bits) != 0;
}

bool OffenseKeptBall()
{
    return ScrimOffenseSide() == ScrimSnapOffenseSide();
}

bool Resolves(uint32_t handle)
{
    return handle != 0 && EntityFromHandle(handle) != nullptr;
}

// Credits the side that was on offense at the snap, not the present one, so a play that ends in a
// turnover still counts for the team that ran it.
void FeedYards(float gain)
{
    if (PlayHistory* history = GetPlayHistory())
        history->SetYards(ScrimSnapOffenseSide(), gain);
}

void FeedOutcome(HistoryOutcome outcome)
{
    if (PlayHistory* history = GetPlayHistory())
        history->SetResult(ScrimSnapOffenseSide(), static_cast<uint8_t>(outcome));
}

/// The player an event names, told to the play history as the one the offense's play went to.
void FeedPlayer(const FieldPlayer* player)
{
    if (player != nullptr)
        PlayHistoryNoteCarrier(*player);
}

void FeedSubject(const IGStateEvent& event)
{
    FeedPlayer(AsPlayer(EntityFromHandle(event.subject)));
}

/// Where the play went, from the ball spot to the event.
void FeedPoint(const IGStateEvent& event)
{
    PlayHistoryTellPlayPoint(event.x, event.y);
}

void SpotAt(PlayResult& result, const IGStateEvent& event)
{
    result.spotX = event.x;
    result.spotY = event.y;
}

/// The kinds of endings the event of code 23 refines: a kick or a fumble that went out or died.
void DeadBallEvent(PlayResult& result, PlayEnding& ending, const IGStateEvent& event, uint32_t remembered)
{
    if (Resolves(event.subject)) {
        SpotAt(result, event);
        return;
    }
    const auto kind = static_cast<PlayEndingKind>(ending.kind);
    const bool kickOrFumble = kind == PlayEndingKind::Event7 || kind == PlayEndingKind::Event18Or58;
    if (kickOrFumble && (ending.subKind == 1 || ending.subKind == 2)) {
        const FieldEntity* holder = EntityFromHandle(remembered);
        const bool offenseHad = holder != nullptr && holder->kind == EntityKind::Player &&
                                holder->team == static_cast<uint8_t>(ScrimOffenseSide());
        // Only a ball that moved forward after it came loose, with a player of the offense
        // remembered, is corrected. Loose at y 10 and dead at y 25, it goes back to y 10 but keeps
        // the x where it died; dead at y 8, the earlier spot stands.
        if (ending.eventY < event.y && offenseHad) {
            if (event.y > kGoalLine) {
                result.subject = 0;
                // The spot is mirrored into the other direction of play: 52 becomes -52. Left
                // positive, it could pass TouchdownSpot and score a touchdown.
                result.spotY = -event.y;
                result.flags |= kResultPossessionChanges | kResultTouchbackSpot;
            } else {
                result.spotX = event.x;
                result.spotY = ending.eventY;
            }
        }
    } else if (ending.subKind == 5 || ending.subKind == 6) {
        SpotAt(result, event);
    } else if (kind == PlayEndingKind::Event9 || kind == PlayEndingKind::Event12) {
        // Beyond the goal line only the flag is raised, and SafetyOrTouchback places the ball
        // later; the spot found so far is left alone.
        if (event.y > kGoalLine)
            result.flags |= kResultTouchbackSpot;
        else
            SpotAt(result, event);
    }
}

/// One event of the walk; false ends the walk after it.
bool ScanEvent(PlayResult& result, PlayEnding& ending, const IGStateEvent& event, uint32_t& remembered,
               bool& catchNoted, bool feed)
{
    const auto remember = [&] { remembered = event.subject; };
    const auto setKind = [&](PlayEndingKind kind, uint8_t sub) {
        ending.kind = static_cast<uint8_t>(kind);
        ending.subKind = sub;
    };
    switch (event.code) {
    case 2:
        // The yards use the spot gathered so far, so an event that sets the spot has to come
        // earlier in the list to count.
        if (feed)
            FeedYards(result.spotY - ScrimBallSpot().y);
        break;
    case 3:
        ending.seen = 1;
        result.flags |= kResultSnapSeen;
        ending.kind = static_cast<uint8_t>(PlayEndingKind::Snap);
        // Whoever was named before the snap is dropped, so that ending.second can only come from
        // the play itself.
        remembered = 0;
        break;
    case 4:
    case 8:
    case 6:
        remember();
        setKind(PlayEndingKind::RunOrCatch, 0);
        if (feed && event.code == 6)
            FeedPoint(event);
        if (feed)
            FeedSubject(event);
        break;
    case 5:
        remember();
        ending.kind = static_cast<uint8_t>(PlayEndingKind::Event5);
        // Once this is noted, a later event 25 is no longer counted as the passer's run.
        catchNoted = true;
        if (feed && event.detailB < kPlayersPerSide)
            FeedPlayer(
                PlayerRecordAt(static_cast<uint8_t>(ScrimSnapOffenseSide()), static_cast<uint8_t>(event.detailB)));
        break;
    case 7:
        remember();
        setKind(PlayEndingKind::Event7, 1);
        ending.eventY = event.y;
        break;
    case 9:
        setKind(PlayEndingKind::Event9, 0);
        result.flags |= kResultEvent9Or12Seen;
        break;
    case 10:
    case 13:
        remember();
        setKind(PlayEndingKind::RunOrCatch, 0);
        if (event.code == 13)
            SpotAt(result, event);
        break;
    case 11:
    case 32:
        SpotAt(result, event);
        if (!IsBallNotLive())
            ScrimRaiseScoredFlag(kScoreAfterRecovery);
        break;
    case 12:
        setKind(PlayEndingKind::Event12, 0);
        result.flags |= kResultEvent9Or12Seen;
        break;
    case 14:
        ending.kind = static_cast<uint8_t>(PlayEndingKind::Event14);
        break;
    case 15:
        result.resultType = static_cast<int8_t>(PlayResultType::Event15);
        break;
    case 16:
        result.flags |= kResultEvent16Seen;
        break;
    case 17:
        remember();
        break;
    case 18:
    case 58:
        setKind(PlayEndingKind::Event18Or58, 1);
        ending.eventY = event.y;
        SpotAt(result, event);
        if (feed)
            FeedOutcome(HistoryOutcome::Fumbled);
        break;
    case 19:
        remember();
        SpotAt(result, event);
        break;
    case 20:
        // Neither the spot nor the kind changes here; SafetyOrTouchback finds this event again
        // through LastEndZoneEvent.
        remember();
        ScrimRaiseScoredFlag(kScoreInterception);
        if (feed) {
            FeedPoint(event);
            FeedOutcome(HistoryOutcome::Intercepted);
        }
        break;
    case 21:
        ScrimRaiseScoredFlag(kScoreGain);
        SpotAt(result, event);
        break;
    case 22:
        if (feed) {
            FeedPoint(event);
            FeedOutcome(HistoryOutcome::Incomplete);
        }
        // Nothing after this event is read, so later events cannot move the spot or change the
        // kind.
        return false;
    case 23:
        DeadBallEvent(result, ending, event, remembered);
        break;
    case 25:
        // A passer who ran over the line with the ball: the pass play is counted as his run.
        if (feed && !catchNoted && Resolves(event.subject) && PlanCachePass()) {
            if (PlayHistory* history = GetPlayHistory())
                history->SetPlayClass(ScrimSnapOffenseSide(), PlayClass::Run);
            FeedSubject(event);
            FeedPoint(event);
            FeedOutcome(HistoryOutcome::PasserRan);
        }
        break;
    case 29:
        SpotAt(result, event);
        result.subject = event.detailA;
        ending.first = event.detailA;
        // A passer brought down behind the ball spot: the failed pass play gains nothing. A run stopped there keeps
        // its lost yards.
        if (feed && PlanCachePass() && event.y < ScrimBallSpot().y)
            FeedOutcome(HistoryOutcome::TackledBehindSpot);
        break;
    case 48:
    case 57:
        result.flags |= kResultEvent48Or57Seen;
        break;
    default:
        break;
    }
    return true;
}

/// A touchdown when the spot lies beyond the goal line inside the sidelines.
bool TouchdownSpot(const PlayResult& result)
{
    // Both bounds are strict: a spot at y 50 exactly, or with its x on the sideline, is no
    // touchdown.
    return result.spotY > kGoalLine && std::abs(result.spotX) < kSideline;
}

// Whatever the try brought, a kick-off comes next, with no possession change and no first down.
// Event15 wins over the spot; otherwise a spot past 50 gives Try2, one past -50 gives Normal, and
// between them the type stays as it was.
void TryNextDown(PlayResult& result)
{
    if (result.resultType == static_cast<int8_t>(PlayResultType::Event15))
        result.resultType = static_cast<int8_t>(PlayResultType::Try1);
    else if (result.spotY > kGoalLine)
        result.resultType = static_cast<int8_t>(PlayResultType::Try2);
    else if (result.spotY < -kGoalLine)
        result.resultType = static_cast<int8_t>(PlayResultType::Normal);
    result.down = kDownKickOff;
    result.flags &= ~(kResultPossessionChanges | kResultFirstDown);
    result.flags |= kResultNoNextDown;
}

void ScoreTouchdownIfThere(PlayResult& result)
{
    if (TouchdownSpot(result)) {
        result.resultType = static_cast<int8_t>(PlayResultType::Touchdown);
        ScrimRaiseScoredFlag(kScoreKickTouchdown);
    }
}

void ScrimmageNextDown(const PlayEnding& ending, PlayResult& result, int32_t down)
{
    ScoreTouchdownIfThere(result);
    const int32_t state = ScrimState();
    if (state != 0) {
        result.down = 1;
        result.flags |= kResultFirstDown;
    } else {
        const auto kind = static_cast<PlayEndingKind>(ending.kind);
        if (kind == PlayEndingKind::Event9 || kind == PlayEndingKind::Event14) {
            if (result.resultType == static_cast<int8_t>(PlayResultType::Event15)) {
                result.flags |= kResultNoNextDown;
                result.down = kDownKickOff;
            } else if (kind == PlayEndingKind::Event14 || result.spotY > -kGoalLine) {
                // Seven behind the ball spot, kept between -49 and 30: a ball spot of -20 gives
                // -27, 45 gives 30 and -45 gives -49.
                result.spotY = std::clamp(ScrimBallSpot().y - kPuntReturnBehind, kPuntSpotNearest, kPuntSpotFarthest);
                result.flags |= kResultPossessionChanges | kResultFirstDown;
                result.down = 1;
            }
        } else {
            // When the line to gain is the goal line itself, reaching it is not enough and only
            // the touchdown type passes. Otherwise, with the line at 10, a spot of 12 gives a new
            // first down, while a spot of 8 on third down makes it fourth.
            const float lineToGain = ScrimLineToGain();
            if ((lineToGain != kGoalLine && lineToGain <= result.spotY) ||
                result.resultType == static_cast<int8_t>(PlayResultType::Touchdown)) {
                result.flags |= kResultFirstDown | kResultLineToGainReached;
                result.down = 1;
            } else if (!Has(result.flags, kResultPossessionChanges | kResultNoNextDown)) {
                // Reached only while no possession change is flagged and a next down is due; a
                // failed fourth down hands the ball over with a first down.
                if (down == 4) {
                    result.flags |= kResultPossessionChanges | kResultFirstDown | kResultTurnoverOnDowns;
                    result.down = 1;
                } else {
                    result.down = static_cast<uint8_t>(down + 1);
                }
            }
        }
    }
    // Comes last so that it also takes back a possession change flagged in the scan or by the
    // steps above.
    if (state > 1) {
        result.flags &= ~kResultPossessionChanges;
        result.flags |= kResultFirstDown;
    }
}

void SafetyOrTouchback(PlayResult& result)
{
    const bool endZoneSpot = Has(result.flags, kResultTouchbackSpot);
    // While the NoChangeYet bit is set and the touchback flag is not, the play is a safety;
    // whatever passes this return gets a placed ball and a first down.
    if (ScrimFlag(ScrimBit::NoChangeYet) && !endZoneSpot) {
        result.resultType = kSafetyType;
        result.down = kDownKickOff;
        result.flags &= ~(kResultPossessionChanges | kResultTurnoverOnDowns);
        result.flags |= kResultNoNextDown;
        return;
    }
    float eventPoint[2] = {};
    const bool eventInField = EndZoneEventY(eventPoint);
    // A flagged change takes the event's y, or 30 for a touchback or when no event lies in the
    // field. Without the flag the event's y is negated, so 20 gives -20; it becomes -30 when no
    // event lies in the field or EndZoneEventBeyond holds. That test reads the old spotY, so
    // nothing may overwrite the spot before it.
    if (Has(result.flags, kResultPossessionChanges))
        result.spotY = !endZoneSpot && eventInField ? eventPoint[1] : kTouchbackY;
    else
        result.spotY = EndZoneEventBeyond(result) || !eventInField ? -kTouchbackY : -eventPoint[1];
    result.spotX = 0;
    result.flags |= kResultFirstDown | kResultTouchbackSpot;
    result.down = 1;
}

/// In a linked online match a play that drew no foul of this kind ends the online rules' run of penalised plays.
constexpr int32_t kPenaltyRunKind = 10;

void OnlinePenaltyRunCheck()
{
    if (!franchise::IsOnlineMatchMode() || !pending::OnlinePeerLinkUp())
        return;
    for (int32_t i = 0; i < PenaltyCount(); ++i)
        if (PenaltyCode(i) == kPenaltyRunKind)
            return;
    pending::PenaltyStreakReset();
}

// Searches backwards, so when the list holds several events 19 or 20 the latest one decides.
const IGStateEvent* LastEndZoneEvent()
{
    for (int32_t i = IGStateEventCount() - 1; i >= 0; --i) {
        const IGStateEvent* event = IGStateEventAt(i);
        if (event->code == 19 || event->code == 20)
            return event;
    }
    return nullptr;
}

float ReplayY(int32_t id)
{
    float x = 0;
    float y = 0;
    float z = 0;
    (void)ReplayEventPosition(CurrentReplayRecorder(), id, x, y, z);
    return y;
}

bool Recorded(int32_t id)
{
    return HasReplayEvent(CurrentReplayRecorder(), id);
}

}  // namespace

// The ending starts fresh, but the result does not: flags, type and spot already in it remain
// until an event overwrites them.
void PlayEndingScan(PlayResult& result, PlayEnding& ending)
{
    ending = PlayEnding{};
    const bool feed = IGStateEventCount() >= 2 && !PlayTypeOffenseIs21();
    uint32_t remembered = 0;
    bool catchNoted = false;
    for (int32_t i = 0; i < IGStateEventCount(); ++i)
        if (!ScanEvent(result, ending, *IGStateEventAt(i), remembered, catchNoted, feed))
            break;
    ending.second = remembered;
}

void PlayNextDown(const PlayEnding& ending, PlayResult& result)
{
    const int32_t down = ScrimDown();
    if (ending.seen == 0) {
        result.down = static_cast<uint8_t>(down);
        return;
    }
    OnlinePenaltyRunCheck();
    if (down == kDownTry) {
        TryNextDown(result);
    } else if (down == kDownKickOff || down > kDownPastFourth) {
        ScoreTouchdownIfThere(result);
        result.down = 1;
        result.flags |= kResultFirstDown;
    } else {
        ScrimmageNextDown(ending, result, down);
    }
    // Must come before the goal-line test: a touchdown's spot becomes y 48 in the middle of the
    // field, ready for the try. PlayYards later restores the goal line from the result type.
    if (result.resultType == static_cast<int8_t>(PlayResultType::Touchdown)) {
        result.down = kDownTry;
        result.spotX = 0;
        result.spotY = 48;
    }
    if ((down != kDownTry && result.spotY < -kGoalLine) || Has(result.flags, kResultTouchbackSpot))
        SafetyOrTouchback(result);
}

void PlayYards(bool afterPenalty, PlayResult& result)
{
    float reference = afterPenalty ? ScrimPreviousSpot().y : ScrimBallSpot().y;
    const float rawY = afterPenalty ? ScrimDeadBallSpot().y : result.spotY;
    const float newY = std::clamp(rawY, -kGoalLine, kGoalLine);
    const float lineToGain = afterPenalty ? ScrimPreviousLineToGain() : ScrimLineToGain();
    float endY = newY;
    // Types from 1 up end at the goal line whatever the spot says. After a touchdown from ball
    // spot 20 the spot is already 48, yet the gain is 50 - 20 = 30, unless a recorded event moves
    // the reference.
    if (result.resultType >= 1)
        endY = kGoalLine;
    else if (result.resultType == kSafetyType)
        endY = -kGoalLine;
    const bool touchdownReplayed = Recorded(13) || Recorded(14);
    // With no event 36 recorded, the reference becomes the end point itself, so the gain is 0
    // unless the next step replaces the reference.
    if (Has(result.flags, kResultEvent9Or12Seen) && touchdownReplayed)
        reference = Recorded(36) ? ReplayY(36) : endY;
    if (Has(result.flags, kResultSnapSeen) && !Has(result.flags, kResultTurnoverOnDowns)) {
        if (touchdownReplayed == OffenseKeptBall()) {
            if (Recorded(10))
                reference = -ReplayY(10);
            else if (Recorded(4))
                reference = -ReplayY(4);
        }
    } else if (Has(result.flags, kResultSnapSeen) && afterPenalty) {
        reference = -reference;
        endY = -endY;
    }
    result.yardsGained = endY - reference;
    result.toLineToGain = lineToGain - reference;
}

// Needs the down, flags, type and yards settled, and writes only the file's own record. A try type
// without the ball kept leaves the previous category standing.
void PlayResultCategory(const PlayResult& result)
{
    const bool kept = OffenseKeptBall();
    switch (result.resultType) {
    case static_cast<int8_t>(PlayResultType::Normal):
        // A turnover on downs also sets the down to 1, so it has to be tested before the other
        // causes of a first down.
        if (result.down == 1) {
            if (Has(result.flags, kResultTurnoverOnDowns))
                post.category = ResultCategory::TurnoverOnDowns;
            else if (ScrimDown() == kDownTry)
                post.category = ResultCategory::Try;
            else if (!kept || Has(result.flags, kResultTouchbackSpot))
                post.category = ResultCategory::PossessionChanged;
            else
                post.category = ResultCategory::FirstDown;
        } else if (result.yardsGained <= kNoGain) {
            post.category = ResultCategory::NoGain;
        } else if (result.yardsGained > 30) {
            // The limits are exclusive: a gain of exactly 30 is a Gain15, and one of exactly 15 an
            // OtherGain.
            post.category = ResultCategory::Gain30;
        } else if (result.yardsGained > 15) {
            post.category = ResultCategory::Gain15;
        } else {
            post.category = ResultCategory::OtherGain;
        }
        return;
    case static_cast<int8_t>(PlayResultType::Try1):
        if (kept)
            post.category = ResultCategory::TryKept1;
        return;
    case static_cast<int8_t>(PlayResultType::Try2):
        if (kept)
            post.category = ResultCategory::TryKept2;
        return;
    case static_cast<int8_t>(PlayResultType::Event15):
        post.category = ResultCategory::Type3;
        return;
    case static_cast<int8_t>(PlayResultType::Touchdown):
        post.category = kept ? ResultCategory::OffenseTouchdown : ResultCategory::DefensiveTouchdown;
        return;
    case kSafetyType:
        post.category = ResultCategory::Safety;
        return;
    default:
        post.category = ResultCategory::OtherGain;
        return;
    }
}

ResultCategory PlayResultCategoryGet()
{
    return post.category;
}

void PlayResultCategoryFlagSet(bool on)
{
    post.categoryFlag = on;
}

bool PlayResultCategoryFlag()
{
    return post.categoryFlag;
}

bool EndZoneEventY(float out[2])
{
    const IGStateEvent* event = LastEndZoneEvent();
    if (event == nullptr)
        return false;
    // Written before the range test, so out holds the event's point even when the answer is false;
    // only a missing event leaves it untouched.
    out[0] = event->x;
    out[1] = event->y;
    return event->y > -kGoalLine && event->y < kGoalLine;
}

// True when the event lies between the goal lines but the play's spot is at or behind -50, as with
// an event at y -46 and a spot at -51.
bool EndZoneEventBeyond(const PlayResult& result)
{
    const IGStateEvent* event = LastEndZoneEvent();
    return event != nullptr && std::abs(event->y) < kGoalLine && result.spotY <= -kGoalLine;
}

void ReplayOfferUpdate()
{
    ReplayRecorder* recorder = CurrentReplayRecorder();
    if (!post.replayLocked)
        ReplayRecorder::Signal(recorder, 3);
    const int32_t offense = ScrimOffenseSide();
    // Prefers the offense's controller, then the other side's, then 0. The sides have to be
    // numbered 0 and 1 for the subtraction to find the other one.
    uint8_t controller = PctlSideController(offense);
    if (controller == kNoController)
        controller = PctlSideController(1 - offense);
    if (controller == kNoController)
        controller = 0;
    if (MatchControllerPresent(controller))
        ReplayRecorder::SignalValue(recorder, 10, controller);
}

// Judges the stored result, so PostPlayActionsArm has to store the play first. The null test has
// to stay ahead of the read of the recorder's state.
bool ReplayOfferAllowed()
{
    // The offer needs a person to accept it; a match of two computers never makes one.
    const ReplayRecorder* recorder = CurrentReplayRecorder();
    return ClockTimerCount(ClockTimer::GameClock) > 1 && !pending::PracticeDrillActive() &&
           OptgGet(kInstantReplayOption) != 0 && !franchise::IsOnlineMatchMode() && recorder != nullptr &&
           recorder->state != 4 && ScrimState() < 2 && Has(post.stored.flags, kResultSnapSeen) && !post.replayLocked &&
           pending::ReplaySelectSituation(post.stored);
}

void ReplayOfferExit()
{
    ReplayRecorder* recorder = CurrentReplayRecorder();
    ReplayRecorder::SignalValue(recorder, 9, 0);
    ReplayRecorder::Advance(recorder, 0);
}

void PostPlayActionsArm(const PlayResult& result)
{
    // Stored before the snap test below, so that PostPlayResult and ReplayOfferAllowed see this
    // play even if it arms nothing.
    post.stored = result;
    // The three post-play flags are cleared first, even for a play that arms nothing: action 0's running flag (the
    // celebration block's), its started mark and the prompt's expiry.
    if (CelebrationBlock* block = CelebrationBlockGet())
        block->running = 0;
    post.actionStarted = false;
    post.promptExpired = false;
    // Only a play that was snapped arms the post-play actions: no rule asks for them after a play without a snap.
    if (!Has(result.flags, kResultSnapSeen))
        return;
    // Action 0 is the celebration sequence; its start, the replay offer's test, reads the result just stored.
    if (InjuriesThisPlay() == 0 && CelebrationStartAgrees()) {
        if (!post.replayLocked)
            ReplayRecorder::Signal(CurrentReplayRecorder(), 3);
        CelebrationBegin();
        post.actionStarted = true;
    } else {
        PostPlayActionReset();
    }
    const ReplayRecorder* recorder = CurrentReplayRecorder();
    const int32_t seconds = HasReplayEvent(recorder, 53) || HasReplayEvent(recorder, 54) ? 120 : 10;
    pending::PostPlayPromptStart(seconds, PostPlayPromptExpired);
}

// The reference points into the shared record, so its contents change when the next play is armed;
// a caller that needs them longer must copy them.
const PlayResult& PostPlayResult()
{
    return post.stored;
}

// Each member returns to its default, the category to OtherGain and the replay lock to off. The
// celebration block lies outside the record and is not touched.
void PostPlayStateReset()
{
    post = {};
}

void PostPlayActionReset()
{
    CelebrationClear();
    post.actionStarted = false;
}

bool PostPlayActionRunning(int32_t action)
{
    return action == 0 && CelebrationRunning();
}

bool PostPlayActionStarted()
{
    return post.actionStarted;
}

void PostPlayPromptExpired()
{
    post.promptExpired = true;
}

// With a second block the answer is 0 for equal and 1 for different; without one it is the
// checksum. Each pointer given must cover the full block size.
uint32_t CelebrationBlockCompareOrChecksum(const void* data, const void* other)
{
    if (other != nullptr)
        return std::memcmp(data, other, kCelebrationBlockSize) == 0 ? 0 : 1;
    return core::Crc32({static_cast<const std::byte*>(data), kCelebrationBlockSize});
}

}  // namespace match
