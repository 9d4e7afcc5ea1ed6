/*
 * Runs action codes that steer timelines, choose targets, and make, cast and call objects, and
 * checks what they ask for. Probes replace the character data of the root and of a child clip
 * named menu, and both write to one shared log, so the log shows which clip was asked and in what
 * order. The timeline tests are judged mainly by that log, and the test of classes and calls by
 * the text its script traces.
 */
#include <gtest/gtest.h>

#include <map>

#include "kiv/runtime/extension.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;
constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kSetVariable = 0x1D;

/// A timeline that records what the action codes ask of it.
class TimelineProbe final : public kiv::KivInstanceData {
public:
    // The log is held by reference and belongs to the fixture, so it has to outlive the probe.
    TimelineProbe(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    int32_t CurrentFrame() const override { return frame_; }
    // An unknown label gives -1. The one known label, intro, is frame 12 in every probe.
    int32_t FrameOfLabel(const kiv::QvStringC& label) const override
    {
        const auto it = labels_.find(label.c_str());
        return it == labels_.end() ? -1 : it->second;
    }
    void GotoFrame(kiv::KivCIH&, int32_t frame, bool play) override
    {
        // The frame is stored as well as logged, because relative moves start from CurrentFrame:
        // from 0, the next frame is 1 and the one before that is 0 again.
        frame_ = frame;
        log_.push_back(name_ + " goto " + std::to_string(frame) + (play ? " play" : " stop"));
    }
    void SetPlaying(bool playing) override { log_.push_back(name_ + (playing ? " play" : " stop")); }
    void RunFrameActions(kiv::KivCIH&, int32_t frame) override
    {
        log_.push_back(name_ + " actions " + std::to_string(frame));
    }
    void RemoveFromParent(kiv::KivCIH&) override { log_.push_back(name_ + " removed"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
    int32_t frame_ = 0;
    std::map<std::string, int32_t> labels_{{"intro", 12}};
};

class TimelineCodes : public KivRuntimeTest {
protected:
    void SetUp() override
    {
        KivRuntimeTest::SetUp();
        root_->SetCharacterData(std::make_unique<TimelineProbe>("root", log_));
        menu_ =
            new kiv::KivCIH(kiv::KivValueType::SpriteInstance, std::make_unique<TimelineProbe>("menu", log_), root_);
        menu_->SetName("menu");
        root_->Set("menu", menu_);
    }
    void TearDown() override
    {
        root_->Set("menu", nullptr);  // the last reference: the clip goes at once
        // The root's probe also goes before the base fixture takes the runtime down.
        root_->SetCharacterData(nullptr);
        KivRuntimeTest::TearDown();
    }

    std::vector<std::string> log_;
    kiv::KivCIH* menu_ = nullptr;
};

TEST_F(TimelineCodes, TargetedCodesActOnTheTargetAndStopOnTheRunningClip)
{
    // Only menu holds v, so tracing its value shows that variable lookup follows the target.
    menu_->Set("v", kiv::KivNewString("menu's own"));
    ActionBuilder script;
    // With menu as target, 0x06 plays menu, but 0x07 stops root, the clip that runs the script.
    // The label "unknown" adds no log entry, so the next entry after frame 12 comes from the line
    // below.
    script.OpText(0x8B, "menu").Op(0x06).Op(0x07).OpWord(0x81, 5).OpText(0x8C, "intro").OpText(0x8C, "unknown");
    script.OpText(0x8B, "").Op(0x04).Op(0x05);
    // The path names menu, but it is root that goes to frame 12 and plays.
    script.Push({Str("menu:intro")}).OpWord(0x9F, 1);
    script.Push({Int(3)}).Op(0x9E);
    script.Push({Str("menu")}).Op(0x20).Push({Str("v")}).Op(kGetVariable).Op(kTrace).Push({Str("")}).Op(0x20);
    script.Push({Str("menu")}).Op(0x25).End();
    EXPECT_EQ(RunScript(script), Trace{"menu's own"});
    EXPECT_EQ(log_, (std::vector<std::string>{"menu play", "root stop", "menu goto 5 stop", "menu goto 12 stop",
                                              "root goto 1 stop", "root goto 0 stop", "root goto 12 play",
                                              "root actions 3", "menu removed"}));
}

TEST_F(TimelineCodes, SetTargetWithDotsStepsToTheParentOnly)
{
    ActionBuilder script;
    // Run from menu, the dots lead to its parent, and the rest of the path has no effect: root
    // plays.
    script.OpText(0x8B, "../ignored").Op(0x06).End();
    kiv::KivActionBlock block;
    ASSERT_EQ(Load(script, block), kiv::KivLoadError::Ok);
    kiv::KivActionInterpreter& interpreter = kiv::KivInterpreter();
    // The token from entering must be handed back on leaving, so the run stands between the two
    // calls.
    const int32_t token = interpreter.ProtectedEnter();
    interpreter.Run(block, menu_, kiv::kOpenRun, block.program);
    interpreter.ProtectedExit(token);
    EXPECT_EQ(log_, std::vector<std::string>{"root play"});
}

TEST_F(TimelineCodes, ClassAndCallCodesThatComeInFusedForms)
{
    ActionBuilder script;
    script.Function("Shape", {}, [](ActionBuilder&) {});
    script.Function("Drawable", {}, [](ActionBuilder&) {});
    script.Function("log", {"x"}, [](ActionBuilder& body) { body.Push({Str("x")}).Op(kGetVariable).Op(kTrace); });
    // Shape implements Drawable; instances made afterwards answer instanceof and cast for it.
    script.Push({Str("Drawable")}).Op(kGetVariable).Push({Int(1), Str("Shape")}).Op(kGetVariable).Op(0x2C);
    // The instance has to be made after the implements code above, or it would not answer for
    // Drawable.
    script.Push({Str("s"), Int(0), Str("Shape")}).Op(0x40).Op(kSetVariable);
    script.Push({Str("Drawable")}).Op(kGetVariable).Push({Str("s")}).Op(kGetVariable).Op(0x54).Op(kTrace);
    script.Push({Str("Drawable")}).Op(kGetVariable).Push({Str("s")}).Op(kGetVariable).Op(0x2B).Op(0x44).Op(kTrace);
    // A cast to a class that s does not belong to gives undefined, where the cast to Drawable gave
    // an object.
    script.Push({Str("Array")}).Op(kGetVariable).Push({Str("s")}).Op(kGetVariable).Op(0x2B).Op(0x44).Op(kTrace);
    // new on a member: new _global.Array()
    script.Push({Int(0)}).Op(0x71).Push({Str("Array")}).Op(0x53).Op(0x44).Op(kTrace);
    // Fused call forms, with the name from the constant pool.
    script.Pool({"log", "r", "m"});
    script.Push({Str("popped"), Int(1), Str("log")}).Op(0x5B);
    // "r" lies beneath the call and names the variable that receives the result. log returns
    // nothing, so the type traced for r is undefined.
    script.Push({Str("r"), Str("set"), Int(1), Str("log")})
        .Op(0x5C)
        .Push({Str("r")})
        .Op(kGetVariable)
        .Op(0x44)
        .Op(kTrace);
    // The byte is an index into the pool above: 0 is log, 1 is r and 2 is m.
    script.Push({Str("constant"), Int(1)}).OpByte(0xB0, 0);
    script.Push({Str("s")}).Op(kGetVariable).Push({Str("m")});
    script.Push({Str("log")}).Op(kGetVariable).Op(0x4F);
    script.Push({Str("method"), Int(1), Str("s")}).Op(kGetVariable).Push({Str("m")}).Op(0x5D);
    script.Push({Str("r"), Str("methodset"), Int(1), Str("s")}).Op(kGetVariable).Push({Str("m")}).Op(0x5E);
    // Index 0 makes this a call of log on s, which was only given m. Nothing is traced, so
    // "pooled" is absent from the expected list.
    script.Push({Str("pooled"), Int(1), Str("s")}).Op(kGetVariable).OpByte(0xB2, 0);
    script.Push({Str("r"), Str("constant set"), Int(1)}).OpByte(0xB1, 0);
    script.Push({Str("r"), Str("method constant set"), Int(1), Str("s")}).Op(kGetVariable).OpByte(0xB3, 2);
    // Builds an object with the single member k and lists its names. The name comes off the stack
    // first, then the undefined that ends the list.
    script.Push({Str("k"), Int(1), Int(1)}).Op(0x43).Op(0x55).Op(kTrace).Op(0x44).Op(kTrace).End();
    EXPECT_EQ(RunScript(script),
              (Trace{"true", "object", "undefined", "object", "popped", "set", "undefined", "constant", "method",
                     "methodset", "constant set", "method constant set", "k", "undefined"}));
}

}  // namespace
}  // namespace kiv_test
