// A user's road through the off-season's contracts in the real program, with nothing but keys: a career that the
// career driver saved between years is continued and its season run ahead to the task through the season manager, as
// the calendar's run does, and the finished run's log is closed; there the user takes up the phone and, from its
// directory, calls the agent of one of his own players whose contract has run out, or of a free agent, talks terms at
// the negotiation table and makes the offer that the agent asks for, which he takes. Each step reads what the screen
// shows, and the end checks the database.

#include "driver_career.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/season_manager.h"
#include "kiv/extension.h"
#include "office/environment.h"
#include "office/help_texts.h"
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
#include "ui/generic_popup.h"
#include "ui/pause_state.h"
#include "ui/screen_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using franchise::TaskType;
using namespace road;
using namespace tdb::literals;

constexpr int32_t kPhoneCallScreen = 51;
constexpr int32_t kDirectoryScreen = 52;
constexpr int32_t kNegotiationScreen = 100;
constexpr int32_t kSimLogScreen = 93;
constexpr int32_t kDirectoryRows = 12;
constexpr int32_t kSettled = 0;
constexpr std::string_view kDeal = "WE HAVE A DEAL";
constexpr auto kMostTime = std::chrono::seconds(240);

/// A call on the phone's call screen, with the other party's message and the answers to give.
bool CallShown()
{
    return ScreenShown(kPhoneCallScreen) && franchise::TheConversation().IsBusy() && !Level2("choice0").empty();
}

/// The directory's list as it stands, once it has been drawn.
bool DirectoryShown()
{
    return ScreenShown(kDirectoryScreen) && !Level2("counterText").empty() && !franchise::TheConversation().IsBusy();
}

/// A player's contract as the table holds it.
struct Contract {
    franchise::TeamId team = franchise::kNoTeam;
    int32_t yearsLeft = -1;
    int32_t length = -1;
    bool operator==(const Contract&) const = default;
};

Contract ContractOf(franchise::PlayerId player)
{
    Contract contract;
    EXPECT_EQ(franchise::DbExec("select TGID into ?, PCYL into ?, PCON into ? from PLAY where PGID = ?"_q,
                                &contract.team, &contract.yearsLeft, &contract.length, player),
              franchise::DbResult::Ok);
    return contract;
}

/// What the road saw of one contract talk, and the terms that the table was left with.
struct Talk {
    std::string listed;  ///< the player's line in the directory
    std::string opening;
    std::string subject;
    std::string status;
    std::string terms;
    std::string question;
    std::string answer;
    franchise::PlayerId player = franchise::kNoPlayer;
    int32_t offeredLength = 0;
    franchise::TeamId user = franchise::kNoTeam;
    Contract before;
    Contract after;
    int32_t recordState = -1;  ///< of the talk's record; -1 when it has none
};

class OffseasonRoad : public ProgramHome {
protected:
    /// The first steps of every road: the saved career continued, its season run ahead to the first task of the type,
    /// and the run's end handed to the user, as the simulation screen's continue does.
    void ReachTask(TaskType type)
    {
        SaveDriverCareer(home_);
        hand_.Add({
            ContinueOnMainMenu(),
            {"the office", InQuietOffice, [type] { return RunAheadTo(type); }},
            {"the run's finished log",
             [] { return ScreenShown(kSimLogScreen) && Level2("headingText") == "SIMULATION COMPLETE"; },
             [] { return std::vector<uint8_t>{kEnterKey}; }},
            // A notice that the day brings is read and put away.
            {"the office at the task",
             [type] {
                 const bool atTask = franchise::Season().GetTaskType() == type &&
                                     franchise::Season().GetRunState() == franchise::RunState::TaskRunning;
                 return atTask && (InQuietOffice() || PopupShown());
             },
             [this, type] {
                 if (PopupShown()) {
                     notices_.push_back(MovieText("_root.OVERLAY_4.popupTitle"));
                     hand_.again = true;
                     return std::vector<uint8_t>{kEnterKey};
                 }
                 task_ = type;
                 return std::vector<uint8_t>{};
             }},
            {"the phone", InQuietOffice, [this] { return turn_.To("HD03"); }},
            {"the phone's directory", DirectoryShown, [] { return std::vector<uint8_t>{}; }},
        });
    }

    /// Down the directory's list to the first line that `wanted` takes, then Enter. The list scrolls with the cursor,
    /// which starts at the top, so the line under it is that many rows from the first shown.
    std::vector<uint8_t> ChooseListed(const std::function<bool(const std::string&)>& wanted, std::string* chosen)
    {
        const int32_t selected = std::atoi(Level2("selected").c_str());
        const int32_t first = selected >= kDirectoryRows ? selected - kDirectoryRows + 1 : 0;
        const std::string line = Level2("line" + std::to_string(selected - first));
        if (wanted(line)) {
            if (chosen)
                *chosen = line;
            return {kEnterKey};
        }
        const std::string counter = Level2("counterText");
        if (counter == std::to_string(selected + 1) + " OF " + std::to_string(selected + 1)) {
            ADD_FAILURE() << "the list holds no line that the road wants; the last is " << line;
            shell::RequestQuit();
            return {};
        }
        hand_.again = true;
        return {kDownKey};
    }

    /// From the directory's list of teams: the team's players, one of them chosen, his agent called, terms talked and
    /// offered as the agent asks, and the deal that he comes back with taken.
    void TalkContract(std::function<std::string()> team, std::function<bool(const std::string&)> player, Talk& talk)
    {
        hand_.Add({
            {"the team in the directory", DirectoryShown,
             [this, team] {
                 const std::string name = team();
                 return ChooseListed([name](const std::string& line) { return line == name; }, nullptr);
             }},
            {"the team's players",
             [] { return DirectoryShown() && Level2("line0").find("AGENT") != std::string::npos; },
             [this, player, &talk] { return ChooseListed(player, &talk.listed); }},
            {"the agent on the phone", CallShown,
             [&talk] {
                 talk.opening = Level2("lineText");
                 EXPECT_EQ(Level2("choice0"), "LET'S TALK.");
                 return std::vector<uint8_t>{kEnterKey};
             }},
            {"the negotiation table", [] { return ScreenShown(kNegotiationScreen) && !Level2("term0").empty(); },
             [&talk] {
                 const franchise::NegotiationSession* negotiation = franchise::ContractNegotiationCurrent();
                 EXPECT_NE(negotiation, nullptr);
                 if (negotiation) {
                     talk.player = negotiation->person;
                     talk.offeredLength = negotiation->offerLength;
                 }
                 talk.before = ContractOf(talk.player);
                 talk.subject = Level2("subjectLine");
                 talk.status = Level2("statusLine");
                 talk.terms = Level2("term0") + " / " + Level2("term1") + " / " + Level2("term2");
                 return std::vector<uint8_t>{kEnterKey};
             }},
            {"the question of the offer", PopupShown,
             [&talk] {
                 talk.question = MovieText("_root.OVERLAY_4.popupTitle");
                 EXPECT_EQ(MovieText("_root.OVERLAY_4.button1.label"), "SUBMIT OFFER");
                 return std::vector<uint8_t>{kRightKey, kEnterKey};
             }},
            {"the agent's answer", CallShown,
             [&talk] {
                 talk.answer = Level2("lineText");
                 return std::vector<uint8_t>{kEnterKey};
             }},
            {"the office after the call", InQuietOffice,
             [&talk] {
                 // The tables are read while the career is open.
                 talk.user = franchise::FranUserTeamId();
                 talk.after = ContractOf(talk.player);
                 (void)franchise::DbExec("select CNRE into ? from CNPL where PGID = ?"_q, &talk.recordState,
                                         talk.player);
                 shell::RequestQuit();
                 return std::vector<uint8_t>{};
             }},
        });
    }

    void Run()
    {
        const int code =
            shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = [this] { hand_.Tick(); }});
        ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
        std::string levels;
        for (int32_t level = 1; level <= kPopupLevel; ++level)
            levels += " " + std::to_string(static_cast<int32_t>(ui::ScreenLevelStateOf(level)));
        ASSERT_FALSE(hand_.hung) << "the road stopped at " << hand_.Waiting() << " (task "
                                 << static_cast<int32_t>(franchise::Season().GetTaskType()) << ", run state "
                                 << static_cast<int32_t>(franchise::Season().GetRunState()) << ", levels" << levels
                                 << ", talk " << franchise::TheConversation().IsBusy() << ", popup "
                                 << MovieText("_root.OVERLAY_4.popupTitle") << ")";
    }

    /// The deal as the screens told it and as the tables keep it: the player signed for the user's team for the
    /// length offered, and the talk's record settled.
    static void ExpectSigned(const Talk& talk)
    {
        EXPECT_FALSE(talk.opening.empty());
        EXPECT_NE(talk.subject.find(talk.listed.substr(0, 2)), std::string::npos)
            << "the table names the position of the player called about: " << talk.subject << " / " << talk.listed;
        EXPECT_EQ(talk.question, "SUBMIT OFFER");
        EXPECT_TRUE(talk.answer.starts_with(kDeal)) << talk.answer << " (offer " << talk.terms << ")";
        ASSERT_NE(talk.player, franchise::kNoPlayer);
        ASSERT_GT(talk.offeredLength, 0);
        EXPECT_EQ(talk.after, (Contract{talk.user, talk.offeredLength, talk.offeredLength}));
        EXPECT_TRUE(talk.recordState == -1 || talk.recordState == kSettled) << "the talk's record is settled";
    }

    Hand hand_{.mostTime = kMostTime, .mostWait = kMostTime};
    /// The arrows turn from object to object along the room, and Enter takes the one wanted up.
    OfficeTurn turn_{hand_, kRightKey, FirstLook::AlongTheRoom};
    TaskType task_ = TaskType::None;
    std::vector<std::string> notices_;
};

/// The user's team as the directory lists it.
std::string OwnTeamListed()
{
    std::string name;
    EXPECT_EQ(franchise::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, franchise::FranUserTeamId()),
              franchise::DbResult::Ok);
    return Upper(name);
}

TEST_F(OffseasonRoad, AnExpiringContractOfTheUsersOwnIsRenewedThroughHisAgent)
{
    ReachTask(TaskType::ResignPlayers);
    Talk talk;
    TalkContract(
        OwnTeamListed, [](const std::string& line) { return line.find("   0 YRS   ") != std::string::npos; }, talk);
    Run();

    EXPECT_EQ(task_, TaskType::ResignPlayers);
    EXPECT_EQ(talk.before.team, talk.user) << "one of the user's own players";
    EXPECT_EQ(talk.before.yearsLeft, 0) << "whose contract has run out";
    EXPECT_EQ(talk.status, "STATUS:  RE-SIGNING");
    ExpectSigned(talk);
}

TEST_F(OffseasonRoad, AFreeAgentSignsWithTheUsersTeam)
{
    ReachTask(TaskType::SignPlayers);
    Talk talk;
    TalkContract([] { return std::string("FREE AGENTS"); },
                 [](const std::string& line) { return line.find("   FA   ") != std::string::npos; }, talk);
    Run();

    EXPECT_EQ(task_, TaskType::SignPlayers);
    EXPECT_EQ(talk.before.team, franchise::kFreeAgentTeam);
    EXPECT_EQ(talk.status, "STATUS:  FREE AGENT");
    ExpectSigned(talk);
}

}  // namespace
