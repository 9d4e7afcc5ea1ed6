// A small franchise database for the simulation's tests: the real engine with every franchise table of the schema,
// and teams whose rosters, depth charts and head skivors are made from a strength and a seed.
#pragma once

#include "content/database/builder.h"
#include "franchise/data/db.h"

#include <memory>

namespace franchise::test {

/// TEAM.TOID is the id plus this.
inline constexpr int32_t kIdentityOffset = 100;

struct TeamMake {
    TeamId id;
    int32_t strength;         ///< 0..99, the level of every rating
    uint32_t seed;            ///< spreads the players' ratings around that level
    int32_t frontSeven = 60;  ///< CDTY: below 50 a three-four
    int32_t teamRating = 75;  ///< TEAM's unit ratings, 0..99
};

class SimLeague {
public:
    SimLeague();
    ~SimLeague();

    /// The team's row, its head skivor, and its players and depth chart in the match's tables.
    void AddTeam(const TeamMake& team);
    /// GINF for a game of the two teams, in a week of the season: before `firstPlayoff` it is not a play-off game.
    void SetGame(TeamId home, TeamId away, int32_t week, int32_t firstPlayoff, int32_t gameNumber = 0);
    /// Empties the tables that one game fills.
    void ClearGame();
    /// Seeds the simulation and the league's stream, plays the game that GINF holds, and gives the driver's result.
    DbResult PlayGame(uint64_t seed);
    /// A game option of the settings database.
    void SetOption(FourCc field, int32_t value);

    [[nodiscard]] FourCc Database() const { return builder_->Database(); }

private:
    std::unique_ptr<content::DatabaseBuilder> builder_;
    std::unique_ptr<content::DatabaseBuilder> settings_;  ///< attached as the settings database
    int32_t nextPlayer_ = 1;
    int32_t nextSkivor_ = 1;
};

}  // namespace franchise::test
