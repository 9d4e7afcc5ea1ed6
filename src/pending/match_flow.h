// Stand-ins for what the match's flow asks of parts of the game that are not built yet: the user's control of the
// players and their controllers, the match's screens, HUD, pause menu and play-call screens, the game camera's
// shots, the match's drawn scene and sound, online play, custom play art and the practice field. Meanwhile they give
// the answers of a computer-only match with no window: no side has a controller, no screen is up, the camera holds
// no shot, the game is never paused, nothing is drawn or heard and no drill runs.
#pragma once

#include "core/four_cc.h"
#include "core/math/vector.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace match {
struct BallRecord;
struct FieldEntity;
struct FieldPlayer;
struct RouteArtBlock;
}  // namespace match

namespace pending {

/// The match HUD: its interrupts (call play, snap, break, coin toss) and its refresh; there is no HUD yet.
void HudInterruptShow(int32_t interrupt, int32_t side);
void HudInterruptHide(int32_t interrupt);
void HudRefresh();
/// The pause menu's callback holder: the match phase that owns the pause hands its callback over (called with 1 when
/// the menu opens and 0 when it closes) and takes it back; the match's pause menu is not built yet.
void PauseMenuSetCallback(void (*callback)(int32_t opened));
void PauseMenuClearCallback();
/// Asks the screen layer for the match's statistics screen, as the half time offers it; the match's screens are not
/// built yet, so none opens.
void MatchStatsScreenRequest();
/// An online match's connection screen, readied and asked for as the pre-game starts unless it is up already; the
/// online screens are not built yet, so none opens.
void OnlineConnectionScreenRequest();
/// The in-game action that the match's menus defer until the flow is ready for it, cleared between plays and at a
/// break; those menus are not built yet, so nothing is ever deferred.
void DeferredGameActionClear();
/// Finishes the scene's collision effects still pending, so that none plays on over a break; the scene keeps none yet.
void SceneFinishCollisionEffects();
/// The play-call menu's loading item for the mode: the current one is dropped and the mode's made (mode 5 makes
/// none); the play-call menu is not built yet.
void PlayCallMenuLoadingItem(int32_t mode);
/// The game camera's pre-snap state: 0 the play's own view, 1 a held shot that freezes the clocks and takes every
/// input, 2 a shot ending that hands back to the play's view; the camera's pre-snap shots are not built yet, so it
/// is always 0.
[[nodiscard]] int32_t GameCameraPreSnapState();
/// The end of a held pre-snap shot: the active camera's transition is reset and it follows the play again; the
/// camera keeps no transition yet.
void GameCameraEndHeldShot();
/// Resets the active camera's pre-snap state (its held shot and what the pre-snap menus made of it); the camera's
/// pre-snap shots are not built yet, so there is nothing to reset.
void GameCameraPreSnapReset();
/// Each controller that plays a side is given his player at the line-up's start; the players' control by the
/// user is not built yet, and no controller plays a side.
void AssignAllControllers();
/// Every player is let go by the controller that steers him, after the whistle; no controller steers a player yet.
void ReleaseAllControllers();
/// The player a controller steers, or none; no controller steers a player yet.
[[nodiscard]] match::FieldPlayer* ControllerPlayer(int32_t controller);
/// Reads which side each of the user's controllers plays from the controller table, before each play call; the table
/// and the controllers are not built yet, so no controller has a side.
void LoadControllerSides();
/// Carries out the in-game action that the match's menus deferred (when the offense hurries or a timeout was called);
/// those menus are not built yet, so nothing is deferred.
void DeferredGameActionRun();
/// The online screen layer's per-play field, cleared at every line-up; there are no online matches yet.
void OnlineScreenPlayFieldClear();
/// The online screen layer's work in each frame before the snap; there are no online matches yet.
void OnlineScreenPreSnapFrame();
/// The play-call glue's snap request for a play that is not from scrimmage, sent for the offense's controller; the
/// match's play-call screens are not built yet.
void PlayCallGlueSendSnap();
/// Marks a cut for the game camera, which then jumps to its next shot instead of moving to it; the match's camera
/// presentation is not built yet.
void GameCameraMarkCut();
/// Whether the practice drill wants the kick-off set-up run at its kick-offs; no drill runs yet.
[[nodiscard]] bool DrillWantsKickOffSetUp();

/// The practice drill's playbook tests: whether side 0 plays from the first book, and side 1 from the second; no
/// drill runs yet, so neither holds.
[[nodiscard]] bool DrillSide0UsesFirstPlaybook();
[[nodiscard]] bool DrillSide1UsesSecondPlaybook();
/// Whether the drill's two player tests both accept this player (side, index 0 to 10); no drill runs yet.
[[nodiscard]] bool DrillCountsPlayer(int32_t side, int32_t index);
/// The catch's sound for the receiver and the ball, and the presentation's note of a catch by the player it follows;
/// neither the sound of a catch nor the presentation is built, so nothing is heard or noted.
void CatchSound(const match::FieldPlayer& player, const match::BallRecord& ball);
void NoteCatchForPresentation(const match::FieldPlayer& player);
/// The sound log's record of the referee's penalty signal: sound event 27 naming the entity the play's penalty
/// record names, with a per-side count less one that the sound keeps for its calls. The match's sound, which owns
/// that log and the count, is not built, so nothing is recorded.
void PenaltySignalSound(const match::FieldEntity& named);
/// Whether the drill in progress reports a side of the user's; no drill runs yet.
[[nodiscard]] bool DrillReportsUserSide();

/// Reads the route art of the slots [first, end) of a play design: each slot's ARTL id, its point count and its
/// points. The play art's readers are not built yet, so the blocks are left as they are.
void ReadRouteArtCounts(int32_t firstSlot, core::FourCc database, int32_t design,
                        std::span<match::RouteArtBlock> blocks, int32_t endSlot);

/// The in-game data provider's fields that the game's data messages write: the one-value form, and the form with a
/// code; the data provider's screens are not built yet, so nothing is kept.
void DataValueSet(int32_t value);
void DataValueUpdate(int32_t code, int32_t value, int32_t second);
/// The data updates of a data-query message (types 0 to 3, four values each): the data provider's screens that own
/// them are not built yet, so nothing is kept.
void DataQueryUpdate(int32_t type, std::span<const int32_t, 4> values);
/// What a staff member's player list asks of the match's screens: the staff member whom the home side's sideline
/// screen shows, markers drawn at the listed players on the field, and the list's screen. Neither the match's screens
/// nor the drawn markers are built: no staff member is shown, so no marker or screen is asked for.
[[nodiscard]] std::optional<int32_t> HomeShownStaff();
void PlayerListMarkersRequest(std::span<const core::Vec2T> points);
void PlayerListScreenRequest();
/// The screen flow's handler of a screen message's value; there is no screen flow in a match yet.
void ScreenFlowMessage(int32_t value);
/// Closes the play-call overlay of the defending user as the snap comes in a linked match; the overlay is not built.
void DefensePlayCallOverlayClose();

/// Both sides' depth-chart displays, refreshed when an injury changes who may play; there is no such display yet.
void DepthDisplaysRefresh();

/// The practice field's screens as the pre-game of a practice mode waits on them: whether the drill's screen
/// reports it ready, whether the screen levels are idle, and the request that starts the drill's screens. Practice
/// is not built: no drill screen is ever ready, no screen is up, and a request opens none.
[[nodiscard]] bool DrillScreenReady();
[[nodiscard]] bool ScreenLevelsIdle();
void DrillScreensStartDrill();

/// The practice drill's ball placement (the drill of game-mode type 5): the place the user put the ball at, and the
/// drill's operation as the placement phase ends. Practice is not built: the place is not kept and nothing follows.
void DrillPlaceBall(const core::Vec3T& position);
void DrillBallPlacementEnd(int32_t value);
/// Whether a generic popup of the screen layer is up; no match screen is built, so none is.
[[nodiscard]] bool GenericPopupUp();
/// The side-control layer's choice of the user's camera for a new phase; there is no user's camera yet.
void RefreshPhaseCamera(int32_t value);
/// The controllers' per-frame action records, cleared and their timed locks expired at the frame's start; the
/// user's control of players is not built, so there are no records.
void ClearControllerActions();

/// What the play call asks of a practice drill: whether the drill's play-call object is ready (drills with a call
/// screen wait until it is), and the request for the drill's play-call screen. Practice is not built: the object is
/// always ready and no screen opens.
[[nodiscard]] bool DrillPlayCallReady();
void DrillPlayCallScreenRequest();
/// The instant-replay viewer, closed when the call clock ends; it is not built, so it is never open.
void InstantReplayViewerClose();
/// The HUD's play-clock warning to the defending user of a linked match; there is no HUD yet.
void HudCallClockWarning();
/// The sides with a controller take a suggestion from their game plans; the game plans' suggestions for a person's
/// call screen are not built, so nothing is suggested.
void SuggestPlaysFromGamePlan();

/// The field's markers and overlays, shown and hidden with the ball around the play call; the drawn field is not
/// built, so there is nothing to show.
void FieldMarkersAndOverlaysShow(bool on);

}  // namespace pending
