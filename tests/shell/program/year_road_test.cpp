// A user's road into a new football year in the real program, with nothing but keys: a career that the career
// driver saved between years is continued, the start-of-year meeting with the owner is held and ended, the league
// pages' standings are read row by row and held against a count of the year's schedule that the driver wrote out,
// the depth chart's quarterbacks are swapped, the tasks are gone through to the staff's, where a position skivor is
// released from the roster and a candidate for his post is called and booked for an interview, the staff's task
// ends, the candidate comes to the office on the day and is hired at the negotiation table, and the career is saved
// and quit to the main menu and continued again. Each step checks what the screen shows, and the database at the
// end. A second road keeps a staff member whose contract ran out with the year: a talk with him booked from the
// roster lets the staff's task end, a candidate called then is told why no post waits for him, and the staff
// member signs again at the negotiation table.

#include "driver_career.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/interview_answers.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "kiv/runtime/extension.h"
#include "office/interaction/help_texts.h"
#include "office/interaction/office_views.h"
#include "platform/paths.h"
#include "platform/window/keyboard_state.h"
#include "program_home.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "tdb/result.h"
#include "ui/input/pause_state.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace road;
using shell::Group;
using shell::State;
using namespace tdb::literals;

constexpr int32_t kDepthChartScreen = 18;
constexpr int32_t kStaffScreen = 30;
constexpr int32_t kLeagueScreen = 22;
constexpr int32_t kCallScreen = 51;
constexpr int32_t kPhoneDirectoryScreen = 52;
constexpr int32_t kConversationScreen = 59;
constexpr int32_t kSaveLoadScreen = 70;
constexpr int32_t kDepthLineupScreen = 80;
constexpr int32_t kDepthPositionScreen = 81;
constexpr int32_t kSkivorNegotiationScreen = 114;
constexpr int32_t kShownRows = 13;
constexpr int32_t kLeagueCellsPerRow = 16;
constexpr int32_t kLineupCellsPerRow = 10;
constexpr int32_t kRegularSeasonWeekType = 25;
constexpr int32_t kQuarterbackSlot = 0;
constexpr int32_t kStaffRosterCells = 40;
constexpr std::string_view kTaskEndQuestion = "ARE YOU SURE?";
constexpr int32_t kRosterCellsPerRow = 5;
constexpr int32_t kPayCell = 3;

/// One line of a table that the driver wrote out, by its heading's field names.
using CsvRow = std::map<std::string, std::string>;

std::vector<CsvRow> ReadCsv(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<CsvRow> rows;
    std::string line;
    std::vector<std::string> heads;
    const auto split = [](const std::string& text) {
        std::vector<std::string> cells;
        std::stringstream cellStream(text);
        std::string cell;
        while (std::getline(cellStream, cell, ','))
            cells.push_back(cell);
        return cells;
    };
    if (std::getline(in, line))
        heads = split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = split(line);
        CsvRow row;
        for (size_t i = 0; i < heads.size() && i < cells.size(); ++i)
            row[heads[i]] = cells[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

/// Every team's regular-season record, counted from the games of the driver's finished year alone, by team id.
std::map<int32_t, road::Record> CountSchedule(const std::filesystem::path& schedule)
{
    constexpr int32_t kFirstResult = 2;
    constexpr int32_t kLastResult = 4;
    std::map<int32_t, road::Record> byTeam;
    for (const CsvRow& game : ReadCsv(schedule)) {
        const int32_t status = std::stoi(game.at("GSTA"));
        if (std::stoi(game.at("SEWT")) != kRegularSeasonWeekType || status < kFirstResult || status > kLastResult)
            continue;
        const int32_t homeScore = std::stoi(game.at("GHSC"));
        const int32_t awayScore = std::stoi(game.at("GASC"));
        const auto add = [&](int32_t team, int32_t own, int32_t other) { byTeam[team].Add(own, other); };
        add(std::stoi(game.at("GHTG")), homeScore, awayScore);
        add(std::stoi(game.at("GATG")), awayScore, homeScore);
    }
    return byTeam;
}

/// The staff post of an abbreviation such as "RB".
franchise::StaffPost PostNamed(const std::string& abbreviation)
{
    for (const franchise::StaffPost post : franchise::kStaffPosts)
        if (franchise::StaffPostAbbreviation(post) == abbreviation)
            return post;
    return franchise::StaffPost::None;
}

/// The user's starting quarterback in the depth chart's table.
franchise::PlayerId StartingQuarterback()
{
    franchise::PlayerId player{};
    EXPECT_EQ(franchise::DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = ? and ddep = 0"_q, &player,
                                franchise::FranUserTeamId(), kQuarterbackSlot),
              franchise::DbResult::Ok);
    return player;
}

/// A call is held on the phone's call screen, or in the office's conversation view.
bool InCall()
{
    return !ui::GenPopBusy() && (ScreenShown(kCallScreen) || ScreenShown(kConversationScreen));
}

/// The slot of the interview with the skivor that the calendar holds; none when it holds none.
std::optional<int32_t> BookedInterviewSlot(franchise::SkivorId skivor)
{
    int32_t slot = -1;
    const franchise::DbResult found = franchise::DbExec("select CZTC into ? from CZTT where CZTB = ? and CZTE = ?"_q,
                                                        &slot, franchise::TaskType::InterviewSkivor, skivor);
    return found == franchise::DbResult::Ok ? std::optional<int32_t>(slot) : std::nullopt;
}

class YearRoad : public ProgramHome {};

TEST_F(YearRoad, TheOwnersMeetingTheStandingsTheDepthChartTheStaffAndASaveOfTheNewYear)
{
    SaveDriverCareer(home_);
    // The driver writes each finished year's tables out; the first year's schedule holds every game and its score.
    const std::map<int32_t, road::Record> counted = CountSchedule(home_ / "strandel" / "tables" / "1" / "SCHD.csv");
    ASSERT_EQ(counted.size(), 32u) << "every team played the year";

    Hand hand;
    franchise::TeamId team = franchise::kNoTeam;
    franchise::TaskType taskAtStart = franchise::TaskType::None;
    franchise::TaskType taskAfterMeeting = franchise::TaskType::None;
    franchise::TaskType taskContinued = franchise::TaskType::None;
    std::string ownerLine;
    std::vector<std::string> ownerLines;
    std::string ownerReply;
    std::string question;
    int32_t ownerChair = -1;
    int32_t chairAfterMeeting = -2;
    std::string standingsHeading;
    std::string standingsRows;
    std::map<int32_t, road::Record> onScreen;
    std::map<std::string, int32_t> teamByName;
    int32_t standingsSteps = 0;
    std::string depthHeading;
    std::string starterBefore;
    std::string secondBefore;
    std::string starterShown;
    std::string swapQuestion;
    franchise::PlayerId quarterbackBefore{};
    franchise::PlayerId quarterbackAfter{};
    franchise::PlayerId quarterbackContinued{};
    std::string quitLine;
    int32_t menuVisits = 0;
    std::string rosterHeading;
    std::string releasedPost;
    std::string releaseQuestion;
    std::string rowAfterRelease;
    franchise::SkivorId released = franchise::kNoSkivor;
    franchise::TeamId releasedTeam = franchise::kNoTeam;
    std::string hiringTab;
    std::string firstCandidateLine;
    std::string callLine;
    std::string offerReply;
    std::string answerLine;
    franchise::SkivorId candidate = franchise::kNoSkivor;
    int32_t progressBeforeBooking = -1;
    int32_t progressAfterBooking = -1;
    bool booked = false;
    std::optional<int32_t> interviewSlot;
    int32_t staffTasksEnded = 0;
    // The staff's task short of its count asks whether the user is done only at his ]: never as it begins, nor
    // after a call.
    int32_t staffQuestionsUnasked = 0;
    std::optional<franchise::TaskType> nextPressedIn;  ///< the task in which the hand last pressed ]
    std::string interviewLine;
    std::string interviewReply;
    int32_t talkPerson = -1;
    franchise::NegotiationKind talkKind = franchise::NegotiationKind::None;
    std::string offerButton;
    std::string dealLine;
    franchise::TeamId hiredTeam = franchise::kNoTeam;
    franchise::StaffPost hiredPost = franchise::StaffPost::None;
    int32_t hiredYears = 0;
    int32_t hiredSalary = 0;
    bool stillBooked = true;
    std::vector<std::string> shownRows;
    std::string lastName;

    const auto continueCareer = [&] {
        ++menuVisits;
        return ChooseOnMainMenu(shell::MainMenuChoice::Continue);
    };
    // In the office the arrows turn from object to object along the room, to the computer or the phone.
    OfficeTurn turn(hand);
    const auto turnToComputer = [&] { return turn.To("HD01"); };
    const auto turnToPhone = [&] { return turn.To("HD03"); };
    const auto readStandings = [&] {
        for (int32_t row = 0; row < kShownRows; ++row) {
            const auto cell = [row](int32_t column) {
                return Level2("cells.c" + std::to_string(row * kLeagueCellsPerRow + column) + ".t");
            };
            const std::string name = cell(0);
            if (name.empty() || !teamByName.contains(name))
                continue;
            onScreen[teamByName[name]] = {std::stoi(cell(2)), std::stoi(cell(3)), std::stoi(cell(4)),
                                          std::stoi(cell(5)), std::stoi(cell(6))};
        }
        // The cursor walks down every row; the rows in view scroll with it.
        if (++standingsSteps <= static_cast<int32_t>(counted.size())) {
            hand.again = true;
            return std::vector<uint8_t>{kDownKey};
        }
        return std::vector<uint8_t>{kEscapeKey};
    };
    const auto lineupCell = [](int32_t row, int32_t column) {
        return Level2("cells.c" + std::to_string(row * kLineupCellsPerRow + column) + ".t");
    };

    hand.steps = {
        {"the main menu", OnMainMenu, continueCareer},
        {"the office", InOffice,
         [&] {
             team = franchise::FranUserTeamId();
             taskAtStart = franchise::Season().GetTaskType();
             for (const auto& [id, record] : counted) {
                 std::string name;
                 EXPECT_EQ(franchise::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, id),
                           franchise::DbResult::Ok);
                 teamByName[Upper(name)] = id;
             }
             quarterbackBefore = StartingQuarterback();
             // The owner waits in the chair, two objects to the right of the computer.
             return std::vector<uint8_t>{kRightKey, kRightKey, kEnterKey};
         }},
        {"the owner's talk", [] { return ScreenShown(kConversationScreen) && !Level2("choice0").empty(); },
         [&] {
             ownerLine = Level2("lineText");
             ownerLines.push_back(ownerLine);
             ownerChair = office::OfficeFocusedView();
             ownerReply = Level2("choice0");
             return std::vector<uint8_t>{kEnterKey};
         }},
        // He says the rest of his piece, and has a last word once the user sits down with him again.
        HearOutTheChair(hand, ownerLines),
        {"the question whether the meeting is done",
         [] { return PopupShown() && MovieText("_root.OVERLAY_4.popupTitle") == kTaskEndQuestion; },
         [&] {
             question = MovieText("_root.OVERLAY_4.popupBody");
             EXPECT_EQ(MovieText("_root.OVERLAY_4.button1.label"), "YES");
             return std::vector<uint8_t>{kRightKey, kEnterKey};
         }},
        {"the office after the meeting",
         [] { return InOffice() && franchise::Season().GetTaskType() != franchise::TaskType::StartOfYearMeeting; },
         [&] {
             taskAfterMeeting = franchise::Season().GetTaskType();
             chairAfterMeeting = office::OfficeFocusedView();
             // The owner has gone: Enter on his chair again holds no conversation.
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the office after Enter on the empty chair", [] { return InOffice() && !ScreenShown(kConversationScreen); },
         [&] { return turnToComputer(); }},
        {"the computer", [] { return ScreenShown(kComputerScreen); }, [] { return ChooseLine("LEAGUE PAGES"); }},
        {"the league pages", [] { return ScreenShown(kLeagueScreen) && !Level2("headingText").empty(); },
         [] { return std::vector<uint8_t>{kTKey}; }},
        {"the standings", [] { return ScreenShown(kLeagueScreen) && Level2("headingText") == "LEAGUE  -  STANDINGS"; },
         [&] {
             if (standingsSteps == 0) {
                 standingsHeading = Level2("headingText");
                 standingsRows = Level2("rowsText");
             }
             return readStandings();
         }},
        {"the computer again", [] { return ScreenShown(kComputerScreen); }, [] { return ChooseLine("DEPTH CHART"); }},
        {"the depth chart", [] { return ScreenShown(kDepthChartScreen) && !Level2("cells.c2.t").empty(); },
         [&] {
             depthHeading = Level2("cells.c0.t");
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the quarterbacks' depth", [] { return ScreenShown(kDepthPositionScreen); },
         [] { return std::vector<uint8_t>{kEnterKey}; }},
        {"the quarterbacks' lineup", [&] { return ScreenShown(kDepthLineupScreen) && !lineupCell(1, 2).empty(); },
         [&] {
             starterBefore = lineupCell(0, 2);
             secondBefore = lineupCell(1, 2);
             // The starter is marked and the second man swapped into his place.
             return std::vector<uint8_t>{kEnterKey, kDownKey, kEnterKey};
         }},
        {"the question of the swap", PopupShown,
         [&] {
             swapQuestion = MovieText("_root.OVERLAY_4.popupBody");
             EXPECT_EQ(MovieText("_root.OVERLAY_4.button0.label"), "YES");
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the lineup after the swap", [&] { return ScreenShown(kDepthLineupScreen) && !ui::GenPopBusy(); },
         [&] {
             starterShown = lineupCell(0, 2);
             quarterbackAfter = StartingQuarterback();
             return std::vector<uint8_t>{kEscapeKey, kEscapeKey, kEscapeKey};
         }},
        {"the computer, to leave it", [] { return ScreenShown(kComputerScreen); },
         [] { return std::vector<uint8_t>{kEscapeKey}; }},
        // The staff is managed in its task, two days on: the hand moves on task by task, saying yes each time the
        // office asks whether he is done with one, and OK to a notice.
        {"the tasks up to managing the staff",
         [] {
             return shell::IsGroupActive(Group::OffField) &&
                    shell::GetGroupState(Group::OffField) == State::OfEnvironment;
         },
         [&] {
             const bool staffTask = franchise::Season().GetTaskType() == franchise::TaskType::ManageStaff;
             if (staffTask && PopupShown() && PopupTitle() == kTaskEndQuestion && !franchise::CurrentTaskIsComplete())
                 ++staffQuestionsUnasked;
             if (staffTask && InOffice())
                 return turnToComputer();
             hand.again = true;
             // With the staff full the staff's task has nothing to hire for, yet it waits for the user: nothing asks.
             if (PopupShown())
                 return MovieText("_root.OVERLAY_4.button0.label") == "NO" && !staffTask
                            ? std::vector<uint8_t>{kRightKey, kEnterKey}
                            : std::vector<uint8_t>{kEnterKey};
             if (InOffice())
                 return std::vector<uint8_t>{kNextTaskKey};
             return std::vector<uint8_t>{};
         }},
        {"the computer in the staff's task", [] { return ScreenShown(kComputerScreen); },
         [] { return ChooseLine("POSITION SKIVORS"); }},
        {"the position skivors", [] { return ScreenShown(kStaffScreen) && !Level2("cells.r1.t").empty(); },
         [&] {
             rosterHeading = Level2("headingText");
             releasedPost = Level2("cells.r5.t");
             const franchise::TeamId userTeam = franchise::FranUserTeamId();
             released =
                 franchise::FranSkivorByTeamRole(userTeam, PostNamed(releasedPost)).value_or(franchise::kNoSkivor);
             // The second row's skivor: Enter opens the menu, twice down is the release.
             return std::vector<uint8_t>{kDownKey, kEnterKey, kDownKey, kDownKey, kEnterKey};
         }},
        {"the question of the release", PopupShown,
         [&] {
             releaseQuestion = MovieText("_root.OVERLAY_4.popupBody");
             return std::vector<uint8_t>{kRightKey, kEnterKey};
         }},
        {"the roster after the release", [] { return ScreenShown(kStaffScreen) && !ui::GenPopBusy(); },
         [&] {
             rowAfterRelease = Level2("cells.r6.t");
             releasedTeam = tdb::DbValueOr(franchise::kNoTeam, "select TGID from SKVR where CCID = ?"_q, released);
             return std::vector<uint8_t>{kEscapeKey};
         }},
        {"the computer, to call a candidate", [] { return ScreenShown(kComputerScreen); },
         [] { return std::vector<uint8_t>{kEscapeKey}; }},
        {"the office, to the phone", [] { return InOffice(); }, [&] { return turnToPhone(); }},
        {"the staff hiring list", [] { return ScreenShown(kPhoneDirectoryScreen) && !DirectoryRow(0).empty(); },
         [&] {
             hiringTab = Level2("tabText2");
             firstCandidateLine = DirectoryRow(0);
             // The list stands in the order of the skivors' rows: the first candidate of the released skivor's
             // post is the one that the road calls.
             const int32_t post = tdb::DbValueOr(0, "select COPS from SKVR where CCID = ?"_q, released);
             int32_t before = 0;
             int32_t listed = 0;
             tdb::DbScan list("select COPS into ? from SKVR where TGID = ? and COPS != 0 and CCYL = 0"_q, &listed,
                              franchise::kFreeAgentTeam);
             while (list.Next() && listed != post)
                 ++before;
             std::vector<uint8_t> keys(static_cast<size_t>(before), kDownKey);
             keys.push_back(kEnterKey);
             return keys;
         }},
        {"the candidate's call", [] { return InCall() && !Level2("choice0").empty(); },
         [&] {
             callLine = Level2("lineText");
             offerReply = Level2("choice0");
             candidate = franchise::Interview().candidate;
             progressBeforeBooking = franchise::CurrentTaskObject().Progress();
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the candidate's answer",
         [&] { return InCall() && !Level2("choice0").empty() && Level2("choice0") != offerReply; },
         [&] {
             answerLine = Level2("lineText");
             booked = franchise::Session().HasPending(candidate);
             progressAfterBooking = franchise::CurrentTaskObject().Progress();
             interviewSlot = BookedInterviewSlot(candidate);
             return std::vector<uint8_t>{kEnterKey};
         }},
        // The candidate is booked for the post that stands open: the staff's task has nothing more to fit in. The
        // hand says yes to ending it, and moves on task by task to the day of the interview.
        {"the tasks up to the interview", OfficeGroupRunning,
         [&] {
             const franchise::TaskType task = franchise::Season().GetTaskType();
             if (task == franchise::TaskType::InterviewSkivor && ScreenShown(kConversationScreen) &&
                 !Level2("choice0").empty()) {
                 interviewLine = Level2("lineText");
                 interviewReply = Level2("choice0");
                 return std::vector<uint8_t>{kEnterKey};
             }
             hand.again = true;
             if (PopupShown()) {
                 if (task == franchise::TaskType::ManageStaff && PopupTitle() == kTaskEndQuestion)
                     ++(nextPressedIn == task || franchise::CurrentTaskIsComplete() ? staffTasksEnded
                                                                                    : staffQuestionsUnasked);
                 nextPressedIn.reset();
                 return MovieText("_root.OVERLAY_4.button0.label") == "NO" ? std::vector<uint8_t>{kRightKey, kEnterKey}
                                                                           : std::vector<uint8_t>{kEnterKey};
             }
             if (ScreenShown(kPhoneDirectoryScreen))
                 return std::vector<uint8_t>{kEscapeKey};
             if (InOffice() && task != franchise::TaskType::InterviewSkivor) {
                 nextPressedIn = task;
                 return std::vector<uint8_t>{kNextTaskKey};
             }
             return std::vector<uint8_t>{};
         }},
        {"the negotiation table", [] { return ScreenShown(kSkivorNegotiationScreen) && !ui::GenPopBusy(); },
         [&] {
             if (const franchise::NegotiationSession* talk = franchise::ContractNegotiationCurrent()) {
                 talkPerson = talk->person;
                 talkKind = talk->kind;
             }
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the question of the offer", PopupShown,
         [&] {
             offerButton = MovieText("_root.OVERLAY_4.button1.label");
             return std::vector<uint8_t>{kRightKey, kEnterKey};
         }},
        {"the candidate's yes",
         [] {
             return franchise::Season().GetTaskType() == franchise::TaskType::InterviewSkivor &&
                    ScreenShown(kConversationScreen) && !Level2("choice0").empty() && !ui::GenPopBusy();
         },
         [&] {
             dealLine = Level2("lineText");
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the office after the interview",
         [] { return InOffice() && franchise::Season().GetTaskType() != franchise::TaskType::InterviewSkivor; },
         [&] {
             int32_t post = -1;
             (void)franchise::DbExec(
                 "select TGID into ?, COPS into ?, CCYL into ?, CSAL into ? from SKVR where CCID = ?"_q, &hiredTeam,
                 &post, &hiredYears, &hiredSalary, candidate);
             hiredPost = static_cast<franchise::StaffPost>(post);
             lastName = Upper(tdb::DbValueOr(std::string(), "select CRLN from SKVR where CCID = ?"_q, candidate));
             stillBooked = franchise::Session().HasPending(candidate);
             return turnToComputer();
         }},
        {"the computer after the interview", [] { return ScreenShown(kComputerScreen); },
         [] { return ChooseLine("POSITION SKIVORS"); }},
        {"the position skivors with the new man",
         [] { return ScreenShown(kStaffScreen) && !Level2("cells.r1.t").empty(); },
         [&] {
             for (int32_t row = 0; row < kStaffRosterCells; ++row)
                 shownRows.push_back(Level2("cells.r" + std::to_string(row) + ".t"));
             return std::vector<uint8_t>{kEscapeKey};
         }},
        {"the computer, to save", [] { return ScreenShown(kComputerScreen); },
         [] { return ChooseLine("SAVE / LOAD"); }},
        {"the save menu", [] { return ScreenShown(kSaveLoadScreen) && !Level2("label1").empty(); },
         [&] {
             quitLine = Upper(Level2("label1"));
             return ChooseLine("SAVE AND QUIT TO THE MAIN MENU");
         }},
        {"the main menu after the save", OnMainMenu, continueCareer},
        {"the continued office",
         [] {
             return shell::IsGroupActive(Group::OffField) &&
                    shell::GetGroupState(Group::OffField) == State::OfEnvironment && ScreenShown(kQuickAccessScreen);
         },
         [&] {
             taskContinued = franchise::Season().GetTaskType();
             quarterbackContinued = StartingQuarterback();
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) {
        out << " (in focus: " << turn.LastCaption() << ", task "
            << static_cast<int32_t>(franchise::Season().GetTaskType()) << "; " << hand.sceneAtStop << ")";
    }));

    // The driver stops between years: the new one opens with the owner's meeting, which the user ends.
    EXPECT_EQ(taskAtStart, franchise::TaskType::StartOfYearMeeting);
    EXPECT_FALSE(ownerLine.empty()) << "the owner says his piece";
    EXPECT_GE(ownerLines.size(), 3u) << "he opens the year, gives the staff budget and has his last word";
    EXPECT_NE(ownerLines.front(), ownerLines.back()) << "the meeting does not open with its last word";
    EXPECT_FALSE(ownerReply.empty());
    EXPECT_FALSE(question.empty());
    EXPECT_EQ(taskAfterMeeting, franchise::TaskType::OpenTime);
    EXPECT_GE(ownerChair, 0);
    EXPECT_EQ(chairAfterMeeting, ownerChair) << "Enter after the meeting is pressed on the owner's chair";

    // The standings of the year just played, as the screen shows them, equal the count of the schedule's games.
    EXPECT_EQ(standingsHeading, "LEAGUE  -  STANDINGS");
    EXPECT_NE(standingsRows.find("OF 32"), std::string::npos) << standingsRows;
    EXPECT_EQ(onScreen.size(), counted.size());
    for (const auto& [id, record] : counted) {
        ASSERT_TRUE(onScreen.contains(id)) << "team " << id << " is not on the standings";
        const road::Record& shown = onScreen[id];
        EXPECT_EQ(shown.wins, record.wins) << "team " << id;
        EXPECT_EQ(shown.losses, record.losses) << "team " << id;
        EXPECT_EQ(shown.ties, record.ties) << "team " << id;
        EXPECT_EQ(shown.scored, record.scored) << "team " << id;
        EXPECT_EQ(shown.allowed, record.allowed) << "team " << id;
    }

    // The depth chart: the second quarterback now starts, on the screen and in the table, and the save keeps him.
    EXPECT_EQ(depthHeading, "QUARTERBACK");
    EXPECT_FALSE(starterBefore.empty());
    EXPECT_NE(starterBefore, secondBefore);
    EXPECT_FALSE(swapQuestion.empty());
    EXPECT_EQ(starterShown, secondBefore) << "the lineup shows the swap";
    EXPECT_NE(quarterbackAfter, quarterbackBefore);
    EXPECT_EQ(quarterbackContinued, quarterbackAfter) << "the saved career keeps the new starter";

    // The staff: the roster of the position skivors, and a release that the user agrees to takes the skivor off it.
    EXPECT_EQ(rosterHeading, "POSITION SKIVOR ROSTER");
    EXPECT_FALSE(releasedPost.empty());
    EXPECT_NE(released, franchise::kNoSkivor) << "the second row is the skivor of post " << releasedPost;
    EXPECT_FALSE(releaseQuestion.empty());
    EXPECT_NE(releasedTeam, team) << "the released skivor has left the user's staff";
    EXPECT_EQ(rowAfterRelease, "- OPEN POST -") << "his post stands open on the roster";

    // A candidate is called from the phone's staff hiring list: the offer books him for an interview on the
    // calendar and on the staff's list of meetings, and counts as the task's work.
    EXPECT_EQ(hiringTab, "STAFF HIRING") << "the directory opens on the staff hiring list";
    EXPECT_NE(firstCandidateLine.find("   "), std::string::npos)
        << "a candidate's post, name and strongest rating stand in columns: " << firstCandidateLine;
    EXPECT_FALSE(callLine.empty());
    EXPECT_EQ(offerReply, "I'D LIKE TO MAKE AN OFFER.");
    ASSERT_NE(candidate, franchise::kNoSkivor) << "the call is made to a candidate";
    EXPECT_FALSE(answerLine.empty()) << "he agrees to come in";
    EXPECT_TRUE(booked) << "he is on the staff's list of meetings";
    ASSERT_TRUE(interviewSlot) << "the calendar holds his interview";
    EXPECT_EQ(progressAfterBooking, progressBeforeBooking + 1);
    EXPECT_GE(staffTasksEnded, 1) << "the staff's task asks to end once his interview is booked";
    EXPECT_EQ(staffQuestionsUnasked, 0) << "the staff's task asks whether the user is done only when he asks";

    // On the day he comes in: the talk opens a negotiation with him, and the terms that he asks for are accepted.
    EXPECT_FALSE(interviewLine.empty());
    EXPECT_EQ(interviewReply, "LET'S TALK NUMBERS.");
    EXPECT_EQ(talkKind, franchise::NegotiationKind::Skivor);
    EXPECT_EQ(talkPerson, candidate);
    EXPECT_EQ(offerButton, "SUBMIT OFFER");
    EXPECT_FALSE(dealLine.empty()) << "he says yes";

    // He works for the user's team under a contract, in the post that the release had opened, and the roster shows
    // him; his interview is off the list.
    EXPECT_EQ(hiredTeam, team);
    EXPECT_EQ(franchise::StaffPostAbbreviation(hiredPost), releasedPost);
    EXPECT_GT(hiredYears, 0);
    EXPECT_GT(hiredSalary, 0);
    EXPECT_FALSE(stillBooked);
    ASSERT_FALSE(lastName.empty());
    EXPECT_TRUE(std::ranges::any_of(
        shownRows, [&](const std::string& cell) { return Upper(cell).find(lastName) != std::string::npos; }))
        << "the roster shows " << lastName;

    // Saving and quitting leads to the main menu, and the career continued is the one saved, at the task left.
    EXPECT_EQ(quitLine, "SAVE AND QUIT TO THE MAIN MENU");
    EXPECT_EQ(menuVisits, 2);
    EXPECT_NE(team, franchise::kNoTeam);
    EXPECT_NE(taskContinued, franchise::TaskType::None);
}

// A staff member whose contract ran out with the year sits in his post still, and the post counts as open: the user
// books a talk with him about a new contract, which is the post's work, so the staff's task offers to end; on the day
// he comes in, the table opens on his own post, and the deal he says yes to keeps him on the staff for its seasons.
TEST_F(YearRoad, AStaffMemberWhoseContractRanOutIsKeptByATalkAtTheTable)
{
    SaveDriverCareer(home_);
    Hand hand;
    OfficeTurn turn(hand);
    const std::string renegotiate = "RENEGOTIATE";
    franchise::TeamId team = franchise::kNoTeam;
    franchise::SkivorId member = franchise::kNoSkivor;
    franchise::StaffPost post = franchise::StaffPost::None;
    int32_t memberRow = -1;
    int32_t yearsBefore = -1;
    std::string confirmButton;
    std::string bookingNotice;
    bool booked = false;
    bool askedToEnd = false;
    franchise::SkivorId candidate = franchise::kNoSkivor;
    std::string offerReply;
    std::string candidateAnswer;
    bool candidateBooked = true;
    std::string interviewReply;
    franchise::NegotiationKind talkKind = franchise::NegotiationKind::None;
    int32_t talkPerson = -1;
    int32_t offeredRole = -1;
    std::string tableTitle;
    std::string dealLine;
    franchise::TeamId teamAfter = franchise::kNoTeam;
    int32_t postAfter = -1;
    int32_t yearsAfter = -1;
    bool stillInPool = true;

    const auto staffTask = [] { return franchise::Season().GetTaskType() == franchise::TaskType::ManageStaff; };
    std::vector<std::string> ownerLines;
    hand.steps = {
        ContinueOnMainMenu(),
        {"the office", InOffice,
         [&] {
             team = franchise::FranUserTeamId();
             // The owner waits in the chair, two objects to the right of the computer.
             return Keys{kRightKey, kRightKey, kEnterKey};
         }},
        {"the owner's talk", [] { return ScreenShown(kConversationScreen) && !Level2("choice0").empty(); },
         [] { return Keys{kEnterKey}; }},
        HearOutTheChair(hand, ownerLines),
        {"the question whether the meeting is done", [] { return PopupShown() && PopupTitle() == kTaskEndQuestion; },
         [] {
             return Keys{kRightKey, kEnterKey};
         }},
        {"the tasks up to managing the staff", OfficeGroupRunning,
         [&] {
             if (staffTask() && InOffice())
                 return turn.To("HD01");
             hand.again = true;
             if (PopupShown())
                 return MovieText("_root.OVERLAY_4.button0.label") == "NO" && !staffTask() ? Keys{kRightKey, kEnterKey}
                                                                                           : Keys{kEnterKey};
             return InOffice() ? Keys{kNextTaskKey} : Keys{};
         }},
        {"the computer in the staff's task", [] { return ScreenShown(kComputerScreen); },
         [] { return ChooseLine("POSITION SKIVORS"); }},
        {"the position skivors", [] { return ScreenShown(kStaffScreen) && !Level2("cells.r1.t").empty(); },
         [&] {
             for (int32_t row = 0; row < kStaffRosterCells / kRosterCellsPerRow && memberRow < 0; ++row) {
                 const auto cell = [row](int32_t column) {
                     return Level2("cells.r" + std::to_string(row * kRosterCellsPerRow + column) + ".t");
                 };
                 if (cell(kPayCell) == renegotiate) {
                     memberRow = row;
                     post = PostNamed(cell(0));
                 }
             }
             member = franchise::FranSkivorByTeamRole(team, post).value_or(franchise::kNoSkivor);
             yearsBefore = tdb::DbValueOr(-1, "select CCYL from SKVR where CCID = ?"_q, member);
             // His row, Enter for the menu, and its second line: a new contract.
             Keys keys(static_cast<size_t>(std::max(memberRow, 0)), kDownKey);
             keys.insert(keys.end(), {kEnterKey, kDownKey, kEnterKey});
             return keys;
         }},
        {"the question of the meeting", PopupShown,
         [&] {
             confirmButton = MovieText("_root.OVERLAY_4.button1.label");
             return Keys{kRightKey, kEnterKey};
         }},
        {"the notice of the booking", PopupShown,
         [&] {
             bookingNotice = MovieText("_root.OVERLAY_4.popupBody");
             return Keys{kEnterKey};
         }},
        {"the roster after the booking", [] { return ScreenShown(kStaffScreen) && !ui::GenPopBusy(); },
         [&] {
             booked = franchise::Session().HasPending(member);
             return Keys{kEscapeKey};
         }},
        {"the computer, to leave it", [] { return ScreenShown(kComputerScreen); }, [] { return Keys{kEscapeKey}; }},
        // With his talk booked, no post waits for anybody, but the task is short of its count: it asks nothing by
        // itself, and at ] asks whether the user is done. The user stays, and calls a candidate from the hiring
        // list, which his post still stands open on.
        {"the office, where the user asks to go on", [&] { return staffTask() && InOffice(); },
         [] { return Keys{kNextTaskKey}; }},
        {"the question whether the staff's work is done, at first",
         [&] { return staffTask() && PopupShown() && PopupTitle() == kTaskEndQuestion; },
         [&] {
             askedToEnd = true;
             return Keys{kEnterKey};
         }},
        {"the office, to the phone", InOffice, [&] { return turn.To("HD03"); }},
        {"the staff hiring list", [] { return ScreenShown(kPhoneDirectoryScreen) && !DirectoryRow(0).empty(); },
         [] { return Keys{kEnterKey}; }},
        {"the candidate's call", [] { return InCall() && !Level2("choice0").empty(); },
         [&] {
             candidate = franchise::Interview().candidate;
             offerReply = Level2("choice0");
             return Keys{kEnterKey};
         }},
        {"the candidate's answer",
         [&] { return InCall() && !Level2("choice0").empty() && Level2("choice0") != offerReply; },
         [&] {
             candidateAnswer = Level2("lineText");
             candidateBooked = franchise::Session().HasPending(candidate);
             return Keys{kEnterKey};
         }},
        // Back from the phone, the staff's task ends: by the question when it comes, or by ].
        {"the end of the staff's task", OfficeGroupRunning,
         [&] {
             if (!staffTask())
                 return Keys{};
             hand.again = true;
             if (ScreenShown(kPhoneDirectoryScreen))
                 return Keys{kEscapeKey};
             if (PopupShown())
                 return PopupTitle() == kTaskEndQuestion ? Keys{kRightKey, kEnterKey} : Keys{kEnterKey};
             return InOffice() ? Keys{kNextTaskKey} : Keys{};
         }},
        {"the tasks up to his talk", OfficeGroupRunning,
         [&] {
             const bool interview = franchise::Season().GetTaskType() == franchise::TaskType::InterviewSkivor;
             if (interview && ScreenShown(kConversationScreen) && !Level2("choice0").empty()) {
                 interviewReply = Level2("choice0");
                 return Keys{kEnterKey};
             }
             hand.again = true;
             if (PopupShown())
                 return MovieText("_root.OVERLAY_4.button0.label") == "NO" ? Keys{kRightKey, kEnterKey}
                                                                           : Keys{kEnterKey};
             return InOffice() && !interview ? Keys{kNextTaskKey} : Keys{};
         }},
        {"the negotiation table", [] { return ScreenShown(kSkivorNegotiationScreen) && !ui::GenPopBusy(); },
         [&] {
             tableTitle = Level2("title");
             if (const franchise::NegotiationSession* talk = franchise::ContractNegotiationCurrent()) {
                 talkKind = talk->kind;
                 talkPerson = talk->person;
                 if (talk->positionIndex >= 0)
                     offeredRole = talk->roles[static_cast<size_t>(talk->positionIndex)];
             }
             return Keys{kEnterKey};
         }},
        {"the question of the offer", PopupShown,
         [] {
             return Keys{kRightKey, kEnterKey};
         }},
        {"his yes",
         [] {
             return franchise::Season().GetTaskType() == franchise::TaskType::InterviewSkivor &&
                    ScreenShown(kConversationScreen) && !Level2("choice0").empty() && !ui::GenPopBusy();
         },
         [&] {
             dealLine = Level2("lineText");
             return Keys{kEnterKey};
         }},
        {"the office after his talk",
         [] { return InOffice() && franchise::Season().GetTaskType() != franchise::TaskType::InterviewSkivor; },
         [&] {
             (void)franchise::DbExec("select TGID into ?, COPS into ?, CCYL into ? from SKVR where CCID = ?"_q,
                                     &teamAfter, &postAfter, &yearsAfter, member);
             stillInPool = tdb::DbExists("select * from OWSC where CCID = ?"_q, member);
             shell::RequestQuit();
             return Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) {
        out << " (task " << static_cast<int32_t>(franchise::Season().GetTaskType()) << "; " << hand.sceneAtStop << ")";
    }));

    ASSERT_GE(memberRow, 0) << "the roster shows a contract to renegotiate";
    ASSERT_NE(member, franchise::kNoSkivor);
    EXPECT_EQ(yearsBefore, 0) << "his contract ran out with the year";
    EXPECT_EQ(confirmButton, "RENEGOTIATE");
    EXPECT_FALSE(bookingNotice.empty());
    EXPECT_TRUE(booked) << "his talk is on the staff's list of meetings";
    EXPECT_TRUE(askedToEnd);
    // A candidate called now hears why he can't be taken up, and is not booked.
    EXPECT_NE(candidate, franchise::kNoSkivor);
    EXPECT_EQ(offerReply, "I'D LIKE TO MAKE AN OFFER.");
    EXPECT_NE(Upper(candidateAnswer).find("ALREADY HAS SOMEBODY COMING IN"), std::string::npos) << candidateAnswer;
    EXPECT_FALSE(candidateBooked);
    EXPECT_FALSE(interviewReply.empty());
    EXPECT_EQ(tableTitle, "STAFF CONTRACT");
    EXPECT_EQ(talkKind, franchise::NegotiationKind::Skivor);
    EXPECT_EQ(talkPerson, member);
    EXPECT_EQ(offeredRole, static_cast<int32_t>(post)) << "the talk is about his own post";
    EXPECT_FALSE(dealLine.empty()) << "he says yes";
    EXPECT_EQ(teamAfter, team);
    EXPECT_EQ(postAfter, static_cast<int32_t>(post));
    EXPECT_GT(yearsAfter, 0) << "his new contract runs on";
    EXPECT_FALSE(stillInPool) << "signed, he has left the carousel's pool";
}

}  // namespace
