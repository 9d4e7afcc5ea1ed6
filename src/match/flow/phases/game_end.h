// The game's end (phase 7): the ceremony chosen from the score and the season, then the end-of-game screens and the
// match's teardown. A ceremony is a short script of actor steps: each step names an actor kind, the players it
// shows and where they stand, whether the first of them holds the ball, and how the screen and the sideline change.
// The actors play above the match, through the hooks that the shell binds; with none bound there is no actor memory,
// the ceremony is skipped, and the phase goes straight on to the screens, as a headless match does. The stadium's
// spots and the sideline's bench figures are the match's own. Block 'gend'.
//
// States: 0 the ceremony starts, 1 its first actor loads, 2 an actor plays, 3 the presentation ends, 4 the screens
// wait for the user, 5 the match is torn down. The frame count rises by 2 a frame.
#pragma once

#include "match/flow/phases/phase_steps.h"
#include "match/people/entity.h"
#include "match/people/presnap_setup.h"

#include "core/math/angle.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace match {

/// The 'gend' block.
struct GameEndBlock {
    PhaseStepQueue steps;
    int32_t ceremony;  ///< index of the chosen ceremony, -1 none
    int32_t state;
    int32_t frameCount;
    int32_t ceremonyIndex;
    uint8_t currentActor;
    uint8_t nextActor;
    uint8_t previousActor;
    uint8_t ceremonyChosen;
    uint8_t sidesSwapped;
    uint8_t spare0;
    uint8_t skip;
    uint8_t spare1;
};

enum class GameEndStage : int32_t { Start = 0, NextActor = 1, ActorPlays = 2, Presentation = 3, Screens = 4, Down = 5 };

/// The ceremony's index when the game is tied: no ceremony plays.
inline constexpr int32_t kTieCeremony = 4;
inline constexpr uint8_t kNoCeremonyActor = 255;
/// The free actor memory a ceremony needs, and the two actor buffers carved from its top.
inline constexpr uint32_t kCeremonyMemoryNeeded = 497664;
inline constexpr uint32_t kCeremonyBufferSize = 248832;
/// The frames after which the game-end input may cut the ceremony short.
inline constexpr int32_t kGameEndInputAfterFrame = 90;
/// The sideline's slots that the ceremony shows and hides: every bench slot.
inline constexpr uint32_t kCeremonySidelineMask = 0x3FFFC0;

/// A region of the actor memory that an actor loads into.
struct ActorBuffer {
    uint32_t base = 0;
    uint32_t size = 0;
};

/// A place and heading of the stadium or of a step.
struct CeremonySpot {
    float x = 0;
    float y = 0;
    core::Angle heading = 0;
};

/// What a ceremony step asks the actor system to play.
struct CeremonyActorRequest {
    int32_t kind = 0;
    int32_t type = 2;
    uint32_t flags = 5;
    int32_t option1 = 1;
    int32_t excitement = 1;  ///< option 2
    int32_t winner = 0;      ///< option 3
    ActorBuffer buffer;
};

/// What the ceremony asks of the actors above the match. Unbound members start nothing and answer "none".
struct GameEndHooks {
    /// The largest free block of the actor memory: its top and its size in bytes.
    ActorBuffer (*actorMemoryFree)() = nullptr;
    /// Starts an actor of the request; kNoCeremonyActor when it cannot.
    uint8_t (*actorStart)(const CeremonyActorRequest& request) = nullptr;
    /// Whether the slot's actor is still loading.
    bool (*actorLoading)(uint8_t slot) = nullptr;
    /// One step of the slot's actor; false once it has played.
    bool (*actorStep)(uint8_t slot) = nullptr;
    void (*actorRelease)(uint8_t slot) = nullptr;
    /// Releases every actor slot and clears the actor tables.
    void (*actorsReleaseAll)() = nullptr;
    /// The actor's place and heading, and a person handed to it.
    void (*actorPlace)(uint8_t slot, const CeremonySpot& spot) = nullptr;
    void (*actorHand)(uint8_t slot, EntityHandle person) = nullptr;
    /// The position of the actor's own resource marker of a kind; none when it has none.
    std::optional<CeremonySpot> (*actorMarker)(uint8_t slot, int32_t kind) = nullptr;
    /// Reserves and releases an actor resource group.
    void (*groupReserve)(int32_t group) = nullptr;
    void (*groupRelease)(int32_t group) = nullptr;
};
/// Binds the hooks; a default-made set unbinds them.
void SetGameEndHooks(const GameEndHooks& hooks);

/// The things the excitement level of the ceremony is measured from.
struct ExcitementInputs {
    int32_t gameModeType = 0;
    int32_t weekType = 0;
    std::array<int32_t, 2> score{};
    std::array<bool, 2> controller{};
    /// Each side's season record: wins, ties, losses.
    std::array<std::array<int32_t, 3>, 2> record{};
};
/// The excitement level 1 to 3 that the ceremony's actors play with; its random cases draw from the scene's stream.
[[nodiscard]] int32_t CeremonyExcitement(const ExcitementInputs& in);
/// 1 when the actors play for a winner that a person controls, else 0; its random case draws from the scene's stream.
[[nodiscard]] int32_t CeremonyWinnerFlag(const ExcitementInputs& in);

/// 0 side 0 leads at its end, 1 otherwise, 2 and 3 the season's final, 4 a tie (no ceremony).
[[nodiscard]] int32_t ChooseGameEndCeremony();
/// The side's role list of the chosen ceremony for its line-up; with side 1 ahead the sides are swapped.
[[nodiscard]] std::span<const LineupPair> GameEndRoleList(int32_t side);
/// 0 side 0 leads, 1 side 1 leads, 2 tie.
[[nodiscard]] int32_t GameEndWinner();
void SkipGameEnd();
[[nodiscard]] int32_t GameEndActorIndex(int32_t index);
[[nodiscard]] float GameEndCameraBlend();
[[nodiscard]] int32_t GameEndState();
/// The ceremony's step index, and the excitement level and winner flag it plays with.
[[nodiscard]] int32_t GameEndStepIndex();
[[nodiscard]] int32_t GameEndExcitement();
[[nodiscard]] int32_t GameEndWinnerFlag();
/// The game-end input: codes 0 and 6 to 13, after frame 90 and while a ceremony plays, cut it short.
void GameEndInputListener(int32_t port, int32_t code, float value);

}  // namespace match
