/*
 * Finds listed words in a text despite case, repeated letters and separators put between letters,
 * and overwrites them in place with mask characters. Words wait in the filter as plain strings
 * until NameFilterCompile turns each into a small automaton and merges them into one, so a text is
 * read in a single pass however many words there are. During that pass HitMasker traces each hit
 * back to its place in the text and decides whether it fills a whole word. NameFilterLoad builds
 * the shared filter that NameIsOffensive uses; without it no name is offensive.
 */
#include "franchise/records/services/name_filter.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/on_demand.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace franchise {

namespace {

constexpr int32_t kEndClass = 0;
constexpr int32_t kSeparatorClass = 32;
// Bits, so a word can carry both, and a merged state carries those of all its words.
constexpr int16_t kLeadingWildcard = 1;
constexpr int16_t kTrailingWildcard = 2;
constexpr char kWildcard = '*';
constexpr size_t kLetterRing = 32;  ///< how far back the start of a hit can be looked up
constexpr size_t kAlphabet = WordAutomaton::kAlphabet;

struct FilterState {
    // Null until NameFilterLoad and again after NameFilterUnload; NameFilterApply takes null as a
    // filter that finds nothing.
    std::unique_ptr<NameFilter> filter;
};

FilterState& State()
{
    static FilterState state;
    return state;
}

/// Letters by their place in the alphabet whatever their case, the zero byte as the end, all else as a separator.
[[nodiscard]] int32_t ClassOf(char c)
{
    // Unsigned first, so that bytes from 128 up compare as large values and end as separators. 'A'
    // and 'a' both give 1, 'Z' and 'z' 26, and a digit is a separator.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0)
        return kEndClass;
    if (byte >= 'A' && byte <= 'Z')
        return byte - 'A' + 1;
    if (byte >= 'a' && byte <= 'z')
        return byte - 'a' + 1;
    return kSeparatorClass;
}

struct PreparedWord {
    std::vector<int32_t> letters;  ///< repeated letters collapsed, as they are read in a text
    int16_t flags = 0;
};

// Reduces a word to the form in which NameFilterApply feeds a text to the automaton; the two must
// collapse letters alike or the word is never found. "*Book*" becomes b, o, k with both wildcard
// flags.
[[nodiscard]] PreparedWord Prepare(std::string_view word)
{
    PreparedWord prepared;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == kWildcard) {
            // A wildcard anywhere but in the first place counts as trailing, even between letters.
            prepared.flags = static_cast<int16_t>(prepared.flags | (i == 0 ? kLeadingWildcard : kTrailingWildcard));
            continue;
        }
        const int32_t letter = ClassOf(word[i]);
        if (letter == kEndClass)
            break;
        // Separators never reach the automaton in a text, so a word cannot hold one.
        if (letter == kSeparatorClass)
            continue;
        if (prepared.letters.empty() || prepared.letters.back() != letter)
            prepared.letters.push_back(letter);
    }
    return prepared;
}

// All transitions lead to state 0, the start, and no state accepts; the callers fill in only what
// differs.
[[nodiscard]] std::unique_ptr<WordAutomaton> EmptyAutomaton(size_t states)
{
    auto automaton = std::make_unique<WordAutomaton>();
    automaton->stateCount = static_cast<int16_t>(states);
    automaton->transitions.assign(states * kAlphabet, 0);
    automaton->flags.assign(states, 0);
    automaton->shortest.assign(states, WordAutomaton::kNoLength);
    automaton->longest.assign(states, 0);
    return automaton;
}

// Acceptance is stored as a length, so a state accepts as soon as `shortest` is set.
[[nodiscard]] bool Accepting(const WordAutomaton& automaton, int32_t state)
{
    return automaton.shortest[static_cast<size_t>(state)] != WordAutomaton::kNoLength;
}

/// The letters w[from..to) equal the word's first letters.
[[nodiscard]] bool BordersMatch(const std::vector<int32_t>& w, size_t from, size_t to)
{
    return std::equal(w.begin() + static_cast<std::ptrdiff_t>(from), w.begin() + static_cast<std::ptrdiff_t>(to),
                      w.begin());
}

/// Combines a stack's two newest automata into one.
void CombineTop(std::vector<std::unique_ptr<WordAutomaton>>& stack)
{
    // Takes two entries without a check, so callers make sure that the stack holds more than one.
    std::unique_ptr<WordAutomaton> second = std::move(stack.back());
    stack.pop_back();
    std::unique_ptr<WordAutomaton> first = std::move(stack.back());
    stack.pop_back();
    std::unique_ptr<WordAutomaton> both = WordAutomatonCombine(*first, *second);
    // Past the size that a state number holds, the larger of the two is kept rather than nothing.
    stack.push_back(both                                      ? std::move(both)
                    : first->stateCount >= second->stateCount ? std::move(first)
                                                              : std::move(second));
}

/// Masks one hit that ends with the letter at `at`, when it fills a word of the text; true when it did.
class HitMasker {
public:
    HitMasker(NameFilter& filter, std::span<char> text, size_t length) : filter_(filter), text_(text), length_(length)
    {}

    // Must be called for a letter before Mask is, since Mask takes the newest entry as the end of
    // the hit.
    void Letter(size_t at) { ring_[letters_++ % kLetterRing] = at; }
    bool Mask(const WordAutomaton& automaton, int32_t state, size_t at, int32_t letter);
    [[nodiscard]] int32_t Masked() const { return maskedWords_; }

private:
    // Does not check the range, unlike WordChar, so `at` has to lie inside the text.
    [[nodiscard]] bool Separator(size_t at) const { return ClassOf(text_[at]) == kSeparatorClass; }
    [[nodiscard]] bool WordChar(size_t at) const { return at < length_ && ClassOf(text_[at]) != kSeparatorClass; }
    [[nodiscard]] size_t StartOfLetter(int64_t letter) const
    {
        // Letters are numbered from 0 and just the last 32 are kept. After 40 letters the oldest
        // is number 8, and a request for number 3 gives the place of number 8.
        const int64_t oldest = letters_ > kLetterRing ? static_cast<int64_t>(letters_ - kLetterRing) : 0;
        return ring_[static_cast<size_t>(std::max(letter, oldest)) % kLetterRing];
    }

    NameFilter& filter_;
    std::span<char> text_;
    size_t length_;
    std::array<size_t, kLetterRing> ring_{};
    size_t letters_ = 0;
    // Counts hits, not characters.
    int32_t maskedWords_ = 0;
};

// Works out the stretch of text that the hit covers, widens it for repeats and wildcards, and
// masks it only if it then runs from one word edge to another. With "cat" listed, "concat" is left
// alone because 'n' stands before the 'c'; with "*cat" the start moves back to 0 and all of it is
// masked.
bool HitMasker::Mask(const WordAutomaton& automaton, int32_t state, size_t at, int32_t letter)
{
    const auto index = static_cast<size_t>(state);
    const auto last = static_cast<int64_t>(letters_) - 1;
    // Begins with the shortest word that the state accepts; the longest one sets how far back the
    // start may move. After "cab" with "ab" and "cab" listed, start is 1 and furthest 0.
    size_t start = StartOfLetter(last - automaton.shortest[index] + 1);
    const size_t furthest = StartOfLetter(last - automaton.longest[index] + 1);
    // The place held a letter when it was recorded, but an earlier hit may have put a mask
    // character there since.
    while (start < at && Separator(start))
        ++start;
    while (start > furthest && start > 0 && !Separator(start - 1))
        --start;
    // Repeats of the last letter belong to the hit though the automaton never sees them: for
    // "bad", the hit in "baddd" ends after the last 'd'.
    size_t end = at + 1;
    while (end < length_ && ClassOf(text_[end]) == letter)
        ++end;
    if ((automaton.flags[index] & kLeadingWildcard) != 0) {
        while (start > 0 && !Separator(start - 1))
            --start;
    }
    if ((automaton.flags[index] & kTrailingWildcard) != 0) {
        while (WordChar(end))
            ++end;
    }
    // Tested after the widening, because wildcards are what let a hit inside a longer word reach
    // its edges.
    const bool startsWord = start == 0 || Separator(start - 1);
    const bool endsWord = end >= length_ || Separator(end);
    if (!startsWord || !endsWord)
        return false;
    while (start < end && Separator(start))
        ++start;
    while (end > start && Separator(end - 1))
        --end;
    const size_t maskLength = filter_.mask.size();
    // Separators inside the hit are overwritten too, so "c.a.t" loses all five characters.
    for (size_t i = start; i < end; ++i) {
        // The mask must hold at least one character, as the pick is taken modulo its size. The
        // running total in the filter lasts between texts, so the same word need not be masked
        // alike twice. From a total of 0 in state 3 the first picks are 4, 5 and 6, for a mask
        // longer than that.
        const size_t pick = (filter_.masked + 1 + index + static_cast<size_t>(maskedWords_)) % maskLength;
        text_[i] = filter_.mask[pick];
        ++filter_.masked;
    }
    ++maskedWords_;
    return true;
}

}  // namespace

// Builds one state for each number of letters matched so far, with the last one accepting. A word
// without letters, such as "*", gives null.
std::unique_ptr<WordAutomaton> WordAutomatonOf(std::string_view word)
{
    const PreparedWord prepared = Prepare(word);
    const std::vector<int32_t>& w = prepared.letters;
    // Leaves room for the start state: 32766 letters make 32767 states, the most that a 16-bit
    // count holds.
    const size_t length = std::min<size_t>(w.size(), std::numeric_limits<int16_t>::max() - 1);
    if (length == 0)
        return nullptr;
    std::unique_ptr<WordAutomaton> automaton = EmptyAutomaton(length + 1);
    const auto set = [&](size_t row, int32_t column, size_t target) {
        automaton->transitions[row * kAlphabet + static_cast<size_t>(column)] = static_cast<int16_t>(target);
    };
    for (size_t i = 0; i < length; ++i) {
        if (i + 1 < length)
            set(i, w[i], i + 1);
        else
            automaton->transitions[i * kAlphabet + static_cast<size_t>(w[i])] = static_cast<int16_t>(-(int32_t)length);
    }
    // On any other letter of the word, go on with the longest border that the letter extends.
    for (size_t i = 1; i < length; ++i) {
        // Only letters already read can continue a shorter match; any other keeps its transition
        // to the start.
        for (size_t k = 0; k < i; ++k) {
            const int32_t letter = w[k];
            if (letter == w[i] || std::find(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(k), letter) !=
                                      w.begin() + static_cast<std::ptrdiff_t>(k))
                continue;  // the forward transition, or a letter already done
            // The smallest shift that fits leaves the longest match. For "abac" after "aba", a 'b'
            // fits at shift 2, where "a" remains and 'b' follows, so the walk goes to state 2.
            for (size_t j = 1; j <= i; ++j) {
                if (BordersMatch(w, j, i) && letter == w[i - j]) {
                    set(i, letter, i - j + 1);
                    break;
                }
            }
        }
    }
    automaton->flags[length] = prepared.flags;
    automaton->shortest[length] = static_cast<int16_t>(length);
    automaton->longest[length] = static_cast<int16_t>(length);
    return automaton;
}

// Runs both automata side by side: each state of the result stands for a pair of their states, and
// it accepts when either of the pair does. Only pairs that can be reached get a number, which
// keeps the result far below the full product in ordinary lists. Null means that there were too
// many.
std::unique_ptr<WordAutomaton> WordAutomatonCombine(const WordAutomaton& a, const WordAutomaton& b)
{
    const auto bCount = static_cast<size_t>(b.stateCount);
    const auto pairOf = [&](int32_t x, int32_t y) { return static_cast<size_t>(x) * bCount + static_cast<size_t>(y); };
    // -1 stands for a pair not reached yet. The table has a place for every pair, so its memory
    // grows with the product of the two sizes.
    std::vector<int32_t> number(static_cast<size_t>(a.stateCount) * bCount, -1);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    struct Frame {
        int32_t x;
        int32_t y;
        int32_t column;
    };
    // States are numbered as a depth-first walk over the columns first reaches them.
    std::vector<Frame> walk{{0, 0, 0}};
    number[0] = 0;
    pairs.emplace_back(0, 0);
    while (!walk.empty()) {
        // A reference into `walk`, so it must not be used after the push_back below, which may
        // move the frames.
        Frame& top = walk.back();
        if (top.column == WordAutomaton::kAlphabet) {
            walk.pop_back();
            continue;
        }
        const int32_t column = top.column++;
        // The sign only marks acceptance; the state itself is the absolute value.
        const int32_t x = std::abs(a.At(top.x, column));
        const int32_t y = std::abs(b.At(top.y, column));
        if (number[pairOf(x, y)] >= 0)
            continue;
        // Numbers stop at 32766, so that both a state and its negative fit in 16 bits.
        if (pairs.size() >= static_cast<size_t>(std::numeric_limits<int16_t>::max()))
            return nullptr;
        number[pairOf(x, y)] = static_cast<int32_t>(pairs.size());
        pairs.emplace_back(x, y);
        walk.push_back({x, y, 0});
    }
    std::unique_ptr<WordAutomaton> both = EmptyAutomaton(pairs.size());
    for (size_t state = 0; state < pairs.size(); ++state) {
        const auto [x, y] = pairs[state];
        for (int32_t column = 0; column < WordAutomaton::kAlphabet; ++column) {
            const int32_t tx = std::abs(a.At(x, column));
            const int32_t ty = std::abs(b.At(y, column));
            const int32_t target = number[pairOf(tx, ty)];
            const bool accepting = Accepting(a, tx) || Accepting(b, ty);
            both->transitions[state * kAlphabet + static_cast<size_t>(column)] =
                static_cast<int16_t>(accepting ? -target : target);
        }
        // Merges what the two sides know of words ending here. "ab" and "cab" meet after "cab"
        // with shortest 2 and longest 3, and a wildcard of either one applies to the shared hit.
        for (const auto& [automaton, side] : {std::pair{&a, x}, std::pair{&b, y}}) {
            if (!Accepting(*automaton, side))
                continue;
            const auto from = static_cast<size_t>(side);
            both->flags[state] = static_cast<int16_t>(both->flags[state] | automaton->flags[from]);
            both->shortest[state] = std::min(both->shortest[state], automaton->shortest[from]);
            both->longest[state] = std::max(both->longest[state], automaton->longest[from]);
        }
    }
    return both;
}

std::unique_ptr<NameFilter> NameFilterCreate()
{
    return std::make_unique<NameFilter>();
}

void NameFilterAddWord(std::string_view word, NameFilter& filter)
{
    // Put in front, so NameFilterCompile takes the newest word first. Nothing is matched against
    // it until then.
    filter.words.insert(filter.words.begin(), std::string(word));
}

// Adds the waiting words to whatever the filter has compiled before, and returns how many of them
// had letters. With none it returns 0 and the earlier automaton stays in use.
int32_t NameFilterCompile(NameFilter& filter)
{
    std::vector<std::unique_ptr<WordAutomaton>> stack;
    uint32_t compiled = 0;
    for (const std::string& word : filter.words) {
        std::unique_ptr<WordAutomaton> automaton = WordAutomatonOf(word);
        if (!automaton)
            continue;
        stack.push_back(std::move(automaton));
        ++compiled;
        // Combined like a binary counter, so that automata of about one size meet.
        for (int ones = std::countr_one(compiled); ones > 0 && stack.size() > 1; --ones)
            CombineTop(stack);
    }
    filter.words.clear();
    while (stack.size() > 1)
        CombineTop(stack);
    if (stack.empty())
        return 0;
    if (filter.automaton) {
        // Goes below the new automaton so that CombineTop finds exactly these two.
        stack.insert(stack.begin(), std::move(filter.automaton));
        CombineTop(stack);
    }
    filter.automaton = std::move(stack.front());
    return static_cast<int32_t>(compiled);
}

// Returns the number of hits masked; the text keeps its length. Words added since the last compile
// are compiled first, so a caller need not do it.
int32_t NameFilterApply(NameFilter* filter, std::span<char> text)
{
    if (filter == nullptr || text.empty())
        return 0;
    if (!filter->words.empty())
        (void)NameFilterCompile(*filter);
    if (!filter->automaton)
        return 0;
    const WordAutomaton& automaton = *filter->automaton;
    // The text ends at its first zero byte, or at the span's end if it has none, so a fixed buffer
    // can be passed whole.
    const size_t length = static_cast<size_t>(std::ranges::find(text, '\0') - text.begin());
    HitMasker masker(*filter, text, length);
    size_t at = 0;
    while (at < length && ClassOf(text[at]) == kSeparatorClass)
        ++at;
    int32_t state = 0;
    // Matches no class, so the first letter is never taken for a repeat.
    int32_t previous = -1;
    for (; at < length; ++at) {
        // Read from the text as it now stands: a hit with a trailing wildcard may already have
        // masked characters ahead.
        const int32_t letter = ClassOf(text[at]);
        // A repeated letter, even across separators, reads as one; separators themselves are passed over.
        if (letter == previous || letter == kSeparatorClass)
            continue;
        const int16_t next = automaton.At(state, letter);
        masker.Letter(at);
        previous = letter;
        state = std::abs(next);
        // The scan goes on whether or not the hit was masked, so a text can have several.
        if (next < 0)
            (void)masker.Mask(automaton, state, at, letter);
    }
    return masker.Masked();
}

int32_t NameFilterApply(NameFilter* filter, std::string& text)
{
    return NameFilterApply(filter, std::span<char>(text.data(), text.size()));
}

// Drops the words but keeps the mask characters and the running total.
void NameFilterClear(NameFilter& filter)
{
    filter.words.clear();
    filter.automaton.reset();
}

DbResult NameFilterLoad(int32_t& words)
{
    words = 0;
    FilterState& state = State();
    // Replaces the shared filter before anything is read, so a failed load does not leave the old
    // words in force. Words read before a failure stay waiting and are compiled by the next
    // NameFilterApply.
    state.filter = NameFilterCreate();
    const OnDemandTable list({kConversationDb, "PRFW"_cc}, DataFile::Conversation);
    DB_TRY(list.Result());
    DbScan rows(DbTableList(kConversationDb, "PRFW"_cc), DbCond{});
    while (rows.Next())
        NameFilterAddWord(rows.Value("OSMB"_cc).Text(), *state.filter);
    DB_TRY(rows.Result());
    // May be less than the number of rows, as rows without letters are not counted.
    words = NameFilterCompile(*state.filter);
    return DbResult::Ok;
}

void NameFilterUnload()
{
    State().filter.reset();
}

// Besides answering, this masks the offending words in the caller's own string, so pass a copy if
// the name must be kept.
bool NameIsOffensive(std::string& text)
{
    return NameFilterApply(State().filter.get(), text) > 0;
}

}  // namespace franchise
