#include "render/figures/skivor_pairs.h"

#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_looks.h"

#include <array>
#include <utility>

namespace render {

namespace {

struct SkivorPair {
    bool enabled = false;
    bool show = false;
    bool swapRequested = false;
    uint32_t first = 0;
    uint32_t second = 0;
};

struct PairState {
    std::array<SkivorPair, kSkivorPairs> pairs{};
};
PairState s;

SkivorPair* PairOf(uint32_t pair)
{
    return pair < kSkivorPairs ? &s.pairs[pair] : nullptr;
}

}  // namespace

void SkivorPairSet(uint32_t pair, bool enabled, uint32_t first, uint32_t second)
{
    SkivorPair* row = PairOf(pair);
    if (row == nullptr || row->swapRequested)
        return;
    if (row->enabled == enabled && (!enabled || (row->first == first && row->second == second)))
        return;
    row->enabled = enabled;
    if (!enabled)
        return;
    row->first = first;
    row->second = second;
    row->show = true;
    row->swapRequested = false;
    // Only the first figure is on show: the spare is rebuilt out of sight and shown by the next exchange.
    SkivorFigureSetVisible(first, true);
    SkivorFigureSetVisible(second, false);
}

uint32_t SkivorPairFirstFigure(uint32_t pair)
{
    const SkivorPair* row = PairOf(pair);
    return row ? row->first : 0;
}

uint32_t SkivorPairSecondFigure(uint32_t pair)
{
    const SkivorPair* row = PairOf(pair);
    return row ? row->second : 0;
}

bool SkivorPairEnabled(uint32_t pair)
{
    const SkivorPair* row = PairOf(pair);
    return row != nullptr && row->enabled;
}

bool SkivorPairShown(uint32_t pair)
{
    const SkivorPair* row = PairOf(pair);
    return row != nullptr && row->show;
}

void SkivorPairShow(uint32_t pair, bool on)
{
    if (SkivorPair* row = PairOf(pair))
        row->show = on;
}

void SkivorPairRequestSwap(uint32_t pair, bool hide)
{
    SkivorPair* row = PairOf(pair);
    // A pair that is not in use takes no request, which would only hold off the pair's next set-up.
    if (row == nullptr || !row->enabled)
        return;
    row->swapRequested = true;
    if (hide)
        row->show = false;
}

bool SkivorPairSwapPending(uint32_t pair)
{
    const SkivorPair* row = PairOf(pair);
    return row != nullptr && row->swapRequested;
}

bool SkivorPairSwap(uint32_t pair)
{
    SkivorPair* row = PairOf(pair);
    if (row == nullptr || !row->enabled || !row->swapRequested)
        return false;
    std::swap(row->first, row->second);
    row->swapRequested = false;
    return true;
}

void SkivorPairSetGarment(uint32_t pair, uint32_t type, int32_t number)
{
    const SkivorPair* row = PairOf(pair);
    if (row == nullptr)
        return;
    (void)SkivorGarmentSetByType(row->first, type, number);
    (void)SkivorGarmentSetByType(row->second, type, number);
}

void SkivorPairShowPerson(uint32_t pair, int32_t person)
{
    const SkivorPair* row = PairOf(pair);
    if (row == nullptr || !row->enabled)
        return;
    SkivorFigureSetSkivor(row->first, person, kNoFigureTint, false);
    SkivorFigureSetSkivor(row->second, person, kNoFigureTint, false);
}

void SkivorPairsReset()
{
    s.pairs = {};
}

}  // namespace render
