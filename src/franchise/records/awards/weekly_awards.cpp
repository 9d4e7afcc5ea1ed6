// The players of the week: after each regular-season game its best offensive and defensive player of each conference
// challenge the week's holders, and the higher score keeps the award.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/awards/award_tables.h"
#include "franchise/records/awards/awards.h"
#include "franchise/season/fran_random.h"

#include <algorithm>
#include <array>

namespace franchise {

namespace {

// Both award enums index this one array: the two weekly names first, then the season names in the
// order of SeasonAward. A new name must go in at its enum's place.
constexpr std::array<std::string_view, 17> kAwardNames{
    "Offensive player of the week",
    "Defensive player of the week",
    "Most valuable player of the year",
    "Offensive player of the year",
    "Defensive player of the year",
    "Offensive rookie of the year",
    "Defensive rookie of the year",
    "Quarterback of the year",
    "Running back of the year",
    "Wide receiver of the year",
    "Offensive lineman of the year",
    "Defensive lineman of the year",
    "Linebacker of the year",
    "Defensive back of the year",
    "Kicker of the year",
    "Skivor Of The Year",
    "All-Star Game",
};
// Added to a SeasonAward: MostValuable, 0, finds entry 2, and AllStar, 14, finds the last entry,
// 16.
constexpr size_t kFirstSeasonName = 2;

struct StatLabel {
    FourCc code;
    std::string_view label;
};

// Searched by code, so its order is free; the order within a line is that of the stored pairs. It
// covers each code of kOffencePairs and kDefencePairs, and a code added there without a label
// would be left out of the line.
constexpr std::array kStatLabels{
    StatLabel{"gaat"_cc, "PASS ATT:"},
    StatLabel{"gacm"_cc, "PASS Comp:"},
    StatLabel{"gaya"_cc, "PASS YDS:"},
    StatLabel{"gatd"_cc, "PASS TD:"},
    StatLabel{"gutd"_cc, "RUSH TD:"},
    StatLabel{"guat"_cc, "RUSH ATT:"},
    StatLabel{"guya"_cc, "RUSH YDS:"},
    StatLabel{"gcca"_cc, "REC:"},
    StatLabel{"gcya"_cc, "REC YDS:"},
    StatLabel{"gctd"_cc, "REC TD:"},
    StatLabel{"gdta"_cc, "TACKLE:"},
    StatLabel{"glsk"_cc, "SACKS:"},
    StatLabel{"gsin"_cc, "INT:"},
    StatLabel{"glff"_cc, "FORCED FUMB:"},
    StatLabel{"glfr"_cc, "FUMB REC:"},
    StatLabel{"gsit"_cc, "INT for TD:"},
    StatLabel{"glft"_cc, "FUMB REC for TD:"},
};

/// The fields of AWPL that hold the seven statistics shown with an award.
constexpr std::array<std::pair<FourCc, FourCc>, 7> kPairFields{{
    {"PAsc"_cc, "PAsC"_cc},
    {"PAsv"_cc, "PAsV"_cc},
    {"PAss"_cc, "PAsS"_cc},
    {"PAcs"_cc, "PAcS"_cc},
    {"PAcc"_cc, "PAcC"_cc},
    {"PAcv"_cc, "PAcV"_cc},
    {"PSC7"_cc, "PSV7"_cc},
}};
// Marks a pair without a statistic. No label has this code, and the value beside it is 0, so the
// line skips it.
constexpr int32_t kEmptyPair = -1;

// The order of in[0] to in[7] in AwardScoreWeekly. The columns below hold the same eight codes in
// another order.
constexpr std::array kOffenceInputs{"gatd"_cc, "gutd"_cc, "gctd"_cc, "gain"_cc,
                                    "gufu"_cc, "gaya"_cc, "guya"_cc, "gcya"_cc};
/// The offence's figures in the candidate table, and the order in which the score takes them.
constexpr std::array kOffenceColumns{"gatd"_cc, "gain"_cc, "gaya"_cc, "gutd"_cc,
                                     "guya"_cc, "gufu"_cc, "gctd"_cc, "gcya"_cc};
// Serves as the columns and as the inputs of the defence, so one order does for both.
constexpr std::array kDefenceInputs{"gsin"_cc, "glff"_cc, "glfr"_cc, "glsk"_cc, "gdta"_cc, "gsit"_cc, "glft"_cc};
// The order is a ranking: there are ten codes for seven places, and the first seven with a value
// above 0 are kept.
constexpr std::array kOffencePairs{"gatd"_cc, "gaat"_cc, "gacm"_cc, "gaya"_cc, "gutd"_cc,
                                   "guat"_cc, "guya"_cc, "gctd"_cc, "gcca"_cc, "gcya"_cc};
// Seven codes for seven places, so no figure of a defender is ever crowded out.
constexpr std::array kDefencePairs{"gdta"_cc, "glsk"_cc, "gsin"_cc, "gsit"_cc, "glfr"_cc, "glft"_cc, "glff"_cc};

/// The winner of a game is favoured: his best player gets a bonus, the best of others a smaller one.
constexpr int32_t kFavouredFirstBonus = 12;
constexpr int32_t kFavouredLaterBonus = 5;
/// GINF.GFSI of a result that was forced.
constexpr std::array kForcedResults{2, 3};

using StatPairs = std::array<std::pair<int32_t, int32_t>, kPairFields.size()>;

// The score includes the bonus. It is stored that way, so later games of the week have to beat the
// raised figure.
struct WeeklyCandidate {
    PlayerId player;
    TeamId team;
    int32_t score;
};

/// The conference of a candidate's team row; nothing when it cannot be read, which ends the pick.
[[nodiscard]] std::optional<int32_t> ConferenceOf(TeamId team)
{
    int32_t conference = kWholeLeague;
    // A team without a row counts as a failure too; the initial kWholeLeague is never passed off
    // as an answer.
    if (DbExec("select CGID into ? from TEAM where TGID = ?"_q, &conference, team) != DbResult::Ok)
        return std::nullopt;
    return conference;
}

/// The columns of a game's candidate table: the player and his team, his line's figures, and the score.
DbValueList CandidateColumns(FourCc table, std::span<const FourCc> figures)
{
    // Player and team are read from PLGA, not from the statistics table, and the score column has
    // to come last for AwardScoreRow to fill it.
    DbValueList columns{{{"PLGA"_cc, "PGID"_cc}}, {{"PLGA"_cc, "TGID"_cc}}};
    for (const FourCc figure : figures)
        columns.Add({table, figure});
    columns.Add({kScoreTable, kScoreField});
    return columns;
}

/// The game's players with a line in the table, each scored for the award.
DbResult WeeklyCandidates(WeeklyAward award, FourCc table, std::span<const FourCc> figures,
                          std::span<const FourCc> inputs, WorkingTable& candidates)
{
    DbTableList source(table);
    // An inner join, so a line whose player has no PLGA row is left out. The score table is joined
    // loosely instead, since it has no rows to match.
    source.Join("PLGA"_cc, DbCol("PLGA"_cc, "PGID"_cc) == DbCol(table, "PGID"_cc));
    source.LeftJoin(kScoreTable, DbCol("PLGA"_cc, "PGID"_cc) == DbCol(kScoreTable, "PGID"_cc));
    // The award travels as the kind, by which the scoring routine later tells offence from
    // defence.
    return AwardCandidateTable(AwardCalc::Weekly, source, {}, CandidateColumns(table, figures), inputs,
                               static_cast<int32_t>(award), candidates);
}

DbResult AwardWeeklyOffenceCandidates(WorkingTable& candidates)
{
    return WeeklyCandidates(WeeklyAward::Offence, "PGOF"_cc, kOffenceColumns, kOffenceInputs, candidates);
}

DbResult AwardWeeklyDefenceCandidates(WorkingTable& candidates)
{
    return WeeklyCandidates(WeeklyAward::Defence, "PGDE"_cc, kDefenceInputs, kDefenceInputs, candidates);
}

/// The conference's pick from the scored candidates, best first; a favoured team's best is taken only when he leads
/// the whole game.
std::optional<WeeklyCandidate> AwardWeeklyPickForConference(DbScan& candidates, int32_t conference, TeamId favoured)
{
    // One scan serves all conferences in turn. Without the rewind the second would start where the
    // first one stopped.
    candidates.Rewind();
    if (!candidates.Next())
        return std::nullopt;
    // Reads the row on which the scan stands when it is called, so it must run before the next
    // step. The bonus goes only to the favoured team: a score of 30 becomes 42 for the leader of
    // the game, 35 for a later row, and stays 30 for another team's player.
    const auto candidate = [&](int32_t bonus) {
        const TeamId team = candidates.Int("TGID"_cc);
        return WeeklyCandidate{candidates.Int("PGID"_cc), team,
                               candidates.Int(kScoreField) + (team == favoured ? bonus : 0)};
    };
    const TeamId first = candidates.Int("TGID"_cc);
    const std::optional<int32_t> firstConference = ConferenceOf(first);
    if (!firstConference)
        return std::nullopt;
    if (*firstConference == conference && (favoured == kNoTeam || first == favoured))
        return candidate(kFavouredFirstBonus);
    // The rows come in falling order of score, so the first one of the conference that turns up
    // here is the best of those left.
    while (candidates.Next()) {
        const std::optional<int32_t> each = ConferenceOf(candidates.Int("TGID"_cc));
        if (!each)
            return std::nullopt;
        if (*each == conference)
            return candidate(kFavouredLaterBonus);
    }
    return std::nullopt;
}

StatPairs AwardWeeklyStatPairs(WeeklyAward award, PlayerId player)
{
    StatPairs pairs;
    // Places that are not filled keep this value and are stored as well, which lets an update wipe
    // the statistics of the former holder.
    pairs.fill({kEmptyPair, 0});
    const bool offence = award == WeeklyAward::Offence;
    DbValueList values;
    for (const FourCc field : offence ? std::span<const FourCc>(kOffencePairs) : kDefencePairs)
        values.Add(field);
    // A line that can't be read gives empty pairs and no error, so the award is still recorded,
    // only without figures.
    if (DbSelectFirst(offence ? "PGOF"_cc : "PGDE"_cc, DbCol("PGID"_cc) == player, values) != DbResult::Ok)
        return pairs;
    size_t next = 0;
    for (const auto& [field, value] : values) {
        // With 3 gatd, 30 gaat, 20 gacm, 312 gaya, 0 gutd, 2 guat, 9 guya, 0 gctd, 1 gcca and 5
        // gcya, the two zeros are passed over, gcca takes the seventh place and gcya finds none.
        if (value.Int() > 0 && next < pairs.size())
            pairs[next++] = {static_cast<int32_t>(field.code), value.Int()};
    }
    return pairs;
}

DbResult AwardWeeklyRecord(WeeklyAward award, TeamId team, PlayerId player, int32_t score)
{
    int32_t week = 0;
    DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &week));
    const int32_t conference = LeagueTeamConf(team);  // kWholeLeague for a team outside the league's list
    std::string first;
    std::string last;
    DB_TRY(DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, player));
    // The same row serves the insert and the update, so it carries the key fields as well. The
    // player's name is stored with the award.
    DbValueList row{{"SEWN"_cc, week},  {"PAat"_cc, award}, {"CGID"_cc, conference}, {"PGID"_cc, player},
                    {"PFNA"_cc, first}, {"PLNA"_cc, last},  {"TGID"_cc, team},       {"PAas"_cc, score}};
    const StatPairs pairs = AwardWeeklyStatPairs(award, player);
    for (size_t i = 0; i < pairs.size(); ++i) {
        row.Add(kPairFields[i].first, pairs[i].first);
        row.Add(kPairFields[i].second, pairs[i].second);
    }
    // One holder for each week, award and conference.
    const DbCond key = DbCol("SEWN"_cc) == week && DbCol("PAat"_cc) == award && DbCol("CGID"_cc) == conference;
    int32_t held = 0;
    const DbResult read = DbExec("select PAas into ? from AWPL where SEWN = ? and PAat = ? and CGID = ?"_q, &held, week,
                                 award, conference);
    // The first candidate of the week takes the award whatever his score; the scan has already
    // left out those at 0 or below.
    if (IsNoRow(read))
        return DbInsertRow("AWPL"_cc, row);
    DB_TRY(read);
    // The earlier holder keeps an award that is only matched.
    return score > held ? DbUpdate("AWPL"_cc, key, row) : DbResult::Ok;
}

DbResult AwardWeeklyFor(WeeklyAward award, TeamId favoured)
{
    // Declared before the scan that reads it, and so destroyed after it.
    WorkingTable table;
    DB_TRY(award == WeeklyAward::Offence ? AwardWeeklyOffenceCandidates(table) : AwardWeeklyDefenceCandidates(table));
    DbScan candidates(table.Id(), DbCol(kScoreField) > 0, {{kScoreField, DbDirection::Descending}});
    DB_TRY(AllowNoRow(candidates.Result()));
    // A conference without a pick is passed over and keeps its holder, while a failed record ends
    // the loop and leaves the remaining conferences unchallenged.
    for (const int32_t each : LeagueConferences()) {
        if (const std::optional<WeeklyCandidate> pick = AwardWeeklyPickForConference(candidates, each, favoured))
            DB_TRY(AwardWeeklyRecord(award, pick->team, pick->player, pick->score));
    }
    // A pick can't tell the end of the rows from a scan that failed, so the scan's result is
    // looked at once more here.
    return AllowNoRow(candidates.Result());
}

}  // namespace

int32_t AwardScoreWeekly(WeeklyAward award, std::span<const int32_t> in)
{
    // Too few inputs give 0, which keeps the row out of the ranking.
    if (award == WeeklyAward::Offence && in.size() >= kOffenceInputs.size()) {
        const int32_t gatd = in[0], gutd = in[1], gctd = in[2], gain = in[3], gufu = in[4];
        const int32_t gaya = in[5], guya = in[6], gcya = in[7];
        // Yards count twice, by a small and a large step, each cut off on its own: 312 gaya give 3
        // + 12 = 15. With 3 gatd and 1 gain the score is 3 * 2 + 15 = 21.
        return 5 * (gctd + gutd) + 3 * (gatd - gain) - 2 * gufu + gcya / 50 + gcya / 16 + gaya / 100 + gaya / 25 +
               guya / 50 + guya / 16;
    }
    if (award == WeeklyAward::Defence && in.size() >= kDefenceInputs.size()) {
        const int32_t gsin = in[0], glff = in[1], glfr = in[2], glsk = in[3], gdta = in[4], gsit = in[5];
        const int32_t glft = in[6];
        // Three quarters of a point each, rounded down over the total: 7 gdta give 21 / 4 = 5.
        const auto tackles = static_cast<int32_t>(static_cast<uint32_t>(3 * gdta) / 4);
        // A gsit or glft is worth 10. One gsin, one gsit and 7 gdta make 7 + 10 + 5 = 22.
        return 5 * (glfr + 2 * (gsit + glft) + glff) + tackles + 3 * glsk + 7 * gsin;
    }
    return 0;
}

bool AwardScoreWeekly(DbValueList* row, int32_t kind)
{
    // Checked before the cast, as the kind is a plain number from the database.
    if (kind != static_cast<int32_t>(WeeklyAward::Offence) && kind != static_cast<int32_t>(WeeklyAward::Defence))
        return false;
    return AwardScoreRow(row, [&](std::span<const int32_t> inputs) -> std::optional<int32_t> {
        return AwardScoreWeekly(static_cast<WeeklyAward>(kind), inputs);
    });
}

std::string_view AwardName(WeeklyAward award)
{
    return kAwardNames[static_cast<size_t>(award)];
}

std::string_view AwardSeasonName(SeasonAward award)
{
    const auto entry = static_cast<size_t>(award) + kFirstSeasonName;
    return entry < kAwardNames.size() ? kAwardNames[entry] : std::string_view{};
}

DbResult AwardWeeklyForGame()
{
    int32_t forced = 0;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    DB_TRY(DbExec("select GFSI into ?, GHTG into ?, GATG into ?, GHSC into ?, GASC into ? from GINF"_q, &forced, &home,
                  &away, &homeScore, &awayScore));
    if (std::ranges::count(kForcedResults, forced) > 0)
        return DbResult::Ok;
    TeamId favoured = homeScore > awayScore ? home : away;
    // On a level score the comparison above has settled on the away team; the draw replaces that.
    // It is made once, before both awards, so offence and defence favour the same team.
    if (homeScore == awayScore)
        favoured = FranRandom(0, 100) < 50 ? home : away;
    // A failure here returns at once, and the defensive award of the game is not tried.
    DB_TRY(AwardWeeklyFor(WeeklyAward::Offence, favoured));
    return AwardWeeklyFor(WeeklyAward::Defence, favoured);
}

DbResult AwardWeeklyStatLine(PlayerId player, int32_t week, std::string& line)
{
    DbValueList row;
    // Asks for code and value of each pair, to be read back by field name below.
    for (const auto& [code, value] : kPairFields) {
        row.Add(code);
        row.Add(value);
    }
    // Nothing has been added to the line yet, so on a failure it stays as the caller gave it.
    DB_TRY(DbSelectFirst("AWPL"_cc, DbCol("PGID"_cc) == player && DbCol("SEWN"_cc) == week, row));
    // The seventh statistic is kept for the screens, and never shown in the line.
    for (size_t i = 0; i + 1 < kPairFields.size(); ++i) {
        // The code was stored as a signed number; going through the unsigned type restores it for
        // the search among the labels.
        const auto code = static_cast<FourCc>(static_cast<uint32_t>(row.Int(kPairFields[i].first)));
        const int32_t value = row.Int(kPairFields[i].second);
        const auto label = std::ranges::find(kStatLabels, code, &StatLabel::code);
        if (label == kStatLabels.end() || value == 0)
            continue;
        // Adds to what the line already holds, and ends each statistic with a space, the last one
        // included.
        line += label->label;
        line += ' ';
        line += std::to_string(value);
        line += ' ';
    }
    return DbResult::Ok;
}

}  // namespace franchise
