// The league's pay scales, and contracts written from them by the rules that the game itself applies.
// Amounts are money units unless they are called dollars.
#pragma once

#include "content/league/positions.h"

namespace content::league {

inline constexpr int kLongestContract = 7;

struct Terms {
    int total = 0;  ///< with the bonus
    int bonus = 0;
    int years = 0;
};

struct Contract {
    /// Salary and bonus share of the season that lies so many ahead; 0 once the contract has run out.
    [[nodiscard]] int CapFigure(int seasonsAhead) const;

    [[nodiscard]] Row Cells() const;

    Terms signedFor;
    Terms worth;  ///< what the player asked for
    int yearsLeft = 0;
};

class PayScale {
public:
    explicit PayScale(const Setting& figures) : pay_(figures["pay"]) {}

    [[nodiscard]] int Units(int64_t dollars) const;
    [[nodiscard]] int Cap() const { return Units(pay_["cap"].Int()); }

    /// What a player asks for over that many years; at less than 100 percent, a bargain above the minimum salary.
    [[nodiscard]] Terms Worth(const Position& position, int overall, int seasons, int years, int percent) const;

    /// SLRI, SAYP, SAYR and SADP. `tags` holds each roster position's franchise tag.
    void AddReferenceTables(const Setting& figures, const Positions& positions, std::span<const int> tags,
                            Tables& tables) const;

private:
    struct Tier {
        int64_t pay = 0;
        int64_t bonus = 0;
    };

    [[nodiscard]] int MinimumDollars(int seasons) const;
    [[nodiscard]] Tier TierDollars(const Position& position, int tier) const;
    [[nodiscard]] Tier AtOverall(const Position& position, int overall) const;
    [[nodiscard]] Row TierRow(const Position& position, int tier) const;

    const Setting& pay_;
};

}  // namespace content::league
