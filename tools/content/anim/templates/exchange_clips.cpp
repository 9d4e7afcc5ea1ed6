#include "content/anim/templates/exchange_clips.h"

#include <array>
#include <cmath>
#include <numbers>

namespace content {
namespace {

/// The exchange that giver and taker play as a pair (the taker's wait for the ball is the same clip), and the
/// runner's own reach for a ball that is close.
constexpr uint16_t kExchange = 30;
constexpr uint16_t kTake = 78;
/// The catalogue class of the exchange, its kinds and the pairs that the exchange types ask for.
constexpr uint16_t kExchangeClass = 30;
constexpr uint8_t kRealExchange = 1;
constexpr uint8_t kFakeExchange = 2;
constexpr uint8_t kPairs = 7;
/// The side-by-side pair (the seventh) meets farther apart than a hand to hand one.
constexpr uint8_t kWidePair = 7;
constexpr float kHandToHand = 0.8f;
constexpr float kSideBySide = 2.0f;
/// The giver's bearing from the runner in eighths of a turn from straight ahead: an exchange may be met from any side.
constexpr size_t kBearings = 8;
constexpr uint32_t kExchangeKeys = 20;
constexpr uint32_t kHandOver = 6;

anim::ClipPairRole GiverAt(float distance, float bearingDegrees)
{
    const float radians = bearingDegrees * std::numbers::pi_v<float> / 180;
    // The giver faces the runner: his heading against the runner's is the bearing turned half round.
    return {0, 1, distance * std::cos(radians), distance * std::sin(radians), BinaryAngle(bearingDegrees + 180)};
}

void AddExchange(ClipBook& book)
{
    ClipVariant exchange;
    exchange.keys = kExchangeKeys;
    exchange.curves.push_back({"rshoulder", 0, CurveShape::Wave, -50, 0, 0.5f, 0});
    exchange.events.push_back(Event(kHandOver, kClipActNow));
    exchange.events.push_back(Event(kExchangeKeys - 1, kClipEnd));
    book.Add(ClipSet::Players, kExchange, "hand the ball off").variants.push_back(exchange);
    ClipVariant take;
    take.keys = kExchangeKeys;
    take.forward = 3.0f;
    AddStride(take, 1, 28);
    take.events.push_back(Event(kHandOver, kClipActNow));
    take.events.push_back(Event(kHandOver, kClipCarryArm, {3}));
    take.events.push_back(Event(kExchangeKeys - 1, kClipEnd));
    book.Add(ClipSet::Players, kTake, "take the hand-off").variants.push_back(take);
}

/// One variant a pair: its entries, a real hand-off and a fake from every bearing, with the runner's role first.
ClipVariant PairVariant(uint8_t pair)
{
    ClipVariant v;
    v.keys = 2;
    const float distance = pair == kWidePair ? kSideBySide : kHandToHand;
    for (const uint8_t kind : {kRealExchange, kFakeExchange}) {
        for (size_t side = 0; side < kBearings; ++side) {
            anim::ClipPairEntry entry;
            entry.animation = kExchange;
            entry.category = {kind, pair, 0, 0};
            entry.roles.push_back({1, 0, 0, 0, 0});
            entry.roles.push_back(GiverAt(distance, static_cast<float>(side) * 360.0f / kBearings));
            v.data.pairs.push_back(entry);
        }
    }
    return v;
}

void AddCatalogue(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::PairCatalogue, kExchangeClass, "exchange class");
    for (uint8_t pair = 1; pair <= kPairs; ++pair)
        clip.variants.push_back(PairVariant(pair));
}

}  // namespace

void AddExchangeClips(ClipBook& book)
{
    AddExchange(book);
    AddCatalogue(book);
}

}  // namespace content
