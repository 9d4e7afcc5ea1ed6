/*
 * Keeps a per-side history of the plays called at the snap and turns it into three decisions:
 * whether a computer side flips its play, how much each candidate play weighs when a call is
 * chosen, and how far a defender's ratings rise in coverage. PlayHistorySnapStep starts the cycle
 * by reading the past, saving the defenders' ratings and then adding the new entry. Later calls
 * fill in that newest entry with the target and the play's point. The weighing and mirror
 * functions read tendencies from the history, while the coverage boosts read its repeat counters
 * and write straight into the defender's ratings.
 */
#include "match/people/play_tendencies.h"

#include "core/random/random_streams.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/setup/match_teams.h"
#include "match/setup/playbook_loader.h"
#include "pending/match.h"
#include "tdb/database.h"
#include "tdb/query.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace match {
namespace {

using namespace tdb::literals;

constexpr uint8_t kRouteLeg = 19;
constexpr uint8_t kLookBackLeg = 90;
constexpr uint32_t kPassFlags = kPassLeft | kPassRight;
constexpr uint32_t kRunFlags = kRunLeft | kRunRight;
constexpr float kMirrorCentre = 2.0f;

/// The direction flag that a run's classification compares its side with: the play's run direction bits.
int32_t RunDirectionFlag(const PlayRecord& play)
{
    return static_cast<int32_t>(play.flags & kRunFlags);
}

// Bit 0 must be set in both the formation's set flags and the play's flags. A true result also
// means the side's selection is non-null, which DecideCpuMirror relies on when it fetches the
// selection again.
bool AllowsMirror(int32_t side)
{
    const PlaybookSelection* selection = side == 0 || side == 1 ? PlaybookSelectionOf(side, 0) : nullptr;
    return selection != nullptr && (selection->formation.setFlags & 1u) != 0 && (selection->play.flags & 1u) != 0;
}

/// The side's chance lean of one direction pair: `near` the flag of the play's direction, `far` the other's.
int32_t LeanOf(uint32_t playFlags, uint32_t tendencies, float x, uint32_t near, uint32_t far)
{
    // 50 stands for a play that carries neither flag. With near alone, x = -5 and no tendencies,
    // the result is 67 + 15 = 82.
    int32_t g = 50;
    if ((playFlags & near) != 0) {
        // The comparisons are strict, so an x of exactly 2 or -2 still counts as the centre and
        // gives 50.
        const int32_t lean = x < -kMirrorCentre ? 67 : x > kMirrorCentre ? 33 : 50;
        g = (tendencies & far) == 0 ? lean + 15 : lean;
        if ((tendencies & near) != 0)
            g -= 15;
    }
    // Not an else: a play with both flags gets both adjustments on one running value. With far
    // alone, x = 5 and a near tendency, 50 + 17 + 15 gives 82.
    if ((playFlags & far) != 0) {
        if (x > kMirrorCentre)
            g += 17;
        else if (x < -kMirrorCentre)
            g -= 17;
        if ((tendencies & near) != 0)
            g += 15;
    }
    return g;
}

}  // namespace

uint32_t MirrorDirectionFlags(uint32_t flags)
{
    // Both pairs swap: a run to the right flipped goes to the left just as a left one goes right.
    uint32_t out = flags & ~(kPassLeft | kPassRight | kRunLeft | kRunRight);
    // Each test reads the untouched input, not out, so a swapped bit is not swapped back. A play
    // with both flags of a pair keeps both, and bits outside the two pairs pass through.
    if ((flags & kPassLeft) != 0)
        out |= kPassRight;
    if ((flags & kPassRight) != 0)
        out |= kPassLeft;
    if ((flags & kRunLeft) != 0)
        out |= kRunRight;
    if ((flags & kRunRight) != 0)
        out |= kRunLeft;
    return out;
}

void PlayHistory::RefreshAtSnap()
{
    refreshedSide_ = ScrimOffenseSide();
    const PlaybookSelection* selection = PlaybookSelectionOf(refreshedSide_, 0);
    refreshedFrequency_ = selection != nullptr ? CallWeight(refreshedSide_, selection->play.playId) : 0.0f;
    refreshedSideValue_ = WeightedKind5(refreshedSide_);
    refreshedTendency_ = Tendencies(refreshedSide_);
}

// The class goes out through directionClass. The flags are those of the play as it will be run:
// left and right swap when the side's mirror is set, and stay as they are when the side has no
// selection.
uint32_t PlayHistory::DirectionFlags(int32_t side, const PlayRecord& play, PlayClass& directionClass) const
{
    directionClass = PlayClassOfType(play.typeCode);
    const uint32_t flags = play.flags & kDirectionMask;
    const SideSelection* selection = SideSelectionOf(side);
    return selection != nullptr && selection->mirror != 0 ? MirrorDirectionFlags(flags) : flags;
}

void PlayHistory::RecordCall(int32_t side, int32_t set, int32_t set2, int32_t play, int32_t play2, int32_t down,
                             int32_t ballY)
{
    if (side != 0 && side != 1)
        return;
    // The route loop below finds this entry again as the newest of the scrimmage offense, so side
    // must be that offense for the call and its routes to land in one entry. RecordSnap passes
    // exactly that side.
    PlayHistoryEntry& entry = Push(side);
    entry.formationPair = {set, set2};
    entry.offenseCall = {play, play2};
    entry.down = static_cast<uint8_t>(down);
    // The clamp keeps the value inside int8_t: a ballY of 140 is stored as 127 instead of wrapping
    // to a negative spot.
    entry.spot = static_cast<int8_t>(std::clamp(ballY, -128, 127));
    for (size_t slot = 0; slot < kReceiverSlots; ++slot)
        RecordReceiverRoute(slot);
}

void PlayHistory::RecordReceiverRoute(size_t slot)
{
    const int32_t offense = ScrimOffenseSide();
    PlayHistoryEntry* entry = Newest(offense);
    if (entry == nullptr || slot >= entry->routeBytes.size())
        return;
    uint8_t route = 0;
    const uint8_t spot = PlayReceiverSlot(offense, slot, route);
    // The marker goes in before the lookups, so an empty slot, an absent player or a receiver with
    // neither leg command leaves it standing.
    entry->routeBytes[slot] = kNoRouteByte;
    if (spot >= kPlayersPerSide)
        return;
    const FieldPlayer* receiver = PlayerRecordAt(static_cast<uint8_t>(offense), spot);
    if (receiver == nullptr)
        return;
    if (PlayerHasCommand(*receiver, kRouteLeg) || PlayerHasCommand(*receiver, kLookBackLeg))
        entry->routeBytes[slot] = RouteClassify(PlayerAssignmentForPlay(*receiver), receiver->position.x);
}

void PlayHistory::RecordSnap()
{
    if (PlayTypeSideIs21())
        return;
    const int32_t offense = ScrimOffenseSide();
    const int32_t defense = 1 - offense;
    const PlaybookSelection* attack = PlaybookSelectionOf(offense, 0);
    const PlaybookSelection* cover = PlaybookSelectionOf(defense, 0);
    if (attack == nullptr)
        return;
    // The ball's y is cut towards zero on the way in: -3.7 is recorded as -3.
    RecordCall(offense, attack->formation.setId, attack->formation.formationId, attack->play.playId,
               attack->play.designId, ScrimDown(), static_cast<int32_t>(ScrimBallSpot().y));
    PlayHistoryEntry* entry = Newest(offense);
    if (entry == nullptr)
        return;
    if (cover != nullptr)
        entry->defenseCall = {cover->play.playId, cover->play.designId};
    const bool pass = PlayTypeIsPass(attack->play);
    entry->playClass = static_cast<uint8_t>(pass ? PlayClass::Pass : PlayClass::Run);
    // A run can be classified at once, with the ball's spot as both start and end. A pass has no
    // end point yet and waits for PlayHistoryTellPlayPoint.
    if (!pass) {
        const FieldPoint spot = ScrimBallSpot();
        entry->classification =
            Classify(PlayClass::Run, spot.x, spot.y, spot.x, spot.y, RunDirectionFlag(attack->play));
    }
    // The entry has its call, routes and class before the repeats are counted.
    CountRepeats();
}

void PlayHistorySnapStep()
{
    PlayHistory* history = GetPlayHistory();
    if (history == nullptr)
        return;
    // The refresh must come before RecordSnap pushes its entry; otherwise the newest play in the
    // history would already be the one being run.
    history->RefreshAtSnap();
    // The defenders' ratings as the play was called, before any coverage of this play has raised them: what each
    // coverage update puts back before it weighs the offence's habits again.
    history->SnapshotDefenders();
    history->RecordSnap();
}

void PlayHistory::RecordTarget(int32_t side, const FieldPlayer& player)
{
    PlayHistoryEntry* entry = Newest(side);
    if (entry == nullptr)
        return;
    // The first mark is set on any play, the second on a pass only; on a run it keeps what it had.
    entry->marks[0] = player.index;
    const PlaybookSelection* selection = PlaybookSelectionOf(side, 0);
    if (selection != nullptr && PlayTypeIsPass(selection->play))
        entry->marks[1] = ReceiverSlotOfPlayer(side, player.index);
}

void PlayHistoryNoteCarrier(const FieldPlayer& receiver)
{
    // A throw to a defender (a throw-away aimed near one) is no call of the offense's to remember.
    if (receiver.team != ScrimOffenseSide() || pending::PracticeDrillActive())
        return;
    if (PlayHistory* history = GetPlayHistory())
        history->RecordTarget(receiver.team, receiver);
}

void PlayHistoryTellPlayPoint(float x, float y)
{
    PlayHistory* history = GetPlayHistory();
    const int32_t side = ScrimSnapOffenseSide();
    const PlayHistoryEntry* entry = history != nullptr ? history->Newest(side) : nullptr;
    const PlaybookSelection* selection = PlaybookSelectionOf(side, 0);
    if (entry == nullptr || selection == nullptr)
        return;
    const FieldPoint spot = ScrimBallSpot();
    // The class is the one fixed at the snap. Only the end point is new here, and the result
    // replaces any classification RecordSnap gave a run.
    const auto playClass = static_cast<PlayClass>(entry->playClass);
    history->SetClassification(
        side, PlayHistory::Classify(playClass, spot.x, spot.y, x, y, RunDirectionFlag(selection->play)));
}

bool PlayHistoryFacingFlag(int32_t bit)
{
    const PlayHistory* history = GetPlayHistory();
    // The range check has to precede the shift, since shifting by a negative count or by the full
    // width of the value is undefined.
    if (history == nullptr || bit < 0 || bit > 31)
        return false;
    return (history->RefreshedTendencies().bits >> bit & 1u) != 0;
}

// The zone is a bit mask, and the result is the matching bits, not a yes or no. A tendency of the
// other kind gives 0: a planned pass accepts only kind 2, anything else only kind 1.
uint32_t PlayHistory::TendencyMatch(int32_t zone) const
{
    const PlayTendency tendency = Tendencies(ScrimOffenseSide());
    const int32_t kind = PlanCachePass() ? 2 : 1;
    return tendency.kind == kind ? tendency.bits & static_cast<uint32_t>(zone) : 0;
}

namespace {

/// The direction pair a play's type leans on: the pass directions for a pass, the run directions for a run.
std::optional<std::pair<uint32_t, uint32_t>> MirrorPair(int32_t playType)
{
    switch (PlayClassOfType(playType)) {
    case PlayClass::Pass:
        return std::pair{kPassLeft, kPassRight};
    case PlayClass::Run:
        return std::pair{kRunLeft, kRunRight};
    default:
        return std::nullopt;
    }
}

}  // namespace

// Left is the near direction and right the far one, for passes and runs alike. A type that is
// neither has no pair and gets 0.
int32_t CpuMirrorChance(int32_t playType, uint32_t playFlags, uint32_t tendencies, float ballX)
{
    const auto pair = MirrorPair(playType);
    return pair ? LeanOf(playFlags, tendencies, ballX, pair->first, pair->second) : 0;
}

// In effect 15 points come off only a play that has the right flag; without it they are added and
// taken away again. At x = 5 with no tendencies, a left play yields 33 + 15 = 48 and keeps it,
// while a right one yields 50 + 17 = 67 and drops to 52.
int32_t CpuMirrorThreshold(int32_t playType, uint32_t playFlags, uint32_t tendencies, float ballX)
{
    constexpr int32_t kLackOfRight = 15;
    const uint32_t right = MirrorPair(playType).value_or(std::pair{kPassLeft, kPassRight}).second;
    const int32_t lack = (playFlags & right) == 0 ? kLackOfRight : 0;
    return CpuMirrorChance(playType, playFlags, tendencies, ballX) + lack - kLackOfRight;
}

void PlayHistory::DecideCpuMirror(int32_t side)
{
    if (!AllowsMirror(side))
        return;
    const PlaybookSelection* selection = PlaybookSelectionOf(side, 0);
    const uint32_t flags = selection->play.flags & kDirectionMask;
    const PlayTendency tendency = Tendencies(side);
    const int32_t threshold = CpuMirrorThreshold(selection->play.typeCode, flags, tendency.bits, ScrimBallSpot().x);
    const int32_t r = core::RandomInRange(core::RandomStream::Game, 100);
    if (r < threshold) {
        // A hit toggles the mirror, so a play already flipped goes back.
        if (SideSelection* own = SideSelectionOf(side))
            own->mirror = own->mirror != 0 ? 0 : 1;
    }
}

namespace {

constexpr int32_t kFourLineFront = 2;
constexpr int32_t kThreeLineFront = 34;
constexpr int32_t kNoSkivorTendency = 80;

/// The set layout of a candidate play of the book.
int32_t LayoutOfPlay(core::FourCc database, int32_t play)
{
    int32_t formation = 0;
    int32_t order = 0;
    // 0 matches neither front, so a play that cannot be looked up keeps its weight in
    // RescaleFronts.
    if (ReadPlayFormationAndOrder(database, play, formation, order) != tdb::DbResult::Ok)
        return 0;
    tdb::DbUseScope use(database);
    int32_t set = 0;
    set = tdb::DbValueOr(set, "select SETL from PBST where PBST = ?"_q, formation);
    return set;
}

/// The defense's share between its four-line and three-line fronts follows its head skivor's tendency: each
/// front's weights are rescaled so that the front takes that share of the whole.
void RescaleFronts(int32_t side, std::span<WeighedCandidate> candidates, std::vector<float>& scale)
{
    // Factors of 1 go in first, so a side without a playbook leaves its weights unchanged.
    scale.assign(candidates.size(), 1.0f);
    const std::optional<core::FourCc> book = SidePlaybookCode(side, false);
    if (!book)
        return;
    // A team with no matching row gets 80, which gives the four-line front four fifths of the
    // weight.
    const int32_t tendency = tdb::DbValueOr(kNoSkivorTendency, "select CDTY from SKVR where TGID = ? and COPS = 0"_q,
                                            TeamDbTeamId(SideToTeamIndex(side)));
    std::vector<int32_t> layouts(candidates.size());
    float sum2 = 0;
    float sum34 = 0;
    int32_t n2 = 0;
    int32_t n34 = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        layouts[i] = LayoutOfPlay(*book, candidates[i].play);
        if (layouts[i] == kFourLineFront) {
            sum2 += candidates[i].weight;
            ++n2;
        } else if (layouts[i] == kThreeLineFront) {
            sum34 += candidates[i].weight;
            ++n34;
        }
    }
    const float a = n2 > 0 ? sum2 / static_cast<float>(n2) : 0.0f;
    const float b = n34 > 0 ? sum34 / static_cast<float>(n34) : 0.0f;
    float share = static_cast<float>(tendency) / 100.0f;
    // With no three-line weight to share with, the four-line front takes the whole, so r2 comes to
    // 1 and its weights stand.
    if (sum34 == 0.0f && sum2 > 0.0f)
        share = 1.0f;
    // Likewise, three-line plays on their own keep their weights; at a tendency of 80 they would
    // otherwise be cut to a fifth.
    if (n2 == 0 && n34 > 0)
        share = 0.0f;
    const float total = sum2 + sum34;
    // With a tendency of 80, four-line weights of 10 and 30 and one three-line weight of 60, total
    // is 100 and a is 20, so r2 = 80 / 2 / 20 = 2 and r34 = 20 / 1 / 60 = 1/3. The fronts then sum
    // to 80 and 20. The tests on count and average keep zero out of the divisors.
    const float r2 = n2 > 0 && a > 0.0f ? share * total / static_cast<float>(n2) / a : 0.0f;
    const float r34 = n34 > 0 && b > 0.0f ? (1.0f - share) * total / static_cast<float>(n34) / b : 0.0f;
    for (size_t i = 0; i < candidates.size(); ++i)
        scale[i] = layouts[i] == kFourLineFront ? r2 : layouts[i] == kThreeLineFront ? r34 : 1.0f;
}

}  // namespace

namespace {

// The direction and depth masks share no bit, so one flag cannot score in both tests of a factor;
// the screen flag lies outside both.
constexpr uint32_t kTendencyDirections = 0x38E;
constexpr uint32_t kTendencyDepths = 0x70;
constexpr uint32_t kCandidateScreenFlag = 0x400;

/// The offense's call, as the defense reads it to weigh its answers: its direction flags, class, the frequency of
/// the call in the history, and the call itself.
struct OffenseRead {
    uint32_t flags = 0;
    PlayClass playClass = PlayClass::Other;
    float frequency = 0;
    float sideValue = 0;
    int32_t call = 0;
};

OffenseRead ReadOffense(const PlayHistory& history, int32_t offense)
{
    OffenseRead read;
    const PlaybookSelection* selection = PlaybookSelectionOf(offense, 0);
    // The defaults left here, no flags and a frequency of 0, make DefenseFactor start from 0.75
    // before m and q.
    if (selection == nullptr)
        return read;
    read.flags = history.DirectionFlags(offense, selection->play, read.playClass);
    read.call = selection->play.playId;
    read.frequency = history.CallWeight(offense, read.call);
    read.sideValue = history.WeightedKind5(offense);
    return read;
}

float OffenseFactor(const WeighedCandidate& candidate, const PlayTendency& tendency, float runBias, float passBias)
{
    const PlayClass kind = PlayClassOfType(candidate.playType);
    const uint32_t t = tendency.bits;
    // The parts add up: a match in kind, direction and depth gives 1 + 2 + 1.5 + 1.5 = 6 before
    // the bias. Several matching direction bits still count once.
    float factor = 1.0f;
    if (tendency.kind == static_cast<int32_t>(kind))
        factor += 2.0f;
    if ((t & kTendencyDirections & candidate.directionFlags) != 0)
        factor += 1.5f;
    if ((t & kTendencyDepths & candidate.directionFlags) != 0)
        factor += 1.5f;
    factor += kind == PlayClass::Pass ? passBias : kind == PlayClass::Run ? runBias : 0.0f;
    return factor;
}

float DefenseFactor(const PlayHistory& history, const WeighedCandidate& candidate, const PlayTendency& tendency,
                    const OffenseRead& offense, int32_t offenseSide)
{
    const uint32_t t = tendency.bits & kTendencyDirections;
    const uint32_t d = tendency.bits & kTendencyDepths;
    const float s = offense.frequency;
    // At a frequency of 0.5, e + e * s is 0.375 for a candidate sharing a flag with the offense's
    // call and -0.375 for one that does not.
    const float e = (offense.flags & candidate.directionFlags) != 0 ? 0.25f : -0.25f;
    const float m = history.RepeatCallPenalty(offenseSide, candidate.play, offense.call);
    float q = 0;
    // Covering a direction the offense tends to earns this, and half as much again if the present
    // call also goes in a tended direction, not necessarily the same one. With s = 0.5 that is
    // 0.7875 against 0.525.
    if ((candidate.directionFlags & t) != 0) {
        const float covers = (offense.flags & t) != 0 ? 0.525f : 0.35f;
        q += covers + covers * s;
    }
    if ((candidate.directionFlags & d) != 0) {
        const float covers = 0.35f + ((offense.flags & d) != 0 ? 0.175f : 0.0f);
        q += covers + covers * s;
    }
    if ((candidate.directionFlags & kCandidateScreenFlag) != 0 && offense.playClass == PlayClass::Pass)
        q += offense.sideValue;
    return e + e * s + 1.0f + m + q;
}

}  // namespace

void WeighCandidatePlays(PlayHistory& history, int32_t side, std::span<WeighedCandidate> candidates)
{
    std::vector<float> fronts;
    const bool offense = side == ScrimOffenseSide();
    const int32_t offenseSide = offense ? side : 1 - side;
    const PlayTendency tendency = history.Tendencies(offenseSide);
    float runBias = 0;
    float passBias = 0;
    SkvrTendencyBias(side, runBias, passBias);
    OffenseRead read;
    if (!offense) {
        // The front sums need the weights as they came in, so this must finish before the loop
        // starts overwriting them.
        RescaleFronts(side, candidates, fronts);
        read = ReadOffense(history, offenseSide);
    }
    for (size_t index = 0; index < candidates.size(); ++index) {
        WeighedCandidate& candidate = candidates[index];
        if (offense) {
            const float factor = OffenseFactor(candidate, tendency, runBias, passBias);
            const float weighed = static_cast<float>(candidate.weight) * std::max(factor, 0.0f);
            // Rounds to nearest, so 3 * 1.5 = 4.5 becomes 5. The limit keeps the value within
            // uint16_t, because converting an out-of-range float is undefined.
            candidate.weight = static_cast<uint16_t>(std::min(65535.0f, std::floor(weighed + 0.5f)));
        } else {
            const float factor = DefenseFactor(history, candidate, tendency, read, offenseSide);
            const float x = static_cast<float>(candidate.weight) * fronts[index];
            // Here the fraction is cut off: 4.9 gives 4, and a small weight can fall to 0.
            candidate.weight = static_cast<uint16_t>(std::min(65535.0f, x * std::max(factor, 0.0f)));
        }
    }
}

void ApplyCoverageBoost(Ratings& ratings, int32_t targets)
{
    auto at = [&](Rating r) -> int16_t& { return ratings[static_cast<size_t>(r)]; };
    // The raise works in place and compounds when repeated: 100 raised by 10 percent twice goes to
    // 110, then 121. RestoreDefenderRatings undoes it. Integer division drops fractions, so 55
    // gains 5.
    const auto raise = [&](Rating r, int32_t percent) { at(r) = static_cast<int16_t>(at(r) + at(r) * percent / 100); };
    constexpr int16_t kTop = 255;
    if (targets == 2) {
        raise(Rating::Awareness, 10);
    } else if (targets == 3) {
        raise(Rating::Awareness, 20);
    } else if (targets >= 4) {
        // From four on, Awareness goes to the top whatever it was, and higher counts raise the
        // other ratings.
        at(Rating::Awareness) = kTop;
        if (targets == 5) {
            raise(Rating::Agility, 20);
        } else if (targets == 6) {
            raise(Rating::Agility, 20);
            raise(Rating::Catching, 20);
        } else if (targets >= 7) {
            raise(Rating::Agility, 30);
            raise(Rating::Catching, 30);
            raise(Rating::Speed, 15);
        }
    }
    // The cap follows the raises, and int16_t has room for the overshoot: an Awareness of 230
    // raised by 20 percent is 276, then 255. It also runs for counts below 2, which raise nothing.
    for (const Rating r : {Rating::Awareness, Rating::Agility, Rating::Catching, Rating::Speed})
        at(r) = std::min(at(r), kTop);
}

namespace {

/// The coverage boosts and their undoing apply to a computer defense that plays above the lowest levels, on a pass.
bool CoverageAdapts(const FieldPlayer& defender)
{
    // The test is strictly greater, so level 2 is the first that adapts.
    constexpr int32_t kLowestAdaptingLevel = 1;
    return !pending::PracticeDrillActive() && !PlayTypeOffenseIs21() && !PlanCacheRunClass() &&
           defender.team != ScrimOffenseSide() && SkillLevelOfCpuSide(defender.team) > kLowestAdaptingLevel;
}

}  // namespace

void RestoreDefenderRatings(PlayHistory& history, FieldPlayer& defender)
{
    if (!CoverageAdapts(defender) || defender.index >= kPlayersPerSide)
        return;
    // The snapshot of the defense as the play was called holds his 32 ratings and the value after them.
    const std::span<const uint8_t, 66> stored = history.DefenderSnapshot(defender.index);
    // Only the ratings at the front of the snapshot are copied; the value after them is not put
    // back.
    std::memcpy(defender.ratings.data(), stored.data(), sizeof(Ratings));
}

void BoostCoverageByZoneHistory(PlayHistory& history, FieldPlayer& defender, int32_t zone)
{
    if (!CoverageAdapts(defender))
        return;
    // The receivers due in his zone, by the slots they line up in: the one the offence goes back to most counts.
    const int32_t found = SelectPassTargets(defender, zone);
    const PassZoneState* zones = GetPassZoneState();
    if (zones == nullptr)
        return;
    const int32_t offense = ScrimOffenseSide();
    int32_t most = 0;
    // The number found may exceed what the results array holds, so the loop stops at the smaller
    // of the two.
    for (int32_t i = 0; i < std::min<int32_t>(found, static_cast<int32_t>(zones->results.size())); ++i) {
        const uint8_t slot = ReceiverSlotOfPlayer(offense, zones->results[static_cast<size_t>(i)]);
        // A player outside the receiver slots has no repeat counter and is passed over. If nobody
        // qualifies, most stays 0 and no rating rises.
        if (slot < kReceiverSlots)
            most = std::max<int32_t>(most, history.RepeatCounter(slot));
    }
    ApplyCoverageBoost(defender.ratings, most);
}

void BoostCoverageByReceiverHistory(PlayHistory& history, FieldPlayer& defender, const FieldPlayer& receiver)
{
    if (!CoverageAdapts(defender) || PlayTypeOffenseIs38())
        return;
    // Man coverage has one receiver to weigh, so his own counter is used directly, with no search
    // for the highest.
    const uint8_t slot = ReceiverSlotOfPlayer(receiver.team, receiver.index);
    if (slot >= kReceiverSlots)
        return;
    ApplyCoverageBoost(defender.ratings, history.RepeatCounter(slot));
}

}  // namespace match
