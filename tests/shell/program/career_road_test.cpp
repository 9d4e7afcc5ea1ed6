// A new user's road from the main menu to his first game in the real program, with nothing but keys: he starts a
// new career, makes his head skivor, answers the phone, reads the welcome mail, accepts the first offer in the
// in-tray, and comes into the office proper; there he is shown round, hears out the owner and the staff, reads a mail,
// runs the season ahead from the calendar, reads the simulation's log, and sees his first game simulated and the office
// come back. Each step reads what the screens show; the database is checked as the program runs.

#include "first_day_hand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/looks.h"
#include "franchise/data/rows/yearly_goal_rows.h"
#include "franchise/data/text/text_format.h"
#include "franchise/office/job_offers.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/season/goals/yearly_goals.h"
#include "office/tasks/career_start.h"
#include "office_people.h"
#include "program_home.h"
#include "render/figures/skivor_looks.h"
#include "render/figures/skivor_pairs.h"
#include "render/figures/skivor_textures.h"
#include "season_hand.h"
#include "shell/app/entry.h"
#include "shell/flow/game_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace season_road;

/// A new career's first day and then its first weeks take a hand's pace twice over.
constexpr auto kMostCareerTime = std::chrono::seconds(420);

class CareerRoad : public ProgramHome {};

/// The user skivor's row: his team and the terms of his contract.
struct SkivorRow {
    franchise::TeamId team = franchise::kNoTeam;
    int32_t salary = 0;
    int32_t length = 0;
};

SkivorRow ReadSkivorRow()
{
    SkivorRow row;
    EXPECT_EQ(franchise::DbExec("select TGID into ?, CSAL into ?, CCLN into ? from SKVR where CCID = ?"_q, &row.team,
                                &row.salary, &row.length, franchise::FranUserSkivorId()),
              franchise::DbResult::Ok);
    return row;
}

/// The user's looks as they stand in his row after his skivor was made: the face, head, hair and eyes that the
/// editor wrote, the skin that the face table gives his face, and the outfit stored for the office.
struct LooksRow {
    int32_t face = 0;
    int32_t skin = franchise::kNoSkin;
    int32_t headType = 0;
    int32_t hair = 0;
    int32_t hairColour = 0;
    int32_t eyebrows = 0;
    int32_t eyeColour = 0;
    std::array<int32_t, 4> officeOutfit{};
};

LooksRow ReadLooksRow()
{
    LooksRow row;
    const int32_t user = franchise::FranUserSkivorId();
    EXPECT_EQ(franchise::DbExec("select CHFC into ?, CHHT into ?, CHHC into ?, CHEC into ? from SKVR where CCID = ?"_q,
                                &row.face, &row.headType, &row.hairColour, &row.eyeColour, user),
              franchise::DbResult::Ok);
    int32_t hairKey = 0;
    int32_t eyebrowKey = 0;
    EXPECT_EQ(
        franchise::DbExec("select CHHR into ?, CHEB into ? from SKVR where CCID = ?"_q, &hairKey, &eyebrowKey, user),
        franchise::DbResult::Ok);
    (void)franchise::DbExec("select HRID into ? from CHHR where HRPK = ?"_q, &row.hair, hairKey);
    (void)franchise::DbExec("select HRID into ? from CHHR where HRPK = ?"_q, &row.eyebrows, eyebrowKey);
    (void)franchise::DbExec("select CSID into ? from CSTF where CHFI = ?"_q, &row.skin, row.face);
    EXPECT_EQ(franchise::DbExec("select UGOS into ?, UGOL into ?, UGOO into ?, UGOH into ? from UCGR"_q,
                                &row.officeOutfit[0], &row.officeOutfit[1], &row.officeOutfit[2], &row.officeOutfit[3]),
              franchise::DbResult::Ok);
    return row;
}

bool Saw(const std::vector<std::string>& seen, std::string_view what)
{
    return std::ranges::any_of(seen, [&](const std::string& step) { return step.find(what) != std::string::npos; });
}

/// Where a step is in what the hand saw; the end when he never saw it.
size_t WhenSeen(const std::vector<std::string>& seen, std::string_view what)
{
    const auto found =
        std::ranges::find_if(seen, [&](const std::string& step) { return step.find(what) != std::string::npos; });
    return static_cast<size_t>(found - seen.begin());
}

/// Runs the program with the first day's hand at the keys until the office proper is up after signing, and the season's
/// hand from then on; returns the program's exit code.
int RunFirstDayThenSeason(FirstDayHand& firstDay, SeasonHand& hand)
{
    bool signedUp = false;
    const auto tick = [&] {
        if (!shell::IsGroupActive(shell::Group::OffField) || signedUp) {
            hand.Tick();
            return;
        }
        if (shell::GetGroupState(shell::Group::OffField) != shell::State::OfEnvironment) {
            firstDay.Tick();
            return;
        }
        // A key the day was pressing when it ended is let go.
        firstDay.LetGo();
        signedUp = true;
    };
    return shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick});
}

std::string Listed(const std::vector<std::string>& steps)
{
    std::string text;
    for (const std::string& step : steps)
        text += "\n  " + step;
    return text;
}

TEST_F(CareerRoad, ANewCareerGoesThroughItsFirstDayIntoTheOfficeAndTheCalendarRunsItToItsFirstGamesResult)
{
    using franchise::TaskType;
    FirstDayHand firstDay;
    SeasonHand hand;
    hand.menuEntry = shell::MainMenuChoice::NewCareer;
    hand.mostTime = kMostCareerTime;
    RunToFirstGame run;
    run.Bind(hand);
    std::optional<franchise::JobOfferTeam> offer;
    std::optional<SkivorRow> signedRow;
    std::optional<SkivorRow> rowAtTheGame;
    std::vector<std::string> goalsAtTheGame;
    std::string firstGoalWords;
    const auto gamePlayed = hand.stopAfter;
    hand.stopAfter = [&](const SeasonHand& seen) {
        if (!gamePlayed(seen))
            return false;
        rowAtTheGame = ReadSkivorRow();
        for (int32_t goal = 0; goal < franchise::GoalsCount(); ++goal)
            goalsAtTheGame.push_back(franchise::FranGoalShortText(goal));
        firstGoalWords = franchise::UpperCased(franchise::FranGoalMessageText(0));
        return true;
    };
    // The looks: the figure being made as he accepts it, the row the editor leaves when the creation ends, and the
    // figure at the desk once the office after the signing shows him.
    std::optional<render::SkivorAppearance> made;
    std::optional<LooksRow> madeRow;
    std::optional<render::SkivorAppearance> atTheDesk;
    // What the desk figure's textures are painted with: the skin they are coloured in and the face picture.
    std::optional<std::pair<uint8_t, int32_t>> deskTextures;
    const auto watchLooks = [&] {
        if (!render::SkivorFiguresRunning() || !franchise::FranHasUserSkivor())
            return;
        const int32_t user = franchise::FranUserSkivorId();
        if (shell::InSkivorCreation()) {
            const uint32_t shown = render::SkivorPairFirstFigure(0);
            const render::SkivorFigure* figure = render::SkivorFigureAt(shown);
            if (figure != nullptr && figure->person == user && render::SkivorAppearanceOf(shown) != nullptr &&
                !Saw(firstDay.seen, "popup ACCEPT SKIVOR"))
                made = *render::SkivorAppearanceOf(shown);
            madeRow = ReadLooksRow();
            return;
        }
        if (!signedRow || atTheDesk)
            return;
        for (uint32_t i = 0; i < render::SkivorFigureCount(); ++i)
            if (const render::SkivorFigure* figure = render::SkivorFigureAt(i);
                figure != nullptr && figure->side == 0 && figure->role == 0 && figure->person == user &&
                render::SkivorChangeReady(i) && render::SkivorAppearanceOf(i) != nullptr) {
                atTheDesk = *render::SkivorAppearanceOf(i);
                if (const render::SkivorTextureSet* set = render::SkivorTextureSetOf(i); set != nullptr)
                    deskTextures = {set->skinTone, set->slots[render::kFaceSlot].item};
            }
    };
    // Until the office proper is up, the first day's hand has the keys; then the season's.
    const auto tick = [&] {
        watchLooks();
        const bool inOffice = shell::IsGroupActive(shell::Group::OffField);
        if (!inOffice || signedRow) {
            hand.Tick();
            return;
        }
        if (!offer && franchise::JobOfferCount() > 0)
            offer = *franchise::JobOfferAt(0);
        if (shell::GetGroupState(shell::Group::OffField) != shell::State::OfEnvironment) {
            firstDay.Tick();
            return;
        }
        // A key the day was pressing when it ended is let go.
        firstDay.LetGo();
        signedRow = ReadSkivorRow();
    };
    const int code = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    const std::string firstDayRoad = Listed(firstDay.seen);
    const std::string officeRoad = Listed(hand.trace);
    ASSERT_FALSE(hand.hung) << "the road stopped; the first day went:" << firstDayRoad
                            << "\nthe office went:" << officeRoad;

    // The first day: the creation's pages from the profile on, the creation accepted, the phone call, the welcome
    // mail and the offer accepted, in that order, and the day over.
    EXPECT_TRUE(Saw(firstDay.seen, "PROFILE")) << firstDayRoad;
    EXPECT_EQ(firstDay.naming, FirstDayHand::Naming::Done) << firstDayRoad;
    EXPECT_EQ(firstDay.mailSubject, "WELCOME TO THE LEAGUE") << firstDayRoad;
    EXPECT_LT(WhenSeen(firstDay.seen, "PROFILE"), WhenSeen(firstDay.seen, "popup ACCEPT SKIVOR")) << firstDayRoad;
    EXPECT_LT(WhenSeen(firstDay.seen, "popup ACCEPT SKIVOR"), WhenSeen(firstDay.seen, "mail WELCOME")) << firstDayRoad;
    EXPECT_LT(WhenSeen(firstDay.seen, "mail WELCOME"), WhenSeen(firstDay.seen, "popup JOB OFFER")) << firstDayRoad;
    ASSERT_FALSE(firstDay.introSteps.empty());
    EXPECT_TRUE(std::ranges::is_sorted(firstDay.introSteps)) << "the day's steps come in their order";
    EXPECT_EQ(firstDay.introSteps.back(), office::kIntroFinished);
    // The HUD asks for the letters while they wait in the in-tray; once he has signed, the HUD under the next popup
    // no longer does, on its task line or its help line, and the in-tray is empty.
    const auto hudAt = [&](std::string_view title) {
        return std::ranges::find(firstDay.hudAtPopup, std::string(title), &std::pair<std::string, std::string>::first);
    };
    const auto offerHud = hudAt("JOB OFFER");
    const auto signedHud = hudAt("YOUR HEAD SKIVOR");
    ASSERT_NE(offerHud, firstDay.hudAtPopup.end()) << firstDayRoad;
    ASSERT_NE(signedHud, firstDay.hudAtPopup.end()) << firstDayRoad;
    EXPECT_NE(offerHud->second.find("READ OFFER LETTERS"), std::string::npos) << offerHud->second;
    EXPECT_NE(offerHud->second.find("IN-TRAY 5"), std::string::npos) << offerHud->second;
    EXPECT_EQ(signedHud->second.find("READ OFFER LETTERS"), std::string::npos) << signedHud->second;
    EXPECT_NE(signedHud->second.find("IN-TRAY 0"), std::string::npos) << signedHud->second;
    // He is signed by the team of the offer he accepted, on its terms, and still is at his first game.
    ASSERT_TRUE(offer);
    ASSERT_TRUE(signedRow);
    EXPECT_EQ(signedRow->team, offer->team);
    EXPECT_EQ(signedRow->salary, static_cast<int32_t>(std::lround(offer->amount * 100)));
    EXPECT_EQ(signedRow->length, offer->length);
    ASSERT_TRUE(rowAtTheGame) << "the road ended before the game (" << run.failedStep
                              << "); the office went:" << officeRoad;
    EXPECT_EQ(rowAtTheGame->team, offer->team);
    EXPECT_EQ(rowAtTheGame->salary, signedRow->salary) << "on the terms he signed";
    EXPECT_EQ(rowAtTheGame->length, signedRow->length);
    EXPECT_EQ(run.team, offer->team) << "the first game is his new team's";
    EXPECT_EQ(goalsAtTheGame, offer->goalTexts) << "the owner's goals for the year are those that his letter named";

    // The head skivor at the desk is the one he made: the face, head, hair and eyes that the creation showed when he
    // accepted it, as the editor wrote them into his row, in his office outfit.
    ASSERT_TRUE(made && madeRow) << "the creation showed the user's skivor" << firstDayRoad;
    ASSERT_TRUE(atTheDesk) << "the office after the signing showed him at the desk" << officeRoad;
    const auto looks = [](const render::SkivorAppearance& a) {
        return std::array<int32_t, 7>{a.faceNumber, a.headType,  a.hairId,  a.hairColour,
                                      a.eyebrowId,  a.eyeColour, a.skinTone};
    };
    EXPECT_EQ(looks(*atTheDesk), looks(*made)) << "face, head, hair, hair colour, eyebrows, eyes, skin";
    EXPECT_EQ(made->faceNumber, madeRow->face);
    // His skin is his face's, as the face table has it: something neither figure worked out for itself.
    ASSERT_NE(madeRow->skin, franchise::kNoSkin) << "face " << madeRow->face << " is in the face table";
    EXPECT_EQ(int32_t{made->skinTone}, madeRow->skin) << "face " << madeRow->face;
    EXPECT_EQ(int32_t{atTheDesk->skinTone}, madeRow->skin) << "face " << madeRow->face;
    ASSERT_TRUE(deskTextures) << "the desk figure has its textures";
    EXPECT_EQ(int32_t{deskTextures->first}, madeRow->skin) << "the desk figure is coloured in his skin";
    EXPECT_EQ(deskTextures->second, render::kFirstNumberedFace + madeRow->face) << "and wears his face's picture";
    EXPECT_EQ(made->headType,
              render::SkivorHeadTypeDecode(static_cast<uint16_t>(madeRow->headType), render::kNoHeadItem).headType);
    EXPECT_EQ(made->hairId, madeRow->hair);
    EXPECT_EQ(made->hairColour, madeRow->hairColour);
    EXPECT_EQ(made->eyebrowId, madeRow->eyebrows);
    EXPECT_EQ(made->eyeColour, madeRow->eyeColour);
    EXPECT_NE(made->eyebrowId, 0) << "the editor gave him eyebrows";
    EXPECT_EQ(atTheDesk->garments, madeRow->officeOutfit) << "he wears his office outfit at the desk";

    // The office: the first year's orientation, whose guide welcomes him at his desk before the office asks about
    // anything, then the owner's meeting at his desk, then the weekly staff meeting in the meeting room, each ended
    // on the office's question.
    const auto talkAt = [&](TaskType task) { return std::ranges::find(hand.talks, task, &SeasonHand::Talk::task); };
    ASSERT_NE(talkAt(TaskType::Orientation), hand.talks.end()) << officeRoad;
    EXPECT_EQ(talkAt(TaskType::Orientation)->room, office::RoomIndex::Office);
    EXPECT_NE(talkAt(TaskType::Orientation)->line.find("WELCOME TO YOUR OFFICE"), std::string::npos) << officeRoad;
    EXPECT_LT(WhenSeen(hand.trace, "talk " + talkAt(TaskType::Orientation)->speaker), WhenSeen(hand.trace, "popup "))
        << "the guide speaks before the office's first question" << officeRoad;
    EXPECT_LT(talkAt(TaskType::Orientation), talkAt(TaskType::StartOfYearMeeting)) << officeRoad;
    ASSERT_NE(talkAt(TaskType::StartOfYearMeeting), hand.talks.end()) << officeRoad;
    EXPECT_EQ(talkAt(TaskType::StartOfYearMeeting)->room, office::RoomIndex::Office);
    EXPECT_FALSE(talkAt(TaskType::StartOfYearMeeting)->line.empty());
    ASSERT_FALSE(firstGoalWords.empty());
    EXPECT_NE(talkAt(TaskType::StartOfYearMeeting)->line.find(firstGoalWords), std::string::npos)
        << "the owner's welcome speaks of the first goal that he set: " << talkAt(TaskType::StartOfYearMeeting)->line;
    // Then he goes over every goal of the year, not the first alone.
    const auto saidInTheMeeting = [&](const std::string& words) {
        return std::ranges::any_of(hand.talks, [&](const SeasonHand::Talk& talk) {
            return talk.task == TaskType::StartOfYearMeeting && talk.line.find(words) != std::string::npos;
        });
    };
    ASSERT_GT(goalsAtTheGame.size(), 1U);
    for (const std::string& goal : goalsAtTheGame)
        EXPECT_TRUE(saidInTheMeeting(franchise::UpperCased(goal))) << goal << officeRoad;
    EXPECT_NE(std::ranges::find(hand.askedDone, TaskType::StartOfYearMeeting), hand.askedDone.end()) << officeRoad;
    EXPECT_NE(std::ranges::find(hand.askedDone, TaskType::WeeklyStaffMeeting), hand.askedDone.end()) << officeRoad;
    // The mail, the calendar and the run: the month shows the game's day, the week offers to simulate to it, the
    // log shows the run and then the game, and the office comes back with the game played.
    EXPECT_LT(WhenSeen(hand.trace, "mail: "), WhenSeen(hand.trace, "month calendar")) << officeRoad;
    EXPECT_LT(WhenSeen(hand.trace, "month calendar"), WhenSeen(hand.trace, "simulation: SIMULATING")) << officeRoad;
    EXPECT_TRUE(Saw(hand.trace, "simulation: SIMULATION COMPLETE")) << officeRoad;
    run.ExpectTheGamesResult(hand);
    EXPECT_TRUE(hand.done) << "the office came back after the game";
}

// The tour waits at the computer for its "next, the phone" to be answered; the user leaves it waiting and runs the
// season ahead from the calendar instead. The run plays the tour's talk out without him, and the office that comes
// back after the game takes his keys.
TEST_F(CareerRoad, ARunAheadWhileTheTourWaitsPlaysItsTalkOutAndTheOfficeTakesKeysAfterwards)
{
    using franchise::TaskType;
    FirstDayHand firstDay;
    SeasonHand hand;
    hand.menuEntry = shell::MainMenuChoice::NewCareer;
    hand.mostTime = kMostCareerTime;
    RunToFirstGame run;
    run.Bind(hand);
    // He answers the guide's welcome, then leaves the tour's talks waiting while he goes to the computer.
    constexpr std::string_view kWelcome = "WELCOME TO YOUR OFFICE";
    bool tourWaited = false;
    hand.toComputer = [&](const SeasonHand&) { return Task() == TaskType::Orientation && run.Aim(hand); };
    hand.answers = [&](std::string_view line) {
        return Task() != TaskType::Orientation || line.find(kWelcome) != std::string_view::npos;
    };
    // The bar's MAIL count is the number of unread mails and its TALK count that of the talks waiting in the office,
    // whoever has them, in the office all along the road; a count that stays wrong for a while is noted.
    constexpr int32_t kMostStaleTicks = 30;
    int32_t staleTicks = 0;
    std::string staleCounts;
    const auto runWatch = hand.watch;
    hand.watch = [&] {
        runWatch();
        tourWaited |=
            Task() == TaskType::Orientation && franchise::TheConversation().IsBusy() && ScreenShown(kWeekScreen);
        if (!staleCounts.empty() || !shell::IsOffFieldRunning() || !InQuietOffice())
            return;
        const std::string counts = MovieText("_root.OVERLAY_3.countText");
        if (counts.empty())
            return;
        const std::string unread = "MAIL " + std::to_string(franchise::MailInbox::UnreadCount()) + " ";
        const std::string talks = " TALK " + std::to_string(franchise::TheConversation().PendingTotal());
        staleTicks = counts.starts_with(unread) && counts.ends_with(talks) ? 0 : staleTicks + 1;
        if (staleTicks > kMostStaleTicks)
            staleCounts = counts + " with " + unread + "and" + talks;
    };
    bool talkAfterRun = true;
    int32_t spotBefore = -1;
    int32_t spotAfter = -1;
    hand.steps.push_back({"the office back after the game", [] { return InQuietOffice(); },
                          [&] {
                              talkAfterRun = franchise::TheConversation().IsBusy();
                              spotBefore = office::GetCurrentOfficeEnv().CurrentHotspot();
                              return Keys{kRightKey};
                          }});
    hand.steps.push_back({"the view turned by the key",
                          [&] { return office::GetCurrentOfficeEnv().CurrentHotspot() != spotBefore; },
                          [&] {
                              spotAfter = office::GetCurrentOfficeEnv().CurrentHotspot();
                              shell::RequestQuit();
                              return Keys{};
                          }});
    const int code = RunFirstDayThenSeason(firstDay, hand);
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    const std::string officeRoad = Listed(hand.trace);
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << ": " << hand.sceneAtStop
                            << "\nthe office went:" << officeRoad;
    EXPECT_TRUE(tourWaited) << "the tour's talk waited while the week calendar was up" << officeRoad;
    // The run went from the tour to the game, whose result the schedule has; no talk came up on the way.
    const size_t runStart = WhenSeen(hand.trace, "simulation: SIMULATING");
    ASSERT_LT(runStart, hand.trace.size()) << officeRoad;
    EXPECT_FALSE(Saw({hand.trace.begin() + static_cast<std::ptrdiff_t>(runStart), hand.trace.end()}, "talk "))
        << "a talk came up during the run" << officeRoad;
    run.ExpectTheGamesResult(hand);
    EXPECT_NE(Task(), TaskType::Orientation);
    EXPECT_FALSE(talkAfterRun) << "the office came back with no talk up";
    EXPECT_NE(spotAfter, spotBefore) << "the office takes keys";
    EXPECT_EQ(staleCounts, "") << "the bar counts the unread mails and the talks waiting";
}

}  // namespace

// After the owner's first meeting the user sits down in the chair once more and is told there is nothing new; Enter
// on his answer ends that talk as a click on it would, rather than starting the same talk again, and the advance then
// asks whether he is done with the meeting.
TEST_F(CareerRoad, EnterOnTheLastAnswerInTheChairEndsTheTalkOnce)
{
    using franchise::TaskType;
    constexpr int32_t kNothingNewTopic = 878;
    FirstDayHand firstDay;
    SeasonHand hand;
    hand.menuEntry = shell::MainMenuChoice::NewCareer;
    hand.mostTime = kMostCareerTime;
    // He answers NO when the office first asks whether he is done with the meeting, then sits down in the empty
    // chair.
    bool declineArmed = false;
    const auto meetingAsked = [](const SeasonHand& seen) {
        return std::ranges::count(seen.askedDone, TaskType::StartOfYearMeeting);
    };
    hand.toChair = [&](const SeasonHand& seen) {
        return Task() == TaskType::StartOfYearMeeting && meetingAsked(seen) == 1 && seen.chairVisits < 1;
    };
    hand.toAdvance = [&](const SeasonHand& seen) {
        return Task() == TaskType::StartOfYearMeeting && meetingAsked(seen) == 1 && seen.chairVisits >= 1 &&
               seen.advanceRoads.empty();
    };
    hand.stopAfter = [&](const SeasonHand& seen) { return meetingAsked(seen) > 1; };
    // Each start of the nothing-new talk is counted once.
    int32_t nothingNewTalks = 0;
    bool inNothingNew = false;
    hand.watch = [&] {
        if (!declineArmed && Task() == TaskType::StartOfYearMeeting) {
            hand.declines = 1;
            declineArmed = true;
        }
        franchise::ConversationSession& talk = franchise::TheConversation();
        const bool now = talk.IsBusy() && talk.CurrentTopic() == kNothingNewTopic;
        nothingNewTalks += now && !inNothingNew ? 1 : 0;
        inNothingNew = now;
        if (nothingNewTalks > 2)
            shell::RequestQuit();
    };
    const int code = RunFirstDayThenSeason(firstDay, hand);
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    const std::string officeRoad = Listed(hand.trace);
    ASSERT_GE(hand.chairVisits, 1) << officeRoad;
    EXPECT_EQ(nothingNewTalks, 1) << "one Enter, one talk" << officeRoad;
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << ": " << hand.sceneAtStop << officeRoad;
    EXPECT_EQ(meetingAsked(hand), 2) << "asked again at the advance once the chair's talk was over" << officeRoad;
}

namespace {

/// A new user who opens the in-tray before his mail. He leaves the letters with Escape and comes back to the room;
/// then, as `early` says, he either takes the second offer there and then, which the day keeps and signs once the mail
/// is read and the in-tray has asked, or he reads the mail first, leaves the letters once more by their BACK, and only
/// on his third visit takes the second offer.
struct InTrayFirstHand : FirstDayHand {
    static constexpr int32_t kLettersScreen = 60;
    static constexpr int32_t kSigningStep = 14;
    /// The foot's BACK on the letters, on their stage of 854 by 480.
    static constexpr double kFootBackX = 800.0 / 854.0;
    static constexpr double kFootBackY = 463.0 / 480.0;

    enum class Stage { ToLetters, LeaveLetters, Choose, ToComputer, Day, LeaveAfterMail, Reopen, Accept };
    bool early = false;
    Stage stage = Stage::ToLetters;
    /// The first day's step at each return to the room with the letters gone, and at each sight of the letters.
    std::vector<int32_t> roomAfterLeaving;
    std::vector<int32_t> lettersAt;
    road::SpotWalk walk;

    explicit InTrayFirstHand(bool takeEarly) : early(takeEarly)
    {
        steps = {road::NewCareerOnMainMenu(),
                 {"the first day, in-tray first", [] { return true; }, [this] { return Detour(); }}};
    }

    static bool LettersUp() { return road::ScreenShown(kLettersScreen) && Present(road::Level2("footerText")); }
    /// The room with nothing on the screens' level and no popup: the letters are gone.
    static bool RoomClear()
    {
        return ui::ScreenLevelStateOf(road::kScreenLevel) == ui::LevelState::Empty && !ui::GenPopBusy() &&
               office::GetCurrentOfficeEnv().InteractionState() == 0;
    }
    road::Keys WalkTo(int32_t handler)
    {
        const std::optional<int32_t> spot = road::SpotOf(handler);
        return spot ? walk.To(*spot) : road::Keys{};
    }
    void SawLetters()
    {
        if (lettersAt.empty() || lettersAt.back() != office::OfficeIntroStep())
            lettersAt.push_back(office::OfficeIntroStep());
    }

    /// The letters on their level, shown or on their way: the day's own Enter must not accept one unasked.
    static bool LettersOnLevel()
    {
        const ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
        return manager && manager->IsScreenOnLevel(kLettersScreen, road::kScreenLevel);
    }

    road::Keys Detour()
    {
        again = shell::GetGroupState(shell::Group::OffField) != shell::State::OfEnvironment;
        if (!again || !shell::IsGroupActive(shell::Group::OffField))
            return {};
        // The popups (the offer's question, the word that it is kept, the day's own) are the day's to answer.
        if (ui::GenPopBusy() || stage == Stage::Accept) {
            Plan();
            return std::exchange(keys, {});
        }
        const int32_t step = office::OfficeIntroStep();
        const int32_t inTray = static_cast<int32_t>(office::HandlerId::InTray);
        switch (stage) {
        case Stage::ToLetters:
        case Stage::Choose:
        case Stage::Reopen:
            if (LettersUp()) {
                SawLetters();
                const bool leave = stage == Stage::ToLetters;
                stage = leave ? Stage::LeaveLetters : stage == Stage::Choose ? Stage::ToComputer : Stage::Accept;
                return leave ? road::Keys{road::kEscapeKey} : road::Keys{road::kRightKey, road::kEnterKey};
            }
            if (stage == Stage::ToLetters && step != kComputerStep)
                break;
            return RoomClear() ? WalkTo(inTray) : road::Keys{};
        case Stage::LeaveLetters:
        case Stage::LeaveAfterMail:
            if (RoomClear()) {
                roomAfterLeaving.push_back(step);
                stage = stage == Stage::LeaveAfterMail ? Stage::Reopen : early ? Stage::Choose : Stage::ToComputer;
            }
            return {};
        case Stage::ToComputer:
            if (!RoomClear())
                return {};
            if (office::GetCurrentOfficeEnv().CurrentHotspot() == road::SpotOf(road::kComputerHandler)) {
                stage = Stage::Day;
                return {road::kEnterKey};
            }
            return WalkTo(road::kComputerHandler);
        case Stage::Day:
            if (LettersOnLevel()) {
                if (!LettersUp() || step != kSigningStep)
                    return {};
                SawLetters();
                if (early)
                    return {};  // the kept offer is being signed
                stage = Stage::LeaveAfterMail;
                road::Click(kFootBackX, kFootBackY);
                return {};
            }
            break;
        case Stage::Accept:
            break;
        }
        Plan();
        return std::exchange(keys, {});
    }
};

struct InTrayFirstDay {
    std::optional<franchise::JobOfferTeam> second;
    std::optional<SkivorRow> signedRow;
};

/// Runs the first day with the in-tray first until the office proper is up, and reads the skivor's row there.
InTrayFirstDay RunInTrayFirst(InTrayFirstHand& day)
{
    InTrayFirstDay seen;
    const auto tick = [&] {
        if (!shell::IsGroupActive(shell::Group::OffField)) {
            day.Tick();
            return;
        }
        if (!seen.second && franchise::JobOfferCount() > 1)
            seen.second = *franchise::JobOfferAt(1);
        if (shell::GetGroupState(shell::Group::OffField) != shell::State::OfEnvironment) {
            day.Tick();
            return;
        }
        day.LetGo();
        seen.signedRow = ReadSkivorRow();
        shell::RequestQuit();
    };
    const int code = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick});
    EXPECT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    return seen;
}

}  // namespace

// Opened before the mail, the letters let the user go back to the room with Escape; after the mail their BACK does
// the same, and the day still waits for his signature, which he gives on his next visit to the in-tray.
TEST_F(CareerRoad, TheLettersOpenedBeforeTheMailAreLeftWithEscapeAndAfterItWithBackAndTheDayWaitsForTheSignature)
{
    InTrayFirstHand day(false);
    const InTrayFirstDay seen = RunInTrayFirst(day);
    const std::string road = Listed(day.seen);
    ASSERT_FALSE(day.hung) << "the day stopped: " << day.sceneAtStop << road;
    EXPECT_EQ(day.lettersAt, (std::vector<int32_t>{FirstDayHand::kComputerStep, InTrayFirstHand::kSigningStep}))
        << "the letters before the mail, then twice after the in-tray asked";
    EXPECT_EQ(day.roomAfterLeaving, (std::vector<int32_t>{FirstDayHand::kComputerStep, InTrayFirstHand::kSigningStep}));
    EXPECT_EQ(day.mailSubject, "WELCOME TO THE LEAGUE") << road;
    ASSERT_TRUE(seen.second && seen.signedRow);
    EXPECT_EQ(seen.signedRow->team, seen.second->team) << "signed with the offer that he took on his last visit";
}

// An offer taken before the mail is kept, and the user is told so; once he has read the mail and the in-tray has
// asked, the day signs it without asking him to choose again.
TEST_F(CareerRoad, AnOfferTakenBeforeTheMailIsKeptAndSignedOnceTheInTrayAsks)
{
    InTrayFirstHand day(true);
    const InTrayFirstDay seen = RunInTrayFirst(day);
    const std::string road = Listed(day.seen);
    ASSERT_FALSE(day.hung) << "the day stopped: " << day.sceneAtStop << road;
    const std::string kept = "popup OFFER KEPT";
    EXPECT_LT(WhenSeen(day.seen, "popup JOB OFFER"), WhenSeen(day.seen, kept)) << road;
    EXPECT_LT(WhenSeen(day.seen, kept), WhenSeen(day.seen, "mail WELCOME")) << road;
    EXPECT_EQ(std::ranges::count_if(day.seen, [](const std::string& step) { return step.starts_with("popup JOB"); }), 1)
        << "he is not asked to choose again" << road;
    EXPECT_EQ(day.roomAfterLeaving, std::vector<int32_t>{FirstDayHand::kComputerStep});
    ASSERT_TRUE(seen.second && seen.signedRow);
    EXPECT_EQ(seen.signedRow->team, seen.second->team) << "signed with the offer he kept";
}
