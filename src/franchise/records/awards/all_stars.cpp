// The all-star squads: late in the season each conference takes its best players of this season by roster position,
// passing over those whose injury will outlast the game, and fills what stays short with healthy players.
#include "franchise/records/awards/all_stars.h"

#include "franchise/data/work_section.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/roster/all_star_rosters.h"
#include "franchise/records/awards/award_tables.h"
#include "franchise/records/awards/awards.h"
#include "franchise/records/stats/scoring.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/steps/team_steps.h"

#include <algorithm>
#include <array>
#include <vector>

namespace franchise {

namespace {

// Scores the league's players for each all-star slot and writes the chosen ones to PPBS.
// AllStarSelectCheck decides by the week whether AllStarSelect runs; that empties PPBS, ranks each
// slot's candidates through a scored working table, inserts the best and hands over to AllStarFill
// for the places left. PPBS is the state these steps share: who is taken and how full a squad is
// are read back from it, so it must be cleared before a selection, and each insert must land
// before the next check. The kSlots table gives sizes, statistics and score inputs for them all.
constexpr FourCc kPlay = "PLAY"_cc;
constexpr FourCc kTeam = "TEAM"_cc;
constexpr FourCc kPositions = "PLPS"_cc;
constexpr FourCc kPassing = "PSOF"_cc;
constexpr FourCc kBlocking = "PSOL"_cc;
constexpr FourCc kDefence = "PSDE"_cc;
constexpr FourCc kKicking = "PSKI"_cc;
constexpr FourCc kReturns = "PSKP"_cc;
constexpr DbField kWins{kTeam, "TSWI"_cc};

/// Which bound a slot's candidates must pass, as the season goes on.
enum class SlotBound { None, PassAttempts, Punts };

// One row ties together a slot's size, the statistics table its candidates must have a line in,
// and the fields handed to the score. The row's index is the slot number stored in PPBS.PPOS, so
// rows can't be reordered alone.
struct AllStarSlot {
    int32_t players;  ///< for each conference
    FourCc stats;
    SlotBound bound;
    std::span<const DbField> inputs;  ///< in the order that the score takes them
};

// AwardScoreAllStar reads these lists by index, not by field code: here saya is input 1 and the
// wins are input 5. A field moved or inserted changes the score without any error, so list and
// formula must change together.
constexpr DbField kPasserInputs[] = {{kPassing, "saat"_cc}, {kPassing, "saya"_cc}, {kPassing, "sacm"_cc},
                                     {kPassing, "satd"_cc}, {kPassing, "sain"_cc}, kWins};
constexpr DbField kBackInputs[] = {
    {kPassing, "suya"_cc}, {kPassing, "scya"_cc}, {kPassing, "sutd"_cc}, {kPassing, "sufu"_cc}, kWins};
constexpr DbField kReceiverInputs[] = {
    {kPassing, "suya"_cc}, {kPassing, "scya"_cc}, {kPassing, "scca"_cc}, {kPassing, "sctd"_cc}, kWins};
// The last input comes from the player's own row rather than from a statistics table, and it
// follows the wins, so the wins are input 2 here and the rating input 3.
constexpr DbField kLinemanInputs[] = {{kBlocking, "sopa"_cc}, {kBlocking, "sosa"_cc}, kWins, {kPlay, "POVR"_cc}};
constexpr DbField kDefenderInputs[] = {{kDefence, "ssin"_cc}, {kDefence, "slff"_cc}, {kDefence, "slfr"_cc},
                                       {kDefence, "slsk"_cc}, {kDefence, "sdta"_cc}, kWins};
constexpr DbField kKickerInputs[] = {{kKicking, "skfm"_cc},
                                     {kKicking, "skfa"_cc},
                                     {kKicking, "skem"_cc},
                                     {kKicking, "skea"_cc},
                                     {kKicking, "sktb"_cc},
                                     {kKicking, "sknk"_cc},
                                     kWins};
constexpr DbField kPunterInputs[] = {{kKicking, "spya"_cc}, {kKicking, "spat"_cc}, {kKicking, "sppt"_cc}, kWins};
constexpr DbField kReturnerInputs[] = {
    {kReturns, "srky"_cc}, {kReturns, "srpy"_cc}, {kReturns, "srkt"_cc}, {kReturns, "srpt"_cc}, kWins};

/// By roster position (PDRP), and last the returners, who may play any position.
constexpr std::array<AllStarSlot, kAllStarSlotCount> kSlots{{
    {3, kPassing, SlotBound::PassAttempts, kPasserInputs},
    {3, kPassing, SlotBound::None, kBackInputs},
    {2, kPassing, SlotBound::None, kBackInputs},
    {6, kPassing, SlotBound::None, kReceiverInputs},
    {3, kPassing, SlotBound::None, kReceiverInputs},
    {4, kBlocking, SlotBound::None, kLinemanInputs},
    {4, kBlocking, SlotBound::None, kLinemanInputs},
    {2, kBlocking, SlotBound::None, kLinemanInputs},
    {4, kDefence, SlotBound::None, kDefenderInputs},
    {3, kDefence, SlotBound::None, kDefenderInputs},
    {4, kDefence, SlotBound::None, kDefenderInputs},
    {2, kDefence, SlotBound::None, kDefenderInputs},
    {4, kDefence, SlotBound::None, kDefenderInputs},
    {2, kDefence, SlotBound::None, kDefenderInputs},
    {2, kDefence, SlotBound::None, kDefenderInputs},
    {1, kKicking, SlotBound::None, kKickerInputs},
    {1, kKicking, SlotBound::Punts, kPunterInputs},
    {2, kReturns, SlotBound::None, kReturnerInputs},
}};
/// The kickers' slot takes its players by position group, since the kickers are one group of their own.
constexpr int32_t kKickerSlot = 15;

/// The players of each conference in the slots of roster positions, returners not counted.
constexpr int32_t kSquadSize = 50;
constexpr TeamId kLastLeagueTeamId = 1008;
constexpr int32_t kPercent = 100;
// Hundredths keep the weekly bounds in whole numbers: 12.5 attempts and 0.93 punts for each week.
constexpr int32_t kAttemptsPerWeekHundredths = 1250;
constexpr int32_t kPuntsPerWeekHundredths = 93;
/// The share of the regular season, in percent, from which the squads are chosen after every week.
constexpr int32_t kSelectionFromPercent = 83;
/// PBvc of a player whom the fill added.
constexpr int32_t kFilledScore = 1;

// Unsigned arithmetic wraps where signed overflow would be undefined; a negative value turns into
// a very large one, which matters in comparisons and divisions.
[[nodiscard]] uint32_t U(int32_t value)
{
    return static_cast<uint32_t>(value);
}

/// One of the selection's candidates, by his score.
struct Candidate {
    PlayerId player;
    TeamId team;
    int32_t conference;
    int32_t score;
};

// Builds the joined query for one slot, has the AllStar routine score its rows, and appends those
// with a score above 0 to out, best first. It does not clear out; SlotRanking does. The bound
// counts only in slots whose row names one.
DbResult SlotCandidates(int32_t slot, int32_t year, int32_t bound, std::vector<Candidate>& out)
{
    const AllStarSlot& row = kSlots[static_cast<size_t>(slot)];
    DbTableList tables(kPlay);
    DbCond where = DbCol(kPlay, "TGID"_cc) >= 0 && DbCol(kPlay, "TGID"_cc) <= kLastLeagueTeamId;
    if (slot == kAllStarReturnerSlot) {
        // Returners start from their statistics table and skip PLPS, so a player of any position
        // with a line this year is a candidate.
        tables = DbTableList(kReturns);
        tables.Join(kPlay, DbCol(kPlay, "PGID"_cc) == DbCol(kReturns, "PGID"_cc));
        where = where && DbCol(kReturns, "SEYR"_cc) == year;
    } else {
        tables = DbTableList(kPositions);
        // PLPS translates a player's PPOS into the roster position or position group by which the
        // slot filters.
        tables.Join(kPlay, DbCol(kPlay, "PPOS"_cc) == DbCol(kPositions, "PPOS"_cc));
        DbCond on = DbCol(row.stats, "PGID"_cc) == DbCol(kPlay, "PGID"_cc) && DbCol(row.stats, "SEYR"_cc) == year;
        if (row.bound == SlotBound::PassAttempts)
            on = on && DbCol(row.stats, "saat"_cc) >= bound;
        if (row.bound == SlotBound::Punts)
            on = on && DbCol(row.stats, "spat"_cc) >= bound;
        tables.Join(row.stats, on);
        where = where && (slot == kKickerSlot ? DbCol(kPositions, "PPGR"_cc) == static_cast<int32_t>(PositionGroup::K)
                                              : DbCol(kPositions, "PDRP"_cc) == slot);
    }
    tables.Join(kTeam, DbCol(kTeam, "TGID"_cc) == DbCol(kPlay, "TGID"_cc));
    // The score table is joined only to give the working table a score column to fill. A left join
    // keeps the players who have no row there; an inner join would drop them.
    tables.LeftJoin(kScoreTable, DbCol(kScoreTable, "PGID"_cc) == DbCol(kPlay, "PGID"_cc));
    DbValueList columns{{{kPlay, "PGID"_cc}}, {{kPlay, "TGID"_cc}}, {{kTeam, "CGID"_cc}}};
    std::vector<FourCc> inputs;
    // The inputs are added in the order of the slot's list and the score column last, the layout
    // that the scoring routine expects of a row.
    for (const DbField& field : row.inputs) {
        columns.Add(field);
        inputs.push_back(field.code);
    }
    columns.Add({kScoreTable, kScoreField});
    WorkingTable table;
    DB_TRY(AwardCandidateTable(AwardCalc::AllStar, tables, where, columns, inputs, slot, table));
    DbScan rows(table.Id(), DbCol(kScoreField) > 0, {{kScoreField, DbDirection::Descending}});
    while (rows.Next())
        out.push_back({rows.Int("PGID"_cc), rows.Int("TGID"_cc), rows.Int("CGID"_cc), rows.Int(kScoreField)});
    return AllowNoRow(rows.Result());
}

/// The slot's candidates; where a bound leaves none at all, those without it.
DbResult SlotRanking(int32_t slot, int32_t year, int32_t week, std::vector<Candidate>& out)
{
    out.clear();
    int32_t bound = 0;
    // The bound grows with the season and rounds down: in week 13 it is 14 * 1250 / 100 = 175
    // attempts, and for punts 14 * 93 / 100 = 13.
    if (kSlots[static_cast<size_t>(slot)].bound == SlotBound::PassAttempts)
        bound = static_cast<int32_t>(U(week + 1) * kAttemptsPerWeekHundredths / kPercent);
    if (kSlots[static_cast<size_t>(slot)].bound == SlotBound::Punts)
        bound = static_cast<int32_t>(U(week + 1) * kPuntsPerWeekHundredths / kPercent);
    DB_TRY(SlotCandidates(slot, year, bound, out));
    // A bound of 0 has already been tried by the first call, so only a real bound is worth a
    // second query.
    if (out.empty() && bound != 0)
        DB_TRY(SlotCandidates(slot, year, 0, out));
    return DbResult::Ok;
}

// Walks each slot's ranking once for both conferences, taking a player if his side still has room.
// Slots go in rising order with the returners last, so a player already chosen at his position
// can't take a returner's place too.
DbResult SelectSlots(const ConferencePair& pair, int32_t year, int32_t week, int32_t allStarWeek)
{
    PlayerId entry = kFirstAllStarEntry;
    std::vector<Candidate> ranking;
    for (int32_t slot = 0; slot < kAllStarSlotCount; ++slot) {
        DB_TRY(SlotRanking(slot, year, week, ranking));
        std::array<int32_t, 2> left{AllStarSlotSize(slot), AllStarSlotSize(slot)};
        for (const Candidate& c : ranking) {
            if (left[0] == 0 && left[1] == 0)
                break;
            // A team whose conference is neither of the pair gives -1, and its players are passed
            // over.
            const int32_t side = c.conference == pair.first ? 0 : c.conference == pair.second ? 1 : -1;
            if (side < 0 || left[static_cast<size_t>(side)] == 0)
                continue;
            if (!AllStarAvailable(c.player, week, allStarWeek) || AllStarIsSelected(c.player))
                continue;
            --left[static_cast<size_t>(side)];
            const PlayerId number = entry++;
            // PGID takes the running entry number, while POID keeps the player's own id, which is
            // what AllStarIsSelected looks for. The insert comes before the next candidate is
            // checked, so nobody is taken twice.
            DB_TRY(DbExec("insert into PPBS set PGID = ?, CGID = ?, TGID = ?, PBvc = ?, POID = ?, PPOS = ?"_q, number,
                          c.conference, c.team, c.score, c.player, slot));
        }
    }
    return DbResult::Ok;
}

// Returners are left out because kSquadSize is the sum of the sizes of slots 0 to 16; counting
// them would make a squad look full two places early.
[[nodiscard]] int32_t SquadCount(int32_t conference)
{
    return DbCount("select * from PPBS where CGID = ? and PPOS != ?"_q, conference, kAllStarReturnerSlot);
}

/// One conference's short slots, from the league's players by rising overall rating.
DbResult FillConference(int32_t conference, const ConferencePair& pair, DbScan& players, PlayerId& entry)
{
    for (int32_t slot = 0; slot < kAllStarReturnerSlot; ++slot) {
        // Counting what the selection left means that only the missing places are filled: a slot
        // of 6 that holds 4 gets at most 2 more.
        int32_t count = DbCount("select * from PPBS where CGID = ? and PPOS = ?"_q, conference, slot);
        // The scan is shared by all slots and both conferences and stops wherever the last slot
        // was satisfied, so each slot must start again from the top.
        players.Rewind();
        while (count < AllStarSlotSize(slot) && players.Next()) {
            const PlayerId player = players.Int({kPlay, "PGID"_cc});
            const TeamId team = players.Int({kPlay, "TGID"_cc});
            if (players.Int({kPositions, "PDRP"_cc}) != slot || LeagueTeamConf(team) != conference)
                continue;
            // Stricter than AllStarAvailable: here any injury row rules a player out, however soon
            // he will be back.
            if (AllStarIsSelected(player) || DbExists("select * from INJY where PGID = ?"_q, player))
                continue;
            DB_TRY(DbExec("insert into PPBS set PGID = ?, POID = ?, CGID = ?, TGID = ?, PBvc = ?, PPOS = ?"_q, entry,
                          player, conference, team, kFilledScore, slot));
            // The caller's number moves on with each insert, so the second conference continues
            // where the first stopped and no PGID repeats.
            ++entry;
            ++count;
        }
        DB_TRY(players.Result());
        if (SquadCount(pair.first) >= kSquadSize && SquadCount(pair.second) >= kSquadSize)
            break;
    }
    return DbResult::Ok;
}

}  // namespace

int32_t AllStarSlotSize(int32_t slot)
{
    return slot >= 0 && slot < kAllStarSlotCount ? kSlots[static_cast<size_t>(slot)].players : 0;
}

// Adds weighted statistics and the team's wins in whole numbers, so each quotient drops its
// fraction. An input that is missing counts as 0, and so does a division by zero.
int32_t AwardScoreAllStar(int32_t slot, std::span<const int32_t> in)
{
    const auto at = [&](size_t i) { return i < in.size() ? in[i] : 0; };
    const auto div = [](int32_t a, int32_t b) { return b == 0 ? 0 : static_cast<int32_t>(U(a) / U(b)); };
    if (slot == 0) {
        // The rating is cut to a whole number first. With 3500 saya, a rating of 90 and 10 wins
        // the score is 35 + 45 + 10 = 90.
        const auto rating = static_cast<int32_t>(StatPasserRating(at(0), at(1), at(2), at(3), at(4)));
        return at(1) / 100 + div(rating, 2) + at(5);
    }
    // For 1200 suya, 300 scya, 11 sutd, 2 sufu and 10 wins: 27 - 6 + 10 + 40 + 10 = 81.
    if (slot <= 2)
        return div(5 * at(2), 2) - 3 * at(3) + at(1) / 30 + at(0) / 30 + at(4);
    if (slot <= 4)
        return div(3 * at(3), 2) + at(1) / 35 + at(2) / 3 + at(4);
    if (slot <= 7)
        return div(at(3), 4) + at(0) - at(1) + at(2);
    // For 100 sdta, 2 slff, 8 slsk, 1 ssin and 10 wins: 20 + 2 * 10 + 3 + 10 = 53.
    if (slot <= 14)
        return div(at(4), 5) + 2 * (at(1) + at(3)) + 3 * at(0) + at(5);
    // Volume and accuracy both count: 27 skfm from 30 skfa with 10 wins give 27 + 90 / 3 + 10 =
    // 67. Without attempts the middle term is 0.
    if (slot == kKickerSlot)
        return static_cast<int32_t>(U(at(0)) + U(div(at(0) * kPercent, at(1))) / 3 + U(at(6)));
    if (slot == 16)
        return static_cast<int32_t>(U(at(2)) + U(div(at(0), at(1))) + U(at(3)));
    if (slot == kAllStarReturnerSlot)
        return 3 * (at(2) + at(3)) + at(1) / 30 + at(0) / 30 + at(4);
    return 0;
}

bool AwardScoreAllStar(DbValueList* row, int32_t slot)
{
    if (slot < 0 || slot >= kAllStarSlotCount)
        return false;
    return AwardScoreRow(row, [&](std::span<const int32_t> inputs) -> std::optional<int32_t> {
        return AwardScoreAllStar(slot, inputs);
    });
}

bool AllStarIsSelected(PlayerId player)
{
    return DbExists("select * from PPBS where POID = ?"_q, player);
}

// The injury must end before the all-star week, not in it: in week 14 with the game in week 18, 3
// weeks out gives 17 and he can play, 4 gives 18 and he can't.
bool AllStarAvailable(PlayerId player, int32_t week, int32_t allStarWeek)
{
    if (!DbExists("select * from INJY where PGID = ?"_q, player))
        return true;
    return U(InjWeeksOutOf(player) + week) < U(allStarWeek);
}

DbResult AllStarSelect()
{
    int32_t year = 0;
    int32_t week = 0;
    int32_t allStarWeek = 0;
    DbResult read = DbExec("select SEYR into ?, SEWN into ? from SEAI"_q, &year, &week);
    if (read == DbResult::Ok)
        read = DbExec("select SEWN into ? from SCHD where SEWT = ?"_q, &allStarWeek, WeekType::AllStar);
    // Without a season row or an all-star week there is nothing to rank by, so the squads are only
    // filled; the caller still gets the no-row result.
    if (IsNoRow(read)) {
        DB_TRY(AllStarFill());
        return read;
    }
    DB_TRY(read);
    // Old rows must go first: they would mark their players as taken, and the entry numbers start
    // over.
    DB_TRY(AllowNoRow(DbExec("delete from PPBS"_q)));  // an empty selection has nothing to delete
    const ConferencePair pair = ConferenceOrderOf(year);
    // The season's lines are looked up by player again and again while the squads are chosen.
    constexpr FourCc kIndex = static_cast<FourCc>(0x1234);
    std::vector<FourCc> indexed;
    const WorkSection section("AwardCalc");
    for (const FourCc table : {kPassing, kBlocking, kDefence, kKicking}) {
        if (DbCreateIndex(table, kIndex, {{"PGID"_cc, DbDirection::Ascending}}, DbCol("SEYR"_cc) == year) ==
            DbResult::Ok)
            indexed.push_back(table);
    }
    // The result is held until the indexes are dropped, so that a failed selection doesn't leave
    // them behind.
    const DbResult selected = SelectSlots(pair, year, week, allStarWeek);
    for (const FourCc table : indexed)
        (void)DbDropIndex(table, kIndex);  // an index that went with a reload needs no dropping
    DB_TRY(AllowNoRow(selected));
    return AllStarFill();
}

DbResult AllStarFill()
{
    int32_t year = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &year));
    const ConferencePair pair = ConferenceOrderOf(year);
    if (SquadCount(pair.first) >= kSquadSize && SquadCount(pair.second) >= kSquadSize)
        return DbResult::Ok;
    PlayerId entry = kFirstAllStarEntry;
    PlayerId largest = 0;
    const DbResult last = DbExec("select max(PGID) into ? from PPBS"_q, &largest);
    // New entries follow the highest number in use: after 32650 comes 32651. Only when no row is
    // reported does numbering start at kFirstAllStarEntry.
    if (last == DbResult::Ok)
        entry = largest + 1;
    else if (!IsNoRow(last))
        return last;
    DbScan players("select * from PLAY inner join PLPS on PLPS.PPOS = PLAY.PPOS where PLAY.TGID >= 0 and "
                   "PLAY.TGID <= ? order by PLAY.POVR asc"_q,
                   kLastLeagueTeamId);
    DB_TRY(players.Result());
    for (const int32_t conference : {pair.first, pair.second})
        DB_TRY(FillConference(conference, pair, players, entry));
    return DbResult::Ok;
}

DbResult AllStarSelectCheck(int32_t week, WeekType type)
{
    if (!DbExists("select * from SCHD where SEWT = ?"_q, WeekType::AllStar))
        return DbResult::Ok;
    int32_t regularWeeks = 0;
    DB_TRY(DbExec("select SERW into ? from SEAI"_q, &regularWeeks));
    // A league set up anew has no season of its own to pick from: it plays the squads it came with, which take the
    // field once the play-offs are done.
    if (FranGetOpenMode() == FranOpenMode::New)
        return type == WeekType::Championship ? AllStarRostersBuild() : DbResult::Ok;
    // The squads stay as they are in the week of the game itself; the test for zero also protects
    // the division below.
    if (type == WeekType::AllStar || regularWeeks == 0)
        return DbResult::Ok;
    // The percentage is rounded down: of 17 weeks, week 13 gives 1400 / 17 = 82 and is too early,
    // week 14 gives 88 and selects.
    if (U(week + 1) * kPercent / U(regularWeeks) < U(kSelectionFromPercent))
        return DbResult::Ok;
    return AllStarSelect();
}

}  // namespace franchise
