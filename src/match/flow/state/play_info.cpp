/*
 * Keeps the state of the current play and what past plays have shown. The play-info block is
 * registered in the match's state group by PlayInfoInit, and until then its accessors give null or
 * a default. The play history is a separate object: Push opens an entry at index 0, the setters
 * fill that newest entry, and the tendency and weight methods read the list from newest to oldest.
 * RouteClassify turns an assignment script into a route class by walking it and striking out
 * classes. The rest gives a bias from the database and the next play-by-play line.
 */
#include "match/flow/state/play_info.h"

#include "match/flow/rules/game_clock.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/scrimmage.h"

#include "core/crc32.h"
#include "core/four_cc.h"
#include "core/state/state_blocks.h"
#include "franchise/data/db.h"
#include "match/people/field_player.h"
#include "match/people/play_by_play.h"
#include "match/setup/match_teams.h"
#include "pending/match.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kPlayInfoTag = "pinf"_cc;
constexpr int16_t kHoleLimit = 100;
constexpr std::array<float, kRunHoles> kHoleOffsets = {0.833f, -0.833f, 2.5f,  -2.5f, 4.166f, -4.166f, 6.0f,
                                                       -6.0f,  8.0f,    -8.0f, 10.0f, -10.0f, 12.0f,   -12.0f};
constexpr int32_t kWeightGroup = 20;
constexpr std::array<float, 4> kCallWeights = {0.025f, 0.0125f, 0.00625f, 0.003125f};
constexpr std::array<float, 4> kKind5Weights = {0.0375f, 0.00625f, 0.003125f, 0.0016125f};
constexpr std::array<float, 4> kRunSideWeights = {0.0325f, 0.01125f, 0.005625f, 0.0028125f};
constexpr float kMiddleWidth = 4.5f;
constexpr float kShortPass = 7.0f;
constexpr float kMidPass = 15.0f;
constexpr float kCentreLine = 1.0266666f;
constexpr int32_t kFewestForTendency = 8;
constexpr int32_t kFewestOfEach = 7;
constexpr float kGoodRun = 2.9f;
constexpr float kGoodPass = 6.0f;
constexpr float kRateGap = 0.35f;
constexpr float kShareWorks = 0.4f;
constexpr float kShareLiked = 0.5f;
constexpr float kLikedKind = 0.65f;
constexpr float kRepeatPenalty = 0.35f;

struct PlayInfoModule {
    PlayInfoState* block = nullptr;
    /// One object for the match, made by the play tracking's start. It stays outside the match's state blocks: a
    /// restore does not take back what the plays since have taught the computer.
    std::unique_ptr<PlayHistory> history;
};
PlayInfoModule info;

/// The coverage matchup area field by field, for the block's checksum.
void AddMatchups(FieldChecksum& c, const CoverageMatchups& m)
{
    for (const PresetMatchup& entry : m.presets)
        c.Add(entry.word0).Add(entry.defenderPgid).Add(entry.matchedPgid).Add(entry.priority).Add(entry.active);
    c.Add(m.receiverSlots).Add(m.resortedSlots).Add(m.primaryTarget).Add(m.secondaryTarget).Add(m.picks);
    c.Add(m.assignedSlot).Add(m.secondAssignedSlot).Add(m.helpDefender).Add(m.value30).Add(m.resortCountdown);
    c.Add(m.switchDefender).Add(m.assignmentMade).Add(m.picksMade).Add(m.safetyHelp).Add(m.toggleA).Add(m.toggleB);
}

/// A comparison of the head byte by byte, then the run hole; the checksum is over the whole block.
uint32_t PlayInfoCompare(const void* data, const void* other)
{
    const auto& a = *static_cast<const PlayInfoState*>(data);
    if (other == nullptr) {
        // Each field is named by hand, so a field added to PlayInfoState stays out of the checksum
        // until it is added here.
        FieldChecksum c;
        AddMatchups(c, a.matchups);
        c.Add(a.players).Add(a.passTargets.count).Add(a.passTargets.receivers).Add(a.passTargets.flags);
        c.Add(a.passTargets.readFlag).Add(a.passTargets.readFlag2).Add(a.passTargets.passInfoValue);
        c.Add(a.passTargets.zones);
        const PassTargetInfo& t = a.passTargets;
        c.Add(t.lookAround).Add(t.slotFlags).Add(t.receiverX).Add(t.shiftState).Add(t.shiftCountdown);
        c.Add(t.preSnapActive).Add(t.blitzPending).Add(t.autoCall).Add(t.flipRequest).Add(t.strengthFollow);
        c.Add(t.callOutMade).Add(t.coverageLocked).Add(t.coverageManFlag).Add(t.coverageMode);
        c.Add(t.defenceReadCached).Add(t.defencePackage).Add(t.defenceTendency);
        c.Add(a.extra).Add(a.runHoleX).Add(a.runHole).Add(a.updateFlag);
        c.Add(a.ticksSinceSnap);
        const PassChoice& pass = a.passChoice;
        c.Add(pass.deviation).Add(pass.aimQuality).Add(pass.releaseQuality).Add(pass.underThrow).Add(pass.touch);
        c.Add(pass.window).Add(pass.target).Add(pass.throwKind).Add(pass.passType).Add(pass.pending);
        for (const auto& side : a.sideHoles)
            for (const SideHoleItem& item : side)
                c.Add(item.value).Add(item.limit);
        for (const CoverageRecord& record : a.coverage.records)
            c.Add(record.script).Add(record.length).Add(record.alignmentX).Add(record.deep).Add(record.taken);
        return c.Add(a.coverage.count).Value();
    }
    const auto& b = *static_cast<const PlayInfoState*>(other);
    // With a second image the answer is an order, not a sum: 0xFFFFFFFF or 1 from the matchup
    // bytes, else 1 or 0 from the run hole.
    const int head = std::memcmp(&a.matchups, &b.matchups, sizeof(a.matchups));
    if (head != 0)
        return head < 0 ? static_cast<uint32_t>(-1) : 1u;
    return a.runHole != b.runHole || a.runHoleX != b.runHoleX ? 1u : 0u;
}

float WeightAt(const std::array<float, 4>& table, size_t position)
{
    // Positions 0 to 19 take the first weight, 20 to 39 the second and 40 to 59 the third. From 60
    // on the last weight holds, as the minimum keeps the index inside the table.
    return table[std::min(position / kWeightGroup, table.size() - 1)];
}

bool FailedPlay(const PlayHistoryEntry& entry)
{
    return entry.resultKind == 1 || entry.resultKind == 3 || entry.resultKind == 4;
}

float GainOf(const PlayHistoryEntry& entry)
{
    // A failed play counts as no gain, whatever yards its entry holds.
    return FailedPlay(entry) ? 0.0f : static_cast<float>(entry.yards);
}

/// The first bit of the list whose share of the total exceeds the limit; 0 when none.
uint32_t FirstAbove(std::initializer_list<uint32_t> bits, const std::array<int32_t, 32>& counts, int32_t total,
                    float limit)
{
    if (total <= 0)
        return 0;
    // The order of the list decides when two shares are above the limit: with a limit of 0.4 and
    // 10 plays split 5 and 5 between two bits, the one listed first is returned.
    for (const uint32_t bit : bits) {
        const int32_t index = std::countr_zero(bit);
        if (static_cast<float>(counts[static_cast<size_t>(index)]) / static_cast<float>(total) > limit)
            return bit;
    }
    return 0;
}

void CountBits(uint32_t classification, std::array<int32_t, 32>& counts)
{
    for (int32_t bit = 0; bit < 32; ++bit)
        if ((classification & (1u << bit)) != 0)
            ++counts[static_cast<size_t>(bit)];
}

constexpr uint32_t Bit(PlayBits bit)
{
    return static_cast<uint32_t>(bit);
}

}  // namespace

core::StateBlock* PlayInfoInit()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, info.block, kPlayInfoTag);
    if (block == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = PlayInfoCompare});
    // The fill also gives any padding a known value, which the byte-wise comparison of the matchup
    // area would read. It must come before the starting values below, or it would wipe them.
    std::memset(core::StateBlockData(*block), 0, sizeof(PlayInfoState));
    core::CommitStateBlock(*block);
    info.block->updateFlag = 1;
    info.block->ticksSinceSnap = kBeforeTheSnap;
    for (auto& side : info.block->sideHoles)
        side.fill({0, kHoleLimit});
    CoverageMatchupsStart();
    return block;
}

int32_t PlayTicksSinceSnap()
{
    return info.block != nullptr ? info.block->ticksSinceSnap : kBeforeTheSnap;
}

void PlayTicksStart()
{
    if (info.block != nullptr)
        info.block->ticksSinceSnap = 0;
}

void PlayTicksAdvance(int32_t ticks)
{
    // A negative count means that the ticks aren't running, so nothing is added until
    // PlayTicksStart sets 0.
    if (info.block == nullptr || info.block->ticksSinceSnap < 0)
        return;
    const int32_t grown = info.block->ticksSinceSnap + std::max(ticks, 0);
    // The count stops at 32767: 32760 and 10 more would not fit the 16-bit field, and a negative
    // value would read as not running.
    info.block->ticksSinceSnap = static_cast<int16_t>(std::min<int32_t>(grown, INT16_MAX));
}

void PlayTicksStop()
{
    if (info.block != nullptr)
        info.block->ticksSinceSnap = kBeforeTheSnap;
}

// Only the pointer is dropped; the history stays. Afterwards the accessors give null or their
// defaults.
void PlayInfoRelease()
{
    info.block = nullptr;
}

PlayInfoState* GetPlayInfo()
{
    return info.block;
}

int32_t PlayInfoRunHole()
{
    return info.block != nullptr ? info.block->runHole : 0;
}

float PlayInfoRunHoleX()
{
    return info.block != nullptr ? info.block->runHoleX : 0.0f;
}

float RunHoleOffset(int32_t hole)
{
    return hole >= 0 && hole < kRunHoles ? kHoleOffsets[static_cast<size_t>(hole)] : 0.0f;
}

void PlayInfoSetRunHole(int32_t hole)
{
    if (info.block == nullptr)
        return;
    info.block->runHole = static_cast<uint8_t>(std::clamp(hole, 0, 255));
    PlayInfoUpdateRunHoleX();
}

// runHoleX is a field position, not an offset, so it has to be worked out again when the ball spot
// moves. With the spot at x 4, an offset of -2.5 gives 1.5. Without a scrimmage block the old x is
// kept.
void PlayInfoUpdateRunHoleX()
{
    if (info.block == nullptr || !ScrimBlockExists())
        return;
    const float spotX = ScrimBallSpot().x;
    info.block->runHoleX = info.block->runHole >= kRunHoleAtSpot ? spotX : spotX + RunHoleOffset(info.block->runHole);
}

uint8_t* PlayInfoPlayerRecord(int32_t slot)
{
    if (info.block == nullptr || slot < 0 || slot >= static_cast<int32_t>(info.block->players.size()))
        return nullptr;
    return info.block->players[static_cast<size_t>(slot)].data();
}

PassTargetInfo* GetPassTargetInfo()
{
    return info.block != nullptr ? &info.block->passTargets : nullptr;
}

PassChoice* GetPassChoice()
{
    return info.block != nullptr ? &info.block->passChoice : nullptr;
}

uint8_t* GetPlayInfoExtra()
{
    return info.block != nullptr ? info.block->extra.data() : nullptr;
}

SideHoleItem* PlayInfoSideHoles()
{
    if (info.block == nullptr)
        return nullptr;
    return info.block->sideHoles[static_cast<size_t>(ScrimDefenseSide() & 1)].data();
}

void PlayInfoSetFlag()
{
    if (info.block != nullptr)
        info.block->updateFlag = 1;
}

void PlayHistory::Reset()
{
    *this = PlayHistory{};
}

// Deletes the module's own history, whichever object the call is made on, so no pointer or
// reference to it may be used afterwards. GetPlayHistory then answers null.
void PlayHistory::Destroy()
{
    info.history.reset();
}

// A class other than Pass gets the run bits. A pass gets one direction bit and one depth bit: with
// the ball at (0, 20) and the target at (6, 30), the x gap of 6 is over 4.5 and the depth of 10
// lies between 7 and 15, which gives PassPlusX and PassMid.
uint32_t PlayHistory::Classify(PlayClass playClass, float ballX, float ballY, float targetX, float targetY,
                               int32_t directionFlag)
{
    uint32_t bits = 0;
    if (playClass == PlayClass::Pass) {
        if (std::fabs(targetX - ballX) <= kMiddleWidth)
            bits |= Bit(PlayBits::PassMiddle);
        else
            bits |= targetX <= ballX ? Bit(PlayBits::PassMinusX) : Bit(PlayBits::PassPlusX);
        const float depth = targetY - ballY;
        bits |= depth < kShortPass ? Bit(PlayBits::PassShort)
                : depth < kMidPass ? Bit(PlayBits::PassMid)
                                   : Bit(PlayBits::PassDeep);
        return bits;
    }
    if (std::fabs(targetX - ballX) <= kMiddleWidth)
        bits |= Bit(PlayBits::RunMiddle);
    else
        bits |= targetX <= ballX ? Bit(PlayBits::RunMinusX) : Bit(PlayBits::RunPlusX);
    // With the ball within about 1.03 of the centre neither side bit is set. With the ball at x
    // -5, a target at -9 gives RunNearSideline and one at -2 gives RunFarSide.
    if (std::fabs(ballX) > kCentreLine) {
        const bool nearSide = (targetX < ballX && ballX < 0) || (targetX > ballX && ballX > 0);
        bits |= nearSide ? Bit(PlayBits::RunNearSideline) : Bit(PlayBits::RunFarSide);
    }
    if ((directionFlag == 0 && targetX > ballX) || (directionFlag == 1 && targetX < ballX))
        bits |= Bit(PlayBits::RunWithDirection);
    return bits;
}

// Null for an empty list or a side other than 0 and 1, which makes the setters below do nothing.
PlayHistoryEntry* PlayHistory::Newest(int32_t side)
{
    if ((side != 0 && side != 1) || counts_[static_cast<size_t>(side)] == 0)
        return nullptr;
    return &entries_[static_cast<size_t>(side)][0];
}

PlayHistoryEntry& PlayHistory::Push(int32_t side)
{
    auto& list = entries_[static_cast<size_t>(side & 1)];
    // Each entry moves one place back, and the last slot's entry is overwritten. The move runs
    // from the back so that no entry is lost before it is copied.
    std::move_backward(list.begin(), list.end() - 1, list.end());
    list[0] = PlayHistoryEntry{};
    list[0].routeBytes.fill(kNoRouteByte);
    list[0].marks.fill(kNoRouteByte);
    uint16_t& count = counts_[static_cast<size_t>(side & 1)];
    count = static_cast<uint16_t>(std::min<int32_t>(count + 1, kHistoryEntries));
    return list[0];
}

std::span<const PlayHistoryEntry> PlayHistory::Entries(int32_t side) const
{
    if (side != 0 && side != 1)
        return {};
    return std::span(entries_[static_cast<size_t>(side)].data(), counts_[static_cast<size_t>(side)]);
}

void PlayHistory::SetClassification(int32_t side, uint32_t bits)
{
    if (PlayHistoryEntry* entry = Newest(side))
        entry->classification = bits;
}

void PlayHistory::SetYards(int32_t side, float gain)
{
    // The gain is cut toward zero, so 6.9 is stored as 6 and -3.7 as -3, then held to the range of
    // a signed byte.
    if (PlayHistoryEntry* entry = Newest(side))
        entry->yards = static_cast<int8_t>(std::clamp(static_cast<int32_t>(gain), -128, 127));
}

// The first result of a play stays: once the kind isn't 0, later calls change nothing.
void PlayHistory::SetResult(int32_t side, uint8_t kind)
{
    if (PlayHistoryEntry* entry = Newest(side); entry != nullptr && entry->resultKind == 0)
        entry->resultKind = kind;
}

void PlayHistory::SetPlayClass(int32_t side, PlayClass playClass)
{
    if (PlayHistoryEntry* entry = Newest(side))
        entry->playClass = static_cast<uint8_t>(playClass);
}

// Looks for what has worked for the side: bits are counted only from plays that gained enough, and
// the shares are taken of those good plays. It needs at least 8 runs and 8 other plays; with fewer
// the default tendency comes back.
PlayTendency PlayHistory::Tendencies(int32_t side) const
{
    PlayTendency tendency;
    const std::span<const PlayHistoryEntry> entries = Entries(side);
    if (static_cast<int32_t>(entries.size()) <= kFewestForTendency)
        return tendency;
    int32_t runs = 0;
    int32_t passes = 0;
    int32_t goodRuns = 0;
    int32_t goodPasses = 0;
    std::array<int32_t, 32> runBits{};
    std::array<int32_t, 32> passBits{};
    for (const PlayHistoryEntry& entry : entries) {
        const float gain = GainOf(entry);
        if (entry.playClass == static_cast<uint8_t>(PlayClass::Run)) {
            ++runs;
            if (gain > kGoodRun) {
                ++goodRuns;
                CountBits(entry.classification, runBits);
            }
        } else {
            ++passes;
            if (gain > kGoodPass) {
                ++goodPasses;
                CountBits(entry.classification, passBits);
            }
        }
    }
    if (runs <= kFewestOfEach || passes <= kFewestOfEach)
        return tendency;
    const float runRate = static_cast<float>(goodRuns) / static_cast<float>(runs);
    const float passRate = static_cast<float>(goodPasses) / static_cast<float>(passes);
    // With 6 good runs of 10 and 2 good passes of 10, the rates 0.6 and 0.2 lie 0.4 apart, more
    // than 0.35, so kind becomes 1.
    if (std::fabs(runRate - passRate) > kRateGap)
        tendency.kind = runRate > passRate ? 1 : 2;
    tendency.bits |= FirstAbove({Bit(PlayBits::RunMinusX), Bit(PlayBits::RunPlusX), Bit(PlayBits::RunMiddle)}, runBits,
                                goodRuns, kShareWorks);
    tendency.bits |= FirstAbove({Bit(PlayBits::PassShort), Bit(PlayBits::PassMid), Bit(PlayBits::PassDeep)}, passBits,
                                goodPasses, kShareWorks);
    tendency.bits |= FirstAbove({Bit(PlayBits::PassMinusX), Bit(PlayBits::PassPlusX), Bit(PlayBits::PassMiddle)},
                                passBits, goodPasses, kShareWorks);
    return tendency;
}

// Looks at what the offense calls often, not at what has worked, so yards play no part. Nine
// entries are the fewest that give an answer: 6 runs among them are a share of 0.667, over 0.65,
// so kind becomes 1.
PlayTendency PlayHistory::OpponentTendencies() const
{
    PlayTendency tendency;
    if (pending::PracticeDrillActive() || !ScrimBlockExists())
        return tendency;
    const std::span<const PlayHistoryEntry> entries = Entries(ScrimOffenseSide());
    if (static_cast<int32_t>(entries.size()) <= kFewestForTendency)
        return tendency;
    int32_t runs = 0;
    int32_t passes = 0;
    std::array<int32_t, 32> runBits{};
    std::array<int32_t, 32> passBits{};
    for (const PlayHistoryEntry& entry : entries) {
        if (entry.playClass == static_cast<uint8_t>(PlayClass::Run)) {
            ++runs;
            CountBits(entry.classification, runBits);
        } else {
            ++passes;
            // A pass of result kind 4 counts in the total but adds no bits, so it lowers the
            // shares: of 10 passes with 2 such and 5 short ones, 5 / 10 isn't over 0.5 and
            // PassShort isn't reported.
            if (entry.resultKind != 4)
                CountBits(entry.classification, passBits);
        }
    }
    const auto total = static_cast<float>(entries.size());
    if (static_cast<float>(runs) / total > kLikedKind)
        tendency.kind = 1;
    else if (static_cast<float>(passes) / total > kLikedKind)
        tendency.kind = 2;
    tendency.bits |= FirstAbove({Bit(PlayBits::RunMinusX), Bit(PlayBits::RunPlusX), Bit(PlayBits::RunMiddle)}, runBits,
                                runs, kShareLiked);
    tendency.bits |= FirstAbove({Bit(PlayBits::PassShort), Bit(PlayBits::PassMid), Bit(PlayBits::PassDeep)}, passBits,
                                passes, kShareLiked);
    tendency.bits |= FirstAbove({Bit(PlayBits::PassMinusX), Bit(PlayBits::PassPlusX), Bit(PlayBits::PassMiddle)},
                                passBits, passes, kShareLiked);
    return tendency;
}

// Recent calls weigh more: a call found at index 0 and index 25 sums to 0.025 + 0.0125 = 0.0375.
// The index counts all the side's entries, so other calls in between age it too.
float PlayHistory::CallWeight(int32_t side, int32_t call) const
{
    float sum = 0;
    const std::span<const PlayHistoryEntry> entries = Entries(side);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].offenseCall[0] == call)
            sum += WeightAt(kCallWeights, i);
    return sum;
}

float PlayHistory::WeightedKind5(int32_t side) const
{
    float sum = 0;
    const std::span<const PlayHistoryEntry> entries = Entries(side);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].resultKind == 5 && entries[i].yards > 2)
            sum += WeightAt(kKind5Weights, i);
    return sum;
}

// Answers the penalty when this pairing of calls has averaged too few yards. A failed play counts
// -5 here, not 0 as in GainOf: a gain of 4 and a failure average -0.5, below either threshold, so
// the answer is 0.35.
float PlayHistory::RepeatCallPenalty(int32_t side, int32_t defenseCall, int32_t offenseCall) const
{
    const std::span<const PlayHistoryEntry> entries = Entries(side);
    float total = 0;
    int32_t matches = 0;
    for (const PlayHistoryEntry& entry : entries) {
        if (entry.offenseCall[0] != offenseCall || entry.defenseCall[0] != defenseCall)
            continue;
        total += FailedPlay(entry) ? -5.0f : static_cast<float>(entry.yards);
        ++matches;
    }
    if (matches == 0)
        return 0;
    // The play class of the slot past the side's last entry chooses the threshold; a full list has no such slot,
    // and then its last entry's class is taken.
    const auto& list = entries_[static_cast<size_t>(side & 1)];
    const size_t past = std::min<size_t>(entries.size(), list.size() - 1);
    const float threshold = list[past].playClass == static_cast<uint8_t>(PlayClass::Run) ? kGoodRun : kGoodPass;
    return total / static_cast<float>(matches) < threshold ? kRepeatPenalty : 0.0f;
}

// The weight goes by the number of runs so far, not by the entry's index, so passes in between
// don't age a run. A run with neither side bit adds to no sum but still moves the count on.
void PlayHistory::RunSideWeights(int32_t side, float& nearSum, float& farSum) const
{
    nearSum = 0;
    farSum = 0;
    size_t count = 0;
    for (const PlayHistoryEntry& entry : Entries(side)) {
        if (entry.playClass != static_cast<uint8_t>(PlayClass::Run))
            continue;
        ++count;
        if ((entry.classification & Bit(PlayBits::RunNearSideline)) != 0)
            nearSum += WeightAt(kRunSideWeights, count);
        if ((entry.classification & Bit(PlayBits::RunFarSide)) != 0)
            farSum += WeightAt(kRunSideWeights, count);
    }
}

void PlayHistory::RunDirectionWeights(int32_t side, float& withSum, float& againstSum) const
{
    withSum = 0;
    againstSum = 0;
    size_t count = 0;
    for (const PlayHistoryEntry& entry : Entries(side)) {
        if (entry.playClass != static_cast<uint8_t>(PlayClass::Run))
            continue;
        ++count;
        if ((entry.classification & Bit(PlayBits::RunWithDirection)) != 0)
            withSum += WeightAt(kRunSideWeights, count);
        else
            againstSum += WeightAt(kRunSideWeights, count);
    }
}

// Counts, for each slot of the newest play, the earlier plays with the same formation pair and the
// same route byte there. They needn't follow one another: newest A, then A, B, A gives 2. The
// counters are cleared ahead of the early returns, so they don't keep an older play's counts.
void PlayHistory::CountRepeats()
{
    repeatCounters_.fill(0);
    if (!ScrimBlockExists())
        return;
    const std::span<const PlayHistoryEntry> entries = Entries(ScrimOffenseSide());
    if (entries.empty())
        return;
    const PlayHistoryEntry& newest = entries[0];
    for (size_t slot = 0; slot < newest.routeBytes.size(); ++slot) {
        if (newest.routeBytes[slot] == kNoRouteByte)
            continue;
        for (size_t i = 1; i < entries.size(); ++i)
            if (entries[i].formationPair == newest.formationPair &&
                entries[i].routeBytes[slot] == newest.routeBytes[slot])
                ++repeatCounters_[slot];
    }
}

void PlayHistory::SnapshotDefenders()
{
    // A drill keeps the snapshot of the play before, as it replays one situation against the same defence.
    if (pending::PracticeDrillActive())
        return;
    // Clearing first makes a slot without a player read as zeros, not as ratings from an earlier
    // play.
    for (std::array<uint8_t, 66>& defender : defenders_)
        defender.fill(0);
    if (!ScrimBlockExists())
        return;
    static_assert(sizeof(Ratings) == sizeof(defenders_[0]));
    const auto side = static_cast<uint8_t>(ScrimDefenseSide());
    for (size_t i = 0; i < defenders_.size(); ++i)
        if (const FieldPlayer* player = PlayerRecordAt(side, static_cast<uint8_t>(i)))
            std::memcpy(defenders_[i].data(), player->ratings.data(), sizeof(Ratings));
}

// An index out of range answers the nearest end. The span is a view of the stored bytes, so the
// next SnapshotDefenders can change what it shows.
std::span<const uint8_t, 66> PlayHistory::DefenderSnapshot(int32_t index) const
{
    return std::span<const uint8_t, 66>(defenders_[static_cast<size_t>(std::clamp(index, 0, 10))]);
}

void PlayHistory::RefreshDefenseSide()
{
    defenseSide_ = static_cast<uint8_t>(ScrimBlockExists() ? ScrimDefenseSide() : 0);
}

float PlayHistory::CpuAdaptFactor() const
{
    return pending::PracticeDrillActive() ? 0.0f : adaptFactorA;
}

float PlayHistory::CpuAdaptFactor2() const
{
    return pending::PracticeDrillActive() ? 0.0f : adaptFactorB;
}

void PlayHistory::Summary(uint8_t& byte, int32_t& value) const
{
    byte = summaryByte_;
    value = summaryValue_;
}

PlayHistory* GetPlayHistory()
{
    return info.history.get();
}

PlayHistory& CreatePlayHistory()
{
    info.history = std::make_unique<PlayHistory>();
    return *info.history;
}

PlayClass PlayClassOfType(int32_t playType)
{
    if ((playType >= 1 && playType <= 6) || playType == 38)
        return PlayClass::Pass;
    if ((playType >= 11 && playType <= 19) || playType == 37)
        return PlayClass::Run;
    return PlayClass::Other;
}

std::string FormatYardage(int32_t yards)
{
    if (yards == -1)
        return "a loss of 1 yard";
    if (yards < -1)
        return "a loss of " + std::to_string(-yards) + " yards";
    if (yards == 0)
        return "no gain";
    if (yards == 1)
        return "a gain of 1 yard";
    return "a gain of " + std::to_string(yards) + " yards";
}

// The classes mirror around 3, edges included: -5 gives 2 and 5 gives 4, while -3 and 3 both give
// 3.
int32_t RunLaneClass(float xOffset)
{
    if (xOffset < -7)
        return 0;
    if (xOffset < -5)
        return 1;
    if (xOffset < -3)
        return 2;
    if (xOffset <= 3)
        return 3;
    if (xOffset <= 5)
        return 4;
    if (xOffset <= 7)
        return 5;
    return 6;
}

// The order of the tests is a priority: a game clock under 60 in quarter 2 or 4 beats field
// position, and that beats down and distance, so third down with the goal line less than 10 away
// gives 7.
int32_t SituationCode()
{
    const int32_t quarter = ClockQuarter();
    if ((quarter == 2 || quarter == 4) && ClockTimerCount(ClockTimer::GameClock) < 60)
        return 11;
    const FieldPoint spot = ScrimBallSpot();
    if (kGoalLineY - spot.y < 10)
        return 7;
    const float toGo = ScrimLineToGain() - spot.y;
    // Second down with 8 to go falls in band 2 and gives 3; third down with 3 to go falls in band
    // 0 and gives 4.
    const int32_t distanceBand = toGo < 4 ? 0 : toGo < 8 ? 1 : 2;
    switch (ScrimDown()) {
    case 1:
        return 0;
    case 2:
        return 1 + distanceBand;
    case 3:
        return 4 + distanceBand;
    default:
        return 35;
    }
}

}  // namespace match

namespace match {
namespace {

constexpr uint8_t kRouteLeg = 19;
constexpr uint8_t kRouteLeg2 = 27;
constexpr uint8_t kRouteLeg3 = 90;
constexpr uint8_t kRouteBreak = 20;
constexpr uint8_t kRouteBlock = 31;
constexpr uint8_t kRouteStay = 94;
constexpr uint8_t kBreakNone = 13;
constexpr int32_t kRouteClasses = 18;
constexpr int32_t kMostCommands = 10;
constexpr int32_t kDownField = 0x400000;
constexpr int32_t kWideLimit = 3308839;
constexpr int32_t kSteepLimit = 3308838;
constexpr int32_t kShallowBreak = 466032;
constexpr uint8_t kNoRoute = 255;

// A full circle is 0x1000000. The mask wraps the difference and the shorter way round is taken, so
// 0x100000 and 0xF00000 are 0x200000 apart and the result never passes 0x800000.
int32_t AngleOff(int32_t a, int32_t b)
{
    int32_t d = (a - b) & 0xFFFFFF;
    if (d > 0x800000)
        d = 0x1000000 - d;
    return d;
}

// The running state of one script's walk: set marks the classes still possible, and x and y add up
// the legs from the player's own start. largestY can be more than the final y when the route comes
// back.
struct RouteWalk {
    std::array<bool, kRouteClasses> set{};
    float x = 0;
    float y = 0;
    float largestY = 0;
    bool breakSeen = false;
    bool wide = false;
    bool deepBreak = false;
    int32_t deepAngle = 0;
};

void Drop(RouteWalk& w, std::initializer_list<int32_t> classes)
{
    for (const int32_t c : classes)
        w.set[static_cast<size_t>(c)] = false;
}

void Keep(RouteWalk& w, std::initializer_list<int32_t> classes)
{
    for (const int32_t c : classes)
        w.set[static_cast<size_t>(c)] = true;
}

void Move(RouteWalk& w, std::span<const AssignmentCommand> script, size_t index)
{
    const AssignmentCommand& c = script[index];
    const uint8_t g = c.bytes[1];
    const uint8_t a = c.bytes[2];
    // The upper five bits are whole units and the lower three are sevenths: 0x1B is 3 + 3/7, about
    // 3.43.
    const float distance = static_cast<float>(g & 7) / 7.0f + static_cast<float>(g >> 3);
    // The seven bits split the circle into 128 steps, so 32 gives 0x400000, a quarter turn and
    // straight along +y.
    const int32_t angle = (a & 0x7F) << 17;
    // x and y still hold the start of this leg, so this test must stay ahead of the additions
    // below. It picks out a long leg after a break, whose angle Settle judges later.
    if (w.breakSeen && distance >= 6 && (w.y > 0.98f || std::fabs(w.x) > 0.98f) &&
        AssignFind(AssignKind::Player, script.data(), kRouteBreak, static_cast<uint16_t>(index)) == kAssignNotFound) {
        w.deepBreak = true;
        w.deepAngle = angle;
        if (w.y < 6)
            Drop(w, {9});
        if (w.y <= 4)
            Drop(w, {2});
    }
    // The limit is about 71 degrees off the +y direction, and one such leg marks the whole route
    // as wide.
    if (AngleOff(angle, kDownField) > kWideLimit)
        w.wide = true;
    const double radians = static_cast<double>(angle) / 16777216.0 * 2.0 * 3.14159265358979323846;
    w.x += distance * static_cast<float>(std::cos(radians));
    w.y += distance * static_cast<float>(std::sin(radians));
    w.largestY = std::max(w.largestY, w.y);
    Drop(w, {12});
}

void Break(RouteWalk& w, uint8_t code)
{
    // Code 13 doesn't count as a break, yet the depth tests below still run for it.
    if (code != kBreakNone)
        w.breakSeen = true;
    Drop(w, {5});
    switch (code) {
    case 5:
    case 8:
    case 11:
    case 15:
    case 17:
    case 18:
        // Classes 3 and 4 aren't in the starting set; a break brings them in and its depth picks
        // one, 3 for a break at 4 and 4 for one at 8. Keep must come first, or it would undo the
        // drop.
        Keep(w, {3, 4});
        Drop(w, {10});
        Drop(w, {w.y < 5.5f ? 4 : 3});
        if (code != 8)
            Drop(w, {1});
        Drop(w, {2, 6, 7, 8, 9});
        break;
    case 7:
    case 9:
        // Under 5.5 only 3 is left of these, from there to 12 only 4, and from 12 on both 4 and 10
        // wait for Settle to choose by direction.
        Keep(w, {3, 4, 10});
        if (w.y < 5.5f)
            Drop(w, {4, 10});
        else
            Drop(w, {3});
        if (w.y < 12)
            Drop(w, {10});
        Drop(w, {1, 2, 6, 7, 8, 9});
        break;
    default:
        break;
    }
    if (std::fabs(w.y) < 1) {
        Keep(w, {12});
        Drop(w, {3});
    }
    if (w.y > 4)
        Drop(w, {1});
    if (w.y > 5.5f)
        Drop(w, {3});
    if (w.y > 8)
        Drop(w, {6, 7});
    if (w.y > 3)
        Drop(w, {15});
}

// Runs at the end of a walk, when the totals are final. The order of the steps matters, as later
// tests ask which classes the earlier ones have left.
void Settle(RouteWalk& w, float playerX)
{
    Drop(w, {16, 17});
    if (!w.breakSeen)
        Drop(w, {1, 2, 7, 8, 9, 10});
    else if (!w.wide)
        Drop(w, {15});
    if (!w.deepBreak)
        Drop(w, {11});
    if (w.breakSeen && w.deepBreak) {
        // The leg is judged by its angle off the +y direction: up to about 10 degrees, up to about
        // 71, or beyond. A direction byte of 34 is 5.6 degrees off and falls in the first band; 40
        // is 22.5 degrees off and falls in the second.
        const int32_t d = AngleOff(w.deepAngle, kDownField);
        if (d > kShallowBreak) {
            if (d > kSteepLimit)
                Drop(w, {11, 2, 1});
            else
                Drop(w, {6, 7, 8, 9});
        } else {
            Drop(w, {6, 7, 8, 9, 11, 2});
            if (std::fabs(w.x) < 1) {
                Keep(w, {13});
                Drop(w, {4, 0});
            } else if (w.wide) {
                Keep(w, {14});
                Drop(w, {0});
            }
        }
    }
    if (w.y < 1 && std::fabs(w.x) < 3) {
        Keep(w, {12});
        Drop(w, {6, 7});
    }
    // The highest point decides here and the final y below: a route that reaches 7 and comes back
    // to 5 loses 3 and 5 here, then 8 and 9.
    if (w.largestY >= 5.5f)
        Drop(w, {3, 5});
    else
        Drop(w, {4});
    if (w.y >= 8)
        Drop(w, {6, 7});
    else
        Drop(w, {8, 9});
    const float spotX = ScrimBlockExists() ? ScrimBallSpot().x : 0.0f;
    // x is counted from the player's start, so with the spot at 0 and the player at 10, an x of -4
    // is inward. An x of exactly 0 is not.
    const bool inward = (playerX >= spotX && w.x < 0) || (playerX < spotX && w.x > 0);
    if (inward) {
        Drop(w, {6, 8, 10, 11});
    } else {
        Drop(w, {1, 2, 5, 7, 9});
        if (w.set[10])
            Drop(w, {4});
    }
    if (std::fabs(w.x) < 3)
        Drop(w, {1, 2, 5, 6, 7, 8, 9, 11});
    // Class 0 needs a final y of 35, or of 20 with x within 6: (4, 25) can keep it and (8, 25)
    // loses it. It also gives way to 2 and 11, so this must follow the step that drops those for a
    // small x.
    if (((w.y < 20 || std::fabs(w.x) > 6) && w.y < 35) || w.set[2] || w.set[11])
        Drop(w, {0});
    else if (w.set[0])
        Drop(w, {1});
    if (w.y < 10 || std::fabs(w.x) < 10)
        Drop(w, {15});
    else if (w.set[15])
        Drop(w, {14});
}

}  // namespace

// Returns the lowest class number left, or 255 when none is. Take a leg of 8 straight along +y,
// then break code 7 with the last mark: the break leaves 0, 4 and 11, Settle drops 11 as no long
// leg followed and 0 as y is under 20, and the answer is 4.
uint8_t RouteClassify(std::span<const AssignmentCommand> script, float playerX)
{
    RouteWalk w;
    Keep(w, {0, 1, 2, 5, 6, 7, 8, 9, 11, 15});
    // A script whose last mark lies beyond the tenth command is settled after the tenth.
    const size_t count = std::min<size_t>(script.size(), kMostCommands);
    for (size_t i = 0; i < count; ++i) {
        const AssignmentCommand& c = script[i];
        const uint8_t opcode = c.Opcode() & kAssignOpcodeMask;
        if (opcode == kRouteLeg || opcode == kRouteLeg2 || opcode == kRouteLeg3) {
            Move(w, script, i);
        } else if (opcode == kRouteBreak) {
            Break(w, c.bytes[2]);
        } else if (opcode == kRouteBlock || opcode == kRouteStay) {
            // These two end the walk without Settle, which would drop both 16 and 17.
            w.set.fill(false);
            w.set[opcode == kRouteBlock ? 17 : 16] = true;
            break;
        }
        if ((c.bytes[0] & kAssignLastMark) != 0) {
            Settle(w, playerX);
            break;
        }
        if (i + 1 == count)
            Settle(w, playerX);
    }
    for (int32_t c = 0; c < kRouteClasses; ++c)
        if (w.set[static_cast<size_t>(c)])
            return static_cast<uint8_t>(c);
    return kNoRoute;
}

}  // namespace match

namespace match {

// Turns the distance from 50 into two opposite values in steps of 0.01: 60 gives b 0.1 and a -0.1,
// while 30 gives a 0.2 and b -0.2.
void SkvrTendencyBias(int32_t side, float& a, float& b)
{
    using namespace tdb::literals;
    constexpr int32_t kNeutral = 50;
    constexpr float kStep = 0.01f;
    int32_t value = kNeutral;
    const int32_t team = side == 0 || side == 1 ? TeamDbTeamId(side) : -1;
    // His tendency is the offense's share of passes, COTR: the skivor table has no field of the other spelling.
    // Without the head skivor's row his tendency is neutral.
    if (tdb::DbExec("select COTR into ? from SKVR where TGID = ? and COPS = ?"_q, &value, team, 0) != tdb::DbResult::Ok)
        value = kNeutral;
    a = 0;
    b = 0;
    if (value < kNeutral) {
        a = static_cast<float>(kNeutral - value) * kStep;
        b = -a;
    } else if (value > kNeutral) {
        b = static_cast<float>(value - kNeutral) * kStep;
        a = -b;
    }
}

}  // namespace match

namespace match {
namespace {

constexpr size_t kLineRoom = 128;
constexpr size_t kNameRoom = 18;

struct PlayByPlayCursor {
    size_t next = 0;
};
PlayByPlayCursor playByPlay;

std::string DisplayName(int32_t team)
{
    using namespace tdb::literals;
    std::string name;
    if (tdb::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, team) != tdb::DbResult::Ok)
        name = std::to_string(team);
    return name.substr(0, kNameRoom);
}

}  // namespace

std::string PlayByPlayNextLine()
{
    const size_t count = PlayByPlayLineCount();
    // The cursor runs round the lines, one for each call: with 3 lines it goes 0, 1, 2 and back to
    // 0. With no lines, or fewer than the cursor has reached, the score is given and the cursor
    // stays.
    if (count > 0 && playByPlay.next < count) {
        std::string line(PlayByPlayLine(playByPlay.next).substr(0, kLineRoom));
        playByPlay.next = playByPlay.next + 1 >= count ? 0 : playByPlay.next + 1;
        return line;
    }
    return DisplayName(TeamDbTeamId(1)) + " " + std::to_string(ScrimScore(1)) + " - " + DisplayName(TeamDbTeamId(0)) +
           " " + std::to_string(ScrimScore(0));
}

// A practice drill keeps the lines, but the cursor goes back to the first either way.
void PlayByPlayReset()
{
    if (!pending::PracticeDrillActive())
        PlayByPlayRelease();
    playByPlay.next = 0;
}

}  // namespace match
