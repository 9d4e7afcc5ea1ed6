// The speech codec's decoder state: a least-significant-bit-first reader, the stream header's gain table, the
// reflection coefficients, the synthesis filter's memory and the excitation history. Reading past the data gives
// zero bits and is reported, so a cut stream ends instead of being read past its end.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace audio {

class SndBitReader {
public:
    void Reset(std::span<const uint8_t> data);
    /// The next `bits` bits (1..16), least significant first.
    [[nodiscard]] uint32_t Read(int bits);
    [[nodiscard]] bool Overrun() const { return overrun_; }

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
    void SetInput(std::span<const uint8_t> data) { bits_.Reset(data); }
    /// Decodes up to `frames` samples; fewer when the data ends.
    [[nodiscard]] int Decode(int frames, float* out);

private:
    static constexpr int kZeroRun = 1 << 20;
    int ReadValue(int& state, bool large);
    void ReadExcitation(std::span<float> values, bool large);
    void Synthesise(const std::array<float, 12>& target, std::span<const float> excitation);
    bool DecodeFrame();

    SndBitReader bits_;
    bool modeFlag_ = false;
    int threshold_ = 32;
    std::array<float, 64> gains_{};
    std::array<float, 12> k_{};
    std::array<float, 12> memory_{};
    std::array<float, 216> history_{};
    std::array<float, 432> frame_{};
    int left_ = 0;
};

}  // namespace audio
