/*
 * Turns a team's figures from the franchise database into the texts and numbers that the breakdown
 * and philosophy widgets show. A script call is matched to its handler by BreakdownNative; the
 * lineup, logo and screen handlers then find their controller by the widget path in parameter 0
 * and use the opponent it stored when it was built. The offensive screen opens a Source first,
 * since it decides which tables and keys the Fill functions read; these fill one BreakdownRecord,
 * which is then formatted section by section. The lineup is read straight from the depth chart,
 * and the philosophy diagram from the user's own skivor row without a controller.
 */
#include "ui/widgets/computer/breakdown_screens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/position_ids.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/rows/team_rows.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/text_format.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/league/schedule_support.h"
#include "franchise/records/roster/depth_chart.h"
#include "franchise/records/stats/scoring.h"
#include "franchise/season/hooks.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "tdb/query.h"
#include "ui/editor/skivor_options.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using core::FourCc;
using franchise::PlayerId;
using franchise::Position;
using franchise::TeamId;
using namespace core::literals;
using namespace tdb::literals;

constexpr size_t kPathLimit = 256;
constexpr size_t kLastNameLimit = 15;
constexpr size_t kLineLimit = 99;  ///< a line of 100 bytes
// As long as "Defense" itself, so a longer text that starts with that word still picks the
// defence, while a shorter or empty one does not.
constexpr size_t kSideCompared = 7;
constexpr std::string_view kDefenseSide = "Defense";
constexpr int32_t kNoPosition = 31;
// The float epsilon; Quotient turns results nearer to zero than this into a plain 0.
constexpr float kSmallest = 1.1920929e-7F;
constexpr int32_t kPercent = 100;

// Indexed by the numeric value of Position, so the order has to follow that enum; a name out of
// place would label another position's player.
constexpr std::array<std::string_view, 21> kPositionNames{"QB",     "HB",   "FB", "WR", "TE", "LT", "LG",
                                                          "Center", "RG",   "RT", "LE", "RE", "DT", "LOLB",
                                                          "MLB",    "ROLB", "CB", "FS", "SS", "K",  "P"};
// The order here is the order of the lines the widget gets. A position listed twice stands for its
// first and then its second starter, so the two DT entries become DT1 and DT2.
constexpr std::array<Position, kLineupSize> kDefenseLineup{Position::MLB, Position::LOLB, Position::ROLB, Position::RE,
                                                           Position::DT,  Position::DT,   Position::LE,   Position::CB,
                                                           Position::CB,  Position::FS,   Position::SS};
constexpr std::array<Position, kLineupSize> kOffenseLineup{Position::WR, Position::LT, Position::LG, Position::C,
                                                           Position::RG, Position::RT, Position::TE, Position::WR,
                                                           Position::QB, Position::FB, Position::HB};

/// Positions that field two starters; their labels are numbered.
bool TwoStarters(Position position)
{
    return position == Position::WR || position == Position::DT || position == Position::CB;
}

// Builds one line of at most 99 characters; snprintf cuts what is longer and still ends the text.
// The arguments go through C varargs, so a std::string must be passed as c_str().
template <typename... Args>
std::string Format(const char* format, Args... args)
{
    std::array<char, kLineLimit + 1> text{};
    std::snprintf(text.data(), text.size(), format, args...);
    return text.data();
}

// The offence's figures.

/// A player's passing, rushing and receiving over the span.
struct PlayerFigures {
    int32_t attempts = 0, completions = 0, yards = 0, touchdowns = 0, interceptions = 0, sacked = 0;
    int32_t rushes = 0, rushYards = 0, rushTouchdowns = 0;
    int32_t catches = 0, catchYards = 0, catchTouchdowns = 0;
};
constexpr size_t kPlayerFigureCount = 12;
// Column i here, column i of kSeasonFields and member i of PlayerFigures must be the same figure,
// because FiguresOf copies them by position. Adding a figure means changing all three, the count
// and the list of values FiguresOf returns.
constexpr std::array<FourCc, kPlayerFigureCount> kWeekFields{"gaat"_cc, "gacm"_cc, "gaya"_cc, "gatd"_cc,
                                                             "gain"_cc, "gasa"_cc, "guat"_cc, "guya"_cc,
                                                             "gutd"_cc, "gcca"_cc, "gcya"_cc, "gctd"_cc};
constexpr std::array<FourCc, kPlayerFigureCount> kSeasonFields{"saat"_cc, "sacm"_cc, "saya"_cc, "satd"_cc,
                                                               "sain"_cc, "sasa"_cc, "suat"_cc, "suya"_cc,
                                                               "sutd"_cc, "scca"_cc, "scya"_cc, "sctd"_cc};

/// The team's figures that the screen shows, by their columns of BTES and TSSE.
struct TeamFigures {
    int32_t passingYards = 0, rushingYards = 0, thirdConverted = 0, thirdDowns = 0, netYards = 0, rushes = 0;
    int32_t redZoneTrips = 0, redZoneGoals = 0, redZoneTouchdowns = 0, firstDowns = 0, penaltyYards = 0, sacks = 0;
    int32_t rushTouchdowns = 0, passTouchdowns = 0;
};
// In the order of the members of TeamFigures, which TeamFiguresOf fills by position. One list
// serves both tables, so a column added here must exist in BTES and in TSSE.
constexpr std::array<FourCc, 14> kTeamFields{"tsop"_cc, "tsor"_cc, "ts3c"_cc, "ts3d"_cc, "tsTy"_cc,
                                             "tsra"_cc, "tsoz"_cc, "tsof"_cc, "tsot"_cc, "ts1d"_cc,
                                             "tsPy"_cc, "tssk"_cc, "tsrt"_cc, "tsPt"_cc};

/// Where the figures come from: the box score of the team's last game, or the season tables.
struct Source {
    BreakdownSpan span = BreakdownSpan::Season;
    TeamId team = franchise::kNoTeam;
    int32_t season = 0;
    int32_t week = 0, weekType = 0, game = 0;  ///< the box score's game
    int32_t games = 1;                         ///< what season totals are divided by
};

// Reads the given columns of the first row that matches, in the order of the fields. Any result
// other than Ok gives nothing, which lets the callers fall back to zeros instead of using
// half-read values.
template <size_t N>
std::optional<std::array<int32_t, N>> ReadFields(FourCc table, const tdb::DbCond& where,
                                                 const std::array<FourCc, N>& fields)
{
    tdb::DbValueList values;
    values.Add(fields);
    if (tdb::DbSelectFirst(tdb::DbTableList(table), where, values) != tdb::DbResult::Ok)
        return std::nullopt;
    std::array<int32_t, N> read{};
    for (size_t i = 0; i < N; ++i)
        read[i] = values[i].Int();
    return read;
}

// A week's figures come from BOFF, keyed by player, team and the exact game that OpenSource found;
// season figures come from PSOF, keyed by player and year without the team.
PlayerFigures FiguresOf(const Source& source, PlayerId player)
{
    const bool week = source.span == BreakdownSpan::PreviousWeek;
    const std::optional<std::array<int32_t, kPlayerFigureCount>> read =
        week ? ReadFields("BOFF"_cc,
                          tdb::DbCol("PGID"_cc) == player && tdb::DbCol("TGID"_cc) == source.team &&
                              tdb::DbCol("SEWN"_cc) == source.week && tdb::DbCol("SEWT"_cc) == source.weekType &&
                              tdb::DbCol("SGNM"_cc) == source.game,
                          kWeekFields)
             : ReadFields("PSOF"_cc, tdb::DbCol("PGID"_cc) == player && tdb::DbCol("SEYR"_cc) == source.season,
                          kSeasonFields);
    // A player without a row has no figures, so he counts as all zeros and can still be ranked and
    // shown.
    if (!read)
        return {};
    const std::array<int32_t, kPlayerFigureCount>& v = *read;
    // Positional, in the order of the members of PlayerFigures. For a week the sacked figure is
    // set to 0 and v[5] is not used.
    return {v[0], v[1], v[2], v[3], v[4], week ? 0 : v[5], v[6], v[7], v[8], v[9], v[10], v[11]};
}

// Settles where all later reads go; nothing is returned when the team has no row in the table for
// the span, and the screen then shows "N/A" for its values.
std::optional<Source> OpenSource(TeamId team, BreakdownSpan span)
{
    Source source{span, team, franchise::GetSeasonYearIndex()};
    if (span == BreakdownSpan::PreviousWeek) {
        // The week, week type and game number read here become the keys of the box score reads in
        // FiguresOf and TeamFiguresOf. The games count stays 1, as the figures are those of a
        // single game.
        if (tdb::DbExec("select SEWN into ?, SEWT into ?, SGNM into ? from BTES where TGID = ?"_q, &source.week,
                        &source.weekType, &source.game, team) != tdb::DbResult::Ok)
            return std::nullopt;
        return source;
    }
    if (!tdb::DbExists("select * from TSSE where TGID = ?"_q, team))
        return std::nullopt;
    const franchise::TeamRow teams;
    // Games played are wins, losses and ties together: 3-2-1 gives 6. At least 1 is kept, so a
    // team that has not played yet divides by 1 and shows its totals.
    source.games = std::max(1, teams.SeasonWins(team) + teams.SeasonLosses(team) + teams.SeasonTies(team));
    return source;
}

// Like FiguresOf for the whole team: one row of BTES for a week or TSSE for the season, and all
// zeros when it cannot be read.
TeamFigures TeamFiguresOf(const Source& source)
{
    const std::optional<std::array<int32_t, kTeamFields.size()>> read =
        source.span == BreakdownSpan::PreviousWeek
            ? ReadFields("BTES"_cc,
                         tdb::DbCol("TGID"_cc) == source.team && tdb::DbCol("SEWN"_cc) == source.week &&
                             tdb::DbCol("SGNM"_cc) == source.game,
                         kTeamFields)
            : ReadFields("TSSE"_cc, tdb::DbCol("TGID"_cc) == source.team, kTeamFields);
    if (!read)
        return {};
    const auto& v = *read;
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13]};
}

// Division for averages and rates: a zero divisor gives 0, not infinity or NaN, so a player with
// no rushes averages 0.0.
double Quotient(double top, double bottom)
{
    if (bottom == 0)
        return 0;
    const double q = top / bottom;
    return std::fabs(q) < kSmallest ? 0 : q;
}

// Cut to 15 characters here; the formatted rushing row cuts it once more, to 14.
std::string LastName(PlayerId player)
{
    std::string name = franchise::CopyPlayerLastName(player);
    if (name.size() > kLastNameLimit)
        name.resize(kLastNameLimit);
    return name;
}

// The sections of the record.

void FillRecord(TeamId team, const std::string& teamName, BreakdownSpan span, BreakdownRecord& record)
{
    // The formatter joins second and then first into one field, so the team's name comes before
    // its "'S SEASON STATS" ending.
    record.second = teamName;
    record.first = span == BreakdownSpan::PreviousWeek ? "'S PREVIOUS WEEK STATS" : "'S SEASON STATS";
    record.third = "RECORD:  ";
    constexpr int32_t kPreseasonWeeks = 0;
    constexpr int32_t kRegularWeeks = 25;
    // Picks the SEWT value that the counts below match: 0 while the task found for the team lies
    // in the preseason, 25 otherwise, including when no task is found. Preseason and later results
    // are therefore not added together.
    const std::optional<franchise::PeerTaskRow> game = franchise::Season().FindPeerTaskAt(team);
    const int32_t w =
        game && franchise::CalSlotInPeriod(game->slot, franchise::Period::Preseason) ? kPreseasonWeeks : kRegularWeeks;
    constexpr int32_t kHomeWin = 3;
    constexpr int32_t kAwayWin = 2;
    constexpr int32_t kTie = 4;
    // Wins, losses and ties, in that order. GSTA tells which side won, so each count needs two
    // queries, one with the team at home (GHTG) and one with it away (GATG). A game with GSTA 2 is
    // a win for its away team here and a loss for its home team in the next count.
    record.opening[0] =
        tdb::DbCount("select * from SCHD where SEWT = ? and GSTA = ? and GHTG = ?"_q, w, kHomeWin, team) +
        tdb::DbCount("select * from SCHD where SEWT = ? and GSTA = ? and GATG = ?"_q, w, kAwayWin, team);
    record.opening[1] =
        tdb::DbCount("select * from SCHD where SEWT = ? and GSTA = ? and GHTG = ?"_q, w, kAwayWin, team) +
        tdb::DbCount("select * from SCHD where SEWT = ? and GSTA = ? and GATG = ?"_q, w, kHomeWin, team);
    record.opening[2] = tdb::DbCount("select * from SCHD where SEWT = ? and GSTA = ? and GHTG = ?"_q, w, kTie, team) +
                        tdb::DbCount("select * from SCHD where SEWT = ? and GSTA = ? and GATG = ?"_q, w, kTie, team);
}

void FillPasser(const Source& source, BreakdownRecord& record)
{
    const franchise::DchtRow depth(source.team);
    // The passer is whoever stands first at QB in the depth chart, not the one with the most
    // yards, and injuries are not looked at. With that place empty the name reads "N/A" and the
    // figures stay zero.
    const PlayerId passer = depth.PlayerAt(Position::QB, 0);
    record.passerName = "TOP PASSERS:";
    const PlayerFigures f = passer == franchise::kNoPlayer ? PlayerFigures{} : FiguresOf(source, passer);
    record.passerSubtitle = passer == franchise::kNoPlayer ? "N/A" : LastName(passer);
    // Completions are multiplied by 100 before the division, so 18 of 30 gives 60.0.
    const double percent = f.attempts == 0 ? 0 : Quotient(f.completions * kPercent, f.attempts);
    const float rating = franchise::StatPasserRating(f.attempts, f.yards, f.completions, f.touchdowns, f.interceptions);
    // The order matters beyond the screen's look: the formatter prints entries 3 and 7, PCT and
    // RATING, with one decimal and the others as whole numbers. A figure inserted before them
    // would shift that.
    record.passing = {{{"CMP", static_cast<double>(f.completions)},
                       {"ATT", static_cast<double>(f.attempts)},
                       {"YDS", static_cast<double>(f.yards)},
                       {"PCT", percent},
                       {"TD", static_cast<double>(f.touchdowns)},
                       {"INT", static_cast<double>(f.interceptions)},
                       {"SACKS", static_cast<double>(f.sacked)},
                       {"RATING", static_cast<double>(rating)}}};
}

/// The players listed in the depth slots, in the order of the slots and their depths, each once.
std::vector<PlayerId> DepthPlayers(TeamId team, std::initializer_list<Position> slots)
{
    const franchise::DchtRow depth(team);
    std::vector<PlayerId> players;
    for (const Position slot : slots) {
        for (int32_t d = 0; d < franchise::DepthMaxPerSlot(slot); ++d) {
            const PlayerId player = depth.PlayerAt(slot, d);
            // A player may be listed at more than one slot, for example HB and FB; without this
            // check he could take both places among the top rushers.
            if (player != franchise::kNoPlayer && std::ranges::find(players, player) == players.end())
                players.push_back(player);
        }
    }
    return players;
}

// A candidate for a list of top players. The rushers are ranked by yards alone and leave position
// and depth at their defaults; the receivers fill both, for breaking ties.
struct Ranked {
    PlayerId player = franchise::kNoPlayer;
    PlayerFigures figures;
    Position position = Position::QB;
    int32_t depth = 0;
};

void FillRushers(const Source& source, BreakdownRecord& record)
{
    // The best two in order, kept while walking the depth chart once. With 80 yards for the HB and
    // 20 each for the QB and FB, the QB takes second place first and the FB then replaces him.
    std::array<std::optional<Ranked>, 2> best;
    for (const PlayerId player : DepthPlayers(source.team, {Position::HB, Position::QB, Position::FB})) {
        const Ranked entry{player, FiguresOf(source, player)};
        // A later player with as many yards goes before the one listed.
        if (!best[0] || entry.figures.rushYards >= best[0]->figures.rushYards) {
            // The former leader moves down before the new one is stored; in the other order he
            // would be lost.
            best[1] = best[0];
            best[0] = entry;
        } else if (!best[1] || entry.figures.rushYards >= best[1]->figures.rushYards) {
            best[1] = entry;
        }
    }
    record.rusherName = "TOP RUSHERS:";
    record.rusherFirst = best[0] ? LastName(best[0]->player) : "N/A";
    record.rusherSecond = best[1] ? LastName(best[1]->player) : "N/A";
    // A place without a player yields 0, so the callbacks below are not run on an empty optional.
    const auto value = [&](size_t i, auto pick) { return best[i] ? pick(best[i]->figures) : 0.0; };
    // The third group must stay the average: the formatter prints group 2 with a decimal and
    // leaves it out while a mode is set. The same holds for the receiving groups.
    record.rushing = {{
        {"ATT",
         {value(0, [](const PlayerFigures& f) { return double(f.rushes); }),
          value(1, [](const PlayerFigures& f) { return double(f.rushes); })}},
        {"YDS",
         {value(0, [](const PlayerFigures& f) { return double(f.rushYards); }),
          value(1, [](const PlayerFigures& f) { return double(f.rushYards); })}},
        {"AVG",
         {value(0, [](const PlayerFigures& f) { return Quotient(f.rushYards, f.rushes); }),
          value(1, [](const PlayerFigures& f) { return Quotient(f.rushYards, f.rushes); })}},
        {"TD",
         {value(0, [](const PlayerFigures& f) { return double(f.rushTouchdowns); }),
          value(1, [](const PlayerFigures& f) { return double(f.rushTouchdowns); })}},
    }};
}

/// Whether a receiver with as many catches as a listed one goes before him.
bool CatchesFirst(const Ranked& newcomer, const Ranked& listed)
{
    // Ties go to the higher place in the depth chart within one position, and otherwise to WR,
    // then HB, then TE. A pair outside these rules answers false, which leaves the listed player
    // in front.
    if (newcomer.position == listed.position)
        return newcomer.depth < listed.depth;
    if (newcomer.position == Position::WR)
        return listed.position == Position::HB || listed.position == Position::TE;
    return newcomer.position == Position::HB && listed.position == Position::TE;
}

void FillReceivers(const Source& source, BreakdownRecord& record)
{
    constexpr size_t kListed = 3;
    std::vector<Ranked> best;
    const franchise::DchtRow depth(source.team);
    for (const Position slot : {Position::WR, Position::TE, Position::HB}) {
        for (int32_t d = 0; d < franchise::DepthMaxPerSlot(slot); ++d) {
            const PlayerId player = depth.PlayerAt(slot, d);
            // Skips empty places and players already in the list, so someone listed at both WR and
            // HB does not appear twice.
            if (player == franchise::kNoPlayer ||
                std::ranges::any_of(best, [player](const Ranked& r) { return r.player == player; }))
                continue;
            const Ranked entry{player, FiguresOf(source, player), slot, d};
            auto at = best.begin();
            // Walks past all who have more catches, or as many and win the tie. The TE is scanned
            // before the HB, so with 4 catches each the HB stops at the TE and is inserted ahead
            // of him.
            while (at != best.end() && (at->figures.catches > entry.figures.catches ||
                                        (at->figures.catches == entry.figures.catches && !CatchesFirst(entry, *at))))
                ++at;
            best.insert(at, entry);
            // Trimmed after each insertion, so the list never grows past three; the loops below
            // use its index for the three names and the values of each group.
            if (best.size() > kListed)
                best.pop_back();
        }
    }
    record.receiverName = "TOP RECEIVERS:";
    std::array<std::string*, kListed> names{&record.receiverFirst, &record.receiverSecond, &record.receiverThird};
    for (size_t i = 0; i < kListed; ++i)
        *names[i] = i < best.size() ? LastName(best[i].player) : "N/A";
    // The values start at zero, so a place without a receiver shows "N/A" as its name and 0 for
    // its figures.
    record.receiving = {{{"CTH", {}}, {"YDS", {}}, {"AVG", {}}, {"TD", {}}}};
    for (size_t i = 0; i < best.size(); ++i) {
        const PlayerFigures& f = best[i].figures;
        record.receiving[0].values[i] = f.catches;
        record.receiving[1].values[i] = f.catchYards;
        record.receiving[2].values[i] = Quotient(f.catchYards, f.catches);
        record.receiving[3].values[i] = f.catchTouchdowns;
    }
}

void FillTeam(const Source& source, BreakdownRecord& record)
{
    const TeamFigures t = TeamFiguresOf(source);
    const bool season = source.span == BreakdownSpan::Season;
    // The divisor for the per-game lines. For a week it is 1, so the same expressions give the
    // plain totals under the shorter labels; over a season, 750 rushing yards in 6 games give
    // 125.0.
    const double games = season ? source.games : 1;
    record.title = "TOTAL OFFENSE:";
    record.ratios = {
        {{season ? "RUSHING YARDS PER GAME" : "RUSHING YARDS", Quotient(t.rushingYards, games)},
         {season ? "PASSING YARDS PER GAME" : "PASSING YARDS", Quotient(t.passingYards, games)},
         {season ? "TOTAL YARDS PER GAME" : "TOTAL YARDS", Quotient(t.rushingYards + t.passingYards, games)}}};
    record.lineName = "TEAM STATISTICS:";
    // The formatter picks these pairs by index: 2 and 4 are printed with a decimal, and a set mode
    // drops them. Third down efficiency is a fraction, not a percentage, so 5 of 13 prints as 0.4.
    record.line = {{{"FIRST DOWNS", static_cast<double>(t.firstDowns)},
                    {"TOTAL RUSHES", static_cast<double>(t.rushes)},
                    {"THIRD DOWN EFFICIENCY", Quotient(t.thirdConverted, t.thirdDowns)},
                    {"TOTAL YARDS PENALIZED", static_cast<double>(t.penaltyYards)},
                    {"AVERAGE PER GAME", Quotient(t.netYards, games)},
                    {"TOTAL NET YARDS", static_cast<double>(t.netYards)},
                    {"NET YARDS PASSING", static_cast<double>(t.passingYards)}}};
    record.kickingName = "SCORING";
    record.kicking = {
        {{"RUSH TDS", static_cast<double>(t.rushTouchdowns)}, {"PASSING TDS", static_cast<double>(t.passTouchdowns)}}};
    record.returnsName = "REDZONE SUCCESS";
    record.returns = {{{"REDZONE TRIPS", static_cast<double>(t.redZoneTrips)},
                       {"REDZONE FIELD GOALS", static_cast<double>(t.redZoneGoals)},
                       {"REDZONE TDS", static_cast<double>(t.redZoneTouchdowns)}}};
}

// The natives.

template <class Controller>
Controller* Calling(WidgetClass widgetClass)
{
    // Null when the path leads to no controller of the wanted type, so each caller checks the
    // result before using it.
    return dynamic_cast<Controller*>(WidgetInstanceController(widgetClass, TextParam(0, kPathLimit)));
}

kiv::KivValue* StringArray(std::span<const std::string> texts)
{
    std::vector<kiv::KivValue*> items;
    for (const std::string& text : texts)
        items.push_back(GameScriptObject::MakeString(text));
    return kiv::KivNewArray(items);
}

kiv::KivValue* NativeLineup(kiv::KivValue*, int32_t count)
{
    const auto* breakdown = Calling<BreakdownController>(WidgetClass::SkivorPlaycallBreakdown);
    const std::string side = count >= 2 ? GameScriptObject::GetParamText(1) : std::string();
    // Without a second argument the side is empty and the offence is chosen, as for any text that
    // does not start with "Defense".
    const LineupSide chosen =
        side.compare(0, kSideCompared, kDefenseSide) == 0 ? LineupSide::Defense : LineupSide::Offense;
    // Without a valid opponent the script still gets an array of the usual length, filled with
    // empty texts.
    std::array<std::string, kLineupSize> lines{};
    if (breakdown && breakdown->Valid())
        lines = PlaycallLineup(breakdown->Team(), chosen);
    return StringArray(lines);
}

// The widget class is a template argument because a handler is a plain function that is not told
// which widget class it was found for; each class gets its own instance in kNatives.
template <WidgetClass Class>
kiv::KivValue* NativeLogo(kiv::KivValue*, int32_t)
{
    const auto* breakdown = Calling<BreakdownController>(Class);
    return GameScriptObject::MakeInteger(breakdown ? breakdown->Logo() : franchise::kNoLogo);
}

kiv::KivValue* NativeScreenInfo(kiv::KivValue*, int32_t count)
{
    const auto* breakdown = Calling<BreakdownController>(WidgetClass::SkivorOffBreakdown);
    constexpr int32_t kWeekMode = 1;
    // Only a second argument of 1 asks for the previous week; any other number, or none, shows the
    // season.
    const BreakdownSpan span = count >= 2 && GameScriptObject::GetParamInt(1) == kWeekMode ? BreakdownSpan::PreviousWeek
                                                                                           : BreakdownSpan::Season;
    // A missing or invalid controller becomes no team, for which OffenseBreakdownLines still
    // returns the labels, with "N/A" for the values.
    const TeamId team = breakdown && breakdown->Valid() ? breakdown->Team() : franchise::kNoTeam;
    return StringArray(OffenseBreakdownLines(team, span));
}

/// The diagram's text argument comes after the widget's path and is not read, but it must be there.
kiv::KivValue* NativePhilosophy(kiv::KivValue*, int32_t count)
{
    if (count < 2)
        return GameScriptObject::Undefined();
    const std::optional<PhilosophyDiagram> diagram = PhilosophyDiagramNow();
    if (!diagram)
        return GameScriptObject::Undefined();
    // One flat array: the labels in their order, then x, then y.
    std::vector<kiv::KivValue*> items;
    for (const std::string& label : diagram->labels)
        items.push_back(GameScriptObject::MakeString(label));
    items.push_back(GameScriptObject::MakeInteger(diagram->x));
    items.push_back(GameScriptObject::MakeInteger(diagram->y));
    return kiv::KivNewArray(items);
}

struct BreakdownNativeRow {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
// Looked up by widget class and native name together, since "RetrieveTeamLogoID" stands here for
// two classes.
constexpr BreakdownNativeRow kNatives[] = {
    {WidgetClass::SkivorPlaycallBreakdown, "RetrievePlayerInfo", NativeLineup},
    {WidgetClass::SkivorPlaycallBreakdown, "RetrieveTeamLogoID", NativeLogo<WidgetClass::SkivorPlaycallBreakdown>},
    {WidgetClass::SkivorOffBreakdown, "RetrieveScreenInfo", NativeScreenInfo},
    {WidgetClass::SkivorOffBreakdown, "RetrieveTeamLogoID", NativeLogo<WidgetClass::SkivorOffBreakdown>},
    {WidgetClass::SkivorPhilosophyDiagram, "OnInit", NativePhilosophy},
};

}  // namespace

// Finds a healthy player for a place in the depth chart. The first occurrence rows are skipped by
// depth alone, injured or not; from there on the first uninjured player is returned. With A, B and
// C listed and B injured, occurrence 1 gives C.
std::optional<PlayerId> PositionPlayerAt(TeamId team, int32_t position, int32_t occurrence)
{
    if (position == kNoPosition || team == franchise::kNoTeam)
        return std::nullopt;
    PlayerId player = franchise::kNoPlayer;
    // Each Next writes the row's player into the variable bound here, so it has to outlive the
    // scan.
    tdb::DbScan listed("select PGID into ? from DCHT where TGID = ? and PPOS = ? order by ddep"_q, &player, team,
                       position);
    int32_t row = 0;
    while (listed.Next()) {
        if (row++ < occurrence)
            continue;
        int32_t length = 0;
        // Only an INJY row of at least the benched length counts as injured; a player without a
        // row, or with a shorter injury, may play. The length is looked at only after the query
        // succeeded.
        const bool injured =
            tdb::DbExec("select INJL into ? from INJY where PGID = ?"_q, &length, player) == tdb::DbResult::Ok &&
            length >= franchise::kBenchedInjuryLength;
        if (!injured)
            return player;
    }
    return std::nullopt;
}

// The opponent is looked up once, here, and kept as long as the controller lives. Without a user
// team or a next opponent the logo stays kNoLogo, and the natives fall back to their empty
// answers.
BreakdownController::BreakdownController(ControllerKind kind, std::string path)
    : WidgetController(kind, std::move(path)), logo_(franchise::kNoLogo)
{
    const TeamId user = franchise::FranUserTeamId();
    if (user == franchise::kNoTeam)
        return;
    team_ = franchise::NextOpponent(user);
    valid_ = team_ != franchise::kNoTeam;
    if (valid_)
        logo_ = franchise::GetTeamLogo(team_);
}

std::array<std::string, kLineupSize> PlaycallLineup(TeamId team, LineupSide side)
{
    const std::array<Position, kLineupSize>& lineup = side == LineupSide::Defense ? kDefenseLineup : kOffenseLineup;
    std::array<std::string, kLineupSize> lines{};
    if (team == franchise::kNoTeam)
        return lines;
    const franchise::PlayRow players;
    const TeamId viewer = franchise::FranUserTeamId();
    // Declared outside the loop, so that a position without a player keeps the last name and
    // rating found. Until one is found they are empty and 0, and the line reads like "MLB||0".
    std::string name;
    int32_t rating = 0;
    // Counts how often each two-starter position has come up: the first CB gets occurrence 0 and
    // the label CB1, the second gets 1 and CB2. Other positions use 0 and carry no number.
    std::array<int32_t, kPositionNames.size()> seen{};
    for (size_t i = 0; i < lineup.size(); ++i) {
        const auto code = static_cast<size_t>(lineup[i]);
        const int32_t occurrence = TwoStarters(lineup[i]) ? seen[code]++ : 0;
        std::string label(kPositionNames[code]);
        if (TwoStarters(lineup[i]))
            label += std::to_string(occurrence + 1);
        // A position without a healthy player shows the line before it again.
        if (const std::optional<PlayerId> player = PositionPlayerAt(team, static_cast<int32_t>(code), occurrence)) {
            name = LastName(*player);
            // The rating is asked for with the user's team as the viewer, not the team whose
            // lineup is shown.
            rating = players.ExactOverall(*player, viewer);
        }
        lines[i] = Format("%s|%s|%d", label.c_str(), name.c_str(), rating);
    }
    return lines;
}

namespace {

/// The record of a source; a source that could not be opened reads as nothing, and leaves only the labels.
BreakdownRecord FillBreakdown(TeamId team, const Source& source)
{
    BreakdownRecord record;
    // The heading and the win-loss record use the team passed in, while the other sections read
    // through source.team; the two differ when the source is a blank one.
    FillRecord(team, franchise::UpperCased(franchise::CopyTeamLongName(team)), source.span, record);
    FillPasser(source, record);
    FillRushers(source, record);
    FillReceivers(source, record);
    FillTeam(source, record);
    return record;
}

}  // namespace

std::optional<BreakdownRecord> OffenseBreakdown(TeamId team, BreakdownSpan span)
{
    // Nothing is returned for no team or for a team without figures in the span, which callers can
    // tell apart from a record full of zeros.
    const std::optional<Source> source = team == franchise::kNoTeam ? std::nullopt : OpenSource(team, span);
    if (!source)
        return std::nullopt;
    return FillBreakdown(team, *source);
}

std::array<std::string, kBreakdownSections> OffenseBreakdownLines(TeamId team, BreakdownSpan span)
{
    const std::optional<BreakdownRecord> record = OffenseBreakdown(team, span);
    // The blank source keeps the span, so the labels still fit what was asked for. Its zeros are
    // not shown: has_value() is false below, and the formatter writes "N/A" for them, as in
    // "CMP|N/A".
    const BreakdownRecord shown = record ? *record : FillBreakdown(team, Source{span, franchise::kNoTeam});
    std::array<std::string, kBreakdownSections> lines;
    for (int32_t section = 0; section < kBreakdownSections; ++section)
        lines[static_cast<size_t>(section)] = FormatBreakdownSection(section, shown, record.has_value());
    return lines;
}

// The place of the user's skivor on the diagram of the side the editor shows; nothing outside
// skivor creation or when the row cannot be read.
std::optional<PhilosophyDiagram> PhilosophyDiagramNow()
{
    if (!franchise::InSkivorCreation())
        return std::nullopt;
    constexpr int32_t kNeutral = 50;
    constexpr int32_t kScale = 2;
    const bool defense = SkivorEditorDefenseShown();
    int32_t passShare = kNeutral;
    int32_t offenceAggression = kNeutral;
    int32_t passPlay = kNeutral;
    int32_t defenceAggression = kNeutral;
    // Both sides are read in one query and the side is chosen afterwards. The variables follow the
    // columns by position, so their order must match the select list.
    if (tdb::DbExec("select COTR into ?, COTA into ?, CDTR into ?, CDTA into ? from SKVR where CCID = ?"_q, &passShare,
                    &offenceAggression, &passPlay, &defenceAggression,
                    franchise::FranUserSkivorId()) != tdb::DbResult::Ok)
        return std::nullopt;
    PhilosophyDiagram diagram;
    if (defense) {
        diagram.labels = {"Defense", "Zone", "Pressure/Blitz", "Man", "Cover", "BALANCED"};
        // Moves the neutral 50 to the centre of the diagram and doubles the distance from it: 50
        // gives 0, 75 gives 50 and 20 gives -60. Aggression runs along x and the pass figure along
        // y, on both sides.
        diagram.x = (defenceAggression - kNeutral) * kScale;
        diagram.y = (passPlay - kNeutral) * kScale;
    } else {
        diagram.labels = {"Offense", "Conservative", "Run", "Progressive", "Pass", "BALANCED"};
        diagram.x = (offenceAggression - kNeutral) * kScale;
        diagram.y = (passShare - kNeutral) * kScale;
    }
    return diagram;
}

// Both the class and the name must match exactly; null tells the caller that the native is not one
// of these.
kiv::KivHostFunction BreakdownNative(WidgetClass widgetClass, std::string_view native)
{
    for (const BreakdownNativeRow& row : kNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
