#include "kiv/display/frame_step.h"

#include "kiv/display/display_list.h"
#include "kiv/display/input_dispatch.h"
#include "kiv/display/render.h"
#include "kiv/memory/collector.h"

namespace kiv {

void KivAdvanceLevels()
{
    for (int32_t level = 0; level <= kMaxLevel; ++level) {
        KivCIH* root = KivFindLevelRoot(level);
        auto* timeline = root ? dynamic_cast<KivSpriteData*>(root->KivCIHGetCharacterData()) : nullptr;
        if (!timeline || root->getVtblIndex() == KivValueType::WaitingRoot)
            continue;
        root->AddRef();
        timeline->Advance(*root);
        root->Release();
    }
}

KivFrameStepHooks KivDisplayFrameStepHooks()
{
    KivFrameStepHooks hooks;
    hooks.advanceDisplay = KivAdvanceLevels;
    hooks.runActionQueue = KivRunActionQueue;
    hooks.processInput = KivProcessInput;
    hooks.render = KivRenderLevels;
    hooks.collect = KivCollect;
    return hooks;
}

}  // namespace kiv
