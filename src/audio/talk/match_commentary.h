// The match's commentary: the phrase library started with the match's sound, its banks and recorded lines loaded
// from "speech.dat", and the pieces of each sentence played one after another on a stream of the sound library.
// It owns the loaded bytes (the library writes into them while it runs) and the stream. The match only requests
// commentary; nothing here changes the match, and a match plays the same with the commentary stopped.
//
// "speech.dat" is a resource file: item 0 a directory ("TALK", u16 bank count B, u16 group count G, u32 sample
// rate, then for each bank its channel byte and three zero bytes), items 1..B the banks, then for each group its
// record and then its 16-bit mono samples. Every count and length is checked before anything is registered.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace core {
struct ResFileT;
}

namespace audio {

inline constexpr std::string_view kCommentaryFile = "speech.dat";
inline constexpr int32_t kCommentaryGroupCapacity = 128;
inline constexpr int kCommentaryChannel = 0;

/// Starts the phrase library and loads the file's banks and groups; false, with everything stopped again, when
/// the library is already running or the file is damaged. The file may be closed afterwards.
[[nodiscard]] bool CommentaryStart(core::ResFileT* file, uint32_t seed);
/// The same from "speech.dat" beside the game; false when it is missing.
[[nodiscard]] bool CommentaryStartFromDisk(uint32_t seed);
void CommentaryStop();
[[nodiscard]] bool CommentaryRunning();
/// Once a frame: when the commentary's stream has finished its sentence, the next one of the channel is spoken.
void CommentaryFrame();
/// Whether a sentence is still being heard.
[[nodiscard]] bool CommentarySpeaking();

/// One piece of what was said: its group, and where its samples lie in the group's sound.
struct CommentaryPiece {
    uint16_t group = 0;
    uint16_t subId = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
};
/// The pieces of the sentence spoken last, in order, for subtitles and the log.
[[nodiscard]] std::span<const CommentaryPiece> CommentaryLastSentence();

}  // namespace audio
