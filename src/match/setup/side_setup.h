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
[[nodiscard]] int32_t SideTeamId(int32_t side);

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

/// What a peer sends of a side; each is refused with false when it is out of range, and nothing is kept then.
bool PeerTeamMessage(std::span<const std::byte> body);
bool PeerControllersMessage(std::span<const std::byte> body);
bool PeerTeamOptionsMessage(int32_t side, std::span<const std::byte> body);

}  // namespace match
