// The statistics of one game in their fixed order: the 72 of a player and the 38 of a team. A simulated game keeps
// them in arrays in this order and writes them out by code; the case of each code's last letter is its rule.
#pragma once

#include "franchise/records/stats/game_stats.h"

#include <array>

namespace franchise {

inline constexpr size_t kPlayerGameStatCount = 72;
inline constexpr size_t kTeamGameStatCount = 38;

inline constexpr std::array<FourCc, kPlayerGameStatCount> kPlayerGameStats{
    // passing, receiving and rushing
    "gaat"_cc,
    "gacm"_cc,
    "gain"_cc,
    "galN"_cc,
    "gasa"_cc,
    "gatd"_cc,
    "gaya"_cc,
    "gcca"_cc,
    "gcdr"_cc,
    "gcrL"_cc,
    "gctd"_cc,
    "gcya"_cc,
    "gcyc"_cc,
    "gu2y"_cc,
    "guat"_cc,
    "gubt"_cc,
    "gufu"_cc,
    "gulN"_cc,
    "gutd"_cc,
    "guya"_cc,
    "guyh"_cc,
    // blocking
    "gopa"_cc,
    "gosa"_cc,
    // defence
    "gdpd"_cc,
    "gdta"_cc,
    "gdtl"_cc,
    "glbl"_cc,
    "glff"_cc,
    "glfr"_cc,
    "glfy"_cc,
    "glft"_cc,
    "glsk"_cc,
    "glsa"_cc,
    "gslR"_cc,
    "gsiy"_cc,
    "gsin"_cc,
    "gsit"_cc,
    // kicking and punting
    "gkea"_cc,
    "gkeb"_cc,
    "gkem"_cc,
    "gkfa"_cc,
    "gkaa"_cc,
    "gkac"_cc,
    "gkad"_cc,
    "gkae"_cc,
    "gkfb"_cc,
    "gkfL"_cc,
    "gkfm"_cc,
    "gkma"_cc,
    "gkmc"_cc,
    "gkmd"_cc,
    "gkme"_cc,
    "gknk"_cc,
    "gktb"_cc,
    "gpat"_cc,
    "gpbl"_cc,
    "gppt"_cc,
    "gplN"_cc,
    "gpny"_cc,
    "gptb"_cc,
    "gpya"_cc,
    // returns
    "grka"_cc,
    "grkL"_cc,
    "grkt"_cc,
    "grky"_cc,
    "grpa"_cc,
    "grpL"_cc,
    "grpt"_cc,
    "grpy"_cc,
    // appearances
    "ggdp"_cc,
    "ggmP"_cc,
    "ggmS"_cc,
};

/// Where each group's statistics begin in the list above; the last entry is the list's end.
inline constexpr std::array<size_t, kStatGroupCount + 1> kPlayerGameStatGroupStart{0, 21, 23, 37, 61, 69, 72};

inline constexpr std::array<FourCc, kTeamGameStatCount> kTeamGameStats{
    "ts1d"_cc, "ts2a"_cc, "ts2c"_cc, "ts3c"_cc, "ts3d"_cc, "ts4d"_cc, "ts4c"_cc, "tsDi"_cc, "tsdf"_cc, "tsdr"_cc,
    "tsdt"_cc, "tsfr"_cc, "tsfu"_cc, "tsfl"_cc, "tsga"_cc, "tskr"_cc, "tsop"_cc, "tsof"_cc, "tsoz"_cc, "tsot"_cc,
    "tsor"_cc, "tsoy"_cc, "tspa"_cc, "tspc"_cc, "tspi"_cc, "tsPt"_cc, "tspe"_cc, "tsPy"_cc, "tspt"_cc, "tspr"_cc,
    "tspu"_cc, "tsPd"_cc, "tsra"_cc, "tsrt"_cc, "tssk"_cc, "tsta"_cc, "tsTy"_cc, "tsdd"_cc,
};

/// The place of a code in one of the lists above; a code that is not there does not compile where it is constant.
template <size_t N>
consteval size_t StatIndexIn(const std::array<FourCc, N>& codes, FourCc code)
{
    for (size_t i = 0; i < N; ++i) {
        if (codes[i] == code)
            return i;
    }
    throw "not a statistic of a game";
}

/// The group of a player statistic of a game, by its place in kPlayerGameStats.
[[nodiscard]] constexpr StatGroup PlayerGameStatGroup(size_t index)
{
    size_t group = 0;
    while (group + 1 < kPlayerGameStatGroupStart.size() && kPlayerGameStatGroupStart[group + 1] <= index)
        ++group;
    return static_cast<StatGroup>(group);
}

/// Applies a value to a total by the rule of the code; rules that are refused leave the total, and say so.
[[nodiscard]] constexpr bool StatAccumulate(FourCc code, int32_t& total, int32_t value)
{
    switch (StatRule(code)) {
    case StatAccumulation::Add:
        total += value;
        return true;
    case StatAccumulation::Maximum:
        total = total > value ? total : value;
        return true;
    case StatAccumulation::Replace:
        total = value;
        return true;
    default:
        return false;
    }
}

}  // namespace franchise
