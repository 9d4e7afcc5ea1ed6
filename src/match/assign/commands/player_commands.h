// The player commands of stance, reactions, get-up and after-play holds, the direction mirror shared by the move
// commands, and the builders that push reaction commands into a player's script.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

/// Stagger (5): refuses interruption; finishes when its animation ends.
uint8_t StaggerInterrupt(AssignEntity& entity);
uint8_t StaggerUpdate(AssignEntity& entity);
/// Line up (7) check: a user who takes the player ends it.
uint8_t LineUpCheck(AssignEntity& entity);
/// Reaction animation 68 (8).
uint8_t Reaction68Start(AssignEntity& entity);
/// Stance (9).
uint8_t StanceAnimStart(AssignEntity& entity);
/// Whether a controller plays the player's side and steers somebody other than him.
[[nodiscard]] bool SideSteersAnother(const FieldPlayer& player);
/// Get up (11).
uint8_t GetUpStart(AssignEntity& entity);
uint8_t GetUpUpdate(AssignEntity& entity);
uint8_t GetUpCheck(AssignEntity& entity);
/// Tackled (16) check: as the get-up's.
uint8_t TackledCheck(AssignEntity& entity);
/// Drop and fall (29).
uint8_t DropFallStart(AssignEntity& entity);
uint8_t DropFallUpdate(AssignEntity& entity);
/// After-play reaction (62) interrupt: ends the look-at request and agrees.
uint8_t AfterPlayReactionInterrupt(AssignEntity& entity);
/// Set or clear a flag bit (64), done at once.
uint8_t SetFlagStart(AssignEntity& entity);
/// Wait out the play (70).
uint8_t WaitOutUpdate(AssignEntity& entity);
uint8_t WaitOutInterrupt(AssignEntity& entity);
/// Scripted stand (78).
uint8_t ScriptedStandUpdate(AssignEntity& entity);
uint8_t ScriptedStandInterrupt(AssignEntity& entity);
/// Formation stance (86) check: reads the user input, never ends.
uint8_t FormationStanceCheck(AssignEntity& entity);
/// Clear behind (88).
uint8_t ClearBehindUpdate(AssignEntity& entity);
/// Hold before the get-up (89).
uint8_t HoldBeforeGetUpUpdate(AssignEntity& entity);
/// Prepare of opcodes 3, 4, 19, 27, 30 and 67: byte 2 becomes (64 - byte 2) AND 0x7F.
void DirectionMirror(AssignmentCommand& command);
/// The 7-bit direction byte mirrored for a play run the other way.
[[nodiscard]] constexpr uint8_t MirrorDirectionByte(uint8_t b)
{
    return static_cast<uint8_t>((64 - b) & 0x7F);
}

/// Plays the get-up animation toward the target pose.
void GetUpAnimation(FieldPlayer& player, uint8_t targetPose, uint8_t option);
/// 42 or 99, by phase, ball holder and distance.
[[nodiscard]] uint16_t GetUpAnimationId(FieldPlayer& player);
/// The direction code of the get-up (1-9) by sector of the chosen direction.
[[nodiscard]] uint8_t GetUpDirection(FieldPlayer& player, bool mirrored);
/// Whether a variant's direction suits the link direction.
[[nodiscard]] bool GetUpDirectionFits(uint8_t link, uint8_t variant);

/// Pushes command 29 when the player may fall.
void AssignPushFall(FieldPlayer& player);
/// Whether a reaction may be pushed now.
[[nodiscard]] bool ReactionAllowed(FieldPlayer& player);
/// Pushes a stagger (or the engaged interaction); 1 when pushed.
uint8_t AssignPushOpcode5(FieldPlayer& player, uint8_t code);
/// The interaction of a defender engaged in state 4; whether it was accepted.
bool EngagedPushInteraction(FieldPlayer& player);
[[nodiscard]] bool HitReactionAllowed(FieldPlayer& player);
/// Pushes a hit reaction (87); 1 when pushed.
uint8_t AssignPushOpcode87(FieldPlayer& player, uint8_t code);
/// Appends the after-play sequence: flag 18, a short wait, the stance 82, and for two players the wait-out.
void AppendAfterPlaySequence(FieldPlayer& player);

}  // namespace match
