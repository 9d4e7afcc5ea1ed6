// The meetings: with the staff in the meeting room, and with the owner in the office.
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/office/skivor_awards.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/records/roster/depth_fill.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/tasks/conversation_steps.h"
#include "franchise/season/tasks/meeting_scene.h"
#include "franchise/season/tasks/task_classes.h"

namespace franchise {
namespace {

using enum TaskType;
using StaffPost::DefensiveBacks, StaffPost::DefensiveCoordinator, StaffPost::DefensiveLine, StaffPost::Linebackers,
    StaffPost::OffensiveCoordinator, StaffPost::OffensiveLine, StaffPost::Quarterbacks, StaffPost::Receivers,
    StaffPost::RunningBacks, StaffPost::ScoutingDirector, StaffPost::SpecialTeams, StaffPost::TightEnds;

/// In the order in which they sit down.
constexpr std::array kAllAssistants = {
    OffensiveCoordinator, DefensiveCoordinator, Quarterbacks, RunningBacks,   Receivers,   TightEnds,
    OffensiveLine,        DefensiveLine,        Linebackers,  DefensiveBacks, SpecialTeams};
constexpr std::array kCoordinators = {OffensiveCoordinator, DefensiveCoordinator};
constexpr std::array kUnitLeaders = {DefensiveCoordinator, OffensiveCoordinator, SpecialTeams};
constexpr std::array kScout = {ScoutingDirector};

// What sets one meeting type apart from another. An empty simText means that simulating the
// meeting writes no line.
struct MeetingRule {
    TaskType type;
    std::string_view simText;
    std::span<const StaffPost> staff;  ///< none for a meeting with the owner
    uint32_t objects = kMeetingObjects;
};

// StaffMeetingTask looks its type up here, so a new meeting type needs a row before a task is made
// for it. Rows that leave out the last value get kMeetingObjects.
constexpr MeetingRule kMeetingRules[] = {
    {WeeklyStaffMeeting, "SL40", kAllAssistants, kUsualObjects},
    {OwnerMeeting, "SL42", {}, kUsualObjects},
    {GamePlanMeeting, "SL44", kCoordinators},
    {ScoutingReportMeeting, "SL43", kScout},
    {WeeklySummaryMeeting, "SL40", kAllAssistants},
    {ValidRosterMeeting, "", kUnitLeaders},
};

// One class serves the six types of kMeetingRules. The row decides who attends, which objects are
// in use and what the simulation writes; the remaining differences are tests on Type().
class StaffMeetingTask final : public SceneTask {
public:
    // The found row is used without a test for a miss, so the type must be in the table. The
    // reference stays good because the table is static.
    explicit StaffMeetingTask(const TaskDef& def)
        : SceneTask(def), rule_(*std::ranges::find(kMeetingRules, def.type, &MeetingRule::type))
    {}

    int32_t GetSceneId() const override { return WithOwner() ? kEnteringScene : kSeatedScene; }

    std::optional<int32_t> ComputerTodoNode() const override
    {
        // Must name the node that OnBegin fills for this type: OfficeTask keeps that node's count
        // on resuming and clears the node on ending.
        return Type() == GamePlanMeeting ? std::optional(kGamePlanNode) : std::nullopt;
    }

    CharacterSetup GetCharacterSetup() const override
    {
        // Bit 0 is already set in a new CharacterSetup. The staff are added by the number of their
        // post, whether or not the post is filled; SeatCast checks that later.
        CharacterSetup setup;
        setup.people[CharacterSetup::kOwner] = WithOwner();
        for (const StaffPost post : rule_.staff)
            setup.people.set(static_cast<size_t>(post));
        return setup;
    }

private:
    static constexpr int32_t kDoorSlot = 8;
    static constexpr int32_t kGamePlanNode = 13;
    static constexpr int32_t kReportNode = 1;
    static constexpr int32_t kReportPoseFrames = 19;

    [[nodiscard]] bool WithOwner() const { return rule_.staff.empty(); }

    // Shared by OnBegin and OnSimulate. For the owner's meeting it enters a goal state, which
    // OnFinish has to leave again.
    DbResult Open()
    {
        Conversation().Open(Definition().conversationSet);
        Conversation().SetCaller(ConversationHooks::CallerKind::Skivor, FranUserSkivorId());
        if (WithOwner())
            return GoalStateEnter(GoalState::AllTexts);
        if (Type() != WeeklySummaryMeeting)
            return DbResult::Ok;

        // The week's summary sets the user's depth chart for the week's game, filling the places left empty.
        const TeamId team = FranUserTeamId();
        const int32_t week = CalSeasonWeekOrClock().number;
        // The team may stand in either of the two team columns. A week without a game yields
        // kNoGameNumber, and the depth chart is then left alone.
        const int32_t game = DbValueOr(
            kNoGameNumber, "select SGNM from SCHD where SEWN = ? and (GHTG = ? or GATG = ?)"_q, week, team, team);
        return game == kNoGameNumber ? DbResult::Ok : DepthChartAutoFill(team, kFranchiseDepth, DepthOrder::TeamView);
    }

    void SeatCast()
    {
        if (WithOwner())
            PlaceCastMember(kOwnerCast, GetSceneId());
        for (const StaffPost post : rule_.staff) {
            // A post that nobody on the user's team holds is passed over, so its seat stays empty.
            if (DbExists("select * from SKVR where TGID = ? and COPS = ?"_q, FranUserTeamId(), post))
                PlaceCastMember(StaffCast(post), GetSceneId());
        }
        // Comes after the seating, so that topics are prepared with the cast in place.
        RefreshMeetingPrompts(Topics::Prepare);
    }

    DbResult OnBegin(const TaskRow&) override
    {
        DB_TRY(Open());
        // Clears the scene record, so it has to come before the seats, the object mask and the
        // cast are set.
        SetupMeetingScene();
        LinkSeat(SeatLink::Computer, 0);
        LinkSeat(SeatLink::Door, kDoorSlot);
        SetInteractionMask(rule_.objects);
        SeatCast();

        // Queued after SeatCast, whose talk prompt has by then taken its count.
        if (WithOwner())
            Conversation().QueueClosingTopic(ConversationHooks::kOwnerParticipant);
        if (Type() == GamePlanMeeting)
            Office().TodoAdd(TodoTree::Computer, kGamePlanNode, 1);
        // The in-tray is linked for this meeting alone, together with the one item that waits in
        // it.
        if (Type() == ScoutingReportMeeting) {
            LinkSeat(SeatLink::InTray, 1);
            Office().TodoAdd(TodoTree::InTray, kReportNode, 1);
        }
        Office().ListenToObjects();
        if (Type() != ValidRosterMeeting)
            Screens().ShowTaskScreen(Type());
        return DbResult::Ok;
    }

    DbResult OnSimulate(const TaskRow& row) override
    {
        if (!rule_.simText.empty())
            SimTaskLineWithBody(row, LookupUiText(rule_.simText));
        // Opens and seats the meeting as OnBegin does, but links no objects and shows no task
        // screen. The talks are then played out at once, and OnFinish leaves the goal state that
        // Open entered.
        DB_TRY(Open());
        SeatCast();
        ConversationPlayOutAll();
        return OnFinish();
    }

    DbResult OnTick() override
    {
        // True once for each request to leave, so the speaker is dismissed a single time.
        if (LeaveWhenPoseHeld(kReportPoseFrames)) {
            Meeting().DismissSpeaker();
            Meeting().ShowView(0);
        }
        return DbResult::Ok;
    }

    DbResult OnResume() override
    {
        DB_TRY(SceneTask::OnResume());
        // OnFinish left the goal state when the meeting was put aside, so it is entered again
        // here.
        return WithOwner() ? GoalStateEnter(GoalState::AllTexts) : DbResult::Ok;
    }

    DbResult OnFinish() override { return WithOwner() ? GoalStateLeave() : DbResult::Ok; }
    DbResult OnEnd(const TaskRow&) override { return OnFinish(); }

    const MeetingRule& rule_;
};

/// The owner comes to the office: at the start and the end of the year, and to name the skivor of the year.
class OwnerTask final : public OfficeMeetingTask {
public:
    using OfficeMeetingTask::OfficeMeetingTask;

    int32_t GetSceneId() const override { return kEnteringScene; }
    // Bit 0 and bit 14, which makes 1 + 16384 = 16385: the figure set by default, and the owner.
    CharacterSetup GetCharacterSetup() const override { return {.people = 1 | 1 << CharacterSetup::kOwner}; }

private:
    static constexpr int32_t kDeskView = 2;
    static constexpr int32_t kPartingPoseFrames = 32;

    DbResult OnBegin(const TaskRow& row) override
    {
        // The base opens the conversation and a fresh scene. Placing the owner before it would
        // lose him from the record.
        DB_TRY(OfficeMeetingTask::OnBegin(row));
        DB_TRY(GoalStateEnter(GoalState::AllTexts));
        PlaceCastMember(kOwnerCast, GetSceneId());
        Conversation().SetParticipant(ConversationHooks::kOwnerParticipant, kOwnerCast);
        Meeting().ShowView(kDeskView);
        RefreshMeetingPrompts(Topics::Prepare);
        // Linking the office seats cleared this subject once already, but topics have been
        // prepared since, so it is cleared again.
        if (Type() == EndOfYearMeeting)
            Conversation().ClearSubject(ConversationHooks::kPhoneParticipant);
        Office().ListenToObjects();
        return DbResult::Ok;
    }

    DbResult OnTick() override
    {
        // The year's end moves the season on by itself once the parting pose is held; the other
        // types do nothing on a tick.
        if (Type() == EndOfYearMeeting && LeaveWhenPoseHeld(kPartingPoseFrames))
            Season().BeginTask();
        return DbResult::Ok;
    }

    DbResult OnFinish() override
    {
        DB_TRY(OfficeMeetingTask::OnFinish());
        return GoalStateLeave();
    }

    DbResult OnResume() override
    {
        DB_TRY(OfficeMeetingTask::OnResume());
        return GoalStateEnter(GoalState::AllTexts);
    }

    DbResult OnEnd(const TaskRow& row) override
    {
        DB_TRY(OfficeMeetingTask::OnEnd(row));
        // The goal state is left before the award is given, as in OnSimulate. For the start and
        // the end of the year GiveAward does nothing.
        DB_TRY(GoalStateLeave());
        return GiveAward(row);
    }

    DbResult OnSimulate(const TaskRow& row) override
    {
        Conversation().Open(Definition().conversationSet);
        Conversation().ClearSubject(ConversationHooks::kOwnerParticipant);
        DB_TRY(GoalStateEnter(GoalState::AllTexts));
        // Called for its preparing of topics as much as for the prompts: ConversationPlayOutAll
        // comes after it and plays what is pending.
        RefreshMeetingPrompts(Topics::Prepare);
        ConversationPlayOutAll();
        DB_TRY(GoalStateLeave());

        if (Type() == StartOfYearMeeting)
            return WriteYearPlan(row);
        // The start of the year has returned above with its own lines, and the end of the year
        // writes none here. Of the two visits, the owner's takes SL76 and the staff's SL77.
        if (Type() != EndOfYearMeeting)
            SimTaskLineWithBody(row, LookupUiText(Type() == OwnerVisit ? "SL76" : "SL77"));
        return GiveAward(row);
    }

    DbResult GiveAward(const TaskRow& row) const
    {
        if (Type() != OwnerVisit && Type() != StaffVisit)
            return DbResult::Ok;
        // On the owner's visit the winner is the user himself. On the staff's visit the calendar
        // row carries the winner's id in its data.
        const SkivorId winner = Type() == OwnerVisit ? FranUserSkivorId() : static_cast<SkivorId>(row.data);
        DB_TRY(AwardGive(winner, SkivorAward::SkivorOfTheYear));
        DB_TRY(MailInbox::Send(MailType::SkivorOfTheYear, CalNowPlusWeek(), winner, FranSkivorTeam(winner)));
        // The milestone belongs to the user's own award, so a win by another skivor leaves it
        // alone.
        return Type() == OwnerVisit ? MilestoneMarkTen() : DbResult::Ok;
    }

    static DbResult WriteYearPlan(const TaskRow& row)
    {
        int32_t staffBudget = 0;
        DB_TRY(SalaryToMoney(FranOwnerSalaryBudget(FranUserTeamId()).plain, staffBudget));
        SimTaskNameLine(row);
        // The three texts are written in this order, not by number. All are given the same set of
        // values to fill in.
        for (const std::string_view textId : {"OM12", "OM13", "OM11"})
            SimBodyLine(FillText(textId, {{"GOALCOUNT", std::to_string(GoalsCount())},
                                          {"STAFFBUDGET", MoneyText(staffBudget)},
                                          {"SALARYCAPBUDGET", MoneyText(SalaryCapMoney())}}));
        return DbResult::Ok;
    }
};

}  // namespace

// The task keeps a reference to def, so the definition must outlive it.
TaskPtr MakeStaffMeetingTask(const TaskDef& def)
{
    return std::make_unique<StaffMeetingTask>(def);
}

TaskPtr MakeOwnerTask(const TaskDef& def)
{
    return std::make_unique<OwnerTask>(def);
}

}  // namespace franchise
