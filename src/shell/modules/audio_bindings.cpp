/*
 * Connects the sound code to the running game by handing it functions to call back and by running
 * its modules' starts and stops. StartSoundSystem binds those callbacks before it starts the
 * sound, so they stay bound even when the start fails. Through them the sound code can ask for
 * match state, settings and weather, while RunAudioModuleWork starts and stops the menu, match and
 * replay sound and AudioDirectorFrame advances the director.
 */
#include "shell/modules/audio_bindings.h"

#include "audio/front/cues.h"
#include "audio/front/front_end.h"
#include "audio/front/replay_sound.h"
#include "audio/front/sound_data.h"
#include "audio/front/sound_events.h"
#include "franchise/data/game_state.h"
#include "franchise/data/settings/settings.h"
#include "franchise/season/hooks.h"
#include "match/engine/environment.h"
#include "shell/app/custom_music.h"
#include "shell/app/program.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/groups.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace shell {
namespace {

/// The director's time step each pass: two ticks of 1/60 s.
constexpr int32_t kDirectorTimeStep = 2;
constexpr int32_t kMasterVolumeType = 2;
constexpr int32_t kMusicVolumeType = 7;

int32_t GameSetting(int32_t setting)
{
    return franchise::GetGameSetting(static_cast<franchise::Setting>(setting));
}

// Passes on only the master and music volumes, as two separate inputs to the custom music; other
// types are ignored.
void MediaVolume(int32_t type, int32_t value)
{
    if (type == kMasterVolumeType)
        CustomMusicSetVolume(MusicVolume::Factor, value);
    else if (type == kMusicVolumeType)
        CustomMusicSetVolume(MusicVolume::Music, value);
}

/// The franchise's view of the sound: the director's step through the office's long evaluations.
class FranchiseSound final : public franchise::SoundHooks {
public:
    void ServiceAudio(int32_t timeStep) override { audio::SndDirectorFrame(timeStep); }
};

/// The match's precipitation as the rain loop's level, 0..127; none before the match has its weather.
int32_t MatchPrecipitationLevel()
{
    // The clamp keeps odd weather values inside the range, and lround rounds halves up here: 0.5
    // gives 63.5, so level 64.
    constexpr float kLoopLevels = 127.0f;
    const match::GameWeather* weather = match::GameWeatherRecord();
    return weather != nullptr
               ? static_cast<int32_t>(std::lround(std::clamp(weather->precipitation, 0.0f, 1.0f) * kLoopLevels))
               : 0;
}

/// The match's temperature in degrees Fahrenheit; a mild day before the match has its weather.
int32_t MatchTemperature()
{
    constexpr int32_t kMildDay = 60;
    const match::GameWeather* weather = match::GameWeatherRecord();
    return weather != nullptr ? weather->temperature : kMildDay;
}

// The order decides when several conditions hold: the online loading state wins over a running
// office, and the menus are the fallback.
audio::FrontEndSoundSet ChosenFrontEndSet()
{
    if (IsGroupActive(Group::Online) && GetGroupState(Group::Online) == State::OnlineLoadingFrontEnd)
        return audio::FrontEndSoundSet::Lobby;
    if (IsOffFieldRunning())
        return audio::FrontEndSoundSet::Office;
    return audio::FrontEndSoundSet::Menus;
}

}  // namespace

bool StartSoundSystem()
{
    BindAudioServices();
    const audio::SndFrontConfig config;
    const int result = audio::SndSystemStart(&config);
    // A zero result alone is not enough, so the note below can show code 0 when the start
    // succeeded but the sound is not ready.
    if (result == 0 && audio::SndIsReady())
        return true;
    LogNote("the sound output could not open (" + std::to_string(result) + ")");
    return false;
}

void StopSoundSystem()
{
    (void)audio::SndSystemStop();
}

void BindAudioServices()
{
    audio::SndSetDirectorHooks({
        .matchWorldIdle = [] { return IsInGameRunning() && IsMatchWorldIdle(); },
        .inMatch = IsInGameRunning,
        .onlineMatch = franchise::IsOnlineMatchMode,
        .mainFrontEndRuns = IsMainFERunning,
        .gameSetting = GameSetting,
        .mediaVolume = MediaVolume,
        .replayRecord = audio::ReplayRecordFromCuePlayer,
    });
    audio::SoundSetSetupHooks(
        {.frontEndSet = ChosenFrontEndSet, .precipitation = MatchPrecipitationLevel, .temperature = MatchTemperature});
    // Static because the hook table keeps its address after this function returns.
    static FranchiseSound franchiseSound;
    // Fills only an empty slot, so a sound hook bound earlier stays and a repeated call changes
    // nothing.
    if (franchise::BoundHooks().sound == nullptr)
        franchise::BoundHooks().sound = &franchiseSound;
}

bool RunAudioModuleWork(ModuleId id, ModulePhase phase)
{
    const bool start = phase == ModulePhase::Start;
    switch (id) {
    case ModuleId::FESnd:
        // The whole "or" is the condition: 1 on the first start or when the resume flag is clear,
        // 0 only when neither holds.
        if (start)
            audio::FrontEndSoundStart(IsInFirstStart() || !MusicResumeFlagGet() ? 1 : 0);
        else
            audio::FrontEndSoundStop();
        return true;
    case ModuleId::SndgIG:
        if (start) {
            audio::MatchSoundStart();
            audio::SndBindMatchHooks();
        } else {
            // Undoes the start in reverse: the hooks were bound after the match sound started, so
            // they go before it stops.
            audio::SndUnbindMatchHooks();
            audio::MatchSoundStop();
        }
        return true;
    case ModuleId::SndgReplay:
        if (start) {
            audio::ReplaySoundStart();
            audio::ReplaySoundRegister();
        } else {
            audio::ReplaySoundStop();
        }
        return true;
    default:
        return false;
    }
}

void AudioDirectorFrame()
{
    audio::SndDirectorFrame(kDirectorTimeStep);
}

}  // namespace shell
