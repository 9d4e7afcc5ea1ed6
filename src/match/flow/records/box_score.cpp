/*
 * Turns the game statistics of two teams into lines of plain text. For each team, BoxScoreLines
 * adds one summary line and then the player lines, grouped by kind. The numbers come from the
 * per-game statistic reads through GameValue, and the names from one scan of the player table. A
 * player appears under a kind only when one of its gate statistics is not 0, and a kind that lists
 * nobody gets no title. No state is kept between calls, so the lines show the statistics as they
 * stand at the call.
 */
#include "match/flow/records/box_score.h"

#include "core/four_cc.h"
#include "franchise/records/stats/game_stats.h"
#include "tdb/query.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;

/// A game statistic of a team or a player, by the read that holds it. One he never had has no row: it is 0.
int32_t GameValue(franchise::DbResult (*read)(int32_t, core::FourCc, int32_t&), int32_t id, core::FourCc code)
{
    int32_t value = 0;
    // Every result but Ok ends as 0, and the reset drops whatever the read left behind. A failed
    // read thus looks the same in the text as a statistic he never had.
    if (read(id, code, value) != franchise::DbResult::Ok)
        value = 0;
    return value;
}

int32_t TeamValue(int32_t team, core::FourCc code)
{
    return GameValue(franchise::StatGetTeamGameValue, team, code);
}

int32_t PlayerValue(int32_t player, core::FourCc code)
{
    return GameValue(franchise::StatGetGameValue, player, code);
}

/// One kind of player line: the statistics that put a player in it (either will; None is none), and its
/// columns.
struct LineKind {
    const char* title;
    std::array<core::FourCc, 2> gates;
    // Paired with names by position: the title prints names and the player line prints columns, so
    // a change of order in one needs the same in the other.
    std::array<core::FourCc, 5> columns;
    std::array<const char*, 5> names;
};

// The order here is the order of the groups in the output. Kicking needs both gates: a kicker with
// no field goal tried but 2 of 2 extra points is still listed, as "0 0 0 2 2". The fumble count
// "gufu" is one value shared by rushing and both return kinds, so a player in several of them
// shows the same number in each.
constexpr std::array<LineKind, 8> kLineKinds = {{
    {"passing",
     {"gaat"_cc, core::FourCc::None},
     {"gacm"_cc, "gaat"_cc, "gaya"_cc, "gatd"_cc, "gain"_cc},
     {"cmp", "att", "yds", "td", "int"}},
    {"rushing",
     {"guat"_cc, core::FourCc::None},
     {"guat"_cc, "guya"_cc, "gutd"_cc, "gulN"_cc, "gufu"_cc},
     {"car", "yds", "td", "long", "fum"}},
    {"receiving",
     {"gcca"_cc, core::FourCc::None},
     {"gcca"_cc, "gcya"_cc, "gctd"_cc, "gcrL"_cc, "gcdr"_cc},
     {"rec", "yds", "td", "long", "drops"}},
    {"kicking",
     {"gkfa"_cc, "gkea"_cc},
     {"gkfm"_cc, "gkfa"_cc, "gkfL"_cc, "gkem"_cc, "gkea"_cc},
     {"fg", "fga", "long", "xp", "xpa"}},
    {"punting",
     {"gpat"_cc, core::FourCc::None},
     {"gpat"_cc, "gpya"_cc, "gpny"_cc, "gplN"_cc, "gptb"_cc},
     {"punts", "yds", "net", "long", "tb"}},
    {"kick returns",
     {"grka"_cc, core::FourCc::None},
     {"grka"_cc, "grky"_cc, "grkt"_cc, "grkL"_cc, "gufu"_cc},
     {"ret", "yds", "td", "long", "fum"}},
    {"punt returns",
     {"grpa"_cc, core::FourCc::None},
     {"grpa"_cc, "grpy"_cc, "grpt"_cc, "grpL"_cc, "gufu"_cc},
     {"ret", "yds", "td", "long", "fum"}},
    {"defense",
     {"gdta"_cc, core::FourCc::None},
     {"gdta"_cc, "glsk"_cc, "gsin"_cc, "glff"_cc, "gdpd"_cc},
     {"tkl", "sacks", "int", "ff", "pd"}},
}};

constexpr int32_t kSecondsPerMinute = 60;

std::string TeamLine(int32_t team)
{
    // Held in seconds and split below: 1805 prints as 30:05, the %02d keeping the zero.
    const int32_t possession = TeamValue(team, "tspt"_cc);
    std::array<char, 320> text{};
    // The arguments must follow the format's order, as each is an int and a swap would go
    // unnoticed by the types. Text beyond the buffer is cut off, still with its terminator.
    std::snprintf(text.data(), text.size(),
                  "team %d: first downs %d, rushing %d-%d, passing %d/%d %d yds, sacked %d, intercepted %d, fumbles "
                  "lost %d, punts %d, field goals %d/%d, penalties %d-%d, plays %d, possession %d:%02d",
                  team, TeamValue(team, "ts1d"_cc), TeamValue(team, "tsra"_cc), TeamValue(team, "tsor"_cc),
                  TeamValue(team, "tspc"_cc), TeamValue(team, "tspa"_cc), TeamValue(team, "tsop"_cc),
                  TeamValue(team, "tssa"_cc), TeamValue(team, "tspi"_cc), TeamValue(team, "tsfl"_cc),
                  TeamValue(team, "tspu"_cc), TeamValue(team, "tsfm"_cc), TeamValue(team, "tsfa"_cc),
                  TeamValue(team, "tspe"_cc), TeamValue(team, "tsPy"_cc), TeamPlaysFromScrimmage(team),
                  possession / kSecondsPerMinute, possession % kSecondsPerMinute);
    return text.data();
}

void PlayerLines(int32_t team, std::vector<std::string>& lines)
{
    struct Player {
        int32_t id;
        std::string name;
    };
    // Collected before the kinds are walked, so the table is scanned once rather than once for
    // each kind.
    std::vector<Player> players;
    int32_t id = 0;
    std::string first;
    std::string last;
    tdb::DbScan rows("select PGID into ?, PFNA into ?, PLNA into ? from PLGA where TGID = ?"_q, &id, &first, &last,
                     team);
    // Each step refills the three bound variables, so the row is copied out before the next one.
    while (rows.Next())
        players.push_back({id, first + " " + last});
    for (const LineKind& kind : kLineKinds) {
        bool titled = false;
        for (const Player& player : players) {
            const bool listed = std::ranges::any_of(kind.gates, [&](core::FourCc gate) {
                // An unused gate is skipped before any read, since None is no statistic.
                return gate != core::FourCc::None && PlayerValue(player.id, gate) != 0;
            });
            if (!listed)
                continue;
            // The title waits for the first listed player.
            if (!titled) {
                std::string title = std::string("  ") + kind.title + ":";
                for (const char* name : kind.names)
                    title += std::string(" ") + name;
                lines.push_back(title);
                titled = true;
            }
            std::string line = "    " + player.name;
            for (const core::FourCc column : kind.columns)
                line += " " + std::to_string(PlayerValue(player.id, column));
            lines.push_back(line);
        }
    }
}

}  // namespace

int32_t TeamPlaysFromScrimmage(int32_t team)
{
    // Rushes, pass attempts and times sacked are added: 25, 30 and 3 make 58 plays.
    return TeamValue(team, "tsra"_cc) + TeamValue(team, "tspa"_cc) + TeamValue(team, "tssa"_cc);
}

std::vector<std::string> BoxScoreLines(int32_t homeTeam, int32_t awayTeam)
{
    std::vector<std::string> lines;
    for (const int32_t team : {homeTeam, awayTeam}) {
        lines.push_back(TeamLine(team));
        PlayerLines(team, lines);
    }
    return lines;
}

}  // namespace match
