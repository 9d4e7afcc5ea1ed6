// The catalogue of a player's attributes, each 0..99. All but importance develop, and have a range around them in
// which the true value may move and which scouts report.
#pragma once

#include "franchise/data/db.h"

#include <array>
#include <string_view>

namespace franchise {

/// In rating order. The first 29 enter the overall rating.
enum class Attribute : int32_t {
    // clang-format off
    Strength, Agility, Speed, Acceleration, Awareness, Catching, Carrying, ThrowPower, KickPower, KickAccuracy,
    BreakTackle, Tackle, PassBlock, RunBlock, Jumping, KickReturn, RouteAccuracy, ManCoverage, PlayAction,
    PlayRecognition, Poise, Press, PressAvoidance, ShortAccuracy, MidAccuracy, DeepAccuracy, RouteCuts, ThrowOnRun,
    ZoneCoverage,
    Importance, Injury, Stamina, Toughness,
    // clang-format on
    None = 44,
};

inline constexpr size_t kAttributeCount = 33;
inline constexpr size_t kRatingAttributeCount = 29;
inline constexpr size_t kDevelopingAttributeCount = 32;

inline constexpr int32_t kHighestRating = 99;
inline constexpr int32_t kUnknownRating = 127;

struct AttributeInfo {
    static constexpr int32_t kDoesNotDevelop = -1;

    FourCc value;
    std::string_view name;
    int32_t developmentIndex;  ///< its points are in the field PPnn, nn being this plus one
    FourCc lowSpread;
    FourCc highSpread;
    FourCc weight;  ///< in PECI
};

/// Indexed by Attribute.
inline constexpr std::array<AttributeInfo, kAttributeCount> kAttributes{{
    {"PSTR"_cc, "Strength", 0, "POLS"_cc, "POLX"_cc, "PSTW"_cc},
    {"PAGI"_cc, "Agility", 3, "PLXA"_cc, "PLXB"_cc, "PAGW"_cc},
    {"PSPD"_cc, "Speed", 1, "PXSM"_cc, "PXMM"_cc, "PSEW"_cc},
    {"PACC"_cc, "Acceleration", 2, "PXAM"_cc, "PXAX"_cc, "PACW"_cc},
    {"PAWR"_cc, "Awareness", 5, "PLXC"_cc, "PLXD"_cc, "PAWW"_cc},
    {"PCTH"_cc, "Catching", 12, "PLXE"_cc, "PLXF"_cc, "PCAW"_cc},
    {"PCAR"_cc, "Carrying", 10, "PLXG"_cc, "PLXH"_cc, "PCRW"_cc},
    {"PTHP"_cc, "Throw Power", 16, "PLXI"_cc, "PLXJ"_cc, "PTPW"_cc},
    {"PKPR"_cc, "Kick Power", 29, "PLXM"_cc, "PLXN"_cc, "PKPW"_cc},
    {"PKAC"_cc, "Kick Accuracy", 30, "PLXO"_cc, "PLXP"_cc, "PKAW"_cc},
    {"PBTK"_cc, "Break Tackle", 11, "PLXQ"_cc, "PLXR"_cc, "PBTW"_cc},
    {"PTAK"_cc, "Tackle", 24, "PLXW"_cc, "PLXY"_cc, "PTCW"_cc},
    {"PPBK"_cc, "Pass Block", 23, "PLXU"_cc, "PLXV"_cc, "PPBW"_cc},
    {"PRBK"_cc, "Run Block", 22, "PLXS"_cc, "PLXT"_cc, "PRBW"_cc},
    {"PJMP"_cc, "Jumping", 4, "PLXZ"_cc, "PLQA"_cc, "PJUW"_cc},
    {"PKRT"_cc, "Kick Return", 31, "PLQB"_cc, "PLQC"_cc, "PKRW"_cc},
    {"PRTA"_cc, "Route Accuracy", 13, "PLQJ"_cc, "PLQK"_cc, "PRAW"_cc},
    {"IZIF"_cc, "Man coverage", 26, "PLQV"_cc, "PLQW"_cc, "PMCW"_cc},
    {"IZIN"_cc, "Play Action Pass", 21, "PQBQ"_cc, "PQCQ"_cc, "PAPW"_cc},
    {"IZIJ"_cc, "Play Recognition", 25, "PAAA"_cc, "PQQQ"_cc, "PPCW"_cc},
    {"IQZF"_cc, "Poise", 6, "IQZG"_cc, "IQZH"_cc, "PPOW"_cc},
    {"IZIH"_cc, "Press", 28, "PLQZ"_cc, "PLLL"_cc, "PPRW"_cc},
    {"IZIM"_cc, "Press Avoidance", 15, "PQAQ"_cc, "PAAQ"_cc, "PPVW"_cc},
    {"IZIC"_cc, "Short Accuracy", 17, "PLQP"_cc, "PLQQ"_cc, "PSAW"_cc},
    {"IZID"_cc, "Mid Accuracy", 18, "PLQR"_cc, "PLQS"_cc, "PMAW"_cc},
    {"IZIE"_cc, "deep Accuracy", 19, "PLQT"_cc, "PLQU"_cc, "PDAW"_cc},
    {"IZIA"_cc, "Route Cuts", 14, "PLQL"_cc, "PLQM"_cc, "PRCW"_cc},
    {"IZIB"_cc, "Throwing Run", 20, "PLQN"_cc, "PLQO"_cc, "PTRW"_cc},
    {"IZIG"_cc, "Zone Coverage", 27, "PLQX"_cc, "PLQY"_cc, "PZCW"_cc},
    {"PIMP"_cc, "Importance", AttributeInfo::kDoesNotDevelop, FourCc::None, FourCc::None, FourCc::None},
    {"PINJ"_cc, "Injury", 8, "PLQD"_cc, "PLQE"_cc, FourCc::None},
    {"PSTA"_cc, "Stamina", 7, "PLQF"_cc, "PLQG"_cc, FourCc::None},
    {"PTGH"_cc, "Toughness", 9, "PLQH"_cc, "PLQI"_cc, FourCc::None},
}};

/// What the screens list after the attributes' names.
inline constexpr std::string_view kAttributeMaximumLabel = "Maximum";

[[nodiscard]] constexpr const AttributeInfo& InfoOf(Attribute attribute)
{
    return kAttributes.at(static_cast<size_t>(attribute));
}

inline constexpr auto kDevelopmentOrder = [] {
    std::array<Attribute, kDevelopingAttributeCount> order{};
    for (size_t i = 0; i < kAttributes.size(); ++i) {
        if (kAttributes[i].developmentIndex != AttributeInfo::kDoesNotDevelop)
            order[static_cast<size_t>(kAttributes[i].developmentIndex)] = static_cast<Attribute>(i);
    }
    return order;
}();

/// The value fields of the attributes that enter the overall.
inline constexpr auto kRatingFields = [] {
    std::array<FourCc, kRatingAttributeCount> fields{};
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i] = kAttributes[i].value;
    return fields;
}();

/// The values of those attributes, indexed by Attribute or by number.
struct Ratings : std::array<int32_t, kRatingAttributeCount> {
    using array::operator[];
    constexpr int32_t& operator[](Attribute attribute) { return at(static_cast<size_t>(attribute)); }
    constexpr int32_t operator[](Attribute attribute) const { return at(static_cast<size_t>(attribute)); }
};

/// All kUnknownRating.
[[nodiscard]] Ratings RatingAttributesUnknown();
/// From a row that was read with kRatingFields among its fields.
[[nodiscard]] Ratings RatingsOf(const DbValueList& row);
/// From the player's row of PLAY or of a table like it.
DbResult RatingsRead(FourCc table, PlayerId player, Ratings& ratings);

/// From -2 (poor) to 2 (excellent).
[[nodiscard]] int32_t RatingTier(int32_t rating);

}  // namespace franchise
