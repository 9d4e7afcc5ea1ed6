// The pre-game phase: the stadium's intro before the first kick-off (the intro's camera streams, then, memory
// permitting, the sides' entrance and the coin-toss line-up acted out), the coin toss, and the hand-over to the break
// before the first quarter. In the practice modes it only waits for the drill's screen. A match without a window
// shows no stream and no actor: the intro counts its frames and the toss takes the computer's answer. Its state is
// the block 'preg'.
#pragma once

#include <array>
#include <cstdint>

namespace match {

enum class PreGameState : int32_t { Intro = 0, LineupSteps = 1, WaitActor = 2, CoinToss = 3, Done = 4 };

/// The 'preg' block.
struct PreGameBlock {
    PreGameState state;
    int32_t frameCount;
    int32_t lineupScript;  ///< index of the chosen line-up set's script
    int32_t introStream;   ///< -1 none
    int32_t queuedIntroStream;
    int32_t stepFrames;
    uint8_t currentActor;  ///< 255 none
    uint8_t nextActor;
    uint8_t previousActor;
    uint8_t setIndex;
    uint8_t setChosen;
    uint8_t stepActorStarted;
    uint8_t memoryClass;  ///< 0, 1 or 2
    uint8_t specialIntro;
    // What the pre-game keeps beside its record elsewhere lives here, so that a restored match goes on alike.
    uint8_t introFinished;
    uint8_t stepIndex;
    uint8_t bufferRotation;   ///< which of the two actor buffers the next actor takes
    uint8_t entranceOption;   ///< the third option of the entrance actors, alternating with each use
    int32_t openingReceiver;  ///< the side that received the opening kick-off
};

/// A player of a line-up step or a role list: his formation role (31 ends a list), which of that role, his side.
struct LineupPlayerRef {
    int32_t role;
    uint8_t nth;
    uint8_t side;
    std::array<uint8_t, 2> spare;
};
inline constexpr int32_t kLineupRoleEnd = 31;

/// Actor memory: from the free memory of the main heap, class 2 (two large actor buffers), 1 (two small ones) or 0
/// (none, and no line-up is acted out).
inline constexpr uint32_t kActorMemoryClass2Free = 462848;
inline constexpr uint32_t kActorMemoryClass1Free = 204800;
inline constexpr uint32_t kActorBufferClass2 = 231424;
inline constexpr uint32_t kActorBufferClass1 = 102400;
/// The class that free memory of that many bytes gives, and the size of each of its two buffers.
struct ActorMemoryClass {
    uint8_t memoryClass = 0;
    uint32_t bufferSize = 0;
};
[[nodiscard]] ActorMemoryClass ActorMemoryClassOf(size_t freeBytes);

/// One step of a line-up script: the actor kind (6 ends the script), the players it shows (role 31 ends them), where
/// the first of them stands and faces, his side, and whether the rest of his side follows him.
struct LineupStep {
    int32_t actorKind;
    std::array<LineupPlayerRef, 7> players;
    float x;
    float y;
    int32_t heading;  ///< 16,777,216 a turn
    uint8_t side;
    uint8_t restOfSide;
};
inline constexpr int32_t kLineupScriptEnd = 6;

/// Frames the intro lasts when no sound decides its end.
inline constexpr int32_t kIntroFrames = 180;
/// Frames before which the skip input is ignored.
inline constexpr int32_t kIntroSkipAfterFrame = 30;

/// The intro's first request, made as the match starts unless a drill runs.
void PreGameIntroRequest();
/// The chosen line-up set's captains of a team (0 or 1), ended by role 31.
[[nodiscard]] const LineupPlayerRef* PreGameCaptainRoles(int32_t team);
[[nodiscard]] bool PreGameSpecialIntro();
/// The skip input of the intro (offline, after frame 30, while the line-up has not begun).
void PreGameSkipInput(int32_t controller, int32_t code, float value);
/// The side that received the opening kick-off; the other receives the second half's.
[[nodiscard]] int32_t PreGameOpeningReceiver();

}  // namespace match
