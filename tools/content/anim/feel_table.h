// The feel table of the animation data file, from content/anims/feel.table: the moods that people on the field take
// after a play. Each line `row KEYS... -> MOOD` gives the nine keys of a situation in the order of match::FeelKey and
// the mood (a match::Mood name); a key is `*` (anything), a number (equal), or a number after `!`, `<`, `<=`, `>`,
// `>=` or `&` (all those bits). Situation and mood keys may be named. Rows are searched in the file's order.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace content {

/// The item bytes of the table; a bad line is an error that names the file and the line.
[[nodiscard]] std::vector<std::byte> CompileFeelTable(std::string_view text, const std::filesystem::path& file);

}  // namespace content
