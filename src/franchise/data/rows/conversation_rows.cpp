/*
 * Opens the conversation tables and searches them row by row. Each class's Open names its family
 * letter and key columns, and OpenTable loads the table in that key order. Every search ends in
 * Found, which notes the outcome and has the class's Load copy the row, so Current gives the last
 * row found. A search starts at the first row after an open or a Restart, and otherwise goes on
 * from the current one.
 */
#include "franchise/data/rows/conversation_rows.h"

#include "franchise/data/databases/databases.h"

namespace franchise {
namespace {

template <size_t N>
void LoadFields(const TableRow& row, const std::array<FourCc, N>& fields, std::array<int32_t, N>& record)
{
    // The order of the field list is the layout of the record: fields[2] lands in record[2].
    for (size_t i = 0; i < N; ++i)
        record[i] = row.GetIntSigned(fields[i]);
}

DbOrder KeyOrder(const TableRow::Keys& keys)
{
    DbOrder order;
    for (const FourCc key : keys)
        order.push_back({key, DbDirection::Ascending});
    return order;
}

}  // namespace

FourCc ConversationTable(char family, ConversationKind kind)
{
    char letter = 0;
    switch (kind) {
    case ConversationKind::Meeting:
        letter = 'O';
        break;
    case ConversationKind::Call:
        letter = 'P';
        break;
    case ConversationKind::Talk:
        letter = 'G';
        break;
    default:
        return FourCc::None;
    }
    // Family Q with kind Call gives CXPQ.
    const std::string code{'C', 'X', letter, family};
    return core::ParseFourCc(code).value_or(FourCc::None);
}

bool CxRow::OpenTable(FourCc table, Keys keys)
{
    // Cleared before anything can fail, so a failed open does not keep an earlier find.
    found_ = false;
    fromStart_ = true;
    if (table == FourCc::None)
        return false;
    // Built first, because the call below moves the keys away.
    const DbOrder order = KeyOrder(keys);
    OpenOnDemand({kConversationDb, table}, DataFile::Conversation, std::move(keys), order);
    return Result() == DbResult::Ok;
}

bool CxRow::Found(bool found)
{
    found = found && IsOpen();
    // Cleared on a miss as well, so starting over after one takes a Restart.
    fromStart_ = false;
    found_ = found;
    // On a miss the record keeps the row found before; check the result before using Current.
    if (found)
        Load();
    return found;
}

bool CxRow::FindNext(FourCc field, int32_t value)
{
    if (!IsOpen())
        return Found(false);
    return Found(Find(field, value, fromStart_ ? SearchFrom::Start : SearchFrom::Current));
}

bool CxRow::FindNext2(FourCc field, int32_t value, FourCc secondField, int32_t secondValue)
{
    if (!IsOpen())
        return Found(false);
    return Found(
        FindMatch({{field, value}, {secondField, secondValue}}, fromStart_ ? SearchFrom::Start : SearchFrom::Current));
}

bool CxsRow::Open(ConversationKind kind)
{
    return OpenTable(ConversationTable('S', kind), {"CXZ1"_cc});
}

bool CxsRow::FindZ1(int32_t id)
{
    // Without this, an id that lies before the current row would be missed.
    Restart();
    return FindNext("CXZ1"_cc, id);
}

void CxsRow::Load()
{
    record_ = {Value("CXZ1"_cc), GetText("CXZ2"_cc)};
}

bool CxrRow::Open(ConversationKind kind)
{
    return OpenTable(ConversationTable('R', kind), {"CXD1"_cc, "CXD7"_cc});
}

void CxrRow::Load()
{
    // CXD4 stands before CXD3, and the key CXD7 is not kept, so index 2 is CXD4 and index 6 is
    // CXD8.
    LoadFields(*this, std::array{"CXD1"_cc, "CXD2"_cc, "CXD4"_cc, "CXD3"_cc, "CXD5"_cc, "CXD6"_cc, "CXD8"_cc}, record_);
}

bool CxqRow::Open(ConversationKind kind)
{
    return OpenTable(ConversationTable('Q', kind), {"CXC1"_cc, "CXC2"_cc});
}

int32_t CxqRow::CountC1C2(int32_t first, int32_t second)
{
    Restart();
    int32_t count = 0;
    // Runs until the first miss, so afterwards Found() is false and the next search needs a
    // Restart. Rows (5,1), (5,1), (5,2) give 2 for 5 and 1.
    while (FindNext2("CXC1"_cc, first, "CXC2"_cc, second))
        ++count;
    return count;
}

void CxqRow::Load()
{
    LoadFields(*this, std::array{"CXC1"_cc, "CXC2"_cc, "CXC4"_cc, "CXC3"_cc, "CXC5"_cc}, record_);
}

bool CxmRow::Open(ConversationKind kind)
{
    return OpenTable(ConversationTable('M', kind), {"CXB1"_cc});
}

bool CxmRow::FindB1(int32_t conversation)
{
    Restart();
    return FindNext("CXB1"_cc, conversation);
}

void CxmRow::Load()
{
    LoadFields(*this, std::array{"CXB1"_cc, "CXB2"_cc, "CXB3"_cc, "CXB4"_cc, "CXB5"_cc}, record_);
}

bool CxeRow::Open(ConversationKind kind)
{
    // CXE5 only orders rows that share a CXE1; the record leaves it out.
    return OpenTable(ConversationTable('E', kind), {"CXE1"_cc, "CXE5"_cc});
}

void CxeRow::Load()
{
    LoadFields(*this, std::array{"CXE1"_cc, "CXE2"_cc, "CXE3"_cc, "CXE4"_cc}, record_);
}

bool CxtRow::Open(ConversationKind kind)
{
    return OpenTable(ConversationTable('T', kind), {"CXA5"_cc, "CXA1"_cc, "CXA6"_cc});
}

void CxtRow::Load()
{
    // The table sorts by CXA5 first, but the record puts CXA1 at index 0 and CXA5 at 1.
    LoadFields(*this, std::array{"CXA1"_cc, "CXA5"_cc, "CXA2"_cc, "CXA3"_cc, "CXA4"_cc}, record_);
}

}  // namespace franchise
