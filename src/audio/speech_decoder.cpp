// The linear-prediction speech codec: 432-sample frames of 12 reflection coefficients and four subframes of
// long-term predicted excitation, read least significant bit first.
#include "audio/speech_decoder.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

constexpr int kFrame = 432;
constexpr int kSubframe = 108;
constexpr int kHistory = 216;
constexpr int kOrder = 12;
constexpr int kBlock = 12;
constexpr int kRampBlocks = 4;
constexpr uint8_t kRawFrame = 0xEE;

// Entry 0 is 0; entries 1 to 63 rise from -0.996776 to 0.996776, mirrored about entry 32, with a
// straight line in the middle (entry 44 is 12 * 13 / 252 = 0.619). All magnitudes stay below 1,
// which the synthesis filter needs to be stable.
std::array<float, 64> MakeTableA()
{
    constexpr std::array<float, 20> head{0.000000f,  -0.996776f, -0.990327f, -0.983879f, -0.977431f,
                                         -0.970982f, -0.964534f, -0.958085f, -0.951637f, -0.930754f,
                                         -0.904960f, -0.879167f, -0.853373f, -0.827579f, -0.801786f,
                                         -0.775992f, -0.750198f, -0.724405f, -0.698611f, -0.670635f};
    constexpr std::array<float, 19> tail{0.670635f, 0.698611f, 0.724405f, 0.750198f, 0.775992f, 0.801786f, 0.827579f,
                                         0.853373f, 0.879167f, 0.904960f, 0.930754f, 0.951637f, 0.958085f, 0.964534f,
                                         0.970982f, 0.977431f, 0.983879f, 0.990327f, 0.996776f};
    std::array<float, 64> a{};
    std::copy(head.begin(), head.end(), a.begin());
    for (int i = 20; i <= 44; ++i)
        a[i] = static_cast<float>(i - 32) * 13.0f / 252.0f;
    std::copy(tail.begin(), tail.end(), a.begin() + 45);
    return a;
}

const std::array<float, 64>& TableA()
{
    static const auto table = MakeTableA();
    return table;
}

}  // namespace

// New bytes go in above the bits still held. Past the end of the data zeros are supplied and
// overrun_ is set, so decoding loops still finish and the caller can check once per frame.
uint32_t SndBitReader::Read(int bits)
{
    if (count_ < 8) {
        uint32_t byte = 0;
        if (position_ < data_.size())
            byte = data_[position_++];
        else
            overrun_ = true;
        buffer_ |= byte << count_;
        count_ += 8;
    }
    if (bits > count_)  // reads above a byte take a second refill
        return Read(count_) | Read(bits - count_) << count_;
    const uint32_t value = buffer_ & ((1u << bits) - 1);
    buffer_ >>= bits;
    count_ -= bits;
    return value;
}

// Answers only on a byte boundary and consumes nothing. Refills run ahead of need: with 7 bits
// held, a 7-bit read fills up to 15 and leaves 8, a whole unread byte, so a count of 8 is aligned
// as well as 0.
std::optional<uint8_t> SndBitReader::PeekAlignedByte() const
{
    if (count_ == 8)
        return static_cast<uint8_t>(buffer_ & 0xFF);
    if (count_ == 0 && position_ < data_.size())
        return data_[position_];
    return std::nullopt;
}

void SndBitReader::Reset(std::span<const uint8_t> data)
{
    data_ = data;
    position_ = 0;
    buffer_ = 0;
    count_ = 0;
    overrun_ = false;
}

// Empty data fails here, because reading the header overruns at once.
bool SndSpeechDecoder::Start(std::span<const uint8_t> data)
{
    bits_.Reset(data);
    k_ = {};
    memory_ = {};
    history_ = {};
    left_ = 0;
    rawAllowed_ = true;
    // Raw blocks before the header are played first; the header is read when the first coded frame needs it.
    headerPending_ = !data.empty() && data.front() == kRawFrame;
    return headerPending_ || ReadHeader();
}

// 15 bits set the excitation mode, the threshold (17 to 32), the first gain (8 to 128) and the
// ratio between neighbouring gains (1.04 to 1.103). With 8 and 1.04 the last of the 64 gains is
// about 95.
bool SndSpeechDecoder::ReadHeader()
{
    headerPending_ = false;
    modeFlag_ = bits_.Read(1) != 0;
    threshold_ = 32 - static_cast<int>(bits_.Read(4));
    const float g0 = static_cast<float>((bits_.Read(4) + 1) * 8);
    const float q = 1.04f + static_cast<float>(bits_.Read(6)) * 0.001f;
    gains_[0] = g0;
    for (int i = 1; i < 64; ++i)
        gains_[i] = gains_[i - 1] * q;
    return !bits_.Overrun();
}

// Stored samples are played as they are and also enter the history from `place` on, where the
// first coded frame predicts from them. A count of 0 gives an empty frame, and Decode moves on to
// the next.
bool SndSpeechDecoder::RawFrame()
{
    const auto be16 = [&] { return static_cast<uint16_t>(bits_.Read(8) << 8 | bits_.Read(8)); };
    (void)bits_.Read(8);  // the flag byte, already seen
    const int count = be16();
    const int place = be16();
    if (count > kFrame)
        return false;  // a raw block longer than a frame is damaged: the sound ends here
    for (int k = 0; k < count; ++k) {
        const auto sample = static_cast<float>(static_cast<int16_t>(be16()));
        frame_[static_cast<size_t>(k)] = sample;
        if (place + k < kHistory)
            history_[static_cast<size_t>(place + k)] = sample;
    }
    frameLength_ = count;
    left_ = count;
    return !bits_.Overrun();
}

// Reads one value of a prefix code; the small code knows only 0, 2 and -2. In the large code,
// state 1 follows a magnitude of 2 or more and makes another one cheaper: a 2 is 1, 1, 0 and a
// sign in state 0, but 1, 0 and a sign in state 1.
int SndSpeechDecoder::ReadValue(int& state, bool large)
{
    if (!large) {
        if (bits_.Read(1) == 0)
            return 0;
        return bits_.Read(1) ? 2 : -2;
    }
    auto sign = [&](int magnitude) { return bits_.Read(1) ? magnitude : -magnitude; };
    // Adds one to 7 for each 1 bit; the guard caps the magnitude at 71.
    auto escape = [&] {
        int magnitude = 7;
        for (int guard = 0; guard < 64 && bits_.Read(1); ++guard)
            ++magnitude;
        return sign(magnitude);
    };
    int ones = 0;
    if (state == 0) {
        const uint32_t first = bits_.Read(1);
        const uint32_t second = bits_.Read(1);
        if (first == 0) {
            state = 0;
            return second ? -1 : 0;
        }
        if (second == 0) {
            state = 0;
            return 1;
        }
        ones = 2;
        while (ones < 8 && bits_.Read(1))
            ++ones;
        if (ones == 8)
            return kZeroRun;
        if (ones == 7) {
            state = 1;
            return escape();
        }
        state = 1;
        return sign(ones);
    }
    if (bits_.Read(1) == 0) {
        if (bits_.Read(1) == 0) {
            state = 0;
            return 0;
        }
        state = 0;
        return sign(1);
    }
    // Runs are one shorter here than in state 0: six ones escape, seven announce zeros, and the
    // bits 1, 1, 0, 0 give -3.
    ones = 1;
    while (ones < 7 && bits_.Read(1))
        ++ones;
    if (ones == 7)
        return kZeroRun;
    state = 1;
    if (ones == 6)
        return escape();
    return sign(ones + 1);
}

// A zero run covers 7 to 70 values. One that reaches past the end of the span is cut there, not
// carried into the next subframe.
void SndSpeechDecoder::ReadExcitation(std::span<float> values, bool large)
{
    int state = 0;
    for (size_t i = 0; i < values.size();) {
        const int v = ReadValue(state, large);
        if (v == kZeroRun) {
            state = 0;
            const size_t run = bits_.Read(6) + 7;
            for (size_t z = 0; z < run && i < values.size(); ++z)
                values[i++] = 0;
            continue;
        }
        values[i++] = static_cast<float>(v);
    }
}

// An all-pole filter whose coefficients glide to the target over the first 4 of 36 blocks: from 0
// to 0.8 by way of 0.2, 0.4 and 0.6. Reflection coefficients are what is blended, since a value
// between two magnitudes below 1 is below 1 too and the filter stays stable.
void SndSpeechDecoder::Synthesise(const std::array<float, kOrder>& target, std::span<const float> excitation)
{
    std::array<float, kOrder> step{};
    for (int i = 0; i < kOrder; ++i)
        step[i] = (target[i] - k_[i]) / kRampBlocks;
    for (int block = 0; block < kFrame / kBlock; ++block) {
        if (block < kRampBlocks - 1)
            for (int i = 0; i < kOrder; ++i)
                k_[i] += step[i];
        else if (block == kRampBlocks - 1)
            k_ = target;
        // Reflection coefficients to the direct form, by the step-up recursion.
        std::array<float, kOrder> a{};
        for (int m = 0; m < kOrder; ++m) {
            // The recursion reads the lower order from both ends, so an update in place would mix
            // old and new values.
            std::array<float, kOrder> previous = a;
            a[m] = k_[m];
            for (int i = 0; i < m; ++i)
                a[i] = previous[i] + k_[m] * previous[m - 1 - i];
        }
        for (int n = block * kBlock; n < (block + 1) * kBlock; ++n) {
            float y = excitation[n];
            for (int i = 0; i < kOrder; ++i)
                y -= a[i] * memory_[i];
            // memory_[0] is the newest output, so the shift must come before the store.
            std::copy_backward(memory_.begin(), memory_.end() - 1, memory_.end());
            memory_[0] = y;
            frame_[n] = y;
        }
    }
}

// Raw blocks count only before the first coded frame; after it, a byte equal to the flag is
// ordinary data.
bool SndSpeechDecoder::DecodeFrame()
{
    if (rawAllowed_ && bits_.PeekAlignedByte() == kRawFrame)
        return RawFrame();
    rawAllowed_ = false;
    if (headerPending_ && !ReadHeader())
        return false;
    const auto& tableA = TableA();
    std::array<float, kOrder> target{};
    const uint32_t first = bits_.Read(6);
    // The first coefficient's index also picks the excitation code for the whole frame.
    const bool large = static_cast<int>(first) < threshold_;
    target[0] = tableA[first];
    for (int i = 1; i < 4; ++i)
        target[i] = tableA[bits_.Read(6)];
    for (int i = 4; i < kOrder; ++i)
        target[i] = tableA[16 + bits_.Read(5)];  // table B is table A from index 16
    std::array<float, kFrame + kHistory> excitation{};
    std::copy(history_.begin(), history_.end(), excitation.begin());
    for (int sub = 0; sub < 4; ++sub) {
        const int lag = static_cast<int>(bits_.Read(8));
        const float pitchGain = static_cast<float>(bits_.Read(4)) / 15.0f;
        float gain = gains_[bits_.Read(6)];
        std::array<float, kSubframe> values{};
        // This mode codes 54 values for every second place from `phase` on; the rest stay 0 or are
        // interpolated.
        if (modeFlag_) {
            const int phase = static_cast<int>(bits_.Read(1));
            const bool zeros = bits_.Read(1) != 0;
            std::array<float, kSubframe / 2> sparse{};
            ReadExcitation(sparse, large);
            for (int j = 0; j < kSubframe / 2; ++j)
                values[phase + 2 * j] = sparse[j];
            if (!zeros) {
                auto at = [&](int p) { return p >= 0 && p < kSubframe ? values[p] : 0.0f; };
                // The offsets 1, 3 and 5 reach only coded places, so no filled value feeds
                // another; places outside the subframe count as 0.
                for (int p = 1 - phase; p < kSubframe; p += 2)
                    values[p] = 0.01803268f * (at(p - 5) + at(p + 5)) - 0.11459156f * (at(p - 3) + at(p + 3)) +
                                0.59738594f * (at(p - 1) + at(p + 1));
                gain *= 0.5f;
            }
        } else {
            ReadExcitation(values, large);
        }
        // Must run forwards: with a lag of 50, values from k = 50 on are predicted from ones made
        // earlier in this loop.
        for (int k = 0; k < kSubframe; ++k) {
            const int now = kHistory + kSubframe * sub + k;
            const int back = now - lag;  // a lag that reaches before the history reads silence
            const float predicted = back >= 0 && lag > 0 ? excitation[back] : 0.0f;
            excitation[now] = gain * values[k] + pitchGain * predicted;
        }
    }
    // The next frame predicts from the last two subframes of excitation, not from the filtered
    // output.
    std::copy(excitation.end() - kHistory, excitation.end(), history_.begin());
    Synthesise(target, std::span<const float>(excitation).subspan(kHistory));
    frameLength_ = kFrame;
    left_ = kFrame;
    return !bits_.Overrun();
}

// The unread rest of a frame waits for the next call: 500 samples take one frame of 432 and 68 of
// another, leaving 364. A smaller result than `frames` means that decoding a frame failed.
int SndSpeechDecoder::Decode(int frames, float* out)
{
    int done = 0;
    while (done < frames) {
        if (left_ == 0 && !DecodeFrame())
            break;
        const int n = std::min(frames - done, left_);
        std::copy_n(frame_.begin() + (frameLength_ - left_), n, out + done);
        left_ -= n;
        done += n;
    }
    return done;
}

}  // namespace audio
