/*
 * Lays a whole season into the calendar: the user's office days, the games and the year's events.
 * CalGenerateSeason builds the schedules, then hands one DayWriter through the offseason,
 * preseason, regular season and postseason, so that each step starts on the day where the one
 * before stopped. In the preseason and regular season the games are entered first and the user's
 * days are fitted around them. The year's events come last, because their range ends at the day
 * the writer has reached.
 */
#include "franchise/season/year/season_calendar.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/season_steps.h"
#include "franchise/personnel/league/week_engine.h"
#include "franchise/personnel/players/year_end.h"
#include "franchise/records/goals/goal_updates.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/year/calendar_events.h"
#include "franchise/season/year/day_templates.h"

namespace franchise {
namespace {

using enum TaskType;

// Serves both as the length of each game entered and as the delay of the game-over events after
// their milestones, so a change moves both.
constexpr Slot kGameLength = CalDateParts(0, 0, 3, 0);
/// A calendar that is laid after this season is the career's last.
constexpr int32_t kLastRenewedSeason = 27;

constexpr DayTemplate kOff = FillDayTemplate(DayOff);

/// Monday to Friday.
using WorkWeek = std::array<DayTemplate, 5>;

constexpr WorkWeek SigningWeek(TaskType mondayAfternoon)
{
    return {SplitDay(OwnerMeeting, mondayAfternoon), SplitDay(ScoutPlayers, SignPlayers),
            SplitDay(SelectClothing, SignPlayers), SplitDay(TradePlayers, SignPlayers),
            SplitDay(PlayDesigner, SignPlayers)};
}

constexpr WorkWeek kResigningWeek = {SplitDay(OwnerMeeting, WeeklyStaffMeeting), SplitDay(ScoutPlayers, ResignPlayers),
                                     SplitDay(SelectClothing, ResignPlayers), SplitDay(ResignPlayers, ResignPlayers),
                                     SplitDay(ResignPlayers, ResignPlayers)};
constexpr WorkWeek kCampWeek = {
    SplitDay(OwnerMeeting, WeeklyStaffMeeting), SplitDay(ScoutPlayers, InsideDrillsNoContact),
    SplitDay(PassSkeletonNoContact, ReceiversNoContact), SplitDay(ScrimmageContact, BacksNoContact),
    SplitDay(ScrimmageContact, LinemenNoContact)};
constexpr WorkWeek kIdleWeek = {kOff, kOff, kOff, kOff, kOff};

// Covers the days from first up to, but without, end. Monday to Friday take their entry of week;
// Saturday and Sunday take weekend.
struct Stretch {
    Milestone first;
    Milestone end;
    WorkWeek week;
    DayTemplate weekend = kOff;
};

// Must stay in order of time, since the day writer can't go back. Gaps between stretches, such as
// from CombineEnd to OfferSheetsStart, become days off.
constexpr Stretch kOffseasonStretches[] = {
    {Milestone::TendersStart, Milestone::CombineStart, kResigningWeek},
    {Milestone::CombineStart, Milestone::CombineEnd, kIdleWeek},
    {Milestone::OfferSheetsStart, Milestone::EarlySigningStart, SigningWeek(SignPlayers)},
    {Milestone::EarlySigningStart, Milestone::DraftStart, SigningWeek(WeeklyStaffMeeting)},
    {Milestone::DraftStart, Milestone::DraftEnd, kIdleWeek, FillDayTemplate(DraftDay)},
    {Milestone::LateSigningStart, Milestone::BreakStart, SigningWeek(WeeklyStaffMeeting)},
    {Milestone::BreakStart, Milestone::TrainingCampStart, kIdleWeek},
    {Milestone::TrainingCampStart, Milestone::PreseasonMonday, kCampWeek},
};

struct PlayoffRound {
    Milestone marker;
    Milestone end;
    TaskType days;
};

constexpr PlayoffRound kPlayoffRounds[] = {
    {Milestone::WildCardStart, Milestone::WildCardEnd, WildCardGames},
    {Milestone::DivisionalStart, Milestone::DivisionalEnd, DivisionalGames},
    {Milestone::ConferenceStart, Milestone::ConferenceEnd, ConferenceGames},
    {Milestone::ChampionshipStart, Milestone::ChampionshipEnd, ChampionshipGame},
};

struct DatedEvent {
    EventKind kind;
    Milestone milestone;
    Slot offset = 0;
};

// The table is not in order of time: PlayoffsBegin stands below RegularSeasonOver but has the
// earlier slot. WeeklyStory gets only its first event here, one slot after YearBegins, as it posts
// its own next one.
constexpr DatedEvent kDatedEvents[] = {
    {EventKind::GoalsReview, Milestone::YearStart, 1},
    {EventKind::RegularSeasonOver, Milestone::RegularSeasonEnd, kOpeningTime + 1},
    {EventKind::FirstConferenceGameOver, Milestone::FirstConferenceGame, kGameLength},
    {EventKind::SecondConferenceGameOver, Milestone::SecondConferenceGame, kGameLength},
    {EventKind::ChampionshipOver, Milestone::ChampionshipGame, kGameLength},
    {EventKind::AllStarGameOver, Milestone::AllStarGame, kGameLength},
    {EventKind::PlayoffsBegin, Milestone::RegularSeasonEnd},
    {EventKind::HallOfFame, Milestone::OffseasonStart, 2},
    {EventKind::ResignPeriod, Milestone::TendersStart},
    {EventKind::OfferSheetsOpen, Milestone::OfferSheetsStart},
    {EventKind::FreeAgencyOpens, Milestone::FreeAgencyStart},
    {EventKind::DraftOpens, Milestone::DraftStart},
    {EventKind::DraftCloses, Milestone::DraftEnd},
    {EventKind::TrainingCamp, Milestone::TrainingCampStart},
    {EventKind::RegularSeason, Milestone::RegularSeasonStart},
    {EventKind::OwnerModeMail, Milestone::OffseasonStart},
    {EventKind::YearBegins, Milestone::FirstSlot},
    {EventKind::WeeklyStory, Milestone::FirstSlot, 1},
};

/// Writes the user's days one after the other.
class DayWriter {
public:
    [[nodiscard]] Slot Day() const { return day_; }

    // The position moves on before the write, so a failed write uses up its day too; callers stop
    // at the first failure.
    DbResult Write(const DayTemplate& tasks)
    {
        return CalWriteDayTemplate(std::exchange(day_, static_cast<Slot>(day_ + kSlotsPerDay)), tasks);
    }

    // Writes whole days while the next one starts before end: an end in the middle of a day still
    // gets that day, and an end already reached writes nothing.
    DbResult WriteUntil(Slot end, const DayTemplate& tasks)
    {
        while (day_ < end)
            DB_TRY(Write(tasks));
        return DbResult::Ok;
    }

private:
    Slot day_ = 0;
};

DbResult CalLaySeasonDays(DayWriter& days)
{
    DB_TRY(days.Write(CalYearIs2006() ? SplitDay(Orientation, StartOfYearMeeting)
                                      : SplitDay(StartOfYearMeeting, FreeTime)));
    DB_TRY(days.Write(SplitDay(WeeklyStaffMeeting, ManageStaff)));
    // Slot 0 is a Monday and two days are written by now, so this adds Wednesday to Friday.
    DB_TRY(days.WriteUntil(std::tuple_size_v<WorkWeek> * kSlotsPerDay, SplitDay(ManageStaff, ManageStaff)));

    for (const Stretch& stretch : kOffseasonStretches) {
        DB_TRY(days.WriteUntil(CalEventSlot(stretch.first), kOff));
        for (const Slot end = CalEventSlot(stretch.end); days.Day() < end;) {
            // Day 0 is Monday, so 5 and 6 lie past the five work days and take the weekend's
            // template.
            const auto day = static_cast<size_t>(CalSlotParts(days.Day()).day);
            DB_TRY(days.Write(day < stretch.week.size() ? stretch.week[day] : stretch.weekend));
        }
    }
    return DbResult::Ok;
}

/// Enters the games of the week types into the games' calendar.
DbResult CalLayGames(WeekType first, WeekType last)
{
    // The scan fills this one row again for each game; type and length stay, and the slot is
    // worked out anew before each insert.
    PeerTaskRow game{.type = PeerTaskKind::Game, .length = kGameLength};
    int32_t day = 0;
    int32_t minutes = 0;
    DbScan games("select SEWT into ?, SEWN into ?, SGNM into ?, GHTG into ?, GATG into ?, GDAT into ?, GTOD into ? "
                 "from SCCO where SEWT >= ? and SEWT <= ? order by SEWN, SGNM"_q,
                 &game.weekType, &game.week, &game.game, &game.home, &game.away, &day, &minutes, first, last);
    while (games.Next()) {
        game.slot = CalGameSlot(game.weekType, game.week, day, minutes);
        DB_TRY(Season().InsertPeerTask(game));
    }
    return games.Result();
}

/// Enters the games, and fills the user's days up to his last one.
DbResult CalLayGameWeeks(DayWriter& days, WeekType type)
{
    // The loop below finds games through the calendar, so they must be in it first. From a Monday
    // to a Sunday game the span is 6 + 1 = 7 days; with a week skipped it is 14. Each span ends on
    // the game's day, which moves the writer past that game and lets the loop end.
    DB_TRY(CalLayGames(type, type));
    const TeamId team = FranUserTeamId();
    while (const std::optional<PeerTaskRow> game = Season().PeerTaskAtOrAfter(days.Day(), team)) {
        for (const DayTemplate& day : DayTemplatesForSpan(CalDaysBetween(days.Day(), game->slot) + 1))
            DB_TRY(days.Write(day));
    }
    return DbResult::Ok;
}

DbResult CalLayPostseason(DayWriter& days)
{
    SeasonManager& season = Season();
    for (const PlayoffRound& round : kPlayoffRounds) {
        DB_TRY(season.InsertTask(RoundMarker, CalEventSlot(round.marker), 1));
        // The days from the writer's position to the round's end all carry its task, whether or
        // not the user's team plays.
        DB_TRY(days.WriteUntil(CalEventSlot(round.end), FillDayTemplate(round.days)));
    }

    const bool careerEnds = CalLastSeasonIndex() >= kLastRenewedSeason;
    DayTemplate reviewDay = FillDayTemplate(EndOfYearMeeting);
    reviewDay.front() = ReadOffers;
    DB_TRY(days.Write(careerEnds ? FillDayTemplate(GameOver) : reviewDay));
    DB_TRY(days.WriteUntil(CalEventSlot(Milestone::AllStarEnd), FillDayTemplate(careerEnds ? GameOver : DayOff)));

    // This day's task is inserted directly and the writer stays on the day, so the caller takes it
    // as the year's end. YearEnd falls one slot before that task.
    const auto nextYear = static_cast<Slot>(days.Day() + kOpeningTime);
    DB_TRY(season.InsertTask(careerEnds ? GameOver : NextSeason, nextYear, kSlotsPerOfficeDay));
    DB_TRY(season.InsertEvent(EventKind::YearEnd, nextYear - 1));
    return CalLayGames(WeekType::WildCard, WeekType::AllStar);
}

/// The year's retirements of players and departures of skivors are chosen, each dated in its table (PRTS, CRTS).
DbResult RetirementsPlan()
{
    DB_TRY(RetirementChoose());
    return StaffDeparturesPlan();
}

DbResult CalLayYearEvents(Slot yearEnd)
{
    SeasonManager& season = Season();
    for (Slot day = 0; day <= yearEnd; day += kSlotsPerDay)
        DB_TRY(season.InsertEvent(EventKind::DayClose, day + kClosingTime));

    // A week closes on Sunday night, but on Monday night while there are Monday games.
    const Slot firstGames = CalEventSlot(Milestone::PreseasonStart);
    const Slot playoffs = CalEventSlot(Milestone::WildCardStart);
    // Starts at the second Monday, as no week closes before the first. Outside the weeks of Monday
    // games, day 7 steps back to day 6, a Sunday. The event shares its slot with that day's
    // DayClose.
    for (Slot monday = kSlotsPerWeek; monday <= yearEnd; monday += kSlotsPerWeek) {
        const Slot day = CalSlotInRange(monday, firstGames, playoffs) ? monday : monday - kSlotsPerDay;
        DB_TRY(season.InsertEvent(EventKind::WeekAdvance, day + kClosingTime));
    }

    for (const DatedEvent& event : kDatedEvents) {
        // The test comes before the offset is added, since kNoSlot plus an offset would pass for a
        // real slot.
        if (const Slot slot = CalEventSlot(event.milestone); slot != kNoSlot)
            DB_TRY(season.InsertEvent(event.kind, slot + event.offset));
    }
    if (!CalIsFirstSeason())
        DB_TRY(RetirementsPlan());
    return WeeklyGoalsPostEvents(static_cast<int32_t>(EventKind::Messages));
}

}  // namespace

DbResult CalGenerateSeason()
{
    DB_TRY(SeasonSchedulesBuild(CalSeasonBaseYear()));

    DayWriter days;
    DB_TRY(CalLaySeasonDays(days));
    // The regular season's games are entered only after these days are laid, so this call's loop
    // ends at the user's last preseason game.
    DB_TRY(CalLayGameWeeks(days, WeekType::Preseason));
    DB_TRY(CalLayGameWeeks(days, WeekType::Regular));
    DB_TRY(days.WriteUntil(CalEventSlot(Milestone::PostseasonStart), kOff));
    DB_TRY(CalLayPostseason(days));
    return CalLayYearEvents(days.Day());
}

}  // namespace franchise
