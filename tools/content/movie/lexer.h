// The tokens of movie sources: names, numbers, quoted texts and punctuation, each with the line it starts on.
// Comments run from "//" to the line's end or between "/*" and "*/".
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content::movie {

enum class TokenKind { Name, Number, Text, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  ///< the name, the punctuation or the text with its escapes undone
    double number = 0;
    size_t line = 0;
};

/// The tokens of a source, ending with one End token; a stray character or an open text is an error at its line.
[[nodiscard]] std::vector<Token> Tokenize(std::string_view source, const std::filesystem::path& file);

}  // namespace content::movie
