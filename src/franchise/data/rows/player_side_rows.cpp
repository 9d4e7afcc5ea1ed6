/*
 * Reads and writes the small tables beside the player table. Row objects hold an open cursor on a
 * table, while the free functions run single statements and keep nothing between calls. The
 * playbook functions build a row object, open it, select the playbook and only then read or write
 * the seasons, because the row answers from the values of its last selection. Fixed field lists
 * tie a place in a result array to a column, so their order is part of what callers receive.
 */
#include "franchise/data/rows/player_side_rows.h"

namespace franchise {
namespace {

constexpr FourCc kTeam = "TGID"_cc;
constexpr FourCc kSlot = "PPOS"_cc;
constexpr FourCc kDepth = "ddep"_cc;
constexpr FourCc kPlayer = "PGID"_cc;

// The values are handed to callers as plain numbers, so their order must stay 0, 1, 2.
enum SpanClass : int32_t { kImproving, kAtPeak, kDeclining };

/// The fields of a season line in their places; None stands for the zero that ends each group.
constexpr std::array<FourCc, 24> kSeasonLineFields{
    "saat"_cc, "sacm"_cc, "saya"_cc, "satd"_cc, "sain"_cc, "sasa"_cc, "salN"_cc,    FourCc::None,
    "scca"_cc, "scya"_cc, "scyc"_cc, "sctd"_cc, "scdr"_cc, "scrL"_cc, FourCc::None, "suat"_cc,
    "suya"_cc, "sutd"_cc, "sufu"_cc, "sulN"_cc, "subt"_cc, "su2y"_cc, "suyh"_cc,    FourCc::None};

// The place in this list is the index of the byte that DyabRow::Read writes.
constexpr std::array<FourCc, DyabRow::kChanges> kRatingChangeFields{
    "DY01"_cc, "DY02"_cc, "DY03"_cc, "DY04"_cc, "DY05"_cc, "DY06"_cc, "DY07"_cc, "DY08"_cc,
    "DY09"_cc, "DY10"_cc, "DY11"_cc, "DY12"_cc, "DY13"_cc, "DY14"_cc, "DY15"_cc, "DY16"_cc,
    "DY17"_cc, "DY18"_cc, "DY19"_cc, "DY20"_cc, "DY21"_cc, "DY22"_cc, "DY23"_cc, "DY24"_cc,
    "DY25"_cc, "DY26"_cc, "DY27"_cc, "DY28"_cc, "DY29"_cc, "DY30"_cc, "DY31"_cc, "DY32"_cc};

DbOrder OrderBy(FourCc field)
{
    // Without a field the order list is empty, and the cursor is opened with no sorting asked for.
    if (field == FourCc::None)
        return {};
    return {{field, DbDirection::Ascending}};
}

}  // namespace

DchtRow::DchtRow(TeamId team, PlayerTable table, FourCc orderField)
    : TableRow(table == PlayerTable::Match ? "DCGA"_cc : "DCHT"_cc, {kTeam, kSlot, kDepth}, OrderBy(orderField),
               DbCol(kTeam) == team),
      team_(team)
{}

PlayerId DchtRow::PlayerAt(Position position, int32_t depth) const
{
    return IntWhere({{kSlot, position}, {kDepth, depth}}, kPlayer, kNoPlayer);
}

DbResult DchtRow::SetPlayerAt(Position position, int32_t depth, PlayerId player)
{
    // Update and delete go to the table itself with this condition alone, so it has to name the
    // team as well; without it another team's slot could match.
    const DbCond slot = DbCol(kTeam) == team_ && DbCol(kSlot) == position && DbCol(kDepth) == depth;
    const bool filled = ValueWhere({{kSlot, position}, {kDepth, depth}}, kPlayer).has_value();
    // Emptying removes the row instead of storing kNoPlayer in it, so a slot that is filled is one
    // that has a row.
    if (player == kNoPlayer)
        return filled ? DbDelete(DbTableList(Table()), slot) : DbResult::Ok;
    if (filled)
        return DbUpdateFirst(DbTableList(Table()), slot, {{kPlayer, player}});
    // Reached only when the slot has no row, which keeps a second row for the same team, position
    // and depth from being added here.
    return DbInsertRow(Table(), {{kTeam, team_}, {kSlot, position}, {kDepth, depth}, {kPlayer, player}});
}

bool FranScoutingListed(PlayerId player)
{
    return DbExists("select * from PTBS where PGID = ?"_q, player);
}

bool FranScoutingListHolds()
{
    return DbExists("select * from PTBS"_q);
}

bool FranScoutingAdd(PlayerId player)
{
    // The lookup comes first so that a repeated add leaves a single row; false therefore means
    // either listed already or a failed insert.
    if (FranScoutingListed(player))
        return false;
    return DbExec("insert into PTBS set PGID = ?"_q, player) == DbResult::Ok;
}

bool FranWatchListed(PlayerId player)
{
    return DbExists("select * from LCWF where PGID = ?"_q, player);
}

bool FranWatchAdd(PlayerId player)
{
    if (FranWatchListed(player))
        return false;
    return DbExec("insert into LCWF set PGID = ?"_q, player) == DbResult::Ok;
}

DbResult FranScoutingRemove(PlayerId player)
{
    return DbExec("delete from PTBS where PGID = ?"_q, player);
}

int32_t FranCareerSpanClass(RosterPosition position, int32_t season)
{
    uint32_t improving = 0;
    uint32_t peak = 0;
    // PCIY and PCPY are lengths in seasons: how long the improving span lasts, and how long the
    // peak lasts after it.
    if (DbExec("select PCIY into ?, PCPY into ? from PLCP where PDRP = ?"_q, &improving, &peak, position) !=
        DbResult::Ok)
        return kNoSpan;
    // Compared without sign, so a negative season becomes a very large one and falls in the
    // declining span.
    const auto value = static_cast<uint32_t>(season);
    if (value <= improving)
        return kImproving;
    // With improving 3 and peak 4, seasons 0 to 3 are improving, 4 to 6 are at the peak, and 7
    // onwards are declining.
    return value < improving + peak ? kAtPeak : kDeclining;
}

DbResult FranPlaybookMastery(int32_t playbook, int32_t& seasons)
{
    // Set before anything can fail, so the caller finds 0 and not an old value beside an error.
    seasons = 0;
    PbotRow mastery;
    mastery.OpenAll();
    DB_TRY(mastery.Result());
    DB_TRY(mastery.SelectOrAdd(playbook));
    seasons = mastery.Boot();
    return DbResult::Ok;
}

DbResult FranSetPlaybookMastery(int32_t playbook, int32_t seasons)
{
    PbotRow mastery;
    mastery.OpenAll();
    DB_TRY(mastery.Result());
    // Unlike the reading function, this adds no row: a playbook without one gives NoRow and stays
    // unwritten.
    if (mastery.Select(playbook) == 0)
        return DbResult::NoRow;
    return mastery.SetBoot(seasons);
}

void PbotRow::OpenAll()
{
    if (!IsOpen())
        Open("PBOT"_cc, {"PLID"_cc});
}

int32_t PbotRow::Select(int32_t playbook)
{
    // A failed lookup clears both kept values, so Boot cannot go on answering for the playbook
    // selected before.
    if (!IsOpen() || !Find("PLID"_cc, playbook)) {
        playbook_ = kMissing;
        boot_ = kMissing;
        return 0;
    }
    playbook_ = playbook;
    boot_ = GetInt("BOOT"_cc);
    return 1;
}

DbResult PbotRow::SelectOrAdd(int32_t playbook)
{
    if (Select(playbook) == 1)
        return DbResult::Ok;
    const DbResult added = DbExec("insert into PBOT set PLID = ?, BOOT = 0"_q, playbook);
    if (added != DbResult::Ok)
        return added;
    // The cursor is opened again so that it holds the new row.
    Close();
    OpenAll();
    return Select(playbook) == 1 ? DbResult::Ok : DbResult::NoRow;
}

DbResult PbotRow::SetBoot(int32_t value)
{
    // Ok is also the answer when no row is selected, so the result alone does not show that
    // something was written.
    if (!OnRow())
        return DbResult::Ok;
    // Only the low byte survives: 300 is stored as 44. The kept value takes the same byte, and
    // only after a successful write, so it agrees with the row.
    const auto boot = static_cast<uint8_t>(value);
    const DbResult written = SetInt("BOOT"_cc, boot);
    if (written == DbResult::Ok)
        boot_ = boot;
    return written;
}

void PrctRow::OpenForPosition(int32_t position)
{
    // The table has no field of its own that tells one sentence from another; a band of a rating and phase does.
    OpenOnDemand("PRCT"_cc, DataFile::Stream, {kSlot, "PATT"_cc, "PCPH"_cc, "PRMI"_cc},
                 {{"PRMI"_cc, DbDirection::Descending}}, DbCol(kSlot) == position);
}

bool PrctRow::RangeText(int32_t position, int32_t rating, int32_t phase, int32_t number, std::string& text,
                        size_t length)
{
    // The cursor is reused while the same position is asked for; another position needs a new one,
    // since the filter is fixed at opening.
    if (position != position_) {
        if (IsOpen())
            Close();
        // Forgotten until the new cursor proves to have rows. If the open fails or finds none, the
        // next call for this position tries again.
        position_ = kNoPosition;
        OpenForPosition(position);
        if (!IsOpen() || RowCount() == 0)
            return false;
        position_ = position;
    }
    const auto value = static_cast<uint32_t>(number);
    // Bands come with the highest lower bound first and the first match wins. If 70 to 99 and 50
    // to 99 both exist, 80 gets the sentence of the former and 60 that of the latter.
    for (bool more = First(); more; more = Next()) {
        if (GetInt("PATT"_cc) != rating || GetInt("PCPH"_cc) != phase)
            continue;
        if (static_cast<uint32_t>(GetInt("PRMI"_cc)) <= value && value <= static_cast<uint32_t>(GetInt("PRMA"_cc))) {
            text = GetText("PRCT"_cc).substr(0, length);
            return true;
        }
    }
    return false;
}

void DyabRow::OpenAll()
{
    OpenOnDemand("DYAB"_cc, DataFile::Stream, {"DYAE"_cc});
}

bool DyabRow::Read(int32_t event, int8_t* out)
{
    // The caller's buffer must have room for kChanges bytes; only null is checked here.
    if (out == nullptr || !IsOpen() || !Find("DYAE"_cc, event))
        return false;
    for (size_t i = 0; i < kChanges; ++i)
        out[i] = static_cast<int8_t>(GetIntSigned(kRatingChangeFields[i]));
    return true;
}

SeasonLine FranPlayerSeasonLine(PlayerId player, int32_t season)
{
    SeasonLine line{};
    DbValueList fields;
    // The zero places have no column, so they are left out of the query.
    for (const FourCc field : kSeasonLineFields) {
        if (field != FourCc::None)
            fields.Add(field);
    }
    if (DbSelectFirst(DbTableList("PSOF"_cc), DbCol(kPlayer) == player && DbCol("SEYR"_cc) == season, fields) !=
        DbResult::Ok)
        return line;
    // The same list is walked again so that values land in their places: line[7], line[14] and
    // line[23] keep their 0, and receiving starts at line[8].
    for (size_t i = 0; i < kSeasonLineFields.size(); ++i) {
        if (kSeasonLineFields[i] != FourCc::None)
            line[i] = fields.Int(kSeasonLineFields[i]);
    }
    return line;
}

}  // namespace franchise
