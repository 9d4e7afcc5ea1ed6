/*
 * Ties each bust slot to the head skivor character of the same index and tracks its load. BustLoad
 * marks the slot loading, and a later BustAt turns that into shown once the change record is
 * ready, so a slot must be asked for to become shown.
 */
#include "render/figures/busts.h"

#include "render/figures/head_skivors.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_figures.h"

#include <vector>

namespace render {
namespace {

struct BustState {
    std::vector<Bust> slots;
};
BustState b;

}  // namespace

Bust* BustAt(uint32_t slot)
{
    if (slot >= HeadSkivorCount() || HeadSkivorAt(slot) == nullptr)
        return nullptr;
    // Growing may move the slots, so a Bust pointer from an earlier call should not be kept.
    if (b.slots.size() < HeadSkivorCount())
        b.slots.resize(HeadSkivorCount());
    Bust& bust = b.slots[slot];
    bust.slot = slot;
    if ((bust.flags & kBustLoading) != 0 && SkivorChangeReady(BustRecord(bust))) {
        bust.flags = static_cast<uint8_t>((bust.flags & ~kBustLoading) | kBustShown);
    }
    return &bust;
}

void BustLoad(uint32_t slot, int32_t person, int32_t kind, uint8_t environment)
{
    Bust* bust = BustAt(slot);
    if (bust == nullptr)
        return;
    bust->person = person;
    bust->kind = kind;
    bust->environment = environment;
    bust->flags = static_cast<uint8_t>((bust->flags | kBustLoading) & ~kBustShown);
    HeadSkivorSetPerson(slot, person, kind, kNoFigureTint, false);
}

uint32_t BustRecord(const Bust& bust)
{
    // Head records follow the figures' records: with 50 figures, slot 3 has record 53.
    return SkivorFigureCount() + bust.slot;
}

void BustsReset()
{
    b.slots.clear();
}

}  // namespace render
