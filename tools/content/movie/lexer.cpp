/*
 * Turns the text of a movie source into a flat list of tokens in one pass from left to right.
 * `Tokenize` skips blanks and comments, then picks the token's kind from its first character,
 * while the helpers above it decide which characters make up a name and what an escape stands for.
 * A running line number goes into the tokens and the errors. Input that fits no kind ends the pass
 * with an `Error`.
 */
#include "content/movie/lexer.h"

#include "content/common/job.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace content::movie {
namespace {

/// Longest first, so that "===" is not read as "==" and "=".
constexpr std::array<std::string_view, 44> kPunctuation{
    ">>>=", "===", "!==", ">>>", "<<=", ">>=", "==", "!=", "<=", ">=", "&&", "||", "++", "--", "+=",
    "-=",   "*=",  "/=",  "%=",  "<<",  ">>",  "{",  "}",  "(",  ")",  "[",  "]",  ";",  ",",  ".",
    ":",    "?",   "+",   "-",   "*",   "/",   "%",  "<",  ">",  "=",  "!",  "&",  "|",  "^"};

bool StartsName(char c)
{
    // The cast keeps bytes above 0x7F from reaching `isalpha` as negative values, for which its
    // behaviour is undefined.
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

bool InName(char c)
{
    return StartsName(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}

char Unescape(char c)
{
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case '0':
        return '\0';
    default:
        // Other escapes yield the character itself, which is how a quote or a backslash gets into
        // a text.
        return c;
    }
}

}  // namespace

std::vector<Token> Tokenize(std::string_view source, const std::filesystem::path& file)
{
    std::vector<Token> tokens;
    size_t line = 1;
    size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
            continue;
        }
        // Comments are tried before punctuation, else "//" would come out as two "/" tokens. The
        // newline is left for the next round, which counts it.
        if (source.substr(i, 2) == "//") {
            while (i < source.size() && source[i] != '\n')
                ++i;
            continue;
        }
        if (source.substr(i, 2) == "/*") {
            // Kept for the error, because `line` has moved on to the end of the source by the time
            // an open comment is noticed.
            const size_t start = line;
            i += 2;
            while (i < source.size() && source.substr(i, 2) != "*/") {
                line += source[i] == '\n' ? 1 : 0;
                ++i;
            }
            if (i >= source.size())
                throw Error(file, start, "a comment is not closed");
            i += 2;
            continue;
        }
        Token token;
        token.line = line;
        if (StartsName(c)) {
            const size_t start = i;
            while (i < source.size() && InName(source[i]))
                ++i;
            token.kind = TokenKind::Name;
            token.text = source.substr(start, i - start);
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
                   (c == '.' && i + 1 < source.size() && std::isdigit(static_cast<unsigned char>(source[i + 1])))) {
            const std::string rest(source.substr(i, std::min<size_t>(64, source.size() - i)));
            char* end = nullptr;
            const bool hex = rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
            token.number =
                hex ? static_cast<double>(std::strtoull(rest.c_str(), &end, 16)) : std::strtod(rest.c_str(), &end);
            token.kind = TokenKind::Number;
            token.text = rest.substr(0, static_cast<size_t>(end - rest.c_str()));
            i += token.text.size();
            // Catches `12px`, and also `0x` without digits, where `strtoull` takes just the 0 and
            // stops at the `x`.
            if (i < source.size() && InName(source[i]))
                throw Error(file, line, "a number runs into \"" + std::string(1, source[i]) + "\"");
        } else if (c == '"' || c == '\'') {
            ++i;
            token.kind = TokenKind::Text;
            while (i < source.size() && source[i] != c) {
                if (source[i] == '\n')
                    throw Error(file, line, "a text is not closed on its line");
                if (source[i] == '\\' && i + 1 < source.size())
                    token.text += Unescape(source[++i]);
                else
                    token.text += source[i];
                ++i;
            }
            if (i >= source.size())
                throw Error(file, line, "a text is not closed");
            ++i;
        } else {
            for (const std::string_view punct : kPunctuation) {
                // Near the end of the source `substr` returns fewer characters, so a longer sign
                // simply does not match.
                if (source.substr(i, punct.size()) == punct) {
                    token.kind = TokenKind::Punct;
                    token.text = punct;
                    break;
                }
            }
            if (token.kind != TokenKind::Punct)
                throw Error(file, line, "unexpected character \"" + std::string(1, c) + "\"");
            i += token.text.size();
        }
        tokens.push_back(std::move(token));
    }
    // The parser looks ahead without bounds checks of its own and relies on this last token being
    // there, even for an empty source.
    tokens.push_back({TokenKind::End, "end of file", 0, line});
    return tokens;
}

}  // namespace content::movie
