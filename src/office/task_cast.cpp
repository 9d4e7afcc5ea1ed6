#include "office/task_cast.h"

#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"

namespace office {

std::array<uint8_t, kStaffRoles> OfficeTaskStaffCounts()
{
    return OfficeTaskStaffCounts(franchise::CurrentTaskObject());
}

std::array<uint8_t, kStaffRoles> OfficeTaskStaffCounts(const franchise::OfficeTask& task)
{
    const franchise::CharacterSetup setup = task.GetCharacterSetup();
    std::array<uint8_t, kStaffRoles> counts{};
    // The set-up's bits follow the roles up to the owner; its visitor is nobody of the staff.
    for (size_t role = 0; role <= kOwnerRole; ++role)
        counts[role] = setup.people[role] ? 1 : 0;
    return counts;
}

}  // namespace office
