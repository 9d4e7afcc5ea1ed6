// The actions that a chosen reply runs, and those that run once more when the conversation ends.
#pragma once

#include "franchise/office/conversation/conversation_session.h"

namespace franchise {

/// Runs one action of a reply; an op that means nothing does nothing.
void ConversationActionRun(ConversationSession& session, const ConversationAction& action);
/// Runs the part of an action that belongs to the end of the conversation.
void ConversationEndActionRun(ConversationSession& session, const ConversationAction& action);
/// The screen that a reply leads to, by type and code; any other pair does nothing.
void ConversationGoTo(int32_t type, int32_t code);

}  // namespace franchise
