#include "franchise/personnel/market/former_players.h"

#include "franchise/data/on_demand.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/staff/skivors/departures.h"
#include "franchise/staff/skivors/free_ids.h"
#include "franchise/staff/skivors/new_skivor.h"
#include "franchise/staff/skivors/skivor_value.h"

#include <algorithm>
#include <array>
#include <vector>

namespace franchise {
namespace {

/// The position skivors' posts, which former players fill: special teams to defensive backs.
constexpr int32_t kFirstPositionPost = static_cast<int32_t>(StaffPost::SpecialTeams);
constexpr size_t kPositionPostCount = 9;
/// A post is well supplied with this many more skivors than there are league teams.
constexpr int32_t kSpareSkivors = 8;
/// Only the most aware retired players are taken, and never a kicker or a punter.
constexpr int32_t kLeastAwareness = 85;
constexpr int32_t kKickerPosition = 19;
constexpr int32_t kPunterPosition = 20;
constexpr int32_t kUsedScore = -1;
/// COTY of a skivor who was a player.
constexpr int32_t kFormerPlayerKind = 1;

constexpr int32_t kPercent = 100;

/// The share of each rating in a former player's suitability for a post, in percent.
struct ScoreTerm {
    FourCc rating;
    int32_t percent;
};
using PostScore = std::array<ScoreTerm, 6>;

constexpr std::array<PostScore, kPositionPostCount> kPostScores{{
    {{{"CROL"_cc, 10}, {"CRRB"_cc, 15}, {"CRWR"_cc, 15}, {"CRSA"_cc, 20}, {"CRDB"_cc, 20}, {"CRLB"_cc, 20}}},
    {{{"CRQB"_cc, 100}}},
    {{{"CRRB"_cc, 100}}},
    {{{"CRWR"_cc, 100}}},
    {{{"CRWR"_cc, 75}, {"CRRB"_cc, 25}}},
    {{{"CROL"_cc, 100}}},
    {{{"CRDL"_cc, 100}}},
    {{{"CRLB"_cc, 100}}},
    {{{"CRSA"_cc, 50}, {"CRDB"_cc, 50}}},
}};

/// What a skivor asks for a post other than the one that he is considered for, in percent of his price.
struct AskingChange {
    StaffPost offeredFirst;
    StaffPost offeredLast;
    std::array<StaffPost, 3> considered;  ///< None pads the list
    bool consideredIsRange;               ///< the first two are the bounds of a range
    int32_t percent;
};

constexpr StaffPost kNone = StaffPost::None;
constexpr StaffPost kSp = StaffPost::SpecialTeams;
constexpr StaffPost kDb = StaffPost::DefensiveBacks;
constexpr StaffPost kHc = StaffPost::Head;
constexpr StaffPost kOc = StaffPost::OffensiveCoordinator;
constexpr StaffPost kDc = StaffPost::DefensiveCoordinator;
constexpr StaffPost kGm = StaffPost::GeneralManager;
constexpr StaffPost kSd = StaffPost::ScoutingDirector;

constexpr std::array<AskingChange, 10> kAskingChanges{{
    {kHc, kHc, {kOc, kDc, kNone}, false, -10},
    {kHc, kHc, {kSp, kDb, kNone}, true, -20},
    {kOc, kOc, {kHc, kGm, kSd}, false, 15},
    {kOc, kOc, {kDc, kNone, kNone}, false, 5},
    {kOc, kOc, {kSp, kDb, kNone}, true, -10},
    {kDc, kDc, {kHc, kGm, kSd}, false, 15},
    {kDc, kDc, {kOc, kNone, kNone}, false, 5},
    {kDc, kDc, {kSp, kDb, kNone}, true, -10},
    {kSp, kDb, {kHc, kGm, kSd}, false, 25},
    {kSp, kDb, {kOc, kDc, kNone}, false, 15},
}};

constexpr bool Matches(const AskingChange& change, StaffPost offered, StaffPost considered)
{
    if (offered < change.offeredFirst || offered > change.offeredLast)
        return false;
    if (change.consideredIsRange)
        return considered >= change.considered[0] && considered <= change.considered[1];
    return std::ranges::find(change.considered, considered) != change.considered.end() && considered != kNone;
}

/// A retired player who may become a skivor, and how well he would suit each position post.
struct Candidate {
    PlayerId player = kNoPlayer;
    std::array<int32_t, kPositionPostCount> scores{};
};

int32_t Rating(const std::vector<SkivorField>& fields, FourCc code)
{
    const auto found = std::ranges::find(fields, code, &SkivorField::code);
    return found == fields.end() ? 0 : found->value;
}

int32_t PostIndex(StaffPost post)
{
    return static_cast<int32_t>(post) - kFirstPositionPost;
}

DbResult CandidatesRead(std::vector<Candidate>& candidates)
{
    candidates.clear();
    PlayerId player = kNoPlayer;
    int32_t position = 0;
    std::vector<std::pair<PlayerId, int32_t>> retired;
    DbScan rows("select PGID into ?, PPOS into ? from PLAY where TGID = ? and PAWR >= ? and PPOS != ? and PPOS != ? "
                "order by PAWR desc"_q,
                &player, &position, kRetiredTeam, kLeastAwareness, kKickerPosition, kPunterPosition);
    while (rows.Next())
        retired.emplace_back(player, position);
    DB_TRY(AllowNoRow(rows.Result()));
    rows.Close();
    for (const auto& [id, playerPosition] : retired) {
        std::vector<SkivorField> ratings;
        DB_TRY(NewSkivorAttributes({static_cast<Position>(playerPosition)}, ratings));
        Candidate candidate{id, {}};
        for (size_t p = 0; p < kPositionPostCount; ++p)
            for (const ScoreTerm& term : kPostScores[p])
                if (term.percent != 0)
                    candidate.scores[p] += Rating(ratings, term.rating) * term.percent / kPercent;
        candidates.push_back(candidate);
    }
    return DbResult::Ok;
}

/// The skivors of each post on league teams and in the pool.
DbResult StaffCounts(std::array<int32_t, kStaffPostCount>& counts, int32_t& total)
{
    counts = {};
    total = 0;
    int32_t post = 0;
    DbScan rows("select COPS into ? from SKVR where TGID <= ?"_q, &post, kFreeAgentTeam);
    while (rows.Next()) {
        ++total;
        if (IsStaffPost(static_cast<StaffPost>(post)))
            ++counts[static_cast<size_t>(post)];
    }
    return AllowNoRow(rows.Result());
}

/// The position post with the fewest skivors, the lower of equals.
StaffPost ScarcestPost(const std::array<int32_t, kStaffPostCount>& counts)
{
    StaffPost scarcest = kSp;
    for (int32_t p = kFirstPositionPost; p <= static_cast<int32_t>(kDb); ++p)
        if (counts[static_cast<size_t>(p)] < counts[static_cast<size_t>(scarcest)])
            scarcest = static_cast<StaffPost>(p);
    return scarcest;
}

/// The exchange sort of the list by the score for the post, highest first.
void OrderFor(std::vector<Candidate>& candidates, size_t post)
{
    for (size_t i = 0; i < candidates.size(); ++i)
        for (size_t j = i + 1; j < candidates.size(); ++j)
            if (candidates[j].scores[post] > candidates[i].scores[post])
                std::swap(candidates[i], candidates[j]);
}

DbResult FillScarcestPosts(std::vector<Candidate>& candidates)
{
    const int32_t limit = LeagueTeamCount() + kSpareSkivors;
    const int32_t target = static_cast<int32_t>(kStaffPostCount) * limit;
    std::array<int32_t, kStaffPostCount> counts{};
    int32_t total = 0;
    DB_TRY(StaffCounts(counts, total));
    while (total < target && !candidates.empty()) {
        const StaffPost post = ScarcestPost(counts);
        if (counts[static_cast<size_t>(post)] >= limit)
            break;
        const auto index = static_cast<size_t>(PostIndex(post));
        OrderFor(candidates, index);
        Candidate& best = candidates.front();
        if (best.player == kNoPlayer)
            break;
        const DbResult made = SkivorFromFormerPlayer(best.player, post);
        // Every skivor id is taken: the pool takes nobody more this season, and the season goes on.
        if (made == DbResult::TableFull)
            break;
        DB_TRY(made);
        best.player = kNoPlayer;
        best.scores.fill(kUsedScore);
        ++counts[static_cast<size_t>(post)];
        ++total;
    }
    return DbResult::Ok;
}

}  // namespace

DbResult FormerPlayersToStaffPool()
{
    std::array<int32_t, kStaffPostCount> counts{};
    int32_t total = 0;
    DB_TRY(StaffCounts(counts, total));
    const OnDemandTable templates("OPCA"_cc);
    DB_TRY(templates.Result());
    const OnDemandTable givenNames("SPNM"_cc);
    DB_TRY(givenNames.Result());
    const OnDemandTable familyNames("DRYR"_cc);
    DB_TRY(familyNames.Result());
    const int32_t target = static_cast<int32_t>(kStaffPostCount) * (LeagueTeamCount() + kSpareSkivors);
    if (total >= target)
        return DbResult::Ok;
    std::vector<Candidate> candidates;
    DB_TRY(CandidatesRead(candidates));
    return FillScarcestPosts(candidates);
}

DbResult SkivorFromFormerPlayer(PlayerId player, StaffPost post)
{
    FormerPlayer former;
    int32_t height = 0;
    int32_t age = 0;
    int32_t experience = 0;
    DB_TRY(DbExec("select PHGT into ?, PWGT into ?, PAGE into ?, PSKI into ?, PHCL into ?, PPOS into ?, PSXP into ? "
                  "from PLAY where PGID = ?"_q,
                  &height, &former.weight, &age, &former.skin, &former.hairColour, &former.position, &experience,
                  player));
    std::vector<SkivorField> fields;
    DB_TRY(NewSkivorAttributes(former, fields));
    DB_TRY(NewSkivorAppearance(former, fields));
    const OffenseAndDefense philosophies = NewSkivorPlaybookPairs();
    const OffenseAndDefense playbooks = NewSkivorPlaybookRanges(philosophies);
    std::vector<int32_t> ids;
    DB_TRY(FreeSkivorIds("SKVR"_cc, 1, ids));
    // Every skivor id is taken: the table can't take one more.
    if (ids.empty())
        return DbResult::TableFull;
    const SkivorId skivor = ids.front();
    SkivorNames names;
    DB_TRY(NewSkivorNames(player, names));
    DbValueList row{{"CCID"_cc, skivor},
                    {"COPS"_cc, static_cast<int32_t>(post)},
                    {"CLNA"_cc, names.shortName},
                    {"CRFN"_cc, names.first},
                    {"CRLN"_cc, names.last},
                    {"TGID"_cc, kFreeAgentTeam},
                    {"CLCT"_cc, kFreeAgentTeam},
                    {"COTY"_cc, kFormerPlayerKind},
                    {"CHGT"_cc, height},
                    {"CAGE"_cc, age},
                    {"CSXP"_cc, experience},
                    {"CDTY"_cc, 95},
                    {"COTA"_cc, 50},
                    {"COTR"_cc, 50},
                    {"CDTA"_cc, 50},
                    {"CDTR"_cc, 50},
                    {"CRBT"_cc, 90},
                    {"CPID"_cc, playbooks.offense},
                    {"CDID"_cc, playbooks.defense},
                    {"CWPL"_cc, 1},
                    {"CHSD"_cc, 31},
                    {"AUQQ"_cc, philosophies.offense},
                    {"AUQB"_cc, philosophies.defense}};
    for (const SkivorField& field : fields)
        row.Add(field.code, field.value);
    DB_TRY(DbInsertRow("SKVR"_cc, row));
    // Made for a post that already has more skivors than the league has teams, he goes straight to the archive.
    bool retired = false;
    return SkivorSurplusRetire(skivor, retired);
}

DbResult SkivorAskingSalary(SkivorId skivor, StaffPost post, core::Real24 value, int32_t& salary)
{
    SalaryRange range;
    DB_TRY(SkivorSalaryRange(post, range));
    StaffPost considered = StaffPost::None;
    DB_TRY(SkivorEvaluationPosition(skivor, considered));
    int64_t asked = (core::Real24(range.typical) * value).Truncate<int64_t>();
    const auto change =
        std::ranges::find_if(kAskingChanges, [&](const AskingChange& row) { return Matches(row, post, considered); });
    if (change != kAskingChanges.end())
        asked += asked * change->percent / kPercent;
    salary = static_cast<int32_t>(std::clamp<int64_t>(asked, range.lowest, range.highest));
    return DbResult::Ok;
}

}  // namespace franchise
