/*
 * Turns the match skill level into per-side adjustments of ratings, contest odds, delays and
 * counts. One state block holds the base level, an optional alternate and two cached levels per
 * side, which the level getters rebuild on demand while the dirty flag is set. The adjusters ask
 * one of those getters for a level and pick a factor or table entry by it, with a separate result
 * for levels outside 0 to 3. Some also test directly whether a side has a controller, so they
 * depend on the current assignment as well as on the cached one.
 */
#include "match/engine/players/skill_levels.h"

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/flow/state/scrimmage.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;
constexpr core::FourCc kSkillTag = "gskl"_cc;
// Negative because 0 is itself a valid level.
constexpr int32_t kNoAlternate = -1;
constexpr int32_t kLevelCount = 4;
/// The alternate level of each base level when none is set.
constexpr std::array<int32_t, kLevelCount> kDefaultAlternate = {2, 2, 2, 1};

// Null until the block is registered; the level getters then answer with kDefaultSkillLevel.
GameSkillState* skill = nullptr;

bool SideHasController(int32_t side)
{
    return PctlSideController(side) != kNoSideController;
}

bool KnownLevel(int32_t level)
{
    return level >= 0 && level < kLevelCount;
}

/// The value of a row of four by the level, or the row's default for a level outside 0 to 3.
template <typename T>
T ByLevel(int32_t level, const std::array<T, kLevelCount>& row, T fallback)
{
    // The range test has to come before the cast, since a negative level would become a huge
    // index.
    return KnownLevel(level) ? row[static_cast<size_t>(level)] : fallback;
}

int32_t OtherSide(int32_t side)
{
    return 1 - side;
}

bool IsCpuSide(int32_t side)
{
    return !SideHasController(side);
}

/// The level difference term of the difference factors.
float DifferenceTerm(int32_t level)
{
    constexpr std::array<float, kLevelCount> kTerms = {-0.1f, 0.0f, 0.1f, 0.2f};
    return ByLevel(level, kTerms, 0.0f);
}

}  // namespace

void GameSkillRegister()
{
    // The fields are filled before the commit. The dirty flag starts at 1 so that the first level
    // query computes the per-side caches instead of returning the zeroes from memset.
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, skill, kSkillTag);
    if (block == nullptr)
        return;
    auto& fresh = *static_cast<GameSkillState*>(core::StateBlockData(*block));
    std::memset(&fresh, 0, sizeof(fresh));
    fresh.level = kDefaultSkillLevel;
    fresh.alternate = kNoAlternate;
    fresh.dirty = 1;
    core::CommitStateBlock(*block);
}

void GameSkillReload()
{
    if (skill != nullptr)
        skill->level = kDefaultSkillLevel;
}

GameSkillState* GetGameSkillState()
{
    return skill;
}

// Does nothing while the caches are current, so the getters can call it on each query.
void RefreshSkillCaches()
{
    if (skill == nullptr || skill->dirty == 0)
        return;
    int32_t alternate = skill->alternate;
    if (alternate == kNoAlternate) {
        const bool known = skill->level >= 0 && skill->level < kLevelCount;
        // An unknown base level serves as its own alternate, which makes both caches hold that
        // level.
        alternate = known ? kDefaultAlternate[static_cast<size_t>(skill->level)] : skill->level;
    }
    for (int32_t side = 0; side < 2; ++side) {
        const bool own = SideHasController(side);
        const bool other = SideHasController(1 - side);
        // The alternate applies only when exactly one side has a controller: in userSide for that
        // side, in cpuSide for the other. With base level 0, no alternate set and a controller on
        // side 0 alone, userSide becomes {2, 0} and cpuSide {0, 2}. With two controllers or none,
        // all four entries equal the base level.
        skill->userSide[static_cast<size_t>(side)] = own && !other ? alternate : skill->level;
        skill->cpuSide[static_cast<size_t>(side)] = !own && other ? alternate : skill->level;
    }
    skill->dirty = 0;
}

int32_t SkillLevelOfUserSide(int32_t side)
{
    RefreshSkillCaches();
    if (skill == nullptr || side < 0 || side > 1)
        return kDefaultSkillLevel;
    return skill->userSide[static_cast<size_t>(side)];
}

int32_t SkillLevelOfCpuSide(int32_t side)
{
    RefreshSkillCaches();
    if (skill == nullptr || side < 0 || side > 1)
        return kDefaultSkillLevel;
    return skill->cpuSide[static_cast<size_t>(side)];
}

void ClearAlternateSkill()
{
    if (skill != nullptr)
        skill->alternate = kNoAlternate;
}

// A changed level, alternate or controller assignment reaches the cached levels only at a refresh
// that finds this flag set.
void MarkSkillCachesDirty()
{
    if (skill != nullptr)
        skill->dirty = 1;
}

}  // namespace match

namespace match {

int32_t SkillAdjustRating(int32_t side, int32_t ratingIndex, int32_t rating)
{
    constexpr int32_t kAwarenessIndex = 4;
    constexpr int32_t kSpeedIndex = 2;
    // Lifts low ratings most: 0 becomes 85, 90 becomes 145, and 255 stays 255.
    const auto raised = [](int32_t r) { return r * 2 / 3 + 85; };
    switch (SkillLevelOfUserSide(side)) {
    case 0:
        // Multiplying before dividing keeps precision in integers: 90 gives 540 / 7 = 77.
        return rating * 6 / 7;
    case 2:
        return ratingIndex == kAwarenessIndex ? raised(rating) : rating;
    case 3:
        return ratingIndex == kSpeedIndex ? rating : raised(rating);
    default:
        return rating;
    }
}

void SkillJitterContest(int32_t side, float (&record)[3], int32_t kind)
{
    constexpr int32_t kPassBlockKind = 1;
    std::array<float, 3> shares{};
    switch (SkillLevelOfUserSide(side)) {
    case 0:
        shares = {-0.2f, -0.2f, -0.07f};
        break;
    case 1:
        shares = {-0.1f, -0.1f, -0.05f};
        break;
    case 2:
        shares = kind == kPassBlockKind ? std::array<float, 3>{0.1f, 0.1f, 0.05f}
                                        : std::array<float, 3>{-0.1f, -0.1f, -0.05f};
        break;
    case 3:
        shares =
            kind == kPassBlockKind ? std::array<float, 3>{0.2f, 0.2f, 0.07f} : std::array<float, 3>{0.1f, 0.2f, 0.05f};
        break;
    default:
        break;
    }
    // Each entry takes its own draw, even when the shares are zero, so a call advances the Game
    // stream by three draws at any level. A draw of 0.5 with share 0.2 turns 10 into 11.
    for (size_t i = 0; i < shares.size(); ++i) {
        const float r = core::RandomUnit(core::RandomStream::Game);
        record[i] = record[i] + r * shares[i] * record[i];
    }
}

float SkillScaleContest(int32_t side, float x)
{
    return x * ByLevel<float>(SkillLevelOfCpuSide(side), {0.75f, 0.85f, 1.15f, 1.25f}, 1.0f);
}

// Truncates toward zero: 10 becomes 3, 6, 10 and 13 at levels 0 to 3.
int32_t ScaleBySkillLevel(int32_t side, int32_t a)
{
    switch (SkillLevelOfCpuSide(side)) {
    case 0:
        return a / 3;
    case 1:
        return a * 2 / 3;
    case 3:
        return a * 4 / 3;
    default:
        return a;
    }
}

float SkillScaleDefenceThirds(float x)
{
    switch (SkillLevelOfUserSide(ScrimDefenseSide())) {
    case 0:
        return x / 3;
    case 1:
        return x * 2 / 3;
    case 2:
        return x;
    case 3:
        return x * 4 / 3;
    default:
        // An unknown level yields zero here, not the unchanged input.
        return 0.0f;
    }
}

int32_t SkillScaleFifths(int32_t side, int32_t a)
{
    switch (SkillLevelOfUserSide(side)) {
    case 0:
        return a * 3 / 4;
    case 1:
        return a * 4 / 5;
    case 3:
        return a * 6 / 5;
    default:
        return a;
    }
}

int32_t SkillCoverageLagShort(int32_t side)
{
    return ByLevel<int32_t>(SkillLevelOfUserSide(side), {30, 15, 8, 0}, 12);
}

int32_t SkillCoverageLagLong(int32_t side)
{
    return ByLevel<int32_t>(SkillLevelOfUserSide(side), {60, 25, 15, 0}, 12);
}

int32_t SkillReactionTicks(int32_t side)
{
    const int32_t ticks = ByLevel<int32_t>(SkillLevelOfUserSide(side), {20, 10, 4, 2}, 6);
    // The two extra ticks depend on the other side lacking a controller, while the table entry
    // comes from this side's level: level 2 gives 4, or 6 against such a side.
    return IsCpuSide(OtherSide(side)) ? ticks + 2 : ticks;
}

int32_t SkillReactionTicksFast(int32_t side)
{
    const int32_t ticks = ByLevel<int32_t>(SkillLevelOfUserSide(side), {20, 10, 2, 1}, 6);
    return IsCpuSide(OtherSide(side)) ? ticks + 2 : ticks;
}

float SkillCoverageBias(int32_t side)
{
    return ByLevel<float>(SkillLevelOfUserSide(side), {-0.05f, 0.05f, 1.0f, 1.0f}, 0.05f);
}

float SkillScaleCpuPositive(int32_t side, float x)
{
    const int32_t level = SkillLevelOfUserSide(side);
    // Zero and negative values pass through unscaled, as does any value for a side with a
    // controller.
    if (x <= 0.0f || !IsCpuSide(side))
        return x;
    return x * ByLevel<float>(level, {0.25f, 0.75f, 1.0f, 1.15f}, 1.0f);
}

float SkillBoostVsCpu(int32_t side, float x)
{
    const int32_t other = SkillLevelOfUserSide(OtherSide(side));
    if (!SideHasController(side))
        return x;
    // The cap holds the result at 1: 0.8 becomes 1.0 at level 0 and 0.95 at level 1. It also pulls
    // down an x that was already above 1.
    if (other == 0)
        return std::min(1.0f, x + 0.25f);
    if (other == 1)
        return std::min(1.0f, x + 0.15f);
    return x;
}

float SkillScaleByMatchup(int32_t side, float x)
{
    const bool cpu = IsCpuSide(side);
    // Takes the level from this side if it has no controller, otherwise from the opposing side.
    // The same level then pushes the two cases apart: at level 0, x grows by a quarter without a
    // controller and shrinks to a quarter with one.
    const int32_t level = SkillLevelOfUserSide(cpu ? side : OtherSide(side));
    switch (level) {
    case 0:
        return cpu ? x * 1.25f : x * 0.25f;
    case 1:
        return cpu ? x * 1.1f : x * 0.5f;
    case 3:
        return cpu ? x * 0.83f : x;
    default:
        return x;
    }
}

int32_t SkillAddDelay(int32_t side, int32_t a)
{
    if (a <= 0)
        return a;
    return a + ByLevel<int32_t>(SkillLevelOfUserSide(side), {15, 25, 40, 50}, 0);
}

int32_t SkillScaleCount(int32_t side, int32_t a)
{
    if (a <= 0)
        return a;
    const float share = ByLevel<float>(SkillLevelOfUserSide(side), {0.85f, 1.1f, 1.25f, 1.35f}, 1.0f);
    // The cast drops the fraction, so a count of 1 at level 0 becomes 0, and 3 at level 1 stays 3.
    return static_cast<int32_t>(static_cast<float>(a) * share);
}

int32_t SkillScaleSixths(int32_t side, int32_t a)
{
    switch (SkillLevelOfCpuSide(side)) {
    case 0:
        return a * 5 / 6;
    case 2:
        return a * 7 / 6;
    case 3:
        return a * 6 / 5;
    default:
        return a;
    }
}

float SkillScaleOpponentCpu(int32_t side, float x)
{
    return x * ByLevel<float>(SkillLevelOfCpuSide(OtherSide(side)), {0.75f, 1.0f, 1.07f, 1.15f}, 1.0f);
}

// Scales in place and inversely to the level: 12 becomes 24, 16, 9 and 8 at levels 0 to 3.
void SkillScaleThirdsCpu(int32_t side, float& value)
{
    switch (SkillLevelOfCpuSide(side)) {
    case 0:
        value *= 2.0f;
        break;
    case 1:
        value = value * 4.0f / 3.0f;
        break;
    case 2:
        value *= 0.75f;
        break;
    case 3:
        value = value * 2.0f / 3.0f;
        break;
    default:
        break;
    }
}

float SkillErrorFactor(int32_t side)
{
    return ByLevel<float>(SkillLevelOfUserSide(side), {0.75f, 0.5f, 0.25f, 0.0f}, 1.0f);
}

// Widens a by a share of b at low levels and narrows it at level 3. With a = 100 and b = 40 the
// results are 160, 120, 120 and 80; an unknown level gives 0.
int32_t SkillAngleSpread(int32_t side, int32_t a, int32_t b)
{
    const auto fa = static_cast<float>(a);
    const auto fb = static_cast<float>(b);
    switch (SkillLevelOfUserSide(side)) {
    case 0:
        return static_cast<int32_t>(fa + 1.5f * fb);
    case 1:
    case 2:
        return static_cast<int32_t>(fa + 0.5f * fb);
    case 3:
        return static_cast<int32_t>(fa - 0.5f * fb);
    default:
        return 0;
    }
}

float SkillDifferenceOffset(int32_t side, float x, bool subtract)
{
    // Equal levels cancel to zero, so this has an effect only when the cached levels of the two
    // sides differ. Level 3 against level 0 gives 0.2 + 0.1 = 0.3.
    const float d = DifferenceTerm(SkillLevelOfUserSide(side)) - DifferenceTerm(SkillLevelOfUserSide(OtherSide(side)));
    return subtract ? x - d : x + d;
}

// Matches SkillDifferenceOffset without subtraction, apart from float rounding.
float SkillDifferenceAdd(int32_t side, float x)
{
    return x + DifferenceTerm(SkillLevelOfUserSide(side)) - DifferenceTerm(SkillLevelOfUserSide(OtherSide(side)));
}

float SkillCatchBias(int32_t side, float x)
{
    return x + ByLevel<float>(SkillLevelOfUserSide(side), {-0.35f, -0.15f, 0.15f, 1.0f}, 0.0f);
}

int32_t SkillExtendDelay(int32_t side, int32_t a)
{
    // The negative fallback marks an unknown level, for which the result is 0 rather than a.
    const float share = ByLevel<float>(SkillLevelOfUserSide(side), {0.65f, 0.5f, 0.4f, 0.2f}, -1.0f);
    if (share < 0.0f)
        return 0;
    // At level 1 a delay of 20 becomes 30. A negative a grows more negative and is then clamped to
    // 0.
    return std::max(0, a + static_cast<int32_t>(static_cast<float>(a) * share));
}

}  // namespace match
