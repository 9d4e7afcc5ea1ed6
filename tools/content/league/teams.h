// The teams of teams.toml with their conferences, divisions, cities, stadiums and uniforms, and the special teams.
#pragma once

#include "content/league/schedule.h"

namespace content::league {

/// The items of db_teams.dat: the league's teams by slot, then these.
inline constexpr std::array kSpecialTeams = {franchise::kFreeAgentTeam, franchise::kFirstAllStarTeam,
                                             franchise::kSecondAllStarTeam, franchise::kDraftPoolTeam};

class TeamMaker {
public:
    TeamMaker(const Recipe& recipe, Tables& tables);

    /// Each slot's time zone.
    [[nodiscard]] std::vector<int> Zones() const;

    /// Adds a league team with its set-up slot, city, stadium and uniforms. `more` holds the rest of its TEAM row.
    void AddTeam(int slot, const Row& more);

    void AddSpecialTeams();

    /// The conferences and divisions, the cities without a team, and the colours.
    void AddLeague(Tables& reference);

private:
    enum class CityKind { Taken, Open };

    void AddCity(int id, const Setting& place, CityKind kind);
    void AddStadium(int id, const Setting& place, const std::string& teamName);
    void AddStadiumLight(int id);
    /// The CITY cells of the place's climate.
    [[nodiscard]] Row ClimateCells(const Setting& place) const;
    [[nodiscard]] Row AddUniforms(franchise::TeamId team, const Setting& colours);
    [[nodiscard]] size_t ColourIndex(const Setting& name) const;

    const Recipe& recipe_;
    Tables& tables_;
    Dice dice_;
    std::vector<const Setting*> teams_;  ///< by slot
};

}  // namespace content::league
