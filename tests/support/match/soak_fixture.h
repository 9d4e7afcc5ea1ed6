// What the match's soak programs share: a franchise whose league plays headless matches, and the settings a soak
// takes from its environment (how many seeds or plays, which seed first).
#pragma once

#include "core/state/state_blocks.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace match::soak {

/// The soak setting `name` from the environment as a whole number, or `fallback` where it is not set.
inline int32_t SettingOr(const char* name, int32_t fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

/// A franchise whose matches hold their own random streams, with the state block registry that a match needs.
class MatchSoakTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match's group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
    }
    void TearDown() override
    {
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
};

}  // namespace match::soak
