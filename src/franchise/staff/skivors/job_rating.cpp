/*
 * Keeps the head skivors' job ratings and the owners' remarks, driven by tables that are loaded
 * once into a single module state. Opening the module fills that state and joins the game chain;
 * closing it empties both. Ratings start from a team's strength within the league, are compared
 * with two marks to give a zone, and the zone together with the share of the season played decides
 * on warnings and firing. Remarks are chosen from the result, the week type and that zone, then
 * stored in the skivor's row. Before the module is opened the tuning is all zeros.
 */
#include "franchise/staff/skivors/job_rating.h"

#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/schedule.h"

#include <algorithm>
#include <array>
#include <vector>

namespace franchise {
namespace {

constexpr size_t kRemarkKinds = 30;
constexpr int32_t kMilestoneTypes = 4;
constexpr int32_t kMilestoneCounters = 5;
constexpr int32_t kPercent = 100;
/// Asking for the league's weakest and strongest teams to be read.
constexpr int32_t kRatingToRead = 127;

/// The tuning, the number of wordings of each remark and the career milestones, from open to close.
struct JobRatingState {
    JobRatingTuning tuning;
    std::array<uint16_t, kRemarkKinds> wordings{};
    std::vector<SkivorMilestone> milestones;
    /// The first milestone of each (type, counter), and one past its last.
    std::array<std::pair<size_t, size_t>, kMilestoneTypes * kMilestoneCounters> index{};
    SkivorRatingHooks hooks;
};
JobRatingState state;

void TuningLoad()
{
    const OnDemandTable table("COIN"_cc);
    if (table.Result() != DbResult::Ok)
        return;
    JobRatingTuning& t = state.tuning;
    // Read into a copy and taken over only when the query succeeds, so a failure can't leave the
    // tuning half filled.
    JobRatingTuning read;
    if (DbExec(
            "select CRIB into ?, CRIR into ?, CWMR into ?, CFMR into ?, CWRW into ?, CFRW into ?, CAIW into ?, "
            "CAID into ?, CMRM into ?, CARM into ?, CARW into ?, CARL into ?, CAWW into ?, CAWL into ?, CADW into ?, "
            "CADL into ?, CACW into ?, CACL into ?, CASW into ?, CASL into ? from COIN"_q,
            &read.startAtBestTeam, &read.startAtWorstTeam, &read.warningMark, &read.firingMark,
            &read.warningFromPercent, &read.firingFromPercent, &read.wildCardClinched, &read.divisionClinched,
            &read.playoffStreakCap, &read.regularStreakCap, &read.regularWin, &read.regularLoss, &read.wildCardWin,
            &read.wildCardLoss, &read.divisionalWin, &read.divisionalLoss, &read.conferenceWin, &read.conferenceLoss,
            &read.championshipWin, &read.championshipLoss) == DbResult::Ok)
        t = read;
}

void WordingsLoad()
{
    // A count of 0 is a valid state: with the option off or the table unavailable, SkivorRemarkSet
    // stores wording 0 for each remark.
    state.wordings.fill(0);
    if (DbValueOr(0, "select MOOC from MOPT"_q) != 1)
        return;
    const OnDemandTable table("OWCC"_cc);
    if (table.Result() != DbResult::Ok)
        return;
    uint32_t kind = 0;
    uint32_t count = 0;
    DbScan rows("select COCT into ?, COCC into ? from OWCC"_q, &kind, &count);
    while (rows.Next()) {
        // Keeps a kind from the table inside the array; a row with kind 30 or more is ignored. If
        // a kind appears twice, the later row counts.
        if (kind < kRemarkKinds)
            state.wordings[kind] = static_cast<uint16_t>(count);
    }
}

void MilestonesLoad()
{
    state.milestones.clear();
    state.index.fill({0, 0});
    const OnDemandTable table("CCML"_cc);
    if (table.Result() != DbResult::Ok)
        return;
    SkivorMilestone row{};
    DbScan rows("select MLTY into ?, CCML into ?, STVL into ?, CLRF into ? from CCML"_q, &row.type, &row.counter,
                &row.threshold, &row.reference);
    while (rows.Next()) {
        // Type and counter together form an index into a fixed array, so rows outside the ranges
        // must be dropped here.
        if (row.type >= 0 && row.type < kMilestoneTypes && row.counter >= 0 && row.counter < kMilestoneCounters)
            state.milestones.push_back(row);
    }
    // Sorting brings the rows of one type and counter together, which the index needs since it
    // keeps only a first and an end. Ordering by threshold within them gives callers the lowest
    // mark first.
    std::ranges::sort(state.milestones, [](const SkivorMilestone& a, const SkivorMilestone& b) {
        return std::tie(a.type, a.counter, a.threshold) < std::tie(b.type, b.counter, b.threshold);
    });
    for (size_t n = 0; n < state.milestones.size(); ++n) {
        const SkivorMilestone& m = state.milestones[n];
        // Type 1 with counter 2 uses slot 1 * 5 + 2 = 7. SkivorMilestones must compute the slot in
        // the same way.
        auto& [first, end] = state.index[static_cast<size_t>(m.type * kMilestoneCounters + m.counter)];
        // An untouched slot has equal ends. Its first milestone sets the start, and from then on
        // the end is larger, so later rows only extend it.
        if (first == end)
            first = n;
        end = n + 1;
    }
}

DbResult RatingExtremes(int32_t& lowest, int32_t& highest)
{
    DB_TRY(DbExec("select min(TROV) into ? from TEAM where TGID <= ?"_q, &lowest, kLastLeagueTeam));
    return DbExec("select max(TROV) into ? from TEAM where TGID <= ?"_q, &highest, kLastLeagueTeam);
}

DbResult InitialRatingWithin(TeamId team, int32_t lowest, int32_t highest, int32_t& rating)
{
    const JobRatingTuning& t = state.tuning;
    // Set before the query, so a team whose rating can't be read gets the best team's start and
    // still succeeds. A league whose teams are all equal ends the same way, which also avoids
    // dividing by zero below.
    rating = t.startAtBestTeam;
    int32_t teamRating = 0;
    if (DbExec("select TROV into ? from TEAM where TGID = ?"_q, &teamRating, team) != DbResult::Ok || lowest == highest)
        return DbResult::Ok;
    // A straight line from the weakest team's start to the strongest team's, in whole numbers.
    // With starts of 70 and 50 and a league from 60 to 90, a team at 75 gets 70 - 20 * 15 / 30 =
    // 60.
    rating = t.startAtWorstTeam - (t.startAtWorstTeam - t.startAtBestTeam) * (teamRating - lowest) / (highest - lowest);
    return DbResult::Ok;
}

struct HeadSkivor {
    SkivorId skivor = kNoSkivor;
    TeamId team = kNoTeam;
};

// Appends to `heads` without clearing it. With `leagueOnly` false, it also takes head skivors
// whose team id lies beyond the league's last team.
DbResult HeadSkivors(std::vector<HeadSkivor>& heads, bool leagueOnly)
{
    HeadSkivor head;
    DbScan rows("select CCID into ?, TGID into ? from SKVR where COPS = 0"_q, &head.skivor, &head.team);
    while (rows.Next()) {
        if (!leagueOnly || head.team <= kLastLeagueTeam)
            heads.push_back(head);
    }
    return AllowNoRow(rows.Result());
}

/// What a game says of a team's season so far, from its side.
enum class Outcome { Won, Lost, Tied };

// One row for each week type that has its own remarks. The play-off rows repeat the lost remark
// for a tie.
struct RoundRemarks {
    WeekType type;
    OwnerRemark won;
    OwnerRemark lost;
    OwnerRemark tied;
};
constexpr std::array<RoundRemarks, 6> kRoundRemarks{{
    {WeekType::Preseason, OwnerRemark::PreseasonWon, OwnerRemark::PreseasonLost, OwnerRemark::PreseasonTied},
    {WeekType::Regular, OwnerRemark::Won, OwnerRemark::Lost, OwnerRemark::Tied},
    {WeekType::WildCard, OwnerRemark::WildCardWon, OwnerRemark::WildCardLost, OwnerRemark::WildCardLost},
    {WeekType::Divisional, OwnerRemark::DivisionalWon, OwnerRemark::DivisionalLost, OwnerRemark::DivisionalLost},
    {WeekType::Conference, OwnerRemark::ConferenceWon, OwnerRemark::ConferenceLost, OwnerRemark::ConferenceLost},
    {WeekType::Championship, OwnerRemark::ChampionshipWon, OwnerRemark::ChampionshipLost,
     OwnerRemark::ChampionshipLost},
}};

/// The share of the regular season played, in percent; 0 without regular weeks.
int32_t SeasonShare(int32_t week, int32_t regularWeeks)
{
    // The current week counts as played: week 3 of 16 gives 4 * 100 / 16 = 25.
    return regularWeeks > 0 ? (week + 1) * kPercent / regularWeeks : 0;
}

/// The zone as it counts this far into the season.
JobZone ZoneInWeek(int32_t judged, WeekType type)
{
    // Outside the regular season nobody is warned, whatever the rating, and a season row that
    // can't be read is treated the same way.
    if (type != WeekType::Regular)
        return JobZone::Safe;
    int32_t week = 0;
    int32_t regularWeeks = 0;
    if (DbExec("select SEWN into ?, SERW into ? from SEAI"_q, &week, &regularWeeks) != DbResult::Ok)
        return JobZone::Safe;
    JobZone zone = SkivorJobZone(judged);
    // The two steps must run in this order: a firing rating early in the season first softens to a
    // warning, and then to safe if it is too early even for that.
    if (zone == JobZone::Firing && !SkivorFireWeekReached())
        zone = JobZone::Warning;
    if (zone == JobZone::Warning && SeasonShare(week, regularWeeks) < state.tuning.warningFromPercent)
        zone = JobZone::Safe;
    return zone;
}

DbResult TeamRemark(TeamId team, Outcome outcome, WeekType type)
{
    SkivorId head = kNoSkivor;
    int32_t rating = 0;
    int32_t user = 0;
    DB_TRY(DbExec("select CCID into ?, CRAT into ?, CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &head,
                  &rating, &user, team));
    // The user's head skivor is judged by his owner's trust.
    if (user == 1)
        DB_TRY(DbExec("select TRUS into ? from OWNR where TGID = ?"_q, &rating, team));
    const JobZone zone = ZoneInWeek(rating, type);
    // This comes before the table because the danger remarks replace the plain regular-season
    // loss. A win or a tie keeps its usual remark, even with a rating in the firing zone.
    if (type == WeekType::Regular && outcome == Outcome::Lost && zone != JobZone::Safe)
        return SkivorRemarkSet(head,
                               zone == JobZone::Warning ? OwnerRemark::LostAndWarned : OwnerRemark::LostAndThreatened);
    for (const RoundRemarks& round : kRoundRemarks) {
        if (round.type == type)
            return SkivorRemarkSet(head, outcome == Outcome::Won    ? round.won
                                         : outcome == Outcome::Lost ? round.lost
                                                                    : round.tied);
    }
    // A week type without a row in the table leaves the earlier remark in place.
    return DbResult::Ok;
}

/// The staff's places in the chain of calls around every game: the first hook before it, the second after it.
DbResult StaffBeforeGame(TeamId home, TeamId away, MatchRequest request)
{
    // The relay looks up the hook when the game starts, so hooks set after the module was opened
    // still run.
    return SkivorHookRelayA(home, away, request.start == GameStart::UnderWay ? 1 : 0,
                            static_cast<int32_t>(request.venue));
}

DbResult StaffAfterGame(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore)
{
    return SkivorHookRelayB(home, away, homeScore, awayScore);
}

}  // namespace

DbResult SkivorRatingModuleOpen()
{
    // Starts from zeros so that a tuning from an earlier opening can't survive a failed load. The
    // loads report nothing, and opening succeeds with whatever they found. Hooks that are already
    // set are kept.
    state.tuning = JobRatingTuning{};
    TuningLoad();
    WordingsLoad();
    MilestonesLoad();
    MatchHooksSetStaff({.start = StaffBeforeGame, .end = StaffAfterGame});
    return DbResult::Ok;
}

void SkivorRatingModuleClose()
{
    // Leaves the game chain before the state is emptied, so the chain doesn't hold the staff's
    // steps of a closed module.
    MatchHooksSetStaff({});
    state = JobRatingState{};
}

void SkivorRatingHooksSet(SkivorRatingHooks hooks)
{
    state.hooks = std::move(hooks);
}

DbResult SkivorHookRelayA(int32_t first, int32_t second, int32_t third, int32_t fourth)
{
    // The test is needed because calling an empty std::function throws.
    return state.hooks.allStar ? state.hooks.allStar(first, second, third, fourth) : DbResult::Ok;
}

DbResult SkivorHookRelayB(int32_t first, int32_t second, int32_t third, int32_t fourth)
{
    return state.hooks.postGame ? state.hooks.postGame(first, second, third, fourth) : DbResult::Ok;
}

DbResult SkivorHookRelayC(int32_t week, int32_t weekType)
{
    return state.hooks.weekStart ? state.hooks.weekStart(week, weekType) : DbResult::Ok;
}

DbResult SkivorFireOptionRead()
{
    int32_t changesAllowed = 0;
    return DbExec("select OFCF into ? from GOPT"_q, &changesAllowed);
}

const JobRatingTuning& SkivorRatingTuning()
{
    return state.tuning;
}

std::span<const SkivorMilestone> SkivorMilestones(int32_t type, int32_t counter)
{
    // A pair outside the ranges gives an empty span, and so does a pair without milestones, whose
    // slot holds 0 and 0. The span points into the module's own vector, so it must not be kept
    // past a close or another opening.
    if (type < 0 || type >= kMilestoneTypes || counter < 0 || counter >= kMilestoneCounters)
        return {};
    const auto [first, end] = state.index[static_cast<size_t>(type * kMilestoneCounters + counter)];
    return std::span<const SkivorMilestone>(state.milestones).subspan(first, end - first);
}

DbResult SkivorInitialRating(TeamId team, int32_t& rating)
{
    // Gives the caller a usable rating even when reading the league's extremes fails and the
    // function returns early.
    rating = state.tuning.startAtBestTeam;
    int32_t lowest = kRatingToRead;
    int32_t highest = kRatingToRead;
    DB_TRY(RatingExtremes(lowest, highest));
    return InitialRatingWithin(team, lowest, highest, rating);
}

DbResult SkivorInitialRatingsAssign(DbScan& rows)
{
    int32_t lowest = 0;
    int32_t highest = 0;
    DB_TRY(RatingExtremes(lowest, highest));
    // Collected first: the writes would move the scan's rows under it.
    std::vector<HeadSkivor> heads;
    while (rows.Next())
        heads.push_back({rows.Int("CCID"_cc), rows.Int("TGID"_cc)});
    // Checked before the first write, so a scan that breaks off part way changes no rating. A
    // failure in the loop below leaves the ratings already written as they are.
    DB_TRY(AllowNoRow(rows.Result()));
    for (const HeadSkivor& head : heads) {
        int32_t rating = 0;
        DB_TRY(InitialRatingWithin(head.team, lowest, highest, rating));
        DB_TRY(DbExec("update SKVR set CRAT = ? where CCID = ?"_q, rating, head.skivor));
    }
    return DbResult::Ok;
}

DbResult SkivorInitialRatingsAll()
{
    DbScan heads("select * from SKVR where COPS = 0 and TGID <= ?"_q, kLastLeagueTeam);
    return SkivorInitialRatingsAssign(heads);
}

DbResult SkivorSeasonStartRatings()
{
    int32_t stage = 0;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    // The stage in SEAI picks one opening remark for all the head skivors.
    const OwnerRemark opening = stage == static_cast<int32_t>(ScheduleStage::Preseason) ? OwnerRemark::PreseasonStart
                                                                                        : OwnerRemark::SeasonStart;
    std::vector<HeadSkivor> heads;
    // Takes all head skivors, since the remark and the cleared figures apply beyond the league's
    // teams too; the rating loop further down leaves those others out.
    DB_TRY(HeadSkivors(heads, false));
    for (const HeadSkivor& head : heads) {
        DB_TRY(SkivorRemarkSet(head.skivor, opening));
        DB_TRY(DbExec("update SKVR set CSWI = 0, CSLO = 0, CSTI = 0, CSWM = 0, CSLM = 0, CSWS = 0, CSLS = 0, CSPF = 0, "
                      "CSPA = 0, COAP = 0 where CCID = ?"_q,
                      head.skivor));
    }
    int32_t lowest = 0;
    int32_t highest = 0;
    DB_TRY(RatingExtremes(lowest, highest));
    for (const HeadSkivor& head : heads) {
        // Only league teams count towards the extremes, so only they can be placed between them.
        if (head.team > kLastLeagueTeam)
            continue;
        int32_t user = 0;
        int32_t rating = 0;
        DB_TRY(DbExec("select CFUC into ?, CRAT into ? from SKVR where CCID = ?"_q, &user, &rating, head.skivor));
        if (user == 1)
            DB_TRY(SchedSetTeamUserFlag(head.team, true));
        // A rating of 0 stands for none yet. Any other value carries over from before, so a
        // skivor's standing isn't reset each season.
        if (rating == 0) {
            DB_TRY(InitialRatingWithin(head.team, lowest, highest, rating));
            DB_TRY(DbExec("update SKVR set CRAT = ? where CCID = ?"_q, rating, head.skivor));
        }
    }
    return DbResult::Ok;
}

DbResult SkivorPlayoffRatingBonus()
{
    constexpr int32_t kWildCard = 2;
    constexpr int32_t kDivision = 3;
    constexpr int32_t kFirstSeed = 4;
    std::vector<HeadSkivor> heads;
    DB_TRY(HeadSkivors(heads, true));
    for (const HeadSkivor& head : heads) {
        int32_t status = 0;
        DB_TRY(DbExec("select TMPS into ? from TEAM where TGID = ?"_q, &status, head.team));
        int32_t rating = 0;
        DB_TRY(DbExec("select CRAT into ? from SKVR where CCID = ?"_q, &rating, head.skivor));
        // The bonuses don't add up: a division winner gets the division bonus alone, and the first
        // seed gets the same one. Any other status adds nothing.
        if (status == kWildCard)
            rating += state.tuning.wildCardClinched;
        else if (status == kDivision || status == kFirstSeed)
            rating += state.tuning.divisionClinched;
        // Keeps the rating within 0 to 100: 95 with a bonus of 10 is stored as 100. The row is
        // written even when no bonus applied.
        DB_TRY(
            DbExec("update SKVR set CRAT = ? where CCID = ?"_q, std::clamp(rating, 0, kHighestJobRating), head.skivor));
    }
    return DbResult::Ok;
}

JobZone SkivorJobZone(int32_t rating)
{
    // Each mark belongs to the worse zone. With marks of 40 and 20, a rating of 41 is safe, 40 is
    // a warning and 20 is firing. The warning zone exists only while the firing mark is the lower
    // of the two.
    if (rating > state.tuning.warningMark)
        return JobZone::Safe;
    return rating > state.tuning.firingMark ? JobZone::Warning : JobZone::Firing;
}

bool SkivorFireWeekReached()
{
    int32_t week = 0;
    int32_t regularWeeks = 0;
    // Without regular weeks the share would be 0, which would still pass a firing percentage of 0,
    // so that case is ruled out here.
    if (DbExec("select SEWN into ?, SERW into ? from SEAI"_q, &week, &regularWeeks) != DbResult::Ok ||
        regularWeeks == 0)
        return false;
    // With a firing percentage of 50 and 16 weeks, week 7 is the first to qualify: 8 * 100 / 16 =
    // 50.
    return SeasonShare(week, regularWeeks) >= state.tuning.firingFromPercent;
}

bool SkivorFiringDue(TeamId team)
{
    int32_t rating = 0;
    if (DbExec("select CRAT into ? from SKVR where TGID = ? and COPS = 0"_q, &rating, team) != DbResult::Ok)
        return false;
    // Uses the stored rating alone, with no regard to the week type.
    return SkivorFireWeekReached() && SkivorJobZone(rating) == JobZone::Firing;
}

int32_t SkivorResultChange(WeekType type, bool won)
{
    // Holds pointers to members instead of values, so the fixed table reads whatever tuning is
    // loaded at the time of the call.
    struct ResultChange {
        WeekType type;
        int32_t JobRatingTuning::*win;
        int32_t JobRatingTuning::*loss;
    };
    static constexpr std::array<ResultChange, 5> kChanges{{
        {WeekType::Regular, &JobRatingTuning::regularWin, &JobRatingTuning::regularLoss},
        {WeekType::WildCard, &JobRatingTuning::wildCardWin, &JobRatingTuning::wildCardLoss},
        {WeekType::Divisional, &JobRatingTuning::divisionalWin, &JobRatingTuning::divisionalLoss},
        {WeekType::Conference, &JobRatingTuning::conferenceWin, &JobRatingTuning::conferenceLoss},
        {WeekType::Championship, &JobRatingTuning::championshipWin, &JobRatingTuning::championshipLoss},
    }};
    for (const ResultChange& change : kChanges) {
        if (change.type == type)
            return state.tuning.*(won ? change.win : change.loss);
    }
    // Reached for week types outside the table, such as the preseason, whose games leave the
    // rating alone.
    return 0;
}

DbResult SkivorRemarkSet(SkivorId skivor, OwnerRemark remark)
{
    const auto kind = static_cast<size_t>(remark);
    // A remark beyond the loaded kinds counts as having no wordings, and so gets wording 0 without
    // a random draw.
    const int32_t wordings = kind < kRemarkKinds ? state.wordings[kind] : 0;
    // The upper bound is not drawn itself: three wordings give 0, 1 or 2.
    const int32_t wording = wordings > 0 ? FranRandom(0, wordings) : 0;
    return DbExec("update SKVR set COCT = ?, COCI = ? where CCID = ?"_q, remark, wording, skivor);
}

DbResult SkivorGameRemark(GameStatus result, TeamId home, TeamId away)
{
    WeekType type = WeekType::Unknown;
    DB_TRY(DbExec("select SEWT into ? from SEAI"_q, &type));
    // An all-star game leaves both owners' remarks untouched.
    if (type == WeekType::AllStar)
        return DbResult::Ok;
    // The home side comes first, and a failure there returns before the away side is handled.
    for (const TeamId team : {home, away}) {
        const bool won =
            (team == home && result == GameStatus::HomeWon) || (team == away && result == GameStatus::AwayWon);
        // Whatever is neither this team's win nor a tie counts as its loss: with HomeWon, the home
        // team has won and the away team has lost.
        const Outcome outcome = won ? Outcome::Won : result == GameStatus::Tied ? Outcome::Tied : Outcome::Lost;
        DB_TRY(TeamRemark(team, outcome, type));
    }
    return DbResult::Ok;
}

}  // namespace franchise
