// Two very small readers: switches on the command line, and the numbers of a layout file.
#pragma once

#include <cstdint>
#include <string_view>

namespace core {

/// Whether the lower-case word occurs anywhere in the text, in any case. An empty text holds none.
[[nodiscard]] bool CommandLineHasSwitch(std::string_view commandLine, std::string_view word);

/// Moves the cursor past white space and comments, which run from ';' to the end of the line.
void SkipConfigSpace(std::string_view& cursor);

/// The next number, after which the cursor has passed its leading digits; 0 when no number follows.
[[nodiscard]] float ReadConfigNumber(std::string_view& cursor);

struct ConfigLayout {
    /// The text gives each group's values in the order first, third, second, fourth.
    float firstGroup[4];
    float secondGroup[4];
    uint16_t width;
    uint16_t height;
};

[[nodiscard]] ConfigLayout ReadConfigLayout(std::string_view text);

}  // namespace core
