// Building a sentence: the conditions are evaluated, the wordings ordered by weight, and the first wording whose
// conditions, key masks and argument presence fit is filled position by position from its groups; the pieces are
// then picked at random, or searched for a combination that keeps within the duration cap and agrees across
// positions. Emitting announces what the sentence used and hands its pieces to the host.

#include "audio/talk/sentence_builder.h"
#include "audio/talk/talk_state.h"

#include <algorithm>

namespace audio {

namespace {

constexpr int32_t kChanceRange = 100;
constexpr int32_t kShortMode = 1;
constexpr int32_t kAlternateMode = 2;
// Condition answers are held in one 32-bit word, one bit a condition.
constexpr int kMaxConditionBits = 32;
// An attribute value is used as a bit number in 32-bit masks, so 31 is the highest that can be
// tested.
constexpr int kMaxAttributeValue = 31;
constexpr int kPresenceArguments = 16;
constexpr uint8_t kVariableNumberMask = 0x7F;
/// Combinations a duration or agreement search may try: a damaged bank's search must end in good time.
constexpr uint64_t kMaxCombinations = 1u << 16;

// Two bits an argument, so sixteen arguments fill one 32-bit word. Codes 0 and 3 both leave the
// argument's key bit clear.
enum class PresenceCode : uint32_t { Ignore = 0, NonZero = 1, NotMinusOne = 2, IgnoreToo = 3 };

// One position during the build. Its candidates are the run from first to first + count in the
// shared list, and pick is an index into that whole list, not into the run. A section of -1 means
// that no section restricts the group.
struct SlotWork {
    int32_t handle = -1;
    int tableIndex = -1;
    int32_t section = -1;
    int first = 0;
    int count = 0;
    int pick = 0;
    bool done = false;
};

/// The build work area: one entry a position and the candidates of all positions, each position's a run.
struct Work {
    // The span is writable because a wording's variables and the bank's memory bytes are stored in
    // the bank itself.
    std::span<uint8_t> bank;
    SpchBankLayout bankLayout;
    SpchPhraseLayout phrase;
    SpchVariantLayout variant;
    const SpchBlock* request = nullptr;
    std::array<SlotWork, kSpchMaxSlots> slots{};
    std::array<uint8_t, kSpchMaxCandidates> candidates{};
    int candidateCount = 0;
};

// The low five bits are the value and the top three a power of four: 0x45 is 5 << 4 = 80. The
// largest code gives 31 << 14 = 507904, so the sum over 100 wordings still fits in 31 bits.
[[nodiscard]] uint32_t WeightOf(uint8_t code)
{
    return (code & 0x1Fu) << (2u * (code >> 5));
}

[[nodiscard]] bool ModeAllows(SpchModeRule rule, int32_t mode)
{
    switch (rule) {
    case SpchModeRule::AnyMode:
        return true;
    case SpchModeRule::OnlyAlternate:
        return mode == kAlternateMode;
    case SpchModeRule::NotAlternate:
        return mode != kAlternateMode;
    case SpchModeRule::Never:
        return false;
    }
    return false;
}

// A number beyond the wording's variables reads as 0, which is also the value of a variable not
// yet set, so a position that uses such a number is never filled.
[[nodiscard]] uint32_t Variable(const Work& w, uint8_t target)
{
    const uint32_t number = target & kVariableNumberMask;
    return number < w.variant.variableCount ? SpchRead32(w.bank, w.variant.variables + 4 * number) : 0;
}

void SetVariable(Work& w, uint8_t target, uint32_t value)
{
    const uint32_t number = target & kVariableNumberMask;
    if (number < w.variant.variableCount)
        SpchWrite32(w.bank, w.variant.variables + 4 * number, value);
}

// The variables keep their values in the bank between builds, so they must be cleared before they
// collect new ones.
void ClearVariables(Work& w)
{
    for (uint32_t i = 0; i < w.variant.variableCount; ++i)
        SpchWrite32(w.bank, w.variant.variables + 4 * i, 0);
}

// The value for no target, 255, has the variable bit set too and must be ruled out first. For
// example 0x82 names variable 2, while 0x02 names memory byte 2.
[[nodiscard]] bool IsVariable(uint8_t target)
{
    return target != kSpchNone && (target & kSpchVariableTarget) != 0;
}

[[nodiscard]] bool IsMemory(uint8_t target)
{
    return target != kSpchNone && (target & kSpchVariableTarget) == 0;
}

[[nodiscard]] SpchSlotLayout SlotAt(const Work& w, int s)
{
    return *SpchReadSlot(w.bank, SpchSlotAt(w.bank, w.variant, s));  // checked at registration
}

// Conditions.

struct ConditionMasks {
    uint32_t isTrue = 0;
    uint32_t undecided = 0;
};

void EvaluateOne(const Work& w, int c, int32_t value, ConditionMasks& masks)
{
    const uint32_t at = w.phrase.conditions + 3u * static_cast<uint32_t>(c);
    // A condition entry takes three bytes: the first goes to the evaluator, the second is an
    // argument index. Without an evaluator every condition is undecided, so none of them can rule
    // out a wording.
    const int answer = Spch().evaluator != nullptr
                           ? Spch().evaluator(w.request->Id(), w.bank[at], value, w.bankLayout.groupNumber)
                           : -1;
    // Conditions from the 33rd on are still put to the evaluator, but their answers have no bit to
    // go to.
    if (c >= kMaxConditionBits)
        return;
    const uint32_t bit = 1u << (31 - c);
    if (answer > 0)
        masks.isTrue |= bit;
    else if (answer < 0)
        masks.undecided |= bit;
}

[[nodiscard]] ConditionMasks EvaluateConditions(const Work& w)
{
    ConditionMasks masks;
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < w.phrase.conditionCount; ++c) {
            const uint8_t argument = w.bank[w.phrase.conditions + 3u * static_cast<uint32_t>(c) + 1];
            // The first pass takes the conditions with an argument, the second those without,
            // which are asked with the value 0. The evaluator therefore sees them in that order
            // rather than in table order.
            if ((pass == 0) == (argument != 0))
                EvaluateOne(w, c, pass == 0 ? w.request->Argument(argument) : 0, masks);
        }
    }
    return masks;
}

/// A row of a condition table as a word: condition c at bit 31 - c.
[[nodiscard]] uint32_t ConditionRow(const Work& w, uint32_t rowAt)
{
    uint32_t row = 0;
    // The first byte goes to the top of the word, to match the bits that EvaluateOne sets. For ten
    // conditions the bytes 0xC0 0x40 become 0xC0400000, which marks conditions 0, 1 and 9.
    const uint32_t bytes = std::min<uint32_t>(w.phrase.ConditionRowBytes(), 4);
    for (uint32_t i = 0; i < bytes; ++i)
        row |= static_cast<uint32_t>(w.bank[rowAt + i]) << (24 - 8 * i);
    return row;
}

[[nodiscard]] bool ConditionsFit(const Work& w, int v, const ConditionMasks& masks)
{
    // More conditions than a word can hold are not tested at all, and every wording fits.
    if (w.phrase.conditionCount > kMaxConditionBits)
        return true;
    const uint32_t rowBytes = w.phrase.ConditionRowBytes();
    // The table holds a row of required answers for each wording, followed by a row for each that
    // tells which conditions matter to it.
    const uint32_t required = ConditionRow(w, w.phrase.conditionTables + rowBytes * static_cast<uint32_t>(v));
    const uint32_t care =
        ConditionRow(w, w.phrase.conditionTables + rowBytes * (w.phrase.variantCount + static_cast<uint32_t>(v)));
    // An undecided condition is dropped from the comparison. If conditions 0 and 1 matter and only
    // 0 must be true, the wording fits when 0 is true and 1 is false or undecided.
    const uint32_t decided = care & ~masks.undecided;
    return (decided & masks.isTrue) == (decided & required);
}

// Wording order and fit.

[[nodiscard]] int OrderVariants(const Work& w, std::array<uint8_t, kSpchMaxVariants>& order)
{
    // Draws wordings without replacement, each with a chance in proportion to its weight. With
    // weights 5, 0 and 3 a draw of 6 passes wording 0 (6 - 5 = 1) and wording 1, and falls in
    // wording 2 (1 - 3 = -2). Wording 0 follows from the remaining total of 5, and wording 1 comes
    // last.
    std::array<uint32_t, kSpchMaxVariants> weights{};
    uint32_t total = 0;
    const int count = w.phrase.variantCount;
    for (int v = 0; v < count; ++v) {
        weights[static_cast<size_t>(v)] = WeightOf(w.bank[SpchVariantAt(w.bank, w.phrase, v)]);
        total += weights[static_cast<size_t>(v)];
    }
    int ordered = 0;
    while (total > 0) {
        // The signed 64-bit remainder can go below zero when a 32-bit unsigned weight is taken
        // from it; in unsigned arithmetic the test below would never hold.
        int64_t rest = SpchRandom(static_cast<int32_t>(total));
        int v = 0;
        for (; v < count; ++v) {
            rest -= weights[static_cast<size_t>(v)];
            if (rest < 0)
                break;
        }
        order[static_cast<size_t>(ordered++)] = static_cast<uint8_t>(v);
        total -= weights[static_cast<size_t>(v)];
        weights[static_cast<size_t>(v)] = 0;
    }
    // Wordings of weight 0 are a last resort in table order. The weights are read from the bank
    // again, because the draw has set those of the drawn wordings to 0 as well.
    for (int v = 0; v < count; ++v) {
        if (WeightOf(w.bank[SpchVariantAt(w.bank, w.phrase, v)]) == 0)
            order[static_cast<size_t>(ordered++)] = static_cast<uint8_t>(v);
    }
    return ordered;
}

// Makes a key with bit a - 1 set for each argument that counts as given. With code 1 for argument
// 1 and code 2 for argument 2, the values 7 and -1 give the key 1. A missing argument reads as 0,
// so under code 2 it counts as given.
[[nodiscard]] uint32_t PresenceKey(const Work& w)
{
    const uint32_t codes = SpchRead32(w.bank, w.phrase.presence);
    uint32_t key = 0;
    for (uint32_t a = 1; a <= kPresenceArguments; ++a) {
        const auto code = static_cast<PresenceCode>((codes >> (2 * (a - 1))) & 3u);
        const int32_t value = w.request->Argument(a);
        if ((code == PresenceCode::NonZero && value != 0) || (code == PresenceCode::NotMinusOne && value != -1))
            key |= 1u << (a - 1);
    }
    return key;
}

[[nodiscard]] bool KeyMasksFit(const Work& w)
{
    for (uint32_t k = 0; k < w.variant.keyMaskCount; ++k) {
        const uint32_t mask = SpchRead32(w.bank, w.variant.keyMasks + 4 * k);
        const uint8_t argument = w.bank[w.phrase.keyFields + 3 * k + 1];
        // One shared bit is enough to pass: the mask 0b0110 admits the argument 0b0100. A mask of
        // 0 admits any argument.
        if (mask != 0 && (mask & static_cast<uint32_t>(w.request->Argument(argument))) == 0)
            return false;
    }
    return true;
}

// Filling the positions.

[[nodiscard]] int ResolveGroup(const Work& w, const SpchSlotLayout& slot, int32_t& section)
{
    section = -1;
    const auto id = static_cast<uint16_t>(slot.groupId);
    const int32_t argument = w.request->Argument(slot.argument);
    switch (static_cast<SpchGroupSelection>(slot.selection)) {
    case SpchGroupSelection::FirstWithId:
        return SpchFindGroupById(id);
    case SpchGroupSelection::BySubId:
        // The sub-id is the low half of the argument; higher bits are ignored.
        return SpchFindGroup(id, static_cast<uint16_t>(argument & 0xFFFF));
    case SpchGroupSelection::BySection: {
        const int index = SpchFindGroupById(id);
        if (index < 0)
            return -1;
        const auto layout = SpchReadGroup(SpchGroups()[static_cast<size_t>(index)].group);
        // The argument becomes a row number in the group's section map, so it must lie below the
        // section count, and the group must have sections.
        if (!layout || layout->sectionCount == kSpchNoSections || argument < 0 || argument >= layout->sectionCount)
            return -1;
        section = argument;
        return index;
    }
    }
    return -1;
}

// Tells FillSlots to put the position off, since its candidates cannot be tested before another
// position has defined the variable.
[[nodiscard]] bool UsesUnsetVariable(const Work& w, const SpchSlotLayout& slot)
{
    for (int j = 0; j < slot.attributeCount; ++j) {
        const SpchAttributeRecord record = SpchReadAttribute(w.bank, slot, j);
        if (record.source == kSpchSourceUse && IsVariable(record.target) && Variable(w, record.target) == 0)
            return true;
    }
    return false;
}

[[nodiscard]] bool Qualifies(const Work& w, const SpchSlotLayout& slot, std::span<const uint8_t> group,
                             const SpchGroupLayout& layout, int e, int32_t section)
{
    // The position and the group may have different numbers of attributes; only those that both
    // have are compared.
    for (int j = 0; j < slot.attributeCount && j < layout.attributeCount; ++j) {
        const SpchAttributeRecord record = SpchReadAttribute(w.bank, slot, j);
        const uint8_t v = SpchElementValue(group, layout, e, j);
        // The range test must come first, as a shift by 32 or more is undefined.
        if (v > kMaxAttributeValue || (record.allowed & (1u << v)) == 0)
            return false;
        const uint32_t bit = 1u << v;
        // Sources 1 to 253 are argument indices, and the argument is a set of permitted values: an
        // argument of 0b1010 lets the values 1 and 3 through.
        if (record.source != kSpchSourceNone && record.source < kSpchSourceDefine &&
            (static_cast<uint32_t>(w.request->Argument(record.source)) & bit) == 0)
            return false;
        // While positions are filled, the variable holds the values of all candidates of the
        // defining positions, so this only asks whether some partner exists. Agrees later tests
        // the pieces actually picked.
        if (record.source == kSpchSourceUse && IsVariable(record.target) && (Variable(w, record.target) & bit) == 0)
            return false;
        // Memory holds one plain value rather than a set, so the piece must match it exactly. A
        // memory byte above 31 matches no piece.
        if (record.source == kSpchSourceUse && IsMemory(record.target) &&
            (record.target >= w.bankLayout.memoryCount || v != w.bank[w.bankLayout.memoryAt + record.target]))
            return false;
    }
    if (section >= 0) {
        // The map holds one bit for each element, section after section. Section 2 and element 3
        // in a group of 10 give bit 23, which is bit 7 of byte 2.
        const uint64_t bit = static_cast<uint64_t>(section) * layout.elementCount + static_cast<uint32_t>(e);
        if ((group[layout.sectionMap + bit / 8] & (1u << (bit % 8))) == 0)
            return false;
    }
    // The added 1 steps over the partition count byte: element 10 is bit 2 of the second bitmap
    // byte.
    if (layout.hasAvailability &&
        (group[layout.availability + 1 + static_cast<uint32_t>(e) / 8] & (1u << (e % 8))) == 0)
        return false;
    return true;
}

void ApplyDefines(Work& w, const SpchSlotLayout& slot, std::span<const uint8_t> group, const SpchGroupLayout& layout,
                  int e)
{
    for (int j = 0; j < slot.attributeCount && j < layout.attributeCount; ++j) {
        const SpchAttributeRecord record = SpchReadAttribute(w.bank, slot, j);
        // Values are added to those already there, so after all candidates the variable is the
        // union of what the position could speak.
        if (record.source == kSpchSourceDefine && IsVariable(record.target))
            SetVariable(w, record.target, Variable(w, record.target) | 1u << SpchElementValue(group, layout, e, j));
    }
}

// Compares the request with the group's own mask for each attribute, which can reject the whole
// group before its elements are walked.
[[nodiscard]] bool QuickTestPasses(const Work& w, const SpchSlotLayout& slot, std::span<const uint8_t> group,
                                   const SpchGroupLayout& layout)
{
    for (int j = 0; j < slot.attributeCount && j < layout.attributeCount; ++j) {
        const SpchAttributeRecord record = SpchReadAttribute(w.bank, slot, j);
        const uint32_t mask = SpchRead32(group, layout.masks + 4u * static_cast<uint32_t>(j));
        if (record.source != kSpchSourceNone && record.source < kSpchSourceDefine &&
            (static_cast<uint32_t>(w.request->Argument(record.source)) & mask) == 0)
            return false;
    }
    return true;
}

/// Collects the position's candidates into the shared list; false when it has none.
[[nodiscard]] bool CollectCandidates(Work& w, const SpchSlotLayout& slot, SlotWork& work)
{
    const std::span<uint8_t> group = SpchGroups()[static_cast<size_t>(work.tableIndex)].group;
    const auto layout = SpchReadGroup(group);
    if (!layout || !QuickTestPasses(w, slot, group, *layout))
        return false;
    work.first = w.candidateCount;
    work.count = 0;
    int fallback = -1;
    int fallbackRecency = 0;
    for (int e = 0; e < layout->elementCount; ++e) {
        if (!Qualifies(w, slot, group, *layout, e, work.section))
            continue;
        const int recency = SpchHistoryRecency(group, *layout, e);
        // A piece with a recency above 0 is held back, and the one with the highest recency is
        // remembered in case nothing else qualifies.
        if (recency > 0) {
            if (recency > fallbackRecency) {
                fallbackRecency = recency;
                fallback = e;
            }
            continue;
        }
        // When the shared list is full, further pieces are left out, and their values must not
        // reach the variables either.
        if (w.candidateCount >= kSpchMaxCandidates)
            continue;
        w.candidates[static_cast<size_t>(w.candidateCount++)] = static_cast<uint8_t>(e);
        ++work.count;
        ApplyDefines(w, slot, group, *layout, e);
    }
    // The remembered piece is used only when no other qualified, so a group whose fitting pieces
    // are all held back can still fill its position.
    if (work.count == 0 && fallback >= 0 && w.candidateCount < kSpchMaxCandidates) {
        w.candidates[static_cast<size_t>(w.candidateCount++)] = static_cast<uint8_t>(fallback);
        work.count = 1;
        ApplyDefines(w, slot, group, *layout, fallback);
    }
    return work.count > 0;
}

[[nodiscard]] bool FillSlots(Work& w, int32_t mode)
{
    if (w.variant.slotCount > kSpchMaxSlots || !ModeAllows(w.variant.modeRule, mode))
        return false;
    ClearVariables(w);
    w.candidateCount = 0;
    w.slots = {};
    // Positions may depend on later ones. If position 0 uses a variable that position 1 defines,
    // the first pass skips 0 and fills 1, and the second fills 0. The limit on passes ends the
    // wait for a variable that nothing defines, and the wording is then refused.
    for (int pass = 0; pass < kSpchMaxPasses; ++pass) {
        bool skipped = false;
        for (int s = 0; s < w.variant.slotCount; ++s) {
            const SpchSlotLayout slot = SlotAt(w, s);
            SlotWork& work = w.slots[static_cast<size_t>(s)];
            if (UsesUnsetVariable(w, slot)) {
                skipped = true;
                continue;
            }
            if (work.done)
                continue;
            work.tableIndex = ResolveGroup(w, slot, work.section);
            // One position without a group or without candidates refuses the whole wording.
            if (work.tableIndex < 0)
                return false;
            work.handle = SpchGroups()[static_cast<size_t>(work.tableIndex)].handle;
            if (!CollectCandidates(w, slot, work))
                return false;
            work.done = true;
        }
        if (!skipped)
            return true;
    }
    return false;
}

// Picking the pieces.

[[nodiscard]] uint32_t PieceBytes(const Work& w, const SlotWork& work)
{
    const std::span<const uint8_t> group = SpchGroups()[static_cast<size_t>(work.tableIndex)].group;
    const auto layout = SpchReadGroup(group);
    const int e = w.candidates[static_cast<size_t>(work.pick)];
    // An element from unit 4 to unit 10 in a group with 256-byte units takes 6 * 256 = 1536 bytes.
    return (SpchElementEnd(group, *layout, e) - SpchElementStart(group, *layout, e)) * layout->unitBytes;
}

// The playing time of the current picks in hundredths of a second, the measure of the cap: 48000
// bytes at 32000 a second give 150. When no byte rate is set the result is 0, so every combination
// keeps within the cap.
[[nodiscard]] uint64_t TotalHundredths(const Work& w)
{
    const int32_t perSecond = Spch().bytesPerSecond;
    if (perSecond <= 0)
        return 0;
    uint64_t bytes = 0;
    for (int s = 0; s < w.variant.slotCount; ++s)
        bytes += PieceBytes(w, w.slots[static_cast<size_t>(s)]);
    return bytes * 100 / static_cast<uint32_t>(perSecond);
}

[[nodiscard]] uint8_t PickedValue(const Work& w, int s, int attribute)
{
    const SlotWork& work = w.slots[static_cast<size_t>(s)];
    const std::span<const uint8_t> group = SpchGroups()[static_cast<size_t>(work.tableIndex)].group;
    const auto layout = SpchReadGroup(group);
    return SpchElementValue(group, *layout, w.candidates[static_cast<size_t>(work.pick)], attribute);
}

[[nodiscard]] int GroupAttributes(const Work& w, int s)
{
    const SlotWork& work = w.slots[static_cast<size_t>(s)];
    return SpchReadGroup(SpchGroups()[static_cast<size_t>(work.tableIndex)].group)->attributeCount;
}

/// Whether the picks agree on every variable: each use must find the value its define set.
[[nodiscard]] bool Agrees(Work& w)
{
    // The variables still hold the unions from the filling and must be emptied, so that each now
    // receives the value of the chosen piece alone.
    ClearVariables(w);
    for (int s = 0; s < w.variant.slotCount; ++s)
        w.slots[static_cast<size_t>(s)].done = false;
    // A variable that no position defines is never set: the passes are bounded as the filling's are.
    for (int pass = 0; pass < kSpchMaxPasses; ++pass) {
        bool allDone = true;
        for (int s = 0; s < w.variant.slotCount; ++s) {
            SlotWork& work = w.slots[static_cast<size_t>(s)];
            if (work.done)
                continue;
            // The position is taken as done until one of its uses finds its variable still unset,
            // which puts it off to the next pass.
            work.done = true;
            const SpchSlotLayout slot = SlotAt(w, s);
            for (int j = 0; j < slot.attributeCount && j < GroupAttributes(w, s); ++j) {
                const SpchAttributeRecord record = SpchReadAttribute(w.bank, slot, j);
                if (!IsVariable(record.target))
                    continue;
                // The shift stays in range because Qualifies let only values up to 31 become
                // candidates.
                const uint32_t bit = 1u << PickedValue(w, s, j);
                const uint32_t word = Variable(w, record.target);
                if (record.source == kSpchSourceDefine) {
                    // This replaces the word instead of adding to it. If the defining piece has
                    // value 3 the word is 0b1000, and a using piece with value 2 (0b0100) makes
                    // the combination fail.
                    SetVariable(w, record.target, bit);
                } else if (record.source == kSpchSourceUse && word != 0 && (word & bit) == 0) {
                    return false;
                } else if (record.source == kSpchSourceUse && word == 0) {
                    work.done = false;
                    allDone = false;
                }
            }
        }
        if (allDone)
            return true;
    }
    return false;
}

void PickAtRandom(Work& w)
{
    for (int s = 0; s < w.variant.slotCount; ++s) {
        SlotWork& work = w.slots[static_cast<size_t>(s)];
        // The count is at least 1 here, since FillSlots refuses a wording with an empty position.
        work.pick = work.first + SpchRandom(work.count, work.tableIndex);
    }
}

void ShuffleRuns(Work& w)
{
    for (int s = 0; s < w.variant.slotCount; ++s) {
        SlotWork& work = w.slots[static_cast<size_t>(s)];
        // Shuffles each position's run within its own bounds. The search walks the runs in a fixed
        // order and stops at the first combination that fits, so without this it would favour the
        // pieces with low numbers.
        for (int j = work.count; j >= 2; --j) {
            const int r = SpchRandom(j);
            std::swap(w.candidates[static_cast<size_t>(work.first + j - 1)],
                      w.candidates[static_cast<size_t>(work.first + r)]);
        }
        work.pick = work.first;
    }
}

/// Advances the picks like an odometer, the last position fastest; false once every combination was tried.
[[nodiscard]] bool NextCombination(Work& w)
{
    // With runs of 2 and 3 the picks go (0,0), (0,1), (0,2), (1,0), (1,1), (1,2); the next call
    // wraps both positions and returns false.
    for (int s = w.variant.slotCount - 1; s >= 0; --s) {
        SlotWork& work = w.slots[static_cast<size_t>(s)];
        if (++work.pick < work.first + work.count)
            return true;
        work.pick = work.first;
    }
    return false;
}

[[nodiscard]] bool SearchPicks(Work& w, uint16_t cap)
{
    ShuffleRuns(w);
    for (uint64_t tried = 0; tried < kMaxCombinations; ++tried) {
        // A cap of 0 means no limit. The agreement test runs only for combinations that are short
        // enough, and only when the wording has variables.
        const bool short_enough = cap == 0 || TotalHundredths(w) <= cap;
        if (short_enough && (w.variant.variableCount == 0 || Agrees(w)))
            return true;
        if (!NextCombination(w))
            return false;
    }
    return false;
}

// Puts the picked pieces' values into the bank's memory bytes, where they outlast this sentence
// and restrict the pieces of later ones through Qualifies.
void StoreMemoryDefines(Work& w)
{
    for (int s = 0; s < w.variant.slotCount; ++s) {
        const SpchSlotLayout slot = SlotAt(w, s);
        for (int j = 0; j < slot.attributeCount && j < GroupAttributes(w, s); ++j) {
            const SpchAttributeRecord record = SpchReadAttribute(w.bank, slot, j);
            if (record.source == kSpchSourceDefine && IsMemory(record.target) &&
                record.target < w.bankLayout.memoryCount)
                w.bank[w.bankLayout.memoryAt + record.target] = PickedValue(w, s, j);
        }
    }
}

[[nodiscard]] bool PickPieces(Work& w, uint16_t cap)
{
    bool found = true;
    // With neither a cap nor variables the positions do not affect each other, so each can be
    // picked on its own without a search.
    if (cap == 0 && w.variant.variableCount == 0)
        PickAtRandom(w);
    else
        found = SearchPicks(w, cap);
    StoreMemoryDefines(w);
    return found;
}

/// Keeps the built sentence on its channel, with a copy of the request as long as the phrase's arguments.
[[nodiscard]] bool StoreSentence(const Work& w, const SpchPhraseRef& ref, int channel, int variantIndex)
{
    SpchSentence& sentence = Spch().channels[static_cast<size_t>(channel)].sentence;
    SpchFreeBlock(sentence.copy);
    // A negative argument count is taken as 0, so the copy has room for at least the phrase id.
    const uint32_t words = static_cast<uint32_t>(std::max<int8_t>(w.phrase.argumentCount, 0)) + 1;
    SpchBlock copy = SpchAllocateBlock(words);
    if (copy.data == nullptr)
        return false;
    // A request shorter than its phrase reads its missing arguments as 0.
    for (uint32_t i = 0; i < words; ++i)
        copy.data[i] = i == 0 ? static_cast<int32_t>(w.request->Id()) : w.request->Argument(i);
    sentence.copy = copy;
    sentence.phrase = ref;
    sentence.variantAt = w.variant.at;
    sentence.variantIndex = variantIndex;
    sentence.slotCount = w.variant.slotCount;
    // Positions beyond slotCount are emptied, so that nothing of a longer earlier sentence
    // remains.
    sentence.picks.fill({});
    for (int s = 0; s < w.variant.slotCount; ++s) {
        const SlotWork& work = w.slots[static_cast<size_t>(s)];
        // The element number itself is stored, because the candidate list that pick refers to ends
        // with the build.
        sentence.picks[static_cast<size_t>(s)] = {work.handle, work.tableIndex, work.section,
                                                  w.candidates[static_cast<size_t>(work.pick)]};
    }
    sentence.valid = true;
    return true;
}

[[nodiscard]] bool TryVariant(Work& w, int v, const ConditionMasks& masks, int32_t mode, uint16_t cap,
                              std::optional<uint32_t> presence)
{
    // The number is drawn before any test, so each wording tried uses one draw whether or not it
    // would fit.
    const int32_t draw = SpchRandom(kChanceRange);
    w.variant = *SpchReadVariant(w.bank, SpchVariantAt(w.bank, w.phrase, v));
    if (draw >= w.variant.chance || !KeyMasksFit(w) || !ConditionsFit(w, v, masks))
        return false;
    // The phrase's presence table is four bytes of argument codes followed by a 16-bit key for
    // each wording. The key must match exactly; an additional argument given rules the wording out
    // just as a missing one does.
    if (presence && SpchRead16(w.bank, w.phrase.presence + 4 + 2u * static_cast<uint32_t>(v)) != *presence)
        return false;
    // The filling must come first, as the picking works on the candidate runs that it leaves
    // behind.
    return FillSlots(w, mode) && PickPieces(w, cap);
}

}  // namespace

// Returns 1 when a sentence was stored on the phrase's channel, 0 when none could be made, and -1
// when the phrase has no wordings. The request is only read and stays the caller's.
int SpchBuildSentence(const SpchBlock& request)
{
    const auto ref = SpchFindPhrase(request.Id());
    const auto phrase = ref ? SpchRefPhrase(*ref) : std::nullopt;
    if (!phrase)
        return 0;
    const int channel = SpchRefChannel(*ref);
    const SpchChannelState& state = Spch().channels[static_cast<size_t>(channel)];
    // With a repeat limit of 2 the phrase is refused once the channel's repeat count has reached
    // 2; a limit of 0 never refuses. The number is cast to unsigned because it is compared with
    // the low half of lastSpoken: -1 must become 0xFFFF.
    if ((state.lastSpoken & 0xFFFF) == static_cast<uint16_t>(phrase->number) && phrase->repeatLimit != 0 &&
        state.repeatCount >= phrase->repeatLimit)
        return 0;
    Work w;
    w.bank = SpchRefBank(*ref);
    w.bankLayout = *SpchReadBank(w.bank);
    w.phrase = *phrase;
    w.request = &request;
    int32_t mode = state.mode;
    uint16_t cap = 0;
    // Only phrases flagged for it are shortened. Any other phrase in short mode is built as in
    // mode 0, without a cap.
    if (mode == kShortMode) {
        if ((phrase->flags & kSpchMayUseDurationCap) != 0)
            cap = w.bankLayout.durationCap;
        else
            mode = 0;
    }
    // The conditions are evaluated once for each build and the answers are shared by all wordings,
    // so the evaluator is not asked again for each one tried.
    const ConditionMasks masks = EvaluateConditions(w);
    std::array<uint8_t, kSpchMaxVariants> order{};
    const int count = OrderVariants(w, order);
    if (phrase->variantCount == 0)
        return -1;
    std::optional<uint32_t> presence;
    if ((phrase->flags & kSpchKeyedByPresence) != 0)
        presence = PresenceKey(w);
    for (int i = 0; i < count; ++i) {
        const int v = order[static_cast<size_t>(i)];
        // The first wording that fits ends the search. If its sentence cannot be stored for lack
        // of memory the build returns 0 and tries no other wording.
        if (TryVariant(w, v, masks, mode, cap, presence))
            return StoreSentence(w, *ref, channel, v) ? 1 : 0;
    }
    return 0;
}

// Frees the request copy and empties the sentence so that the next build starts clean. SpchSpeak
// reads the cleared valid flag as a sign that a new sentence must be built.
void SpchResetSentence(SpchSentence& sentence)
{
    SpchFreeBlock(sentence.copy);
    sentence.phrase = {};
    sentence.variantAt = 0;
    sentence.variantIndex = 0;
    sentence.valid = false;
    sentence.slotCount = 0;
    sentence.picks.fill({});
}

}  // namespace audio
