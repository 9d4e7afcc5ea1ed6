// The run makers of the weekly news.
#include "franchise/records/news/run_makers.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/news/story_candidates.h"
#include "franchise/season/fran_random.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace franchise {

namespace {

constexpr int32_t kResultStory = 4;
constexpr int32_t kPreviewStory = 5;
constexpr int32_t kRatingStory = 9;
constexpr int32_t kFreeAgentStory = 21;
constexpr int32_t kFormerPlayerOverall = 80;
// Counts ten in the preview's third parameter, so that it can be added to the 1 for a former
// player and both facts can still be read from the sum.
constexpr int32_t kHeadSkivorsOldTeam = 10;
// Puts the opponent's class in the hundreds of the fourth parameter, above the home team's class.
constexpr int32_t kAwayClassDigits = 100;
constexpr int32_t kLastOffensivePosition = 9;
constexpr int32_t kFirstDefensivePosition = 10;
constexpr int32_t kLastDefensivePosition = 18;
// Cuts the second range's low bound down to the star value that the free agent query compares with
// PICN.
constexpr int32_t kLowByte = 0xFF;
/// The weeks of the later play-off rounds, in which a play-off week's previews look ahead.
constexpr int32_t kDivisionalWeek = 18;
constexpr int32_t kConferenceWeek = 19;
constexpr int32_t kChampionshipWeek = 20;
constexpr int32_t kRecordStory = 14;
constexpr int32_t kOffenceStory = 16;
constexpr int32_t kDefenceStory = 17;
constexpr int32_t kContractYearStory = 19;
constexpr int32_t kFillerStory = 24;
constexpr int32_t kRookieContractStory = 26;
constexpr int32_t kDraftGradeStory = 27;
// Both comeback limits are leads seen from the winner's side, hence negative: -17 stands for a
// winner who was 17 points behind at half-time, -10 for one who was 10 behind after three
// quarters.
constexpr int32_t kHalfTimeComeback = -17;
constexpr int32_t kThreeQuarterComeback = -10;
constexpr int32_t kClassDigits = 100;
constexpr int32_t kLastLeagueTeamId = 1008;
constexpr int32_t kStarOverall = 80;
constexpr int32_t kRookieContractSeasons = 3;
constexpr Phase kPreseasonEnd = Phase::PreseasonEnd;
/// SCHD.GSTA of a played game: away win, home win, tie.
constexpr int32_t kFirstFinal = 2;
constexpr int32_t kLastFinal = 4;

// Builds the candidate of a run maker. References left out stay kStoryAny, and the kind is 0,
// unlike the stories of staff moves and franchise tags, which carry an id there by which they are
// withdrawn.
StoryCandidate Candidate(LeaguePeriod period, TeamId team, const StoryDef* def, int32_t r1 = kStoryAny,
                         int32_t r2 = kStoryAny, int32_t r3 = kStoryAny)
{
    return {period, team, {r1, r2, r3}, 0, def};
}

/// The first definition of the type that runs in the period and whose one parameter's range takes the value.
const StoryDef* FirstAccepting(int32_t type, LeaguePeriod period, size_t parameter, int32_t value)
{
    // Definitions are tried in their stored order and the first match ends the search, so the
    // order decides between overlapping ranges. Only the one parameter is compared; the
    // definition's other three ranges play no part.
    for (int32_t n = 0; n < StoryDefCount(type, period); ++n) {
        const StoryDef* def = StoryDefNth(type, period, n);
        if (StoryRangeAccepts(def->low[parameter], def->high[parameter], value))
            return def;
    }
    return nullptr;
}

// The points of both sides summed over the first periods of a game; zero for both until a read
// fills them in.
struct Points {
    int32_t home = 0;
    int32_t away = 0;
};

// Adds up the period scores of one game from its start through lastPeriod: 2 gives the score at
// half-time, 3 the score after three quarters. A game without period rows leaves the points as the
// caller set them and isn't an error.
DbResult PointsThrough(int32_t season, WeekType type, int32_t week, int32_t game, int32_t lastPeriod, Points& points)
{
    return AllowNoRow(DbExec("select sum(GHSC) into ?, sum(GASC) into ? from BQTR where SEYR = ? and SEWT = ? and "
                             "SEWN = ? and SGNM = ? and GQTR <= ?"_q,
                             &points.home, &points.away, season, type, week, game, lastPeriod));
}

// Ranks the teams by two season fields and by their sum, then offers up to three stories for each
// team, one for each rank that some definition accepts. The field names are bound into the query,
// so offence and defence share this code and differ only in fields and order.
DbResult RankStories(int32_t type, FourCc firstField, FourCc secondField, RankOrder order, LeaguePeriod period)
{
    // Spares the table scan and the three sorts when no definition could use the ranks.
    if (StoryDefCount(type, period) == 0)
        return DbResult::Ok;
    const size_t teams = LeagueTeams().size();
    std::vector<TeamRankRecord> records;
    TeamId team = kNoTeam;
    int32_t first = 0;
    int32_t second = 0;
    DbScan rows("select TGID into ?, ? into ?, ? into ? from TSSE"_q, &team, firstField, &first, secondField, &second);
    while (rows.Next())
        records.push_back({team, first, second});
    DB_TRY(rows.Result());
    // Without one row for each team the ranks would mean nothing.
    if (records.size() != teams || teams == 0)
        return DbResult::Ok;
    // Equal values keep their order from the sort before.
    const auto rank = [&](RankKey key, int32_t TeamRankRecord::*into) {
        // The sorts run one after another on the same records, so their order matters: teams level
        // on the second value stay in the order of the first, and teams level on the sum stay in
        // the order of the second.
        std::ranges::stable_sort(records, [&](const TeamRankRecord& a, const TeamRankRecord& b) {
            return StoryRankCompare(a, b, key, order) < 0;
        });
        // Ranks are places from 1 up and are never shared: two teams with equal values at the top
        // get 1 and 2, not 1 and 1.
        for (size_t i = 0; i < records.size(); ++i)
            records[i].*into = static_cast<int32_t>(i) + 1;
    };
    rank(RankKey::First, &TeamRankRecord::firstRank);
    rank(RankKey::Second, &TeamRankRecord::secondRank);
    rank(RankKey::Sum, &TeamRankRecord::sumRank);
    for (const TeamRankRecord& r : records) {
        // The definition's ranges run sum, second, first, not in the order of the record's fields.
        // The story's references are given in that same order, so the two must be changed
        // together.
        for (const auto& [parameter, value] :
             {std::pair{size_t{0}, r.sumRank}, std::pair{size_t{1}, r.secondRank}, std::pair{size_t{2}, r.firstRank}}) {
            // The three ranks are tested apart from each other. A team that is 1st by sum, 5th by
            // the second value and 2nd by the first can thus be offered under a different
            // definition for each.
            if (const StoryDef* def = FirstAccepting(type, period, parameter, value))
                DB_TRY(StoryCandidateAdd(Candidate(period, r.team, def, r.sumRank, r.secondRank, r.firstRank)));
        }
    }
    return DbResult::Ok;
}

/// The week whose games a preview looks at; none for a week type without one.
std::optional<int32_t> PreviewWeek(WeekType type, int32_t week)
{
    // Before the play-offs the preview is for the following week, so week 4 looks at week 5. In
    // the play-off rounds the answer is a fixed week, whatever number was passed in. Week types
    // not listed get no previews.
    switch (type) {
    case WeekType::Preseason:
    case WeekType::Regular:
        return week + 1;
    case WeekType::WildCard:
        return kDivisionalWeek;
    case WeekType::Divisional:
        return kConferenceWeek;
    case WeekType::Conference:
        return kChampionshipWeek;
    default:
        return std::nullopt;
    }
}

/// A good player of the team who played last season for the opponent; failing that, the last one looked at.
DbResult FormerPlayer(TeamId team, TeamId opponent, int32_t lastSeason, bool& found, PlayerId& player)
{
    // Both results are reset first, so a team without a fitting player reports found as false and
    // kNoPlayer, not what the caller's variables held before.
    found = false;
    player = kNoPlayer;
    PlayerId candidate = kNoPlayer;
    // The order by PIMP makes the first match the one with the highest PIMP, and the search can
    // stop there.
    DbScan players("select PGID into ? from PLAY where TGID = ? and PYWT = 0 and POVR >= ? order by PIMP desc"_q,
                   &candidate, team, kFormerPlayerOverall);
    while (players.Next()) {
        // Set before the checks below, so that the story still has a player to name when nobody
        // came from the opponent.
        player = candidate;
        // The season row holds the club's TOID, not its TGID, so it can't be compared with the
        // opponent directly.
        int32_t identity = kNoTeam;
        const DbResult read =
            DbExec("select sgYY into ? from PSNG where PGID = ? and SEYR = ?"_q, &identity, candidate, lastSeason);
        // A player without a row for last season is passed over; another kind of failure ends the
        // search and is returned.
        if (IsNoRow(read))
            continue;
        DB_TRY(read);
        if (identity == kNoTeam)
            continue;
        TeamId club = kNoTeam;
        // Turns the TOID into the current TGID. If no team has it, club stays kNoTeam, which can't
        // match, as the caller has already passed over a missing opponent.
        DB_TRY(AllowNoRow(DbExec("select TGID into ? from TEAM where TOID = ?"_q, &club, identity)));
        if (club == opponent) {
            found = true;
            break;
        }
    }
    return players.Result();
}

}  // namespace

// Negative when a comes before b, zero when they are level, which lets the stable sort keep their
// earlier order. The result is a plain difference, so the values must be small enough for it not
// to overflow.
int32_t StoryRankCompare(const TeamRankRecord& a, const TeamRankRecord& b, RankKey key, RankOrder order)
{
    const auto value = [key](const TeamRankRecord& r) {
        switch (key) {
        case RankKey::First:
            return r.first;
        case RankKey::Second:
            return r.second;
        case RankKey::Sum:
            return r.Sum();
        }
        return 0;
    };
    // With 400 for a and 350 for b, MostFirst gives 350 - 400 = -50 and a comes first; FewestFirst
    // gives 50 and b does.
    return order == RankOrder::MostFirst ? value(b) - value(a) : value(a) - value(b);
}

// Offers at most one preview for each home team of the target week. A read that fails for one team
// skips that team alone, while a failure to add a candidate ends the maker.
DbResult StoryGamePreviews(WeekType type, int32_t week, Phase, LeaguePeriod period)
{
    const std::optional<int32_t> target = PreviewWeek(type, week);
    if (!target)
        return DbResult::Ok;
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    for (const TeamId team : LeagueTeams()) {
        TeamId opponent = kNoTeam;
        // The team is looked up as the host, so a game is found once and not again from the
        // visitor's side. A team that is away or idle that week has no row and is skipped.
        if (DbExec("select GATG into ? from SCHD where SEWN = ? and GHTG = ?"_q, &opponent, *target, team) !=
                DbResult::Ok ||
            opponent == kNoTeam || team == kNoTeam)
            continue;
        std::array<TeamId, 3> rivals{};
        if (DbExec("select TRV1 into ?, TRV2 into ?, TRV3 into ? from TEAM where TGID = ?"_q, &rivals[0], &rivals[1],
                   &rivals[2], team) != DbResult::Ok)
            continue;
        TeamId lastTeam = kNoTeam;
        // A team without a row for COPS 0 gets no preview, since the last team of that skivor is
        // part of what chooses the story.
        if (DbExec("select CLCT into ? from SKVR where TGID = ? and COPS = 0"_q, &lastTeam, team) != DbResult::Ok)
            continue;
        bool former = false;
        PlayerId player = kNoPlayer;
        // The season before the current one is searched, which is why the season was read ahead of
        // the loop.
        if (FormerPlayer(team, opponent, season - 1, former, player) != DbResult::Ok)
            continue;
        const int32_t rival = std::ranges::count(rivals, opponent) > 0 ? 1 : 0;
        // Takes one of four values: 0 for no tie, 1 for a former player, 10 for the skivor's old
        // team, 11 for both.
        const int32_t ties = (former ? 1 : 0) + (lastTeam == opponent ? kHeadSkivorsOldTeam : 0);
        // An opponent of class 3 visiting a team of class 1 gives 301. The two can be told apart
        // only while the home team's class stays below 100.
        const int32_t classes =
            kAwayClassDigits * TeamStoryClass(opponent, type, week) + TeamStoryClass(team, type, week);
        // The player is passed on even when he never played for the opponent; the third parameter
        // tells the definitions which case it is.
        if (const StoryDef* def = StoryDefFind(kPreviewStory, period, rival, kStoryAny, ties, classes))
            DB_TRY(StoryCandidateAdd(Candidate(period, team, def, opponent, player)));
    }
    return DbResult::Ok;
}

// Offers a story on the strength of each team, chosen by its three ratings and by CFUC. It does
// nothing outside the two week types tested first.
DbResult StoryTeamRatings(WeekType type, int32_t, Phase, LeaguePeriod period)
{
    if (type != WeekType::Preseason && type != WeekType::FirstSpecial)
        return DbResult::Ok;
    for (const TeamId team : LeagueTeams()) {
        int32_t overall = 0;
        int32_t offence = 0;
        int32_t defence = 0;
        DB_TRY(DbExec("select TROV into ?, TROF into ?, TRDE into ? from TEAM where TGID = ?"_q, &overall, &offence,
                      &defence, team));
        int32_t user = 0;
        // A team without such a skivor isn't an error here: user stays 0.
        DB_TRY(AllowNoRow(DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &user, team)));
        const StoryDef* def = StoryDefFind(kRatingStory, period, overall, offence, defence, user);
        if (!def)
            continue;
        PlayerId attack = kNoPlayer;
        PlayerId guard = kNoPlayer;
        // Nobody on offence leaves kNoPlayer in the story; a read that fails skips the team.
        const DbResult attackRead =
            DbExec("select PGID into ? from PLAY where TGID = ? and PPOS <= ? order by POVR desc"_q, &attack, team,
                   kLastOffensivePosition);
        if (attackRead != DbResult::Ok && !IsNoRow(attackRead))
            continue;
        // Stricter than the read for offence: a team with nobody at positions 10 to 18 gets no
        // story, as a missing row isn't Ok either.
        if (DbExec("select PGID into ? from PLAY where TGID = ? and PPOS >= ? and PPOS <= ? order by POVR desc"_q,
                   &guard, team, kFirstDefensivePosition, kLastDefensivePosition) == DbResult::Ok)
            DB_TRY(StoryCandidateAdd(Candidate(period, team, def, attack, guard)));
    }
    return DbResult::Ok;
}

// Works the other way round from the other makers: each definition's ranges become a query for
// free agents, and each player found is offered under that definition, without a team.
DbResult StoryMakeFreeAgents(WeekType, int32_t, Phase, LeaguePeriod period)
{
    for (int32_t n = 0; n < StoryDefCount(kFreeAgentStory, period); ++n) {
        const StoryDef* def = StoryDefNth(kFreeAgentStory, period, n);
        // A high bound of -1 means the low bound alone: low 85 with high -1 asks for an overall of
        // exactly 85, while low 85 with high 89 takes 85 through 89.
        const int32_t high = def->high[0] == -1 ? def->low[0] : def->high[0];
        PlayerId player = kNoPlayer;
        // Only the overall is searched as a range. Star value and position are taken from the low
        // bounds and must match exactly.
        DbScan agents("select PGID into ? from PLAY where TGID = ? and POVR >= ? and POVR <= ? and PICN = ? and "
                      "PPOS = ?"_q,
                      &player, kFreeAgentTeam, def->low[0], high, def->low[1] & kLowByte, def->low[2]);
        while (agents.Next())
            DB_TRY(StoryCandidateAdd(Candidate(period, kNoTeam, def, player)));
        DB_TRY(agents.Result());
    }
    return DbResult::Ok;
}

// Offers a story for the played games of the week, chosen by the classes of both teams, the margin
// and whether the winner came from behind.
DbResult StoryMakeGameResults(WeekType type, int32_t week, Phase phase, LeaguePeriod period)
{
    // The test relies on the numeric order of WeekType, in which Championship must stay the last
    // type that has game results.
    const auto typeValue = static_cast<int32_t>(type);
    if (phase == kPreseasonEnd || typeValue < 0 || typeValue > static_cast<int32_t>(WeekType::Championship))
        return DbResult::Ok;
    if (!DbExists("select * from SCHD where SEWN = ? and SEWT = ?"_q, week, type))
        return DbResult::Ok;
    int32_t mode = 0;
    int32_t season = 0;
    DB_TRY(DbExec("select MTYP into ? from MOIN"_q, &mode));
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    TeamId away = kNoTeam;
    TeamId home = kNoTeam;
    int32_t awayScore = 0;
    int32_t homeScore = 0;
    int32_t game = 0;
    int32_t status = 0;
    DbScan games("select GATG into ?, GHTG into ?, GASC into ?, GHSC into ?, SGNM into ?, GSTA into ? from SCHD "
                 "where SEWN = ? and SEWT = ?"_q,
                 &away, &home, &awayScore, &homeScore, &game, &status, week, type);
    while (games.Next()) {
        if (status < kFirstFinal || status > kLastFinal)
            break;
        Points half;
        Points threeQuarters;
        DB_TRY(PointsThrough(season, type, week, game, 2, half));
        DB_TRY(PointsThrough(season, type, week, game, 3, threeQuarters));
        const bool tied = homeScore == awayScore;
        const bool homeWon = homeScore > awayScore;
        const TeamId winner = homeWon ? home : away;
        const TeamId loser = homeWon ? away : home;
        // The lead is turned to the winner's side. A home team that wins 24 to 20 after trailing 0
        // to 17 at half-time has 0 - 17 = -17, which just counts as a comeback.
        const int32_t halfLead = homeWon ? half.home - half.away : half.away - half.home;
        const int32_t lateLead =
            homeWon ? threeQuarters.home - threeQuarters.away : threeQuarters.away - threeQuarters.home;
        int32_t p1 = 0;
        int32_t p2 = 0;
        int32_t p3 = 0;
        int32_t p4 = 0;
        // In a tie the class and margin parameters stay 0. The leads below were taken from the
        // visitor's side, so their size alone is compared: 17 or more at half-time, 10 or more
        // after three quarters.
        if (tied) {
            // Neither side won: a tie tells of a lead given away, whichever side held it.
            p3 = std::abs(halfLead) >= -kHalfTimeComeback ? 1 : 0;
            p4 = std::abs(lateLead) >= -kThreeQuarterComeback ? 1 : 0;
        } else {
            // Winner's class in the hundreds, loser's below: 2 beating 4 gives 204, and the
            // reverse result gives 402.
            p1 = TeamStoryClass(winner, type, week) * kClassDigits + TeamStoryClass(loser, type, week);
            p2 = std::abs(homeScore - awayScore);
            p3 = halfLead <= kHalfTimeComeback ? 1 : 0;
            p4 = lateLead <= kThreeQuarterComeback ? 1 : 0;
        }
        if (const StoryDef* def = StoryDefFind(kResultStory, period, p1, p2, p3, p4)) {
            const int32_t winnerScore = std::max(homeScore, awayScore);
            const int32_t loserScore = std::min(homeScore, awayScore);
            // The story belongs to the winner and refers to the loser; a tie has neither, so it
            // goes to the home team and refers to the visitor, with two equal scores.
            DB_TRY(StoryCandidateAdd(
                Candidate(period, tied ? home : winner, def, tied ? away : loser, winnerScore, loserScore)));
        }
    }
    return games.Result();
}

// Offers up to two stories for each team, one by its wins and losses and one by its standing, both
// with the same record as references.
DbResult StoryTeamRecords(WeekType, int32_t, Phase, LeaguePeriod period)
{
    if (StoryDefCount(kRecordStory, period) == 0)
        return DbResult::Ok;
    // A copy, so that the shuffle leaves the league's own list in its order.
    std::vector<TeamId> teams(LeagueTeams().begin(), LeagueTeams().end());
    const auto count = static_cast<int32_t>(teams.size());
    // Swaps each place with one drawn from the whole list, using one random number per team. The
    // draw serves as an index and so must stay below count.
    for (int32_t j = 0; j < count; ++j)
        std::swap(teams[static_cast<size_t>(j)], teams[static_cast<size_t>(FranRandom(0, count))]);
    for (const TeamId team : teams) {
        int32_t wins = 0;
        int32_t losses = 0;
        int32_t ties = 0;
        int32_t conferenceRank = 0;
        int32_t divisionRank = 0;
        if (DbExec("select TSWI into ?, TSLO into ?, TSTI into ?, tscs into ?, TSDS into ? from TEAM where TGID = ?"_q,
                   &wins, &losses, &ties, &conferenceRank, &divisionRank, team) != DbResult::Ok)
            continue;
        if (const StoryDef* def = StoryDefFind(kRecordStory, period, wins, losses, kStoryAny, kStoryAny))
            DB_TRY(StoryCandidateAdd(Candidate(period, team, def, wins, losses, ties)));
        // A rank of 0 is turned into the flag 1, and other ranks into 0. The record is left open
        // here, just as the ranks are left open in the search above.
        if (const StoryDef* def = StoryDefFind(kRecordStory, period, kStoryAny, kStoryAny, divisionRank == 0 ? 1 : 0,
                                               conferenceRank == 0 ? 1 : 0))
            DB_TRY(StoryCandidateAdd(Candidate(period, team, def, wins, losses, ties)));
    }
    return DbResult::Ok;
}

// Rank 1 goes to the highest value.
DbResult StoryOffenceRanks(WeekType, int32_t, Phase, LeaguePeriod period)
{
    return RankStories(kOffenceStory, "tsop"_cc, "tsor"_cc, RankOrder::MostFirst, period);
}

// Rank 1 goes to the lowest value, so a low figure counts as good for a defence.
DbResult StoryDefenceRanks(WeekType, int32_t, Phase, LeaguePeriod period)
{
    return RankStories(kDefenceStory, "tsdp"_cc, "tsdy"_cc, RankOrder::FewestFirst, period);
}

// Offers stories on players of league teams with PCYL at 1 and an overall of at least 80. The
// limit on TGID keeps out players whose team id lies above the league's.
DbResult StoryMakeContractYear(WeekType, int32_t, Phase, LeaguePeriod period)
{
    if (StoryDefCount(kContractYearStory, period) == 0)
        return DbResult::Ok;
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
    int32_t overall = 0;
    int32_t star = 0;
    int32_t position = 0;
    DbScan rows("select PGID into ?, TGID into ?, POVR into ?, PICN into ?, PPOS into ? from PLAY where PCYL = 1 and "
                "POVR >= ? and TGID <= ?"_q,
                &player, &team, &overall, &star, &position, kStarOverall, kLastLeagueTeamId);
    while (rows.Next()) {
        if (const StoryDef* def = StoryDefFind(kContractYearStory, period, overall, star, position, kStoryAny))
            DB_TRY(StoryCandidateAdd(Candidate(period, team, def, player)));
    }
    return rows.Result();
}

// Offers each definition of the type once, without conditions, team or references.
DbResult StoryMakeFillers(WeekType, int32_t, Phase, LeaguePeriod period)
{
    const int32_t count = StoryDefCount(kFillerStory, period);
    for (int32_t n = 0; n < count; ++n)
        DB_TRY(StoryCandidateAdd(Candidate(period, kNoTeam, StoryDefNth(kFillerStory, period, n))));
    return DbResult::Ok;
}

// Looks for players whose PYRP and PCON are both 3 and whose PCYL is 0. The contract year maker
// asks for PCYL 1, so a player can't fit both at once.
DbResult StoryMakeRookieContracts(WeekType, int32_t, Phase, LeaguePeriod period)
{
    if (period != LeaguePeriod::SeasonReview && period != LeaguePeriod::ResignStart)
        return DbResult::Ok;
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
    int32_t overall = 0;
    int32_t star = 0;
    DbScan rows("select PGID into ?, TGID into ?, POVR into ?, PICN into ? from PLAY where TGID <= ? and PYRP = ? and "
                "PCON = ? and PCYL = 0"_q,
                &player, &team, &overall, &star, kLastLeagueTeamId, kRookieContractSeasons, kRookieContractSeasons);
    while (rows.Next()) {
        if (const StoryDef* def = StoryDefFind(kRookieContractStory, period, overall, star, kStoryAny, kStoryAny))
            DB_TRY(StoryCandidateAdd(Candidate(period, team, def, player)));
    }
    return rows.Result();
}

// Offers a story on each team's draft, chosen by its grade alone, in the two periods tested first.
DbResult StoryDraftGrades(WeekType, int32_t, Phase, LeaguePeriod period)
{
    if (period != LeaguePeriod::Draft && period != LeaguePeriod::LateSigning)
        return DbResult::Ok;
    for (const TeamId team : LeagueTeams()) {
        int32_t grade = 0;
        if (DbExec("select DGRA into ? from DRTM where TGID = ?"_q, &grade, team) != DbResult::Ok)
            continue;
        const StoryDef* def = FirstAccepting(kDraftGradeStory, period, 0, grade);
        if (!def)
            continue;
        PlayerId firstPick = kNoPlayer;
        PlayerId bestPick = kNoPlayer;
        // The first pick is the one with the lowest DPNM, the best the one with the highest PWRA;
        // they are the same player when a team made one pick. A team without picks has no row and
        // gets no story.
        if (DbExec("select PGID into ? from DRPL where DRTM = ? order by DPNM"_q, &firstPick, team) == DbResult::Ok &&
            DbExec("select PGID into ? from DRPL where DRTM = ? order by PWRA desc"_q, &bestPick, team) == DbResult::Ok)
            DB_TRY(StoryCandidateAdd(Candidate(period, team, def, firstPick, bestPick)));
    }
    return DbResult::Ok;
}

namespace {

constexpr int32_t kAwardStory = 13;
/// The second and third parameters of an award story: who gave it (2, the league) and, for the skivor's award, 13.
constexpr int32_t kLeagueGiven = 2;
// Lies just above the last player award, 12, so it can't be mistaken for one in the second
// parameter.
constexpr int32_t kSkivorAwardKind = 13;
constexpr int32_t kSkivorOfTheYear = 0;
constexpr int32_t kLeagueWide = 3;
// Keeps higher values of PAat out of the season's awards, among them the 14 that the all-star
// story counts.
constexpr int32_t kLastPlayerSeasonAward = 12;

/// The two season figures that an award story tells of a player, by his position.
struct AwardFigures {
    // Both ends belong to the range. Table and field names are bound into the query, so a new row
    // needs no new code.
    int32_t firstPosition;
    int32_t lastPosition;
    FourCc table;
    FourCc first;
    FourCc second;
};
// The ranges must not overlap, because the search doesn't stop at a match and a later row would
// win. Positions 13 to 15 and those above 19 are in no row and get the figures below. Positions 5
// to 9 give one field twice.
constexpr AwardFigures kAwardFigures[] = {
    {0, 0, "PSOF"_cc, "sacm"_cc, "saya"_cc},   {1, 2, "PSOF"_cc, "suat"_cc, "suya"_cc},
    {3, 4, "PSOF"_cc, "scca"_cc, "scya"_cc},   {5, 9, "PSOL"_cc, "sosa"_cc, "sosa"_cc},
    {10, 12, "PSDE"_cc, "slsk"_cc, "slff"_cc}, {16, 18, "PSDE"_cc, "ssin"_cc, "ssit"_cc},
    {19, 19, "PSKI"_cc, "skfa"_cc, "skfm"_cc},
};
// Used when no row matches; its position range is never looked at.
constexpr AwardFigures kOtherFigures{0, 0, "PSDE"_cc, "slsk"_cc, "sdta"_cc};

/// The first definition of the type that runs in the period and whose ranges take the values, -1 taking any.
const StoryDef* FirstFitting(int32_t type, LeaguePeriod period, std::array<int32_t, kStoryParameters> values)
{
    // Stricter than FirstAccepting: all four ranges must take their values. The stored order again
    // decides between several that fit.
    for (int32_t n = 0; n < StoryDefCount(type, period); ++n) {
        const StoryDef* def = StoryDefNth(type, period, n);
        bool fits = true;
        for (size_t i = 0; i < values.size(); ++i)
            fits = fits && StoryRangeAccepts(def->low[i], def->high[i], values[i]);
        if (fits)
            return def;
    }
    return nullptr;
}

/// The week's players of the week, best first; the first of each award also has a league-wide story.
DbResult WeeklyAwardStories(int32_t week, LeaguePeriod period)
{
    // One mark for each of the awards 0 and 1, set once its league-wide story has been looked for.
    std::array<bool, 2> told{};
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
    int32_t award = 0;
    int32_t conference = 0;
    DbScan awards("select PGID into ?, TGID into ?, PAat into ?, CGID into ? from AWPL where SEWN = ? order by PAas "
                  "desc"_q,
                  &player, &team, &award, &conference, week);
    while (awards.Next()) {
        // The third parameter is the conference here and 2 in the league-wide search below, which
        // is how the definitions tell the two stories apart.
        if (const StoryDef* def = StoryDefFind(kAwardStory, period, award, kStoryAny, conference, kStoryAny))
            DB_TRY(StoryCandidateAdd(Candidate(period, team, def, player)));
        // The rows come with the highest PAas first, so the first row of an award is its best in
        // the league. Its later rows, and awards other than 0 and 1, stop here. The bounds are
        // tested before the array is read.
        if (award < 0 || award >= static_cast<int32_t>(told.size()) || told[static_cast<size_t>(award)])
            continue;
        told[static_cast<size_t>(award)] = true;
        if (const StoryDef* def = FirstFitting(kAwardStory, period, {award, kStoryAny, kLeagueGiven, kStoryAny}))
            DB_TRY(StoryCandidateAdd(Candidate(period, team, def, player)));
    }
    return awards.Result();
}

// Offers the season's player awards and then the skivor's award. The first parameter is 2, where a
// weekly story has its award number, 0 or 1 among those told league-wide.
DbResult SeasonAwardStories(LeaguePeriod period)
{
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    PlayerId player = kNoPlayer;
    int32_t award = 0;
    DbScan awards("select PGID into ?, PAat into ? from AYPL where SEYR = ? and PAat <= ? and CGID = ?"_q, &player,
                  &award, season, kLastPlayerSeasonAward, kLeagueWide);
    while (awards.Next()) {
        int32_t position = 0;
        TeamId team = kNoTeam;
        DB_TRY(DbExec("select PPOS into ?, TGID into ? from PLAY where PGID = ?"_q, &position, &team, player));
        const AwardFigures* figures = &kOtherFigures;
        for (const AwardFigures& row : kAwardFigures)
            if (row.firstPosition <= position && position <= row.lastPosition)
                figures = &row;
        int32_t first = 0;
        int32_t second = 0;
        // A player without a season row in that table still gets his story, with both figures 0.
        DB_TRY(AllowNoRow(DbExec("select ? into ?, ? into ? from ? where PGID = ? and SEYR = ?"_q, figures->first,
                                 &first, figures->second, &second, figures->table, player, season)));
        if (const StoryDef* def = StoryDefFind(kAwardStory, period, kLeagueGiven, award, kLeagueGiven, kStoryAny))
            DB_TRY(StoryCandidateAdd(Candidate(period, team, def, player, first, second)));
    }
    DB_TRY(awards.Result());
    SkivorId skivor = 0;
    DbScan skivors("select CCID into ? from OWCA where CAWD = ? and SEYR = ?"_q, &skivor, kSkivorOfTheYear, season);
    while (skivors.Next()) {
        TeamId team = kNoTeam;
        int32_t wins = 0;
        int32_t losses = 0;
        // Unlike the player's figures, the skivor's row and his team's record are required: if
        // either is missing, the maker ends with that failure.
        DB_TRY(DbExec("select TGID into ? from SKVR where CCID = ?"_q, &team, skivor));
        DB_TRY(DbExec("select TSWI into ?, TSLO into ? from TEAM where TGID = ?"_q, &wins, &losses, team));
        if (const StoryDef* def =
                FirstFitting(kAwardStory, period, {kLeagueGiven, kSkivorAwardKind, kLeagueGiven, kStoryAny}))
            DB_TRY(StoryCandidateAdd(Candidate(period, team, def, skivor, wins, losses)));
    }
    return skivors.Result();
}

}  // namespace

// Regular weeks tell the players of the week, play-off weeks the season's awards, and other week
// types nothing. The second test relies on the play-off rounds standing together in the order of
// WeekType.
DbResult StoryMakeAwards(WeekType type, int32_t week, Phase, LeaguePeriod period)
{
    if (type == WeekType::Regular)
        return WeeklyAwardStories(week, period);
    if (type >= WeekType::WildCard && type <= WeekType::Championship)
        return SeasonAwardStories(period);
    return DbResult::Ok;
}

}  // namespace franchise
