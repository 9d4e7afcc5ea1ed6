/*
 * Rates players on common scales so that different positions and contracts can be compared. The
 * importance pass reads the matching rows into memory, averages overalls per roster position and
 * over the whole set, and writes the results back in a second pass. The contract value scores
 * salary, bonus and cap share around a neutral 50 and folds them into the overall; its table-wide
 * form runs only under an enforced cap. Both table passes find roster positions through the loaded
 * position tables, so those must be loaded first.
 */
#include "franchise/personnel/players/player_value.h"

#include <algorithm>
#include <unordered_map>

namespace franchise {
namespace {

constexpr int32_t kPercent = 100;
// Turns a neutral importance of 100 into a factor of 125, so standings are stretched by a quarter
// before the clamp.
constexpr int32_t kImportanceStretch = 125;
// With one player at a position, this share of his own overall stands in for the position's
// average.
constexpr int32_t kLonePlayerShare = 25;
constexpr int32_t kImportanceMiddle = 50;
constexpr int32_t kHighestImportance = 99;
constexpr int32_t kScoreMiddle = 50;
constexpr int32_t kBonusBoundPercent = 40;
constexpr float kCapShareTop = 0.07f;
constexpr float kCapShareMark = 0.01f;
constexpr float kCapShareSlope = 5000.0f;
// One over the 0.06 between the mark and the top share, so the score falls from 50 to 0 across
// that span.
constexpr float kCapShareFall = 16.666668f;
constexpr int32_t kValueShareNumerator = 30;
constexpr int32_t kValueShareDenominator = 400;
constexpr int32_t kHighestValue = 127;
constexpr int32_t kStarOverallImproving = 75;
constexpr int32_t kStarOverallLater = 85;

struct Row {
    PlayerId player;
    int32_t overall;
    // Can be kRosterPositionCount or more when the position has no roster counterpart, so test it
    // before indexing.
    size_t roster;
};

/// The score of an amount against the usual, between its bounds: 50 at the usual, 100 at the cheap end, 0 at the
/// dear one. A bound that is the usual itself leaves 50.
int32_t Score(int32_t usual, int32_t amount, int32_t cheap, int32_t dear)
{
    // The second test keeps the divisor from being zero. With usual 400, cheap 200 and amount 300
    // the score is 50 + 50 * 100 / 200 = 75.
    if (amount < usual && usual != cheap)
        return kScoreMiddle + kScoreMiddle * (usual - amount) / (usual - cheap);
    if (amount > usual && dear != usual)
        return kScoreMiddle - kScoreMiddle * (amount - usual) / (dear - usual);
    return kScoreMiddle;
}

}  // namespace

DbResult PlayerImportanceCompute(FourCc table, const DbCond& where)
{
    PerRosterPosition<int32_t> factor{};
    for (const RosterPosition position : kRosterPositions)
        factor[IndexOf(position)] = PosImportance(position) * kImportanceStretch / kPercent;

    std::vector<Row> rows;
    DbScan scan(table, where);
    while (scan.Next()) {
        const auto roster = IndexOf(RosterPositionOf(PosRef(PosScheme::Player, scan.Int("PPOS"_cc))));
        rows.push_back({scan.Int("PGID"_cc), scan.Int("POVR"_cc), roster});
    }
    // The scan's result is checked before an empty list is taken to mean that nothing matched. The
    // empty return in turn protects the division by rows.size().
    DB_TRY(scan.Result());
    if (rows.empty())
        return DbResult::Ok;

    PerRosterPosition<int32_t> sums{};
    PerRosterPosition<int32_t> counts{};
    int64_t total = 0;
    for (const Row& row : rows) {
        total += row.overall;
        // Rows without a roster position still count towards the average of everyone, but get no
        // importance.
        if (row.roster < kRosterPositionCount) {
            sums[row.roster] += row.overall;
            ++counts[row.roster];
        }
    }
    const auto everyone = static_cast<int32_t>(total / static_cast<int64_t>(rows.size()));
    // Each player's importance, the later of two rows of one player answering for both as a write of each would.
    std::unordered_map<PlayerId, int32_t> importances;
    for (const Row& row : rows) {
        if (row.roster >= kRosterPositionCount)
            continue;
        const int32_t count = counts[row.roster];
        // Take players of 80 and 60 at one position and an average of 70 over everyone. The better
        // one stands at 2 * 80 - 70 - 70 + 50 = 70, and a factor of 125 makes that 87. Alone at
        // his position he would stand at 20 + 80 - 70 + 50 = 80, which becomes 100 and is clamped
        // to 99.
        const int32_t average = count == 1 ? sums[row.roster] * kLonePlayerShare / kPercent : sums[row.roster] / count;
        const int32_t standing = count == 1 ? average + row.overall - everyone + kImportanceMiddle
                                            : 2 * row.overall - average - everyone + kImportanceMiddle;
        importances[row.player] = std::clamp(standing * factor[row.roster] / kPercent, 0, kHighestImportance);
    }
    // One pass over the rows that were read, in the same order, in place of a keyed update for each player.
    return AllowNoRow(DbUpdateByCallback(table, where, DbValueList{"PGID"_cc, "PIMP"_cc}, [&](DbValueList& row) {
        const auto found = importances.find(row[0].Int());
        if (found == importances.end())
            return false;
        row[1] = found->second;
        return true;
    }));
}

int32_t PlayerValueOverall(int32_t overall, const ContractTerms& contract, int32_t age, const PayTiers& tiers,
                           int32_t cap)
{
    using core::Real24;
    // A contract of zero years counts as one, since the cap share divides by this number.
    const int32_t years = std::max(contract.years, 1);
    int32_t typical = TierInterpolate(tiers.typical, overall) * years;
    int32_t lowest = TierInterpolate(tiers.lowest, overall) * years;
    int32_t highest = TierInterpolate(tiers.highest, overall) * years;
    const int32_t yearlyBonus = TierInterpolate(tiers.typicalBonus, overall);
    // The bound is 40 percent of the usual yearly bonus, rounded for one year and then multiplied:
    // 100 a year over 3 years gives 120, against a usual bonus of 300.
    int32_t bonusBound = years * ((yearlyBonus * kBonusBoundPercent + kPercent / 2) / kPercent);
    int32_t bonus = yearlyBonus * years;

    // Widening the range to take in the actual contract keeps the scores within 0..100 and ensures
    // lowest <= highest, which std::clamp requires.
    lowest = std::min(lowest, contract.total);
    highest = std::max(highest, contract.total);
    typical = std::clamp(typical, lowest, highest);
    bonusBound = std::max(bonusBound, contract.bonus);
    bonus = std::min(bonus, bonusBound);

    const int32_t salaryScore = Score(typical, contract.total, lowest, highest);
    // Below the usual bonus, the cheap end is no bonus at all, so 60 against 120 scores 75.
    // Testing for zero avoids dividing by it.
    const int32_t bonusScore = contract.bonus < bonus && bonus != 0
                                   ? kScoreMiddle + kScoreMiddle * (bonus - contract.bonus) / bonus
                                   : Score(bonus, contract.bonus, bonus, bonusBound);

    // Stays neutral without a cap. Above the mark, a yearly share of 0.04 loses 0.03 * 16.67 * 50
    // and scores about 25.
    int32_t capScore = kScoreMiddle;
    if (cap > 0) {
        const Real24 share = Real24(contract.total) / years / cap;
        if (share > kCapShareTop)
            capScore = 0;
        else if (share < kCapShareMark)
            capScore = (kScoreMiddle + kCapShareSlope * share).Truncate();
        else if (share > kCapShareMark)
            capScore = (kScoreMiddle - (share - kCapShareMark) * kCapShareFall * kScoreMiddle).Truncate();
    }
    // An overall of 80 with three neutral scores at age 26 gives 80 + 230 * 30 / 400 - 13 = 84.
    const int32_t value =
        overall + (bonusScore + capScore + salaryScore + overall) * kValueShareNumerator / kValueShareDenominator -
        age / 2;
    return std::clamp(value, 0, kHighestValue);
}

DbResult PlayerValueOverallAll(FourCc table)
{
    bool enforced = false;
    DB_TRY(SalaryCapEnforced(enforced));
    if (!enforced)
        return DbResult::Ok;
    int32_t cap = 0;
    DB_TRY(SalaryCapUnits(cap));
    PerRosterPosition<PayTiers> tiers;
    DB_TRY(AllPositionSalaryTiers(tiers));
    DbValueList fields{"PPOS"_cc, "POVR"_cc, "PTSA"_cc, "PSBO"_cc, "PCON"_cc, "PAGE"_cc};
    // POVR is both input and output, so a second run over the same table would adjust the overalls
    // twice.
    return AllowNoRow(DbUpdateByCallback(table, {}, fields, [&](DbValueList& row) {
        const size_t roster = IndexOf(RosterPositionOf(PosRef(PosScheme::Player, row.Int("PPOS"_cc))));
        if (roster >= kRosterPositionCount)
            return false;
        const ContractTerms contract{row.Int("PTSA"_cc), row.Int("PSBO"_cc), row.Int("PCON"_cc)};
        row.Set("POVR"_cc, PlayerValueOverall(row.Int("POVR"_cc), contract, row.Int("PAGE"_cc), tiers[roster], cap));
        return true;
    }));
}

DbResult PlayerStandingCode(PlayerId player, PlayerStanding& standing)
{
    // Set before the first query, so a failed lookup leaves Ordinary. After that the first match
    // wins: a star who is also a captain is reported as Star.
    standing = PlayerStanding::Ordinary;
    TeamId team = kNoTeam;
    int32_t stage = 0;
    int32_t overall = 0;
    int32_t star = 0;
    DB_TRY(DbExec("select TGID into ?, PCPH into ?, POVR into ?, PICN into ? from PLAY where PGID = ?"_q, &team, &stage,
                  &overall, &star, player));
    if (star == 1) {
        standing = PlayerStanding::Star;
        return DbResult::Ok;
    }
    if (DbTableExists("AYPL"_cc)) {
        int32_t season = 0;
        DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
        if (DbExists("select * from AYPL where PGID = ? and SEYR = ?"_q, player, season)) {
            standing = PlayerStanding::AwardWinner;
            return DbResult::Ok;
        }
    }
    // These stay kNoPlayer when the team has no TCPT row, which AllowNoRow lets pass, and the
    // checks go on to the overall.
    std::array<PlayerId, 3> captains{kNoPlayer, kNoPlayer, kNoPlayer};
    DB_TRY(AllowNoRow(DbExec("select CPT1 into ?, CPT2 into ?, CPT3 into ? from TCPT where TGID = ?"_q, &captains[0],
                             &captains[1], &captains[2], team)));
    if (std::ranges::find(captains, player) != captains.end()) {
        standing = PlayerStanding::Captain;
        return DbResult::Ok;
    }
    // An overall of 80 is Valued at stage 0 but Ordinary at a later stage.
    const int32_t mark = stage == 0 ? kStarOverallImproving : kStarOverallLater;
    standing = overall >= mark ? PlayerStanding::Valued : PlayerStanding::Ordinary;
    return DbResult::Ok;
}

DbResult PlayerStarFlagsClear()
{
    // The comparison is strict, so a star at exactly 75 keeps the mark.
    return AllowNoRow(DbExec("update PLAY set PICN = 0 where POVR < ? and PICN = 1"_q, kStarOverallImproving));
}

}  // namespace franchise
