// A player's match record filled from the franchise database as a match is set up: his appearance (names,
// number, body, equipment), a few game statistics, the game flags that put injury wraps on his figure, and his 33
// in-game ratings, adjusted for the position he fills, the difficulty, the user's team and the situation. Also
// the sides' uniform records.
#pragma once

#include "core/four_cc.h"
#include "match/people/field_player.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tdb {
class DbCursor;
}

namespace franchise {
class PlayRow;
}

namespace match {

/// The database field of each rating index.
[[nodiscard]] core::FourCc RatingFieldCode(Rating rating);
/// A 0-100 database rating on the 0-255 scale, truncated.
[[nodiscard]] constexpr int16_t RatingFromDatabase(int32_t value)
{
    return static_cast<int16_t>(value * 255 / 100);
}
/// The factors a late down multiplies the offense's ratings by.
[[nodiscard]] float LateDownFactor(Rating rating);

/// A player of the match's copies put into his side's record at the slot: appearance, game statistics, ratings as
/// loaded and for the game, and his figure. The match teams' loader hands every player of a side to it.
void StorePlayerFromGameRecord(int32_t side, int32_t slot, int32_t playerId);
/// Fills the player from the row of an open appearance query; false with no row.
tdb::DbResult LoadPlayerAppearance(FieldPlayer& player, int32_t playerId);
tdb::DbResult LoadPlayerGameStats(FieldPlayer& player);
tdb::DbResult LoadPlayerRatings(int32_t playerId, Ratings& current, Ratings& base);
/// The 33 ratings adjusted for the position, the difficulty, the side's tuning and the situation.
void ComputePlayerGameRatings(Ratings& ratings, int32_t side, const FieldPlayer& player);
void CapPlayerRatings(Ratings& ratings, int32_t playerId, int16_t cap, core::FourCc table);
/// 34 for an unknown code.
int32_t RatingSetByCode(core::FourCc code, Ratings& ratings, int16_t value);
[[nodiscard]] int16_t RatingGetByCode(core::FourCc code, const Ratings& ratings);
[[nodiscard]] int32_t PlayerGameField(int32_t playerId, core::FourCc field);
/// A rating of a player's rating row as stored: its true value and the offsets of its scouted range below and above.
struct RatingRowValue {
    int32_t value = 0;
    int32_t below = 0;
    int32_t above = 0;
};
/// Changes one rating (index 0 to 32) of the player's rating row, his match copy in `row`, by an amount: the value
/// moves within its scouted range, whose ends stay where they were, and a poised player may take only half of the
/// change, which draws a number of the match's stream. `before` receives what the change replaced. A player without a
/// row, or an index outside the ratings, changes nothing and answers NoRow.
tdb::DbResult RatingsRowChange(franchise::PlayRow& row, int32_t playerId, int32_t rating, int32_t change,
                               RatingRowValue& before);
/// Writes a rating of the player's rating row back as it stood, as a play taken back gives it its old value.
tdb::DbResult RatingsRowRestore(franchise::PlayRow& row, int32_t playerId, int32_t rating, const RatingRowValue& value);
void CopyRatings(Ratings& destination, const Ratings& source);
[[nodiscard]] bool PositionPairValid(const FieldPlayer& player);
void ManCoverageSpeedAdjust(FieldPlayer& player);
void UpdatePlayerGameFlags(FieldPlayer& player);
void SetupPlayerFigure(FieldPlayer& player, int32_t side);
[[nodiscard]] int32_t PlayerOptionBySlot(const FieldPlayer& player, int32_t slot);
/// The text on the back of a jersey.
[[nodiscard]] std::string JerseyName(const FieldPlayer& player);
/// Jumping (index 14) is re-scaled: below 85 gives 85, above it 25 + (v - 85) * 0.0058823530 * 230.
[[nodiscard]] int32_t JumpingGameValue(int32_t value);

struct SideUniform {
    uint8_t valid = 0;
    uint8_t shirtFlag = 0;          ///< USHF
    uint8_t sleeveFlag = 0;         ///< USLF
    uint8_t chest = 0;              ///< UDCH
    uint8_t sleeve = 0;             ///< UDSL
    uint8_t helmetFill = 0;         ///< UHFI
    uint8_t sleeveNumbers = 0;      ///< USNS
    uint8_t colour = 0;             ///< TUCO
    uint8_t helmetNumberFront = 0;  ///< UHNF
    uint8_t helmetNumberBack = 0;   ///< UHNB
    uint8_t collar = 0;             ///< UCHL
};
tdb::DbResult LoadSideUniform(int32_t side, int32_t uniform);
[[nodiscard]] const SideUniform& SideUniformOf(int32_t side);
[[nodiscard]] int32_t SideUniformCode(int32_t side);
[[nodiscard]] int32_t SideUniformUchl(int32_t side);
void RefreshTeamFigures(int32_t side);
void RebuildTeamFigures(int32_t side);
/// Whether the position table (DCSB) lets a player of his roster position fill the role he plays in the line-up.
[[nodiscard]] bool PlayerRolePairListed(const FieldPlayer& player);

}  // namespace match
