// Players: how one is made to a wanted rating, and the free agents and draft classes, which belong to no team.
// They are as the game leaves them at the end of a season: every attribute at the low end of its range, and the year
// of age and of contract not yet counted.
#pragma once

#include "content/league/pay.h"
#include "content/league/recipe.h"
#include "franchise/data/ids.h"

namespace content::league {

inline constexpr int kTeamCount = 32;
inline constexpr int kUndrafted = 15;
inline constexpr int kNoJersey = 127;

struct Player {
    /// His attributes in top form, by which teams are rated.
    [[nodiscard]] Attributes AtBest() const;

    franchise::PlayerId id = 0;
    franchise::TeamId team = franchise::kFreeAgentTeam;
    const Position* position = nullptr;
    int slot = 0;  ///< PPOS
    Name name;
    Attributes attributes{};
    Attributes potential{};
    int overall = 0;
    int importance = 0;
    int seasons = 0;
    int seasonsWithTeam = 0;
    int jersey = kNoJersey;
    int draftRound = kUndrafted;
    int draftPlace = 0;
    int scoutingGrade = 0;
    Contract contract;
    Row traits;  ///< the fields that nothing else in the league depends on
};

class PlayerMaker {
public:
    PlayerMaker(const Recipe& recipe, const Positions& positions, NameGiver& names)
        : recipe_(recipe), figures_(recipe.figures), positions_(positions), names_(names)
    {}

    /// A player of one of the kinds in [talent] who has been in the league, `lift` points better than his kind.
    [[nodiscard]] Player Veteran(Dice& dice, const Position& position, int slot, std::string_view kind, double lift);

    [[nodiscard]] std::vector<Player> FreeAgents(Dice& dice);

    /// A year's prospects, in the order in which they are expected to be picked.
    [[nodiscard]] std::vector<Player> DraftClass(Dice& dice);

    [[nodiscard]] Row RowOf(const Player& player) const;

private:
    [[nodiscard]] Player Make(Dice& dice, const Position& position, int slot, double overall, int seasons);
    [[nodiscard]] Attributes AttributesFor(Dice& dice, const Position& position, int overall) const;
    [[nodiscard]] Row Traits(Dice& dice, const Player& player) const;
    /// `share` names the position's figure of players in each whole roster of the mix; without it, its roster.
    [[nodiscard]] std::vector<const Position*> PositionMix(Dice& dice, int count, std::string_view share) const;
    void PlaceInDraft(Player& player, int place) const;

    const Recipe& recipe_;
    const Setting& figures_;
    const Positions& positions_;
    NameGiver& names_;
    franchise::PlayerId nextId_ = 1;
};

}  // namespace content::league
