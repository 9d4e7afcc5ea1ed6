// The seasons before a career begins, played out by chance from the teams' strength so that standings, the draft
// order and the head skivors' records all tell one story. Season 0 has just ended; earlier ones are negative.
#pragma once

#include "content/league/schedule.h"

namespace content::league {

struct Tally {
    void Add(int scored, int allowed);
    Tally& operator+=(const Tally& more);

    /// Thousandths of its games that it won.
    [[nodiscard]] int Percentage() const;

    int wins = 0;
    int losses = 0;
    int pointsFor = 0;
    int pointsAgainst = 0;
};

/// How a season ended for a team, as OTRS.TSRL stores it.
enum class Finish { Champion, RunnerUp, PlayOffs, Missed };

struct TeamSeason {
    Tally all, home, away, conference, division, playOffs;
    int streak = 0;  ///< wins above zero, losses below
    int longestWinStreak = 0;
    int widestWin = 0;
    int widestLoss = 0;
    int leagueRank = 0;
    int conferenceRank = 0;
    int divisionRank = 0;
    int seed = 0;  ///< in its conference's play-offs, from 1; 0 for none
    WeekType reached = WeekType::Regular;
    Finish finish = Finish::Missed;
};

struct Season {
    int year = 0;
    std::array<TeamSeason, kTeamCount> teams;  ///< by slot
    std::vector<Row> games;                    ///< as SCHD holds them
};

class History {
public:
    /// `strengths` holds each slot's overall rating today.
    History(const Setting& figures, std::span<const Game> schedule, std::span<const int> strengths, Dice& dice);

    /// The latest first.
    [[nodiscard]] const std::vector<Season>& Seasons() const { return seasons_; }

    /// The fields of TEAM with its standing in the last two seasons.
    [[nodiscard]] Row TeamCells(int slot) const;

    /// OTRS, the last season's games, and the picks of the coming draft.
    void AddRows(int draftRounds, Tables& tables) const;

private:
    std::vector<Season> seasons_;
};

}  // namespace content::league
