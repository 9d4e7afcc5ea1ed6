// The menus' two staff figures on the compiled animation data, with the game's animation banks: each leads its own
// scene of the people's row in a slot of its own, taken once however often the figures are started, and the slots,
// the row and the share of the slots are all given back at their stop.
#include "../../anim/anim_data.h"
#include "anim/bank_table.h"
#include "anim/ramp.h"
#include "anim/script.h"
#include "core/math/angle.h"
#include "office/people/actor_slots.h"
#include "office/people/anim_director.h"
#include "ui/movie/ui_figures.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

class UiFiguresTest : public anim::testing::AnimDataFileTest {
protected:
    void SetUp() override
    {
        AnimDataFileTest::SetUp();
        (void)core::AngleMathInit();
        (void)anim::AnimSystemStart(anim::BankFormat::Plain);
        ASSERT_EQ(anim::RampKindsInit(anim::kBuiltInRampKinds), core::ErrorCode::Ok);
        anim::BankTableConfig config;
        config.file = file_;
        config.bankSlots = 2;
        config.dynamicSlots = 8;
        ASSERT_EQ(anim::AnimBankTableInit(config), core::ErrorCode::Ok);
        ASSERT_EQ(anim::AnimEntryCacheInit(office::kActorSceneBankSet + 1), core::ErrorCode::Ok);
    }
    void TearDown() override
    {
        StopUiFigures();
        anim::AnimEntryCacheFree();
        anim::AnimBankTableShutdown();
        anim::RampKindsFree();
        (void)anim::AnimSystemStop();
        (void)core::AngleMathShutdown();
        AnimDataFileTest::TearDown();
    }
};

TEST_F(UiFiguresTest, EachFigureLeadsItsSceneOfThePeoplesRowUntilTheyStop)
{
    StartUiFigures(file_);
    const std::array<uint8_t, 2> slots = UiFigureSlots();
    StartUiFigures(file_);  // a second start while up takes nothing more
    ASSERT_TRUE(UiFiguresActive());
    EXPECT_EQ(UiFigureSlots(), slots);
    EXPECT_TRUE(office::ActorResourceIsLoaded(office::kFirstOfficeRow));
    const int32_t scenes[] = {1, 2};
    for (size_t index = 0; index < slots.size(); ++index) {
        const office::ActorSlotRecord* record = office::ActorSlotGet(slots[index]);
        ASSERT_NE(record, nullptr) << "figure " << index << " has no slot";
        EXPECT_EQ(record->request.row, office::kFirstOfficeRow);
        EXPECT_EQ(record->request.scene, scenes[index]);
        const auto* lead = dynamic_cast<const office::OfficeCharacter*>(record->request.members[0]);
        ASSERT_NE(lead, nullptr);
        EXPECT_EQ(lead->Figure(), index) << "the lead is the staff member that the figure shows";
    }
    EXPECT_NE(slots[0], slots[1]);
    for (int tick = 0; tick < 4; ++tick) {
        Settle();
        core::ResStreamPoll(0);
        StepUiFigures();
    }

    StopUiFigures();
    EXPECT_FALSE(UiFiguresActive());
    EXPECT_FALSE(office::ActorSlotInUse(slots[0]));
    EXPECT_FALSE(office::ActorSlotInUse(slots[1]));
    EXPECT_FALSE(office::ActorResourceIsLoaded(office::kFirstOfficeRow)) << "the row is given back";
    EXPECT_EQ(office::ActorSlotsDataFile(), nullptr) << "the share of the slots is given back";
}

TEST_F(UiFiguresTest, WithoutTheDataFileTheyStandWithoutScenesAndTakeNoShare)
{
    StartUiFigures(nullptr);
    EXPECT_TRUE(UiFiguresActive());
    EXPECT_EQ(UiFigureSlots()[0], office::kNoActorSlotIndex);
    EXPECT_EQ(UiFigureSlots()[1], office::kNoActorSlotIndex);
    EXPECT_EQ(office::ActorSlotsDataFile(), nullptr);
    StepUiFigures();
    StopUiFigures();
    EXPECT_FALSE(UiFiguresActive());
}

}  // namespace
}  // namespace ui
