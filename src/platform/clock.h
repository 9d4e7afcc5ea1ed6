// The host's clocks. A test can fix each of them, so that a run repeats exactly.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

/// A steady count with no particular zero.
[[nodiscard]] uint64_t Microseconds();
[[nodiscard]] uint32_t Milliseconds();

/// The processor's cycle counter.
[[nodiscard]] uint64_t Cycles();

/// Milliseconds since the start of 1970, UTC.
[[nodiscard]] int64_t WallMilliseconds();
[[nodiscard]] std::tm LocalTime(int64_t wallSeconds);

/// A sleep of 0 only gives way to other threads. While the steady clock is fixed, sleeping moves it on instead.
void Sleep(uint32_t milliseconds);

/// Each of these holds a clock at a value; without one the clock runs again.
void FixMicroseconds(std::optional<uint64_t> microseconds);
void FixWallMilliseconds(std::optional<int64_t> milliseconds);

/// From here on the counter follows from this value alone. It still differs from one reading to the next, as the
/// generators that are seeded from it expect.
void FixCycles(std::optional<uint64_t> start);

}  // namespace platform
