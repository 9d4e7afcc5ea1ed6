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
    std::array<float, 2> target;  ///< pacing: the drift that a turn on the spot produced
    int32_t heading;
    int32_t counter;
    float timer;
    uint8_t animationStarted;
    uint8_t flags;
    std::array<float, 2> turnStart;  ///< pacing: where the turn on the spot began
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
    uint8_t spotBallStage;  ///< command 79, which walks with this walker: 0 walk, 1 set the ball down, 2 lay it
};

/// Knock-down and stumble (10, 58).
struct KnockDownState {
    uint8_t injuryIndex;
    float hitForce;
    uint32_t target;  ///< entity handle of the person whose hit took him down (the one he may still bring down)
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

/// A plan of picking a ball up: the scoop variant chosen (255 none) with its hand and contact time, the best
/// distance ratio of the search, the point that the hands aim at and the step they need a tick to meet the ball, the
/// approach's steering, and whether the scoop runs. PlanBallPickup fills it from scratch.
struct PickupPlan {
    uint8_t variant;
    uint8_t hand;
    uint8_t started;  ///< the scoop animation runs
    uint8_t spare;
    float ratio;
    float time;                     ///< the variant's contact time, ticks
    std::array<float, 3> target;    ///< where the hands go, 0.3 yards short of the ball
    std::array<float, 3> velocity;  ///< the hands' step towards the ball a tick
    float progress;                 ///< cleared when a variant is chosen
    int32_t direction;
    float speed;
};
/// Fielding a loose ball (57), the catch window (87), the wait (51), the after-whistle reaction (62), the injury (72).
/// Fielding a loose ball (57): the scoop or catch that runs (its track, 0xFFFF none), the re-plan countdown, the
/// give-up byte, the byte the contact code reads, the ball, whether this player fields first (255 unknown, 1 first,
/// 2 finished), the row of the fielding animation table (255 none), and the pick-up plan with the hands' offset.
struct FieldBallState {
    uint16_t track;
    uint8_t giveUp;
    uint8_t fieldingByte;
    int32_t counter;
    uint8_t ballIndex;
    uint8_t firstFielder;
    uint8_t tableIndex;
    uint8_t spare;
    PickupPlan plan;
};
/// The user's catch window (87): the ticks it has been open and the catch type.
struct CatchWindowState {
    float timer;
    uint8_t type;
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

/// The man-coverage turn (91): the placed mark that ManTurnMark sets and the hold mark of the coverage update.
struct ManTurnState {
    uint8_t placed;
    uint8_t hold;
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

/// Getting off a block (92) and the read pause (93).
struct GetOffState {
    uint32_t hold;
};
struct ReadPauseState {
    int32_t timer;
    uint8_t started;
};

// ---- The states of the player commands whose handlers are step handlers.
// Angles are 24-bit binary angles in 32-bit words; points are yards from the field centre; a person is named by his
// entity handle word (0 for none), never by his address.

/// The bearing leg that the move-on-a-bearing start lays at the head of the route, scramble, pass-play and toss
/// states, which the bearing move's own handlers read and write.
using BearingLegFields = MoveByState;

/// Pass rush (command 2).
struct RushWork {
    float rushSpeed;  ///< request speed of the straight modes
    float loopSpeed;  ///< request speed of the loop move while positive
    int32_t rushHeading;
    int32_t rushFacing;
    int8_t reaimCounter;
    int8_t closeInCounter;
    int8_t pressureCounter;
    uint8_t requestedAction;  ///< copied to the pending action each update
    uint8_t passDefenceMode;  ///< 0 none, 1 stay with the pass, 2 go for the ball
    uint8_t spare;
    uint8_t dropFlag;  ///< an end who may drop to cover the released back
    uint8_t commandParameter;
    uint8_t endRollParameter;
    uint8_t stepFlag;  ///< a read pushed another rush in front of this one
    uint8_t laneCode;  ///< the rusher's lane among the play's rushers (4 cut off, 5 and 6 fill beside, 8 wide)
    uint8_t pad;
    int32_t pressureHeading;  ///< turned by a half turn when the field is reversed
};

/// Blitz leg (command 30).
struct BlitzLegWork {
    std::array<float, 2> start;
    int32_t readCounter;
    float length;
    int32_t heading;
    uint8_t onHeading;
    uint8_t pad[3];
    float spare;
    int32_t shedCounter;
};

/// Flat, hook and curl-flat zones (commands 37 to 39), and the spy (84) who keeps the same first fields.
struct ZoneWork {
    uint16_t elapsed;
    int16_t decisionCounter;
    int32_t facingHeading;
    int32_t moveHeading;
    float zoneSpeed;
    uint8_t readFlag;  ///< flat: the pass read fired; others: left the zone for the ball
    uint8_t runReadFlag;
    int16_t runReadDelay;
    uint8_t zoneState;  ///< 0 dropping, 1 settled, 2 user-steered
    uint8_t settledTicks;
    uint8_t rushPushFlag;
    uint8_t spyFlags;
    std::array<float, 2> dropPoint;  ///< the drop point the start handler chose
    // The hook zone's start (a command routine) aims the defender here before the zone update re-aims him.
    float hookAimX;
    // The quarterback spy's start (a command routine) leaves these for the spy update.
    float spyDepth;    ///< the depth threshold of byte 1, yards
    uint16_t spySide;  ///< 0 none, 1 or 2
    uint8_t spyEnable;
    uint8_t spyPad;
    // The hook and curl-flat zones' chase of the quarterback: 0 in the zone, 1 chasing, 2 given up.
    uint8_t chaseState;
    uint8_t chaseTicks;
    std::array<uint8_t, 2> chasePad;
};

/// Deep zone (command 40): its headings come before its counters.
struct DeepZoneWork {
    int32_t facingHeading;
    int32_t moveHeading;
    uint16_t elapsed;
    int16_t decisionCounter;
    float zoneSpeed;
    uint8_t breakFlag;
    uint8_t runReadFlag;
    int16_t runReadDelay;
    uint8_t rushPushFlag;
    uint8_t actionOneFlag;  ///< copied to the pending action every update
    uint8_t followingReceiver;
    uint8_t receiverLevel;
    uint32_t followedReceiver;  ///< entity handle word
    uint8_t goalLineFlag;
    uint8_t pad[3];
    std::array<float, 2> dropPoint;
    // The deep zone's start (a command routine) draws whether the defender bites on the run.
    uint8_t bite;
    std::array<uint8_t, 3> bitePad;
};

/// Man coverage (command 22).
struct ManCoverWork {
    uint32_t receiver;       ///< entity handle word
    uint32_t switchPartner;  ///< the receiver to take over, with the switch side
    int32_t moveHeading;
    int32_t facingHeading;
    float coverageSpeed;
    int32_t elapsed;  ///< capped at 200
    int32_t cycleCounter;
    uint8_t techniqueSelect;
    uint8_t techniqueFlag;  ///< the technique flag byte that is ORed into byte 2 of the command
    uint8_t technique;
    uint8_t requestedAction;
    uint8_t techniqueState;
    int8_t decisionCounter;
    uint8_t jamCooldown;
    uint8_t rushPushFlag;
    uint8_t blockerReadDone;
    uint8_t blitzWhenBlocks;
    uint8_t routeBreakFlag;
    uint8_t switchSide;  ///< 0 none, 1 the defender with the smaller x, 2 the other
    std::array<uint8_t, 12> techniqueBytes;
    std::array<float, 2> trailAim;
    float lookChance;  ///< how likely he looks back at the quarterback, 0.14..0.80
    std::array<uint8_t, 8> lookFields;
    std::array<float, 2> wantedOffset;  ///< the wanted offset from the receiver
    int32_t release;                    ///< the receiver's accumulated release value
    uint8_t reactionDelay;              ///< ticks of reaction left after the receiver's break
    uint8_t late;                       ///< set when the reaction starts late
    uint8_t hold;                       ///< cleared while the reaction runs
    uint8_t pad;
};

/// Press at the line (command 41).
struct PressWork {
    uint8_t pressFlag;
    uint8_t pad[3];
    std::array<float, 2> receiverVector;
    float receiverDistance;
};

/// Holding the pre-snap alignment (command 42).
struct AlignWork {
    uint8_t userSteerMark;
    uint8_t realignWanted;
    int8_t realignCountdown;
    uint8_t shuffling;
    uint8_t flinched;
    uint8_t signalGiven;
    uint8_t creepRunning;
    uint8_t creepSpotChosen;
    int16_t creepCountdown;
    uint16_t creepState;
    uint32_t manTarget;  ///< entity handle word
    std::array<float, 2> storedSpot;
    uint8_t storedSpotFlag;
    uint8_t lookActive;
    int16_t lookSide;
    uint8_t pointActive;
    uint8_t jumpFlag;
    uint8_t jumpRollRequest;
    uint8_t shortMoveStarted;
    uint8_t longMoveStarted;
    uint8_t pad[3];
    std::array<std::array<float, 2>, 2> creepSpots;
    int32_t counterWord;  ///< the per-command counter the coverage reset clears
    // The defensive set's flags that the command routines and other subsystems set (its interrupt, call-out and
    // marks read them).
    uint8_t busy;       ///< the interrupt refuses to end the command
    uint8_t calledOut;  ///< this defender has made the call-out
    uint8_t watch;
    uint8_t mark;
    std::array<uint8_t, 2> furtherFlags;
    uint8_t stanceKind;  ///< the stance he has taken (28 the set stance, 21 pointing)
    uint8_t shiftPoint;  ///< which of the two shift points he makes for, 0 or 1
    std::array<uint8_t, 2> pad2;
};

/// Fielding a kicked ball (command 23).
struct FieldKickWork {
    int32_t bestTime;
    uint8_t userSteeredNow;
    uint8_t userSteeredLatch;
};

/// Pass blocking (command 31).
struct PassBlockWork {
    std::array<float, 2> guardPoint;
    std::array<float, 2> setPoint;  ///< 99999 in both: none
    int32_t moveHeading;
    int32_t facingHeading;
    float startX;
    float speed;
    int32_t holdTicks;
    int8_t guardCountdown;
    uint8_t flags;  ///< command byte 2, plus bit 0 with condition 74
    int8_t redecideCountdown;
    uint8_t timed;
    uint8_t settingUp;
};

/// Run blocking (command 33).
struct RunBlockWork {
    float speed;
    int32_t moveHeading;
    int32_t facingHeading;
    int32_t redecideCountdown;  ///< 99999: never while the ball is live
    int32_t holdTicks;
    uint8_t timed;
    uint8_t stop;
    uint8_t style;
};

/// Route leg (command 19) and the look-back route leg (90).
struct RouteLegWork {
    BearingLegFields leg;
    int32_t elapsed;
    int32_t recheckCountdown;
    int16_t lookTimer;
    int16_t lookCooldown;
    int16_t lookCode;  ///< 14 or 15 while looking back
    uint8_t looking;
    uint8_t lookStyle;  ///< the look-back leg's style, 35 or 36
};

/// Route cut (command 20).
struct RouteCutWork {
    std::array<float, 2> target;
    int32_t startHeading;
    int32_t endHeading;
    int32_t headingOffset;
    int32_t recheckCountdown;
    int32_t elapsed;
};

/// Scramble drill (command 21).
struct ScrambleWork {
    BearingLegFields leg;
    float settleLimit;
    int32_t delayCountdown;
    int32_t recheckCountdown;
    int32_t settleBound;
    int16_t settleCount;
    uint8_t settling;
    uint8_t settled;
};

/// Juke (command 34).
struct JukeWork {
    uint8_t phase;  ///< 0 waiting for the decision, 1 start the animation, 2 playing
    uint8_t analog;
    int16_t decisionCountdown;
    float bestPressure;
    uint8_t directionCode;
};

/// Spin (command 35).
struct SpinWork {
    uint8_t phase;
    uint8_t analog;
    int16_t decisionCountdown;
    float bestPressure;
    uint16_t savedBreakTackle;
    uint16_t savedCarrying;
    uint8_t contact;
    uint8_t stepFlag;
};

/// Arm move (command 43).
struct ArmMoveWork {
    uint8_t runStyle;
    int8_t countdown;
    uint16_t savedBreakTackle;
    uint16_t savedCarrying;
};

/// Sideline tightrope (command 59).
struct TightropeWork {
    uint8_t runStyle;  ///< 9 or 10
    uint8_t pad[3];
    int32_t countdown;
};

/// Going down untouched (command 73).
struct GoDownWork {
    uint8_t downEvent;
};

/// Leap (command 36).
struct LeapWork {
    uint8_t phase;
    uint8_t pad[3];
    int32_t turn;
    float speed;
};

/// Pulling (commands 47 and 71).
struct PullWork {
    std::array<float, 2> target;
    float distance;
    float speed;
    int32_t heading;
    uint8_t turned;
    uint8_t noHole;
};

/// Running with the ball (command 1).
struct RunWithBallState {
    uint32_t leadBlocker;  ///< entity handle word, 0 none
    std::array<float, 8> lanePressure;
    int32_t laneHeading;
    float startLine;
    float speedFraction;
    uint8_t laneOctant;
    uint8_t evasivePick;  ///< 7 none
    uint8_t runMode;      ///< 1 normal, 2 power run, 0 cautious
    uint8_t kneeCountdown;
    uint8_t catchMark;
    uint8_t sidelineStyleCount;
    uint8_t strutTimer;
    int8_t replanCountdown;
    int8_t evasiveCountdown;
    uint8_t sidelineAware;
    uint8_t sidelineStyleLatch;
    uint8_t hold;
    uint16_t savedBreakTackle;
};

/// The pass play's left-pocket byte once its own drop-back is complete: the pocket tests then count its passer as out
/// of the pocket.
inline constexpr uint8_t kPassPlayDropComplete = 1;

/// The passer's pass play (command 18). While the drop-back runs, the bearing leg's fields come first.
struct PassPlayState {
    BearingLegFields leg;
    uint8_t shell;  ///< 0 none, 1 deep thirds, 2 deep halves
    uint8_t underPressure;
    uint8_t style;
    uint8_t styleCopy;
    uint32_t target;  ///< entity handle word
    int32_t scrambleHeading;
    int32_t worstHeading;
    int32_t escapeHeading;
    float worstPressure;
    int32_t elapsed;
    int32_t pumpCount;
    int16_t holdTimer;
    std::array<uint8_t, 5> receiverStatus;
    std::array<uint8_t, 5> receiverWeight;
    std::array<uint8_t, 5> savedWeight;
    std::array<uint8_t, 5> shellHole;
    uint8_t targetSlot;
    int8_t decisionCountdown;
    int8_t readState;
    uint8_t leftPocket;
    uint8_t aggressive;
    uint8_t dropBackPending;
    uint8_t noPump;
    uint8_t passPlayFlag;
    float patience;
};

/// Pass action (command 15).
struct PassActionWork {
    int32_t framesSinceRelease;
    uint8_t userTouch;
    uint8_t hitTested;
    uint8_t hitPosted;
    uint8_t throwAwayComputed;  ///< the throw-away point below is drawn once
    std::array<float, 2> throwAwayAim;
};

/// The hand-off plan (command 26).
struct HandOffPlan {
    uint32_t receiver;
    uint8_t exchangeType;
    uint8_t byte3;
    uint8_t fake;
    uint8_t armCode;   ///< 3..6
    uint8_t sideCode;  ///< 3 or 6
};

/// Hand-off and fake exchanges (commands 97 and 98), and the pivot (96) that leads into them.
struct ExchangeState {
    uint8_t contactMade;
    uint8_t fake;
    uint8_t exchanged;
    uint8_t giverNotQuarterback;
    uint8_t linkWhenClose;
    uint8_t armCode;
    uint8_t exchangeType;
    uint8_t pivotKind;
    float approachSpeed;
    uint32_t receiver;
    uint32_t second;
    int32_t approachHeading;
    int32_t pivotHeading;
    int32_t timer;
};

/// Pitches, tosses, taking the hand-off and the carrying path (commands 25, 27, 56, 67, 99).
struct TossWork {
    BearingLegFields leg;
    uint32_t partner;
    uint8_t stage;
    uint8_t variant;
    uint8_t released;
    uint8_t caught;
    float flightTime;
    std::array<float, 3> target;
    int32_t timer;
    uint8_t catchChoice;    ///< the toss-catch table's entry that the catch-a-toss step chose
    uint8_t secondVariant;  ///< the catch's second variant, the second link byte of its clip
    std::array<uint8_t, 2> spare;
};

/// Walking to the formation spot (command 61).
struct FormationWalkState {
    uint8_t stage;  ///< 0 wait for the animation, 1 start, 2 walk, 3 arrived
    uint8_t nextStage;
    uint8_t waypointCount;
    uint8_t waypointIndex;
    std::array<std::array<float, 2>, 3> waypoints;
    uint8_t detour;
    uint8_t sideStepped;
    uint8_t stance;
    uint8_t entryFlags;
    int32_t setFacing;
    int32_t furtherValue;
    float walkSpeed;
};

/// Getting set (command 68).
struct SetStanceState {
    int32_t flinchTimer;
    uint8_t flinchArmed;
    uint8_t cadenceReaction;
};

/// The cadence (command 69).
struct CadenceState {
    int8_t gestureState;  ///< -1 idle, 0..5
    uint8_t gestureParameter;
    uint8_t audiblePending;
    uint8_t silentCountDone;
    uint8_t crowdGesture;
    uint8_t setForSnapDone;
};

/// The pre-snap read (command 94).
struct PreSnapReadWork {
    uint8_t marked;
    std::array<std::array<uint8_t, 2>, 3> pairs;  ///< (mask, option route)
};

/// Taking the snap (command 52) and the holder (53).
struct TakeSnapWork {
    int32_t postSnapHeading;
    uint8_t moving;
    uint8_t started;
    uint8_t holding;
    uint8_t variant;
};

/// The kicks (commands 45, 54, 55) and the kicker's set (44). The set keeps its pose variant and its idle gestures.
struct KickState {
    uint8_t kind;
    uint8_t stage;  ///< 0..4
    uint8_t fake;
    uint8_t contactChecked;
    std::array<float, 3> runUpStart;
    float runUpTime;
    std::array<float, 3> runUpVelocity;
    uint8_t hitReactionQueued;
    uint8_t poseVariant;
    uint8_t idleGestures;
};

/// Fielding a kick (command 46). The catch search keeps its choice in the first three words (a CatchChoice).
struct ReturnKickState {
    int32_t searchState;  ///< the chosen catch move; starts at the largest integer (none)
    float searchScore;
    int32_t searchExtra;
    int16_t waveTimer;
    uint8_t pendingRunStyle;
    uint8_t fairCatchSignalled;
    uint8_t fairCatchShown;
    uint8_t arrived;
    uint8_t ballFalling;
    uint8_t catchAttempted;
    uint8_t steady;
    uint8_t pad[3];
};

/// The catch move (command 28).
struct CatchMoveState {
    uint16_t frames;
    uint8_t handsReach;
    uint8_t userSteeredAtStart;
    std::array<float, 3> ballPoint;
    float catchTime;
    int32_t turnPerTick;
    float turnTime;
};

/// The arm switch (command 85).
struct ArmSwitchState {
    int32_t timer;
    uint8_t targetSide;
    uint8_t runStyle;  ///< 23 or 24
    uint8_t phase;
    uint8_t pad;
    float requestSpeed;
};

/// After the whistle (command 49).
struct AfterWhistleState {
    float walkSpeed;
    int32_t walkHeading;
    uint8_t dropStarted;
    uint8_t inBallScene;
};

/// Spiking (command 65) and going down or kneeling (66).
struct TakeKneeState {
    uint8_t kneel;
    uint8_t eventPosted;
    uint8_t pad[2];
    int32_t timer;
};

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
    CatchWindowState catchWindow;
    WaitThenBlockState waitThenBlock;
    AfterPlayState afterPlay;
    InjuredState injured;
    ManTurnState manTurn;
    BallReactState ballReact;
    GetOffState getOff;
    ReadPauseState readPause;

    // ---- members: player commands of the step handlers
    RushWork rush;
    BlitzLegWork blitzLeg;
    ZoneWork zone;
    DeepZoneWork deepZone;
    ManCoverWork manCover;
    PressWork press;
    AlignWork align;
    FieldKickWork fieldKick;
    PassBlockWork passBlock;
    RunBlockWork runBlock;
    RouteLegWork routeLeg;
    RouteCutWork routeCut;
    ScrambleWork scramble;
    JukeWork juke;
    SpinWork spin;
    ArmMoveWork armMove;
    TightropeWork tightrope;
    GoDownWork goDown;
    LeapWork leap;
    PullWork pull;
    RunWithBallState runWithBall;
    PassPlayState passPlay;
    PassActionWork passAction;
    HandOffPlan handOffPlan;
    ExchangeState exchange;
    TossWork toss;
    FormationWalkState formationWalk;
    SetStanceState setStance;
    CadenceState cadence;
    PreSnapReadWork preSnapRead;
    TakeSnapWork takeSnap;
    KickState kick;
    ReturnKickState returnKick;
    CatchMoveState catchMove;
    ArmSwitchState armSwitch;
    AfterWhistleState afterWhistle;
    TakeKneeState takeKnee;
};
static_assert(sizeof(CommandWorkArea) == kCommandWorkAreaSize);
static_assert(std::is_trivially_copyable_v<CommandWorkArea>);

}  // namespace match
