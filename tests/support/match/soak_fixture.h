// What the match's soak programs share: a franchise whose league plays headless matches, and the settings a soak
// takes from its environment (how many seeds or plays, which seed first).
#pragma once

#include "core/state/state_blocks.h"
#include "match/flow/standalone/headless_match.h"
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

/// The two starter teams that seed `seed` sets against each other: every team in turn, each time with another
/// opponent, so that a soak over many seeds meets the whole league.
inline void PairTeamsForSeed(uint32_t seed, HeadlessMatchOptions& options)
{
    const uint32_t i = seed - 1;
    options.homeTeam = static_cast<int32_t>(1 + (2 * i) % 32);
    options.awayTeam = static_cast<int32_t>(1 + (2 * i + 1 + (i / 16) * 2) % 32);
    if (options.awayTeam == options.homeTeam)
        options.awayTeam = 1 + options.homeTeam % 32;
    options.seed = seed;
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
