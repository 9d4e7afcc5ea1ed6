/*
 * Feeds CheckMinimumSystem made-up memory figures and clock speeds, so the verdict and message for
 * each can be checked without depending on the host machine.
 */
#include "shell/app/entry.h"

#include <gtest/gtest.h>

#include <string>

namespace shell {
namespace {

constexpr uint64_t kMb = kMegabyte;

TEST(MinimumSystem, ErrorsThenWarningsThenTheLowMemoryQuestion)
{
    struct Case {
        const char* what;
        // Filled by position in the table below, so the rows depend on the field order of
        // MemoryStatus.
        platform::MemoryStatus memory;
        int32_t mhz;
        SystemVerdict verdict;
        const char* says;
    };
    // Rows sit on either side of a limit: 100 + 100 MB falls short of 210 where 100 + 200 MB
    // passes, and a load of 71 asks the question where 70 does not. The 223 MB row keeps 215 MB
    // free, so the 210 MB error cannot hide its warning.
    const Case kCases[] = {
        {"plenty", {2048 * kMb, 1024 * kMb, 0, 50}, 2000, SystemVerdict::Fit, ""},
        {"free memory and swap under 210 MB",
         {2048 * kMb, 100 * kMb, 100 * kMb, 95},
         2000,
         SystemVerdict::Unfit,
         "Not enough memory available--try closing other applications or increasing virtual memory settings."},
        {"swap makes up what physical memory lacks",
         {2048 * kMb, 100 * kMb, 200 * kMb, 95},
         2000,
         SystemVerdict::Fit,
         ""},
        {"a slow processor",
         {2048 * kMb, 1024 * kMb, 0, 50},
         794,
         SystemVerdict::Weak,
         "Continue and run the game anyway?"},
        {"a clock the host does not give", {2048 * kMb, 1024 * kMb, 0, 50}, 0, SystemVerdict::Fit, ""},
        {"less than 224 MB in all",
         {223 * kMb, 215 * kMb, 0, 4},
         2000,
         SystemVerdict::Weak,
         "You may experience poor overall game performance"},
        {"little free at a high load",
         {2048 * kMb, 15 * kMb, 300 * kMb, 71},
         2000,
         SystemVerdict::LowMemory,
         "Warning:  The system is running low on memory, which may cause poor performance.\n\nContinue?"},
        {"little free at a load of 70", {2048 * kMb, 15 * kMb, 300 * kMb, 70}, 2000, SystemVerdict::Fit, ""},
    };
    for (const Case& c : kCases) {
        const SystemCheck check = CheckMinimumSystem(c.memory, c.mhz);
        EXPECT_EQ(check.verdict, c.verdict) << c.what;
        // An empty string is found in any message, so Fit rows need the separate emptiness check
        // below.
        EXPECT_NE(check.message.find(c.says), std::string::npos) << c.what << ": " << check.message;
        if (c.verdict == SystemVerdict::Fit) {
            EXPECT_TRUE(check.message.empty()) << c.what;
        }
    }
}

TEST(MinimumSystem, AnErrorOrWarningOpensWithTheRequirementsLine)
{
    const SystemCheck check = CheckMinimumSystem({2048 * kMb, 1024 * kMb, 0, 50}, 500);
    // Searching back from position 0 can match only at the very start, so 0 means the message
    // begins with this line.
    EXPECT_EQ(check.message.rfind("Your computer fails to meet the minimum system requirements.\n\n", 0), 0u);
}

}  // namespace
}  // namespace shell
