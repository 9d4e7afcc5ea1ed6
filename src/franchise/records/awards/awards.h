// The players' awards of a week (AWPL) and of a season (AYPL), and what their calculations share.
#pragma once

#include "franchise/data/db.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace franchise {

/// In place of a conference.
inline constexpr int32_t kWholeLeague = 3;

/// AWPL.PAat.
enum class WeeklyAward : int32_t { Offence, Defence };

/// AYPL.PAat.
enum class SeasonAward : int32_t {
    MostValuable,
    OffensivePlayer,
    DefensivePlayer,
    OffensiveRookie,
    DefensiveRookie,
    Quarterback,
    RunningBack,
    Receiver,
    OffensiveLineman,
    DefensiveLineman,
    Linebacker,
    DefensiveBack,
    Kicker,
    Skivor,
    AllStar,
};

/// MostValuable to Kicker.
inline constexpr int32_t kPlayerSeasonAwardCount = 13;

struct AwardCandidate {
    int32_t id = kNoPlayer;  ///< the player, or for SeasonAward::Skivor the skivor
    TeamId team = kNoTeam;
    int32_t conference = kWholeLeague;
    int32_t score = 0;
};

/// Those who score above 0, best first.
using AwardRanking = std::vector<AwardCandidate>;

[[nodiscard]] std::string_view AwardName(WeeklyAward award);
[[nodiscard]] std::string_view AwardSeasonName(SeasonAward award);

/// The score of a game's line for a weekly award: for the offence gatd, gutd, gctd, gain, gufu, gaya, guya and gcya;
/// for the defence gsin, glff, glfr, glsk, gdta, gsit and glft.
[[nodiscard]] int32_t AwardScoreWeekly(WeeklyAward award, std::span<const int32_t> inputs);
/// The same as the database calls it for a row of a game's candidate table: the inputs, then PCAP, which it fills.
/// Another kind, or no row, leaves the row as it is.
bool AwardScoreWeekly(DbValueList* row, int32_t kind);

/// After each game: in the regular season of a franchise under way, its best players challenge the week's holders.
DbResult AwardWeeklyStep();
/// The same for the game in GINF, whatever the week: the winner's players are favoured, and a forced result names
/// nobody.
DbResult AwardWeeklyForGame();
/// The figures of a weekly award, such as "PASS TD: 3 PASS YDS: 312 ".
DbResult AwardWeeklyStatLine(PlayerId player, int32_t week, std::string& line);

/// The score of a season line for an award, its inputs in the award's order: for the most valuable player satd,
/// sutd, sctd, saya, suya, scya, sain, sufu, ssin, slfr, slff, slsk, sdta, skfm and the team's wins; for the offence
/// satd, sutd, sctd, saya, suya, scya, sain, sufu, wins and the side of the player's position; for the defence ssin,
/// slff, slfr, slsk, sdta, wins, side; passers saat, saya, sacm, satd, sain, wins; backs and receivers sutd, sctd,
/// suya, scya, sufu, wins; linemen sopa, sosa, the overall rating, wins; the defensive groups ssin, slff, slfr, slsk,
/// sdta, wins; kickers skfm, skfa, skem, skea, sktb, sknk; skivors the team's rating and its wins.
[[nodiscard]] int32_t AwardScoreSeason(SeasonAward award, std::span<const int32_t> inputs);
/// The same for a row of a season candidate table, whose offence and defence awards hold the player's position in
/// place of its side; the defensive groups are scored as DefensiveBack. Another type, or no row, changes nothing.
bool AwardScoreSeason(DbValueList* row, int32_t type);

/// This season's ranking for an award, in a conference or kWholeLeague. Among skivors the lowest score is the best.
/// NoSuchCallback when the season awards' routine is not registered.
DbResult AwardSeasonCandidates(int32_t conference, SeasonAward award, AwardRanking& ranking);

/// Each head skivor's rating points per win this season, into SKVR.COAP; the fewer the better.
DbResult SkivorValuesUpdate();

/// Clears the weekly awards. A new franchise then takes its past awards from the data file.
DbResult AwardNewSeason();

}  // namespace franchise
