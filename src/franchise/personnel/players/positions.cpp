/*
 * Keeps one in-memory row per position for the player, roster and group numberings, and answers
 * lookups, conversions and weightings from those rows. Loading fills the single shared state from
 * three tables, and resetting puts the defaults back; before a load, links lead nowhere and the
 * numbers are zero. Queries take a scheme and an index, find the row with a bounds check and
 * return a fallback when there is none. Abbreviations, key statistics and default philosophies
 * come from constants and do not depend on a load.
 */
#include "franchise/personnel/players/positions.h"

#include <algorithm>

namespace franchise {
namespace {

// Lies outside the index range of all three schemes, so the typed converters turn it into None.
constexpr int32_t kNoLink = 31;
constexpr int32_t kNoGroupLink = 15;
// Has the same number as kNoLink, so a need asked for with an unlinked player or roster index is
// the sum over the whole scheme.
constexpr int32_t kAllPositions = 31;
constexpr int32_t kAllGroups = 15;
constexpr Philosophy kDefensivePhilosophy = 5;
constexpr int32_t kPercent = 100;

// Indexed by depth slot: the five roles after P make this list longer than the 21 player rows.
constexpr std::array<std::string_view, kDepthSlotCount> kPlayerAbbrevs{
    "QB",   "HB",  "FB",   "WR", "TE", "LT", "LG", "C", "RG", "RT", "LE",  "RE", "DT",
    "LOLB", "MLB", "ROLB", "CB", "FS", "SS", "K",  "P", "KR", "PR", "KOS", "LS", "3DRB"};
constexpr std::array<std::string_view, kRosterPositionCount> kRosterAbbrevs{
    "QB", "HB", "FB", "WR", "TE", "T", "G", "C", "DE", "DT", "OLB", "MLB", "CB", "FS", "SS", "K", "P"};
constexpr std::array<std::string_view, kPositionGroupCount> kGroupAbbrevs{"QB", "RB", "WR", "TE", "OL",
                                                                          "DL", "LB", "DB", "K",  "P"};

struct PosRow {
    int32_t firstLink = kNoLink;   ///< the lower-numbered other scheme
    int32_t secondLink = kNoLink;  ///< the higher-numbered other scheme
    TeamUnit unit = TeamUnit::Unknown;
    int32_t importance = 0;
    int32_t rosterNeed = 0;
    int32_t activeNeed = 0;
    int32_t distribution = 0;
    int32_t starters = 0;
    int32_t playersUsed = 0;
};

/// How a table of position rows is read: its key, and the fields that hold its two links.
struct SchemeTable {
    PosScheme scheme;
    FourCc table;
    FourCc key;
    FourCc firstLink;
    FourCc secondLink;
};

// The order of the two link fields must match kLinkTargets, because PosConvert chooses between
// firstLink and secondLink by that table alone. A player row, for instance, holds its roster index
// from PDRP first and its group from PPGR second.
constexpr std::array<SchemeTable, 3> kSchemeTables{{
    {PosScheme::Player, "PLPS"_cc, "PPOS"_cc, "PDRP"_cc, "PPGR"_cc},
    {PosScheme::Roster, "DRPS"_cc, "PDRP"_cc, "PPOS"_cc, "PPGR"_cc},
    {PosScheme::Group, "POSG"_cc, "PPGR"_cc, "PPOS"_cc, "PDRP"_cc},
}};

/// Which scheme each link of a scheme's rows leads to.
constexpr std::array<std::array<PosScheme, 2>, 3> kLinkTargets{{
    {PosScheme::Roster, PosScheme::Group},
    {PosScheme::Player, PosScheme::Group},
    {PosScheme::Player, PosScheme::Roster},
}};

struct KeyStatOf {
    RosterPosition position;
    KeyStat stat;
};

// The fallback for kinds that are neither receivers nor listed in kKeyStats, so linemen and
// defenders share it.
constexpr KeyStat kLineStat{"PSNG"_cc, "sgmp"_cc};
constexpr std::array<KeyStatOf, 5> kKeyStats{{
    {RosterPosition::QB, {"PSOF"_cc, "saat"_cc}},
    {RosterPosition::HB, {"PSOF"_cc, "suat"_cc}},
    {RosterPosition::FB, {"PSOF"_cc, "suat"_cc}},
    {RosterPosition::K, {"PSKI"_cc, "skea"_cc}},
    {RosterPosition::P, {"PSKI"_cc, "spat"_cc}},
}};

struct PositionsState {
    std::array<PosRow, kPlayerPositionCount> players;
    std::array<PosRow, kRosterPositionCount> rosters;
    std::array<PosRow, kPositionGroupCount> groups;

    PositionsState()
    {
        // Until the first load, the group links of the two lower schemes read as the group scheme's none.
        for (PosRow& row : players)
            row.secondLink = kNoGroupLink;
        for (PosRow& row : rosters)
            row.secondLink = kNoGroupLink;
    }
};

// Built on the first call and kept until the program ends. Lookups read these same rows, so a load
// or reset shows in the next answer.
PositionsState& State()
{
    static PositionsState state;
    return state;
}

// The span points into the shared state, so writing through it changes what later lookups return.
// An unknown scheme gives an empty span, which RowOf turns into a null row and the list functions
// into an empty list.
std::span<PosRow> Rows(PosScheme scheme)
{
    switch (scheme) {
    case PosScheme::Player:
        return State().players;
    case PosScheme::Roster:
        return State().rosters;
    case PosScheme::Group:
        return State().groups;
    }
    return {};
}

/// The row of the position, or none for a scheme that does not exist or an index outside it.
const PosRow* RowOf(PosRef position)
{
    const std::span<PosRow> rows = Rows(position.scheme);
    if (position.index < 0 || static_cast<size_t>(position.index) >= rows.size())
        return nullptr;
    return &rows[static_cast<size_t>(position.index)];
}

int32_t AllCode(PosScheme scheme)
{
    return scheme == PosScheme::Group ? kAllGroups : kAllPositions;
}

DbResult SchemeTableLoad(const SchemeTable& source)
{
    const std::span<PosRow> rows = Rows(source.scheme);
    DbScan scan("select * from ?"_q, source.table);
    while (scan.Next()) {
        const int32_t key = scan.Int(source.key);
        // A key outside the scheme is skipped, as it would index past the array. Positions that
        // the table does not mention keep the values they already had, because nothing is cleared
        // before loading.
        if (key < 0 || static_cast<size_t>(key) >= rows.size())
            continue;
        PosRow& row = rows[static_cast<size_t>(key)];
        row.firstLink = scan.Int(source.firstLink);
        row.secondLink = scan.Int(source.secondLink);
        row.unit = static_cast<TeamUnit>(scan.Int("PORI"_cc));
        row.importance = scan.Int("PPIM"_cc);
        row.rosterNeed = scan.Int("PPIR"_cc);
        row.activeNeed = scan.Int("PPIA"_cc);
        row.distribution = scan.Int("PPDF"_cc);
        row.starters = scan.Int("PPSG"_cc);
        row.playersUsed = scan.Int("PPPS"_cc);
    }
    // Rows read before an error stay overwritten; only the result tells the caller that the load
    // was incomplete.
    return scan.Result();
}

template <class Field>
std::vector<int32_t> FieldList(PosScheme scheme, Field field)
{
    std::vector<int32_t> values;
    for (const PosRow& row : Rows(scheme))
        values.push_back(field(row));
    return values;
}

/// The need of one position or, for the scheme's all-positions code, of all of them together.
template <class Field>
int32_t NeedOf(PosRef position, Field field)
{
    // Must come before RowOf, for which the all-positions code is out of range. Roster index 31
    // adds up all 17 rows, while roster index 20 has no row and gives 0.
    if (position.index == AllCode(position.scheme)) {
        int32_t sum = 0;
        for (const PosRow& row : Rows(position.scheme))
            sum += field(row);
        return sum;
    }
    const PosRow* row = RowOf(position);
    return row ? field(*row) : 0;
}

// The added 32768 is one half in this format, so halves round up: 75 at 110 percent is 82.5 and
// gives 83. For non-negative inputs the product is exact while value times importance stays below
// 65536.
uint32_t ImportanceScaled(int32_t value, int32_t importance)
{
    // In 16.16 fixed point, with the 32-bit product wrapping as it is stored.
    const uint32_t product = static_cast<uint32_t>(value) * 65536u * static_cast<uint32_t>(importance);
    return (product / kPercent + 32768u) >> 16;
}

}  // namespace

DbResult PosSchemesLoad()
{
    // The first failure ends the load, leaving the schemes before it loaded and those after it as
    // they were.
    for (const SchemeTable& source : kSchemeTables)
        DB_TRY(SchemeTableLoad(source));
    return DbResult::Ok;
}

void PosSchemesReset()
{
    // The group links become 31 here, not the 15 they hold before the first load. PosConvert
    // returns that number as it is, while PositionGroupOf gives None for both.
    for (const PosScheme scheme : {PosScheme::Player, PosScheme::Roster, PosScheme::Group})
        std::ranges::fill(Rows(scheme), PosRow{});
}

int32_t PosSchemeSize(PosScheme scheme)
{
    return static_cast<int32_t>(Rows(scheme).size());
}

std::string_view PosAbbrev(PosRef position)
{
    // The bound is the length of the name list, not of the loaded rows, which is how depth chart
    // roles get a name.
    const auto pick = [&](auto& list) -> std::string_view {
        return position.index >= 0 && static_cast<size_t>(position.index) < list.size()
                   ? list[static_cast<size_t>(position.index)]
                   : std::string_view{};
    };
    switch (position.scheme) {
    case PosScheme::Player:
        return pick(kPlayerAbbrevs);
    case PosScheme::Roster:
        return pick(kRosterAbbrevs);
    case PosScheme::Group:
        return pick(kGroupAbbrevs);
    }
    return {};
}

int32_t PosConvert(PosRef position, PosScheme to)
{
    const auto from = static_cast<size_t>(position.scheme);
    // Also guards the indexing of kLinkTargets, whose rows must therefore follow the numeric order
    // of PosScheme.
    if (from >= kLinkTargets.size() || static_cast<size_t>(to) >= kLinkTargets.size())
        return -1;
    // The index comes back unchecked, so a depth chart role, or even an index out of range, passes
    // through a conversion to its own scheme.
    if (position.scheme == to)
        return position.index;
    const PosRow* row = RowOf(position);
    if (!row)
        return kNoLink;
    // The schemes differ by now, so a target that is not the first link must be the second. The
    // link is returned as the table gave it; the typed converters below do the range check.
    return kLinkTargets[from][0] == to ? row->firstLink : row->secondLink;
}

Position PlayerPositionOf(PosRef position)
{
    const int32_t index = PosConvert(position, PosScheme::Player);
    // The limit is the number of depth slots, not of player positions, so that a role such as KR
    // survives as itself.
    return index >= 0 && static_cast<size_t>(index) < kDepthSlotCount ? static_cast<Position>(index) : Position::None;
}

RosterPosition RosterPositionOf(PosRef position)
{
    // A depth chart role has no player row, so the conversion yields 31 and the result is None.
    const int32_t index = PosConvert(position, PosScheme::Roster);
    return index >= 0 && static_cast<size_t>(index) < kRosterPositionCount ? static_cast<RosterPosition>(index)
                                                                           : RosterPosition::None;
}

PositionGroup PositionGroupOf(PosRef position)
{
    const int32_t index = PosConvert(position, PosScheme::Group);
    return index >= 0 && static_cast<size_t>(index) < kPositionGroupCount ? static_cast<PositionGroup>(index)
                                                                          : PositionGroup::None;
}

TeamUnit PosUnit(PosRef position)
{
    const PosRow* row = RowOf(position);
    return row ? row->unit : TeamUnit::Unknown;
}

int32_t PosImportance(PosRef position)
{
    const PosRow* row = RowOf(position);
    // A missing row gives 0 and not the neutral 100, so anything multiplied by it vanishes.
    return row ? row->importance : 0;
}

int32_t PosRosterNeed(PosRef position)
{
    return NeedOf(position, [](const PosRow& row) { return row.rosterNeed; });
}

int32_t PosActiveNeed(PosRef position)
{
    return NeedOf(position, [](const PosRow& row) { return row.activeNeed; });
}

int32_t PosDistribution(PosRef position)
{
    const PosRow* row = RowOf(position);
    return row ? row->distribution : 0;
}

int32_t PosPairedValue(PosRef position, PosPairedField field)
{
    const PosRow* row = RowOf(position);
    if (!row)
        return 0;
    return field == PosPairedField::PlayersUsed ? row->playersUsed : row->starters;
}

KeyStat PosKeyStat(PosRef position)
{
    // Also keeps the index within the kKinds arrays below, which are read without a further check.
    // It depends on the index alone, not on whether the tables are loaded.
    if (!RowOf(position))
        return {};
    // The statistic belongs to the kind of player, which is the same in every numbering; the roster position tells it
    // from the constant links, so that it reads alike before the tables are loaded.
    RosterPosition kind = RosterPosition::None;
    switch (position.scheme) {
    case PosScheme::Player: {
        constexpr std::array<RosterPosition, kPlayerPositionCount> kKinds{
            RosterPosition::QB,  RosterPosition::HB, RosterPosition::FB, RosterPosition::WR,  RosterPosition::TE,
            RosterPosition::T,   RosterPosition::G,  RosterPosition::C,  RosterPosition::G,   RosterPosition::T,
            RosterPosition::DE,  RosterPosition::DE, RosterPosition::DT, RosterPosition::OLB, RosterPosition::MLB,
            RosterPosition::OLB, RosterPosition::CB, RosterPosition::FS, RosterPosition::SS,  RosterPosition::K,
            RosterPosition::P};
        kind = kKinds[static_cast<size_t>(position.index)];
        break;
    }
    case PosScheme::Roster:
        kind = static_cast<RosterPosition>(position.index);
        break;
    case PosScheme::Group: {
        constexpr std::array<RosterPosition, kPositionGroupCount> kKinds{
            RosterPosition::QB, RosterPosition::HB,  RosterPosition::WR, RosterPosition::TE, RosterPosition::T,
            RosterPosition::DE, RosterPosition::OLB, RosterPosition::CB, RosterPosition::K,  RosterPosition::P};
        kind = kKinds[static_cast<size_t>(position.index)];
        break;
    }
    }
    // Receivers and tight ends are handled apart from kKeyStats. An LT, by contrast, maps to T,
    // matches no entry there and ends at kLineStat.
    if (kind == RosterPosition::WR || kind == RosterPosition::TE)
        return {"PSOF"_cc, "scca"_cc};
    for (const KeyStatOf& entry : kKeyStats)
        if (entry.position == kind)
            return entry.stat;
    return kLineStat;
}

std::vector<TeamUnit> PosUnitList(PosScheme scheme)
{
    std::vector<TeamUnit> units;
    // Values follow the index order of the scheme, so an element's place in the list is its
    // position index.
    for (const PosRow& row : Rows(scheme))
        units.push_back(row.unit);
    return units;
}

std::vector<int32_t> PosImportanceList(PosScheme scheme)
{
    return FieldList(scheme, [](const PosRow& row) { return row.importance; });
}

std::vector<int32_t> PosRosterNeedList(PosScheme scheme)
{
    return FieldList(scheme, [](const PosRow& row) { return row.rosterNeed; });
}

std::vector<int32_t> PosActiveNeedList(PosScheme scheme)
{
    return FieldList(scheme, [](const PosRow& row) { return row.activeNeed; });
}

int32_t PosImportanceScale(PosRef position, int32_t value)
{
    // Without a row the result is 0, not the unweighted value.
    const PosRow* row = RowOf(position);
    return row ? static_cast<int32_t>(ImportanceScaled(value, row->importance)) : 0;
}

// The position tables must be loaded first: until then importance is 0, and every overall would be
// overwritten with 0. Each run weights the stored POVR again, so it should be applied once per
// working table.
DbResult PosImportanceScaleOveralls(FourCc table)
{
    PlayerId player = kNoPlayer;
    int32_t overall = 0;
    int32_t position = 0;
    DbScan rows("select PGID into ?, POVR into ?, PPOS into ? from ?"_q, &player, &overall, &position, table);
    while (rows.Next()) {
        // Next refills the three bound variables, so they describe the current row here. A
        // position outside the 21 player positions scales to 0, and that is what gets written.
        const int32_t scaled = PosImportanceScale(PosRef(PosScheme::Player, position), overall);
        DB_TRY(DbExec("update ? set POVR = ? where PGID = ?"_q, table, scaled, player));
    }
    return rows.Result();
}

Philosophy PosDefaultPhilosophy(Position slot)
{
    const auto index = static_cast<int32_t>(slot);
    if (index < 0 || static_cast<size_t>(index) >= kDepthSlotCount)
        return kDefaultPhilosophy;
    // Relies on LE to SS being consecutive in Position. The two returner roles count as defence,
    // while K, P, KOS, LS and 3DRB fall to 0 with the offence.
    const bool defence = (slot >= Position::LE && slot <= Position::SS) || slot == Position::KR || slot == Position::PR;
    return defence ? kDefensivePhilosophy : 0;
}

}  // namespace franchise
