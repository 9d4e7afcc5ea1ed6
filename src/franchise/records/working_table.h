// A working table that lasts for one scope.
#pragma once

#include "franchise/data/db.h"

#include <utility>

namespace franchise {

class WorkingTable {
public:
    WorkingTable() = default;
    WorkingTable(WorkingTable&& other) noexcept : id_(std::exchange(other.id_, FourCc::None)) {}
    WorkingTable& operator=(WorkingTable&& other) noexcept
    {
        std::swap(id_, other.id_);
        return *this;
    }
    /// Cursors over the table must be closed by now. Only strict mode hears if one is not.
    ~WorkingTable()
    {
        if (id_.table != FourCc::None && DbTableExists(id_))
            static_cast<void>(DbDropTable(id_));
    }

    /// Makes the table of the listed fields of the matching rows, be there any or not.
    DbResult Fill(const DbTableList& source, const DbCond& where, const DbValueList& fields, const DbOrder& order = {})
    {
        return FillIn(source.database, source, where, fields, order);
    }
    /// The same, with the table made in that database.
    DbResult FillIn(FourCc database, const DbTableList& source, const DbCond& where, const DbValueList& fields,
                    const DbOrder& order = {})
    {
        const DbScan rows(source, where, order);
        DB_TRY(rows.Result());
        id_.database = database;
        DB_TRY(DbFreeTempTableCode(id_.database, id_.table));
        return AllowNoRow(DbCursorToTable(id_, rows.Id(), fields));
    }

    [[nodiscard]] DbTableId Id() const { return id_; }

private:
    DbTableId id_ = FourCc::None;
};

}  // namespace franchise
