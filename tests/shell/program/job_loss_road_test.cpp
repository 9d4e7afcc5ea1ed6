// Losing the job and finding another in the real program, with nothing but keys: a career that the career driver
// saved between years is continued and run ahead to the day of the year's review. The owner has lost his trust in
// the skivor and fires him at the end-of-year meeting, or lets a contract that runs out go unrenewed. The days after
// it are days of looking for work: the in-tray holds the letters of three other teams, the user reads the first and
// takes it, the calendar runs on to the year's end, and the next year opens with the skivor at the head of his new
// team. A career saved on that day and continued shows the same letters. Each step reads what the screen shows, and the
// end checks the database.

#include "driver_career.h"
#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/office/job_offers.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "office/rooms/environment.h"
#include "office/tasks/todo_tree.h"
#include "owner_review.h"
#include "program_home.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace road;
using namespace tdb::literals;
using franchise::TaskType;

constexpr int32_t kSimLogScreen = 93;
constexpr int32_t kLettersScreen = 60;
constexpr int32_t kInTrayHandler = 1;
constexpr int32_t kSaveLoadScreen = 70;
constexpr int32_t kReportsTree = 3;
constexpr int32_t kReportsNode = 1;
constexpr int32_t kYearsLeft = 3;

class JobLossRoad : public ProgramHome {};

bool InOfficeEnvironment()
{
    return OfficeGroupRunning() && franchise::Season().IsActive();
}

bool TaskRunning(TaskType type)
{
    const franchise::SeasonManager& season = franchise::Season();
    return InOfficeEnvironment() && season.GetRunState() == franchise::RunState::TaskRunning &&
           season.GetTaskType() == type && ui::ScreenLevelsIdle() && !ui::GenPopBusy();
}

int32_t TasksOfType(TaskType type)
{
    franchise::CalendarTable& tasks = *franchise::Season().CursorOfKind(franchise::CalendarKind::Tasks);
    int32_t count = 0;
    tasks.Rewind();
    while (tasks.NextOfType(static_cast<int32_t>(type)))
        ++count;
    return count;
}

struct SkivorPlace {
    int32_t team = 0;
    int32_t post = 0;
    int32_t firedBy = 0;
};

SkivorPlace PlaceOf(franchise::SkivorId skivor)
{
    SkivorPlace place;
    EXPECT_EQ(tdb::DbExec("select TGID into ?, COPS into ?, CLTF into ? from SKVR where CCID = ?"_q, &place.team,
                          &place.post, &place.firedBy, skivor),
              tdb::DbResult::Ok);
    return place;
}

int32_t RunByUser(franchise::TeamId team)
{
    return tdb::DbValueOr(-1, "select CFUC from OWNR where TGID = ?"_q, team);
}

/// How the year leaves the skivor's job before the review: the years left on his contract, his owner's trust, and
/// what the owner says of it.
struct Review {
    ReviewTerms terms;
    franchise::CareerMode modeBefore;  ///< the career's mode once the trust is set
    const char* says;
    bool leavesAtOnce;    ///< fired there and then, rather than kept to the year's end
    bool reload = false;  ///< the first day out of work is saved, and the career continued from the main menu
};

void LoseTheJobAndTakeAnOffer(const std::filesystem::path& home, const Review& review)
{
    SaveDriverCareer(home);
    Hand hand;
    hand.mostWait = kMostRunAheadWait;
    std::vector<std::string> popups;
    // Between the steps: a run ahead's log is closed, and a question is answered YES.
    franchise::TeamId ownTeam = franchise::kNoTeam;
    franchise::SkivorId user = franchise::kNoSkivor;
    franchise::CareerMode modeBeforeReview = franchise::CareerMode::None;
    bool worn = false;
    hand.aside = [&]() -> std::optional<Keys> {
        if (ScreenShown(kSimLogScreen) && ui::ScreenLevelsIdle() &&
            MovieText("_root.OVERLAY_2.headingText") == "SIMULATION COMPLETE") {
            // The run ahead has stopped before the year's review: the season has left the owner's trust and the
            // skivor's contract where the case wants them, whatever its dice gave.
            if (!worn && franchise::Season().NextTaskRow().type == TaskType::EndOfYearMeeting) {
                worn = true;
                SettleTheReview(review.terms);
                modeBeforeReview = franchise::Session().GetMode();
            }
            return Keys{kEnterKey};
        }
        if (!PopupShown() || !ui::ScreenLevelsIdle())
            return std::nullopt;
        const std::string title = PopupTitle();
        if (popups.empty() || popups.back() != title)
            popups.push_back(title);
        return MovieText("_root.OVERLAY_4.button0.label") == "NO" ? Keys{kRightKey, kEnterKey} : Keys{kEnterKey};
    };

    int32_t yearBefore = 0;
    std::vector<std::string> ownerLines;
    SkivorPlace afterReview;
    franchise::CareerMode modeOutOfWork = franchise::CareerMode::None;
    int32_t searchDays = 0;
    int32_t careerEnds = 0;
    int32_t lettersWaiting = 0;
    std::vector<franchise::TeamId> offered;
    std::string letter;
    std::string letterFoot;
    franchise::TeamId taken = franchise::kNoTeam;
    franchise::CareerMode modeAfterTaking = franchise::CareerMode::None;
    int32_t searchDaysAfterTaking = -1;
    int32_t lettersAfterTaking = -1;
    int32_t yearAfter = 0;
    TaskType firstTask = TaskType::None;
    SkivorPlace nextYear;
    franchise::TeamId nextYearTeam = franchise::kNoTeam;
    bool nextYearGame = false;
    int32_t newTeamRunByUser = -1;
    int32_t oldTeamRunByUser = -1;
    std::vector<franchise::TeamId> offeredBeforeSave;
    SpotWalk chair;
    SpotWalk inTray;
    SpotWalk computer;

    hand.steps = {
        ContinueOnMainMenu(),
        {"the office of the new year",
         [] { return InOfficeEnvironment() && ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [&] {
             ownTeam = franchise::FranUserTeamId();
             user = franchise::FranUserSkivorId();
             yearBefore = franchise::CalCalendarYear();
             return RunAheadTo(TaskType::EndOfYearMeeting);
         }},
        // The owner says his piece; the user answers with the first reply each time.
        {"the end-of-year meeting",
         [] {
             return (TaskRunning(TaskType::EndOfYearMeeting) || TaskRunning(TaskType::Unemployed)) ||
                    (InOfficeEnvironment() && franchise::TheConversation().IsBusy() && TalkShown());
         },
         [&] {
             if (franchise::Season().GetTaskType() == TaskType::Unemployed && !franchise::TheConversation().IsBusy())
                 return Keys{};
             hand.again = true;
             if (franchise::TheConversation().IsBusy()) {
                 const std::string line = Level2("lineText");
                 if (line.empty())
                     return Keys{};
                 if (ownerLines.empty() || ownerLines.back() != line)
                     ownerLines.push_back(line);
                 return Keys{kEnterKey};
             }
             const std::optional<int32_t> waiting = WaitingChair();
             return waiting ? chair.To(*waiting) : Keys{};
         }},
    };
    if (review.reload) {
        // Before the letters are read the career is saved and continued: the same letters wait after the load.
        hand.Add({
            {"the day's letters, before the save", [] { return TaskRunning(TaskType::Unemployed); },
             [&] {
                 if (offeredBeforeSave.empty())
                     for (size_t i = 0; i < franchise::JobOfferCount(); ++i)
                         offeredBeforeSave.push_back(franchise::JobOfferAt(i)->team);
                 const std::optional<int32_t> spot = SpotOf(kComputerHandler);
                 hand.again = !ScreenShown(kComputerScreen);
                 return spot && hand.again ? computer.To(*spot) : Keys{};
             }},
            {"the computer, to save", [] { return ScreenShown(kComputerScreen); },
             [] { return ChooseLine("SAVE / LOAD"); }},
            {"the save menu", [] { return ScreenShown(kSaveLoadScreen) && !Level2("label1").empty(); },
             [] { return ChooseLine("SAVE AND QUIT TO THE MAIN MENU"); }},
            ContinueOnMainMenu(),
        });
    }
    hand.Add({
        // The first day out of work: the letters wait in the in-tray.
        {"a day of looking for work", [] { return TaskRunning(TaskType::Unemployed) || ScreenShown(kLettersScreen); },
         [&] {
             if (ScreenShown(kLettersScreen))
                 return Keys{};
             if (offered.empty()) {
                 afterReview = PlaceOf(user);
                 modeOutOfWork = franchise::Session().GetMode();
                 searchDays = TasksOfType(TaskType::Unemployed);
                 careerEnds = TasksOfType(TaskType::GameOver);
                 if (office::OfficeTodo() != nullptr)
                     lettersWaiting = office::OfficeTodo()->Count(kReportsTree, kReportsNode);
                 for (size_t i = 0; i < franchise::JobOfferCount(); ++i)
                     offered.push_back(franchise::JobOfferAt(i)->team);
                 if (offered.empty())
                     offered.push_back(franchise::kNoTeam);
             }
             hand.again = true;
             const std::optional<int32_t> spot = SpotOf(kInTrayHandler);
             return spot ? inTray.To(*spot) : Keys{};
         }},
        {"the offer letters", [] { return ScreenShown(kLettersScreen) && ui::ScreenLevelsIdle(); },
         [&] {
             letter = MovieText("_root.OVERLAY_2.pageText");
             letterFoot = MovieText("_root.OVERLAY_2.footerText");
             if (franchise::JobOfferCount() > 0)
                 taken = franchise::JobOfferAt(0)->team;
             return Keys{kEnterKey};
         }},
        // YES takes the offer: the calendar runs on to the year's end.
        {"the offer taken",
         [] { return franchise::Session().GetMode() == franchise::CareerMode::OfferTaken && !ui::GenPopBusy(); },
         [&] {
             modeAfterTaking = franchise::Session().GetMode();
             searchDaysAfterTaking = TasksOfType(TaskType::Unemployed);
             if (office::OfficeTodo() != nullptr)
                 lettersAfterTaking = office::OfficeTodo()->Count(kReportsTree, kReportsNode);
             return Keys{};
         }},
        {"the next year's first task",
         [&] {
             const franchise::SeasonManager& season = franchise::Season();
             return InOfficeEnvironment() && season.GetRunState() == franchise::RunState::TaskRunning &&
                    franchise::CalCalendarYear() != yearBefore && ui::ScreenLevelsIdle();
         },
         [&] {
             yearAfter = franchise::CalCalendarYear();
             firstTask = franchise::Season().GetTaskType();
             nextYear = PlaceOf(user);
             nextYearTeam = franchise::FranUserTeamId();
             nextYearGame = franchise::Season().FindPeerTaskAt(nextYearTeam).has_value();
             newTeamRunByUser = RunByUser(nextYearTeam);
             oldTeamRunByUser = RunByUser(ownTeam);
             shell::RequestQuit();
             return Keys{};
         }},
    });
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) {
        out << " (task " << static_cast<int32_t>(franchise::Season().GetTaskType()) << ", run state "
            << static_cast<int32_t>(franchise::Season().GetRunState()) << "): " << hand.sceneAtStop
            << "\nthe owner said:\n"
            << [&] {
                   std::string said;
                   for (const std::string& line : ownerLines)
                       said += line + "\n";
                   return said;
               }();
    }));

    EXPECT_TRUE(worn) << "the run ahead stops before the review";
    EXPECT_EQ(modeBeforeReview, review.modeBefore);
    std::string heard;
    for (const std::string& line : ownerLines)
        heard += line + "\n";
    EXPECT_EQ(
        std::ranges::count_if(ownerLines, [&](const std::string& line) { return line.find(review.says) != line.npos; }),
        1)
        << heard;
    if (review.leavesAtOnce) {
        EXPECT_EQ(afterReview.team, static_cast<int32_t>(franchise::kFreeAgentTeam)) << "he leaves there and then";
        EXPECT_EQ(afterReview.firedBy, static_cast<int32_t>(ownTeam));
    } else {
        EXPECT_EQ(afterReview.team, static_cast<int32_t>(ownTeam)) << "his contract keeps him to the year's end";
    }
    EXPECT_EQ(modeOutOfWork, franchise::CareerMode::Searching);
    EXPECT_EQ(searchDays, 3) << "three days to find a job";
    EXPECT_GE(careerEnds, 1) << "then the career ends";

    // Three other teams write to him, and their letters wait in the in-tray.
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(std::ranges::count(offered, ownTeam), 0) << "never the team that let him go";
    EXPECT_EQ(lettersWaiting, 3);
    if (review.reload) {
        EXPECT_EQ(offered, offeredBeforeSave) << "the loaded career shows the letters that it was saved with";
    }
    EXPECT_FALSE(letter.empty());
    EXPECT_TRUE(letterFoot.starts_with("OFFER 1 OF 3")) << letterFoot;
    EXPECT_EQ(taken, offered.front());
    EXPECT_NE(std::ranges::find(popups, "JOB OFFER"), popups.end()) << "the office asks before he takes the job";

    // Taking it gives the days back and carries him to the year's end.
    EXPECT_EQ(modeAfterTaking, franchise::CareerMode::OfferTaken);
    EXPECT_EQ(searchDaysAfterTaking, 0);
    EXPECT_EQ(lettersAfterTaking, 0) << "no letter waits any more";
    EXPECT_EQ(yearAfter, yearBefore + 1);
    EXPECT_EQ(firstTask, TaskType::StartOfYearMeeting);
    EXPECT_EQ(nextYearTeam, taken) << "the next year is his with the new team";
    EXPECT_EQ(nextYear.team, static_cast<int32_t>(taken));
    EXPECT_EQ(nextYear.post, 0) << "as its head skivor";
    EXPECT_EQ(newTeamRunByUser, 1);
    EXPECT_EQ(oldTeamRunByUser, 0);
    EXPECT_TRUE(nextYearGame) << "the new calendar holds the new team's games";
}

// The owner's trust ran out in the season: at its end he fires the skivor, years left or not.
TEST_F(JobLossRoad, AnOwnerOutOfPatienceFiresTheSkivorWhoTakesAnOfferAndLeadsHisNewTeamTheNextYear)
{
    LoseTheJobAndTakeAnOffer(home_, {{kYearsLeft, 0}, franchise::CareerMode::Dismissed, "YOU'RE FIRED", true, true});
}

// A contract that runs out with the season, and an owner who does not want to keep the skivor.
TEST_F(JobLossRoad, AContractThatIsNotRenewedLeadsToTheSameSearch)
{
    constexpr int32_t kLowTrust = 30;
    LoseTheJobAndTakeAnOffer(home_, {{1, kLowTrust}, franchise::CareerMode::None, "I WON'T RENEW IT", false});
}

}  // namespace
