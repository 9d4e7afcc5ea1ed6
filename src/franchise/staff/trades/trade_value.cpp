#include "franchise/staff/trades/trade_value.h"

#include "core/real24.h"
#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/personnel/roster/team_ratings.h"
#include "franchise/records/roster/depth_fill.h"
#include "franchise/records/roster/valued_overall.h"
#include "franchise/records/setup/trade_watch.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

namespace franchise {
namespace {

using core::Real24;

constexpr int32_t kDefaultRounds = 7;
constexpr int32_t kValuePerLaterPick = 85;
constexpr int32_t kNormalScale = 198;  ///< above the best pick's value, 175 per team and round
constexpr int32_t kPercent = 100;

/// One band of the pick chart: from its first pick on, the value falls by `step` a pick.
struct PickBand {
    int32_t first;
    float start;
    float step;
};

constexpr std::array<float, 5> kFirstPicks = {90.0F, 89.0F, 88.0F, 87.0F, 86.0F};
constexpr std::array kPickBands = {
    PickBand{5, 85.75F, 0.25961539F},  PickBand{32, 78.8F, 0.21774194F},  PickBand{64, 71.9F, 0.15806456F},
    PickBand{96, 66.9F, 0.15806456F},  PickBand{128, 61.9F, 0.15806456F}, PickBand{160, 56.9F, 0.15806456F},
    PickBand{192, 51.9F, 0.15806456F},
};
constexpr int32_t kChartEnd = 224;

/// On the scale of an overall rating.
Real24 PickChart(int32_t pick)
{
    if (pick < 0 || pick >= kChartEnd)
        return Real24{};
    if (static_cast<size_t>(pick) < kFirstPicks.size())
        return kFirstPicks[static_cast<size_t>(pick)];
    const auto band = std::ranges::find_if(kPickBands.rbegin(), kPickBands.rend(),
                                           [&](const PickBand& b) { return pick >= b.first; });
    return band->start - Real24(pick - band->first) * band->step;
}

/// A list's used entries.
template <typename T>
std::span<const T> Used(const std::array<T, kTradeItemLimit>& list, int32_t count)
{
    return std::span(list).first(static_cast<size_t>(std::clamp<int32_t>(count, 0, kTradeItemLimit)));
}

/// What a trade's evaluation keeps between its steps: a copy of the players concerned, and a cursor over it.
struct TradeEvalState {
    FourCc table = FourCc::None;
    DbCursorHandle cursor;
};
TradeEvalState state;

DbResult DropCopy(FourCc table)
{
    return table == FourCc::None ? DbResult::Ok : DbDropTable(DbTableId{table});
}

/// Whether the side that receives the offered players would judge what the trade does to its depth chart.
DbResult JudgesDepth(const TradeOffer& offer, bool& judges)
{
    int32_t keepContracts = 0;
    DB_TRY(DbExec("select OFFT into ? from MOPT"_q, &keepContracts));
    int32_t userControlled = 0;
    DB_TRY(AllowNoRow(
        DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &userControlled, offer.wanted.team)));
    judges = keepContracts == 0 && userControlled == 0;
    return DbResult::Ok;
}

// What a trade does to the receiving club's depth chart. Rounding here is (x * factor + 50) / 100 in whole numbers.
constexpr uint32_t kStarterDropFactor = 112;   ///< a restored starter this much better than his stand-in is missed
constexpr uint32_t kStarterGainFactor = 108;   ///< an offered player who improves on the starter this much is wanted
constexpr int32_t kMissedStarterFactor = 115;  ///< the importance of a wanted starter who would be missed
constexpr int32_t kMostImportance = 126;
constexpr int32_t kBackupImportancePercent = 70;  ///< what an offered player who would not start is worth
/// A depth chart holds at most this many entries.
constexpr int32_t kDepthChartCapacity = 109;

[[nodiscard]] uint32_t Rounded(int32_t value, uint32_t factor)
{
    return (static_cast<uint32_t>(value) * factor + kPercent / 2) / kPercent;
}

/// A traded player as the receiving club values him.
struct JudgedPlayer {
    PlayerId player = kNoPlayer;
    int32_t value = 0;
    int32_t importance = 0;
};

/// The receiving club's depth chart, rebuilt from the working copy of the players into a table of its own.
class DepthTrial {
public:
    DepthTrial(FourCc players, TeamId club) : tables_{players, FourCc::None}, club_(club) {}
    DepthTrial(const DepthTrial&) = delete;
    DepthTrial& operator=(const DepthTrial&) = delete;
    ~DepthTrial()
    {
        // A temporary table that can't be dropped goes with the database when it closes; the trial's own result
        // has been reported.
        if (tables_.depth != FourCc::None)
            static_cast<void>(DbDropTable(DbTableId{tables_.depth}));
    }

    DbResult Open()
    {
        DB_TRY(DbFreeTempTableCode(kDefaultDb, tables_.depth));
        DB_TRY(AllowNoRow(DbExec("select into ? * from DCHT where TGID = ?"_q, tables_.depth, club_)));
        int32_t capacity = 0;
        DB_TRY(DbTableCapacity(DbTableId{tables_.depth}, capacity));
        return capacity < kDepthChartCapacity ? DbTableReserve(DbTableId{tables_.depth}, kDepthChartCapacity)
                                              : DbResult::Ok;
    }

    /// The club's starters once its chart is rebuilt from the copy as it stands.
    DbResult Starters(franchise::Starters& starters)
    {
        DB_TRY(DepthChartRebuild(club_, tables_, DepthOrder::TeamView));
        return TeamStarters(club_, StarterRules{.tables = tables_}, starters);
    }

private:
    DepthTables tables_;
    TeamId club_;
};

DbResult MovePlayers(FourCc table, std::span<const PlayerId> players, TeamId team)
{
    for (const PlayerId player : players)
        DB_TRY(DbExec("update ? set TGID = ? where PGID = ?"_q, table, team, player));
    return DbResult::Ok;
}

/// Moves the traded players across in the copy, or back again.
DbResult MoveTraded(FourCc table, const TradeOffer& offer, bool across)
{
    const TeamId offering = offer.offered.team;
    const TeamId receiving = offer.wanted.team;
    DB_TRY(MovePlayers(table, Used(offer.offered.players, offer.offered.playerCount), across ? receiving : offering));
    return MovePlayers(table, Used(offer.wanted.players, offer.wanted.playerCount), across ? offering : receiving);
}

/// Rescales, in the copy, every player of the receiving club and every wanted player to the receiving club's view,
/// and keeps what the traded ones are then worth.
DbResult RescaleToReceiver(FourCc table, const TradeOffer& offer, std::vector<JudgedPlayer>& offered,
                           std::vector<JudgedPlayer>& wanted)
{
    const TeamId receiving = offer.wanted.team;
    const auto wantedPlayers = Used(offer.wanted.players, offer.wanted.playerCount);
    const auto offeredPlayers = Used(offer.offered.players, offer.offered.playerCount);
    std::vector<std::pair<PlayerId, TeamId>> rows;
    {
        PlayerId player = kNoPlayer;
        TeamId team = kNoTeam;
        DbScan all("select PGID into ?, TGID into ? from ?"_q, &player, &team, table);
        while (all.Next())
            rows.emplace_back(player, team);
        DB_TRY(AllowNoRow(all.Result()));
    }
    for (const auto& [player, team] : rows) {
        const bool isWanted = std::ranges::find(wantedPlayers, player) != wantedPlayers.end();
        if (team != receiving && !(team == offer.offered.team && isWanted))
            continue;
        int32_t value = 0;
        DB_TRY(TeamValuedOverall(receiving, player, TeamOutlook::OwnStrength, table, WriteBack::Yes, value));
        const bool isOffered = std::ranges::find(offeredPlayers, player) != offeredPlayers.end();
        if (!isOffered && !isWanted)
            continue;
        int32_t importance = 0;
        DB_TRY(DbExec("select PIMP into ? from ? where PGID = ?"_q, &importance, table, player));
        (isOffered ? offered : wanted).push_back({player, value, importance});
    }
    return DbResult::Ok;
}

/// Puts the side's players in the order of their value to the receiving club, the most valued first.
void SortByValue(TradeSide& side, const std::vector<JudgedPlayer>& judged)
{
    const auto valueOf = [&](PlayerId player) {
        const auto found = std::ranges::find(judged, player, &JudgedPlayer::player);
        return found == judged.end() ? 0 : found->value;
    };
    const auto used = std::span(side.players).first(Used(side.players, side.playerCount).size());
    std::ranges::stable_sort(used, std::greater{}, valueOf);
}

DbResult SetImportance(FourCc table, PlayerId player, int32_t importance)
{
    return DbExec("update ? set PIMP = ? where PGID = ?"_q, table, importance, player);
}

/// A wanted starter whom the receiving club would miss is worth more to it; an offered player is worth less unless
/// he would start and clearly improve on the starter he replaces.
DbResult WeighImportance(FourCc table, const TradeOffer& offer, const std::vector<JudgedPlayer>& offered,
                         const Starters& before, const Starters& traded, const Starters& tradedRescaled,
                         const Starters& restored)
{
    const auto wantedPlayers = Used(offer.wanted.players, offer.wanted.playerCount);
    for (size_t spot = 0; spot < kStarterSpotCount; ++spot) {
        const PlayerId starter = restored[spot].player;
        if (Rounded(tradedRescaled[spot].overall, kStarterDropFactor) >=
                static_cast<uint32_t>(restored[spot].overall) ||
            std::ranges::find(wantedPlayers, starter) == wantedPlayers.end())
            continue;
        int32_t importance = 0;
        DB_TRY(DbExec("select PIMP into ? from ? where PGID = ?"_q, &importance, table, starter));
        const auto raised = static_cast<int32_t>(Rounded(importance, kMissedStarterFactor));
        DB_TRY(SetImportance(table, starter, std::min(raised, kMostImportance)));
    }
    for (const JudgedPlayer& player : offered) {
        bool improves = false;
        for (size_t spot = 0; spot < kStarterSpotCount; ++spot)
            improves = improves ||
                       (traded[spot].player == player.player && Rounded(before[spot].overall, kStarterGainFactor) <=
                                                                    static_cast<uint32_t>(traded[spot].overall));
        if (!improves)
            DB_TRY(SetImportance(table, player.player, player.importance * kBackupImportancePercent / kPercent));
    }
    return DbResult::Ok;
}

/// The receiving club rebuilds its depth chart with and without the trade, and the traded players in the copy take
/// what that shows: their value to the club, and how much the club needs them.
DbResult JudgeDepth(TradeOffer& offer, FourCc table)
{
    const TeamId receiving = offer.wanted.team;
    if (receiving == kNoTeam)
        return DbResult::Ok;
    DepthTrial trial(table, receiving);
    DB_TRY(trial.Open());
    Starters before{};
    DB_TRY(trial.Starters(before));
    DB_TRY(MoveTraded(table, offer, true));
    Starters traded{};
    DB_TRY(trial.Starters(traded));
    std::vector<JudgedPlayer> offered;
    std::vector<JudgedPlayer> wanted;
    DB_TRY(RescaleToReceiver(table, offer, offered, wanted));
    Starters tradedRescaled{};
    DB_TRY(trial.Starters(tradedRescaled));
    DB_TRY(MoveTraded(table, offer, false));
    Starters restored{};
    DB_TRY(trial.Starters(restored));
    SortByValue(offer.offered, offered);
    SortByValue(offer.wanted, wanted);
    return WeighImportance(table, offer, offered, before, traded, tradedRescaled, restored);
}

DbResult PrepareCopy(TradeOffer& offer, FourCc table)
{
    DB_TRY(
        DbExec("select into ? * from PLAY where TGID = ? or TGID = ?"_q, table, offer.offered.team, offer.wanted.team));
    bool judges = false;
    DB_TRY(JudgesDepth(offer, judges));
    if (judges)
        DB_TRY(JudgeDepth(offer, table));
    const auto& o = offer.offered.players;
    const auto& w = offer.wanted.players;
    DB_TRY(DbExec("delete from ? where PGID != ? and PGID != ? and PGID != ? and PGID != ? and PGID != ? and "
                  "PGID != ?"_q,
                  table, o[0], o[1], o[2], w[0], w[1], w[2]));
    DB_TRY(PosImportanceScaleOveralls(table));
    return DbExec("declare ? cursor for select * from ?"_q, &state.cursor, table);
}

/// Builds the copy of both teams' players in which each traded player carries his value to the receiving club, and
/// opens the shared cursor over it.
DbResult TradeValuePrepare(TradeOffer& offer)
{
    if (offer.offered.playerCount + offer.wanted.playerCount == 0)
        return DbResult::Ok;
    DB_TRY(TradeEvalRelease());
    FourCc table = FourCc::None;
    DB_TRY(DbFreeTempTableCode(kDefaultDb, table));
    state.table = table;
    const DbResult result = PrepareCopy(offer, state.table);
    return result == DbResult::Ok ? result : TradeEvalRelease(result);
}

DbResult PlayerValues(TradeOffer& offer, int32_t scale, TradeValues& values)
{
    const bool prepared = state.cursor.id == kNoCursor;
    if (prepared)
        DB_TRY(TradeValuePrepare(offer));
    state.cursor.fetchCounter = 0;
    values.offered.players.assign(Used(offer.offered.players, offer.offered.playerCount).size(), 0);
    values.wanted.players.assign(Used(offer.wanted.players, offer.wanted.playerCount).size(), 0);
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
    int32_t overall = 0;
    int32_t importance = 0;
    DbResult result = DbResult::Ok;
    while ((result = DbExec("fetch from ? PGID into ?, TGID into ?, POVR into ?, PIMP into ?"_q, &state.cursor, &player,
                            &team, &overall, &importance)) == DbResult::Ok) {
        const bool offered = team == offer.offered.team;
        const TradeSide& side = offered ? offer.offered : offer.wanted;
        const auto list = Used(side.players, side.playerCount);
        const auto found = std::ranges::find(list, player);
        if (found != list.end())
            (offered ? values.offered : values.wanted).players[static_cast<size_t>(found - list.begin())] =
                (overall + importance) * scale;
    }
    result = AllowNoRow(result);
    return prepared ? TradeEvalRelease(result) : result;
}

std::vector<int32_t> Descending(const SideValues& side)
{
    std::vector<int32_t> all = side.players;
    all.insert(all.end(), side.picks.begin(), side.picks.end());
    std::ranges::sort(all, std::greater{});
    return all;
}

/// A weight in percent of `count` items of that value. Exactly, in whole numbers: a hundredth taken in single precision
/// would make one player of 100 against one of 100 score 99 and not 100.
int32_t Weighted(int32_t weight, int32_t value, int32_t count)
{
    const int64_t weighted = int64_t{weight} * value * count / kPercent;
    return static_cast<int32_t>(std::clamp<int64_t>(weighted, INT32_MIN, INT32_MAX));
}

/// Weighs `count` wanted items of this average against what is offered: more wanted items than offered ones cost 15
/// points each, fewer give 10 each.
int32_t Score(int32_t wantedIndex, int32_t offeredIndex, int32_t average, int32_t offeredCount)
{
    constexpr int32_t kMoreWantedFactor = 15;
    constexpr int32_t kFewerWantedFactor = 10;
    const int32_t factor = wantedIndex > offeredIndex   ? kMoreWantedFactor
                           : wantedIndex < offeredIndex ? kFewerWantedFactor
                                                        : 0;
    return Weighted(factor * (wantedIndex - offeredIndex) + kPercent, average, offeredCount);
}

}  // namespace

DbResult TradeSideValues(TradeOffer& offer, TradeValueScale scale, TradeValues& values)
{
    values = {};
    // The teams of the league's list: the table of teams holds more rows than the league plays with, and the picks of
    // a draft are numbered by the league's teams.
    const int32_t teams = LeagueTeamCount();
    int32_t rounds = kDefaultRounds;
    if (offer.offered.pickCount + offer.wanted.pickCount != 0)
        DB_TRY(DbExec("select FNDR into ? from MOPT"_q, &rounds));
    if (offer.offered.playerCount + offer.wanted.playerCount != 0) {
        if (const DbResult result = PlayerValues(offer, teams * rounds, values); result != DbResult::Ok) {
            values = {};
            return result;
        }
    }
    for (const int32_t pick : Used(offer.offered.picks, offer.offered.pickCount))
        values.offered.picks.push_back(TradePickValue(pick, teams, rounds));
    for (const int32_t pick : Used(offer.wanted.picks, offer.wanted.pickCount))
        values.wanted.picks.push_back(TradePickValue(pick, teams, rounds));
    if (scale == TradeValueScale::Percent) {
        // The highest pick value, 175 x teams x rounds - 85, never reaches this divisor.
        const auto divisor = static_cast<uint32_t>(kNormalScale * teams * rounds);
        for (SideValues* side : {&values.offered, &values.wanted})
            for (std::vector<int32_t>* items : {&side->players, &side->picks})
                for (int32_t& value : *items)
                    value = static_cast<int32_t>(static_cast<uint32_t>(value) * kPercent / divisor);
    }
    return DbResult::Ok;
}

int32_t TradePickValue(int32_t pick, int32_t teams, int32_t rounds)
{
    const int32_t picks = teams * rounds;
    return (Real24((picks - pick - 1) * kValuePerLaterPick) + PickChart(pick) * Real24(picks)).Truncate();
}

int32_t TradeAcceptanceOfValues(std::span<const int32_t> offered, std::span<const int32_t> wanted)
{
    std::vector<int32_t> o(offered.begin(), offered.end());
    std::vector<int32_t> w(wanted.begin(), wanted.end());
    std::ranges::sort(o, std::greater{});
    std::ranges::sort(w, std::greater{});
    const auto given = static_cast<int32_t>(o.size());
    const auto asked = static_cast<int32_t>(w.size());
    if (given == 0 || asked == 0)
        return 0;

    int32_t best = 0;
    int32_t bestSum = 0;
    int32_t sum = 0;
    int32_t score = 0;
    for (int32_t i = given - 1; i >= 0; --i) {
        sum = std::accumulate(o.begin(), o.begin() + i + 1, 0);
        bool outweighed = false;
        int32_t wantedSum = 0;
        for (int32_t j = 0; j < asked && !outweighed; ++j) {
            wantedSum += w[static_cast<size_t>(j)];
            score = Score(j, i, wantedSum / (j + 1), i + 1);
            if (score > best) {
                best = score;
                bestSum = sum;
            }
            outweighed = sum <= score;
        }
        if (outweighed) {
            best = 0;
            bestSum = 0;
            continue;
        }
        if (asked < 2 || i < 1)
            return best ? bestSum * kPercent / best : 0;
        const int32_t fewerSum = sum - o[static_cast<size_t>(i)];
        constexpr int32_t kFewerOfferedFactor = 10;
        const int32_t factor = i - 1 > 0 ? kFewerOfferedFactor : 0;
        score = Weighted(factor * (1 - i) + kPercent, w[0], i);
        if (score > best) {
            best = score;
            bestSum = fewerSum;
        }
        constexpr uint32_t kCloseMargin = 105;
        if (fewerSum > score ||
            static_cast<uint32_t>(o[static_cast<size_t>(i)]) > static_cast<uint32_t>(w[1]) * kCloseMargin / kPercent)
            return best ? bestSum * kPercent / best : 0;
    }
    return score ? sum * kPercent / score : 0;
}

DbResult TradeAcceptance(TradeOffer& offer, int32_t base, int32_t lowest, int32_t highest, int32_t& percent)
{
    percent = 0;
    if (offer.offered.playerCount + offer.offered.pickCount == 0 ||
        offer.wanted.playerCount + offer.wanted.pickCount == 0)
        return DbResult::Ok;
    TradeValues values;
    DB_TRY(TradeSideValues(offer, TradeValueScale::Raw, values));
    percent = std::clamp(TradeAcceptanceOfValues(Descending(values.offered), Descending(values.wanted)) + base, lowest,
                         highest);
    return DbResult::Ok;
}

DbResult TradeEvalRelease(DbResult status)
{
    DbResult result = status;
    if (state.cursor.id != kNoCursor)
        result = FirstFailure(result, DbCursorHandleClose(state.cursor));
    if (state.table != FourCc::None)
        result = FirstFailure(result, DropCopy(std::exchange(state.table, FourCc::None)));
    return result;
}

bool TradeEvalActive()
{
    return state.cursor.id != kNoCursor;
}

namespace {

/// Whether the team evaluations were followed before the trade screen came up.
struct TradeScreenState {
    bool evaluationsWereFollowed = false;
};
TradeScreenState screen;

}  // namespace

DbResult TradeScreenPrepare()
{
    screen.evaluationsWereFollowed = TmevBuilt();
    DB_TRY(TmevBuildAll(TmevBasis::TeamView));
    DB_TRY(TradeWatchStartFresh());
    return TradeProposalsPurge();
}

DbResult TradeScreenTidy()
{
    DbResult result = DbResult::Ok;
    if (!screen.evaluationsWereFollowed)
        result = TmevClear();
    result = FirstFailure(result, AllowNoRow(DbExec("delete from TRPR where TCPU = 1"_q)));
    result = FirstFailure(result, AllowNoRow(DbExec("delete from TRST where TPID != ?"_q, kNoTradeNumber)));
    return FirstFailure(result, TradeWatchStopAll());
}

}  // namespace franchise
