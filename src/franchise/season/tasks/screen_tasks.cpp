// The tasks that only point the user to a screen or to an object of his office.
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/market/signing_sweeps.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/tasks/meeting_scene.h"
#include "franchise/season/tasks/task_classes.h"

namespace franchise {
namespace {

using enum TaskType;

enum class RosterCheck { Never, AtEnd, AlsoSimulated };

struct ScreenRule {
    TaskType type;
    std::string_view simText;  ///< the id of the line that a simulated run writes
    RosterCheck check = RosterCheck::Never;
    int32_t todoNode = 0;  ///< in the computer's tree
    int32_t todoItems = 0;
    uint32_t objects = kUsualObjects;
};

constexpr uint32_t kDesignerObjects = (kUsualObjects & ~0x30000u) | 0x41000u;
constexpr uint32_t kPlaybookObjects = (kUsualObjects & ~0x40000u) | 0x31000u;
constexpr uint32_t kUnemployedObjects = 0xE201;

constexpr ScreenRule kScreenRules[] = {
    {FreeTime, "SL50", RosterCheck::AlsoSimulated},
    {OpenTime, "", RosterCheck::AtEnd, 0, 0, kMeetingObjects},
    {PlayDesigner, "SL52", RosterCheck::Never, 18, 3, kDesignerObjects},
    {SetSchedule, "SL54", RosterCheck::Never, 15, 1},
    {DayOff, ""},
    {ResignPlayers, "SL61", RosterCheck::AlsoSimulated, 21, 1},
    {SignPlayers, "SL62", RosterCheck::AlsoSimulated, 22, 1},
    {PlayerProgression, "SL51", RosterCheck::Never, 10, 1},
    {ReviewRoster, "SL56", RosterCheck::AtEnd, 16, 1},
    {ReviewPlaybook, "SL54", RosterCheck::Never, 0, 0, kPlaybookObjects},
    {ManageStaff, "", RosterCheck::Never, 8, 1},
    {SignDraftPicks, "", RosterCheck::Never, 23, 1},
    {TradePlayers, "SL78", RosterCheck::AlsoSimulated},
    {PreGameReview, "", RosterCheck::Never, 0, 0, kMeetingObjects},
};

class ScreenTask final : public OfficeMeetingTask {
public:
    explicit ScreenTask(const TaskDef& def)
        : OfficeMeetingTask(def), rule_(*std::ranges::find(kScreenRules, def.type, &ScreenRule::type))
    {}

    std::optional<int32_t> ComputerTodoNode() const override
    {
        return rule_.todoItems > 0 ? std::optional(rule_.todoNode) : std::nullopt;
    }

private:
    DbResult OnBegin(const TaskRow& row) override
    {
        DB_TRY(OfficeMeetingTask::OnBegin(row));
        SetInteractionMask(rule_.objects);
        if (rule_.todoItems > 0)
            Office().TodoAdd(TodoTree::Computer, rule_.todoNode, rule_.todoItems);
        Office().ListenToObjects();
        Season().SetTradeOpen(Type() == TradePlayers);

        if (Type() == ReviewRoster)
            Office().ShowPrompt(TodoTree::Computer);
        else if (Type() == SignDraftPicks)
            Screens().Request(ScreenId::SignDraftPicks, ScreenLevel::Main);
        // The staff's task says the first time what counts toward its goal and where: its work is spread over the
        // computer's staff list and the phone, and nothing else on screen names it.
        else if (Type() == PreGameReview || Type() == ManageStaff)
            Screens().ShowTaskScreen(Type());
        return DbResult::Ok;
    }

    DbResult OnEnd(const TaskRow& row) override
    {
        DB_TRY(OfficeMeetingTask::OnEnd(row));
        Season().SetTradeOpen(false);
        return rule_.check == RosterCheck::Never ? DbResult::Ok : UserRosterAutoFix(RosterFix::CheckOnly);
    }

    DbResult OnSimulate(const TaskRow& row) override
    {
        if (rule_.check == RosterCheck::AlsoSimulated)
            DB_TRY(UserRosterAutoFix(RosterFix::CheckOnly));
        if (!rule_.simText.empty())
            SimTaskLineWithBody(row, LookupUiText(rule_.simText));
        return DbResult::Ok;
    }

    const ScreenRule& rule_;
};

/// Reading other teams' offers: at the end of each year, and on the days after being fired.
class OffersTask final : public OfficeMeetingTask {
public:
    using OfficeMeetingTask::OfficeMeetingTask;

private:
    static constexpr int32_t kLettersNode = 1;
    /// A career that ends this high in the all-time ranking earns a place among the legends.
    static constexpr int32_t kLegendRank = 25;

    DbResult OnBegin(const TaskRow& row) override
    {
        DB_TRY(OfficeMeetingTask::OnBegin(row));
        const int32_t offers = Office().SetUpOffers(OffersArrival::Begin);
        if (Type() == ReadOffers)
            DB_TRY(MailInbox::Send(MailType::JobOffers, CalNowPlusWeek()));
        else
            SetInteractionMask(kUnemployedObjects);
        // The letters close the year (or a career's stretch without a team): the items that the screen tasks left on
        // the computer, and anything still waiting at the phone or in the talk, belong to the year that is over. Left
        // standing, they would keep every free task of the next year (its owner's first meeting among them) from
        // ever counting as done.
        Office().TodoClearAll();
        Office().TodoAdd(TodoTree::InTray, kLettersNode, offers);
        LinkSeat(SeatLink::InTray, 1);
        Office().SetHudTaskDetails("READ OFFER LETTERS");
        Office().ShowPrompt(TodoTree::InTray);
        Office().ListenToObjects();
        return DbResult::Ok;
    }

    DbResult OnResume() override
    {
        DB_TRY(OfficeMeetingTask::OnResume());
        // A career loaded on such a day finds the letters that it was saved with; the in-tray's count came back
        // with the task.
        (void)Office().SetUpOffers(OffersArrival::Resume);  // the in-tray's count came back already
        return DbResult::Ok;
    }

    DbResult OnEnd(const TaskRow& row) override
    {
        DB_TRY(OfficeMeetingTask::OnEnd(row));
        if (Type() == ReadOffers)
            DB_TRY(UserRosterAutoFix(RosterFix::CheckOnly));

        const CareerMode mode = Session().GetMode();
        if (mode == CareerMode::OfferTaken)
            return MilestoneTwenty();
        const bool careerEnds =
            Type() == Unemployed && mode == CareerMode::Searching && Season().NextTaskRow().type == GameOver;
        if (careerEnds && FranSkivorRankPosition(FranUserSkivorId()) <= kLegendRank)
            MilestoneMarkFive();
        return DbResult::Ok;
    }
};

class ClothingTask final : public SceneTask {
public:
    using SceneTask::SceneTask;

    CharacterSetup GetCharacterSetup() const override { return {.userIsDressing = true}; }

private:
    DbResult OnBegin(const TaskRow&) override
    {
        Office().BeginDressing();
        Screens().Request(ScreenId::Clothing, ScreenLevel::Main, 1);
        Screens().ShowTaskScreen(Type());
        return DbResult::Ok;
    }

    DbResult OnEnd(const TaskRow&) override
    {
        Screens().Close(ScreenLevel::Main);
        Office().EndDressing();
        return DbResult::Ok;
    }
};

class YearReviewTask final : public SceneTask {
public:
    using SceneTask::SceneTask;

private:
    DbResult OnBegin(const TaskRow&) override
    {
        LinkOfficeSeats();
        return DbResult::Ok;
    }
};

class GameOverTask final : public OfficeTask {
public:
    using OfficeTask::OfficeTask;

private:
    DbResult OnBegin(const TaskRow&) override
    {
        Screens().ShowTaskScreen(Type());
        return DbResult::Ok;
    }
};

}  // namespace

TaskPtr MakeScreenTask(const TaskDef& def)
{
    return std::make_unique<ScreenTask>(def);
}

TaskPtr MakeOffersTask(const TaskDef& def)
{
    return std::make_unique<OffersTask>(def);
}

TaskPtr MakeClothingTask(const TaskDef& def)
{
    return std::make_unique<ClothingTask>(def);
}

TaskPtr MakeYearReviewTask(const TaskDef& def)
{
    return std::make_unique<YearReviewTask>(def);
}

TaskPtr MakeGameOverTask(const TaskDef& def)
{
    return std::make_unique<GameOverTask>(def);
}

}  // namespace franchise
