// The player list of the roster screens as the widgets walk it (the current index, stepping, the player of a row)
// and the small questions they ask about one player: names, position, number, size, age, fatigue, team, scouting
// state. Player id 32767 is no player everywhere: texts read "127" and numbers 127 for him.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/ids.h"
#include "ui/roster/roster_screen.h"

#include <cstdint>
#include <string>

namespace franchise {
class PlayRow;
}

namespace ui {

inline constexpr int32_t kNoPlayerValue = 127;
inline constexpr int32_t kRosterColumnCount = 21;
inline constexpr int32_t kWeightBase = 160;  ///< the stored weight is pounds above this

/// What the roster screen tells the grid widget that shows it.
class RosterViewListener {
public:
    virtual ~RosterViewListener() = default;
    virtual void EnableToggle() = 0;
    virtual void DisableToggle() = 0;
    virtual void Refresh() = 0;
    virtual void ShowPleaseWait() = 0;
    virtual void HidePleaseWait() = 0;
};
/// The last grid registered wins; clearing drops only the listener that is registered.
void RosterSetListener(RosterViewListener* listener);
void RosterClearListener(RosterViewListener* listener);
[[nodiscard]] RosterViewListener* RosterListener();

/// The list screens' rebuild: switches to the mode when another is shown, else builds the shown team's list anew;
/// the rows it then has.
int32_t RosterRebuildRows(int32_t mode);
/// Whether the list is being built, so that a refresh has to wait for it.
[[nodiscard]] bool RosterListBuilding();
/// Tells the grid on screen to draw the list again, or to show that it waits.
void RosterListRedraw();
void RosterListWait();

/// The team's depth chart into the screen's depth slots (the match's copy while a match runs); every place that no
/// row fills is empty (32767).
[[nodiscard]] franchise::DbResult RosterLoadDepthSlots(franchise::TeamId team);
/// The same load into any set of depth slots.
[[nodiscard]] franchise::DbResult DepthSlotsLoad(DepthSlots& slots, franchise::TeamId team);
/// The depth slots of the current team entry's team.
[[nodiscard]] franchise::DbResult RosterLoadCurrentTeamDepth();
/// The player at a place of a depth slot; 32767 for an empty place or one outside the chart.
[[nodiscard]] franchise::PlayerId DepthSlotPlayer(int32_t slot, int32_t place);
/// The first offensive (0..9) or defensive (10..18) slot among whose starters the player stands; 31 for none.
[[nodiscard]] int32_t DepthSlotOffensePosition(franchise::PlayerId player);
[[nodiscard]] int32_t DepthSlotDefensePosition(franchise::PlayerId player);
/// Whether he starts at the slot, on its side of the ball.
[[nodiscard]] bool DepthSlotOnSide(franchise::PlayerId player, int32_t slot);
/// The player's draft-round field, read afresh; 0 when he is not found.
[[nodiscard]] int32_t RosterPlayerPdro(franchise::PlayerId player);
/// Whether the player belongs to the team whose roster is shown.
[[nodiscard]] bool PlayerOnShownTeam(franchise::PlayerId player);

/// The row's player; 32767 past the list.
[[nodiscard]] franchise::PlayerId RosterPlayerAt(int32_t index);
[[nodiscard]] int32_t RosterPlayerCount();
[[nodiscard]] int32_t RosterCurrentIndex();
/// Taken only for an index inside a list that has rows.
void RosterSetCurrentIndex(int32_t index);
/// Step through the list, wrapping at either end; nothing happens on an empty list.
void RosterNextPlayer();
void RosterPreviousPlayer();
/// The player whom the roster and player screens have chosen: the current row's once the list moves, or one that a
/// league page picked. The player statistics page opens on him; 32767 is no one.
[[nodiscard]] franchise::PlayerId RosterSelectedPlayer();
void RosterSelectPlayer(franchise::PlayerId player);
/// The current team entry's team; 1023 for an entry out of range.
[[nodiscard]] franchise::TeamId RosterCurrentTeamId();
/// The team whose players the list shows for the current entry: a team's own, the free agents' pool, the draft
/// prospects' pool, and for the other entries the screen's team.
[[nodiscard]] franchise::TeamId RosterListTeam();
[[nodiscard]] franchise::TeamId RosterScreenTeam();
/// The first word of the current mode's configuration row, which the sort bar reads as its toggle count.
[[nodiscard]] int32_t RosterModeLayout();
/// The player whose position chooses the single-player view's attribute columns, and that position.
void RosterSetColumnsPlayer(franchise::PlayerId player);
[[nodiscard]] int32_t RosterColumnsPlayerPosition();

struct PlayerNames {
    std::string first;
    std::string last;
};
[[nodiscard]] PlayerNames RosterPlayerNames(franchise::PlayerId player);
/// The position code (31 for no player) and its abbreviation.
struct PlayerPosition {
    int32_t code = 0;
    std::string abbreviation;
};
[[nodiscard]] PlayerPosition RosterPlayerPosition(franchise::PlayerId player);
/// The jersey number.
[[nodiscard]] int32_t RosterPlayerNumber(franchise::PlayerId player);
/// Inches, and the text feet'inches.
struct PlayerHeight {
    int32_t inches = 0;
    std::string text;
};
[[nodiscard]] PlayerHeight RosterPlayerHeight(franchise::PlayerId player);
[[nodiscard]] int32_t RosterPlayerWeight(franchise::PlayerId player);
[[nodiscard]] int32_t RosterPlayerAge(franchise::PlayerId player);
/// Fatigue in percent while a match keeps it; 0 otherwise.
[[nodiscard]] int32_t RosterPlayerFatigue(franchise::PlayerId player);
/// Whether the screen shows fatigue: only while a match runs.
void RosterSetFatigueShown(bool shown);
[[nodiscard]] bool RosterFatigueShown();
/// His team; on the draft board the team that drafted him, 1015 while he is undrafted.
[[nodiscard]] franchise::TeamId RosterPlayerTeam(franchise::PlayerId player);
/// A depth position's abbreviation as the user reads it.
[[nodiscard]] std::string RosterPositionText(int32_t position);
/// 0 unscouted, 1 partly scouted, 2 fully known. The office forgets the grade of a player who joined the user's
/// team, since his own team knows him.
[[nodiscard]] int32_t RosterPlayerScoutState(franchise::PlayerId player);
/// The same on a row the caller holds; without a row the player counts as fully known.
[[nodiscard]] int32_t PlayerScoutState(franchise::PlayerId player, franchise::PlayRow* row);
/// Whether the draft has used his pick (a pick number other than the pool's mark).
[[nodiscard]] bool DraftPickKnown(franchise::PlayerId player);
/// 0 for a top rating (or none), 1 for a good one, 2 for the rest.
[[nodiscard]] int32_t RatingBand3(int32_t value);
/// The roster grid's toggle title.
[[nodiscard]] std::string RosterLabelText();

}  // namespace ui
