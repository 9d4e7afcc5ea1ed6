/*
 * Keeps a team's three captains as one TCPT row, with a column for each place. The edits read the
 * row into a Captains array, find a place there and write back through SQL. A team without a row
 * is a normal case: adding a captain creates it, and the check for gaps counts it as incomplete.
 * Choosing the top players only fills the caller's array and leaves TCPT alone.
 */
#include "franchise/records/roster/captains.h"

#include "franchise/data/position_ids.h"

#include <algorithm>

namespace franchise {

namespace {

// In the order of the Captains array, because CaptainRemove uses a place in that array as the
// index here.
constexpr std::array kCaptainFields{"CPT1"_cc, "CPT2"_cc, "CPT3"_cc};

[[nodiscard]] bool MayCaptain(Position position)
{
    return position != Position::K && position != Position::P;
}

DbResult ReadCaptains(TeamId team, Captains& captains)
{
    captains.fill(kNoPlayer);
    return DbExec("select CPT1 into ?, CPT2 into ?, CPT3 into ? from TCPT where TGID = ?"_q, &captains[0], &captains[1],
                  &captains[2], team);
}

}  // namespace

DbResult CaptainsSelectTop(TeamId team, Captains& captains)
{
    captains.fill(kNoPlayer);
    PlayerId player = kNoPlayer;
    Position position = Position::None;
    size_t filled = 0;
    DbScan players("select PGID into ?, PPOS into ? from PLAY where TGID = ? order by PAWR desc"_q, &player, &position,
                   team);
    // The count is tested first, so no further row is fetched once three are found. Quarterback,
    // kicker, halfback, punter, fullback by awareness gives the first, third and fifth; with too
    // few eligible players the last places stay kNoPlayer.
    while (filled < captains.size() && players.Next()) {
        if (MayCaptain(position))
            captains[filled++] = player;
    }
    return players.Result();
}

DbResult CaptainRemove(PlayerId player, TeamId team)
{
    Captains captains{};
    DB_TRY(ReadCaptains(team, captains));
    const auto held = std::ranges::find(captains, player);
    if (held == captains.end())
        return DbResult::NoRow;
    const FourCc field = kCaptainFields[static_cast<size_t>(held - captains.begin())];
    // The column is named twice, once to be emptied and once to find the row that holds the
    // player.
    return DbExec("update TCPT set ? = ? where ? = ?"_q, field, kNoPlayer, field, player);
}

DbResult CaptainAdd(TeamId team, PlayerId player)
{
    Captains captains{};
    const DbResult read = ReadCaptains(team, captains);
    if (IsNoRow(read))
        return DbExec("insert into TCPT set TGID = ?, CPT1 = ?, CPT2 = ?, CPT3 = ?"_q, team, player, kNoPlayer,
                      kNoPlayer);
    DB_TRY(read);
    if (const auto empty = std::ranges::find(captains, kNoPlayer); empty != captains.end())
        *empty = player;
    // With no empty place the same three are written back.
    return DbExec("update TCPT set CPT1 = ?, CPT2 = ?, CPT3 = ? where TGID = ?"_q, captains[0], captains[1],
                  captains[2], team);
}

bool CaptainsIncomplete(TeamId team)
{
    Captains captains{};
    // A failed read counts as incomplete too, not just a missing row.
    if (ReadCaptains(team, captains) != DbResult::Ok)
        return true;
    return std::ranges::count(captains, kNoPlayer) > 0;
}

}  // namespace franchise
