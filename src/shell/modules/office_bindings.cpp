#include "shell/modules/office_bindings.h"

#include "franchise/office/conversation/conversation_session.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/group_updates.h"
#include "shell/flow/groups.h"
#include "ui/pause_profiles.h"
#include "ui/pause_state.h"

namespace shell {
namespace {

/// The office and the front end talk in meetings; a match in calls (practice and owner matches) or in talks.
franchise::SessionType ConversationTypeNow()
{
    if (IsMainFERunning() || IsOffFieldRunning())
        return franchise::SessionType::Office;
    if (!IsInGameRunning())
        return franchise::SessionType::Bare;
    const GameModeType mode = GetGameModeType();
    return mode == GameModeType::Practice || mode == GameModeType::OwnerMatch ? franchise::SessionType::MatchCall
                                                                              : franchise::SessionType::MatchTalk;
}

/// The office's session begins: its pause starts afresh on the office's profile, and may be asked for at once (the
/// screens that must not be interrupted take locks of their own); the shell now knows that an office runs, which is
/// what lets the user leave it for the main menu.
void StartOfficeSession()
{
    (void)ui::PauseInitReady();
    ui::PauseInstallOfficeProfile();
    (void)ui::PauseLockRelease();
    SetOfficeRunning(true);
}

/// The office's session ends: a pause still shown goes with it.
void StopOfficeSession()
{
    (void)ui::PauseInitOff();
    SetOfficeRunning(false);
}

}  // namespace

bool RunOfficeModuleWork(ModuleId id, ModulePhase phase)
{
    if (id == ModuleId::OffField) {
        if (phase == ModulePhase::Start)
            StartOfficeSession();
        else
            StopOfficeSession();
        return true;
    }
    if (id != ModuleId::Conversation)
        return false;
    franchise::ConversationSession& session = franchise::TheConversation();
    if (phase == ModulePhase::Start)
        (void)session.StartSession(ConversationTypeNow());
    else
        (void)session.StopSession();
    return true;
}

}  // namespace shell
