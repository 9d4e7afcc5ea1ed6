#include "franchise/personnel/development/skivor_development.h"

#include "franchise/data/on_demand.h"
#include "franchise/data/rows/progression_rows.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/personnel/development/dev_model.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/league/team_stat_ranks.h"

#include "core/real24.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace franchise {
namespace {

constexpr int32_t kHighestSkill = 99;
/// The channels that each of a game's four rule tables answers.
constexpr int32_t kFirstSecondChannel = 14;
constexpr int32_t kFirstThirdChannel = 30;
constexpr int32_t kFirstFourthChannel = 46;

/// The opponent's strength picks the tables, as it does for the players: 0 for a unit rated 90 or better.
constexpr std::array<int32_t, 5> kTierFloors{90, 85, 80, 75, 70};

/// The year-end rules: by age, and by the team's rank in each of its statistics.
constexpr int32_t kYearCategory = 8;
constexpr int32_t kYearSubCategory = 6;
constexpr int32_t kFirstAgeRule = 164;
constexpr std::array<int32_t, 4> kAgeBandStarts{30, 40, 50, 60};

/// A ranking's place in a team's block, and the first of its eight rules.
struct RankingRule {
    size_t index;
    int32_t base;
};
constexpr std::array<RankingRule, 8> kRankingRules{{
    {3, 52},    // rushing yards
    {2, 60},    // passing yards
    {37, 68},   // giveaways
    {15, 76},   // rushing yards allowed
    {14, 84},   // passing yards allowed
    {40, 92},   // takeaways
    {4, 132},   // points a game
    {16, 148},  // points allowed a game
}};
/// The rule of a rank is the base plus the band that the rank falls in; an unranked team counts as the second band.
constexpr std::array<int32_t, 7> kRankBandEnds{1, 5, 10, 15, 20, 25, 31};
constexpr int32_t kUnrankedBand = 1;

/// What the user's skivor's evaluation adds to his work ethic: from so many points up, this much.
struct EvaluationStep {
    int32_t fromPoints;
    int32_t ethic;
};
constexpr std::array<EvaluationStep, 5> kEvaluationSteps{{{250, 5}, {200, 2}, {150, 0}, {100, -2}, {0, -5}}};

/// The posts whose skivors grow; the general manager and the scouting director do not.
constexpr bool Develops(StaffPost post)
{
    return post >= StaffPost::Head && post <= StaffPost::DefensiveBacks;
}

/// The tier of a skill, 0 for 90 and better; the same steps as a player's attribute.
int32_t SkillTier(int32_t rating)
{
    return DevTier(rating);
}

int32_t OpponentTier(int32_t rating)
{
    return static_cast<int32_t>(std::ranges::find_if(kTierFloors, [&](int32_t floor) { return rating >= floor; }) -
                                kTierFloors.begin());
}

struct StaffMember {
    SkivorId skivor = kNoSkivor;
    StaffPost post = StaffPost::None;
};

DbResult StaffOf(TeamId team, std::vector<StaffMember>& staff)
{
    staff.clear();
    StaffMember member;
    DbScan rows("select CCID into ?, COPS into ? from SKVR where TGID = ?"_q, &member.skivor, &member.post, team);
    while (rows.Next())
        staff.push_back(member);
    return AllowNoRow(rows.Result());
}

/// Adds the rule's contribution for the value: the contribution runs on straight past the rule's range.
void GameRuleApply(DevSkivorAccum& sums, const SkivorProgression& rule, int32_t value)
{
    if (rule.range.low == rule.range.high)
        return;
    const core::Real24 slope =
        core::Real24(rule.range.highPoints - rule.range.lowPoints) / core::Real24(rule.range.high - rule.range.low);
    const core::Real24 contribution = core::Real24(rule.range.lowPoints) + slope * (value - rule.range.low);
    for (size_t i = 0; i < sums.size(); ++i) {
        const core::Real24 sum = core::Real24(rule.points[i]) * contribution + sums[i];
        sums[i] = std::clamp(sum.Truncate<int32_t>(), kDevAccumLowest, kDevAccumHighest);
    }
}

/// A year-end rule adds its whole high contribution by each weight.
void YearRuleApply(DevSkivorAccum& sums, const std::optional<SkivorProgression>& rule)
{
    if (!rule)
        return;
    for (size_t i = 0; i < sums.size(); ++i)
        sums[i] = std::clamp(sums[i] + rule->points[i] * rule->range.highPoints, kDevAccumLowest, kDevAccumHighest);
}

int32_t RankBand(int32_t rank)
{
    if (rank == TeamStatRank::kUnranked)
        return kUnrankedBand;
    const auto band = std::ranges::find_if(kRankBandEnds, [&](int32_t end) { return rank <= end; });
    return static_cast<int32_t>(band - kRankBandEnds.begin());
}

int32_t AgeRule(int32_t age)
{
    const auto band = std::ranges::find_if(kAgeBandStarts, [&](int32_t start) { return age < start; });
    return kFirstAgeRule + static_cast<int32_t>(band - kAgeBandStarts.begin());
}

/// The team's ranks in the year's statistics, unranked throughout when the rankings hold no block for it.
std::array<int32_t, kRankingRules.size()> TeamRanks(TeamId team)
{
    std::array<int32_t, kRankingRules.size()> ranks{};
    ranks.fill(TeamStatRank::kUnranked);
    const std::optional<int32_t> index = LeagueTeamIndexOf(team);
    const std::span<const TeamStatRanks> ranking = TeamStatRanking();
    if (!index || *index < 0 || static_cast<size_t>(*index) >= ranking.size())
        return ranks;
    for (size_t r = 0; r < kRankingRules.size(); ++r)
        ranks[r] = ranking[static_cast<size_t>(*index)][kRankingRules[r].index].leagueRank;
    return ranks;
}

/// The user's skivor's evaluation of the year moves his work ethic, and starts afresh.
DbResult EvaluationApply(SkivorId skivor)
{
    int32_t points = 0;
    int32_t ethic = 0;
    DB_TRY(DbExec("select EVPL into ?, CETH into ? from SKVR where CCID = ?"_q, &points, &ethic, skivor));
    const auto step =
        std::ranges::find_if(kEvaluationSteps, [&](const EvaluationStep& s) { return points >= s.fromPoints; });
    const int32_t change = step == kEvaluationSteps.end() ? kEvaluationSteps.back().ethic : step->ethic;
    return DbExec("update SKVR set CETH = ?, EVSM = 0, EVPL = 0 where CCID = ?"_q,
                  std::clamp(ethic + change, 0, kHighestSkill), skivor);
}

}  // namespace

DbResult DevSkivorPointsWrite(SkivorId skivor, const DevSkivorAccum& sums)
{
    std::array<int8_t, kSkivorSkillCount> changes{};
    for (size_t i = 0; i < sums.size(); ++i)
        changes[i] = static_cast<int8_t>(sums[i]);
    SkvrRow skivors;
    // A skivor whom the row layer can't find earns nothing.
    return AllowNoRow(skivors.AddProgression(skivor, changes));
}

void DevSkivorAccumClear(DevSkivorAccum& accum)
{
    accum.fill(0);
}

namespace {

/// The rules that a set of game tables gave, by table, post and channel. Every game opens such a set for each side,
/// and a set whose tables and ranges are all as their data file holds them gives the same rules every time.
using SharedSkivorRules = std::unordered_map<uint32_t, std::optional<SkivorProgression>>;

/// The rules kept for every opening of the set as the file holds it; null for a set that is not so.
SharedSkivorRules* SharedRulesOf(const DevSkivorGameTables& tables)
{
    const std::string& file = DbDataFileName(DataFile::Progression);
    if (file.empty() || !std::ranges::all_of(tables, [](const PcRow& table) { return table.FromFile(); }))
        return nullptr;
    std::vector<FourCc> key;
    for (const PcRow& table : tables)
        key.insert(key.end(), {table.Table().database, table.Table().table});
    static std::map<std::pair<std::vector<FourCc>, std::string>, SharedSkivorRules> shared;
    return &shared[{std::move(key), file}];
}

/// The channel's rule for the post, from the kept rules where the set has them.
void ApplyChannel(DevSkivorAccum& accum, const DevSkivorGameTables& tables, int32_t channel,
                  const DevTeamGameRecord& game, MatchSide side, StaffPost post, SharedSkivorRules* shared)
{
    const std::optional<int32_t> value = DevTeamChannel(channel, game, side);
    if (!value)
        return;
    size_t slot = 0;
    if (channel >= kFirstFourthChannel)
        slot = 3;
    else if (channel >= kFirstThirdChannel)
        slot = 2;
    else if (channel >= kFirstSecondChannel)
        slot = 1;
    constexpr uint32_t kPostShift = 8;
    constexpr uint32_t kSlotShift = 24;
    const auto key = static_cast<uint32_t>(slot) << kSlotShift | static_cast<uint32_t>(post) << kPostShift |
                     static_cast<uint32_t>(channel);
    std::optional<SkivorProgression> read;
    const std::optional<SkivorProgression>* rule = &read;
    if (shared == nullptr) {
        read = tables[slot].Read(post, channel);
    } else {
        auto kept = shared->find(key);
        if (kept == shared->end())
            kept = shared->emplace(key, tables[slot].Read(post, channel)).first;
        rule = &kept->second;
    }
    if (*rule)
        GameRuleApply(accum, **rule, *value);
}

}  // namespace

void DevSkivorChannelApply(DevSkivorAccum& accum, const DevSkivorGameTables& tables, int32_t channel,
                           const DevTeamGameRecord& game, MatchSide side, StaffPost post)
{
    ApplyChannel(accum, tables, channel, game, side, post, nullptr);
}

DbResult DevSkivorGamePoints(const DevTeamGameRecord& game, MatchSide side)
{
    const TeamId team = game.Own(side).team;
    if (!IsLeagueTeamId(team))
        return DbResult::Ok;
    const DevTeamGame& opponent = game.Opponent(side);
    const int32_t defence = OpponentTier(opponent.defenceRating);
    const int32_t offence = OpponentTier(opponent.offenceRating);
    DevSkivorGameTables tables;
    tables[0].OpenPc(false, defence, 0);
    tables[1].OpenPc(false, offence, 1);
    tables[2].OpenPc(true, defence, 0);
    tables[3].OpenPc(true, offence, 1);
    // Nothing writes the rule tables while the staff take their points.
    SharedSkivorRules* shared = SharedRulesOf(tables);
    std::vector<StaffMember> staff;
    DbResult result = StaffOf(team, staff);
    for (const StaffMember& member : staff) {
        if (result != DbResult::Ok)
            break;
        if (!Develops(member.post))
            continue;
        DevSkivorAccum sums;
        DevSkivorAccumClear(sums);
        for (int32_t channel = 0; channel < kDevTeamChannelCount; ++channel)
            ApplyChannel(sums, tables, channel, game, side, member.post, shared);
        result = DevSkivorPointsWrite(member.skivor, sums);
    }
    for (PcRow& table : tables)
        table.CloseAll();
    return result;
}

DbResult DevSkivorYearEndRules(TeamId team)
{
    std::vector<StaffMember> staff;
    DB_TRY(StaffOf(team, staff));
    if (staff.empty())
        return DbResult::Ok;
    PcRow rules;
    rules.OpenPc(false, kYearCategory, kYearSubCategory);
    const bool ranked = team != LeagueTypeOneTeam();
    const auto ranks = TeamRanks(team);
    DbResult result = DbResult::Ok;
    for (const StaffMember& member : staff) {
        DevSkivorAccum sums;
        DevSkivorAccumClear(sums);
        int32_t age = 0;
        int32_t userControlled = 0;
        result =
            DbExec("select CAGE into ?, CFUC into ? from SKVR where CCID = ?"_q, &age, &userControlled, member.skivor);
        if (result != DbResult::Ok)
            break;
        YearRuleApply(sums, rules.Read(member.post, AgeRule(age)));
        if (ranked)
            for (size_t r = 0; r < kRankingRules.size(); ++r)
                YearRuleApply(sums, rules.Read(member.post, kRankingRules[r].base + RankBand(ranks[r])));
        result = DevSkivorPointsWrite(member.skivor, sums);
        if (result == DbResult::Ok && userControlled == 1)
            result = EvaluationApply(member.skivor);
        if (result != DbResult::Ok)
            break;
    }
    rules.CloseAll();
    return result;
}

DbResult DevSkivorYearEnd(TeamId team)
{
    const PcllTable thresholds;
    DB_TRY(thresholds.Result());
    const PclrTable rates;
    DB_TRY(rates.Result());
    // The skivors' thresholds of the year's end are those of the second career phase.
    constexpr int32_t kYearEndPhase = 1;
    std::vector<StaffMember> staff;
    DB_TRY(StaffOf(team, staff));
    for (const StaffMember& member : staff) {
        if (!Develops(member.post))
            continue;
        DbValueList fields(kSkivorSkillFields);
        fields.Add(kSkivorPointFields);
        DbScan row("select * from SKVR where CCID = ?"_q, member.skivor);
        if (!row.Next()) {
            DB_TRY(AllowNoRow(row.Result()));
            continue;
        }
        DB_TRY(row.Read(fields));
        row.Close();
        for (size_t i = 0; i < kSkivorSkillCount; ++i) {
            const int32_t rating = fields[i].Int();
            const int32_t points = fields[kSkivorSkillCount + i].Int();
            const int32_t tier = SkillTier(rating);
            const int32_t level = thresholds.Level(member.post, tier, kYearEndPhase, i, points);
            fields[i] = std::clamp(rating + rates.At(member.post, level, tier, i), 0, kHighestSkill);
            fields[kSkivorSkillCount + i] = 0;
        }
        DB_TRY(DbUpdate("SKVR"_cc, DbCol("CCID"_cc) == member.skivor, fields));
    }
    return DbResult::Ok;
}

}  // namespace franchise
