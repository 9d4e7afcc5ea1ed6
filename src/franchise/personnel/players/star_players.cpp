/*
 * Picks the players to be marked as stars in PLAY.PICN and writes the season's award winners to
 * AYPL. StarPlayersChoose runs Selection, which first fills one LeagueFacts and the award tally,
 * then takes the rows of kStarRules in turn. For a row, CandidatesOf narrows PLAY by ratings and
 * career games, StarPoints weighs those left, and ChooseForPosition marks the ones with enough
 * points. The facts and the tally must be complete before the first row is weighed, since
 * StarPoints only reads them. Marks of faded players are cleared last. YearAwardsRecord is a
 * separate entry point and uses none of these facts.
 */
#include "franchise/personnel/players/star_players.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/award_tally.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/awards/awards.h"
#include "franchise/records/stats/scoring.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/weeks.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace franchise {
namespace {

// Stands in for the season when SEAI cannot be read; the lookups by season then run with this
// value.
constexpr int32_t kNoSeason = 63;
// Two separate points are enough, whichever tests they come from; more bring nothing further.
constexpr int32_t kPointsForStar = 2;
constexpr int32_t kLeastYearsPro = 4;
// Needed only to become a star. Between this and kFadedOverall a mark is kept but not gained: at
// 82 an existing star stays one, while an unmarked player is not considered.
constexpr int32_t kLeastOverall = 90;
/// A star whose overall falls below this is one no more.
constexpr int32_t kFadedOverall = 75;
constexpr int32_t kLeastCareerGames = 16;
constexpr int32_t kLeastCareerStarts = 10;
constexpr float kLeastPasserRating = 75.0F;
constexpr int32_t kLeastCompletionPercent = 55;
// The most a season may have and still leave the record clean: 25 passes, 26 does not.
constexpr int32_t kMostInterceptions = 25;
// A season must go above this, so 10 touchdowns do not mark him and 11 do.
constexpr int32_t kMarkedTightEndTouchdowns = 10;
constexpr int32_t kLeastSeasonStarts = 16;
constexpr int32_t kBestTeamRank = 5;
constexpr int32_t kAllStarTimes = 3;
constexpr int32_t kTopAwardCategory = 0;
constexpr int32_t kOffenceAwardCategory = 1;
constexpr int32_t kDefenceAwardCategory = 2;
// Applies to the side's and the position's award; a single award of the top category is enough by
// itself.
constexpr int32_t kAwardsTimes = 2;
constexpr int64_t kBigMarket = 500000;
constexpr int32_t kLeague = 1;  ///< the dense rank of the season's leader
constexpr int32_t kNone = -1;

/// The team statistic columns by which a position's team is ranked.
enum class TeamColumn : int32_t { Offence, Passing, Rushing, Defence, PassDefence, None };
// Counts the columns that hold a rank, so None is left out. It has to grow with TeamColumn, whose
// values index the arrays of this size.
constexpr size_t kTeamColumnCount = 5;

/// A season counter: a season counts when the field reaches the least value (and, for a receiver's yards, his yards
/// per catch are above the ratio). Offensive counters count a run of such seasons, defensive ones any.
struct Counter {
    FourCc field;
    int32_t least;
    float perCatchAbove;  ///< 0: no such test
    int32_t target;
    bool leader;  ///< counts the seasons in which he led the league in the field instead
};

enum class Side { Offence, Defence };

// One row of the selection: who is looked at, what he must have at the least, and what earns him
// points. The floors must all be met, while a counter that reaches its target is worth one point.
// The rosterPosition only picks out the tests peculiar to quarterbacks and tight ends; PLAY is
// searched by positions.
struct StarRule {
    int32_t rosterPosition;
    std::array<int32_t, 2> positions;  ///< PPOS; kNone pads
    std::array<std::pair<FourCc, int32_t>, 5> floors;
    std::array<Counter, 4> counters;
    Side side;
    // Must name a real column, because StarPoints uses it as an index without testing for None.
    TeamColumn column;
    int32_t awardCategory;  ///< kNone: none for the position
    std::optional<FourCc> keyStatistic;
};

constexpr FourCc kNoField = FourCc::None;
constexpr std::pair<FourCc, int32_t> kNoFloor{kNoField, 0};
// Its target is 0, which a count of 0 would already reach. The loops therefore have to skip
// padding by its field, or each unused place would give a point.
constexpr Counter kNoCounter{kNoField, 0, 0, 0, false};

// The first row reads: a player of PPOS 0 with PAWR of at least 90 and PTHP of at least 85 gets a
// point for a run of 3 seasons with satd of 25 or more, and another for a run of 4 with saya of
// 3000 or more. His team is ranked by passing, and leading the league in saya is worth a point
// too.
constexpr std::array<StarRule, 11> kStarRules{{
    {0,
     {0, kNone},
     {{{"PAWR"_cc, 90}, {"PTHP"_cc, 85}, kNoFloor, kNoFloor, kNoFloor}},
     {{{"satd"_cc, 25, 0, 3, false}, {"saya"_cc, 3000, 0, 4, false}, kNoCounter, kNoCounter}},
     Side::Offence,
     TeamColumn::Passing,
     5,
     "saya"_cc},
    {1,
     {1, kNone},
     {{{"PAWR"_cc, 88}, {"PCAR"_cc, 80}, {"PBTK"_cc, 80}, kNoFloor, kNoFloor}},
     {{{"sutd"_cc, 8, 0, 3, false}, {"suya"_cc, 1000, 0, 3, false}, kNoCounter, kNoCounter}},
     Side::Offence,
     TeamColumn::Rushing,
     6,
     "suya"_cc},
    {3,
     {3, kNone},
     {{{"PAWR"_cc, 88}, {"PCTH"_cc, 90}, {"PSPD"_cc, 85}, {"PAGI"_cc, 85}, {"PACC"_cc, 85}}},
     {{{"sctd"_cc, 5, 0, 3, false}, {"scya"_cc, 800, 8.0F, 3, false}, {"scca"_cc, 60, 0, 3, false}, kNoCounter}},
     Side::Offence,
     TeamColumn::Passing,
     7,
     "scya"_cc},
    {4,
     {4, kNone},
     {{{"PAWR"_cc, 80}, {"PCTH"_cc, 85}, kNoFloor, kNoFloor, kNoFloor}},
     {{{"sctd"_cc, 10, 0, 3, false}, {"scca"_cc, 50, 0, 3, false}, kNoCounter, kNoCounter}},
     Side::Offence,
     TeamColumn::Offence,
     kNone,
     "scya"_cc},
    {8,
     {10, 11},
     {{{"PAWR"_cc, 88}, {"PSPD"_cc, 70}, {"PAGI"_cc, 40}, {"PACC"_cc, 50}, kNoFloor}},
     {{{"sdta"_cc, 8, 0, 1, false}, {"slff"_cc, 0, 0, 1, false}, kNoCounter, kNoCounter}},
     Side::Defence,
     TeamColumn::Defence,
     9,
     "slsk"_cc},
    {9,
     {12, kNone},
     {{{"PAWR"_cc, 88}, {"PSPD"_cc, 40}, {"PAGI"_cc, 40}, {"PACC"_cc, 50}, kNoFloor}},
     {{{"sdta"_cc, 8, 0, 1, false}, {"slff"_cc, 0, 0, 1, false}, kNoCounter, kNoCounter}},
     Side::Defence,
     TeamColumn::Defence,
     9,
     "slsk"_cc},
    {10,
     {13, 15},
     {{{"PAWR"_cc, 88}, {"PSPD"_cc, 70}, {"PAGI"_cc, 70}, {"PACC"_cc, 75}, kNoFloor}},
     {{{"sdta"_cc, 0, 0, 1, false}, {"slff"_cc, 0, 0, 1, false}, {"sdta"_cc, 75, 0, 1, false}, kNoCounter}},
     Side::Defence,
     TeamColumn::Defence,
     10,
     "sdta"_cc},
    {11,
     {14, kNone},
     {{{"PAWR"_cc, 88}, {"PSPD"_cc, 70}, {"PAGI"_cc, 70}, {"PTAK"_cc, 90}, kNoFloor}},
     {{{"sdta"_cc, 0, 0, 1, false}, {"slff"_cc, 0, 0, 1, false}, {"sdta"_cc, 75, 0, 1, false}, kNoCounter}},
     Side::Defence,
     TeamColumn::Defence,
     10,
     "sdta"_cc},
    {12,
     {16, kNone},
     {{{"PAWR"_cc, 90}, {"PAGI"_cc, 90}, {"PACC"_cc, 90}, {"PSPD"_cc, 90}, kNoFloor}},
     {{{"ssin"_cc, 3, 0, 1, false}, {"ssin"_cc, 0, 0, 2, true}, kNoCounter, kNoCounter}},
     Side::Defence,
     TeamColumn::PassDefence,
     11,
     std::nullopt},
    {13,
     {17, kNone},
     {{{"PAWR"_cc, 88}, {"PAGI"_cc, 80}, {"PACC"_cc, 80}, {"PSPD"_cc, 80}, kNoFloor}},
     {{{"ssin"_cc, 3, 0, 1, false}, {"ssin"_cc, 0, 0, 2, true}, {"sdta"_cc, 0, 0, 2, true}, kNoCounter}},
     Side::Defence,
     TeamColumn::PassDefence,
     11,
     std::nullopt},
    {14,
     {18, kNone},
     {{{"PAWR"_cc, 88}, {"PAGI"_cc, 80}, {"PACC"_cc, 80}, {"PSPD"_cc, 75}, kNoFloor}},
     {{{"ssin"_cc, 3, 0, 1, false}, {"ssin"_cc, 0, 0, 2, true}, {"sdta"_cc, 0, 0, 2, true}, kNoCounter}},
     Side::Defence,
     TeamColumn::PassDefence,
     11,
     std::nullopt},
}};

constexpr int32_t kQuarterbacks = 0;
constexpr int32_t kTightEnds = 4;

/// What the whole selection weighs, built once.
struct TeamLeaders {
    PlayerId offence = kNoPlayer;
    PlayerId defence = kNoPlayer;
    PlayerId overall = kNoPlayer;
};

// Filled by Selection before the first rule and read-only from then on. The maps are keyed by
// league teams, so a candidate's team has to be looked up with contains before at.
struct LeagueFacts {
    int32_t season = kNoSeason;
    std::map<TeamId, TeamLeaders> leaders;
    std::map<TeamId, bool> bigMarket;
    std::map<TeamId, std::array<int32_t, kTeamColumnCount>> teamRanks;
    // Stays empty when the schedule has no championship game; nobody gets that point then.
    std::optional<std::pair<TeamId, TeamId>> finalists;
};

/// Each team's best player overall, and its best of the offence and of the defence: the best player by overall
/// fills the place of his unit and the overall one, the next player of the other unit that unit's place.
DbResult TeamLeadersBuild(LeagueFacts& facts)
{
    for (const TeamId team : LeagueTeams()) {
        TeamLeaders leaders;
        PlayerId player = kNoPlayer;
        int32_t position = 0;
        // The descending order does the choosing: the first row met for a place is the best player
        // for it.
        DbScan players("select PGID into ?, PPOS into ? from PLAY where TGID = ? order by POVR desc"_q, &player,
                       &position, team);
        // Stops once both units have their man. A team without players, or with those of one unit
        // only, leaves kNoPlayer in the places not filled.
        while (players.Next() && (leaders.offence == kNoPlayer || leaders.defence == kNoPlayer)) {
            // Whatever is not of the defence counts towards the offence here. With a defender of
            // 97, another of 95 and a quarterback of 93, the first becomes overall and defence,
            // the second is passed over and the third becomes offence.
            const TeamUnit unit = PosUnit(PosRef(PosScheme::Player, position));
            if (leaders.overall == kNoPlayer) {
                leaders.overall = player;
                (unit == TeamUnit::Defence ? leaders.defence : leaders.offence) = player;
            } else if (unit == TeamUnit::Defence && leaders.defence == kNoPlayer) {
                leaders.defence = player;
            } else if (unit != TeamUnit::Defence && leaders.offence == kNoPlayer) {
                leaders.offence = player;
            }
        }
        DB_TRY(AllowNoRow(players.Result()));
        facts.leaders[team] = leaders;
    }
    return DbResult::Ok;
}

DbResult BigMarketsBuild(LeagueFacts& facts)
{
    for (const TeamId team : LeagueTeams()) {
        int32_t city = 0;
        DB_TRY(DbExec("select CYID into ? from TEAM where TGID = ?"_q, &city, team));
        // A city without a population row counts as 0 and so is no big market, whereas a failure
        // to read the team's city ends the selection.
        const int64_t population = DbValueOr(int64_t{0}, "select CPOP from CITY where CYID = ?"_q, city);
        facts.bigMarket[team] = population >= kBigMarket;
    }
    return DbResult::Ok;
}

DbResult TeamRanks(LeagueFacts& facts)
{
    struct Row {
        TeamId team;
        std::array<int32_t, kTeamColumnCount> values;
    };
    std::vector<Row> rows;
    TeamId team = kNoTeam;
    int32_t passing = 0;
    int32_t rushing = 0;
    int32_t rushAllowed = 0;
    int32_t passAllowed = 0;
    DbScan stats("select TGID into ?, tsop into ?, tsor into ?, tsdy into ?, tsdp into ? from TSSE order by TGID"_q,
                 &team, &passing, &rushing, &rushAllowed, &passAllowed);
    // Rows of teams outside the league are dropped before sorting, so they take up no rank.
    while (stats.Next())
        if (IsLeagueTeamId(team))
            rows.push_back({team, {passing + rushing, passing, rushing, rushAllowed + passAllowed, passAllowed}});
    DB_TRY(AllowNoRow(stats.Result()));
    for (size_t c = 0; c < kTeamColumnCount; ++c) {
        // Relies on the order of TeamColumn: from Defence on, the columns hold yards allowed,
        // where less is better.
        const bool lowestFirst = c >= static_cast<size_t>(TeamColumn::Defence);
        std::vector<Row> ordered = rows;
        // Equal teams share no rank. The rows come in TGID order and the sort is stable, so of two
        // equal teams the one with the lower TGID is placed first.
        std::ranges::stable_sort(ordered, [&](const Row& a, const Row& b) {
            return lowestFirst ? a.values[c] < b.values[c] : a.values[c] > b.values[c];
        });
        for (size_t i = 0; i < ordered.size(); ++i)
            facts.teamRanks[ordered[i].team][c] = static_cast<int32_t>(i) + 1;
    }
    return DbResult::Ok;
}

DbResult Finalists(LeagueFacts& facts)
{
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    const DbResult read =
        DbExec("select GHTG into ?, GATG into ? from SCHD where SEWT = ?"_q, &home, &away, WeekType::Championship);
    // A schedule without the game is no failure: finalists stays empty and the selection goes on.
    if (IsNoRow(read))
        return DbResult::Ok;
    DB_TRY(read);
    facts.finalists = std::pair{home, away};
    return DbResult::Ok;
}

struct Candidate {
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
};

bool MeetsFloors(DbScan& player, const StarRule& rule)
{
    // The floors are inclusive, and padding passes of itself. The scan must have selected the
    // fields named in the rule, which is why CandidatesOf reads whole rows.
    return std::ranges::all_of(rule.floors, [&](const auto& floor) {
        return floor.first == kNoField || player.Int(floor.first) >= floor.second;
    });
}

/// A season's value of a counter's field, from the season row.
bool SeasonCounts(const DbValueList& season, const Counter& counter, PlayerId player)
{
    // The table is fixed to PSDE, so a leader counter belongs in a defensive rule only. The
    // counter's least value plays no part in this case.
    if (counter.leader)
        return SeasonStatDenseRank(player, season.Int("SEYR"_cc), "PSDE"_cc, counter.field) == kLeague;
    const int32_t value = season.Int(counter.field);
    if (value < counter.least)
        return false;
    if (counter.perCatchAbove > 0) {
        // The test for catches above 0 keeps the division from running on a season without any.
        // The ratio itself must be exceeded: 800 yards on 100 catches is exactly 8.0 and fails, on
        // 99 catches it is about 8.08 and passes.
        const int32_t catches = season.Int("scca"_cc);
        return catches > 0 && static_cast<float>(value) / static_cast<float>(catches) > counter.perCatchAbove;
    }
    return true;
}

// Career totals are kept in 64 bits while they are summed. The passing totals and both flags are
// filled for offensive rules only and keep their defaults for a defender.
struct SeasonRecord {
    int32_t countersAtTarget = 0;
    bool clean = true;    ///< a quarterback: no season of many interceptions
    bool marked = false;  ///< a tight end: a season of many touchdowns
    int64_t attempts = 0;
    int64_t yards = 0;
    int64_t completions = 0;
    int64_t touchdowns = 0;
    int64_t interceptions = 0;
};

DbResult SeasonsOf(PlayerId player, const StarRule& rule, SeasonRecord& record)
{
    record = {};
    // The rows are copied out first, so the scan is closed by the time SeasonCounts asks for
    // league ranks.
    std::vector<DbValueList> seasons;
    {
        DbScan rows = rule.side == Side::Offence ? DbScan("select * from PSOF where PGID = ?"_q, player)
                                                 : DbScan("select * from PSDE where PGID = ?"_q, player);
        // The season is always read, as a leader counter needs it to know which year to rank.
        DbValueList fields{"SEYR"_cc};
        for (const Counter& counter : rule.counters)
            if (counter.field != kNoField)
                fields.Add(counter.field);
        // These are wanted whatever the rule's counters are: the catches for the yards per catch,
        // the rest for the career totals and the two flags.
        if (rule.side == Side::Offence)
            fields.Add(std::array{"scca"_cc, "saat"_cc, "saya"_cc, "sacm"_cc, "satd"_cc, "sain"_cc, "sctd"_cc});
        while (rows.Next()) {
            DB_TRY(rows.Read(fields));
            seasons.push_back(fields);
        }
        DB_TRY(AllowNoRow(rows.Result()));
    }
    std::array<int32_t, 4> counts{};
    for (const DbValueList& season : seasons) {
        for (size_t i = 0; i < rule.counters.size(); ++i) {
            const Counter& counter = rule.counters[i];
            if (counter.field == kNoField)
                continue;
            // With a target of 3, offensive seasons of good, good, weak, good, good, good count 1,
            // 2, 0, 1, 2, 3. From there a weak season no longer resets the count. For a defender a
            // weak season is merely not counted.
            const bool counts_ = SeasonCounts(season, counter, player);
            if (counts_)
                ++counts[i];
            // An offensive run is broken by a weak season, unless it has already reached its target.
            else if (rule.side == Side::Offence && counts[i] < counter.target)
                counts[i] = 0;
        }
        if (rule.side == Side::Offence) {
            record.attempts += season.Int("saat"_cc);
            record.yards += season.Int("saya"_cc);
            record.completions += season.Int("sacm"_cc);
            record.touchdowns += season.Int("satd"_cc);
            record.interceptions += season.Int("sain"_cc);
            // Once a season has cleared the flag no later one can restore it; marked works the
            // other way round and stays set.
            record.clean = record.clean && season.Int("sain"_cc) <= kMostInterceptions;
            record.marked = record.marked || season.Int("sctd"_cc) > kMarkedTightEndTouchdowns;
        }
    }
    for (size_t i = 0; i < rule.counters.size(); ++i)
        if (rule.counters[i].field != kNoField && counts[i] >= rule.counters[i].target)
            ++record.countersAtTarget;
    return DbResult::Ok;
}

float CareerPasserRating(const SeasonRecord& record)
{
    return StatPasserRating(static_cast<int32_t>(record.attempts), static_cast<int32_t>(record.yards),
                            static_cast<int32_t>(record.completions), static_cast<int32_t>(record.touchdowns),
                            static_cast<int32_t>(record.interceptions));
}

bool AwardPoint(PlayerId player, const StarRule& rule)
{
    // The three ways of qualifying are alternatives worth one point together, however many awards
    // he has. The counts come from the tally that AwardTallyBuild prepares.
    const int32_t sideCategory = rule.side == Side::Offence ? kOffenceAwardCategory : kDefenceAwardCategory;
    return AwardTallyCount(player, kTopAwardCategory) >= 1 || AwardTallyCount(player, sideCategory) >= kAwardsTimes ||
           (rule.awardCategory != kNone && AwardTallyCount(player, rule.awardCategory) >= kAwardsTimes);
}

/// His points, counted in order until he has enough.
DbResult StarPoints(const Candidate& candidate, const StarRule& rule, const LeagueFacts& facts, int32_t& points)
{
    points = 0;
    SeasonRecord record;
    DB_TRY(SeasonsOf(candidate.player, rule, record));
    // Works as a bar rather than a point: a quarterback below the rating leaves with 0 points,
    // whatever his awards or his team.
    if (rule.rosterPosition == kQuarterbacks && CareerPasserRating(record) < kLeastPasserRating)
        return DbResult::Ok;
    // Free agents have no club to gain by, so the tests for team leader, big market and team rank
    // are closed to them.
    const bool signed_ = candidate.team != kFreeAgentTeam;
    // Reaching the championship game is enough; the result is not looked at.
    if (facts.finalists && (facts.finalists->first == candidate.team || facts.finalists->second == candidate.team))
        ++points;
    // Up to one point for each counter the rule fills in, so two counters at their targets already
    // make a star.
    points += record.countersAtTarget;
    // The attempts are tested before the division. The percentage is cut to a whole number: 549
    // completions in 1000 attempts give 54 and fail, 550 give 55 and pass.
    if (rule.rosterPosition == kQuarterbacks && record.clean && record.attempts > 0 &&
        record.completions * 100 / record.attempts >= kLeastCompletionPercent)
        ++points;
    if (rule.rosterPosition == kTightEnds && record.marked)
        ++points;
    if (signed_ && facts.leaders.contains(candidate.team) &&
        facts.leaders.at(candidate.team).overall == candidate.player)
        ++points;
    if (signed_ && facts.bigMarket.contains(candidate.team) && facts.bigMarket.at(candidate.team))
        ++points;
    if (signed_ && facts.teamRanks.contains(candidate.team)) {
        // Without a row for the season he has 0 starts and gets no point, however good the team's
        // rank.
        const int32_t starts =
            DbValueOr(0, "select sgms from PSNG where PGID = ? and SEYR = ?"_q, candidate.player, facts.season);
        const int32_t rank = facts.teamRanks.at(candidate.team)[static_cast<size_t>(rule.column)];
        if (starts >= kLeastSeasonStarts && rank <= kBestTeamRank)
            ++points;
    }
    if (AwardTallyCount(candidate.player, kAllStarSelection) >= kAllStarTimes)
        ++points;
    if (AwardPoint(candidate.player, rule))
        ++points;
    // Rules without a key statistic skip this. The rank is dense, so players level at the top all
    // have rank 1 and each gets the point.
    if (rule.keyStatistic &&
        SeasonStatDenseRank(candidate.player, facts.season, rule.side == Side::Offence ? "PSOF"_cc : "PSDE"_cc,
                            *rule.keyStatistic) == kLeague)
        ++points;
    return DbResult::Ok;
}

DbResult CandidatesOf(const StarRule& rule, std::vector<Candidate>& candidates)
{
    // The caller's list is replaced, not added to. Candidates are gathered in full before one is
    // marked, which keeps this scan on PICN = 0 apart from the updates of that same field in
    // ChooseForPosition.
    candidates.clear();
    for (const int32_t position : rule.positions) {
        if (position == kNone)
            continue;
        // Present stars are left out and are not weighed again; they lose the mark only through
        // their overall.
        DbScan players("select * from PLAY where PPOS = ? and PICN = 0 and PYRP >= ? and POVR >= ?"_q, position,
                       kLeastYearsPro, kLeastOverall);
        while (players.Next()) {
            if (!MeetsFloors(players, rule))
                continue;
            const PlayerId player = players.Int("PGID"_cc);
            // A player with no career row gets 0 for games and starts and drops out here.
            const int32_t games = DbValueOr(0, "select cgmp from PCNG where PGID = ?"_q, player);
            const int32_t starts = DbValueOr(0, "select cgms from PCNG where PGID = ?"_q, player);
            if (games >= kLeastCareerGames && starts >= kLeastCareerStarts)
                candidates.push_back({player, players.Int("TGID"_cc)});
        }
        DB_TRY(AllowNoRow(players.Result()));
    }
    return DbResult::Ok;
}

DbResult ChooseForPosition(const StarRule& rule, const LeagueFacts& facts)
{
    std::vector<Candidate> candidates;
    DB_TRY(CandidatesOf(rule, candidates));
    for (const Candidate& candidate : candidates) {
        int32_t points = 0;
        DB_TRY(StarPoints(candidate, rule, facts, points));
        // Points below the mark change nothing: the player keeps PICN = 0 and may be weighed again
        // in another run.
        if (points >= kPointsForStar)
            DB_TRY(DbExec("update PLAY set PICN = 1 where PGID = ?"_q, candidate.player));
    }
    return DbResult::Ok;
}

DbResult Selection(LeagueFacts& facts)
{
    DB_TRY(TeamLeadersBuild(facts));
    // Has to come before the rules, whose award and all-star points are read from this tally;
    // StarPlayersChoose frees it.
    DB_TRY(AwardTallyBuild());
    DB_TRY(BigMarketsBuild(facts));
    DB_TRY(TeamRanks(facts));
    DB_TRY(Finalists(facts));
    // A failure here is not passed on, unlike those above: the selection goes on with kNoSeason.
    if (DbExec("select SEYR into ? from SEAI"_q, &facts.season) != DbResult::Ok)
        facts.season = kNoSeason;
    // The final update cannot undo a mark made in this loop, because a candidate needs an overall
    // of 90 and the marks cleared are those below 75.
    for (const StarRule& rule : kStarRules) {
        DB_TRY(ChooseForPosition(rule, facts));
        ProgressPump();
    }
    return AllowNoRow(DbExec("update PLAY set PICN = 0 where PICN = 1 and POVR < ?"_q, kFadedOverall));
}

}  // namespace

DbResult StarPlayersChoose()
{
    LeagueFacts facts;
    // The result is held rather than returned at once, so that the award tally is freed after a
    // failed selection as well.
    const DbResult result = Selection(facts);
    AwardTallyFree();
    return result;
}

DbResult YearAwardsRecord(int32_t season)
{
    // A franchise opened as new has no season of its own to honour yet.
    if (FranOpenedAsNew())
        return DbResult::Ok;
    // The whole league is handled as one more group ahead of the conferences, so a category can
    // give a league winner and one for each conference.
    std::vector<int32_t> groups{kWholeLeague};
    const std::span<const int32_t> conferences = LeagueConferences();
    groups.insert(groups.end(), conferences.begin(), conferences.end());
    for (const int32_t group : groups)
        for (int32_t category = 0; category < kPlayerSeasonAwardCount; ++category) {
            AwardRanking ranking;
            DB_TRY(AwardSeasonCandidates(group, static_cast<SeasonAward>(category), ranking));
            // A category without candidates leaves no row in AYPL for that group.
            if (ranking.empty())
                continue;
            // The ranking's first entry is taken as the winner; the rest of it is not used.
            const AwardCandidate& winner = ranking.front();
            DB_TRY(DbExec("insert into AYPL set SEYR = ?, PGID = ?, PAat = ?, CGID = ?"_q, season, winner.id, category,
                          group == kWholeLeague ? kWholeLeague : winner.conference));
            ProgressPump();
        }
    return DbResult::Ok;
}

}  // namespace franchise
