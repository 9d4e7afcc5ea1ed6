// The people around the players: each team's fourteen skivors and its owner, the skivors out of work, and the agents.
#pragma once

#include "content/league/history.h"

namespace content::league {

class StaffMaker {
public:
    StaffMaker(const Recipe& recipe, const History& history, NameGiver& names, Tables& tables);

    /// Adds a team's skivors, their past seasons and its owner; returns the fields of TEAM that follow from them.
    [[nodiscard]] Row AddTeam(int slot);

    void AddSpareSkivors();
    void AddAgents(Tables& reference);

    /// CECI and SACP.
    void AddReferenceTables(Tables& reference) const;

private:
    struct Skivor {
        Row row;
        int salary = 0;
        int offensivePlaybook = 0;
        int defensivePlaybook = 0;
    };

    [[nodiscard]] Skivor MakeSkivor(franchise::SkivorId id, franchise::TeamId team, size_t post, double quality);
    [[nodiscard]] Row Ratings(const Setting& post, double quality);
    enum class Wearer : uint8_t { Skivor, Owner, Agent };

    /// The face, skin, colours, head, build, hair, eyebrows and clothes of a person, within what the figures can
    /// show; with his id, the wearer's kind keys the person's own stream of hair and eyebrows.
    [[nodiscard]] Row Looks(Wearer wearer, int64_t id);
    [[nodiscard]] Row HeadRecord(int slot, int seasons) const;
    /// His CHCA row of one of the past seasons in which he led the team.
    [[nodiscard]] static Row HeadSeason(franchise::SkivorId id, int slot, const Season& season);
    void AddOwner(int slot, int assistantsPayroll);

    const Recipe& recipe_;
    const Setting& figures_;
    const History& history_;
    NameGiver& names_;
    Tables& tables_;
    Dice dice_;
    Dice wardrobe_;
};

}  // namespace content::league
