#include "content/league/careers.h"

#include <algorithm>
#include <cmath>

namespace content::league {
namespace {

constexpr int kPercent = 100;
constexpr int kSeasonsInLeague = 18;  ///< PFOA's seasons 0..17
constexpr int kYearsAhead = 7;        ///< and years ahead 1..7
constexpr int kMostPercent = 255;

/// A player's rating in a season of his career, in percent of what it is at his first peak season: it rises by
/// `growth` a season while he improves, holds at the peak, and falls by `decline` a season after it.
double Level(const Position& position, int season, double growth, double decline)
{
    const int improving = position.ImprovingSeasons();
    const int lastPeak = improving + position.PeakSeasons() - 1;
    if (season < improving)
        return kPercent - growth * (improving - season);
    if (season <= lastPeak)
        return kPercent;
    return std::max(kPercent - decline * (season - lastPeak), 0.0);
}

}  // namespace

void AddCareerTables(const Setting& figures, const Positions& positions, Tables& tables)
{
    const Setting& careers = figures["careers"];
    const double growth = careers["growth_percent"].Real();
    const double decline = careers["decline_percent"].Real();
    if (growth < 0 || decline <= 0 || growth * kSeasonsInLeague >= kPercent)
        careers.Fail("must have a growth of at least 0 that stays above nothing, and a decline above 0");
    for (const Position& position : positions.All()) {
        for (int season = 0; season < kSeasonsInLeague; ++season) {
            const double today = Level(position, season, growth, decline);
            double sum = 0;
            for (int ahead = 1; ahead <= kYearsAhead; ++ahead) {
                sum += Level(position, season + ahead, growth, decline);
                const double mean = today > 0 ? sum / ahead / today * kPercent : 0;
                tables["PFOA"_cc].push_back(
                    {{"PDRP"_cc, position.number},
                     {"PYRP"_cc, season},
                     {"PYER"_cc, ahead},
                     {"PGOP"_cc, std::clamp(static_cast<int>(std::lround(mean)), 0, kMostPercent)}});
            }
        }
    }

    // Players think of retiring some seasons after their peak ends, counted from the age at which most come in.
    const int rookieAge = careers["rookie_age"].Int();
    const int after = careers["retire_after_peak"].Int();
    const int rate = careers["retire_rate"].Int();
    for (const Position& position : positions.All()) {
        for (const int slot : position.slots) {
            tables["PLRP"_cc].push_back(
                {{"PPOS"_cc, slot},
                 {"PAGE"_cc, rookieAge + position.ImprovingSeasons() + position.PeakSeasons() + after},
                 {"RERA"_cc, rate}});
        }
    }
}

}  // namespace content::league
