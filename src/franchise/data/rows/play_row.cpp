/*
 * Opens selections of player rows from PLAY or PLGA and reads, derives and writes what belongs to
 * a player: names, contract money, rating ranges and scouting grade. Ratings as a viewer sees them
 * go through RatingView, which looks in a cache shared by all PlayRow objects. On a miss,
 * ReadViewedRatings reads the row, widens the attributes by the scouting tables and applies an
 * injury, and ViewOf then weighs the overall for the asked position and philosophies. A cached
 * entry carries stamps of the row and tables it came from and is read again once one of them
 * differs. The methods that write player fields also drop that player's entries before they write.
 */
#include "franchise/data/rows/play_row.h"

#include "core/random/random_streams.h"

#include "franchise/data/game_state.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/text/text_format.h"
#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/season/fran_random.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr FourCc kTeamId = "TGID"_cc;
constexpr size_t kContractYears = 7;
// Indexed by contract year counted from 0 at the start of the contract, not by years from now.
// ContractYearField does the conversion.
constexpr std::array<FourCc, kContractYears> kSalaryFields{"PSA0"_cc, "PSA1"_cc, "PSA2"_cc, "PSA3"_cc,
                                                           "PSA4"_cc, "PSA5"_cc, "PSA6"_cc};
constexpr std::array<FourCc, kContractYears> kBonusFields{"PSB0"_cc, "PSB1"_cc, "PSB2"_cc, "PSB3"_cc,
                                                          "PSB4"_cc, "PSB5"_cc, "PSB6"_cc};
/// A stored attribute holds no more than this.
constexpr int32_t kLargestStoredRating = 127;
constexpr int32_t kPercent = 100;

/// The column of the scouting packs (SPAP) that holds each attribute's class, by Attribute.
constexpr std::array<FourCc, kAttributeCount> kPackColumns{
    "STPK"_cc, "AGPK"_cc, "SPPK"_cc, "ACPK"_cc, "AWPK"_cc, "CHPK"_cc, "CYPK"_cc, "TPPK"_cc, "KPPK"_cc,
    "KAPK"_cc, "BTPK"_cc, "TKPK"_cc, "PBPK"_cc, "RBPK"_cc, "JPPK"_cc, "KRPK"_cc, "RAPK"_cc, "MCPK"_cc,
    "PAPK"_cc, "PRPK"_cc, "POPK"_cc, "PSPK"_cc, "PVPK"_cc, "SAPK"_cc, "MAPK"_cc, "DAPK"_cc, "RCPK"_cc,
    "TRPK"_cc, "ZCPK"_cc, "IMPK"_cc, "IJPK"_cc, "SMPK"_cc, "TGPK"_cc};

/// The scouting range's columns by class 1..10, and the one that any other class reads.
constexpr FourCc kOtherClassColumn = "INVL"_cc;
// The index is the class minus 1, so class 1 reads PAC1 and class 10 reads PAC0, the last.
constexpr std::array<FourCc, 10> kRangeColumns{"PAC1"_cc, "PAC2"_cc, "PAC3"_cc, "PAC4"_cc, "PAC5"_cc,
                                               "PAC6"_cc, "PAC7"_cc, "PAC8"_cc, "PAC9"_cc, "PAC0"_cc};

/// What views are made of is kept in sets of ways by a hash of the player, so that all of one player's entries lie in
/// one set.
constexpr size_t kCacheSets = 512;
// RatingView clears position and philosophies from the key, so one player has at most six: three
// modes times two injury effects. They fit in one set together, and players only compete when
// their ids are equal modulo kCacheSets.
constexpr size_t kCacheWays = 8;
// At this count the next use would wrap to 0 and look older than everything kept, so RatingView
// empties the cache first.
constexpr uint32_t kUseCounterWrap = 0xFFFFFFFF;

/// What a view was computed from; it holds while none of these has changed.
struct ViewSources {
    // The key does not tell PLAY from PLGA, so this stamp is checked against the table of
    // whichever row object asks.
    tdb::DbRowStamp row;  ///< the player's row, in the table of the row object that asked
    tdb::DbTableStamp injuries;
    tdb::DbTableStamp packs;  ///< SPAP and SCAP, which widen the scouted ranges
    tdb::DbTableStamp spreads;
};

// One way of a set. Its key always has the default position and philosophies, and an entry with
// filled unset is free whatever else it still holds.
struct CachedView {
    RatingViewKey key{};
    bool filled = false;
    uint32_t lastUse = 0;
    ViewSources sources;
    /// The selection of the row object that computed it. Held here, its node can't be freed and made again for
    /// another condition, so the same node is the same selection.
    DbCond selection;
    ViewedRatings seen;
};

/// The philosophies that one team's head skivor, or one skivor, was last found to hold, while the staff table stays
/// as it was then.
struct PhilosophyMemo {
    // The team id in one memo and the skivor id in the other.
    int32_t whose = kNoTeam;
    Philosophies philosophies;
    tdb::DbTableStamp staff;
};

// Everything remembered between calls. There is one memo per kind of question, so asking about a
// single skivor does not push out the team last asked about.
struct RatingViewState {
    std::vector<CachedView> entries;  ///< kCacheSets x kCacheWays, made on first use
    uint32_t useCounter = 0;
    PhilosophyMemo team;
    PhilosophyMemo skivor;
};

RatingViewState views;

// Gives nothing for a value outside the attribute table, so callers can index kAttributes and
// kPackColumns with the result unchecked. A negative value becomes huge in the cast and is refused
// by the same comparison.
std::optional<size_t> IndexOf(Attribute attribute)
{
    const auto index = static_cast<size_t>(attribute);
    return index < kAttributeCount ? std::optional(index) : std::nullopt;
}

/// The points by which a scout's report of one attribute is widened upward, for a player's scouting grade.
int32_t UpwardSpread(int32_t pack, int32_t grade, size_t attribute)
{
    // The pack's row gives a class for this attribute, and the class then picks the column of SCAP
    // while the grade picks its row. A missing row in either table counts as 0.
    const int32_t scoutingClass = DbValueOr(0, "select ? from SPAP where PKID = ?"_q, kPackColumns[attribute], pack);
    // A class outside the table's columns (an unknown pack reads as class 0) has a column of its own.
    const bool listed = scoutingClass >= 1 && scoutingClass <= static_cast<int32_t>(kRangeColumns.size());
    const FourCc column = listed ? kRangeColumns[static_cast<size_t>(scoutingClass - 1)] : kOtherClassColumn;
    // Odd grades move up to the next even one: 7 reads row 8, and 8 stays 8.
    const int32_t row = grade + grade % 2;  // the table has the even grades
    return DbValueOr(0, "select ? from SCAP where RNGE = ?"_q, column, row);
}

// Folds the special depth slots into the position whose weights judge them: a KOS is rated as a K,
// an LS as a C and a ThirdDownBack as an HB. Other positions pass through.
Position ViewedPosition(Position position)
{
    switch (position) {
    case Position::KOS:
        return Position::K;
    case Position::LS:
        return Position::C;
    case Position::ThirdDownBack:
        return Position::HB;
    default:
        return position;
    }
}

// Picks the half of the viewer's philosophies that judges this position. The two returners count
// with the defence, and a slot past the depth slots takes the default, whoever looks.
Philosophy PhilosophyFor(Position position, const Philosophies& philosophies)
{
    const auto slot = static_cast<int32_t>(position);
    if (slot >= static_cast<int32_t>(kDepthSlotCount))
        return kDefaultPhilosophy;
    const bool defence =
        (position >= Position::LE && position <= Position::SS) || position == Position::KR || position == Position::PR;
    return defence ? philosophies.defence : philosophies.offence;
}

// With no skivor both halves keep their defaults. The same default stands in for a field that
// can't be read.
Philosophies HeadSkivorPhilosophies(std::optional<SkivorId> skivor)
{
    if (!skivor)
        return {};
    const SkvrRow skivors;
    Philosophies found;
    found.offence = skivors.Field(*skivor, "AUQQ"_cc, kDefaultPhilosophy);
    found.defence = skivors.Field(*skivor, "AUQB"_cc, kDefaultPhilosophy);
    return found;
}

}  // namespace

PlayRow::PlayRow(PlayerTable table) : TableRow(table == PlayerTable::Match ? "PLGA"_cc : "PLAY"_cc, {kId}) {}

PlayRow::PlayRow(FourCc database) : TableRow(DbTableId{database, "PLAY"_cc}, {kId}) {}

// The table is chosen when the object is made. An object made before a match starts goes on
// reading PLAY.
PlayRow::PlayRow(TeamId team) : TableRow(IsInGameRunning() ? "PLGA"_cc : "PLAY"_cc, {kId}, {}, DbCol(kTeamId) == team)
{}

// Reads PLAY even while a match runs, unlike the constructor for one team.
PlayRow::PlayRow(TeamId first, TeamId second)
    : TableRow("PLAY"_cc, {kId}, {}, DbCol(kTeamId) == first || DbCol(kTeamId) == second)
{}

// Builds the team condition first, joins it with the caller's filter, and opens either a plain
// selection or, for WithDrafted, a join with the draft picks. For kAnyTeam, UpTo and WithDrafted
// leave the team condition empty, while Exactly still shuts out the draft pool.
PlayRow::PlayRow(const RosterSelection& selection)
{
    const FourCc table = selection.table == PlayerTable::Match ? "PLGA"_cc : "PLAY"_cc;
    const TeamId team = selection.team;
    // The column names its table because the same condition may end up in the join with DRPL.
    const DbCond teamColumn = DbCol(table, kTeamId);
    DbCond teams;
    bool withDrafted = false;
    switch (selection.teams) {
    case RosterSelection::Teams::UpTo:
        if (team != RosterSelection::kAnyTeam)
            teams = teamColumn <= team;
        break;
    case RosterSelection::Teams::Exactly:
        teams = team == RosterSelection::kAnyTeam ? teamColumn != kDraftPoolTeam : teamColumn == team;
        break;
    case RosterSelection::Teams::WithDrafted:
        // An online match shows the team's own players only.
        withDrafted = team != RosterSelection::kAnyTeam && !IsOnlineMatchMode();
        if (team != RosterSelection::kAnyTeam)
            teams = withDrafted ? teamColumn == team || teamColumn == kFreeAgentTeam : teamColumn == team;
        break;
    }
    const DbCond where = teams && selection.filter;
    if (!withDrafted) {
        // Covers WithDrafted too when it has no team or an online match is on, as no draft pick is
        // then consulted.
        Open(table, {kId}, selection.order, where);
        return;
    }
    // Free agents belong to the team when it holds their draft pick.
    const DbCond drafted = DbCol("DRPL"_cc, "DRTM"_cc) == team;
    // For an ordinary team the condition so far admits its own players and all free agents;
    // "drafted or own" then keeps only those free agents whose pick the team holds. The outer join
    // matters here: own players without a row in DRPL would vanish from an inner one.
    const DbCond own = teamColumn == team;
    const RowJoin join{
        .first = table,
        .second = "DRPL"_cc,
        .field = kId,
        .on = DbCol("DRPL"_cc, kId) == DbCol(table, kId),
        .kind = DbJoinKind::LeftOuter,
        .where = where && (team == kFreeAgentTeam ? drafted && own : drafted || own),
        .order = selection.order,
    };
    OpenJoined(join, {kId});
}

PlayRow::PlayRow(const RowJoin& join)
{
    OpenJoined(join, {kId});
}

DbResult PlayRow::SetField(PlayerId player, FourCc field, int32_t value)
{
    // Dropped for any field, since this method does not know which fields a view is made of.
    RatingViewInvalidate(player);
    return WriteWhere({{kId, player}}, {{field, value}});
}

Position PlayRow::Position(PlayerId player) const
{
    return static_cast<franchise::Position>(IntWhere({{kId, player}}, "PPOS"_cc, static_cast<int32_t>(Position::None)));
}

std::string PlayRow::FullName(PlayerId player) const
{
    // Both names come from one read, and a player who is not found gives an empty text instead of
    // a lone space.
    DbValueList names{"PFNA"_cc, "PLNA"_cc};
    if (ReadWhere({{kId, player}}, names) != DbResult::Ok)
        return {};
    return names.Text("PFNA"_cc) + " " + names.Text("PLNA"_cc);
}

std::string PlayRow::ShortName(PlayerId player) const
{
    DbValueList names{"PFNA"_cc, "PLNA"_cc};
    if (ReadWhere({{kId, player}}, names) != DbResult::Ok)
        return {};
    return InitialAndName(names.Text("PFNA"_cc), names.Text("PLNA"_cc));
}

// Turns an offset from the running year into an index from the start of the contract and reads
// that year's field. Gives 0 for a player who is not found and for a year outside the fields.
int32_t PlayRow::ContractYearField(PlayerId player, int32_t yearOffset, std::span<const FourCc> years) const
{
    DbValueList contract{"PCON"_cc, "PCYL"_cc};
    contract.Add(years);
    if (ReadWhere({{kId, player}}, contract) != DbResult::Ok)
        return 0;
    // A contract of 5 years with 3 left has 2 behind it: offset 0 gives 5 + 0 - 3 = 2, the third
    // field, and offset -1 gives 1. Offset 5 gives 7, which is past the seven fields and returns
    // 0.
    const int32_t year = contract.Int("PCON"_cc) + yearOffset - contract.Int("PCYL"_cc);
    if (year < 0 || year >= static_cast<int32_t>(years.size()))
        return 0;
    return contract.Int(years[static_cast<size_t>(year)]);
}

int32_t PlayRow::SalaryForYear(PlayerId player, int32_t yearOffset) const
{
    return ContractYearField(player, yearOffset, kSalaryFields);
}

int32_t PlayRow::BonusForYear(PlayerId player, int32_t yearOffset) const
{
    return ContractYearField(player, yearOffset, kBonusFields);
}

int32_t PlayRow::BonusTotal(PlayerId player) const
{
    DbValueList parts;
    parts.Add(kBonusFields);
    if (ReadWhere({{kId, player}}, parts) != DbResult::Ok)
        return 0;
    int32_t total = 0;
    for (const FourCc field : kBonusFields)
        total += parts.Int(field);
    return total;
}

// Sums over the whole table that this object reads, not over its selection, so any team may be
// asked about. The count is checked before it divides.
float PlayRow::TeamMeanAge(TeamId team) const
{
    DbSummary ages;
    if (DbTotals(DbTableList(Table()), DbCol(kTeamId) == team, "PAGE"_cc, ages) != DbResult::Ok || ages.count == 0)
        return 0;
    return static_cast<float>(ages.sum.Int()) / static_cast<float>(ages.count);
}

// Reads the value and its spreads together. Nothing comes back for an unknown attribute or a
// player outside the selection, and the callers turn both into kUnknownRating or NoRow.
std::optional<RatingRange> PlayRow::RangeOf(PlayerId player, franchise::Attribute attribute) const
{
    const std::optional<size_t> index = IndexOf(attribute);
    if (!index)
        return std::nullopt;
    DbValueList fields;
    RatingRange::AddFields(fields, kAttributes[*index]);
    if (ReadWhere({{kId, player}}, fields) != DbResult::Ok)
        return std::nullopt;
    return RatingRange::Of(fields, kAttributes[*index]);
}

std::optional<RatingRange> PlayRow::OverallRangeOf(PlayerId player) const
{
    DbValueList fields{"POVR"_cc, "PORM"_cc, "PORR"_cc};
    if (ReadWhere({{kId, player}}, fields) != DbResult::Ok)
        return std::nullopt;
    return RatingRange{fields.Int("POVR"_cc), fields.Int("PORM"_cc), fields.Int("PORR"_cc)};
}

int32_t PlayRow::Attribute(PlayerId player, franchise::Attribute attribute) const
{
    const std::optional<RatingRange> range = RangeOf(player, attribute);
    return range ? range->Exact() : kUnknownRating;
}

int32_t PlayRow::AttributeLow(PlayerId player, franchise::Attribute attribute) const
{
    const std::optional<RatingRange> range = RangeOf(player, attribute);
    return range ? range->Low() : kUnknownRating;
}

int32_t PlayRow::AttributeHigh(PlayerId player, franchise::Attribute attribute) const
{
    const std::optional<RatingRange> range = RangeOf(player, attribute);
    return range ? range->High() : kUnknownRating;
}

int32_t PlayRow::Overall(PlayerId player) const
{
    const std::optional<RatingRange> range = OverallRangeOf(player);
    return range ? range->Exact() : kUnknownRating;
}

int32_t PlayRow::OverallLow(PlayerId player) const
{
    const std::optional<RatingRange> range = OverallRangeOf(player);
    return range ? range->Low() : kUnknownRating;
}

int32_t PlayRow::OverallHigh(PlayerId player) const
{
    const std::optional<RatingRange> range = OverallRangeOf(player);
    return range ? range->High() : kUnknownRating;
}

// Moves the stored value by the change, held between the ends of its range, and rewrites the
// spreads so that those ends stay where they were. An attribute without any spread is left alone
// and reports Ok.
DbResult PlayRow::SetAttributeInRange(PlayerId player, franchise::Attribute attribute, int32_t change)
{
    const std::optional<RatingRange> range = RangeOf(player, attribute);
    if (!range)
        return DbResult::NoRow;
    const int32_t poise = IntWhere({{kId, player}}, "IQZF"_cc);
    if (range->below == 0 && range->above == 0)
        return DbResult::Ok;  // nothing to move within
    const int32_t floor = range->Low();
    const int32_t ceiling = range->High();
    // The match's own stream: these moves come from what happens on the field.
    if (core::RandomBetween(core::RandomStream::Game, 0, kPercent - 1) < poise && change != 1 && change != -1)
        change /= 2;
    const int32_t moved = std::min(change + range->value, kHighestRating);
    const int32_t value = moved < floor ? floor : std::min(ceiling, moved);

    const AttributeInfo& info = InfoOf(attribute);
    // The spreads are relative to the value and must shift against it. With value 80, 5 below and
    // 5 above, a move to 83 writes 8 below and 2 above, so the ends remain 75 and 85.
    DbValueList written{{info.value, value}};
    if (info.lowSpread != FourCc::None) {
        written.Add(info.lowSpread, value + range->below - range->value);
        written.Add(info.highSpread, range->above + range->value - value);
    }
    RatingViewInvalidate(player);
    return WriteWhere({{kId, player}}, written);
}

// Each player is read, changed and written in turn. Only the values change and not their spreads,
// so the whole range moves along, unlike in SetAttributeInRange.
DbResult PlayRow::AddToSideAttributes(std::span<const PlayerId> side, int32_t change)
{
    for (const PlayerId player : side) {
        DbValueList values;
        for (const AttributeInfo& info : kAttributes)
            values.Add(info.value);
        DB_TRY(ReadWhere({{kId, player}}, values));
        // Clamped to what the field holds: 120 + 10 is stored as 127, and 3 - 5 as 0.
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = std::clamp(values[i].Int() + change, 0, kLargestStoredRating);
        RatingViewInvalidate(player);
        DB_TRY(WriteWhere({{kId, player}}, values));
    }
    return DbResult::Ok;
}

// Stores the overall as seen with the default key: true ratings, his own position, default
// philosophies and no injury. It therefore favours no team's head skivor. Only POVR is written;
// PORM and PORR stay as they are.
DbResult PlayRow::RecomputeOverall(PlayerId player)
{
    RatingViewInvalidate(player);
    const std::optional<PlayerRatingView> view = RatingView({.player = player});
    return WriteWhere({{kId, player}}, {{"POVR"_cc, view ? view->overall : kUnknownRating}});
}

DbResult PlayRow::ReduceScoutingGrade(PlayerId player, int32_t scoutRating, ScoutingStep step)
{
    // The fallback of -1 tells a missing player from one whose grade is already 0.
    const int32_t grade = IntWhere({{kId, player}}, "SCRG"_cc, -1);
    if (grade < 0)
        return DbResult::NoRow;
    // The step of the largest threshold that the scout's rating reaches.
    int32_t reduction = 0;
    DbScan steps("select SCRR into ? from SATR where SCAT <= ? order by SCAT desc"_q, &reduction, scoutRating);
    // A rating below every threshold finds no row and reduces nothing.
    if (!steps.Next())
        reduction = 0;
    if (step == ScoutingStep::Halved) {
        // The half is rounded up to an even number: 10 gives 5 and then 6, while 8 gives 4 and
        // stays.
        reduction /= 2;
        reduction += reduction % 2;
    }
    RatingViewInvalidate(player);
    // The grade stops at 0: a grade of 4 with a reduction of 6 becomes 0.
    return WriteWhere({{kId, player}}, {{"SCRG"_cc, reduction < grade ? grade - reduction : 0}});
}

// Two scouts work as one whose rating is their mean, rounded down: 71 and 74 count as 72.
DbResult PlayRow::ReduceScoutingGradeMean(PlayerId player, int32_t firstRating, int32_t secondRating, ScoutingStep step)
{
    return ReduceScoutingGrade(player, static_cast<int32_t>(static_cast<uint32_t>(firstRating + secondRating) / 2),
                               step);
}

namespace {

// The last step of each view, cached or not. The overall is weighed from the attributes as seen,
// so widening and injury show in it too. A position of None in the key means the player's own.
PlayerRatingView ViewOf(const ViewedRatings& seen, const RatingViewKey& key)
{
    const Position position = ViewedPosition(key.position == Position::None ? seen.position : key.position);
    Ratings ratings{};
    std::copy_n(seen.attributes.begin(), kRatingAttributeCount, ratings.begin());
    PlayerRatingView view;
    view.overall = PlayerOverall(position, ratings, OverallRange::Clamped, PhilosophyFor(position, key.philosophies));
    view.attributes = seen.attributes;
    return view;
}

}  // namespace

// The same result as RatingView, but read afresh, and the cache is neither consulted nor filled.
std::optional<PlayerRatingView> PlayRow::ComputeRatingView(const RatingViewKey& key) const
{
    const std::optional<ViewedRatings> seen = ReadViewedRatings(key, nullptr);
    return seen ? std::optional(ViewOf(*seen, key)) : std::nullopt;
}

std::optional<ViewedRatings> PlayRow::ReadViewedRatings(const RatingViewKey& key, tdb::DbRowStamp* row) const
{
    // The same long list for every view: made once, and copied at the cost of one allocation.
    static const DbValueList kViewFields = [] {
        DbValueList list{"PPOS"_cc, "SCRG"_cc, "SCPK"_cc, "PTGH"_cc};
        for (const AttributeInfo& info : kAttributes)
            RatingRange::AddFields(list, info);
        // A look-up by code makes the list's table of codes, which every copy then takes along.
        static_cast<void>(list.Has("PPOS"_cc));
        return list;
    }();
    DbValueList fields = kViewFields;
    if (ReadWhere({{kId, key.player}}, fields, row) != DbResult::Ok)
        return std::nullopt;

    const int32_t grade = fields.Int("SCRG"_cc);
    const int32_t pack = fields.Int("SCPK"_cc);

    std::array<int32_t, kAttributeCount> values{};
    // Low and High cost two look-ups per attribute, in SPAP and SCAP, while Exact needs neither.
    // This is the bulk of the work that the cache saves.
    for (size_t i = 0; i < kAttributeCount; ++i) {
        const RatingRange range = RatingRange::Of(fields, kAttributes[i]);
        switch (key.mode) {
        case RatingMode::Exact:
            values[i] = range.Exact();
            break;
        case RatingMode::Low:
            values[i] = range.ScoutedLow(grade, UpwardSpread(pack, grade, i));
            break;
        case RatingMode::High:
            values[i] = range.ScoutedHigh(grade, UpwardSpread(pack, grade, i));
            break;
        }
    }

    Ratings ratings{};
    std::copy_n(values.begin(), kRatingAttributeCount, ratings.begin());
    // No row in INJY is not an error: the player is healthy and his ratings stay as read.
    if (key.injury == InjuryEffect::Applied) {
        DbValueList injury{"INJT"_cc, "INJL"_cc};
        // A row always has a length, so a length of 0 is a healthy player.
        if (AllowNoRow(DbSelectFirst(DbTableList("INJY"_cc), DbCol(kId) == key.player, injury)) == DbResult::Ok &&
            injury.Int("INJL"_cc) != 0) {
            static_cast<void>(
                InjApplyToRatings(fields.Int("PTGH"_cc), {injury.Int("INJT"_cc), injury.Int("INJL"_cc)}, ratings));
        }
    }

    ViewedRatings seen;
    seen.position = static_cast<franchise::Position>(fields.Int("PPOS"_cc));
    std::copy_n(ratings.begin(), kRatingAttributeCount, seen.attributes.begin());
    // An injury acts on the first kRatingAttributeCount attributes only; the rest are copied as
    // read.
    std::copy(values.begin() + kRatingAttributeCount, values.end(), seen.attributes.begin() + kRatingAttributeCount);
    return seen;
}

namespace {

tdb::DbTableStamp StampOf(FourCc table)
{
    tdb::DbTableStamp stamp;
    // A table that is not there gives the empty stamp, which a table that comes later never has.
    static_cast<void>(tdb::DbTableStampOf(table, stamp));
    return stamp;
}

/// The sources of a view as they stand, but for its row.
ViewSources TableSources(const RatingViewKey& key)
{
    ViewSources sources;
    // Only tables that this kind of view reads are stamped. The others stay empty on both sides of
    // the comparison, so a new injury does not discard views that ignore injuries.
    if (key.injury == InjuryEffect::Applied)
        sources.injuries = StampOf("INJY"_cc);
    if (key.mode != RatingMode::Exact) {
        sources.packs = StampOf("SPAP"_cc);
        sources.spreads = StampOf("SCAP"_cc);
    }
    return sources;
}

// The span points into the vector, so it must not be used after the entries are cleared or reset.
std::span<CachedView> SetOf(PlayerId player)
{
    if (views.entries.empty())
        views.entries.resize(kCacheSets * kCacheWays);
    // Players 488 and 1000 both fall in set 488, whose entries start at 488 * 8 = 3904.
    const size_t set = static_cast<uint32_t>(player) % kCacheSets;
    return std::span(views.entries).subspan(set * kCacheWays, kCacheWays);
}

}  // namespace

// Looks for an entry that still matches its sources and otherwise computes one and puts it over
// the least recently used entry of the set. A player who can't be read gives nothing and is not
// remembered, so he is looked up again next time.
std::optional<PlayerRatingView> PlayRow::RatingView(const RatingViewKey& asked) const
{
    // Must come before the set is fetched, as clearing would leave that span pointing at freed
    // entries.
    if (views.useCounter == kUseCounterWrap)
        views.entries.clear();
    ++views.useCounter;
    // What is kept serves every position and philosophy: those cost one weighted sum each time.
    const RatingViewKey key{.player = asked.player, .mode = asked.mode, .injury = asked.injury};
    const std::span<CachedView> set = SetOf(key.player);
    const auto found =
        std::ranges::find_if(set, [&](const CachedView& entry) { return entry.filled && entry.key == key; });
    // Taken before the row is read, so a change that came in between would make the new entry
    // stale instead of passing for current.
    const ViewSources now = TableSources(key);
    if (found != set.end()) {
        ViewSources& kept = found->sources;
        const bool holds = kept.injuries == now.injuries && kept.packs == now.packs && kept.spreads == now.spreads &&
                           tdb::DbRowUnchanged(Table(), kept.row);
        // A row object of another selection may have put the view there: this one's must hold the player too.
        DbValueList nothing;
        // The cheap tests come first: the same selection, or none at all, needs no query. Only
        // another selective object pays for a read, with an empty field list, just to learn
        // whether the player is in its selection.
        if (holds && (found->selection.Node() == Selection().Node() || !Selective() ||
                      ReadWhere({{kId, key.player}}, nothing) == DbResult::Ok)) {
            found->lastUse = views.useCounter;
            return ViewOf(found->seen, asked);
        }
        // Freed before a victim is chosen. The new entry may land in another way, and two filled
        // entries with one key would otherwise be left.
        found->filled = false;
    }

    // Free entries count as use 0, so they are taken ahead of those still in use.
    const auto victim =
        std::ranges::min_element(set, {}, [](const CachedView& entry) { return entry.filled ? entry.lastUse : 0; });
    ViewSources sources = now;
    const std::optional<ViewedRatings> seen = ReadViewedRatings(key, &sources.row);
    if (!seen)
        return std::nullopt;
    *victim = {key, true, views.useCounter, sources, Selection(), *seen};
    return ViewOf(*seen, asked);
}

// Drops the player's entries of every mode and injury effect, all of which lie in his one set. An
// unused cache is left unallocated.
void PlayRow::RatingViewInvalidate(PlayerId player)
{
    if (views.entries.empty())
        return;
    for (CachedView& entry : SetOf(player)) {
        if (entry.key.player == player)
            entry.filled = false;
    }
}

// Forgets the use counter and both philosophy memos along with the entries.
void PlayRow::RatingViewReset()
{
    views = {};
}

namespace {

int32_t OverallOf(const PlayRow& row, RatingViewKey key)
{
    const std::optional<PlayerRatingView> view = row.RatingView(key);
    return view ? view->overall : kUnknownRating;
}

// The index is checked first, so an unknown attribute costs no view. Position and philosophies in
// the key shape the overall alone and do not change what is returned here.
int32_t AttributeOf(const PlayRow& row, RatingViewKey key, Attribute attribute)
{
    const std::optional<size_t> index = IndexOf(attribute);
    const std::optional<PlayerRatingView> view = index ? row.RatingView(key) : std::nullopt;
    return view ? view->attributes[*index] : kUnknownRating;
}

}  // namespace

int32_t PlayRow::ExactOverall(PlayerId player, TeamId viewer, Look look) const
{
    return OverallOf(*this, {player, RatingMode::Exact, FranTeamHeadSkivorAuq(viewer), look.position, look.injury});
}

int32_t PlayRow::LowOverall(PlayerId player, TeamId viewer, Look look) const
{
    return OverallOf(*this, {player, RatingMode::Low, FranTeamHeadSkivorAuq(viewer), look.position, look.injury});
}

int32_t PlayRow::HighOverall(PlayerId player, TeamId viewer, Look look) const
{
    return OverallOf(*this, {player, RatingMode::High, FranTeamHeadSkivorAuq(viewer), look.position, look.injury});
}

// Judges by one staff member's own philosophies, whatever post he holds, instead of by those of a
// team's head skivor.
int32_t PlayRow::SkivorHighOverall(PlayerId player, SkivorId viewer, Look look) const
{
    return OverallOf(*this, {player, RatingMode::High, FranSkivorAuq(viewer), look.position, look.injury});
}

// Takes the philosophies as given, so no staff look-up is made.
int32_t PlayRow::ViewOverallLow(PlayerId player, Philosophies viewer, Look look) const
{
    return OverallOf(*this, {player, RatingMode::Low, viewer, look.position, look.injury});
}

int32_t PlayRow::ViewOverallHigh(PlayerId player, Philosophies viewer, Look look) const
{
    return OverallOf(*this, {player, RatingMode::High, viewer, look.position, look.injury});
}

int32_t PlayRow::ExactAttribute(franchise::Attribute attribute, PlayerId player, TeamId viewer, Look look) const
{
    return AttributeOf(*this, {player, RatingMode::Exact, FranTeamHeadSkivorAuq(viewer), look.position, look.injury},
                       attribute);
}

int32_t PlayRow::LowAttribute(franchise::Attribute attribute, PlayerId player, TeamId viewer, Look look) const
{
    return AttributeOf(*this, {player, RatingMode::Low, FranTeamHeadSkivorAuq(viewer), look.position, look.injury},
                       attribute);
}

int32_t PlayRow::HighAttribute(franchise::Attribute attribute, PlayerId player, TeamId viewer, Look look) const
{
    return AttributeOf(*this, {player, RatingMode::High, FranTeamHeadSkivorAuq(viewer), look.position, look.injury},
                       attribute);
}

// Remembers one team only: repeated questions for the same viewer are cheap, while alternating
// between two teams searches the staff each time. Any change to SKVR also forces a new search, as
// the head skivor himself may have changed.
Philosophies FranTeamHeadSkivorAuq(TeamId team)
{
    const tdb::DbTableStamp staff = StampOf("SKVR"_cc);
    if (views.team.whose != team || views.team.staff != staff)
        views.team = {team, HeadSkivorPhilosophies(FranSkivorByTeamRole(team, StaffPost::Head)), staff};
    return views.team.philosophies;
}

Philosophies FranSkivorAuq(SkivorId skivor)
{
    const tdb::DbTableStamp staff = StampOf("SKVR"_cc);
    if (views.skivor.whose != skivor || views.skivor.staff != staff) {
        // The id is checked against the table first. An unknown or negative one becomes "no
        // skivor" and gets the defaults, and that answer is remembered as well.
        const std::optional<SkivorId> known = skivor >= 0 && DbExists("select * from SKVR where CCID = ?"_q, skivor)
                                                  ? std::optional(skivor)
                                                  : std::nullopt;
        views.skivor = {skivor, HeadSkivorPhilosophies(known), staff};
    }
    return views.skivor.philosophies;
}

}  // namespace franchise
