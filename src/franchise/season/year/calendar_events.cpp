#include "franchise/season/year/calendar_events.h"

#include "core/random/rand_gen.h"
#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/text_format.h"
#include "franchise/office/mail/mail_hooks.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/office/skivor_awards.h"
#include "franchise/personnel/development/development.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/league/week_engine.h"
#include "franchise/personnel/market/cpu_contracts.h"
#include "franchise/personnel/market/free_agency.h"
#include "franchise/personnel/market/market_day.h"
#include "franchise/personnel/market/releases.h"
#include "franchise/personnel/market/restricted.h"
#include "franchise/personnel/market/signing_sweeps.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/players/year_end.h"
#include "franchise/records/news/news_run.h"
#include "franchise/records/services/franchise_services.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_lines.h"
#include "franchise/season/manager/sim_reports.h"
#include "franchise/season/milestones.h"
#include "franchise/season/phases.h"
#include "franchise/season/schedule.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/steps/skivor_steps.h"
#include "franchise/season/tasks/practice.h"
#include "franchise/season/year/day_templates.h"
#include "franchise/staff/carousel/staff_offers.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/skivors/departures.h"
#include "franchise/staff/skivors/skivor_control.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "franchise/staff/steps/roster_steps.h"
#include "franchise/staff/trades/cpu_trades.h"

#include <array>
#include <memory>

namespace franchise {
namespace {

constexpr size_t kEventKindCount = 62;
/// A decided retirement is announced one to three days later.
constexpr int32_t kAnnouncementDays = 3;
constexpr uint32_t kAnnouncementSeedOffset = 127;
constexpr int32_t kDiscardedDrawCeiling = 1000;
/// The owner meeting that presents the year's goals.
constexpr int32_t kGoalsMeetingKind = 17;
/// Team ids from here up are the game's own teams, which no owner runs.
constexpr TeamId kFirstSpecialTeam = kLastLeagueTeam + 1;

// The mails that the handlers post.
constexpr MailType kDraftWeekAheadMail = static_cast<MailType>(25);
constexpr MailType kSkivorRetiredMail = static_cast<MailType>(5);
constexpr MailType kPlayerRetiredMail = static_cast<MailType>(6);
constexpr MailType kOwnerModeMail = static_cast<MailType>(12);

Slot Today()
{
    return CalTodayStart();
}

Slot DaysLater(Slot day, int32_t days)
{
    return static_cast<Slot>(day + days * kSlotsPerDay);
}

std::string TeamNameOf(TeamId team)
{
    if (team >= kFirstSpecialTeam)
        return "GAME";
    std::string name;
    // A notice only: a team that can't be read is told without its name.
    (void)DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, team);
    return name;
}

// The handlers, one class per kind.

/// While the computer's teams make the day's moves, each player who joins the user's team on the way is told on the
/// simulation screen; the hooks go again with the moves.
class SigningNotices {
public:
    SigningNotices()
    {
        FaSetNotify([](PlayerId player, TeamId team, OfferStatus status) {
            return status == OfferStatus::Signed ? SimSigningNotice(player, team) : DbResult::Ok;
        });
        CpuRosterHookSet([](PlayerId player, TeamId team, SweepEvent event) {
            const bool signs = event == SweepEvent::HoleFilled || event == SweepEvent::Upgraded;
            return signs ? SimSigningNotice(player, team) : DbResult::Ok;
        });
    }
    ~SigningNotices()
    {
        FaSetNotify({});
        CpuRosterHookSet({});
    }
    SigningNotices(const SigningNotices&) = delete;
    SigningNotices& operator=(const SigningNotices&) = delete;
};

class DayStartEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow&) override
    {
        const Slot today = Today();
        const Weekday weekday = CalTodayWeekday();
        const bool weekend = weekday == Weekday::Friday || weekday == Weekday::Saturday;
        bool offerSent = false;  // the daily offer of staff out of work, whether or not one went out
        if (!weekend && CalSlotInEventRange(today, Milestone::OffseasonStart, Milestone::ResigningStart) &&
            CalSlotInEventRange(DaysLater(today, 1), Milestone::OffseasonStart, Milestone::ResigningStart))
            DB_TRY(StaffCandidatesMail(offerSent));

        const Slot draft = CalEventSlot(Milestone::DraftStart);
        if (static_cast<Slot>(today + kSlotsPerWeek) == draft)
            DB_TRY(MailInbox::Send(kDraftWeekAheadMail, CalNowPlusWeek(), draft));

        if (weekday >= Weekday::Tuesday && weekday <= Weekday::Friday) {
            if (CalNowInPeriod(Period::EarlySigning) || CalNowInPeriod(Period::LateSigning)) {
                // The market's working day: offers are weighed and the computer teams sign.
                bool periodOver = false;
                const SigningNotices notices;
                DB_TRY(FaMarketDays(1, periodOver));
            }
            const Slot sheetsOpen = static_cast<Slot>(CalEventSlot(Milestone::OfferSheetsStart) + kSlotsPerDay);
            const Slot sheetsLast = static_cast<Slot>(CalEventSlot(Milestone::OfferSheetsEnd) - 3 * kSlotsPerDay);
            if (CalNowInPeriod(Period::OfferSheets) && CalSlotInRange(CalNow(), sheetsOpen, sheetsLast))
                DB_TRY(RfaCpuOffers());
        }
        const SigningNotices notices;
        return CpuContractDaily();
    }
};

class YearEndEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow&) override { return Season().YearEndRollover(); }
};

class OfficeEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow& event) override { return AwardMilestone(static_cast<int32_t>(event.type)); }
};

class SkivorRetireDecisionEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow&) override
    {
        const Slot today = Today();
        SkivorId skivor = kNoSkivor;
        DB_TRY(DbExec("select CCID into ? from CRTS where RTDS = ? and RTDT = 0"_q, &skivor, today));
        // The delay follows from the day and the skivor alone, so a replayed year announces him on the same day.
        const uint32_t seed = today + static_cast<uint32_t>(skivor) + kAnnouncementSeedOffset;
        core::RandGen generator(core::RandKind::Congruential, seed);
        const int32_t delay = core::RandInt(generator, kAnnouncementDays);
        for (uint32_t draw = 0; draw < seed % kAnnouncementDays + 1; ++draw)
            (void)core::RandInt(generator, kDiscardedDrawCeiling);
        const Slot announced = DaysLater(today, delay + 1);
        DB_TRY(DbExec("update CRTS set RTDT = ? where CCID = ?"_q, announced, skivor));
        return Season().InsertEvent(EventKind::SkivorRetire, announced);
    }
};

class SkivorRetireEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow& event) override
    {
        SkivorId skivor = kNoSkivor;
        DB_TRY(DbExec("select CCID into ? from CRTS where RTDT = ?"_q, &skivor, Today()));
        DB_TRY(DbExec("delete from CRTS where CCID = ?"_q, skivor));

        TeamId team = kNoTeam;
        StaffPost post = StaffPost::None;
        std::string first;
        std::string last;
        DB_TRY(DbExec("select TGID into ?, COPS into ?, CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &team,
                      &post, &first, &last, skivor));
        const bool otherTeam = team != FranUserTeamId() && FranUserSkivorId() != kNoSkivor;
        const std::string text = FillText("72SL", {{"SKIVORNAME", InitialAndName(first, last)},
                                                   {"POSITION", std::string(StaffPostAbbreviation(post))},
                                                   {"TEAMNAME", TeamNameOf(team)}});
        bool retired = false;
        DB_TRY(SkivorSurplusRetire(skivor, retired));
        if (!retired)
            return DbResult::Ok;
        if (otherTeam)
            DB_TRY(MailInbox::Send(kSkivorRetiredMail, CalNowPlusWeek(), skivor, team));
        SimNoticeLine(text, event.slot);
        return DbResult::Ok;
    }
};

class PlayerRetireDecisionEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow&) override
    {
        const Slot today = Today();
        PlayerId player = kNoPlayer;
        DB_TRY(DbExec("select PGID into ? from PRTS where RTDS = ? and RTDT = 0"_q, &player, today));
        const int32_t delay = core::RandomInRange(core::RandomStream::Game, kAnnouncementDays);
        const Slot announced = DaysLater(today, delay + 1);
        DB_TRY(DbExec("update PRTS set RTDT = ? where PGID = ?"_q, announced, player));
        return Season().InsertEvent(EventKind::PlayerRetire, announced);
    }
};

class PlayerRetireEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow& event) override
    {
        PlayerId player = kNoPlayer;
        DB_TRY(DbExec("select PGID into ? from PRTS where RTDT = ?"_q, &player, Today()));
        DB_TRY(DbExec("delete from PRTS where PGID = ?"_q, player));
        TeamId team = kNoTeam;
        Position position{};
        std::string first;
        std::string last;
        DB_TRY(DbExec("select TGID into ?, PPOS into ?, PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &team,
                      &position, &first, &last, player));
        DB_TRY(PlayerRetire(player));
        if (team == FranUserTeamId())
            DB_TRY(MailInbox::Send(kPlayerRetiredMail, CalNowPlusWeek(), player, team));
        SimNoticeLine(
            FillText("SL96", {{"PLAYERNAME", first + " " + last}, {"POSITION", std::string(PosAbbrev(position))}}),
            event.slot);
        return DbResult::Ok;
    }
};

class GoalsReviewEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow&) override
    {
        // A user who has lost his job has no team to set goals for until he takes another.
        if (FranOpenedAsNew() || !FranUserHasLeagueTeam())
            return DbResult::Ok;
        int32_t count = GoalsCount();
        if (count == 0) {
            const TeamId team = FranUserTeamId();
            DB_TRY(GoalStateEnter(GoalState::UserTeam));
            std::vector<int32_t> goals;
            DbResult result = GoalsChoose(team, goals);
            if (result == DbResult::Ok)
                result = GoalsStore(team, goals);
            DB_TRY(FirstFailure(result, GoalStateLeave()));
            count = GoalsCount();
        }
        return OwnerMeetingWrite({.kind = kGoalsMeetingKind, .goal = count});
    }
};

class StaffFillEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow&) override { return Session().AutoFillOpenPositions(); }
};

class StaffFillFinalEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow&) override { return Session().CheckStaffBudget(); }
};

class WeeklyStoryEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow&) override
    {
        DB_TRY(StoryNewsRunCurrentWeek());
        // At least one day on, even when today is the day itself.
        Slot day = DaysLater(Today(), 1);
        while (CalWeekdayOfSlot(day) != Weekday::Tuesday)
            day = DaysLater(day, 1);
        return Season().InsertEvent(EventKind::WeeklyStory, day);
    }
};

/// A waived player's claims close: his data word is the player.
class WaiverDeadlineEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow& event) override { return OnWaiverDeadline(static_cast<PlayerId>(event.data)); }
};

/// The line that tells of a skivor whom the staff carousel signed.
DbResult ReportCarouselSigning(SkivorId skivor, TeamId team, StaffReply reply)
{
    if (reply != StaffReply::Signed)
        return DbResult::Ok;
    StaffPost post = StaffPost::None;
    std::string first;
    std::string last;
    DB_TRY(DbExec("select COPS into ?, CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &post, &first, &last,
                  skivor));
    SimNoticeLine(FillText("SL99", {{"SKIVORNAME", InitialAndName(first, last)},
                                    {"POSITION", std::string(StaffPostAbbreviation(post))},
                                    {"TEAMNAME", TeamNameOf(team)}}),
                  CalNow());
    return DbResult::Ok;
}

class ResignPeriodEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow& event) override
    {
        // The staff carousel runs as the phase moves on, and each of its signings is told as it happens.
        OfferEventObserverSet(ReportCarouselSigning);
        if (Season().IsActive())
            SimNoticeLine("STARTING RE-SIGN PERIOD...", event.slot);
        const DbResult advanced = PhaseAdvance();
        OfferEventObserverSet({});
        return advanced;
    }
};

class OffseasonStepEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow& event) override
    {
        switch (event.type) {
        case EventKind::OfferSheetsOpen:
            // Before the sheets open the computer teams tag and tender their own players.
            DB_TRY(FranchiseTagCpu());
            DB_TRY(RfaCpuTender());
            DB_TRY(PhaseAdvance());
            return RfaCpuOffers();
        case EventKind::FreeAgencyOpens:
            // The sheets close: each team matches or lets go the offers made to its players.
            DB_TRY(RfaCpuMatch());
            return PhaseAdvance();
        case EventKind::DraftOpens:
            return PhaseAdvance();
        default:
            DB_TRY(PhaseAdvance());
            return GoalsPassDrafted();
        }
    }
};

class TrainingCampEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow& event) override
    {
        if (Season().IsActive())
            SimNoticeLine("STARTING THE TRAINING CAMP", event.slot);
        DB_TRY(PhaseAdvance());
        DB_TRY(GoalsPassSignedFreeAgents());
        DB_TRY(PhaseAdvance());
        DB_TRY(GoalsPassCapRoom());
        const SkivorId skivor = FranUserSkivorId();
        DB_TRY(SkivorUserControlSet(skivor, SkivorControl::User));
        for (const FourCc taskSwitch : kSkivorTaskSwitches)
            DB_TRY(SkivorTaskSwitchSet(skivor, taskSwitch, true));
        return DbResult::Ok;
    }
};

class RegularSeasonEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow& event) override
    {
        // The scouting list is the off-season's: the season's scouting starts from nobody.
        DB_TRY(AllowNoRow(FranPtbsClear()));
        if (Season().IsActive())
            SimNoticeLine("STARTING THE REGULAR SEASON", event.slot);
        DB_TRY(PhaseAdvance());
        DB_TRY(PhaseAdvance());
        // The first week of the season begins here rather than at a week's end: the computer's teams fill what the
        // preseason's last games left them short of before it.
        return CpuFreeAgentWeekSteps();
    }
};

class OwnerModeMailEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow&) override
    {
        Session().SetMode(CareerMode::None);
        if (CurrentPhase() != Phase::OwnerMode && FranOpenedAsNew())
            return DbResult::Ok;
        const Slot due = CalEventSlot(Milestone::CombineStart);
        return MailInbox::Send(kOwnerModeMail, due, due);
    }
};

class HallOfFameEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow&) override { return SkivorHallOfFameCheck(); }
};

class OfficeRoomEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow&) override
    {
        // The rooms are dressed for the date: their boards and lights follow the calendar.
        Office().RefreshRooms();
        return DbResult::Ok;
    }
};

class WeekAdvanceEvent final : public CalEventHandler {
public:
    DbResult Handle(const EventRow& event) override;
};

struct HandlerTable {
    CalEventHandler none;
    DayStartEvent dayStart;
    YearEndEvent yearEnd;
    OfficeEvent office;
    WeekAdvanceEvent weekAdvance;
    SkivorRetireDecisionEvent skivorDecision;
    SkivorRetireEvent skivorRetire;
    PlayerRetireDecisionEvent playerDecision;
    PlayerRetireEvent playerRetire;
    GoalsReviewEvent goalsReview;
    StaffFillEvent staffFill;
    StaffFillFinalEvent staffFillFinal;
    WeeklyStoryEvent weeklyStory;
    WaiverDeadlineEvent waiverDeadline;
    ResignPeriodEvent resignPeriod;
    OffseasonStepEvent offseasonStep;
    TrainingCampEvent trainingCamp;
    RegularSeasonEvent regularSeason;
    OwnerModeMailEvent ownerModeMail;
    HallOfFameEvent hallOfFame;
    OfficeRoomEvent officeRoom;

    std::array<CalEventHandler*, kEventKindCount> byKind{};
};

struct EventsState {
    HandlerTable handlers;
    bool filled = false;
};

EventsState state;

// The weekly office business.

/// Office hours come two or three days before the user's next game, once a week.
constexpr Slot kOfficeHoursLeadDays = 3;
constexpr int32_t kOfficeHoursEarliestDays = 2;
constexpr int32_t kOfficeHoursLatestDays = 3;
constexpr int32_t kOfficeHoursChance = 100;
/// A fast-forward aimed further ahead than this brings no trade offers.
constexpr Slot kTradeNoticeHorizon = 2 * kSlotsPerWeek;
constexpr int32_t kTradeOfferPercent = 100;
constexpr int32_t kTradeOfferStride = 10;

std::optional<Slot> PickOfficeHoursSlot(SeasonManager& season)
{
    if (season.FindTaskAfter(TaskType::StaffOfficeHours))
        return std::nullopt;
    const std::optional<PeerTaskRow> game = season.FindPeerTaskAt(FranUserTeamId());
    if (!game || game->slot < CalNow() + kOfficeHoursLeadDays * kSlotsPerDay)
        return std::nullopt;
    const int32_t days =
        core::RandomBetween(core::RandomStream::Game, kOfficeHoursEarliestDays, kOfficeHoursLatestDays);
    return static_cast<Slot>(game->slot - days * kSlotsPerDay);
}

DbResult ScheduleOfficeHours(SeasonManager& season)
{
    if (CalNow() < CalEventSlot(Milestone::PreseasonStart))
        return DbResult::Ok;
    const std::optional<Slot> slot = PickOfficeHoursSlot(season);
    (void)core::RandomInRange(core::RandomStream::Game, kOfficeHoursChance);  // every draw lets the task through
    if (!slot)
        return DbResult::Ok;
    return AllowNoRow(season.ScheduleTaskInOpenTime(TaskType::StaffOfficeHours, 1, 0, *slot));
}

/// A skivor who acts as his own general manager hears of the computer's trade ideas at the start of each week.
DbResult WeekStartNotices(const SeasonManager& season)
{
    bool generalManager = false;
    // A career between jobs has no skivor of the user's to hear of trades.
    DB_TRY(AllowNoRow(DbExec("select CIGM into ? from SKVR where CCID = ?"_q, &generalManager, FranUserSkivorId())));
    if (!generalManager || (season.IsSimming() && season.SimTarget() > CalNow() + kTradeNoticeHorizon))
        return DbResult::Ok;
    return CpuTradeOfferNotice();
}

// The user's play-off week is laid anew once its games are known.

struct RoundMarker {
    WeekType type;
    TaskType marker;
};

constexpr std::array kRoundMarkers = {
    RoundMarker{WeekType::WildCard, TaskType::WildCardGames},
    RoundMarker{WeekType::Divisional, TaskType::DivisionalGames},
    RoundMarker{WeekType::Conference, TaskType::ConferenceGames},
    RoundMarker{WeekType::Championship, TaskType::ChampionshipGame},
    RoundMarker{WeekType::AllStar, TaskType::AllStarGame},
};

/// The day of the week on which a game that falls on it leaves the following day to the user.
constexpr int32_t kLateGameDay = 2;

DbResult ClearDay(SeasonManager& season, Slot day)
{
    return season.DeleteTasksBetween(static_cast<Slot>(day + 1), static_cast<Slot>(day + kSlotsPerDay));
}

/// The user's game of the week, or of the week after it.
std::optional<std::pair<int32_t, int32_t>> UserGameDay(int32_t week)
{
    const TeamId team = FranUserTeamId();
    for (const int32_t candidate : {week, week + 1}) {
        int32_t day = 0;
        WeekType type = WeekType::Unknown;
        const DbResult found = DbExec("select GDAT into ?, SEWT into ? from SCHD where SEWN = ? and (GHTG = ? or "
                                      "GATG = ?)"_q,
                                      &day, &type, candidate, team, team);
        if (found == DbResult::Ok && (type == WeekType::Regular || IsPlayoffWeek(type)))
            return std::pair{candidate, day};
    }
    return std::nullopt;
}

DbResult RelayUserPlayoffDays(SeasonManager& season, WeekType type, TaskType marker, int32_t week)
{
    const std::optional<std::pair<int32_t, int32_t>> game = UserGameDay(week);
    if (!game)
        return DbResult::Ok;
    const std::optional<TaskRow> first = season.FindTaskOfType(marker);
    if (!first) {
        // No round of days to lay: the game-day task only moves to the kick-off of a game on its own day.
        std::optional<TaskRow> gameDay = season.FindTaskAfter(TaskType::GameDay);
        const std::optional<PeerTaskRow> next = season.FindPeerTaskAt(FranUserTeamId());
        if (!gameDay || !next || CalDayStart(gameDay->slot) != CalDayStart(next->slot))
            return DbResult::Ok;
        gameDay->slot = next->slot;
        gameDay->length = static_cast<Slot>(kSlotsPerDay - 1 - next->slot % kSlotsPerDay);
        return season.UpdateTaskRow(*gameDay);
    }
    const Slot firstDay = CalDayStart(first->slot);
    const Slot gameSlot = CalGameSlot(type, game->first, game->second, 0);
    const int32_t days = CalDaysBetween(firstDay, CalDayStart(gameSlot)) + 1;
    const std::vector<DayTemplate> templates = DayTemplatesForSpan(days);
    Slot day = firstDay;
    for (const DayTemplate& tasks : templates) {
        DB_TRY(ClearDay(season, day));
        DB_TRY(CalWriteDayTemplate(day, tasks));
        day = static_cast<Slot>(day + kSlotsPerDay);
    }
    if (game->second == kLateGameDay) {
        DB_TRY(ClearDay(season, day));
        DB_TRY(CalWriteDayTemplate(day, FillDayTemplate(TaskType::DayOff)));
    }
    season.MoveToNextAfterMarker();
    return DbResult::Ok;
}

}  // namespace

int32_t UserGamesFromWeek(int32_t week)
{
    const TeamId team = FranUserTeamId();
    return DbCount("select * from SCHD where SEWN >= ? and (GHTG = ? or GATG = ?)"_q, week, team, team);
}

bool UserLostConferenceGame()
{
    const TeamId team = FranUserTeamId();
    GameStatus status = GameStatus::NoGame;
    TeamId home = kNoTeam;
    if (DbExec("select GSTA into ?, GHTG into ? from SCCO where SEWT = ? and (GHTG = ? or GATG = ?)"_q, &status, &home,
               WeekType::Conference, team, team) != DbResult::Ok)
        return false;
    return home == team ? status == GameStatus::AwayWon : status == GameStatus::HomeWon;
}

DbResult CpuTradeOfferNotice()
{
    if (CalNowInEventRange(Milestone::BreakStart, Milestone::BreakEnd))
        return DbResult::Ok;
    bool found = false;
    TradeOffer offer;
    DB_TRY(CpuTradeOfferToUser(kTradeOfferPercent, kTradeOfferStride, RememberOffer::Yes, found, offer));
    if (!found)
        return DbResult::Ok;
    // The mail names the offering team, the player it offers and the user's player it wants.
    return MailInbox::Send(MailType::TradeOffer, CalNowPlusTwoWeeks(), offer.offered.team, offer.offered.players[0],
                           offer.wanted.players[0]);
}

namespace {

/// The user's team is out before the all-star game: his days up to it are days off, and the year's end meeting is
/// put into the first free time.
DbResult RelayAllStarWeekOut(SeasonManager& season, int32_t week)
{
    const std::optional<TaskRow> first = season.FindTaskOfType(TaskType::AllStarGame);
    if (!first)
        return DbResult::Ok;
    int32_t gameDay = 0;
    DB_TRY(DbExec("select GDAT into ? from SCHD where SEWN = ? and SEWT = ?"_q, &gameDay, week, WeekType::AllStar));
    const Slot firstDay = CalDayStart(first->slot);
    const Slot gameSlot = CalDayStart(CalGameSlot(WeekType::AllStar, week, gameDay, 0));
    Slot day = firstDay;
    for (; day < gameSlot; day = static_cast<Slot>(day + kSlotsPerDay)) {
        DB_TRY(ClearDay(season, day));
        DB_TRY(CalWriteDayTemplate(day, FillDayTemplate(TaskType::DayOff)));
    }
    DB_TRY(ClearDay(season, day));
    DB_TRY(CalWriteDayTemplate(day, FillDayTemplate(TaskType::AllStarGameDay)));
    DB_TRY(AllowNoRow(season.ScheduleTaskInOpenTime(TaskType::EndOfYearMeeting, 1, 0, firstDay)));
    season.MoveToNextAfterMarker();
    return DbResult::Ok;
}

DbResult CalRelayPlayoffWeek(SeasonManager& season, WeekType type, int32_t week)
{
    const auto found = std::ranges::find(kRoundMarkers, type, &RoundMarker::type);
    if (found == kRoundMarkers.end())
        return DbResult::Ok;
    const TaskType marker = found->marker;
    if (UserGamesFromWeek(week) > 0)
        return RelayUserPlayoffDays(season, type, marker, week);
    if (type == WeekType::AllStar && UserLostConferenceGame())
        return RelayAllStarWeekOut(season, week);
    // The round's days become days off; in the all-star week the first of them is the year's end meeting.
    std::vector<Slot> days;
    CalendarTable& tasks = *season.CursorOfKind(CalendarKind::Tasks);
    tasks.Rewind();
    while (tasks.NextOfType(static_cast<int32_t>(marker)))
        days.push_back(static_cast<Slot>(tasks.CurrentEntry().slot));
    for (size_t i = 0; i < days.size(); ++i) {
        const bool meeting = type == WeekType::AllStar && i == 0;
        DB_TRY(season.SetTaskTypeAt(days[i], meeting ? TaskType::EndOfYearMeeting : TaskType::DayOff));
    }
    return DbResult::Ok;
}

// The week's close.

bool WeekIsHeldBack(Slot slot)
{
    if (!CalNowInPeriod(Period::Preseason) && !CalNowInPeriod(Period::RegularSeason) &&
        !CalNowInPeriod(Period::Postseason))
        return true;
    const Slot championship = CalEventSlot(Milestone::ChampionshipStart);
    if (CalSlotInRange(slot, championship, static_cast<Slot>(championship + kSlotsPerWeek + 1)))
        return true;
    const Slot lastPreseasonWeek = static_cast<Slot>(CalEventSlot(Milestone::PreseasonStart) + 4 * kSlotsPerWeek);
    return slot > lastPreseasonWeek && slot <= CalEventSlot(Milestone::RegularSeasonStart);
}

/// The play-off games of the new week get their teams, now that the last round has decided them.
DbResult WeekAdvanceUpdatePlayoffGames(SeasonManager& season)
{
    SeasonWeek week{};
    DB_TRY(CalSeasonWeek(week));
    if (!IsPlayoffWeek(week.type))
        return DbResult::Ok;
    int32_t game = 0;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    DbScan games("select SGNM into ?, GHTG into ?, GATG into ? from SCHD where SEWN = ? and SEWT = ?"_q, &game, &home,
                 &away, week.number, week.type);
    while (games.Next()) {
        // The rows are found before any is written, since a write reads the manager's rows again with this cursor.
        std::vector<PeerTaskRow> rows;
        CalendarTable& peerTasks = *season.CursorOfKind(CalendarKind::PeerTasks);
        peerTasks.Rewind();
        while (peerTasks.Next()) {
            const PeerTaskRow row = PeerTaskRowOf(peerTasks.CurrentEntry());
            if (row.type == PeerTaskKind::Game && row.week == week.number && row.weekType == week.type &&
                row.game == game)
                rows.push_back(row);
        }
        for (PeerTaskRow& row : rows) {
            row.home = home;
            row.away = away;
            DB_TRY(season.UpdatePeerTask(row));
        }
    }
    DB_TRY(games.Result());
    return CalRelayPlayoffWeek(season, week.type, week.number);
}

DbResult WeekAdvanceEvent::Handle(const EventRow& event)
{
    // Mails whose time is up leave the inbox each week, so that the office's mail count speaks only of the mails
    // that the user can still read.
    DB_TRY(MailInbox::PurgeExpired());
    // In the training camp, which has no games, every team develops here.
    if (CalNowInPeriod(Period::TrainingCamp))
        DB_TRY(DevWeeklyAllTeams(DevTeams::All));
    DB_TRY(EvaluatePracticeFocus());
    DB_TRY(WeekStartNotices(Season()));

    if (WeekIsHeldBack(event.slot)) {
        WeekType type = WeekType::Unknown;
        DB_TRY(DbExec("select SEWT into ? from SEAI"_q, &type));
        if (type == WeekType::SeasonOver)
            DB_TRY(InjAdvance(InjuryStage::SeasonWeek));
        return WeeklyTrustMails();
    }

    CheckConsistency(SchedOpenGameCount() == 0, "EOW GAMECOUNT MISMATCH");
    // Teams with a game this week develop on its day.
    if (!CalNowInPeriod(Period::Postseason))
        DB_TRY(DevWeeklyAllTeams(DevTeams::WithoutGame));
    SeasonWeek before{};
    DB_TRY(CalSeasonWeek(before));
    DB_TRY(WeekAdvance());
    SeasonWeek after{};
    DB_TRY(CalSeasonWeek(after));
    CheckConsistency(after.type != before.type || after.number != before.number, "FAILED TO ADVANCE WEEK");
    // The computer's teams that play in the new week fill the positions that they are short of before its games:
    // nothing else signs for them outside the free-agency periods.
    DB_TRY(CpuFreeAgentWeekSteps());

    if (after.type == WeekType::WildCard) {
        DB_TRY(GoalsPassPlayerRanks());
        DB_TRY(GoalsPassTeamRanks());
    }
    if (before.type == WeekType::Regular || IsPlayoffWeek(before.type))
        DB_TRY(GoalsPassPlayoffs());
    SeasonManager& season = Season();
    DB_TRY(WeekAdvanceUpdatePlayoffGames(season));
    season.MoveToNextAfterMarker();
    DB_TRY(ScheduleOfficeHours(season));
    DB_TRY(AwardMilestone(static_cast<int32_t>(EventKind::WeekAdvance)));
    return WeeklyTrustMails();
}

}  // namespace

void CalEventHandlerTableInit()
{
    HandlerTable& table = state.handlers;
    table.byKind.fill(&table.none);
    const auto set = [](EventKind kind, CalEventHandler& handler) {
        state.handlers.byKind[static_cast<size_t>(kind)] = &handler;
    };
    set(EventKind::DayClose, table.dayStart);
    set(EventKind::YearEnd, table.yearEnd);
    for (const EventKind kind :
         {EventKind::RegularSeasonOver, EventKind::ChampionshipOver, EventKind::SecondConferenceGameOver,
          EventKind::FirstConferenceGameOver, EventKind::AllStarGameOver, EventKind::PlayoffsBegin})
        set(kind, table.office);
    set(EventKind::WeekAdvance, table.weekAdvance);
    set(EventKind::SkivorRetireDecision, table.skivorDecision);
    set(EventKind::SkivorRetire, table.skivorRetire);
    set(EventKind::PlayerRetireDecision, table.playerDecision);
    set(EventKind::PlayerRetire, table.playerRetire);
    set(EventKind::GoalsReview, table.goalsReview);
    set(EventKind::StaffFill, table.staffFill);
    set(EventKind::StaffFillFinal, table.staffFillFinal);
    set(EventKind::WeeklyStory, table.weeklyStory);
    set(EventKind::WaiverDeadline, table.waiverDeadline);
    set(EventKind::ResignPeriod, table.resignPeriod);
    for (const EventKind kind :
         {EventKind::OfferSheetsOpen, EventKind::FreeAgencyOpens, EventKind::DraftOpens, EventKind::DraftCloses})
        set(kind, table.offseasonStep);
    set(EventKind::TrainingCamp, table.trainingCamp);
    set(EventKind::RegularSeason, table.regularSeason);
    set(EventKind::OwnerModeMail, table.ownerModeMail);
    set(EventKind::HallOfFame, table.hallOfFame);
    set(EventKind::Messages, table.officeRoom);
    state.filled = true;
}

DbResult CalEventHandle(const EventRow& event)
{
    if (!state.filled)
        CalEventHandlerTableInit();
    const auto kind = static_cast<size_t>(event.type);
    if (kind >= kEventKindCount)
        return DbResult::Ok;
    return state.handlers.byKind[kind]->Run(event);
}

DbResult ScheduleSkivorRetirement(SkivorId, Slot slot)
{
    return Season().InsertEvent(EventKind::SkivorRetireDecision, slot);
}

DbResult SchedulePlayerRetirement(PlayerId, Slot slot)
{
    return Season().InsertEvent(EventKind::PlayerRetireDecision, slot);
}

void RetirementSchedulersInstall()
{
    RetirementSetNotify(SchedulePlayerRetirement);
    DepartureObserverSet([](TeamId, SkivorId skivor, Slot slot) { return ScheduleSkivorRetirement(skivor, slot); });
}

}  // namespace franchise
