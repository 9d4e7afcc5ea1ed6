// A user's road through the off-season's contracts in the real program, with nothing but keys: a career that the
// career driver saved between years is continued and its season run ahead to the task through the season manager, as
// the calendar's run does, and the finished run's log is closed; there the user takes up the phone and, from its
// directory, calls the agent of one of his own players whose contract has run out, or of a free agent, talks terms at
// the negotiation table and makes the offer that the agent asks for, which he takes. The same call can be placed from
// the computer's list of the salary cap, and on draft day the war room's chair seats the scouts. Each step reads what
// the screen shows, and the end checks the database.

#include "driver_career.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/trade_offers.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/year/calendar_events.h"
#include "kiv/runtime/extension.h"
#include "office/interaction/help_texts.h"
#include "office/people/meeting_cast.h"
#include "office/rooms/environment.h"
#include "office/rooms/scene_data.h"
#include "office/tasks/todo_tree.h"
#include "platform/paths.h"
#include "platform/window/keyboard_state.h"
#include "program_home.h"
#include "render/figures/character.h"
#include "render/figures/skivor_figures.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "tdb/result.h"
#include "ui/input/pause_state.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/trade/trade_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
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
constexpr int32_t kTradeScreen = 37;
constexpr int32_t kRosterScreen = 29;
constexpr int32_t kSalaryCapScreen = 25;
constexpr int32_t kSalaryListScreen = 101;
constexpr int32_t kComputerBackground = 105;
constexpr int32_t kBackgroundLevel = 1;
constexpr int32_t kSubmitButton = 6;
constexpr char kEmptyPlace[] = "-  EMPTY  -";
constexpr std::string_view kShortWarning = "THIS TRADE WILL CAUSE YOUR TEAM TO HAVE BELOW THE MINIMUM";
constexpr int32_t kDirectoryRows = 12;
constexpr int32_t kSettled = 0;
constexpr std::string_view kDeal = "WE HAVE A DEAL";
constexpr auto kMostTime = std::chrono::seconds(300);

/// The run ahead's log, finished.
bool SimComplete()
{
    return ScreenShown(kSimLogScreen) && Level2("headingText") == "SIMULATION COMPLETE";
}

/// A call on the phone's call screen, with the other party's message and the answers to give.
bool CallShown()
{
    return ScreenShown(kPhoneCallScreen) && franchise::TheConversation().IsBusy() && !Level2("choice0").empty();
}

/// The computer's list of the salary cap's contracts, drawn, with no talk under way.
bool SalaryListShown()
{
    return ScreenShown(kSalaryListScreen) && ScreenShown(kComputerBackground, kBackgroundLevel) &&
           !ui::RosterState().list.empty() && !franchise::TheConversation().IsBusy() && !PopupShown();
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
    std::string listed;                                 ///< the player's line in the directory
    franchise::PlayerId called = franchise::kNoPlayer;  ///< the player chosen on a list of the computer
    std::string opening;
    std::string subject;
    std::string status;
    std::string terms;
    std::string question;
    std::string callQuestion;  ///< asked before a call from a list of the computer
    std::string answer;
    franchise::PlayerId player = franchise::kNoPlayer;
    int32_t offeredLength = 0;
    int32_t askedSalary = 0;  ///< the offer's salary as the table opened, and the most it may be
    int32_t mostSalary = 0;
    int32_t pagedUp = 0;  ///< the salary after Page Up, and after Page Down from there
    int32_t pagedDown = 0;
    franchise::TeamId user = franchise::kNoTeam;
    Contract before;
    Contract after;
    int32_t recordState = -1;  ///< of the talk's record; -1 when it has none
};

/// The offer's salary at the negotiation table of the moment; 0 while there is none.
int32_t OfferedSalary()
{
    const franchise::NegotiationSession* negotiation = franchise::ContractNegotiationCurrent();
    return negotiation ? negotiation->offerSalary : 0;
}

/// Page Up and Page Down move a player's salary by this much, in the league's money units.
constexpr int32_t kSalaryPageStep = 500;

/// Which player of a roster the hand looks for.
enum class Rated { Best, Weakest };

int32_t RatingOf(franchise::PlayerId player)
{
    int32_t rating = 0;
    EXPECT_EQ(franchise::DbExec("select POVR into ? from PLAY where PGID = ?"_q, &rating, player),
              franchise::DbResult::Ok);
    return rating;
}

/// A player in his place on the trade screen.
std::string Shown(franchise::PlayerId player)
{
    int32_t jersey = 0;
    EXPECT_EQ(franchise::DbExec("select PJEN into ? from PLAY where PGID = ?"_q, &jersey, player),
              franchise::DbResult::Ok);
    std::string first;
    std::string last;
    EXPECT_EQ(franchise::DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, player),
              franchise::DbResult::Ok);
    EXPECT_FALSE(last.empty());
    std::string name = first.substr(0, 1) + ". " + last;
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    constexpr int32_t kLastSingleDigit = 9;
    return name + ", " + std::string(franchise::PlayRow{}.PositionAbbrev(player)) + "  -  NO. " +
           (jersey > kLastSingleDigit ? "" : "0") + std::to_string(jersey);
}

/// A team as the directory lists it.
std::string TeamListed(franchise::TeamId team)
{
    std::string name;
    EXPECT_EQ(franchise::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, team), franchise::DbResult::Ok);
    return Upper(name);
}

/// The user's team as the directory lists it.
std::string OwnTeamListed()
{
    return TeamListed(franchise::FranUserTeamId());
}

std::string LastNameOf(franchise::PlayerId player)
{
    std::string last;
    EXPECT_EQ(franchise::DbExec("select PLNA into ? from PLAY where PGID = ?"_q, &last, player),
              franchise::DbResult::Ok);
    return Upper(last);
}

/// What the road saw of one proposal: what the trade screen said was offered, the question before it went off, and
/// the other team's answer.
struct Proposal {
    std::string sides;
    std::vector<std::string> slots;
    std::vector<std::string> proposed;  ///< the places as the proposal holds them, in the words of the screen
    std::string teams;                  ///< the two teams as the proposal holds them, in the words of the screen
    std::string question;
    std::string answer;
};

/// What the road saw of a trade talked over with one team, and the players' teams before and after it.
struct Trade {
    std::string partner;  ///< the other team's line in the directory
    std::string opening;
    std::vector<Proposal> proposals;
    std::vector<franchise::PlayerId> given;
    franchise::PlayerId got = franchise::kNoPlayer;
    franchise::TeamId user = franchise::kNoTeam;
    franchise::TeamId other = franchise::kNoTeam;
    std::vector<franchise::TeamId> givenBefore;
    franchise::TeamId gotBefore = franchise::kNoTeam;
    std::vector<franchise::TeamId> givenAfter;
    franchise::TeamId gotAfter = franchise::kNoTeam;
};

/// What the road saw of a computer team's own offer: the offer as it was remembered, its mail, its general manager's
/// call, and the proposal that it put on the trade screen.
struct OtherTeamsOffer {
    franchise::TrdsOffer offer;
    std::string offeredName;
    std::string wantedName;
    std::string subject;
    std::string body;
    std::string line;
    std::string firstReply;
    int32_t shownUserEntry = -1;
    int32_t shownOtherEntry = -1;
    int32_t rowsWithTheScreenUp = -1;  ///< of TRDS for the offering team
};

class OffseasonRoad : public ProgramHome {
protected:
    /// The first steps of every road: the saved career continued, its season run ahead to the first task of the type,
    /// and the run's end handed to the user, as the simulation screen's continue does.
    void ReachTask(TaskType type, std::function<void()> atTask = {})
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
             [this, type, atTask] {
                 if (PopupShown()) {
                     notices_.push_back(MovieText("_root.OVERLAY_4.popupTitle"));
                     hand_.again = true;
                     return std::vector<uint8_t>{kEnterKey};
                 }
                 task_ = type;
                 if (atTask)
                     atTask();
                 return std::vector<uint8_t>{};
             }},
        });
    }

    /// Down the directory's list to the first line that `wanted` takes, then Enter. The list scrolls with the cursor,
    /// which starts at the top, so the line under it is that many rows from the first shown.
    std::vector<uint8_t> ChooseListed(const std::function<bool(const std::string&)>& wanted, std::string* chosen)
    {
        const int32_t selected = std::atoi(Level2("selected").c_str());
        const int32_t first = selected >= kDirectoryRows ? selected - kDirectoryRows + 1 : 0;
        const std::string line = DirectoryRow(selected - first);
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
    /// offered as the agent asks, and the deal that he comes back with taken, back in the office.
    void TalkContract(std::function<std::string()> team, std::function<bool(const std::string&)> player, Talk& talk)
    {
        hand_.Add({
            {"the team in the directory", DirectoryShown,
             [this, team] {
                 const std::string name = team();
                 return ChooseListed([name](const std::string& line) { return line == name; }, nullptr);
             }},
            {"the team's players",
             [] { return DirectoryShown() && DirectoryRow(0).find("AGENT") != std::string::npos; },
             [this, player, &talk] { return ChooseListed(player, &talk.listed); }},
        });
        AgreeTerms(talk, {"the office after the call", InQuietOffice});
    }

    /// The agent on the phone's call screen: terms talked and offered as he asks, and the deal that he comes back
    /// with taken; `back` is where the road waits once the call is over, and the tables are read there.
    void AgreeTerms(Talk& talk, Step back)
    {
        back.act = [&talk] {
            // The tables are read while the career is open.
            talk.user = franchise::FranUserTeamId();
            talk.after = ContractOf(talk.player);
            (void)franchise::DbExec("select CNRE into ? from CNPL where PGID = ?"_q, &talk.recordState, talk.player);
            shell::RequestQuit();
            return std::vector<uint8_t>{};
        };
        hand_.Add({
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
                 if (negotiation) {
                     talk.askedSalary = negotiation->offerSalary;
                     talk.mostSalary = negotiation->maxSalaryTotal;
                 }
                 // The salary is the term chosen; Page Up raises it by more than Right does.
                 PressWindowKey(platform::kKeyPageUp);
                 return std::vector<uint8_t>{};
             }},
            {"the salary raised by a page", [&talk] { return OfferedSalary() != talk.askedSalary; },
             [&talk] {
                 talk.pagedUp = OfferedSalary();
                 PressWindowKey(platform::kKeyPageDown);
                 return std::vector<uint8_t>{};
             }},
            {"the salary lowered by a page", [&talk] { return OfferedSalary() != talk.pagedUp; },
             [&talk] {
                 talk.pagedDown = OfferedSalary();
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
            std::move(back),
        });
    }

    /// From the office: the computer taken up, its salary cap page, and the page's list of contracts by season.
    void ToSalaryList()
    {
        hand_.Add({
            {"the computer", InQuietOffice, [this] { return turn_.To("HD01"); }},
            {"the computer's menu", [] { return ScreenShown(kComputerScreen); },
             [] { return ChooseLine("SALARY CAP"); }},
            {"the salary cap page", [] { return ScreenShown(kSalaryCapScreen) && !ui::RosterState().list.empty(); },
             [] { return std::vector<uint8_t>{kTKey}; }},
            {"the salary cap list", SalaryListShown, [] { return std::vector<uint8_t>{}; }},
        });
    }

    /// Down the salary cap list to the first of the user's players whose contract has run out and whose agent takes
    /// a call about him, and Enter on him; the question whether to call is answered yes.
    void CallFromSalaryList(Talk& talk)
    {
        hand_.Add({
            {"a player to call about", SalaryListShown,
             [&talk] {
                 const ui::RosterScreenState& roster = ui::RosterState();
                 const auto callable = std::ranges::find_if(roster.list, [](const ui::RosterListEntry& entry) {
                     return ContractOf(entry.player).yearsLeft == 0 && franchise::AgentCallPossible(entry.player);
                 });
                 if (callable == roster.list.end()) {
                     ADD_FAILURE() << "no player of the list can be called about";
                     shell::RequestQuit();
                     return std::vector<uint8_t>{};
                 }
                 talk.called = callable->player;
                 const int32_t steps = static_cast<int32_t>(callable - roster.list.begin()) - roster.current;
                 std::vector<uint8_t> keys(static_cast<size_t>(std::abs(steps)), steps > 0 ? kDownKey : kUpKey);
                 keys.push_back(kEnterKey);
                 return keys;
             }},
            {"the question of the call", PopupShown,
             [&talk] {
                 talk.callQuestion = MovieText("_root.OVERLAY_4.popupBody");
                 return std::vector<uint8_t>{kEnterKey};
             }},
        });
    }

    /// From the directory's list of teams: the general manager of the team called, on the first call one other than
    /// the user's, and his reply that puts a deal together taken, which opens the trade screen. A team with an offer
    /// of its own out speaks of that first, and the week starts of the run ahead may have left one with any team:
    /// the road withdraws them all before the call, so that the talk is the user's own proposal.
    void CallManager(Trade& trade)
    {
        hand_.Add({
            {"a team in the directory", DirectoryShown,
             [this, &trade] {
                 EXPECT_EQ(franchise::FranTradeOffersClear(), franchise::DbResult::Ok);
                 if (!trade.partner.empty())
                     return ChooseListed([&trade](const std::string& line) { return line == trade.partner; }, nullptr);
                 const std::string own = OwnTeamListed();
                 return ChooseListed(
                     [own](const std::string& line) { return !line.empty() && line != own && line != "FREE AGENTS"; },
                     &trade.partner);
             }},
            {"the general manager or the refusal of the call", [] { return CallShown() || PopupShown(); },
             [] {
                 if (PopupShown()) {
                     ADD_FAILURE() << "the call was refused: " << MovieText("_root.OVERLAY_4.popupBody");
                     shell::RequestQuit();
                 }
                 return std::vector<uint8_t>{};
             }},
            {"the general manager on the phone", CallShown,
             [&trade] {
                 trade.opening = Level2("lineText");
                 EXPECT_EQ(Level2("choice0"), "LET'S PUT A DEAL TOGETHER.");
                 return std::vector<uint8_t>{kEnterKey};
             }},
        });
    }

    /// On the trade screen: the cursor taken to the place (0 to 2 the user's, 3 to 5 the other team's; 6 the submit
    /// button) and Enter pressed on it. Up and down run through a side's places and its button, left and right cross.
    std::vector<uint8_t> PressAt(int32_t place)
    {
        constexpr int32_t kSubmit = 6;
        constexpr int32_t kLeave = 7;
        const int32_t at = std::atoi(Level2("selected").c_str());
        const auto column = [](int32_t spot) { return spot == kLeave ? 1 : spot == kSubmit ? 0 : spot / 3; };
        if (at == place)
            return {kEnterKey};
        hand_.again = true;
        return {column(at) != column(place) ? kRightKey : kDownKey};
    }

    /// A place of the trade screen filled from the roster of its side's team: the hand goes down (or up) the list to
    /// the player of the highest or the lowest overall rating, and the roster screen hands him back to the proposal,
    /// in place of what the place held.
    void FillPlace(int32_t place, Rated rated)
    {
        hand_.Add({
            {"the trade screen", [] { return ScreenShown(kTradeScreen) && !Level2("userTeamText").empty(); },
             [this, place] { return PressAt(place); }},
            {"the roster to choose from", [] { return ScreenShown(kRosterScreen) && !ui::RosterState().list.empty(); },
             [this, rated] {
                 const ui::RosterScreenState& roster = ui::RosterState();
                 int32_t row = 0;
                 int32_t chosenRating = -1;
                 for (int32_t at = 0; at < std::ssize(roster.list); ++at) {
                     const int32_t rating = RatingOf(roster.list[static_cast<size_t>(at)].player);
                     if (chosenRating < 0 || (rated == Rated::Best ? rating > chosenRating : rating < chosenRating)) {
                         row = at;
                         chosenRating = rating;
                     }
                 }
                 chosen_ = roster.list[static_cast<size_t>(row)].player;
                 hand_.brisk = true;  // a whole roster may lie between the cursor and the player
                 const int32_t steps = row - roster.current;
                 std::vector<uint8_t> keys(static_cast<size_t>(std::abs(steps)), steps > 0 ? kDownKey : kUpKey);
                 keys.push_back(kEnterKey);
                 return keys;
             }},
            {"the player in his place",
             [this, place] { return ScreenShown(kTradeScreen) && ui::TradeProposalEntry(place) == chosen_; },
             [] { return std::vector<uint8_t>{}; }},
        });
    }

    /// The proposal as the trade screen shows it, sent after its question, and the other team's answer on the phone,
    /// back to the office. When the team takes it, the players' teams are read before and after.
    void Propose(Trade& trade)
    {
        hand_.Add({
            {"the proposal on the trade screen", [] { return ScreenShown(kTradeScreen); },
             [this, &trade] {
                 Proposal proposal;
                 proposal.sides = Level2("userTeamText") + " / " + Level2("otherTeamText");
                 proposal.teams = "YOU GIVE:  " + Upper(franchise::CopyTeamNickname(ui::TradeProposalUserTeam())) +
                                  " / YOU GET:  " + Upper(franchise::CopyTeamNickname(ui::TradeProposalOtherTeam()));
                 for (int32_t place = 0; place < ui::kTradeEntries; ++place) {
                     const int32_t entry = ui::TradeProposalEntry(place);
                     proposal.slots.push_back(Level2("slotText" + std::to_string(place)));
                     proposal.proposed.push_back(entry == ui::kTradeEmptyEntry ? kEmptyPlace : Shown(entry));
                 }
                 trade.proposals.push_back(proposal);
                 trade.user = franchise::FranUserTeamId();
                 trade.other = ui::TradeProposalOtherTeam();
                 trade.given.clear();
                 trade.givenBefore.clear();
                 for (int32_t place = 0; place < ui::kTradeEntriesPerSide; ++place)
                     if (const int32_t given = ui::TradeProposalEntry(place); given != ui::kTradeEmptyEntry) {
                         trade.given.push_back(given);
                         trade.givenBefore.push_back(ContractOf(given).team);
                     }
                 trade.got = ui::TradeProposalEntry(ui::kTradeEntriesPerSide);
                 trade.gotBefore = ContractOf(trade.got).team;
                 return std::vector<uint8_t>{};
             }},
            {"the submit button", [] { return ScreenShown(kTradeScreen); }, [this] { return PressAt(kSubmitButton); }},
            {"the question before the proposal goes", PopupShown,
             [&trade] {
                 trade.proposals.back().question = road::PopupTitle() + " / " + MovieText("_root.OVERLAY_4.popupBody");
                 EXPECT_EQ(MovieText("_root.OVERLAY_4.button1.label"), "YES");
                 return std::vector<uint8_t>{kRightKey, kEnterKey};
             }},
            {"the other team's answer", [] { return CallShown() || PopupShown(); },
             [this, &trade] {
                 if (PopupShown() && MovieText("_root.OVERLAY_4.popupBody").starts_with(kShortWarning)) {
                     // A position left short is the user's to accept.
                     hand_.again = true;
                     return std::vector<uint8_t>{kRightKey, kEnterKey};
                 }
                 if (PopupShown()) {
                     ADD_FAILURE() << "the proposal was refused by a rule: " << MovieText("_root.OVERLAY_4.popupBody");
                     shell::RequestQuit();
                     return std::vector<uint8_t>{};
                 }
                 trade.proposals.back().answer = Level2("lineText");
                 return std::vector<uint8_t>{kEnterKey};
             }},
            {"the office after the answer", InQuietOffice,
             [&trade] {
                 trade.givenAfter.clear();
                 for (const franchise::PlayerId player : trade.given)
                     trade.givenAfter.push_back(ContractOf(player).team);
                 trade.gotAfter = ContractOf(trade.got).team;
                 return std::vector<uint8_t>{};
             }},
        });
    }

    /// The phone taken up from the office, to its directory.
    void ToDirectory()
    {
        hand_.Add({
            {"the phone", InQuietOffice, [this] { return turn_.To("HD03"); }},
            {"the phone's directory", DirectoryShown, [] { return std::vector<uint8_t>{}; }},
        });
    }

    /// At the office's task: the computer's weekly look for an offer is made until a team offers a swap, and the
    /// offer and the newest mail are read.
    static void MakeOtherTeamsOffer(OtherTeamsOffer& seen)
    {
        constexpr int32_t kMostLooks = 64;
        for (int32_t look = 0; look < kMostLooks && franchise::DbCount("select * from TRDS"_q) == 0; ++look)
            ASSERT_EQ(franchise::CpuTradeOfferNotice(), franchise::DbResult::Ok);
        ASSERT_EQ(franchise::DbExec("select TROD into ?, TO1T into ?, TW1T into ? from TRDS"_q, &seen.offer.team,
                                    &seen.offer.offered, &seen.offer.wanted),
                  franchise::DbResult::Ok)
            << "no team offered a swap";
        seen.offeredName = LastNameOf(seen.offer.offered);
        seen.wantedName = LastNameOf(seen.offer.wanted);
        // The mail that carries the team and the two players, as the e-mail screen lists it.
        int32_t slot = -1;
        ASSERT_EQ(franchise::DbExec("select SLOT into ? from MAIL where EMP1 = ? and EMP2 = ? and EMP3 = ?"_q, &slot,
                                    seen.offer.team, seen.offer.offered, seen.offer.wanted),
                  franchise::DbResult::Ok)
            << "no mail names the offer";
        franchise::MailInbox inbox;
        ASSERT_EQ(inbox.Load(), franchise::DbResult::Ok);
        const int32_t index = franchise::MailInbox::Count() - 1 - slot;
        seen.subject = Upper(inbox.GetHeader(index).subject);
        seen.body = Upper(inbox.GetText(index));
        ASSERT_EQ(inbox.Close(), franchise::DbResult::Ok);
    }

    /// From the directory's list of teams: the offering team's general manager called, who speaks of his offer, and
    /// the user's first reply taken, which brings the offer to the trade screen.
    void TakeUpOffer(OtherTeamsOffer& seen)
    {
        hand_.Add({
            {"the offering team in the directory", DirectoryShown,
             [this, &seen] {
                 const std::string name = TeamListed(seen.offer.team);
                 return ChooseListed([name](const std::string& line) { return line == name; }, nullptr);
             }},
            {"the general manager on his offer", CallShown,
             [&seen] {
                 seen.line = Level2("lineText");
                 seen.firstReply = Level2("choice0");
                 return std::vector<uint8_t>{kEnterKey};
             }},
            {"the offer on the trade screen",
             [] { return ScreenShown(kTradeScreen) && !Level2("userTeamText").empty(); },
             [&seen] {
                 seen.shownUserEntry = ui::TradeProposalEntry(0);
                 seen.shownOtherEntry = ui::TradeProposalEntry(ui::kTradeEntriesPerSide);
                 seen.rowsWithTheScreenUp = franchise::DbCount("select * from TRDS where TROD = ?"_q, seen.offer.team);
                 return std::vector<uint8_t>{};
             }},
        });
    }

    void Quit()
    {
        hand_.Add({{"the end of the road", InQuietOffice, [] {
                        shell::RequestQuit();
                        return std::vector<uint8_t>{};
                    }}});
    }

    void Run()
    {
        ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand_, [this](std::ostream& out) {
            std::string levels;
            for (int32_t level = 1; level <= kPopupLevel; ++level)
                levels += " " + std::to_string(static_cast<int32_t>(ui::ScreenLevelStateOf(level)));
            out << " (task " << static_cast<int32_t>(franchise::Season().GetTaskType()) << ", run state "
                << static_cast<int32_t>(franchise::Season().GetRunState()) << ", levels" << levels << ", talk "
                << franchise::TheConversation().IsBusy() << "; " << hand_.sceneAtStop << ")";
        }));
    }

    /// The deal as the screens told it and as the tables keep it: the player signed for the user's team for the
    /// length offered, and the talk's record settled.
    static void ExpectSigned(const Talk& talk)
    {
        EXPECT_FALSE(talk.opening.empty());
        EXPECT_NE(talk.subject.find(talk.listed.substr(0, 2)), std::string::npos)
            << "the table names the position of the player called about: " << talk.subject << " / " << talk.listed;
        EXPECT_EQ(talk.pagedUp, std::min(talk.askedSalary + kSalaryPageStep, talk.mostSalary)) << "Page Up";
        EXPECT_EQ(talk.pagedDown, talk.askedSalary) << "Page Down from there";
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
    franchise::PlayerId chosen_ = franchise::kNoPlayer;  ///< the player last chosen from a roster
};

TEST_F(OffseasonRoad, AnExpiringContractOfTheUsersOwnIsRenewedThroughHisAgent)
{
    ReachTask(TaskType::ResignPlayers);
    ToDirectory();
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
    ToDirectory();
    Talk talk;
    TalkContract([] { return std::string("FREE AGENTS"); },
                 [](const std::string& line) { return line.find("   FA   ") != std::string::npos; }, talk);
    Run();

    EXPECT_EQ(task_, TaskType::SignPlayers);
    EXPECT_EQ(talk.before.team, franchise::kFreeAgentTeam);
    EXPECT_EQ(talk.status, "STATUS:  FREE AGENT");
    ExpectSigned(talk);
}

// The clothes are chosen on the skivor editor's pages, Return through each, and the task that comes next is the
// user's in his office: its arrows turn the focus from object to object and Return takes up the one in focus.
TEST_F(OffseasonRoad, AfterTheClothesAreChosenTheNextTaskTakesTheOfficesKeys)
{
    constexpr int32_t kEditorScreen = 58;
    SaveDriverCareer(home_);
    const auto atClothing = [] {
        return franchise::Season().GetTaskType() == TaskType::SelectClothing &&
               franchise::Season().GetRunState() == franchise::RunState::TaskRunning;
    };
    // The open time that follows the editor is left with ], as the user leaves it, for the task after it.
    const auto nextTaskInOffice = [atClothing] {
        return !atClothing() && franchise::Season().GetTaskType() != TaskType::OpenTime &&
               franchise::Season().GetRunState() == franchise::RunState::TaskRunning && InQuietOffice() &&
               office::OfficeCameraIsSettled();
    };
    std::vector<std::string> pages;
    TaskType next = TaskType::None;
    std::array<int32_t, 3> focus{-1, -1, -1};  ///< at first, after Right and after Left
    hand_.Add({
        ContinueOnMainMenu(),
        // The run to the clothes starts in the meeting room, so that the office is entered as they are chosen.
        {"the office", InQuietOffice, [] { return RunAheadTo(TaskType::WeeklyStaffMeeting); }},
        {"the run's finished log", SimComplete, [] { return Keys{kEnterKey}; }},
        {"the staff meeting",
         [] {
             return PopupShown() ||
                    (franchise::Season().GetTaskType() == TaskType::WeeklyStaffMeeting &&
                     franchise::Season().GetRunState() == franchise::RunState::TaskRunning &&
                     office::OfficeCurrentRoomIndex() == office::RoomIndex::MeetingRoom && ui::ScreenLevelsIdle());
         },
         [this] {
             if (PopupShown()) {
                 hand_.again = true;
                 return Keys{kEnterKey};
             }
             return RunAheadTo(TaskType::SelectClothing);
         }},
        {"the run's finished log at the clothes", SimComplete, [] { return Keys{kEnterKey}; }},
        {"the clothes editor", [atClothing] { return atClothing() && ScreenShown(kEditorScreen); },
         [] { return Keys{}; }},
        // Return on each page and on each question (YES where NO comes first), until the editor has gone and the
        // next task is under way; a task that waits to begin is begun as the user begins it.
        {"the editor's pages and the next task",
         [nextTaskInOffice] {
             return PopupShown() || ScreenShown(kEditorScreen) || nextTaskInOffice() || InQuietOffice();
         },
         [this, &pages, nextTaskInOffice] {
             if (nextTaskInOffice())
                 return Keys{};
             hand_.again = true;
             if (PopupShown())
                 return MovieText("_root.OVERLAY_4.button0.label") == "NO" ? Keys{kRightKey, kEnterKey}
                                                                           : Keys{kEnterKey};
             if (ScreenShown(kEditorScreen)) {
                 pages.push_back(Level2("pageText"));
                 return Keys{kEnterKey};
             }
             return Keys{kNextTaskKey};
         }},
        {"the next task's office", nextTaskInOffice,
         [&next, &focus] {
             next = franchise::Season().GetTaskType();
             focus[0] = office::GetCurrentOfficeEnv().CurrentHotspot();
             return Keys{kRightKey};
         }},
        // At the room's edge Right goes nowhere, and Left does.
        {"the focus after Right", InQuietOffice,
         [&focus] {
             focus[1] = office::GetCurrentOfficeEnv().CurrentHotspot();
             return Keys{kLeftKey};
         }},
        {"the focus after Left", InQuietOffice,
         [&focus] {
             focus[2] = office::GetCurrentOfficeEnv().CurrentHotspot();
             return Keys{};
         }},
        {"the computer", InQuietOffice, [this] { return turn_.To("HD01"); }},
        {"the computer's menu", [] { return ScreenShown(kComputerScreen); },
         [] {
             shell::RequestQuit();
             return Keys{};
         }},
    });
    Run();

    EXPECT_FALSE(pages.empty()) << "the editor showed its pages";
    EXPECT_NE(next, TaskType::None);
    EXPECT_TRUE(focus[1] != focus[0] || focus[2] != focus[1])
        << "the arrows turn the focus in the next task's office: " << focus[0] << ", " << focus[1] << ", " << focus[2];
}

// The contracts that the re-sign task leaves to the user wait on the salary cap page: the computer's menu marks that
// line as needing him, and no other line but the mail's.
TEST_F(OffseasonRoad, TheReSignTaskMarksTheComputersSalaryCapLine)
{
    int32_t waiting = -1;
    ReachTask(TaskType::ResignPlayers, [&waiting] { waiting = office::OfficeTodoCount8(1, 21); });
    std::vector<std::string> marked;
    hand_.Add({
        {"the computer", InQuietOffice, [this] { return turn_.To("HD01"); }},
        {"the computer's menu", [] { return ScreenShown(kComputerScreen); },
         [&marked] {
             for (int32_t line = 0; line < kMenuLabels; ++line)
                 if (const std::string shown = Upper(Level2("label" + std::to_string(line))); shown.starts_with("* "))
                     marked.push_back(shown);
             shell::RequestQuit();
             return Keys{};
         }},
    });
    Run();

    EXPECT_EQ(waiting, 1) << "the task leaves one contract list to go through";
    EXPECT_EQ(marked, (std::vector<std::string>{"* E-MAIL", "* SALARY CAP"}));
}

// The free agents' list takes the first key it is given: Down at once on opening it moves to the second player.
TEST_F(OffseasonRoad, TheFreeAgentsListTakesTheFirstKeyAfterItOpens)
{
    ReachTask(TaskType::SignPlayers);
    ToDirectory();
    std::string opened;
    std::string moved;
    hand_.Add({
        {"the free agents in the directory", DirectoryShown,
         [this] { return ChooseListed([](const std::string& line) { return line == "FREE AGENTS"; }, nullptr); }},
        {"the free agents' list", [] { return DirectoryShown() && DirectoryRow(0).find("AGENT") != std::string::npos; },
         [&opened] {
             opened = Level2("counterText");
             return std::vector<uint8_t>{kDownKey};
         }},
        {"the list a key on", [&opened] { return DirectoryShown() && Level2("counterText") != opened; },
         [&moved] {
             moved = Level2("counterText");
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    });
    Run();

    ASSERT_TRUE(opened.starts_with("1 OF ")) << opened;
    EXPECT_EQ(moved, "2" + opened.substr(1));
}

// A call made from the computer's salary cap list: the computer is put down for the phone, the agent's talk runs on
// its call screen and at the negotiation table, and once it is over the computer brings the list back.
TEST_F(OffseasonRoad, AnAgentCalledFromTheSalaryCapListTalksOnThePhoneAndTheListComesBack)
{
    ReachTask(TaskType::ResignPlayers);
    ToSalaryList();
    Talk talk;
    CallFromSalaryList(talk);
    AgreeTerms(talk, {"the salary cap list after the call", SalaryListShown});
    Run();

    EXPECT_EQ(talk.callQuestion, "CALL THIS PLAYER'S AGENT?");
    EXPECT_EQ(talk.player, talk.called) << "the talk is about the player chosen on the list";
    EXPECT_EQ(talk.before.team, talk.user);
    EXPECT_EQ(talk.status, "STATUS:  RE-SIGNING");
    ExpectSigned(talk);
}

// A player of the user's who is still under contract has nothing to negotiate: Enter on him in the salary cap list
// says so, places no call, and leaves the task's clock and its work where they were.
TEST_F(OffseasonRoad, AnAgentOfAPlayerUnderContractIsNotCalledAndTheTaskLosesNothing)
{
    ReachTask(TaskType::ResignPlayers);
    ToSalaryList();
    struct Seen {
        franchise::PlayerId player = franchise::kNoPlayer;
        int32_t progress = -1;
        int32_t slot = -1;
        std::string body;
        int32_t progressAfter = -1;
        int32_t slotAfter = -1;
        bool called = false;
    } seen;
    hand_.Add({
        {"a player under contract", SalaryListShown,
         [&seen] {
             const ui::RosterScreenState& roster = ui::RosterState();
             const auto bound = std::ranges::find_if(roster.list, [](const ui::RosterListEntry& entry) {
                 return ContractOf(entry.player).team == franchise::FranUserTeamId() &&
                        ContractOf(entry.player).yearsLeft > 0;
             });
             if (bound == roster.list.end()) {
                 ADD_FAILURE() << "nobody of the list is under contract";
                 shell::RequestQuit();
                 return std::vector<uint8_t>{};
             }
             seen.player = bound->player;
             seen.progress = franchise::CurrentTaskObject().Progress();
             seen.slot = static_cast<int32_t>(franchise::CalNow());
             const int32_t steps = static_cast<int32_t>(bound - roster.list.begin()) - roster.current;
             std::vector<uint8_t> keys(static_cast<size_t>(std::abs(steps)), steps > 0 ? kDownKey : kUpKey);
             keys.push_back(kEnterKey);
             return keys;
         }},
        {"the answer of the list", PopupShown,
         [&seen] {
             seen.body = MovieText("_root.OVERLAY_4.popupBody");
             seen.called = franchise::TheConversation().IsBusy();
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the salary cap list again", [] { return SalaryListShown() && !PopupShown(); },
         [&seen] {
             seen.progressAfter = franchise::CurrentTaskObject().Progress();
             seen.slotAfter = static_cast<int32_t>(franchise::CalNow());
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    });
    Run();

    EXPECT_EQ(seen.body,
              "THIS PLAYER IS UNDER CONTRACT WITH YOU: HIS AGENT HAS NO TERMS TO TALK ABOUT UNTIL HIS CONTRACT "
              "RUNS OUT");
    EXPECT_FALSE(seen.called);
    EXPECT_EQ(seen.progressAfter, seen.progress) << "no work of the task";
    EXPECT_EQ(seen.slotAfter, seen.slot) << "no time of the task";
}

// The user's weakest player for the other team's best is turned down for its value; called again, the manager takes
// the user's best for his team's weakest in their places.
TEST_F(OffseasonRoad, ATradeTurnedDownForItsValueIsMadeWhenTheUserOffersMore)
{
    ReachTask(TaskType::TradePlayers);
    ToDirectory();
    Trade trade;
    CallManager(trade);
    FillPlace(0, Rated::Weakest);
    FillPlace(ui::kTradeEntriesPerSide, Rated::Best);
    Propose(trade);
    ToDirectory();
    CallManager(trade);
    FillPlace(0, Rated::Best);
    FillPlace(ui::kTradeEntriesPerSide, Rated::Weakest);
    Propose(trade);
    Quit();
    Run();

    EXPECT_EQ(task_, TaskType::TradePlayers);
    EXPECT_FALSE(trade.opening.empty());
    ASSERT_EQ(trade.proposals.size(), 2u);
    for (const Proposal& proposal : trade.proposals) {
        EXPECT_EQ(proposal.sides, proposal.teams);
        EXPECT_EQ(proposal.slots, proposal.proposed) << "the screen shows each place as the proposal holds it";
        EXPECT_EQ(proposal.question, "ATTENTION / SEND THIS PROPOSAL TO THE OTHER TEAM?");
    }
    EXPECT_EQ(trade.proposals[0].answer, "THAT DOESN'T COME CLOSE TO WHAT WE WOULD BE GIVING UP. WE TURN IT DOWN.");
    EXPECT_EQ(trade.proposals[1].answer, "YOU'VE GOT A DEAL. OUR PEOPLE WILL SEND OVER THE PAPERWORK.");
    ASSERT_EQ(trade.given.size(), 1u) << "the best player took the weakest one's place";
    ASSERT_NE(trade.got, ui::kTradeEmptyEntry);
    ASSERT_NE(trade.other, trade.user);
    EXPECT_EQ(trade.givenBefore, std::vector<franchise::TeamId>{trade.user});
    EXPECT_EQ(trade.gotBefore, trade.other);
    EXPECT_EQ(trade.givenAfter, std::vector<franchise::TeamId>{trade.other});
    EXPECT_EQ(trade.gotAfter, trade.user);
}

// H on a place of the trade screen lists the side's draft picks by name, and the chosen one takes the place.
TEST_F(OffseasonRoad, ADraftPickIsOfferedFromTheListOfTheTeamsPicks)
{
    constexpr uint8_t kDraftPickKey = 0x23;  // H
    ReachTask(TaskType::TradePlayers);
    ToDirectory();
    Trade trade;
    CallManager(trade);
    std::string title;
    std::vector<std::string> rows;
    size_t picks = 0;
    int32_t firstPick = -1;
    int32_t placed = ui::kTradeEmptyEntry;
    std::string placeText;
    hand_.Add({
        {"the trade screen", [] { return ScreenShown(kTradeScreen) && !Level2("userTeamText").empty(); },
         [this] {
             std::vector<uint8_t> keys = PressAt(0);
             if (keys == std::vector<uint8_t>{kEnterKey})
                 return std::vector<uint8_t>{kDraftPickKey};
             return keys;
         }},
        {"the list of the user's picks", [] { return !Level2("picks.pickRowsText").empty(); },
         [&] {
             title = Level2("picks.pickTitleText");
             std::istringstream lines(Level2("picks.pickRowsText"));
             for (std::string line; std::getline(lines, line);)
                 rows.push_back(line);
             picks = static_cast<size_t>(
                 franchise::DbCount("select * from DRPK where DPID = ?"_q, franchise::FranUserTeamId()));
             EXPECT_EQ(franchise::DbExec("select DPNM into ? from DRPK where DPID = ? order by DPNM"_q, &firstPick,
                                         franchise::FranUserTeamId()),
                       franchise::DbResult::Ok);
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the pick in its place", [] { return ui::TradeProposalEntry(0) != ui::kTradeEmptyEntry; },
         [&] {
             placed = ui::TradeProposalEntry(0);
             placeText = Level2("slotText0");
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    });
    Run();

    ASSERT_GT(picks, 0u);
    EXPECT_EQ(title, "YOUR DRAFT PICKS  -  1 OF " + std::to_string(picks));
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), picks) << "the rows that fit of the team's picks";
    EXPECT_NE(rows.front().find("RND 1"), std::string::npos) << rows.front();
    EXPECT_EQ(placed, ui::kTradePickBase + firstPick) << "Enter offers the first pick of the list";
    EXPECT_EQ(placeText.rfind("DRAFT PICK, ROUND 1", 0), 0u) << placeText;
}

// A computer team's offer of one of its players for one of the user's comes as a mail that names them; its general
// manager, called from the phone, speaks of it, the user takes it up, and sent back from the trade screen it is made.
TEST_F(OffseasonRoad, AnotherTeamsOfferComesByMailAndIsMadeWhenTheUserTakesItUpWithItsManager)
{
    OtherTeamsOffer seen;
    ReachTask(TaskType::TradePlayers, [&seen] { MakeOtherTeamsOffer(seen); });
    ToDirectory();
    TakeUpOffer(seen);
    Trade trade;
    Propose(trade);
    Quit();
    Run();

    EXPECT_EQ(task_, TaskType::TradePlayers);
    ASSERT_NE(seen.offer.team, franchise::kNoTeam);
    EXPECT_TRUE(seen.subject.starts_with("TRADE OFFER")) << seen.subject;
    EXPECT_NE(seen.body.find(seen.offeredName), std::string::npos) << seen.body;
    EXPECT_NE(seen.body.find(seen.wantedName), std::string::npos) << seen.body;
    EXPECT_EQ(seen.line, "OUR OFFER STILL STANDS. ARE YOU READY TO PULL THE TRIGGER?");
    EXPECT_EQ(seen.firstReply, "LET'S DO IT.");
    EXPECT_EQ(seen.shownUserEntry, seen.offer.wanted) << "the user gives the player that the team asked for";
    EXPECT_EQ(seen.shownOtherEntry, seen.offer.offered) << "and gets the one it offered";
    EXPECT_EQ(seen.rowsWithTheScreenUp, 0) << "the offer is taken off the team's list as the screen shows it";
    ASSERT_EQ(trade.proposals.size(), 1u);
    EXPECT_EQ(trade.proposals[0].answer, "YOU'VE GOT A DEAL. OUR PEOPLE WILL SEND OVER THE PAPERWORK.");
    EXPECT_EQ(trade.other, seen.offer.team);
    EXPECT_EQ(trade.givenBefore, std::vector<franchise::TeamId>{trade.user});
    EXPECT_EQ(trade.givenAfter, std::vector<franchise::TeamId>{seen.offer.team});
    EXPECT_EQ(trade.gotBefore, seen.offer.team);
    EXPECT_EQ(trade.gotAfter, trade.user);
}

// A career continued while its staff carousel runs, and left, leaves nothing of its carousel behind: the next career
// that the same process continues (the program started anew) runs its calendar through the re-sign period, where its
// carousel ends, to the task of re-signing players.
TEST_F(OffseasonRoad, AfterACareerLeftDuringItsCarouselTheNextRunsThroughItsReSignPeriod)
{
    SaveDriverCareer(home_);
    int32_t carousel = -1;
    Hand first{.mostTime = kMostTime, .mostWait = kMostTime};
    first.Add({
        ContinueOnMainMenu(),
        {"the first career's office", InQuietOffice,
         [&carousel] {
             carousel = franchise::DbValueOr(-1, "select SCSS from OCSI"_q);
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    });
    ASSERT_NO_FATAL_FAILURE(PlayRoad(first));
    ASSERT_FALSE(first.hung) << "the first career stopped at " << first.Waiting() << "; " << first.sceneAtStop;
    ASSERT_EQ(carousel, 1) << "the first career was left during its carousel";

    ReachTask(TaskType::ResignPlayers);
    ToDirectory();
    hand_.Add({{"the end of the road", DirectoryShown, [] {
                    shell::RequestQuit();
                    return std::vector<uint8_t>{};
                }}});
    Run();
    EXPECT_EQ(task_, TaskType::ResignPlayers) << "the second career's calendar went through its re-sign period";
}

// On draft day the scouting director sits with the user in the war room: the chair that says somebody waits to talk
// has him drawn in it, and the objects of the room keep their own help.
TEST_F(OffseasonRoad, OnDraftDayTheWarRoomsChairThatOffersATalkHasTheScoutSittingInIt)
{
    constexpr int32_t kDraftTickerScreen = 118;
    constexpr int32_t kComputerHelp = 1;
    constexpr float kAtTheChair = 0.5f;
    static constexpr int32_t kOnTheClockTopic = 642;
    struct Seen {
        int32_t talkChairs = 0;
        int32_t occupied = 0;
        int32_t computerHelp = -1;
    } seen;
    SaveDriverCareer(home_);
    hand_.Add({
        ContinueOnMainMenu(),
        {"the office", InQuietOffice, [] { return RunAheadTo(TaskType::DraftDay); }},
        {"the run's finished log",
         [] { return ScreenShown(kSimLogScreen) && Level2("headingText") == "SIMULATION COMPLETE"; },
         [] { return std::vector<uint8_t>{kEnterKey}; }},
        // A team that holds the first pick is on the clock at once: the scout asks whether to take the board's
        // choice, and the user keeps the pick to himself, which leaves the scout waiting in his chair.
        {"the scout's question, when the user is on the clock at once",
         [] {
             if (franchise::Season().GetTaskType() != TaskType::DraftDay)
                 return false;
             const bool asking = franchise::TheConversation().IsBusy() && !Level2("choice0").empty();
             return asking || (ScreenShown(kDraftTickerScreen, kBackgroundLevel) && ui::ScreenLevelsIdle() &&
                               !PopupShown() && !franchise::TheConversation().IsBusy());
         },
         [this] {
             if (!franchise::TheConversation().IsBusy())
                 return std::vector<uint8_t>{};
             EXPECT_EQ(franchise::TheConversation().CurrentTopic(), kOnTheClockTopic);
             hand_.again = true;
             return std::vector<uint8_t>{kDownKey, kEnterKey};  // "I'LL MAKE THE PICK MYSELF."
         }},
        {"the war room on draft day",
         [] {
             return franchise::Season().GetTaskType() == TaskType::DraftDay &&
                    ScreenShown(kDraftTickerScreen, kBackgroundLevel) && ui::ScreenLevelsIdle() && !PopupShown();
         },
         [&seen] {
             office::OfficeEnvironment& room = office::GetCurrentOfficeEnv();
             for (const office::Hotspot& spot : room.Hotspots()) {
                 if (spot.handlerId == kComputerHandler)
                     seen.computerHelp = spot.helpContext;
                 if (spot.handlerId != kChairHandler || spot.helpContext != office::kTalkHelp)
                     continue;
                 ++seen.talkChairs;
                 const office::SceneEntry* chair = office::OfficeFindEntry(room.Scene(), spot.selectName);
                 if (chair == nullptr)
                     continue;
                 for (uint32_t i = 0; i < render::SkivorFigureCount(); ++i) {
                     const render::SkivorFigure* figure = render::SkivorFigureAt(i);
                     const render::Character* body = render::SkivorFigureCharacter(i);
                     if (figure == nullptr || body == nullptr || !figure->shown || figure->role == 0)
                         continue;
                     const float away =
                         std::hypot(body->position.x - chair->position[0], body->position.y - chair->position[1]);
                     seen.occupied += away < kAtTheChair ? 1 : 0;
                 }
             }
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    });
    Run();

    EXPECT_EQ(seen.talkChairs, 1) << "the chair says somebody waits to talk";
    EXPECT_EQ(seen.occupied, seen.talkChairs) << "and somebody sits in it";
    EXPECT_EQ(seen.computerHelp, kComputerHelp) << "the computer keeps its own help";
}

}  // namespace
