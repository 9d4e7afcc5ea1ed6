/*
 * Turns a skivor's history and his teams' records into a market value, a salary demand and a score
 * for an offer. SkivorMarketValue feeds SkivorDemandBase, and SkivorDemandPerSeason,
 * SkivorSalaryDemand and SkivorAffordable build on that price; SkivorOfferScore then sets an offer
 * against the full demand. SkivorEvaluationPosition finds the post he is considered for, and needs
 * the market value just for a free agent with no years left. Results come back through reference
 * parameters and count only when the call returns Ok. StaffConstantsLoad must have run before, as
 * the season window and the bonuses come from its state.
 */
#include "franchise/staff/skivors/skivor_value.h"

#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/market/former_players.h"
#include "franchise/staff/skivors/staff_model.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace franchise {
namespace {

constexpr int32_t kPercent = 100;
/// TSRL of a season: champion, runner-up, other play-off team.
constexpr int32_t kChampion = 0;
constexpr int32_t kRunnerUp = 1;
constexpr int32_t kPlayoffTeam = 2;
/// A pool skivor worth more than this is considered for the next post up.
constexpr float kStepUpValue = 1.5F;
// Used when TRUS can't be read. It leaves the price almost unchanged, at a factor of about 0.997.
constexpr int32_t kNoTrust = 50;
constexpr float kPerTrust = 0.01010101F;
constexpr float kMostTrustFactor = 1.3F;
constexpr float kTrustWeight = 0.6F;
// Added to the factor for each season by which a contract is shorter or longer than the standard.
constexpr float kLengthCost = 0.2F;

/// The next post up from each post, for a skivor who is worth more than his own.
constexpr std::array<StaffPost, kStaffPostCount> kNextRung{
    StaffPost::Head,
    StaffPost::Head,
    StaffPost::Head,
    StaffPost::None,  // special teams: by his leaning, below
    StaffPost::OffensiveCoordinator,
    StaffPost::OffensiveCoordinator,
    StaffPost::OffensiveCoordinator,
    StaffPost::SpecialTeams,
    StaffPost::SpecialTeams,
    StaffPost::DefensiveCoordinator,
    StaffPost::DefensiveCoordinator,
    StaffPost::DefensiveCoordinator,
    StaffPost::GeneralManager,
    StaffPost::ScoutingDirector,
};

/// The post that his ratings suit best, from special teams to defensive backs; None when they are all 0.
StaffPost PostByRatings(DbScan& row)
{
    const auto part = [](int32_t rating, int32_t percent) { return rating * percent / kPercent; };
    // Each part is truncated on its own, so two ratings of 55 give 27 + 27 = 54, not 55.
    const int32_t backs = part(row.Int("CRDB"_cc), 50) + part(row.Int("CRSA"_cc), 50);
    // The order must follow StaffPost from SpecialTeams on, because the index of the best value is
    // added to SpecialTeams below: index 2 gives the post two places after it.
    const std::array values{
        part(row.Int("CROL"_cc), 10) + part(row.Int("CRLB"_cc), 30) + part(backs, 30) + part(row.Int("CRRB"_cc), 15) +
            part(row.Int("CRWR"_cc), 15),
        row.Int("CRQB"_cc),
        row.Int("CRRB"_cc),
        row.Int("CRWR"_cc),
        part(row.Int("CRRB"_cc), 30) + part(row.Int("CRWR"_cc), 74),
        row.Int("CROL"_cc),
        row.Int("CRDL"_cc),
        row.Int("CRLB"_cc),
        backs,
    };
    const auto best = std::ranges::max_element(values);  // the first of equals
    if (*best == 0)
        return StaffPost::None;
    return static_cast<StaffPost>(static_cast<int32_t>(StaffPost::SpecialTeams) + (best - values.begin()));
}

int32_t StandardLength(StaffPost post)
{
    return SkivorContractYearsRange(post).standard;
}

}  // namespace

// Collects the seasons that count, adds up their records, looks up a basic value by number of
// seasons and share of wins, and adds the bonuses. With no season to count, the lookup runs with 0
// and 0, so OCSA needs a row that covers that pair. A failure leaves the value at 0.
DbResult SkivorMarketValue(SkivorId skivor, StaffPost post, core::Real24& value)
{
    value = 0;
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    const StaffConstants& constants = StaffConstantsGet();
    struct Held {
        TeamId team;
        int32_t season;
    };
    std::vector<Held> held;
    {
        TeamId team = kNoTeam;
        int32_t year = 0;
        // AND binds before OR: his seasons in the asked post count however old they are, those in
        // other posts only from the recent window. In season 10 with recentSeasons at 3, the
        // window starts at season 7.
        DbScan rows("select TGID into ?, SEYR into ? from OCIS where CCID = ? and COPS = ? or CCID = ? and SEYR >= ? "
                    "order by SEYR desc"_q,
                    &team, &year, skivor, post, skivor, season - constants.recentSeasons);
        while (rows.Next())
            held.push_back({team, year});
        DB_TRY(AllowNoRow(rows.Result()));
    }
    int32_t seasons = 0;
    int64_t wins = 0;
    int64_t losses = 0;
    std::array<int32_t, 3> finishes{};
    for (const Held& h : held) {
        int32_t won = 0;
        int32_t lost = 0;
        int32_t finish = 0;
        const DbResult read =
            DbExec("select TSRW into ?, TSRO into ?, TSRL into ? from OTRS where TGID = ? and SEYR = ?"_q, &won, &lost,
                   &finish, h.team, h.season);
        // Rows come newest first, so the first season without a team record ends the tally and
        // leaves the older ones out.
        if (IsNoRow(read))
            break;
        DB_TRY(read);
        ++seasons;
        wins += won;
        losses += lost;
        // Any other finish still counts as a season with its wins and losses, but earns no bonus.
        // The check also keeps the index inside the array.
        if (finish >= kChampion && finish <= kPlayoffTeam)
            ++finishes[static_cast<size_t>(finish)];
    }
    // A whole percentage, rounded down: 10 wins and 6 losses give 1000 / 16 = 62. Without wins or
    // losses it is 0, which avoids dividing by zero.
    const int32_t share = wins + losses == 0 ? 0 : static_cast<int32_t>(wins * kPercent / (wins + losses));
    const OnDemandTable table("OCSA"_cc);
    DB_TRY(table.Result());
    float basic = 0;
    DB_TRY(DbExec("select SAAP into ? from OCSA where CCYI <= ? and CCYX >= ? and CWPI <= ? and CWPX >= ?"_q, &basic,
                  seasons, seasons, share, share));
    value = core::Real24(basic) + constants.valuePerTitle * finishes[kChampion] +
            constants.valuePerLostFinal * finishes[kRunnerUp] +
            constants.valuePerPlayoffSeason * finishes[kPlayoffTeam];
    return DbResult::Ok;
}

// Takes his post from this season's history row, else from last season's, else from his ratings,
// and then moves him one rung up. A skivor missing from SKVR gives NoRow.
DbResult SkivorEvaluationPosition(SkivorId skivor, StaffPost& post)
{
    post = StaffPost::None;
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    DbScan row("select * from SKVR where CCID = ?"_q, skivor);
    if (!row.Next())
        return FirstFailure(row.Result(), DbResult::NoRow);
    const TeamId team = row.Int("TGID"_cc);
    const int32_t yearsLeft = row.Int("CCYL"_cc);
    int32_t held = static_cast<int32_t>(StaffPost::None);
    const DbResult thisSeason =
        DbExec("select COPS into ? from OCIS where CCID = ? and SEYR = ?"_q, &held, skivor, season);
    if (IsNoRow(thisSeason))
        DB_TRY(AllowNoRow(
            DbExec("select COPS into ? from OCIS where CCID = ? and SEYR = ?"_q, &held, skivor, season - 1)));
    else
        DB_TRY(thisSeason);
    // A history row whose post is out of range says nothing about him.
    StaffPost own = static_cast<StaffPost>(held);
    if (!IsStaffPost(own))
        own = PostByRatings(row);
    // Set before the checks below, since both early Ok returns leave him at his own post, or at
    // None.
    post = own;
    if (!IsStaffPost(own))
        return DbResult::Ok;
    // Only a free agent with no years left has to prove his worth here; the others go straight on
    // to the next rung.
    if (team == kFreeAgentTeam && yearsLeft == 0) {
        core::Real24 value;
        DB_TRY(SkivorMarketValue(skivor, own, value));
        if (value <= core::Real24(kStepUpValue))
            return DbResult::Ok;
    }
    // The higher leaning decides, and a tie goes to the offence. kNextRung holds None for special
    // teams, so that post must not reach the table.
    if (own == StaffPost::SpecialTeams)
        post =
            row.Int("COFF"_cc) < row.Int("CDEF"_cc) ? StaffPost::DefensiveCoordinator : StaffPost::OffensiveCoordinator;
    else
        post = kNextRung[static_cast<size_t>(own)];
    return DbResult::Ok;
}

// Prices him through SkivorAskingSalary, then scales the price for the user's team. A failure in
// pricing is still returned after the trust step, while a failed read of his trust is not
// reported.
DbResult SkivorDemandBase(SkivorId skivor, TeamId team, StaffPost post, int32_t& salary)
{
    salary = 0;
    core::Real24 value;
    DbResult result = SkivorMarketValue(skivor, post, value);
    if (result == DbResult::Ok)
        result = SkivorAskingSalary(skivor, post, value, salary);
    if (team == FranUserTeamId()) {
        int32_t trust = kNoTrust;
        if (DbExec("select TRUS into ? from SKVR where CCID = ?"_q, &trust, skivor) != DbResult::Ok)
            trust = kNoTrust;
        // Trust 0 gives a factor of 1.3 and trust 99 one of about 0.7, so a price of 1,000 becomes
        // about 1,300 or 700.
        const core::Real24 share = core::Real24(trust) * core::Real24(kPerTrust);
        const core::Real24 factor = core::Real24(kMostTrustFactor) - core::Real24(kTrustWeight) * share;
        salary = static_cast<int32_t>((factor * core::Real24(static_cast<uint32_t>(salary))).Truncate<uint32_t>());
    }
    return result;
}

DbResult SkivorDemandPerSeason(SkivorId skivor, TeamId team, StaffPost post, int32_t& salary)
{
    DB_TRY(SkivorDemandBase(skivor, team, post, salary));
    // The lower bound of 1 avoids a division by zero. A base of 900 with a standard length of 3
    // gives 300.
    salary /= std::max(StandardLength(post), 1);
    return DbResult::Ok;
}

// Works in stages: base price, surcharge for an unusual length, the post's salary range, and,
// while the pool is open, the floors set by offers and by his contract. The floors come after the
// range, so they can lift the demand above its highest. A failure in the pool stage leaves
// `demand.base` filled and `demand.salary` at 0.
DbResult SkivorSalaryDemand(SkivorId skivor, TeamId team, StaffPost post, int32_t length, SkivorDemand& demand)
{
    demand = {};
    bool poolOpen = false;
    DB_TRY(StaffPoolIsOpen(poolOpen));
    SalaryRange range;
    DB_TRY(SkivorSalaryRange(post, range));
    int32_t base = 0;
    DB_TRY(SkivorDemandBase(skivor, team, post, base));
    // With a standard of 3, lengths of 5 and 1 are both 2 away: the factor is 1.4, and a base of
    // 1,000 becomes about 1,400.
    const int32_t away = std::abs(StandardLength(post) - length);
    const core::Real24 factor = core::Real24(away) * core::Real24(kLengthCost) + core::Real24(1.0F);
    const auto raised = (factor * core::Real24(base)).Truncate<int64_t>();
    // Clamped while still 64 bits wide, so that a raised price too large for int32_t meets the
    // range before it is narrowed.
    const auto clamped = static_cast<int32_t>(
        std::clamp<int64_t>(raised, static_cast<uint32_t>(range.lowest), static_cast<uint32_t>(range.highest)));
    demand.base = clamped;
    int32_t asked = clamped;
    if (poolOpen) {
        int32_t considered = static_cast<int32_t>(StaffPost::None);
        int32_t standing = 0;
        // A skivor under contract with a league team has no pool row, yet teams may still ask him: no row sets
        // no floor from the pool, and his own contract's floor below still holds.
        DB_TRY(AllowNoRow(
            DbExec("select CEPO into ?, CSAL into ? from OWSC where CCID = ?"_q, &considered, &standing, skivor)));
        // The expected salary applies only when the pool has him down for this same post.
        if (static_cast<StaffPost>(considered) == post) {
            int32_t expected = 0;
            if (DbExec("select CESL into ? from OSCE where CCID = ? and COPS = ?"_q, &expected, skivor, post) !=
                DbResult::Ok)
                expected = 0;
            asked = std::max(asked, expected);
        }
        // A standing offer has to be beaten, not matched: with 500 standing and 450 asked, he asks
        // 501.
        if (standing >= asked)
            asked = standing + 1;
        TeamId current = kNoTeam;
        int32_t held = 0;
        int32_t salary = 0;
        int32_t yearsLeft = 0;
        DB_TRY(DbExec("select TGID into ?, COPS into ?, CSAL into ?, CCYL into ? from SKVR where CCID = ?"_q, &current,
                      &held, &salary, &yearsLeft, skivor));
        const auto holds = static_cast<StaffPost>(held);
        bool floor = false;
        // Whether his present pay is a floor depends on the move. For a head post it counts only
        // if he is a head already, so a promotion sets no floor. For a coordinator's post it
        // counts unless he now holds special teams, and for special teams it counts from any post.
        // Other posts set none.
        if (current <= kLastLeagueTeam && yearsLeft > 0) {
            if (post == StaffPost::Head)
                floor = holds == StaffPost::Head;
            else if (post == StaffPost::OffensiveCoordinator || post == StaffPost::DefensiveCoordinator)
                floor = holds != StaffPost::SpecialTeams;
            else if (post == StaffPost::SpecialTeams)
                floor = true;
        }
        if (floor && salary >= asked)
            asked = salary + 1;
    }
    demand.salary = asked;
    return DbResult::Ok;
}

// The demand is taken for the offer's own length, so an unusual length can lower the score of the
// same salary. An offer of 450 against a demand of 500 gives 90 points, and 95 with a `base` of 5.
// On failure the score stays 0, even if that lies outside the bounds.
DbResult SkivorOfferScore(const StaffTerms& offer, int32_t base, int32_t lowest, int32_t highest, int32_t& score)
{
    score = 0;
    SkivorDemand demand;
    DB_TRY(SkivorSalaryDemand(offer.skivor, offer.team, offer.post, offer.length, demand));
    StaffPost considered = StaffPost::None;
    DB_TRY(SkivorEvaluationPosition(offer.skivor, considered));
    // A demand of nothing is met by any offer.
    const int64_t points = demand.salary > 0 ? static_cast<uint32_t>(offer.salary) * int64_t{kPercent} /
                                                   static_cast<uint32_t>(demand.salary)
                                             : kPercent;
    int64_t result = base + points;
    // To a skivor considered for head, a special teams offer scores lowest whatever it pays.
    if (considered == StaffPost::Head && offer.post == StaffPost::SpecialTeams)
        result = lowest;
    else if (result < lowest)
        result = lowest;
    else if (result > highest)
        result = highest;
    score = static_cast<int32_t>(result);
    return DbResult::Ok;
}

// Tests the base demand alone. The length surcharge, the salary range and the pool's floors play
// no part, so the demand from SkivorSalaryDemand can still be higher.
DbResult SkivorAffordable(TeamId team, SkivorId skivor, StaffPost post, bool& affordable)
{
    // A hire goes ahead on this answer, so a payroll or a demand that can't be read is a failure: read as nothing,
    // the demand would let any team afford him.
    affordable = false;
    int64_t payroll = 0;
    DB_TRY(DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, team));
    int32_t base = 0;
    DB_TRY(SkivorDemandBase(skivor, team, post, base));
    // Equality is enough: a base of 900 over 3 standard seasons needs a payroll of 300.
    affordable = static_cast<uint32_t>(payroll) >=
                 static_cast<uint32_t>(base) / static_cast<uint32_t>(std::max(StandardLength(post), 1));
    return DbResult::Ok;
}

}  // namespace franchise
