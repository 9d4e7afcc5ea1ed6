/*
 * Calls fouls, works out what an enforced foul does to the play, and runs the accept-or-decline
 * decision after it. CallPenalty records a foul in the state block and keeps it only if
 * PenaltyAcceptCheck lets it stand. ShowPenaltyDecision later queues a step whose functions
 * enforce the foul into a second play result, wait for a choice and book the outcome. The block
 * holds one called foul and one candidate, and its count keeps further calls out until the
 * decision is applied. PenaltyInit must come first; without the block CallPenalty and
 * PenaltyEnforce do nothing.
 */
#include "match/flow/rules/penalties.h"

#include "match/control/side_control.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/phase_steps.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalty_decision.h"
#include "match/flow/state/call_scripts.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/game_options.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"
#include "match/world/events/sound_hooks.h"

#include "core/four_cc.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/db.h"
#include "franchise/data/game_state.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/match_read.h"
#include "pending/match_steps.h"
#include "pending/online.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;

constexpr core::FourCc kPenaltyTag = "penl"_cc;
/// Option 63 of the option cache: penalties are called.
constexpr int32_t kPenaltiesOption = 63;
// Counted in updates of the decision step, one for each DecisionUpdate that finds it still
// waiting.
constexpr int32_t kDecisionCountdown = 300;
constexpr float kDecisionPause = 60.0f;
constexpr int32_t kNoStep = -1;
constexpr int32_t kAcceptAnswer = 255;
constexpr int32_t kPenaltyScript = 4;
constexpr int32_t kPenaltyDriveKind = 8;
constexpr uint16_t kPenaltyEvent = 26;
/// The replay's events of the fouls it shows again.
constexpr int32_t kReplayKickerFoul = 69;
constexpr int32_t kReplayInterference = 68;
constexpr int32_t kReplayRoughness = 70;
/// The HUD's messages while a foul is decided: the computer decides, another is deciding.
constexpr int32_t kHudDecisionByComputer = 3;
constexpr int32_t kHudDecisionWaiting = 2;
/// The sound events that tell an accepted foul: its side, then its yards.
constexpr int32_t kSoundPenaltySide = 25;
constexpr int32_t kSoundPenaltyYards = 26;
/// Result flags of an enforced foul: the ball goes to the other side, and the spot is given from its end.
constexpr int32_t kResultPossessionThroughKick = 1 << 1;
constexpr int32_t kResultMirroredSpot = 1 << 3;
/// The down after a fourth down that fails: the ball goes over.
constexpr int32_t kDownBallOver = 7;
constexpr int8_t kSafetyResult = -2;
constexpr int8_t kFieldGoalPoints = 3;
constexpr int8_t kTouchdownPoints = 6;

/// The decision after a play: the two results it works on. Its answer is the choice of the decision's cells, which
/// the popup shares.
struct DecisionState {
    PlayResult* value = nullptr;   ///< the play as it stands
    PlayResult* value2 = nullptr;  ///< the play with the foul enforced
    bool online = false;
};
/// The called foul's index in the block, which holds one.
constexpr int32_t kCalledPenaltyIndex = 0;

// Only what the block points to is part of the match's state. The decision's pointers and the
// online counts are plain module memory, which PenaltySum does not cover.
struct PenaltyModule {
    PenaltyState* block = nullptr;
    DecisionState decision{};
    int32_t onlineOffsidePossession = 0;
    int32_t onlineOffsideGame = 0;
    PhaseStepOpsId decisionOps = kNoPhaseStepOps;
};
PenaltyModule penalties;

// These are the same eleven fields that FillRecord sets. A new field has to be added in both
// places, or two copies that differ in it would give the same sum.
void AddRecord(FieldChecksum& c, const PenaltyRecord& r)
{
    c.Add(r.kind).Add(r.fouler).Add(r.second).Add(r.x).Add(r.y).Add(r.sequence).Add(r.phase);
    c.Add(r.possessionChanges).Add(r.bit15).Add(r.bit16).Add(r.byPossession);
}

/// The step index never makes two copies differ.
uint32_t PenaltySum(const PenaltyState& b)
{
    FieldChecksum c;
    AddRecord(c, b.called);
    AddRecord(c, b.candidate);
    c.Add(b.reKickYards).Add(b.decisionCountdown).Add(b.foulPressure).Add(b.switches).Add(b.count);
    c.Add(b.candidateCount).Add(b.flags).Add(b.defensiveFoul).Add(b.enabled).Add(b.sequence);
    return c.Add(b.announcement).Value();
}

// Takes down the foul as it happens, since the fouler's position, the phase and the possession can
// change before the decision. The block must exist, because the record takes its number from the
// block's sequence. A null fouler gives kNoEntity, the point 0, 0 and a byPossession of 0, which
// CallPenalty counts as a foul by the defense.
void FillRecord(PenaltyRecord& record, const FieldPlayer* fouler, int32_t code, const FieldPlayer* second)
{
    record.kind = code;
    record.fouler = fouler != nullptr ? fouler->Handle() : kNoEntity;
    record.second = second != nullptr ? second->Handle() : kNoEntity;
    record.x = fouler != nullptr ? fouler->position.x : 0;
    record.y = fouler != nullptr ? fouler->position.y : 0;
    record.sequence = penalties.block->sequence++;
    record.phase = static_cast<int32_t>(CurrentPlayPhase());
    record.possessionChanges = ScrimState();
    record.bit15 = ScrimFlag(15) ? 1 : 0;
    record.bit16 = ScrimFlag(16) ? 1 : 0;
    record.byPossession = fouler != nullptr && fouler->team == ScrimOffenseSide() ? 1 : 0;
    PostPlaySetClockByte(ClockTimeoutCalled(0) || ClockTimeoutCalled(1) ? 1 : 0);
}

// Looks for the first official whose bit, counted up from kPenaltyOfficialShift, is set for this
// kind and who can see the spot where the kind demands it. With officials on the field but none
// that fits, the foul is not called.
bool OfficialSees(const PenaltyRecord& record, uint32_t flags)
{
    const FieldEntity* fouler = EntityFromHandle(record.fouler);
    const core::Vec2T point{record.x, record.y};
    for (uint16_t i = 0; i < RefereeCount(); ++i) {
        if ((flags & (1u << (kPenaltyOfficialShift + i))) == 0)
            continue;
        if ((flags & static_cast<uint32_t>(PenaltyKindFlag::MustSee)) == 0 || RefereeCanSee(RefereeAt(i), point)) {
            // Done only for a foul that will stand: this is the last test in PenaltyAcceptCheck,
            // and nothing after it refuses the foul.
            if (const FieldPlayer* player = AsPlayer(EntityFromHandle(record.fouler)); player != nullptr)
                RefereeFaceEvent(*player, flags);
            return true;
        }
    }
    // Without officials on the field nobody can be seen; the foul is seen as a match without them would call it.
    return RefereeCount() == 0 && fouler != nullptr;
}

EnforcementInput InputOf(const PenaltyRecord& record)
{
    // When the ends changed during the play, the ball spot and the line to gain are turned round,
    // so -20 becomes 20, while the foul's and the dead ball's y are taken as they are. The points
    // stay 0 here, and PenaltyEnforce fills them in.
    const bool negate = ScrimEndsChangedThisPlay();
    EnforcementInput in{};
    in.snapLine = negate ? -ScrimBallSpot().y : ScrimBallSpot().y;
    in.deadBallY = ScrimDeadBallSpot().y;
    in.foulY = record.y;
    in.lineToGain = negate ? -ScrimLineToGain() : ScrimLineToGain();
    in.phase = record.phase;
    in.down = ScrimDown();
    in.changes = record.possessionChanges;
    in.sequence = record.sequence;
    in.foulingSide = EntityRef::FromHandle(record.fouler).team;
    in.byPossession = record.byPossession;
    in.bit15 = record.bit15;
    in.bit16 = record.bit16;
    in.points = 0;
    return in;
}

/// The benefiting side's decision script; its penalty-decision field reads 255 to accept.
PenaltyChoice ComputerDecision()
{
    // The benefiting side's role picks the script: the offense's if it has the ball, the defense's
    // otherwise. Both deciding messages are taken down on the way, so a caller that wants one on
    // screen has to show it afterwards.
    const int32_t benefit = PenaltyBenefitSide();
    PlayScriptRegisters registers;
    if (benefit == ScrimOffenseSide())
        RunOffenseScript(registers, kPenaltyScript);
    else
        RunDefenseScript(registers, kPenaltyScript);
    pending::HudInterruptHide(kHudDecisionByComputer);
    pending::HudInterruptHide(kHudDecisionWaiting);
    return registers[PlayScriptRegister::PenaltyDecision] == kAcceptAnswer ? PenaltyChoice::Accept
                                                                           : PenaltyChoice::Decline;
}

/// The user's side decides on the popup while his side's control is on the field; under another control (a menu of
/// its own) he is told that the decision waits for him.
bool UserDecidesOnPopup(int32_t benefit)
{
    return SideHasController(benefit) && pending::UserControllerSide() == benefit &&
           CurrentSideControlType(benefit) == SideControlType::Field;
}

// Enforces the foul on trial, then either settles the choice at once or sets up the wait for a
// human's answer. Each path returns 1, even with the choice already made, because the booking is
// left to DecisionUpdate.
uint8_t DecisionBegin(std::byte*)
{
    PenaltyState& b = *penalties.block;
    RefereeAnnouncePenalty();
    const bool noChoice = (PenaltyKindRow(b.called.kind).flags & static_cast<uint32_t>(PenaltyKindFlag::NoChoice)) != 0;
    // This runs for a foul without a choice too, since value2 must hold its outcome for the
    // booking. True does not mean that the enforcement worked; it marks the kick-off case
    // described at PenaltyEnforce, where nothing is left to choose.
    const bool enforced =
        penalties.decision.value2 != nullptr && PenaltyEnforce(1, *penalties.decision.value2, &b.called);
    PenaltyDecisionSetChoice(PenaltyChoice::Open);
    if (noChoice || enforced) {
        PenaltyDecisionReset(PenaltyChoice::Accept);
        return 1;
    }
    const int32_t benefit = PenaltyBenefitSide();
    if (!SideHasController(benefit)) {
        // The message has to follow this call, which hides it.
        PenaltyDecisionSetChoice(ComputerDecision());
        pending::HudInterruptShow(kHudDecisionByComputer, pending::UserControllerSide());
        return 1;
    }
    if (pending::UserControllerSide() == benefit) {
        // Stored even when the popup cannot open yet, because DecisionUpdate may ask for it later.
        PenaltyDecisionStore(kCalledPenaltyIndex, *penalties.decision.value2, *penalties.decision.value, 0);
        if (UserDecidesOnPopup(benefit))
            PenaltyDecisionAsk();
        else
            pending::HudInterruptShow(kHudDecisionWaiting, pending::UserControllerSide());
        b.decisionCountdown = kDecisionCountdown;
        penalties.decision.online = franchise::IsOnlineMatchMode();
    } else {
        // The side that chooses has a controller, but not the user's, so the user is only told to
        // wait. The same countdown limits the wait.
        pending::HudInterruptShow(kHudDecisionWaiting, pending::UserControllerSide());
        b.decisionCountdown = kDecisionCountdown;
    }
    return 1;
}

/// The foul is told and, when accepted, booked to the fouling side's statistics.
void DecisionApply()
{
    PenaltyState& b = *penalties.block;
    // PenaltyEnforce cleared this flag when the decision began, so from then on it stands for a
    // real acceptance and not for the trial.
    if (PenaltyDecisionChoice() == PenaltyChoice::Accept)
        b.flags |= static_cast<uint8_t>(PenaltyStateFlag::Accepted);
    if (PenaltyDecisionChoice() == PenaltyChoice::Decline) {
        // The trial enforcement may have left yards for the next kick; a declined foul must not
        // move that kick.
        b.reKickYards = 0;
        b.defensiveFoul = 0;
    }
    const int32_t side = PenaltySide();
    if ((b.flags & static_cast<uint8_t>(PenaltyStateFlag::Accepted)) != 0 && penalties.decision.value2 != nullptr) {
        // The sign is kept for the sound event and dropped for the statistics: a loss of 10 yards
        // is posted as -10 and booked as 10.
        const int32_t whole = PenaltyAcceptedYards(*penalties.decision.value2);
        SoundEventPostValue(kSoundPenaltySide, side);
        SoundEventPostValue(kSoundPenaltyYards, whole);
        PenaltyCreditStats(side, std::abs(whole), 0);
    } else {
        b.reKickYards = 0;
        SoundEventPostValue(kSoundPenaltySide, side);
        SoundEventPostValue(kSoundPenaltyYards, 0);
    }
    // Opens CallPenalty again, which refuses while the count is not 0. The called record itself is
    // left alone, so PenaltySide still names the fouling side.
    b.count = 0;
    b.candidateCount = 0;
}

uint8_t DecisionUpdate(std::byte*)
{
    PenaltyState& b = *penalties.block;
    PenaltyDecisionTick();
    const int32_t benefit = PenaltyBenefitSide();
    // Covers a user who was under another control when the decision began: the popup opens on the
    // first update that finds his side back on the field.
    if (PenaltyDecisionChoice() == PenaltyChoice::Open && !PenaltyDecisionShown() && UserDecidesOnPopup(benefit))
        PenaltyDecisionAsk();
    // A choice made early, even in DecisionBegin, is held back until the referee has finished
    // signalling.
    if (PenaltyDecisionChoice() != PenaltyChoice::Open && !RefereeSignalling()) {
        if (PenaltyDecisionShown())
            PenaltyDecisionClosed();
        pending::HudInterruptHide(kHudDecisionByComputer);
        pending::HudInterruptHide(kHudDecisionWaiting);
        // DecisionApply tells only accept and decline apart, so a missing answer has to become one
        // of them first.
        if (PenaltyDecisionChoice() == PenaltyChoice::NoAnswer)
            PenaltyDecisionSetChoice(ComputerDecision());
        DecisionApply();
        return 0;
    }
    // The countdown runs on every update; when it runs out, the computer decides for whoever was to choose.
    if (b.decisionCountdown > 0)
        --b.decisionCountdown;
    // Starting from 300, the 300th update reaches 0 and marks the missing answer in the same pass.
    // The computer's choice follows on the next update at the earliest.
    if (PenaltyDecisionChoice() == PenaltyChoice::Open && b.decisionCountdown <= 0)
        PenaltyDecisionSetChoice(PenaltyChoice::NoAnswer);
    return 1;
}

void DecisionEnd(std::byte*)
{
    // The two values are kept: the block's step alone says whether a decision runs, and a match restored to a frame
    // of its decision finds them again. They name the post-play list's records, which live for the match.
    if (penalties.block != nullptr)
        penalties.block->decisionStep = kNoStep;
}

}  // namespace

core::StateBlock* PenaltyInit()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, penalties.block, kPenaltyTag);
    if (block == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<PenaltyState, PenaltySum>});
    core::CommitStateBlock(*block);
    // Clears the switches along with the rest, so PenaltyReloadSwitches has to come after it.
    std::memset(penalties.block, 0, sizeof(*penalties.block));
    // In a practice drill CallPenalty returns early until PenaltySetEnabled turns the calls on.
    penalties.block->enabled = pending::PracticeDrillActive() ? 0 : 1;
    // The zeroed record would not read as empty, since 0 is a code that CallPenalty accepts.
    penalties.block->called.kind = kNoPenalty;
    penalties.block->candidate.kind = kNoPenalty;
    penalties.block->decisionStep = kNoStep;
    PenaltyDecisionReset(PenaltyChoice::Open);
    // ShowPenaltyDecision puts this id into the step it queues, so the functions must be
    // registered before the first decision.
    penalties.decisionOps = RegisterPhaseStepOps({DecisionBegin, DecisionUpdate, DecisionEnd});
    PenaltyReloadSwitches();
    return block;
}

bool PenaltyBlockExists()
{
    return penalties.block != nullptr;
}

// Forgets the block without freeing anything here. The online counts and the decision's pointers
// keep their values.
void PenaltyRelease()
{
    penalties.block = nullptr;
}

void PenaltyReloadSwitches()
{
    if (penalties.block == nullptr)
        return;
    std::array<int32_t, kPenaltySwitches> values{};
    // A game option that is not stored reads as off, as the settings screen shows it.
    const auto read = [](franchise::DbResult result, int32_t& value) {
        // The value comes in by reference, so it is looked at after the query has run; whatever a
        // failed query left in it goes back to 0.
        if (result != franchise::DbResult::Ok)
            value = 0;
    };
    // The index ties each option to its place in the block's switches, so the numbers must stay
    // paired with their queries.
    read(franchise::DbExec("select OPFS into ? from GOPT"_q, &values[0]), values[0]);
    read(franchise::DbExec("select OPHO into ? from GOPT"_q, &values[1]), values[1]);
    read(franchise::DbExec("select OPFM into ? from GOPT"_q, &values[2]), values[2]);
    read(franchise::DbExec("select OPOP into ? from GOPT"_q, &values[3]), values[3]);
    read(franchise::DbExec("select OPDP into ? from GOPT"_q, &values[4]), values[4]);
    read(franchise::DbExec("select OPPI into ? from GOPT"_q, &values[5]), values[5]);
    // The game options hold no switch of their own for personal fouls; it reads as off, as a missing option does.
    values[6] = 0;
    read(franchise::DbExec("select OPCL into ? from GOPT"_q, &values[7]), values[7]);
    read(franchise::DbExec("select OPIG into ? from GOPT"_q, &values[8]), values[8]);
    read(franchise::DbExec("select OPRP into ? from GOPT"_q, &values[9]), values[9]);
    read(franchise::DbExec("select OPRK into ? from GOPT"_q, &values[10]), values[10]);
    for (size_t i = 0; i < values.size(); ++i)
        penalties.block->switches[i] = static_cast<uint8_t>(values[i]);
}

uint8_t PenaltyFlags()
{
    return penalties.block != nullptr ? penalties.block->flags : 0;
}

void PenaltyClearFlags()
{
    if (penalties.block != nullptr)
        penalties.block->flags = 0;
}

// The mask may hold several bits; PenaltyEnforce clears two in one call.
void PenaltySetFlag(uint8_t mask, bool on)
{
    if (penalties.block == nullptr)
        return;
    if (on)
        penalties.block->flags |= mask;
    else
        penalties.block->flags &= static_cast<uint8_t>(~mask);
}

uint8_t PenaltyCount()
{
    return penalties.block != nullptr ? penalties.block->count : 0;
}

// Once the decision is applied the count is 0 and this answers kNoPenalty, although the record
// still holds its kind.
int32_t PenaltyCode(int32_t index)
{
    if (penalties.block == nullptr || index != 0 || penalties.block->count == 0)
        return kNoPenalty;
    return penalties.block->called.kind;
}

bool PenaltyPlayerIs(const FieldPlayer& player)
{
    // The count limits the loop, so a foul already decided no longer matches its player. A null
    // from PenaltyPlayer cannot match, as the address compared with is that of a real object.
    for (int32_t i = 0; i < PenaltyCount(); ++i)
        if (PenaltyPlayer(i) == &player)
            return true;
    return false;
}

float PenaltyFrequencyValue()
{
    constexpr float kUsualFrequency = 1.0f;
    return kUsualFrequency;
}

// Does not look at the count, unlike PenaltyCode, so it still gives the fouler after the decision
// has been applied.
FieldPlayer* PenaltyPlayer(int32_t index)
{
    if (penalties.block == nullptr || index != 0)
        return nullptr;
    return AsPlayer(EntityFromHandle(penalties.block->called.fouler));
}

bool PenaltyIsCalled(int32_t code)
{
    // PenaltyCount answers 0 without a block, so the pointer is followed only when there is one.
    return PenaltyCount() > 0 && penalties.block->called.kind == code;
}

int32_t PenaltySide()
{
    return penalties.block != nullptr ? EntityRef::FromHandle(penalties.block->called.fouler).team : -1;
}

int32_t PenaltyBenefitSide()
{
    const int32_t side = PenaltySide();
    // Any side other than 0 or 1 gives -1, so a foul without a proper side benefits neither team.
    return side == 0 ? 1 : side == 1 ? 0 : -1;
}

float PenaltyFoulPressure()
{
    return penalties.block != nullptr ? static_cast<float>(penalties.block->foulPressure) : 0.0f;
}

void PenaltySetFoulPressure(int16_t value)
{
    if (penalties.block != nullptr)
        penalties.block->foulPressure = value;
}

uint8_t PenaltyDefensiveFoul()
{
    return penalties.block != nullptr ? penalties.block->defensiveFoul : 0;
}

void PenaltyClearDefensiveFoul()
{
    if (penalties.block != nullptr)
        penalties.block->defensiveFoul = 0;
}

float PenaltyKickYards()
{
    return penalties.block != nullptr ? penalties.block->reKickYards : 0.0f;
}

// The yards are used up by the first call: with 5 carried, a spot of 30 becomes 35, and a second
// call leaves it at 35.
void PenaltyApplyKickYards(float& spotY)
{
    if (penalties.block == nullptr)
        return;
    spotY += penalties.block->reKickYards;
    penalties.block->reKickYards = 0;
}

uint8_t PenaltySetEnabled(uint8_t enabled)
{
    if (penalties.block != nullptr)
        penalties.block->enabled = enabled;
    return enabled;
}

float PenaltyUnitScale()
{
    return 1.0f;
}

// Tries the foul as the called one and, if it is refused, puts the block back and keeps the foul
// as the candidate. Only the first refused foul is kept; later ones find candidateCount already at
// 1.
void CallPenalty(FieldPlayer* fouler, int32_t code, FieldPlayer* second, float chance)
{
    if (penalties.block == nullptr || code < 0 || code >= kPenaltyKinds)
        return;
    // In an online match only the codes 1 and 17 get past this point.
    if (franchise::IsOnlineMatchMode() && code != 1 && code != 17)
        return;
    PenaltyState& b = *penalties.block;
    // The block's own switch and the stored option must both allow calls, and a foul already
    // called shuts out the next.
    if (b.enabled == 0 || OptgGet(kPenaltiesOption) != 1 || b.count != 0)
        return;
    // The attempt below changes the sequence, the count and perhaps the defensive-foul mark before
    // it is known to stand. With a sequence of 4, the attempt takes 4 and raises it to 5;
    // restoring the copy brings back 4, which the candidate then takes.
    const PenaltyState copy = b;
    FillRecord(b.called, fouler, code, second);
    if (b.called.byPossession == 0)
        b.defensiveFoul = 1;
    b.count = 1;
    if (PenaltyAcceptCheck(b, chance))
        return;
    b = copy;
    if (b.candidateCount == 0) {
        FillRecord(b.candidate, fouler, code, second);
        b.candidateCount = 1;
    }
}

// Puts the called foul through three tests and writes to the block only after the last one.
// CallPenalty relies on true meaning that the foul has been fully taken in, with its event, replay
// mark and dead ball.
bool PenaltyAcceptCheck(PenaltyState& block, float chance)
{
    PenaltyDecision decision = PenaltyDecision::None;
    if (PenaltyChoose(std::span(&block.called, block.count), decision) == -1)
        return false;
    const PenaltyRecord& r = block.called;
    const uint32_t flags = PenaltyKindRow(r.kind).flags;
    // The draw comes before the officials' look, so it uses up a random number even when nobody
    // sees the foul; swapping the two would shift later draws from the game's stream. Written as a
    // negated comparison, the test also refuses a chance that is not a number.
    if (!(core::RandomUnit(core::RandomStream::Game) < chance))
        return false;
    if (!OfficialSees(r, flags))
        return false;
    // The two marks work together: PendingPenaltyAnnouncement reports the foul while announcement
    // is set, and asks for a cancel once Pending is gone.
    block.flags |= static_cast<uint8_t>(PenaltyStateFlag::Pending);
    block.announcement = 1;
    // Without a free event the foul still stands and only its entry is missing. The stamp is the
    // count of the game clock in whole seconds.
    if (IGStateEvent* event = IGStateNewEvent()) {
        event->code = kPenaltyEvent;
        event->subject = r.fouler;
        event->detailA = static_cast<uint32_t>(r.kind);
        event->x = r.x;
        event->y = r.y;
        event->clockStamp = ClockTimerCount(ClockTimer::GameClock);
        IGStatePostEvent();
    }
    // The replay marks the fouls that it shows again: hits on the kicker, interference and unnecessary roughness.
    const int32_t replayEvent = r.kind == static_cast<int32_t>(PenaltyKind::RunningIntoKicker) ||
                                        r.kind == static_cast<int32_t>(PenaltyKind::RoughingKicker)
                                    ? kReplayKickerFoul
                                : r.kind == static_cast<int32_t>(PenaltyKind::PassInterference) ? kReplayInterference
                                : r.kind == static_cast<int32_t>(PenaltyKind::UnnecessaryRoughness) ? kReplayRoughness
                                                                                                    : 0;
    // A 0 means that this kind leaves no mark in the replay. The mark uses the recorded point of
    // the foul, with 0 as its third coordinate.
    if (replayEvent != 0) {
        const core::Vec3T at{r.x, r.y, 0};
        (void)RecordReplayEvent(CurrentReplayRecorder(), replayEvent, EntityFromHandle(r.fouler), &at);
    }
    // Kinds with this flag end the play at once; after the others it runs on.
    if ((flags & static_cast<uint32_t>(PenaltyKindFlag::DeadBall)) != 0) {
        PlayCallSetAudibleLock(0);
        RulesEndPlay();
    }
    return true;
}

// Rewrites the result as the play would stand with the fouls enforced, starting from the points it
// already holds. True comes back only for a single kick-off out of bounds that leads to another
// kick without points. False covers both an ordinary enforcement and one that could not be made,
// so it must not be read as a failure.
bool PenaltyEnforce(int32_t count, PlayResult& result, const PenaltyRecord* records)
{
    if (penalties.block == nullptr || records == nullptr || count <= 0)
        return false;
    PenaltySetFlag(
        static_cast<uint8_t>(PenaltyStateFlag::Accepted) | static_cast<uint8_t>(PenaltyStateFlag::EnforcedBit2), false);
    penalties.block->reKickYards = 0;
    result.flags = 0;
    // The result kind holds the points of the play, which the enforcement keeps or takes away.
    const int8_t playPoints = result.resultType;
    result.resultType = 0;
    EnforcementResult enforced{};
    // Declared outside the loop because the Replay case below still needs the line to gain from
    // the last foul handled.
    EnforcementInput in{};
    const int32_t down = ScrimDown();
    for (int32_t i = 0; i < count; ++i) {
        in = InputOf(records[i]);
        in.points = playPoints;
        // By now the result has lost its flags and its type, so a caller gets it back changed even
        // when a foul cannot be enforced.
        if (!PenaltyEnforceOne(records[i].kind, in, enforced))
            return false;
        // Overwritten for each foul, so with several records the last one's yards are carried to
        // the next kick.
        penalties.block->reKickYards = enforced.carriedYards;
        const int32_t kind = records[i].kind;
        if (kind == static_cast<int32_t>(PenaltyKind::Offside) ||
            kind == static_cast<int32_t>(PenaltyKind::Encroachment))
            OnlineOffsideCount();
    }
    result.spotX = ScrimBallSpot().x;
    result.spotY = enforced.newSpot;
    result.possessionSide = static_cast<uint8_t>(ScrimOffenseSide());
    // The next side counts the field from its own end, so a new spot of 20 is stored as -20. The
    // mirrored flag lets PenaltyAcceptedYards turn it back.
    if (enforced.nextSide != ScrimOffenseSide()) {
        result.flags |= kResultPossessionThroughKick | kResultMirroredSpot;
        result.spotY = -result.spotY;
    }
    const auto firstDown = [&] {
        result.down = 1;
        result.flags |= kResultFirstDown;
    };
    switch (enforced.kind) {
    case EnforcementKind::DownCounts: {
        // A 7 means that the ball goes over, so the other side starts with a first down. A 1 is a
        // first down for the same side, and any other number is stored as the down to play.
        const int32_t next = NextDown(down);
        if (next == kDownBallOver) {
            firstDown();
            result.flags |= kResultPossessionChanges;
        } else if (next == 1) {
            firstDown();
        } else {
            result.down = static_cast<uint8_t>(next);
        }
        break;
    }
    case EnforcementKind::Replay:
        // The down is played again unless the new spot has reached the line: with the line to gain
        // at 30, a spot of 30 gives a first down and 29 repeats the down.
        if (enforced.newSpot >= in.lineToGain) {
            firstDown();
        } else {
            result.down = static_cast<uint8_t>(down);
            result.spotX = ScrimBallSpot().x;
        }
        break;
    case EnforcementKind::FirstDown:
        firstDown();
        break;
    case EnforcementKind::KickFollows:
        result.down = kDownKickOff;
        result.spotX = 0;
        // The flag is left off when the fouled play was itself a kick-off.
        if (down != kDownKickOff)
            result.flags |= kResultNoNextDown;
        break;
    }
    // The points come after the switch on purpose, since a score overrides the down and flags
    // chosen there.
    result.resultType = enforced.points;
    if (enforced.points == kSafetyResult)
        result.flags |= kResultNoNextDown;
    if (enforced.points == kFieldGoalPoints) {
        result.down = kDownKickOff;
        result.flags |= kResultNoNextDown;
    }
    // The switch may have marked a first down; a touchdown leads to the try instead, so that mark
    // is taken off.
    if (enforced.points == kTouchdownPoints) {
        result.down = static_cast<uint8_t>(kDownTry);
        result.flags &= ~kResultFirstDown;
    }
    return enforced.kind == EnforcementKind::KickFollows && enforced.points == 0 && count == 1 &&
           records[0].kind == static_cast<int32_t>(PenaltyKind::KickOffOutOfBounds);
}

const PlayResult* PenaltyDecisionValue()
{
    // The pointers outlive their decision, so the step is asked first; otherwise an old decision's
    // result would come back here.
    return PenaltyBlockExists() && penalties.block->decisionStep != kNoStep ? penalties.decision.value : nullptr;
}

const PlayResult* PenaltyDecisionValue2()
{
    return PenaltyBlockExists() && penalties.block->decisionStep != kNoStep ? penalties.decision.value2 : nullptr;
}

// Queues a pause without functions of its own and then the decision, so the choice does not open
// straight after the play. Only the addresses of the two results are kept, so both objects must
// outlive the step.
void ShowPenaltyDecision(PlayResult& value, PlayResult& value2)
{
    if (penalties.block == nullptr)
        return;
    if (PhaseStep* step = PostPlayAddStep()) {
        step->ops = kNoPhaseStepOps;
        step->duration = kDecisionPause;
        PostPlayCommitStep();
    }
    if (PhaseStep* step = PostPlayAddStep()) {
        step->ops = penalties.decisionOps;
        PostPlayCommitStep();
        // Done only when the step could be added. Any decisionStep other than kNoStep counts as a
        // running decision, and the pointers have to be in place by then.
        penalties.decision = DecisionState{&value, &value2};
        penalties.block->decisionStep = 1;
    }
}

// Measures how far the accepted foul moves the ball from the snap spot. From 20 to 10 gives -10; a
// mirrored spot of -35 with the ball at 30 gives 35 - 30 = 5. The cast drops fractions towards 0.
int32_t PenaltyAcceptedYards(const PlayResult& accepted)
{
    const bool mirrored = (accepted.flags & kResultMirroredSpot) != 0;
    // Turned round under the same condition as the snap line in InputOf, so that distance and
    // enforcement use one direction.
    const float spotY = ScrimEndsChangedThisPlay() ? -ScrimBallSpot().y : ScrimBallSpot().y;
    return static_cast<int32_t>((mirrored ? -accepted.spotY : accepted.spotY) - spotY);
}

void PenaltyCreditStats(int32_t side, int32_t yards, int32_t)
{
    if (side != 0 && side != 1)
        return;
    TeamStatAddLogged(side, "tspe"_cc, 1);
    TeamStatAddLogged(side, "tsPy"_cc, yards);
    // The team's count and yards are already booked here; a foul on a kick-off or a try just gets
    // no entry in the drive log.
    const int32_t down = ScrimDown();
    if (down == kDownKickOff || down == kDownTry)
        return;
    DriveCheck();
    // The side must have the ball now and have had it at the snap. Its foul of 10 yards then goes
    // into the drive as -10, any other as 10.
    const bool own = side == ScrimOffenseSide() && side == ScrimSnapOffenseSide();
    DriveLogAdd(kPenaltyDriveKind, static_cast<int32_t>(ScrimBallSpot().y), own ? -yards : yards, EntityRef{},
                EntityRef{});
}

void OnlineOffsideCount()
{
    // Encroachment is counted against a limit only between two linked computers while their game runs.
    constexpr int32_t kPossessionLimitSetting = 20;
    constexpr int32_t kGameLimitSetting = 21;
    constexpr int32_t kOffsideEndCode = 3;
    constexpr int32_t kUserSideEnds = 1;
    constexpr int32_t kOtherSideEnds = 2;
    if (!franchise::IsOnlineMatchMode() || !pending::OnlinePeerLinkUp() || !pending::OnlineGameRunning())
        return;
    ++penalties.onlineOffsidePossession;
    // With limits of 3 for a possession and 5 for the game, the third foul of one run falls
    // through to the end of the match, and so does the fifth overall. A foul that reaches the
    // possession limit is not added to the game's count.
    if (penalties.onlineOffsidePossession < OnlineSetting(kPossessionLimitSetting)) {
        ++penalties.onlineOffsideGame;
        if (penalties.onlineOffsideGame < OnlineSetting(kGameLimitSetting))
            return;
    }
    // The game is lost by the side whose fouls ran past the limit: the user's, or the other's.
    const bool userFouled = PenaltySide() == pending::UserControllerSide();
    pending::RecordOnlineEnd(kOffsideEndCode, userFouled ? kUserSideEnds : kOtherSideEnds);
    pending::OnlineEndCheck();
}

// Clears the possession's count only; the game's total goes on until OnlineOffsideReset.
void OnlineOffsideRunReset()
{
    penalties.onlineOffsidePossession = 0;
}

void OnlineOffsideReset()
{
    penalties.onlineOffsidePossession = 0;
    penalties.onlineOffsideGame = 0;
}

std::optional<PenaltyAnnouncement> PendingPenaltyAnnouncement()
{
    if (penalties.block == nullptr || penalties.block->announcement == 0)
        return std::nullopt;
    const PenaltyState& b = *penalties.block;
    PenaltyAnnouncement announcement;
    // An announcement still waiting when DecisionApply has set the count to 0, or when
    // PenaltyClearFlags has run, is handed out with the request to cancel it.
    announcement.cancelAsked = b.count == 0 || (b.flags & static_cast<uint8_t>(PenaltyStateFlag::Pending)) == 0;
    announcement.kind = b.called.byPossession != 0 ? kAnnounceOffenseFoul : kAnnounceDefenseFoul;
    announcement.player = EntityFromHandle(b.called.fouler);
    return announcement;
}

void PenaltyAnnouncementCancel()
{
    if (penalties.block != nullptr)
        penalties.block->announcement = 0;
}

// Has the same effect as a cancel: the mark goes down, so PendingPenaltyAnnouncement does not hand
// out the same foul again.
void PenaltyAnnouncementStarted()
{
    if (penalties.block != nullptr)
        penalties.block->announcement = 0;
}

}  // namespace match
