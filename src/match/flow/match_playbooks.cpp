/*
 * Holds the play calling of both sides in one state block: the selected plays, the candidates on
 * offer and the codes of the open playbook databases. PlaybookBlockInit registers the block and
 * PlaybookBlockReset then gives it its starting values, so the reset has no effect before the
 * block exists. Pushing a selection moves the current one to the previous slot. Reads without a
 * block return 0, -1, null or no code, except for the flag of the last candidate and the override
 * code, which do not depend on it.
 */
#include "match/flow/match_playbooks.h"

#include "core/state/state_blocks.h"
#include "tdb/database.h"

#include <cstring>
#include <optional>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kPlaybooksTag = "plbk"_cc;
constexpr core::FourCc kFirstTeamPlaybook = "PBT1"_cc;
constexpr core::FourCc kFirstPlainPlaybook = "PBD1"_cc;
// Marks an absent database code or value. Zero cannot serve for this, as CodeOf would pass it on
// as a code.
constexpr int32_t kNone = -1;
constexpr int32_t kSelections = 8;
constexpr int32_t kFirstCandidate = 3;
constexpr int32_t kFlaggedCandidates = 4;
constexpr size_t kCandidateTailBytes = 20;

/// After a side's selections: an area of the play calling, the first four candidates' records (a flag byte first),
/// two values and four small ones.
struct SideTail {
    std::array<std::byte, 16> area;
    std::array<std::array<uint8_t, kCandidateTailBytes>, kFlaggedCandidates> candidates;
    int32_t valueA;
    int32_t valueB;
    std::array<uint16_t, 4> values;
};

// Slot 0 of the selections is the current one, slot 1 the previous one, and the candidates start
// at slot 3.
struct SidePlaybook {
    std::array<PlaybookSelection, kSelections> selections;
    SideTail tail;
};

struct MatchPlaybooks {
    uint32_t flags;
    int32_t teamDatabase;   ///< a database code, or -1
    int32_t plainDatabase;  ///< a database code, or -1
    std::array<int32_t, 2> reserved;
    std::array<SidePlaybook, 2> sides;
    std::array<std::byte, 88> trailerArea;
    int32_t trailer;
};
// The block is cleared with memset and compared with memcmp, which is valid only while its members
// stay trivially copyable.
static_assert(std::is_trivially_copyable_v<MatchPlaybooks>);

MatchPlaybooks* playbooks = nullptr;
// Kept outside the block, so neither the comparison nor PlaybookBlockReset touches it;
// PlaybookBlockRelease clears it.
std::optional<core::FourCc> overrideCode;

/// Two blocks compare by their first differing byte; the block has no checksum, for each peer loads its own plays.
uint32_t CompareOrChecksum(const void* data, const void* other)
{
    if (other == nullptr)
        return 0;
    // Only zero or nonzero matters here: a negative memcmp result becomes a large unsigned number,
    // which still means different.
    return static_cast<uint32_t>(std::memcmp(data, other, sizeof(MatchPlaybooks)));
}

SidePlaybook* SideOf(int32_t side)
{
    if (playbooks == nullptr || side < 0 || side >= static_cast<int32_t>(playbooks->sides.size()))
        return nullptr;
    return &playbooks->sides[static_cast<size_t>(side)];
}

std::optional<core::FourCc> CodeOf(int32_t value)
{
    if (value == kNone)
        return std::nullopt;
    return static_cast<core::FourCc>(static_cast<uint32_t>(value));
}

int32_t ValueOf(core::FourCc code)
{
    // The cast through uint32_t keeps the bits, so CodeOf turns the stored number back into the
    // same code, even when it is negative as an int32_t.
    return static_cast<int32_t>(static_cast<uint32_t>(code));
}

}  // namespace

core::StateBlock* PlaybookBlockInit()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, playbooks, kPlaybooksTag);
    if (block == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = CompareOrChecksum});
    core::CommitStateBlock(*block);
    return block;
}

void PlaybookBlockReset()
{
    if (playbooks == nullptr)
        return;
    // Everything goes to zero first, and then the fields whose empty value is -1 are set. Clearing
    // after them would turn that value into 0.
    std::memset(static_cast<void*>(playbooks), 0, sizeof(MatchPlaybooks));
    // A code is stored only if its database is open at this moment, so one opened later is not
    // picked up until the next reset.
    playbooks->teamDatabase = tdb::DbIsOpen(kFirstTeamPlaybook) ? ValueOf(kFirstTeamPlaybook) : kNone;
    playbooks->plainDatabase = tdb::DbIsOpen(kFirstPlainPlaybook) ? ValueOf(kFirstPlainPlaybook) : kNone;
    playbooks->reserved = {kNone, kNone};
    for (SidePlaybook& side : playbooks->sides)
        side.tail.valueA = kNone;
    playbooks->trailer = kNone;
}

void PlaybookBlockRelease()
{
    // Only this module's pointer is dropped; the block itself is not unregistered here. From now
    // on PlaybookBlockExists is false.
    playbooks = nullptr;
    overrideCode.reset();
}

bool PlaybookBlockExists()
{
    return playbooks != nullptr;
}

std::optional<core::FourCc> PlaybookTeamDatabase()
{
    return playbooks != nullptr ? CodeOf(playbooks->teamDatabase) : std::nullopt;
}

std::optional<core::FourCc> PlaybookPlainDatabase()
{
    return playbooks != nullptr ? CodeOf(playbooks->plainDatabase) : std::nullopt;
}

void PlaybookSetOverrideCode(std::optional<core::FourCc> code)
{
    overrideCode = code;
}

std::optional<core::FourCc> PlaybookOverrideCode()
{
    return overrideCode;
}

uint32_t PlaybookFlags()
{
    return playbooks != nullptr ? playbooks->flags : 0;
}

void PlaybookFlagsSet(uint32_t bits)
{
    if (playbooks != nullptr)
        playbooks->flags |= bits;
}

void PlaybookFlagsClear(uint32_t bits)
{
    if (playbooks != nullptr)
        playbooks->flags &= ~bits;
}

int32_t PlaybookTrailerValue()
{
    return playbooks != nullptr ? playbooks->trailer : kNone;
}

PlaybookSelection* PlaybookSelectionOf(int32_t side, int32_t entry)
{
    SidePlaybook* playbook = SideOf(side);
    if (playbook == nullptr || entry < 0 || entry >= kSelections)
        return nullptr;
    return &playbook->selections[static_cast<size_t>(entry)];
}

int32_t PlaybookCandidateId(int32_t side, int32_t candidate)
{
    constexpr size_t kPlayWord = 2;
    if (candidate < 0 || candidate >= kPlayCandidates)
        return 0;
    // Candidate 0 is in slot 3 and candidate 2 in slot 5. PlaybookSelectionOf checks the slot
    // again, so a bad side or slot gives 0.
    const PlaybookSelection* selection = PlaybookSelectionOf(side, kFirstCandidate + candidate);
    return selection != nullptr ? selection->head[kPlayWord] : 0;
}

uint8_t PlaybookCandidateFlag(int32_t side, int32_t candidate)
{
    // The tail has records for candidates 0 to 3 only. Candidate 4 is answered before the side is
    // looked up, so it reads 1 for any side and even without a block.
    if (candidate == kFlaggedCandidates)
        return 1;
    const SidePlaybook* playbook = SideOf(side);
    if (playbook == nullptr || candidate < 0 || candidate > kFlaggedCandidates)
        return 0;
    return playbook->tail.candidates[static_cast<size_t>(candidate)][0];
}

int32_t PlaybookSideValueB(int32_t side)
{
    const SidePlaybook* playbook = SideOf(side);
    return playbook != nullptr ? playbook->tail.valueB : 0;
}

void PlaybookSaveCurrent(int32_t side)
{
    if (SidePlaybook* playbook = SideOf(side))
        playbook->selections[1].formation = playbook->selections[0].formation;
}

void PlaybookPushSelection(int32_t side, int32_t valueB, int32_t set, int32_t formation, int32_t play)
{
    SidePlaybook* playbook = SideOf(side);
    if (playbook == nullptr)
        return;
    // The copy must come before the writes below, or the previous slot would get the new play.
    // With 3, 12, 40 in the current head, pushing 5, 8, 21 leaves 3, 12, 40 in slot 1 and 5, 8, 21
    // in slot 0.
    playbook->selections[1] = playbook->selections[0];
    playbook->tail.valueB = valueB;
    PlaybookSelection& current = playbook->selections[0];
    // Only these three words are replaced; the other members of the current selection, such as
    // formation, keep their old values.
    current.head[0] = set;
    current.head[1] = formation;
    current.head[2] = play;
}

}  // namespace match
