#include "franchise/season/tasks/draft_day.h"

#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/tick_hook.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/goals/career_milestones.h"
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
#include <utility>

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

/// The analyst's movie: the clip of the season that has ended, then his comment, one of those from clip 30 on.
constexpr std::string_view kAnalystMovie = "PESKOMOV.DAT";
constexpr int32_t kFirstCommentClip = 30;

/// The war room's character slots: the phone, the draft clipboard and the user's own place.
constexpr int32_t kPhoneSlot = 0;
constexpr int32_t kClipboardSlot = 1;
constexpr int32_t kUserSlot = 2;

constexpr size_t kScreenPathLength = 128;
constexpr std::string_view kRejectedText = "YOUR DRAFT CHOICE WAS REJECTED BY THE COMMISSIONER, TRY AGAIN";

struct DraftDayModule {
    std::string screenPath;
};

DraftDayModule& Module()
{
    static DraftDayModule module;
    return module;
}

int32_t TeamCount()
{
    int32_t teams = 0;
    // No teams to count is no draft to run: the day's picks then stop at once, and the rounds divide by one.
    (void)DbExec("select count(*) into ? from TEAM where TGID <= ?"_q, &teams, kLastLeagueTeam);
    return teams;
}

/// The first day lasts while the draft class has not lost its first three rounds.
bool FirstDayOngoing()
{
    return kFirstDayRounds * TeamCount() + DraftPoolCount() > kDraftClassSize;
}

/// The commissioner turns down a pick of a prospect whom somebody has taken already.
bool CommissionerRejects(PlayerId player)
{
    TeamId drafter = kNoTeam;
    return DbExec("select DRTM into ? from DRPL where PGID = ?"_q, &drafter, player) != DbResult::Ok ||
           drafter != kUndrafted;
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

std::string LookupText(std::string_view id)
{
    return FillText(id, {});
}

}  // namespace

CharacterSetup DraftDayTask::GetCharacterSetup() const
{
    CharacterSetup setup;
    setup.people.set(static_cast<size_t>(StaffPost::ScoutingDirector));
    return setup;
}

void DraftDayTask::Load(StateReader& in)
{
    SceneTask::Load(in);
    loaded_ = true;
    simulating_ = false;
    Sound().SetDraftMusic(true);
}

void DraftDayTask::GoOn()
{
    if (clock_ == Clock::User)
        elapsed_ = std::max(elapsed_, kUserClock);
}

DbResult DraftDayTask::UserPicks(PlayerId player)
{
    const TeamId team = FranUserTeamId();
    DraftRequestState answer = DraftRequestState::Failed;
    DB_TRY(DraftRequestSubmit(player, team, DraftPickKind::User, answer));
    if (answer == DraftRequestState::Accepted) {
        lastPicked_ = player;
        if (CommissionerRejects(player)) {
            Screens().ShowPopup(PopupKind::Confirm, LookupText("GN01"), kRejectedText);
        } else {
            DB_TRY(DraftRequestExecute(player, team));
            bool over = false;
            DB_TRY(DraftAdvancePick(over));
            finished_ = over;
            ShowBoard(false);
            UpdateTicker();
        }
    }
    ResetClock();
    if (clock_ != Clock::Done)
        DB_TRY(PutNextTeamOnClock());
    return DbResult::Ok;
}

void DraftDayTask::ShowBoard(bool shown)
{
    if (shown) {
        // While the board is up the picks come one a tick; the user who puts it away has the clock back, or the
        // draft would wait for a board that nobody shows.
        Screens().ShowPopup(PopupKind::Notice, LookupText("CL01"), LookupText("HD74"), [this] { boardShown_ = false; });
        Screens().Request(ScreenId::Popup, ScreenLevel::Top);
    } else if (boardShown_) {
        Screens().Close(ScreenLevel::Top);
    }
    boardShown_ = shown;
}

PlayerId DraftDayTask::CandidateId() const
{
    return clock_ == Clock::User ? candidate_ : lastPicked_;
}

void DraftDayTask::UpdateTicker() const
{
    Screens().CallScript(DraftScreenPath() + ".screen.UpdateDraftTicker");
}

std::string DraftDayTask::ClockText() const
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

DbResult DraftDayTask::OnBegin(const TaskRow&)
{
    Office().ShowHud(false);
    DB_TRY(FranPbotClear());
    SetUpWarRoom();
    clock_ = Clock::Start;
    Sound().SetDraftMusic(true);
    elapsed_ = 0;
    cpuDelay_ = core::RandomInRange(core::RandomStream::Scene, kMostCpuDelay);
    active_ = true;
    Office().ListenToObjects();
    if (boardShown_)
        ShowBoard(true);
    SetGoalFromWeights();
    return DbResult::Ok;
}

/// The war room as the day opens: the scouts' talk, the phone, the user's place and the draft clipboard, the office's
/// usual objects (the computer with its calendar among them) and the scouting director at the table.
void DraftDayTask::SetUpWarRoom()
{
    Conversation().Open(Definition().conversationSet);
    SetupMeetingScene();
    LinkSeat(SeatLink::Phone, kPhoneSlot);
    LinkSeat(SeatLink::Computer, kUserSlot);
    SetInteractionMask(kUsualObjects);
    LinkSeat(SeatLink::DraftBoard, kClipboardSlot);
    PlaceCastMember(StaffCast(StaffPost::ScoutingDirector), kEnteringScene);
    RefreshMeetingPrompts(Topics::Keep);
}

DbResult DraftDayTask::OnResume()
{
    DB_TRY(SceneTask::OnResume());
    // A resumed draft is as live as one begun: its clock runs and its picks go on from the first tick.
    active_ = true;
    moviePending_ = false;
    Office().ShowHud(false);
    const Slot draftDay = CalEventSlot(Milestone::DraftStart);
    firstDay_ = CalSlotInRange(CalNow(), draftDay, static_cast<Slot>(draftDay + kSlotsPerDay + 1));
    const int32_t pick = DraftCurrentPick();
    if ((firstDay_ && pick == kFirstDayRounds * TeamCount()) || pick >= kDraftPicks)
        return Finish();
    DB_TRY(PutNextTeamOnClock());
    finished_ = false;
    Screens().Request(ScreenId::Draft, ScreenLevel::Base);
    UpdateTicker();
    Office().SetHudTaskDetails({});
    return DbResult::Ok;
}

DbResult DraftDayTask::OnTick()
{
    if (!active_ || Office().IsPaused() || (Screens().PopupIsUp() && !boardShown_))
        return DbResult::Ok;
    if (moviePending_ && Screens().FirstTimeHelpSeen(TaskType::DraftDay) && DraftCurrentPick() == 0)
        moviePending_ = false;
    Screens().SetDraftClock(ClockText());
    elapsed_ += kSecondsPerTick;
    if (prompting_ && !boardShown_ && elapsed_ > kPromptSeconds) {
        prompting_ = false;
        Office().FlashHint(HudHint::None);
    }
    switch (clock_) {
    case Clock::Start:
        return TickStart();
    case Clock::Analyst:
        return TickAnalyst();
    case Clock::Cpu:
        return TickCpuClock();
    case Clock::User:
        return TickUserClock();
    case Clock::Done:
        return TickDone();
    }
    return DbResult::Ok;
}

DbResult DraftDayTask::OnFinish()
{
    Sound().StopDraftCommentary();
    return DbResult::Ok;
}

/// The user leaves the war room: the day's picks that are left are made for everybody.
DbResult DraftDayTask::OnEnd(const TaskRow& row)
{
    Sound().StopDraftCommentary();
    const int32_t dayEnd = firstDay_ ? kFirstDayRounds * TeamCount() : kDraftPicks;
    unheadedDay_ = row;
    const DbResult picked = PickUntil([dayEnd] { return DraftCurrentPick() >= dayEnd; }, FranTickHook);
    unheadedDay_.reset();
    DB_TRY(picked);
    if (!firstDay_)
        MilestonesCheckDraft();
    if (firstDay_ && DraftPoolCount() + kFirstDayRounds * TeamCount() <= kDraftClassSize + 1)
        firstDay_ = false;
    Sound().SetDraftMusic(false);
    Sound().StopMusic();
    return DbResult::Ok;
}

DbResult DraftDayTask::OnSimulate(const TaskRow& row)
{
    simulating_ = true;
    clock_ = Clock::Cpu;
    DB_TRY(FranPbotClear());
    firstDay_ = FirstDayOngoing();
    if (DraftPoolCount() == kDraftClassSize)
        DB_TRY(StartDraft());
    else if (finished_)
        DB_TRY(Finish());
    SimTaskNameLine(row);
    const DbResult result = PickUntil([this] { return clock_ == Clock::Done; }, ProgressPump);
    if (result == DbResult::Ok && !firstDay_)
        SimBodyLineId("DOPL");
    if (result == DbResult::Ok)
        MilestonesCheckDraft();
    simulating_ = false;
    return result;
}

/// Picks until the day is over. A draft that can't make a pick fails rather than turn for ever.
template <class Done, class Between>
DbResult DraftDayTask::PickUntil(Done done, Between between)
{
    int32_t failed = 0;
    while (!done()) {
        const int32_t before = DraftCurrentPick();
        DB_TRY(MakePick());
        between();
        failed = DraftCurrentPick() == before && !finished_ ? failed + 1 : 0;
        if (failed == kMostFailedPicks)
            return DbResult::NoRow;
        if (clock_ == Clock::Done)
            break;
    }
    return DbResult::Ok;
}

DbResult DraftDayTask::StartDraft()
{
    bool over = false;
    DB_TRY(DraftAdvancePick(over));
    finished_ = over;
    return DbResult::Ok;
}

DbResult DraftDayTask::Finish()
{
    clock_ = Clock::Done;
    return firstDay_ ? DbResult::Ok : DraftFixRookieIds();
}

/// The team on the clock makes its choice; a pick that the draft or the commissioner refuses leaves that team on the
/// clock.
DbResult DraftDayTask::MakePick()
{
    if (finished_)
        return Finish();
    const TeamId team = DraftTeamOnClock(0);
    PlayerId player = kNoPlayer;
    DraftPickKind kind = DraftPickKind::None;
    if (CandidateStands(team)) {
        player = candidate_;
        kind = candidateKind_;
    } else {
        DB_TRY(DraftClockChoice(player, kind));
    }
    candidatePick_ = kNoPick;
    lastPicked_ = player;
    DraftRequestState answer = DraftRequestState::Failed;
    DB_TRY(DraftRequestSubmit(player, team, kind, answer));
    if (answer == DraftRequestState::Accepted && !CommissionerRejects(player)) {
        DB_TRY(DraftRequestExecute(player, team));
        bool over = false;
        DB_TRY(DraftAdvancePick(over));
        finished_ = over;
        if (team == FranUserTeamId() && Season().IsSimming()) {
            // The run that follows the user out of the war room has written nothing of this day yet: without the
            // day's own line the pick would stand under the date of whatever the log told of last.
            if (unheadedDay_)
                SimTaskNameLine(*std::exchange(unheadedDay_, std::nullopt));
            SimBodyLine(PickLine(player));
        }
    } else {
        DB_TRY(DraftRequestCancel(player, team));
    }
    if (firstDay_ && !FirstDayOngoing())
        clock_ = Clock::Done;
    if (DraftCurrentPick() >= kDraftPicks || finished_)
        return Finish();
    UpdateTicker();
    Office().SetHudTaskDetails({});
    return DbResult::Ok;
}

/// The choice of a computer-run team draws on its skivor's knowledge each time it is made, so the player whom the
/// scouts put to the user is kept for his pick: the pick made for him, on his word or once his clock runs out, is
/// the one they named, while that pick is still his and the prospect still free.
bool DraftDayTask::CandidateStands(TeamId team) const
{
    return candidate_ != kNoPlayer && candidatePick_ == DraftCurrentPick() && team == FranUserTeamId() &&
           DbExists("select * from DRPL where PGID = ? and DRTM = ?"_q, candidate_, kUndrafted);
}

std::string DraftDayTask::PickLine(PlayerId player) const
{
    const int32_t teams = std::max(TeamCount(), 1);
    const int32_t round = (DraftCurrentPick() - 1) / teams;
    const std::string textId = finished_ ? "SL70" : "SL" + std::to_string(round + kRoundTextBase);
    std::string first;
    std::string last;
    Position position{};
    // A line only: a player who can't be read is told without his name.
    (void)DbExec("select PFNA into ?, PLNA into ?, PPOS into ? from PLAY where PGID = ?"_q, &first, &last, &position,
                 player);
    return FillText(textId, {{"PLAYERNAME", first + " " + last}, {"POSITION", std::string(PosAbbrev(position))}});
}

void DraftDayTask::ResetClock()
{
    elapsed_ = 0;
    cpuDelay_ = core::RandomInRange(core::RandomStream::Scene, kMostCpuDelay);
    UpdateTicker();
    Office().SetHudTaskDetails({});
    Screens().Refresh();
}

DbResult DraftDayTask::PutNextTeamOnClock()
{
    if (DraftTeamOnClock(0) == FranUserTeamId())
        return UserOnClock();
    CpuOnClock();
    return DbResult::Ok;
}

/// His staff put their candidate to him, and the clock waits for his word.
DbResult DraftDayTask::UserOnClock()
{
    // The board goes first: the talk's view, asked for under the board, would go down with it.
    ShowBoard(false);
    DB_TRY(DraftClockChoice(candidate_, candidateKind_));
    candidatePick_ = DraftCurrentPick();
    // The scouts' question names their candidate, and their director asks it: whoever was last on the phone (a
    // manager called about a trade, say) has hung up since.
    Conversation().Address(ConversationHooks::kStaffParticipant);
    Conversation().SetSubjectPlayer(candidate_);
    ConversationStartTopic(kCandidateTopic, ReplyMode::Report);
    undrafted_ = DraftPoolCount();
    Office().ShowHud(true);
    Office().FlashHint(HudHint::OnTheClock);
    clock_ = Clock::User;
    return DbResult::Ok;
}

void DraftDayTask::CpuOnClock()
{
    Meeting().DismissSpeaker();
    Conversation().Reset();
    undrafted_ = DraftPoolCount();
    clock_ = Clock::Cpu;
}

DbResult DraftDayTask::TickStart()
{
    Screens().Request(ScreenId::Draft, ScreenLevel::Base);
    firstDay_ = FirstDayOngoing();
    Sound().RestartMusic();
    if (DraftPoolCount() == kDraftClassSize) {
        DB_TRY(StartDraft());
        clock_ = Clock::Analyst;
    } else {
        DB_TRY(PutNextTeamOnClock());
    }
    UpdateTicker();
    Office().SetHudTaskDetails({});
    return DbResult::Ok;
}

/// The analyst looks back on the season that has ended before the first team goes on the clock.
DbResult DraftDayTask::TickAnalyst()
{
    const int32_t season = CalLastSeasonIndex();
    int32_t comment = 0;
    if (season != 0 && DbExec("select DCON into ? from DCOP where DCOY = ?"_q, &comment, season) != DbResult::Ok)
        comment = 0;
    Sound().PlayMovie(kAnalystMovie, season);
    Sound().PlayMovie(kAnalystMovie, kFirstCommentClip + comment);
    Sound().RestartMusic();
    DB_TRY(PutNextTeamOnClock());
    moviePending_ = true;
    return DbResult::Ok;
}

void DraftDayTask::PromptForPick()
{
    prompting_ = true;
    Office().FlashHint(HudHint::DraftPick);
}

DbResult DraftDayTask::TickCpuClock()
{
    const bool due = elapsed_ + cpuDelay_ * kSecondsPerMinute >= kCpuClock || boardShown_;
    if (!due || (boardShown_ && !Screens().LevelShown(ScreenLevel::Top)))
        return DbResult::Ok;
    if (DraftCurrentPick() >= kDraftPicks)
        return Finish();
    DB_TRY(MakePick());
    ResetClock();
    if (!boardShown_ && DraftCurrentPick() < kDraftPicks && !prompting_)
        PromptForPick();
    if (clock_ != Clock::Done && DraftTeamOnClock(0) == FranUserTeamId())
        DB_TRY(UserOnClock());
    return DbResult::Ok;
}

DbResult DraftDayTask::TickUserClock()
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
        DB_TRY(PutNextTeamOnClock());
    return DbResult::Ok;
}

DbResult DraftDayTask::TickDone()
{
    active_ = false;
    ShowBoard(false);
    Office().OfferTaskEnd(LookupText("SC18"), LookupText("07CR"));
    Screens().Close(ScreenLevel::Base);
    Conversation().Reset();
    return DbResult::Ok;
}

DraftDayTask& DraftDay()
{
    return static_cast<DraftDayTask&>(TaskObjectOf(TaskType::DraftDay));
}

void DraftSetScreenPath(std::string_view path)
{
    Module().screenPath = std::string(path.substr(0, kScreenPathLength));
}

const std::string& DraftScreenPath()
{
    return Module().screenPath;
}

int32_t DraftCurrentRound()
{
    return DraftCurrentPick() / std::max(TeamCount(), 1);
}

int32_t DraftPoolCount()
{
    int32_t pool = 0;
    // A pool that can't be counted has nobody left in it, as after the draft.
    (void)DbExec("select count(*) into ? from DRPL where DRTM = ?"_q, &pool, kUndrafted);
    return pool;
}

int32_t DraftCityOnClock()
{
    int32_t city = kNoCityOnClock;
    if (DbExec("select CYID into ? from TEAM where TGID = ?"_q, &city, DraftTeamOnClock(0)) != DbResult::Ok)
        city = kNoCityOnClock;
    return city;
}

TeamId DraftTeamOnClock(int32_t pickOffset)
{
    TeamId team = kNoTeam;
    // Without the draft's tables nobody is on the clock.
    if (pickOffset == 0) {
        team = DbValueOr(team, "select TGID from DRIN"_q);
        return team;
    }
    team = DbValueOr(team, "select DPID from DRPK where DPNM = ?"_q, DraftCurrentPick() + pickOffset);
    return team;
}

int32_t DraftCurrentPick()
{
    int32_t pick = 0;
    // A draft that has not been opened stands before its first pick.
    (void)DbExec("select DPNM into ? from DRIN"_q, &pick);
    return pick;
}

TaskPtr MakeDraftDayTask(const TaskDef& def)
{
    return std::make_unique<DraftDayTask>(def);
}

}  // namespace franchise
