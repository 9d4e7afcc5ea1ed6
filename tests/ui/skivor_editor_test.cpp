// The head-skivor editor's items on the starter franchise: stepping rules, the morph and body weights they drive,
// and the list operations. The figures are the stand-in's, which keep what reaches them.
#include <gtest/gtest.h>

#include "pending/franchise_office.h"
#include "pending/render.h"
#include "support/franchise/franchise_fixture.h"
#include "ui/editor/skivor_options.h"

namespace {

// The edit list's pages, as the office shows them after the creation.
constexpr int32_t kFace = 0;
constexpr int32_t kFeatures = 1;
constexpr int32_t kBody = 4;

class SkivorEditor : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ui::SkivorEditorReset();
        ui::SkivorEditorRevertAll();
    }
    static ui::SkivorOptionItem& Item(int32_t group, int32_t item)
    {
        ui::SkivorOptionItem* found = ui::SkivorEditorItemAt(group, item);
        EXPECT_NE(found, nullptr);
        return *found;
    }
};

TEST_F(SkivorEditor, SteppersWrapAndSlidersStopAtTheirEnds)
{
    ui::SkivorOptionItem& chin = Item(kFace, 0);
    chin.value = chin.Max();
    chin.Next();
    EXPECT_EQ(chin.value, chin.Min());
    chin.Prev();
    EXPECT_EQ(chin.value, chin.Max());
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[25], 100) << "the third chin sets its slot";
    chin.Next();
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[25], 0) << "and clears it when left";

    ui::SkivorOptionItem& browHeight = Item(kFeatures, 1);
    browHeight.value = 99;
    browHeight.Next();
    EXPECT_EQ(browHeight.value, 100);
    browHeight.Next();
    EXPECT_EQ(browHeight.value, 100);
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[43], 100) << "the top of a neutral slider drives its high slot";
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[44], 0);
    browHeight.value = 50;
    browHeight.ApplyMorphs(1);
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[43], 0) << "the middle drives neither";
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[44], 0);
    EXPECT_EQ(pending::SkivorFigureMorphs(pending::SkivorMorphSelector::Head)[43], 100)
        << "a step pushes the weights to the figures";
}

TEST_F(SkivorEditor, TheBodyTypeAndSlidersKeepTheTwoWeightsWithinAHundred)
{
    ui::SkivorOptionItem& type = Item(kBody, 0);
    for (int32_t step = 0; step < 4 && type.Get() != 2; ++step)
        type.Next();
    ASSERT_EQ(type.Get(), 2) << "the body weights say the second type";
    type.Next();
    EXPECT_EQ(type.Get(), 3);
    EXPECT_EQ(ui::SkivorEditorBodyWeights()[1], 50);
    EXPECT_EQ(ui::SkivorEditorBodyWeights()[2], 50);

    ui::SkivorOptionItem& muscle = Item(kBody, 1);  // weight 2
    ui::SkivorOptionItem& fat = Item(kBody, 2);     // weight 1
    for (int32_t step = 0; step < 5; ++step)
        fat.Next();
    ASSERT_EQ(fat.Get(), 60);
    ASSERT_EQ(muscle.Get(), 40);
    fat.Next();
    EXPECT_EQ(fat.Get(), 62);
    EXPECT_EQ(muscle.Get(), 38) << "the other weight gives way";
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[49], 62) << "head slots 49 and 50 follow the body";
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[50], 38);
}

TEST_F(SkivorEditor, FocusTurnsTheCameraOnlyForANewViewAndResetZeroesTheMorphs)
{
    ui::SkivorEditorReset();
    Item(kFace, 0).Focus();
    EXPECT_EQ(pending::OfficeCameraView(), 31);
    pending::OfficeCameraShowView(-1, pending::CameraSwitch::Smooth);
    Item(kFeatures, 0).Focus();
    EXPECT_EQ(pending::OfficeCameraView(), -1) << "the same view is not switched to again";

    ui::SkivorOptionItem& brow = Item(kFeatures, 0);
    brow.Next();
    ui::SkivorEditorCommitAll();
    ui::SkivorEditorReset();
    ui::SkivorEditorLoadAll();
    for (int16_t weight : ui::SkivorEditorHeadWeights())
        EXPECT_EQ(weight, 0);
}

TEST_F(SkivorEditor, RevertingAGroupTouchesOnlyItsItemsButRepublishesBoth)
{
    ui::SkivorOptionItem& chin = Item(kFace, 0);
    ui::SkivorOptionItem& brow = Item(kFeatures, 0);
    ui::SkivorEditorSnapshotAll();
    chin.Next();
    brow.Next();
    const int32_t rebuilds = pending::SkivorPairRebuilds();
    ui::SkivorEditorRevertGroup(kFace);
    EXPECT_EQ(chin.value, chin.saved);
    EXPECT_NE(brow.value, brow.saved);
    EXPECT_GT(pending::SkivorPairRebuilds(), rebuilds);
    EXPECT_EQ(pending::SkivorFigureMorphs(pending::SkivorMorphSelector::Body).size(), 3u);
}

}  // namespace
