// The office people's actor scenes as the content compiler writes them into "animdata.dat": every scene that the
// director's table names is there, and each scene's animation item is a bank of the scenes' set that holds the clip
// its person plays.
#include "anim/anim_data.h"
#include "anim/bank_image.h"
#include "anim/people_clips.h"
#include "office/people/actor_slots.h"
#include "office/people/anim_director.h"

#include <gtest/gtest.h>

#include <set>

namespace office {
namespace {

class OfficeScenesTest : public ::testing::Test {
protected:
    void SetUp() override { ActorSlotsInit(data_.File()); }
    void TearDown() override { ActorSlotsShutdown(); }

    anim::testing::AnimData data_;
};

TEST_F(OfficeScenesTest, EveryAnimationOfTheDirectorsTableIsASceneOfItsRow)
{
    {
        OfficeAnimDirector director;
        director.Start({});
        std::set<std::pair<uint8_t, uint8_t>> named;
        for (const AnimRow& row : director.Table()) {
            named.emplace(row.column, row.row);
            EXPECT_TRUE(ActorResourceItemId(row.row, row.column).has_value())
                << "row " << int{row.column} << " has no scene " << int{row.row};
        }
        EXPECT_GT(named.size(), 60u);
    }
    EXPECT_FALSE(ActorResourceIsLoaded(kFirstOfficeRow)) << "the director gave its rows back";
}

TEST_F(OfficeScenesTest, EachScenePlaysAClipOfItsOwnBank)
{
    std::set<uint32_t> items;
    for (uint8_t row = kFirstOfficeRow; row < kActorRowCount; ++row) {
        ASSERT_TRUE(ActorResourceLoad(row)) << int{row};
        ASSERT_GT(ActorResourceItemCount(row), 0u) << int{row};
        for (uint32_t scene = 0; scene < ActorResourceItemCount(row); ++scene) {
            const ActorSceneInfo* info = ActorResourceScene(scene, row);
            ASSERT_NE(info, nullptr);
            ASSERT_EQ(info->entries.size(), 1u);
            const uint32_t item = *ActorResourceItemId(scene, row);
            EXPECT_TRUE(items.insert(item).second) << "item " << item << " serves two scenes";
            const std::unique_ptr<anim::AnimBank> bank = anim::AnimBankDecode(data_.Item(item));
            ASSERT_NE(bank, nullptr) << "item " << item;
            EXPECT_EQ(bank->setKey, kActorSceneBankSet);
            EXPECT_GE(anim::AnimBankRowOf(*bank, info->entries[0].animation), 0)
                << "row " << int{row} << " scene " << scene << " plays a clip its bank lacks";
        }
        ActorResourceRelease(row);
    }
}

}  // namespace
}  // namespace office
