// The request queue: 16 entries shared by the eight channels. A request takes a free entry, else one whose
// lifetime is over, else the first of its own channel that it outranks. A channel speaks its best request: the
// highest priority, then the youngest, then the later of two stamped in one tick.

#include "audio/talk/sentence_builder.h"
#include "audio/talk/talk_state.h"

#include <algorithm>
#include <span>

namespace audio {

namespace {

constexpr int32_t kChanceRange = 100;
constexpr int32_t kShortMode = 1;

/// Sets a flag for as long as it lives, so that a callback cannot re-enter the guarded operation.
class Guard {
public:
    // The constructor takes the flag without looking at its old value and the destructor clears it
    // rather than restoring it, so a caller tests the flag first and makes a guard only when it
    // was false. A nested guard on the same flag would open the operation while the outer one is
    // still at work.
    explicit Guard(bool& flag) : flag_(flag) { flag_ = true; }
    ~Guard() { flag_ = false; }
    // A copy would clear the flag at its own end, while the first guard still stands for the
    // running operation.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool& flag_;
};

[[nodiscard]] bool Running()
{
    return Spch().running == kSpchRunning;
}

// Without a clock every request is stamped 0, so requests of equal priority are told apart by
// their sequence alone.
[[nodiscard]] uint32_t Now()
{
    return Spch().time != nullptr ? Spch().time() : 0;
}

// A lifetime of 0 never runs out, and a request exactly as old as its lifetime still lives. The
// unsigned difference stays right when the clock wraps: stamp 0xFFFFFFF0 and now 0x10 give an age
// of 32.
[[nodiscard]] bool Expired(const SpchPhraseLayout& phrase, uint32_t now, uint32_t stamp)
{
    return phrase.lifetime != 0 && now - stamp > phrase.lifetime;
}

/// An entry for a new request of that priority on that channel, or -1.
int ChooseEntry(int channel, uint16_t priority)
{
    SpchState& s = Spch();
    for (int i = 0; i < kSpchQueueEntries; ++i) {
        if (!s.queue[static_cast<size_t>(i)].active)
            return i;
    }
    const uint32_t now = Now();
    for (int i = 0; i < kSpchQueueEntries; ++i) {
        const SpchQueueEntry& entry = s.queue[static_cast<size_t>(i)];
        const auto phrase = SpchRefPhrase(entry.phrase);
        // An entry whose phrase can no longer be found is treated as expired. This pass looks at
        // all channels, so the release may lower the count of a channel other than the one asking.
        if (!phrase || Expired(*phrase, now, entry.stamp)) {
            SpchReleaseEntry(i);
            return i;
        }
    }
    for (int i = 0; i < kSpchQueueEntries; ++i) {
        SpchQueueEntry& entry = s.queue[static_cast<size_t>(i)];
        const auto phrase = SpchRefPhrase(entry.phrase);
        // Equal priority is enough to displace: a new request of 50 takes the entry of a waiting
        // 50. The first match in table order is taken, not the lowest priority.
        if (entry.channel == channel && phrase && phrase->priority <= priority) {
            // The displaced entry keeps its block here; QueueBlock frees it just before it
            // overwrites the entry. QueueBlock also points lastQueued at this entry again, so that
            // is not reset either.
            entry.active = false;
            SpchChannelState& owner = s.channels[entry.channel];
            owner.queued = std::max(owner.queued - 1, 0);
            return i;
        }
    }
    return -1;
}

void SpeakNow(int channel);

/// Queues a block that the caller allocated; on refusal the caller still owns it.
int QueueBlock(SpchBlock block)
{
    SpchState& s = Spch();
    if (!Running() || s.queueing)
        return 0;
    Guard guard(s.queueing);
    const auto ref = SpchFindPhrase(block.Id());
    const auto phrase = ref ? SpchRefPhrase(*ref) : std::nullopt;
    if (!phrase)
        return 0;
    const int channel = SpchRefChannel(*ref);
    // The draw comes before an entry is chosen, because ChooseEntry may already release or
    // displace a waiting request, which a refused request must not do.
    const int32_t r = SpchRandom(kChanceRange);
    if (r > phrase->chance)
        return 0;
    const int index = ChooseEntry(channel, phrase->priority);
    if (index < 0)
        return 0;
    const uint32_t now = Now();
    // Numbers the requests stamped in one tick: three at tick 500 get 0, 1 and 2, and the first at
    // tick 501 starts at 0 again.
    s.lastSequence = now == s.lastStamp ? static_cast<uint16_t>(s.lastSequence + 1) : 0;
    s.lastStamp = now;
    SpchQueueEntry& entry = s.queue[static_cast<size_t>(index)];
    SpchFreeBlock(entry.block);
    // From here the queue owns the block, and every path below must return 1 so that the caller
    // does not free it too.
    entry = {now, s.lastSequence, true, static_cast<uint8_t>(channel), *ref, block};
    SpchChannelState& state = s.channels[static_cast<size_t>(channel)];
    ++state.queued;
    state.lastQueued = index;
    // An urgent phrase is built and emitted inside the request call. The queueing flag is still
    // set then, so a request made from a callback during that speech is refused.
    if ((phrase->flags & kSpchUrgent) != 0)
        SpeakNow(channel);
    return 1;
}

/// Whether the entry's phrase number is in a follow-up list of the bank.
[[nodiscard]] bool InList(std::span<const uint8_t> listBank, uint32_t listAt, int16_t number)
{
    // A list is a count byte, one byte that is not read, then the phrase numbers as 16-bit words
    // from offset 2.
    const uint8_t count = listBank[listAt];
    for (uint32_t i = 0; i < count; ++i) {
        if (static_cast<int16_t>(SpchRead16(listBank, listAt + 2 + 2 * i)) == number)
            return true;
    }
    return false;
}

struct FollowUps {
    std::span<const uint8_t> bank;
    uint32_t at = 0;
};

// Scans the channel's entries for the best one and returns its index or -1. With a list, only
// phrases named in it compete. The scan also releases entries whose time is over, so it can lower
// the channel's count even when it finds nothing.
int SelectNext(int channel, const FollowUps* list)
{
    SpchState& s = Spch();
    // Ages are measured against a shifted clock here, so timeOffset changes which requests count
    // as expired at selection; ChooseEntry uses the plain clock.
    const uint32_t now = Now() + static_cast<uint32_t>(s.timeOffset);
    const int32_t mode = s.channels[static_cast<size_t>(channel)].mode;
    int best = -1;
    uint16_t bestPriority = 0;
    uint32_t bestAge = 0;
    for (int i = 0; i < kSpchQueueEntries; ++i) {
        const SpchQueueEntry& entry = s.queue[static_cast<size_t>(i)];
        if (!entry.active || entry.channel != channel)
            continue;
        const auto phrase = SpchRefPhrase(entry.phrase);
        const uint32_t age = now - entry.stamp;
        if (!phrase || (phrase->lifetime != 0 && phrase->lifetime < age)) {
            SpchReleaseEntry(i);
            continue;
        }
        if (list != nullptr && !InList(list->bank, list->at, phrase->number))
            continue;
        const auto bank = SpchReadBank(SpchRefBank(entry.phrase));
        // In short mode a flagged phrase below the bank's threshold is passed over but stays
        // queued: with a threshold of 40, a priority of 30 waits until the mode changes or its
        // lifetime ends.
        if (mode == kShortMode && (phrase->flags & kSpchHeldBelowThreshold) != 0 &&
            phrase->priority < bank->priorityThreshold)
            continue;
        const SpchQueueEntry* held = best >= 0 ? &s.queue[static_cast<size_t>(best)] : nullptr;
        // With priorities 50 and 50 and ages 10 and 4, the request aged 4 wins; at equal ages the
        // higher sequence does.
        const bool better = held == nullptr || phrase->priority > bestPriority ||
                            (phrase->priority == bestPriority &&
                             (age < bestAge || (age == bestAge && entry.sequence > held->sequence)));
        if (better) {
            best = i;
            bestPriority = phrase->priority;
            bestAge = age;
        }
    }
    return best;
}

/// The next request of the channel, preferring the follow-ups of the phrase spoken last there.
int SelectForChannel(int channel)
{
    const SpchChannelState& state = Spch().channels[static_cast<size_t>(channel)];
    // The low 16 bits of lastSpoken are the phrase number, so the marker for no phrase is compared
    // with that half only.
    if ((state.lastSpoken & 0xFFFF) != kSpchNoPhrase) {
        const auto ref = SpchFindPhrase(state.lastSpoken);
        const auto phrase = ref ? SpchRefPhrase(*ref) : std::nullopt;
        if (phrase && phrase->followUps != 0) {
            const FollowUps list{SpchRefBank(*ref), phrase->followUps};
            const int found = SelectNext(channel, &list);
            if (found >= 0)
                return found;
        }
    }
    return SelectNext(channel, nullptr);
}

// Builds the sentence and, while that fails, asks the retry callback, whose attempt number starts
// at 0. A negative answer gives up at once, 0 allows one last build, and a positive one builds and
// asks again on failure. A build result of -1 counts as 0.
int BuildWithRetries(SpchBlock& block)
{
    SpchState& s = Spch();
    int built = std::max(SpchBuildSentence(block), 0);
    for (int attempt = 0; built == 0 && s.retry != nullptr; ++attempt) {
        const int answer = s.retry(attempt, {block.data, block.words});
        if (answer < 0)
            break;
        built = std::max(SpchBuildSentence(block), 0);
        if (answer == 0)
            break;
    }
    return built;
}

/// Cancels the channel's requests older than the one just built, except those that ask to stay.
void CancelOlder(int channel, int built)
{
    SpchState& s = Spch();
    const SpchQueueEntry& chosen = s.queue[static_cast<size_t>(built)];
    for (int i = 0; i < kSpchQueueEntries; ++i) {
        const SpchQueueEntry& entry = s.queue[static_cast<size_t>(i)];
        if (i == built || !entry.active || entry.channel != channel)
            continue;
        // Within one tick the sequence decides: if the chosen request has sequence 1, the one with
        // 0 is older and the one with 2 stays queued.
        const bool older =
            entry.stamp < chosen.stamp || (entry.stamp == chosen.stamp && entry.sequence < chosen.sequence);
        const auto phrase = SpchRefPhrase(entry.phrase);
        if (older && (!phrase || (phrase->flags & kSpchNotCancelled) == 0))
            SpchReleaseEntry(i);
    }
}

// Speaks the channel's newest request directly, without the selection, the accept callback or the
// cancelling of older requests that SpchService applies. When speech is already under way it does
// nothing and the request stays queued.
void SpeakNow(int channel)
{
    SpchState& s = Spch();
    SpchChannelState& state = s.channels[static_cast<size_t>(channel)];
    if (s.speaking || state.lastQueued < 0)
        return;
    Guard guard(s.speaking);
    const int index = state.lastQueued;
    SpchResetSentence(state.sentence);
    const int built = BuildWithRetries(s.queue[static_cast<size_t>(index)].block);
    // The entry goes whether or not the build succeeded. A built sentence holds its own copy of
    // the request, so emitting does not need the entry.
    SpchReleaseEntry(index);
    if (built > 0)
        (void)SpchEmit(channel);  // the count of pieces handed on is the play callback's to know
}

[[nodiscard]] bool ValidChannel(int channel)
{
    return channel >= 0 && channel < kSpchChannels;
}

}  // namespace

SpchBlock SpchAllocateBlock(uint32_t words)
{
    SpchState& s = Spch();
    if (s.allocate == nullptr || words == 0)
        return {};
    void* data = s.allocate(sizeof(int32_t) * words);
    return data != nullptr ? SpchBlock{static_cast<int32_t*>(data), words} : SpchBlock{};
}

// Emptying the caller's block makes a second call on the same variable harmless; another copy of
// the block would still hold the old pointer.
void SpchFreeBlock(SpchBlock& block)
{
    if (block.data != nullptr && Spch().free != nullptr)
        Spch().free(block.data);
    block = {};
}

void SpchReleaseEntry(int index)
{
    SpchState& s = Spch();
    SpchQueueEntry& entry = s.queue[static_cast<size_t>(index)];
    SpchFreeBlock(entry.block);
    // An inactive entry may still hold a block, which is freed above, but it is no longer counted,
    // so the channel's count must not drop again.
    if (!entry.active)
        return;
    entry.active = false;
    if (entry.channel < kSpchChannels) {
        SpchChannelState& state = s.channels[entry.channel];
        if (state.lastQueued == index)
            state.lastQueued = -1;
        state.queued = std::max(state.queued - 1, 0);
    }
}

int SpchRequest(uint32_t phraseId, std::initializer_list<int32_t> arguments)
{
    return SpchRequestArray(phraseId, {arguments.begin(), arguments.size()});
}

int SpchRequestArray(uint32_t phraseId, std::span<const int32_t> arguments)
{
    if (!Running())
        return 0;
    // Word 0 carries the phrase id, so arguments are numbered from 1: a request with two arguments
    // takes three words.
    SpchBlock block = SpchAllocateBlock(static_cast<uint32_t>(arguments.size()) + 1);
    if (block.data == nullptr)
        return 0;
    block.data[0] = static_cast<int32_t>(phraseId);
    std::copy(arguments.begin(), arguments.end(), block.data + 1);
    // After a 1 the local block must not be touched, since an urgent request may already have been
    // spoken and its memory freed.
    if (QueueBlock(block) == 1)
        return 1;
    SpchFreeBlock(block);
    return 0;
}

// Builds the channel's next sentence without emitting it. A request that is not accepted or cannot
// be built is released and the next best is tried, so a single call may use up several requests.
int SpchService(int channel)
{
    SpchState& s = Spch();
    if (!Running() || !ValidChannel(channel) || s.channels[static_cast<size_t>(channel)].queued == 0)
        return 0;
    SpchChannelState& state = s.channels[static_cast<size_t>(channel)];
    for (;;) {
        const int index = SelectForChannel(channel);
        if (index < 0)
            return 0;
        SpchQueueEntry& entry = s.queue[static_cast<size_t>(index)];
        // Without an accept callback every request passes; with one, only the answer 1 does.
        if (s.accept == nullptr || s.accept(entry.block.Id()) == 1) {
            SpchResetSentence(state.sentence);
            const int built = BuildWithRetries(entry.block);
            if (built > 0) {
                CancelOlder(channel, index);
                SpchReleaseEntry(index);
                return built;
            }
        }
        SpchReleaseEntry(index);
    }
}

int SpchSpeak(int channel)
{
    SpchState& s = Spch();
    if (!Running() || !ValidChannel(channel) || s.speaking)
        return 0;
    Guard guard(s.speaking);
    // A sentence that an earlier SpchService call left ready is emitted as it is; otherwise one is
    // built now.
    if (!s.channels[static_cast<size_t>(channel)].sentence.valid && SpchService(channel) <= 0)
        return 0;
    return SpchEmit(channel);
}

// Clears the queue in one sweep and sets the counts to 0 directly instead of releasing entry by
// entry. Forgetting the last phrase also restarts the repeat limit and drops its follow-ups.
// Sentences already built stay on their channels.
void SpchFlush()
{
    SpchState& s = Spch();
    for (SpchQueueEntry& entry : s.queue) {
        SpchFreeBlock(entry.block);
        entry.active = false;
    }
    for (SpchChannelState& state : s.channels) {
        state.queued = 0;
        state.lastQueued = -1;
        state.lastSpoken = kSpchNoPhrase;
        state.repeatCount = 0;
    }
}

int SpchQueuedCount(int channel)
{
    return ValidChannel(channel) ? Spch().channels[static_cast<size_t>(channel)].queued : 0;
}

}  // namespace audio
