// The interpreter of sound programs: each instruction calls one program operation on words of the instance, as the
// operation table numbers them. Arguments name words (checked at load); a word's value used as a count, an index or a
// binding is checked here, where it is used.
#include "audio/data_driven/program_model.h"
#include "audio/data_driven/stream_pool.h"
#include "audio/library.h"
#include "audio/voices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace audio::program {
namespace {

// Each run walks the instance's code once: RunInstance builds a Machine, hands it one instruction
// at a time, stores the value Step returns in that instruction's result word and, when it is zero,
// jumps over the instruction's skip count. All memory between runs lives in the instance: elapsed
// times, phases, masks and sound handles are ordinary words, and a handler changes them through
// references. Voices, pool streams and shared objects that a run starts are recorded in the
// instance so that ReleaseInstanceResources can end them later. Ending an instance sets a flag but
// releases nothing, so the two steps stay separate.
constexpr int kQuarterWaveSteps = 256;
constexpr int32_t kFullScale = 32767;
constexpr int32_t kPercent = 100;
// Keeps the shuffle mask within bits 0 to 30, clear of the sign bit of the word that stores it.
constexpr int kMaxShuffle = 31;
// One full turn of an oscillator phase. It must stay a power of two, because the phase is wrapped
// by masking with this value less one.
constexpr int32_t kPhaseTurn = 1 << 16;
constexpr int kMaxVolume = 127;
constexpr int32_t kMillihertz = 1000;

enum class SoundRequest : int32_t { Stop = 0, Play = 1, Pause = 2 };
// These numbers are stored in the program's state word and returned as the instruction's result.
// Stopped is 0, so a sound instruction that ends up stopped also takes its skip in RunInstance.
enum class SoundState : int32_t { Stopped = 0, Playing = 1, Paused = 2 };
enum class SoundKind : int32_t { BankSound = 0, PooledStream = 1 };
enum class Wave : int32_t { Sine = 0, Square = 1, Saw = 2, Triangle = 3 };
enum class EnvelopeMode : int32_t { Start = 0, Hold = 1, Loop = 2 };

// Holds 257 entries rather than 256, because the falling quadrants read at 256 - step, which is
// 256 when step is 0. The table is built on the first call and shared afterwards.
const std::array<int16_t, kQuarterWaveSteps + 1>& QuarterWave()
{
    static const std::array<int16_t, kQuarterWaveSteps + 1> table = [] {
        std::array<int16_t, kQuarterWaveSteps + 1> t{};
        for (int i = 0; i <= kQuarterWaveSteps; ++i)
            t[static_cast<size_t>(i)] =
                static_cast<int16_t>(std::lround(kFullScale * std::sin(1.5707963267948966 * i / kQuarterWaveSteps)));
        return t;
    }();
    return table;
}

/// A sine of a 16-bit phase from the quarter-wave table.
int32_t Sine(uint32_t phase)
{
    // The top two bits of the phase choose the quadrant, the next eight the table step, and the
    // lowest six are dropped. Phase 16384 gives quadrant 1, step 0, so table[256], the positive
    // peak; phase 49152 gives the same entry negated.
    const uint32_t quadrant = (phase >> 14) & 3;
    const uint32_t step = (phase >> 6) & 0xFF;
    const auto& table = QuarterWave();
    const int32_t value = quadrant == 0 || quadrant == 2 ? table[step] : table[kQuarterWaveSteps - step];
    return quadrant < 2 ? value : -value;
}

int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Lives for one run over one instance. It keeps references to the instance and its words, so the
// instance must outlive it and the word vector must not be resized while it works.
class Machine {
public:
    explicit Machine(Instance& instance) : instance_(instance), words_(instance.words) {}

    /// Runs one instruction; the value its result word takes.
    int32_t Step(const Instruction& in);
    [[nodiscard]] bool Ended() const { return ended_; }

private:
    // Gives a reference for words an instruction updates, while A below gives a copy for plain
    // inputs. Neither checks the index, so both rely on argument words having been checked at
    // load.
    int32_t& W(uint16_t word) { return words_[word]; }
    int32_t A(const Instruction& in, size_t i) { return words_[in.arguments[i]]; }
    /// A list of `count` words from a base word, cut to the instance; its usable length.
    size_t ListLength(uint16_t base, int32_t count) const
    {
        // The base must lie within the words, or this unsigned subtraction would wrap. With 100
        // words, base 90 and count 20, the usable length is 10.
        const size_t room = words_.size() - base;
        return count <= 0 ? 0 : std::min(room, static_cast<size_t>(count));
    }
    // Looks up a binding by a number taken from a word. An index out of range and a binding of
    // another kind both give null, which callers turn into a result of 0.
    Binding* BindingAt(int32_t index, ShrKind kind)
    {
        std::vector<Binding>& bindings = instance_.program->module->bindings;
        if (index < 0 || static_cast<size_t>(index) >= bindings.size())
            return nullptr;
        Binding& binding = bindings[static_cast<size_t>(index)];
        return binding.kind == kind ? &binding : nullptr;
    }
    SndProgramPayload ClampedTriples(const Instruction& in, size_t first);

    int32_t Counter(const Instruction& in);
    int32_t ShufflePick(const Instruction& in);
    int32_t WeightedPick(const Instruction& in);
    int32_t BandTrigger(const Instruction& in);
    int32_t Timer(const Instruction& in);
    int32_t Envelope(const Instruction& in);
    int32_t TableLookup(const Instruction& in);
    int32_t DelayLine(const Instruction& in);
    int32_t SoundObject(const Instruction& in);
    int32_t Oscillator(const Instruction& in);
    int32_t Glide(const Instruction& in);
    int32_t SendMessage(const Instruction& in);
    int32_t UpdateObject(const Instruction& in);
    int32_t SetVariable(const Instruction& in);

    Instance& instance_;
    std::vector<int32_t>& words_;
    bool ended_ = false;
};

// Builds a payload from value, low, high triples starting at argument `first`. A trailing
// incomplete triple is ignored, and triples beyond the payload's capacity are dropped.
SndProgramPayload Machine::ClampedTriples(const Instruction& in, size_t first)
{
    SndProgramPayload payload;
    int count = 0;
    // The high bound is raised to at least the low one because std::clamp requires ordered bounds.
    // With value 5, low 10 and high 3, the result is 10.
    for (size_t i = first; i + 2 < in.arguments.size() && count < kSndMaxPayloadWords; i += 3)
        payload.words[count++] = std::clamp(A(in, i), A(in, i + 1), std::max(A(in, i + 1), A(in, i + 2)));
    return payload;
}

int32_t Machine::Counter(const Instruction& in)
{
    // value word, low, high, step: inside the range the value stands; outside it steps and wraps into the range.
    int32_t& value = W(in.arguments[0]);
    const int32_t low = A(in, 1);
    const int32_t high = std::max(low, A(in, 2));
    if (value >= low && value <= high)
        return value;
    // Worked in 64 bits because the full int32 range has a span of 2^32.
    const int64_t span = int64_t{high} - low + 1;
    // With range 0 to 3, value 4 and step 1, this gives 5 % 4 = 1. With value -1 and step 0 the
    // remainder is -1, and adding the span below turns it into 3.
    int64_t stepped = (int64_t{value} + A(in, 3) - low) % span;
    if (stepped < 0)
        stepped += span;
    value = static_cast<int32_t>(low + stepped);
    return value;
}

int32_t Machine::ShufflePick(const Instruction& in)
{
    // list base, count, used-mask word: picks an unused element until all are used, then starts again.
    const size_t length = std::min<size_t>(ListLength(in.arguments[0], A(in, 1)), kMaxShuffle);
    if (length == 0)
        return 0;
    int32_t& used = W(in.arguments[2]);
    // One bit for each list element in use. The mask is compared through this, so if the count
    // shrinks, bits of elements beyond it do not delay the restart.
    const uint32_t all = (1u << length) - 1;
    // A full mask is cleared on the next pick, not when the last element is taken. No memory of
    // that last element survives, so a new round may begin with it.
    if ((static_cast<uint32_t>(used) & all) == all)
        used = 0;
    const uint32_t free = all & ~static_cast<uint32_t>(used);
    // Chooses among the free bits by rank. With three elements and mask 101 in binary, only bit 1
    // is free, so pick is 0 and the loop below marks and returns element 1.
    uint32_t pick = SndRandom() % static_cast<uint32_t>(std::popcount(free));
    for (size_t i = 0; i < length; ++i) {
        if (!(free & (1u << i)))
            continue;
        if (pick-- == 0) {
            used |= static_cast<int32_t>(1u << i);
            return words_[in.arguments[0] + i];
        }
    }
    return 0;
}

int32_t Machine::WeightedPick(const Instruction& in)
{
    // pairs of weight (percent) and value
    int32_t roll = static_cast<int32_t>(SndRandom() % kPercent);
    for (size_t i = 0; i + 1 < in.arguments.size(); i += 2) {
        roll -= std::max(0, A(in, i));
        if (roll < 0)
            return A(in, i + 1);
    }
    // Reached when the weights add up to less than the roll needs. The last argument then serves
    // as the default: the last pair's value, or an extra word if the count is odd.
    return A(in, in.arguments.size() - 1);
}

int32_t Machine::BandTrigger(const Instruction& in)
{
    // value, fire band [a, b], re-arm band [c, d], armed word
    const int32_t x = A(in, 0);
    int32_t& armed = W(in.arguments[5]);
    // Firing disarms and returns at once, so re-arming waits for a later run even where the bands
    // overlap. A value resting in the overlap therefore fires on every second run.
    if (armed != 0 && x >= A(in, 1) && x <= A(in, 2)) {
        armed = 0;
        return 1;
    }
    if (armed == 0 && x >= A(in, 3) && x <= A(in, 4))
        armed = 1;
    return 0;
}

int32_t Machine::Timer(const Instruction& in)
{
    // running flag, duration ms, elapsed word, fired word
    int32_t& elapsed = W(in.arguments[2]);
    int32_t& fired = W(in.arguments[3]);
    // A zero running flag resets both words, which is also what lets the timer fire again.
    if (A(in, 0) == 0) {
        elapsed = 0;
        fired = 0;
        return 0;
    }
    // The current period is counted before the test. With a 20 ms period and a duration of 50, the
    // sums are 20, 40 and 60, so the third run fires; the fired word keeps later runs at 0.
    elapsed = Saturate(int64_t{elapsed} + static_cast<int64_t>(RunPeriodMs()));
    if (fired == 0 && elapsed >= A(in, 1)) {
        fired = 1;
        return 1;
    }
    return 0;
}

int32_t Machine::Envelope(const Instruction& in)
{
    // mode, time word, start value, then {duration ms, target} pairs
    const auto mode = static_cast<EnvelopeMode>(A(in, 0));
    int32_t& time = W(in.arguments[1]);
    const size_t pairs = (in.arguments.size() - 3) / 2;
    int64_t total = 0;
    for (size_t p = 0; p < pairs; ++p)
        total += std::max(0, A(in, 3 + 2 * p));
    // The remainder is kept, so a loop continues from where it overran: with a total of 100 and a
    // time of 110, it resumes at 10. The test on the total also avoids a division by zero.
    if (mode == EnvelopeMode::Loop && total > 0 && time >= total)
        time = static_cast<int32_t>(time % total);
    int64_t at = time;
    int32_t from = A(in, 2);
    for (size_t p = 0; p < pairs; ++p) {
        const int32_t duration = std::max(0, A(in, 3 + 2 * p));
        const int32_t target = A(in, 4 + 2 * p);
        // A segment of zero duration is passed over and its target becomes the next start, which
        // makes a jump. The value uses the time before this run's advance: from 0 to 1000 over 100
        // ms, time 40 gives 400.
        if (at < duration) {
            time = Saturate(int64_t{time} + static_cast<int64_t>(RunPeriodMs()));
            return Saturate(from + (int64_t{target} - from) * at / duration);
        }
        at -= duration;
        from = target;
    }
    // Past the last segment, Hold freezes the time word while the other modes keep counting; Loop
    // needs that to reach its wrap on a later run.
    if (mode != EnvelopeMode::Hold)
        time = Saturate(int64_t{time} + static_cast<int64_t>(RunPeriodMs()));
    return from;
}

int32_t Machine::TableLookup(const Instruction& in)
{
    // position in 1/256 of an entry, table base, count: linear between neighbouring entries
    const size_t length = ListLength(in.arguments[1], A(in, 2));
    if (length == 0)
        return 0;
    const int32_t position = std::max(0, A(in, 0));
    // Position 384 is one and a half entries: index 1 and fraction 128, halfway between entries 1
    // and 2. Positions past the end hold the last entry, with the fraction forced to 0.
    const size_t index = std::min(static_cast<size_t>(position >> 8), length - 1);
    const size_t next = std::min(index + 1, length - 1);
    const int32_t fraction = index + 1 < length ? position & 0xFF : 0;
    const int64_t a = words_[in.arguments[1] + index];
    const int64_t b = words_[in.arguments[1] + next];
    return Saturate(a + (b - a) * fraction / 256);
}

int32_t Machine::DelayLine(const Instruction& in)
{
    // input, delay ms, buffer base, buffer length, write position word
    const size_t length = ListLength(in.arguments[2], A(in, 3));
    // Without a usable buffer the input passes through undelayed.
    if (length == 0)
        return A(in, 0);
    int32_t& position = W(in.arguments[4]);
    // The write position comes from a program word, so it is forced into the buffer before being
    // used as an index.
    const size_t write = static_cast<size_t>(std::clamp<int32_t>(position, 0, static_cast<int32_t>(length - 1)));
    // Milliseconds become whole runs, at most length - 1. A delay of 100 ms at a 20 ms period is 5
    // runs.
    const auto delay = static_cast<size_t>(
        std::clamp(static_cast<float>(A(in, 1)) / RunPeriodMs(), 0.0f, static_cast<float>(length - 1)));
    // Writing before reading makes a delay of 0 return this run's input.
    words_[in.arguments[2] + write] = A(in, 0);
    position = static_cast<int32_t>((write + 1) % length);
    // The length is added first so the unsigned subtraction cannot wrap. With length 8, write
    // position 2 and delay 5, slot 5 is read.
    return words_[in.arguments[2] + (write + length - delay) % length];
}

int32_t Machine::Oscillator(const Instruction& in)
{
    // shape, rate in millihertz, amplitude, phase word (65536 to the turn)
    int32_t& phase = W(in.arguments[3]);
    // Divides by a thousand twice, for millihertz and for milliseconds. A rate of 1000 at a 20 ms
    // period gives 1310.72, of which 1310 is added.
    const float advance = static_cast<float>(A(in, 1)) * RunPeriodMs() * kPhaseTurn / (kMillihertz * 1000.0f);
    // The phase moves before the wave is read. Masking wraps it into 0 to 65535, for a negative
    // rate as well.
    phase = static_cast<int32_t>((static_cast<int64_t>(phase) + static_cast<int64_t>(advance)) & (kPhaseTurn - 1));
    const auto p = static_cast<uint32_t>(phase);
    int32_t wave = 0;
    switch (static_cast<Wave>(A(in, 0))) {
    case Wave::Square:
        wave = p < kPhaseTurn / 2 ? kFullScale : -kFullScale;
        break;
    case Wave::Saw:
        wave = static_cast<int32_t>(p) * 2 * kFullScale / kPhaseTurn - kFullScale;
        break;
    case Wave::Triangle:
        wave = p < kPhaseTurn / 2 ? static_cast<int32_t>(p) * 4 * kFullScale / kPhaseTurn - kFullScale
                                  : kFullScale * 3 - static_cast<int32_t>(p) * 4 * kFullScale / kPhaseTurn;
        break;
    // Any shape number without a case of its own plays as a sine.
    default:
        wave = Sine(p);
        break;
    }
    return Saturate(int64_t{wave} * A(in, 2) / kFullScale);
}

int32_t Machine::Glide(const Instruction& in)
{
    // target, time ms, current word: moves toward the target by the share of the time one run takes
    int32_t& current = W(in.arguments[2]);
    // A time shorter than one period is raised to it, so the share of the distance never exceeds
    // the whole and the value does not swing past the target.
    const float time = std::max(static_cast<float>(A(in, 1)), RunPeriodMs());
    // The step is a share of the distance still left, not of the original one. From 0 to 1000 with
    // time 100 and a 20 ms period, the first step is 200 and the next 160.
    const float step = static_cast<float>(int64_t{A(in, 0)} - current) * RunPeriodMs() / time;
    current = Saturate(int64_t{current} + static_cast<int64_t>(step));
    if (step == 0.0f)
        current = A(in, 0);
    return current;
}

// Drives one voice or pool stream through the state and handle words, and returns the new state.
// Requests other than Stop and Pause act as Play. The kind word must still read as it did at the
// start, since the kind decides which library call the handle goes to.
int32_t Machine::SoundObject(const Instruction& in)
{
    // request, kind, state word, handle word, source (bank 0/1 or item), patch, volume 0..127, direction
    const auto request = static_cast<SoundRequest>(A(in, 0));
    int32_t& state = W(in.arguments[2]);
    int32_t& handle = W(in.arguments[3]);
    Module& module = *instance_.program->module;
    const bool stream = static_cast<SoundKind>(A(in, 1)) == SoundKind::PooledStream;
    const int volume = std::clamp(A(in, 6), 0, kMaxVolume);
    const auto direction = static_cast<uint16_t>(A(in, 7));
    // Finds the entry by handle and kind, so it has to run before the handle word is reset to -1.
    const auto forget = [&] {
        std::erase_if(instance_.sounds,
                      [&](const SoundObjectState& s) { return s.handle == handle && s.stream == stream; });
    };
    const auto stop = [&] {
        forget();
        if (stream)
            (void)SndStreamPoolStop(handle);  // refused only when already free: nothing to stop
        else
            (void)SndLibVoiceStop(handle);  // refused only when already ended: nothing to stop
        state = static_cast<int32_t>(SoundState::Stopped);
        handle = -1;
    };
    if (request == SoundRequest::Stop) {
        if (state != static_cast<int32_t>(SoundState::Stopped))
            stop();
        return state;
    }
    if (state == static_cast<int32_t>(SoundState::Stopped)) {
        if (stream) {
            SndPoolRequest pool;
            SndModuleNameResolver resolve = NameResolver();
            // With no resolver or an unknown module name the state stays Stopped, so a later run
            // that still asks to play tries again.
            if (resolve == nullptr || !resolve(module.name, pool.file, pool.item))
                return state;
            // The source word is an offset from the item the resolver found, with negative offsets
            // read as 0.
            pool.item += static_cast<uint32_t>(std::max(0, A(in, 4)));
            pool.changedMask = 1u << static_cast<int>(SndPoolParam::Volume);
            // Scales 0 to 127 onto 0 to 65535: 127 gives 65535 and 64 gives 33025.
            pool.parameters[static_cast<int>(SndPoolParam::Volume)] = volume * 0xFFFF / kMaxVolume;
            handle = SndStreamPoolStart(pool);
        } else {
            const int bank = A(in, 4);
            // A negative slot means there is no bank to play from, and the sound stays stopped.
            if (bank < 0 || bank > 1 || module.bankSlots[static_cast<size_t>(bank)] < 0)
                return state;
            SndPlayParams params;
            SndInitPlayParams(params);
            params.volume = static_cast<uint8_t>(volume);
            params.azimuth = direction;
            handle = SndPlay(module.bankSlots[static_cast<size_t>(bank)], static_cast<uint32_t>(std::max(0, A(in, 5))),
                             params);
        }
        state = handle >= 0 ? static_cast<int32_t>(SoundState::Playing) : static_cast<int32_t>(SoundState::Stopped);
        // Records the started sound for ReleaseInstanceResources; a failed start has nothing to
        // record.
        if (handle >= 0)
            instance_.sounds.push_back({handle, stream});
        return state;
    }
    // A voice that ended by itself reports Stopped for this run. If the request is still Play on
    // the next run, the sound starts again.
    if (!stream && SndLibVoiceIsDone(handle) == 1) {
        forget();
        state = static_cast<int32_t>(SoundState::Stopped);
        handle = -1;
        return state;
    }
    // Pausing a bank voice sets its volume to 0 without stopping it; a later Play request brings
    // the volume back.
    const bool pause = request == SoundRequest::Pause;
    if (!stream) {
        (void)SndSetVolume(handle, pause ? 0 : volume);  // a voice seen playing: its handle is good
        (void)SndSetPosition(handle, direction, 0);      // a voice seen playing: its handle is good
    }
    state = static_cast<int32_t>(pause ? SoundState::Paused : SoundState::Playing);
    return state;
}

int32_t Machine::SendMessage(const Instruction& in)
{
    Binding* binding = BindingAt(A(in, 0), ShrKind::Message);
    if (binding == nullptr)
        return 0;
    const SndProgramPayload payload = ClampedTriples(in, 1);
    return ShrCallMessage(binding->handle, &payload) == kShrOk ? 1 : 0;
}

// The first successful use of a slot creates the object and later uses update it. The slot keeps
// the pointer until ReleaseInstanceResources finishes it.
int32_t Machine::UpdateObject(const Instruction& in)
{
    // class binding, held-object slot, then value/low/high triples as the payload
    Binding* binding = BindingAt(A(in, 0), ShrKind::Class);
    const int32_t slot = A(in, 1);
    if (binding == nullptr || slot < 0 || slot >= instance_.program->heldObjects)
        return 0;
    const SndProgramPayload payload = ClampedTriples(in, 2);
    ShrObject*& held = instance_.held[static_cast<size_t>(slot)];
    if (held != nullptr)
        return ShrSendUpdate(held, &payload) == kShrOk ? 1 : 0;
    return ShrCreateObject(binding->handle, &payload, held) == kShrOk ? 1 : 0;
}

int32_t Machine::SetVariable(const Instruction& in)
{
    // variable binding, value, low, high, last-set word
    Binding* binding = BindingAt(A(in, 0), ShrKind::Variable);
    if (binding == nullptr)
        return 0;
    const int32_t value = std::clamp(A(in, 1), A(in, 2), std::max(A(in, 2), A(in, 3)));
    int32_t& last = W(in.arguments[4]);
    // The comparison uses the clamped value. With bounds 0 and 100, inputs of 150 and then 120
    // both become 100, so the second sends nothing and returns 0.
    if (value == last)
        return 0;
    last = value;
    return ShrSetVariable(binding->handle, &value) == kShrOk ? 1 : 0;
}

int32_t Machine::Step(const Instruction& in)
{
    using enum SndProgramOp;
    const size_t n = in.arguments.size();
    // Accumulates in 64 bits and saturates once at the end, so large terms of opposite sign can
    // cancel. With no arguments the result is the start value.
    const auto fold = [&](int64_t start, auto combine) {
        int64_t acc = start;
        for (size_t i = 0; i < n; ++i)
            acc = combine(acc, A(in, i));
        return Saturate(acc);
    };
    switch (in.op) {
    case ReturnClearMessage:
    case ReturnClearWord: {
        const int32_t value = A(in, 0);
        // The value is copied before its word is cleared. RunInstance stores the result
        // afterwards, so a result word equal to the argument would undo the clearing.
        W(in.arguments[0]) = 0;
        return value;
    }
    case ReturnWord:
    case ReturnVariable:
        return A(in, 0);
    // The flag stops the loop in RunInstance after this instruction's own result has been stored.
    case EndInstance:
        if (A(in, 0) != 0)
            ended_ = true;
        return A(in, 0);
    case SendMessage:
        return this->SendMessage(in);
    case Counter:
        return this->Counter(in);
    case RandomValue:
        // Draws when the first word is non-zero and the range positive, otherwise returns the
        // base. Base 100 and range 50 give 100 to 149.
        return A(in, 0) != 0 && A(in, 2) > 0
                   ? Saturate(int64_t{A(in, 1)} + SndRandom() % static_cast<uint32_t>(A(in, 2)))
                   : A(in, 1);
    case ShufflePick:
        return this->ShufflePick(in);
    case WeightedPick:
        return this->WeightedPick(in);
    case BandTrigger:
        return this->BandTrigger(in);
    case Timer:
        return this->Timer(in);
    case FirstNonZero:
        for (size_t i = 0; i < n; ++i)
            if (A(in, i) != 0)
                return A(in, i);
        return 0;
    case AnyFlag:
        return std::ranges::any_of(in.arguments, [&](uint16_t w) { return words_[w] != 0; }) ? 1 : 0;
    case Envelope:
        return this->Envelope(in);
    case TableLookup:
        return this->TableLookup(in);
    case DelayLine:
        return this->DelayLine(in);
    case ListGet: {
        const size_t length = ListLength(in.arguments[0], A(in, 1));
        const int32_t index = A(in, 2);
        return index >= 0 && static_cast<size_t>(index) < length ? words_[in.arguments[0] + static_cast<size_t>(index)]
                                                                 : 0;
    }
    case ListSet: {
        const size_t length = ListLength(in.arguments[0], A(in, 1));
        const int32_t index = A(in, 2);
        // An index outside the list leaves it untouched and returns 0, the same result as storing
        // a 0.
        if (index < 0 || static_cast<size_t>(index) >= length)
            return 0;
        words_[in.arguments[0] + static_cast<size_t>(index)] = A(in, 3);
        return A(in, 3);
    }
    case MinimumOf:
        return fold(std::numeric_limits<int32_t>::max(), [](int64_t a, int64_t b) { return std::min(a, b); });
    case MaximumOf:
        return fold(std::numeric_limits<int32_t>::min(), [](int64_t a, int64_t b) { return std::max(a, b); });
    case ProductScaled: {
        int64_t product = 1;
        // Clamping after each factor keeps the next 64-bit product from overflowing. A scale of
        // 4096 stands for 1, so a scale of 2048 with factors 10 and 10 gives 50.
        for (size_t i = 1; i < n; ++i)
            product = std::clamp<int64_t>(product * A(in, i), std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max());
        return Saturate(product * A(in, 0) / 4096);  // the scale is 4.12 fixed point
    }
    case SumOf:
        return fold(0, [](int64_t a, int64_t b) { return a + b; });
    case Subtract:
        return Saturate(int64_t{A(in, 0)} - A(in, 1));
    case Multiply:
        return Saturate(int64_t{A(in, 0)} * A(in, 1));
    case Divide:
        // A zero divisor gives 0. The 64-bit division also covers the lowest int32 divided by -1,
        // which saturates to the highest.
        return A(in, 1) == 0 ? 0 : Saturate(int64_t{A(in, 0)} / A(in, 1));
    case Modulo:
        return A(in, 1) == 0 ? 0 : static_cast<int32_t>(int64_t{A(in, 0)} % A(in, 1));
    case SoundObject:
        return this->SoundObject(in);
    case Oscillator:
        return this->Oscillator(in);
    case Glide:
        return this->Glide(in);
    case LimitedSum: {
        int64_t sum = 0;
        for (size_t i = 1; i < n; ++i)
            sum += A(in, i);
        // The first argument is an upper limit only; a low sum passes unchanged.
        return Saturate(std::min<int64_t>(A(in, 0), sum));
    }
    case MaxOfDifference:
        return Saturate(std::max<int64_t>(A(in, 0), int64_t{A(in, 1)} - A(in, 2)));
    case MinOfProduct:
        return Saturate(std::min<int64_t>(A(in, 0), int64_t{A(in, 1)} * A(in, 2)));
    case Minimum:
        return std::min(A(in, 0), A(in, 1));
    case Maximum:
        return std::max(A(in, 0), A(in, 1));
    case Product3:
        return Saturate(int64_t{A(in, 0)} * A(in, 1) * A(in, 2));
    case Add:
        return Saturate(int64_t{A(in, 0)} + A(in, 1));
    case ReturnClearFlag: {
        // Works on the low byte alone. A word of 0x1234 returns 0x34 and is left as 0x1200.
        const int32_t value = A(in, 0) & 0xFF;
        W(in.arguments[0]) &= ~0xFF;
        return value;
    }
    case UpdateObject:
        return this->UpdateObject(in);
    case SetVariable:
        return this->SetVariable(in);
    }
    return 0;
}

}  // namespace

// Every time-based operation measures a run by this value. Until the library is started it is 20
// ms.
float RunPeriodMs()
{
    return SndLibIsStarted() ? SndCallbackPeriodMs() : 20.0f;
}

void RunInstance(Instance& instance)
{
    Machine machine(instance);
    const std::vector<Instruction>& code = instance.program->code;
    for (size_t pc = 0; pc < code.size() && !machine.Ended(); ++pc) {
        const int32_t result = machine.Step(code[pc]);
        instance.words[code[pc].result] = result;
        // The skip comes on top of the loop's own increment: at instruction 4 with skip 2, the
        // next is 7. A skip past the end finishes the run.
        if (result == 0)
            pc += code[pc].skip;
    }
    if (machine.Ended())
        instance.ended = true;
}

// Ends whatever the instance still holds. Emptying the list and the held slots makes a second call
// do nothing; the state and handle words of the program are not changed.
void ReleaseInstanceResources(Instance& instance)
{
    for (const SoundObjectState& sound : instance.sounds) {
        if (sound.stream)
            (void)SndStreamPoolStop(sound.handle);  // refused only when already free: nothing to stop
        else
            (void)SndLibVoiceStop(sound.handle);  // refused only when already ended: nothing to stop
    }
    instance.sounds.clear();
    for (ShrObject*& held : instance.held) {
        if (held != nullptr)
            (void)ShrFinish(held);  // an object already finished has nothing more to finish
        held = nullptr;
    }
}

}  // namespace audio::program
