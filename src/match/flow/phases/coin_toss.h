// The opening coin toss: its state block 'ctos' (the stage, the eleven people of the ceremony and the nine toss
// bytes), the ceremony's placing of the captains and officials, the choices of each side and how they are applied to
// the field. Side 1 calls the toss; it wins when its call equals the result. Each side makes two choices: the first
// (toss byte 3 for side 1, 5 for side 0) and the end it would defend (4 and 6). Once both have chosen, byte 7 holds
// the winner's first choice and byte 8 the other side's end. Choices travel as game messages, so that both computers
// of a linked match decide alike; with no link a message is applied as it is sent. With no person at either side the
// computer decides the whole toss at once. Main thread only.
#pragma once

#include "core/math/vector.h"
#include "match/people/entity.h"

#include <array>
#include <cstdint>
#include <optional>

namespace match {

struct FieldEntity;
struct FieldPlayer;

/// The stage of the toss: none, decided, or waiting for the sides with a person.
enum class CoinTossStage : int32_t { None = 0, Decided = 1, WaitingForSides = 2 };

/// The toss's flag byte.
enum CoinTossFlag : uint8_t {
    kTossResultMade = 1 << 0,
    kTossCallMade = 1 << 1,
    kTossSide1FirstMade = 1 << 2,
    kTossSide1SecondMade = 1 << 3,
    kTossSide0FirstMade = 1 << 4,
    kTossSide0SecondMade = 1 << 5,
    kTossChoicesApplied = 1 << 6,
};
inline constexpr uint8_t kTossAllMade = 0x3F;

/// The toss bytes by their meaning.
enum class TossByte : size_t {
    Started = 0,
    Call = 1,
    Result = 2,
    Side1First = 3,
    Side1Second = 4,
    Side0First = 5,
    Side0Second = 6,
    WinnerFirst = 7,
    OtherSecond = 8,
};
inline constexpr uint8_t kTossUnset = 255;
inline constexpr size_t kTossBytes = 9;
/// The ceremony's people: side 0's players 0 to 2, side 1's players 0 to 2, and officials 0, 2, 4, 1 and 3.
inline constexpr size_t kTossPlayers = 6;
inline constexpr size_t kTossOfficials = 5;

/// The block 'ctos' (64 bytes).
struct CoinTossBlock {
    uint8_t flags;
    /// The match's toss flag: set when a toss with a person at either side was decided by the computer.
    uint8_t decidedForPerson;
    std::array<uint8_t, 2> spare0;
    CoinTossStage stage;
    std::array<EntityHandle, kTossPlayers + kTossOfficials> people;
    std::array<uint8_t, kTossBytes> toss;
    std::array<uint8_t, 3> spare1;
};
static_assert(sizeof(CoinTossBlock) == 64);

/// The kinds of the toss's option messages: the call, a side's first and second choice, and the toss decided.
enum class TossMessage : int32_t { Call = 1, FirstChoice = 2, SecondChoice = 3, Decided = 4 };

/// Registers the block zeroed; false when no match state group is open.
bool CoinTossRegister();
void CoinTossUnregister();
/// The block; null outside the toss's module.
[[nodiscard]] CoinTossBlock* CoinTossState();

/// The toss byte; kTossUnset without a block.
[[nodiscard]] uint8_t CoinTossByte(TossByte which);

/// A captain takes one of the two toss stances (a draw of the game's stream), and lets go of any ball he holds.
void CoinTossTakeStance(FieldPlayer& player);
/// A person stands on a toss point, facing the field's centre, and starts his part of the ceremony: a player's or
/// an official's toss animation. Other people are only moved and turned.
void CoinTossPlace(FieldEntity& person, core::Vec2T point);
/// The toss point of a kind 0 to 4; none for another kind.
[[nodiscard]] std::optional<core::Vec2T> CoinTossPoint(int32_t kind);
/// Applies an option message: the call (the side argument is the call), a side's first or second choice, or the
/// toss decided. Another kind or another side changes nothing.
void CoinTossApplyMessage(int32_t kind, int32_t side, int32_t value);
/// The choices of the side that has no person are taken as made: side 0's when side 0 has a controller, else side
/// 1's and the call.
void CoinTossSideDone();
/// Byte 7 takes the winner's first choice and byte 8 the other side's second; the field learns who won.
void CoinTossApplyChoices();
/// Ends the ceremony: the referee turns away, the crowd's noise comes back, the captains settle, and the toss is
/// over (stage none, no flags).
void CoinTossEnd();
/// Whether the wind favours the end of the choice: 1 for a wind from 30 to 150 degrees, 0 for one from 210 to 330.
[[nodiscard]] bool WindSideChoice(int32_t choice);
/// Whether the match's stadium is a dome, where the end is not chosen for the wind.
[[nodiscard]] bool StadiumStryIsOne();

/// Sends a toss option message of a kind (1 the call, 2 and 3 a side's choices); the call carries no value.
bool MatchOptionMessage(TossMessage kind, int32_t side, int32_t value);
/// Whether the toss still runs: a toss that waits for the sides applies their choices once all six are made.
[[nodiscard]] bool TossChoicesPending();
/// The field learns which side the toss favours, and turns to the end chosen for the half.
void TossApplyDirection();
void TossApplyDirectionSecondHalf();
/// The choices a side did not make become 0; a side with a controller then has its toss screen closed.
void TossFillDefaults(int32_t side);

/// A first choice of 1 takes the ball: the winner who makes it receives the opening kick-off.
inline constexpr uint8_t kTossChoiceReceive = 1;
/// The side that the toss sends to receive the kick-off: the winner when his first choice is to receive, else the
/// other side. Before the choices are applied the winner's own byte holds his first choice.
[[nodiscard]] int32_t CoinTossReceivingSide();

/// Sets the ceremony up and starts the toss; true when it was decided at once (no side has a person).
bool CoinTossSetUp();
/// The computer decides the toss: kind 0 or 1 with fixed choices, kind 2 all at random. Always true.
bool CoinTossDecide(int32_t kind);

}  // namespace match
