// The depth chart behind the depth chart screens: the shown team's chart (26 slots of six places, kept in the roster
// screen state), the places of the unit on screen, the chosen place, the pool of players who may come in there, and
// the moves that change the chart and write it back (DCHT in the office, the match's copy DCGA in a match).
//
// A place ("spot") is one of up to eleven points of a unit. In the depth chart modes (2, 6, 7) each spot stands for
// one depth slot of the unit shown; in the formation depth mode (0) each spot holds the one player whom the user named
// for it. Anything asked of a spot, a place or an entry outside the chart answers "none": player 32767, slot 31,
// count 0. An entry number is slot x 6 + place.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/ids.h"

#include <array>
#include <cstdint>
#include <string>

namespace ui {

inline constexpr int32_t kDepthSpots = 11;
inline constexpr int32_t kNoDepthSlot = 31;
inline constexpr int32_t kNoDepthEntry = -1;

/// What the depth widget on screen is told when the chart or the selection changed, so that it draws again.
class DepthRefreshListener {
public:
    virtual ~DepthRefreshListener() = default;
    virtual void DepthRefresh() = 0;
};
/// The widget made last wins; clearing drops only the listener that is registered.
void DepthSetListener(DepthRefreshListener* listener);
void DepthClearListener(DepthRefreshListener* listener);
[[nodiscard]] DepthRefreshListener* DepthListener();
/// Tells the registered widget to draw again.
void DepthNotify();

/// A spot of the formation depth view.
struct FormationSpot {
    float x = 0;
    float y = 0;
    int32_t slot = kNoDepthSlot;      ///< depth slot (DPos)
    int32_t position = kNoDepthSlot;  ///< position (EPos)
    franchise::PlayerId player = franchise::kNoPlayer;
};

/// A player of the chart with the entry number that moves name him by; kNoDepthEntry when the spot has no entry.
struct DepthEntryRef {
    franchise::PlayerId player = franchise::kNoPlayer;
    int32_t entry = kNoDepthEntry;
};

struct SpotPoint {
    float x = 0;
    float y = 0;
};

/// The two players of the move being asked for, with their places, and whether they change places with each other.
struct DepthMoveState {
    franchise::PlayerId first = franchise::kNoPlayer;
    int32_t firstIndex = 0;
    franchise::PlayerId second = franchise::kNoPlayer;
    int32_t secondIndex = 0;
    bool swap = false;
};

/// Back to a fresh run: no spot chosen, no pool, the stored values as the lineup editor starts them.
void DepthStateReset();

// The chosen spot and the spots of the unit.

[[nodiscard]] int32_t DepthSelectedSpot();
void DepthSetSelectedSpot(int32_t spot);
/// The unit shown by the depth chart modes: 0 offence, 1 defence, 2 special teams; true once stored.
bool DepthSelectFormationSet(int32_t set);
/// The spot count of the unit shown (11 in the formation depth view and in the other modes).
[[nodiscard]] int32_t DepthSpotCount();
/// The depth slot of a spot: the unit's slot in the depth chart modes, the spot's own in the formation view.
[[nodiscard]] int32_t DepthListPosition(int32_t spot);
/// The places kept for the spot's slot; 1 in the formation view.
[[nodiscard]] int32_t DepthEntriesAtSpot(int32_t spot);
/// How many of the first places of the spot's slot start (three receivers, two corners, one elsewhere); the spot's
/// one player in the formation view; 0 in other modes.
[[nodiscard]] int32_t DepthStartersAtSpot(int32_t spot);
/// The spot's position in the formation view; 0 elsewhere.
[[nodiscard]] int32_t DepthSpotPosition(int32_t spot);
[[nodiscard]] DepthEntryRef DepthEntry(int32_t spot, int32_t place);
[[nodiscard]] DepthEntryRef DepthEntryAtSelected(int32_t place);
/// The player standing on the spot: the first of its slot in the depth chart modes.
[[nodiscard]] franchise::PlayerId DepthPlayerAtSpot(int32_t spot);
[[nodiscard]] SpotPoint DepthSpotPoint(int32_t spot);
/// The depth slot of the chosen spot (its position in the formation view); 31 for none.
[[nodiscard]] int32_t DepthSelectedPosition();
/// The position by which a depth sub-view rates its players: the chosen spot's on the lineup screens, else 31.
[[nodiscard]] int32_t DepthSubViewPosition(int32_t subView);

// The formation depth view's spots.

[[nodiscard]] std::array<FormationSpot, kDepthSpots>& FormationSpots();
[[nodiscard]] int32_t FormationSpotSlot(int32_t spot);
[[nodiscard]] franchise::PlayerId FormationSpotPlayer(int32_t spot);

// Starters.

[[nodiscard]] bool DepthIsStarterAtSelected(franchise::PlayerId player);
/// The slot of the chosen spot's side of the ball among whose starters the player stands; 31 for none.
[[nodiscard]] int32_t DepthStarterSlotOf(franchise::PlayerId player);
/// Takes the player out of the starters he holds on the chosen spot's side: the players behind him move up, but not
/// past a backup who starts at another slot, and the chart is written back.
[[nodiscard]] franchise::DbResult DepthRemoveStarter(franchise::PlayerId player);

// Moves.

[[nodiscard]] DepthMoveState& DepthMoveAsked();
/// 0 a move among backups, 1 a backup who starts elsewhere coming in as a starter here, 2 a starter here giving way
/// to a starter of another slot.
[[nodiscard]] int32_t DepthMoveKind();
/// Whether an exchange fills an empty starting place.
[[nodiscard]] bool DepthMoveFitsStarters();
/// The player at an entry number; 32767 for an entry outside the chart.
[[nodiscard]] franchise::PlayerId DepthEntryPlayer(int32_t entry);
/// Puts the player at the entry (32767 empties it); the change waits for DepthChartUpdate.
void DepthEntryStore(int32_t entry, franchise::PlayerId player);
/// Writes every slot changed since the last update, reads the chart back and rebuilds the pool.
[[nodiscard]] franchise::DbResult DepthChartUpdate();
/// Writes one slot of the chart back: its players in order, the empty places closed up.
[[nodiscard]] franchise::DbResult DepthWriteSlot(int32_t slot);
/// Whether the player may come in at the entry: the entry has a slot, his position may fill it, he is not hurt,
/// and in the formation view he stands on no other spot. A player already listed in that slot always fits.
[[nodiscard]] bool DepthPlayerFits(franchise::PlayerId player, int32_t entry);
/// Whether the chart shown may not be changed at all: the team shown is not the user's.
[[nodiscard]] bool DepthChartLocked();

// The pool of the lineup editor and its stored values.

/// The team's players who may fill the chosen spot's slot and are not listed there, best rated there first.
void DepthRebuildPool();
/// Forgets the pool and puts the stored values back as the lineup editor starts them (0, -1, 0).
void DepthClearPool();
/// The pool's player at an index; 0 at or past its count.
[[nodiscard]] franchise::PlayerId RosterSecondaryId(int32_t index);
[[nodiscard]] int32_t RosterSecondaryCount();
[[nodiscard]] std::array<int32_t, 3>& DepthStoredValues();

// Texts.

/// The name of a depth slot from the first slot-name list (the chart's own names) or the second (the position
/// filters' shorter names); the text of "GP48" for a slot outside the lists.
[[nodiscard]] std::string DepthSlotName(int32_t list, int32_t slot);
/// The name of the spot's slot; the text of "GP48" for a spot without one.
[[nodiscard]] std::string DepthListPositionText(int32_t spot);
/// The team whose chart is shown, the player's position and an entry's slot, as the move question names them.
[[nodiscard]] std::string DepthTeamText();
[[nodiscard]] std::string DepthPlayerPositionText(franchise::PlayerId player);
[[nodiscard]] std::string DepthEntrySlotText(int32_t entry);

// The screens' actions.

/// Whether editing is refused now, with the popup that says why: another team's chart, the office outside open time,
/// or a task that is done.
[[nodiscard]] bool DepthEditBlocked();
/// Whether the way into the lineup is refused now, with the popup that says why: the user's own chart when it may
/// not change. Another team's lineup is only looked at, and opens.
[[nodiscard]] bool DepthLineupBlocked();
/// Leaving a depth chart: asks first when a slot from the quarterback to the strong safety or the kickers has an
/// empty starting place.
void DepthCheckEmptyStarters();
/// Asks whether the chart is sorted afresh by rating; a yes sorts it.
void DepthAutoReorderAsk();
/// The answer to releasing the chosen player from the depth screens: a yes (1) releases him from the team shown,
/// takes him off its depth chart and every formation spot, and the screens draw again.
void RosterReleaseResult(uint8_t answer);
/// The formation set names' notice.
void FormationSetNamePopup();
/// The roster screens' change of the chosen player's position: his own position only closes the choice; another is
/// asked about first.
void DepthChangePositionAsk(int32_t position);
/// The answer: on a yes (1) he plays the new position, rated afresh for it, and leaves every depth chart slot and
/// formation spot of his team, which he has to earn again.
void DepthChangePositionResult(uint8_t answer);
/// The position that the last change asked about would give him; what the roster grid's position toggle shows.
[[nodiscard]] int32_t DepthChangeNewPosition();
/// Called by each mode switch of the roster screens: reads the chart of the team shown and starts on spot 0.
void DepthChartModeSwitched();
/// The lineup editor's swap of a pool player in for a place of the chosen spot: false when he may not stand there
/// (the refusal is shown), when the pool has no such entry, or when the move waits for the user's answer; true when
/// it was carried out at once.
bool DepthRequestSwapWithPool(int32_t place, int32_t poolIndex);
/// The exchange of two places of the chosen spot: false when both are empty, else as above.
bool DepthRequestSwapWithStarter(int32_t place, int32_t otherPlace);
/// The depth screens' back: one screen back along the chain while a deeper screen is shown, else the screen's exit.
void DepthAttemptExit();
/// The row of the depth widgets' cursor, which they keep here between their redraws.
[[nodiscard]] int32_t DepthCurrentRow();
void DepthSetCurrentRow(int32_t row);

}  // namespace ui
