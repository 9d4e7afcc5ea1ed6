// Input reaches listener objects and clips as queued handler calls, which run with the event of their input as the
// current event.
#include <gtest/gtest.h>

#include "kiv/builtins/listeners.h"
#include "kiv/display/input_dispatch.h"
#include "kiv/runtime/pool_data.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;

constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kSetVariable = 0x1D;
constexpr uint8_t kSetMember = 0x4F;
constexpr uint8_t kNew = 0x40;
constexpr uint8_t kCallMethod = 0x52;
constexpr uint8_t kPop = 0x17;
// Code 0x47 joins text with numbers, which the handlers need to build lines such as "down 65";
// interpreter_test.cpp gives the name kAdd to 0x0A instead.
constexpr uint8_t kAdd = 0x47;

constexpr int32_t kKeyboard = 2;
constexpr int32_t kMouse = 1;
constexpr int32_t kDown = 0;
constexpr int32_t kUp = 1;
constexpr int32_t kWheelForward = 3;
constexpr int32_t kWheelBack = 4;

class InputDispatch : public KivRuntimeTest {
protected:
    /// Runs the posted input and the queued handlers; the traces of the handlers.
    Trace Dispatch()
    {
        // Old traces go first, so the result holds just what this pass printed. KivProcessInput
        // has to come before KivRunActionQueue, because it turns the posted events into the
        // handler calls that the queue then runs.
        RecordingHost::traces.clear();
        kiv::KivProcessInput();
        kiv::KivRunActionQueue();
        return RecordingHost::traces;
    }
    /// name = new Object(); name.handler = function (params) { trace(prefix + ...) } ; owner.addListener(name)
    static void Listener(ActionBuilder& b, const char* name, const char* handler, const char* owner,
                         const std::vector<std::string>& parameters, const ActionBuilder::Body& body)
    {
        // The name waits at the bottom of the stack while kNew uses up the argument count 0 and
        // the class name, so kSetVariable finds the name with the new object above it.
        b.Push({Str(name), Int(0), Str("Object")}).Op(kNew).Op(kSetVariable);
        b.Push({Str(name)}).Op(kGetVariable).Push({Str(handler)});
        b.Function("", parameters, body);
        b.Op(kSetMember);
        // The argument lies below its count, the receiver and the method name above it. The final
        // kPop removes the call's result, since RunScript expects an empty stack.
        b.Push({Str(name)}).Op(kGetVariable).Push({Int(1), Str(owner)}).Op(kGetVariable);
        b.Push({Str("addListener")}).Op(kCallMethod).Op(kPop);
    }
};

TEST_F(InputDispatch, KeyListenersSeeTheKeyOfTheirEvent)
{
    ActionBuilder script;
    Listener(script, "keys", "onKeyDown", "Key", {}, [](ActionBuilder& body) {
        body.Push({Str("down ")}).Push({Int(0), Str("Key")}).Op(kGetVariable).Push({Str("getCode")});
        body.Op(kCallMethod).Op(kAdd).Op(kTrace);
    });
    Listener(script, "ups", "onKeyUp", "Key", {}, [](ActionBuilder& body) {
        body.Push({Str("up ")}).Push({Int(0), Str("Key")}).Op(kGetVariable).Push({Str("getAscii")});
        body.Op(kCallMethod).Op(kAdd).Op(kTrace);
    });
    script.End();
    EXPECT_EQ(RunScript(script), Trace{});
    kiv::KivAnimationPoolData* data = kiv::KivPoolData();
    data->PostButtonEvent('a', kDown, kKeyboard);
    data->PostButtonEvent(14, kDown, kKeyboard);
    data->PostButtonEvent('a', kUp, kKeyboard);
    // The three events are posted before any handler runs, so a handler that read the latest input
    // would see the release of 'a' each time. The letter 'a' is 97 as text and 65 as a key code.
    EXPECT_EQ(Dispatch(), (Trace{"down 65", "down 38", "up 97"}));
    // The event word is back at zero once the queue has run, and the second dispatch finds no
    // input left to deliver.
    EXPECT_EQ(kiv::KivCurrentEventWord(), 0u);
    EXPECT_EQ(Dispatch(), Trace{});
}

TEST_F(InputDispatch, AWheelHandlerWithTwoParametersGetsTheAmountAndTheTopmostClip)
{
    ActionBuilder script;
    Listener(script, "wheel", "onMouseWheel", "Mouse", {"delta", "over"}, [](ActionBuilder& body) {
        body.Push({Str("delta")}).Op(kGetVariable).Op(kTrace);
        body.Push({Str("over")}).Op(kGetVariable).Op(0x44).Op(kTrace);
    });
    script.End();
    EXPECT_EQ(RunScript(script), Trace{});
    kiv::KivAnimationPoolData* data = kiv::KivPoolData();
    // The amount is posted as a positive number and the state gives its sign: 3 forward stays 3, 2
    // back becomes -2. The test places no clip, so over is undefined.
    data->PostButtonEvent(3, kWheelForward, kMouse);
    data->PostButtonEvent(2, kWheelBack, kMouse);
    EXPECT_EQ(Dispatch(), (Trace{"3", "undefined", "-2", "undefined"}));
}

TEST_F(InputDispatch, MouseEventsReachListedClipsAndListenersInOrder)
{
    auto* clip = new kiv::KivCIH(kiv::KivValueType::SpriteInstance, nullptr, root_);
    clip->SetName(kiv::QvStringC("clip"));
    root_->Set(kiv::QvStringC("clip"), clip);
    ActionBuilder script;
    for (const char* handler : {"onMouseDown", "onMouseUp", "onMouseMove"}) {
        script.Push({Str("clip")}).Op(kGetVariable).Push({Str(handler)});
        script.Function(
            "", {}, [handler](ActionBuilder& body) { body.Push({Str(std::string("clip ") + handler)}).Op(kTrace); });
        script.Op(kSetMember);
    }
    Listener(script, "mouse", "onMouseDown", "Mouse", {},
             [](ActionBuilder& body) { body.Push({Str("listener down")}).Op(kTrace); });
    script.End();
    EXPECT_EQ(RunScript(script), Trace{});
    // Setting the handlers as members has put the clip in this list; the test does not add it by
    // hand.
    ASSERT_TRUE(kiv::KivMouseEventClips().Contains(clip));
    kiv::KivAnimationPoolData* data = kiv::KivPoolData();
    // Posted as move, down, up. Each clip call goes ahead of the earlier ones, so the clip runs
    // up, down, move, and the listener's call stays last.
    data->PostPointerEvent(5, 5);
    data->PostButtonEvent(0, kDown, kMouse);
    data->PostButtonEvent(0, kUp, kMouse);
    // Clip handlers go in front of the queue and listener calls behind it, each pass in event order.
    EXPECT_EQ(Dispatch(), (Trace{"clip onMouseUp", "clip onMouseDown", "clip onMouseMove", "listener down"}));
}

TEST_F(InputDispatch, DraggingKeepsTheClipInsideItsBounds)
{
    auto* clip = new kiv::KivCIH(kiv::KivValueType::SpriteInstance, nullptr, root_);
    root_->Set(kiv::QvStringC("clip"), clip);
    kiv::KivAnimationPoolData* data = kiv::KivPoolData();
    kiv::KivDragState drag;
    drag.target = clip;
    drag.left = 0;
    drag.top = 0;
    drag.right = 100;
    drag.bottom = 100;
    data->SetDrag(drag);
    const std::vector<std::pair<int32_t, int32_t>> moves{{50, 60}, {-20, 300}, {150, -5}};
    const std::vector<std::pair<float, float>> expected{{50, 60}, {0, 100}, {100, 0}};
    for (size_t i = 0; i < moves.size(); ++i) {
        // Input processing alone moves the clip, so the action queue is not run here. Each axis is
        // clamped by itself to 0..100: (-20, 300) ends at (0, 100).
        data->PostPointerEvent(moves[i].first, moves[i].second);
        kiv::KivProcessInput();
        EXPECT_EQ(clip->matrix.tx, expected[i].first) << i;
        EXPECT_EQ(clip->matrix.ty, expected[i].second) << i;
    }
    EXPECT_TRUE(clip->placementOverridden);
    // A default drag state replaces the one that points to the clip before TearDown shuts the
    // runtime down.
    data->SetDrag({});
}

}  // namespace
}  // namespace kiv_test
