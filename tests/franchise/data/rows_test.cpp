// The row classes over the starter league's real tables: players, teams, people, their generators, the rating view
// cache and the skivors' ranking.
#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/looks.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/rows/team_rows.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/data/text/display_format.h"
#include "franchise/data/text/game_status.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/season/fran_random.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

// The tests change a league table on one path and read it back on another: a row object writes and
// a plain statement checks, or a statement writes and a row object, cache or query must show the
// new value. Ids such as 999, 5000 or 99999 stand for rows that do not exist and pin down what
// each reader gives for them. State shared beyond a single row object needs care with order: the
// rating views are reset before they are counted on, and each ranking build is matched by a
// release. Team 5 is the usual subject, with team 6 as the neighbour where a second team is
// needed.
constexpr TeamId kSomeTeam = 5;

// Gives whichever player of the team the query yields first, since no order is asked for. The
// check is an EXPECT because an ASSERT can only be used in a function that returns nothing; after
// a failed query the test therefore goes on with the id it got.
PlayerId FirstPlayerOf(TeamId team)
{
    PlayerId player = kNoPlayer;
    EXPECT_EQ(DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, team), DbResult::Ok);
    return player;
}

// A step goes on from the row that the cursor stands on, however many rows came or went before it.
TEST_F(FranchiseTest, TableRowStepsFromItsOwnRowWhenRowsBeforeItChange)
{
    // The ascending order makes the neighbours of team 5 predictable. Deleting team 2 moves team 5
    // from index 4 to index 3, so a cursor that only counted indexes would step to index 5 and
    // land on team 7 instead of team 6.
    TableRow teams("TEAM"_cc, {"TGID"_cc}, {{"TGID"_cc, DbDirection::Ascending}});
    ASSERT_TRUE(teams.Find("TGID"_cc, kSomeTeam));
    ASSERT_EQ(DbExec("delete from TEAM where TGID = ?"_q, 2), DbResult::Ok);
    ASSERT_TRUE(teams.Next());
    EXPECT_EQ(teams.GetInt("TGID"_cc), kSomeTeam + 1);
    ASSERT_TRUE(teams.Prev());
    EXPECT_EQ(teams.GetInt("TGID"_cc), kSomeTeam);
}

// Covers the two ways to use a row object: opened over a whole ordered result, where the cursor
// can walk and seek, and bound to a key, where a row is looked up on demand. They differ in how a
// missing row shows itself, which callers have to know.
TEST_F(FranchiseTest, TableRowWalksSeeksAndFindsInBothModes)
{
    TableRow teams("TEAM"_cc, {"TGID"_cc}, {{"TGID"_cc, DbDirection::Ascending}});
    ASSERT_EQ(teams.Result(), DbResult::Ok);
    const int32_t count = teams.RowCount();
    EXPECT_EQ(count, DbCount("select * from TEAM"_q));
    EXPECT_EQ(teams.RowIndex(), 0);
    EXPECT_EQ(teams.GetInt("TGID"_cc), 1);
    // A negative index counts from the end, so -1 is the last row.
    EXPECT_TRUE(teams.Seek(-1));
    EXPECT_EQ(teams.RowIndex(), count - 1);
    // Valid indexes end at count - 1. A seek past them fails and also gives up the row the cursor
    // stood on, so a step or a read afterwards has nothing to start from.
    EXPECT_FALSE(teams.Seek(count));
    EXPECT_EQ(teams.RowIndex(), TableRow::kNoRowIndex);
    EXPECT_FALSE(teams.Next());
    EXPECT_EQ(teams.GetInt("TGID"_cc), 0);  // no current row
    EXPECT_TRUE(teams.Find("TGID"_cc, kSomeTeam));
    // A search from the current position starts behind the current row. Team 5 appears once, so it
    // is not found again, and the failed search leaves no current row, which is why the following
    // step fails too.
    EXPECT_FALSE(teams.Find("TGID"_cc, kSomeTeam, SearchFrom::Current));
    EXPECT_FALSE(teams.Next());

    // The failed search above lost the row, so it has to be found again before a field can be
    // written.
    ASSERT_TRUE(teams.Find("TGID"_cc, kSomeTeam));
    EXPECT_EQ(teams.SetInt("THIG"_cc, 3), DbResult::Ok);
    // Reads the value with a separate statement, which shows that the write reached the table and
    // not just the row object.
    EXPECT_EQ(DbValueOr(-1, "select THIG from TEAM where TGID = ?"_q, kSomeTeam), 3);

    TableRow keyed;
    keyed.Bind("TEAM"_cc, {"TGID"_cc});
    // In the bound mode a search for an absent key still reports true. The absence shows only in
    // the reads, which give a marker for each type, unlike the plain 0 that an opened row without
    // a current row gives.
    EXPECT_TRUE(keyed.Find("TGID"_cc, 999));
    EXPECT_EQ(keyed.GetInt("TGID"_cc), TableRow::kMissing);
    EXPECT_EQ(keyed.GetIntSigned("TGID"_cc), TableRow::kMissingSigned);
    EXPECT_EQ(keyed.GetFloat("TGID"_cc), std::numeric_limits<float>::max());
    EXPECT_TRUE(keyed.Find("TGID"_cc, kSomeTeam));
    EXPECT_EQ(keyed.GetInt("THIG"_cc), 3);
}

// A join is written out to a temporary table that the row object owns. TGID exists in both source
// tables but must appear once in the result, so that reading it by name is unambiguous.
TEST_F(FranchiseTest, JoinedRowsHaveEachFieldOnceAndTheirTableGoesWithTheRow)
{
    TableRow joined;
    joined.OpenJoined({.first = "TEAM"_cc,
                       .second = "STTM"_cc,
                       .field = "TGID"_cc,
                       .on = DbCol("STTM"_cc, "TGID"_cc) == DbCol("TEAM"_cc, "TGID"_cc),
                       .kind = DbJoinKind::Inner},
                      {"TGID"_cc});
    ASSERT_EQ(joined.Result(), DbResult::Ok);
    // The name is taken while the row is open, because it is needed after the close to ask whether
    // the table is gone.
    const FourCc temporary = joined.Table().table;
    EXPECT_TRUE(DbTableExists(temporary));
    // An inner join keeps only teams that have a row in STTM, so the all-star teams in TEAM, among
    // others without a match, would not be counted here.
    EXPECT_EQ(joined.RowCount(), 32);
    EXPECT_TRUE(joined.Find("TGID"_cc, kSomeTeam));
    EXPECT_EQ(joined.GetInt("SLNU"_cc), kSomeTeam - 1);
    joined.Close();
    EXPECT_FALSE(DbTableExists(temporary));
}

// Ownership of the temporary table must end when the row object is pointed at something else. If
// it were kept, the old table would leak, or the later close would drop TEAM, a real table of the
// league.
TEST_F(FranchiseTest, ARowMovedFromItsTemporaryTableToAnotherTableDropsOnlyTheTemporaryOne)
{
    const RowJoin join{.first = "TEAM"_cc,
                       .second = "STTM"_cc,
                       .field = "TGID"_cc,
                       .on = DbCol("STTM"_cc, "TGID"_cc) == DbCol("TEAM"_cc, "TGID"_cc),
                       .kind = DbJoinKind::Inner};
    // Both ways of pointing the row elsewhere are tried, each with a fresh row object, so that the
    // second pass inherits nothing from the first.
    for (const bool keyed : {false, true}) {
        TableRow row;
        row.OpenJoined(join, {"TGID"_cc});
        ASSERT_EQ(row.Result(), DbResult::Ok);
        const FourCc temporary = row.Table().table;
        if (keyed)
            row.Bind("TEAM"_cc, {"TGID"_cc});
        else
            row.Open("TEAM"_cc, {"TGID"_cc});
        EXPECT_FALSE(DbTableExists(temporary)) << keyed;
        // This close comes when the row is on TEAM, which it does not own, so the table must
        // survive it.
        row.Close();
        EXPECT_TRUE(DbTableExists("TEAM"_cc)) << keyed;
    }
}

// Names, ratings and salaries are read through one row object by player id. An unknown id or the
// attribute None gives a marker value and no failure, so callers can ask without checking first.
TEST_F(FranchiseTest, PlayRowReadsAndWritesPlayers)
{
    PlayRow players;
    const PlayerId player = FirstPlayerOf(kSomeTeam);
    ASSERT_TRUE(players.Select(player));
    EXPECT_EQ(players.CurrentId(), player);
    EXPECT_EQ(players.Team(player), kSomeTeam);
    const std::string first = players.FirstName(player);
    const std::string last = players.LastName(player);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(players.FullName(player), first + " " + last);
    // The short name is the first letter, a dot and the last name, with no space between them,
    // while the full name has a space.
    EXPECT_EQ(players.ShortName(player), first.substr(0, 1) + "." + last);
    EXPECT_EQ(CopyPlayerLastName(player), last);
    EXPECT_EQ(players.Position(99999), Position::None);
    EXPECT_EQ(players.Attribute(99999, Attribute::Speed), kUnknownRating);
    EXPECT_EQ(players.Attribute(player, Attribute::None), kUnknownRating);

    ASSERT_EQ(players.SetField(player, "PSPD"_cc, 120), DbResult::Ok);
    EXPECT_EQ(players.Attribute(player, Attribute::Speed), 99);  // a stored 120 reads as 99
    // With PCON and PCYL both at 4, year 0 gives the 123 written to PSA0, and year 7 gives 0.
    ASSERT_EQ(players.SetField(player, "PCON"_cc, 4), DbResult::Ok);
    ASSERT_EQ(players.SetField(player, "PCYL"_cc, 4), DbResult::Ok);
    ASSERT_EQ(players.SetField(player, "PSA0"_cc, 123), DbResult::Ok);
    EXPECT_EQ(players.SalaryForYear(player, 0), 123);
    EXPECT_EQ(players.SalaryForYear(player, 7), 0);
}

TEST_F(FranchiseTest, AttributeMovesStayWithinTheirRange)
{
    // A true value of 10 with the range 5..18, and a player whom poise never halves.
    PlayRow players;
    // POLS and POLX hold distances from the value, not the ends of the range themselves: a value
    // of 10 with 5 below and 8 above means 5..18.
    const PlayerId player = FirstPlayerOf(kSomeTeam);
    const auto set = [&](int32_t value, int32_t below, int32_t above) {
        ASSERT_EQ(players.SetField(player, "PSTR"_cc, value), DbResult::Ok);
        ASSERT_EQ(players.SetField(player, "POLS"_cc, below), DbResult::Ok);
        ASSERT_EQ(players.SetField(player, "POLX"_cc, above), DbResult::Ok);
        ASSERT_EQ(players.SetField(player, "IQZF"_cc, 0), DbResult::Ok);
    };
    struct Case {
        int32_t change;
        int32_t value;
        int32_t below;
        int32_t above;
    };
    // The ends of the range stay put while the value moves, so both distances must be rewritten
    // with it. A change of 20 stops at 18, with 13 below and 0 above; a change of -20 stops at 5,
    // with 0 below and 13 above; a change of 3 gives 13, with 8 below and 5 above.
    for (const Case c : {Case{20, 18, 13, 0}, Case{-20, 5, 0, 13}, Case{3, 13, 8, 5}}) {
        set(10, 5, 8);
        // The count is taken after the setup and just before the change, so that the difference
        // covers the one call alone. An extra or missing draw would shift every later result taken
        // from the same stream.
        const uint32_t draws = core::RandomDrawCountAndSeed();
        ASSERT_EQ(players.SetAttributeInRange(player, Attribute::Strength, c.change), DbResult::Ok);
        EXPECT_EQ(core::RandomDrawCountAndSeed(), draws + 1) << "poise is tested with one draw of the game's stream";
        EXPECT_EQ(players.Field(player, "PSTR"_cc), c.value) << c.change;
        EXPECT_EQ(players.Field(player, "POLS"_cc), c.below) << c.change;
        EXPECT_EQ(players.Field(player, "POLX"_cc), c.above) << c.change;
    }
    set(10, 12, 5);
    // The ends are held within 0..99 as they are read: 10 - 12 would be -2 and gives 0, and in the
    // next case 97 + 5 would be 102 and gives 99.
    EXPECT_EQ(players.AttributeLow(player, Attribute::Strength), 0);
    set(97, 0, 5);
    EXPECT_EQ(players.AttributeHigh(player, Attribute::Strength), 99);
}

// Plain arithmetic on a range, which needs no league and so no fixture. The grade is the total
// widening: the upward part is added to the high end and the rest is taken from the low end.
TEST(RatingRange, GradesWidenTheScoutedRange)
{
    struct Case {
        RatingRange range;
        int32_t grade;
        int32_t upward;
        int32_t low;
        int32_t high;
    };
    // In the second case a grade of 10 with 4 upward takes 6 from 40 and adds 4 to 60, giving
    // 34..64. In the third, 90 - 6 is 84 and 99 + 4 is 103, so the excess of 4 moves the low end
    // to 80. In the fourth, 3 - 8 is -5 and 10 + 2 is 12, so the shortfall of 5 moves the high end
    // to 17.
    const Case cases[] = {
        {{50, 10, 10}, 0, 0, 40, 60},
        {{50, 10, 10}, 10, 4, 34, 64},
        {{93, 3, 6}, 10, 4, 80, 99},  // a high end of 103 pushes the low end down by 4 more
        {{5, 2, 5}, 10, 2, 0, 17},    // a low end below 0 adds its shortfall to the high end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.range.ScoutedLow(c.grade, c.upward), c.low) << c.range.value << " " << c.grade;
        EXPECT_EQ(c.range.ScoutedHigh(c.grade, c.upward), c.high) << c.range.value << " " << c.grade;
    }
}

// A cached view must never be told apart from a freshly computed one. RatingView may answer from
// the cache, ComputeRatingView works the view out anew, and the two are compared after each kind
// of change.
TEST_F(FranchiseTest, RatingViewsFollowEveryChangeOfWhatTheyWereComputedFrom)
{
    PlayRow players;
    std::vector<PlayerId> seven;
    PlayerId player = kNoPlayer;
    DbScan rows("select PGID into ? from PLAY where TGID = ?"_q, &player, kSomeTeam);
    while (seven.size() < 7 && rows.Next())
        seven.push_back(player);
    ASSERT_EQ(seven.size(), 7u);
    // The views are shared by all row objects, so they are emptied first; otherwise the test could
    // start on views that something else had left there.
    PlayRow::RatingViewReset();

    const auto exact = [&](PlayerId id) { return players.RatingView({.player = id}); };
    // Asks for every view once, so that the later changes meet views that have already been
    // computed.
    for (const PlayerId id : seven)
        ASSERT_TRUE(exact(id).has_value());
    // A change of his strength by a statement shows in the next view, though nothing invalidated him.
    const int32_t strength = exact(seven[1])->attributes[0];
    // Picks a strength that surely differs from the present one, as 40 turns into 41 and anything
    // else into 40. Writing the same value again would prove nothing.
    const int32_t changed = strength == 40 ? 41 : 40;
    ASSERT_EQ(DbExec("update PLAY set PSTR = ? where PGID = ?"_q, changed, seven[1]), DbResult::Ok);
    EXPECT_EQ(exact(seven[1])->attributes[0], changed);
    EXPECT_EQ(exact(seven[1])->overall, players.ComputeRatingView({.player = seven[1]})->overall);
    // The change to one player must leave the view of another correct as well.
    EXPECT_EQ(exact(seven[0])->attributes, players.ComputeRatingView({.player = seven[0]})->attributes);

    // Modes are kept apart, and an unknown player has no view.
    const std::optional<PlayerRatingView> high = players.RatingView({.player = seven[2], .mode = RatingMode::High});
    const std::optional<PlayerRatingView> low = players.RatingView({.player = seven[2], .mode = RatingMode::Low});
    ASSERT_TRUE(high && low);
    for (size_t i = 0; i < kAttributeCount; ++i)
        EXPECT_LE(low->attributes[i], high->attributes[i]) << i;
    EXPECT_FALSE(players.RatingView({.player = 32000}).has_value());
    EXPECT_EQ(players.ExactOverall(32000, kSomeTeam), kUnknownRating);

    // An injury that a statement records lowers the injured view at once; attributes 29..32 never feel it.
    const RatingViewKey injured{.player = seven[3], .injury = InjuryEffect::Applied};
    // Clears injuries the league may already hold for him, so that the first view is truly one of
    // a healthy player.
    ASSERT_EQ(DbExec("delete from INJY where PGID = ?"_q, seven[3]), DbResult::Ok);
    const std::optional<PlayerRatingView> healthy = players.RatingView(injured);
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = ?, INJT = 4, INJL = 15"_q, seven[3], kSomeTeam),
              DbResult::Ok);
    const std::optional<PlayerRatingView> hurt = players.RatingView(injured);
    ASSERT_TRUE(healthy && hurt);
    // Makes sure that this injury changes at least one attribute. Without that, a stale healthy
    // view would pass the comparison that follows.
    ASSERT_NE(players.ComputeRatingView(injured)->attributes, healthy->attributes);
    EXPECT_EQ(hurt->attributes, players.ComputeRatingView(injured)->attributes);
    for (size_t i = kRatingAttributeCount; i < kAttributeCount; ++i)
        EXPECT_EQ(hurt->attributes[i], healthy->attributes[i]) << i;

    // A row object of one team sees none of another team's players, though another row object keeps a view of one.
    const PlayRow team(kSomeTeam);
    const PlayerId outsider = FirstPlayerOf(kSomeTeam + 1);
    // The outsider's view is put in the shared cache first. The one-team row object must still
    // refuse him, so a cached view may not be handed out before checking that the player belongs
    // to the row object's own set.
    ASSERT_TRUE(players.RatingView({.player = outsider}).has_value());
    EXPECT_FALSE(team.RatingView({.player = outsider}).has_value());
    EXPECT_EQ(team.RatingView({.player = seven[0]})->attributes, exact(seven[0])->attributes);
}

// Compares the names read through the row object with those from the free functions, and then
// reuses the same object for an ordered query of one conference.
TEST_F(FranchiseTest, TeamRowsAndTheirStandings)
{
    TeamRow teams;
    EXPECT_FALSE(teams.LongName(kSomeTeam).empty());
    EXPECT_EQ(teams.LongName(kSomeTeam), CopyTeamLongName(kSomeTeam));
    EXPECT_EQ(teams.ShortName(kSomeTeam), CopyTeamAbbrev(kSomeTeam));
    EXPECT_TRUE(teams.DisplayName(999).empty());
    EXPECT_EQ(teams.SetField(kSomeTeam, "TUAW"_cc, 2), DbResult::Ok);
    EXPECT_EQ(teams.Field(kSomeTeam, "TUAW"_cc), 2);
    const int32_t conference = teams.Conference(kSomeTeam);
    teams.OpenWhereOrdered("CGID"_cc, conference, "TSWI"_cc, DbDirection::Descending);
    EXPECT_EQ(teams.RowCount(), 17);  // the conference's sixteen and its all-star team
    // Starting from the largest integer lets the first row pass. Equal values are allowed, as
    // teams can be level.
    int32_t previous = INT32_MAX;
    for (bool more = teams.First(); more; more = teams.Next()) {
        EXPECT_LE(teams.GetInt("TSWI"_cc), previous);
        previous = teams.GetInt("TSWI"_cc);
    }
    EXPECT_EQ(GetTeamLogo(kFreeAgentTeam), kNoLogo);
    EXPECT_FALSE(CopyTeamCity(kSomeTeam).empty());
}

// Staff and owners are checked together since both keep trust within bounds and give defined
// answers for people who do not exist: an unknown skivor has no team and neutral trust, which
// falls in the middling band.
TEST_F(FranchiseTest, PeopleRowsAndTheirQueries)
{
    SkvrRow skivors;
    const SkivorId head = skivors.SelectByTeamRole(kSomeTeam, StaffPost::Head);
    ASSERT_NE(head, SkvrRow::kNobody);
    EXPECT_EQ(skivors.Role(head), StaffPost::Head);
    EXPECT_EQ(skivors.TeamOf(head), kSomeTeam);
    EXPECT_EQ(skivors.TeamOf(5000), kNoTeam);
    // kNobody is an id like any other to the caller, but it can never be selected.
    EXPECT_FALSE(skivors.Select(SkvrRow::kNobody));
    EXPECT_EQ(FranSkivorTrust(5000), kNeutralTrust);
    EXPECT_EQ(FranSkivorTeam(5000), kNoTeam);
    EXPECT_EQ(SkvrRow::FilledRoles(kSomeTeam).size(), kStaffPostCount);
    EXPECT_TRUE(SkvrRow::VacantRoles(kSomeTeam).empty());

    // Trust stays within 0..99.
    ASSERT_EQ(FranSetSkivorTrust(head, 95), DbResult::Ok);
    ASSERT_EQ(FranSkivorAddTrust(head, 10), DbResult::Ok);
    EXPECT_EQ(FranSkivorTrust(head), kFullTrust);
    ASSERT_EQ(FranSetSkivorTrust(head, 3), DbResult::Ok);
    ASSERT_EQ(FranSkivorSubTrust(head, 10), DbResult::Ok);
    EXPECT_EQ(FranSkivorTrust(head), 0);
    EXPECT_EQ(FranSkivorTrustClass(5000), TrustBand::Middling);

    // Exactly one user skivor, and the cache follows him.
    ASSERT_EQ(SkvrRow::SetUserSkivor(head), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from SKVR where CFUC = 1"_q), 1);
    EXPECT_EQ(FranUserSkivorId(), head);
    EXPECT_EQ(FranUserTeamId(), kSomeTeam);
    EXPECT_TRUE(FranUserHasLeagueTeam());
    // Comes after the checks above because it takes the user away from team 5. The free-agent team
    // is not a league team, so the user then has none.
    ASSERT_EQ(SkvrRow::MoveUserSkivorToTeam(kFreeAgentTeam), DbResult::Ok);
    EXPECT_FALSE(FranUserHasLeagueTeam());

    // Abbreviations are matched with their case, so small letters find no post.
    EXPECT_EQ(SkvrRoleFromAbbrev("GM"), StaffPost::GeneralManager);
    EXPECT_EQ(SkvrRoleFromAbbrev("gm"), StaffPost::None);
    const OwnerId owner = FranOwnerOfTeam(kSomeTeam);
    EXPECT_NE(owner, kNoOwner);
    EXPECT_EQ(FranOwnerOfTeam(kFreeAgentTeam), kNoOwner);  // looks for team 241
    OwnrRow owners;
    // The trust is set by a statement and raised through the row object, which must start from the
    // stored 95 and stop at 99 instead of reaching 105.
    ASSERT_EQ(DbExec("update OWNR set TRUS = 95 where OWID = ?"_q, owner), DbResult::Ok);
    ASSERT_EQ(owners.AddTrust(owner, 10), DbResult::Ok);
    EXPECT_EQ(FranOwnerTrust(owner), 99);
    EXPECT_EQ(owners.TeamOf(owner), kSomeTeam);
    EXPECT_EQ(owners.Kind(owner), PersonKind::Generated);
    EXPECT_EQ(FranStaffBudgetLeft(kSomeTeam).plain >= 0, true);
}

// Generated people are random, so the test checks the bounds of each field and the links between
// fields, over twelve rounds, not exact values.
TEST_F(FranchiseTest, GeneratedOwnersAndAgentsFollowTheirRules)
{
    // A style is written as the key of its row in the hair table, drawn by its id within its type.
    constexpr int32_t kHairType = 0;
    constexpr int32_t kEyebrowType = 2;
    // Styles are drawn up to the count less 2, so a count above 2 is needed to leave at least one
    // eyebrow: with 3 the sole choice is id 1.
    const int32_t eyebrowCount = FranHistoryCount(kEyebrowType);
    ASSERT_GT(eyebrowCount, 2);
    // The stored field is a key into the whole hair table, while the bounds apply to the id within
    // one type. The key has to be resolved to its entry before either can be compared.
    const auto expectStyle = [](int32_t key, int32_t type, int32_t lowest, int32_t highest) {
        const std::optional<HistoryEntry> style = FranHistoryEntry(key);
        ASSERT_TRUE(style.has_value()) << "key " << key;
        EXPECT_EQ(style->type, type) << "key " << key;
        EXPECT_GE(style->id, lowest) << "key " << key;
        EXPECT_LE(style->id, highest) << "key " << key;
    };
    // A fixed seed makes the same people come out on each run, so a failure can be repeated.
    FranRandomReseed(1234);
    OwnrRow owners;
    AgntRow agents;
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(OwnerGenerate(owners, kSomeTeam), DbResult::Ok);
        // Generating leaves the row object on the new owner, which is how the test learns his id.
        // It must be read before the row object is moved elsewhere.
        const OwnerId owner = owners.CurrentId();
        EXPECT_EQ(owners.TeamOf(owner), kSomeTeam);
        EXPECT_GE(owners.Field(owner, "TRUS"_cc), 45);
        EXPECT_LE(owners.Field(owner, "TRUS"_cc), 54);
        EXPECT_LE(owners.Field(owner, "OWNF"_cc), 3);
        EXPECT_GE(owners.Field(owner, "CHHT"_cc), 5);
        EXPECT_LE(owners.Field(owner, "CHHT"_cc), 23);
        EXPECT_EQ(owners.Field(owner, "CHTY"_cc), 0);
        EXPECT_LE(owners.Field(owner, "CBML"_cc), 50);
        const int32_t face = owners.Field(owner, "CHFC"_cc);
        EXPECT_GE(face, 41);
        EXPECT_LE(face, 45);
        const int32_t skin = owners.Field(owner, "CSKI"_cc);
        // Hair colour is tied to skin: skins 3 and 4 take 2 and the others take 5. The condition
        // covers both comparisons before the choice is made.
        EXPECT_EQ(owners.Field(owner, "CHHR"_cc), skin == 3 || skin == 4 ? 2 : 5);
        expectStyle(owners.Field(owner, "CHEB"_cc), kEyebrowType, 1, eyebrowCount - 2);
        const std::string name = owners.FirstName(owner);
        ASSERT_FALSE(name.empty());
        // The short name is cut to 16 characters, so after the initial and the dot at most 14
        // characters of the last name remain.
        EXPECT_EQ(owners.ShortName(owner), (name.substr(0, 1) + "." + owners.LastName(owner)).substr(0, 16));

        ASSERT_EQ(AgentGenerate(agents), DbResult::Ok);
        const AgentId agent = agents.CurrentId();
        EXPECT_GE(agents.Field(agent, "CAGE"_cc), 40);
        EXPECT_LE(agents.Field(agent, "CAGE"_cc), 44);
        EXPECT_GE(agents.Field(agent, "SGEN"_cc), 60);
        EXPECT_LE(agents.Field(agent, "SGEN"_cc), 98);
        EXPECT_FALSE(agents.TextField(agent, "AGNM"_cc).empty());
        expectStyle(agents.Field(agent, "CHEB"_cc), kEyebrowType, 1, eyebrowCount - 2);
        expectStyle(agents.Field(agent, "CHHR"_cc), kHairType, 0, FranHistoryCount(kHairType) - 2);
    }
}

// Starts with points worked out from a record held in memory, and then goes on to the ranking kept
// in CHCT, which is shared and counted by holds.
TEST_F(FranchiseTest, RankingPointsFollowTheWorkedExamples)
{
    SkivorCareerRecord record;
    record[CareerCount::RegularWins] = 10;
    record[CareerCount::RegularLosses] = 4;
    record[CareerCount::RegularTies] = 1;
    record[CareerCount::PlayoffWins] = 3;
    // These columns are checked while the title counts are still unset. Total gives 0 even though
    // the record has wins, as it is no group of counts with points of its own here.
    EXPECT_EQ(FranSkivorGroupPoints(RankColumn::RegularSeason, record), 80);
    EXPECT_EQ(FranSkivorGroupPoints(RankColumn::Playoffs, record), 300);
    EXPECT_EQ(FranSkivorGroupPoints(RankColumn::Total, record), 0);
    record[CareerCount::ChampionshipWins] = 1;
    record[CareerCount::RivalTitleLosses] = 2;
    EXPECT_EQ(FranSkivorGroupPoints(RankColumn::Titles, record), 500 + 300);

    // Two holds and one release keep the ranking; the second release empties it.
    const SkivorId head = FranSkivorByTeamRole(kSomeTeam, StaffPost::Head).value_or(SkvrRow::kNobody);
    ASSERT_NE(head, SkvrRow::kNobody);
    // Each build takes one hold, so two releases are needed before the rows go away.
    ASSERT_EQ(FranSkivorRankingBuild(head), DbResult::Ok);
    ASSERT_EQ(FranSkivorRankingBuild(head), DbResult::Ok);
    const int32_t ranked = DbCount("select * from CHCT"_q);
    EXPECT_GE(ranked, 32);  // every employed head skivor, with a past or without
    EXPECT_EQ(static_cast<int32_t>(FranSkivorRankedIds().size()), ranked);
    EXPECT_GE(FranSkivorRankPosition(head), 1);
    EXPECT_EQ(FranSkivorRankPosition(5000), 0);
    ASSERT_EQ(FranSkivorRankingSort(RankColumn::Titles, head), DbResult::Ok);
    // The span does not own the ids, so it is taken after the sort and used up before the ranking
    // is released.
    const std::span<const SkivorId> order = FranSkivorRankedIds();
    for (size_t i = 1; i < order.size(); ++i) {
        const int32_t before = FranSkivorRankColumn(order[i - 1], RankColumn::Titles);
        const int32_t after = FranSkivorRankColumn(order[i], RankColumn::Titles);
        // Points fall from one place to the next, and equal points are ordered by the smaller id
        // first. That makes the order complete, so two sorts of the same data cannot differ.
        EXPECT_TRUE(before > after || (before == after && order[i - 1] < order[i])) << i;
    }
    EXPECT_EQ(FranSkivorRankingRelease(), DbResult::Ok);
    EXPECT_TRUE(FranSkivorRankingHeld());
    // The row count is compared with the one taken before, as a release that leaves a hold must
    // not remove part of the ranking either.
    EXPECT_EQ(DbCount("select * from CHCT"_q), ranked);
    EXPECT_EQ(FranSkivorRankingRelease(), DbResult::Ok);
    EXPECT_FALSE(FranSkivorRankingHeld());
    EXPECT_EQ(DbCount("select * from CHCT"_q), 0);
}

// A held ranking is read as the league stands now, whatever changed it since it was built: a head skivor let go
// leaves it, and a coordinator listed in a head skivor's lineage adds to his lineage points, with nobody marking the
// ranking as changed.
TEST_F(FranchiseTest, AHeldRankingFollowsTheStaffsAndTheLineageAsTheyChange)
{
    const SkivorId head = FranSkivorByTeamRole(kSomeTeam, StaffPost::Head).value_or(SkvrRow::kNobody);
    const SkivorId other = FranSkivorByTeamRole(kSomeTeam + 1, StaffPost::Head).value_or(SkvrRow::kNobody);
    ASSERT_NE(head, SkvrRow::kNobody);
    ASSERT_NE(other, SkvrRow::kNobody);
    // The other head skivor has a winning season behind him, which his head skivor's lineage would share.
    constexpr int32_t kYear = 2004;
    // The season is started for this skivor, team and year before its record is written, and the
    // record below carries the same three values.
    ASSERT_EQ(FranCareerNewSeason(other, kSomeTeam + 1, kYear), DbResult::Ok);
    SkivorCareerRecord season;
    season.skivor = other;
    season.team = kSomeTeam + 1;
    season.year = kYear;
    season[CareerCount::RegularWins] = 12;
    ASSERT_EQ(FranCareerWriteSeason(season), DbResult::Ok);

    ASSERT_EQ(FranSkivorRankingBuild(head), DbResult::Ok);
    // Taken before the lineage row is added, as the base that the new points are measured against.
    const int32_t lineage = FranSkivorRankPoints(head, RankColumn::Lineage);
    ASSERT_EQ(DbExec("insert into CHLI set CLIO = 1, LHID = ?, LAID = ?"_q, head, other), DbResult::Ok);
    EXPECT_GT(FranSkivorRankPoints(head, RankColumn::Lineage), lineage) << "the new lineage counts";

    // A head skivor without a past (one new to the league, whose seasons elsewhere are not kept) is ranked while he
    // leads a team, and no longer once he is let go.
    SkivorId newcomer = SkvrRow::kNobody;
    // Looks for a head skivor who is neither of the two already used, since their seasons and
    // lineage have been changed above. Teams without one are passed over through kNobody, and the
    // loop ends at the first match.
    for (TeamId team = 0; team <= kLastLeagueTeam && newcomer == SkvrRow::kNobody; ++team) {
        const SkivorId candidate = FranSkivorByTeamRole(team, StaffPost::Head).value_or(SkvrRow::kNobody);
        if (candidate != SkvrRow::kNobody && candidate != head && candidate != other)
            newcomer = candidate;
    }
    ASSERT_NE(newcomer, SkvrRow::kNobody) << "a third head skivor";
    ASSERT_EQ(DbExec("delete from CHCA where CCID = ?"_q, newcomer), DbResult::Ok);
    // His past is removed by a plain statement, so the ranking is marked as changed before he is
    // looked up. The move to the free-agent team below is made without such a mark and must be
    // noticed all the same.
    FranSkivorRankingStale();
    EXPECT_GE(FranSkivorRankPosition(newcomer), 1);
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kFreeAgentTeam, newcomer), DbResult::Ok);
    EXPECT_EQ(FranSkivorRankPosition(newcomer), 0) << "let go, he is ranked no more";
    // A skivor who is not ranked gets the index one past the last, so the result must be compared
    // with the size before it is used as an index. The position, by contrast, counts from 1 and
    // gives 0 for him.
    EXPECT_EQ(FranSkivorRankIndexOf(newcomer), FranSkivorRankedIds().size());
    EXPECT_EQ(FranSkivorRankingRelease(), DbResult::Ok);
}

TEST_F(FranchiseTest, MoneyIsShownInTheLeaguesUnits)
{
    // Ten thousand dollars a unit.
    struct Case {
        int32_t units;
        std::string_view shown;
    };
    // The number of decimals shrinks as the amount grows: 999 units are $9.99M, but 1005 units, or
    // 10.05 million, show as $10.0M. Digits are cut off, not rounded. A negative amount keeps two
    // decimals, and below a million the amount is shown in thousands, so 99 units are $990K.
    const Case cases[] = {{100, "$1.00M"},      {999, "$9.99M"}, {1005, "$10.0M"}, {1234, "$12.3M"},
                          {-1234, "$- 12.34M"}, {99, "$990K"},   {0, "$0K"}};
    ASSERT_EQ(DbExec("update SLRI set SAMU = 10000"_q), DbResult::Ok);
    for (const Case& c : cases)
        EXPECT_EQ(FormatMoney(c.units), c.shown) << c.units;
    EXPECT_EQ(FormatMoneyFine(1234), "$12.34M");
    // With one dollar a unit the cut is plain to see: 500 dollars are less than one thousand and
    // show as $0K, and 999999 stays at $999K and does not become a million.
    ASSERT_EQ(DbExec("update SLRI set SAMU = 1"_q), DbResult::Ok);
    EXPECT_EQ(FormatMoney(500), "$0K");
    EXPECT_EQ(FormatMoney(999999), "$999K");
}

// The period names of the season, and the one before each, from the week counts of the league.
TEST_F(FranchiseTest, SeasonPeriodsAreNamedAndSoIsTheOneBefore)
{
    ASSERT_EQ(DbExec("update SEAI set SBRW = 4, SERW = 17"_q), DbResult::Ok);
    struct Case {
        Phase phase;
        WeekType type;
        int32_t week;
        std::string_view shown;
    };
    // Weeks are stored from 0 and shown from 1, so a stored 6 is Week 7. The week counts only
    // where the period has numbered weeks; the phases outside the season ignore both type and
    // week. Values with no name give a placeholder text, which is compared letter for letter.
    const Case cases[] = {
        {Phase::Preseason, WeekType::Preseason, 1, "Preseason, Week 2"},
        {Phase::Season, WeekType::Regular, 6, "Week 7"},
        {Phase::Season, WeekType::WildCard, 0, "Wild Card"},
        {Phase::Season, WeekType::SeasonOver, 0, "All-Star Game"},
        {Phase::Season, static_cast<WeekType>(30), 0, "!!!Unkown Week Type!!!"},
        {Phase::OwnerMode, WeekType::Unknown, 0, "Owner Mode"},
        {Phase::Resign, WeekType::Unknown, 0, "Re-sign Players"},
        {Phase::Draft, WeekType::Unknown, 0, "KGL Draft"},
        {Phase::Match, WeekType::Unknown, 0, "!!!Unkown Franchise Stage!!!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSeasonWeek(c.phase, c.type, c.week), c.shown) << c.shown;
    // With no preseason weeks configured the name stands alone, without a number, whatever week is
    // passed.
    ASSERT_EQ(DbExec("update SEAI set SBRW = 0"_q), DbResult::Ok);
    EXPECT_EQ(FormatSeasonWeek(Phase::Preseason, WeekType::Preseason, 2), "Preseason");

    struct Before {
        Phase phase;
        WeekType type;
        int32_t week;
        std::string_view shown;
    };
    // Puts the four preseason weeks back, because the step back from the first regular week is
    // named after the last of them.
    ASSERT_EQ(DbExec("update SEAI set SBRW = 4"_q), DbResult::Ok);
    // The previous period of stored week 5, shown as Week 6, is Week 5. At a boundary the name
    // comes from the league's counts: before the first regular week stands preseason week 4, from
    // SBRW, and before the wild card stands week 17, from SERW.
    const Before befores[] = {
        {Phase::Season, WeekType::Regular, 5, "Week 5"},
        {Phase::Season, WeekType::Regular, 0, "Preseason, Week 4"},
        {Phase::Season, WeekType::WildCard, 0, "Week 17"},
        {Phase::Season, WeekType::Championship, 0, "Conference"},
        {Phase::OwnerMode, WeekType::Unknown, 0, "All-Star Game"},
        {Phase::FreeAgency, WeekType::Unknown, 0, "Re-sign Players"},
    };
    for (const Before& b : befores) {
        // FormatPreviousSeasonWeek takes no arguments and reads the present period from the
        // league, so each case is written to MOIN and SEAI first.
        ASSERT_EQ(DbExec("update MOIN set MCSA = ?"_q, static_cast<int32_t>(b.phase)), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEWT = ?, SEWN = ?"_q, static_cast<int32_t>(b.type), b.week), DbResult::Ok);
        EXPECT_EQ(FormatPreviousSeasonWeek(), b.shown) << b.shown;
    }
}

// The game mode is read from MOIN each time it is asked, or kept while the table stands as it was read: a change of
// the mode, and a table that is emptied, are seen at the very next question.
TEST_F(FranchiseTest, TheGameModeFollowsItsTable)
{
    ASSERT_EQ(GetGameModeType(), GameModeType::Franchise);
    EXPECT_FALSE(IsOnlineMatchMode());
    // The mode is changed by a plain statement, with no call that could tell a kept value to
    // refresh itself.
    ASSERT_EQ(DbExec("update MOIN set MTYP = ?"_q, static_cast<int32_t>(GameModeType::Online)), DbResult::Ok);
    EXPECT_TRUE(IsOnlineMatchMode());
    ASSERT_EQ(DbExec("update MOIN set MTYP = ?"_q, static_cast<int32_t>(GameModeType::Franchise)), DbResult::Ok);
    EXPECT_EQ(GetGameModeType(), GameModeType::Franchise);
    // An emptied table must give None and not the mode that was read last.
    ASSERT_EQ(DbExec("delete from MOIN"_q), DbResult::Ok);
    EXPECT_EQ(GetGameModeType(), GameModeType::None);
}

// In a franchise a team's record is counted from the finished games of the schedule, home and away alike; games of
// other teams and games still to be played do not count.
TEST_F(FranchiseTest, ATeamsRecordCountsItsFinishedGames)
{
    // The count from the schedule applies to a franchise, so the test first makes sure that it
    // runs in one.
    ASSERT_EQ(GetGameModeType(), GameModeType::Franchise);
    constexpr TeamId team = 5;
    constexpr TeamId other = 6;
    constexpr TeamId third = 7;
    struct Game {
        int32_t state;
        TeamId home;
        TeamId away;
    };
    // State 3 is a win for the home side, 2 a win for the away side, 4 a tie and 1 a game not
    // finished. Team 5 wins the first and sixth at home and the second away, loses the third at
    // home and the fifth away, and ties the fourth, which makes 3, 2 and 1.
    const Game games[] = {
        {3, team, other}, {2, other, team}, {2, team, other}, {4, other, team},
        {3, other, team}, {3, team, other}, {1, team, other}, {3, other, third},
    };
    // The starter league's own games would be counted too, so the schedule is emptied first.
    ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
    int32_t number = 0;
    for (const Game& game : games) {
        // Every game gets its own number within week 0, which keeps the rows distinct although
        // several have the same teams and state.
        ASSERT_EQ(DbExec("insert into SCHD set SEWN = 0, SGNM = ?, GSTA = ?, GHTG = ?, GATG = ?"_q, number++,
                         game.state, game.home, game.away),
                  DbResult::Ok);
    }
    TeamRecord record;
    ASSERT_EQ(GetTeamRecord(team, record), DbResult::Ok);
    EXPECT_EQ(record.wins, 3);
    EXPECT_EQ(record.losses, 2);
    EXPECT_EQ(record.ties, 1);
}

TEST_F(FranchiseTest, HistoryEntriesGoRoundTheirType)
{
    const int32_t eyebrows = FranHistoryCount(2);
    ASSERT_GT(eyebrows, 1);
    // Eyebrow ids count from 1, as 0 stands for none.
    const std::optional<int32_t> first = FranHistoryKeyOf(2, 1);
    const std::optional<int32_t> last = FranHistoryKeyOf(2, eyebrows);
    ASSERT_TRUE(first && last);
    // The argument is a key into the whole table, but the answer is an id within the type. It has
    // to go through FranHistoryKeyOf before it can be used as a key again.
    EXPECT_EQ(FranHistoryNextOfType(*last), std::optional<int32_t>(1));  // round to the type's first
    EXPECT_EQ(FranHistoryPrevOfType(*first), std::optional<int32_t>(eyebrows));
    EXPECT_EQ(FranHistoryEntry(*first)->type, 2);
    EXPECT_FALSE(FranHistoryEntry(9999).has_value());
    EXPECT_FALSE(FranHistoryNextOfType(9999).has_value());
}

}  // namespace

// The high end of a scouted rating is widened by an amount looked up in SCAP by the player's
// grade. The test changes one column of that row and watches whether the view moves with it.
TEST_F(FranchiseTest, AnUnknownScoutingPackWidensByTheOtherClassColumn)
{
    constexpr int32_t kUnknownPack = 63;  // the field's largest value, which no pack has
    constexpr int32_t kGrade = 6;
    const PlayerId player = FirstPlayerOf(kSomeTeam);
    ASSERT_EQ(DbExec("update PLAY set SCPK = ?, SCRG = ? where PGID = ?"_q, kUnknownPack, kGrade, player),
              DbResult::Ok);
    PlayRow players;
    // The views are emptied before each reading, so both are computed from SCAP as it stands at
    // that moment. The attributes are returned as a copy, which lets the first reading be kept
    // while the table changes.
    const auto high = [&] {
        PlayRow::RatingViewReset();
        return players.RatingView({.player = player, .mode = RatingMode::High})->attributes;
    };
    ASSERT_EQ(DbExec("update SCAP set INVL = ? where RNGE = ?"_q, 0, kGrade), DbResult::Ok);
    const auto narrow = high();
    // Raises the column from 0 to 6 for the same grade. Nothing else differs between the two
    // readings, so a difference can come only from this column.
    ASSERT_EQ(DbExec("update SCAP set INVL = ? where RNGE = ?"_q, kGrade, kGrade), DbResult::Ok);
    EXPECT_NE(high(), narrow) << "the other class's column decides the spread";
}

TEST_F(FranchiseTest, ALogoSharedByTwoTeamsTakesTheColoursOfTheFirst)
{
    constexpr int32_t kLogo = 7;
    std::vector<TeamId> teams;
    TeamId team = 0;
    // Reads the teams in the order a plain scan gives them, because which team counts as the first
    // depends on that order.
    DbScan all("select TGID into ? from TEAM"_q, &team);
    while (teams.size() < 2 && all.Next())
        teams.push_back(team);
    ASSERT_EQ(teams.size(), 2U);
    ASSERT_EQ(DbExec("update TEAM set TLGL = ?, COL1 = ? where TGID = ?"_q, kLogo, 11, teams[0]), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TLGL = ?, COL1 = ? where TGID = ?"_q, kLogo, 22, teams[1]), DbResult::Ok);
    // The colours are loaded after both updates, so the load meets the shared logo twice. Team
    // teams[0] has 11 and teams[1] has 22, and the second must not replace the first.
    ASSERT_EQ(FranLoadTeamColors(), DbResult::Ok);
    EXPECT_EQ(FranLogoColors(kLogo)[0], 11);
}

// Ties are settled by how the sort moves the groups, so a different sorting method could change
// the second group even when it orders the ratings correctly.
TEST_F(FranchiseTest, PositionGroupsRankBySelectionSortSwaps)
{
    SkivorId skivor = 0;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR"_q, &skivor), DbResult::Ok);
    struct Case {
        int32_t quarterbacks;
        int32_t receivers;
        int32_t tightEnds;
        FourCc best;
        FourCc second;
    };
    // The second case's swap carries CRQB behind its equal CRWR.
    for (const Case c : {Case{60, 80, 80, "CRWR"_cc, "CHTE"_cc}, Case{50, 50, 60, "CHTE"_cc, "CRWR"_cc}}) {
        // The remaining groups are all set to 10, well below the three under test, so they cannot
        // take first or second place.
        ASSERT_EQ(DbExec("update SKVR set CRQB = ?, CRWR = ?, CHTE = ?, CRRB = ?, CROL = ?, CRDL = ?, CRLB = ?, "
                         "CRDB = ?, CHST = ? where CCID = ?"_q,
                         c.quarterbacks, c.receivers, c.tightEnds, 10, 10, 10, 10, 10, 10, skivor),
                  DbResult::Ok);
        const SkvrRow skivors;
        EXPECT_EQ(skivors.BestGroup(skivor).field, c.best) << c.quarterbacks;
        EXPECT_EQ(skivors.SecondGroup(skivor).field, c.second) << c.quarterbacks;
    }
}
