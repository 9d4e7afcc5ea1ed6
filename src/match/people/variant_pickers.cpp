/*
 * Scores every eligible entry of a variant list against a four-byte key and answers with the index
 * of the winner. Both public pickers share one scan and differ only in the scoring function they
 * pass to it.
 */
#include "match/people/variant_pickers.h"

#include "core/random/random_streams.h"

namespace match {
namespace {

constexpr std::array<int32_t, 4> kBestWeights = {100, 90, 80, 70};
constexpr std::array<int32_t, 4> kClosestWeights = {10, 9, 8, 7};
constexpr int32_t kMostChance = 10;

int32_t Matches(const AnimVariant* variant, const std::array<uint8_t, 4>& key, const std::array<int32_t, 4>& weights)
{
    int32_t score = 0;
    // A null variant scores 0 yet stays a candidate. With the best-pick weights, a variant
    // agreeing on bytes 0 and 2 gets 100 + 80 = 180.
    for (size_t i = 0; i < key.size(); ++i)
        if (variant != nullptr && variant->attributes[i] == key[i])
            score += weights[i];
    return score;
}

/// The first entry whose score is strictly above every earlier one's.
template <typename Score>
uint8_t Pick(std::span<const VariantEntry> list, Score score)
{
    uint8_t best = kNoVariant;
    int32_t bestScore = 0;
    // The scan stops after index 254, since 255 is the answer for no variant.
    for (size_t i = 0; i < list.size() && i < kNoVariant; ++i) {
        const int32_t s = score(list[i]);
        // The first entry is taken whatever its score, so a list without a single match still
        // yields index 0.
        if (best == kNoVariant || s > bestScore) {
            best = static_cast<uint8_t>(i);
            bestScore = s;
        }
    }
    return best;
}

}  // namespace

uint8_t PickBestVariant(std::span<const VariantEntry> list, const std::array<uint8_t, 4>& key)
{
    return Pick(list, [&](const VariantEntry& entry) {
        // One draw for each entry, whether or not it wins.
        const int32_t chance = core::RandomBetween(core::RandomStream::Game, 0, kMostChance);
        return chance + Matches(entry.variant, key, kBestWeights);
    });
}

uint8_t PickClosestVariant(std::span<const VariantEntry> list, const std::array<uint8_t, 4>& key)
{
    return Pick(list, [&](const VariantEntry& entry) { return Matches(entry.variant, key, kClosestWeights); });
}

}  // namespace match
