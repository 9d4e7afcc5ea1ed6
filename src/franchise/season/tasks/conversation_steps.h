// The steps by which tasks and screens drive the office conversation.
#pragma once

#include "franchise/season/hooks.h"

namespace franchise {

using ReplyMode = ConversationHooks::ReplyMode;

inline constexpr int32_t kNothingToSayTopic = 878;

/// Does nothing while a topic plays.
void ConversationStartTopic(int32_t topic, ReplyMode mode);
/// Starts the next topic that the participant has; false when he has none.
bool ConversationStartPending(int32_t participant);
/// Starts one of the opening topics that suit the user's last choice.
void ConversationStartRandomTopic();

/// Plays a reply of the running topic, from its first group (answer 0) or the n-th further one that has replies, and
/// goes on to its follow-up or ends the topic.
void ConversationAnswerStep(size_t reply, int32_t answer);
/// After the screen that came between a reply and its follow-up.
void ConversationResumeDeferredTopic();

/// Plays the topic in hand and every pending topic to its end without the user, always with the first reply that
/// can be given.
void ConversationPlayOutAll();

}  // namespace franchise
