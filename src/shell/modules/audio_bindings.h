// What the shell gives the sound front end and the audio director: the "Sound" module's configuration, the start
// and stop of the front end's and the match's sound modules, the game settings the volumes come from, and the game's
// state that chooses a sound set. The audio code knows nothing of groups, settings tables or modes; these bindings
// are the one place where the two meet.
#pragma once

#include "shell/modules/module_catalogue.h"
#include "shell/modules/module_work.h"

namespace shell {

/// The "Sound" module's start: the front end with the game's configuration. False when the sound could not start;
/// the front end then answers every call as stopped, and the game runs silent.
[[nodiscard]] bool StartSoundSystem();
void StopSoundSystem();

/// Binds the director's and the set-up's view of the game; they stay bound for the program's run.
void BindAudioServices();

/// The work of an audio module that the audio code does; false for one whose work is not written yet.
bool RunAudioModuleWork(ModuleId id, ModulePhase phase);

/// The audio director's step of one front-end or office pass.
void AudioDirectorFrame();

}  // namespace shell
