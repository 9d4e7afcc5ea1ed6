// The two-row table that double-buffers each side's head skivor: a pair shows its first figure while its second,
// the spare, is rebuilt with a change, and the two are exchanged once the spare is ready. A pair stays as it is while
// a swap is pending, so that an exchange is never lost half way.
#pragma once

#include <cstdint>

namespace render {

inline constexpr uint32_t kSkivorPairs = 2;

/// Ignored for an unknown pair, when nothing changes, or while a swap is pending; an enabled pair takes the two
/// figures, shows the first and drops any swap request.
void SkivorPairSet(uint32_t pair, bool enabled, uint32_t first, uint32_t second);
/// The shown figure and the spare; 0 for an unknown pair.
[[nodiscard]] uint32_t SkivorPairFirstFigure(uint32_t pair);
[[nodiscard]] uint32_t SkivorPairSecondFigure(uint32_t pair);
[[nodiscard]] bool SkivorPairEnabled(uint32_t pair);
[[nodiscard]] bool SkivorPairShown(uint32_t pair);
void SkivorPairShow(uint32_t pair, bool on);
/// Asks an enabled pair for an exchange; `hide` also stops showing the pair until it is shown again.
void SkivorPairRequestSwap(uint32_t pair, bool hide);
[[nodiscard]] bool SkivorPairSwapPending(uint32_t pair);
/// Exchanges the figures of a pending swap and drops the request: the figure service does it once the spare is
/// ready. False, with nothing changed, when no swap is pending.
bool SkivorPairSwap(uint32_t pair);
/// Puts the garment of that type and number on both figures of the pair.
void SkivorPairSetGarment(uint32_t pair, uint32_t type, int32_t number);
/// Both figures of an enabled pair show the person (a skivor), as a loaded career's user is shown again.
void SkivorPairShowPerson(uint32_t pair, int32_t person);
/// Every pair disabled, with no figures.
void SkivorPairsReset();

}  // namespace render
