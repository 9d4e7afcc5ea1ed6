/*
 * Turns the position settings into roster positions with slots, typical attributes and a rating
 * scale, and writes the reference tables that describe them. The constructor checks the settings
 * and fills the list that the other methods read, so the table writers can count on at least one
 * slot in each position. WeightingOf serves both sides: without prized attributes it gives the
 * scale on which players are made, and with each philosophy's it gives the rows of PECI. Slot
 * numbers from kPlayerPositionCount up belong to the roles, in the order listed.
 */
#include "content/league/positions.h"

#include "core/real24.h"

#include <algorithm>
#include <numeric>

namespace content::league {
namespace {

constexpr int kLowestOverall = 12;
constexpr int kPrizedFactor = 2;

// The index holds for kAttributes and equally for the typical values and weights, which share its
// order. `where` only says which setting to blame. Fail must not return, or the index would lie
// one past the end.
size_t IndexOf(std::string_view name, const Setting& where)
{
    const auto attribute = std::ranges::find(kAttributes, name, &Attribute::name);
    if (attribute == kAttributes.end())
        where.Fail("names an unknown attribute, '" + std::string(name) + "'");
    return attribute - kAttributes.begin();
}

Attributes TypicalAttributes(const Setting& figures, const Setting& ratings)
{
    Attributes typical{};
    for (size_t i = 0; i < kAttributes.size(); ++i)
        typical[i] = figures["attributes"]["usual"][kAttributes[i].name].Int();
    // A rating's low figure is the typical value and its high figure the weight; attributes not
    // listed keep the usual value.
    for (const Setting& rating : ratings.Items())
        typical[IndexOf(rating.Key(), rating)] = rating.Low();
    return typical;
}

/// The scale is laid so that the typical starter rates the same under every philosophy.
Weighting WeightingOf(const Setting& figures, const Setting& ratings, const std::vector<Setting>& prized)
{
    Weighting weighting;
    for (const Setting& rating : ratings.Items()) {
        const size_t index = IndexOf(rating.Key(), rating);
        // AddWeights writes no column for such an attribute, so a weight here would count in
        // Overall and yet be missing from PECI.
        if (kAttributes[index].weight == FourCc::None && rating.High() != 0)
            rating.Fail("can have no weight");
        weighting.weights[index] = rating.High();
    }
    // An attribute of weight 0 stays at 0 even when prized, and one named twice counts fourfold.
    for (const Setting& name : prized)
        weighting.weights[IndexOf(name.Text(), name)] *= kPrizedFactor;

    const Attributes typical = TypicalAttributes(figures, ratings);
    const int weightSum = std::reduce(weighting.weights.begin(), weighting.weights.end());
    if (weightSum <= 0)
        ratings.Fail("weighs nothing");
    // The 0.0 keeps the sum in floating point; with a plain 0 the division would drop the fraction
    // of the average.
    const double average =
        std::inner_product(typical.begin(), typical.end(), weighting.weights.begin(), 0.0) / weightSum;
    const double width = figures["attributes"]["scale_width"].Real();
    // Places zeroAt so that the typical average comes out at typical_overall whatever the weights.
    // With an average of 70, a width of 49.5, a typical overall of 80 and a top rating of 99,
    // zeroAt is 70 - 40 = 30 and topAt 79.5.
    const double zeroAt = average - figures["attributes"]["typical_overall"].Real() * width / kTopRating;
    weighting.zeroAt = static_cast<float>(zeroAt);
    weighting.topAt = static_cast<float>(zeroAt + width);
    return weighting;
}

/// What a row of PLPS, DRPS or POSG says of a run of roster positions, or of one of the `shares` that it divides into.
Row SchemeRow(std::span<const Position> run, int slot, int shares)
{
    const auto total = [run](std::string_view key) {
        int sum = 0;
        for (const Position& position : run)
            sum += position.Figure(key);
        return sum;
    };
    // Group and unit are taken from the first position alone, so a run must not be empty and
    // should share both.
    const Position& first = run.front();
    return {
        {"PPOS"_cc, slot},
        {"PDRP"_cc, first.number},
        {"PPGR"_cc, first.Figure("group")},
        {"PORI"_cc, first.Figure("unit")},
        {"PPIM"_cc, total("importance") / std::ssize(run)},
        {"PPIR"_cc, total("need") / shares},
        {"PPIA"_cc, total("healthy") / shares},
        {"PPSG"_cc, total("starters") / shares},
        {"PPPS"_cc, total("healthy") / shares},
    };
}

}  // namespace

// Measures how far the weighted sum lies above zeroAt, in steps worth one point of overall. With
// weights adding up to 10 and a scale from 30 to 79.5, a step is 5, so a sum of 702 gives 402 / 5
// = 80.4 and rates 80, while 703 gives 80.6 and rates 81.
int Weighting::Overall(const Attributes& attributes) const
{
    constexpr float kPerTopRating = 0.01010101f;
    const core::Real24 sum = std::inner_product(weights.begin(), weights.end(), attributes.begin(), 0);
    const core::Real24 weightSum = std::reduce(weights.begin(), weights.end());
    const core::Real24 step = (core::Real24(topAt) - zeroAt) * weightSum * kPerTopRating;
    return std::clamp(((sum - weightSum * zeroAt) / step + 0.5f).Truncate(), kLowestOverall, kTopRating);
}

Positions::Positions(const Setting& figures) : figures_(figures)
{
    for (const Setting& setting : figures["position"].Items(kRosterPositionCount)) {
        Position position{.setting = &setting, .number = static_cast<int>(positions_.size())};
        for (const Setting& slot : setting["slots"].Items()) {
            // Higher numbers are given to the roles, whose rows would otherwise collide with this
            // position's.
            if (slot.Int() < 0 || slot.Int() >= kPlayerPositionCount)
                slot.Fail("holds something other than a player position");
            position.slots.push_back(slot.Int());
        }
        // AddSchemes takes the front slot and divides by the number of slots.
        if (position.slots.empty())
            setting["slots"].Fail("is empty");
        position.typical = TypicalAttributes(figures, setting["ratings"]);
        position.weighting = WeightingOf(figures, setting["ratings"], {});
        positions_.push_back(position);
    }
    for (const Setting& name : figures["attributes"]["physical"].Items())
        physical_[IndexOf(name.Text(), name)] = 1;
}

const Position& Positions::Named(const Setting& name) const
{
    for (const Position& position : positions_) {
        if ((*position.setting)["name"].Text() == name.Text())
            return position;
    }
    // Nothing is returned after this, so Fail has to leave by throwing or ending the program.
    name.Fail("names an unknown position, '" + name.Text() + "'");
}

void Positions::AddReferenceTables(Tables& tables) const
{
    AddSchemes(tables);
    for (const Position& position : positions_) {
        for (const int slot : position.slots)
            AddWeights(slot, (*position.setting)["ratings"], tables);
        const Row span = {{"PDRP"_cc, position.number},
                          {"PCIY"_cc, position.ImprovingSeasons()},
                          {"PCPY"_cc, position.PeakSeasons()}};
        tables["PLCP"_cc].push_back(span);
        tables["PRCP"_cc].push_back(span);
    }
    // AddSlotBasis counts the roles in the same way; the two must stay in step for a role's
    // weights and fillers to meet under one slot.
    int slot = kPlayerPositionCount;
    for (const Setting& role : figures_["role"].Items(kRoleCount)) {
        // A role without ratings of its own borrows those of the first position that fills it, so
        // that list may not be empty then.
        const Setting& rated = role.Find("ratings") ? role : *Named(role["filled_from"].Items().at(0)).setting;
        AddWeights(slot++, rated["ratings"], tables);
    }
    AddSlotBasis(tables);
}

void Positions::AddSlotBasis(Tables& tables) const
{
    // A slot takes its own position first, then the other side of the same roster position; a role takes the
    // positions that fill it in the order listed. No attribute is scaled: the roles have weights of their own.
    constexpr int kNoAttribute = 44;
    constexpr int kUnscaled = 100;
    const auto add = [&](int slot, int position, int preference) {
        tables["DCSB"_cc].push_back({{"PPOS"_cc, slot},
                                     {"PLSB"_cc, position},
                                     {"DPTG"_cc, preference},
                                     {"PLA1"_cc, kNoAttribute},
                                     {"PLP1"_cc, kUnscaled},
                                     {"PLA2"_cc, kNoAttribute},
                                     {"PLP2"_cc, kUnscaled},
                                     {"PLA3"_cc, kNoAttribute},
                                     {"PLP3"_cc, kUnscaled}});
    };
    // A position with slots 3 and 4 yields 3 from 3 and 4 from 4 at preference 0, then 3 from 4
    // and 4 from 3 at preference 1.
    for (const Position& position : positions_) {
        for (const int slot : position.slots) {
            add(slot, slot, 0);
            for (const int other : position.slots) {
                if (other != slot)
                    add(slot, other, 1);
            }
        }
    }
    int slot = kPlayerPositionCount;
    for (const Setting& role : figures_["role"].Items(kRoleCount)) {
        int preference = 0;
        for (const Setting& name : role["filled_from"].Items()) {
            for (const int filler : Named(name).slots)
                add(slot, filler, preference);
            // Counted by position, not by slot, so both sides of one filler are equally preferred.
            ++preference;
        }
        ++slot;
    }
}

void Positions::AddSchemes(Tables& tables) const
{
    int rosterSize = 0;
    for (const Position& position : positions_)
        rosterSize += position.Figure("roster");
    const auto add = [&](FourCc table, std::span<const Position> run, int slot, int shares) {
        int poolShare = 0;
        for (const Position& position : run)
            poolShare += figures_["options"]["MMFA"].Int() * position.Figure("roster") / rosterSize;
        tables[table].push_back(SchemeRow(run, slot, shares) + Row{{"PPDF"_cc, poolShare / shares}});
    };

    for (const Position& position : positions_) {
        for (const int slot : position.slots)
            add("PLPS"_cc, {&position, 1}, slot, static_cast<int>(position.slots.size()));
        add("DRPS"_cc, {&position, 1}, position.slots.front(), 1);
    }
    // Only neighbours in the list are joined, so a group whose positions are not listed together
    // would get several rows.
    for (auto first = positions_.begin(); first != positions_.end();) {
        const auto end = std::find_if(first, positions_.end(), [first](const Position& position) {
            return position.Figure("group") != first->Figure("group");
        });
        add("POSG"_cc, {first, end}, first->slots.front(), 1);
        first = end;
    }
}

void Positions::AddWeights(int slot, const Setting& ratings, Tables& tables) const
{
    int number = 0;
    for (const Setting& philosophy : figures_["philosophy"].Items(kPhilosophyCount)) {
        const std::vector<Setting>& prized = philosophy["prizes"].Items();
        // The first philosophy of each half is a default. Prizing nothing, it gets the same
        // weights as the constructor gives the position, so players rate there as they were made.
        if (number % (kPhilosophyCount / 2) == 0 && !prized.empty())
            philosophy["prizes"].Fail("must be empty for a default philosophy");
        const Weighting weighting = WeightingOf(figures_, ratings, prized);
        Row row = {
            {"CHPH"_cc, number++}, {"PPOS"_cc, slot}, {"PRDH"_cc, weighting.topAt}, {"PRDL"_cc, weighting.zeroAt}};
        for (size_t i = 0; i < kAttributes.size(); ++i) {
            if (kAttributes[i].weight != FourCc::None)
                row.emplace_back(kAttributes[i].weight, weighting.weights[i]);
        }
        tables["PECI"_cc].push_back(row);
    }
}

}  // namespace content::league
