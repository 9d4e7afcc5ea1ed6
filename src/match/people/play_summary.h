// The summary of a play just ended: the play's in-play events folded into one fixed record of what kind of play it
// was, who carried, threw, caught, kicked, tackled or fumbled, where the ball was snapped, caught and downed, the
// gain, and a word of flags. There is one record for the whole program; each build zeroes and refills it, and readers
// between plays (the play-by-play lines) see the last play's. The build also asks the stadium music for a track when
// a punt is muffed. Positions are field yards as the events gave them; references are entity handles.
//
// Four words change their meaning with the kind of play: the kind words hold the pass's result, passer, target and
// defender, or a kick's kick and fielding spots; the catch words hold a pass's catch spot, or a kick's fielded,
// landed and option bytes and its downed byte; the dead-ball words hold the fumbler and the recoverer, or where a
// kick's ball went dead.
#pragma once

#include "match/people/entity.h"

#include <array>
#include <bit>
#include <cstdint>

namespace match {

struct PlayResult;
struct FieldPlayer;

/// Kinds of play in the summary.
enum class SummaryPlayKind : int32_t {
    Rush = 0,  ///< a snap was seen
    Pass = 1,
    FieldGoal = 2,  ///< a place kick: a field goal or a try
    Kickoff = 3,
    Punt = 4,
    Kneel = 5,  ///< the quarterback downed himself
    NoPlay = 6  ///< nothing to report
};

/// What became of a pass; the first kind word of a pass.
enum class SummaryPassResult : uint32_t {
    Thrown = 0,
    Incomplete = 1,
    Complete = 2,
    Intercepted = 3,
    ThrownAway = 4,
    Spike = 5
};

enum SummaryFlag : uint32_t {
    kSummaryInterception = 0x1,
    kSummaryBallLoose = 0x2,  ///< the ball came out of the holder's hands: a fumble or a muff
    kSummaryPenalty = 0x4,
    kSummarySideChanged = 0x8,  ///< the play side is not the side in possession at the end, or the down is not over
    kSummarySack = 0x10,        ///< the quarterback brought down behind the line on a called pass play
    kSummaryOverthrown = 0x20,
    kSummaryUnderthrown = 0x40,
    kSummaryTurnoverOnDowns = 0x80,  ///< from the play's result
    kSummaryPasserPressured = 0x100,
    kSummaryIncomplete = 0x200,
    kSummaryFairCatch = 0x400,
    kSummaryKickDeadAtSpot = 0x800,  ///< a kick's ball went dead where it lay or went out
    kSummaryPlayVariant = 0x1000,
    kSummaryDeadLoose = 0x2000,  ///< the ball went dead with nobody holding it
    kSummaryFumbleByOther = 0x4000,
    kSummaryTargetReplaced = 0x8000,
    kSummaryKickBlocked = 0x10000,
    kSummaryDeadHeld = 0x20000,  ///< the ball went dead in somebody's hands
    kSummaryTipped = 0x40000,
    kSummaryTouchback = 0x80000,  ///< a kick fielded and downed behind the goal line
    kSummaryDropped = 0x100000,
    kSummaryLateIncompletion = 0x200000,
    kSummaryFumbleSeen = 0x400000,
};

/// Bytes of a kick's first catch word.
enum class KickCatchByte : size_t {
    Fielded = 0,
    Landed = 1,
    OptionA = 2,  ///< a try or field goal was decided
    OptionB = 3,  ///< it was good
};

/// The one record of the play just ended.
struct PlaySummary {
    SummaryPlayKind kind = SummaryPlayKind::NoPlay;
    int32_t possessionSide = 0;  ///< the side in possession as the build started
    int32_t rulingCode = 0;      ///< the penalty's type
    int32_t resultCode = 0;      ///< the play's result: 6 touchdown, 2 two-point conversion, -2 safety
    float gain = 0;
    EntityHandle downedPlayer = kNoEntity;
    EntityHandle holder = kNoEntity;  ///< who holds the ball at the end
    uint32_t endValue = 0;            ///< the tackle event's detail: the tackler
    EntityHandle kicker = kNoEntity;
    EntityHandle ruledPlayer = kNoEntity;  ///< the penalized player
    EntityHandle firstTackler = kNoEntity;
    EntityHandle sacker = kNoEntity;  ///< who caught the ball for the defense
    uint32_t flags = 0;
    float downX = 0;
    float downY = 0;
    float snapX = 0;
    float snapY = 0;
    float endX = 0;
    float endY = 0;
    bool endSpotSet = false;  ///< a tackle, a dead ball in somebody's hands or a carrier's own end gave the end spot
    std::array<uint32_t, 4> kindWords{};
    std::array<uint32_t, 2> deadBallWords{};
    std::array<uint32_t, 2> catchWords{};
    int32_t catchKind = 0;
    float catchDepth = 0;  ///< the catch, incompletion or interception's y less the snap's
    int32_t throwStamp = 0;
    uint8_t playSide = 0;  ///< the snapping side, the kicker's side or the kickoff's receivers
    uint8_t snapDown = 0;  ///< 6 on a try

    // The pass's view of the kind and catch words.
    [[nodiscard]] SummaryPassResult PassResult() const { return static_cast<SummaryPassResult>(kindWords[0]); }
    [[nodiscard]] EntityHandle Passer() const { return kindWords[1]; }
    [[nodiscard]] EntityHandle Target() const { return kindWords[2]; }
    [[nodiscard]] EntityHandle Defender() const { return kindWords[3]; }
    [[nodiscard]] float CatchX() const { return std::bit_cast<float>(catchWords[0]); }
    [[nodiscard]] float CatchY() const { return std::bit_cast<float>(catchWords[1]); }
    [[nodiscard]] EntityHandle Fumbler() const { return deadBallWords[0]; }
    [[nodiscard]] EntityHandle Recoverer() const { return deadBallWords[1]; }

    // A kick's view.
    [[nodiscard]] float KickX() const { return std::bit_cast<float>(kindWords[0]); }
    [[nodiscard]] float KickY() const { return std::bit_cast<float>(kindWords[1]); }
    [[nodiscard]] float FieldingX() const { return std::bit_cast<float>(kindWords[2]); }
    [[nodiscard]] float FieldingY() const { return std::bit_cast<float>(kindWords[3]); }
    [[nodiscard]] uint8_t KickByte(KickCatchByte byte) const
    {
        return static_cast<uint8_t>(catchWords[0] >> (8 * static_cast<size_t>(byte)) & 0xFF);
    }
    [[nodiscard]] uint8_t DownedByte() const { return static_cast<uint8_t>(catchWords[1] & 0xFF); }
    [[nodiscard]] float DeadBallX() const { return std::bit_cast<float>(deadBallWords[0]); }
    [[nodiscard]] float DeadBallY() const { return std::bit_cast<float>(deadBallWords[1]); }
};

/// Folds the events of the play just ended, and its result's code and flag 0x80, into the one summary, which it
/// returns. The end of each play asks for it once, outside practice drills.
const PlaySummary& PlaySummaryBuild(const PlayResult& result);
/// The summary as the last build left it.
[[nodiscard]] const PlaySummary& PlaySummaryGet();

/// The side's player with that position code: the one at the play's named index first when he has it, then the
/// first of the eleven in index order; null when none has it.
[[nodiscard]] FieldPlayer* PlayerWithPosition(uint8_t side, uint8_t positionCode);

}  // namespace match
