// The option catalogue (EOPT of the settings store) and "skivor.ini", the settings as a text file that the user may
// edit between runs. The file is read once at start-up and written when the program closes; a value that does not
// parse leaves its setting as it was.
#pragma once

#include "franchise/data/db.h"

#include <filesystem>

namespace franchise {

/// What a catalogue row says of its value: the text forms of the file and the choices of the options screens.
enum class OptionKind : int32_t { OffOn, NoYes, LowHigh, LowMediumHigh, Range, ListedNumber, Level, Choice, Text };

struct OptionDescriptor {
    OptionKind kind = OptionKind::OffOn;
    int32_t group = 0;
    int32_t choiceCount = 0;
    FourCc table = FourCc::None;
    std::string label;  ///< in upper case
};

DbResult OptionDescriptorRead(FourCc column, OptionDescriptor& option);
/// Empty for a choice that the option lacks.
[[nodiscard]] std::string OptionValueText(const OptionDescriptor& option, int32_t choice);
[[nodiscard]] std::optional<int32_t> OptionValueFromChoice(const OptionDescriptor& option, int32_t choice);
[[nodiscard]] std::optional<int32_t> OptionChoiceFromValue(const OptionDescriptor& option, int32_t value);
/// The stored value of a value text as the settings file writes it ("HIGH", "16"); nothing when it does not parse.
[[nodiscard]] std::optional<int32_t> OptionValueFromText(const OptionDescriptor& option, std::string_view text);
/// In upper case; empty for a group that does not exist.
[[nodiscard]] std::string OptionGroupName(int32_t group);

/// Where the user's copy of the file lives.
[[nodiscard]] std::filesystem::path IniDefaultPath();
/// Replaces the file whole, or leaves the old one; StreamFailure when it can't be written.
DbResult IniWriteSettings(const std::filesystem::path& file = IniDefaultPath());
/// Ok when there is no file. StreamFailure when there is one that can't be read.
DbResult IniReadSettings(const std::filesystem::path& file = IniDefaultPath());

}  // namespace franchise
