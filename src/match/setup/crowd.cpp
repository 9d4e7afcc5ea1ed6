#include "match/setup/crowd.h"

#include "core/random/random_streams.h"

#include <array>

namespace match {
namespace {

constexpr int32_t kLevelBase = 25;
constexpr int32_t kLevelSpread = 76;
/// The fan base of the home teams 0-31: 0 the loudest, 3 the quietest.
constexpr std::array<uint8_t, 32> kFanBase = {2, 1, 1, 1, 1, 1, 3, 3, 1, 0, 1, 1, 0, 3, 1, 1,
                                              1, 1, 1, 0, 2, 1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0};
constexpr std::array<float, 4> kFanBaseTerm = {0.5f, 0.15f, -0.1f, -0.25f};
constexpr uint8_t kTeamsWithoutBase = 1;

struct CrowdState {
    uint8_t level = kNoCrowdLevel;
};
CrowdState crowd;

}  // namespace

void CrowdLevelRandom()
{
    crowd.level = static_cast<uint8_t>(kLevelBase + core::RandomInRange(core::RandomStream::Game, kLevelSpread));
}

void CrowdLevelClear()
{
    crowd.level = kNoCrowdLevel;
}

uint8_t CrowdLevel()
{
    return crowd.level;
}

float CrowdFanBaseTerm(int32_t homeTeam)
{
    const uint8_t base = homeTeam >= 0 && homeTeam < static_cast<int32_t>(kFanBase.size())
                             ? kFanBase[static_cast<size_t>(homeTeam)]
                             : kTeamsWithoutBase;
    return base < kFanBaseTerm.size() ? kFanBaseTerm[base] : 0.0f;
}

int32_t RandomVariantHandler(std::span<const AnimVariant> variants, int32_t code)
{
    if ((code != 0 && code != 1) || variants.empty())
        return -1;
    return core::RandomBetween(core::RandomStream::Game, 0, static_cast<int32_t>(variants.size()) - 1);
}

}  // namespace match
