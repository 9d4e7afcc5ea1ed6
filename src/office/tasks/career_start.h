// The office side's first day of a new career: a script of 21 steps that runs one step a frame while the skivor is
// created: an introduction movie, a phone call, the job offers and the signing. Steps that wait are moved on by the
// popups, transitions and screens they started. What the script needs of the host, the UI and the movie player goes
// through the services below, which the shell binds; the office frame loop that runs it is the shell's. Main thread
// only.
#pragma once

#include "franchise/data/db.h"
#include "render/scene/game_objects.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace office {

inline constexpr int32_t kIntroLastStep = 20;

/// The first day's movie: the arrival plays as the skivor is made (part 1, in one of two variants), the desk when he
/// is dressed (part 2, or part 3 for the second variant).
inline constexpr std::string_view kFirstDayMovie = "TOVIKMOV.DAT";
inline constexpr int32_t kIntroPart = 1;
inline constexpr int32_t kSecondPart = 2;
inline constexpr int32_t kSecondPartAlternate = 3;
/// The clip of a movie file that a part and a variant name. A movie of one part holds a clip for each variant, and
/// so does the first day's first part (clips 0 and 1); each later part of the first day is the clip of its number.
[[nodiscard]] constexpr int32_t IntroMovieClip(int32_t part, int32_t variant)
{
    return part <= kIntroPart ? variant : part;
}
/// The step that skivor creation's end leaves the script at.
inline constexpr int32_t kIntroFinished = 21;

/// What the first day needs beyond the screens.
struct IntroServices {
    void (*stopMusic)() = nullptr;
    /// Plays a movie; variant selects inside it.
    void (*playMovie)(std::string_view file, int32_t part, int32_t variant, bool skippable) = nullptr;
    /// Whether the creation screen lets the movie play.
    bool (*creationAllowsMovie)() = nullptr;
    /// The user's and the other character take their places (at "Stand_01"), or with a locator sit there.
    void (*placeCharacters)(std::string_view locator) = nullptr;
    void (*userCharacterStop)() = nullptr;
    void (*startConversation)(int32_t topic) = nullptr;
    bool (*conversationBusy)() = nullptr;
    bool (*hudShown)() = nullptr;
    void (*hudTaskLine)(std::string_view text) = nullptr;
    /// The HUD's icons for the to-do kinds of the mask (bit n for kind n).
    void (*hudIcons)(uint32_t kinds) = nullptr;
    /// The team whose offer the user has taken, once the UI reports it.
    std::optional<int32_t> (*chosenTeam)() = nullptr;
    void (*keepHud)() = nullptr;
    void (*showText)(std::string_view textId, int32_t length, int32_t mode) = nullptr;
    /// The office manager is told to come up.
    void (*officeManagerUp)() = nullptr;
    /// Skivor creation ends: its objects are stopped and deleted.
    void (*creationEnd)() = nullptr;
    void (*releaseGoalTables)() = nullptr;
    /// The movie's variant (0 or 1).
    int32_t variant = 0;
};
void OfficeSetIntroServices(const IntroServices& services);

/// One step of the first day's script; nothing past its last step.
void OfficeIntroduction();
/// The screens' request to move a waiting step on (the offers' screen sets it).
void OfficeIntroRequestAdvance();
void OfficeIntroReset();
/// Chooses the career's first skivor: a random out-of-work coordinator and a random league team. In a resumed
/// franchise the coordinator becomes the user's skivor, hired as that team's head; in a new one the starter skivor
/// becomes the user's.
[[nodiscard]] franchise::DbResult SkivorCreationStartingTeam();
/// The league team that the last SkivorCreationStartingTeam drew; the first day's offers start with it.
[[nodiscard]] franchise::TeamId SkivorCreationTeam();
/// The skivor's clothing is accepted: the first day moves on (or, when clothing is the running task, the task
/// begins), and the skivor is marked as created.
[[nodiscard]] franchise::DbResult SkivorCreationDressed();

/// What finishing creation needs of the office's scene, which the shell binds; either may be none (no scene).
struct CreationCommitHooks {
    /// The office character shows the skivor.
    void (*bindOfficeCharacter)(franchise::SkivorId skivor) = nullptr;
    /// The office's staff characters read their rows again: the signing may have changed who holds the posts.
    void (*refreshStaff)() = nullptr;
};
/// The skivor just made is the career's: the office character shows him, the user's facts that the screens read are
/// read afresh, in a new franchise he is marked as created, the skivor ranking looks him up afresh and the office's
/// staff are bound to their rows again. Nothing for a career without a skivor of the user's.
[[nodiscard]] franchise::DbResult SkivorCreationCommit(const CreationCommitHooks& hooks);

/// The end of skivor creation: the yearly-goal tables are released unless clothing is the running task, and the
/// first day is over.
void SkivorCreationEnd(void (*releaseGoalTables)());

/// What the office manager's start needs of the season manager, the loader and the renderer.
struct ManagerHooks {
    bool (*roomsLoaded)() = nullptr;
    /// Starts loading the rooms; false while they load in the background (OfficeManagerRoomsLoaded follows).
    bool (*loadRooms)() = nullptr;
    /// The office environment's own work for the bit.
    void (*environmentBit)(uint32_t bit) = nullptr;
    /// The season manager's room when the bit names one of its event rooms (the manager then resumes its task).
    std::optional<int32_t> (*seasonEventRoom)(uint32_t bit) = nullptr;
    /// The season manager runs (1), unless a creation or match state forbids it.
    void (*seasonRun)() = nullptr;
    /// Colours the office with the user's team.
    void (*teamColours)() = nullptr;
    /// The character director follows into the entered room.
    void (*directorFollow)() = nullptr;
    /// The scene's object list, in which the office's draw layers are made.
    render::GameObjList* (*sceneObjects)() = nullptr;
};
void OfficeSetManagerHooks(const ManagerHooks& hooks);
/// Brings the office up for an environment bit: input, draw layers, rooms, the room of the bit, team colours, and
/// the room entered. While the rooms load in the background it waits for OfficeManagerRoomsLoaded.
void OfficeManagerStart(uint32_t environmentBit);
void OfficeManagerRoomsLoaded();

/// The first failure of the first day's database work (drawing the offers, signing); the script waits at a failed
/// signing.
[[nodiscard]] franchise::DbResult OfficeIntroFailure();

}  // namespace office
