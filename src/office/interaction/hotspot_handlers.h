// The ten interaction handlers behind the office's hotspots (computer, phone, television, in-tray, trophy case, the
// first day's in-tray, phone and computer, the conversation chairs and the war room's clipboard), the standard end
// that most of them share, the camera's return from a close-up, and the trophy case's close-up mode. The handlers
// are static objects that live for the whole run and keep their busy flags from room to room. What they ask of the
// screens, popups, input contexts and sounds goes through the hooks below, which the shell binds; unbound hooks do
// nothing and answer no. Main thread only.
#pragma once

#include "office/interaction/hotspots.h"
#include "office/people/anim_director.h"
#include "office/rooms/environment.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace office {

/// A popup's answer: 0 for the first button (NO), 1 for the second (YES).
using PopupAnswer = void (*)(int32_t answer);

/// What the handlers need of the layers above the office.
struct OfficeScreenHooks {
    void (*requestScreen)(int32_t screen, int32_t level, int32_t mode) = nullptr;
    void (*closeLevel)(int32_t level) = nullptr;
    /// A popup; an empty button text gives the usual NO/YES pair.
    void (*popup)(std::string_view title, std::string_view text, std::string_view button, PopupAnswer answer) = nullptr;
    bool (*levelsIdle)() = nullptr;
    bool (*popupUp)() = nullptr;
    /// The screen the UI keeps for a handler's object (looked up by the handler id).
    int32_t (*objectScreen)(int32_t handlerId) = nullptr;
    /// Makes it the UI's current object screen.
    void (*setObjectScreen)(int32_t screen) = nullptr;
    int32_t (*currentObjectScreen)() = nullptr;
    void (*clearObjectScreen)() = nullptr;
    void (*restoreOfficeView)() = nullptr;
    /// The UI hears that an interaction has started, and that it has ended.
    void (*interactionStarted)() = nullptr;
    void (*interactionEnded)() = nullptr;
    /// The two flags the computer's screen 17 needs.
    void (*setComputerFlags)() = nullptr;
    void (*setInputContext)(int32_t context) = nullptr;
    void (*reinstallInputContext)() = nullptr;
    /// Every controller gets the idle input callback and the input flag is cleared.
    void (*idleInput)() = nullptr;
    void (*playSound)(int32_t sound) = nullptr;
    /// The music of a room (a RoomIndex) as it is entered: the war room's draft music, else the menu music's start.
    void (*roomMusic)(int32_t room) = nullptr;
    /// The menu music stopped, reset and resumed: the meeting room's and the trophy hall's entry.
    void (*menuMusicRestart)() = nullptr;
    /// The menu music fades out, and the call waits until it has stopped (three seconds at most).
    void (*musicFadeOutAndWait)() = nullptr;
    /// Sets or clears one of the office's sound flags (kOfficeSoundFlagHall or kOfficeSoundFlagMeeting).
    void (*soundFlag)(int32_t index, bool on) = nullptr;
    void (*startConversationMode)(int32_t mode) = nullptr;
    /// The OffField group's state.
    int32_t (*offFieldState)() = nullptr;
    bool (*seasonManagerBusy)() = nullptr;
    bool (*seasonManagerExists)() = nullptr;
    /// Whether the scouting list holds anybody: the in-tray's draft reports are written on its prospects.
    bool (*reportRowsExist)() = nullptr;
    bool (*meetingCharactersPresent)() = nullptr;
    /// Aims (true) or returns (false) the trophy camera.
    void (*trophyCamera)(bool aim) = nullptr;
    /// The user and the other party stop their conversation animations.
    void (*stopConversationAnimations)() = nullptr;
    /// The user's standing among the skivors is compared with where it stood when he last came into his office.
    void (*rankFlash)() = nullptr;
    /// Every screen level closes, and the call returns once none is busy.
    void (*closeAllLevelsAndWait)() = nullptr;
};
void OfficeSetScreenHooks(const OfficeScreenHooks& hooks);

/// The director that character camera commands are queued on and the user's office character.
void OfficeSetCharacterCamera(OfficeAnimDirector* director, OfficeCharacter* user);

/// The ten static handlers, as the rooms' tables take them.
[[nodiscard]] OfficeHandlers OfficeGameHandlers();
/// Points the rooms' tables at the ten static handlers.
void OfficeInstallGameHandlers();
/// Clears every handler's flags, the close-up state and the first day's flags.
void OfficeHandlersReset();

/// The close-up camera mode := the current hotspot's stop; a close-up transition follows unless it was to be skipped.
void OfficeReturnCamera();
/// The end most handlers share; keep leaves the office screens and input context as they are.
void OfficeStandardEnd(InteractionHandler& handler, bool keep);
/// Fades the room in again from a close-up fade that has reached its colour, once the screen levels are idle and no
/// popup is up; called by the room's opaque drawing pass.
void OfficeFadeInWhenSettled();
/// The next close-up transition is skipped (the flag clears itself then).
void OfficeSkipNextTransition();
[[nodiscard]] int32_t OfficeCloseUpMode();
/// Whether starting an interaction is allowed (the office start flag); the first day of some tasks forbids it.
void OfficeSetInteractionAllowed(bool allowed);

/// The first day's step at which the in-tray asks to read the letters: an offer taken before it waits for it.
inline constexpr int32_t kIntroAskOffers = 13;
/// The first day's script position, which some handlers read and move on.
[[nodiscard]] int32_t OfficeIntroStep();
void OfficeSetIntroStep(int32_t step);
/// The first day's in-tray asks its question only while this flag is set.
void OfficeSetIntroInTrayQuestion(bool armed);

/// The hooks' services for the office's other drivers; each does nothing while its hook is unbound.
void OfficeRequestScreen(int32_t screen, int32_t level, int32_t mode);
void OfficeCloseLevel(int32_t level);
/// Without a button of its own the popup is a question with NO, then YES; the answer is the button's place.
void OfficePopup(std::string_view title, std::string_view text, std::string_view button, PopupAnswer answer);
inline constexpr int32_t kPopupAnswerYes = 1;
void OfficeSetInputContext(int32_t context);
void OfficeIdleInput();
void OfficePlaySound(int32_t sound);
/// True when no screen level is busy (and while nothing is bound).
[[nodiscard]] bool OfficeScreenLevelsIdle();

/// Whether the OffField group is creating the user's skivor (states 25 and 26).
[[nodiscard]] bool OfficeInSkivorCreation();
/// Whether the office room takes its hotspots on entry: not while the skivor is created or clothed.
[[nodiscard]] bool OfficeRoomTakesHotspots();
/// What a room asks of the screens and input when it is entered: its screens on levels 3 and 2, its input context
/// (with the idle input after it in the hall and the corridor) and its music.
void OfficeRoomEnterScreens(RoomIndex room);
/// What a room asks as it is left, before the base leave: the office, the meeting room and the war room end the
/// interaction that is running; then the music fades out and every screen level closes, each waited for; the meeting
/// room lets its office sound flag 3 go, the war room and the hall flag 2.
void OfficeRoomLeaveScreens(OfficeEnvironment& room, RoomIndex index);
/// The office's two sound flags: the one the hall and the war room hold while they stand entered, and the meeting
/// room's.
inline constexpr int32_t kOfficeSoundFlagHall = 2;
inline constexpr int32_t kOfficeSoundFlagMeeting = 3;
/// Sets one of the office's sound flags.
void OfficeSetSoundFlag(int32_t index, bool on);
/// The same screens and input for a room that the user never left, after something closed them all: its music
/// plays on.
void OfficeRoomScreensBack(RoomIndex room);

/// The trophy case's sub-view: 1 opens it (screen 44), 0 leaves it, or ends the close-up when it is not open.
void OfficeTrophySubView(int32_t argument);
/// Ends the trophy close-up and the trophy case's interaction.
void OfficeTrophyCloseUpEnd();
/// Moves the trophy case's cell with a sound (0 up, 1 down, 2 left, 3 right) while the case is browsed.
void OfficeTrophyGridMove(int32_t direction);
/// The title and the description of the trophy seen close up; empty while none is.
[[nodiscard]] std::string_view OfficeTrophyTitle();
[[nodiscard]] std::string_view OfficeTrophyText();
[[nodiscard]] bool OfficeTrophyCloseUpOpen();
/// Whether a trophy of the case is seen close up (screen 44 is up for it).
[[nodiscard]] bool OfficeTrophySubViewOpen();

/// The current room's phone (the first day's or the office's own) is in use: its interaction runs.
[[nodiscard]] bool OfficePhoneBusy();
/// The office's own phone is the current room's object in focus.
[[nodiscard]] bool OfficePhoneInFocus();
/// The phone in focus rings: calls or messages wait on it.
[[nodiscard]] bool OfficePhoneRinging();

}  // namespace office
