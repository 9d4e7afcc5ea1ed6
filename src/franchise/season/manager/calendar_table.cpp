#include "franchise/season/manager/calendar_table.h"

#include <bit>

namespace franchise {
namespace {

/// CZPG, lowest byte first.
struct GameBytes {
    uint8_t week;
    uint8_t game;
    uint8_t weekType;
    GameState state;
};

uint32_t PackGame(const PeerTaskRow& row)
{
    return std::bit_cast<uint32_t>(GameBytes{static_cast<uint8_t>(row.week), static_cast<uint8_t>(row.game),
                                             static_cast<uint8_t>(row.weekType), row.state});
}

int32_t EndOf(const EventRow& row)
{
    return row.slot;
}

template <typename Row>
int32_t EndOf(const Row& row)
{
    return row.slot + row.length;
}

template <typename Row>
std::pair<Slot, RowId> OrderOf(const Row& row)
{
    return {row.slot, row.id};
}

DbResult ReadAll(std::vector<EventRow>& rows)
{
    EventRow row;
    DbScan scan("select CZEA into ?, CZEB into ?, CZEC into ?, CZEE into ? from CZET"_q, &row.id, &row.type, &row.slot,
                &row.data);
    while (scan.Next())
        rows.push_back(row);
    return scan.Result();
}

DbResult ReadAll(std::vector<TaskRow>& rows)
{
    TaskRow row;
    DbScan scan("select CZTA into ?, CZTB into ?, CZTC into ?, CZTD into ?, CZTE into ?, CZTF into ? "
                "from CZTT"_q,
                &row.id, &row.type, &row.slot, &row.length, &row.value, &row.data);
    while (scan.Next())
        rows.push_back(row);
    return scan.Result();
}

DbResult ReadAll(std::vector<PeerTaskRow>& rows)
{
    PeerTaskRow row;
    uint32_t packed = 0;
    DbScan scan("select CZPA into ?, CZPB into ?, CZPC into ?, CZPD into ?, CZPE into ?, CZPF into ?, "
                "CZPG into ? from CZPT"_q,
                &row.id, &row.type, &row.slot, &row.length, &row.home, &row.away, &packed);
    while (scan.Next()) {
        const auto game = std::bit_cast<GameBytes>(packed);
        row.week = game.week;
        row.game = game.game;
        row.weekType = static_cast<WeekType>(game.weekType);
        row.state = game.state;
        rows.push_back(row);
    }
    return scan.Result();
}

DbResult Append(const EventRow& row)
{
    return DbExec("insert into CZET set CZEA = ?, CZEB = ?, CZEC = ?, CZEE = ?"_q, row.id, row.type, row.slot,
                  row.data);
}

DbResult Append(const TaskRow& row)
{
    return DbExec("insert into CZTT set CZTA = ?, CZTB = ?, CZTC = ?, CZTD = ?, CZTE = ?, CZTF = ?"_q, row.id, row.type,
                  row.slot, row.length, row.value, row.data);
}

DbResult Append(const PeerTaskRow& row)
{
    return DbExec("insert into CZPT set CZPA = ?, CZPB = ?, CZPC = ?, CZPD = ?, CZPE = ?, CZPF = ?, "
                  "CZPG = ?"_q,
                  row.id, row.type, row.slot, row.length, row.home, row.away, PackGame(row));
}

/// Deletes the rows whose ids lie in the range.
template <typename Row>
DbResult Erase(RowId first, RowId last)
{
    if constexpr (std::is_same_v<Row, EventRow>)
        return DbExec("delete from CZET where CZEA >= ? and CZEA <= ?"_q, first, last);
    else if constexpr (std::is_same_v<Row, TaskRow>)
        return DbExec("delete from CZTT where CZTA >= ? and CZTA <= ?"_q, first, last);
    else
        return DbExec("delete from CZPT where CZPA >= ? and CZPA <= ?"_q, first, last);
}

}  // namespace

template <typename Row>
DbResult CalendarTable<Row>::Open()
{
    rows_.clear();
    DB_TRY(ReadAll(rows_));
    std::ranges::sort(rows_, {}, OrderOf<Row>);
    return DbResult::Ok;
}

template <typename Row>
std::span<const Row> CalendarTable<Row>::After(RowId id) const
{
    const Iterator row = Locate(id);
    return {row == rows_.end() ? row : row + 1, rows_.end()};
}

template <typename Row>
std::optional<Row> CalendarTable<Row>::NextAfterId(RowId id) const
{
    const std::span<const Row> rest = After(id);
    return rest.empty() ? std::nullopt : std::optional(rest.front());
}

template <typename Row>
std::optional<Row> CalendarTable<Row>::PreviousBeforeId(RowId id) const
{
    const Iterator row = Locate(id);
    return row == rows_.end() || row == rows_.begin() ? std::nullopt : At(row - 1);
}

template <typename Row>
std::span<const Row> CalendarTable<Row>::From(Slot slot) const
{
    return {std::ranges::lower_bound(rows_, slot, {}, &Row::slot), rows_.end()};
}

template <typename Row>
std::optional<Row> CalendarTable<Row>::FindAtSlot(Slot slot) const
{
    const std::span<const Row> rest = From(slot);
    return !rest.empty() && rest.front().slot == slot ? std::optional(rest.front()) : std::nullopt;
}

template <typename Row>
std::optional<Row> CalendarTable<Row>::FindCovering(Slot slot) const
{
    return Find([=](const Row& row) { return EndOf(row) > slot; });
}

template <typename Row>
std::optional<Row> CalendarTable<Row>::FindCoveringInDay(Slot slot) const
{
    auto opening = static_cast<Slot>(CalDayStart(slot) + kOpeningTime);
    if (slot < opening && slot >= kSlotsPerDay)
        opening -= kSlotsPerDay;
    if (!FindAtSlot(opening))
        return FindCovering(slot);
    return Find([=](const Row& row) { return row.slot >= opening && EndOf(row) > slot; });
}

template <typename Row>
RowId CalendarTable<Row>::MaxRowId() const
{
    return rows_.empty() ? 0 : std::ranges::max(rows_, {}, &Row::id).id;
}

template <typename Row>
void CalendarTable<Row>::Keep(const Row& row)
{
    rows_.insert(std::ranges::upper_bound(rows_, OrderOf(row), {}, OrderOf<Row>), row);
}

template <typename Row>
DbResult CalendarTable<Row>::Insert(const Row& row)
{
    DB_TRY(Append(row));
    Keep(row);
    return DbResult::Ok;
}

template <typename Row>
DbResult CalendarTable<Row>::Update(const Row& row)
{
    const Row changed = row;  // `row` may be one of ours
    DB_TRY(Delete(changed.id));
    return Insert(changed);
}

template <typename Row>
DbResult CalendarTable<Row>::Delete(RowId id)
{
    const Iterator row = Locate(id);
    if (row == rows_.end())
        return DbResult::NoRow;
    DB_TRY(Erase<Row>(id, id));
    rows_.erase(row);
    return DbResult::Ok;
}

template <typename Row>
DbResult CalendarTable<Row>::Clear()
{
    DB_TRY(Erase<Row>(0, MaxRowId()));
    rows_.clear();
    return DbResult::Ok;
}

template class CalendarTable<EventRow>;
template class CalendarTable<TaskRow>;
template class CalendarTable<PeerTaskRow>;

}  // namespace franchise
