#include "franchise/personnel/development/dev_model.h"

#include "franchise/data/on_demand.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

namespace franchise {

void DevAccumClear(DevAccum& accum)
{
    accum.fill(0);
}
namespace {

constexpr float kIntenseFactor = 1.5f;
constexpr float kPracticeShare = 0.04f;
constexpr int32_t kPracticeStepLimit = 4;

/// The lowest top of the scouted range of each tier, best first.
constexpr std::array<int32_t, 5> kTierFloors{90, 82, 76, 70, 60};

struct DevModelState {
    PracticeIntensity latestPractice = PracticeIntensity::Light;
};

DevModelState& State()
{
    static DevModelState state;
    return state;
}

}  // namespace

void DevPracticeIntensitySet(PracticeIntensity intensity)
{
    State().latestPractice = intensity;
}

PracticeIntensity DevPracticeIntensityLatest()
{
    return State().latestPractice;
}

void DevRuleTables::OpenPractice(int32_t category)
{
    Forget();
    samePair_ = true;
    // A table that fails to open finds no rules, and the pass adds nothing from it.
    (void)lower_.OpenPp(category);
}

void DevRuleTables::OpenYearEnd()
{
    constexpr int32_t kYearEndCategory = 6;
    Forget();
    samePair_ = true;
    // As for a practice: a table that fails to open adds nothing.
    (void)lower_.OpenPs(false, kYearEndCategory, kYearEndCategory);
}

void DevRuleTables::OpenAfterGame(bool upper, int32_t category, int32_t subCategory, bool secondUpper,
                                  int32_t secondCategory, int32_t secondSubCategory)
{
    Forget();
    samePair_ = false;
    // Either table may fail to open on its own; the channels that it would rule add nothing.
    (void)lower_.OpenPs(upper, category, subCategory);
    (void)upper_.OpenPs(secondUpper, secondCategory, secondSubCategory);
    // Every game opens a pair of these for each side. A table that is as the file holds it reads the rules that
    // every such opening of it reads, so those rules are looked up once for all of them; the pass that follows writes
    // its players, never the rule tables. The two tables rule channels of their own, and each keeps its own store.
    if (Store* lower = SharedStore(lower_)) {
        if (Store* upper = SharedStore(upper_)) {
            lowerStore_ = lower;
            upperStore_ = upper;
        }
    }
}

DevRuleTables::Store* DevRuleTables::SharedStore(const PpRow& table)
{
    const std::string& file = DbDataFileName(DataFile::Progression);
    if (file.empty() || !table.IsOpen() || !table.FromFile())
        return nullptr;
    using TableKey = std::tuple<FourCc, FourCc, std::string>;
    static std::map<TableKey, Store> shared;
    const DbTableId id = table.Table();
    return &shared[TableKey{id.database, id.table, file}];
}

void DevRuleTables::Store::Clear()
{
    for (auto& channels : found)
        channels.fill(nullptr);
    rules.clear();
}

void DevRuleTables::Forget()
{
    own_.Clear();
    lowerStore_ = &own_;
    upperStore_ = &own_;
}

const PlayerProgression* DevRuleTables::Rule(RosterPosition position, int32_t channel)
{
    const size_t at = static_cast<size_t>(position);
    const bool lower = samePair_ || channel <= kDevLastLowerChannel;
    const PpRow& table = lower ? lower_ : upper_;
    if (at >= own_.found.size() || channel < 0 || channel >= kDevPlayerChannelCount) {
        // Outside the index: read each time, into a place of this pass's own.
        own_.rules.push_back(table.Read(position, channel));
        return own_.rules.back() ? &*own_.rules.back() : nullptr;
    }
    Store& store = lower ? *lowerStore_ : *upperStore_;
    const std::optional<PlayerProgression>*& found = store.found[at][static_cast<size_t>(channel)];
    if (found == nullptr)
        found = &store.rules.emplace_back(table.Read(position, channel));
    return *found ? &**found : nullptr;
}

core::Real24 DevRuleContribution(const ProgressionRange& range, int32_t value)
{
    if (value <= range.low)
        return range.lowPoints;
    if (value >= range.high)
        return range.highPoints;
    const core::Real24 slope = core::Real24(range.highPoints - range.lowPoints) / (range.high - range.low);
    return range.highPoints + slope * (value - range.high);
}

void DevRuleApply(DevAccum& accum, const PlayerProgression& rule, int32_t value, PracticeIntensity intensity)
{
    if (rule.range.low == rule.range.high)
        return;
    core::Real24 contribution = DevRuleContribution(rule.range, value);
    if (intensity == PracticeIntensity::Intense)
        contribution = contribution * kIntenseFactor;
    for (size_t i = 0; i < accum.size(); ++i) {
        const int32_t sum = accum[i] + (rule.points[i] * contribution).Truncate();
        accum[i] = std::clamp(sum, kDevAccumLowest, kDevAccumHighest);
    }
}

void DevChannelApply(DevAccum& accum, DevRuleTables& rules, int32_t channel, const DevStats& player,
                     const DevTeamGameRecord* game, RosterPosition position, MatchSide side)
{
    const std::optional<int32_t> value = DevPlayerChannel(channel, player, game, side);
    if (!value)
        return;
    const PlayerProgression* rule = rules.Rule(position, channel);
    if (rule)
        DevRuleApply(accum, *rule, *value, State().latestPractice);
}

int32_t DevTier(int32_t valuePlusHighSpread)
{
    const auto below = std::ranges::find_if(kTierFloors, [&](int32_t floor) { return valuePlusHighSpread >= floor; });
    return static_cast<int32_t>(below - kTierFloors.begin());
}

int32_t DevPracticeStep(int32_t sum)
{
    const int32_t step = (core::Real24(sum) * kPracticeShare).Truncate();
    return std::clamp(step, -kPracticeStepLimit, kPracticeStepLimit);
}

}  // namespace franchise
