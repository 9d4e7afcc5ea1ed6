/*
 * Resolves a milestone to a slot in two steps: a rule names an anchor and a distance in days, then
 * the anchor is worked out from the calendar or looked up in SCCO. Periods are pairs of
 * milestones, so range and window questions come down to CalEventSlot and a comparison of slots.
 * Scheduled games are placed by counting from the preseason or the kickoff. The conference and
 * championship anchors use that path, which itself needs just those two calendar anchors and so
 * never circles back. No slot is kept between calls.
 */
#include "franchise/season/milestones.h"

#include <array>

namespace franchise {
namespace {

/// The dates that milestones are counted from.
enum class Anchor {
    YearStart,
    MarchSecond,
    MarchSaturday,
    DraftSaturday,
    MayFirst,
    JulyFifth,
    Preseason,
    Kickoff,
    FirstConferenceGame,
    SecondConferenceGame,
    ChampionshipGame,
    ChampionshipDay,
};

// The list does not own its elements. They live as long as the table because the table is
// brace-initialised at namespace scope; a constructor that took the list would leave it pointing
// at an array that is gone.
struct MilestoneRule {
    Anchor anchor;
    int32_t days;
    std::initializer_list<Milestone> milestones;
};

constexpr int32_t kWeek = kDaysPerWeek;
// 116 days are 16 weeks and 4 days, so a Thursday kickoff puts this on a Monday, and the rules
// that add whole weeks to it stay on Mondays.
constexpr int32_t kPostseasonDay = 116;  ///< after the kickoff

using M = Milestone;
// A milestone stands in one rule only, so the order of the rows is free. Those in one row share a
// slot, which lets one range end exactly where the next begins.
const MilestoneRule kMilestoneRules[] = {
    {Anchor::YearStart,
     0,
     {M::StaffWeekStart, M::RosterMovesStart, M::ExtensionsStart, M::SpringStart, M::YearStart, M::OffseasonStart,
      M::FirstSlot}},
    {Anchor::YearStart,
     kWeek,
     {M::StaffWeekEnd, M::ResigningStart, M::TaggingStart, M::RestrictedStart, M::TendersStart}},
    {Anchor::MarchSecond, 0, {M::TradingOpens}},
    {Anchor::MarchSaturday, 0, {M::CombineStart, M::ResigningEnd, M::TaggingEnd, M::TendersEnd}},
    {Anchor::MarchSaturday, 2, {M::CombineEnd, M::OfferSheetsStart}},
    {Anchor::DraftSaturday, -26, {M::OfferSheetsEnd, M::MatchingStart}},
    {Anchor::DraftSaturday, -19, {M::RestrictedEnd, M::MatchingEnd, M::FreeAgencyStart, M::EarlySigningStart}},
    {Anchor::DraftSaturday, 0, {M::DraftStart, M::EarlySigningEnd}},
    {Anchor::DraftSaturday, 2, {M::DraftEnd, M::LateSigningStart}},
    {Anchor::DraftSaturday, 3 * kWeek, {M::FreeAgencyEnd, M::LateSigningEnd, M::BreakStart}},
    {Anchor::MayFirst, 0, {M::SpringEnd, M::SummerStart}},
    {Anchor::JulyFifth, 0, {M::WaiversStart, M::SummerEnd}},
    {Anchor::Preseason, -31, {M::BreakEnd, M::TrainingCampStart}},
    {Anchor::Preseason, -3, {M::PreseasonMonday}},
    {Anchor::Preseason, 0, {M::TrainingCampEnd, M::OffseasonEnd, M::PreseasonStart}},
    {Anchor::Kickoff, -2, {M::KickoffTuesday}},
    {Anchor::Kickoff, 0, {M::PreseasonEnd, M::RegularSeasonStart}},
    {Anchor::Kickoff, 40, {M::TradeDeadline, M::ExtensionsEnd}},
    {Anchor::Kickoff, kPostseasonDay - 1, {M::LastRegularSunday}},
    {Anchor::Kickoff,
     kPostseasonDay,
     {M::RosterMovesEnd, M::WaiversEnd, M::RegularSeasonEnd, M::LastRegularMonday, M::PostseasonStart,
      M::WildCardStart}},
    {Anchor::Kickoff, kPostseasonDay + kWeek, {M::WildCardEnd, M::DivisionalStart}},
    {Anchor::Kickoff, kPostseasonDay + 2 * kWeek, {M::DivisionalEnd, M::ConferenceStart}},
    {Anchor::Kickoff, kPostseasonDay + 3 * kWeek, {M::ConferenceEnd, M::ChampionshipStart}},
    {Anchor::Kickoff, kPostseasonDay + 5 * kWeek, {M::ChampionshipEnd, M::AllStarStart}},
    {Anchor::Kickoff, kPostseasonDay + 6 * kWeek, {M::AllStarEnd}},
    {Anchor::FirstConferenceGame, 0, {M::FirstConferenceGame}},
    {Anchor::SecondConferenceGame, 0, {M::SecondConferenceGame}},
    {Anchor::ChampionshipGame, 0, {M::ChampionshipGame}},
    {Anchor::ChampionshipGame, kWeek, {M::AllStarGame}},
    {Anchor::ChampionshipDay, kWeek + 1, {M::YearEnd, M::PostseasonEnd}},
};

// Restricted closes with MatchingEnd, which shares a rule, and so a slot, with RestrictedEnd.
struct PeriodBounds {
    Milestone first;
    Milestone end;
};

/// In the order of Period.
constexpr PeriodBounds kPeriods[] = {
    {M::DraftStart, M::DraftEnd},
    {M::CombineStart, M::CombineEnd},
    {M::TradingOpens, M::TradeDeadline},
    {M::StaffWeekStart, M::StaffWeekEnd},
    {M::ResigningStart, M::ResigningEnd},
    {M::TaggingStart, M::TaggingEnd},
    {M::RestrictedStart, M::MatchingEnd},
    {M::TendersStart, M::TendersEnd},
    {M::OfferSheetsStart, M::OfferSheetsEnd},
    {M::MatchingStart, M::MatchingEnd},
    {M::FreeAgencyStart, M::FreeAgencyEnd},
    {M::EarlySigningStart, M::EarlySigningEnd},
    {M::LateSigningStart, M::LateSigningEnd},
    {M::RosterMovesStart, M::RosterMovesEnd},
    {M::ExtensionsStart, M::ExtensionsEnd},
    {M::WaiversStart, M::WaiversEnd},
    {M::SpringStart, M::SpringEnd},
    {M::SummerStart, M::SummerEnd},
    {M::TrainingCampStart, M::TrainingCampEnd},
    {M::OffseasonStart, M::OffseasonEnd},
    {M::PreseasonStart, M::PreseasonEnd},
    {M::RegularSeasonStart, M::RegularSeasonEnd},
    {M::PostseasonStart, M::PostseasonEnd},
};

/// From the championship game on, a week's number is one less than its place in the calendar.
constexpr int32_t kLastWeekBeforeTheFreeWeek = 19;

// Steps back from the month's last day by its weekday number, counted from Sunday as 0: when 30
// April is a Wednesday (3), the result is the 27th; when it is a Sunday, nothing is taken off.
int32_t LastSundayOfApril(int32_t year)
{
    const int32_t lastDay = CalMonthLength(kApril);
    return CalDayOfYear(kApril, lastDay) - static_cast<int32_t>(CalWeekdayOfDate(year, kApril, lastDay));
}

// The last four anchors come from the stored schedule and take no notice of `year`.
Slot AnchorSlot(Anchor anchor, int32_t year)
{
    switch (anchor) {
    case Anchor::YearStart:
        return 0;
    case Anchor::MarchSecond:
        return CalDateToSlot(year, kMarch, 2);
    case Anchor::MarchSaturday:
        return CalDayToSlot(year, CalFindWeekdayInMonth(year, kMarch, 1, Weekday::Saturday) - 1);
    case Anchor::DraftSaturday:
        return CalDayToSlot(year, LastSundayOfApril(year) - 1);
    case Anchor::MayFirst:
        return CalDateToSlot(year, kMay, 1);
    case Anchor::JulyFifth:
        return CalDateToSlot(year, kJuly, 5);
    case Anchor::Preseason:
        return CalDayToSlot(year, CalPreseasonDay(year));
    case Anchor::Kickoff:
        return CalDayToSlot(year, CalKickoffDay(year));
    case Anchor::FirstConferenceGame:
        return CalScheduledGameSlot(WeekType::Conference, 0);
    case Anchor::SecondConferenceGame:
        return CalScheduledGameSlot(WeekType::Conference, 1);
    case Anchor::ChampionshipGame:
        return CalChampionshipGameSlot();
    case Anchor::ChampionshipDay:
        // Cutting the game's slot to the start of its day makes the year end on a day boundary:
        // the all-star game keeps the championship's hour 7 days on, and the year ends as the 8th
        // day begins. Without a game, control drops to the kNoSlot below.
        if (const Slot game = CalChampionshipGameSlot(); game != kNoSlot)
            return CalDayStart(game);
    }
    return kNoSlot;
}

}  // namespace

Slot CalEventSlot(Milestone milestone, int32_t year)
{
    // Tests a range of numbers, 42 to 47, which also takes in YearStart and YearEnd. For these the
    // caller's year is ignored, so renumbering Milestone would change which ones follow it.
    const bool alwaysThisYear = milestone >= Milestone::BreakEnd && milestone <= Milestone::LastRegularSunday;
    for (const MilestoneRule& rule : kMilestoneRules) {
        if (std::ranges::find(rule.milestones, milestone) == rule.milestones.end())
            continue;
        const Slot anchor = AnchorSlot(rule.anchor, alwaysThisYear ? CalCalendarYear() : year);
        // The check comes before the sum, since adding days to kNoSlot would turn it into what
        // looks like a real slot.
        return anchor == kNoSlot ? kNoSlot : static_cast<Slot>(anchor + rule.days * kSlotsPerDay);
    }
    return 0;
}

Slot CalGameSlot(WeekType type, int32_t week, int32_t day, int32_t minutes)
{
    const Slot opening =
        AnchorSlot(type == WeekType::Preseason ? Anchor::Preseason : Anchor::Kickoff, CalCalendarYear());
    // The week between the conference games and the championship has no number of its own:
    // championship week 20 is played in calendar week 21, counted from 0 at the kickoff.
    const int32_t freeWeeks = type == WeekType::Championship || type == WeekType::AllStar ? 1 : 0;
    return static_cast<Slot>(opening + CalDateParts(week + freeWeeks, day, 0, minutes));
}

Slot CalScheduledGameSlot(WeekType type, int32_t game)
{
    int32_t week = 0;
    int32_t day = 0;
    int32_t minutes = 0;
    const DbResult found =
        DbExec("select SEWN into ?, GDAT into ?, GTOD into ? from SCCO where SEWT = ? and SGNM = ?"_q, &week, &day,
               &minutes, type, game);
    // A failed read gives kNoSlot just as a missing game does.
    return found == DbResult::Ok ? CalGameSlot(type, week, day, minutes) : kNoSlot;
}

Slot CalChampionshipGameSlot()
{
    return CalScheduledGameSlot(WeekType::Championship, 0);
}

bool CalSlotInEventRange(Slot slot, Milestone first, Milestone end)
{
    const int32_t year = CalCalendarYear();
    return slot >= CalEventSlot(first, year) && slot < CalEventSlot(end, year);
}

bool CalNowInEventRange(Milestone first, Milestone end)
{
    return CalSlotInEventRange(CalNow(), first, end);
}

bool CalSlotInPeriod(Slot slot, Period period)
{
    // A negative period turns into a huge unsigned row, so the one upper bound rejects both ends.
    const auto row = static_cast<size_t>(period);
    return row < std::size(kPeriods) && CalSlotInEventRange(slot, kPeriods[row].first, kPeriods[row].end);
}

bool CalNowInPeriod(Period period)
{
    return CalSlotInPeriod(CalNow(), period);
}

bool CalEventPassed(Milestone milestone)
{
    return CalEventSlot(milestone) < CalNow();
}

bool CalEventInWindow(Milestone milestone, Slot length, Slot start)
{
    // The milestone is the value tested and the window is the range, the reverse of
    // CalSlotInEventRange.
    return CalSlotInRange(CalEventSlot(milestone), start, static_cast<Slot>(start + length));
}

bool CalEventWithinBefore(Milestone milestone, Slot window, Slot slot)
{
    // Stops the window at the start of the year: slot 50 with a window of 80 looks from 0, not
    // from -30.
    return CalSlotInRange(CalEventSlot(milestone), static_cast<Slot>(std::max(slot - window, 0)), slot);
}

bool CalEventWithinLast(Milestone milestone, Slot window)
{
    return CalEventWithinBefore(milestone, window, CalNow());
}

bool CalEventWithinNext(Milestone milestone, Slot length)
{
    return CalEventInWindow(milestone, length, CalNow());
}

std::optional<TeamGame> CalTeamGameThisWeek(Slot slot, TeamId team)
{
    const bool preseason = slot < CalEventSlot(Milestone::RegularSeasonStart);
    const Slot opening = CalEventSlot(preseason ? Milestone::PreseasonStart : Milestone::RegularSeasonStart);
    if (slot <= opening)
        return std::nullopt;

    TeamGame game;
    // Taking off one slot gives a boundary to the week it closes: exactly kSlotsPerWeek after the
    // opening is still week 0, and the next slot is week 1.
    game.week = (slot - opening - 1) / kSlotsPerWeek;
    // Undoes the extra week of CalGameSlot: calendar week 21 becomes 20. The free week, 20,
    // becomes 19 and so finds the conference games.
    if (game.week > kLastWeekBeforeTheFreeWeek)
        --game.week;

    // Preseason and regular weeks both count from 0, so the week alone can't tell their games
    // apart. The bounds compare WeekType by number and depend on its order.
    const WeekType firstType = preseason ? WeekType::Preseason : WeekType::Regular;
    const WeekType lastType = preseason ? WeekType::Preseason : WeekType::Unknown;
    const DbResult found = DbExec("select SGNM into ?, SEWT into ?, GSTA into ?, GHSC into ?, GASC into ? from SCCO "
                                  "where SEWN = ? and SEWT >= ? and SEWT <= ? and (GHTG = ? or GATG = ?)"_q,
                                  &game.game, &game.type, &game.status, &game.homeScore, &game.awayScore, game.week,
                                  firstType, lastType, team, team);
    return found == DbResult::Ok ? std::optional(game) : std::nullopt;
}

}  // namespace franchise
