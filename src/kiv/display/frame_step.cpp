/*
 * Connects the display code to the runtime's frame step. KivDisplayFrameStepHooks hands over
 * KivAdvanceLevels, which ticks the timeline of each level root, along with the input, queue,
 * render and collection functions. KivAttachLoadedMovie supplies the sprite data that those ticks
 * drive, and decodes a movie's image once, keeping it on the definition for later targets.
 */
#include "kiv/display/frame_step.h"

#include "kiv/display/display_list.h"
#include "kiv/display/input_dispatch.h"
#include "kiv/display/render.h"
#include "kiv/memory/collector.h"
#include "kiv/memory/pool.h"
#include "kiv/movies/movie_registry.h"

namespace kiv {

void KivAdvanceLevels()
{
    for (int32_t level = 0; level <= kMaxLevel; ++level) {
        KivCIH* root = KivFindLevelRoot(level);
        auto* timeline = root ? dynamic_cast<KivSpriteData*>(root->KivCIHGetCharacterData()) : nullptr;
        if (!timeline || root->getVtblIndex() == KivValueType::WaitingRoot)
            continue;
        // The reference keeps the root alive until its tick returns, even if the tick takes it off
        // its level.
        root->AddRef();
        timeline->Advance(*root);
        root->Release();
    }
}

void KivAttachLoadedMovie(KivCIH& target, KivMovieEntry& entry)
{
    KivMovieDefinition* definition = entry.Movie();
    if (!definition || !definition->program) {
        KivAttachPlainMovieRoot(target, entry);
        return;
    }
    if (!definition->displayImage) {
        std::unique_ptr<KivMovieImage> image;
        const KivImageError error = KivReadMovieImage(definition->program->Image().data, definition->rootOffset,
                                                      *definition->program, entry.HostHandle(), image);
        if (error != KivImageError::Ok) {
            if (KivHost().tracePrint)
                KivHost().tracePrint("%s", KivImageErrorText(error));
            KivAttachPlainMovieRoot(target, entry);
            return;
        }
        definition->displayImage = std::move(image);
    }
    auto data = std::make_unique<KivSpriteData>(*definition->displayImage, 0);
    // KivSpriteData holds the image by reference, so the entry has to be held for as long as the
    // target shows the movie.
    data->HoldEntry(&entry);
    target.SetCharacterData(std::move(data));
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
