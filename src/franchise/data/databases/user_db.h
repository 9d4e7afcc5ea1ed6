// The user profile: one slot, whose database holds the profile's id in UINF.
#pragma once

#include "franchise/data/databases/databases.h"

namespace franchise {

using UserId = int32_t;
inline constexpr UserId kNoUser = -1;

void UsrDbInit(DbTemplate source);
void UsrDbShutdown();
DbResult UsrDbAttach();
DbResult UsrDbClose();
[[nodiscard]] FourCc UsrDbCode();

/// A random id that the slot does not hold.
[[nodiscard]] UserId UsrNewUserId();
/// Starts a fresh profile and returns its id; kNoUser when the slot is taken or the profile can't be made.
[[nodiscard]] UserId UsrAddUserSlot();
[[nodiscard]] std::optional<size_t> UsrSlotOfUser(UserId user);

/// The loaded profile takes the slot and becomes the current user. Any failure to load is a StreamFailure.
DbResult UsrDbLoad(DbIoOps& source);
DbResult UsrDbAfterLoad(DbResult loaded);
DbResult UsrDbSave(DbIoOps& target);

/// Returns the previous one.
UserId UsrSetCurrentUserId(UserId user);
[[nodiscard]] UserId UsrCurrentUserId();

}  // namespace franchise
