/*
 * Checks the per-thread last error, the 60-per-second tick clock, local time, operating system
 * classes and the processor probe. Time tests pin the platform clock to known values, so results
 * are exact and no test really waits. Those pins and the time zone are process-wide, so each test
 * puts them back.
 */
#include "core/last_error.h"
#include "core/system.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

namespace core {
namespace {

TEST(LastError, EachThreadKeepsItsOwn)
{
    SetLastErrorCode(ErrorCode::SortNotStarted);
    ErrorCode seenByWorker = ErrorCode::Ok;
    std::thread worker([&] {
        seenByWorker = GetLastErrorCode();
        SetLastErrorCode(ErrorCode::PoolEmpty);
    });
    // The join also makes the plain variable written by the worker readable here without a lock.
    worker.join();
    EXPECT_EQ(seenByWorker, ErrorCode::Ok) << "a new thread starts with no error";
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::SortNotStarted) << "the worker's error stays the worker's";
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::SortNotStarted) << "reading does not clear it";
    // Returns the code it was given, and leaves this thread without an error for the tests that
    // follow.
    EXPECT_EQ(SetLastErrorCode(ErrorCode::Ok), ErrorCode::Ok);
}

// The upper 16 bits give the library and the lower 16 the error within it: 0x180003 is error 3 of
// library 0x18.
TEST(LastError, CodesNameTheirLibraryInTheHighHalf)
{
    EXPECT_EQ(static_cast<uint32_t>(ErrorCode::SysAlreadyStarted), 0x20001u);
    EXPECT_EQ(static_cast<uint32_t>(ErrorCode::TaskListFull), 0x80003u);
    EXPECT_EQ(static_cast<uint32_t>(ErrorCode::RemapOutOfRange), 0x180003u);
    EXPECT_EQ(static_cast<uint32_t>(ErrorCode::CurveNotStarted), 0x1E0002u);
}

class SystemClock : public testing::Test {
protected:
    void SetUp() override { platform::FixMicroseconds(kStart); }
    // The shutdown result is ignored because a test may have stopped the system already. An empty
    // value hands the clock back to real time.
    void TearDown() override
    {
        (void)SysShutdown();
        platform::FixMicroseconds(std::nullopt);
    }

    // Far from zero, so ticks counted from the clock's origin and not from SysInit would show up
    // as wrong.
    static constexpr uint64_t kStart = 123'456'000'000;
};

TEST_F(SystemClock, TicksAreSixtiethsOfASecondSinceStart)
{
    EXPECT_EQ(SysTicks60(), 0u) << "nothing before the start";
    ASSERT_EQ(SysInit(), ErrorCode::Ok);
    EXPECT_EQ(SysTicks60(), 0u);
    // Ticks are rounded down: 16 ms is 0.96 of a tick and gives 0, 17 ms is 1.02 and gives 1.
    constexpr std::pair<uint64_t, uint32_t> kReadings[] = {{16, 0}, {17, 1}, {50, 3}, {1000, 60}, {90'000, 5400}};
    for (const auto& [milliseconds, ticks] : kReadings) {
        platform::FixMicroseconds(kStart + milliseconds * 1000);
        EXPECT_EQ(SysTicks60(), ticks) << milliseconds << " ms";
    }
    // Moves the pinned clock from 90 to 91 seconds, and 91 * 60 is 5460.
    SysSleep(1000);
    EXPECT_EQ(SysTicks60(), 5460u) << "a sleep moves a fixed clock on";
}

// A refused second start must not reset the origin: one second after the first start the clock
// still reads 60.
TEST_F(SystemClock, StartAndStopOutOfTurnAreRefused)
{
    EXPECT_EQ(SysShutdown(), ErrorCode::SysNotStarted);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::SysNotStarted);
    ASSERT_EQ(SysInit(), ErrorCode::Ok);
    platform::FixMicroseconds(kStart + 1'000'000);
    EXPECT_EQ(SysInit(), ErrorCode::SysAlreadyStarted);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::SysAlreadyStarted);
    EXPECT_EQ(SysTicks60(), 60u) << "the first clock runs on";
    EXPECT_EQ(SysShutdown(), ErrorCode::Ok);
    EXPECT_EQ(SysTicks60(), 0u);
}

TEST(SystemTime, LocalTimeCarriesHundredths)
{
    const char* oldZone = std::getenv("TZ");
    // Copied because setenv may invalidate the text getenv returned. Later `oldZone` serves just
    // to tell an unset variable from an empty one.
    const std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 2003-08-14 13:05:07.459 UTC
    constexpr int64_t kMoment = 1'060'866'307'459;
    platform::FixWallMilliseconds(kMoment);
    const SysTimeT local = SysLocalTime();
    EXPECT_EQ(SysTimeNow(), kMoment / 1000);
    platform::FixWallMilliseconds(std::nullopt);
    // A zone that was unset is removed again, and tzset makes the C library notice the change.
    oldZone ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
    tzset();

    EXPECT_EQ(local.hour, 13);
    EXPECT_EQ(local.minute, 5);
    EXPECT_EQ(local.second, 7);
    // The 459 ms are cut down to 45, not rounded to 46.
    EXPECT_EQ(local.hundredths, 45);
    EXPECT_EQ(local.day, 14);
    // Months count from 1 and the year is complete, unlike the fields of the C library's tm.
    EXPECT_EQ(local.month, 8);
    EXPECT_EQ(local.year, 2003);
}

TEST(SystemTime, OperatingSystemClasses)
{
    using enum SysOsClassT;
    // Each version is platform, major, minor and a letter. The letter matters for some: B or C
    // after 1.4.0 selects another class, while the x after 2.5.1 changes nothing. A version
    // between known ones, such as 1.4.20, is Unknown and not matched to a neighbour.
    const std::pair<OsVersion, SysOsClassT> kCases[] = {
        {{1, 4, 0, 0}, Consumer95},   {{1, 4, 0, 'B'}, Consumer95Osr2}, {{1, 4, 0, 'C'}, Consumer95Osr2},
        {{1, 4, 10, 0}, Consumer98},  {{1, 4, 10, 'A'}, Consumer98Se},  {{1, 4, 90, 0}, ConsumerMe},
        {{2, 3, 51, 0}, Business4},   {{2, 4, 0, 0}, Business4},        {{2, 5, 0, 0}, Business5},
        {{2, 5, 1, 'x'}, Business51}, {{2, 5, 2, 0}, Unknown},          {{2, 6, 0, 0}, Unknown},
        {{1, 4, 20, 0}, Unknown},     {{0, 0, 0, 0}, Unknown},
    };
    for (const auto& [version, osClass] : kCases)
        EXPECT_EQ(SysOsClassOf(version), osClass) << version.platform << " " << version.major << "." << version.minor;
    EXPECT_EQ(SysOsClass(), Unknown);
}

TEST(CpuProbe, MeasuresAClockAndItsTicks)
{
    const CpuFacts& facts = CpuProbe();
    EXPECT_GT(facts.megahertz, 0u);
    // Megahertz are cycles per microsecond, and a sixtieth of a second is about 16666.666 of
    // those; 3000 MHz gives 49,999,998.
    EXPECT_EQ(facts.cyclesPerTick, static_cast<uint32_t>(facts.megahertz * 16666.666));
    // Compares addresses: a second call must return the same object.
    EXPECT_EQ(&CpuProbe(), &facts) << "measured once";
}

}  // namespace
}  // namespace core
