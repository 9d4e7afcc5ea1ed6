// The conditions of the conversation rules: what each numbered condition tests, and how its value compares with the
// rule's operator and operand. A condition that can't find its data is false.
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_internal.h"
#include "franchise/office/conversation/conversation_roster_rules.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/calendar.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/hooks.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/skivors/staff_model.h"

#include <algorithm>

namespace franchise {
namespace {

// Walks the loaded rules for each active conversation slot and gives the slot a group as a result
// when all rules of that group hold. A condition number is tried as the slot comparison, then
// among the conditions that decide for themselves, then among the yes-or-no ones and last among
// the numeric ones; the last two kinds are compared with the rule's operator and operand. Several
// conditions change state while they are tested: they clear flags, settle goals, store offers or
// set the career mode. Rule order, and the stop at the first failure in a group, therefore decide
// which of these changes happen.
enum class Compare { Own, Flag, Number, Slot };

enum class FlagOperand : int32_t { False = 1, True = 2 };
enum class Op : int32_t { Is = 1, IsNot = 2, Greater = 3, AtLeast = 4, Less = 5, AtMost = 6 };

constexpr size_t kLastWeekSide = 0;
constexpr size_t kThisWeekSide = 1;

// Only Is and IsNot make sense for a flag, and the operand must be 1 or 2; anything else fails the
// rule. A false value with operator 1 and operand 1 holds, and so does a true value with operator
// 2 and operand 1.
bool CompareFlag(bool value, int32_t op, int32_t operand)
{
    const bool expected = operand == static_cast<int32_t>(FlagOperand::True);
    if (operand != static_cast<int32_t>(FlagOperand::True) && operand != static_cast<int32_t>(FlagOperand::False))
        return false;
    if (op == static_cast<int32_t>(Op::Is))
        return value == expected;
    if (op == static_cast<int32_t>(Op::IsNot))
        return value != expected;
    return false;
}

bool CompareNumber(uint32_t value, int32_t op, int32_t operandSigned)
{
    // The comparison is unsigned, so a negative operand turns into a very large number: against
    // -1, Less holds for every value but 4294967295.
    const auto operand = static_cast<uint32_t>(operandSigned);
    switch (static_cast<Op>(op)) {
    case Op::Is:
        return value == operand;
    case Op::IsNot:
        return value != operand;
    case Op::Greater:
        return value > operand;
    case Op::AtLeast:
        return value >= operand;
    case Op::Less:
        return value < operand;
    case Op::AtMost:
        return value <= operand;
    }
    // Reached when the operator is outside 1 to 6.
    return false;
}

/// The slot that a slot code of a rule names, codes 3 to 19.
constexpr std::array<int32_t, 17> kSlotCodes = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 20, 9, 8, 17};
constexpr int32_t kFirstSlotCode = 3;

bool CompareSlot(int32_t slot, int32_t op, int32_t code)
{
    // Code 11 gives index 8 and so slot 10; code 16 gives index 13 and slot 20. The table isn't a
    // plain offset, so both steps are needed.
    const int32_t index = code - kFirstSlotCode;
    // An unknown code is false for IsNot as well, not only for Is.
    if (index < 0 || index >= static_cast<int32_t>(kSlotCodes.size()))
        return false;
    const bool same = kSlotCodes[static_cast<size_t>(index)] == slot;
    if (op == static_cast<int32_t>(Op::Is))
        return same;
    if (op == static_cast<int32_t>(Op::IsNot))
        return !same;
    return false;
}

// ---- calendar terms: slots compare as unsigned 16-bit numbers

uint32_t Now()
{
    return CalNow();
}

uint32_t MilestoneSlot(int32_t milestone)
{
    return CalEventSlot(static_cast<Milestone>(milestone));
}

// Holds from the milestone's own slot up to, but not including, the same slot a week later. The
// sum is made in 32 bits, so a late 16-bit slot doesn't wrap round.
bool WeekAfter(int32_t milestone)
{
    const uint32_t at = MilestoneSlot(milestone);
    return at <= Now() && Now() < at + kSlotsPerWeek;
}

// Includes the moment of the milestone itself and leaves out the slot exactly one week ahead of
// it.
bool ComingWeek(int32_t milestone)
{
    const uint32_t at = MilestoneSlot(milestone);
    return Now() <= at && at < Now() + kSlotsPerWeek;
}

bool WeekBefore(int32_t milestone)
{
    const uint32_t at = MilestoneSlot(milestone);
    // The mirror of ComingWeek at both ends: exactly one week ahead counts, the milestone's own
    // slot doesn't. The first test keeps the unsigned subtraction from wrapping, so a milestone
    // within the first week gives false.
    return at >= kSlotsPerWeek && at - kSlotsPerWeek <= Now() && Now() < at;
}

bool InPeriod(int32_t period)
{
    return CalNowInPeriod(static_cast<Period>(period));
}

// ---- injuries

struct InjuredCounts {
    int32_t offence = 0;
    int32_t defence = 0;
};

constexpr int32_t kLastOffensivePosition = 9;
constexpr int32_t kLastDefensivePosition = 18;

// Collects the injured players first and looks up their positions once the scan is through.
// Positions above 18 go into neither count, and a player without a readable position is left out.
InjuredCounts Injured()
{
    InjuredCounts counts;
    PlayerId player = 0;
    std::vector<PlayerId> players;
    DbScan injured("select PGID into ? from INJY where TGID = ?"_q, &player, FranUserTeamId());
    while (injured.Next())
        players.push_back(player);
    for (const PlayerId p : players) {
        int32_t position = 0;
        if (DbExec("select PPOS into ? from PLAY where PGID = ?"_q, &position, p) != DbResult::Ok)
            continue;
        if (position <= kLastOffensivePosition)
            ++counts.offence;
        else if (position <= kLastDefensivePosition)
            ++counts.defence;
    }
    return counts;
}

// Injuries are ignored in period 19 unless period 18 holds as well.
bool InjuriesCount()
{
    constexpr int32_t kOffseason = 19;
    constexpr int32_t kTrainingCamp = 18;
    return !(InPeriod(kOffseason) && !InPeriod(kTrainingCamp));
}

bool Between(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

// ---- goals

struct GoalSide {
    uint32_t count = 0;
    uint32_t open = 0;
    uint32_t achieved = 0;
    uint32_t progress = 100;
};

GoalSide WeekGoals(size_t side)
{
    WeeklyGoalList list;
    GoalSide result;
    if (WeeklyGoalsLoad(list) != DbResult::Ok)
        return result;
    result.count = WeeklyGoalsCount(list, side);
    result.open = WeeklyGoalsOpenCount(list, side);
    result.achieved = WeeklyGoalsAchievedCount(list, side);
    // An empty side counts as fully done, and no average is asked for where there is nothing to
    // average.
    result.progress = result.count == 0 ? 100 : WeeklyGoalsAverageProgress(list, side);
    return result;
}

// Returns a copy of the first goal of that kind, because the list it is found in lives only as
// long as this call.
std::optional<WeeklyGoal> ThisWeekGoal(int32_t kind)
{
    WeeklyGoalList list;
    if (WeeklyGoalsLoad(list) != DbResult::Ok)
        return std::nullopt;
    for (uint32_t i = 0; i < WeeklyGoalsCount(list, kThisWeekSide); ++i) {
        const WeeklyGoal* goal = WeeklyGoalsEntry(list, i, kThisWeekSide);
        if (goal != nullptr && static_cast<int32_t>(goal->kind) == kind)
            return *goal;
    }
    return std::nullopt;
}

// Settles the goal as part of the test, and is true only if that succeeds. Rules count goals from
// 1 and the goal functions from 0, so operand 1 means goal 0.
bool SettleYearlyGoal(int32_t operand, YearlyGoalStatus wanted)
{
    const int32_t number = operand - 1;
    if (GoalStatus(number) != wanted)
        return false;
    return GoalSettle(number) == DbResult::Ok;
}

int32_t YearlyGoalCount()
{
    return GoalsCount();
}

/// The class of the user team's TMPS: 1 for 0 or 1, 2 for 2, 3 above; none when it can't be read.
std::optional<int32_t> TmpsClass()
{
    int32_t value = 0;
    if (DbExec("select TMPS into ? from TEAM where TGID = ?"_q, &value, FranUserTeamId()) != DbResult::Ok)
        return std::nullopt;
    return value <= 1 ? 1 : value == 2 ? 2 : 3;
}

// Reading uses the flags up: a second test sees false until something sets them again.
bool TakeAny(std::array<bool, 14>& flags)
{
    const bool any = std::ranges::any_of(flags, [](bool f) { return f; });
    flags.fill(false);
    return any;
}

bool Take(bool& flag)
{
    const bool was = flag;
    flag = false;
    return was;
}

int32_t UserYearsLeft()
{
    return FranSkivorYearsLeft(FranUserSkivorId());
}

int32_t OwnerTrust()
{
    return FranOwnerTrust(FranOwnerOfTeam(FranUserTeamId()));
}

constexpr int32_t kOwnerTrustsUser = 65;
constexpr int32_t kOwnerTrustsUserMuch = 80;
constexpr auto kNoticeMilestone = static_cast<CareerMilestone>(12);

// With no yearly goals at all this is true.
bool AllYearlyGoalsMade()
{
    for (int32_t n = 0; n < GoalsCount(); ++n) {
        if (GoalStatus(n) != YearlyGoalStatus::Achieved)
            return false;
    }
    return true;
}

}  // namespace

/// The owner's offer of an extension, kept for the reply that accepts it.
bool PrepareOffer(ConversationSession& s)
{
    int32_t salary = 0;
    if (SkivorRenewalSalary(FranUserTeamId(), FranUserSkivorId(), salary) != DbResult::Ok)
        return false;
    // The length of the contract is drawn anew on each call, so a later successful call replaces
    // the offer with one that may differ.
    s.SetOffer(salary, SkivorHeadContractYearsRandom());
    return true;
}

bool ExtensionDeserved(ConversationSession& s)
{
    const int32_t years = UserYearsLeft();
    // PrepareOffer comes last so that an offer is stored only when everything else holds. Trust
    // must be above 80: with 3 years left and the goals made, 81 qualifies and 80 doesn't.
    return years >= 2 && years <= 3 && AllYearlyGoalsMade() && OwnerTrust() > kOwnerTrustsUserMuch && PrepareOffer(s);
}

/// The rows of the condition table that give a value to compare; the "own" ones are handled by the switch below.
struct ConversationRules {
    // These conditions give the final answer themselves. The rule's operator is not looked at, and
    // the operand serves as a parameter such as a depth slot, a staff role or a goal number.
    static std::optional<bool> Own(ConversationSession& s, int32_t slot, int32_t condition, int32_t operand)
    {
        switch (condition) {
        case 1:
            return true;
        case 2:
            return DepthProposalCondition(s, slot, operand, ProposalList::Healthy);
        case 54:
            return DepthProposalCondition(s, slot, operand, ProposalList::Injured);
        case 8:
            return StaffVacancyCondition(s, operand);
        case 55:
            return SleeperPickCondition(s, slot);
        case 3:
            return TakeAny(s.flags_.departed);
        case 4: {
            // The changed flags are used up even when a departure makes the result false.
            // Condition 3 clears the departed flags, so testing it earlier can turn this one true.
            const bool changed = TakeAny(s.flags_.changed);
            return changed && std::ranges::none_of(s.flags_.departed, [](bool f) { return f; });
        }
        case 50:
        case 51: {
            const std::optional<WeeklyGoal> goal = ThisWeekGoal(operand);
            // A goal that isn't on this week's list makes both conditions false, so 51 means
            // "listed but not achieved".
            return goal && goal->achieved == (condition == 50 ? 1 : 0);
        }
        case 52:
            return SettleYearlyGoal(operand, YearlyGoalStatus::OnCourse);
        case 53:
            return SettleYearlyGoal(operand, YearlyGoalStatus::Failing);
        case 58:
            return operand == YearlyGoalCount();
        case 59:
            // An empty class equals no operand, so an unreadable row gives false.
            return TmpsClass() == operand;
        case 72:
            if (!ThisWeekGoal(operand))
                return false;
            // The goal goes into the first free record. If none is free it isn't kept, and the
            // condition is still true.
            for (GoalRecord& record : s.goals_) {
                if (record.free) {
                    record = {slot, operand, false};
                    break;
                }
            }
            return true;
        default:
            return std::nullopt;
        }
    }

    // The result is a value to compare, not the verdict. Where missing data gives false, a rule
    // that asks for false still holds.
    static std::optional<bool> Flag(ConversationSession& s, int32_t slot, int32_t condition)
    {
        // Run only by the conditions that need it, as it queries the database. While injuries are
        // ignored the counts are zero, which makes conditions 13 to 16, 34 and 36 to 39 false.
        const auto injured = [] { return InjuriesCount() ? Injured() : InjuredCounts{}; };
        if (const std::optional<bool> boxScore = BoxScoreCondition(condition))
            return boxScore;
        switch (condition) {
        case 5:
            return Take(s.flags_.secondEvent);
        case 6:
            return Take(s.flags_.firstEvent);
        case 7: {
            const bool over = FranTeamTcsa(FranUserTeamId()) > FranOwnerSalaryBudget(FranUserTeamId()).plain;
            // The ticker line goes out each time the condition is found true, whatever the rule
            // then makes of the value.
            if (over)
                ConversationHostBound().Ticker(LookupUiText("02SL"));
            return over;
        }
        case 9: {
            const uint32_t at = MilestoneSlot(8);
            // Takes in the slot exactly a week later, which WeekAfter would leave out.
            return at <= Now() && Now() <= at + kSlotsPerWeek;
        }
        case 10:
            return ComingWeek(7);
        case 13:
            // Conditions 13 to 16 split the count into bands without overlap: five injured
            // defenders make only 15 true, and none makes all four false. Conditions 36 to 39 do
            // the same for the offence.
            return injured().defence >= 10;
        case 14:
            return Between(injured().defence, 1, 3);
        case 15:
            return Between(injured().defence, 4, 6);
        case 16:
            return Between(injured().defence, 7, 9);
        case 17:
            return ComingWeek(16);
        case 18:
            return WeekAfter(15);
        case 33:
            return !TaskObjectOf(TaskType::ScoutPlayers).WasStarted();
        case 34: {
            const InjuredCounts counts = injured();
            return counts.offence + counts.defence > 0;
        }
        case 35:
            return false;
        case 36:
            return injured().offence >= 10;
        case 37:
            return Between(injured().offence, 1, 3);
        case 38:
            return Between(injured().offence, 4, 6);
        case 39:
            return Between(injured().offence, 7, 9);
        case 40:
            return ComingWeek(14);
        case 41:
        case 61:
            return WeekAfter(13);
        case 42:
            return ComingWeek(18);
        case 43:
            return ComingWeek(22);
        case 44:
            return ComingWeek(20);
        case 45:
            return WeekAfter(17);
        case 46:
            return ComingWeek(26);
        case 47:
            return WeekAfter(25);
        case 49:
            return Now() < MilestoneSlot(12) + kSlotsPerWeek && CalSeasonIndex() == 0;
        case 56: {
            constexpr int32_t kSecondYear = 2006;
            return CalCalendarYear() == kSecondYear && Now() < MilestoneSlot(13);
        }
        case 57:
            return Now() < MilestoneSlot(13);
        case 60:
            return Now() < static_cast<uint32_t>(kSlotsPerWeek);
        case 62:
            return WeekAfter(43);
        case 63:
            return WeekBefore(44);
        case 73:
            return WeekAfter(21);
        case 74:
            return InPeriod(6);
        case 75:
            return InPeriod(10);
        case 76:
            // Period 18 without the week after milestone 43, so this can't be true together with
            // condition 62. Conditions 88 and 77 are kept apart in the same way around milestone
            // 51.
            return InPeriod(18) && !WeekAfter(43);
        case 77:
            return WeekAfter(51);
        case 78:
            return WeekBefore(5);
        case 79:
            return WeekAfter(29);
        case 80:
            // The state moves from 0 to 1 on the first true result and so blocks further ones
            // while it stays non-zero.
            if (s.flags_.noticeState != 0 ||
                !(MilestoneReachedByUser(kNoticeMilestone) || s.Mode() == CareerMode::Leaving))
                return false;
            s.flags_.noticeState = 1;
            return true;
        case 81:
            // The counterpart of condition 85 for a contract in its last year: trust of 65 or more
            // leads to an offer, less makes 85 true. The offer is prepared only after both tests
            // pass.
            return UserYearsLeft() <= 1 && OwnerTrust() >= kOwnerTrustsUser && PrepareOffer(s);
        case 82:
            return ExtensionDeserved(s);
        case 83:
            return UserYearsLeft() >= 2 && s.Mode() == CareerMode::Dismissed;
        case 84: {
            const bool modeOne = UserYearsLeft() >= 2 && s.Mode() == CareerMode::Dismissed;
            // Covers what conditions 82 and 83 leave over for two or more years. The call can
            // store an offer even though this condition is then false.
            const bool deserved = ExtensionDeserved(s);
            return !modeOne && !deserved && UserYearsLeft() >= 2;
        }
        case 85:
            if (UserYearsLeft() > 1)
                return false;
            // With his contract running out he is looking for work, unless a reply of this talk keeps him.
            s.SetMode(CareerMode::Searching);
            CheckConsistency(Season().RefreshPendingEvents() == DbResult::Ok, "UNEMPLOYMENT NOT MARKED");
            // The mode has already changed by now, so a user with enough trust is marked as
            // searching too, although the result is false.
            return OwnerTrust() < kOwnerTrustsUser;
        case 86: {
            const StaffPost role = SlotRole(slot);
            if (role == StaffPost::None)
                return false;
            const std::optional<SkivorId> skivor = FranSkivorByTeamRole(FranUserTeamId(), role);
            // Only a successful read with 0 years left counts; an empty post or a failed query
            // gives false.
            int32_t years = -1;
            return skivor && DbExec("select CCYL into ? from SKVR where CCID = ?"_q, &years, *skivor) == DbResult::Ok &&
                   years == 0;
        }
        case 87:
            return InPeriod(12);
        case 88:
            return InPeriod(20) && !WeekAfter(51);
        case 89:
            return InPeriod(21);
        case 90:
            return InPeriod(22);
        default:
            return std::nullopt;
        }
    }

    // Covers the conditions whose value is a number; none for any other, which the caller treats
    // as a failed rule.
    static std::optional<uint32_t> Number(ConversationSession& s, int32_t slot, int32_t condition)
    {
        switch (condition) {
        case 12:
            return static_cast<uint32_t>(s.TrustOf(slot));
        case 64:
            return WeekGoals(kThisWeekSide).progress;
        case 65:
            return WeekGoals(kThisWeekSide).count;
        case 66:
            return WeekGoals(kThisWeekSide).open;
        case 67:
            return WeekGoals(kThisWeekSide).achieved;
        case 68:
            return WeekGoals(kLastWeekSide).progress;
        case 69:
            return WeekGoals(kLastWeekSide).count;
        case 70:
            return WeekGoals(kLastWeekSide).open;
        case 71:
            return WeekGoals(kLastWeekSide).achieved;
        default:
            return std::nullopt;
        }
    }
};

bool ConversationSession::ExtLogicCondition(int32_t slot, int32_t condition, int32_t op, int32_t operand)
{
    constexpr int32_t kSlotCondition = 11;
    if (condition == kSlotCondition)
        return CompareSlot(slot, op, operand);
    // The test is whether a value is present, not whether it is true: an own condition that is
    // false ends the search here with false.
    if (const std::optional<bool> own = ConversationRules::Own(*this, slot, condition, operand))
        return *own;
    if (const std::optional<bool> flag = ConversationRules::Flag(*this, slot, condition))
        return CompareFlag(*flag, op, operand);
    if (const std::optional<uint32_t> number = ConversationRules::Number(*this, slot, condition))
        return CompareNumber(*number, op, operand);
    return false;
}

void ConversationSession::EvaluateRules()
{
    if (rules_.empty())
        return;
    // Clears the lists of the previous pass. When there are no rules the function has already
    // returned, and the old lists stay as they are.
    ResetLists();
    // Slot 0 is left out, so it gets no results from here.
    for (int32_t slot = 1; slot < kConversationSlots; ++slot) {
        if (!Slot(slot).active)
            continue;
        constexpr int32_t kServiceStep = 2;
        Sound().ServiceAudio(kServiceStep);
        bool failed = true;
        std::optional<uint16_t> group;
        for (const ConversationRule& rule : rules_) {
            // A change of group number closes the previous group, so the rules of one group must
            // stand together. With groups 5, 5, 7, group 5 is added on reaching 7, and group 7
            // after the loop.
            if (rule.group != group) {
                if (!failed && group)
                    AddResult(slot, *group);
                group = rule.group;
                failed = false;
            } else if (failed) {
                // Once a rule has failed, the rest of its group isn't evaluated, and neither are
                // the side effects of those conditions. Moving a rule within its group can change
                // what is recorded.
                continue;
            }
            if (!ExtLogicCondition(slot, rule.condition, rule.op, rule.operand))
                failed = true;
        }
        // The last group has no following rule to close it, so it is added here.
        if (!failed && group)
            AddResult(slot, *group);
    }
}

}  // namespace franchise
