// The node arrays that compiled conditions hand on to each other: a condition that ends at the program's exit, as
// those of a database left open do, after the arrays' spare list was first used, leaves the heap whole.
#include "tdb/statements/compiled_condition.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>

namespace tdb::statements {
namespace {

/// Made, and then given a condition, in a fresh process: the condition ends among the static destructors after the
/// spare list, which the first condition brought into being, would have ended.
[[noreturn]] void ExitWithAConditionAlive()
{
    static std::unique_ptr<CompiledCondition> lasting;
    lasting = std::make_unique<CompiledCondition>();
    std::ignore = lasting->And(0, 0);
    {
        CompiledCondition ended;
        std::ignore = ended.And(0, 0);
    }
    std::exit(EXIT_SUCCESS);
}

TEST(CompiledConditionDeathTest, AConditionThatEndsAtTheProgramsExitGivesItsArrayBackSafely)
{
    // A fresh process, so that no condition was made before the lasting one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithAConditionAlive(), ::testing::ExitedWithCode(EXIT_SUCCESS), "");
}

}  // namespace
}  // namespace tdb::statements
