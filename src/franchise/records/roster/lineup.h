// Turns a depth chart into the eleven players of a formation. Players whom the user named for the formation (PLSU)
// come first; the other places are filled from the chart, falling back on other depths, then on substitute positions,
// then on anybody. There is one builder, which holds one line-up at a time.
#pragma once

#include "franchise/records/roster/depth_chart.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace franchise {

inline constexpr size_t kLineupSize = 11;

struct FormationPlace {
    Position position;
    int32_t depth;
};

using Formation = std::array<FormationPlace, kLineupSize>;

/// Names a formation in PLSU.
struct FormationId {
    int32_t family;     ///< PFIO
    int32_t formation;  ///< PLFO
};

/// True to leave the player out.
using LineupSkipTest = bool (*)(PlayerId player);

void LineupBuilderStart();
void LineupBuilderStop();
/// Test A always holds; by default it leaves out those hurt in this match.
void LineupSetSkipTestA(LineupSkipTest test);
void LineupResetSkipTestA();
/// Test B gives way when a place could not be filled otherwise.
void LineupSetSkipTestB(LineupSkipTest test);

/// Makes ready for the line-ups of two teams, either of which may be kNoTeam, and notes their inactive players.
DbResult DepthCursorOpen(TeamId first, TeamId second, FourCc depthTable);
void DepthCursorClose();
[[nodiscard]] bool LineupIsExcluded(PlayerId player);

/// Takes the team's depth chart as the candidates of the line-ups that follow.
DbResult LineupReadDepth(TeamId team);
/// Starts an empty line-up. A position that does not exist becomes fullback, in `formation` too.
void LineupInitSlots(Formation& formation);
/// Reads which players the user named for the formation.
DbResult LineupOpenDesignations(TeamId team, FormationId id);
/// Places the players named for the formation, as far as they can play, and forgets the names.
void LineupApplyDesignations();
/// Fills the places that are still empty, as far as it can.
void LineupFill();

/// All that a fill rests on beside the places it starts from: the candidates read from the depth chart, the excluded
/// players, the skip tests with what each says of every candidate, and the substitute positions. Fills from equal
/// states of equal places fill alike, so a caller that builds the same line-ups again and again may keep what a fill
/// gave.
struct LineupFillState {
    std::vector<int64_t> words;
    friend bool operator==(const LineupFillState&, const LineupFillState&) = default;
};
[[nodiscard]] LineupFillState LineupFillStateNow();

/// The steps of a line-up, in the order in which a build takes them.
enum class LineupStage : int32_t { InitSlots, ReadDepth, OpenDesignations, ApplyDesignations, Fill };
DbResult LineupStep(TeamId team, FormationId id, Formation& formation, LineupStage stage);
/// Every step in order; the first failure ends the build.
DbResult LineupBuild(TeamId team, FormationId id, Formation& formation);

/// The player in that place of the formation, or kNoPlayer.
[[nodiscard]] PlayerId RankListLookup(size_t place);

struct LineupSlotSource {
    FormationPlace found;   ///< where in the chart the search ended
    FormationPlace wanted;  ///< where it last began
};

/// Nothing for a place that is not filled.
[[nodiscard]] std::optional<LineupSlotSource> LineupSlotInfo(size_t place);
/// Forgets the line-up and the names.
void RankListReset();
/// Lists: the places, filled and unfilled; Designations: the names read for the formation.
enum class LineupReset : int32_t { Lists = 0, Designations = 2 };
void LineupListsReset(LineupReset what);

/// The position to try after `attempt` others have failed; Position::None when there is no further one.
[[nodiscard]] Position PositionFallback(Position position, int32_t attempt);
/// Steps through the depth slots that a position can fill; for Position::None, `index` is the slot itself.
[[nodiscard]] Position PositionGroupCycle(Position group, int32_t index, int32_t step);

}  // namespace franchise
