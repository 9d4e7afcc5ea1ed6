// Small services the shell gives the rest of the game: the shaping of stick values as the match's pad filter and
// online input carry them, the random picks behind the office's and the previews' lists, the answer the user gave
// to the prompt after a franchise load.
#pragma once

#include "franchise/data/db.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shell {

/// x clamped to [-1, 1], as a 24-bit fraction of the range.
[[nodiscard]] uint32_t StickToUnit24(float x);
/// 0 below 2^-23 in size; a smaller move than a seventh is pushed out to a seventh.
[[nodiscard]] float StickDeadZone(float x);

/// Adds ids drawn from the fixed list until the pick list holds the target, skipping the excluded id and ids already
/// picked. The target is cut to the ids there are to pick, so that a list that cannot be filled ends.
void PickRandomIds(int32_t excluded, int32_t target);
/// The same over the given team ids.
void PickRandomTeams(std::span<const int32_t> teams, int32_t excluded, int32_t target);
void PickListClear();
[[nodiscard]] int32_t PickListCount();
[[nodiscard]] std::optional<int32_t> PickListAt(int32_t index);
/// The record with the id, else the first; nothing for an empty list.
[[nodiscard]] std::optional<int32_t> PickListFind(int32_t id);

/// The answer to the prompt after a franchise load: 0, 1 or 2 for the first three buttons, 4 when closed.
void LoadAnswerSet(int32_t answer);
[[nodiscard]] int32_t LoadAnswerGet();
using LoadResultCallback = void (*)(int32_t answer, int32_t argument);
void LoadResultPromptKeep(LoadResultCallback callback, int32_t argument);
/// A button of the prompt: the pending callback runs once with the answer (4 for the last button).
void OnLoadResultChoice(int32_t choice);

/// The prompt after a franchise load: what to do with the loaded career, four buttons; the answer goes to the
/// callback through `OnLoadResultChoice`.
void LoadResultPrompt(LoadResultCallback callback, int32_t argument);
/// After a load the user's skivor is read afresh: the row of the free pool's skivor in the post that the mode names
/// (1 the offensive, 2 the defensive coordinator) is opened and the remembered user-skivor records are reset, so that
/// nothing of the career before the load answers for him. A failure to read the row is reported.
[[nodiscard]] franchise::DbResult ResetUserSkivor(int32_t mode);
/// Back from the menus to the career after a load, and as skivor creation starts: the menus' template franchise goes,
/// the settings and the user's profile are attached if they are not (a profile that is open stays as it is), the
/// template is opened again only while no career is open, and the save screens' lists are read afresh. Then, by the
/// prompt's stored answer: the first two buttons (the coordinator posts) reset the user's skivor records for their
/// post and give 0, any other answer n gives n - 1.
int32_t ReturnAfterLoad();
/// Tells the user that the year has turned; its close reloads the league and starts the year's load.
void YearMessageBox();
void OnYearMessageClosed();

/// The names of the team's best players by overall rating, "FIRST LAST" in capitals, at most `count` of them, each
/// cut to `length` characters; fewer when the team has fewer players or the query fails.
[[nodiscard]] std::vector<std::string> TeamTopPlayers(int32_t team, int32_t count, size_t length);

/// What the match preview shows of a team's staff: the two coordinators' ratings for their posts (0 for a vacant
/// post), and the whole-number average of the position and special-teams assistants in post (0 when none is).
struct StaffRatings {
    int32_t offensiveCoordinator = 0;
    int32_t defensiveCoordinator = 0;
    int32_t assistantsAverage = 0;
    friend bool operator==(const StaffRatings&, const StaffRatings&) = default;
};
[[nodiscard]] StaffRatings TeamStaffRatings(int32_t team);

/// Two flags of the frame steps that nothing raises: the first is always 0, the second gives the word back with its
/// low byte cleared.
[[nodiscard]] int32_t FrameFlagA();
[[nodiscard]] uint32_t FrameFlagB(uint32_t word);
/// x × 100, truncated.
[[nodiscard]] int32_t ToHundredths(float x);

}  // namespace shell
