#include "shell/modules/office_bindings.h"

#include "franchise/office/conversation/conversation_session.h"
#include "shell/flow/group_updates.h"
#include "shell/flow/groups.h"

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

}  // namespace

bool RunOfficeModuleWork(ModuleId id, ModulePhase phase)
{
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
