// Small services of the franchise that other parts call: the names of the office countdown's next event or task,
// the user's roster as the binary block that the shell exchanges, the mail that offers three staff candidates, and
// the prospects that the user's scouts look at during the draft combine.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace franchise {

/// The name of a calendar event, or of a task, that the countdown line shows; "INVALID" for one it does not name.
[[nodiscard]] std::string CountdownEventTextId(int32_t event);
[[nodiscard]] std::string CountdownTaskTextId(int32_t task);

// The roster block: the team id and the player count (4 bytes each, little-endian), then a record of 128 bytes for
// each player when there are 1 to 55, and none otherwise.

inline constexpr size_t kRosterRecordSize = 128;
inline constexpr size_t kRosterBlockPlayers = 55;
inline constexpr size_t kRosterHeaderSize = 8;
using RosterRecord = std::array<uint8_t, kRosterRecordSize>;

struct RosterBlockHeaderData {
    TeamId team = kNoTeam;
    int32_t players = 0;
};

/// Reads the user's team and how many players it has.
DbResult RosterBlockBegin();
[[nodiscard]] RosterBlockHeaderData RosterBlockHeader();
[[nodiscard]] constexpr size_t RosterBlockSize()
{
    return kRosterHeaderSize + kRosterRecordSize * kRosterBlockPlayers;
}
void RosterBlockRecordClear(RosterRecord& record);
/// Fills the record from the row that a scan of PLAY stands on.
DbResult RosterBlockRecordRead(DbScan& players, RosterRecord& record);
/// The whole block of the user's team, as many bytes as it holds.
DbResult RosterBlockWrite(std::vector<uint8_t>& block);
/// The same block for any team, as the office hands a team's roster to the other player of a linked game; the
/// block's size is the number of bytes written.
DbResult CopyTeamRosterRecords(TeamId team, std::vector<uint8_t>& block);

/// `count` different numbers drawn from [low, high] of the franchise's stream; false, with nothing drawn, when the
/// range holds fewer.
[[nodiscard]] bool RandomDistinct(int32_t low, int32_t high, std::span<int32_t> out);

/// Offers the user three out-of-work skivors for a post that a goal asks him to fill, or for any assistant's post;
/// `sent` is false when no mail went.
DbResult StaffCandidatesMail(bool& sent);

// The draft combine's prospects.

inline constexpr size_t kCombineProspectCapacity = 64;

struct CombineProspects {
    std::vector<PlayerId> players;  ///< at most kCombineProspectCapacity
    int32_t groupValue = 0;         ///< set by the combine's set-up, read by its screens
    int32_t secondCount = 0;
};

[[nodiscard]] CombineProspects& CombineProspectList();
/// The player positions whose prospects a combine group (1 to 4) watches, in the group's order; none outside 1 to 4.
[[nodiscard]] std::span<const int32_t> CombineGroupPositions(int32_t group);
/// The combine group (1 to 4) whose day watches players of the position; 0 for a position that no day watches.
[[nodiscard]] int32_t CombineGroupOf(int32_t position);
/// How many more prospects the team may put on its board for a combine group (1 to 4): by its head skivor's work
/// ethic, less those of the group's positions on the board already.
[[nodiscard]] int32_t CombineOpenSlots(TeamId team, int32_t group);
/// The team's pick numbers, at most as many as `picks` holds; the number listed.
[[nodiscard]] size_t CombineTeamPicks(TeamId team, std::span<int32_t> picks);
/// Puts up to `count` prospects of the position, those projected nearest to `projection` first, on the team's board
/// and in the list; the number added.
DbResult CombineAddProspects(TeamId team, Position position, int32_t projection, int32_t count, int32_t& added);
/// Narrows the team's picture of the prospect by the best judgement of its skivors.
DbResult CombineScoutProspect(PlayerId player, TeamId team);
/// The prospects whom the user's scouts see on a day of the combine (1 to 4): those of his board at the positions of
/// the day's group, in the board's order. A day outside the combine has none.
DbResult CombineDayList(int32_t day, std::vector<PlayerId>& prospects);

}  // namespace franchise
