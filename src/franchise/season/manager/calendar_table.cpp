/*
 * Reads and writes the rows of three calendar tables through one entry layout, with a column list
 * per kind saying which words a row stores. Walks go through Next, which obeys a pending rewind
 * and fills entry_ from the row reached; the filtered steps repeat it until their test holds.
 * Searches place the cursor with Find and then fill entry_ in the same way. Walks, FindAtSlot and
 * StepAtSlot share the restart_ flag, so whichever runs first after Rewind uses it up.
 */
#include "franchise/season/manager/calendar_table.h"

#include <algorithm>
#include <array>
#include <bit>

namespace franchise {
namespace {

/// The columns of one calendar; None where the kind stores no such word.
struct CalendarColumns {
    CalendarKind kind;
    FourCc table;
    FourCc id;
    FourCc type;
    FourCc slot;
    FourCc length;
    FourCc firstParty;
    FourCc secondParty;
    FourCc data;
};

// The initializers are positional and must follow the member order above. A new kind needs a line
// here, since ColumnsOf finds nothing for it otherwise and opening, reading and writing all depend
// on that lookup.
constexpr std::array kCalendars{
    CalendarColumns{CalendarKind::Events, "CZET"_cc, "CZEA"_cc, "CZEB"_cc, "CZEC"_cc, FourCc::None, FourCc::None,
                    FourCc::None, "CZEE"_cc},
    CalendarColumns{CalendarKind::Tasks, "CZTT"_cc, "CZTA"_cc, "CZTB"_cc, "CZTC"_cc, "CZTD"_cc, "CZTE"_cc, FourCc::None,
                    "CZTF"_cc},
    CalendarColumns{CalendarKind::PeerTasks, "CZPT"_cc, "CZPA"_cc, "CZPB"_cc, "CZPC"_cc, "CZPD"_cc, "CZPE"_cc,
                    "CZPF"_cc, "CZPG"_cc},
};

// The pointer leads into the constant table, so it stays valid and is not freed. Null means a kind
// without a table, such as None, and callers test for it before using a column.
const CalendarColumns* ColumnsOf(CalendarKind kind)
{
    for (const CalendarColumns& columns : kCalendars) {
        if (columns.kind == kind)
            return &columns;
    }
    return nullptr;
}

/// The fields that the kind stores, in the order of a write: id, type, length, slot, the parties, the data.
DbValueList WrittenFields(const CalendarColumns& columns, const CalendarEntry& entry)
{
    DbValueList values;
    values.Add(columns.id, entry.id);
    values.Add(columns.type, entry.type);
    // A column of None is skipped, so an event is written as four values and a peer task as eight
    // less none: id, type, length, slot, both parties and data.
    if (columns.length != FourCc::None)
        values.Add(columns.length, entry.length);
    values.Add(columns.slot, entry.slot);
    if (columns.firstParty != FourCc::None)
        values.Add(columns.firstParty, entry.firstParty);
    if (columns.secondParty != FourCc::None)
        values.Add(columns.secondParty, entry.secondParty);
    values.Add(columns.data, entry.data);
    return values;
}

/// The data word of a game, lowest byte first.
struct GameBytes {
    uint8_t week;
    uint8_t game;
    uint8_t weekType;
    GameState state;
};

/// A 16-bit slot reached from an entry's slot.
Slot EndOf(const CalendarEntry& entry)
{
    return static_cast<Slot>(entry.slot + entry.length);
}

}  // namespace

// Closing here as well means that an owner may drop the table with its cursor still open.
CalendarTable::~CalendarTable()
{
    Close();
}

bool CalendarTable::Open(CalendarKind kind)
{
    // The kind is taken over even when the call then fails; with a kind that has no columns,
    // WriteCurrent and Insert answer NoSuchTable afterwards.
    kind_ = kind;
    const CalendarColumns* columns = ColumnsOf(kind);
    if (columns == nullptr)
        return false;
    // The id breaks ties within a slot. FindCovering and StepAtSlot rely on this order for what
    // counts as the first or the following entry.
    const DbOrder order{{columns->slot, DbDirection::Ascending}, {columns->id, DbDirection::Ascending}};
    TableRow::Open(columns->table, {columns->id}, order);
    // A rewind asked for before this call must not carry over to the new cursor.
    restart_ = false;
    return true;
}

void CalendarTable::Close()
{
    if (IsOpen())
        ReleaseCursor();
}

// When the rows run out, entry_ is not touched and still holds the last row read, so callers must
// go by the result and not by CurrentEntry.
bool CalendarTable::Next()
{
    bool onRow = false;
    if (restart_) {
        restart_ = false;
        onRow = First();
    } else {
        onRow = TableRow::Next();
    }
    if (onRow)
        ReadCurrent();
    return onRow;
}

void CalendarTable::ReadCurrent()
{
    const CalendarColumns* columns = ColumnsOf(kind_);
    // Starting from a fresh entry leaves nothing of the previous row behind, even when the kind
    // has no columns and the read stops here.
    entry_ = {.kind = kind_};
    if (columns == nullptr)
        return;
    // One read of the row's fields, each as its own read would give it.
    std::array<FourCc, 7> fields{};
    size_t count = 0;
    // This order must match the order of the take calls below, because the values come back by
    // position and not by column. It differs from the order of a write, where the length precedes
    // the slot.
    for (const FourCc field : {columns->id, columns->type, columns->slot, columns->length, columns->firstParty,
                               columns->secondParty, columns->data}) {
        if (field != FourCc::None)
            fields[count++] = field;
    }
    const DbValueList values = ReadFields(std::span(fields.data(), count));
    size_t at = 0;
    // Moves on one value for a stored column and gives 0 for a missing one without moving. For an
    // event the values are id, type, slot and data, so data takes index 3 after length and both
    // parties have used up none.
    const auto take = [&](FourCc field) { return field == FourCc::None ? 0 : values[at++].Int(); };
    entry_.id = take(columns->id);
    entry_.type = take(columns->type);
    entry_.slot = static_cast<uint32_t>(take(columns->slot));
    entry_.length = static_cast<uint32_t>(take(columns->length));
    entry_.firstParty = take(columns->firstParty);
    entry_.secondParty = take(columns->secondParty);
    entry_.data = static_cast<uint32_t>(take(columns->data));
}

// Steps before it tests, so the entry the cursor already stands on is passed over unless a rewind
// is pending. Calling again after a match therefore finds the next one.
template <typename Test>
bool CalendarTable::NextWhere(Test test)
{
    while (Next()) {
        if (test(entry_))
            return true;
    }
    return false;
}

bool CalendarTable::NextOfType(int32_t type)
{
    return NextWhere([=](const CalendarEntry& entry) { return entry.type == type; });
}

bool CalendarTable::NextFromSlot(Slot slot)
{
    return NextWhere([=](const CalendarEntry& entry) { return static_cast<Slot>(entry.slot) >= slot; });
}

bool CalendarTable::NextAtSlot(Slot slot)
{
    return NextWhere([=](const CalendarEntry& entry) { return static_cast<Slot>(entry.slot) == slot; });
}

namespace {

// A party of 0 means no party and matches nothing, not even a search for 0. With home 5 and away
// 9, the pair (5, 5) matches and (9, 9) matches, but (9, 0) does not, since 9 is not the home
// team.
bool ForParty(const CalendarEntry& entry, int32_t first, int32_t second)
{
    return (entry.firstParty != 0 && entry.firstParty == first) ||
           (entry.secondParty != 0 && entry.secondParty == second);
}

}  // namespace

bool CalendarTable::NextForParty(int32_t first, int32_t second)
{
    return NextWhere([=](const CalendarEntry& entry) { return ForParty(entry, first, second); });
}

bool CalendarTable::NextForPartyFromSlot(Slot slot, int32_t first, int32_t second)
{
    return NextWhere([=](const CalendarEntry& entry) {
        return ForParty(entry, first, second) && static_cast<Slot>(entry.slot) >= slot;
    });
}

bool CalendarTable::FindCovering(Slot slot, CalendarEntry& out)
{
    Rewind();
    // The end is exclusive: an entry at slot 100 with length 4 covers 100 to 103, so it is found
    // for 103 and passed over for 104.
    if (NextWhere([=](const CalendarEntry& entry) { return entry.slot + entry.length > slot; })) {
        CopyEntry(entry_, out);
        return true;
    }
    out = {};
    return false;
}

bool CalendarTable::FindCoveringInDay(Slot slot, CalendarEntry& out)
{
    Slot day = CalDayStart(slot);
    // A slot before opening time counts towards the previous day. The second test leaves the first
    // day alone, where going back a day would fall below slot 0.
    if (slot < static_cast<Slot>(day + kOpeningTime) && slot >= kSlotsPerDay)
        day = static_cast<Slot>(day - kSlotsPerDay);
    const auto opening = static_cast<Slot>(day + kOpeningTime);

    Rewind();
    CalendarEntry found;
    // Without an entry at opening time there is no place to start in that day, so the search
    // covers the whole calendar.
    if (!FindAtSlot(opening, found))
        return FindCovering(slot, out);
    // The check above used up the first rewind. With a new one, the first StepAtSlot finds the
    // opening entry again and later ones move a row at a time, past the end of the day if need be.
    Rewind();
    while (StepAtSlot(opening)) {
        if (EndOf(entry_) > slot) {
            CopyEntry(entry_, out);
            return true;
        }
    }
    out = {};
    return false;
}

RowId CalendarTable::MaxRowId()
{
    // The ids are compared as unsigned numbers. The walk leaves the cursor past the last row, so a
    // caller that goes on reading must rewind or search first.
    uint32_t largest = 0;
    Rewind();
    while (Next())
        largest = std::max(largest, static_cast<uint32_t>(entry_.id));
    return static_cast<RowId>(largest);
}

bool CalendarTable::FindById(RowId id, CalendarEntry& out)
{
    // A calendar knows its kind before it opens, so a search asks for an open cursor as well.
    const CalendarColumns* columns = ColumnsOf(kind_);
    if (columns == nullptr || !IsOpen())
        return false;
    // The row id is the calendar's key, so the row found does not hang on where the search starts. The rows looked up
    // are mostly the one that the cursor stands on or the one just before it, which are tried before the search.
    const bool nearby = OnRow() && (GetInt(columns->id) == id || (Prev() && GetInt(columns->id) == id));
    if (!nearby && !Find(columns->id, id, SearchFrom::Start))
        return false;
    ReadCurrent();
    CopyEntry(entry_, out);
    return true;
}

bool CalendarTable::NextAfterId(RowId id, CalendarEntry& out)
{
    // The base class steps here because the table's own Next would jump to the first row if a
    // rewind were pending, which FindById does not clear.
    if (!FindById(id, out) || !TableRow::Next())
        return false;
    ReadCurrent();
    CopyEntry(entry_, out);
    return true;
}

bool CalendarTable::FindAtSlot(Slot slot, CalendarEntry& out)
{
    // A calendar knows its kind before it opens, so a search asks for an open cursor as well.
    const CalendarColumns* columns = ColumnsOf(kind_);
    if (columns == nullptr || !IsOpen())
        return false;
    // A rewind is used up by one search, so repeated calls go from match to match and do not
    // return to the first one.
    const SearchFrom from = restart_ ? SearchFrom::Start : SearchFrom::Current;
    restart_ = false;
    if (!Find(columns->slot, static_cast<int32_t>(slot), from))
        return false;
    ReadCurrent();
    CopyEntry(entry_, out);
    return true;
}

bool CalendarTable::StepAtSlot(Slot slot)
{
    // A calendar knows its kind before it opens, so a search asks for an open cursor as well.
    const CalendarColumns* columns = ColumnsOf(kind_);
    if (columns == nullptr || !IsOpen())
        return false;
    bool onRow = false;
    if (restart_) {
        restart_ = false;
        onRow = Find(columns->slot, static_cast<int32_t>(slot), SearchFrom::Start);
    } else {
        onRow = TableRow::Next();
    }
    if (onRow)
        ReadCurrent();
    return onRow;
}

DbResult CalendarTable::UpdateById(RowId id, const CalendarEntry& entry)
{
    CalendarEntry found;
    if (!FindById(id, found))
        return DbResult::NoRow;
    // The search was needed to put the cursor on the row; what it read is replaced by the whole
    // given entry, its id included.
    CopyEntry(entry, entry_);
    return WriteCurrent();
}

DbResult CalendarTable::WriteCurrent()
{
    const CalendarColumns* columns = ColumnsOf(kind_);
    if (columns == nullptr)
        return DbResult::NoSuchTable;
    return TableRow::WriteCurrent(WrittenFields(*columns, entry_));
}

DbResult CalendarTable::Insert(const CalendarEntry& entry)
{
    const CalendarColumns* columns = ColumnsOf(kind_);
    if (columns == nullptr)
        return DbResult::NoSuchTable;
    // Needs the kind but no cursor, and leaves entry_ alone.
    return DbInsertRow(columns->table, WrittenFields(*columns, entry));
}

CalendarEntry EntryOf(const EventRow& row)
{
    return {.kind = CalendarKind::Events,
            .id = row.id,
            .type = static_cast<int32_t>(row.type),
            .slot = row.slot,
            .data = row.data};
}

CalendarEntry EntryOf(const TaskRow& row)
{
    return {.kind = CalendarKind::Tasks,
            .id = row.id,
            .type = static_cast<int32_t>(row.type),
            .slot = row.slot,
            .length = row.length,
            .firstParty = row.value,
            .data = row.data};
}

// Week, game, week type and state are packed into the data word, one byte each, so a number above
// 255 would lose its upper bits. On a little-endian machine week 3, game 5, week type 1 and state
// 2 give 0x02010503.
CalendarEntry EntryOf(const PeerTaskRow& row)
{
    const GameBytes game{static_cast<uint8_t>(row.week), static_cast<uint8_t>(row.game),
                         static_cast<uint8_t>(row.weekType), row.state};
    return {.kind = CalendarKind::PeerTasks,
            .id = row.id,
            .type = static_cast<int32_t>(row.type),
            .slot = row.slot,
            .length = row.length,
            .firstParty = row.home,
            .secondParty = row.away,
            .data = std::bit_cast<uint32_t>(game)};
}

// Length and parties have no place in an event row and are dropped.
EventRow EventRowOf(const CalendarEntry& entry)
{
    return {.id = entry.id,
            .type = static_cast<EventKind>(entry.type),
            .slot = static_cast<Slot>(entry.slot),
            .data = entry.data};
}

TaskRow TaskRowOf(const CalendarEntry& entry)
{
    return {.id = entry.id,
            .type = static_cast<TaskType>(entry.type),
            .slot = static_cast<Slot>(entry.slot),
            .length = static_cast<Slot>(entry.length),
            .value = entry.firstParty,
            .data = entry.data};
}

// Undoes the packing of EntryOf: the word 0x02010503 gives back week 3, game 5, week type 1 and
// state 2 on a little-endian machine. Slot and length narrow to 16 bits.
PeerTaskRow PeerTaskRowOf(const CalendarEntry& entry)
{
    const auto game = std::bit_cast<GameBytes>(entry.data);
    return {.id = entry.id,
            .type = static_cast<PeerTaskKind>(entry.type),
            .slot = static_cast<Slot>(entry.slot),
            .length = static_cast<Slot>(entry.length),
            .home = entry.firstParty,
            .away = entry.secondParty,
            .week = game.week,
            .game = game.game,
            .weekType = static_cast<WeekType>(game.weekType),
            .state = game.state};
}

}  // namespace franchise
