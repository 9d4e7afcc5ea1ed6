// The box score of the match just played, read back from the franchise's game tables that the crediting of each play
// wrote: a team line for each side and the lines of the players who passed, ran, caught, kicked, punted or made
// defensive plays. It reads only; a statistic the tables do not hold counts as 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace match {

/// A team's plays from scrimmage as the game's statistics count them: its runs, its passes thrown and the times its
/// passer was sacked. Kick-offs, punts, place kicks and tries are not among them.
[[nodiscard]] int32_t TeamPlaysFromScrimmage(int32_t team);
/// The box score of the two teams, home first, as lines of text.
[[nodiscard]] std::vector<std::string> BoxScoreLines(int32_t homeTeam, int32_t awayTeam);

}  // namespace match
