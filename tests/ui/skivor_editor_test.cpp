// The head-skivor editor's items on the starter franchise: stepping rules, the morph and body weights they drive,
// and the list operations. The figures are the stand-in's, which keep what reaches them.
#include <gtest/gtest.h>

#include "franchise/data/people_queries.h"
#include "franchise/season/hooks.h"
#include "pending/franchise_office.h"
#include "pending/render.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/editor/skivor_options.h"

namespace {

// The edit list's pages, as the office shows them after the creation.
constexpr int32_t kFace = 0;
constexpr int32_t kFeatures = 1;
constexpr int32_t kBody = 4;

// The editor's items and weights are module state that outlives a test, so each test starts from a
// reset editor with its items reverted, once the base fixture has set up the franchise.
class SkivorEditor : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ui::SkivorEditorReset();
        ui::SkivorEditorRevertAll();
    }
    // The reference is to the editor's own item, not a copy. Writing its value skips the stepping
    // rules and moves no weight; that takes a step or a call to ApplyMorphs.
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
    // Placed on the last choice by hand, so one step forward must wrap to the first and one step
    // back must return to the last. That second step is what sets slot 25.
    chin.value = chin.Max();
    chin.Next();
    EXPECT_EQ(chin.value, chin.Min());
    chin.Prev();
    EXPECT_EQ(chin.value, chin.Max());
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[25], 100) << "the third chin sets its slot";
    chin.Next();
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[25], 0) << "and clears it when left";

    ui::SkivorOptionItem& browHeight = Item(kFeatures, 1);
    // From 99 a step has room for only one point, so the value is cut to 100, and a further step
    // leaves it there instead of wrapping.
    browHeight.value = 99;
    browHeight.Next();
    EXPECT_EQ(browHeight.value, 100);
    browHeight.Next();
    EXPECT_EQ(browHeight.value, 100);
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[43], 100) << "the top of a neutral slider drives its high slot";
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[44], 0);
    // The value is written by hand and only the editor's weights are worked out again. No step is
    // taken, so the figures still hold the 100 of the last step, which the check on the figures
    // relies on.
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
    // The starting type depends on the body weights, so the loop looks for type 2 and gives up
    // after four steps rather than turning for ever.
    for (int32_t step = 0; step < 4 && type.Get() != 2; ++step)
        type.Next();
    ASSERT_EQ(type.Get(), 2) << "the body weights say the second type";
    type.Next();
    EXPECT_EQ(type.Get(), 3);
    // The third type splits the body evenly, 50 and 50, which is the starting point for the slider
    // steps below.
    EXPECT_EQ(ui::SkivorEditorBodyWeights()[1], 50);
    EXPECT_EQ(ui::SkivorEditorBodyWeights()[2], 50);

    ui::SkivorOptionItem& muscle = Item(kBody, 1);  // weight 2
    ui::SkivorOptionItem& fat = Item(kBody, 2);     // weight 1
    // Each step adds 2, so five take fat from 50 to 60 and muscle from 50 to 40. One more gives 62
    // and 38, and the sum stays at 100.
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
    // The reset makes the editor forget the view it last asked for, so the first focus does switch
    // the camera.
    ui::SkivorEditorReset();
    Item(kFace, 0).Focus();
    EXPECT_EQ(pending::OfficeCameraView(), 31);
    // The camera is moved without the editor knowing. The features item wants the view that the
    // chin already asked for, so the editor leaves the camera at -1.
    pending::OfficeCameraShowView(-1, pending::CameraSwitch::Smooth);
    Item(kFeatures, 0).Focus();
    EXPECT_EQ(pending::OfficeCameraView(), -1) << "the same view is not switched to again";

    ui::SkivorOptionItem& brow = Item(kFeatures, 0);
    brow.Next();
    // The stepped value is committed first, so the zeroes below show that reset and load clear the
    // weights even after a commit.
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
    // The snapshot makes saved equal to value in both groups. Each item is then stepped once, so a
    // value that equals saved again can only come from the revert.
    ui::SkivorEditorSnapshotAll();
    chin.Next();
    brow.Next();
    const int32_t rebuilds = pending::SkivorPairRebuilds();
    ui::SkivorEditorRevertGroup(kFace);
    EXPECT_EQ(chin.value, chin.saved);
    EXPECT_NE(brow.value, brow.saved);
    EXPECT_GT(pending::SkivorPairRebuilds(), rebuilds);
    // Only a face item was reverted, yet the body's three weights have reached the figures as
    // well.
    EXPECT_EQ(pending::SkivorFigureMorphs(pending::SkivorMorphSelector::Body).size(), 3u);
}

/// The shell as it is while the head skivor is being made, so that the editor offers its creation pages.
struct CreatingShell final : franchise::ShellHooks {
    // With this answer the first item of the first group is the preset; without it the same place
    // holds the chin, as in the tests above.
    bool InSkivorCreation() override { return true; }
};

TEST_F(SkivorEditor, ThePresetCopiesItsTemplateSkivorOverTheUserAndKeepsHisId)
{
    using namespace tdb::literals;
    // The flag is cleared in every row before one is set, so exactly one skivor is the user.
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
    int32_t user = 0;
    ASSERT_EQ(
        tdb::DbExec("select CCID into ? from SKVR where COPS = 0 and TGID < ?"_q, &user, franchise::kFreeAgentTeam),
        tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, user), tdb::DbResult::Ok);
    // The user was changed by plain SQL behind the franchise's back, so what it holds about him is
    // reset here, and once more at the end of the test.
    franchise::FranUserSkivorReset();
    // The second head-skivor template, by id, is the one that the preset's second choice names.
    std::vector<std::string> lastNames;
    std::string lastName;
    // Ordered by id, so index 1 of the names is the second template, the one that a single step
    // from the preset's first choice must pick.
    tdb::DbScan templates("select CRLN into ? from SKVR where TGID = ? and COPS = 1 order by CCID"_q, &lastName,
                          franchise::kFreeAgentTeam);
    while (templates.Next())
        lastNames.push_back(lastName);
    ASSERT_EQ(templates.Result(), tdb::DbResult::Ok);
    ASSERT_GE(lastNames.size(), 2u) << "the starter league has templates to choose from";

    CreatingShell creating;
    franchise::ShellHooks* previous = franchise::BoundHooks().shell;
    // The hook points at a local object, so the previous shell is put back before the function can
    // end. No fatal assertion stands between the two assignments, as it would return with the
    // pointer still set.
    franchise::BoundHooks().shell = &creating;
    ui::SkivorOptionItem& preset = Item(0, 0);
    preset.value = preset.Min();
    preset.Next();
    franchise::BoundHooks().shell = previous;

    std::string copied;
    int32_t kind = 0;
    // The row is looked up by the old id and the user flag together, so the query finds it only if
    // the copy has overwritten neither.
    ASSERT_EQ(
        tdb::DbExec("select CRLN into ?, COTY into ? from SKVR where CCID = ? and CFUC = 1"_q, &copied, &kind, user),
        tdb::DbResult::Ok)
        << "the user keeps his id and stays the user";
    EXPECT_EQ(copied, lastNames[1]);
    EXPECT_EQ(kind, 2) << "a made skivor";
    franchise::FranUserSkivorReset();
}

}  // namespace
