/*
 * Frees cap room for a team, or thins out its roster, through injured reserve moves and releases.
 * Players are read into memory in order of the team's own rating, and the choices are made there.
 * For cap room, reserve moves take effect as soon as they are decided, while releases are only
 * collected until their savings cover the need. A set that falls short is dropped, and the next
 * attempt starts from the amount less what the reserve moves freed. The surplus path picks one
 * player at a time from the most overstaffed position and releases the picks at the end.
 */
#include "franchise/personnel/market/cap_relief.h"

#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/injuries/injured_reserve.h"
#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/market/market_teams.h"
#include "franchise/personnel/market/releases.h"
#include "franchise/records/roster/roster_counts.h"

#include <algorithm>

namespace franchise {
namespace {

/// With this many injured players among the free agents, no more injured players are let go.
constexpr int32_t kInjuredFreeAgentLimit = 64;
/// Injuries that last the season out.
constexpr int32_t kSeasonEndingWeeks = 255;
constexpr int32_t kMostReleasesForRoom = 5;
constexpr int32_t kPercent = 100;

struct Options {
    bool reserveMoves = false;  ///< GOPT.OINR
    bool bonusStays = false;    ///< GOPT.OSCP
    int32_t injuredFreeAgents = 0;
};

// The list is filled and sorted before any Rostered entry points into it, and must not grow or be
// reordered afterwards. Copies of the roster share these entries through that pointer, so a change
// to done shows in all of them.
struct Injured {
    PlayerId player = kNoPlayer;
    int32_t weeksOut = 0;
    int32_t capFigure = 0;
    bool done = false;  ///< on injured reserve
};

struct Rostered {
    PlayerId player = kNoPlayer;
    // SIZE_MAX when the scheme has no index for the player's position.
    size_t position = 0;
    // Cap room that a release counts for; at least 1 once RosterRead is through.
    int32_t saving = 0;
    float valuePerSaving = 0;
    bool protectedStarter = false;
    Injured* injury = nullptr;
};

DbResult OptionsRead(Options& options)
{
    uint8_t reserve = 0;
    uint8_t bonus = 0;
    DB_TRY(DbExec("select OINR into ?, OSCP into ? from GOPT"_q, &reserve, &bonus));
    options.reserveMoves = reserve == 1;
    options.bonusStays = bonus == 1;
    // Counted once per call, so the limit is judged by the state before this call's own releases.
    options.injuredFreeAgents =
        DbCount("select * from INJY inner join PLAY on INJY.PGID = PLAY.PGID where PLAY.TGID = ?"_q, kFreeAgentTeam);
    return DbResult::Ok;
}

DbResult InjuredRead(TeamId team, std::vector<Injured>& injured)
{
    PlayerId player = kNoPlayer;
    int32_t reserve = 0;
    int32_t length = 0;
    DbScan rows("select PGID into ?, INIR into ?, INJL into ? from INJY where TGID = ?"_q, &player, &reserve, &length,
                team);
    while (rows.Next())
        injured.push_back({player, InjWeeksOut(length), 0, reserve != 0});
    DB_TRY(rows.Result());
    for (Injured& entry : injured)
        DB_TRY(DbExec("select PCSA into ? from PLAY where PGID = ?"_q, &entry.capFigure, entry.player));
    // The costliest come first, so that few reserve moves are needed to cover an amount.
    std::ranges::stable_sort(injured, std::greater(), &Injured::capFigure);
    return DbResult::Ok;
}

// A negative index becomes SIZE_MAX, which fails the bounds tests against the per-position tables,
// so such a player is left out of them.
size_t SchemeIndex(PosScheme scheme, Position position)
{
    const int32_t index = scheme == PosScheme::Player ? static_cast<int32_t>(position) : PosConvert(position, scheme);
    return index < 0 ? SIZE_MAX : static_cast<size_t>(index);
}

/// The team's players, the least valued to it first.
DbResult RosterRead(TeamId team, PosScheme scheme, const Options& options, std::vector<Injured>& injured,
                    std::vector<Rostered>& roster, std::vector<int32_t>& unavailable, std::vector<int32_t>& available)
{
    WorkingTable copy;
    DB_TRY(TeamPlayersCopy(team, CopyRating::TeamView, copy));
    PlayerId player = kNoPlayer;
    Position position = Position::None;
    uint32_t overall = 0;
    uint32_t pride = 0;
    int32_t capFigure = 0;
    int32_t holdout = 0;
    DbScan rows("select PGID into ?, PPOS into ?, POVR into ?, PLPL into ?, PCSA into ?, PFHO into ? from ? "
                "where PGID != ? order by POVR"_q,
                &player, &position, &overall, &pride, &capFigure, &holdout, copy.Id().table, kNoPlayer);
    while (rows.Next()) {
        Rostered& entry = roster.emplace_back();
        entry.player = player;
        entry.position = SchemeIndex(scheme, position);
        entry.saving = capFigure;
        const auto hurt = std::ranges::find(injured, player, &Injured::player);
        entry.injury = hurt == injured.end() ? nullptr : &*hurt;
        // An injured player or a holdout counts as unavailable, which later raises the number of
        // players protected at that position.
        if (entry.position < unavailable.size())
            ++(entry.injury || holdout != 0 ? unavailable : available)[entry.position];
        // Without a PLPL value the rating is squared: a POVR of 80 gives 6400, while 80 with a
        // PLPL of 50 gives 4000. The division by the saving has to wait until dead money is taken
        // off.
        const uint32_t worth = pride == 0 ? overall * overall : overall * pride;
        entry.valuePerSaving = static_cast<float>(worth);
    }
    DB_TRY(rows.Result());
    for (Rostered& entry : roster) {
        if (options.bonusStays) {
            DeadMoney dead;
            DB_TRY(PlayerDeadMoney(entry.player, dead));
            entry.saving -= dead.near;
        }
        // Dead money can use up the whole cap figure; the floor keeps the division valid and lets
        // each release lower the need. A worth of 6400, a figure of 500 and dead money of 100 give
        // 6400 / 400 = 16.
        entry.saving = std::max(entry.saving, 1);
        entry.valuePerSaving /= static_cast<float>(entry.saving);
    }
    return DbResult::Ok;
}

// Healthy players always pass. An injured one passes only while off injured reserve and with at
// most 63 injured free agents counted.
bool Releasable(const Rostered& entry, const Options& options)
{
    return !entry.injury || (!entry.injury->done && options.injuredFreeAgents < kInjuredFreeAgentLimit);
}

// Counts the full cap figure, with no dead money taken off as for a release. The done mark keeps
// the player from being placed twice or released later.
DbResult Place(TeamId team, Injured& entry, int32_t& need, int32_t& freed)
{
    DB_TRY(InjReservePlace(entry.player, team));
    need -= entry.capFigure;
    freed += entry.capFigure;
    entry.done = true;
    return DbResult::Ok;
}

DbResult SeasonEndingToReserve(TeamId team, std::vector<Injured>& injured, int32_t& need, int32_t& freed)
{
    int32_t stage = 0;
    int32_t week = 0;
    int32_t regularWeeks = 0;
    int32_t playoffWeeks = 0;
    DB_TRY(DbExec("select SEST into ?, SEWN into ?, SERW into ?, SNPW into ? from SEAI"_q, &stage, &week, &regularWeeks,
                  &playoffWeeks));
    const auto seasonEnd = static_cast<uint16_t>(regularWeeks + playoffWeeks);
    constexpr int32_t kPreseasonStage = 1;
    for (Injured& entry : injured) {
        if (need <= 0)
            break;
        // With 17 regular and 4 play-off weeks the end is 21: in week 12, nine weeks out reaches
        // it and eight does not. In the preseason only the 255 mark counts.
        if (!entry.done &&
            (entry.weeksOut == kSeasonEndingWeeks || (stage != kPreseasonStage && entry.weeksOut + week >= seasonEnd)))
            DB_TRY(Place(team, entry, need, freed));
    }
    return DbResult::Ok;
}

DbResult ReleaseAll(TeamId team, std::span<Rostered* const> chosen)
{
    for (const Rostered* entry : chosen)
        DB_TRY(PlayerRelease(entry->player, team));
    return DbResult::Ok;
}

/// The costliest players that no starting place needs, up to five.
std::vector<Rostered*> BiggestSavings(std::vector<Rostered>& roster, const Options& options, int32_t& need)
{
    // Nothing is released here; need falls as if it were, and the caller decides. The pointers
    // lead into the roster passed in, which must outlive them and keep its order.
    std::vector<Rostered*> chosen;
    for (Rostered& entry : roster) {
        if (need <= 0 || std::ssize(chosen) >= kMostReleasesForRoom)
            break;
        if (entry.protectedStarter || !Releasable(entry, options))
            continue;
        chosen.push_back(&entry);
        need -= entry.saving;
    }
    return chosen;
}

}  // namespace

// Returns Ok even when the amount could not be reached, so callers must look at freed. It can
// exceed the amount, because whole contracts go: an amount of 1000 met with need at -200 reports
// 1200.
DbResult CpuCapRelief(TeamId team, PosScheme scheme, std::optional<int32_t> position, int32_t amount, int32_t& freed)
{
    freed = 0;
    Options options;
    DB_TRY(OptionsRead(options));
    std::vector<Injured> injured;
    DB_TRY(InjuredRead(team, injured));
    const auto positions = static_cast<size_t>(std::max(PosSchemeSize(scheme), 0));
    std::vector<int32_t> unavailable(positions, 0);
    std::vector<int32_t> available(positions, 0);
    std::vector<Rostered> roster;
    DB_TRY(RosterRead(team, scheme, options, injured, roster, unavailable, available));

    int32_t need = amount;
    int32_t reserved = 0;
    if (options.reserveMoves)
        DB_TRY(SeasonEndingToReserve(team, injured, need, reserved));
    if (need <= 0) {
        freed = amount - need;
        return DbResult::Ok;
    }

    const std::vector<int32_t> rosterNeed = PosRosterNeedList(scheme);
    std::vector<int32_t> minimum(positions, 0);
    // Unavailable players may fill some of the protected places, so their number is added: a need
    // of 3 with one player hurt protects the best four, which leaves three who can play.
    for (size_t i = 0; i < positions && i < rosterNeed.size(); ++i)
        minimum[i] = rosterNeed[i] + unavailable[i];
    // The roster runs from the lowest rated up, so walking it backwards gives the protected places
    // to the best players.
    for (auto entry = roster.rbegin(); entry != roster.rend(); ++entry) {
        if (entry->position < minimum.size() && minimum[entry->position] > 0) {
            entry->protectedStarter = true;
            --minimum[entry->position];
        }
    }

    std::vector<Rostered> bySaving = roster;
    // The sort is stable over the rating order, so among equal savings the lower rated player is
    // let go first.
    std::ranges::stable_sort(bySaving, std::greater(), &Rostered::saving);
    std::vector<Rostered*> chosen = BiggestSavings(bySaving, options, need);
    if (need <= 0) {
        DB_TRY(ReleaseAll(team, chosen));
        freed = amount - need;
        return DbResult::Ok;
    }
    // At this point need already allows for the chosen releases, so the reserve only has to cover
    // what they leave open.
    if (options.reserveMoves) {
        for (Injured& entry : injured)
            if (need > 0 && !entry.done)
                DB_TRY(Place(team, entry, need, reserved));
        if (need <= 0) {
            DB_TRY(ReleaseAll(team, chosen));
            freed = amount - need;
            return DbResult::Ok;
        }
    }

    // The least value for the money first.
    std::vector<Rostered> byValue = roster;
    std::ranges::stable_sort(byValue, {}, &Rostered::valuePerSaving);
    // The collected releases are given up, but the reserve moves stand: with an amount of 1000,
    // 300 reserved and 500 chosen, the need goes back to 700.
    need = amount - reserved;
    chosen.clear();
    if (position && *position >= 0 && static_cast<size_t>(*position) < positions) {
        const auto at = static_cast<size_t>(*position);
        const int32_t atNeed = at < rosterNeed.size() ? rosterNeed[at] : 0;
        // The extra one lets the position drop to one below its need: 5 available against a need
        // of 3 gives 3 picks at most.
        int32_t surplus = available[at] - atNeed + 1;
        for (Rostered& entry : byValue) {
            if (need <= 0 || surplus < 1)
                break;
            if (entry.position != at || !Releasable(entry, options))
                continue;
            chosen.push_back(&entry);
            need -= entry.saving;
            --surplus;
        }
        if (need <= 0) {
            DB_TRY(ReleaseAll(team, chosen));
            freed = amount - need;
            return DbResult::Ok;
        }
    }
    need = amount - reserved;
    // Only the first releasable player by value is considered, and only if that one saving covers
    // the rest; otherwise nobody is released.
    const auto first = std::ranges::find_if(byValue, [&](const Rostered& entry) { return Releasable(entry, options); });
    if (first != byValue.end() && need - first->saving <= 0) {
        DB_TRY(PlayerRelease(first->player, team));
        need -= first->saving;
    }
    // Only what has really been freed is reported.
    freed = amount - need;
    return DbResult::Ok;
}

// May release fewer than count, since it stops as soon as no position is above its need. Each pass
// of the loop either picks a player or closes a position, so it ends.
DbResult RosterSurplusRelease(TeamId team, PosScheme scheme, int32_t count, int32_t& released)
{
    released = 0;
    Options options;
    DB_TRY(OptionsRead(options));
    const std::vector<int32_t> rosterNeed = PosRosterNeedList(scheme);

    struct Candidate {
        PlayerId player;
        size_t position;
        bool chosen;
    };
    std::vector<Candidate> candidates;
    {
        WorkingTable copy;
        DB_TRY(TeamPlayersCopy(team, CopyRating::TeamView, copy));
        PlayerId player = kNoPlayer;
        Position position = Position::None;
        DbScan rows("select PGID into ?, PPOS into ? from ? order by POVR"_q, &player, &position, copy.Id().table);
        while (rows.Next())
            candidates.push_back({player, SchemeIndex(scheme, position), false});
        DB_TRY(rows.Result());
    }
    RosterCounts counts;
    DB_TRY(RosterCountByPosition(team, scheme, counts, RosterMeasure::Available));
    std::vector<int32_t> available(rosterNeed.size(), 0);
    for (size_t i = 0; i < available.size() && i < counts.players.size(); ++i)
        available[i] = counts.players[i] - counts.unavailable[i];

    std::vector<PlayerId> chosen;
    int32_t remaining = count;
    while (remaining > 0) {
        std::optional<size_t> crowded;
        int32_t highest = kPercent;
        for (size_t i = 0; i < available.size(); ++i) {
            // A position that needs nobody is crowded by anybody at all.
            const int32_t share = available[i] * kPercent / std::max(rosterNeed[i], 1);
            // Seven players for a need of 5 give 140 and three for a need of 2 give 150, so the
            // second position is taken. On a tie the later index wins.
            if (share > kPercent && share >= highest) {
                highest = share;
                crowded = i;
            }
        }
        if (!crowded)
            return DbResult::Ok;
        const auto next =
            std::ranges::find_if(candidates, [&](const Candidate& c) { return !c.chosen && c.position == *crowded; });
        if (next == candidates.end()) {
            available[*crowded] = 0;
            continue;
        }
        // Set afresh for each player, because a healthy one has no INJY row to fill it.
        int32_t reserve = 0;
        const DbResult injury = DbExec("select INIR into ? from INJY where PGID = ?"_q, &reserve, next->player);
        DB_TRY(AllowNoRow(injury));
        const bool hurt = injury == DbResult::Ok;
        // When the lowest rated player left cannot be let go, the whole position is closed rather
        // than a better player there being tried.
        if (reserve != 0 || (hurt && options.injuredFreeAgents >= kInjuredFreeAgentLimit)) {
            available[*crowded] = 0;
            continue;
        }
        next->chosen = true;
        chosen.push_back(next->player);
        --available[*crowded];
        --remaining;
    }
    // Counted one by one, so that after a failure released still tells how many players have gone.
    for (const PlayerId player : chosen) {
        DB_TRY(PlayerRelease(player, team));
        ++released;
    }
    return DbResult::Ok;
}

}  // namespace franchise
