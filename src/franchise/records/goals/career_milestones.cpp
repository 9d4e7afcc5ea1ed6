/*
 * Keeps a pending and a committed set of milestones in one shared state and decides when a
 * milestone passes from the first to the second. The entry points for a game, the draft and the
 * ranking hand MilestonesEvaluate a set of candidates, and a MilestoneTest asks the database about
 * those in neither set. Those that hold become pending. After a game PlayIfDue plays one clip and
 * commits the whole pending set, but while the season is simulated it leaves the set for a later
 * call. Starting or loading a career clears both sets, so it has to come before any evaluation.
 */
#include "franchise/records/goals/career_milestones.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/season/calendar.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"

#include <array>

namespace franchise {

namespace {

using M = CareerMilestone;

// The 27 milestones fill four bytes, so the last two of the six stay zero.
constexpr size_t kStoredSetBytes = 6;
using StoredSet = std::array<uint8_t, kStoredSetBytes>;

constexpr int32_t kYearBase = 1900;
constexpr int32_t kLegendWins = 350;
constexpr int32_t kLegendChampionships = 5;
constexpr int32_t kThreeHundredWins = 300;
constexpr int32_t kHundredWins = 100;
constexpr int32_t kThreeChampionships = 3;
constexpr int32_t kFourChampionships = 4;
constexpr size_t kBackToBackSeasons = 2;
constexpr int32_t kGoodSeasonGames = 9;  ///< regular-season wins, or losses, that make a season count
constexpr size_t kConferenceRunSeasons = 4;
constexpr int32_t kTopPicks = 5;
constexpr int32_t kStarterSlot = 0;  ///< the quarterback's depth slot
constexpr int32_t kStarterDepth = 0;
constexpr int32_t kWinStreak = 3;
// TSCS is signed: wins in a row are above zero and losses below, so -3 is three losses running.
constexpr int32_t kLossStreak = -3;
constexpr int32_t kFirstWinStreak = 1;

// A milestone in either set is not tested again, so a pending one already counts as reached
// although the table does not hold it yet.
struct MilestoneState {
    CareerMilestoneSet committed;
    CareerMilestoneSet pending;
    std::function<void(CareerMilestone)> playClip;
};

MilestoneState& State()
{
    static MilestoneState state;
    return state;
}

// The enum's value is both the bit in the stored set and the rank by which a clip is chosen. A
// milestone put into the middle of the enum would therefore change what the bits of saved careers
// mean.
[[nodiscard]] size_t Bit(CareerMilestone milestone)
{
    return static_cast<size_t>(milestone);
}

// Milestone n goes to bit n % 8 of byte n / 8: CareerStart, number 26, is bit 2 of byte 3. The
// bytes start at zero because bits are only ever added here.
[[nodiscard]] StoredSet Encode(const CareerMilestoneSet& set)
{
    StoredSet bytes{};
    for (size_t n = 0; n < kCareerMilestoneCount; ++n) {
        if (set.test(n))
            bytes[n / 8] = static_cast<uint8_t>(bytes[n / 8] | 1u << n % 8);
    }
    return bytes;
}

// Mirrors Encode bit for bit, so the two have to change together; stored bits past the last
// milestone are ignored.
[[nodiscard]] CareerMilestoneSet Decode(const StoredSet& bytes)
{
    CareerMilestoneSet set;
    for (size_t n = 0; n < kCareerMilestoneCount; ++n)
        set.set(n, (bytes[n / 8] >> n % 8 & 1u) != 0);
    return set;
}

// The whole set is written each time, not only what is new, so a later write also stores what an
// earlier failed one left out. The update names no key because the table has a single row.
DbResult WriteCommitted()
{
    const StoredSet bytes = Encode(State().committed);
    const DbResult updated = DbExec("update CMIL set CMSF = ?"_q, std::span<const uint8_t>(bytes));
    // A career whose table has no row yet gets its single row, the user's, so that what he has reached is kept.
    if (IsNoRow(updated))
        return DbExec("insert into CMIL set CCID = ?, CMSF = ?"_q, FranUserSkivorId(), std::span<const uint8_t>(bytes));
    return updated;
}

/// One season of the skivor's career, as the tests read it.
struct HistorySeason {
    int32_t year = 0;  ///< CCYR
    TeamId team = kNoTeam;
    int32_t regularWins = 0;
    int32_t regularLosses = 0;
    int32_t championships = 0;
    int32_t firstConferenceTitles = 0;
    int32_t secondConferenceTitles = 0;
};

/// Newest first; a failed read gives what was read before it.
[[nodiscard]] std::vector<HistorySeason> ReadHistory(SkivorId skivor)
{
    std::vector<HistorySeason> seasons;
    // The scan fills this same row at every step, so it is copied into the vector before the next
    // one overwrites it.
    HistorySeason row;
    DbScan rows("select CCYR into ?, TGID into ?, CCRW into ?, CCRL into ?, CCSW into ?, CCNW into ?, CCAW into ? "
                "from CHCA where CCID = ? order by CCYR desc"_q,
                &row.year, &row.team, &row.regularWins, &row.regularLosses, &row.championships,
                &row.firstConferenceTitles, &row.secondConferenceTitles, skivor);
    while (rows.Next())
        seasons.push_back(row);
    return seasons;
}

/// How many of the newest seasons in a row meet the condition.
template <class Condition>
[[nodiscard]] size_t NewestRun(const std::vector<HistorySeason>& seasons, Condition condition)
{
    size_t run = 0;
    // The bounds test comes first, so an empty history gives 0. With 10, 9, 7 and 11 wins, newest
    // first, and a floor of 9, the run is 2: the 7 ends it and the 11 is never looked at.
    while (run < seasons.size() && condition(seasons[run]))
        ++run;
    return run;
}

/// What every test may ask about: the game (or none), the skivor and his team, and figures read once.
class MilestoneTest {
public:
    MilestoneTest(const MilestoneGame* game, SkivorId skivor, TeamId team) : game_(game), skivor_(skivor), team_(team)
    {}

    [[nodiscard]] bool Holds(CareerMilestone milestone);

private:
    [[nodiscard]] bool Played() const { return game_ != nullptr && (game_->home == team_ || game_->away == team_); }
    // A null game gives false, and so does any status but a win for the team's own side. A test
    // may therefore read game_ once Won has held.
    [[nodiscard]] bool Won() const
    {
        return game_ != nullptr && ((game_->home == team_ && game_->status == GameStatus::HomeWon) ||
                                    (game_->away == team_ && game_->status == GameStatus::AwayWon));
    }
    [[nodiscard]] bool WonIn(WeekType type) const { return Won() && game_->weekType == type; }
    [[nodiscard]] int32_t CareerWins() const { return DbValueOr(0, "select CCWI from SKVR where CCID = ?"_q, skivor_); }
    [[nodiscard]] int32_t Championships() const
    {
        return DbValueOr(0, "select CSBW from SKVR where CCID = ?"_q, skivor_);
    }
    [[nodiscard]] int32_t Streak() const { return DbValueOr(0, "select TSCS from TEAM where TGID = ?"_q, team_); }
    // Read at the first question and then kept, so all tests of one evaluation share one query.
    // The optional tells an empty history from one not yet read, and so a skivor without seasons
    // is not queried again and again.
    [[nodiscard]] const std::vector<HistorySeason>& History()
    {
        if (!history_)
            history_ = ReadHistory(skivor_);
        return *history_;
    }

    [[nodiscard]] bool UnbeatenSeason();
    [[nodiscard]] bool ConferenceRun();
    [[nodiscard]] size_t WinningRun()
    {
        return NewestRun(History(), [](auto& s) { return s.regularWins >= kGoodSeasonGames; });
    }
    [[nodiscard]] size_t LosingRun()
    {
        return NewestRun(History(), [](auto& s) { return s.regularLosses >= kGoodSeasonGames; });
    }
    [[nodiscard]] bool InPostseason() const
    {
        return CalNowInEventRange(Milestone::PostseasonStart, Milestone::PostseasonEnd);
    }
    [[nodiscard]] bool BestOffence() const;
    [[nodiscard]] bool BestDefence() const;
    [[nodiscard]] bool RookieQuarterback() const;

    const MilestoneGame* game_;
    SkivorId skivor_;
    TeamId team_;
    std::optional<std::vector<HistorySeason>> history_;
};

bool MilestoneTest::UnbeatenSeason()
{
    // CCYR counts from 1900, so the year 2005 is stored as 105.
    const int32_t year = CalCalendarYear() - kYearBase;
    for (const HistorySeason& season : History()) {
        if (season.year == year)
            return season.regularLosses == 0;
    }
    // Without a row for this year there is nothing to call unbeaten.
    return false;
}

// Looks at the newest four rows only. Each needs a title of either conference won with the present
// team, so a change of team starts the run afresh.
bool MilestoneTest::ConferenceRun()
{
    const std::vector<HistorySeason>& seasons = History();
    if (seasons.size() < kConferenceRunSeasons)
        return false;
    for (size_t i = 0; i < kConferenceRunSeasons; ++i) {
        const HistorySeason& season = seasons[i];
        if (season.team != team_ || (season.firstConferenceTitles == 0 && season.secondConferenceTitles == 0))
            return false;
    }
    return true;
}

bool MilestoneTest::BestOffence() const
{
    TeamId best = kNoTeam;
    DbScan teams("select TGID into ? from TSSE where TGID <= ? order by tsoy desc"_q, &best, kLastLeagueTeam);
    // Only the first row of the descending order is read; an empty or failed scan gives false.
    return teams.Next() && best == team_;
}

// A total shared with another team still counts as best, since the team's own sum is compared with
// the smallest and not with a place in an order.
bool MilestoneTest::BestDefence() const
{
    TeamId team = kNoTeam;
    int32_t rushing = 0;
    int32_t passing = 0;
    std::optional<int32_t> own;
    std::optional<int32_t> fewest;
    DbScan teams("select TGID into ?, tsdy into ?, tsdp into ? from TSSE where TGID <= ?"_q, &team, &rushing, &passing,
                 kLastLeagueTeam);
    while (teams.Next()) {
        const int32_t allowed = rushing + passing;
        if (!fewest || allowed < *fewest)
            fewest = allowed;
        if (team == team_)
            own = allowed;
    }
    // The scan has to end well, because a partial read could miss the team with the fewest yards.
    // Where own is set, fewest is set too: the same pass through the loop fills both.
    return teams.Result() == DbResult::Ok && own && *own == *fewest;
}

// Holds in the first week of the regular season alone, whose number is 0, when the starter on the
// depth chart has a PYRP of 0. A missing starter or a failed read gives false.
bool MilestoneTest::RookieQuarterback() const
{
    if (!CalNowInPeriod(Period::RegularSeason) || CalSeasonWeekOrClock().number != 0)
        return false;
    PlayerId starter = kNoPlayer;
    if (DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = ? and ddep = ?"_q, &starter, team_, kStarterSlot,
               kStarterDepth) != DbResult::Ok)
        return false;
    int32_t seasons = -1;
    return DbExec("select PYRP into ? from PLAY where PGID = ?"_q, &seasons, starter) == DbResult::Ok && seasons == 0;
}

bool MilestoneTest::Holds(CareerMilestone milestone)
{
    switch (milestone) {
    case M::BestOfAllTime:
        // The ranking is refreshed before the place is read, since the place would otherwise come
        // from the last refresh.
        return FranSkivorRankingRefresh(skivor_) == DbResult::Ok && FranSkivorRankPosition(skivor_) == 1;
    case M::Legend:
        // The totals are compared for equality, here and in the other win and championship tests,
        // so each holds only while the total stands at exactly that number.
        return Won() && (CareerWins() == kLegendWins || Championships() == kLegendChampionships);
    case M::ThreeHundredWins:
        return Won() && CareerWins() == kThreeHundredWins;
    case M::SecondPerfectSeason:
        // Asks for the first perfect season in the committed set, not the pending one. In the
        // evaluation that finds the first, this test therefore fails and only PerfectSeason
        // becomes pending.
        return WonIn(WeekType::Championship) && UnbeatenSeason() && State().committed.test(Bit(M::PerfectSeason));
    case M::FourChampionships:
        return WonIn(WeekType::Championship) && Championships() == kFourChampionships;
    case M::PerfectSeason:
        return WonIn(WeekType::Championship) && UnbeatenSeason();
    case M::ThreeChampionships:
        return WonIn(WeekType::Championship) && Championships() == kThreeChampionships;
    case M::BackToBack:
        // Counts newest seasons with a title in unbroken order; a run longer than two holds as
        // well.
        return WonIn(WeekType::Championship) &&
               NewestRun(History(), [](auto& s) { return s.championships != 0; }) >= kBackToBackSeasons;
    case M::FourConferenceTitlesInARow:
        return WonIn(WeekType::Conference) && ConferenceRun();
    case M::HundredWins:
        return Won() && CareerWins() == kHundredWins;
    case M::FirstChampionship:
        return WonIn(WeekType::Championship) && Championships() == 1;
    case M::PlayoffWin:
        // Relies on the order of WeekType, in which the rounds from wild card to conference lie
        // together; the championship game is outside the range.
        return Won() && game_->weekType >= WeekType::WildCard && game_->weekType <= WeekType::Conference;
    case M::BestOffence:
        return InPostseason() && BestOffence();
    case M::BestDefence:
        return InPostseason() && BestDefence();
    case M::TwoWinningSeasons:
        // An exact run of 2, so the tests for one season and for two never hold together: seasons
        // of 10, 9 and 7 wins meet this one and not WinningSeason.
        return Played() && WinningRun() == 2;
    case M::WinningSeason:
        return Played() && WinningRun() == 1;
    case M::TwoLosingSeasons:
        return Played() && LosingRun() == 2;
    case M::TopFivePick:
        // DPNM counts from 0, so the first five picks are 0 to 4. No game is needed, and the draft
        // check passes none.
        return DbExists("select * from DRPK where DPID = ? and DPNM < ?"_q, team_, kTopPicks);
    case M::RookieQuarterback:
        return Played() && RookieQuarterback();
    case M::WinningStreak:
        return Played() && Streak() == kWinStreak;
    case M::LosingSeason:
        return Played() && LosingRun() == 1;
    case M::LosingStreak:
        return Played() && Streak() == kLossStreak;
    case M::FirstWin:
        // A streak of 1 can come back many times in a career, but once the milestone is pending or
        // committed it is no longer tested.
        return Played() && Streak() == kFirstWinStreak;
    case M::CareerStart:
        return true;
    case M::HallOfLegends:
    case M::SkivorOfTheYear:
    case M::JobChange:
        return false;  // set by the season flow at its own moments
    }
    return false;
}

[[nodiscard]] CareerMilestoneSet SetOf(std::initializer_list<CareerMilestone> milestones)
{
    CareerMilestoneSet set;
    for (CareerMilestone milestone : milestones)
        set.set(Bit(milestone));
    return set;
}

// Leaves out what has a moment of its own: the draft pick, the ranking, the marks set directly and
// the career's start.
const CareerMilestoneSet kAfterGameMilestones =
    SetOf({M::Legend, M::ThreeHundredWins, M::SecondPerfectSeason, M::FourChampionships, M::PerfectSeason,
           M::ThreeChampionships, M::BackToBack, M::FourConferenceTitlesInARow, M::HundredWins, M::FirstChampionship,
           M::PlayoffWin, M::TwoWinningSeasons, M::WinningSeason, M::TwoLosingSeasons, M::RookieQuarterback,
           M::WinningStreak, M::LosingSeason, M::LosingStreak, M::FirstWin});
// Kept apart from the other set so that MilestonesAfterGame can evaluate it in a second round with
// a clip of its own.
const CareerMilestoneSet kSeasonLeaderMilestones = SetOf({M::BestOffence, M::BestDefence});

DbResult PlayIfDue()
{
    // While simming, the pending set simply grows. The check for an empty set saves a clip search
    // and a write to the table after most games.
    if (Season().IsSimming() || !MilestonesAnyPending())
        return DbResult::Ok;
    return MilestonePlayPending();
}

}  // namespace

void MilestonesSetClipPlayer(std::function<void(CareerMilestone)> player)
{
    State().playClip = std::move(player);
}

DbResult MilestonesNewCareer(SkivorId skivor)
{
    MilestoneState& state = State();
    // Both sets belong to the career before and must go, or its milestones would block the new
    // one's.
    state.committed.reset();
    state.pending.reset();
    state.committed.set(Bit(M::CareerStart));
    const DbResult updated = DbExec("update CMIL set CCID = ?"_q, skivor);
    // The insert is made here and not left to WriteCommitted, which would enter the user's skivor
    // and not the one passed in.
    if (IsNoRow(updated)) {
        const StoredSet bytes = Encode(state.committed);
        return DbExec("insert into CMIL set CCID = ?, CMSF = ?"_q, skivor, std::span<const uint8_t>(bytes));
    }
    DB_TRY(updated);
    return WriteCommitted();
}

DbResult MilestonesLoad()
{
    MilestoneState& state = State();
    // Cleared before the read, so that a failed read or a franchise without a row does not keep
    // the sets of the one open before.
    state.committed.reset();
    state.pending.reset();
    StoredSet bytes{};
    const DbResult read = DbExec("select CMSF into ? from CMIL"_q, std::span<uint8_t>(bytes));
    if (IsNoRow(read))
        return DbResult::Ok;  // a franchise without a career yet
    DB_TRY(read);
    state.committed = Decode(bytes);
    return DbResult::Ok;
}

DbResult MilestonesCommit()
{
    MilestoneState& state = State();
    // The sets change in memory before the write, so after a failed write the milestones still
    // count as reached and go out with the next one.
    state.committed |= state.pending;
    state.pending.reset();
    return WriteCommitted();
}

void MilestonesEvaluate(CareerMilestoneSet candidates, const MilestoneGame* game, SkivorId skivor, TeamId team)
{
    MilestoneState& state = State();
    // One test object serves the whole loop, so the history is queried once at most for all
    // candidates.
    MilestoneTest test(game, skivor, team);
    for (size_t n = 0; n < kCareerMilestoneCount; ++n) {
        if (!candidates.test(n) || state.committed.test(n) || state.pending.test(n))
            continue;
        if (test.Holds(static_cast<CareerMilestone>(n)))
            state.pending.set(n);
    }
}

DbResult MilestonesAfterGame(const MilestoneGame& game)
{
    const TeamId team = FranUserTeamId();
    const bool played = game.home == team || game.away == team;
    // An all-star game goes through although the user's team does not play in it. The tests that
    // need his game fail then, but clips left pending by a simulation can play and the season
    // leaders are still tested.
    if (game.weekType != WeekType::AllStar && !played)
        return DbResult::Ok;
    if (!IsFinal(game.status))
        return DbResult::Ok;
    const SkivorId skivor = FranUserSkivorId();
    MilestonesEvaluate(kAfterGameMilestones, &game, skivor, team);
    // Playing here commits the first round and empties the pending set, so a season leader found
    // next gets its own clip and is not hidden behind a lower-numbered milestone.
    DB_TRY(PlayIfDue());
    MilestonesEvaluate(kSeasonLeaderMilestones, &game, skivor, team);
    return PlayIfDue();
}

DbResult MilestonesAfterScheduledGame(int32_t week, int32_t game)
{
    MilestoneGame played;
    // A failed read returns here, before any test sees a half-filled game.
    DB_TRY(DbExec("select GHTG into ?, GATG into ?, GSTA into ?, SEWT into ? from SCHD where SEWN = ? and SGNM = ?"_q,
                  &played.home, &played.away, &played.status, &played.weekType, week, game));
    return MilestonesAfterGame(played);
}

void MilestonesCheckDraft()
{
    // This only marks the milestone pending; its clip waits for the next call that plays what is
    // pending.
    MilestonesEvaluate(SetOf({M::TopFivePick}), nullptr, FranUserSkivorId(), FranUserTeamId());
}

void MilestonesCheckRanking()
{
    MilestonesEvaluate(SetOf({M::BestOfAllTime}), nullptr, FranUserSkivorId(), FranUserTeamId());
}

void MilestonesCheckNone()
{
    MilestonesEvaluate({}, nullptr, FranUserSkivorId(), FranUserTeamId());
}

void MilestoneMarkFive()
{
    // Makes no check of the committed set, so a later call makes the milestone pending again and
    // its clip can play once more.
    State().pending.set(Bit(M::HallOfLegends));
}

void MilestoneMarkFiveOnce()
{
    if (!State().committed.test(Bit(M::HallOfLegends)))
        MilestoneMarkFive();
}

DbResult MilestoneMarkTen()
{
    MilestoneState& state = State();
    if (state.committed.test(Bit(M::SkivorOfTheYear)))
        return DbResult::Ok;
    // Set in both sets: committed and written at once, so that it is kept even if the franchise
    // closes before the clip, and pending so that the clip still plays.
    state.pending.set(Bit(M::SkivorOfTheYear));
    state.committed.set(Bit(M::SkivorOfTheYear));
    return WriteCommitted();
}

DbResult MilestoneTwenty()
{
    MilestoneState& state = State();
    if (state.committed.test(Bit(M::JobChange)))
        return DbResult::Ok;
    state.committed.set(Bit(M::JobChange));
    // The write comes before the clip, so a failed write returns without playing it. The pending
    // set is not touched.
    DB_TRY(WriteCommitted());
    MilestonePlayClip(M::JobChange);
    return DbResult::Ok;
}

bool MilestonesAnyPending()
{
    return State().pending.any();
}

DbResult MilestonePlayPending()
{
    const CareerMilestoneSet& pending = State().pending;
    for (size_t n = 0; n < kCareerMilestoneCount; ++n) {
        if (pending.test(n)) {
            MilestonePlayClip(static_cast<CareerMilestone>(n));
            // One clip stands for the whole set. With ThreeChampionships (7) and BackToBack (8)
            // pending, the clip of 7 plays and both are committed below.
            break;
        }
    }
    return MilestonesCommit();
}

void MilestonePlayClip(CareerMilestone milestone)
{
    // Without a bound player nothing plays, yet the callers still commit the milestone.
    if (State().playClip)
        State().playClip(milestone);
}

// Reads the table and not the shared state, so a pending milestone does not count as reached. A
// skivor without a row, or a failed read, gives false.
bool MilestoneReached(SkivorId skivor, CareerMilestone milestone)
{
    StoredSet bytes{};
    if (DbExec("select CMSF into ? from CMIL where CCID = ?"_q, std::span<uint8_t>(bytes), skivor) != DbResult::Ok)
        return false;
    return Decode(bytes).test(Bit(milestone));
}

bool MilestoneReachedByUser(CareerMilestone milestone)
{
    return MilestoneReached(FranUserSkivorId(), milestone);
}

}  // namespace franchise
