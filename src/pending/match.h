// Stand-ins for the parts of a match that are not built yet and that the rest of the game, or the headless match,
// calls: the practice field (no drill runs on it, so every practice is simulated in the office), the match's screens
// and widgets, its HUD, the online match's messages, the user's control of a side, the actor scenes' casting and
// props, the stadium's scene, and the figures and motion steps of the sideline staff that only draw. Each answers
// what a computer match with no window needs.
#pragma once

#include <string_view>

#include "kiv/values/value.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace match {
struct FieldEntity;
struct FieldPlayer;
class GameClass;
struct LeanState;
struct StadiumSetup;
}  // namespace match

namespace pending {

using match::FieldEntity;

/// The natives of the match's widgets (the pause service, play calling, the game plan, the scoreboard, voice control,
/// the strategy and sideline screens, the play designer and its grid, and the game-day popup with its most tired
/// players and side control), whose controllers are not written yet: each answers the undefined value, as a native
/// does for an instance without a controller.
[[nodiscard]] kiv::KivValue* MatchWidgetNative(kiv::KivValue* object, int32_t argumentCount);

/// The natives of the game-mode objects that serve the match (its statistics summaries, the game-day popup, the
/// play-call and practice HUDs, the online status HUD and the play art), whose screens are not written yet: each
/// answers the undefined value.
[[nodiscard]] kiv::KivValue* MatchModeNative(kiv::KivValue* object, int32_t argumentCount);

/// The menu model of the match's strategy screen, which that screen builds on entry; the screen is not written, so
/// there is none. Each bucket offers two options, each a first strategy code and a second one that the paired
/// position group takes (255 none).
struct StrategyOption {
    int32_t firstCode = 255;
    int32_t secondCode = 255;
    std::string text;  ///< text id
};
struct StrategyMenuItem {
    std::string shortLabel;     ///< text id
    std::string expandedTitle;  ///< text id
    std::array<StrategyOption, 2> options;
};
[[nodiscard]] std::optional<std::vector<StrategyMenuItem>> StrategyMenuModel();
/// Whom the strategy screen is for: a player, or 0 for the position group; and its mode, 1 or 2 by the way it was
/// entered, 0 while it is not shown.
struct StrategyScreenSubject {
    int32_t player = 0;
    int32_t group = 0;
    int32_t mode = 0;
};
[[nodiscard]] StrategyScreenSubject StrategyScreenState();
/// The strategy screen's entry and leaving, which set and clear its model and subject.
void StrategyScreenEnter(std::vector<StrategyMenuItem> model, StrategyScreenSubject subject);
void StrategyScreenLeave();

/// Sets up the user's team against itself for a drill and enters the field; `entered` stays false.
tdb::DbResult PracticeFieldEnter(int32_t team, int32_t drillKind, int32_t drillVariant, bool contact, bool& entered);

/// Runs the drill to its end without a window, telling `progress` of each player as the drill is done with him; the
/// players' ratings are then recomputed by the caller.
tdb::DbResult PracticeDrillRun(int32_t team, int32_t drillKind, int32_t drillVariant, bool contact,
                               void (*progress)(int32_t player));

/// The practice drill that runs on the field (8 the combine), 0 for none; every reading of the drill below answers
/// from this one. Practice is not built, so no drill runs unless one is set, as a test does to see a drill's rules.
[[nodiscard]] int32_t ActivePracticeDrillId();
void SetActivePracticeDrill(int32_t drill);
/// The game class of the chosen drill, which the practice field's drills are; none are built, so there is none.
[[nodiscard]] match::GameClass* ActivePracticeDrillClass();
/// Whether any drill runs, and whether the drill of that number does.
[[nodiscard]] bool PracticeDrillActive();
[[nodiscard]] bool PracticeDrillActive(int32_t drill);
/// Whether the team menu lists a player of the side in the running drill: one who is active and takes part in it.
/// The drills' participants come with the practice drills; until then a drill lists nobody.
[[nodiscard]] bool DrillListsPlayer(int32_t side, const match::FieldPlayer& player);

/// An event of the match's input contexts (cameras, game day, play call), which the user's control of the match and
/// its play-calling screens take; they are not written, so nothing plays it.
void MatchInputEvent(int32_t context, int32_t port, uint32_t type, float value);

/// The drawing side of a match module's start or stop, which the match's scene takes on: the characters and objects
/// that it places in or removes from the 3D object list (the players, the officials, the chain gang, the ball boys,
/// the sideline skivors and sideline players, the sideline locators), their generic models with the game day's
/// weather, shadows and lights, the player renderer on the in-game view, and the collision effects' buffers. The
/// match's scene is not built, so nothing is placed and nothing is drawn; the match's own state is brought up by the
/// module itself.
void MatchSceneModuleWork(std::string_view module, bool start);
/// The game day's weather word that the generic character models are dressed for.
void MatchSceneWeather(int32_t weather);

/// The match's control by people, which the user's controls take on: the player-control block for 19 pads with the
/// controllers' sides (PlyrCtrl) and the player messages of the 19 pads (PlyrMsg). Nobody holds a controller in a
/// match of two computers, so nothing is registered.
void MatchControlModuleWork(std::string_view module, bool start);

/// The home team's two display values that the set-up screens keep with the side record (255 standing for 0). The
/// set-up screens are not built and the side record has no place for them, so nothing is kept.
void SideSetupStrings();

/// The game plans: the game-plan object with its three plans (SkivorGamePlan), the match's plans for each side that
/// the playbooks' start fills and names (PlBk), and the game plan's play tracking (PlayTrack). The plans are not built;
/// the computer calls its plays from the playbooks without them.
void GamePlanModuleWork(std::string_view module, bool start);

/// The uniforms' dirt block 'pdrt' that the players' start registers with their block; the uniforms stay clean.
void UniformDirtRegister();

/// The screens' presentation of an injury on the field, set up with the injuries' module and released with it; the
/// match's screens are not written.
void InjuryPresentationStart();
void InjuryPresentationStop();

/// The match's HUD and the UI's match layer: the scoreboard and HUD interrupts (ScoreboardUI) and the UI's match
/// layer that the last match module starts. The match's screens are not written.
void MatchHudModuleWork(std::string_view module, bool start);

/// Match modules whose objects are named but not described: the camera scripts of the in-game data file (CamScript),
/// the play-art memory (PlayArtMem) and the poll record of the heap library (Poll). A match of two computers plays
/// without them.
void MatchObjectModuleWork(std::string_view module, bool start);

/// The match's data preloads at the start of the run: the animation items that the characters of the scene use, and
/// the resident items of the stadium file. The shell keeps the files themselves open; the scene that reads the items
/// is not built.
void CharacterAnimItemsLoad();
void StaDataPreload();

/// Switches of the match that its menus set: the playbook in use by the play-calling screens (kept here until those
/// screens keep it), and the sideline screen being open, which nothing reads until the sideline screen is written.
void SetMatchPlaybookFlag(bool on);
[[nodiscard]] bool MatchPlaybookFlag();
void SetSidelineScreenOpen(bool open);

/// Back from the pause menu into the match: its presentation flag, its saved input context and the pause state.
void MatchPauseReturn();
/// Applies the audible that the play-calling side chose (0 keeps the play).
void MatchApplyAudible(int32_t audible);

/// Back from the match's statistics: the side-control message for the user's side and the screen's end.
void MatchLeaveStatsScreen();

/// The match's substitutions: whether the lineup may still change, and keeping it.
[[nodiscard]] bool MatchLineupEditable();
void MatchSaveLineup();
/// The in-game message box of an online match.
void MatchMessageBox(std::string_view title, std::string_view text, std::string_view buttons);
/// The game message of an online match that sorts a team's whole depth chart afresh on both sides, which the match's
/// messages do not carry yet; nothing is sent.
void MatchSendDepthReorder(int32_t team);
/// A change of the players named for formation spots, as an online match sends it to the peer and applies it on both
/// sides; there are no online matches yet, so nothing is sent.
struct FormationChange {
    enum class Kind : int32_t { Assign = 0, RemovePlayer = 1, ClearSpot = 2, ClearSet = 3 };
    Kind kind = Kind::Assign;
    int32_t team = 0;
    int32_t side = 0;
    int32_t spot = 0;
    int32_t set = 0;
    int32_t player = 0;
};
void MatchSendFormationChange(const FormationChange& change);

/// The handling of the play-call phase when a menu opens over it or the last one closes (the play-call screen's);
/// there is no screen to hold.
void PlayCallOverlayOpened();
void PlayCallOverlayClosed();

/// The match flow's option-wait byte, on which a linked match waits for the other side's coin toss option, is cleared
/// and the answer kept as the option's. Linked matches and their wait are not built, so nothing waits.
void MatchOptionWaitClear(bool answer);

/// Closes the match's HUD overlay level when it is open; the match's HUD is not built, so there is none to close.
void HudOverlayClose();

/// The sideline talk's list of players sent as a player-list game message (kind 4): with the side that the sideline
/// screen selected, the mode (one player or several; a detail of 25 asks for the second form of each) and the players
/// that it lists. The sideline screens that select the side and list the players are not built yet, so there is no
/// side and nothing is sent.
void PlayerListMessageSend(int32_t detail);

/// The practice days' counter of the match's practice screens, which are not written: 0.
[[nodiscard]] int32_t PracticeDayCounter();
/// The running drill's session: its player, event and two progress values; with no practice field there is no
/// player (-1), no event and no progress.
[[nodiscard]] int32_t DrillSessionPlayer();
[[nodiscard]] int32_t DrillSessionEvent();
[[nodiscard]] std::optional<std::pair<int32_t, int32_t>> DrillSessionProgress();

/// Tells the game camera whether the in-game view is letterboxed, which it frames its shots for; the camera's
/// drawing and its shots are not written, so nothing is framed.
void GameCameraSetLetterbox(bool letterbox);

/// The drawn side of a match's actor scene, which the game camera's shots and the stadium's scene own. A scene is
/// named by its slot.
/// The game camera turns to a scene that asks for it; the camera's shots are not written, so nothing turns.
void MatchSceneCamera(uint8_t slot);
/// The position of a scene object of the stadium (27 is the one from which scene origins are measured); the
/// stadium's scene is not built, so there is none.
[[nodiscard]] std::optional<std::array<float, 3>> StadiumObjectPosition(int32_t object);
/// A scene member's helmet as the drawing gives it: a free helmet model asked for (true when one must load), bound
/// to the member in place of his own (a handle, 0 when none is free) and given back. The figures' helmet models are
/// not drawn, so none is asked for and none is free: a scene that puts a helmet in a member's hands does not play.
[[nodiscard]] bool SceneHelmetRequest(uint8_t slot, size_t member);
[[nodiscard]] uint32_t SceneHelmetBind(uint8_t slot, size_t member);
void SceneHelmetRelease(uint8_t slot, uint32_t handle);
/// The scene objects (display slots, the big screen) and particle effects that a scene places in the stadium; the
/// stadium's scene is not built, so nothing is placed and a scene plays without them.
[[nodiscard]] bool SceneObjectsSpawn(uint8_t slot);
void SceneObjectsRelease(uint8_t slot);

/// The side that this machine plays in a linked match; without the match's control table the local side is 0.
[[nodiscard]] int32_t MatchLocalSide();
/// The side (0 or 1) that the local user's controller plays in the running match, 255 for a controller without a
/// side; -1 when no match runs or no side has a human controller, which is all that it answers until the match's
/// control table exists.
[[nodiscard]] int32_t GetUserSide();
/// The sideline screen's state: its current group of players (0 to 8, 255 none), the group's player list (0x7fff
/// for an empty place) built afresh on request, a player's kind code, the choice of the group (index 0) or of its
/// list's player (index i), the motivation handed over, the open player list and the input-allowed flag. Until the
/// screen exists there is no group and the list is empty.
[[nodiscard]] int32_t SidelineCurrentGroup();
[[nodiscard]] std::vector<int32_t> SidelineBuildList();
[[nodiscard]] int32_t SidelinePlayerKind(int32_t player);
void SidelineChoose(int32_t index);
void SidelineApplyMotivation(int32_t motivation);
void SidelinePlayerListOpen(bool open);
void SidelineSetInputAllowed(bool allowed);
/// A strong rumble of the controller's pad for the frames given (0: the pad's own length); the user's control of a
/// side is not built, so no pad rumbles.
void VibrateStrong(int32_t controller, int32_t strength, int32_t frames);
/// The side a controller plays for (-1 for none); until the match's control table exists no controller has a side.
[[nodiscard]] int32_t MatchControllerSide(int32_t controller);

/// Opens or closes the match HUD's quick-access fly-out; the match HUD is not built, so nothing is shown.
void MatchHudSetFlyOut(bool shown);

/// The match's switch of everyone's breath in the cold; setting it returns the previous value.
[[nodiscard]] bool MatchBreathingSwitch();
bool MatchBreathingSwitchSet(bool on);

/// The contact move of a staff character: the motion that the two result bytes of his figure's second animation
/// blend state ask for. Those bytes come from the figure's blend states, which the match's drawn figures own and
/// which produce nothing yet, so the move leaves him where he stands.
void MotionContactMove(FieldEntity& entity, const std::array<uint8_t, 2>& contact);
/// The drawn figure of a staff character, which the match's figures own: the staff figure maker, the set-up and
/// advance of the figure's animation blend states, its idle step, the attachments' refresh, the figure's update and
/// refresh, and its placement. The figures are not written, so a figure is only marked as made and nothing is
/// drawn.
void StaffFigureMake(FieldEntity& entity, uint8_t overallIndex, uint8_t side, int32_t rowId, bool noPlacement,
                     uint8_t figureOption);
void BlendStateSetup(FieldEntity& entity, size_t state, const std::array<uint8_t, 3>& parameters);
void BlendStatesAdvance(FieldEntity& entity, float timeStep, bool bodyState);
void FigureIdleStep(FieldEntity& entity, float timeStep);
void FigureAttachmentsRefresh(FieldEntity& entity);
void FigureUpdate(FieldEntity& entity);
void FigureRefresh(FieldEntity& entity);
void FigureSetPlacement(FieldEntity& entity);
/// The stadium's scene systems and the figures' uniforms start from the match's stadium set-up (the items of the
/// shell, sky, field, end zones and goal posts it names); the stadium scene is not built, so nothing is shown.
void StadiumSceneStart(const match::StadiumSetup& setup);
/// Bends a player's drawn figure by his two lean channels (forward and to the side, each by its weight). The
/// figures' poses are drawn only, so nothing is bent.
void LeanPoseApply(const match::FieldPlayer& player, const match::LeanState& lean);
/// What the match will know of its control, from the player-control table of the user's controllers, which is not
/// built: an online match that is not live (this machine then plays side 1), and the player-control block with each
/// side's first controller (255 for none). It is kept here as whoever sets up a match leaves it: no block, no
/// controller, so both sides play as the computer.
struct MatchFieldState {
    bool netNotLiveOnline = false;
    bool controlBlock = false;
    std::array<uint8_t, 2> firstController{255, 255};
};
[[nodiscard]] MatchFieldState& MatchField();
[[nodiscard]] bool NetNotLiveOnline();
[[nodiscard]] bool PlayerControlBlockExists();

/// The match's next ticker text; the ticker is not built, so there is none.
[[nodiscard]] std::string MatchTickerNext();
/// The widget (by its clip path) on which the match flow shows its presentation interrupts: a second target is
/// refused while one is registered, and only the registered one may leave. The interrupts are not built, so the
/// path is only kept.
bool MatchHudTargetRegister(std::string_view path);
void MatchHudTargetUnregister(std::string_view path);
[[nodiscard]] std::string MatchHudTarget();

}  // namespace pending
