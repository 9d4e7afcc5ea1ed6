// The game's music: three players that stream tracks of resource items through the front end's category streams.
// The menu music plays "bgm.dat" in the menus, the office and the draft, as a small state machine run by the menu
// sets' frame callback; the stadium music object plays short stadium tracks during a match (or "bgm.dat" tracks in its
// own-file mode); the practice-drill loop repeats one item while a drill runs. Volumes go through the sound
// categories: 11 the menu music, 2 the stadium music, 12 the practice loop.
//
// Always: times are ticks of 1/60 s of the system clock; fade lengths are the stream fade's argument. Random draws
// come from the scene stream. Without "bgm.dat" the menu music does nothing.
#pragma once

#include <array>
#include <cstdint>

namespace audio {

inline constexpr const char* kMusicFileName = "bgm.dat";

/// The menu music's states; the numbers are kept.
enum class MusicState : int32_t {
    Unset = 0,
    Start = 1,
    Playing = 2,
    WaitingToStart = 3,
    Monitoring = 4,
    FadingOut = 5,
    Draft = 6,
};

/// The first items of the groups of "bgm.dat": the menus, the alternate menus, the variant menus, two drafts.
enum class MusicGroup : int32_t { Menus = 17, Alternate = 19, Variant = 23, DraftCalm = 26, DraftBright = 29 };
/// Tracks in a group; "bgm.dat" holds the general stadium tracks 0..7 and the groups from 17 on.
inline constexpr int32_t kMusicTracksPerGroup = 3;
inline constexpr int32_t kMusicGeneralTracks = 8;

/// What the state machine holds, for its tests and the settings screen.
struct MenuMusicStatus {
    bool fileOpen = false;
    MusicState state = MusicState::Unset;
    bool stopped = true;
    bool enabled = false;
    uint32_t stateTime = 0;
    int32_t trackBase = 0;
    float waitCounter = 0;
    bool tailFade = false;
    bool alternate = false;
    bool variant = false;
    float officeCueCountdown = 0;
};

/// Opens "bgm.dat" and takes the menu stream; run by the front end's sound start once its set is loaded.
void MusicInit();
/// Fades the stream out, closes "bgm.dat" and marks the music stopped; run by the front end's sound stop.
void MusicShutdown();
void MusicReset();
void MusicStop();
/// Stops, resets and resumes: the menu music starts again from its group's first track.
void MusicRestart();
/// The music waits, unset, for `MusicResume` to start it: the state of a front end's first start.
void MusicAwaitResume();
/// Fades over 750 unless the music is stopped, starting, already fading or not enabled; stopped 46 ticks later.
void MusicFadeOut();
/// 1 when the music was not stopped; else it is enabled again and the current chunk's hold value cleared.
int32_t MusicResume();
void MusicSetAlternate(bool flag);
void MusicSetVariant(bool flag);
/// The draft's music, chosen between its two groups.
void MusicPlayDraft();
/// Runs the director's frame, a tick at a time, until the music has stopped or 180 ticks (three seconds) have passed;
/// at once when no fade is under way.
void MusicWaitForStop();
/// Queues the track at `offset` from the group's first item.
void MusicPlayTrack(int32_t offset);
/// The frame callback of the menu, lobby and office sets.
void MusicStep(float timeStep);
[[nodiscard]] MenuMusicStatus MusicStatus();
/// The office's two sound flags: 2, which the hall and the war room hold while entered, and 3, the meeting room's.
inline constexpr int32_t kOfficeSoundFlagHall = 2;
inline constexpr int32_t kOfficeSoundFlagMeeting = 3;
/// Sets or clears one of the office's sound flags; another index changes nothing.
void OfficeSoundFlag(int32_t index, bool on);
[[nodiscard]] bool OfficeSoundFlagIsSet(int32_t index);
/// Whether the office's own cue repeats (office option 15).
void MusicSetOfficeCue(bool inOffice, bool enabled);
/// The draft's clock, read when the draft music chooses its next track: the overall pick, the league's team count,
/// and the team on the clock at a pick.
struct MusicDraftClock {
    int32_t (*currentPick)() = nullptr;
    int32_t (*teamCount)() = nullptr;
    int32_t (*teamAtPick)(int32_t pick) = nullptr;
};
void MusicSetDraftClock(const MusicDraftClock& clock);

/// The stadium music object's states; the numbers are kept.
enum class StadiumMusicState : int32_t { Idle = 0, Playing = 1, PlayingRequested = 2, FadingOut = 3, Stopped = 4 };
inline constexpr int32_t kStadiumTrackTypes = 3;
inline constexpr int32_t kStadiumTrackListSize = 8;

struct StadiumTrackList {
    int32_t count = 0;
    std::array<int32_t, kStadiumTrackListSize> items{};
};
struct StadiumMusicStatus {
    bool exists = false;
    StadiumMusicState state = StadiumMusicState::Idle;
    int32_t currentItem = 0;
    bool pending = false;
    int32_t pendingItem = 0;
    int32_t pendingVolume = 0;
    bool ownFile = false;
    StadiumTrackList general;
    std::array<StadiumTrackList, kStadiumTrackTypes> types;
};

/// Created by the match set-up when audio is ready: the set's file, the category-12 stream, the table of game option
/// 15 (`option`).
void StadiumMusicInit(int32_t option);
/// Plays "bgm.dat" itself, with the own-file table.
void StadiumMusicOpenOwn();
void StadiumMusicResetTable();
void StadiumMusicStep();
void StadiumMusicRequest(int32_t item, int32_t volume);
/// A track of one type for the side a user controls; never at a neutral site or in own-file mode.
void StadiumMusicPlayType(int32_t type, int32_t side);
void StadiumMusicFadeOutIfPlaying();
void StadiumMusicHalt();
[[nodiscard]] bool StadiumMusicNearEnd();
void StadiumMusicPlayPending();
/// Stops the stream, closes an own file and frees the object; run by the match stop.
void StadiumMusicDestroy();
[[nodiscard]] StadiumMusicStatus StadiumMusicGet();
/// The match's facts that the stadium music asks: a neutral site, the controlled side, a running drill.
struct StadiumMusicContext {
    bool neutralSite = false;
    bool side0Controlled = true;
    bool practiceDrill = false;
};
void StadiumMusicSetContext(const StadiumMusicContext& context);

/// The practice-drill loop: started at set-up while a drill runs, on a stadium of kind `stadiumKind`.
void PracticeLoopStart(int32_t stadiumKind);
void PracticeLoopStep(float timeStep);
void PracticeLoopPause();
void PracticeLoopResume();
void PracticeLoopStop();

}  // namespace audio
