// The conversation conditions that read the user's roster, staff and last game, and record what they find.
#pragma once

#include "franchise/office/conversation/conversation_session.h"

#include <optional>

namespace franchise {

enum class ProposalList : int32_t { Healthy = 0, Injured = 1 };

/// A weak starter at the depth slot and a better backup: records the pair for the participant.
bool DepthProposalCondition(ConversationSession& session, int32_t slot, int32_t depthSlot, ProposalList list);
/// A draft prospect that the participant's staff member has spotted: records him for the participant.
bool SleeperPickCondition(ConversationSession& session, int32_t slot);
/// A vacant staff role on the user's team: the vacancy is noted, mailed and put on the calendar.
bool StaffVacancyCondition(ConversationSession& session, int32_t role);
/// The conditions on the box score of the user's last game; none for any other condition.
[[nodiscard]] std::optional<bool> BoxScoreCondition(int32_t condition);

}  // namespace franchise
