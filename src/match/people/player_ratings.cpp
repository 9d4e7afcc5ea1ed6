/*
 * Loads a player's record from the database into his place on the field, turns his stored ratings
 * into the ones used in play, and dresses his figure. StorePlayerFromGameRecord runs the whole
 * path: appearance, ratings, game adjustments, then the figure, each step relying on what the
 * earlier ones put in the player record. Equipment and body bytes are held by index in the order
 * of the field tables, and the figure set-up reads them back by that index. Two pieces of state
 * outlive a call: the uniform record of each side, which must be loaded before figures can show
 * it, and the last known kind of weather, which picks the equipment set.
 */
#include "match/people/player_ratings.h"

#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "match/engine/environment.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/setup/match_teams.h"
#include "pending/match.h"
#include "pending/match_people.h"
#include "pending/match_steps.h"
#include "tdb/query.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;
using tdb::DbResult;

// The position in this table is the rating's index everywhere: in Ratings, in the late-down
// factors, in the SPAZ column of the position penalties and in the rating row's attributes.
// Reordering it would silently attach values to the wrong rating.
constexpr std::array<core::FourCc, kRatingCount> kRatingFields = {
    "PSTR"_cc, "PAGI"_cc, "PSPD"_cc, "PACC"_cc, "PAWR"_cc, "PCTH"_cc, "PCAR"_cc, "PTHP"_cc, "PKPR"_cc,
    "PKAC"_cc, "PBTK"_cc, "PTAK"_cc, "PPBK"_cc, "PRBK"_cc, "PJMP"_cc, "PKRT"_cc, "PRTA"_cc, "IZIF"_cc,
    "IZIN"_cc, "IZIJ"_cc, "IQZF"_cc, "IZIH"_cc, "IZIM"_cc, "IZIC"_cc, "IZID"_cc, "IZIE"_cc, "IZIA"_cc,
    "IZIB"_cc, "IZIG"_cc, "PIMP"_cc, "PINJ"_cc, "PSTA"_cc, "PTGH"_cc,
};
// One factor for each rating in the order of kRatingFields; 1 leaves the rating as it is. Index 4,
// awareness, has 0.2, so 200 falls to 40.
constexpr std::array<float, kRatingCount> kLateDownFactors = {
    0.05f, 1, 1, 0.8f, 0.2f, 0.5f, 0.7f, 1, 1, 1, 0.05f, 1, 0.7f, 0.05f, 1, 1, 1,
    1,     1, 1, 1,    1,    1,    1,    1, 1, 1, 1,     1, 1,    1,     1, 1};
constexpr std::array<core::FourCc, kBodyBytes> kBodyFields = {
    "PSBS"_cc, "PMAS"_cc, "PFAS"_cc, "PMTS"_cc, "PUTS"_cc, "PFTS"_cc, "PQTS"_cc, "PCHS"_cc,
    "PTSS"_cc, "PWSS"_cc, "PFGS"_cc, "PMHS"_cc, "PFHS"_cc, "PMCS"_cc, "PFCS"_cc, "PLSS"_cc,
};
// The loader stores field i at equipment[i], and the rest of the code reads that array through the
// Equipment enumeration, so this order and the enumeration's must agree.
constexpr std::array<core::FourCc, kEquipmentBytes> kEquipmentFields = {
    "PVIS"_cc, "PEYE"_cc, "IZIS"_cc, "PBRE"_cc, "PTSL"_cc, "TLEL"_cc, "TLHA"_cc, "TLWR"_cc, "TREL"_cc, "TRHA"_cc,
    "TRWR"_cc, "PGSL"_cc, "PLEL"_cc, "PLHA"_cc, "PLWR"_cc, "PREL"_cc, "PRHA"_cc, "PRWR"_cc, "PNEK"_cc, "PFMK"_cc,
    "PJER"_cc, "PLSH"_cc, "PRSH"_cc, "PMPC"_cc, "PLTH"_cc, "PRTH"_cc, "PHLM"_cc, "PTAL"_cc, "PTAR"_cc,
};
// The stored weight counts from this base: a PWGT of 60 is a player of 220.
constexpr float kWeightBase = 160.0f;
// The height at which a figure is drawn at scale 1; a height of 75 gives about 1.04.
constexpr float kHeightScale = 72.0f;
constexpr int16_t kLowestRating = 1;
constexpr int16_t kHighestRating = 255;
constexpr int32_t kJumpingFloor = 85;
/// The practice drill whose players keep no injury wraps.
constexpr int32_t kDrillWithoutWraps = 8;
constexpr uint8_t kManCoverage = 22;

/// The team a player of the all-star game is shown for, which is his squad's and not his club's.
uint16_t ShownTeamId(int32_t playerId)
{
    // Outside the all-star week of a franchise, and in the front end, this gives 0, which is then
    // handed to the figure as the team id.
    if (StaffMainFrontEndRunning() || franchise::GetGameModeType() != franchise::GameModeType::Franchise ||
        franchise::GetSeasonWeekType() != franchise::WeekType::AllStar)
        return 0;
    int32_t team = kNoTeamId;
    team = tdb::DbValueOr(team, "select TGID from PPBS where PGID = ?"_q, playerId);
    return static_cast<uint16_t>(team);
}

/// The rating bonus of a user's side whose playbook his team has trained in: the BOOT value of that playbook.
int32_t PlaybookBonus(int32_t side)
{
    // The bonus needs a valid side, a controller on that side and a franchise game; without any
    // one of them it is 0 and no query is run.
    if ((side != 0 && side != 1) || !SideHasController(side) ||
        franchise::GetGameModeType() != franchise::GameModeType::Franchise)
        return 0;
    // Offense and defense have separate playbooks in the team's row: the side in possession is
    // looked up by CPID and the other by CDID. The bonus therefore depends on who has the ball
    // when the ratings are computed.
    const bool offense = side == ScrimOffenseSide();
    int32_t playbook = 0;
    const DbResult found = offense ? tdb::DbExec("select CPID into ? from SKVR where TGID = ? and COPS = 0"_q,
                                                 &playbook, TeamDbTeamId(SideToTeamIndex(side)))
                                   : tdb::DbExec("select CDID into ? from SKVR where TGID = ? and COPS = 0"_q,
                                                 &playbook, TeamDbTeamId(SideToTeamIndex(side)));
    if (found != DbResult::Ok)
        return 0;
    // A playbook that the team has never been good at gives no bonus.
    franchise::PbotRow mastery;
    mastery.OpenAll();
    return mastery.Select(playbook) == 1 ? mastery.Boot() : 0;
}

// Filled by LoadSideUniform and read through SideUniformOf, one record for each side.
struct RatingsState {
    std::array<SideUniform, 2> uniforms{};
};
RatingsState state;

template <size_t N>
void CopyName(std::array<char, N>& out, const std::string& text)
{
    // Clearing the whole array first and copying at most N - 1 characters leaves a terminating
    // zero for any length of name, and nothing of a longer earlier name remains behind a shorter
    // one.
    out.fill('\0');
    std::memcpy(out.data(), text.data(), std::min(text.size(), N - 1));
}

// Keeps the low eight bits, so a field that holds -1 is stored as 255.
uint8_t Byte(const tdb::DbValueList& row, core::FourCc field)
{
    return static_cast<uint8_t>(row.Int(field));
}

/// The sleeves go with the weather: bare arms above the player's temperature threshold, and with sleeves the
/// wrist and elbow pads give way.
void ApplyWeather(FieldPlayer& player, int32_t threshold)
{
    // The game day's temperature once the match's weather is built; before it the sleeves stay as stored.
    const GameWeather* weather = HasGameWeather() ? GameWeatherRecord() : nullptr;
    auto& e = player.equipment;
    const auto at = [&](Equipment item) -> uint8_t& { return e[static_cast<size_t>(item)]; };
    // Values 1 to 3 are the sleeves that heat takes off; 4 and above stay on. With a threshold of
    // 50 and a temperature of 70, a sleeve of 3 becomes 0 and a sleeve of 5 stays.
    if (weather != nullptr && threshold < weather->temperature) {
        constexpr uint8_t kShortSleeves = 4;
        for (const Equipment sleeve : {Equipment::PTSL, Equipment::PGSL}) {
            if (at(sleeve) < kShortSleeves)
                at(sleeve) = 0;
        }
    }
    // Runs after the heat step on purpose: a sleeve that was just taken off no longer clears the
    // pads. PGSL governs the P pads and PTSL the T pads, so one set can lose its pads while the
    // other keeps them.
    if (at(Equipment::PGSL) != 0) {
        for (const Equipment item : {Equipment::PLWR, Equipment::PRWR, Equipment::PLEL, Equipment::PREL})
            at(item) = 0;
    }
    if (at(Equipment::PTSL) != 0) {
        for (const Equipment item : {Equipment::TLWR, Equipment::TRWR, Equipment::TLEL, Equipment::TREL})
            at(item) = 0;
    }
}

}  // namespace

core::FourCc RatingFieldCode(Rating rating)
{
    return kRatingFields[static_cast<size_t>(rating)];
}

float LateDownFactor(Rating rating)
{
    return kLateDownFactors[static_cast<size_t>(rating)];
}

int32_t JumpingGameValue(int32_t value)
{
    if (value < kJumpingFloor)
        return kJumpingFloor;
    // From 85 up the stored value is stretched linearly, so that 85 to 255 covers 25 to 255: 170
    // gives 25 + 85 / 170 * 230 = 140, and 255 stays 255.
    return static_cast<int32_t>(25.0f + static_cast<float>(value - kJumpingFloor) * 0.0058823530f * 230.0f);
}

void StorePlayerFromGameRecord(int32_t side, int32_t slot, int32_t playerId)
{
    if ((side != 0 && side != 1) || slot < 0 || slot >= kPlayersPerSide)
        return;
    FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), static_cast<uint8_t>(slot));
    // A failed load ends the set-up here, before ratings or figure are touched.
    if (player == nullptr || LoadPlayerAppearance(*player, playerId) != DbResult::Ok)
        return;
    (void)LoadPlayerGameStats(*player);  // figures for the screens only: he plays on without them
    if (LoadPlayerRatings(playerId, player->ratings, player->baseRatings) != DbResult::Ok)
        return;
    // He starts at his own position, and this has to come before the game ratings: they take a
    // penalty off whenever the two positions differ. Only `ratings` is adjusted next, so
    // `baseRatings` keeps the values as loaded.
    player->playingPosition = player->rosterPosition;
    ComputePlayerGameRatings(player->ratings, side, *player);
    SetupPlayerFigure(*player, side);
}

DbResult LoadPlayerAppearance(FieldPlayer& player, int32_t playerId)
{
    tdb::DbValueList row{"TGID"_cc, "PFNA"_cc, "PLNA"_cc, "PJEN"_cc, "PJTY"_cc, "PWGT"_cc, "PHGT"_cc,
                         "PSKI"_cc, "PHAN"_cc, "PPOS"_cc, "PTEN"_cc, "PGID"_cc, "PSTY"_cc, "PCMT"_cc,
                         "PHCL"_cc, "PHED"_cc, "PSTM"_cc, "PCEL"_cc, "PUCL"_cc, "PIEF"_cc};
    for (const core::FourCc field : kBodyFields)
        row.Add(field);
    for (const core::FourCc field : kEquipmentFields)
        row.Add(field);
    // The whole row is read before any field of the player is written, so a player who is not
    // found leaves the record as it was.
    DB_TRY(tdb::DbSelectFirst("PLGA"_cc, tdb::DbCol("PGID"_cc) == playerId, row));
    player.teamId = ShownTeamId(playerId);
    CopyName(player.firstName, row.Text("PFNA"_cc));
    CopyName(player.lastName, row.Text("PLNA"_cc));
    player.jerseyNumber = Byte(row, "PJEN"_cc);
    player.jerseyNameLength = Byte(row, "PJTY"_cc);
    player.weight = kWeightBase + static_cast<float>(row.Int("PWGT"_cc));
    // The motion keeps its own copy of the weight, which has to be set together with the player's.
    player.motion.weight = player.weight;
    player.height = static_cast<float>(row.Int("PHGT"_cc));
    player.skin = Byte(row, "PSKI"_cc);
    player.handedness = Byte(row, "PHAN"_cc);
    player.rosterPosition = Byte(row, "PPOS"_cc);
    player.playerId = static_cast<uint16_t>(row.Int("PGID"_cc));
    player.style = Byte(row, "PSTY"_cc);
    player.appearanceValue = static_cast<int16_t>(row.Int("PCMT"_cc));
    // The order matters to SetLooks, which takes entry 1 (PHCL) as the hair colour and entry 2
    // (PHED) as the head.
    player.appearance = {Byte(row, "PTEN"_cc), Byte(row, "PHCL"_cc), Byte(row, "PHED"_cc), Byte(row, "PCEL"_cc),
                         Byte(row, "PUCL"_cc)};
    // The front end's figures and the drill without a match's injuries wear no wraps.
    player.gameFlags =
        StaffMainFrontEndRunning() || pending::PracticeDrillActive(kDrillWithoutWraps) ? 0 : Byte(row, "PIEF"_cc);
    for (size_t i = 0; i < kBodyBytes; ++i)
        player.body[i] = Byte(row, kBodyFields[i]);
    for (size_t i = 0; i < kEquipmentBytes; ++i)
        player.equipment[i] = Byte(row, kEquipmentFields[i]);
    // Must follow the equipment loop, since it edits the sleeves and pads just loaded. The stored
    // row is not changed, so a later load starts again from the player's own equipment.
    ApplyWeather(player, row.Int("PSTM"_cc));
    return DbResult::Ok;
}

DbResult LoadPlayerGameStats(FieldPlayer& player)
{
    int32_t passes = 0;
    int32_t sacks = 0;
    int32_t yards = 0;
    int32_t catches = 0;
    DB_TRY(tdb::DbExec("select PGSI into ?, PGPI into ?, PGYI into ?, PGCI into ? from PLGA where PGID = ?"_q, &sacks,
                       &passes, &yards, &catches, int32_t{player.playerId}));
    // The record takes PGPI first and PGSI second, the reverse of the order in the query above.
    player.gameStats = {static_cast<int16_t>(passes), static_cast<int16_t>(sacks), static_cast<int16_t>(yards),
                        static_cast<int16_t>(catches)};
    return DbResult::Ok;
}

DbResult LoadPlayerRatings(int32_t playerId, Ratings& current, Ratings& base)
{
    tdb::DbValueList row;
    for (const core::FourCc field : kRatingFields)
        row.Add(field);
    DB_TRY(tdb::DbSelectFirst("PLGA"_cc, tdb::DbCol("PGID"_cc) == playerId, row));
    for (size_t i = 0; i < kRatingCount; ++i) {
        // Both sets start equal; the base copy is the one left alone when the game adjustments are
        // made to the current one.
        current[i] = RatingFromDatabase(row.Int(kRatingFields[i]));
        base[i] = current[i];
    }
    return DbResult::Ok;
}

// Acts only in a franchise whose OOWN option is not 0, and it only ever lowers a rating. The table
// is a parameter because the team is looked up by the player's id in the table that the caller
// names.
void CapPlayerRatings(Ratings& ratings, int32_t playerId, int16_t cap, core::FourCc table)
{
    constexpr uint16_t kFirstPseudoTeam = 1009;
    constexpr uint16_t kLastPseudoTeam = 1023;
    if (franchise::GetGameModeType() != franchise::GameModeType::Franchise)
        return;
    int32_t ownerMode = 0;
    ownerMode = tdb::DbValueOr(ownerMode, "select OOWN from GOPT"_q);
    if (ownerMode == 0)
        return;
    int32_t team = kLastPseudoTeam;
    if (tdb::DbExec("select TGID into ? from ? where PGID = ?"_q, &team, table, playerId) != DbResult::Ok)
        return;
    // Team ids 1009 to 1023 are exempt, both ends included.
    if (team >= kFirstPseudoTeam && team <= kLastPseudoTeam)
        return;
    constexpr size_t kFirstUncapped = 16;
    constexpr size_t kLastUncapped = 28;
    for (size_t i = 0; i < kRatingCount; ++i) {
        // The cap covers indexes 0 to 15 and 29 to 32; indexes 16 to 28, from PRTA to IZIG, pass
        // through unchanged.
        if (i < kFirstUncapped || i > kLastUncapped)
            ratings[i] = std::min(ratings[i], cap);
    }
}

// Changes the ratings in place, so it expects them freshly loaded: a second pass over the same set
// would take the penalties and add the bonus again. For each rating the order is jumping curve,
// position penalty, skill level, custom AI, playbook bonus, and the limits last.
void ComputePlayerGameRatings(Ratings& ratings, int32_t side, const FieldPlayer& player)
{
    CapPlayerRatings(ratings, player.playerId, kHighestRating, "PLGA"_cc);
    const int32_t bonus = PlaybookBonus(side);
    for (size_t i = 0; i < kRatingCount; ++i) {
        int32_t v = ratings[i];
        if (i == static_cast<size_t>(Rating::Jumping))
            v = JumpingGameValue(v);
        // The penalty is looked up by playing position, roster position and rating index. A
        // combination without a row costs nothing.
        if (player.playingPosition != player.rosterPosition) {
            int32_t penalty = 0;
            if (tdb::DbExec("select sppn into ? from SPPN where spip = ? and spfp = ? and SPAZ = ?"_q, &penalty,
                            int32_t{player.playingPosition}, int32_t{player.rosterPosition},
                            static_cast<int32_t>(i)) == DbResult::Ok)
                v -= penalty;
        }
        v = SkillAdjustRating(side, static_cast<int32_t>(i), v);
        v = CustomAiRatingAdjust(side, static_cast<int32_t>(i), v, player.playingPosition);
        v = static_cast<int32_t>(static_cast<float>(v) * 1.0f) + bonus;
        // Limiting after the bonus keeps the sum in range: 250 with a bonus of 10 is stored as
        // 255, and a rating that penalties push below 1 is stored as 1.
        ratings[i] = static_cast<int16_t>(std::clamp<int32_t>(v, kLowestRating, kHighestRating));
    }
    // A late down's play of type 9 deep in the side's own half, with more than two yards to go, takes the edge off.
    constexpr int32_t kLateDownPlayType = 9;
    constexpr float kOwnHalfLimit = 30.0f;
    constexpr float kYardsToGo = 2.0f;
    // The selection is asked for only with side 0 or 1; any other side ends here with the
    // adjustments above already made.
    const PlaybookSelection* current = side == 0 || side == 1 ? PlaybookSelectionOf(side, 0) : nullptr;
    if (current == nullptr || current->play.typeCode != kLateDownPlayType || side != ScrimOffenseSide())
        return;
    const FieldPoint spot = ScrimBallSpot();
    // Both limits are strict. With the ball at 20 and the line to gain at 25, five yards remain
    // and the factors apply; at 30, or with exactly two yards to go, they do not.
    if (spot.y < kOwnHalfLimit && ScrimLineToGain() - spot.y > kYardsToGo) {
        for (size_t i = 0; i < kRatingCount; ++i)
            ratings[i] = static_cast<int16_t>(static_cast<float>(ratings[i]) * kLateDownFactors[i]);
    }
}

// Gives the index that was set. An unknown code changes nothing and gives kRatingCount + 1, or 34,
// which is outside the ratings, so a caller must check the result before using it as an index.
int32_t RatingSetByCode(core::FourCc code, Ratings& ratings, int16_t value)
{
    for (size_t i = 0; i < kRatingCount; ++i) {
        if (kRatingFields[i] == code) {
            ratings[i] = value;
            return static_cast<int32_t>(i);
        }
    }
    return static_cast<int32_t>(kRatingCount) + 1;
}

int16_t RatingGetByCode(core::FourCc code, const Ratings& ratings)
{
    for (size_t i = 0; i < kRatingCount; ++i) {
        if (kRatingFields[i] == code)
            return ratings[i];
    }
    // An unknown code reads as 0, the same as a rating that holds 0.
    return 0;
}

// Gives the column as the database stores it, without the conversion or the game adjustments that
// a player's ratings go through. A missing player gives 0.
int32_t PlayerGameField(int32_t playerId, core::FourCc field)
{
    return tdb::DbValueOr(0, "select ? from PLGA where PGID = ?"_q, field, playerId);
}

namespace {

// The rating row numbers its attributes as the match numbers its ratings.
static_assert(franchise::kAttributeCount == kRatingCount);

/// The attribute of a rating index of the rating row; none outside 0 to 32.
std::optional<franchise::Attribute> RowAttributeOf(int32_t rating)
{
    if (rating < 0 || static_cast<size_t>(rating) >= kRatingCount)
        return std::nullopt;
    return static_cast<franchise::Attribute>(rating);
}

}  // namespace

DbResult RatingsRowChange(franchise::PlayRow& row, int32_t playerId, int32_t rating, int32_t change,
                          RatingRowValue& before)
{
    const std::optional<franchise::Attribute> attribute = RowAttributeOf(rating);
    // The index is checked first, then the player's row is selected; if either fails, `before` is
    // left untouched and nothing is changed.
    if (!attribute || !row.Select(playerId))
        return DbResult::NoRow;
    const franchise::AttributeInfo& info = franchise::InfoOf(*attribute);
    // The old value and spreads are taken before the change, so that RatingsRowRestore can put
    // them back from the same record. An attribute without a spread column records 0 for it.
    before.value = row.Field(playerId, info.value);
    before.below = info.lowSpread != core::FourCc::None ? row.Field(playerId, info.lowSpread) : 0;
    before.above = info.highSpread != core::FourCc::None ? row.Field(playerId, info.highSpread) : 0;
    return row.SetAttributeInRange(playerId, *attribute, change);
}

DbResult RatingsRowRestore(franchise::PlayRow& row, int32_t playerId, int32_t rating, const RatingRowValue& value)
{
    const std::optional<franchise::Attribute> attribute = RowAttributeOf(rating);
    if (!attribute)
        return DbResult::NoRow;
    const franchise::AttributeInfo& info = franchise::InfoOf(*attribute);
    // The value goes back first and then whichever spreads the attribute has. A failure stops the
    // sequence, and the fields already written stay written.
    DB_TRY(row.SetField(playerId, info.value, value.value));
    if (info.lowSpread != core::FourCc::None)
        DB_TRY(row.SetField(playerId, info.lowSpread, value.below));
    if (info.highSpread != core::FourCc::None)
        DB_TRY(row.SetField(playerId, info.highSpread, value.above));
    return DbResult::Ok;
}

void CopyRatings(Ratings& destination, const Ratings& source)
{
    destination = source;
}

bool PositionPairValid(const FieldPlayer& player)
{
    // A player at his own position needs no row. Otherwise one SPPN row for the pair is enough,
    // whatever rating it concerns.
    return player.playingPosition == player.rosterPosition ||
           tdb::DbExists("select * from SPPN where spip = ? and spfp = ?"_q, int32_t{player.playingPosition},
                         int32_t{player.rosterPosition});
}

void ManCoverageSpeedAdjust(FieldPlayer& player)
{
    // Only a defender who currently has the man coverage command is slowed. The change is made to
    // his live speed, so each further call takes its own amount off again.
    if (!PlayerHasCommand(player, kManCoverage))
        return;
    struct Band {
        int32_t below;
        int32_t low;
        int32_t high;
    };
    // Bands of awareness on a 0 to 99 scale, each with the lowest and highest change of speed in
    // percent. They must stay in rising order, because the first band above the awareness is
    // taken; the better the awareness, the smaller the loss.
    constexpr std::array<Band, 5> kBands = {{{60, -6, -3}, {70, -6, -2}, {80, -5, -1}, {90, -4, 0}, {100, -2, 0}}};
    const int32_t awareness = player.RatingOf(Rating::Awareness) * 99 / 255;
    for (const Band& band : kBands) {
        if (awareness < band.below) {
            // The band's percentages are scaled to the 255 range before the draw. An awareness of
            // 170 gives 66, which falls in the band below 70, so the change is drawn from -15 to
            // -5.
            const int32_t change =
                core::RandomBetween(core::RandomStream::Game, band.low * 255 / 100, band.high * 255 / 100);
            int16_t& speed = player.ratings[static_cast<size_t>(Rating::Speed)];
            speed = static_cast<int16_t>(speed + change);
            return;
        }
    }
}

namespace {

/// The weather kinds whose figures wear the P set of equipment; every other kind wears the T set.
constexpr std::array<int32_t, 2> kPSetWeatherKinds = {0, 6};
// Used as the default of the query as well, so a missing row and a stored 255 both count as no
// known weather.
constexpr int32_t kNoWeatherKind = 255;

/// The game day's kind of weather, or the last one known while no match has one.
struct WeatherSetState {
    // Kind 0 is one of the P kinds, so until a kind has been read the figures wear the P set.
    int32_t lastKind = 0;
};
WeatherSetState weatherSet;

// Asks the database on each call and remembers the kind it finds, so the answer holds on to the
// last weather once the row is gone.
bool WearsPSet()
{
    int32_t kind = kNoWeatherKind;
    kind = tdb::DbValueOr(kind, "select GWTH from GINF"_q);
    if (kind != kNoWeatherKind)
        weatherSet.lastKind = kind;
    return std::ranges::find(kPSetWeatherKinds, weatherSet.lastKind) != kPSetWeatherKinds.end();
}

/// The wraps an injury puts on the figure: each group of injury types sets the left bit of its pair for an even
/// type and the right bit for an odd one.
struct WrapGroup {
    // Both ends of each range belong to it; a single type is written as a range of one.
    std::initializer_list<std::pair<int32_t, int32_t>> ranges;
    uint8_t leftBit;
    bool elbow;
};

// Gives the flag with one bit set, or -1 when the injury has no wrap or the elbow cannot take one.
// Type 82 is even and in the first group, so it gives bit 2, value 4; type 83 gives bit 3, value
// 8.
int32_t WrapBitsOf(int32_t type, const FieldPlayer& player)
{
    static const WrapGroup kGroups[] = {
        {{{1, 1},
          {11, 11},
          {35, 35},
          {37, 37},
          {50, 50},
          {80, 80},
          {82, 83},
          {93, 94},
          {126, 128},
          {133, 133},
          {158, 160},
          {167, 168},
          {189, 191},
          {197, 197},
          {221, 221}},
         2,
         false},
        {{{4, 5}, {40, 41}, {47, 47}, {84, 85}, {88, 88}, {90, 90}, {131, 131}, {162, 164}, {166, 166}, {196, 196}},
         6,
         true},
        {{{17, 17}, {57, 58}, {101, 103}, {137, 137}, {161, 161}, {169, 170}, {192, 192}, {198, 198}}, 4, false},
        {{{62, 62}, {65, 66}, {108, 108}, {111, 113}, {142, 142}, {145, 147}, {173, 178}, {203, 211}}, 0, false},
    };
    const bool right = type % 2 != 0;
    for (const WrapGroup& group : kGroups) {
        const bool listed = std::any_of(group.ranges.begin(), group.ranges.end(),
                                        [type](const auto& r) { return type >= r.first && type <= r.second; });
        if (!listed)
            continue;
        if (group.elbow) {
            // An elbow wrap goes on only over a bare or thin elbow of the weather's set.
            const bool pSet = WearsPSet();
            const Equipment pad =
                right ? (pSet ? Equipment::PREL : Equipment::TREL) : (pSet ? Equipment::PLEL : Equipment::TLEL);
            // The pad checked is the one on the injured arm in the set that the weather calls for,
            // so the same injury may be wrapped in one kind of weather and not in the other.
            if (player.EquipmentOf(pad) > 1)
                return -1;
        }
        return 1 << (group.leftBit + (right ? 1 : 0));
    }
    return -1;
}

}  // namespace

void UpdatePlayerGameFlags(FieldPlayer& player)
{
    if (StaffMainFrontEndRunning()) {
        player.gameFlags = 0;
        return;
    }
    // A replay shows the wraps of the play it replays; they change once it is done.
    if (ReplayRecorder::IsBusy(CurrentReplayRecorder()))
        return;
    const auto id = static_cast<franchise::PlayerId>(player.playerId);
    // Only a player hurt in this match, who plays on or is out for a few plays, is wrapped.
    if (!franchise::InjInGameStatus(id) && !franchise::InjHasShortInGameInjury(id))
        return;
    int32_t flags = player.gameFlags;
    std::optional<franchise::Injury> injury;
    // The injury status says he is hurt, but if no injury can be read the wraps are all cleared.
    // An injury without a wrap gives -1 and leaves the flags alone, and a new wrap is added to
    // those already worn.
    if (franchise::InjInGameLookup(id, injury) != DbResult::Ok || !injury) {
        flags = 0;
    } else if (const int32_t bits = WrapBitsOf(injury->type, player); bits > 0) {
        flags |= bits;
    }
    // The figure set-up calls this for each player, so the database is written only when the flags
    // have changed. The stored value is what LoadPlayerAppearance reads back.
    if (flags != player.gameFlags)
        StatWriteKeep(tdb::DbExec("update PLGA set PIEF = ? where PGID = ?"_q, flags, int32_t{player.playerId}),
                      "PIEF");
    player.gameFlags = static_cast<uint8_t>(flags);
}

std::string JerseyName(const FieldPlayer& player)
{
    const std::string first(player.firstName.data(), strnlen(player.firstName.data(), player.firstName.size()));
    const std::string last(player.lastName.data(), strnlen(player.lastName.data(), player.lastName.size()));
    std::string text;
    if (last.find('#') != std::string::npos || player.jerseyNameLength > 1) {
        // The last character taken from the first name gives way to the space. With a length of 2,
        // "Adam" and "Stone" give "Ad", then "A ", and in the end "A STONE". An empty first name
        // adds no space.
        text = first.substr(0, std::min<size_t>(player.jerseyNameLength, first.size()));
        if (!text.empty())
            text.back() = ' ';
        text += last;
    } else if (player.jerseyNameLength == 1) {
        text = first.empty() ? std::string() : std::string(1, first[0]) + ".";
    } else {
        text = last;
    }
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Has to follow the upper-casing, which would undo it. Only a name that begins with MC is
    // changed: "McStone" becomes "MCSTONE" and then "McSTONE".
    if (text.rfind("MC", 0) == 0)
        text[1] = 'c';
    return text;
}

namespace {

/// The figure's appearance options, handed to the figure as the set-up sets them.
class FigureOptions {
public:
    explicit FigureOptions(uint16_t figure) : figure_(figure) {}
    // Writes both values, so leaving out `second` resets it to 0. Use SetValue where the second
    // value has to survive.
    void Set(int32_t option, int32_t value, int32_t second = 0) const
    {
        pending::FigureSetOption(figure_, option, value, second);
    }
    /// The value alone; the second value stays as the figure has it.
    void SetValue(int32_t option, int32_t value) const
    {
        const pending::SceneFigure* figure = pending::FigureAt(figure_);
        // Without a figure, or with an option outside its table, there is nothing to preserve and
        // the second value goes in as 0.
        const bool known = figure != nullptr && option >= 0 && static_cast<size_t>(option) < figure->options.size();
        Set(option, value, known ? figure->options[static_cast<size_t>(option)][1] : 0);
    }

private:
    uint16_t figure_;
};

// The figure's options by number.
enum FigureOption : int32_t {
    // These numbers index the figure's option table. PlayerOptionBySlot relies on 5 to 10 being
    // the wrists, hands and elbows in this order.
    kOptHead = 0,
    kOptHairColour = 1,
    kOptLeftWrist = 5,
    kOptRightWrist = 6,
    kOptLeftHand = 7,
    kOptRightHand = 8,
    kOptLeftElbow = 9,
    kOptRightElbow = 10,
    kOptLeftKnee = 11,
    kOptRightKnee = 12,
    kOptLeftShoulder = 13,
    kOptRightShoulder = 14,
    kOptNeck = 15,
    kOptNasalStrip = 17,
    kOptEyePaint = 18,
    kOptFaceMask = 19,
    kOptHelmet = 20,
    kOptVisor = 21,
    kOptSleeves = 22,
    kOptJersey = 23,
    kOptFace = 25,
    kOptChestDecal = 26,
    kOptSleeveDecal = 27,
    kOptUniformCode = 28,
    kOptHelmetNumberFront = 31,
    kOptHelmetNumberBack = 32,
    kOptCollar = 33,
    kOptMouthpiece = 36,
    kOptBareArms = 37,
    kOptLeftTattoo = 38,
    kOptRightTattoo = 39,
    kOptHelmetFill = 40,
};

/// The kicking positions, whose shoulders are drawn bare of pads.
constexpr std::array<uint8_t, 2> kKickingPositions = {19, 20};
// Goes in as the second value of a shoulder option, in the place where the pad bits normally go.
constexpr int32_t kShoulderBare = 2;
constexpr uint8_t kLeftHanded = 1;

/// Each body byte (a signed percentage of the stock body) as the figure's body weight; the first weight is 0.
std::array<int32_t, pending::kFigureBodyWeights> BodyWeights(const FieldPlayer& player)
{
    constexpr int32_t kWeightScale = 128;
    constexpr int32_t kPercent = 100;
    constexpr int32_t kWeightStep = 32;
    std::array<int32_t, pending::kFigureBodyWeights> weights{};
    for (size_t i = 0; i < kBodyBytes; ++i) {
        // The byte is stored unsigned but means a signed percentage, so 206 is read as -50.
        const int32_t b = static_cast<int8_t>(player.body[i]);
        // The order of the integer steps fixes the rounding: 50 gives 50 * 128 / 100 = 64, then 64
        // * 32 = 2048. The body's entries start at weight 1.
        weights[i + 1] = b * kWeightScale / kPercent * kWeightStep;
    }
    return weights;
}

/// The left shoulder keeps its low four bits; the right keeps its low two and takes the left's pad bits.
void MatchShoulderPads(FieldPlayer& player)
{
    uint8_t& left = player.equipment[static_cast<size_t>(Equipment::PLSH)];
    uint8_t& right = player.equipment[static_cast<size_t>(Equipment::PRSH)];
    // Written back into the player's equipment, not just into the figure. A left of 0x1D becomes
    // 0x0D, and a right of 0x02 then becomes 0x0E, with the same pad bits as the left.
    left &= 0x0F;
    right = static_cast<uint8_t>((right & 0x03) | (left & 0x0C));
}

int32_t LowBits(uint8_t shoulder)
{
    return shoulder & 3;
}

int32_t HighBits(uint8_t shoulder)
{
    // The shift binds tighter than the mask, so this is bits 2 and 3: 0x0D gives 3 here and 1 from
    // LowBits.
    return shoulder >> 2 & 3;
}

void SetLooks(const FigureOptions& options, FieldPlayer& player)
{
    const auto e = [&player](Equipment item) { return static_cast<int32_t>(player.EquipmentOf(item)); };
    // Some figures bring their own head, and the player's must not replace it.
    if (!pending::FigureKeepsOwnHead(player.figure))
        options.Set(kOptHead, player.appearance[2]);
    options.Set(kOptHelmet, e(Equipment::PHLM));
    options.Set(kOptFace, player.skin, player.faceModel);
    options.Set(kOptHairColour, player.appearance[1]);
    options.Set(kOptVisor, e(Equipment::PVIS));
    options.Set(kOptEyePaint, e(Equipment::PEYE));
    // Must come before the two shoulder options, which read the bytes that it evens out.
    MatchShoulderPads(player);
    options.Set(kOptLeftShoulder, LowBits(player.EquipmentOf(Equipment::PLSH)),
                HighBits(player.EquipmentOf(Equipment::PLSH)));
    options.Set(kOptRightShoulder, LowBits(player.EquipmentOf(Equipment::PRSH)),
                HighBits(player.EquipmentOf(Equipment::PRSH)));
    options.Set(kOptNeck, e(Equipment::PNEK));
    options.Set(kOptNasalStrip, e(Equipment::PBRE));
    // The option counts from 1 where the stored byte counts from 0.
    options.Set(kOptFaceMask, e(Equipment::PFMK) + 1);
    options.Set(kOptJersey, e(Equipment::PJER));
    options.Set(kOptMouthpiece, e(Equipment::PMPC));
    options.Set(kOptLeftKnee, e(Equipment::PLTH));
    options.Set(kOptRightKnee, e(Equipment::PRTH));
}

/// The sleeves, elbows, wrists and hands of the weather's set: the cold-weather bytes (T) or the others (P).
void SetWeatherSet(const FigureOptions& options, const FieldPlayer& player, bool pSet)
{
    struct Set {
        Equipment sleeves, leftElbow, rightElbow, leftWrist, rightWrist, leftHand, rightHand;
    };
    constexpr Set kT = {Equipment::PTSL, Equipment::TLEL, Equipment::TREL, Equipment::TLWR,
                        Equipment::TRWR, Equipment::TLHA, Equipment::TRHA};
    constexpr Set kP = {Equipment::PGSL, Equipment::PLEL, Equipment::PREL, Equipment::PLWR,
                        Equipment::PRWR, Equipment::PLHA, Equipment::PRHA};
    constexpr int32_t kFirstLongSleeve = 4;
    constexpr int32_t kLastLongSleeve = 6;
    const Set& set = pSet ? kP : kT;
    const auto e = [&player](Equipment item) { return static_cast<int32_t>(player.EquipmentOf(item)); };
    // Goes along as the second value of the sleeves and elbows; the elbow wraps pass it again for
    // the same reason.
    const int32_t seat = e(Equipment::IZIS);
    const int32_t sleeves = e(set.sleeves);
    // Sleeves 4 to 6 reach over the elbows, so the elbow pads are not shown. The wrists are
    // stricter and show only with no sleeve at all: a sleeve of 2 keeps the elbow pads but hides
    // the wrists.
    const bool elbowsCovered = sleeves >= kFirstLongSleeve && sleeves <= kLastLongSleeve;
    options.Set(kOptSleeves, sleeves, seat);
    options.Set(kOptLeftElbow, elbowsCovered ? 0 : e(set.leftElbow), seat);
    options.Set(kOptRightElbow, elbowsCovered ? 0 : e(set.rightElbow), seat);
    options.Set(kOptLeftWrist, sleeves != 0 ? 0 : e(set.leftWrist));
    options.Set(kOptRightWrist, sleeves != 0 ? 0 : e(set.rightWrist));
    options.Set(kOptLeftHand, e(set.leftHand));
    options.Set(kOptRightHand, e(set.rightHand));
}

/// The injury wraps of the game flags, each bit on its option.
void SetWraps(const FigureOptions& options, const FieldPlayer& player)
{
    struct Wrap {
        uint8_t bit;
        int32_t option;
        int32_t value;
        bool withSeat;
    };
    constexpr Wrap kWraps[] = {
        {kWrapKneeLeft, kOptLeftKnee, 1, false},         {kWrapKneeRight, kOptRightKnee, 1, false},
        {kWrapShoulderLeft, kOptLeftShoulder, 1, false}, {kWrapShoulderRight, kOptRightShoulder, 1, false},
        {kWrapWristLeft, kOptLeftWrist, 8, false},       {kWrapWristRight, kOptRightWrist, 8, false},
        {kWrapElbowLeft, kOptLeftElbow, 2, true},        {kWrapElbowRight, kOptRightElbow, 2, true},
    };
    for (const Wrap& wrap : kWraps) {
        if ((player.gameFlags & wrap.bit) == 0)
            continue;
        // Elbows carry the seat as their second value, so it is passed again. The other wraps
        // replace the first value only, which lets a wrapped shoulder keep its pad bits.
        if (wrap.withSeat)
            options.Set(wrap.option, wrap.value, player.EquipmentOf(Equipment::IZIS));
        else
            options.SetValue(wrap.option, wrap.value);
    }
}

void SetUniform(const FigureOptions& options, int32_t side)
{
    const SideUniform& uniform = SideUniformOf(side);
    // Before a uniform has been loaded the figure keeps whatever uniform options it has.
    if (uniform.valid == 0)
        return;
    options.Set(kOptChestDecal, uniform.chest);
    options.Set(kOptSleeveDecal, uniform.sleeve);
    options.Set(kOptHelmetFill, uniform.helmetFill);
    options.Set(kOptUniformCode, SideUniformCode(side));
    options.Set(kOptHelmetNumberFront, uniform.helmetNumberFront);
    options.Set(kOptHelmetNumberBack, uniform.helmetNumberBack);
    options.Set(kOptCollar, uniform.collar);
}

}  // namespace

// The order of the steps matters, because later ones write over options that earlier ones set:
// wraps go over knees, shoulders, wrists and elbows, and the kicker's shoulders go over both the
// looks and the wraps.
void SetupPlayerFigure(FieldPlayer& player, int32_t side)
{
    const uint16_t figure = player.figure;
    pending::FigureSetJerseyName(figure, JerseyName(player));
    // A player without a height would otherwise be scaled to nothing, so he is drawn at the stock
    // size.
    EntitySetScale(player, player.height > 0.0f ? player.height / kHeightScale : 1.0f);
    const pending::SceneFigure* scene = pending::FigureAt(figure);
    // A figure with this flag keeps the body it has; TeamFigures clears the flag after the set-up.
    const bool bodyFixed = scene != nullptr && (scene->flags & pending::kFigureAuxiliary) != 0;
    if (!bodyFixed)
        pending::FigureSetBodyWeights(figure, BodyWeights(player));

    const bool frontEnd = StaffMainFrontEndRunning();
    const FigureOptions options(figure);
    SetLooks(options, player);
    // In the front end the defaults go on after the looks but before the weather set, the wraps
    // and the uniform, so these are set on top of them.
    if (frontEnd)
        pending::FigureApplyDefaultOptions(figure);
    const bool pSet = WearsPSet();
    SetWeatherSet(options, player, pSet);
    // The flags are brought up to date before SetWraps reads them, and the wraps come after
    // SetWeatherSet, which would otherwise write over those on wrists and elbows.
    UpdatePlayerGameFlags(player);
    SetWraps(options, player);
    options.Set(kOptBareArms, frontEnd || pSet ? 1 : 0);

    // Either position is enough, so a kicker used elsewhere and another player sent in to kick are
    // both drawn this way.
    const bool kicking = std::ranges::find(kKickingPositions, player.playingPosition) != kKickingPositions.end() ||
                         std::ranges::find(kKickingPositions, player.rosterPosition) != kKickingPositions.end();
    if (kicking) {
        const uint8_t left = player.EquipmentOf(Equipment::PLSH);
        const uint8_t right = player.EquipmentOf(Equipment::PRSH);
        const bool leftHanded = player.handedness == kLeftHanded;
        // The bare shoulder is on the side of the player's handedness; the opposite one keeps its
        // pad bits. Both first values go to 0, which also removes a shoulder wrap set above.
        options.Set(kOptLeftShoulder, 0, leftHanded ? kShoulderBare : HighBits(left));
        options.Set(kOptRightShoulder, 0, leftHanded ? HighBits(right) : kShoulderBare);
    }
    SetUniform(options, side);

    pending::FigureSetJerseyNumber(figure, player.jerseyNumber);
    if (!pending::PracticeDrillActive(kDrillWithoutWraps))
        pending::FigureLinkDirt(figure, player.playerId);
    pending::FigureSetPlayer(figure, player.teamId, player.playerId);
    if (pending::FigureForcesTattoosOff(figure)) {
        options.Set(kOptLeftTattoo, 0);
        options.Set(kOptRightTattoo, 0);
    } else {
        options.Set(kOptLeftTattoo, player.EquipmentOf(Equipment::PTAL), pending::FigureAllowsTattoo(figure, 0));
        options.Set(kOptRightTattoo, player.EquipmentOf(Equipment::PTAR), pending::FigureAllowsTattoo(figure, 1));
    }
}

int32_t PlayerOptionBySlot(const FieldPlayer& player, int32_t slot)
{
    constexpr int32_t kFirstSlot = 5;
    constexpr int32_t kLastSlot = 10;
    // Slots are the figure's option numbers 5 to 10, and any other gives -1. Slot 7 is entry 2 of
    // the tables below, the left hand.
    if (slot < kFirstSlot || slot > kLastSlot)
        return -1;
    const bool pSet = WearsPSet();
    constexpr std::array<Equipment, 6> kTSet = {Equipment::TLWR, Equipment::TRWR, Equipment::TLHA,
                                                Equipment::TRHA, Equipment::TLEL, Equipment::TREL};
    constexpr std::array<Equipment, 6> kPSet = {Equipment::PLWR, Equipment::PRWR, Equipment::PLHA,
                                                Equipment::PRHA, Equipment::PLEL, Equipment::PREL};
    const size_t at = static_cast<size_t>(slot - kFirstSlot);
    // This is the player's own byte, without the hiding under sleeves and the wraps that the
    // figure set-up applies.
    return player.EquipmentOf(pSet ? kPSet[at] : kTSet[at]);
}

DbResult LoadSideUniform(int32_t side, int32_t uniform)
{
    if (side != 0 && side != 1)
        return DbResult::BadArgument;
    // Built apart from the shared state and stored only after both queries have succeeded, so a
    // failed load leaves the side's previous uniform in place.
    SideUniform record;
    tdb::DbValueList row{"USHF"_cc, "USLF"_cc, "UDCH"_cc, "UDSL"_cc, "UHFI"_cc,
                         "USNS"_cc, "UHNF"_cc, "UHNB"_cc, "UCHL"_cc};
    DB_TRY(tdb::DbSelectFirst("UNIF"_cc, tdb::DbCol("UFID"_cc) == uniform, row));
    int32_t colour = -1;
    DB_TRY(tdb::DbExec("select TUCO into ? from TUNI where UFID = ?"_q, &colour, uniform));
    record.valid = 1;
    record.shirtFlag = Byte(row, "USHF"_cc);
    record.sleeveFlag = Byte(row, "USLF"_cc);
    record.chest = Byte(row, "UDCH"_cc);
    record.sleeve = Byte(row, "UDSL"_cc);
    record.helmetFill = Byte(row, "UHFI"_cc);
    record.sleeveNumbers = Byte(row, "USNS"_cc);
    record.colour = static_cast<uint8_t>(colour);
    record.helmetNumberFront = Byte(row, "UHNF"_cc);
    record.helmetNumberBack = Byte(row, "UHNB"_cc);
    record.collar = Byte(row, "UCHL"_cc);
    state.uniforms[static_cast<size_t>(side)] = record;
    return DbResult::Ok;
}

const SideUniform& SideUniformOf(int32_t side)
{
    // An invalid side gets a reference to an empty record that lasts for the whole run, so callers
    // may hold the result without checking for null.
    static const SideUniform kNone{};
    return side == 0 || side == 1 ? state.uniforms[static_cast<size_t>(side)] : kNone;
}

int32_t SideUniformCode(int32_t side)
{
    const SideUniform& u = SideUniformOf(side);
    if (u.valid == 0)
        return 3;
    // The shirt flag decides first: with it set the code is 2 or 0, depending on the sleeve
    // numbers, and the sleeve flag is not looked at. Without it the sleeve flag gives 1, and
    // neither flag gives 3, the same as no uniform.
    if (u.shirtFlag == 1)
        return u.sleeveNumbers != 0 ? 2 : 0;
    return u.sleeveFlag == 1 ? 1 : 3;
}

int32_t SideUniformUchl(int32_t side)
{
    const SideUniform& u = SideUniformOf(side);
    return u.valid != 0 ? u.collar : 0;
}

namespace {

/// Every player of the side: set up afresh, or with `keepFixedBodies` only his options reset when his figure's body
/// is fixed; then the flag goes, the side's uniform textures are drawn again and the marked figures rebuilt.
void TeamFigures(int32_t side, bool keepFixedBodies)
{
    if (side != 0 && side != 1)
        return;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr)
            continue;
        pending::SceneFigure* figure = pending::FigureAt(player->figure);
        // Read before the set-up and cleared only after it, because SetupPlayerFigure looks at the
        // same flag to decide whether the body weights may be set.
        const bool bodyFixed = figure != nullptr && (figure->flags & pending::kFigureAuxiliary) != 0;
        if (keepFixedBodies && bodyFixed)
            pending::FigureResetOptions(player->figure);
        else
            SetupPlayerFigure(*player, side);
        // The flag holds for one pass: the next refresh treats the figure as an ordinary one and
        // sets its body weights again.
        if (figure != nullptr)
            figure->flags &= static_cast<uint16_t>(~pending::kFigureAuxiliary);
    }
    // Done once for the side, after all of its players have their options, rather than for each
    // player in the loop.
    pending::SideUniformTexturesRefresh(side);
    pending::FiguresRebuildMarked();
}

}  // namespace

void RefreshTeamFigures(int32_t side)
{
    TeamFigures(side, false);
}

void RebuildTeamFigures(int32_t side)
{
    TeamFigures(side, true);
}

bool PlayerRolePairListed(const FieldPlayer& player)
{
    // Goes by the depth chart's rule for the slot, a different test from PositionPairValid, which
    // looks for a penalty row.
    return franchise::DepthSlotAccepts(static_cast<franchise::Position>(player.playingPosition),
                                       static_cast<franchise::Position>(player.rosterPosition));
}

}  // namespace match
