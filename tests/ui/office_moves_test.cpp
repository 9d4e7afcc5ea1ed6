// The office's game-mode natives that change or explain the user's staff, his trophies and his phone: the staff
// roster's promotions, contract meetings, releases and swaps; the negotiated skivor's card; the trophy case's cells
// and texts; the computer's remembered press; and why a group of the phone directory is closed. They run on the real
// runtime over the starter franchise, with the season manager in the task that the move needs.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "office/interaction/trophy_case.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/office/staff_roster_moves.h"
#include "ui/screens/generic_popup.h"
#include "ui/script/game_ui.h"
#include "ui/script/mode_objects.h"
#include "ui/widgets/office/office_widget_natives.h"

namespace {

using namespace tdb::literals;
using franchise::SkivorId;
using franchise::StaffPost;
using franchise::TaskType;

// Fixture for calling the office natives by name without the screens that normally call them. The
// popup request, the session and the season manager are global state that outlives a test, so
// SetUp puts them in a known state and TearDown clears them again.
class OfficeMoves : public test::FranchiseTest {
protected:
    // This fixture builds its own streams in SetUp, from a fixed seed and in a state block group
    // that it also destroys.
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The card's guesses draw from the scene's stream.
        constexpr uint32_t kArenaSize = 64 << 10;
        // The order matters: the registry holds the group, the group must be open before the
        // streams are made in it, and TearDown takes them down from the inside out. The arena is
        // 64 << 10, that is 65536 bytes.
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaSize, 16});
        // Stops SetUp before the next line dereferences a null group. GoogleTest still runs
        // TearDown after such a stop, which is why the group is tested for null there.
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 5), nullptr);
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), franchise::DbResult::Ok);
        // An ASSERT inside a helper ends just the helper. The wrapper makes its failure end SetUp
        // too, so no test body runs without the user's team.
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(kTeam));
        ASSERT_EQ(franchise::FranUserTeamId(), kTeam);
        // Puts the whole staff on the same CCYL, whatever the starter franchise holds. A skivor
        // with 0 there is refused a release outright, which the release test brings about for one
        // man on purpose.
        ASSERT_EQ(tdb::DbExec("update SKVR set CCYL = 2 where TGID = ?"_q, kTeam), tdb::DbResult::Ok);
        // Meetings booked by an earlier test would take up places and change which refusal comes
        // first, so each test begins with an empty session.
        franchise::Session() = franchise::SessionCtl{};
        ASSERT_EQ(franchise::Season().Start(), franchise::DbResult::Ok);
        ASSERT_EQ(franchise::Season().NewFranchiseCalendar(), franchise::DbResult::Ok);
        ui::CreateGameModeObjectFor(ui::GameMode::OffField);
        // List 1 is the one whose skivors can be promoted and swapped. The first test switches to
        // list 2 at its end, so the choice has to be made anew here.
        ui::SkivorRosterSetList(1);
    }
    void TearDown() override
    {
        // A test may end with a question still open. Cancelling it drops the request without
        // running its callback against a franchise that is being taken down.
        ui::GenPopCancelRequest();
        ui::ForgetGameModeObject();
        (void)franchise::Season().Shutdown();
        franchise::Session() = franchise::SessionCtl{};
        franchise::FranUserSkivorReset();
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        if (group_) {
            core::DestroyStateBlockGroup(*group_);
            core::DestroyStateBlockRegistry();
        }
        FranchiseTest::TearDown();
    }

    // Puts the season manager in the given task: the replacement sets the task and the dispatch
    // lets it run. The last check catches a dispatch that has already moved on to another task.
    static void RunTask(TaskType type)
    {
        ASSERT_EQ(franchise::Season().ReplaceCurrentTask(type), franchise::DbResult::Ok);
        ASSERT_EQ(franchise::Season().Dispatch(), franchise::DbResult::Ok);
        ASSERT_EQ(franchise::Season().GetTaskType(), type);
    }
    // Runs a native and returns its answer as text; several values come back in one text parted by
    // commas, which Fields takes apart. The buffer starts zeroed, so a native that writes nothing
    // gives an empty string. EXPECT is used because ASSERT cannot stand in a function that returns
    // a value.
    static std::string Call(const char* native, std::vector<kiv::KivValue*> arguments = {})
    {
        std::array<char, 2048> answer{};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, "OffField_GS", arguments));
        return answer.data();
    }
    static kiv::KivValue* Int(int32_t value) { return kiv::KivNewInteger(value); }
    static kiv::KivValue* Text(const char* text) { return kiv::KivNewString(text); }
    static std::string Ui(const char* id) { return franchise::LookupUiText(id); }
    // Looks the post up at each call, so a test keeps the id from before a move in a local and
    // compares it with a later call. An empty post gives kNoSkivor.
    static SkivorId Holder(StaffPost post)
    {
        return franchise::FranSkivorByTeamRole(kTeam, post).value_or(franchise::kNoSkivor);
    }
    /// The body of the popup asked for since the last one was taken, then none is asked any more.
    static std::string TakePopup()
    {
        // A popup that was answered or cancelled does not count. The body is copied before the
        // cancel, and the callback is not run, so a question that a test means to answer has to be
        // read through GenPopCurrent instead.
        if (ui::GenPopCurrent().state != ui::GenPopState::Requested)
            return "none";
        std::string body = ui::GenPopCurrent().body;
        ui::GenPopCancelRequest();
        return body;
    }
    // Gives the open question its answer, 0 for no and 1 for yes. The callback is copied out and
    // the request cancelled before the call, because the callback may ask for a popup of its own:
    // cancelling afterwards would wipe out the message that the test reads next.
    static void Answer(uint8_t answer)
    {
        const ui::GenPopResultCallback callback = ui::GenPopCurrent().callback;
        ASSERT_NE(callback, nullptr);
        ui::GenPopCancelRequest();
        callback(answer);
    }
    // Splits at each comma and keeps empty fields: "2,undefined" gives "2" and "undefined", "a,,b"
    // gives three fields, and an empty text gives one empty field. A comma inside a value would
    // split it too, so names written by the tests must have none.
    static std::vector<std::string> Fields(const std::string& answer)
    {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t comma = answer.find(','); comma != std::string::npos; comma = answer.find(',', start)) {
            fields.push_back(answer.substr(start, comma - start));
            start = comma + 1;
        }
        fields.push_back(answer.substr(start));
        return fields;
    }

    // The tests take their foreign skivor from team 3, so this has to be a different team.
    static constexpr franchise::TeamId kTeam = 2;
    core::StateBlockGroup* group_ = nullptr;
};

// Every move belongs to the staff task; the coordinators' roster neither promotes nor swaps; an argument that names
// nobody on the user's staff changes nothing and says nothing.
TEST_F(OfficeMoves, StaffMovesAreRefusedOutsideTheStaffTaskAndForWrongArguments)
{
    const SkivorId quarterbacks = Holder(StaffPost::Quarterbacks);
    // A real skivor of team 3, so that the refusals below come from his team and not from an id
    // that does not exist.
    const SkivorId other = tdb::DbValueOr(franchise::kNoSkivor, "select CCID from SKVR where TGID = ? and COPS = 4"_q,
                                          franchise::TeamId{3});
    ASSERT_NE(other, franchise::kNoSkivor);
    struct Case {
        const char* what;
        const char* native;
        // A function and not a ready list, so that a case's values are made just before its call,
        // from the ids passed in. The lambdas capture nothing and therefore convert to this plain
        // pointer.
        std::vector<kiv::KivValue*> (*arguments)(SkivorId own, SkivorId other);
        bool inTask;
        const char* answer;
        const char* popup;  ///< a text id, or "none"
    };
    using A = std::vector<kiv::KivValue*>;
    const Case cases[] = {
        {"promote outside the task", "SkivorRosterPromoteSkivor", [](SkivorId s, SkivorId) { return A{Int(s)}; }, false,
         "false", "PN03"},
        {"renegotiate outside the task", "SkivorRosterRenegotiateSkivor",
         [](SkivorId s, SkivorId) { return A{Int(s)}; }, false, "false", "SC60"},
        {"release outside the task", "SkivorRosterTerminateSkivor", [](SkivorId s, SkivorId) { return A{Int(s)}; },
         false, "false", "PN05"},
        {"swap outside the task", "SkivorRosterSwapSkivores",
         [](SkivorId, SkivorId) {
             return A{Text("QB"), Text("RB")};
         },
         false, "false", "PN06"},
        {"promote nobody", "SkivorRosterPromoteSkivor", [](SkivorId, SkivorId) { return A{Int(-1)}; }, true, "false",
         "none"},
        {"promote without an argument", "SkivorRosterPromoteSkivor", [](SkivorId, SkivorId) { return A{}; }, true,
         "false", "none"},
        {"promote another team's skivor", "SkivorRosterPromoteSkivor", [](SkivorId, SkivorId o) { return A{Int(o)}; },
         true, "false", "none"},
        {"promote an id past the table", "SkivorRosterPromoteSkivor", [](SkivorId, SkivorId) { return A{Int(30000)}; },
         true, "false", "none"},
        {"renegotiate a text", "SkivorRosterRenegotiateSkivor", [](SkivorId, SkivorId) { return A{Text("coach")}; },
         true, "false", "none"},
        {"release another team's skivor", "SkivorRosterTerminateSkivor", [](SkivorId, SkivorId o) { return A{Int(o)}; },
         true, "false", "none"},
        {"swap numbers", "SkivorRosterSwapSkivores",
         [](SkivorId, SkivorId) {
             return A{Int(4), Int(5)};
         },
         true, "false", "none"},
        {"swap one post", "SkivorRosterSwapSkivores", [](SkivorId, SkivorId) { return A{Text("QB")}; }, true, "false",
         "none"},
        {"swap a post with itself", "SkivorRosterSwapSkivores",
         [](SkivorId, SkivorId) {
             return A{Text("QB"), Text("QB")};
         },
         true, "undefined", "39HP"},
        {"swap with a post nobody has", "SkivorRosterSwapSkivores",
         [](SkivorId, SkivorId) {
             return A{Text("QB"), Text("ZZ")};
         },
         true, "undefined", "SC66"},
    };
    // The pass outside the task has to come first, since nothing puts the old task back once
    // RunTask has replaced it. Four cases run in the first pass and ten in the second.
    for (const bool inTask : {false, true}) {
        if (inTask)
            RunTask(TaskType::ManageStaff);
        for (const Case& c : cases) {
            if (c.inTask != inTask)
                continue;
            EXPECT_EQ(Call(c.native, c.arguments(quarterbacks, other)), c.answer) << c.what;
            const std::string popup = TakePopup();
            // "none" is compared as it stands; any other entry is a text id and is looked up
            // first, since the popup carries the finished text.
            EXPECT_EQ(popup, std::string(c.popup) == "none" ? "none" : Ui(c.popup)) << c.what;
        }
    }
    // After all the refusals no meeting is booked for the skivor, and he still holds his post.
    EXPECT_FALSE(franchise::Session().HasPending(quarterbacks));
    EXPECT_EQ(Holder(StaffPost::Quarterbacks), quarterbacks);

    // The staff task is still running here, so these two refusals come from the list and not from
    // the task.
    ui::SkivorRosterSetList(2);
    EXPECT_EQ(Call("SkivorRosterPromoteSkivor", {Int(Holder(StaffPost::OffensiveCoordinator))}), "false");
    EXPECT_EQ(TakePopup(), Ui("SC26"));
    EXPECT_EQ(Call("SkivorRosterSwapSkivores", {Text("OC"), Text("DC")}), "false");
    EXPECT_EQ(TakePopup(), Ui("40HP"));
}

TEST_F(OfficeMoves, APromotionNeedsTheCoordinatorsPostAndBooksOneMeeting)
{
    RunTask(TaskType::ManageStaff);
    const SkivorId quarterbacks = Holder(StaffPost::Quarterbacks);
    const SkivorId linebackers = Holder(StaffPost::Linebackers);
    // The two calls differ in the side of the staff: the quarterbacks' man is stopped by one
    // coordinator's post and the linebackers' man by the other's, each with its own message.
    EXPECT_EQ(Call("SkivorRosterPromoteSkivor", {Int(quarterbacks)}), "false");
    EXPECT_EQ(TakePopup(), Ui("SC21")) << "the offensive coordinator's post is held";
    EXPECT_EQ(Call("SkivorRosterPromoteSkivor", {Int(linebackers)}), "false");
    EXPECT_EQ(TakePopup(), Ui("SC22"));

    // Empties the post that blocked the first call, so the same call with the same skivor now goes
    // through.
    ASSERT_EQ(franchise::SkivorRelease(kTeam, Holder(StaffPost::OffensiveCoordinator)), franchise::DbResult::Ok);
    // Counted beforehand because the calendar may already hold rows of this kind; the check below
    // is for exactly one more.
    const int32_t meetings = tdb::DbCount("select * from CZTT where CZTB = 62"_q);
    EXPECT_EQ(Call("SkivorRosterPromoteSkivor", {Int(quarterbacks)}), "true");
    EXPECT_EQ(TakePopup(), Ui("SC24"));
    EXPECT_TRUE(franchise::Session().HasPendingFlag0(quarterbacks)) << "booked as a promotion";
    EXPECT_FALSE(franchise::Session().HasPendingFlag1(quarterbacks));
    EXPECT_EQ(tdb::DbCount("select * from CZTT where CZTB = 62"_q), meetings + 1) << "a meeting on the calendar";

    // One pending entry blocks both kinds of meeting: a second promotion and a renegotiation are
    // each refused, with different messages.
    EXPECT_EQ(Call("SkivorRosterPromoteSkivor", {Int(quarterbacks)}), "false");
    EXPECT_EQ(TakePopup(), Ui("SC17")) << "one meeting each";
    EXPECT_EQ(Call("SkivorRosterRenegotiateSkivor", {Int(quarterbacks)}), "false");
    EXPECT_EQ(TakePopup(), Ui("SC61"));

    // With every meeting place taken nobody else is promoted.
    for (int32_t place = 1; place < static_cast<int32_t>(franchise::SessionCtl::kPendingPlaces); ++place)
        franchise::Session().AddPending(900 + place, 1, 1);
    // The first booking holds one place, so the loop from 1 fills the rest. The offensive
    // coordinator's post is still empty, which leaves the lack of a place as the reason for this
    // refusal.
    EXPECT_EQ(Call("SkivorRosterPromoteSkivor", {Int(Holder(StaffPost::RunningBacks))}), "false");
    EXPECT_EQ(TakePopup(), Ui("PU01"));
}

TEST_F(OfficeMoves, ARenegotiationAsksAndOnlyTheSecondAnswerBooksAContractMeeting)
{
    RunTask(TaskType::ManageStaff);
    const SkivorId receivers = Holder(StaffPost::Receivers);
    // "true" means here that the question was put, not that a meeting is booked; the booking waits
    // for the answer. The body is read without TakePopup, which would throw away the callback that
    // Answer needs.
    EXPECT_EQ(Call("SkivorRosterRenegotiateSkivor", {Int(receivers)}), "true");
    ASSERT_EQ(ui::GenPopCurrent().body, Ui("SC64"));
    // The labels travel as one text parted by a bar, in the order of the answers: the first is
    // answer 0 and the second answer 1.
    EXPECT_EQ(ui::GenPopCurrent().buttons, Ui("GN06") + "|" + Ui("SC55"));
    Answer(0);
    EXPECT_FALSE(franchise::Session().HasPending(receivers)) << "cancelled";

    EXPECT_EQ(Call("SkivorRosterRenegotiateSkivor", {Int(receivers)}), "true");
    Answer(1);
    EXPECT_TRUE(franchise::Session().HasPendingFlag1(receivers)) << "booked as a contract meeting";
    // This message is asked for by the callback itself, so it exists only because Answer cancels
    // the question before calling it.
    EXPECT_EQ(TakePopup(), Ui("SC63"));

    // A full calendar is told at the answer.
    for (int32_t place = 1; place < static_cast<int32_t>(franchise::SessionCtl::kPendingPlaces); ++place)
        franchise::Session().AddPending(900 + place, 1, 2);
    const SkivorId tightEnds = Holder(StaffPost::TightEnds);
    // Unlike a promotion, a renegotiation is not refused at the call when the places are full: the
    // question still comes, and the refusal follows the yes.
    EXPECT_EQ(Call("SkivorRosterRenegotiateSkivor", {Int(tightEnds)}), "true");
    Answer(1);
    EXPECT_EQ(TakePopup(), Ui("SC62"));
    EXPECT_FALSE(franchise::Session().HasPending(tightEnds));
}

TEST_F(OfficeMoves, AReleaseSparesTheUserAndTheScoutingDirectorAndAsksFirst)
{
    RunTask(TaskType::ManageStaff);
    const SkivorId user = franchise::FranUserSkivorId();
    EXPECT_EQ(Call("SkivorRosterTerminateSkivor", {Int(user)}), "undefined");
    // The title is read first, since TakePopup cancels the request that holds it.
    EXPECT_EQ(ui::GenPopCurrent().title, Ui("GN15"));
    EXPECT_EQ(TakePopup(), Ui("SC20"));
    const SkivorId scout = Holder(StaffPost::ScoutingDirector);
    // The post may be empty in the starter franchise; there is then nobody to try this refusal on.
    if (scout != franchise::kNoSkivor) {
        EXPECT_EQ(Call("SkivorRosterTerminateSkivor", {Int(scout)}), "undefined");
        EXPECT_EQ(TakePopup(), Ui("SC23"));
    }
    const SkivorId backs = Holder(StaffPost::RunningBacks);
    // Undoes SetUp's value for this one skivor, who is then refused at once, without a question.
    ASSERT_EQ(tdb::DbExec("update SKVR set CCYL = 0 where CCID = ?"_q, backs), tdb::DbResult::Ok);
    EXPECT_EQ(Call("SkivorRosterTerminateSkivor", {Int(backs)}), "undefined");
    EXPECT_EQ(TakePopup(), Ui("41HP"));

    const SkivorId line = Holder(StaffPost::OffensiveLine);
    EXPECT_EQ(Call("SkivorRosterTerminateSkivor", {Int(line)}), "undefined");
    ASSERT_EQ(ui::GenPopCurrent().body, Ui("SC19"));
    Answer(0);
    EXPECT_EQ(Holder(StaffPost::OffensiveLine), line) << "no keeps him";
    EXPECT_EQ(Call("SkivorRosterTerminateSkivor", {Int(line)}), "undefined");
    Answer(1);
    // Looks at the skivor's own row instead of the post, to show that he has left the team itself.
    EXPECT_NE(tdb::DbValueOr(0, "select TGID from SKVR where CCID = ?"_q, line), kTeam);
    // The skivor is remembered between the question and the answer; -1 shows that he was forgotten
    // once the yes was carried out, so a later answer cannot release him again.
    EXPECT_EQ(ui::StaffMoveWaitingSkivor(), -1);
}

TEST_F(OfficeMoves, ASwapExchangesTwoPostsAtTheYesUnlessOneHasAMeeting)
{
    RunTask(TaskType::ManageStaff);
    const SkivorId quarterbacks = Holder(StaffPost::Quarterbacks);
    const SkivorId receivers = Holder(StaffPost::Receivers);
    EXPECT_EQ(Call("SkivorRosterSwapSkivores", {Text("QB"), Text("WR")}), "undefined");
    ASSERT_EQ(ui::GenPopCurrent().body, Ui("SC56"));
    Answer(1);
    EXPECT_EQ(Holder(StaffPost::Quarterbacks), receivers);
    EXPECT_EQ(Holder(StaffPost::Receivers), quarterbacks);
    // The two posts are kept from the question to the answer; once the swap is done both places
    // read 15 again.
    EXPECT_EQ(ui::StaffMoveWaitingSwap(), std::make_pair(15, 15));

    // After the swap above, the former receivers' man holds "QB". His meeting therefore blocks a
    // swap that names that post, and the message comes in place of the question.
    franchise::Session().AddPending(receivers, 1, 2);
    EXPECT_EQ(Call("SkivorRosterSwapSkivores", {Text("RB"), Text("QB")}), "undefined");
    EXPECT_EQ(TakePopup(), Ui("SC72"));
}

TEST_F(OfficeMoves, TheSkivorCardHidesAnotherTeamsUnscoutedRatings)
{
    // No argument and an id that no skivor has are both answered with "undefined" and not with an
    // empty card.
    EXPECT_EQ(Call("Negotiation_GetSkivorInfo"), "undefined");
    EXPECT_EQ(Call("Negotiation_GetSkivorInfo", {Int(30000)}), "undefined");
    const SkivorId own = Holder(StaffPost::Quarterbacks);
    const SkivorId other = tdb::DbValueOr(franchise::kNoSkivor, "select CCID from SKVR where TGID = 3 and COPS = 4"_q);
    // Gives the user's skivor one rating that can be shown as it is, 71, and one of 127, which
    // counts as unknown: the card must print a guess for it and not the stored number.
    ASSERT_EQ(
        tdb::DbExec("update SKVR set CRFN = ?, CRLN = ?, CMOT = 71, CRQB = 127 where CCID = ?"_q, "Ada", "Brook", own),
        tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CMOT = 127, CHSG = 110 where CCID = ?"_q, other), tdb::DbResult::Ok);
    const std::vector<std::string> card = Fields(Call("Negotiation_GetSkivorInfo", {Int(own)}));
    ASSERT_EQ(card.size(), 14u);
    EXPECT_EQ(card[0], "Ada Brook");
    EXPECT_EQ(card[1], Ui("CA12") + ": 71");
    const std::string quarterbacks = Ui("CA02") + ": ";
    // Checks the label before the number is cut off behind it, because std::stoi throws when no
    // digits follow: for a label and ": 85" it reads 85.
    ASSERT_EQ(card[5].substr(0, quarterbacks.size()), quarterbacks);
    const int32_t guess = std::stoi(card[5].substr(quarterbacks.size()));
    EXPECT_TRUE(guess >= 81 && guess <= 99) << "his own skivor's unknown rating is guessed: " << card[5];

    const std::vector<std::string> theirs = Fields(Call("Negotiation_GetSkivorInfo", {Int(other)}));
    ASSERT_EQ(theirs.size(), 14u);
    EXPECT_EQ(theirs[1], Ui("CA12") + ": ??");
    // The 2 steps over the colon and the space after the label.
    const int32_t rough = std::stoi(theirs[2].substr(Ui("CA13").size() + 2));
    EXPECT_TRUE(rough >= 81 && rough <= 99) << theirs[2];
}

TEST_F(OfficeMoves, TheTrophyCaseMovesInItsGridAndNamesTheTrophySeenCloseUp)
{
    using office::CellMove;
    office::TrophyCaseSetCell(11);  // upper left
    // True means that the move was accepted, not that the cell changed: at the edge the cell stays
    // 11.
    EXPECT_TRUE(office::TrophyCaseMove(CellMove::Left));
    EXPECT_EQ(office::TrophyCaseCell(), 11) << "the edge keeps it";
    EXPECT_TRUE(office::TrophyCaseMove(CellMove::Right));
    EXPECT_TRUE(office::TrophyCaseMove(CellMove::Down));
    EXPECT_EQ(office::TrophyCaseCell(), 15);
    // Close-up views have cell numbers of their own: zooming in on 15 gives 24, and zooming out
    // gives 15 again. A second zoom in is refused.
    EXPECT_TRUE(office::TrophyCaseZoom(true));
    EXPECT_EQ(office::TrophyCaseCell(), 24);
    EXPECT_FALSE(office::TrophyCaseMove(CellMove::Up)) << "no moving while a trophy is close";
    EXPECT_FALSE(office::TrophyCaseZoom(true));
    EXPECT_TRUE(office::TrophyCaseZoom(false));
    EXPECT_EQ(office::TrophyCaseCell(), 15);
    // With no cell chosen there is nothing to move from. The case stays like this to the end of
    // the test, so the two natives called last have no trophy to tell of.
    office::TrophyCaseSetCell(office::kNoCell);
    EXPECT_FALSE(office::TrophyCaseMove(CellMove::Up));

    EXPECT_EQ(office::TrophyCaseTitle(22), Ui("TC03"));
    EXPECT_EQ(office::TrophyCaseTitle(15), "") << "a browsing cell has no title";
    EXPECT_EQ(office::TrophyCaseText(22), Ui("TC00")) << "never won";
    const SkivorId user = franchise::FranUserSkivorId();
    // SEYR counts from 2005: 3 gives the season 2008 to 2009, and the 5 used further down gives
    // 2010 to 2011.
    ASSERT_EQ(tdb::DbExec("insert into OWCA set CCID = ?, CAWD = 0, CACT = 1, SEYR = 3"_q, user), tdb::DbResult::Ok);
    EXPECT_EQ(office::TrophyCaseText(22), franchise::FormatUiText("TC11", 2008, 2009, "\n"));
    // With a count of 1 the text is the season alone; with 3 a second part tells the number, with
    // "S" for the plural.
    ASSERT_EQ(tdb::DbExec("update OWCA set CACT = 3 where CCID = ?"_q, user), tdb::DbResult::Ok);
    EXPECT_EQ(office::TrophyCaseText(22),
              franchise::FormatUiText("TC11", 2008, 2009, "\n") + franchise::FormatUiText("TC10", 3, "S"));
    // The loyalty case shows the longest run held.
    ASSERT_EQ(tdb::DbExec("insert into OWCA set CCID = ?, CAWD = 7, CACT = 1, SEYR = 5"_q, user), tdb::DbResult::Ok);
    EXPECT_EQ(office::TrophyCaseText(21), franchise::FormatUiText("TC11", 2010, 2011, "\n"));
    EXPECT_EQ(office::TrophyCaseText(27), "") << "no win milestone held: the cell has no award to tell of";

    EXPECT_EQ(Call("GetTrophyTitle"), "") << "nothing is seen close up";
    EXPECT_EQ(Call("GetTrophyText"), "");
}

TEST_F(OfficeMoves, ThePhoneDirectoryTellsWhyAGroupIsClosedAndOpensOnTheTasksGroup)
{
    // The bodies are finished texts and not ids, because the last two cases expect a fixed
    // sentence that has no id here.
    const struct {
        const char* what;
        std::vector<kiv::KivValue*> arguments;
        std::string body;
    } closed[] = {
        {"agents outside the signing tasks", {Int(0)}, Ui("PN09")},
        {"trades outside a trading task", {Int(1)}, Ui("PD08")},
        {"staff hiring with every post filled", {Int(2)}, Ui("PN01")},
        {"coordinators with both posts filled", {Int(3)}, Ui("PU02")},
        {"a group the directory lacks",
         {Int(7)},
         "This group is not available. A popup must be added to tell the user why it's not available."},
        {"no group", {}, "This group is not available. A popup must be added to tell the user why it's not available."},
    };
    for (const auto& c : closed) {
        EXPECT_EQ(Call("PhoneDirectory_WarnDisabled", c.arguments), "undefined") << c.what;
        EXPECT_EQ(ui::GenPopCurrent().title, Ui("PD05")) << c.what;
        EXPECT_EQ(TakePopup(), c.body) << c.what;
    }
    // The first field is the group to open on: 0 while no task asks for another, and 2, the staff
    // hiring, once the staff task runs below.
    EXPECT_EQ(Call("PhoneDirectory_EmulateInitialSelection"), "0,undefined");

    RunTask(TaskType::ManageStaff);
    EXPECT_EQ(Call("PhoneDirectory_EmulateInitialSelection"), "2,undefined");
    // Opens a post, so that "every post filled" no longer applies and the full meeting places are
    // what closes the group.
    ASSERT_EQ(franchise::SkivorRelease(kTeam, Holder(StaffPost::TightEnds)), franchise::DbResult::Ok);
    // Starts at 0, since this test has booked no meeting and all the places have to be taken.
    for (int32_t place = 0; place < static_cast<int32_t>(franchise::SessionCtl::kPendingPlaces); ++place)
        franchise::Session().AddPending(900 + place, 1, 1);
    (void)Call("PhoneDirectory_WarnDisabled", {Int(2)});
    EXPECT_EQ(TakePopup(), Ui("PU01")) << "a post is open, but no meeting place";

    RunTask(TaskType::ResignPlayers);
    (void)Call("PhoneDirectory_WarnDisabled", {Int(0)});
    EXPECT_EQ(ui::GenPopCurrent().title, Ui("CR86")) << "the signing task's own title";
    EXPECT_EQ(TakePopup(), Ui("PN09"));
}

TEST_F(OfficeMoves, TheComputersWindowStateIsItsLastPress)
{
    // The press needs a button to act on, so one is spawned first; OnSelect then finds it by the
    // same name, "gmButton".
    const std::array<kiv::KivValue*, 4> spawn{Text("gmButton"), Text("SkvUI"), Text("ComputerButton"), Text("gm")};
    (void)kiv::KivCallFunctionValues("SpawnComponent", {}, "ScreenFactory", spawn);
    std::array<char, 64> code{};
    const std::array<kiv::KivValue*, 1> button{Text("gmButton")};
    ASSERT_TRUE(kiv::KivCallFunctionValues("OnSelect", code, "SkvUIComputerButton_GS", button));
    const ui::ComputerSelection& last = ui::LastComputerSelection();
    // The window state joins the code that OnSelect answered with the remembered button, parted by
    // a comma.
    EXPECT_EQ(Call("OBJComputer_GetWindowState"),
              std::string(code.data()) + "," + std::to_string(static_cast<int32_t>(last.button)));
    // Without this check the comparison above could also hold when no press was recorded and both
    // sides gave button 0.
    EXPECT_NE(last.button, 0u);
}

}  // namespace
