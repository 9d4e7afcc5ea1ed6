// The effect listener and what hangs off it: the on-field cues, the cheers it queues, the crowd banks it refreshes
// between plays, the weather's loop and the practice field's crowd.
#include "audio/front/crowd.h"
#include "audio/front/crowd_state.h"
#include "audio/front/cues.h"
#include "audio/front/front_end.h"
#include "audio/front/registry.h"
#include "audio/front/sound_sets.h"
#include "core/random/random_streams.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

constexpr core::RandomStream kScene = core::RandomStream::Scene;
constexpr int32_t kFullVolume = 127;
constexpr int32_t kQuietCheerVolume = 80;
constexpr float kHardHitForce = 1114.6f;
constexpr float kMediumHitForce = 557.3f;
constexpr float kEffortHardForce = 2229.2f;
// Turns a hit's force into a volume: 1115 gives 16, and from about 8,850 on the result passes 127
// and is capped by HitSound.
constexpr float kHitVolumeScale = 0.0000561f * 256.0f;
constexpr int32_t kCheerGroupUsesBeforeRefresh = 4;
constexpr int32_t kCheerGroupUsesExhausted = 7;
constexpr int32_t kCheerDelayFrames = 2;
constexpr int32_t kCheerGroupFirstSlot = 4;
constexpr int32_t kSlot8 = 8;
constexpr int32_t kMurmurChance = 20;
constexpr int32_t kMurmurFirst = 137;
constexpr int32_t kMurmurCount = 5;
constexpr int32_t kRainFootstepCue = 160;

/// The item of the bank resident in a slot of the set, -1 for none.
int32_t SlotItem(uint32_t slot)
{
    const SndBankSlot* bank = SndSetBank(slot);
    return bank != nullptr ? static_cast<int32_t>(SndBankItem(bank)) : -1;
}

/// A cheer group's bank is in: the group is free again, with no cheer used.
void CheerBankReady(SndBankSlot* bank)
{
    // The callback is told only the bank, so the slot is found by comparing it with the bank of
    // each cheer slot. A group left in Loading is not chosen by QueueCheer.
    for (uint32_t slot = kCheerGroupFirstSlot; slot < kCheerGroupFirstSlot + kCheerGroups; ++slot)
        if (SndSetBank(slot) == bank) {
            Crowd().cheerGroups[slot - kCheerGroupFirstSlot] = CheerGroupState::Free;
            Crowd().cheerUses[slot - kCheerGroupFirstSlot] = 0;
        }
}

int32_t Scene(int32_t n)
{
    return core::RandomInRange(kScene, n);
}

/// Plays a crowd or practice cue whose voice nothing follows.
void Cue(int32_t cue, int volume)
{
    (void)SndPlayCue(cue, nullptr, volume);  // a refused cue (effects off, no voice free) is only not heard now
}

/// Asks for a bank of the set's file in a slot.
void RequestBank(uint32_t slot, core::ResFileT* file, int32_t item, SndBankRequestCallback ready = nullptr)
{
    // A refused request (audio off, no room yet, asked already) keeps the slot's bank; the crowd asks again at its
    // next refresh, and a cheer group that waits for it stays out of use until then.
    (void)SndSetBankRequest(slot, file, static_cast<uint32_t>(item), ready);
}

int32_t PlayAt(int32_t cue, const SndEvent& event, int32_t volume = kFullVolume)
{
    // The position lives only for this call; a cue that has to wait goes through SndDelayCue,
    // which copies it.
    const core::Vec3T position{event.x, event.y, event.z};
    return SndPlayCue(cue, &position, volume);
}

bool DuringPlay()
{
    return match::CurrentPlayPhase() == match::PlayPhase::DuringPlay;
}

/// One of three cues from `first`, in turn.
int32_t InTurn(int32_t first, int32_t& turn, int32_t count = 3)
{
    // Returns the current cue and then advances, so a count of 3 gives first, first + 1, first +
    // 2, first. Each turn counter belongs to one count: a turn of 2 used with a count of 2 would
    // step outside its cues.
    const int32_t cue = first + turn;
    turn = (turn + 1) % count;
    return cue;
}

bool UserControlsSide(int32_t side)
{
    // The controller is asked for only when the scrimmage block exists; before that neither side
    // counts as a user's.
    return match::ScrimBlockExists() && match::PctlSideController(side) != match::kNoSideController;
}

// A non-zero p3 leaves two sounds to choose from, split above 0x3FFF. Otherwise there are three:
// up to 4095 soft, 4096 to 16383 medium, 16384 and above hard.
void BallSound(const SndEvent& event)
{
    constexpr int32_t kSoft = 4095;
    constexpr int32_t kMedium = 0x3FFF;
    if (event.p3 != 0) {
        PlayAt(event.p2 > kMedium ? kCueBallCaughtHard : kCueBallCaughtSoft, event);
        return;
    }
    const int32_t cue = event.p2 <= kSoft ? kCueBallSoft : (event.p2 <= kMedium ? kCueBallMedium : kCueBallHard);
    PlayAt(cue, event);
}

void BounceSound(const SndEvent& event)
{
    constexpr int32_t kAudibleImpulse = 0x50000;
    constexpr int32_t kSoftImpulse = 0x200001;
    // An impulse of 0x50000 or less makes no sound, so a ball rolling out does not rattle on.
    // 0x200000 is still soft and 0x200001 is hard.
    if (event.p1 > kAudibleImpulse)
        PlayAt(event.p1 < kSoftImpulse ? kCueBounceSoft : kCueBounceHard, event);
}

/// Whether a player of that position code plays in the line or kicks: their fourth hit sounds the practice pads.
bool LinemanOrKicker(int32_t positionCode)
{
    constexpr int32_t kLineFirst = 5;
    constexpr int32_t kLineLast = 12;
    constexpr int32_t kKickerCode = 24;
    return (positionCode >= kLineFirst && positionCode <= kLineLast) || positionCode == kKickerCode;
}

// Plays only during a play and only above the medium force; weaker hits do not count toward the
// pad sounds either. Here p2 is the force and p1 the position code, while EffortSound reads its
// force from p1.
void HitSound(const SndEvent& event)
{
    constexpr int32_t kPadHitsBeforePractice = 4;
    constexpr int32_t kPracticePadFirst = 35;
    if (!DuringPlay())
        return;
    const auto force = static_cast<float>(event.p2);
    if (force <= kMediumHitForce)
        return;
    // Hard and medium hits share one turn counter, so a medium hit after a hard one moves on to
    // the next variant instead of starting over.
    const int32_t cue =
        force > kHardHitForce ? InTurn(kCueHitHardFirst, Crowd().hitTurn) : InTurn(kCueHitMediumFirst, Crowd().hitTurn);
    PlayAt(cue, event, std::min(kFullVolume, static_cast<int32_t>(force * kHitVolumeScale)));
    // The test is for exactly the fourth such hit, so the pair of pad cues sounds once and not
    // again until event 67 clears the count. Cues 35 and 36 are the two that event 96 fades out.
    if (LinemanOrKicker(event.p1) && ++Crowd().linemanHits == kPadHitsBeforePractice) {
        PlayAt(kPracticePadFirst, event);
        PlayAt(kPracticePadFirst + 1, event);
    }
}

// Picks the free cheer group with the fewest cheers so far, the lowest slot winning a tie, and
// queues one of its cues. Spreading the cheers this way wears the banks evenly before new ones are
// asked for.
void QueueCheer(int32_t effortClass, const SndEvent& event)
{
    CrowdState& crowd = Crowd();
    bool allExhausted = true;
    int32_t best = -1;
    for (size_t group = 0; group < kCheerGroups; ++group) {
        if (crowd.cheerUses[group] < kCheerGroupUsesExhausted)
            allExhausted = false;
        if (crowd.cheerGroups[group] != CheerGroupState::Free)
            continue;
        if (best < 0 || crowd.cheerUses[group] < crowd.cheerUses[static_cast<size_t>(best)])
            best = static_cast<int32_t>(group);
    }
    if (allExhausted) {
        PlayAt(kCueHitHardFirst + Scene(3), event);
        return;
    }
    if (best < 0)
        return;
    const auto group = static_cast<size_t>(best);
    // Even the least used free group has had its 4 cheers, so this effort gets no cheer: fresh
    // banks are requested instead.
    if (crowd.cheerUses[group] >= kCheerGroupUsesBeforeRefresh) {
        CrowdBanksRefresh();
        return;
    }
    const core::Vec3T position{event.x, event.y, event.z};
    // Each group owns four consecutive cues and the effort class picks one of them: group 2 with
    // class 1 gives kCueCheerFirst + 9.
    const int32_t cue = best * 4 + kCueCheerFirst + effortClass;
    // Counted only when a delay slot was free, so a cheer that was dropped does not wear out the
    // group.
    if (SndDelayCue(cue, &position, kCheerDelayFrames))
        ++crowd.cheerUses[group];
}

void EffortSound(const SndEvent& event)
{
    const auto force = static_cast<float>(event.p1);
    // The class doubles as the cue's offset inside a cheer group. A force of 2500 gives 1, 600
    // gives 0 and 500 gives 3; class 3 makes no pad sound of its own but still queues a cheer.
    int32_t effortClass = force > kEffortHardForce ? 1 : (force > kMediumHitForce ? 0 : 3);
    if (Crowd().info.practiceDrill && effortClass == 1)
        effortClass = 0;
    // The effort's own cue is the pads meeting; the crowd's oohs answer the collision's force (event 9).
    if (effortClass == 1)
        PlayAt(kCuePadHitHeavy, event);
    else if (effortClass == 0)
        PlayAt(kCuePadHitLight, event);
    QueueCheer(effortClass, event);
}

void AmbientCrowd()
{
    constexpr int32_t kAmbientDraws = 5;
    // A paused game hears no ambient cue at all: the crowd loops are faded down for the pause.
    if (Crowd().paused)
        return;
    // The last loop cue plays at each unpaused call. A draw of 1 to 3 adds one of the first loops
    // on top, and other draws add nothing.
    const int32_t draw = Scene(kAmbientDraws);
    if (draw >= 1 && draw <= 3)
        Cue(kCueCrowdLoopFirst + draw - 1, kFullVolume);
    Cue(kCueCrowdLoopLast, kFullVolume);
}

void WhistleSound()
{
    constexpr int32_t kPanRange = 0x10000;
    // Alternates between two whistles and places each at a random pan, since the event's position
    // is not used.
    const int32_t cue = InTurn(kCueWhistleFirst, Crowd().whistleTurn, 2);
    (void)SndPlayCueAtPan(cue, kFullVolume, static_cast<uint16_t>(Scene(kPanRange)));  // refused: only not heard
}

void Slot8Bank()
{
    // The mask keeps the index at 0 or 1 whatever the side holds. Both candidates per side were
    // drawn in FieldSoundsStart, so a side keeps the same two banks until the next set-up.
    const auto side = static_cast<size_t>(Crowd().context.offenseSide & 1);
    const bool holderClass = Crowd().context.playClass == 1 || Crowd().context.playClass == 2;
    const int32_t item = holderClass ? Crowd().slot8First[side] : Crowd().slot8Second[side];
    RequestBank(kSlot8, SndSetFile(), item);
}

void Cheers(const SndEvent& event)
{
    constexpr int32_t kCheerCue = 110;
    constexpr int32_t kCheerVariantFirst = 111;
    // Cheers are softer, 80 against 127, when no user controls the offense.
    const int32_t volume = UserControlsSide(Crowd().context.offenseSide) ? kFullVolume : kQuietCheerVolume;
    if (event.id == static_cast<uint16_t>(SndEventId::CheerStart))
        Cue(kCheerCue, volume);
    else
        Cue(kCheerVariantFirst + Scene(2), volume);
}

void FollowUpCheer(const SndEvent& event)
{
    constexpr int32_t kFirstCue = 118;
    // Only a player of the offense sets off the cheer. The voice is kept because FollowUpCheerStep
    // waits for its end before it plays the answer.
    if (match::EntityRef::FromHandle(event.object).team != Crowd().context.offenseSide)
        return;
    Crowd().followUpVoice = PlayAt(kFirstCue + Scene(4), event);
    Crowd().followUpDue = true;
}

void Murmur(const SndEvent& event)
{
    if (Scene(100) < kMurmurChance)
        PlayAt(kMurmurFirst + Scene(kMurmurCount), event);
}

/// The cues of 31, 32 and of the completion, hand-off and hand-off taken, only while no play runs.
void BetweenPlaysCue(const SndEvent& event)
{
    constexpr int32_t kStadiumCueChance = 5;
    if (DuringPlay())
        return;
    const match::PlayRecord* play =
        match::ScrimBlockExists() ? match::TeamPlayList(match::ScrimOffenseSide()) : nullptr;
    // Stays 0 without a scrimmage block or a play record. Events 70 to 72 need a particular code,
    // so they are then silent.
    const int32_t code = play != nullptr ? play->typeCode : 0;
    switch (event.id) {
    case 31:
        PlayAt(128, event);
        break;
    case 32:
        if (Scene(100) < kStadiumCueChance && match::CurrentPlayPhase() == match::PlayPhase::DuringPlay)
            PlayAt(135, event);
        break;
    case 70:
        // The code is compared first: it can be 5 only if the block exists, so the flags are not
        // read without one.
        if (code == 5 && !match::ScrimFlag(0) && (match::ScrimFlag(8) || match::ScrimFlag(9)))
            PlayAt(132, event);
        break;
    case 71:
        if (code == 14)
            PlayAt(127, event);
        break;
    case 72:
        if (code == 2 || code == 16 || code == 17)
            PlayAt(130, event);
        break;
    default:
        break;
    }
}

}  // namespace

void SndEffectListener(const SndEvent& event)
{
    CrowdState& crowd = Crowd();
    // Events can arrive while the crowd is not set up; none of them may touch its state or start a
    // sound then.
    if (!crowd.running)
        return;
    switch (event.id) {
    case 0:
        BallSound(event);
        break;
    case 1:
        PlayAt(event.p1 != 0 ? kCueBallTakenClean : kCueBallSoft, event);
        break;
    case 2:
    case 3:
        PlayAt(event.id == 2 ? kCueKickFoot : kCueKickSecond, event);
        break;
    case 7:
        BounceSound(event);
        break;
    case 8:
        PlayAt(kCuePostHit, event);
        break;
    case 9:
        HitSound(event);
        break;
    case 10:
        EffortSound(event);
        break;
    case 13:
        AmbientCrowd();
        break;
    case 14:
        WhistleSound();
        break;
    case 15:
        CrowdBanksRefresh();
        break;
    case 17:
        Slot8Bank();
        break;
    case 19:
        FollowUpCheer(event);
        break;
    case 20:
    case 21:
        Cheers(event);
        break;
    case 28:
        if (event.p1 == 12)
            PlayAt(InTurn(45, crowd.diveTurn, 2), event);
        break;
    case 34:
        Murmur(event);
        break;
    case 60:
        PlayAt(InTurn(43, crowd.fallTurn, 2), event);
        // On wet or snowy ground a second cue sounds over the fall.
        if (crowd.rain || crowd.snow)
            PlayAt(kRainFootstepCue, event);
        break;
    case 67:
        // Event 67 opens a new play: context, cheer counts and lineman hits start from zero. The
        // groups' states are kept, because a bank still loading is not ready just because a play
        // began.
        crowd.context = PlayContext{};
        crowd.cheerUses = {};
        crowd.linemanHits = 0;
        PlayAt(112, event);
        break;
    case 96:
        SndCueSetVolumeMirrored(35, 15, 0);
        SndCueSetVolumeMirrored(36, 15, 0);
        break;
    case 100:
        Murmur(event);
        break;
    case 103:
        Murmur(event);
        // InTurn serves only as a 0 / 1 toggle here, since cues 22 and 26 are not neighbours.
        PlayAt(InTurn(0, crowd.brokenTackleTurn, 2) == 0 ? 22 : 26, event);
        break;
    case 70:
        Murmur(event);
        BetweenPlaysCue(event);
        break;
    case 31:
    case 32:
    case 71:
    case 72:
        BetweenPlaysCue(event);
        break;
    default:
        break;
    }
}

// Asks for new banks in the crowd's slots. Only slots 4 and 5 are marked Loading and get a ready
// callback; the groups of slots 6 and 7 stay usable and keep their cheer counts.
void CrowdBanksRefresh()
{
    CrowdState& crowd = Crowd();
    CrowdPickers& pickers = Pickers();
    core::ResFileT* file = SndSetFile();
    constexpr int32_t kCheerBase = 119;
    for (int32_t slot : {4, 5}) {
        int32_t pick = core::NoRepeatPick(pickers.cheers);
        // Draws again while the pick is already resident in slot 4 or 5. The limit of 6 tries
        // keeps the loop finite, at the price of now and then accepting a repeat.
        for (int32_t tries = 0; tries < 6 && (kCheerBase + pick == SlotItem(4) || kCheerBase + pick == SlotItem(5));
             ++tries)
            pick = core::NoRepeatPick(pickers.cheers);
        crowd.cheerPicks[static_cast<size_t>(slot - kCheerGroupFirstSlot)] = pick;
        const int32_t item = kCheerBase + pick;
        // Marked before the request is made: should the ready callback run inside the request, its
        // Free must not be overwritten by Loading.
        crowd.cheerGroups[static_cast<size_t>(slot - kCheerGroupFirstSlot)] = CheerGroupState::Loading;
        RequestBank(slot, file, item, CheerBankReady);
    }
    RequestBank(3, file, 114 + Scene(5));
    RequestBank(6, file, 177 + core::NoRepeatPick(pickers.bands));
    RequestBank(7, file, 193 + core::NoRepeatPick(pickers.chants));
    // Slots 17 and 18 draw from the same run of items but with a picker each, so one does not hold
    // back a choice from the other.
    RequestBank(17, file, 398 + core::NoRepeatPick(pickers.firstVoice));
    RequestBank(18, file, 398 + core::NoRepeatPick(pickers.secondVoice));
}

void FieldSoundsStart(const CrowdMatchInfo& info)
{
    CrowdState& crowd = Crowd();
    constexpr int32_t kFreezing = 32;
    crowd.cheerGroups.fill(CheerGroupState::Free);
    for (size_t side = 0; side < 2; ++side) {
        const int32_t base = side == 0 ? 217 : 220;
        crowd.slot8First[side] = base + Scene(3);
        const int32_t other = base + Scene(2);
        // Makes the second bank differ from the first. With base 217, a first of 218 and a second
        // draw of 218, the second falls back to 217; if both are 217 it becomes 218.
        crowd.slot8Second[side] = other == crowd.slot8First[side] ? (other == base ? base + 1 : base) : other;
    }
    // Exactly 32 degrees counts as snow, and without precipitation neither flag is set. The flags
    // also decide the extra fall cue of event 60.
    if (info.precipitation > 0 && info.temperature > kFreezing) {
        crowd.rain = true;
        crowd.rainVoice = SndPlayCue(kCueRainLoop, nullptr, 1);
        SndCueSetVolumeMirrored(kCueRainLoop, 300, std::min(kFullVolume, info.precipitation));
    } else if (info.precipitation > 0) {
        crowd.snow = true;
    }
}

void FieldSoundsStop()
{
    if (Crowd().rain)
        SndCueStop(kCueRainLoop);
}

void WeatherAmbienceStep(float)
{
    constexpr int32_t kAmbientChance = 5;
    constexpr int32_t kAmbientOutOf = 36000;
    const CrowdState& crowd = Crowd();
    if (!crowd.running || !crowd.rain)
        return;
    // A bound hook is asked at each step, so the loop follows weather that changes during the
    // match. Otherwise the value from set-up stands.
    const int32_t precipitation =
        crowd.info.precipitationNow != nullptr ? crowd.info.precipitationNow() : crowd.info.precipitation;
    const int32_t level = crowd.paused ? 1 : std::clamp(precipitation, 0, kFullVolume);
    SndCueSetVolumeMirrored(kCueRainLoop, 120, level);
    // A chance of 5 in 36000 is one step in 7,200 on average. It is reached only while it rains,
    // and the ambience goes out as an event instead of being played here.
    if (Scene(kAmbientOutOf) < kAmbientChance)
        SndPostEvent(static_cast<uint16_t>(SndEventId::AmbientCrowd), nullptr);
}

void FollowUpCheerStep(float)
{
    constexpr int32_t kAnswerFirst = 114;
    CrowdState& crowd = Crowd();
    // Polled until the first voice has ended. The flag is cleared before the answer plays, so each
    // follow-up is answered once.
    if (!crowd.followUpDue || !SndVoiceIsDone(crowd.followUpVoice))
        return;
    crowd.followUpDue = false;
    Cue(kAnswerFirst + Scene(4), kFullVolume);
}

void PracticeCrowdEnable(bool enable)
{
    Crowd().practiceEnabled = enable;
}

// Does nothing until PracticeCrowdEnable has been called with true. Whichever mode is set, the
// streams of categories 5 and 12 are stopped so they do not play over the practice sounds.
void PracticeCrowdSet(PracticeCrowdMode mode)
{
    constexpr int32_t kPracticeCheerBase = 45;
    constexpr int32_t kPracticeCheerBanks = 3;
    CrowdState& crowd = Crowd();
    if (!crowd.practiceEnabled)
        return;
    crowd.practiceMode = mode;
    core::ResFileT* file = SndSetFile();
    switch (mode) {
    case PracticeCrowdMode::Cheering:
        // The practice field has three cheering banks; the match's current picks choose among them.
        RequestBank(4, file, kPracticeCheerBase + crowd.cheerPicks[0] % kPracticeCheerBanks);
        // The remainder maps a match pick onto items 45 to 47: a pick of 4 gives 45 + 1 = 46. Both
        // slots may end up with the same bank.
        RequestBank(5, file, kPracticeCheerBase + crowd.cheerPicks[1] % kPracticeCheerBanks);
        break;
    case PracticeCrowdMode::Drills:
        RequestBank(7, file, 43 + Scene(2));
        // Restarts the build-up that PracticeCheers steps through.
        crowd.practiceCheerStep = 0;
        break;
    case PracticeCrowdMode::Whistles:
        RequestBank(7, file, 42);
        break;
    case PracticeCrowdMode::Restored:
        break;
    }
    SndStreamStop(SndGetStream(5));
    SndStreamStop(SndGetStream(12));
}

// Puts match banks back in the slots the practice mode took over. The mode becomes Restored at the
// end, so a second call changes nothing.
void PracticeCrowdRestore()
{
    CrowdState& crowd = Crowd();
    if (!crowd.practiceEnabled)
        return;
    core::ResFileT* file = SndSetFile();
    constexpr int32_t kMostWaits = 600;
    if (crowd.practiceMode == PracticeCrowdMode::Cheering) {
        for (int32_t slot : {4, 5}) {
            int32_t item = 119 + core::NoRepeatPick(Pickers().cheers);
            for (int32_t tries = 0; tries < 6 && item == SlotItem(slot); ++tries)
                item = 119 + core::NoRepeatPick(Pickers().cheers);
            // Runs the front end's tick itself until the practice bank is in, since the caller is
            // blocked meanwhile. After 600 rounds it stops waiting and makes the request anyway,
            // so a load that never finishes cannot hang the game.
            for (int32_t wait = 0; wait < kMostWaits && !SndSetBankReady(slot); ++wait)
                SndTick();
            RequestBank(slot, file, item);
        }
    } else if (crowd.practiceMode != PracticeCrowdMode::Restored) {
        for (int32_t wait = 0; wait < kMostWaits && !SndSetBankReady(7); ++wait)
            SndTick();
        // Slot 7 goes back to the fixed item 193, the base of the run that CrowdBanksRefresh draws
        // from, without using up a pick.
        RequestBank(7, file, 193);
    }
    crowd.practiceMode = PracticeCrowdMode::Restored;
}

void PracticeCrowdStop()
{
    // Indexed by the mode's numeric value, so the table has to follow the order of
    // PracticeCrowdMode. A mode of 3 or more stops nothing.
    constexpr std::array<int32_t, 3> kLastCues = {159, 157, 153};
    const auto mode = static_cast<size_t>(Crowd().practiceMode);
    if (mode < kLastCues.size())
        SndCueStop(kLastCues[mode]);
}

void PracticeCheers()
{
    CrowdState& crowd = Crowd();
    switch (crowd.practiceMode) {
    case PracticeCrowdMode::Drills: {
        constexpr std::array<int32_t, 3> kSteps = {154, 155, 156};
        // Successive calls play 154, 155, then 156 together with 157; later calls repeat that last
        // pair because the step is capped at 2.
        const int32_t step = std::min(crowd.practiceCheerStep++, 2);
        Cue(kSteps[static_cast<size_t>(step)], kFullVolume);
        if (step == 2)
            Cue(157, kFullVolume);
        break;
    }
    case PracticeCrowdMode::Whistles:
        Cue(152, kFullVolume);
        Cue(153, kFullVolume);
        break;
    case PracticeCrowdMode::Cheering:
        Cue(156, kFullVolume);
        Cue(157, kFullVolume);
        break;
    case PracticeCrowdMode::Restored:
        break;
    }
}

void PracticeWhistle()
{
    Cue(151, kFullVolume);
}

// Repeated calls with one base play base, base + 1, base + 2 and then stay at base + 2. The
// counter is shared by all bases, so a different base continues from the step already reached.
void PracticeCount(int32_t baseCue)
{
    CrowdState& crowd = Crowd();
    Cue(baseCue + crowd.practiceCounter, kFullVolume);
    crowd.practiceCounter = std::min(crowd.practiceCounter + 1, 2);
}

}  // namespace audio
