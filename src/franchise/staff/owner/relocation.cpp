/*
 * Plans, judges and carries out team moves and new stadiums. A team's plan is its OTRL row: city,
 * stadium, cost, the four shares of that cost, the new identity and two states, ORPS for a move
 * and OBPS for a new stadium in the same city. Computer owners approve their own plans, while
 * RelocationRequestDecide scores a request first; both leave the state at Approved.
 * OwnerPhaseRelocations later turns approved rows into changes of TEAM, STAD and OWTI, drops the
 * rest and gives teams without a row a blank one. The scoring reads constants kept in this file,
 * so RelocationConstantsLoad has to run before it.
 */
#include "franchise/staff/owner/relocation.h"

#include "core/real24.h"
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/owner/fans.h"
#include "franchise/staff/owner/goods.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/stadium.h"

#include <algorithm>
#include <array>
#include <string>

namespace franchise {
namespace {

using core::Real24;

// RelocationIdentityApply writes this to TEAM.TTYP, and PlanRowCreate tests it to know that the
// team's logo must not be translated once more.
constexpr int32_t kRelocatedTeamType = 5;
// Longest place name and short name written to a plan, in characters; longer city names are cut by
// Cut.
constexpr size_t kPlaceNameLength = 15;
constexpr size_t kShortNameLength = 7;
/// The owner of a computer team pays a fifth of a new stadium.
constexpr float kOwnerShare = 0.2F;
/// A computer owner always replaces a stadium rated this or less, sometimes one rated up to the second mark.
constexpr int32_t kWornOutStadium = 27;
constexpr int32_t kTiredStadium = 55;
constexpr float kTiredReplaceChance = 0.4F;
// Floor of the approval before it is divided, so that negative constants cannot produce a zero or
// negative score.
constexpr float kLeastApproval = 0.01F;
// Below this fraction the city's part counts as nothing, which keeps RelocationApprovalScore from
// dividing by zero or by a rounding remainder.
constexpr float kNothingLeftToPay = 1.1920929e-7F;
// The score used in place of that division; it only has to lie well above the 1.0 that
// RelocationRequestDecide asks for.
constexpr float kApprovedAnyway = 100.0F;
/// After a move the owner gives the team this many seasons before he minds losing money.
constexpr int32_t kGraceAfterMove = 8;

/// How cities and the public judge a request, read at the franchise's open.
struct RelocationState {
    RelocationConstants constants;
};
// One set for the whole program: loading and clearing replace it, the approval score and the
// sponsor base read it.
RelocationState state;

std::string Cut(const std::string& text, size_t length)
{
    return text.substr(0, std::min(text.size(), length));
}

int32_t CurrentSeason()
{
    return DbValueOr(0, "select SEYR from SEAI"_q);
}

/// The identity of a relocating team, as a template (OCTT) or a plan (OTRL) holds it.
struct Identity {
    int32_t logo = 0;
    std::string placeName;
    std::string shortName;
    std::string displayName;
    // Two colours of three columns each, in the order TBCR, TBCG, TBCB, TB2R, TB2G, TB2B. Readers
    // and writers go by index, so the order must be the same in their queries.
    std::array<int32_t, 6> colours{};
};

// The query must name its nine outputs in exactly this order: logo, short name, display name, then
// the six colour columns. The place name is not filled, because a template's place comes from the
// chosen city.
template <size_t N, class... Args>
DbResult IdentityRead(Identity& identity, DbQuery<N> query, const Args&... args)
{
    auto& c = identity.colours;
    return DbExec(query, &identity.logo, &identity.shortName, &identity.displayName, &c[0], &c[1], &c[2], &c[3], &c[4],
                  &c[5], args...);
}

// Fills the whole identity from the plan; the place name needs a query of its own because the
// shared reader leaves it out.
DbResult PlanIdentity(TeamId team, Identity& identity)
{
    DB_TRY(IdentityRead(identity,
                        "select TLGL into ?, TSNA into ?, TDNA into ?, TBCR into ?, TBCG into ?, TBCB into ?, "
                        "TB2R into ?, TB2G into ?, TB2B into ? from OTRL where TGID = ?"_q,
                        team));
    return DbExec("select TLNA into ? from OTRL where TGID = ?"_q, &identity.placeName, team);
}

// Takes the plan's figures as they stand. The city is the one chosen for a move, so
// RelocationMoveStadium has to replace it afterwards.
DbResult MoveRead(TeamId team, RelocationMove& move)
{
    move.team = team;
    return DbExec("select CYID into ?, SGID into ?, OWRY into ?, OWRC into ?, ORTC into ?, ORCC into ?, OWEM into ?, "
                  "ORPC into ?, ORPS into ? from OTRL where TGID = ?"_q,
                  &move.city, &move.stadium, &move.cityYears, &move.cityIncome, &move.teamShare, &move.cityShare,
                  &move.upkeep, &move.publicShare, &move.state, team);
}

DbResult GraceAfterMove(TeamId team)
{
    // Stores the last season of the grace, not a count: a move in season 3 writes 11.
    return DbExec("update OWNR set OFYR = ? where TGID = ?"_q, CurrentSeason() + kGraceAfterMove, team);
}

/// The relocation row of a team that has none: no plan, and the team's identity as it stands.
DbResult PlanRowCreate(TeamId team, bool customLogos)
{
    Identity identity;
    int32_t type = 0;
    DB_TRY(DbExec("select TLGL into ?, TLNA into ?, TSNA into ?, TDNA into ?, TTYP into ? from TEAM where TGID = ?"_q,
                  &identity.logo, &identity.placeName, &identity.shortName, &identity.displayName, &type, team));
    int32_t offset = 0;
    // A team that has not relocated gets the custom counterpart of its logo, the base plus its
    // CTLC offset. Without a readable CTLC row the team's own logo stands, and this is no failure.
    // CTLC has to be loaded by the caller.
    if (customLogos && type != kRelocatedTeamType &&
        DbExec("select CTLS into ? from CTLC where TLGL = ?"_q, &offset, identity.logo) == DbResult::Ok)
        identity.logo = IdentityLogos().base + offset;
    return DbExec("insert into OTRL set TGID = ?, CYID = ?, SGID = ?, ORPS = 0, OBPS = 0, ORUN = 0, TLNA = ?, "
                  "TSNA = ?, TDNA = ?, TLGL = ?"_q,
                  team, kNoCity, kNoStadium, identity.placeName, identity.shortName, identity.displayName,
                  identity.logo);
}

/// Every league team has its plan row; a franchise that begins in the owner phase has none yet.
DbResult PlanRowsEnsure()
{
    // Teams without a row are collected first and the rows inserted after the scan has ended.
    // Existing rows are left untouched, so calling this again is harmless to plans in progress.
    TeamId team = kNoTeam;
    std::vector<TeamId> without;
    DbScan teams("select TGID into ? from TEAM where TGID <= ?"_q, &team, kLastLeagueTeam);
    while (teams.Next()) {
        if (!DbExists("select * from OTRL where TGID = ?"_q, team))
            without.push_back(team);
    }
    DB_TRY(AllowNoRow(teams.Result()));
    // Leaves before the logo table is loaded when there is nothing to create.
    if (without.empty())
        return DbResult::Ok;
    const OnDemandTable logos("CTLC"_cc);
    DB_TRY(logos.Result());
    for (const TeamId one : without)
        DB_TRY(PlanRowCreate(one, true));
    return DbResult::Ok;
}

// Runs a step for the teams whose given state column is Approved, and stops at the first failure.
// It does not change the state itself; OwnerPhaseRelocations does so once both kinds of plan are
// through.
template <class Carry>
DbResult CarryOut(FourCc stateField, Carry carry)
{
    std::vector<TeamId> teams;
    TeamId team = kNoTeam;
    // The column is a parameter too, so that one query serves both ORPS and OBPS.
    DbScan plans("select TGID into ? from OTRL where ? = ?"_q, &team, stateField, PlanState::Approved);
    while (plans.Next())
        teams.push_back(team);
    DB_TRY(AllowNoRow(plans.Result()));
    for (const TeamId one : teams)
        DB_TRY(carry(one));
    return DbResult::Ok;
}

/// Copies a template's rows of a custom table to the team, waiting for the move.
DbResult TemplateRowsCopy(FourCc source, FourCc destination, int32_t identity, TeamId team)
{
    // The rows pass through a temporary table, where they can be given the team's id without
    // altering the template. OWRT = 1 marks them as waiting, so they lie beside the team's present
    // rows until RelocationIdentityApply switches them over.
    FourCc temporary = FourCc::None;
    DB_TRY(DbFreeTempTableCode(kDefaultDb, temporary));
    DbResult result = DbExec("select into ? * from ? where TGID = ?"_q, temporary, source, identity);
    const bool made = result == DbResult::Ok;
    // A template without rows in this table is allowed and simply adds none.
    if (made)
        result = AllowNoRow(DbExec("update ? set TGID = ?, OWRT = 1"_q, temporary, team));
    if (result == DbResult::Ok)
        result = DbExec("insert into ? * select * from ?"_q, destination, temporary);
    // The temporary table is dropped after a failed copy as well, but only if it was made; the
    // earlier failure takes precedence over one from the drop.
    return made ? FirstFailure(result, DbDropTable(temporary)) : result;
}

// Gathers the league teams whose OWNR row has CFUC = 0 before the first step runs, since the steps
// update OWNR themselves. A failing step ends the round, and later teams are not reached.
template <class Step>
DbResult ForEachComputerOwner(Step step)
{
    std::vector<TeamId> teams;
    TeamId team = kNoTeam;
    DbScan owners("select TGID into ? from OWNR where CFUC = 0"_q, &team);
    while (owners.Next()) {
        if (IsLeagueTeamId(team))
            teams.push_back(team);
    }
    DB_TRY(AllowNoRow(owners.Result()));
    for (const TeamId one : teams)
        DB_TRY(step(one));
    return DbResult::Ok;
}

/// The owner of a computer team pays a fifth of his plan's construction cost; the city's share takes the rest.
DbResult OwnerPaysAFifth(TeamId team)
{
    // The plan's cost must already be in OTRO. With a cost of 1000 and no sponsor or public share
    // the owner gets 200 and the city 800; fractions are cut off and a negative result becomes 0.
    int64_t cost = 0;
    DB_TRY(DbExec("select OTRO into ? from OTRL where TGID = ?"_q, &cost, team));
    return RelocationShareTeamSet(team, std::max<int64_t>((Real24(cost) * Real24(kOwnerShare)).Truncate<int64_t>(), 0));
}

DbResult ComputerMove(TeamId team)
{
    int32_t state = 0;
    DB_TRY(DbExec("select ORPS into ? from OTRL where TGID = ?"_q, &state, team));
    // A state other than None, a rejected or carried out move included, keeps the computer from
    // planning another one on this row.
    if (state != static_cast<int32_t>(PlanState::None))
        return DbResult::Ok;
    std::vector<CityId> courting;
    CityId city = kNoCity;
    DbScan cities("select CYID into ? from CITY where OROT = ?"_q, &city, team);
    while (cities.Next())
        courting.push_back(city);
    DB_TRY(AllowNoRow(cities.Result()));
    // Checked before anything is written: a team that no city courts stays, and without a template
    // left RelocationIdentityPick would fail with the plan half made.
    if (courting.empty() || DbCount("select * from OCTT"_q) == 0)
        return DbResult::Ok;
    // Relies on the upper bound being left out of the draw: three cities must give the index 0, 1
    // or 2.
    const CityId target = courting[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(courting.size())))];
    // The order matters. The identity step reads the city from the plan, the owner's fifth reads
    // the stadium's cost, and Approved is set only when all of this has succeeded, so that a
    // half-made plan is not carried out.
    DB_TRY(RelocationCityChoose(team, target));
    DB_TRY(StadiumNewForRelocation(team));
    DB_TRY(RelocationIdentityPick(team));
    DB_TRY(OwnerPaysAFifth(team));
    DB_TRY(DbExec("update OTRL set ORPS = ? where TGID = ?"_q, PlanState::Approved, team));
    return DbExec("update OWNR set OFRT = 1 where TGID = ?"_q, team);
}

DbResult ComputerNewBuild(TeamId team)
{
    int32_t moving = 0;
    DB_TRY(DbExec("select ORPS into ? from OTRL where TGID = ?"_q, &moving, team));
    // StadiumComputerNewBuilds runs after the moves, so a team that has just been approved to move
    // is seen here and gets no second stadium.
    if (moving == static_cast<int32_t>(PlanState::Approved))
        return DbResult::Ok;
    int32_t rating = 0;
    DB_TRY(DbExec("select STAD.SRAT into ? from TEAM inner join STAD on STAD.SGID = TEAM.SGID where TGID = ?"_q,
                  &rating, team));
    // A rating of 27 goes on to build without a draw, 28 to 55 does so when the draw is below 0.4,
    // and 56 or more never does. The random number is taken only in the middle range, so changing
    // the order of the tests shifts the later draws of the season.
    if (rating > kTiredStadium || (rating > kWornOutStadium && FranRandomReal() >= kTiredReplaceChance))
        return DbResult::Ok;
    DB_TRY(StadiumNewForRelocation(team));
    DB_TRY(OwnerPaysAFifth(team));
    DB_TRY(DbExec("update OTRL set OBPS = ? where TGID = ?"_q, PlanState::Approved, team));
    return DbExec("update OWNR set OFRB = 1 where TGID = ?"_q, team);
}

/// The tables that the computer's plans draw on, for as long as they are made.
class PlanTables {
public:
    // Tables that are already loaded are used as they are and stay unmarked, so that Release
    // leaves them to whoever loaded them. The caller has to check Result() before using the
    // tables.
    PlanTables() : tables_{"OWST"_cc, "OCRS"_cc, "OCTT"_cc, "OCTU"_cc, "OCTP"_cc}
    {
        for (size_t n = 0; n < tables_.size(); ++n) {
            if (DbTableExists(tables_[n]))
                continue;
            result_ = FirstFailure(result_, DbLoadTable(tables_[n]));
            loaded_[n] = result_ == DbResult::Ok;
        }
    }
    // A copy would carry the same marks and unload the tables a second time.
    PlanTables(const PlanTables&) = delete;
    PlanTables& operator=(const PlanTables&) = delete;
    /// Unloads what was loaded here; the first failure to unload is reported.
    DbResult Release()
    {
        DbResult result = DbResult::Ok;
        for (size_t n = 0; n < tables_.size(); ++n) {
            // A table still in use stays loaded. Its mark is cleared all the same, so the
            // destructor has nothing left to do after an explicit Release.
            if (loaded_[n] && !DbTableInUse(tables_[n]))
                result = FirstFailure(result, DbUnloadTable(tables_[n]));
            loaded_[n] = false;
        }
        return result;
    }
    ~PlanTables()
    {
        // Only on a way out that has a failure of its own to report; Release() reports on the others.
        static_cast<void>(Release());
    }

    DbResult Result() const { return result_; }

private:
    std::array<FourCc, 5> tables_;
    std::array<bool, 5> loaded_{};
    DbResult result_ = DbResult::Ok;
};

}  // namespace

DbResult RelocationConstantsLoad()
{
    // Starts from the defaults, and a table that cannot be loaded or read leaves its part at them
    // without being reported. The result speaks only of unloading.
    state.constants = RelocationConstants{};
    // Values land here first and are copied only after a successful query, so a failed read cannot
    // leave a mixture in the state.
    RelocationConstants read;
    DbResult unloaded = DbResult::Ok;
    for (const FourCc table : {"ORAD"_cc, "ORBA"_cc}) {
        const bool present = DbTableExists(table);
        if (!present && DbLoadTable(table) != DbResult::Ok)
            continue;
        if (table == "ORAD"_cc) {
            if (DbExec("select ORCB into ?, ORCT into ?, ORTP into ?, ORSL into ? from ORAD"_q, &read.approvalBase,
                       &read.courtingThisTeam, &read.courtingAnother, &read.sponsorShare) == DbResult::Ok) {
                state.constants.approvalBase = read.approvalBase;
                state.constants.courtingThisTeam = read.courtingThisTeam;
                state.constants.courtingAnother = read.courtingAnother;
                state.constants.sponsorShare = read.sponsorShare;
            }
        } else if (DbExec("select ORCP into ?, OFRO into ? from ORBA"_q, &read.voteWithoutSupport,
                          &read.voteAtFullSupport) == DbResult::Ok) {
            state.constants.voteWithoutSupport = read.voteWithoutSupport;
            state.constants.voteAtFullSupport = read.voteAtFullSupport;
        }
        // Only a table that was loaded in this round is unloaded again.
        if (!present)
            unloaded = FirstFailure(unloaded, DbUnloadTable(table));
    }
    return unloaded;
}

void RelocationConstantsClear()
{
    state.constants = RelocationConstants{};
}

const RelocationConstants& RelocationConstantsGet()
{
    return state.constants;
}

int32_t RelocationSponsorBase()
{
    // The fraction of the constant is cut off before the amount is indexed.
    return OwnerMoneyIndexed(static_cast<int32_t>(state.constants.sponsorShare));
}

DbResult RelocationCourtingReset()
{
    int32_t stage = 0;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    // Outside the preseason this does nothing and succeeds, so the cities' courting lasts through
    // the other stages.
    if (stage != static_cast<int32_t>(ScheduleStage::Preseason))
        return DbResult::Ok;
    return RelocationCourtingClearAll();
}

DbResult RelocationCourtingClearAll()
{
    return AllowNoRow(DbExec("update CITY set OROT = ?"_q, kNoTeam));
}

DbResult RelocationOfferDraw(int32_t citySize, RelocationOfferClass offerClass, RelocationOffer& offer)
{
    // Cleared first, and it stays a default offer with an Ok result when no row suits the city;
    // callers cannot tell that case by the result.
    offer = RelocationOffer{};
    const OnDemandTable offers("ORPI"_cc);
    DB_TRY(offers.Result());
    std::vector<RelocationOffer> rows;
    RelocationOffer row;
    // The size range includes both ends. Rows that overlap all take part in the draw, each with
    // the same chance.
    DbScan scan("select OWRY into ?, OWRC into ? from ORPI where CTDI <= ? and CTDX >= ? and ORCO = ?"_q, &row.years,
                &row.yearlyIncome, citySize, citySize, offerClass);
    while (scan.Next())
        rows.push_back(row);
    DB_TRY(AllowNoRow(scan.Result()));
    if (rows.empty())
        return DbResult::Ok;
    const RelocationOffer& drawn = rows[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(rows.size())))];
    offer.years = drawn.years;
    // Only the yearly income is indexed; the number of years is taken as the table gives it.
    offer.yearlyIncome = OwnerMoneyIndexed(drawn.yearlyIncome);
    return DbResult::Ok;
}

DbResult RelocationCandidateCities(std::vector<CityId>& cities)
{
    cities.clear();
    CityId city = kNoCity;
    DbScan open("select CYID into ? from CITY where CYOM = 1"_q, &city);
    while (open.Next()) {
        // A city counts as occupied by where the league teams' stadiums stand, not by TEAM.CYID.
        const bool hasTeam = DbExists("select * from TEAM inner join STAD on STAD.SGID = TEAM.SGID where TGID <= ? "
                                      "and STAD.CYID = ?"_q,
                                      kLastLeagueTeam, city);
        // Only an approved move reserves a city. One that is merely planned or was rejected leaves
        // it open to others.
        const bool expectsTeam =
            DbExists("select * from OTRL where CYID = ? and ORPS = ?"_q, city, PlanState::Approved);
        if (!hasTeam && !expectsTeam)
            cities.push_back(city);
    }
    return AllowNoRow(open.Result());
}

// Divides the city's approval by the fraction of the cost left for it to pay, so a score of 1 or
// more means that it agrees. The smaller the city's part, the less approval is needed.
DbResult RelocationApprovalScore(CityId city, TeamId team, const PlanShares& shares, float& score)
{
    const OnDemandTable worth("ORCA"_cc);
    DB_TRY(worth.Result());
    TeamId courted = kNoTeam;
    int32_t size = 0;
    DB_TRY(DbExec("select OROT into ?, CTMD into ? from CITY where CYID = ?"_q, &courted, &size, city));
    int32_t rating = 0;
    DB_TRY(DbExec("select TROV into ? from TEAM where TGID = ?"_q, &rating, team));
    const bool courtedAnywhere = DbExists("select * from CITY where OROT = ?"_q, team);
    float teamWorth = 0;
    // Picks the row whose bands hold both the team's rating and the city's size. Values outside
    // the bands find no row, and the request then fails instead of being refused.
    DB_TRY(DbExec("select ORCA into ? from ORCA where TROM <= ? and TROX >= ? and CTDI <= ? and CTDX >= ?"_q,
                  &teamWorth, rating, rating, size, size));
    // With a total of 1000 and 700 covered by team, public and sponsor, 0.3 is left unpaid. An
    // approval of 0.36 then scores 1.2 and passes, while 0.27 scores 0.9 and is refused.
    const int64_t total = shares.Total();
    // A plan that costs nothing leaves nothing for the city to pay.
    const Real24 unpaid =
        total > 0 ? Real24(1) - Real24(static_cast<double>(shares.team + shares.publicShare + shares.sponsor)) /
                                    Real24(static_cast<double>(total))
                  : Real24(0);
    const RelocationConstants& c = state.constants;
    Real24 approval = Real24(c.approvalBase) + Real24(teamWorth);
    // The two courting values are never added together: being courted by this very city comes
    // first, and being courted only elsewhere brings the other one.
    if (courted == team)
        approval = approval + Real24(c.courtingThisTeam);
    else if (courtedAnywhere)
        approval = approval + Real24(c.courtingAnother);
    approval = std::max(approval, Real24(kLeastApproval));
    score = unpaid < Real24(kNothingLeftToPay) ? kApprovedAnyway : (approval / unpaid).Float();
    return DbResult::Ok;
}

DbResult RelocationRequestDecide(TeamId team, RelocationRequest request, bool& approved)
{
    approved = false;
    CityId city = kNoCity;
    PlanShares shares;
    DB_TRY(DbExec("select CYID into ?, ORTC into ?, ORCC into ?, ORPC into ?, ORSC into ? from OTRL where TGID = ?"_q,
                  &city, &shares.team, &shares.city, &shares.publicShare, &shares.sponsor, team));
    float score = 0;
    // A new stadium is put to the public vote, a move to the city; both give a ratio that is
    // measured against the same mark.
    if (request == RelocationRequest::NewStadium)
        DB_TRY(OwnerPublicVoteRatio(team, shares.Total(), shares.team, shares.sponsor, score));
    else
        DB_TRY(RelocationApprovalScore(city, team, shares, score));
    const bool move = request == RelocationRequest::Relocation;
    approved = score >= 1.0F;
    if (!approved) {
        // A refusal is a normal outcome and returns Ok. The shares are cleared, but the chosen
        // city and stadium stay in the plan.
        DB_TRY(DbExec("update OTRL set ORTC = 0, ORCC = 0, ORPC = 0, ORSC = 0, ? = ? where TGID = ?"_q,
                      move ? "ORPS"_cc : "OBPS"_cc, PlanState::Rejected, team));
        return DbResult::Ok;
    }
    DB_TRY(DbExec("update OWNR set ? = 1 where TGID = ?"_q, move ? "OFRT"_cc : "OFRB"_cc, team));
    // The city has its team now and stops courting; a city without a row is let pass.
    if (move)
        DB_TRY(AllowNoRow(DbExec("update CITY set OROT = ? where CYID = ?"_q, kNoTeam, city)));
    DB_TRY(DbExec("update OTRL set ? = ? where TGID = ?"_q, move ? "ORPS"_cc : "OBPS"_cc, PlanState::Approved, team));
    // TEAM still names the old stadium until the plan is carried out, so it is this one whose
    // three deal columns are emptied.
    StadiumId present = kNoStadium;
    DB_TRY(DbExec("select SGID into ? from TEAM where TGID = ?"_q, &present, team));
    return DbExec("update STAD set SSI1 = ?, SSI2 = ?, SSI3 = ? where SGID = ?"_q, kNoStadiumDeal, kNoStadiumDeal,
                  kNoStadiumDeal, present);
}

DbResult RelocationComputerMoves()
{
    // Must come before the plans are made, so that no team draws a name that a league team already
    // bears. It fails if OCTT is not loaded, which PlanTables sees to in RelocationComputerPlans.
    DB_TRY(IdentityTemplatesPrune());
    return ForEachComputerOwner(ComputerMove);
}

DbResult StadiumComputerNewBuilds()
{
    return ForEachComputerOwner(ComputerNewBuild);
}

DbResult RelocationComputerPlans()
{
    int32_t relocation = 0;
    DB_TRY(DbExec("select OMRE into ? from MOPT"_q, &relocation));
    // Moves come before new builds, because the builds skip teams with an approved move. With the
    // option off only the year-end totals are made; a failure inside the block keeps them from
    // being made.
    if (relocation == 1) {
        PlanTables tables;
        DB_TRY(tables.Result());
        DB_TRY(PlanRowsEnsure());
        DB_TRY(RelocationComputerMoves());
        DB_TRY(StadiumComputerNewBuilds());
        // Released explicitly so that a failure to unload is reported, which the destructor cannot
        // do.
        DB_TRY(tables.Release());
    }
    return OwnerYearEndTotals();
}

DbResult RelocationShareTeamSet(TeamId team, int64_t amount)
{
    int64_t cost = 0;
    int64_t sponsor = 0;
    int64_t publicShare = 0;
    DB_TRY(DbExec("select OTRO into ?, ORSC into ?, ORPC into ? from OTRL where TGID = ?"_q, &cost, &sponsor,
                  &publicShare, team));
    // The city takes what the others leave. Of a cost of 1000 with 100 from the sponsor and 200
    // from the public, a team share of 300 leaves it 400. A team share of 800 would leave -100,
    // which becomes 0, while the share itself is stored as given.
    const int64_t city = std::max<int64_t>(cost - sponsor - publicShare - amount, 0);
    return DbExec("update OTRL set ORTC = ?, ORCC = ? where TGID = ?"_q, amount, city, team);
}

// Writes the cost but no shares, so the city's part is stale until one of the share setters runs
// after it.
DbResult RelocationPlanSet(TeamId team, StadiumId stadium, int64_t cost, int64_t upkeep, KeepStadiumName keep)
{
    return DbExec("update OTRL set OTRO = ?, OWEM = ?, SGID = ?, ORUN = ? where TGID = ?"_q, cost, upkeep, stadium,
                  keep == KeepStadiumName::Yes ? 1 : 0, team);
}

DbResult RelocationSharePublicSet(TeamId team, int64_t amount)
{
    int64_t cost = 0;
    int64_t sponsor = 0;
    int64_t owner = 0;
    DB_TRY(DbExec("select OTRO into ?, ORSC into ?, ORTC into ? from OTRL where TGID = ?"_q, &cost, &sponsor, &owner,
                  team));
    // The same remainder with the public share as the new amount: the other two are read from the
    // row and the city's part is worked out again.
    const int64_t city = std::max<int64_t>(cost - sponsor - owner - amount, 0);
    return DbExec("update OTRL set ORPC = ?, ORCC = ? where TGID = ?"_q, amount, city, team);
}

DbResult RelocationShareSponsorSet(TeamId team, int64_t amount)
{
    int64_t cost = 0;
    int64_t publicShare = 0;
    int64_t owner = 0;
    DB_TRY(DbExec("select OTRO into ?, ORPC into ?, ORTC into ? from OTRL where TGID = ?"_q, &cost, &publicShare,
                  &owner, team));
    // As for the other two setters, the city's part is derived on each change and is not an amount
    // that the caller chooses.
    const int64_t city = std::max<int64_t>(cost - publicShare - owner - amount, 0);
    return DbExec("update OTRL set ORSC = ?, ORCC = ? where TGID = ?"_q, amount, city, team);
}

DbResult RelocationSharesClear(TeamId team)
{
    // The cost in OTRO stays, so shares can be set again for the same stadium.
    return DbExec("update OTRL set ORTC = 0, ORCC = 0, ORPC = 0, ORSC = 0 where TGID = ?"_q, team);
}

DbResult RelocationCityClear(TeamId team)
{
    return DbExec("update OTRL set CYID = ?, OWRY = 0, OWRC = 0 where TGID = ?"_q, kNoCity, team);
}

int64_t RelocationInstallment(const RelocationMove& move)
{
    // An offer of no years pays nothing a year.
    if (move.cityYears <= 0)
        return 0;
    // Ten years at 50 promise 500; a public share of 200 leaves 300, which is 30 a year. A public
    // share of 500 or more leaves 0, and fractions of an amount are cut off.
    const int64_t owed = std::max<int64_t>(move.cityYears * move.cityIncome - move.publicShare, 0);
    return (Real24(owed) / Real24(move.cityYears)).Truncate<int64_t>();
}

// Books the yearly income exactly as given, so RelocationMoveTeam passes a copy that already holds
// the reduced installment.
DbResult RelocationBooksWrite(const RelocationMove& move)
{
    return DbExec("update OWTI set OWER = ?, OWRY = ?, OWRC = ?, OWEM = ? where TGID = ?"_q, move.teamShare,
                  move.cityYears, move.cityIncome, move.upkeep, move.team);
}

DbResult RelocationBooksWriteStadium(const RelocationMove& move)
{
    // The team stays in its city, so the years and income of an earlier city deal in OWRY and OWRC
    // are left running.
    return DbExec("update OWTI set OWER = ?, OWEM = ? where TGID = ?"_q, move.teamShare, move.upkeep, move.team);
}

DbResult RelocationStadiumDrop(TeamId team)
{
    StadiumId planned = kNoStadium;
    DB_TRY(DbExec("select SGID into ? from OTRL where TGID = ?"_q, &planned, team));
    // A stadium that was never built leaves nothing to remove.
    if (planned != kNoStadium)
        DB_TRY(AllowNoRow(StadiumDelete(planned)));
    return DbExec("update OTRL set SGID = ?, OTRO = 0 where TGID = ?"_q, kNoStadium, team);
}

DbResult RelocationCancel(TeamId team)
{
    // Each step clears its own columns of the row. The two states and the staged identity are not
    // touched.
    DB_TRY(RelocationCityClear(team));
    DB_TRY(RelocationStadiumDrop(team));
    return RelocationSharesClear(team);
}

// Choosing an uncourted city draws its offer at random, so choosing it again can change the terms.
// A courted team gets the offer that is stored with the city.
DbResult RelocationCityChoose(TeamId team, CityId city)
{
    TeamId courted = kNoTeam;
    int32_t size = 0;
    std::string name;
    DB_TRY(DbExec("select OROT into ?, CTMD into ?, CYNM into ? from CITY where CYID = ?"_q, &courted, &size, &name,
                  city));
    RelocationOffer offer;
    if (courted == team)
        DB_TRY(DbExec("select OWRY into ?, OWRC into ? from CITY where CYID = ?"_q, &offer.years, &offer.yearlyIncome,
                      city));
    else
        DB_TRY(RelocationOfferDraw(size, RelocationOfferClass::Unsolicited, offer));
    // Both names come from the city until an identity is staged: "San Francisco" fits as the place
    // name and becomes "San Fra" as the short name.
    return DbExec("update OTRL set CYID = ?, OWRY = ?, OWRC = ?, TLNA = ?, TSNA = ? where TGID = ?"_q, city,
                  offer.years, offer.yearlyIncome, Cut(name, kPlaceNameLength), Cut(name, kShortNameLength), team);
}

DbResult RelocationIdentityStage(TeamId team, int32_t identity)
{
    const OnDemandTable templates("OCTT"_cc);
    DB_TRY(templates.Result());
    Identity chosen;
    DB_TRY(IdentityRead(chosen,
                        "select TLGL into ?, TSNA into ?, TDNA into ?, TBCR into ?, TBCG into ?, TBCB into ?, "
                        "TB2R into ?, TB2G into ?, TB2B into ? from OCTT where TGID = ?"_q,
                        identity));
    CityId city = kNoCity;
    // The plan must have its city by now, because the place name comes from there. The template's
    // short name replaces the one that RelocationCityChoose wrote.
    DB_TRY(DbExec("select CYID into ? from OTRL where TGID = ?"_q, &city, team));
    std::string place;
    DB_TRY(DbExec("select CYNM into ? from CITY where CYID = ?"_q, &place, city));
    const auto& c = chosen.colours;
    return DbExec("update OTRL set TLGL = ?, TLNA = ?, TSNA = ?, TDNA = ?, TBCR = ?, TBCG = ?, TBCB = ?, TB2R = ?, "
                  "TB2G = ?, TB2B = ? where TGID = ?"_q,
                  chosen.logo, Cut(place, kPlaceNameLength), chosen.shortName, chosen.displayName, c[0], c[1], c[2],
                  c[3], c[4], c[5], team);
}

DbResult RelocationIdentityPick(TeamId team)
{
    // OCTT is expected to be loaded already and is not fetched here, since the drawn template is
    // deleted from it at the end.
    if (!DbTableExists("OCTT"_cc))
        return DbResult::NoSuchTable;
    const OnDemandTable looks("OCTP"_cc);
    const OnDemandTable uniforms("OCTU"_cc);
    DB_TRY(looks.Result());
    DB_TRY(uniforms.Result());
    std::vector<int32_t> identities;
    int32_t identity = 0;
    DbScan scan("select TGID into ? from OCTT"_q, &identity);
    while (scan.Next())
        identities.push_back(identity);
    DB_TRY(AllowNoRow(scan.Result()));
    if (identities.empty())
        return DbResult::NoRow;
    identity = identities[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(identities.size())))];
    DB_TRY(TemplateRowsCopy("OCTP"_cc, "CTMP"_cc, identity, team));
    DB_TRY(TemplateRowsCopy("OCTU"_cc, "CTMU"_cc, identity, team));
    DB_TRY(RelocationIdentityStage(team, identity));
    // Last, because staging still reads the template. Once it is gone, no later team can draw the
    // same identity.
    return DbExec("delete from OCTT where TGID = ?"_q, identity);
}

DbResult IdentityTemplatesPrune()
{
    if (!DbTableExists("OCTT"_cc))
        return DbResult::NoSuchTable;
    std::string name;
    DbScan teams("select TDNA into ? from TEAM where TGID <= ?"_q, &name, kLastLeagueTeam);
    // Templates are matched by display name, so one is removed when a league team already uses
    // that name.
    while (teams.Next())
        DB_TRY(DbExec("delete from OCTT where TDNA = ?"_q, name));
    return AllowNoRow(teams.Result());
}

DbResult RelocationIdentityApply(TeamId team)
{
    Identity identity;
    const DbResult read = PlanIdentity(team, identity);
    // A team without a plan row is no failure: TEAM stays as it is. Even after another read
    // failure the custom rows below are still switched, and the failure is returned at the end.
    DbResult written = AllowNoRow(read);
    if (read == DbResult::Ok) {
        const IdentityLogoBase& logos = IdentityLogos();
        const auto& c = identity.colours;
        // The crowd and midfield logos are found at fixed offsets from the new logo, so the three
        // must change together. The display name fills both TDNA and TMNC.
        written = DbExec("update TEAM set TTYP = ?, TMRE = 1, TLGL = ?, TCDO = ?, TCTX = 0, TMFL = ?, TLNA = ?, "
                         "TSNA = ?, TDNA = ?, TMNC = ?, TBCR = ?, TBCG = ?, TBCB = ?, TB2R = ?, TB2G = ?, TB2B = ? "
                         "where TGID = ?"_q,
                         kRelocatedTeamType, identity.logo, identity.logo + logos.crowdOffset,
                         identity.logo + logos.midfieldOffset, identity.placeName, identity.shortName,
                         identity.displayName, identity.displayName, c[0], c[1], c[2], c[3], c[4], c[5], team);
    }
    // The team's old custom look and uniforms give way to those that waited for the move.
    DB_TRY(DbExec("delete from CTMP where TGID = ? and OWRT = 0"_q, team));
    DB_TRY(DbExec("delete from CTMU where TGID = ? and OWRT = 0"_q, team));
    DB_TRY(DbExec("delete from TUNI where TGID = ?"_q, team));
    // Only after the old rows are gone may the waiting ones become current; the other way round,
    // the deletions above would take the new look as well.
    DB_TRY(AllowNoRow(DbExec("update CTMP set OWRT = 0 where TGID = ? and OWRT = 1"_q, team)));
    DB_TRY(AllowNoRow(DbExec("update CTMU set OWRT = 0 where TGID = ? and OWRT = 1"_q, team)));
    return written;
}

DbResult RelocationStadiumMoveIn(const RelocationMove& move)
{
    // The old id is kept because TEAM is about to point to the new stadium, while the deletion and
    // the SSTE update still need it.
    StadiumId old = kNoStadium;
    int32_t key = 0;
    int32_t owns = 0;
    DB_TRY(DbExec("select SGID into ?, TAss into ?, TSOW into ? from TEAM where TGID = ?"_q, &old, &key, &owns,
                  move.team));
    // A shared stadium is left first, while the old stadium still exists and TEAM still points to
    // it.
    if (key != 0)
        DB_TRY(owns != 0 ? SharedStadiumOwnerLeaves(key) : SharedStadiumTenantLeaves(key));
    DB_TRY(StadiumDelete(old));
    DB_TRY(DbExec("update TEAM set SGID = ? where TGID = ?"_q, move.stadium, move.team));
    DB_TRY(AllowNoRow(DbExec("update SSTE set SGID = ? where SGID = ?"_q, move.stadium, old)));
    DB_TRY(DbExec("update STAD set SRAT = ? where SGID = ?"_q, kHighestStadiumRating, move.stadium));
    std::string displayName;
    int32_t keepName = 0;
    DB_TRY(DbExec("select TDNA into ?, ORUN into ? from OTRL where TGID = ?"_q, &displayName, &keepName, move.team));
    DB_TRY(DbExec("update STAD set SSID = ?, TMNA = ? where SGID = ?"_q, kNoStadiumDeal,
                  Cut(displayName, kPlaceNameLength), move.stadium));
    // With ORUN set the new stadium keeps the name it was planned with; otherwise it is named
    // after the team.
    if (keepName == 0)
        DB_TRY(StadiumNameWithKind(move.stadium, displayName));
    return OwnerTicketPricesDefault(move.team, move.stadium);
}

DbResult RelocationCityMoveIn(const RelocationMove& move)
{
    StadiumId stadium = kNoStadium;
    // Reads the stadium from TEAM, so it has to follow RelocationStadiumMoveIn; before that, the
    // old stadium would be given the new city.
    DB_TRY(DbExec("select SGID into ? from TEAM where TGID = ?"_q, &stadium, move.team));
    DB_TRY(DbExec("update STAD set CYID = ? where SGID = ?"_q, move.city, stadium));
    DB_TRY(DbExec("update TEAM set CYID = ? where TGID = ?"_q, move.city, move.team));
    return OwnerGoodsPricesDefault(move.team, move.city);
}

DbResult RelocationMoveTeam(TeamId team)
{
    RelocationMove move;
    DB_TRY(MoveRead(team, move));
    // Only the books get the reduced yearly income; the move itself keeps the figures of the plan.
    RelocationMove booked = move;
    booked.cityIncome = RelocationInstallment(move);
    // The identity goes first, then the stadium, and the city after it, because the city step
    // looks up the team's new stadium. A failure in between returns at once and undoes nothing.
    DB_TRY(RelocationIdentityApply(team));
    DB_TRY(RelocationStadiumMoveIn(move));
    DB_TRY(RelocationCityMoveIn(move));
    DB_TRY(RelocationBooksWrite(booked));
    return GraceAfterMove(team);
}

DbResult RelocationMoveStadium(TeamId team)
{
    RelocationMove move;
    DB_TRY(MoveRead(team, move));
    // The team's present city replaces the plan's. It must be read before the move into the new
    // stadium, which deletes the old one and with it the row that holds the city.
    DB_TRY(DbExec("select STAD.CYID into ? from TEAM inner join STAD on STAD.SGID = TEAM.SGID where TGID = ?"_q,
                  &move.city, team));
    DB_TRY(RelocationStadiumMoveIn(move));
    DB_TRY(RelocationBooksWriteStadium(move));
    // Gives the new stadium the city read above; goods prices go back to their defaults here too.
    DB_TRY(RelocationCityMoveIn(move));
    return GraceAfterMove(team);
}

DbResult OwnerPhaseRelocations()
{
    int32_t relocation = 0;
    DB_TRY(DbExec("select OMRE into ? from MOPT"_q, &relocation));
    if (relocation != 1)
        return DbResult::Ok;
    OwnerEventNotify(OwnerEvent::Relocations);
    // Held from here to the end of the function, so the logos stay available to the steps that
    // follow.
    const OnDemandTable logos("CTLC"_cc);
    DB_TRY(logos.Result());
    DB_TRY(CarryOut("ORPS"_cc, RelocationMoveTeam));
    OwnerEventNotify(OwnerEvent::NewStadiums);
    DB_TRY(CarryOut("OBPS"_cc, RelocationMoveStadium));
    // Approved has to last until here, because it tells the plans just carried out from those to
    // be dropped. Rows carried out in an earlier run go now as well; until then they keep
    // ComputerMove from moving the same team again.
    DB_TRY(DbExec("delete from OTRL where ORPS != ? and OBPS != ?"_q, PlanState::Approved, PlanState::Approved));
    DB_TRY(AllowNoRow(DbExec("update OTRL set ORPS = ? where ORPS = ?"_q, PlanState::CarriedOut, PlanState::Approved)));
    DB_TRY(AllowNoRow(DbExec("update OTRL set OBPS = ? where OBPS = ?"_q, PlanState::CarriedOut, PlanState::Approved)));
    // After the moves, so that blank rows copy the teams' identities as they are now.
    DB_TRY(PlanRowsEnsure());
    DB_TRY(StadiumDealOffers());
    // Moved teams take new names, and the lists of teams are sorted again.
    return LeagueStructureLoad();
}

}  // namespace franchise
