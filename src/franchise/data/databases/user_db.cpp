/*
 * Keeps one user profile: a template for its database, the slot that says whose profile it is, and
 * the current user, all in one shared state. UsrDbInit comes first, because attaching and starting
 * a profile both read the template it stores. A profile enters either through UsrAddUserSlot,
 * which fills the database from the template and writes a new id, or through a load, which reads
 * the id back from the profile row. Both set the slot and the current user together, after their
 * database work has succeeded.
 */
#include "franchise/data/databases/user_db.h"

#include "franchise/season/fran_random.h"
#include "tdb/rows.h"

namespace franchise {
namespace {

constexpr int32_t kUserIdRange = 0x7FFFFFFA;
constexpr uint32_t kUserIdMask = 0x7FFFFFFF;
constexpr FourCc kProfileTable = "UINF"_cc;
constexpr FourCc kProfileId = "UGID"_cc;

struct UserSlot {
    UserId user;
    FourCc database;
};

struct UserDbState {
    DbTemplate source;
    std::optional<UserSlot> slot;  ///< there is room for one
    UserId current = kNoUser;
};

UserDbState state;

DbResult WriteProfileId(UserId user)
{
    // A freshly filled database may have no profile row yet, so NoRow leads to an insert; any
    // other result, Ok included, is final.
    const DbTableList profile(kUserDb, kProfileTable);
    const DbResult updated = DbUpdateFirstOneValue(profile, {}, kProfileId, user);
    if (updated != DbResult::NoRow)
        return updated;
    return DbInsertRow({kUserDb, kProfileTable}, {{kProfileId, user}});
}

}  // namespace

void UsrDbInit(DbTemplate source)
{
    state.source = std::move(source);
    state.slot.reset();
    state.current = kNoUser;
}

void UsrDbShutdown()
{
    state = {};
}

DbResult UsrDbAttach()
{
    return state.source.Attach(kUserDb, DbLoadMode::Replace);
}

DbResult UsrDbClose()
{
    return DbClose(kUserDb);
}

FourCc UsrDbCode()
{
    return kUserDb;
}

UserId UsrNewUserId()
{
    UserId user = kNoUser;
    do {
        // The mask clears the sign bit, so an id is never negative and can't be mistaken for
        // kNoUser, which is -1.
        user = static_cast<UserId>(static_cast<uint32_t>(core::RandInt(FranRandomGenerator(), kUserIdRange)) &
                                   kUserIdMask);
    } while (UsrSlotOfUser(user).has_value());
    return user;
}

UserId UsrAddUserSlot()
{
    if (state.slot)
        return kNoUser;
    const UserId user = UsrNewUserId();
    if (state.source.ReadInto(kUserDb, DbLoadMode::Replace) != DbResult::Ok)
        return kNoUser;
    if (WriteProfileId(user) != DbResult::Ok)
        return kNoUser;
    // Set last, so a failed read or write above leaves the slot free for another try.
    state.slot = UserSlot{user, kUserDb};
    state.current = user;
    return user;
}

std::optional<size_t> UsrSlotOfUser(UserId user)
{
    if (state.slot && state.slot->user == user)
        return 0;
    return std::nullopt;
}

DbResult UsrDbLoad(DbIoOps& source)
{
    return UsrDbAfterLoad(DbLoadIntoOpen(kUserDb, source, DbLoadMode::Replace));
}

DbResult UsrDbAfterLoad(DbResult loaded)
{
    if (loaded != DbResult::Ok)
        return DbResult::StreamFailure;
    UserId user = kNoUser;
    DbValueList fields{kProfileId};
    DB_TRY(DbSelectFirst(DbTableList(kUserDb, kProfileTable), {}, fields));
    user = fields.Int(kProfileId);
    // Checked before anything is assigned, so a refusal leaves the slot and the current user as
    // they were.
    if (state.slot && state.slot->user != state.current && state.slot->user == user)
        return DbResult::DatabaseCodeInUse;  // another profile's slot
    state.slot = UserSlot{user, kUserDb};
    state.current = user;
    return DbResult::Ok;
}

DbResult UsrDbSave(DbIoOps& target)
{
    return DbSave(kUserDb, target);
}

UserId UsrSetCurrentUserId(UserId user)
{
    return std::exchange(state.current, user);
}

UserId UsrCurrentUserId()
{
    return state.current;
}

}  // namespace franchise
