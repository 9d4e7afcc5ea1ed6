#include "franchise/personnel/market/free_agency.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/contracts/asking_terms.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/roster/roster_moves.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/news/story_events.h"
#include "franchise/season/calendar.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/milestones.h"
#include "franchise/season/progress_pump.h"
#include "franchise/staff/skivors/staff_posts.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace franchise {
namespace {

/// A player answers the best offer after this many days, drawn from [first, end).
constexpr int32_t kFirstHoldingDays = 2;
constexpr int32_t kHoldingDaysEnd = 5;
constexpr int32_t kEarlyPeriodDays = 15;
/// A period that runs up to a milestone counts only the working days.
constexpr int32_t kRestDaysPerWeek = 2;
constexpr int32_t kTopOfferCount = 3;
constexpr int32_t kHighestListingValue = 126;
constexpr int32_t kPercent = 100;
/// A team's own draft pick is worth more to it the earlier it chose him.
constexpr std::array kDraftRoundPremium{140, 130, 120};
constexpr int32_t kLaterRoundPremium = 110;
constexpr ScoreScale kOfferScale{0, 0, 1000};

/// The pool fields that a listing shows, in the order in which a row of the listing holds them.
enum class Listed : size_t {
    Player,
    Position,
    Roster,
    Overall,
    AskTotal,
    AskBonus,
    AskYears,
    AskCap,
    Bidder,
    OfferTotal,
    OfferBonus,
    OfferYears,
    OfferScore,
    Count
};
constexpr std::array kListedFields{"PGID"_cc, "PPOS"_cc, "PDRP"_cc, "POVR"_cc, "PESA"_cc, "PEBO"_cc, "PECL"_cc,
                                   "PECS"_cc, "FABD"_cc, "PTSA"_cc, "PSBO"_cc, "PCON"_cc, "SIPI"_cc};
static_assert(kListedFields.size() == static_cast<size_t>(Listed::Count));

/// A row read with the listing's fields, which stand at their places in it.
FreeAgent FreeAgentOf(const DbValueList& row)
{
    const auto field = [&](Listed which) { return row[static_cast<size_t>(which)].Int(); };
    FreeAgent agent;
    agent.player = field(Listed::Player);
    agent.position = static_cast<Position>(field(Listed::Position));
    agent.rosterPosition = static_cast<RosterPosition>(field(Listed::Roster));
    agent.overall = field(Listed::Overall);
    agent.ask = {field(Listed::AskTotal), field(Listed::AskBonus), field(Listed::AskYears)};
    agent.askCapFigure = field(Listed::AskCap);
    agent.bidder = field(Listed::Bidder);
    agent.offer = {field(Listed::OfferTotal), field(Listed::OfferBonus), field(Listed::OfferYears)};
    agent.offerScore = field(Listed::OfferScore);
    return agent;
}

/// What the pool's listing values were last computed from. A value rests on its row, the draft pool, the pool's
/// weighing flag and, for a player drafted by a team, on the listing team: while those stand, the values that the
/// pool holds are the ones a new pass would write, and only the rows that came or changed since need one.
struct ListingValuesMemo {
    bool valid = false;
    DbTableStamp written;   ///< the pool as the last pass left it
    DbTableStamp drafters;  ///< the draft pool then
    TeamId team = kNoTeam;
    bool weighByPosition = false;
    /// The listed players drafted by a team, by that team: a player is worth something to the team that drafted him
    /// alone, so that his value differs when that team lists the pool and when another does.
    std::map<TeamId, std::set<PlayerId>> teamBound;
    /// Each listed player as the passes last read him, with his value: every row that came or changed since a pass
    /// over all of them has been read again by a pass of its own.
    struct Listed {
        FreeAgent agent;
        int32_t value = 0;
    };
    std::unordered_map<PlayerId, Listed> listed;
    /// The players of the pool's rows in the order of a walk of the table, and the pool's set of rows then: while no
    /// row comes or goes, the walk meets them so again. A row keeps its player; the passes, which meet the changed
    /// rows in the walk's order, tell the walk stale where one of them does not stand where it stood.
    std::vector<PlayerId> walk;
    std::unordered_map<PlayerId, size_t> walkPlaces;
    std::optional<DbTableStamp> walkRows;
    bool walkStale = true;
};

/// The last listing as it was read, and the pool then: a pool that has not changed since lists as it did.
struct ListingMemo {
    bool valid = false;
    DbTableStamp pool;
    std::optional<DbOrderKey> key;
    std::vector<FreeAgent> listing;
};

struct FaModule {
    OfferHook hook;
    ListingValuesMemo listingValues;
    ListingMemo listing;
    bool watchingPlayers = false;
    bool listingActive = false;
    TeamId listingTeam = kNoTeam;
    FaPoolOptions options;
    bool builtTeamEvaluations = false;
    FaMode mode = FaMode::OneDay;
    /// A row callback has nobody to answer to: its first failure is passed on by the next market step.
    DbResult callbackFailure = DbResult::Ok;
};

FaModule& State()
{
    static FaModule state;
    return state;
}

bool PeriodRunning()
{
    return DbValueOr(0, "select SOST from FAIN"_q) == 1;
}

bool OffersUnranked()
{
    return DbValueOr(0, "select OSFS from MOPT"_q) != 0;
}

DbResult ClearTeamsDone()
{
    return AllowNoRow(DbExec("update FATM set STDO = 0"_q));
}

DbResult ClearTeamDone(TeamId team)
{
    return AllowNoRow(DbExec("update FATM set STDO = 0 where TGID = ?"_q, team));
}

void OnPlayerChanged(const DbRowChange& change)
{
    FaModule& state = State();
    const bool wasFree = change.before && change.before.Int("TGID"_cc) == kFreeAgentTeam;
    const bool isFree = change.after && change.after.Int("TGID"_cc) == kFreeAgentTeam;
    DbResult result = DbResult::Ok;
    switch (change.event) {
    case DbRowEvent::Inserted:
        if (isFree)
            result = FaPoolAdd(change.after.Int("PGID"_cc));
        break;
    case DbRowEvent::Deleted:
        if (wasFree)
            result = FaRemovePlayer(change.before.Int("PGID"_cc));
        break;
    case DbRowEvent::Updated:
        if (isFree && !wasFree) {
            const PlayerId player = change.after.Int("PGID"_cc);
            if (DbExists("select * from FAPL where PGID = ?"_q, player)) {
                result = FaOfferReset(player);
                // One who signed and has been let go again is listed again.
                if (result == DbResult::Ok)
                    result = DbExec("update FAPL set PFIG = 0 where PGID = ?"_q, player);
            } else {
                result = FaPoolAdd(player);
            }
            if (result == DbResult::Ok)
                result = ClearTeamsDone();
        }
        break;
    }
    state.callbackFailure = FirstFailure(state.callbackFailure, result);
}

DbResult WatchPlayers()
{
    if (!State().watchingPlayers)
        DB_TRY(DbTableBindCallback("PLAY"_cc, OnPlayerChanged));
    State().watchingPlayers = true;
    return DbResult::Ok;
}

DbResult StopWatchingPlayers()
{
    if (!State().watchingPlayers)
        return DbResult::Ok;
    State().watchingPlayers = false;
    return DbTableUnbindCallback("PLAY"_cc, OnPlayerChanged);
}

int32_t WorkingDaysUntil(Slot end)
{
    const int32_t days = CalDaysBetween(CalNow(), end);
    return days - kRestDaysPerWeek * (days / kDaysPerWeek);
}

/// The drafting team of each player in the draft pool, by the first row of each.
DbResult DraftersRead(std::unordered_map<PlayerId, TeamId>& drafters)
{
    drafters.clear();
    PlayerId player = kNoPlayer;
    TeamId drafter = kNoTeam;
    DbScan rows("select PGID into ?, DRTM into ? from DRPL"_q, &player, &drafter);
    while (rows.Next())
        drafters.emplace(player, drafter);
    return AllowNoRow(rows.Result());
}

/// The listing's key for one pool row, as the team sees the player.
int32_t ListingValue(TeamId team, TeamId drafter, Position position, RosterPosition roster, int32_t overall,
                     int32_t draftRound)
{
    if (drafter != kNoTeam && drafter != team)
        return 0;
    int32_t value = 0;
    if (drafter == team) {
        const auto round = static_cast<size_t>(draftRound - 1);
        const int32_t premium = round < kDraftRoundPremium.size() ? kDraftRoundPremium[round] : kLaterRoundPremium;
        // A rookie is worth to the team that drafted him what he should be by the end of his improving years.
        value = YearsFitScaleToStage(CareerStage::Improving, position, overall, 0) * premium / kPercent;
    } else {
        value = State().options.weighByPosition ? PosImportanceScale(roster, overall) : overall;
    }
    return std::min(value, kHighestListingValue);
}

/// Whether the memo's values hold, with the draft pool as it stands, but for those of the rows that changed since and,
/// when the listing team is another, of the players drafted by it or by the last one.
bool ListingValuesHold(const ListingValuesMemo& memo, const std::optional<DbTableStamp>& drafters)
{
    return memo.valid && drafters && memo.drafters == *drafters &&
           memo.weighByPosition == State().options.weighByPosition;
}

/// The players whom either team drafted.
std::set<PlayerId> DraftedBy(const std::map<TeamId, std::set<PlayerId>>& teamBound, TeamId one, TeamId other)
{
    std::set<PlayerId> players;
    for (const TeamId team : {one, other}) {
        const auto drafted = teamBound.find(team);
        if (drafted != teamBound.end())
            players.insert(drafted->second.begin(), drafted->second.end());
    }
    return players;
}

/// The listing values of the pool for that team, row by row in the order of the table, as one statement rather than a
/// read and a write for each player. Where the values of the last pass still hold, only the rows that came or changed
/// since, and when the team is another those of the players drafted by it or by the last listing team, are computed
/// again: the others would be given the values that they hold.
DbResult ListingValuesWrite(TeamId team)
{
    ListingValuesMemo& memo = State().listingValues;
    std::optional<DbTableStamp> draftStamp{DbTableStamp{}};
    if (DbTableStampOf("DRPL"_cc, *draftStamp) != DbResult::Ok)
        draftStamp.reset();
    const bool sinceLast = ListingValuesHold(memo, draftStamp);
    const std::set<PlayerId> drafted =
        sinceLast && memo.team != team ? DraftedBy(memo.teamBound, memo.team, team) : std::set<PlayerId>{};
    // The drafted players' rows of the pass over them, which reads the rows of their span of ids: a draft's players
    // come into the league together, so that their ids are close.
    const std::set<PlayerId>* only = nullptr;
    const DbTableStamp since = memo.written;
    auto teamBound = sinceLast ? memo.teamBound : std::map<TeamId, std::set<PlayerId>>{};
    memo.valid = false;
    // The draft pool stands still while the pool is listed: it is read once, when the first row needs it.
    std::optional<std::unordered_map<PlayerId, TeamId>> drafters;
    DbResult failure = DbResult::Ok;
    // The editor's rows hold the listing's fields at their places, and then these.
    enum class Field : size_t {
        Player = static_cast<size_t>(Listed::Player),
        Position = static_cast<size_t>(Listed::Position),
        Roster = static_cast<size_t>(Listed::Roster),
        Overall = static_cast<size_t>(Listed::Overall),
        Round = static_cast<size_t>(Listed::Count),
        Value,
        Signed
    };
    DbValueList fields(kListedFields);
    fields.Add(std::array{"PDRO"_cc, "PWRA"_cc, "PFIG"_cc});
    auto& listed = memo.listed;
    if (!sinceLast) {
        listed.clear();
        memo.walkStale = true;
    }
    // Where the last row that the pass met stands in the walk: each pass meets its rows in the walk's order.
    std::optional<size_t> lastPlace;
    const auto edit = [&](DbValueList& row) {
        const auto field = [&](Field which) -> DbValue& { return row[static_cast<size_t>(which)]; };
        const auto place = memo.walkPlaces.find(field(Field::Player).Int());
        if (place == memo.walkPlaces.end() || (lastPlace && place->second <= *lastPlace))
            memo.walkStale = true;
        else
            lastPlace = place->second;
        if (only != nullptr && !only->contains(field(Field::Player).Int()))
            return false;
        // A pass over the changed rows meets the signed players too, whom the listing leaves alone.
        if (field(Field::Signed).Int() != 0) {
            listed.erase(field(Field::Player).Int());
            return false;
        }
        if (!drafters) {
            failure = DraftersRead(drafters.emplace());
            if (failure != DbResult::Ok)
                return false;
        }
        if (failure != DbResult::Ok)
            return false;
        const PlayerId player = field(Field::Player).Int();
        const auto found = drafters->find(player);
        const TeamId drafter = found != drafters->end() ? found->second : kNoTeam;
        if (drafter != kNoTeam)
            teamBound[drafter].insert(player);
        const int32_t value = ListingValue(team, drafter, static_cast<Position>(field(Field::Position).Int()),
                                           static_cast<RosterPosition>(field(Field::Roster).Int()),
                                           field(Field::Overall).Int(), field(Field::Round).Int());
        field(Field::Value) = value;
        ListingValuesMemo::Listed& entry = listed[player];
        entry.agent = FreeAgentOf(row);
        entry.value = value;
        return true;
    };
    DbResult updated = DbResult::Ok;
    if (!sinceLast) {
        updated = AllowNoRow(DbUpdateByCallback("FAPL"_cc, DbCol("PFIG"_cc) == 0, fields, edit));
    } else {
        updated = AllowNoRow(DbUpdateChangedByCallback("FAPL"_cc, {}, since, fields, edit));
        if (updated == DbResult::Ok && failure == DbResult::Ok && !drafted.empty()) {
            only = &drafted;
            lastPlace.reset();
            const DbCond span =
                DbCol("PFIG"_cc) == 0 && DbCol("PGID"_cc) >= *drafted.begin() && DbCol("PGID"_cc) <= *drafted.rbegin();
            updated = AllowNoRow(DbUpdateByCallback("FAPL"_cc, span, fields, edit));
        }
    }
    DB_TRY(FirstFailure(failure, updated));
    DbTableStamp written;
    if (draftStamp && DbTableStampOf("FAPL"_cc, written) == DbResult::Ok) {
        memo.valid = true;
        memo.written = written;
        memo.drafters = *draftStamp;
        memo.team = team;
        memo.weighByPosition = State().options.weighByPosition;
        memo.teamBound = std::move(teamBound);
    }
    return DbResult::Ok;
}

/// The listing by value from the players as the passes read them, in the order of an ordered scan: the greater value
/// first, and of equal values the one that a walk of the table meets later. False where that cannot be told, when the
/// values do not hold or a player has two rows. The walk is kept while the pool's set of rows stands.
bool ListingFromPasses(std::vector<FreeAgent>& listing, DbResult& result)
{
    ListingValuesMemo& memo = State().listingValues;
    result = DbResult::Ok;
    if (!memo.valid)
        return false;
    DbTableStamp rowSet;
    result = DbTableRowSetStampOf("FAPL"_cc, rowSet);
    if (result != DbResult::Ok)
        return true;
    if (memo.walkStale || memo.walkRows != rowSet) {
        memo.walkStale = true;
        memo.walk.clear();
        memo.walkPlaces.clear();
        PlayerId player = kNoPlayer;
        DbScan rows("select PGID into ? from FAPL"_q, &player);
        while (rows.Next()) {
            // A player with two rows has no one place: the walk is not kept, and the scan lists the pool.
            if (!memo.walkPlaces.emplace(player, memo.walk.size()).second)
                return false;
            memo.walk.push_back(player);
        }
        result = rows.Result();
        if (result != DbResult::Ok)
            return true;
        memo.walkRows = rowSet;
        memo.walkStale = false;
    }
    struct Place {
        int32_t value;
        size_t met;
        const FreeAgent* agent;
    };
    std::vector<Place> places;
    places.reserve(memo.listed.size());
    for (const PlayerId player : memo.walk) {
        const auto found = memo.listed.find(player);
        if (found != memo.listed.end())
            places.push_back({found->second.value, places.size(), &found->second.agent});
    }
    std::ranges::sort(
        places, [](const Place& a, const Place& b) { return a.value != b.value ? a.value > b.value : a.met > b.met; });
    listing.clear();
    listing.reserve(places.size());
    for (const Place& place : places)
        listing.push_back(*place.agent);
    return true;
}

bool SameKey(const std::optional<DbOrderKey>& a, const std::optional<DbOrderKey>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->field.table == b->field.table && a->field.code == b->field.code && a->direction == b->direction;
}

struct CurrentOffer {
    TeamId bidder = kNoTeam;
    ContractTerms terms;
    int32_t score = 0;
};

DbResult CurrentOfferRead(PlayerId player, CurrentOffer& current)
{
    current = {};
    return AllowNoRow(DbExec("select FABD into ?, PTSA into ?, PSBO into ?, PCON into ?, SIPI into ? from FAPL "
                             "where PGID = ?"_q,
                             &current.bidder, &current.terms.total, &current.terms.bonus, &current.terms.years,
                             &current.score, player));
}

/// Marks the team among those that have made him an offer, and the offer as news to the screens.
DbResult OfferMarksWrite(PlayerId player, TeamId team)
{
    const FourCc offered = TeamOfferedField(team);
    if (offered != FourCc::None)
        DB_TRY(AllowNoRow(DbExec("update FAPL set ? = 1, SCWB = 0 where PGID = ?"_q, offered, player)));
    else
        DB_TRY(AllowNoRow(DbExec("update FAPL set SCWB = 0 where PGID = ?"_q, player)));
    return DbResult::Ok;
}

DbResult CurrentOfferWrite(PlayerId player, TeamId team, OfferKind kind, const ContractTerms& terms, int32_t score)
{
    DB_TRY(DbExec("update FAPL set FABD = ?, FARE = ?, PTSA = ?, PSBO = ?, PCON = ?, PCSA = ?, SIPI = ? "
                  "where PGID = ?"_q,
                  team, kind, terms.total, terms.bonus, terms.years, ContractSeasonCharge(terms), score, player));
    return OfferMarksWrite(player, team);
}

struct TopOffer {
    TeamId team = kNoTeam;
    int32_t score = 0;
    ContractTerms terms;
};

DbResult TopOffersRead(PlayerId player, std::vector<TopOffer>& offers)
{
    offers.clear();
    int32_t index = 0;
    TopOffer offer;
    DbScan rows("select TIDX into ?, SIPI into ?, PTSA into ?, PSBO into ?, PCON into ? from SIOF where PGID = ? "
                "order by SIOR"_q,
                &index, &offer.score, &offer.terms.total, &offer.terms.bonus, &offer.terms.years, player);
    while (rows.Next()) {
        offer.team = LeagueTeamIdAt(index);
        offers.push_back(offer);
    }
    return rows.Result();
}

DbResult TopOffersWrite(PlayerId player, std::span<const TopOffer> offers)
{
    DB_TRY(DbExec("delete from SIOF where PGID = ?"_q, player));
    for (size_t rank = 0; rank < offers.size() && rank < kTopOfferCount; ++rank) {
        const TopOffer& offer = offers[rank];
        const std::optional<int32_t> index = LeagueTeamIndexOf(offer.team);
        if (!index)
            return DbResult::BadArgument;
        DB_TRY(DbExec("insert into SIOF set PGID = ?, TIDX = ?, SIOR = ?, SIPI = ?, PTSA = ?, PSBO = ?, PCON = ?"_q,
                      player, *index, rank, offer.score, offer.terms.total, offer.terms.bonus, offer.terms.years));
    }
    return DbResult::Ok;
}

}  // namespace

DbResult FaTopOfferRemove(TeamId team, PlayerId player)
{
    std::vector<TopOffer> offers;
    DB_TRY(TopOffersRead(player, offers));
    const auto before = offers.size();
    std::erase_if(offers, [team](const TopOffer& offer) { return offer.team == team; });
    return offers.size() == before ? DbResult::Ok : TopOffersWrite(player, offers);
}

DbResult FaTopOffersAdd(int32_t score, TeamId team, PlayerId player, const ContractTerms& terms)
{
    std::vector<TopOffer> offers;
    DB_TRY(TopOffersRead(player, offers));
    std::erase_if(offers, [team](const TopOffer& offer) { return offer.team == team; });
    std::ranges::stable_sort(offers, [](const TopOffer& a, const TopOffer& b) {
        return a.score != b.score ? a.score > b.score : a.terms.total > b.terms.total;
    });
    if (offers.size() > kTopOfferCount)
        offers.resize(kTopOfferCount);
    offers.push_back({team, score, terms});
    // Equal scores keep the earlier offer ahead.
    std::ranges::stable_sort(offers, std::greater(), &TopOffer::score);
    return TopOffersWrite(player, offers);
}

DbResult FaPromoteBest(PlayerId player)
{
    std::vector<TopOffer> offers;
    DB_TRY(TopOffersRead(player, offers));
    if (offers.empty())
        return DbResult::Ok;
    const TopOffer& best = offers.front();
    DB_TRY(DbExec("insert into PSTA set PGID = ?, TGID = ?, PTSA = ?, PSBO = ?, PCON = ?, FARE = ?, PSIS = ?"_q, player,
                  best.team, best.terms.total, best.terms.bonus, best.terms.years, OfferKind::WeakNeed,
                  OfferStatus::BeatsCurrent));
    DB_TRY(CurrentOfferWrite(player, best.team, OfferKind::WeakNeed, best.terms, best.score));
    return FaNotify(player, best.team, OfferStatus::BeatsCurrent);
}

DbResult FaStart(FaMode mode)
{
    DB_TRY(FaBuildPool(mode, {.weighByPosition = true, .oneSeason = false}));
    int32_t days = 1;
    if (mode == FaMode::Early)
        days = kEarlyPeriodDays;
    else if (mode == FaMode::Late)
        days = WorkingDaysUntil(CalEventSlot(Milestone::FreeAgencyEnd));
    DB_TRY(DbExec("update FAIN set SOST = 1, PSOD = ?"_q, days - 1));
    DB_TRY(DbExec("delete from PSTA"_q));
    DB_TRY(DbExec("delete from FATM"_q));
    for (const TeamId team : LeagueTeams())
        DB_TRY(DbExec("insert into FATM set TGID = ?, STDO = 0, FASP = 0"_q, team));
    return DbResult::Ok;
}

DbResult FaEnd()
{
    DbResult result = DbExec("delete from FATM"_q);
    result = FirstFailure(result, DbExec("delete from PSTA"_q));
    result = FirstFailure(result, DbExec("delete from SIOF"_q));
    result = FirstFailure(result, DbExec("update FAIN set SOST = 0"_q));
    return FirstFailure(result, FaCleanup());
}

DbResult FaOpenHook()
{
    uint8_t running = 0;
    DB_TRY(AllowNoRow(DbExec("select SOST into ? from FAIN"_q, &running)));
    return running == 1 ? FaActivate() : DbResult::Ok;
}

void FaCloseHook()
{
    FaModule& state = State();
    // Closing has nobody to report to; a callback that is not bound any more is all that can go wrong.
    static_cast<void>(StopWatchingPlayers());
    state.listingActive = false;
    state.builtTeamEvaluations = false;
    state.hook = nullptr;
    state.listingTeam = kNoTeam;
    state.listingValues = {};
    state.listing = {};
    state.callbackFailure = DbResult::Ok;
}

DbResult FaState(bool& running)
{
    uint8_t value = 0;
    running = false;
    DB_TRY(DbExec("select SOST into ? from FAIN"_q, &value));
    running = value == 1;
    return DbResult::Ok;
}

DbResult FaDayCountdown(bool& ended)
{
    int32_t daysLeft = 0;
    DB_TRY(DbExec("select PSOD into ? from FAIN"_q, &daysLeft));
    if (daysLeft >= 0)
        DB_TRY(DbExec("update FAIN set PSOD = ?"_q, --daysLeft));
    ended = daysLeft < 0;
    return std::exchange(State().callbackFailure, DbResult::Ok);
}

DbResult FaInfoSet(FourCc field, int32_t value)
{
    return DbExec("update FAIN set ? = ?"_q, field, value);
}

namespace {

/// The players that a pool of that mode takes, in the order in which they enter it.
DbResult PoolEntrants(FaMode mode, std::vector<PlayerId>& players)
{
    players.clear();
    PlayerId player = kNoPlayer;
    DbScan freeAgents("select PGID into ? from PLAY where TGID = ?"_q, &player, kFreeAgentTeam);
    while (freeAgents.Next())
        players.push_back(player);
    DB_TRY(freeAgents.Result());
    if (mode == FaMode::Late) {
        DbScan undrafted("select PGID into ? from PLAY where PPTI = ? and PYRP = 0 and TGID > ?"_q, &player,
                         kDraftPoolTeam, kLastLeagueTeam);
        while (undrafted.Next())
            if (std::ranges::find(players, player) == players.end())
                players.push_back(player);
        DB_TRY(undrafted.Result());
    }
    return DbResult::Ok;
}

}  // namespace

DbResult FaBuildPool(FaMode mode, FaPoolOptions options)
{
    DB_TRY(FaInfoSet("STPE"_cc, static_cast<int32_t>(mode)));
    DB_TRY(DbExec("delete from FAPL"_q));
    DB_TRY(FaActivate());
    std::vector<PlayerId> players;
    DB_TRY(PoolEntrants(mode, players));
    // The flags are stored once the pool stands: its first rows are asked under the flags that were in force, and
    // the one-season ask is for the players who come in while it runs.
    {
        const SalaryTiersHold tiers;
        for (const PlayerId player : players)
            DB_TRY(FaPoolAdd(player));
    }
    ProgressPump();
    State().options = options;
    return DbResult::Ok;
}

DbResult FaBuildUnreadPool(FaMode mode, FaPoolOptions options)
{
    DB_TRY(FaInfoSet("STPE"_cc, static_cast<int32_t>(mode)));
    DB_TRY(DbExec("delete from FAPL"_q));
    State().mode = mode;
    DB_TRY(ClearTeamsDone());
    std::vector<PlayerId> players;
    DB_TRY(PoolEntrants(mode, players));
    State().options = options;
    // Each row would have drawn its holding days; the stream goes on as if it had.
    for (size_t i = 0; i < players.size(); ++i)
        static_cast<void>(FranRandom(kFirstHoldingDays, kHoldingDaysEnd));
    ProgressPump();
    return DbResult::Ok;
}

DbResult FaActivate()
{
    FaModule& state = State();
    int32_t mode = static_cast<int32_t>(FaMode::OneDay);
    if (DbExec("select STPE into ? from FAIN"_q, &mode) != DbResult::Ok)
        mode = static_cast<int32_t>(FaMode::OneDay);
    state.mode = static_cast<FaMode>(mode);
    if (!TmevBuilt()) {
        DB_TRY(TmevBuildAll(TmevBasis::TeamView));
        state.builtTeamEvaluations = true;
    }
    state.listingActive = true;
    DB_TRY(ClearTeamsDone());
    return WatchPlayers();
}

DbResult FaCleanup()
{
    FaModule& state = State();
    DbResult result = StopWatchingPlayers();
    state.listingActive = false;
    state.listingTeam = kNoTeam;
    if (state.builtTeamEvaluations)
        result = FirstFailure(result, TmevClear());
    state.builtTeamEvaluations = false;
    result = FirstFailure(result, DbExec("delete from FAPL"_q));
    state.listingValues = {};
    state.listing = {};
    state.options = {};
    state.mode = FaMode::OneDay;
    return result;
}

bool FaPoolActive()
{
    return State().watchingPlayers;
}

FaPoolOptions FaFlags()
{
    return State().options;
}

FaMode FaPoolMode()
{
    return State().mode;
}

DbResult FaPoolAdd(PlayerId player)
{
    Position position = Position::None;
    int32_t age = 0;
    int32_t round = 0;
    int32_t pick = 0;
    int32_t yearsPro = 0;
    DB_TRY(DbExec("select PPOS into ?, PAGE into ?, PDRO into ?, PDPI into ?, PYRP into ? from PLAY where PGID = ?"_q,
                  &position, &age, &round, &pick, &yearsPro, player));
    Ratings ratings;
    DB_TRY(RatingsRead("PLAY"_cc, player, ratings));
    const int32_t overall = PlayerOverall(position, ratings, OverallRange::Unclamped);
    AskRequest request;
    if (State().options.oneSeason)
        request.years = 1;
    ContractTerms ask;
    DB_TRY(FaAskingTerms(player, request, AskBasis::Fresh, SalaryFloor::Applied, ask));
    const int32_t valueForMoney = ask.total > 0 ? overall * overall / ask.total : 0;
    constexpr int32_t kValueForMoneyLimit = 0xFFFF;
    return DbExec("insert into FAPL set PGID = ?, PPOS = ?, PDRP = ?, POVR = ?, PAGE = ?, PYRP = ?, PDRO = ?, "
                  "PDPI = ?, PSRR = ?, PESA = ?, PEBO = ?, PECL = ?, PECS = ?, FAHD = ?, FABD = ?, FARE = ?, "
                  "PFIG = 0"_q,
                  player, position, RosterPositionOf(position), overall, age, yearsPro, round, pick,
                  std::min(valueForMoney, kValueForMoneyLimit), ask.total, ask.bonus, ask.years,
                  ContractSeasonCharge(ask), FranRandom(kFirstHoldingDays, kHoldingDaysEnd), kNoTeam, OfferKind::None);
}

DbResult FaRemovePlayer(PlayerId player)
{
    return DbExec("delete from FAPL where PGID = ?"_q, player);
}

DbResult FaListingOpen(TeamId team, std::optional<DbOrderKey> key, std::vector<FreeAgent>& listing)
{
    listing.clear();
    State().listingTeam = team;
    DB_TRY(ListingValuesWrite(team));
    ListingMemo& memo = State().listing;
    DbTableStamp pool;
    const bool stamped = DbTableStampOf("FAPL"_cc, pool) == DbResult::Ok;
    if (stamped && memo.valid && memo.pool == pool && SameKey(memo.key, key)) {
        listing = memo.listing;
        return DbResult::Ok;
    }
    memo.valid = false;
    DbResult fromPasses = DbResult::Ok;
    if (!key && ListingFromPasses(listing, fromPasses)) {
        DB_TRY(fromPasses);
        if (stamped) {
            memo.pool = pool;
            memo.key = key;
            memo.listing = listing;
            memo.valid = true;
        }
        return DbResult::Ok;
    }
    DbOrder order;
    if (key)
        order.push_back(*key);
    order.push_back({"PWRA"_cc, DbDirection::Descending});
    DbScan rows("FAPL"_cc, DbCol("PFIG"_cc) == 0, order);
    DbValueList fields(kListedFields);
    while (rows.Next()) {
        DB_TRY(rows.Read(fields));
        listing.push_back(FreeAgentOf(fields));
    }
    DB_TRY(rows.Result());
    if (stamped) {
        memo.pool = pool;
        memo.key = key;
        memo.listing = listing;
        memo.valid = true;
    }
    return DbResult::Ok;
}

DbResult FaBestAvailable(TeamId team, const FaSearch& search, std::optional<FreeAgent>& found)
{
    found.reset();
    DB_TRY(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, nullptr, team, StaffPost::Head));
    std::vector<FreeAgent> listing;
    DB_TRY(FaListingOpen(team, search.order, listing));
    for (const FreeAgent& agent : listing) {
        const auto roster = IndexOf(agent.rosterPosition);
        if (roster >= kRosterPositionCount || !search.positions.test(roster))
            continue;
        if (agent.overall < search.lowestOveralls[roster])
            continue;
        if (search.budget && *search.budget != 0 && agent.askCapFigure > *search.budget)
            continue;
        if (std::ranges::find(search.excluded, agent.player) != search.excluded.end())
            continue;
        if (DbExists("select * from INJY where PGID = ?"_q, agent.player))
            continue;
        found = agent;
        return DbResult::Ok;
    }
    return DbResult::Ok;
}

void FaSetNotify(OfferHook hook)
{
    State().hook = std::move(hook);
}

DbResult FaNotify(PlayerId player, TeamId team, OfferStatus status)
{
    return OfferNotify(State().hook, player, team, status);
}

DbResult FaOfferCheck(const ContractOffer& offer, std::optional<int32_t>& score, OfferStatus& status)
{
    status = OfferStatus::Failed;
    const bool unranked = OffersUnranked();
    const bool running = PeriodRunning();
    if (offer.kind == OfferKind::User) {
        TeamId team = kNoTeam;
        DB_TRY(DbExec("select TGID into ? from PLAY where PGID = ?"_q, &team, offer.player));
        TeamId drafter = kNoTeam;
        DB_TRY(AllowNoRow(DbExec("select DRTM into ? from DRPL where PGID = ?"_q, &drafter, offer.player)));
        status =
            team == kDraftPoolTeam && drafter != offer.team ? OfferStatus::DraftedByOther : OfferStatus::Unavailable;
        return DbResult::Ok;
    }
    if (unranked) {
        status = OfferStatus::Acceptable;
        return DbResult::Ok;
    }
    CurrentOffer current;
    DB_TRY(CurrentOfferRead(offer.player, current));
    if (running && !score) {
        int32_t computed = 0;
        DB_TRY(FaOfferScore(offer.player, offer.terms, kOfferScale, computed));
        score = computed;
    }
    if (current.bidder == kNoTeam) {
        status = OfferStatus::Acceptable;
    } else if (!running) {
        status = OfferStatus::Unavailable;
    } else {
        const bool beats = current.score < *score ||
                           (current.score == *score &&
                            (offer.terms.total > current.terms.total || offer.terms.bonus > current.terms.bonus));
        status = beats ? OfferStatus::BeatsCurrent : OfferStatus::Beaten;
    }
    return DbResult::Ok;
}

DbResult FaOfferSubmit(const ContractOffer& offer, std::optional<int32_t> score, OfferStatus& status)
{
    DB_TRY(FaOfferCheck(offer, score, status));
    const bool running = PeriodRunning();
    if (running && score && (IsStanding(status) || status == OfferStatus::Beaten))
        DB_TRY(FaTopOffersAdd(*score, offer.team, offer.player, offer.terms));
    CurrentOffer current;
    DB_TRY(CurrentOfferRead(offer.player, current));
    if (running && current.bidder != kNoTeam && current.bidder != offer.team && status == OfferStatus::BeatsCurrent) {
        DB_TRY(FaNotify(offer.player, current.bidder, OfferStatus::Beaten));
        DB_TRY(FaRemoveOffer(offer.player, current.bidder));
        DB_TRY(ClearTeamDone(current.bidder));
    } else if (running && current.bidder == offer.team) {
        DB_TRY(FaRemoveOffer(offer.player, offer.team));
    }
    if (IsStanding(status)) {
        DB_TRY(FaRemoveOffer(offer.player, offer.team));
        DB_TRY(DbExec("insert into PSTA set PGID = ?, TGID = ?, PTSA = ?, PSBO = ?, PCON = ?, FARE = ?, PSIS = ?"_q,
                      offer.player, offer.team, offer.terms.total, offer.terms.bonus, offer.terms.years, offer.kind,
                      status));
        if (running)
            DB_TRY(CurrentOfferWrite(offer.player, offer.team, offer.kind, offer.terms, score.value_or(0)));
        else
            DB_TRY(OfferMarksWrite(offer.player, offer.team));
    }
    return FaNotify(offer.player, offer.team, status);
}

DbResult FaOfferWithdraw(PlayerId player, TeamId team)
{
    const bool running = PeriodRunning();
    CurrentOffer current;
    DB_TRY(CurrentOfferRead(player, current));
    if (current.bidder != team)
        return running ? FaTopOfferRemove(team, player) : DbResult::Ok;
    DB_TRY(FaNotify(player, team, OfferStatus::Withdrawn));
    if (running) {
        DB_TRY(FaOfferReset(player));
        DB_TRY(FaTopOfferRemove(team, player));
    }
    DB_TRY(FaRemoveOffer(player, team));
    return running ? FaPromoteBest(player) : DbResult::Ok;
}

DbResult FaOfferReset(PlayerId player)
{
    return DbExec("update FAPL set FAHD = ?, FABD = ?, FARE = ?, PTSA = 0, PSBO = 0, PCON = 0, PCSA = 0 "
                  "where PGID = ?"_q,
                  FranRandom(kFirstHoldingDays, kHoldingDaysEnd), kNoTeam, OfferKind::None, player);
}

DbResult FaRemoveOffer(PlayerId player, TeamId team)
{
    return DbExec("delete from PSTA where PGID = ? and TGID = ?"_q, player, team);
}

DbResult FaSign(PlayerId player, TeamId team, std::optional<ContractTerms> terms)
{
    ContractTerms ask;
    DB_TRY(FaAskingTerms(player, {}, AskBasis::Fresh, SalaryFloor::Applied, ask));
    const ContractTerms contract = terms.value_or(ask);
    if (!IsContractLength(contract.years))
        return DbResult::BadArgument;
    DB_TRY(PlayerContractStore(player, ContractFromTerms(contract)));
    DB_TRY(DbExec("update PLAY set PVTS = ?, PVSB = ?, PVCO = ? where PGID = ?"_q, ask.total, ask.bonus, ask.years,
                  player));
    if (DbTableExists("FAPL"_cc))
        DB_TRY(AllowNoRow(DbExec("update FAPL set PFIG = 1 where PGID = ?"_q, player)));
    if (!OffersUnranked()) {
        DB_TRY(DbExec("delete from PSTA where PGID = ?"_q, player));
        DB_TRY(DbExec("delete from SIOF where PGID = ?"_q, player));
    }
    TeamId previousTeam = kNoTeam;
    Position position = Position::None;
    int32_t overall = 0;
    int32_t yearsPro = 0;
    int32_t star = 0;
    DB_TRY(DbExec("select PPTI into ?, PPOS into ?, POVR into ?, PYRP into ?, PICN into ? from PLAY where PGID = ?"_q,
                  &previousTeam, &position, &overall, &yearsPro, &star, player));
    DB_TRY(RosterAddPlayer(team, player));
    DB_TRY(TeamPayrollStore(team));
    if (DbValueOr(0, "select MOEN from MOPT"_q) == 1)
        DB_TRY(StoryEventDispatch(SigningEvent{team, previousTeam, player, position, overall, yearsPro, star != 0,
                                               contract.years, contract.total}));
    return DbResult::Ok;
}

}  // namespace franchise
