// The speech codec's decoder state: a least-significant-bit-first reader, the stream header's gain table, the
// reflection coefficients, the synthesis filter's memory and the excitation history. Reading past the data gives
// zero bits and is reported, so a cut stream ends instead of being read past its end.
//
// Raw blocks: where an input begins (a stream's data, or a chunk that continues it), before any coded bit, the data
// may hold raw blocks: the byte 0xEE, a 16-bit big-endian sample count, a 16-bit big-endian place in the excitation
// history, then that many 16-bit big-endian samples. Each is played as a frame of its own length (at most a frame's
// 432 samples) and written into the history from that place (what falls past the history's end is dropped); the
// stream header, when the input starts a stream, and the coded frames follow the last of them. A multichannel
// stream's chunks begin each channel's data with one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace audio {

class SndBitReader {
public:
    void Reset(std::span<const uint8_t> data);
    /// The next `bits` bits (1..16), least significant first.
    [[nodiscard]] uint32_t Read(int bits);
    [[nodiscard]] bool Overrun() const { return overrun_; }
    /// The next whole byte while no bit of it has been read; nothing in the middle of a byte or past the data.
    [[nodiscard]] std::optional<uint8_t> PeekAlignedByte() const;

private:
    std::span<const uint8_t> data_;
    size_t position_ = 0;
    uint32_t buffer_ = 0;
    int count_ = 0;
    bool overrun_ = false;
};

class SndSpeechDecoder {
public:
    /// Reads the stream header at the start of `data`; false when the data is too short for it.
    [[nodiscard]] bool Start(std::span<const uint8_t> data);
    /// Continues the same stream from new data (a chunk that joins the one before), keeping the frame state.
    void SetInput(std::span<const uint8_t> data)
    {
        bits_.Reset(data);
        rawAllowed_ = true;
    }
    /// Decodes up to `frames` samples; fewer when the data ends.
    [[nodiscard]] int Decode(int frames, float* out);

private:
    static constexpr int kZeroRun = 1 << 20;
    int ReadValue(int& state, bool large);
    void ReadExcitation(std::span<float> values, bool large);
    void Synthesise(const std::array<float, 12>& target, std::span<const float> excitation);
    bool DecodeFrame();
    bool ReadHeader();
    bool RawFrame();

    SndBitReader bits_;
    bool modeFlag_ = false;
    int threshold_ = 32;
    std::array<float, 64> gains_{};
    std::array<float, 12> k_{};
    std::array<float, 12> memory_{};
    std::array<float, 216> history_{};
    std::array<float, 432> frame_{};
    int frameLength_ = 0;
    int left_ = 0;
    bool rawAllowed_ = false;     // no coded bit has been read since the input began
    bool headerPending_ = false;  // the stream's header follows its leading raw blocks
};

}  // namespace audio
