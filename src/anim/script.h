// Animation event scripts and the cursors that walk them. A script is the time line of one animation: a stream of
// 16-bit words listing its key frames in order, with events (foot plants, ball release, sound cues) that the game
// reads through two callbacks, loops, holds and end markers. A cursor knows the key being left, the key being
// approached, the fraction between them and the time played; tracks embed one each.
//
// Scripts come from bank images, which are checked when they are decoded: every script ends inside its bank and
// nests loops at most two deep. The cursor guards the same again (a read past the words is an end, a third loop
// level is ignored, a restart with no key frame since the last one ends the script), so no script can overrun it.
// This file also owns the animation system's start and stop and its tick-rate clock.
#pragma once

#include "core/last_error.h"

#include <array>
#include <cstdint>
#include <vector>

namespace anim {

/// The animation clock runs at this many ticks a second; cursors advance by ticks.
inline constexpr float kTicksPerSecond = 60.0f;

/// One decoded event script: its header bytes and its words.
struct AnimScript {
    uint8_t periodSixteenths = 0;  ///< one key frame lasts this many sixteenths of a tick; 0 gives one tick
    uint8_t trackFlags = 0;        ///< copied into a track's flags whenever a track starts on this script
    std::vector<uint16_t> words;
};

/// Words of a script, by their top bits.
enum ScriptWord : uint16_t {
    kWordKeyLimit = 0x8000,  ///< below: a key frame number
    kWordEnd = 0x8000,
    kWordRestart = 0x8001,
    kWordLoopBegin = 0x8002,
    kWordLoopEnd = 0x8003,
    kWordHold = 0x8004,
    kWordRootMarkA = 0x8005,
    kWordRootMarkB = 0x8006,
    kWordSizedFirst = 0xA000,  ///< 0xA000-0xBFFF: skipped, with the next word when kWordHasOperand is set
    kWordEventFirst = 0xC000,  ///< 0xC000-0xFFFF: events, the low 12 bits the code
    kWordHasOperand = 0x1000,
    kWordEventCodeMask = 0x0FFF,
};

/// What a step returns at the end of a script, and a key count not yet known.
inline constexpr uint16_t kScriptEnded = 0xFFFF;
inline constexpr uint16_t kKeyCountUnknown = 0xFFFF;
inline constexpr uint32_t kMaxLoopDepth = 2;

/// Cursor flag bits, set by the root marks and read by the root-motion blend.
enum CursorFlag : uint8_t {
    kCursorShiftMark = 0x01,    ///< translation: a mark was met, the accumulators must restart
    kCursorShiftMarked = 0x02,  ///< translation: the current key counts from the mark
    kCursorShiftClear = 0x04,   ///< translation: the mark is over
    kCursorYawMark = 0x08,      ///< rotation: a mark was met
    kCursorYawMarked = 0x10,    ///< rotation: the current key counts from the mark
    kCursorYawClear = 0x20,     ///< rotation: the mark is over
    kCursorMarkA = kCursorShiftMark | kCursorYawMark,
    kCursorMarkB = kCursorShiftClear | kCursorYawClear,
};

struct AnimLoopFrame {
    uint16_t resume = 0;
    uint16_t counter = 0;
    float savedElapsed = 0;
};

struct AnimCursor {
    const AnimScript* script = nullptr;
    float period = 1.0f;  ///< ticks per key frame
    float elapsed = 0;
    float left = 0;  ///< ticks until the next key frame
    uint16_t currentKey = 0;
    uint16_t nextKey = 0;
    float fraction = 0;  ///< from the current key (0) to the next (1)
    uint16_t wordIndex = 0;
    uint16_t keyCount = kKeyCountUnknown;
    uint16_t keysSeen = 0;
    uint8_t flags = 0;
    uint8_t loopDepth = 0;
    std::array<AnimLoopFrame, kMaxLoopDepth> loops{};
};

/// The game's answer to an event: non-zero when it read the event's operands itself.
using AnimEventCallback = uint8_t (*)(void* owner, uint16_t eventWord, uint16_t animId);

/// Bank formats: they choose the container unpacker.
enum class BankFormat : uint8_t { Plain = 0, Packed = 1, Directory = 2 };

/// Also clears the bank relocation hook and installs the container unpacker of the format. Started twice, the rest is
/// still done and AnimAlreadyStarted returned. The result is also the thread's last error.
core::ErrorCode AnimSystemStart(BankFormat format);
/// Clears the normal event callback.
core::ErrorCode AnimSystemStop();
[[nodiscard]] bool AnimSystemIsUp();
[[nodiscard]] BankFormat AnimBankFormat();

core::ErrorCode AnimClockStart(float ticksPerSecond);
core::ErrorCode AnimClockStop();
[[nodiscard]] bool AnimClockIsUp();
[[nodiscard]] float AnimClockRate();

/// The normal callback hears whose event it is from the context stacks; the silent one runs while scripts are only
/// scanned or sought, with no owner and id 0.
void AnimEventCallbacksSet(AnimEventCallback normal, AnimEventCallback silent);

/// Whoever steps a cursor pushes the animation id and the owner first and pops both after. Four levels are kept;
/// deeper pushes are counted but not stored, so that the pops still match.
void AnimContextPushAnim(uint16_t animId);
void AnimContextPushOwner(void* owner);
void AnimContextPopAnim();
void AnimContextPopOwner();

/// From inside an event callback: the next operand of the script being stepped, one or two words long.
[[nodiscard]] int32_t AnimScriptReadOperand();
/// The next operand at the cursor, one or two words long, as AnimScriptReadOperand reads it; for a cursor that a
/// seek has stopped at an event.
[[nodiscard]] int32_t AnimCursorReadOperand(AnimCursor& cursor);

/// 1 when the script ended at once (then the next key equals the current one).
int AnimCursorInit(AnimCursor& cursor, const AnimScript* script);
/// 1 when the end was reached; the elapsed time grows by exactly the ticks given.
int AnimCursorAdvance(AnimCursor& cursor, float ticks);

/// Reads the script from its start, without timing, up to that event word (or the end word, for kWordEnd).
[[nodiscard]] bool AnimEventSeek(AnimCursor& cursor, const AnimScript* script, int32_t code);

/// (keys - 1) periods for a plain script.
[[nodiscard]] float AnimScriptDuration(const AnimScript* script);
/// The time at which the event word is met; the duration when it is never met.
[[nodiscard]] float AnimEventTime(const AnimScript* script, uint16_t eventWord);
[[nodiscard]] uint16_t AnimScriptFrameCount(const AnimScript* script);
[[nodiscard]] float AnimCursorTimeToEvent(const AnimCursor& cursor, uint16_t eventWord);
[[nodiscard]] float AnimCursorElapsed(const AnimCursor& cursor);
/// The key count, scanned from the script once and kept.
[[nodiscard]] uint16_t AnimCursorKeyCount(AnimCursor& cursor);

/// These three rescale the time left and played to the new period (both 0 when the old period is 0).
void AnimCursorSetPeriod(AnimCursor& cursor, float period);
/// A factor of 2 plays at half speed.
void AnimCursorSetSpeed(AnimCursor& cursor, float factor);
/// So that the whole animation lasts that many seconds.
void AnimCursorSetDuration(AnimCursor& cursor, float seconds);

}  // namespace anim
