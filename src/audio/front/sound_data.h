// The sound data file and the director's set-up. All game sound data sits in one packed resource file, the sound
// data file, whose item numbers bind it to the code (below), and the menu music in the music file. The front end's
// module opens the file, chooses the menus', lobby's or office's set and its streams; the match's module chooses the
// crowd module, crowd and weather banks, loads the match set and writes each player's name ids.
//
// Always: presentation draws (crowd banks, weather banks) take random stream 1, never the game's stream 0, so that
// sound settings can never change a match. A missing or damaged sound data file leaves the game silent, with a note.
#pragma once

#include "audio/front/cues.h"
#include "audio/front/sound_sets.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace audio {

inline constexpr std::string_view kSoundDataFile = "sounddat.dat";
inline constexpr std::string_view kMusicDataFile = "bgm.dat";

/// The items of the sound data file, by use.
enum class SoundItem : uint32_t {
    MatchBanks = 0,  ///< a nested file: items 0..4 are the match banks of slots 0, 1, 2, 12 and 24
    CrowdRules = 1,  ///< a nested file: item 0 is the crowd rule table
    LastNameSpeech = 7,
    LastNamePlayByPlay = 11,
    FullNameColour = 12,
    FullNamePlayByPlay = 13,
    FieldBankA = 22,  ///< slot 21
    FieldBankB = 23,  ///< slot 22
    EffectParameters = 24,
    RegistryBlock = 25,
    EventMap = 26,
    CrowdModuleLoud = 27,
    CrowdModuleLoudSecondary = 28,
    CrowdModuleQuiet = 29,
    CrowdModuleQuietSecondary = 30,
    OfficeRoomBank = 33,  ///< slot 23
    MenuBank = 35,        ///< slot 26
    OfficeBank = 36,      ///< slot 27
    OfficeRoomBankB = 37,
    OfficeRoomBankC = 38,
    OfficeRoomBankD = 39,
    OfficeRoomBankE = 40,
    LobbyBank = 41,  ///< slot 10
    PracticeCrowdFirst = 42,
    CrowdLoopFirst = 104,
    SnowFirst = 388,
    RainFirst = 393,
    CrowdVoiceFirst = 398,
    PracticeDrillLoopFirst = 460,
    MatchCrowdFirst = 462,
    StadiumMusicFirst = 511,
};
inline constexpr uint32_t kSoundItemCount = 517;
inline constexpr int kWeatherBankChoices = 5;
inline constexpr int32_t kFreezingTemperature = 32;
inline constexpr int32_t kLoudCrowdLevel = 33;
inline constexpr uint32_t kNameTableNone = 0x7FFFFFFF;
inline constexpr uint16_t kNameIdMissing = 0xFFFF;
inline constexpr size_t kLastNameCut = 14;

/// A name table item: a count, then {offset of an upper-case name, value} sorted by name as unsigned bytes.
/// The value, kNameTableNone when the name is absent; nothing when the table is damaged.
[[nodiscard]] std::optional<uint32_t> NameTableLookup(std::span<const std::byte> table, std::string_view name);
/// The full name the tables are keyed by: upper-cased first name, a blank, the last name cut to 14 characters.
[[nodiscard]] std::string NameTableFullName(std::string_view first, std::string_view last);

/// Which front-end set to load.
enum class FrontEndSoundSet : uint8_t { Menus, Lobby, Office };

/// What the set-up needs of the game, bound by the shell; unbound, the menus' set is chosen.
struct SoundSetupHooks {
    FrontEndSoundSet (*frontEndSet)() = nullptr;
    bool (*practiceDrill)() = nullptr;
    bool (*menuMusicSuppressed)() = nullptr;
    /// The match's crowd level when the game's stadium can be read, else -1.
    int32_t (*stadiumCrowdLevel)() = nullptr;
    int32_t (*precipitation)() = nullptr;
    int32_t (*temperature)() = nullptr;
};
void SoundSetSetupHooks(const SoundSetupHooks& hooks);

/// The start of the front end's module: opens the data file, loads the chosen set and its streams, applies settings;
/// with `flag` set (a first start) the menu music then waits, unset, for the front end to resume it.
void FrontEndSoundStart(int32_t flag);
void FrontEndSoundStop();
/// The start of the match's sound module: crowd module and banks, weather, the match set, streams and name ids.
void MatchSoundStart();
void MatchSoundStop();
/// The set loaded by the front end's module, if one is.
[[nodiscard]] std::optional<FrontEndSoundSet> FrontEndSoundActiveSet();
/// Stops the front end's second stream (the spoken lines of category 4), as a movie does beside the menu music.
void FrontEndSpeechStreamStop();
/// Loads effect 0 from its item once and creates it at level 0.5.
void SndSetUpEffect();
/// The three front-end set descriptors and the match set's, for tests and the match set-up.
[[nodiscard]] SndSetDesc& FrontEndSetDescriptor(FrontEndSoundSet set);
[[nodiscard]] SndSetDesc& MatchSetDescriptor();
/// The static initial category records.
[[nodiscard]] std::span<const SndCategory> InitialCategories();
/// The one table of 168 cues.
[[nodiscard]] std::span<SndCue> CueTable();

/// Picks the weather bank of slot 16 from random stream 1: snow at or below freezing, else rain.
[[nodiscard]] uint32_t WeatherBankItem(int32_t temperature);

}  // namespace audio
