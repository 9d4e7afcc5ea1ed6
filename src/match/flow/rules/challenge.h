// Challenges and the replay review. While a play is live, detectors of the play's end may record one challengeable
// event (a sideline catch, a spot, a goal-line call, a fumble). After the play the computer decides whether a side
// would challenge; a person asks through the menu. The review (phase 10) replays the play and overturns the ruling
// or lets it stand: an overturned ruling restores the snap's situation and applies the corrected result, the score
// of an overturned scoring play is taken back from the scoring log, and a touchdown that the corrected result gives
// is logged in its place; a ruling that stands costs a timeout. In the last two minutes of a half and in overtime
// the officials review every challengeable event themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace match {

struct BallRecord;
struct FieldEntity;
struct FieldPlayer;
struct FieldPoint;
struct PlayResult;

enum class ChallengeFlag : uint32_t {
    ReviewRunning = 0x1,
    ResultA = 0x2,
    ResultB = 0x4,
    SnapRestored = 0x8,
    SidelineWatch = 0x10,
    StopClockAtEnd = 0x20,
    BlockA = 0x40,
    BlockB = 0x80,
    BlockC = 0x100,
    ReplayRunning = 0x200,
    BehindOwnGoal = 0x800,
};

inline constexpr int32_t kFirstChallengeKind = 40;
inline constexpr int32_t kLastChallengeKind = 56;
inline constexpr int32_t kChallengesPerGame = 2;

void ChallengeInit();
/// The challenge state cleared as the match's modules stop: none left, none enabled, nothing recorded.
void SkivorChallengeClear();
void ChallengeOff();
void ChallengeOnSnap();
void ChallengeSnapDraw();
/// Keeps the drive log as the play goes live, after the snap of a kick-off has ended the drive before it: a review
/// that takes the play back puts the log back as it was then.
void ChallengeNoteDriveLog();
[[nodiscard]] bool ChallengeableContext();
/// Whether the current ball is up (its down byte 0), as the detectors need it before they rule on a play, all but
/// the low catch and the fumble's own, and those that name the down byte they rule at (a dead ball at the boundary).
[[nodiscard]] bool ChallengeBallUp();
void RecordChallengeableEvent(int32_t kind, const FieldEntity* entity, float x, float y, float spotX, float spotY);
void SaveChallengeEvents();
/// A tackle's spot as the officials mark it: now and then marked wrongly by half a yard or so (a reviewable spot),
/// else as it is; either way recorded as a disputable spot.
void ChallengeTackleSpot(const FieldEntity* carrier, float x, float& y);
/// The review's trigger on a tackle: a tackled runner between the goal lines may, five times in a thousand, lose the
/// ball (a fumble that the officials would not have seen); the event is recorded. True when it took the tackle.
bool ChallengeTackleTrigger(FieldPlayer& carrier);
/// A runner's dead-ball point only just out (within half a yard beyond a sideline or an end line) may, on a scrimmage
/// play, be ruled in: a quarter of such points are moved just inside and the event is recorded. True when it moved.
bool ChallengeSidelineSpot(const FieldEntity* runner, FieldPoint& point);
/// A runner's point only just inside (within half a yard of a sideline, or of the end line in the far end zone) may,
/// on a scrimmage play, be ruled out: a quarter of such points are moved just outside and the event is recorded,
/// where the runner really was. True when it moved.
bool ChallengeRunnerJustIn(const FieldEntity* runner, FieldPoint& point);
/// A completed catch: one whose catch layer is still pending (the catch still in progress), short of the goal line,
/// starts the sideline-catch watch; one made by a receiver beyond a sideline is recorded as a ruling that stands.
void ChallengeCatchCheck(FieldPlayer& receiver);
/// The sideline-catch watch, each update of the live play, for at most 60 updates: when the watched receiver's catch
/// layer is still pending and his hold on the ball falls below 0.18, the officials rule the catch not made (the layer
/// turns playing and his hold drops to 0) and the event is recorded at him. No part of the catch keeps that hold yet,
/// so in play the watch ends without a ruling.
void ChallengeCatchWatchTick();
/// A ball that died near the boundary: at a sideline (the runner's or a downed ball) or at the corner of an end line
/// (a catch not yet made). Close calls that the computer seldom or never challenges.
void ChallengeDeadBallCheck(const BallRecord& ball, const FieldPoint& point);
/// A fumble as the ball comes loose, recorded for the tackler at the ball: 55 for a runner in a tackle whose fumble
/// factor is above 0.75, 56 for any other.
void ChallengeFumbleCheck();
void ChallengeAfterPlay(const PlayResult& result);
[[nodiscard]] bool ComputerChallengeDue();
/// A challenge meant for the next line-up that falls due in the play call: the clocks nearly out, or the game clock
/// running.
[[nodiscard]] bool UserTimedChallengeDue();
/// The text id of the question that names the recorded event's kind; none without a recorded kind.
[[nodiscard]] std::optional<std::string_view> ChallengeText();
/// A person's request, asked as a yes-or-no question with the popup; whether it was taken.
bool RequestChallenge(int32_t side, int32_t flag, bool withPopup);
[[nodiscard]] bool CanChallenge(int32_t side);
[[nodiscard]] int32_t ChallengesLeft(int32_t side);
void SetChallengesLeft(int32_t home, int32_t away);
void WriteChallengesLeft(int32_t side, int32_t count);
void ChallengeFlags(uint32_t mask, bool on);
[[nodiscard]] bool ChallengeFlagSet(ChallengeFlag flag);
/// What the play left for the in-game menu to offer: bit 0 a side may challenge it (cleared at the snap, set after
/// the play unless the officials review it themselves), bit 1 it had no event.
enum class ChallengeEventFlag : uint8_t { Challengeable = 0x1, NoEvent = 0x2 };
[[nodiscard]] uint8_t ChallengeEventFlags();
[[nodiscard]] int32_t ChallengeEventKind();
[[nodiscard]] int32_t ChallengeRuling();
[[nodiscard]] bool ReviewRunning();
[[nodiscard]] bool ReviewAtEnd();
[[nodiscard]] bool ChallengeLucky();
[[nodiscard]] bool ChallengeKindIsSpot(int32_t kind);
void ChargeChallengeTimeout();
/// What the review shows off the field: a screen transition as the referee goes to the replay and as he comes back
/// to announce. The shell binds it to the screen transitions; unbound, as in a headless match, nothing shows.
struct ReviewHooks {
    void (*screenTransition)() = nullptr;
};
/// Binds the hooks; a default-made set unbinds them.
void SetReviewHooks(const ReviewHooks& hooks);

void ChallengeReviewEnter(int32_t argument);
void ChallengeReviewUpdate(float steps);
void ChallengeReviewExit(int32_t argument);
/// No challenge is pending or intended and no review runs: a challenge taken back, or a quarter's end, leaves none.
void ChallengeStateClear();
/// A break ends the chance to challenge the play before it.
void ChallengeClearPossible();

/// The challenge record is the module's own and stays outside the match's state blocks: the review's replays restore
/// the blocks under it, and the review goes on through them. Whoever takes the blocks back to an earlier frame in
/// any other way takes a copy of the record with them and puts it back, or a challenge decided after that frame stays
/// pending and closes the detectors when the frames are played again.
struct ChallengeState;
struct ChallengeStateFree {
    void operator()(ChallengeState* state) const;
};
using ChallengeStateCopy = std::unique_ptr<ChallengeState, ChallengeStateFree>;
[[nodiscard]] ChallengeStateCopy CopyChallengeState();
void PutBackChallengeState(const ChallengeState& copy);

}  // namespace match
