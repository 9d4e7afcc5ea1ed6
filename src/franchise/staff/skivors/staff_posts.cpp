/*
 * Answers who can move into which staff post from two constant tables, a yes-or-no fit and a
 * ranked fallback search. The two are indexed the opposite way round, kRoleFit by the held post
 * first and kFallbackOrder by the wanted post first, so a lookup must keep its operands in the
 * right order. The lookups check their posts with IsStaffPost before indexing, since
 * StaffPost::None is 15 and the tables have fourteen rows.
 */
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {
namespace {

using PostRow = std::array<uint8_t, kStaffPostCount>;

constexpr std::array<std::string_view, kStaffPostCount> kAbbreviations{"HC", "OC", "DC", "SP", "QB", "RB", "WR",
                                                                       "TE", "OL", "DL", "LB", "DB", "GM", "SD"};

// Row: the post that a skivor holds; column: the post that he may fill.
constexpr PostRow kCoordinatorFits{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// The fit is not symmetric: a head skivor fits special teams, but a special teams skivor fits only
// the two coordinators' posts and his own.
constexpr PostRow kSpecialTeamsFits{0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr PostRow kOffenceFits{0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr PostRow kDefenceFits{0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
constexpr PostRow kManagerFits{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
constexpr PostRow kScoutingFits{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

constexpr std::array<PostRow, kStaffPostCount> kRoleFit{
    kCoordinatorFits, kCoordinatorFits, kCoordinatorFits, kSpecialTeamsFits, kOffenceFits, kOffenceFits, kOffenceFits,
    kOffenceFits,     kOffenceFits,     kDefenceFits,     kDefenceFits,      kDefenceFits, kManagerFits, kScoutingFits,
};

// Lies above the highest attempt in the table, 11, so that it can't be mistaken for a place in the
// search.
constexpr uint8_t kNever = 255;

// Row: the post being filled; column: a candidate's post; value: the attempt in which his post is searched.
constexpr std::array<PostRow, kStaffPostCount> kFallbackOrder{{
    {0, 1, 2, 3, 4, 5, 6, 10, 11, 8, 7, 9, kNever, kNever},
    {1, 0, 8, 6, 2, 3, 4, 5, 7, 9, 10, 11, kNever, kNever},
    {1, 6, 0, 5, 7, 8, 9, 10, 11, 3, 2, 4, kNever, kNever},
    {3, 1, 2, 0, 10, 4, 5, 6, 11, 7, 8, 9, kNever, kNever},
    {3, 1, 2, 4, 0, 9, 5, 7, 11, 10, 8, 6, kNever, kNever},
    {3, 1, 2, 4, 11, 0, 10, 5, 6, 7, 8, 9, kNever, kNever},
    {3, 1, 2, 4, 9, 10, 0, 5, 11, 8, 6, 7, kNever, kNever},
    // Tight ends repeat the receivers' row: their search starts with receivers.
    {3, 1, 2, 4, 9, 10, 0, 5, 11, 8, 6, 7, kNever, kNever},
    {3, 1, 2, 4, 11, 6, 10, 9, 0, 5, 7, 8, kNever, kNever},
    {3, 2, 1, 4, 11, 8, 10, 9, 5, 0, 6, 7, kNever, kNever},
    {3, 2, 1, 4, 11, 8, 10, 9, 5, 6, 0, 7, kNever, kNever},
    {3, 2, 1, 4, 11, 8, 10, 9, 5, 6, 7, 0, kNever, kNever},
    {kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, 0, kNever},
    {kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, kNever, 0},
}};

constexpr size_t Index(StaffPost post)
{
    return static_cast<size_t>(post);
}

}  // namespace

std::string_view StaffPostAbbreviation(StaffPost post)
{
    return IsStaffPost(post) ? kAbbreviations[Index(post)] : std::string_view{};
}

bool StaffRoleFits(StaffPost held, StaffPost wanted)
{
    return IsStaffPost(held) && IsStaffPost(wanted) && kRoleFit[Index(held)][Index(wanted)] == 1;
}

std::optional<StaffPost> StaffFallbackPost(StaffPost wanted, int32_t attempt)
{
    // An attempt of 255 would equal kNever and return a post that must not be searched, so it is
    // refused here.
    if (!IsStaffPost(wanted) || attempt < 0 || attempt >= static_cast<int32_t>(kNever))
        return std::nullopt;
    const PostRow& row = kFallbackOrder[Index(wanted)];
    // The cell holds the attempt and its index is the answer: for a head skivor, attempt 7 is
    // found in column 10, Linebackers. Attempts 12 to 254 match nothing.
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] == attempt)
            return static_cast<StaffPost>(i);
    return std::nullopt;
}

bool StaffFallbackExists(StaffPost held, StaffPost wanted)
{
    return IsStaffPost(held) && IsStaffPost(wanted) && kFallbackOrder[Index(wanted)][Index(held)] != kNever;
}

}  // namespace franchise
