// A team's players: under contract and under the cap, numbered, listed on a depth chart and rated as a team.
#pragma once

#include "content/league/players.h"

namespace content::league {

class Roster {
public:
    Roster(franchise::TeamId team, const Setting& figures, const Positions& positions, PlayerMaker& maker, Dice& dice);

    [[nodiscard]] const std::vector<Player>& Players() const { return players_; }

    /// The team's overall rating, TROV.
    [[nodiscard]] int Strength() const;

    /// The fields of TEAM that follow from its players: ratings, payroll and jerseys.
    [[nodiscard]] Row TeamCells() const;

    void AddDepthChart(Tables& tables) const;

private:
    static constexpr size_t kSlotCount = kPlayerPositionCount + kRoleCount;

    void Recruit(PlayerMaker& maker, Dice& dice);
    void SignContracts(Dice& dice);
    void HandOutJerseys(Dice& dice);
    void WeighImportance();
    void ListPositions();
    void ListRoles();

    [[nodiscard]] int Payroll(int seasonsAhead) const;
    [[nodiscard]] int Rating(size_t unit) const;

    franchise::TeamId team_;
    const Setting& figures_;
    const Positions& positions_;
    std::vector<Player> players_;
    std::array<std::vector<size_t>, kSlotCount> depth_;  ///< places in players_
};

/// Each roster position's franchise tag: the mean of its five highest cap figures.
[[nodiscard]] std::vector<int> FranchiseTags(std::span<const Roster> rosters);

}  // namespace content::league
