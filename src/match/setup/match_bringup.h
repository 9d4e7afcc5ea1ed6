// The steps that bring a match's people and playbooks up, shared by every way a match is started: the headless match
// runs them in its start list, and the shell's match modules run the same ones as each module starts, so that a
// watched match and a headless one hold the same state.
#pragma once

#include <cstdint>

namespace match {

inline constexpr uint16_t kMatchFieldPlayers = 22;
inline constexpr uint16_t kMatchReferees = 5;

/// The players' command table and animation handlers, then the 'plyr' block for the 22 players on the field.
[[nodiscard]] bool StartFieldPlayers();
/// The officials' command table and animation handlers, then the 'refs' block for the 5 officials.
[[nodiscard]] bool StartReferees();
/// The chain gang's and the ball boys' command tables, then their blocks 'cgng' and 'bboy'; each starts his sideline
/// script as the block is registered, so the table goes in first.
[[nodiscard]] bool StartChainGang();
[[nodiscard]] bool StartBallBoys();
/// Each side's head skivor on his sideline, bound to his team's row (the first side's alone in a practice drill), and
/// their release with the staff's command table.
[[nodiscard]] bool BuildMatchStaff();
void ReleaseMatchStaff();
/// The 'plbk' block, reset, with every variant and assignment loaded: on the field every player runs his assignment,
/// and a formation may change its variant before the snap.
[[nodiscard]] bool StartMatchPlaybookBlock();
/// The play engine's per-play records beside the players' play states: the reaction counters and the pass zones (the
/// coverage matchups are the head of the play information). Without them its steps write to a scratch record that each
/// read starts afresh.
[[nodiscard]] bool RegisterPlayEngineRecords();
/// The blocks of what the scenes and the match services change as the match runs: the scene history, keys, the
/// ball-carrier scene and the recent rings ('scen'), the scene queues, taunt partners and the last dive ('msrv').
/// False when the group has no room for them.
[[nodiscard]] bool RegisterMatchMemories();
/// What the play engine's modules keep from play to play, started afresh with each match: the first dive of a match
/// draws its variant, and no momentum, scene or post-play action of a match before is carried into this one.
void ResetMatchMemories();
/// The logs that a match writes as it goes (challenges, drives, scoring, the game-info copy, statistics, the play
/// history), emptied before its first play.
void ResetMatchLogs();
/// The logs emptied, the line-up and preset-matchup loads forgotten, the franchise's records of the match begun and
/// the replay-keeping setting read: the last of a match's set-up before its first phase.
void StartMatchLogs();

}  // namespace match
