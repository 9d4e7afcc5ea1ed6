#include "franchise/staff/trades/cpu_trades.h"

#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/trade_offers.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/team_ratings.h"
#include "franchise/records/roster/group_ranks.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/milestones.h"
#include "franchise/season/progress_pump.h"
#include "franchise/staff/trades/trade_check.h"
#include "franchise/staff/trades/trade_value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace franchise {
namespace {

constexpr int32_t kPercent = 100;
/// The user must value a swap above this to be offered it.
constexpr int32_t kUserAcceptance = 80;
constexpr int32_t kTeamDraws = 32;
/// Below this id the user's neighbour is the next team up, else the next one down.
constexpr TeamId kNeighbourTurn = 15;

/// The codes after which another of the user's players can't help: the wanted player himself is ruled out.
bool RulesOutWanted(int32_t code)
{
    constexpr int32_t kFirstBelowNeed = 65;
    constexpr int32_t kLastBelowNeed = 79;
    return code == static_cast<int32_t>(TradeCheckCode::WantedPlayerGone) ||
           code == static_cast<int32_t>(TradeCheckCode::WantedUnsigned) ||
           code == static_cast<int32_t>(TradeCheckCode::WantedInjured) ||
           code == static_cast<int32_t>(TradeCheckCode::WantedAllStar) ||
           (code >= kFirstBelowNeed && code <= kLastBelowNeed);
}

bool EndsSearch(int32_t code)
{
    return code == static_cast<int32_t>(TradeCheckCode::GameStillToPlay) ||
           code == static_cast<int32_t>(TradeCheckCode::OfferingRosterFull) ||
           code == static_cast<int32_t>(TradeCheckCode::OtherRosterFull);
}

/// The team's players who may be swapped: under contract for a season more, and neither kicker nor punter.
DbResult SwapCandidates(TeamId team, std::vector<PlayerId>& players)
{
    players.clear();
    PlayerId player = kNoPlayer;
    DbScan rows("select PGID into ? from PLAY where TGID = ? and PCYL > 0 and PPOS != ? and PPOS != ?"_q, &player, team,
                Position::K, Position::P);
    while (rows.Next())
        players.push_back(player);
    return AllowNoRow(rows.Result());
}

TradeOffer Swap(TeamId giver, PlayerId given, TeamId taker, PlayerId taken)
{
    TradeOffer offer;
    offer.offered.team = giver;
    offer.wanted.team = taker;
    // An empty offer has room for one player on each side.
    (void)TradeOfferAddPlayer(offer, given, TradeOfferSide::Offering);  // cannot be refused: the side is empty
    (void)TradeOfferAddPlayer(offer, taken, TradeOfferSide::Wanted);    // cannot be refused: the side is empty
    return offer;
}

bool Available(PlayerId player, TeamId team)
{
    int32_t yearsLeft = 0;
    TeamId holder = kNoTeam;
    if (DbExec("select TGID into ?, PCYL into ? from PLAY where PGID = ?"_q, &holder, &yearsLeft, player) !=
        DbResult::Ok)
        return false;
    return holder == team && yearsLeft > 0 && !DbExists("select * from INJY where PGID = ?"_q, player);
}

/// The team's best player for the want that is not taken yet: the last of them by overall.
DbResult BestFor(TeamId team, const TradeWant& want, const TradeSide& taken, PlayerId& best)
{
    best = kNoPlayer;
    PlayerId player = kNoPlayer;
    int32_t position = 0;
    int32_t overall = 0;
    DbScan rows("select PGID into ?, PPOS into ?, POVR into ? from PLAY where TGID = ? order by POVR asc"_q, &player,
                &position, &overall, team);
    while (rows.Next()) {
        const bool chosen = std::ranges::find(taken.players, player) != taken.players.end();
        if (!chosen && RosterPositionOf(static_cast<Position>(position)) == want.position &&
            overall >= want.lowestOverall && Available(player, team))
            best = player;
    }
    return AllowNoRow(rows.Result());
}

DbResult PickInRound(TeamId team, int32_t wanted, bool switchedWeek, const TradeSide& taken, int32_t& found)
{
    found = kNoPick;
    const int32_t teams = std::max(LeagueTeamCount(), 1);
    const int32_t first = switchedWeek ? wanted - teams + 1 : wanted * teams;
    const int32_t last = switchedWeek ? wanted : wanted * teams + teams - 1;
    int32_t pick = kNoPick;
    DbScan rows("select DPNM into ? from DRPK where DPID = ? order by DPNM desc"_q, &pick, team);
    while (rows.Next()) {
        if (pick >= first && pick <= last && std::ranges::find(taken.picks, pick) == taken.picks.end()) {
            found = pick;
            break;
        }
    }
    return AllowNoRow(rows.Result());
}

}  // namespace

DbResult CpuTradeSwapSearch(TeamId user, TeamId computer, int32_t stride, bool& found, TradeOffer& offer)
{
    found = false;
    offer = {};
    const auto step = static_cast<size_t>(std::max(stride, 1));
    const auto start = static_cast<size_t>(FranRandom(0, static_cast<int32_t>(step)));
    std::vector<PlayerId> theirs;
    std::vector<PlayerId> ours;
    DB_TRY(SwapCandidates(computer, theirs));
    DB_TRY(SwapCandidates(user, ours));
    // Both walks begin at the drawn offset and take every stride-th candidate. The user's walk goes on from where it
    // stood when the computer's player is given up; each time it runs out it starts again from his first candidate,
    // and the computer's next player comes on.
    size_t y = start;
    for (size_t x = start; x < theirs.size(); x += step) {
        if (y >= ours.size()) {
            y = 0;
            continue;
        }
        bool givenUp = false;
        for (; y < ours.size() && !givenUp; y += step) {
            TradeOffer asked = Swap(user, ours[y], computer, theirs[x]);
            TradeCheckCode code = TradeCheckCode::Failed;
            DB_TRY(TradeCheck(asked, code));
            const auto value = static_cast<int32_t>(code);
            if (code == TradeCheckCode::Allowed) {
                TradeOffer made = Swap(computer, theirs[x], user, ours[y]);
                int32_t percent = 0;
                DB_TRY(TradeEvalRelease(TradeAcceptance(made, 0, 0, kPercent, percent)));
                if (percent > kUserAcceptance) {
                    offer = made;
                    found = true;
                    return DbResult::Ok;
                }
                continue;
            }
            if (EndsSearch(value))
                return DbResult::Ok;
            givenUp = RulesOutWanted(value);
        }
        if (!givenUp)
            y = 0;
    }
    return DbResult::Ok;
}

DbResult CpuTradeOfferToUser(int32_t percent, int32_t stride, RememberOffer remember, bool& found, TradeOffer& offer)
{
    found = false;
    const Slot now = CalNow();
    if (now < CalEventSlot(Milestone::TradingOpens) || now > CalEventSlot(Milestone::TradeDeadline))
        return FranTradeOffersClear();
    if (percent < core::RandomInRange(core::RandomStream::Scene, kPercent))
        return DbResult::Ok;
    if (CalEventSlot(Milestone::TradeDeadline) - static_cast<int32_t>(kTradeOfferSlots) < now)
        return DbResult::Ok;
    const TeamId user = FranUserTeamId();
    TeamId team = FranRandom(0, kTeamDraws) + 1;
    if (team == user)
        team = user < kNeighbourTurn ? team + 1 : team - 1;
    if (team > kLastLeagueTeam)
        return DbResult::Ok;
    if (const auto pending = FranTradeOfferCheck(team, static_cast<uint16_t>(now)); pending && !pending->expired)
        return DbResult::Ok;
    DB_TRY(CpuTradeSwapSearch(user, team, stride, found, offer));
    if (found && remember == RememberOffer::Yes)
        DB_TRY(
            FranTradeOfferAdd({team, offer.offered.players[0], offer.wanted.players[0]}, static_cast<uint16_t>(now)));
    return DbResult::Ok;
}

}  // namespace franchise

namespace franchise {

DbResult CpuTradeProposalAnswers(const TradeProposal& proposal)
{
    constexpr int32_t kAllStarWeek = 150;
    constexpr int32_t kProBowlWeek = 175;
    int32_t weekType = 0;
    DB_TRY(DbExec("select SEWT into ? from SEAI"_q, &weekType));
    const bool switchedWeek = weekType == kAllStarWeek || weekType == kProBowlWeek;
    const TeamId proposer = proposal.offered.team;
    std::vector<TeamId> teams;
    TeamId team = kNoTeam;
    {
        DbScan rows("select TGID into ? from TEAM where TGID <= ? order by TGID"_q, &team, kLastLeagueTeam);
        while (rows.Next())
            teams.push_back(team);
        DB_TRY(AllowNoRow(rows.Result()));
    }
    for (const TeamId other : teams) {
        int32_t user = 0;
        DB_TRY(AllowNoRow(DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &user, other)));
        if (other == proposer || user == 1)
            continue;
        TradeOffer offer;
        offer.proposal = proposal.id;
        offer.offered.team = proposer;
        offer.wanted.team = other;
        // The offer's lists take as many items as the proposal's, so none of the additions below can be refused.
        for (int32_t i = 0; i < proposal.offered.playerCount && i < static_cast<int32_t>(kTradeItemLimit); ++i) {
            const PlayerId player = proposal.offered.players[static_cast<size_t>(i)];
            if (Available(player, proposer))
                (void)TradeOfferAddPlayer(offer, player, TradeOfferSide::Offering);
        }
        for (int32_t i = 0; i < proposal.offered.pickCount && i < static_cast<int32_t>(kTradeItemLimit); ++i)
            (void)TradeOfferAddPick(offer, proposal.offered.picks[static_cast<size_t>(i)], TradeOfferSide::Offering);
        for (int32_t i = 0; i < proposal.wantCount && i < static_cast<int32_t>(kTradeItemLimit); ++i) {
            const TradeWant& want = proposal.wants[static_cast<size_t>(i)];
            if (want.position == RosterPosition::None)
                continue;
            PlayerId best = kNoPlayer;
            DB_TRY(BestFor(other, want, offer.wanted, best));
            if (best != kNoPlayer)
                (void)TradeOfferAddPlayer(offer, best, TradeOfferSide::Wanted);
        }
        for (int32_t i = 0; i < proposal.wantedPickCount && i < static_cast<int32_t>(kTradeItemLimit); ++i) {
            const int32_t wanted = proposal.wantedPicks[static_cast<size_t>(i)];
            if (wanted == kNoPick)
                continue;
            int32_t pick = kNoPick;
            DB_TRY(PickInRound(other, wanted, switchedWeek, offer.wanted, pick));
            if (pick != kNoPick)
                (void)TradeOfferAddPick(offer, pick, TradeOfferSide::Wanted);
        }
        // A trade with nothing on one side is no answer, and only a trade that passes its check is carried out.
        if (offer.offered.playerCount + offer.offered.pickCount == 0 ||
            offer.wanted.playerCount + offer.wanted.pickCount == 0)
            continue;
        TradeCheckCode code = TradeCheckCode::Failed;
        DB_TRY(TradeCheck(offer, code));
        if (code == TradeCheckCode::Allowed)
            DB_TRY(TradeExecute(offer));
        ProgressPump();
    }
    return DbResult::Ok;
}

namespace {

/// A third of the league: the teams above it are strong at a position, those below the rest weak.
constexpr int32_t kBlockSharePercent = 33;
/// What a player must be worth, over the weakest team's level, to be worth offering or asking for.
constexpr int32_t kBlockMarginPercent = 108;
constexpr int32_t kMostBlockPlayers = 4;
constexpr int32_t kHighestOverall = 99;

int32_t WithMargin(int32_t value)
{
    return static_cast<int32_t>(std::lround(value * kBlockMarginPercent / 100.0));
}

/// Up to three weak positions, the most important first, each asking for a little more than the team has there.
DbResult BlockWants(TeamId team, const RosterPositionMask& weak, TradeProposal& proposal)
{
    std::vector<RosterPosition> positions;
    for (size_t p = 0; p < kRosterPositionCount; ++p)
        if (weak.test(p))
            positions.push_back(static_cast<RosterPosition>(p));
    std::ranges::stable_sort(positions, std::ranges::greater{}, [](RosterPosition position) {
        return PosImportance(PosRef(PosScheme::Roster, static_cast<int32_t>(position)));
    });
    for (const RosterPosition position : positions) {
        if (proposal.wantCount >= static_cast<int32_t>(kTradeItemLimit))
            break;
        int32_t own = 0;
        DB_TRY(DbExec("select ? into ? from TMEV where TGID = ?"_q, GroupFieldsOf(position).average, &own, team));
        const TradeWant want{position, std::min(WithMargin(own), kHighestOverall)};
        // The loop stops before the list is full.
        static_cast<void>(TradeProposalSetWant(proposal, proposal.wantCount, want));
    }
    return DbResult::Ok;
}

/// The players the team offers: by overall, one at each strong position, with a season behind him, not a starter,
/// and better than the weakest team's level there.
DbResult BlockPlayers(TeamId team, const RosterPositionMask& strong, std::vector<PlayerId>& bait)
{
    std::array<int32_t, kRosterPositionCount> least{};
    for (size_t p = 0; p < kRosterPositionCount; ++p) {
        if (!strong.test(p))
            continue;
        int32_t lowest = 0;
        DB_TRY(DbExec("select min(?) into ? from TMEV where TGID <= ?"_q,
                      GroupFieldsOf(static_cast<RosterPosition>(p)).average, &lowest, kLastLeagueTeam));
        least[p] = WithMargin(lowest);
    }
    Starters starters{};
    DB_TRY(TeamStarters(team, StarterRules{}, starters));
    RosterPositionMask taken;
    PlayerId player = kNoPlayer;
    int32_t position = 0;
    int32_t overall = 0;
    int32_t yearsPro = 0;
    DbScan players("select PGID into ?, PPOS into ?, POVR into ?, PYRP into ? from PLAY where TGID = ? order by POVR "
                   "desc"_q,
                   &player, &position, &overall, &yearsPro, team);
    while (players.Next() && static_cast<int32_t>(bait.size()) < kMostBlockPlayers) {
        const RosterPosition roster = RosterPositionOf(PosRef(PosScheme::Player, position));
        if (roster == RosterPosition::None)
            continue;
        const auto p = static_cast<size_t>(roster);
        const bool starts = std::ranges::any_of(starters, [&](const Starter& s) { return s.player == player; });
        if (!strong.test(p) || taken.test(p) || yearsPro <= 0 || starts || overall < least[p])
            continue;
        taken.set(p);
        bait.push_back(player);
    }
    return AllowNoRow(players.Result());
}

}  // namespace

DbResult CpuTradeBlockProposals(TeamId team)
{
    const int32_t teams = LeagueTeamCount();
    const int32_t share = teams * kBlockSharePercent / 100;
    RosterPositionMask strong;
    RosterPositionMask weak;
    DB_TRY(TeamStrongGroups(team, share, {}, strong));
    DB_TRY(TeamWeakGroups(team, teams - share, {}, weak));
    if (strong.none() || weak.none())
        return DbResult::Ok;
    TradeProposal wants;
    DB_TRY(BlockWants(team, weak, wants));
    std::vector<PlayerId> bait;
    DB_TRY(BlockPlayers(team, strong, bait));
    for (const PlayerId player : bait) {
        TradeProposal proposal = wants;
        proposal.offered.team = team;
        // The wants' copy offers nobody yet.
        static_cast<void>(TradeProposalAddPlayer(proposal, player));
        DB_TRY(TradeProposalFreeId(proposal.id));
        DB_TRY(TradeProposalStore(proposal, ProposalMaker::Computer));
    }
    return DbResult::Ok;
}

}  // namespace franchise
