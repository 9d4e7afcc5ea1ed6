#include "franchise/personnel/market/fa_choice.h"

#include "franchise/personnel/contracts/asking_terms.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/market_teams.h"
#include "franchise/personnel/roster/team_ratings.h"
#include "franchise/records/roster/roster_counts.h"
#include "franchise/season/fran_random.h"

#include <optional>
#include <unordered_map>

namespace franchise {
namespace {

constexpr int32_t kPercent = 100;
constexpr int32_t kChanceDrawEnd = 101;
/// Teams whose players belong to the user are courted less by the computer.
constexpr int32_t kUserTeamSkipChance = 33;
/// An upgrade must be better than the starter by this much: (strength x 110 - 50) / 100.
constexpr int32_t kUpgradePercent = 110;
constexpr int32_t kUpgradeRounding = 50;
/// The weak positions are those ranked in the league's last 70 percent.
constexpr float kWeakRankShare = 0.3f;
/// Own draft picks are chased from the first three rounds only.
constexpr int32_t kLastChasedRound = 2;
/// Before the draft the computer bids only for the best.
constexpr int32_t kEarlyPeriodOverall = 83;
constexpr ScoreScale kOfferScale{0, 0, 1000};

struct PositionTally {
    PerRosterPosition<int32_t> starters{};
    PerRosterPosition<int32_t> planned{};  ///< the team's standing offers of a planned kind (0 or 2)
    PerRosterPosition<int32_t> players{};  ///< players and standing offers
};

DbResult Tally(TeamId team, PositionTally& tally)
{
    for (const RosterPosition position : kRosterPositions)
        tally.starters[IndexOf(position)] = PositionStarterDemand(PosScheme::Roster, static_cast<int32_t>(position));
    {
        RosterPosition position = RosterPosition::None;
        OfferKind kind = OfferKind::None;
        DbScan offers("select PDRP into ?, FARE into ? from FAPL where FABD = ?"_q, &position, &kind, team);
        while (offers.Next()) {
            const auto i = IndexOf(position);
            if (i >= kRosterPositionCount)
                continue;
            ++tally.players[i];
            if (kind == OfferKind::WeakNeed || kind == OfferKind::Upgrade)
                ++tally.planned[i];
        }
        DB_TRY(offers.Result());
    }
    RosterCounts counts;
    DB_TRY(RosterCountByPosition(team, PosScheme::Roster, counts, RosterMeasure::All));
    for (size_t i = 0; i < kRosterPositionCount; ++i)
        tally.players[i] += counts.players[i];
    return DbResult::Ok;
}

struct Drafting {
    TeamId drafter = kNoTeam;
    int32_t pick = 0;
};
/// The draft pool's players by id: the pool stands still while a team chooses, and every scan asks about every
/// free agent.
using DraftingOf = std::unordered_map<PlayerId, Drafting>;

/// The draft list as it was last read: every team's choice reads it, and it changes only with a pick.
struct DraftingMemo {
    tdb::DbTableStamp stamp;
    DraftingOf drafting;
};

struct ChoiceState {
    std::optional<DraftingMemo> drafting;
};

ChoiceState state;

/// Points at the list as the table holds it now; it stays valid until the next read.
DbResult DraftingRead(const DraftingOf*& drafting)
{
    drafting = nullptr;
    tdb::DbTableStamp stamp;
    const bool stamped = tdb::DbTableStampOf("DRPL"_cc, stamp) == DbResult::Ok;
    if (!stamped || !state.drafting || state.drafting->stamp != stamp) {
        state.drafting.reset();
        DraftingOf read;
        PlayerId player = kNoPlayer;
        Drafting row;
        DbScan rows("select PGID into ?, DRTM into ?, DPNM into ? from DRPL"_q, &player, &row.drafter, &row.pick);
        // A player listed twice answers with his first row.
        while (rows.Next())
            read.emplace(player, row);
        // What a failed or unstamped read found is given as it is, and read again the next time.
        const DbResult result = rows.Result();
        const bool keep = stamped && result == DbResult::Ok;
        state.drafting = DraftingMemo{keep ? stamp : tdb::DbTableStamp{}, std::move(read)};
        drafting = &state.drafting->drafting;
        return result;
    }
    drafting = &state.drafting->drafting;
    return DbResult::Ok;
}

Drafting DraftingFor(const DraftingOf& drafting, PlayerId player)
{
    const auto found = drafting.find(player);
    return found != drafting.end() ? found->second : Drafting{};
}

/// Whether the player's current bidder keeps him from being chased.
DbResult OutbidsHolder(TeamId team, const FreeAgent& agent, int32_t score, bool& chase)
{
    chase = false;
    const bool holderComputer = HeadSkivorFlag(agent.bidder, "CFFA"_cc).value_or(false);
    const bool holderUser = HeadSkivorFlag(agent.bidder, "CFUC"_cc).value_or(false);
    const bool userRun = HeadSkivorFlag(team, "CFUC"_cc).value_or(false);
    if (holderComputer && holderUser && !userRun && FranRandom(1, kChanceDrawEnd) <= kUserTeamSkipChance)
        return DbResult::Ok;
    if (!IsContractLength(agent.ask.years) || !IsContractLength(agent.offer.years))
        return DbResult::Ok;
    int32_t margin = 0;
    DB_TRY(AllowNoRow(DbExec("select FASP into ? from FATM where TGID = ?"_q, &margin, team)));
    if ((agent.ask.total / agent.ask.years * (kPercent + margin) + kUpgradeRounding) / kPercent <
        agent.offer.total / agent.offer.years + 1)
        return DbResult::Ok;
    chase = score >= agent.offerScore;
    return DbResult::Ok;
}

DbResult Scan(RosterPositionMask& positions, TeamId team, FaAttempt attempt, std::span<const FreeAgent> listing,
              const DraftingOf& drafting, FaChoice& choice)
{
    choice = {attempt, kNoPlayer, 0};
    const int32_t teams = std::max(LeagueTeamCount(), 1);
    PerRosterPosition<int32_t> strength{};
    if (attempt == FaAttempt::WeakUpgrade)
        DB_TRY(TeamRosterPositionStrength(team, StarterRules{}, strength));
    for (const FreeAgent& agent : listing) {
        const auto [drafter, pick] = DraftingFor(drafting, agent.player);
        if (attempt == FaAttempt::OwnDraftPick && (drafter != team || pick / teams > kLastChasedRound))
            continue;
        if (agent.bidder == team || (drafter != kNoTeam && drafter != team))
            continue;
        if (FaPoolMode() == FaMode::Early && agent.overall < kEarlyPeriodOverall)
            continue;
        const auto position = IndexOf(agent.rosterPosition);
        if (attempt != FaAttempt::OwnDraftPick) {
            if (position >= kRosterPositionCount || !positions.test(position))
                continue;
            if (attempt == FaAttempt::WeakUpgrade &&
                agent.overall < (strength[position] * kUpgradePercent - kUpgradeRounding) / kPercent) {
                positions.reset(position);
                if (positions.none())
                    return DbResult::Ok;
                continue;
            }
        }
        int32_t score = 0;
        DB_TRY(FaOfferScore(agent.player, agent.ask, kOfferScale, score));
        if (agent.bidder != kNoTeam) {
            bool chase = false;
            DB_TRY(OutbidsHolder(team, agent, score, chase));
            if (!chase)
                continue;
        }
        choice.player = agent.player;
        choice.score = score;
        return DbResult::Ok;
    }
    return DbResult::Ok;
}

}  // namespace

DbResult FaCpuScan(RosterPositionMask& positions, TeamId team, FaAttempt attempt, std::span<const FreeAgent> listing,
                   FaChoice& choice)
{
    choice = {attempt, kNoPlayer, 0};
    const DraftingOf* drafting = nullptr;
    DB_TRY(AllowNoRow(DraftingRead(drafting)));
    return Scan(positions, team, attempt, listing, *drafting, choice);
}

DbResult FaCpuChoose(TeamId team, int32_t threshold, std::span<const FreeAgent> listing, FaChoice& choice)
{
    choice = {};
    PositionTally tally;
    RosterPositionMask excluded;
    RosterPositionMask shortOf;
    RosterPositionMask belowNeed;
    RosterPositionMask belowNeedUnplanned;
    RosterPositionMask weak;
    const DbResult tallied = Tally(team, tally);
    if (tallied != DbResult::Ok)
        return tallied;
    for (const RosterPosition position : kRosterPositions) {
        const auto i = IndexOf(position);
        excluded[i] = PosImportance(position) < threshold || tally.planned[i] >= tally.starters[i];
        shortOf[i] = tally.players[i] < tally.starters[i] && !excluded[i];
        belowNeed[i] = tally.players[i] < PosRosterNeed(position) && !excluded[i];
        belowNeedUnplanned[i] = tally.players[i] < PosRosterNeed(position) && tally.planned[i] < tally.starters[i];
    }
    const auto rank = static_cast<int32_t>(static_cast<float>(LeagueTeamCount()) * kWeakRankShare) - 1;
    // A league whose teams are not yet ranked shows no weak position.
    DB_TRY(AllowNoRow(TeamWeakGroups(team, rank, excluded, weak)));
    const RosterPositionMask shortAndWeak = shortOf & weak;

    struct Attempt {
        FaAttempt attempt;
        RosterPositionMask positions;
        bool wanted;
    };
    const std::array attempts{
        Attempt{FaAttempt::OwnDraftPick, RosterPositionMask().set(), DbCount("select * from DRPL"_q) > 0},
        Attempt{FaAttempt::ShortAndWeak, shortAndWeak, shortAndWeak.any()},
        Attempt{FaAttempt::Short, shortOf, shortOf.any()},
        Attempt{FaAttempt::WeakUpgrade, weak, weak.any()},
        Attempt{FaAttempt::Short, belowNeed, true},
        Attempt{FaAttempt::Short, belowNeedUnplanned, true},
    };
    const DraftingOf* drafting = nullptr;
    for (const Attempt& a : attempts) {
        if (!a.wanted)
            continue;
        RosterPositionMask positions = a.positions;
        if (drafting == nullptr) {
            const DbResult read = AllowNoRow(DraftingRead(drafting));
            if (read != DbResult::Ok) {
                choice = {};
                return read;
            }
        }
        const DbResult scanned = Scan(positions, team, a.attempt, listing, *drafting, choice);
        if (scanned != DbResult::Ok) {
            choice = {};
            return scanned;
        }
        if (choice.player != kNoPlayer)
            return DbResult::Ok;
    }
    return DbResult::Ok;
}

}  // namespace franchise
