/*
 * Turns the bits of a task's character set-up into one count per staff role, 0 or 1, with staff
 * and guests read from separate bit sets.
 */
#include "office/people/task_cast.h"

#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"

namespace office {

std::array<uint8_t, kStaffRoles> OfficeTaskStaffCounts()
{
    return OfficeTaskStaffCounts(franchise::CurrentTaskObject());
}

namespace {

/// The set-up's bits follow the roles up to the owner.
std::array<uint8_t, kStaffRoles> CountsOf(const std::bitset<17>& bits)
{
    std::array<uint8_t, kStaffRoles> counts{};
    // Stops after role 14, so the count at 15 stays 0 even if the set-up has bit 15 or 16 set.
    for (size_t role = 0; role <= kOwnerRole; ++role)
        counts[role] = bits[role] ? 1 : 0;
    return counts;
}

}  // namespace

std::array<uint8_t, kStaffRoles> OfficeTaskStaffCounts(const franchise::OfficeTask& task)
{
    return CountsOf(task.GetCharacterSetup().people);
}

std::array<uint8_t, kStaffRoles> OfficeTaskGuestCounts()
{
    return OfficeTaskGuestCounts(franchise::CurrentTaskObject());
}

std::array<uint8_t, kStaffRoles> OfficeTaskGuestCounts(const franchise::OfficeTask& task)
{
    return CountsOf(task.GetCharacterSetup().guests);
}

}  // namespace office
