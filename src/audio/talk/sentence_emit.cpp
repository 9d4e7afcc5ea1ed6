// Speaking a built sentence: the host hears which arguments and attribute values it used, then gets its pieces in
// order; each spoken piece leaves its group's partition and enters its history ring.

#include "audio/talk/sentence_builder.h"
#include "audio/talk/talk_state.h"

namespace audio {

namespace {

// Each attribute value is announced as one bit of a 32-bit word, so 31 is the largest shift
// allowed; a larger value is skipped.
constexpr int kMaxAttributeValue = 31;

/// The group table entry a pick names now, found again by its handle when the table has moved; -1 once it is gone.
[[nodiscard]] int PickTableIndex(SpchPick& pick)
{
    const auto groups = SpchGroups();
    // The remembered index counts only while it is in range and the entry there still carries the
    // pick's handle.
    if (pick.tableIndex >= 0 && static_cast<size_t>(pick.tableIndex) < groups.size() &&
        groups[static_cast<size_t>(pick.tableIndex)].handle == pick.handle)
        return pick.tableIndex;
    // The result is stored in the pick, so later calls for the same piece take the short path
    // above unless the table moves again.
    pick.tableIndex = SpchFindGroupByHandle(pick.handle);
    return pick.tableIndex;
}

// An argument counts as used when a slot selects its group by it (sub id or section) or when a
// slot attribute takes it as its source. Unreadable slots are passed over.
[[nodiscard]] bool VariantUsesArgument(std::span<const uint8_t> bank, const SpchVariantLayout& variant, uint8_t arg)
{
    for (int s = 0; s < variant.slotCount; ++s) {
        const auto slot = SpchReadSlot(bank, SpchSlotAt(bank, variant, s));
        if (!slot)
            continue;
        const auto selection = static_cast<SpchGroupSelection>(slot->selection);
        if (slot->argument == arg &&
            (selection == SpchGroupSelection::BySubId || selection == SpchGroupSelection::BySection))
            return true;
        for (int j = 0; j < slot->attributeCount; ++j) {
            if (SpchReadAttribute(bank, *slot, j).source == arg)
                return true;
        }
    }
    return false;
}

void AnnounceArguments(const SpchSentence& sentence, std::span<const uint8_t> bank, const SpchPhraseLayout& phrase,
                       const SpchVariantLayout& variant, uint8_t groupByte)
{
    const SpchAnnouncer announce = Spch().announcer;
    for (uint32_t c = 0; c < phrase.conditionCount; ++c) {
        // Condition records are three bytes: the code handed to the host, the argument number,
        // then the kind. With conditions at 200, record 2 starts at 206 and its kind is at 208.
        const uint32_t at = phrase.conditions + 3 * c;
        const uint8_t argument = bank[at + 1];
        const uint8_t kind = bank[at + 2];
        if ((kind != kSpchAnnounceValue && kind != kSpchAnnounceValueToo) || argument == 0 ||
            argument >= kSpchSourceDefine || !VariantUsesArgument(bank, variant, argument))
            continue;
        announce(sentence.copy.Id(), bank[at], sentence.copy.Argument(argument), groupByte);
    }
}

void AnnounceAttributes(SpchSentence& sentence, std::span<const uint8_t> bank, const SpchPhraseLayout& phrase,
                        const SpchVariantLayout& variant, uint8_t groupByte)
{
    const SpchAnnouncer announce = Spch().announcer;
    for (int s = 0; s < variant.slotCount && s < kSpchMaxSlots; ++s) {
        const auto slot = SpchReadSlot(bank, SpchSlotAt(bank, variant, s));
        SpchPick& pick = sentence.picks[static_cast<size_t>(s)];
        const int index = PickTableIndex(pick);
        if (!slot || index < 0)
            continue;
        const std::span<const uint8_t> group = SpchGroups()[static_cast<size_t>(index)].group;
        const auto layout = SpchReadGroup(group);
        if (!layout || pick.element < 0 || pick.element >= layout->elementCount)
            continue;
        // Attribute j of the slot is matched with attribute j of the group, so the shorter list
        // ends the loop.
        for (int j = 0; j < slot->attributeCount && j < layout->attributeCount; ++j) {
            const SpchAttributeRecord record = SpchReadAttribute(bank, *slot, j);
            const uint8_t value = SpchElementValue(group, *layout, pick.element, j);
            if (record.condition == kSpchNone || record.condition >= phrase.conditionCount ||
                value > kMaxAttributeValue)
                continue;
            // The value goes out as a mask: 5 is announced as 32, and 31 sets the sign bit.
            announce(sentence.copy.Id(), bank[phrase.conditions + 3u * record.condition], int32_t(1u << value),
                     groupByte);
        }
    }
}

/// Hands the pieces over in order: the pieces played.
int PlayPieces(SpchSentence& sentence, const SpchPhraseLayout& phrase, int channel, uint8_t groupByte)
{
    int played = 0;
    for (int s = 0; s < sentence.slotCount && s < kSpchMaxSlots; ++s) {
        SpchPick& pick = sentence.picks[static_cast<size_t>(s)];
        const int index = PickTableIndex(pick);
        // A group that is gone ends the sentence here, while an unusable element below only drops
        // its own piece.
        if (index < 0)
            break;
        const SpchGroupEntry& entry = SpchGroups()[static_cast<size_t>(index)];
        const auto layout = SpchReadGroup(entry.group);
        if (!layout || pick.element < 0 || pick.element >= layout->elementCount)
            continue;
        const int e = pick.element;
        // One bit per element, after a leading byte: element 10 clears bit 2 of the byte at
        // availability + 2.
        if (layout->hasAvailability)
            entry.group[layout->availability + 1 + static_cast<uint32_t>(e) / 8] &=
                static_cast<uint8_t>(~(1u << (e % 8)));
        const uint32_t start = SpchElementStart(entry.group, *layout, e);
        SpchSegment segment;
        segment.groupHandle = entry.handle;
        // Starts and ends count units, not bytes: with 128-byte units, an element from 12 to 20
        // gives offset 1536 and length 1024.
        segment.offset = start * layout->unitBytes;
        // Sections lie endUnits apart: section 2 with 100 units of 128 bytes adds 25600. A
        // negative section adds nothing.
        if (pick.section >= 0)
            segment.offset += layout->unitBytes * layout->endUnits * static_cast<uint32_t>(pick.section);
        segment.length = (SpchElementEnd(entry.group, *layout, e) - start) * layout->unitBytes;
        segment.phraseId = sentence.copy.Id();
        segment.channel = static_cast<uint8_t>(channel);
        segment.subId = layout->subId;
        segment.groupByte = groupByte;
        // Testing the played count rather than the slot number lets the first piece really handed
        // over interrupt, even when earlier slots were skipped.
        segment.interrupt = played == 0 && (phrase.flags & kSpchUrgent) != 0 ? 1 : 0;
        // Without a callback the piece still counts as played and enters the history.
        if (Spch().play != nullptr)
            Spch().play(segment);
        SpchHistoryPush(entry.group, *layout, e);
        ++played;
    }
    return played;
}

}  // namespace

// The channel indexes the state table directly, so callers must pass one in range. Whatever the
// outcome, a valid sentence is used up by this call.
int SpchEmit(int channel)
{
    SpchState& s = Spch();
    SpchChannelState& state = s.channels[static_cast<size_t>(channel)];
    SpchSentence& sentence = state.sentence;
    if (!sentence.valid)
        return 0;
    const std::span<uint8_t> bank = SpchRefBank(sentence.phrase);
    const auto phrase = SpchRefPhrase(sentence.phrase);
    const auto variant = bank.empty() ? std::nullopt : SpchReadVariant(bank, sentence.variantAt);
    // If the bank was swapped out after the sentence was built, its offsets mean nothing now, so
    // the sentence is dropped unspoken.
    if (!phrase || !variant) {
        SpchResetSentence(sentence);
        return 0;
    }
    const uint8_t groupByte = bank[static_cast<size_t>(SpchBankByte::GroupNumber)];
    // Both announcing functions call the hook without testing it, so this check must stay around
    // them.
    if (s.announcer != nullptr) {
        AnnounceArguments(sentence, bank, *phrase, *variant, groupByte);
        AnnounceAttributes(sentence, bank, *phrase, *variant, groupByte);
    }
    const int played = PlayPieces(sentence, *phrase, channel, groupByte);
    const uint32_t id = sentence.copy.Id();
    // Only the low 16 bits decide a repeat: 0x10005 after 0x20005 raises the count to 2. It is
    // updated even when no piece was played.
    if ((id & 0xFFFF) == (state.lastSpoken & 0xFFFF)) {
        ++state.repeatCount;
    } else {
        state.lastSpoken = id;
        state.repeatCount = 1;
    }
    SpchResetSentence(sentence);
    return played;
}

}  // namespace audio
