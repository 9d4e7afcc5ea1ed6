/*
 * Checks the steps that change an editor option's value, and the creation emphasis and template
 * choices that some of them drive. The plain and emphasis steps run on small OptionItem subclasses
 * that supply the limits. The emphasis is kept outside the items, so tests that need a known start
 * set it before stepping. The template tests work on SKVR rows: they mark templates through COPS,
 * name a user skivor, run the step and read the user's row back. The last test fixes the wall
 * clock to check the play time of a new career.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "platform/clock.h"
#include "shell/flow/career_start.h"
#include "shell/saves/career_save.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/editor/option_steps.h"
#include "ui/editor/skivor_options.h"

namespace {

using namespace tdb::literals;
using ui::OptionChange;

/// An item with the limits 2..6 that records its change notices and applies.
class Item final : public ui::OptionItem {
public:
    [[nodiscard]] int32_t Minimum() const override { return 2; }
    [[nodiscard]] int32_t Maximum() const override { return 6; }
    // Notices and applies go into one list, so a test sees their order as well as their number.
    void Changed(OptionChange moment) override
    {
        notices.push_back(moment == OptionChange::Before ? "before" : "after");
    }
    void Apply() override { notices.push_back("apply"); }
    std::vector<std::string> notices;
};

TEST(OptionSteps, NumbersClampAndChoicesWrap)
{
    using Step = void (*)(ui::OptionItem&);
    const struct {
        const char* name;
        Step step;
        int32_t from;
        // Only the clamped steps use it: 5 + 2 = 7 stops at 6, and 3 - 4 = -1 stops at 2. A
        // wrapping step moves by one whatever the size, so 4 with a size of 9 goes to 5.
        int32_t stepSize;
        int32_t to;
        // Compared as a whole, so an extra or missing notice fails too. A clamped step sends
        // "after" even when the value stays at 6, a wrap sends both notices, and a reset calls
        // Apply instead.
        std::vector<std::string> notices;
    } cases[] = {
        {"up clamped", ui::OptionStepUpClamped, 3, 2, 5, {"after"}},
        {"up clamped at the top", ui::OptionStepUpClamped, 5, 2, 6, {"after"}},
        {"up clamped at the maximum", ui::OptionStepUpClamped, 6, 1, 6, {"after"}},
        {"down clamped at the bottom", ui::OptionStepDownClamped, 3, 4, 2, {"after"}},
        {"up wrap", ui::OptionStepUpWrap, 4, 9, 5, {"before", "after"}},
        {"up wrap at the maximum", ui::OptionStepUpWrap, 6, 1, 2, {"before", "after"}},
        {"down wrap", ui::OptionStepDownWrap, 4, 1, 3, {"before", "after"}},
        {"down wrap at the minimum", ui::OptionStepDownWrap, 2, 1, 6, {"before", "after"}},
        {"reset", ui::OptionResetToDefault, 6, 1, 3, {"apply"}},
    };
    for (const auto& c : cases) {
        // A new item for each case, so that its notices start empty.
        Item item;
        item.value = c.from;
        item.step = c.stepSize;
        // Differs from the 6 that the reset case starts from, so the reset has to move the value.
        item.defaultValue = 3;
        c.step(item);
        EXPECT_EQ(item.value, c.to) << c.name;
        EXPECT_EQ(item.notices, c.notices) << c.name;
    }
}

/// A percentage item over 0..100 that steps by 20.
class Percent final : public ui::OptionItem {
public:
    Percent() { step = 20; }
    [[nodiscard]] int32_t Minimum() const override { return 0; }
    [[nodiscard]] int32_t Maximum() const override { return 100; }
};

TEST(OptionSteps, ARaiseTakesTheExcessFromTheOtherPercentageAndALoweringNever)
{
    using Step = void (*)(ui::OptionItem&);
    // The two percentages may not exceed 100 together after a raise. From {60, 40}, A goes up to
    // 80, the sum would be 120, and B gives up the 20 to end at 20. From {90, 10}, A is first held
    // at 100, which leaves B at 0. Lowering A from 60 to 40 leaves B at 40, so a sum below 100 is
    // allowed.
    const struct {
        Step step;
        ui::CreationEmphasis from;
        ui::CreationEmphasis to;
    } cases[] = {
        {ui::OptionEmphasisAUp, {60, 40}, {80, 20}},   {ui::OptionEmphasisAUp, {90, 10}, {100, 0}},
        {ui::OptionEmphasisADown, {60, 40}, {40, 40}}, {ui::OptionEmphasisADown, {10, 40}, {0, 40}},
        {ui::OptionEmphasisBUp, {30, 60}, {20, 80}},   {ui::OptionEmphasisBDown, {30, 60}, {30, 40}},
    };
    for (const auto& c : cases) {
        Percent item;
        // The item's own value is not set here: the step has to start from the stored emphasis and
        // then write the result to the item.
        ui::SetCreationEmphasis(c.from);
        c.step(item);
        const ui::CreationEmphasis now = ui::GetCreationEmphasis();
        EXPECT_EQ(now, c.to) << c.from.a << "/" << c.from.b;
        // The item shows the side that was stepped: B for the two B steps, A for the others.
        EXPECT_EQ(item.value, c.step == ui::OptionEmphasisBUp || c.step == ui::OptionEmphasisBDown ? now.b : now.a);
        // Body slots 1 and 2 and head slots 49 and 50 hold A and B in that order; both lists must
        // follow each change of the emphasis.
        EXPECT_EQ(ui::SkivorEditorBodyWeights()[1], now.a) << "the figure's record takes the percentages";
        EXPECT_EQ(ui::SkivorEditorBodyWeights()[2], now.b);
        EXPECT_EQ(ui::SkivorEditorHeadWeights()[49], now.a) << "and so do both of its mirroring head slots";
        EXPECT_EQ(ui::SkivorEditorHeadWeights()[50], now.b);
    }
}

/// The emphasis preset item: states 0..3.
class Preset final : public ui::OptionItem {
public:
    [[nodiscard]] int32_t Minimum() const override { return 0; }
    [[nodiscard]] int32_t Maximum() const override { return 3; }
};

TEST(OptionSteps, EmphasisPresetsCycleThroughTheirValues)
{
    // The item starts in state 0, so the first step forward reaches state 1 with {100, 0}. The
    // fourth wraps from 3 to 0 with {0, 0}, and one step back wraps to 3 with {50, 50} again.
    Preset item;
    const ui::CreationEmphasis forward[] = {{100, 0}, {0, 100}, {50, 50}, {0, 0}};
    for (const ui::CreationEmphasis& expected : forward) {
        ui::OptionEmphasisPresetNext(item);
        EXPECT_EQ(ui::GetCreationEmphasis(), expected) << "state " << item.value;
    }
    EXPECT_EQ(item.value, 0);
    ui::OptionEmphasisPresetPrev(item);
    EXPECT_EQ(item.value, 3);
    EXPECT_EQ(ui::GetCreationEmphasis(), (ui::CreationEmphasis{50, 50}));
}

/// The template choice: one entry for each template skivor.
class TemplateChoice final : public ui::OptionItem {
public:
    [[nodiscard]] int32_t Minimum() const override { return 0; }
    [[nodiscard]] int32_t Maximum() const override { return kPastTheTemplates; }
    // Must stay above the number of templates in the database, so that an item can be stepped past
    // the last one; the first template test asserts this.
    static constexpr int32_t kPastTheTemplates = 5000;
};

class SkivorTemplate : public test::FranchiseTest {};

TEST_F(SkivorTemplate, TheChosenTemplateIsCopiedOverTheUserSkivorWhoKeepsHisId)
{
    // Every unemployed skivor serves as a template; the second in id order is the one chosen.
    ASSERT_EQ(tdb::DbExec("update SKVR set COPS = 1 where TGID = ?"_q, franchise::kFreeAgentTeam), tdb::DbResult::Ok);
    std::vector<int32_t> templates;
    int32_t skivor = 0;
    // Each Next writes the row's id into the bound variable, which therefore has to outlive the
    // scan.
    tdb::DbScan scan("select CCID into ? from SKVR where TGID = ?"_q, &skivor, franchise::kFreeAgentTeam);
    while (scan.Next())
        templates.push_back(skivor);
    // The loop ends whenever Next returns false, so the result is checked to tell a failed scan
    // from a complete list.
    ASSERT_EQ(scan.Result(), tdb::DbResult::Ok);
    ASSERT_GE(templates.size(), 2u);
    // The scan asks for no order, while the step counts templates by id; after the sort, item
    // value 1 corresponds to templates[1].
    std::sort(templates.begin(), templates.end());
    constexpr int32_t kTemplateFat = 30;
    constexpr int32_t kTemplateMuscle = 44;
    ASSERT_EQ(
        tdb::DbExec("update SKVR set CBFL = ?, CBML = ? where CCID = ?"_q, kTemplateFat, kTemplateMuscle, templates[1]),
        tdb::DbResult::Ok);
    // Cleared so that the 30 and 44 expected later can only come from the copied row.
    ui::SetCreationEmphasis({0, 0});
    int32_t templateAge = 0;
    ASSERT_EQ(tdb::DbExec("select CAGE into ? from SKVR where CCID = ?"_q, &templateAge, templates[1]),
              tdb::DbResult::Ok);

    // A career's user skivor: the first skivor of a league team.
    int32_t user = -1;
    // League teams have ids below kFreeAgentTeam, so the user is never one of the templates.
    tdb::DbScan staff("select CCID into ? from SKVR where TGID < ?"_q, &user, franchise::kFreeAgentTeam);
    ASSERT_TRUE(staff.Next());
    ASSERT_EQ(staff.Result(), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::SkvrRow::SetUserSkivor(user), tdb::DbResult::Ok);
    // The reset follows the change of user skivor, so that FranUserSkivorId answers with the new
    // one.
    franchise::FranUserSkivorReset();
    ASSERT_EQ(franchise::FranUserSkivorId(), user);
    TemplateChoice item;
    ASSERT_EQ(ui::OptionSkivorTemplateNext(item), tdb::DbResult::Ok);
    EXPECT_EQ(item.value, 1);
    int32_t age = 0;
    int32_t userFlag = 0;
    int32_t kind = 0;
    // The age shows that the template's data arrived; the user flag shows that the row still
    // counts as the user's after the copy.
    ASSERT_EQ(tdb::DbExec("select CAGE into ?, CFUC into ?, COTY into ? from SKVR where CCID = ?"_q, &age, &userFlag,
                          &kind, user),
              tdb::DbResult::Ok);
    EXPECT_EQ(age, templateAge);
    EXPECT_EQ(userFlag, 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(franchise::FranUserSkivorId(), user);
    EXPECT_EQ(ui::GetCreationEmphasis(), (ui::CreationEmphasis{kTemplateFat, kTemplateMuscle}))
        << "the creation screen's values are read again from the copied row";

    // Past the last template the last one is taken.
    ASSERT_LT(templates.size(), size_t{TemplateChoice::kPastTheTemplates});
    // One step from 4999 gives 5000, still within Maximum, so the limit met here is the number of
    // templates and not the item's range.
    item.value = TemplateChoice::kPastTheTemplates - 1;
    ASSERT_EQ(ui::OptionSkivorTemplateNext(item), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select CAGE into ? from SKVR where CCID = ?"_q, &templateAge, templates.back()),
              tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select CAGE into ? from SKVR where CCID = ?"_q, &age, user), tdb::DbResult::Ok);
    EXPECT_EQ(age, templateAge);
}

TEST_F(SkivorTemplate, ACareerThatDidNotStartNewOffersTheLaterStartTemplates)
{
    // One unemployed skivor is the later start's template, aged so that it can be told; the others a new career's.
    int32_t later = 0;
    ASSERT_EQ(
        tdb::DbExec("select CCID into ? from SKVR where TGID = ? order by CCID"_q, &later, franchise::kFreeAgentTeam),
        tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set COPS = 1 where TGID = ?"_q, franchise::kFreeAgentTeam), tdb::DbResult::Ok);
    constexpr int32_t kLaterAge = 61;
    // Has to come after the update of all unemployed skivors, which would otherwise set this one
    // back to 1.
    ASSERT_EQ(tdb::DbExec("update SKVR set COPS = 2, CAGE = ? where CCID = ?"_q, kLaterAge, later), tdb::DbResult::Ok);
    int32_t user = -1;
    tdb::DbScan staff("select CCID into ? from SKVR where TGID < ?"_q, &user, franchise::kFreeAgentTeam);
    ASSERT_TRUE(staff.Next());
    ASSERT_EQ(staff.Result(), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::SkvrRow::SetUserSkivor(user), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    // Reads the row anew at each call, since every case copies another template over it.
    const auto userAge = [&] {
        int32_t age = 0;
        EXPECT_EQ(tdb::DbExec("select CAGE into ? from SKVR where CCID = ?"_q, &age, user), tdb::DbResult::Ok);
        return age;
    };

    // NewCareer stands first and last: the final case has to replace the age of 61 left by the
    // case before, which shows that the choice also switches back.
    struct Case {
        shell::CareerStartKind start;
        bool laterTemplate;
    };
    // The menus are not up, so no start is armed: each choice only says how the session began.
    constexpr Case kCases[] = {{shell::CareerStartKind::NewCareer, false},
                               {shell::CareerStartKind::Office, true},
                               {shell::CareerStartKind::ChooseScreen, true},
                               {shell::CareerStartKind::NewCareerAgain, true},
                               {shell::CareerStartKind::NewCareer, false}};
    for (const Case& c : kCases) {
        // Comes before the step, which picks the kind of template by how the session began.
        shell::CareerStartChoice(c.start, 0);
        TemplateChoice item;
        item.value = TemplateChoice::kPastTheTemplates - 1;  // the last template of the kind
        ASSERT_EQ(ui::OptionSkivorTemplateNext(item), tdb::DbResult::Ok);
        EXPECT_EQ(userAge() == kLaterAge, c.laterTemplate) << "start kind " << static_cast<int32_t>(c.start);
    }
}

TEST_F(SkivorTemplate, ANewCareerCountsItsPlayTimeFromItsStart)
{
    constexpr int64_t kStart = 1'800'000'000'000;  // some wall-clock time, far from zero
    constexpr int64_t kPlayed = 90'000;
    // The clock is fixed before the career starts, because the start time is taken from it.
    platform::FixWallMilliseconds(kStart);
    shell::CareerStartChoice(shell::CareerStartKind::NewCareer, 0);
    platform::FixWallMilliseconds(kStart + kPlayed);
    // 90,000 ms after the start is 90 s; counted from zero it would be 1,800,000,090 s.
    EXPECT_EQ(shell::PlayTimeSeconds(), 90u) << "the saves' play time, not the time since the clock's epoch";
    // Ends the fixed time so that it does not carry over into later tests. The check above is an
    // EXPECT, so this line runs even if it fails.
    platform::FixWallMilliseconds(std::nullopt);
}

}  // namespace
