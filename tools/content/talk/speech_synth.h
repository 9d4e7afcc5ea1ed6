// Speaks lines of text as 16-bit mono samples with the system's speech synthesiser, once per line: each line's
// samples are kept in a cache folder under the hash of its voice and text, so that a build speaks only new lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content::talk {

inline constexpr uint32_t kSpeechRate = 22050;

class SpeechSynth {
public:
    /// Throws when the synthesiser cannot start or has no such voice.
    SpeechSynth(std::filesystem::path cache, std::string voice);
    ~SpeechSynth();
    SpeechSynth(const SpeechSynth&) = delete;
    SpeechSynth& operator=(const SpeechSynth&) = delete;

    /// The line's samples at `kSpeechRate`; throws when it cannot be spoken.
    [[nodiscard]] std::vector<int16_t> Speak(const std::string& text);

private:
    void Start();
    std::filesystem::path cache_;
    std::string voice_;
    bool started_ = false;
};

}  // namespace content::talk
