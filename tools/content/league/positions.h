// The roster positions and depth-chart roles as league.toml describes them, the overall rating that follows from
// their weights, and the reference tables that give the game the same weights.
#pragma once

#include "content/league/rows.h"
#include "content/league/setting.h"

#include <array>
#include <string_view>

namespace content::league {

struct Attribute {
    std::string_view name;  ///< in league.toml
    FourCc value;
    FourCc rangeAbove;
    FourCc weight = FourCc::None;  ///< in PECI; none for those that the overall rating ignores
};

inline constexpr auto kAttributes = std::to_array<Attribute>({
    {"strength", "PSTR"_cc, "POLX"_cc, "PSTW"_cc},
    {"agility", "PAGI"_cc, "PLXB"_cc, "PAGW"_cc},
    {"speed", "PSPD"_cc, "PXMM"_cc, "PSEW"_cc},
    {"acceleration", "PACC"_cc, "PXAX"_cc, "PACW"_cc},
    {"awareness", "PAWR"_cc, "PLXD"_cc, "PAWW"_cc},
    {"catching", "PCTH"_cc, "PLXF"_cc, "PCAW"_cc},
    {"carrying", "PCAR"_cc, "PLXH"_cc, "PCRW"_cc},
    {"throw_power", "PTHP"_cc, "PLXJ"_cc, "PTPW"_cc},
    {"kick_power", "PKPR"_cc, "PLXN"_cc, "PKPW"_cc},
    {"kick_accuracy", "PKAC"_cc, "PLXP"_cc, "PKAW"_cc},
    {"break_tackle", "PBTK"_cc, "PLXR"_cc, "PBTW"_cc},
    {"tackle", "PTAK"_cc, "PLXY"_cc, "PTCW"_cc},
    {"pass_block", "PPBK"_cc, "PLXV"_cc, "PPBW"_cc},
    {"run_block", "PRBK"_cc, "PLXT"_cc, "PRBW"_cc},
    {"jumping", "PJMP"_cc, "PLQA"_cc, "PJUW"_cc},
    {"kick_return", "PKRT"_cc, "PLQC"_cc, "PKRW"_cc},
    {"route_accuracy", "PRTA"_cc, "PLQK"_cc, "PRAW"_cc},
    {"man_coverage", "IZIF"_cc, "PLQW"_cc, "PMCW"_cc},
    {"play_action", "IZIN"_cc, "PQCQ"_cc, "PAPW"_cc},
    {"play_recognition", "IZIJ"_cc, "PQQQ"_cc, "PPCW"_cc},
    {"poise", "IQZF"_cc, "IQZH"_cc, "PPOW"_cc},
    {"press", "IZIH"_cc, "PLLL"_cc, "PPRW"_cc},
    {"press_avoidance", "IZIM"_cc, "PAAQ"_cc, "PPVW"_cc},
    {"short_accuracy", "IZIC"_cc, "PLQQ"_cc, "PSAW"_cc},
    {"mid_accuracy", "IZID"_cc, "PLQS"_cc, "PMAW"_cc},
    {"deep_accuracy", "IZIE"_cc, "PLQU"_cc, "PDAW"_cc},
    {"route_cuts", "IZIA"_cc, "PLQM"_cc, "PRCW"_cc},
    {"throw_on_run", "IZIB"_cc, "PLQO"_cc, "PTRW"_cc},
    {"zone_coverage", "IZIG"_cc, "PLQY"_cc, "PZCW"_cc},
    {"injury", "PINJ"_cc, "PLQE"_cc},
    {"stamina", "PSTA"_cc, "PLQG"_cc},
    {"toughness", "PTGH"_cc, "PLQI"_cc},
});

/// One number for each of kAttributes.
using Attributes = std::array<int, kAttributes.size()>;

/// The place in kAttributes of the attribute with that code.
consteval size_t AttributeIndex(FourCc code)
{
    size_t index = 0;
    while (kAttributes.at(index).value != code)
        ++index;
    return index;
}

inline constexpr int kTopRating = 99;
inline constexpr int kPlayerPositionCount = 21;  ///< the depth slots after them are roles
inline constexpr size_t kRosterPositionCount = 17;
inline constexpr size_t kRoleCount = 5;
inline constexpr size_t kPhilosophyCount = 10;

/// How the overall rating is worked out at one position.
struct Weighting {
    /// The game's formula, held within 12..99.
    [[nodiscard]] int Overall(const Attributes& attributes) const;

    Attributes weights{};
    float zeroAt = 0;  ///< the weighted average that rates 0
    float topAt = 0;   ///< and the one that rates 99
};

struct Position {
    [[nodiscard]] int Figure(std::string_view key) const { return (*setting)[key].Int(); }
    [[nodiscard]] int ImprovingSeasons() const { return (*setting)["career"].Low(); }
    [[nodiscard]] int PeakSeasons() const { return (*setting)["career"].High(); }

    const Setting* setting = nullptr;
    int number = 0;          ///< PDRP
    std::vector<int> slots;  ///< PPOS
    Attributes typical{};
    Weighting weighting;  ///< by the default philosophy
};

class Positions {
public:
    explicit Positions(const Setting& figures);

    [[nodiscard]] const std::vector<Position>& All() const { return positions_; }

    /// The position that a text of league.toml names.
    [[nodiscard]] const Position& Named(const Setting& name) const;

    /// Whether an attribute is a matter of the body, in which the best and the worst differ less.
    [[nodiscard]] bool IsPhysical(size_t attribute) const { return physical_[attribute] != 0; }

    /// PLPS, DRPS, POSG, PECI, DCSB and the career spans.
    void AddReferenceTables(Tables& tables) const;

private:
    void AddSchemes(Tables& tables) const;
    void AddWeights(int slot, const Setting& ratings, Tables& tables) const;
    /// DCSB: which positions may fill each depth slot.
    void AddSlotBasis(Tables& tables) const;

    const Setting& figures_;
    std::vector<Position> positions_;
    Attributes physical_{};
};

}  // namespace content::league
