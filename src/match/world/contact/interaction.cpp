// Interaction requests as their builders make them: the defaults, the options in priority order, the reach that a
// request allows, raised to the tackle kinds' reach, and the two tackle builders, which order the pair kinds of a
// tackle by the strength of the two players and the big hit between them.
#include "match/world/contact/interaction.h"

#include "core/random/random_streams.h"
#include "match/assign/rush/pocket.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/world/contact/big_hit.h"
#include "match/world/contact/tackle_measures.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace match {
namespace {

// Longest start distances found in the catalogue: tackle is indexed by the tackle kind, groups by
// reach group. All entries are zero until InteractionReachTablesBuild has run, and until then a
// raise cannot add more than the bare tolerance.
struct ReachTables {
    std::array<float, kTackleKinds> tackle{};
    std::array<float, 4> groups{};
};
ReachTables reach;

constexpr int32_t kTopPriority = 7;
// Angles are fractions of a full turn of 2^24 units: 16777216 / 6 = 2796202 for 60 degrees, and
// 16777216 / 18 = 932067 for 20.
constexpr int32_t kDefaultAngle = 2796202;  // 60 degrees
constexpr int32_t kNarrowAngle = 932067;    // 20 degrees
constexpr uint16_t kSackClass = 276;
constexpr uint16_t kDefenderClass = 95;
constexpr uint16_t kBigHitClass = 178;
constexpr uint16_t kCarrierClass = 96;
constexpr uint16_t kCarrierBigHitClass = 181;
constexpr uint16_t kCarrierMoveClass = 265;
constexpr uint16_t kPocketClass = 94;
constexpr uint8_t kDiving = 12;
constexpr uint8_t kGoingDown = 73;
constexpr uint8_t kTackled = 16;
constexpr uint8_t kJuke = 43;
constexpr uint8_t kStiffArm = 34;
constexpr uint8_t kSpin = 32;
constexpr uint8_t kCarry = 1;
constexpr uint8_t kArmSwitch = 85;
constexpr int32_t kShortTimer = 3;

uint8_t Head(const FieldPlayer& player)
{
    // Looks only at the first script entry and masks the opcode, so the result compares directly
    // with constants such as kDiving or kJuke.
    return static_cast<uint8_t>(player.script[0].Opcode() & kAssignOpcodeMask);
}

uint8_t Action(const FieldPlayer& player)
{
    return static_cast<uint8_t>(player.actionWord & 0xFF);
}

bool Lunging(const FieldPlayer& player)
{
    // These are action numbers from the low byte of actionWord. The 43 here is unrelated to kJuke,
    // which is a script opcode with the same value.
    return Action(player) == 43 || Action(player) == 44;
}

int32_t BigHitTimer(const FieldPlayer& player)
{
    const RamholdBlock* block = RamholdBlockState();
    // A missing block, or a player outside the two teams of eleven, gives 0. That counts as below
    // kShortTimer, so the builders then fall back to their plain class.
    if (block == nullptr || player.team > 1 || player.index >= 11)
        return 0;
    return block->entries[player.team][player.index].timer;
}

/// The options of a builder, in falling priority.
class OptionList {
public:
    /// The defender's builder raises the reach to each option's kind; the carrier's keeps the request's reach.
    enum class Reach : uint8_t { Raise, Keep };

    OptionList(InteractionRequest& request, int32_t angle, float tolerance, Reach reach)
        : request_(request), angle_(angle), tolerance_(tolerance), reach_(reach)
    {}
    // A negative angle or tolerance stands for the list's own value. Each call takes the next
    // lower priority, so the order of calls is the order of preference: 7, 6, 5 and so on. The
    // request keeps only the first seven options, so the kinds that matter most must be added
    // first.
    void Add(int32_t kind, int32_t angle = -1, float tolerance = -1, int32_t filter3 = 255)
    {
        InteractionOption option;
        InteractionOptionMake(option, angle < 0 ? angle_ : angle, tolerance < 0 ? tolerance_ : tolerance, kind,
                              priority_--);
        option.filters[3] = filter3;
        InteractionAddOption(request_, option);
        if (reach_ == Reach::Raise)
            InteractionReachRaise(request_, tolerance_, kind);
    }
    /// An option whose reach is raised to another kind's than its own.
    void AddWithReachOf(int32_t kind, int32_t angle, int32_t reachKind)
    {
        // Raising is switched off around Add so that the option's own kind leaves the reach alone.
        // The mode is then restored, and the reach is raised for reachKind whatever the mode.
        const Reach reach = reach_;
        reach_ = Reach::Keep;
        Add(kind, angle);
        reach_ = reach;
        InteractionReachRaise(request_, tolerance_, reachKind);
    }
    void SetPriority(int32_t priority) { priority_ = priority; }
    // Affects only options added afterwards; those already in the request, and the reach raised
    // for them, stay as they are.
    void ScaleTolerance(float factor) { tolerance_ *= factor; }
    [[nodiscard]] float Tolerance() const { return tolerance_; }

private:
    // Held by reference, so the request must outlive the list. The builders change its classId
    // directly between starts while the options gather here.
    InteractionRequest& request_;
    int32_t angle_;
    float tolerance_;
    int32_t priority_ = kTopPriority;
    Reach reach_;
};

/// The juke's two kinds in the order the strengths give them, an even draw between.
void JukeKinds(OptionList& options, int32_t d, bool sixFirstBelow)
{
    // The builders pass the two men to TackleStrengthDiff in opposite order, so the flag flips the
    // test. With it set, d = -5 puts 6 first and d = 3 puts 5 first; without it the two results
    // swap. Only d from -4 to 2 takes a draw, so the use of the game stream depends on d.
    bool sixFirst = false;
    if (sixFirstBelow ? d < -4 : d > 2)
        sixFirst = true;
    else if (sixFirstBelow ? d >= 3 : d < -4)
        sixFirst = false;
    else
        sixFirst = core::RandomInRange(core::RandomStream::Game, 100) > 49;
    // Both kinds are added either way; the choice decides only which gets the higher priority.
    options.Add(sixFirst ? 6 : 5);
    options.Add(sixFirst ? 5 : 6);
}

void StartRequest(InteractionRequest& request, FieldPlayer& initiator, FieldPlayer& partner)
{
    // Both tackle builders pass the carrier as initiator and the tackler as first participant,
    // whichever man asked for the tackle.
    request.initiator = initiator.Handle();
    request.participants[0] = partner.Handle();
}

}  // namespace

void InteractionRequestInit(InteractionRequest& request)
{
    // Puts the reach back to its default of 4, the floor from which InteractionReachRaise works.
    request = InteractionRequest{};
    for (InteractionOption& option : request.options)
        InteractionOptionInit(option);
}

void InteractionOptionInit(InteractionOption& option)
{
    option = InteractionOption{};
}

void InteractionOptionMake(InteractionOption& option, int32_t angleTolerance, float spotTolerance, int32_t kind,
                           int32_t priority)
{
    option = InteractionOption{};
    option.angleTolerance = angleTolerance;
    option.spotTolerance = spotTolerance;
    // Only the kind is restricted here, and a kind of 255 accepts any. OptionList::Add may narrow
    // the last filter afterwards.
    option.filters = {kind, 255, 255, 255};
    option.priority = priority;
}

void InteractionAddOption(InteractionRequest& request, const InteractionOption& option)
{
    if (request.optionCount >= kInteractionOptions)
        return;
    request.options[request.optionCount++] = option;
}

void InteractionReachRaise(InteractionRequest& request, float tolerance, int32_t kind)
{
    // Kinds outside the table, such as the any-kind 255, leave the reach unchanged.
    if (kind < 0 || kind >= kTackleKinds)
        return;
    // The reach can only grow. With a tolerance of 0.3, a table length of 5 lifts a reach of 4 to
    // 5.3, while a length of 3 gives 3.3 and the 4 stays.
    request.reach = std::max(request.reach, reach.tackle[static_cast<size_t>(kind)] + tolerance);
}

bool InteractionTackleByDefender(FieldPlayer& tackler, FieldPlayer& carrier, uint16_t classId, float spotTolerance,
                                 int32_t angleTolerance)
{
    const int32_t d = TackleStrengthDiff(tackler, carrier, 0);
    InteractionRequest request;
    InteractionRequestInit(request);
    request.classId = classId;
    StartRequest(request, carrier, tackler);
    const auto s = static_cast<int32_t>(RamholdPairState(&tackler, &carrier));
    OptionList options(request, angleTolerance, spotTolerance, OptionList::Reach::Raise);
    bool started = false;
    // A sack has a single option and a single try, with no fallback to the kinds below. A diving
    // tackler skips this branch and goes through the general options, still under the sack class.
    if (classId == kSackClass && Head(tackler) != kDiving) {
        options.AddWithReachOf(BallHolderInPocket(carrier) ? 15 : 1, kDefaultAngle, 3);
        started = InteractionStart(request);
    } else {
        // The big hit is tried alone first. Pair states 1 and 6 search the big hit class, while 9
        // stays in the defender's class and records no replay events.
        if (classId == kDefenderClass && Head(tackler) != kDiving && (s == 1 || s == 6 || s == 9)) {
            options.Add(10);
            request.classId = s == 9 ? kDefenderClass : kBigHitClass;
            started = InteractionStart(request);
            if (started && s != 9) {
                ReplayRecorder* recorder = CurrentReplayRecorder();
                (void)RecordReplayEvent(recorder, 58, &carrier, &carrier.position);
                (void)RecordReplayEvent(recorder, 57, &tackler, &tackler.position);
            }
            // Comes after the first start, so it affects only the later tries: a timer of 0 to 2
            // sends them back to the defender's class, while a longer one leaves the class chosen
            // above.
            if (BigHitTimer(tackler) < kShortTimer)
                request.classId = kDefenderClass;
            // Kind 10 has taken priority 7 and stays in the request, so the fallback kinds rank
            // from 6 down.
            options.SetPriority(kTopPriority - 1);
        }
        if (!started) {
            if (Head(carrier) == kJuke)
                JukeKinds(options, d, true);
            if (Lunging(tackler) && classId != kPocketClass) {
                // Kind 14 gets half as much tolerance again, and the options after it get two
                // thirds of the list's. From 0.3 that makes 0.45 for this one and 0.2 for the
                // rest.
                options.Add(14, -1, options.Tolerance() * 1.5f);
                options.ScaleTolerance(2.0f / 3.0f);
            }
            if (Head(tackler) == kDiving) {
                // A dive is tried with these kinds first. If that fails, they stay in the request
                // and the next start searches them again together with the standing kinds.
                options.Add(11, kNarrowAngle);
                options.Add(12, kNarrowAngle);
                started = InteractionStart(request);
            }
            if (!started) {
                const bool lastNarrow = Head(tackler) == kGoingDown;
                // The first case that holds wins: a carrier with the kTackled opcode, then the
                // sideline push, then strength. By strength alone, d = 5 gives 3, d = -5 gives 2,
                // and d = -13 gives 9 before 2. From -4 to 2 nothing is added and only the common
                // kinds below remain.
                if (Head(carrier) == kTackled) {
                    options.Add(3);
                } else if (SidelinePushOutTest(tackler, carrier)) {
                    options.Add(8);
                } else if (d >= 3 && Head(tackler) != kSpin) {
                    options.Add(3);
                } else if (d < -4) {
                    if (d < -12)
                        options.Add(9);
                    options.Add(2);
                }
                // A lunging tackler in the pocket class gets no 15, just as he got no 14 above.
                if (!(Lunging(tackler) && classId == kPocketClass))
                    options.Add(15);
                // Kind 1 is the last resort, so it comes last; a tackler with the kGoingDown
                // opcode must meet the narrow 20 degrees for it.
                options.Add(1, lastNarrow ? kNarrowAngle : -1);
                started = InteractionStart(request);
            }
        }
    }
    // States 1 and 9 are used up for both men even when no tackle started. State 6 also allows the
    // big hit but is not consumed here.
    if (s == 1 || s == 9) {
        RamholdConsume(tackler);
        RamholdConsume(carrier);
    }
    // A started tackle lives in the two men's pair commands, which the start has given them; the play engine keeps
    // no list of tackles, and the receiver a landed hit meets reacts through his own command.
    return started;
}

bool InteractionTackleByCarrier(FieldPlayer& carrier, FieldPlayer& tackler, uint16_t classId, float spotTolerance,
                                int32_t angleTolerance)
{
    // The carrier comes first here, the reverse of the defender's builder, so the strength tests
    // below mirror the ones there. The pair state still takes the tackler first.
    const int32_t d = TackleStrengthDiff(carrier, tackler, 0);
    InteractionRequest request;
    InteractionRequestInit(request);
    request.classId = classId;
    StartRequest(request, carrier, tackler);
    const auto s = static_cast<int32_t>(RamholdPairState(&tackler, &carrier));
    // Keep leaves the request at its default reach, whatever kinds are added.
    OptionList options(request, angleTolerance, spotTolerance, OptionList::Reach::Keep);
    // Against a diving tackler only the two dive kinds are offered, without the juke, the stiff
    // arm or the strength kinds.
    if (Head(tackler) == kDiving) {
        options.Add(11, kNarrowAngle);
        options.Add(12, kNarrowAngle);
    } else {
        if (Head(carrier) == kJuke)
            JukeKinds(options, d, false);
        if (Head(carrier) == kStiffArm) {
            const bool left = carrier.script[0].bytes[2] == 2;
            const bool swapped = carrier.handedness == 1;
            // The last filter is the approach code. It is 3 when exactly one of left and swapped
            // holds, and 6 when both or neither do: a left arm with handedness 1 gives 6, with any
            // other handedness 3.
            options.Add(13, -1, spotTolerance * 1.5f, (left != swapped) ? 3 : 6);
        }
        if ((Head(carrier) == kCarry && Action(carrier) == 2) || Head(carrier) == kArmSwitch)
            options.Add(16);
        // From -4 to 2 neither kind is added and kind 1 follows directly.
        if (d < -4)
            options.Add(3);
        else if (d >= 3)
            options.Add(2);
        options.Add(1);
    }
    bool started = false;
    if (classId == kCarrierClass && (s == 2 || s == 7 || s == 8)) {
        // 255 accepts any kind, so the big hit and move classes can match on an entry that none of
        // the named kinds fits. It is added last and ranks below them.
        options.Add(255);
        request.classId = s == 8 ? kCarrierMoveClass : kCarrierBigHitClass;
        started = InteractionStart(request);
        // The timer read is the carrier's for state 8 and the tackler's for 2 and 7. Below 3, the
        // tries that follow go back to the carrier's plain class; the first start has already run
        // with the special one.
        const bool shortTimer = s == 8 ? BigHitTimer(carrier) < kShortTimer : BigHitTimer(tackler) < kShortTimer;
        if (shortTimer)
            request.classId = kCarrierClass;
        // Kind 14 joins only after the first try has failed, so it ranks even below the any-kind
        // option.
        if (!started && Lunging(tackler)) {
            options.Add(14, -1, spotTolerance * 1.5f);
            started = InteractionStart(request);
        }
        if (!started)
            started = InteractionStart(request);
    } else {
        started = InteractionStart(request);
    }
    // States 2 and 8 are consumed whether or not a tackle started; 7 is left alone.
    if (s == 2 || s == 8) {
        RamholdConsume(tackler);
        RamholdConsume(carrier);
    }
    // As with the defender's tackle, the pair commands carry what was started.
    return started;
}

namespace {

// The classes whose entries fill the tackle table. Each class the two builders name above is in
// it; one left out would not count towards the reach of its kinds.
constexpr std::array<uint16_t, 12> kTackleReachClasses = {269, 95, 94, 267, 93, 268, 96, 270, 178, 181, 265, 276};
// The group lists are only scanned for their longest start, so the order within a list does not
// matter.
constexpr std::array<uint16_t, 36> kGroupReach1 = {214, 205, 202, 190, 108, 201, 216, 211, 198, 212, 200, 199,
                                                   49,  197, 107, 192, 50,  193, 204, 66,  206, 194, 191, 59,
                                                   210, 213, 195, 203, 215, 106, 57,  51,  217, 196, 58,  53};
constexpr std::array<uint16_t, 12> kGroupReach2 = {173, 150, 274, 273, 169, 170, 149, 148, 168, 151, 147, 146};
constexpr std::array<uint16_t, 42> kGroupReach3 = {
    261, 243, 240, 238, 237, 263, 233, 248, 254, 249, 245, 242, 234, 225, 222, 260, 232, 257, 246, 228, 253,
    235, 262, 255, 250, 258, 256, 239, 231, 227, 226, 247, 244, 229, 223, 252, 251, 236, 224, 259, 241, 230};
constexpr std::array<uint16_t, 2> kGroupReach4 = {161, 158};
// Clears bit 15 before the roles are looked up: 0x8012 becomes 0x0012.
constexpr uint16_t kReachVariantMask = 0x7FFF;

/// Calls the visitor with each entry of the classes and the length of its first partner role's start offset.
template <typename Visit>
void ForEachReach(const PairCatalogue& catalogue, std::span<const uint16_t> classes, Visit visit)
{
    // With either lookup unset nothing is visited, and the tables keep their zeros.
    if (catalogue.classList == nullptr || catalogue.variantRoles == nullptr)
        return;
    for (const uint16_t classId : classes) {
        for (const PairAnimEntry& entry : catalogue.classList(kPlayerAnimSet, classId)) {
            const auto variant = static_cast<uint16_t>(entry.variantId & kReachVariantMask);
            for (const PairAnimRole& role : catalogue.variantRoles(variant, kPlayerAnimSet)) {
                // The initiator's role is passed over and the first other role ends the search, so
                // an entry is visited at most once. An offset of 3 and 4 gives a length of 5. A
                // variant without a partner role adds nothing.
                if (role.initiator != 0)
                    continue;
                visit(entry, std::sqrt(role.x * role.x + role.y * role.y));
                break;
            }
        }
    }
}

}  // namespace

void InteractionReachTablesBuild(const PairCatalogue& catalogue)
{
    // Cleared first because the steps below only raise values; without this, a rebuild for another
    // catalogue would keep the old maxima.
    reach = ReachTables{};
    ForEachReach(catalogue, kTackleReachClasses, [](const PairAnimEntry& entry, float length) {
        const uint8_t kind = entry.categories[static_cast<size_t>(PairCategory::Kind)];
        // The category is a byte and may exceed the table, so larger kinds are skipped. An entry
        // whose kind is 0 counts only towards slot 0, not towards every kind.
        if (kind < kTackleKinds)
            reach.tackle[kind] = std::max(reach.tackle[kind], length);
    });
    const std::array<std::span<const uint16_t>, 4> groups = {kGroupReach1, kGroupReach2, kGroupReach3, kGroupReach4};
    for (size_t g = 0; g < groups.size(); ++g) {
        float& best = reach.groups[g];
        ForEachReach(catalogue, groups[g],
                     [&best](const PairAnimEntry&, float length) { best = std::max(best, length); });
    }
}

float InteractionTackleReach(int32_t kind)
{
    // 0 is the answer for a kind out of range and equally for one with no entries in the tackle
    // classes.
    return kind >= 0 && kind < kTackleKinds ? reach.tackle[static_cast<size_t>(kind)] : 0;
}

float InteractionGroupReach1()
{
    // The group functions count from 1 and the table from 0, in the order of the lists in
    // InteractionReachTablesBuild.
    return reach.groups[0];
}

float InteractionGroupReach2()
{
    return reach.groups[1];
}

float InteractionGroupReach3()
{
    return reach.groups[2];
}

float InteractionGroupReach4()
{
    return reach.groups[3];
}

}  // namespace match
