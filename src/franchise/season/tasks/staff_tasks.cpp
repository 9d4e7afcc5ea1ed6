// The office tasks with logic of their own beyond a screen: the first year's orientation, scouting, an agent calling
// back about an offer, office hours with a position skivor, and the interview of a candidate for the staff.
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/personnel/contracts/contract_write.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/conversation_steps.h"
#include "franchise/season/tasks/interview_answers.h"
#include "franchise/season/tasks/meeting_scene.h"
#include "franchise/season/tasks/orientation_help.h"
#include "franchise/season/tasks/practice.h"
#include "franchise/season/tasks/task_classes.h"
#include "franchise/staff/carousel/staff_pool.h"
#include "franchise/staff/skivors/staff_model.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace franchise {
namespace {

using enum TaskType;
using Start = ConversationHooks::Start;
using CallerKind = ConversationHooks::CallerKind;

/// Players not yet taken in the draft, and players without a team.
constexpr TeamId kDraftPoolTeam = 1015;
constexpr TeamId kFreeAgentTeam = 1009;
/// A roster of more players than this takes nobody else.
constexpr int32_t kMostPlayers = 54;

int32_t RosterSize(TeamId team)
{
    int32_t players = 0;
    // A roster that can't be counted is taken as empty, which only asks the user to fill it.
    (void)DbExec("select count(*) into ? from PLAY where TGID = ?"_q, &players, team);
    return players;
}

/// The member of the user's staff in that post, or none when it is vacant. A holder that can't be read is a
/// failure: taken as a vacancy, it would scout without the director or leave office hours empty.
DbResult StaffMember(StaffPost post, SkivorId& holder)
{
    return StaffPostHolder(FranUserTeamId(), post, holder);
}

// The orientation: a walk through the office in fourteen steps, each with its own topic.

struct OrientationStep {
    int32_t step;
    int32_t topic;
};

constexpr std::array kOrientationTopics = {
    OrientationStep{1, 611},
    OrientationStep{4, 962},
    OrientationStep{7, 965},
    OrientationStep{10, 968},
};

/// Once the guide has named the next object and the user has answered, the office turns to it: Enter then uses what
/// the guide spoke of, and the bar names it.
struct OrientationFocus {
    int32_t step;
    TodoTree object;
};
constexpr std::array kOrientationFocus = {
    OrientationFocus{2, TodoTree::Computer},
    OrientationFocus{5, TodoTree::Phone},
    OrientationFocus{8, TodoTree::InTray},
    OrientationFocus{11, TodoTree::Computer},
};

/// The topic when the user turns to somebody in the room, by step.
constexpr std::array kOrientationAnswers = {
    OrientationStep{3, 961},  OrientationStep{6, 963},  OrientationStep{9, 967},
    OrientationStep{12, 976}, OrientationStep{13, 976},
};

/// On these steps a screen that is shown brings up help and the next step; on the others a target screen does.
struct ScreenStep {
    int32_t step;
    OrientationScreen screen;  ///< Other: any screen but the office's own
    size_t helpSet;            ///< 4: none
};

constexpr size_t kNoHelp = 4;
constexpr std::array kOrientationScreenSteps = {
    ScreenStep{2, OrientationScreen::Other, 0},
    ScreenStep{3, OrientationScreen::FirstTarget, kNoHelp},
    ScreenStep{5, OrientationScreen::Other, 1},
    ScreenStep{8, OrientationScreen::Other, 2},
    ScreenStep{9, OrientationScreen::SecondTarget, kNoHelp},
    ScreenStep{11, OrientationScreen::Other, 3},
    ScreenStep{12, OrientationScreen::ThirdTarget, kNoHelp},
};

constexpr int32_t kOrientationLastStep = 13;
constexpr int32_t kOrientationUnstarted = 16;

/// How many of the walk's stages are left, as the HUD counts them.
constexpr int32_t StagesLeftAt(int32_t step)
{
    return step == 1 ? 4 : step >= 2 && step <= 4 ? 3 : step >= 5 && step <= 7 ? 2 : step >= 8 && step <= 10 ? 1 : 0;
}

/// The count as the bar's "NOW:" says it: a bare number would not tell the user what it counts. With none left the
/// bar names what is in focus instead.
std::string StagesLeftText(int32_t stages)
{
    if (stages <= 0)
        return {};
    return stages == 1 ? "1 STOP LEFT ON THE TOUR" : std::to_string(stages) + " STOPS LEFT ON THE TOUR";
}

class OrientationTask final : public OfficeMeetingTask {
public:
    using OfficeMeetingTask::OfficeMeetingTask;

    int32_t GetSceneId() const override { return kEnteringScene; }

    CharacterSetup GetCharacterSetup() const override
    {
        CharacterSetup setup;
        setup.people.set(CharacterSetup::kOwner);
        return setup;
    }

    void Save(StateWriter& out) const override
    {
        OfficeMeetingTask::Save(out);
        out.Put(step_);
    }

    void Load(StateReader& in) override
    {
        OfficeMeetingTask::Load(in);
        int32_t step = 0;
        in.Get(step);
        SetStep(step);
    }

    /// The walk's stages still ahead of the user; the welcome that waits for the screens counts as the first.
    int32_t StagesLeft() const override { return IsRunning() ? StagesLeftAt(step_ == 0 ? 1 : step_) : 0; }

    void OnObjectResult(const Interaction& interaction) override
    {
        if (!Conversation().IsBusy()) {
            int32_t topic = kNothingToSayTopic;
            for (const OrientationStep& answer : kOrientationAnswers) {
                if (answer.step == step_)
                    topic = answer.topic;
            }
            Conversation().StartTopic(Start::Topic, topic, ReplyMode::Default);
        }
        OfficeMeetingTask::OnObjectResult(interaction);
        Office().SetHudTaskDetails(StagesLeftText(StagesLeftAt(step_) - 1));
    }

protected:
    DbResult OnBegin(const TaskRow& row) override
    {
        DB_TRY(OfficeMeetingTask::OnBegin(row));
        PlaceCastMember(kOwnerCast, kEnteringScene);
        SetInteractionMask(kUsualObjects);
        Conversation().SetCaller(CallerKind::Owner, FranUserTeamId());
        SetStep(step_ == kOrientationUnstarted ? 0 : step_);
        Office().ListenToObjects();
        return DbResult::Ok;
    }

    DbResult OnTick() override
    {
        if (step_ == 0) {
            // The guide's welcome waits for the office's screens to settle: a talk begun under another screen
            // would come up without its words.
            if (Screens().LevelsIdle())
                SetStep(1);
            return DbResult::Ok;
        }
        for (const ScreenStep& rule : kOrientationScreenSteps) {
            if (rule.step != step_ || !Screens().LevelShown(ScreenLevel::Main))
                continue;
            const OrientationScreen shown = Screens().MainScreen();
            const bool matches =
                rule.screen == OrientationScreen::Other ? shown != OrientationScreen::Office : shown == rule.screen;
            if (!matches)
                continue;
            if (rule.helpSet != kNoHelp)
                Screens().ShowHelp(kOrientationHelp[rule.helpSet]);
            SetStep(step_ + 1);
            break;
        }
        return DbResult::Ok;
    }

    DbResult OnEnd(const TaskRow& row) override
    {
        DB_TRY(OfficeMeetingTask::OnEnd(row));
        step_ = kOrientationLastStep;
        return DbResult::Ok;
    }

    /// The guide's replies move the tour on to the step that waits for the user.
    void MoveToStage(int32_t stage) override { SetStep(stage); }

private:
    /// Every change of step comes here: the step's topic starts and the HUD counts what is left.
    void SetStep(int32_t step)
    {
        step_ = step;
        for (const OrientationStep& topic : kOrientationTopics) {
            if (topic.step == step)
                ConversationStartTopic(topic.topic, ReplyMode::Default);
        }
        // A run ahead plays the guide's talk out without the user: nobody is there to be turned to anything.
        for (const OrientationFocus& focus : kOrientationFocus) {
            if (focus.step == step && !Season().IsSimming())
                Office().FocusObject(focus.object);
        }
        Office().SetHudTaskDetails(step == 0 ? std::string() : StagesLeftText(StagesLeftAt(step)));
    }

    int32_t step_ = kOrientationUnstarted;
};

// Scouting: the scouting director looks at as many players as the time allows.

/// The first player looked at is found with this chance in a hundred, each further one with two more.
constexpr int32_t kFirstScoutChance = 6;
constexpr int32_t kScoutChanceStep = 2;
constexpr int32_t kCertain = 100;

/// The players whom the user asks the scout to look at first, outside the weeks of the draft's scouting list.
constexpr size_t kMostPicked = 16;

/// The combine's list is no task of its own; the weights of this type tell how many prospects the user lists for it
/// in the week before the combine, by his work ethic.
constexpr TaskType kCombineListWeights = static_cast<TaskType>(13);

class ScoutPlayersTask final : public OfficeMeetingTask {
public:
    using OfficeMeetingTask::OfficeMeetingTask;

    int32_t GetSceneId() const override { return kEnteringScene; }

    /// While the draft's scouting list is kept the player goes on it (PTBS); otherwise on this task's own list, whose
    /// players the scout looks at before any other. A full list, or a player already on it, takes no more.
    DbResult PickPlayer(PlayerId player, bool& taken) override
    {
        taken = false;
        if (CalNowInPeriod(Period::Tenders)) {
            if (DbExists("select * from PTBS where PGID = ?"_q, player))
                return DbResult::Ok;
            DB_TRY(DbExec("insert into PTBS set PGID = ?, PTSC = 0"_q, player));
            taken = true;
            return DbResult::Ok;
        }
        const auto listed = picked_.begin() + pickedCount_;
        if (pickedCount_ >= static_cast<int32_t>(kMostPicked) || std::find(picked_.begin(), listed, player) != listed)
            return DbResult::Ok;
        picked_[static_cast<size_t>(pickedCount_++)] = player;
        taken = true;
        return DbResult::Ok;
    }

    /// While the draft's scouting list is kept, each prospect on it is a step of the task, so one taken off gives
    /// his step back.
    DbResult RefreshScoutingList() override
    {
        if (!CalNowInPeriod(Period::Tenders))
            return DbResult::Ok;
        return CountListed();
    }

    void Save(StateWriter& out) const override
    {
        OfficeMeetingTask::Save(out);
        out.Put(pickedCount_);
        for (const PlayerId player : picked_)
            out.Put(player);
    }

    void Load(StateReader& in) override
    {
        OfficeMeetingTask::Load(in);
        in.Get(pickedCount_);
        for (PlayerId& player : picked_)
            in.Get(player);
        pickedCount_ = std::clamp(pickedCount_, 0, static_cast<int32_t>(kMostPicked));
    }

    CharacterSetup GetCharacterSetup() const override
    {
        CharacterSetup setup;
        setup.people.set(static_cast<size_t>(StaffPost::ScoutingDirector));
        return setup;
    }

    std::optional<int32_t> ComputerTodoNode() const override { return kScoutingNode; }

protected:
    DbResult OnBegin(const TaskRow& row) override
    {
        DB_TRY(OfficeMeetingTask::OnBegin(row));
        DB_TRY(SetUp(row));
        PlaceCastMember(StaffCast(StaffPost::ScoutingDirector), kEnteringScene);
        Conversation().SetCaller(CallerKind::Skivor, scout_);
        Office().TodoAdd(TodoTree::Computer, kScoutingNode, 1);
        Office().ListenToObjects();
        return DbResult::Ok;
    }

    DbResult OnEnd(const TaskRow& row) override
    {
        DbResult result = ScoutForTimeSpent(row);
        // The list that the user builds in the weeks up to the combine is the combine's: it is kept until the draft.
        const bool keepList = CombineWeekAhead() || CalNowInPeriod(Period::Tenders) ||
                              CalNowInEventRange(Milestone::CombineEnd, Milestone::DraftEnd);
        if (!keepList)
            result = FirstFailure(result, DbExec("delete from PTBS"_q));
        return FirstFailure(result, OfficeMeetingTask::OnEnd(row));
    }

    DbResult OnSimulate(const TaskRow& row) override
    {
        SimTaskLineWithBody(row, FillText("SL43", {}));
        DB_TRY(SetUp(row));
        return ScoutForTimeSpent(row);
    }

private:
    static constexpr int32_t kScoutingNode = 11;

    static bool CombineWeekAhead() { return CalEventInWindow(Milestone::CombineStart, kSlotsPerWeek, CalNow()); }

    DbResult SetUp(const TaskRow&)
    {
        pickedCount_ = 0;  // a task begun afresh starts with no picks of its own
        DB_TRY(StaffMember(StaffPost::ScoutingDirector, scout_));
        if (CombineWeekAhead()) {
            // The goal is the combine's list: the prospects already on it count as listed.
            SetGoalFromWeights(kCombineListWeights);
            DB_TRY(CountListed());
        } else if (CalEventInWindow(Milestone::CombineEnd, kSlotsPerWeek, CalNow())) {
            DB_TRY(ScoutListed());
        }
        return DbResult::Ok;
    }

    /// The task's progress is the prospects on the draft's scouting list, up to its goal.
    DbResult CountListed()
    {
        int32_t listed = 0;
        DB_TRY(DbExec("select count(*) into ? from PTBS"_q, &listed));
        SetProgress(std::min(listed, Goal()));
        return DbResult::Ok;
    }

    /// The scout's two judgements of players, as his row keeps them.
    DbResult ReadJudgements(int32_t& first, int32_t& second) const
    {
        return DbExec("select CHPE into ?, CPES into ? from SKVR where CCID = ?"_q, &first, &second, scout_);
    }

    /// In the week that the combine ends, the scout reports on everybody on the scouting list.
    DbResult ScoutListed()
    {
        if (scout_ == kNoSkivor)
            return DbResult::Ok;
        int32_t judgement = 0;
        int32_t secondJudgement = 0;
        DB_TRY(ReadJudgements(judgement, secondJudgement));
        std::vector<PlayerId> listed;
        PlayerId player = kNoPlayer;
        {
            DbScan rows("select PGID into ? from PTBS"_q, &player);
            while (rows.Next())
                listed.push_back(player);
            DB_TRY(AllowNoRow(rows.Result()));
        }
        PlayRow ratings;
        for (const PlayerId prospect : listed)
            DB_TRY(ratings.ReduceScoutingGradeMean(prospect, judgement, secondJudgement, ScoutingStep::Whole));
        return DbResult::Ok;
    }

    /// Which players the scout looks at: before the combine and up to the draft the prospects, later the unsigned
    /// players and the user's next opponent.
    std::array<TeamId, 2> ScoutedTeams(const TaskRow& row) const
    {
        if (CombineWeekAhead() || row.slot <= CalEventSlot(Milestone::DraftStart))
            return {kDraftPoolTeam, kDraftPoolTeam};
        const TeamId user = FranUserTeamId();
        const std::optional<PeerTaskRow> game = Season().FindPeerTaskAt(user);
        if (!game || (game->home == user && game->away == user))
            return {kFreeAgentTeam, kFreeAgentTeam};
        return {kFreeAgentTeam, game->home == user ? game->away : game->home};
    }

    DbResult ScoutForTimeSpent(const TaskRow& row)
    {
        if (scout_ == kNoSkivor) {
            SetProgress(Goal());
            return DbResult::Ok;
        }
        int32_t remaining = StepsLeft();
        const std::array<TeamId, 2> teams = ScoutedTeams(row);
        const bool markForCombine = CombineWeekAhead();
        PlayerId player = kNoPlayer;
        std::vector<PlayerId> scouted;
        // The user's own picks are looked at for certain; each has taken its step of the task when it was made.
        for (int32_t i = 0; i < pickedCount_; ++i)
            scouted.push_back(picked_[static_cast<size_t>(i)]);
        pickedCount_ = 0;
        {
            DbScan players("select PGID into ? from PLAY where SCRG > 0 and TGID = ? or TGID = ? order by POVR"_q,
                           &player, teams[0], teams[1]);
            int32_t chance = kFirstScoutChance;
            while (remaining > 0 && players.Next()) {
                if (std::find(scouted.begin(), scouted.end(), player) != scouted.end())
                    continue;
                if (FranRandom(0, kCertain) <= chance) {
                    scouted.push_back(player);
                    --remaining;
                }
                chance = std::min(chance + kScoutChanceStep, kCertain);
            }
            DB_TRY(players.Result());
        }
        int32_t judgement = 0;
        int32_t secondJudgement = 0;
        DB_TRY(ReadJudgements(judgement, secondJudgement));
        PlayRow rows;
        for (const PlayerId found : scouted) {
            if (markForCombine)  // a prospect whom the user has not listed has no row to mark
                DB_TRY(AllowNoRow(DbExec("update PTBS set PTSC = 1 where PGID = ?"_q, found)));
            else
                DB_TRY(rows.ReduceScoutingGradeMean(found, judgement, secondJudgement, ScoutingStep::Whole));
        }
        SetProgress(Goal());
        return DbResult::Ok;
    }

    SkivorId scout_ = kNoSkivor;
    std::array<PlayerId, kMostPicked> picked_{};
    int32_t pickedCount_ = 0;
};

// An agent calls back with his player's answer to an offer (CNPL.CNRE).

struct OfferAnswer {
    int32_t state;   ///< as the negotiation left it
    int32_t answer;  ///< what it becomes once heard
    int32_t topic;
    bool accepted;
};

constexpr std::array kOfferAnswers = {
    OfferAnswer{4, 1, 575, true},  OfferAnswer{5, 1, 576, false}, OfferAnswer{6, 2, 575, true},
    OfferAnswer{7, 2, 576, false}, OfferAnswer{8, 3, 575, true},  OfferAnswer{9, 3, 576, false},
};

constexpr int32_t kNoAnswerTopic = 1219;
constexpr int32_t kRosterFullTopic = 1211;

const OfferAnswer* AnswerOf(int32_t state)
{
    const auto found = std::ranges::find(kOfferAnswers, state, &OfferAnswer::state);
    return found == kOfferAnswers.end() ? nullptr : &*found;
}

class AgentCallbackTask final : public OfficeMeetingTask {
public:
    using OfficeMeetingTask::OfficeMeetingTask;

    void OnObjectNotify() override
    {
        const PlayerId player = Season().GetCurrentTaskRow().value;
        int32_t agent = 0;
        agent = DbValueOr(agent, "select AGID from PLAY where PGID = ?"_q, player);
        Office().OpenPlayerTalks(player);
        Conversation().SetCaller(CallerKind::Agent, agent);
    }

    void OnObjectCommand() override
    {
        if (Conversation().IsBusy())
            Conversation().End(ConversationHooks::Ending::Close);
    }

protected:
    DbResult OnBegin(const TaskRow& row) override
    {
        DB_TRY(OfficeMeetingTask::OnBegin(row));
        const PlayerId player = row.value;
        Office().OpenPlayerTalks(player);
        int32_t topic = kNoAnswerTopic;
        int32_t state = 0;
        if (DbExec("select CNRE into ? from CNPL where PGID = ?"_q, &state, player) == DbResult::Ok) {
            if (const OfferAnswer* answer = AnswerOf(state)) {
                topic = answer->topic;
                DB_TRY(DbExec("update CNPL set CNRE = ? where PGID = ?"_q, answer->answer, player));
            }
        }
        if (RosterSize(FranUserTeamId()) > kMostPlayers)
            ConversationStartTopic(kRosterFullTopic, ReplyMode::Call);
        else if (topic != kNoAnswerTopic)
            ConversationStartTopic(topic, ReplyMode::Call);
        RefreshMeetingPrompts(Topics::Keep);
        return DbResult::Ok;
    }

    DbResult OnEnd(const TaskRow& row) override
    {
        Office().CloseTalks();
        return OfficeMeetingTask::OnEnd(row);
    }

    /// Unattended, an accepted offer is signed, unless the roster is full.
    DbResult OnSimulate(const TaskRow& row) override
    {
        const TeamId team = FranUserTeamId();
        if (RosterSize(team) > kMostPlayers)
            return DbResult::Ok;
        const PlayerId player = row.value;
        int32_t state = 0;
        ContractTerms terms;
        DB_TRY(AllowNoRow(DbExec("select CNRE into ?, PSAL into ?, PSBO into ?, PCON into ? from CNPL where PGID = ?"_q,
                                 &state, &terms.total, &terms.bonus, &terms.years, player)));
        const OfferAnswer* answer = AnswerOf(state);
        if (!answer)
            return DbResult::Ok;
        if (answer->accepted)
            DB_TRY(ContractSign(player, team, terms));
        SimTaskLineWithBody(row, FillText(answer->accepted ? "SL98" : "SL97", {}));
        DB_TRY(DbExec("update CNPL set CNRE = ? where PGID = ?"_q, answer->answer, player));
        Office().CloseTalks();
        return DbResult::Ok;
    }
};

// Office hours: the position skivor whose part of practice the week needs most comes to talk.

class StaffOfficeHoursTask final : public OfficeMeetingTask {
public:
    using OfficeMeetingTask::OfficeMeetingTask;

    void OnObjectCommand() override
    {
        if (Conversation().IsBusy())
            Conversation().End(ConversationHooks::Ending::Close);
    }

protected:
    DbResult OnBegin(const TaskRow& row) override
    {
        DB_TRY(OfficeMeetingTask::OnBegin(row));
        SetInteractionMask(kMeetingObjects);
        // Without a game ahead there is no week to prepare for, and nobody comes.
        const int32_t category = OfficeHoursPickCategory();
        if (category != kNoPracticeFocus) {
            SkivorId skivor = kNoSkivor;
            DB_TRY(StaffMember(PracticeFocusPost(category), skivor));
            if (skivor != kNoSkivor) {
                Conversation().SetCaller(CallerKind::Skivor, skivor);
                ConversationStartTopic(kOfficeHoursTopic, ReplyMode::Call);
            }
        }
        RefreshMeetingPrompts(Topics::Keep);
        return DbResult::Ok;
    }

private:
    static constexpr int32_t kOfficeHoursTopic = 782;
};

// The interview of a skivor who wants a post on the user's staff: he comes to the office, the contract talk with
// him is opened, and once it is over, with a deal or without, he leaves and the day goes on.

/// The reminders that an interview can leave behind about posts that are still open.
struct StaffReminder {
    StaffPost post;  ///< None: the reminder of a staff with nobody on it
    std::string_view textId;
};
constexpr std::array<StaffReminder, 3> kPostReminders{{
    {StaffPost::None, "SC27"},
    {StaffPost::OffensiveCoordinator, "SC28"},
    {StaffPost::DefensiveCoordinator, "SC29"},
}};
constexpr std::string_view kOpenPostReminder = "SC73";

class InterviewTask final : public OfficeMeetingTask {
public:
    using OfficeMeetingTask::OfficeMeetingTask;

    int32_t GetSceneId() const override { return kEnteringScene; }

    /// The user at his desk, and the candidate, who comes as the head of the visiting side.
    CharacterSetup GetCharacterSetup() const override
    {
        CharacterSetup setup;
        setup.guests.set(static_cast<size_t>(StaffPost::Head));
        return setup;
    }

    void Save(StateWriter& out) const override
    {
        OfficeMeetingTask::Save(out);
        out.Put(candidate_, listPosition_);
    }

    void Load(StateReader& in) override
    {
        OfficeMeetingTask::Load(in);
        in.Get(candidate_, listPosition_);
    }

    /// The talk with the candidate is over.
    void GoOn() override
    {
        if (IsRunning())
            finished_ = true;
    }

protected:
    DbResult OnBegin(const TaskRow& row) override
    {
        DB_TRY(OfficeMeetingTask::OnBegin(row));
        Office().ShowHud(false);
        step_ = Step::Talking;
        finished_ = false;
        reminder_ = {};
        role_ = StaffPost::None;
        ResetList(row.value);
        if (candidate_ == kNoSkivor) {
            // His booking has gone (the meeting was called off, or he took another post): nobody comes, and the day
            // goes on rather than waiting for a visitor who never walks in.
            step_ = Step::NobodyCame;
            return DbResult::Ok;
        }
        DB_TRY(WelcomeCandidate());
        Office().ListenToObjects();
        return DbResult::Ok;
    }

    DbResult OnResume() override
    {
        DB_TRY(OfficeMeetingTask::OnResume());
        // A resumed interview waits for its talk to end, as a new one does. A talk that was cut off before its end
        // (the office left, the career saved and continued) left nothing on screen to answer, so the candidate is
        // welcomed again; an interview without a candidate goes on with the day.
        finished_ = false;
        if (candidate_ == kNoSkivor) {
            step_ = Step::NobodyCame;
            return DbResult::Ok;
        }
        step_ = Step::Talking;
        if (Conversation().IsBusy()) {
            Conversation().SetCaller(CallerKind::Skivor, candidate_);
            (void)OpenTalks();  // the talk under way goes on; the topic of the talks waits for its end
            return DbResult::Ok;
        }
        return WelcomeCandidate();
    }

    /// Once the talk is over the candidate leaves, and the next task begins; a post still open is called to mind
    /// first.
    DbResult OnTick() override
    {
        constexpr int32_t kPartingPoseFrames = 32;
        switch (step_) {
        case Step::NobodyCame:
            step_ = Step::Gone;
            Season().BeginTask();
            break;
        case Step::Talking:
            if (finished_)
                step_ = Step::Reminding;
            break;
        case Step::Reminding:
            reminder_ = ReminderText();
            step_ = Step::Leaving;
            RequestLeave();
            break;
        case Step::Leaving:
            if (!LeaveWhenPoseHeld(kPartingPoseFrames))
                break;
            finished_ = false;
            step_ = Step::Gone;
            if (reminder_.empty())
                Season().BeginTask();
            else
                Screens().ShowPopup(PopupKind::Notice, LookupUiText("GN01"), LookupUiText(reminder_),
                                    [] { Season().BeginTask(); });
            break;
        case Step::Gone:
            break;
        }
        return DbResult::Ok;
    }

    DbResult OnEnd(const TaskRow& row) override
    {
        ResetTalks();
        DropCandidate();
        return OfficeMeetingTask::OnEnd(row);
    }

    DbResult OnSimulate(const TaskRow& row) override
    {
        ResetList(row.value);
        DropCandidate();
        return DbResult::Ok;
    }

private:
    enum class Step { NobodyCame, Talking, Reminding, Leaving, Gone };
    static constexpr int32_t kOverBudgetTopic = 1218;
    static constexpr int32_t kAlreadyOnStaffTopic = 876;
    static constexpr int32_t kDefenceCandidateTopic = 1139;
    static constexpr int32_t kCandidateTopic = 1131;

    /// The candidate walks in, and the talk with him begins with its greeting.
    [[nodiscard]] DbResult WelcomeCandidate()
    {
        // The room's cast table seats the visitor by the role of a person without a post; whom he shows is the
        // candidate that the interview names.
        const CastMember visitor{.kind = CastMember::Kind::Visitor, .role = static_cast<int32_t>(StaffPost::None)};
        PlaceCastMember(visitor, kEnteringScene);
        Conversation().SetCaller(CallerKind::Skivor, candidate_);
        if (Session().HasPendingFlag0(candidate_) || Session().HasPendingFlag1(candidate_))
            DB_TRY(PrepareStaffMemberTalk());
        ConversationStartTopic(OpenTalks(), ReplyMode::Default);
        return DbResult::Ok;
    }

    /// Opens the contract talk with the candidate for the user's team, and names the topic that greets him: his
    /// asking salary beyond the staff budget, a talk with one of the user's own staff, or a candidate for a post on
    /// the defence's side or elsewhere.
    int32_t OpenTalks()
    {
        // The office's one negotiation session, made when the first talk needs it.
        ContractNegotiationCreate();
        NegotiationSession* talk = ContractNegotiationCurrent();
        const bool onStaff = FranSkivorTeam(candidate_) == FranUserTeamId();
        if (talk == nullptr)
            return onStaff ? kAlreadyOnStaffTopic : kCandidateTopic;
        talk->Begin(NegotiationKind::Skivor, FranUserTeamId(), candidate_);
        talk->LockRole(Session().HasPendingFlag0(candidate_));
        role_ = talk->positionIndex >= 0 ? static_cast<StaffPost>(talk->roles[static_cast<size_t>(talk->positionIndex)])
                                         : StaffPost::None;
        const int32_t askingPerYear = talk->askedLength > 0 ? talk->askedSalary / talk->askedLength : 0;
        if (FranStaffBudgetLeft(FranUserTeamId()).plain < askingPerYear)
            return kOverBudgetTopic;
        if (onStaff)
            return kAlreadyOnStaffTopic;
        constexpr std::array kDefencePosts{StaffPost::DefensiveCoordinator, StaffPost::DefensiveLine,
                                           StaffPost::Linebackers, StaffPost::DefensiveBacks};
        return std::ranges::find(kDefencePosts, role_) != kDefencePosts.end() ? kDefenceCandidateTopic
                                                                              : kCandidateTopic;
    }

    /// A member of the user's staff who comes in about a promotion or his contract while the carousel runs enters
    /// its pool afresh: any standing offer to him is cleared, and the terms that he expects are today's. An offer
    /// made to him at the table is recorded in the pool like any other before he signs it.
    [[nodiscard]] DbResult PrepareStaffMemberTalk() const
    {
        bool poolOpen = false;
        DB_TRY(StaffPoolIsOpen(poolOpen));
        return poolOpen ? StaffPoolAdd(candidate_) : DbResult::Ok;
    }

    /// The talk with this candidate is dropped; another person's talk is left alone.
    void ResetTalks() const
    {
        NegotiationSession* talk = ContractNegotiationCurrent();
        if (talk != nullptr && talk->kind == NegotiationKind::Skivor && talk->person == candidate_)
            talk->Reset();
    }

    /// What the user is reminded of once the candidate has gone: a staff with nobody on it, or the post that he
    /// was talked to about when it is still open.
    [[nodiscard]] std::string_view ReminderText() const
    {
        const TeamId team = FranUserTeamId();
        if (SkvrRow::FilledRoles(team).empty())
            return kPostReminders[0].textId;
        if (role_ == StaffPost::None || FranSkivorByTeamRole(team, role_))
            return {};
        for (const StaffReminder& reminder : kPostReminders)
            if (reminder.post == role_)
                return reminder.textId;
        return kOpenPostReminder;
    }

    /// The candidate is the one whom the calendar's row was booked for while his meeting stands; a row that names
    /// nobody booked takes the earliest meeting of the staff's list.
    void ResetList(int32_t booked)
    {
        const std::vector<int32_t> candidates = Session().InterviewList();
        listPosition_ = 0;
        if (std::ranges::find(candidates, booked) != candidates.end())
            candidate_ = booked;
        else
            candidate_ = candidates.empty() ? kNoSkivor : candidates.front();
        InterviewSetCandidate(candidate_);
    }

    void DropCandidate()
    {
        if (candidate_ != kNoSkivor)
            (void)Session().RemovePending(candidate_);  // how many were booked does not matter, only that none is
        candidate_ = kNoSkivor;
    }

    SkivorId candidate_ = kNoSkivor;
    int32_t listPosition_ = 0;
    Step step_ = Step::Gone;
    bool finished_ = false;
    std::string_view reminder_;
    StaffPost role_ = StaffPost::None;
};

}  // namespace

TaskPtr MakeOrientationTask(const TaskDef& def)
{
    return std::make_unique<OrientationTask>(def);
}

TaskPtr MakeScoutPlayersTask(const TaskDef& def)
{
    return std::make_unique<ScoutPlayersTask>(def);
}

TaskPtr MakeAgentCallbackTask(const TaskDef& def)
{
    return std::make_unique<AgentCallbackTask>(def);
}

TaskPtr MakeStaffOfficeHoursTask(const TaskDef& def)
{
    return std::make_unique<StaffOfficeHoursTask>(def);
}

TaskPtr MakeInterviewTask(const TaskDef& def)
{
    return std::make_unique<InterviewTask>(def);
}

}  // namespace franchise
