// The trade proposal and its screen on the starter franchise: the six entries and their rules, the manager's trust,
// the other team's answer as the conversation hears it, and the trade screen's natives as its movie calls them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/hooks.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/roster/formation_spots.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"
#include "ui/trade/trade_flow.h"
#include "ui/trade/trade_screen.h"

namespace {

using namespace tdb::literals;
using franchise::ConversationHooks;

/// Hears the topics that the other team's manager starts.
struct HeardTalk final : ConversationHooks {
    // The caller is kept as last set while topics pile up in order, so a test reads who spoke last
    // and everything that was said.
    void SetCaller(CallerKind kind, int32_t id) override
    {
        callerKind = kind;
        caller = id;
    }
    void StartTopic(Start, int32_t topic, ReplyMode) override { topics.push_back(topic); }
    CallerKind callerKind = CallerKind::None;
    int32_t caller = -1;
    std::vector<int32_t> topics;
};

// Gives each test the user on team 5, a fresh trade flow and an open proposal with team 6
// opposite. The conversation hook points at this fixture's own listener, so the manager's answers
// arrive as topic numbers in `talk`.
class TradeFlowTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(ui::StartGameUi());
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        // The hooks are shared by the whole process, so the earlier listener is kept here and put
        // back in TearDown.
        previous_ = franchise::BoundHooks().conversation;
        franchise::BoundHooks().conversation = &talk;
        // The user is the head skivor of team 5.
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
        // The statement before this one cleared CFUC in all rows, so team 5's row with COPS 0 is
        // the one user left. The reset after it must follow both updates, or the user's team could
        // still be read from before them.
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where TGID = 5 and COPS = 0"_q), tdb::DbResult::Ok);
        franchise::FranUserSkivorReset();
        ASSERT_EQ(franchise::FranUserTeamId(), 5);
        // The flow is reset before a proposal is begun, and the other team is set last, on the
        // proposal just begun.
        ui::TradeFlowReset();
        (void)ui::TradeProposalBegin();
        ui::TradeProposalSetOtherTeam(kOther);
    }
    void TearDown() override
    {
        // Some tests end with a popup still up, so it is cancelled while the UI is still running.
        ui::GenPopCancelRequest();
        // The listener is a member of this fixture and dies with it; left bound, the hook would
        // point at a dead object for the next test.
        franchise::BoundHooks().conversation = previous_;
        franchise::FranUserSkivorReset();
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        FranchiseTest::TearDown();
    }
    // Returns the ids of up to `count` players of a team. The query names no order, so callers
    // must not take the first id for the best or the worst player. A team with too few players
    // fails the expectation, and the shorter list is still returned.
    static std::vector<int32_t> Players(int32_t team, size_t count)
    {
        std::vector<int32_t> players;
        int32_t player = 0;
        tdb::DbScan rows("select PGID into ? from PLAY where TGID = ?"_q, &player, team);
        // The size is tested before the scan moves on, so no row is read past the wanted count.
        while (players.size() < count && rows.Next())
            players.push_back(player);
        EXPECT_EQ(players.size(), count);
        return players;
    }
    // Looks the manager up by his post rather than by the team's first staff row. A function that
    // returns a value cannot use ASSERT, so a missing manager is recorded as a failure and
    // kNoSkivor goes back to the caller.
    static franchise::SkivorId ManagerOf(int32_t team)
    {
        const std::optional<franchise::SkivorId> manager =
            franchise::FranSkivorByTeamRole(team, franchise::StaffPost::GeneralManager);
        EXPECT_TRUE(manager) << "every team has a general manager";
        return manager.value_or(franchise::kNoSkivor);
    }
    // A snapshot of all the entries in order: 0 to 2 are the user's side, 3 to 5 the other team's.
    static std::vector<int32_t> Entries()
    {
        std::vector<int32_t> entries;
        for (int32_t entry = 0; entry < ui::kTradeEntries; ++entry)
            entries.push_back(ui::TradeProposalEntry(entry));
        return entries;
    }
    /// Lets the asked popup come up, then answers it.
    static void Answer(uint8_t button)
    {
        // A popup is asked for first and comes up as frames run, so the answer is given after ten
        // frames. Button 0 is no and button 1 is yes.
        constexpr int32_t kFrames = 10;
        for (int32_t frame = 0; frame < kFrames; ++frame)
            ui::GameUiFrame();
        ui::GenPopAnswer(button);
    }
    static constexpr int32_t kOther = 6;
    static constexpr int32_t kEmpty = ui::kTradeEmptyEntry;
    HeardTalk talk;

private:
    ConversationHooks* previous_ = nullptr;
};

TEST_F(TradeFlowTest, EntriesListEachSidesPlayersBeforeItsPicksAndRefuseAFourthItem)
{
    const std::vector<int32_t> mine = Players(5, 3);
    ASSERT_TRUE(ui::TradeProposalAddUserPlayer(mine[0]));
    ASSERT_TRUE(ui::TradeProposalAddUserPlayer(mine[1]));
    EXPECT_FALSE(ui::TradeProposalAddUserPlayer(mine[1])) << "listed already";
    // The first number is the slot and the second the pick. In the entries a pick reads as 32000
    // plus its number, so pick 40 becomes 32040 and cannot be mixed up with the players' ids used
    // here.
    ASSERT_TRUE(ui::TradeProposalAddUserPick(2, 40));
    EXPECT_FALSE(ui::TradeProposalAddUserPlayer(mine[2])) << "two players and a pick fill the side";
    EXPECT_EQ(Entries(), (std::vector<int32_t>{mine[0], mine[1], 32040, kEmpty, kEmpty, kEmpty}));

    const std::vector<int32_t> theirs = Players(kOther, 1);
    ASSERT_TRUE(ui::TradeProposalAddOtherPlayer(theirs[0]));
    ASSERT_TRUE(ui::TradeProposalAddOtherPick(4, 7));
    // The other side now holds a player in entry 3, pick 7 in entry 4 and pick 9 in entry 5.
    ASSERT_TRUE(ui::TradeProposalAddOtherPick(5, 9));
    EXPECT_EQ(ui::TradeProposalEntry(4), 32007) << "the first pick after the side's player";
    // Valid entries run from 0 to 5; an index on either side of that range reads as empty.
    EXPECT_EQ(ui::TradeProposalEntry(6), kEmpty);
    EXPECT_EQ(ui::TradeProposalEntry(-1), kEmpty);
    // Pick 7 already sits in entry 4. The call for slot 5 is refused, yet it has by then taken
    // pick 9 out of that slot, so entry 5 ends up empty.
    EXPECT_FALSE(ui::TradeProposalAddOtherPick(5, 7)) << "a pick offered already";
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("TD82")) << "told at once";
    EXPECT_EQ(ui::TradeFlow().messageCode, ui::kTradeNoMessage);
    ui::GenPopCancelRequest();
    EXPECT_EQ(ui::TradeProposalEntry(5), kEmpty) << "the pick it replaced is gone";

    // Before the removal the side is player, player, pick. Taking the first player off leaves
    // mine[1] in entry 0 and the pick in entry 1, with entry 2 empty.
    ui::TradeProposalRemove(mine[0]);
    EXPECT_EQ(Entries()[0], mine[1]) << "the later items move up";
    EXPECT_EQ(Entries()[2], kEmpty);
    // Placing works on the selected entry, so the selection has to come first. Entry 1 belongs to
    // the user's side, which is how the placed player ends up there, and the placement clears the
    // selection.
    ui::TradeProposalSelectSlot(1);
    ui::TradeProposalPlace(mine[2]);
    EXPECT_EQ(Entries()[0], mine[1]);
    EXPECT_EQ(Entries()[1], mine[2]) << "the placed player takes the selected entry's side";
    EXPECT_EQ(ui::TradeFlow().selectedSlot, ui::kTradeNoSlot);
    // Unlike the refused pick above, a refused placement leaves a message code behind. The popup
    // comes up when TradeShowMessage is called, and showing it clears the code, so the player is
    // told once.
    ui::TradeProposalPlace(mine[2]);
    EXPECT_EQ(ui::TradeFlow().messageCode, ui::kTradeAlreadyListed);
    EXPECT_TRUE(ui::TradeProposalHasUserPlayer(mine[2]));
    EXPECT_FALSE(ui::TradeProposalHasOtherPlayer(mine[2]));
    ui::TradeShowMessage();
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("TD82"));
    EXPECT_EQ(ui::TradeFlow().messageCode, ui::kTradeNoMessage);
}

TEST_F(TradeFlowTest, TrustMovesInStepsOfFiveWithinItsBoundsAndSetsTheBonus)
{
    int32_t manager = 0;
    // The query takes the first staff row of the team without asking for a post; the trust steps
    // need just some row whose TRUS they can write.
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &manager, kOther), tdb::DbResult::Ok);
    ui::TradePartnerSet(manager, 95);
    EXPECT_EQ(ui::TradeFlow().trustBonus, 6);
    // A step up from 95 would give 100. It is dropped as a whole instead of being cut to 99, so
    // the trust stays at 95.
    ui::TradePartnerTrustStep(true);
    EXPECT_EQ(ui::TradeFlow().partnerTrust, 95) << "no higher than 99";
    ui::TradePartnerTrustStep(false);
    EXPECT_EQ(ui::TradeFlow().partnerTrust, 90);
    // A step is written through to the staff row at once, so the trust outlives the flow's own
    // state.
    int32_t stored = 0;
    ASSERT_EQ(tdb::DbExec("select TRUS into ? from SKVR where CCID = ?"_q, &stored, manager), tdb::DbResult::Ok);
    EXPECT_EQ(stored, 90);
    // Two more steps go from 90 over 85 to 80, which lowers the bonus from 6 to 3.
    ui::TradePartnerTrustStep(false);
    ui::TradePartnerTrustStep(false);
    EXPECT_EQ(ui::TradeFlow().trustBonus, 3) << "80 is in the middle band";
    // Setting the same manager again takes over the new trust, as the next step from 10 to 5
    // shows, but the bonus is not worked out anew: 10 would otherwise give 0.
    ui::TradePartnerSet(manager, 10);
    EXPECT_EQ(ui::TradeFlow().trustBonus, 3) << "the same manager keeps his bonus";
    ui::TradePartnerTrustStep(false);
    EXPECT_EQ(ui::TradeFlow().partnerTrust, 5);
    // The lower bound can be reached exactly, since 5 less 5 is 0; the step after it would give -5
    // and changes nothing.
    ui::TradePartnerTrustStep(false);
    EXPECT_EQ(ui::TradeFlow().partnerTrust, 0);
    ui::TradePartnerTrustStep(false);
    EXPECT_EQ(ui::TradeFlow().partnerTrust, 0) << "not below 0";
}

TEST_F(TradeFlowTest, ACallToANewTeamsManagerStartsTheTalksWithHisTrust)
{
    // One row of TRUS, with the bonus and the number of attempts that a new call must draw from
    // it.
    struct Case {
        int32_t trust;
        int32_t bonus;
        int32_t attempts;
    };
    // High trust shows in the bonus and low trust in the attempts: 90 and 80 both give five
    // attempts but differ in bonus, while 20 and 10 both give no bonus but allow four and three.
    constexpr Case kCases[] = {{90, 6, 5}, {80, 3, 5}, {20, 0, 4}, {10, 0, 3}};
    constexpr int32_t kThird = 7;
    const franchise::SkivorId manager = ManagerOf(kThird);
    for (const Case& c : kCases) {
        // The trust is written before the call because a call to a new partner reads it from his
        // staff row.
        ASSERT_EQ(tdb::DbExec("update SKVR set TRUS = ? where CCID = ?"_q, c.trust, manager), tdb::DbResult::Ok);
        // The proposal with the team talked with before is dropped with its partner.
        ui::TradeCallManager(kOther, ManagerOf(kOther));
        // An item is offered to the old partner so that the empty entries checked below prove that
        // the new call dropped it.
        ASSERT_TRUE(ui::TradeProposalAddUserPlayer(Players(5, 1)[0]));
        // The call to team 6 at the top of each round makes this manager a new partner again.
        // Without it, the second round would go on with the talks of the first and keep their
        // trust.
        ui::TradeCallManager(kThird, manager);
        EXPECT_EQ(Entries(), std::vector<int32_t>(ui::kTradeEntries, kEmpty));
        EXPECT_EQ(ui::TradeProposalUserTeam(), 5);
        EXPECT_EQ(ui::TradeProposalOtherTeam(), kThird);
        EXPECT_EQ(ui::TradeFlow().partnerManager, manager);
        EXPECT_EQ(ui::TradeFlow().partnerTrust, c.trust);
        EXPECT_EQ(ui::TradeFlow().trustBonus, c.bonus) << "trust " << c.trust;
        EXPECT_EQ(ui::TradeFlow().attemptsLeft, c.attempts) << "trust " << c.trust;
    }
}

TEST_F(TradeFlowTest, ACallToTheSameManagerGoesOnUnlessTheTalksWereOver)
{
    const franchise::SkivorId manager = ManagerOf(kOther);
    ASSERT_EQ(tdb::DbExec("update SKVR set TRUS = 50 where CCID = ?"_q, manager), tdb::DbResult::Ok);
    ui::TradeCallManager(kOther, manager);
    const int32_t player = Players(5, 1)[0];
    ASSERT_TRUE(ui::TradeProposalAddUserPlayer(player));
    // The step raises the trust from 50 to 55 both in the flow and in the row. The call that
    // follows finds the same partner, so neither the proposal nor the trust starts over.
    ui::TradePartnerTrustStep(true);
    ui::TradeCallManager(kOther, manager);
    EXPECT_EQ(ui::TradeProposalEntry(0), player) << "the proposal stands";
    EXPECT_EQ(ui::TradeFlow().partnerTrust, 55);
    // A deal in the trade task, or the end of the talks, starts the flow over: the next call has a partner again.
    ui::TradeFlowReset();
    // With no partner after the reset, even the same manager counts as new: his trust is read from
    // the row, the attempts are counted afresh and the entries are empty.
    ui::TradeCallManager(kOther, manager);
    EXPECT_EQ(ui::TradeFlow().partnerManager, manager);
    EXPECT_EQ(ui::TradeFlow().partnerTrust, 55) << "as the step wrote it to his row";
    EXPECT_EQ(ui::TradeFlow().attemptsLeft, 5);
    EXPECT_EQ(ui::TradeProposalEntry(0), kEmpty);
}

TEST_F(TradeFlowTest, AnEmptySideIsToldAndASubmissionIsAskedFirst)
{
    // With nothing offered on either side, proposing brings up a notice instead of the question
    // whether to send. The notice is cancelled before the next proposal so that the popup read
    // then is the new one.
    ui::TradePropose();
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("TD86"));
    ui::GenPopCancelRequest();
    ASSERT_TRUE(ui::TradeProposalAddUserPlayer(Players(5, 1)[0]));
    ASSERT_TRUE(ui::TradeProposalAddOtherPlayer(Players(kOther, 1)[0]));
    ui::TradePropose();
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("TPST"));
    Answer(0);  // no
    EXPECT_TRUE(talk.topics.empty()) << "a proposal not sent has no answer";
}

// Adds the screen's script side to the trade fixture. Spawn creates the component named "trade",
// and Call reaches its natives under that name, with the answer coming back as text.
class TradeScreenTest : public TradeFlowTest {
protected:
    // The component's name goes first and the numbers follow it. Without numbers the name is the
    // sole argument, which is how a test leaves out an argument that the native needs.
    static std::string Call(const char* native, std::vector<int32_t> numbers = {})
    {
        std::vector<kiv::KivValue*> arguments{kiv::KivNewString("trade")};
        for (const int32_t n : numbers)
            arguments.push_back(kiv::KivNewInteger(n));
        std::array<char, 1024> answer{};
        EXPECT_TRUE(kiv::KivCallFunctionValues(native, answer, "SkvUITradePlayer_GS", arguments));
        return answer.data();
    }
    static void Spawn()
    {
        std::array<char, 256> answer{};
        const std::vector<kiv::KivValue*> arguments{kiv::KivNewString("trade"), kiv::KivNewString("SkvUI"),
                                                    kiv::KivNewString("TradePlayer"), kiv::KivNewString("")};
        EXPECT_TRUE(kiv::KivCallFunctionValues("SpawnComponent", answer, "ScreenFactory", arguments));
    }
};

TEST_F(TradeScreenTest, SlotsShowPlayersWithNamePositionAndJerseyAndPicksAndTheTeamsTheirTradeableCounts)
{
    const std::vector<int32_t> mine = Players(5, 2);
    const int32_t theirs = Players(kOther, 1)[0];
    struct Named {
        int32_t player;
        int32_t jersey;
        const char* first;
        const char* last;
        int32_t position;
    };
    // Sets the fields that the slots display, so that the expected text does not depend on the
    // franchise's own players. Positions 0, 3 and 12 read as QB, WR and DT.
    for (const Named& named : {Named{mine[0], 7, "Dorran", "Banwell", 0}, Named{mine[1], 12, "Elk", "Surrow", 3},
                               Named{theirs, 33, "Tobin", "Varga", 12}})
        ASSERT_EQ(tdb::DbExec("update PLAY set PJEN = ?, PFNA = ?, PLNA = ?, PPOS = ? where PGID = ?"_q, named.jersey,
                              named.first, named.last, named.position, named.player),
                  tdb::DbResult::Ok);
    // The names were changed straight in the table, behind the player cache, so the cache is
    // dropped before the screen asks for them.
    franchise::InvalidatePlayerCache();
    ASSERT_TRUE(ui::TradeProposalAddUserPlayer(mine[0]));
    ASSERT_TRUE(ui::TradeProposalAddUserPlayer(mine[1]));
    ASSERT_TRUE(ui::TradeProposalAddOtherPlayer(theirs));
    ASSERT_TRUE(ui::TradeProposalAddOtherPick(4, 5));
    Spawn();
    // A player takes four fields: jersey, id, name and position. A pick or an empty slot takes
    // two, so the fields cannot be split at a fixed width: here slot 2 is an empty text and 0, and
    // slot 4 is D1 and 32005.
    EXPECT_EQ(Call("GetPlayerData"), "07," + std::to_string(mine[0]) + ",D. BANWELL,QB,12," + std::to_string(mine[1]) +
                                         ",E. SURROW,WR,,0,33," + std::to_string(theirs) + ",T. VARGA,DT,D1,32005,,0")
        << "jerseys in two digits with the short name and position; a first-round pick in slot 4";

    // The count beside a team: every player but those whose three-year first contract has run out (a veteran whose
    // contract has run out still counts), and the restricted free agents whom the team holds the best offer for, its
    // own tendered one among them.
    int32_t roster = 0;
    ASSERT_EQ(tdb::DbExec("select count(*) into ? from PLAY where TGID = 5"_q, &roster), tdb::DbResult::Ok);
    const std::vector<int32_t> expired = Players(5, 5);
    for (size_t i = 0; i < 4; ++i)
        ASSERT_EQ(tdb::DbExec("update PLAY set PYRP = 3, PCON = 3, PCYL = 0 where PGID = ?"_q, expired[i]),
                  tdb::DbResult::Ok);
    // The fifth player's contract has run out too, but with PYRP 7 and PCON 4 he is the veteran
    // who still counts.
    ASSERT_EQ(tdb::DbExec("update PLAY set PYRP = 7, PCON = 4, PCYL = 0 where PGID = ?"_q, expired[4]),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from RFPL"_q), tdb::DbResult::Ok);
    // This player was just left out for his contract and comes back in through the offer table,
    // because FABD names team 5 as the best bidder.
    ASSERT_EQ(tdb::DbExec("insert into RFPL set PGID = ?, TGID = 5, FABD = 5"_q, expired[0]), tdb::DbResult::Ok);
    // Two players of the other team whose best offer is held by team 5; they count for team 5
    // although their rows name team 6.
    for (const int32_t player : Players(kOther, 2))
        ASSERT_EQ(tdb::DbExec("insert into RFPL set PGID = ?, TGID = ?, FABD = 5"_q, player, kOther),
                  tdb::DbResult::Ok);
    // Four are left out and three come in through offers, so a roster of 53 would give 53 - 4 + 3
    // = 52.
    EXPECT_EQ(ui::TradeableItems(5), roster - 4 + 3);
    EXPECT_EQ(ui::TradeableItems(franchise::kNoTeam), 0);
}

TEST_F(TradeScreenTest, APicksListLeavesOutWhatTheProposalHoldsAndEndsWithTheChoice)
{
    ASSERT_EQ(tdb::DbExec("delete from DRPK"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("delete from DRIN"_q), tdb::DbResult::Ok);
    // Pick numbers count from 0. Number 5 is the sixth pick of round 1, and 37 is 32 + 5, the
    // sixth of round 2 and the 38th overall. DPID is the club that holds the pick and DPOD the one
    // that had it first.
    ASSERT_EQ(tdb::DbExec("insert into DRPK set DPNM = 5, DPID = ?, DPOD = ?"_q, kOther, kOther), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("insert into DRPK set DPNM = 37, DPID = ?, DPOD = 5"_q, kOther), tdb::DbResult::Ok);
    Spawn();
    // Counting opens the list for the slot given, and GetDraftPickList then reads that open list
    // without naming a slot. The count therefore has to be asked first.
    EXPECT_EQ(Call("GetDraftPickCount", {4}), "2");
    const std::string list = Call("GetDraftPickList");
    EXPECT_NE(list.find(", RND 1"), std::string::npos) << list;
    // Each club by its short name, and each pick by its overall number once the order stands: the second round's
    // sixth pick is the 38th.
    const std::string holder = franchise::CopyTeamAbbrev(kOther);
    const std::string firstHolder = franchise::CopyTeamAbbrev(5);
    EXPECT_NE(list.find(holder + ", RND 1 PICK 6,32005"), std::string::npos) << list;
    // The first holder stands in brackets when he is not the present one; the round 1 pick, which
    // never changed hands, shows a single club.
    EXPECT_NE(list.find(holder + " (" + firstHolder + "), RND 2 PICK 38,32037"), std::string::npos) << list;
    EXPECT_NE(list.find("32005"), std::string::npos);
    EXPECT_NE(list.find("32037"), std::string::npos);
    // The choice was made for slot 4, but with nothing before it on that side the pick moves up to
    // entry 3.
    EXPECT_EQ(Call("SelDraftPick", {4, 32005}), "true");
    EXPECT_EQ(ui::TradeProposalEntry(3), 32005);
    EXPECT_EQ(Call("GetDraftPickList"), "") << "no list is open after the choice";
    EXPECT_EQ(Call("GetDraftPickCount", {5}), "1") << "the pick in the proposal is not offered again";
    ASSERT_EQ(Call("SelDraftPick", {5, 32037}), "true");
    // Slot 3 itself holds pick 32005, and still that pick is not offered for it: whatever the
    // proposal holds is left out, whichever slot asks.
    EXPECT_EQ(Call("GetDraftPickCount", {3}), "0");
    EXPECT_EQ(Call("GetDraftPickList"), "");
    // The 5 is a pick number here, not a slot as in the calls above.
    const std::string info = Call("GetDraftPickInfo", {5});
    EXPECT_NE(info.find(",1,6"), std::string::npos) << "round 1, the sixth: " << info;
    EXPECT_EQ(Call("ClearSlot", {0}), "false") << "an empty slot";
    // "true" means that the question was put, not that the slot is empty yet; the pick goes when
    // the popup is answered with yes.
    EXPECT_EQ(Call("ClearSlot", {3}), "true");
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("PTCS"));
    Answer(1);
    EXPECT_EQ(ui::TradeProposalEntry(3), 32037) << "yes takes the pick off and the next moves up";
    EXPECT_EQ(Call("GetDraftPickInfo"), "undefined") << "a pick is needed";
}

}  // namespace

namespace {

// Runs proposals through to the other team's answer, with the settings arranged so that the value
// offered decides. Lopsided builds a proposal that is refused, and Submit carries a proposal past
// its questions.
class TradeAnswerTest : public TradeFlowTest {
protected:
    void SetUp() override
    {
        TradeFlowTest::SetUp();
        // The league and its positions as a running career has them; outside a season, whole contracts, no cap,
        // nobody hurt, so that only the value of what is offered decides.
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::PosSchemesLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update MOIN set MISB = 0"_q), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update MOPT set OFFT = 0, MOEC = 1"_q), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update GOPT set OFSC = 0"_q), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("delete from INJY"_q), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update PLAY set PCYL = 1, PCON = 2 where TGID = 5 or TGID = ?"_q, kOther),
                  tdb::DbResult::Ok);
    }
    void TearDown() override
    {
        franchise::PosSchemesReset();
        TradeFlowTest::TearDown();
    }
    /// The user's weakest player for the other team's best: a proposal no team takes.
    void Lopsided()
    {
        int32_t weakest = 0;
        int32_t best = 0;
        ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = 5 order by POVR"_q, &weakest),
                  tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ? order by POVR desc"_q, &best, kOther),
                  tdb::DbResult::Ok);
        // Clears the items but not the teams, so this can be called again and again: left in
        // place, the refused players would be listed already and the adds below would fail.
        ui::TradeProposalClearKeepTeams();
        ASSERT_TRUE(ui::TradeProposalAddUserPlayer(weakest));
        ASSERT_TRUE(ui::TradeProposalAddOtherPlayer(best));
    }
    /// Sends the proposal and says yes to each question on the way.
    void Submit()
    {
        ui::TradePropose();
        // The number of questions varies, so the loop ends as soon as no popup is up, and after
        // two at the latest.
        for (int32_t question = 0; question < 2 && ui::GenPopBusy(); ++question)
            Answer(1);
    }
};

TEST_F(TradeAnswerTest, TurnDownsCountDownToTheEndOfTheTalksWhichCostsTrust)
{
    int32_t manager = 0;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &manager, kOther), tdb::DbResult::Ok);
    ui::TradePartnerSet(manager, 50);
    // With the table TRDS emptied, the other team has nothing to put forward, which leads to topic
    // 591. Asking for an offer uses up no attempt.
    ASSERT_EQ(tdb::DbExec("delete from TRDS"_q), tdb::DbResult::Ok);
    ui::TradeOtherTeamOffer();
    ASSERT_EQ(talk.topics, std::vector<int32_t>{591}) << "the other team has no offer of its own";
    EXPECT_EQ(talk.callerKind, ConversationHooks::CallerKind::GeneralManager);
    EXPECT_EQ(talk.caller, manager);
    EXPECT_EQ(ui::TradeFlow().attemptsLeft, 5);
    // Forgets the topic of the offer so that the count below covers the five proposals alone.
    talk.topics.clear();
    for (int32_t attempt = 0; attempt < 5; ++attempt) {
        Lopsided();
        Submit();
    }
    ASSERT_EQ(talk.topics.size(), 5u) << "each turn-down has the manager speak";
    // The first four refusals draw on topics 866 to 868, so the test accepts the range and does
    // not expect a fixed one.
    for (size_t n = 0; n < 4; ++n)
        EXPECT_TRUE(talk.topics[n] >= 866 && talk.topics[n] <= 868) << talk.topics[n];
    EXPECT_EQ(talk.topics[4], 595) << "the last attempt ends the talks";
    // 255 is what the flow holds without a partner. The cost of the ended talks must therefore be
    // read from the manager's row, where 50 has dropped one step to 45.
    EXPECT_EQ(ui::TradeFlow().partnerTrust, 255) << "the flow starts over";
    int32_t trust = 0;
    ASSERT_EQ(tdb::DbExec("select TRUS into ? from SKVR where CCID = ?"_q, &trust, manager), tdb::DbResult::Ok);
    EXPECT_EQ(trust, 45);
}

}  // namespace

namespace {

TEST_F(TradeAnswerTest, AnAcceptedTradeMovesThePlayersAndTidiesTheirOldTeamsCharts)
{
    int32_t manager = 0;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &manager, kOther), tdb::DbResult::Ok);
    ui::TradePartnerSet(manager, 50);
    int32_t best = 0;
    int32_t weakest = 0;
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = 5 order by POVR desc"_q, &best),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ? order by POVR"_q, &weakest, kOther),
              tdb::DbResult::Ok);
    // The user's best player for the other team's weakest, the reverse of Lopsided, so that the
    // manager has a reason to accept.
    ASSERT_TRUE(ui::TradeProposalAddUserPlayer(best));
    ASSERT_TRUE(ui::TradeProposalAddOtherPlayer(weakest));
    // Gives the player a formation spot before the trade; without one, finding none afterwards
    // would prove nothing.
    ASSERT_EQ(ui::FormationSpotPut(best, 1, 5, 40, 0), tdb::DbResult::Ok);
    Submit();
    ASSERT_EQ(talk.topics, std::vector<int32_t>{592}) << "the manager takes it";
    int32_t team = 0;
    ASSERT_EQ(tdb::DbExec("select TGID into ? from PLAY where PGID = ?"_q, &team, best), tdb::DbResult::Ok);
    EXPECT_EQ(team, kOther);
    ASSERT_EQ(tdb::DbExec("select TGID into ? from PLAY where PGID = ?"_q, &team, weakest), tdb::DbResult::Ok);
    EXPECT_EQ(team, 5);
    int32_t left = 0;
    // Counts his rows under team 5 alone, since his new team may list him on its own chart. The
    // formation count below names no team and so covers them all.
    ASSERT_EQ(tdb::DbExec("select count(*) into ? from DCHT where TGID = 5 and PGID = ?"_q, &left, best),
              tdb::DbResult::Ok);
    EXPECT_EQ(left, 0) << "gone from his old team's depth chart";
    ASSERT_EQ(tdb::DbExec("select count(*) into ? from PLSU where PGID = ?"_q, &left, best), tdb::DbResult::Ok);
    EXPECT_EQ(left, 0) << "and from its formations";
    // An accepted trade raises the trust one step, from 50 to 55. The talks go on with the same
    // partner, so it can be read from the flow, unlike after a breakdown.
    EXPECT_EQ(ui::TradeFlow().partnerTrust, 55);
    EXPECT_EQ(ui::TradeProposalEntry(0), kEmpty) << "emptied, the teams kept";
    EXPECT_EQ(ui::TradeProposalOtherTeam(), kOther);
    EXPECT_EQ(ui::TradeFlow().attemptsLeft, 5);
}

}  // namespace

namespace {

TEST_F(TradeFlowTest, TheTradeScreenShowsThePendingMessageAsItRuns)
{
    const int32_t player = Players(5, 1)[0];
    ASSERT_TRUE(ui::TradeProposalAddUserPlayer(player));
    ui::TradeProposalPlace(player);  // already offered: the message waits for the screen
    ASSERT_EQ(ui::TradeFlow().messageCode, ui::kTradeAlreadyListed);
    constexpr int32_t kTradeScreen = 37;
    ASSERT_TRUE(ui::ScreenRequestSubmit(kTradeScreen, 2, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    // Stops at the frame in which the screen has shown the message. The limit of 20 makes a screen
    // that never does so fail below instead of hanging the test.
    for (int32_t frame = 0; frame < 20 && ui::TradeFlow().messageCode != ui::kTradeNoMessage; ++frame)
        ui::GameUiFrame();
    EXPECT_EQ(ui::TradeFlow().messageCode, ui::kTradeNoMessage);
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("TD82"));
    EXPECT_EQ(ui::GenPopCurrent().title, franchise::LookupUiText("TD85"));
}

}  // namespace
