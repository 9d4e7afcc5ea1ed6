/*
 * Holds the flags and flight marks in one file-wide record. To time a new flight the marks must be
 * cleared first, as an end mark other than 0 blocks the next one until FlightMarksClear or
 * MatchCountersReset. The exchange calls answer the old byte, so a caller can put it back later.
 */
#include "match/flow/state/play_flags.h"

#include "core/state/tick_clock.h"
#include "pending/match.h"

namespace match {
namespace {

struct PlayFlags {
    uint32_t flightStart = 0;
    uint32_t flightEnd = 0;
    uint8_t clock = 0;
    uint8_t flight = 0;
    uint8_t phase = 0;
    uint8_t selector = 0;
    bool selectorSet = false;
};
PlayFlags flags;

uint8_t Exchange(uint8_t& cell, uint8_t value)
{
    const uint8_t previous = cell;
    cell = value;
    return previous;
}

}  // namespace

uint8_t ExchangeClockFlag(uint8_t value)
{
    return Exchange(flags.clock, value);
}

uint8_t ExchangeFlightFlag(uint8_t value)
{
    return Exchange(flags.flight, value);
}

uint8_t ExchangePhaseFlag(uint8_t value)
{
    if (value != 0)
        flags.flight = 0;
    return Exchange(flags.phase, value);
}

void FlightMarksClear()
{
    flags.flightStart = 0;
    flags.flightEnd = 0;
}

void FlightStartMark()
{
    flags.flightStart = core::TickClockElapsed();
}

void FlightEndMark()
{
    // With a start at tick 100 and an end at 160, a second end call at 200 leaves 160, so the
    // flight stays 60 ticks long.
    if (flags.flightEnd == 0) {
        flags.flightEnd = core::TickClockElapsed();
        flags.flight = 0;
    }
    flags.clock = 0;
}

uint32_t FlightStartTick()
{
    return flags.flightStart;
}

uint32_t FlightEndTick()
{
    return flags.flightEnd;
}

void SetPerPlaySelectorByte(uint8_t value)
{
    flags.selector = value;
    flags.selectorSet = true;
}

std::optional<uint8_t> PerPlaySelectorByte()
{
    return flags.selectorSet ? std::optional<uint8_t>(flags.selector) : std::nullopt;
}

void MatchCountersReset()
{
    if (pending::PracticeDrillActive())
        return;
    flags = PlayFlags{};
}

}  // namespace match
