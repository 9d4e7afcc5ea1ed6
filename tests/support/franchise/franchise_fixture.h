// The game's databases as a test finds them: the engine in strict mode, the databases of the whole run started from
// the compiled content, and a franchise opened on the starter league. Every fault that strict mode reports fails the
// test that caused it.
#pragma once

#include "support/franchise/random_streams_scope.h"

#include "franchise/data/db.h"
#include "franchise/data/ids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace core {
struct StateBlockGroup;
}

namespace test {

/// Where the build puts the compiled content.
[[nodiscard]] std::filesystem::path DataDir();

/// The game's numbered random streams for as long as it lives, in a state block group of their own, as the front end
/// and the office have them: the league's draws that decide a result come from the game's stream.
class GameRandomStreams {
public:
    explicit GameRandomStreams(uint32_t seed);
    ~GameRandomStreams();
    GameRandomStreams(const GameRandomStreams&) = delete;
    GameRandomStreams& operator=(const GameRandomStreams&) = delete;

    [[nodiscard]] bool Ready() const { return ready_; }

private:
    core::StateBlockGroup* group_ = nullptr;
    bool registry_ = false;
    bool ready_ = false;
};

class GameDatabasesTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Opens the starter league's franchise (item 5), as the default database.
    void OpenFranchise();
    /// What strict mode has reported so far; the teardown fails the test on any that are left.
    std::vector<std::string> faults;
    /// The fixture makes the game's random streams, from which franchise code draws outside a match too; a test that
    /// builds its own state block registry makes them itself.
    [[nodiscard]] virtual bool OwnsRandomStreams() const { return true; }

private:
    RandomStreamsScope streams_;
    std::filesystem::path previousDir_;
    std::filesystem::path dataHome_;
    bool franchiseOpen_ = false;
};

class FranchiseTest : public GameDatabasesTest {
protected:
    void SetUp() override
    {
        GameDatabasesTest::SetUp();
        OpenFranchise();
    }
    /// Makes the head skivor of the team the user's, and nobody else.
    static void HandTheUserTheTeam(franchise::TeamId team);
    /// Makes the head skivor of the league's first team the user's, and nobody else.
    static void HandTheUserTheFirstTeam();
};

}  // namespace test
