// The fixed points of the football year, the periods between them, and the slots of scheduled games.
// All are computed on demand from the calendar's anchor dates and the year's schedule (SCCO).
// Tables store milestones by number, and many numbers fall on the same slot.
#pragma once

#include "franchise/season/calendar.h"

#include <optional>

namespace franchise {

enum class Milestone : int32_t {
    None = 0,
    ChampionshipGame = 1,
    AllStarGame = 2,  ///< a week after the championship game
    FirstConferenceGame = 3,
    SecondConferenceGame = 4,
    DraftStart = 5,  ///< the Saturday before the last Sunday of April
    DraftEnd = 6,
    CombineStart = 7,  ///< the first Saturday of March
    CombineEnd = 8,
    TradingOpens = 9,  ///< 2 March
    TradeDeadline = 10,
    StaffWeekStart = 11,  ///< slot 0
    StaffWeekEnd = 12,
    ResigningStart = 13,  ///< the second week
    ResigningEnd = 14,
    TaggingStart = 15,
    TaggingEnd = 16,
    RestrictedStart = 17,
    RestrictedEnd = 18,
    TendersStart = 19,
    TendersEnd = 20,
    OfferSheetsStart = 21,
    OfferSheetsEnd = 22,
    MatchingStart = 23,
    MatchingEnd = 24,
    FreeAgencyStart = 25,  ///< 19 days before the draft
    FreeAgencyEnd = 26,    ///< three weeks after it
    EarlySigningStart = 27,
    EarlySigningEnd = 28,
    LateSigningStart = 29,
    LateSigningEnd = 30,
    RosterMovesStart = 31,
    RosterMovesEnd = 32,
    ExtensionsStart = 33,
    ExtensionsEnd = 34,
    WaiversStart = 35,  ///< 5 July
    WaiversEnd = 36,
    SpringStart = 37,
    SpringEnd = 38,  ///< 1 May
    SummerStart = 39,
    SummerEnd = 40,
    BreakStart = 41,  ///< from the end of free agency to the training camp nothing happens
    BreakEnd = 42,
    TrainingCampStart = 43,  ///< 31 days before the preseason
    TrainingCampEnd = 44,
    YearStart = 45,
    YearEnd = 46,
    LastRegularSunday = 47,
    OffseasonStart = 48,
    OffseasonEnd = 49,
    PreseasonMonday = 50,
    PreseasonStart = 51,  ///< the preseason Thursday
    PreseasonEnd = 52,
    KickoffTuesday = 53,
    RegularSeasonStart = 54,  ///< the kickoff Thursday
    RegularSeasonEnd = 55,    ///< the Monday 116 days later
    LastRegularMonday = 56,
    PostseasonStart = 57,
    PostseasonEnd = 58,  ///< the day after the all-star game
    WildCardStart = 59,
    WildCardEnd = 60,
    DivisionalStart = 61,
    DivisionalEnd = 62,
    ConferenceStart = 63,
    ConferenceEnd = 64,
    ChampionshipStart = 65,
    ChampionshipEnd = 66,
    AllStarStart = 67,
    AllStarEnd = 68,
    FirstSlot = 69,
};

/// The slots from one milestone up to another; the numbers of the two are given with each.
enum class Period : int32_t {
    Draft = 0,           ///< 5, 6
    Combine = 1,         ///< 7, 8
    Trading = 2,         ///< 9, 10
    StaffWeek = 3,       ///< 11, 12
    Resigning = 4,       ///< 13, 14
    Tagging = 5,         ///< 15, 16
    Restricted = 6,      ///< 17, 24
    Tenders = 7,         ///< 19, 20
    OfferSheets = 8,     ///< 21, 22
    Matching = 9,        ///< 23, 24
    FreeAgency = 10,     ///< 25, 26
    EarlySigning = 11,   ///< 27, 28
    LateSigning = 12,    ///< 29, 30
    RosterMoves = 13,    ///< 31, 32
    Extensions = 14,     ///< 33, 34
    Waivers = 15,        ///< 35, 36
    Spring = 16,         ///< 37, 38
    Summer = 17,         ///< 39, 40
    TrainingCamp = 18,   ///< 43, 44
    Offseason = 19,      ///< 48, 49
    Preseason = 20,      ///< 51, 52
    RegularSeason = 21,  ///< 54, 55
    Postseason = 22,     ///< 57, 58
};

/// The milestone's slot in that calendar year; 0 for a number that is no milestone, and kNoSlot for one that hangs on
/// a game that the schedule lacks.
[[nodiscard]] Slot CalEventSlot(Milestone milestone, int32_t year = CalCalendarYear());

/// When a game is played, from its SEWT, SEWN, GDAT and GTOD.
[[nodiscard]] Slot CalGameSlot(WeekType type, int32_t week, int32_t day, int32_t minutes);
/// kNoSlot when the year's schedule has no such game.
[[nodiscard]] Slot CalScheduledGameSlot(WeekType type, int32_t game);
[[nodiscard]] Slot CalChampionshipGameSlot();

/// Ranges hold their first slot and not their last.
[[nodiscard]] bool CalSlotInEventRange(Slot slot, Milestone first, Milestone end);
[[nodiscard]] bool CalNowInEventRange(Milestone first, Milestone end);
[[nodiscard]] bool CalSlotInPeriod(Slot slot, Period period);
[[nodiscard]] bool CalNowInPeriod(Period period);

/// True once the clock is past the milestone's slot.
[[nodiscard]] bool CalEventPassed(Milestone milestone);
/// True when the milestone falls in the `length` slots from `start` on.
[[nodiscard]] bool CalEventInWindow(Milestone milestone, Slot length, Slot start);
/// True when the milestone falls in the `window` slots before `slot`.
[[nodiscard]] bool CalEventWithinBefore(Milestone milestone, Slot window, Slot slot);
[[nodiscard]] bool CalEventWithinLast(Milestone milestone, Slot window);
[[nodiscard]] bool CalEventWithinNext(Milestone milestone, Slot length);

struct TeamGame {
    int32_t week = kNoWeek;
    int32_t game = kNoGameNumber;
    WeekType type = WeekType::Unknown;
    GameStatus status = GameStatus::NoGame;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
};

/// The team's game, with its score, in the week (Thursday to Thursday) that holds the slot.
[[nodiscard]] std::optional<TeamGame> CalTeamGameThisWeek(Slot slot, TeamId team);

}  // namespace franchise
