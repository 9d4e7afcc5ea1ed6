/*
 * Takes players off their teams and picks those who will retire. A release reads what it needs,
 * moves the player to waivers or free agency, then settles dead money, payroll, news and the
 * owner's notice. Retirement has two separate steps: RetirementChoose only announces players in
 * PRTS, while PlayerRetire makes the move and records it in PLRT. The hooks and the age limits by
 * position sit in one shared state, so RetirementAgesLoad has to run before RetirementChoose for
 * the limits to count.
 */
#include "franchise/personnel/market/releases.h"

#include "franchise/data/on_demand.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/players/year_end.h"
#include "franchise/personnel/roster/roster_moves.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/news/story_events.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/milestones.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/trades/trade_offers.h"

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

/// Veterans with this many seasons in the league skip waivers once extensions may be signed.
constexpr int32_t kWaiverVeteranSeasons = 4;
/// Releasing a player this good, by his career's part, unsettles the owner.
constexpr int32_t kNotableOverallImproving = 75;
constexpr int32_t kNotableOverallLater = 85;
constexpr int32_t kAnnounceDraws = 3;

struct RetirementAge {
    int32_t age = 0;
    int32_t rate = 0;
};

// Lives as long as the program. RetirementAgesClear empties the ages and the announcement hook,
// but leaves the release and waiver hooks in place.
struct ReleaseState {
    PlayerMoveHook released;
    PlayerMoveHook resolved;
    RetirementHook announced;
    std::array<RetirementAge, kPlayerPositionCount> ages{};
};

ReleaseState& State()
{
    static ReleaseState state;
    return state;
}

// Sets OIMR when MOEC and MISB are both 1 and the franchise was not opened as new. In preseason
// and regular weeks any release counts; in the first special week the rating decides. There a
// player of 80 counts at stage 0, where 75 is enough, but not at a later stage, which needs 85.
DbResult OwnerNotices(int32_t overall, int32_t stage)
{
    uint8_t computerRosters = 0;
    uint8_t weeks = 0;
    DB_TRY(DbExec("select MOEC into ? from MOPT"_q, &computerRosters));
    DB_TRY(DbExec("select MISB into ? from MOIN"_q, &weeks));
    if (computerRosters != 1 || weeks != 1 || FranOpenedAsNew())
        return DbResult::Ok;
    WeekType week = WeekType::Unknown;
    DB_TRY(DbExec("select SEWT into ? from SEAI"_q, &week));
    const int32_t notable = stage == 0 ? kNotableOverallImproving : kNotableOverallLater;
    const bool matters = week == WeekType::Preseason || week == WeekType::Regular ||
                         (week == WeekType::FirstSpecial && overall >= notable);
    return matters ? DbExec("update MOPT set OIMR = 1"_q) : DbResult::Ok;
}

/// The injuries that end a career.
constexpr int32_t kFirstCareerEndingInjury = 221;
constexpr int32_t kLastCareerEndingInjury = 229;
constexpr int32_t kDecliningPhase = 2;
/// Years counted from this age at the latest, for players who came late to the league.
constexpr int32_t kLatestStartAge = 24;
constexpr int32_t kRetireAfterYears = 18;
constexpr int32_t kPercent = 100;
/// An unsigned player is worth a little less to himself.
constexpr int32_t kFreeAgentSharePercent = 95;
constexpr int32_t kKeepsPlayingRating = 45;
/// Players of this much pride or less give up once their rating is gone; prouder ones mostly do.
constexpr int32_t kPrideScalePercent = 99;
constexpr int32_t kGivesUpPride = 85;
constexpr int32_t kProudRetireChance = 80;
constexpr int32_t kChanceDrawEnd = 101;

struct Candidate {
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
    uint32_t position = 0;
    int32_t age = 0;
    int32_t years = 0;
    int32_t overall = 0;
    int32_t pride = 0;
};

// Tests run from the cheapest to the random one, so a draw is made only for a proud player whose
// rating is gone. A position without a row in PLRP has limit and rate 0: every age passes the
// first test and the rating is not lowered.
bool Retires(const Candidate& c)
{
    if (c.position >= State().ages.size())
        return false;
    const RetirementAge& limit = State().ages[c.position];
    if (c.age < limit.age)
        return false;
    // Age 42 is enough whatever the seasons played, since 42 - 24 = 18; so are 18 seasons at a
    // lower age, once the limit is reached.
    if (std::max(c.years, c.age - kLatestStartAge) >= kRetireAfterYears)
        return true;
    // The year at the limit already costs one rate. With limit 34 and rate 5, a player of 36 loses
    // 3 * 5 = 15 percent, so an overall of 55 becomes 85 * 55 / 100 = 46 and he plays on. As a
    // free agent he drops to 46 * 95 / 100 = 43 and goes on to the pride test.
    const int32_t decline = (c.age - limit.age + 1) * limit.rate;
    int32_t value = (kPercent - decline) * c.overall / kPercent;
    if (c.team == kFreeAgentTeam)
        value = value * kFreeAgentSharePercent / kPercent;
    if (value > kKeepsPlayingRating)
        return false;
    // Whole-number division lets a pride of 86 through as 85; from 87 on the draw decides.
    if (c.pride * kPrideScalePercent / kPercent <= kGivesUpPride)
        return true;
    return FranRandom(1, kChanceDrawEnd) <= kProudRetireChance;
}

}  // namespace

void ReleaseSetNotify(PlayerMoveHook hook)
{
    State().released = std::move(hook);
}

void WaiverSetNotify(PlayerMoveHook hook)
{
    State().resolved = std::move(hook);
}

DbResult WaiverNotify(PlayerId player, TeamId team)
{
    return State().resolved ? State().resolved(player, team) : DbResult::Ok;
}

bool PlayerGoesToWaivers(PlayerId player)
{
    if (!CalNowInPeriod(Period::RosterMoves))
        return false;
    int32_t yearsLeft = 0;
    int32_t yearsPro = 0;
    // A player who can't be read is treated as not going to waivers, which sends a release down
    // the free agency path.
    if (DbExec("select PCYL into ?, PYRP into ? from PLAY where PGID = ?"_q, &yearsLeft, &yearsPro, player) !=
        DbResult::Ok)
        return false;
    // Without contract years left there is nothing to claim. A player with three seasons goes to
    // waivers throughout the roster moves period, one with four only while the extensions period
    // is not open.
    return yearsLeft != 0 && (yearsPro < kWaiverVeteranSeasons || !CalNowInPeriod(Period::Extensions));
}

DbResult PlayerRelease(PlayerId player, TeamId team)
{
    int32_t overall = 0;
    int32_t stage = 0;
    int32_t yearsLeft = 0;
    int32_t star = 0;
    // Read before anything is written: the move and the clearing of the contract come later, and
    // the story, the charges and the owner's notice need the values from before them.
    DB_TRY(DbExec("select POVR into ?, PCPH into ?, PCYL into ?, PICN into ? from PLAY where PGID = ?"_q, &overall,
                  &stage, &yearsLeft, &star, player));
    int32_t nextCharge = 0;
    int32_t laterCharge = 0;
    DB_TRY(DbExec("select TCP1 into ?, TCP2 into ? from TEAM where TGID = ?"_q, &nextCharge, &laterCharge, team));
    uint8_t news = 0;
    DB_TRY(DbExec("select MOEN into ? from MOPT"_q, &news));
    uint8_t charges = 0;
    DB_TRY(DbExec("select OSCP into ? from GOPT"_q, &charges));

    TeamId destination = kFreeAgentTeam;
    bool keepsContract = false;
    if (PlayerGoesToWaivers(player)) {
        // The hook hears of him while he is still on his team, and its failure ends the release
        // before anything has been written.
        if (State().released)
            DB_TRY(State().released(player, team));
        destination = kWaiversTeam;
        keepsContract = true;
    }
    // The dead money is reckoned before the move, while his contract is as it was.
    DeadMoney dead;
    DB_TRY(PlayerDeadMoney(player, dead));
    DB_TRY(RosterRemovePlayer(player, team, destination));
    // The near and far parts are added to the TCP1 and TCP2 read at the start. With OSCP off, or
    // no contract years left, both stay as they were.
    if (charges == 1 && yearsLeft != 0) {
        DB_TRY(DbExec("update TEAM set TCP1 = ?, TCP2 = ? where TGID = ?"_q, nextCharge + dead.near,
                      laterCharge + dead.far, team));
    }
    DB_TRY(DbExec("update PLAY set PPTI = ? where PGID = ?"_q, team, player));
    if (!keepsContract)
        DB_TRY(PlayerContractClear(player));
    // Stored only after he has left and the team's charges are updated, so that the payroll is
    // worked out from the new state.
    DB_TRY(TeamPayrollStore(team, ReservePay::LeftOut, CapCharge::Counted));
    if (news == 1)
        DB_TRY(StoryEventDispatch(ReleaseEvent{team, player, overall, star != 0}));
    return OwnerNotices(overall, stage);
}

DbResult PlayerRetire(PlayerId player)
{
    TeamId team = kNoTeam;
    int32_t overall = 0;
    int32_t stage = 0;
    int32_t star = 0;
    DB_TRY(DbExec("select TGID into ?, POVR into ?, PCPH into ?, PICN into ? from PLAY where PGID = ?"_q, &team,
                  &overall, &stage, &star, player));
    // A free agent has no roster place, payroll or trade offers to settle, so a change of team and
    // a PLRT row are enough, and no story is told.
    if (team == kFreeAgentTeam) {
        DB_TRY(DbExec("update PLAY set TGID = ? where PGID = ?"_q, kRetiredTeam, player));
        return DbExec("insert into PLRT set PGID = ?, TOID = ?"_q, player, kFreeAgentTeam);
    }
    uint8_t news = 0;
    DB_TRY(DbExec("select MOEN into ? from MOPT"_q, &news));
    DB_TRY(TradePlayerWithdrawn(player));
    DB_TRY(RosterRemovePlayer(player, team, kRetiredTeam));
    DB_TRY(TeamPayrollStore(team, ReservePay::LeftOut, CapCharge::Counted));
    if (news == 1)
        DB_TRY(StoryEventDispatch(RetirementEvent{team, player, overall, stage, star != 0}));
    return DbExec("insert into PLRT set PGID = ?, TOID = ?"_q, player, team);
}

DbResult RetirementAgesLoad()
{
    // Emptied first and filled from a local copy at the end, so a failed load leaves all limits at
    // 0 and never a half-read table.
    State().ages = {};
    std::array<RetirementAge, kPlayerPositionCount> ages{};
    {
        const OnDemandTable table("PLRP"_cc);
        DB_TRY(table.Result());
        uint32_t position = 0;
        RetirementAge row;
        DbScan rows("select PPOS into ?, PAGE into ?, RERA into ? from PLRP"_q, &position, &row.age, &row.rate);
        while (rows.Next()) {
            if (position < ages.size())
                ages[position] = row;
        }
        DB_TRY(rows.Result());
    }
    State().ages = ages;
    return DbResult::Ok;
}

void RetirementAgesClear()
{
    State().ages = {};
    State().announced = nullptr;
}

void RetirementSetNotify(RetirementHook hook)
{
    State().announced = std::move(hook);
}

DbResult RetirementAnnounceAdd(PlayerId player)
{
    // A draw of 0 gives one full day's worth of slots, so no announcement falls due at once.
    const auto slots = static_cast<Slot>((FranRandom(0, kAnnounceDraws) + 1) * kSlotsPerDay);
    DB_TRY(DbExec("insert into PRTS set RTDS = ?, RTDT = 0, PGID = ?"_q, slots, player));
    return State().announced ? State().announced(player, slots) : DbResult::Ok;
}

}  // namespace franchise

namespace franchise {

// Fails without PLRT, though it writes only PRTS, whose earlier announcements it replaces.
DbResult RetirementChoose()
{
    if (!DbTableExists("PLRT"_cc))
        return DbResult::NoSuchTable;
    DB_TRY(AllowNoRow(DbExec("delete from PRTS"_q)));

    std::vector<PlayerId> leaving;
    {
        PlayerId player = kNoPlayer;
        DbScan injured("select PGID into ? from INJY where INJT >= ? and INJT <= ?"_q, &player,
                       kFirstCareerEndingInjury, kLastCareerEndingInjury);
        // A player can have several injuries in the range, so the list is searched to announce him
        // once.
        while (injured.Next())
            if (std::ranges::find(leaving, player) == leaving.end())
                leaving.push_back(player);
        DB_TRY(injured.Result());
    }

    std::vector<Candidate> candidates;
    {
        Candidate c;
        // Takes in the free agents as well as the teams with lower ids. Going from the oldest down
        // also fixes the order in which the players use up random draws.
        DbScan rows("select PGID into ?, TGID into ?, PPOS into ?, PAGE into ?, PYRP into ?, POVR into ?, PLPL into ? "
                    "from PLAY where TGID <= ? and PCPH = ? order by PAGE desc"_q,
                    &c.player, &c.team, &c.position, &c.age, &c.years, &c.overall, &c.pride, kFreeAgentTeam,
                    kDecliningPhase);
        while (rows.Next())
            candidates.push_back(c);
        DB_TRY(rows.Result());
    }
    for (const Candidate& c : candidates) {
        // Players already leaving through injury are passed over before Retires, which saves a
        // second entry and a draw.
        if (std::ranges::find(leaving, c.player) == leaving.end() && Retires(c))
            leaving.push_back(c.player);
        ProgressPump();
    }
    for (const PlayerId player : leaving)
        DB_TRY(RetirementAnnounceAdd(player));
    return DbResult::Ok;
}

}  // namespace franchise
