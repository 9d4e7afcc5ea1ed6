// What the rows of the franchise's three calendars can be: office tasks, events and the games of all teams.
#pragma once

#include "franchise/data/ids.h"
#include "franchise/season/calendar.h"

#include <cstdint>

namespace franchise {

enum class TaskType : int32_t {
    None = 0,
    FreeTime = 1,  ///< the planner may fill it
    OpenTime = 2,  ///< calls and interviews are scheduled into it
    Lunch = 3,
    PlayDesigner = 4,
    SetSchedule = 5,
    WeeklyStaffMeeting = 6,
    OwnerMeeting = 7,
    GamePlanMeeting = 8,
    ScoutPlayers = 9,
    ScoutingReportMeeting = 10,
    StartOfYearMeeting = 11,
    WeeklySummaryMeeting = 12,
    DayOff = 14,
    DraftDay = 15,
    ResignPlayers = 16,
    SignPlayers = 17,
    PlayerProgression = 18,
    ReviewRoster = 19,
    ReviewPlaybook = 20,
    LinemenContact = 21,
    ReceiversContact = 22,
    BacksContact = 23,
    ScrimmageContact = 24,
    InsideDrillsContact = 25,
    PassSkeletonContact = 26,
    SpecialTeamsContact = 27,
    OwnerVisit = 28,
    StaffVisit = 29,
    GameDay = 30,
    AllStarGameDay = 31,
    Orientation = 44,
    ScoutReportA = 48,
    ScoutReportB = 49,
    FirstDebug = 50,
    LastDebug = 56,
    CutPlayers = 57,
    SelectClothing = 60,
    InterviewSkivor = 62,
    ManageStaff = 63,
    AgentCallback = 69,
    StaffOfficeHours = 72,
    NextSeason = 73,
    FirstExtraDebug = 74,
    LastExtraDebug = 77,
    ValidRosterMeeting = 78,
    SignDraftPicks = 79,
    EndOfYearMeeting = 80,
    WildCardGames = 82,
    DivisionalGames = 83,
    ConferenceGames = 84,
    ChampionshipGame = 85,
    AllStarGame = 86,
    FirstCombine = 87,  ///< four days of sixteen types each
    LastCombine = 150,
    SeasonEndScreen = 151,
    EndOfYearReview = 152,
    PreGameReview = 154,
    RoundMarker = 155,  ///< opens a play-off round and takes no time
    Unemployed = 156,
    GameOver = 157,
    LinemenNoContact = 158,
    ReceiversNoContact = 159,
    BacksNoContact = 160,
    ScrimmageNoContact = 161,
    InsideDrillsNoContact = 162,
    PassSkeletonNoContact = 163,
    SpecialTeamsNoContact = 164,
    TradePlayers = 165,
    ReadOffers = 166,
    Any = 167,
};

inline constexpr int32_t kTaskTypeCount = 167;

constexpr bool IsContactDrill(TaskType type)
{
    return type >= TaskType::LinemenContact && type <= TaskType::SpecialTeamsContact;
}

constexpr bool IsNoContactDrill(TaskType type)
{
    return type >= TaskType::LinemenNoContact && type <= TaskType::SpecialTeamsNoContact;
}

constexpr bool IsDrill(TaskType type)
{
    return IsContactDrill(type) || IsNoContactDrill(type);
}

constexpr bool IsCombine(TaskType type)
{
    return type >= TaskType::FirstCombine && type <= TaskType::LastCombine;
}

constexpr bool IsGameDay(TaskType type)
{
    return type == TaskType::GameDay || type == TaskType::AllStarGameDay;
}

enum class EventKind : int32_t {
    None = 0,
    DayClose = 1,
    YearEnd = 2,
    RegularSeasonOver = 3,
    WeekAdvance = 10,
    SkivorRetireDecision = 11,
    SkivorRetire = 12,
    PlayerRetireDecision = 13,
    PlayerRetire = 14,
    GoalsReview = 15,
    StaffFill = 16,
    StaffFillFinal = 18,
    WeeklyStory = 29,
    ChampionshipOver = 30,
    SecondConferenceGameOver = 31,
    FirstConferenceGameOver = 32,
    AllStarGameOver = 33,
    PlayoffsBegin = 34,
    WaiverDeadline = 35,  ///< its data is the player
    ResignPeriod = 36,
    OfferSheetsOpen = 37,
    FreeAgencyOpens = 38,
    DraftOpens = 39,
    DraftCloses = 40,
    TrainingCamp = 41,
    RegularSeason = 42,
    OwnerModeMail = 43,
    HallOfFame = 45,
    YearBegins = 46,
    Messages = 60,
};

enum class PeerTaskKind : int32_t { None = 0, Game = 1 };

/// Office days begin at 10:00.
inline constexpr Slot kOpeningTime = CalDateParts(0, 0, 10, 0);

/// The events that close a day or a week come at 23:30.
inline constexpr Slot kClosingTime = CalDateParts(0, 0, 23, 30);

[[nodiscard]] constexpr Slot SlotsToDayClose(Slot slot)
{
    return static_cast<Slot>(kClosingTime - slot % kSlotsPerDay);
}

/// Unique over the three calendars.
using RowId = int32_t;

/// A row of CZET.
struct EventRow {
    RowId id = 0;
    EventKind type = EventKind::None;
    Slot slot = 0;
    uint32_t data = 0;
};

/// A row of CZTT.
struct TaskRow {
    RowId id = 0;
    TaskType type = TaskType::None;
    Slot slot = 0;
    Slot length = 0;
    int32_t value = 0;  ///< whom the task is about
    uint32_t data = 0;

    [[nodiscard]] Slot End() const { return static_cast<Slot>(slot + length); }
};

enum class GameState : uint8_t { NotStarted, Prepared, Finished };

/// A row of CZPT: one game.
struct PeerTaskRow {
    RowId id = 0;
    PeerTaskKind type = PeerTaskKind::None;
    Slot slot = 0;
    Slot length = 0;
    TeamId home = 0;
    TeamId away = 0;
    int32_t week = 0;
    int32_t game = 0;
    WeekType weekType = WeekType::Preseason;
    GameState state = GameState::NotStarted;

    [[nodiscard]] bool Involves(TeamId team) const
    {
        return type == PeerTaskKind::Game && (home == team || away == team);
    }
};

}  // namespace franchise
