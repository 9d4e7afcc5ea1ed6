// Tables in memory: bit fields, column layout, slots, callbacks, indexes and cursors.
#include "tdb/database.h"
#include "tdb/image.h"
#include "tdb/internal/storage.h"
#include "tdb/rows.h"
#include "tdb/tables.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace tdb;
using namespace core::literals;

constexpr FourCc kDb = "STOR"_cc;
constexpr FourCc kTable = "TABL"_cc;

class StorageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DbInit(kGameDbConfig), DbResult::Ok);
        ASSERT_EQ(DbAttach(kDb), DbResult::Ok);
        ASSERT_EQ(DbUsePush(kDb), DbResult::Ok);
    }
    void TearDown() override { DbShutdown(); }

    static DbTable& Table(FourCc code = kTable)
    {
        DbTable* table = nullptr;
        EXPECT_EQ(DbLookupTable(code, table), DbResult::Ok);
        return *table;
    }
    /// A table of one signed key, one unsigned value and a text.
    static void MakeTable(int32_t capacity)
    {
        ASSERT_EQ(DbCreateTable(kTable,
                                {{"KEYS"_cc, DbValueType::Signed, 12},
                                 {"VALU"_cc, DbValueType::Unsigned, 20},
                                 {"NAME"_cc, DbValueType::Text, 96}},
                                capacity),
                  DbResult::Ok);
    }
    static DbResult Insert(int32_t key, uint32_t value, std::string_view name = "")
    {
        return DbInsertRow(kTable, {{"KEYS"_cc, key}, {"VALU"_cc, value}, {"NAME"_cc, name}});
    }
    static uint16_t SlotOfKey(int32_t key)
    {
        const DbTable& table = Table();
        for (uint16_t slot = DbLiveFrom(table, 0); slot != kNoSlot; slot = DbLiveFrom(table, slot + 1u))
            if (DbReadValue(table, table.Find("KEYS"_cc), table.Record(slot)).Int() == key)
                return slot;
        return kNoSlot;
    }
    /// The keys of an index in its order.
    static std::vector<int32_t> KeysInOrder(const DbIndex& index)
    {
        std::vector<int32_t> keys;
        const DbTable& table = *index.table;
        for (uint16_t slot = index.First(); slot != kNoSlot; slot = index.Next(slot))
            keys.push_back(DbReadValue(table, table.Find("KEYS"_cc), table.Record(slot)).Int());
        return keys;
    }
};

// ---------------------------------------------------------------------------------------------------------------------
// Bit fields

/// Bit n of a record, read one bit at a time: what the packed accessors must agree with.
uint32_t ReferenceBits(const std::vector<uint8_t>& record, uint32_t offset, uint32_t width)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < width; ++i)
        value |= uint32_t{(record[(offset + i) / 8] >> ((offset + i) % 8)) & 1U} << i;
    return value;
}

TEST(BitFieldTest, EveryWidthAtEveryShiftStoresItsLowBitsAndLeavesTheRest)
{
    std::mt19937 random(7);
    for (uint32_t width = 1; width <= 32; ++width) {
        for (uint32_t offset = 0; offset < 40; ++offset) {
            std::vector<uint8_t> record(12);
            for (uint8_t& byte : record)
                byte = static_cast<uint8_t>(random());
            const std::vector<uint8_t> before = record;
            const uint32_t value = random();
            DbSetBits(record.data(), offset, width, value);
            const uint32_t mask = width == 32 ? 0xFFFFFFFF : (1U << width) - 1;
            ASSERT_EQ(ReferenceBits(record, offset, width), value & mask) << width << " at " << offset;
            ASSERT_EQ(DbGetBits(record.data(), offset, width, false), value & mask);
            // Every bit outside the field is as it was.
            for (uint32_t bit = 0; bit < record.size() * 8; ++bit) {
                if (bit >= offset && bit < offset + width)
                    continue;
                ASSERT_EQ((record[bit / 8] >> bit % 8) & 1, (before[bit / 8] >> bit % 8) & 1) << bit;
            }
            // A signed read extends the field's top bit.
            const uint32_t stored = value & mask;
            const bool negative = (stored >> (width - 1)) & 1;
            const uint32_t extended = negative ? stored | ~mask : stored;
            ASSERT_EQ(DbGetBits(record.data(), offset, width, true), extended);
        }
    }
}

TEST(BitFieldTest, WorkedExamples)
{
    std::vector<uint8_t> record(8, 0);
    DbSetBits(record.data(), 5, 3, 0b101);
    EXPECT_EQ(static_cast<int32_t>(DbGetBits(record.data(), 5, 3, true)), -3);
    EXPECT_EQ(DbGetBits(record.data(), 5, 3, false), 5U);

    std::vector<uint8_t> neighbours(8, 0);
    DbSetBits(neighbours.data(), 0, 8, 0xAA);
    DbSetBits(neighbours.data(), 16, 8, 0x55);
    DbSetBits(neighbours.data(), 8, 8, 0x1FF);
    EXPECT_EQ(neighbours[0], 0xAA);
    EXPECT_EQ(neighbours[1], 0xFF);
    EXPECT_EQ(neighbours[2], 0x55);
}

TEST_F(StorageTest, SignedFieldsOfEveryWidthRoundTripTheirRange)
{
    std::vector<DbFieldDesc> columns;
    for (uint32_t width = 1; width <= 32; ++width)
        columns.push_back({FourCc{0x53000000U + width}, DbValueType::Signed, width});
    ASSERT_EQ(DbCreateTable(kTable, columns, 4), DbResult::Ok);
    DbValueList lows;
    DbValueList highs;
    for (uint32_t width = 1; width <= 32; ++width) {
        const int64_t low = -(int64_t{1} << (width - 1));
        const int64_t high = (int64_t{1} << (width - 1)) - 1;
        lows.Add(FourCc{0x53000000U + width}, static_cast<int32_t>(low));
        highs.Add(FourCc{0x53000000U + width}, static_cast<int32_t>(high));
    }
    ASSERT_EQ(DbInsertRow(kTable, lows), DbResult::Ok);
    ASSERT_EQ(DbInsertRow(kTable, highs), DbResult::Ok);
    const DbTable& table = Table();
    for (uint32_t width = 1; width <= 32; ++width) {
        const uint8_t column = table.Find(FourCc{0x53000000U + width});
        EXPECT_EQ(DbReadValue(table, column, table.Record(0)).Int(), lows.Int(FourCc{0x53000000U + width})) << width;
        EXPECT_EQ(DbReadValue(table, column, table.Record(1)).Int(), highs.Int(FourCc{0x53000000U + width})) << width;
    }
}

// ---------------------------------------------------------------------------------------------------------------------
// Layout

TEST_F(StorageTest, ColumnsAreLaidOutByWidthGroupThenCode)
{
    ASSERT_EQ(DbCreateTable(kTable,
                            {{FourCc{300}, DbValueType::Signed, 32},
                             {FourCc{256}, DbValueType::Signed, 16},
                             {FourCc{400}, DbValueType::Unsigned, 1},
                             {FourCc{500}, DbValueType::Unsigned, 8},
                             {FourCc{301}, DbValueType::Unsigned, 16}},
                            1),
              DbResult::Ok);
    const DbTable& table = Table();
    const auto offset = [&](uint32_t code) { return table.columns[table.Find(code)].offset; };
    EXPECT_EQ(offset(300), 0U);
    EXPECT_EQ(offset(256), 32U);
    EXPECT_EQ(offset(301), 48U);
    EXPECT_EQ(offset(500), 64U);
    EXPECT_EQ(offset(400), 72U);
    EXPECT_EQ(table.width, 12U);
    EXPECT_EQ(table.freeBit, 95U);
    EXPECT_EQ(table.Find(3), 3);
    EXPECT_EQ(table.Find(7), kNoColumn);
}

TEST_F(StorageTest, SmallTablesDuplicatesAndColumnLimits)
{
    ASSERT_EQ(DbCreateTable("ONEB"_cc, {{"FLAG"_cc, DbValueType::Unsigned, 1}}, 1), DbResult::Ok);
    EXPECT_EQ(Table("ONEB"_cc).width, 4U);
    EXPECT_EQ(Table("ONEB"_cc).freeBit, 31U);

    ASSERT_EQ(DbCreateTable("DUPS"_cc, {{"SAME"_cc, DbValueType::Unsigned, 3}, {"SAME"_cc, DbValueType::Signed, 5}}, 1),
              DbResult::Ok);
    const DbTable& dups = Table("DUPS"_cc);
    ASSERT_EQ(dups.columns.size(), 2U);
    EXPECT_EQ(dups.columns[0].bits, 3U);
    EXPECT_EQ(dups.columns[1].bits, 5U);

    std::vector<DbFieldDesc> many;
    for (uint32_t i = 0; i < 255; ++i)
        many.push_back({FourCc{1000 + i}, DbValueType::Unsigned, 1});
    EXPECT_EQ(DbCreateTable("MANY"_cc, many, 1), DbResult::TooManyColumns);
    many.pop_back();
    EXPECT_EQ(DbCreateTable("MANY"_cc, many, 1), DbResult::Ok);
    EXPECT_EQ(DbCreateTable("BADC"_cc, {{FourCc{12}, DbValueType::Unsigned, 1}}, 1), DbResult::BadArgument);
    EXPECT_EQ(DbCreateTable("MANY"_cc, {}, 1), DbResult::TableExists);
}

// ---------------------------------------------------------------------------------------------------------------------
// Slots and rows

TEST_F(StorageTest, TextsAreCutToTheFieldAndReadBackWhole)
{
    ASSERT_EQ(DbCreateTable(kTable, {{"NAME"_cc, DbValueType::Text, 96}}, 2), DbResult::Ok);
    ASSERT_EQ(DbInsertRow(kTable, {{"NAME"_cc, "twelve chars"}}), DbResult::Ok);
    ASSERT_EQ(DbInsertRow(kTable, {{"NAME"_cc, "a text of twenty ch."}}), DbResult::Ok);
    const DbTable& table = Table();
    EXPECT_EQ(DbReadValue(table, 0, table.Record(0)).Text(), "twelve chars");
    EXPECT_EQ(DbReadValue(table, 0, table.Record(1)).Text(), "a text of tw");
}

TEST_F(StorageTest, FreedSlotsAreReusedAndAFullTableRefusesUntilReserved)
{
    MakeTable(3);
    ASSERT_EQ(Insert(1, 10), DbResult::Ok);
    ASSERT_EQ(Insert(2, 20), DbResult::Ok);
    ASSERT_EQ(Insert(3, 30), DbResult::Ok);
    DbTable& table = Table();
    DbTableDelete(table, 1);
    ASSERT_EQ(Insert(4, 40), DbResult::Ok);
    EXPECT_EQ(SlotOfKey(4), 1);
    EXPECT_EQ(table.inUse, 3);

    uint32_t before = 0;
    ASSERT_EQ(DbChecksumTables(kDb, std::nullopt, before), DbResult::Ok);
    EXPECT_EQ(Insert(5, 50), DbResult::TableFull);
    uint32_t after = 0;
    ASSERT_EQ(DbChecksumTables(kDb, std::nullopt, after), DbResult::Ok);
    EXPECT_EQ(before, after);

    ASSERT_EQ(DbTableReserve(kTable, 5), DbResult::Ok);
    ASSERT_EQ(Insert(5, 50), DbResult::Ok);
    EXPECT_EQ(SlotOfKey(1), 0);
    EXPECT_EQ(SlotOfKey(5), 3);
    EXPECT_EQ(DbTableReserve(kTable, 5), DbResult::BadArgument);
}

TEST_F(StorageTest, OnDemandStorageComesWithTheFirstRowAndGoesWithTheLast)
{
    MakeTable(4);
    ASSERT_EQ(DbTableSetOnDemandByCode(kTable), DbResult::Ok);
    DbTable& table = Table();
    EXPECT_EQ(table.records, nullptr);
    ASSERT_EQ(Insert(1, 1), DbResult::Ok);
    EXPECT_EQ(table.capacity, 4);
    DbTableDelete(table, 0);
    EXPECT_EQ(table.records, nullptr);
    EXPECT_EQ(table.capacity, 0);
    ASSERT_EQ(Insert(2, 2), DbResult::Ok);
    EXPECT_EQ(table.capacity, 4);
}

TEST_F(StorageTest, FieldsThatTheTableLacksChangeNothing)
{
    MakeTable(2);
    EXPECT_EQ(DbInsertRow(kTable, {{"KEYS"_cc, 1}, {"NOPE"_cc, 2}}), DbResult::NoSuchField);
    EXPECT_EQ(Table().LiveRows(), 0);
}

// ---------------------------------------------------------------------------------------------------------------------
// Row callbacks

struct Seen {
    DbRowEvent event;
    int32_t before;
    int32_t after;
};
std::vector<Seen> gSeen;
DbResult gNested = DbResult::Ok;

void Record(const DbRowChange& change)
{
    gSeen.push_back({change.event, change.before ? change.before.Int("KEYS"_cc) : -1,
                     change.after ? change.after.Int("KEYS"_cc) : -1});
}
void Other(const DbRowChange&) {}
void Third(const DbRowChange&) {}
void Fourth(const DbRowChange&) {}
void Fifth(const DbRowChange&) {}
void InsertIntoOwnTable(const DbRowChange&)
{
    gNested = DbInsertRow(kTable, {{"KEYS"_cc, 99}});
}

TEST_F(StorageTest, RowCallbacksSeeEachChangeWithTheRowBeforeAndAfter)
{
    MakeTable(4);
    gSeen.clear();
    ASSERT_EQ(DbTableBindCallback(kTable, &Record), DbResult::Ok);
    EXPECT_EQ(DbTableBindCallback(kTable, &Record), DbResult::AlreadyBound);
    ASSERT_EQ(Insert(7, 1), DbResult::Ok);
    DbTable& table = Table();
    const uint8_t keys = table.Find("KEYS"_cc);
    ASSERT_EQ(
        DbTableUpdate(table, 0, [&](uint8_t* record) { return DbWriteValue(table.columns[keys], DbValue(8), record); }),
        DbResult::Ok);
    DbTableDelete(table, 0);
    ASSERT_EQ(gSeen.size(), 3U);
    EXPECT_EQ(gSeen[0].event, DbRowEvent::Inserted);
    EXPECT_EQ(gSeen[0].after, 7);
    EXPECT_EQ(gSeen[1].event, DbRowEvent::Updated);
    EXPECT_EQ(gSeen[1].before, 7);
    EXPECT_EQ(gSeen[1].after, 8);
    EXPECT_EQ(gSeen[2].event, DbRowEvent::Deleted);
    EXPECT_EQ(gSeen[2].before, 8);

    ASSERT_EQ(DbTableBindCallback(kTable, &Other), DbResult::Ok);
    ASSERT_EQ(DbTableBindCallback(kTable, &Third), DbResult::Ok);
    ASSERT_EQ(DbTableBindCallback(kTable, &Fourth), DbResult::Ok);
    EXPECT_EQ(DbTableBindCallback(kTable, &Fifth), DbResult::OutOfMemory);
    for (DbRowCallback callback : {&Record, &Other, &Third, &Fourth})
        ASSERT_EQ(DbTableUnbindCallback(kTable, callback), DbResult::Ok);
    EXPECT_TRUE(table.after.empty());
    EXPECT_EQ(DbTableUnbindCallback(kTable, &Record), DbResult::NotBound);
}

TEST_F(StorageTest, ACallbackCantChangeTheTableThatCallsIt)
{
    MakeTable(4);
    ASSERT_EQ(DbTableBindCallback(kTable, &InsertIntoOwnTable), DbResult::Ok);
    ASSERT_EQ(Insert(1, 1), DbResult::Ok);
    EXPECT_EQ(gNested, DbResult::TableBusy);
    EXPECT_EQ(Table().LiveRows(), 1);
}

// ---------------------------------------------------------------------------------------------------------------------
// Indexes

TEST_F(StorageTest, EqualKeysComeNewestFirstAndDescendingKeysReverse)
{
    MakeTable(10);
    for (const auto& [key, value] : std::vector<std::pair<int32_t, uint32_t>>{{5, 1}, {0, 2}, {-3, 3}, {0, 4}, {0, 5}})
        ASSERT_EQ(Insert(key, value), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "DESC"_cc, {{"KEYS"_cc, DbDirection::Descending}}), DbResult::Ok);
    const DbIndex& index = *DbIndexFind(Table(), "DESC"_cc);
    EXPECT_EQ(KeysInOrder(index), (std::vector<int32_t>{5, 0, 0, 0, -3}));
    // Equal keys: the row entered last comes first, and a later insert goes before them all.
    std::vector<uint32_t> values;
    const DbTable& table = Table();
    for (uint16_t slot = index.First(); slot != kNoSlot; slot = index.Next(slot))
        values.push_back(DbReadNumber(table.columns[table.Find("VALU"_cc)], table.Record(slot)));
    EXPECT_EQ(values, (std::vector<uint32_t>{1, 5, 4, 2, 3}));
    ASSERT_EQ(Insert(0, 6), DbResult::Ok);
    EXPECT_EQ(DbReadNumber(table.columns[table.Find("VALU"_cc)], table.Record(index.Next(index.First()))), 6U);
}

TEST_F(StorageTest, AnIndexMadeAgainOnRowsUnchangedSinceItsDropWalksAsOneBuiltAfresh)
{
    MakeTable(10);
    for (const auto& [key, value] : std::vector<std::pair<int32_t, uint32_t>>{{5, 1}, {0, 2}, {7, 3}, {0, 4}})
        ASSERT_EQ(Insert(key, value), DbResult::Ok);
    const DbOrder keys{{"KEYS"_cc}};
    const auto values = [](FourCc id) {
        std::vector<uint32_t> order;
        const DbTable& table = Table();
        const DbIndex& index = *DbIndexFind(table, id);
        for (uint16_t slot = index.First(); slot != kNoSlot; slot = index.Next(slot))
            order.push_back(DbReadNumber(table.columns[table.Find("VALU"_cc)], table.Record(slot)));
        return order;
    };
    const auto makeAgain = [&] {
        ASSERT_EQ(DbDropIndex(kTable, "ORDR"_cc), DbResult::Ok);
        ASSERT_EQ(DbCreateIndex(kTable, "ORDR"_cc, keys), DbResult::Ok);
    };
    ASSERT_EQ(DbCreateIndex(kTable, "ORDR"_cc, keys), DbResult::Ok);

    // A row arrives in the first slot while the index lives, with a key that others have: it stands first among them,
    // where a build would put it last.
    ASSERT_EQ(DbDelete(kTable, DbCol("VALU"_cc) == 1), DbResult::Ok);
    ASSERT_EQ(Insert(0, 5), DbResult::Ok);
    makeAgain();
    ASSERT_EQ(DbCreateIndex(kTable, "FRSA"_cc, keys), DbResult::Ok);
    EXPECT_EQ(values("ORDR"_cc), values("FRSA"_cc));
    EXPECT_EQ(values("ORDR"_cc), (std::vector<uint32_t>{4, 2, 5, 3}));

    // One arrives in an early slot with a key of its own, so that the index's order is a build's; what comes after
    // the index is made again finds it as it would find a fresh one.
    ASSERT_EQ(DbDelete(kTable, DbCol("VALU"_cc) == 2), DbResult::Ok);
    ASSERT_EQ(Insert(6, 8), DbResult::Ok);
    makeAgain();
    ASSERT_EQ(DbCreateIndex(kTable, "FRSB"_cc, keys), DbResult::Ok);
    ASSERT_EQ(DbUpdate(kTable, DbCol("VALU"_cc) == 8, {{"KEYS"_cc, 7}}), DbResult::Ok);
    ASSERT_EQ(Insert(0, 9), DbResult::Ok);
    EXPECT_EQ(values("ORDR"_cc), values("FRSB"_cc));
    EXPECT_EQ(values("ORDR"_cc), (std::vector<uint32_t>{9, 4, 5, 8, 3}));

    // Rows that come after the drop are in the index made again.
    ASSERT_EQ(DbDropIndex(kTable, "ORDR"_cc), DbResult::Ok);
    ASSERT_EQ(Insert(-1, 10), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "ORDR"_cc, keys), DbResult::Ok);
    EXPECT_EQ(values("ORDR"_cc), (std::vector<uint32_t>{10, 9, 4, 5, 3, 8}));
    // And an index of another definition under the same name is built for what it asks.
    ASSERT_EQ(DbDropIndex(kTable, "ORDR"_cc), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "ORDR"_cc, {{"KEYS"_cc, DbDirection::Descending}}), DbResult::Ok);
    EXPECT_EQ(values("ORDR"_cc), (std::vector<uint32_t>{3, 8, 9, 4, 5, 10}));
}

TEST_F(StorageTest, SeekFindsWhereTheMatchingRowsBegin)
{
    MakeTable(10);
    for (const int32_t key : {10, 12, 5, 10})
        ASSERT_EQ(Insert(key, 0), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "ASCE"_cc, {{"KEYS"_cc}}), DbResult::Ok);
    const DbIndex& index = *DbIndexFind(Table(), "ASCE"_cc);
    const auto keyAt = [&](uint16_t slot) {
        return slot == kNoSlot ? -999 : DbReadValue(Table(), 0, Table().Record(slot)).Int();
    };
    const DbKeyProbe ten{10, {}};
    EXPECT_EQ(keyAt(index.Seek(ten, DbOp::Greater)), 12);
    EXPECT_EQ(index.Seek(ten, DbOp::GreaterOrEqual), index.Next(index.First()));
    EXPECT_EQ(index.Seek({11, {}}, DbOp::Equal), kNoSlot);
    EXPECT_EQ(keyAt(index.Seek(ten, DbOp::Equal)), 10);
    EXPECT_EQ(index.Seek(ten, DbOp::Less), index.First());
    EXPECT_EQ(index.Seek({5, {}}, DbOp::Less), kNoSlot);
    EXPECT_EQ(index.Seek({13, {}}, DbOp::Greater), kNoSlot);
}

TEST_F(StorageTest, SeeksOnSignedKeysEitherWayFindTheFirstEntryThatSatisfiesTheTestAsRowsChange)
{
    MakeTable(16);
    for (const int32_t key : {-7, 3, -7, 0, 12, -2048, 2047})
        ASSERT_EQ(Insert(key, 0), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "ASCE"_cc, {{"KEYS"_cc}}), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "DESC"_cc, {{"KEYS"_cc, DbDirection::Descending}}), DbResult::Ok);
    const auto keyOf = [](uint16_t slot) { return DbReadValue(Table(), 0, Table().Record(slot)).Int(); };
    const auto holds = [](int32_t key, DbOp op, int32_t value) {
        switch (op) {
        case DbOp::Less:
            return key < value;
        case DbOp::LessOrEqual:
            return key <= value;
        case DbOp::Equal:
            return key == value;
        case DbOp::Greater:
            return key > value;
        default:
            return key >= value;
        }
    };
    // Where the matching rows begin is the first entry in the index's order that matches, found by a walk.
    const auto checkEverySeek = [&](std::string_view when) {
        for (const FourCc id : {"ASCE"_cc, "DESC"_cc}) {
            const DbIndex& index = *DbIndexFind(Table(), id);
            for (const DbOp op : {DbOp::Less, DbOp::LessOrEqual, DbOp::Equal, DbOp::Greater, DbOp::GreaterOrEqual}) {
                for (const int32_t value : {-2049, -2048, -8, -7, -1, 0, 5, 12, 2047}) {
                    uint16_t expected = index.First();
                    while (expected != kNoSlot && !holds(keyOf(expected), op, value))
                        expected = index.Next(expected);
                    const DbKeyProbe probe{static_cast<uint32_t>(value), {}};
                    EXPECT_EQ(index.Seek(probe, op), expected)
                        << when << ": " << ToString(id) << " op " << static_cast<uint32_t>(op) << " value " << value;
                }
            }
        }
    };
    checkEverySeek("as built");
    ASSERT_EQ(DbUpdate(kTable, DbCol("KEYS"_cc) == -7, {{"KEYS"_cc, 20}}), DbResult::Ok);
    ASSERT_EQ(DbDelete(kTable, DbCol("KEYS"_cc) == 0), DbResult::Ok);
    ASSERT_EQ(Insert(-1, 0), DbResult::Ok);
    ASSERT_EQ(Insert(5, 0), DbResult::Ok);
    EXPECT_EQ(KeysInOrder(*DbIndexFind(Table(), "DESC"_cc)), (std::vector<int32_t>{2047, 20, 20, 12, 5, 3, -1, -2048}));
    checkEverySeek("after changes");
}

TEST_F(StorageTest, AnIndexFilledAtOnceCountsItsEntriesAsMovedAsOneFilledRowByRowOrTakenBack)
{
    // A walk's row numbers are trusted while the moves stand still: every fill must count.
    MakeTable(16);
    for (const int32_t key : {4, 1, 5, 2, 3})
        ASSERT_EQ(Insert(key, 0), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "BULK"_cc, {{"KEYS"_cc}}), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "EACH"_cc, {{"KEYS"_cc}}, {}, DbUniqueness::Unique), DbResult::Ok);
    EXPECT_EQ(DbIndexFind(Table(), "BULK"_cc)->moves, 5u);
    EXPECT_EQ(DbIndexFind(Table(), "EACH"_cc)->moves, 5u);
    ASSERT_EQ(DbDropIndex(kTable, "BULK"_cc), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "BULK"_cc, {{"KEYS"_cc}}), DbResult::Ok);
    EXPECT_EQ(DbIndexFind(Table(), "BULK"_cc)->moves, 5u);
    EXPECT_EQ(KeysInOrder(*DbIndexFind(Table(), "BULK"_cc)), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(StorageTest, AUniqueIndexRefusesEqualKeysOnInsertAndUpdateAndChangesNothing)
{
    MakeTable(10);
    for (const int32_t key : {4, 2, 6, 1, 3})
        ASSERT_EQ(Insert(key, key * 10), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "UNIQ"_cc, {{"KEYS"_cc}}, {}, DbUniqueness::Unique), DbResult::Ok);
    DbTable& table = Table();
    DbIndex& index = *DbIndexFind(table, "UNIQ"_cc);
    // The root and every other row refuse an equal key.
    for (const int32_t key : {4, 2, 6, 1, 3})
        EXPECT_EQ(Insert(key, 0), DbResult::DuplicateKey) << key;
    EXPECT_EQ(table.LiveRows(), 5);
    EXPECT_EQ(table.inUse, 5);

    gSeen.clear();
    ASSERT_EQ(DbTableBindCallback(kTable, &Record), DbResult::Ok);
    const uint16_t slot = SlotOfKey(2);
    const std::vector<uint8_t> before(table.Record(slot), table.Record(slot) + table.width);
    const uint8_t keys = table.Find("KEYS"_cc);
    const uint8_t value = table.Find("VALU"_cc);
    const auto toFour = [&](uint8_t* record) {
        DB_TRY(DbWriteValue(table.columns[value], DbValue(77), record));
        return DbWriteValue(table.columns[keys], DbValue(4), record);
    };
    EXPECT_EQ(DbTableUpdate(table, slot, toFour), DbResult::DuplicateKey);
    EXPECT_EQ(std::vector<uint8_t>(table.Record(slot), table.Record(slot) + table.width), before);
    EXPECT_EQ(KeysInOrder(index), (std::vector<int32_t>{1, 2, 3, 4, 6}));
    EXPECT_TRUE(gSeen.empty());

    // A key that nobody holds moves the row.
    const auto toFive = [&](uint8_t* record) { return DbWriteValue(table.columns[keys], DbValue(5), record); };
    ASSERT_EQ(DbTableUpdate(table, slot, toFive), DbResult::Ok);
    EXPECT_EQ(KeysInOrder(index), (std::vector<int32_t>{1, 3, 4, 5, 6}));
}

TEST_F(StorageTest, TextKeysStayRightWhenTheRecordBlockMoves)
{
    MakeTable(2);
    ASSERT_EQ(Insert(1, 0, "pear"), DbResult::Ok);
    ASSERT_EQ(Insert(2, 0, "apple"), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "TEXT"_cc, {{"NAME"_cc}}, {}, DbUniqueness::Unique), DbResult::Ok);
    ASSERT_EQ(DbTableReserve(kTable, 200), DbResult::Ok);
    for (int32_t i = 0; i < 100; ++i)
        ASSERT_EQ(Insert(10 + i, 0, "fruit" + std::to_string(i)), DbResult::Ok);
    EXPECT_EQ(Insert(3, 0, "pear"), DbResult::DuplicateKey);
    const DbIndex& index = *DbIndexFind(Table(), "TEXT"_cc);
    EXPECT_EQ(KeysInOrder(index).front(), 2);
    EXPECT_EQ(KeysInOrder(index).back(), 1);
}

// ---------------------------------------------------------------------------------------------------------------------
// Cursors

TEST_F(StorageTest, TableCursorsMoveByLiveRows)
{
    MakeTable(8);
    for (int32_t key = 0; key < 6; ++key)
        ASSERT_EQ(Insert(key, 0), DbResult::Ok);
    DbTableDelete(Table(), 2);  // five live rows: 0 1 3 4 5
    DbCursor* cursor = nullptr;
    ASSERT_EQ(DbCursorOpenTable(Table(), DbCursorFreeId(), cursor), DbResult::Ok);
    DbValueList fields{"KEYS"_cc};
    ASSERT_EQ(DbCursorMove(cursor->id, DbWhence::First, 4, &fields), DbResult::Ok);
    EXPECT_EQ(fields.Int("KEYS"_cc), 5);
    EXPECT_EQ(DbCursorMove(cursor->id, DbWhence::First, 5, &fields), DbResult::PastLastRow);
    ASSERT_EQ(DbCursorMove(cursor->id, DbWhence::First, 2, &fields), DbResult::Ok);
    EXPECT_EQ(fields.Int("KEYS"_cc), 3);
    ASSERT_EQ(DbCursorMove(cursor->id, DbWhence::Current, -1, &fields), DbResult::Ok);
    EXPECT_EQ(fields.Int("KEYS"_cc), 1);
    // A table cursor stays on the slot of a deleted row: one step on is the next live row, one step back the one
    // before.
    DbTableDelete(Table(), 1);  // 0 3 4 5
    ASSERT_EQ(DbCursorMove(cursor->id, DbWhence::Current, 1, &fields), DbResult::Ok);
    EXPECT_EQ(fields.Int("KEYS"_cc), 3);
    DbTableDelete(Table(), 3);  // 0 4 5
    ASSERT_EQ(DbCursorMove(cursor->id, DbWhence::Current, -1, &fields), DbResult::Ok);
    EXPECT_EQ(fields.Int("KEYS"_cc), 0);
    ASSERT_EQ(DbCursorMove(cursor->id, DbWhence::First, 1, &fields), DbResult::Ok);
    EXPECT_EQ(fields.Int("KEYS"_cc), 4);
    DbTableDelete(Table(), 4);  // 0 5
    ASSERT_EQ(DbCursorMove(cursor->id, DbWhence::Current, 2, &fields), DbResult::PastLastRow);
    ASSERT_EQ(DbCursorMove(cursor->id, DbWhence::Last, 0, &fields), DbResult::Ok);
    EXPECT_EQ(fields.Int("KEYS"_cc), 5);
    int32_t rows = 0;
    ASSERT_EQ(DbCursorRowCount(cursor->id, rows), DbResult::Ok);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(DbDropTable(kTable), DbResult::TableInUse);
    EXPECT_EQ(DbCursorClose(cursor->id), DbResult::Ok);
    EXPECT_EQ(DbDropTable(kTable), DbResult::Ok);
}

TEST_F(StorageTest, IndexCursorsFollowDeletesAndOutliveTheirIndex)
{
    MakeTable(12);
    for (int32_t key = 1; key <= 10; ++key)
        ASSERT_EQ(Insert(key, 0), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "ORDR"_cc, {{"KEYS"_cc}}), DbResult::Ok);
    DbCursor* cursor = nullptr;
    ASSERT_EQ(DbCursorOpenIndex(*DbIndexFind(Table(), "ORDR"_cc), DbCursorFreeId(), cursor), DbResult::Ok);
    const DbCursorId id = cursor->id;
    DbValueList fields{"KEYS"_cc};
    // From the first row, a long step walks back from the last one.
    ASSERT_EQ(DbCursorMove(id, DbWhence::First, 7, &fields), DbResult::Ok);
    EXPECT_EQ(fields.Int("KEYS"_cc), 8);
    EXPECT_EQ(DbCursorMove(id, DbWhence::First, -1, &fields), DbResult::BeforeFirstRow);

    // Deleting the row under the cursor leaves it on the one before.
    ASSERT_EQ(DbCursorMove(id, DbWhence::First, 4, &fields), DbResult::Ok);
    ASSERT_EQ(fields.Int("KEYS"_cc), 5);
    DbTableDelete(Table(), SlotOfKey(5));
    ASSERT_EQ(DbCursorMove(id, DbWhence::Current, 0, &fields), DbResult::Ok);
    EXPECT_EQ(fields.Int("KEYS"_cc), 4);
    // Deleting the first row under it leaves it on the new first one.
    ASSERT_EQ(DbCursorMove(id, DbWhence::First, 0, &fields), DbResult::Ok);
    DbTableDelete(Table(), SlotOfKey(1));
    ASSERT_EQ(DbCursorMove(id, DbWhence::Current, 0, &fields), DbResult::Ok);
    EXPECT_EQ(fields.Int("KEYS"_cc), 2);

    // A dropped index stays with its cursor, and keeps up with inserts, until the cursor closes.
    ASSERT_EQ(DbDropIndex(kTable, "ORDR"_cc), DbResult::Ok);
    EXPECT_FALSE(DbIndexExists(kTable, "ORDR"_cc));
    ASSERT_EQ(Insert(0, 0), DbResult::Ok);
    ASSERT_EQ(DbCursorMove(id, DbWhence::First, 0, &fields), DbResult::Ok);
    EXPECT_EQ(fields.Int("KEYS"_cc), 0);
    ASSERT_EQ(Table().indexes.size(), 1U);
    ASSERT_EQ(DbCursorClose(id), DbResult::Ok);
    EXPECT_TRUE(Table().indexes.empty());
    EXPECT_EQ(DbCursorClose(id), DbResult::NoSuchCursor);
}

TEST_F(StorageTest, TheGamesCursorPoolHoldsTwentyFive)
{
    MakeTable(1);
    std::vector<DbCursorId> ids;
    for (int i = 0; i < 25; ++i) {
        DbCursor* cursor = nullptr;
        ASSERT_EQ(DbCursorOpenTable(Table(), DbCursorFreeId(), cursor), DbResult::Ok) << i;
        ids.push_back(cursor->id);
    }
    DbCursor* cursor = nullptr;
    EXPECT_EQ(DbCursorOpenTable(Table(), DbCursorFreeId(), cursor), DbResult::OutOfMemory);
    EXPECT_EQ(DbFirstCursorId(), ids.back());
    ASSERT_EQ(DbCursorClose(ids[3]), DbResult::Ok);
    ASSERT_EQ(DbCursorOpenTable(Table(), DbCursorFreeId(), cursor), DbResult::Ok);
    EXPECT_EQ(cursor->id, ids[3]);
}

TEST_F(StorageTest, CursorsOfABusyDatabaseRefuseToMove)
{
    MakeTable(2);
    ASSERT_EQ(Insert(1, 1), DbResult::Ok);
    DbCursor* cursor = nullptr;
    ASSERT_EQ(DbCursorOpenTable(Table(), DbCursorFreeId(), cursor), DbResult::Ok);
    Table().database->state = 1;
    int32_t rows = 0;
    EXPECT_EQ(DbCursorMove(cursor->id, DbWhence::First, 0), DbResult::DatabaseBusy);
    EXPECT_EQ(DbCursorRowCount(cursor->id, rows), DbResult::DatabaseBusy);
    EXPECT_EQ(DbCursorClose(cursor->id), DbResult::DatabaseBusy);
    Table().database->state = 0;
    EXPECT_EQ(DbCursorClose(cursor->id), DbResult::Ok);
}

TEST_F(StorageTest, ACursorMakesATableOfItsRowsInItsOrder)
{
    MakeTable(6);
    for (const int32_t key : {3, 1, 2})
        ASSERT_EQ(Insert(key, static_cast<uint32_t>(key * 100), "n" + std::to_string(key)), DbResult::Ok);
    ASSERT_EQ(DbCreateIndex(kTable, "ORDR"_cc, {{"KEYS"_cc}}), DbResult::Ok);
    DbCursor* cursor = nullptr;
    ASSERT_EQ(DbCursorOpenIndex(*DbIndexFind(Table(), "ORDR"_cc), DbCursorFreeId(), cursor), DbResult::Ok);
    DbStatus status;
    ASSERT_EQ(DbCursorToTable("COPY"_cc, cursor->id, {"NAME"_cc, "VALU"_cc}, &status), DbResult::Ok);
    EXPECT_EQ(status.rows, 3);
    EXPECT_EQ(DbCursorToTable("COPY"_cc, cursor->id, {"NAME"_cc}, &status), DbResult::TableExists);
    const DbTable& copy = Table("COPY"_cc);
    EXPECT_EQ(copy.capacity, 3);
    EXPECT_EQ(copy.flags & kTableSaved, 0U);
    for (uint16_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(DbReadValue(copy, copy.Find("NAME"_cc), copy.Record(slot)).Text(), "n" + std::to_string(slot + 1));
        EXPECT_EQ(DbReadValue(copy, copy.Find("VALU"_cc), copy.Record(slot)).Int(), (slot + 1) * 100);
    }
    EXPECT_EQ(DbCursorClose(cursor->id), DbResult::Ok);
}

/// Every pair of live rows of two tables whose first columns are equal: a join as the statements would walk it.
class EqualKeys final : public DbCombinations {
public:
    EqualKeys(DbTable& left, DbTable& right) : tables_{&left, &right} {}
    size_t TableCount() const override { return 2; }
    DbTable& Table(size_t position) const override { return *tables_[position]; }
    DbResult Gather(const std::function<DbResult(std::span<const uint16_t>)>& add) override
    {
        for (uint16_t a = DbLiveFrom(*tables_[0], 0); a != kNoSlot; a = DbLiveFrom(*tables_[0], a + 1u))
            for (uint16_t b = DbLiveFrom(*tables_[1], 0); b != kNoSlot; b = DbLiveFrom(*tables_[1], b + 1u))
                if (DbReadNumber(tables_[0]->columns[0], tables_[0]->Record(a)) ==
                    DbReadNumber(tables_[1]->columns[0], tables_[1]->Record(b))) {
                    const uint16_t slots[] = {a, b};
                    DB_TRY(add(slots));
                }
        return DbResult::Ok;
    }
    bool Uses(const DbTable& table, uint8_t) const override { return &table == tables_[0] || &table == tables_[1]; }

private:
    std::array<DbTable*, 2> tables_;
};

TEST_F(StorageTest, JoinCursorsOrderTheirRowsAndKeepUpWithChanges)
{
    MakeTable(10);
    ASSERT_EQ(
        DbCreateTable("SIDE"_cc, {{"SKEY"_cc, DbValueType::Signed, 12}, {"SVAL"_cc, DbValueType::Unsigned, 8}}, 10),
        DbResult::Ok);
    for (const int32_t key : {1, 2, 3})
        ASSERT_EQ(Insert(key, static_cast<uint32_t>(10 * key)), DbResult::Ok);
    for (const auto& [key, value] : std::vector<std::pair<int32_t, uint32_t>>{{2, 7}, {3, 9}, {3, 8}, {4, 1}})
        ASSERT_EQ(DbInsertRow("SIDE"_cc, {{"SKEY"_cc, key}, {"SVAL"_cc, value}}), DbResult::Ok);
    DbTable& side = Table("SIDE"_cc);
    DbCursor* cursor = nullptr;
    // Ordered by the side's value, descending.
    ASSERT_EQ(DbCursorOpenJoin(std::make_unique<EqualKeys>(Table(), side), {{1, side.Find("SVAL"_cc), false}},
                               DbCursorFreeId(), cursor),
              DbResult::Ok);
    const DbCursorId id = cursor->id;
    const auto walk = [&] {
        std::vector<uint32_t> values;
        DbValueList fields{DbField("SIDE"_cc, "SVAL"_cc)};
        for (DbResult moved = DbCursorMove(id, DbWhence::First, 0, &fields); moved == DbResult::Ok;
             moved = DbCursorMove(id, DbWhence::Current, 1, &fields))
            values.push_back(fields[0].Bits());
        return values;
    };
    EXPECT_EQ(walk(), (std::vector<uint32_t>{9, 8, 7}));
    int32_t rows = 0;
    ASSERT_EQ(DbCursorRowCount(id, rows), DbResult::Ok);
    EXPECT_EQ(rows, 3);

    // Deleting a row takes its records out; the cursor on it steps back.
    DbValueList fields{DbField("SIDE"_cc, "SVAL"_cc), "VALU"_cc};
    ASSERT_EQ(DbCursorMove(id, DbWhence::First, 1, &fields), DbResult::Ok);
    ASSERT_EQ(fields[0].Bits(), 8U);
    EXPECT_EQ(fields[1].Bits(), 30U);
    DbTableDelete(side, 2);
    ASSERT_EQ(DbCursorMove(id, DbWhence::Current, 0, &fields), DbResult::Ok);
    EXPECT_EQ(fields[0].Bits(), 9U);
    EXPECT_EQ(walk(), (std::vector<uint32_t>{9, 7}));

    // An insert gathers the rows again and leaves the cursor on the record with the same keys.
    ASSERT_EQ(DbCursorMove(id, DbWhence::First, 1, &fields), DbResult::Ok);
    ASSERT_EQ(fields[0].Bits(), 7U);
    ASSERT_EQ(DbInsertRow("SIDE"_cc, {{"SKEY"_cc, 1}, {"SVAL"_cc, 12}}), DbResult::Ok);
    ASSERT_EQ(DbCursorMove(id, DbWhence::Current, 0, &fields), DbResult::Ok);
    EXPECT_EQ(fields[0].Bits(), 7U);
    EXPECT_EQ(walk(), (std::vector<uint32_t>{12, 9, 7}));
    EXPECT_EQ(DbDropTable("SIDE"_cc), DbResult::TableInUse);
    EXPECT_EQ(DbCursorClose(id), DbResult::Ok);
}

TEST_F(StorageTest, CursorCallbacksHearOfChangedRows)
{
    MakeTable(4);
    ASSERT_EQ(DbCreateIndex(kTable, "ORDR"_cc, {{"KEYS"_cc}}), DbResult::Ok);
    DbCursor* scan = nullptr;
    DbCursor* walk = nullptr;
    ASSERT_EQ(DbCursorOpenTable(Table(), DbCursorFreeId(), scan), DbResult::Ok);
    ASSERT_EQ(DbCursorOpenIndex(*DbIndexFind(Table(), "ORDR"_cc), DbCursorFreeId(), walk), DbResult::Ok);
    std::vector<DbCursorId> heard;
    ASSERT_EQ(DbCursorSetCallback(scan->id, [&](DbCursorId id) { heard.push_back(id); }), DbResult::Ok);
    ASSERT_EQ(DbCursorSetCallback(walk->id, [&](DbCursorId id) { heard.push_back(id); }), DbResult::Ok);
    EXPECT_EQ(DbCursorSetCallback(walk->id, [](DbCursorId) {}), DbResult::AlreadyBound);
    ASSERT_EQ(Insert(1, 1), DbResult::Ok);
    EXPECT_EQ(heard.size(), 2U);
    heard.clear();
    EXPECT_EQ(Insert(1, 1), DbResult::Ok);
    EXPECT_EQ(heard.size(), 2U);
    std::vector<DbTableId> tables;
    ASSERT_EQ(DbCursorTables(walk->id, tables), DbResult::Ok);
    ASSERT_EQ(tables.size(), 1U);
    EXPECT_EQ(tables[0].database, kDb);
    EXPECT_EQ(tables[0].table, kTable);
}

// ---------------------------------------------------------------------------------------------------------------------
// Databases and the use stack

TEST_F(StorageTest, TheUseStackChoosesTheDatabase)
{
    ASSERT_EQ(DbUsePop(), DbResult::Ok);
    EXPECT_EQ(DbFindTable(kTable), DbResult::DatabaseNotOpen);
    ASSERT_EQ(DbAttach("FRAN"_cc), DbResult::Ok);
    ASSERT_EQ(DbAttach("LEAG"_cc), DbResult::Ok);
    EXPECT_EQ(DbAttach("LEAG"_cc), DbResult::DatabaseCodeInUse);
    ASSERT_EQ(DbCreateTable({"FRAN"_cc, "TEAM"_cc}, {}, 1), DbResult::Ok);
    ASSERT_EQ(DbCreateTable({"FRAN"_cc, "PLAY"_cc}, {}, 1), DbResult::Ok);
    ASSERT_EQ(DbCreateTable({"LEAG"_cc, "TEAM"_cc}, {}, 1), DbResult::Ok);
    const DbTableId bindings[] = {{"LEAG"_cc, "TEAM"_cc}};
    {
        const DbUseScope scope("FRAN"_cc, bindings);
        ASSERT_EQ(scope.Result(), DbResult::Ok);
        EXPECT_EQ(DbUseLookup("TEAM"_cc), "LEAG"_cc);
        EXPECT_EQ(DbUseLookup("PLAY"_cc), "FRAN"_cc);
        EXPECT_EQ(DbCurrentDatabase(), "FRAN"_cc);
    }
    EXPECT_EQ(DbCurrentDatabase(), kDefaultDb);
    EXPECT_EQ(DbUsePop(), DbResult::DatabaseNotOpen);

    ASSERT_EQ(DbUsePush("FRAN"_cc), DbResult::Ok);
    FourCc temp = FourCc::None;
    ASSERT_EQ(DbCreateTable(FourCc{256}, {}, 0), DbResult::Ok);
    ASSERT_EQ(DbCreateTable(FourCc{257}, {}, 0), DbResult::Ok);
    ASSERT_EQ(DbFreeTempTableCode(kDefaultDb, temp), DbResult::Ok);
    EXPECT_EQ(temp, FourCc{258});
    ASSERT_EQ(DbFreeDatabaseCode(temp), DbResult::Ok);
    EXPECT_EQ(temp, FourCc{static_cast<uint32_t>(-256)});
    EXPECT_EQ(DbClose("LEAG"_cc), DbResult::Ok);
    EXPECT_EQ(DbAttach("LEAG"_cc), DbResult::Ok);
}

TEST_F(StorageTest, ContentChecksumsIgnoreWhereRowsLieUnlessAskedNotTo)
{
    ASSERT_EQ(DbAttach("OTHR"_cc), DbResult::Ok);
    const std::vector<DbFieldDesc> columns{{"KEYS"_cc, DbValueType::Signed, 12}, {"NAME"_cc, DbValueType::Text, 32}};
    ASSERT_EQ(DbCreateTable({kDb, kTable}, columns, 4), DbResult::Ok);
    ASSERT_EQ(DbCreateTable({"OTHR"_cc, kTable}, columns, 4), DbResult::Ok);
    for (const int32_t key : {1, 2, 3})
        ASSERT_EQ(DbInsertRow({kDb, kTable}, {{"KEYS"_cc, key}, {"NAME"_cc, std::to_string(key)}}), DbResult::Ok);
    for (const int32_t key : {3, 1, 2})
        ASSERT_EQ(DbInsertRow({"OTHR"_cc, kTable}, {{"KEYS"_cc, key}, {"NAME"_cc, std::to_string(key)}}), DbResult::Ok);
    const auto content = [](FourCc database, DbRowOrder order) {
        uint32_t checksum = 0;
        EXPECT_EQ(DbContentChecksum(database, std::nullopt, order, checksum), DbResult::Ok);
        return checksum;
    };
    EXPECT_EQ(content(kDb, DbRowOrder::Ignored), content("OTHR"_cc, DbRowOrder::Ignored));
    EXPECT_NE(content(kDb, DbRowOrder::Counts), content("OTHR"_cc, DbRowOrder::Counts));
    uint32_t a = 0;
    uint32_t b = 0;
    ASSERT_EQ(DbChecksumTables(kDb, std::nullopt, a), DbResult::Ok);
    ASSERT_EQ(DbChecksumTables("OTHR"_cc, std::nullopt, b), DbResult::Ok);
    EXPECT_NE(a, b);
    // Unsaved tables count for none of them.
    ASSERT_EQ(DbTableSetSaveFlag({kDb, kTable}, DbSaveFlag::NotSaved), DbResult::Ok);
    ASSERT_EQ(DbChecksum(kDb, a), DbResult::Ok);
    EXPECT_EQ(a, kCrcStart);
    EXPECT_EQ(DbChecksum("NONE"_cc, a), DbResult::DatabaseNotOpen);
}

TEST_F(StorageTest, RenamingADatabaseFollowsItsUseEntries)
{
    ASSERT_EQ(DbAttach("OTHR"_cc), DbResult::Ok);
    EXPECT_EQ(DbRename(kDb, "OTHR"_cc), DbResult::DatabaseCodeInUse);
    EXPECT_EQ(DbRename("NONE"_cc, "NEWC"_cc), DbResult::DatabaseNotOpen);
    ASSERT_EQ(DbRename(kDb, "NEWC"_cc), DbResult::Ok);
    EXPECT_EQ(DbCurrentDatabase(), "NEWC"_cc);
    EXPECT_FALSE(DbIsOpen(kDb));
    EXPECT_EQ(DbListDatabases(), (std::vector<FourCc>{"NEWC"_cc, "OTHR"_cc}));
}

TEST_F(StorageTest, PlannedCapacityBelongsToTablesOnDemand)
{
    MakeTable(6);
    EXPECT_EQ(DbTableSetPlannedCapacity(kTable, 9), DbResult::BadArgument);
    ASSERT_EQ(Insert(1, 1), DbResult::Ok);
    ASSERT_EQ(DbTableSetOnDemandByCode(kTable), DbResult::Ok);
    bool onDemand = false;
    int32_t planned = 0;
    ASSERT_EQ(DbTableGetOnDemand(kTable, onDemand, planned), DbResult::Ok);
    EXPECT_TRUE(onDemand);
    EXPECT_EQ(planned, 6);
    EXPECT_EQ(DbTableSetPlannedCapacity(kTable, 0), DbResult::BadArgument);
    ASSERT_EQ(DbTableSetPlannedCapacity(kTable, 9), DbResult::Ok);
    DbTableDelete(Table(), 0);
    EXPECT_EQ(DbTableSetPlannedCapacity(kTable, 9), DbResult::TableFull);
    ASSERT_EQ(Insert(2, 2), DbResult::Ok);
    EXPECT_EQ(Table().capacity, 9);
}

std::vector<DbNotice> gNotices;
void Hear(const DbNotice& notice)
{
    gNotices.push_back(notice);
}

TEST_F(StorageTest, NoticesSurroundTheAllocationsOfDatabasesTablesAndIndexes)
{
    DbSetNoticeCallback(&Hear);
    DbSetNoticeCallback(nullptr);  // leaves the one set
    gNotices.clear();
    const auto codes = [] {
        std::vector<std::pair<DbNoticeCode, FourCc>> seen;
        for (const DbNotice& notice : gNotices)
            seen.emplace_back(notice.code, notice.table);
        gNotices.clear();
        return seen;
    };
    ASSERT_EQ(DbAttach("NOTE"_cc), DbResult::Ok);
    ASSERT_EQ(gNotices.size(), 2U);
    EXPECT_EQ(gNotices[0].database, "NOTE"_cc);
    EXPECT_EQ(codes(), (std::vector<std::pair<DbNoticeCode, FourCc>>{{DbNoticeCode::DatabaseWork, FourCc::None},
                                                                     {DbNoticeCode::Done, FourCc::None}}));
    MakeTable(3);
    EXPECT_EQ(codes(), (std::vector<std::pair<DbNoticeCode, FourCc>>{{DbNoticeCode::TableBlock, kTable},
                                                                     {DbNoticeCode::Done, FourCc::None}}));
    ASSERT_EQ(DbCreateTable("NONE"_cc, {}, 0), DbResult::Ok);
    EXPECT_TRUE(codes().empty());
    ASSERT_EQ(DbCreateIndex(kTable, "ORDR"_cc, {{"KEYS"_cc}}), DbResult::Ok);
    EXPECT_EQ(codes(), (std::vector<std::pair<DbNoticeCode, FourCc>>{{DbNoticeCode::TableBlock, kTable},
                                                                     {DbNoticeCode::Done, FourCc::None}}));
    int32_t rows = -1;
    ASSERT_EQ(DbCountRows(kTable, DbCol("KEYS"_cc) > 0u, rows), DbResult::Ok);
    EXPECT_EQ(codes(), (std::vector<std::pair<DbNoticeCode, FourCc>>{{DbNoticeCode::TableScan, kTable},
                                                                     {DbNoticeCode::Done, FourCc::None}}))
        << "a scan of one table is set up";
    std::vector<uint8_t> image;
    ASSERT_EQ(DbSaveToMemory(kDb, image), DbResult::Ok);
    codes();
    ASSERT_EQ(DbLoadFromMemory("NOTE"_cc, image, DbLoadMode::Replace), DbResult::Ok);
    const auto load = codes();
    ASSERT_EQ(load.size(), 6U);
    EXPECT_EQ(load.front().first, DbNoticeCode::DatabaseWork);
    EXPECT_EQ(load[1], std::make_pair(DbNoticeCode::TableBlock, kTable));
    EXPECT_EQ(load[3], std::make_pair(DbNoticeCode::TableBlock, "NONE"_cc));
    EXPECT_EQ(load.back().first, DbNoticeCode::Done);
}

TEST_F(StorageTest, UpdateCallbacksAreRegisteredByUniqueIds)
{
    const auto editor = [](DbValueList*, int32_t) { return false; };
    ASSERT_EQ(DbRegisterUpdateCallback(editor, "EDIT"_cc), DbResult::Ok);
    EXPECT_EQ(DbRegisterUpdateCallback(editor, "EDIT"_cc), DbResult::CallbackIdInUse);
    EXPECT_EQ(DbRegisterUpdateCallback(editor, FourCc{0}), DbResult::CallbackIdInUse);
    for (uint32_t i = 1; i < 15; ++i)
        ASSERT_EQ(DbRegisterUpdateCallback(editor, FourCc{i}), DbResult::Ok);
    EXPECT_EQ(DbRegisterUpdateCallback(editor, "MORE"_cc), DbResult::OutOfMemory);
    EXPECT_NE(DbFindUpdateCallback("EDIT"_cc), nullptr);
    ASSERT_EQ(DbUnregisterUpdateCallback("EDIT"_cc), DbResult::Ok);
    EXPECT_EQ(DbUnregisterUpdateCallback("EDIT"_cc), DbResult::NoSuchCallback);
}

TEST(PoolTest, AFirstBlockBelowFiveHoldsTenAndFreedRecordsComeBackFirst)
{
    DbPool pool;
    ASSERT_EQ(pool.Create(24, 3, 0), DbResult::Ok);
    std::vector<void*> elements(10);
    for (void*& element : elements)
        ASSERT_EQ(pool.Alloc(element), DbResult::Ok);
    void* eleventh = nullptr;
    EXPECT_EQ(pool.Alloc(eleventh), DbResult::OutOfMemory);
    pool.Free(elements[4]);
    ASSERT_EQ(pool.Alloc(eleventh), DbResult::Ok);
    EXPECT_EQ(eleventh, elements[4]);
}

TEST(CrcTest, MatchesThePublishedCheckValue)
{
    // CRC-32/MPEG-2 of "123456789" is 0x0376E6E7.
    const std::string text = "123456789";
    EXPECT_EQ(DbCrc({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, kCrcStart), 0x0376E6E7U);
}

TEST(CrcTest, EveryLengthAndSplitMatchesTheBitByBitDefinition)
{
    // The polynomial divided in one bit at a time, most significant bit first.
    const auto bitwise = [](std::span<const uint8_t> bytes, uint32_t running) {
        for (const uint8_t byte : bytes) {
            running ^= uint32_t{byte} << 24;
            for (int bit = 0; bit < 8; ++bit)
                running = (running & 0x80000000U) != 0 ? (running << 1) ^ 0x04C11DB7U : running << 1;
        }
        return running;
    };
    std::vector<uint8_t> bytes(67);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    for (size_t length = 0; length <= bytes.size(); ++length) {
        const std::span<const uint8_t> piece(bytes.data(), length);
        const uint32_t expected = bitwise(piece, kCrcStart);
        EXPECT_EQ(DbCrc(piece, kCrcStart), expected) << length;
        const size_t split = length / 3;
        EXPECT_EQ(DbCrc(piece.subspan(split), DbCrc(piece.first(split), kCrcStart)), expected) << length;
    }
}

}  // namespace
