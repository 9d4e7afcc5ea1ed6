// The stories on offer this week: which definition fits an event, the best candidate of each news list, the filler
// for a list that stays empty, and the move of the week's best into the picked stories.
#pragma once

#include "franchise/data/db.h"
#include "franchise/records/league/league_period.h"
#include "franchise/records/news/story_events.h"
#include "franchise/season/weeks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace franchise {

inline constexpr int32_t kStoryTypes = 29;
inline constexpr int32_t kStoryParameters = 4;
inline constexpr int32_t kStoryLists = 2;
/// A parameter of this value fits any range; a reference of it names nothing.
inline constexpr int32_t kStoryAny = -1;
inline constexpr uint16_t kStoryTextNotChosen = 0xFFFF;

/// One row of the definitions file, as stored: 40 bytes, little-endian.
struct StoryDef {
    uint16_t id = 0;
    uint16_t type = 0;
    uint16_t list = 0;
    std::array<int16_t, kStoryParameters> low{};
    std::array<int16_t, kStoryParameters> high{};  ///< -1: the parameter must equal its low bound
    std::array<uint8_t, kLeaguePeriodCount> priority{};
};
inline constexpr size_t kStoryDefBytes = 40;

/// What a story maker offers.
struct StoryCandidate {
    LeaguePeriod period = LeaguePeriod::None;
    TeamId team = kNoTeam;
    std::array<int32_t, 3> references{kStoryAny, kStoryAny, kStoryAny};
    uint32_t kind = 0;
    const StoryDef* definition = nullptr;
};

/// Takes the definitions from the bytes of the definitions file, in place of any loaded before. Rows of one type
/// stand together; a row of type 30 or more ends them. Fails on a size that is not a whole number of rows, or none.
DbResult StoryDefsFromBytes(std::span<const std::byte> bytes);

/// Whether a value fits one parameter's range: -1 fits any, and a high bound of -1 asks for the low bound itself.
[[nodiscard]] bool StoryRangeAccepts(int16_t low, int16_t high, int32_t value);
/// The first definition of the type that runs in the period and whose ranges all fit; null when none does.
[[nodiscard]] const StoryDef* StoryDefFind(int32_t type, LeaguePeriod period, int32_t p1, int32_t p2, int32_t p3,
                                           int32_t p4);
/// The definitions of a type that run in the period.
[[nodiscard]] int32_t StoryDefCount(int32_t type, LeaguePeriod period);
/// The n-th of those, from 0; null past the last.
[[nodiscard]] const StoryDef* StoryDefNth(int32_t type, LeaguePeriod period, int32_t n);

/// Keeps the candidate when it beats the one its list holds (on equal priority the earlier stays). A story of the
/// user's team gets 10 more.
DbResult StoryCandidateAdd(const StoryCandidate& candidate);
/// A random filler story for each news list that holds no candidate.
DbResult StoryFillEmptyLists(LeaguePeriod period);
/// Replaces the picked stories with the candidates, best first, and empties the candidates.
DbResult StoryCandidatesPromote();
[[nodiscard]] bool StoryListIsEmpty(int32_t list);
DbResult StoryCandidatesDropForTeamKind(int32_t type, TeamId team, uint32_t kind);
/// The same for every team: what a newer story of the same subject replaces wherever the older one happened.
DbResult StoryCandidatesDropForKind(int32_t type, uint32_t kind);

/// Two digits: the tens from the team's rating, the units from its winning rate from the sixth regular week on.
[[nodiscard]] int32_t TeamStoryClass(TeamId team, WeekType type, int32_t week);

/// Story type 10: a player has reached one of his statistic's marks.
void StoryMakeStatMilestone(LeaguePeriod period, const StatMilestoneEvent& event);
/// Story type 7, of a draft pick: the starter of his roster position whom he has to beat out. Nothing when the team
/// has no starter there.
DbResult StoryPositionPlayer(LeaguePeriod period, const DraftPickEvent& event);

}  // namespace franchise
