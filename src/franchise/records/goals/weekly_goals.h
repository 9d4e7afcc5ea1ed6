// The user's goals of the week: what each goal is, the two-sided list (last week's and this week's), its storage in
// WKGL, the goals' texts and the part of the year that decides which goals are made.
// The goals of a side always fill its first `count` slots; every other slot is empty (kind Empty, all else zero).
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"
#include "franchise/season/calendar.h"

#include <array>
#include <optional>
#include <string>

namespace franchise {

/// WGID. What a goal asks for; the kinds from FirstMatchup to LastMatchup are matchups with the next opponent.
enum class GoalKind : uint32_t {
    StarStarter = 0,  ///< a starter rated above 90
    WeakStarter = 1,  ///< a starter rated below 75
    Unused = 2,       ///< made by nothing, and without a text
    FirstMatchup = 3,
    LastMatchup = 26,
    InjuryCover = 27,  ///< a backup who stands in for an injured starter
    RunPlays = 28,
    PassPlays = 29,
    HireStaff = 30,
    Resign = 31,
    FillRoster = 32,
    DraftPosition = 33,
    BuildGroup = 34,
    Empty = 36,
};

inline constexpr uint32_t kLastGoalKind = static_cast<uint32_t>(GoalKind::BuildGroup);
inline constexpr size_t kGoalDataSize = 16;
inline constexpr size_t kGoalsPerSide = 20;
inline constexpr size_t kMatchupPlayers = 7;
inline constexpr uint8_t kGoalComplete = 100;

/// One goal. Its data means by kind: a player in bytes 0-1 and a position word in bytes 4-7 (star, weak, re-sign),
/// up to seven players ended by kNoPlayer (matchups), the injured and the replacement player in bytes 0-1 and 2-3
/// and the position in 4-7 (injury cover), a staff post, a roster position with a target count in byte 4, a roster
/// position, or a position group in bytes 0-3.
struct WeeklyGoal {
    GoalKind kind = GoalKind::Empty;
    std::array<uint8_t, kGoalDataSize> data{};
    uint8_t progress = 0;  ///< 0..100
    uint8_t achieved = 0;  ///< 1 exactly when progress is 100

    [[nodiscard]] PlayerId PlayerAt(size_t index) const;
    void SetPlayerAt(size_t index, PlayerId player);
    [[nodiscard]] uint32_t Word(size_t index) const;
    void SetWord(size_t index, uint32_t value);
    /// The position of a star, weak, injury-cover or re-sign goal.
    [[nodiscard]] uint32_t Position() const { return Word(1); }
    [[nodiscard]] uint8_t Target() const { return data[4]; }
};

enum class GoalSide : uint32_t { Previous = 0, Current = 1 };
inline constexpr uint32_t kGoalSideCount = 2;

/// Side Current holds this week's goals, side Previous last week's after the roll-over.
struct WeeklyGoalList {
    std::array<std::array<WeeklyGoal, kGoalsPerSide>, kGoalSideCount> slots{};
    std::array<uint32_t, kGoalSideCount> counts{};
};

/// The id by which the screens name a goal's subject; kNoGoalLink is none.
inline constexpr int32_t kNoGoalLink = 345;
/// What a re-sign goal is dropped by when nothing should be.
inline constexpr int32_t kNoResignLink = 255;

// Sides are given as numbers, as the screens pass them; a side above Current is refused as each line says.

/// Empties both sides.
void WeeklyGoalsClear(WeeklyGoalList& list);
/// Does nothing for a side that does not exist.
void WeeklyGoalsClearSide(WeeklyGoalList& list, uint32_t side);
/// This week's goals become last week's, and this week has none.
void WeeklyGoalsRollOver(WeeklyGoalList& list);
/// 0 for a side that does not exist.
[[nodiscard]] uint32_t WeeklyGoalsCount(const WeeklyGoalList& list, uint32_t side);
/// Refused for more than 20 goals or a side that does not exist.
void WeeklyGoalsSetCount(WeeklyGoalList& list, uint32_t count, uint32_t side);
/// The slot whatever the count; none for an index past the side or a side that does not exist.
[[nodiscard]] WeeklyGoal* WeeklyGoalsSlot(WeeklyGoalList& list, uint32_t index, uint32_t side);
/// Only a goal in use.
[[nodiscard]] const WeeklyGoal* WeeklyGoalsEntry(const WeeklyGoalList& list, uint32_t index, uint32_t side);
/// The first goal of this week with that kind.
[[nodiscard]] const WeeklyGoal* WeeklyGoalsFindKind(const WeeklyGoalList& list, GoalKind kind);
/// Empty when there is no such goal.
[[nodiscard]] GoalKind WeeklyGoalsKindAt(const WeeklyGoalList& list, uint32_t index, uint32_t side);
/// Hiring, re-signing and drafting: goals met by a deal rather than by play.
[[nodiscard]] bool WeeklyGoalsIsTransaction(const WeeklyGoalList& list, uint32_t index, uint32_t side);
/// 0 when there is no such goal.
[[nodiscard]] uint8_t WeeklyGoalsProgressAt(const WeeklyGoalList& list, uint32_t index, uint32_t side);
/// 100 for an empty side and for one that does not exist.
[[nodiscard]] uint32_t WeeklyGoalsAverageProgress(const WeeklyGoalList& list, uint32_t side);
[[nodiscard]] uint32_t WeeklyGoalsAchievedCount(const WeeklyGoalList& list, uint32_t side);
[[nodiscard]] uint32_t WeeklyGoalsOpenCount(const WeeklyGoalList& list, uint32_t side);

// Adding: each appends to this week and refuses, with false, when it is full or the kind is outside its range.

bool WeeklyGoalsAddPlayer(WeeklyGoalList& list, GoalKind kind, PlayerId player, uint32_t position);
bool WeeklyGoalsAddMatchup(WeeklyGoalList& list, GoalKind kind, const std::array<PlayerId, kMatchupPlayers>& players);
bool WeeklyGoalsAddInjuryCover(WeeklyGoalList& list, PlayerId injured, PlayerId replacement, uint32_t position);
bool WeeklyGoalsAddPlain(WeeklyGoalList& list, GoalKind kind);
bool WeeklyGoalsAddStaff(WeeklyGoalList& list, uint32_t staffPost);
bool WeeklyGoalsAddResign(WeeklyGoalList& list, PlayerId player, uint32_t position);
bool WeeklyGoalsAddRoster(WeeklyGoalList& list, uint32_t rosterPosition, uint8_t target);
bool WeeklyGoalsAddDraft(WeeklyGoalList& list, uint32_t rosterPosition);
bool WeeklyGoalsAddGroup(WeeklyGoalList& list, uint32_t group);

/// Empties the list and reads WKGL into it, passing over rows of no side or no kind and rows past a full side.
DbResult WeeklyGoalsLoad(WeeklyGoalList& list);
/// Replaces every row of WKGL: last week's goals first, each side in slot order.
DbResult WeeklyGoalsSave(const WeeklyGoalList& list);

/// The goal's text in capitals, its tokens filled in; empty when there is no such goal or it has no text.
[[nodiscard]] std::string WeeklyGoalText(const WeeklyGoalList& list, uint32_t index, uint32_t side);
/// The goal's number as the screens show it beside the text.
[[nodiscard]] std::string WeeklyGoalNumberText(const WeeklyGoalList& list, uint32_t index, uint32_t side);

/// The link id of a goal (kNoGoalLink when it has none).
[[nodiscard]] int32_t WeeklyGoalLinkId(const WeeklyGoal& goal);
/// The first goal of this week with that link; none for kNoGoalLink.
[[nodiscard]] const WeeklyGoal* WeeklyGoalsFindByLink(const WeeklyGoalList& list, int32_t link);
/// Removes this week's re-sign goals of that link, keeping the others in order; true when one went.
bool WeeklyGoalsDropResign(WeeklyGoalList& list, int32_t link);

/// The part of the year that decides which goals are made.
enum class GoalCategory : int32_t {
    StaffWeek = 0,
    Resigning = 1,
    FreeAgency = 2,
    Draft = 3,
    LateFreeAgency = 4,
    TrainingCamp = 5,
    GameWeek = 6,
    NoTeam = 7,
    None = 9,
};

[[nodiscard]] GoalCategory WeeklyGoalCategory();
/// Empty for a category without one.
[[nodiscard]] std::string WeeklyGoalCategoryTitle();
[[nodiscard]] std::string WeeklyGoalCategoryTitleOf(GoalCategory category);
/// The index of the calendar event at which the category's goals end; kNoGoalEvent for a category without one.
inline constexpr int32_t kNoGoalEvent = 9;
[[nodiscard]] int32_t WeeklyGoalCategoryEvent(GoalCategory category);
/// This year's slot of one of the events at which goals are made; kNoGoalEventSlot for an index without one.
inline constexpr Slot kNoGoalEventSlot = 0xFFFF;
[[nodiscard]] Slot WeeklyGoalEventSlot(int32_t eventIndex);
[[nodiscard]] Slot WeeklyGoalCategoryEndSlot();

// The one copy that the screens read while they show the goals; it is not refreshed when WKGL changes meanwhile.
// Every read answers 0, false or an empty text while no copy is loaded.

/// Loads the copy unless one is loaded.
DbResult WeeklyGoalsCacheLoad();
void WeeklyGoalsCacheFree();
[[nodiscard]] uint32_t WeeklyGoalsCacheCount();
[[nodiscard]] uint32_t WeeklyGoalsCacheAchieved();
/// Empty for an index past this week's goals.
[[nodiscard]] std::string WeeklyGoalsCacheText(uint8_t index);
[[nodiscard]] uint8_t WeeklyGoalsCacheProgress(uint8_t index);
[[nodiscard]] bool WeeklyGoalsCacheIsAchieved(uint8_t index);
[[nodiscard]] bool WeeklyGoalsCacheIsTransaction(uint8_t index);

}  // namespace franchise
