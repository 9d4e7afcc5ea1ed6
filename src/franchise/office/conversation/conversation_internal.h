// What the conversation's sources share among themselves: who stands behind a participant slot, trust, and the
// screen numbers that the session asks for.
#pragma once

#include "franchise/data/ids.h"
#include "franchise/data/rows/conversation_rows.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/staff/skivors/staff_posts.h"

#include <optional>
#include <string>
#include <string_view>

namespace franchise {

inline constexpr int32_t kHighestTrust = 99;
inline constexpr int32_t kCallScreen = 62;
inline constexpr int32_t kCallWaitScreen = 69;
inline constexpr int32_t kNoRoleSlot = -1;

/// The person of a trust: a row of one of the three tables that keep TRUS.
struct PersonRef {
    enum class Table { Skivor, Owner, Agent };
    Table table = Table::Skivor;
    int32_t id = 0;
};

/// The staff role that a participant slot stands for, or StaffPost::None.
[[nodiscard]] StaffPost SlotRole(int32_t slot);
[[nodiscard]] std::optional<PersonRef> PersonBehind(const ConversationSession& session, int32_t slot);
[[nodiscard]] std::optional<int32_t> ReadTrust(const PersonRef& person);
void WriteTrust(const PersonRef& person, int32_t trust);

/// The skivor that the user talks to, when the caller is one.
[[nodiscard]] std::optional<SkivorId> TalkedToSkivor(const ConversationSession& session);

/// The third value of this week's goal of that id, where the topics about it find their position.
[[nodiscard]] std::optional<int32_t> WeekGoalPosition(int32_t goalId);

/// No call starts over a popup, a pause or a screen in a transition.
[[nodiscard]] bool CallsMayStart();
void AnnounceMeeting(int32_t meeting);

/// Money in hundredths of a million: "$2.05M".
[[nodiscard]] std::string MoneyMillions(int32_t hundredths);
/// A staff budget in units of 10,000 dollars: "$750K" below a million.
[[nodiscard]] std::string StaffBudgetText(int32_t units);

/// A ticker text with its "<SKIVORNAME>" and "<SKIVORPOSITION>" filled for one skivor.
[[nodiscard]] std::string SkivorTickerText(std::string_view text, std::string_view name, std::string_view position);

[[nodiscard]] std::string UpperCut(std::string_view text, size_t size);
[[nodiscard]] ConversationKind KindOf(SessionType type);

}  // namespace franchise
