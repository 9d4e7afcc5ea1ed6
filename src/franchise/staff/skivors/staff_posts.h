// The fourteen posts of a team's staff, and who may move from one to another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace franchise {

/// COPS. A lower number is a more senior post, up to the position skivors, who rank alike.
enum class StaffPost : int32_t {
    Head,
    OffensiveCoordinator,
    DefensiveCoordinator,
    SpecialTeams,
    Quarterbacks,
    RunningBacks,
    Receivers,
    TightEnds,
    OffensiveLine,
    DefensiveLine,
    Linebackers,
    DefensiveBacks,
    GeneralManager,
    ScoutingDirector,
    None = 15,
};

inline constexpr size_t kStaffPostCount = 14;

inline constexpr auto kStaffPosts = [] {
    std::array<StaffPost, kStaffPostCount> posts{};
    for (size_t i = 0; i < posts.size(); ++i)
        posts[i] = static_cast<StaffPost>(i);
    return posts;
}();

constexpr bool IsStaffPost(StaffPost post)
{
    return post >= StaffPost::Head && post <= StaffPost::ScoutingDirector;
}

/// The posts whose salaries make up a team's staff payroll, TEAM.TCSA.
constexpr bool IsAssistantPost(StaffPost post)
{
    return post >= StaffPost::OffensiveCoordinator && post <= StaffPost::DefensiveBacks;
}

/// "HC", "OC", ...; empty for no post.
[[nodiscard]] std::string_view StaffPostAbbreviation(StaffPost post);

/// Whether a skivor who holds one post is a natural candidate for another.
[[nodiscard]] bool StaffRoleFits(StaffPost held, StaffPost wanted);

/// The post whose candidates are searched in that attempt (from 0) to fill `wanted`; nothing past the last attempt.
[[nodiscard]] std::optional<StaffPost> StaffFallbackPost(StaffPost wanted, int32_t attempt);
/// Whether a skivor who holds one post can be pressed into another when no natural candidate is left.
[[nodiscard]] bool StaffFallbackExists(StaffPost held, StaffPost wanted);

}  // namespace franchise
