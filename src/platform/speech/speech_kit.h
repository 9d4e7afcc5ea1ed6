// The speech-recognition kit: matches spoken commands against the game's grammar of commands, over the host's
// PocketSphinx recogniser and its English acoustic model. It is set up in four steps from the three data items of
// the game's recognition data (the model's description, the pronunciations of the grammar's words, and the
// commands, each a number and its phrase); each step answers 0 for success. Samples are 16-bit mono at the rate the
// model item names. A recogniser listens for one utterance at a time: once speech has begun and ended again, or
// once it is flushed, its result is the best command of the grammar.
//
// Always: one recogniser exists at a time; every call on a kit that is not set up answers a failure and does
// nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::speech {

/// Flags that processing reports.
inline constexpr uint32_t kKitResultReady = 0x1;  ///< an utterance was decided and its result can be fetched
inline constexpr uint32_t kKitInSpeech = 0x2;
inline constexpr uint32_t kKitDecided = 0x4;  ///< the utterance has ended
inline constexpr int32_t kKitResetCount = -1;
inline constexpr int32_t kKitFlushCount = 0;

enum class KitStatus : int32_t {
    Ok = 0,
    ResultReady = 1,  ///< positive and odd: a result was made
    NotSetUp = -1,
    BadData = -2,
    HostFailed = -3,
};

/// Step one: the model item, lines "model NAME" (a folder under the host's model folder, or a full path) and "rate
/// N".
[[nodiscard]] int32_t KitSelectModel(std::span<const std::byte> modelItem);
/// Step two: the pronunciations item, lines "WORD PHONE PHONE ...".
[[nodiscard]] int32_t KitLoadPronunciations(std::span<const std::byte> wordsItem);
/// Step three: makes the recogniser for the model and the grammar of the commands item, lines "NUMBER PHRASE".
[[nodiscard]] int32_t KitBuildRecognizer(std::span<const std::byte> modelItem, std::span<const std::byte> commands);
/// Step four: binds the phrases of the commands item to their numbers; `bindings` of 1 makes them the answer of
/// every result.
[[nodiscard]] int32_t KitBindCommands(std::span<const std::byte> commands, const std::byte* const* wordsItem,
                                      int32_t bindings);
/// Frees the recogniser; the set-up must be run again.
void KitRelease();
[[nodiscard]] bool KitReady();

/// Feeds samples: a count of kKitResetCount (with no samples) starts a new utterance, kKitFlushCount ends the
/// current one and decides it. `flags` gets the kKit* bits.
[[nodiscard]] KitStatus KitProcess(const int16_t* samples, int32_t count, uint32_t& flags);

/// The decided utterance: its command numbers (best first) and a confidence from 0 to 1 for each; `valid` is false
/// when nothing in the grammar was heard.
[[nodiscard]] KitStatus KitResult(std::vector<int32_t>& commands, std::vector<float>& scores, bool& valid);

/// The sample rate the model item asked for.
[[nodiscard]] uint32_t KitSampleRate();

/// The host's folder of recognition models, where a model item's name is looked up.
[[nodiscard]] std::string KitModelFolder();

}  // namespace platform::speech
