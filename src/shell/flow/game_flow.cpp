#include "shell/flow/game_flow.h"

#include "audio/front/music.h"
#include "franchise/data/game_state.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/records/setup/special_game.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/phases.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/front_end_db.h"
#include "pending/match.h"
#include "pending/online.h"
#include "pending/render.h"
#include "render/device/graphics.h"
#include "shell/app/program.h"
#include "shell/flow/frame_steps.h"
#include "shell/flow/group_updates.h"
#include "shell/flow/groups.h"
#include "shell/flow/menus.h"
#include "shell/input/controller_map.h"
#include "ui/input/controller_scan.h"
#include "ui/movie/ui_host.h"
#include "ui/screens/help_topics.h"

namespace shell {
namespace {

constexpr float kDefaultSpeedFactor = 2.0f;
constexpr int kFirstOffice = 1;
constexpr int32_t kPresentationEvery = 20;
constexpr int32_t kPresentationLevel = 1;
constexpr int32_t kNotLinked = -1;
constexpr uint32_t kReachPeerMilliseconds = 2500;
constexpr int32_t kLinkLostCode = 2;
constexpr int32_t kLocalSide = 1;
constexpr int32_t kRumbleSettlePasses = 10;
constexpr int32_t kPeerSide = 2;

struct GameFlow {
    bool frontEndRunning = false;
    bool officeRunning = false;
    ui::UiHost* officeUi = nullptr;
    ui::UiHost* rememberedUi = nullptr;
    bool matchWorld = false;
    bool musicResume = false;
    /// Raised by the front end's start; the first screen level to close after it starts the menu music.
    bool frontEndPending = false;
    float speedFactor = kDefaultSpeedFactor;
    int overlayDepth = 0;
    int32_t presentationCalls = 0;
    int officeCurrent = kFirstOffice;
    int officePrevious = kFirstOffice;
    int officeRequested = kOfficeEnvNoRequest;
};
GameFlow gameFlow;

/// Clears the shell's flag and lets the menu music fade out; false when it was clear, so that a second request in
/// one frame does nothing.
bool Leave(bool& running)
{
    if (!running)
        return false;
    running = false;
    audio::MusicFadeOut();
    audio::MusicWaitForStop();
    return true;
}

/// In an online match whose game link has gone, the match's network layer tries the peer once more; the end is
/// recorded for the side that lost it.
void CheckOnlineLink()
{
    if (!franchise::IsOnlineMatchMode() || pending::PeerLinkState() == kNotLinked)
        return;
    if (pending::GameLinkUsable() || pending::MatchNetworkEnded())
        return;
    if (!pending::MatchNetworkReachPeer(kReachPeerMilliseconds))
        pending::RecordOnlineEnd(kLinkLostCode, kLocalSide);
    else if (pending::OnlineEndCode(kLocalSide) == 0)
        pending::RecordOnlineEnd(kLinkLostCode, kPeerSide);
}

}  // namespace

bool IsFrontEndIdle()
{
    return !gameFlow.frontEndRunning;
}

bool IsFrontEndRunning()
{
    return gameFlow.frontEndRunning;
}

bool SetFrontEndRunning(int flag)
{
    gameFlow.frontEndRunning = flag == 0;
    return gameFlow.frontEndRunning;
}

void SetOfficeRunning(bool running)
{
    gameFlow.officeRunning = running;
}

void KeepOfficeUi(ui::UiHost* host)
{
    gameFlow.officeUi = host;
}

ui::UiHost* OfficeUi()
{
    // The UI may be taken down while the office still runs; what was kept then is gone with it.
    return gameFlow.officeUi != nullptr && gameFlow.officeUi == ui::GetUiHost() ? gameFlow.officeUi : nullptr;
}

bool IsOfficeRunning()
{
    return gameFlow.officeRunning;
}

bool IsMatchWorldIdle()
{
    return !gameFlow.matchWorld;
}

bool InSkivorCreation()
{
    const State state = GetGroupState(Group::OffField);
    return state == State::OfLoadingSkivorCreation || state == State::OfSkivorCreation;
}

void LeaveOfficeToFrontEnd()
{
    if (!Leave(gameFlow.officeRunning))
        return;
    SetGroupState(Group::Loading, State::LoadingOfToFe);
    OfficeEnvSetCurrent(kFirstOffice);
    SetGroupState(Group::OffField, State::OfExitToMainFeNormal);
}

void LeaveOfficeToMatch()
{
    if (!Leave(gameFlow.officeRunning))
        return;
    // The office plays what the franchise's database says it plays: a game of its season, or a practice match.
    SetGameModeType(franchise::GetGameModeType());
    SetGroupState(Group::Loading, State::LoadingOfToIg);
    SetGroupState(Group::OffField, State::OfExitToInGame);
}

void LeaveFrontEndToOnline()
{
    if (!Leave(gameFlow.frontEndRunning))
        return;
    SetGroupState(Group::Loading, State::LoadingFeToOnlineFe);
    SetGroupState(Group::MainFE, State::FeExitToOnline);
}

void LeaveFrontEndToMatch()
{
    if (!Leave(gameFlow.frontEndRunning))
        return;
    // The front end's quick game plays in the franchise's mode of its database, yet is an exhibition to the flow.
    SetGameModeType(franchise::GameModeType::Exhibition);
    SetGroupState(Group::Loading, State::LoadingFeToIg);
    SetGroupState(Group::MainFE, State::FeExitToInGame);
}

void LeaveFrontEndToOffice(OfficeEntry entry)
{
    if (!Leave(gameFlow.frontEndRunning))
        return;
    SetGroupState(Group::Loading, State::LoadingFeToOf);
    if (entry == OfficeEntry::SkivorCreation) {
        OfficeEnvSetCurrent(kFirstOffice);
        SetGroupState(Group::MainFE, State::FeExitToSkivorCreation);
        return;
    }
    SetGroupState(Group::MainFE, State::FeExitToOffField);
}

void ReturnToFrontEndCareer()
{
    ui::AttractIdleReset();
    SetGroupState(Group::MainFE, State::FeAutoLoadCareer);
    audio::MusicRestart();
    gameFlow.musicResume = true;
}

bool FrontEndShellStart()
{
    const State online = GetGroupState(Group::Online);
    if ((IsGroupActive(Group::Online) || franchise::IsOnlineMatchMode()) &&
        (online == State::OnlineFrontEnd || online == State::OnlineInGame))
        pending::OnlineKitUpdate();
    // The match's motors may still run: they are counted down to rest before the menus come up.
    for (int32_t pass = 0; pass < kRumbleSettlePasses; ++pass)
        InputRumbleUpdate();
    gameFlow.frontEndRunning = true;
    (void)FrontEndPendingSet(0);  // raising the flag is all the start asks of it
    pending::OnlineSideOrderReset();
    franchise::InvalidateTextCaches();
    // With a game mode open the season goes on where it stands; otherwise the menus read the template database.
    if (franchise::FranModeTypeWritten() && franchise::GetGameModeType() != franchise::GameModeType::None) {
        // The front end comes up whatever the franchise reports: a step that fails leaves the season as it stands,
        // and the note tells which.
        franchise::DbResult stepped = franchise::PhaseAdvance();
        if (stepped == franchise::DbResult::Ok)
            stepped = franchise::SpecialGameFinish();
        if (stepped != franchise::DbResult::Ok)
            LogNote(std::string("the season could not be moved on for the front end: ") +
                    std::string(tdb::ToString(stepped)));
    } else if (const franchise::DbResult opened = match::FrontEndDbOpen(match::FrontEndDbMode::Resume);
               opened != franchise::DbResult::Ok) {
        // The menus still come up, but a career begun from them would find no franchise to run in.
        LogNote(std::string("the front end's franchise database could not be opened: ") +
                std::string(tdb::ToString(opened)));
    }
    if (gameFlow.musicResume)
        audio::MusicRestart();
    FrontEndUiStarted();
    ui::InputSetScanMode(0);
    gameFlow.rememberedUi = ui::GetUiHost();
    return gameFlow.frontEndRunning;
}

ui::UiHost* RememberedUiHost()
{
    return gameFlow.rememberedUi;
}

void ForgetRememberedUiHost()
{
    gameFlow.rememberedUi = nullptr;
}

void FrontEndShellStop()
{
    ui::InputSetScanMode(0);
    render::GfxSyncRenderLock();
}

bool FrontEndPendingSet(int32_t value)
{
    gameFlow.frontEndPending = value == 0;
    return gameFlow.frontEndPending;
}

void FrontEndLevelClosed()
{
    if (!gameFlow.frontEndPending)
        return;
    gameFlow.frontEndPending = false;
    (void)audio::MusicResume();  // 1 only tells that the music was already playing
}

void MusicResumeFlagSet(bool value)
{
    gameFlow.musicResume = value;
}

bool MusicResumeFlagGet()
{
    return gameFlow.musicResume;
}

void SetSimSpeedFactorDefault()
{
    gameFlow.speedFactor = kDefaultSpeedFactor;
}

void SetSimSpeedFactor(float factor)
{
    gameFlow.speedFactor = kDefaultSpeedFactor * factor;
}

float SimSpeedFactor()
{
    return gameFlow.speedFactor;
}

void MatchOverlayEnter()
{
    ++gameFlow.overlayDepth;
    if (match::CurrentPlayPhase() == match::PlayPhase::PlayCall)
        pending::PlayCallOverlayOpened();
}

void MatchOverlayLeave()
{
    if (gameFlow.overlayDepth > 0)
        --gameFlow.overlayDepth;
    if (gameFlow.overlayDepth == 0 && gameFlow.matchWorld && match::CurrentPlayPhase() == match::PlayPhase::PlayCall)
        pending::PlayCallOverlayClosed();
}

void MatchWorldReady()
{
    gameFlow.matchWorld = true;
}

void MatchWorldStop()
{
    if (!gameFlow.matchWorld)
        return;
    match::MatchPhasesEnd();
    gameFlow.matchWorld = false;
}

bool IsPracticeDrillActive()
{
    return pending::PracticeDrillActive();
}

bool OnlineMatchFrameCheck()
{
    CheckOnlineLink();
    if (!franchise::IsOnlineMatchMode())
        return true;
    const bool peerEnded =
        pending::OnlineEndCode(kLocalSide) != 0 && pending::OnlineEndCode(kPeerSide) == kLinkLostCode;
    if (pending::OnlineEndReportDue() || (!pending::MatchPaused() && peerEnded))
        pending::StartOnlineMatchEnd();
    if (!pending::MatchNetworkWaitingForPeer())
        return true;
    // The frame waits for the peer, but the motors still count down, so that none runs on through the wait.
    InputRumbleUpdate();
    return false;
}

void MatchPresentationTick()
{
    if (++gameFlow.presentationCalls < kPresentationEvery)
        return;
    gameFlow.presentationCalls = 0;
    if (match::CurrentPlayPhase() != match::PlayPhase::PreGame)
        pending::SetScenePresentationLevel(kPresentationLevel);
}

int MatchOverlayDepth()
{
    return gameFlow.overlayDepth;
}

bool OfficeEnvSwitch(int environment)
{
    gameFlow.officePrevious = gameFlow.officeCurrent;
    gameFlow.officeCurrent = environment;
    SetGroupState(Group::Loading, State::LoadingOfToOf);
    const State unload = GetGroupState(Group::OffField) == State::OfSkivorCreation ? State::OfSkivorCreationUnloadEnv
                                                                                   : State::OfUnloadEnv;
    return SetGroupState(Group::OffField, unload);
}

int OfficeEnvSetCurrent(int environment)
{
    const int old = gameFlow.officeCurrent;
    gameFlow.officePrevious = old;
    gameFlow.officeCurrent = environment;
    return old;
}

void OfficeEnvRequest(int environment)
{
    gameFlow.officeRequested = environment;
}

int OfficeEnvRequested()
{
    return gameFlow.officeRequested;
}

bool OfficeEnvSwitchToRequested()
{
    const bool switched = OfficeEnvSwitch(gameFlow.officeRequested);
    gameFlow.officeRequested = kOfficeEnvNoRequest;
    return switched;
}

int OfficeEnvCurrent()
{
    return gameFlow.officeCurrent;
}

int OfficeEnvPrevious()
{
    return gameFlow.officePrevious;
}

}  // namespace shell
