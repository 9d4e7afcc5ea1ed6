// The two side set-up records of a match (side 0 the home side) and the operations that choose each side's team,
// publish the controllers, and pick the uniforms. Chosen teams go into the set-up rows of STTM (slot 0 home, 1 away);
// in a linked match each change is also sent to the peer, and what the peer sends is checked before it is kept.
#pragma once

#include "franchise/data/db.h"

#include <array>
#include <cstdint>
#include <span>

namespace match {

using franchise::DbResult;

inline constexpr int32_t kSideUserOptionCount = 13;
inline constexpr int32_t kHomeSetupTeam = 1018;
inline constexpr int32_t kAwaySetupTeam = 1019;
inline constexpr int32_t kMaxControllers = 16;

/// The controller summary of a side that no controller plays.
inline constexpr uint8_t kNoControllerSummary = 127;

struct SideSetup {
    uint8_t userByte = 0;
    uint8_t seenByte = 127;  ///< 127 makes the next playbook choice run
    int32_t controller = -1;
    int32_t uniformOption = 0;
    std::array<int32_t, 2> firstOptions{};  ///< OOBM, OFVI
    int32_t uniformIndex = 0;
    int32_t offensePlaybook = 0;
    int32_t defensePlaybook = 0;
    std::array<int32_t, 11> otherOptions{};  ///< OASB .. OQBV, without OPMO
    int32_t uniformCount = 0;
    int32_t teamId = 0;
    int32_t teamType = 0;
    int32_t uniformShade = 0;
    /// Whether a controller plays the side, as the team control table assigns them: 0 one does,
    /// `kNoControllerSummary` none. Apart from the bound controller above, which the set-up keeps while the table is
    /// rebuilt.
    uint8_t controllerSummary = 0;
};

[[nodiscard]] SideSetup& SideSetupOf(int32_t side);
/// Both records back to their start, bringing no user options of their own; the set-up of a new match begins here.
void SideSetupReset();
/// The thirteen user options of a side, in the order of the side settings without index 5.
[[nodiscard]] std::array<int32_t, kSideUserOptionCount> SideSetupUserOptions(int32_t side);
void SideSetupSetUserOptions(int32_t side, const std::array<int32_t, kSideUserOptionCount>& values);
/// Whether the side's record holds user options of its own, which then decide its settings.
[[nodiscard]] bool SideSetupReadied(int32_t side);

DbResult TeamListOpen();
[[nodiscard]] int32_t TeamListIndexOf(int32_t teamId);
[[nodiscard]] int32_t TeamListFind(int32_t teamId);
/// The row count of the team's group.
int32_t SideTeamFromList(int32_t row, int32_t side);
DbResult SideTeamCommit(int32_t side);
DbResult SetHomeTeamFromList(int32_t row);
DbResult SetAwayTeamFromList(int32_t row);
DbResult SideTeamsWriteSetup();
void TeamListCloseAll();
/// Forgets both sides' chosen teams and list rows.
void SideTeamChoiceReset();
[[nodiscard]] int32_t SideTeamId(int32_t side);
/// The side's row in the team list, the value that the set-up keeps for the side next to its team (0 until one is
/// chosen, and for a side out of range).
[[nodiscard]] int32_t SideTeamListRow(int32_t side);

DbResult ControllersPublish();
/// +1 the home side, -1 the away side, 0 none.
[[nodiscard]] int32_t ControllerSide(int32_t controller);

DbResult HomeTeamForSetup();
DbResult AwayTeamForSetup();
DbResult UniformCursorOpen(int32_t side);
[[nodiscard]] int32_t UniformShade(int32_t side);
/// The away uniform worn, or -1 when every one has the home shade.
int32_t PickAwayUniform(int32_t& count);
[[nodiscard]] int32_t FindFlaggedAwayUniform(int32_t shade);
void UniformCursorsClose();
void MatchSetupOnlineReady();
[[nodiscard]] bool MatchSetupOnlineReadyFlag();
/// Whether the match was set up to end decided, so that its ceremony has a winner even on a tie. No way of starting a
/// match asks for it, so a tie always ends without one.
[[nodiscard]] bool MatchSetupForcesDecidedEnd();

/// What a peer sends of a side; each is refused with false when its length or a value is out of range, and nothing is
/// kept then. The team goes into its slot's set-up row, the controllers into the slot's network row (false also when
/// that write fails), and the fourteen settings become the peer's side's settings and set-up options.
bool PeerTeamMessage(std::span<const std::byte> body);
bool PeerControllersMessage(std::span<const std::byte> body);
bool PeerTeamOptionsMessage(std::span<const std::byte> body);

// ---- the pre-match sides

/// What the set-up asks of the layers above the match, which the shell binds: whether the pause is under way, a pause
/// lock taken and given back (the match's rules hold the game with one while an injury or a challenge is shown),
/// whether a pad has an input device behind it, whether a pad is held out of the hand-over, the music's fade, the
/// restart of the controller scan in a mode, and the two teams chosen in the front end (1023 each when none). Unbound,
/// the game is not paused and takes no lock, no pad is present or held, and the front end has chosen no team.
struct MatchSetupHooks {
    bool (*pauseActive)() = nullptr;
    void (*pauseLockAdd)() = nullptr;
    void (*pauseLockRelease)() = nullptr;
    bool (*padPresent)(int32_t pad) = nullptr;
    bool (*padHeld)(int32_t pad) = nullptr;
    void (*musicFadeOut)() = nullptr;
    void (*controllerScanRestart)(int32_t scanMode) = nullptr;
    std::array<int32_t, 2> (*frontEndTeams)() = nullptr;
    /// Whether the online group stands in its front end, where the set-up names the teams by their set-up rows.
    bool (*onlineFrontEnd)() = nullptr;
    /// Whether the controller scan found a controller (or an online peer's) behind a controller number 0-15.
    bool (*controllerPresent)(int32_t controller) = nullptr;
};
void MatchSetupSetHooks(const MatchSetupHooks& hooks);
[[nodiscard]] const MatchSetupHooks& MatchSetupHooksOf();
/// The pause state, through the hook: false while none is bound.
[[nodiscard]] bool MatchSetupPaused();
/// Whether controller 0-15 is there to play, a remote one of an online match included, as the last controller scan
/// found it: none while no scan is bound or for a number outside the sixteen.
[[nodiscard]] bool MatchControllerPresent(int32_t controller);
/// One pause lock taken or given back, through the hooks; nothing while none is bound.
void MatchSetupPauseLockAdd();
void MatchSetupPauseLockRelease();

/// Each side's controller summary: `kNoControllerSummary` for a side to which none of controllers 0-7 is assigned,
/// 0 for a side to which one is.
void SideControllerSummary();
/// The team list, the front end's two teams as both sides' teams and list rows, and the home team's stadium as the
/// match's.
DbResult SideSetupTeamsInit();
/// Outside exhibitions and drills, each side's team row (TOID, TTYP, TDRI) into its set-up slot; then the match's
/// team values are read afresh.
DbResult SideSetupTeamRows();
/// The change callback of STTM: a slot whose team changed gives the side its team, and the uniforms follow.
void TeamChoiceChanged(const tdb::DbRowChange& change);
/// Binds the callback once; unbinds it when bound.
DbResult TeamChoiceWatchOn();
DbResult TeamChoiceWatchOff();
[[nodiscard]] bool TeamChoiceWatched();
/// The side preparation of a match's set-up: seen bytes 127, the uniforms' teams, the user bytes of sides whose team
/// no set-up row names a user for, and the online start's waits.
DbResult SideSetupPrepareMatch();

}  // namespace match
