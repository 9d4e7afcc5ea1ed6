/*
 * Chooses players for the places of a formation from a team's depth table. The file-wide builder
 * holds all the state: places wait in `unfilled`, depth entries in `candidates`, and Fill moves a
 * place to `filled` once it has its player. LineupFill serves the first waiting place, and when no
 * candidate fits, Widen moves that search one step on and sorts the list again. DepthCursorOpen
 * has to set the table and the inactive players before LineupBuild runs its stages, and the
 * lookups at the end read what `filled` holds.
 */
#include "franchise/records/roster/lineup.h"

#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/roster/depth_tables.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace franchise {
namespace {

/// How freely a place is filled: each stage begins when the one before has run out of positions and depths.
enum class Stage { Exact, Anybody, DespiteTestB };

// `start.position` stays that of the place itself, while `at` wanders over depths and substitute
// positions. `start.depth` is lowered when all substitutes have failed.
struct Search {
    size_t place = 0;
    FormationPlace start{};
    FormationPlace at{};
    int32_t attempts = 0;  ///< substitute positions tried
    Stage stage = Stage::Exact;
    PlayerId player = kNoPlayer;
};

struct Candidate {
    PlayerId player;
    FormationPlace at;
};

// A player with an in-game injury is passed over unless InjInGameStatus holds for him; if the
// injury is a short one, he is passed over only at a status step above 1.
bool TooHurtToPlay(PlayerId player)
{
    if (!InjIsInGameInjured(player) || InjInGameStatus(player))
        return false;
    return !InjHasShortInGameInjury(player) || static_cast<int32_t>(InjInGameStatusStepOf(player)) > 1;
}

struct Builder {
    FourCc depthTable = kFranchiseDepth.depth;
    std::vector<PlayerId> excluded;
    std::vector<Candidate> candidates;
    std::vector<Search> unfilled;
    std::vector<Search> filled;
    /// The players named for the formation, with their places, as LineupOpenDesignations read them.
    std::vector<std::pair<PlayerId, size_t>> designations;
    LineupSkipTest testA = TooHurtToPlay;
    LineupSkipTest testB = nullptr;
    /// The depth read last for each team and what it was read from. A simulated game reads each side's depth again
    /// at every change of its line-ups, the two sides in turn, mostly with its depth table and its inactive players
    /// as they were.
    struct DepthRead {
        TeamId team = kNoTeam;
        FourCc table = FourCc::None;
        tdb::DbTableStamp stamp;
        std::vector<PlayerId> excluded;
        std::vector<Candidate> candidates;
    };
    std::vector<DepthRead> lastDepths;
};

// There is one builder for all callers, so two line-ups can't be built interleaved: starting the
// second clears the lists of the first.
Builder builder;

/// The team's entries of the depth table in depth order, without the inactive players.
DbResult ReadDepth(TeamId team);

constexpr bool Within(Position position, Position first, Position last)
{
    return position >= first && position <= last;
}

/// Some players are never sent into some places, however great the need.
bool IsUnthinkable(Position listedAt, Position place)
{
    // The bans run both ways between blockers and the positions from LOLB to SS: neither group
    // fills in for the other. The first matching test decides, so the kickers are dealt with
    // before the rest.
    const auto blocks = [](Position p) { return Within(p, Position::LT, Position::RT) || p == Position::LS; };
    const auto covers = [](Position p) { return Within(p, Position::LOLB, Position::SS); };
    if (IsKickerOrPunter(listedAt) || listedAt == Position::KOS)
        return Within(place, Position::LE, Position::SS);
    if (listedAt == Position::QB || blocks(listedAt))
        return covers(place);
    if (Within(listedAt, Position::LE, Position::DT))
        return place == Position::WR;
    return covers(listedAt) && blocks(place);
}

// A player already in `filled` is refused, which keeps him from taking two places. Inactive
// players and test A apply at every stage; only test B is given up, at the last one.
bool CanPlay(PlayerId player, Stage stage)
{
    if (std::ranges::count(builder.filled, player, &Search::player) > 0 || LineupIsExcluded(player))
        return false;
    if (builder.testA && builder.testA(player))
        return false;
    return stage == Stage::DespiteTestB || !builder.testB || !builder.testB(player);
}

bool Fits(const Candidate& candidate, const Search& search)
{
    // Past the exact stage the searched position and depth no longer matter, and the first
    // candidate in depth order who passes the tests below is taken.
    if (search.stage == Stage::Exact &&
        (candidate.at.position != search.at.position || candidate.at.depth != search.at.depth))
        return false;
    // The ban is checked against the place to be filled, not against the substitute position being
    // searched at the moment.
    return !IsUnthinkable(candidate.at.position, search.start.position) && CanPlay(candidate.player, search.stage);
}

/// Below 0 when `right` is to be served before `left`.
int32_t LineupCompare(const Search& left, const Search& right)
{
    // Fewer substitute positions tried comes first. Next, a search that has turned to depths above
    // its start waits: with start 1, one at depth 1 is served before one at depth 0. After that
    // the smaller depth goes first, and the lower place number settles the rest.
    if (left.attempts != right.attempts)
        return right.attempts - left.attempts;
    const int32_t leftStep = left.at.depth - left.start.depth;
    const int32_t rightStep = right.at.depth - right.start.depth;
    const bool bothDeeper = leftStep >= 0 && rightStep >= 0;
    if (!bothDeeper && leftStep != rightStep)
        return leftStep - rightStep;
    if (left.at.depth != right.at.depth)
        return right.at.depth - left.at.depth;
    if (bothDeeper && IsPlayerPosition(left.start.position) != IsPlayerPosition(right.start.position))
        return IsPlayerPosition(left.start.position) ? 1 : -1;
    return static_cast<int32_t>(right.place) - static_cast<int32_t>(left.place);
}

/// The comparison is not transitive in every case, which only a sort of neighbours can bear.
void SortUnfilled()
{
    std::vector<Search>& searches = builder.unfilled;
    for (bool swapped = true; std::exchange(swapped, false);) {
        for (size_t i = 1; i < searches.size(); ++i) {
            if (LineupCompare(searches[i - 1], searches[i]) < 0) {
                std::swap(searches[i - 1], searches[i]);
                swapped = true;
            }
        }
    }
}

// The search is copied before it is erased, since erasing invalidates the iterator.
void Fill(std::vector<Search>::iterator search, PlayerId player)
{
    search->player = player;
    builder.filled.push_back(*search);
    builder.unfilled.erase(search);
}

/// The search has tried every depth of its position: the next substitute position, else a shallower start, else a
/// looser stage; false when even the loosest stage has found nobody.
bool Exhausted(Search& search)
{
    // The counter is raised before the lookup, so the first substitute asked for is entry 1 of the
    // position's list; entry 0 is passed by. PositionFallback returns None at the end of the list,
    // which leads on to the next branches.
    if (const Position next = PositionFallback(search.start.position, ++search.attempts); next != Position::None) {
        search.at = {next, search.start.depth};
        SortUnfilled();
    } else if (search.start.depth > 0) {
        // A shallower start begins afresh at the place's own position with all its substitutes
        // ahead of it again.
        --search.start.depth;
        search.at = search.start;
        search.attempts = 0;
    } else if (search.stage != Stage::DespiteTestB) {
        search.stage = search.stage == Stage::Exact ? Stage::Anybody : Stage::DespiteTestB;
    } else {
        return false;
    }
    return true;
}

/// Moves the first search on: deeper from the starting depth up to the position's last depth, then shallower from
/// it; false when it has nowhere left to look.
bool Widen()
{
    // With start depth 1 and three depths, the search goes 1, 2, then reaches 3, jumps to 0, and
    // from there is handed to Exhausted. With start depth 0 nothing lies above the start, so it
    // runs 0, 1, 2 and goes to the end of this function.
    Search& search = builder.unfilled.front();
    if (search.at.depth < search.start.depth) {
        if (search.at.depth == 0)
            return Exhausted(search);
        --search.at.depth;
        SortUnfilled();
        return true;
    }
    ++search.at.depth;
    if (search.at.depth < DepthMaxPerSlot(search.at.position) || search.start.depth > 0) {
        if (search.at.depth >= DepthMaxPerSlot(search.at.position))
            search.at.depth = search.start.depth - 1;
        SortUnfilled();
        return true;
    }
    // The last depth was tried: the list is sorted with this search past it before its position is given up, so
    // that another search may now come first; this one still moves on.
    const size_t place = search.place;
    // Sorting swaps elements beneath the reference `search`, which may then name another place.
    // The saved place number, unique in the list, finds the right one again.
    SortUnfilled();
    return Exhausted(*std::ranges::find(builder.unfilled, place, &Search::place));
}

const Search* FilledPlace(size_t place)
{
    const auto search = std::ranges::find(builder.filled, place, &Search::place);
    return search == builder.filled.end() ? nullptr : &*search;
}

}  // namespace

// Besides the lists this drops the kept depth reads and test B, and puts test A back to its
// default.
void LineupBuilderStart()
{
    builder = {};
}

void LineupBuilderStop()
{
    // Without the start call, nobody is passed over for an injury: both tests are null after this.
    builder = {.testA = nullptr};
}

void LineupSetSkipTestA(LineupSkipTest test)
{
    builder.testA = test;
}

void LineupResetSkipTestA()
{
    builder.testA = TooHurtToPlay;
}

void LineupSetSkipTestB(LineupSkipTest test)
{
    builder.testB = test;
}

// Call this before LineupReadDepth, which reads from this table and filters by this list. Both
// teams' inactive players go into one list, so one call serves both sides; without a PLIA table
// nobody is inactive.
DbResult DepthCursorOpen(TeamId first, TeamId second, FourCc depthTable)
{
    builder.depthTable = depthTable;
    builder.excluded.clear();
    DB_TRY(DbFindTable(depthTable));
    if (!DbTableExists("PLIA"_cc))
        return DbResult::Ok;
    PlayerId player{};
    DbScan inactive("select PGID into ? from PLIA where TGID = ? or TGID = ?"_q, &player, first, second);
    while (inactive.Next())
        builder.excluded.push_back(player);
    return inactive.Result();
}

// Only the working candidates go. The kept reads remain, so the next LineupReadDepth can still use
// them.
void DepthCursorClose()
{
    builder.candidates.clear();
}

bool LineupIsExcluded(PlayerId player)
{
    return std::ranges::count(builder.excluded, player) > 0;
}

DbResult LineupReadDepth(TeamId team)
{
    tdb::DbTableStamp stamp;
    const bool stamped = tdb::DbTableStampOf(builder.depthTable, stamp) == DbResult::Ok;
    std::vector<Builder::DepthRead>& reads = builder.lastDepths;
    const auto last = std::ranges::find(reads, team, &Builder::DepthRead::team);
    // The kept candidates were already filtered, so a changed list of inactive players makes them
    // stale just as a changed table does.
    if (stamped && last != reads.end() && last->table == builder.depthTable && last->stamp == stamp &&
        last->excluded == builder.excluded) {
        builder.candidates = last->candidates;
        return DbResult::Ok;
    }
    // The old entry goes before the new read, so a failed read leaves nothing kept for this team.
    if (last != reads.end())
        reads.erase(last);
    DB_TRY(ReadDepth(team));
    // A match has two sides; reads of a depth table that has changed since serve nobody again.
    std::erase_if(reads, [&](const Builder::DepthRead& read) { return !stamped || read.stamp != stamp; });
    if (stamped)
        reads.push_back({team, builder.depthTable, stamp, builder.excluded, builder.candidates});
    return DbResult::Ok;
}

namespace {

DbResult ReadDepth(TeamId team)
{
    builder.candidates.clear();
    Candidate entry{};
    DbScan entries("select PGID into ?, PPOS into ?, ddep into ? from ? where TGID = ? order by ddep, PPOS desc"_q,
                   &entry.player, &entry.at.position, &entry.at.depth, builder.depthTable, team);
    // The limit counts entries kept, not rows read. Ordering by depth puts the players of depth 0
    // ahead of all deeper ones, whatever their position, and if the limit is reached the deepest
    // are cut.
    while (std::ssize(builder.candidates) < kMaxDepthEntries && entries.Next()) {
        if (entry.at.depth < DepthMaxPerSlot(entry.at.position) && !LineupIsExcluded(entry.player))
            builder.candidates.push_back(entry);
    }
    return entries.Result();
}

}  // namespace

// Clears the designations as well as the lists, so it must run before LineupOpenDesignations. A
// position outside the depth slots becomes FB in the caller's formation too.
void LineupInitSlots(Formation& formation)
{
    RankListReset();
    for (size_t place = 0; place < formation.size(); ++place) {
        if (IndexOf(formation[place].position) >= kDepthSlotCount)
            formation[place].position = Position::FB;
        builder.unfilled.push_back({place, formation[place], formation[place]});
    }
    SortUnfilled();
}

DbResult LineupOpenDesignations(TeamId team, FormationId id)
{
    builder.designations.clear();
    PlayerId player{};
    size_t place = 0;
    DbScan named("select PGID into ?, PFPI into ? from PLSU where TGID = ? and PFIO = ? and PLFO = ?"_q, &player,
                 &place, team, id.family, id.formation);
    while (named.Next())
        builder.designations.emplace_back(player, place);
    return named.Result();
}

void LineupApplyDesignations()
{
    // The exchange empties the list, so a second call applies nothing. A named player who can't
    // play is skipped and his place is left to LineupFill, but the position bans of Fits don't
    // bind the user's choice.
    for (const auto& [player, place] : std::exchange(builder.designations, {})) {
        const auto search = std::ranges::find(builder.unfilled, place, &Search::place);
        if (search != builder.unfilled.end() && CanPlay(player, Stage::Exact))
            Fill(search, player);
    }
}

void LineupFill()
{
    // The loop ends early when the first search has nowhere left to look; the places still waiting
    // then stay without a player.
    while (!builder.unfilled.empty()) {
        const auto search = builder.unfilled.begin();
        const auto candidate =
            std::ranges::find_if(builder.candidates, [&](const Candidate& c) { return Fits(c, *search); });
        if (candidate != builder.candidates.end())
            Fill(search, candidate->player);
        else if (!Widen())
            return;
    }
}

// Flattens the tests, inactive players, candidates and substitute lists that steer LineupFill into
// numbers that can be compared. The places and designations are not among them.
LineupFillState LineupFillStateNow()
{
    LineupFillState state;
    std::vector<int64_t>& words = state.words;
    words.reserve(3 + builder.excluded.size() + 4 * builder.candidates.size() + 2 * DepthSlotBasis().size());
    words.push_back(static_cast<int64_t>(reinterpret_cast<uintptr_t>(builder.testA)));
    words.push_back(static_cast<int64_t>(reinterpret_cast<uintptr_t>(builder.testB)));
    words.push_back(std::ssize(builder.excluded));
    for (const PlayerId player : builder.excluded)
        words.push_back(player);
    for (const Candidate& candidate : builder.candidates) {
        words.push_back(candidate.player);
        words.push_back(static_cast<int64_t>(candidate.at.position));
        words.push_back(candidate.at.depth);
        // The answers are recorded besides the function addresses, because the same test can judge
        // a player differently later. A player whom both tests skip gets 3.
        const bool skipA = builder.testA != nullptr && builder.testA(candidate.player);
        const bool skipB = builder.testB != nullptr && builder.testB(candidate.player);
        words.push_back((skipA ? 1 : 0) | (skipB ? 2 : 0));
    }
    // The substitute positions that a search falls back on come from the league's data.
    for (const SlotBasis& basis : DepthSlotBasis()) {
        words.push_back(static_cast<int64_t>(basis.slot));
        words.push_back(static_cast<int64_t>(basis.position));
    }
    return state;
}

DbResult LineupStep(TeamId team, FormationId id, Formation& formation, LineupStage stage)
{
    switch (stage) {
    case LineupStage::InitSlots:
        LineupInitSlots(formation);
        return DbResult::Ok;
    case LineupStage::ReadDepth:
        return LineupReadDepth(team);
    case LineupStage::OpenDesignations:
        return LineupOpenDesignations(team, id);
    case LineupStage::ApplyDesignations:
        LineupApplyDesignations();
        return DbResult::Ok;
    case LineupStage::Fill:
        LineupFill();
        return DbResult::Ok;
    }
    return DbResult::Ok;
}

DbResult LineupBuild(TeamId team, FormationId id, Formation& formation)
{
    // The order matters: the first stage wipes designations, and the named players must be placed
    // before LineupFill can give their places, or the players themselves, away.
    for (const LineupStage stage : {LineupStage::InitSlots, LineupStage::ReadDepth, LineupStage::OpenDesignations,
                                    LineupStage::ApplyDesignations, LineupStage::Fill})
        DB_TRY(LineupStep(team, id, formation, stage));
    return DbResult::Ok;
}

PlayerId RankListLookup(size_t place)
{
    const Search* search = FilledPlace(place);
    return search ? search->player : kNoPlayer;
}

// Tells where the search stood when the place was filled and the start it had by then, whose depth
// may be lower than the formation asked for.
std::optional<LineupSlotSource> LineupSlotInfo(size_t place)
{
    const Search* search = FilledPlace(place);
    return search ? std::optional(LineupSlotSource{search->at, search->start}) : std::nullopt;
}

void RankListReset()
{
    LineupListsReset(LineupReset::Lists);
    LineupListsReset(LineupReset::Designations);
}

void LineupListsReset(LineupReset what)
{
    if (what == LineupReset::Lists) {
        builder.unfilled.clear();
        builder.filled.clear();
    } else {
        builder.designations.clear();
    }
}

Position PositionFallback(Position position, int32_t attempt)
{
    for (const SlotBasis& basis : DepthSlotBasis()) {
        // The counter drops only on entries of this slot, because the position is compared first.
        // For attempt 1 the first match lowers it to 0 and the second is returned.
        if (basis.slot == position && attempt-- == 0)
            return basis.position;
    }
    return Position::None;
}

Position PositionGroupCycle(Position group, int32_t index, int32_t step)
{
    // Without a group, `index` is itself the position and `step` is ignored; the cast turns a
    // negative index into a huge one, so it too gives QB.
    if (group == Position::None)
        return static_cast<size_t>(index) < kDepthSlotCount ? static_cast<Position>(index) : Position::QB;
    const std::span<const Position> slots = DepthSlotList(group);
    // Stepping past the end wraps round: index 2 and step 1 in a group of three give slot 0. An
    // empty group gives None, which also avoids a division by zero.
    const ptrdiff_t next = slots.empty() ? -1 : (index + step) % std::ssize(slots);
    return next < 0 ? Position::None : slots[next];
}

}  // namespace franchise
