#include "match/flow/rules/challenge.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/contact/tackles.h"
#include "match/assign/crew/referee_commands.h"
#include "match/assign/crew/scene_selection.h"
#include "match/setup/side_setup.h"

#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/game_info_copy.h"
#include "match/flow/records/scoring_log.h"
#include "match/flow/records/stat_credit.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/play_flags.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/play_by_play.h"
#include "match/people/play_summary.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"
#include "pending/match_flow.h"

#include "core/four_cc.h"
#include "core/math/vector.h"
#include "core/random/random_streams.h"
#include "franchise/data/db.h"
#include "franchise/data/game_state.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/game_info.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/fatigue.h"
#include "match/world/ball/ball.h"
#include "match/world/events/sound_hooks.h"
#include "pending/match.h"
#include "pending/match_read.h"
#include "pending/match_replay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace match {
namespace {

using namespace core::literals;

constexpr int32_t kLuckyChance = 400;
constexpr int32_t kLuckyRange = 1000;
constexpr int32_t kNoEvent = 0;
/// The ball's down byte: up, and down.
constexpr uint32_t kBallUpCode = 0;
constexpr uint32_t kBallDownCode = 4;

/// Who stands in a slot of the field: the database id that his statistics go to, and the role and name that the
/// play-by-play tells him by.
struct FieldPlayerIdentity {
    uint16_t playerId = kNoPlayerId;
    uint8_t playingPosition = 0;
    std::array<char, kNameRoom> firstName{};
    std::array<char, kNameRoom> lastName{};
};
using FieldPlayerIdentityTable = std::array<std::array<FieldPlayerIdentity, kPlayersPerSide>, 2>;

}  // namespace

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
    bool officialReview = false;
    bool eventsSaved = false;
    /// ChallengeEventFlag bits of the play: what the in-game menu offers to challenge.
    uint8_t eventFlags = 0;
    int32_t challenger = 0;
    int32_t cpuWait = 0;
    int32_t frameCount = 0;
    /// The sideline-catch watch: its updates so far and the receiver it watches.
    int32_t watchFrames = 0;
    uint32_t watched = kNoEntity;
    /// The stadium shows its replay where the referee stands (SSft): he need not walk to the replay.
    bool stadiumFlag = false;
    std::array<int32_t, 2> successes{};
    /// The flag a person's request came with, and whether each side's request popup is up.
    int32_t requestFlag = 0;
    std::array<uint8_t, 2> popupShown{};
    /// Where the event happened and where the ball stood then.
    FieldPoint eventPlace{};
    FieldPoint eventSpot{};
    int32_t eventOffense = 0;
    int32_t eventSnapSide = 0;
    /// The clocks and logs of the snap and of the event.
    int32_t snapPlayClock = 0;
    int32_t snapGameClock = 0;
    int32_t eventPlayClock = 0;
    int32_t eventGameClock = 0;
    DriveLogState snapDrives{};
    int32_t snapScoringCount = 0;
    PlayResult result{};
    std::vector<IGStateEvent> events;
    /// The players on the field at the snap, by side and index.
    FieldPlayerIdentityTable snapPlayers{};
};

namespace {

ChallengeState challenge;
ReviewHooks reviewHooks;

void WriteCounts()
{
    GameInfoCopyField("GHCH"_cc, challenge.left[0]);
    GameInfoCopyField("GACH"_cc, challenge.left[1]);
}

constexpr int32_t kReplayStop = 3;
constexpr float kFirstDownReach = 6.5f;
constexpr float kLongGain = 30.0f;
constexpr int32_t kPlayClockAfterReview = 25;
constexpr int32_t kPostPlayMinimumAfterReview = 58;
constexpr int32_t kNoChallenger = -1;
constexpr int32_t kTouchdownPoints = 6;

bool Overturnable(int32_t kind)
{
    return ChallengeKindIsSpot(kind);
}

/// The kinds that the computer always challenges when it would.
bool AlwaysChallenged(int32_t kind)
{
    switch (kind) {
    case 40:
    case 42:
    case 44:
    case 46:
    case 48:
    case 51:
    case 54:
        return true;
    default:
        return false;
    }
}

/// The computer's chance of challenging a kind: 1, 0.4, 0.1, 0.05 or never.
float ChallengeChance(int32_t kind)
{
    if (AlwaysChallenged(kind))
        return 1.0f;
    switch (kind) {
    case 41:
    case 43:
    case 49:
    case 52:
        return challenge.officialReview && challenge.result.resultType != 0 ? 1.0f : 0.1f;
    case 45:
        return 0.05f;
    case 47:
    case 55:
        return challenge.officialReview && challenge.result.resultType != 0 ? 1.0f : 0.4f;
    default:
        return 0.0f;
    }
}

/// The side that would challenge the ruling on the event, or none.
int32_t WouldChallenge(int32_t kind, const PlayResult& result)
{
    const int32_t offense = ScrimOffenseSide();
    const int32_t defense = ScrimDefenseSide();
    const float eventY = challenge.eventPlace.y;
    const float spotY = challenge.eventSpot.y;
    const float nextY = result.spotY;
    const int8_t kindSign = result.resultType;
    switch (kind) {
    case 40:
    case 41:
    case 42:
    case 43:
        if (kindSign < 0)
            return offense;
        if (kindSign > 0)
            return defense;
        return (ScrimPreviousLineToGain() >= eventY && ScrimPreviousLineToGain() <= nextY) ||
                       nextY >= eventY + kFirstDownReach
                   ? defense
                   : kNoChallenger;
    case 48:
    case 52:
        if (eventY >= kGoalLineY || nextY >= spotY + kFirstDownReach)
            return offense;
        return ScrimPossessionDiffersFromSaved() && -ScrimPreviousLineToGain() <= eventY ? defense : kNoChallenger;
    case 49:
    case 51:
        return kindSign > 0 || nextY >= spotY + kFirstDownReach ? defense : kNoChallenger;
    case 46:
    case 47:
    case 54:
    case 55:
        if ((ScrimSnapOffenseSide() == offense) == (CurrentPlayKind() == PlayKind::Scrimmage)) {
            if (kindSign < 0 || nextY < eventY - kFirstDownReach)
                return offense;
            return kindSign > 0 || nextY >= eventY + kLongGain ? defense : kNoChallenger;
        }
        return defense;
    case 44:
    case 45: {
        if (kindSign > 0)
            return defense;
        if (ScrimSnapOffenseSide() != offense)
            return kNoChallenger;
        const int32_t previousDown = ScrimPreviousDown();
        const int32_t quarter = ClockQuarter();
        const bool lateQuarter = quarter != 1 && quarter != 3;
        if (previousDown != 1 && previousDown != 2 && result.down == 1 && lateQuarter &&
            std::fabs(eventY - ScrimPreviousLineToGain()) <= 1)
            return defense;
        if (previousDown != 0 && previousDown != 1 && previousDown != 2 && lateQuarter && result.down != 1 &&
            ScrimLineToGain() <= eventY)
            return offense;
        return kNoChallenger;
    }
    default:
        return kNoChallenger;
    }
}

/// Who challenges: a side that no controller plays and that, unless the officials review, had the ball at the event
/// when it has it now. In an official review the catches and spots follow their rules and every other overturnable
/// kind is reviewed without a side.
int32_t Challenger(int32_t kind, const PlayResult& result)
{
    const bool ruleKind = kind == 40 || kind == 41 || kind == 44 || kind == 45;
    if (challenge.officialReview && !ruleKind && Overturnable(kind))
        return 0;
    const int32_t side = WouldChallenge(kind, result);
    if (side == kNoChallenger || challenge.officialReview)
        return side;
    if (SideHasController(side))
        return kNoChallenger;
    if (side == ScrimOffenseSide() && side != challenge.eventOffense)
        return kNoChallenger;
    return side;
}

int32_t DrawRuling(int32_t kind)
{
    if (ChallengeKindIsSpot(kind))
        return core::RandomInRange(core::RandomStream::Game, 2) == 0 ? 2 : 3;
    const float draw = core::RandomUnit(core::RandomStream::Game);
    return draw < 0.75f ? 4 : draw < 0.85f ? 6 : 5;
}

/// The scores that an overturned play leaves behind go from the log and from the summary.
void TakeBackScores()
{
    while (ScoringLogCount() > challenge.snapScoringCount)
        ScoringLogRemoveLast();
}

void RepostEvent(const IGStateEvent& saved)
{
    if (IGStateEvent* event = IGStateNewEvent()) {
        *event = saved;
        IGStatePostEvent();
    }
}

/// The play's lines are told again as the review ruled it: from its events up to the ruled one, which stands for
/// what the ruling became, with the result that the reversal gives. The lines of the overturned play would tell of
/// a fumble, a catch or a spot that no longer stands. A pass ruled incomplete was never caught.
void RetellCorrectedPlay(bool touchdown, bool turnoverOnDowns)
{
    const auto ruled = std::ranges::find_if(
        challenge.events, [](const IGStateEvent& event) { return RuledEventStandsFor(event.code).has_value(); });
    const bool incomplete =
        ruled != challenge.events.end() && RuledEventStandsFor(ruled->code) == EventCode::Incomplete;
    IGStateClearEvents();
    for (auto event = challenge.events.begin(); event != ruled; ++event)
        if (!incomplete || event->code != static_cast<uint16_t>(EventCode::Completion))
            RepostEvent(*event);
    if (ruled != challenge.events.end()) {
        IGStateEvent told = *ruled;
        told.code = static_cast<uint16_t>(*RuledEventStandsFor(ruled->code));
        RepostEvent(told);
    }
    PlayResult corrected{};
    corrected.resultType = static_cast<int8_t>(touchdown ? PlayResultType::Touchdown : PlayResultType::Normal);
    corrected.flags = turnoverOnDowns ? kResultTurnoverOnDowns : 0;
    PlayByPlayRetell(PlaySummaryBuild(corrected));
}

/// The corrected result, applied over the snap's situation: the play is credited again up to the event, and the
/// ball goes where the kind puts it. The drive log is already as the snap found it, so the overturned play's entries
/// are gone with any drive that its crediting ended or began.
void ApplyCorrectedResult(int32_t downBefore)
{
    for (const IGStateEvent& saved : challenge.events)
        RepostEvent(saved);
    (void)CreditPlayStopping(challenge.result);
    int32_t down = NextDown(ScrimDown());
    FieldPoint spot = challenge.eventPlace;
    if (challenge.eventKind == 42 || challenge.eventKind == 46)
        spot = ScrimBallSpot();
    else if (challenge.eventKind == 51)
        spot = challenge.eventSpot;
    if (challenge.eventKind == 40) {
        ClockStopTimer(ClockTimer::GameClock);
        ClockRunoffClearFlags(static_cast<uint32_t>(RunoffBit::RestartAtReady));
    }
    bool touchdown = false;
    float scoredAt = 0;
    if (challenge.eventKind == 48 && spot.y >= kGoalLineY && std::fabs(spot.x) < kSidelineX) {
        scoredAt = spot.y;
        spot = {0, 48};
        touchdown = true;
        // The points are the scorer's: the side that had the ball at the event, which the possession below goes back
        // to when the play had handed it over.
        const int32_t offense = challenge.eventOffense;
        ScrimSetScore(offense, static_cast<uint16_t>(ScrimScore(offense) + kTouchdownPoints), ScoreNotify::GameInfo);
    }
    if (ScrimOffenseSide() != challenge.eventOffense) {
        ChangeOfPossession(CameraRefresh::Yes, nullptr);
        ScrimSetState(0);
        if (ScrimOffenseSide() != ScrimSnapOffenseSide()) {
            down = 1;
            ScrimSetLineToGain(LineToGainFrom(spot.y));
        }
    }
    // The recrediting ended at the event, short of the score: the touchdown is credited and logged here, once its
    // points count, so that the log's entry holds the score it made and the try has an entry to go to; and once the
    // scorer has the ball again, as on a play that stands, so that a return's points off a turnover are his side's.
    if (touchdown)
        CreditReviewTouchdown(scoredAt);
    if (ScrimLineToGain() < spot.y) {
        down = 1;
        ScrimSetLineToGain(LineToGainFrom(spot.y));
    }
    ScrimSetBallSpot(spot.x, spot.y);
    const bool turnoverOnDowns = down > (touchdown ? kDownTry : 4);
    // Told while the event's offense still has the ball, whose carrier the lines name.
    RetellCorrectedPlay(touchdown, turnoverOnDowns);
    IGStateClearEvents();
    if (turnoverOnDowns) {
        ChangeOfPossession(CameraRefresh::Yes, nullptr);
        ClockStopTimer(ClockTimer::GameClock);
        down = 1;
        ScrimSetLineToGain(LineToGainFrom(ScrimBallSpot().y));
    }
    if (touchdown)
        down = kDownTry;
    ScrimSetPreviousDown(downBefore);
    RulesSetDown(down);
    ClockSetTimer(ClockTimer::PlayClock, challenge.eventPlayClock);
    ClockSetTimer(ClockTimer::GameClock, challenge.eventGameClock);
    if (ScrimOffenseSide() == challenge.eventOffense)
        ClockAddPossessionTime(std::max(0, challenge.snapGameClock - challenge.eventGameClock));
    if (challenge.eventKind == 44 || challenge.eventKind == 54)
        ClockStartTimer(ClockTimer::GameClock, 0);
}

constexpr uint8_t kReviewSignalKind = 18;
constexpr uint8_t kNoActorSlot = 255;
constexpr int32_t kReviewWaitLimit = 450;
constexpr int32_t kReviewFrameCount = 2;
constexpr uint16_t kSoundReviewStart = 36;
constexpr uint16_t kSoundReviewReplay = 37;
constexpr uint16_t kSoundReviewEnd = 39;
constexpr int32_t kReplayChallengerSkivor = 37;
constexpr int32_t kReplayOtherSkivor = 38;
constexpr int32_t kHeadSkivorRole = 0;
/// The goal-post signal's stage once its walk and turn are done.
constexpr uint8_t kPostSignalArrived = 2;

/// The head referee, who takes the review; none without the referees.
RefereeRecord* ReviewReferee()
{
    return RefereeCount() > 0 ? &RefereeAt(0) : nullptr;
}

bool RefereeRuns(RefereeOpcode opcode)
{
    const RefereeRecord* referee = ReviewReferee();
    return referee != nullptr && referee->script[0].Opcode() == static_cast<uint8_t>(opcode);
}

bool RefereeArrivedAtReplay()
{
    const RefereeRecord* referee = ReviewReferee();
    return referee != nullptr && referee->work.referee.stage >= kPostSignalArrived;
}

void GiveReferee(RefereeOpcode opcode, uint8_t b1, uint8_t b2, uint8_t b3)
{
    if (RefereeRecord* referee = ReviewReferee())
        RefereeQueueCommand(*referee, AssignmentCommand{{static_cast<uint8_t>(opcode), b1, b2, b3}});
}

void ReviewScreenTransition()
{
    if (reviewHooks.screenTransition != nullptr)
        reviewHooks.screenTransition();
}

/// Review state 0: the match holds, and the head referee leaves his work for the replay.
void ReviewSendRefereeToReplay()
{
    MatchSetupPauseLockAdd();
    ClockFreezeTimer(ClockTimer::GameClock);
    ClockStopTimer(ClockTimer::PlayClock);
    ExchangeClockFlag(0);
    ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::ReviewRunning), true);
    if (RefereeRecord* referee = ReviewReferee())
        for (const RefereeOpcode opcode : {RefereeOpcode::Flag, RefereeOpcode::WalkGesture, RefereeOpcode::Signal})
            AssignRemoveOpcode(AssignKind::Referee, referee->Script(), static_cast<uint8_t>(opcode));
    GiveReferee(RefereeOpcode::SignalNoChecks, 0, 0, 0);
    SoundEventPost(kSoundReviewStart);
    // The players get their breath back over the review, as over a timeout.
    FatigueRecoverAll(FatigueRecovery::Review);
    challenge.reviewState = 1;
}

/// Review state 3: the two head skivors are marked for the replay, and the replay of the play starts under the
/// challenger's controller, or the other side's when he has none.
void ReviewStartReplay()
{
    ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::ReplayRunning), true);
    // In the officials' own review side 0 stands as the challenger.
    const int32_t challenger = challenge.officialReview ? 0 : (challenge.challenger & 1);
    ReplayRecorder* recorder = CurrentReplayRecorder();
    for (const auto& [side, id] :
         {std::pair{challenger, kReplayChallengerSkivor}, std::pair{1 - challenger, kReplayOtherSkivor}})
        if (const StaffCharacter* skivor = StaffFindByRole(static_cast<uint8_t>(side), kHeadSkivorRole))
            (void)RecordReplayEvent(recorder, id, &skivor->Entity(), &skivor->Entity().position);  // recorded only
    const int32_t controlling = SideHasController(challenger) ? challenger : 1 - challenger;
    pending::ReviewReplayStart(challenge.result, controlling);
    SoundEventPost(kSoundReviewReplay);
    challenge.reviewState = 4;
}

FieldPlayerIdentityTable FieldPlayerIdentities()
{
    FieldPlayerIdentityTable ids{};
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            if (const FieldPlayer* player = PlayerRecordAt(side, index))
                ids[side][index] = {player->playerId, player->playingPosition, player->firstName, player->lastName};
    return ids;
}

void SetFieldPlayerIdentities(const FieldPlayerIdentityTable& ids)
{
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            if (FieldPlayer* player = PlayerRecordAt(side, index)) {
                const FieldPlayerIdentity& who = ids[side][index];
                player->playerId = who.playerId;
                player->playingPosition = who.playingPosition;
                player->firstName = who.firstName;
                player->lastName = who.lastName;
            }
}

/// The ruling is reversed: the snap's situation comes back and the play is credited again up to the event.
void ReverseRuling()
{
    ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::ResultA) | static_cast<uint32_t>(ChallengeFlag::ResultB) |
                       static_cast<uint32_t>(ChallengeFlag::SnapRestored),
                   true);
    const int32_t downBefore = ScrimDown();
    RulesRestoreSituation();
    StatUndo();
    ClockSetTimer(ClockTimer::PlayClock, challenge.snapPlayClock);
    ClockSetTimer(ClockTimer::GameClock, challenge.snapGameClock);
    DriveLogRestore(challenge.snapDrives);
    TakeBackScores();
    GameInfoCopyScore(franchise::MatchSide::Home, ScrimScore(0));
    GameInfoCopyScore(franchise::MatchSide::Away, ScrimScore(1));
    // The corrected result is credited to the players who were on the field at the snap.
    const FieldPlayerIdentityTable current = FieldPlayerIdentities();
    SetFieldPlayerIdentities(challenge.snapPlayers);
    ApplyCorrectedResult(downBefore);
    SetFieldPlayerIdentities(current);
    // The ball lies where the officials spotted it for the ruling on the field. The post-play that follows a review
    // is ready at once and sends nobody for it, so the officials fetch it to the new spot now: left where it lay, the
    // next snap would go from there, from whoever of the offense stood nearest to it.
    RefereesAfterPlay(nullptr);
}

/// The snap of the next play is taken where the corrected ruling put the ball. A ball the officials spotted for the
/// reversed ruling lies elsewhere: it is no longer the spotted ball that the snap waits for, and the officials carry
/// a ball to the new spot as they do after a play.
void RespotAfterReversal()
{
    constexpr float kOnSpot = 0.05f;  ///< a spotted ball this near the new spot already lies on it
    BallRecord* ball = CurrentBall();
    if (ball == nullptr || ball->state != static_cast<int32_t>(BallState::Spotted))
        return;
    const FieldPoint spot = ScrimBallSpot();
    if (std::hypot(ball->position.x - spot.x, ball->position.y - spot.y) <= kOnSpot)
        return;
    BallSetState(*ball, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::Dead));
    RefereesAfterPlay(nullptr);
}

void FinishReview()
{
    SoundEventPost(kSoundReviewEnd);
    const auto side = static_cast<size_t>(challenge.challenger & 1);
    if (!challenge.officialReview) {
        challenge.left[side] = std::max(0, challenge.left[side] - 1);
        if (Overturnable(challenge.eventKind))
            ++challenge.successes[side];
        if (challenge.successes[side] >= 2 && challenge.left[side] == 0) {
            challenge.left[side] = 1;
            challenge.successes[side] = 0;
        }
        WriteCounts();
    }
    if (Overturnable(challenge.eventKind)) {
        ReverseRuling();
        RespotAfterReversal();
    } else {
        if (!challenge.officialReview) {
            ChargeChallengeTimeout();
            ClockStopTimer(ClockTimer::GameClock);
        }
        ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::ResultB), true);
    }
    PlayCallClearHurryAllowed();
    ClockStartTimer(ClockTimer::PlayClock, kPlayClockAfterReview);
    challenge.possible = false;
    ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::SnapRestored), false);
    challenge.pending = false;
    challenge.ruling = 0;
    SetPlayPhase(0, PlayPhase::PostPlay);
    PostPlaySetMinimum(kPostPlayMinimumAfterReview);
    MatchSetupPauseLockRelease();
}

}  // namespace

void RecordChallengeableEvent(int32_t kind, const FieldEntity* entity, float x, float y, float spotX, float spotY)
{
    if (!ChallengeableContext() || kind < kFirstChallengeKind || kind > kLastChallengeKind)
        return;
    challenge.eventKind = kind;
    challenge.eventRecorded = true;
    ScrimSetFlag(ScrimBit::ChallengeableRecorded, true);
    challenge.eventPlace = {x, y};
    challenge.eventSpot = {spotX, spotY};
    challenge.eventOffense = ScrimOffenseSide();
    challenge.eventSnapSide = ScrimSnapOffenseSide();
    challenge.eventPlayClock = ClockTimerCount(ClockTimer::PlayClock);
    challenge.eventGameClock = ClockTimerCount(ClockTimer::GameClock);
    if (IGStateEvent* event = IGStateNewEvent()) {
        event->code = static_cast<uint16_t>(kind);
        event->subject = entity != nullptr ? entity->Handle() : kNoEntity;
        event->x = x;
        event->y = y;
        if (kind == 42 || kind == 43 || kind == 46 || kind == 47)
            if (const FieldEntity* holder = CurrentBallHolder())
                event->detailA = holder->Handle();
        // A disputed tackle names its tackler, as the tackle's own event does: a review that rules the runner down
        // there credits the play up to this event, and the tackle that follows it is no longer read.
        if (kind == 44 || kind == 45 || kind == 54)
            event->detailA = ScrimTacklerRef();
        IGStatePostEvent();
    }
    const int32_t replayId = kind == 44 || kind == 45                                             ? 32
                             : kind == 42 || kind == 43 || kind == 46 || kind == 47 || kind >= 54 ? 33
                                                                                                  : 31;
    const core::Vec3T at{x, y, 0};
    (void)RecordReplayEvent(CurrentReplayRecorder(), replayId, entity, &at);
}

void ChallengeTackleSpot(const FieldEntity* carrier, float x, float& y)
{
    constexpr float kOwnGoalLimit = -49.0f;
    constexpr float kFarGoalLimit = 49.5f;
    constexpr float kSidelineLimit = 25.67f;
    constexpr int32_t kBadSpotChance = 50;
    constexpr int32_t kBadSpotRange = 1000;
    if (!ChallengeableContext() || !ChallengeBallUp() || y <= kOwnGoalLimit)
        return;
    const BallRecord* ball = CurrentBall();
    const float ballX = ball != nullptr ? ball->position.x : x;
    if (!(y < kFarGoalLimit || std::fabs(ballX) < kSidelineLimit))
        return;
    const FieldPoint spot = ScrimBallSpot();
    if (core::RandomInRange(core::RandomStream::Game, kBadSpotRange) < kBadSpotChance) {
        const float shift = 0.5f + core::RandomFloatBetween(core::RandomStream::Game, 0.0f, 0.5f);
        const bool forward = core::RandomInRange(core::RandomStream::Game, 2) == 0;
        RecordChallengeableEvent(44, carrier, x, y, spot.x, spot.y);
        y += forward ? shift : -shift;
    } else {
        RecordChallengeableEvent(45, carrier, x, y, spot.x, spot.y);
    }
}

bool ChallengeTackleTrigger(FieldPlayer& carrier)
{
    constexpr int32_t kForcedFumble = 54;
    constexpr int32_t kTackledCommand = 16;
    constexpr int32_t kDrawRange = 1000;
    constexpr int32_t kFumbleBelow = 5;
    if (!ChallengeableContext() || !ChallengeBallUp() || carrier.script[0].Opcode() != kTackledCommand ||
        std::fabs(carrier.position.y) > kGoalLineY)
        return false;
    if (core::RandomInRange(core::RandomStream::Game, kDrawRange) >= kFumbleBelow)
        return false;
    // Recorded before the ball comes loose, so that the fumble's own event does not take the play's one place.
    const FieldPoint spot = ScrimBallSpot();
    RecordChallengeableEvent(kForcedFumble, &carrier, carrier.position.x, carrier.position.y, spot.x, spot.y);
    FumbleBall();
    return true;
}

bool ChallengeSidelineSpot(const FieldEntity* runner, FieldPoint& point)
{
    constexpr int32_t kRuledIn = 51;
    constexpr float kJustOut = 0.5f;
    constexpr float kInsideX = 26.17f;
    constexpr float kInsideY = 59.5f;
    constexpr int32_t kDrawRange = 100;
    constexpr int32_t kMovedBelow = 25;
    if (!ChallengeableContext() || !ChallengeBallUp() || runner == nullptr || CurrentPlayKind() != PlayKind::Scrimmage)
        return false;
    float overshoot = 0;
    const FieldClass c = ClassifyFieldPosition(point, &overshoot);
    if ((c != FieldClass::OverSideline && c != FieldClass::BeyondEndLine) || overshoot >= kJustOut)
        return false;
    if (core::RandomInRange(core::RandomStream::Game, kDrawRange) >= kMovedBelow)
        return false;
    if (std::fabs(point.x) > kSidelineX)
        point.x = std::copysign(kInsideX, point.x);
    if (std::fabs(point.y) > kEndLineY)
        point.y = std::copysign(kInsideY, point.y);
    const FieldPoint spot = ScrimBallSpot();
    RecordChallengeableEvent(kRuledIn, runner, point.x, point.y, spot.x, spot.y);
    return true;
}

bool ChallengeRunnerJustIn(const FieldEntity* runner, FieldPoint& point)
{
    constexpr int32_t kRuledOut = 48;
    constexpr float kJustIn = 0.5f;
    constexpr float kOutsideX = 27.17f;
    constexpr float kOutsideY = 60.5f;
    constexpr int32_t kDrawRange = 100;
    constexpr int32_t kMovedBelow = 25;
    if (!ChallengeableContext() || !ChallengeBallUp() || runner == nullptr || CurrentPlayKind() != PlayKind::Scrimmage)
        return false;
    const FieldClass c = ClassifyFieldPosition(point, nullptr);
    if (c != FieldClass::EndZonePlusY && c != FieldClass::Field)
        return false;
    // Half a yard inside the nearer line that bounds the point's zone: a sideline, and in the end zone its end line
    // (from 59.5 on, the mark itself counting as near).
    const bool nearSideline = kSidelineX - std::fabs(point.x) < kJustIn;
    const bool nearEndLine = c == FieldClass::EndZonePlusY && point.y >= kEndLineY - kJustIn;
    if (!nearSideline && !nearEndLine)
        return false;
    if (core::RandomInRange(core::RandomStream::Game, kDrawRange) >= kMovedBelow)
        return false;
    // Recorded where the runner was, the spot that the review gives back (a touchdown when it lay in the end zone).
    const FieldPoint spot = ScrimBallSpot();
    RecordChallengeableEvent(kRuledOut, runner, point.x, point.y, spot.x, spot.y);
    if (nearSideline)
        point.x = std::copysign(kOutsideX, point.x);
    if (nearEndLine)
        point.y = kOutsideY;
    return true;
}

void ChallengeCatchCheck(FieldPlayer& receiver)
{
    // A catch still in progress: his catch layer is still the pending one.
    constexpr int32_t kCatchInProgress = 3;
    constexpr float kWatchShortOf = 49.0f;
    constexpr float kBeyondSideline = 26.67f;
    constexpr int32_t kCaughtOutOfBounds = 41;
    if (!ChallengeableContext() || !ChallengeBallUp())
        return;
    if (CatchLayerState(receiver) == kCatchInProgress) {
        if (receiver.position.y < kWatchShortOf) {
            challenge.watchFrames = 0;
            challenge.watched = receiver.Handle();
            ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::SidelineWatch), true);
        }
        return;
    }
    if (std::fabs(receiver.position.x) > kBeyondSideline) {
        const FieldPoint spot = ScrimBallSpot();
        RecordChallengeableEvent(kCaughtOutOfBounds, &receiver, receiver.position.x, receiver.position.y, spot.x,
                                 spot.y);
    }
}

void ChallengeCatchWatchTick()
{
    constexpr int32_t kWatchFrames = 60;
    constexpr int32_t kCatchOver = 2;  ///< the catch layer no longer pending: the catch is not made
    constexpr float kCatchFading = 0.18f;
    constexpr int32_t kCatchRuledOut = 40;
    if (!ChallengeFlagSet(ChallengeFlag::SidelineWatch))
        return;
    auto stop = [] {
        ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::SidelineWatch), false);
        challenge.watched = kNoEntity;
    };
    if (++challenge.watchFrames > kWatchFrames || !ChallengeableContext() || !ChallengeBallUp()) {
        stop();
        return;
    }
    FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr || holder->Handle() != challenge.watched) {
        stop();
        return;
    }
    // The catch began the watch still in progress; what is watched is its weight, which falls once the clip hands
    // the receiver over to his next animation (and reads 0 when the layer has gone).
    if (!(CatchLayerValue(*holder) < kCatchFading))
        return;
    SetCatchLayerState(*holder, kCatchOver);
    SetCatchLayerValue(*holder, 0.0f);
    const FieldPoint spot = ScrimBallSpot();
    RecordChallengeableEvent(kCatchRuledOut, holder, holder->position.x, holder->position.y, spot.x, spot.y);
    stop();
}

void ChallengeDeadBallCheck(const BallRecord& ball, const FieldPoint& point)
{
    constexpr float kAtLine = 0.5f;
    constexpr float kNearLine = 2.0f;
    if (!ChallengeableContext())
        return;
    const float fromSideline = std::fabs(std::fabs(point.x) - kSidelineX);
    const float fromEndLine = std::fabs(std::fabs(point.y) - kEndLineY);
    const uint32_t k = ball.exchangeCode;
    int32_t kind = kNoEvent;
    if (k == kBallUpCode || k == kBallDownCode) {
        if (CurrentPlayKind() != PlayKind::Scrimmage || fromSideline >= kNearLine)
            return;
        kind = fromSideline < kAtLine ? 49 : 50;
    } else if (k >= 1 && k <= 3) {
        if (fromEndLine >= kNearLine)
            return;
        kind = fromSideline < kAtLine ? 52 : 53;
    } else {
        return;
    }
    const FieldPoint spot = ScrimBallSpot();
    RecordChallengeableEvent(kind, BallHolder(&ball), point.x, point.y, spot.x, spot.y);
}

void ChallengeFumbleCheck()
{
    constexpr float kFirmHold = 0.75f;
    if (!ChallengeableContext())
        return;
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    const FieldPlayer* holder = AsPlayer(BallHolder(ball));
    // A runner in a tackle (command 16) whose tackle's fumble factor is still above the mark; the factor reads 0
    // for any other command.
    const bool firm = holder != nullptr && TackleFumbleFactorGet(*holder) > kFirmHold;
    const FieldPoint spot = ScrimBallSpot();
    RecordChallengeableEvent(firm ? 55 : 56, ScrimTackler(), ball->position.x, ball->position.y, spot.x, spot.y);
}

void SaveChallengeEvents()
{
    if (challenge.eventsSaved)
        return;
    challenge.events.clear();
    for (int32_t i = 0; i < IGStateEventCount(); ++i)
        if (const IGStateEvent* event = IGStateEventAt(i))
            challenge.events.push_back(*event);
    challenge.eventsSaved = true;
}

void ChallengeAfterPlay(const PlayResult& result)
{
    constexpr int32_t kLateSeconds = 120;
    challenge.eventFlags |= static_cast<uint8_t>(ChallengeEventFlag::Challengeable);
    challenge.result = result;
    challenge.officialReview = false;
    const int32_t quarter = ClockQuarter();
    const bool late = quarter == kQuarterOvertime ||
                      ((quarter == 2 || quarter >= 4) && ClockTimerCount(ClockTimer::GameClock) <= kLateSeconds);
    if (late) {
        // The officials review it themselves: there is nothing for a side to challenge.
        challenge.eventFlags &= static_cast<uint8_t>(~static_cast<uint8_t>(ChallengeEventFlag::Challengeable));
        challenge.officialReview = true;
    } else if (challenge.pending)
        return;
    if (pending::PracticeDrillActive() || franchise::IsOnlineMatchMode() ||
        CurrentPlayPhase() == PlayPhase::DuringPlay || (PenaltyFlags() & 0x2) != 0 || !challenge.possible ||
        ScrimPreviousDown() == kDownTry || !challenge.eventRecorded)
        return;
    const int32_t side = Challenger(challenge.eventKind, result);
    if (side == kNoChallenger)
        return;
    if (!challenge.officialReview && !CanChallenge(side))
        return;
    if (!(core::RandomUnit(core::RandomStream::Game) < ChallengeChance(challenge.eventKind))) {
        challenge.intent = 0;
        return;
    }
    challenge.challenger = side;
    challenge.pending = true;
    challenge.intent = core::RandomInRange(core::RandomStream::Game, 2) == 0 ? 2 : 1;
    challenge.cpuWait = 0;
}

namespace {

constexpr std::string_view kChallengeTitle = "PC04";
constexpr std::string_view kNoEventText = "CHA4";
constexpr std::string_view kNotNowText = "CHA6";
constexpr std::string_view kYesButton = "GN03";
constexpr std::string_view kNoButton = "GN04";
constexpr std::string_view kOkButton = "GN05";
constexpr int32_t kYesAnswer = 0;

void ClearUserPopupShown()
{
    const int32_t side = pending::UserControllerSide();
    if (side == 0 || side == 1)
        challenge.popupShown[static_cast<size_t>(side)] = 0;
}

void ChallengeQuestionAnswer(int32_t button)
{
    if (button == kYesAnswer)
        SetPlayPhase(0, PlayPhase::ChallengeReview);
    ClearUserPopupShown();
}

void ChallengeNoticeAnswer(int32_t)
{
    ClearUserPopupShown();
}

void ShowChallengeNotice(std::string_view body)
{
    pending::MatchPopupRequest(franchise::LookupUiText(kChallengeTitle), franchise::LookupUiText(body),
                               franchise::LookupUiText(kOkButton), ChallengeNoticeAnswer);
}

}  // namespace

std::optional<std::string_view> ChallengeText()
{
    const int32_t kind = challenge.eventKind;
    if (kind < kFirstChallengeKind || kind > kLastChallengeKind)
        return std::nullopt;
    if (kind == 40 || kind == 41)
        return "CHA0";
    if (kind == 44 || kind == 45)
        return "CHA3";
    if (kind == 46 || kind == 47 || kind >= 54)
        return "CHA2";
    return "CHA1";
}

bool RequestChallenge(int32_t side, int32_t flag, bool withPopup)
{
    if (!challenge.possible || CurrentPlayPhase() != PlayPhase::PlayCall) {
        if (withPopup)
            ShowChallengeNotice(kNotNowText);
        return false;
    }
    if (!CanChallenge(side) || !challenge.eventRecorded) {
        if (withPopup)
            ShowChallengeNotice(kNoEventText);
        return false;
    }
    challenge.challenger = side;
    challenge.requestFlag = flag;
    challenge.pending = true;
    if (!withPopup) {
        SetPlayPhase(0, PlayPhase::ChallengeReview);
        return true;
    }
    // The question's yes starts the review; a kind with no question of its own only tells that it was asked.
    if (const std::optional<std::string_view> question = ChallengeText()) {
        const std::string buttons =
            franchise::FormatText("%s|%s", franchise::LookupUiText(kYesButton), franchise::LookupUiText(kNoButton));
        pending::MatchPopupRequest(franchise::LookupUiText(kChallengeTitle), franchise::LookupUiText(*question),
                                   buttons, ChallengeQuestionAnswer);
    } else {
        ShowChallengeNotice(kNoEventText);
    }
    challenge.popupShown[static_cast<size_t>(side)] = 1;
    return true;
}

void ChallengeInit()
{
    challenge = ChallengeState{};
    challenge.enabled = true;
    challenge.left = {kChallengesPerGame, kChallengesPerGame};
    WriteCounts();
    // The match's stadium is the game-info row's; a stadium that cannot be read sends the referee to the replay.
    using namespace tdb::literals;
    int32_t stadium = 0;
    int32_t flag = 0;
    if (franchise::DbExec("select SGID into ? from GINF"_q, &stadium) == franchise::DbResult::Ok &&
        franchise::DbExec("select SSft into ? from STAD where SGID = ?"_q, &flag, stadium) == franchise::DbResult::Ok)
        challenge.stadiumFlag = flag != 0;
}

void SkivorChallengeClear()
{
    challenge = ChallengeState{};
}

void ChallengeOff()
{
    challenge.enabled = false;
}

void ChallengeOnSnap()
{
    (void)RulesSaveSituation();  // the rules keep the saved copy that a reversal restores
    challenge.snapPlayClock = ClockTimerCount(ClockTimer::PlayClock);
    challenge.snapGameClock = ClockTimerCount(ClockTimer::GameClock);
    challenge.eventPlayClock = challenge.snapPlayClock;
    challenge.eventGameClock = challenge.snapGameClock;
    challenge.snapScoringCount = ScoringLogCount();
    challenge.eventsSaved = false;
    challenge.eventKind = kNoEvent;
    challenge.flags = 0;
    challenge.eventFlags = 0;
    challenge.intent = 0;
    challenge.eventRecorded = false;
    challenge.watchFrames = 0;
    challenge.watched = kNoEntity;
    ScrimSetFlag(ScrimBit::ChallengeableRecorded, false);
    challenge.possible = true;
    ++challenge.playCount;
}

void ChallengeNoteDriveLog()
{
    challenge.snapDrives = DriveLogSave();
}

void ChallengeSnapDraw()
{
    challenge.lucky = core::RandomInRange(core::RandomStream::Game, kLuckyRange) < kLuckyChance;
    challenge.snapPlayers = FieldPlayerIdentities();
    challenge.pending = false;
}

bool ChallengeBallUp()
{
    const BallRecord* ball = CurrentBall();
    return ball != nullptr && ball->exchangeCode == kBallUpCode;
}

bool ChallengeableContext()
{
    constexpr int32_t kFewestSeconds = 10;
    return !pending::PracticeDrillActive() && challenge.enabled && CurrentPlayPhase() == PlayPhase::DuringPlay &&
           !challenge.pending && ScrimDown() != kDownTry && !ScrimFlag(ScrimBit::ChallengeableRecorded) &&
           ClockTimerCount(ClockTimer::GameClock) >= kFewestSeconds && PenaltyCount() == 0 &&
           !franchise::IsOnlineMatchMode();
}

bool ComputerChallengeDue()
{
    constexpr int32_t kPlayCallWait = 150;
    constexpr int32_t kPlayCallOdds = 9;
    if (pending::PracticeDrillActive() || challenge.intent == 0)
        return false;
    const PlayPhase phase = CurrentPlayPhase();
    bool due = false;
    if (challenge.intent == 1) {
        due = phase == PlayPhase::PrePlay;
    } else if (phase != PlayPhase::PlayCall) {
        due = true;
    } else if (++challenge.cpuWait > kPlayCallWait) {
        due = core::RandomInRange(core::RandomStream::Game, kPlayCallOdds) == 0;
    }
    if (!due)
        return false;
    challenge.intent = 0;
    challenge.pending = true;
    return true;
}

bool UserTimedChallengeDue()
{
    // A challenge meant for the next line-up cannot wait for it once the clocks are about to run the play call out,
    // or the game clock runs: it is taken during the play call instead.
    constexpr int32_t kLastSeconds = 2;
    if (pending::PracticeDrillActive() || challenge.intent != 1 || CurrentPlayPhase() != PlayPhase::PlayCall)
        return false;
    const bool due = ClockTimerCount(ClockTimer::GameClock) < kLastSeconds ||
                     ClockTimerCount(ClockTimer::PlayClock) < kLastSeconds ||
                     ClockTimerIsRunning(ClockTimer::GameClock);
    if (!due)
        return false;
    // Taken once: a review that ends leaves the intent behind for no second one.
    challenge.intent = 0;
    challenge.pending = true;
    return true;
}

bool CanChallenge(int32_t side)
{
    if ((side != 0 && side != 1) || pending::PracticeDrillActive())
        return false;
    constexpr uint32_t kBlockingFlags = static_cast<uint32_t>(ChallengeFlag::BlockA) |
                                        static_cast<uint32_t>(ChallengeFlag::BlockB) |
                                        static_cast<uint32_t>(ChallengeFlag::BlockC);
    return ChallengesLeft(side) > 0 && ClockTimeoutsLeft(side) > 0 && (challenge.flags & kBlockingFlags) == 0 &&
           challenge.eventRecorded && !ClockRunoffHas(RunoffBit::WarningGiven);
}

int32_t ChallengesLeft(int32_t side)
{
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
    if (on)
        challenge.flags |= mask;
    else
        challenge.flags &= ~mask;
}

bool ChallengeFlagSet(ChallengeFlag flag)
{
    return (challenge.flags & static_cast<uint32_t>(flag)) != 0;
}

uint8_t ChallengeEventFlags()
{
    return challenge.eventFlags;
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
    // A catch or a spot that gave a first down is overturned only when the event lay beyond the line it reached.
    if ((kind == 40 || kind == 44) && ScrimDown() == 1)
        return challenge.eventPlace.y > ScrimPreviousLineToGain();
    return AlwaysChallenged(kind);
}

void ChargeChallengeTimeout()
{
    const int32_t side = challenge.challenger & 1;
    int32_t home = 0;
    int32_t away = 0;
    ClockTimeoutsGet(home, away);
    if (side == 0)
        home = std::max(0, home - 1);
    else
        away = std::max(0, away - 1);
    ClockTimeoutsSet(home, away);
    ClockResetStoppage();
}

void SetReviewHooks(const ReviewHooks& hooks)
{
    reviewHooks = hooks;
}

void ChallengeReviewEnter(int32_t)
{
    MatchSetupPauseLockAdd();
    BallStateBitClear(BallStateBit::LineUp);
    ReplayRecorder::Signal(CurrentReplayRecorder(), kReplayStop);
    challenge.reviewState = 0;
    ActorSlotsReleaseAll();
}

void ChallengeReviewUpdate(float)
{
    switch (challenge.reviewState) {
    case 0:
        ReviewSendRefereeToReplay();
        break;
    case 1:
        if (RefereeRuns(RefereeOpcode::SignalNoChecks))
            break;
        if (!challenge.stadiumFlag) {
            GiveReferee(RefereeOpcode::GoalPostSignal, 0, 0, 0);
            ReviewScreenTransition();
            challenge.reviewState = 2;
        } else {
            challenge.reviewState = 3;
        }
        break;
    case 2:
        if (!RefereeRuns(RefereeOpcode::GoalPostSignal) || RefereeArrivedAtReplay())
            challenge.reviewState = 3;
        break;
    case 3:
        ReviewStartReplay();
        break;
    case 4:
        // A match without a recorder has no replay to wait for.
        if (const ReplayRecorder* recorder = CurrentReplayRecorder();
            recorder == nullptr || (recorder->flags & kReplayAutoChosen) == 0)
            challenge.reviewState = 5;
        break;
    case 5:
        if (pending::ReviewReplayPlaying())
            break;
        PlayCallPlaceSides();
        ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::ReplayRunning), false);
        challenge.reviewState = 6;
        break;
    case 6:
        if (RefereeRuns(RefereeOpcode::GoalPostSignal))
            break;
        GiveReferee(RefereeOpcode::SignalScene, kReviewSignalKind, static_cast<uint8_t>(ScrimOffenseSide()),
                    kNoActorSlot);
        challenge.frameCount = 0;
        ClockStopTimer(ClockTimer::PlayClock);
        ReviewScreenTransition();
        challenge.reviewState = 7;
        break;
    case 7:
        // The referee's announcement holds the ruling back, but never for more than the limit.
        if (RefereeRuns(RefereeOpcode::SignalScene) || RefereeRuns(RefereeOpcode::ScriptedAnim) ||
            RefereeRuns(RefereeOpcode::GoalPostSignal)) {
            challenge.frameCount += kReviewFrameCount;
            if (challenge.frameCount <= kReviewWaitLimit)
                break;
        }
        challenge.ruling = DrawRuling(challenge.eventKind);
        challenge.reviewState = 9;
        break;
    default:
        FinishReview();
        break;
    }
}

void ChallengeReviewExit(int32_t)
{
    if (ChallengeFlagSet(ChallengeFlag::StopClockAtEnd))
        ClockStopTimer(ClockTimer::GameClock);
    ClockThawTimer(ClockTimer::GameClock);
    ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::ReviewRunning), false);
    MatchSetupPauseLockRelease();
    pending::ReplayViewReset();
}

void ChallengeStateFree::operator()(ChallengeState* state) const
{
    delete state;
}

ChallengeStateCopy CopyChallengeState()
{
    return ChallengeStateCopy(new ChallengeState(challenge));
}

void PutBackChallengeState(const ChallengeState& copy)
{
    challenge = copy;
}

void ChallengeClearPossible()
{
    challenge.possible = false;
}

void ChallengeStateClear()
{
    challenge.pending = false;
    challenge.intent = 0;
    challenge.reviewState = 0;
}

}  // namespace match
