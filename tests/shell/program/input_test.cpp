// Pads, bindings, rule sets and the frame pacing, against the worked values of their rules.

#include "shell/flow/frame_steps.h"
#include "shell/input/input_contexts.h"
#include "shell/input/pads.h"
#include "ui/screens/screen_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using shell::PadBinding;

// What the callback was given, compared field by field with exact float equality. That suits the
// edge tests, whose bindings should give exactly 0 or 1.
struct Event {
    int32_t port;
    uint32_t type;
    float value;
    friend bool operator==(const Event&, const Event&) = default;
};
// Filled by Record and emptied in SetUp. It lives outside the fixture because the callback
// receives only a port, a type and a value, with no pointer through which to reach a test object.
std::vector<Event> events;

void Record(int32_t port, uint32_t type, float value)
{
    events.push_back({port, type, value});
}

// The value that the next sample puts on control 0. A test sets it before it fires the pads.
float nextValue = 0;
// Stands in for a device. The old values move to previous before the new one is written; in the
// other order previous would already hold the new value and no change could be seen. Controls
// other than 0 keep what they had.
void Sample(int32_t, std::span<float> previous, std::span<float> current)
{
    std::copy(current.begin(), current.end(), previous.begin());
    current[0] = nextValue;
}

// Starts the pads afresh for each test and shuts them down after it. The shutdown matters, since
// PadInit answers AlreadyStarted while the pads are running and the next SetUp would then fail.
class Pads : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(shell::PadInit(shell::kPadCount, shell::kPadControls), shell::PadStatus::Ok);
        events.clear();
    }
    void TearDown() override { (void)shell::PadShutdown(); }

    /// Runs frames with control 0 of pad 0 at each value, and gives back what the binding raised.
    std::vector<Event> Frames(PadBinding binding, std::initializer_list<float> values)
    {
        // The list has no length of its own: the entry flagged kBindEnd closes it.
        bindings_ = {binding, PadBinding{.flags = shell::kBindEnd}};
        // Only a pointer is handed over, so the bindings sit in a member that outlives this call
        // rather than in a local.
        shell::PadSetProperty(0, shell::PadProperty::Bindings, {.bindings = bindings_.data()});
        shell::PadSetProperty(0, shell::PadProperty::Sampler, {.sampler = Sample});
        shell::PadSetProperty(0, shell::PadProperty::Callback, {.callback = Record});
        shell::PadSetProperty(0, shell::PadProperty::Enabled, {.number = 1});
        for (float value : values) {
            nextValue = value;
            // One frame is a sample followed by an evaluation. Evaluating first would judge the
            // frame before and leave the last value of the list unseen.
            shell::PadFireCallback(shell::kAllPads);
            shell::PadEvaluateBindings(shell::kAllPads);
        }
        // A copy of everything recorded since SetUp, so a second call within one test would also
        // return the events of the first.
        return events;
    }

    // Room for the binding under test and the end marker.
    std::array<PadBinding, 2> bindings_{};
};

TEST_F(Pads, PressAndReleaseFiresOnEachChangeOnly)
{
    const PadBinding binding{.event = 7, .flags = shell::kBindDigital | shell::kBindEdge};
    // The value changes twice, from 0 to 1 in the second frame and from 1 to 0 in the fifth. With
    // neither kBindFireZero nor kBindFireNonZero set, both changes are raised, and the held frames
    // give nothing.
    EXPECT_EQ(Frames(binding, {0, 1, 1, 1, 0, 0}), (std::vector<Event>{{0, 7, 1.0f}, {0, 7, 0.0f}}));
}

TEST_F(Pads, PressOnlyFiresOncePerPress)
{
    const PadBinding binding{.event = 62, .flags = shell::kBindDigital | shell::kBindFireNonZero | shell::kBindEdge};
    // The first frame already counts as a press because a pad starts at 0. The second is held, the
    // third is a release that kBindFireNonZero keeps quiet, and the fourth is a new press.
    EXPECT_EQ(Frames(binding, {1, 1, 0, 1}), (std::vector<Event>{{0, 62, 1.0f}, {0, 62, 1.0f}}));
}

TEST_F(Pads, StickReturnFiresOnceBackInsideTheDeadZone)
{
    const PadBinding binding{.event = 134, .flags = shell::kBindFireZero | shell::kBindEdge, .deadZone = 0.3f};
    // 0.8 and 0.9 lie outside the dead zone and are not zero, so they stay quiet. 0.1 is shaped to
    // 0 and fires. The step from 0.1 to 0 changes the raw value but not the shaped one, so it does
    // not fire again.
    EXPECT_EQ(Frames(binding, {0.8f, 0.9f, 0.1f, 0.0f}), (std::vector<Event>{{0, 134, 0.0f}}));
}

TEST_F(Pads, OnePadFiresOnlyWhileEnabledWithASampler)
{
    shell::PadSetProperty(1, shell::PadProperty::Sampler, {.sampler = Sample});
    nextValue = 0.5f;
    shell::PadFireOne(1);
    EXPECT_EQ(shell::PadCurrentValues(1)[0], 0.0f) << "a disabled pad is not sampled";
    shell::PadSetProperty(1, shell::PadProperty::Enabled, {.number = 1});
    shell::PadFireOne(1);
    EXPECT_EQ(shell::PadCurrentValues(1)[0], 0.5f);
    EXPECT_EQ(shell::PadCurrentValues(0)[0], 0.0f) << "only the pad asked for";
    shell::PadFireOne(shell::kPadCount);  // no such pad: nothing
}

// The chosen context and the installed callback are separate states. A reset swaps in the idle
// callback yet keeps the choice, which is how the reinstall can bring the office back without
// being told which context to use.
TEST_F(Pads, ContextsInstallTheirCallbacksAndTheIdleOneStandsInUntilReinstalled)
{
    using shell::InputContext;
    const auto installed = [] { return shell::PadGetProperty(0, shell::PadProperty::Callback).callback; };
    shell::SetInputContext(InputContext::Office);
    const shell::InputCallback office = shell::InputContextCallback(InputContext::Office);
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(installed(), office);
    shell::ResetPadCallbacks();
    EXPECT_EQ(installed(), shell::InputContextCallback(InputContext::Idle));
    EXPECT_FALSE(shell::IsInputContextSet());
    shell::ReinstallInputContext();
    EXPECT_EQ(installed(), office);
    EXPECT_TRUE(shell::IsInputContextSet());

    shell::SetInputContextId(InputContext::Idle);
    EXPECT_EQ(shell::GetInputContext(), InputContext::Idle);
    EXPECT_EQ(installed(), office) << "the id alone installs nothing";

    // A number beyond the contexts is accepted without a crash and clears the callback, rather
    // than leaving the office's in place.
    shell::SetInputContext(static_cast<InputContext>(shell::kInputContextCount + 1));
    EXPECT_EQ(installed(), nullptr) << "no context, no callback";
    shell::SetInputContext(InputContext::Office);
}

TEST(PadAxisShape, DeadZoneScaleDigitalAndHalves)
{
    struct Case {
        uint16_t flags;
        float deadZone;
        float multiplier;
        float input;
        float value;
        bool fires;
    };
    // Worked values: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and 0.995 gives 0.795 / 0.8 = 0.99375,
    // which is past 0.99 and so becomes 1. A digital binding gives the multiplier whatever the
    // input's sign, so -0.4 becomes 2. A value that does not fire is still shaped, as the -0.5 row
    // shows, and an input right on the edge of the dead zone counts as 0.
    constexpr Case kCases[] = {
        {0, 0.2f, 1.0f, 0.6f, 0.5f, true},     // moved in by the dead zone, then rescaled
        {0, 0.2f, 1.0f, 0.15f, 0.0f, true},    // inside the dead zone
        {0, 0.2f, 1.0f, 0.995f, 1.0f, true},   // past 0.99 after rescaling: the whole value
        {0, 0.3f, 2.0f, -0.65f, -1.0f, true},  // the stick binding: 2 x (0.65 - 0.3) / 0.7
        {shell::kBindDigital, 0, 2.0f, -0.4f, 2.0f, true},
        {shell::kBindNoNegative | shell::kBindNoPositive, 0, 1.0f, 0.5f, 0.5f, true},  // the negative rule wins
        {shell::kBindNoNegative | shell::kBindNoPositive, 0, 1.0f, -0.5f, -0.5f, false},
        {shell::kBindFireNonZero, 0.3f, 2.0f, 0.3f, 0.0f, false},
    };
    for (const Case& c : kCases) {
        std::array<PadBinding, 1> binding{
            PadBinding{.flags = c.flags, .deadZone = c.deadZone, .multiplier = c.multiplier}};
        shell::PadBindingsPrepare(binding);
        const std::array<float, 1> values{c.input};
        const shell::ShapedValue shaped = shell::PadAxisShape(binding[0], values);
        // The rescaling divides floats, so the value is compared with a small tolerance.
        EXPECT_NEAR(shaped.value, c.value, 1e-6f) << c.input;
        EXPECT_EQ(shaped.fires, c.fires) << c.input;
    }
}

TEST_F(Pads, AllPadsSkipsExcludedOnesAndBadArgumentsAreRefused)
{
    // Exclusion only takes a pad out of calls made for kAllPads. Naming port 8 directly still
    // works, as the next line does after the pad is excluded.
    shell::PadSetProperty(8, shell::PadProperty::Excluded, {.number = 1});
    shell::PadSetProperty(8, shell::PadProperty::Callback, {.callback = Record});
    shell::PadSetProperty(shell::kAllPads, shell::PadProperty::Callback, {.callback = nullptr});
    EXPECT_EQ(shell::PadGetProperty(8, shell::PadProperty::Callback).callback, Record);
    EXPECT_EQ(shell::PadGetProperty(0, shell::PadProperty::Callback).callback, nullptr);
    // kPadCount is the first port past the end, since ports count from 0.
    EXPECT_EQ(shell::PadSetProperty(shell::kPadCount, shell::PadProperty::Device, {}), shell::PadStatus::BadArgument);
    EXPECT_EQ(shell::PadSetProperty(0, static_cast<shell::PadProperty>(9), {}), shell::PadStatus::BadArgument);
    EXPECT_EQ(shell::PadInit(shell::kPadCount, shell::kPadControls), shell::PadStatus::AlreadyStarted);
    (void)shell::PadShutdown();
    EXPECT_EQ(shell::PadEvaluateBindings(shell::kAllPads), shell::PadStatus::NotStarted);
    // Leaves the pads running again, as TearDown expects to find them.
    ASSERT_EQ(shell::PadInit(shell::kPadCount, shell::kPadControls), shell::PadStatus::Ok);
}

TEST(InputRuleSet, TranslateTurnsArrowsAndFaceButtonsOnTheKeyboardPortsOnly)
{
    struct Case {
        int32_t port;
        uint32_t type;
        float value;
        uint32_t translatedType;
        float translatedValue;
    };
    // Ports 0 and 8 are the keyboard's here. Translation is a single pass: 138 becomes 2 and stops
    // there, although an incoming 2 would become 17.
    constexpr Case kCases[] = {
        {0, 138, 1.0f, 2, 1.0f},                            // an arrow becomes a face button, and goes no further
        {0, 2, 1.0f, 17, 1.0f},                             // face buttons act as the stick
        {8, 4, 1.0f, 16, -1.0f},   {0, 3, 0.0f, 17, 0.0f},  // a release stays a release
        {3, 138, 1.0f, 138, 1.0f},                          // a game controller's arrows are left alone
    };
    shell::InputRuleSet rules;
    for (const Case& c : kCases) {
        // TranslateEvent rewrites its arguments in place, so it gets copies and the row stays
        // intact for the failure messages.
        uint32_t type = c.type;
        float value = c.value;
        rules.TranslateEvent(c.port, type, value);
        EXPECT_EQ(type, c.translatedType) << c.type;
        EXPECT_EQ(value, c.translatedValue) << c.type;
    }
    // The numbers sit on both sides of the gaps, such as 19, 20 and 21, or 131 and 132, so that a
    // range that is off by one shows up.
    for (uint32_t type : {20u, 63u, 129u, 132u, 143u, 145u})
        EXPECT_FALSE(shell::InputRuleSet::HasHandler(type)) << type;
    for (uint32_t type : {0u, 19u, 21u, 62u, 130u, 131u, 144u})
        EXPECT_TRUE(shell::InputRuleSet::HasHandler(type)) << type;
}

TEST(InputRuleSet, SkivorCreationTurnsOnTheHeldSidewaysKeysOfTheKeyboardPortsOnly)
{
    struct Case {
        int32_t port;
        uint32_t type;
        float value;
        uint32_t translatedType;
        float translatedValue;
    };
    // A held key turns at full rate whatever its value: 0.5 on 143 still gives 1. A release
    // becomes type 136 with value 0 instead of a stick move on 18.
    constexpr Case kCases[] = {
        {0, 142, 1.0f, 18, -1.0f}, {8, 143, 0.5f, 18, 1.0f},   // held left and right turn the preview
        {0, 142, 0.0f, 136, 0.0f}, {0, 143, 0.0f, 136, 0.0f},  // a release turns nothing
        {0, 138, 1.0f, 138, 1.0f}, {0, 2, 1.0f, 2, 1.0f},      // arrows and face buttons are not made stick moves
        {3, 142, 1.0f, 142, 1.0f},                             // a game controller's held keys are left alone
    };
    ASSERT_TRUE(shell::CreateInputRuleSets());
    // The pointer belongs to the sets created just above, so it is used only until
    // DestroyInputRuleSets, after which the getter returns null.
    shell::InputRuleSet* rules = shell::SkivorCreationRuleSet();
    ASSERT_NE(rules, nullptr);
    for (const Case& c : kCases) {
        uint32_t type = c.type;
        float value = c.value;
        rules->TranslateEvent(c.port, type, value);
        EXPECT_EQ(type, c.translatedType) << c.port << " " << c.type;
        EXPECT_EQ(value, c.translatedValue) << c.port << " " << c.type;
    }
    // With no preview figures up a turn has nothing to move, and must not reach for one.
    shell::InputContextCallback(shell::InputContext::SkivorCreation)(0, 142, 1.0f);
    ASSERT_TRUE(shell::DestroyInputRuleSets());
    EXPECT_EQ(shell::SkivorCreationRuleSet(), nullptr);
}

TEST(InputRuleSet, ActionsRenumberAndBlockingStopsMouseActions)
{
    // Static so that the lambda can reach it without a capture. It therefore outlives the test and
    // is cleared first, in case the test is repeated in one process.
    static std::vector<int32_t> actions;
    actions.clear();
    ASSERT_TRUE(shell::CreateInputRuleSets());
    shell::InputActionRuleSet rules([](int32_t, int32_t action, float) { actions.push_back(action); });
    rules.Dispatch(0, 24, 1.0f);
    rules.Dispatch(0, 27, 1.0f);
    rules.Dispatch(0, 1, 1.0f);
    rules.Dispatch(0, 23, 1.0f);
    // The block is set on the office's rule set, not on the local one, and must still hold back
    // what the local one dispatches.
    shell::OfficeRuleSet()->SetBlocked(true);
    rules.Dispatch(0, 23, 1.0f);
    EXPECT_FALSE(rules.ButtonsAsAxes());
    // Five dispatches leave three entries, so the list checks order and silence as well as the new
    // numbers.
    EXPECT_EQ(actions, (std::vector<int32_t>{23, 24, 23}));
    ASSERT_TRUE(shell::DestroyInputRuleSets());
}

TEST(InputRuleSet, TheNextTaskKeyIsAnActionOnlyWhileTheOfficeScreenIsShownAndNotBlocked)
{
    static std::vector<std::pair<int32_t, float>> actions;
    actions.clear();
    constexpr uint32_t kNextTaskKey = 9;
    constexpr int32_t kOfficeLevel = 2;
    ASSERT_TRUE(shell::CreateInputRuleSets());
    ui::CreateScreenManager();
    shell::InputActionRuleSet rules([](int32_t, int32_t action, float value) { actions.emplace_back(action, value); });
    rules.Dispatch(0, kNextTaskKey, 1.0f);  // no office screen in front yet
    // The level manager is fetched from the screen manager created above, so that has to exist
    // before this call.
    ui::GetScreenLevelManager()->SetLevelState(ui::LevelState::Shown, kOfficeLevel);
    rules.Dispatch(0, kNextTaskKey, 1.0f);
    rules.Dispatch(0, kNextTaskKey, 0.0f);
    rules.SetBlocked(true);
    rules.Dispatch(0, kNextTaskKey, 1.0f);
    // Press and release both pass while the office level is shown, with the key's number
    // unchanged. The presses before it is shown and after the block leave no entry.
    EXPECT_EQ(actions, (std::vector<std::pair<int32_t, float>>{{9, 1.0f}, {9, 0.0f}}));
    ui::DestroyScreenManager();
    ASSERT_TRUE(shell::DestroyInputRuleSets());
}

TEST(FramePacing, FrontEndStepsAndTheCutAfterAStall)
{
    // Pairs of elapsed ticks and steps. Up to 9 ticks there is one step for every two, rounded
    // down, so 7 gives 3. From 10 on the backlog is dropped and a single step is taken.
    constexpr std::array<std::pair<uint32_t, uint32_t>, 8> kCases = {
        {{0, 0}, {1, 0}, {2, 1}, {4, 2}, {7, 3}, {9, 4}, {10, 1}, {12, 1}}};
    for (const auto& [elapsed, steps] : kCases) {
        const shell::FrontEndPace pace = shell::PaceFrontEnd(elapsed);
        EXPECT_EQ(pace.due, elapsed >= 2) << elapsed;
        EXPECT_EQ(pace.steps, steps) << elapsed;
    }
}

TEST(FramePacing, ALateMatchDrawsEverySecondFrame)
{
    // Carried by the caller from frame to frame; it is what lets equally late frames alternate
    // between skipping and drawing.
    int32_t late = 0;
    std::vector<bool> skipped;
    for (int frame = 0; frame < 4; ++frame)
        skipped.push_back(shell::PaceInGame(3, late).skipDraw);
    EXPECT_EQ(skipped, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(shell::PaceInGame(1, late).due);
    EXPECT_EQ(late, 0);
}

TEST(FramePacing, OverlayStepsAfterAPauseAreOneAndNeverMoreThanTen)
{
    // Keeps the ticks not yet spent between calls: two long pauses, counted as one tick each, add
    // up to one step.
    int32_t accumulator = 0;
    EXPECT_EQ(shell::OverlaySteps(400, accumulator), 0);  // a long pause counts as one tick
    EXPECT_EQ(shell::OverlaySteps(400, accumulator), 1);
    EXPECT_EQ(shell::OverlaySteps(90, accumulator), 10);
    // After the cap only 1 is left over, so the rest of the 90 ticks is dropped instead of being
    // paid back in later frames. A negative time then adds no step.
    EXPECT_EQ(accumulator, 1);
    EXPECT_EQ(shell::OverlaySteps(-5, accumulator), 0);
}

}  // namespace
