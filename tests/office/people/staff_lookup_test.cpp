// The office finds its staff characters by kind: the holder of a post, the team's owner or the person without a
// post, in the staff group of a side; anything else is the staff lookup's "none".
#include "office/people/office_anim_manager.h"

#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace office {
namespace {

using match::kNoStaffRole;

class StaffLookup : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // A head skivor, an offensive coordinator, the owner and a person without a post, on side 0.
        std::array<uint8_t, 16> byRole{};
        byRole[0] = 1;
        byRole[1] = 1;
        byRole[match::kStaffOwnerRole] = 1;
        byRole[match::kStaffPlainRole] = 1;
        ASSERT_TRUE(match::StaffRosterCreate().AddGroup(match::StaffCounts::FromRoleCounts(byRole, 0)));
    }
    void TearDown() override
    {
        match::StaffRosterDestroy();
        test::FranchiseTest::TearDown();
    }
};

TEST_F(StaffLookup, EachKindFindsItsMemberAndAnythingElseFindsNone)
{
    struct Case {
        const char* what;
        int32_t group;
        CharacterKind kind;
        int32_t key;
        int32_t role;  ///< the role of the member found; kNoStaffRole for none
    };
    const Case cases[] = {
        {"the head skivor's post", 0, CharacterKind::Post, 0, 0},
        {"the coordinator's post", 0, CharacterKind::Post, 1, 1},
        {"the owner", 0, CharacterKind::Owner, 5, match::kStaffOwnerRole},
        {"the person without a post", 0, CharacterKind::NoPost, 5, match::kStaffPlainRole},
        {"a post nobody in the group holds", 0, CharacterKind::Post, 7, kNoStaffRole},
        {"the owner's role is no post", 0, CharacterKind::Post, match::kStaffOwnerRole, kNoStaffRole},
        {"a side without a group", 1, CharacterKind::Owner, 0, kNoStaffRole},
        {"a side outside the roster", -1, CharacterKind::Post, 0, kNoStaffRole},
        {"an unknown kind", 0, static_cast<CharacterKind>(3), 0, kNoStaffRole},
    };
    for (const Case& c : cases) {
        const FoundCharacter found = FindCharacter(c.group, static_cast<int32_t>(c.kind), c.key);
        if (c.role == kNoStaffRole) {
            EXPECT_EQ(found.result, kNoStaffRole) << c.what;
            EXPECT_EQ(found.character, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(found.character, nullptr) << c.what;
        EXPECT_EQ(found.character->Role(), c.role) << c.what;
        EXPECT_EQ(match::GetStaffRoster()->GroupMember(0, static_cast<size_t>(found.result)), found.character)
            << c.what << ": the result is his place in the group";
    }
}

}  // namespace
}  // namespace office
