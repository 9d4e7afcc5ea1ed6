/*
 * Routes the interface's questions and requests to the shell through one object that implements
 * the interface's abstract hook class. Calls arrive as virtual calls and pass straight on to shell
 * functions with their arguments and results unchanged, except that the career load picks its own
 * group states and the pad query unwraps a property. No state is kept here, so each answer is
 * worked out at the moment of the call.
 */
#include "shell/modules/ui_hooks.h"

#include "shell/app/game_app.h"
#include "shell/flow/career_start.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/group_updates.h"
#include "shell/flow/groups.h"
#include "shell/flow/loading.h"
#include "shell/flow/match_options.h"
#include "shell/input/input_contexts.h"
#include "shell/input/input_devices.h"
#include "shell/input/pads.h"
#include "ui/shell_hooks.h"

namespace shell {
namespace {

// The `shell::` prefix matters where a member shares its name with the function it calls: without
// it, `IsInGameRunning()` would find the member itself and recurse without end.
class UiShellHooks final : public ui::ShellHooks {
public:
    bool IsInGameRunning() override { return shell::IsInGameRunning(); }
    bool IsMainFERunning() override { return shell::IsMainFERunning(); }
    bool IsOffFieldRunning() override { return shell::IsOffFieldRunning(); }
    bool IsFrontEndRunning() override { return shell::IsFrontEndRunning(); }
    bool IsOfficeRunning() override { return shell::IsOfficeRunning(); }
    bool InSkivorCreation() override { return shell::InSkivorCreation(); }
    int OfficeEnvCurrent() override { return shell::OfficeEnvCurrent(); }
    void LeaveOfficeToFrontEnd() override { shell::LeaveOfficeToFrontEnd(); }
    void LeaveFrontEndToMatch() override { shell::LeaveFrontEndToMatch(); }
    // The main front end is tested first and needs one state change; from the office two groups
    // must change. With neither running, nothing is requested and the answer is false.
    bool StartCareerLoad() override
    {
        if (shell::IsMainFERunning())
            return SetGroupState(Group::MainFE, State::FeLoadCareer);
        if (!shell::IsOffFieldRunning())
            return false;
        // The loading group shows the way out of the office before the office leaves for the front end's load.
        const bool loading = SetGroupState(Group::Loading, State::LoadingOfToFe);
        // Requested even when the loading group answered false, so a false result does not mean
        // that nothing changed.
        const bool leaving = SetGroupState(Group::OffField, State::OfExitToMainFeToload);
        return loading && leaving;
    }
    franchise::GameModeType GetGameModeType() override { return shell::GetGameModeType(); }

    void SetInputContext(InputContext context) override { shell::SetInputContext(context); }
    InputContext GetInputContext() override { return shell::GetInputContext(); }
    void ReinstallInputContext() override { shell::ReinstallInputContext(); }
    InputCallback InputContextCallback(InputContext context) override { return shell::InputContextCallback(context); }
    bool InputBlocked() override { return shell::InputBlocked(); }

    bool PadsStarted() override { return shell::PadsStarted(); }
    int32_t PadDevice(int32_t pad) override { return PadGetProperty(pad, PadProperty::Device).number; }
    int32_t InputDeviceCount() override { return shell::InputDeviceCount(); }
    bool InputDevicePresent(int32_t device) override { return shell::InputDevicePresent(device); }
    uint32_t InputDeviceStatus(int32_t device) override { return shell::InputDeviceStatus(device); }

    void LevelClosed() override { shell::FrontEndLevelClosed(); }
    bool PlayMovie(std::string_view file, int32_t userValue, MovieSkip skip) override
    {
        return shell::PlayMovie(file, userValue, skip);
    }
    int32_t SessionStartKind() override { return shell::SessionStartKind(); }
    void ChosenJobOfferStore(ChosenJobOffer chosen) override { shell::ChosenJobOfferStore(chosen); }
    bool MainMenuChoose(int32_t choice) override { return shell::MainMenuChoose(choice); }
    bool SetDisplayModeByIndex(int32_t index) override { return shell::SetDisplayModeByIndex(index); }
};

// Static storage keeps the address handed out below valid after the binding call returns.
UiShellHooks hooks;

}  // namespace

void BindUiHooks()
{
    // Every call passes the same address, so binding again changes nothing.
    ui::SetShellHooks(&hooks);
}

}  // namespace shell
