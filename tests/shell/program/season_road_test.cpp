// A user's road through the first weeks of a season in the real program, with nothing but keys: a career that the
// career driver saved at its start-of-year meeting is continued from the main menu; the owner is heard out, the
// task is ended on the office's question, open time is left with `]`, the weekly staff meeting is held in the meeting
// room with the staff member who has something to say, and the calendar runs the season ahead to the team's first
// game. Each step reads what the screen shows, and the end checks the database. A second road runs the calendar on
// into the regular season and follows it on the league pages: the schedule, two box scores, the standings, the
// leaders and the news.

#include "driver_career.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/ui_text.h"
#include "program_home.h"
#include "road_steps.h"
#include "season_hand.h"
#include "shell/app/entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace season_road;

class SeasonRoad : public ProgramHome {};

/// How many times the office has asked whether the user is done with the owner's meeting.
std::ptrdiff_t MeetingAsked(const SeasonHand& seen)
{
    return std::ranges::count(seen.askedDone, franchise::TaskType::StartOfYearMeeting);
}

TEST_F(SeasonRoad, TheOwnerAndTheStaffAreHeardWhereTheyMeetAndTheCalendarRunsTheSeasonToTheFirstGamesResult)
{
    using franchise::TaskType;
    SaveDriverCareer(home_);
    SeasonHand hand;
    RunToFirstGame run;
    run.Bind(hand);
    // The staff meeting's first-time help as its popup shows it, in capitals, read while the texts are loaded.
    std::string help;
    const auto shown = [](std::string_view id) {
        std::string text = franchise::LookupUiText(id);
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    };
    const auto tick = [&] {
        if (help.empty() && franchise::LookupUiText("HP52") != "HP52")
            help = "popup " + shown("HP52") + " [OK] " + shown("HP53");
        hand.Tick();
    };
    const int code = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    const std::string road = hand.Road();
    ASSERT_FALSE(hand.hung) << "the road stopped; it went:" << road;

    // Each task runs where it is held: the owner's in the user's office, the staff's in the meeting room.
    const auto roomOf = [&](TaskType task) {
        const auto found = std::ranges::find(hand.rooms, task, &std::pair<TaskType, office::RoomIndex>::first);
        return found == hand.rooms.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_EQ(roomOf(TaskType::StartOfYearMeeting), office::RoomIndex::Office);
    EXPECT_EQ(roomOf(TaskType::WeeklyStaffMeeting), office::RoomIndex::MeetingRoom);
    EXPECT_EQ(roomOf(TaskType::OpenTime), office::RoomIndex::Office) << "the meeting over, the user is back";
    // Somebody at each meeting had something to say, and said it where the meeting is held.
    const auto talkAt = [&](TaskType task) { return std::ranges::find(hand.talks, task, &SeasonHand::Talk::task); };
    ASSERT_NE(talkAt(TaskType::StartOfYearMeeting), hand.talks.end());
    ASSERT_NE(talkAt(TaskType::WeeklyStaffMeeting), hand.talks.end()) << "the staff member who waits is heard";
    EXPECT_EQ(talkAt(TaskType::WeeklyStaffMeeting)->room, office::RoomIndex::MeetingRoom);
    EXPECT_FALSE(talkAt(TaskType::WeeklyStaffMeeting)->line.empty());
    // The staff meeting opens, the first time, with its help, which OK puts away.
    EXPECT_NE(std::ranges::find(hand.trace, help), hand.trace.end()) << "the staff meeting's first-time help";
    // Once all is said, the office asks whether the user is done, and his YES moves the day on.
    EXPECT_NE(std::ranges::find(hand.askedDone, TaskType::StartOfYearMeeting), hand.askedDone.end());
    EXPECT_NE(std::ranges::find(hand.askedDone, TaskType::WeeklyStaffMeeting), hand.askedDone.end());

    run.ExpectTheGamesResult(hand);
}

// A user who answers NO when the office asks whether he is done with the owner's meeting stays in it, with the owner
// gone and nothing left to say. The office has asked once for the task: what he takes up and puts down again (the
// chair, where he is told there is nothing new) does not bring the question back by itself. The advance key, which the
// panel offers, puts it again, and his YES moves the day on.
TEST_F(SeasonRoad, AMeetingDeclinedAtItsEndIsAskedAgainAtTheAdvanceNotAtWhatTheUserPutsDown)
{
    using franchise::TaskType;
    constexpr int32_t kChairVisits = 2;
    constexpr int32_t kMostAdvances = 2;
    SaveDriverCareer(home_);
    SeasonHand hand;
    hand.declines = 1;
    const auto declinedMeeting = [](const SeasonHand& seen) {
        return Task() == TaskType::StartOfYearMeeting && MeetingAsked(seen) == 1;
    };
    hand.toChair = [&](const SeasonHand& seen) { return declinedMeeting(seen) && seen.chairVisits < kChairVisits; };
    hand.toAdvance = [&](const SeasonHand& seen) {
        return declinedMeeting(seen) && seen.chairVisits >= kChairVisits &&
               std::ssize(seen.advanceRoads) < kMostAdvances;
    };
    hand.stopAfter = [&](const SeasonHand& seen) {
        return MeetingAsked(seen) > 0 && Task() != TaskType::StartOfYearMeeting;
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoad(hand));
    const std::string road = hand.Road();
    ASSERT_FALSE(hand.hung) << "the road stopped; it went:" << road;
    EXPECT_EQ(hand.declines, 0) << "the meeting's end was offered at all" << road;
    EXPECT_EQ(hand.chairVisits, kChairVisits) << "the chair, twice, brought no question" << road;
    EXPECT_EQ(hand.advanceRoads.size(), 1u) << "one press of the advance put it again" << road;
    EXPECT_EQ(MeetingAsked(hand), 2) << road;
    ASSERT_FALSE(hand.rooms.empty());
    EXPECT_NE(hand.rooms.back().first, TaskType::StartOfYearMeeting) << "the second answer ended the meeting" << road;
}

// The same NO, and then the advance key: the panel shows that `]` goes on, and `]` puts the question again rather than
// refuse, so that his YES moves the day on.
TEST_F(SeasonRoad, AMeetingDeclinedAtItsEndIsAskedAgainByTheAdvanceThatThePanelOffers)
{
    using franchise::TaskType;
    constexpr int32_t kMostAdvances = 2;
    SaveDriverCareer(home_);
    SeasonHand hand;
    hand.declines = 1;
    hand.toAdvance = [&](const SeasonHand& seen) {
        return Task() == TaskType::StartOfYearMeeting && MeetingAsked(seen) == 1 &&
               std::ssize(seen.advanceRoads) < kMostAdvances;
    };
    hand.stopAfter = [&](const SeasonHand& seen) {
        return MeetingAsked(seen) > 0 && Task() != TaskType::StartOfYearMeeting;
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoad(hand));
    const std::string road = hand.Road();
    ASSERT_FALSE(hand.hung) << "the road stopped; it went:" << road;
    EXPECT_EQ(hand.declines, 0) << road;
    ASSERT_EQ(hand.advanceRoads.size(), 1u) << "one press of the advance put the question again" << road;
    EXPECT_EQ(hand.advanceRoads.front(), "]  GO ON TO THE NEXT TASK") << road;
    EXPECT_EQ(MeetingAsked(hand), 2) << road;
    ASSERT_FALSE(hand.rooms.empty());
    EXPECT_NE(hand.rooms.back().first, TaskType::StartOfYearMeeting) << "the second answer ended the meeting" << road;
}

// With automatic saving chosen, the season saves the career as the day turns: the save screens come up while the
// career is written over the file it was loaded from, and the day goes on in the office to its next task.
TEST_F(SeasonRoad, WithAutomaticSavingTheCareerIsSavedOverItsFileAsTheDayTurns)
{
    using franchise::TaskType;
    using namespace core::literals;
    constexpr int32_t kSaveBackdrop = 104;
    constexpr int32_t kBackdropLevel = 1;
    SaveDriverCareer(home_);
    const std::filesystem::path career = home_ / "strandel" / "Saved" / "Career1" / "Career1";
    ASSERT_TRUE(std::filesystem::exists(career));
    const std::filesystem::file_time_type savedAt = std::filesystem::last_write_time(career);
    SeasonHand hand;
    bool optionSet = false;
    bool saveScreens = false;
    hand.watch = [&] {
        // The user turns it on in the office, as the options there do: the career's load brings its own options.
        if (!optionSet && InQuietOffice())
            optionSet = franchise::SettingsWriteInt(franchise::kSystemOptions, "OASA"_cc, 1) == tdb::DbResult::Ok;
        saveScreens = saveScreens || ScreenShown(kSaveBackdrop, kBackdropLevel);
    };
    hand.stopAfter = [](const SeasonHand&) { return Task() == TaskType::WeeklyStaffMeeting; };
    ASSERT_NO_FATAL_FAILURE(PlayRoad(hand));
    const std::string road = hand.Road();
    ASSERT_FALSE(hand.hung) << "the road stopped; it went:" << road;
    EXPECT_TRUE(optionSet);
    EXPECT_TRUE(saveScreens) << "the save screens show while the career is written" << road;
    EXPECT_NE(std::filesystem::last_write_time(career), savedAt) << "the career is written over its file";
    ASSERT_FALSE(hand.rooms.empty());
    EXPECT_EQ(hand.rooms.back(), std::pair(TaskType::WeeklyStaffMeeting, office::RoomIndex::MeetingRoom))
        << "after the save the day goes on in its room" << road;
}

// The road through the preseason to the first game of the regular season: after each game of the user's team the
// hand runs the calendar on to the next, until a regular-season game is final.
struct RunToRegularGame {
    std::optional<FirstGame> game;
    franchise::WeekType weekType = franchise::WeekType::Unknown;
    std::vector<franchise::WeekType> played;
    std::string failedStep;

    void Bind(SeasonHand& hand)
    {
        hand.toComputer = [this, &hand](const SeasonHand& seen) {
            if (std::ranges::find(seen.askedDone, franchise::TaskType::WeeklyStaffMeeting) == seen.askedDone.end())
                return false;
            if (game)
                return true;
            const franchise::TeamId team = franchise::FranUserTeamId();
            const std::optional<franchise::PeerTaskRow> next =
                franchise::Season().PeerTaskAtOrAfter(franchise::Season().CurrentSlot(), team);
            if (!next)
                return false;
            game = FirstGame{.week = next->week, .number = next->game, .slot = next->slot};
            weekType = next->weekType;
            hand.gameDate = franchise::CalSlotToDateTime(next->slot);
            hand.weekOfTheGame = false;
            return true;
        };
        hand.watch = [this, &hand] {
            if (!franchise::Season().IsActive() || !shell::IsOffFieldRunning() || !failedStep.empty())
                return;
            failedStep = franchise::Season().FailedStep();
            if (!failedStep.empty())
                hand.done = true;
        };
        hand.stopAfter = [this](const SeasonHand&) {
            if (!game)
                return false;
            ReadResult(*game);
            if (game->state == kToBePlayed)
                return false;
            played.push_back(weekType);
            if (weekType == franchise::WeekType::Regular)
                return true;
            game.reset();
            return false;
        };
    }
};

/// Every team's regular-season record, counted from the final games of the schedule.
std::map<franchise::TeamId, road::Record> CountRegularSeason()
{
    std::map<franchise::TeamId, road::Record> records;
    franchise::TeamId home = franchise::kNoTeam;
    franchise::TeamId away = franchise::kNoTeam;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    tdb::DbScan games("select GHTG into ?, GATG into ?, GHSC into ?, GASC into ? from SCHD where SEWT = ? and "
                      "GSTA >= ? and GSTA <= ?"_q,
                      &home, &away, &homeScore, &awayScore, franchise::WeekType::Regular, kFirstFinalState,
                      kLastFinalState);
    while (games.Next()) {
        const auto add = [&](franchise::TeamId team, int32_t own, int32_t other) { records[team].Add(own, other); };
        add(home, homeScore, awayScore);
        add(away, awayScore, homeScore);
    }
    EXPECT_EQ(games.Result(), tdb::DbResult::Ok);
    return records;
}

/// What one box score showed: the teams side by side, and the passers among the game's leaders.
struct ShownBoxScore {
    std::string score;
    std::string first;
    std::string second;
    std::map<std::string, std::string> passers;  ///< name as shown -> "completions/attempts yards"
};

/// The passers of a game as its per-game statistics hold them: name -> "completions/attempts yards".
std::map<std::string, std::string> GamePassers(int32_t week, int32_t number)
{
    std::map<std::string, std::string> passers;
    franchise::PlayerId player{};
    int32_t completions = 0;
    int32_t attempts = 0;
    int32_t yards = 0;
    std::vector<std::pair<franchise::PlayerId, std::string>> rows;
    tdb::DbScan lines("select PGID into ?, gacm into ?, gaat into ?, gaya into ? from BOFF where SEWN = ? and "
                      "SGNM = ? and gaat > 0"_q,
                      &player, &completions, &attempts, &yards, week, number);
    while (lines.Next())
        rows.emplace_back(player,
                          std::to_string(completions) + "/" + std::to_string(attempts) + " " + std::to_string(yards));
    EXPECT_EQ(lines.Result(), tdb::DbResult::Ok);
    for (const auto& [id, figures] : rows) {
        std::string first;
        std::string last;
        EXPECT_EQ(franchise::DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, id),
                  franchise::DbResult::Ok);
        passers[road::Upper(first + " " + last)] = figures;
    }
    return passers;
}

/// A regular-season week played, the user follows it on the league pages: the schedule lists his game with its
/// result, its box score opens from the schedule (and another game's from another team's schedule), the standings
/// are the count of the final games, and the leaders and the week's news have something to show. What each page
/// shows is held against the database that the season wrote.
// The league pages' road runs in a program of its own: the season run from a career loaded anew in the process of
// another road fails where the re-signing period begins.
class SeasonPagesRoad : public ProgramHome {};

TEST_F(SeasonPagesRoad, AfterARegularSeasonGameTheLeaguePagesShowItsResultBoxScoreStandingsLeadersAndNews)
{
    constexpr int32_t kLeagueScreen = 22;
    constexpr int32_t kCellsPerRow = 16;
    constexpr int32_t kShownRows = 13;
    constexpr int32_t kTeams = 32;
    constexpr int32_t kPagesToLeaders = 3;
    SaveDriverCareer(home_);
    SeasonHand season;
    season.mostTime = kMostTime;  // the season runs to its first regular game
    RunToRegularGame run;
    run.Bind(season);

    const auto cell = [](int32_t row, int32_t column) {
        return road::Level2("cells.c" + std::to_string(row * kCellsPerRow + column) + ".t");
    };
    const auto heading = [] { return road::Level2("headingText"); };
    const auto onPage = [&](std::string_view name) {
        return road::ScreenShown(kLeagueScreen) && heading() == "LEAGUE  -  " + std::string(name);
    };
    std::map<std::string, franchise::TeamId> teamByName;
    std::map<franchise::TeamId, std::string> nameOf;
    franchise::TeamId team = franchise::kNoTeam;
    const auto learnTeams = [&] {
        team = franchise::FranUserTeamId();
        franchise::TeamId id = franchise::kNoTeam;
        std::string name;
        tdb::DbScan teams("select TGID into ?, TDNA into ? from TEAM where TTYP = 0"_q, &id, &name);
        while (teams.Next()) {
            teamByName[road::Upper(name)] = id;
            nameOf[id] = road::Upper(name);
        }
    };
    // The user's game, then another of the same week, as the schedule page lists them.
    struct ListedGame {
        int32_t week = -1;
        int32_t number = -1;
        franchise::TeamId home = franchise::kNoTeam;
        franchise::TeamId away = franchise::kNoTeam;
        int32_t homeScore = 0;
        int32_t awayScore = 0;
        std::string result;
    };
    std::vector<ListedGame> listed;
    std::vector<ShownBoxScore> boxScores;
    std::vector<std::map<std::string, std::string>> expectedPassers;
    const auto gameOfRow = [&](int32_t row) -> std::optional<ListedGame> {
        const auto home = teamByName.find(cell(row, 2));
        const auto away = teamByName.find(cell(row, 3));
        if (home == teamByName.end() || away == teamByName.end())
            return std::nullopt;
        ListedGame game{.home = home->second, .away = away->second, .result = cell(row, 1)};
        int32_t status = 0;
        if (franchise::DbExec("select SEWN into ?, SGNM into ?, GHSC into ?, GASC into ?, GSTA into ? from SCHD "
                              "where GHTG = ? and GATG = ? and SEWT = ?"_q,
                              &game.week, &game.number, &game.homeScore, &game.awayScore, &status, game.home, game.away,
                              franchise::WeekType::Regular) != franchise::DbResult::Ok ||
            status < kFirstFinalState || status > kLastFinalState)
            return std::nullopt;
        return game;
    };
    const auto readBoxLeaders = [&] {
        ShownBoxScore shown;
        for (int32_t row = 0; row < kShownRows && !cell(row, 1).empty(); ++row)
            shown.passers[cell(row, 1)] = cell(row, 2) + " " + cell(row, 3);
        boxScores.push_back(shown);
        expectedPassers.push_back(GamePassers(listed.back().week, listed.back().number));
        return road::Keys{road::kTKey};
    };
    const auto readBoxTeams = [&] {
        ShownBoxScore& shown = boxScores.back();
        shown.score = road::Level2("cells.h0.t");
        shown.first = road::Upper(road::Level2("cells.h1.t"));
        shown.second = road::Upper(road::Level2("cells.h2.t"));
        return road::Keys{road::kEscapeKey};
    };
    int32_t teamSteps = 0;
    std::map<franchise::TeamId, road::Record> counted;
    std::map<franchise::TeamId, road::Record> onScreen;
    int32_t standingsSteps = 0;
    std::string leaderRank;
    std::string leaderTeam;
    std::string newsTitle;
    std::string newsText;
    std::string newsEmpty;

    // Once the game is final, the road goes on from the office to the league pages.
    road::OfficeTurn turn(season);
    season.Add({
        // A run of the calendar that the game's day set going may still end on its log; Enter puts it away.
        {"the office after the game",
         [] {
             return road::InOffice() ||
                    (road::ScreenShown(kSimLogScreen) && road::Level2("headingText") == "SIMULATION COMPLETE");
         },
         [&] {
             if (road::ScreenShown(kSimLogScreen)) {
                 season.Note("simulation after the game: " + road::Level2("logText"));
                 season.again = true;
                 return road::Keys{road::kEnterKey};
             }
             return turn.To("HD01");
         }},
        {"the computer", [] { return road::ScreenShown(road::kComputerScreen); },
         [] { return road::ChooseLine("LEAGUE PAGES"); }},
        {"the user's schedule", [&] { return onPage("SCHEDULE") && !cell(0, 2).empty(); },
         [&] {
             learnTeams();
             // The cursor starts on the first game; it goes down to the one just played and opens it.
             for (int32_t row = 0; row < kShownRows; ++row) {
                 const std::optional<ListedGame> game = gameOfRow(row);
                 if (game && game->week == run.game->week && game->number == run.game->number) {
                     listed.push_back(*game);
                     road::Keys keys(static_cast<size_t>(row), road::kDownKey);
                     keys.push_back(road::kEnterKey);
                     return keys;
                 }
             }
             ADD_FAILURE() << "the schedule does not list the game just played";
             return road::Keys{};
         }},
        {"the user's box score", [&] { return onPage("BOX SCORE") && !cell(0, 0).empty(); }, readBoxLeaders},
        {"the user's game side by side", [&] { return onPage("BOX SCORE") && !road::Level2("cells.h1.t").empty(); },
         readBoxTeams},
        {"another team's schedule", [&] { return onPage("SCHEDULE") && !cell(0, 2).empty(); },
         [&] {
             // `]` steps to the next team's games until its first one is a final game of the user's week.
             const std::optional<ListedGame> game = gameOfRow(0);
             if (game && game->week == listed.front().week && game->number != listed.front().number) {
                 listed.push_back(*game);
                 return road::Keys{road::kEnterKey};
             }
             if (++teamSteps > kTeams) {
                 ADD_FAILURE() << "no other team's schedule opens on a game of the week";
                 return road::Keys{};
             }
             season.again = true;
             return road::Keys{road::kNextTaskKey};
         }},
        {"the other box score", [&] { return onPage("BOX SCORE") && !cell(0, 0).empty(); }, readBoxLeaders},
        {"the other game side by side", [&] { return onPage("BOX SCORE") && !road::Level2("cells.h1.t").empty(); },
         readBoxTeams},
        {"the schedule, to the standings", [&] { return onPage("SCHEDULE"); }, [] { return road::Keys{road::kTKey}; }},
        {"the standings", [&] { return onPage("STANDINGS") && !cell(0, 0).empty(); },
         [&] {
             if (standingsSteps == 0)
                 counted = CountRegularSeason();
             for (int32_t row = 0; row < kShownRows; ++row) {
                 const auto team = teamByName.find(cell(row, 0));
                 if (team != teamByName.end())
                     onScreen[team->second] = {std::atoi(cell(row, 2).c_str()), std::atoi(cell(row, 3).c_str()),
                                               std::atoi(cell(row, 4).c_str()), std::atoi(cell(row, 5).c_str()),
                                               std::atoi(cell(row, 6).c_str())};
             }
             // The cursor walks down every row; the rows in view scroll with it.
             if (++standingsSteps < kTeams) {
                 season.again = true;
                 return road::Keys{road::kDownKey};
             }
             return road::Keys(kPagesToLeaders, road::kTKey);
         }},
        {"the leaders", [&] { return onPage("LEADERS") && !cell(0, 1).empty(); },
         [&] {
             leaderRank = cell(0, 0);
             leaderTeam = road::Upper(cell(0, 2));
             return road::Keys(kPagesToLeaders, road::kTKey);
         }},
        // The page's items fill a frame or more after its heading shows: wait for the top story or the empty line.
        {"the news",
         [&] {
             const std::string title = road::Level2("topTitle");
             return onPage("NEWS") && (!(title.empty() || title == " ") || !road::Level2("emptyText").empty());
         },
         [&] {
             newsTitle = road::Level2("topTitle");
             newsText = road::Level2("topText");
             newsEmpty = road::Level2("emptyText");
             shell::RequestQuit();
             return road::Keys{};
         }},
    });

    ASSERT_NO_FATAL_FAILURE(PlayRoad(season));
    const std::string road = season.Road();
    ASSERT_EQ(run.failedStep, "") << "every task and game on the way is simulated" << road;
    ASSERT_FALSE(season.hung) << "the road stopped at " << season.Waiting() << "; " << season.sceneAtStop << road;
    ASSERT_FALSE(run.played.empty());
    EXPECT_EQ(run.played.back(), franchise::WeekType::Regular);

    // The schedule shows the user's result, home score first, and its box score the same score and teams.
    ASSERT_EQ(listed.size(), 2u);
    ASSERT_EQ(boxScores.size(), 2u);
    const ListedGame& own = listed.front();
    const int32_t ownScore = own.home == team ? own.homeScore : own.awayScore;
    const int32_t otherScore = own.home == team ? own.awayScore : own.homeScore;
    const char outcome = ownScore > otherScore ? 'W' : ownScore < otherScore ? 'L' : 'T';
    EXPECT_EQ(own.result,
              std::string(1, outcome) + "  " + std::to_string(own.homeScore) + " - " + std::to_string(own.awayScore));
    for (size_t n = 0; n < listed.size(); ++n) {
        const ListedGame& game = listed[n];
        const ShownBoxScore& shown = boxScores[n];
        EXPECT_EQ(shown.score, std::to_string(game.homeScore) + " - " + std::to_string(game.awayScore)) << n;
        EXPECT_EQ(shown.first, nameOf[game.home]) << n;
        EXPECT_EQ(shown.second, nameOf[game.away]) << n;
        // Every passer of the game is among its leaders, with his figures; a name may be cut to its column.
        ASSERT_FALSE(expectedPassers[n].empty()) << "somebody threw a pass in game " << n;
        EXPECT_EQ(shown.passers.size(), expectedPassers[n].size()) << n;
        for (const auto& [name, figures] : shown.passers) {
            const auto expected = std::ranges::find_if(
                expectedPassers[n], [&](const auto& passer) { return passer.first.starts_with(road::Upper(name)); });
            ASSERT_NE(expected, expectedPassers[n].end()) << name;
            EXPECT_EQ(figures, expected->second) << name;
        }
    }
    EXPECT_NE(listed[0].number, listed[1].number);

    // The standings are the count of the season's final games, for every team.
    EXPECT_EQ(onScreen.size(), static_cast<size_t>(kTeams));
    for (const auto& [id, record] : onScreen)
        EXPECT_EQ(record, counted[id]) << nameOf[id];
    EXPECT_EQ(onScreen[team].wins + onScreen[team].losses + onScreen[team].ties, 1) << "one game of the season";

    EXPECT_EQ(leaderRank, "1");
    EXPECT_TRUE(teamByName.contains(leaderTeam)) << leaderTeam;
    EXPECT_EQ(newsEmpty, "") << "a week of games brings news";
    EXPECT_FALSE(newsTitle.empty() || newsTitle == " ");
    EXPECT_FALSE(newsText.empty());
}

}  // namespace
