/*
 * Lists draft picks with their holder and the player taken, for all teams or for one. Initialize
 * collects the team ids that the toggles step through, and each change of filter_ runs Build
 * again. Build reads the picks and asks PlayerOf for each one's player, which depends on the stage
 * of the draft that Now reports. It must set teamCount_ before that, since PlayerOf and CellText
 * use it to split a pick number into round and place. Player names are not stored: CellText
 * queries them whenever a cell is asked for.
 */
#include "ui/widgets/sheets/draft_page.h"

#include <algorithm>
#include <cstdio>

#include "franchise/data/rows/team_rows.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/draft/draft_state.h"
#include "tdb/query.h"

namespace ui {

namespace {

using franchise::Milestone;
using namespace tdb::literals;

// Shares filter_ with real team ids, so it stands for "no filter" wherever filter_ is tested.
constexpr int32_t kAllTeams = 0;
constexpr int32_t kNoTeam = 1023;
constexpr int32_t kNoPlayer = 0x7fff;
constexpr int32_t kLeagueTeamType = 0;
using franchise::kRelocatedTeamType;
constexpr int32_t kRookieSeasons = 0;

// Running and Finished each have their own way to find a pick's player. Cleared empties the page,
// while Other still lists the picks but without players.
enum class DraftTime : uint8_t { Running, Finished, Cleared, Other };

DraftTime Now()
{
    // The order of the tests decides: a draft day in progress wins over both date ranges, and
    // Finished is tried before Cleared, which begins at the milestone where Finished ends.
    if (franchise::CurrentTaskType() == franchise::TaskType::DraftDay)
        return DraftTime::Running;
    if (franchise::CalNowInEventRange(Milestone::DraftEnd, Milestone::TrainingCampStart))
        return DraftTime::Finished;
    if (franchise::CalNowInEventRange(Milestone::TrainingCampStart, Milestone::YearEnd))
        return DraftTime::Cleared;
    return DraftTime::Other;
}

}  // namespace

void DraftPage::Initialize()
{
    filter_ = kAllTeams;
    teams_.clear();
    int32_t team = 0;
    // A team that has moved to another city holds its picks still.
    tdb::DbScan teams("select TGID into ? from TEAM where TTYP = ? or TTYP = ? order by TGID"_q, &team, kLeagueTeamType,
                      kRelocatedTeamType);
    while (teams.Next())
        teams_.push_back(team);
    Build();
}

void DraftPage::Shutdown()
{
    teams_.clear();
    picks_.clear();
    rowCount_ = 0;
}

// A prospect nobody has taken carries his projected pick in DRPL and his projected round and place in PLAY, in the
// same numbers as the picks made. Only a drafted player answers for a pick, or the page would name a prospect who
// was merely expected there.
int32_t DraftPage::PlayerOf(int32_t pick) const
{
    int32_t player = kNoPlayer;
    switch (Now()) {
    case DraftTime::Running: {
        int32_t current = franchise::kNoPick;
        // Only picks below the current number are answered: with 10 current, picks 0 to 9 may show
        // a player and 10 may not. If the current number can't be read, no player is shown.
        if (tdb::DbExec("select DPNM into ? from DRIN"_q, &current) != tdb::DbResult::Ok || pick >= current)
            return kNoPlayer;
        if (tdb::DbExec("select PGID into ? from DRPL where DPNM = ? and DRTM != ?"_q, &player, pick, kNoTeam) !=
            tdb::DbResult::Ok)
            return kNoPlayer;
        return player;
    }
    case DraftTime::Finished: {
        // Pick numbers count from 0 while round and place count from 1. With 32 teams, pick 33 is
        // looked for as place 33 % 32 + 1 = 2 of round 33 / 32 + 1 = 2.
        tdb::DbScan rookies("select PGID into ? from PLAY where PDPI = ? and PDRO = ? and PYRP = ?"_q, &player,
                            pick % teamCount_ + 1, pick / teamCount_ + 1, kRookieSeasons);
        // The scan refills player at each step, and the first rookie whom DRPL confirms as drafted
        // with this very pick is returned.
        while (rookies.Next())
            if (tdb::DbExists("select * from DRPL where PGID = ? and DPNM = ? and DRTM != ?"_q, player, pick, kNoTeam))
                return player;
        return kNoPlayer;
    }
    default:
        return kNoPlayer;
    }
}

void DraftPage::Build()
{
    picks_.clear();
    teamCount_ = franchise::DraftTeamCount();
    int32_t rounds = franchise::kDraftRounds;
    // The default is put back on failure, whatever the call may have left in rounds.
    if (franchise::DraftRoundCount(rounds) != tdb::DbResult::Ok)
        rounds = franchise::kDraftRounds;
    // Zero rows means that even the heading row is gone.
    if (Now() == DraftTime::Cleared) {
        rowCount_ = 0;
        return;
    }
    // One buffer serves all rows: the scans below write into its fields, so pick.number is already
    // the new row's when PlayerOf is called. The pick is then copied into picks_, up to
    // kMostPicks.
    Pick pick;
    auto take = [&](tdb::DbScan& rows) {
        while (rows.Next() && picks_.size() < kMostPicks) {
            pick.player = PlayerOf(pick.number);
            picks_.push_back(pick);
        }
    };
    if (filter_ == kAllTeams) {
        tdb::DbScan rows("select DPNM into ?, DPID into ?, DPOD into ? from DRPK order by DPNM"_q, &pick.number,
                         &pick.team, &pick.originalTeam);
        take(rows);
        // The full grid plus its heading: 7 rounds of 32 teams ask for 225 rows. If only 220 picks
        // were read, the limit at the end brings that down to 221.
        rowCount_ = rounds * teamCount_ + 1;
    } else {
        // Filters by the team that holds the pick now, so a traded pick is listed under its new
        // owner.
        tdb::DbScan rows("select DPNM into ?, DPID into ?, DPOD into ? from DRPK where DPID = ? order by DPNM"_q,
                         &pick.number, &pick.team, &pick.originalTeam, filter_);
        take(rows);
        rowCount_ = static_cast<int32_t>(picks_.size()) + 1;
    }
    // The grid never reaches past the picks that exist: a short table leaves no rows of made-up picks.
    rowCount_ = std::min(rowCount_, static_cast<int32_t>(picks_.size()) + 1);
}

std::string DraftPage::ToggleTitle(int32_t)
{
    return franchise::LookupUiText("QIS5", kSheetTextLimit);
}

std::string DraftPage::ToggleValue(int32_t)
{
    if (filter_ == kAllTeams)
        return franchise::LookupUiText("RO05", kSheetTextLimit);
    return franchise::TeamRow().DisplayName(filter_);
}

void DraftPage::ToggleRight(int32_t)
{
    // Without teams there is nothing to step to, and front() on an empty vector would be
    // undefined.
    if (teams_.empty())
        return;
    // The cycle runs from all teams through the ids in order and back to all. With teams 1, 2 and
    // 3, the filter goes 0, 1, 2, 3, 0. A filter no longer in the list restarts at the first team.
    const auto at = std::find(teams_.begin(), teams_.end(), filter_);
    if (filter_ == kAllTeams || at == teams_.end())
        filter_ = teams_.front();
    else if (at + 1 == teams_.end())
        filter_ = kAllTeams;
    else
        filter_ = *(at + 1);
    Build();
}

void DraftPage::ToggleLeft(int32_t)
{
    if (teams_.empty())
        return;
    // The same cycle backwards: all teams leads to the last one, and the first leads back to all.
    const auto at = std::find(teams_.begin(), teams_.end(), filter_);
    if (filter_ == kAllTeams || at == teams_.end())
        filter_ = teams_.back();
    else if (at == teams_.begin())
        filter_ = kAllTeams;
    else
        filter_ = *(at - 1);
    Build();
}

std::string DraftPage::CellText(int32_t row, int32_t column)
{
    static constexpr const char* kHeadings[kColumns] = {"DO02", "QIS5", "NC13"};
    if (column < 0 || column >= kColumns)
        return "-";
    if (row == 0)
        return franchise::LookupUiText(kHeadings[column], kSheetTextLimit);
    if (row < 1 || row > static_cast<int32_t>(picks_.size()))
        return "-";
    const Pick& pick = picks_[static_cast<size_t>(row - 1)];
    char text[kSheetTextLimit + 1];
    switch (column) {
    case 0:
        // Both numbers are shown counting from 1: pick 33 with 32 teams reads "RD 2  PK 2".
        std::snprintf(text, sizeof text, "RD %d  PK %d", pick.number / teamCount_ + 1, pick.number % teamCount_ + 1);
        return text;
    case 1:
        // The original team is added in brackets only when the pick changed hands and that team is
        // known.
        if (pick.originalTeam != pick.team && pick.originalTeam != kNoTeam)
            return franchise::CopyTeamAbbrev(pick.team) + " (" + franchise::CopyTeamAbbrev(pick.originalTeam) + ")";
        return franchise::CopyTeamAbbrev(pick.team);
    default: {
        // A pick without a player and a player whose row can't be read show the same text.
        if (pick.player == kNoPlayer)
            return franchise::LookupUiText("BS52", kSheetTextLimit);
        int32_t position = 0;
        std::string first;
        std::string last;
        if (tdb::DbExec("select PPOS into ?, PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &position, &first,
                        &last, pick.player) != tdb::DbResult::Ok)
            return franchise::LookupUiText("BS52", kSheetTextLimit);
        const std::string_view abbrev = franchise::PosAbbrev({franchise::PosScheme::Player, position});
        // The abbreviation is a string_view, which need not end in a null, so its length is passed
        // along. An empty first name prints a space, because its first[0] would be a null
        // character and would cut the text off there.
        std::snprintf(text, sizeof text, "%.*s, %c. %s", static_cast<int>(abbrev.size()), abbrev.data(),
                      first.empty() ? ' ' : first[0], last.c_str());
        return text;
    }
    }
}

std::string DraftPage::NoDataMessage()
{
    return franchise::LookupUiText("NDOR", kSheetMessageLimit);
}

}  // namespace ui
