// Every test of the core library runs with a main heap and the sine table, as the game does once its memory and math
// modules have started.
#include "core/math/angle.h"
#include "core/memory/heap.h"

#include <gtest/gtest.h>

namespace {

class HeapEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        constexpr uint32_t kMainHeapSize = 256 << 20;  // the codec tests work on large samples
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kMainHeapSize, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::AngleMathInit(), core::ErrorCode::Ok);
    }
    void TearDown() override
    {
        (void)core::AngleMathShutdown();
        core::MemShutdown();
    }
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new HeapEnvironment);

}  // namespace
