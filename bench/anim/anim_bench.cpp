// One frame of animation for a field of people: every character's layers and tracks advanced, its blend list built,
// its pose mixed from the key frames and its bones posed, on the people clips as the content compiler writes them.

#include "anim/anim_setup.h"
#include "anim/blend_list.h"
#include "anim/figure_skeleton.h"
#include "anim/people_clips.h"
#include "anim/pose.h"
#include "anim/skeleton.h"
#include "content/anim/bank_writer.h"
#include "content/anim/clips.h"

#include "core/math/angle.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

constexpr int kPeople = 22;

// Two looping clips, so that a character walking or talking mixes key frames every frame.
constexpr const char* kClips = "clip idle id=1 keys=48 period=40 loop\nwave head y 3 1 0\nwave lhip x 10 1 0\n"
                               "clip sit id=2 keys=8\nclip talk id=3 keys=60 period=32 loop\nwave relbow x 20 2 0\n"
                               "clip walk id=4 keys=32 period=32 loop shift\nadvance 1.4\nwave lhip x -24 1 0\n"
                               "wave rhip x -24 1 0.5\n";

struct Person {
    anim::AnimTrackList list;
    std::array<anim::AnimTrack, 8> tracks{};
    anim::AnimLayers layers;
    anim::PoseContext pose;
    std::array<core::Mat4, anim::kFigureBoneCount * 2> matrices{};
};

void BM_PeopleFrame(benchmark::State& state)
{
    (void)core::AngleMathInit();
    anim::AnimSetupConfig config;
    if (anim::AnimSetupStart(config) != core::ErrorCode::Ok) {
        state.SkipWithError("the animation set-up did not start");
        return;
    }
    const std::vector<std::byte> bank = content::WriteBankImage(content::CompileClipText(kClips, "bench.anim"));
    (void)anim::AnimBankRegister(bank, nullptr);
    anim::AnimHandlersSet(anim::kPeopleSet, &anim::PeopleHandlers());
    std::unique_ptr<anim::Skeleton> skeleton = anim::SkelLoad(content::WriteFigureSkeleton());
    std::vector<Person> people(kPeople);
    for (int i = 0; i < kPeople; ++i) {
        Person& p = people[static_cast<size_t>(i)];
        anim::AnimTrackListSet(p.list, 0, anim::kPeopleSet, static_cast<uint16_t>(p.tracks.size()));
        anim::AnimTrackListInit(p.list, p.tracks);
        anim::AnimLayersInit(p.layers);
        anim::AnimLayersPlay(p.layers, p.list, p.tracks, i % 2 == 0 ? anim::kAnimWalk : anim::kAnimTalk, 1.0f, &p);
    }
    for (auto _ : state) {
        for (Person& p : people) {
            anim::AnimLayersAdvance(p.layers, p.list, p.tracks, &p, 1.0f);
            anim::AnimTracksAdvance(p.list, p.tracks, 1.0f, &p);
            anim::PoseBlendList& blend = anim::AnimBuildBlendList(p.list, p.tracks, p.layers);
            anim::PoseEvaluate(p.pose, blend);
            core::Vec2T shift{};
            (void)anim::AnimBlendRootShift(p.list, p.tracks, blend, shift, anim::kPlaceholderAnim, true);
            anim::BoneMatricesFromPose(p.matrices, *skeleton, p.pose.pose, core::Mat4Identity());
            benchmark::DoNotOptimize(p.matrices[anim::kBoneHead]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPeople);
    anim::AnimSetupStop();
}
BENCHMARK(BM_PeopleFrame);

}  // namespace
