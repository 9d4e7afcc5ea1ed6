// Who of the staff the running office task brings into its scene: one person for each role that the task's
// character set-up asks for, by staff role (0..13 the posts of the staff, 14 the owner, 15 the staff without a post,
// whom no task asks for). The figures of the office are made from these counts.
#pragma once

#include <array>
#include <cstdint>

namespace franchise {
class OfficeTask;
}

namespace office {

inline constexpr size_t kStaffRoles = 16;
inline constexpr size_t kOwnerRole = 14;

/// The counts of the task that runs now; the user's head skivor alone while no task asks for more.
[[nodiscard]] std::array<uint8_t, kStaffRoles> OfficeTaskStaffCounts();
/// The counts that one task brings.
[[nodiscard]] std::array<uint8_t, kStaffRoles> OfficeTaskStaffCounts(const franchise::OfficeTask& task);
/// The visiting side's counts of the task that runs now, by the same roles: an interview brings its candidate as
/// that side's head; most tasks bring nobody.
[[nodiscard]] std::array<uint8_t, kStaffRoles> OfficeTaskGuestCounts();
[[nodiscard]] std::array<uint8_t, kStaffRoles> OfficeTaskGuestCounts(const franchise::OfficeTask& task);

}  // namespace office
