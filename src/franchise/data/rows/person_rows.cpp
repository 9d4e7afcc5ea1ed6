/*
 * Gives owners, agents and other people one set of row operations, steered by a Layout that names
 * the table, its id field and the two name fields. Reads by id go through ValueOf and writes
 * through SetField. Both act on the cursor's row for kCurrent and otherwise address the row by its
 * id. A missing row reads as a fallback or an empty text, while writes report a DbResult.
 * AddPerson leaves the cursor on the new row, which lets the generators fill it with kCurrent.
 */
#include "franchise/data/rows/person_rows.h"

#include "franchise/data/text/text_format.h"
#include "franchise/season/fran_random.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr FourCc kShortNameField = "CLNA"_cc;
constexpr FourCc kTeamField = "TGID"_cc;
constexpr size_t kShortNameLength = 16;
constexpr size_t kKeyFamilyLength = 15;
constexpr size_t kKeyGivenLength = 12;

/// The looks fields, by LooksField.
constexpr std::array<FourCc, 11> kLooksFields{"CHHR"_cc, "CHHC"_cc, "CHEC"_cc, "CHEB"_cc, "CHHT"_cc, "CSKI"_cc,
                                              "CHFC"_cc, "COSO"_cc, "COLE"_cc, "COSH"_cc, "CHTY"_cc};

/// The characters that a text field holds, without its terminator.
size_t TextCapacity(DbTableId table, FourCc field)
{
    // A width of 0 is caught because the subtraction would wrap round to a huge size.
    const size_t bytes = DbFieldByteWidth(table, field);
    return bytes > 0 ? bytes - 1 : 0;
}

std::string Cut(std::string_view text, size_t length)
{
    return std::string(text.substr(0, length));
}

}  // namespace

// The layout is copied, since the derived classes pass a temporary that is gone once construction
// ends.
PersonRow::PersonRow(const Layout& layout) : layout_(layout)
{
    Bind(layout.table, {layout.id});
}

DbResult PersonRow::OpenAll()
{
    Open(layout_.table, {layout_.id});
    return Result();
}

bool PersonRow::Select(int32_t id)
{
    // kCurrent is a marker and not an id, so there is no row to look for.
    if (id == kCurrent)
        return false;
    return SelectWhere({{layout_.id, id}});
}

std::optional<DbValue> PersonRow::ValueOf(int32_t id, FourCc field) const
{
    if (id != kCurrent)
        return ValueWhere({{layout_.id, id}}, field);
    DbValueList fields{field};
    if (ReadRow(fields) != DbResult::Ok)
        return std::nullopt;
    return fields[0];
}

int32_t PersonRow::Field(int32_t id, FourCc field, int32_t fallback) const
{
    const std::optional<DbValue> value = ValueOf(id, field);
    // The fallback stands for a row or field that can't be read; a stored 0 is returned as 0.
    return value ? value->Int() : fallback;
}

std::string PersonRow::TextField(int32_t id, FourCc field) const
{
    const std::optional<DbValue> value = ValueOf(id, field);
    return value ? value->Text() : std::string();
}

DbResult PersonRow::SetField(int32_t id, FourCc field, DbValue value)
{
    if (id == kCurrent)
        return WriteCurrent({{field, std::move(value)}});
    return WriteWhere({{layout_.id, id}}, {{field, std::move(value)}});
}

DbResult PersonRow::Delete(int32_t id)
{
    if (id == kCurrent)
        return DeleteCurrent();
    return DbDelete(DbTableList(layout_.table), DbCol(layout_.id) == id);
}

DbResult PersonRow::SetName(int32_t id, FourCc field, std::string_view name)
{
    DB_TRY(SetField(id, field, Cut(name, TextCapacity(layout_.table, field))));
    // Both names are read back after the write, so the short name is built from the name as cut to
    // its field.
    const std::string shortName = InitialAndName(FirstName(id), LastName(id));
    return SetField(id, kShortNameField, Cut(shortName, kShortNameLength));
}

DbResult PersonRow::SetFirstName(int32_t id, std::string_view name)
{
    return SetName(id, layout_.firstName, name);
}

DbResult PersonRow::SetLastName(int32_t id, std::string_view name)
{
    return SetName(id, layout_.lastName, name);
}

TeamId PersonRow::TeamOf(int32_t id) const
{
    return Field(id, kTeamField, kNoTeam);
}

std::string PersonRow::NameKey(int32_t id) const
{
    // Kind is virtual and gives Generated unless overridden, so owners and agents have no key.
    if (!Exists(id) || Kind(id) != PersonKind::League)
        return {};
    // The cuts come before the filter, so an apostrophe or blank uses up one of the 15 or 12
    // characters although it is dropped later. "O'Neil" and "Al" give "ONEILAL".
    const std::string joined = Cut(LastName(id), kKeyFamilyLength) + Cut(FirstName(id), kKeyGivenLength);
    std::string key;
    for (const char c : UpperCased(joined)) {
        if (c >= 'A' && c <= 'Z')
            key += c;
    }
    return key;
}

Clothes PersonRow::ReadLooks(int32_t id) const
{
    return {
        .shirt = Field(id, "COSH"_cc),
        .trousers = Field(id, "COLE"_cc),
        .shoes = Field(id, "COSO"_cc),
        .hat = Field(id, "CHTY"_cc),
    };
}

int32_t PersonRow::LooksOf(int32_t id, LooksField field) const
{
    // The enum's value is the index: Skin is 5, which is CSKI. The two orders must change
    // together; at() throws for a value beyond the list.
    return Field(id, kLooksFields.at(static_cast<size_t>(field)));
}

DbResult PersonRow::SetLooksOf(int32_t id, LooksField field, int32_t value)
{
    return SetField(id, kLooksFields.at(static_cast<size_t>(field)), value);
}

DbResult PersonRow::NextId(int32_t whenEmpty, int32_t& id) const
{
    DbSummary summary;
    DB_TRY(AllowNoRow(DbTotals(DbTableList(layout_.table), {}, layout_.id, summary)));
    // Gaps are not filled: ids 1, 2 and 5 give 6. Once the highest row is deleted, its id can be
    // given out again.
    id = summary.count == 0 ? whenEmpty : summary.largest.Int() + 1;
    return DbResult::Ok;
}

DbResult PersonRow::AddPerson(int32_t firstId, int32_t& id)
{
    DB_TRY(NextId(firstId, id));
    DB_TRY(DbInsertRow(layout_.table, {{layout_.id, id}}));
    // The cursor is opened afresh after the insert and then set on the new id, so any earlier
    // position is lost.
    DB_TRY(OpenAll());
    return Select(id) ? DbResult::Ok : DbResult::NoRow;
}

DbResult OwnrRow::AddTrust(OwnerId owner, int32_t change)
{
    // The change is narrowed to a signed byte, so it must lie in -128..127. The sum is then held
    // to 0..99: 95 and a change of 10 give 99.
    const int32_t trust = Field(owner, "TRUS"_cc) + static_cast<int8_t>(change);
    return SetField(owner, "TRUS"_cc, std::clamp(trust, 0, 99));
}

DbResult AgntRow::AgeAll()
{
    // One statement ages the whole table, and a table without agents counts as success.
    return AllowNoRow(DbExec("update AGNT set CAGE = CAGE + 1"_q));
}

}  // namespace franchise
