#include "shell/modules/audio_work.h"

#include "audio/talk/match_commentary.h"
#include "audio/talk/phrase_library.h"
#include "core/system.h"
#include "match/control/play_call_commentary.h"
#include "shell/app/program.h"

namespace shell {

void BindCommentaryHooks()
{
    match::SetCommentaryRequestHook(audio::SpchCommentaryRequest);
}

void RunCommentaryModuleWork(ModuleId id, ModulePhase phase)
{
    if (id != ModuleId::SndgIG)
        return;
    if (phase == ModulePhase::Stop) {
        audio::CommentaryStop();
        return;
    }
    // The commentary is cosmetic: its own generator, seeded from the clock, so that it never touches the match's.
    if (!audio::CommentaryStartFromDisk(core::SysTicks60()))
        LogNote("the commentary could not start, and the match goes on without it");
}

}  // namespace shell
