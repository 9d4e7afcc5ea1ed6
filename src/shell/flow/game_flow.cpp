#include "shell/flow/game_flow.h"

#include "shell/flow/frame_steps.h"
#include "shell/flow/groups.h"

namespace shell {
namespace {

constexpr float kDefaultSpeedFactor = 2.0f;
constexpr int kFirstOffice = 1;

struct GameFlow {
    bool frontEndRunning = false;
    bool officeRunning = false;
    bool matchWorld = false;
    bool musicResume = false;
    float speedFactor = kDefaultSpeedFactor;
    int overlayDepth = 0;
    int officeCurrent = kFirstOffice;
    int officePrevious = kFirstOffice;
    int officeRequested = kOfficeEnvNoRequest;
};
GameFlow gameFlow;

/// Clears the shell's flag; false when it was clear, so that a second request in one frame does nothing.
bool Leave(bool& running)
{
    if (!running)
        return false;
    running = false;
    return true;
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
    SetGroupState(Group::MainFE, State::FeAutoLoadCareer);
    gameFlow.musicResume = true;
}

bool FrontEndShellStart()
{
    gameFlow.frontEndRunning = true;
    FrontEndUiStarted();
    return gameFlow.frontEndRunning;
}

void FrontEndShellStop() {}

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
}

void MatchOverlayLeave()
{
    if (gameFlow.overlayDepth > 0)
        --gameFlow.overlayDepth;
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
