// The generator's chance. The standard fixes the engine's sequence but not its distributions, so those are ours: one
// seed gives one league with every compiler.
#pragma once

#include "content/league/setting.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace content::league {

inline int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

class Dice {
public:
    /// Each part of the league draws from a stream of its own, so that tuning one leaves the others as they were.
    enum class Stream : uint32_t {
        Teams,
        Rosters,
        FreeAgents,
        Prospects,
        Staff,
        Schedule,
        History,
        Business,
        Results,
        Wardrobe,
        Looks,
    };

    Dice(int seed, Stream stream)
    {
        std::seed_seq seeds{static_cast<uint32_t>(seed), static_cast<uint32_t>(stream)};
        engine_.seed(seeds);
    }

    /// A stream of one thing alone (a person, by the table and id that name him), so that what it draws never
    /// moves a draw of anything else.
    Dice(int seed, Stream stream, uint32_t kind, uint32_t key)
    {
        std::seed_seq seeds{static_cast<uint32_t>(seed), static_cast<uint32_t>(stream), kind, key};
        engine_.seed(seeds);
    }

    /// A draw from [0, 1).
    double Unit() { return static_cast<double>(engine_()) / (static_cast<double>(engine_.max()) + 1); }

    /// A draw from [low, high].
    int Between(int low, int high) { return low + static_cast<int>(Unit() * (high - low + 1)); }
    int Between(const Setting& range) { return Between(range.Low(), range.High()); }

    /// A draw from a bell curve around zero with that standard deviation.
    double Bell(double spread)
    {
        constexpr int kDrawsOfUnitVariance = 12;
        double sum = 0;
        for (int i = 0; i < kDrawsOfUnitVariance; ++i)
            sum += Unit() - 0.5;
        return sum * spread;
    }

    /// A draw from a curve written as { mean, spread }.
    double Bell(const Setting& curve) { return curve["mean"].Real() + Bell(curve["spread"].Real()); }

    template <typename Item>
    const Item& Pick(const std::vector<Item>& items)
    {
        return items.at(Between(0, static_cast<int>(items.size()) - 1));
    }

    template <typename Item>
    void Shuffle(std::vector<Item>& items)
    {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
            std::swap(items[i], items[Between(0, i)]);
    }

private:
    std::mt19937 engine_;
};

}  // namespace content::league
