// The match's identity from the franchise database: which two teams play (team slot 0 the home team, GINF.GHTG,
// slot 1 the away team, GINF.GATG) with a few values of their team rows, the scores of the game-info row, the
// players of a side, and the stadium set-up record of the home team that tells the stadium scene which items of
// the stadium data to show. A side number is used directly as its team slot. 1023 is no team everywhere.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/ids.h"

#include <array>
#include <cstdint>
#include <memory>

namespace match {

using franchise::DbResult;

using franchise::kNoTeam;
inline constexpr int32_t kSidePlayers = 11;

enum class TeamSlot : int32_t { Home = 0, Away = 1, Neither = 2 };

// ---- the TeamDb module

DbResult TeamDbLoad();
void TeamDbClear();
[[nodiscard]] int32_t TeamDbTeamId0();
[[nodiscard]] int32_t TeamDbTeamId1();
[[nodiscard]] int32_t TeamDbTeamId(int32_t slot);
[[nodiscard]] int32_t TeamDbToid(int32_t slot);
[[nodiscard]] int32_t TeamDbLogoIndex(int32_t slot);
[[nodiscard]] bool TeamDbBothSet();
/// 0 the home team, 1 the away team, 2 neither.
[[nodiscard]] int32_t TeamDbSlotOfTeam(int32_t teamId);
/// The team of the side that the local user's controller plays; no team while he plays neither.
[[nodiscard]] int32_t UserSideTeamId();
[[nodiscard]] constexpr int32_t SideToTeamIndex(int32_t side)
{
    return side;
}

// ---- the game-info row

[[nodiscard]] int32_t GameInfoHomeTeam();
[[nodiscard]] int32_t GameInfoAwayTeam();
[[nodiscard]] int32_t GameInfoHomeScore();
[[nodiscard]] int32_t GameInfoAwayScore();
/// Slot 1 the away score, any other the home score.
[[nodiscard]] int32_t GameInfoScore(int32_t slot);
DbResult GameInfoSetScore(int32_t slot, int32_t score);

// ---- a side's players

using SidePlayerIds = std::array<int32_t, kSidePlayers>;
/// Reads each listed player's row of the side's team into the game record that `store` keeps for his slot.
using SidePlayerStore = void (*)(int32_t side, int32_t slot, int32_t playerId);

/// An open cursor over the PLGA rows of one team whose PGID is one of eleven players. It closes itself; it stays
/// where it is in memory, because the cursor writes each row's PGID into it.
class SidePlayerRows {
public:
    SidePlayerRows(int32_t team, const SidePlayerIds& players);
    SidePlayerRows(const SidePlayerRows&) = delete;
    SidePlayerRows& operator=(const SidePlayerRows&) = delete;

    /// The next row's PGID; false at the end and after a failure.
    [[nodiscard]] bool Next(int32_t& playerId);
    [[nodiscard]] DbResult Result() const { return rows_.Result(); }
    [[nodiscard]] bool IsOpen() const { return rows_.IsOpen(); }
    void Close() { rows_.Close(); }

private:
    int32_t playerId_ = 0;
    franchise::DbScan rows_;
};

/// The cursor over the side's team's rows of those eleven players; null for a side that is neither 0 nor 1.
[[nodiscard]] std::unique_ptr<SidePlayerRows> SidePlayerRowsOpen(const SidePlayerIds& players, int32_t side);
/// Each fetched row goes to the slot of the listed player it belongs to; a player without a row keeps his record.
/// Answers the cursor's status once it has no further row (BadArgument with no cursor or store).
DbResult SidePlayersLoad(SidePlayerRows* rows, int32_t side, const SidePlayerIds& players, SidePlayerStore store);
/// Closes the cursor when it is open, and lets it go.
void SidePlayerRowsClose(std::unique_ptr<SidePlayerRows>& rows);

// ---- the stadium set-up

/// What the stadium scene shows; zeroed before it is filled.
struct StadiumSetup {
    int32_t stadiumItem = 0;
    int32_t surfaceItemA = 0;
    int32_t surfaceItemB = 0;
    int32_t tcrp = 0;
    int32_t groundKind = 0;
    int32_t turfItem = 0;
    int32_t groundCode = 0;
    int32_t endZoneItem1 = 0;
    int32_t endZoneItem2 = 0;
    int32_t midfieldItem = 0;
    int32_t st35Item = 0;
    int32_t skyItem = 0;
    int32_t goalPostItem = 0;
    int32_t countA = 0;
    int32_t countB = 0;
    int32_t fixedItem = 0;
    int32_t teamId = 0;
    int32_t weatherSkyCode = 0;
    int32_t stadiumNumber = 0;
    std::array<int32_t, 24> spare{};
    std::array<uint32_t, 3> fixedColours{};
    std::array<uint32_t, 12> stadiumColours{};
    uint8_t ssft = 0;
    uint8_t domed = 0;
    uint8_t teamType5 = 0;
    uint8_t last = 0;
};

/// The weather as the stadium set-up reads it.
struct StadiumWeather {
    int32_t kind = 0;         ///< 0 fair, 1 and 6 cold grounds, 2 to 5 covered grounds; above 6 no ground
    int32_t skyCode = 0;      ///< the code that follows the kind; 1 keeps one sky item for both
    int32_t temperature = 0;  ///< degrees Fahrenheit
    float precipitation = 0;
    int32_t lightingPhase = 0;  ///< 2 late in the day, above 2 night
    float lightingBlend = 0;
};

/// Whether the stadium data file has an item of that index (a size not 0).
using StadiumItemExists = bool (*)(int32_t item);

/// Fills the stadium set-up of the team's match stadium from its team row, the stadium row and the weather; a
/// missing row leaves its values 0. Also keeps the sky pair. Draws on stream 0 for stadium 29's backdrop.
DbResult StadiumSetupBuild(StadiumSetup& setup, int32_t teamId, const StadiumWeather& weather,
                           StadiumItemExists exists);
/// The first and second sky items of the last set-up built.
void StadiumSkyPair(int32_t& first, int32_t& second);
/// The stored 16-bit stadium colour as a colour word: 0x80 or 0 in the top byte, three 5-bit channels times 4.
[[nodiscard]] uint32_t StadiumColourWord(uint16_t stored);

}  // namespace match
