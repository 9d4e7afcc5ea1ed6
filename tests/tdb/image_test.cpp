// Database images and snapshots: round trips in every mode, damaged images refused without a change, packed texts,
// background jobs, and the content builder's images.
#include "content/database/builder.h"
#include "platform/threads.h"
#include "support/source_tree.h"
#include "tdb/database.h"
#include "tdb/image.h"
#include "tdb/internal/storage.h"
#include "tdb/rows.h"
#include "tdb/tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using namespace tdb;
using namespace core::literals;

// Four-character codes name databases and tables alike. The tests save from the first of these and
// load into the second; the other three are the tables that Fill makes.
constexpr FourCc kSource = "SRCE"_cc;
constexpr FourCc kTarget = "DEST"_cc;
constexpr FourCc kPlayers = "PLAY"_cc;
constexpr FourCc kLater = "LATE"_cc;
constexpr FourCc kScratch = "SCRA"_cc;

// The table has to exist, as the reference is taken straight from the lookup's pointer. It is good
// only as long as the table itself, so look the table up anew once a load or a drop may have
// replaced it.
DbTable& TableOf(FourCc database, FourCc table)
{
    DbTable* found = nullptr;
    // ASSERT_EQ leaves with a plain return and so can't stand in a function that returns a value;
    // EXPECT_EQ records the failure and goes on.
    EXPECT_EQ(DbLookupTable({database, table}, found), DbResult::Ok);
    return *found;
}

/// What a database holds, as far as a load can tell: its tables, their layout, rows and indexes.
struct Contents {
    std::vector<FourCc> tables;
    uint32_t records = 0;
    uint32_t rows = 0;
    // One list for each entry of `tables`, at the same position. Whoever takes a table out of one
    // has to take it out of the other.
    std::vector<std::vector<FourCc>> indexes;

    // Compares all four members, so a refused load that dropped nothing but an index would still
    // show.
    friend bool operator==(const Contents&, const Contents&) = default;
};

Contents ContentsOf(FourCc database)
{
    Contents contents;
    EXPECT_EQ(DbListTables(database, contents.tables), DbResult::Ok);
    EXPECT_EQ(DbChecksum(database, contents.records), DbResult::Ok);
    EXPECT_EQ(DbContentChecksum(database, std::nullopt, DbRowOrder::Counts, contents.rows), DbResult::Ok);
    for (const FourCc table : contents.tables) {
        contents.indexes.emplace_back();
        EXPECT_EQ(DbListIndexes({database, table}, contents.indexes.back()), DbResult::Ok);
    }
    return contents;
}

// Each test gets a freshly started engine with two empty databases, and the shutdown after it
// keeps tables and open cursors from reaching the next test.
class ImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can take both
        // databases as attached.
        ASSERT_EQ(DbInit(kGameDbConfig), DbResult::Ok);
        ASSERT_EQ(DbAttach(kSource), DbResult::Ok);
        ASSERT_EQ(DbAttach(kTarget), DbResult::Ok);
    }
    void TearDown() override { DbShutdown(); }

    /// Players with a free list and two indexes, a table kept on demand without storage, and one that is not saved.
    static void Fill()
    {
        // A failed assertion in here leaves only Fill; the test that called it goes on.
        const DbTableId players{kSource, kPlayers};
        ASSERT_EQ(DbCreateTable(players,
                                {{"PGID"_cc, DbValueType::Unsigned, 16},
                                 {"PAGE"_cc, DbValueType::Signed, 7},
                                 {"PNAM"_cc, DbValueType::Text, 13 * 8},
                                 {"PRAT"_cc, DbValueType::Float, 32},
                                 {"PFLG"_cc, DbValueType::Bytes, 24}},
                                12),
                  DbResult::Ok);
        // Row i gets PGID 100 + i and the age 20 - 7i, which runs 20, 13, 6, -1, -8, -15, -22,
        // -29. A signed field of seven bits holds -64 to 63, so all of them fit, and a sign lost
        // on the way through an image would show.
        for (int32_t i = 0; i < 8; ++i) {
            const uint8_t flags[] = {static_cast<uint8_t>(i), 0xFF, static_cast<uint8_t>(i * 3)};
            ASSERT_EQ(DbInsertRow(players, {{"PGID"_cc, 100 + i},
                                            {"PAGE"_cc, 20 - i * 7},
                                            {"PNAM"_cc, "Player " + std::to_string(i)},
                                            {"PRAT"_cc, 0.5f * static_cast<float>(i)},
                                            {"PFLG"_cc, DbValue(std::span<const uint8_t>(flags))}}),
                      DbResult::Ok);
        }
        // Deleting slot 2 and then slot 5 leaves slot 5 at the head of the free list. Of the eight
        // used slots six stay live, with PGID 100, 101, 103, 104, 106 and 107; the row counts in
        // the tests below rest on this.
        DbTableDelete(TableOf(kSource, kPlayers), 2);
        DbTableDelete(TableOf(kSource, kPlayers), 5);
        // The unique key lets a test see that an index came back working, by inserting a PGID
        // twice. The other index has two columns, one of them descending, so an image has to carry
        // both of these traits.
        ASSERT_EQ(DbCreateIndex(players, "PGID"_cc, {{"PGID"_cc}}, {}, DbUniqueness::Unique), DbResult::Ok);
        ASSERT_EQ(DbCreateIndex(players, "PAGE"_cc, {{"PAGE"_cc, DbDirection::Descending}, {"PNAM"_cc}}), DbResult::Ok);

        ASSERT_EQ(DbCreateTable({kSource, kLater}, {{"LVAL"_cc, DbValueType::Unsigned, 5}}, 30), DbResult::Ok);
        ASSERT_EQ(DbTableSetOnDemandByCode({kSource, kLater}), DbResult::Ok);
        // Made last, so it ends the table list; the round trip test counts on that when it takes
        // the last entry away.
        ASSERT_EQ(DbCreateTable({kSource, kScratch}, {{"SVAL"_cc, DbValueType::Unsigned, 8}}, 2), DbResult::Ok);
        ASSERT_EQ(DbTableSetSaveFlag({kSource, kScratch}, DbSaveFlag::NotSaved), DbResult::Ok);
    }
    static std::vector<uint8_t> Saved(FourCc database)
    {
        std::vector<uint8_t> image;
        EXPECT_EQ(DbSaveToMemory(database, image), DbResult::Ok);
        return image;
    }
    /// A small image of one table with a free list and an index.
    static std::vector<uint8_t> SmallImage()
    {
        // Three rows with the keys -1, 0 and 1 go into four slots, then the middle one is deleted:
        // -1 stays live in slot 0 and 1 in slot 2. The table also stays in the source database,
        // where a test can alter it and save again.
        const DbTableId table{kSource, "SMAL"_cc};
        EXPECT_EQ(DbCreateTable(table, {{"SKEY"_cc, DbValueType::Signed, 6}, {"STXT"_cc, DbValueType::Text, 16}}, 4),
                  DbResult::Ok);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(DbInsertRow(table, {{"SKEY"_cc, i - 1}, {"STXT"_cc, "t" + std::to_string(i)}}), DbResult::Ok);
        DbTableDelete(TableOf(kSource, "SMAL"_cc), 1);
        EXPECT_EQ(DbCreateIndex(table, "SKEY"_cc, {{"SKEY"_cc}}, {}, DbUniqueness::Unique), DbResult::Ok);
        return Saved(kSource);
    }
};

// Since the copy has to save to the very bytes it came from, a load must restore slots, free list
// and index definitions exactly, not just the live rows.
TEST_F(ImageTest, AnImageLoadsBackAsItWasSavedAndSavesToTheSameBytes)
{
    Fill();
    const std::vector<uint8_t> image = Saved(kSource);
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::Replace), DbResult::Ok);

    Contents source = ContentsOf(kSource);
    source.tables.pop_back();  // the unsaved table stays behind
    source.indexes.pop_back();
    // Only tables and indexes are compared here; the rows are covered by the second save, which
    // has to match the image byte for byte.
    EXPECT_EQ(ContentsOf(kTarget).tables, source.tables);
    EXPECT_EQ(ContentsOf(kTarget).indexes, source.indexes);
    EXPECT_EQ(Saved(kTarget), image);

    const DbTable& players = TableOf(kTarget, kPlayers);
    EXPECT_EQ(players.freeCount, 2);
    EXPECT_EQ(players.freeHead, 5);
    DbValueList row{"PNAM"_cc, "PRAT"_cc, "PFLG"_cc, "PAGE"_cc};
    // PGID 107 is row 7: the rating is 0.5 * 7 = 3.5, the bytes are 7, 0xFF and 7 * 3 = 21, which
    // is 0x15, and the age is 20 - 49 = -29.
    ASSERT_EQ(DbSelectFirst(DbTableList(kTarget, kPlayers), DbCol("PGID"_cc) == 107, row), DbResult::Ok);
    EXPECT_EQ(row.Text("PNAM"_cc), "Player 7");
    EXPECT_EQ(row.Float("PRAT"_cc), 3.5f);
    EXPECT_EQ(row.Text("PFLG"_cc), std::string("\x07\xFF\x15", 3));
    EXPECT_EQ(row.Int("PAGE"_cc), 20 - 49);

    // The table on demand comes without storage and takes its planned capacity at the first insert.
    DbTable& later = TableOf(kTarget, kLater);
    EXPECT_EQ(later.records, nullptr);
    ASSERT_EQ(DbInsertRow({kTarget, kLater}, {{"LVAL"_cc, 3}}), DbResult::Ok);
    EXPECT_EQ(later.capacity, 30);
    // The unique index came back with the table.
    EXPECT_EQ(DbInsertRow({kTarget, kPlayers}, {{"PGID"_cc, 103}}), DbResult::DuplicateKey);
}

// A stamp marks a point in a table's changes. A load that writes rows into an existing table has
// to count them as changed after the old stamp, or code that asks what changed since its last look
// would miss them.
TEST_F(ImageTest, RowsThatALoadWritesIntoAKeptTableCountAsChanged)
{
    Fill();
    const std::vector<uint8_t> image = Saved(kSource);
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::AddOnly), DbResult::Ok);
    // The callback only counts. It returns false so that counting leaves no change of its own
    // behind; otherwise the last check, which follows another count, could not find 0.
    const auto changedSince = [](const DbTableStamp& since) {
        int32_t rows = 0;
        const DbResult result =
            DbUpdateChangedByCallback(DbTableList(kTarget, kPlayers), {}, since, {"PGID"_cc}, [&](DbValueList&) {
                ++rows;
                return false;
            });
        EXPECT_TRUE(result == DbResult::Ok || result == DbResult::NoRow);
        return rows;
    };
    DbTableStamp loaded;
    ASSERT_EQ(DbTableStampOf({kTarget, kPlayers}, loaded), DbResult::Ok);
    EXPECT_EQ(changedSince(loaded), 0);
    // The rows go in by whole records, past the row operations, into the same table.
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::ReplaceRows), DbResult::Ok);
    DbTableStamp replaced;
    ASSERT_EQ(DbTableStampOf({kTarget, kPlayers}, replaced), DbResult::Ok);
    // Both stamps have to name the same table, because counting changes from one stamp to the
    // other makes sense only within one table.
    ASSERT_EQ(replaced.table, loaded.table);
    // Six live rows were written; the two deleted slots don't count as changed rows.
    EXPECT_EQ(changedSince(loaded), 6);
    EXPECT_EQ(changedSince(replaced), 0);
}

// One target goes through the modes in turn, and each step starts from what the one before left
// there, so the order of the steps matters.
TEST_F(ImageTest, EachLoadModeTreatsExistingTablesItsOwnWay)
{
    Fill();
    const std::vector<uint8_t> image = Saved(kSource);
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::AddOnly), DbResult::Ok);
    const Contents once = ContentsOf(kTarget);
    EXPECT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::AddOnly), DbResult::TableExists);
    EXPECT_EQ(ContentsOf(kTarget), once);

    // Appending the same rows again: the unique index refuses them, and nothing is added.
    EXPECT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::AppendRows), DbResult::DuplicateKey);
    EXPECT_EQ(ContentsOf(kTarget), once);
    // Without the unique index the same six rows can go in a second time.
    ASSERT_EQ(DbDropIndex({kTarget, kPlayers}, "PGID"_cc), DbResult::Ok);
    const Contents withoutUnique = ContentsOf(kTarget);
    // Six live rows more do not fit in the four free slots plus two unused.
    ASSERT_EQ(DbTableReserve({kTarget, kPlayers}, 13), DbResult::Ok);
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::AppendRows), DbResult::Ok);
    int32_t count = 0;
    ASSERT_EQ(DbCountRows({kTarget, kPlayers}, {}, count), DbResult::Ok);
    // Six rows kept and six appended make 12. Six more would need room for 18, so the next append
    // is refused as full.
    EXPECT_EQ(count, 12);
    EXPECT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::AppendRows), DbResult::TableFull);

    // Replacing the rows gives the image's rows in the table that is kept.
    const DbTable* kept = &TableOf(kTarget, kPlayers);
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::ReplaceRows), DbResult::Ok);
    EXPECT_EQ(&TableOf(kTarget, kPlayers), kept);
    // The row order is ignored, as the source has gaps in slots 2 and 5 and equal rows may lie in
    // other slots of the target. Only the players are compared, because the source also holds a
    // table that the image leaves out.
    uint32_t loaded = 0;
    uint32_t original = 0;
    const FourCc only[] = {kPlayers};
    ASSERT_EQ(DbContentChecksum(kTarget, std::span<const FourCc>(only), DbRowOrder::Ignored, loaded), DbResult::Ok);
    ASSERT_EQ(DbContentChecksum(kSource, std::span<const FourCc>(only), DbRowOrder::Ignored, original), DbResult::Ok);
    EXPECT_EQ(loaded, original);
    static_cast<void>(withoutUnique);

    // A number that names none of the load modes is refused, not taken for one of them.
    EXPECT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode{7}), DbResult::BadArgument);
}

// Rows loaded into a table of another layout find their fields by code, not by position. New and
// wider fields are accepted, since no value gets lost; a missing, narrower or retyped field
// refuses the load.
TEST_F(ImageTest, AnImageSavedBeforeAFieldWasAddedLoadsWithItsDefaultAndOneWithAFieldTooManyIsRefused)
{
    Fill();
    const std::vector<uint8_t> image = Saved(kSource);
    // The game's table has grown a field in the middle and widened another since the image was saved.
    const DbTableId grown{kTarget, kPlayers};
    ASSERT_EQ(DbCreateTable(grown,
                            {{"PGID"_cc, DbValueType::Unsigned, 16},
                             {"PNEW"_cc, DbValueType::Unsigned, 9},
                             {"PAGE"_cc, DbValueType::Signed, 12},
                             {"PNAM"_cc, DbValueType::Text, 16 * 8},
                             {"PRAT"_cc, DbValueType::Float, 32},
                             {"PFLG"_cc, DbValueType::Bytes, 24}},
                            12),
              DbResult::Ok);
    // This row must be gone after the load: if it stayed, the count would be 7 instead of 6.
    ASSERT_EQ(DbInsertRow(grown, {{"PGID"_cc, 1}, {"PNEW"_cc, 3}}), DbResult::Ok);
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::ReplaceRows), DbResult::Ok);
    int32_t count = 0;
    ASSERT_EQ(DbCountRows(grown, {}, count), DbResult::Ok);
    EXPECT_EQ(count, 6) << "the image's live rows replace the table's own";
    // The numbers left out, 2 and 5, are the rows that Fill deleted before the save.
    for (const int32_t i : {0, 1, 3, 4, 6, 7}) {
        DbValueList row{"PNEW"_cc, "PAGE"_cc, "PNAM"_cc, "PRAT"_cc, "PFLG"_cc};
        ASSERT_EQ(DbSelectFirst(DbTableList(grown), DbCol("PGID"_cc) == 100 + i, row), DbResult::Ok) << i;
        EXPECT_EQ(row.Int("PNEW"_cc), 0) << "a field the image lacks takes its default";
        EXPECT_EQ(row.Int("PAGE"_cc), 20 - i * 7) << "negative ages keep their sign in the wider field";
        EXPECT_EQ(row.Text("PNAM"_cc), "Player " + std::to_string(i));
        EXPECT_EQ(row.Float("PRAT"_cc), 0.5f * static_cast<float>(i));
        const char flags[] = {static_cast<char>(i), '\xFF', static_cast<char>(i * 3)};
        EXPECT_EQ(row.Text("PFLG"_cc), std::string(flags, 3));
    }

    // A game whose table lacks one of the image's fields, or holds it narrower, would lose it.
    for (const DbFieldDesc changed :
         {DbFieldDesc{"PAGX"_cc, DbValueType::Signed, 7}, DbFieldDesc{"PAGE"_cc, DbValueType::Signed, 6},
          DbFieldDesc{"PAGE"_cc, DbValueType::Unsigned, 7}}) {
        // The three rounds rename PAGE, narrow it from seven bits to six, and make it unsigned at
        // the same width. The table of the round before has to go first, as the name is still
        // taken.
        ASSERT_EQ(DbDropTable(grown), DbResult::Ok);
        ASSERT_EQ(DbCreateTable(grown,
                                {{"PGID"_cc, DbValueType::Unsigned, 16},
                                 changed,
                                 {"PNAM"_cc, DbValueType::Text, 13 * 8},
                                 {"PRAT"_cc, DbValueType::Float, 32},
                                 {"PFLG"_cc, DbValueType::Bytes, 24}},
                                12),
                  DbResult::Ok);
        // The layout alone decides, not the values: six signed bits span -32 to 31 and would hold
        // every saved age, from 20 down to -29, yet the load is refused.
        EXPECT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::ReplaceRows), DbResult::LayoutMismatch);
    }
}

TEST_F(ImageTest, ATableListLoadsOnlyItsTables)
{
    Fill();
    const std::vector<uint8_t> image = Saved(kSource);
    // The players are in the image too, so finding this table alone in the target shows that the
    // list was obeyed.
    const FourCc wanted[] = {kLater};
    const std::unique_ptr<DbIoOps> source = DbMemorySource(image);
    ASSERT_EQ(DbLoadTablesFromImage(kTarget, wanted, *source, DbLoadMode::Replace), DbResult::Ok);
    std::vector<FourCc> tables;
    ASSERT_EQ(DbListTables(kTarget, tables), DbResult::Ok);
    EXPECT_EQ(tables, std::vector<FourCc>{kLater});
    EXPECT_EQ(DbLoadTableFromImage(kTarget, "NONE"_cc, *source, DbLoadMode::Replace), DbResult::NoSuchTable);
}

TEST_F(ImageTest, AnEmptyImageHasTwentyEightBytes)
{
    const std::vector<uint8_t> image = Saved(kSource);
    // The header with its own check word takes 24 bytes. Each table would add a directory entry of
    // 8, and the directory's check word, present even when there are no entries, takes the last 4.
    EXPECT_EQ(image.size(), 28U);
    ASSERT_EQ(DbCreateTable({kTarget, "GONE"_cc}, {}, 1), DbResult::Ok);
    ASSERT_EQ(DbCreateTable({kTarget, "READ"_cc}, {}, 1), DbResult::Ok);
    ASSERT_EQ(DbCreateTable({kTarget, "LAST"_cc}, {}, 1), DbResult::Ok);
    DbCursor* cursor = nullptr;
    // The cursor stays open across the loads below, and that is what holds READ in place when the
    // others are to be dropped.
    ASSERT_EQ(DbCursorOpenTable(TableOf(kTarget, "READ"_cc), DbCursorFreeId(), cursor), DbResult::Ok);
    const std::unique_ptr<DbIoOps> source = DbMemorySource(image);
    // Asking for a table that the image lacks leaves the target's table of that name alone, even
    // in Replace mode: GONE is still listed at the end.
    EXPECT_EQ(DbLoadTableFromImage(kTarget, "GONE"_cc, *source, DbLoadMode::Replace), DbResult::NoSuchTable);
    // The tables go last first, until one that a cursor reads: it stays, and so does the one before it.
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::Replace), DbResult::Ok);
    std::vector<FourCc> tables;
    ASSERT_EQ(DbListTables(kTarget, tables), DbResult::Ok);
    // The load returned Ok although two tables stayed behind, so the status alone doesn't tell
    // that Replace emptied the database.
    EXPECT_EQ(tables, (std::vector<FourCc>{"GONE"_cc, "READ"_cc}));
}

TEST_F(ImageTest, DamagedImagesAreRefusedWithTheirStatusAndChangeNothing)
{
    const std::vector<uint8_t> image = SmallImage();
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::Replace), DbResult::Ok);
    // The extra row makes the target differ from the image. Without it, a load that went through
    // by mistake would leave equal contents and pass unnoticed.
    ASSERT_EQ(DbInsertRow({kTarget, "SMAL"_cc}, {{"SKEY"_cc, 20}}), DbResult::Ok);
    const Contents before = ContentsOf(kTarget);

    struct Damage {
        const char* what;
        size_t offset;
        uint8_t value;
        DbResult expected;
    };
    // Where the first record starts in an image of one table with two fields: 28 for the header
    // and the directory's check word, 8 for the directory entry, 32 + 4 for the table's header and
    // its check word, and 16 for each field, 104 in all.
    const size_t firstRecord = 28 + 8 + 32 + 4 + 2 * 16;
    // Signature and version have to be judged before the header's check word: a change to byte 0
    // or 3 spoils that word too, yet a status of its own is expected. The count goes from 1 to 2
    // and the record has one bit flipped, and these are left for the check words to catch.
    const Damage damages[] = {
        {"signature", 0, 'X', DbResult::WrongSignature},
        {"version", 3, 0x07, DbResult::WrongVersion},
        {"table count", 16, 0x02, DbResult::ChecksumMismatch},
        {"record bit", firstRecord + 1, static_cast<uint8_t>(image[firstRecord + 1] ^ 0x10),
         DbResult::ChecksumMismatch},
    };
    for (const Damage& damage : damages) {
        std::vector<uint8_t> damaged = image;
        damaged[damage.offset] = damage.value;
        EXPECT_EQ(DbLoadFromMemory(kTarget, damaged, DbLoadMode::Replace), damage.expected) << damage.what;
        EXPECT_EQ(ContentsOf(kTarget), before) << damage.what;
    }
    // Tries each length from 0 to one byte short of the whole, so the cut falls into every part of
    // the image once.
    for (size_t length = 0; length < image.size(); ++length) {
        const std::span<const uint8_t> truncated(image.data(), length);
        EXPECT_NE(DbLoadFromMemory(kTarget, truncated, DbLoadMode::Replace), DbResult::Ok) << length;
        ASSERT_EQ(ContentsOf(kTarget), before) << length;
    }
}

// Some bytes may change without harm, so no particular status is asked for; the status only
// appears in the failure message. What counts is that the contents stay equal, whether the load
// was refused or went through.
TEST_F(ImageTest, EverySingleByteCorruptionIsRefusedOrLoadsTheSameContent)
{
    const std::vector<uint8_t> image = SmallImage();
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::Replace), DbResult::Ok);
    const Contents good = ContentsOf(kTarget);
    for (size_t offset = 0; offset < image.size(); ++offset) {
        // XOR with these flips the lowest bit, the highest bit or all eight, so the byte really
        // differs from the good one each time.
        for (const uint8_t change : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
            std::vector<uint8_t> damaged = image;
            damaged[offset] ^= change;
            for (const DbLoadMode mode : {DbLoadMode::Replace, DbLoadMode::ReplaceRows}) {
                const DbResult result = DbLoadFromMemory(kTarget, damaged, mode);
                // Whatever happened, the database holds what the good image gave it.
                ASSERT_EQ(ContentsOf(kTarget), good) << offset << " " << int{change} << " " << ToString(result);
            }
        }
    }
}

TEST_F(ImageTest, RandomDamageAndCutsNeverLoadHalfAnImage)
{
    Fill();
    const std::vector<uint8_t> image = Saved(kSource);
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::Replace), DbResult::Ok);
    const Contents good = ContentsOf(kTarget);
    // With a fixed seed mt19937 yields the same sequence on every run, so a round that fails can
    // be repeated.
    std::mt19937 random(2027);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> damaged = image;
        // One to four bytes are overwritten. A random value can equal the old one, so now and then
        // a round leaves the image undamaged.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        // Rounds 0, 3, 6 and so on are also cut, to a length from 0 to one byte short of the
        // whole.
        if (round % 3 == 0)
            damaged.resize(random() % damaged.size());
        // Picks one of the four modes. AddOnly and AppendRows refuse even the undamaged image
        // here, since the target already has its tables and their unique keys.
        const auto mode = static_cast<DbLoadMode>(random() % 4);
        const DbResult result = DbLoadFromMemory(kTarget, damaged, mode);
        refused += result != DbResult::Ok;
        // A load that went through may have altered the target, so the good image is loaded again;
        // otherwise the following rounds would be compared with contents that are no longer there.
        if (result != DbResult::Ok)
            ASSERT_EQ(ContentsOf(kTarget), good) << round << " " << ToString(result);
        else
            ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::Replace), DbResult::Ok);
    }
    // At most 99 of the 3000 rounds may load. The loop doesn't compare contents after a successful
    // load, so this bound is what would catch a reader that accepts damage.
    EXPECT_GT(refused, 2900);
}

TEST_F(ImageTest, AUniqueIndexOverEqualSavedKeysFailsTheLoad)
{
    // This call is needed for the table it leaves in the source database; the image itself is
    // replaced below.
    std::vector<uint8_t> image = SmallImage();
    // Make both live rows hold the same key behind the index's back, and save that.
    DbTable& table = TableOf(kSource, "SMAL"_cc);
    const DbColumn& key = table.columns[table.Find("SKEY"_cc)];
    // Copies the key bits of record 0, which hold -1, over the 1 in record 2, directly in the
    // record so that the unique index isn't asked. The save then writes check words that fit the
    // changed record, and the load gets as far as the index before it fails.
    DbSetBits(table.Record(2), key.offset, key.bits, DbGetBits(table.Record(0), key.offset, key.bits, false));
    image = Saved(kSource);
    EXPECT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::Replace), DbResult::DuplicateKey);
    // The failure comes late in the load, and still the table must not be left behind.
    EXPECT_FALSE(DbTableExists({kTarget, "SMAL"_cc}));
}

TEST_F(ImageTest, AnIndexConditionIsSavedAndHoldsOnlyItsRowsAfterTheLoad)
{
    Fill();
    ASSERT_EQ(DbCreateIndex({kSource, kPlayers}, "YOUN"_cc, {{"PAGE"_cc}}, DbCol("PAGE"_cc) < 0), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex({kSource, kPlayers}, "MIDL"_cc, {{"PGID"_cc}}, DbBetween(DbCol("PAGE"_cc), -10, 10)),
              DbResult::Ok);
    const std::vector<uint8_t> image = Saved(kSource);
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::Replace), DbResult::Ok);
    // Equal bytes after a second save show that the conditions are written out just as they were
    // read.
    EXPECT_EQ(Saved(kTarget), image);
    DbTable& players = TableOf(kTarget, kPlayers);
    // Both references are kept across the update below, so the counts before and after come from
    // the same index objects.
    const DbIndex& young = *DbIndexFind(players, "YOUN"_cc);
    const DbIndex& middle = *DbIndexFind(players, "MIDL"_cc);
    // Ages 20 - 7i of the live rows 0, 1, 3, 4, 6, 7: 20, 13, -1, -8, -22, -29.
    EXPECT_EQ(young.Count(), 4U);
    EXPECT_EQ(middle.Count(), 2U);
    // A row that stops qualifying leaves the index.
    ASSERT_EQ(DbUpdateOneValue(DbTableList(kTarget, kPlayers), DbCol("PGID"_cc) == 103, "PAGE"_cc, 30), DbResult::Ok);
    // Player 103 had the age -1 and stood in both indexes. At 30 the row is neither below 0 nor
    // between -10 and 10, so the counts fall from 4 to 3 and from 2 to 1.
    EXPECT_EQ(young.Count(), 3U);
    EXPECT_EQ(middle.Count(), 1U);

    // A condition with a sub-expression can't be saved, nor can one be loaded.
    ASSERT_EQ(DbCreateIndex({kSource, kPlayers}, "SUMS"_cc, {{"PGID"_cc}}, DbCol("PAGE"_cc) + 1 > DbCond(3)),
              DbResult::Ok);
    std::vector<uint8_t> refused;
    // This one index makes the whole save fail. The two conditions before it compare the bare
    // column with constants, and those were saved.
    EXPECT_EQ(DbSaveToMemory(kSource, refused), DbResult::BadArgument);
}

TEST_F(ImageTest, PackedTextsLoadPaddedAndCompressedTextsDecode)
{
    ASSERT_EQ(DbCreateTable({kSource, "TEXT"_cc},
                            {{"TPLN"_cc, DbValueType::PackedText8, 32}, {"TNUM"_cc, DbValueType::Unsigned, 8}}, 2),
              DbResult::Ok);
    // The rows have to go in before the table is marked as packed, since a packed table refuses
    // inserts, as the third one shows.
    ASSERT_EQ(DbInsertRow({kSource, "TEXT"_cc}, {{"TNUM"_cc, 1}}), DbResult::Ok);
    ASSERT_EQ(DbInsertRow({kSource, "TEXT"_cc}, {{"TNUM"_cc, 2}}), DbResult::Ok);
    DbTable& table = TableOf(kSource, "TEXT"_cc);
    // The tree fills the first 8 bytes of the text block. Byte 8 is the length 3, and the bits 0,
    // 10, 11 follow, filled up to 01011000; byte 10 is the length 2, and 11, 0 follow, filled up
    // to 11000000. A zero ends the 13 bytes.
    const DbColumn& text = table.columns[table.Find("TPLN"_cc)];
    // A code tree of two nodes: 0 is 'a', 10 is 'b', 11 is 'c'; then "abc" as 0 10 11 at position 8, and "ca" at 10.
    table.texts = {0x00, 'a', 0x01, 0x00, 0x00, 'b', 0x00, 'c', 3, 0b01011000, 2, 0b11000000, 0};
    table.flags |= kTablePacked | kTableCompressed;
    // The field of a packed text holds the position of its length byte in the block, not
    // characters, so the two texts are set by writing 8 and 10 into the records.
    DbSetBits(table.Record(0), text.offset, 32, 8);
    DbSetBits(table.Record(1), text.offset, 32, 10);
    EXPECT_EQ(DbInsertRow({kSource, "TEXT"_cc}, {{"TNUM"_cc, 3}}), DbResult::PackedTexts);

    // The sum below is 140 bytes: 36 up to the end of the directory, 36 for the table's header and
    // check word, 32 for the fields, 16 for the records, 16 for the texts and 4 for the closing
    // check word. The 32 + 8 bits of a record take up 8 bytes.
    const std::vector<uint8_t> image = Saved(kSource);
    // 13 text bytes and 3 zeros follow the two records.
    EXPECT_EQ(image.size(), 28U + 8 + 32 + 4 + 2 * 16 + 2 * 8 + 16 + 4);
    ASSERT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::Replace), DbResult::Ok);
    DbValueList row{"TPLN"_cc};
    ASSERT_EQ(DbSelectFirst(DbTableList(kTarget, "TEXT"_cc), DbCol("TNUM"_cc) == 1, row), DbResult::Ok);
    EXPECT_EQ(row.Text("TPLN"_cc), "abc");
    ASSERT_EQ(DbSelectFirst(DbTableList(kTarget, "TEXT"_cc), DbCol("TNUM"_cc) == 2, row), DbResult::Ok);
    EXPECT_EQ(row.Text("TPLN"_cc), "ca");
    std::vector<FourCc> none;
    // Appending to a packed table is refused with the same status as inserting a single row.
    EXPECT_EQ(DbLoadFromMemory(kTarget, image, DbLoadMode::AppendRows), DbResult::PackedTexts);

    // A text that runs past the block is refused when the image loads.
    DbSetBits(table.Record(1), text.offset, 32, 11);
    // Position 11 makes 0b11000000, or 192, the length, while only one byte of the block follows
    // it. The save writes fitting check words, so it is the check of the text itself that has to
    // refuse the image.
    const std::vector<uint8_t> broken = Saved(kSource);
    EXPECT_EQ(DbLoadFromMemory(kTarget, broken, DbLoadMode::Replace), DbResult::BadArgument);
    // The refused Replace leaves the table of the earlier load in place.
    EXPECT_TRUE(DbTableExists({kTarget, "TEXT"_cc}));
}

// A job hands its work as a function to a starter that the caller supplies, and the starter
// decides when and on which thread it runs. Job and stream are locals here, so they have to
// outlast that work.
TEST_F(ImageTest, BackgroundJobsMarkTheDatabaseBusyUntilTheyEnd)
{
    Fill();
    std::vector<uint8_t> image;
    const std::unique_ptr<DbIoOps> sink = DbMemoryTarget({});
    // A save into a growing buffer, started later by hand to watch each status.
    class Buffer final : public DbIoOps {
    public:
        explicit Buffer(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
        DbResult Open(DbAccess, size_t) override { return DbResult::Ok; }
        DbResult Close() override { return DbResult::Ok; }
        // A save only writes, so reading and skipping fail: a save that tried either would end
        // with StreamFailure instead of Ok.
        DbResult Read(std::span<uint8_t>) override { return DbResult::StreamFailure; }
        DbResult Write(std::span<const uint8_t> bytes) override
        {
            bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
            return DbResult::Ok;
        }
        DbResult Skip(size_t) override { return DbResult::StreamFailure; }

    private:
        // Not owned; the vector has to outlive the stream.
        std::vector<uint8_t>& bytes_;
    };
    Buffer buffer(image);
    DbJob save;
    save.database = kSource;
    save.stream = &buffer;
    std::function<void()> pending;
    // The starter puts the work aside instead of running it, which holds the job in its queued
    // state while the next checks look at the database.
    DbSaveAsync(save, [&](std::function<void()> body) { pending = std::move(body); });
    EXPECT_EQ(save.status.load(), DbResult::JobQueued);
    DbCursor* cursor = nullptr;
    ASSERT_EQ(DbCursorOpenTable(TableOf(kSource, kPlayers), DbCursorFreeId(), cursor), DbResult::Ok);
    // A queued job already makes the database busy. A cursor can still be opened on it, but not
    // moved.
    EXPECT_EQ(DbCursorMove(cursor->id, DbWhence::First, 0), DbResult::DatabaseBusy);
    DbJob second;
    second.database = kSource;
    second.stream = &buffer;
    // The second job is turned away before its starter is called, and the status tells why.
    DbSaveAsync(second, [](std::function<void()>) { ADD_FAILURE() << "a second job started"; });
    EXPECT_EQ(second.status.load(), DbResult::JobAlreadyRunning);
    // Runs the whole save on this thread. The busy mark ends with it, and the same cursor can move
    // again.
    pending();
    EXPECT_EQ(save.status.load(), DbResult::Ok);
    EXPECT_EQ(DbCursorMove(cursor->id, DbWhence::First, 0), DbResult::Ok);
    EXPECT_EQ(image, Saved(kSource));

    // A load on a thread of its own.
    const std::unique_ptr<DbIoOps> source = DbMemorySource(image);
    DbJob load;
    load.database = kTarget;
    load.mode = DbLoadMode::Replace;
    load.stream = source.get();
    // Atomic because the completion may run on the loading thread.
    std::atomic<bool> completed = false;
    load.completion = [&] { completed = true; };
    platform::Thread thread;
    DbLoadAsync(load, [&](std::function<void()> body) { thread = platform::ThreadStart("db load", std::move(body)); });
    // The join has to come before the checks, as status and completion are settled only when the
    // work has ended.
    thread.join();
    EXPECT_TRUE(completed.load());
    EXPECT_EQ(load.status.load(), DbResult::Ok);
    EXPECT_TRUE(DbTableExists({kTarget, kPlayers}));

    DbJob missing;
    missing.database = "NONE"_cc;
    missing.stream = source.get();
    DbLoadAsync(missing, [](std::function<void()>) { ADD_FAILURE() << "a job started without its database"; });
    EXPECT_EQ(missing.status.load(), DbResult::DatabaseNotOpen);

    // A damaged image ends the job with its status.
    std::vector<uint8_t> damaged = image;
    damaged[0] = 'Q';
    const std::unique_ptr<DbIoOps> bad = DbMemorySource(damaged);
    // Unlike the missing database, the damage comes to light only when the work reads the image.
    // So this job does start, and its status tells of the failure after the join.
    DbJob failing;
    failing.database = kTarget;
    failing.stream = bad.get();
    DbLoadAsync(failing,
                [&](std::function<void()> body) { thread = platform::ThreadStart("db load", std::move(body)); });
    thread.join();
    EXPECT_EQ(failing.status.load(), DbResult::WrongSignature);
}

TEST_F(ImageTest, TheMainThreadWorksOnAnotherDatabaseWhileAJobLoads)
{
    Fill();
    const std::vector<uint8_t> image = Saved(kSource);
    // This table is made after the image was saved, so no load carries it into the target, and it
    // lives in the database that no job here touches.
    const DbTableId other{kSource, "WORK"_cc};
    ASSERT_EQ(DbCreateTable(other, {{"WKEY"_cc, DbValueType::Unsigned, 16}}, 64), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(other, "WKEY"_cc, {{"WKEY"_cc}}), DbResult::Ok);
    for (int round = 0; round < 20; ++round) {
        const std::unique_ptr<DbIoOps> source = DbMemorySource(image);
        DbJob load;
        load.database = kTarget;
        // Even rounds replace the tables and odd rounds only the rows in them, so both ways of
        // loading run beside the main thread's work.
        load.mode = round % 2 == 0 ? DbLoadMode::Replace : DbLoadMode::ReplaceRows;
        load.stream = source.get();
        platform::Thread thread;
        DbLoadAsync(load,
                    [&](std::function<void()> body) { thread = platform::ThreadStart("db load", std::move(body)); });
        // Meanwhile rows come and go under open cursors of the other database.
        for (uint32_t i = 0; i < 40; ++i) {
            ASSERT_EQ(DbInsertRow(other, {{"WKEY"_cc, i}}), DbResult::Ok);
            // Cursor numbers are asked for without naming a database, so this bookkeeping has to
            // bear use while a job runs elsewhere. Over 20 rounds of 40 rows a cursor is opened,
            // moved and closed 800 times.
            DbCursor* cursor = nullptr;
            ASSERT_EQ(DbCursorOpenIndex(*DbIndexFind(TableOf(kSource, "WORK"_cc), "WKEY"_cc), DbCursorFreeId(), cursor),
                      DbResult::Ok);
            ASSERT_EQ(DbCursorMove(cursor->id, DbWhence::Last, 0), DbResult::Ok);
            ASSERT_EQ(DbCursorClose(cursor->id), DbResult::Ok);
        }
        // An empty condition deletes every row. Without this the second round would bring the
        // table to 80 rows, more than its 64 slots.
        ASSERT_EQ(DbDelete(other, {}), DbResult::Ok);
        thread.join();
        ASSERT_EQ(load.status.load(), DbResult::Ok) << round;
    }
    const FourCc only[] = {kPlayers};
    uint32_t loaded = 0;
    uint32_t original = 0;
    ASSERT_EQ(DbContentChecksum(kTarget, std::span<const FourCc>(only), DbRowOrder::Ignored, loaded), DbResult::Ok);
    ASSERT_EQ(DbContentChecksum(kSource, std::span<const FourCc>(only), DbRowOrder::Ignored, original), DbResult::Ok);
    EXPECT_EQ(loaded, original);
}

// Does nothing when called; the snapshot test only checks that it is still bound.
void Watch(const DbRowChange&) {}

TEST_F(ImageTest, SnapshotsRebuildATableWithItsIndexesAndCallbacks)
{
    Fill();
    std::vector<uint8_t> snapshot;
    ASSERT_EQ(DbTableSnapshotWrite({kSource, kPlayers}, snapshot), DbResult::Ok);
    size_t size = 0;
    // The size asked for on its own has to match what the writer produced, so that a caller can
    // rely on it for a buffer.
    ASSERT_EQ(DbTableSnapshotSize({kSource, kPlayers}, size), DbResult::Ok);
    EXPECT_EQ(size, snapshot.size());

    // Keep builds the table here, because the target has none of that name yet; below, the same
    // choice leaves an existing table as it is.
    ASSERT_EQ(DbTableFromSnapshot({kTarget, kPlayers}, snapshot, DbIfExists::Keep), DbResult::Ok);
    const FourCc only[] = {kPlayers};
    uint32_t a = 0;
    uint32_t b = 0;
    ASSERT_EQ(DbChecksumTables(kSource, std::span<const FourCc>(only), a), DbResult::Ok);
    ASSERT_EQ(DbChecksumTables(kTarget, std::span<const FourCc>(only), b), DbResult::Ok);
    EXPECT_EQ(a, b);
    EXPECT_EQ(DbInsertRow({kTarget, kPlayers}, {{"PGID"_cc, 100}}), DbResult::DuplicateKey);

    ASSERT_EQ(DbTableBindCallback({kTarget, kPlayers}, &Watch), DbResult::Ok);
    // A seventh row sets the table apart from the snapshot: after Keep there are still 7 rows,
    // after Replace only the snapshot's 6.
    ASSERT_EQ(DbInsertRow({kTarget, kPlayers}, {{"PGID"_cc, 900}}), DbResult::Ok);
    ASSERT_EQ(DbTableFromSnapshot({kTarget, kPlayers}, snapshot, DbIfExists::Keep), DbResult::Ok);
    int32_t rows = 0;
    ASSERT_EQ(DbCountRows({kTarget, kPlayers}, {}, rows), DbResult::Ok);
    EXPECT_EQ(rows, 7);
    ASSERT_EQ(DbTableFromSnapshot({kTarget, kPlayers}, snapshot, DbIfExists::Replace), DbResult::Ok);
    ASSERT_EQ(DbCountRows({kTarget, kPlayers}, {}, rows), DbResult::Ok);
    EXPECT_EQ(rows, 6);
    // The callback was bound to the old table and isn't part of the snapshot's rows, yet it has to
    // survive the Replace.
    int32_t callbacks = 0;
    ASSERT_EQ(DbTableCallbackCount({kTarget, kPlayers}, callbacks), DbResult::Ok);
    EXPECT_EQ(callbacks, 1);

    // One byte short is enough for a refusal, and no table may be left under the new name.
    std::vector<uint8_t> cut(snapshot.begin(), snapshot.end() - 1);
    EXPECT_NE(DbTableFromSnapshot({kTarget, "CUTS"_cc}, cut, DbIfExists::Replace), DbResult::Ok);
    EXPECT_FALSE(DbTableExists({kTarget, "CUTS"_cc}));
}

TEST(ContentImageTest, TheBuildersLeagueImageLoadsWithEveryRow)
{
    const content::Schema schema(test::SourceTree() / "content" / "schema");
    std::vector<uint8_t> image;
    uint32_t built = 0;
    FourCc database = FourCc::None;
    {
        content::DatabaseBuilder builder(schema, content::Place::League);
        builder.AddFixedRows(test::SourceTree() / "content" / "tables");
        image = builder.Image();
        database = builder.Database();
        // Taken while the builder still exists; image and checksum are kept outside the block, so
        // the load below works without the builder.
        ASSERT_EQ(DbContentChecksum(database, std::nullopt, DbRowOrder::Counts, built), DbResult::Ok);
    }
    ASSERT_EQ(DbAttach("LOAD"_cc), DbResult::Ok);
    ASSERT_EQ(DbLoadFromMemory("LOAD"_cc, image, DbLoadMode::Replace), DbResult::Ok);
    uint32_t loaded = 0;
    ASSERT_EQ(DbContentChecksum("LOAD"_cc, std::nullopt, DbRowOrder::Counts, loaded), DbResult::Ok);
    EXPECT_EQ(loaded, built);
    std::vector<FourCc> tables;
    ASSERT_EQ(DbListTables("LOAD"_cc, tables), DbResult::Ok);
    // Two empty databases would have equal checksums as well, so this makes sure that there was
    // something to compare.
    EXPECT_FALSE(tables.empty());
    // This test has no fixture whose TearDown would shut the engine down, so it does so itself.
    DbShutdown();
}

}  // namespace
