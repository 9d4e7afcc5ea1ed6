/*
 * Reads and writes single option columns by binding the field's code into the statement beside the
 * value, so one statement serves any column of its table.
 */
#include "franchise/personnel/league/options.h"

namespace franchise {

DbResult ModeOptSet(FourCc field, int32_t value)
{
    return DbExec("update MOPT set ? = ?"_q, field, static_cast<uint32_t>(value));
}

DbResult SysOptSet(FourCc field, int32_t value)
{
    return DbExec("update SOPT set ? = ?"_q, field, static_cast<uint32_t>(value));
}

DbResult SysOptSetText(FourCc field, std::string_view text)
{
    return DbExec("update SOPT set ? = ?"_q, field, text);
}

DbResult GameOptSet(FourCc field, int32_t value)
{
    return DbExec("update GOPT set ? = ?"_q, field, static_cast<uint32_t>(value));
}

// The column is read as unsigned and converted only after the read succeeds, so `value` keeps what
// it held on a failure.
DbResult GameOptGet(FourCc field, int32_t& value)
{
    uint32_t read = 0;
    DB_TRY(DbExec("select ? into ? from GOPT"_q, field, &read));
    value = static_cast<int32_t>(read);
    return DbResult::Ok;
}

DbResult UserOptSet(int32_t user, FourCc field, int32_t value)
{
    return DbExec("update UOPT set ? = ? where UGID = ?"_q, field, static_cast<uint32_t>(value), user);
}

}  // namespace franchise
