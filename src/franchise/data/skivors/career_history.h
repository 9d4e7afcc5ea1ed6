// A skivor's career, one row of CHCA for each season that he worked, and the questions that are asked of it.
// Years are full years. A question that can't be answered is answered as for a skivor without a past.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

enum class CareerCount : size_t {
    // clang-format off
    Wins, Losses, Ties, RegularWins, RegularLosses, RegularTies, PlayoffWins, PlayoffLosses,
    ChampionshipWins, ChampionshipLosses,
    OldTitleWins, OldTitleLosses, RivalTitleWins, RivalTitleLosses,  // finals of the leagues before this one
    FirstConferenceWins, FirstConferenceLosses, SecondConferenceWins, SecondConferenceLosses,
    DivisionTitles, Awards, TopPassOffence, TopPassDefence, TopUnit, TopThreeDefence, AllStars, MostValuable,
    // clang-format on
};

inline constexpr size_t kCareerCounterCount = 26;

/// Indexed by CareerCount.
inline constexpr std::array<FourCc, kCareerCounterCount> kCareerCounterFields{
    "CHWI"_cc, "CHLO"_cc, "CCTY"_cc, "CCRW"_cc, "CCRL"_cc, "CCRT"_cc, "CHPW"_cc, "CHPL"_cc, "CCSW"_cc,
    "CCSL"_cc, "CCCW"_cc, "CCCL"_cc, "CCAF"_cc, "CCA2"_cc, "CCNW"_cc, "CCNL"_cc, "CCAW"_cc, "CCAL"_cc,
    "CCFD"_cc, "CCCY"_cc, "CCPO"_cc, "CCPD"_cc, "CCTO"_cc, "CC3D"_cc, "CCPB"_cc, "CCMV"_cc};

/// One season, or the sum of several.
struct SkivorCareerRecord {
    SkivorId skivor = 0;
    int32_t year = 0;
    TeamId team = 0;
    std::array<int32_t, kCareerCounterCount> counters{};
    int32_t lineage = 0;       ///< BLIN
    int32_t pupilsPoints = 0;  ///< only in a record from the ranking

    int32_t& operator[](CareerCount count) { return counters.at(static_cast<size_t>(count)); }
    int32_t operator[](CareerCount count) const { return counters.at(static_cast<size_t>(count)); }
    /// Adds the counters and the lineage.
    SkivorCareerRecord& operator+=(const SkivorCareerRecord& other);
};

/// The default is all years that can be stored.
struct YearRange {
    int32_t first = 1900;
    int32_t last = 2155;

    bool operator==(const YearRange&) const = default;
};

DbResult FranCareerReadSeason(SkivorId skivor, int32_t year, SkivorCareerRecord& record);
DbResult FranCareerWriteSeason(const SkivorCareerRecord& record);
/// Does nothing when he has a row for that year.
DbResult FranCareerNewSeason(SkivorId skivor, TeamId team, int32_t year);
/// The row that a scan of CHCA stands on.
DbResult FranCareerFetchRecord(const DbScan& seasons, SkivorCareerRecord& record);

/// His seasons in the range, oldest first.
[[nodiscard]] std::vector<SkivorCareerRecord> FranCareerSeasons(SkivorId skivor, YearRange years = {});

[[nodiscard]] int32_t FranCareerSum(SkivorId skivor, CareerCount count, YearRange years = {});
[[nodiscard]] SkivorCareerRecord FranCareerRecordSum(SkivorId skivor, YearRange years = {});
[[nodiscard]] int32_t FranCareerWinningSeasons(SkivorId skivor, YearRange years = {});
[[nodiscard]] int32_t FranCareerLosingSeasons(SkivorId skivor, YearRange years = {});

/// Newest first.
[[nodiscard]] std::vector<int32_t> FranCareerAwardYears(SkivorId skivor, YearRange years = {});
/// The years in which his offence, or his defence, led the league; oldest first.
[[nodiscard]] std::vector<int32_t> FranCareerYearsTo(SkivorId skivor);
[[nodiscard]] std::vector<int32_t> FranCareerYearsTd(SkivorId skivor);

/// Without a past: this year when he works for a league team, else 0.
[[nodiscard]] int32_t FranCareerFirstYear(SkivorId skivor);
[[nodiscard]] int32_t FranCareerLastYear(SkivorId skivor);
/// 0 when he never worked there.
[[nodiscard]] int32_t FranCareerFirstYearWithTeam(SkivorId skivor, TeamId team);
[[nodiscard]] int32_t FranCareerLastYearWithTeam(SkivorId skivor, TeamId team);
/// Newest first: one for each season, and each team once.
[[nodiscard]] std::vector<TeamId> FranCareerTeamsByYear(SkivorId skivor, YearRange years = {});
[[nodiscard]] std::vector<TeamId> FranCareerTeams(SkivorId skivor, YearRange years = {});

/// From his first title with the team to the last that came within four years of another; nothing without such a pair.
[[nodiscard]] std::optional<YearRange> FranCareerRepeatTitle(SkivorId skivor, TeamId team);

struct CareerStint {
    TeamId team = kNoTeam;
    YearRange years;
};

/// The unbroken run with one team that won the most title points; of equals, the latest.
[[nodiscard]] std::optional<CareerStint> FranCareerBestStint(SkivorId skivor);

/// The rows of the hair table (CHHR): hair and eyebrow styles, grouped by type.
struct HistoryEntry {
    int32_t key = 0;   ///< HRPK
    int32_t type = 0;  ///< HRTD
    int32_t id = 0;    ///< HRID, within its type
    std::string name;
    std::string mail;  ///< HRML, the model word
    std::string text;  ///< HRTX, the texture word
};

[[nodiscard]] std::optional<HistoryEntry> FranHistoryEntry(int32_t key);
[[nodiscard]] int32_t FranHistoryCount(int32_t type);
/// The key of the entry of that type and id.
[[nodiscard]] std::optional<int32_t> FranHistoryKeyOf(int32_t type, int32_t id);
/// The id of the next (previous) entry of the same type, round the end.
[[nodiscard]] std::optional<int32_t> FranHistoryNextOfType(int32_t key);
[[nodiscard]] std::optional<int32_t> FranHistoryPrevOfType(int32_t key);

}  // namespace franchise
