// The assembler of the play-call scripts: a readable text of conditions and results over the situation registers
// becomes the byte code that the match interprets. A result may name a play of the starter books, or a computer
// group whose plays are drawn by their weights from the situation's random register.
#pragma once

#include "content/playbooks/text_lines.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content::playbooks {

/// What a script may name of the books: plays by name, and each group's (play, weight) list; [0] offense, [1] defense.
struct ScriptNames {
    std::array<const std::map<std::string, int32_t>*, 2> plays{};
    std::array<const std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>>*, 2> groups{};
};

/// The script file: ten big-endian offsets (offense scripts 0-4, defense 0-4), then the scripts. Throws
/// content::Error naming the file and line of a fault.
[[nodiscard]] std::vector<uint8_t> AssembleCallScripts(const std::filesystem::path& file, const ScriptNames& names);

/// The register names of the situation, by number.
[[nodiscard]] const std::map<std::string, uint8_t>& CallScriptRegisters();

}  // namespace content::playbooks
