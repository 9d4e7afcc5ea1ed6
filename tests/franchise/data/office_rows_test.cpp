// Faces, palettes, team colours, trade offers and playbook mastery over the compiled tables.
#include "franchise/data/databases/databases.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/looks.h"
#include "franchise/data/rows/office_rows.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/rows/trade_offers.h"
#include "franchise/season/fran_random.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

// Drives the accessors and row classes of the small office tables against the fixture's database.
// A test first puts known rows in place, by loading a table or by deleting and inserting, and then
// compares what the accessor returns with those rows or with a direct query. Most cases come in
// pairs, a hit followed by a key without a row, because the accessors differ in how they report a
// miss: a sentinel, an empty optional, false or a result code. Tables loaded on demand live as
// long as something holds them, so the block scopes here decide which copy is read.
TEST_F(FranchiseTest, FacesHaveSkinsAndPalettesComeFromTheirTables)
{
    // Face 200 has no skin, and the answer is the kNoSkin sentinel. Face 1 has to give a real
    // skin, as the draws below search for faces of that skin.
    EXPECT_EQ(FranFaceSkin(200), kNoSkin);
    const int32_t skin = FranFaceSkin(1);
    ASSERT_NE(skin, kNoSkin);
    // A fixed seed makes the twenty draws the same on each run, so a failing draw can be repeated.
    FranRandomReseed(77);
    for (int i = 0; i < 20; ++i) {
        const std::optional<int32_t> face = FranRandomFaceForSkin(skin);
        ASSERT_TRUE(face.has_value());
        EXPECT_EQ(FranFaceSkin(*face), skin);
        EXPECT_LT(*face, 41);
    }
    // A skin without faces gives an empty optional, so callers have to test the result before they
    // dereference it.
    EXPECT_FALSE(FranRandomFaceForSkin(99).has_value());

    ASSERT_EQ(FranLoadPeoplePalettes(), DbResult::Ok);
    // The list starts out as three column codes, and the select fills in their values in the same
    // order. That is why hair[0], hair[1] and hair[2] can go straight into the red, green and blue
    // of the expected entry.
    DbValueList hair{"CPRD"_cc, "CPGR"_cc, "CPBU"_cc};
    ASSERT_EQ(DbSelectFirst(DbTableList("CHHC"_cc), DbCol("CHCD"_cc) == 2, hair), DbResult::Ok);
    const Palette palette = FranHairPalette(2);
    EXPECT_EQ(palette[0], (Rgb{static_cast<uint8_t>(hair[0].Int()), static_cast<uint8_t>(hair[1].Int()),
                               static_cast<uint8_t>(hair[2].Int())}));
    // kHairColourCount is one past the last colour. An index out of range yields an empty palette
    // and no error.
    EXPECT_EQ(FranHairPalette(kHairColourCount), Palette{});
    EXPECT_EQ(FranHairColourCount(), static_cast<int32_t>(kHairColourCount));

    ASSERT_EQ(FranLoadTeamColors(), DbResult::Ok);
    int32_t logo = 0;
    int32_t first = 0;
    // Logo and colour are read from the same TEAM row, so the first of the logo's colours can be
    // compared with that team's COL1.
    ASSERT_EQ(DbExec("select TLGL into ?, COL1 into ? from TEAM where TGID = 3"_q, &logo, &first), DbResult::Ok);
    EXPECT_EQ(FranLogoColors(logo)[0], first);
    EXPECT_NE(FranTeamPalette(first), Palette{});
    EXPECT_FALSE(DbTableExists({kConversationDb, "CPAL"_cc}));  // read, and given up again
}

TEST_F(FranchiseTest, TradeOffersExpireAfterTwoWeeks)
{
    constexpr uint16_t kNow = 1000;
    // Both offers carry the same first value, 7, which is stored as TROD. The second takes the
    // place of the first, so one row remains and the check below reads 101 and 201.
    ASSERT_EQ(FranTradeOfferAdd({7, 100, 200}, kNow), DbResult::Ok);
    ASSERT_EQ(FranTradeOfferAdd({7, 101, 201}, kNow), DbResult::Ok);  // replaces the first
    EXPECT_EQ(DbCount("select * from TRDS where TROD = 7"_q), 1);
    // One slot short of kTradeOfferSlots is the last moment at which the offer is still open.
    // Adding the full count, as done below, makes it expired, so the limit itself is already too
    // late.
    const std::optional<TradeOfferState> open = FranTradeOfferCheck(7, kNow + kTradeOfferSlots - 1);
    ASSERT_TRUE(open.has_value());
    EXPECT_FALSE(open->expired);
    EXPECT_EQ(open->offer.offered, 101);
    EXPECT_EQ(open->offer.wanted, 201);
    // An expired offer is still returned, with its flag set, while a key without an offer gives an
    // empty optional. The two cases need separate handling, and checking an offer does not remove
    // it.
    EXPECT_TRUE(FranTradeOfferCheck(7, kNow + kTradeOfferSlots)->expired);
    EXPECT_FALSE(FranTradeOfferCheck(8, kNow).has_value());
    ASSERT_EQ(FranTradeOffersClear(), DbResult::Ok);
    EXPECT_FALSE(FranTradeOfferCheck(7, kNow).has_value());
}

TEST_F(FranchiseTest, PlaybookMasteryFadesEachSeason)
{
    ASSERT_EQ(FranPbotClear(), DbResult::Ok);
    // The first pair spells out its type because the other braces take theirs from it. The values
    // cover the three outcomes: 5 becomes 2 and 8 becomes 4, which is halving rounded down, and 1
    // would come to 0, so its row is removed.
    for (const auto& [playbook, seasons] : {std::pair{1, 1}, {2, 5}, {3, 8}})
        ASSERT_EQ(DbExec("insert into PBOT set PLID = ?, BOOT = ?"_q, playbook, seasons), DbResult::Ok);
    ASSERT_EQ(FranPbotDecay(), DbResult::Ok);
    EXPECT_FALSE(DbExists("select * from PBOT where PLID = 1"_q));
    EXPECT_EQ(DbValueOr(-1, "select BOOT from PBOT where PLID = 2"_q), 2);
    EXPECT_EQ(DbValueOr(-1, "select BOOT from PBOT where PLID = 3"_q), 4);
    ASSERT_EQ(FranPtbsClear(), DbResult::Ok);
}

TEST_F(FranchiseTest, PlaybookRowsAreAddedOnceAndKeepTheLowByteOfTheirSeasons)
{
    // The table is emptied so that the row counts below are exact: one row after two additions,
    // and still one after the refused write.
    ASSERT_EQ(FranPbotClear(), DbResult::Ok);
    PbotRow mastery;
    EXPECT_EQ(mastery.SetBoot(3), DbResult::Ok);  // nothing is selected, so nothing is written
    mastery.OpenAll();
    // Select answers with the number of rows found. With none selected, Boot gives kMissing,
    // whereas a freshly added row reads 0.
    EXPECT_EQ(mastery.Select(7), 0);
    EXPECT_EQ(mastery.Boot(), TableRow::kMissing);
    ASSERT_EQ(mastery.SelectOrAdd(7), DbResult::Ok);
    // The second call finds the row that the first one added and selects it. A plain insert would
    // leave two rows for playbook 7.
    ASSERT_EQ(mastery.SelectOrAdd(7), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PBOT"_q), 1);
    EXPECT_EQ(mastery.Boot(), 0);
    // 0x105 is 261, or 256 + 5. The column keeps the low byte, so 5 comes back both through the
    // row and through a query of the table, and the write itself still reports Ok.
    ASSERT_EQ(mastery.SetBoot(0x105), DbResult::Ok);
    EXPECT_EQ(mastery.Boot(), 5);
    EXPECT_EQ(DbValueOr(-1, "select BOOT from PBOT where PLID = 7"_q), 5);
    int32_t seasons = -1;
    ASSERT_EQ(FranPlaybookMastery(7, seasons), DbResult::Ok);
    EXPECT_EQ(seasons, 5);
    // Unlike SelectOrAdd, this setter does not create a missing row. It reports NoRow, and the
    // count below stays at 1.
    EXPECT_EQ(FranSetPlaybookMastery(8, 2), DbResult::NoRow);
    EXPECT_EQ(DbCount("select * from PBOT"_q), 1);
}

TEST_F(FranchiseTest, DepthChartsScoutingListsAndCareerSpans)
{
    DchtRow chart(4);
    // This player serves as a known valid id for the rest of the test. Were he kNoPlayer, the
    // write to place 20 would be a clearing and the scouting calls would have nobody to list.
    const PlayerId starter = chart.PlayerAt(Position::QB, 0);
    ASSERT_NE(starter, kNoPlayer);
    EXPECT_EQ(chart.PlayerAt(Position::QB, 20), kNoPlayer);
    EXPECT_EQ(chart.SetPlayerAt(Position::QB, 20, kNoPlayer), DbResult::Ok);  // an empty slot stays empty
    ASSERT_EQ(chart.SetPlayerAt(Position::QB, 20, starter), DbResult::Ok);
    EXPECT_EQ(chart.PlayerAt(Position::QB, 20), starter);
    // Writing kNoPlayer empties a filled place. The starter is still found afterwards, because his
    // first place was not touched.
    ASSERT_EQ(chart.SetPlayerAt(Position::QB, 20, kNoPlayer), DbResult::Ok);
    EXPECT_EQ(chart.PlayerAt(Position::QB, 20), kNoPlayer);
    EXPECT_TRUE(chart.SelectPlayer(starter));

    EXPECT_TRUE(FranScoutingAdd(starter));
    // Adding a listed player again answers false and leaves his single row alone, so the return
    // value tells whether the list changed.
    EXPECT_FALSE(FranScoutingAdd(starter));
    EXPECT_EQ(DbCount("select * from PTBS where PGID = ?"_q, starter), 1);
    ASSERT_EQ(FranScoutingRemove(starter), DbResult::Ok);
    EXPECT_FALSE(FranScoutingListed(starter));

    // Fixed limits keep the result independent of the stored ones. With 3 and 2, a span of 3 is
    // class 0, 4 is class 1, and 5, the sum of both, is class 2.
    ASSERT_EQ(DbExec("update PLCP set PCIY = 3, PCPY = 2 where PDRP = 0"_q), DbResult::Ok);
    EXPECT_EQ(FranCareerSpanClass(RosterPosition::QB, 3), 0);
    EXPECT_EQ(FranCareerSpanClass(RosterPosition::QB, 4), 1);
    EXPECT_EQ(FranCareerSpanClass(RosterPosition::QB, 5), 2);
    EXPECT_EQ(FranPlayerSeasonLine(starter, 60), SeasonLine{});
}

TEST_F(FranchiseTest, ScoutsSentencesComeFromTheHighestBandThatHoldsTheRating)
{
    ASSERT_EQ(DbLoadTable("PRCT"_cc, DataFile::Stream), DbResult::Ok);
    // Rows already stored for position 30 would compete with the three bands inserted next.
    ASSERT_EQ(DbExec("delete from PRCT where PPOS = 30"_q), DbResult::Ok);
    // The first two bands overlap from 40 to 50, which is where the choice between them shows: 39
    // lies in LOW alone, while 50 lies in both and must give MIDDLE, the band that starts higher.
    for (const auto& [low, high, sentence] : {std::tuple{0, 50, "LOW"}, {40, 60, "MIDDLE"}, {61, 99, "HIGH"}})
        ASSERT_EQ(DbExec("insert into PRCT set PPOS = 30, PATT = 44, PCPH = 1, PRMI = ?, PRMA = ?, PRCT = ?"_q, low,
                         high, sentence),
                  DbResult::Ok);
    PrctRow sentences;
    struct Case {
        int32_t rating;
        int32_t phase;
        int32_t number;
        const char* text;
    };
    // The first five cases walk up through the bands and past the last one at 99. The next two
    // change the phase and then the rating to values that have no rows, and the final case lies
    // below every band.
    for (const Case& c : {Case{44, 1, 39, "LOW"},
                          {44, 1, 50, "MIDDLE"},
                          {44, 1, 60, "MIDDLE"},
                          {44, 1, 99, "HIGH"},
                          {44, 1, 100, nullptr},
                          {44, 2, 50, nullptr},
                          {43, 1, 50, nullptr},
                          {44, 1, -1, nullptr}}) {
        // The preset text shows whether a failed lookup writes to its output: it has to read
        // "none" afterwards.
        std::string text = "none";
        EXPECT_EQ(sentences.RangeText(30, c.rating, c.phase, c.number, text, 128), c.text != nullptr) << c.number;
        EXPECT_EQ(text, c.text != nullptr ? c.text : "none") << c.number;
    }
    std::string cut;
    // The limit counts characters of the sentence, so 2 turns "HIGH" into "HI". Cutting is no
    // failure, and the call still answers true.
    ASSERT_TRUE(sentences.RangeText(30, 44, 1, 70, cut, 2));
    EXPECT_EQ(cut, "HI");
    // A position without sentences answers false.
    EXPECT_FALSE(sentences.RangeText(29, 44, 1, 50, cut, 128));
}

TEST_F(FranchiseTest, RatingAdjustmentsAreReadAsSignedBytesFromTheirDataFile)
{
    ASSERT_FALSE(DbTableExists("DYAB"_cc));
    ASSERT_EQ(DbLoadTable("DYAB"_cc, DataFile::Stream), DbResult::Ok);
    // An existing row for event 200 would make it unclear which one the reader finds.
    ASSERT_EQ(DbExec("delete from DYAB where DYAE = 200"_q), DbResult::Ok);
    // The columns count from 1 and the array from 0, so DY17 lands in element 16 and DY32 in
    // element 31. The values -128 and 127 are the two ends of a signed byte.
    ASSERT_EQ(DbExec("insert into DYAB set DYAE = 200, DY01 = -3, DY02 = 5, DY17 = -128, DY32 = 127"_q), DbResult::Ok);
    {
        // The reader lives in its own block because its destruction is what closes the table. The
        // checks after the block depend on that.
        DyabRow adjustments;
        adjustments.OpenAll();
        ASSERT_EQ(adjustments.Result(), DbResult::Ok);
        std::array<int8_t, DyabRow::kChanges> changes{};
        ASSERT_TRUE(adjustments.Read(200, changes.data()));
        // The 28 columns that the insert did not name have to read as 0.
        std::array<int8_t, DyabRow::kChanges> expected{};
        expected[0] = -3;
        expected[1] = 5;
        expected[16] = -128;
        expected[31] = 127;
        EXPECT_EQ(changes, expected);
        // Without the event's row, or with nowhere to write, nothing is written.
        changes.fill(9);
        EXPECT_FALSE(adjustments.Read(201, changes.data()));
        EXPECT_FALSE(adjustments.Read(200, nullptr));
        EXPECT_EQ(changes, (std::array<int8_t, DyabRow::kChanges>{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
                                                                  9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
    }
    // The last reader to close gives the table up; opening it again loads it afresh from the data file.
    EXPECT_FALSE(DbTableExists("DYAB"_cc));
    DyabRow reloaded;
    reloaded.OpenAll();
    ASSERT_EQ(reloaded.Result(), DbResult::Ok);
    EXPECT_TRUE(DbTableExists("DYAB"_cc));
    std::array<int8_t, DyabRow::kChanges> changes{};
    // The inserted row existed only in the copy that was given up, so the fresh copy has no event
    // 200.
    EXPECT_FALSE(reloaded.Read(200, changes.data()));
}

TEST_F(FranchiseTest, GarmentsOfTheCatalogueAndTheOfficesSmallTables)
{
    const std::optional<SkivorGoal> suit = FranGoalByKey(20);
    ASSERT_TRUE(suit.has_value());
    EXPECT_EQ(suit->name, "Charcoal");  // cut at its first blank
    EXPECT_EQ(suit->type, 5);
    // Three garments of type 0, of which the base clothing (key 5) is never offered.
    EXPECT_EQ(DbCount("select * from COGR where GRTI = 0"_q), 3);
    EXPECT_EQ(FranGoalCountOfType(0, GoalChoice::All), 2);
    // OpenOnly narrows the choice further, and none of the garments of type 0 counts as open.
    EXPECT_EQ(FranGoalCountOfType(0, GoalChoice::OpenOnly), 0);
    // Keys 10 and 11 are the goals with ids 1 and 2.
    EXPECT_EQ(FranGoalNext(11, GoalChoice::All), std::optional<int32_t>(1));
    // Both directions wrap round: next after the last garment is the first, and before the first
    // comes the last. The argument is a key such as 10, while the answer is an id such as 2.
    EXPECT_EQ(FranGoalPrev(10, GoalChoice::All), std::optional<int32_t>(2));
    // Key 5 is not offered itself, yet the search can start from it and arrives at the first
    // garment.
    EXPECT_EQ(FranGoalNext(5, GoalChoice::All), std::optional<int32_t>(1));
    EXPECT_FALSE(FranGoalNext(10, GoalChoice::OpenOnly).has_value());
    // A type without garments gives 0, not an empty optional as the stepping functions do.
    EXPECT_EQ(FranGoalRandomOfType(15), 0);
    const int32_t random = FranGoalRandomOfType(5);
    EXPECT_GE(random, 20);
    EXPECT_LE(random, 23);

    {
        // Holding the table here keeps the inserted row alive while FranYearlyGoalItems reads it.
        // Without this handle the row would be lost with the copy it was added to.
        const OnDemandTable catalogue("YRGL"_cc);
        ASSERT_EQ(DbExec("insert into YRGL set YGID = 500, YTI1 = 1, YTV1 = -4, YTI2 = 66, YTI3 = 7, YTV3 = 9"_q),
                  DbResult::Ok);
        // The row names three items, but the second, 66 without a value, is left out. Item 7
        // therefore moves up from the third pair to index 1.
        const std::vector<GoalItem> items = FranYearlyGoalItems(500);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].value, -4);
        EXPECT_EQ(items[1].item, 7);
    }
    EXPECT_TRUE(FranYearlyGoalItems(500).empty());  // a fresh copy of the catalogue lacks the row

    // The expected numbers are exact in binary, so comparing floats for equality is sound here.
    // Columns not named in the insert are not examined.
    ASSERT_EQ(DbExec("insert into OFCM set CMID = 2, CPSX = 1.5, TPSZ = -3.0, CMFV = 0.75"_q), DbResult::Ok);
    const std::optional<OfficeCamera> camera = FranOfficeCamera(2);
    ASSERT_TRUE(camera.has_value());
    EXPECT_EQ(camera->position[0], 1.5F);
    EXPECT_EQ(camera->target[2], -3.0F);
    EXPECT_EQ(camera->fieldOfView, 0.75F);
    EXPECT_FALSE(FranOfficeCamera(-1).has_value());
    ASSERT_EQ(DbExec("insert into OFLT set CMID = 2, LTID = 1, AMCG = 0.5"_q), DbResult::Ok);
    // The light was inserted with CMID 2 and LTID 1 and is found under 1, so LTID is the key. AMCG
    // comes out as element 13 of the flat value array.
    EXPECT_EQ(FranOfficeLight(1)->values[13], 0.5F);
    EXPECT_FALSE(FranOfficeLight(9).has_value());
}

}  // namespace
