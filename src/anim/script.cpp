/*
 * Walks animation scripts word by word to tell which two key frames a cursor lies between and how
 * far along it is. CursorStart reads the first two keys, AnimCursorAdvance spends ticks and calls
 * Step for each key passed, and Step handles the events, loops, holds and restarts in between.
 * Scan and AnimEventSeek read the same words without playing them, using the silent callback. One
 * shared state holds the callbacks, the context stacks and the cursor whose callback is running,
 * which is how AnimScriptReadOperand finds its script.
 */
#include "anim/script.h"

#include "anim/bank_image.h"
#include "anim/bank_table.h"

#include <algorithm>
#include <utility>

namespace anim {
namespace {

constexpr size_t kContextDepth = 4;
constexpr float kSixteenth = 0.0625f;

struct {
    bool up = false;
    bool clockUp = false;
    float clockRate = 0;
    BankFormat format = BankFormat::Plain;
    AnimEventCallback normal = nullptr;
    AnimEventCallback silent = nullptr;
    std::array<uint16_t, kContextDepth> anims{};
    std::array<void*, kContextDepth> owners{};
    size_t animDepth = 0;  // pushes beyond the stored four are counted only
    size_t ownerDepth = 0;
    AnimCursor* current = nullptr;  // the cursor whose event callback runs
} state;

// Past the last word it answers with an end word, so every reader stops even on a script that has
// no end word of its own.
uint16_t WordAt(const AnimCursor& cursor, uint16_t index)
{
    const std::vector<uint16_t>& words = cursor.script->words;
    return index < words.size() ? words[index] : static_cast<uint16_t>(kWordEnd);
}

uint16_t NextWord(AnimCursor& cursor)
{
    return WordAt(cursor, cursor.wordIndex++);
}

// Deeper than four pushes, the fourth stored entry answers: at depth 6 the index is min(6, 4) - 1
// = 3.
uint16_t TopAnim()
{
    return state.animDepth == 0 ? 0 : state.anims[std::min(state.animDepth, kContextDepth) - 1];
}

void* TopOwner()
{
    return state.ownerDepth == 0 ? nullptr : state.owners[std::min(state.ownerDepth, kContextDepth) - 1];
}

bool IsEvent(uint16_t word)
{
    return word >= kWordEventFirst;
}

/// Runs the event's callback and passes over its operand when the callback did not read it.
void RunEvent(AnimCursor& cursor, uint16_t word, bool silent)
{
    // The outer cursor is put back afterwards, so a callback may itself step or scan another
    // script and then go on reading its own operands.
    AnimCursor* outer = std::exchange(state.current, &cursor);
    uint8_t readOperands = 0;
    if (silent && state.silent)
        readOperands = state.silent(nullptr, word, 0);
    else if (!silent && state.normal)
        readOperands = state.normal(TopOwner(), word, TopAnim());
    state.current = outer;
    if (readOperands == 0 && (word & kWordHasOperand) != 0)
        ++cursor.wordIndex;
}

// The low 12 bits of the first word are the value, with bit 11 as its sign. When the operand bit
// is set, they become the upper half and a second word the lower: 0x1001, 0x0002 gives 65538, and
// 0x1FFF, 0xFFFF gives -1.
int32_t ReadOperand(AnimCursor& cursor)
{
    const uint16_t first = NextWord(cursor);
    const auto low = static_cast<uint16_t>((first & 0x0800) != 0 ? (first | 0xF000) : (first & 0x0FFF));
    if ((first & kWordHasOperand) == 0)
        return low;
    const uint16_t second = NextWord(cursor);
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<int16_t>(low)) << 16) + second);
}

// Only the first end or restart fixes the count; keysSeen goes on growing on later rounds.
void CountKeys(AnimCursor& cursor)
{
    if (cursor.keyCount == kKeyCountUnknown)
        cursor.keyCount = cursor.keysSeen;
}

void LoopEnd(AnimCursor& cursor, float& t)
{
    // Read before the depth check, so that the operand is passed over even when no loop is open.
    const auto n = static_cast<uint16_t>(ReadOperand(cursor));
    if (cursor.loopDepth == 0)
        return;
    AnimLoopFrame& frame = cursor.loops[cursor.loopDepth - 1];
    // A counter of 0 means the first arrival, which loads n. With n = 3 the counter goes 3, 2, 1,
    // 0 and jumps back on the first three, so the body plays four times; n = 0 plays it once.
    frame.counter = frame.counter == 0 ? n : static_cast<uint16_t>(frame.counter - 1);
    if (frame.counter != 0) {
        cursor.wordIndex = frame.resume;
        // Elapsed is the place on the time line, so it returns to the loop's start. The saved time
        // already includes the step's t, which is why t becomes 0.
        cursor.elapsed = frame.savedElapsed;
        t = 0;
    } else {
        --cursor.loopDepth;
    }
}

/// Reads words up to the next key frame or the end; returns the key number or kScriptEnded.
uint16_t Step(AnimCursor& cursor, float t, bool silent)
{
    bool restarted = false;  // a second restart in one step met no key frame, and would repeat forever
    for (;;) {
        const uint16_t word = NextWord(cursor);
        if (word < kWordKeyLimit) {
            ++cursor.keysSeen;
            cursor.elapsed += t;
            return word;
        }
        if (IsEvent(word)) {
            RunEvent(cursor, word, silent);
            continue;
        }
        if (word >= kWordSizedFirst) {
            if ((word & kWordHasOperand) != 0)
                ++cursor.wordIndex;
            continue;
        }
        switch (word) {
        case kWordEnd:
            cursor.elapsed += t;
            CountKeys(cursor);
            return kScriptEnded;
        case kWordRestart:
            // The first round's keys are all counted by now, so the total is known before the
            // index goes back to 0.
            CountKeys(cursor);
            if (restarted) {
                cursor.elapsed += t;
                return kScriptEnded;
            }
            restarted = true;
            cursor.wordIndex = 0;
            break;
        case kWordLoopBegin:
            if (cursor.loopDepth < kMaxLoopDepth)
                cursor.loops[cursor.loopDepth++] = {cursor.wordIndex, 0, cursor.elapsed + t};
            break;
        case kWordLoopEnd:
            LoopEnd(cursor, t);
            break;
        case kWordHold:
            // Given in sixteenths of a tick: an operand of 32 puts the next key 2 ticks later. It
            // adds to left, so callers must add to left as well, or set it before the step, never
            // overwrite it afterwards.
            cursor.left += static_cast<float>(ReadOperand(cursor)) * kSixteenth;
            break;
        case kWordRootMarkA:
            cursor.flags |= kCursorMarkA;
            break;
        case kWordRootMarkB:
            cursor.flags |= kCursorMarkB;
            break;
        default:
            break;
        }
    }
}

float BasePeriod(const AnimScript& script)
{
    return static_cast<float>(script.periodSixteenths) * kSixteenth;
}

// Reads one key ahead, so events placed before the second key already run here. A script with a
// single key returns 1 with both keys equal; one without keys returns 1 with both at kScriptEnded.
int CursorStart(AnimCursor& cursor, const AnimScript* script, bool silent)
{
    cursor.script = script;
    cursor.period = BasePeriod(*script);
    if (!(cursor.period > 0))
        cursor.period = 1.0f;
    cursor.keyCount = kKeyCountUnknown;
    cursor.keysSeen = 0;
    cursor.elapsed = 0;
    // Set before the steps, because a hold among the first words adds to it.
    cursor.left = cursor.period;
    cursor.wordIndex = 0;
    cursor.loopDepth = 0;
    cursor.flags = 0;
    cursor.currentKey = Step(cursor, 0, silent);
    cursor.nextKey = cursor.currentKey == kScriptEnded ? kScriptEnded : Step(cursor, 0, silent);
    cursor.fraction = 0;
    if (cursor.nextKey != kScriptEnded)
        return 0;
    cursor.nextKey = cursor.currentKey;
    return 1;
}

struct ScanResult {
    float elapsed = 0;
    uint16_t keyCount = 0;
};

/// Walks the whole script on a scratch cursor, timing every key word, up to the event word searched for.
ScanResult Scan(const AnimScript* script, int32_t code)
{
    // A scratch cursor leaves the caller's place untouched, but the silent callback still runs for
    // the events met.
    AnimCursor scratch;
    if (CursorStart(scratch, script, true) != 0)
        return {0, scratch.keyCount == kKeyCountUnknown ? scratch.keysSeen : scratch.keyCount};
    // The two keys read by the start count for a period each. Five plain keys make 2 + 3 = 5
    // periods, and the end word takes one back, giving 4.
    scratch.elapsed += 2 * scratch.left;
    for (;;) {
        const uint16_t word = NextWord(scratch);
        if (word == code)
            break;
        if (word == kWordEnd) {
            scratch.elapsed -= scratch.left;
            CountKeys(scratch);
            break;
        }
        // No period is taken back here: the last key still leads on to the first, so five keys
        // that restart last 5 periods.
        if (word == kWordRestart) {
            CountKeys(scratch);
            break;
        }
        if (IsEvent(word)) {
            RunEvent(scratch, word, true);
        } else if (word >= kWordSizedFirst) {
            if ((word & kWordHasOperand) != 0)
                ++scratch.wordIndex;
        } else if (word < kWordKeyLimit) {
            scratch.elapsed += scratch.left;
            ++scratch.keysSeen;
        }
    }
    return {scratch.elapsed, scratch.keyCount == kKeyCountUnknown ? scratch.keysSeen : scratch.keyCount};
}

// Left and elapsed scale together, so the fraction stays right without being worked out again: 1
// tick left of 2 becomes 2 left of 4, still halfway. An old period of 0 has no ratio, so both
// times start from 0.
void Rescale(AnimCursor& cursor, float period)
{
    if (cursor.period == 0) {
        cursor.left = 0;
        cursor.elapsed = 0;
    } else {
        const float ratio = period / cursor.period;
        cursor.left *= ratio;
        cursor.elapsed *= ratio;
    }
    cursor.period = period;
}

}  // namespace

core::ErrorCode AnimSystemStart(BankFormat format)
{
    const bool wasUp = std::exchange(state.up, true);
    state.animDepth = 0;
    state.ownerDepth = 0;
    AnimBankSetRelocateHook(nullptr);
    // Packed and Directory banks share the directory unpacker.
    AnimBankSetUnpacker(format == BankFormat::Plain ? AnimUnpackContainerPlain : AnimUnpackContainerDirectory);
    state.format = format;
    return core::SetLastErrorCode(wasUp ? core::ErrorCode::AnimAlreadyStarted : core::ErrorCode::Ok);
}

core::ErrorCode AnimSystemStop()
{
    // The silent callback, the format and the stacks are left as they are.
    state.normal = nullptr;
    const bool wasUp = std::exchange(state.up, false);
    return core::SetLastErrorCode(wasUp ? core::ErrorCode::Ok : core::ErrorCode::AnimNotStarted);
}

bool AnimSystemIsUp()
{
    return state.up;
}

BankFormat AnimBankFormat()
{
    return state.format;
}

core::ErrorCode AnimClockStart(float ticksPerSecond)
{
    // Unlike a second system start, a second clock start changes nothing: the first rate stays.
    if (state.clockUp)
        return core::SetLastErrorCode(core::ErrorCode::AnimClockAlreadyStarted);
    state.clockUp = true;
    state.clockRate = ticksPerSecond;
    return core::SetLastErrorCode(core::ErrorCode::Ok);
}

core::ErrorCode AnimClockStop()
{
    if (!std::exchange(state.clockUp, false))
        return core::SetLastErrorCode(core::ErrorCode::AnimClockNotStarted);
    return core::SetLastErrorCode(core::ErrorCode::Ok);
}

bool AnimClockIsUp()
{
    return state.clockUp;
}

float AnimClockRate()
{
    return state.clockRate;
}

void AnimEventCallbacksSet(AnimEventCallback normal, AnimEventCallback silent)
{
    state.normal = normal;
    state.silent = silent;
}

void AnimContextPushAnim(uint16_t animId)
{
    if (state.animDepth < kContextDepth)
        state.anims[state.animDepth] = animId;
    // Counted even when not stored, so that each pop matches its push.
    ++state.animDepth;
}

void AnimContextPushOwner(void* owner)
{
    if (state.ownerDepth < kContextDepth)
        state.owners[state.ownerDepth] = owner;
    ++state.ownerDepth;
}

void AnimContextPopAnim()
{
    if (state.animDepth > 0)
        --state.animDepth;
}

void AnimContextPopOwner()
{
    if (state.ownerDepth > 0)
        --state.ownerDepth;
}

int32_t AnimScriptReadOperand()
{
    return state.current ? ReadOperand(*state.current) : 0;
}

int32_t AnimCursorReadOperand(AnimCursor& cursor)
{
    return cursor.script != nullptr ? ReadOperand(cursor) : 0;
}

int AnimCursorInit(AnimCursor& cursor, const AnimScript* script)
{
    return CursorStart(cursor, script, false);
}

// Passes as many keys as the ticks cover. With period 2, 1 tick left and 4 ticks given, left falls
// to -3; the first key takes 1 tick and the second 2, leaving left at 1. The last 1 tick is added
// after the loop, so elapsed grows by 4 and the fraction is 0.5.
int AnimCursorAdvance(AnimCursor& cursor, float ticks)
{
    const float oldLeft = cursor.left;
    cursor.left -= ticks;
    bool ended = false;
    if (cursor.left >= 0) {
        cursor.elapsed += ticks;
    } else {
        float t = oldLeft;
        while (!ended && cursor.left < 0) {
            cursor.currentKey = cursor.nextKey;
            const uint16_t key = Step(cursor, t, false);
            if (key == kScriptEnded) {
                // At the end both keys are the last one, so any fraction between them gives the
                // same key.
                cursor.nextKey = cursor.currentKey;
                ended = true;
            } else {
                cursor.nextKey = key;
            }
            cursor.left += cursor.period;
            t = cursor.period;
            if (!(cursor.period > 0))
                break;  // a zero period would never catch up: one key per advance
        }
        cursor.elapsed += cursor.period - cursor.left;
    }
    if (ended) {
        cursor.fraction = 1.0f;
        return 1;
    }
    cursor.fraction = cursor.period == 0 ? 0 : (cursor.period - cursor.left) / cursor.period;
    return 0;
}

// Stops just after the word found, ready for AnimCursorReadOperand, and without running that
// event's callback; events passed on the way run the silent one. Only the script and word index
// are set, so the cursor's times and keys don't describe this place.
bool AnimEventSeek(AnimCursor& cursor, const AnimScript* script, int32_t code)
{
    cursor.script = script;
    cursor.wordIndex = 0;
    for (;;) {
        const uint16_t word = NextWord(cursor);
        if (word < kWordKeyLimit)
            continue;  // key frames are passed over, even one whose number equals the code
        // Tested before the end check, so that seeking kWordEnd succeeds.
        if (word == code)
            return true;
        if (word == kWordEnd || word == kWordRestart)
            return false;
        if (IsEvent(word))
            RunEvent(cursor, word, true);
        else if (word >= kWordSizedFirst && (word & kWordHasOperand) != 0)
            ++cursor.wordIndex;
    }
}

float AnimScriptDuration(const AnimScript* script)
{
    // No 16-bit word equals -1, so the scan runs on to the end or restart. Nothing is kept: each
    // call walks the script again.
    return Scan(script, -1).elapsed;
}

float AnimEventTime(const AnimScript* script, uint16_t eventWord)
{
    return Scan(script, eventWord).elapsed;
}

uint16_t AnimScriptFrameCount(const AnimScript* script)
{
    return Scan(script, -1).keyCount;
}

float AnimCursorTimeToEvent(const AnimCursor& cursor, uint16_t eventWord)
{
    // Negative once the cursor has played past that time. The cursor must have a script.
    return AnimEventTime(cursor.script, eventWord) - cursor.elapsed;
}

float AnimCursorElapsed(const AnimCursor& cursor)
{
    return cursor.elapsed;
}

uint16_t AnimCursorKeyCount(AnimCursor& cursor)
{
    // Without a script the count stays kKeyCountUnknown.
    if (cursor.keyCount == kKeyCountUnknown && cursor.script)
        cursor.keyCount = AnimScriptFrameCount(cursor.script);
    return cursor.keyCount;
}

void AnimCursorSetPeriod(AnimCursor& cursor, float period)
{
    Rescale(cursor, period);
}

void AnimCursorSetSpeed(AnimCursor& cursor, float factor)
{
    // A cursor whose track was freed (or never started) has no script to pace.
    if (cursor.script == nullptr)
        return;
    // Taken from the script's own period rather than the cursor's, so repeated calls don't
    // multiply up.
    const float period = AnimCursorKeyCount(cursor) == 0 ? 0 : BasePeriod(*cursor.script) * factor;
    Rescale(cursor, period);
}

void AnimCursorSetDuration(AnimCursor& cursor, float seconds)
{
    const uint16_t keys = AnimCursorKeyCount(cursor);
    // Seconds become ticks and are shared among the keys: 2 seconds over 30 keys is 2 x 60 / 30 =
    // 4 ticks each. No keys gives 0 instead of a division by zero.
    Rescale(cursor, keys == 0 ? 0 : seconds * kTicksPerSecond / keys);
}

}  // namespace anim
