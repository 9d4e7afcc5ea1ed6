// The runtime's update drives the display hooks: a level root with a timeline advances one frame per frame
// duration, runs its frame code, and everything is given back at shutdown by the collector's release.
#include <gtest/gtest.h>

#include "kiv/display/display_list.h"
#include "kiv/display/frame_step.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;

// The level root's frame duration in milliseconds, returned by the hook installed in SetUp.
constexpr uint32_t kFrameMilliseconds = 40;

class FrameStep : public KivRuntimeTest {
protected:
    void SetUp() override
    {
        KivRuntimeTest::SetUp();
        movie_ = std::make_unique<kiv::KivMovieImage>();
        movie_->characters.resize(2);
        movie_->characters[0] = kiv::KivImageCharacter{kiv::KivCharacterType::Movie};
        movie_->characters[1] = kiv::KivImageCharacter{kiv::KivCharacterType::Shape};
        // Starts from the display's own hooks and replaces only the duration, so the advance under
        // test is the real one.
        kiv::KivFrameStepHooks hooks = kiv::KivDisplayFrameStepHooks();
        hooks.levelZeroFrameDuration = [] { return kFrameMilliseconds; };
        kiv::KivSetFrameStepHooks(hooks);
    }
    void TearDown() override
    {
        if (root_ && root_->KivCIHGetCharacterData())
            root_->KivCIHGetCharacterData()->Unload(*root_);
        // The sprite data was built from *movie_, so it is unloaded and dropped before the movie
        // is destroyed.
        root_->SetCharacterData(nullptr);
        movie_.reset();
        KivRuntimeTest::TearDown();
        // The hooks are set for the whole runtime, so they are emptied for whatever test comes
        // next.
        kiv::KivSetFrameStepHooks({});
    }
    std::unique_ptr<kiv::KivMovieImage> movie_;
};

TEST_F(FrameStep, EachFrameDurationRunsOneFrameOfTheLevelRoot)
{
    std::vector<std::vector<kiv::KivFrameRecord>>& frames = movie_->characters[0]->timeline.frames;
    frames.resize(3);
    for (int f = 0; f < 3; ++f) {
        ActionBuilder code;
        code.Push({Str("frame " + std::to_string(f))}).Op(0x26).End();
        kiv::KivFrameRecord record;
        record.kind = kiv::KivFrameRecordKind::Actions;
        ASSERT_EQ(Load(code, record.block), kiv::KivLoadError::Ok);
        frames[static_cast<size_t>(f)].push_back(record);
    }
    // The frames are filled first, and then the level root itself becomes the clip that plays
    // them.
    root_->SetCharacterData(std::make_unique<kiv::KivSpriteData>(*movie_, 0));
    const uint32_t duration = kiv::KivFrameDuration();
    ASSERT_EQ(duration, kFrameMilliseconds);
    RecordingHost::traces.clear();
    // With 40 ms per frame, the first 40 ms run frame 0 and the next 20 run nothing. Another 21
    // make 41, enough for frame 1, and the last 80 run two more: frame 2 and, after the wrap,
    // frame 0.
    kiv::KivUpdate(duration);
    kiv::KivUpdate(duration / 2);
    EXPECT_EQ(RecordingHost::traces, Trace{"frame 0"});
    kiv::KivUpdate(duration / 2 + 1);
    kiv::KivUpdate(2 * duration);
    EXPECT_EQ(RecordingHost::traces, (Trace{"frame 0", "frame 1", "frame 2", "frame 0"}));
}

TEST_F(FrameStep, ShutdownReleasesCyclesThroughTheCollector)
{
    ActionBuilder script;
    script.Push({Str("a"), Int(0), Str("Object")}).Op(0x40).Op(0x1D);
    // The object now refers to itself, so clearing the variable on the next line leaves a
    // reference that counting alone would not release.
    script.Push({Str("a")}).Op(0x1C).Push({Str("self"), Str("a")}).Op(0x1C).Op(0x4F);
    script.Push({Str("a"), Undef()}).Op(0x1D).End();
    EXPECT_EQ(RunScript(script), Trace{});
}

}  // namespace
}  // namespace kiv_test
