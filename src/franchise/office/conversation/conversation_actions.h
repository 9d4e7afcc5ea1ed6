// The actions that a chosen reply runs, and those that run once more when the conversation ends.
#pragma once

#include "franchise/office/conversation/conversation_session.h"

namespace franchise {

/// Runs one action of a reply; an op that means nothing does nothing.
void ExtLogicAction(ConversationSession& session, const ConversationAction& action);
/// Runs the part of an action that belongs to the end of the conversation.
void ConversationEndActionRun(ConversationSession& session, const ConversationAction& action);
/// The user's head skivor's rating of a rating kind: 1 to 5 his personal ratings, 6 to 14 his position ratings; 0
/// for any other kind or without a user skivor.
[[nodiscard]] int32_t UserRatingOfKind(int32_t kind);
/// The screen that a reply leads to, by type and code; any other pair does nothing.
void ConversationGoTo(int32_t type, int32_t code);

}  // namespace franchise
