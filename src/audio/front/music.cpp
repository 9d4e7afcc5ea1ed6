/*
 * Three independent players, for the menus, the stadium and the practice drill, each keep one
 * file-level record and move it on from a step function that reads the stream, compares it with
 * the record and queues the next item. ViewOf is the common reading of a stream, so all three
 * judge "idle" and "nearly over" from the same fields. The other public calls mostly change the
 * record and the stream's volume, and the next step acts on the new state. MusicStep also ticks
 * the sound system. Initialise a player before stepping it, since that chooses the file its items
 * come from.
 */
#include "audio/front/music.h"

#include "audio/file_streams.h"
#include "audio/front/crowd_state.h"
#include "audio/front/cues.h"
#include "audio/front/front_end.h"
#include "audio/front/registry.h"
#include "audio/front/sound_sets.h"
#include "core/random/random_streams.h"
#include "core/system.h"
#include "tdb/query.h"

#include <algorithm>
#include <utility>

namespace audio {

using namespace tdb::literals;

namespace {

constexpr core::RandomStream kScene = core::RandomStream::Scene;
/// The resource library's flags with which the music files are opened.
constexpr uint32_t kMusicOpenMode = 38;
constexpr int32_t kMenuMusicCategory = 11;
// Stadium items take their volume from this category but play on the stream of category 12.
constexpr int32_t kStadiumCategory = 2;
constexpr int32_t kStadiumStreamCategory = 12;
// The same number as the stadium stream's category, so the practice loop and the stadium music
// share one stream. StadiumMusicStep does nothing while the context's practiceDrill is set, which
// keeps it from queueing there during a drill.
constexpr int32_t kPracticeCategory = 12;
constexpr int32_t kSpeechCategory = 4;
constexpr int32_t kCrowdStreamCategory = 5;
constexpr int32_t kPaCategory = 6;
constexpr int32_t kFullVolume = 127;
constexpr int32_t kDraftVolume = 75;
constexpr int32_t kTailVolume = 2;
constexpr int32_t kQuickRamp = 10;
constexpr int32_t kFadeOutLength = 750;
constexpr uint32_t kFadeOutTicksBack = 135;
constexpr uint32_t kFadeOutStopTicks = 181;
constexpr float kWaitLimit = 90.0f;
// Counted from the moment the track was queued, in 60ths of a second: 900 is 15 seconds.
constexpr uint32_t kMonitorDelay = 900;
constexpr int32_t kTailFadeMs = 9999;
constexpr int32_t kTailFadeLength = 10000;
constexpr int32_t kDraftNextMs = 499;
constexpr int32_t kDraftLookAhead = 3;
constexpr int32_t kDraftPicks = 224;
// A negative pre-buffer time makes the stream hold the item; MusicResume lets it go by setting the
// chunk's value to 0.
constexpr int32_t kStoppedStart = -500;
constexpr int32_t kOfficeCue = 74;
constexpr float kOfficeCueGap = 300.0f;
constexpr uint32_t kWaitForStopTicks = 180;

struct MenuMusic {
    core::ResFileT* file = nullptr;
    MenuMusicStatus status{};
    bool officeCue = false;
    struct {
        bool hall = false;
        bool meeting = false;
    } officeFlags;
    // Each of its callbacks may be null and is checked before the call.
    MusicDraftClock draft{};
    int32_t userTeam = -1;
};
MenuMusic menu;

uint32_t Now()
{
    return core::SysTicks60();
}

SndStream* MenuStream()
{
    return SndGetStream(kMenuMusicCategory);
}

/// A stream as the music reads it: idle, ending (its last data queued, a new format waiting) or playing; whether its
/// current chunk plays; and the milliseconds left of that chunk, -1 while the stream cannot tell.
enum class StreamPhase : int32_t { Idle = 0, Ending = 1, Playing = 2 };
struct StreamView {
    StreamPhase phase = StreamPhase::Idle;
    int64_t chunk = -1;
    bool chunkPlaying = false;
    /// The last request is queued but has not begun: an idle stream that is about to play.
    bool chunkWaiting = false;
    int32_t msLeft = -1;
};

// When the stream's status cannot be read, the view stays at its defaults: idle, no chunk, unknown
// time left. Callers therefore treat an unreadable stream as one that has nothing to play.
StreamView ViewOf(const SndStream* stream)
{
    StreamView view;
    SndStreamStatusInfo status;
    if (SndStreamStatus(stream, status) != 0)
        return view;
    view.chunk = status.chunkId;
    switch (static_cast<SndFileStreamState>(status.state)) {
    case SndFileStreamState::Idle:
        view.phase = StreamPhase::Idle;
        break;
    case SndFileStreamState::Playing:
        view.phase = StreamPhase::Playing;
        break;
    case SndFileStreamState::WaitingToRestart:
        view.phase = StreamPhase::Ending;
        break;
    }
    SndStreamStatusInfo chunk;
    const bool known = SndStreamChunkState(stream, status.chunkId, chunk) == 0;
    view.chunkPlaying = known && chunk.state == static_cast<int32_t>(SndChunkStatus::Playing);
    view.chunkWaiting = known && (chunk.state == static_cast<int32_t>(SndChunkStatus::NotStarted) ||
                                  chunk.state == static_cast<int32_t>(SndChunkStatus::Queued));
    view.msLeft = known ? chunk.remainingMs : -1;
    // The library's stream stays in its playing state once its last track has played out; to the music that
    // stream is idle, waiting for the next track.
    if (view.phase == StreamPhase::Playing && view.chunkPlaying && view.msLeft == 0)
        view.phase = StreamPhase::Idle;
    return view;
}

// Ending counts as idle here, so a follow-up can be queued while the last data plays out.
// CategoryIdle is stricter and accepts only the Idle phase.
bool StreamIdle(const StreamView& view)
{
    return view.phase != StreamPhase::Playing;
}

// An unknown time (-1) is never "at most", so nothing is faded or queued early on a guess.
bool MsLeftAtMost(const StreamView& view, int32_t ms)
{
    return view.msLeft >= 0 && view.msLeft <= ms;
}

/// Queues an item of a file on a stream with its start argument.
void Queue(SndStream* stream, core::ResFileT* file, int32_t item, int32_t start)
{
    const SndItemRef source{file, static_cast<uint32_t>(item)};
    (void)SndStreamQueue(stream, &source, start, 0);  // a refused track never starts, and is asked for again
}

// Stamps the time as well. Code that assigns the state directly keeps the older stamp on purpose
// of timing: Monitoring still measures from the SetState call that entered WaitingToStart.
void SetState(MusicState state)
{
    menu.status.state = state;
    menu.status.stateTime = Now();
}

// Gives an offset of 0 to 2 from the track base. It is 1 when the user's team owns the current
// pick or one of the next two, else 2, and one less in the second and third rounds. With 32 teams
// and pick 40, the round is 40 / 32 = 1, so a user team at pick 42 gives track 0 and no user team
// near gives track 1.
int32_t DraftTrack()
{
    bool userOnClock = false;
    const int32_t pick = menu.draft.currentPick != nullptr ? menu.draft.currentPick() : 0;
    for (int32_t offset = 0; offset < kDraftLookAhead && pick + offset < kDraftPicks; ++offset)
        if (menu.draft.teamAtPick != nullptr && menu.userTeam >= 0 &&
            menu.draft.teamAtPick(pick + offset) == menu.userTeam)
            userOnClock = true;
    int32_t track = userOnClock ? 1 : 2;
    const int32_t teams = menu.draft.teamCount != nullptr ? menu.draft.teamCount() : 0;
    // Rounds count from zero; without a team count the round stays 0, which also avoids dividing
    // by zero.
    const int32_t round = teams > 0 ? pick / teams : 0;
    if (round == 1 || round == 2)
        --track;
    return track;
}

// Queues the next draft track when the stream is idle, or when it is ending with 499 ms or less
// left. While the music is stopped it queues nothing, so the track that MusicPlayDraft left on
// hold stays the only one.
void StepDraft()
{
    const StreamView view = ViewOf(MenuStream());
    if (!StreamIdle(view) || menu.status.stopped)
        return;
    if (view.phase == StreamPhase::Idle || MsLeftAtMost(view, kDraftNextMs))
        MusicPlayTrack(DraftTrack());
}

// Watches a playing track once its first 15 seconds are over: fades it down near its end, and
// hands back to Playing, which queues the next one, when the stream goes idle.
void StepMonitoring()
{
    if (Now() - menu.status.stateTime < kMonitorDelay)
        return;
    const StreamView view = ViewOf(MenuStream());
    if (StreamIdle(view)) {
        SetState(MusicState::Playing);
        menu.status.tailFade = false;
        return;
    }
    // The flag lets this run once per track; otherwise each step of the last ten seconds would
    // start the fade anew. A variant track sets the flag too but keeps its volume.
    if (MsLeftAtMost(view, kTailFadeMs) && !menu.status.tailFade) {
        if (!menu.status.variant)
            SndStreamFade(MenuStream(), kTailFadeLength, SndCategoryVolume(kMenuMusicCategory, kTailVolume));
        menu.status.tailFade = true;
    }
}

// The usual round is Start, Playing, WaitingToStart, Monitoring and back to Playing. Unset does
// nothing until MusicResume or MusicReset leaves it.
void StepMenuState(float timeStep)
{
    MenuMusicStatus& m = menu.status;
    switch (m.state) {
    case MusicState::Start:
        // The alternate group is chosen only here, so it serves the first track; the replays in
        // Playing use the variant or the menu group.
        m.trackBase = static_cast<int32_t>(m.alternate ? MusicGroup::Alternate
                                                       : (m.variant ? MusicGroup::Variant : MusicGroup::Menus));
        SndStreamSetVolume(MenuStream(), SndCategoryVolume(kMenuMusicCategory, kFullVolume));
        MusicPlayTrack(0);
        m.state = MusicState::Playing;
        break;
    case MusicState::Playing:
        // The readiness test matters for silent running: the stream then always looks idle, and a
        // track would be asked for again and again.
        if (!m.stopped && StreamIdle(ViewOf(MenuStream())) && SndIsReady()) {
            // Brings the volume back up after the tail fade of the track before.
            SndStreamFade(MenuStream(), kQuickRamp, SndCategoryVolume(kMenuMusicCategory, kFullVolume));
            m.trackBase = static_cast<int32_t>(m.variant ? MusicGroup::Variant : MusicGroup::Menus);
            MusicPlayTrack(0);
            m.waitCounter = 0;
            SetState(MusicState::WaitingToStart);
        }
        break;
    case MusicState::WaitingToStart: {
        m.waitCounter += timeStep;
        // The track did not begin in time, perhaps because it was refused. Going back to Playing
        // asks for it again if the stream is idle.
        if (m.waitCounter > kWaitLimit) {
            m.state = MusicState::Playing;
            break;
        }
        const StreamView view = ViewOf(MenuStream());
        if (view.phase == StreamPhase::Playing && view.chunkPlaying)
            m.state = MusicState::Monitoring;
        break;
    }
    case MusicState::Monitoring:
        if (!m.stopped)
            StepMonitoring();
        break;
    case MusicState::FadingOut:
        if (!m.stopped && Now() - m.stateTime >= kFadeOutStopTicks) {
            SndStreamStop(MenuStream());
            m.stopped = true;
        }
        break;
    case MusicState::Draft:
        StepDraft();
        break;
    case MusicState::Unset:
        break;
    }
}

}  // namespace

// Leaves the music stopped, disabled and in Playing, so steps queue nothing until MusicReset or
// MusicResume clears the stopped flag. If the file does not open, MusicPlayTrack and the state
// machine do nothing.
void MusicInit()
{
    menu.file = core::ResOpenEx(kMusicFileName, 0, kMusicOpenMode);
    menu.status = MenuMusicStatus{};
    menu.status.fileOpen = menu.file != nullptr;
    menu.status.stopped = true;
    menu.status.enabled = false;
    SetState(MusicState::Start);
    SndStreamStop(MenuStream());
    menu.status.stopped = true;
    menu.status.state = MusicState::Playing;
}

void MusicShutdown()
{
    SndStreamFade(MenuStream(), 1, 0);
    // Clearing the pointer along with the close makes later steps and track requests return early
    // instead of using a closed file.
    if (menu.file != nullptr)
        (void)core::ResClose(std::exchange(menu.file, nullptr));  // the music is over, whatever the close says
    menu.status.fileOpen = false;
    menu.status.stopped = true;
    menu.status.enabled = false;
}

// Only sets the record; the next MusicStep sees Start, picks the group and queues the track.
void MusicReset()
{
    SetState(MusicState::Start);
    menu.status.tailFade = false;
    menu.status.stopped = false;
    menu.status.enabled = true;
}

// Playing together with the stopped flag is the resting state: the step waits there, and once
// MusicResume clears the flag an idle stream gets a new track.
void MusicStop()
{
    SndStreamStop(MenuStream());
    menu.status.stopped = true;
    menu.status.state = MusicState::Playing;
}

void MusicRestart()
{
    MusicStop();
    MusicReset();
    (void)MusicResume();  // after the reset the music is not stopped, so this only answers 1
}

// Parks the state machine without touching the stream, so a track that is playing goes on.
void MusicAwaitResume()
{
    menu.status.state = MusicState::Unset;
}

// Starts a fade to silence, which the FadingOut state ends by stopping the stream. Ignored when
// the music is stopped, disabled, not yet started or already fading, so a second call cannot put
// off the stop.
void MusicFadeOut()
{
    MenuMusicStatus& m = menu.status;
    if (m.stopped || m.state == MusicState::Start || m.state == MusicState::FadingOut || !m.enabled)
        return;
    // Dating the stamp back shortens the wait to 181 - 135 = 46 ticks, about three quarters of a
    // second. A fade begun at tick 1000 is stamped 865 and stops at tick 1046. The unsigned
    // difference stays right even if the stamp wraps below zero.
    m.stateTime = Now() - kFadeOutTicksBack;
    m.state = MusicState::FadingOut;
    SndStreamFade(MenuStream(), kFadeOutLength, 0);
}

// Answers 1 when the music was not stopped, and 0 when it was and has now been let go. An Unset
// state turns into Start in both cases.
int32_t MusicResume()
{
    if (menu.status.state == MusicState::Unset)
        menu.status.state = MusicState::Start;
    if (!menu.status.stopped)
        return 1;
    menu.status.enabled = true;
    menu.status.stopped = false;
    (void)SndStreamSetChunkParam(ViewOf(MenuStream()).chunk, 0);  // with no chunk queued nothing is held
    return 0;
}

void MusicSetAlternate(bool flag)
{
    menu.status.alternate = flag;
}

void MusicSetVariant(bool flag)
{
    menu.status.variant = flag;
}

void MusicPlayDraft()
{
    constexpr int32_t kBrightChance = 51;
    constexpr int32_t kUserFlag = 1;
    int32_t team = -1;
    // Without a row the team is -1, and DraftTrack then never finds the user near the clock.
    menu.userTeam =
        tdb::DbExec("select TGID into ? from SKVR where CFUC = ?"_q, &team, kUserFlag) == tdb::DbResult::Ok ? team : -1;
    // Must come before the two lines that set the state and queue the track: it sets the stopped
    // flag, which makes the track wait on hold for MusicResume, and it sets the state to Playing,
    // which would undo Draft.
    MusicStop();
    // The draw runs from 0 to 99, so the bright group comes up 51 times in 100.
    menu.status.trackBase = static_cast<int32_t>(
        core::RandomInRange(kScene, 100) < kBrightChance ? MusicGroup::DraftBright : MusicGroup::DraftCalm);
    // Set before the track is queued because MusicPlayTrack takes the lower draft volume from this
    // state.
    menu.status.state = MusicState::Draft;
    MusicPlayTrack(1);
}

void MusicWaitForStop()
{
    // Only a fade stops the music while the wait runs the director: with none under way the wait could only
    // run out its three seconds, so it ends at once.
    if (MatchWorldIdle() || menu.status.state != MusicState::FadingOut)
        return;
    // Rounded up to 17 ms, so that one sleep covers a whole tick of 16.7 ms.
    constexpr uint32_t kTickMilliseconds = 1000 / 60 + 1;
    const uint32_t start = Now();
    // Each frame waits out a tick, so that the fade has the time it takes; and each counts as a tick at least, so
    // that a clock that stands still cannot hold the wait for ever.
    for (uint32_t frames = 0; !menu.status.stopped; ++frames) {
        if (std::max(Now() - start, frames) >= kWaitForStopTicks)
            break;
        SndDirectorFrame(1.0f);
        core::SysSleep(kTickMilliseconds);
    }
}

// The offset counts from the current group's first item, so trackBase must be set before the call.
void MusicPlayTrack(int32_t offset)
{
    if (menu.file == nullptr)
        return;
    const int32_t volume = menu.status.state == MusicState::Draft ? kDraftVolume : kFullVolume;
    SndStreamFade(MenuStream(), kQuickRamp, SndCategoryVolume(kMenuMusicCategory, volume));
    Queue(MenuStream(), menu.file, menu.status.trackBase + offset, menu.status.stopped ? kStoppedStart : 0);
}

void MusicStep(float timeStep)
{
    // Runs even without a music file, because the tick also drives the sequencer and the
    // background bank loads.
    SndTick();
    if (menu.file == nullptr)
        return;
    if (menu.officeCue) {
        if (menu.status.officeCueCountdown <= 0.0f) {
            (void)SndPlayCueDefault(kOfficeCue, nullptr);  // refused: not heard, and due again later
            menu.status.officeCueCountdown = kOfficeCueGap;
        } else {
            menu.status.officeCueCountdown = std::max(0.0f, menu.status.officeCueCountdown - timeStep);
        }
    }
    StepMenuState(timeStep);
}

MenuMusicStatus MusicStatus()
{
    return menu.status;
}

void OfficeSoundFlag(int32_t index, bool on)
{
    if (index == kOfficeSoundFlagHall)
        menu.officeFlags.hall = on;
    else if (index == kOfficeSoundFlagMeeting)
        menu.officeFlags.meeting = on;
}

bool OfficeSoundFlagIsSet(int32_t index)
{
    if (index == kOfficeSoundFlagHall)
        return menu.officeFlags.hall;
    return index == kOfficeSoundFlagMeeting && menu.officeFlags.meeting;
}

// Turning the cue off freezes its countdown rather than resetting it, so leaving and coming back
// does not make the cue play sooner.
void MusicSetOfficeCue(bool inOffice, bool enabled)
{
    menu.officeCue = inOffice && enabled;
}

void MusicSetDraftClock(const MusicDraftClock& clock)
{
    menu.draft = clock;
}

// The stadium music.

namespace {

constexpr int32_t kStadiumRamp = 120;
constexpr int32_t kNearEndMs = 350;
constexpr int32_t kTypeVolume = 80;
constexpr std::array<int32_t, kStadiumTrackTypes> kTypeItems = {514, 515, 516};

struct StadiumMusic {
    StadiumMusicStatus status{};
    core::ResFileT* file = nullptr;
    StadiumMusicContext context{};
    int32_t option = 0;
};
StadiumMusic stadium;

SndStream* StadiumStream()
{
    return SndGetStream(kStadiumStreamCategory);
}

// Fills the general list with items 0 upwards of the music file, or with a single item of the
// shared sound file chosen by the option: 15 gives 513, 16 gives 512, anything else 511. The item
// numbers only fit the file they were made for, so table and file must change together.
void SetTable(bool ownFile, int32_t option)
{
    StadiumMusicStatus& s = stadium.status;
    if (ownFile) {
        s.general.count = kMusicGeneralTracks;
        for (int32_t i = 0; i < kMusicGeneralTracks; ++i)
            s.general.items[static_cast<size_t>(i)] = i;
    } else {
        constexpr int32_t kOptionA = 15;
        constexpr int32_t kOptionB = 16;
        s.general.count = 1;
        s.general.items[0] = option == kOptionA ? 513 : (option == kOptionB ? 512 : 511);
    }
    for (size_t type = 0; type < kTypeItems.size(); ++type)
        s.types[type] = StadiumTrackList{1, {kTypeItems[type]}};
}

// Clears the pending mark last, whether the item came from a request or from the general list.
void PlayItem(int32_t item, int32_t volume)
{
    stadium.status.currentItem = item;
    SndStreamFade(StadiumStream(), kStadiumRamp, volume);
    SndStreamSetSend(StadiumStream(), 0, 0);
    Queue(StadiumStream(), stadium.file, item, 0);
    stadium.status.pending = false;
}

// An empty list gives item 0, which avoids a random draw from an empty range.
int32_t RandomOf(const StadiumTrackList& list)
{
    return list.count > 0 ? list.items[static_cast<size_t>(core::RandomInRange(kScene, list.count))] : 0;
}

}  // namespace

// Borrows the shared sound file, which StadiumMusicDestroy must not close. The context is left as
// it is, so it may be set before this call.
void StadiumMusicInit(int32_t option)
{
    stadium.status = StadiumMusicStatus{};
    stadium.status.exists = true;
    stadium.file = SndSetFile();
    stadium.option = option;
    SndStreamFade(StadiumStream(), 0, SndCategoryVolume(kStadiumStreamCategory, kFullVolume));
    SetTable(false, option);
}

// Call it after StadiumMusicInit, which stores the option and would overwrite the file handle
// opened here. The Idle state makes the next step start a track from the new table.
void StadiumMusicOpenOwn()
{
    stadium.status.ownFile = true;
    SetTable(true, stadium.option);
    stadium.file = core::ResOpenEx(kMusicFileName, 0, kMusicOpenMode);
    stadium.status.state = StadiumMusicState::Idle;
}

void StadiumMusicResetTable()
{
    if (!stadium.status.exists || stadium.status.ownFile)
        return;
    SetTable(false, stadium.option);
    stadium.status.state = StadiumMusicState::Idle;
    stadium.status.pending = false;
}

// With 349 ms left the answer is true, with 350 false. An unknown time counts as not near the end
// unless the stream is idle with nothing waiting.
bool StadiumMusicNearEnd()
{
    // Near its end with less than the margin left once its track has been read whole, or once it has played out;
    // a stream whose track is queued and has not begun yet is not, or each frame before it starts would queue another.
    const StreamView view = ViewOf(StadiumStream());
    return (view.phase != StreamPhase::Idle && view.msLeft >= 0 && view.msLeft < kNearEndMs) ||
           (view.phase == StreamPhase::Idle && !view.chunkWaiting);
}

void StadiumMusicPlayPending()
{
    PlayItem(stadium.status.pendingItem, stadium.status.pendingVolume);
}

// Follows each track with the pending request if there is one, else goes through Idle to a random
// general track on the next step. Stopped stays silent until another call changes the state.
void StadiumMusicStep()
{
    StadiumMusicStatus& s = stadium.status;
    if (!s.exists || stadium.context.practiceDrill)
        return;
    switch (s.state) {
    case StadiumMusicState::Idle:
        PlayItem(RandomOf(s.general), SndCategoryVolume(kStadiumCategory, kFullVolume));
        s.state = StadiumMusicState::PlayingRequested;
        break;
    case StadiumMusicState::Playing:
        if (StadiumMusicNearEnd())
            s.state = StadiumMusicState::Idle;
        break;
    case StadiumMusicState::PlayingRequested:
        if (StadiumMusicNearEnd()) {
            if (s.pending)
                StadiumMusicPlayPending();
            else
                s.state = StadiumMusicState::Idle;
        }
        break;
    case StadiumMusicState::FadingOut:
        if (SndStreamGetVolume(StadiumStream()) == 0) {
            // The stop has to precede the pending item, or it would cut off the item just queued.
            SndStreamStop(StadiumStream());
            if (s.pending) {
                StadiumMusicPlayPending();
                s.state = StadiumMusicState::PlayingRequested;
            } else {
                s.state = StadiumMusicState::Idle;
            }
        }
        break;
    case StadiumMusicState::Stopped:
        break;
    }
}

// There is one pending slot, so a later request replaces an earlier one. Outside Idle the item
// waits for the step to reach the end of the current track or of a fade.
void StadiumMusicRequest(int32_t item, int32_t volume)
{
    stadium.status.pending = true;
    stadium.status.pendingItem = item;
    stadium.status.pendingVolume = volume;
    if (stadium.status.state == StadiumMusicState::Idle)
        StadiumMusicPlayPending();
}

// Plays a track of the type only for the side the user is on: side 0 when side0Controlled is set,
// else side 1. Does nothing with the own file or at a neutral site.
void StadiumMusicPlayType(int32_t type, int32_t side)
{
    if (!stadium.status.exists || stadium.status.ownFile || stadium.context.neutralSite || type < 0 ||
        type >= kStadiumTrackTypes)
        return;
    const int32_t userSide = stadium.context.side0Controlled ? 0 : 1;
    if (side != userSide)
        return;
    SndStreamFade(StadiumStream(), kStadiumRamp, 0);
    // Set before the request, which would play at once from Idle; this way the step plays the item
    // after the fade has reached zero.
    stadium.status.state = StadiumMusicState::FadingOut;
    StadiumMusicRequest(RandomOf(stadium.status.types[static_cast<size_t>(type)]),
                        SndCategoryVolume(kStadiumCategory, kTypeVolume));
}

// Dropping the pending item means the step goes to Idle after the fade and then picks a general
// track.
void StadiumMusicFadeOutIfPlaying()
{
    if (stadium.status.state != StadiumMusicState::PlayingRequested)
        return;
    SndStreamFade(StadiumStream(), kStadiumRamp, 0);
    stadium.status.state = StadiumMusicState::FadingOut;
    stadium.status.pending = false;
}

void StadiumMusicHalt()
{
    if (!stadium.status.exists)
        return;
    SndStreamStop(StadiumStream());
    stadium.status.state = StadiumMusicState::Stopped;
}

// Closes the file only if StadiumMusicOpenOwn opened it. The whole record is cleared, context and
// option included, so the context must be set again for the next use.
void StadiumMusicDestroy()
{
    if (!stadium.status.exists)
        return;
    SndStreamStop(StadiumStream());
    if (stadium.status.ownFile && stadium.file != nullptr)
        (void)core::ResClose(stadium.file);  // the match is over, whatever the close says
    stadium = StadiumMusic{};
}

StadiumMusicStatus StadiumMusicGet()
{
    return stadium.status;
}

void StadiumMusicSetContext(const StadiumMusicContext& context)
{
    stadium.context = context;
}

// The practice-drill loop.

namespace {

constexpr int32_t kPracticeVolume = 48;
constexpr int32_t kPracticeStart = 250;
constexpr int32_t kPracticeRequeueMs = 1000;
constexpr int32_t kPracticePauseFade = 50;

struct PracticeLoop {
    bool active = false;
    bool paused = false;
    // Set by a step that does not queue and cleared by one that does, so the step function never
    // queues in two successive calls.
    bool requeue = false;
    int32_t item = 0;
};
PracticeLoop practice;

SndStream* PracticeStream()
{
    return SndGetStream(kPracticeCategory);
}

bool CategoryIdle(int32_t category)
{
    return ViewOf(SndGetStream(category)).phase == StreamPhase::Idle;
}

}  // namespace

// Marks the loop active even if the crowd, PA or practice stream is still busy. Nothing is queued
// then, and PracticeLoopStep queues the item once the practice stream runs out.
void PracticeLoopStart(int32_t stadiumKind)
{
    practice = PracticeLoop{};
    practice.active = true;
    practice.item = stadiumKind == 0 ? 461 : 460;
    if (!CategoryIdle(kCrowdStreamCategory) || !CategoryIdle(kPaCategory) || !CategoryIdle(kPracticeCategory))
        return;
    Queue(PracticeStream(), SndSetFile(), practice.item, kPracticeStart);
    SndStreamFade(PracticeStream(), 0, SndCategoryVolume(kPracticeCategory, kPracticeVolume));
    SndStreamSetSend(PracticeStream(), 0, 0);
    SndStreamSetStereo(PracticeStream());
}

// Loops by queueing the same item again when a second or less is left, or when the stream is idle
// with nothing waiting.
void PracticeLoopStep(float)
{
    if (!practice.active || practice.paused)
        return;
    const StreamView view = ViewOf(PracticeStream());
    const bool ending = (view.phase != StreamPhase::Idle && MsLeftAtMost(view, kPracticeRequeueMs)) ||
                        (view.phase == StreamPhase::Idle && !view.chunkWaiting);
    if (ending && practice.requeue) {
        Queue(PracticeStream(), SndSetFile(), practice.item, 0);
        practice.requeue = false;
        return;
    }
    practice.requeue = true;
}

// Fades to silence without stopping the stream; the step stops queueing, so the item may play out
// while paused.
void PracticeLoopPause()
{
    if (!practice.active)
        return;
    SndStreamFade(PracticeStream(), kPracticePauseFade, 0);
    practice.paused = true;
}

void PracticeLoopResume()
{
    if (!practice.active)
        return;
    SndCategorySetLevel(kPracticeCategory, kPracticeVolume);
    // Nothing was queued during the pause, so the item is queued anew in case the stream has run
    // dry.
    Queue(PracticeStream(), SndSetFile(), practice.item, kPracticeStart);
    practice.paused = false;
}

// Only forgets the loop: the stream is not stopped, and what is already queued plays on.
void PracticeLoopStop()
{
    practice = PracticeLoop{};
}

}  // namespace audio
