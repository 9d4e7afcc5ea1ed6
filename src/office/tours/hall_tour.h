// The Hall of Legends: the 25 best skivors of the league's history, one trophy case each, ranked by career points.
// The hall keeps the legends it loaded, the case the user has chosen, the screen its tour waits to bring up and the
// ranking column its pages show. The tour is a small state machine that the hall's input moves on and its frame
// update advances once the screen each state waits for could come up. Case n holds legend n + 1 of the ranking;
// a place beyond the ranked skivors holds skivor 0. Main thread only.
#pragma once

#include "franchise/data/ids.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/skivors/ranking.h"
#include "office/rooms/scene_data.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace office {

inline constexpr int32_t kHallLegends = 25;
/// The case the hall opens on: the last, so the walk leads up to the greatest.
inline constexpr int32_t kHallFirstCase = kHallLegends - 1;
/// The hall's figure slots: five for the first legend, then bust k in slot k + 3.
inline constexpr uint32_t kHallFigureSlots = 29;
/// Updates during which stick moves are ignored after the last one.
inline constexpr int32_t kHallMoveBlock = 8;

enum class HallState : int32_t {
    Idle = 0,
    WaitHud = 1,
    Browsing = 2,
    WaitStatus = 3,
    Status = 4,
    WaitScreen = 5,
    ScreenShown = 6,
    TaskHandOver = 7,
    Leaving = 8
};

/// The hall's screens.
inline constexpr int32_t kHallHudScreen = 14;
inline constexpr int32_t kHallStatusScreen = 64;
inline constexpr int32_t kHallBiographyScreen = 65;
inline constexpr int32_t kHallSeasonStatsScreen = 66;
inline constexpr int32_t kHallLegendStatusScreen = 67;

/// What the hall asks of the screens and the office beyond the shared screen hooks.
struct HallHooks {
    /// Brings a screen up on a level; false while it cannot be yet.
    bool (*tryScreen)(int32_t screen, int32_t level, int32_t mode) = nullptr;
    bool (*levelShown)(int32_t level) = nullptr;
    bool (*paused)() = nullptr;
    /// The office asks for the rooms of an environment mask.
    void (*switchEnvironment)(uint32_t mask) = nullptr;
    /// Whether the running task is the end of the user's career: the hall is then his farewell, which he cannot walk
    /// out of.
    bool (*careerOver)() = nullptr;
    /// Whether the career-end task's own screen could come up now; unbound, nothing stands in its way.
    bool (*endScreenReady)() = nullptr;
    /// Asks the career-end task's screen to call `done` once it is through.
    void (*whenEndScreenDone)(void (*done)()) = nullptr;
};
void OfficeSetHallHooks(const HallHooks& hooks);

/// The trophy a case shows, by its row of the hall's template table: one per kind of final.
enum class HallTrophy : int32_t {
    ConferenceB = 3,  ///< a CCNW title
    ConferenceA = 4,  ///< a CCAW title
    Championship = 5,
    OldLeagueTitle = 6,
    RivalLeagueTitle = 7
};
/// The best final a career won; nothing for a career that won none.
[[nodiscard]] std::optional<HallTrophy> HallTrophyFor(const franchise::SkivorCareerRecord& career);

/// Dresses the hall's scene, whose list ends in the one extra entry that is the selection marker: each trophy place
/// gets the trophy its legend earned (or stays empty), each other place the document of the first template prefix
/// that begins its name, or else its own name's. The legends must be loaded first.
void HallDressScene(SceneList& scene);
/// Forgets the templates that the dressed scene's objects share.
void HallFreeTemplates();
/// Legend k's bust on the scene's place "HOL_bust_k" (slot k + 3, 1.2 times life size), and the first legend in
/// the five slots before, hidden; the slots that the scene's people do not have are left out.
void HallPlaceBusts(const SceneList& scene);
/// The hall's figure slots show nobody any more: hidden, life size, off their locators.
void HallReleaseFigures();
/// The figures' drawing data are built afresh, and every present figure slot and the user's figure (the first
/// skivor figure) are let go of being held frozen.
void HallRefreshFigures();
/// The user's head skivor stands on "HOL_Statue" at five times life size, holding his statue's pose; his figure,
/// none when the scene has no figure of him.
std::optional<uint32_t> HallPlaceStatue();

/// Takes a hold on the skivor ranking for the user, sorts it by total points and keeps the first 25 as the legends;
/// with no franchise open the hall has none.
[[nodiscard]] tdb::DbResult HallLoadLegends();
/// Lets the ranking go; the legends are forgotten.
[[nodiscard]] tdb::DbResult HallReleaseLegends();
[[nodiscard]] std::span<const franchise::SkivorId> HallLegends();
/// Whether the ranking filled place k (1 to 25).
[[nodiscard]] bool HallHasLegend(int32_t k);
/// Legend k (1 to 25); 0 outside that range or past the ranked skivors.
[[nodiscard]] franchise::SkivorId HallLegend(int32_t k);

/// The hall as it is entered: the last case chosen, the hud asked for, the camera stops kept relative to case 9. At
/// the career's end the hud waits for the end's own screen, or the hall hands over to that screen while it is not
/// through, and brings the hud up once it is.
void HallTourEnter();
void HallTourLeave();
/// One frame: the move block runs down, a waiting state moves on when its screen came up, and the entries near the
/// camera are shown.
void HallTourUpdate();
/// The hall's input.
void HallTourAction(int32_t action, float value);
/// Moves the choice to case n (0 to 24) while the camera is settled.
void SelectCase(int32_t n);
/// The answer to the hall's last question (0 the first button).
void HallDialogAnswer(int32_t answer);
/// Shows the helmets, pictures, trophies and cases near the camera, and hides those far off or past the choice.
void HallVisibilityUpdate();

/// Whether the hall is the office's current room and entered.
[[nodiscard]] bool HallActive();
[[nodiscard]] HallState HallTourState();
[[nodiscard]] int32_t HallSelectedCase();
/// Whether the choice moved since the last call.
[[nodiscard]] bool HallTakeSelectionChanged();
/// The legend of the chosen case; `franchise::kNoSkivor` for a case that stands empty.
[[nodiscard]] franchise::SkivorId HallSelectedSkivor();
[[nodiscard]] int32_t HallScreenToWaitFor();
[[nodiscard]] franchise::RankColumn HallRankColumn();
/// Whether the career-end task's screen, which the hall handed over to, is through.
[[nodiscard]] bool HallEndScreenDone();

/// The status screen's requests: the legend's biography, his seasons (which closes the status first), and the
/// legend-status page of a ranking column. Each waits to bring its screen up on level 2.
void HallShowBiography();
void HallShowSeasonStats();
void HallShowLegendStatus(franchise::RankColumn column);

}  // namespace office
