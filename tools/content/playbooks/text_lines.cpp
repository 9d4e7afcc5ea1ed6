/*
 * Splits a text into lines of words and hands the words out one at a time. The constructor does
 * all the splitting; afterwards a cursor moves forward through the words, and the reading methods
 * take the word under it or throw an error that carries the file and line number.
 */
#include "content/playbooks/text_lines.h"

#include <charconv>
#include <sstream>

namespace content::playbooks {

TextLine::TextLine(const std::filesystem::path& file, size_t number, const std::string& text)
    : file_(file), number_(number)
{
    // The indent counts characters, so a tab weighs as much as one blank.
    while (indent_ < text.size() && (text[indent_] == ' ' || text[indent_] == '\t'))
        ++indent_;
    size_t i = indent_;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '#')
            break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A `#` or a blank between quotes stays in the word, and "" gives an empty word. A quote
        // inside a bare word is an ordinary letter: ab"c is one word.
        if (c == '"') {
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos)
                Fail("a quoted text is not closed");
            words_.push_back(text.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' && text[end] != '#')
            ++end;
        words_.push_back(text.substr(i, end - i));
        i = end;
    }
}

void TextLine::Fail(const std::string& what) const
{
    throw Error(file_, number_, what);
}

// The cursor moves only on a match, so a caller can try one word after another.
bool TextLine::Accept(const std::string& word)
{
    const bool found = !AtEnd() && words_[next_] == word;
    next_ += found ? 1 : 0;
    return found;
}

void TextLine::Expect(const std::string& word)
{
    if (!Accept(word))
        Fail("expected `" + word + "`");
}

// The reference points into the line's own words and holds only as long as the line does.
const std::string& TextLine::Word(const std::string& what)
{
    if (AtEnd())
        Fail("expected " + what);
    return words_[next_++];
}

std::optional<std::string> TextLine::Peek() const
{
    if (AtEnd())
        return std::nullopt;
    return words_[next_];
}

int32_t TextLine::Integer(const std::string& what, int32_t least, int32_t most)
{
    const std::string& word = Word(what);
    int32_t value = 0;
    // The whole word must be used up: "0x10" parses as 0, stops at the x and is refused. A number
    // too large for int32_t is refused as well.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        Fail("`" + word + "` is not a number (" + what + ")");
    if (value < least || value > most)
        Fail(what + " " + word + " is not from " + std::to_string(least) + " to " + std::to_string(most));
    return value;
}

float TextLine::Real(const std::string& what)
{
    const std::string& word = Word(what);
    std::istringstream stream(word);
    float value = 0;
    stream >> value;
    // Reaching the end of the word proves that nothing follows the number, so "1.5x" fails.
    if (stream.fail() || !stream.eof())
        Fail("`" + word + "` is not a number (" + what + ")");
    return value;
}

void TextLine::ExpectEnd() const
{
    if (!AtEnd())
        Fail("unexpected `" + words_[next_] + "`");
}

std::vector<TextLine> ReadLines(const std::filesystem::path& file)
{
    std::istringstream text(ReadText(file));
    std::vector<TextLine> lines;
    size_t number = 0;
    for (std::string content; std::getline(text, content);) {
        // Blank lines and comments are dropped only after they are counted, so the numbers in
        // errors match the file.
        TextLine line(file, ++number, content);
        if (!line.AtEnd())
            lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace content::playbooks
