/*
 * Handles players as database rows: it finds unused ids, deletes a player with the rows that
 * depend on him, sets single fields, and carries players into the match table and their developed
 * attributes back. No state is kept between calls. DB_TRY leaves a function at the first failure,
 * and nothing here takes back the steps already done, so the order of the steps matters.
 */
#include "franchise/personnel/players/player_records.h"

#include "franchise/data/position_ids.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/records/news/story_events.h"
#include "franchise/records/stats/game_stats.h"

#include <algorithm>

namespace franchise {
namespace {

// Values in this range are no lasting identities, and PlayerPrevTeamRemap leaves them as they are.
constexpr TeamId kFirstSpecialTeam = kFreeAgentTeam;
constexpr TeamId kLastSpecialTeam = kNoTeam;
constexpr int32_t kLastOffensivePosition = static_cast<int32_t>(Position::RT);
constexpr int32_t kFirstDefensivePosition = static_cast<int32_t>(Position::LE);
constexpr int32_t kLastDefensivePosition = static_cast<int32_t>(Position::SS);

/// The numbers from `low` to `high` that the sorted `used` lacks, the lowest first, at most `wanted`.
std::vector<int32_t> Gaps(const std::vector<int32_t>& used, int32_t low, int32_t high, size_t wanted)
{
    std::vector<int32_t> free;
    // With 0, 1 and 4 used, low 0 and three wanted, the loop yields 2 and 3 on reaching 4, and the
    // loop after it adds 5.
    int32_t next = low;
    for (const int32_t id : used) {
        for (; next < id && next <= high && free.size() < wanted; ++next)
            free.push_back(next);
        // The maximum keeps `next` from falling below `low` when an id lies under the range.
        next = std::max(next, id + 1);
    }
    // Takes the numbers above the last used id; when nothing is used, the whole result comes from
    // here.
    for (; next <= high && free.size() < wanted; ++next)
        free.push_back(next);
    return free;
}

DbResult UsedIds(DbTableId table, FourCc field, int32_t low, int32_t high, std::vector<int32_t>& used)
{
    used.clear();
    DbScan rows(DbTableList(table), DbCol(field) >= low && DbCol(field) <= high);
    while (rows.Next())
        used.push_back(rows.Int(field));
    DB_TRY(rows.Result());
    // Gaps walks the ids in rising order, and the scan asks for no order.
    std::ranges::sort(used);
    return DbResult::Ok;
}

/// The 32 developing attributes, each with its value and both spreads.
std::vector<FourCc> DevelopingFields()
{
    // The order in threes, value first and then both spreads, is relied on by
    // MatchRatingsCopyBack, which steps through the list by 3.
    std::vector<FourCc> fields;
    for (const Attribute attribute : kDevelopmentOrder) {
        const AttributeInfo& info = InfoOf(attribute);
        fields.push_back(info.value);
        fields.push_back(info.lowSpread);
        fields.push_back(info.highSpread);
    }
    return fields;
}

bool CopiesBack(CopyBack mode, int32_t position, TeamId slotTeam)
{
    if (mode == CopyBack::HomeSlot)
        return slotTeam == kHomeSlotTeam;
    // In Split mode a position outside both ranges is copied back from neither slot.
    const bool offence = position >= 0 && position <= kLastOffensivePosition;
    const bool defence = position >= kFirstDefensivePosition && position <= kLastDefensivePosition;
    return (offence && slotTeam == kHomeSlotTeam) || (defence && slotTeam == kAwaySlotTeam);
}

}  // namespace

DbResult PlayerFreeIds(DbTableId table, size_t wanted, std::vector<int32_t>& ids)
{
    // Emptied first, so a failed read leaves no old ids behind. Finding fewer than `wanted` still
    // returns Ok, so the caller has to look at the size.
    ids.clear();
    std::vector<int32_t> used;
    DB_TRY(UsedIds(table, "PGID"_cc, 0, kLastPlayerId, used));
    ids = Gaps(used, 0, kLastPlayerId, wanted);
    return DbResult::Ok;
}

DbResult PlayerFreeIdentities(DbTableId table, int32_t low, int32_t high, size_t wanted, std::vector<int32_t>& ids)
{
    ids.clear();
    std::vector<int32_t> used;
    DB_TRY(UsedIds(table, "POID"_cc, low, high, used));
    ids = Gaps(used, low, high, wanted);
    return DbResult::Ok;
}

DbResult PlayerDelete(PlayerId player)
{
    DB_TRY(StatDeletePlayer(player));
    // AYPL need not exist, and a missing table must not stop the deletion.
    if (DbTableExists("AYPL"_cc))
        DB_TRY(DbExec("delete from AYPL where PGID = ?"_q, player));
    DB_TRY(DbExec("delete from INJY where PGID = ?"_q, player));
    // A story kept for the news about a player who is gone would name nobody; a failure to withdraw it is reported.
    DB_TRY(StoryCandidatesDropForPlayer(player));
    // The player's own row goes last, so a failure on the way leaves him in place.
    return DbExec("delete from PLAY where PGID = ?"_q, player);
}

DbResult PlayerSetInt(PlayerId player, FourCc field, int32_t value)
{
    return DbExec("update PLAY set ? = ? where PGID = ?"_q, field, value, player);
}

DbResult PlayerSetText(PlayerId player, FourCc field, std::string_view text)
{
    return DbExec("update PLAY set ? = ? where PGID = ?"_q, field, text, player);
}

// Reads all the teams first, then rewrites PPTI through that list. An identity that no team has
// becomes kNoTeam. The new values are team ids, which a second run would look up as identities
// again, so this must run only once on the same rows.
DbResult PlayerPrevTeamRemap()
{
    std::vector<std::pair<int32_t, TeamId>> teams;
    TeamId team = kNoTeam;
    int32_t identity = 0;
    DbScan rows("select TGID into ?, TOID into ? from TEAM"_q, &team, &identity);
    while (rows.Next())
        teams.emplace_back(identity, team);
    DB_TRY(rows.Result());
    return AllowNoRow(DbUpdateByCallback("PLAY"_cc, {}, DbValueList{"PPTI"_cc}, [&](DbValueList& row) {
        const int32_t previous = row.Int("PPTI"_cc);
        if (previous >= kFirstSpecialTeam && previous <= kLastSpecialTeam)
            return false;
        const auto found = std::ranges::find(teams, previous, &std::pair<int32_t, TeamId>::first);
        row.Set("PPTI"_cc, found != teams.end() ? found->second : kNoTeam);
        return true;
    }));
}

DbResult MatchCopyPlayers(TeamId first, TeamId second)
{
    std::vector<DbFieldDesc> columns;
    DB_TRY(DbGetFieldList("PLAY"_cc, columns));
    DbValueList fields;
    // The columns come from the table itself, so one added to PLAY is copied without a change
    // here.
    for (const DbFieldDesc& column : columns)
        fields.Add(column.code);
    DbCond which = DbCol("TGID"_cc) == first || DbCol("TGID"_cc) == second;
    // A missing team has to drop out of the condition; otherwise the players whose TGID is kNoTeam
    // would be copied along with the other team.
    if (first == kNoTeam)
        which = DbCol("TGID"_cc) == second;
    else if (second == kNoTeam)
        which = DbCol("TGID"_cc) == first;
    return DbCopySelect("PLAY"_cc, which, fields, "PLGA"_cc);
}

DbResult MatchRatingsCopyBack(CopyBack mode)
{
    struct Copy {
        PlayerId own;
        TeamId slotTeam;
        DbValueList values;
    };
    const std::vector<FourCc> developing = DevelopingFields();
    std::vector<Copy> copies;
    DbScan rows("select * from PLGA"_q);
    while (rows.Next()) {
        // The POID of a match row is used as the PGID of the player in PLAY, so it must hold that
        // id by the time of this call.
        Copy copy{rows.Int("POID"_cc), rows.Int("TGID"_cc), DbValueList(developing)};
        DB_TRY(rows.Read(copy.values));
        copies.push_back(std::move(copy));
    }
    DB_TRY(rows.Result());

    // Every failure is reported: ratings that a match changed must not be lost without a word.
    for (const Copy& copy : copies) {
        DbValueList own(developing);
        own.Add("PPOS"_cc);
        const DbResult read = DbSelectFirst("PLAY"_cc, DbCol("PGID"_cc) == copy.own, own);
        // A player who is no longer in PLAY is skipped, while any other failure ends the copying.
        if (IsNoRow(read))
            continue;
        DB_TRY(read);
        // The position comes from the player's row in PLAY, not from the match copy.
        if (!CopiesBack(mode, own.Int("PPOS"_cc), copy.slotTeam))
            continue;
        DbValueList changed;
        for (size_t i = 0; i < developing.size(); i += 3) {
            // Only the value decides. If it went from 80 to 81, the value and both spreads are
            // written; if only a spread differs, nothing is.
            if (copy.values.Int(developing[i]) == own.Int(developing[i]))
                continue;
            for (size_t j = i; j < i + 3; ++j)
                changed.Add(developing[j], copy.values.Value(developing[j]));
        }
        if (!changed.empty())
            DB_TRY(DbUpdate("PLAY"_cc, DbCol("PGID"_cc) == copy.own, changed));
    }
    return DbResult::Ok;
}

}  // namespace franchise
