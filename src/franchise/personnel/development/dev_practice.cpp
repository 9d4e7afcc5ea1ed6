#include "franchise/personnel/development/dev_model.h"
#include "franchise/personnel/players/positions.h"

#include <algorithm>
#include <string>

namespace franchise {
namespace {

/// The practice rule table of each kind, by the category under which the rule tables list it.
constexpr std::array<std::optional<int32_t>, 8> kPracticeCategory{1, 2, 3, 4, 5, std::nullopt, 6, 0};

struct ChannelRun {
    int32_t first;
    int32_t last;
    FourCc presence;  ///< the statistic that marks a row of its table; None for channels that every player has
};

/// The channels a practice reads, each range only for a player with a row of its table.
constexpr std::array<ChannelRun, 7> kPracticeChannels{{{41, 49, FourCc::None},
                                                       {74, 78, FourCc::None},
                                                       {0, 24, "gaa1"_cc},
                                                       {58, 69, "gdpd"_cc},
                                                       {25, 26, "gopa"_cc},
                                                       {27, 40, "gkea"_cc},
                                                       {70, 73, "grka"_cc}}};

/// PPnn: the points of the attribute of development index nn - 1.
FourCc PointsField(size_t index)
{
    const size_t number = index + 1;
    const std::string code = (number < 10 ? "PP0" : "PP") + std::to_string(number);
    return core::ParseFourCc(code).value_or(FourCc::None);
}

/// A player who took part in the practice: its statistics, through his position's rules, move his points.
bool DevPracticePointsRow(DbValueList& row, const DevStatCache& cache, DevRuleTables& rules)
{
    const auto stats = cache.find(row.Int("PGID"_cc));
    if (stats == cache.end())
        return false;
    const RosterPosition position = RosterPositionOf(PosRef(PosScheme::Player, row.Int("PPOS"_cc)));
    DevAccum accum;
    DevAccumClear(accum);
    for (const ChannelRun& run : kPracticeChannels) {
        if (run.presence != FourCc::None && !stats->second.contains(run.presence))
            continue;
        for (int32_t channel = run.first; channel <= run.last; ++channel)
            DevChannelApply(accum, rules, channel, stats->second, nullptr, position, MatchSide::Home);
    }
    for (size_t i = 0; i < accum.size(); ++i) {
        const FourCc field = PointsField(i);
        const int32_t points = row.Int(field) + DevPracticeStep(accum[i]);
        row.Set(field, std::clamp(points, kDevPointsLowest, kDevPointsHighest));
    }
    return true;
}

}  // namespace

DbResult DevPracticePoints(TeamId team, PracticeKind kind, PracticeIntensity intensity)
{
    const auto number = static_cast<size_t>(kind);
    if (number >= kPracticeCategory.size() || !kPracticeCategory[number])
        return DbResult::Ok;
    DevPracticeIntensitySet(intensity);

    DevStatCache cache;
    DB_TRY(DevStatCacheLoad(cache));
    DevRuleTables rules;
    rules.OpenPractice(*kPracticeCategory[number]);

    DbValueList fields{"PGID"_cc, "PPOS"_cc};
    for (size_t i = 0; i < kDevelopingAttributeCount; ++i)
        fields.Add(PointsField(i));
    const auto edit = [&](DbValueList& row) { return DevPracticePointsRow(row, cache, rules); };
    return DbUpdateByCallback(DbTableList("PLAY"_cc), DbCol("TGID"_cc) == team, fields, edit);
}

}  // namespace franchise
