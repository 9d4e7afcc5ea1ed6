// The head-skivor editor's items on the starter franchise: stepping rules, the morph and body weights they drive,
// the looks and clothes they put on the office pair's two figures, and the list operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/hooks.h"
#include "franchise/season/season_manager.h"
#include "office/rooms/environment.h"
#include "pending/render.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_looks.h"
#include "render/figures/skivor_pairs.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/editor/skivor_options.h"

namespace {

using namespace core::literals;

// The edit list's pages, as the office shows them after the creation, and their items.
constexpr int32_t kFace = 0;
constexpr int32_t kHair = 1;
constexpr int32_t kFeatures = 2;
constexpr int32_t kNose = 3;
constexpr int32_t kBody = 5;
constexpr int32_t kOfficeClothes = 6;
constexpr int32_t kChin = 3;
constexpr int32_t kEyebrows = 3;
// The profile page's voice line, and the stored voice of somebody who has none.
constexpr int32_t kVoiceLine = 4;
constexpr int32_t kNoVoice = 31;
// The office pair's figures: the shown one and the spare.
constexpr uint32_t kShown = 1;
constexpr uint32_t kSpare = 0;

class SkivorEditor : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        render::SkivorAppearanceTableAlloc(2, render::FigureScene::Office);
        render::SkivorFigureServiceOn(2, 0);
        render::SkivorPairsReset();
        render::SkivorPairSet(0, true, kShown, kSpare);
        ui::SkivorEditorReset();
        ui::SkivorEditorRevertAll();
    }
    void TearDown() override
    {
        render::SkivorFigureServiceOff();
        render::SkivorPairsReset();
        render::SkivorAppearanceTableFree();
        FranchiseTest::TearDown();
    }
    /// Makes a head skivor the user's and puts him on both figures.
    static int32_t MakeUser()
    {
        using namespace tdb::literals;
        EXPECT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
        int32_t user = 0;
        EXPECT_EQ(
            tdb::DbExec("select CCID into ? from SKVR where COPS = 0 and TGID < ?"_q, &user, franchise::kFreeAgentTeam),
            tdb::DbResult::Ok);
        EXPECT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, user), tdb::DbResult::Ok);
        franchise::FranUserSkivorReset();
        render::SkivorAppearanceLoad(nullptr, {user, render::kSkivorPersonKind, kShown});
        render::SkivorAppearanceLoad(nullptr, {user, render::kSkivorPersonKind, kSpare});
        return user;
    }
    static int32_t UserColumn(core::FourCc column, int32_t user)
    {
        using namespace tdb::literals;
        int32_t value = 0;
        EXPECT_EQ(tdb::DbExec("select ? into ? from SKVR where CCID = ?"_q, column, &value, user), tdb::DbResult::Ok);
        return value;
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
    ui::SkivorOptionItem& chin = Item(kFace, kChin);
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
    EXPECT_FLOAT_EQ(render::SkivorFigureMorphGet(kShown, render::MorphMode::Face, 43), 100.0f)
        << "a step pushes the weights to both figures";
    EXPECT_EQ(render::SkivorFigureMorphWeight(kSpare, render::MorphMode::Face, 43), 4096);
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
    // The room's stored views, each a camera stop of its own, up to the editor's last.
    constexpr size_t kViews = 33;
    constexpr int32_t kHeadView = 31;
    constexpr int32_t kElsewhere = 3;
    office::OfficeEnvironment& room = office::GetCurrentOfficeEnv();
    std::vector<office::CameraRecord> stops(kViews);
    for (size_t i = 0; i < kViews; ++i)
        stops[i].position = {static_cast<float>(i), 0, 0};
    room.SetCameraStops(stops);
    ui::SkivorEditorReset();
    Item(kFace, kChin).Focus();
    EXPECT_EQ(room.FocusedStop(), kHeadView);
    EXPECT_EQ(office::OfficeCameraState().goal[0], static_cast<float>(kHeadView));
    ASSERT_TRUE(room.GoToCameraStop(kElsewhere, true));
    Item(kFeatures, 0).Focus();
    EXPECT_EQ(room.FocusedStop(), kElsewhere) << "the same view is not switched to again";
    room.SetCameraStops({});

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
    ui::SkivorOptionItem& chin = Item(kFace, kChin);
    ui::SkivorOptionItem& brow = Item(kFeatures, 0);
    ui::SkivorEditorSnapshotAll();
    chin.Next();
    brow.Next();
    for (int32_t frame = 0; frame < 20; ++frame)
        render::SkivorFigureService();
    ASSERT_FALSE(render::SkivorPairSwapPending(0));
    ui::SkivorEditorRevertGroup(kFace);
    EXPECT_EQ(chin.value, chin.saved);
    EXPECT_NE(brow.value, brow.saved);
    EXPECT_TRUE(render::SkivorChangeQueued(render::SkivorPairSecondFigure(0)))
        << "the spare is rebuilt with the reverted looks";
    EXPECT_TRUE(render::SkivorPairSwapPending(0)) << "and shown once it is ready";
    EXPECT_EQ(render::SkivorFigureMorphWeight(kSpare, render::MorphMode::Body, 1),
              render::SkivorFaceShapeWeight(ui::SkivorEditorBodyWeights()[1]));
}

TEST_F(SkivorEditor, TheMorphsAreKeptInTheMadeSkivorsFaceTable)
{
    ui::SkivorOptionItem& brow = Item(kFeatures, 0);  // drives head slot 45 straight
    for (int32_t step = 0; step < 25; ++step)
        brow.Next();
    ASSERT_EQ(ui::SkivorEditorHeadWeights()[45], 50);
    ui::SkivorEditorCommitAll();
    using namespace tdb::literals;
    int32_t stored = 0;
    ASSERT_EQ(tdb::DbExec("select UF44 into ? from UFBW"_q, &stored), tdb::DbResult::Ok);  // slot 45's field
    EXPECT_EQ(stored, 31);
    ui::SkivorEditorLoadAll();
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[45], 49) << "stored as 0..63, shown again as 0..100";
}

TEST_F(SkivorEditor, LookItemsChangeBothFiguresAndStoreWhatTheShownOneWears)
{
    const int32_t user = MakeUser();
    ui::SkivorOptionItem& eyeColour = Item(kFace, 1);
    const int32_t before = eyeColour.Get();
    eyeColour.Next();
    const int32_t after = (before + 1) % 4;
    EXPECT_EQ(render::SkivorLooksGet(kShown, render::LooksValue::EyeColour), after);
    EXPECT_EQ(render::SkivorLooksGet(kSpare, render::LooksValue::EyeColour), after);
    eyeColour.Commit();
    EXPECT_EQ(UserColumn("CHEC"_cc, user), after);

    // The head type's fourth choice is stored as 1 and drives head slot 51.
    ui::SkivorOptionItem& headType = Item(kFace, 2);
    headType.saved = 3;
    headType.Revert();
    EXPECT_EQ(render::SkivorLooksGet(kSpare, render::LooksValue::HeadType), 1);
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[51], 100);
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[53], 0);
    headType.Commit();
    EXPECT_EQ(UserColumn("CHHT"_cc, user), 1);

    // The last eyebrows step round to the first; the column stores the style's key.
    ui::SkivorOptionItem& eyebrows = Item(kFeatures, kEyebrows);
    eyebrows.saved = eyebrows.Max();
    eyebrows.Revert();
    eyebrows.Next();
    EXPECT_EQ(render::SkivorLooksGet(kShown, render::LooksValue::EyebrowId), 1);
    eyebrows.Commit();
    EXPECT_EQ(UserColumn("CHEB"_cc, user), *franchise::FranHistoryKeyOf(2, 1));

    ui::SkivorOptionItem& hair = Item(kHair, 0);
    hair.saved = 0;
    hair.Revert();
    hair.Prev();
    EXPECT_EQ(hair.Get(), hair.Max()) << "the first hair steps back round to the last";
    EXPECT_FALSE(hair.ValueText().empty());
}

TEST_F(SkivorEditor, AClothingPageDressesInItsStyleAndStoresTheOutfitItLeavesOn)
{
    using namespace tdb::literals;
    const int32_t user = MakeUser();
    ui::SkivorOptionGroup& office = *ui::SkivorEditorGroupAt(kOfficeClothes);
    office.Enter();
    EXPECT_EQ(UserColumn("COSH"_cc, user), 20) << "the office outfit of the starter content: a suit";
    EXPECT_EQ(render::SkivorGarmentKeyOf(kSpare, 0), 20);

    ui::SkivorOptionItem& shirtType = *office.items[0];
    EXPECT_EQ(shirtType.ValueText(), "Suit");
    shirtType.Next();  // a sport coat is the next type the office allows
    EXPECT_EQ(render::SkivorGarmentTypeOf(kShown, 0), 6);
    EXPECT_EQ(render::SkivorGarmentKeyOf(kSpare, 0), 24);
    ui::SkivorOptionItem& hat = *office.items[3];
    hat.Next();
    EXPECT_EQ(render::SkivorGarmentKeyOf(kShown, 3), 1);
    EXPECT_EQ(render::SkivorLooksGet(kShown, render::LooksValue::HatType), 1);

    office.Leave();
    int32_t shirt = 0;
    int32_t stored = 0;
    ASSERT_EQ(tdb::DbExec("select UGOS into ?, UGOH into ? from UCGR"_q, &shirt, &stored), tdb::DbResult::Ok);
    EXPECT_EQ(shirt, 24);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(UserColumn("CHTY"_cc, user), 1);
}

// Accepting the skivor keeps what was left uncommitted: a look changed on the page, the head morphs, and the outfit
// of the style being edited as that style's stored outfit.
TEST_F(SkivorEditor, StoringTheLooksKeepsEveryChoiceAndTheOutfitOfTheStyleEdited)
{
    using namespace tdb::literals;
    const int32_t user = MakeUser();
    ui::SkivorOptionGroup& office = *ui::SkivorEditorGroupAt(kOfficeClothes);
    office.Enter();
    office.items[0]->Next();  // from the suit to a sport coat
    ui::SkivorOptionItem& eyeColour = Item(kFace, 1);
    const int32_t after = (eyeColour.Get() + 1) % 4;
    eyeColour.Next();
    ui::SkivorOptionItem& brow = Item(kFeatures, 0);  // drives head slot 45 straight
    for (int32_t step = 0; step < 25; ++step)
        brow.Next();

    ui::SkivorEditorStoreLooks();
    EXPECT_EQ(UserColumn("CHEC"_cc, user), after);
    int32_t shirt = 0;
    int32_t morph = 0;
    ASSERT_EQ(tdb::DbExec("select UGOS into ? from UCGR"_q, &shirt), tdb::DbResult::Ok);
    EXPECT_EQ(shirt, 24) << "the office outfit is the sport coat he was made in";
    ASSERT_EQ(tdb::DbExec("select UF44 into ? from UFBW"_q, &morph), tdb::DbResult::Ok);
    EXPECT_EQ(morph, 31);
}

// The editor comes up on a user whose row holds a personal head (none of the head choices) and no eyebrows, while
// the items still hold what an earlier visit left: it takes his row, shows it, and a commit writes what it shows.
TEST_F(SkivorEditor, BeginningTakesTheUsersRowSoThatACommitWritesWhatTheFiguresShow)
{
    using namespace tdb::literals;
    const int32_t user = MakeUser();
    ASSERT_EQ(
        tdb::DbExec("update SKVR set CHFC = 15, CHHT = 12, CHEB = 0, CBML = 30, CBFL = 20 where CCID = ?"_q, user),
        tdb::DbResult::Ok);
    render::SkivorAppearanceLoad(nullptr, {user, render::kSkivorPersonKind, kShown});
    render::SkivorAppearanceLoad(nullptr, {user, render::kSkivorPersonKind, kSpare});
    ui::SkivorOptionItem& face = Item(kFace, 0);
    face.value = face.saved = 3;
    ui::SkivorEditorBegin(true);

    EXPECT_EQ(face.Get(), 15);
    EXPECT_EQ(render::SkivorLooksGet(kShown, render::LooksValue::FaceNumber), 15);
    // Head type 12 is a personal head of the second type: the choice that stands for 2, driving slot 52.
    EXPECT_EQ(Item(kFace, 2).Get(), 4);
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[52], 100);
    ui::SkivorOptionItem& eyebrows = Item(kFeatures, kEyebrows);
    EXPECT_EQ(render::SkivorLooksGet(kSpare, render::LooksValue::EyebrowId), 1) << "the first eyebrows";
    EXPECT_FALSE(eyebrows.ValueText().empty());
    EXPECT_EQ(ui::SkivorEditorBodyWeights()[2], 30);

    ui::SkivorEditorCommitAll();
    EXPECT_EQ(UserColumn("CHFC"_cc, user), 15);
    EXPECT_EQ(UserColumn("CHHT"_cc, user), 2);
    EXPECT_EQ(UserColumn("CHEB"_cc, user), *franchise::FranHistoryKeyOf(2, 1));
    EXPECT_EQ(UserColumn("CBML"_cc, user), 30);
    EXPECT_EQ(UserColumn("CBFL"_cc, user), 20);
}

// A change of clothes in a later run of the program finds the morph items at their defaults: they take the head he
// was made with from his face table, and a commit stores it unchanged.
TEST_F(SkivorEditor, ALaterVisitKeepsTheHeadInTheFaceTable)
{
    MakeUser();
    ui::HeadMorphWeights made{};
    made[43] = 40;  // brow height 70: the way above its middle
    made[45] = 30;  // brow ridge 30, straight
    made[16] = 67;  // the fourth nose
    made[18] = 100;
    made[19] = 36;
    ASSERT_EQ(render::SkivorFaceShapeWrite(made), tdb::DbResult::Ok);
    ui::HeadMorphWeights before{};
    ASSERT_EQ(render::SkivorFaceShapeRead(before), tdb::DbResult::Ok);
    ui::SkivorOptionItem& browHeight = Item(kFeatures, 1);
    ui::SkivorOptionItem& brow = Item(kFeatures, 0);
    ui::SkivorOptionItem& nose = Item(kNose, 0);
    browHeight.value = browHeight.saved = 50;
    brow.value = brow.saved = 0;
    nose.value = nose.saved = 0;

    ui::SkivorEditorBegin(false);
    EXPECT_EQ(browHeight.Get(), 70);
    EXPECT_EQ(brow.Get(), 30);
    EXPECT_EQ(nose.Get(), 4);
    EXPECT_EQ(ui::SkivorEditorHeadWeights()[43], 40);
    EXPECT_EQ(render::SkivorFigureMorphWeight(kShown, render::MorphMode::Face, 18), 4096);
    ui::SkivorEditorCommitAll();
    ui::HeadMorphWeights after{};
    ASSERT_EQ(render::SkivorFaceShapeRead(after), tdb::DbResult::Ok);
    // Slots 49 and 50 follow his body weights; the morphs are the slots below them.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 49, before.begin()));
}

// Accepting the made skivor keeps his looks, makes him the skivor the user made, and dresses him for the office
// whatever page he accepted on.
TEST_F(SkivorEditor, FinishingTheCreationDressesTheMadeSkivorForTheOffice)
{
    using namespace tdb::literals;
    const int32_t user = MakeUser();
    ui::SkivorEditorBegin(true);
    ui::SkivorOptionGroup& cold = *ui::SkivorEditorGroupAt(kOfficeClothes + 3);
    cold.Enter();
    ui::SkivorOptionItem& eyeColour = Item(kFace, 1);
    const int32_t after = (eyeColour.Get() + 1) % 4;
    eyeColour.Next();
    cold.Leave();
    int32_t coldShirt = 0;
    int32_t officeShirt = 0;
    ASSERT_EQ(tdb::DbExec("select UGCS into ?, UGOS into ? from UCGR"_q, &coldShirt, &officeShirt), tdb::DbResult::Ok);
    ASSERT_NE(coldShirt, officeShirt);
    ASSERT_EQ(UserColumn("COSH"_cc, user), coldShirt);

    ui::SkivorEditorFinishCreation();
    EXPECT_EQ(UserColumn("CHEC"_cc, user), after);
    EXPECT_EQ(UserColumn("COTY"_cc, user), 2) << "the skivor the user made";
    EXPECT_EQ(UserColumn("COSH"_cc, user), officeShirt);
    EXPECT_EQ(render::SkivorGarmentKeyOf(kShown, 0), officeShirt);
    EXPECT_EQ(render::SkivorLooksGet(kShown, render::LooksValue::EyeColour), after);
}

/// The shell as it is while the head skivor is being made, so that the editor offers its creation pages.
struct CreatingShell final : franchise::ShellHooks {
    bool InSkivorCreation() override { return true; }
};

TEST_F(SkivorEditor, ThePresetCopiesItsTemplateSkivorOverTheUserAndKeepsHisId)
{
    using namespace tdb::literals;
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
    int32_t user = 0;
    ASSERT_EQ(
        tdb::DbExec("select CCID into ? from SKVR where COPS = 0 and TGID < ?"_q, &user, franchise::kFreeAgentTeam),
        tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, user), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    // The second head-skivor template, by id, is the one that the preset's second choice names.
    std::vector<std::string> lastNames;
    std::string lastName;
    tdb::DbScan templates("select CRLN into ? from SKVR where TGID = ? and COPS = 1 order by CCID"_q, &lastName,
                          franchise::kFreeAgentTeam);
    while (templates.Next())
        lastNames.push_back(lastName);
    ASSERT_EQ(templates.Result(), tdb::DbResult::Ok);
    ASSERT_GE(lastNames.size(), 2u) << "the starter league has templates to choose from";

    CreatingShell creating;
    franchise::ShellHooks* previous = franchise::BoundHooks().shell;
    franchise::BoundHooks().shell = &creating;
    ui::SkivorOptionItem& preset = Item(0, 0);
    preset.value = preset.Min();
    preset.Next();
    // The league's staff are stored with no voice; the copied skivor still speaks with one of the voices offered.
    ASSERT_EQ(UserColumn("CHSD"_cc, user), kNoVoice);
    ui::SkivorOptionItem& voice = Item(0, kVoiceLine);
    EXPECT_GE(voice.Get(), voice.Min());
    EXPECT_LE(voice.Get(), voice.Max());
    EXPECT_FALSE(voice.ValueText().empty());
    franchise::BoundHooks().shell = previous;

    std::string copied;
    int32_t kind = 0;
    ASSERT_EQ(
        tdb::DbExec("select CRLN into ?, COTY into ? from SKVR where CCID = ? and CFUC = 1"_q, &copied, &kind, user),
        tdb::DbResult::Ok)
        << "the user keeps his id and stays the user";
    EXPECT_EQ(copied, lastNames[1]);
    EXPECT_EQ(kind, 2) << "a made skivor";
    franchise::FranUserSkivorReset();
}

}  // namespace

TEST_F(SkivorEditor, ANameTypedInStoresTheShortNameOfItsInitialAndLastNameCutToItsField)
{
    using namespace tdb::literals;
    const int32_t user = MakeUser();
    // The names are typed in while the skivor is made.
    CreatingShell creating;
    franchise::ShellHooks* previous = franchise::BoundHooks().shell;
    franchise::BoundHooks().shell = &creating;
    struct Case {
        const char* first;
        const char* last;
        const char* shortName;
    };
    for (const Case& c :
         {Case{"Samuel", "Upchurch", "S.Upchurch"}, Case{"Ann", "Vandermeulenbur", "A.Vandermeulenbur"}}) {
        ui::SkivorEditorNameEntered(0, c.first);
        ui::SkivorEditorNameEntered(1, c.last);
        ui::SkivorEditorRevertGroup(0);  // the profile page left stores what was typed in
        std::string shortName;
        ASSERT_EQ(tdb::DbExec("select CLNA into ? from SKVR where CCID = ?"_q, &shortName, user), tdb::DbResult::Ok);
        EXPECT_EQ(shortName, c.shortName) << c.last;
    }
    franchise::BoundHooks().shell = previous;
    franchise::FranUserSkivorReset();
}

// A figure that wears no eyebrows (a row whose eyebrow key is none, shown as it is stored) names that, and the
// stepper moves from it to the first style forward and the last one back, rather than standing stuck.
TEST_F(SkivorEditor, TheEyebrowsStepOffNoneAndNameIt)
{
    using namespace tdb::literals;
    const int32_t user = MakeUser();
    ASSERT_EQ(tdb::DbExec("update SKVR set CHEB = 0 where CCID = ?"_q, user), tdb::DbResult::Ok);
    render::SkivorAppearanceLoad(nullptr, {user, render::kSkivorPersonKind, kShown});
    render::SkivorAppearanceLoad(nullptr, {user, render::kSkivorPersonKind, kSpare});
    ui::SkivorOptionItem& eyebrows = Item(kFeatures, kEyebrows);
    ASSERT_EQ(eyebrows.Get(), 0);
    EXPECT_EQ(eyebrows.ValueText(), franchise::LookupUiText("GN02"));

    eyebrows.Next();
    EXPECT_EQ(eyebrows.Get(), eyebrows.Min());
    EXPECT_EQ(render::SkivorLooksGet(kSpare, render::LooksValue::EyebrowId), eyebrows.Min()) << "both figures";
    EXPECT_NE(eyebrows.ValueText(), franchise::LookupUiText("GN02"));

    render::SkivorLooksSet(kShown, render::LooksValue::EyebrowId, 0);
    eyebrows.Prev();
    EXPECT_EQ(eyebrows.Get(), eyebrows.Max());
    eyebrows.Commit();
    EXPECT_EQ(UserColumn("CHEB"_cc, user), *franchise::FranHistoryKeyOf(2, eyebrows.Max()));
}

namespace {

// The week's change of clothes offers the four outfits alone: the head and the build were settled when he was made.
TEST_F(SkivorEditor, TheWeeksChangeOfClothesOffersTheOutfitsAlone)
{
    franchise::SeasonManager& season = franchise::Season();
    ASSERT_EQ(season.Start(), tdb::DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), tdb::DbResult::Ok);
    const std::optional<franchise::TaskRow> task = season.GetCurrentTaskRow();
    ASSERT_TRUE(task);
    const int32_t editPages = ui::SkivorEditorList().Count();
    ASSERT_EQ(season.SetTaskTypeAt(task->slot, franchise::TaskType::SelectClothing), tdb::DbResult::Ok);
    std::vector<std::string_view> pages;
    for (const ui::SkivorOptionGroup* group : ui::SkivorEditorList().groups)
        pages.push_back(group->label);
    EXPECT_EQ(pages, (std::vector<std::string_view>{"CC86", "CC85", "CC84", "CC89"}))
        << "office, practice, game day and cold day clothes";
    ASSERT_EQ(season.SetTaskTypeAt(task->slot, task->type), tdb::DbResult::Ok);
    EXPECT_EQ(ui::SkivorEditorList().Count(), editPages) << "another task edits the whole look";
    EXPECT_EQ(season.Shutdown(), tdb::DbResult::Ok);
}

}  // namespace
