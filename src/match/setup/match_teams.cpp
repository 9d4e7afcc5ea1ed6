/*
 * Answers who plays a match and with what score, feeds a side's players to a store, and builds the
 * stadium set-up record from database rows and the weather. Two file-wide values carry state: the
 * team values, which TeamDbLoad fills and the TeamDb getters read, and the sky pair, which
 * StadiumSetupBuild leaves for StadiumSkyPair. The GameInfo functions keep nothing and query the
 * GINF row on each call. Within the stadium build later steps overwrite or read what earlier ones
 * set, so their order decides the result.
 */
#include "match/setup/match_teams.h"

#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "franchise/staff/owner/owner_match_state.h"
#include "pending/match.h"

#include <algorithm>
#include <array>

namespace match {

using namespace franchise;

namespace {

// Indexed by team slot, 0 home and 1 away. The ids start as no team, so the getters have a defined
// answer before the first load.
struct TeamValues {
    std::array<int32_t, 2> teamIds{kNoTeam, kNoTeam};
    std::array<int32_t, 2> toids{kNoTeam, kNoTeam};
    std::array<int32_t, 2> logos{};
};
TeamValues teams;

/// The sky pair of the last stadium set-up, kept for the scene.
struct SkyPair {
    int32_t first = 0;
    int32_t second = 0;
};
SkyPair skyPair;

// Guards the casts to an array index: a slot of -1 or 2 gets the getter's fallback value instead
// of reading outside the arrays.
bool SlotValid(int32_t slot)
{
    return slot == 0 || slot == 1;
}

}  // namespace

DbResult TeamDbLoad()
{
    // The ids are copied here, so a later change of the GINF row is not seen by the getters until
    // the next load.
    teams.teamIds = {GameInfoHomeTeam(), GameInfoAwayTeam()};
    // A team without a row keeps TOID 1023 and its last logo, and the other team is still read.
    DbResult first = DbResult::Ok;
    for (size_t slot = 0; slot < teams.teamIds.size(); ++slot) {
        teams.toids[slot] = kNoTeam;
        const DbResult read = AllowNoRow(DbExec("select TLGL into ?, TOID into ? from TEAM where TGID = ?"_q,
                                                &teams.logos[slot], &teams.toids[slot], teams.teamIds[slot]));
        // The loop goes on after a failure, and a failed home read is still reported when the away
        // read succeeds.
        first = tdb::FirstFailure(first, read);
    }
    return first;
}

void TeamDbClear()
{
    // The logos are left as they are, so TeamDbLogoIndex still answers the last loaded value after
    // a clear.
    teams.teamIds = {kNoTeam, kNoTeam};
    teams.toids = {kNoTeam, kNoTeam};
}

int32_t TeamDbTeamId0()
{
    return teams.teamIds[0];
}

int32_t TeamDbTeamId1()
{
    return teams.teamIds[1];
}

int32_t TeamDbTeamId(int32_t slot)
{
    return SlotValid(slot) ? teams.teamIds[static_cast<size_t>(slot)] : kNoTeam;
}

int32_t UserSideTeamId()
{
    // The slot check in TeamDbTeamId turns a user side other than 0 or 1 into no team.
    return TeamDbTeamId(pending::GetUserSide());
}

int32_t TeamDbToid(int32_t slot)
{
    return SlotValid(slot) ? teams.toids[static_cast<size_t>(slot)] : kNoTeam;
}

int32_t TeamDbLogoIndex(int32_t slot)
{
    return SlotValid(slot) ? teams.logos[static_cast<size_t>(slot)] : 0;
}

bool TeamDbBothSet()
{
    return teams.teamIds[0] != kNoTeam && teams.teamIds[1] != kNoTeam;
}

int32_t TeamDbSlotOfTeam(int32_t teamId)
{
    // Home is tested first, so it wins if both slots hold the same id.
    if (teamId == teams.teamIds[0])
        return static_cast<int32_t>(TeamSlot::Home);
    if (teamId == teams.teamIds[1])
        return static_cast<int32_t>(TeamSlot::Away);
    return static_cast<int32_t>(TeamSlot::Neither);
}

int32_t GameInfoHomeTeam()
{
    int32_t team = kNoTeam;
    // The value passed in is the fallback when the query gives none. The query has no condition,
    // because GINF is used as a table of one row.
    team = DbValueOr(team, "select GHTG from GINF"_q);
    return team;
}

int32_t GameInfoAwayTeam()
{
    int32_t team = kNoTeam;
    team = DbValueOr(team, "select GATG from GINF"_q);
    return team;
}

int32_t GameInfoHomeScore()
{
    int32_t score = 0;
    score = DbValueOr(score, "select GHSC from GINF"_q);
    return score;
}

int32_t GameInfoAwayScore()
{
    int32_t score = 0;
    score = DbValueOr(score, "select GASC from GINF"_q);
    return score;
}

int32_t GameInfoScore(int32_t slot)
{
    return slot == static_cast<int32_t>(TeamSlot::Away) ? GameInfoAwayScore() : GameInfoHomeScore();
}

DbResult GameInfoSetScore(int32_t slot, int32_t score)
{
    // Chooses the column as GameInfoScore does, so a score written for a slot is read back through
    // the same slot; slot 2 writes the home score.
    if (slot == static_cast<int32_t>(TeamSlot::Away))
        return DbExec("update GINF set GASC = ?"_q, score);
    return DbExec("update GINF set GHSC = ?"_q, score);
}

SidePlayerRows::SidePlayerRows(int32_t team, const SidePlayerIds& p)
    : rows_("select PGID into ? from PLGA where TGID = ? and PGID = ? or PGID = ? or PGID = ? or PGID = ? or "
            "PGID = ? or PGID = ? or PGID = ? or PGID = ? or PGID = ? or PGID = ? or PGID = ?"_q,
            &playerId_, team, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10])
{}

bool SidePlayerRows::Next(int32_t& playerId)
{
    // The caller's value is written on success alone; at the end of the rows it keeps what it had.
    if (!rows_.Next())
        return false;
    playerId = playerId_;
    return true;
}

std::unique_ptr<SidePlayerRows> SidePlayerRowsOpen(const SidePlayerIds& players, int32_t side)
{
    if (!SlotValid(side))
        return nullptr;
    return std::make_unique<SidePlayerRows>(TeamDbTeamId(SideToTeamIndex(side)), players);
}

DbResult SidePlayersLoad(SidePlayerRows* rows, int32_t side, const SidePlayerIds& players, SidePlayerStore store)
{
    if (rows == nullptr || store == nullptr || !SlotValid(side))
        return DbResult::BadArgument;
    int32_t playerId = 0;
    while (rows->Next(playerId)) {
        // The slot is the player's place in the list, not the order in which rows arrive: the id
        // at players[3] is stored in slot 3 even if its row comes first. An id listed twice fills
        // the first of its slots, and a row whose id is not listed is skipped.
        const auto slot = std::ranges::find(players, playerId);
        if (slot != players.end())
            store(side, static_cast<int32_t>(slot - players.begin()), playerId);
    }
    // Next answers false both at the end and after a failure, so the cursor's status is what tells
    // the two apart.
    return rows->Result();
}

void SidePlayerRowsClose(std::unique_ptr<SidePlayerRows>& rows)
{
    if (rows != nullptr && rows->IsOpen())
        rows->Close();
    // Clears the caller's own pointer, so a second call finds null and does nothing.
    rows.reset();
}

uint32_t StadiumColourWord(uint16_t stored)
{
    constexpr uint32_t kFullIntensity = 0x80;
    constexpr uint32_t kChannelMask = 31;
    constexpr uint32_t kChannelScale = 4;
    // Bit 0 picks the top byte and three 5-bit channels follow it from the low end. For example
    // 0x0043 has bit 0 set, a first channel of 1 and a second of 1, which gives 0x80040400; 0xFFFF
    // gives 0x807C7C7C, since 31 * 4 is 124.
    const uint32_t v = stored;
    const uint32_t top = (v & 1u) != 0 ? kFullIntensity : 0;
    const uint32_t first = ((v >> 1) & kChannelMask) * kChannelScale;
    const uint32_t second = ((v >> 6) & kChannelMask) * kChannelScale;
    const uint32_t third = ((v >> 11) & kChannelMask) * kChannelScale;
    return top << 24 | first << 16 | second << 8 | third;
}

namespace {

constexpr int32_t kDomedStadiumNumber = 212;
constexpr int32_t kDomedSkyNumber = 102;
// Twelve items per number leave room for the lighting steps of 0, 4 and 8 without running into the
// next number.
constexpr int32_t kStadiumItemsPerNumber = 12;
constexpr int32_t kDomedItemsPerNumber = 3;
constexpr int32_t kLateDayItemStep = 4;
constexpr int32_t kNightItemStep = 8;
constexpr int32_t kLateDayPhase = 2;
constexpr float kLateDayBlend = 0.5f;
constexpr int32_t kSkyItemBase = 648;
constexpr int32_t kMissingSkyItem = 760;
constexpr int32_t kSurfaceItemBase = 769;
constexpr int32_t kSecondEndZoneBase = 84;
constexpr int32_t kMidfieldBase = 318;
constexpr int32_t kSceneItemBase = 627;
constexpr int32_t kGoalPostBase = 644;
constexpr int32_t kRelocatedGoalPost = 705;
constexpr int32_t kFixedItem = 761;
constexpr int32_t kWideFixedItem = 763;
constexpr int32_t kRelocatedTeamType = 5;
constexpr int32_t kDomedType = 1;
constexpr int32_t kBackdropVariantStadium = 29;
constexpr int32_t kBackdropVariants = 2;
constexpr int32_t kEarlyWeeks = 4;  ///< the first weeks of a season show the field's baseball markings
constexpr int32_t kColdBelow = 33;
constexpr int32_t kFrozenBelow = 32;
constexpr uint32_t kCoveredColour = 0x80141B24;
constexpr std::array<uint32_t, 3> kFixedColours = {0x80808080, 0x80606060, 0x8000FFFF};
constexpr int32_t kCoveredKind = 2;
constexpr int32_t kColdKind = 1;
constexpr int32_t kFrostKind = 6;
constexpr int32_t kLastCoveredKind = 5;
/// The colours that a shared stadium's early weeks leave out (Stlc, STrf, STcl, STlr, STri, STRr).
constexpr std::array<size_t, 6> kSharedSeasonColours = {1, 2, 5, 6, 9, 10};
constexpr int32_t kAllStarGoalPost = 706;
constexpr int32_t kAllStarMidfield = 620;
constexpr int32_t kFirstAllStarMidfield = 626;
constexpr int32_t kAllStarEndZone = 80;
constexpr int32_t kAllStarOtherEndZone = 83;
constexpr int32_t kFinalMidfieldBase = 621;
constexpr int32_t kFinalGoalPostBase = 707;
constexpr int32_t kFinalYears = 4;

struct StadiumCount {
    int32_t number;
    int32_t countA;
    int32_t countB;
};
// Searched from start to end by number, so the rows need no order. A number that is not listed
// counts as 0 and 0.
constexpr std::array<StadiumCount, 18> kStadiumCounts = {{
    {0, 10, 4},
    {6, 8, 0},
    {12, 8, 0},
    {14, 8, 0},
    {17, 8, 0},
    {25, 8, 0},
    {28, 8, 0},
    {32, 8, 0},
    {42, 8, 0},
    {7, 4, 4},
    {10, 4, 4},
    {11, 6, 6},
    {22, 2, 2},
    {45, 2, 2},
    {33, 15, 0},
    {34, 13, 10},
    {35, 14, 0},
    {36, 12, 0},
}};

/// A stadium that shows another's art: its items and the sky item of both sky entries.
struct BorrowedArt {
    int32_t firstItem;
    int32_t secondItem;
    int32_t stadiumItem;
    int32_t skyItem;
};
// Items 420 and 424 are stadium number 35 at steps 0 and 4, and both turn into its step 8 item,
// 428. Items 448 and 452 are number 37 at steps 4 and 8, and turn into its step 0 item, 444.
constexpr std::array<BorrowedArt, 2> kBorrowedArt = {{{420, 424, 428, 717}, {448, 452, 444, 720}}};
/// Stadium items whose scene takes the wider fixed item, as ranges in steps of one lighting step.
constexpr std::array<std::array<int32_t, 2>, 3> kWideFixedRanges = {{{144, 152}, {180, 200}, {276, 284}}};
// Stadium number 22 at its three lighting steps: 22 * 12 is 264, then 4 and 8 more.
constexpr std::array<int32_t, 3> kSharedSeasonItems = {264, 268, 272};

struct TeamArt {
    int32_t type = 0;
    int32_t stadium = 0;
    int32_t endZone1 = 0;
    int32_t endZone2 = 0;
    int32_t midfield = 0;
    int32_t crowdPalette = 0;
    int32_t goalPost = 0;
};

struct StadiumRow {
    int32_t number = 0;
    int32_t type = 0;
    int32_t turf = 0;
    int32_t intro = 0;
    int32_t baseball = 0;
    int32_t diamond = 0;
    int32_t scenePiece = 0;
    std::array<int32_t, 12> colours{};
};

DbResult ReadTeamArt(int32_t teamId, TeamArt& art)
{
    return AllowNoRow(DbExec("select TTYP into ?, SGID into ?, TEZ1 into ?, TEZ2 into ?, TMFL into ?, TCRP into ?, "
                             "TGPT into ? from TEAM where TGID = ?"_q,
                             &art.type, &art.stadium, &art.endZone1, &art.endZone2, &art.midfield, &art.crowdPalette,
                             &art.goalPost, teamId));
}

DbResult ReadStadium(int32_t stadiumId, StadiumRow& row)
{
    // SFBB and SFbb are two columns whose names differ by case alone, so the case must be kept;
    // the same holds for Stlc and STlc, and for STrr and STRr, below.
    DB_TRY(AllowNoRow(DbExec("select SRES into ?, STYP into ?, SGRT into ?, SSft into ?, SFBB into ?, SFbb into ?, "
                             "ST35 into ? from STAD where SGID = ?"_q,
                             &row.number, &row.type, &row.turf, &row.intro, &row.baseball, &row.diamond,
                             &row.scenePiece, stadiumId)));
    auto& c = row.colours;
    // The order of the columns fixes each colour's index, and kSharedSeasonColours names colours
    // by that index, so neither can be reordered alone.
    return AllowNoRow(DbExec("select STfc into ?, Stlc into ?, STrf into ?, STrr into ?, STlc into ?, STcl into ?, "
                             "STlr into ?, STrl into ?, STll into ?, STri into ?, STRr into ?, stcr into ? "
                             "from STAD where SGID = ?"_q,
                             &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10], &c[11],
                             stadiumId));
}

bool InFranchise()
{
    return GetGameModeType() == GameModeType::Franchise;
}

bool EarlyInSeason(int32_t lastWeek)
{
    // The week is counted inclusively, so a limit of 4 still covers week 4. Outside franchise mode
    // the answer is false.
    return InFranchise() && GetSeasonWeekNumber() <= lastWeek;
}

int32_t TurfBase(int32_t turf)
{
    // The bases lie 9 apart because FillGround adds 0 to 8: 0 to 3 on dry ground, 4 to 7 on wet,
    // and 8 on cold wet ground, which has no markings.
    constexpr std::array<int32_t, 3> kBases = {18, 27, 36};
    return turf >= 0 && turf < static_cast<int32_t>(kBases.size()) ? kBases[static_cast<size_t>(turf)] : 0;
}

int32_t FieldMarkings(const StadiumRow& row, int32_t groundKind)
{
    constexpr int32_t kMeltedKind = 2;
    if (groundKind == kMeltedKind)
        return 0;
    // A domed stadium passes in any week, an open one in the early weeks of a franchise season
    // alone.
    if (row.type != kDomedType && !EarlyInSeason(kEarlyWeeks))
        return 0;
    if (row.baseball == 0)
        return 0;
    // Bit 4 wins over bit 2: a diamond value of 6 gives 2, a value of 2 gives 3, and 0 gives 1.
    if ((row.diamond & 4) != 0)
        return 2;
    return 1 + (row.diamond & 2);
}

void FillGround(StadiumSetup& setup, const StadiumRow& row, const StadiumWeather& weather, bool roofed)
{
    const int32_t k = weather.kind;
    // A roof cancels precipitation for the ground but leaves the temperature tests as they are.
    const bool wet = weather.precipitation > 0 && !roofed;
    if (k == 0) {
        const bool cold = weather.temperature < kColdBelow;
        setup.groundKind = !wet ? 0 : (cold ? 2 : 1);
        setup.groundCode = !wet ? 51 : (cold ? 53 : 52);
        const int32_t weathering = !wet ? 0 : (cold ? 8 : 4);
        // groundKind must be set by now, because FieldMarkings reads it. Turf 1 in rain at 50
        // degrees without markings gives 27 + 4, item 31.
        setup.turfItem = TurfBase(row.turf) + weathering + FieldMarkings(row, setup.groundKind);
    } else if (k == kColdKind || k == kFrostKind) {
        setup.groundKind = k == kColdKind ? 3 : 4;
        // The limit here is one degree lower than for fair weather: at exactly 32 degrees with
        // precipitation, kind 0 counts as cold while kinds 1 and 6 are not yet frozen.
        const bool frozen = weather.temperature < kFrozenBelow && wet;
        setup.turfItem = frozen ? 46 : 45;
        setup.groundCode = frozen ? 53 : 54;
    } else if (k >= kCoveredKind && k <= kLastCoveredKind) {
        // Kinds 2 to 5 become ground kinds 5 to 8 and turf items 47 to 50. A kind outside 0 to 6
        // reaches no branch and leaves the ground values at 0.
        setup.groundKind = k + 3;
        setup.turfItem = k + 45;
        setup.groundCode = 55;
    }
}

/// The stadium and sky items by the time of day; a lighting step of an open stadium needs its art in the file.
void PlaceBackdrop(StadiumSetup& setup, const StadiumWeather& weather, StadiumItemExists exists, int32_t& skyNumber)
{
    // The number changes before the items are worked out, so stadium and sky follow the same draw.
    // Other set-ups take no draw here and leave the Game stream where it was.
    if (setup.domed == 0 && setup.stadiumNumber == kBackdropVariantStadium && InFranchise())
        setup.stadiumNumber += core::RandomInRange(core::RandomStream::Game, kBackdropVariants);
    if (setup.domed == 0) {
        setup.stadiumItem = setup.stadiumNumber * kStadiumItemsPerNumber;
        skyNumber = setup.stadiumNumber * 2;
    } else {
        setup.stadiumItem = setup.stadiumNumber * kDomedItemsPerNumber;
        skyNumber = kDomedSkyNumber;
    }
    // Taken before the lighting step, so the pair holds both sky items whatever the hour. Open
    // stadium 10 has item 120 and the pair 668 and 669.
    skyPair = {kSkyItemBase + skyNumber, kSkyItemBase + 1 + skyNumber};
    int32_t step = 0;
    // A blend of exactly 0.5 still counts as day.
    if (weather.lightingPhase == kLateDayPhase && weather.lightingBlend > kLateDayBlend)
        step = kLateDayItemStep;
    else if (weather.lightingPhase > kLateDayPhase)
        step = kNightItemStep;
    if (step == 0)
        return;
    // Without the art, or without a function to ask, both the stadium and the sky stay at their
    // day items. A domed stadium is not checked.
    if (setup.domed == 0 && (exists == nullptr || !exists(setup.stadiumItem + step)))
        return;
    setup.stadiumItem += step;
    // The sky moves by one for either step: stadium 10 at night shows item 128 with sky 669.
    ++skyNumber;
}

int32_t SurfaceCode(const StadiumWeather& weather)
{
    if (weather.skyCode == 1) {
        // Changes the shared pair as well as choosing a code, so this must run after
        // PlaceBackdrop, which would overwrite it.
        skyPair.second = skyPair.first;
        return 0;
    }
    const bool warm = weather.temperature >= kFrozenBelow;
    if (weather.precipitation > 0)
        return warm ? 1 : 2;
    if (weather.lightingPhase == kLateDayPhase)
        return warm ? 4 : 3;
    return warm ? 0 : 2;
}

void ApplyStadiumCases(StadiumSetup& setup)
{
    // Taken once, so the tests below see the item as the backdrop step left it, even after
    // borrowed art replaces it in the set-up.
    const int32_t item = setup.stadiumItem;
    for (const auto& range : kWideFixedRanges) {
        if (item >= range[0] && item <= range[1] && (item - range[0]) % kLateDayItemStep == 0)
            setup.fixedItem = kWideFixedItem;
    }
    if (std::find(kSharedSeasonItems.begin(), kSharedSeasonItems.end(), item) != kSharedSeasonItems.end() &&
        EarlyInSeason(kEarlyWeeks)) {
        // Marks these items with -1, since 0 is a value that other paths store here.
        setup.endZoneItem1 = -1;
        setup.endZoneItem2 = -1;
        setup.midfieldItem = -1;
        for (const size_t colour : kSharedSeasonColours)
            setup.stadiumColours[colour] = 0;
    }
    for (const BorrowedArt& art : kBorrowedArt) {
        if (item == art.firstItem || item == art.secondItem) {
            setup.stadiumItem = art.stadiumItem;
            setup.skyItem = art.skyItem;
            skyPair = {art.skyItem, art.skyItem};
        }
    }
}

int32_t SecondEndZone(const TeamArt& art)
{
    // A team without a second end zone shows its first one twice; a value of 5 becomes item 89.
    return art.endZone2 != 0 ? art.endZone2 + kSecondEndZoneBase : art.endZone1;
}

DbResult ApplySpecialWeeks(StadiumSetup& setup)
{
    if (!InFranchise())
        return DbResult::Ok;
    const WeekType week = GetSeasonWeekType();
    const int32_t year = GetSeasonYearIndex();
    if (week == WeekType::AllStar) {
        setup.goalPostItem = kAllStarGoalPost;
        setup.midfieldItem = year != 0 ? kAllStarMidfield : kFirstAllStarMidfield;
        // Keeps the two end zones different: when the first is already 80 the second becomes 83.
        setup.endZoneItem2 = setup.endZoneItem1 == kAllStarEndZone ? kAllStarOtherEndZone : kAllStarEndZone;
    } else if (week == WeekType::Championship) {
        // The home team's second end zone moves to the first place before the away team's art
        // takes the second.
        setup.endZoneItem1 = setup.endZoneItem2;
        TeamArt away;
        DB_TRY(ReadTeamArt(GameInfoAwayTeam(), away));
        StadiumRow awayStadium;
        DB_TRY(ReadStadium(away.stadium, awayStadium));
        const bool noArt = away.type == kRelocatedTeamType || awayStadium.type == kDomedType;
        setup.endZoneItem2 = noArt ? 0 : SecondEndZone(away);
        // Years 0 to 3 have their own items and the rest share the fifth: year 2 gives midfield
        // 623 and goal post 709, year 7 gives 625 and 711.
        const bool known = year >= 0 && year < kFinalYears;
        setup.midfieldItem = kFinalMidfieldBase + (known ? year : kFinalYears);
        setup.goalPostItem = kFinalGoalPostBase + (known ? year : kFinalYears);
    }
    return DbResult::Ok;
}

void SetSceneCounts(StadiumSetup& setup, const StadiumWeather& weather)
{
    // The whole-number division drops the lighting step, so item 128 is number 10 just as 120 is.
    // A domed item, 636 to 644, gives 53, which has no row.
    const int32_t number = setup.stadiumItem / kStadiumItemsPerNumber;
    const auto match = [number](const StadiumCount& row) { return row.number == number; };
    const auto found = std::find_if(kStadiumCounts.begin(), kStadiumCounts.end(), match);
    setup.countA = found != kStadiumCounts.end() ? found->countA : 0;
    setup.countB = found != kStadiumCounts.end() ? found->countB : 0;
    // The extra one is added for unlisted stadiums too, which then count 1 and 1.
    if (weather.kind == kColdKind) {
        ++setup.countA;
        ++setup.countB;
    }
}

void CheckSkyPair(StadiumItemExists exists)
{
    const bool first = exists != nullptr && exists(skyPair.first);
    const bool second = exists != nullptr && exists(skyPair.second);
    // A sky item that is absent is replaced by the other of the pair, and by item 760 when neither
    // exists. A null function counts as neither.
    if (!first && !second)
        skyPair = {kMissingSkyItem, kMissingSkyItem};
    else if (!first)
        skyPair.first = skyPair.second;
    else if (!second)
        skyPair.second = skyPair.first;
}

}  // namespace

DbResult StadiumSetupBuild(StadiumSetup& setup, int32_t teamId, const StadiumWeather& weather, StadiumItemExists exists)
{
    // Starts from zeros so nothing of an earlier set-up remains. A database failure returns early
    // and leaves the record partly filled.
    setup = StadiumSetup{};
    setup.teamId = teamId;
    TeamArt art;
    DB_TRY(ReadTeamArt(teamId, art));
    int32_t stadiumId = 0;
    // The stadium comes from the game-info row, not from the team's own SGID, so the match can be
    // played in a stadium that is not the team's.
    DB_TRY(AllowNoRow(DbExec("select SGID into ? from GINF"_q, &stadiumId)));
    StadiumRow row;
    DB_TRY(ReadStadium(stadiumId, row));
    setup.stadiumNumber = row.number;
    if (row.type == kDomedType) {
        // Replaces the row's number before PlaceBackdrop, so domed stadiums share one set of
        // items: 212 * 3 is 636.
        setup.stadiumNumber = kDomedStadiumNumber;
        setup.domed = 1;
    }

    // The owner upgrade is handed to FillGround as a roof, which keeps the ground dry in
    // precipitation.
    const bool roofed = OwnerModeUpgradeFlag(MatchUpgrade::HeatedGrass) != 0;
    setup.ssft = static_cast<uint8_t>(row.intro);
    setup.fixedColours = weather.kind == kCoveredKind
                             ? std::array<uint32_t, 3>{kCoveredColour, kCoveredColour, kCoveredColour}
                             : kFixedColours;
    for (size_t i = 0; i < row.colours.size(); ++i)
        setup.stadiumColours[i] = StadiumColourWord(static_cast<uint16_t>(row.colours[i]));
    FillGround(setup, row, weather, roofed);

    int32_t skyNumber = 0;
    PlaceBackdrop(setup, weather, exists, skyNumber);
    const int32_t surface = SurfaceCode(weather);
    setup.surfaceItemA = kSurfaceItemBase + surface;
    setup.surfaceItemB = kSurfaceItemBase + surface;

    setup.endZoneItem1 = art.endZone1;
    setup.endZoneItem2 = SecondEndZone(art);
    setup.midfieldItem = art.midfield + kMidfieldBase;
    setup.tcrp = art.crowdPalette;
    setup.st35Item = row.scenePiece + kSceneItemBase;
    setup.skyItem = kSkyItemBase + skyNumber;
    setup.fixedItem = kFixedItem;
    setup.teamType5 = art.type == kRelocatedTeamType ? 1 : 0;
    setup.weatherSkyCode = weather.skyCode;

    // Needs the end zones, midfield, sky and fixed items in place, because it overwrites them for
    // certain stadiums.
    ApplyStadiumCases(setup);
    setup.goalPostItem = art.type == kRelocatedTeamType ? kRelocatedGoalPost : art.goalPost + kGoalPostBase;
    // Comes after the goal post is set, since special weeks put their own in its place.
    DB_TRY(ApplySpecialWeeks(setup));
    // Follows ApplyStadiumCases, because the counts are looked up by the stadium item that is
    // finally shown.
    SetSceneCounts(setup, weather);
    CheckSkyPair(exists);
    return DbResult::Ok;
}

void StadiumSkyPair(int32_t& first, int32_t& second)
{
    // Both are 0 until a set-up has been built.
    first = skyPair.first;
    second = skyPair.second;
}

}  // namespace match
