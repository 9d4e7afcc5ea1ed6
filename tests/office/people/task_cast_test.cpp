// The staff that an office task brings into its scene follow the task's character set-up, role by role.
#include "office/people/task_cast.h"

#include <gtest/gtest.h>

#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"

namespace office {
namespace {

using franchise::TaskType;

TEST(TaskCast, ATaskBringsOnePersonForEachRoleOfItsSetUp)
{
    constexpr size_t kHeadSkivor = 0;
    using Counts = std::array<uint8_t, kStaffRoles>;
    constexpr Counts kNobody{};
    constexpr Counts kHeadAlone{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        TaskType type;
        Counts staff;
        Counts guests;
    } cases[] = {
        // The owner comes to the office: the user and the owner.
        {TaskType::StartOfYearMeeting, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, kNobody},
        // A task that asks for nobody brings the user alone.
        {TaskType::OpenTime, kHeadAlone, kNobody},
        // An interview's candidate comes from outside the staff, as the head of the visiting side.
        {TaskType::InterviewSkivor, kHeadAlone, kHeadAlone},
    };
    for (const auto& c : cases) {
        const franchise::OfficeTask& task = franchise::TaskObjectOf(c.type);
        EXPECT_EQ(OfficeTaskStaffCounts(task), c.staff) << static_cast<int>(c.type);
        EXPECT_EQ(OfficeTaskGuestCounts(task), c.guests) << static_cast<int>(c.type);
    }
    EXPECT_EQ(OfficeTaskStaffCounts()[kHeadSkivor], 1) << "the user is always in his office";
}

}  // namespace
}  // namespace office
