// The season's awards: each has its candidates among this season's lines and its own score; the best of the league,
// and the best of each conference, wins. The head skivors' value, rating points per win, comes out the same way.
#include "franchise/data/position_ids.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/awards/award_tables.h"
#include "franchise/records/awards/awards.h"
#include "franchise/records/stats/scoring.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/phases.h"
#include "franchise/season/progress_pump.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace franchise {

namespace {

/// Where a season award's candidates come from.
enum class CandidateBase {
    AllPlayers,  ///< every player of a team, with whatever lines he has
    StatLines,   ///< the season lines of one statistics table
    Group,       ///< the players of one position group with a line in the table
    Skivors,     ///< the head skivors of teams that have won
};

// One row per award in kSeasonQueries. The base decides which of the other fields BuildQuery
// reads: group and attemptsBound count only for Group, rookies only for StatLines, and stats stays
// None for AllPlayers and Skivors.
struct SeasonQuery {
    CandidateBase base;
    FourCc stats;
    PositionGroup group;
    bool rookies;
    bool attemptsBound;
    // Views one of the constant arrays below. SeasonCandidates turns it into table columns, and
    // AwardScoreSeason reads the values by index, so moving an entry means changing the matching
    // score too.
    std::span<const DbField> inputs;  ///< in the order that the score takes them
    SeasonAward formula;              ///< the score's type: the defensive groups share one
};

constexpr FourCc kPlay = "PLAY"_cc;
constexpr FourCc kTeam = "TEAM"_cc;
constexpr FourCc kPassing = "PSOF"_cc;
constexpr FourCc kDefence = "PSDE"_cc;
constexpr FourCc kBlocking = "PSOL"_cc;
constexpr FourCc kKicking = "PSKI"_cc;
constexpr DbField kWins{kTeam, "TSWI"_cc};
/// Stands in the inputs for the side of the player's position, which the score asks in place of the position.
constexpr DbField kPositionSide{kPlay, "PPOS"_cc};

// Indices 0 to 14 of the MostValuable score. The fields come from three statistics tables, which
// is why this award joins all of them.
constexpr DbField kMvpInputs[] = {
    {kPassing, "satd"_cc}, {kPassing, "sutd"_cc}, {kPassing, "sctd"_cc}, {kPassing, "saya"_cc}, {kPassing, "suya"_cc},
    {kPassing, "scya"_cc}, {kPassing, "sain"_cc}, {kPassing, "sufu"_cc}, {kDefence, "ssin"_cc}, {kDefence, "slfr"_cc},
    {kDefence, "slff"_cc}, {kDefence, "slsk"_cc}, {kDefence, "sdta"_cc}, {kKicking, "skfm"_cc}, kWins,
};
// The score reads the wins at index 8 and the side at index 9; the rookie award takes the same
// list but leaves the wins out of its sum.
constexpr DbField kOffenceInputs[] = {
    {kPassing, "satd"_cc}, {kPassing, "sutd"_cc}, {kPassing, "sctd"_cc},
    {kPassing, "saya"_cc}, {kPassing, "suya"_cc}, {kPassing, "scya"_cc},
    {kPassing, "sain"_cc}, {kPassing, "sufu"_cc}, kWins,
    kPositionSide,
};
// Here the wins stand at index 5 and the side at index 6.
constexpr DbField kDefenceInputs[] = {
    {kDefence, "ssin"_cc}, {kDefence, "slff"_cc}, {kDefence, "slfr"_cc},
    {kDefence, "slsk"_cc}, {kDefence, "sdta"_cc}, kWins,
    kPositionSide,
};
constexpr DbField kPasserInputs[] = {
    {kPassing, "saat"_cc}, {kPassing, "saya"_cc}, {kPassing, "sacm"_cc},
    {kPassing, "satd"_cc}, {kPassing, "sain"_cc}, kWins,
};
constexpr DbField kCarrierInputs[] = {
    {kPassing, "sutd"_cc}, {kPassing, "sctd"_cc}, {kPassing, "suya"_cc},
    {kPassing, "scya"_cc}, {kPassing, "sufu"_cc}, kWins,
};
constexpr DbField kLinemanInputs[] = {{kBlocking, "sopa"_cc}, {kBlocking, "sosa"_cc}, {kPlay, "POVR"_cc}, kWins};
constexpr DbField kDefenderInputs[] = {
    {kDefence, "ssin"_cc}, {kDefence, "slff"_cc}, {kDefence, "slfr"_cc},
    {kDefence, "slsk"_cc}, {kDefence, "sdta"_cc}, kWins,
};
// Three pairs of a part and its whole, in the order in which the score forms its percentages; the
// team's wins play no part.
constexpr DbField kKickerInputs[] = {
    {kKicking, "skfm"_cc}, {kKicking, "skfa"_cc}, {kKicking, "skem"_cc},
    {kKicking, "skea"_cc}, {kKicking, "sktb"_cc}, {kKicking, "sknk"_cc},
};
constexpr DbField kSkivorInputs[] = {{kTeam, "TROV"_cc}, kWins};

constexpr auto kNoGroup = PositionGroup::None;
// Indexed by the value of SeasonAward, so the rows must keep the order of the enum. AllStar has no
// row, and callers check the range before they index.
constexpr SeasonQuery kSeasonQueries[] = {
    {CandidateBase::AllPlayers, FourCc::None, kNoGroup, false, false, kMvpInputs, SeasonAward::MostValuable},
    {CandidateBase::StatLines, kPassing, kNoGroup, false, false, kOffenceInputs, SeasonAward::OffensivePlayer},
    {CandidateBase::StatLines, kDefence, kNoGroup, false, false, kDefenceInputs, SeasonAward::DefensivePlayer},
    {CandidateBase::StatLines, kPassing, kNoGroup, true, false, kOffenceInputs, SeasonAward::OffensiveRookie},
    {CandidateBase::StatLines, kDefence, kNoGroup, true, false, kDefenceInputs, SeasonAward::DefensiveRookie},
    {CandidateBase::Group, kPassing, PositionGroup::QB, false, true, kPasserInputs, SeasonAward::Quarterback},
    {CandidateBase::Group, kPassing, PositionGroup::RB, false, false, kCarrierInputs, SeasonAward::RunningBack},
    {CandidateBase::Group, kPassing, PositionGroup::WR, false, false, kCarrierInputs, SeasonAward::Receiver},
    {CandidateBase::Group, kBlocking, PositionGroup::OL, false, false, kLinemanInputs, SeasonAward::OffensiveLineman},
    {CandidateBase::Group, kDefence, PositionGroup::DL, false, false, kDefenderInputs, SeasonAward::DefensiveBack},
    {CandidateBase::Group, kDefence, PositionGroup::LB, false, false, kDefenderInputs, SeasonAward::DefensiveBack},
    {CandidateBase::Group, kDefence, PositionGroup::DB, false, false, kDefenderInputs, SeasonAward::DefensiveBack},
    {CandidateBase::Group, kKicking, PositionGroup::K, false, false, kKickerInputs, SeasonAward::Kicker},
    {CandidateBase::Skivors, FourCc::None, kNoGroup, false, false, kSkivorInputs, SeasonAward::Skivor},
};
// Checks the number of rows only: Skivor is 13, so there must be 14. Two rows that changed places
// would still compile.
static_assert(std::size(kSeasonQueries) == static_cast<size_t>(SeasonAward::Skivor) + 1);

/// A passer of the year has thrown this often, or more as the season goes on.
constexpr int32_t kMinimumAttempts = 200;
// From here the bound is 12.5 attempts for each week. At week 16 that gives exactly 200, so the
// rising bound joins the fixed one without a jump.
constexpr int32_t kBoundFromWeek = 16;
constexpr int32_t kAttemptsPerWeekHundredths = 1250;
constexpr int32_t kPercent = 100;
/// PLAY.PYRP of a rookie: 0 until the new season's roll-over, 1 from then on.
constexpr Phase kRookiesCountedFrom = Phase::OwnerMode;
/// PLPS.PORI.
constexpr int32_t kOffenceSide = 0;
constexpr int32_t kDefenceSide = 1;
constexpr TeamId kLastLeagueTeamId = 1008;
/// The skivors' value is taken from their past posts in owner mode after the season.
constexpr Phase kFirstHistoryPhase = Phase::Offseason;
constexpr Phase kLastHistoryPhase = static_cast<Phase>(14);

// Makes the divisions and products below unsigned. They expect values from zero up: Half(-2) would
// come out as 2147483647, not -1.
[[nodiscard]] uint32_t U(int32_t value)
{
    return static_cast<uint32_t>(value);
}

[[nodiscard]] int32_t Half(int32_t value)
{
    return static_cast<int32_t>(U(value) / 2);
}

// Whole percent, rounded down: 7 of 9 gives 700 / 9 = 77. A whole of zero gives 0, so a kicker
// without attempts of one sort just earns nothing for it.
[[nodiscard]] int32_t PercentOf(int32_t part, int32_t whole)
{
    return whole == 0 ? 0 : static_cast<int32_t>(U(part) * kPercent / U(whole));
}

// What BuildQuery needs to know of the season, read afresh for each ranking.
struct SeasonContext {
    int32_t year = 0;
    int32_t rookieValue = 0;
    int32_t minimumAttempts = kMinimumAttempts;
    bool history = false;
};

DbResult ReadContext(SeasonContext& context)
{
    int32_t week = 0;
    int32_t ownerMode = 0;
    Phase phase{};
    DB_TRY(DbExec("select SEYR into ?, SEWN into ? from SEAI"_q, &context.year, &week));
    DB_TRY(DbExec("select OOWN into ? from GOPT"_q, &ownerMode));
    DB_TRY(DbExec("select MCSA into ? from MOIN"_q, &phase));
    context.rookieValue = phase >= kRookiesCountedFrom ? 1 : 0;
    // SEWN is one behind the week meant here. With SEWN 15 the bound stays at 200; with 16 it is
    // 17 * 1250 / 100 = 212, and with 17 it is 225.
    if (week + 1 > kBoundFromWeek)
        context.minimumAttempts = static_cast<int32_t>(U(week + 1) * kAttemptsPerWeekHundredths / kPercent);
    // Both ends of the phase range count. Outside it, or without owner mode, the skivors' current
    // teams are used.
    context.history = ownerMode != 0 && phase >= kFirstHistoryPhase && phase <= kLastHistoryPhase;
    return DbResult::Ok;
}

/// The tables and the rows of an award's candidates.
void BuildQuery(const SeasonQuery& query, const SeasonContext& context, DbTableList& tables, DbCond& where)
{
    // These two conditions name query.stats, so only StatLines and Group may use them. For the
    // other bases they are built on None and left aside.
    const DbCond byPlayer = DbCol(query.stats, "PGID"_cc) == DbCol(kPlay, "PGID"_cc);
    const DbCond ofYear = DbCol(query.stats, "SEYR"_cc) == context.year;
    // Each case replaces the caller's table list but only adds to its condition, so the choice of
    // teams made by the caller stays in force.
    switch (query.base) {
    case CandidateBase::AllPlayers:
        tables = DbTableList(kPlay);
        // An inner join: a player whose TGID has no row in TEAM is no candidate.
        tables.Join(kTeam, DbCol(kTeam, "TGID"_cc) == DbCol(kPlay, "TGID"_cc));
        // The year belongs in the join condition. As part of the row condition it would drop each
        // player who lacks a line in one of the three tables, such as a passer who never kicked.
        for (const FourCc lines : {kKicking, kDefence, kPassing})
            tables.LeftJoin(lines, DbCol(lines, "PGID"_cc) == DbCol(kPlay, "PGID"_cc) &&
                                       DbCol(lines, "SEYR"_cc) == context.year);
        break;
    case CandidateBase::StatLines:
        tables = DbTableList(query.stats);
        tables.Join(kPlay, byPlayer);
        tables.Join(kTeam, DbCol(kTeam, "TGID"_cc) == DbCol(kPlay, "TGID"_cc));
        where = where && ofYear;
        // The value to compare with depends on the phase, because the roll-over changes what PYRP
        // holds for the same rookies.
        if (query.rookies)
            where = where && DbCol(kPlay, "PYRP"_cc) == context.rookieValue;
        break;
    case CandidateBase::Group: {
        // PLPS maps each position to its group, so one award can take in several positions, and
        // the player's position need not be an input.
        tables = DbTableList("PLPS"_cc);
        tables.Join(kPlay, DbCol(kPlay, "PPOS"_cc) == DbCol("PLPS"_cc, "PPOS"_cc));
        tables.Join(kTeam, DbCol(kTeam, "TGID"_cc) == DbCol(kPlay, "TGID"_cc));
        DbCond on = byPlayer && ofYear;
        // The bound names the passing table itself, so it works only for a query whose stats are
        // kPassing.
        if (query.attemptsBound)
            on = on && DbCol(kPassing, "saat"_cc) >= context.minimumAttempts;
        tables.Join(query.stats, on);
        where = where && DbCol("PLPS"_cc, "PPGR"_cc) == static_cast<int32_t>(query.group);
        break;
    }
    case CandidateBase::Skivors:
        // In the history case the team comes from the skivor's OCIS row of this season, otherwise
        // from his own SKVR row. Either way the team's wins and rating must not be zero, which
        // keeps a zero divisor out of the score.
        if (context.history) {
            tables = DbTableList("SKVR"_cc);
            tables.Join("OCIS"_cc, DbCol("OCIS"_cc, "CCID"_cc) == DbCol("SKVR"_cc, "CCID"_cc));
            tables.Join(kTeam, DbCol(kTeam, "TGID"_cc) == DbCol("OCIS"_cc, "TGID"_cc));
            where = where && DbCol("OCIS"_cc, "SEYR"_cc) == context.year && DbCol("OCIS"_cc, "COPS"_cc) == 0;
        } else {
            tables = DbTableList("SKVR"_cc);
            tables.Join(kTeam, DbCol(kTeam, "TGID"_cc) == DbCol("SKVR"_cc, "TGID"_cc));
            where = where && DbCol("SKVR"_cc, "COPS"_cc) == 0;
        }
        where = where && DbCol(kTeam, "TSWI"_cc) != 0 && DbCol(kTeam, "TROV"_cc) != 0;
        break;
    }
}

// A position without a row gives -1, which is neither side. The player then scores 0 and drops out
// of the ranking.
[[nodiscard]] int32_t SideOf(int32_t position)
{
    return DbValueOr(-1, "select PORI from PLPS where PPOS = ?"_q, position);
}

/// Where the inputs of an award hold the player's position in place of its side; past the end for the others.
[[nodiscard]] size_t SidePosition(SeasonAward award)
{
    const auto type = static_cast<size_t>(award);
    if (type >= std::size(kSeasonQueries))
        return SIZE_MAX;
    // Looks for PLAY.PPOS by table and code, so the entry may move without a change here: it is
    // found at 9 for the offence, at 6 for the defence. SIZE_MAX lies past the end of any row,
    // which lets the caller test with one comparison.
    const std::span<const DbField> inputs = kSeasonQueries[type].inputs;
    for (size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i].table == kPositionSide.table && inputs[i].code == kPositionSide.code)
            return i;
    return SIZE_MAX;
}

}  // namespace

int32_t AwardScoreSeason(SeasonAward award, std::span<const int32_t> in)
{
    // An input missing at the end counts as 0, so a short list never reads out of bounds.
    const auto at = [&](size_t i) { return i < in.size() ? in[i] : 0; };
    switch (award) {
    case SeasonAward::MostValuable: {
        const int32_t satd = at(0), sutd = at(1), sctd = at(2), saya = at(3), suya = at(4), scya = at(5);
        const int32_t sain = at(6), sufu = at(7), ssin = at(8), slfr = at(9), slff = at(10), slsk = at(11);
        const int32_t sdta = at(12), skfm = at(13), wins = at(14);
        // Each quotient is cut off on its own before the sum. With 30 satd, 10 sain, 4000 saya, 12
        // wins and nothing else: 3 * 12 + 2 * (30 - 10) + 4000 / 30 = 36 + 40 + 133 = 209.
        return 3 * (wins + 2 * ssin + slsk) + 2 * (2 * (sutd + sctd) + satd - sain) + 5 * (slff + slfr) +
               static_cast<int32_t>(U(250 * skfm) / kPercent) + Half(sdta) + scya / 20 + suya / 25 + saya / 30 - sufu;
    }
    case SeasonAward::OffensivePlayer:
    case SeasonAward::OffensiveRookie: {
        // Players of the other side can have a line in the passing table as well; a score of 0
        // takes them out of the ranking.
        if (at(9) != kOffenceSide)
            return 0;
        // Here saya counts per 40, not per 30: with 20 satd, 10 sain and 3000 saya the sum is 20 +
        // 75 = 95. Ten team wins make it 125 for OffensivePlayer and leave a rookie at 95.
        const int32_t score = 2 * (2 * (at(1) + at(2)) + at(0) - at(6)) + at(5) / 20 + at(4) / 25 + at(3) / 40 - at(7);
        return award == SeasonAward::OffensivePlayer ? score + 3 * at(8) : score;
    }
    case SeasonAward::DefensivePlayer:
    case SeasonAward::DefensiveRookie: {
        if (at(6) != kDefenceSide)
            return 0;
        // The weights match those of the defensive groups below; only the wins, 3 points each, are
        // kept from the rookies.
        const int32_t score = 5 * (at(1) + at(2)) + Half(at(4)) + 3 * at(3) + 7 * at(0);
        return award == SeasonAward::DefensivePlayer ? score + 3 * at(5) : score;
    }
    case SeasonAward::Quarterback: {
        // The inputs go in the order saat, saya, sacm, satd, sain. The rating loses its fraction
        // before it is halved: a rating of 95.8 with 4000 saya and 11 wins gives 40 + 47 + 11 =
        // 98.
        const auto rating = static_cast<int32_t>(StatPasserRating(at(0), at(1), at(2), at(3), at(4)));
        return at(1) / 100 + Half(rating) + at(5);
    }
    case SeasonAward::RunningBack:
        // Shares its inputs with Receiver but weighs them the other way: a sutd is worth 5 here
        // and 2 there, a sctd 3 here and 6 there.
        return 5 * at(0) + 3 * (at(1) + at(5)) + at(3) / 20 + at(2) / 25 - at(4);
    case SeasonAward::Receiver:
        return 2 * at(0) + 3 * (2 * at(1) + at(5)) + at(3) / 20 + at(2) / 25 - at(4);
    case SeasonAward::OffensiveLineman:
        return at(0) - at(1) + 2 * at(2) + 4 * at(3);
    case SeasonAward::DefensiveLineman:
    // The three groups score alike, so kSeasonQueries can send DefensiveBack for all of them.
    case SeasonAward::Linebacker:
    case SeasonAward::DefensiveBack:
        return 7 * at(0) + 5 * (at(1) + at(2)) + 3 * (at(3) + at(5)) + Half(at(4));
    case SeasonAward::Kicker:
        // The percentages outweigh the count. For 27 of 30, 40 of 40 and 30 of 60: 40 * 90 + 20 *
        // 100 + 30 * 50 + 3 * 27 = 7181.
        return 40 * PercentOf(at(0), at(1)) + 20 * PercentOf(at(2), at(3)) + 30 * PercentOf(at(4), at(5)) + 3 * at(0);
    case SeasonAward::Skivor:
        // A rating of 85 with 10 wins gives 8.
        return at(1) == 0 ? 0 : static_cast<int32_t>(U(at(0)) / U(at(1)));
    case SeasonAward::AllStar:
        break;
    }
    return 0;
}

bool AwardScoreSeason(DbValueList* row, int32_t type)
{
    // The type arrives as a plain number from the database, so it is checked before it becomes an
    // enum value or an index.
    if (type < 0 || static_cast<size_t>(type) >= std::size(kSeasonQueries))
        return false;
    const auto award = static_cast<SeasonAward>(type);
    return AwardScoreRow(row, [&](std::span<const int32_t> inputs) -> std::optional<int32_t> {
        // A copy, because the inputs are read-only and the row itself must keep the position.
        std::vector<int32_t> scored(inputs.begin(), inputs.end());
        // The offence and defence awards ask for the side of the player's position, which the row holds.
        const size_t position = SidePosition(award);
        if (position < scored.size())
            scored[position] = SideOf(scored[position]);
        return AwardScoreSeason(award, scored);
    });
}

namespace {

/// The scored candidates of an award among the teams that `where` picks, best first.
DbResult SeasonCandidates(DbCond where, SeasonAward award, AwardRanking& ranking)
{
    // Cleared before anything can fail, so a caller never sees the ranking of an earlier call.
    ranking.clear();
    const auto type = static_cast<size_t>(award);
    // AllStar ends here with Ok and an empty ranking.
    if (type >= std::size(kSeasonQueries))
        return DbResult::Ok;
    SeasonContext context;
    DB_TRY(ReadContext(context));
    const SeasonQuery& query = kSeasonQueries[type];
    DbTableList tables(kPlay);
    BuildQuery(query, context, tables, where);
    const bool skivors = query.base == CandidateBase::Skivors;
    const DbField id = skivors ? DbField("SKVR"_cc, "CCID"_cc) : DbField(kPlay, "PGID"_cc);
    tables.LeftJoin(kScoreTable, DbCol(kScoreTable, "PGID"_cc) == DbCol(id.table, id.code));

    // The player or skivor, his team and its conference come first, so that the ranking can be
    // read back from the working table alone.
    DbValueList columns{{id}, {{kTeam, "TGID"_cc}}, {{kTeam, "CGID"_cc}}};
    std::vector<FourCc> inputs;
    // Columns and input codes grow in the same loop, which keeps the two in the order of the
    // score.
    for (const DbField& field : query.inputs) {
        columns.Add(field);
        inputs.push_back(field.code);
    }
    // Must stay the last column, as AwardScoreRow writes its result into the last value.
    columns.Add({kScoreTable, kScoreField});
    WorkingTable table;
    DB_TRY(AwardCandidateTable(AwardCalc::Season, tables, where, columns, inputs, static_cast<int32_t>(query.formula),
                               table));

    // Among skivors the fewest rating points per win are the best.
    const DbDirection best = skivors ? DbDirection::Ascending : DbDirection::Descending;
    // The bound matters most for skivors: in ascending order a score of 0 would otherwise come
    // first.
    DbScan rows(table.Id(), DbCol(kScoreField) > 0, {{kScoreField, best}});
    while (rows.Next())
        ranking.push_back({rows.Int(id.code), rows.Int("TGID"_cc), rows.Int("CGID"_cc), rows.Int(kScoreField)});
    return AllowNoRow(rows.Result());
}

}  // namespace

DbResult AwardSeasonCandidates(int32_t conference, SeasonAward award, AwardRanking& ranking)
{
    // The league is picked by a range of team ids, both ends included; a conference by CGID alone.
    const DbCond where = conference == kWholeLeague
                             ? DbCol(kTeam, "TGID"_cc) >= 0 && DbCol(kTeam, "TGID"_cc) <= kLastLeagueTeamId
                             : DbCol(kTeam, "CGID"_cc) == conference;
    return SeasonCandidates(where, award, ranking);
}

DbResult SkivorValuesUpdate()
{
    AwardRanking ranking;
    // The season flow values the skivors of the teams below the last league id.
    DB_TRY(SeasonCandidates(DbCol(kTeam, "TGID"_cc) < kLastLeagueTeamId, SeasonAward::Skivor, ranking));
    // Only ranked skivors are written. One without a score above 0, for instance because his team
    // has no wins, keeps the COAP he had. A failed update ends the loop with the earlier ones
    // already carried out.
    for (const AwardCandidate& skivor : ranking)
        DB_TRY(DbExec("update SKVR set COAP = ? where CCID = ?"_q, skivor.score, skivor.id));
    return DbResult::Ok;
}

}  // namespace franchise
