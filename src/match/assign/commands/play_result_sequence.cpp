#include "match/assign/commands/play_result_sequence.h"
#include "match/flow/records/stat_credit.h"
#include "match/people/play_by_play.h"
#include "match/people/play_summary.h"

#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/assign/crew/scene_selection.h"
#include "match/engine/kicking/kick_launch.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/game_options.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/match_services.h"
#include "match/world/presnap/strategies.h"
#include "pending/audio.h"
#include "pending/match.h"
#include "pending/match_assign.h"
#include "pending/online.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace match {
namespace {

/// Result flags that only the application reads: the possession changes with the down run through 0.
constexpr int32_t kResultPossessionThroughZero = 0x2;
constexpr int32_t kResultClosesDrive = kResultTurnoverOnDowns;
/// Penalty flag bits of the penalties block: a foul called on the play, the foul accepted.
constexpr uint8_t kPenaltyPending = 0x1;
constexpr uint8_t kPenaltySecondFlag = 0x2;
constexpr uint8_t kPenaltyBits2And3 = 0xC;
constexpr int16_t kEventSnap = 3;
constexpr uint16_t kPlayLogSafety = 9;
constexpr int32_t kSoundPlayResult = 11;
constexpr int32_t kReplaySignalStop = 3;
constexpr float kFirstDownYards = 10.0f;
constexpr uint8_t kTryDown = 6;
constexpr uint8_t kDefenseFirstPlayer = 1;
constexpr uint8_t kCelebrationStateRecorderIdle = 2;
/// The post-play kind whose hold cuts a celebration short.
constexpr uint8_t kPostPlayKindHolds = 4;

/// A queued post-play action with the two records it works on: the one it was given first and the other.
struct PostPlayAction {
    uint8_t queued = 0;
    float delay = 0;  ///< frames before the action may run
    PlayResult result{};
    PlayResult other{};
};

/// The post-play list: the two actions that apply the captured result, and whether it has been applied. The result
/// lives here until the actions run, and the post-play waits on them, so a snapshot taken after a play's end must
/// bring them back: in a match the list is the block 'ppac', registered with the celebrations.
struct PostPlayList {
    std::array<PostPlayAction, 2> actions{};
    uint8_t applied = 0;
};

struct SequenceState {
    CelebrationBlock* block = nullptr;
    bool enabled = true;
    CelebrationMode mode = CelebrationMode::Stop;
    bool replayStarted = false;
    PostPlayList* list = nullptr;
    /// The list while no match's block holds it (a fixture that ends a play without the celebrations).
    PostPlayList outside;
    CelebrationHooks hooks;
};
SequenceState s;

PostPlayList& List()
{
    return s.list != nullptr ? *s.list : s.outside;
}

void ListInit(void* data)
{
    *static_cast<PostPlayList*>(data) = PostPlayList{};
}

uint32_t ListSum(const PostPlayList& list)
{
    FieldChecksum c;
    for (const PostPlayAction& action : list.actions)
        c.Add(action.queued).Add(action.delay).Add(action.result).Add(action.other);
    return c.Add(list.applied).Value();
}

bool PracticeDrill()
{
    return pending::ActivePracticeDrillId() != 0;
}

/// A foul was called on the play: its flag stays until the result is applied, while the decision clears the count.
bool PenaltyFlagged(const PlayResult&)
{
    return (PenaltyFlags() & kPenaltyPending) != 0;
}

/// The record that a flagged play is applied with: the other one when the second flag is set.
PlayResult& RecordUsed(PlayResult& result, PlayResult& other)
{
    return (PenaltyFlags() & kPenaltySecondFlag) != 0 ? other : result;
}

bool RunOperation(CelebrationOp op, CelebrationWork& work)
{
    switch (op) {
    case CelebrationOp::None:
        return false;
    case CelebrationOp::ReplayOfferAllowed:
        return ReplayOfferAllowed();
    case CelebrationOp::CelebrationUpdate:
        return CelebrationUpdate(work);
    case CelebrationOp::ReplayOfferExit:
        ReplayOfferExit();
        return true;
    }
    return false;
}

bool RunEnd(CelebrationBlock& block)
{
    return RunOperation(block.end[0], block.work);
}

void BlockInit(void* data)
{
    auto& block = *static_cast<CelebrationBlock*>(data);
    std::memset(&block, 0, sizeof(block));
    block.entry = kNoCelebrationEntry;
    block.start[0] = CelebrationOp::ReplayOfferAllowed;
    block.update[0] = CelebrationOp::CelebrationUpdate;
    block.end[0] = CelebrationOp::ReplayOfferExit;
}

void BlockSave(const void* data, std::byte* record)
{
    std::memcpy(record, data, sizeof(CelebrationBlock));
}

size_t BlockRecordSize()
{
    return sizeof(CelebrationBlock);
}

void BlockRestore(void* data, const std::byte* record)
{
    std::memcpy(data, record, sizeof(CelebrationBlock));
}

/// The ball goes over: one more drive of the match, and the other side in possession.
void PossessionChange()
{
    DriveCountAdvance();
    ScrimSetOffenseSide(ScrimDefenseSide());
}

}  // namespace

void SetCelebrationHooks(const CelebrationHooks& hooks)
{
    s.hooks = hooks;
}

core::StateBlock* CelebrationRegister()
{
    core::StateBlock* list = core::RegisterStateBlock(core::kMatchGroup, s.list, kPostPlayListTag);
    if (list == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*list,
                                 {.init = ListInit, .compareOrChecksum = ChecksumCallback<PostPlayList, ListSum>});
    core::CommitStateBlock(*list);
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, s.block, kCelebrationTag);
    if (block == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*block, {BlockInit, nullptr, nullptr, CelebrationBlockCompareOrChecksum});
    core::StateBlockSetSaveCallbacks(*block, {BlockSave, BlockRecordSize, BlockRestore});
    core::CommitStateBlock(*block);
    if (s.hooks.actorSlotsStart != nullptr)
        s.hooks.actorSlotsStart();
    CarrierSceneClear();
    s.replayStarted = false;
    return block;
}

void CelebrationStop()
{
    if (s.block != nullptr && s.block->running != 0) {
        (void)RunEnd(*s.block);
        s.block->running = 0;
        s.block->entry = kNoCelebrationEntry;
    }
    CelebrationRelease();
    ReplaySetPlayInfo(0, 0);
}

void CelebrationRelease()
{
    if (s.block != nullptr) {
        s.block->start[0] = CelebrationOp::None;
        s.block->update[0] = CelebrationOp::None;
        s.block->end[0] = CelebrationOp::None;
    }
    if (s.hooks.actorSlotsRelease != nullptr)
        s.hooks.actorSlotsRelease();
}

void SetCelebrationEnabled(bool enabled)
{
    s.enabled = enabled;
}

void SetCelebrationMode(CelebrationMode mode)
{
    s.mode = mode;
}

void CelebrationBegin()
{
    if (s.block == nullptr)
        return;
    // The start operation is not asked again: the post-play action table asked it for the stored result as it
    // armed the action, and a second question could choose another replay situation.
    s.block->entry = 0;
    s.block->framesRun = 0;
    s.block->work = {};
    s.block->running = 1;
    s.replayStarted = false;
    s.mode = CelebrationMode::Run;
}

void CelebrationClear()
{
    if (s.block == nullptr)
        return;
    s.block->entry = kNoCelebrationEntry;
    s.block->running = 0;
}

bool CelebrationRunning()
{
    return s.block != nullptr && s.block->running != 0;
}

bool CelebrationStartAgrees()
{
    return s.block != nullptr && s.block->start[0] != CelebrationOp::None &&
           RunOperation(s.block->start[0], s.block->work);
}

CelebrationBlock* CelebrationBlockGet()
{
    return s.block;
}

void CelebrationTick()
{
    if (s.block == nullptr || !s.enabled || pending::CameraOverrideHoldsCelebration())
        return;
    switch (s.mode) {
    case CelebrationMode::Stop:
        s.block->running = 0;
        s.block->entry = kNoCelebrationEntry;
        break;
    case CelebrationMode::Run:
        if (s.block->running != 0)
            (void)CelebrationStep(*s.block);
        else {
            s.mode = CelebrationMode::Stop;
            s.block->entry = kNoCelebrationEntry;
        }
        break;
    }
}

bool CelebrationStep(CelebrationBlock& block)
{
    if (block.running == 0)
        return false;
    ++block.framesRun;
    const bool held = PostPlayKind() == kPostPlayKindHolds && PostPlayHeld();
    const bool timeUp = held || block.framesRun >= kCelebrationFrameLimit;
    if (!timeUp && RunOperation(block.update[0], block.work))
        return true;
    const bool answer = RunEnd(block);
    block.running = 0;
    block.entry = kNoCelebrationEntry;
    return answer;
}

void CelebrationAbort()
{
    if (s.block == nullptr || s.block->running == 0)
        return;
    (void)RunEnd(*s.block);
    s.block->running = 0;
}

bool CelebrationUpdate(CelebrationWork& work)
{
    if (!s.replayStarted) {
        if (!SceneCelebrationWorth())
            return true;
        ReplayOfferUpdate();
        work.state = 0;
        s.replayStarted = true;
        return true;
    }
    ReplayRecorder* recorder = CurrentReplayRecorder();
    constexpr uint32_t kRecorderHoldBit = 0x40;
    switch (work.state) {
    case 0:
        if (recorder != nullptr && (ReplayPlayInfoByte(recorder) & kRecorderHoldBit) == 0)
            work.state = 1;
        return true;
    case 1:
        if (!ReplayRecorder::IsBusy(recorder))
            work.state = kCelebrationStateRecorderIdle;
        return true;
    case kCelebrationStateRecorderIdle:
        return ReplayRecorder::IsBusy(recorder);
    default:
        return false;
    }
}

// ---- The play's result.

namespace {

void PlayResultInit(PlayResult& result, PlayResult& copy)
{
    List().applied = 0;
    result = PlayResult{};
    const FieldPoint spot = ScrimBallSpot();
    result.spotX = spot.x;
    result.spotY = spot.y;
    result.down = static_cast<uint8_t>(ScrimDown());
    result.offenseSide = static_cast<uint8_t>(ScrimOffenseSide());
    result.possessionSide = result.offenseSide;
    PlayEnding ending{};
    PlayEndingScan(result, ending);
    PlayNextDown(ending, result);
    // The clock stops or runs on by what the play's events were, and the play clock starts for the next snap.
    ClockStopRulesFromEvents();
    ClockAfterPlay(result);
    // The match flow keeps no capture of its own here: the result it keeps is the scrimmage's last play result,
    // which the application writes. Each capture clears the result category's flag, which the front end sets once
    // it has shown the category.
    PlayResultCategoryFlagSet(false);
    if (!PracticeDrill())
        (void)PlaySummaryBuild(result);  // kept for the play's readers, the play-by-play of its close first
    PlayYards(false, result);
    copy = result;
    PlayResultCategory(result);
}

}  // namespace

void PlayResultStart(PlayResult& result, PlayResult& copy)
{
    PlayResultInit(result, copy);
    ScrimSetPreviousSpot(result.spotX, result.spotY);
    PostPlayList& list = List();
    list.actions[0] = {1, 0.0f, copy, result};
    list.actions[1] = {1, kResultSoundDelay, copy, result};
    // The decision works on the records that the application reads: the foul is enforced into the second.
    if (PenaltyFlagged(result))
        ShowPenaltyDecision(list.actions[0].result, list.actions[0].other);
}

bool PlayResultApplied()
{
    return List().applied != 0;
}

bool PlayResultActionsPending()
{
    const PostPlayList& list = List();
    return list.actions[0].queued != 0 || list.actions[1].queued != 0;
}

void PlayResultActionsClear()
{
    List().actions = {};
}

void PlayResultActionsStep(float timeStep)
{
    PostPlayAction& apply = List().actions[0];
    // An injury's presentation holds the result for its two steps; the injured player's walk-off does not, as the
    // next line-up leaves him out.
    const bool applyReady =
        PenaltyDecisionValue() == nullptr && PostPlayElapsed() >= kPostPlayApplyFrames && !InjuryPresentationStep();
    if (apply.queued && applyReady) {
        apply.queued = 0;
        PlayResultApply(apply.result, apply.other);
    }
    PostPlayAction& sound = List().actions[1];
    if (sound.queued) {
        sound.delay -= timeStep;
        if (sound.delay <= 0.0f) {
            sound.queued = 0;
            PlayResultSound(sound.result, sound.other);
        }
    }
}

void PlayResultApply(PlayResult& result, PlayResult& other)
{
    // 1. A flagged play is applied with the record its flags choose; the score is quiet unless the second flag
    // alone is set.
    const bool penalty = PenaltyFlagged(result);
    bool quiet = false;
    PlayResult* used = &result;
    if (penalty) {
        PostPlayMarkNotFinal();
        used = &RecordUsed(result, other);
        const uint8_t flags = PenaltyFlags();
        quiet = !((flags & kPenaltySecondFlag) != 0 && (flags & kPenaltyBits2And3) == 0);
    }
    PlayResult& record = *used;
    // 2. The possession change takes effect.
    // Result bit 9, the snap seen, is what the application reads as a play whose possession change takes effect.
    const bool turnover = (record.flags & kResultSnapSeen) != 0;
    // The possession change takes effect through the situation that follows: the side in possession is written
    // with the down and spot, and a change of hands during the play has already changed ends as it happened.
    // 3. Down, spot and possession; the score; a kick that follows is spotted. The down of the play just ended
    // becomes the previous down, by which its statistics tell a kick-off and a try.
    ScrimSetPreviousDown(ScrimDown());
    RulesSetDown(record.down);
    ScrimSetBallSpot(record.spotX, record.spotY);
    ScrimSetOffenseSide(record.possessionSide);
    // A quiet score is the penalty enforcement's result, which that enforcement has already written into the
    // record; the rules object has no result operation of its own to run on it.
    PlayResultScore(record, quiet);
    // The kick that follows is spotted with down 0: the free kick after a safety, else the kick-off, moved by any
    // re-kick yards that a foul left. An online game's report, when it is still due, goes out first.
    if ((record.flags & kResultNoNextDown) != 0) {
        if (franchise::IsOnlineMatchMode() && pending::OnlineReportPending())
            pending::OnlineReportSend();
        if (record.resultType == kSafetyPoints)
            SetUpFreeKickAfterSafety();
        else
            SetUpKickoff();
    }
    // 4. A change of possession starts a new set of downs for the other side and closes the drive.
    if (!PracticeDrill()) {
        if ((record.flags & kResultPossessionChanges) != 0) {
            // The quarter's own clock goes on as it was: restarting it at a change of possession would hand the
            // quarter its full length again. Nor is a turnover time noted here, as the drive that this result closes
            // would then last no time at all; a change during the play noted its own as the ball was recovered.
            PossessionChange();
            RulesSetDown(1);
            record.flags |= kResultFirstDown;
        }
        if ((record.flags & kResultPossessionThroughZero) != 0) {
            PossessionChange();
            RulesSetDown(0);
            RulesSetDown(1);
        }
    }
    if ((record.flags & (kResultPossessionChanges | kResultClosesDrive)) != 0) {
        DriveEnd();
        PlayerStrategyClearPerPlay();
    }
    // 5. The line to gain.
    const int32_t down = ScrimDown();
    if ((record.flags & kResultFirstDown) != 0 && down >= 1 && down <= 5) {
        RulesSetDown(1);
        ScrimSetLineToGain(std::min(record.spotY + kFirstDownYards, kGoalLineY));
    } else if (down == kTryDown) {
        ScrimSetLineToGain(kGoalLineY);
    }
    // 6. The yards after the penalty, the moods and the snap side.
    // The snap side stays as the scrimmage recorded it at the snap: the statistics, the scoring log and the
    // scoreboard read it until the next play starts.
    PlayYards(true, record);
    FeelUpdate(record);
    // 7. The kept result and the replay's close.
    if (turnover) {
        ScrimSetLastPlayResult(other);
    } else {
        if (!penalty && GetSetupOption92() == 0)
            ReplayRecorder::Signal(CurrentReplayRecorder(), kReplaySignalStop);
        if (IGStateCountCode(kEventSnap) > 0)
            ScrimSetLastPlayResult(other);
        else if (!ScrimHurryUp(0) && !ScrimHurryUp(1))
            ScrimSetLastResultKind(0);
    }
    // 8. The play closes. The play history was told the play's yards, outcome and players as its end was read.
    (void)CreditPlay(record);  // the play type it returns is for the down statistics, which it credits itself
    // A drill's play was not summed up as it ended, and its lines must not tell of the play before it.
    PlayByPlayForPlay(PracticeDrill() ? PlaySummaryBuild(record) : PlaySummaryGet());
    IGStateClearEvents();  // the play's events have been read into its result and statistics
    PenaltyClearFlags();   // the play's foul, when it had one, has been applied with it
    List().applied = 1;
}

void PlayResultScore(const PlayResult& result, bool quiet)
{
    const int32_t points = result.resultType;
    if (points == 0)
        return;
    const int32_t side = points > 0 ? result.offenseSide : 1 - result.offenseSide;
    const int32_t score = std::min<int32_t>(ScrimScore(side) + std::abs(points), kScoreCap);
    ScrimSetScore(side, static_cast<uint16_t>(score), ScoreNotify::GameInfo);
    if (points != kSafetyPoints || quiet)
        return;
    EntityHandle subject = result.subject;
    if (subject == kNoEntity)
        subject =
            EntityRef{EntityKind::Player, static_cast<uint8_t>(1 - result.offenseSide), kDefenseFirstPlayer}.Handle();
    const FieldEntity* entity = EntityFromHandle(subject);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    const float* at = entity != nullptr ? &entity->position.x : origin;
    IGStatePostAt(kPlayLogSafety, at, 0, 0, subject);
}

void PlayResultSound(PlayResult& result, PlayResult& other)
{
    const bool penalty = PenaltyFlagged(result);
    PlayResult& record = penalty ? RecordUsed(result, other) : result;
    if ((record.flags & kResultSnapSeen) != 0 || penalty)
        PostPlayActionsArm(record);
    SoundEventPost(kSoundPlayResult);
    if (const StaffRoster* roster = GetStaffRoster())
        for (int32_t i = 0; i < roster->Total(); ++i)
            if (const StaffCharacter* character = roster->MemberAt(i).first)
                (void)SceneQueueAdd(character->Entity());  // his place in the queue is not wanted here
}

}  // namespace match
