#include "match/people/player_ratings.h"

#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/people/staff_roster.h"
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

constexpr std::array<core::FourCc, kRatingCount> kRatingFields = {
    "PSTR"_cc, "PAGI"_cc, "PSPD"_cc, "PACC"_cc, "PAWR"_cc, "PCTH"_cc, "PCAR"_cc, "PTHP"_cc, "PKPR"_cc,
    "PKAC"_cc, "PBTK"_cc, "PTAK"_cc, "PPBK"_cc, "PRBK"_cc, "PJMP"_cc, "PKRT"_cc, "PRTA"_cc, "IZIF"_cc,
    "IZIN"_cc, "IZIJ"_cc, "IQZF"_cc, "IZIH"_cc, "IZIM"_cc, "IZIC"_cc, "IZID"_cc, "IZIE"_cc, "IZIA"_cc,
    "IZIB"_cc, "IZIG"_cc, "PIMP"_cc, "PINJ"_cc, "PSTA"_cc, "PTGH"_cc,
};
constexpr std::array<float, kRatingCount> kLateDownFactors = {
    0.05f, 1, 1, 0.8f, 0.2f, 0.5f, 0.7f, 1, 1, 1, 0.05f, 1, 0.7f, 0.05f, 1, 1, 1,
    1,     1, 1, 1,    1,    1,    1,    1, 1, 1, 1,     1, 1,    1,     1, 1};
constexpr std::array<core::FourCc, kBodyBytes> kBodyFields = {
    "PSBS"_cc, "PMAS"_cc, "PFAS"_cc, "PMTS"_cc, "PUTS"_cc, "PFTS"_cc, "PQTS"_cc, "PCHS"_cc,
    "PTSS"_cc, "PWSS"_cc, "PFGS"_cc, "PMHS"_cc, "PFHS"_cc, "PMCS"_cc, "PFCS"_cc, "PLSS"_cc,
};
constexpr std::array<core::FourCc, kEquipmentBytes> kEquipmentFields = {
    "PVIS"_cc, "PEYE"_cc, "IZIS"_cc, "PBRE"_cc, "PTSL"_cc, "TLEL"_cc, "TLHA"_cc, "TLWR"_cc, "TREL"_cc, "TRHA"_cc,
    "TRWR"_cc, "PGSL"_cc, "PLEL"_cc, "PLHA"_cc, "PLWR"_cc, "PREL"_cc, "PRHA"_cc, "PRWR"_cc, "PNEK"_cc, "PFMK"_cc,
    "PJER"_cc, "PLSH"_cc, "PRSH"_cc, "PMPC"_cc, "PLTH"_cc, "PRTH"_cc, "PHLM"_cc, "PTAL"_cc, "PTAR"_cc,
};
constexpr float kWeightBase = 160.0f;
constexpr float kHeightScale = 72.0f;
constexpr int16_t kLowestRating = 1;
constexpr int16_t kHighestRating = 255;
constexpr int32_t kJumpingFloor = 85;
constexpr int32_t kNoTemperature = 127;
constexpr uint8_t kManCoverage = 22;

/// The team a player of the all-star game is shown for, which is his squad's and not his club's.
uint16_t ShownTeamId(int32_t playerId)
{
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
    if ((side != 0 && side != 1) || !SideHasController(side) ||
        franchise::GetGameModeType() != franchise::GameModeType::Franchise)
        return 0;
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

struct RatingsState {
    std::array<SideUniform, 2> uniforms{};
};
RatingsState state;

template <size_t N>
void CopyName(std::array<char, N>& out, const std::string& text)
{
    out.fill('\0');
    std::memcpy(out.data(), text.data(), std::min(text.size(), N - 1));
}

uint8_t Byte(const tdb::DbValueList& row, core::FourCc field)
{
    return static_cast<uint8_t>(row.Int(field));
}

/// The sleeves go with the weather: bare arms above the player's temperature threshold, and with sleeves the
/// wrist and elbow pads give way.
void ApplyWeather(FieldPlayer& player, int32_t threshold)
{
    int32_t temperature = kNoTemperature;
    temperature = tdb::DbValueOr(temperature, "select GWTG from GINF"_q);
    auto& e = player.equipment;
    const auto at = [&](Equipment item) -> uint8_t& { return e[static_cast<size_t>(item)]; };
    if (temperature != kNoTemperature && threshold < temperature) {
        constexpr uint8_t kShortSleeves = 4;
        for (const Equipment sleeve : {Equipment::PTSL, Equipment::PGSL}) {
            if (at(sleeve) < kShortSleeves)
                at(sleeve) = 0;
        }
    }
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
    return static_cast<int32_t>(25.0f + static_cast<float>(value - kJumpingFloor) * 0.0058823530f * 230.0f);
}

void StorePlayerFromGameRecord(int32_t side, int32_t slot, int32_t playerId)
{
    if ((side != 0 && side != 1) || slot < 0 || slot >= kPlayersPerSide)
        return;
    FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), static_cast<uint8_t>(slot));
    if (player == nullptr || LoadPlayerAppearance(*player, playerId) != DbResult::Ok)
        return;
    (void)LoadPlayerGameStats(*player);  // figures for the screens only: he plays on without them
    if (LoadPlayerRatings(playerId, player->ratings, player->baseRatings) != DbResult::Ok)
        return;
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
    DB_TRY(tdb::DbSelectFirst("PLGA"_cc, tdb::DbCol("PGID"_cc) == playerId, row));
    player.teamId = ShownTeamId(playerId);
    CopyName(player.firstName, row.Text("PFNA"_cc));
    CopyName(player.lastName, row.Text("PLNA"_cc));
    player.jerseyNumber = Byte(row, "PJEN"_cc);
    player.jerseyNameLength = Byte(row, "PJTY"_cc);
    player.weight = kWeightBase + static_cast<float>(row.Int("PWGT"_cc));
    player.motion.weight = player.weight;
    player.height = static_cast<float>(row.Int("PHGT"_cc));
    player.skin = Byte(row, "PSKI"_cc);
    player.handedness = Byte(row, "PHAN"_cc);
    player.rosterPosition = Byte(row, "PPOS"_cc);
    player.playerId = static_cast<uint16_t>(row.Int("PGID"_cc));
    player.style = Byte(row, "PSTY"_cc);
    player.appearanceValue = static_cast<int16_t>(row.Int("PCMT"_cc));
    player.appearance = {Byte(row, "PTEN"_cc), Byte(row, "PHCL"_cc), Byte(row, "PHED"_cc), Byte(row, "PCEL"_cc),
                         Byte(row, "PUCL"_cc)};
    player.gameFlags = Byte(row, "PIEF"_cc);
    for (size_t i = 0; i < kBodyBytes; ++i)
        player.body[i] = Byte(row, kBodyFields[i]);
    for (size_t i = 0; i < kEquipmentBytes; ++i)
        player.equipment[i] = Byte(row, kEquipmentFields[i]);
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
        current[i] = RatingFromDatabase(row.Int(kRatingFields[i]));
        base[i] = current[i];
    }
    return DbResult::Ok;
}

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
    if (team >= kFirstPseudoTeam && team <= kLastPseudoTeam)
        return;
    constexpr size_t kFirstUncapped = 16;
    constexpr size_t kLastUncapped = 28;
    for (size_t i = 0; i < kRatingCount; ++i) {
        if (i < kFirstUncapped || i > kLastUncapped)
            ratings[i] = std::min(ratings[i], cap);
    }
}

void ComputePlayerGameRatings(Ratings& ratings, int32_t side, const FieldPlayer& player)
{
    CapPlayerRatings(ratings, player.playerId, kHighestRating, "PLGA"_cc);
    const int32_t bonus = PlaybookBonus(side);
    for (size_t i = 0; i < kRatingCount; ++i) {
        int32_t v = ratings[i];
        if (i == static_cast<size_t>(Rating::Jumping))
            v = JumpingGameValue(v);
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
        ratings[i] = static_cast<int16_t>(std::clamp<int32_t>(v, kLowestRating, kHighestRating));
    }
    // A late down's play of type 9 deep in the side's own half, with more than two yards to go, takes the edge off.
    constexpr int32_t kLateDownPlayType = 9;
    constexpr float kOwnHalfLimit = 30.0f;
    constexpr float kYardsToGo = 2.0f;
    const PlaybookSelection* current = side == 0 || side == 1 ? PlaybookSelectionOf(side, 0) : nullptr;
    if (current == nullptr || current->play.typeCode != kLateDownPlayType || side != ScrimOffenseSide())
        return;
    const FieldPoint spot = ScrimBallSpot();
    if (spot.y < kOwnHalfLimit && ScrimLineToGain() - spot.y > kYardsToGo) {
        for (size_t i = 0; i < kRatingCount; ++i)
            ratings[i] = static_cast<int16_t>(static_cast<float>(ratings[i]) * kLateDownFactors[i]);
    }
}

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
    return 0;
}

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
    if (!attribute || !row.Select(playerId))
        return DbResult::NoRow;
    const franchise::AttributeInfo& info = franchise::InfoOf(*attribute);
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
    return player.playingPosition == player.rosterPosition ||
           tdb::DbExists("select * from SPPN where spip = ? and spfp = ?"_q, int32_t{player.playingPosition},
                         int32_t{player.rosterPosition});
}

void ManCoverageSpeedAdjust(FieldPlayer& player)
{
    if (!PlayerHasCommand(player, kManCoverage))
        return;
    struct Band {
        int32_t below;
        int32_t low;
        int32_t high;
    };
    constexpr std::array<Band, 5> kBands = {{{60, -6, -3}, {70, -6, -2}, {80, -5, -1}, {90, -4, 0}, {100, -2, 0}}};
    const int32_t awareness = player.RatingOf(Rating::Awareness) * 99 / 255;
    for (const Band& band : kBands) {
        if (awareness < band.below) {
            const int32_t change =
                core::RandomBetween(core::RandomStream::Game, band.low * 255 / 100, band.high * 255 / 100);
            int16_t& speed = player.ratings[static_cast<size_t>(Rating::Speed)];
            speed = static_cast<int16_t>(speed + change);
            return;
        }
    }
}

namespace {

/// The wraps an injury puts on the figure: each group of injury types sets the left bit of its pair for an even
/// type and the right bit for an odd one.
struct WrapGroup {
    std::initializer_list<std::pair<int32_t, int32_t>> ranges;
    uint8_t leftBit;
    bool elbow;
};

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
            int32_t weather = 0;
            weather = tdb::DbValueOr(weather, "select GWTH from GINF"_q);
            const bool pSet = weather == 0 || weather == 6;
            const Equipment pad =
                right ? (pSet ? Equipment::PREL : Equipment::TREL) : (pSet ? Equipment::PLEL : Equipment::TLEL);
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
    int32_t stored = 0;
    if (tdb::DbExec("select PIEF into ? from PLGA where PGID = ?"_q, &stored, int32_t{player.playerId}) !=
        DbResult::Ok) {
        player.gameFlags = 0;
        return;
    }
    int32_t flags = stored;
    int32_t type = 0;
    if (tdb::DbExec("select INJT into ? from INJY where PGID = ?"_q, &type, int32_t{player.playerId}) == DbResult::Ok) {
        const int32_t bits = WrapBitsOf(type, player);
        if (bits > 0)
            flags |= bits;
    }
    if (flags != stored)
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
    if (text.rfind("MC", 0) == 0)
        text[1] = 'c';
    return text;
}

void SetupPlayerFigure(FieldPlayer& player, int32_t)
{
    pending::FigureSetJerseyName(player.figure, JerseyName(player));
    EntitySetScale(player, player.height > 0.0f ? player.height / kHeightScale : 1.0f);
    UpdatePlayerGameFlags(player);
}

int32_t PlayerOptionBySlot(const FieldPlayer& player, int32_t slot)
{
    constexpr int32_t kFirstSlot = 5;
    constexpr int32_t kLastSlot = 10;
    if (slot < kFirstSlot || slot > kLastSlot)
        return -1;
    int32_t weather = 0;
    weather = tdb::DbValueOr(weather, "select GWTH from GINF"_q);
    const bool pSet = weather == 0 || weather == 6;
    constexpr std::array<Equipment, 6> kTSet = {Equipment::TLWR, Equipment::TRWR, Equipment::TLHA,
                                                Equipment::TRHA, Equipment::TLEL, Equipment::TREL};
    constexpr std::array<Equipment, 6> kPSet = {Equipment::PLWR, Equipment::PRWR, Equipment::PLHA,
                                                Equipment::PRHA, Equipment::PLEL, Equipment::PREL};
    const size_t at = static_cast<size_t>(slot - kFirstSlot);
    return player.EquipmentOf(pSet ? kPSet[at] : kTSet[at]);
}

DbResult LoadSideUniform(int32_t side, int32_t uniform)
{
    if (side != 0 && side != 1)
        return DbResult::BadArgument;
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
    static const SideUniform kNone{};
    return side == 0 || side == 1 ? state.uniforms[static_cast<size_t>(side)] : kNone;
}

int32_t SideUniformCode(int32_t side)
{
    const SideUniform& u = SideUniformOf(side);
    if (u.valid == 0)
        return 3;
    if (u.shirtFlag == 1)
        return u.sleeveNumbers != 0 ? 2 : 0;
    return u.sleeveFlag == 1 ? 1 : 3;
}

int32_t SideUniformUchl(int32_t side)
{
    const SideUniform& u = SideUniformOf(side);
    return u.valid != 0 ? u.collar : 0;
}

void RefreshTeamFigures(int32_t side)
{
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        if (FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i))
            SetupPlayerFigure(*player, side);
    }
}

void RebuildTeamFigures(int32_t side)
{
    RefreshTeamFigures(side);
}

bool PlayerRolePairListed(const FieldPlayer& player)
{
    return franchise::DepthSlotAccepts(static_cast<franchise::Position>(player.playingPosition),
                                       static_cast<franchise::Position>(player.rosterPosition));
}

}  // namespace match
