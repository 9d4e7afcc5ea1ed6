// Hands the fuzzer's bytes to the readers of animation data as a bank image, a skeleton and a set data file, and
// works what they accept as the game would: every script played to its end, every key frame decoded plain and
// mirrored, every bone posed and a chain bent.
#include "anim/bank_image.h"
#include "anim/blend_list.h"
#include "anim/pose.h"
#include "anim/set_data.h"
#include "anim/skeleton.h"

#include "core/math/angle.h"

#include <cstdint>
#include <span>
#include <vector>

namespace {

constexpr int kMaxAdvances = 4096;

void PlayBank(anim::AnimBank& bank)
{
    for (const anim::AnimScript& script : bank.scripts) {
        anim::AnimCursor cursor;
        if (anim::AnimCursorInit(cursor, &script) != 0)
            continue;
        for (int i = 0; i < kMaxAdvances && anim::AnimCursorAdvance(cursor, 1.5f) == 0; ++i) {
        }
        (void)anim::AnimScriptDuration(&script);
    }
    anim::PoseRecord pose;
    for (uint16_t key = 0; key < bank.keyFrames.size(); ++key) {
        anim::PoseBlendEntry entry;
        entry.frame = anim::AnimBankKeyFrameAny(bank, 0, 0, key);
        entry.flags = static_cast<uint8_t>(key);
        anim::KeyFrameDecode(pose, entry, 1.1f, anim::AnchorMode::FromFrame, bank.layout);
        anim::KeyFrameDecodeMirrored(pose, entry, 1.1f, anim::AnchorMode::AnchorB, bank.layout);
    }
}

void PoseSkeleton(const anim::Skeleton& skeleton)
{
    std::vector<int16_t> angles(skeleton.bones.size() * 3, 1000);
    std::vector<core::Mat4> matrices(skeleton.bones.size());
    anim::SkelPose pose;
    pose.angles = angles;
    pose.matrices = matrices;
    anim::SkelPoseMatrices(skeleton, pose);
    const auto last = static_cast<uint8_t>(skeleton.bones.size() - 1);
    if (std::unique_ptr<anim::BoneChain> chain = anim::BoneChainBuild(skeleton, 0, last, 0)) {
        std::vector<anim::SolvedBone> solved(chain->bones.size());
        (void)anim::BoneChainSolve(*chain, solved, pose, {}, {0.5f, 0.5f, 0.5f}, 3);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = core::AngleMathInit() == core::ErrorCode::Ok;
    (void)started;
    const std::span<const std::byte> bytes = std::as_bytes(std::span(data, size));
    if (std::unique_ptr<anim::AnimBank> bank = anim::AnimBankDecode(bytes))
        PlayBank(*bank);
    if (std::unique_ptr<anim::Skeleton> skeleton = anim::SkelLoad(bytes))
        PoseSkeleton(*skeleton);
    if (std::unique_ptr<anim::AnimSetData> sets = anim::AnimSetDataRelocate(bytes)) {
        for (const anim::AnimSet& set : sets->sets) {
            anim::GroupIterator at;
            for (auto item = anim::AnimGroupIterFirst(at, set); !item.empty();
                 item = anim::AnimGroupIterNext(at, set, false)) {
            }
        }
    }
    return 0;
}
