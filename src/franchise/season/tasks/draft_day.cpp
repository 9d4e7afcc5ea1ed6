// The two draft days in the war room. The task keeps the draft's clock: each computer team picks when its clock runs
// down, the user has five hours for his pick, and a day that passes without him is drafted through at once. Which
// player a team takes, and whether a pick stands, is the draft's business.
#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/tick_hook.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/conversation_steps.h"
#include "franchise/season/tasks/meeting_scene.h"
#include "franchise/season/tasks/task_classes.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/draft/draft_choice.h"

#include <cstdio>

namespace franchise {
namespace {

/// Seven rounds; the first day holds three of them.
constexpr int32_t kDraftPicks = 224;
constexpr int32_t kFirstDayRounds = 3;
/// The prospects of a year's draft class.
constexpr int32_t kDraftClassSize = 300;
constexpr TeamId kUndrafted = 1023;

// The clock, in seconds: a computer team has 45 minutes, the user five hours. Each office tick is two seconds.
constexpr int32_t kCpuClock = 2700;
constexpr int32_t kUserClock = 18000;
constexpr int32_t kSecondsPerTick = 2;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kMostCpuDelay = 10;  ///< minutes by which a computer team may be quicker
constexpr int32_t kPromptSeconds = 420;
constexpr int32_t kCandidateTopic = 642;
/// A day's draft that makes no pick in this many tries in a row can't go on: the draft is refused as it stands.
constexpr int32_t kMostFailedPicks = 64;
constexpr int32_t kRoundTextBase = 64;

enum class Clock { Start, Analyst, Cpu, User, Done };

int32_t TeamCount()
{
    int32_t teams = 0;
    (void)DbExec("select count(*) into ? from TEAM where TGID <= ?"_q, &teams, kLastLeagueTeam);
    return teams;
}

int32_t PoolCount()
{
    int32_t pool = 0;
    (void)DbExec("select count(*) into ? from DRPL where DRTM = ?"_q, &pool, kUndrafted);
    return pool;
}

int32_t CurrentPick()
{
    int32_t pick = 0;
    (void)DbExec("select DPNM into ? from DRIN"_q, &pick);
    return pick;
}

TeamId TeamOnClock()
{
    TeamId team = kNoTeam;
    (void)DbExec("select TGID into ? from DRIN"_q, &team);
    return team;
}

/// The first day lasts while the draft class has not lost its first three rounds.
bool FirstDayOngoing()
{
    return kFirstDayRounds * TeamCount() + PoolCount() > kDraftClassSize;
}

/// A drafted player keeps his own id as his lasting identity.
DbResult DraftFixRookieIds()
{
    PlayerId player = kNoPlayer;
    int32_t identity = 0;
    std::vector<PlayerId> renew;
    {
        DbScan rookies("select PGID into ?, POID into ? from PLAY where PYRP = 0 order by PGID"_q, &player, &identity);
        while (rookies.Next()) {
            if (identity != player)
                renew.push_back(player);
        }
        DB_TRY(rookies.Result());
    }
    for (const PlayerId rookie : renew)
        DB_TRY(DbExec("update PLAY set POID = ? where PGID = ?"_q, rookie, rookie));
    return DbResult::Ok;
}

class DraftDayTask final : public SceneTask {
public:
    using SceneTask::SceneTask;

    int32_t GetSceneId() const override { return kEnteringScene; }

    CharacterSetup GetCharacterSetup() const override
    {
        CharacterSetup setup;
        setup.people.set(static_cast<size_t>(StaffPost::ScoutingDirector));
        return setup;
    }

    void Load(StateReader& in) override
    {
        SceneTask::Load(in);
        simulating_ = false;
        Sound().SetDraftMusic(true);
    }

protected:
    DbResult OnBegin(const TaskRow&) override
    {
        Office().ShowHud(false);
        SetupMeetingScene();
        PlaceCastMember(StaffCast(StaffPost::ScoutingDirector), kEnteringScene);
        clock_ = Clock::Start;
        Sound().SetDraftMusic(true);
        ResetClock();
        active_ = true;
        SetGoalFromWeights();
        return DbResult::Ok;
    }

    DbResult OnResume() override
    {
        DB_TRY(SceneTask::OnResume());
        Office().ShowHud(false);
        const Slot draftDay = CalEventSlot(Milestone::DraftStart);
        firstDay_ = CalSlotInRange(CalNow(), draftDay, static_cast<Slot>(draftDay + kSlotsPerDay + 1));
        const int32_t pick = CurrentPick();
        if ((firstDay_ && pick == kFirstDayRounds * TeamCount()) || pick >= kDraftPicks)
            return Finish();
        PutNextTeamOnClock();
        finished_ = false;
        Screens().Request(ScreenId::Draft, ScreenLevel::Base);
        return DbResult::Ok;
    }

    DbResult OnTick() override
    {
        if (!active_ || Office().IsPaused() || (Screens().PopupIsUp() && !boardShown_))
            return DbResult::Ok;
        Screens().SetDraftClock(ClockText());
        elapsed_ += kSecondsPerTick;
        switch (clock_) {
        case Clock::Start:
            return TickStart();
        case Clock::Analyst:
            PutNextTeamOnClock();
            return DbResult::Ok;
        case Clock::Cpu:
            return TickCpuClock();
        case Clock::User:
            return TickUserClock();
        case Clock::Done:
            return TickDone();
        }
        return DbResult::Ok;
    }

    /// The user has taken the board's candidate: the pick is made at the next tick, as when his time runs out.
    void GoOn() override
    {
        if (clock_ == Clock::User)
            elapsed_ = std::max(elapsed_, kUserClock);
    }

    DbResult OnFinish() override
    {
        Sound().StopDraftCommentary();
        return DbResult::Ok;
    }

    /// The user leaves the war room: the day's picks that are left are made for everybody.
    DbResult OnEnd(const TaskRow&) override
    {
        Sound().StopDraftCommentary();
        const int32_t dayEnd = firstDay_ ? kFirstDayRounds * TeamCount() : kDraftPicks;
        DB_TRY(PickUntil([dayEnd] { return CurrentPick() >= dayEnd; }, FranTickHook));
        if (firstDay_ && PoolCount() + kFirstDayRounds * TeamCount() <= kDraftClassSize + 1)
            firstDay_ = false;
        Sound().SetDraftMusic(false);
        Sound().StopMusic();
        return DbResult::Ok;
    }

    DbResult OnSimulate(const TaskRow& row) override
    {
        simulating_ = true;
        clock_ = Clock::Cpu;
        firstDay_ = FirstDayOngoing();
        if (PoolCount() == kDraftClassSize)
            DB_TRY(StartDraft());
        else if (finished_)
            DB_TRY(Finish());
        SimTaskNameLine(row);
        const DbResult result = PickUntil([this] { return clock_ == Clock::Done; }, ProgressPump);
        if (result == DbResult::Ok && !firstDay_)
            SimBodyLine(FillText("DOPL", {}));
        simulating_ = false;
        return result;
    }

private:
    /// Picks until the day is over. A draft that can't make a pick fails rather than turn for ever.
    template <class Done, class Between>
    DbResult PickUntil(Done done, Between between)
    {
        int32_t failed = 0;
        while (!done()) {
            const int32_t before = CurrentPick();
            DB_TRY(MakePick());
            between();
            failed = CurrentPick() == before && !finished_ ? failed + 1 : 0;
            if (failed == kMostFailedPicks)
                return DbResult::NoRow;
            if (clock_ == Clock::Done)
                break;
        }
        return DbResult::Ok;
    }

    DbResult StartDraft()
    {
        bool over = false;
        DB_TRY(DraftAdvancePick(over));
        finished_ = over;
        return DbResult::Ok;
    }

    DbResult Finish()
    {
        clock_ = Clock::Done;
        return firstDay_ ? DbResult::Ok : DraftFixRookieIds();
    }

    /// The team on the clock makes its choice; a pick that the draft refuses leaves that team on the clock.
    DbResult MakePick()
    {
        if (finished_)
            return Finish();
        const TeamId team = TeamOnClock();
        PlayerId player = kNoPlayer;
        DraftPickKind kind = DraftPickKind::None;
        DB_TRY(DraftClockChoice(player, kind));
        lastPicked_ = player;
        DraftRequestState answer = DraftRequestState::Failed;
        DB_TRY(DraftRequestSubmit(player, team, kind, answer));
        if (answer == DraftRequestState::Accepted) {
            DB_TRY(DraftRequestExecute(player, team));
            bool over = false;
            DB_TRY(DraftAdvancePick(over));
            finished_ = over;
            if (team == FranUserTeamId() && Season().IsSimming())
                SimBodyLine(PickLine(player));
        } else {
            DB_TRY(DraftRequestCancel(player, team));
        }
        if (firstDay_ && !FirstDayOngoing())
            clock_ = Clock::Done;
        if (CurrentPick() >= kDraftPicks || finished_)
            return Finish();
        return DbResult::Ok;
    }

    std::string PickLine(PlayerId player) const
    {
        const int32_t teams = std::max(TeamCount(), 1);
        const int32_t round = (CurrentPick() - 1) / teams;
        const std::string textId = finished_ ? "SL70" : "SL" + std::to_string(round + kRoundTextBase);
        std::string first;
        std::string last;
        Position position{};
        (void)DbExec("select PFNA into ?, PLNA into ?, PPOS into ? from PLAY where PGID = ?"_q, &first, &last,
                     &position, player);
        return FillText(textId, {{"PLAYERNAME", first + " " + last}, {"POSITION", std::string(PosAbbrev(position))}});
    }

    void ResetClock()
    {
        elapsed_ = 0;
        cpuDelay_ = core::RandomInRange(core::RandomStream::Scene, kMostCpuDelay);
        Screens().Refresh();
    }

    void PutNextTeamOnClock()
    {
        if (TeamOnClock() == FranUserTeamId()) {
            ConversationStartTopic(kCandidateTopic, ReplyMode::Report);
            boardShown_ = false;
            clock_ = Clock::User;
        } else {
            Conversation().Reset();
            clock_ = Clock::Cpu;
        }
    }

    std::string ClockText() const
    {
        if (clock_ == Clock::Done)
            return "00:00";
        const int32_t limit = clock_ == Clock::User ? kUserClock : kCpuClock;
        const int32_t left = clock_ == Clock::Start ? kCpuClock : std::max(limit - elapsed_, 0);
        std::array<char, 16> text{};
        std::snprintf(text.data(), text.size(), "%02i:%02i", left / kSecondsPerHour,
                      left % kSecondsPerHour / kSecondsPerMinute);
        return text.data();
    }

    DbResult TickStart()
    {
        Screens().Request(ScreenId::Draft, ScreenLevel::Base);
        firstDay_ = FirstDayOngoing();
        Sound().RestartMusic();
        if (PoolCount() == kDraftClassSize) {
            DB_TRY(StartDraft());
            clock_ = Clock::Analyst;
        } else {
            PutNextTeamOnClock();
        }
        return DbResult::Ok;
    }

    DbResult TickCpuClock()
    {
        if (elapsed_ + cpuDelay_ * kSecondsPerMinute < kCpuClock && !boardShown_)
            return DbResult::Ok;
        if (CurrentPick() >= kDraftPicks)
            return Finish();
        DB_TRY(MakePick());
        ResetClock();
        if (elapsed_ > kPromptSeconds)
            Office().FlashHint(HudHint::None);
        if (clock_ != Clock::Done)
            PutNextTeamOnClock();
        return DbResult::Ok;
    }

    DbResult TickUserClock()
    {
        if (elapsed_ < kUserClock)
            return DbResult::Ok;
        if (Conversation().IsBusy()) {
            ConversationAnswerStep(1, 0);
            return DbResult::Ok;
        }
        DB_TRY(MakePick());
        ResetClock();
        if (clock_ != Clock::Done)
            PutNextTeamOnClock();
        return DbResult::Ok;
    }

    DbResult TickDone()
    {
        active_ = false;
        boardShown_ = false;
        Screens().ShowPopup(PopupKind::NoYes, LookupText("SC18"), LookupText("07CR"));
        Screens().Close(ScreenLevel::Base);
        Conversation().Reset();
        return DbResult::Ok;
    }

    static std::string LookupText(std::string_view id) { return FillText(id, {}); }

    Clock clock_ = Clock::Start;
    int32_t elapsed_ = 0;
    int32_t cpuDelay_ = 0;
    bool firstDay_ = true;
    bool finished_ = false;
    bool active_ = false;
    bool boardShown_ = false;
    bool simulating_ = false;
    PlayerId lastPicked_ = kNoPlayer;
};

}  // namespace

TaskPtr MakeDraftDayTask(const TaskDef& def)
{
    return std::make_unique<DraftDayTask>(def);
}

}  // namespace franchise
