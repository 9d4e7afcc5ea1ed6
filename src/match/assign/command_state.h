// The command work area: the 96 bytes of a person's entity header that belong to whichever command is at the head of
// his script. Each opcode lays its own fields over the area, as one member of the union below; a handler reaches its
// fields only through the accessor of its opcode's member, and a new head starts from the bytes its predecessor left,
// so a start handler sets every field it later reads. The area is part of the entity record, which lives in a state
// block: every member is trivially copyable and holds indexes or entity handles, never pointers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace match {

inline constexpr size_t kCommandWorkAreaSize = 96;

// ---- The states of the commands of officials, ball boys, the chain gang and sideline staff.

/// Face a heading (opcode 6 of players, 1 of every other kind).
struct FaceState {
    int32_t targetHeading;  ///< 24-bit angle
    float turnValue;
    uint8_t turningByAnimation;
    uint8_t awayFromSpot;
};

/// A scripted actor animation (opcode 50 of players, 17 of officials, 3 of staff).
struct ScriptedAnimState {
    float elapsed;   ///< simulation ticks
    float duration;  ///< simulation ticks
    uint8_t slot;
    uint8_t entry;
    uint8_t zero;
    uint8_t hold;
};

/// Every referee command: a stage, a target point and heading, and the counters and flags of the command.
struct RefereeState {
    uint16_t stage;
    std::array<float, 2> target;
    int32_t heading;
    int32_t counter;
    int32_t delay;
    float timer;
    uint32_t ball;  ///< ball index, or the official or entity handle the command works with
    uint8_t animationStarted;
    uint8_t arrived;
    uint8_t waitForBall;
    uint8_t flags;
};

/// Every ball-boy and chain-gang command.
struct SidelineCrewState {
    uint16_t stage;
    std::array<float, 2> target;
    int32_t heading;
    int32_t counter;
    uint32_t partner;  ///< entity handle of the official or the ball
    uint8_t animationStarted;
    uint8_t flags;
};

/// Every sideline staff command.
struct StaffCommandState {
    uint16_t stage;
    std::array<float, 2> target;
    int32_t heading;
    int32_t counter;
    float timer;
    uint8_t animationStarted;
    uint8_t flags;
};

// ---- The states of the player commands whose handlers the command routines give.

/// Moves by a distance and direction (opcodes 3 and 4).
struct MoveByState {
    std::array<float, 2> target;
    float distance;
    float speed;
    int32_t direction;
    uint8_t mirrorApplied;
    uint8_t stopAtTarget;
};

/// The look-ahead avoidance of a walker: unit vector, time of the closest approach and the distance then.
struct AvoidanceRecord {
    std::array<float, 2> vector;
    float time;
    float distance;
};

/// The walker of the move-to-point commands (7, 13, 14, 63, 79), aimed by MoveToPointInit.
struct WalkerState {
    int16_t countdown;  ///< ticks before moving
    uint8_t stage;      ///< 0 wait, 1 and 2 turn animations, 3 walk, 4 arrive, 5 final approach, 6 done
    uint8_t resumeStage;
    std::array<float, 2> target;
    int32_t finalFacing;
    float sidestepRate;
    AvoidanceRecord avoidance;
    float avoidanceSpeed;
    int32_t turnFacing;
    float acceleration;
    float speedFactor;
    int32_t timer;
    uint8_t lineUpStage;  ///< command 7: 1 huddle break, 2 walk, 3-5 animations
    uint8_t turned;
    uint8_t hurried;
    uint8_t huddle0;  ///< commands 13 and 14: the three huddle bytes
    uint8_t huddle1;
    uint8_t huddle2;
};

/// Knock-down and stumble (10, 58).
struct KnockDownState {
    uint8_t injuryIndex;
    float hitForce;
};

/// Dive (12).
struct DiveState {
    float headingShare;
    float turnShare;
    float peak;
    int16_t counter;
    int16_t phase;  ///< 0 waiting, 1 diving, 2 charging
    uint8_t type;
    uint8_t variant;
    uint8_t third;
    uint8_t blockedCentre;
    uint8_t stripCheck;
    float charge;
};

/// The tackled player (16).
struct TackledState {
    uint32_t partner;  ///< entity handle
    float hitForce;
    float fumbleFactor;
    int32_t hitZone;
    int16_t hitCountdown;
    uint8_t carryType;
    uint8_t firstHitPending;
    uint8_t releasePending;
    uint8_t ballPopPending;
    float ballPopStartHeight;
    float ballPopPeakHeight;
    uint8_t caughtPassCheck;
    uint8_t bigHitPair;
    uint8_t done;
    uint8_t stage;
    int16_t delay;  ///< the hit delay that TackleHitDelay keeps
    float ratio;
};

/// The tackler (17).
struct TacklerState {
    uint32_t partner;
    int32_t hitZone;
    float hitForce;
    uint8_t done;
};

/// The paired block (32).
struct PairedBlockState {
    uint32_t partner;
    int16_t contactTime;
    uint16_t track;
    uint8_t done;
    uint8_t pancake;
    uint8_t started;
    uint8_t finishPending;
};

/// Fielding a loose ball (57), the catch window (87), the wait (51), the after-whistle reaction (62), the injury (72).
struct FieldBallState {
    uint8_t variant;
    uint8_t firstFielder;
    uint8_t fieldingByte;
    uint8_t ballIndex;
    uint16_t track;
    int16_t counter;
    std::array<float, 2> target;
    int32_t direction;
    float speed;
    float time;
    float ratio;
    uint8_t hand;
    uint8_t started;
};
struct WaitThenBlockState {
    float delay;  ///< ticks left
    uint8_t mode;
    uint8_t started;
};
struct AfterPlayState {
    int32_t timer;
    uint16_t track;
    uint8_t choice;
    uint8_t stage;
    uint8_t keepBall;
};
struct InjuredState {
    uint8_t code;
    uint8_t stage;
    int32_t timer;
};

/// Man technique of the man coverage (22) and its turn (91).
struct ManCoverState {
    std::array<float, 2> offset;
    uint8_t technique;
    uint8_t reactionDelay;
    uint8_t late;
    uint8_t hold;
    int32_t release;
    uint8_t techniqueFlags;
    uint8_t receiverSlot;
    uint16_t receiver;  ///< player index of the receiver on the other side
};
struct ManTurnState {
    uint8_t placed;
    uint8_t hold;
};

/// The zone commands (37 flat, 38 hook, 39 curl-flat, 40 deep).
struct FlatZoneState {
    uint16_t ticks;
    uint16_t second;
    int32_t facing;
    int32_t move;
    float speed;
    uint8_t attack;
    uint8_t runRead;
    int16_t runReadDelay;
};
struct HookZoneState {
    uint16_t ticks;
    int8_t reaim;
    uint8_t spare;
    int32_t facing;
    int32_t move;
    float speed;
    float aimX;
    float zoneX;
    float zoneY;
    uint8_t runRead;
    uint8_t spare2;
    int16_t runReadDelay;
    uint8_t attack;
    uint8_t chase;  ///< 0 in the zone, 1 chasing the quarterback, 2 chase abandoned
    uint8_t chaseTicks;
};
struct CurlFlatZoneState {
    uint16_t ticks;
    uint16_t second;
    int32_t facing;
    int32_t move;
    float speed;
    uint8_t runRead;
    uint8_t spare;
    int16_t runReadDelay;
    uint8_t attack;
    uint8_t chase;
    uint8_t chaseTicks;
};
struct DeepZoneState {
    int32_t facing;
    int32_t move;
    std::array<int32_t, 2> words;
    float speed;
    std::array<uint16_t, 2> counters;
    int16_t runReadDelay;
    std::array<uint8_t, 2> bytes;
    uint8_t runRead;
    std::array<uint8_t, 4> states;
    uint8_t bite;
};

/// The pre-snap defensive set (42): the parts its start and interrupt keep.
struct DefensiveSetState {
    uint8_t stanceKind;
    uint8_t sideSelector;
    uint8_t variantSelector;
    uint8_t jumpCheckPending;
    uint8_t jumped;
    uint8_t pointed;
    uint8_t shuffleDone;
    uint8_t step;
    uint8_t flags;
    uint8_t mark;
    uint8_t watching;
    uint8_t realign;
    uint16_t manTarget;
    std::array<float, 2> align;
    int32_t facing;
    std::array<float, 2> shift;
    int32_t timer;
};

/// The ball in the air (24).
struct BallReactState {
    int32_t catchChoice;  ///< INT32_MAX none
    int32_t defenderClass;
    int32_t targetClass;
    std::array<float, 2> point;
    int32_t move;
    int32_t facing;
    float speed;
    uint8_t style;  ///< 8 backpedal, 1 sprint, 35 and 36 catch styles
    uint8_t type;   ///< 0 go to the ball, 1 play the receiver, 2 undercut, 3 over the top
    uint8_t previousType;
    uint8_t firstType;
    int16_t ticks;
    uint8_t turn;
    uint8_t catchStyle;
    uint8_t jump;
    uint8_t undercut;
    uint8_t choseToPlay;
    uint8_t runningWith;
    uint8_t random;
    uint8_t lean;
    int16_t reread;
    uint8_t facingBall;
    uint8_t chosen;
};

/// The quarterback spy (84).
struct SpyState {
    int32_t wantedHeading;
    int32_t wantedFacing;
    int32_t holderHeading;
    float aimX;
    float aimY;
    float speed;
    float depthThreshold;
    std::array<float, 4> further;
    int32_t ticks;
    int16_t reread;
    uint16_t side;  ///< 0 none, 1 or 2
    uint8_t enable;
};

/// Getting off a block (92) and the read pause (93).
struct GetOffState {
    uint32_t hold;
};
struct ReadPauseState {
    int32_t timer;
    uint8_t started;
};

// ---- The states of the player commands whose handlers are step handlers.

/// The work area as its bytes, and as each opcode's state.
union CommandWorkArea {
    std::array<std::byte, kCommandWorkAreaSize> bytes{};

    // ---- members: officials, ball boys, chain gang, staff
    FaceState face;
    ScriptedAnimState scriptedAnim;
    RefereeState referee;
    SidelineCrewState sidelineCrew;
    StaffCommandState staff;

    // ---- members: player commands of the command routines
    MoveByState moveBy;
    WalkerState walker;
    KnockDownState knockDown;
    DiveState dive;
    TackledState tackled;
    TacklerState tackler;
    PairedBlockState pairedBlock;
    FieldBallState fieldBall;
    WaitThenBlockState waitThenBlock;
    AfterPlayState afterPlay;
    InjuredState injured;
    ManCoverState manCover;
    ManTurnState manTurn;
    FlatZoneState flatZone;
    HookZoneState hookZone;
    CurlFlatZoneState curlFlatZone;
    DeepZoneState deepZone;
    DefensiveSetState defensiveSet;
    BallReactState ballReact;
    SpyState spy;
    GetOffState getOff;
    ReadPauseState readPause;

    // ---- members: player commands of the step handlers
};
static_assert(sizeof(CommandWorkArea) == kCommandWorkAreaSize);
static_assert(std::is_trivially_copyable_v<CommandWorkArea>);

}  // namespace match
