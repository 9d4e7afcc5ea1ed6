/*
 * Renumbers TORD so that teams are listed by display name. The rebuild collects the league teams,
 * passes them on for numbering from the lowest number they hold now, and then reloads the league
 * structure, whose lists would otherwise keep the former order.
 */
#include "franchise/records/league/team_order.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/exchange_sort.h"

#include <algorithm>
#include <cctype>

namespace franchise {
namespace {

/// Enough of each digit's word to sort by.
constexpr std::string_view kDigitWords[] = {"Z", "O", "TW", "TH", "FO", "FI", "SI", "SE", "E", "N"};
/// Teams whose keys agree this far sort as equals.
constexpr size_t kOrderKeyLength = 36;

std::string OrderKey(std::string_view name)
{
    // Letters become upper case and digits become words, so "Team 12" gives "TEAM OTW".
    std::string key;
    // The unsigned type keeps std::isdigit and std::toupper defined for characters beyond ASCII.
    for (const unsigned char c : name) {
        if (std::isdigit(c))
            key += kDigitWords[c - '0'];
        else
            key += static_cast<char>(std::toupper(c));
    }
    key.resize(std::min(key.size(), kOrderKeyLength));
    return key;
}

}  // namespace

DbResult TeamOrderRebuild()
{
    std::vector<TeamId> teams;
    int32_t firstOrder = 0;
    DbScan rows("select * from TEAM where TGID <= ? order by TORD"_q, kLastLeagueTeam);
    while (rows.Next()) {
        if (teams.empty())
            firstOrder = rows.Int("TORD"_cc);
        teams.push_back(rows.Int("TGID"_cc));
    }
    DB_TRY(rows.Result());
    // The cursor is closed before the updates below change the column it is ordered by.
    rows.Close();
    DB_TRY(TeamOrderByName("TEAM"_cc, teams, firstOrder));
    return LeagueStructureLoad();
}

DbResult TeamOrderByName(FourCc table, std::span<const TeamId> teams, int32_t firstOrder)
{
    std::vector<std::pair<std::string, TeamId>> keys;
    for (const TeamId team : teams) {
        std::string name;
        DB_TRY(DbExec("select TDNA into ? from ? where TGID = ?"_q, &name, table, team));
        keys.emplace_back(OrderKey(name), team);
    }
    ExchangeSort(keys, [](const auto& a, const auto& b) { return a.first < b.first; });
    // Numbers are consecutive: three teams starting at 5 get 5, 6 and 7.
    for (const auto& [key, team] : keys)
        DB_TRY(DbExec("update ? set TORD = ? where TGID = ?"_q, table, firstOrder++, team));
    return DbResult::Ok;
}

}  // namespace franchise
