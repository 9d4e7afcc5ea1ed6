// The recognition data of the spoken commands, "VOICEREC.DAT", from content/voice/commands.txt: item 0 the
// pronunciation of every word the commands use, taken from the recogniser's English dictionary; item 1 the commands,
// a number and its phrase a line; item 2 the acoustic model and the sample rate that the headset records at.
#pragma once

#include "content/common/job.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content {

/// The host's English pronunciation dictionary, which the recogniser's model comes with.
inline constexpr const char* kPronunciationDictionary = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";

struct VoiceCommand {
    int32_t number = 0;
    std::string phrase;  ///< lower case, one space between words
};

/// The commands of a commands text; faults name the file and line.
[[nodiscard]] std::vector<VoiceCommand> ParseVoiceCommands(const std::string& text, const std::filesystem::path& file);

/// The three items: pronunciations, commands and model.
[[nodiscard]] std::vector<std::string> VoiceRecognitionItems(const std::vector<VoiceCommand>& commands,
                                                             const std::filesystem::path& dictionary,
                                                             const std::filesystem::path& file);

void CompileVoiceCommands(const Job& job);

}  // namespace content
