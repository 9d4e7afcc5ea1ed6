// Masks offensive words in a name that the user typed, in place. The listed words are compiled into one automaton
// over letters, so that one pass over a text finds every word even when its letters are repeated ("baaad") or
// spaced out by blanks, digits or punctuation ("b.a.d"). A word may start or end with "*" to stand for any letters
// of the text's word before or after it; without one, a hit counts only when it fills a word of the text.
#pragma once

#include "franchise/data/db.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace franchise {

/// A deterministic automaton over the 32 character classes; state 0 is the start. A negative transition -s goes to
/// state s, and a listed word ends there.
struct WordAutomaton {
    static constexpr int16_t kAlphabet = 32;
    static constexpr int16_t kNoLength = 1000;

    int16_t stateCount = 0;
    std::vector<int16_t> transitions;  ///< stateCount rows of kAlphabet
    std::vector<int16_t> flags;        ///< bit 0: a word ending here began with "*"; bit 1: one ended with "*"
    std::vector<int16_t> shortest;     ///< fewest letters of a word ending here; kNoLength for none
    std::vector<int16_t> longest;

    [[nodiscard]] int16_t At(int32_t state, int32_t column) const
    {
        return transitions[static_cast<size_t>(state * kAlphabet + column)];
    }
};

struct NameFilter {
    std::vector<std::string> words;  ///< added since the last compilation, newest first
    std::unique_ptr<WordAutomaton> automaton;
    std::string mask = "#*%!@%&*$";
    uint32_t masked = 0;  ///< characters replaced so far, which picks the next mask character
};

[[nodiscard]] std::unique_ptr<NameFilter> NameFilterCreate();
/// Adds a word to be compiled with the next compilation; the words compiled before stay in force.
void NameFilterAddWord(std::string_view word, NameFilter& filter);
/// Compiles the added words, together with those compiled before; the number of words added.
int32_t NameFilterCompile(NameFilter& filter);
/// Masks every hit in the text; the number of words masked. Words added since the last compilation are compiled
/// first.
int32_t NameFilterApply(NameFilter* filter, std::span<char> text);
int32_t NameFilterApply(NameFilter* filter, std::string& text);
/// Forgets every word, compiled or not.
void NameFilterClear(NameFilter& filter);

/// The filter of the game, from the word list of the conversation database; the number of words. A list that can't
/// be read gives a filter that masks nothing, and its failure.
DbResult NameFilterLoad(int32_t& words);
void NameFilterUnload();
/// Masks the text with the game's filter; true when a word was masked.
[[nodiscard]] bool NameIsOffensive(std::string& text);

/// The automaton of one word as it is listed, with its wildcards; none for a word without letters.
[[nodiscard]] std::unique_ptr<WordAutomaton> WordAutomatonOf(std::string_view word);
/// One automaton that finds what either finds.
[[nodiscard]] std::unique_ptr<WordAutomaton> WordAutomatonCombine(const WordAutomaton& a, const WordAutomaton& b);

}  // namespace franchise
